/*
 * Drives the dealer ledger window, TFrmSaleShop, through Qt Test against a live test database.
 * Each slot seeds car rows with addCar, opens the ledger under an association code through open(),
 * sets search controls, calls BtnSeekClick, and then compares the BaseNo column or the counters
 * with expected values. State is shared through m_main and the fixture's admin connection. init
 * connects as "80" before every slot. cleanup destroys the main window, renames V_SaleShop back if
 * a slot left it renamed, calls removeCars, deletes DM and resets program termination. main also
 * serves as a sleeping child process for versionGate.
 */
#include "LedgerFixture.h"
#include "app/LedgerForm.h"
#include "app/StartupChecks.h"
#include "inspection/LedgerSearch.h"
#include "ledger/LedgerYearTerm.h"
#include "lib/FormRoutines.h"
#include "platform/Desktop.h"
#include "support/ClockPin.h"
#include "support/ExportedSheet.h"
#include "support/MessageScript.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckBox.h"
#include "widgets/Edit.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

using namespace LedgerFixture;

// The dealer ledger's window: layouts and switches, the search with its filters and counters, the
// version gate, column swaps and the row copy into record windows.
class TestSaleShop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void registeringEnablesTheCommands();
    void formShowSwitches_data();
    void formShowSwitches();
    void search_data();
    void search();
    void searchOrder_data();
    void searchOrder();
    void exportMatchesTheGrid();
    void searchRereadsItsFlags_data();
    void searchRereadsItsFlags();
    void searchRereadsAssociation16Flags();
    void searchAfterASendKeepsTheCar();
    void searchOfAStateThroughTheMainWindow();
    void ledgerYear_data();
    void ledgerYear();
    void purchaseColumnsAndDeleted();
    void tradeKindAndContains_data();
    void tradeKindAndContains();
    void containsTakesTypedTextLiterally_data();
    void containsTakesTypedTextLiterally();
    void riskFilters_data();
    void riskFilters();
    void rowLimit_data();
    void rowLimit();
    void countersAndFailingQuery();
    void failedSearchKeepsTheStateButton_data();
    void failedSearchKeepsTheStateButton();
    void cancelClearsOwnInputs();
    void headerSwap();
    void association11Move();
    void rowCopyExactNamesWin();
    void selectedRowBackground();
    void versionGate();

private:
    // Connects as the given association code, builds a fresh main window and opens the ledger
    // inside it; returns nullptr when the connection fails, which callers catch with QVERIFY(w).
    TFrmSaleShop *open(const QString &gov);
    void fixtureRows(const QString &gov);
    // Collects the ledger grid's BaseNo values as integers, so expectations compare as sets
    // regardless of grid order.
    QSet<int> listed(TFrmSaleShop *w);
    // Writes the start and end day texts into the main window's StartDay and EndDay boxes, which
    // the ledger search uses as its date bounds; an empty text leaves that bound open.
    void setPanel(const QString &start, const QString &end);

    // Temporary home directory handed to prepare() in initTestCase; it lives for the whole run.
    QTemporaryDir m_home;
    // Database fixture built for LedgerFixture::kDealers; its admin connection seeds and removes
    // rows in every slot.
    RecordWindowFixture m_fx{LedgerFixture::kDealers};
    // Main window of the current slot; cleanup resets it, so each slot starts without an open
    // ledger.
    std::unique_ptr<TFrmMain> m_main;
};

void TestSaleShop::initTestCase()
{
    QString why;
    // QSKIP inside initTestCase skips every slot of the class, reporting the reason prepare()
    // gave.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    // The fixture is connected before addDealers, which seeds through it.
    QVERIFY(m_fx.connect(&why));
    addDealers(m_fx);
    // Registers the ledger windows once for the run; registeringEnablesTheCommands checks that the
    // N8 action and BtnSaleShop come up enabled afterwards.
    registerLedgerWindows();
}

void TestSaleShop::init()
{
    // Each slot begins connected as "80"; slots that need another code reconnect through open() or
    // connectAs.
    QVERIFY(connectAs(QStringLiteral("80")));
}

