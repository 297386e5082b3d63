/*
 * Tests EncryptText, DecryptText and CipherSettingsValid against the [cipher] prefix, suffix and
 * key values held in AppConfig. Expected cipher texts are built separately by running the iconv
 * and openssl command-line tools, so a known-answer mismatch points at the cipher itself.
 * initTestCase installs the test affixes once, and cleanup resets them after every test, which
 * also drops any configured key so the built-in key text applies again. Further tests cover round
 * trips, output length, malformed input and the rejection of bad affix settings.
 */
#include "platform/AppConfig.h"
#include "platform/Cipher.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
// A two-character prefix and a one-character suffix give three affix bytes around every plain
// text, which the length bounds below rely on.
const QString TestPrefix = QStringLiteral("Q7");
const QString TestSuffix = QStringLiteral("~");
// Key text the reference uses when a row configures none; the known answers only match if the
// cipher falls back to the same text.
const QString DefaultKey = QStringLiteral("Zemvo&!");

// Runs a command-line tool on input; the reference values come from these tools, not from our code.
bool runTool(const QString &program, const QStringList &args, const QByteArray &input, QByteArray *output,
             QString *why)
{
    // Feeds input on standard input and returns standard output only on a normal exit with code
    // zero; otherwise why gets the command line and the tool's standard error.
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) {
        *why = program + QStringLiteral(" did not start");
        return false;
    }
    p.write(input);
    // Closing the write channel signals end of input; without it a tool reading to the end would
    // not finish and waitForFinished would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    *output = p.readAllStandardOutput();
    return true;
}

// Converts to CP949 bytes, so Korean syllables and Hanja take two bytes each; a character CP949
// lacks makes iconv fail, and the row fails with it.
bool toCp949(const QString &text, QByteArray *bytes, QString *why)
{
    return runTool(
        QStringLiteral("iconv"),
        {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP949")},
        text.toUtf8(), bytes, why);
}

// One AES-256 block in ECB mode without padding, the raw block cipher used here for the IV and for
// the tail's key stream.
bool aesEcb(const QByteArray &keyHex, const QByteArray &block, QByteArray *out, QString *why)
{
    return runTool(QStringLiteral("openssl"),
                   {QStringLiteral("enc"), QStringLiteral("-aes-256-ecb"), QStringLiteral("-nopad"),
                    QStringLiteral("-K"), QString::fromLatin1(keyHex)},
                   block, out, why);
}

// The cipher's conventions, spelled out with the openssl tool: key = SHA-512(key bytes)[0..31],
// IV = E(0), CBC without padding over the whole blocks, tail XORed with E(last chaining value).
bool referenceCipherText(const QString &key, const QString &affixed, QString *cipherText, QString *why)
{
    QByteArray plain, keyBytes, digest, iv, stream, encoded;
    if (!toCp949(affixed, &plain, why) || !toCp949(key, &keyBytes, why))
        return false;
    if (!runTool(QStringLiteral("openssl"),
                 {QStringLiteral("dgst"), QStringLiteral("-sha512"), QStringLiteral("-binary")}, keyBytes,
                 &digest, why))
        return false;
    // The first 32 of SHA-512's 64 bytes form the AES-256 key, passed to openssl as 64 hex digits.
    const QByteArray keyHex = digest.left(32).toHex();
    if (!aesEcb(keyHex, QByteArray(16, '\0'), &iv, why))
        return false;
    // Worked example: 20 plain bytes give whole = 16, so one block goes through CBC and the last 4
    // bytes are XORed with the first 4 bytes of E(last cipher block).
    const qsizetype whole = plain.size() / 16 * 16;
    QByteArray out;
    // With no whole block the chaining value stays the IV, so a short text's stream is E(IV).
    QByteArray chain = iv;
    if (whole > 0) {
        if (!runTool(QStringLiteral("openssl"),
                     {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-nopad"),
                      QStringLiteral("-K"), QString::fromLatin1(keyHex), QStringLiteral("-iv"),
                      QString::fromLatin1(iv.toHex())},
                     plain.left(whole), &out, why))
            return false;
        // The last cipher block becomes the chaining value for the tail.
        chain = out.right(16);
    }
    if (whole < plain.size()) {
        if (!aesEcb(keyHex, chain, &stream, why))
            return false;
        for (qsizetype i = whole; i < plain.size(); ++i)
            out.append(char(plain.at(i) ^ stream.at(i - whole)));
    }
    // -A keeps the Base64 on one line; trimmed drops the newline openssl ends it with.
    if (!runTool(QStringLiteral("openssl"),
                 {QStringLiteral("enc"), QStringLiteral("-base64"), QStringLiteral("-A")}, out, &encoded,
                 why))
        return false;
    *cipherText = QString::fromLatin1(encoded.trimmed());
    return true;
}

// bytes is the CP949 length before affixes, one per ASCII character and two per Hangul or Hanja
// character; 13 ASCII bytes plus 3 affix bytes fill exactly one 16-byte block, and 14 leave a
// one-byte tail.
void addTextRows()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one character") << QStringLiteral("7") << 1;
    QTest::newRow("12 ascii, 15 bytes affixed") << QStringLiteral("123456789012") << 12;
    QTest::newRow("13 ascii, one block") << QStringLiteral("8001011234567") << 13;
    QTest::newRow("14 ascii, block and one byte") << QStringLiteral("800101-1234567") << 14;
    QTest::newRow("29 ascii, two blocks") << QStringLiteral("abcdefghijklmnopqrstuvwxyz012") << 29;
    QTest::newRow("korean") << QStringLiteral("홍길동") << 6;
    QTest::newRow("cp949-only syllable") << QStringLiteral("똠") << 2;
    QTest::newRow("hanja") << QStringLiteral("漢字") << 4;
    QTest::newRow("login concatenation") << QStringLiteral("12345대구pw!") << 12;
    QTest::newRow("quotes and symbols") << QStringLiteral("'\"\\%_; ~") << 8;
    QTest::newRow("150 bytes mixed") << QStringLiteral("가1").repeated(50) << 150;
}
} // namespace

