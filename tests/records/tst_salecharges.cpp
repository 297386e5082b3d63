#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/SaleCharges.h"
#include "support/TestDb.h"

#include <QTest>

// Point charges of the sale report and the dealer purchase, the balance and the contract-number rules.
class TestSaleCharges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void chargeRule_data();
    void chargeRule();
    void chargingAssociation_data();
    void chargingAssociation();
    void conNoRules_data();
    void conNoRules();
    void balanceCaption();
    void chargeOfADeal_data();
    void chargeOfADeal();
    void balanceWithoutRowsIsZero();

private:
    std::unique_ptr<SqlConnection> m_admin;
};

namespace {
const QString kShop = QStringLiteral("ZS01");
}

void TestSaleCharges::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        return; // the database tests skip themselves
    QVERIFY(TestDb::loadConfig());
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    gGovID = QStringLiteral("vxshop");
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    DM = new TDM;
    QVERIFY(DM->FDDataConnect());
    QVERIFY(DM->FDGovConnect());
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"), {{"S", kShop}});
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestSaleCharges::cleanup()
{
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

void TestSaleCharges::chargeRule_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points");
    QTest::newRow("55 person") << "55" << false << "1"
                               << "개인" << 600;
    QTest::newRow("55 with contract numbers") << "55" << true << "1"
                                              << "법인" << 600;
    QTest::newRow("12 export") << "12" << false << "1"
                               << "수출" << 1400;
    QTest::newRow("10 export not charged") << "10" << false << "1"
                                           << "수출" << 0;
    QTest::newRow("10 corporation") << "10" << true << "1"
                                    << "법인" << 2000;
    QTest::newRow("31 person") << "31" << false << "1"
                               << "개인" << 3000;
    QTest::newRow("14 without contract numbers") << "14" << false << "1"
                                                 << "개인" << 1600;
    QTest::newRow("14 with contract numbers") << "14" << true << "1"
                                              << "개인" << 0;
    QTest::newRow("14 complex 268") << "14" << false << "268"
                                    << "개인" << 0;
    QTest::newRow("99 without contract numbers") << "99" << false << "268"
                                                 << "법인" << 1600;
    QTest::newRow("99 with contract numbers") << "99" << true << "1"
                                              << "개인" << 0;
    QTest::newRow("80 without contract numbers") << "80" << false << "1"
                                                 << "개인" << 5000;
    QTest::newRow("80 with contract numbers") << "80" << true << "1"
                                              << "개인" << 0;
    QTest::newRow("12 scrapped") << "12" << false << "1"
                                 << "폐차" << 0;
    QTest::newRow("55 scrapped") << "55" << false << "1"
                                 << "폐차" << 0;
    QTest::newRow("80 purchase not printed") << "80" << false << "1"
                                             << "미인쇄" << 0;
    QTest::newRow("12 purchase not printed") << "12" << false << "1"
                                             << "미인쇄" << 0;
    QTest::newRow("13 never") << "13" << false << "1"
                              << "개인" << 0;
    QTest::newRow("16 never") << "16" << false << "1"
                              << "개인" << 0;
    QTest::newRow("no kind") << "55" << false << "1"
                             << "" << 0;
}

void TestSaleCharges::chargeRule()
{
    QFETCH(QString, gov);
    QFETCH(bool, conNoYN);
    QFETCH(QString, danji);
    QFETCH(QString, kind);
    QFETCH(int, points);
    QCOMPARE(SaleChargePoints(gov, conNoYN, danji, kind), points);
}

void TestSaleCharges::chargingAssociation_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<bool>("charging");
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
    QCOMPARE(PointBalanceCaption(1234567), QStringLiteral("[ 잔여포인트 : 1,234,567 ]"));
    QCOMPARE(PointBalanceCaption(0), QStringLiteral("[ 잔여포인트 : 0 ]"));
    QCOMPARE(PointBalanceCaption(-1600), QStringLiteral("[ 잔여포인트 : -1,600 ]"));
}

void TestSaleCharges::chargeOfADeal_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("minBalance");
    QTest::newRow("55") << "55" << false << false << "개인" << 600 << 600;
    QTest::newRow("12 export") << "12" << false << false << "수출" << 1400 << 1400;
    QTest::newRow("10 limit below the charge") << "10" << false << false << "법인" << 2000 << 1000;
    QTest::newRow("10 purchase") << "10" << false << true << "법인" << 2000 << 1000;
    QTest::newRow("31") << "31" << false << false << "개인" << 3000 << 3000;
    QTest::newRow("14 sale") << "14" << false << false << "개인" << 1600 << 1600;
    QTest::newRow("14 purchase unchecked") << "14" << false << true << "법인" << 1600 << 0;
    QTest::newRow("99 purchase") << "99" << false << true << "법인" << 1600 << 1600;
    QTest::newRow("80 purchase") << "80" << false << true << "개인" << 5000 << 5000;
    QTest::newRow("80 with contract numbers") << "80" << true << false << "개인" << 0 << 0;
    QTest::newRow("99 purchase not printed") << "99" << false << true << "미인쇄" << 0 << 0;
    QTest::newRow("55 scrapped") << "55" << false << false << "폐차" << 0 << 0;
    QTest::newRow("13 checked, never charged") << "13" << false << false << "개인" << 0 << 0;
}

// What the sale save books with the deal: the charge and the balance the deal needs for it.
void TestSaleCharges::chargeOfADeal()
{
    QFETCH(QString, gov);
    QFETCH(bool, conNoYN);
    QFETCH(bool, purchase);
    QFETCH(QString, kind);
    gGovNo = gov;
    gConNoYN = conNoYN;
    gDanjiNo = QStringLiteral("1");
    const SaleCharge charge = SaleChargeOf(purchase ? SaleMode::DealerPurchase : SaleMode::SaleReport, kind);
    QTEST(charge.points, "points");
    QTEST(charge.minBalance, "minBalance");
}

void TestSaleCharges::balanceWithoutRowsIsZero()
{
    if (!m_admin)
        QSKIP("no test database");
    QCOMPARE(PointBalance(kShop), 0LL);
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, TotalPoint)"
                       " VALUES (:S, '20250101', NOW(), '충전', '충전', 700, 700),"
                       " (:S, '20250102', NOW() - INTERVAL 1 DAY, '사용', '매도신고', -600, 100)"),
        {{"S", kShop}});
    // The newest row is the one with the highest Seq, not the latest date.
    QCOMPARE(PointBalance(kShop), 100LL);
}

QTEST_MAIN(TestSaleCharges)
#include "tst_salecharges.moc"
