/*
 * Checks DetailFigures, SheetColumnText and SheetFigures with QtTest data-driven tables, each
 * function a pure function of one row. The fixtures dealt and brokered build DetailValues for a
 * dealt sale and a brokered sale, and most rows change only a few fields of one of them. Each
 * *_data slot adds named rows, and its partner slot fetches each row, calls the function and
 * compares. Detail rows list both the figures expected and the names that must be missing. Sheet
 * rows list only expected texts, so an empty expected text means the key exists and prints blank.
 */
#include "sales/SaleMgFigures.h"

#include <QTest>

// The entry detail's figures and the settlement sheets' texts, as pure functions of a row.
class TestSaleMgFigures : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first, then calls its partner slot once for every row it added.
    void detail_data();
    void detail();
    void columnText_data();
    void columnText();
    void sheet_data();
    void sheet();
};

using Figures = QHash<QString, qint64>;
using Texts = QHash<QString, QString>;

namespace {
// Base dealt row; the employee flags pick which of the owner and seller totals should appear.
DetailValues dealt(bool noMeip, bool noSale)
{
    DetailValues v;
    v.saleGbn = QStringLiteral("매매");
    v.noMeipEmp = noMeip;
    v.noSaleEmp = noSale;
    // 13,200,000 - 11,000,000 = 2,200,000 is the Profits expected when neither employee is
    // present, and 13,200,000 / 11 = 1,200,000 matches storedSaleTax.
    v.meipAmt = 11000000;
    v.saleAmt = 13200000;
    v.carOwnerAmt = 12100000;
    v.shopParkAmt = 50000;
    v.shopCommi = 100000;
    v.custRegiAmt = 30000;
    v.meipRegiAmt = 20000;
    v.storedSaleTax = 1200000;
    // CarOwnerTot expected: 1,100,000 - 150,000 (shopParkAmt + shopCommi, the ShopInAmt) - 100,000
    // - 33,000 = 817,000.
    v.carOwnerCommi = 1100000;
    v.carOwnerTax = 100000;
    v.carOwnerWHTax = 33000;
    // SaleEmpTot expected: 550,000 - 50,000 - 16,500 = 483,500.
    v.saleEmpCommi = 550000;
    v.saleEmpTax = 50000;
    v.saleEmpWHTax = 16500;
    // Slot 0 with 세금계산서 evidence feeds TaxAmt 200,000, and slot 6 with 현금영수증 evidence feeds
    // OtherTaxAmt 30,000; together they give AmtTot and InOutAmt 230,000.
    v.costs[0] = {200000, QStringLiteral("세금계산서")};
    v.costs[6] = {30000, QStringLiteral("현금영수증")};
    return v;
}

// Base brokered row with no employees; storedSaleTax is passed through so rows can compare 0
// against an empty value.
DetailValues brokered(std::optional<qint64> storedSaleTax)
{
    DetailValues v;
    v.saleGbn = QStringLiteral("알선위탁");
    v.noMeipEmp = true;
    v.noSaleEmp = true;
    // Commissions total 500,000; 500,000 / 11 = 45,454.5 rounds to the 45,455 SaleTax, leaving
    // 454,545 Profits.
    v.saleCommi = 300000;
    v.buyCommi = 200000;
    v.storedSaleTax = storedSaleTax;
    v.shopParkAmt = 10000;
    // A cost with no evidence text counts in AmtTot and InOutAmt (44,000) but in neither TaxAmt
    // nor OtherTaxAmt, which stay 0.
    v.costs[1] = {44000, QString()};
    return v;
}
} // namespace

