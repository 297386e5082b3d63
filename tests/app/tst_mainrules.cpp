#include "app/MainRules.h"
#include "platform/Cipher.h"
#include "platform/PasswordHash.h"
#include "support/TestDb.h"

#include <QTest>

using namespace MainRules;

// The queries behind the main window's commands and switches.
class TestMainRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void shopIp_data();
    void shopIp();
    void unreadNotices();
    void logOutRow();
    void wonbuGate_data();
    void wonbuGate();
    void saleMgPassword_data();
    void saleMgPassword();

private:
    std::unique_ptr<SqlConnection> m_db;
    std::unique_ptr<SqlConnection> m_admin;
};

static const QString kShop = QStringLiteral("T7101");

void TestMainRules::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_db = TestDb::association();
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
}

void TestMainRules::init()
{
    if (!m_admin)
        return;
    const QVariantHash s{{QStringLiteral("S"), kShop}};
    for (const char *t : {"TBL_JH_Point", "TBL_JH_ShopSaleInfo", "TBL_JH_ShopInfo", "TBL_JH_LogInCom",
                          "TBL_JH_DocSubGroup", "TBL_JH_DocReadCheck"})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(QLatin1String(t)), s);
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID = 7101"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopIP WHERE DanjiNo = '71'"));
}

void TestMainRules::cleanupTestCase()
{
    init();
}

void TestMainRules::shopIp_data()
{
    QTest::addColumn<QString>("outIp");
    QTest::addColumn<bool>("registered");
    QTest::newRow("registered") << "203.0.113.7" << true;
    QTest::newRow("other ip") << "203.0.113.8" << false;
    QTest::newRow("empty ip") << "" << false;
}

void TestMainRules::shopIp()
{
    QFETCH(QString, outIp);
    QFETCH(bool, registered);
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopIP (DanjiNo, IP) VALUES ('71', '203.0.113.7'), ('71', '')"));
    SqlQuery q(m_db.get());
    QCOMPARE(ShopIpRegistered(q, QStringLiteral("71"), outIp), registered);
}

void TestMainRules::unreadNotices()
{
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DocSubGroup (GroupID, ShopNo) VALUES (7101, :S)"),
                 {{QStringLiteral("S"), kShop}});
    auto mail = [&](const QString &sub, const QVariant &cfm, const QString &use) {
        TestDb::exec(
            *m_admin,
            QStringLiteral(
                "INSERT INTO TBL_JH_DocMail (GovNo, GovSubNo, GroupID, DocGbn, DocTitle, CfmDay, UseYN) "
                "VALUES ('80', :Sub, 7101, '공지', 'T', :Cfm, :Use)"),
            {{QStringLiteral("Sub"), sub}, {QStringLiteral("Cfm"), cfm}, {QStringLiteral("Use"), use}});
        return TestDb::scalar(*m_admin, QStringLiteral("SELECT MAX(MailID) FROM TBL_JH_DocMail")).toInt();
    };
    mail(QStringLiteral("1"), QStringLiteral("20260301"), QStringLiteral("Y")); // all branches
    const int own = mail(QStringLiteral("3"), QStringLiteral("20260301"), QStringLiteral("Y"));
    mail(QStringLiteral("4"), QStringLiteral("20260301"), QStringLiteral("Y")); // another branch
    mail(QStringLiteral("3"), QVariant(), QStringLiteral("Y"));                 // not released
    mail(QStringLiteral("3"), QStringLiteral("20260301"), QStringLiteral("N")); // withdrawn
    SqlQuery q(m_db.get());
    QCOMPARE(UnreadNoticeCount(q, kShop, QStringLiteral("3")), 2);
    TestDb::exec(*m_admin, QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, :M)"),
                 {{QStringLiteral("S"), kShop}, {QStringLiteral("M"), own}});
    QCOMPARE(UnreadNoticeCount(q, kShop, QStringLiteral("3")), 1);
    QCOMPARE(UnreadNoticeCount(q, QStringLiteral("T7199"), QStringLiteral("3")), 0);
}

