#include "app/UUpgrade.h"
#include "app/update/UpdateSftp.h"
#include "data/Context.h"
#include "platform/AppConfig.h"
#include "support/MessageScript.h"
#include "tst_upgrade_fixture.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace UpgradeFixture;

namespace {
const QString Version = QStringLiteral("260101-02");
// Archive and Manifest embed Version, so all three must change together.
const QString Archive = QStringLiteral("NewProgram260101-02.zip");
const QString Manifest = QStringLiteral("NewProgram260101-02.manifest");
const QString Sshd = QStringLiteral("/usr/sbin/sshd");

// Returns true only if the program starts within 5 s, exits normally within 30 s and returns 0.
// Standard input is written and then closed, so a program that reads it, such as chpasswd, sees
// the end of input.
bool run(const QString &program, const QStringList &args, const QByteArray &input = {},
         QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return false;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}

// "SHA256:..." of a public key file, without the prefix.
QString fingerprint(const QString &pubFile)
{
    QByteArray out;
    if (!run(QStringLiteral("ssh-keygen"), {QStringLiteral("-lf"), pubFile}, {}, &out))
        return {};
    // ssh-keygen -l prints the bit count first and the fingerprint second, separated by spaces.
    const QByteArray field = out.split(' ').value(1);
    // mid(7) drops the seven characters of "SHA256:"; any other output gives an empty string.
    return field.startsWith("SHA256:") ? QString::fromLatin1(field.mid(7)) : QString();
}
} // namespace

// The SFTP way of the updater against a private OpenSSH server on 127.0.0.1, with its own host key
// and a test account made for the run.
class TestUpgradeSftp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listLine_data();
    void listLine();
    void listAndFetch();
    void hostKeyRefused_data();
    void hostKeyRefused();
    void wrongPasswordRefused();
    void callEndsEarly_data();
    void callEndsEarly();
    void updateBySftp();
    void updateBySftpWithWrongHostKey();
    void archiveMissingOnServer();

private:
    bool startServer(QString *why);
    SftpSession::Settings settings() const;
    void requireServer();

    QTemporaryDir m_dir;
    QTemporaryDir m_program;
    QString m_user;
    QString m_password;
    // m_pin is the fingerprint of the key sshd serves; m_otherPin belongs to a key sshd never
    // uses, so pinning it must fail.
    QString m_pin;
    QString m_otherPin;
    // The served update folder, emptied and refilled by init for every test.
    QString m_folder;
    quint16 m_port = 0;
    QProcess m_sshd;
    // Set as soon as useradd succeeds, so cleanupTestCase deletes the account even when a later
    // step fails.
    bool m_userMade = false;
    // Why the server is not running; shown by the warning and by each skip.
    QString m_why;
    KeyPair m_key;
    // The ZIP bytes made once in initTestCase and published again for every test.
    QByteArray m_archive;
};

void TestUpgradeSftp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_key = makeKeyPair();
    QTemporaryDir scratch;
    const QString zip = scratch.filePath(QStringLiteral("a.zip"));
    QVERIFY(writeZip(zip, {{"pelmora", standInProgram("new"), 0755}, {"readme.txt", "new readme\n"}}));
    m_archive = readAll(zip);
    // A missing server does not fail the run; only the tests that call requireServer are skipped.
    if (!startServer(&m_why))
        qWarning("no SFTP server: %s", qPrintable(m_why));
}

