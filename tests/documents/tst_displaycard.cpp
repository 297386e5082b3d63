/*
 * Checks the display-card helpers against the two card reports, RepDemoUse and RepDemoUse_US. It
 * covers which report name a dealer's govNo and a day select, and how PrepareDisplayCard sets the
 * year captions. It also covers how FillDisplayCard turns one DocumentRecord into field texts, and
 * how SetDisplayCardMark shows one of two marks. Each test loads a report through the card helper
 * and calls the helper under test. It then reads field texts with the kit's text function, or
 * prepares the report and searches the prepared pages. init resets the shared context before every
 * test and sets the logged-in dealer to association 80, so tests that change govNo start from that
 * value.
 */
#include "DocumentTestKit.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/DisplayCard.h"
#include "report/Report.h"
#include "support/TestDealer.h"

#include <QTest>

using namespace DocumentTestKit;

// The display card of a car offered for sale: which card, the association's labels, the fill of one car
// and its trade-kind mark.
class TestDisplayCard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reportChoice_data();
    void reportChoice();
    void yearAndFirstRegistration_data();
    void yearAndFirstRegistration();
    void association12Labels();
    void otherAssociationsKeepTheLabels();
    void cardOfTheDealerPassed_data();
    void cardOfTheDealerPassed();
    void listingPriceOfAssociation16_data();
    void listingPriceOfAssociation16();
    void options_data();
    void options();
    void optionsAreNoMarkup();
    void amountsDaysAndDealerLines();
    void nextCardShowsNothingOfThePrevious();
    void marks_data();
    void marks();
    void cardsPerRowFromTheRowCallback();
};

namespace {
// Builds a Report from the resource path of the named report, so tests can name a card the way
// DisplayCardReportName returns it.
Report card(const char *name)
{
    Report report(Report::resourcePath(QLatin1String(name)));
    return report;
}
} // namespace

void TestDisplayCard::init()
{
    // Runs before each test function, so globals set by the previous test do not carry over. govNo
    // 80 is the association the tests expect to keep the plain captions and RepDemoUse.
    ResetContext();
    TestDealer::dealer().govNo = QStringLiteral("80");
}

// Each row gives a govNo, the day passed as today, and the report names expected for a filled card
// and a blank one. Only association 16 gets RepDemoUse_US for the filled card. For the blank card
// it does so only from 20180409 on, so 20180408 still yields RepDemoUse.
void TestDisplayCard::reportChoice_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("blank");
    QTest::newRow("16 from 20180409") << "16"
                                      << "20180409"
                                      << "RepDemoUse_US"
                                      << "RepDemoUse_US";
    QTest::newRow("16 before") << "16"
                               << "20180408"
                               << "RepDemoUse_US"
                               << "RepDemoUse";
    QTest::newRow("12") << "12"
                        << "20260101"
                        << "RepDemoUse"
                        << "RepDemoUse";
    QTest::newRow("80") << "80"
                        << "20260101"
                        << "RepDemoUse"
                        << "RepDemoUse";
}

void TestDisplayCard::reportChoice()
{
    QFETCH(QString, govNo);
    QFETCH(QString, today);
    QFETCH(QString, filled);
    QFETCH(QString, blank);
    TestDealer::dealer().govNo = govNo;
    // The filled-card name depends on the dealer alone, while the blank-card name also takes the
    // day.
    QCOMPARE(DisplayCardReportName(TestDealer::dealer()), filled);
    QCOMPARE(BlankDisplayCardReportName(today, TestDealer::dealer()), blank);
    // Both cards load and lay out blank on one page, no mark ticked.
    Report report = card(filled.toLatin1().constData());
    QString error;
    // prepare reports why it failed through error, and a null result fails the test with that
    // text.
    const auto prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    // Neither mark name is found on the page while MYYMM is, which shows the page was searched and
    // the card came up unmarked.
    QVERIFY(!prepared->pages.first().find(QStringLiteral("Meme")));
    QVERIFY(!prepared->pages.first().find(QStringLiteral("AlSun")));
    QVERIFY(prepared->pages.first().find(QStringLiteral("MYYMM")));
}

// The YYMM field prints the model year, a slash and the first-registration day in dotted form. An
// empty day still leaves its two dots: 2018 with an empty FirstDay prints 2018/.. on the card.
void TestDisplayCard::yearAndFirstRegistration_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<QString>("printed");
    QTest::newRow("first day") << "RepDemoUse"
                               << "20180101"
                               << "2018/2018.01.01";
    QTest::newRow("no first day") << "RepDemoUse"
                                  << ""
                                  << "2018/..";
    QTest::newRow("16's card") << "RepDemoUse_US"
                               << "20180315"
                               << "2018/2018.03.15";
}

