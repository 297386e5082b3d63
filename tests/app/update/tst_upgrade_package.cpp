/*
 * Qt Test suite for the checks an update must pass before it may touch the program folder. It
 * covers the archive signature, made with a 32-byte public key and a 64-byte signature. It also
 * covers manifest parsing, the version rules, matching the archive's size and SHA-256 against its
 * manifest, which ZIP entries are refused, and extraction. The last two tests run the packaging
 * script under scripts/ and expect it to refuse what the updater refuses. Each *_data slot builds
 * rows that the slot of the same name fetches. initTestCase makes m_dir and m_key once; most tests
 * use their own QTemporaryDir so their files do not leak into other rows.
 */
#include "app/update/UpdatePackage.h"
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
    void versionText_data();
    void versionText();
    void manifest_data();
    void manifest();
    void manifestVersion_data();
    void manifestVersion();
    void archiveAgainstManifest_data();
    void archiveAgainstManifest();
    void unsafeEntryRefused_data();
    void unsafeEntryRefused();
    void cleanEntriesAccepted();
    void archiveWithoutProgramRefused();
    void brokenArchiveRefused_data();
    void brokenArchiveRefused();
    void extractKeepsModesAndMakesProgramRunnable();
    void fullDiskStopsExtraction();
    void archiveMadeByTheTool();
    void toolRefusesWhatTheUpdaterRefuses_data();
    void toolRefusesWhatTheUpdaterRefuses();

private:
    // Path of a freshly written valid archive in dir, or an empty string when writing fails, so
    // callers must QVERIFY the result before using it.
    QString goodArchive(const QString &dir);
    QTemporaryDir m_dir;
    // One signing pair for the whole run; only signature() and the rows that need a second key
    // call makeKeyPair again.
    KeyPair m_key;
};

// Runs once before every other slot, so m_key exists before any signature row signs with it.
void TestUpgradePackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_key = makeKeyPair();
    // A public key of any other length would make the valid signature row fail for a reason
    // unrelated to the row.
    QCOMPARE(m_key.publicKey.size(), 32);
}

// Puts the program entry at the archive's top level with mode 0755 next to a plain file, which is
// the layout that open() and extractTo() are shown to accept.
QString TestUpgradePackage::goodArchive(const QString &dir)
{
    const QString path = dir + QStringLiteral("/NewProgram.zip");
    if (!writeZip(path, {{"pelmora", standInProgram("new"), 0755}, {"readme.txt", "new readme\n"}}))
        return {};
    return path;
}