void TestSaleMgFigures::detail_data()
{
    QTest::addColumn<DetailValues>("values");
    QTest::addColumn<Figures>("expected");   // checked entries
    QTest::addColumn<QStringList>("absent"); // edits the figures leave alone

    // With no MeipTax produced, DiAmt is just -SaleTax, and SaleInOutTot is Profits + shopParkAmt
    // - costs.
    QTest::newRow("brokered: VAT of the commissions 45,455")
        << brokered(0) << Figures{{"SaleTax", 45455},  {"DiAmt", -45455},
                                  {"TaxAmt", 0},       {"OtherTaxAmt", 0},
                                  {"AmtTot", 44000},   {"InOutAmt", 44000},
                                  {"Profits", 454545}, {"SaleInOutTot", 454545 + 10000 - 44000}}
        << QStringList{"MeipTax", "SaleEmpTot", "ShopInAmt"};
    DetailValues registered = brokered(0);
    // The purchase registration cost comes straight off SaleInOutTot: 420,545 - 20,000.
    registered.meipRegiAmt = 20000;
    QTest::newRow("brokered, a purchase registration cost")
        << registered << Figures{{"SaleInOutTot", 454545 + 10000 - 44000 - 20000}} << QStringList{};
    // SaleTax is still derived from the commissions; only the net profit is dropped when the
    // stored tax is empty. For a brokered row a stored 0 keeps it.
    QTest::newRow("brokered, empty stored SaleTax: no net profit")
        << brokered(std::nullopt) << Figures{{"SaleTax", 45455}} << QStringList{"SaleInOutTot"};
    DetailValues withSeller = brokered(0);
    withSeller.noSaleEmp = false;
    // The seller's commission comes off Profits (454,545 - 110,000), and SaleEmpTot = 110,000 -
    // 10,000 - 3,300 = 96,700.
    withSeller.saleEmpCommi = 110000;
    withSeller.saleEmpTax = 10000;
    withSeller.saleEmpWHTax = 3300;
    QTest::newRow("brokered with a selling employee")
        << withSeller << Figures{{"Profits", 454545 - 110000}, {"SaleEmpTot", 96700}} << QStringList{};

    // Both amounts are divided by 11, giving 1,000,000 each and DiAmt 0. The reported SaleTax
    // follows saleAmt here, not the stored 1,200,000.
    DetailValues million = dealt(true, true);
    million.meipAmt = 11000000;
    million.saleAmt = 11000000;
    QTest::newRow("dealt: 11,000,000 gives MeipTax 1,000,000")
        << million << Figures{{"MeipTax", 1000000}, {"SaleTax", 1000000}, {"DiAmt", 0}} << QStringList{};
    // With both employees present, Profits and InOutAmt are not produced. The SaleInOutTot sum
    // starts from DiAmt = 1,000,000 - 1,200,000 = -200,000.
    QTest::newRow("dealt, owner and seller")
        << dealt(false, false)
        << Figures{{"ShopInAmt", 150000},  {"CarOwnerTot", 1100000 - 150000 - 100000 - 33000},
                   {"SaleEmpTot", 483500}, {"TaxAmt", 200000},
                   {"OtherTaxAmt", 30000}, {"SaleInOutTot", -200000 + 180000 - 20000}}
        << QStringList{"Profits", "InOutAmt"};
    // With no employees, no owner or seller totals appear, and the cost evidence no longer splits
    // into TaxAmt and OtherTaxAmt.
    QTest::newRow("dealt, neither") << dealt(true, true)
                                    << Figures{{"TaxAmt", 0},
                                               {"OtherTaxAmt", 0},
                                               {"InOutAmt", 230000},
                                               {"Profits", 2200000},
                                               {"SaleInOutTot", -200000 + 2200000 + 180000 - 230000 - 20000}}
                                    << QStringList{"ShopInAmt", "CarOwnerTot", "SaleEmpTot"};
    QTest::newRow("dealt, no owner, a seller")
        << dealt(true, false)
        << Figures{{"Profits", 1100000}, {"InOutAmt", 230000}, {"SaleEmpTot", 483500}, {"TaxAmt", 0}}
        << QStringList{"ShopInAmt", "CarOwnerTot"};
    QTest::newRow("dealt, an owner, no seller")
        << dealt(false, true) << Figures{{"ShopInAmt", 150000}, {"CarOwnerTot", 817000}, {"TaxAmt", 200000}}
        << QStringList{"Profits", "SaleEmpTot"};
    // The owner flag alone is not enough: a zero owner commission drops ShopInAmt and CarOwnerTot,
    // while the seller total stays.
    DetailValues zeroShare = dealt(false, false);
    zeroShare.carOwnerCommi = 0;
    QTest::newRow("dealt, CarOwnerCommi 0: no owner totals")
        << zeroShare << Figures{{"SaleEmpTot", 483500}} << QStringList{"ShopInAmt", "CarOwnerTot"};
    DetailValues zeroTax = dealt(true, true);
    // Unlike a brokered row, a dealt row loses SaleInOutTot for a stored 0 as well as for an empty
    // value.
    zeroTax.storedSaleTax = 0;
    QTest::newRow("dealt, stored SaleTax 0: no net profit")
        << zeroTax << Figures{} << QStringList{"SaleInOutTot"};
    DetailValues emptyTax = dealt(true, true);
    emptyTax.storedSaleTax.reset();
    QTest::newRow("dealt, empty stored SaleTax") << emptyTax << Figures{} << QStringList{"SaleInOutTot"};
    // A purchase book entry takes meipTax as given instead of deriving it from meipAmt. DiAmt =
    // 1,000,000 - 1,200,000, and the profit figures are not produced.
    DetailValues purchase = dealt(true, true);
    purchase.purchaseBook = true;
    purchase.meipTax = 1000000;
    QTest::newRow("purchase book: differences and costs only")
        << purchase << Figures{{"DiAmt", 1000000 - 1200000}, {"AmtTot", 230000}}
        << QStringList{"MeipTax", "Profits", "SaleInOutTot"};
}

