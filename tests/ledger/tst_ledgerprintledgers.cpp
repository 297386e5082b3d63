/*
 * Drives the ledger window's print menu items against rows seeded for shop T1802 and checks the
 * prepared reports that ReportRecorder captures, or the workbooks that Desktop::Recorder captures.
 * Each test seeds rows through car(), usually via ledgerRows() or saleRows(). It then calls open()
 * to build the main and ledger windows, sets the period with setPanel(), and fires a menu action
 * by its object name with trigger(). open() must come before setPanel() and trigger(), since both
 * reach the windows it creates. init() and cleanup() delete this shop's master and event-log rows
 * around every test, so counts and orders depend only on what that test seeded. The admin
 * connection in m_admin seeds and reads the database apart from the connection the windows use.
 */
#include "LedgerFixture.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerSaleReport.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "report/ReportOutput.h"
#include "support/ExportedSheet.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QFile>

using namespace LedgerFixture;

// The statutory ledgers and the sale-report data of the ledger's "대장인쇄" menu, on rows built to
// fall into exactly some of the selections, from the menu item to the prepared pages or the workbook.
class TestLedgerPrintLedgers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Each _data function feeds its rows to the slot of the same name through QFETCH.
    void statutorySelections_data();
    void statutorySelections();
    void statutoryStateOrder_data();
    void statutoryStateOrder();
    void statutoryValues();
    void statutoryPeriodGuardAndOpenBound_data();
    void statutoryPeriodGuardAndOpenBound();
    void manageOfAssociation14();
    void excel3Workbook();
    void saleReportForms_data();
    void saleReportForms();
    void saleReportSheets_data();
    void saleReportSheets();
    void saleReportGuards();
    void saleReportOfTheDealerGiven();

private:
    // Returns null when the connection fails, so QVERIFY(open()) stops the test before any window
    // is used.
    TFrmSaleShop *open(const QString &gov = QStringLiteral("80"));
    void car(int base, const char *state, QVariantHash more = {}, const QString &gov = QStringLiteral("80"));
    void setPanel(const QString &start, const QString &end);
    // Returns false when the action is missing or disabled, so QVERIFY(trigger(...)) fails instead
    // of silently doing nothing.
    bool trigger(const char *item);
    void ledgerRows();
    void saleRows();
    int logRows(const QString &action);

    // Passed to prepare() in initTestCase as the home the fixture works in.
    QTemporaryDir m_home;
    std::unique_ptr<SqlConnection> m_admin;
    // Owns the main window; m_ledger points into it, so both are dropped together.
    std::unique_ptr<TFrmMain> m_main;
    TFrmSaleShop *m_ledger = nullptr;
};

namespace {

// The SQL literals below repeat 'T1802', so changing this value means changing them too.
const QString kPrintShop = QStringLiteral("T1802");

QString plate(int base)
{
    // For example, plate(201) gives "18나201".
    return QStringLiteral("18나%1").arg(base);
}

// Turns printed plate texts back into base numbers: mid(3) drops the three-character "18나" prefix,
// so "18나201" gives 201. A text that is not a plate parses as 0.
QList<int> printedBases(const PreparedReport &report, const QString &object = QStringLiteral("OldCarNo"))
{
    QList<int> bases;
    for (const QString &text : PrintedTexts(report, object))
        bases << text.mid(3).toInt();
    return bases;
}

// The cells of one column (by its title) in the data rows of an exported sheet.
QList<ExportedCell> sheetCells(const QList<QList<ExportedCell>> &sheet, const QString &title)
{
    // c stays -1 when no title in row 0 matches.
    int c = -1;
    const QList<ExportedCell> titles = sheet.value(0);
    for (int i = 0; i < titles.size() && c < 0; ++i)
        if (titles.at(i).text == title)
            c = i;
    QList<ExportedCell> cells;
    for (int r = 1; r < sheet.size(); ++r)
        cells << (c < 0 ? ExportedCell{QStringLiteral("<no column>")} : sheet.at(r).value(c));
    return cells;
}

QStringList texts(const QList<ExportedCell> &cells)
{
    QStringList out;
    for (const ExportedCell &cell : cells)
        out << cell.text;
    return out;
}

QStringList sheetColumn(const QList<QList<ExportedCell>> &sheet, const QString &title)
{
    return texts(sheetCells(sheet, title));
}

} // namespace

void TestLedgerPrintLedgers::initTestCase()
{
    QString why;
    // A failed prepare skips the whole test case and reports its reason.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    // Admin connection used for seeding, cleanup and direct checks, apart from the connection
    // under test.
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    registerLedgerWindows();
}

void TestLedgerPrintLedgers::init()
{
    // Each test reconnects as association "80" and starts with no master or log rows for the shop.
    QVERIFY(connectAs(QStringLiteral("80"), kPrintShop));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1802'"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'"));
}

