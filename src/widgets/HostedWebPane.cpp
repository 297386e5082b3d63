#include "widgets/HostedWebPane.h"

#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// The lines complete in buffer, taken out of it.
QList<QByteArray> takeLines(QByteArray &buffer)
{
    QList<QByteArray> lines;
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
        lines.append(buffer.left(end));
        buffer.remove(0, end + 1);
    }
    return lines;
}

// "WORD N REST" split; false when the line names no pane.
bool splitLine(const QByteArray &line, QByteArray &word, int &id, QByteArray &rest)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 2)
        return false;
    bool ok = false;
    word = parts[0];
    id = parts[1].toInt(&ok);
    rest = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    return ok;
}
} // namespace

// The program's end of the one host: its process and the panes it shows.
class WebHostLink : public QObject
{
public:
    static WebHostLink *get(const QString &program)
    {
        if (!s_link)
            s_link = new WebHostLink(program);
        return s_link;
    }
    static WebHostLink *current() { return s_link; }

    int add(HostedWebPane *pane)
    {
        const int id = ++m_lastId;
        m_panes[id] = pane;
        return id;
    }

    // Forgets the pane: the host takes its window out of the pane's first (waited for up to a second),
    // and ends with the last pane.
    void remove(int id)
    {
        m_panes.erase(id);
        if (running()) {
            write("close " + QByteArray::number(id));
            QElapsedTimer waited;
            waited.start();
            while (!m_closed.contains(id) && m_host->state() == QProcess::Running && waited.elapsed() < 1000)
                m_host->waitForReadyRead(int(1000 - waited.elapsed()));
            m_closed.remove(id);
        }
        if (m_panes.empty()) {
            // Not at once: this may run from a pane's handler of a line read here.
            s_link = nullptr;
            if (m_host)
                m_host->closeWriteChannel();
            deleteLater();
        }
    }

    bool running() const { return m_host && m_host->state() != QProcess::NotRunning; }
    qint64 pid() const { return m_host ? m_host->processId() : 0; }

    // Written once the process runs; a host that ended is started again with the panes it had.
    void write(const QByteArray &line)
    {
        if (!running())
            start();
        m_host->write(line + '\n');
    }

private:
    explicit WebHostLink(const QString &program) : m_program(program) {}
    ~WebHostLink() override
    {
        if (!m_host)
            return;
        m_host->disconnect(this);
        m_host->closeWriteChannel(); // the host ends when its input closes
        if (!m_host->waitForFinished(1000)) {
            m_host->kill();
            m_host->waitForFinished(1000);
        }
    }

    void start()
    {
        if (m_host) {
            m_host->disconnect(this);
            m_host->deleteLater();
        }
        m_host = new QProcess(this);
        m_host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(m_host, &QProcess::readyReadStandardOutput, this, &WebHostLink::read);
        connect(m_host, &QProcess::finished, this, [](int code, QProcess::ExitStatus status) {
            ProgramLog::write(
                QStringLiteral("web page host ended (%1, %2)")
                    .arg(status == QProcess::NormalExit ? QStringLiteral("exit") : QStringLiteral("crash"))
                    .arg(code));
        });
        QProcess *host = m_host;
        connect(m_host, &QProcess::errorOccurred, this, [host](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ProgramLog::write(QStringLiteral("web page host not started: ") + host->errorString());
        });
        // The host reads the settings the program read (the CAs its browser trusts among them).
        if (AppConfig::isLoaded() && !AppConfig::filePath().isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PELMORA_CONF"), AppConfig::filePath());
            m_host->setProcessEnvironment(env);
        }
        m_host->start(m_program, {QStringLiteral("--web-host")});
        for (const auto &[id, pane] : m_panes)
            pane->open();
    }

    void read()
    {
        m_pending += m_host->readAllStandardOutput();
        for (const QByteArray &line : takeLines(m_pending)) {
            QByteArray word, rest;
            int id = 0;
            if (!splitLine(line, word, id, rest))
                continue;
            if (word == "closed") {
                m_closed.insert(id);
            } else if (word == "loaded") {
                const auto it = m_panes.find(id);
                if (it != m_panes.end() && it->second)
                    emit it->second->loadFinished(rest == "1");
            }
        }
    }

    static inline WebHostLink *s_link = nullptr;
    QString m_program;
    QProcess *m_host = nullptr;
    std::map<int, QPointer<HostedWebPane>> m_panes;
    QSet<int> m_closed;
    int m_lastId = 0;
    QByteArray m_pending; // what the host said, up to its next line end
};

void WarmWebHost(const QString &program)
{
    WebHostLink *link = WebHostLink::get(program);
    if (!link->running())
        link->write("warm 0");
}