void TestUpgradePackage::signature_data()
{
    // change names the damage signature() applies, valid is the expected verdict, and errorPart is
    // text the error message must contain when the verdict is false.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("errorPart");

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
    // The signature always covers the untouched archive bytes; for other-key a fresh pair signs
    // while publicKey still holds m_key's key, so verification must fail.
    QByteArray signature = sign(change == QLatin1String("other-key") ? makeKeyPair() : m_key, data);
    QCOMPARE(signature.size(), 64);
    QString publicKey = m_key.publicBase64();

    if (change == QLatin1String("tamper-archive")) {
        // Flipping the lowest bit of the middle byte keeps the file size, so only the signature
        // check can notice it.
        data[data.size() / 2] = char(data.at(data.size() / 2) ^ 0x01);
        QVERIFY(writeFile(archive, data));
    } else if (change == QLatin1String("tamper-signature")) {
        // Flipping the top bit of byte 10 keeps the signature at 64 bytes, so the failure must
        // come from verification and not from the length check.
        signature[10] = char(signature.at(10) ^ 0x80);
    } else if (change == QLatin1String("short-signature")) {
        // 64 becomes 63 bytes, which must be refused by the length rule before any verification.
        signature.chop(1);
    } else if (change == QLatin1String("no-public-key")) {
        publicKey.clear();
    } else if (change == QLatin1String("short-public-key")) {
        // Base64 of 31 raw bytes: a well-formed string that decodes to the wrong key length.
        publicKey = QString::fromLatin1(m_key.publicKey.left(31).toBase64());
    }
    // The no-signature row writes no .sig file at all, so the verifier must report the file as
    // missing.
    if (change != QLatin1String("no-signature"))
        QVERIFY(writeFile(sig, signature));

    QString error;
    // The error text is only checked on failure; on success its content is not inspected.
    QCOMPARE(VerifyUpdateSignature(archive, sig, publicKey, &error), valid);
    if (!valid)
        QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void TestUpgradePackage::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("valid");
    // The accepted rows use only ASCII letters, digits, dots and dashes and stay within 40
    // characters.
    QTest::newRow("date and number") << "260101-02" << true;
    QTest::newRow("dotted, letters") << "2.10.3-rc1" << true;
    QTest::newRow("40 characters") << QString(40, QLatin1Char('a')) << true;
    QTest::newRow("41 characters") << QString(41, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "1/2" << false;
    QTest::newRow("underscore") << "1_2" << false;
    QTest::newRow("space") << "1 2" << false;
    QTest::newRow("new line") << "1\n2" << false;
    // U+FF12 is a Unicode digit but not an ASCII one, so a check that accepts any Unicode digit
    // would let this row through.
    QTest::newRow("full-width digit") << QStringLiteral("1\uFF12") << false;
}

void TestUpgradePackage::versionText()
{
    QFETCH(QString, version);
    QFETCH(bool, valid);
    QCOMPARE(IsValidUpdateVersion(version), valid);
}

void TestUpgradePackage::manifest_data()
{
    // 64 hex characters 'a' decode to 32 bytes of 0xaa, which manifest() compares against after a
    // successful parse.
    const QByteArray hash(64, 'a');
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("errorPart"); // empty: accepted

    QTest::newRow("as the tool writes it") << "version=260101-02\nsize=1234\nsha256=" + hash + "\n"
                                           << "";
    // Keys may come in any order and the last line needs no new line.
    QTest::newRow("any order, no last new line") << "sha256=" + hash + "\nsize=1\nversion=1.0"
                                                 << "";
    QTest::newRow("version missing") << "size=1234\nsha256=" + hash + "\n"
                                     << "lacks";
    QTest::newRow("version twice") << "version=1\nversion=2\nsize=1\nsha256=" + hash << "twice";
    QTest::newRow("unknown line") << "version=1\nsize=1\nsha256=" + hash + "\nurl=x"
                                  << "does not know";
    // The "\r" stays in the version value, so the row fails the version character rule and not a
    // line-format rule.
    QTest::newRow("carriage return") << "version=1\r\nsize=1\nsha256=" + hash << "version text";
    QTest::newRow("version outside the characters")
        << "version=1_0\nsize=1\nsha256=" + hash << "version text";
    QTest::newRow("negative size") << "version=1\nsize=-5\nsha256=" + hash << "size";
    // The size must be strictly positive; zero, a sign and more than 15 digits are all refused.
    QTest::newRow("zero size") << "version=1\nsize=0\nsha256=" + hash << "size";
    QTest::newRow("size with a sign") << "version=1\nsize=+5\nsha256=" + hash << "size";
    // 1000000000000000 is 10^15, a 16-digit number, one digit over the accepted length.
    QTest::newRow("size of 16 digits") << "version=1\nsize=1000000000000000\nsha256=" + hash << "size";
    QTest::newRow("short hash") << "version=1\nsize=1\nsha256=" + hash.left(63) << "SHA-256";
    QTest::newRow("hash not hexadecimal") << "version=1\nsize=1\nsha256=" + QByteArray(64, 'g') << "SHA-256";
    // 4100 extra new lines push the text past the 4096-byte limit.
    QTest::newRow("larger than 4096 bytes")
        << "version=1\nsize=1\nsha256=" + hash + QByteArray(4100, '\n') << "larger than";
}

void TestUpgradePackage::manifest()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, errorPart);
    UpdateManifest m;
    QString error;
    const bool ok = ParseUpdateManifest(text, &m, &error);
    // Parsing must succeed exactly when errorPart is empty; the error is printed when the two
    // disagree.
    QVERIFY2(ok == errorPart.isEmpty(), qPrintable(error));
    if (!ok) {
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        return;
    }
    QVERIFY(m.size > 0);
    // Every accepted row uses the 'a' hash, so the decoded digest is always 32 bytes of 0xaa.
    QCOMPARE(m.sha256, QByteArray(32, char(0xaa)));
    QVERIFY(IsValidUpdateVersion(m.version));
}

