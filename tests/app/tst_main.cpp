/*
 * Drives the main window, its child windows and tabs, the command tables, the search panel, the
 * login dialog and the dealer switch against a live test database, with Qt Test running each
 * private slot as a test. The suite set-up opens admin connections to the two schemas, points the
 * user configuration directory at a temporary folder and registers a test window factory for
 * FrmSaleShop. Each test starts from a reset global context and a logged-in test dealer, and
 * cleanup deletes DM and the rows the test dealers own. Tests build the window through
 * MainWindowFixture, answer message boxes in order through MessageScript and answer modal dialogs
 * through ModalHelper. They share TestDealer::dealer() and globals such as gOutIP and DM, so each
 * test sets the dealer fields it needs before ApplySwitches or the login runs.
 */
#include "app/AppControl.h"
#include "app/AppWindows.h"
#include "app/ChildForm.h"
#include "app/Commands.h"
#include "app/FormRegistry.h"
#include "app/UDocMail.h"
#include "app/ULogin.h"
#include "app/UMain.h"
#include "app/UShopChange.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "lib/USeek.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "platform/HostAddressLookup.h"
#include "platform/SettingsKey.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/ImageButton.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"
#include "widgets/WebPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

// The two dealer numbers the tests create and switch between; kDealers lists both so init and
// cleanup remove every row either owns, whatever a test left behind.
static const QString kShop = QStringLiteral("T7201");
static const QString kOtherShop = QStringLiteral("T7202");
static const TestDb::Dealers kDealers{.shops = {kShop, kOtherShop}};
// The message the login shows when its outside-address check fails; the tests that show a login
// expect it first whenever no IP-check service answers.
static const QString kIpFailed = QStringLiteral("아이피 확인서버가 문제가 있습니다.");

// The main window frame, its child windows and search panel, and the login dialog, on the real server.
class TestMain : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test and cleanupTestCase once after the
    // last; it calls init and cleanup around every test function, and around each row of a
    // data-driven one.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Each slot ending in _data fills the rows for the slot of the same name without the suffix;
    // the test slot reads them with QFETCH.
    void formOpenTwiceGivesOneWindow();
    void closingFreesWindowAndTab();
    void tabsFollowTheirWindows();
    void backgroundClickHidesTheIntake_data();
    void backgroundClickHidesTheIntake();
    void captionDoubleClickMaximisesAndRestores();
    void unregisteredCommandsAreDisabled();
    void commandTableMatchesTheWindow();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void ledgersClearTheSearchFirst_data();
    void ledgersClearTheSearchFirst();
    void newCarPriceKey_data();
    void newCarPriceKey();
    void typedSearchReachesTheChild();
    void popUpsShowTheirOwnCaptions();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void noticeWindowTakesTheClientArea();
    void pageCommandsNeedTheirHost_data();
    void pageCommandsNeedTheirHost();
    void versionGate_data();
    void versionGate();
    void startupConnectionMeetsTheWindow_data();
    void startupConnectionMeetsTheWindow();
    void searchPanelCascade();
    void searchPanelLookup();
    void clearAndToday();
    void switchesReachTheWindow_data();
    void switchesReachTheWindow();
    void switchingBarsKeepsTheWidth();
    void logOutOnCloseOnlyAfterLogin();
    void quitAsksFirst_data();
    void quitAsksFirst();
    void simpleLookupGate_data();
    void simpleLookupGate();

    // The login dialog and dealer switch tests; they insert their own dealer rows through shop()
    // and check the profile loaded into TestDealer::dealer().
    void loginEmptyPasswordTouchesNothing();
    void loginResultCodes_data();
    void loginResultCodes();
    void loginWrongPasswordThenRight();
    void loginOtherDealer_data();
    void loginOtherDealer();
    void loginIpCheck_data();
    void loginIpCheck();
    void loginLocalAddress_data();
    void loginLocalAddress();
    void loginTimerLoadsDealer();
    void loginTimerOpensNoticesAndEmployees_data();
    void loginTimerOpensNoticesAndEmployees();
    void noticePollingBlinks();
    void dealerSwitchUnknownName();
    void dealerSwitchReloadsDealer();
    void dealerSwitchUndoesOnDatabaseError_data();
    void dealerSwitchUndoesOnDatabaseError();
    void dealerSwitchWarnsAfterClosing();
    void dealerSwitchCountsEveryJob();
    void dealerSwitchReadsTheFlags_data();
    void dealerSwitchReadsTheFlags();

private:
    // Shows a login dialog and returns once its outside-address check has ended, with that check's
    // failure message already expected in script.
    std::unique_ptr<TFrmLogin> newLogin(MessageScript &script);
    // Inserts an open ShopInfo row in association 80 whose stored password matches what the login
    // derives from the dealer number, the association city and the typed password.
    void shop(const QString &no, const QString &password, const QString &state = QStringLiteral("영업"),
              const QString &useYN = QStringLiteral("Y"));
    // The user configuration directory for the whole run, so settings files the program writes
    // stay out of the real home.
    QTemporaryDir m_home;
    // Admin connections to the dealer schema (shop, employee, login and notice tables) and the
    // central schema (versions, car makers and associations).
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_central;
    // The association city read once from the central schema; shop() mixes it into every stored
    // password.
    QString m_city;
};

// A child window as later windows build them: a caption panel, an edit, a search that counts its
// runs, and the plate of the search panel as its load read it.
class TestForm : public TChildForm
{
public:
    // Takes the dealer as every child window does; the counters below start empty for each window
    // built.
    explicit TestForm(const Dealer &dealer) : TChildForm(dealer) {}
    // BtnSeekClick runs count here, so a test can tell whether a command also ran the window's
    // search after opening it.
    int searches = 0;
    // What the search panel's plate field held when Load ran, so a test can tell whether the panel
    // was cleared before or after the load.
    QString plateAtLoad;
    void Load() override { plateAtLoad = MainSearch().oldCarNoText; }
    void BtnSeekClick() override { ++searches; }
};

// Builds the test window under name: the title becomes its tab text, PCaption is the panel a
// double-click test finds, and the edit gives click tests a child widget; 400 x 300 leaves client
// area free beside it.
static TChildForm *testForm(const Dealer &dealer, const QString &name)
{
    auto *w = new TestForm(dealer);
    w->setObjectName(name);
    w->setWindowTitle(QStringLiteral("시험창"));
    auto *layout = new QVBoxLayout(w);
    auto *caption = new CaptionPanel(w);
    caption->setText(QStringLiteral("※ 시험"));
    caption->setObjectName(QStringLiteral("PCaption"));
    layout->addWidget(caption);
    layout->addWidget(new QLineEdit(w));
    w->resize(400, 300);
    return w;
}

// Registers a test window under name for as long as it lives.
struct ScopedForm
{
    // Registers a factory that builds testForm windows under name, so commands bound to that name
    // are enabled while the object lives.
    explicit ScopedForm(const QString &name) : m_name(name)
    {
        // The lambda captures name by value because the factory is called long after this
        // constructor's argument is gone.
        FormRegistry::RegisterForm(name, [name](const Dealer &d) { return testForm(d, name); });
    }
    // Unregistering on scope exit keeps later tests seeing the command disabled again, as
    // unregisteredCommandsAreDisabled expects for FrmMoveCalc.
    ~ScopedForm() { FormRegistry::UnregisterForm(m_name); }
    QString m_name;
};

void TestMain::initTestCase()
{
    QString why;
    // Without a reachable test database every test of the suite is skipped with the reason TestDb
    // gave.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    // Sends the program's per-user configuration into the temporary directory for this process and
    // any helpers it starts.
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    qputenv("PELMORA_FORCE_ONLINE", "1");
    // Tests that end the program, such as quitAsksFirst, afterwards check ProgramTerminating() and
    // find the window still shown, so the termination must leave the event loop running.
    SetTerminationStopsLoop(false);
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    m_city = TestDb::loginAssociationCity(*m_central);
    // FrmSaleShop stays registered for the whole run: many tests open it, and N8 is expected
    // enabled from the start.
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleShop"),
                               [](const Dealer &d) { return testForm(d, QStringLiteral("FrmSaleShop")); });
}

void TestMain::init()
{
    // Clears the global context and the termination flag a previous test may have set, so
    // ProgramTerminating() starts false.
    ResetContext();
    ResetProgramTermination();
    // Removes the stored settings key file, so keys such as SC and OF are read only as the current
    // test writes them.
    QFile::remove(SettingsKey::filePath());
    SqlConnection::setIdleCheckMs(0);
    // The program ID the login rows carry; logOutOnCloseOnlyAfterLogin inserts its row under the
    // same PC-T72.
    gPrgID = QStringLiteral("PC-T72");
    // Logs the test dealer in with no association overrides; tests then change single fields of
    // TestDealer::dealer() as they need.
    QVERIFY(TestDealer::login({.gov = {}}));
    // Every row of the test dealers, also those an interrupted run left.
    TestDb::removeDealerRows(*m_admin, kDealers);
}

void TestMain::cleanup()
{
    // Removes any host address lookup loginLocalAddress installed, so later logins use the default
    // lookup.
    SetHostAddressLookup({});
    // Deleting and nulling DM drops the data module and any connection a test altered, as
    // versionGate does with a wrong password.
    delete DM;
    DM = nullptr;
    // Removes only the version rows versionGate inserted, which it marks with Content 'tst_main'.
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_VER_Sangsa WHERE Content = 'tst_main'"));
    TestDb::removeDealerRows(*m_admin, kDealers);
}

void TestMain::cleanupTestCase()
{
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
}

void TestMain::shop(const QString &no, const QString &password, const QString &state, const QString &useYN)
{
    // The row is open in association 80, complex '01' and sub-number '1' unless state or useYN say
    // otherwise; the password column holds EncryptText of number, city and password, so
    // shop("T7201", "pw1") stores EncryptText("T7201" + city + "pw1").
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, UseYN, PrgPass, "
            "DanjiNo, GovSubNo) VALUES ('80', :S, :N, :SN, :St, :U, :P, '01', '1')"),
        {{QStringLiteral("S"), no},
         {QStringLiteral("N"), QStringLiteral("시험상사") + no},
         {QStringLiteral("SN"), QStringLiteral("시험") + no},
         {QStringLiteral("St"), state},
         {QStringLiteral("U"), useYN},
         {QStringLiteral("P"), EncryptText(no + m_city + password)}});
}

std::unique_ptr<TFrmLogin> TestMain::newLogin(MessageScript &script)
{
    // Expected before show, because the outside-address check starts with the dialog and may
    // report at once.
    script.expect(kIpFailed); // no IP-check host in the test configuration
    auto login = std::make_unique<TFrmLogin>();
    login->show();
    // Waits until the dialog reports its check ended, so a following BtnOkClick does not wait on
    // it.
    if (!QTest::qWaitFor([&login] { return login->OutsideIpChecked(); }))
        QTest::qFail("the outside-address check did not end", __FILE__, __LINE__);
    return login;
}

void TestMain::formOpenTwiceGivesOneWindow()
{
    // Opens a child twice under differently cased names and checks the second open returns the
    // first window, un-minimised, with one tab throughout.
    MainWindowFixture main;
    main.showBeforeLogin();
    // PMain is the start page; it shows only while no child window is shown normally.
    auto *pMain = main->findChild<QWidget *>(QStringLiteral("PMain"));
    auto *tabs = main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    QVERIFY(pMain->isVisible());
    // The name is matched without regard to case: the lower-case name finds the registered
    // FrmSaleShop and the window carries the registered spelling.
    QWidget *first = main->FormOpen(QStringLiteral("frmsaleshop"));
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("FrmSaleShop"));
    QVERIFY(!pMain->isVisible());
    QCOMPARE(tabs->count(), 1);
    auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    QVERIFY(sub);
    // Only a minimised child: after UpdateMainPanel the start page shows again.
    sub->showMinimized();
    main->UpdateMainPanel();
    QVERIFY(pMain->isVisible()); // only a minimised child: the start page shows
    // The open window is found whatever the case of its name.
    QCOMPARE(main->FindForm(QStringLiteral("FRMSALESHOP")), first);
    QWidget *second = main->FormOpen(QStringLiteral("FRMSaleShop"));
    QCOMPARE(second, first);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(main->ChildForms().size(), 1);
    QCOMPARE(tabs->count(), 1);
    // An unregistered name opens nothing and returns null.
    QVERIFY(!main->FormOpen(QStringLiteral("FrmNoSuchWindow")));
}

