/*
 * Checks the updater end to end against the fixture's local HTTPS server. It first tests the
 * downloader class on its own (names, pieces and progress, failures, stop), then the upgrade
 * dialog, started by a click or automatically, through download, signature and manifest checks,
 * unpacking, start of the new program and roll-back. initTestCase builds the test CA, the running
 * server, the trusted key, two archives and the configuration once; init restores that
 * configuration, the announced version and an empty server plan, and rebuilds the program folder
 * before every test. Each dialog test publishes files through publish, clicks, lets MessageScript
 * check the message shown, and compares folder snapshots and the server's request log.
 */
#include "app/UUpgrade.h"
#include "app/update/UpdateDownload.h"
#include "app/update/UpdateInstall.h"
#include "data/Context.h"
#include "platform/AppConfig.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "tst_upgrade_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace UpgradeFixture;

namespace {
// The announced version; every dialog here is built with an older running version passed to its
// constructor.
const QString Version = QStringLiteral("260101-02");
// The paths requested for Version; they match the names publishedUpdate builds, in one server
// folder.
const QByteArray ArchivePath = "/Pelmora/NewProgram260101-02.zip";
const QByteArray ManifestPath = "/Pelmora/NewProgram260101-02.manifest";
const QByteArray SignaturePath = "/Pelmora/NewProgram260101-02.manifest.sig";
// Expected message texts, matched in part through MessageScript.
const QString Done = QStringLiteral("업데이트가 완료되었습니다.\r프로그램을 재시작합니다.");
const QString StartFailed = QStringLiteral("새 프로그램을 시작하지 못했습니다.");
const QString VersionRefused = QStringLiteral("업데이트 파일의 버전이 올바르지 않습니다.");
} // namespace

// The downloader and the HTTPS way of the updater, against a local HTTPS server, on a temporary
// program folder with a stand-in executable.
class TestUpgradeHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemNames_data();
    void itemNames();
    void piecesAndProgress();
    void failedItemLeavesNoFileAndNextItemRuns();
    void noItems();
    void plainHttpRefused();
    void stopEndsWithoutEndEvent();
    void update_data();
    void update();
    void refusedVersionTextAsksNothing_data();
    void refusedVersionTextAsksNothing();
    void exitStopsAtOnce_data();
    void exitStopsAtOnce();
    void automaticStartFromTheGate();
    void noAutomaticStartAfterFailedVersion();
    void packagedProgramIsLeftToThePackage_data();
    void packagedProgramIsLeftToThePackage();
    void fullDiskStopsTheUpdate();
    void updateFromTheStandIn_data();
    void updateFromTheStandIn();

private:
    // Publishes archive with the signed manifest of version (signed by key, by default the trusted one).
    void publish(const QByteArray &archive, const QByteArray &version = Version.toLatin1(),
                 const KeyPair *key = nullptr);
    // Holds the CA and server files for the whole run; the server reads its certificate and key
    // from here in start.
    QTemporaryDir m_certs;
    // Program folder, wiped and rebuilt by init before each test.
    QTemporaryDir m_program;
    HttpsServer m_server;
    KeyPair m_key;
    QByteArray m_goodArchive;
    QByteArray m_slowArchive; // takes about 30 s at 100 bytes per 100 ms
    // Configuration put back by init; the timeouts are in seconds, as the expected texts of 2 s
    // and the 15 s start limit show.
    QHash<QString, QString> m_conf;
};

