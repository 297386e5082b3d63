/*
 * Runs the login form against a service harness whose IP-check page answers with scripted text,
 * and checks the resulting messages, the outside address and program termination. initTestCase
 * starts the services once, writes them into the program's configuration and points
 * XDG_CONFIG_HOME at a temporary directory. Each case sets the page's reply with setScenario,
 * lists the expected messages in a MessageScript, then builds a TFrmLogin or TDM. Cases that end
 * the program call ResetProgramTermination before and after, so the termination flag does not
 * carry over from one case to the next.
 */
#include "app/AppControl.h"
#include "app/ULogin.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/SettingsKey.h"
#include "platform/SystemInfo.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kNotInstalled =
    QStringLiteral("프로그램이 정상적으로 설치 되지 않았습니다,\r\r다시한번 처음부터 "
                   "설치 하십시요. \r\r프로그램을 종료합니다");
const QString kIpFailed = QStringLiteral("아이피 확인서버가 문제가 있습니다.\r\r로그인 확인이 느려집니다..");

// What a captive portal answers in place of the page asked for: 187 characters of HTML.
QString portalPage()
{
    QString page = QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0; "
                                  "url=http://portal.example/login?next=ipcheck\"></head><body>로그인이 "
                                  "필요합니다</body></html>");
    // leftJustified pads with spaces up to 187 characters and leaves a longer string unchanged, so
    // the reply is always at least that long.
    return page.leftJustified(187, u' ');
}
} // namespace

// The login's outside-address check against the stand-in IP-check page: only a reply that is one
// address is taken; anything else is a failed check.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outsideAddress_data();
    void outsideAddress();
    void unknownAssociationIsNamed_data();
    void unknownAssociationIsNamed();
    void garbageKeyIsUnusable();
    void associationRefusedIsSaid();

private:
    ServiceHarness m_services;
    QTemporaryDir m_home;
};

void TestLogin::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    m_services.applyToConfig();
    // On platforms that honour XDG_CONFIG_HOME, settings and the key file go into the temporary
    // directory and are removed with it.
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    SetTerminationStopsLoop(false);
}

void TestLogin::outsideAddress_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("outIp");

    QTest::newRow("IPv4") << "203.0.113.9"
                          << "203.0.113.9";
    QTest::newRow("IPv4 with a line break") << "203.0.113.9\r\n"
                                            << "203.0.113.9";
    // Uppercase hex is accepted and stored lowercased, so the address is normalised and not copied
    // as sent.
    QTest::newRow("IPv6") << "2001:DB8::7"
                          << "2001:db8::7";
    QTest::newRow("captive portal page") << portalPage() << "";
    QTest::newRow("error page") << "<h1>502 Bad Gateway</h1>"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("two addresses") << "203.0.113.9\n198.51.100.1"
                                   << "";
    // The rows from here down parse as an address or a name under looser rules but are not one
    // plain address, so each must count as a failed check.
    QTest::newRow("shortened IPv4") << "10.1"
                                    << "";
    QTest::newRow("number out of range") << "203.0.113.999"
                                         << "";
    QTest::newRow("with a port") << "203.0.113.9:8080"
                                 << "";
    QTest::newRow("IPv6 with a scope") << "fe80::1%eth0"
                                       << "";
    QTest::newRow("host name") << "gateway.example"
                               << "";
}

void TestLogin::outsideAddress()
{
    QFETCH(QString, reply);
    QFETCH(QString, outIp);

    QVERIFY(m_services.setScenario({{"ipcheck", QJsonObject{{"ip", reply}}}}));
    m_services.clearRequests();
    MessageScript script;
    // An empty expected address marks a failed check, which must show kIpFailed and write the
    // matching log line.
    if (outIp.isEmpty()) {
        script.expect(kIpFailed);
        // The operator reads in the program's log which page failed (ignoreMessage fails the case when
        // the line is not written).
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                            "^web: IP check: https?://[^ ]*/ipcheck\\.html: .+")));
    }
    // Seeding a non-empty value proves that a failed check overwrites gOutIP with an empty string
    // rather than keeping the old one.
    gOutIP = QStringLiteral("stale");

    TFrmLogin login;
    // QTRY_VERIFY keeps the event loop running until the check reports done or the default timeout
    // runs out.
    QTRY_VERIFY(login.OutsideIpChecked());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(gOutIP, outIp);
    // Exactly one request is allowed, so a failure is reported without a retry.
    QCOMPARE(m_services.requests().size(), 1);
}

