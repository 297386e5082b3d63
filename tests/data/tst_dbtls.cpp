/*
 * Tests TLS between the program and the database server, using the test server. It checks that
 * both login connections report the cipher the server sees. It checks which mode, host and CA
 * combinations connect or are refused, and with which code. It checks that a fake peer greeting
 * without TLS is refused, and how the [server] tls and ca_file settings are read. cleanup deletes
 * DM and empties the context after every test, so one test's login leaves nothing for the next.
 */
#include "data/Context.h"
#include "data/DbTargets.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(SqlTls)

// TLS between the program and the database server, against the private server and its certificate.
class TestDbTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void bothConnectionsEncrypted();
    void modes_data();
    void modes();
    void serverWithoutTls_data();
    void serverWithoutTls();
    void settings_data();
    void settings();

private:
    SqlConnectParams centralParams() const;
    QTemporaryDir m_otherCa;
};

void TestDbTls::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_otherCa.isValid());
    // A CA of its own, which did not sign the server's certificate.
    QVERIFY2(ServiceHarness::makeTestCa(m_otherCa.path(), &why), qPrintable(why));
}

void TestDbTls::cleanup()
{
    // Only bothConnectionsEncrypted creates DM; for the other tests it is null, and deleting null
    // does nothing.
    delete DM;
    DM = nullptr;
    // The login fills the dealer context; emptying it keeps later tests from starting with those
    // values.
    ResetContext();
}

SqlConnectParams TestDbTls::centralParams() const
{
    SqlConnectParams p = TDM::CentralParams();
    // A short timeout keeps refused rows from waiting long on a server that does not answer.
    p.connectTimeoutSec = 5;
    return p;
}