void TestUpgradeHttp::initTestCase()
{
    QVERIFY(m_certs.isValid());
    // The CA has to exist before the server starts, since run loads server.crt and server.key.
    QVERIFY(makeTestCa(m_certs.path()));
    QVERIFY(m_server.start(m_certs.path()));
    m_key = makeKeyPair();
    QTemporaryDir scratch;
    const QString zip = scratch.filePath(QStringLiteral("a.zip"));
    // The good archive replaces the executable and the readme and adds a file in a subfolder, all
    // of which the update test reads back.
    QVERIFY(writeZip(zip, {{"pelmora", standInProgram("new"), 0755},
                           {"readme.txt", "new readme\n"},
                           {"share/notes.txt", "new notes\n"}}));
    m_goodArchive = readAll(zip);
    // Random bytes barely compress, so the slow archive stays near 30000 bytes, about 300 pieces
    // of 100 bytes.
    QByteArray noise(30000, Qt::Uninitialized);
    for (char &c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    QVERIFY(writeZip(zip, {{"pelmora", standInProgram("new"), 0755}, {"noise.bin", noise}}));
    m_slowArchive = readAll(zip);
    // The server address, the CA file and the trusted public key go into the configuration read by
    // the code under test; tests change single values and init restores these.
    m_conf = {{QStringLiteral("hosts/download"), m_server.baseUrl()},
              {QStringLiteral("tls/ca_file"), m_certs.filePath(QStringLiteral("ca.crt"))},
              {QStringLiteral("update/public_key"), m_key.publicBase64()},
              {QStringLiteral("update/stall_timeout"), QStringLiteral("2")},
              {QStringLiteral("update/start_timeout"), QStringLiteral("15")},
              {QStringLiteral("http/connect_timeout"), QStringLiteral("5")}};
}

void TestUpgradeHttp::init()
{
    // Undoes values a previous test set through AppConfig::setValue.
    AppConfig::setValues(m_conf);
    // The announced version the dialog compares against its running version; some tests set other
    // values to check refusals.
    gServerVersion = Version;
    m_server.clear();
    QVERIFY(m_program.isValid());
    // This deletes the temporary folder itself; the mkpath in writeFile creates it again.
    QDir(m_program.path()).removeRecursively();
    QVERIFY(makeProgramFolder(m_program.path(), "old"));
}

void TestUpgradeHttp::cleanup()
{
    // Keeps an announced version from leaking into a test that sets none.
    gServerVersion.clear();
}

void TestUpgradeHttp::publish(const QByteArray &archive, const QByteArray &version, const KeyPair *key)
{
    const QByteArray manifest = manifestOf(version, archive);
    m_server.setAnswer(ArchivePath, {200, archive});
    m_server.setAnswer(ManifestPath, {200, manifest});
    // Signing with another key keeps the manifest well formed but untrusted.
    m_server.setAnswer(SignaturePath, {200, sign(key ? *key : m_key, manifest)});
}

void TestUpgradeHttp::itemNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("storedUrl");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("fullName");

    QTest::newRow("no scheme gets https") << "dl.example.org/Pelmora/NewProgram1.zip"
                                          << "/opt/p/Down"
                                          << "https://dl.example.org/Pelmora/NewProgram1.zip"
                                          << "NewProgram1.zip"
                                          << "/opt/p/Down/NewProgram1.zip";
    // A local folder with a trailing slash does not produce a double slash.
    QTest::newRow("scheme kept") << "https://h/a/b.sig"
                                 << "/tmp/"
                                 << "https://h/a/b.sig"
                                 << "b.sig"
                                 << "/tmp/b.sig";
}

void TestUpgradeHttp::itemNames()
{
    QFETCH(QString, url);
    QFETCH(QString, dir);
    QFETCH(QString, storedUrl);
    QFETCH(QString, fileName);
    QFETCH(QString, fullName);
    TDownLoadItem item;
    item.SetURL(url);
    item.SetLocalDir(dir);
    // FileSize is set by hand to see that Assign carries it.
    item.FileSize = 42;
    QCOMPARE(item.URL(), storedUrl);
    QCOMPARE(item.FileName, fileName);
    QCOMPARE(item.FullFileName(), fullName);
    TDownLoadItem copy;
    // Data is not among what Assign copies: it keeps 7 while URL, file and size follow item.
    copy.Data = 7;
    copy.Assign(item);
    QCOMPARE(copy.URL(), storedUrl);
    QCOMPARE(copy.FullFileName(), fullName);
    QCOMPARE(copy.FileSize, qint64(42));
    QCOMPARE(copy.Data, 7);
}

