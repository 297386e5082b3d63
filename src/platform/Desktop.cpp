/*
 * Opens files and addresses with the desktop's default program through a replaceable Handler.
 * openFile, openUrl and hasProgramFor go to the handler installed by setHandler, or to
 * SystemHandler when none is installed. The failure callback runs at once when the opener cannot
 * start. It runs later when xdg-open exits with an error within OpenerGraceMs. When the caller
 * passes no callback, the free functions supply a message box. Recorder installs itself as the
 * handler for its lifetime, records each request and restores the previous handler, so tests can
 * check what would have been opened.
 */
#include "platform/Desktop.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace Desktop {
namespace {
// When this is null, requests go to g_system.
Handler *g_handler = nullptr;
// xdg-mime reads a few small files; longer means it cannot tell.
constexpr int QueryTimeoutMs = 3000;

// xdg-open when the desktop has it, so that its giving up (no program for the file or scheme) is
// seen; the toolkit's own opener otherwise.
class SystemHandler : public Handler
{
public:
    bool openFile(const QString &path, const Failure &failedLater) override
    {
        // xdg-open gets an absolute, cleaned path, and the URL form serves the QDesktopServices
        // fallback.
        return open(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), QUrl::fromLocalFile(path),
                    failedLater);
    }
    bool openUrl(const QUrl &url, const Failure &failedLater) override
    {
        // The fully encoded form gives the opener a valid URL even when the address holds spaces
        // or non-ASCII text.
        return open(url.toString(QUrl::FullyEncoded), url, failedLater);
    }
    bool hasProgramFor(const QString &path) override
    {
        const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        // When there is no xdg-mime, the answer is yes. The same holds for a timeout or a crash,
        // so a check that cannot decide never blocks an open.
        if (query.isEmpty())
            return true;
        // The type comes from the file name's extension alone, and the file is not read.
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
        if (!process.waitForFinished(QueryTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return true;
        }
        // Only a normal exit with empty output means no default program is set for the type.
        return process.exitStatus() != QProcess::NormalExit ||
               !process.readAllStandardOutput().trimmed().isEmpty();
    }

private:
    static bool open(const QString &argument, const QUrl &url, const Failure &failedLater)
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // Without xdg-open, or without an application object to receive the finished signal,
        // QDesktopServices is used. A failure is then seen only in its return value.
        if (opener.isEmpty() || !QCoreApplication::instance())
            return QDesktopServices::openUrl(url);
        // Not owned: a program xdg-open waits for keeps running after this program ends.
        auto *process = new QProcess;
        process->setProgram(opener);
        process->setArguments({argument});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        auto *started = new QElapsedTimer;
        // The timer runs from the start. An error exit later than OpenerGraceMs is not reported,
        // and only a quick failure calls failedLater.
        started->start();
        // The application is the connection's context, so the lambda is dropped if the application
        // goes first.
        QObject::connect(process, &QProcess::finished, QCoreApplication::instance(),
                         [process, started, failedLater](int code, QProcess::ExitStatus status) {
                             if ((status != QProcess::NormalExit || code != 0) &&
                                 started->elapsed() < OpenerGraceMs && failedLater)
                                 failedLater();
                             delete started;
                             process->deleteLater();
                         });
        process->start();
        // True means only that xdg-open started. Whether the file or address really opened is
        // known only when the finished slot runs.
        if (process->waitForStarted())
            return true;
        // The process never started, so finished will not fire, and both objects are freed here.
        delete started;
        delete process;
        return false;
    }
};

SystemHandler g_system;

Handler *handler()
{
    return g_handler ? g_handler : &g_system;
}

// Runs the failure callback at once when the handler could not start, so callers have one callback
// for both immediate and later failure.
bool run(bool started, const Failure &failed)
{
    if (!started && failed)
        failed();
    return started;
}
} // namespace

// Returns the previous handler so the caller can put it back. Passing null returns to the system
// handler.
Handler *setHandler(Handler *handler)
{
    return std::exchange(g_handler, handler);
}

bool openFile(const QString &path, Failure failed)
{
    if (!failed) {
        // The path is HTML-escaped so that characters such as < in a name show as written in the
        // message.
        failed = [path] {
            StyledShowMessage(QStringLiteral("이 파일을 열 수 있는 프로그램이 없습니다.\r\r") +
                              QDir::toNativeSeparators(path).toHtmlEscaped());
        };
    }
    return run(handler()->openFile(path, failed), failed);
}

bool hasProgramFor(const QString &path)
{
    return handler()->hasProgramFor(path);
}

bool openUrl(const QUrl &url, Failure failed)
{
    if (!failed) {
        failed = [url] {
            // The address without its query: that may carry a key.
            StyledShowMessage(QStringLiteral("이 화면을 열 수 있는 웹 브라우저가 없습니다.\r\r") +
                              url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                  .toDisplayString()
                                  .toHtmlEscaped());
        };
    }
    return run(handler()->openUrl(url, failed), failed);
}

// Installs itself and keeps the handler it replaced. Nested Recorders therefore restore correctly
// when they end in reverse order.
Recorder::Recorder(bool result) : m_result(result), m_previous(setHandler(this)) {}

Recorder::~Recorder()
{
    setHandler(m_previous);
}

bool Recorder::openFile(const QString &path, const Failure &failedLater)
{
    m_files.append(path);
    // Only the latest callback is kept. failLast runs it as if the opener had given up after
    // starting.
    m_lastFailure = failedLater;
    return m_result;
}

bool Recorder::openUrl(const QUrl &url, const Failure &failedLater)
{
    m_urls.append(url);
    m_lastFailure = failedLater;
    return m_result;
}

// The answer is m_hasProgram, whatever the path is.
bool Recorder::hasProgramFor(const QString &)
{
    return m_hasProgram;
}

void Recorder::failLast()
{
    if (m_lastFailure)
        m_lastFailure();
}

} // namespace Desktop