void TestMain::closingFreesWindowAndTab()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    QPointer<QWidget> child = main->FormOpen(QStringLiteral("FrmSaleShop"));
    auto *tabs = main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    QVERIFY(child);
    // Closing the sub-window deletes the child later, from the event loop; the QPointer turns null
    // then, hence the QTRY wait.
    qobject_cast<QMdiSubWindow *>(child->parentWidget())->close();
    QTRY_VERIFY(child.isNull());
    QCOMPARE(tabs->count(), 0);
    QTRY_VERIFY(main->findChild<QWidget *>(QStringLiteral("PMain"))->isVisible());
    // Opening again makes a new window.
    QVERIFY(main->FormOpen(QStringLiteral("FrmSaleShop")));
    QCOMPARE(tabs->count(), 1);
}

void TestMain::tabsFollowTheirWindows()
{
    // A second registered name, so two windows with two tabs can be open at once.
    const ScopedForm other(QStringLiteral("FrmMoveCalc"));
    MainWindowFixture main;
    main.showBeforeLogin();
    auto *tabs = main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    QWidget *first = main->FormOpen(QStringLiteral("FrmSaleShop"));
    QWidget *second = main->FormOpen(QStringLiteral("FrmMoveCalc"));
    QVERIFY(first && second);
    QCOMPARE(tabs->count(), 2);
    // The window opened last has the current tab, at index 1.
    QCOMPARE(tabs->currentIndex(), 1);
    // A title set later is the tab's text.
    second->setWindowTitle(QStringLiteral("이전비용"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("이전비용"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("시험창"));
    // A click on a tab brings its window to the front; a window made active makes its tab current.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(qobject_cast<QMdiSubWindow *>(first->parentWidget())->mdiArea()->activeSubWindow(),
             first->parentWidget());
    QCOMPARE(tabs->currentIndex(), 0);
    main->FormToFront(second);
    QCOMPARE(tabs->currentIndex(), 1);
    // The first window gone, the other keeps its tab.
    QPointer<QWidget> gone = first;
    // ChildFormClose closes the window through the main window; the deletion is again deferred, so
    // the wait is by QTRY.
    main->ChildFormClose(static_cast<TChildForm *>(first));
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("이전비용"));
    // The main window goes with a child still open.
    main.reset();
}

// A click on a tab or on the window's own background hides the intake window; a click inside a child
// window does not.
void TestMain::backgroundClickHidesTheIntake_data()
{
    // place names where the click lands; hides says whether the intake window must be hidden
    // afterwards.
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("hides");
    QTest::newRow("tab") << "tab" << true;
    QTest::newRow("client area beside the child") << "area" << true;
    QTest::newRow("button panel's background") << "panel" << true;
    QTest::newRow("child window's background") << "child" << false;
    QTest::newRow("child window's edit") << "edit" << false;
}

void TestMain::backgroundClickHidesTheIntake()
{
    QFETCH(QString, place);
    QFETCH(bool, hides);
    MainWindowFixture main;
    main.showBeforeLogin();
    QWidget *child = main->FormOpen(QStringLiteral("FrmSaleShop"));
    QVERIFY(child);
    // The intake window is a plain top-level widget registered as the main window's CarIn window
    // for the test.
    QWidget intake;
    intake.setWindowTitle(QStringLiteral("제시입력"));
    intake.resize(200, 100);
    intake.show();
    TFrmMain::KeepOwnWindow(TFrmMain::OwnWindow::CarIn, &intake);
    // The guard clears the registration before the stack widget dies, so no later test reaches a
    // deleted window through it.
    const auto forget = qScopeGuard([] { TFrmMain::KeepOwnWindow(TFrmMain::OwnWindow::CarIn, nullptr); });

    QWidget *target = nullptr;
    QPoint at;
    if (place == QLatin1String("tab")) {
        auto *tabs = main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
        target = tabs;
        at = tabs->tabRect(0).center();
    } else if (place == QLatin1String("area")) {
        QWidget *viewport = main->findChild<QMdiArea *>(QStringLiteral("MdiArea"))->viewport();
        target = viewport;
        // Five pixels in from the viewport's bottom-right corner, checked to lie outside the
        // child's sub-window, so the click lands on the bare client area.
        at = QPoint(viewport->width() - 5, viewport->height() - 5);
        QVERIFY(!child->parentWidget()->geometry().contains(at));
    } else if (place == QLatin1String("panel")) {
        // Three pixels in from the right edge of P3 at half height; when a widget lies there the
        // click goes to it in its own coordinates, but never to a button, which would run a
        // command.
        auto *panel = main->findChild<QWidget *>(QStringLiteral("P3"));
        target = panel;
        at = QPoint(panel->width() - 3, panel->height() / 2);
        QWidget *under = panel->childAt(at);
        QVERIFY2(!qobject_cast<QAbstractButton *>(under), "a button lies under the point");
        if (under) {
            at = under->mapFrom(panel, at);
            target = under;
        }
    } else if (place == QLatin1String("child")) {
        target = child;
        at = QPoint(child->width() / 2, child->height() - 5);
        // The middle of the child's bottom edge, checked to have no widget under it, so the click
        // lands on the child's own background.
        QVERIFY(!child->childAt(at));
    } else {
        // The child's line edit, clicked at its centre.
        target = child->findChild<QLineEdit *>();
        at = target->rect().center();
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QCOMPARE(intake.isHidden(), hides);
}

void TestMain::captionDoubleClickMaximisesAndRestores()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    QWidget *child = main->FormOpen(QStringLiteral("FrmSaleShop"));
    auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    auto *caption = child->findChild<QWidget *>(QStringLiteral("PCaption"));
    // A double-click on the caption panel maximises the sub-window and a second restores it.
    QTest::mouseDClick(caption, Qt::LeftButton);
    QVERIFY(sub->isMaximized());
    QTest::mouseDClick(caption, Qt::LeftButton);
    QVERIFY(!sub->isMaximized());
    // The restored window is centred horizontally in the client area; the one pixel allowed covers
    // odd widths, e.g. a 1001 px viewport centred at 500.
    const QRect area = sub->mdiArea()->viewport()->rect();
    QVERIFY(qAbs(sub->geometry().center().x() - area.center().x()) <= 1);
}

void TestMain::unregisteredCommandsAreDisabled()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    // N8 is enabled because initTestCase registered FrmSaleShop for the run.
    QVERIFY(main->findChild<QAction *>(QStringLiteral("N8"))->isEnabled()); // registered above
    // N11 and BtnMoveCalc are bound to FrmMoveCalc, which no test has registered here, so both
    // start disabled.
    QVERIFY(!main->findChild<QAction *>(QStringLiteral("N11"))->isEnabled());
    QVERIFY(!main->findChild<QWidget *>(QStringLiteral("BtnMoveCalc"))->isEnabled());
    FormRegistry::RegisterForm(QStringLiteral("FrmMoveCalc"),
                               [](const Dealer &d) { return testForm(d, QStringLiteral("FrmMoveCalc")); });
    // Registration alone does not change the actions; UpdateCommandStates re-reads the registry.
    main->UpdateCommandStates();
    QVERIFY(main->findChild<QAction *>(QStringLiteral("N11"))->isEnabled());
    FormRegistry::UnregisterForm(QStringLiteral("FrmMoveCalc"));
    // A runner's command follows its registration too.
    QVERIFY(!main->findChild<QAction *>(QStringLiteral("N19"))->isEnabled());
    int runs = 0;
    FormRegistry::RegisterRunner(QStringLiteral("FrmSuSickPrint"), [&runs](TFrmMain *) { ++runs; });
    main->UpdateCommandStates();
    // The association is set to 99 and the switches applied before N19 is triggered, as the other
    // menu-command tests do.
    TestDealer::dealer().govNo = QStringLiteral("99");
    main->ApplySwitches();
    QVERIFY(triggerAction(main.get(), "N19"));
    QCOMPARE(runs, 1);
    FormRegistry::UnregisterRunner(QStringLiteral("FrmSuSickPrint"));
    main->UpdateCommandStates();
    // Unregistering the runner and updating states disables N19 again.
    QVERIFY(!main->findChild<QAction *>(QStringLiteral("N19"))->isEnabled());
}

void TestMain::commandTableMatchesTheWindow()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    // Every row of the command table needs an action named as in the row with the row's caption,
    // its button when one is named, and a null form exactly when it opens something of its own.
    for (const Command &c : MainCommands()) {
        auto *action = main->findChild<QAction *>(QLatin1String(c.action));
        QVERIFY2(action, c.action);
        QCOMPARE(action->text(), QString::fromUtf8(c.caption));
        if (c.button)
            QVERIFY2(main->findChild<TImageButton *>(QLatin1String(c.button)), c.button);
        QCOMPARE(c.form == nullptr, c.opens == CommandOpens::Own);
    }
    // Every pop-up item names an existing menu and a known command, and the menu must hold an
    // action with the item's object name.
    for (const PopUpItem &item : PopUpItems()) {
        auto *menu = main->findChild<QMenu *>(QLatin1String(item.menu));
        QVERIFY2(menu, item.menu);
        QVERIFY2(FindCommand(QLatin1String(item.command)), item.command);
        bool found = false;
        for (QAction *a : menu->actions())
            found = found || a->objectName() == QLatin1String(item.action);
        QVERIFY2(found, item.action);
    }
}

void TestMain::commandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("isButton");
    QTest::addColumn<QString>("form");
    // Menu rows use associations 99 and 45 and button rows use 80, matching which command bar
    // UsesPictureButtons shows for each association.
    QTest::newRow("menu N11") << "99"
                              << "N11" << false << "FrmMoveCalc";
    QTest::newRow("button BtnMoveCalc") << "80"
                                        << "BtnMoveCalc" << true << "FrmMoveCalc";
    QTest::newRow("menu N8 ledger") << "99"
                                    << "N8" << false << "FrmSaleShop";
    QTest::newRow("button BtnSaleShop") << "80"
                                        << "BtnSaleShop" << true << "FrmSaleShop";
    QTest::newRow("menu N17") << "45"
                              << "N17" << false << "FrmCustInfo";
}

