/*
 * Tests the dealer point rules of the sale records: which gov, contract-number flag and complex
 * combinations charge points, the contract-number mask and enabling per gov, the balance caption
 * format, and the stored balance read. The pure rule checks run from data tables with no database.
 * The balance check needs a test database. In that case initTestCase creates a throwaway shop row,
 * cleanup empties its point rows after every test, and cleanupTestCase removes the shop. Without a
 * database, m_admin stays null and each of those steps does nothing or skips.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/SaleCharges.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QTest>

// The point check of the sale report and the dealer purchase, the balance and the contract-number rules.
class TestSaleCharges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void chargingAssociation_data();
    void chargingAssociation();
    void conNoRules_data();
    void conNoRules();
    void balanceCaption();
    void balanceWithoutRowsIsZero();

private:
    // Stays null when no test database is available; cleanup, cleanupTestCase and
    // balanceWithoutRowsIsZero check it before touching tables.
    std::unique_ptr<SqlConnection> m_admin;
};

namespace {
// Every row this test writes uses this shop number, so the deletes in cleanup and cleanupTestCase
// remove only test data.
const QString kShop = QStringLiteral("ZS01");
}

void TestSaleCharges::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        return; // the database tests skip themselves
    QVERIFY(TestDb::loadConfig());
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    QVERIFY(TestDealer::login({.gov = {}}));
    // Deleting before inserting lets a rerun succeed after an earlier run stopped before
    // cleanupTestCase and left the shop row behind.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"), {{"S", kShop}});
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestSaleCharges::cleanup()
{
    // Runs after every test function, so each test starts with no point rows for the test shop.
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kShop}});
}

void TestSaleCharges::cleanupTestCase()
{
    if (!m_admin)
        return;
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"), {{"S", kShop}});
    delete DM;
    DM = nullptr;
}

void TestSaleCharges::chargingAssociation_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<bool>("charging");
    // Each row pairs a gov code, contract-number flag and complex with the expected answer; for
    // "80" only the flag changes, and true turns charging off.
    QTest::newRow("55") << "55" << true << "1" << true;
    QTest::newRow("13") << "13" << false << "1" << true;
    QTest::newRow("14") << "14" << true << "1" << true;
    QTest::newRow("14 complex 268") << "14" << false << "268" << false;
    QTest::newRow("80 without contract numbers") << "80" << false << "1" << true;
    QTest::newRow("80 with contract numbers") << "80" << true << "1" << false;
    QTest::newRow("99") << "99" << true << "105" << true;
    QTest::newRow("16") << "16" << false << "1" << false;
    QTest::newRow("45") << "45" << false << "1" << false;
}

void TestSaleCharges::chargingAssociation()
{
    QFETCH(QString, gov);
    QFETCH(bool, conNoYN);
    QFETCH(QString, danji);
    QFETCH(bool, charging);
    QCOMPARE(IsPointChargingAssociation(gov, conNoYN, danji), charging);
}

void TestSaleCharges::conNoRules_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("enabled");
    // ConNoMask depends on the gov alone, while ConNoEnabled also takes the flag. For "14" and
    // "80" the flag decides; "16", "99", "13" and "55" are enabled without it; "10", "12", "31"
    // and "45" stay disabled with it.
    QTest::newRow("14 without") << "14" << false << "######;0;_" << false;
    QTest::newRow("14 with") << "14" << true << "######;0;_" << true;
    QTest::newRow("16") << "16" << false << "#######;0;_" << true;
    QTest::newRow("99") << "99" << false << "#######;0;_" << true;
    QTest::newRow("13") << "13" << false << "########;0;_" << true;
    QTest::newRow("80 without") << "80" << false << "61-########;0;_" << false;
    QTest::newRow("80 with") << "80" << true << "61-########;0;_" << true;
    QTest::newRow("10") << "10" << true << "##########;0;_" << false;
    QTest::newRow("12") << "12" << true << "##########;0;_" << false;
    QTest::newRow("31") << "31" << true << "##########;0;_" << false;
    QTest::newRow("45") << "45" << true << "##########;0;_" << false;
    QTest::newRow("55") << "55" << false << "##########;0;_" << true;
}

void TestSaleCharges::conNoRules()
{
    QFETCH(QString, gov);
    QFETCH(bool, conNoYN);
    QFETCH(QString, mask);
    QFETCH(bool, enabled);
    QCOMPARE(ConNoMask(gov), mask);
    QCOMPARE(ConNoEnabled(gov, conNoYN), enabled);
}

void TestSaleCharges::balanceCaption()
{
    // The caption groups thousands with commas, also for negatives: -1600 becomes "-1,600", and 0
    // shows no separator.
    QCOMPARE(PointBalanceCaption(1234567), QStringLiteral("[ 잔여포인트 : 1,234,567 ]"));
    QCOMPARE(PointBalanceCaption(0), QStringLiteral("[ 잔여포인트 : 0 ]"));
    QCOMPARE(PointBalanceCaption(-1600), QStringLiteral("[ 잔여포인트 : -1,600 ]"));
}

void TestSaleCharges::balanceWithoutRowsIsZero()
{
    if (!m_admin)
        QSKIP("no test database");
    // With no point rows the balance reads as 0.
    QCOMPARE(PointBalance(kShop), 0LL);
    // The first row has the later Indate (NOW) but is inserted first; the second row, one day
    // earlier, holds TotalPoint 100 after 700 - 600. A read ordered by date would return 700.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, TotalPoint)"
                       " VALUES (:S, '20250101', NOW(), '충전', '충전', 700, 700),"
                       " (:S, '20250102', NOW() - INTERVAL 1 DAY, '사용', '매도신고', -600, 100)"),
        {{"S", kShop}});
    // The newest row is the one with the highest Seq, not the latest date.
    QCOMPARE(PointBalance(kShop), 100LL);
}

// Supplies main(); the moc include below is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(TestSaleCharges)
#include "tst_salecharges.moc"
