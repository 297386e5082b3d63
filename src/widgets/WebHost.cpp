/*
 * Runs the browser in a child process that a main program drives over stdin and stdout, one
 * encoded message per line. WebHostLoop::take decodes each line and opens, closes, resizes or
 * drives WebPane instances, keyed by the program's pane number and embedded into windows the
 * program supplies. Replies leave through the writer. When a page needs the program to pick files
 * or a download target, waitForProgram sends a request and spins a nested event loop, keyed in
 * m_waits, until answer fills it, the pane closes, or stop ends every wait. A pane with a running
 * wait is marked closed and erased later, once its call has returned. RunWebHost sets up stdin
 * reading and the stdout writer, then runs the application.
 */
#include "widgets/WebHost.h"

#include "platform/AppConfig.h"
#include "widgets/WebDownload.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace WebHostProtocol;

WebHostLoop::WebHostLoop(Writer writer) : m_writer(std::move(writer)) {}

WebHostLoop::~WebHostLoop()
{
    // Waits end before the panes go, since nested loops still on the stack refer to them.
    stop();
    m_panes.clear();
    m_spare.reset();
}

void WebHostLoop::reply(const FromHost &message)
{
    m_writer(encode(message));
}

WebPane *WebHostLoop::pane(int id) const
{
    const auto it = m_panes.find(id);
    // Closed panes count as absent, so messages for a pane that is closing are ignored.
    return it == m_panes.end() || it->second.closed ? nullptr : it->second.pane.get();
}

void WebHostLoop::stop()
{
    // New waits then return at once unanswered, and running ones are released.
    m_stopped = true;
    for (auto &[key, wait] : m_waits)
        wait.second->loop.quit();
}

void WebHostLoop::take(const QByteArray &line)
{
    const std::optional<ToHost> message = decodeToHost(line);
    // A line that does not decode is dropped without a reply.
    if (!message)
        return;
    std::visit(
        [this](const auto &m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Warm>) {
                // Only one spare is kept, and only while no pane is open; open takes it instead of
                // creating a fresh pane.
                if (!m_spare && m_panes.empty())
                    m_spare.reset(WebPane::create(nullptr)); // its first load starts the engine
            } else if constexpr (std::is_same_v<M, Open>) {
                open(m.pane, m.window);
            } else if constexpr (std::is_same_v<M, Close>) {
                close(m.pane);
            } else if constexpr (std::is_same_v<M, Chosen>) {
                answer(m.pane, [&m](Wait &w) { w.files = m.files; });
            } else if constexpr (std::is_same_v<M, SaveTo>) {
                answer(m.download, [&m](Wait &w) { w.path = m.path; });
            } else if constexpr (std::is_same_v<M, CancelDownload>) {
                const auto it = m_downloads.find(m.download);
                if (it != m_downloads.end() && it->second)
                    it->second->cancel();
            } else if (WebPane *pane = this->pane(m.pane)) {
                if constexpr (std::is_same_v<M, Size>) {
                    // Each side is kept at least 1, so 0x300 becomes 1x300; the stored size is
                    // what keepSize restores.
                    m_panes[m.pane].size = QSize(std::max(1, m.width), std::max(1, m.height));
                    pane->setGeometry(QRect(QPoint(), m_panes[m.pane].size));
                } else if constexpr (std::is_same_v<M, Silent>)
                    pane->setSilent(m.silent);
                else if constexpr (std::is_same_v<M, Load>)
                    pane->navigate(m.url);
                else if constexpr (std::is_same_v<M, Script>)
                    pane->runJavaScript(m.script);
            }
        },
        *message);
}

void WebHostLoop::open(int id, quint64 window)
{
    // A repeated id, or a window id Qt cannot wrap, is ignored and gets no reply.
    if (m_panes.count(id))
        return;
    QWindow *container = QWindow::fromWinId(WId(window));
    if (!container)
        return;
    std::unique_ptr<WebPane> pane =
        m_spare ? std::move(m_spare) : std::unique_ptr<WebPane>(WebPane::create(nullptr));
    // winId makes the pane native so that windowHandle exists and can be reparented into the
    // foreign container.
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
    // Likewise its size, less that frame's: back to the slot's.
    const auto keepSize = [this, id, handle]() {
        const auto it = m_panes.find(id);
        // Does nothing until a Size message has stored a valid size for this id.
        if (it != m_panes.end() && it->second.size.isValid() && handle->size() != it->second.size)
            handle->resize(it->second.size);
    };
    QObject::connect(handle, &QWindow::widthChanged, handle, keepSize);
    QObject::connect(handle, &QWindow::heightChanged, handle, keepSize);
    QObject::connect(pane.get(), &WebPane::loadFinished, this, [this, id](bool ok) {
        reply(Loaded{id, ok});
    });
    // File choices and downloads go to the program through the blocking waits below, tagged with
    // this pane's id.
    pane->setFileChooser(
        [this, id](bool multiple, const QStringList &accepted) { return askFiles(id, multiple, accepted); });
    pane->setDownloadTaker([this, id](WebDownload *download) { offerDownload(id, download); });
    m_panes[id].pane = std::move(pane);
}

