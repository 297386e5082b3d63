#include "widgets/HostedWebPane.h"

#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"
#include "widgets/PageFiles.h"
#include "widgets/WebDownload.h"
#include "widgets/WebHostProtocol.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QResizeEvent>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

using namespace WebHostProtocol;

namespace {
// The part of widget (in its own coordinates) that no widget stacked above it covers: its siblings
// after it, and those of each widget around it up to its window, each clipped by the widget around it.
QRegion UncoveredPart(const QWidget *widget)
{
    QRegion part(widget->rect());
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        const QPoint origin = widget->mapFrom(parent, QPoint());
        part &= QRegion(parent->rect().translated(origin));
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings[i]);
            if (above && !above->isWindow() && !above->isHidden())
                part -= QRegion(above->geometry().translated(origin));
        }
    }
    return part;
}

// Calls changed whenever a widget of window may have moved over or away from the pane: moved,
// resized, shown, hidden, raised or lowered, or gone.
class StackingWatch : public QObject
{
public:
    StackingWatch(QWidget *pane, std::function<void()> changed)
        : QObject(pane), m_pane(pane), m_changed(std::move(changed))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
        case QEvent::ChildRemoved:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_pane->window())
                m_changed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_pane;
    std::function<void()> m_changed;
};

// Marks every descriptor above 2 to close on exec: the host gets its three pipes and nothing of this
// process (its database connections, its files). Runs in the child between fork and exec.
void CloseInheritedDescriptors()
{
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit limit{};
    const int last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                         ? int(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                         : 65536;
    for (int fd = 3; fd < last; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}
} // namespace

class WebHostLink;

// A file the host's page sends, as the program's dialogs see it: its state as the host reports it.
class HostDownload : public WebDownload
{
public:
    HostDownload(WebHostLink *link, const Download &offer);
    QString suggestedFileName() const override { return m_offer.suggestedName; }
    QUrl url() const override { return m_offer.url; }
    void accept(const QString &path) override;
    void cancel() override;
    qint64 receivedBytes() const override { return m_received; }
    qint64 totalBytes() const override { return m_total; }
    State state() const override { return m_state; }
    QString failureText() const override { return m_failure; }

    void progress(const Progress &p)
    {
        m_received = p.received;
        m_total = p.total;
        emit progressed();
    }
    void finish(State state, const QString &failure)
    {
        if (m_state == State::Completed || m_state == State::Cancelled || m_state == State::Interrupted)
            return;
        m_state = state;
        m_failure = failure;
        emit finished();
    }

private:
    WebHostLink *m_link;
    Download m_offer;
    bool m_answered = false;
    qint64 m_received = 0;
    qint64 m_total = -1;
    State m_state = State::Requested;
    QString m_failure;
};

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
            write(Close{id});
            QElapsedTimer waited;
            waited.start();
            while (!m_closed.contains(id) && m_host->state() == QProcess::Running && waited.elapsed() < 1000)
                m_host->waitForReadyRead(int(1000 - waited.elapsed()));
            m_closed.remove(id);
        }
        if (m_panes.empty()) {
            // Not at once: this may run from a pane's handler of a line read here.
            s_link = nullptr;
            m_ending = true;
            if (m_host)
                m_host->closeWriteChannel();
            deleteLater();
        }
    }

    bool running() const { return m_host && m_host->state() != QProcess::NotRunning; }
    qint64 pid() const { return m_host ? m_host->processId() : 0; }

    // Written once the process runs: a host not running is started with the panes it shows.
    void write(const ToHost &message)
    {
        if (!running())
            start();
        m_host->write(encode(message) + '\n');
    }
    // An answer to the host that asked: nothing when that host has ended.
    void answer(const ToHost &message)
    {
        if (running())
            m_host->write(encode(message) + '\n');
    }