void TestDisplayCard::yearAndFirstRegistration()
{
    QFETCH(QString, report);
    QFETCH(QString, firstDay);
    QFETCH(QString, printed);
    // The report is built straight from the row's name, so the fill is checked on each card
    // whatever the dealer's govNo is.
    Report r(Report::resourcePath(report));
    FillDisplayCard(r, record({"YYMM=2018", "FirstDay=" + firstDay}));
    QCOMPARE(text(r, "YYMM"), printed);
}

// Association 12 replaces the MYYMM caption with its own wording, hides LYYMM, and aligns YYMM
// left and vertically centred. The masks split the alignment so each half is compared on its own.
void TestDisplayCard::association12Labels()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    Report r = card("RepDemoUse");
    PrepareDisplayCard(r, TestDealer::dealer());
    QCOMPARE(text(r, "MYYMM"), QStringLiteral("년형/최초등록일"));
    QVERIFY(!r.findObject(QStringLiteral("LYYMM"))->isVisible());
    const Qt::Alignment a = r.findObject(QStringLiteral("YYMM"))->alignment();
    QCOMPARE(a & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(a & Qt::AlignVertical_Mask, Qt::AlignVCenter);
}

// Under the default association 80 the captions stay as the report holds them and YYMM stays
// right-aligned, the counterpart of association12Labels.
void TestDisplayCard::otherAssociationsKeepTheLabels()
{
    Report r = card("RepDemoUse");
    PrepareDisplayCard(r, TestDealer::dealer());
    QCOMPARE(text(r, "MYYMM"), QStringLiteral("연    식"));
    QCOMPARE(text(r, "LYYMM"), QStringLiteral("년식"));
    QVERIFY(r.findObject(QStringLiteral("LYYMM"))->isVisible());
    QCOMPARE(r.findObject(QStringLiteral("YYMM"))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// The card and its labels follow the dealer passed, not the one logged in.
void TestDisplayCard::cardOfTheDealerPassed_data()
{
    // A given govNo of 16 selects RepDemoUse_US with the default caption, and 12 selects
    // RepDemoUse with its own caption. In each row the logged-in dealer holds the other number.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("yearLabel");
    QTest::newRow("16 given, 12 logged in") << "16"
                                            << "12"
                                            << "RepDemoUse_US"
                                            << "연    식";
    QTest::newRow("12 given, 16 logged in") << "12"
                                            << "16"
                                            << "RepDemoUse"
                                            << "년형/최초등록일";
}

// The card's report and labels follow the dealer passed, not the one logged in.
void TestDisplayCard::cardOfTheDealerPassed()
{
    QFETCH(QString, given);
    QFETCH(QString, loggedIn);
    QFETCH(QString, report);
    QFETCH(QString, yearLabel);
    // A local Dealer is passed, distinct from the logged-in one held by TestDealer, so a helper
    // that read the logged-in dealer would produce the other row's answers.
    Dealer dealer;
    dealer.govNo = given;
    TestDealer::dealer().govNo = loggedIn;
    QCOMPARE(DisplayCardReportName(dealer), report);
    // The day 20180409 is the first on which the blank card of 16 switches, so the filled and
    // blank names agree in both rows.
    QCOMPARE(BlankDisplayCardReportName(QStringLiteral("20180409"), dealer), report);
    // RepDemoUse is loaded for both rows, since only the caption PrepareDisplayCard writes is
    // checked here.
    Report r = card("RepDemoUse");
    PrepareDisplayCard(r, dealer);
    QCOMPARE(text(r, "MYYMM"), yearLabel);
}

// On RepDemoUse_US a non-zero DemoAmt replaces ExpAmt and counts in units of ten thousand, so 900
// prints as 9,000,000. Zero or empty DemoAmt falls back to ExpAmt, 12500000 printing as
// 12,500,000, and RepDemoUse ignores DemoAmt.
void TestDisplayCard::listingPriceOfAssociation16_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("demoAmt");
    QTest::addColumn<QString>("printed");
    QTest::newRow("900") << "RepDemoUse_US"
                         << "900"
                         << "9,000,000";
    QTest::newRow("0: the record's") << "RepDemoUse_US"
                                     << "0"
                                     << "12,500,000";
    QTest::newRow("empty: the record's") << "RepDemoUse_US"
                                         << ""
                                         << "12,500,000";
    QTest::newRow("other card ignores it") << "RepDemoUse"
                                           << "900"
                                           << "12,500,000";
}

void TestDisplayCard::listingPriceOfAssociation16()
{
    QFETCH(QString, report);
    QFETCH(QString, demoAmt);
    QFETCH(QString, printed);
    // govNo 16 is set even though the report is named directly, so the fill runs as it would for a
    // dealer of that association.
    TestDealer::dealer().govNo = QStringLiteral("16");
    Report r(Report::resourcePath(report));
    FillDisplayCard(r, record({"ExpAmt=12500000", "DemoAmt=" + demoAmt}));
    QCOMPARE(text(r, "ExpAmt"), printed);
}

// On RepDemoUse the options font steps down with length: up to 99 characters 12 points, 100 to 149
// characters 11, and from 150 on 10. list99 is A, a comma and 97 B, 99 characters in all, and
// adding C makes the 100 that crosses the first step.
void TestDisplayCard::options_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("points");
    const QString list99 = QStringLiteral("A,") + QString(97, QLatin1Char('B'));
    QTest::newRow("99 characters") << list99 << list99 << 12;
    QTest::newRow("100 characters") << list99 + QLatin1Char('C') << list99 + QLatin1Char('C') << 11;
    QTest::newRow("149 characters") << QString(149, QLatin1Char('D')) << QString(149, QLatin1Char('D')) << 11;
    QTest::newRow("150 characters") << QString(150, QLatin1Char('E')) << QString(150, QLatin1Char('E')) << 10;
    QTest::newRow("full options") << "풀옵션"
                                  << "풀옵션" << 12;
    // A leading comma is dropped and a [ becomes the full-width bracket U+FF3B, while ] stays as
    // typed.
    QTest::newRow("leading comma dropped") << ",PS,PW,ABS"
                                           << "PS,PW,ABS" << 12;
    QTest::newRow("bracket") << "[AB]"
                             << "［AB]" << 12;
}