void TestUpgradeHttp::piecesAndProgress()
{
    // i % 251 gives a pattern that does not repeat at 255-byte piece borders, so a misplaced or
    // repeated piece shows in the final comparison.
    QByteArray body(600, Qt::Uninitialized);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i % 251);
    m_server.setAnswer("/files/six-hundred.bin", {200, body});

    TWinHTTPDownload d;
    TDownLoadItem item;
    item.SetURL(m_server.baseUrl() + QStringLiteral("/files/six-hundred.bin"));
    item.SetLocalDir(m_program.filePath(QStringLiteral("Down")));
    d.DownLoadItems << item;
    QList<qint64> progress;
    QStringList events;
    // Every report must carry the full length as total.
    connect(&d, &TWinHTTPDownload::OnItemDownloadProgress, this,
            [&](TWinHTTPDownload *, const TDownLoadItem &, qint64 current, qint64 total) {
                progress << current;
                QCOMPARE(total, qint64(600));
            });
    connect(&d, &TWinHTTPDownload::OnDownloadBegin, this, [&] { events << QStringLiteral("begin"); });
    connect(&d, &TWinHTTPDownload::OnItemGetHeader, this, [&] { events << QStringLiteral("header"); });
    connect(&d, &TWinHTTPDownload::OnItemDownloadBegin, this,
            [&] { events << QStringLiteral("item begin"); });
    connect(&d, &TWinHTTPDownload::OnItemDownloadEnd, this, [&] { events << QStringLiteral("item end"); });
    connect(&d, &TWinHTTPDownload::OnDownloadEnd, this, [&] { events << QStringLiteral("end"); });

    QVERIFY2(d.DownLoad(), qPrintable(d.ErrorMsg));
    // 600 bytes in pieces of 255: reports after 255 and 510, then the last 90 bytes bring it to
    // 600.
    QCOMPARE(progress, (QList<qint64>{255, 510, 600}));
    // The header event comes before item begin, and item end before the end of the whole list.
    QCOMPARE(events,
             (QStringList{QStringLiteral("begin"), QStringLiteral("header"), QStringLiteral("item begin"),
                          QStringLiteral("item end"), QStringLiteral("end")}));
    QCOMPARE(readAll(m_program.filePath(QStringLiteral("Down/six-hundred.bin"))), body);
    QCOMPARE(d.DownLoadItems.first().FileSize, qint64(600));
    QCOMPARE(d.DownLoadItems.first().ContentType, QStringLiteral("application/octet-stream"));
    QVERIFY(d.ErrorMsg.isEmpty());
}

void TestUpgradeHttp::failedItemLeavesNoFileAndNextItemRuns()
{
    // Content-Length says 5000, but the server closes after 1000 bytes.
    m_server.setAnswer("/files/cut.bin", {200, QByteArray(5000, 'c'), true, 1000});
    m_server.setAnswer("/files/ok.bin", {200, "fine"});
    TWinHTTPDownload d;
    for (const char *name : {"cut.bin", "ok.bin"}) {
        TDownLoadItem item;
        item.SetURL(m_server.baseUrl() + QStringLiteral("/files/") + QLatin1String(name));
        item.SetLocalDir(m_program.filePath(QStringLiteral("Down")));
        d.DownLoadItems << item;
    }
    // One failed item fails the whole call without stopping the items after it.
    QVERIFY(!d.DownLoad());
    QVERIFY2(d.ErrorMsg.contains(QLatin1String("cut.bin) ended after")), qPrintable(d.ErrorMsg));
    // The partial file is removed while the good item is still written.
    QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("Down/cut.bin"))));
    QCOMPARE(readAll(m_program.filePath(QStringLiteral("Down/ok.bin"))), QByteArray("fine"));
}

void TestUpgradeHttp::noItems()
{
    TWinHTTPDownload d;
    int ends = 0;
    connect(&d, &TWinHTTPDownload::OnDownloadEnd, this, [&] { ++ends; });
    // An empty list fails with a fixed message, yet the end event still fires exactly once.
    QVERIFY(!d.DownLoad());
    QCOMPARE(d.ErrorMsg, QStringLiteral("Could not find Item"));
    QCOMPARE(ends, 1);
}

void TestUpgradeHttp::plainHttpRefused()
{
    TWinHTTPDownload d;
    TDownLoadItem item;
    // Plain http to the server's port is refused before any request, as the empty request log
    // shows.
    item.SetURL(QStringLiteral("http://127.0.0.1:%1/files/x").arg(m_server.port()));
    item.SetLocalDir(m_program.filePath(QStringLiteral("Down")));
    d.DownLoadItems << item;
    QVERIFY(!d.DownLoad());
    QVERIFY2(d.ErrorMsg.startsWith(QStringLiteral("Could not open [http://")), qPrintable(d.ErrorMsg));
    QVERIFY(m_server.requests().isEmpty());
}

void TestUpgradeHttp::stopEndsWithoutEndEvent()
{
    // 100000 bytes leave room for many progress reports before the body ends.
    m_server.setAnswer("/files/big.bin", {200, QByteArray(100000, 'b')});
    TWinHTTPDownload d;
    TDownLoadItem item;
    item.SetURL(m_server.baseUrl() + QStringLiteral("/files/big.bin"));
    item.SetLocalDir(m_program.filePath(QStringLiteral("Down")));
    // The same item twice, so the stop must also keep the second from being fetched.
    d.DownLoadItems << item << item;
    int stops = 0;
    int itemEnds = 0;
    qint64 last = 0;
    connect(&d, &TWinHTTPDownload::OnItemDownloadProgress, this,
            [&](TWinHTTPDownload *sender, const TDownLoadItem &, qint64 current, qint64) {
                last = current;
                // 2550 is ten pieces of 255, so Stop is called inside the tenth report.
                if (current >= 2550)
                    sender->Stop();
            });
    connect(&d, &TWinHTTPDownload::OnDownloadStop, this, [&] { ++stops; });
    connect(&d, &TWinHTTPDownload::OnItemDownloadEnd, this, [&] { ++itemEnds; });
    QVERIFY(!d.DownLoad());
    // Stop fires its own event once and no item end; the last report is the one that asked to
    // stop, the file is removed and only one request reached the server.
    QCOMPARE(stops, 1);
    QCOMPARE(itemEnds, 0);
    QCOMPARE(last, qint64(2550));
    QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("Down/big.bin"))));
    QCOMPARE(m_server.requests().size(), 1);
}