void TestMain::commandsOpenTheirWindows()
{
    QFETCH(QString, gov);
    QFETCH(QString, control);
    QFETCH(bool, isButton);
    QFETCH(QString, form);
    // Both names are registered for every row, so the only window that opens is the one the
    // control is bound to.
    ScopedForm moveCalc(QStringLiteral("FrmMoveCalc")), custInfo(QStringLiteral("FrmCustInfo"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    const QByteArray name = control.toLatin1();
    // Buttons are clicked and menu actions triggered; either must be found and enabled for the
    // helper to return true.
    QVERIFY(isButton ? click(main.get(), name.constData()) : triggerAction(main.get(), name.constData()));
    // The window may be opened from the event loop, so its appearance is awaited.
    QTRY_VERIFY(main->FindForm(form));
    QCOMPARE(main->ChildForms().size(), 1);
    QVERIFY(main->FindForm(form)->isVisible());
}

// The two ledgers open with the search panel emptied, before their load reads it; other windows find
// it as the clerk left it.
void TestMain::ledgersClearTheSearchFirst_data()
{
    // clears says whether the window's Load saw an empty plate and the panel stays emptied
    // afterwards.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("clears");
    QTest::newRow("N8 dealer ledger") << "N8"
                                      << "FrmSaleShop" << true;
    QTest::newRow("N10 listing ledger") << "N10"
                                        << "FrmOnCarDeJang" << true;
    QTest::newRow("N11 transfer costs keep it") << "N11"
                                                << "FrmMoveCalc" << false;
}

void TestMain::ledgersClearTheSearchFirst()
{
    QFETCH(QString, control);
    QFETCH(QString, form);
    QFETCH(bool, clears);
    // Registers the two names not registered for the whole run; FrmSaleShop already is.
    const ScopedForm moveCalc(QStringLiteral("FrmMoveCalc")), listings(QStringLiteral("FrmOnCarDeJang"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("99");
    main->ApplySwitches();
    auto *plate = main->findChild<QLineEdit *>(QStringLiteral("OldCarNo"));
    // Types the plate through a click and key clicks, as a clerk would, and checks the panel reads
    // what was typed.
    QTest::mouseClick(plate, Qt::LeftButton);
    QTest::keyClicks(plate, QStringLiteral("3456"));
    QCOMPARE(MainSearch().oldCarNoText, QStringLiteral("3456"));
    QVERIFY(triggerAction(main.get(), control.toLatin1().constData()));
    auto *child = static_cast<TestForm *>(main->FindForm(form));
    QVERIFY(child);
    // Ledger rows expect an empty plate both when Load ran and after; N11 expects the typed 3456
    // in both places.
    const QString kept = clears ? QString() : QStringLiteral("3456");
    QCOMPARE(child->plateAtLoad, kept);
    QCOMPARE(plate->text(), kept);
}

// 신차가격표 opens the maker's page with the request key of the day: the MD5 of prefix, today's date,
// separator and dealer number, lower-case hexadecimal; without its settings it names what is missing.
void TestMain::newCarPriceKey_data()
{
    // One row per setting the command needs; an empty missing leaves all four settings filled.
    QTest::addColumn<QString>("missing"); // the one setting left empty, "" for none
    QTest::newRow("configured") << "";
    QTest::newRow("no api host") << "hosts/api";
    QTest::newRow("no key prefix") << "new_car_price/key_prefix";
    QTest::newRow("no key separator") << "new_car_price/key_separator";
    QTest::newRow("no caller code") << "new_car_price/caller_code";
}

void TestMain::newCarPriceKey()
{
    QFETCH(QString, missing);
    // Pins the clock so the key is taken from 20260315, making the expected digest fixed.
    const ClockPin pin(QDate(2026, 3, 15));
    const QList<std::pair<QString, QString>> settings{
        {QStringLiteral("hosts/api"), QStringLiteral("https://api.test")},
        {QStringLiteral("new_car_price/caller_code"), QStringLiteral("AB123")},
        {QStringLiteral("new_car_price/key_prefix"), QStringLiteral("pfx0123456")},
        {QStringLiteral("new_car_price/key_separator"), QStringLiteral("-|")}};
    // A path such as new_car_price/key_prefix splits into section new_car_price and key
    // key_prefix.
    const auto section = [](const QString &path) { return path.section(QLatin1Char('/'), 0, 0); };
    const auto key = [](const QString &path) { return path.section(QLatin1Char('/'), 1); };
    // Each setting's current value is saved before it is overwritten, and the missing one is
    // written empty.
    QList<std::pair<QString, QString>> before;
    for (const auto &[path, value] : settings) {
        before.append({path, AppConfig::value(section(path), key(path))});
        AppConfig::setValue(section(path), key(path), path == missing ? QString() : value);
    }
    // Puts every saved value back on any exit, also when a check fails, so later tests see the
    // configuration unchanged.
    const auto restore = qScopeGuard([&] {
        for (const auto &[path, value] : before)
            AppConfig::setValue(section(path), key(path), value);
    });
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("99");
    TestDealer::dealer().shopNo = kShop;
    main->ApplySwitches();
    // Records the URLs the command hands to the desktop instead of opening them.
    Desktop::Recorder desktop;
    MessageScript script;
    if (!missing.isEmpty())
        script.expect(QStringLiteral("[%1] %2").arg(section(missing), key(missing)));
    QVERIFY(triggerAction(main.get(), "N25"));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    if (!missing.isEmpty()) {
        // Without a setting nothing is opened.
        QVERIFY(desktop.urls().isEmpty());
        return;
    }
    QCOMPARE(desktop.urls().size(), 1);
    const QUrl url = desktop.urls().first();
    // The page lies under the configured api host; only the query carries the variable parts.
    QCOMPARE(url.adjusted(QUrl::RemoveQuery),
             QUrl(QStringLiteral("https://api.test/vantor/new_carprice.html")));
    const QUrlQuery query(url);
    // wGbn carries the caller code and wEmpID the dealer number kShop; wKey is the digest of
    // prefix, pinned date, separator and dealer number joined in that order.
    QCOMPARE(query.queryItemValue(QStringLiteral("wGbn")), QStringLiteral("AB123"));
    QCOMPARE(query.queryItemValue(QStringLiteral("wEmpID")), kShop);
    // printf '%s' pfx012345620260315-|T7201 | md5sum
    QCOMPARE(query.queryItemValue(QStringLiteral("wKey")),
             QStringLiteral("fa467cc96cf3c9a6d9dbc37270bf1aa6"));
}

void TestMain::typedSearchReachesTheChild()
{
    ScopedForm empInfo(QStringLiteral("FrmEmpInfo")), shopInfo(QStringLiteral("FrmShopInfo"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("99");
    main->ApplySwitches();
    // N16 opens FrmEmpInfo and runs its search once, as N22 does for FrmShopInfo.
    QVERIFY(triggerAction(main.get(), "N16"));
    auto *emp = static_cast<TestForm *>(main->FindForm(QStringLiteral("FrmEmpInfo")));
    QVERIFY(emp);
    QCOMPARE(emp->searches, 1);
    QVERIFY(triggerAction(main.get(), "N22"));
    auto *shopForm = static_cast<TestForm *>(main->FindForm(QStringLiteral("FrmShopInfo")));
    QVERIFY(shopForm);
    QCOMPARE(shopForm->searches, 1);
    // Opening the open window again brings it forward and searches again, as the command does.
    QVERIFY(triggerAction(main.get(), "N16"));
    QCOMPARE(emp->searches, 2);
}

void TestMain::popUpsShowTheirOwnCaptions()
{
    // Registers the window the PmInfoN13 item opens.
    ScopedForm medo(QStringLiteral("FrmEmpMedoCount"));
    MainWindowFixture main;
    main.showBeforeLogin();
    auto captions = [&main](const char *menu) {
        QStringList list;
        for (QAction *a : main->findChild<QMenu *>(QLatin1String(menu))->actions())
            list << a->text();
        return list;
    };
    // Each pop-up lists its own captions in this order; they differ from the menu's, e.g. a space
    // in the first item's caption that N13's lacks.
    QCOMPARE(captions("PmInfo"),
             (QStringList{QStringLiteral("판매/매입 실적"), QStringLiteral("타 상사/사원조회"),
                          QStringLiteral("신차가격표"), QStringLiteral("조합비내역")}));
    QCOMPARE(captions("PmInfoMg"), (QStringList{QStringLiteral("상사관리"), QStringLiteral("사원관리"),
                                                QStringLiteral("고객관리")}));
    QCOMPARE(captions("PmSusick"),
             (QStringList{QStringLiteral("신고서식출력"), QStringLiteral("조합필요서식")}));
    // The menu keeps its own captions.
    QCOMPARE(main->findChild<QAction *>(QStringLiteral("N13"))->text(), QStringLiteral("판매/매입실적"));
    QCOMPARE(main->findChild<QAction *>(QStringLiteral("N19"))->text(), QStringLiteral("신고서출력"));
    // A pop-up's own item runs its command.
    main->UpdateCommandStates();
    auto *item = main->findChild<QAction *>(QStringLiteral("PmInfoN13"));
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(main->FindForm(QStringLiteral("FrmEmpMedoCount")));
}

void TestMain::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("gov");
    QTest::newRow("picture buttons 80") << "80";
    QTest::newRow("menu 45") << "45";
}

void TestMain::windowFitsTheScreen()
{
    QFETCH(QString, gov);
    // The association of the central GovInfo row is set before the window is built, since the
    // window reads it then, and set back to 80 right after, before any check can end the test.
    TestDb::exec(*m_central, QStringLiteral("UPDATE TBL_GovInfo SET GovNo = :G WHERE GovID = 'vxshop'"),
                 {{QStringLiteral("G"), gov}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDb::exec(*m_central, QStringLiteral("UPDATE TBL_GovInfo SET GovNo = '80' WHERE GovID = 'vxshop'"));
    // Before the login only the association's bar shows, and the window fits a 1280 px wide screen.
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("PaBtn"))->isVisible(), UsesPictureButtons(gov));
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("ADocP"))->isVisible(), !UsesPictureButtons(gov));
    // The window's minimum width must fit a 1280 px screen before and after the switches are
    // applied.
    QVERIFY2(main->minimumSizeHint().width() <= 1280,
             qPrintable(QString::number(main->minimumSizeHint().width())));
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    QVERIFY2(main->minimumSizeHint().width() <= 1280,
             qPrintable(QString::number(main->minimumSizeHint().width())));
    // Resizing to 1280 px must take effect, which it cannot if the minimum width is larger.
    main->resize(1280, 1024);
    QCOMPARE(main->width(), 1280);
}

void TestMain::pageCommandsNeedTheirHost_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("url");
    // Each row names the association, the command, the hosts key it needs, and the full URL the
    // command must open.
    QTest::newRow("toll") << "99"
                          << "N6"
                          << "toll"
                          << "https://toll.test/nomem/NoMemberNopaySearch.do";
    QTest::newRow("association news") << "30"
                                      << "N21"
                                      << "association_site"
                                      << "https://assoc.test";
    QTest::newRow("association forms") << "30"
                                       << "N20"
                                       << "association_site"
                                       << "https://assoc.test/introduce/info.asp?SINO=6";
    QTest::newRow("warranty partner") << "10"
                                      << "N27"
                                      << "warranty_partner"
                                      << "https://warranty.test/bizvalley/login.php";
    QTest::newRow("other partner") << "99"
                                   << "N27"
                                   << "other_partner"
                                   << "https://partner.test";
}

void TestMain::pageCommandsNeedTheirHost()
{
    QFETCH(QString, gov);
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, url);
    // Registers FrmJohapSuSick, which some rows' menus expect to find.
    ScopedForm forms(QStringLiteral("FrmJohapSuSick"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    Desktop::Recorder desktop;
    const QByteArray name = command.toLatin1();
    {
        // Not configured: the command says which setting is missing and opens nothing.
        AppConfig::setValue(QStringLiteral("hosts"), key, QString());
        MessageScript script;
        script.expect(QStringLiteral("pelmora.conf [hosts] ") + key);
        QVERIFY(triggerAction(main.get(), name.constData()));
        QVERIFY(desktop.urls().isEmpty());
    }
    AppConfig::setValue(QStringLiteral("hosts"), key,
                        QUrl(url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString());
    QVERIFY(triggerAction(main.get(), name.constData()));
    QCOMPARE(desktop.urls(), QList<QUrl>{QUrl(url)});
    // Page commands open the browser only; no child window appears.
    QVERIFY(main->ChildForms().isEmpty());
    // No browser on the desktop, found at once or when the desktop's opener gives up: it says so,
    // naming the page without its query.
    const QString noBrowser = QStringLiteral("이 화면을 열 수 있는 웹 브라우저가 없습니다.\r\r") +
                              QUrl(url).adjusted(QUrl::RemoveQuery).toDisplayString();
    {
        MessageScript script;
        script.expect(noBrowser);
        // failLast reports that the last opened URL failed after the open returned, as a desktop
        // opener that gives up later would.
        desktop.failLast();
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    }
    // setResult(false) makes every following open fail at once, so the same message comes during
    // the command.
    desktop.setResult(false);
    {
        MessageScript script;
        script.expect(noBrowser);
        QVERIFY(triggerAction(main.get(), name.constData()));
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    }
    // Empties the hosts key again so later tests start without it.
    AppConfig::setValue(QStringLiteral("hosts"), key, QString());
}

void TestMain::noticeWindowTakesTheClientArea()
{
    // Registers the program's own windows and runners, so N9 opens the real notices window.
    registerAppWindows();
    shop(kShop, QStringLiteral("pw1"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("99");
    TestDealer::dealer().govSubNo = QStringLiteral("1");
    main->ApplySwitches();
    auto *client = main->findChild<QWidget *>(QStringLiteral("centralWidget"));
    auto *tabs = main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    // The two bars' heights, which the notices window's height is measured against.
    const int barsHeight = main->findChild<QWidget *>(QStringLiteral("P3"))->height() +
                           main->findChild<QWidget *>(QStringLiteral("P1"))->height();
    MessageScript script;
    QRect seen;
    // Records the geometry of the modal notices window and closes it, so the command returns.
    ModalHelper notices([&seen](QWidget *w) {
        seen = w->geometry();
        w->close();
    });
    QVERIFY(triggerAction(main.get(), "N9"));
    QVERIFY(notices.ran());
    QCOMPARE(seen.width(), client->width());
    // The notices window spans the client area's width, its height less the two bars plus 6 px,
    // starts 18 px below the tab bar's top, and is left-aligned with the client area.
    QCOMPARE(seen.height(), client->height() - barsHeight + 6);
    QCOMPARE(seen.top(), tabs->mapToGlobal(QPoint(0, 0)).y() + 18);
    QCOMPARE(seen.left(), client->mapToGlobal(QPoint(0, 0)).x());
    // Removes the registrations registerAppWindows made, so later tests see these commands as
    // unregistered.
    for (const char *runner : {"FrmDocMail", "FrmGJPrint"})
        FormRegistry::UnregisterRunner(QLatin1String(runner));
    FormRegistry::UnregisterForm(QStringLiteral("FrmJohapSuSick"));
}

void TestMain::versionGate_data()
{
    // server is the version row inserted for the row; runs says whether the upgrade dialog must
    // appear.
    QTest::addColumn<QString>("server"); // "<fail>": the query fails
    QTest::addColumn<bool>("runs");
    // The program's version compares as 260101-01: a higher server version runs the upgrade, an
    // equal one or a proper prefix does not.
    QTest::newRow("higher") << "260101-02" << true;
    QTest::newRow("equal") << "260101-01" << false;
    QTest::newRow("proper prefix") << "260101" << false;
    QTest::newRow("query fails") << "<fail>" << false;
}

void TestMain::versionGate()
{
    QFETCH(QString, server);
    QFETCH(bool, runs);
    // The failing row breaks the data connection with a wrong password, so the version query
    // fails.
    if (server == QLatin1String("<fail>")) {
        SqlConnectParams p = DM->FDData.params();
        p.password = QStringLiteral("wrong");
        DM->FDData.close();
        DM->FDData.setParams(p);
    } else {
        // The version row gets the next Seq and is marked 'tst_main' so cleanup deletes it.
        TestDb::exec(
            *m_central,
            QStringLiteral("INSERT INTO TBL_VER_Sangsa (Seq, Version, MakeDay, Content) "
                           "SELECT IFNULL(MAX(Seq), 0) + 1, :V, '20260101', 'tst_main' FROM TBL_VER_Sangsa"),
            {{QStringLiteral("V"), server}});
    }
    QString updater;
    // Records the class of whatever modal dialog appears and rejects it, so the window's build
    // returns.
    ModalHelper gate([&updater](QWidget *modal) {
        updater = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog *>(modal)->reject();
    });
    MainWindowFixture main;
    main.showBeforeLogin();
    QCOMPARE(updater, runs ? QStringLiteral("TFrmUpgrade") : QString());
    // gServerVersion keeps the server's version, or the program's own version when the query
    // failed.
    QCOMPARE(gServerVersion, server == QLatin1String("<fail>") ? main->PrgVer() : server);
}

// The start-up's central connection is made while the main window is built: the window takes it, or
// says why there is none and ends the program before it shows or asks for the login.
void TestMain::startupConnectionMeetsTheWindow_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("connects");
    QTest::newRow("server answers") << QString() << true;
    QTest::newRow("nothing listening") << "1" << false;
}

void TestMain::startupConnectionMeetsTheWindow()
{
    QFETCH(QString, port);
    QFETCH(bool, connects);
    {
        // The settings key holds the association ID, its password and the program ID for the
        // start-up; the block closes the key before the data module reads it.
        SettingsKey key;
        QVERIFY(key.openOrCreate());
        key.writeString(QStringLiteral("GI"), TestDealer::dealer().govId);
        key.writeString(QStringLiteral("GP"), gGovPass);
        key.writeString(QStringLiteral("PID"), gPrgID);
    }
    // The saved port is restored before the checks run, so a failed check does not leave port 1
    // configured.
    const QString savedPort = AppConfig::value(QStringLiteral("server"), QStringLiteral("port"));
    if (!port.isEmpty())
        AppConfig::setValue(QStringLiteral("server"), QStringLiteral("port"), port);
    // A fresh data module, so the start-up's connection is made from the settings just written.
    delete DM;
    DM = new TDM;
    MessageScript script;
    if (!connects)
        script.expect(QStringLiteral("현재 컴퓨터가 메인 서버에 연결이 되지 않습니다,"));
    // DataModuleStart returns with the connection still pending; the main window's constructor
    // completes it.
    const bool started = DM->DataModuleStart();
    const bool pending = DM->ConnectPending();
    bool loginAsked = false;
    {
        // Building the window takes the pending connection; its login timer is active only when
        // the connection was made.
        TFrmMain main(TestDealer::dealer());
        loginAsked = main.findChild<QTimer *>(QStringLiteral("TmLogIn"))->isActive();
    }
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("port"), savedPort);
    QVERIFY(started);
    QVERIFY(pending);
    // After the window the connection is no longer pending in either case.
    QVERIFY(!DM->ConnectPending());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(DM->FDData.isOpen(), connects);
    QCOMPARE(ProgramTerminating(), !connects);
    QCOMPARE(loginAsked, connects);
}

void TestMain::searchPanelCascade()
{
    // Old test rows are removed models first, then car names, then the maker, before the test's
    // own rows go in.
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_Model WHERE CarCode LIKE 'T9%'"));
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_Name WHERE MakerCode = 'T9'"));
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_Maker WHERE MakerCode = 'T9'"));
    // Car names 나차 T901 and 가차 T902 are in use and 옛차 T903 is not; the lists hold an empty item,
    // then used names in name order: 가차, 나차.
    TestDb::exec(*m_central, QStringLiteral("INSERT INTO TBL_Car_Maker VALUES ('T9', '시험자동차', 'Y', 0)"));
    TestDb::exec(
        *m_central,
        QStringLiteral(
            "INSERT INTO TBL_Car_Name (CarCode, CarName, MakerCode, UseYN) VALUES "
            "('T901', '나차', 'T9', 'Y'), ('T902', '가차', 'T9', 'Y'), ('T903', '옛차', 'T9', 'N')"));
    TestDb::exec(*m_central,
                 QStringLiteral("INSERT INTO TBL_Car_Model (ModelCode, ModelName, CarCode, UseYN) VALUES "
                                "('T90201', '가차 2.0', 'T902', 'Y'), ('T90202', '가차 1.6', 'T902', 'Y')"));
    MainWindowFixture main;
    main.showBeforeLogin();
    auto combo = [&main](const char *n) { return main->findChild<ComboBox *>(QLatin1String(n)); };
    // The maker list as the login fills it: an empty item first.
    combo("MakerCode")->addItems({QString(), QStringLiteral("T9")});
    combo("MakerName")->addItems({QString(), QStringLiteral("시험자동차")});
    combo("MakerName")->setCurrentIndex(1);
    // Choosing maker 1 sets the maker code and fills the car lists: 3 items, with 가차/T902 at index
    // 1.
    main->SearchPanel()->MakerNameChange(1);
    QCOMPARE(combo("MakerCode")->currentText(), QStringLiteral("T9"));
    QCOMPARE(combo("CarName")->count(), 3);
    QCOMPARE(combo("CarName")->itemText(1), QStringLiteral("가차"));
    QCOMPARE(combo("CarCode")->itemText(1), QStringLiteral("T902"));
    combo("CarName")->setCurrentIndex(1);
    // Car T902 fills the model list: the empty item, 가차 1.6, 가차 2.0; index 2 is 가차 2.0, whose code
    // is T90201.
    main->SearchPanel()->CarNameChange(1);
    QCOMPARE(combo("ModelName")->count(), 3);
    QCOMPARE(combo("ModelName")->itemText(1), QStringLiteral("가차 1.6"));
    main->SearchPanel()->ModelNameChange(2);
    QCOMPARE(combo("ModelCode")->currentText(), QStringLiteral("T90201"));
    // The empty maker empties the car and model lists down to their empty item.
    main->SearchPanel()->MakerNameChange(0);
    QCOMPARE(combo("CarName")->count(), 1);
    QCOMPARE(combo("ModelName")->count(), 0);
}

void TestMain::searchPanelLookup()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    auto edit = [&main](const char *n) { return main->findChild<QLineEdit *>(QLatin1String(n)); };
    auto combo = [&main](const char *n) { return main->findChild<QComboBox *>(QLatin1String(n)); };
    // The plate with spaces round it: oldCarNo is trimmed and oldCarNoText keeps the text as
    // typed.
    edit("OldCarNo")->setText(QStringLiteral(" 12가3456 "));
    edit("JesiModelName")->setText(QStringLiteral("쏘나타"));
    edit("StartDay")->setText(QStringLiteral("20250101"));
    edit("EndDay")->setText(QStringLiteral("20251231"));
    // Every list is cleared first, so the items added next sit at known indexes from 0.
    for (const char *n : {"MakerCode", "CarCode", "ModelCode", "EmpNo", "EmpName", "CarName", "ModelName"})
        combo(n)->clear();
    combo("MakerCode")->addItem(QStringLiteral("M1"));
    combo("CarCode")->addItem(QStringLiteral("C1"));
    combo("ModelCode")->addItem(QStringLiteral("D1"));
    combo("EmpNo")->addItems({QStringLiteral("7"), QStringLiteral("8")});
    combo("EmpName")->addItems({QStringLiteral("김사원"), QStringLiteral("이사원")});
    combo("EmpNo")->setCurrentIndex(1);
    combo("EmpName")->setCurrentIndex(1);
    combo("CarName")->addItem(QStringLiteral("차"));
    // Choosing car index 0 sets carNameChosen; the model list has no current item, so
    // modelNameChosen stays false.
    combo("CarName")->setCurrentIndex(0);

    MainSearchFields f = MainSearch();
    QCOMPARE(f.oldCarNo, QStringLiteral("12가3456"));
    QCOMPARE(f.oldCarNoText, QStringLiteral(" 12가3456 "));
    QCOMPARE(f.jesiModelName, QStringLiteral("쏘나타"));
    QCOMPARE(f.makerCode, QStringLiteral("M1"));
    QCOMPARE(f.carCode, QStringLiteral("C1"));
    QCOMPARE(f.modelCode, QStringLiteral("D1"));
    QVERIFY(f.carNameChosen);
    QVERIFY(!f.modelNameChosen);
    QCOMPARE(f.empName, QStringLiteral("이사원"));
    QCOMPARE(f.empNo, QStringLiteral("8"));
    QCOMPARE(f.empNames, (QStringList{QStringLiteral("김사원"), QStringLiteral("이사원")}));
    QCOMPARE(f.empNos, (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    QCOMPARE(f.startDay, QStringLiteral("20250101"));
    QCOMPARE(f.endDay, QStringLiteral("20251231"));

    // Focus moves only in an active window, so the window is shown and activated first.
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    FocusMainSearch(MainSearchField::EmpName);
    QTRY_COMPARE(QApplication::focusWidget(), combo("EmpName"));

    // Another main window answers with its own controls; without one there is nothing.
    main.reset();
    QCOMPARE(MainSearch().oldCarNo, QString());
    FocusMainSearch(MainSearchField::OldCarNo);
    // A main window built later answers MainSearch from its own controls.
    main.showBeforeLogin();
    main->findChild<QLineEdit *>(QStringLiteral("StartDay"))->setText(QStringLiteral("20260101"));
    QCOMPARE(MainSearch().startDay, QStringLiteral("20260101"));
}

void TestMain::clearAndToday()
{
    // Pins the clock to 2026-03-09, the day the pickers start on and LNow writes.
    const ClockPin pin(QDate(2026, 3, 9));
    MainWindowFixture main;
    main.showBeforeLogin();
    auto *start = main->findChild<QLineEdit *>(QStringLiteral("StartDay"));
    auto *end = main->findChild<QLineEdit *>(QStringLiteral("EndDay"));
    QCOMPARE(GetControlValue(start), QString());
    // Both pickers stand on the clock's day from the start.
    QCOMPARE(main->findChild<QDateEdit *>(QStringLiteral("DPStartDay"))->date(), QDate(2026, 3, 9));
    QCOMPARE(main->findChild<QDateEdit *>(QStringLiteral("DPEndDay"))->date(), QDate(2026, 3, 9));
    // A click on LNow writes today as yyyyMMdd, 20260309, into both date edits.
    QTest::mouseClick(main->findChild<QLabel *>(QStringLiteral("LNow")), Qt::LeftButton);
    const QString today = QStringLiteral("20260309");
    QCOMPARE(GetControlValue(start), today);
    QCOMPARE(GetControlValue(end), today);
    auto combo = [&main](const char *n) { return main->findChild<ComboBox *>(QLatin1String(n)); };
    combo("MakerName")->addItems({QString(), QStringLiteral("가")});
    combo("MakerCode")->addItems({QString(), QStringLiteral("01")});
    combo("CarName")->addItems({QString(), QStringLiteral("나")});
    combo("EmpName")->addItems({QStringLiteral("김")});
    combo("EmpNo")->addItems({QStringLiteral("1")});
    combo("EmpName")->setCurrentIndex(0);
    main->findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->setText(QStringLiteral("12가3456"));
    // The cancel button empties the plate, dates and car list, keeps the maker list's two items,
    // and leaves both employee lists without a current item.
    main->SearchPanel()->BtnCancelClick();
    QCOMPARE(main->findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->text(), QString());
    QCOMPARE(GetControlValue(start), QString());
    QCOMPARE(GetControlValue(end), QString());
    QCOMPARE(combo("MakerName")->count(), 2); // the maker list keeps its items
    QCOMPARE(combo("CarName")->count(), 0);
    QCOMPARE(combo("EmpName")->currentIndex(), -1);
    QCOMPARE(combo("EmpNo")->currentIndex(), -1);

    // A typed period: each picker shows its edit's day, and the typing is not written over.
    auto *startPicker = main->findChild<QDateEdit *>(QStringLiteral("DPStartDay"));
    auto *endPicker = main->findChild<QDateEdit *>(QStringLiteral("DPEndDay"));
    // Typing a whole day, 20250102, moves the start picker to it without writing over the edit,
    // which stays modified.
    start->setFocus();
    start->setCursorPosition(0);
    QTest::keyClicks(start, QStringLiteral("20250102"));
    end->setFocus();
    end->setCursorPosition(0);
    // A partial 2025 leaves the end picker on the pinned day; the rest, 0131, completes it to
    // 2025-01-31.
    QTest::keyClicks(end, QStringLiteral("2025"));
    QCOMPARE(startPicker->date(), QDate(2025, 1, 2));
    QVERIFY(start->isModified());
    QCOMPARE(GetControlValue(start), QStringLiteral("20250102"));
    QCOMPARE(endPicker->date(), QDate(2026, 3, 9)); // a partial day leaves the picker
    QTest::keyClicks(end, QStringLiteral("0131"));
    QCOMPARE(endPicker->date(), QDate(2025, 1, 31));
    // A picked day still reaches its edit.
    startPicker->setDate(QDate(2024, 12, 1));
    QCOMPARE(GetControlValue(start), QStringLiteral("20241201"));
}

void TestMain::switchesReachTheWindow_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("pictureButtons");
    QTest::addColumn<bool>("extendedWarranty"); // 연장보험
    // Each row gives the association, whether it uses the picture-button bar and whether it shows
    // the extended warranty commands; BtnCDF shows only with both.
    QTest::newRow("80 picture buttons") << "80" << true << true;
    QTest::newRow("45 menu") << "45" << false << false;
    QTest::newRow("13 picture buttons") << "13" << true << false;
    QTest::newRow("12 menu") << "12" << false << false;
    QTest::newRow("10 menu") << "10" << false << true;
}

void TestMain::switchesReachTheWindow()
{
    QFETCH(QString, gov);
    QFETCH(bool, pictureButtons);
    QFETCH(bool, extendedWarranty);
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("PaBtn"))->isVisible(), pictureButtons);
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("ADocP"))->isVisible(), !pictureButtons);
    QCOMPARE(main->findChild<QAction *>(QStringLiteral("N27"))->isVisible(), extendedWarranty);
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("BtnCDF"))->isVisible(),
             extendedWarranty && pictureButtons);
    // N9 shows for every association but 45.
    QCOMPARE(main->findChild<QAction *>(QStringLiteral("N9"))->isVisible(), gov != QLatin1String("45"));
    // The start page's pane comes from the event loop, after the window has taken the switches.
    QVERIFY(!main->WB1());
    QTRY_VERIFY(main->WB1());
    auto *pane = qobject_cast<RecordingWebPane *>(main->WB1());
    QVERIFY(pane);
    QVERIFY(pane->isSilent());
}

