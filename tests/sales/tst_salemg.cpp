/*
 * Drives the sales-management ledger window and its setup dialog end to end against a live test
 * database, checking what the clerk sees. The fixture connects once, and `init` logs the test
 * dealer in before each test and seeds its shop row, whose `PrgPass` holds the encrypted login
 * password. Each test inserts car records with `car()` and ledger rows with `ledgerRow()`, builds
 * a `TFrmSaleMg` or `TFrmSaleMgSetup`, and lists the message boxes it expects in a
 * `MessageScript`. It then clicks buttons, menu actions or typed keys, and compares grid columns,
 * the `SeekCount` edit and the stored rows. `cleanup` removes the inserted rows and deletes the
 * global `DM`, so no test sees another's data.
 */
#include "app/FormRegistry.h"
#include "app/MainRules.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/PasswordHash.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgSetup.h"
#include "sales/Windows.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/RoundTripProxy.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {
// Shop number under which every row of these tests is inserted and the dealer logs in; the fixture
// is built with it as its only shop.
const QString kShop = QStringLiteral("T291");
}

// The sales-management ledger against the test server: both books' searches over car records in
// every state, the synchronisation, hiding, the row menu and its cash-receipt checks, the setup.
class TestSaleMg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void search_data();
    void search();
    void bookSwitchClearsWithoutSearch();
    void syncCopiesOnceAndAgainWhenHidden();
    void hiddenAndSyncedDealKeepsItsReceipt();
    void syncFailureAndEmptyYear();
    void purchaseBookHide_data();
    void purchaseBookHide();
    void rowMenuAndCashChecks_data();
    void rowMenuAndCashChecks();
    void exportOnEmptyGrid();
    void setupLoadsAndSaves();
    void setupRefusesBadRate_data();
    void setupRefusesBadRate();
    void setupRefusesUnfinishedRate_data();
    void setupRefusesUnfinishedRate();
    void menuOpensAfterThePassword();
    void captionButtonsStayRight();

private:
    // Inserts a car record for the logged-in dealer and `kShop` and returns the inserted row;
    // entries in `more` replace the defaults of the same key.
    QVariantHash car(int baseNo, const QString &state, const QVariantHash &more = {});
    // Inserts a ledger row linked to the given car row and returns its `SyncNo`; entries in `more`
    // replace the defaults.
    qint64 ledgerRow(const QVariantHash &car, const QVariantHash &more = {});
    // Returns the sorted texts of one grid column over the data rows, or an empty list when
    // nothing is listed or the field has no column.
    QStringList column(TFrmSaleMg &w, const QString &field) const;
    // Right-clicks the grid's row and clicks the item name of the menu it opens, as the clerk does.
    bool chooseRowCommand(TFrmSaleMg &w, int row, const char *name);

    // Record fixture shared by all tests; it holds the admin connection and the row inserter, and
    // removes what was inserted.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
};

namespace {
// Year prefix of every `day()` value; tests pin the clock inside this year so the rows fall in the
// window's default search year.
const QString kYear = QStringLiteral("2026");

// Builds a yyyymmdd day string from a month-day pair, e.g. `day("0310")` is `kYear` followed by
// "0310", eight characters in all.
QString day(const char *mmdd)
{
    return kYear + QLatin1String(mmdd);
}
} // namespace

void TestSaleMg::initTestCase()
{
    // Filled with the reason when the connection fails, so the skip message tells why.
    QString why;
    // Without a reachable test server every test is skipped with that reason rather than failing
    // one by one.
    if (!m_fx.connect(&why))
        QSKIP(qPrintable(why));
}

void TestSaleMg::init()
{
    // Each test starts from a reset context, so dealer fields changed by an earlier test do not
    // carry over.
    ResetContext();
    // Put back to 0 before every test because `setupLoadsAndSaves` raises it to 60000 for its
    // round-trip count.
    SqlConnection::setIdleCheckMs(0);
    // Set before the login; the search test uses the same name as the seller of the car the dealer
    // itself sold.
    TestDealer::dealer().shopName = QStringLiteral("시험상사");
    // Logs in without loading data; tests that need the data set call `DM->FDDataConnect()`
    // themselves.
    QVERIFY(TestDealer::login({.shop = kShop, .data = false}));
    // The city takes part in the encrypted login password below and in `SaleMgPasswordMatches`, so
    // it must be set before both.
    TestDealer::dealer().city = QStringLiteral("서울");
    // The shop row carries the login password encrypted from shop number, city and password; with
    // no access password stored this is what opens the ledger.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                         {{QStringLiteral("ShopNo"), kShop},
                          {QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                          {QStringLiteral("PrgPass"),
                           EncryptText(kShop + TestDealer::dealer().city + QStringLiteral("login1"))}});
}

void TestSaleMg::cleanup()
{
    // Deletes only the rows the fixture inserted, so each test begins with no cars, ledger rows or
    // settings of this shop.
    m_fx.removeRows();
    // `DM` is deleted after every test and nulled so no later code reaches a dangling pointer.
    delete DM;
    DM = nullptr;
}

