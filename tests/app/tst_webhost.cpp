#include "app/ChildForm.h"
#include "app/ChildWindowTabs.h"
#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"
#include "platform/UserFolders.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/OwnXServer.h"
#include "support/TestDealer.h"
#include "support/XWindows.h"
#include "widgets/HostedWebPane.h"
#include "widgets/WebDownload.h"
#include "widgets/WebHost.h"
#include "widgets/WebHostProtocol.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QOpenGLWidget>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace WebHostProtocol;

namespace {

const QColor kRed(0xcc, 0x33, 0x33);
const QColor kGreen(0x33, 0xc0, 0x33);
const QColor kBlue(0x33, 0x33, 0xcc);

QUrl pageOf(const QColor &colour)
{
    return QUrl(QStringLiteral("about:blank#") + colour.name().mid(1));
}

// A file the test's page sends: saved with a line of text once a target is given.
class TestDownload : public WebDownload
{
public:
    TestDownload(const QString &name, QObject *parent) : WebDownload(parent), m_name(name) {}
    QString suggestedFileName() const override { return m_name; }
    QUrl url() const override { return QUrl(QStringLiteral("https://download.test/") + m_name); }
    void accept(const QString &path) override
    {
        QFile file(path);
        m_state = file.open(QIODevice::WriteOnly) && file.write("form\n") == 5 ? State::Completed
                                                                               : State::Interrupted;
        QTimer::singleShot(0, this, [this] {
            emit progressed();
            emit finished();
        });
    }
    void cancel() override { m_state = State::Cancelled; }
    qint64 receivedBytes() const override { return m_state == State::Completed ? 5 : 0; }
    qint64 totalBytes() const override { return 5; }
    State state() const override { return m_state; }
    QString failureText() const override { return {}; }

private:
    QString m_name;
    State m_state = State::Requested;
};

// The page of the test's host, in place of the browser: filled with the colour its address names after
// "#", its load reported at once. Its scripts stand for what a clerk does in a page: "files" presses its
// file button (the load is reported again: true when files were chosen), "download NAME" sends a file.
class TestPage : public RecordingWebPane
{
public:
    explicit TestPage(QWidget *parent) : RecordingWebPane(parent)
    {
        setAutoFillBackground(true);
        // As the browser's view: a GL child from the start, so that its window is made for GL drawing.
        (new QOpenGLWidget(this))->hide();
    }
    void navigate(const QUrl &url) override
    {
        RecordingWebPane::navigate(url);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(u'#' + url.fragment()));
        setPalette(p);
        QTimer::singleShot(0, this, [this] { finishLoad(true); });
    }
    void runJavaScript(const QString &script) override
    {
        RecordingWebPane::runJavaScript(script);
        if (script == QLatin1String("files")) {
            QTimer::singleShot(0, this, [this] {
                const QStringList chosen =
                    pressFileButton(false, {QStringLiteral("image/*"), QStringLiteral(".hwp")});
                finishLoad(!chosen.isEmpty());
            });
        } else if (script.startsWith(QLatin1String("download "))) {
            const QString name = script.mid(9);
            QTimer::singleShot(0, this, [this, name] { takeDownload(new TestDownload(name, this)); });
        }
    }
};

// The colour on the screen at a point of widget.
QColor screenColour(const QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    return widget->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

// A window of the test's with a hosted pane filling it.
struct PaneWindow
{
    explicit PaneWindow(QSize size = {400, 300})
    {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = qobject_cast<HostedWebPane *>(WebPane::create(&window));
        layout->addWidget(pane);
    }
    QWidget window;
    HostedWebPane *pane;
};

// A child window of the main window's area, filled with one colour.
class ColourForm : public TChildForm
{
public:
    explicit ColourForm(const QColor &colour) : TChildForm(TestDealer::dealer())
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setWindowTitle(colour.name());
    }
};

// The host's loop in this process, its panes the test's pages (no host program of its own meanwhile).
struct LoopHere
{
    explicit LoopHere(const QString &hostProgram)
        : program(hostProgram), loop([this](const QByteArray &line) {
              written.append(line);
              if (line.startsWith("choose ") && onChoose)
                  QTimer::singleShot(0, onChoose); // the program's answer, while the page waits
          })
    {
        WebPane::useHostProgram({});
    }
    ~LoopHere() { WebPane::useHostProgram(program); }
    bool wrote(const QByteArray &line) const { return written.contains(line); }
    QString program;
    QList<QByteArray> written;
    std::function<void()> onChoose;
    WebHostLoop loop;
};