private:
    explicit WebHostLink(const QString &program) : m_program(program) {}
    ~WebHostLink() override
    {
        endDownloads();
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
        m_pending.clear();
        m_closed.clear();
        m_started.append(QDateTime::currentMSecsSinceEpoch());
        m_host = new QProcess(this);
        m_host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_host->setChildProcessModifier(CloseInheritedDescriptors);
        connect(m_host, &QProcess::readyReadStandardOutput, this, &WebHostLink::read);
        connect(m_host, &QProcess::finished, this, &WebHostLink::ended);
        QProcess *host = m_host;
        connect(m_host, &QProcess::errorOccurred, this, [host](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ProgramLog::write(QStringLiteral("web page host not started: ") + host->errorString());
        });
        // The host gets of the settings only the CAs its browser trusts, not the file with the secrets.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PELMORA_CONF"));
        m_host->setProcessEnvironment(env);
        QStringList arguments{QStringLiteral("--web-host")};
        const QString ca = AppConfig::value(QStringLiteral("tls"), QStringLiteral("ca_file")).trimmed();
        if (!ca.isEmpty())
            arguments << QStringLiteral("--ca-file") << ca;
        m_host->start(m_program, arguments);
        for (const auto &[id, pane] : m_panes) {
            if (pane)
                pane->open();
        }
    }

    // A host that ends while panes remain is started again (at most three times a minute).
    void ended(int code, QProcess::ExitStatus status)
    {
        ProgramLog::write(
            QStringLiteral("web page host ended (%1, %2)")
                .arg(status == QProcess::NormalExit ? QStringLiteral("exit") : QStringLiteral("crash"))
                .arg(code));
        endDownloads();
        if (m_ending || m_panes.empty())
            return;
        const qint64 minuteAgo = QDateTime::currentMSecsSinceEpoch() - 60000;
        m_started.removeIf([minuteAgo](qint64 at) { return at < minuteAgo; });
        if (m_started.size() >= 3) {
            ProgramLog::write(
                QStringLiteral("web page host not started again: it ended three times in a minute"));
            return;
        }
        QTimer::singleShot(0, this, [this] {
            if (!running() && !m_ending && !m_panes.empty())
                start();
        });
    }

    // The downloads of a host that ended end with it.
    void endDownloads()
    {
        for (auto &[key, download] : m_downloads) {
            if (download)
                download->finish(WebDownload::State::Interrupted,
                                 QStringLiteral("웹 페이지를 보여 주는 프로그램이 끝났습니다."));
        }
        m_downloads.clear();
    }

    void read()
    {
        m_pending += m_host->readAllStandardOutput();
        for (const QByteArray &line : takeLines(m_pending)) {
            if (const std::optional<FromHost> message = decodeFromHost(line))
                std::visit([this](const auto &m) { take(m); }, *message);
        }
    }

    HostedWebPane *pane(int id) const
    {
        const auto it = m_panes.find(id);
        return it == m_panes.end() ? nullptr : it->second.data();
    }

    void take(const Loaded &m)
    {
        if (HostedWebPane *p = pane(m.pane))
            emit p->loadFinished(m.ok);
    }
    void take(const Closed &m) { m_closed.insert(m.pane); }
    // The dialogs open after this line's handler has returned: they run events of their own.
    void take(const Choose &m)
    {
        QPointer<HostedWebPane> p = pane(m.pane);
        if (!p) {
            answer(Chosen{m.pane, {}});
            return;
        }
        QTimer::singleShot(0, p, [p, m] {
            PageFiles::ask(p, m.multiple, m.accepted, [id = m.pane](const QStringList &files) {
                if (WebHostLink *link = current())
                    link->answer(Chosen{id, files});
            });
        });
    }
    void take(const Download &m)
    {
        QPointer<HostedWebPane> p = pane(m.pane);
        if (!p) {
            answer(SaveTo{m.pane, m.download, {}});
            return;
        }
        auto *download = new HostDownload(this, m);
        m_downloads[m.download] = download;
        QTimer::singleShot(0, p, [p, download] { p->takeDownload(download); });
    }
    void take(const Progress &m)
    {
        const auto it = m_downloads.find(m.download);
        if (it != m_downloads.end() && it->second)
            it->second->progress(m);
    }
    void take(const Finished &m)
    {
        const auto it = m_downloads.find(m.download);
        if (it == m_downloads.end())
            return;
        const QPointer<HostDownload> download = it->second;
        m_downloads.erase(it);
        if (download)
            download->finish(WebDownload::State(m.state), m.failure);
    }

    static inline WebHostLink *s_link = nullptr;
    QString m_program;
    QProcess *m_host = nullptr;
    std::map<int, QPointer<HostedWebPane>> m_panes;
    std::map<int, QPointer<HostDownload>> m_downloads;
    QSet<int> m_closed;
    QList<qint64> m_started; // when the host was started, the last minute's
    int m_lastId = 0;
    bool m_ending = false;
    QByteArray m_pending; // what the host said, up to its next line end
};