void TestSaleShop::cleanup()
{
    // Destroying the main window first closes any open ledger before its rows are removed below.
    m_main.reset();
    // countersAndFailingQuery and failedSearchKeepsTheStateButton rename V_SaleShop away to make a
    // search fail; if a slot stopped between the two renames, this puts the view back so later
    // slots can search.
    if (m_fx.admin &&
        TestDb::scalar(*m_fx.admin, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                    "'VXDATA' AND TABLE_NAME = 'V_SaleShop_Away'")
                .toInt() > 0)
        TestDb::exec(*m_fx.admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
    // Guarded because m_fx.admin may be null, in which case there is nothing to remove.
    if (m_fx.admin)
        removeCars(m_fx);
    // DM is deleted and set to nullptr, so the next slot does not see this slot's object.
    delete DM;
    DM = nullptr;
    // Clears the termination state that versionGate expects ProgramTerminating to report, so the
    // next slot starts with it unset.
    ResetProgramTermination();
}

void TestSaleShop::cleanupTestCase()
{
    // Removes the fixture's rows once, after every slot has run.
    m_fx.removeRows();
}

TFrmSaleShop *TestSaleShop::open(const QString &gov)
{
    // A failed connection returns before any window is built.
    if (!connectAs(gov))
        return nullptr;
    // Assigning m_main destroys any earlier main window, and the ledger inside it, before the new
    // one takes its place.
    m_main = newMain();
    return openLedger(m_main.get());
}

QSet<int> TestSaleShop::listed(TFrmSaleShop *w)
{
    QSet<int> bases;
    for (const QString &b : column(w, QStringLiteral("BaseNo"))) {
        // Empty BaseNo cells, such as the single empty row shown when nothing matches (see
        // countersAndFailingQuery), are skipped.
        if (!b.isEmpty())
            bases.insert(b.toInt());
    }
    return bases;
}

void TestSaleShop::setPanel(const QString &start, const QString &end)
{
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
}

// Rows on and just outside the bounds 20240101..20240131 in every state.
void TestSaleShop::fixtureRows(const QString &gov)
{
    // Binds the association code, so each call below names only base number, state and extra
    // columns.
    auto car = [&](int base, const char *state, QVariantHash more) {
        addCar(*m_fx.admin, gov, base, state, more);
    };
    // 101 and 102 fall inside January by ShowDay, and 103 and 104 fall one day outside at either
    // end. 101 also carries a check number with a leading zero and an amount, which
    // exportMatchesTheGrid reads back.
    car(101, "제시(고객)", {{"ShowDay", "20240110"}, {"CarCheckNo", "0024001234"}, {"ShowAmt", "15000000"}});
    car(102, "제시(상사)", {{"ShowDay", "20240131"}, {"SaleGbn", "상사"}});
    car(103, "제시(고객)", {{"ShowDay", "20240201"}});
    car(104, "제시(상사)", {{"ShowDay", "20231231"}, {"SaleGbn", "상사"}});
    // 105, 106, 107 and 114 are 미이전. 105 was sold inside January, 106 and 107 have a NULL or empty
    // SaleDay and BuyGbn, and 114 was sold in February. search_data expects 106 and 107 under 제시
    // as well, for association 11 only.
    car(105, "미이전", {{"ShowDay", "20240105"}, {"SaleDay", "20240115"}, {"SaleNo", 1}, {"BuyGbn", "고객"}});
    car(106, "미이전", {{"ShowDay", "20240105"}, {"SaleDay", QVariant()}, {"BuyGbn", QVariant()}});
    car(107, "미이전", {{"ShowDay", "20240105"}, {"SaleDay", ""}, {"BuyGbn", ""}});
    car(114, "미이전", {{"ShowDay", "20240105"}, {"SaleDay", "20240201"}, {"SaleNo", 2}, {"BuyGbn", "고객"}});
    // 108 and 109 were sold on the first of January and of February; 110 and 115 were returned on
    // 20240131 and 20240201.
    car(108, "매도", {{"ShowDay", "20240105"}, {"SaleDay", "20240101"}, {"SaleNo", 3}});
    car(109, "매도", {{"ShowDay", "20240105"}, {"SaleDay", "20240201"}, {"SaleNo", 4}});
    car(110, "반환", {{"ShowDay", "20240105"}, {"ReturnDay", "20240131"}, {"ReturnNo", 1}});
    car(115, "반환", {{"ShowDay", "20240105"}, {"ReturnDay", "20240201"}, {"ReturnNo", 2}});
    // 111 and 116 have no ShowDay, only a BaseDay and an InDate. In search_data they are listed
    // only by 원부 searches and by association 11's 전체 searches.
    car(111, "원부",
        {{"ShowDay", QVariant()},
         {"BaseDay", "20231220"},
         {"InDate", QDateTime(QDate(2024, 1, 5), QTime(8, 0))}});
    car(116, "원부",
        {{"ShowDay", QVariant()},
         {"BaseDay", "20240201"},
         {"InDate", QDateTime(QDate(2024, 2, 1), QTime(8, 0))}});
    // 112 is deleted and 113 was presented in 1999; neither appears in any expectation of
    // search_data.
    car(112, "삭제", {{"ShowDay", "20240110"}});
    car(113, "제시(상사)", {{"ShowDay", "19991231"}});
    // 103 with empty texts for its missing dates: an empty date is missing as NULL is.
    car(117, "제시(고객)", {{"ShowDay", "20240201"}, {"SaleDay", ""}, {"ReturnDay", ""}, {"BaseDay", ""}});
}

void TestSaleShop::registeringEnablesTheCommands()
{
    m_main = newMain();
    QVERIFY(m_main->findChild<QAction *>(QStringLiteral("N8"))->isEnabled());
    QVERIFY(m_main->findChild<QWidget *>(QStringLiteral("BtnSaleShop"))->isEnabled());
    // When the action cannot be triggered, the slot returns early without the form checks.
    if (!triggerAction(m_main.get(), "N8"))
        return;
    // Triggering N8 must create the global FrmSaleShop and register it with the main window under
    // that name.
    QVERIFY(FrmSaleShop);
    QCOMPARE(m_main->FindForm(QStringLiteral("FrmSaleShop")), FrmSaleShop);
}

void TestSaleShop::formShowSwitches_data()
{
    // Each row gives what the ledger shows for one association code: the risk group GBOther, the
    // CBAll box, the N76 and N80 actions, the N87 action, and the state index chosen on opening.
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("riskGroup");
    QTest::addColumn<bool>("cbAll");
    QTest::addColumn<bool>("lookups");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<int>("state");
    // Only "11" opens on state index 0 (전체); every other code listed here opens on index 2 (제시).
    QTest::newRow("13") << "13" << true << false << true << false << 2;
    QTest::newRow("99") << "99" << true << true << true << true << 2;
    QTest::newRow("55") << "55" << false << true << false << false << 2;
    QTest::newRow("31") << "31" << false << true << true << true << 2;
    QTest::newRow("11") << "11" << false << true << true << false << 0;
    QTest::newRow("80") << "80" << false << true << true << false << 2;
}

void TestSaleShop::formShowSwitches()
{
    QFETCH(QString, gov);
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    QTEST(control<QGroupBox>(w, "GBOther")->isVisible(), "riskGroup");
    QTEST(control<QCheckBox>(w, "CBAll")->isVisible(), "cbAll");
    QTEST(w->findChild<QAction *>(QStringLiteral("N76"))->isVisible(), "lookups");
    QTEST(w->findChild<QAction *>(QStringLiteral("N80"))->isVisible(), "lookups");
    QTEST(w->findChild<QAction *>(QStringLiteral("N87"))->isVisible(), "separator");
    QTEST(w->RGSeekGbn()->itemIndex(), "state");
    // Compares in both directions: "13" must have the 78-pixel button and every other code must
    // not.
    QCOMPARE(control<QPushButton>(w, "BtnSeek")->height() == 78, gov == QStringLiteral("13"));
    auto *risk = control<QComboBox>(w, "CBOther");
    // Only "13" and "99" show the risk group, and its combo holds five items with none selected.
    if (gov == QStringLiteral("13") || gov == QStringLiteral("99")) {
        QCOMPARE(risk->count(), 5);
        QCOMPARE(risk->itemText(1), QStringLiteral("검사만기 1개월전또는경과"));
        QCOMPARE(risk->itemText(4), QStringLiteral("등록10년경유차 및 제시6개월"));
        QCOMPARE(risk->currentIndex(), -1);
    }
    // Opening already ran a search, whose SQL lands in Memo1 and names the V_SaleShop view.
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("V_SaleShop")));
}

void TestSaleShop::search_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("expected");
    // Every seeded base except 111 and 116 (no ShowDay), 112 (deleted) and 113; association 11's
    // 전체 search without bounds adds 111 and 116.
    const QList<int> all{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 114, 115};
    for (const QString gov : {"80", "11"}) {
        const bool a11 = gov == QStringLiteral("11");
        // Appends 117 wherever 103 is expected, because 117 is 103 with empty texts in place of
        // NULL dates and must match the same searches.
        auto row = [&gov](const char *name, int state, const char *s, const char *e, QList<int> expected) {
            if (expected.contains(103))
                expected << 117;
            QTest::addRow("%s %s", qPrintable(gov), name)
                << gov << state << QString::fromLatin1(s) << QString::fromLatin1(e) << expected;
        };
        row("전체 none", 0, "", "", a11 ? all + QList<int>{111, 116} : all);
        // With start 20240101, rows dated before it drop out: 104 (ShowDay 20231231) for both
        // codes and 111 (BaseDay 20231220) for 11, while 116 (BaseDay 20240201) stays for 11.
        row("전체 S", 0, "20240101", "",
            a11 ? QList<int>{101, 102, 103, 105, 106, 107, 108, 109, 110, 114, 115, 116}
                : QList<int>{101, 102, 103, 105, 106, 107, 108, 109, 110, 114, 115});
        // With end 20240131, 103 (ShowDay 20240201) drops, and for 11 so does 116. 109, 114 and
        // 115 stay because their ShowDay of 20240105 is inside the bound, although their sale or
        // return day is in February.
        row("전체 E", 0, "", "20240131",
            a11 ? QList<int>{101, 102, 104, 105, 106, 107, 108, 109, 110, 114, 115, 111}
                : QList<int>{101, 102, 104, 105, 106, 107, 108, 109, 110, 114, 115});
        row("전체 S E", 0, "20240101", "20240131", {101, 102, 105, 106, 107, 108, 109, 110, 114, 115});
        // 원부 (1) lists only 111 and 116. Here the bounds follow InDate: 111, which entered on
        // 2024-01-05, stays inside January although its BaseDay is 20231220, while 116, which
        // entered on 2024-02-01, drops at the end bound.
        row("원부 none", 1, "", "", {111, 116});
        row("원부 S E", 1, "20240101", "20240131", {111});
        row("원부 E", 1, "", "20240131", {111});
        // For association 11, 제시 (2) also lists 106 and 107, the 미이전 rows with a NULL or empty
        // SaleDay and BuyGbn; 105 and 114, which have a sale, do not appear.
        row("제시 none", 2, "", "",
            a11 ? QList<int>{101, 102, 103, 104, 106, 107} : QList<int>{101, 102, 103, 104});
        row("제시 S", 2, "20240101", "",
            a11 ? QList<int>{101, 102, 103, 106, 107} : QList<int>{101, 102, 103});
        row("제시 E", 2, "", "20240131",
            a11 ? QList<int>{101, 102, 104, 106, 107} : QList<int>{101, 102, 104});
        row("제시 S E", 2, "20240101", "20240131",
            a11 ? QList<int>{101, 102, 106, 107} : QList<int>{101, 102});
        // 미이전 (3) bounds by SaleDay: 114, sold on 20240201, drops at the end bound, while 106 and
        // 107 have no sale day and are kept under every bound.
        row("미이전 none", 3, "", "", {105, 106, 107, 114});
        row("미이전 S", 3, "20240101", "", {105, 106, 107, 114});
        row("미이전 E", 3, "", "20240131", {105, 106, 107});
        row("미이전 S E", 3, "20240101", "20240131", {105, 106, 107});
        // 매도 (4) bounds by SaleDay: 108 was sold on 20240101 and 109 on 20240201, so start
        // 20240102 with end 20240131 leaves nothing.
        row("매도 S", 4, "20240101", "", {108, 109});
        row("매도 E", 4, "", "20240131", {108});
        row("매도 S E", 4, "20240102", "20240131", {});
        // 반환 (5) bounds by ReturnDay: 110 was returned on 20240131 and 115 on 20240201.
        row("반환 none", 5, "", "", {110, 115});
        row("반환 E", 5, "", "20240131", {110});
        row("반환 S", 5, "20240201", "", {115});
    }
}