// What a descriptor of /proc/<pid>/fd names, as the kernel writes it ("socket:[123]", a file's path).
QByteArray descriptorTarget(const QString &link)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// What the descriptors above 2 of a process name.
QList<QByteArray> descriptorTargets(qint64 pid)
{
    const QString folder = QStringLiteral("/proc/%1/fd/").arg(pid);
    QList<QByteArray> targets;
    for (const QString &fd : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.toInt() > 2)
            targets.append(descriptorTarget(folder + fd));
    }
    return targets;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The web windows' one host, with the test itself as the host program (its pages TestPage, no engine),
// on an X server with a window manager and a panel.
class TestWebHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messages();
    void malformedLines_data();
    void malformedLines();
    void hostLoop();
    void closedWhileTheFileChooserWaits_data();
    void closedWhileTheFileChooserWaits();
    void fileChooserIsTheProgramsOverItsWindow();
    void saveDialogIsTheProgramsOverItsWindow();
    void pageShownOnlyWhereItsWindowIsOnTop();
    void hostStartedAgainWithEveryPage();
    void slotFollowsTheWidgetsAroundIt();
    void hostGetsNoDescriptorNorSecret();

private:
    QString logText() const { return QString::fromUtf8(readWhole(m_log)); }
    QTemporaryDir m_home;
    QString m_program;
    QString m_log;
};

void TestWebHost::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_program = QCoreApplication::applicationFilePath();
    WebPane::setFactory([](QWidget *parent) -> WebPane * { return new TestPage(parent); });
    WebPane::useHostProgram(m_program);
    m_log = m_home.filePath(QStringLiteral("state/pelmora.log"));
    QVERIFY(ProgramLog::start(m_log));
    // The user's folders: pictures and downloads of their own, as user-dirs.dirs names them.
    QDir home(m_home.path());
    QVERIFY(home.mkpath(QStringLiteral("config")) && home.mkpath(QStringLiteral("사진")) &&
            home.mkpath(QStringLiteral("받은 파일")));
    QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1/사진\"\nXDG_DOWNLOAD_DIR=\"%1/받은 파일\"\n")
                   .arg(m_home.path())
                   .toUtf8());
    dirs.close();
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
}

void TestWebHost::messages()
{
    const QList<ToHost> toHost = {
        Warm{0},
        Open{1, 0x1e00007},
        Size{2, 1000, 680},
        Silent{3, true},
        Load{4, QUrl(QStringLiteral("https://download.test/johapdoc/seoul/?a=1 2&b=한"))},
        Script{5, QStringLiteral("document.title = 'a b,c\n';")},
        Script{5, QString()},
        Close{6},
        Chosen{7, {QStringLiteral("/home/가 나/차 1.jpg"), QStringLiteral("/tmp/b,c.png")}},
        Chosen{7, {}},
        SaveTo{8, -3, QStringLiteral("/home/가/받은 파일/서식.hwp")},
        SaveTo{8, -4, QString()},
        CancelDownload{9, -5},
    };
    for (const ToHost &m : toHost) {
        const QByteArray line = encode(m);
        QVERIFY2(!line.contains('\n'), line.constData());
        const std::optional<ToHost> back = decodeToHost(line);
        QVERIFY2(back, line.constData());
        QCOMPARE(back->index(), m.index());
        QCOMPARE(encode(*back), line);
        // Not the other end's.
        QVERIFY(!decodeFromHost(line));
    }
    const QList<FromHost> fromHost = {
        Loaded{1, true},
        Loaded{1, false},
        Closed{2},
        Choose{3, true, {QStringLiteral("image/*"), QStringLiteral(".hwp")}},
        Download{4, -1, QStringLiteral("서식 1.hwp"), QUrl(QStringLiteral("https://download.test/a b"))},
        Progress{4, -1, 1024, -1},
        Finished{4, -1, int(WebDownload::State::Interrupted), QStringLiteral("연결이 끊겼습니다")},
    };
    for (const FromHost &m : fromHost) {
        const QByteArray line = encode(m);
        const std::optional<FromHost> back = decodeFromHost(line);
        QVERIFY2(back, line.constData());
        QCOMPARE(back->index(), m.index());
        QCOMPARE(encode(*back), line);
    }
    // The fields as they travel.
    QCOMPARE(encode(ToHost(Size{2, 1000, 680})), QByteArray("size 2 1000 680"));
    QCOMPARE(encode(ToHost(Chosen{7, {}})), QByteArray("chosen 7 -"));
    QCOMPARE(encode(FromHost(Loaded{1, true})), QByteArray("loaded 1 1"));
    const auto chosen = std::get<Chosen>(*decodeToHost(encode(toHost[8])));
    QCOMPARE(chosen.files, std::get<Chosen>(toHost[8]).files);
    const auto load = std::get<Load>(*decodeToHost(encode(toHost[4])));
    QCOMPARE(load.url, std::get<Load>(toHost[4]).url);
}