// The two command bars side by side are wider than a screen: switching from one to the other never
// shows both, so the window keeps its width whichever way it switches.
void TestMain::switchingBarsKeepsTheWidth()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    const int width = main->width();
    // Switching between 45 and 80 twice checks the bar follows the association and the window's
    // width stays as it was built, each way.
    for (const char *gov : {"45", "80", "45", "80"}) {
        TestDealer::dealer().govNo = QLatin1String(gov);
        main->ApplySwitches();
        QCOMPARE(main->findChild<QWidget *>(QStringLiteral("PaBtn"))->isVisible(),
                 TestDealer::dealer().govNo == QLatin1String("80"));
        QCOMPARE(main->width(), width);
    }
}

void TestMain::logOutOnCloseOnlyAfterLogin()
{
    // A login row for the dealer and PC-T72 in the connected state, which the window's close may
    // change.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_LogInCom (ShopNo, PrgID, Status, LastLogTime) "
                                "VALUES (:S, 'PC-T72', '접속', NOW())"),
                 {{QStringLiteral("S"), kShop}});
    const QString status =
        QStringLiteral("SELECT Status FROM TBL_JH_LogInCom WHERE ShopNo = :S AND PrgID = 'PC-T72'");
    {
        MainWindowFixture main;
        main.showBeforeLogin();
        // The first window closes with a dealer number but no association, and the row must stay
        // connected.
        TestDealer::dealer().shopNo = kShop; // no association yet: the login has not loaded the profile
        main->close();
    }
    QCOMPARE(TestDb::scalar(*m_admin, status, {{QStringLiteral("S"), kShop}}).toString(),
             QStringLiteral("접속"));
    {
        MainWindowFixture main;
        main.showBeforeLogin();
        TestDealer::dealer().shopNo = kShop;
        // With association 80 loaded, closing the window marks the row ended.
        TestDealer::dealer().govNo = QStringLiteral("80");
        main->close();
    }
    QCOMPARE(TestDb::scalar(*m_admin, status, {{QStringLiteral("S"), kShop}}).toString(),
             QStringLiteral("종료"));
}

