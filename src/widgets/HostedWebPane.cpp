#include "widgets/HostedWebPane.h"

#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"

#include <QApplication>
#include <QProcess>
#include <QResizeEvent>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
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
} // namespace

HostedWebPane::HostedWebPane(const QString &program, QWidget *parent)
    : WebPane(parent), m_program(program), m_slot(new QWidget(this))
{
    m_slot->setObjectName(QStringLiteral("hostSlot"));
    // Only the slot has a window of its own: the windows around it stay as they are.
    m_slot->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_slot->setAttribute(Qt::WA_NativeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    startHost();
}

HostedWebPane::~HostedWebPane()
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

qint64 HostedWebPane::hostPid() const
{
    return m_host ? m_host->processId() : 0;
}

void HostedWebPane::startHost()
{
    if (m_host) {
        m_host->disconnect(this);
        m_host->deleteLater();
    }
    m_host = new QProcess(this);
    m_host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_host, &QProcess::readyReadStandardOutput, this, &HostedWebPane::readHost);
    connect(m_host, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        ProgramLog::write(
            QStringLiteral("web page host ended (%1, %2)")
                .arg(status == QProcess::NormalExit ? QStringLiteral("exit") : QStringLiteral("crash"))
                .arg(code));
    });
    connect(m_host, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ProgramLog::write(QStringLiteral("web page host not started: ") + m_host->errorString());
    });
    // The host reads the settings the program read (the CAs its browser trusts among them).
    if (AppConfig::isLoaded() && !AppConfig::filePath().isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELMORA_CONF"), AppConfig::filePath());
        m_host->setProcessEnvironment(env);
    }
    m_host->start(m_program, {QStringLiteral("--web-host"), QString::number(quintptr(m_slot->winId()))});
    send("size " + QByteArray::number(width()) + ' ' + QByteArray::number(height()));
    send(QByteArray("silent ") + (isSilent() ? '1' : '0'));
}

void HostedWebPane::send(const QByteArray &line)
{
    // Written once the process runs; a host that ended takes nothing.
    if (m_host && m_host->state() != QProcess::NotRunning)
        m_host->write(line + '\n');
}

void HostedWebPane::navigate(const QUrl &url)
{
    m_url = url;
    if (!m_host || m_host->state() == QProcess::NotRunning)
        startHost();
    send("load " + url.toEncoded().toBase64());
}

void HostedWebPane::setSilent(bool silent)
{
    WebPane::setSilent(silent);
    send(QByteArray("silent ") + (silent ? '1' : '0'));
}

void HostedWebPane::runJavaScript(const QString &script)
{
    send("js " + script.toUtf8().toBase64());
}

void HostedWebPane::resizeEvent(QResizeEvent *event)
{
    WebPane::resizeEvent(event);
    send("size " + QByteArray::number(event->size().width()) + ' ' +
         QByteArray::number(event->size().height()));
}

void HostedWebPane::readHost()
{
    m_pending += m_host->readAllStandardOutput();
    for (const QByteArray &line : takeLines(m_pending)) {
        if (line.startsWith("loaded "))
            emit loadFinished(line.mid(7) == "1");
    }
}

int RunWebHost(const QString &window)
{
    // Ends with the process that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    bool ok = false;
    const WId id = window.toULongLong(&ok);
    if (!ok || getppid() == 1)
        return 2;
    // The program's settings, found as the program finds them: without them the browser would trust
    // only the system CAs.
    QString error;
    if (!AppConfig::isLoaded() && !AppConfig::load(&error))
        ProgramLog::write(QStringLiteral("web page host: ") + error);
    QWindow *container = QWindow::fromWinId(id);
    if (!container)
        return 2;
    WebPane *pane = WebPane::create(nullptr);
    pane->winId();
    pane->windowHandle()->setParent(container);
    pane->setGeometry(0, 0, 1, 1);
    pane->show();
    QObject::connect(pane, &WebPane::loadFinished, [](bool loaded) {
        std::fputs(loaded ? "loaded 1\n" : "loaded 0\n", stdout);
        std::fflush(stdout);
    });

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
            const qsizetype space = line.indexOf(' ');
            const QByteArray word = line.left(space);
            const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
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
    delete pane;
    return rc;
}
