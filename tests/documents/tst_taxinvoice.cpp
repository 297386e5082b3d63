/*
 * Checks the tax invoice output of the RepTax report. Each test builds TaxInputs from a
 * dealer-sale record and a profile record, lays out one box with FillTaxSupplier and then
 * PrepareTaxOutput, and reads back the printed text of named objects block by block. SplitAmount
 * and TaxBlockInvoice are also checked directly. initTestCase sets the cipher settings once, so
 * the encrypted numbers in the deal record print back as plain text. init resets the context and
 * the shared test dealer before every test, so a test that changes govNo affects only itself.
 */
#include "DocumentTestKit.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/TaxInvoice.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"

#include <QTest>

using namespace DocumentTestKit;

// The tax invoice: supply and VAT, its parts and lines, the blocks of an output with their invoices
// and titles, the typed recipient data and the blank invoice.
class TestTaxInvoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void split_data();
    void split();
    void buyersSaleInvoice_data();
    void buyersSaleInvoice();
    void dealerSaleLines_data();
    void dealerSaleLines();
    void brokerageBlocksAndSheets();
    void sellersBrokerageLines_data();
    void sellersBrokerageLines();
    void blocks_data();
    void blocks();
    void sellersInvoiceOfADealerSale();
    void zeroBlockAfterAFilledOne();
    void eachBoxEmitsItsOwnInvoice();
    void typedRecipient();
    void blankInvoice();
    void largeAmounts();
};

namespace {
// Builds the seller's profile record: VatYN decides whether the sale amount already holds VAT,
// SvVatYN does the same for fees, and MaVatYN and RgVatYN are flags that default to "N". Address
// and Addr are joined with a blank on the printed ShopAddr.
DocumentRecord profile(const QString &vat, const QString &feeVat, const QString &managed = "N",
                       const QString &regi = "N")
{
    return record({"ZipAddr=서울시 강서구 1", "Addr=2층", "BusiType=도소매", "BusiItem=중고자동차",
                   "VatYN=" + vat, "SvVatYN=" + feeVat, "MaVatYN=" + managed, "RgVatYN=" + regi});
}

// A dealer sale of 12가3456 on 2024-09-05.
QStringList deal(const QStringList &more)
{
    // The deal's own values first: a record's first column of a name counts.
    return more +
           QStringList{"SaleDay=20240905",
                       "SaleGbn=상사",
                       "BuyGbn=고객",
                       "OldCarNo=12가3456",
                       "JesiModelName=아반떼",
                       "SaleName=박매도",
                       "SaleAddr=인천 1",
                       "SaleJumin=" + EncryptText(QStringLiteral("800101-1111111")),
                       "BuyName=최구매",
                       "BuyAddr=부산 3",
                       "BuyJumin=" + EncryptText(QStringLiteral("900202-2222222"))} +
           more;
}

// Wraps a record and a profile as record-mode inputs. youngdo picks the copies: in the block
// tests, 0 gives supplier blocks, 1 recipient blocks and 2 both.
TaxInputs inputs(const DocumentRecord &rec, const DocumentRecord &prof, int youngdo = 0)
{
    TaxInputs in;
    in.recordMode = true;
    in.record = rec;
    in.profile = prof;
    // The typed sale amount is a pair of the text as typed and its digits only; dealerSaleLines
    // sets both, and here it starts as "0".
    in.typedSaleAmount = {QStringLiteral("0"), QStringLiteral("0")};
    in.youngdo = youngdo;
    return in;
}

// The output of one box as it is laid out.
PreparedReport output(const TaxInputs &in, TaxBox box)
{
    // The supplier is filled before the box output is prepared, so that the shop name and address
    // of the test dealer appear on every block.
    Report r(Report::resourcePath(QStringLiteral("RepTax")));
    FillTaxSupplier(r, in, TestDealer::dealer());
    PrepareTaxOutput(r, in, box, TestDealer::dealer());
    QString error;
    const auto prepared = r.prepare(&error);
    // A failed prepare is logged and gives an empty PreparedReport, so the comparisons that follow
    // fail instead of reading a missing value.
    if (!prepared)
        qWarning("%s", qPrintable(error));
    return prepared.value_or(PreparedReport());
}

// The texts of the objects, block by block ("" for an empty object).
QStringList perBlock(const PreparedReport &report, const char *name)
{
    // PrintedTexts gives one entry per block, in block order, so index 0 is the first invoice laid
    // out.
    return PrintedTexts(report, QLatin1String(name));
}

QString lines(const PreparedReport &report, int block)
{
    QStringList out;
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        const QString item = PrintedTexts(report, QStringLiteral("Item") + n).value(block);
        // An empty item name means the line is unused, so its amount and tax are left out; an
        // invoice with no lines gives "".
        if (item.isEmpty())
            continue;
        out.append(item + QLatin1Char(' ') + PrintedTexts(report, QStringLiteral("Amt") + n).value(block) +
                   QLatin1Char('/') + PrintedTexts(report, QStringLiteral("Tax") + n).value(block));
    }
    return out.join(QStringLiteral("; "));
}
} // namespace