void TestUpgradePackage::manifestVersion_data()
{
    QTest::addColumn<QString>("signedVersion");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("errorPart"); // empty: accepted

    // The signed version must equal the announced one exactly and be newer than the running one.
    // The last row shows "260101-01.1" counting as newer than its own prefix "260101-01".
    QTest::newRow("newer, as announced") << "260101-02"
                                         << "260101-02"
                                         << "260101-01"
                                         << "";
    QTest::newRow("older release under a newer name") << "251201-07"
                                                      << "260101-02"
                                                      << "260101-01"
                                                      << "not the announced";
    QTest::newRow("signed newer than announced") << "260101-03"
                                                 << "260101-02"
                                                 << "260101-01"
                                                 << "not the announced";
    QTest::newRow("same as the running one") << "260101-01"
                                             << "260101-01"
                                             << "260101-01"
                                             << "not newer";
    QTest::newRow("older than the running one") << "251231-09"
                                                << "251231-09"
                                                << "260101-01"
                                                << "not newer";
    QTest::newRow("longer text is newer") << "260101-01.1"
                                          << "260101-01.1"
                                          << "260101-01"
                                          << "";
}

void TestUpgradePackage::manifestVersion()
{
    QFETCH(QString, signedVersion);
    QFETCH(QString, announced);
    QFETCH(QString, running);
    QFETCH(QString, errorPart);
    UpdateManifest m;
    m.version = signedVersion;
    QString error;
    // Only the version field of the manifest is set, so no other field affects this check.
    QCOMPARE(CheckManifestVersion(m, announced, running, &error), errorPart.isEmpty());
    // For accepted rows errorPart is empty, and every string contains the empty string, so this
    // line passes there whatever error holds.
    QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void TestUpgradePackage::archiveAgainstManifest_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("as signed") << ""
                               << "";
    QTest::newRow("one byte changed") << "flip"
                                      << "SHA-256";
    QTest::newRow("one byte more") << "append"
                                   << "bytes, its signed manifest says";
    QTest::newRow("missing") << "remove"
                             << "Could not read";
}

void TestUpgradePackage::archiveAgainstManifest()
{
    QFETCH(QString, change);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    const QString archive = goodArchive(dir.path());
    QByteArray data = readAll(archive);
    UpdateManifest m;
    QString error;
    // manifestOf builds manifest text from the untouched archive bytes, so m records the original
    // size and digest before any change is applied.
    QVERIFY(ParseUpdateManifest(manifestOf("260101-02", data), &m, &error));
    if (change == QLatin1String("flip")) {
        // Flipping one bit of byte 5 keeps the size equal, so only the SHA-256 comparison can
        // catch it.
        data[5] = char(data.at(5) ^ 1);
        QVERIFY(writeFile(archive, data));
    } else if (change == QLatin1String("append")) {
        // One byte more makes the size differ, and the error reports the size mismatch against the
        // manifest.
        QVERIFY(writeFile(archive, data + 'x'));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(archive));
    }
    QCOMPARE(CheckArchiveAgainstManifest(archive, m, &error), errorPart.isEmpty());
    QVERIFY2(error.contains(errorPart), qPrintable(error));
}

void TestUpgradePackage::unsafeEntryRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("isLink");

    // Each row names an entry that must make open() refuse the whole archive. The rows cover
    // climbing out with "..", absolute paths, paths starting with ':', symbolic links, the backup
    // name pelmora_bak, and the Down work folder.
    QTest::newRow("parent folder") << QByteArray("../pelmora-evil") << false;
    QTest::newRow("parent folder deeper") << QByteArray("lib/../../outside.txt") << false;
    QTest::newRow("parent folder as a folder entry") << QByteArray("../up/") << false;
    QTest::newRow("absolute path") << QByteArray("/tmp/pelmora-absolute.txt") << false;
    QTest::newRow("absolute folder") << QByteArray("/tmp/pelmora-absolute/") << false;
    QTest::newRow("resource path") << QByteArray(":pelmora-resource.txt") << false;
    QTest::newRow("resource folder") << QByteArray(":/lib/x") << false;
    QTest::newRow("link entry") << QByteArray("lib/link") << true;
    QTest::newRow("named like the backup") << QByteArray("pelmora_bak") << false;
    // A leading "./" and a change of case must not slip past the backup-name check.
    QTest::newRow("the backup in other case") << QByteArray("./PELMORA_BAK") << false;
    QTest::newRow("below a folder named like the backup") << QByteArray("pelmora_bak/x") << false;
    // "Down/ready" and "down/" show the work-folder check ignores case and covers both the folder
    // and what lies below it.
    QTest::newRow("in the work folder") << QByteArray("Down/ready") << false;
    QTest::newRow("the work folder itself") << QByteArray("down/") << false;
}

