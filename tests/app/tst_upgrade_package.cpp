/*
 * Checks what must hold for an update archive before it is used: VerifyUpdateSignature over the
 * archive and its .sig file, UpdateArchive::open refusing unsafe, programless or broken archives,
 * and extractTo writing files with the right modes or stopping on a full disk. The UpgradeFixture
 * helpers build ZIPs, key pairs and signatures in the test, and one key pair made in initTestCase
 * signs every signature row. Each test works in a temporary folder of its own.
 * archiveMadeByTheTool runs the project's packing script end to end and feeds its output to the
 * same checks.
 */
#include "app/UpdatePackage.h"
#include "tst_upgrade_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace UpgradeFixture;

// The checks an update archive passes before the program folder is touched: its signature, its
// entries, and the unpacking.
class TestUpgradePackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signature_data();
    void signature();
    void unsafeEntryRefused_data();
    void unsafeEntryRefused();
    void cleanEntriesAccepted();
    void archiveWithoutProgramRefused();
    void brokenArchiveRefused_data();
    void brokenArchiveRefused();
    void extractKeepsModesAndMakesProgramRunnable();
    void fullDiskStopsExtraction();
    void archiveMadeByTheTool();

private:
    QString goodArchive(const QString &dir);
    QTemporaryDir m_dir;
    KeyPair m_key;
};

void TestUpgradePackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A 32-byte public key is what the short-public-key row falls below.
    m_key = makeKeyPair();
    QCOMPARE(m_key.publicKey.size(), 32);
}

// Returns an empty path when writing fails, which the callers' QVERIFY(!archive.isEmpty()) turns
// into a failed test. The archive holds the program at top level with mode 0755, so it passes
// open.
QString TestUpgradePackage::goodArchive(const QString &dir)
{
    const QString path = dir + QStringLiteral("/NewProgram.zip");
    if (!writeZip(path, {{"pelmora", standInProgram("new"), 0755}, {"readme.txt", "new readme\n"}}))
        return {};
    return path;
}

void TestUpgradePackage::signature_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("errorPart");

    // Each row makes one change to a correctly signed archive; errorPart is the text the error
    // must contain when the check fails.
    QTest::newRow("signed by the key") << "" << true << "";
    QTest::newRow("archive changed after signing") << "tamper-archive" << false << "does not match";
    QTest::newRow("signature changed") << "tamper-signature" << false << "does not match";
    QTest::newRow("signed by another key") << "other-key" << false << "does not match";
    QTest::newRow("signature cut to 63 bytes") << "short-signature" << false << "64-byte";
    QTest::newRow("no signature file") << "no-signature" << false << "No signature file";
    QTest::newRow("no public key set") << "no-public-key" << false << "public key";
    QTest::newRow("public key not 32 bytes") << "short-public-key" << false << "public key";
}

void TestUpgradePackage::signature()
{
    QFETCH(QString, change);
    QFETCH(bool, valid);
    QFETCH(QString, errorPart);

    QTemporaryDir dir;
    const QString archive = goodArchive(dir.path());
    QVERIFY(!archive.isEmpty());
    const QString sig = archive + QStringLiteral(".sig");
    QByteArray data = readAll(archive);
    // A fresh pair signs for other-key while publicKey stays m_key's, so the signature is well
    // formed but made with a different key.
    QByteArray signature = sign(change == QLatin1String("other-key") ? makeKeyPair() : m_key, data);
    QCOMPARE(signature.size(), 64);
    QString publicKey = m_key.publicBase64();

    if (change == QLatin1String("tamper-archive")) {
        // Flips the lowest bit of the middle byte after signing, for example byte 500 of a
        // 1000-byte archive; the signature no longer matches.
        data[data.size() / 2] = char(data.at(data.size() / 2) ^ 0x01);
        QVERIFY(writeFile(archive, data));
    } else if (change == QLatin1String("tamper-signature")) {
        // Flips the top bit of byte 10, keeping the signature at 64 bytes.
        signature[10] = char(signature.at(10) ^ 0x80);
    } else if (change == QLatin1String("short-signature")) {
        // Leaves 63 bytes, which the check refuses for its length, not as a mismatch.
        signature.chop(1);
    } else if (change == QLatin1String("no-public-key")) {
        publicKey.clear();
    } else if (change == QLatin1String("short-public-key")) {
        // Base64 of only the first 31 key bytes, so the text decodes to a key one byte short.
        publicKey = QString::fromLatin1(m_key.publicKey.left(31).toBase64());
    }
    // For no-signature, the .sig file is never written.
    if (change != QLatin1String("no-signature"))
        QVERIFY(writeFile(sig, signature));

    QString error;
    QCOMPARE(VerifyUpdateSignature(archive, sig, publicKey, &error), valid);
    // The error text is only checked on refusal; a valid archive may leave it as it was.
    if (!valid)
        QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void TestUpgradePackage::unsafeEntryRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("isLink");

    // Each name either climbs out of the target folder with "..", starts at the root, or is a
    // symbolic link whose target lies outside.
    QTest::newRow("parent folder") << QByteArray("../pelmora-evil") << false;
    QTest::newRow("parent folder deeper") << QByteArray("lib/../../outside.txt") << false;
    QTest::newRow("parent folder as a folder entry") << QByteArray("../up/") << false;
    QTest::newRow("absolute path") << QByteArray("/tmp/pelmora-absolute.txt") << false;
    QTest::newRow("absolute folder") << QByteArray("/tmp/pelmora-absolute/") << false;
    QTest::newRow("link entry") << QByteArray("lib/link") << true;
}

