/*
 * Checks the ledger's stock, scrap and export lists and its dealer-management and association
 * lists. It covers the SQL each builder makes and the reports, spreadsheets and usage-log rows
 * that the print menu actions produce. Each test inserts car rows for one shop through car and
 * connects as an association with connectAs. It then either builds a query on DM->QryGov and reads
 * it back, or opens the ledger window with open and fires a menu item through trigger while
 * ReportRecorder, Desktop::Recorder and MessageScript capture what comes out. initTestCase
 * prepares the database once, and init and cleanup give every test a fresh row set, dealer names
 * and window and clear the shop's usage log.
 */
#include "LedgerFixture.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerManageLists.h"
#include "ledger/LedgerPrintMenus.h"
#include "ledger/LedgerStateLists.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "widgets/MemoEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

using namespace LedgerFixture;

namespace {

// Shop number used by every inserted row, every connection and every usage-log count here; the SQL
// strings below repeat it as a literal, so both must change together.
const QString kListShop = QStringLiteral("T5901");
// Default period, passed as open(kStart, kEnd): it covers the month in which manageRows puts its
// sales, while its April row falls outside.
const QString kStart = QStringLiteral("20240301");
const QString kEnd = QStringLiteral("20240331");

} // namespace

// The ledger's stock, scrap and export lists, the dealer-management lists and their association form:
// which cars each list takes, the report's texts and values, the spreadsheet items and the usage log.
class TestLedgerLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuItems();
    void stockOnTheDay();
    void scrapAndExport_data();
    void scrapAndExport();
    void stateColumns_data();
    void stateColumns();
    void statePreview_data();
    void statePreview();
    void stateRefusals();
    void stateSheet();

    void manageSelection_data();
    void manageSelection();
    void manageReport();
    void manageColumns_data();
    void manageColumns();
    void manageLogAndSheet_data();
    void manageLogAndSheet();
    void plateForm_data();
    void plateForm();
    void association11();
    void listsFollowTheDealerGiven_data();
    void listsFollowTheDealerGiven();
    void formsFollowTheDealerGiven_data();
    void formsFollowTheDealerGiven();
    void presentedList();
    void johapReport();
    void johapWithoutDocInfo();
    void periodRefusals_data();
    void periodRefusals();
    void pdfOutput();

private:
    void car(const QString &gov, int baseNo, const QString &plate, const QString &state,
             const QVariantHash &more);
    void manageRows(const QString &gov);
    QStringList plates(const std::function<bool(SqlQuery &)> &build, const QString &column = "차량번호");
    TFrmSaleShop *open(const QString &start, const QString &end);
    // Triggers the item of the print menus built for the ledger.
    void trigger(TFrmSaleShop *w, const QString &item);
    int logRows(const QString &action);

    // Folder handed to prepare in initTestCase; as a member it lasts for the whole run.
    QTemporaryDir m_home;
    // Connection opened once on VXDATA for direct deletes, inserts and counts that do not go
    // through the code under test.
    std::unique_ptr<SqlConnection> m_admin;
    // Row inserter rebuilt in init for every test and reset in cleanup.
    std::unique_ptr<TestDb::Rows> m_rows;
    // Main window of the current test, made by open and replaced when a test calls open again.
    std::unique_ptr<TFrmMain> m_main;
    // Print menus that BuildLedgerPrintMenus fills for the open ledger; trigger searches only
    // m_daejangPrt, and the stock, scrap and export items are found there as well because
    // findChild searches recursively.
    std::unique_ptr<QMenu> m_statePrt;
    std::unique_ptr<QMenu> m_daejangPrt;
};

// Skips the whole class, with prepare's reason, when the database cannot be used; otherwise it
// removes car and log rows the shop left behind before registering the ledger windows.
void TestLedgerLists::initTestCase()
{
    QString why;
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5901'");
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'");
    registerLedgerWindows();
}

// Each test starts with a new Rows object, a connection as association 80 for the list shop and
// fixed short and association names that report texts are compared against; tests that need
// another association call connectAs again.
void TestLedgerLists::init()
{
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    QVERIFY(connectAs(QStringLiteral("80"), kListShop));
    TestDealer::dealer().shopShortName = QStringLiteral("리스트상사");
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매사업조합");
}

// Releases the menus before the main window they were built for, then the rows object, and clears
// the log so each test's log counts start at zero; the next init's connectAs runs before any test
// reaches DM->QryGov again.
void TestLedgerLists::cleanup()
{
    m_statePrt.reset();
    m_daejangPrt.reset();
    m_main.reset();
    m_rows.reset();
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'");
    delete DM;
    DM = nullptr;
}

// Inserts one car row for the shop with defaults for every column a list reads; entries in more
// replace or add columns, so a test can pass a null QVariant or an empty string for one.
void TestLedgerLists::car(const QString &gov, int baseNo, const QString &plate, const QString &state,
                          const QVariantHash &more)
{
    // InDate is a fixed morning time plus baseNo seconds: base 11 gives 09:00:11. Rows with
    // different base numbers therefore get distinct times, while rows sharing a base number, such
    // as P and R or T1 to T3, share one.
    QVariantHash v{{"GovNo", gov},
                   {"ShopNo", kListShop},
                   {"BaseNo", baseNo},
                   {"State", state},
                   {"OldCarNo", plate},
                   {"ShowDay", "20240101"},
                   {"SaleGbn", "고객"},
                   {"JesiModelName", "모델" + plate},
                   {"InDate", QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(baseNo)}};
    // insert on an existing key replaces its value, so a ShowDay or SaleGbn given in more
    // overrides the default.
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    m_rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), v);
}

