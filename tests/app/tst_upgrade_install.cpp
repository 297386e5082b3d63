/*
 * Tests the update installation steps on temporary folders. EndOtherCopies ends the running copies
 * of an executable other than the given process, and ProgramSwap moves the listed unpacked files
 * into the program folder and can restore or commit. WaitForFile polls for a file up to a limit,
 * and StartProgram launches an executable. Copies of the system sleep command act as running
 * programs; they are kept in m_processes and killed in cleanup so none outlives its test. The swap
 * tests compare folder snapshots to prove that restore and a failed install leave the program
 * folder as it was.
 */
#include "app/UpdateInstall.h"
#include "platform/SystemInfo.h"
#include "tst_upgrade_fixture.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace UpgradeFixture;

// Putting an unpacked update in place: other copies ended, files swapped and put back, the bounded
// wait and the restart.
class TestUpgradeInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void otherCopiesEnded_data();
    void otherCopiesEnded();
    void swapAndRestore();
    void swapCommitKeepsBackup();
    void failedSwapLeavesFolder_data();
    void failedSwapLeavesFolder();
    void waitIsBounded();
    void startProgram();

private:
    QProcess *startCopy(const QString &exe);
    void prepareFolders(const QString &program, const QString &staging);
    QString m_sleep;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestUpgradeInstall::initTestCase()
{
    m_sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!m_sleep.isEmpty());
}

void TestUpgradeInstall::cleanup()
{
    // Any copy still running is killed and given up to 2 s to finish, so no QProcess is destroyed
    // while its process runs.
    for (auto &p : m_processes) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
    m_processes.clear();
}

// Starts exe with the argument 60, so a sleep copy runs for a minute. It returns null when the
// copy has not started within 5 s; otherwise the QProcess is owned by m_processes.
QProcess *TestUpgradeInstall::startCopy(const QString &exe)
{
    auto p = std::make_unique<QProcess>();
    p->start(exe, {QStringLiteral("60")});
    if (!p->waitForStarted(5000))
        return nullptr;
    m_processes.push_back(std::move(p));
    return m_processes.back().get();
}

void TestUpgradeInstall::otherCopiesEnded_data()
{
    QTest::addColumn<bool>("replaceFile");
    QTest::newRow("copy of the installed file") << false;
    QTest::newRow("copy whose file was replaced since") << true;
}

void TestUpgradeInstall::otherCopiesEnded()
{
    QFETCH(bool, replaceFile);
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("app/pelmora"));
    const QString elsewhere = dir.filePath(QStringLiteral("other/pelmora"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("app"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    QVERIFY(QFile::copy(m_sleep, exe));
    QVERIFY(QFile::copy(m_sleep, elsewhere));

    QProcess *own = startCopy(exe);   // stands for the copy that runs the update
    QProcess *other = startCopy(exe); // another running copy
    QProcess *sameName = startCopy(elsewhere);
    QVERIFY(own && other && sameName);
    // Replacing the file makes the running copy's executable path read with a " (deleted)" suffix.
    // QTRY waits until the system reports it, and EndOtherCopies must still match that copy.
    if (replaceFile) {
        QVERIFY(QFile::remove(exe));
        QVERIFY(QFile::copy(m_sleep, exe));
        QTRY_VERIFY(ProcessExecutablePath(quint32(other->processId())).endsWith(QLatin1String(" (deleted)")));
    }

    // Only other is expected: own is excluded by its process id, and sameName has the same file
    // name but a different path.
    const QList<quint32> ended = EndOtherCopies(exe, own->processId());

    QCOMPARE(ended, QList<quint32>{quint32(other->processId())});
    QVERIFY(other->waitForFinished(3000));
    QCOMPARE(own->state(), QProcess::Running);
    QCOMPARE(sameName->state(), QProcess::Running);
}

void TestUpgradeInstall::prepareFolders(const QString &program, const QString &staging)
{
    // The program folder gets the old program, an older backup and a file not in the update. The
    // staging folder gets the new program, a readme and a file in the share subfolder.
    QVERIFY(makeProgramFolder(program, "old"));
    QVERIFY(writeFile(program + QStringLiteral("/pelmora_bak"), standInProgram("older"), Executable));
    QVERIFY(writeFile(program + QStringLiteral("/keep.txt"), "not in the archive"));
    QVERIFY(writeFile(staging + QStringLiteral("/pelmora"), standInProgram("new"), Executable));
    QVERIFY(writeFile(staging + QStringLiteral("/readme.txt"), "new readme\n"));
    QVERIFY(writeFile(staging + QStringLiteral("/share/notes.txt"), "new notes\n"));
}

void TestUpgradeInstall::swapAndRestore()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("app"));
    const QString staging = dir.filePath(QStringLiteral("app/Down/new"));
    prepareFolders(program, staging);
    const auto before = snapshot(program);

    ProgramSwap swap(program, program + QStringLiteral("/Down/old"));
    QString error;
    QVERIFY2(swap.install(
                 staging,
                 {QStringLiteral("readme.txt"), QStringLiteral("share/notes.txt"), QStringLiteral("pelmora")},
                 &error),
             qPrintable(error));
    // After install, pelmora_bak holds the program that was just replaced rather than the older
    // one, and keep.txt, which is not listed, stays as it was.
    QCOMPARE(readAll(program + QStringLiteral("/pelmora")), standInProgram("new"));
    QCOMPARE(readAll(program + QStringLiteral("/pelmora_bak")), standInProgram("old"));
    QCOMPARE(readAll(program + QStringLiteral("/readme.txt")), QByteArray("new readme\n"));
    QCOMPARE(readAll(program + QStringLiteral("/share/notes.txt")), QByteArray("new notes\n"));
    QCOMPARE(readAll(program + QStringLiteral("/keep.txt")), QByteArray("not in the archive"));

    // restore must bring back every file, the earlier pelmora_bak included, so the snapshot
    // matches the one taken before install.
    QVERIFY2(swap.restore(&error), qPrintable(error));
    QCOMPARE(snapshot(program), before);
}

