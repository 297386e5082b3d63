#include "app/AppControl.h"
#include "app/ULogin.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/GlRendering.h"
#include "platform/SettingsKey.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/OwnXServer.h"
#include "support/ProcessTree.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/XWindows.h"
#include "widgets/HostedWebPane.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kShop = QStringLiteral("T7301");

// The native windows a widget had: each one it was given, in turn.
class NativeWindows : public QObject
{
public:
    explicit NativeWindows(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
    void note()
    {
        const WId id = m_widget->internalWinId();
        if (id && (ids.isEmpty() || ids.last() != id))
            ids.append(id);
    }
    QString text() const
    {
        QStringList list;
        for (WId id : ids)
            list << QString::number(id, 16);
        return list.join(QLatin1Char(' '));
    }
    QList<WId> ids;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::WinIdChange)
            note();
        return false;
    }

private:
    QWidget *m_widget;
};

bool browserDraws(QWidget *pane)
{
    if (qobject_cast<RecordingWebPane *>(pane))
        return false; // the module did not load
    if (auto *hosted = qobject_cast<HostedWebPane *>(pane)) {
        // The host's window sits in the pane's own and takes its size; its engine runs.
        const XWindows::Child child = XWindows::mappedChild(hosted->slot()->winId());
        const QSize size = hosted->slot()->size() * hosted->slot()->devicePixelRatio();
        return child.id && child.geometry.size() == size &&
               RunsBelow(hosted->hostPid(), "QtWebEngineProcess", 1);
    }
    for (QWidget *child : pane->findChildren<QWidget *>()) {
        if (child->inherits("QQuickWidget") && child->isVisible())
            return true;
    }
    return false;
}

// Whether this process has the browser engine's library loaded.
bool engineLoadedHere()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The colour at the middle of the widget's area on the screen.
QColor colourAtMiddle(const QWidget *w)
{
    const QPoint middle = w->mapToGlobal(w->rect().center());
    return w->screen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The background of the stand-in services' start page (the page shown when one cannot be loaded is
// white).
const QColor kStartPageBackground(0xf4, 0xf7, 0xfb);
} // namespace

// The main window on a clerk's desktop (a window manager and a panel), with the real embedded browser: from
// its showing, across the login, to the start page's browser drawing, it keeps its one native window. Qt
// making it again (for a GL surface the browser's view needs) maps a new window, which the user sees vanish
// and come back and which takes no input meanwhile. Runs once for each way the program chooses to draw
// (glMode, set before the application object by ChooseGlRendering).
class TestMainSurface : public QObject
{
    Q_OBJECT

public:
    explicit TestMainSurface(GlRendering mode) : m_mode(mode) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneNativeWindowAcrossTheLogin_data();
    void oneNativeWindowAcrossTheLogin();

private:
    GlRendering m_mode;
    QTemporaryDir m_home;
    ServiceHarness m_services;
    std::unique_ptr<SqlConnection> m_admin;
};

void TestMainSurface::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    qputenv("PELMORA_FORCE_ONLINE", "1");
    SetTerminationStopsLoop(false);
    // As the program: the browser's module is loaded when the start page's pane is first built.
    WebPane::useModule(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/../libpelmora_webengine.so"));
    // The start page comes from the stand-in services, whose certificate a CA named only in pelmora.conf
    // [tls] ca_file signed (a deployment's own CA): the program loads that file, as it loads its own.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    const QString conf = m_home.filePath(QStringLiteral("pelmora.conf"));
    {
        const QSettings from(AppConfig::filePath(), QSettings::IniFormat);
        QSettings to(conf, QSettings::IniFormat);
        for (const QString &k : from.allKeys())
            to.setValue(k, from.value(k));
        to.setValue(QStringLiteral("tls/ca_file"), m_services.caFile());
        to.setValue(QStringLiteral("hosts/download"), m_services.baseUrl());
        to.sync();
        QCOMPARE(to.status(), QSettings::NoError);
    }
    QString error;
    QVERIFY2(AppConfig::loadFrom(conf, &error), qPrintable(error));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    const QString city = TestDb::loginAssociationCity(*central);
    TestDb::removeDealerRows(*m_admin, {.shops = {kShop}});
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, "
                                "PrgPass) VALUES ('80', :S, '시험상사', '시험', '영업', :P)"),
                 {{QStringLiteral("S"), kShop}, {QStringLiteral("P"), EncryptText(kShop + city + "pw1")}});
    ResetContext();
    gPrgID = QStringLiteral("PC-T73");
    QVERIFY(TestDealer::login({.shop = kShop, .gov = {}, .association = false}));
}