// The cipher settings must be in place before any deal() call, because EncryptText in the record
// and the decryption at print time both read them.
void TestTaxInvoice::initTestCase()
{
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("key"), QStringLiteral("Zemvo&!"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("Tq"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("z"));
}

// govNo "31" is the default dealer here. In dealerSaleLines the "31" row prints no management-cost
// line.
void TestTaxInvoice::init()
{
    ResetContext();
    TestDealer::dealer().govNo = QStringLiteral("31");
    TestDealer::dealer().workNo = QStringLiteral("1112233333");
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().topName = QStringLiteral("김대표");
}

// With VAT included, the supply is amount/1.1 rounded and the VAT is the rest. Without VAT, the
// VAT is 10% of the amount, rounded half to even.
void TestTaxInvoice::split_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("included");
    QTest::addColumn<qint64>("supply");
    QTest::addColumn<qint64>("vat");
    QTest::newRow("11,000,000 with VAT") << qint64(11000000) << true << qint64(10000000) << qint64(1000000);
    // 1,234,567 / 1.1 = 1,122,333.6, which rounds to 1,122,334, and the VAT is 1,234,567 −
    // 1,122,334 = 112,233.
    QTest::newRow("1,234,567 with VAT") << qint64(1234567) << true << qint64(1122334) << qint64(112233);
    // 10% of 330,005 is 33,000.5; half to even gives 33,000, the even neighbour.
    QTest::newRow("330,005 half to even") << qint64(330005) << false << qint64(330005) << qint64(33000);
    // 10% of 330,015 is 33,001.5; half to even rounds up to the even 33,002.
    QTest::newRow("330,015 half to even") << qint64(330015) << false << qint64(330015) << qint64(33002);
    QTest::newRow("250,000,000 without")
        << qint64(250000000) << false << qint64(250000000) << qint64(25000000);
    // Three billion is above the 32-bit range, so the split must work in 64 bits.
    QTest::newRow("3,000,000,000 without")
        << qint64(3000000000) << false << qint64(3000000000) << qint64(300000000);
    QTest::newRow("zero") << qint64(0) << true << qint64(0) << qint64(0);
}

void TestTaxInvoice::split()
{
    QFETCH(qint64, amount);
    QFETCH(bool, included);
    QFETCH(qint64, supply);
    QFETCH(qint64, vat);
    QCOMPARE(SplitAmount(amount, included), (TaxSplit{supply, vat}));
}

// BlankCnt in these rows equals ten minus the digits of the supply: 10,000,000 has 8 digits and
// gives 2, and 1,122,334 has 7 and gives 3.
void TestTaxInvoice::buyersSaleInvoice_data()
{
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("sup");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("blankCnt");
    QTest::addColumn<QString>("total");
    QTest::newRow("11,000,000") << "11000000"
                                << "10000000"
                                << "1000000"
                                << "2"
                                << "11,000,000";
    QTest::newRow("1,234,567") << "1234567"
                               << "1122334"
                               << "112233"
                               << "3"
                               << "1,234,567";
}