// The quit command asks first: only the confirmation ends the program.
void TestMain::quitAsksFirst_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    // Menu rows use 99 and button rows 80; answer is the reply the script gives to the question.
    QTest::newRow("menu, 취소") << "99"
                                << "N1" << int(mrNo) << false;
    QTest::newRow("menu, 확인") << "99"
                                << "N1" << int(mrYes) << true;
    QTest::newRow("button, 취소") << "80"
                                  << "BtnClose" << int(mrNo) << false;
    QTest::newRow("button, 확인") << "80"
                                  << "BtnClose" << int(mrYes) << true;
}

void TestMain::quitAsksFirst()
{
    QFETCH(QString, gov);
    QFETCH(QString, control);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    MessageScript script;
    script.expect(QStringLiteral("프로그램을 종료하시겠습니까?"), answer);
    const QByteArray name = control.toLatin1();
    // UsesPictureButtons decides whether the row's control is a button to click or an action to
    // trigger.
    QVERIFY(UsesPictureButtons(gov) ? click(main.get(), name.constData())
                                    : triggerAction(main.get(), name.constData()));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // The question is shown under its own caption.
    QCOMPARE(script.seen().first().caption, QStringLiteral("프로그램 종료"));
    QCOMPARE(ProgramTerminating(), ends);
    // Only ProgramTerminating changes with the answer; the window stays shown because termination
    // does not stop the loop here.
    QVERIFY(main->isVisible());
}

// The simple register lookup is refused to associations 16 and 12 without the register right.
void TestMain::simpleLookupGate_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("wonbuYN");
    QTest::addColumn<bool>("opens");
    // Associations 16 and 12 need the register right; 10 and 80 open the lookup without it.
    QTest::newRow("16 without the right") << "16" << false << false;
    QTest::newRow("12 without the right") << "12" << false << false;
    QTest::newRow("16 with the right") << "16" << true << true;
    QTest::newRow("12 with the right") << "12" << true << true;
    QTest::newRow("10 without the right") << "10" << false << true;
    QTest::newRow("80 without the right") << "80" << false << true;
}