// Every expected key must exist with its exact value, and every absent name must be missing; keys
// in neither list go unchecked.
void TestSaleMgFigures::detail()
{
    QFETCH(DetailValues, values);
    QFETCH(Figures, expected);
    QFETCH(QStringList, absent);
    const Figures got = DetailFigures(values);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(got.value(it.key()), it.value());
    }
    for (const QString &name : absent)
        QVERIFY2(!got.contains(name), qPrintable(name));
}

void TestSaleMgFigures::columnText_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // Amounts print with thousands separators, while zero, negative or fractional amounts all
    // print empty.
    QTest::newRow("amount") << "SaleAmt"
                            << "13200000"
                            << "13,200,000";
    QTest::newRow("amount 0 empty") << "MeipAmt"
                                    << "0"
                                    << "";
    QTest::newRow("negative empty") << "SaleCommi"
                                    << "-5"
                                    << "";
    QTest::newRow("fraction empty") << "CarRepairAmt"
                                    << "10.5"
                                    << "";
    QTest::newRow("km") << "Km"
                        << "52000"
                        << "52,000";
    // An evidence column is treated as text: '[' becomes the full-width bracket and ']' is left as
    // it is.
    QTest::newRow("evidence as text") << "SaleAmtGbn"
                                      << "[현금]"
                                      << "［현금]";
    // Days stored as yyyyMMdd get dashes inserted, so an empty day still prints "--".
    QTest::newRow("day") << "SaleDay"
                         << "20260301"
                         << "2026-03-01";
    QTest::newRow("empty day") << "MeipDay"
                               << ""
                               << "--";
    QTest::newRow("text bracket") << "Bigo"
                                  << "a[b"
                                  << "a［b";
    // InDate already carries its own format and passes through unchanged.
    QTest::newRow("InDate as text") << "InDate"
                                    << "2026-03-01 10:00:00"
                                    << "2026-03-01 10:00:00";
}

void TestSaleMgFigures::columnText()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(SheetColumnText(column, value), text);
}