void TestUpgradePackage::unsafeEntryRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isLink);

    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // A valid program entry is included, so the refusal can only come from the row's entry.
    QVERIFY(writeZip(archive, {{"pelmora", standInProgram("new"), 0755},
                               {name, isLink ? QByteArray("/etc/passwd") : QByteArray("x"), 0644, isLink}}));
    UpdateArchive zip;
    QString error;
    QVERIFY(!zip.open(archive, &error));
    QVERIFY2(error.contains(QString::fromUtf8(name)), qPrintable(error));
    // A refused archive keeps no entries, so nothing from it can be extracted afterwards.
    QVERIFY(zip.entries().isEmpty());
}

void TestUpgradePackage::cleanEntriesAccepted()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // Clean names in odd forms: a "./" prefix, a doubled slash, a "." segment and folder entries.
    QVERIFY(writeZip(archive, {{"./", ""},
                               {"./pelmora", standInProgram("new"), 0755},
                               {"share/", ""},
                               {"share//notes.txt", "notes"},
                               {"share/./more.txt", "more"}}));
    UpdateArchive zip;
    QString error;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    // files() lists only file entries, in archive order, with each name normalised.
    QCOMPARE(zip.files(), (QStringList{QStringLiteral("pelmora"), QStringLiteral("share/notes.txt"),
                                       QStringLiteral("share/more.txt")}));
}

void TestUpgradePackage::archiveWithoutProgramRefused()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // The program exists only under bin/, not at the top level, which open requires.
    QVERIFY(writeZip(archive, {{"bin/pelmora", "x", 0755}, {"readme.txt", "x"}}));
    UpdateArchive zip;
    QString error;
    QVERIFY(!zip.open(archive, &error));
    QVERIFY2(error.contains(QLatin1String("no program file")), qPrintable(error));
}

void TestUpgradePackage::brokenArchiveRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated to half") << "truncate";
    QTest::newRow("not a ZIP at all") << "garbage";
    QTest::newRow("empty file") << "empty";
}

void TestUpgradePackage::brokenArchiveRefused()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString archive = goodArchive(dir.path());
    QVERIFY(!archive.isEmpty());
    const QByteArray data = readAll(archive);
    if (damage == QLatin1String("truncate"))
        QVERIFY(writeFile(archive, data.left(data.size() / 2)));
    else if (damage == QLatin1String("garbage"))
        QVERIFY(writeFile(archive, "<html>404 Not Found</html>"));
    else
        QVERIFY(writeFile(archive, QByteArray()));
    UpdateArchive zip;
    QString error;
    QVERIFY(!zip.open(archive, &error));
    QVERIFY2(error.contains(QLatin1String("not a valid ZIP archive")), qPrintable(error));
}

