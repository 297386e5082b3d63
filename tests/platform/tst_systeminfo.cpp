/*
 * Checks the platform helpers on Linux. They cover the online check (an override, then the
 * PELMORA_FORCE_ONLINE variable, then the network interfaces), the local IPv4 address,
 * printer-device strings and reachability of the print service, and process listing, executable
 * lookup and termination through /proc and signals. initTestCase saves the variable and copies
 * sleep under a long name. cleanup runs after every test function: it clears both overrides,
 * restores the variable and kills the child that startChild kept in m_child. Every test therefore
 * starts with no override and no child left running.
 */
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// In the internetConnected rows, "1" forces online, "0" forces offline, and any other value leaves
// the answer to the interfaces.
const char ForceOnlineVar[] = "PELMORA_FORCE_ONLINE";
// Longer than the 15 characters /proc/PID/comm keeps.
const QString LongProgramName = QStringLiteral("pelmora-long-named-sleeper");

// The expected outcome of an internetConnected row. RealCheck means the answer must equal what
// realInterfaceCheck finds at run time.
enum Answer
{
    Offline = 0,
    Online = 1,
    RealCheck = 2
};

// An interface counts when it is up, running, not loopback and has at least one address. On a host
// with only loopback the result is false.
bool realInterfaceCheck()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning) &&
            !(flags & QNetworkInterface::IsLoopBack) && !iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

// The returned pointer points into the list, so it is valid only while that list lives. The result
// is nullptr when no entry has the pid.
const TMyProcess *findProcess(const QList<TMyProcess> &processes, quint32 pid)
{
    for (const TMyProcess &p : processes) {
        if (p.processId == pid)
            return &p;
    }
    return nullptr;
}

// Gives the kernel's short process name with its one trailing newline removed, or an empty string
// when the process has ended or the file can't be read.
QString readComm(quint32 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray name = file.readAll();
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromLocal8Bit(name);
}

// No process can carry a pid at or above the kernel's limit.
quint32 unusedPid()
{
    // Returns 0 when pid_max can't be read. terminateFailsWithoutProcess then fails its check, and
    // the data row repeats pid 0.
    QFile file(QStringLiteral("/proc/sys/kernel/pid_max"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toUInt();
}
} // namespace

class TstSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void internetConnected_data();
    void internetConnected();
    void localIPAddress();
    void reportPrinterName_data();
    void reportPrinterName();
    void defaultPrinterDeviceOverride_data();
    void defaultPrinterDeviceOverride();
    void defaultPrinterDeviceFollowsSystem();
    void printServiceAnswers_data();
    void printServiceAnswers();

    void snapshotFindsSpawnedProcess_data();
    void snapshotFindsSpawnedProcess();
    void snapshotNeverListsIdleProcess();
    void snapshotNamesUnreadableExecutableByComm();
    void executablePathOfUnknownProcess_data();
    void executablePathOfUnknownProcess();
    void terminateEndsProcess_data();
    void terminateEndsProcess();
    void terminateFailsWithoutProcess();
    void terminateRefusesProcessGroup();

private:
    // The child is kept in m_child so cleanup can kill it. Assigning a new one destroys the
    // previous QProcess. The result is nullptr when the process did not start.
    QProcess *startChild(const QString &program, const QStringList &args);

    // Holds the renamed copy of sleep for the whole run.
    QTemporaryDir m_dir;
    QString m_longProgram;
    std::unique_ptr<QProcess> m_child;
    // The flag and the value together tell unset apart from set-but-empty, so cleanup restores
    // exactly what was there.
    bool m_hadForceOnline = false;
    QByteArray m_forceOnline;
};

void TstSystemInfo::initTestCase()
{
    // Saved before any test function changes it.
    m_hadForceOnline = qEnvironmentVariableIsSet(ForceOnlineVar);
    m_forceOnline = qgetenv(ForceOnlineVar);

    QVERIFY(m_dir.isValid());
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    QVERIFY(!sleep.isEmpty());
    m_longProgram = m_dir.filePath(LongProgramName);
    // The copy runs sleep under a name longer than comm keeps. QFile::copy won't overwrite, and
    // the new temporary directory holds no file of that name.
    QVERIFY(QFile::copy(sleep, m_longProgram));
    // Adds the owner's execute bit in case the copy did not keep it.
    QVERIFY(QFile::setPermissions(m_longProgram, QFile::permissions(m_longProgram) | QFile::ExeOwner));
}