void TestMain::simpleLookupGate()
{
    QFETCH(QString, gov);
    QFETCH(bool, wonbuYN);
    QFETCH(bool, opens);
    const ScopedForm lookup(QStringLiteral("FrmWonbuSe"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    TestDealer::dealer().wonbuYN = wonbuYN;
    main->ApplySwitches();
    MessageScript script;
    // A refused lookup shows this message and opens no window.
    if (!opens)
        script.expect(QStringLiteral("간편원부 이용불가 상사 입니다.\r\r조합에 문의 하세요.."));
    QVERIFY(UsesPictureButtons(gov) ? click(main.get(), "BtnWonSe") : triggerAction(main.get(), "N3"));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(main->FindForm(QStringLiteral("FrmWonbuSe")) != nullptr, opens);
}

void TestMain::loginEmptyPasswordTouchesNothing()
{
    shop(kShop, QStringLiteral("pw1"));
    TestDealer::dealer().shopNo = kShop;
    MessageScript script;
    auto login = newLogin(script);
    // Closing the association connection first shows whether the click used the server: it would
    // have to reopen it.
    DM->FDGov.close(); // an empty password must not reach the server
    script.expect(QStringLiteral("비밀번호가 입력되지 않았습니다."));
    login->BtnOkClick();
    QVERIFY(script.allShown());
    QVERIFY(!DM->FDGov.isOpen());
    // Result 0 means the dialog was neither accepted nor rejected; the program keeps running.
    QCOMPARE(login->result(), 0);
    QVERIFY(!ProgramTerminating());
}

void TestMain::loginResultCodes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("useYN");
    QTest::addColumn<QString>("typedShop");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ends");
    // Each row is named after the login's result code; a closed dealer and an unknown number give
    // the same message and end the program, a wrong password does not.
    QTest::newRow("SENO closed dealer") << "폐업"
                                        << "Y" << kShop << "상사코드가 바르지 않습니다" << true;
    QTest::newRow("SENO unknown dealer") << "영업"
                                         << "Y"
                                         << "T7299"
                                         << "상사코드가 바르지 않습니다" << true;
    QTest::newRow("USENO") << "영업"
                           << "N" << kShop << "사용 중지된 사용자 입니다." << true;
    QTest::newRow("PASSNO") << "영업"
                            << "Y" << kShop << "암호가 정확하지 않습니다.." << false;
}

void TestMain::loginResultCodes()
{
    QFETCH(QString, state);
    QFETCH(QString, useYN);
    QFETCH(QString, typedShop);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    shop(kShop, QStringLiteral("pw1"), state, useYN);
    TestDealer::dealer().shopNo = kShop;
    MessageScript script;
    auto login = newLogin(script);
    // SUbShopNo takes the typed dealer number; T7299 is never inserted.
    login->findChild<QLineEdit *>(QStringLiteral("SUbShopNo"))->setText(typedShop);
    login->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("wrong"));
    script.expect(message);
    login->BtnOkClick();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(ProgramTerminating(), ends);
    QVERIFY(login->result() != QDialog::Accepted);
}

void TestMain::loginWrongPasswordThenRight()
{
    shop(kShop, QStringLiteral("pw1"));
    TestDealer::dealer().shopNo = kShop;
    MessageScript script;
    auto login = newLogin(script);
    auto *pass = login->findChild<QLineEdit *>(QStringLiteral("ShopPass"));
    pass->setText(QStringLiteral("pw2"));
    script.expect(QStringLiteral("암호가 정확하지 않습니다.."));
    login->BtnOkClick();
    // After a wrong password its text is left selected, so the next typing replaces it.
    QCOMPARE(pass->selectedText(), QStringLiteral("pw2"));
    pass->setText(QStringLiteral("pw1"));
    login->BtnOkClick();
    QVERIFY(script.allShown());
    QCOMPARE(login->result(), int(QDialog::Accepted));
    // The profile row stays open for the profile load; OF is written on every success.
    QCOMPARE(DM->QryGov.str(QStringLiteral("ShopNo")), kShop);
    SettingsKey key;
    QVERIFY(key.openExisting());
    // OF is the office kind; with the radio group untouched it is 0.
    QCOMPARE(key.readString(QStringLiteral("OF")), QStringLiteral("0"));
    // The login writes a login row for the dealer, so its status is not null.
    QCOMPARE(TestDb::scalar(*m_admin, QStringLiteral("SELECT Status FROM TBL_JH_LogInCom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .isNull(),
             false);
}

void TestMain::loginOtherDealer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("storedShop");
    // Answering yes stores the other dealer's number as SC; no uses it for this run and leaves SC
    // empty.
    QTest::newRow("keep it") << int(mrYes) << kOtherShop;
    QTest::newRow("this run only") << int(mrNo) << QString();
}

void TestMain::loginOtherDealer()
{
    QFETCH(int, answer);
    QFETCH(QString, storedShop);
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    TestDealer::dealer().shopNo = kShop;
    MessageScript script;
    auto login = newLogin(script);
    login->findChild<QLineEdit *>(QStringLiteral("SUbShopNo"))->setText(kOtherShop);
    login->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw9"));
    // Index 1 in RGOFGbn makes gOfficeKind 1 and OF "1".
    login->findChild<RadioGroup *>(QStringLiteral("RGOFGbn"))->setItemIndex(1);
    // Logging in with a dealer other than the stored one asks whether to keep it; the row's answer
    // is given.
    script.expect(QStringLiteral("설치와 다른 상사로 로긴하셨습니다."), answer);
    login->BtnOkClick();
    QVERIFY(script.allShown());
    QCOMPARE(login->result(), int(QDialog::Accepted));
    QCOMPARE(TestDealer::dealer().shopNo, kOtherShop);
    QCOMPARE(gOfficeKind, 1);
    SettingsKey key;
    QVERIFY(key.openExisting());
    QCOMPARE(key.readString(QStringLiteral("SC")), storedShop);
    QCOMPARE(key.readString(QStringLiteral("OF")), QStringLiteral("1"));
}

void TestMain::loginIpCheck_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QString>("outIp");
    // The service answers after 1 s, fails with 500 after 1 s, or answers after 4 s, which the 2 s
    // HTTP timeout set below turns into a failure.
    QTest::newRow("answer") << QJsonObject{{"ip", "203.0.113.9"}, {"delayMs", 1000}} << "203.0.113.9";
    QTest::newRow("server error") << QJsonObject{{"status", 500}, {"delayMs", 1000}} << "";
    QTest::newRow("too slow") << QJsonObject{{"ip", "203.0.113.9"}, {"delayMs", 4000}} << "";
}

// The check runs beside the shown dialog; OK waits for it and sends the address it found.
void TestMain::loginIpCheck()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(QString, outIp);
    shop(kShop, QStringLiteral("pw1"));
    TestDealer::dealer().shopNo = kShop;
    // Deletes the dealer's login rows, so the OutIP read at the end comes from this login.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_LogInCom WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    ServiceHarness services;
    // Starts a local service playing the row's ipcheck scenario and points the configuration at
    // it.
    QVERIFY2(services.start({{"ipcheck", scenario}}), qPrintable(services.error()));
    services.applyToConfig();
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("2"));
    MessageScript script;
    // A stale gOutIP must be replaced, by the found address or by an empty one on failure.
    gOutIP = QStringLiteral("stale");
    {
        TFrmLogin login;
        login.show();
        // Shown and ready for the password while the page has not answered.
        QVERIFY(login.isVisible());
        // The dialog is shown and usable while the check is still running.
        QVERIFY(!login.OutsideIpChecked());
        if (outIp.isEmpty())
            script.expect(kIpFailed);
        login.findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw1"));
        // OK waits for the check to end before it sends the login, so the check has ended
        // afterwards.
        login.BtnOkClick();
        QVERIFY(login.OutsideIpChecked());
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QCOMPARE(login.result(), int(QDialog::Accepted));
    }
    QCOMPARE(gOutIP, outIp);
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT IFNULL(OutIP, '') FROM TBL_JH_LogInCom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toString(),
             outIp);
    // At least one request reached the service, so the result came from it.
    QVERIFY(services.requests().size() >= 1);
    // Empties the host and timeout settings this test wrote, so later logins run without them.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("api"), QString());
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QString());
}

void TestMain::loginLocalAddress_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("useIp");
    // When the name server answers, ComIP shows the address and the login row stores it; when not,
    // both stay empty.
    QTest::newRow("name server answers") << true << "192.0.2.44";
    QTest::newRow("name server does not answer") << false << "";
}

// The computer's address by its name is looked up beside the shown dialog: a name server that does not
// answer neither keeps the dialog from showing nor holds OK, which then sends no address.
void TestMain::loginLocalAddress()
{
    QFETCH(bool, answered);
    QFETCH(QString, useIp);
    shop(kShop, QStringLiteral("pw1"));
    TestDealer::dealer().shopNo = kShop;
    // Stands for the resolver: it waits for the test (at most 5 s) before it answers. Shared with the
    // lookup's thread, which may outlive a failed test.
    struct Resolver
    {
        QSemaphore entered, release;
        std::atomic<bool> returned{false};
    };
    // Shared with the lookup's thread through the capture, so the state outlives this test if the
    // thread runs longer.
    const auto resolver = std::make_shared<Resolver>();
    SetHostAddressLookup([resolver](const QString &) {
        // entered tells the test the lookup started; the lookup then blocks until release, at most
        // 5000 ms.
        resolver->entered.release();
        resolver->release.tryAcquire(1, 5000);
        resolver->returned = true;
        return QStringList{QStringLiteral("192.0.2.44")};
    });
    MessageScript script;
    script.expect(kIpFailed); // no IP-check host in the test configuration
    {
        TFrmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QVERIFY(QTest::qWaitFor([&] { return resolver->entered.available() > 0; }));
        // The dialog is exposed while the lookup has not returned, so showing does not wait for
        // it.
        QVERIFY2(!resolver->returned, "the dialog showed only after the lookup");
        auto *comIp = login.findChild<QLineEdit *>(QStringLiteral("ComIP"));
        QCOMPARE(comIp->text(), QString());
        // Releasing the lookup lets its address reach ComIP; without it OK proceeds with an empty
        // address.
        if (answered) {
            resolver->release.release();
            QTRY_COMPARE(comIp->text(), useIp);
        }
        login.findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw1"));
        login.BtnOkClick();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    }
    // Releases the lookup in every row and waits for it to return before it is uninstalled, so the
    // thread ends first.
    resolver->release.release();
    QTRY_VERIFY(resolver->returned);
    SetHostAddressLookup({});
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT IFNULL(UseIP, '') FROM TBL_JH_LogInCom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toString(),
             useIp);
}

void TestMain::loginTimerLoadsDealer()
{
    shop(kShop, QStringLiteral("pw1"));
    // Warranty ending in 5 days gives the 5-day warning; TopMarjin 4 becomes gTopMargin; ConNoYN
    // 'Y' sets conNoYN.
    TestDb::exec(*m_admin,
                 QStringLiteral(
                     "UPDATE TBL_JH_ShopInfo SET ConNoYN = 'Y', TopMarjin = 4, City = '서울', "
                     "WarrantyEndDay = DATE_FORMAT(CURDATE() + INTERVAL 5 DAY, '%Y%m%d') WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_Employee WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    // Employees 1 나사원 and 2 가사원: the list holds them in name order, so 가사원 and number 2 come
    // first.
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName) VALUES (:S, 1, '80', '나사원'), "
            "(:S, 2, '80', '가사원')"),
        {{QStringLiteral("S"), kShop}});
    // Makers in the order of their OrderSeq, which is neither their names' nor their codes' order.
    TestDb::exec(*m_central,
                 QStringLiteral("DELETE FROM TBL_Car_Maker WHERE MakerCode IN ('T5', 'T6', 'T7', 'T8')"));
    // By OrderSeq, T5 at -40 is not in use and drops out, leaving T7 -30, T8 -20, T6 -10: 다시험차,
    // 가시험차, 나시험차.
    TestDb::exec(*m_central, QStringLiteral("INSERT INTO TBL_Car_Maker VALUES ('T7', '다시험차', 'Y', -30), "
                                            "('T8', '가시험차', 'Y', -20), ('T6', '나시험차', 'Y', -10), "
                                            "('T5', '라시험차', 'N', -40)"));
    TestDealer::dealer().shopNo = kShop;
    MainWindowFixture main;
    main.showBeforeLogin();
    // Behind the login every button shows its plate; the other states are drawn once the user is in.
    const QList<TImageButton *> buttons =
        main->findChild<QWidget *>(QStringLiteral("PaBtn"))->findChildren<TImageButton *>();
    QVERIFY(!buttons.isEmpty());
    // Before the login each button has an accessible name and its up and disabled pictures.
    for (const TImageButton *b : buttons) {
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QVERIFY2(!b->PictureUp().isNull(), qPrintable(b->objectName()));
        QVERIFY2(!b->PictureDisable().isNull(), qPrintable(b->objectName()));
    }
    MessageScript script;
    script.expect(kIpFailed);
    script.expect(QStringLiteral("상사 보증보험이 5일 남아 있습니다.."));
    // Answers the login dialog the timer opens: types the password and presses OK.
    ModalHelper login([](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw1"));
        qobject_cast<TFrmLogin *>(w)->BtnOkClick();
    });
    main->TmLogInTimer();
    QVERIFY(login.ran());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(!ProgramTerminating());
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("80"));
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("시험상사") + kShop);
    QVERIFY(TestDealer::dealer().conNoYN);
    QCOMPARE(gTopMargin, 4);
    // The title ends with the dealer number in brackets and the dealer name between dashes.
    QVERIFY(main->windowTitle().endsWith(QStringLiteral("[") + kShop + QStringLiteral("]  (----시험상사") +
                                         kShop + QStringLiteral("----)")));
    auto *emp = main->findChild<ComboBox *>(QStringLiteral("EmpName"));
    QCOMPARE(emp->count(), 2);
    QCOMPARE(emp->itemText(0), QStringLiteral("가사원"));
    QCOMPARE(main->findChild<ComboBox *>(QStringLiteral("EmpNo"))->itemText(0), QStringLiteral("2"));
    QVERIFY(main->findChild<ComboBox *>(QStringLiteral("MakerName"))->count() >= 1);
    QCOMPARE(main->findChild<ComboBox *>(QStringLiteral("MakerName"))->itemText(0), QString());
    // The test's own makers, in the order the lists hold them.
    const auto listed = [&main](const char *box, const QStringList &own) {
        QStringList out;
        const auto *combo = main->findChild<ComboBox *>(QLatin1String(box));
        for (int i = 0; i < combo->count(); ++i) {
            if (own.contains(combo->itemText(i)))
                out << combo->itemText(i);
        }
        return out;
    };
    QCOMPARE(listed("MakerName", {"가시험차", "나시험차", "다시험차", "라시험차"}),
             (QStringList{"다시험차", "가시험차", "나시험차"}));
    QCOMPARE(listed("MakerCode", {"T5", "T6", "T7", "T8"}), (QStringList{"T7", "T8", "T6"}));
    TestDb::exec(*m_central,
                 QStringLiteral("DELETE FROM TBL_Car_Maker WHERE MakerCode IN ('T5', 'T6', 'T7', 'T8')"));
    // After the login the notice polling timer runs.
    QVERIFY(main->TmDocMail()->isActive());
    QVERIFY(main->findChild<QWidget *>(QStringLiteral("PaBtn"))->isVisible()); // association 80
    // Once logged in each button also has its hover and pressed pictures.
    for (const TImageButton *b : buttons) {
        QVERIFY2(!b->PictureOver().isNull() && !b->PictureDown().isNull(), qPrintable(b->objectName()));
    }
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_Employee WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
}