void TestUpgradePackage::extractKeepsModesAndMakesProgramRunnable()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // The program without stored attributes, a helper script 0755, a world-writable setuid file.
    QVERIFY(writeZip(archive, {{"pelmora", standInProgram("new"), 0},
                               {"tools/helper.sh", "#!/bin/sh\n", 0755},
                               {"data.txt", "data", 04777}}));
    UpdateArchive zip;
    QString error;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    const QString target = dir.filePath(QStringLiteral("out"));
    QVERIFY2(zip.extractTo(target, &error), qPrintable(error));

    QCOMPARE(readAll(target + QStringLiteral("/pelmora")), standInProgram("new"));
    QVERIFY(QFileInfo(target + QStringLiteral("/pelmora")).isExecutable());
    QVERIFY(QFileInfo(target + QStringLiteral("/tools/helper.sh")).isExecutable());
    const QFileDevice::Permissions data = QFileInfo(target + QStringLiteral("/data.txt")).permissions();
    QVERIFY(!(data & QFileDevice::WriteOther));
    QVERIFY(!(data & QFileDevice::WriteGroup));
    QCOMPARE(readAll(target + QStringLiteral("/data.txt")), QByteArray("data"));
}

void TestUpgradePackage::fullDiskStopsExtraction()
{
    // A 64 KiB file system takes the archive but not what it unpacks to.
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mountPoint));
    // Mounting needs root, so the test is skipped rather than failed elsewhere.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (needs root)");
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });

    const QString archive = mountPoint + QStringLiteral("/NewProgram.zip");
    QVERIFY(writeZip(archive,
                     {{"pelmora", standInProgram("new"), 0755}, {"big.bin", QByteArray(512 * 1024, 'z')}}));
    UpdateArchive zip;
    QString error;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    const QString target = mountPoint + QStringLiteral("/new");
    QVERIFY(!zip.extractTo(target, &error));
    QVERIFY2(error.contains(QLatin1String("Could not write big.bin")), qPrintable(error));
    // A file that could not be written in full is not left behind in the target.
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/big.bin")));
}

void TestUpgradePackage::archiveMadeByTheTool()
{
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    // Without the source tree the script cannot be found, so the test is skipped.
    if (source.isEmpty())
        QSKIP("PELMORA_SOURCE_DIR is not set (run through ctest)");
    const QString tool = source + QStringLiteral("/scripts/make-update-archive");
    QTemporaryDir dir;
    const QString build = dir.filePath(QStringLiteral("build"));
    QVERIFY(writeFile(build + QStringLiteral("/pelmora"), standInProgram("built"), Executable));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt")), "release notes"));

    QProcess keygen;
    keygen.start(tool, {QStringLiteral("keygen"), dir.filePath(QStringLiteral("keys"))});
    QVERIFY(keygen.waitForFinished(30000));
    QCOMPARE(keygen.exitCode(), 0);
    // keygen prints the base64 public key on standard output, which must decode to 32 bytes.
    const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
    QCOMPARE(QByteArray::fromBase64(publicKey.toLatin1()).size(), 32);
    // The private key file must be readable and writable by its owner only.
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("keys/update.key"))),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser);

    QProcess pack;
    // Packs the build folder under version 260101-02, signed with the new key, adding notes.txt to
    // the archive.
    pack.start(tool, {QStringLiteral("pack"), QStringLiteral("--build"), build, QStringLiteral("--version"),
                      QStringLiteral("260101-02"), QStringLiteral("--key"),
                      dir.filePath(QStringLiteral("keys/update.key")), QStringLiteral("--out"),
                      dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("notes.txt"))});
    QVERIFY(pack.waitForFinished(30000));
    QVERIFY2(pack.exitCode() == 0, pack.readAllStandardError().constData());

    // The script names the archive NewProgram followed by the version.
    const QString archive = dir.filePath(QStringLiteral("out/NewProgram260101-02.zip"));
    QString error;
    QVERIFY2(VerifyUpdateSignature(archive, archive + QStringLiteral(".sig"), publicKey, &error),
             qPrintable(error));
    UpdateArchive zip;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    QStringList files = zip.files();
    // Sorted because the comparison should not depend on the order in which the script adds
    // entries.
    files.sort();
    QCOMPARE(files, (QStringList{QStringLiteral("notes.txt"), QStringLiteral("pelmora")}));
    QVERIFY2(zip.extractTo(dir.filePath(QStringLiteral("x")), &error), qPrintable(error));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("x/pelmora"))), standInProgram("built"));
}

QTEST_GUILESS_MAIN(TestUpgradePackage)
#include "tst_upgrade_package.moc"
