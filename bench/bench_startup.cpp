// Start-up as a clerk sees it, on an X display (its own Xvfb at 1280 x 1024 without a window manager when
// DISPLAY is not set): fresh processes of the program (build/pelmora, as installed) next to fresh
// processes of bench_minimal_dialog (one empty dialog), started in turn so that each pair meets the
// same load, watched from outside through the X server:
// - start -> login window mapped (the program) against start -> dialog mapped (the yardstick);
// - from OK (the password typed and Return pressed into the login window, as key events) to the first
//   input the main window answers: _NET_WM_PING messages, which Qt answers from its GUI thread, sent
//   every few milliseconds; the first answer to one sent after the login window went counts.
// Each figure is the median of the runs (the first pair warms the caches and is not counted), with
// the process's CPU time beside its wall time, so that a loaded machine does not read as a slow
// program (the test server's CPU beside it). It also counts the main window's native windows (a window
// Qt makes again is mapped anew), notes when the start page's browser process starts (below the
// program's own process that hosts the start page) and when the association's start page itself has
// drawn (its background read on the screen at the middle of the page's window, which another process
// puts inside the main window; the page that says a page could not be opened is white), and from OK
// until 2 s after that page drew takes the longest a ping waited for its answer: the longest stretch
// in which the main window took no input.
// Every process it starts finds a name server that does not answer (bench_stall_resolver, preloaded:
// every name looked up waits 10 s; addresses pass at once).
// A second line gives the figures offscreen, in a process that builds what the program builds. Then a
// process that builds what the program builds, on the X display with the browser hosted as the program
// hosts it, opens every web window once: its RSS and PSS, and the engine processes and the engines they
// belong to.
// Goals: start -> login at most 2.5 times the yardstick's start -> dialog by wall and by CPU, OK -> answered
// input at most 2 times it (medians of the per-pair ratios), the main window leaving input unanswered at most
// 100 ms from OK on (median of the runs' longest), the main window mapped once and the start page
// drawn in every run, within 800 ms of OK (median), every web window open in under 120 MB of the main
// process with one engine in all; exits 1 when one is missed. Where the start page's
// time goes is printed beside it: OK -> the web-host process, -> its engine's process, -> the engine's
// first refused TLS handshake (read on the program's standard error), -> the page drawn. Needs PELMORA_CONF
// of a test server (scripts/test-env start).
//   bench_startup [PROGRAM]   PROGRAM in place of build/pelmora (another build, to compare)
// The program runs as installed: [server] ca_file empty, so the database connection trusts the system CA
// directory (here a copy of it with the test server's CA added, through SSL_CERT_DIR); the stand-in
// services (pelmora-services: the login's outside-address check, the start page) have a CA of the
// deployment's own, named in [tls] ca_file.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "app/AppControl.h"
#include "app/UJohapSuSick.h"
#include "app/UMain.h"
#include "data/UDM.h"
#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "platform/GlRendering.h"
#include "records/UOnCarIn.h"
#include "records/UPhotoSave.h"
#include "support/OwnXServer.h"
#include "support/ProcessTree.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char **environ;

namespace {
const QString kShop = QStringLiteral("B9001");
const QByteArray kPassword = "bench1";
// A user reads the login dialog and types the password: 1.5 s before OK.
constexpr qint64 kTypingUs = 1500000;
// How often the main window is asked whether it answers, and for how long from OK at least.
constexpr qint64 kPingEveryUs = 5000;
// How long the main window is watched after the start page drew, and how long the page may take.
constexpr qint64 kAfterPageUs = 2000000;
constexpr qint64 kPageWithinUs = 30000000;
// How often the page's window is looked at.
constexpr qint64 kLookEveryUs = 50000;
// The start page drawn within this of OK (median), judged only on a quiet machine.
constexpr double kPageGoalMs = 800;
// The main process's RSS with every web window open, in MB.
constexpr double kMainMemoryGoalMb = 120;
// The longest the main window may leave input unanswered from OK on.
constexpr double kLongestWaitGoalMs = 100;

qint64 nowUs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 ownCpuUs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The CPU time of a running process (every thread, also those that ended); -1 when it cannot be read.
qint64 cpuUs(pid_t pid)
{
    clockid_t clock;
    timespec ts;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Answers every message with its first button, as a user who reads and goes on.
class AnswerAll : public MessageHandler
{
public:
    int handle(const MessageRequest &r) override { return r.results.value(0, mrOk); }
};

// OpenSSL's subject hash of the certificate at path ("9d5a4a22"), empty when openssl cannot read it.
QString subjectHash(const QString &path)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-hash"),
                                              QStringLiteral("-noout"), QStringLiteral("-in"), path});
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        return {};
    return QString::fromLatin1(openssl.readAllStandardOutput().trimmed());
}