void TstSystemInfo::cleanup()
{
    // Clearing after each test stops an override set by one row from deciding the next one.
    SetInternetConnectedOverride(std::nullopt);
    SetDefaultPrinterDeviceOverride(std::nullopt);
    if (m_hadForceOnline)
        qputenv(ForceOnlineVar, m_forceOnline);
    else
        qunsetenv(ForceOnlineVar);
    if (m_child) {
        m_child->kill();
        // Waits after the kill so the child is reaped before its QProcess is destroyed.
        m_child->waitForFinished();
        m_child.reset();
    }
}

QProcess *TstSystemInfo::startChild(const QString &program, const QStringList &args)
{
    m_child = std::make_unique<QProcess>();
    m_child->start(program, args);
    return m_child->waitForStarted() ? m_child.get() : nullptr;
}

void TstSystemInfo::internetConnected_data()
{
    QTest::addColumn<int>("override");   // -1: none
    QTest::addColumn<QByteArray>("env"); // null: unset
    QTest::addColumn<int>("expected");

    QTest::newRow("override online beats env offline") << 1 << QByteArray("0") << int(Online);
    QTest::newRow("override offline beats env online") << 0 << QByteArray("1") << int(Offline);
    QTest::newRow("override offline, env unset") << 0 << QByteArray() << int(Offline);
    QTest::newRow("env online") << -1 << QByteArray("1") << int(Online);
    QTest::newRow("env offline") << -1 << QByteArray("0") << int(Offline);
    QTest::newRow("env other value: interfaces decide") << -1 << QByteArray("yes") << int(RealCheck);
    QTest::newRow("nothing forced: interfaces decide") << -1 << QByteArray() << int(RealCheck);
}

void TstSystemInfo::internetConnected()
{
    QFETCH(int, override);
    QFETCH(QByteArray, env);
    QFETCH(int, expected);

    // 1 sets online and 0 sets offline. -1 sets nothing, and cleanup has already cleared the
    // previous row's override.
    if (override >= 0)
        SetInternetConnectedOverride(override == 1);
    if (env.isNull())
        qunsetenv(ForceOnlineVar);
    else
        qputenv(ForceOnlineVar, env);

    // For RealCheck the test works out the answer itself. In the "yes" row the value is neither
    // "0" nor "1", so the interfaces decide.
    const bool want = expected == RealCheck ? realInterfaceCheck() : expected == Online;
    QCOMPARE(IsInternetConnected(), want);
}

void TstSystemInfo::localIPAddress()
{
    const QString text = GetLocalIPAddress();
    // The helper's answer is expected to be the last IPv4 address found by resolving the host's
    // own name, or an empty string when that lookup gives none.
    const QHostInfo lookup = QHostInfo::fromName(QHostInfo::localHostName());
    QList<QHostAddress> ipv4;
    for (const QHostAddress &a : lookup.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            ipv4.append(a);
    }
    if (ipv4.isEmpty()) {
        QCOMPARE(text, QString());
        return;
    }
    // The pattern checks only the dotted shape of one to three digits per part. Parsing it into
    // QHostAddress and checking the protocol confirms it is a real IPv4 address.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QVERIFY2(dotted.match(text).hasMatch(), qPrintable(text));
    const QHostAddress address(text);
    QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
    QCOMPARE(address, ipv4.last());
}

void TstSystemInfo::printServiceAnswers_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("service stopped") << false;
    QTest::newRow("service running") << true;
}

void TstSystemInfo::printServiceAnswers()
{
    QFETCH(bool, listening);
    // The print service is the one CUPS_SERVER names: a local port that takes connections, or one
    // nothing listens on any more.
    QTcpServer server;
    // Listening on port 0 makes the system pick a free port. In the stopped case the server is
    // closed again, so the port was just free and nothing listens on it.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    if (!listening)
        server.close();
    // The old value is restored before QCOMPARE, because a failing compare returns at once and
    // would leave CUPS_SERVER changed.
    const QByteArray oldServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
    const bool answers = PrintServiceAnswers();
    if (oldServer.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", oldServer);
    QCOMPARE(answers, listening);
}

void TstSystemInfo::reportPrinterName_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expected");

    // The printer name is the text before the first comma. Commas later in the string, as in the
    // driver row, don't matter. A string with no comma is all name, and a leading comma gives an
    // empty name.
    QTest::newRow("name, driver and port")
        << QStringLiteral("HP LaserJet 1020,winspool,Ne00:") << QStringLiteral("HP LaserJet 1020");
    QTest::newRow("korean name") << QStringLiteral("사무실 프린터,winspool,LPT1:")
                                 << QStringLiteral("사무실 프린터");
    QTest::newRow("empty port") << QStringLiteral("Office,Generic PCL 6,") << QStringLiteral("Office");
    QTest::newRow("commas in the driver")
        << QStringLiteral("Office,HP LaserJet, hpcups 3.22,usb://HP") << QStringLiteral("Office");
    QTest::newRow("name alone") << QStringLiteral("Office") << QStringLiteral("Office");
    QTest::newRow("empty name") << QStringLiteral(",winspool,LPT1:") << QString();
    QTest::newRow("no printer") << QString() << QString();
}