void WebHostLoop::close(int id)
{
    const auto it = m_panes.find(id);
    if (it != m_panes.end() && !it->second.closed) {
        // Out of the program's window before that window goes.
        WebPane *pane = it->second.pane.get();
        pane->hide();
        pane->windowHandle()->setParent(nullptr);
        // A positive count means waitForProgram for this pane is still on the stack; erasing now
        // would destroy the pane beneath that call.
        if (it->second.waits > 0) {
            // The page's call is still running: it returns first, and the pane goes after.
            it->second.closed = true;
            for (auto &[key, wait] : m_waits) {
                if (wait.first == id)
                    wait.second->loop.quit();
            }
        } else {
            m_panes.erase(it);
        }
    }
    // Closed is sent even for an unknown or already closed id, so every Close gets an answer.
    reply(Closed{id});
}

// Blocks inside the pane's callback until the program answers under key, the pane closes, or stop
// runs; in the last two cases wait keeps its empty fields.
void WebHostLoop::waitForProgram(int id, int key, Wait &wait, const FromHost &message)
{
    const auto it = m_panes.find(id);
    // Nothing is sent here, and the caller sees an empty answer as a refusal.
    if (m_stopped || it == m_panes.end() || it->second.closed)
        return;
    ++it->second.waits;
    m_waits[key] = {id, &wait};
    reply(message);
    wait.loop.exec();
    m_waits.erase(key);
    // The map's nodes stay where they are: it is still this pane's.
    if (--it->second.waits == 0 && it->second.closed)
        QTimer::singleShot(0, this, [this, id] {
            const auto gone = m_panes.find(id);
            if (gone != m_panes.end() && gone->second.closed && gone->second.waits == 0)
                m_panes.erase(gone);
        });
}

void WebHostLoop::answer(int key, const std::function<void(Wait &)> &fill)
{
    const auto it = m_waits.find(key);
    if (it == m_waits.end())
        return; // late: the wait ended with its pane
    fill(*it->second.second);
    it->second.second->loop.quit();
}

QStringList WebHostLoop::askFiles(int id, bool multiple, const QStringList &accepted)
{
    // A pane asks for one choice at a time: the pane's number is the key of its answer.
    if (m_waits.count(id))
        return {};
    Wait wait;
    waitForProgram(id, id, wait, Choose{id, multiple, accepted});
    return wait.files;
}

void WebHostLoop::offerDownload(int id, WebDownload *download)
{
    // Download keys are negative: apart from the panes' numbers.
    const int key = -++m_lastKey;
    m_downloads[key] = download;
    Wait wait;
    waitForProgram(id, key, wait, Download{id, key, download->suggestedFileName(), download->url()});
    // A refused target, or a pane closed during the wait, cancels the download and forgets its
    // key.
    if (wait.path.isEmpty() || !pane(id)) {
        download->cancel();
        download->deleteLater();
        m_downloads.erase(key);
        return;
    }
    connect(download, &WebDownload::progressed, this, [this, id, key, download] {
        reply(Progress{id, key, download->receivedBytes(), download->totalBytes()});
    });
    connect(download, &WebDownload::finished, this, [this, id, key, download] {
        // The state goes out as its position in WebDownload::State, from 0 for Requested to 4 for
        // Interrupted.
        reply(Finished{id, key, int(download->state()), download->failureText()});
        m_downloads.erase(key);
        download->deleteLater();
    });
    download->accept(wait.path);
}

bool IsWebHostCall(int argc, char *argv[])
{
    // Matches "--web-host" alone or followed by "--ca-file" and a path, as the first argument.
    return (argc == 2 || (argc == 4 && qstrcmp(argv[2], "--ca-file") == 0)) &&
           qstrcmp(argv[1], "--web-host") == 0;
}

int RunWebHost()
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString caFile = arguments.size() == 4 ? arguments[3] : QString();
    // Ends with the process that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent id of 1 is taken to mean that the starting process ended before the death signal
    // was set, so the host exits with 2.
    if (getppid() == 1)
        return 2;
    // The one setting the browser uses: the CAs it trusts beside the system's.
    AppConfig::setValues({});
    if (!caFile.isEmpty())
        AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"), caFile);
    // Each message is flushed right after its newline, so the program sees it without waiting for
    // more output.
    WebHostLoop loop([](const QByteArray &line) {
        std::fputs((line + '\n').constData(), stdout);
        std::fflush(stdout);
    });
    // Non-blocking stdin lets the loop below drain every available byte until EAGAIN without
    // stalling the event loop.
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
        // End of input, or any read error other than EAGAIN, ends the session after the lines
        // already received are handled.
        const bool ended = n == 0 || errno != EAGAIN;
        if (ended)
            reader.setEnabled(false);
        for (const QByteArray &line : takeLines(input))
            loop.take(line);
        if (ended) {
            loop.stop();
            QCoreApplication::quit(); // the program closed its end
        }
    });
    return QApplication::exec();
}