// A hashed CA directory at dir: the system's hashed entries and the given CAs; false with the reason.
bool makeCaDirectory(const QString &dir, const QStringList &extraCas, QString *why)
{
    const QDir system(QStringLiteral("/etc/ssl/certs"));
    const QStringList names =
        system.entryList({QStringLiteral("????????.[0-9]")}, QDir::Files | QDir::System);
    if (names.isEmpty()) {
        *why = QStringLiteral("no hashed CA directory at /etc/ssl/certs");
        return false;
    }
    for (const QString &name : names)
        QFile::link(QFileInfo(system.filePath(name)).canonicalFilePath(), dir + QLatin1Char('/') + name);
    for (const QString &ca : extraCas) {
        if (ca.isEmpty())
            continue;
        const QString hash = subjectHash(ca);
        if (hash.isEmpty()) {
            *why = QStringLiteral("openssl cannot hash ") + ca;
            return false;
        }
        int n = 0;
        while (QFileInfo::exists(QStringLiteral("%1/%2.%3").arg(dir, hash).arg(n)))
            ++n;
        if (!QFile::copy(ca, QStringLiteral("%1/%2.%3").arg(dir, hash).arg(n))) {
            *why = QStringLiteral("cannot copy ") + ca;
            return false;
        }
    }
    return true;
}

// The processes below pid (to depth levels) whose command starts as name.
QList<qint64> processesBelow(qint64 pid, const QByteArray &name, int depth = 4)
{
    QList<qint64> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task) + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &entry : children.readAll().split(' ')) {
            const qint64 child = entry.trimmed().toLongLong();
            if (!child)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(child));
            const QByteArray command =
                comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
            if (!command.isEmpty() && name.startsWith(command))
                found << child;
            if (depth > 1)
                found += processesBelow(child, name, depth - 1);
        }
    }
    return found;
}

// The parent of a process; 0 when it cannot be read.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// A field of /proc/self/smaps_rollup in kB ("Rss", "Pss"); -1 when it cannot be read.
qint64 ownMemoryKb(const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// With every web window open (after the start page): the main process's memory and the engines. Prints
// "RSS_KB PSS_KB ENGINE_PROCESSES ENGINE_PARENTS ENGINE_HERE PANES PANES_LOADED".
int measureWebWindows(TFrmMain &main, const QUrl &fallback)
{
    QList<QWidget *> windows{
        new TFrmJohapSuSick(TestDealer::dealer(), &main), new TFrmOnCarIn(TestDealer::dealer(), &main),
        new TFrmPhotoSave(TestDealer::dealer(), &main), new TFrmCarcheckSend(TestDealer::dealer(), &main)};
    for (QWidget *w : windows) {
        w->setWindowFlag(Qt::Window);
        w->show();
    }
    QList<WebPane *> panes = main.findChildren<WebPane *>();
    QSet<WebPane *> loaded;
    for (WebPane *pane : panes) {
        QObject::connect(pane, &WebPane::loadFinished, pane, [&loaded, pane](bool ok) {
            if (ok)
                loaded.insert(pane);
        });
        // A pane its window leaves blank until the user asks (the inspection record's page) gets a page.
        if (pane->url().isEmpty() || pane->url() == QUrl(QStringLiteral("about:blank")))
            pane->navigate(fallback);
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && loaded.size() < panes.size())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The engine settles after its loads.
    const qint64 settleUntil = waited.elapsed() + 2000;
    while (waited.elapsed() < settleUntil)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QList<qint64> engines = processesBelow(getpid(), "QtWebEngineProcess");
    QSet<qint64> parents;
    for (qint64 e : engines) {
        const qint64 parent = parentOf(e);
        if (!engines.contains(parent))
            parents.insert(parent);
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool engineHere = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    printf("%lld %lld %lld %lld %d %lld %lld\n", ownMemoryKb("Rss"), ownMemoryKb("Pss"),
           qint64(engines.size()), qint64(parents.size()), engineHere ? 1 : 0, qint64(panes.size()),
           qint64(loaded.size()));
    qDeleteAll(windows);
    return 0;
}

// The offscreen run: a process that builds what the program builds (data module, main window, login,
// profile load, the embedded browser's module for the start page) and times it from inside. With
// webWindows (on the X display, the browser hosted in program --web-host as the program does), it goes
// on to open every web window and measures the memory (measureWebWindows).
int child(bool webWindows = false, const QString &program = {})
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ChooseGlRendering();
    QApplication app(
        *new int(1), new char *[1] { const_cast<char *>("bench_startup") });
    WebPane::useModule(QApplication::applicationDirPath() + QStringLiteral("/../libpelmora_webengine.so"));
    if (webWindows)
        WebPane::useHostProgram(program);
    AnswerAll answers;
    SetMessageHandler(&answers);
    TDM dm;
    DM = &dm;
    if (!dm.DataModuleStart())
        return 2;
    TFrmMain main(TestDealer::dealer());
    main.show();
    qint64 loginShown = 0, loginCpu = 0, okPressed = 0, okCpu = 0, ready = 0, readyCpu = 0, paneBuilt = 0;
    // Acts on the login dialog once it shows: notes the time and, after the time a user takes to type
    // the password, types it and presses OK.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("TFrmLogin") || okPressed)
            return;
        if (!loginShown) {
            loginShown = nowUs();
            loginCpu = ownCpuUs();
        }
        if (nowUs() - loginShown < kTypingUs)
            return;
        modal->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QString::fromLatin1(kPassword));
        okPressed = nowUs();
        okCpu = ownCpuUs();
        modal->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        // The login timer's handler runs to its end before the loop takes this.
        QTimer::singleShot(0, [&]() {
            ready = nowUs();
            readyCpu = ownCpuUs();
        });
    });
    poll.start(1);
    // The start page's browser pane follows from the event loop.
    QTimer pane;
    QObject::connect(&pane, &QTimer::timeout, [&]() {
        if (ready && main.WB1()) {
            paneBuilt = nowUs();
            QCoreApplication::exit(0);
        }
    });
    pane.start(1);
    app.exec();
    if (webWindows) {
        QUrl start = main.WB1() ? main.WB1()->url() : QUrl();
        return paneBuilt ? measureWebWindows(main, start) : 3;
    }
    printf("%lld %lld %lld %lld %lld %lld %lld\n", loginShown, loginCpu, okPressed, okCpu, ready, readyCpu,
           paneBuilt);
    return paneBuilt ? 0 : 3;
}