class TestCipher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void knownAnswer_data();
    void knownAnswer();
    void roundTrip_data();
    void roundTrip();
    void cipherLength_data();
    void cipherLength();
    void decryptIgnoresAffixes();
    void malformed_data();
    void malformed();
    void settingsValid_data();
    void settingsValid();
};

void TestCipher::initTestCase()
{
    // Both tools are required, since every reference value is computed with them.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty(), "openssl tool needed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty(), "iconv tool needed");
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), TestPrefix);
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), TestSuffix);
}

// setValues replaces all values, so a key set by knownAnswer and affixes changed by other tests do
// not carry over.
void TestCipher::cleanup()
{
    // Back to the test affixes and the built-in key text.
    AppConfig::setValues(
        {{QStringLiteral("cipher/prefix"), TestPrefix}, {QStringLiteral("cipher/suffix"), TestSuffix}});
}

void TestCipher::knownAnswer_data()
{
    QTest::addColumn<QString>("key"); // empty: not configured, the default applies
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one block exactly") << QString() << QStringLiteral("ABCDEFGHIJKLM");
    QTest::newRow("one block and one byte") << QString() << QStringLiteral("ABCDEFGHIJKLMN");
    QTest::newRow("korean, two blocks and tail") << QString() << QStringLiteral("800101-1234567 서울 강남구");
    QTest::newRow("korean short") << QString() << QStringLiteral("대구");
    QTest::newRow("cp949-only syllable") << QString() << QStringLiteral("똠");
    // The one row whose key comes from configuration; the same text is handed to the reference.
    QTest::newRow("configured key text") << QStringLiteral("Px4%kT9") << QStringLiteral("ABCDEFGHIJKLM");
}

void TestCipher::knownAnswer()
{
    QFETCH(QString, key);
    QFETCH(QString, plain);
    if (!key.isEmpty())
        AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("key"), key);

    QString expected, why;
    // The reference encrypts prefix, plain text and suffix as one stream, so the affixes are part
    // of what the cipher encrypts.
    QVERIFY2(referenceCipherText(key.isEmpty() ? DefaultKey : key, TestPrefix + plain + TestSuffix, &expected,
                                 &why),
             qPrintable(why));
    QCOMPARE(EncryptText(plain), expected);
    QCOMPARE(DecryptText(expected), plain);
}

void TestCipher::roundTrip_data()
{
    addTextRows();
}

void TestCipher::roundTrip()
{
    QFETCH(QString, plain);
    const QString cipherText = EncryptText(plain);
    // Standard alphabet with at most two padding characters and at least one character; even the
    // empty plain text has its 3 affix bytes to encode.
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    QVERIFY2(base64.match(cipherText).hasMatch(), qPrintable(cipherText));
    // Encrypting twice must give the same text, so nothing random enters the output.
    QCOMPARE(EncryptText(plain), cipherText);
    QCOMPARE(DecryptText(cipherText), plain);
}

void TestCipher::cipherLength_data()
{
    addTextRows();
}

void TestCipher::cipherLength()
{
    QFETCH(QString, plain);
    // Worked example: 14 bytes plus 3 affix bytes is 17, and 4 * ((14 + 3 + 2) / 3) = 24
    // characters, since adding 2 before dividing by 3 rounds up.
    QFETCH(int, bytes);
    // 4 * ceil((n + 3) / 3): no block padding, only Base64's.
    QCOMPARE(EncryptText(plain).size(), 4 * ((bytes + 3 + 2) / 3));
}

