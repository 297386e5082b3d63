/*
 * Checks that the buyer's and seller's receipt forms write each value into both copies of the
 * form, where every object has a twin named with a trailing 1, and that the car receipt formats
 * its day, its decrypted number and its dealer lines. Each test loads a report by its resource
 * name and fills it through one of the Fill functions. The input is a record built from Name=value
 * strings and, for most forms, the shared test dealer. The test then reads object texts back. init
 * resets the context and the dealer before every test, while initTestCase sets cipher settings
 * once for the whole run. The layout test prepares unfilled forms and checks their pages, objects
 * and headings.
 */
#include "DocumentTestKit.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/Receipts.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "support/TestDealer.h"

#include <QTest>

using namespace DocumentTestKit;

// The receipts' two copies, amounts and totals, and the car receipt's days, numbers and dealer lines.
class TestReceipts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buyersReceipt_data();
    void buyersReceipt();
    void everyValueInBothCopies();
    void sellersReceipt_data();
    void sellersReceipt();
    void carReceipt();
    void blankCarReceipt();
    void formsLayOutBlank_data();
    void formsLayOutBlank();
};

namespace {
// Counts the items on all prepared pages whose text equals the given text exactly, so a heading
// printed once per copy counts once per copy.
int countText(const PreparedReport &report, const QString &text)
{
    int n = 0;
    for (const PreparedPage &page : report.pages)
        for (const ReportObject &item : page.items)
            n += item.text() == text;
    return n;
}

// The text of an object and of its twin, when they agree.
QString pair(Report &report, const char *name)
{
    const QString left = text(report, QLatin1String(name));
    const QString right = text(report, QLatin1String(name) + QLatin1Char('1'));
    // When the copies differ, both texts are joined with " | ", so a failed QCOMPARE shows each
    // copy's value rather than only the first.
    return left == right ? left : left + QStringLiteral(" | ") + right;
}
} // namespace

void TestReceipts::initTestCase()
{
    // These cipher settings hold for every test in the run; carReceipt encrypts SaleJumin under
    // them and expects the form to show the plain number.
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("key"), QStringLiteral("Zemvo&!"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("Tq"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("z"));
}

void TestReceipts::init()
{
    // The context is reset first so that no record or dealer change from an earlier row, such as
    // buyersReceipt's govNo, reaches the next test; the dealer fields are then set again.
    ResetContext();
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매사업조합");
}

void TestReceipts::buyersReceipt_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("typed"); // the SaleAmt edit as shown
    // SaleAmt and RegiCommi are the record's raw numbers, while the three columns after them are
    // the texts expected on both copies.
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("regiCommi");
    QTest::addColumn<QString>("saleLine");
    QTest::addColumn<QString>("commiLine");
    QTest::addColumn<QString>("total");
    // With govNo 31 a nonzero typed amount replaces the record's 14000000, and the total adds the
    // shown lines: 15,000,000 + 300,000 = ￦15,300,000.
    QTest::newRow("31 typed") << "31"
                              << "15,000,000"
                              << "14000000"
                              << "300000"
                              << "15,000,000원"
                              << "300,000원"
                              << "￦15,300,000";
    // With govNo 14 the record's amount is shown even though 7,000,000 was typed.
    QTest::newRow("14 record") << "14"
                               << "7,000,000"
                               << "9000000"
                               << "0"
                               << "9,000,000원"
                               << "0원"
                               << "￦9,000,000";
    // A zero total prints only the currency sign, while the zero lines still print as 0원.
    QTest::newRow("all zero") << "80"
                              << "0"
                              << "0"
                              << "0"
                              << "0원"
                              << "0원"
                              << "￦";
    // Empty record amounts are shown as 0, the same as zeros.
    QTest::newRow("empty amounts") << "80"
                                   << "0"
                                   << ""
                                   << ""
                                   << "0원"
                                   << "0원"
                                   << "￦";
    // The total adds what the lines show.
    QTest::newRow("10 typed differs from the record") << "10"
                                                      << "12,000,000"
                                                      << "10000000"
                                                      << "200000"
                                                      << "12,000,000원"
                                                      << "200,000원"
                                                      << "￦12,200,000";
    // Under govNo 31 a typed 0 falls back to the record: 8,000,000 + 100,000 = ￦8,100,000.
    QTest::newRow("31 typed 0: the record's") << "31"
                                              << "0"
                                              << "8000000"
                                              << "100000"
                                              << "8,000,000원"
                                              << "100,000원"
                                              << "￦8,100,000";
    // An emptied edit types 0, as on the declarations and the tax invoice.
    QTest::newRow("99 emptied edit: 0") << "99"
                                        << ""
                                        << "5000000"
                                        << "0"
                                        << "0원"
                                        << "0원"
                                        << "￦";
    // Under govNo 10 an emptied edit zeroes the sale line but keeps the commission, so the total
    // is the commission alone.
    QTest::newRow("10 emptied edit: 0 and the commission") << "10"
                                                           << ""
                                                           << "5000000"
                                                           << "100000"
                                                           << "0원"
                                                           << "100,000원"
                                                           << "￦100,000";
    QTest::newRow("11 typed") << "11"
                              << "6,500,000"
                              << "5000000"
                              << "100000"
                              << "6,500,000원"
                              << "100,000원"
                              << "￦6,600,000";
    // Under govNo 14 an emptied edit still shows the record's 5,000,000, unlike govNo 99 and 10.
    QTest::newRow("14 emptied edit: the record's") << "14"
                                                   << ""
                                                   << "5000000"
                                                   << "0"
                                                   << "5,000,000원"
                                                   << "0원"
                                                   << "￦5,000,000";
}