void TestTaxInvoice::buyersSaleInvoice()
{
    QFETCH(QString, saleAmt);
    QFETCH(QString, sup);
    QFETCH(QString, tax);
    QFETCH(QString, blankCnt);
    QFETCH(QString, total);
    // With VatYN "Y", the sale amount is split into supply and VAT instead of having VAT added on
    // top.
    TaxInputs in = inputs(record(deal({"SaleAmt=" + saleAmt})), profile("Y", "N"));
    const PreparedReport p = output(in, TaxBox::Mesu);
    // The buyer's box with youngdo 0 gives a single supplier block on one page.
    QCOMPARE(p.pages.size(), 1);
    QCOMPARE(perBlock(p, "Sup"), QStringList{sup});
    QCOMPARE(perBlock(p, "Tax"), QStringList{tax});
    QCOMPARE(perBlock(p, "BlankCnt"), QStringList{blankCnt});
    QCOMPARE(perBlock(p, "TotalAmt"), QStringList{total});
    // Day1 prints month and day, and SaleDay prints the date without the century.
    QCOMPARE(perBlock(p, "Day1"), QStringList{"0905"});
    QCOMPARE(perBlock(p, "Item1"), QStringList{"판매금(12가3456/아반떼)"});
    QCOMPARE(perBlock(p, "Item2"), QStringList{""});
    QCOMPARE(perBlock(p, "SaleDay"), QStringList{"240905"});
    QCOMPARE(perBlock(p, "eName"), QStringList{"최구매"});
    QCOMPARE(perBlock(p, "eAddr"), QStringList{"부산 3"});
    // The resident number was stored encrypted by deal(), so this shows it was decrypted for
    // printing.
    QCOMPARE(perBlock(p, "eJumin"), QStringList{"900202-2222222"});
    QCOMPARE(perBlock(p, "ShopAddr"), QStringList{"서울시 강서구 1 2층"});
    QCOMPARE(perBlock(p, "BusiType"), QStringList{"도소매"});
    QCOMPARE(perBlock(p, "BusiItem"), QStringList{"중고자동차"});
    QCOMPARE(perBlock(p, "WorkNo"), QStringList{"1112233333"});
    QCOMPARE(perBlock(p, "TaxTitle"), QStringList{"공  급  자"});
}

// The rows show what govNo changes. 10 prints sale, fee and management lines; 11 and 31 print no
// management line; 80 ignores the typed amount; a sale amount of 0 drops the sale line.
void TestTaxInvoice::dealerSaleLines_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("regiGbn");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("sup");
    // Supply is 10,000,000 + 200,000 + 300,000 = 10,500,000; with VatYN "N", each line gets 10%
    // added as tax.
    QTest::newRow("10: three lines")
        << "10"
        << "10000000"
        << "0"
        << "등록대행"
        << "판매금(12가3456/아반떼) 10,000,000/1,000,000; 등록대행수수료(12가3456/아반떼) 200,000/20,000; "
           "관리비용(12가3456/아반떼) 300,000/30,000"
        << "10500000";
    QTest::newRow("99: sale amount 0")
        << "99"
        << "0"
        << "0"
        << "등록대행"
        << "등록대행수수료(12가3456/아반떼) 200,000/20,000; 관리비용(12가3456/아반떼) 300,000/30,000"
        << "500000";
    // A typed 8,000,000 replaces the record's 10,000,000 on the sale line, so the supply becomes
    // 8,000,000 + 200,000 + 300,000 = 8,500,000.
    QTest::newRow("10: the typed amount") << "10"
                                          << "10000000"
                                          << "8,000,000"
                                          << "등록대행"
                                          << "판매금(12가3456/아반떼) 8,000,000/800,000; "
                                             "등록대행수수료(12가3456/아반떼) 200,000/20,000; "
                                             "관리비용(12가3456/아반떼) 300,000/30,000"
                                          << "8500000";
    // An emptied edit types 0, as on the declarations.
    QTest::newRow("10: emptied edit")
        << "10"
        << "10000000"
        << ""
        << "등록대행"
        << "등록대행수수료(12가3456/아반떼) 200,000/20,000; 관리비용(12가3456/아반떼) 300,000/30,000"
        << "500000";
    // With RegiGbn other than 등록대행, the registration fee line is left out, so the supply is
    // 10,000,000 + 300,000.
    QTest::newRow("10: the buyer's own registration, no fee")
        << "10"
        << "10000000"
        << "0"
        << "본인이전"
        << "판매금(12가3456/아반떼) 10,000,000/1,000,000; 관리비용(12가3456/아반떼) 300,000/30,000"
        << "10300000";
    QTest::newRow("11: the typed amount")
        << "11"
        << "10000000"
        << "8,000,000"
        << "등록대행"
        << "판매금(12가3456/아반떼) 8,000,000/800,000; 등록대행수수료(12가3456/아반떼) 200,000/20,000"
        << "8200000";
    QTest::newRow("31: no management cost")
        << "31"
        << "10000000"
        << "0"
        << "등록대행"
        << "판매금(12가3456/아반떼) 10,000,000/1,000,000; 등록대행수수료(12가3456/아반떼) 200,000/20,000"
        << "10200000";
    // Under govNo 80 the typed 8,000,000 is ignored, and the record's 10,000,000 is used.
    QTest::newRow("80: the record's amount, typed ignored")
        << "80"
        << "10000000"
        << "8,000,000"
        << "등록대행"
        << "판매금(12가3456/아반떼) 10,000,000/1,000,000; 등록대행수수료(12가3456/아반떼) 200,000/20,000"
        << "10200000";
}