bool TestUpgradeSftp::startServer(QString *why)
{
    // useradd, chpasswd and sshd's privilege separation all require root.
    if (::geteuid() != 0) {
        *why = QStringLiteral("making a test account needs root");
        return false;
    }
    if (!QFileInfo(Sshd).isExecutable()) {
        *why = QStringLiteral("openssh-server is not installed");
        return false;
    }
    // Every folder on the way to the update folder must be open to the test account.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    m_folder = home + QStringLiteral("/updates");
    QDir().mkpath(m_folder);
    // Walks upward from the updates folder through home to the temporary folder itself, stopping
    // at its parent, and sets the fixture's Executable permissions on each.
    for (QString d = m_folder; d != QFileInfo(m_dir.path()).absolutePath(); d = QFileInfo(d).absolutePath())
        QFile::setPermissions(d, Executable);

    const QString hostKey = m_dir.filePath(QStringLiteral("ssh_host_ed25519_key"));
    const QString otherKey = m_dir.filePath(QStringLiteral("other_host_key"));
    // Both keys are made, but only hostKey is named in sshd_config.
    for (const QString &k : {hostKey, otherKey}) {
        if (!run(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                  QString(), QStringLiteral("-f"), k})) {
            *why = QStringLiteral("ssh-keygen failed");
            return false;
        }
    }
    m_pin = fingerprint(hostKey + QStringLiteral(".pub"));
    m_otherPin = fingerprint(otherKey + QStringLiteral(".pub"));

    // The process id keeps the account name distinct between runs; the password is a random 64-bit
    // number written in base 36.
    m_user = QStringLiteral("pmupd%1").arg(QCoreApplication::applicationPid());
    m_password = QString::number(QRandomGenerator::global()->generate64(), 36);
    // "-M" creates no home folder, since the home folder already exists under m_dir.
    if (!run(QStringLiteral("useradd"),
             {QStringLiteral("-M"), QStringLiteral("-d"), home, QStringLiteral("-s"),
              QStringLiteral("/usr/sbin/nologin"), m_user})) {
        *why = QStringLiteral("useradd failed");
        return false;
    }
    m_userMade = true;
    if (!run(QStringLiteral("chpasswd"), {},
             (m_user + QLatin1Char(':') + m_password + QLatin1Char('\n')).toUtf8())) {
        *why = QStringLiteral("chpasswd failed");
        return false;
    }

    // Listening on port 0 lets the system pick a free port. The probe is closed right away so sshd
    // can bind the same port.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        *why = QStringLiteral("no free port");
        return false;
    }
    m_port = probe.serverPort();
    probe.close();

    QDir().mkpath(QStringLiteral("/run/sshd")); // privilege separation folder, as the service makes it
    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    // Only password login for the test account is enabled, and sshd listens on loopback only.
    // StrictModes is off because the folders under the temporary folder do not have the ownership
    // sshd would otherwise demand.
    writeFile(config, QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\nUsePAM no\n"
                                     "PasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                                     "PubkeyAuthentication no\nStrictModes no\nPermitRootLogin no\n"
                                     "AllowUsers %4\nSubsystem sftp internal-sftp\n")
                          .arg(m_port)
                          .arg(hostKey, m_dir.filePath(QStringLiteral("sshd.pid")), m_user)
                          .toUtf8());
    m_sshd.setProcessChannelMode(QProcess::MergedChannels);
    // "-D" keeps sshd in the foreground so m_sshd tracks it; "-E" sends its log to the file read
    // back when it does not answer.
    m_sshd.start(Sshd, {QStringLiteral("-D"), QStringLiteral("-f"), config, QStringLiteral("-E"),
                        m_dir.filePath(QStringLiteral("sshd.log"))});
    if (!m_sshd.waitForStarted(5000)) {
        *why = QStringLiteral("sshd did not start");
        return false;
    }
    bool answers = false;
    // Polls a connection to the port until it succeeds or sshd exits, for at most 15 s; answers
    // tells which of the two ended the wait.
    const bool ended = QTest::qWaitFor(
        [this, &answers] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            answers = s.waitForConnected(100);
            return answers || m_sshd.state() != QProcess::Running;
        },
        15000);
    if (ended && answers)
        return true;
    *why = QStringLiteral("sshd does not answer: ") +
           QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("sshd.log"))));
    return false;
}

void TestUpgradeSftp::cleanupTestCase()
{
    // A polite terminate first, then kill if sshd has not exited within 5 s.
    if (m_sshd.state() != QProcess::NotRunning) {
        m_sshd.terminate();
        if (!m_sshd.waitForFinished(5000)) {
            m_sshd.kill();
            m_sshd.waitForFinished(2000);
        }
    }
    if (m_userMade)
        run(QStringLiteral("userdel"), {m_user});
}