void TestLedgerPrintLedgers::cleanup()
{
    // The window is destroyed before its rows are deleted, and m_ledger is cleared because it
    // pointed into that window.
    m_main.reset();
    m_ledger = nullptr;
    // m_admin is null when initTestCase skipped before creating it.
    if (m_admin) {
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1802'"));
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'"));
    }
    delete DM;
    // Nulling after the delete keeps the next cleanup from deleting the same pointer again.
    DM = nullptr;
}

void TestLedgerPrintLedgers::cleanupTestCase() {}

TFrmSaleShop *TestLedgerPrintLedgers::open(const QString &gov)
{
    if (!connectAs(gov, kPrintShop))
        return nullptr;
    // The dealer's names are set before newMain() so the window is built with them; the report
    // tests compare printed texts against these same fields.
    TestDealer::dealer().shopName = QStringLiteral("대장인쇄상사");
    TestDealer::dealer().topName = QStringLiteral("박대표");
    TestDealer::dealer().workNo = QStringLiteral("123-45-67890");
    m_main = newMain();
    m_ledger = openLedger(m_main.get());
    return m_ledger;
}

void TestLedgerPrintLedgers::car(int base, const char *state, QVariantHash more, const QString &gov)
{
    // ShopNo is always forced to kPrintShop, even when the caller passed one. more is taken by
    // value, so the caller's hash is untouched.
    more.insert(QStringLiteral("ShopNo"), kPrintShop);
    // A caller-given OldCarNo wins; otherwise the plate is derived from the base.
    if (!more.contains(QStringLiteral("OldCarNo")))
        more.insert(QStringLiteral("OldCarNo"), plate(base));
    addCar(*m_admin, gov, base, QString::fromUtf8(state), more);
}

void TestLedgerPrintLedgers::setPanel(const QString &start, const QString &end)
{
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
}

bool TestLedgerPrintLedgers::trigger(const char *item)
{
    // Actions are looked up by object name among the ledger's children; no ledger means no action.
    auto *action = m_ledger ? m_ledger->findChild<QAction *>(QLatin1String(item)) : nullptr;
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

int TestLedgerPrintLedgers::logRows(const QString &action)
{
    // Counts only log rows matching all of shop, program id, screen name, action name and outgoing
    // IP, so a row differing in any of them is not counted.
    return TestDb::scalar(
               *m_admin,
               QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802' AND "
                              "PrgID = 'PC-T56' AND ScreenName = '대장관리' AND ActionName = :A AND "
                              "OutIP = '203.0.113.56'"),
               {{QStringLiteral("A"), action}})
        .toInt();
}

// Period 2024-01-01..2024-01-31. 203 is the dealer's purchase of 204 (same BaseNo).
void TestLedgerPrintLedgers::ledgerRows()
{
    // Own stock (SaleGbn 상사) sold to a customer in the period. SaleZipAddr 외국인 makes the seller's
    // printed address its Addr alone.
    car(201, "매도",
        {{"ShowDay", "20240105"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 1},
         {"SaleDay", "20240120"},
         {"ShowAmt", "12345678"},
         {"SaleAmt", "20000000"},
         {"SaleName", "왕외국"},
         {"SaleZipAddr", "외국인"},
         {"SaleAddr", "Seoul 1"},
         {"BuyName", "김매수"},
         {"BuyZipAddr", "서울 중구"},
         {"BuyAddr", "1-1"},
         {"BuyJumin", EncryptText(QStringLiteral("850505-1234567"))},
         {"RegiDay", "20240122"},
         {"RegiCommi", "50000"},
         {"RegiGbn", "대행"},
         {"ManageAmt", "0"}});
    // Brokerage between customers, with a negative sale amount and an empty BuyCommi.
    car(202, "매도",
        {{"ShowDay", "20240106"},
         {"SaleGbn", "고객"},
         {"BuyGbn", "고객"},
         {"SaleNo", 2},
         {"SaleDay", "20240121"},
         {"ShowAmt", "15000"},
         {"SaleAmt", "-15000"},
         {"SaleCommi", "300000"},
         {"BuyCommi", ""}});
    // The dealer's purchase; its sale day equals its presentation day inside the period.
    car(203, "상사매입",
        {{"ShowDay", "20240107"},
         {"SaleGbn", "고객"},
         {"BuyGbn", "상사"},
         {"SaleNo", 3},
         {"SaleDay", "20240107"},
         {"SaleName", "전소유"},
         {"SaleJumin", EncryptText(QStringLiteral("700707-2345678"))},
         {"SaleZipAddr", "부산 남구"},
         {"SaleAddr", "2-2"},
         {"RegiDay", "20240108"},
         {"RegiCommi", "30000"},
         {"RegiGbn", "매입"}});
    // BaseNo 203 ties this presented car to the purchase row, whose previous owner and
    // registration N17 prints for it.
    car(204, "제시(상사)",
        {{"BaseNo", 203},
         {"ShowDay", "20240108"},
         {"SaleGbn", "상사"},
         {"SaleName", "대장인쇄상사"},
         {"ShowAmt", "9000000"}});
    // An empty ShowAmt prints as empty, not 0.
    car(205, "제시(고객)", {{"ShowDay", "20240110"}, {"ShowAmt", ""}});
    // Presented before the period and returned within it, so the all-but-purchases lists include
    // it first.
    car(206, "반환", {{"ShowDay", "20231220"}, {"ReturnDay", "20240125"}, {"ReturnNo", 1}});
    // A deleted row, expected in no list.
    car(207, "삭제", {{"ShowDay", "20240111"}});
    // Presented and sold before the period; it appears only when the start day is left open.
    car(208, "매도", {{"ShowDay", "20231201"}, {"SaleDay", "20231215"}, {"SaleNo", 4}});
    // Presented on 19991231 and sold in the period, yet it is in none of the expected lists, even
    // with an open start.
    car(210, "매도", {{"ShowDay", "19991231"}, {"SaleDay", "20240115"}, {"SaleNo", 5}});
}