void TestTaxInvoice::dealerSaleLines()
{
    QFETCH(QString, govNo);
    QFETCH(QString, saleAmt);
    QFETCH(QString, typed);
    QFETCH(QString, regiGbn);
    QFETCH(QString, lines);
    QFETCH(QString, sup);
    TestDealer::dealer().govNo = govNo;
    // MaVatYN and RgVatYN are "Y", so the management and registration fees can appear as lines,
    // depending on govNo and RegiGbn.
    TaxInputs in = inputs(
        record(deal({"SaleAmt=" + saleAmt, "RegiCommi=200000", "ManageAmt=300000", "RegiGbn=" + regiGbn})),
        profile("N", "N", "Y", "Y"));
    // The second member is the typed text without commas: "8,000,000" gives "8000000", and ""
    // stays "".
    in.typedSaleAmount = {typed, QString(typed).remove(QLatin1Char(','))};
    const PreparedReport p = output(in, TaxBox::Mesu);
    QCOMPARE(::lines(p, 0), lines);
    QCOMPARE(perBlock(p, "Sup"), QStringList{sup});
}

void TestTaxInvoice::brokerageBlocksAndSheets()
{
    // Both customers: the seller's and the buyer's brokerage fees, both keeping copies.
    TaxInputs in = inputs(record(deal({"SaleGbn=고객", "SaleCommi=330005", "BuyCommi=220000",
                                       "SaleAmt=9000000", "ManageAmt=0"})),
                          profile("Y", "N", "Y"), 2);
    // MedoMesu with youngdo 2 lays out four blocks on two pages: first the supplier copies of the
    // seller's and the buyer's invoice, then their recipient copies in the same order.
    const PreparedReport p = output(in, TaxBox::MedoMesu);
    QCOMPARE(p.pages.size(), 2);
    QCOMPARE(perBlock(p, "TaxTitle"), QStringList({"공  급  자", "공  급  자", "공급받는자", "공급받는자"}));
    QCOMPARE(perBlock(p, "eName"), QStringList({"박매도", "최구매", "박매도", "최구매"}));
    QCOMPARE(perBlock(p, "eJumin"),
             QStringList({"800101-1111111", "900202-2222222", "800101-1111111", "900202-2222222"}));
    // The seller's fee 330,005 gets 33,000 tax by the half-to-even rule. SvVatYN is "N", so the
    // fee is not split, and ManageAmt 0 adds no management line.
    QCOMPARE(::lines(p, 0), QStringLiteral("알선수수료(12가3456/아반떼) 330,005/33,000"));
    QCOMPARE(::lines(p, 1), QStringLiteral("알선수수료(12가3456/아반떼) 220,000/22,000"));
    // The recipient copies repeat the lines of the supplier copies one to one.
    QCOMPARE(::lines(p, 2), ::lines(p, 0));
    QCOMPARE(::lines(p, 3), ::lines(p, 1));
    QCOMPARE(perBlock(p, "Sup"), QStringList({"330005", "220000", "330005", "220000"}));
    QCOMPARE(perBlock(p, "Tax"), QStringList({"33000", "22000", "33000", "22000"}));
}

// MaVatYN decides whether the management cost appears as a second line on the seller's brokerage
// invoice and counts in its supply.
void TestTaxInvoice::sellersBrokerageLines_data()
{
    QTest::addColumn<QString>("managed");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("sup");
    QTest::newRow("management cost on the invoice") << "Y"
                                                    << "알선수수료(12가3456/아반떼) 100,000/10,000; "
                                                       "관리비용(12가3456/아반떼) 300,000/30,000"
                                                    << "400000";
    QTest::newRow("management cost kept off") << "N"
                                              << "알선수수료(12가3456/아반떼) 100,000/10,000"
                                              << "100000";
}

void TestTaxInvoice::sellersBrokerageLines()
{
    QFETCH(QString, managed);
    QFETCH(QString, lines);
    QFETCH(QString, sup);
    TaxInputs in = inputs(record(deal({"SaleGbn=고객", "SaleCommi=100000", "ManageAmt=300000"})),
                          profile("N", "N", managed));
    const PreparedReport p = output(in, TaxBox::Medo);
    QCOMPARE(::lines(p, 0), lines);
    QCOMPARE(perBlock(p, "Sup"), QStringList{sup});
}

