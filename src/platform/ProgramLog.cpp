/*
 * Appends timestamped one-line entries to the file named by start(), after sending each to the
 * logging category. The path is a function-local static shared by start, stop, path and write;
 * while it is empty, lines go only to the category. Each write checks the size, opens, appends and
 * closes, holding no descriptor between calls.
 */
#include "platform/ProgramLog.h"

#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcLog, "pelmora.log", QtInfoMsg)

constexpr qint64 kMaxSize = 1024 * 1024;

QString &logPath()
{
    static QString path;
    return path;
}

// One line: breaks inside the text would read as lines of their own.
QByteArray lineOf(const QString &text)
{
    QString flat = text;
    // "\r\n" goes first so a CRLF break becomes one " | ", not two.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    flat.replace(QLatin1Char('\r'), QLatin1String(" | "));
    flat.replace(QLatin1Char('\n'), QLatin1String(" | "));
    return (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + flat + QLatin1Char('\n'))
        .toUtf8();
}
} // namespace

namespace ProgramLog {

QString defaultPath()
{
    return UserFolders::programState() + QStringLiteral("/pelmora.log");
}

bool start(const QString &path)
{
    if (!OwnerOnly::makeOwnFolder(QFileInfo(path).absolutePath())) {
        qCWarning(lcLog).noquote() << "cannot make the folder of" << path;
        return false;
    }
    logPath() = path;
    return true;
}

void stop()
{
    logPath().clear();
}

QString path()
{
    return logPath();
}

void write(const QString &text)
{
    qCInfo(lcLog).noquote() << text;
    const QString &path = logPath();
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    // A missing file reads as size 0. At 1048577 bytes the file becomes pelmora.log.1, replacing
    // the older one, so at most two files remain.
    if (QFileInfo(path).size() > kMaxSize) {
        const QString kept = path + QStringLiteral(".1");
        QFile::remove(kept);
        QFile::rename(path, kept);
    }
    // Made with its rights from the start: never readable by others, not even for a moment.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A line that cannot be written is dropped without notice.
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    const QByteArray line = lineOf(text);
    (void)!::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

} // namespace ProgramLog