// Starts program with args and the environment env, its standard error into errFd where given; its pid,
// 0 when it could not be started.
pid_t spawn(const QString &program, const QStringList &args, const QStringList &env, int errFd = -1)
{
    QList<QByteArray> argBytes{program.toLocal8Bit()}, envBytes;
    for (const QString &a : args)
        argBytes << a.toLocal8Bit();
    for (const QString &e : env)
        envBytes << e.toLocal8Bit();
    std::vector<char *> argv, envp;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's own messages would mix with the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// A started process, ended (after graceMs, by SIGKILL) and reaped when the object goes.
class Child
{
public:
    explicit Child(pid_t pid) : m_pid(pid) {}
    ~Child() { end(0); }
    pid_t pid() const { return m_pid; }
    // Waits up to graceMs for the process to end by itself, then kills it; true when it ended by itself.
    bool end(int graceMs)
    {
        if (!m_pid)
            return m_exitedByItself;
        int status = 0;
        for (int waited = 0; waited <= graceMs; waited += 10) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                m_exitedByItself = true;
                return true;
            }
            usleep(10000);
        }
        // The embedded browser's processes end with the program's.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        return false;
    }

private:
    pid_t m_pid;
    bool m_exitedByItself = false;
};

// Whether pid has a child process whose command is name (the embedded browser's process).
// A client of the X server that watches top-level windows come and go, asks windows whether they
// answer (_NET_WM_PING), types into them and closes them, as a window manager and a user would.
class XWatch
{
public:
    struct Map
    {
        xcb_window_t window;
        qint64 pid;
        QString name;
        qint64 at;
    };

    ~XWatch()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool open(const QByteArray &display, QString *why)
    {
        m_c = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(m_c)) {
            *why = QStringLiteral("cannot open the X display ") + QString::fromLocal8Bit(display);
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // The root's children mapped and unmapped; and the answers to pings, which Qt sends to the root
        // for its structure notifications.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_delete = atom("WM_DELETE_WINDOW");
        m_wmPid = atom("_NET_WM_PID");
        m_wmName = atom("_NET_WM_NAME");
        loadKeyboard();
        xcb_flush(m_c);
        return true;
    }

    // Every top-level window mapped, in order.
    QList<Map> maps;
    // When each window was unmapped.
    QHash<xcb_window_t, qint64> unmapped;
    // Pings by number: when each was sent and when its answer came.
    QHash<quint32, qint64> pingSent, pingAnswered;