void TestUpgradePackage::unsafeEntryRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, isLink);

    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // The top-level program entry is present, so the refusal can only come from the named entry;
    // for a link entry, "/etc/passwd" is stored as the link's target.
    QVERIFY(writeZip(archive, {{"pelmora", standInProgram("new"), 0755},
                               {name, isLink ? QByteArray("/etc/passwd") : QByteArray("x"), 0644, isLink}}));
    UpdateArchive zip;
    QString error;
    QVERIFY(!zip.open(archive, &error));
    // The error must name the offending entry as written in the archive.
    QVERIFY2(error.contains(QString::fromUtf8(name)), qPrintable(error));
    // After a refusal no entries are kept, so a failed open leaves nothing to extract.
    QVERIFY(zip.entries().isEmpty());
}

void TestUpgradePackage::cleanEntriesAccepted()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // Folder entries, "./" prefixes, doubled slashes and "/./" segments are all harmless and must
    // be accepted.
    QVERIFY(writeZip(archive, {{"./", ""},
                               {"./pelmora", standInProgram("new"), 0755},
                               {"share/", ""},
                               {"share//notes.txt", "notes"},
                               {"share/./more.txt", "more"}}));
    UpdateArchive zip;
    QString error;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    // files() lists only file entries, in archive order, with "./", "//" and "/./" removed from
    // their names.
    QCOMPARE(zip.files(), (QStringList{QStringLiteral("pelmora"), QStringLiteral("share/notes.txt"),
                                       QStringLiteral("share/more.txt")}));
}

void TestUpgradePackage::archiveWithoutProgramRefused()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("NewProgram.zip"));
    // A program at bin/pelmora does not count; only a top-level pelmora satisfies the check.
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
    // Half a valid archive, an HTML error page and an empty file must all give the same refusal
    // message.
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
    // The target folder "out" does not exist beforehand, so extractTo must create it.
    QVERIFY2(zip.extractTo(target, &error), qPrintable(error));

    QCOMPARE(readAll(target + QStringLiteral("/pelmora")), standInProgram("new"));
    // The program was stored with mode 0 yet must come out executable, while helper.sh keeps its
    // stored 0755.
    QVERIFY(QFileInfo(target + QStringLiteral("/pelmora")).isExecutable());
    QVERIFY(QFileInfo(target + QStringLiteral("/tools/helper.sh")).isExecutable());
    const QFileDevice::Permissions data = QFileInfo(target + QStringLiteral("/data.txt")).permissions();
    // Mode 04777 must lose group and other write permission on extraction; the content is still
    // written unchanged.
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
    // mount needs root, so the test skips rather than fails elsewhere.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here (needs root)");
    // The guard unmounts on every way out of the function, including a failing QVERIFY; MNT_DETACH
    // detaches the mount even if something still holds it open.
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
    // The partly written big.bin must be removed after the failed write.
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/big.bin")));
}