void TstSystemInfo::reportPrinterName()
{
    QFETCH(QString, device);
    QFETCH(QString, expected);
    QCOMPARE(ReportPrinterName(device), expected);
}

void TstSystemInfo::defaultPrinterDeviceOverride_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("printer");

    QTest::newRow("a printer") << QStringLiteral("Office,Generic PCL 6,ipp://host/printers/Office")
                               << QStringLiteral("Office");
    QTest::newRow("no printer") << QString() << QString();
}

void TstSystemInfo::defaultPrinterDeviceOverride()
{
    QFETCH(QString, device);
    QFETCH(QString, printer);

    // A set override holding an empty string still wins. GetDefaultPrinterDevice then returns
    // empty even when the system has a default printer.
    SetDefaultPrinterDeviceOverride(device);
    QCOMPARE(GetDefaultPrinterDevice(), device);
    QCOMPARE(ReportPrinterName(GetDefaultPrinterDevice()), printer);
}

void TstSystemInfo::defaultPrinterDeviceFollowsSystem()
{
    // A cleared override hands the answer back to the system.
    SetDefaultPrinterDeviceOverride(QStringLiteral("Stale,driver,port"));
    SetDefaultPrinterDeviceOverride(std::nullopt);

    const QString device = GetDefaultPrinterDevice();
    const QString systemName = QPrinterInfo::defaultPrinterName();
    QCOMPARE(ReportPrinterName(device), systemName);
    if (systemName.isEmpty()) {
        QCOMPARE(device, QString());
    } else {
        // The device is expected to start with "name,makeAndModel,". Only the first 255 characters
        // of that prefix are compared, so a device string cut at 255 characters still passes.
        const QString expected =
            systemName + QLatin1Char(',') + QPrinterInfo::defaultPrinter().makeAndModel() + QLatin1Char(',');
        QVERIFY2(device.startsWith(expected.left(255)), qPrintable(device));
    }
}

void TstSystemInfo::snapshotFindsSpawnedProcess_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");

    // The argument keeps sleep alive for 30 seconds, far longer than the test; cleanup kills it.
    QTest::newRow("sleep from PATH") << QStringLiteral("sleep") << QStringLiteral("sleep");
    QTest::newRow("name longer than comm keeps") << m_longProgram << LongProgramName;
}