// Rows of the management lists in March 2024, each named by what it is: P the dealer's purchase of a
// consigned car and R its presentation since, D a dealer sale to a customer, DD a dealer sale to a
// dealer, B a brokered sale, X a deleted sale, O a sale in April, Q a dealer-owned car still presented,
// T1-T3 one car's three rows, W an original-register row.
void TestLedgerLists::manageRows(const QString &gov)
{
    // P and R share base number 11: the car bought by the dealer and then presented again. P's
    // sale day puts it in the purchase lists, and its NewCarNo fills the new-plate line for
    // association 12.
    car(gov, 11, "P", "상사매입",
        {{"ShowDay", "20240220"},
         {"SaleNo", 1101},
         {"SaleDay", "20240305"},
         {"BuyGbn", "상사"},
         {"NewCarNo", "11신1101"},
         {"SaleAmt", "1000000"},
         {"ShowAmt", "1200000"}});
    car(gov, 11, "R", "제시(상사)", {{"ShowDay", "20240306"}, {"SaleGbn", "상사"}, {"ShowAmt", "1100000"}});
    // D carries an encrypted seller resident number, the foreign marker in SaleZipAddr with the
    // street in SaleAddr, and a null BuyAddr; manageReport reads these back as the plain number,
    // the SaleAddr text and the buyer's zip address followed by a blank.
    car(gov, 12, "D", "매도",
        {{"SaleGbn", "상사"},
         {"SaleNo", 1201},
         {"SaleDay", "20240310"},
         {"BuyGbn", "고객"},
         {"SaleAmt", "2000000"},
         {"ShowAmt", "1500000"},
         {"RegiCommi", "30000"},
         {"ManageAmt", "50000"},
         {"SaleJumin", EncryptText("800101-1234567")},
         {"SaleZipAddr", "외국인"},
         {"SaleAddr", "Hanoi 1"},
         {"BuyName", "김매수"},
         {"BuyZipAddr", "서울 중구"},
         {"BuyAddr", QVariant()},
         {"NewCarNo", "12신1201"}});
    // DD is sold below its presented amount, 500,000 against 700,000, which gives the negative
    // profit of -200,000 in manageReport.
    car(gov, 13, "DD", "매도",
        {{"SaleGbn", "상사"},
         {"SaleNo", 1301},
         {"SaleDay", "20240311"},
         {"BuyGbn", "상사"},
         {"SaleAmt", "500000"},
         {"ShowAmt", "700000"}});
    // B has a null BuyCommi, so its brokerage commission prints as the 100,000 of SaleCommi alone;
    // its JesiBigo and OutSaleInfo feed the association remark and the sale-notes column.
    car(gov, 14, "B", "미이전",
        {{"ShowDay", "20240201"},
         {"SaleNo", 1401},
         {"SaleDay", "20240312"},
         {"BuyGbn", "고객"},
         {"SaleAmt", "3000000"},
         {"ShowAmt", "3000000"},
         {"SaleCommi", "100000"},
         {"BuyCommi", QVariant()},
         {"JesiBigo", "위탁 참고"},
         {"SpcInfo", "특약"},
         {"OutSaleInfo", "외부판매"}});
    // X is deleted and O is sold in April; no list in manageSelection expects either.
    car(gov, 15, "X", "삭제",
        {{"ShowDay", "20240305"},
         {"SaleGbn", "상사"},
         {"SaleNo", 1501},
         {"SaleDay", "20240313"},
         {"BuyGbn", "고객"}});
    car(gov, 16, "O", "매도",
        {{"SaleGbn", "상사"}, {"SaleNo", 1601}, {"SaleDay", "20240401"}, {"BuyGbn", "고객"}});
    // Q is a dealer-owned presented car with an empty SaleCommi, a null RegiCommi and 7000
    // management; the presented lists N69 and N70 show it, the association version N71 does not.
    car(gov, 17, "Q", "제시(상사)",
        {{"ShowDay", "20240320"},
         {"SaleGbn", "상사"},
         {"ShowAmt", "900000"},
         {"SaleCommi", ""},
         {"RegiCommi", QVariant()},
         {"ManageAmt", "7000"}});
    // T1 to T3 share base number 18: a purchase sold before the period, a return and a customer
    // presentation. None of them reaches any expected list, and neither does the original-register
    // row W.
    car(gov, 18, "T1", "상사매입", {{"SaleNo", 1801}, {"SaleDay", "20240201"}, {"BuyGbn", "상사"}});
    car(gov, 18, "T2", "반환", {{"ShowDay", "20240303"}, {"ReturnDay", "20240310"}});
    car(gov, 18, "T3", "제시(고객)", {{"ShowDay", "20240304"}});
    car(gov, 19, "W", "원부", {{"ShowDay", "20240307"}, {"SaleGbn", "상사"}});
}

// Builds a query on DM->QryGov with the given builder and returns one column of every row, the
// plate column by default. A builder that refuses yields a one-item marker rather than an empty
// list, so cases that expect no rows still fail when nothing was built.
QStringList TestLedgerLists::plates(const std::function<bool(SqlQuery &)> &build, const QString &column)
{
    SqlQuery &query = DM->QryGov;
    if (!build(query))
        return {QStringLiteral("(not built)")};
    query.open();
    QStringList out;
    for (int r = 0; r < query.recordCount(); ++r)
        out << query.valueAt(r, column).toString();
    query.close();
    return out;
}

// Makes a fresh main window, opens the ledger in it and writes the period into the main window's
// StartDay and EndDay fields, which the menu actions then use, as the refusal tests show; an empty
// string leaves that side open.
TFrmSaleShop *TestLedgerLists::open(const QString &start, const QString &end)
{
    m_main = newMain();
    TFrmSaleShop *w = openLedger(m_main.get());
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
    // Menus are built only when the ledger opened; every caller checks the returned pointer before
    // triggering anything.
    if (w) {
        m_statePrt = std::make_unique<QMenu>();
        m_daejangPrt = std::make_unique<QMenu>();
        BuildLedgerPrintMenus(w, m_statePrt.get(), m_daejangPrt.get());
    }
    return w;
}

// Looks the item up by object name under the daejang menu, requires it to exist and be enabled,
// then fires it; a failed QVERIFY2 here ends only this helper, though QtTest still marks the test
// as failed.
void TestLedgerLists::trigger(TFrmSaleShop *, const QString &item)
{
    auto *action = m_daejangPrt->findChild<QAction *>(item);
    QVERIFY2(action, qPrintable(item));
    QVERIFY2(action->isEnabled(), qPrintable(item));
    action->trigger();
}

// Counts the shop's usage-log rows whose action text equals action and whose program, screen and
// origin columns hold the constants in the query; tests compare it with the shop's total count to
// show that this row is the only one.
int TestLedgerLists::logRows(const QString &action)
{
    return TestDb::scalar(
               *m_admin,
               "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901' AND PrgID = 'PC-T56' "
               "AND ScreenName = '대장관리' AND ActionName = :A AND OutIP = '203.0.113.56'",
               {{"A", action}})
        .toInt();
}

// Each group submenu is found by its name plus "Menu". Its items must be enabled and appear in the
// order given, captioned screen then sheet, and three-item groups add the association screen as
// the third caption.
void TestLedgerLists::menuItems()
{
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    // Nine groups: the first three hold the stock, scrap and export lists with two items each, and
    // the other six hold the management lists with three.
    const QList<std::pair<const char *, QStringList>> groups = {{"MenuItem6", {"MenuItem7", "MenuItem8"}},
                                                                {"MenuItem9", {"N50", "N51"}},
                                                                {"MenuItem10", {"N52", "N53"}},
                                                                {"MenuItem13", {"N54", "N55", "N56"}},
                                                                {"MenuItem14", {"N57", "N58", "N59"}},
                                                                {"N11", {"N60", "N61", "N62"}},
                                                                {"N12", {"N63", "N64", "N65"}},
                                                                {"N13", {"N66", "N67", "N68"}},
                                                                {"N14", {"N69", "N70", "N71"}}};
    for (const auto &[group, items] : groups) {
        auto *sub = m_daejangPrt->findChild<QMenu *>(QLatin1String(group) + QStringLiteral("Menu"));
        QVERIFY2(sub, group);
        QVERIFY2(sub->menuAction()->isEnabled(), group);
        QStringList names, captions;
        for (QAction *a : sub->actions()) {
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
            names << a->objectName();
            captions << a->text();
        }
        QCOMPARE(names, items);
        QCOMPARE(captions.first(), QStringLiteral("화면"));
        QCOMPARE(captions.at(1), QStringLiteral("엑셀"));
        if (items.size() == 3)
            QCOMPARE(captions.at(2), QStringLiteral("조합화면"));
    }
}

// Stock on the end day: a car counts when it was presented on or before the end day and was
// neither sold nor returned by then, and cars presented before the start day still count.
void TestLedgerLists::stockOnTheDay()
{
    car("80", 1, "ShownOnE", "제시(상사)", {{"ShowDay", "20240315"}, {"SaleGbn", "상사"}});
    car("80", 2, "SoldOnE", "매도", {{"ShowDay", "20240315"}, {"SaleDay", "20240315"}, {"SaleNo", 2}});
    car("80", 3, "SoldAfterE", "미이전", {{"ShowDay", "20240301"}, {"SaleDay", "20240316"}, {"SaleNo", 3}});
    car("80", 4, "TransferredAfterE", "매도",
        {{"ShowDay", "20240302"}, {"SaleDay", "20240320"}, {"SaleNo", 4}});
    car("80", 5, "ReturnedAfterE", "반환", {{"ShowDay", "20240303"}, {"ReturnDay", "20240316"}});
    car("80", 6, "ReturnedOnE", "반환", {{"ShowDay", "20240303"}, {"ReturnDay", "20240315"}});
    car("80", 7, "ShownAfterE", "제시(고객)", {{"ShowDay", "20240316"}});
    // A bought car's own row without a sale day is stock.
    car("80", 8, "OwnRowNoSale", "미이전", {{"ShowDay", "20240304"}, {"SaleDay", QVariant()}});
    car("80", 9, "BeforeLedgerYear", "제시(고객)", {{"ShowDay", "19991231"}});
    car("80", 10, "Deleted", "삭제", {{"ShowDay", "20240305"}});
    car("80", 11, "OtherGov", "제시(고객)", {{"GovNo", "12"}, {"ShowDay", "20240305"}});
    // With the 15th as end day, SoldOnE and ReturnedOnE leave on it and drop out, while the rows
    // leaving later stay. ShownAfterE arrives too late, and the deleted, other-association and
    // BeforeLedgerYear rows never count.
    const LedgerPeriod onE{QStringLiteral("20240310"), QStringLiteral("20240315")};
    // The expected order follows the presentation day, earliest first, so ShownOnE, presented on
    // the end day, comes last.
    QCOMPARE(plates([&](SqlQuery &q) {
                 return LedgerListQueries::BuildStateQuery(q, "MenuItem7", onE, TestDealer::dealer());
             }),
             QStringList({"SoldAfterE", "TransferredAfterE", "ReturnedAfterE", "OwnRowNoSale", "ShownOnE"}));
}

