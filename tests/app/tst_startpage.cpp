#include "app/AppControl.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "support/MainWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/WebPane.h"

#include <QTemporaryDir>
#include <QTest>

// The main window's start page: the association's page of the download host, its browser built once
// after the window has taken the association's switches.
class TestStartPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensTheAssociationsPage_data();
    void opensTheAssociationsPage();
    void browserBuiltOnce();
    void noHostNoPage();
    void loadedPageHidesItsScrollBars();

private:
    RecordingWebPane *pane(MainWindowFixture &main);
    QTemporaryDir m_home;
};

// Runs once before all tests. XDG_CONFIG_HOME is pointed at the temporary folder before any test
// writes settings, and SetTerminationStopsLoop(false) is called before any window exists.
void TestStartPage::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    SetTerminationStopsLoop(false);
}

// Before every test the context and the termination state are reset and the SQL idle check is set
// to 0. A dealer with an empty gov is logged in and the download host is set again, so
// noHostNoPage clearing the host affects only its own run.
void TestStartPage::init()
{
    ResetContext();
    ResetProgramTermination();
    SqlConnection::setIdleCheckMs(0);
    QVERIFY(TestDealer::login({.gov = {}}));
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("download"),
                        QStringLiteral("https://dl.test/"));
}

void TestStartPage::cleanup()
{
    // The folder a row set, back to the one used when none is set.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("start_page_folder"), QStringLiteral("main"));
    // Deleting and nulling DM after each test leaves no data module from this test for the next
    // one.
    delete DM;
    DM = nullptr;
}

// The pane once it is built from the event loop.
RecordingWebPane *TestStartPage::pane(MainWindowFixture &main)
{
    // qWaitFor spins the event loop up to its default five seconds. Null comes back when WB1 never
    // appears, and qobject_cast also gives null for a WB1 of another type, so every caller
    // QVERIFYs the result.
    if (!QTest::qWaitFor([&main] { return main->WB1() != nullptr; }))
        return nullptr;
    return qobject_cast<RecordingWebPane *>(main->WB1());
}

// The URL is host + folder + /index.html?wGovNo= + gov. With an empty folder the setting keeps the
// main value cleanup writes, so gov 80 expects /main/. Gov 45 with folder test expects /test/.
void TestStartPage::opensTheAssociationsPage_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("folder"); // [hosts] start_page_folder; empty: left unset
    QTest::addColumn<QString>("url");
    QTest::newRow("80, the main folder") << "80"
                                         << ""
                                         << "https://dl.test/main/index.html?wGovNo=80";
    QTest::newRow("45, a folder of its own") << "45"
                                             << "test"
                                             << "https://dl.test/test/index.html?wGovNo=45";
}

// The folder is set before the window is built. After ApplySwitches the pane must be named WB1, be
// silent, and have navigated exactly once, to the row's URL.
void TestStartPage::opensTheAssociationsPage()
{
    QFETCH(QString, gov);
    QFETCH(QString, folder);
    QFETCH(QString, url);
    if (!folder.isEmpty())
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("start_page_folder"), folder);
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    main->ApplySwitches();
    RecordingWebPane *page = pane(main);
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("WB1"));
    QVERIFY(page->isSilent());
    QCOMPARE(page->navigations(), QList<QUrl>{QUrl(url)});
}

// Switches taken again while the browser is being built make no second one; the page is the one of
// the association asked last, and later switches open the page again in the same browser.
void TestStartPage::browserBuiltOnce()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("80");
    main->ApplySwitches();
    TestDealer::dealer().govNo = QStringLiteral("45");
    main->ApplySwitches();
    // Right after both ApplySwitches calls WB1 is still null, so the browser is built later from
    // the event loop and not inside ApplySwitches.
    QVERIFY(!main->WB1());
    RecordingWebPane *page = pane(main);
    QVERIFY(page);
    // The extra 300 ms gives any second build that was queued time to run before the children are
    // counted. Exactly one WebPane must exist, and its only navigation uses the last gov, 45.
    QTest::qWait(300);
    QCOMPARE(main->findChildren<WebPane *>().size(), 1);
    QCOMPARE(page->navigations(),
             QList<QUrl>{QUrl(QStringLiteral("https://dl.test/main/index.html?wGovNo=45"))});
    // With the browser in place, switching back to 80 reuses the same pane and adds a second
    // navigation instead of building a new browser.
    TestDealer::dealer().govNo = QStringLiteral("80");
    main->ApplySwitches();
    QCOMPARE(main->WB1(), page);
    QCOMPARE(page->navigations().size(), 2);
    QCOMPARE(page->navigations().last(), QUrl(QStringLiteral("https://dl.test/main/index.html?wGovNo=80")));
}

void TestStartPage::noHostNoPage()
{
    // An empty download host still gets a pane built, but nothing is navigated.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("download"), QString());
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("80");
    main->ApplySwitches();
    RecordingWebPane *page = pane(main);
    QVERIFY(page);
    QVERIFY(page->navigations().isEmpty());
}

void TestStartPage::loadedPageHidesItsScrollBars()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("80");
    main->ApplySwitches();
    RecordingWebPane *page = pane(main);
    QVERIFY(page);
    // A failed load runs no script, while a successful one runs exactly one script, which sets
    // overflow to hidden.
    page->finishLoad(false);
    QVERIFY(page->scripts().isEmpty());
    page->finishLoad(true);
    QCOMPARE(page->scripts().size(), 1);
    QVERIFY(page->scripts().first().contains(QLatin1String("overflow = 'hidden'")));
}

QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
