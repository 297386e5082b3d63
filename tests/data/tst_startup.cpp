/*
 * Drives the data module's start-up routine, DataModuleCreate, through each way it ends or goes
 * on, with the settings key kept under a temporary config folder. initTestCase snapshots the
 * server, cipher and test config values once. Before each test, init restores that snapshot,
 * deletes the key, forces the internet check to report connected and puts a fresh TDM in the
 * global DM. cleanup clears these again. A test writes the key values it needs, lists the exact
 * messages it expects in a MessageScript, then checks the return value, that every scripted
 * message was shown, whether FDData is open, and the globals start-up filled.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/ProgramLog.h"
#include "platform/SettingsKey.h"
#include "platform/SystemInfo.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Expected by offlineEnds once the internet override reports no connection.
static const QString kOffline =
    QStringLiteral("현재 컴퓨터가 인터넷에 연결이 되지 않습니다,\r\r인터넷 연결을 확인하세요 "
                   "!\r\r프로그램을 종료합니다.");
// Expected by missingKeyEndsAndCreatesNothing when no settings key exists, which init guarantees
// by deleting it.
static const QString kNotInstalled =
    QStringLiteral("프로그램이 정상적으로 설치 되지 않았습니다,\r\r다시한번 처음부터 "
                   "설치 하십시요. \r\r프로그램을 종료합니다");

// The start-up routine of the data module, with the settings key in a temporary folder.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void offlineEnds();
    void missingKeyEndsAndCreatesNothing();
    void keyOthersMayWriteEnds();
    void integersAndPrintMode_data();
    void integersAndPrintMode();
    void stringsReachTheContext();
    void centralConnectionRefused_data();
    void centralConnectionRefused();
    void firstRunResult_data();
    void firstRunResult();
    void firstRunStandInClosedEnds();
    void associationDatabaseByGovId_data();
    void associationDatabaseByGovId();
    void missingConfigNamesWhereItLooked();
    void badCipherAffixEnds();
    void unusableTlsSettingEnds_data();
    void unusableTlsSettingEnds();

private:
    // Opens or creates the key and writes each pair as a string; a failed QVERIFY here returns
    // only from this helper, so the test is marked failed but keeps running.
    void writeKey(const QHash<QString, QString> &values);
    // Answers "<no key>" when the key cannot be opened, so a comparison then fails visibly instead
    // of matching an empty value.
    QString keyValue(const QString &name);
    // Holds the settings key for the whole run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_home;
    // Snapshot of the config values that tests overwrite with AppConfig::setValue; init puts it
    // back so one test's change never reaches the next.
    QHash<QString, QString> m_conf;
};

void TestStartup::initTestCase()
{
    QString why;
    // QSKIP in initTestCase skips every test in the class, with the reason TestDb gave.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    // Set before any key is opened, so the key's path falls under the temporary folder rather than
    // the user's real config.
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    for (const char *k : {"host", "port", "tls", "ca_file", "central_password", "association_suffix"})
        m_conf.insert(QStringLiteral("server/") + QLatin1String(k),
                      AppConfig::value(QStringLiteral("server"), QLatin1String(k)));
    for (const char *k : {"key", "prefix", "suffix"})
        m_conf.insert(QStringLiteral("cipher/") + QLatin1String(k),
                      AppConfig::value(QStringLiteral("cipher"), QLatin1String(k)));
    m_conf.insert(QStringLiteral("test/gov_pass"),
                  AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass")));
}

void TestStartup::init()
{
    // Undoes the host, port, tls, ca_file, password and prefix changes made by earlier tests.
    AppConfig::setValues(m_conf);
    ResetContext();
    // Each test starts with no key; missingKeyEndsAndCreatesNothing depends on this.
    QFile::remove(SettingsKey::filePath());
    // Forced to connected so that only offlineEnds takes the offline path.
    SetInternetConnectedOverride(true);
    // A fresh module per test, so FDData or FDGov left open by an earlier test cannot make a later
    // one pass.
    DM = new TDM;
}

void TestStartup::cleanup()
{
    delete DM;
    SetInternetConnectedOverride(std::nullopt);
    // Clears the runner set by firstRunResult, so firstRunStandInClosedEnds gets the real setup
    // dialog.
    TDM::SetSetupRunner(nullptr);
}

void TestStartup::writeKey(const QHash<QString, QString> &values)
{
    SettingsKey key;
    QVERIFY(key.openOrCreate());
    for (auto it = values.begin(); it != values.end(); ++it)
        key.writeString(it.key(), it.value());
}

QString TestStartup::keyValue(const QString &name)
{
    SettingsKey key;
    return key.openExisting() ? key.readString(name) : QStringLiteral("<no key>");
}

void TestStartup::offlineEnds()
{
    // A nonzero PID, so the key is usable and the offline check is what ends start-up.
    writeKey({{QStringLiteral("PID"), QStringLiteral("7")}});
    SetInternetConnectedOverride(false);
    MessageScript script;
    script.expect(kOffline);
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    QVERIFY(!DM->FDData.isOpen());
}

// The program's log says how a key is written.
void TestStartup::missingKeyEndsAndCreatesNothing()
{
    const QString log = m_home.filePath(QStringLiteral("state/pelmora.log"));
    QVERIFY(ProgramLog::start(log));
    // The guard stops the log even when a QVERIFY below returns early.
    const auto stopLog = qScopeGuard([] { ProgramLog::stop(); });
    MessageScript script;
    script.expect(kNotInstalled);
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    // Start-up must report the missing key without creating one.
    QVERIFY(!SettingsKey::exists());
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    QVERIFY2(written.contains(QStringLiteral("start-up: no settings key ") + SettingsKey::filePath()),
             qPrintable(written));
    QVERIFY2(written.contains(QLatin1String("--first-key")), qPrintable(written));
}

// A key in a folder another user may write is refused before a value of it is read.
void TestStartup::keyOthersMayWriteEnds()
{
    writeKey({{QStringLiteral("PID"), QStringLiteral("7")}, {QStringLiteral("SC"), QStringLiteral("T0001")}});
    const QString folder = QFileInfo(SettingsKey::filePath()).absolutePath();
    // Adds write, read and search rights for others to the key's folder.
    QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOther | QFile::ReadOther |
                                              QFile::ExeOther));
    const auto restore = qScopeGuard(
        [folder] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    MessageScript script;
    script.expect(QStringLiteral("설정 파일을 사용할 수 없습니다.\r\r") + folder);
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    // An empty shop number shows that SC was never read from the refused key.
    QVERIFY(TestDealer::dealer().shopNo.isEmpty());
    QVERIFY(!DM->FDData.isOpen());
}

void TestStartup::integersAndPrintMode_data()
{
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("prt"); // "<none>" = value absent
    QTest::addColumn<QString>("prtAfter");
    QTest::addColumn<int>("printMode");

    // A missing or non-integer Prt is stored back as "0" and gives print mode 0. A shop number
    // starting with 45, such as "4512", gives mode 1 whatever Prt says, while Prt stays "0".
    // "1245" shows that a 45 anywhere else has no effect.
    QTest::newRow("Prt missing") << "1001"
                                 << "<none>"
                                 << "0" << 0;
    QTest::newRow("Prt not an integer") << "1001"
                                        << "abc"
                                        << "0" << 0;
    QTest::newRow("Prt 1") << "1001"
                           << "1"
                           << "1" << 1;
    QTest::newRow("45 prefix forces printer") << "4512"
                                              << "0"
                                              << "0" << 1;
    QTest::newRow("45 prefix and Prt missing") << "4512"
                                               << "<none>"
                                               << "0" << 1;
    QTest::newRow("45 further on") << "1245"
                                   << "0"
                                   << "0" << 0;
}

void TestStartup::integersAndPrintMode()
{
    QFETCH(QString, shopNo);
    QFETCH(QString, prt);
    QFETCH(QString, prtAfter);
    QFETCH(int, printMode);
    QHash<QString, QString> values{{QStringLiteral("SC"), shopNo},
                                   {QStringLiteral("PID"), QStringLiteral("7")}};
    if (prt != QLatin1String("<none>"))
        values.insert(QStringLiteral("Prt"), prt);
    writeKey(values);

    QVERIFY(DM->DataModuleCreate());
    QCOMPARE(gPrintMode, printMode);
    QCOMPARE(keyValue(QStringLiteral("Prt")), prtAfter);
    // With no OF in the key, start-up writes "0" and the office kind is 0.
    QCOMPARE(keyValue(QStringLiteral("OF")), QStringLiteral("0"));
    QCOMPARE(gOfficeKind, 0);
}

void TestStartup::stringsReachTheContext()
{
    // Every string value the key can carry, so each can be traced to its global or dealer field
    // below.
    writeKey({{QStringLiteral("GU"), QStringLiteral("http://gov.example")},
              {QStringLiteral("GI"), QStringLiteral("vxshop")},
              {QStringLiteral("GP"), QStringLiteral("secret")},
              {QStringLiteral("SC"), QStringLiteral("1001")},
              {QStringLiteral("CN"), QStringLiteral("카운터PC")},
              {QStringLiteral("SN"), QStringLiteral("대구모터스")},
              {QStringLiteral("PID"), QStringLiteral("123")},
              {QStringLiteral("OF"), QStringLiteral("1")}});
    QVERIFY(DM->DataModuleCreate());
    QCOMPARE(gGovURL, QStringLiteral("http://gov.example"));
    QCOMPARE(TestDealer::dealer().govId, QStringLiteral("vxshop"));
    QCOMPARE(gGovPass, QStringLiteral("secret"));
    QCOMPARE(TestDealer::dealer().shopNo, QStringLiteral("1001"));
    QCOMPARE(gComName, QStringLiteral("카운터PC"));
    QCOMPARE(TestDealer::dealer().shopShortName, QStringLiteral("대구모터스"));
    QCOMPARE(gPrgID, QStringLiteral("123"));
    QCOMPARE(gOfficeKind, 1);
    QVERIFY(DM->FDData.isOpen());
    // The central connection must have selected the main database.
    QCOMPARE(TestDb::scalar(DM->FDData, QStringLiteral("SELECT DATABASE()")).toString(),
             QStringLiteral("QUORVEN"));
}

// The message says why the main server could not be connected, between the two lines of its own.
void TestStartup::centralConnectionRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");
    QTest::newRow("wrong password")
        << "central_password"
        << "wrong"
        << "서버가 계정 GRMEVpla의 접속을 거절했습니다.\r계정의 암호가 맞지 않거나 이 "
           "컴퓨터에서 쓸 수 없는 계정입니다. 전산 담당자에게 알려 주세요.";
    QTest::newRow("nothing listening")
        << "port"
        << "1"
        << "서버에 연결할 수 없습니다.\r데이터베이스 서버(127.0.0.1:1)가 응답하지 "
           "않습니다. 네트워크 연결을 확인하고 잠시 후 다시 시도해 주세요. 계속되면 전산 "
           "담당자에게 알려 주세요.";
}

void TestStartup::centralConnectionRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, why);
    writeKey({{QStringLiteral("PID"), QStringLiteral("7")}});
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    AppConfig::setValue(QStringLiteral("server"), key, value);
    MessageScript script;
    // The reason from the row is wrapped between the fixed opening line and the closing line.
    script.expect(QStringLiteral("현재 컴퓨터가 메인 서버에 연결이 되지 않습니다,\r\r") + why +
                  QStringLiteral("\r\r프로그램을 종료합니다."));
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    QVERIFY(!DM->FDData.isOpen());
}

void TestStartup::firstRunResult_data()
{
    // PID "0" runs the setup runner, and its result decides the outcome: 1 goes on, 2 ends. PID 15
    // never runs it, so its result of 2 is unused.
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("PID 0, OK") << "0" << 1 << true << true;
    QTest::newRow("PID 0, cancelled") << "0" << 2 << true << false;
    QTest::newRow("configured") << "15" << 2 << false << true;
}

void TestStartup::firstRunResult()
{
    QFETCH(QString, pid);
    QFETCH(int, result);
    QFETCH(bool, runs);
    QFETCH(bool, goesOn);
    writeKey({{QStringLiteral("PID"), pid}});
    bool ran = false;
    bool centralOpenFirst = false;
    // Records whether the runner ran and whether FDData was already open, which shows the central
    // connection is made before first-run setup.
    TDM::SetSetupRunner([&]() {
        ran = true;
        centralOpenFirst = DM->FDData.isOpen();
        return result;
    });
    QCOMPARE(DM->DataModuleCreate(), goesOn);
    QCOMPARE(ran, runs);
    if (runs)
        QVERIFY(centralOpenFirst);
}

void TestStartup::firstRunStandInClosedEnds()
{
    writeKey({{QStringLiteral("PID"), QStringLiteral("0")}});
    // With no runner set, the real dialog appears; the helper checks it is FrmSetup and rejects
    // it, and start-up must then end.
    ModalHelper closer([](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("FrmSetup"));
        qobject_cast<QDialog *>(w)->reject();
    });
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(closer.ran());
}

void TestStartup::associationDatabaseByGovId_data()
{
    // The three known ids each map to their own database. "zzshop" fails, and so does "VXSHOP",
    // which makes the lookup case-sensitive.
    QTest::addColumn<QString>("govId");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QString>("database");
    QTest::newRow("vxshop") << "vxshop" << true << "VXDATA";
    QTest::newRow("bsshop") << "bsshop" << true << "BSDATA";
    QTest::newRow("sagshop") << "sagshop" << true << "SAGDATA";
    QTest::newRow("unknown id") << "zzshop" << false << "";
    QTest::newRow("wrong case") << "VXSHOP" << false << "";
}

void TestStartup::associationDatabaseByGovId()
{
    QFETCH(QString, govId);
    QFETCH(bool, connects);
    QFETCH(QString, database);
    // FDGovConnect is called directly without start-up, so the id and password start-up would set
    // are filled in by hand.
    TestDealer::dealer().govId = govId;
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    QCOMPARE(DM->FDGovConnect(), connects);
    if (connects) {
        QCOMPARE(TestDb::scalar(DM->FDGov, QStringLiteral("SELECT DATABASE()")).toString(), database);
        // A second call on an open connection still reports success.
        QVERIFY(DM->FDGovConnect()); // already connected
    }
}

void TestStartup::missingConfigNamesWhereItLooked()
{
    QHash<QString, QString> none;
    AppConfig::setValues(none);
    QString error;
    // The variable is restored right after load, so it does not reach later tests.
    const QByteArray saved = qgetenv("PELMORA_CONF");
    qputenv("PELMORA_CONF", QByteArray("/nonexistent/pelmora.conf"));
    const bool loaded = AppConfig::load(&error);
    qputenv("PELMORA_CONF", saved);
    QVERIFY(!loaded);
    // The error lists the place it searched, after the fixed label.
    QVERIFY(error.contains(QStringLiteral("찾아본 위치:\r/nonexistent/pelmora.conf")));
    // With PELMORA_CONF set, no other place is searched, so none is named.
    QVERIFY2(!error.contains(QStringLiteral("/etc/pelmora")), qPrintable(error));
}

void TestStartup::badCipherAffixEnds()
{
    writeKey({{QStringLiteral("PID"), QStringLiteral("7")}});
    // A one-character non-ASCII prefix makes start-up fail; the message checked for here is only
    // the setting's name.
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("가"));
    MessageScript script;
    script.expect(QStringLiteral("prefix"));
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    QVERIFY(!DM->FDData.isOpen());
}

// The message names the setting; the program never goes on in clear text.
void TestStartup::unusableTlsSettingEnds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // "on" is not an accepted tls mode. A missing ca_file path names that setting. An empty
    // ca_file falls back to the system CAs, which did not sign the test server's certificate.
    QTest::newRow("misspelt mode") << "tls"
                                   << "on"
                                   << "[server] tls 설정은";
    QTest::newRow("CA file missing") << "ca_file"
                                     << "/nonexistent/ca.crt"
                                     << "[server] ca_file";
    // The system CAs did not sign the test server's certificate.
    QTest::newRow("CA that did not sign the server")
        << "ca_file"
        << ""
        << "메인 서버에 연결이 되지 않습니다,\r\r서버의 보안 인증서를 믿을 수 없어 연결하지 "
           "않았습니다.\r인증서에 "
           "서명한 기관(CA)을 이 컴퓨터가 알지 못합니다. 전산 담당자에게 알려 주세요 (pelmora.conf [server] "
           "ca_file = 시스템 CA).\r\r프로그램을 종료합니다.";
}

void TestStartup::unusableTlsSettingEnds()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    writeKey({{QStringLiteral("PID"), QStringLiteral("7")}});
    // Every row starts from verify mode; the tls row then overwrites it with "on".
    AppConfig::setValue(QStringLiteral("server"), QStringLiteral("tls"), QStringLiteral("verify"));
    AppConfig::setValue(QStringLiteral("server"), key, value);
    MessageScript script;
    script.expect(shown);
    QVERIFY(!DM->DataModuleCreate());
    QVERIFY(script.allShown());
    QVERIFY(!DM->FDData.isOpen());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