void TestLedgerLists::scrapAndExport_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    // Both scrap items, screen and sheet, take the rows whose BuyCustomerGbn marks scrapping and
    // whose sale day lies in the period; the export item takes the export marker the same way.
    QTest::newRow("scrap") << "N50" << kStart << kEnd << QStringList({"Scrap1", "Scrap2"});
    QTest::newRow("scrap sheet") << "N51" << kStart << kEnd << QStringList({"Scrap1", "Scrap2"});
    QTest::newRow("export") << "N52" << kStart << kEnd << QStringList({"Export"});
    // An empty end day holds no day, whatever the start.
    QTest::newRow("scrap from a day, no end day") << "N50"
                                                  << "20240311"
                                                  << "" << QStringList();
    // With no start day the period runs up to the end day: Scrap1, sold on the 10th, counts,
    // Scrap2, sold on the 20th, does not, and ScrapNoDay's empty sale day is not taken as lying
    // before it.
    QTest::newRow("scrap up to a day: no empty sale day") << "N50"
                                                          << ""
                                                          << "20240310" << QStringList({"Scrap1"});
}

// The rows are the same in every case and cover each way out: deleted, sold in April, another
// customer kind and an empty sale day; only the item and the period vary.
void TestLedgerLists::scrapAndExport()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    car("80", 1, "Scrap1", "매도", {{"BuyCustomerGbn", "폐차"}, {"SaleDay", "20240310"}, {"SaleNo", 1}});
    // No state condition: a car still untransferred counts.
    car("80", 2, "Scrap2", "미이전", {{"BuyCustomerGbn", "폐차"}, {"SaleDay", "20240320"}, {"SaleNo", 2}});
    car("80", 3, "ScrapDeleted", "삭제",
        {{"BuyCustomerGbn", "폐차"}, {"SaleDay", "20240311"}, {"SaleNo", 3}});
    car("80", 4, "ScrapApril", "매도", {{"BuyCustomerGbn", "폐차"}, {"SaleDay", "20240401"}, {"SaleNo", 4}});
    car("80", 5, "Export", "매도", {{"BuyCustomerGbn", "수출"}, {"SaleDay", "20240312"}, {"SaleNo", 5}});
    car("80", 6, "Private", "매도", {{"BuyCustomerGbn", "개인"}, {"SaleDay", "20240313"}, {"SaleNo", 6}});
    car("80", 7, "ScrapNoDay", "제시(고객)", {{"BuyCustomerGbn", "폐차"}, {"SaleDay", ""}});
    const LedgerPeriod period{start, end};
    QCOMPARE(plates([&](SqlQuery &q) {
                 return LedgerListQueries::BuildStateQuery(q, item, period, TestDealer::dealer());
             }),
             expected);
}

// Every state list starts with the same six columns. Stock adds the first-registration day and
// scrap and export add their sale day, while association 31's export sheet also puts the sale
// price before the presenter; name is the value expected in the presenter column.
void TestLedgerLists::stateColumns_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("name");
    const QStringList head{"제시구분", "차량번호", "차 량 명", "연식", "제시일", "제시금액"};
    QTest::newRow("stock") << "80"
                           << "MenuItem8" << head + QStringList{"제시자", "담당자", "최초등록일"} << "판매인";
    // Association 31 shows the sale price only on the export sheet N53, not on the preview N52.
    QTest::newRow("31 export sheet: sale price")
        << "31"
        << "N53" << head + QStringList{"매도금액", "제시자", "담당자", "수출(매도)일"} << "판매인";
    QTest::newRow("31 export preview: none")
        << "31"
        << "N52" << head + QStringList{"제시자", "담당자", "수출(매도)일"} << "판매인";
    // For association 10 the export sheet fills the presenter column with the buyer's name, while
    // its scrap sheet keeps the seller's.
    QTest::newRow("10 export sheet: buyer as 제시자")
        << "10"
        << "N53" << head + QStringList{"제시자", "담당자", "수출(매도)일"} << "구매인";
    QTest::newRow("10 scrap: seller")
        << "10"
        << "N51" << head + QStringList{"제시자", "담당자", "폐차(매도)일"} << "판매인";
}

void TestLedgerLists::stateColumns()
{
    QFETCH(QString, gov);
    QFETCH(QString, item);
    QFETCH(QStringList, fields);
    QFETCH(QString, name);
    QVERIFY(connectAs(gov, kListShop));
    // The sold car is marked as scrap for N51 and as export otherwise, so the list under test
    // finds it, while stock finds only the presented car; each case therefore has exactly one row.
    const QString customer = item == "N51" ? "폐차" : "수출";
    car(gov, 1, "12가1", "제시(상사)",
        {{"ShowDay", "20240305"}, {"SaleName", "판매인"}, {"BuyName", "구매인"}, {"SaleAmt", "900"}});
    car(gov, 2, "12가2", "매도",
        {{"ShowDay", "20240201"},
         {"SaleName", "판매인"},
         {"BuyName", "구매인"},
         {"SaleAmt", "900"},
         {"BuyCustomerGbn", customer},
         {"SaleDay", "20240310"},
         {"SaleNo", 2}});
    SqlQuery &query = DM->QryGov;
    QVERIFY(LedgerListQueries::BuildStateQuery(query, item, {kStart, kEnd}, TestDealer::dealer()));
    query.open();
    QCOMPARE(query.fieldNames(), fields);
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.valueAt(0, "제시자").toString(), name);
    query.close();
}

void TestLedgerLists::statePreview_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("serchDay");
    QTest::addColumn<QString>("dayTitle");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("nameTitle");
    QTest::addColumn<QString>("name");
    QTest::newRow("stock keeps its blanks") << "80"
                                            << "MenuItem7"
                                            << " 제  시  재  고  현  황 "
                                            << "기준일:2024-03-31"
                                            << "최초등록일"
                                            << "2019-04-05"
                                            << "제시자"
                                            << "판매인";
    QTest::newRow("scrap") << "80"
                           << "N50"
                           << "폐 차 현 황"
                           << "폐차기간:2024-03-01~2024-03-31"
                           << "폐차(매도)일"
                           << "2024-03-10"
                           << "제시자"
                           << "판매인";
    QTest::newRow("10 export: the buyer") << "10"
                                          << "N52"
                                          << "수 출 현 황"
                                          << "수출기간:2024-03-01~2024-03-31"
                                          << "수출(매도)일"
                                          << "2024-03-10"
                                          << "매수인"
                                          << "구매인";
}

