/*
 * Checks the sales-manager password helpers. HashSaleMgPass turns a password into a protected
 * value split by '$' into four fields. IsProtectedSaleMgPass tells that form apart from a legacy
 * plain value. VerifySaleMgPass compares typed text against either form. Each data-driven slot
 * reads its rows from the matching _data table through QFETCH. The last slot recomputes a hash
 * with the openssl command line, so openssl must be on PATH.
 */
#include "platform/PasswordHash.h"

#include <QProcess>
#include <QTest>

// The sales-manager password's protected form.
class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void hashVerifies_data();
    void hashVerifies();
    void saltMakesHashesDiffer();
    void legacyPlainValue_data();
    void legacyPlainValue();
    void malformedStoredValueNeverMatches_data();
    void malformedStoredValueNeverMatches();
    void matchesIndependentPbkdf2();
};

// The rows cover an exact match, non-ASCII text, one changed character, an extra trailing space
// and a change of letter case. Space and case must both count as differences, so no trimming or
// case folding is expected.
void TestPasswordHash::hashVerifies_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("same") << "s3cret"
                          << "s3cret" << true;
    QTest::newRow("korean") << "판매관리1"
                            << "판매관리1" << true;
    QTest::newRow("other") << "s3cret"
                           << "s3cres" << false;
    QTest::newRow("trailing space is part of it") << "s3cret"
                                                  << "s3cret " << false;
    QTest::newRow("case") << "Abc"
                          << "abc" << false;
}

void TestPasswordHash::hashVerifies()
{
    QFETCH(QString, password);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    const QString stored = HashSaleMgPass(password);
    QVERIFY(IsProtectedSaleMgPass(stored));
    // The plain password must not appear as a substring of the protected form, so a value that
    // merely wraps the password fails here.
    QVERIFY(!stored.contains(password));
    QCOMPARE(VerifySaleMgPass(typed, stored), match);
}

void TestPasswordHash::saltMakesHashesDiffer()
{
    // Both calls hash the same text, yet the results must differ, so each call draws its own salt.
    // Both must still verify, so verification takes the salt from the stored value itself.
    const QString a = HashSaleMgPass(QStringLiteral("same"));
    const QString b = HashSaleMgPass(QStringLiteral("same"));
    QVERIFY(a != b);
    QVERIFY(VerifySaleMgPass(QStringLiteral("same"), a));
    QVERIFY(VerifySaleMgPass(QStringLiteral("same"), b));
}

void TestPasswordHash::legacyPlainValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("equal") << "1234"
                           << "1234" << true;
    QTest::newRow("typed with space") << "1234"
                                      << " 1234" << false;
    QTest::newRow("different") << "1234"
                               << "4321" << false;
}

void TestPasswordHash::legacyPlainValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    // A plain value is not recognised as protected and is compared exactly, so "1234" and " 1234"
    // do not match.
    QVERIFY(!IsProtectedSaleMgPass(stored));
    QCOMPARE(VerifySaleMgPass(typed, stored), match);
}

void TestPasswordHash::malformedStoredValueNeverMatches_data()
{
    QTest::addColumn<QString>("stored");
    // Each row breaks one field of the '$' layout, as its name says.
    QTest::newRow("missing parts") << "pbkdf2-sha256$120000$abc";
    QTest::newRow("bad iterations") << "pbkdf2-sha256$x$c2FsdA==$aGFzaA==";
    QTest::newRow("short hash") << "pbkdf2-sha256$10$c2FsdA==$aGFzaA==";
}

void TestPasswordHash::malformedStoredValueNeverMatches()
{
    QFETCH(QString, stored);
    // The malformed value must not match when it is typed back verbatim, nor when the typed text
    // is empty.
    QVERIFY(!VerifySaleMgPass(stored, stored));
    QVERIFY(!VerifySaleMgPass(QString(), stored));
}

void TestPasswordHash::matchesIndependentPbkdf2()
{
    // The stored hash must be PBKDF2-HMAC-SHA256 of the UTF-8 password: recompute it with the openssl CLI.
    const QString stored = HashSaleMgPass(QStringLiteral("관리자pw"));
    // The split gives scheme, iteration count, base64 salt and base64 digest, read here at indexes
    // 1, 2 and 3.
    const QStringList parts = stored.split(QLatin1Char('$'));
    QCOMPARE(parts.size(), 4);
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    QProcess p;
    // A key length of 32 bytes is the SHA-256 output size. The salt goes in as hex so any byte
    // survives the command line, and the iteration count is copied from the stored value.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("kdf"), QStringLiteral("-keylen"), QStringLiteral("32"),
             QStringLiteral("-kdfopt"), QStringLiteral("digest:SHA256"), QStringLiteral("-kdfopt"),
             QStringLiteral("pass:관리자pw"), QStringLiteral("-kdfopt"),
             QStringLiteral("hexsalt:") + QString::fromLatin1(salt.toHex()), QStringLiteral("-kdfopt"),
             QStringLiteral("iter:") + parts.at(1), QStringLiteral("PBKDF2")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // openssl may print colon-separated, uppercase hex, while toHex gives plain lowercase; for
    // example "AB:CD" becomes "abcd".
    const QByteArray hex = p.readAllStandardOutput().trimmed().replace(":", "").toLower();
    QCOMPARE(hex, QByteArray::fromBase64(parts.at(3).toLatin1()).toHex());
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