void TestDisplayCard::options()
{
    QFETCH(QString, value);
    QFETCH(QString, printed);
    QFETCH(int, points);
    Report r = card("RepDemoUse");
    FillDisplayCard(r, record({"CarDetailOption=" + value}));
    // On RepDemoUse the options go into a rich-text object, so its kind, size, weight and family
    // are all asserted.
    const ReportObject *o = r.findObject(QStringLiteral("CarDetailOption"));
    QCOMPARE(o->kind(), ReportObjectKind::RichText);
    QCOMPARE(o->text(), printed);
    QCOMPARE(o->font().size, double(points));
    QVERIFY(o->font().bold);
    QCOMPARE(o->font().family, QStringLiteral("굴림체"));
    // 16's card: a plain memo, the value as stored.
    Report us = card("RepDemoUse_US");
    // RepDemoUse_US does no comma trimming and no size steps; only the bracket is swapped, which
    // is why the expected text is rebuilt from the raw value.
    FillDisplayCard(us, record({"CarDetailOption=" + value}));
    QCOMPARE(text(us, "CarDetailOption"), QString(value).replace(QLatin1Char('['), QChar(0xFF3B)));
}

// Because the options object is rich text, markup in the stored value must be escaped. The
// prepared page holds &lt;, &gt; and &amp;, so the tags and the ampersand print as typed instead
// of being rendered.
void TestDisplayCard::optionsAreNoMarkup()
{
    Report r = card("RepDemoUse");
    FillDisplayCard(r, record({"CarDetailOption=<b>AC</b> & TV"}));
    QString error;
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.first().find(QStringLiteral("CarDetailOption"))->text(),
             QStringLiteral("&lt;b&gt;AC&lt;/b&gt; &amp; TV"));
}