void TestLedgerPrintLedgers::statutorySelections_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("expected");
    // Presentation order, 206 (20231220) first; purchase 203, deleted 207, pre-period 208 and 210
    // are absent.
    const QList<int> notPurchases{206, 201, 202, 204, 205};
    QTest::newRow("N17 all but purchases") << "N17" << notPurchases;
    // The sold selections include the purchase 203, whose sale day 20240107 lies in the period.
    QTest::newRow("N18 sold") << "N18" << QList<int>{201, 202, 203};
    QTest::newRow("N20 sold") << "N20" << QList<int>{201, 202, 203};
    // Only own stock: SaleGbn 상사 with a customer buyer.
    QTest::newRow("N21 own stock sold") << "N21" << QList<int>{201};
    // SaleGbn and BuyGbn both 고객.
    QTest::newRow("N22 brokerage") << "N22" << QList<int>{202};
    // BuyGbn 상사.
    QTest::newRow("N23 bought by the dealer") << "N23" << QList<int>{203};
    QTest::newRow("N24 all but purchases") << "N24" << notPurchases;
    QTest::newRow("MenuItem2 report ledger") << "MenuItem2" << notPurchases;
}

void TestLedgerPrintLedgers::statutorySelections()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, expected);
    ledgerRows();
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    // Selection 0 is the unfiltered list; statutoryStateOrder uses 2, 4 and 5.
    m_ledger->RGSeekGbn()->setItemIndex(0);
    ReportRecorder recorder;
    MessageScript script;
    QVERIFY(trigger(qPrintable(item)));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    // MenuItem2 fills RepManage, and every N item fills RepDaejangHost.
    QCOMPARE(report.name, item == QLatin1String("MenuItem2") ? QStringLiteral("RepManage")
                                                             : QStringLiteral("RepDaejangHost"));
    QCOMPARE(printedBases(report), expected);
    // Printing must go straight to output with no print dialog.
    QCOMPARE(recorder.options.first().showPrintDialog, false);
    QCOMPARE(PrintedTexts(report, QStringLiteral("SerchDay")).value(0),
             QStringLiteral("조회기간:2024-01-01~2024-01-31"));
    // Only the RepDaejangHost template is checked for a row count; N17, for example, expects
    // "조회열수:5".
    if (item != QLatin1String("MenuItem2"))
        QCOMPARE(PrintedTexts(report, QStringLiteral("SeekCount")).value(0),
                 QStringLiteral("조회열수:%1").arg(expected.size()));
}

void TestLedgerPrintLedgers::statutoryStateOrder_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("제시: presented in the period") << 2 << QList<int>{201, 202, 204, 205};
    QTest::newRow("매도: sold in the period, by sale day") << 4 << QList<int>{201, 202};
    QTest::newRow("반환: returned in the period") << 5 << QList<int>{206};
}

void TestLedgerPrintLedgers::statutoryStateOrder()
{
    QFETCH(int, state);
    QFETCH(QList<int>, expected);
    ledgerRows();
    // Sold on the 30th, presented first: the sale-day order differs from the presentation order.
    car(211, "매도", {{"ShowDay", "20240102"}, {"SaleDay", "20240130"}, {"SaleNo", 6}});
    // Selection 4 orders by sale day: 201 (0120), 202 (0121), 211 (0130). Selection 2 orders by
    // presentation, so 211 (0102) leads. Selection 5 lists returns only, so 211 is not added.
    if (state == 4)
        expected.append(211);
    else if (state == 2)
        expected.prepend(211);
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    m_ledger->RGSeekGbn()->setItemIndex(state);
    ReportRecorder recorder;
    QVERIFY(trigger("N24"));
    QCOMPARE(printedBases(OnlyReport(recorder.reports)), expected);
}