QVariantHash TestSaleMg::car(int baseNo, const QString &state, const QVariantHash &more)
{
    // Defaults for a customer-brought car with no new plate; the old plate is built from the base
    // number, e.g. 101 gives "1가101" since 101 % 100 is 1.
    QVariantHash v{{QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                   {QStringLiteral("ShopNo"), kShop},
                   {QStringLiteral("BaseNo"), baseNo},
                   {QStringLiteral("State"), state},
                   {QStringLiteral("OldCarNo"), QStringLiteral("%1가%2").arg(baseNo % 100).arg(baseNo)},
                   {QStringLiteral("NewCarNo"), QVariant()},
                   {QStringLiteral("SaleGbn"), QStringLiteral("고객")}};
    // Later keys win, so a test can replace `OldCarNo`, `SaleGbn` or any default.
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    // The returned row is what `ledgerRow` reads `BaseNo` and `GoodNo` from.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), v);
}

qint64 TestSaleMg::ledgerRow(const QVariantHash &c, const QVariantHash &more)
{
    // Links the ledger row to the car through `BaseNo` and `GoodNo`; by default it is a visible
    // (`UseYN` "Y") dealt sale with both days on the tenth of March of `kYear`.
    QVariantHash v{{QStringLiteral("ShopNo"), kShop},
                   {QStringLiteral("BaseNo"), c.value(QStringLiteral("BaseNo"))},
                   {QStringLiteral("GoodNo"), c.value(QStringLiteral("GoodNo"))},
                   {QStringLiteral("SaleGbn"), QStringLiteral("매매")},
                   {QStringLiteral("UseYN"), QStringLiteral("Y")},
                   {QStringLiteral("SaleDay"), day("0310")},
                   {QStringLiteral("MeipDay"), day("0310")}};
    // Overrides replace defaults, e.g. `UseYN` "N" inserts a row already hidden from the book.
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    // Returns the `SyncNo` of the inserted row, which later queries use to read its `UseYN` back.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"), v)
        .value(QStringLiteral("SyncNo"))
        .toLongLong();
}

QStringList TestSaleMg::column(TFrmSaleMg &w, const QString &field) const
{
    QStringList out;
    // A result of 0 means the field has no column, and an empty list is returned.
    const int col = FindGridColumn(w.Columns(), field);
    // An empty date cell in the first data row is taken as an empty grid, since a grid with
    // nothing listed still has one blank row.
    if (col == 0 || w.SGMaster()->cells(TFrmSaleMg::ColInDate, 1).isEmpty())
        return out;
    // Row 0 is the header, so data starts at row 1.
    for (int r = 1; r < w.SGMaster()->rowCount(); ++r)
        out << w.SGMaster()->cells(col, r);
    // Sorted so the comparison does not depend on the order the search returns.
    out.sort();
    return out;
}

bool TestSaleMg::chooseRowCommand(TFrmSaleMg &w, int row, const char *name)
{
    StringGrid *grid = w.SGMaster();
    // The right-click lands on the centre of the row's old-plate cell, the way a clerk opens the
    // row menu.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                      grid->cellRect(TFrmSaleMg::ColOldCarNo, row).center());
    auto *menu = w.findChild<QMenu *>(QStringLiteral("PmSale"));
    auto *item = w.findChild<QAction *>(QLatin1String(name));
    // Returns false when the menu did not open or the item is hidden, so the caller's `QVERIFY`
    // fails instead of clicking nothing.
    if (!menu || !item || !menu->isVisible() || !item->isVisible())
        return false;
    // Clicks the item's own rectangle inside the open menu rather than triggering the action
    // directly, so the menu's visibility rules are part of the check.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

void TestSaleMg::search_data()
{
    QTest::addColumn<bool>("purchase");
    // "panel" means the plate edit of the main window, "RGSeekGbn" the purchase book's state
    // choice, and "StrMonth+EndMonth" a start month with the end fixed at 03.
    QTest::addColumn<QString>("control"); // filter edit (or StrMonth/EndMonth) set before the search
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("listed");

    // With no filter the sales book lists the brokered car 101 and the bought-and-sold car 102;
    // 104 and the hidden 105 never appear.
    const QStringList allSales{"1가101", "2가102"};
    QTest::newRow("sales book: own rows only") << false << QString() << QString() << "OldCarNo" << allSales;
    // The seller of a brokered deal is read from the car's own sale row, while the seller of a
    // bought car is read from its purchase row; both filters search `Old_SaleName`.
    QTest::newRow("seller of a brokered deal from its own row") << false << "Old_SaleName"
                                                                << "위탁"
                                                                << "OldCarNo" << QStringList{"1가101"};
    QTest::newRow("seller of a bought car from its purchase row") << false << "Old_SaleName"
                                                                  << "매도"
                                                                  << "OldCarNo" << QStringList{"2가102"};
    // For 102 the listed new plate is the sale row's new plate; for 101, which has none, it is its
    // own plate.
    QTest::newRow("computed plate after sale")
        << false << QString() << QString() << "NewCarNo" << QStringList{"1가101", "새9999"};
    QTest::newRow("new plate filter on the computed plate") << false << "NewCarNo"
                                                            << "1가101"
                                                            << "OldCarNo" << QStringList{"1가101"};
    // Only an end month of 02: 101, sold on 0210, is inside; 102, sold on 0310, falls after it.
    QTest::newRow("end month only") << false << "EndMonth"
                                    << "02"
                                    << "OldCarNo" << QStringList{"1가101"};
    // Start 05 after end 03 gives an empty list with no error.
    QTest::newRow("start after end lists nothing") << false << "StrMonth+EndMonth"
                                                   << "05"
                                                   << "OldCarNo" << QStringList{};
    // The apostrophe and the percent sign are bound as plain text: the apostrophe finds the one
    // buyer whose name contains it, and the percent sign matches no name at all.
    QTest::newRow("a quote is matched as text") << false << "BuyName"
                                                << "O'"
                                                << "OldCarNo" << QStringList{"2가102"};
    QTest::newRow("a wildcard is matched as text") << false << "BuyName"
                                                   << "%"
                                                   << "OldCarNo" << QStringList{};
    // The purchase book lists a purchase once for every partner record of the same base number, so
    // car 103 appears twice, once under each later plate.
    QTest::newRow("purchase book: once per partner row")
        << true << QString() << QString() << "NewCarNo" << QStringList{"", "2가102", "3가103", "3가103b"};
    // Seek state 1 keeps the cars still presented, 2 the sold ones.
    QTest::newRow("purchase book: presented only") << true << "RGSeekGbn"
                                                   << "1"
                                                   << "NewCarNo" << QStringList{"", "3가103"};
    QTest::newRow("purchase book: sold only") << true << "RGSeekGbn"
                                              << "2"
                                              << "NewCarNo" << QStringList{"2가102", "3가103b"};
    // The main window's plate is the listed car's own (after a sale in the purchase book); this window's
    // "전차번호" is the car before (the purchase row's plate in the sales book).
    QTest::newRow("sales book: the main window's plate") << false << "panel"
                                                         << "2가1"
                                                         << "OldCarNo" << QStringList{"2가102"};
    QTest::newRow("sales book: the main window's plate is not the one before") << false << "panel"
                                                                               << "구2"
                                                                               << "OldCarNo" << QStringList{};
    QTest::newRow("sales book: 전차번호 on the purchase row") << false << "OldCarNo"
                                                              << "구2"
                                                              << "OldCarNo" << QStringList{"2가102"};
    QTest::newRow("purchase book: the main window's plate after the sale")
        << true << "panel"
        << "103b"
        << "NewCarNo" << QStringList{"3가103b"};
    QTest::newRow("purchase book: 전차번호 on the purchase row") << true << "OldCarNo"
                                                                 << "구2"
                                                                 << "NewCarNo" << QStringList{"2가102"};
    QTest::newRow("purchase book: 전차번호 is not the plate after") << true << "OldCarNo"
                                                                    << "103b"
                                                                    << "NewCarNo" << QStringList{};
    // Employee filters read the purchase row's buyer employee and the sale row's seller employee,
    // so the same names find different cars in each book.
    QTest::newRow("sales book: 매입사원") << false << "MeipEmpName"
                                          << "김매"
                                          << "OldCarNo" << QStringList{"2가102"};
    QTest::newRow("sales book: 판매사원") << false << "SaleEmpName"
                                          << "이판"
                                          << "OldCarNo" << QStringList{"1가101"};
    QTest::newRow("purchase book: 매입사원") << true << "MeipEmpName"
                                             << "최매"
                                             << "NewCarNo" << QStringList{"3가103", "3가103b"};
    QTest::newRow("purchase book: 판매사원") << true << "SaleEmpName"
                                             << "정판"
                                             << "NewCarNo" << QStringList{"2가102"};
}

void TestSaleMg::search()
{
    QFETCH(bool, purchase);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QStringList, listed);
    // The pinned clock keeps the window's default year equal to `kYear` whatever day the tests run
    // on.
    ClockPin pin(QDate(2026, 6, 1));

    // 101: brokered, sold ("매도", no new plate). 102: bought (purchase row) and sold under a new plate.
    // 103: bought, one partner presented and one sold. 104: a sales-book row whose own row is "상사매입".
    const QVariantHash b101 = car(101, QStringLiteral("매도"),
                                  {{QStringLiteral("SaleName"), QStringLiteral("박위탁")},
                                   {QStringLiteral("SaleNo"), 1},
                                   {QStringLiteral("SaleDay"), day("0210")}});
    // Brokered deal for 101, sold on 0210, with the buyer and seller employee the filters look
    // for.
    ledgerRow(b101, {{QStringLiteral("SaleGbn"), QStringLiteral("알선위탁")},
                     {QStringLiteral("SaleDay"), day("0210")},
                     {QStringLiteral("BuyName"), QStringLiteral("최구매")},
                     {QStringLiteral("SaleEmpName"), QStringLiteral("이판매")}});
    // 102 has a purchase record under an older plate and a sale record under a new plate; the
    // ledger row of each carries different employees.
    const QVariantHash p102 = car(102, QStringLiteral("상사매입"),
                                  {{QStringLiteral("OldCarNo"), QStringLiteral("구2가102")},
                                   {QStringLiteral("SaleName"), QStringLiteral("이매도")},
                                   {QStringLiteral("SaleNo"), 2},
                                   {QStringLiteral("SaleDay"), day("0105")}});
    const QVariantHash s102 = car(102, QStringLiteral("매도"),
                                  {{QStringLiteral("SaleName"), QStringLiteral("시험상사")},
                                   {QStringLiteral("NewCarNo"), QStringLiteral("새9999")},
                                   {QStringLiteral("SaleNo"), 3},
                                   {QStringLiteral("SaleDay"), day("0310")}});
    ledgerRow(s102, {{QStringLiteral("BuyName"), QStringLiteral("O'Neil")},
                     {QStringLiteral("MeipEmpName"), QStringLiteral("김매입")}});
    ledgerRow(p102, {{QStringLiteral("MeipDay"), day("0105")},
                     {QStringLiteral("SaleEmpName"), QStringLiteral("정판매")}});
    // 103 is bought once, with one partner record still presented and one sold, each given its own
    // plate.
    const QVariantHash p103 = car(103, QStringLiteral("상사매입"), {{QStringLiteral("SaleNo"), 4}});
    car(103, QStringLiteral("제시(상사)"), {{QStringLiteral("OldCarNo"), QStringLiteral("3가103")}});
    car(103, QStringLiteral("매도"),
        {{QStringLiteral("OldCarNo"), QStringLiteral("3가103b")}, {QStringLiteral("SaleNo"), 5}});
    ledgerRow(p103, {{QStringLiteral("MeipDay"), day("0220")},
                     {QStringLiteral("MeipEmpName"), QStringLiteral("최매입")}});
    const QVariantHash p104 = car(104, QStringLiteral("상사매입"), {{QStringLiteral("SaleNo"), 6}});
    // 104's own record is a purchase, so only its purchase row exists and the sales book has
    // nothing to list for it.
    ledgerRow(p104); // in the sales book its own row is not a sale: never listed there
    const QVariantHash hidden = car(105, QStringLiteral("매도"), {{QStringLiteral("SaleNo"), 7}});
    // Hidden from the start, so no data row expects car 105.
    ledgerRow(hidden, {{QStringLiteral("UseYN"), QStringLiteral("N")}});

    // Only the panel rows connect the data set and build the main window; for the others the
    // window is created with the unmade fixture.
    MainWindowFixture main;
    if (control == QLatin1String("panel")) {
        QVERIFY(DM->FDDataConnect());
        main.make();
        main->findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->setText(text);
    }
    // Inside the main window, as the program shows it: the window's own "전차번호" is not the panel's.
    TFrmSaleMg w(TestDealer::dealer(), main.get());
    // Index 1 switches the window to the purchase book before any filter is set.
    if (purchase)
        w.findChild<RadioGroup *>(QStringLiteral("RGSaleGbn"))->setItemIndex(1);
    if (control == QLatin1String("panel")) {
        // The window's own plate edit stays empty, so in panel rows the filter can only come from
        // the main window's edit.
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->text(), QString());
    } else if (control == QLatin1String("RGSeekGbn")) {
        // Cleared to -1 first so the index set next is a change, and that set runs with signals
        // blocked so its change handling does not act before the explicit search.
        w.findChild<RadioGroup *>(control)->setItemIndex(-1);
        QSignalBlocker block(w.findChild<RadioGroup *>(control));
        w.findChild<RadioGroup *>(control)->setItemIndex(text.toInt());
    } else if (control == QLatin1String("StrMonth+EndMonth")) {
        w.findChild<QComboBox *>(QStringLiteral("StrMonth"))->setCurrentText(text);
        w.findChild<QComboBox *>(QStringLiteral("EndMonth"))->setCurrentText(QStringLiteral("03"));
    } else if (control.endsWith(QLatin1String("Month"))) {
        w.findChild<QComboBox *>(control)->setCurrentText(text);
    } else if (!control.isEmpty()) {
        w.findChild<QLineEdit *>(control)->setText(text);
    }
    // No expectations, so the search is expected to raise no message.
    MessageScript script;
    w.BtnSeekClick();
    QCOMPARE(column(w, field), listed);
    // The count edit must agree with the number of listed rows, 0 for an empty list.
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(), QString::number(listed.size()));
}