// Fires the preview item and reads the one RepState report it makes: header texts, the first row's
// detail, no print dialog, the SQL shown in Memo1, and no usage-log row, since the state lists
// write none.
void TestLedgerLists::statePreview()
{
    QFETCH(QString, gov);
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, serchDay);
    QFETCH(QString, dayTitle);
    QFETCH(QString, day);
    QFETCH(QString, nameTitle);
    QFETCH(QString, name);
    QVERIFY(connectAs(gov, kListShop));
    TestDealer::dealer().shopShortName = QStringLiteral("리스트상사");
    // For stock the first car stays presented with no sale, so both cars appear; otherwise it is
    // sold and marked for the item's list, and the customer-presented 12가2 drops out.
    const bool stock = item == "MenuItem7";
    car(gov, 1, "12가1", stock ? "제시(상사)" : "매도",
        {{"ShowDay", "20240305"},
         {"SaleName", "판매인"},
         {"BuyName", "구매인"},
         {"ShowAmt", "12345678"},
         {"SaleGbn", "상사"},
         {"FirstDay", "20190405"},
         {"ShowEmpName", "담당1"},
         {"BuyCustomerGbn", item == "N50" ? "폐차" : "수출"},
         {"SaleDay", stock ? "" : "20240310"},
         {"SaleNo", stock ? QVariant() : QVariant(1)}});
    car(gov, 2, "12가2", "제시(고객)", {{"ShowDay", "20240306"}});
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        trigger(w, item);
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepState"));
    QCOMPARE(PrintedTexts(report, "Title"), QStringList{title});
    QCOMPARE(PrintedTexts(report, "SerchDay"), QStringList{serchDay});
    QCOMPARE(PrintedTexts(report, "ShopShortName"), QStringList{"리스트상사"});
    QCOMPARE(PrintedTexts(report, "StateTitle"), QStringList{dayTitle});
    QCOMPARE(PrintedTexts(report, "Memo10"), QStringList{nameTitle});
    const QStringList expectedPlates = stock ? QStringList{"12가1", "12가2"} : QStringList{"12가1"};
    QCOMPARE(PrintedTexts(report, "D3"), expectedPlates);
    QCOMPARE(PrintedTexts(report, "D1").first(), QStringLiteral("1"));
    QCOMPARE(PrintedTexts(report, "D2").first(), QStringLiteral("매매"));
    QCOMPARE(PrintedTexts(report, "SaleDay").first(), day);
    QCOMPARE(PrintedTexts(report, "D7").first(), QStringLiteral("2024-03-05"));
    // ShowAmt 12345678 prints with thousands separators as 12,345,678, and the stored show day
    // prints with dashes.
    QCOMPARE(PrintedTexts(report, "D8").first(), QStringLiteral("12,345,678"));
    QCOMPARE(PrintedTexts(report, "D9").first(), name);
    QCOMPARE(PrintedTexts(report, "D10").first(), QStringLiteral("담당1"));
    QCOMPARE(recorder.options.first().showPrintDialog, false);
    QVERIFY(control<MemoEdit>(w, "Memo1")->toPlainText().contains("FROM V_SaleShop"));
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'").toInt(), 0);
}

// Stock without an end day is refused with a message and the focus moves to EndDay; the main
// window is made active so the focus change can be seen, and QTRY_VERIFY waits for it to arrive.
void TestLedgerLists::stateRefusals()
{
    car("80", 1, "12가1", "제시(상사)", {{"ShowDay", "20240305"}});
    // The stock needs the end day, and puts the focus on it.
    {
        TFrmSaleShop *w = open(kStart, "");
        QVERIFY(w);
        QApplication::setActiveWindow(m_main.get());
        ReportRecorder recorder;
        {
            MessageScript script;
            script.expect("검색기간 만료일을 입력하셔야 재고현황 인쇄가 가능 합니다..\r\r"
                          "상단의 검색기간만료일을 입력하세요..");
            trigger(w, "MenuItem7");
        }
        QVERIFY(recorder.reports.isEmpty());
        QTRY_VERIFY(control<QLineEdit>(m_main.get(), "EndDay")->hasFocus());
        // The scrap list takes the open period and finds nothing.
        {
            MessageScript script;
            script.expect("조회내역이 없습니다.");
            trigger(w, "N50");
        }
        QVERIFY(recorder.reports.isEmpty());
    }
    // Scrap and export need a period.
    {
        TFrmSaleShop *w = open("", "");
        QVERIFY(w);
        ReportRecorder recorder;
        // With no period at all, the scrap preview and the export sheet give the same refusal and
        // nothing is recorded.
        for (const char *item : {"N50", "N53"}) {
            MessageScript script;
            script.expect("폐차/수출 현황는 조회 기간을 선택해 주세요..");
            trigger(w, item);
        }
        QVERIFY(recorder.reports.isEmpty());
    }
}

// The stock sheet needs only the end day. It writes one .xlsx file and no report, and the file is
// removed once checked.
void TestLedgerLists::stateSheet()
{
    car("80", 1, "12가1", "제시(상사)", {{"ShowDay", "20240305"}});
    TFrmSaleShop *w = open("", kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    Desktop::Recorder desktop(true);
    {
        MessageScript script;
        trigger(w, "MenuItem8");
    }
    QVERIFY(recorder.reports.isEmpty());
    QCOMPARE(desktop.files().size(), 1);
    // Named after the list, as its PDF would be.
    const QString name = QFileInfo(desktop.files().first()).fileName();
    QVERIFY2(name.startsWith(QStringLiteral("재고현황_")) && name.endsWith(".xlsx"), qPrintable(name));
    QVERIFY(QFile::exists(desktop.files().first()));
    QFile::remove(desktop.files().first());
}

// Each case pairs an item with the plates it should list over the default period; the second block
// holds the association items, whose numbers are 56 plus a multiple of three.
void TestLedgerLists::manageSelection_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    auto row = [](const char *item, const QStringList &expected) {
        QTest::newRow(item) << item << kStart << kEnd << expected;
    };
    row("N54", {"P"});
    row("N55", {"P"});
    row("N57", {"D", "DD"});
    row("N60", {"B"});
    row("N63", {"D", "DD", "B"});
    row("N66", {"P", "D", "DD"});
    row("N69", {"R", "Q"});
    row("N70", {"R", "Q"});
    row("N56", {"P"});
    row("N59", {"D", "DD"});
    row("N62", {"B"});
    row("N65", {"D", "DD", "B"});
    // The association purchase/sale list N68 leaves out DD, which N66 takes, and N71 leaves out Q,
    // which N69 and N70 take.
    row("N68", {"P", "D"});
    row("N71", {"R"});
    // With only a start day nothing is listed. With only an end day the sale list runs up to it,
    // so D, sold on the 10th, is taken and DD, sold on the 11th, is not.
    QTest::newRow("N57 from a day, no end day") << "N57"
                                                << "20240311"
                                                << "" << QStringList();
    QTest::newRow("N57 up to a day") << "N57"
                                     << ""
                                     << "20240310" << QStringList({"D"});
    QTest::newRow("N69 from a day, no end day") << "N69"
                                                << "20240310"
                                                << "" << QStringList();
}

void TestLedgerLists::manageSelection()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    // Rows go in for associations 80 and 12 while the connection stays on 80; since no expected
    // list repeats a plate, rows of the other association must never show.
    manageRows("80");
    manageRows("12");
    const LedgerPeriod period{start, end};
    // The item number picks the builder: N59 gives (59 - 56) % 3 == 0 and goes to BuildJohapQuery,
    // while N57 gives 1 and N54 gives -2 in C++, so both go to BuildManageQuery.
    const int number = item.mid(1).toInt();
    const bool johap = (number - 56) % 3 == 0;
    QCOMPARE(plates([&](SqlQuery &q) {
                 return johap ? LedgerListQueries::BuildJohapQuery(q, item, period, TestDealer::dealer())
                              : LedgerListQueries::BuildManageQuery(q, item, period, TestDealer::dealer());
             }),
             expected);
}