void TestUpgradeHttp::update_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<QString>("outcome"); // updated, unchanged, rolled-back (the old program restarted)
    QTest::addColumn<QByteArray>("ranLog");

    // ran.log of the old program started again by a roll-back: its tag, then the failure line with
    // the version that failed.
    const QByteArray restarted = "old\nfailed 260101-02\n";
    // Each row names a plan that update turns into server answers, archives or settings, a text
    // the shown message must contain, and the expected state afterwards.
    QTest::newRow("good signed archive") << "good" << Done << "updated" << QByteArray("new\n");
    QTest::newRow("bad signature") << "bad-signature"
                                   << "서명이 올바르지 않습니다"
                                   << "unchanged" << QByteArray();
    QTest::newRow("archive not found") << "archive-404"
                                       << "(HTTP 404)"
                                       << "unchanged" << QByteArray();
    QTest::newRow("signature not found") << "signature-404"
                                         << "NewProgram260101-02.manifest.sig] (HTTP 404)"
                                         << "unchanged" << QByteArray();
    QTest::newRow("zero size") << "zero-size"
                               << "file size is zero."
                               << "unchanged" << QByteArray();
    QTest::newRow("no content length") << "no-length"
                                       << "has no content length."
                                       << "unchanged" << QByteArray();
    QTest::newRow("archive cut off") << "cut-off"
                                     << "ended after"
                                     << "unchanged" << QByteArray();
    QTest::newRow("server hangs") << "hang"
                                  << "Timeout"
                                  << "unchanged" << QByteArray();
    QTest::newRow("server certificate not trusted") << "untrusted"
                                                    << "Could not open [https://"
                                                    << "unchanged" << QByteArray();
    QTest::newRow("signed archive with an entry outside") << "zip-slip"
                                                          << "would land outside"
                                                          << "unchanged" << QByteArray();
    QTest::newRow("signed archive with an entry named like the backup") << "backup-entry"
                                                                        << "takes a name the updater keeps"
                                                                        << "unchanged" << QByteArray();
    QTest::newRow("signed file that is no ZIP") << "not-zip"
                                                << "not a valid ZIP archive"
                                                << "unchanged" << QByteArray();
    QTest::newRow("no download host set") << "no-host"
                                          << "[hosts] download"
                                          << "unchanged" << QByteArray();
    // An older signed release served under the announced name.
    QTest::newRow("downgrade under a newer name") << "downgrade"
                                                  << "The signed version is 251201-07, not the announced"
                                                  << "unchanged" << QByteArray();
    QTest::newRow("announced version not newer than the running one")
        << "same-version"
        << "is not newer than the running 260101-01"
        << "unchanged" << QByteArray();
    QTest::newRow("archive swapped, same size") << "swapped"
                                                << "SHA-256 is not the one"
                                                << "unchanged" << QByteArray();
    QTest::newRow("archive larger than the manifest says") << "oversized"
                                                           << "more than the"
                                                           << "unchanged" << QByteArray();
    QTest::newRow("oversized manifest") << "big-manifest"
                                        << "more than the 4096 expected"
                                        << "unchanged" << QByteArray();
    QTest::newRow("download slower than its time limit")
        << "slow"
        << "within the time limit of the download ([update] total_timeout)"
        << "unchanged" << QByteArray();
    // The new file cannot be run, so only the restarted old program logs.
    QTest::newRow("new program cannot be started") << "no-start" << StartFailed << "rolled-back" << restarted;
    // These new programs start and log their tag before the old one is started again.
    QTest::newRow("new program exits at once") << "exits-at-once"
                                               << "ended before it was ready"
                                               << "rolled-back" << QByteArray("new\n" + restarted);
    QTest::newRow("new program never ready") << "never-ready"
                                             << "was not ready within 2 s"
                                             << "rolled-back" << QByteArray("new\n" + restarted);
}