void TestWebHost::malformedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("toHost");
    QTest::addColumn<QString>("logged");
    QTest::newRow("unknown word") << QByteArray("resize 1 10 10") << true << "unknown line resize";
    QTest::newRow("empty") << QByteArray() << true << "unknown line";
    QTest::newRow("missing field") << QByteArray("size 1 800") << true << "malformed line size";
    QTest::newRow("field left over") << QByteArray("close 1 2") << true << "malformed line close";
    QTest::newRow("no pane") << QByteArray("close x") << true << "malformed line close";
    QTest::newRow("two blanks") << QByteArray("size 1  800 600") << true << "malformed line size";
    QTest::newRow("flag not 0 or 1") << QByteArray("silent 1 yes") << true << "malformed line silent";
    QTest::newRow("text not base64") << QByteArray("load 1 !!") << true << "malformed line load";
    QTest::newRow("window negative") << QByteArray("open 1 -5") << true << "malformed line open";
    QTest::newRow("number too large") << QByteArray("size 1 99999999999 1") << true << "malformed line size";
    QTest::newRow("host's word to the host") << QByteArray("loaded 1 1") << true << "unknown line loaded";
    QTest::newRow("from the host: renamed")
        << QByteArray("load-done 1 1") << false << "unknown line load-done";
    QTest::newRow("from the host: bad list")
        << QByteArray("choose 1 0 aW1h,!") << false << "malformed line choose";
}

void TestWebHost::malformedLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, toHost);
    QFETCH(QString, logged);
    const qsizetype before = logText().size();
    QVERIFY(toHost ? !decodeToHost(line) : !decodeFromHost(line));
    const QString written = logText().mid(before);
    QVERIFY2(written.contains(logged), qPrintable(written));
    QVERIFY(written.contains(toHost ? QLatin1String("from the program") : QLatin1String("from the host")));
}

// The host's loop in this process: what the program's lines ask is done to the pane, and the pane's
// answers go back as lines.
void TestWebHost::hostLoop()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoopHere here(m_program);
    here.loop.take(encode(ToHost(Open{1, quint64(window.winId())})));
    here.loop.take(encode(ToHost(Size{1, 300, 200})));
    here.loop.take(encode(ToHost(Silent{1, true})));
    here.loop.take("bogus 1 2"); // logged, and the loop goes on
    here.loop.take(encode(ToHost(Load{1, pageOf(kRed)})));
    here.loop.take(encode(ToHost(Script{1, QStringLiteral("x = 1;")})));
    auto *page = dynamic_cast<TestPage *>(here.loop.pane(1));
    QVERIFY(page);
    QCOMPARE(page->navigations(), QList<QUrl>{pageOf(kRed)});
    QCOMPARE(page->scripts(), QStringList{QStringLiteral("x = 1;")});
    QVERIFY(page->isSilent());
    QCOMPARE(page->size(), QSize(300, 200));
    QTRY_COMPARE(XWindows::mappedChild(window.winId()).id, uint32_t(page->winId()));
    QTRY_VERIFY(here.wrote("loaded 1 1"));
    QVERIFY(logText().contains(QLatin1String("unknown line bogus")));
    // A line for a pane not open changes nothing.
    here.loop.take(encode(ToHost(Load{2, pageOf(kGreen)})));
    QCOMPARE(page->navigations().size(), 1);
    const QPointer<WebPane> guard(page);
    here.loop.take(encode(ToHost(Close{1})));
    QCOMPARE(here.written.last(), QByteArray("closed 1"));
    QVERIFY(!guard);
    QVERIFY(!here.loop.pane(1));
    QTRY_COMPARE(XWindows::mappedChild(window.winId()).id, uint32_t(0));
}