// The box is passed as int because the data table stores it that way; blocks() casts it back to
// TaxBox.
void TestTaxInvoice::blocks_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("youngdo");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("sheets");
    const QString s = QStringLiteral("공  급  자"), r = QStringLiteral("공급받는자");
    QTest::newRow("seller's, supplier") << int(TaxBox::Medo) << 0 << QStringList{s} << 1;
    QTest::newRow("buyer's, recipient") << int(TaxBox::Mesu) << 1 << QStringList{r} << 1;
    QTest::newRow("seller's, both") << int(TaxBox::Medo) << 2 << QStringList{s, r} << 1;
    QTest::newRow("both invoices, supplier") << int(TaxBox::MedoMesu) << 0 << QStringList{s, s} << 1;
    QTest::newRow("both invoices, recipient") << int(TaxBox::MedoMesu) << 1 << QStringList{r, r} << 1;
    // Only four blocks need a second page, which shows that two blocks fit on one sheet.
    QTest::newRow("both invoices, both") << int(TaxBox::MedoMesu) << 2 << QStringList{s, s, r, r} << 2;
}

void TestTaxInvoice::blocks()
{
    QFETCH(int, box);
    QFETCH(int, youngdo);
    QFETCH(QStringList, titles);
    QFETCH(int, sheets);
    TaxInputs in = inputs(record(deal({"SaleGbn=고객", "SaleCommi=100000", "BuyCommi=200000"})),
                          profile("N", "N"), youngdo);
    const PreparedReport p = output(in, TaxBox(box));
    QCOMPARE(perBlock(p, "TaxTitle"), titles);
    QCOMPARE(p.pages.size(), sheets);
    // The seller's invoice first when both go out.
    const QStringList names = perBlock(p, "eName");
    // The buyer's box alone starts with the buyer; every other box starts with the seller's
    // invoice.
    QCOMPARE(names.first(),
             TaxBox(box) == TaxBox::Mesu ? QStringLiteral("최구매") : QStringLiteral("박매도"));
    if (TaxBox(box) == TaxBox::MedoMesu)
        QCOMPARE(names.at(1), QStringLiteral("최구매"));
}

void TestTaxInvoice::sellersInvoiceOfADealerSale()
{
    // The default SaleGbn in deal() is 상사, so this is a dealer sale. The seller's box then prints
    // no recipient, amounts, date or lines, only the typed eUp and the supplier's own data.
    TaxInputs in = inputs(record(deal({"SaleAmt=9000000", "SaleCommi=100000"})), profile("N", "N"));
    in.eUp = QStringLiteral("서비스");
    const PreparedReport p = output(in, TaxBox::Medo);
    for (const char *name :
         {"eName", "eAddr", "eJumin", "Sup", "Tax", "TotalAmt", "BlankCnt", "Day1", "Item1", "Amt1", "Tax1"})
        QCOMPARE(perBlock(p, name), QStringList{QString()});
    QCOMPARE(perBlock(p, "eUp"), QStringList{"서비스"});
    QCOMPARE(perBlock(p, "ShopName"), QStringList{"시험모터스"});
    QCOMPARE(perBlock(p, "SaleDay"), QStringList{"240905"});
    QCOMPARE(perBlock(p, "TaxTitle"), QStringList{"공  급  자"});
}

void TestTaxInvoice::zeroBlockAfterAFilledOne()
{
    // A brokerage whose buyer pays no fee: its block shows no totals of the seller's block before it.
    TaxInputs in =
        inputs(record(deal({"SaleGbn=고객", "SaleCommi=100000", "BuyCommi=0"})), profile("N", "N"));
    const PreparedReport p = output(in, TaxBox::MedoMesu);
    QCOMPARE(perBlock(p, "Sup"), QStringList({"100000", ""}));
    QCOMPARE(perBlock(p, "Tax"), QStringList({"10000", ""}));
    // 100,000 supply plus 10,000 tax gives a total of 110,000; its six digits leave a BlankCnt of
    // 4.
    QCOMPARE(perBlock(p, "TotalAmt"), QStringList({"110,000", ""}));
    QCOMPARE(perBlock(p, "BlankCnt"), QStringList({"4", ""}));
    QCOMPARE(perBlock(p, "Item1"), QStringList({"알선수수료(12가3456/아반떼)", ""}));
}