void TestReceipts::buyersReceipt()
{
    QFETCH(QString, govNo);
    QFETCH(QString, typed);
    QFETCH(QString, saleAmt);
    QFETCH(QString, regiCommi);
    QFETCH(QString, saleLine);
    QFETCH(QString, commiLine);
    QFETCH(QString, total);
    // The dealer's govNo is set per row, and it selects which of the typed or record amounts the
    // form shows.
    TestDealer::dealer().govNo = govNo;
    Report r(Report::resourcePath(QStringLiteral("RepReceiptMesu")));
    // The typed pair holds the edit as shown and the same text with its commas removed; for an
    // empty edit both are empty.
    FillReceiptMesu(
        r, record({"SaleDay=20240905", "SaleAmt=" + saleAmt, "RegiCommi=" + regiCommi, "SaleAmt=" + saleAmt}),
        {typed, QString(typed).remove(QLatin1Char(','))}, TestDealer::dealer());
    QCOMPARE(pair(r, "SaleAmt"), saleLine);
    QCOMPARE(pair(r, "RegiCommi"), commiLine);
    QCOMPARE(pair(r, "SumAmt"), total);
    // SumAmt and TotalAmt must both carry the same total, and each must agree across the two
    // copies.
    QCOMPARE(pair(r, "TotalAmt"), total);
    // The record's compact day 20240905 is shown with dots as 2024.09.05.
    QCOMPARE(pair(r, "SaleDay"), QStringLiteral("2024.09.05"));
}

void TestReceipts::everyValueInBothCopies()
{
    Report r(Report::resourcePath(QStringLiteral("RepReceiptMesu")));
    FillReceiptMesu(
        r,
        record({"OldCarNo=12가3456", "JesiModelName=아반떼", "BuyName=최[구매]", "WorkNo=1112233333",
                "ShopName=시험모터스", "TopName=김대표", "ShopAddr=서울시 강서구 1 2층"}),
        {QStringLiteral("0"), QStringLiteral("0")}, TestDealer::dealer());
    // The expected text has its opening bracket in the full-width form while its closing bracket
    // is unchanged.
    QCOMPARE(pair(r, "BuyName"), QStringLiteral("최［구매]"));
    for (const char *name : {"OldCarNo", "JesiModelName", "WorkNo", "ShopName", "TopName", "ShopAddr"})
        QVERIFY2(!pair(r, name).isEmpty() && !pair(r, name).contains(QLatin1Char('|')), name);
    QString error;
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    // The filled form must still prepare to one page that holds exactly one second-copy BuyName
    // object.
    QCOMPARE(prepared->pages.first().findAll(QStringLiteral("BuyName1")).size(), 1);
}

void TestReceipts::sellersReceipt_data()
{
    QTest::addColumn<QString>("saleCommi");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("total");
    QTest::newRow("fee") << "330000"
                         << "330,000원"
                         << "￦330,000";
    QTest::newRow("zero") << "0"
                          << "0원"
                          << "￦";
    // A non-numeric commission is shown as 0원 with a sign-only total, the same as the zero row.
    QTest::newRow("not a number") << "x"
                                  << "0원"
                                  << "￦";
}