    // Reads what the server sends until done() or the deadline (false then); tick runs between reads.
    bool runUntil(const std::function<bool()> &done, qint64 deadlineUs,
                  const std::function<void()> &tick = {})
    {
        const int fd = xcb_get_file_descriptor(m_c);
        while (!done()) {
            const qint64 now = nowUs();
            if (now >= deadlineUs || xcb_connection_has_error(m_c))
                return false;
            if (tick)
                tick();
            xcb_flush(m_c);
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, tick ? 1 : int(std::min<qint64>((deadlineUs - now) / 1000 + 1, 20)));
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                take(e, nowUs());
                free(e);
            }
        }
        return true;
    }

    // The last window mapped by pid whose name starts with prefix, or null.
    const Map *lastMap(qint64 pid, const QString &prefix) const
    {
        for (auto it = maps.crbegin(); it != maps.crend(); ++it) {
            if (it->pid == pid && it->name.startsWith(prefix))
                return &*it;
        }
        return nullptr;
    }
    int mapCount(qint64 pid, const QString &prefix) const
    {
        return int(std::count_if(maps.cbegin(), maps.cend(),
                                 [&](const Map &m) { return m.pid == pid && m.name.startsWith(prefix); }));
    }

    // A mapped window inside window that another process than pid made (the start page's host), or
    // none.
    xcb_window_t foreignChild(xcb_window_t window, qint64 pid)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
        if (!tree)
            return XCB_NONE;
        const QList<xcb_window_t> children(xcb_query_tree_children(tree),
                                           xcb_query_tree_children(tree) +
                                               xcb_query_tree_children_length(tree));
        free(tree);
        xcb_window_t found = XCB_NONE;
        for (xcb_window_t child : children) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, child), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (!viewable)
                continue;
            const QByteArray owner = property(child, m_wmPid);
            if (owner.size() == 4 && qint64(*reinterpret_cast<const quint32 *>(owner.constData())) != pid)
                return child;
            if ((found = foreignChild(child, pid)))
                return found;
        }
        return XCB_NONE;
    }

    // The colour (0xRRGGBB) on the screen at the middle of window; -1 when it cannot be read.
    qint64 colourAtMiddle(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        if (!g)
            return -1;
        const int16_t x = int16_t(g->width / 2), y = int16_t(g->height / 2);
        free(g);
        xcb_translate_coordinates_reply_t *t = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, window, m_root, x, y), nullptr);
        if (!t)
            return -1;
        const int16_t rootX = t->dst_x, rootY = t->dst_y;
        free(t);
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, rootX, rootY, 1, 1, ~0u), nullptr);
        if (!image)
            return -1;
        qint64 colour = -1;
        if (image->depth >= 24 && xcb_get_image_data_length(image) >= 4) {
            const uint8_t *d = xcb_get_image_data(image); // B, G, R, unused
            colour = (qint64(d[2]) << 16) | (qint64(d[1]) << 8) | d[0];
        }
        free(image);
        return colour;
    }

    void ping(xcb_window_t window)
    {
        ++m_pingNo;
        pingSent.insert(m_pingNo, nowUs());
        sendProtocol(window, m_ping, m_pingNo);
    }
    void close(xcb_window_t window)
    {
        sendProtocol(window, m_delete, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // Types text and then Return into window, as key presses and releases; false when the keyboard
    // has no key for a character.
    bool type(xcb_window_t window, const QByteArray &text)
    {
        QList<xcb_keysym_t> syms;
        for (char ch : text)
            syms << xcb_keysym_t(uchar(ch)); // Latin-1 keysyms are the characters
        syms << 0xff0d;                      // Return
        for (xcb_keysym_t sym : syms) {
            const auto key = m_keys.constFind(sym);
            if (key == m_keys.cend())
                return false;
            for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
                xcb_key_press_event_t e{};
                e.response_type = type;
                e.detail = key->first;
                e.time = XCB_CURRENT_TIME;
                e.root = m_root;
                e.event = window;
                e.child = XCB_NONE;
                e.event_x = e.event_y = 10;
                e.state = key->second ? XCB_MOD_MASK_SHIFT : 0;
                e.same_screen = 1;
                xcb_send_event(m_c, 0, window,
                               type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                               reinterpret_cast<const char *>(&e));
            }
        }
        xcb_flush(m_c);
        return true;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        QByteArray value;
        if (r)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(r)),
                               xcb_get_property_value_length(r));
        free(r);
        return value;
    }

    void loadKeyboard()
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *r = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        if (!r)
            return;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        const int per = r->keysyms_per_keycode;
        for (int level = 0; level < std::min(per, 2); ++level) {
            for (int k = 0; k < count; ++k) {
                const xcb_keysym_t sym = syms[k * per + level];
                if (sym && !m_keys.contains(sym))
                    m_keys.insert(sym, {uint8_t(setup->min_keycode + k), level == 1});
            }
        }
        free(r);
    }

    void sendProtocol(xcb_window_t window, xcb_atom_t protocol, uint32_t value)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = m_protocols;
        e.data.data32[0] = protocol;
        e.data.data32[1] = value;
        e.data.data32[2] = window;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    }

    void take(xcb_generic_event_t *e, qint64 at)
    {
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (m->event != m_root)
                break;
            const QByteArray pid = property(m->window, m_wmPid);
            maps.append({m->window,
                         pid.size() == 4 ? qint64(*reinterpret_cast<const quint32 *>(pid.constData())) : -1,
                         QString::fromUtf8(property(m->window, m_wmName)), at});
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto *u = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
            if (u->event == m_root)
                unmapped.insert(u->window, at);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *c = reinterpret_cast<xcb_client_message_event_t *>(e);
            if (c->type == m_protocols && c->data.data32[0] == m_ping &&
                !pingAnswered.contains(c->data.data32[1]))
                pingAnswered.insert(c->data.data32[1], at);
            break;
        }
        default:
            break;
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_protocols = XCB_NONE, m_ping = XCB_NONE, m_delete = XCB_NONE, m_wmPid = XCB_NONE,
               m_wmName = XCB_NONE;
    QHash<xcb_keysym_t, std::pair<uint8_t, bool>> m_keys; // keycode, with Shift
    quint32 m_pingNo = 0;
};

// Figures of one kind over the runs: wall and CPU milliseconds.
struct Figures
{
    QList<double> wall, cpu;
    void add(double wallMs, double cpuMs)
    {
        wall << wallMs;
        cpu << cpuMs;
    }
};

// The machine's load averages over 1, 5 and 15 minutes ("14.15 14.46 15.99").
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("not known");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return QString::fromLatin1(parts.mid(0, 3).join(' '));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// "median 123 ms (min 100, max 150), CPU 80 ms"; without the CPU part where none was measured.
QByteArray describe(const Figures &f, bool cpu = true)
{
    if (f.wall.isEmpty())
        return "no runs";
    QString s = QStringLiteral("median %1 ms (min %2, max %3)")
                    .arg(median(f.wall), 0, 'f', 0)
                    .arg(*std::min_element(f.wall.begin(), f.wall.end()), 0, 'f', 0)
                    .arg(*std::max_element(f.wall.begin(), f.wall.end()), 0, 'f', 0);
    if (cpu)
        s += QStringLiteral(", CPU %1 ms").arg(median(f.cpu), 0, 'f', 0);
    return s.toUtf8();
}

QByteArray describeRatio(const QList<double> &r)
{
    if (r.isEmpty())
        return "no runs";
    return QStringLiteral("%1 (min %2, max %3)")
        .arg(median(r), 0, 'f', 2)
        .arg(*std::min_element(r.begin(), r.end()), 0, 'f', 2)
        .arg(*std::max_element(r.begin(), r.end()), 0, 'f', 2)
        .toUtf8();
}