void TestSaleMg::bookSwitchClearsWithoutSearch()
{
    ClockPin pin(QDate(2026, 6, 1));
    const QVariantHash p = car(201, QStringLiteral("상사매입"), {{QStringLiteral("SaleNo"), 1}});
    ledgerRow(p);
    TFrmSaleMg w(TestDealer::dealer());
    auto *book = w.findChild<RadioGroup *>(QStringLiteral("RGSaleGbn"));
    // Switching to the purchase book shows the seek-state choice.
    book->setItemIndex(1);
    QVERIFY(w.findChild<RadioGroup *>(QStringLiteral("RGSeekGbn"))->isVisibleTo(&w));
    w.BtnSeekClick();
    // Two rows are the header and the single purchase.
    QCOMPARE(w.SGMaster()->rowCount(), 2);
    QVERIFY(!w.SGMaster()->cells(TFrmSaleMg::ColInDate, 1).isEmpty());
    // Back to the sales book with no search: the grid is emptied and the seek-state choice is
    // hidden again.
    book->setItemIndex(0);
    QVERIFY(w.SGMaster()->cells(TFrmSaleMg::ColInDate, 1).isEmpty());
    QVERIFY(!w.findChild<RadioGroup *>(QStringLiteral("RGSeekGbn"))->isVisibleTo(&w));
}