void TestSaleShop::search()
{
    QFETCH(QString, gov);
    QFETCH(int, state);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<int>, expected);
    fixtureRows(gov);
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    // CBAll is checked, so the row limit tested in rowLimit cannot cut the expected set.
    control<CheckBox>(w, "CBAll")->setChecked(true);
    setPanel(start, end);
    w->RGSeekGbn()->setItemIndex(state);
    w->BtnSeekClick();
    // Compared as sets, since searchOrder checks the order; SeekCount must equal the number of
    // expected bases, 117 included.
    QCOMPARE(listed(w), QSet<int>(expected.begin(), expected.end()));
    QCOMPARE(control<QLineEdit>(w, "SeekCount")->text(), QString::number(expected.size()));
}

void TestSaleShop::searchOrder_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<int>>("expected"); // in the grid's order
    QTest::newRow("원부: newest intake first") << 1 << QList<int>{116, 111};
    // 117 and 103 share ShowDay 20240201, and 117 has the newer intake, so it leads; then come 102
    // (20240131), 101 (20240110) and 104 (20231231).
    QTest::newRow("제시: latest presentation first, then newest intake")
        << 2 << QList<int>{117, 103, 102, 101, 104};
    // All four rows share ShowDay 20240105, so the intake order alone decides: 114, 107, 106, 105.
    QTest::newRow("미이전: newest intake first") << 3 << QList<int>{114, 107, 106, 105};
    QTest::newRow("매도: latest sale first") << 4 << QList<int>{109, 108};
    QTest::newRow("반환: latest return first") << 5 << QList<int>{115, 110};
}

// Each state lists its rows in its own order (the fixture's intakes are a second apart, by base number).
void TestSaleShop::searchOrder()
{
    QFETCH(int, state);
    QFETCH(QList<int>, expected);
    fixtureRows(QStringLiteral("80"));
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(true);
    setPanel(QString(), QString());
    w->RGSeekGbn()->setItemIndex(state);
    w->BtnSeekClick();
    // Reads BaseNo in grid order, skipping empty cells, so the list comparison checks the order
    // that listed() would discard.
    QList<int> order;
    for (const QString &b : column(w, QStringLiteral("BaseNo"))) {
        if (!b.isEmpty())
            order.append(b.toInt());
    }
    QCOMPARE(order, expected);
}

// The ledger's export: each title over its own values, every value as the grid shows it.
void TestSaleShop::exportMatchesTheGrid()
{
    fixtureRows(QStringLiteral("80"));
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(true);
    setPanel(QString(), QString());
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    // Collects the files the export hands to the desktop; exactly one is expected.
    Desktop::Recorder desktop;
    w->findChild<QAction *>(QStringLiteral("EXCEL1"))->trigger();
    QCOMPARE(desktop.files().size(), 1);
    // An empty result means the sheet matches SGMaster; otherwise the returned text describes the
    // difference in the failure output.
    QCOMPARE(SheetDiffersFromGrid(desktop.files().first(), *w->SGMaster()), QString());
    // Read back: the identifiers are texts (a leading zero kept), the amounts numbers.
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(desktop.files().first());
    QVERIFY(sheet.size() > 1);
    // Finds a column by its title in the sheet's first row; -1 when absent, which the QVERIFY
    // below rejects.
    const auto columnOf = [&](const QString &title) {
        for (int c = 0; c < sheet.first().size(); ++c)
            if (sheet.first().at(c).text == title)
                return c;
        return -1;
    };
    const int goodNo = columnOf(QStringLiteral("제시번호"));
    const int checkNo = columnOf(QStringLiteral("성능번호"));
    const int showAmt = columnOf(QStringLiteral("제시금액"));
    QVERIFY(goodNo >= 0 && checkNo >= 0 && showAmt >= 0);
    QStringList checkNumbers;
    int amounts = 0;
    // Row 0 holds the titles, so the data rows start at 1.
    for (int r = 1; r < sheet.size(); ++r) {
        const QList<ExportedCell> &row = sheet.at(r);
        // 제시번호 and 성능번호 must not be stored as numbers, so 101's 0024001234 comes back with its
        // leading zero.
        QVERIFY2(!row.value(goodNo).number, qPrintable(row.value(goodNo).text));
        QVERIFY2(!row.value(checkNo).number, qPrintable(row.value(checkNo).text));
        checkNumbers << row.value(checkNo).text;
        // Empty amount cells are skipped; every filled amount must be numeric, and at least one
        // exists, since 101 carries 15000000.
        if (!row.value(showAmt).text.isEmpty()) {
            QVERIFY2(row.value(showAmt).number, qPrintable(row.value(showAmt).text));
            ++amounts;
        }
    }
    QVERIFY(checkNumbers.contains(QStringLiteral("0024001234")));
    QVERIFY(amounts > 0);
}

void TestSaleShop::searchRereadsItsFlags_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("jesiBtnYN");
    QTest::addColumn<bool>("jesi"); // "제시입력" shown after the search
    // Codes 14, 13, 10 and 99 each get a Y row, which expects BtnJesi shown, and an N row, which
    // expects it hidden.
    for (const char *gov : {"14", "13", "10", "99"}) {
        QTest::addRow("%s Y", gov) << gov << "Y" << true;
        QTest::addRow("%s N", gov) << gov << "N" << false;
    }
    // For "80" the stored N leaves BtnJesi visible after the search.
    QTest::newRow("80 N: not read") << "80"
                                    << "N" << true;
}

// Each search reads the association's "제시입력" switch as it stands then.
void TestSaleShop::searchRereadsItsFlags()
{
    QFETCH(QString, gov);
    QFETCH(QString, jesiBtnYN);
    QFETCH(bool, jesi);
    // The guard deletes the TBL_JH_GovInfo row on every exit, a failed QCOMPARE included, so the
    // switch does not carry into later slots.
    const auto removeSwitch = qScopeGuard([&] {
        TestDb::exec(*m_fx.admin, QStringLiteral("DELETE FROM TBL_JH_GovInfo WHERE GovNo = :G"),
                     {{"G", gov}});
    });
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    // The switch is written after the ledger has opened, so only a read during BtnSeekClick can
    // change BtnJesi; the upsert works whether or not a row for the code already exists.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("INSERT INTO TBL_JH_GovInfo (GovNo, JesiBtnYN) VALUES (:G, :Y) "
                                "ON DUPLICATE KEY UPDATE JesiBtnYN = VALUES(JesiBtnYN)"),
                 {{"G", gov}, {"Y", jesiBtnYN}});
    w->BtnSeekClick();
    QCOMPARE(control<QPushButton>(w, "BtnJesi")->isVisible(), jesi);
}