void TestWebHost::closedWhileTheFileChooserWaits_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("answered") << false;
    QTest::newRow("closed while asking") << true;
}

// The page waits for the program's answer while its pane may be closed: the pane leaves at once and is
// deleted only once the page's call has returned.
void TestWebHost::closedWhileTheFileChooserWaits()
{
    QFETCH(bool, closed);
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoopHere here(m_program);
    here.loop.take(encode(ToHost(Open{1, quint64(window.winId())})));
    auto *page = dynamic_cast<TestPage *>(here.loop.pane(1));
    QVERIFY(page);
    bool asking = false;
    bool deletedWhileAsking = false;
    bool returned = false;
    QStringList result{QStringLiteral("not asked")};
    connect(page, &QObject::destroyed, this, [&] { deletedWhileAsking = asking; });
    const QString photo = QStringLiteral("/home/가/사진/차 1.jpg");
    here.onChoose = [&] {
        if (closed)
            here.loop.take(encode(ToHost(Close{1})));
        else
            here.loop.take(encode(ToHost(Chosen{1, {photo}})));
    };
    const QPointer<WebPane> guard(page);
    QTimer::singleShot(0, page, [&, page] {
        asking = true;
        result = page->chooseFiles(false, {QStringLiteral("image/*")});
        asking = false;
        returned = true;
    });
    QTRY_VERIFY(returned);
    QVERIFY(here.written.contains(encode(FromHost(Choose{1, false, {QStringLiteral("image/*")}}))));
    QVERIFY(!deletedWhileAsking);
    QCOMPARE(result, closed ? QStringList() : QStringList{photo});
    if (closed) {
        QCOMPARE(here.written.last(), QByteArray("closed 1"));
        QVERIFY(!here.loop.pane(1));
        QTRY_VERIFY(!guard);
        QCOMPARE(XWindows::mappedChild(window.winId()).id, uint32_t(0));
    } else {
        QCOMPARE(here.loop.pane(1), page);
    }
}

// The page's file button asks with the program's own dialog, modal over the pane's window, in Korean,
// starting in the user's pictures; closing the window closes the dialog, and the host goes on.
void TestWebHost::fileChooserIsTheProgramsOverItsWindow()
{
    PaneWindow other; // keeps the host running across the editor's end
    other.window.show();
    auto editor = std::make_unique<QDialog>();
    editor->resize(500, 400);
    auto *tabs = new QTabWidget(editor.get());
    auto *photoTab = new QWidget;
    tabs->addTab(new QWidget, QStringLiteral("매물"));
    tabs->addTab(photoTab, QStringLiteral("사진"));
    auto *layout = new QVBoxLayout(photoTab);
    WebPane *pane = WebPane::create(photoTab);
    layout->addWidget(pane);
    (new QVBoxLayout(editor.get()))->addWidget(tabs);
    tabs->setCurrentIndex(1);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QSignalSpy loaded(pane, &WebPane::loadFinished);
    pane->navigate(pageOf(kRed));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
    const qint64 host = qobject_cast<HostedWebPane *>(pane)->hostPid();
    QVERIFY(host);

    pane->runJavaScript(QStringLiteral("files"));
    QPointer<QFileDialog> dialog;
    QTRY_VERIFY((dialog = pane->findChild<QFileDialog *>(QStringLiteral("PageFileDialog"))) &&
                dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), dialog.data());
    QCOMPARE(dialog->windowHandle()->transientParent(), editor->windowHandle());
    QCOMPARE(dialog->directory().absolutePath(), UserFolders::pictures());
    QCOMPARE(UserFolders::pictures(), m_home.filePath(QStringLiteral("사진")));
    const QStringList filters = dialog->nameFilters();
    QCOMPARE(filters.size(), 2);
    QVERIFY2(filters[0].startsWith(QStringLiteral("허용된 파일 (")) &&
                 filters[0].contains(QLatin1String("*.jpg")) && filters[0].contains(QLatin1String("*.hwp")),
             qPrintable(filters[0]));
    QCOMPARE(filters[1], QStringLiteral("모든 파일 (*)"));
    // The clerk types a photo's name and takes it: the page has it.
    const QString photo = m_home.filePath(QStringLiteral("사진/car 1.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("car 1.jpg"));
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 5000);
    QCOMPARE(loaded.last().first().toBool(), true); // files were chosen

    // The editor closes while its chooser is open: the chooser goes with it, the host stays.
    pane->runJavaScript(QStringLiteral("files"));
    QTRY_VERIFY((dialog = pane->findChild<QFileDialog *>(QStringLiteral("PageFileDialog"))) &&
                dialog->isVisible());
    const qsizetype logBefore = logText().size();
    editor.reset();
    QVERIFY(!dialog);
    QTest::qWait(300);
    QCOMPARE(other.pane->hostPid(), host);
    QVERIFY(::kill(pid_t(host), 0) == 0);
    QVERIFY(!logText().mid(logBefore).contains(QLatin1String("host ended")));
    QSignalSpy otherLoaded(other.pane, &WebPane::loadFinished);
    other.pane->navigate(pageOf(kGreen));
    QTRY_COMPARE_WITH_TIMEOUT(otherLoaded.size(), 1, 5000);
}