void TestSaleMg::syncCopiesOnceAndAgainWhenHidden()
{
    ClockPin pin(QDate(2026, 6, 1));
    // Shop amounts 1, 2, 3 and 4 make each one traceable; the copied purchase row takes the park
    // amount (1) and the purchase registration amount (4).
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopSaleInfo (ShopNo, ShopParkAmt, ShopCommi, CustRegiAmt, "
                       "MeipRegiAmt) VALUES (:S, 1, 2, 3, 4)"),
        {{QStringLiteral("S"), kShop}});
    // 301 is bought on 0105 for 1,100,000 and sold to the shop's own book, 302 is sold in
    // December, 303 has a state that is not synced, and 304 lies in the year before.
    car(301, QStringLiteral("상사매입"),
        {{QStringLiteral("SaleNo"), 1},
         {QStringLiteral("SaleDay"), day("0105")},
         {QStringLiteral("SaleAmt"), "1100000"}});
    car(301, QStringLiteral("매도"),
        {{QStringLiteral("SaleNo"), 2},
         {QStringLiteral("SaleDay"), day("0301")},
         {QStringLiteral("SaleGbn"), QStringLiteral("상사")}});
    car(302, QStringLiteral("매도"),
        {{QStringLiteral("SaleNo"), 3}, {QStringLiteral("SaleDay"), day("1201")}});
    car(303, QStringLiteral("반환"),
        {{QStringLiteral("SaleNo"), 4}, {QStringLiteral("SaleDay"), day("0301")}});
    car(304, QStringLiteral("매도"),
        {{QStringLiteral("SaleNo"), 5}, {QStringLiteral("SaleDay"), "20250301"}});

    TFrmSaleMg w(TestDealer::dealer());
    {
        MessageScript script;
        // With no months chosen the whole year is synced: 301 and 302 are copied, 303 and 304 are
        // not, hence two.
        script.expect(QStringLiteral("판매관리대장으로 싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("차량내역이 2건이 싱크되었습니다.."));
        w.BtnSYNCClick(); // no months: the whole year
    }
    // 301's shop sale becomes a dealt (매매) row and 302's customer sale a brokered (알선위탁) row.
    QCOMPARE(column(w, QStringLiteral("SaleGbn")), (QStringList{"매매", "알선위탁"}));
    const QVariant bought =
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT CONCAT(MeipDay, '/', MeipAmt, '/', ShopParkAmt, '/', "
                                      "MeipRegiAmt) FROM TBL_JH_Sale_Manager WHERE ShopNo = :S "
                                      "AND SaleGbn = '매매'"),
                       {{QStringLiteral("S"), kShop}});
    // The dealt row's purchase day and amount come from 301's purchase record and the two fees
    // from the shop settings.
    QCOMPARE(bought.toString(), day("0105") + QStringLiteral("/1100000/1/4"));
    {
        MessageScript script;
        // A second sync finds nothing left to copy, so each deal is copied once.
        script.expect(QStringLiteral("싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("SYNC차량이 존재하지 않습니다."));
        w.BtnSYNCClick();
    }
    // Hiding a deal: the list loses it, the next SYNC copies it again.
    w.SetCurrentRow(1);
    // Kept to read the hidden row back after the next sync.
    const QString hiddenSync = w.RowValue(QStringLiteral("SyncNo"));
    {
        MessageScript script;
        script.expect(QStringLiteral("판매대장애서 차량을 삭제하시겠습니까?"), mrYes)
            .expect(QStringLiteral("삭제 되었습니다..판매대장을 확인해주세요.."));
        // N21 hides the current row of the sales book after the confirmation, and the list is
        // searched again.
        QVERIFY(triggerAction(&w, "N21"));
    }
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(), QStringLiteral("1"));
    {
        MessageScript script;
        script.expect(QStringLiteral("싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("1건이 싱크되었습니다.."));
        // The hidden deal counts as not synced, so it is copied once more as a new row.
        w.BtnSYNCClick();
    }
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(), QStringLiteral("2"));
    // The hidden row stays hidden; the copy is a separate row, not the old one revived.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT UseYN FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                            {{QStringLiteral("N"), hiddenSync}})
                 .toString(),
             QStringLiteral("N"));
    // The purchase book copies the purchase row; months bound it.
    w.findChild<RadioGroup *>(QStringLiteral("RGSaleGbn"))->setItemIndex(1);
    // End month 01 bounds the purchase-book sync, so only 301's purchase on 0105 is inside.
    w.findChild<QComboBox *>(QStringLiteral("EndMonth"))->setCurrentText(QStringLiteral("01"));
    {
        MessageScript script;
        script.expect(QStringLiteral("매입관리대장으로 싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("1건이 싱크되었습니다.."));
        w.BtnSYNCClick();
    }
}

// The seller's fee of a brokered deal receipted, its row deleted (삭제) and the deal synced again:
// the new row carries the receipt, so the window and the server both refuse a second receipt of the
// fee.
void TestSaleMg::hiddenAndSyncedDealKeepsItsReceipt()
{
    ClockPin pin(QDate(2026, 6, 1));
    car(601, QStringLiteral("매도"),
        {{QStringLiteral("SaleNo"), 1},
         {QStringLiteral("SaleDay"), day("0301")},
         {QStringLiteral("SaleCommi"), "220000"}});
    TFrmSaleMg w(TestDealer::dealer());
    // Shown so the button click and the right-click menu act on visible widgets.
    w.show();
    {
        MessageScript script;
        script.expect(QStringLiteral("판매관리대장으로 싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("차량내역이 1건이 싱크되었습니다.."));
        QVERIFY(click(&w, "BtnSYNC"));
    }
    const QString first = column(w, QStringLiteral("SyncNo")).value(0);
    QCOMPARE(column(w, QStringLiteral("SaleGbn")), QStringList{QStringLiteral("알선위탁")});
    // The seller's fee receipted, as the issue dialog records it.
    auto gov = TestDb::association();
    const QVariantHash fee{{QStringLiteral("ShopNo"), kShop},
                           {QStringLiteral("SyncNo"), first},
                           {QStringLiteral("TotalAmt"), "220000"},
                           {QStringLiteral("AmtTax"), "20000"},
                           {QStringLiteral("BillGbn"), QStringLiteral("매도인수수료")},
                           {QStringLiteral("DocGbn"), QStringLiteral("일반")}};
    // Starts a pending receipt of the seller's fee for a given ledger row and returns its
    // management key; the later `SyncNo` binding replaces the one in `fee`.
    const auto pending = [&](const QString &syncNo) {
        SqlQuery q(gov.get());
        q.setSql(QStringLiteral("CALL SP_JH_CashBillPending(:ShopNo, NULL, :SyncNo, NULL, NULL, NULL, NULL, "
                                ":TotalAmt, :AmtTax, NULL, NULL, :BillGbn, :DocGbn, NULL)"));
        for (auto it = fee.begin(); it != fee.end(); ++it)
            q.bind(it.key(), it.value());
        q.bind(QStringLiteral("SyncNo"), syncNo);
        q.open();
        return q.str(QStringLiteral("MgKey"));
    };
    QVariantHash save = fee;
    save.insert(QStringLiteral("MgKey"), pending(first));
    // Records the pending receipt as issued, which marks the first row's seller fee as receipted.
    TestDb::exec(
        *gov,
        QStringLiteral("CALL SP_JH_CashBillSendSave(:MgKey, :ShopNo, '처리되었습니다', :SyncNo, NULL, "
                       "NULL, NULL, NULL, :TotalAmt, :AmtTax, NULL, NULL, :BillGbn, :DocGbn, NULL)"),
        save);
    {
        MessageScript script;
        script.expect(QStringLiteral("판매대장애서 차량을 삭제하시겠습니까?"), mrYes)
            .expect(QStringLiteral("삭제 되었습니다..판매대장을 확인해주세요.."));
        // Hides the receipted row through its own row menu; the re-search lists nothing.
        QVERIFY(chooseRowCommand(w, 1, "N21"));
    }
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(), QStringLiteral("0"));
    {
        MessageScript script;
        script.expect(QStringLiteral("판매관리대장으로 싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("차량내역이 1건이 싱크되었습니다.."));
        QVERIFY(click(&w, "BtnSYNC"));
    }
    const QString second = column(w, QStringLiteral("SyncNo")).value(0);
    // The copy is a new ledger row with a different `SyncNo`.
    QVERIFY(!second.isEmpty() && second != first);
    {
        MessageScript script;
        script.expect(QStringLiteral("매도인 수수료를 현금영수증을 이미 발행 하였습니다.."));
        // The window refuses a second seller-fee receipt on the new row, so the receipt followed
        // the deal to its copy.
        QVERIFY(chooseRowCommand(w, 1, "N18"));
    }
    // The new row's receipt past the window's check.
    try {
        // Bypassing the window, the procedure must throw; reaching `QFAIL` means the server let a
        // second receipt start.
        pending(second);
        QFAIL("a second receipt of the seller's fee was begun");
    } catch (const SqlError &e) {
        QCOMPARE(e.message(), QStringLiteral("이미 현금영수증이 발행된 내역입니다."));
    }
}

void TestSaleMg::purchaseBookHide_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("useYN");
    QTest::newRow("confirmed: hidden from the book") << int(mrYes) << "N";
    QTest::newRow("cancelled: stays") << int(mrNo) << "Y";
}

void TestSaleMg::purchaseBookHide()
{
    QFETCH(int, answer);
    QFETCH(QString, useYN);
    ClockPin pin(QDate(2026, 6, 1));
    // A purchase-book row with a purchase day of 0402, inside the default year.
    const qint64 syncNo = ledgerRow(car(501, QStringLiteral("상사매입"), {{QStringLiteral("SaleNo"), 1}}),
                                    {{"MeipDay", day("0402")}});
    TFrmSaleMg w(TestDealer::dealer());
    w.findChild<RadioGroup *>(QStringLiteral("RGSaleGbn"))->setItemIndex(1);
    {
        MessageScript none;
        // With nothing listed the hide action does nothing and asks nothing; the search that
        // follows lists the row.
        QVERIFY(triggerAction(&w, "N23")); // an empty list: nothing asked
        w.BtnSeekClick();
    }
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(), QStringLiteral("1"));
    w.SetCurrentRow(1);
    {
        MessageScript script;
        script.expect(QStringLiteral(
                          "매입대장애서 차량을 삭제하시겠습니까?<br/>삭제후에는 제시매도 대장에서 다시 SYNC"),
                      answer);
        // The success message comes only after a confirmed hide; a cancel shows nothing more.
        if (answer == mrYes)
            script.expect(QStringLiteral("삭제 되었습니다..매입대장을 확인해주세요.."));
        QVERIFY(triggerAction(&w, "N23"));
    }
    // Confirmed hides set `UseYN` to "N"; a cancelled one leaves "Y".
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT UseYN FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                            {{QStringLiteral("N"), syncNo}})
                 .toString(),
             useYN);
    // Searched again after the hide: the row is gone.
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(),
             answer == mrYes ? QStringLiteral("0") : QStringLiteral("1"));
}

void TestSaleMg::syncFailureAndEmptyYear()
{
    TFrmSaleMg w(TestDealer::dealer());
    // Changed after the window is built to a shop with no dealer row; the expected sync attempt
    // ends in the failure message.
    TestDealer::dealer().shopNo = QStringLiteral("T29X"); // no dealer row: the procedure refuses
    {
        MessageScript script;
        script.expect(QStringLiteral("싱크 하겠습니까?"), mrYes)
            .expect(QStringLiteral("싱크에 실패 하였습니다. 잠시후 다시 시도해 주세요.."));
        w.BtnSYNCClick();
    }
    // No year selected: sync and search each refuse with their own message before doing anything,
    // in the order scripted.
    w.findChild<QComboBox *>(QStringLiteral("YYYY"))->setCurrentIndex(-1);
    MessageScript script;
    script.expect(QStringLiteral("싱크할 년도를 선택해주세요.."))
        .expect(QStringLiteral("조회 년도를 선택해 주세요"));
    w.BtnSYNCClick();
    w.BtnSeekClick();
}

void TestSaleMg::rowMenuAndCashChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantHash>("amounts");
    QTest::addColumn<QString>("action");
    // N17 is the buyer-side receipt, checked against the sale amount in a dealt row and the buyer
    // commission in a brokered one; N18 is the seller-fee receipt.
    QTest::addColumn<QString>("message"); // empty: the issue starts
    QTest::newRow("dealt, no sale amount") << "매매" << QVariantHash{} << "N17"
                                           << "판매 금액이 입력 되지 않았습니다..";
    QTest::newRow("dealt, issued") << "매매" << QVariantHash{{"SaleAmt", 1000}, {"BuyCashYN", "Y"}} << "N17"
                                   << "차량 판매금액을 현금영수증을 이미 발행 하였습니다..";
    QTest::newRow("dealt, issue") << "매매" << QVariantHash{{"SaleAmt", 1000}} << "N17" << QString();
    // A sale amount alone does not pass the brokered check, which looks at the buyer commission.
    QTest::newRow("brokered, no buyer commission") << "알선위탁" << QVariantHash{{"SaleAmt", 1000}} << "N17"
                                                   << "매수인 수수료가 입력 되지 않았습니다..";
    QTest::newRow("brokered, buyer issued")
        << "알선위탁" << QVariantHash{{"BuyCommi", 10}, {"BuyCashYN", "Y"}} << "N17"
        << "매수인 수수료를 현금영수증을 이미 발행 하였습니다..";
    QTest::newRow("brokered, no seller commission") << "알선위탁" << QVariantHash{} << "N18"
                                                    << "매도인 수수료가 입력 되지 않았습니다..";
    QTest::newRow("brokered, seller issued")
        << "알선위탁" << QVariantHash{{"SaleCommi", 10}, {"SaleCashYN", "Y"}} << "N18"
        << "매도인 수수료를 현금영수증을 이미 발행 하였습니다..";
    QTest::newRow("brokered, seller issue")
        << "알선위탁" << QVariantHash{{"SaleCommi", 10}} << "N18" << QString();
}