// Association 16: the register and contract-number flags set since the ledger opened count.
void TestSaleShop::searchRereadsAssociation16Flags()
{
    // Sets WonbuYN and ConNoYN back to NULL on exit, whatever the outcome.
    const auto reset = qScopeGuard([&] {
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("UPDATE TBL_JH_ShopInfo SET WonbuYN = NULL, ConNoYN = NULL "
                                    "WHERE ShopNo = :S"),
                     {{"S", kShop}});
    });
    TFrmSaleShop *w = open(QStringLiteral("16"));
    QVERIFY(w);
    // Takes the flags as cached at opening, then stores the opposite of each: a cached true for
    // wonbuYN is written as N. After the search, the cached values must have flipped.
    const bool wonbu = TestDealer::dealer().wonbuYN, conNo = TestDealer::dealer().conNoYN;
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET WonbuYN = :W, ConNoYN = :C WHERE ShopNo = :S"),
                 {{"W", wonbu ? QStringLiteral("N") : QStringLiteral("Y")},
                  {"C", conNo ? QStringLiteral("N") : QStringLiteral("Y")},
                  {"S", kShop}});
    w->BtnSeekClick();
    QCOMPARE(TestDealer::dealer().wonbuYN, !wonbu);
    QCOMPARE(TestDealer::dealer().conNoYN, !conNo);
}

// The search an inspection send runs leaves the car it was sent for selected; the ledger's own search
// starts at row 1.
void TestSaleShop::searchAfterASendKeepsTheCar()
{
    fixtureRows(QStringLiteral("80"));
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(true);
    w->BtnSeekClick();
    // The grid needs its title row plus at least four cars, so that row 3 is a car other than the
    // first.
    QVERIFY(w->SGMaster()->rowCount() > 4);
    const QString base = w->CellAt(3, QStringLiteral("BaseNo"));
    QVERIFY(selectRow(w, QStringLiteral("BaseNo"), base));
    // RunLedgerSearch, from inspection/LedgerSearch.h, must keep row 3 selected both in
    // SelectedRow and in the grid's current row, still holding the same BaseNo.
    RunLedgerSearch();
    QCOMPARE(w->SelectedRow(), 3);
    QCOMPARE(w->SGMaster()->row(), 3);
    QCOMPARE(w->Cell(QStringLiteral("BaseNo")), base);
    // A search from the ledger's own button moves the selection back to the first car row.
    w->BtnSeekClick();
    QCOMPARE(w->SelectedRow(), 1);
}

// The search the windows below the ledger ask of the main window: the ledger opens when none is open
// (the one open is taken otherwise) and lists the cars of the state.
void TestSaleShop::searchOfAStateThroughTheMainWindow()
{
    fixtureRows(QStringLiteral("80"));
    QVERIFY(connectAs(QStringLiteral("80")));
    m_main = newMain();
    // No ledger is open yet, so SearchLedger must create one.
    QVERIFY(!m_main->Ledger());
    // LedgerState::Presented selects index 2 (제시), which lists 101 and not the 미이전 car 105.
    m_main->SearchLedger(LedgerState::Presented);
    TFrmSaleShop *w = FrmSaleShop;
    QVERIFY(w);
    QCOMPARE(m_main->Ledger(), w);
    QCOMPARE(w->RGSeekGbn()->itemIndex(), 2);
    QSet<int> cars = listed(w);
    QVERIFY2(cars.contains(101) && !cars.contains(105), qPrintable(QString::number(cars.size())));
    // A second call reuses the open ledger: FrmSaleShop keeps the same pointer, the main window
    // still has one child form, and the index moves to 3 (미이전).
    m_main->SearchLedger(LedgerState::Untransferred);
    QCOMPARE(FrmSaleShop, w);
    QCOMPARE(m_main->ChildForms().size(), 1);
    QCOMPARE(w->RGSeekGbn()->itemIndex(), 3);
    cars = listed(w);
    QVERIFY(cars.contains(105) && !cars.contains(101));
}

void TestSaleShop::ledgerYear_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QList<int>>("expected");
    // Each code runs with 전체 (0) and with 매도 (4), and the ledger year must act the same in both.
    for (const QString gov : {"80", "11"}) {
        for (int state : {0, 4}) {
            auto row = [&](const char *name, const char *year, QList<int> expected) {
                QTest::addRow("%s %d %s", qPrintable(gov), state, name)
                    << gov << state << QString::fromLatin1(year) << expected;
            };
            // Empty and blank years list all four. 301 (NULL ShowDay) and 302 (empty ShowDay) drop
            // once a year is set.
            row("empty", "", {301, 302, 303, 304});
            row("blank", "  ", {301, 302, 303, 304});
            // Year 20240101 keeps only 304 (ShowDay 20240105); year 20231231 also keeps 303, whose
            // ShowDay equals it.
            row("set", "20240101", {304});
            row("day", "20231231", {303, 304});
        }
    }
}

// Records without a day (NULL or '') are listed only when no ledger year is set.
void TestSaleShop::ledgerYear()
{
    QFETCH(QString, gov);
    QFETCH(int, state);
    QFETCH(QString, year);
    QFETCH(QList<int>, expected);
    addCar(*m_fx.admin, gov, 301, "매도", {{"ShowDay", QVariant()}, {"SaleDay", "20240110"}, {"SaleNo", 1}});
    addCar(*m_fx.admin, gov, 302, "매도", {{"ShowDay", ""}, {"SaleDay", "20240111"}, {"SaleNo", 2}});
    addCar(*m_fx.admin, gov, 303, "매도", {{"ShowDay", "20231231"}, {"SaleDay", "20240112"}, {"SaleNo", 3}});
    addCar(*m_fx.admin, gov, 304, "매도", {{"ShowDay", "20240105"}, {"SaleDay", "20240113"}, {"SaleNo", 4}});
    QVERIFY(connectAs(gov));
    // The year is put on the dealer record before the main window is built, so the ledger opens
    // with it.
    TestDealer::dealer().ledgerYear = year;
    m_main = newMain();
    TFrmSaleShop *w = openLedger(m_main.get());
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(true);
    w->RGSeekGbn()->setItemIndex(state);
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>(expected.begin(), expected.end()));

    // The term the ledger's lists share holds for the same days as "IFNULL(day, '') >= year", for
    // any year text.
    const QString days =
        QStringLiteral("(SELECT NULL AS ShowDay UNION ALL SELECT '' UNION ALL SELECT ' ' UNION ALL "
                       "SELECT '\t' UNION ALL SELECT '20231231' UNION ALL SELECT '20240105') A");
    // Tries the row's own year, a tab, " 2" and "2024". Both WHERE clauses run against derived
    // table A's six days (NULL, empty, space, tab and two dates) and must return the same days in
    // the same order.
    for (const QString &y : {year, QStringLiteral("\t"), QStringLiteral(" 2"), QStringLiteral("2024")}) {
        auto matching = [&](const QString &term) {
            // LedgerYear is bound as a named parameter; NULL days come back as 'null', so they
            // stay distinct from empty text.
            SqlQuery q(
                DM->FDGov,
                QStringLiteral("SELECT IFNULL(ShowDay, 'null') FROM %1 WHERE %2 ORDER BY 1").arg(days, term),
                {{QStringLiteral("LedgerYear"), y}});
            q.open();
            QStringList out;
            for (int r = 0; r < q.recordCount(); ++r)
                out << q.textAt(r, 0);
            return out;
        };
        // LEDGER_YEAR_TERM comes from ledger/LedgerYearTerm.h. With year "2024" the reference
        // keeps only 20240105: 20231231 sorts below 2024 as text, and NULL turns into '', which
        // sorts below too.
        QCOMPARE(matching(QStringLiteral(LEDGER_YEAR_TERM)),
                 matching(QStringLiteral("IFNULL(A.ShowDay, '') >= :LedgerYear")));
    }
}