void TestLedgerPrintLedgers::statutoryValues()
{
    ledgerRows();
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    m_ledger->RGSeekGbn()->setItemIndex(0);
    ReportRecorder recorder;
    QVERIFY(trigger("N17"));
    QVERIFY(trigger("N18"));
    QCOMPARE(recorder.reports.size(), 2);
    // Finds the row by its plate in OldCarNo, then reads the same index from the named object.
    // This relies on every object printing one text per row in the same order.
    const auto value = [&](int report, int base, const char *name) {
        const PreparedReport &r = ReportOf(recorder.reports, report, 2);
        const int i = int(printedBases(r).indexOf(base));
        return i < 0 ? QStringLiteral("<not listed>") : PrintedTexts(r, QLatin1String(name)).value(i);
    };
    // N17: the previous owner and the registration of the purchase row for the dealer's car 204.
    QCOMPARE(value(0, 204, "SaleName"), QStringLiteral("전소유"));
    // The cipher text is deciphered and only its first six digits are printed.
    QCOMPARE(value(0, 204, "SaleJumin"), QStringLiteral("700707"));
    // Zip address and address are joined with one space.
    QCOMPARE(value(0, 204, "SaleAddr"), QStringLiteral("부산 남구 2-2"));
    QCOMPARE(value(0, 204, "RegiDay"), QStringLiteral("2024.01.08"));
    QCOMPARE(value(0, 204, "RegiCommi"), QStringLiteral("30,000"));
    QCOMPARE(value(0, 204, "ShowAmt"), QStringLiteral("900"));
    QCOMPARE(value(0, 204, "AlSunAmt"), QString());
    // Its own registration wins; a foreigner's address is its Addr alone.
    QCOMPARE(value(0, 201, "RegiDay"), QStringLiteral("2024.01.22"));
    QCOMPARE(value(0, 201, "SaleAddr"), QStringLiteral("Seoul 1"));
    QCOMPARE(value(0, 201, "BuyAddr"), QStringLiteral("서울 중구 1-1"));
    QCOMPARE(value(0, 201, "BuyJumin"), QStringLiteral("850505"));
    // Amounts print in units of 10,000 won rounded: 12,345,678 is 1,234.5678, so it prints as
    // 1,235, and 20,000,000 prints as 2,000.
    QCOMPARE(value(0, 201, "ShowAmt"), QStringLiteral("1,235"));
    QCOMPARE(value(0, 201, "SaleAmt"), QStringLiteral("2,000"));
    // The margin stays in won: 20,000,000 - 12,345,678 = 7,654,322.
    QCOMPARE(value(0, 201, "MarginAmt"), QStringLiteral("7,654,322"));
    // Days from presentation 20240105 to sale 20240120, which is 15.
    QCOMPARE(value(0, 201, "Turm"), QStringLiteral("15"));
    QCOMPARE(value(0, 201, "ManageAmt"), QString());
    QCOMPARE(value(0, 201, "BuyCommi"), QString());
    QCOMPARE(value(0, 201, "SaleDay"), QStringLiteral("2024.01.20"));
    // A brokerage sums both commissions, a missing one as 0; 15,000 won is 2 units, -15,000 is -2.
    QCOMPARE(value(0, 202, "BuyCommi"), QStringLiteral("300,000"));
    QCOMPARE(value(0, 202, "ShowAmt"), QStringLiteral("2"));
    QCOMPARE(value(0, 202, "SaleAmt"), QStringLiteral("-2"));
    // A returned car has no term; an unsold one no margin.
    QCOMPARE(value(0, 206, "Turm"), QString());
    QCOMPARE(value(0, 205, "MarginAmt"), QString());
    QCOMPARE(value(0, 205, "ShowAmt"), QString());
    // N18: the amount under the deal's kind, no previous owner.
    QCOMPARE(value(1, 201, "ShowAmt"), QStringLiteral("1,235"));
    QCOMPARE(value(1, 201, "AlSunAmt"), QString());
    QCOMPARE(value(1, 202, "ShowAmt"), QString());
    QCOMPARE(value(1, 202, "AlSunAmt"), QStringLiteral("2"));
    QCOMPARE(value(1, 203, "SaleName"), QStringLiteral("전소유"));
    // The No object numbers the printed rows from 1.
    QCOMPARE(PrintedTexts(ReportOf(recorder.reports, 1, 2), QStringLiteral("No")),
             QStringList({"1", "2", "3"}));
}

