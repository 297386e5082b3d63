#include "platform/Digest.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
bool runTool(const QString &program, const QStringList &args, const QByteArray &input, QByteArray *output,
             QString *why)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) {
        *why = program + QStringLiteral(" did not start");
        return false;
    }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    *output = p.readAllStandardOutput();
    return true;
}

// MD5 of the text's CP949 bytes, computed with the iconv and openssl tools.
bool referenceMd5Hex(const QString &text, QString *hex, QString *why)
{
    QByteArray bytes, printed;
    if (!runTool(
            QStringLiteral("iconv"),
            {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP949")},
            text.toUtf8(), &bytes, why) ||
        !runTool(QStringLiteral("openssl"),
                 {QStringLiteral("dgst"), QStringLiteral("-md5"), QStringLiteral("-r")}, bytes, &printed,
                 why))
        return false;
    // "-r" prints "<hex> *stdin".
    *hex = QString::fromLatin1(printed).section(QLatin1Char(' '), 0, 0);
    return true;
}
} // namespace

class TestDigest : public QObject
{
    Q_OBJECT

private slots:
    void rfc1321_data();
    void rfc1321();
    void korean_data();
    void korean();
    void hexLower_data();
    void hexLower();
};

void TestDigest::rfc1321_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    // RFC 1321, appendix A.5 (test suite).
    QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QStringLiteral("message digest")
                                    << QStringLiteral("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
                              << QStringLiteral("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("digits") << QStringLiteral("1234567890").repeated(8)
                            << QStringLiteral("57edf4a22be3c955ac49da2e2107b67a");
}

void TestDigest::rfc1321()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    const QByteArray digest = Md5OfAnsiText(text);
    QCOMPARE(digest.size(), 16);
    QCOMPARE(Md5HexLower(digest), hex);
}

void TestDigest::korean_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("city") << QStringLiteral("대구");
    QTest::newRow("cp949-only syllable") << QStringLiteral("똠");
    QTest::newRow("mixed request key") << QStringLiteral("10023서울특별시20240105");
}

void TestDigest::korean()
{
    QFETCH(QString, text);
    QString expected, why;
    QVERIFY2(referenceMd5Hex(text, &expected, &why), qPrintable(why));
    QCOMPARE(expected.size(), 32);
    const QString hex = Md5HexLower(Md5OfAnsiText(text));
    QCOMPARE(hex, expected);
    // Digested as code-page-949 bytes, not as UTF-8 or UTF-16.
    QVERIFY(hex !=
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QVERIFY(hex != QString::fromLatin1(QCryptographicHash::hash(utf16, QCryptographicHash::Md5).toHex()));
}

void TestDigest::hexLower_data()
{
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QString>("hex");
    QTest::newRow("high bytes") << QByteArray::fromHex("ABCDEF0123456789FEDCBA9876543210")
                                << QStringLiteral("abcdef0123456789fedcba9876543210");
    QTest::newRow("leading zeros") << QByteArray(16, '\0') << QStringLiteral("0").repeated(32);
    QTest::newRow("all ones") << QByteArray(16, '\xFF') << QStringLiteral("f").repeated(32);
}

void TestDigest::hexLower()
{
    QFETCH(QByteArray, digest);
    QFETCH(QString, hex);
    const QString result = Md5HexLower(digest);
    QCOMPARE(result, hex);
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    QVERIFY(form.match(result).hasMatch());
}

QTEST_GUILESS_MAIN(TestDigest)
#include "tst_digest.moc"