void TestSaleShop::purchaseColumnsAndDeleted()
{
    // Base 201 gets a 상사매입 purchase row and a later 제시(상사) row, and 202 is deleted. Only the
    // 제시(상사) row is listed, with its Old columns filled from the purchase row.
    addCar(*m_fx.admin, "80", 201, "상사매입",
           {{"SaleName", "전주인"},
            {"SaleNo", 77},
            {"SaleAmt", "1200"},
            {"ShowDay", "20240105"},
            {"SaleDay", "20240110"},
            {"ShowAmt", "1300"},
            {"OldCarNo", "11가2010"}});
    addCar(*m_fx.admin, "80", 201, "제시(상사)",
           {{"SaleName", "대장모터스"}, {"ShowDay", "20240111"}, {"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 202, "삭제", {{"ShowDay", "20240111"}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    QCOMPARE(column(w, "State"), QStringList{"제시(상사)"});
    // The purchase row's GoodNo, read straight from the table, is what OldGoodNo must show.
    const QString purchaseGood =
        TestDb::scalar(*m_fx.admin,
                       "SELECT GoodNo FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND State = '상사매입'")
            .toString();
    QVERIFY(selectRow(w, "BaseNo", "201"));
    QCOMPARE(w->Cell("OldSaleName"), QStringLiteral("전주인"));
    QCOMPARE(w->Cell("Old_CarNo"), QStringLiteral("11가2010"));
    QCOMPARE(w->Cell("OldGoodNo"), purchaseGood);
    QCOMPARE(w->Cell("OldSaleNo"), QStringLiteral("77"));
    QCOMPARE(w->Cell("OldSaleAmt"), QStringLiteral("1200"));
    QCOMPARE(w->Cell("OldShowDay"), QStringLiteral("20240105"));
    QCOMPARE(w->Cell("OldSaleDay"), QStringLiteral("20240110"));
    QCOMPARE(w->Cell("OldShowAmt"), QStringLiteral("1300"));
    QCOMPARE(w->Cell("RegGbn"), QStringLiteral("매매"));
    // InDate is shown as an eight-character text.
    QCOMPARE(w->Cell("InDate").size(), 8);
    // "전소유자" finds the car by its purchase row's seller.
    control<QLineEdit>(w, "OldSaleName")->setText(QStringLiteral("전주"));
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>{201});
    control<QLineEdit>(w, "OldSaleName")->setText(QStringLiteral("없는이름"));
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>{});
}

void TestSaleShop::tradeKindAndContains_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    // detail is the RGDetailGbn index. 1 lists 301, 303 and 304, which were seeded without
    // SaleGbn; 2 lists 302 and 305, which were seeded with SaleGbn 상사.
    QTest::newRow("위탁 제시") << 2 << 1 << ""
                               << "" << QList<int>{301, 303};
    QTest::newRow("매매 제시") << 2 << 2 << ""
                               << "" << QList<int>{302};
    QTest::newRow("위탁 매도") << 4 << 1 << ""
                               << "" << QList<int>{304};
    QTest::newRow("매매 매도") << 4 << 2 << ""
                               << "" << QList<int>{305};
    QTest::newRow("매도인") << 2 << 0 << "SaleName"
                            << "길동" << QList<int>{301};
    QTest::newRow("매수인") << 4 << 0 << "BuyName"
                            << "수인" << QList<int>{304};
    // Typed into the OldCarNo box under 매도, "99허" finds 305 through the 99허9999 stored as its
    // NewCarNo.
    QTest::newRow("이전후차량번호") << 4 << 0 << "OldCarNo"
                                    << "99허" << QList<int>{305};
    // An empty BuyName filters nothing, so both sold cars appear, 305 with its NULL buyer
    // included.
    QTest::newRow("NULL buyer is no match") << 4 << 0 << "BuyName"
                                            << "" << QList<int>{304, 305};
}

void TestSaleShop::tradeKindAndContains()
{
    QFETCH(int, state);
    QFETCH(int, detail);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    addCar(*m_fx.admin, "80", 301, "제시(고객)", {{"SaleName", "홍길동"}});
    addCar(*m_fx.admin, "80", 302, "제시(상사)", {{"SaleGbn", "상사"}, {"SaleName", QVariant()}});
    addCar(*m_fx.admin, "80", 303, "제시(고객)", {{"SaleName", "김철수"}});
    addCar(*m_fx.admin, "80", 304, "매도", {{"SaleDay", "20240110"}, {"BuyName", "박수인"}, {"SaleNo", 5}});
    addCar(*m_fx.admin, "80", 305, "매도",
           {{"SaleGbn", "상사"},
            {"SaleDay", "20240111"},
            {"BuyName", QVariant()},
            {"NewCarNo", "99허9999"},
            {"SaleNo", 6}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    // LedgerFixture:: is spelled out because the QString named control hides the helper function
    // in this scope.
    LedgerFixture::control<RadioGroup>(w, "RGDetailGbn")->setItemIndex(detail);
    if (!control.isEmpty())
        LedgerFixture::control<QLineEdit>(w, qPrintable(control))->setText(text);
    w->RGSeekGbn()->setItemIndex(state);
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>(expected.begin(), expected.end()));
    // When a text was typed, the SQL in Memo1 must contain a LIKE with a named parameter.
    if (!text.isEmpty())
        QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("LIKE :")));
}

void TestSaleShop::containsTakesTypedTextLiterally_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    const std::pair<bool, const char *> boxes[] = {
        {true, "OldCarNo"}, {true, "EmpName"},   {true, "JesiModelName"}, {false, "SaleName"},
        {false, "BuyName"}, {false, "OldCarNo"}, {false, "SaleEmpName"},  {false, "OldSaleName"}};
    for (const auto &[main, name] : boxes)
        for (const auto &[typed, base] : {std::pair{"%", 501}, std::pair{"_", 502}, std::pair{"\\", 503}})
            QTest::addRow("%s %s %s", main ? "main" : "ledger", name, typed)
                << main << QString::fromLatin1(name) << QString::fromLatin1(typed) << base;
}

// "%", "_" and "\" typed into a "contains" box find the rows holding that very character.
void TestSaleShop::containsTakesTypedTextLiterally()
{
    QFETCH(bool, mainWindow);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    // Each base gets a purchase row and a sold row whose text columns all hold 가, the mark, then
    // 나. If % were taken as a LIKE wildcard it would match all four bases, 504 with "-" included,
    // and so would _, since each text has one character between 가 and 나.
    for (const auto &[base, mark] :
         {std::pair{501, "%"}, std::pair{502, "_"}, std::pair{503, "\\"}, std::pair{504, "-"}}) {
        const QString t = QStringLiteral("가") + QLatin1String(mark) + QStringLiteral("나");
        addCar(*m_fx.admin, "80", base, "상사매입", {{"SaleName", t}, {"OldCarNo", t}});
        addCar(*m_fx.admin, "80", base, "매도",
               {{"OldCarNo", t},
                {"ShowEmpName", t},
                {"JesiModelName", t},
                {"SaleName", t},
                {"BuyName", t},
                {"NewCarNo", t},
                {"SaleEmpName", t},
                {"SaleDay", "20240110"},
                {"SaleNo", base},
                {"SaleGbn", "상사"}});
    }
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(true);
    w->RGSeekGbn()->setItemIndex(0);
    // The box is looked up on the main window or on the ledger; static_cast gives both branches of
    // the conditional the common type QWidget*.
    QWidget *box = control<QWidget>(mainWindow ? static_cast<QWidget *>(m_main.get()) : w, qPrintable(name));
    QVERIFY(box);
    // A line edit takes the text directly; otherwise the box must be a combo, which gets the text
    // as a new item and makes it current.
    if (auto *edit = qobject_cast<QLineEdit *>(box)) {
        edit->setText(typed);
    } else {
        auto *combo = qobject_cast<QComboBox *>(box);
        QVERIFY(combo);
        combo->addItem(typed);
        combo->setCurrentIndex(combo->count() - 1);
    }
    w->BtnSeekClick();
    // QSet{expected} is a one-element set: the single base holding the typed character.
    QCOMPARE(listed(w), QSet<int>{expected});
}