// The N63 screen prints the sale and brokerage rows D, DD and B in sale-day order, numbered 1 to
// 3.
void TestLedgerLists::manageReport()
{
    manageRows("80");
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        trigger(w, "N63");
    }
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepListSangsa"));
    QCOMPARE(PrintedTexts(report, "Title"), QStringList{"상사 매매(매출/알선) 차량 조회 리스트"});
    QCOMPARE(PrintedTexts(report, "SerchTitle"), QStringList{"판매(매출/알선)기간:"});
    QCOMPARE(PrintedTexts(report, "SerchDay"), QStringList{"2024-03-01~2024-03-31"});
    QCOMPARE(PrintedTexts(report, "ShopShortName"), QStringList{"리스트상사"});
    QCOMPARE(PrintedTexts(report, "Memo22"), QStringList({"D", "DD", "B"}));
    QCOMPARE(PrintedTexts(report, "Memo21"), QStringList({"1", "2", "3"}));
    QCOMPARE(PrintedTexts(report, "Memo29"), QStringList({"2024-03-10", "2024-03-11", "2024-03-12"}));
    // Totals follow the rows: sales 2,000,000 + 500,000 + 3,000,000 = 5,500,000. Profit is the
    // sale amount minus the presented amount, 2,000,000 - 1,500,000 = 500,000 for D and 0 for B,
    // and the profits sum to 300,000.
    QCOMPARE(PrintedTexts(report, "Memo30"), QStringList({"2,000,000", "500,000", "3,000,000"}));
    // Profit may be negative; a missing buyer commission counts 0; 관리비 as stored.
    QCOMPARE(PrintedTexts(report, "Memo36"), QStringList({"500,000", "-200,000", "0"}));
    QCOMPARE(PrintedTexts(report, "Memo34"), QStringList({"0", "0", "100,000"}));
    QCOMPARE(PrintedTexts(report, "Memo35"), QStringList({"30,000", "0", "0"}));
    // Memo37 shows ManageAmt per row unformatted and blank when unset, while SumManageAmt formats
    // the total as 50,000.
    QCOMPARE(PrintedTexts(report, "Memo37"), QStringList({"50000", "", ""}));
    // Memo27 shows the seller resident number decrypted, and Memo28 shows the SaleAddr text for a
    // seller whose zip address holds the foreign marker.
    QCOMPARE(PrintedTexts(report, "Memo27").first(), QStringLiteral("800101-1234567"));
    QCOMPARE(PrintedTexts(report, "Memo28").first(), QStringLiteral("Hanoi 1"));
    QCOMPARE(PrintedTexts(report, "Memo33").first(), QStringLiteral("서울 중구 "));
    QCOMPARE(PrintedTexts(report, "SumSaleAmt"), QStringList{"5,500,000"});
    QCOMPARE(PrintedTexts(report, "SumAlsunAmt"), QStringList{"100,000"});
    QCOMPARE(PrintedTexts(report, "SumRegiCommi"), QStringList{"30,000"});
    QCOMPARE(PrintedTexts(report, "SumProfitAmt"), QStringList{"300,000"});
    QCOMPARE(PrintedTexts(report, "SumManageAmt"), QStringList{"50,000"});
    QVERIFY(PrintedTexts(report, "Memo43").isEmpty());
    // The screen print writes exactly one usage-log row naming the list and the screen output.
    QCOMPARE(logRows("대장인쇄,매출/알선,화면"), 1);
}

void TestLedgerLists::manageColumns_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("fields");
    // Every management sheet shares these columns after the plate. Association 12's purchase sheet
    // puts the new plate second and its sale sheet does not, while the presented sheet N70 has a
    // shorter set ending with the invoice kind.
    const QStringList tail{
        "차명",       "차대번호",       "년식",           "전소유자(매도인)", "매도인주민번호",
        "매도인주소", "매입/매도일",    "매입/매도금액",  "매수인",           "매수인주민번호",
        "매수인주소", "이익금",         "알선수수료",     "등록대행료",       "관리비",
        "결제구분",   "대장상태",       "제시참고사항",   "매도참고사항",     "차종",
        "형식",       "매도인전화번호", "매수인전화번호", "담당자",           "계산서구분"};
    QTest::newRow("80 매입전체") << "80"
                                 << "N55" << QStringList{"차량번호"} + tail;
    QTest::newRow("12 매입전체: new plate") << "12"
                                            << "N55" << QStringList{"차량번호", "신차량번호"} + tail;
    QTest::newRow("12 매출전체") << "12"
                                 << "N58" << QStringList{"차량번호"} + tail;
    QTest::newRow("매입[제시]기준")
        << "80"
        << "N70"
        << QStringList{"차량번호",       "차명",       "차대번호",    "년식",          "전소유자(매도인)",
                       "매도인주민번호", "매도인주소", "매입/매도일", "매입/매도금액", "매수인",
                       "매수인주민번호", "매수인주소", "이익금",      "알선수수료",    "등록대행료",
                       "관리비",         "계산서구분"};
}

// The sheet takes every column of the query in its order, resident numbers as stored.
void TestLedgerLists::manageColumns()
{
    QFETCH(QString, gov);
    QFETCH(QString, item);
    QFETCH(QStringList, fields);
    QVERIFY(connectAs(gov, kListShop));
    manageRows(gov);
    SqlQuery &query = DM->QryGov;
    QVERIFY(LedgerListQueries::BuildManageQuery(query, item, {kStart, kEnd}, TestDealer::dealer()));
    query.open();
    QCOMPARE(query.fieldNames(), fields);
    // N58's first row is D, the only row with a stored seller number; the sheet query returns it
    // still encrypted.
    if (item == "N58")
        QCOMPARE(query.valueAt(0, "매도인주민번호").toString(), EncryptText("800101-1234567"));
    query.close();
}

void TestLedgerLists::manageLogAndSheet_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<QString>("action");
    // Screen prints of the purchase, sale, brokerage and purchase/sale lists each log one row with
    // its action text; the presented screen N69 and the sheets log none.
    QTest::newRow("N54") << "N54" << false << "대장인쇄,매입전체,화면";
    QTest::newRow("N57") << "N57" << false << "대장인쇄,매출전체,화면";
    QTest::newRow("N60") << "N60" << false << "대장인쇄,알선전체,화면";
    QTest::newRow("N66") << "N66" << false << "대장인쇄,매입/매출,화면";
    QTest::newRow("N69 writes none") << "N69" << false << "";
    QTest::newRow("N55 sheet") << "N55" << true << "";
    QTest::newRow("N70 sheet") << "N70" << true << "";
}

void TestLedgerLists::manageLogAndSheet()
{
    QFETCH(QString, item);
    QFETCH(bool, sheet);
    QFETCH(QString, action);
    manageRows("80");
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    Desktop::Recorder desktop(true);
    {
        MessageScript script;
        trigger(w, item);
    }
    // A sheet case makes one file and no report, and a screen case makes one report and no file;
    // files are removed before the log checks.
    QCOMPARE(recorder.reports.size(), sheet ? 0 : 1);
    QCOMPARE(desktop.files().size(), sheet ? 1 : 0);
    for (const QString &file : desktop.files())
        QFile::remove(file);
    // The shop's total log count, set against logRows, shows that the expected row is the only one
    // written.
    const int all =
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'").toInt();
    QCOMPARE(all, action.isEmpty() ? 0 : 1);
    if (!action.isEmpty())
        QCOMPARE(logRows(action), 1);
    // The presented list prints presentation days and amounts for R and Q, 1,100,000 + 900,000 =
    // 2,000,000 in total, with profit and brokerage 0. Management is 0 for R, which has none, and
    // 7000 for Q, whose total formats as 7,000.
    if (item == "N69") {
        const PreparedReport &report = OnlyReport(recorder.reports);
        QCOMPARE(PrintedTexts(report, "Memo22"), QStringList({"R", "Q"}));
        QCOMPARE(PrintedTexts(report, "Memo29"), QStringList({"2024-03-06", "2024-03-20"}));
        QCOMPARE(PrintedTexts(report, "Memo31"), QStringList({"", ""}));
        QCOMPARE(PrintedTexts(report, "Memo36"), QStringList({"0", "0"}));
        QCOMPARE(PrintedTexts(report, "Memo34"), QStringList({"0", "0"}));
        QCOMPARE(PrintedTexts(report, "Memo37"), QStringList({"0", "7000"}));
        QCOMPARE(PrintedTexts(report, "SumSaleAmt"), QStringList{"2,000,000"});
        QCOMPARE(PrintedTexts(report, "SumProfitAmt"), QStringList{"0"});
        QCOMPARE(PrintedTexts(report, "SumManageAmt"), QStringList{"7,000"});
        QCOMPARE(PrintedTexts(report, "Title"), QStringList{"상사 매입차량(상사제시차량) 조회 리스트"});
    }
}