void TestSaleMg::rowMenuAndCashChecks()
{
    QFETCH(QString, kind);
    QFETCH(QVariantHash, amounts);
    QFETCH(QString, action);
    QFETCH(QString, message);
    ClockPin pin(QDate(2026, 6, 1));
    QVariantHash more = amounts;
    more.insert(QStringLiteral("SaleGbn"), kind);
    ledgerRow(car(401, QStringLiteral("매도"), {{QStringLiteral("SaleNo"), 1}}), more);
    // Without the service's address the issue that starts stops at once, saying so.
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("url"), QString());
    TFrmSaleMg w(TestDealer::dealer());
    MessageScript script;
    // Before a search the grid is empty and no row menu is given.
    QVERIFY(!w.RowMenu()); // empty list: no menu
    w.BtnSeekClick();
    QMenu *menu = w.RowMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PmSale"));
    // The seller-fee item is shown only for brokered rows.
    QCOMPARE(w.findChild<QAction *>(QStringLiteral("N18"))->isVisible(), kind == QStringLiteral("알선위탁"));
    script.expect(message.isEmpty() ? QStringLiteral("현금영수증 서비스 주소가 설정되지 않았습니다")
                                    : message);
    if (action == QLatin1String("N17"))
        w.N17Click();
    else
        w.N18Click();
}