// This is the server's own view: the status row holds the name in column 0 and the cipher in
// column 1, which is empty on a clear connection.
static QString sessionCipher(SqlConnection &c)
{
    SqlQuery q(&c);
    q.setSql(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
    q.open();
    return q.str(1);
}

void TestDbTls::bothConnectionsEncrypted()
{
    QCOMPARE(TDM::CentralParams().tls, SqlTls::Verify);
    DM = new TDM;
    QVERIFY(TestDealer::login({.gov = {}, .keepModule = true}));
    // After login, both the data and the gov connection must be encrypted, and each
    // client-reported cipher must match what the server sees.
    for (SqlConnection *c : {&DM->FDData, &DM->FDGov}) {
        const QString cipher = sessionCipher(*c);
        QVERIFY2(!cipher.isEmpty(), "the server sees a clear connection");
        QCOMPARE(c->tlsCipher(), cipher);
    }
}

void TestDbTls::modes_data()
{
    QTest::addColumn<SqlTls>("mode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ca");       // "server", "other" or "" (system CAs)
    QTest::addColumn<unsigned>("refusal"); // 0: connects encrypted

    QTest::newRow("verify, its CA") << SqlTls::Verify << "127.0.0.1"
                                    << "server" << 0u;
    QTest::newRow("verify, another CA") << SqlTls::Verify << "127.0.0.1"
                                        << "other" << 2026u;
    // An empty CA file means the system CAs, and the test expects them not to vouch for the test
    // server's certificate.
    QTest::newRow("verify, system CAs") << SqlTls::Verify << "127.0.0.1"
                                        << "" << 2026u;
    // Required encrypts without checking who signed the certificate, so a foreign CA still
    // connects.
    QTest::newRow("required, another CA") << SqlTls::Required << "127.0.0.1"
                                          << "other" << 0u;
    // The accounts require TLS on the server as well: a clear login is turned away.
    QTest::newRow("off") << SqlTls::Off << "127.0.0.1"
                         << "server" << 1045u;
}

void TestDbTls::modes()
{
    QFETCH(SqlTls, mode);
    QFETCH(QString, host);
    QFETCH(QString, ca);
    QFETCH(unsigned, refusal);

    SqlConnectParams p = centralParams();
    p.tls = mode;
    p.host = host;
    // "server" keeps the CA file the central parameters already carry.
    if (ca == QLatin1String("other"))
        p.caFile = m_otherCa.filePath(QStringLiteral("ca.crt"));
    else if (ca.isEmpty())
        p.caFile.clear();
    SqlConnection c;
    c.setParams(p);
    if (refusal == 0) {
        c.open();
        QVERIFY(!sessionCipher(c).isEmpty());
        return;
    }
    try {
        c.open();
        QFAIL("connected");
    } catch (const SqlError &e) {
        QCOMPARE(e.code(), refusal);
        // The CA refusals must also name the setting the clerk should change.
        if (refusal == 2026)
            QVERIFY2(SqlErrorText(e).contains(QStringLiteral("[server] ca_file")),
                     qPrintable(SqlErrorText(e)));
    }
    QVERIFY(!c.isOpen());
}

// A peer that greets like a server without TLS and records what the client sends back.
class ClearGreeter
{
public:
    // sin_port stays zero, so bind takes a free loopback port, which getsockname reads back for
    // port(). Listening starts before the thread does, so a client can connect as soon as the
    // constructor returns.
    ClearGreeter()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        listen(m_listen, 1);
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ClearGreeter()
    {
        m_thread.join();
        close(m_listen);
    }
    int port() const { return m_port; }
    // Waits until serve ends, which happens when the client closes or three seconds pass without
    // data. It then leaves a finished empty thread in place, so the destructor's join still has a
    // joinable thread.
    QByteArray received()
    {
        m_thread.join();
        m_thread = std::thread([] {});
        return m_received;
    }

private:
    void serve()
    {
        const int s = accept(m_listen, nullptr, nullptr);
        if (s < 0)
            return;
        // Protocol 10 greeting; capabilities without CLIENT_SSL.
        QByteArray g;
        g += char(10);
        g += QByteArray("5.5.5-10.11.19-MariaDB");
        g += char(0);
        g += QByteArray("\x07\0\0\0", 4);         // connection id
        g += QByteArray("abcdefgh", 8) + char(0); // scramble part 1, filler
        g += QByteArray("\x09\xa2", 2);           // capabilities (low): no 0x0800
        g += char(45);                            // utf8mb4
        g += QByteArray("\x02\0", 2);             // status
        g += QByteArray("\x0a\0", 2);             // capabilities (high)
        g += char(21);                            // scramble length
        g += QByteArray(10, '\0');
        g += QByteArray("ijklmnopqrst", 12) + char(0); // scramble part 2
        g += QByteArray("mysql_native_password") + char(0);
        QByteArray packet;
        // The packet header is the body length in three little-endian bytes, followed by packet
        // number zero.
        packet += char(g.size() & 0xff);
        packet += char((g.size() >> 8) & 0xff);
        packet += char(0);
        packet += char(0);
        packet += g;
        (void)!write(s, packet.constData(), size_t(packet.size()));
        timeval tv{3, 0};
        // Without this timeout, a client that kept the socket open would block read, and with it
        // received() and the destructor.
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[4096];
        for (bool answered = false;;) {
            const ssize_t n = read(s, buf, sizeof buf);
            if (n <= 0)
                break;
            m_received.append(buf, qsizetype(n));
            // Only the first packet gets an answer; everything after it is only recorded, so
            // received() holds the login and whatever follows.
            if (!answered) { // the login: accept it
                (void)!write(s, "\x07\0\0\x02\0\0\0\x02\0\0\0", 11);
                answered = true;
            }
        }
        close(s);
    }
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

void TestDbTls::serverWithoutTls_data()
{
    QTest::addColumn<SqlTls>("mode");
    QTest::addColumn<bool>("loginSent");
    // Verified: the library stops before the login. Required: the login has gone out (the library
    // only checks the greeting when it verifies), and the clear connection is then refused.
    QTest::newRow("verify") << SqlTls::Verify << false;
    QTest::newRow("required") << SqlTls::Required << true;
}

void TestDbTls::serverWithoutTls()
{
    QFETCH(SqlTls, mode);
    QFETCH(bool, loginSent);
    ClearGreeter peer;
    SqlConnectParams p = centralParams();
    p.tls = mode;
    // The central settings are pointed at the fake peer, so a login would carry the real account
    // name that received() is searched for.
    p.port = peer.port();
    p.connectTimeoutSec = 1;
    SqlConnection c;
    c.setParams(p);
    try {
        c.open();
        QFAIL("connected");
    } catch (const SqlError &e) {
        // Both modes end in the same code and category, whether or not the login went out.
        QCOMPARE(e.code(), 2026u);
        QCOMPARE(ConnectionFailureOf(e), SqlConnectionFailure::Tls);
        QVERIFY2(SqlErrorText(e).startsWith(QStringLiteral("서버와 암호화(TLS) 연결을 만들 수 없습니다.")),
                 qPrintable(SqlErrorText(e)));
        QVERIFY2(SqlErrorText(e).contains(QStringLiteral("[server] tls = ")), qPrintable(SqlErrorText(e)));
    }
    QVERIFY(!c.isOpen());
    QCOMPARE(peer.received().contains("GRMEVpla"), loginSent);
}

void TestDbTls::settings_data()
{
    QTest::addColumn<QString>("tls");
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<SqlTls>("mode");
    QTest::addColumn<QString>("refusal"); // part of the message; empty: usable

    const QString ca = AppConfig::value(QStringLiteral("server"), QStringLiteral("ca_file"));
    QTest::newRow("empty") << QString() << ca << SqlTls::Verify << QString();
    // With TLS off the CA file is not checked, so even a missing file is usable.
    QTest::newRow("off") << "off"
                         << "/nonexistent.crt" << SqlTls::Off << QString();
    // Surrounding spaces and a capital letter are expected to be accepted.
    QTest::newRow("Required") << " Required " << QString() << SqlTls::Required << QString();
    QTest::newRow("verify, system CAs") << "verify" << QString() << SqlTls::Verify << QString();
    // A value that is not understood is refused, while the mode still comes back as Verify.
    QTest::newRow("misspelt") << "yes" << ca << SqlTls::Verify << "[server] tls";
    QTest::newRow("CA file missing") << "verify"
                                     << "/nonexistent.crt" << SqlTls::Verify << "[server] ca_file";
}

void TestDbTls::settings()
{
    QFETCH(QString, tls);
    QFETCH(QString, caFile);
    QFETCH(SqlTls, mode);
    QFETCH(QString, refusal);

    const QString savedTls = AppConfig::value(QStringLiteral("server"), QStringLiteral("tls"));
    const QString savedCa = AppConfig::value(QStringLiteral("server"), QStringLiteral("ca_file"));
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("tls"), tls);
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("ca_file"), caFile);
    // Starts at Off, so the Verify and Required rows show that ServerTlsSettings wrote the mode.
    SqlTls got = SqlTls::Off;
    QString file;
    QString error;
    const bool ok = ServerTlsSettings(&got, &file, &error);
    // The saved values go back before any check, because a failed QCOMPARE returns at once and
    // would leave the changed settings for the next row.
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("tls"), savedTls);
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("ca_file"), savedCa);

    QCOMPARE(ok, refusal.isEmpty());
    QCOMPARE(got, mode);
    if (!ok)
        QVERIFY2(error.contains(refusal), qPrintable(error));
    // In Verify mode an empty file means the system CAs, so the returned path is empty exactly
    // when the configured one was.
    if (ok && mode == SqlTls::Verify)
        QCOMPARE(file.isEmpty(), caFile.isEmpty());
}

QTEST_GUILESS_MAIN(TestDbTls)
#include "tst_dbtls.moc"