void TestLedgerPrintLedgers::statutoryPeriodGuardAndOpenBound_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("expected");
    // Both days empty triggers the period prompt instead of a report.
    QTest::newRow("no period") << ""
                               << "" << QList<int>{};
    // An empty end day holds no day, whatever the start.
    QTest::newRow("from the 21st, no end day") << "20240121"
                                               << "" << QList<int>{};
    // An open start reaches back before the period: 208 (1201), 206 (1220), 201 (0105), in
    // presentation order; 210 still stays out.
    QTest::newRow("up to the 5th") << ""
                                   << "20240105" << QList<int>{208, 206, 201};
    QTest::newRow("nothing in it") << "20250101"
                                   << "20250131" << QList<int>{};
}

void TestLedgerPrintLedgers::statutoryPeriodGuardAndOpenBound()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<int>, expected);
    ledgerRows();
    QVERIFY(open());
    setPanel(start, end);
    m_ledger->RGSeekGbn()->setItemIndex(0);
    ReportRecorder recorder;
    Desktop::Recorder desktop(true);
    MessageScript script;
    // The same refusal for the report and for the spreadsheet.
    for (int i = 0; i < 2; ++i) {
        if (start.isEmpty() && end.isEmpty())
            script.expect(QStringLiteral("조회기간을 선택해 주세요.."));
        else if (expected.isEmpty())
            script.expect(QStringLiteral("조회내역이 없습니다."));
    }
    QVERIFY(trigger("N24"));
    if (expected.isEmpty()) {
        QVERIFY(recorder.reports.isEmpty());
        // The spreadsheet path must refuse the same way and write no file.
        QVERIFY(trigger("Excel3"));
        QVERIFY(desktop.files().isEmpty());
        return;
    }
    QCOMPARE(printedBases(OnlyReport(recorder.reports)), expected);
}

void TestLedgerPrintLedgers::manageOfAssociation14()
{
    // Association 14 is checked against 80 on identical rows; each round reseeds and reopens under
    // its own code.
    for (const QString &gov : {QStringLiteral("80"), QStringLiteral("14")}) {
        car(221, "매도",
            {{"ShowDay", "20240105"}, {"SaleDay", "20240120"}, {"SaleNo", 1}, {"ShowEmpName", "최담당"}},
            gov);
        car(222, "반환", {{"ShowDay", "20240106"}, {"ReturnDay", "20240125"}, {"ReturnNo", 1}}, gov);
        car(223, "제시(상사)", {{"ShowDay", "20240107"}, {"SaleGbn", "상사"}}, gov);
        QVERIFY(open(gov));
        setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
        m_ledger->RGSeekGbn()->setItemIndex(0);
        ReportRecorder recorder;
        QVERIFY(trigger("MenuItem2"));
        const PreparedReport &report = OnlyReport(recorder.reports);
        // Presentation order; the returned and the unsold car are listed with the sold one.
        QCOMPARE(printedBases(report), QList<int>({221, 222, 223}));
        QCOMPARE(PrintedTexts(report, QStringLiteral("ShopName")),
                 QStringList(3, TestDealer::dealer().shopName));
        QCOMPARE(PrintedTexts(report, QStringLiteral("PlateInDay")),
                 QStringList({"2024-01-05", "2024-01-06", "2024-01-07"}));
        // The sold car shows its sale day, the returned car its return day, and the unsold car
        // nothing.
        QCOMPARE(PrintedTexts(report, QStringLiteral("PlateReDay")),
                 QStringList({"2024-01-20", "2024-01-25", ""}));
        if (gov == QLatin1String("14")) {
            // Under 14 the first column shows the sold car's ShowEmpName, and the header titles it
            // 기록자인 instead of printing MJesi.
            QCOMPARE(PrintedTexts(report, QStringLiteral("JesiGbn")), QStringList({"최담당", "", ""}));
            QCOMPARE(PrintedTexts(report, QStringLiteral("MTitle")), QStringList{QStringLiteral("기록자인")});
            QVERIFY(PrintedTexts(report, QStringLiteral("MJesi")).isEmpty());
        } else {
            // Under 80, 221 (no SaleGbn given) shows 알선위탁, and 223 (SaleGbn 상사) shows 매매.
            QCOMPARE(PrintedTexts(report, QStringLiteral("JesiGbn")), QStringList({"알선위탁", "", "매매"}));
            QCOMPARE(PrintedTexts(report, QStringLiteral("MJesi")).size(), 1);
        }
        // The window is dropped and the rows deleted so the next round can seed the same bases.
        m_main.reset();
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1802'"));
    }
}