void TestSaleMgFigures::sheet_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<Texts>("row");
    QTest::addColumn<Texts>("expected");

    // The row's own SaleTax "999" is ignored, and the sheet derives it from the commissions:
    // 55,000 / 11 = 5,000, Profits 50,000, SaleInOutTot 50,000 - 44,000 = 6,000.
    const Texts brokeredRow{{"SaleGbn", "알선위탁"}, {"SaleCommi", "55000"},   {"BuyCommi", "0"},
                            {"MeipTax", "0"},        {"SaleTax", "999"},       {"MeipEmpYN", "N"},
                            {"SaleEmpYN", "N"},      {"CarCheckAmt", "44000"}, {"CarCheckGbn", "세금계산서"}};
    QTest::newRow("brokered SaleTax 5,000")
        << int(SettlementSheet::Shop) << brokeredRow
        << Texts{{"SaleTax", "5,000"},  {"DiAmt", "-5,000"},       {"InOutAmt", "44,000"},
                 {"Profits", "50,000"}, {"SaleInOutTot", "6,000"}, {"AmtTot", "44,000"},
                 {"TaxAmt", ""},        {"MeipEmpYN", "없슴"}};
    Texts hundred = brokeredRow;
    // 100,000 / 11 = 9,090.9 rounds to 9,091, and DiAmt = 1,000 - 9,091 = -8,091.
    hundred.insert("SaleCommi", "100000");
    hundred.insert("MeipTax", "1000");
    QTest::newRow("brokered SaleTax 9,091")
        << int(SettlementSheet::Shop) << hundred << Texts{{"SaleTax", "9,091"}, {"DiAmt", "-8,091"}};
    const Texts both{{"SaleGbn", "매매"},        {"MeipEmpYN", "Y"},           {"SaleEmpYN", "Y"},
                     {"MeipTax", "1000000"},     {"SaleTax", "1200000"},       {"ShopParkAmt", "50000"},
                     {"ShopCommi", "100000"},    {"CarOwnerCommi", "1100000"}, {"CarOwnerTax", "100000"},
                     {"CarOwnerWHTax", "33000"}, {"SaleEmpCommi", "550000"},   {"SaleEmpTax", "50000"},
                     {"SaleEmpWHTax", "16500"},  {"CarRepairAmt", "200000"},   {"CarRepairGbn", "세금계산서"},
                     {"OtherAmt", "30000"}};
    // On the shop sheet a "Y" flag prints an empty marker, and DiAmt = 1,000,000 - 1,200,000.
    QTest::newRow("dealt Y,Y: no Profits or InOutAmt") << int(SettlementSheet::Shop) << both
                                                       << Texts{{"Profits", ""},
                                                                {"InOutAmt", ""},
                                                                {"ShopInAmt", "150,000"},
                                                                {"CarOwnerTot", "817,000"},
                                                                {"SaleEmpTot", "483,500"},
                                                                {"TaxAmt", "200,000"},
                                                                {"OtherTaxAmt", "30,000"},
                                                                {"DiAmt", "-200,000"},
                                                                {"SaleInOutTot", "-50,000"},
                                                                {"MeipEmpYN", ""},
                                                                {"AmtTot", "230,000"}};
    Texts neither = both;
    neither.insert("MeipEmpYN", "N");
    neither.insert("SaleEmpYN", "N");
    neither.insert("SaleAmt", "13200000");
    neither.insert("MeipAmt", "11000000");
    // An "N" flag prints 없슴 on the shop sheet, and the owner figures go blank.
    QTest::newRow("dealt N,N") << int(SettlementSheet::Shop) << neither
                               << Texts{{"Profits", "2,200,000"},
                                        {"InOutAmt", "230,000"},
                                        {"ShopInAmt", ""},
                                        {"SaleEmpYN", "없슴"}};
    // The other pairs: no owner with a seller ("other than Y" counts as no owner here), an owner
    // without a seller.
    const Texts noOwner{{"Profits", "1,100,000"},    {"InOutAmt", "230,000"}, {"SaleEmpTot", "483,500"},
                        {"ShopInAmt", ""},           {"CarOwnerTot", ""},     {"TaxAmt", ""},
                        {"SaleInOutTot", "820,000"}, {"MeipEmpYN", "없슴"},   {"SaleEmpYN", ""}};
    Texts sellerOnly = neither;
    sellerOnly.insert("SaleEmpYN", "Y");
    sellerOnly.insert("CarOwnerAmt", "12100000");
    QTest::newRow("dealt N,Y") << int(SettlementSheet::Shop) << sellerOnly << noOwner;
    Texts sellerOnlyBlank = sellerOnly;
    // A blank owner flag gives the same shop figures as "N", but the owner marker stays blank.
    sellerOnlyBlank.insert("MeipEmpYN", "");
    Texts noOwnerBlank = noOwner;
    noOwnerBlank.insert("MeipEmpYN", "");
    QTest::newRow("dealt empty,Y") << int(SettlementSheet::Shop) << sellerOnlyBlank << noOwnerBlank;
    Texts ownerOnly = both;
    ownerOnly.insert("SaleEmpYN", "N");
    QTest::newRow("dealt Y,N") << int(SettlementSheet::Shop) << ownerOnly
                               << Texts{{"Profits", ""},          {"InOutAmt", ""},
                                        {"ShopInAmt", "150,000"}, {"CarOwnerTot", "817,000"},
                                        {"TaxAmt", "200,000"},    {"OtherTaxAmt", "30,000"},
                                        {"SaleEmpTot", ""},       {"SaleInOutTot", "-50,000"},
                                        {"MeipEmpYN", ""},        {"SaleEmpYN", "없슴"}};
    // The owner's statement takes the pairs exactly.
    const Texts ownerFigures{{"ShopInAmt", "150,000"},
                             {"CarOwnerTot", "817,000"},
                             {"TaxAmt", "200,000"},
                             {"OtherTaxAmt", "30,000"}};
    // The owner statement spells its marker 없음, unlike the shop sheet.
    Texts meipBoth = ownerFigures;
    meipBoth.insert("SaleEmpTot", "483,500");
    QTest::newRow("owner statement Y,Y") << int(SettlementSheet::Meip) << both << meipBoth;
    Texts meipOwner = ownerFigures;
    meipOwner.insert("SaleEmpTot", "");
    meipOwner.insert("SaleEmpYN", "없음");
    QTest::newRow("owner statement Y,N") << int(SettlementSheet::Meip) << ownerOnly << meipOwner;
    QTest::newRow("owner statement N,Y") << int(SettlementSheet::Meip) << sellerOnly
                                         << Texts{{"ShopInAmt", ""},
                                                  {"CarOwnerTot", ""},
                                                  {"TaxAmt", ""},
                                                  {"SaleEmpTot", "483,500"},
                                                  {"MeipEmpYN", "없음"}};
    Texts ownerOnlyBlank = ownerOnly;
    ownerOnlyBlank.insert("SaleEmpYN", "");
    // On the owner statement a blank flag on either side blanks all figures, which "N" does not.
    QTest::newRow("owner statement Y,empty: nothing")
        << int(SettlementSheet::Meip) << ownerOnlyBlank
        << Texts{{"ShopInAmt", ""}, {"CarOwnerTot", ""}, {"TaxAmt", ""}, {"SaleEmpTot", ""}};
    QTest::newRow("owner statement empty,Y: nothing")
        << int(SettlementSheet::Meip) << sellerOnlyBlank
        << Texts{{"ShopInAmt", ""}, {"CarOwnerTot", ""}, {"SaleEmpTot", ""}, {"MeipEmpYN", ""}};
    // The owner share nets to 150,000 - 150,000 - 0 - 0 = 0, which prints empty like any zero
    // amount.
    Texts ownerZero = both;
    ownerZero.insert("SaleEmpYN", "N");
    ownerZero.insert("CarOwnerCommi", "150000");
    ownerZero.insert("CarOwnerTax", "0");
    ownerZero.insert("CarOwnerWHTax", "0");
    QTest::newRow("CarOwnerTot 0 prints empty")
        << int(SettlementSheet::Shop) << ownerZero << Texts{{"CarOwnerTot", ""}, {"ShopInAmt", "150,000"}};
    QTest::newRow("owner statement markers")
        << int(SettlementSheet::Meip) << neither
        << Texts{{"MeipEmpYN", "없음"}, {"SaleEmpTot", ""}, {"AmtTot", "230,000"}};
    // The seller statement copies the names into _1 keys and converts '[' as in other text.
    Texts seller = both;
    seller.insert("SaleEmpName", "김[판매");
    seller.insert("SaleShopName", "한빛");
    QTest::newRow("seller statement")
        << int(SettlementSheet::Sale) << seller
        << Texts{{"SaleEmpTot", "483,500"}, {"SaleEmpName_1", "김［판매"}, {"SaleShopName_1", "한빛"}};
    // A row with nothing but the seller flag yields empty AmtTot and SaleEmpTot, so missing
    // columns act as zero.
    QTest::newRow("no costs: AmtTot empty") << int(SettlementSheet::Sale) << Texts{{"SaleEmpYN", "N"}}
                                            << Texts{{"AmtTot", ""}, {"SaleEmpTot", ""}};
}

// Only the expected keys are checked, so an expected "" requires the key to be present with blank
// text.
void TestSaleMgFigures::sheet()
{
    QFETCH(int, sheet);
    QFETCH(Texts, row);
    QFETCH(Texts, expected);
    // The sheet travels through the table as int and is cast back to the enum here.
    const Texts got = SheetFigures(SettlementSheet(sheet), row);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(got.value(it.key()), it.value());
    }
}

// Runs the suite under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestSaleMgFigures)
#include "tst_salemgfigures.moc"