void TestUpgradeSftp::init()
{
    // Every test starts with gServerVersion equal to the published Version; cleanup clears it
    // again.
    gServerVersion = Version;
    QDir(m_program.path()).removeRecursively();
    // The program folder is rebuilt from scratch each time, so earlier updates never carry over
    // into the next test.
    QVERIFY(makeProgramFolder(m_program.path(), "old"));
    if (m_sshd.state() == QProcess::Running) {
        QDir(m_folder).removeRecursively();
        // publishedUpdate gives file name to content pairs, written as they are into the served
        // folder.
        const auto files = publishedUpdate(m_key, Version.toLatin1(), m_archive);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(m_folder + QLatin1Char('/') + it.key(), it.value()));
        // Unrelated entries that listing must show but an update must never copy: a 17-byte file
        // and a subfolder holding an older archive.
        QVERIFY(writeFile(m_folder + QStringLiteral("/libmysql.dll"), "a Windows library"));
        QVERIFY(writeFile(m_folder + QStringLiteral("/older/NewProgram1.zip"), "old"));
        QFile::setPermissions(m_folder + QStringLiteral("/older"), Executable);
    }
    // settings() and the dialog both read these values; the 5-second timeouts keep failing tests
    // short.
    AppConfig::setValues({{QStringLiteral("sftp/host"), QStringLiteral("127.0.0.1")},
                          {QStringLiteral("sftp/port"), QString::number(m_port)},
                          {QStringLiteral("sftp/user"), m_user},
                          {QStringLiteral("sftp/password"), m_password},
                          {QStringLiteral("sftp/host_key_sha256"), m_pin},
                          {QStringLiteral("sftp/folder"), m_folder},
                          {QStringLiteral("update/public_key"), m_key.publicBase64()},
                          {QStringLiteral("http/connect_timeout"), QStringLiteral("5")},
                          {QStringLiteral("update/stall_timeout"), QStringLiteral("5")}});
}

void TestUpgradeSftp::cleanup()
{
    gServerVersion.clear();
}

void TestUpgradeSftp::requireServer()
{
    if (m_sshd.state() != QProcess::Running)
        QSKIP(qPrintable(QStringLiteral("no SFTP server: ") + m_why));
}

SftpSession::Settings TestUpgradeSftp::settings() const
{
    return SftpSession::fromConfig();
}

void TestUpgradeSftp::listLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("timestamp");

    // Rows are parsed as of 2026-06-15. A date without a year takes the current year unless that
    // lies after the reference date, so "Dec 24" becomes 2025. A date with a year gets 00:00, and
    // a link's name ends before " -> ".
    QTest::newRow("file, this year")
        << "-rw-r--r--    1 pmupd    pmupd        1234 Mar  2 09:05 NewProgram 1.zip" << true
        << "NewProgram 1.zip" << qint64(1234) << false << "2026-03-02 09:05";
    QTest::newRow("folder, older year") << "drwxr-xr-x    2 root     root         4096 Dec 31  2024 older"
                                        << true << "older" << qint64(4096) << true << "2024-12-31 00:00";
    QTest::newRow("time in the future is last year") << "-rw-r--r--    1 u g 7 Dec 24 18:00 x.sig" << true
                                                     << "x.sig" << qint64(7) << false << "2025-12-24 18:00";
    QTest::newRow("link") << "lrwxrwxrwx    1 u g 11 Jan  5 10:00 cur.zip -> NewProgram1.zip" << true
                          << "cur.zip" << qint64(11) << false << "2026-01-05 10:00";
    QTest::newRow("not a listing line") << "total 12" << false << "" << qint64(0) << false << "";
}

void TestUpgradeSftp::listLine()
{
    QFETCH(QString, line);
    QFETCH(bool, parsed);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, isDir);
    QFETCH(QString, timestamp);
    SftpEntry e;
    // The reference date is passed in, so the year rule does not depend on when the test runs.
    QCOMPARE(SftpSession::parseListLine(line, &e, QDate(2026, 6, 15)), parsed);
    if (!parsed)
        return;
    QCOMPARE(e.name, name);
    QCOMPARE(e.size, size);
    QCOMPARE(e.isDir, isDir);
    QCOMPARE(e.timestamp.toString(QStringLiteral("yyyy-MM-dd hh:mm")), timestamp);
}

