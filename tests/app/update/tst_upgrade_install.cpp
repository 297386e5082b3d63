/*
 * Tests the update install steps against real files and processes in temporary folders: ending
 * other running copies of one executable, swapping unpacked files into a program folder with undo
 * and commit, the bounded wait for a file, and starting the new program with and without a
 * readiness check. Running copies are the system sleep executable copied under the program's name.
 * Every process a test function starts is kept in one list, so cleanup can kill and reap it before
 * the next function runs. Some checks read Linux /proc entries.
 */
#include "app/update/UpdateInstall.h"
#include "platform/SystemInfo.h"
#include "tst_upgrade_fixture.h"

#include <QElapsedTimer>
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
    void startCheck_data();
    void startCheck();
    void readyMarkWriter_data();
    void readyMarkWriter();

private:
    QProcess *startCopy(const QString &exe);
    void prepareFolders(const QString &program, const QString &staging);
    // Full path of the system sleep executable, found once in initTestCase; every running copy is
    // built from it.
    QString m_sleep;
    // Owns each process started by startCopy until cleanup, so no copy outlives the test function
    // that started it.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestUpgradeInstall::initTestCase()
{
    m_sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    // Without sleep, no test here can start a copy, so the whole case stops at this point.
    QVERIFY(!m_sleep.isEmpty());
}

void TestUpgradeInstall::cleanup()
{
    for (auto &p : m_processes) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            // Waiting after kill reaps the process, so it does not linger as a zombie past the
            // test function.
            p->waitForFinished(2000);
        }
    }
    m_processes.clear();
}

QProcess *TestUpgradeInstall::startCopy(const QString &exe)
{
    auto p = std::make_unique<QProcess>();
    // The argument makes sleep run for 60 s, far longer than any test; cleanup ends it early.
    p->start(exe, {QStringLiteral("60")});
    // A process that failed to start is dropped here, and the caller's QVERIFY then sees nullptr.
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
    // Replacing the file makes the running copy's executable path gain the kernel's " (deleted)"
    // suffix; the wait below makes sure EndOtherCopies sees that state.
    if (replaceFile) {
        QVERIFY(QFile::remove(exe));
        QVERIFY(QFile::copy(m_sleep, exe));
        QTRY_VERIFY(ProcessExecutablePath(quint32(other->processId())).endsWith(QLatin1String(" (deleted)")));
    }

    // The expected result is exactly one pid: the caller's own pid is excluded, and a file of the
    // same name in another folder is not matched.
    const QList<quint32> ended = EndOtherCopies(exe, own->processId());

    QCOMPARE(ended, QList<quint32>{quint32(other->processId())});
    QVERIFY(other->waitForFinished(3000));
    QCOMPARE(own->state(), QProcess::Running);
    QCOMPARE(sameName->state(), QProcess::Running);
}

void TestUpgradeInstall::prepareFolders(const QString &program, const QString &staging)
{
    QVERIFY(makeProgramFolder(program, "old"));
    // The old backup holds "older"; after install it must hold the "old" program, so an existing
    // backup is overwritten.
    QVERIFY(writeFile(program + QStringLiteral("/pelmora_bak"), standInProgram("older"), Executable));
    QVERIFY(writeFile(program + QStringLiteral("/keep.txt"), "not in the archive"));
    // The staged files sit under app/Down/new, inside the program folder they are swapped into.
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

    // Replaced files are kept under Down/old, inside the same program folder, until restore or
    // commit.
    ProgramSwap swap(program, program + QStringLiteral("/Down/old"));
    QString error;
    QVERIFY2(swap.install(
                 staging,
                 {QStringLiteral("readme.txt"), QStringLiteral("share/notes.txt"), QStringLiteral("pelmora")},
                 &error),
             qPrintable(error));
    QCOMPARE(readAll(program + QStringLiteral("/pelmora")), standInProgram("new"));
    QCOMPARE(readAll(program + QStringLiteral("/pelmora_bak")), standInProgram("old"));
    QCOMPARE(readAll(program + QStringLiteral("/readme.txt")), QByteArray("new readme\n"));
    QCOMPARE(readAll(program + QStringLiteral("/share/notes.txt")), QByteArray("new notes\n"));
    // A file that is not listed for install must stay as it was.
    QCOMPARE(readAll(program + QStringLiteral("/keep.txt")), QByteArray("not in the archive"));

    QVERIFY2(swap.restore(&error), qPrintable(error));
    // After restore, the folder must match the snapshot taken before install, backup file
    // included.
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
    // Commit removes the Down/old folder, yet the backup file next to the program stays, and the
    // program file keeps its executable bit.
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
    if (obstacle == QLatin1String("missing")) {
        files.append(QStringLiteral("lib/missing.so"));
    } else {
        // A file named docs is staged while the program folder has a folder named docs, so that
        // file cannot be put in its place.
        QVERIFY(writeFile(staging + QStringLiteral("/docs"), "a file"));
        QVERIFY(writeFile(program + QStringLiteral("/docs/inside.txt"), "a folder"));
        files.append(QStringLiteral("docs"));
    }
    // The snapshot is taken after the obstacle is in place. Since the files listed before the
    // failing one may already be swapped, install must put them back before it returns false.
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
    // The timer only fires while the event loop runs, so the first wait succeeds only if
    // WaitForFile lets events through while it polls.
    QTimer::singleShot(100, [&] { writeFile(late, "x"); });
    QVERIFY(WaitForFile(late, 50, 10000));
    // With a last argument of 300 and a file that never appears, the call must return false rather
    // than wait without end.
    QVERIFY(!WaitForFile(dir.filePath(QStringLiteral("never")), 50, 300));
}