void TestSaleMg::exportOnEmptyGrid()
{
    TFrmSaleMg w(TestDealer::dealer());
    MessageScript script;
    script.expect(QStringLiteral("조회내역이 없습니다. 조회후 확인해주세요.."))
        .expect(
            QStringLiteral("조회 종료일을 선택 하셔야 조회 가능 합니다!\r\r조회 종료일을 선택해 주세요!\r"))
        .expect(QStringLiteral("판매차량이 존재 하지 않습니다!\r\r먼저SYNC를 실행하시기 바랍니다!\r"));
    w.N1Click();
    QVERIFY(triggerAction(&w, "N7"));
    w.findChild<QComboBox *>(QStringLiteral("EndMonth"))->setCurrentText(QStringLiteral("12"));
    QVERIFY(triggerAction(&w, "N8"));
}

void TestSaleMg::setupLoadsAndSaves()
{
    {
        TFrmSaleMgSetup s(TestDealer::dealer());
        // With no settings row stored the amounts open as 0, the rate empty and the password
        // masked and empty.
        for (const char *name : {"ShopParkAmt", "ShopCommi", "CustRegiAmt", "MeipRegiAmt"})
            QCOMPARE(s.findChild<QLineEdit *>(QLatin1String(name))->text(), QStringLiteral("0"));
        QVERIFY(s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"))->text().isEmpty());
        QVERIFY(s.findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))->text().isEmpty());
        QCOMPARE(s.findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))->echoMode(), QLineEdit::Password);
        // Typed with a thousands separator; it is stored as 50000 and shown again as "50,000".
        s.findChild<QLineEdit *>(QStringLiteral("ShopParkAmt"))->setText(QStringLiteral("50,000"));
        // Typed key by key so the field counts as edited by the user.
        QTest::keyClicks(s.findChild<QLineEdit *>(QStringLiteral("SaleMgPass")), QStringLiteral("s3cret"));
        MessageScript script;
        script.expect(QStringLiteral("판매관리 환경설정을 저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장되었습니다.."));
        s.BtnSaveClick();
    }
    const auto stored = [this](const char *column) {
        return TestDb::scalar(*m_fx.admin,
                              QStringLiteral("SELECT %1 FROM TBL_JH_ShopSaleInfo WHERE ShopNo = :S")
                                  .arg(QLatin1String(column)),
                              {{QStringLiteral("S"), kShop}})
            .toString();
    };
    const QString hash = stored("SaleMgPass");
    // The stored value is a protected hash that verifies against the typed password, not the
    // password itself.
    QVERIFY(IsProtectedSaleMgPass(hash));
    QVERIFY(VerifySaleMgPass(QStringLiteral("s3cret"), hash));
    // While an access password is stored it opens the ledger and the login password does not.
    QVERIFY(MainRules::SaleMgPasswordMatches(DM->QryGov, kShop, TestDealer::dealer().city,
                                             QStringLiteral("s3cret")));
    QVERIFY(!MainRules::SaleMgPasswordMatches(DM->QryGov, kShop, TestDealer::dealer().city,
                                              QStringLiteral("login1")));
    QCOMPARE(stored("ShopParkAmt"), QStringLiteral("50000"));
    // An empty rate is stored as 0 with two decimals.
    QCOMPARE(stored("SaleVatRate"), QStringLiteral("0.00")); // empty rate: 0
    {
        // Untouched, the password stays; the rate is saved with its decimals.
        TFrmSaleMgSetup s(TestDealer::dealer());
        QCOMPARE(s.findChild<QLineEdit *>(QStringLiteral("ShopParkAmt"))->text(), QStringLiteral("50,000"));
        // Reopened, the password field does not carry the stored hash, and saving it untouched
        // keeps the hash as it was.
        QVERIFY(!s.findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))->text().contains(hash));
        s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"))->setText(QStringLiteral("12.53"));
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장되었습니다.."));
        s.BtnSaveClick();
    }
    QCOMPARE(stored("SaleMgPass"), hash);
    QCOMPARE(stored("SaleVatRate"), QStringLiteral("12.53"));
    {
        // Emptied, the dealer has no access password any more.
        TFrmSaleMgSetup s(TestDealer::dealer());
        QCOMPARE(s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"))->text(), QStringLiteral("12.53"));
        auto *pass = s.findChild<QLineEdit *>(QStringLiteral("SaleMgPass"));
        // Cleared by keys rather than `setText`, so the emptying counts as a user edit and removes
        // the stored password.
        pass->selectAll();
        QTest::keyClick(pass, Qt::Key_Delete);
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장되었습니다.."));
        s.BtnSaveClick();
    }
    QCOMPARE(stored("SaleMgPass"), QString());
    // Without an access password the login password opens the ledger, read in one round trip.
    RoundTripProxy proxy(DM->FDGov.params().port);
    SqlConnectParams through = DM->FDGov.params();
    through.port = proxy.port();
    SqlConnection association;
    association.setParams(through);
    association.open();
    // A long idle interval is set before counting; `init` puts it back for the next test.
    SqlConnection::setIdleCheckMs(60000);
    SqlQuery q(&association);
    const long before = proxy.roundTrips();
    QVERIFY(MainRules::SaleMgPasswordMatches(q, kShop, TestDealer::dealer().city, QStringLiteral("login1")));
    // With no access password stored, the check against the login password takes exactly one round
    // trip.
    QCOMPARE(proxy.roundTrips() - before, 1L);
    // The removed access password no longer opens the ledger.
    QVERIFY(!MainRules::SaleMgPasswordMatches(DM->QryGov, kShop, TestDealer::dealer().city,
                                              QStringLiteral("s3cret")));
}