void TestLedgerLists::plateForm_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("newPlates");
    // Association 12 prints the new plate on a second line in the purchase lists, blank for rows
    // without one such as DD; its sale list and association 80 print one line and no new plate.
    QTest::newRow("12 매입전체: two lines") << "12"
                                            << "N54" << QStringList{"11신1101"};
    QTest::newRow("12 매입/매출: two lines") << "12"
                                             << "N66" << QStringList({"11신1101", "12신1201", ""});
    QTest::newRow("12 매출전체: one line") << "12"
                                           << "N57" << QStringList();
    QTest::newRow("80 매입전체: one line") << "80"
                                           << "N54" << QStringList();
}

void TestLedgerLists::plateForm()
{
    QFETCH(QString, gov);
    QFETCH(QString, item);
    QFETCH(QStringList, newPlates);
    QVERIFY(connectAs(gov, kListShop));
    manageRows(gov);
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        trigger(w, item);
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(report, "Memo43"), newPlates);
    const PreparedPage &page = report.pages.first();
    // Memo22 stays at 5 + 7 = 12 from the left either way; with the new-plate line it sits 0.1
    // below the band top rather than 1.9.
    const double bandTop = page.find("Memo21")->top();
    QCOMPARE(page.find("Memo22")->left(), 5.0 + 7.0);
    QCOMPARE(page.find("Memo22")->top() - bandTop, newPlates.isEmpty() ? 1.9 : 0.1);
    // The sheet of the same list carries the new plate only where the report shows it.
    SqlQuery &query = DM->QryGov;
    // The sheet item is the screen item's number plus one, N54 to N55, N66 to N67, N57 to N58;
    // only its SQL text is checked, and the query is never opened.
    QVERIFY(LedgerListQueries::BuildManageQuery(query, QStringLiteral("N%1").arg(item.mid(1).toInt() + 1),
                                                {kStart, kEnd}, TestDealer::dealer()));
    QCOMPARE(query.sql().contains("`신차량번호`"), !newPlates.isEmpty());
}

void TestLedgerLists::listsFollowTheDealerGiven_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("term");
    // Each case names the builder, an item, an association and a piece of SQL that only that
    // association's statement contains.
    QTest::newRow("31 수출: sale amount") << "state"
                                          << "N53"
                                          << "31"
                                          << "SaleAmt AS `매도금액`";
    QTest::newRow("10 수출: buyer presents") << "state"
                                             << "N52"
                                             << "10"
                                             << "BuyName AS `제시자`";
    QTest::newRow("12 매입전체: new plate") << "manage"
                                            << "N55"
                                            << "12"
                                            << "`신차량번호`";
    QTest::newRow("11 매입전체: sale notes") << "manage"
                                             << "N55"
                                             << "11"
                                             << "A.OutSaleInfo";
    QTest::newRow("12 조합: new plate") << "johap"
                                        << "N56"
                                        << "12"
                                        << "`신차량번호`";
    QTest::newRow("11 조합: no remark") << "johap"
                                        << "N56"
                                        << "11"
                                        << "'' AS `비고`";
}

// The association decides the statement through the dealer passed, not through the context (80).
void TestLedgerLists::listsFollowTheDealerGiven()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, gov);
    QFETCH(QString, term);
    // Builds on the shared query and returns its SQL text, or an empty string when the builder
    // refuses, so the first check also proves the item is valid.
    const auto build = [&](const Dealer &dealer) {
        SqlQuery &query = DM->QryGov;
        const LedgerPeriod period{kStart, kEnd};
        const bool built = kind == "state" ? LedgerListQueries::BuildStateQuery(query, item, period, dealer)
                           : kind == "manage"
                               ? LedgerListQueries::BuildManageQuery(query, item, period, dealer)
                               : LedgerListQueries::BuildJohapQuery(query, item, period, dealer);
        return built ? query.sql() : QString();
    };
    // A copy of the context's dealer changed only in govNo, so any difference in the SQL comes
    // from the association alone.
    Dealer dealer = TestDealer::dealer();
    QCOMPARE(dealer.govNo, QStringLiteral("80"));
    QVERIFY(!build(dealer).isEmpty());
    QVERIFY(!build(dealer).contains(term));
    dealer.govNo = gov;
    QVERIFY(build(dealer).contains(term));
}

void TestLedgerLists::formsFollowTheDealerGiven_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("shown");
    // Each case names a form, an item, an association and the text one object should show for it;
    // the Intro case checks that the association's name is written into the sentence.
    QTest::newRow("sangsa 12: new plate") << "RepListSangsa"
                                          << "N54"
                                          << "12"
                                          << "Memo43"
                                          << "[신차량번호]";
    QTest::newRow("johap 12: new plate") << "RepListJohap"
                                         << "N56"
                                         << "12"
                                         << "Memo18"
                                         << "[신차량번호]";
    QTest::newRow("johap: association's name") << "RepListJohap"
                                               << "N59"
                                               << "80"
                                               << "Intro"
                                               << "※ 본 신고자료는주어진조합에서 각 회원사에 보급한 "
                                                  "자동차매매관리 시스템에서 출력된 현황입니다.";
    QTest::newRow("state 10 export: buyer") << "RepState"
                                            << "N52"
                                            << "10"
                                            << "Memo10"
                                            << "매수인";
}

// The forms take the association, its name and the dealer's short name from the dealer passed; the
// context's dealer (80) shows otherwise.
void TestLedgerLists::formsFollowTheDealerGiven()
{
    QFETCH(QString, form);
    QFETCH(QString, item);
    QFETCH(QString, gov);
    QFETCH(QString, object);
    QFETCH(QString, shown);
    // Fills the form for the dealer given with empty rows; the association form also gets an empty
    // stamp and chairman.
    const auto fill = [&](Report &report, const Dealer &dealer) {
        const LedgerPeriod period{kStart, kEnd};
        if (form == "RepListSangsa")
            FillRepListSangsa(report, item, period, {}, dealer);
        else if (form == "RepListJohap")
            FillRepListJohap(report, item, period, {}, {}, {}, dealer);
        else
            FillRepState(report, item, period, {}, dealer);
    };
    // Hidden objects read as a marker, so an object hidden for association 80 never equals the
    // expected text.
    const auto shownText = [&](Report &report) {
        const ReportObject &o = report.object(object);
        return o.isVisible() ? o.text() : QStringLiteral("<hidden>");
    };
    Report fromContext(Report::resourcePath(form));
    fill(fromContext, TestDealer::dealer());
    QCOMPARE(fromContext.object("ShopShortName").text(), QStringLiteral("리스트상사"));
    QVERIFY(shownText(fromContext) != shown);

    // A dealer built from scratch with only the association number and two names, all differing
    // from the context's, so the form can only have taken them from here.
    Dealer given;
    given.govNo = gov;
    given.govName = QStringLiteral("주어진조합");
    given.shopShortName = QStringLiteral("주어진상사");
    Report fromGiven(Report::resourcePath(form));
    fill(fromGiven, given);
    QCOMPARE(shownText(fromGiven), shown);
    QCOMPARE(fromGiven.object("ShopShortName").text(), QStringLiteral("주어진상사"));
}