// A file the page sends is saved where the program's own save dialog says, modal over the pane's
// window and starting in the user's downloads.
void TestWebHost::saveDialogIsTheProgramsOverItsWindow()
{
    PaneWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy loaded(w.pane, &WebPane::loadFinished);
    w.pane->navigate(pageOf(kRed));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
    const QString folder = m_home.filePath(QStringLiteral("받은 파일"));
    QString directory, selected;
    QStringList filters;
    bool overWindow = false;
    ModalHelper save([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        overWindow =
            dialog->isModal() && dialog->windowHandle()->transientParent() == w.window.windowHandle();
        directory = dialog->directory().absolutePath();
        selected = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    MessageScript script;
    script.expect(QStringLiteral("파일을 내려 받았습니다."));
    w.pane->runJavaScript(QStringLiteral("download 서식 1.hwp"));
    QTRY_VERIFY_WITH_TIMEOUT(save.ran(), 5000);
    QVERIFY(overWindow);
    QCOMPARE(directory, folder);
    QCOMPARE(selected, folder + QStringLiteral("/서식 1.hwp"));
    QCOMPARE(filters, QStringList{QStringLiteral("모든 파일 (*)")});
    QTRY_VERIFY_WITH_TIMEOUT(script.allShown(), 5000);
    QCOMPARE(readWhole(folder + QStringLiteral("/서식 1.hwp")), QByteArray("form\n"));
}

// Two child windows of the main window's area: where the one in front lies over the other's page, the
// screen shows the window in front, whichever is brought to the front by its tab.
void TestWebHost::pageShownOnlyWhereItsWindowIsOnTop()
{
    QWidget main;
    main.resize(1000, 700);
    auto *layout = new QVBoxLayout(&main);
    auto *tabBar = new QTabBar;
    auto *area = new QMdiArea;
    layout->addWidget(tabBar);
    layout->addWidget(area);
    ChildWindowTabs children(area, tabBar);
    // A tab's click brings its window to the front, as the main window's does.
    connect(tabBar, &QTabBar::tabBarClicked, &children, [&children](int tab) {
        if (QWidget *child = children.ChildOfTab(tab))
            children.ToFront(child);
    });
    const auto clickTab = [tabBar](int tab) {
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(tab).center());
    };
    auto *web = new ColourForm(Qt::gray);
    (new QVBoxLayout(web))->setContentsMargins(0, 0, 0, 0);
    WebPane *pane = WebPane::create(web);
    web->layout()->addWidget(pane);
    QMdiSubWindow *webSub = children.Add(web);
    webSub->setGeometry(0, 0, 600, 400);
    webSub->show();
    auto *ledger = new ColourForm(kBlue);
    QMdiSubWindow *ledgerSub = children.Add(ledger);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QSignalSpy loaded(pane, &WebPane::loadFinished);
    pane->navigate(pageOf(kRed));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
    const QWidget *slot = qobject_cast<HostedWebPane *>(pane)->slot();
    const QPoint clear(500, 300);   // in the page, never under the ledger
    const QPoint covered(150, 100); // in the page, under the ledger while it is in front
    QTRY_COMPARE(screenColour(slot, clear), kRed);
    QTRY_COMPARE(screenColour(slot, covered), kRed);

    // The ledger opens over the page's corner.
    ledgerSub->setGeometry(50, 40, 300, 250);
    ledgerSub->show();
    ledgerSub->raise();
    const auto frontShows = [&](const QColor &colour) {
        const QRect front(slot->mapFromGlobal(ledger->mapToGlobal(QPoint())), ledger->size());
        for (int x = front.left() + 2; x < front.right(); x += 37) {
            for (int y = front.top() + 2; y < front.bottom(); y += 29) {
                if (screenColour(slot, {x, y}) != colour)
                    return false;
            }
        }
        return true;
    };
    QTRY_VERIFY(frontShows(kBlue));
    QCOMPARE(screenColour(slot, clear), kRed);
    // The page's tab brings it to the front, and the ledger's tab the ledger.
    clickTab(0);
    QTRY_COMPARE(area->activeSubWindow(), webSub);
    QTRY_VERIFY(frontShows(kRed));
    clickTab(1);
    QTRY_COMPARE(area->activeSubWindow(), ledgerSub);
    QTRY_VERIFY(frontShows(kBlue));
    // The ledger over the whole page: nothing of the page is seen.
    ledgerSub->setGeometry(0, 0, 800, 600);
    QTRY_VERIFY(frontShows(kBlue));
    QCOMPARE(screenColour(slot, clear), kBlue);
    // The ledger closed: the whole page again.
    ledgerSub->close();
    QTRY_COMPARE(screenColour(slot, covered), kRed);
    QTRY_COMPARE(screenColour(slot, clear), kRed);
}

// A host that ends is started again with every pane's page, which fills its pane; meanwhile the pane
// says in Korean that its page is coming.
void TestWebHost::hostStartedAgainWithEveryPage()
{
    PaneWindow first({420, 300});
    PaneWindow second({360, 260});
    first.window.show();
    second.window.move(500, 100);
    second.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first.window) && QTest::qWaitForWindowExposed(&second.window));
    QSignalSpy firstLoaded(first.pane, &WebPane::loadFinished);
    QSignalSpy secondLoaded(second.pane, &WebPane::loadFinished);
    first.pane->navigate(pageOf(kRed));
    second.pane->navigate(pageOf(kGreen));
    QTRY_VERIFY_WITH_TIMEOUT(firstLoaded.size() == 1 && secondLoaded.size() == 1, 10000);
    const auto label = first.pane->findChild<QLabel *>(QStringLiteral("hostWaiting"));
    QVERIFY(label && label->isVisible() && label->parentWidget() == first.pane->slot());
    QVERIFY(label->text().contains(QStringLiteral("웹 페이지를 불러오는 중입니다")));
    const qint64 host = first.pane->hostPid();
    QVERIFY(host);

    QVERIFY(::kill(pid_t(host), SIGKILL) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(first.pane->hostPid() && first.pane->hostPid() != host, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(firstLoaded.size() == 2 && secondLoaded.size() == 2, 10000);
    QVERIFY(logText().contains(QLatin1String("web page host ended (crash, 9)")));
    for (const PaneWindow *w : {&first, &second}) {
        const QWidget *slot = w->pane->slot();
        const QColor colour = w == &first ? kRed : kGreen;
        // The page fills the pane, to its last row and column.
        QTRY_COMPARE(XWindows::mappedChild(slot->winId()).geometry,
                     QRect(QPoint(), slot->size() * slot->devicePixelRatio()));
        for (const QPoint at : {QPoint(2, 2), QPoint(slot->width() - 2, slot->height() - 2),
                                QPoint(2, slot->height() - 2), QPoint(slot->width() / 3, slot->height() - 1)})
            QTRY_COMPARE(screenColour(slot, at), colour);
    }
}

// The slot's native window follows a widget between it and its window that moves after the window shows
// (a tab page laid out late).
void TestWebHost::slotFollowsTheWidgetsAroundIt()
{
    QWidget window;
    window.resize(500, 400);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 300, 200);
    auto *pane = qobject_cast<HostedWebPane *>(WebPane::create(page));
    pane->setGeometry(10, 10, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QWidget *slot = pane->slot();
    QCOMPARE(slot->nativeParentWidget(), &window);
    const qreal dpr = slot->devicePixelRatio();
    QTRY_COMPARE(XWindows::geometry(slot->winId()).topLeft(), QPoint(10, 10) * dpr);
    page->move(60, 45);
    QTRY_COMPARE(XWindows::geometry(slot->winId()).topLeft(), QPoint(70, 55) * dpr);
    page->hide();
    page->move(20, 30);
    page->show();
    QTRY_COMPARE(XWindows::geometry(slot->winId()).topLeft(), QPoint(30, 40) * dpr);
}

// The host holds none of the program's descriptors (its database connections, its files) and gets of the
// settings only the CA file: it reads no pelmora.conf.
void TestWebHost::hostGetsNoDescriptorNorSecret()
{
    // The program's settings, with its secrets, as it loaded them.
    const QString conf = m_home.filePath(QStringLiteral("pelmora.conf"));
    const QString ca = m_home.filePath(QStringLiteral("ca.pem"));
    {
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[central]\npassword=secret-1\n[tls]\nca_file=%1\n").arg(ca).toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    QString error;
    QVERIFY2(AppConfig::loadFrom(conf, &error), qPrintable(error));
    qputenv("PELMORA_CONF", conf.toUtf8());
    // Descriptors the program holds open across exec, as a database connection's socket is.
    int pair[2];
    QVERIFY(socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
    const QString heldFile = m_home.filePath(QStringLiteral("held"));
    QFile(heldFile).open(QIODevice::WriteOnly);
    const int held = ::open(qPrintable(heldFile), O_RDONLY);
    QVERIFY(held > 2);
    QList<QByteArray> ours;
    for (const int fd : {pair[0], pair[1], held})
        ours.append(descriptorTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)));
    QVERIFY(ours[0].startsWith("socket:") && ours[2].endsWith("/held"));
    // Whoever opens the settings file from now on.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, qPrintable(conf), IN_OPEN) >= 0);

    qint64 host = 0;
    {
        PaneWindow w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy loaded(w.pane, &WebPane::loadFinished);
        w.pane->navigate(pageOf(kRed));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        host = w.pane->hostPid();
        QVERIFY(host);
        const QString proc = QStringLiteral("/proc/%1/").arg(host);
        const QList<QByteArray> theirs = descriptorTargets(host);
        QVERIFY(!theirs.isEmpty()); // its own (the X connection)
        for (const QByteArray &target : ours)
            QVERIFY2(!theirs.contains(target), target.constData());
        const QList<QByteArray> environment = readWhole(proc + QStringLiteral("environ")).split('\0');
        QVERIFY(std::none_of(environment.cbegin(), environment.cend(),
                             [](const QByteArray &e) { return e.startsWith("PELMORA_CONF="); }));
        QCOMPARE(readWhole(proc + QStringLiteral("cmdline")).split('\0').mid(1, 3),
                 (QList<QByteArray>{"--web-host", "--ca-file", ca.toLocal8Bit()}));
    }
    char events[4096];
    QCOMPARE(::read(watch, events, sizeof events), ssize_t(-1)); // nothing opened it
    ::close(watch);
    ::close(pair[0]);
    ::close(pair[1]);
    ::close(held);
    qunsetenv("PELMORA_CONF");
    AppConfig::setValues({});
}

// The test is the host program too (--web-host): its pages are TestPage. It runs on an X server of its
// own with a window manager and a panel.
int main(int argc, char **argv)
{
    if (IsWebHostCall(argc, argv)) {
        QApplication app(argc, argv);
        WebPane::setFactory([](QWidget *parent) -> WebPane * { return new TestPage(parent); });
        return RunWebHost();
    }
    OwnXServer server;
    QString why;
    if (!server.start(&why) || !server.startDesk(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestWebHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webhost.moc"