namespace {
// The message shown for a refused rate, both while typing and on saving.
const QString kRateRefused =
    QStringLiteral("차주/판매자 납입부가세 율에는 소숫점 2자리까지의 숫자만 입력할 수 있습니다.");

// Counts this shop's settings rows, so a refused save can be shown to have stored nothing.
int storedSettings(SqlConnection &admin)
{
    return TestDb::scalar(admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_ShopSaleInfo WHERE ShopNo = :S"),
                          {{QStringLiteral("S"), kShop}})
        .toInt();
}
} // namespace

void TestSaleMg::setupRefusesBadRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refused"); // keys refused, each with the message
    QTest::addColumn<QString>("kept");
    QTest::newRow("third decimal") << "12.345" << 1 << "12.34";
    // Each letter is refused on its own, hence three messages and an empty field.
    QTest::newRow("letters") << "abc" << 3 << "";
    // Only the exponent letter is refused, so "1e2" leaves "12".
    QTest::newRow("exponent") << "1e2" << 1 << "12";
    // At most three whole digits, so the fourth key is refused and "1234" leaves "123".
    QTest::newRow("fourth whole digit") << "1234" << 1 << "123";
    QTest::newRow("two decimals pass") << "12.53" << 0 << "12.53";
}

// A rate the form does not allow is refused as it is typed, the message naming the field.
void TestSaleMg::setupRefusesBadRate()
{
    QFETCH(QString, typed);
    QFETCH(int, refused);
    QFETCH(QString, kept);
    TFrmSaleMgSetup s(TestDealer::dealer());
    auto *rate = s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"));
    // Cleared so the typed keys are checked from an empty field.
    rate->clear();
    MessageScript script;
    // One expected message per refused key.
    for (int i = 0; i < refused; ++i)
        script.expect(kRateRefused);
    QTest::keyClicks(rate, typed);
    QCOMPARE(rate->text(), kept);
}