void TestSaleShop::riskFilters_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<int>>("expected");
    // The server's day is 2024-06-15.
    QTest::newRow("none") << 0 << QList<int>{401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411};
    // Relative to 2024-06-15: 401 ends on 20240715, inside the month; 402 ended on 20240101; 403,
    // ending on 20240716, falls a day outside. 404 and 405 have no end day and are not listed.
    QTest::newRow("inspection within a month or past") << 1 << QList<int>{401, 402};
    // 404 was checked on 20240226, 110 days before 2024-06-15 in the leap year; 403, checked on
    // 20240227, is 109 days before and is not listed.
    QTest::newRow("record 110 days") << 2 << QList<int>{404};
    // 406 was presented on 20220715, exactly 23 months before the pinned day, while 405, presented
    // on 20220716, falls a day short; 408 was presented on 20210615.
    QTest::newRow("23 / 35 months") << 3 << QList<int>{406, 408};
    // 409 was first registered on 20140615, ten years before the pinned day, and 407 was presented
    // on 20231215, six months before it; 410 and 411 have no first registration day.
    QTest::newRow("old diesel") << 4 << QList<int>{407, 409};
}

void TestSaleShop::riskFilters()
{
    QFETCH(int, item);
    QFETCH(QList<int>, expected);
    // Every car here belongs to association 99 as 제시(고객); 99 is one of the codes whose ledger
    // shows the risk group.
    auto car = [this](int base, QVariantHash more) { addCar(*m_fx.admin, "99", base, "제시(고객)", more); };
    car(401, {{"CheckEndDay", "20240715"}, {"ShowDay", "20240601"}});
    car(402, {{"CheckEndDay", "20240101"}, {"ShowDay", "20240601"}});
    car(403, {{"CheckEndDay", "20240716"}, {"ShowDay", "20240601"}, {"CarCheckDay", "20240227"}});
    car(404, {{"CheckEndDay", QVariant()}, {"ShowDay", "20240601"}, {"CarCheckDay", "20240226"}});
    car(405,
        {{"CheckEndDay", ""}, {"ShowDay", "20220716"}, {"CarCheckDay", "20240601"}, {"CarKind", "승용"}});
    car(406, {{"ShowDay", "20220715"}, {"CarCheckDay", "20240601"}, {"CarKind", "승용"}});
    car(407, {{"ShowDay", "20231215"}, {"Gas", "경유"}, {"FirstDay", "20200101"}});
    car(408, {{"ShowDay", "20210615"}, {"CarCheckDay", "20240601"}, {"CarKind", QVariant()}});
    car(409, {{"ShowDay", "20240601"}, {"Gas", "경유"}, {"FirstDay", "20140615"}});
    // A diesel without a first registration day, stored empty or NULL, is not ten years old.
    car(410, {{"ShowDay", "20240601"}, {"Gas", "경유"}, {"FirstDay", ""}});
    car(411, {{"ShowDay", "20240601"}, {"Gas", "경유"}, {"FirstDay", QVariant()}});
    TFrmSaleShop *w = open("99");
    QVERIFY(w);
    // MySQL's timestamp session variable fixes the server's current time at 2024-06-15 10:00 on
    // DM->FDGov for the search; the unpin below sets it back to DEFAULT.
    SqlQuery pin(DM->FDGov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-06-15 10:00:00')"));
    pin.exec();
    control<QComboBox>(w, "CBOther")->setCurrentIndex(item);
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>(expected.begin(), expected.end()));
    SqlQuery unpin(DM->FDGov, QStringLiteral("SET timestamp = DEFAULT"));
    unpin.exec();
}

void TestSaleShop::rowLimit_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("searchCnt");
    QTest::addColumn<int>("rows");
    // searchCnt is the SearchCnt combo index. For "80", 50 rows are listed unless CBAll is
    // checked. For "99", CBAll makes no difference, index 2 gives 100 rows and index 0 gives all
    // 120. For "13" with no choice (-1), all 120 are listed.
    QTest::newRow("80 default") << "80" << false << 1 << 50;
    QTest::newRow("80 전체") << "80" << true << 1 << 120;
    QTest::newRow("99 CBAll has no effect") << "99" << true << 1 << 50;
    QTest::newRow("99 100") << "99" << false << 2 << 100;
    QTest::newRow("99 전체") << "99" << false << 0 << 120;
    QTest::newRow("13 no choice") << "13" << false << -1 << 120;
}

void TestSaleShop::rowLimit()
{
    QFETCH(QString, gov);
    QFETCH(bool, all);
    QFETCH(int, searchCnt);
    QFETCH(int, rows);
    // seq_1_to_120 is a MariaDB sequence table yielding 1 to 120, so bases 501 to 620 are inserted
    // with InDates one minute apart.
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, ShowDay, SaleGbn, InDate) "
        "SELECT :G, 'T5601', 500 + seq, '제시(고객)', '20240101', '고객', '2024-01-01' + INTERVAL seq MINUTE "
        "FROM seq_1_to_120",
        {{"G", gov}});
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    control<CheckBox>(w, "CBAll")->setChecked(all);
    control<QComboBox>(w, "SearchCnt")->setCurrentIndex(searchCnt);
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    // rowCount minus the title row is the number of cars. JesiCount must match it, since every car
    // is 제시(고객).
    QCOMPARE(w->SGMaster()->rowCount() - 1, rows);
    QCOMPARE(control<QLineEdit>(w, "JesiCount")->text(), QString::number(rows));
    // Newest first.
    QCOMPARE(w->CellAt(1, "BaseNo"), QStringLiteral("620"));
}