void TestMain::loginTimerOpensNoticesAndEmployees_data()
{
    QTest::addColumn<bool>("unread");
    // A notice waits unread when its group holds the dealer; the employee's insurance ends 10 days
    // ahead, inside the 15 days the warning covers.
    QTest::addColumn<bool>("insuranceEnds"); // an employee's dealer insurance ends in 10 days
    QTest::newRow("an unread notice and an insurance ending") << true << true;
    QTest::newRow("an unread notice") << true << false;
    QTest::newRow("an insurance ending") << false << true;
    QTest::newRow("neither") << false << false;
}

// The login opens the notices before any warning when notices wait unread, and the employee window
// after the employee warning.
void TestMain::loginTimerOpensNoticesAndEmployees()
{
    QFETCH(bool, unread);
    QFETCH(bool, insuranceEnds);
    const QVariantHash s{{QStringLiteral("S"), kShop}};
    shop(kShop, QStringLiteral("pw1"));
    // Group 7202 is the test's own notice group, cleared before and after.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID = 7202"));
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, InsureEndDay) VALUES "
                       "(:S, 1, '80', '보험사원', :End)"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("End"),
          insuranceEnds
              ? QVariant(TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE() + INTERVAL 10 "
                                                                 "DAY, '%Y%m%d')")))
              : QVariant()}});
    if (unread) {
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_DocSubGroup (GroupID, ShopNo) VALUES (7202, :S)"), s);
        TestDb::exec(
            *m_admin,
            QStringLiteral("INSERT INTO TBL_JH_DocMail (GovNo, GovSubNo, GroupID, DocGbn, DocTitle, CfmDay) "
                           "VALUES ('80', '1', 7202, '공지', '읽지 않은 알림', '20260101')"));
    }
    ScopedForm empInfo(QStringLiteral("FrmEmpInfo"));
    MessageScript script;
    // The messages already shown when the notices open: the login's own (no IP-check host) alone.
    QList<qsizetype> noticesAfter;
    // The notices runner records how many messages were shown when it ran; it captures locals by
    // reference, so it is unregistered before they end.
    FormRegistry::RegisterRunner(QStringLiteral("FrmDocMail"), [&noticesAfter, &script](TFrmMain *) {
        noticesAfter << script.seen().size();
    });
    TestDealer::dealer().shopNo = kShop;
    MainWindowFixture main;
    main.showBeforeLogin();
    script.expect(kIpFailed);
    if (insuranceEnds)
        script.expect(QStringLiteral("딜러보험 15일이전 또는 만료기간이 도래된 사원 : 보험사원"));
    ModalHelper login([](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw1"));
        qobject_cast<TFrmLogin *>(w)->BtnOkClick();
    });
    main->TmLogInTimer();
    FormRegistry::UnregisterRunner(QStringLiteral("FrmDocMail"));
    QVERIFY(login.ran());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // With an unread notice the notices open once, after only the address-check message; without
    // one they do not open.
    QCOMPARE(noticesAfter, unread ? QList<qsizetype>{1} : QList<qsizetype>{});
    // The employee window opens only after the employee warning.
    QCOMPARE(main->FindForm(QStringLiteral("FrmEmpInfo")) != nullptr, insuranceEnds);
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID = 7202"));
}

void TestMain::noticePollingBlinks()
{
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocSubGroup WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID = 7201"));
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    // Association 10 with sub-number 2; the poll with no notice rows leaves the alarm off.
    TestDealer::dealer().govNo = QStringLiteral("10"); // no beep for association 10
    TestDealer::dealer().govSubNo = QStringLiteral("2");
    main->TmDocMailTimer();
    QVERIFY(!main->TmAlarm()->isActive());
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocSubGroup (GroupID, ShopNo) VALUES (7201, :S)"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_DocMail (GovNo, GovSubNo, GroupID, DocGbn, DocTitle, CfmDay) "
                       "VALUES ('80', '1', 7201, '공지', '알림', '20260101')"));
    {
        // The poll waits while the notices window is open.
        TFrmDocMail notices(TestDealer::dealer(), main.get());
        notices.show();
        main->TmDocMailTimer();
        QVERIFY(!main->TmAlarm()->isActive());
    }
    // Once the notices window is gone the poll finds the notice and starts the alarm timer.
    main->TmDocMailTimer();
    QVERIFY(main->TmAlarm()->isActive());
    auto *alarm = main->findChild<QLabel *>(QStringLiteral("LAlarm"));
    QVERIFY(!alarm->isVisible());
    // Each alarm tick toggles LAlarm: hidden, shown, hidden, shown.
    main->TmAlarmTimer();
    QVERIFY(alarm->isVisible());
    main->TmAlarmTimer();
    QVERIFY(!alarm->isVisible());
    main->TmAlarmTimer();
    // A double-click on the label stops the alarm and hides the label.
    QTest::mouseDClick(alarm, Qt::LeftButton);
    QVERIFY(!main->TmAlarm()->isActive());
    QVERIFY(!alarm->isVisible());
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocSubGroup WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID = 7201"));
}

// How the dealer switch's pick list is answered: the row of shopNo clicked (the current row when empty)
// and applied; offered gets the dealer numbers the list showed; after runs once the pick is made.
struct SwitchPick
{
    // shopNo is the dealer number whose row is clicked; empty clicks none, so the current row is
    // applied.
    QString shopNo = {};
    // When set, receives each row's dealer number, header row excluded.
    QStringList *offered = nullptr;
    // Runs after the pick is applied and before the switch goes on;
    // dealerSwitchUndoesOnDatabaseError takes a table away here.
    std::function<void()> after = {};
};

// Types text into edit as an input method commits it, one syllable at a time.
static void typeCommitted(QWidget *edit, const QString &text)
{
    // Sends one QInputMethodEvent per character with only a commit string, so the edit receives
    // text as from an input method rather than key presses.
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
    }
}

// Drives the dealer switch dialog as a clerk: clicks into the name, types it and presses Enter. When
// pick is given, the pick list that opens is answered as how says (otherwise it closes by itself).
static std::unique_ptr<ModalHelper> driveSwitch(const QString &name, std::unique_ptr<ModalHelper> *pick,
                                                SwitchPick how = {})
{
    // The helper answers the switch dialog; when pick is given, a second helper for the pick list
    // is made first, so it is waiting before Enter opens the list modally.
    return std::make_unique<ModalHelper>([name, pick, how](QWidget *w) {
        if (pick)
            *pick = std::make_unique<ModalHelper>([how](QWidget *modal) {
                auto *seek = qobject_cast<TFrmSeek *>(modal);
                // Modals that are not the pick list, such as message boxes, are left alone.
                if (!seek)
                    return;
                StringGrid *grid = seek->SGGrid();
                const int noCol = seek->getSeekCol(QStringLiteral("ShopNo"));
                // Row 0 of the grid is the header; every data row is recorded in offered and the
                // row with the wanted number is clicked in column 1.
                for (int row = 1; row < grid->rowCount(); ++row) {
                    if (how.offered)
                        how.offered->append(grid->cells(noCol, row));
                    if (grid->cells(noCol, row) == how.shopNo)
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->cellRect(1, row).center());
                }
                // Applies the pick, then runs how.after.
                QTest::mouseClick(seek->findChild<QPushButton *>(QStringLiteral("BtnApply")), Qt::LeftButton);
                if (how.after)
                    how.after();
            });
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("ShopName"));
        QTest::mouseClick(edit, Qt::LeftButton);
        typeCommitted(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog still shown after Enter, e.g. after an error message, is rejected so N24Click
        // returns.
        if (w->isVisible())
            qobject_cast<QDialog *>(w)->reject();
    });
}

void TestMain::dealerSwitchUnknownName()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    // The dealer's complex is T7, where the switch searches for the typed name.
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    MessageScript script;
    script.expect(QStringLiteral("상사명이 바르지 않습니다 ! , 확인하세요"));
    auto dialog = driveSwitch(QStringLiteral("없는상사이름"), nullptr);
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY(script.allShown());
    // An unknown name shows the message and leaves the dealer as it was.
    QCOMPARE(TestDealer::dealer().shopNo, kShop);
}

// The eleven dealer numbers the switch never offers.
static const QStringList kExcludedShops{"140579", "140571", "140556", "140567", "140575", "140581",
                                        "140548", "140576", "140536", "140515", "140582"};