void TestSaleMg::setupRefusesUnfinishedRate_data()
{
    QTest::addColumn<QString>("rate");
    QTest::newRow("point without decimals") << "12.";
    QTest::newRow("three decimals") << "12.345";
    QTest::newRow("letters") << "abc";
}

// A rate the typing check cannot see (left unfinished, or put in by the program) is refused on
// saving with the same message; nothing is asked or stored.
void TestSaleMg::setupRefusesUnfinishedRate()
{
    QFETCH(QString, rate);
    TFrmSaleMgSetup s(TestDealer::dealer());
    // `setText` bypasses the typing check, which is how an unfinished or program-set rate reaches
    // the save.
    s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"))->setText(rate);
    MessageScript script;
    script.expect(kRateRefused);
    s.BtnSaveClick();
    // The refused text is left as it was, for the user to correct.
    QCOMPARE(s.findChild<QLineEdit *>(QStringLiteral("SaleVatRate"))->text(), rate);
    // No settings row exists afterwards, so the save stopped before asking or storing.
    QCOMPARE(storedSettings(*m_fx.admin), 0);
}

void TestSaleMg::menuOpensAfterThePassword()
{
    QVERIFY(DM->FDDataConnect());
    // Registers the sales windows so the main window can open the ledger by its form name.
    registerSalesWindows();
    MainWindowFixture main;
    main.make()->show();
    // Switches and command states are applied so the main window's N23 action is enabled before it
    // is triggered.
    main->ApplySwitches();
    main->UpdateCommandStates();
    {
        MessageScript script;
        script.expect(QStringLiteral("암호가 바르지 않습니다."));
        // Runs inside the modal password dialog: a wrong password draws the scripted message and
        // keeps the dialog open, then the login password is accepted, since no access password is
        // stored.
        ModalHelper helper([](QWidget *modal) {
            auto *pass = modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass"));
            pass->setText(QStringLiteral("wrong"));
            QTest::keyClick(pass, Qt::Key_Return);
            pass->setText(QStringLiteral("login1"));
            QTest::keyClick(pass, Qt::Key_Return);
        });
        QVERIFY(triggerAction(main.get(), "N23"));
        // Confirms the dialog really appeared, so the form's opening below went through the
        // password.
        QVERIFY(helper.ran());
    }
    QVERIFY(main->FindForm(QStringLiteral("FrmSaleMg")));
    // Unregistered so later tests do not find the form registered.
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleMg"));
}

void TestSaleMg::captionButtonsStayRight()
{
    TFrmSaleMg w(TestDealer::dealer());
    w.show();
    // Two widths check that the caption buttons keep to the right edge however wide the window is.
    for (int width : {1100, 1500}) {
        w.resize(width, 600);
        QCoreApplication::processEvents();
        auto *caption = w.findChild<QWidget *>(QStringLiteral("PCaption"));
        const auto right = [&](const char *name) {
            // `QRect::right()` is x + width - 1, hence the + 1 to get the edge the next gap is
            // measured from.
            return w.findChild<QWidget *>(QLatin1String(name))->geometry().right() + 1;
        };
        const auto left = [&](const char *name) { return w.findChild<QWidget *>(QLatin1String(name))->x(); };
        // Exit sits 6 pixels from the caption's right edge, and each button to its left ends 4
        // pixels before the next.
        QCOMPARE(right("BtnExit"), caption->width() - 6);
        QCOMPARE(right("BtnSetup"), left("BtnExit") - 4);
        QCOMPARE(right("BtnCashBill"), left("BtnSetup") - 4);
        QCOMPARE(right("CashBillSeek"), left("BtnCashBill") - 4);
    }
    QVERIFY(!w.findChild<QWidget *>(QStringLiteral("BtnJoin"))->isVisible());
    // The year list opens on the clock's current year and ends at a fixed earliest year.
    QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("YYYY"))->currentText(),
             QString::number(Clock::today().year()));
    QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("YYYY"))
                 ->itemText(w.findChild<QComboBox *>(QStringLiteral("YYYY"))->count() - 1),
             QStringLiteral("2013"));
    // No start month is selected by default, which is why a sync with no months chosen covers the
    // whole year.
    QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("StrMonth"))->currentIndex(), -1);
}

QTEST_MAIN(TestSaleMg)
#include "tst_salemg.moc"