void TestMainSurface::cleanupTestCase()
{
    delete DM;
    DM = nullptr;
    if (m_admin)
        TestDb::removeDealerRows(*m_admin, {.shops = {kShop}});
}

void TestMainSurface::oneNativeWindowAcrossTheLogin_data()
{
    QTest::addColumn<bool>("hosted");
    QTest::newRow("start page in a process of its own") << true;
    QTest::newRow("start page in the program (no X host)") << false;
}

void TestMainSurface::oneNativeWindowAcrossTheLogin()
{
    QFETCH(bool, hosted);
    // As the program: the start page's browser runs in the program started again.
    WebPane::useHostProgram(hosted ? QStringLiteral(PELMORA_PROGRAM) : QString());
    m_services.clearRequests();
    qint64 hostPid = 0;
    {
        const bool shared = m_mode == GlRendering::Shared;
        const QOpenGLContext *context = QOpenGLContext::globalShareContext();
        QCOMPARE(context && context->isValid(), shared);
        TFrmMain main(TestDealer::dealer());
        main.TmLogIn()->stop(); // the test runs the login itself
        NativeWindows windows(&main);
        main.setGeometry(main.screen()->availableGeometry());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        windows.note();
        // Where the browser draws through GL, the window is made for GL from the start.
        QCOMPARE(main.windowHandle()->surfaceType(),
                 shared ? QSurface::OpenGLSurface : QSurface::RasterSurface);

        MessageScript script;
        script.expect(QStringLiteral("아이피 확인서버가 문제가 있습니다.")); // no IP-check host here
        // Hosted, the browser's host and its engine start while the password is typed.
        bool engineAtLogin = false;
        ModalHelper login([&](QWidget *w) {
            if (hosted)
                engineAtLogin =
                    QTest::qWaitFor([] { return RunsBelow(getpid(), "QtWebEngineProcess", 2); }, 20000);
            w->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("pw1"));
            qobject_cast<TFrmLogin *>(w)->BtnOkClick();
        });
        main.TmLogInTimer();
        QVERIFY(login.ran());
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QVERIFY(!ProgramTerminating());
        QCOMPARE(engineAtLogin, hosted);
        // The window answers first; the start page's browser follows and draws.
        QVERIFY(!main.WB1());
        QTRY_VERIFY_WITH_TIMEOUT(main.WB1(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(browserDraws(main.WB1()), 20000);
        QCOMPARE(qobject_cast<HostedWebPane *>(main.WB1()) != nullptr, hosted);
        // The association's start page itself, trusted through [tls] ca_file, not the page that says it
        // could not be opened; in the host's process as in the program's.
        const QWidget *page = hosted ? qobject_cast<HostedWebPane *>(main.WB1())->slot() : main.WB1();
        QTRY_COMPARE_WITH_TIMEOUT(colourAtMiddle(page), kStartPageBackground, 20000);
        const QList<QJsonObject> asked = m_services.requests();
        QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const QJsonObject &r) {
            return r.value(QStringLiteral("path")).toString() == QLatin1String("/main/index.html") &&
                   r.value(QStringLiteral("query")).toString() == QLatin1String("wGovNo=80");
        }));
        if (hosted) {
            hostPid = qobject_cast<HostedWebPane *>(main.WB1())->hostPid();
            // The host's window follows the pane's size.
            main.resize(main.width() - 100, main.height() - 80);
            QTRY_VERIFY_WITH_TIMEOUT(browserDraws(main.WB1()), 5000);
            // A page asked for is loaded and drawn there, and the main window keeps the keyboard.
            QSignalSpy loaded(main.WB1(), &WebPane::loadFinished);
            main.WB1()->navigate(
                QUrl(QStringLiteral("data:text/html,<body style='background:%23c33'></body>")));
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
            QCOMPARE(loaded.first().first().toBool(), true);
            const QWidget *slot = qobject_cast<HostedWebPane *>(main.WB1())->slot();
            QTRY_COMPARE_WITH_TIMEOUT(colourAtMiddle(slot), QColor(0xcc, 0x33, 0x33), 10000);
            // Shown, the host's window does not take the keyboard from the main window, not even a
            // while later.
            QTest::qWait(1000);
            const uint32_t host = XWindows::mappedChild(slot->winId()).id;
            QVERIFY(host);
            QVERIFY(XWindows::inputFocus() != host);

            // Another web window's pane shares the host and its engine; this process loads none.
            {
                QWidget other;
                other.resize(400, 300);
                WebPane *second = WebPane::create(&other);
                second->setGeometry(0, 0, 400, 300);
                other.show();
                QVERIFY(QTest::qWaitForWindowExposed(&other));
                auto *hostedSecond = qobject_cast<HostedWebPane *>(second);
                QVERIFY(hostedSecond);
                QCOMPARE(hostedSecond->hostPid(), hostPid);
                loaded.clear();
                QSignalSpy secondLoaded(second, &WebPane::loadFinished);
                second->navigate(
                    QUrl(QStringLiteral("data:text/html,<body style='background:%2333c033'></body>")));
                QTRY_VERIFY_WITH_TIMEOUT(!secondLoaded.isEmpty(), 20000);
                QTRY_COMPARE_WITH_TIMEOUT(colourAtMiddle(hostedSecond->slot()), QColor(0x33, 0xc0, 0x33),
                                          10000);
                QVERIFY(loaded.isEmpty()); // each load is told to its own pane
                QCOMPARE(colourAtMiddle(slot), QColor(0xcc, 0x33, 0x33));
                QVERIFY(!engineLoadedHere());
                QVERIFY(!RunsBelow(getpid(), "QtWebEngineProcess", 1));
            }
            // The host outlives a pane that goes, and the start page's pane still follows what it is
            // asked.
            QVERIFY(::kill(pid_t(hostPid), 0) == 0);
            main.WB1()->navigate(
                QUrl(QStringLiteral("data:text/html,<body style='background:%233333cc'></body>")));
            QTRY_COMPARE_WITH_TIMEOUT(colourAtMiddle(slot), QColor(0x33, 0x33, 0xcc), 10000);
            // A host that ends is started again by itself, with the page, which fills its pane to its
            // last row.
            QVERIFY(::kill(pid_t(hostPid), SIGKILL) == 0);
            const auto *startPane = qobject_cast<HostedWebPane *>(main.WB1());
            QTRY_VERIFY_WITH_TIMEOUT(startPane->hostPid() && startPane->hostPid() != hostPid, 5000);
            hostPid = startPane->hostPid();
            QTRY_VERIFY_WITH_TIMEOUT(browserDraws(main.WB1()), 20000);
            const QPoint lastRow = slot->mapToGlobal(QPoint(slot->width() / 2, slot->height() - 1));
            QTRY_COMPARE_WITH_TIMEOUT(
                main.screen()->grabWindow(0, lastRow.x(), lastRow.y(), 1, 1).toImage().pixelColor(0, 0),
                QColor(0x33, 0x33, 0xcc), 20000);
        }
        // A while later the window still stands, and no other native window has come.
        QTest::qWait(500);
        QVERIFY(main.isVisible());
        QVERIFY2(windows.ids.size() == 1, qPrintable(QStringLiteral("native windows: ") + windows.text()));
    }
    // The host ends with the window.
    if (hostPid)
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(hostPid), 0) != 0, 5000);
}

// Each way of drawing runs in a process of its own (the choice comes before the application object),
// on one X server of the test's own, with a window manager and a panel.
int main(int argc, char **argv)
{
    OwnXServer server;
    QString why;
    // Framed by a manager, a window moved the hosted page inside it and shrank it by the frame.
    if (!server.start(&why) || !server.startDesk(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The embedded browser refuses to run as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    int failed = 0;
    // As with a GPU (GL integration named), and as on this X server (GL in software).
    for (const char *integration : {"xcb_glx", ""}) {
        const pid_t child = fork();
        if (child == 0) {
            if (*integration)
                qputenv("QT_XCB_GL_INTEGRATION", integration);
            else
                qunsetenv("QT_XCB_GL_INTEGRATION");
            const GlRendering mode = ChooseGlRendering();
            printf("GL: %s\n", mode == GlRendering::Shared ? "shared contexts" : "software");
            fflush(stdout);
            int rc = 0;
            {
                QApplication app(argc, argv);
                TestMainSurface test(mode);
                rc = QTest::qExec(&test, argc, argv);
            }
            _exit(rc); // the X server is the parent's to stop
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed;
}

#include "tst_mainsurface.moc"