void TstSystemInfo::snapshotFindsSpawnedProcess()
{
    QFETCH(QString, program);
    QFETCH(QString, name);

    QProcess *child = startChild(program, {QStringLiteral("30")});
    QVERIFY(child);
    const auto pid = quint32(child->processId());

    const QList<TMyProcess> processes = SnapshotProcesses();
    const TMyProcess *found = findProcess(processes, pid);
    QVERIFY2(found, "spawned process missing from the snapshot");
    // The long row expects the whole file name, beyond comm's 15 characters, so the name must come
    // from the executable and not from comm.
    QCOMPARE(found->processName, name);
    QCOMPARE(found->processHandle, qint64(pid));

    // A bare name is found on PATH. canonicalFilePath resolves symlinks, so a linked directory
    // such as /bin is compared as its target.
    const QString expectedPath =
        QFileInfo(program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program))
            .canonicalFilePath();
    QCOMPARE(ProcessExecutablePath(pid), expectedPath);

    // The test program itself is there as well, under its executable's name.
    const auto self = quint32(QCoreApplication::applicationPid());
    const TMyProcess *me = findProcess(processes, self);
    QVERIFY(me);
    QCOMPARE(me->processName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QCOMPARE(ProcessExecutablePath(self),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

// No entry has pid 0, and every name is non-empty and at most 260 characters.
void TstSystemInfo::snapshotNeverListsIdleProcess()
{
    const QList<TMyProcess> processes = SnapshotProcesses();
    QVERIFY(!processes.isEmpty());
    for (const TMyProcess &p : processes) {
        QVERIFY2(p.processId != 0, qPrintable(p.processName));
        QVERIFY(!p.processName.isEmpty());
        QVERIFY(p.processName.size() <= 260);
    }
}

void TstSystemInfo::snapshotNamesUnreadableExecutableByComm()
{
    // Kernel threads (and, in some containers, init) have no readable /proc/PID/exe; they are listed by comm.
    QHash<quint32, QString> expected;
    // Entries that are not numbers, such as "self", fail toUInt and are skipped. Only processes
    // without a readable executable path are kept.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const quint32 pid = entry.toUInt(&isPid);
        if (!isPid || !ProcessExecutablePath(pid).isEmpty())
            continue;
        const QString name = readComm(pid);
        // A kernel worker's comm names the queue it serves at the moment and changes at any time.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("kworker/")))
            expected.insert(pid, name);
    }
    // Where every executable link can be read, there is nothing to check, so the test is skipped.
    if (expected.isEmpty())
        QSKIP("every process has a readable executable link here");

    const QList<TMyProcess> processes = SnapshotProcesses();
    int checked = 0;
    // comm is read again after the snapshot. Empty means the process has ended. A name that
    // changed between reads is accepted in either form.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString after = readComm(it.key());
        if (after.isEmpty())
            continue; // ended meanwhile
        const TMyProcess *found = findProcess(processes, it.key());
        QVERIFY2(found, qPrintable(it.value()));
        QVERIFY2(found->processName == it.value() || found->processName == after,
                 qPrintable(found->processName));
        ++checked;
    }
    // At least one process must have been checked, or the test proved nothing.
    QVERIFY(checked > 0);
}

void TstSystemInfo::executablePathOfUnknownProcess_data()
{
    QTest::addColumn<quint32>("pid");
    // pid 0, the pid limit that no process can reach, and the largest 32-bit value must all give
    // an empty path.
    QTest::newRow("idle process") << quint32(0);
    QTest::newRow("at the kernel's pid limit") << unusedPid();
    QTest::newRow("largest value") << quint32(0xffffffffu);
}

void TstSystemInfo::executablePathOfUnknownProcess()
{
    QFETCH(quint32, pid);
    QCOMPARE(ProcessExecutablePath(pid), QString());
}

void TstSystemInfo::terminateEndsProcess_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("signal");

    // exec replaces the shell, so the child's pid becomes sleep's. A signal ignored with trap ''
    // stays ignored across exec, so the second row expects the helper to go on to SIGKILL.
    QTest::newRow("ends on SIGTERM") << QStringLiteral("exec sleep 30") << int(SIGTERM);
    QTest::newRow("ignores SIGTERM, ends on SIGKILL")
        << QStringLiteral("trap '' TERM; exec sleep 30") << int(SIGKILL);
}

void TstSystemInfo::terminateEndsProcess()
{
    QFETCH(QString, script);
    QFETCH(int, signal);

    QProcess *child = startChild(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(child);
    const auto pid = quint32(child->processId());
    // Signal only once the shell has set its trap and become sleep.
    QTRY_COMPARE(QFileInfo(ProcessExecutablePath(pid)).fileName(), QStringLiteral("sleep"));

    QVERIFY(TerminateProcessById(pid));
    QVERIFY(child->waitForFinished(5000));
    // QProcess reports death by signal as CrashExit, with the signal number as the exit code.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QCOMPARE(child->exitCode(), signal);
    // waitForFinished has reaped the child, so its pid must be gone from a fresh snapshot.
    QVERIFY(!findProcess(SnapshotProcesses(), pid));
}

void TstSystemInfo::terminateFailsWithoutProcess()
{
    const quint32 pid = unusedPid();
    // A pid of 0 would test the process-group case instead, which has its own test.
    QVERIFY(pid > 0);
    QVERIFY(!TerminateProcessById(pid));
}

void TstSystemInfo::terminateRefusesProcessGroup()
{
    // kill(0, ...) would signal the caller's whole process group; try it in a child with a group of its own.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::setpgid(0, 0);
        // The child exits 0 when the helper refuses and 1 when it reports success. If the helper
        // did signal the group, the child dies by signal and WIFEXITED fails. _exit skips the
        // parent's exit handlers in the forked copy.
        _exit(TerminateProcessById(0) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the child was signalled");
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(TstSystemInfo)
#include "tst_systeminfo.moc"