void TestMain::dealerSwitchReloadsDealer()
{
    // Binds for the two test dealers, used by the employee insert below.
    const QVariantHash binds{{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}};
    const TestDb::Dealers excluded{.shops = kExcludedShops};
    // The excluded numbers' rows are removed before and on every exit, so they never outlive the
    // test.
    TestDb::removeDealerRows(*m_admin, excluded);
    const auto removeExcluded = qScopeGuard([&] { TestDb::removeDealerRows(*m_admin, excluded); });
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    // Both test dealers share the name 바꿀상사 in complex T7; the other then becomes 바꿀상사 둘, still
    // found by the typed name.
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = :N WHERE ShopNo IN (:A, :B)"),
        {{QStringLiteral("A"), kShop},
         {QStringLiteral("B"), kOtherShop},
         {QStringLiteral("N"), QStringLiteral("바꿀상사")}});
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET ShopName = '바꿀상사 둘' WHERE ShopNo = :B"),
                 binds);
    // The excluded numbers, in business in the same complex and found by the name typed, are never
    // offered.
    for (const QString &no : kExcludedShops)
        TestDb::exec(
            *m_admin,
            QStringLiteral("INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, "
                           "DanjiNo) VALUES ('80', :S, :N, '제외', '영업', 'T7')"),
            {{QStringLiteral("S"), no}, {QStringLiteral("N"), QStringLiteral("바꿀상사 제외") + no}});
    // Each dealer has one employee, so the employee list shows which dealer it was filled for.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName) VALUES "
                                "(:A, 1, '80', '옛사원'), (:B, 1, '80', '새사원')"),
                 binds);
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    main->FillEmployeeLists();
    // An open window of the old dealer, which the switch must close.
    QVERIFY(main->FormOpen(QStringLiteral("FrmSaleShop")));
    MessageScript script;
    std::unique_ptr<ModalHelper> pick;
    QStringList offered;
    auto dialog = driveSwitch(QStringLiteral("바꿀상사"), &pick, {.shopNo = kOtherShop, .offered = &offered});
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY(pick && pick->ran());
    // Sorted, the offered numbers are only the two test dealers, though the excluded ones match
    // the name too.
    offered.sort();
    QCOMPARE(offered, (QStringList{kShop, kOtherShop}));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(TestDealer::dealer().shopNo, kOtherShop);
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("바꿀상사 둘"));
    // The main window's dealer is the switched one, not the dealer it opened with.
    QCOMPARE(main->dealer().shopNo, kOtherShop);
    // The old dealer's windows and tabs are closed from the event loop, hence the waits.
    QTRY_COMPARE(main->ChildForms().size(), 0);
    QTRY_COMPARE(main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"))->count(), 0);
    auto *emp = main->findChild<ComboBox *>(QStringLiteral("EmpName"));
    QCOMPARE(emp->count(), 1);
    QCOMPARE(emp->itemText(0), QStringLiteral("새사원"));
    QVERIFY(main->windowTitle().contains(kOtherShop));
}

// A database error during the switch, in the profile read or after it, puts the old dealer back
// whole: the desk never works as the picked number with the old dealer's windows and profile.
void TestMain::dealerSwitchUndoesOnDatabaseError_data()
{
    // table is renamed away once the dealer is picked; windowsKept says whether the old windows
    // survive the error.
    QTest::addColumn<QString>("table"); // taken away once the dealer is picked
    QTest::addColumn<bool>("windowsKept");
    QTest::newRow("profile read") << "V_Shop" << true;
    QTest::newRow("employee warning") << "TBL_JH_Employee" << false;
}

void TestMain::dealerSwitchUndoesOnDatabaseError()
{
    QFETCH(QString, table);
    QFETCH(bool, windowsKept);
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    // Two dealers found: the pick list waits for the clerk's pick.
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = CONCAT('바꿀상사 오류 ', "
                       "ShopNo), LedgerYear = '2024' WHERE ShopNo IN (:A, :B)"),
        {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().shopName = QStringLiteral("옛상사");
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    TestDealer::dealer().ledgerYear = QStringLiteral("2019");
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName) VALUES "
                                "(:A, 1, '80', '옛사원')"),
                 {{QStringLiteral("A"), kShop}});
    main->FillEmployeeLists();
    main->SetDealerCaption();
    QVERIFY(main->FormOpen(QStringLiteral("FrmSaleShop")));
    // The table is renamed to table_Away; putBack renames it back on any exit once moved is set.
    const QString away = table + QStringLiteral("_Away");
    bool moved = false;
    const auto putBack = qScopeGuard([&] {
        if (moved)
            TestDb::exec(*m_admin, QStringLiteral("RENAME TABLE %1 TO %2").arg(away, table));
    });
    MessageScript script;
    // The switch reports it did not take place.
    script.expect(QStringLiteral("상사변경을 하지 않았습니다."));
    std::unique_ptr<ModalHelper> pick;
    auto dialog =
        driveSwitch(QStringLiteral("바꿀상사 오류"), &pick,
                    {.shopNo = kOtherShop, .after = [&] {
                         TestDb::exec(*m_admin, QStringLiteral("RENAME TABLE %1 TO %2").arg(table, away));
                         moved = true;
                     }});
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY(moved);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // The number, name, ledger year, title and employee list are all the old dealer's again.
    QCOMPARE(TestDealer::dealer().shopNo, kShop);
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("옛상사"));
    QCOMPARE(TestDealer::dealer().ledgerYear, QStringLiteral("2019"));
    QVERIFY(main->windowTitle().contains(QStringLiteral("[%1]").arg(kShop)));
    QVERIFY(!main->windowTitle().contains(kOtherShop));
    QCOMPARE(MainSearch().empNames, QStringList{QStringLiteral("옛사원")});
    // Only the profile-read error keeps the old windows; the later error comes after they were
    // closed.
    if (windowsKept)
        QVERIFY(main->FindForm(QStringLiteral("FrmSaleShop")));
}

// The new dealer's insurance warning, then its employee warning, once the old dealer's windows are
// closed: the employee window the warning opens stays open.
void TestMain::dealerSwitchWarnsAfterClosing()
{
    const ScopedForm employees(QStringLiteral("FrmEmpInfo"));
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    // The other dealer's warranty ends in 10 days, and its employee's insurance ended in 2020.
    const QString endDay =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d')"))
            .toString();
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = '바꿀상사 보험', "
                                "WarrantyEndDay = :E WHERE ShopNo = :B"),
                 {{QStringLiteral("B"), kOtherShop}, {QStringLiteral("E"), endDay}});
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, InsureEndDay) "
                                "VALUES (:B, 1, '80', '보험사원', '20200101')"),
                 {{QStringLiteral("B"), kOtherShop}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    QPointer<QWidget> old = main->FormOpen(QStringLiteral("FrmSaleShop"));
    QVERIFY(old);
    const QString insurance = QStringLiteral("상사 보증보험이 10일 남아 있습니다..");
    const QString staff = QStringLiteral("딜러보험 15일이전 또는 만료기간이 도래된 사원 : 보험사원");
    MessageScript script;
    // The insurance warning comes first, then the employee warning, each shown once.
    script.expect(insurance).expect(staff);
    std::unique_ptr<ModalHelper> pick;
    auto dialog = driveSwitch(QStringLiteral("바꿀상사 보험"), &pick);
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(script.seen().size(), 2);
    QVERIFY(script.seen().at(0).text.contains(insurance));
    QVERIFY(script.seen().at(1).text.contains(staff));
    QCOMPARE(TestDealer::dealer().shopNo, kOtherShop);
    QTRY_VERIFY(old.isNull());
    // Lets any deferred close run, so a window closed late would be missing from the list.
    QTest::qWait(50);
    QList<QString> open;
    for (const TChildForm *child : main->ChildForms())
        open << child->objectName();
    // Only the employee window the warning opened is left open.
    QCOMPARE(open, QList<QString>{QStringLiteral("FrmEmpInfo")});
}

// At the dealer switch association 31 counts the expired licences of every employee: the login's
// job condition (no representative, no employee without a job) does not apply.
void TestMain::dealerSwitchCountsEveryJob()
{
    const QVariantHash binds{{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}};
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = '바꿀상사' WHERE ShopNo = :A"),
        binds);
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = '바꿀상사 삼일', GovNo = '31'"
                       " WHERE ShopNo = :B"),
        binds);
    // The only employee is the representative, whose licence ended in 2020; the login's job
    // condition would leave him out.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, EmpJob) VALUES "
                                "(:B, 1, '31', '대표자', '대표')"),
                 binds);
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, LiEndDay) VALUES "
                                "(:B, 1, 1, '20200101')"),
                 binds);
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    MessageScript script;
    script.expect(
        QStringLiteral("사원증 만료기간이 도래된 사원이 존재하거나\r\r사원보증 만료기간이 도래된 사원이 "
                       "존재합니다."));
    std::unique_ptr<ModalHelper> pick;
    auto dialog = driveSwitch(QStringLiteral("바꿀상사 삼일"), &pick);
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(TestDealer::dealer().shopNo, kOtherShop);
    // The switch takes association 31 from the picked dealer's row.
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("31"));
}

// The dealer switch reads the contract-number feature (an empty ConNoYN means on in associations 14,
// 80 and 99) and, in association 16 only, the register right; association 12 keeps the login's.
void TestMain::dealerSwitchReadsTheFlags_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("conNoYN"); // "<null>": no value
    QTest::addColumn<QString>("wonbuYN");
    QTest::addColumn<bool>("wonbuBefore");
    QTest::addColumn<bool>("conNo");
    QTest::addColumn<bool>("wonbu");
    // For every association but 16, wonbu equals wonbuBefore in each row; conNo is on for an empty
    // or null ConNoYN in 80, 99 and 14, and follows Y or N otherwise.
    QTest::newRow("80 empty") << "80"
                              << ""
                              << "N" << true << true << true;
    QTest::newRow("99 no value") << "99"
                                 << "<null>"
                                 << "N" << true << true << true;
    QTest::newRow("14 empty") << "14"
                              << ""
                              << "N" << false << true << false;
    QTest::newRow("10 empty") << "10"
                              << ""
                              << "Y" << false << false << false;
    QTest::newRow("80 N") << "80"
                          << "N"
                          << "Y" << false << false << false;
    QTest::newRow("10 Y") << "10"
                          << "Y"
                          << "N" << true << true << true;
    QTest::newRow("16 without the right") << "16"
                                          << "N"
                                          << "N" << true << false << false;
    QTest::newRow("16 with the right") << "16"
                                       << "N"
                                       << "Y" << false << false << true;
    QTest::newRow("12 keeps it: without") << "12"
                                          << "N"
                                          << "N" << true << false << true;
    QTest::newRow("12 keeps it: with") << "12"
                                       << "N"
                                       << "Y" << false << false << false;
}

void TestMain::dealerSwitchReadsTheFlags()
{
    QFETCH(QString, gov);
    QFETCH(QString, conNoYN);
    QFETCH(QString, wonbuYN);
    QFETCH(bool, wonbuBefore);
    QFETCH(bool, conNo);
    QFETCH(bool, wonbu);
    const QVariantHash binds{{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOtherShop}};
    // Both dealers' employees are removed, so no employee warning comes and the script expects no
    // message.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_Employee WHERE ShopNo IN (:A, :B)"), binds);
    shop(kShop, QStringLiteral("pw1"));
    shop(kOtherShop, QStringLiteral("pw9"));
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = '바꿀상사', ConNoYN = 'Y' "
                       "WHERE ShopNo = :A"),
        binds);
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = 'T7', ShopName = '바꿀상사 플래그', "
                                "GovNo = :G, ConNoYN = :C, WonbuYN = :W WHERE ShopNo = :B"),
                 {{QStringLiteral("B"), kOtherShop},
                  {QStringLiteral("G"), gov},
                  {QStringLiteral("C"), conNoYN == QLatin1String("<null>") ? QVariant() : QVariant(conNoYN)},
                  {QStringLiteral("W"), wonbuYN}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().danjiNo = QStringLiteral("T7");
    // The dealer starts with the opposite of the expected conNoYN, so a flag the switch did not
    // read fails the check.
    TestDealer::dealer().conNoYN = !conNo;
    TestDealer::dealer().wonbuYN = wonbuBefore;
    MessageScript script;
    std::unique_ptr<ModalHelper> pick;
    auto dialog = driveSwitch(QStringLiteral("바꿀상사 플래그"), &pick);
    main->N24Click();
    QVERIFY(dialog->ran());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(TestDealer::dealer().shopNo, kOtherShop);
    QCOMPARE(TestDealer::dealer().govNo, gov);
    QCOMPARE(TestDealer::dealer().conNoYN, conNo);
    QCOMPARE(TestDealer::dealer().wonbuYN, wonbu);
}

// Creates the QApplication, runs every private slot of TestMain and returns the result as the exit
// code.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