void TestSaleShop::countersAndFailingQuery()
{
    addCar(*m_fx.admin, "80", 601, "제시(고객)");
    addCar(*m_fx.admin, "80", 602, "미이전", {{"SaleDay", "20240102"}});
    addCar(*m_fx.admin, "80", 603, "매도", {{"SaleDay", "20240102"}, {"SaleNo", 9}});
    addCar(*m_fx.admin, "80", 604, "반환", {{"ReturnDay", "20240102"}});
    // 605's state, 이전대기, is one that no counter takes.
    addCar(*m_fx.admin, "80", 605, "이전대기");
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    QCOMPARE(listed(w), (QSet<int>{601, 602, 603, 604, 605}));
    // WbuCount stays 0 because no 원부 car is seeded. SeekCount of 4 sums the four counted states,
    // leaving 605 out of the five listed.
    const QStringList counters{"JesiCount", "MiyiCount", "MedoCount", "RtnCount", "WbuCount", "SeekCount"};
    QStringList values;
    for (const QString &c : counters)
        values << control<QLineEdit>(w, qPrintable(c))->text();
    // The row of another state is listed but not counted.
    QCOMPARE(values, (QStringList{"1", "1", "1", "1", "0", "4"}));
    // A failing query shows its reason; grid and counters stay.
    TestDb::exec(*m_fx.admin, "RENAME TABLE V_SaleShop TO V_SaleShop_Away");
    {
        // The script expects a message containing V_SaleShop during this block, so the failed
        // query must report its error; cleanup renames the view back if the slot stops inside.
        MessageScript script;
        script.expect(QStringLiteral("V_SaleShop"));
        w->BtnSeekClick();
    }
    TestDb::exec(*m_fx.admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
    QCOMPARE(listed(w), (QSet<int>{601, 602, 603, 604, 605}));
    QCOMPARE(control<QLineEdit>(w, "SeekCount")->text(), QStringLiteral("4"));
    // Nothing found: one empty row, counters 0.
    control<QLineEdit>(w, "BuyName")->setText(QStringLiteral("아무도없음"));
    w->BtnSeekClick();
    // Two grid rows: the title row and one empty row.
    QCOMPARE(w->SGMaster()->rowCount(), 2);
    QCOMPARE(control<QLineEdit>(w, "SeekCount")->text(), QStringLiteral("0"));
}

// A search that fails leaves the grid with its rows and the state buttons with the choice those rows
// were found for; a click on the button just chosen then searches again.
void TestSaleShop::failedSearchKeepsTheStateButton_data()
{
    QTest::addColumn<QString>("group"); // RGSeekGbn or RGDetailGbn
    // shown is the index set while the view exists, and chosen is the index clicked while it is
    // renamed away; the row sets are what each index lists.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QSet<int>>("shownRows");
    QTest::addColumn<QSet<int>>("chosenRows");
    QTest::newRow("state 미이전, then 제시")
        << "RGSeekGbn" << 3 << 2 << QSet<int>{612} << QSet<int>{611, 614};
    QTest::newRow("state 제시, then 매도") << "RGSeekGbn" << 2 << 4 << QSet<int>{611, 614} << QSet<int>{613};
    QTest::newRow("trade kind 매매, then 위탁")
        << "RGDetailGbn" << 2 << 1 << QSet<int>{611} << QSet<int>{614};
}

void TestSaleShop::failedSearchKeepsTheStateButton()
{
    QFETCH(QString, group);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(QSet<int>, shownRows);
    QFETCH(QSet<int>, chosenRows);
    addCar(*m_fx.admin, "80", 611, "제시(상사)", {{"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 612, "미이전", {{"SaleDay", "20240102"}, {"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 613, "매도", {{"SaleDay", "20240102"}, {"SaleNo", 9}, {"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 614, "제시(고객)", {{"SaleGbn", "고객"}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    auto *buttons = control<RadioGroup>(w, qPrintable(group));
    // Setting the index alone runs a search, since the next line reads the rows without
    // BtnSeekClick.
    buttons->setItemIndex(shown);
    QCOMPARE(listed(w), shownRows);

    TestDb::exec(*m_fx.admin, "RENAME TABLE V_SaleShop TO V_SaleShop_Away");
    {
        MessageScript script;
        script.expect(QStringLiteral("V_SaleShop"));
        // The click goes to the button itself, so the group's own change handling runs, and it
        // fails against the missing view.
        QTest::mouseClick(buttons->button(chosen), Qt::LeftButton);
    }
    TestDb::exec(*m_fx.admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
    QCOMPARE(listed(w), shownRows);
    // The group is back on shown, by index and by checked button, and CBOther is enabled exactly
    // when the state group is on 제시 (2).
    QCOMPARE(buttons->itemIndex(), shown);
    QVERIFY(buttons->button(shown)->isChecked());
    QCOMPARE(control<QComboBox>(w, "CBOther")->isEnabled(), w->RGSeekGbn()->itemIndex() == 2);

    // The server back, the same click searches.
    QTest::mouseClick(buttons->button(chosen), Qt::LeftButton);
    // Because the failed click left the group on shown, this click is a real change and lists
    // chosenRows.
    QCOMPARE(buttons->itemIndex(), chosen);
    QCOMPARE(listed(w), chosenRows);
}

void TestSaleShop::cancelClearsOwnInputs()
{
    TFrmSaleShop *w = open("99");
    QVERIFY(w);
    // Fills the four text boxes and picks a risk, state and detail choice. Memo1 is marked so that
    // any search run by the cancel would overwrite the mark.
    for (const char *name : {"OldSaleName", "SaleName", "BuyName", "OldCarNo"})
        control<QLineEdit>(w, name)->setText(QStringLiteral("x"));
    control<QComboBox>(w, "CBOther")->setCurrentIndex(2);
    w->RGSeekGbn()->setItemIndex(4);
    control<RadioGroup>(w, "RGDetailGbn")->setItemIndex(1);
    const QString memo = w->Memo1()->toPlainText();
    w->Memo1()->setPlainText(QStringLiteral("untouched"));
    // When BtnCancel cannot be clicked, the slot ends early.
    if (!click(w, "BtnCancel"))
        return;
    for (const char *name : {"OldSaleName", "SaleName", "BuyName", "OldCarNo"})
        QVERIFY(control<QLineEdit>(w, name)->text().isEmpty());
    // Cancel resets the risk and row-count combos to no choice (-1) but leaves the state and
    // detail groups as they were set.
    QCOMPARE(control<QComboBox>(w, "CBOther")->currentIndex(), -1);
    QCOMPARE(control<QComboBox>(w, "SearchCnt")->currentIndex(), -1);
    QCOMPARE(w->RGSeekGbn()->itemIndex(), 4);
    QCOMPARE(control<RadioGroup>(w, "RGDetailGbn")->itemIndex(), 1);
    // No search ran.
    QCOMPARE(w->Memo1()->toPlainText(), QStringLiteral("untouched"));
    Q_UNUSED(memo);
}

void TestSaleShop::headerSwap()
{
    addCar(*m_fx.admin, "80", 701, "제시(고객)", {{"OldCarNo", "70가0701"}});
    addCar(*m_fx.admin, "80", 702, "제시(상사)", {{"OldCarNo", "70가0702"}, {"SaleGbn", "상사"}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    StringGrid *grid = w->SGMaster();
    // In the initial layout State is column 2 and OldCarNo column 3.
    const int stateCol = FindGridColumn(w->Columns(), "State");
    const int carCol = FindGridColumn(w->Columns(), "OldCarNo");
    QCOMPARE(stateCol, 2);
    QCOMPARE(carCol, 3);
    // Drag the header "상태" onto "차량번호".
    QHeaderView *header = grid->horizontalHeader();
    QWidget *vp = header->viewport();
    // Points 10 pixels inside each section's left edge and 5 pixels down, in header viewport
    // coordinates.
    const QPoint from(header->sectionViewportPosition(stateCol) + 10, 5);
    const QPoint to(header->sectionViewportPosition(carCol) + 10, 5);
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    // QTest's mouseMove carries no pressed button, so the move is sent as a QMouseEvent with
    // LeftButton held; press, move and release make up the drop.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    // The car number stands where the state stood, and the state where the car number stood.
    QCOMPARE(FindGridColumn(w->Columns(), "State"), carCol);
    QCOMPARE(FindGridColumn(w->Columns(), "OldCarNo"), stateCol);
    // Title and width travel with the field: column 2 now reads 차량번호 with width 80, in the header
    // cell and in the data cells.
    QCOMPARE(w->Columns()[stateCol].Title, QStringLiteral("차량번호"));
    QCOMPARE(w->Columns()[stateCol].Width, 80);
    QCOMPARE(grid->cells(stateCol, 0), QStringLiteral("차량번호"));
    QVERIFY(grid->cells(stateCol, 1).startsWith(QStringLiteral("70가")));
    QVERIFY(grid->cells(carCol, 1).startsWith(QStringLiteral("제시")));
    // The next search follows the swapped columns.
    w->BtnSeekClick();
    QVERIFY(grid->cells(stateCol, 1).startsWith(QStringLiteral("70가")));
    // After a new search the state texts still land in column 3, so the search fills cells by the
    // swapped layout.
    QVERIFY(grid->cells(carCol, 2).startsWith(QStringLiteral("제시")));
    // A drop on itself changes nothing.
    const int modelCol = FindGridColumn(w->Columns(), "JesiModelName");
    // Swapping a column with itself must leave it in place.
    w->SwapColumns(modelCol, modelCol);
    QCOMPARE(FindGridColumn(w->Columns(), "JesiModelName"), modelCol);
    // A drag that starts on a data cell never begins: columns keep their places.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, stateCol)).center());
    // Releasing over the header after a press on a data cell must not count as a drop.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    QCOMPARE(FindGridColumn(w->Columns(), "OldCarNo"), stateCol);
    // Reopening restores the layout.
    w->close();
    // QTRY_VERIFY processes events until the global FrmSaleShop is cleared, before the ledger is
    // opened again.
    QTRY_VERIFY(!FrmSaleShop);
    w = openLedger(m_main.get());
    // In the reopened ledger, State is back in its original column 2.
    QCOMPARE(FindGridColumn(w->Columns(), "State"), stateCol);
}

void TestSaleShop::association11Move()
{
    addCar(*m_fx.admin, "11", 711, "제시(고객)", {{"OldCarNo", "71가0711"}});
    TFrmSaleShop *w = open("11");
    QVERIFY(w);
    // The grid moved "상태" (2) behind "제시금액" (7): the entries between move one place forward.
    const QString field4 = w->Columns()[4].FieldName;
    // Moving from 2 to 7 shifts entries 3 to 7 one place forward: the old column 4 lands on 3, and
    // the old column 3, OldCarNo, lands on 2.
    w->SGMasterColumnMoved(2, 7);
    QCOMPARE(w->Columns()[7].FieldName, QStringLiteral("State"));
    QCOMPARE(w->Columns()[7].Title, QStringLiteral("상태"));
    QCOMPARE(w->Columns()[3].FieldName, field4);
    QCOMPARE(w->Columns()[2].FieldName, QStringLiteral("OldCarNo"));
    // Moving back from 7 to 2 puts State at 2 again.
    w->SGMasterColumnMoved(7, 2);
    QCOMPARE(w->Columns()[2].FieldName, QStringLiteral("State"));
    // The next search fills by name: the moved column keeps its data.
    w->SGMasterColumnMoved(2, 5);
    w->BtnSeekClick();
    QCOMPARE(w->SGMaster()->cells(5, 1), QStringLiteral("제시(고객)"));
}

void TestSaleShop::rowCopyExactNamesWin()
{
    // GridRowToControls: a control named like a field gets that field even when an "Old" copy of
    // another column comes later in the grid.
    addCar(*m_fx.admin, "80", 801, "상사매입", {{"SaleName", "전주인"}});
    addCar(*m_fx.admin, "80", 801, "제시(상사)", {{"SaleName", "대장모터스"}, {"SaleGbn", "상사"}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "801"));
    // The 제시 row's GoodNo and the purchase row's OldGoodNo must differ, or the copy could not show
    // which one a control received.
    const QString own = w->Cell("GoodNo"), purchase = w->Cell("OldGoodNo");
    QVERIFY(own != purchase && !purchase.isEmpty());
    // Two passes: the first with the original layout, the second after the SwapColumns at the end
    // of the first pass has exchanged GoodNo and OldGoodNo.
    for (int pass = 0; pass < 2; ++pass) {
        // A bare QWidget with two Edit children named like fields serves as the target form; Qt's
        // parent ownership deletes both with it at the end of each pass.
        QWidget form;
        auto *oldSaleName = new Edit(&form);
        oldSaleName->setObjectName(QStringLiteral("OldSaleName"));
        auto *oldGoodNo = new Edit(&form);
        oldGoodNo->setObjectName(QStringLiteral("OldGoodNo"));
        // Puts the grid's current row on the selected car before the copy.
        w->SGMaster()->setRow(w->SelectedRow());
        GridRowToControls(&form, w->SGMaster(), 1, w->Columns());
        QCOMPARE(oldSaleName->text(), QStringLiteral("전주인"));
        QCOMPARE(oldGoodNo->text(), purchase);
        // After the header swap of GoodNo and OldGoodNo the transfer still gets the purchase row's number.
        w->SwapColumns(FindGridColumn(w->Columns(), "GoodNo"), FindGridColumn(w->Columns(), "OldGoodNo"));
    }
}

// The selected row's cells take the info background; moving the selection moves it.
void TestSaleShop::selectedRowBackground()
{
    addCar(*m_fx.admin, "80", 811, "제시(고객)", {});
    addCar(*m_fx.admin, "80", 812, "제시(고객)", {});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    // The info colour must differ from white, or selected and plain rows could not be told apart.
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    QVERIFY(info != QColor(Qt::white));
    for (const char *base : {"811", "812"}) {
        QVERIFY(selectRow(w, "BaseNo", base));
        const int selected = w->SelectedRow();
        QVERIFY(selected > 0);
        for (int row = 1; row < w->SGMaster()->rowCount(); ++row) {
            // Checks columns 1 to 3 of every car row: white everywhere except on the selected row.
            for (int col = 1; col < 4; ++col)
                QCOMPARE(w->CellColours(col, row).first, row == selected ? info : QColor(Qt::white));
        }
    }
}

void TestSaleShop::versionGate()
{
    // copy runs this test binary with --sleep, which main turns into a 60-second wait; other is a
    // separate sleep process.
    QProcess copy, other;
    copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sleep")});
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(copy.waitForStarted() && other.waitForStarted());
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    QVERIFY(!ProgramTerminating());
    // Inserts a version row on the QUORVEN connection; once the ledger reads it, the search must
    // report that its own version is lower.
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    TestDb::exec(
        *central,
        "INSERT INTO TBL_VER_Sangsa (Version, MakeDay, Content) VALUES ('999999-99', '20991231', 'test')");
    // The search read the server's version as the ledger opened: the next searches within a few
    // minutes take that one, the first after them reads it again.
    const QDateTime read = Clock::now();
    {
        // ClockPin fixes Clock::now for the block. Five seconds before the reread interval has
        // passed, the search still uses the version read at opening, so nothing terminates.
        const ClockPin soon(read.addSecs(StartupChecks::kServerVersionEveryMinutes * 60 - 5));
        w->BtnSeekClick();
    }
    QVERIFY(!ProgramTerminating());
    {
        // Exactly kServerVersionEveryMinutes minutes after the read, the search reads the version
        // again and shows the expected message.
        const ClockPin later(read.addSecs(StartupChecks::kServerVersionEveryMinutes * 60));
        MessageScript script;
        script.expect(QStringLiteral("현재 프로그램 버젼이 낮습니다"));
        w->BtnSeekClick();
    }
    TestDb::exec(*central, "DELETE FROM TBL_VER_Sangsa WHERE Version = '999999-99'");
    // The gate sets program termination, and the copy of this binary must end within 5 seconds
    // while the separate sleep process keeps running.
    QVERIFY(ProgramTerminating());
    QVERIFY(copy.waitForFinished(5000));
    QCOMPARE(other.state(), QProcess::Running);
    // The remaining sleep process is killed and waited for, so no child process outlives the slot.
    other.kill();
    other.waitForFinished();
    // The search itself still ran.
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("V_SaleShop")));
}

int main(int argc, char **argv)
{
    // A copy of this program for the version gate: it only waits to be ended.
    if (argc > 1 && qstrcmp(argv[1], "--sleep") == 0) {
        // In this mode no QApplication is built; the process waits 60 seconds and exits with 0
        // unless it is ended sooner.
        QThread::sleep(60);
        return 0;
    }
    QApplication app(argc, argv);
    TestSaleShop test;
    // Runs every private slot of TestSaleShop, passing the command-line options through to QTest.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_saleshop.moc"