void TestUpgradeHttp::update()
{
    QFETCH(QString, plan);
    QFETCH(QString, messagePart);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, ranLog);

    QByteArray archive = m_goodArchive;
    // Builds an archive in a scratch folder and returns its bytes, or empty if writing failed,
    // which the check below catches.
    const auto archiveOf = [](const QList<ZipEntry> &entries) {
        QTemporaryDir scratch;
        const QString zip = scratch.filePath(QStringLiteral("a.zip"));
        return writeZip(zip, entries) ? readAll(zip) : QByteArray();
    };
    // Plans that need another archive build it here; it is still published with a good signature,
    // so only the checks after the signature can refuse it.
    if (plan == QLatin1String("zip-slip"))
        archive = archiveOf({{"pelmora", standInProgram("new"), 0755}, {"../escaped.txt", "out"}});
    else if (plan == QLatin1String("backup-entry"))
        archive =
            archiveOf({{"pelmora", standInProgram("new"), 0755}, {"Pelmora_bak", standInProgram("evil")}});
    else if (plan == QLatin1String("no-start"))
        archive = archiveOf(
            {{"pelmora", "no program, no interpreter line\n", 0755}, {"readme.txt", "new readme\n"}});
    else if (plan == QLatin1String("exits-at-once"))
        archive = archiveOf(
            {{"pelmora", neverReadyProgram("new", "exit 3\n"), 0755}, {"readme.txt", "new readme\n"}});
    else if (plan == QLatin1String("never-ready"))
        archive = archiveOf(
            {{"pelmora", neverReadyProgram("new", "exec sleep 30\n"), 0755}, {"readme.txt", "new readme\n"}});
    else if (plan == QLatin1String("not-zip"))
        archive = "<html>maintenance</html>";
    else if (plan == QLatin1String("slow"))
        archive = m_slowArchive;
    // Stops the test on a failed archiveOf before anything is published.
    QVERIFY(!archive.isEmpty());
    // A fresh key the configuration does not trust.
    const KeyPair other = makeKeyPair();
    // Only the downgrade plan signs an older version, and only the bad-signature plan signs with
    // other.
    publish(archive, plan == QLatin1String("downgrade") ? QByteArray("251201-07") : Version.toLatin1(),
            plan == QLatin1String("bad-signature") ? &other : nullptr);

    // Plans that change one answer overwrite it by path after publish; the rest change the
    // configuration or the announced version.
    if (plan == QLatin1String("archive-404"))
        m_server.setAnswer(ArchivePath, {404, "not found"});
    else if (plan == QLatin1String("signature-404"))
        m_server.setAnswer(SignaturePath, {404, "not found"});
    else if (plan == QLatin1String("zero-size"))
        m_server.setAnswer(ArchivePath, {200, QByteArray()});
    else if (plan == QLatin1String("no-length"))
        m_server.setAnswer(ArchivePath, {200, archive, false});
    else if (plan == QLatin1String("cut-off"))
        m_server.setAnswer(ArchivePath, {200, archive, true, archive.size() / 2});
    else if (plan == QLatin1String("hang"))
        m_server.setAnswer(ArchivePath, {200, archive, true, -1, true});
    else if (plan == QLatin1String("untrusted"))
        AppConfig::setValue(QStringLiteral("tls"), QStringLiteral("ca_file"), QString());
    else if (plan == QLatin1String("no-host"))
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("download"), QString());
    else if (plan == QLatin1String("same-version")) {
        // The running version, signed and announced.
        gServerVersion = QStringLiteral("260101-01");
        // The same archive published under the running version's names, with a good signature.
        const auto files = publishedUpdate(m_key, "260101-01", archive);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            m_server.setAnswer("/Pelmora/" + it.key().toLatin1(), {200, it.value()});
    } else if (plan == QLatin1String("swapped")) {
        QByteArray swapped = archive;
        // XOR with 0x20 flips one bit of the byte 30 from the end: the size stays, but the SHA-256
        // in the manifest no longer matches.
        swapped[swapped.size() - 30] = char(swapped.at(swapped.size() - 30) ^ 0x20);
        m_server.setAnswer(ArchivePath, {200, swapped});
    } else if (plan == QLatin1String("oversized"))
        m_server.setAnswer(ArchivePath, {200, archive + QByteArray(1 << 20, 'x')});
    else if (plan == QLatin1String("big-manifest"))
        m_server.setAnswer(ManifestPath, {200, QByteArray(10000, 'v')});
    else if (plan == QLatin1String("slow")) {
        // Data keeps coming, so only the time limit of the whole download stops it (the stall limit is
        // put out of its way: a loaded machine can hold the trickle up as long as the 2 s time limit).
        AppConfig::setValue(QStringLiteral("update"), QStringLiteral("total_timeout"), QStringLiteral("2"));
        AppConfig::setValue(QStringLiteral("update"), QStringLiteral("stall_timeout"), QStringLiteral("60"));
        m_server.setAnswer(ArchivePath, {200, archive, true, -1, false, 100});
    } else if (plan == QLatin1String("never-ready"))
        AppConfig::setValue(QStringLiteral("update"), QStringLiteral("start_timeout"), QStringLiteral("2"));

    // Taken before the dialog exists; Down/ is left out of every snapshot.
    const auto before = snapshot(m_program.path());
    // The running version is older than Version, so the update is offered.
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    auto *confirm = dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm"));
    // The starting state: the confirm button usable and WebCheck ticked.
    QVERIFY(confirm && confirm->isEnabled());
    QVERIFY(dlg.findChild<QCheckBox *>(QStringLiteral("WebCheck"))->isChecked());

    // Expects one message containing messagePart; allShown fails if it never appeared.
    MessageScript script;
    script.expect(messagePart);
    QElapsedTimer clock;
    clock.start();
    // The click returns only once the update has run to its end, which is why the time is measured
    // around it and the checks follow at once.
    QTest::mouseClick(confirm, Qt::LeftButton);
    const qint64 took = clock.elapsed();
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // Both an update and a roll-back end the running program; only unchanged outcomes keep it
    // going.
    QCOMPARE(dlg.ProgramMustEnd(), outcome != QLatin1String("unchanged"));

    const QString folder = m_program.path();
    const QString ranLogPath = folder + QStringLiteral("/ran.log");
    // Whatever the outcome, the staged files are gone and nothing was written beside the program
    // folder.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Down/NewProgram.zip")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Down/NewProgram.manifest")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Down/new")));
    QVERIFY(!QFileInfo::exists(QFileInfo(folder).absolutePath() + QStringLiteral("/escaped.txt")));
    // A refused update leaves every file and mode as before, keeps the dialog open and starts
    // nothing.
    if (outcome == QLatin1String("unchanged")) {
        QCOMPARE(snapshot(folder), before);
        QVERIFY(dlg.isVisible());
        // Nothing is started, not even a while later.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(ranLogPath));
        return;
    }
    if (outcome == QLatin1String("rolled-back")) {
        QVERIFY(script.seen().last().text.contains(QStringLiteral("이전 프로그램으로 되돌렸습니다.")));
        // The restarted old program runs on its own, so the log is polled until it shows the
        // expected lines.
        QTRY_COMPARE(readAll(ranLogPath), ranLog);
        auto after = snapshot(folder);
        // ran.log is the only file the roll-back may leave behind; every other file and mode must
        // be restored.
        after.remove(QStringLiteral("ran.log"));
        QCOMPARE(after, before);
        if (plan == QLatin1String("exits-at-once"))
            QVERIFY2(took < 10000, qPrintable(QString::number(took))); // not the 15 s start limit
        return;
    }
    // A finished update closes the dialog as accepted and keeps the old executable as a backup
    // beside the new files.
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(readAll(folder + QStringLiteral("/pelmora_bak")), standInProgram("old"));
    QCOMPARE(readAll(folder + QStringLiteral("/readme.txt")), QByteArray("new readme\n"));
    QCOMPARE(readAll(folder + QStringLiteral("/share/notes.txt")), QByteArray("new notes\n"));
    QCOMPARE(readAll(ranLogPath), ranLog); // the completion message came after the start check
    // The manifest and its signature are fetched, in that order, before the archive is requested.
    QCOMPARE(m_server.requests(), (QList<QByteArray>{ManifestPath, SignaturePath, ArchivePath}));
    // The ready mark written by the new program does not stay behind.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Down/ready")));
}