void TestReceipts::sellersReceipt()
{
    QFETCH(QString, saleCommi);
    QFETCH(QString, line);
    QFETCH(QString, total);
    Report r(Report::resourcePath(QStringLiteral("RepReceiptMedo")));
    // The seller's receipt takes only a record; no dealer is passed to its Fill function.
    FillReceiptMedo(r, record({"SaleDay=20240905", "SaleName=박매도", "SaleCommi=" + saleCommi}));
    QCOMPARE(pair(r, "SaleCommi"), line);
    QCOMPARE(pair(r, "SumAmt"), total);
    QCOMPARE(pair(r, "TotalAmt"), total);
    QCOMPARE(pair(r, "SaleName"), QStringLiteral("박매도"));
    QCOMPARE(pair(r, "SaleDay"), QStringLiteral("2024.09.05"));
}

void TestReceipts::carReceipt()
{
    Report r(Report::resourcePath(QStringLiteral("RepCarReceipt")));
    FillCarReceipt(r,
                   record({"SaleDay=20240905", "SaleJumin=" + EncryptText(QStringLiteral("800101-1111111")),
                           "BuyJumin=", "SaleName=박매도", "ShopName=다른이름", "GovName=x"}),
                   TestDealer::dealer());
    // The car receipt spells the day with 년, 월 and 일 and two spaces between its parts, and it
    // shows the same day on SaleDay and SaleDay1.
    const QString day = QStringLiteral("2024 년  09 월  05 일");
    QCOMPARE(text(r, QStringLiteral("SaleDay")), day);
    QCOMPARE(text(r, QStringLiteral("SaleDay1")), day);
    QCOMPARE(text(r, QStringLiteral("SaleJumin")), QStringLiteral("800101-1111111"));
    QCOMPARE(text(r, QStringLiteral("BuyJumin")), QString());
    // The record's ShopName and GovName are ignored; both lines come from the dealer, and the shop
    // name gets the fixed suffix.
    QCOMPARE(text(r, QStringLiteral("ShopName")), QStringLiteral("시험모터스자동차매매상사 귀중"));
    QCOMPARE(text(r, QStringLiteral("GovName")), QStringLiteral("서울자동차매매사업조합"));
    // Filling the car receipt also sets its print options to the printer named Default with the
    // print dialog shown.
    QCOMPARE(r.printOptions().printerName, QStringLiteral("Default"));
    QVERIFY(r.printOptions().showPrintDialog);
}

void TestReceipts::blankCarReceipt()
{
    Report r(Report::resourcePath(QStringLiteral("RepCarReceipt")));
    // The blank form takes only the dealer, so the dealer lines are filled while the day stays
    // empty.
    FillBlankCarReceipt(r, TestDealer::dealer());
    QCOMPARE(text(r, QStringLiteral("ShopName")), QStringLiteral("시험모터스자동차매매상사 귀중"));
    QCOMPARE(text(r, QStringLiteral("GovName")), QStringLiteral("서울자동차매매사업조합"));
    QCOMPARE(text(r, QStringLiteral("SaleDay")), QString());
}

void TestReceipts::formsLayOutBlank_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("objects");
    QTest::newRow("buyer's") << "RepReceiptMesu"
                             << "영  수  증"
                             << "SaleDay SaleAmt RegiCommi SumAmt TotalAmt OldCarNo JesiModelName BuyName "
                                "WorkNo ShopName TopName ShopAddr";
    QTest::newRow("seller's") << "RepReceiptMedo"
                              << "영  수  증"
                              << "SaleDay SaleCommi SumAmt TotalAmt OldCarNo JesiModelName SaleName WorkNo "
                                 "ShopName TopName ShopAddr";
    QTest::newRow("car receipt")
        << "RepCarReceipt"
        << "자동차 인수증"
        << "OldCarNo JesiModelName SaleName SaleJumin SaleAddr SaleDay SaleDay1 BuyName "
           "BuyJumin SaleEmpName ShopName GovName Img";
}

void TestReceipts::formsLayOutBlank()
{
    QFETCH(QString, report);
    QFETCH(QString, heading);
    QFETCH(QString, objects);
    Report r(Report::resourcePath(report));
    QString error;
    // The forms are prepared without any fill, so this checks that the layout alone prepares
    // without error to one page.
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    // Only the two receipts hold twin objects; the car receipt has each object once, and its
    // SaleDay1 is listed as a separate name.
    const bool twins = report != QLatin1String("RepCarReceipt");
    for (const QString &name : objects.split(QLatin1Char(' '))) {
        QVERIFY2(r.findObject(name), qPrintable(name));
        if (twins)
            QVERIFY2(r.findObject(name + QLatin1Char('1')), qPrintable(name + QLatin1Char('1')));
    }
    // Each copy of a twinned receipt prints its own heading, so the buyer's and seller's forms
    // count 2 and the car receipt counts 1.
    QCOMPARE(countText(*prepared, heading), twins ? 2 : 1);
}

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