void TestLedgerPrintLedgers::excel3Workbook()
{
    ledgerRows();
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    m_ledger->RGSeekGbn()->setItemIndex(0);
    Desktop::Recorder desktop(true);
    ReportRecorder recorder;
    QVERIFY(trigger("Excel3"));
    // Excel3 writes a workbook only; no report is prepared.
    QVERIFY(recorder.reports.isEmpty());
    QCOMPARE(desktop.files().size(), 1);
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(desktop.files().first());
    QVERIFY(!sheet.isEmpty());
    QCOMPARE(texts(sheet.first()).mid(0, 7),
             QStringList({"State", "BaseNo", "OldCarNo", "JesiModelName", "CarKind", "ShowDay", "GoodNo"}));
    // Every record, the purchase too, in presentation order; numbers deciphered in full.
    QStringList plates;
    // Unlike N17, the purchase 203 is included, still in presentation order; 207, 208 and 210 are
    // absent.
    for (int base : {206, 201, 202, 203, 204, 205})
        plates << plate(base);
    QCOMPARE(sheetColumn(sheet, QStringLiteral("OldCarNo")), plates);
    // Row 1 is 201; the buyer's number is deciphered in full, not cut to six digits.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("BuyJumin")).value(1), QStringLiteral("850505-1234567"));
    QCOMPARE(sheetColumn(sheet, QStringLiteral("SaleJumin")).value(3), QStringLiteral("700707-2345678"));
    // The sheet keeps the 10,000-won unit (12,345,678 becomes 1235) without grouping.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("ShowAmt")).value(1), QStringLiteral("1235"));
    // Days as the grid shows them, as text; an amount the row has not 0.
    QCOMPARE(
        sheetColumn(sheet, QStringLiteral("ShowDay")),
        QStringList({"2023-12-20", "2024-01-05", "2024-01-06", "2024-01-07", "2024-01-08", "2024-01-10"}));
    QCOMPARE(sheetColumn(sheet, QStringLiteral("SaleDay")).mid(0, 4),
             QStringList({"", "2024-01-20", "2024-01-21", "2024-01-07"}));
    QCOMPARE(sheetColumn(sheet, QStringLiteral("ReturnDay")).value(0), QStringLiteral("2024-01-25"));
    // Rows 4 and 5 are the unsold 204 and 205, whose SaleAmt is 0.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("SaleAmt")).mid(4), QStringList({"0", "0"}));
    // Own stock 201 has no brokerage amount, so it is 0.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("AlSunAmt")).value(1), QStringLiteral("0"));
    // Day columns must be text cells and amount columns numeric cells.
    for (const char *column : {"ShowDay", "SaleDay", "ReturnDay", "RegiDay"})
        for (const ExportedCell &cell : sheetCells(sheet, QLatin1String(column)))
            QVERIFY2(!cell.number, column);
    for (const char *column : {"ShowAmt", "AlSunAmt", "SaleAmt", "RegiCommi"})
        for (const ExportedCell &cell : sheetCells(sheet, QLatin1String(column)))
            QVERIFY2(cell.number, qPrintable(QLatin1String(column) + QLatin1Char(' ') + cell.text));
    // The recorded workbook files are removed so they do not pile up between runs.
    for (const QString &f : desktop.files())
        QFile::remove(f);
}

// Period 2024-01-01..2024-01-31: own cars sold to customers on both bounds, and rows that stay out.
void TestLedgerPrintLedgers::saleRows()
{
    // One cipher text is reused, so 301 can be checked against the deciphered value.
    const QString jumin = EncryptText(QStringLiteral("660606-1456789"));
    // Sold on the first day of the period: both bounds are inclusive.
    car(301, "매도",
        {{"ShowDay", "20231201"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 1},
         {"SaleDay", "20240101"},
         {"CarKind", "승용"},
         {"JesiModelName", "소나기"},
         {"YYMM", "2020"},
         {"SaleJumin", jumin},
         {"BuyName", "한매수"},
         {"SaleAmt", "12345678"},
         {"ShowAmt", "13000000"},
         {"SaleCommi", "100000"},
         {"BuyCommi", "49999"}});
    // 미이전 sold on the last day still counts; its 4,999 won prints as 0 and its empty ShowAmt
    // leaves the margin empty.
    car(302, "미이전",
        {{"ShowDay", "20231202"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 2},
         {"SaleDay", "20240131"},
         {"SaleAmt", "4999"},
         {"ShowAmt", ""}});
    // Sold the day after the period ends.
    car(303, "매도",
        {{"ShowDay", "20231203"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 3},
         {"SaleDay", "20240201"}});
    // Brokerage (SaleGbn 고객), kept out of the sale report.
    car(304, "매도",
        {{"ShowDay", "20231204"},
         {"SaleGbn", "고객"},
         {"BuyGbn", "고객"},
         {"SaleNo", 4},
         {"SaleDay", "20240110"}});
    // The dealer's purchase, kept out.
    car(305, "상사매입",
        {{"ShowDay", "20231205"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "상사"},
         {"SaleNo", 5},
         {"SaleDay", "20240111"}});
    car(306, "삭제",
        {{"ShowDay", "20231206"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 6},
         {"SaleDay", "20240112"}});
    // Presented on 19991231, and kept out although sold in the period.
    car(307, "매도",
        {{"ShowDay", "19991231"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 7},
         {"SaleDay", "20240113"}});
    // A null SaleDay is never in a period.
    car(308, "미이전",
        {{"ShowDay", "20231208"},
         {"SaleGbn", "상사"},
         {"BuyGbn", "고객"},
         {"SaleNo", 8},
         {"SaleDay", QVariant()}});
}