HostedWebPane::HostedWebPane(const QString &program, QWidget *parent)
    : WebPane(parent), m_slot(new QWidget(this)), m_id(WebHostLink::get(program)->add(this))
{
    m_slot->setObjectName(QStringLiteral("hostSlot"));
    // Only the slot has a window of its own: the windows around it stay as they are.
    m_slot->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_slot->setAttribute(Qt::WA_NativeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    open();
}

HostedWebPane::~HostedWebPane()
{
    if (WebHostLink *link = WebHostLink::current())
        link->remove(m_id);
}

qint64 HostedWebPane::hostPid() const
{
    const WebHostLink *link = WebHostLink::current();
    return link && link->running() ? link->pid() : 0;
}

void HostedWebPane::open()
{
    send("open", QByteArray::number(quintptr(m_slot->winId())));
    send("size", QByteArray::number(width()) + ' ' + QByteArray::number(height()));
    send("silent", isSilent() ? "1" : "0");
}

void HostedWebPane::send(const QByteArray &word, const QByteArray &rest)
{
    if (WebHostLink *link = WebHostLink::current())
        link->write(word + ' ' + QByteArray::number(m_id) + (rest.isEmpty() ? QByteArray() : ' ' + rest));
}

void HostedWebPane::navigate(const QUrl &url)
{
    m_url = url;
    send("load", url.toEncoded().toBase64());
}

void HostedWebPane::setSilent(bool silent)
{
    WebPane::setSilent(silent);
    send("silent", silent ? "1" : "0");
}

void HostedWebPane::runJavaScript(const QString &script)
{
    send("js", script.toUtf8().toBase64());
}

void HostedWebPane::showEvent(QShowEvent *event)
{
    WebPane::showEvent(event);
    const QWidget *nativeParent = m_slot->nativeParentWidget();
    for (QWidget *w = this; w && w != nativeParent; w = w->parentWidget()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
    placeSlot();
}

bool HostedWebPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Show)
        placeSlot();
    return WebPane::eventFilter(watched, event);
}

void HostedWebPane::placeSlot()
{
    QWindow *window = m_slot->windowHandle();
    const QWidget *nativeParent = m_slot->nativeParentWidget();
    if (window && nativeParent)
        window->setPosition(m_slot->mapTo(nativeParent, QPoint()));
}

void HostedWebPane::resizeEvent(QResizeEvent *event)
{
    WebPane::resizeEvent(event);
    send("size",
         QByteArray::number(event->size().width()) + ' ' + QByteArray::number(event->size().height()));
}

int RunWebHost()
{
    // Ends with the process that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 2;
    // The program's settings, found as the program finds them: without them the browser would trust
    // only the system CAs.
    QString error;
    if (!AppConfig::isLoaded() && !AppConfig::load(&error))
        ProgramLog::write(QStringLiteral("web page host: ") + error);
    std::map<int, std::unique_ptr<WebPane>> panes;
    std::unique_ptr<WebPane> spare; // made ahead by "warm", for the next pane
    auto reply = [](const QByteArray &line) {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    };
    auto openPane = [&](int id, const QByteArray &window) {
        bool ok = false;
        const WId wid = window.toULongLong(&ok);
        QWindow *container = ok ? QWindow::fromWinId(wid) : nullptr;
        if (!container)
            return;
        auto pane = spare ? std::move(spare) : std::unique_ptr<WebPane>(WebPane::create(nullptr));
        pane->winId();
        pane->windowHandle()->setParent(container);
        pane->setGeometry(0, 0, 1, 1);
        pane->show();
        // The page fills its slot from the corner. Taking the pane for a window of its own, Qt moves it
        // once a window manager frames the program's window (by that frame, as it measures it): back.
        QWindow *handle = pane->windowHandle();
        const auto keepInCorner = [handle]() {
            if (handle->position() != QPoint())
                handle->setPosition(0, 0);
        };
        QObject::connect(handle, &QWindow::xChanged, handle, keepInCorner);
        QObject::connect(handle, &QWindow::yChanged, handle, keepInCorner);
        QObject::connect(pane.get(), &WebPane::loadFinished, [reply, id](bool loaded) {
            reply("loaded " + QByteArray::number(id) + (loaded ? " 1" : " 0"));
        });
        panes[id] = std::move(pane);
    };

    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    QByteArray input;
    QSocketNotifier reader(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&reader, &QSocketNotifier::activated, [&]() {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0)
                input.append(buffer, n);
        }
        if (n == 0 || errno != EAGAIN) {
            reader.setEnabled(false);
            QCoreApplication::quit(); // the program closed its end
        }
        for (const QByteArray &line : takeLines(input)) {
            QByteArray word, rest;
            int id = 0;
            if (!splitLine(line, word, id, rest))
                continue;
            if (word == "warm") {
                if (!spare && panes.empty())
                    spare.reset(WebPane::create(nullptr)); // its first load starts the engine
                continue;
            }
            if (word == "open") {
                openPane(id, rest);
                continue;
            }
            const auto it = panes.find(id);
            if (word == "close") {
                if (it != panes.end()) {
                    // Out of the program's window before that window goes.
                    it->second->hide();
                    it->second->windowHandle()->setParent(nullptr);
                    panes.erase(it);
                }
                reply("closed " + QByteArray::number(id));
                continue;
            }
            if (it == panes.end())
                continue;
            WebPane *pane = it->second.get();
            if (word == "size") {
                const QList<QByteArray> wh = rest.split(' ');
                if (wh.size() == 2)
                    pane->setGeometry(0, 0, std::max(1, wh[0].toInt()), std::max(1, wh[1].toInt()));
            } else if (word == "silent") {
                pane->setSilent(rest == "1");
            } else if (word == "load") {
                pane->navigate(QUrl::fromEncoded(QByteArray::fromBase64(rest)));
            } else if (word == "js") {
                pane->runJavaScript(QString::fromUtf8(QByteArray::fromBase64(rest)));
            }
        }
    });
    const int rc = QApplication::exec();
    panes.clear();
    spare.reset();
    return rc;
}