void TestUpgradePackage::archiveMadeByTheTool()
{
    // Set by the ctest run; without it the script cannot be found and the test skips.
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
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
    // keygen prints the public key in Base64 on standard output; it must decode to 32 bytes, as
    // VerifyUpdateSignature expects.
    const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
    QCOMPARE(QByteArray::fromBase64(publicKey.toLatin1()).size(), 32);
    // The private key file must be readable and writable by its owner only; Qt's user bits mirror
    // the owner bits when the test runs as the owner.
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("keys/update.key"))),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser);

    QProcess pack;
    pack.start(tool, {QStringLiteral("pack"), QStringLiteral("--build"), build, QStringLiteral("--version"),
                      QStringLiteral("260101-02"), QStringLiteral("--key"),
                      dir.filePath(QStringLiteral("keys/update.key")), QStringLiteral("--out"),
                      dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("notes.txt"))});
    QVERIFY(pack.waitForFinished(30000));
    QVERIFY2(pack.exitCode() == 0, pack.readAllStandardError().constData());

    const QString archive = dir.filePath(QStringLiteral("out/NewProgram260101-02.zip"));
    const QString manifest = dir.filePath(QStringLiteral("out/NewProgram260101-02.manifest"));
    QString error;
    // The signature covers the manifest, not the archive; the archive is tied to it through the
    // size and SHA-256 checked next.
    QVERIFY2(VerifyUpdateSignature(manifest, manifest + QStringLiteral(".sig"), publicKey, &error),
             qPrintable(error));
    UpdateManifest m;
    QVERIFY2(ParseUpdateManifest(readAll(manifest), &m, &error), qPrintable(error));
    QCOMPARE(m.version, QStringLiteral("260101-02"));
    QVERIFY2(CheckArchiveAgainstManifest(archive, m, &error), qPrintable(error));
    // No .sig file for the archive itself is written, since the signed manifest carries its
    // digest.
    QVERIFY(!QFileInfo::exists(archive + QStringLiteral(".sig")));
    UpdateArchive zip;
    QVERIFY2(zip.open(archive, &error), qPrintable(error));
    QStringList files = zip.files();
    // Sorted so the check does not depend on the order the script wrote the entries.
    files.sort();
    QCOMPARE(files, (QStringList{QStringLiteral("notes.txt"), QStringLiteral("pelmora")}));
    QVERIFY2(zip.extractTo(dir.filePath(QStringLiteral("x")), &error), qPrintable(error));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("x/pelmora"))), standInProgram("built"));
}

void TestUpgradePackage::toolRefusesWhatTheUpdaterRefuses_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("extraFile");
    // Each row is input the updater would refuse: a bad version or an extra file named like the
    // backup or the work folder.
    QTest::newRow("version with an underscore") << "260101_02"
                                                << "";
    QTest::newRow("version with a slash") << "26/01"
                                          << "";
    QTest::newRow("version of 41 characters") << QString(41, QLatin1Char('1')) << "";
    QTest::newRow("file named like the backup") << "260101-02"
                                                << "pelmora_bak";
    QTest::newRow("file named like the work folder") << "260101-02"
                                                     << "Down";
}

void TestUpgradePackage::toolRefusesWhatTheUpdaterRefuses()
{
    QFETCH(QString, version);
    QFETCH(QString, extraFile);
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("PELMORA_SOURCE_DIR is not set (run through ctest)");
    const QString tool = source + QStringLiteral("/scripts/make-update-archive");
    QTemporaryDir dir;
    const QString build = dir.filePath(QStringLiteral("build"));
    QVERIFY(writeFile(build + QStringLiteral("/pelmora"), standInProgram("built"), Executable));
    QProcess keygen;
    keygen.start(tool, {QStringLiteral("keygen"), dir.filePath(QStringLiteral("keys"))});
    QVERIFY(keygen.waitForFinished(30000));
    QCOMPARE(keygen.exitCode(), 0);
    QStringList args{QStringLiteral("pack"),
                     QStringLiteral("--build"),
                     build,
                     QStringLiteral("--version"),
                     version,
                     QStringLiteral("--key"),
                     dir.filePath(QStringLiteral("keys/update.key")),
                     QStringLiteral("--out"),
                     dir.filePath(QStringLiteral("out"))};
    if (!extraFile.isEmpty()) {
        QVERIFY(writeFile(dir.filePath(extraFile), "x"));
        args.append(dir.filePath(extraFile));
    }
    QProcess pack;
    pack.start(tool, args);
    QVERIFY(pack.waitForFinished(30000));
    // Exit code 2 and an empty output folder show that the script stops before writing anything.
    QCOMPARE(pack.exitCode(), 2);
    QVERIFY(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestUpgradePackage)
#include "tst_upgrade_package.moc"