void TestMainRules::logOutRow()
{
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO TBL_JH_LogInCom (ShopNo, PrgID, Status, LastLogTime) VALUES "
            "(:S, 'PC1', '접속', '2026-01-01 09:00:00'), (:S, 'PC2', '접속', '2026-01-01 09:00:00')"),
        {{QStringLiteral("S"), kShop}});
    SqlQuery q(m_db.get());
    WriteLogOut(q, kShop, QStringLiteral("PC1"));
    QCOMPARE(TestDb::scalar(
                 *m_admin,
                 QStringLiteral("SELECT Status FROM TBL_JH_LogInCom WHERE ShopNo = :S AND PrgID = 'PC1'"),
                 {{QStringLiteral("S"), kShop}})
                 .toString(),
             QStringLiteral("종료"));
    QCOMPARE(TestDb::scalar(
                 *m_admin,
                 QStringLiteral("SELECT Status FROM TBL_JH_LogInCom WHERE ShopNo = :S AND PrgID = 'PC2'"),
                 {{QStringLiteral("S"), kShop}})
                 .toString(),
             QStringLiteral("접속"));
    QVERIFY(TestDb::scalar(*m_admin,
                           QStringLiteral("SELECT LastLogTime > '2026-01-01 09:00:00' FROM TBL_JH_LogInCom "
                                          "WHERE ShopNo = :S AND PrgID = 'PC1'"),
                           {{QStringLiteral("S"), kShop}})
                .toBool());
}

void TestMainRules::wonbuGate_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("wonbuYN");
    QTest::addColumn<int>("balance"); // -1: no point row
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("showPoints");
    QTest::newRow("12 without register right")
        << "12" << false << 500 << "상세원부 이용불가 상사 입니다.\r\r조합에 문의 하세요.." << false;
    QTest::newRow("12 with register right") << "12" << true << -1 << "" << false;
    QTest::newRow("80 needs no points") << "80" << false << -1 << "" << false;
    QTest::newRow("10 no point row") << "10" << false << -1
                                     << "사용할 수 있는 포인트가 없습니다.\r\r충전후 사용 하세요." << false;
    QTest::newRow("10 with 99") << "10" << false << 99
                                << "사용할 수 있는 포인트가 99 입니다\r\r충전후 사용 하세요." << false;
    QTest::newRow("10 with 100") << "10" << false << 100 << "" << true;
    QTest::newRow("55 with 30") << "55" << false << 30
                                << "사용할 수 있는 포인트가 30 입니다\r\r충전후 사용 하세요." << false;
    QTest::newRow("55 with 1,234") << "55" << false << 1234 << "" << true;
}

void TestMainRules::wonbuGate()
{
    QFETCH(QString, gov);
    QFETCH(bool, wonbuYN);
    QFETCH(int, balance);
    QFETCH(QString, message);
    QFETCH(bool, showPoints);
    if (balance >= 0) {
        // An older row with another balance shows that the newest one counts.
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) "
                                    "VALUES (:S, NOW(), 0, 99999)"),
                     {{QStringLiteral("S"), kShop}});
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) "
                                    "VALUES (:S, NOW(), 0, :B)"),
                     {{QStringLiteral("S"), kShop}, {QStringLiteral("B"), balance}});
    }
    SqlQuery q(m_db.get());
    const WonbuGate g = CheckWonbuGate(q, gov, kShop, wonbuYN);
    QCOMPARE(g.message, message);
    QCOMPARE(g.showPoints, showPoints);
    if (showPoints)
        QCOMPARE(g.balance, (long long)balance);
}

void TestMainRules::saleMgPassword_data()
{
    QTest::addColumn<QString>("stored"); // "<none>": no row; "<hash>": protected form of "관리1"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::newRow("hashed, right") << "<hash>"
                                   << "관리1" << true;
    QTest::newRow("hashed, wrong") << "<hash>"
                                   << "관리2" << false;
    QTest::newRow("legacy plain, right") << "plain9"
                                         << "plain9" << true;
    QTest::newRow("legacy plain, not trimmed") << "plain9"
                                               << "plain9 " << false;
    QTest::newRow("empty: program password") << ""
                                             << "1234" << true;
    QTest::newRow("no row: program password") << "<none>"
                                              << "1234" << true;
    QTest::newRow("no row: wrong program password") << "<none>"
                                                    << "4321" << false;
}

void TestMainRules::saleMgPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, match);
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, PrgPass) "
                       "VALUES ('80', :S, '시험상사', '시험', '영업', :P)"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("P"), EncryptText(kShop + QStringLiteral("서울1234"))}});
    if (stored != QLatin1String("<none>"))
        TestDb::exec(
            *m_admin, QStringLiteral("INSERT INTO TBL_JH_ShopSaleInfo (ShopNo, SaleMgPass) VALUES (:S, :P)"),
            {{QStringLiteral("S"), kShop},
             {QStringLiteral("P"),
              stored == QLatin1String("<hash>") ? HashSaleMgPass(QStringLiteral("관리1")) : stored}});
    SqlQuery q(m_db.get());
    QCOMPARE(SaleMgPasswordMatches(q, kShop, QStringLiteral("서울"), typed), match);
}

QTEST_GUILESS_MAIN(TestMainRules)
#include "tst_mainrules.moc"