void TestTaxInvoice::eachBoxEmitsItsOwnInvoice()
{
    // TaxCBMesu's output is the buyer's invoice also when CBMedoMesu is ticked as well.
    TaxInputs in =
        inputs(record(deal({"SaleGbn=고객", "SaleCommi=100000", "BuyCommi=200000"})), profile("N", "N"));
    // Each box is laid out on its own; the buyer's box prints only the buyer and the seller's box
    // only the seller.
    QCOMPARE(perBlock(output(in, TaxBox::Mesu), "eName"), QStringList{"최구매"});
    QCOMPARE(perBlock(output(in, TaxBox::Medo), "eName"), QStringList{"박매도"});
    QCOMPARE(TaxBlockInvoice(TaxBox::Mesu, 1), TaxInvoiceKind::Buyer);
    // Block 3 of MedoMesu is the recipient copy of the buyer's invoice, from the block order
    // seller, buyer, seller, buyer.
    QCOMPARE(TaxBlockInvoice(TaxBox::MedoMesu, 3), TaxInvoiceKind::Buyer);
}

void TestTaxInvoice::typedRecipient()
{
    // youngdo 2 on the buyer's box gives two blocks, so every typed value has to show on both.
    TaxInputs in = inputs(record(deal({"SaleAmt=1100000"})), profile("Y", "N"), 2);
    in.eJumin = QStringLiteral("123-45-67890");
    in.eShopName = QStringLiteral("[주]구매상사");
    in.eJong = QStringLiteral("자동차");
    const PreparedReport p = output(in, TaxBox::Mesu);
    QCOMPARE(perBlock(p, "eJumin"), QStringList({"123-45-67890", "123-45-67890"}));
    // The leading '[' of the typed shop name is printed as the full-width '［'; the closing bracket
    // is kept as typed.
    QCOMPARE(perBlock(p, "eShopName"), QStringList({"［주]구매상사", "［주]구매상사"}));
    QCOMPARE(perBlock(p, "eJong"), QStringList({"자동차", "자동차"}));
    // Empty edits leave the record's values.
    QCOMPARE(perBlock(p, "eName"), QStringList({"최구매", "최구매"}));
    QCOMPARE(perBlock(p, "eUp"), QStringList({"", ""}));
}

void TestTaxInvoice::blankInvoice()
{
    // No record is given, so only the profile, the dealer and the typed name fill the blocks; the
    // date, amounts, lines and address stay empty.
    TaxInputs in;
    in.profile = profile("Y", "Y");
    in.youngdo = 2;
    in.eName = QStringLiteral("홍길동");
    const PreparedReport p = output(in, TaxBox::Medo);
    QCOMPARE(p.pages.size(), 1);
    QCOMPARE(perBlock(p, "TaxTitle"), QStringList({"공  급  자", "공급받는자"}));
    QCOMPARE(perBlock(p, "eName"), QStringList({"홍길동", "홍길동"}));
    QCOMPARE(perBlock(p, "ShopName"), QStringList({"시험모터스", "시험모터스"}));
    QCOMPARE(perBlock(p, "ShopAddr"), QStringList({"서울시 강서구 1 2층", "서울시 강서구 1 2층"}));
    for (const char *name : {"SaleDay", "Sup", "Tax", "TotalAmt", "Item1", "eAddr"})
        QCOMPARE(perBlock(p, name), QStringList({"", ""}));
    // Three outputs of 2, 2 and 4 blocks.
    QCOMPARE(output(in, TaxBox::Mesu).pages.size(), 1);
    QCOMPARE(perBlock(output(in, TaxBox::MedoMesu), "TaxTitle").size(), 4);
}

void TestTaxInvoice::largeAmounts()
{
    // Above 2,147,483,647 won the amount still counts.
    TestDealer::dealer().govNo = QStringLiteral("80");
    // 3,300,000,000 won with VAT included splits into 3,000,000,000 supply and 300,000,000 VAT.
    // All values are above the 32-bit range, and the ten-digit supply leaves a BlankCnt of 0.
    TaxInputs in = inputs(record(deal({"SaleAmt=3300000000"})), profile("Y", "N"));
    const PreparedReport p = output(in, TaxBox::Mesu);
    QCOMPARE(perBlock(p, "Sup"), QStringList{"3000000000"});
    QCOMPARE(perBlock(p, "Tax"), QStringList{"300000000"});
    QCOMPARE(perBlock(p, "BlankCnt"), QStringList{"0"});
    QCOMPARE(perBlock(p, "TotalAmt"), QStringList{"3,300,000,000"});
}

QTEST_MAIN(TestTaxInvoice)
#include "tst_taxinvoice.moc"