// Association 11 adds a sale-notes column holding B's OutSaleInfo to the sheet N61, gives the
// association sheet N62 an empty remark, and shortens long model names on the sale screen.
void TestLedgerLists::association11()
{
    QVERIFY(connectAs("11", kListShop));
    manageRows("11");
    car("11", 20, "Long", "매도",
        {{"SaleGbn", "상사"},
         {"SaleNo", 2001},
         {"SaleDay", "20240315"},
         {"BuyGbn", "고객"},
         {"JesiModelName", "아주아주긴모델이름이라서칸에다들어가지않는자동차 프리미엄 스페셜 에디션"}});
    QCOMPARE(
        plates(
            [](SqlQuery &q) {
                return LedgerListQueries::BuildManageQuery(q, "N61", {kStart, kEnd}, TestDealer::dealer());
            },
            "매도참고사항"),
        QStringList{"외부판매"});
    QCOMPARE(
        plates(
            [](SqlQuery &q) {
                return LedgerListQueries::BuildJohapQuery(q, "N62", {kStart, kEnd}, TestDealer::dealer());
            },
            "비고"),
        QStringList{""});
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        trigger(w, "N57");
    }
    // Three sale rows print, D, DD and Long, in sale-day order; the long model name is cut from
    // its start to under 20 characters, so it stays a prefix of the name's first word.
    const QStringList models = PrintedTexts(OnlyReport(recorder.reports), "Memo23");
    QCOMPARE(models.size(), 3);
    QCOMPARE(models.first(), QStringLiteral("모델D"));
    QVERIFY2(models.last().size() < 20, qPrintable(models.last()));
    QVERIFY(QStringLiteral("아주아주긴모델이름이라서칸에다들어가지않는자동차").startsWith(models.last()));
}

void TestLedgerLists::presentedList()
{
    // The presented list's commissions count a missing part as 0, and it reads the presentation day.
    manageRows("80");
    car("80", 21, "S", "제시(상사)",
        {{"ShowDay", "20240325"},
         {"SaleGbn", "상사"},
         {"SaleCommi", "1000"},
         {"BuyCommi", "2500"},
         {"RegiCommi", ""}});
    SqlQuery &query = DM->QryGov;
    QVERIFY(LedgerListQueries::BuildManageQuery(query, "N69", {kStart, kEnd}, TestDealer::dealer()));
    query.open();
    // Rows come in presentation-day order R, Q, S, which the indexes below rely on. S's brokerage
    // is 1000 + 2500 = 3500 and its empty RegiCommi reads 0, Q keeps 7000 management, and R's
    // amount is its presented 1,100,000.
    QCOMPARE(query.recordCount(), 3);
    QCOMPARE(query.valueAt(2, "알선수수료").toString(), QStringLiteral("3500"));
    QCOMPARE(query.valueAt(2, "등록대행료").toString(), QStringLiteral("0"));
    QCOMPARE(query.valueAt(1, "관리비").toString(), QStringLiteral("7000"));
    QCOMPARE(query.valueAt(0, "매입/매도금액").toString(), QStringLiteral("1100000"));
    query.close();
}

// Association 12 with a DocInfo row: the three association screens print its chairman and stamp
// and write no usage-log row.
void TestLedgerLists::johapReport()
{
    QVERIFY(connectAs("12", kListShop));
    TestDealer::dealer().shopShortName = QStringLiteral("리스트상사");
    TestDealer::dealer().govName = QStringLiteral("경기조합");
    // Replaces any DocInfo row of association 12, so the chairman and red stamp inserted here are
    // the only ones found.
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_DocInfo WHERE GovNo = '12'");
    m_rows->insertRow("TBL_JH_DocInfo", {{"GovNo", "12"},
                                         {"GovSubNo", "1"},
                                         {"PsChairMan", "이사장 김조합"},
                                         {"DocStamp", BmpBytes(Qt::red)}});
    manageRows("12");
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    // Each trigger gets its own script scope; ReportOf takes the three recorded reports in the
    // order the items were fired.
    for (const char *item : {"N56", "N59", "N71"}) {
        MessageScript script;
        trigger(w, item);
    }
    QCOMPARE(recorder.reports.size(), 3);
    const PreparedReport &n56 = ReportOf(recorder.reports, 0, 3);
    QCOMPARE(n56.name, QStringLiteral("RepListJohap"));
    QCOMPARE(PrintedTexts(n56, "Title"), QStringList{"상사 매입차량 조회 리스트"});
    QCOMPARE(PrintedTexts(n56, "SerchTitle"), QStringList{"매입기간:"});
    QCOMPARE(PrintedTexts(n56, "SerchDay"), QStringList{"2024-03-01~2024-03-31"});
    QCOMPARE(PrintedTexts(n56, "D2"), QStringList{"P"});
    // Memo18 prints the new plate after a slash on P's row.
    QCOMPARE(PrintedTexts(n56, "Memo18"), QStringList{"/ 11신1101"});
    QCOMPARE(PrintedTexts(n56, "D6"), QStringList{"2024-03-05"});
    QCOMPARE(PrintedTexts(n56, "PsChairMan"), QStringList{"이사장 김조합"});
    QCOMPARE(
        PrintedTexts(n56, "Intro"),
        QStringList{
            "※ 본 신고자료는경기조합에서 각 회원사에 보급한 자동차매매관리 시스템에서 출력된 현황입니다."});
    // The stamp picture comes from DocStamp, and a pixel inside it must keep the red of the
    // inserted bitmap.
    const ReportObject *stamp = n56.pages.first().find("Stamp");
    QVERIFY(stamp);
    QVERIFY(!stamp->picture().isNull());
    QCOMPARE(stamp->picture().pixelColor(5, 5), QColor(Qt::red));

    const PreparedReport &n59 = ReportOf(recorder.reports, 1, 3);
    QCOMPARE(PrintedTexts(n59, "Title"), QStringList{"상사 매입차량 판매(매출) 조회 리스트"});
    QCOMPARE(PrintedTexts(n59, "D2"), QStringList({"D", "DD"}));
    QVERIFY(PrintedTexts(n59, "Memo18").isEmpty());
    // D7 holds the buyer's name: set for D and blank for DD, whose buyer was never given.
    QCOMPARE(PrintedTexts(n59, "D7"), QStringList({"김매수", ""}));
    QCOMPARE(PrintedTexts(n59, "PsChairMan"), QStringList{"이사장 김조합"});

    const PreparedReport &n71 = ReportOf(recorder.reports, 2, 3);
    QCOMPARE(PrintedTexts(n71, "D2"), QStringList{"R"});
    QCOMPARE(PrintedTexts(n71, "D6"), QStringList{"2024-03-06"});
    QCOMPARE(PrintedTexts(n71, "D7"), QStringList{""});
    QCOMPARE(PrintedTexts(n71, "Title"), QStringList{"상사 매입차량(상사제시차량) 조회 리스트"});
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'").toInt(), 0);
}

// Without a DocInfo row the association print still runs, with a blank chairman and no stamp
// picture; D8 carries B's presentation note and blanks for the other rows.
void TestLedgerLists::johapWithoutDocInfo()
{
    QVERIFY(connectAs("31", kListShop));
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_DocInfo WHERE GovNo = '31'");
    manageRows("31");
    TFrmSaleShop *w = open(kStart, kEnd);
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        trigger(w, "N65");
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(report, "D2"), QStringList({"D", "DD", "B"}));
    QCOMPARE(PrintedTexts(report, "D8"), QStringList({"", "", "위탁 참고"}));
    QCOMPARE(PrintedTexts(report, "PsChairMan"), QStringList{""});
    const ReportObject *stamp = report.pages.first().find("Stamp");
    QVERIFY(!stamp || stamp->picture().isNull());
}