void TestUpgradeHttp::refusedVersionTextAsksNothing_data()
{
    QTest::addColumn<QString>("version");
    // Each row is an announced version text that must be refused before any request, leaving the
    // folder as it was.
    QTest::newRow("path parts") << "../../etc/x";
    QTest::newRow("underscore") << "260101_02";
    QTest::newRow("space") << "260101 02";
    QTest::newRow("query part") << "260101-02?x=1";
    QTest::newRow("Hangul") << "260101-02가";
    QTest::newRow("empty") << "";
    QTest::newRow("41 characters") << QString(41, QLatin1Char('9'));
}

void TestUpgradeHttp::refusedVersionTextAsksNothing()
{
    QFETCH(QString, version);
    // A good update is published, so only the announced text can cause the refusal.
    gServerVersion = version;
    publish(m_goodArchive);
    const auto before = snapshot(m_program.path());
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    MessageScript script;
    script.expect(VersionRefused);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(!dlg.ProgramMustEnd());
    // No request at all: the refusal comes before the manifest is fetched.
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(snapshot(m_program.path()), before);
}

void TestUpgradeHttp::exitStopsAtOnce_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("while the server does not answer") << "hang";
    QTest::newRow("while the archive trickles in") << "trickle";
}

void TestUpgradeHttp::exitStopsAtOnce()
{
    QFETCH(QString, server);
    // Neither time-out would end the transfer during the test.
    AppConfig::setValue(QStringLiteral("update"), QStringLiteral("stall_timeout"), QStringLiteral("60"));
    publish(m_slowArchive);
    // hang gives the archive request no answer; trickle sends 100 bytes every 100 ms, about 30 s
    // for the slow archive.
    m_server.setAnswer(ArchivePath, server == QLatin1String("hang")
                                        ? HttpsServer::Answer{200, m_slowArchive, true, -1, true}
                                        : HttpsServer::Answer{200, m_slowArchive, true, -1, false, 100});
    const auto before = snapshot(m_program.path());
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    MessageScript script; // no message: the user asked to stop
    auto *exit = dlg.findChild<QPushButton *>(QStringLiteral("BtnExit"));
    // The click waits in the queue until the transfer lets the interface take input: measured from
    // when it was due, not from when it was handled.
    constexpr int ClickAfterMs = 1500;
    bool clicked = false;
    // Parented to the exit button; clicked proves the timer fired while the update was running.
    QTimer::singleShot(ClickAfterMs, exit, [&] {
        clicked = true;
        exit->click();
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY(clicked);
    // Time from when the click was due to the end of the update, which must stay under half a
    // second.
    const qint64 took = clock.elapsed() - ClickAfterMs;
    QVERIFY2(took < 500, qPrintable(QStringLiteral("%1 ms after 종료").arg(took)));
    QVERIFY(!dlg.isVisible());
    // Stopping closes the dialog as rejected and leaves the program running and its folder
    // untouched.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.ProgramMustEnd());
    QCOMPARE(snapshot(m_program.path()), before);
    QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("Down/NewProgram.zip"))));
    // The archive request was made, so the stop came during the transfer and not before it.
    QVERIFY(m_server.requests().contains(ArchivePath));
}