void TestLedgerPrintLedgers::saleReportForms_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("action");
    // action is the ActionName that one print must write to the event log.
    QTest::newRow("N25 tax office") << "N25"
                                    << "RepSaleSaeMuSingo"
                                    << "대장인쇄,판매신고자료,화면(세무서용)";
    QTest::newRow("N26 dealership") << "N26"
                                    << "RepSaleSangsa"
                                    << "대장인쇄,판매신고자료,화면(상사관리용)";
}

void TestLedgerPrintLedgers::saleReportForms()
{
    QFETCH(QString, item);
    QFETCH(QString, reportName);
    QFETCH(QString, action);
    saleRows();
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    ReportRecorder recorder;
    MessageScript script;
    QVERIFY(trigger(qPrintable(item)));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, reportName);
    QCOMPARE(recorder.options.first().showPrintDialog, false);
    // Data objects D1.. in the template's column order.
    const auto column = [&](int i) { return PrintedTexts(report, QStringLiteral("D%1").arg(i)); };
    // Only 301 and 302 qualify, numbered 1 and 2.
    QCOMPARE(column(1), QStringList({"1", "2"}));
    QCOMPARE(column(3).value(0), plate(301));
    QCOMPARE(column(3).value(1), plate(302));
    if (item == QLatin1String("N25")) {
        // Car kind and model name joined by a slash.
        QCOMPARE(column(2).value(0), QStringLiteral("승용/소나기"));
        QCOMPARE(column(5).value(0), QStringLiteral("660606-1456789"));
        // The dealer's fields come from what open() set.
        QCOMPARE(column(6).value(0), TestDealer::dealer().shopName);
        QCOMPARE(column(7).value(0), TestDealer::dealer().topName);
        QCOMPARE(column(8).value(0), TestDealer::dealer().workNo);
        QCOMPARE(column(9), QStringList({"2024.01.01", "2024.01.31"}));
        // 12,345,678 won is 1,234.57 units, so 1,235; 4,999 won is 0.4999, so 0.
        QCOMPARE(column(10), QStringList({"1,235", "0"}));
        QVERIFY(PrintedTexts(report, QStringLiteral("SerchDay")).isEmpty());
    } else {
        QCOMPARE(column(6).value(0), QStringLiteral("한매수"));
        QCOMPARE(column(7).value(0), QStringLiteral("660606-1456789"));
        QCOMPARE(column(8), QStringList({"매매", "매매"}));
        QCOMPARE(column(9), QStringList({"2024.01.01", "2024.01.31"}));
        QCOMPARE(column(10), QStringList({"1,235", "0"}));
        // Both commissions: 100,000 + 49,999 = 149,999 won, so 15 units.
        QCOMPARE(column(11).value(0), QStringLiteral("15"));
        // Sale minus shown amount: 12,345,678 - 13,000,000 = -654,322 won, so -65. 302 has no
        // ShowAmt, so its D12 is empty.
        QCOMPARE(column(12).value(0), QStringLiteral("-65"));
        QCOMPARE(column(12).value(1), QString());
        QCOMPARE(PrintedTexts(report, QStringLiteral("SerchDay")),
                 QStringList{QStringLiteral("2024-01-01~2024-01-31")});
        QCOMPARE(PrintedTexts(report, QStringLiteral("TopName")), QStringList{TestDealer::dealer().topName});
        QCOMPARE(PrintedTexts(report, QStringLiteral("WorkNo")), QStringList{TestDealer::dealer().workNo});
    }
    // Exactly one log row per printed form.
    QCOMPARE(logRows(action), 1);
}

void TestLedgerPrintLedgers::saleReportSheets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("day");
    QTest::newRow("N28 tax office") << "N28"
                                    << "판매금액"
                                    << "판매일";
    QTest::newRow("N29 dealership") << "N29"
                                    << "금액"
                                    << "매도일";
}

