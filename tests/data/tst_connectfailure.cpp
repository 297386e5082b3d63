#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SqlConnectionFailure)

// What the program says when it cannot connect, for each cause met against the private server: the
// clerk reads the cause and what to do in Korean, the operator the client's own words in the log.
class TestConnectFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void causes_data();
    void causes();
    void lostWhileInUse();
    void localhostIsTheNamedPort();

private:
    // The log's text written since from (its size then).
    QString logSince(qint64 from) const;
    QTemporaryDir m_dir;
    quint16 m_deadPort = 0;
};

namespace {
const QString kWrongPassword = QStringLiteral("Wr0ng-pw-7731");

// Two Latin words in a row: a sentence of the client library's, never one of the program's texts.
bool hasEnglish(const QString &text)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z']{2,} [A-Za-z']{2,}"));
    return words.match(text).hasMatch();
}
} // namespace

void TestConnectFailure::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_dir.isValid());
    // A CA of its own, which did not sign the server's certificate.
    QVERIFY2(ServiceHarness::makeTestCa(m_dir.filePath(QStringLiteral("other")), &why), qPrintable(why));
    QVERIFY(ProgramLog::start(m_dir.filePath(QStringLiteral("state/Pelmora/pelmora.log"))));
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    m_deadPort = probe.serverPort();
}

void TestConnectFailure::cleanupTestCase()
{
    ProgramLog::stop();
}

QString TestConnectFailure::logSince(qint64 from) const
{
    QFile f(ProgramLog::path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(from);
    return QString::fromUtf8(f.readAll());
}

void TestConnectFailure::causes_data()
{
    QTest::addColumn<QString>("change"); // what differs from the central account's good settings
    QTest::addColumn<SqlConnectionFailure>("failure");
    QTest::addColumn<QString>("told"); // part of what the clerk reads

    QTest::newRow("wrong password") << "password" << SqlConnectionFailure::AccountRefused
                                    << "서버가 계정 GRMEVpla의 접속을 거절했습니다.";
    QTest::newRow("unknown database")
        << "admin, database" << SqlConnectionFailure::NoDatabase << "서버에 데이터베이스 NODATA이(가) 없거나";
    QTest::newRow("database the account may not use")
        << "database" << SqlConnectionFailure::NoDatabase
        << "서버에 데이터베이스 NODATA이(가) 없거나 계정 GRMEVpla이(가) 그 데이터베이스를 쓸 수 없습니다.";
    QTest::newRow("nothing listening") << "port" << SqlConnectionFailure::Unreachable
                                       << "서버에 연결할 수 없습니다.\r데이터베이스 서버(127.0.0.1:";
    QTest::newRow("CA that did not sign the certificate")
        << "ca" << SqlConnectionFailure::CertificateUntrusted
        << "서버의 보안 인증서를 믿을 수 없어 연결하지 않았습니다.";
    // The test certificate names localhost and 127.0.0.1; "127.1" reaches the same address.
    QTest::newRow("host name the certificate does not name")
        << "host" << SqlConnectionFailure::CertificateHostName << "인증서에 서버 이름 127.1이(가) 없습니다.";
}

void TestConnectFailure::causes()
{
    QFETCH(QString, change);
    QFETCH(SqlConnectionFailure, failure);
    QFETCH(QString, told);

    SqlConnectParams p = TDM::CentralParams();
    p.connectTimeoutSec = 5;
    const QString goodPassword = p.password;
    if (change.contains(QLatin1String("admin"))) {
        p.user = AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_user"));
        p.password = AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_password"));
    }
    if (change.contains(QLatin1String("password")))
        p.password = kWrongPassword;
    if (change.contains(QLatin1String("database")))
        p.database = QStringLiteral("NODATA");
    if (change == QLatin1String("port"))
        p.port = m_deadPort;
    if (change == QLatin1String("ca"))
        p.caFile = m_dir.filePath(QStringLiteral("other/ca.crt"));
    if (change == QLatin1String("host"))
        p.host = QStringLiteral("127.1");

    const qint64 logged = QFile(ProgramLog::path()).size();
    SqlConnection c;
    c.setParams(p);
    try {
        c.open();
        QFAIL("connected");
    } catch (const SqlError &e) {
        QCOMPARE(ConnectionFailureOf(e), failure);
        const QString text = SqlErrorText(e);
        QVERIFY2(text.contains(told), qPrintable(text));
        QVERIFY2(!hasEnglish(text), qPrintable(text));
        // The client's words are the operator's: in the log, with where it tried, never a password.
        const QString log = logSince(logged);
        QVERIFY2(log.contains(e.message()), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("server %1:%2, user %3").arg(p.host).arg(p.port).arg(p.user)),
                 qPrintable(log));
        QVERIFY(!log.contains(p.password));
        QVERIFY(!log.contains(goodPassword));
    }
    QVERIFY(!c.isOpen());
    QCOMPARE(QFile::permissions(ProgramLog::path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// A connection killed while in use: the statement that finds it gone says so, in Korean.
void TestConnectFailure::lostWhileInUse()
{
    auto c = TestDb::central();
    auto admin = TestDb::admin();
    SqlQuery q(c.get());
    q.setSql(QStringLiteral("SELECT 1"));
    q.open();
    TestDb::exec(*admin, QStringLiteral("KILL CONNECTION %1").arg(c->threadId()));
    const qint64 logged = QFile(ProgramLog::path()).size();
    try {
        q.open();
        QFAIL("the statement ran on a killed connection");
    } catch (const SqlError &e) {
        QVERIFY2(ConnectionFailureOf(e) == SqlConnectionFailure::Lost,
                 qPrintable(QStringLiteral("%1 %2").arg(e.code()).arg(e.message())));
        QVERIFY(IsConnectionError(e));
        const QString text = SqlErrorText(e);
        QVERIFY2(text.startsWith(
                     QStringLiteral("서버에 연결할 수 없습니다.\r작업 중에 서버와의 연결이 끊어졌습니다.")),
                 qPrintable(text));
        QVERIFY2(!hasEnglish(text), qPrintable(text));
        QVERIFY2(logSince(logged).contains(e.message()), qPrintable(logSince(logged)));
    }
    // The next statement connects again.
    q.open();
    QCOMPARE(q.str(0), QStringLiteral("1"));
}

// "localhost" is the host and port named, over TCP with TLS checked, not the local socket.
void TestConnectFailure::localhostIsTheNamedPort()
{
    SqlConnectParams p = TDM::CentralParams();
    QCOMPARE(p.tls, SqlTls::Verify);
    p.host = QStringLiteral("localhost");
    SqlConnection c;
    c.setParams(p);
    c.open();
    QVERIFY(!c.tlsCipher().isEmpty());
    SqlQuery q(&c);
    q.setSql(QStringLiteral("SELECT @@port"));
    q.open();
    QCOMPARE(q.value(0).toInt(), p.port);
}

QTEST_GUILESS_MAIN(TestConnectFailure)
#include "tst_connectfailure.moc"