// One program run on X.
struct ProgramRun
{
    qint64 start = 0, login = 0, loginCpu = 0, ok = 0, okCpu = 0, ready = 0, readyCpu = 0;
    qint64 host = 0;        // the web-host process seen
    qint64 browser = 0;     // its process seen
    qint64 refused = 0;     // the engine's first refused TLS handshake (net error -202) read
    int refusals = 0;       // handshakes the engine refused
    qint64 page = 0;        // the start page seen drawn
    qint64 pageColour = -1; // the last colour seen at the middle of the page's window
    qint64 longestWait = 0; // the longest a ping sent from OK on waited for its answer
    qint64 serverCpu = 0;   // the test server's CPU from start to the login mapped, -1 when not known
    int mainMaps = 0;
    QString strangeWindow; // a window neither the login nor the main window
    QString failure;
};

const QString kLoginTitle = QStringLiteral("로그인");
// The background of the stand-in services' start page.
constexpr qint64 kStartPageBackground = 0xf4f7fb;
const QString kMainTitle = QStringLiteral("매매관리");

ProgramRun runProgram(XWatch &x, const QString &program, const QStringList &env)
{
    ProgramRun r;
    r.start = nowUs();
    const qint64 serverStart = BenchCpu::serverUs();
    // The program's standard error (the host's and the engine's go there too), read as it comes.
    int err[2];
    if (pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        r.failure = QStringLiteral("no pipe");
        return r;
    }
    Child p(spawn(program, {}, env, err[1]));
    ::close(err[1]);
    const auto closeErr = qScopeGuard([&] { ::close(err[0]); });
    QByteArray errText;
    auto readErr = [&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(err[0], buffer, sizeof buffer)) > 0)
            errText.append(buffer, n);
        qsizetype end;
        while ((end = errText.indexOf('\n')) >= 0) {
            if (errText.left(end).contains("net_error -202")) {
                ++r.refusals;
                if (!r.refused)
                    r.refused = nowUs();
            }
            errText.remove(0, end + 1);
        }
    };
    if (!p.pid()) {
        r.failure = QStringLiteral("cannot start ") + program;
        return r;
    }
    const pid_t pid = p.pid();
    // The web host is the program started again.
    const QByteArray hostName = QFileInfo(program).fileName().left(15).toLocal8Bit();
    if (!x.runUntil(
            [&] {
                readErr();
                return x.lastMap(pid, kLoginTitle) != nullptr;
            },
            r.start + 60000000)) {
        r.failure = QStringLiteral("no login window within 60 s");
        return r;
    }
    const XWatch::Map login = *x.lastMap(pid, kLoginTitle);
    r.login = login.at;
    r.loginCpu = cpuUs(pid);
    const qint64 serverNow = BenchCpu::serverUs();
    r.serverCpu = serverStart < 0 || serverNow < 0 ? -1 : serverNow - serverStart;
    x.runUntil([] { return false; }, nowUs() + kTypingUs);
    r.okCpu = cpuUs(pid);
    r.ok = nowUs();
    // The host and its engine may start while the password is typed.
    if (RunsBelow(pid, hostName, 1))
        r.host = r.ok;
    if (RunsBelow(pid, "QtWebEngineProcess"))
        r.browser = r.ok;
    if (!x.type(login.window, kPassword)) {
        r.failure = QStringLiteral("the keyboard cannot type the password");
        return r;
    }
    // The main window is asked every few milliseconds whether it answers, also a main window made anew.
    qint64 lastPing = 0;
    auto pingMain = [&] {
        readErr();
        const XWatch::Map *main = x.lastMap(pid, kMainTitle);
        if (main && nowUs() - lastPing >= kPingEveryUs) {
            lastPing = nowUs();
            x.ping(main->window);
        }
    };
    auto answeredAfterLogin = [&]() -> qint64 {
        const qint64 gone = x.unmapped.value(login.window, 0);
        if (!gone)
            return 0;
        qint64 first = 0;
        for (auto it = x.pingAnswered.cbegin(); it != x.pingAnswered.cend(); ++it) {
            if (x.pingSent.value(it.key()) > gone && (!first || it.value() < first))
                first = it.value();
        }
        return first;
    };
    if (!x.runUntil([&] { return answeredAfterLogin() != 0; }, r.ok + 60000000, pingMain)) {
        r.failure = x.unmapped.contains(login.window)
                        ? QStringLiteral("the main window did not answer within 60 s")
                        : QStringLiteral("the login window stayed");
        return r;
    }
    r.ready = answeredAfterLogin();
    r.readyCpu = cpuUs(pid);
    // The main window is watched from OK until 2 s after the start page drew: each ping's wait for its
    // answer is a stretch in which the window took no input.
    qint64 lastLook = 0;
    const bool watched = x.runUntil(
        [&] {
            const qint64 now = nowUs();
            readErr();
            if (!r.host && RunsBelow(pid, hostName, 1))
                r.host = now;
            if (!r.browser && RunsBelow(pid, "QtWebEngineProcess"))
                r.browser = now;
            if (!r.page && now - lastLook >= kLookEveryUs) {
                lastLook = now;
                const XWatch::Map *main = x.lastMap(pid, kMainTitle);
                if (const xcb_window_t page = main ? x.foreignChild(main->window, pid) : XCB_NONE) {
                    r.pageColour = x.colourAtMiddle(page);
                    if (r.pageColour == kStartPageBackground)
                        r.page = nowUs();
                }
            }
            return r.page && now - r.page >= kAfterPageUs;
        },
        r.ok + kPageWithinUs, pingMain);
    const qint64 watchEnd = nowUs();
    if (!watched) {
        r.failure =
            QStringLiteral("the start page did not draw within %1 s of OK (browser process %2; colour "
                           "at the page's middle %3%4)")
                .arg(kPageWithinUs / 1000000)
                .arg(r.browser ? QStringLiteral("started") : QStringLiteral("not started"))
                .arg(r.pageColour < 0 ? QStringLiteral("not read")
                                      : QStringLiteral("#%1").arg(r.pageColour, 6, 16, QLatin1Char('0')))
                .arg(r.pageColour == 0xffffff ? QStringLiteral(": the page that says it could not be "
                                                               "opened")
                                              : QString());
        return r;
    }
    for (auto it = x.pingSent.cbegin(); it != x.pingSent.cend(); ++it) {
        if (it.value() < r.ok)
            continue;
        const qint64 answered = x.pingAnswered.value(it.key(), watchEnd);
        r.longestWait = std::max(r.longestWait, answered - it.value());
    }
    r.mainMaps = x.mapCount(pid, kMainTitle);
    for (const XWatch::Map &m : x.maps) {
        if (m.pid == pid && !m.name.startsWith(kMainTitle) && !m.name.startsWith(kLoginTitle) &&
            !m.name.isEmpty())
            r.strangeWindow = m.name;
    }
    if (const XWatch::Map *main = x.lastMap(pid, kMainTitle))
        x.close(main->window);
    x.runUntil([] { return false; }, nowUs() + 100000);
    p.end(15000);
    x.maps.clear();
    x.unmapped.clear();
    x.pingSent.clear();
    x.pingAnswered.clear();
    return r;
}