void TestLogin::unknownAssociationIsNamed_data()
{
    QTest::addColumn<QString>("govId");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no such association") << "nosuch"
                                         << "설정 값 GI \"nosuch\"";
    QTest::newRow("empty") << ""
                           << "설정 값 GI \"\"";
    QTest::newRow("control characters and markup")
        << QStringLiteral("vx\x01shop<b>") << "\"vx?shop&lt;b&gt;\"";
    QTest::newRow("database name, not the id") << "VXDATA"
                                               << "\"VXDATA\"";
}

void TestLogin::unknownAssociationIsNamed()
{
    QFETCH(QString, govId);
    QFETCH(QString, shown);

    ResetProgramTermination();
    QVERIFY(m_services.setScenario({{"ipcheck", QJsonObject{{"ip", "203.0.113.9"}}}}));
    TestDealer::dealer().govId = govId;
    MessageScript script;
    script.expect(shown);
    {
        TFrmLogin login;
        login.show();
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QVERIFY(!login.isVisible());
    }
    const QString text = script.seen().first().text;
    QVERIFY2(text.endsWith(kNotInstalled), qPrintable(text));
    QVERIFY(ProgramTerminating());
    ResetProgramTermination();
}

// A key file that is not in the key's format (here a section never closed). Garbage that still parses
// reaches the login, which names the value it cannot use (unknownAssociationIsNamed).
void TestLogin::garbageKeyIsUnusable()
{
    const QString path = SettingsKey::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const auto writeGarbage = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write("[General\nGI=vxshop\nPID=7\n") > 0;
    };
    QVERIFY(writeGarbage());

    // Start-up says so and ends before it connects anything.
    SetInternetConnectedOverride(true);
    DM = new TDM;
    MessageScript script;
    script.expect(kNotInstalled);
    const bool started = DM->DataModuleCreate();
    // Read while DM still exists; it is deleted on the next line.
    const bool connected = DM->FDData.isOpen();
    // Cleanup comes before the checks because a failing QVERIFY returns at once and would
    // otherwise leave DM, the override and the file behind.
    delete DM;
    DM = nullptr;
    SetInternetConnectedOverride(std::nullopt);
    QFile::remove(path);
    QVERIFY(!started);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(!connected);
}

// The association's database refuses the account as the login opens: the clerk reads why, in Korean,
// before the program ends.
void TestLogin::associationRefusedIsSaid()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    ResetProgramTermination();
    QVERIFY(m_services.setScenario({{"ipcheck", QJsonObject{{"ip", "203.0.113.9"}}}}));
    DM = new TDM;
    // The data connection must already be open so that the failure comes from the association
    // login alone.
    QVERIFY(DM->FDDataConnect());
    TestDealer::dealer().govId = QStringLiteral("vxshop");
    // With this password the association server refuses account vxshop, which the expected message
    // names.
    gGovPass = QStringLiteral("wrong");
    MessageScript script;
    script.expect(
        QStringLiteral("조합서버에 연결을 실패 했습니다..\r\r서버가 계정 vxshop의 접속을 거절했습니다.\r"));
    {
        TFrmLogin login;
        login.show();
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QVERIFY(!login.isVisible());
    }
    // DM is deleted before the final checks for the same reason: a failing QVERIFY would leave it
    // allocated.
    delete DM;
    DM = nullptr;
    QVERIFY(ProgramTerminating());
    ResetProgramTermination();
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