void TestUpgradeSftp::listAndFetch()
{
    requireServer();
    SftpSession session(settings());
    QList<SftpEntry> entries;
    QString error;
    QVERIFY2(session.list(m_folder, &entries, &error), qPrintable(error));
    QMap<QString, SftpEntry> byName;
    for (const SftpEntry &e : entries)
        byName.insert(e.name, e);
    // QMap orders keys by UTF-16 value, so the capital "N" names come before "libmysql.dll" and
    // "older". No "." or ".." entry may appear.
    QCOMPARE(byName.keys(), (QStringList{Manifest, Manifest + QStringLiteral(".sig"), Archive,
                                         QStringLiteral("libmysql.dll"), QStringLiteral("older")}));
    QVERIFY(byName.value(QStringLiteral("older")).isDir);
    QCOMPARE(byName.value(Archive).size, qint64(m_archive.size()));
    QVERIFY(byName.value(Archive).timestamp.isValid());

    QList<qint64> progress;
    const QString local = m_program.filePath(QStringLiteral("fetched.zip"));
    // The cap equals the archive size exactly and is accepted; the last progress report must equal
    // the full size.
    QVERIFY2(
        session.download(
            m_folder, Archive, local, m_archive.size(), [&](qint64 now, qint64) { progress << now; }, &error),
        qPrintable(error));
    QCOMPARE(readAll(local), m_archive);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), qint64(m_archive.size()));

    // More than the cap: refused, nothing left.
    QVERIFY(!session.download(m_folder, Archive, local, m_archive.size() - 1, {}, &error));
    QVERIFY2(error.contains(QLatin1String("more than the")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(local));

    QVERIFY(!session.download(m_folder, QStringLiteral("absent.zip"), local, 0, {}, &error));
    QVERIFY2(error.contains(QLatin1String("Not found")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(local));
}

void TestUpgradeSftp::hostKeyRefused_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("another server's key") << "other"
                                          << "host key is not the pinned one";
    QTest::newRow("no key pinned") << ""
                                   << "No host key is pinned";
}