void TestUpgradeHttp::automaticStartFromTheGate()
{
    publish(m_goodArchive);
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    MessageScript script;
    script.expect(Done);
    // StartAutomatic before show: the button is disabled and a 1000 ms timer will start the
    // download.
    dlg.StartAutomatic();
    dlg.show();
    QVERIFY(!dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm"))->isEnabled());
    QVERIFY(dlg.TmDown.isActive());
    QCOMPARE(dlg.TmDown.interval(), 1000);
    // Polled because the timer runs the update from the event loop; afterwards the timer is idle
    // and the new program has logged.
    QTRY_VERIFY(dlg.ProgramMustEnd());
    QVERIFY(!dlg.TmDown.isActive());
    QVERIFY(script.allShown());
    QCOMPARE(readAll(m_program.filePath(QStringLiteral("ran.log"))), QByteArray("new\n"));
}

void TestUpgradeHttp::noAutomaticStartAfterFailedVersion()
{
    // The old program started again after a failed update of this version.
    qputenv("PELMORA_UPDATE_FAILED", Version.toLatin1());
    // The scope guard clears the variable even when a check fails, so later tests do not see it.
    const auto unset = qScopeGuard([] { qunsetenv("PELMORA_UPDATE_FAILED"); });
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.StartAutomatic();
    dlg.show();
    // The version that failed is not started again by itself: the button stays usable and the
    // timer idle.
    QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm"))->isEnabled());
    QVERIFY(!dlg.TmDown.isActive());

    // A newer version than the failed one starts by itself again.
    gServerVersion = QStringLiteral("260101-03");
    dlg.StartAutomatic();
    QVERIFY(dlg.TmDown.isActive());
    // Stopped so the update does not run once the test is over.
    dlg.TmDown.stop();
}

void TestUpgradeHttp::packagedProgramIsLeftToThePackage_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("started by the version gate") << true;
    QTest::newRow("update button of the login") << false;
}