// One fill covers the per-field rules. ShowDay becomes a spaced year, month and day, and counts
// and amounts get thousands separators. An empty or non-numeric tax prints as 0, the shop name
// gets the bracket swap, and the CheckDay period gets dashes.
void TestDisplayCard::amountsDaysAndDealerLines()
{
    Report r = card("RepDemoUse");
    FillDisplayCard(
        r, record({"ShowDay=20240905", "Km=52000", "Numcc=1598", "BackTax=", "PenalTax=abc", "Debit=1500000",
                   "Credit=0", "ExpAmt=9900000", "ShopName=시험[모터스]", "ShopTel=02-555-0000",
                   "MobileNum=010-1234-5678", "OldCarNo=12가3456", "CheckDay=20240101 ~ 20251231"}));
    QCOMPARE(text(r, "ShowDay"), QStringLiteral("2024 년 09 월 05 일"));
    QCOMPARE(text(r, "Km"), QStringLiteral("52,000"));
    QCOMPARE(text(r, "Numcc"), QStringLiteral("1,598"));
    QCOMPARE(text(r, "BackTax"), QStringLiteral("0"));
    QCOMPARE(text(r, "PenalTax"), QStringLiteral("0"));
    QCOMPARE(text(r, "Debit"), QStringLiteral("1,500,000"));
    QCOMPARE(text(r, "ExpAmt"), QStringLiteral("9,900,000"));
    QCOMPARE(text(r, "ShopName"), QStringLiteral("시험［모터스]"));
    QCOMPARE(text(r, "MobileNum"), QStringLiteral("010-1234-5678"));
    QCOMPARE(text(r, "CheckDay"), QStringLiteral("2024-01-01 ~ 2025-12-31"));
    QString error;
    // The filled card must still prepare without error.
    QVERIFY2(r.prepare(&error), qPrintable(error));
}

// FillDisplayCard must clear every field the new record lacks. The second record carries only
// OldCarNo, so SagoMemo and CarKind left from the first must come back empty when one report
// object is reused for several cars.
void TestDisplayCard::nextCardShowsNothingOfThePrevious()
{
    Report r = card("RepDemoUse_US");
    FillDisplayCard(r, record({"OldCarNo=12가3456", "SagoMemo=단순교환", "CarKind=승용"}));
    FillDisplayCard(r, record({"OldCarNo=34나7890"}));
    QCOMPARE(text(r, "OldCarNo"), QStringLiteral("34나7890"));
    QCOMPARE(text(r, "SagoMemo"), QString());
    QCOMPARE(text(r, "CarKind"), QString());
}

// Both values run on both cards, so each card must carry both mark objects.
void TestDisplayCard::marks_data()
{
    QTest::addColumn<bool>("brokerage");
    QTest::newRow("brokerage") << true;
    QTest::newRow("trade") << false;
}

void TestDisplayCard::marks()
{
    QFETCH(bool, brokerage);
    for (const char *name : {"RepDemoUse", "RepDemoUse_US"}) {
        Report r = card(name);
        // true shows AlSun and false shows Meme; the other mark is absent from the prepared page,
        // and the shown one reads V.
        SetDisplayCardMark(r, brokerage);
        const auto prepared = r.prepare();
        QVERIFY(prepared);
        const PreparedPage &page = prepared->pages.first();
        QCOMPARE(page.find(QStringLiteral("AlSun")) != nullptr, brokerage);
        QCOMPARE(page.find(QStringLiteral("Meme")) != nullptr, !brokerage);
        // Reads the text of the mark that should be visible; the two checks above already proved
        // it was found, so the pointer is not null.
        QCOMPARE((brokerage ? page.find(QStringLiteral("AlSun")) : page.find(QStringLiteral("Meme")))->text(),
                 QStringLiteral("V"));
    }
}

void TestDisplayCard::cardsPerRowFromTheRowCallback()
{
    // The ledger's way: one card a band row, each filled before it is laid out.
    const QList<DocumentRecord> cars = {record({"OldCarNo=12가3456", "SaleGbn=상사"}),
                                        record({"OldCarNo=34나7890", "SaleGbn=고객"})};
    // Each band row is filled through the callback just before layout, so one report object serves
    // both cars and each lands on its own page.
    Report r = card("RepDemoUse");
    // The row count sets how many times prepare calls the callback, here two.
    r.setRowCount(int(cars.size()));
    r.setRowCallback([&cars](Report &report, int row) {
        FillDisplayCard(report, cars[row]);
        // Only the second record's SaleGbn value gives true and so AlSun; the first gives false
        // and so Meme, as the page checks below expect.
        SetDisplayCardMark(report, cars[row].value(QStringLiteral("SaleGbn")) == QStringLiteral("고객"));
    });
    QString error;
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 2);
    QCOMPARE(prepared->pages[0].find(QStringLiteral("OldCarNo"))->text(), QStringLiteral("12가3456"));
    QCOMPARE(prepared->pages[1].find(QStringLiteral("OldCarNo"))->text(), QStringLiteral("34나7890"));
    QVERIFY(prepared->pages[0].find(QStringLiteral("Meme")));
    QVERIFY(prepared->pages[1].find(QStringLiteral("AlSun")));
}

QTEST_MAIN(TestDisplayCard)
#include "tst_displaycard.moc"