void TestCipher::decryptIgnoresAffixes()
{
    const QString plain = QStringLiteral("800101-1234567");
    // Stored with the test affixes, then decrypted after both affixes change to values of the same
    // lengths; the plain text still comes back, while a fresh encryption differs because the new
    // affixes are encrypted with it.
    const QString stored = EncryptText(plain);
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("zz"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("!"));
    QCOMPARE(DecryptText(stored), plain);
    QVERIFY(EncryptText(plain) != stored);
}

void TestCipher::malformed_data()
{
    QTest::addColumn<QString>("text");
    // Only the length of whatever DecryptText returns is bounded; the content is not checked.
    QTest::addColumn<int>("minChars");
    QTest::addColumn<int>("maxChars");
    // A result is the decoded bytes less 3 affix bytes, one or two bytes per character.
    QTest::newRow("empty") << QString() << 0 << 0;
    // Up to three decoded bytes are all affix, leaving nothing; AAAAAA== decodes to 4 bytes,
    // leaving one byte and so exactly one character.
    QTest::newRow("single character") << QStringLiteral("Q") << 0 << 0;
    QTest::newRow("two bytes, unpadded") << QStringLiteral("QUI") << 0 << 0;
    QTest::newRow("two bytes, padded") << QStringLiteral("QUI=") << 0 << 0;
    QTest::newRow("three bytes") << QStringLiteral("QUJD") << 0 << 0;
    QTest::newRow("four bytes") << QStringLiteral("AAAAAA==") << 1 << 1;
    QTest::newRow("no alphabet characters") << QStringLiteral("!@#$%^&*") << 0 << 0;
    // The trailing U1 may or may not decode to one more byte: 18 or 19 bytes, 15 or 16 after
    // affixes, hence 8 to 16 characters at one or two bytes each.
    QTest::newRow("length not multiple of 4")
        << QStringLiteral("QUJDREVGR0hJSktMTU5PUFFS") + QStringLiteral("U1") << 8 << 16;
    // 80 bytes of foreign text leave 77 after affixes, so 39 to 77 characters; (n - 2) / 2 is the
    // rounded-up half of n - 3.
    const QByteArray garbage = QByteArray("not a cipher text of this program at all").repeated(2);
    QTest::newRow("foreign base64") << QString::fromLatin1(garbage.toBase64())
                                    << (int(garbage.size()) - 2) / 2 << int(garbage.size()) - 3;
    // If only alphabet characters count, QUJDREVGR0hJ is 12 characters, 9 bytes and at most 6
    // after affixes, hence the upper bound.
    QTest::newRow("stray characters inside") << QStringLiteral("QUJD 가\nREVG*R0hJ") << 0 << 6;
}

void TestCipher::malformed()
{
    QFETCH(QString, text);
    QFETCH(int, minChars);
    QFETCH(int, maxChars);
    const QString plain = DecryptText(text);
    QVERIFY2(plain.size() >= minChars && plain.size() <= maxChars, qPrintable(QString::number(plain.size())));
}

// The rows require a prefix of exactly two ASCII characters and a suffix of exactly one; a single
// Korean character is refused even though its CP949 form is two bytes.
void TestCipher::settingsValid_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("badSetting"); // empty when valid
    QTest::newRow("good") << TestPrefix << TestSuffix << QString();
    QTest::newRow("prefix missing") << QString() << TestSuffix << QStringLiteral("prefix");
    QTest::newRow("prefix too short") << QStringLiteral("Q") << TestSuffix << QStringLiteral("prefix");
    QTest::newRow("prefix too long") << QStringLiteral("Q7Z") << TestSuffix << QStringLiteral("prefix");
    QTest::newRow("prefix one double-byte char")
        << QStringLiteral("똠") << TestSuffix << QStringLiteral("prefix");
    QTest::newRow("prefix with korean") << QStringLiteral("똠Q") << TestSuffix << QStringLiteral("prefix");
    QTest::newRow("suffix missing") << TestPrefix << QString() << QStringLiteral("suffix");
    QTest::newRow("suffix too long") << TestPrefix << QStringLiteral("~~") << QStringLiteral("suffix");
    QTest::newRow("suffix non-ascii") << TestPrefix << QStringLiteral("é") << QStringLiteral("suffix");
}

void TestCipher::settingsValid()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, badSetting);
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), prefix);
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), suffix);

    QString error;
    const bool valid = CipherSettingsValid(&error);
    // A null error pointer is accepted and gives the same verdict.
    QCOMPARE(CipherSettingsValid(nullptr), valid);
    if (badSetting.isEmpty()) {
        QVERIFY2(valid, qPrintable(error));
        return;
    }
    QVERIFY(!valid);
    // The message names the faulty key as [cipher] prefix or [cipher] suffix, and the check after
    // it keeps the value itself out of the message.
    QVERIFY2(error.contains(QStringLiteral("[cipher] ") + badSetting), qPrintable(error));
    const QString value = badSetting == QLatin1String("prefix") ? prefix : suffix;
    if (!value.isEmpty())
        QVERIFY2(!error.contains(value), "the message must not show the value");
}

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