void TestLedgerPrintLedgers::saleReportSheets()
{
    QFETCH(QString, item);
    QFETCH(QString, amount);
    QFETCH(QString, day);
    saleRows();
    QVERIFY(open());
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    Desktop::Recorder desktop(true);
    ReportRecorder recorder;
    QVERIFY(trigger(qPrintable(item)));
    QVERIFY(recorder.reports.isEmpty());
    QCOMPARE(desktop.files().size(), 1);
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(desktop.files().first());
    // Won as stored, days as the grid shows them (text), the cipher text as stored.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("차량번호")), QStringList({plate(301), plate(302)}));
    // Sheets keep won unscaled, unlike the 10,000-won units of the printed forms.
    QCOMPARE(sheetColumn(sheet, amount), QStringList({"12345678", "4999"}));
    QCOMPARE(sheetColumn(sheet, day), QStringList({"2024-01-01", "2024-01-31"}));
    QVERIFY(sheetCells(sheet, amount).value(0).number);
    QVERIFY(!sheetCells(sheet, day).value(0).number);
    // The seller's number is compared with the stored cipher text, so it is exported without
    // deciphering.
    QCOMPARE(sheetColumn(sheet, QStringLiteral("매도인주민번호")).value(0),
             TestDb::scalar(*m_admin, "SELECT SaleJumin FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1802' AND "
                                      "OldCarNo = '18나301'")
                 .toString());
    // Spreadsheet export writes no event-log row.
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'").toInt(), 0);
    for (const QString &f : desktop.files())
        QFile::remove(f);
}

void TestLedgerPrintLedgers::saleReportGuards()
{
    saleRows();
    QVERIFY(open());
    ReportRecorder recorder;
    {
        MessageScript script;
        script.expect(QStringLiteral("조회기간을 선택해 주세요.."));
        // Both days empty triggers the period prompt.
        setPanel(QString(), QString());
        QVERIFY(trigger("N25"));
    }
    {
        // Nothing sold in the period: no report, no log row.
        MessageScript script;
        script.expect(QStringLiteral("조회내역이 없습니다."));
        setPanel(QStringLiteral("20250101"), QStringLiteral("20250131"));
        QVERIFY(trigger("N26"));
    }
    // Neither refusal prepares a report or writes a log row.
    QVERIFY(recorder.reports.isEmpty());
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'").toInt(), 0);
    // One bound: an empty start day is open, an empty end day holds no day.
    {
        MessageScript script;
        script.expect(QStringLiteral("조회내역이 없습니다."));
        // Although 302 sold on 20240131, an empty end day makes the period hold nothing.
        setPanel(QStringLiteral("20240113"), QString());
        QVERIFY(trigger("N25"));
    }
    // An open start with end 20240110 keeps only 301 (0101); 304 sold on the 10th is brokerage.
    setPanel(QString(), QStringLiteral("20240110"));
    QVERIFY(trigger("N25"));
    // D3 holds the plate in the sale forms, so bases are read from it.
    QCOMPARE(printedBases(OnlyReport(recorder.reports), QStringLiteral("D3")), QList<int>({301}));
    // The log rows written by the successful N25 are cleared so the final count sees only the
    // refused preview.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'"));

    // A preview that fails writes no log row and shows its reason.
    struct Refusal : ReportOutputHandler
    {
        // Fails every output action, giving the message that the window must show.
        bool handle(Action, Report &, const PreparedReport &, QString *error) override
        {
            *error = QStringLiteral("미리보기를 열 수 없습니다.");
            return false;
        }
    } refusal;
    // The previous handler is kept so it can be restored before later tests print.
    ReportOutputHandler *previous = SetReportOutputHandler(&refusal);
    {
        MessageScript script;
        script.expect(QStringLiteral("미리보기를 열 수 없습니다."));
        setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
        QVERIFY(trigger("N26"));
    }
    SetReportOutputHandler(previous);
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T1802'").toInt(), 0);
}

// The tax-office form names the dealer passed in its columns, whatever the context holds.
void TestLedgerPrintLedgers::saleReportOfTheDealerGiven()
{
    saleRows();
    // The context dealer gets a different name, so the test proves the query uses the copy passed
    // in.
    TestDealer::dealer().shopName = QStringLiteral("문맥상사");
    Dealer given = TestDealer::dealer();
    given.shopName = QStringLiteral("주어진상사");
    given.topName = QStringLiteral("최주어");
    given.workNo = QStringLiteral("987-65-43210");
    SqlQuery &query = DM->QryGov;
    // The query is built in place for the N25 form with the period and the given dealer; it must
    // succeed before being opened.
    QVERIFY(BuildSaleReportQuery(query, QStringLiteral("N25"),
                                 {QStringLiteral("20240101"), QStringLiteral("20240131")}, given));
    query.open();
    // 301 and 302, the same two rows the printed forms list.
    QCOMPARE(query.recordCount(), 2);
    for (int r = 0; r < query.recordCount(); ++r) {
        QCOMPARE(query.valueAt(r, QStringLiteral("상호(법인명)")).toString(), given.shopName);
        QCOMPARE(query.valueAt(r, QStringLiteral("대표자")).toString(), given.topName);
        QCOMPARE(query.valueAt(r, QStringLiteral("사업자번호")).toString(), given.workNo);
    }
    query.close();
}

// QTEST_MAIN supplies main() and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(TestLedgerPrintLedgers)
#include "tst_ledgerprintledgers.moc"