void TestUpgradeInstall::startProgram()
{
    QTemporaryDir dir;
    QVERIFY(makeProgramFolder(dir.path(), "started"));
    QString error;
    QVERIFY2(StartProgram(dir.filePath(QStringLiteral("pelmora")), &error), qPrintable(error));
    // The program runs detached, so its log file is polled until it appears with the expected
    // line.
    QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("ran.log"))), QByteArray("started\n"));

    // A plain text file must be refused, and the error text names the cause.
    QVERIFY(!StartProgram(dir.filePath(QStringLiteral("readme.txt")), &error));
    QVERIFY2(error.contains(QLatin1String("not an executable")), qPrintable(error));
}

void TestUpgradeInstall::startCheck_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("errorPart");
    QTest::addColumn<int>("atMostMs");

    // The script writes its own pid next to itself and then execs sleep, so the recorded pid stays
    // that of the long-running process.
    const QByteArray runOn = "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n";
    QTest::newRow("writes its mark and runs on") << standInProgram("p", runOn) << true << "" << 5000;
    QTest::newRow("writes its mark and ends") << standInProgram("p") << true << "" << 5000;
    QTest::newRow("ends at once") << neverReadyProgram("p", "exit 0\n") << false
                                  << "ended before it was ready" << 5000;
    QTest::newRow("crashes at once") << neverReadyProgram("p", "kill -SEGV $$\n") << false
                                     << "ended before it was ready" << 5000;
    // The readiness limit passed below is 1000 ms, so the error reads "within 1 s"; the time
    // limits of 8000 ms leave room for that wait and for ending the program.
    QTest::newRow("runs without a mark")
        << neverReadyProgram("p", runOn) << false << "was not ready within 1 s" << 8000;
    QTest::newRow("writes a wrong mark")
        << neverReadyProgram("p", "echo 0123 > \"$(dirname \"$0\")/Down/ready\"\n" + runOn) << false
        << "was not ready" << 8000;
}

void TestUpgradeInstall::startCheck()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, ready);
    QFETCH(QString, errorPart);
    QFETCH(int, atMostMs);
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("pelmora"));
    QVERIFY(writeFile(exe, program, Executable));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Down"))));

    QElapsedTimer clock;
    clock.start();
    QString error;
    // The environment entry is handed to the started program; a ready program must log it as
    // "failed 9.9".
    QCOMPARE(StartProgramChecked(exe, {{QStringLiteral("PELMORA_UPDATE_FAILED"), QStringLiteral("9.9")}},
                                 1000, &error),
             ready);
    QVERIFY2(clock.elapsed() < atMostMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    // For a ready program, the mark must already be gone when the call returns.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Down/ready"))) || !ready);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("ran.log"))),
             ready ? QByteArray("p\nfailed 9.9\n") : QByteArray("p\n"));
    const qint64 pid = readAll(dir.filePath(QStringLiteral("pid"))).trimmed().toLongLong();
    // Rows without the pid-writing script leave no pid file; an empty read gives 0, and the
    // process checks are skipped.
    if (pid <= 0)
        return;
    // Running: neither gone nor a zombie that nobody has reaped yet.
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // In /proc/<pid>/stat the state letter follows the last ')' and one space; for "123 (sh) S",
    // ')' is at index 7, so index 9 gives 'S'. Searching for the last ')' copes with a command
    // name that holds parentheses.
    const bool running = !stat.isEmpty() && stat.at(stat.lastIndexOf(')') + 2) != 'Z';
    if (ready) {
        QVERIFY(running);
        // The ready program is still running and would otherwise outlive the test, so it is ended
        // here.
        QVERIFY(TerminateProcessById(quint32(pid)));
    } else {
        QVERIFY(!running); // a program that was not ready in time does not run on
    }
}

void TestUpgradeInstall::readyMarkWriter_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("written");
    QTest::newRow("token of the updater") << QByteArray("0123456789abcdef0123456789abcdef") << true;
    QTest::newRow("not a token") << QByteArray("../../x") << false;
    // An empty row means the variable is unset, as it is when the program is not started by the
    // updater.
    QTest::newRow("not started by the updater") << QByteArray() << false;
}

void TestUpgradeInstall::readyMarkWriter()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, written);
    // The mark goes into a Down folder next to the running test binary, not into a temporary
    // folder.
    const QString down = QDir(ProgramFolder()).filePath(QStringLiteral("Down"));
    // Down is removed afterwards only if this test created it, so an existing folder is left as
    // found.
    const bool made = !QFileInfo::exists(down);
    QVERIFY(QDir().mkpath(down));
    const QString mark = QDir(ProgramFolder()).filePath(QStringLiteral("Down/ready"));
    // The guard also runs when a QVERIFY returns early, so a failed row still leaves no mark
    // behind.
    const auto tidy = qScopeGuard([&] {
        QFile::remove(mark);
        if (made)
            QDir(down).removeRecursively();
    });
    // A mark left by an earlier row is removed first, so what is read back below comes only from
    // this call.
    QFile::remove(mark);
    if (token.isEmpty())
        qunsetenv("PELMORA_UPDATE_CHECK");
    else
        qputenv("PELMORA_UPDATE_CHECK", token);

    WriteUpdateReadyMark();
    // Only the token row writes a mark, and its content is the token itself; the path-like value
    // and the unset case leave no file, which reads back empty.
    QCOMPARE(readAll(mark), written ? token : QByteArray());
    QVERIFY(!qEnvironmentVariableIsSet("PELMORA_UPDATE_CHECK")); // programs started later do not inherit it
}

// Runs the tests under a core application without a GUI, which gives the event loop that the
// timers and QTRY waits need.
QTEST_GUILESS_MAIN(TestUpgradeInstall)
#include "tst_upgrade_install.moc"
