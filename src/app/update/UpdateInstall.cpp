/*
 * Carries out the install steps of the updater: ending the other running copies of the program,
 * starting a program and waiting until it proves that it runs, and ProgramSwap, which moves new
 * files into the program folder and keeps the replaced ones so that each move can be undone. The
 * start check is a handshake: StartProgramChecked passes a random token in ReadyMarkVariable and
 * polls ReadyMarkFile in the program's folder, while WriteUpdateReadyMark in the started program
 * writes that token there. ProgramSwap needs install first and then either commit or restore.
 */
#include "app/update/UpdateInstall.h"

#include "app/update/UpdatePackage.h"
#include "lib/ULib.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace {
// The kernel appends this to /proc/PID/exe when the file was removed or replaced after the start.
const QString DeletedSuffix = QStringLiteral(" (deleted)");

// Always false; the text is stored only when error is not null.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// canonicalFilePath resolves links but is empty for a path that does not exist; the absolute path
// serves then.
QString canonicalOrAbsolute(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// 16 random bytes give a token of 32 hex characters.
constexpr int TokenBytes = 16;
constexpr int ReadyPollMs = 100;

bool isToken(const QByteArray &text)
{
    // Only exactly 32 lowercase hex characters count, the form that toHex produces.
    if (text.size() != 2 * TokenBytes)
        return false;
    return std::all_of(text.cbegin(), text.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray newToken()
{
    QByteArray raw(TokenBytes, Qt::Uninitialized);
    // generate fills whole 32-bit words; the 16 bytes are 4 of them.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(raw.data()),
                                         reinterpret_cast<quint32 *>(raw.data() + raw.size()));
    return raw.toHex();
}

// A process that is gone or a zombie has ended.
bool processEnded(qint64 pid)
{
    // When the stat file cannot be opened the process is taken as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold spaces or ")", so the last ")" is taken; the state
    // letter follows ") ". Example: "1234 (pel mora) S" gives 'S'.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return true;
    const char state = text.at(close + 2);
    return state == 'Z' || state == 'X';
}

void processEventsFor(int ms)
{
    QDeadlineTimer next(ms);
    while (!next.hasExpired()) {
        // Keeps the interface responsive during the wait, sleeping at most 10 ms at a time.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(quint32(std::min<qint64>(10, std::max<qint64>(0, next.remainingTime()))));
    }
}
} // namespace

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString PackageMarkerFile()
{
    return QStringLiteral(PELMORA_PACKAGE_MARKER);
}

bool InstalledFromPackage(const QString &programFolder)
{
    return QFileInfo(QDir(programFolder).filePath(PackageMarkerFile())).isFile();
}

void WriteUpdateReadyMark()
{
    // Only a program started with the variable set writes a mark; otherwise nothing is done.
    const QByteArray token = qgetenv(ReadyMarkVariable);
    if (token.isEmpty())
        return;
    // Removed from the environment before anything else, so programs started later from this one
    // do not inherit the token.
    qunsetenv(ReadyMarkVariable);
    if (!isToken(token))
        return;
    // QSaveFile renames the finished file into place on commit, so the waiting updater never reads
    // a half-written token.
    QSaveFile mark(QDir(ProgramFolder()).filePath(QLatin1String(ReadyMarkFile)));
    if (mark.open(QIODevice::WriteOnly) && mark.write(token) == token.size())
        mark.commit();
}

QList<quint32> EndOtherCopies(const QString &exePath, qint64 ownPid)
{
    // Programs are compared by canonical path, so a copy started through a link still matches.
    const QString program = canonicalOrAbsolute(exePath);
    QList<quint32> ended;
    ListProcesses();
    for (const TMyProcess &p : std::as_const(gProcessList)) {
        // Entries with a negative handle and this process itself are skipped.
        if (p.processHandle < 0 || qint64(p.processId) == ownPid)
            continue;
        QString running = ProcessExecutablePath(p.processId);
        // A copy started before its executable was replaced shows " (deleted)"; stripping it lets
        // that copy match too.
        if (running.endsWith(DeletedSuffix))
            running.chop(DeletedSuffix.size());
        if (running != program)
            continue;
        // Only processes whose termination succeeded are returned.
        if (TerminateProcessById(p.processId))
            ended.append(p.processId);
    }
    return ended;
}

bool WaitForFile(const QString &path, int intervalMs, int limitMs)
{
    // The path is checked before the limit, so a file that appeared during the last wait is still
    // found.
    QDeadlineTimer limit(limitMs);
    for (;;) {
        if (QFileInfo::exists(path))
            return true;
        if (limit.hasExpired())
            return false;
        // One wait never runs past the overall limit.
        QDeadlineTimer next(std::min<qint64>(intervalMs, limit.remainingTime()));
        while (!next.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(quint32(std::min<qint64>(20, next.remainingTime())));
        }
    }
}

bool StartProgram(const QString &exePath, QString *error)
{
    const QFileInfo info(exePath);
    if (!info.isFile() || !info.isExecutable())
        return fail(error, exePath + QStringLiteral(" is not an executable file."));
    // Started with no arguments and its own folder as the working directory.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        return fail(error, QStringLiteral("Could not start ") + exePath + QLatin1Char('.'));
    return true;
}

bool StartProgramChecked(const QString &exePath, const QList<QPair<QString, QString>> &environment,
                         int limitMs, QString *error)
{
    const QFileInfo info(exePath);
    if (!info.isFile() || !info.isExecutable())
        return fail(error, exePath + QStringLiteral(" is not an executable file."));
    const QString markPath = QDir(info.absolutePath()).filePath(QLatin1String(ReadyMarkFile));
    // An old mark is removed first, so it cannot be taken as the answer to this start.
    QFile::remove(markPath);
    const QByteArray token = newToken();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FailedVersionVariable is dropped, the caller's pairs are added, and the token goes in last.
    env.remove(QLatin1String(FailedVersionVariable));
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    env.insert(QLatin1String(ReadyMarkVariable), QString::fromLatin1(token));
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setWorkingDirectory(info.absolutePath());
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    // The pid is needed to see whether the program ended before it was ready.
    if (!process.startDetached(&pid) || pid <= 0)
        return fail(error, QStringLiteral("Could not start ") + exePath + QLatin1Char('.'));

    const QDeadlineTimer limit(limitMs);
    for (;;) {
        // Ended first, then the mark: a program that wrote its mark just before it ended was ready.
        const bool ended = processEnded(pid);
        QFile mark(markPath);
        // One byte more than the token is read, so a longer file does not match; the mark must
        // equal the token exactly.
        if (mark.open(QIODevice::ReadOnly) && mark.read(token.size() + 1) == token) {
            mark.close();
            QFile::remove(markPath);
            return true;
        }
        if (ended)
            return fail(error, exePath + QStringLiteral(" ended before it was ready."));
        if (limit.hasExpired()) {
            // A program that does not answer within the limit is ended, and the start fails.
            TerminateProcessById(quint32(pid));
            return fail(error,
                        exePath + QStringLiteral(" was not ready within %1 s ([update] start_timeout); "
                                                 "it was ended.")
                                      .arg(limitMs / 1000));
        }
        processEventsFor(int(std::min<qint64>(ReadyPollMs, limit.remainingTime())));
    }
}

ProgramSwap::ProgramSwap(const QString &programFolder, const QString &keepDir)
    : m_folder(QDir(programFolder).absolutePath()), m_keepDir(QDir(keepDir).absolutePath())
{}

ProgramSwap::~ProgramSwap() = default;

bool ProgramSwap::insideProgramFolder(const QString &dir) const
{
    // The "/" after the folder keeps a sibling such as "/opt/app2" from counting as inside
    // "/opt/app".
    const QString folder = canonicalOrAbsolute(m_folder);
    // canonicalFilePath is empty for a missing folder, which then counts as outside.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == folder || canonical.startsWith(folder + QLatin1Char('/')));
}

bool ProgramSwap::moveFile(const QString &from, const QString &to, QString *error)
{
    const QString dir = QFileInfo(to).absolutePath();
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("Could not create ") + dir + QLatin1Char('.'));
    QFile file(from);
    if (!file.rename(to))
        return fail(error, QStringLiteral("Could not move ") + from + QStringLiteral(" to ") + to +
                               QStringLiteral(": ") + file.errorString() + QLatin1Char('.'));
    // Each move that succeeded is recorded so that restore can undo it.
    m_done.append({from, to});
    return true;
}