void TestUpgradeSftp::hostKeyRefused()
{
    requireServer();
    QFETCH(QString, pin);
    QFETCH(QString, errorPart);
    SftpSession::Settings s = settings();
    // "other" pins the unused key's fingerprint; an empty pin means no key is pinned at all.
    s.hostKeySha256 = pin == QLatin1String("other") ? m_otherPin : QString();
    // Guards against a failed fingerprint turning the wrong-key row into a no-pin row.
    QVERIFY(!s.hostKeySha256.isEmpty() || pin.isEmpty());
    SftpSession session(s);
    QList<SftpEntry> entries;
    QString error;
    QVERIFY(!session.list(m_folder, &entries, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    // The password must never appear in an error message.
    QVERIFY(!error.contains(m_password));
    QVERIFY(entries.isEmpty());
}

void TestUpgradeSftp::wrongPasswordRefused()
{
    requireServer();
    SftpSession::Settings s = settings();
    s.password = QStringLiteral("not-") + m_password;
    SftpSession session(s);
    QList<SftpEntry> entries;
    QString error;
    QVERIFY(!session.list(m_folder, &entries, &error));
    QVERIFY2(error.contains(QLatin1String("refused the account")), qPrintable(error));
    QVERIFY(!error.contains(s.password));
}

void TestUpgradeSftp::callEndsEarly_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("the user stops") << "stop"
                                    << "The download was stopped";
    QTest::newRow("the time limit is over") << "deadline"
                                            << "[update] total_timeout";
}

void TestUpgradeSftp::callEndsEarly()
{
    requireServer();
    QFETCH(QString, why);
    QFETCH(QString, errorPart);
    const bool stop = why == QLatin1String("stop");
    SftpSession session(settings());
    QString error;
    QList<SftpEntry> entries;
    QVERIFY2(session.list(m_folder, &entries, &error), qPrintable(error));
    // The interrupt always answers true, while QDeadlineTimer(0) has already expired; either way
    // the download ends before completing.
    if (stop)
        session.setInterrupt([] { return true; });
    else
        session.setDeadline(QDeadlineTimer(0));
    const QString local = m_program.filePath(QStringLiteral("fetched.zip"));
    QVERIFY(!session.download(m_folder, Archive, local, 0, {}, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    // wasStopped tells a user stop apart from a deadline.
    QCOMPARE(session.wasStopped(), stop);
    QVERIFY(!QFileInfo::exists(local));
    // A session that ended this way keeps failing with the same reason on the next call.
    QVERIFY(!session.list(m_folder, &entries, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void TestUpgradeSftp::updateBySftp()
{
    requireServer();
    // The running version "260101-01" is older than the published Version, so the update may
    // proceed once WebCheck is cleared and the button clicked.
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    dlg.findChild<QCheckBox *>(QStringLiteral("WebCheck"))->setChecked(false);
    MessageScript script;
    script.expect(QStringLiteral("업데이트가 완료되었습니다."));
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    // MessageScript records the expected message; allShown fails the test if it never appeared.
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(dlg.ProgramMustEnd());

    auto *grid = dlg.findChild<StringGrid *>(QStringLiteral("sgRemoteFiles"));
    QVERIFY(grid && !grid->isVisible());
    // One header row plus the five entries in the served folder.
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->cells(TFrmUpgrade::RemoteColName, 0), QStringLiteral("Name"));
    QCOMPARE(grid->cells(TFrmUpgrade::RemoteColSize, 0), QStringLiteral("Size"));
    QMap<QString, QString> sizes;
    for (int row = 1; row < grid->rowCount(); ++row) {
        sizes.insert(grid->cells(TFrmUpgrade::RemoteColName, row),
                     grid->cells(TFrmUpgrade::RemoteColSize, row));
        QVERIFY(!grid->cells(TFrmUpgrade::RemoteColTimestamp, row).isEmpty());
    }
    QCOMPARE(sizes.value(QStringLiteral("older")), QStringLiteral("<dir>"));
    QCOMPARE(sizes.value(Archive), QString::number(m_archive.size()));
    // "a Windows library" is 17 bytes, the size written by init.
    QCOMPARE(sizes.value(QStringLiteral("libmysql.dll")), QStringLiteral("17"));
    const QString folder = m_program.path();
    QCOMPARE(readAll(folder + QStringLiteral("/readme.txt")), QByteArray("new readme\n"));
    // The old program must be kept as pelmora_bak, and libmysql.dll must not be copied from the
    // server.
    QCOMPARE(readAll(folder + QStringLiteral("/pelmora_bak")), standInProgram("old"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/libmysql.dll")));
    // ran.log is written by the newly started program after the dialog returns, so the check
    // polls.
    QTRY_COMPARE(readAll(folder + QStringLiteral("/ran.log")), QByteArray("new\n"));
}

void TestUpgradeSftp::updateBySftpWithWrongHostKey()
{
    requireServer();
    // Only the pinned key changes; the program folder must be left exactly as snapshot recorded
    // it.
    AppConfig::setValue(QStringLiteral("sftp"), QStringLiteral("host_key_sha256"), m_otherPin);
    const auto before = snapshot(m_program.path());
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    dlg.findChild<QCheckBox *>(QStringLiteral("WebCheck"))->setChecked(false);
    MessageScript script;
    script.expect(QStringLiteral("host key is not the pinned one"));
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(!dlg.ProgramMustEnd());
    QVERIFY(dlg.isVisible());
    QCOMPARE(snapshot(m_program.path()), before);
}

void TestUpgradeSftp::archiveMissingOnServer()
{
    requireServer();
    // The manifest and its signature stay on the server; only the archive is missing.
    QVERIFY(QFile::remove(m_folder + QLatin1Char('/') + Archive));
    const auto before = snapshot(m_program.path());
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    dlg.findChild<QCheckBox *>(QStringLiteral("WebCheck"))->setChecked(false);
    MessageScript script;
    script.expect(Archive + QStringLiteral(" is not on the SFTP server."));
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(snapshot(m_program.path()), before);
    // Nothing may be left behind in the Down work folder, not even the manifest that was found.
    QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("Down/NewProgram.manifest"))));
}

QTEST_MAIN(TestUpgradeSftp)
#include "tst_upgrade_sftp.moc"