void TestLedgerLists::periodRefusals_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");
    // Each of the five items gets two cases: no start and no end day, refused for lack of a
    // period, and a start after every inserted row with no end, which finds nothing.
    for (const char *item : {"N54", "N58", "N69", "N56", "N71"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 no period").arg(item))) << item << ""
                                                                            << "조회기간을 선택해 주세요..";
        QTest::newRow(qPrintable(QStringLiteral("%1 no row").arg(item))) << item << "20250101"
                                                                         << "조회내역이 없습니다.";
    }
}

// Whatever the refusal, no report, no file and no usage-log row may come out of it.
void TestLedgerLists::periodRefusals()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, message);
    manageRows("80");
    TFrmSaleShop *w = open(start, "");
    QVERIFY(w);
    ReportRecorder recorder;
    Desktop::Recorder desktop(true);
    {
        MessageScript script;
        script.expect(message);
        trigger(w, item);
    }
    QVERIFY(recorder.reports.isEmpty());
    QVERIFY(desktop.files().isEmpty());
    QCOMPARE(
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5901'").toInt(), 0);
}

// The three reports out to PDF through the report layer, over several pages; kept for a look when
// PELMORA_RENDER_DIR names a folder.
void TestLedgerLists::pdfOutput()
{
    QVERIFY(connectAs("12", kListShop));
    TestDealer::dealer().shopShortName = QStringLiteral("리스트상사");
    TestDealer::dealer().govName = QStringLiteral("경기조합");
    TestDb::exec(*m_admin, "DELETE FROM TBL_JH_DocInfo WHERE GovNo = '12'");
    m_rows->insertRow("TBL_JH_DocInfo", {{"GovNo", "12"},
                                         {"GovSubNo", "1"},
                                         {"PsChairMan", "경기자동차매매사업조합 이사장 김조합"},
                                         {"DocStamp", BmpBytes(Qt::red, 60)}});
    // Forty sold cars on sale days 1 + i % 28, so days 1 to 28 and again 1 to 12, each sold at
    // 23,500,000; the sale total is 40 × 23,500,000 = 940,000,000.
    for (int i = 0; i < 40; ++i) {
        car("12", 100 + i, QStringLiteral("12가%1").arg(1000 + i), "매도",
            {{"ShowDay", "20240215"},
             {"SaleGbn", "상사"},
             {"SaleNo", 100 + i},
             {"SaleDay", QStringLiteral("202403%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
             {"BuyGbn", "고객"},
             {"NewCarNo", QStringLiteral("123나%1").arg(1000 + i)},
             {"JesiModelName", "소나기 2.0 프리미엄"},
             {"FrameNo", QStringLiteral("KMHLD41CDNA00%1").arg(1000 + i)},
             {"YYMM", "2020"},
             {"SaleName", "한빛모터스"},
             {"SaleJumin", EncryptText("110111-1234567")},
             {"SaleZipAddr", "서울특별시 강서구 중앙로 100"},
             {"SaleAddr", "중앙단지 A동 101호"},
             {"BuyName", "조하람"},
             {"BuyJumin", EncryptText("900101-2345678")},
             {"BuyZipAddr", "서울특별시 마포구 성미산로 20"},
             {"BuyAddr", "2층"},
             {"SaleAmt", "23500000"},
             {"ShowAmt", "21000000"},
             {"RegiCommi", "33000"},
             {"ManageAmt", "50000"},
             {"SaleCommi", "100000"},
             {"FirstDay", "20200115"},
             {"ShowEmpName", "김한빛"},
             {"JesiBigo", "무사고"}});
    }
    QTemporaryDir temp;
    // Files go to a temporary folder that is removed with temp, unless the variable names a folder
    // to keep them in.
    const QString dir = qEnvironmentVariableIsEmpty("PELMORA_RENDER_DIR")
                            ? temp.path()
                            : qEnvironmentVariable("PELMORA_RENDER_DIR");
    const LedgerPeriod period{kStart, kEnd};
    // Builds and opens the query and reads all its rows into LedgerPrintRows. For the association
    // list it also takes DocStamp and PsChairMan from the first row, which that query carries.
    auto rowsOf = [](const std::function<bool(SqlQuery &)> &build, QByteArray *stamp, QString *chairMan) {
        SqlQuery &query = DM->QryGov;
        build(query);
        query.open();
        query.first();
        if (stamp) {
            *stamp = query.value(QStringLiteral("DocStamp")).toByteArray();
            *chairMan = query.str(QStringLiteral("PsChairMan"));
        }
        const LedgerPrintRows rows = LedgerPrintRows::fromQuery(query);
        query.close();
        return rows;
    };
    QByteArray stamp;
    QString chairMan;
    const LedgerPrintRows johapRows = rowsOf(
        [&](SqlQuery &q) {
            return LedgerListQueries::BuildJohapQuery(q, "N68", period, TestDealer::dealer());
        },
        &stamp, &chairMan);
    const LedgerPrintRows sangsaRows = rowsOf(
        [&](SqlQuery &q) {
            return LedgerListQueries::BuildManageQuery(q, "N66", period, TestDealer::dealer());
        },
        nullptr, nullptr);
    const LedgerPrintRows stateRows = rowsOf(
        [&](SqlQuery &q) {
            // The stock query gets only an end day, the 5th.
            return LedgerListQueries::BuildStateQuery(q, "MenuItem7", {"", "20240305"}, TestDealer::dealer());
        },
        nullptr, nullptr);
    // All 40 sales fall in the period for both management lists. For stock, days 1 to 5 are i = 0
    // to 4 and i = 28 to 32, ten cars, leaving 40 - 10 = 30.
    QCOMPARE(johapRows.count(), 40);
    QCOMPARE(sangsaRows.count(), 40);
    // Sold on or before the day: not stock.
    QCOMPARE(stateRows.count(), 30);

    Report johap(Report::resourcePath("RepListJohap"));
    FillRepListJohap(johap, "N68", period, johapRows, stamp, chairMan, TestDealer::dealer());
    Report sangsa(Report::resourcePath("RepListSangsa"));
    FillRepListSangsa(sangsa, "N66", period, sangsaRows, TestDealer::dealer());
    Report state(Report::resourcePath("RepState"));
    FillRepState(state, "MenuItem7", {"", "20240305"}, stateRows, TestDealer::dealer());
    // Each report must prepare, span at least two pages unless it is the stock report, and export
    // a PDF of more than 1000 bytes.
    for (Report *report : {&johap, &sangsa, &state}) {
        QString error;
        const std::optional<PreparedReport> prepared = report->prepare(&error);
        QVERIFY2(prepared, qPrintable(error));
        QVERIFY2(report == &state || prepared->pages.size() >= 2, qPrintable(report->name()));
        // The column footer of every page carries the whole list's totals.
        if (report == &sangsa)
            QCOMPARE(PrintedTexts(*prepared, "SumSaleAmt"),
                     QStringList(prepared->pages.size(), "940,000,000"));
        // The chairman line must print once on every page of the association report.
        if (report == &johap)
            QCOMPARE(PrintedTexts(*prepared, "PsChairMan").size(), prepared->pages.size());
        const QString path = dir + QLatin1Char('/') + report->name() + QStringLiteral(".pdf");
        QVERIFY2(report->exportPdf(path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 1000);
    }
}

// Runs the class under a full QApplication, which the windows, menus and focus checks need.
QTEST_MAIN(TestLedgerLists)
#include "tst_ledgerlists.moc"