bool ProgramSwap::install(const QString &stagingDir, const QStringList &files, QString *error)
{
    // The keep folder starts empty; m_active lets restore undo this install.
    m_done.clear();
    QDir(m_keepDir).removeRecursively();
    m_active = true;
    const QDir folder(m_folder);
    const QDir staging(stagingDir);
    const QDir keep(m_keepDir);
    const QString exe = folder.filePath(QLatin1String(ProgramExecutableName));
    const QString backup = folder.filePath(QLatin1String(BackupExecutableName));

    QStringList order = files;
    // The executable is moved first when the archive carries it.
    if (order.removeAll(QLatin1String(ProgramExecutableName)) > 0)
        order.prepend(QLatin1String(ProgramExecutableName));

    QString problem;
    bool ok = true;
    // Order of moves: the old backup into keep, the current executable to the backup name, then
    // for each file the current one into keep and the staged one to its place. isSymLink covers
    // dangling links, for which exists is false.
    if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
        ok = moveFile(backup, keep.filePath(QLatin1String(BackupExecutableName)), &problem);
    if (ok && (QFileInfo::exists(exe) || QFileInfo(exe).isSymLink()))
        ok = moveFile(exe, backup, &problem);
    for (const QString &f : std::as_const(order)) {
        if (!ok)
            break;
        const QString target = folder.filePath(f);
        const QString targetDir = QFileInfo(target).absolutePath();
        // The folder is created first because its canonical path exists only then; a folder that
        // leads out of the program folder through a link is refused.
        if (!QDir().mkpath(targetDir) || !insideProgramFolder(targetDir)) {
            problem = f + QStringLiteral(" would land outside the program folder.");
            ok = false;
            break;
        }
        const QFileInfo current(target);
        // A real folder in a file's place is refused; a link to a folder is moved into keep
        // instead.
        if (current.isDir() && !current.isSymLink()) {
            problem = f + QStringLiteral(" is a folder in the program folder.");
            ok = false;
            break;
        }
        if (current.exists() || current.isSymLink())
            ok = moveFile(target, keep.filePath(f), &problem);
        if (ok)
            ok = moveFile(staging.filePath(f), target, &problem);
    }
    if (ok)
        return true;
    QString undoProblem;
    // Any failure undoes the moves made so far; the error text joins both problems.
    restore(&undoProblem);
    return fail(error, undoProblem.isEmpty() ? problem : problem + QLatin1Char(' ') + undoProblem);
}

bool ProgramSwap::restore(QString *error)
{
    // After commit or restore there is nothing left to undo.
    if (!m_active)
        return true;
    QStringList failed;
    // Reverse order undoes chained moves correctly: the executable comes back from the backup name
    // before the old backup returns from keep.
    for (auto it = m_done.crbegin(); it != m_done.crend(); ++it) {
        if (!QFile::rename(it->to, it->from))
            failed.append(it->from);
    }
    // On failure the keep folder stays, since the files that could not be put back are still
    // there.
    m_done.clear();
    m_active = false;
    if (!failed.isEmpty())
        return fail(error, QStringLiteral("Could not put back ") + failed.join(QStringLiteral(", ")) +
                               QLatin1Char('.'));
    QDir(m_keepDir).removeRecursively();
    return true;
}

void ProgramSwap::commit()
{
    // The record is dropped and the replaced files kept in keep are deleted, so the install can no
    // longer be undone.
    m_done.clear();
    m_active = false;
    QDir(m_keepDir).removeRecursively();
}