HostDownload::HostDownload(WebHostLink *link, const Download &offer)
    : WebDownload(link), m_link(link), m_offer(offer)
{}

void HostDownload::accept(const QString &path)
{
    m_answered = true;
    m_state = State::InProgress;
    m_link->answer(SaveTo{m_offer.pane, m_offer.download, path});
}

void HostDownload::cancel()
{
    if (std::exchange(m_answered, true))
        m_link->answer(CancelDownload{m_offer.pane, m_offer.download});
    else
        m_link->answer(SaveTo{m_offer.pane, m_offer.download, {}});
}

void WarmWebHost(const QString &program)
{
    WebHostLink *link = WebHostLink::get(program);
    if (!link->running())
        link->write(Warm{0});
}

HostedWebPane::HostedWebPane(const QString &program, QWidget *parent)
    : WebPane(parent), m_slot(new QWidget(this)), m_waiting(new QLabel(m_slot)),
      m_id(WebHostLink::get(program)->add(this))
{
    m_slot->setObjectName(QStringLiteral("hostSlot"));
    // Only the slot has a window of its own: the windows around it stay as they are.
    m_slot->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_slot->setAttribute(Qt::WA_NativeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    // Seen only while the host's window is not over it.
    m_waiting->setObjectName(QStringLiteral("hostWaiting"));
    m_waiting->setText(QStringLiteral("웹 페이지를 불러오는 중입니다. 잠시만 기다려 주세요."));
    m_waiting->setAlignment(Qt::AlignCenter);
    auto *slotLayout = new QVBoxLayout(m_slot);
    slotLayout->addWidget(m_waiting);
    new StackingWatch(this, [this] { clipLater(); });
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
    WebHostLink *link = WebHostLink::current();
    if (!link)
        return;
    link->write(Open{m_id, quint64(m_slot->winId())});
    link->write(Size{m_id, width(), height()});
    link->write(Silent{m_id, isSilent()});
    if (m_url.isValid())
        link->write(Load{m_id, m_url});
}

void HostedWebPane::navigate(const QUrl &url)
{
    m_url = url;
    if (WebHostLink *link = WebHostLink::current())
        link->write(Load{m_id, url});
}

void HostedWebPane::setSilent(bool silent)
{
    WebPane::setSilent(silent);
    if (WebHostLink *link = WebHostLink::current())
        link->write(Silent{m_id, silent});
}

void HostedWebPane::runJavaScript(const QString &script)
{
    if (WebHostLink *link = WebHostLink::current())
        link->write(Script{m_id, script});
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
    clipLater();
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

void HostedWebPane::clipLater()
{
    if (std::exchange(m_clipPending, true))
        return;
    QTimer::singleShot(0, this, &HostedWebPane::clipSlot);
}

void HostedWebPane::clipSlot()
{
    m_clipPending = false;
    const QRegion uncovered = UncoveredPart(m_slot);
    if (uncovered == QRegion(m_slot->rect()))
        m_slot->clearMask();
    else if (uncovered.isEmpty())
        m_slot->setMask(QRegion(-1, -1, 1, 1)); // an empty mask would be none: a region outside it
    else
        m_slot->setMask(uncovered);
}

void HostedWebPane::resizeEvent(QResizeEvent *event)
{
    WebPane::resizeEvent(event);
    if (WebHostLink *link = WebHostLink::current())
        link->write(Size{m_id, event->size().width(), event->size().height()});
}