void TestUpgradeHttp::packagedProgramIsLeftToThePackage()
{
    QFETCH(bool, automatic);
    // A program folder as the Debian package installs it: the files are the package manager's.
    QVERIFY(writeFile(m_program.filePath(PackageMarkerFile()), "package\n"));
    publish(m_goodArchive);
    const auto before = snapshot(m_program.path());

    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    MessageScript script;
    // Expects the package message naming the new version.
    script.expect(QStringLiteral("새 버전(260101-02)은 새 패키지로 설치합니다."));
    dlg.show();
    // The automatic path and the button must lead to the same refusal.
    if (automatic)
        dlg.StartAutomatic();
    else
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // The last message carries the package install command.
    QVERIFY(script.seen().last().text.contains(QStringLiteral("sudo apt install ./pelmora_*.deb")));
    // The old program carries on; nothing was fetched, nothing in its folder changed.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.ProgramMustEnd());
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(snapshot(m_program.path()), before);
    // Not even the Down folder is created.
    QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("Down"))));
}

void TestUpgradeHttp::fullDiskStopsTheUpdate()
{
    // The program folder on a 64 KiB file system: the archive arrives, its contents do not fit.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    // size=64k caps the folder at 64 KiB; mounting needs root, so without it the test is skipped.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (needs root)");
    // MNT_DETACH unmounts even while files are still open; the guard runs on every way out of the
    // test.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
    QVERIFY(makeProgramFolder(folder, "old"));
    QTemporaryDir scratch;
    const QString zip = scratch.filePath(QStringLiteral("a.zip"));
    // 512 KiB of one repeated byte compresses into a small archive that fits, while its unpacked
    // contents do not.
    QVERIFY(
        writeZip(zip, {{"pelmora", standInProgram("new"), 0755}, {"big.bin", QByteArray(512 * 1024, 'z')}}));
    const QByteArray archive = readAll(zip);
    publish(archive);

    const auto before = snapshot(folder);
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(folder);
    dlg.show();
    MessageScript script;
    script.expect(QStringLiteral("업데이트 파일을 풀지 못했습니다."));
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // The detail names the entry that could not be written.
    QVERIFY(script.seen().last().text.contains(QStringLiteral("Could not write big.bin")));
    QVERIFY(!dlg.ProgramMustEnd());
    QCOMPARE(snapshot(folder), before);
    // The partly unpacked files are removed again.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Down/new")));
}

void TestUpgradeHttp::updateFromTheStandIn_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<bool>("updated");
    QTest::newRow("published signed archive") << "good" << Done << true;
    QTest::newRow("download host answers 404") << "404"
                                               << "(HTTP 404)" << false;
    QTest::newRow("published with another key's signature") << "bad-signature"
                                                            << "서명이 올바르지 않습니다" << false;
}

void TestUpgradeHttp::updateFromTheStandIn()
{
    QFETCH(QString, plan);
    QFETCH(QString, messagePart);
    QFETCH(bool, updated);
    QTemporaryDir published;
    // The first request the services must receive: the manifest for Version in the server folder.
    const QString name = QStringLiteral("/NewProgram") + Version + QStringLiteral(".manifest");
    // The bad-signature plan signs with a fresh key the configuration does not trust.
    const auto files = publishedUpdate(plan == QLatin1String("bad-signature") ? makeKeyPair() : m_key,
                                       Version.toLatin1(), m_goodArchive);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(published.filePath(it.key()), it.value()));
    // The folder of published files is put in the environment only around the start of the
    // services.
    qputenv("PELMORA_UPDATE_DIR", published.path().toUtf8());
    ServiceHarness services;
    QJsonObject scenario;
    if (plan == QLatin1String("404"))
        scenario.insert(QStringLiteral("update"), QJsonObject{{QStringLiteral("status"), 404}});
    const bool started = services.start(scenario);
    qunsetenv("PELMORA_UPDATE_DIR");
    QVERIFY2(started, qPrintable(services.error()));
    services.applyToConfig();

    const auto before = snapshot(m_program.path());
    TFrmUpgrade dlg(QStringLiteral("260101-01"));
    dlg.SetProgramFolder(m_program.path());
    dlg.show();
    MessageScript script;
    script.expect(messagePart);
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("BtnConfirm")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(dlg.ProgramMustEnd(), updated);
    // Even a refused update asked for the manifest first.
    QCOMPARE(services.requests().first().value(QStringLiteral("path")).toString(),
             QStringLiteral("/Pelmora") + name);
    if (!updated) {
        QCOMPARE(snapshot(m_program.path()), before);
        return;
    }
    QCOMPARE(readAll(m_program.filePath(QStringLiteral("readme.txt"))), QByteArray("new readme\n"));
    // The new program starts on its own, so its log is polled.
    QTRY_COMPARE(readAll(m_program.filePath(QStringLiteral("ran.log"))), QByteArray("new\n"));
}

QTEST_MAIN(TestUpgradeHttp)
#include "tst_upgrade_http.moc"
