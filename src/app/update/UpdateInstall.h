#pragma once

#include "app/update/UpdatePackage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Putting an unpacked update into the program folder, and the restart.

// The folder of the running executable.
QString ProgramFolder();

// The name of the file that the Debian package puts beside the executable (cmake/Packaging.cmake): the
// program's files are then the package manager's, and a newer version comes as a new package.
QString PackageMarkerFile();
// True when programFolder holds PackageMarkerFile.
bool InstalledFromPackage(const QString &programFolder);

// The start check: the updater starts a program with a random token in this variable; the program,
// once its start-up checks passed, writes the token into ReadyMarkFile of its folder.
inline constexpr char ReadyMarkVariable[] = "PELMORA_UPDATE_CHECK";
inline constexpr char ReadyMarkFile[] = "Down/ready";
// Given to the old program when it is started again after a failed update: the version that failed,
// which its updater then does not start by itself.
inline constexpr char FailedVersionVariable[] = "PELMORA_UPDATE_FAILED";

// Writes the ready mark when this program was started by the updater (ReadyMarkVariable set), and
// removes the variable so that programs started later do not inherit it. Called after the start-up
// checks.
void WriteUpdateReadyMark();

// Ends, by process id, every listed process (gProcessList, refreshed first) that runs the executable
// exePath, except ownPid. Returns the ids of the processes that were ended.
QList<quint32> EndOtherCopies(const QString &exePath, qint64 ownPid);

// Checks every intervalMs whether path exists, at most limitMs long; events are processed meanwhile.
bool WaitForFile(const QString &path, int intervalMs, int limitMs);

// Starts the program detached in its folder; false with the reason when it could not be started.
bool StartProgram(const QString &exePath, QString *error);

// Starts the program detached in its folder with extra environment variables and waits, at most
// limitMs (events processed meanwhile), until it has written its ready mark. False with the reason
// when it could not be started, ended before it was ready, or was not ready in time (it is then ended).
bool StartProgramChecked(const QString &exePath, const QList<QPair<QString, QString>> &environment,
                         int limitMs, QString *error);

// Moves unpacked files into the program folder so that it can be undone: what they replace is kept
// aside in a work folder, the old executable as pelmora_bak.
class ProgramSwap
{
public:
    // keepDir: where replaced files wait until commit() or restore(); it is emptied first.
    ProgramSwap(const QString &programFolder, const QString &keepDir);
    ~ProgramSwap();
    ProgramSwap(const ProgramSwap &) = delete;
    ProgramSwap &operator=(const ProgramSwap &) = delete;

    // Moves the files (relative paths below stagingDir) into the program folder, the executable first
    // (the old one becomes pelmora_bak). On failure everything already moved is put back.
    bool install(const QString &stagingDir, const QStringList &files, QString *error);
    // Puts the program folder back as it was before install().
    bool restore(QString *error);
    // Keeps the new files; only pelmora_bak stays of the old ones.
    void commit();

private:
    struct Move
    {
        QString from;
        QString to;
    };
    bool moveFile(const QString &from, const QString &to, QString *error);
    bool insideProgramFolder(const QString &dir) const;

    QString m_folder;
    QString m_keepDir;
    QList<Move> m_done; // in order, undone backwards
    bool m_active = false;
};