void TestUpgradeInstall::swapCommitKeepsBackup()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("app"));
    const QString staging = dir.filePath(QStringLiteral("app/Down/new"));
    prepareFolders(program, staging);

    ProgramSwap swap(program, program + QStringLiteral("/Down/old"));
    QString error;
    QVERIFY2(swap.install(staging, {QStringLiteral("pelmora"), QStringLiteral("readme.txt")}, &error),
             qPrintable(error));
    // commit keeps the new pelmora_bak and removes Down/old, and the installed program keeps its
    // executable permission.
    swap.commit();
    QCOMPARE(readAll(program + QStringLiteral("/pelmora_bak")), standInProgram("old"));
    QVERIFY(!QFileInfo::exists(program + QStringLiteral("/Down/old")));
    QVERIFY(QFileInfo(program + QStringLiteral("/pelmora")).isExecutable());
}

void TestUpgradeInstall::failedSwapLeavesFolder_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a listed file is missing from the unpacked files") << "missing";
    QTest::newRow("a folder stands where a file goes") << "folder";
}

void TestUpgradeInstall::failedSwapLeavesFolder()
{
    QFETCH(QString, obstacle);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("app"));
    const QString staging = dir.filePath(QStringLiteral("app/Down/new"));
    prepareFolders(program, staging);
    QStringList files{QStringLiteral("pelmora"), QStringLiteral("readme.txt"),
                      QStringLiteral("share/notes.txt")};
    // Each obstacle comes last in the list. A failed install must report an error and leave the
    // snapshot unchanged, including the files listed before the failing one.
    if (obstacle == QLatin1String("missing")) {
        files.append(QStringLiteral("lib/missing.so"));
    } else {
        QVERIFY(writeFile(staging + QStringLiteral("/docs"), "a file"));
        QVERIFY(writeFile(program + QStringLiteral("/docs/inside.txt"), "a folder"));
        files.append(QStringLiteral("docs"));
    }
    const auto before = snapshot(program);

    ProgramSwap swap(program, program + QStringLiteral("/Down/old"));
    QString error;
    QVERIFY(!swap.install(staging, files, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(snapshot(program), before);
}

void TestUpgradeInstall::waitIsBounded()
{
    QTemporaryDir dir;
    const QString late = dir.filePath(QStringLiteral("late"));
    // The file appears after 100 ms, so polling every 50 ms with a 10 s limit finds it. A file
    // that never appears makes the 300 ms wait return false.
    QTimer::singleShot(100, [&] { writeFile(late, "x"); });
    QVERIFY(WaitForFile(late, 50, 10000));
    QVERIFY(!WaitForFile(dir.filePath(QStringLiteral("never")), 50, 300));
}

void TestUpgradeInstall::startProgram()
{
    QTemporaryDir dir;
    QVERIFY(makeProgramFolder(dir.path(), "started"));
    QString error;
    QVERIFY2(StartProgram(dir.filePath(QStringLiteral("pelmora")), &error), qPrintable(error));
    // QTRY_COMPARE keeps polling until the started program has written its marker text into
    // ran.log.
    QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("ran.log"))), QByteArray("started\n"));

    // A plain text file is refused, with an error saying it is not an executable.
    QVERIFY(!StartProgram(dir.filePath(QStringLiteral("readme.txt")), &error));
    QVERIFY2(error.contains(QLatin1String("not an executable")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestUpgradeInstall)
#include "tst_upgrade_install.moc"