// One yardstick run on X: start -> its dialog mapped (wall and CPU microseconds); empty on failure.
std::optional<std::pair<qint64, qint64>> runDialog(XWatch &x, const QString &program, const QStringList &env)
{
    const qint64 start = nowUs();
    Child p(spawn(program, {QStringLiteral("--until-closed")}, env));
    if (!p.pid())
        return std::nullopt;
    const pid_t pid = p.pid();
    const QString title = QStringLiteral("MinimalDialog");
    if (!x.runUntil([&] { return x.lastMap(pid, title) != nullptr; }, start + 30000000))
        return std::nullopt;
    const std::pair<qint64, qint64> result{x.lastMap(pid, title)->at - start, cpuUs(pid)};
    x.close(x.lastMap(pid, title)->window);
    p.end(5000);
    x.maps.clear();
    x.unmapped.clear();
    return result;
}
} // namespace

static int run(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child();
    if (argc > 2 && QByteArray(argv[1]) == "--web-windows")
        return child(true, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    // A bench dealer without warnings, and a settings key for it.
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    const QString city = TestDb::loginAssociationCity(*central);
    TestDb::exec(*admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(
        *admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, PrgPass) "
                       "VALUES ('80', :S, '벤치상사', '벤치', '영업', :P)"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("P"), EncryptText(kShop + city + QString::fromLatin1(kPassword))}});
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Tavrin"));
    QFile key(home.path() + QStringLiteral("/Tavrin/S.ini"));
    key.open(QIODevice::WriteOnly);
    key.write(
        QStringLiteral("[General]\nGI=vxshop\nGP=%1\nSC=%2\nCN=bench\nSN=벤치\nPID=BENCH-1\nPrt=0\nOF=0\n")
            .arg(AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass")), kShop)
            .toUtf8());
    key.close();

    // The stand-in services answer the outside-address check.
    ServiceHarness services;
    if (!services.start({{QStringLiteral("ipcheck"),
                          QJsonObject{{QStringLiteral("ip"), QStringLiteral("198.51.100.7")}}}})) {
        fprintf(stderr, "%s\n", qPrintable(services.error()));
        return 1;
    }
    // The installed configuration: no [server] ca_file, the hosts at the stand-in services, their CA in
    // [tls] ca_file.
    QTemporaryDir work;
    const QString caDir = work.filePath(QStringLiteral("certs"));
    QDir().mkpath(caDir);
    if (!makeCaDirectory(caDir, {AppConfig::value(QStringLiteral("server"), QStringLiteral("ca_file"))},
                         &why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const QString conf = work.filePath(QStringLiteral("pelmora.conf"));
    {
        const QSettings from(AppConfig::filePath(), QSettings::IniFormat);
        QSettings to(conf, QSettings::IniFormat);
        for (const QString &k : from.allKeys())
            to.setValue(k, from.value(k));
        to.setValue(QStringLiteral("server/ca_file"), QString());
        to.setValue(QStringLiteral("tls/ca_file"), services.caFile());
        for (const char *host : {"api", "photo", "download"})
            to.setValue(QStringLiteral("hosts/") + QLatin1String(host), services.baseUrl());
        // The association forms' folder of the bench's association.
        to.setValue(QStringLiteral("johapdoc/folder_80"), QStringLiteral("seoul"));
        to.sync();
    }

    // The X display: the one set, else a server of the bench's own.
    OwnXServer ownServer;
    QByteArray display = qgetenv("DISPLAY");
    const bool own = display.isEmpty();
    if (own) {
        if (!ownServer.start(&why)) {
            fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        display = ownServer.display();
    }
    XWatch x;
    if (!x.open(display, &why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_CONF"), conf);
    env.insert(QStringLiteral("SSL_CERT_DIR"), caDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("PELMORA_FORCE_ONLINE"), QStringLiteral("1"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    const QString dir = QCoreApplication::applicationDirPath();
    // A desk whose name needs a name server that does not answer: every lookup of a name waits 10 s.
    const QString stalledResolver = dir + QStringLiteral("/libbench_stall_resolver.so");
    if (!QFileInfo::exists(stalledResolver)) {
        fprintf(stderr, "no %s\n", qPrintable(stalledResolver));
        return 1;
    }
    env.insert(QStringLiteral("LD_PRELOAD"), stalledResolver);
    env.insert(QStringLiteral("STALL_RESOLVER_MS"), QStringLiteral("10000"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString minimal = dir + QStringLiteral("/bench_minimal_dialog");
    // The program timed: the build's, or the one named (another build, to compare).
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir + QStringLiteral("/../pelmora");

    services.clearRequests();
    const QString loadBefore = loadAverage();
    const int runs = 7;
    Figures dialog, login, main, host, browser, refused, page, longestWait, server;
    int refusals = 0;
    QList<double> loginRatio, loginCpuRatio, mainRatio;
    QStringList failures;
    int starts = 0;
    for (int i = 0; i < runs + 1; ++i) {
        // The yardstick and the program alternate, so that both meet the same load.
        const auto y = runDialog(x, minimal, env.toStringList());
        const ProgramRun r = runProgram(x, program, env.toStringList());
        ++starts;
        if (!y || !r.failure.isEmpty()) {
            fprintf(stderr, "run %d: %s\n", i,
                    y ? qPrintable(r.failure) : "the yardstick's dialog was not mapped");
            return 1;
        }
        if (r.mainMaps != 1)
            failures << QStringLiteral("run %1: the main window was mapped %2 times").arg(i).arg(r.mainMaps);
        if (!r.strangeWindow.isEmpty())
            failures << QStringLiteral("run %1: a window \"%2\" showed").arg(i).arg(r.strangeWindow);
        if (i == 0)
            continue; // warm-up: caches of the first start
        const double d = y->first / 1000.0;
        dialog.add(d, y->second / 1000.0);
        login.add((r.login - r.start) / 1000.0, r.loginCpu / 1000.0);
        main.add((r.ready - r.ok) / 1000.0, (r.readyCpu - r.okCpu) / 1000.0);
        if (r.host)
            host.add((r.host - r.ok) / 1000.0, 0);
        if (r.browser)
            browser.add((r.browser - r.ok) / 1000.0, 0);
        if (r.refused)
            refused.add((r.refused - r.ok) / 1000.0, 0);
        refusals += r.refusals;
        page.add((r.page - r.ok) / 1000.0, 0);
        longestWait.add(r.longestWait / 1000.0, 0);
        server.add(r.serverCpu / 1000.0, r.serverCpu / 1000.0);
        loginRatio << login.wall.last() / d;
        loginCpuRatio << login.cpu.last() / dialog.cpu.last();
        mainRatio << main.wall.last() / d;
    }

    // The offscreen figures, from inside a process that builds what the program builds.
    QProcessEnvironment offscreen = env;
    offscreen.remove(QStringLiteral("DISPLAY"));
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto runInside = [&](const QString &path, const QStringList &args, qint64 *start) {
        QProcess p;
        p.setProcessEnvironment(offscreen);
        *start = nowUs();
        p.start(path, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            fprintf(stderr, "%s failed: %s%s\n", qPrintable(path), qPrintable(p.errorString()),
                    p.readAllStandardError().constData());
            return QList<QByteArray>();
        }
        return p.readAllStandardOutput().trimmed().split(' ');
    };
    Figures offDialog, offLogin, offMain, offPane;
    QList<double> offLoginRatio, offMainRatio;
    for (int i = 0; i < runs + 1; ++i) {
        qint64 yardStart = 0, start = 0;
        const QList<QByteArray> y = runInside(minimal, {}, &yardStart);
        const QList<QByteArray> t =
            runInside(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}, &start);
        ++starts;
        if (y.size() != 2 || t.size() != 7)
            return 1;
        if (i == 0)
            continue;
        const double d = (y.at(0).toLongLong() - yardStart) / 1000.0;
        offDialog.add(d, y.at(1).toLongLong() / 1000.0);
        offLogin.add((t.at(0).toLongLong() - start) / 1000.0, t.at(1).toLongLong() / 1000.0);
        offMain.add((t.at(4).toLongLong() - t.at(2).toLongLong()) / 1000.0,
                    (t.at(5).toLongLong() - t.at(3).toLongLong()) / 1000.0);
        offPane.add((t.at(6).toLongLong() - t.at(2).toLongLong()) / 1000.0, 0);
        offLoginRatio << offLogin.wall.last() / d;
        offMainRatio << offMain.wall.last() / d;
    }
    // Every web window open once, the browser hosted as the program hosts it.
    QList<QByteArray> web;
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--web-windows"), program});
        ++starts;
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            web = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (web.size() != 7) {
            fprintf(stderr, "the web windows' run failed: %s\n",
                    p.readAllStandardError().right(2000).constData());
            return 1;
        }
    }
    const double webRssMb = web.at(0).toLongLong() / 1024.0, webPssMb = web.at(1).toLongLong() / 1024.0;
    const int engineProcesses = web.at(2).toInt(), engines = web.at(3).toInt();
    const bool engineHere = web.at(4) == "1";
    TestDb::exec(*admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    int ipChecks = 0;
    for (const QJsonObject &r : services.requests())
        ipChecks += r.value(QStringLiteral("path")).toString() == QLatin1String("/ipcheck.html");
    if (ipChecks < starts) {
        fprintf(stderr, "the login asked the outside-address check %d times in %d starts\n", ipChecks,
                starts);
        return 1;
    }

    printf(
        "resolver: a name server that does not answer (every name looked up waits 10 s; addresses pass)\n");
    printf("[server] ca_file empty: CAs through SSL_CERT_DIR=%s; outside-address check and start page at %s "
           "(%d asked), its CA in [tls] ca_file\n",
           qPrintable(caDir), qPrintable(services.baseUrl()), ipChecks);
    printf("X display %s%s; GL there: %s; %d pairs of runs after one to warm up\n", display.constData(),
           own ? " (the bench's own Xvfb, 1280 x 1024, no window manager)" : "",
           GlRendersInSoftware(display) ? "software (the program starts without GL integration)"
                                        : "direct (the program shares GL contexts)",
           runs);
    printf("yardstick start -> dialog mapped:          %s\n", describe(dialog).constData());
    printf("program start -> login window mapped:      %s\n", describe(login).constData());
    printf("login OK -> main window answers input:     %s\n", describe(main).constData());
    printf("login OK -> web-host process started:      %s (not a goal)\n", describe(host, false).constData());
    printf("login OK -> start page's browser process:  %s (not a goal)\n",
           describe(browser, false).constData());
    printf("login OK -> engine refused a TLS handshake (net error -202): %s; %d refusals in %d runs "
           "(not a goal)\n",
           describe(refused, false).constData(), refusals, runs);
    printf("login OK -> the start page drawn:          %s, goal at most %.0f ms on a quiet machine\n",
           describe(page, false).constData(), kPageGoalMs);
    printf(
        "where the time goes (medians): OK -> host %.0f ms, host -> engine %.0f ms, engine -> page drawn "
        "%.0f ms%s\n",
        median(host.wall), median(browser.wall) - median(host.wall), median(page.wall) - median(browser.wall),
        refused.wall.isEmpty() ? ""
                               : qPrintable(QStringLiteral(" (of it engine -> refused handshake %1 ms, "
                                                           "refused -> page drawn %2 ms)")
                                                .arg(median(refused.wall) - median(browser.wall), 0, 'f', 0)
                                                .arg(median(page.wall) - median(refused.wall), 0, 'f', 0)));
    printf("load average (1, 5, 15 min) before the runs %s, at the end %s; the page's goal needs a quiet "
           "machine\n",
           qPrintable(loadBefore), qPrintable(loadAverage()));
    printf("test server's CPU from start to the login mapped: median %.0f ms%s\n", median(server.cpu),
           median(server.cpu) < 0 ? " (not known)" : "");
    printf("from OK until %lld s after the start page drew, longest the main window left input unanswered: "
           "%s, goal at most %.0f ms\n",
           kAfterPageUs / 1000000, describe(longestWait, false).constData(), kLongestWaitGoalMs);
    printf("ratio start -> login : yardstick = %s by wall, %s by CPU, goal at most 2.5 by both\n",
           describeRatio(loginRatio).constData(), describeRatio(loginCpuRatio).constData());
    printf("ratio OK -> answered input : yardstick = %s, goal at most 2\n",
           describeRatio(mainRatio).constData());
    printf("main window mapped once in every run: %s\n",
           failures.isEmpty() ? "yes" : qPrintable(failures.join(QStringLiteral("; "))));
    printf(
        "offscreen (inside the process, not a goal): yardstick start -> dialog %s; start -> login dialog %s; "
        "OK -> main window ready %s; OK -> browser pane built %s; ratios login %s, ready %s\n",
        describe(offDialog).constData(), describe(offLogin).constData(), describe(offMain).constData(),
        describe(offPane, false).constData(), describeRatio(offLoginRatio).constData(),
        describeRatio(offMainRatio).constData());
    printf(
        "every web window open (the start page, association forms, both listing photo windows, the "
        "inspection send page: %s panes, %s loaded): main process RSS %.1f MB, PSS %.1f MB, goal under "
        "%.0f MB; %d engine processes below %d engine%s, goal one; engine library in the main process: %s\n",
        web.at(5).constData(), web.at(6).constData(), webRssMb, webPssMb, kMainMemoryGoalMb, engineProcesses,
        engines, engines == 1 ? "" : "s", engineHere ? "yes" : "no");
    const bool met = median(loginRatio) <= 2.5 && median(loginCpuRatio) <= 2.5 && median(mainRatio) <= 2 &&
                     median(longestWait.wall) <= kLongestWaitGoalMs && failures.isEmpty() &&
                     median(page.wall) <= kPageGoalMs && webRssMb < kMainMemoryGoalMb && engines == 1 &&
                     !engineHere;
    printf(
        "goals (login at most 2.5 by wall and by CPU, answered input at most 2, input unanswered at most "
        "%.0f ms, one main "
        "window, start page drawn at most %.0f ms after OK, every web window under %.0f MB with one engine): "
        "%s\n",
        kLongestWaitGoalMs, kPageGoalMs, kMainMemoryGoalMb, met ? "met" : "NOT met");
    printf("bench CPU %lld ms\n", ownCpuUs() / 1000);
    return met ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
