#include "inspection/CarCheckFields.h"
#include "support/TestDb.h"

#include <QTest>

// The inspection record's save procedures on the real server, called as the central account.
class TestCarCheckProcs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void parameterOrder_data();
    void parameterOrder();
    void recordReplacedByKey_data();
    void recordReplacedByKey();
    void valuationRouting_data();
    void valuationRouting();
    void textsStoredUnchanged();

private:
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_gov; // the association account writes the records
};

namespace {
const QString kShop = QStringLiteral("9731");

void callDirect(SqlConnection &c, const QVariantHash &values)
{
    const QStringList &params = CarCheckFields::DirectSaveParams();
    SqlQuery q(c, CarCheckFields::CallText(QStringLiteral("CarCheck.SP_CarCheck_Direct_Save"), params));
    for (const QString &name : params)
        q.bind(name, QString());
    for (const char *name :
         {"CompanyCode", "Code", "EmpNo", "InAmt", "CarCode", "JesiModelCode", "ModelCode"})
        q.bind(QLatin1String(name), 0);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

void callInvest(SqlConnection &c, const QVariantHash &values)
{
    const QStringList &params = CarCheckFields::InvestSaveParams();
    SqlQuery q(c, CarCheckFields::CallText(QStringLiteral("CarCheck.SP_CarCheck_Invest_Save"), params));
    for (const QString &name : params)
        q.bind(name, CarCheckFields::InvestAmounts().contains(name) ? QVariant(0) : QVariant(QString()));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}
} // namespace

void TestCarCheckProcs::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("CarCheck"));
    m_gov = TestDb::association(QStringLiteral("vxshop"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{"S", kShop}});
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO VXDATA.TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestCarCheckProcs::cleanupTestCase()
{
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_ShopInfo WHERE ShopNo = :S"),
                     {{"S", kShop}});
}

void TestCarCheckProcs::cleanup()
{
    if (!m_admin)
        return;
    for (const char *table :
         {"TBL_CarCheck_Direct_2018", "TBL_CarCheck_Invest", "TBL_CarCheck_Invest_Direct"})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(QLatin1String(table)),
                     {{QStringLiteral("S"), kShop}});
}

void TestCarCheckProcs::parameterOrder_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("direct") << "SP_CarCheck_Direct_Save" << CarCheckFields::DirectSaveParams();
    QTest::newRow("invest") << "SP_CarCheck_Invest_Save" << CarCheckFields::InvestSaveParams();
}

void TestCarCheckProcs::parameterOrder()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, names);
    SqlQuery q(
        *m_admin,
        QStringLiteral("SELECT PARAMETER_NAME FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = "
                       "'CarCheck' AND SPECIFIC_NAME = :P ORDER BY ORDINAL_POSITION"),
        {{QStringLiteral("P"), procedure}});
    q.open();
    QStringList stored;
    for (q.first(); !q.eof(); q.next())
        stored.append(q.str(0).mid(1)); // without the "p" of every parameter
    QCOMPARE(stored, names);
}

void TestCarCheckProcs::recordReplacedByKey_data()
{
    QTest::addColumn<QString>("firstNo");
    QTest::addColumn<QString>("oldNo"); // what the second save passes as OldCarCheckNo
    QTest::addColumn<QString>("secondNo");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("same number, no old number") << "A100"
                                                << ""
                                                << "A100" << QStringList{"A100"};
    QTest::newRow("same number, old number") << "A100"
                                             << "A100"
                                             << "A100" << QStringList{"A100"};
    QTest::newRow("renumbered") << "A100"
                                << "A100"
                                << "A200" << QStringList{"A200"};
    // Without the old number the renumbered record is a second one.
    QTest::newRow("renumbered without old number") << "A100"
                                                   << ""
                                                   << "A200" << QStringList{"A100", "A200"};
}

void TestCarCheckProcs::recordReplacedByKey()
{
    QFETCH(QString, firstNo);
    QFETCH(QString, oldNo);
    QFETCH(QString, secondNo);
    QFETCH(QStringList, stored);
    const auto save = [&](const QString &no, const QString &old, const QString &etc) {
        callDirect(
            *m_gov,
            {{"BaseNo", "77"}, {"ShopNo", kShop}, {"CarCheckNo", no}, {"OldCarCheckNo", old}, {"Etc", etc}});
    };
    save(firstNo, QString(), QStringLiteral("first"));
    // Another car of the dealer with the same number stays untouched.
    callDirect(*m_gov, {{"BaseNo", "78"}, {"ShopNo", kShop}, {"CarCheckNo", firstNo}});
    save(secondNo, oldNo, QStringLiteral("second"));
    SqlQuery q(
        *m_admin,
        QStringLiteral("SELECT CarCheckNo, Etc, InDate FROM TBL_CarCheck_Direct_2018 WHERE ShopNo = :S AND "
                       "BaseNo = '77' ORDER BY CarCheckNo"),
        {{QStringLiteral("S"), kShop}});
    q.open();
    QStringList numbers;
    for (q.first(); !q.eof(); q.next()) {
        numbers.append(q.str(0));
        QVERIFY(!q.isNull(QStringLiteral("InDate")));
    }
    QCOMPARE(numbers, stored);
    q.setRow(numbers.indexOf(secondNo));
    QCOMPARE(q.str(QStringLiteral("Etc")), QStringLiteral("second"));
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_CarCheck_Direct_2018 WHERE ShopNo = :S "
                                           "AND BaseNo = '78'"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             1);
}

void TestCarCheckProcs::valuationRouting_data()
{
    QTest::addColumn<QString>("prgGbn");
    QTest::addColumn<QString>("table");
    QTest::newRow("station") << "성능장"
                             << "TBL_CarCheck_Invest";
    QTest::newRow("dealer") << "제시매도"
                            << "TBL_CarCheck_Invest_Direct";
    QTest::newRow("agency import") << "기술인협회"
                                   << "TBL_CarCheck_Invest_Direct";
}

void TestCarCheckProcs::valuationRouting()
{
    QFETCH(QString, prgGbn);
    QFETCH(QString, table);
    const QString other = table == QLatin1String("TBL_CarCheck_Invest")
                              ? QStringLiteral("TBL_CarCheck_Invest_Direct")
                              : QStringLiteral("TBL_CarCheck_Invest");
    for (int total : {10, 20})
        callInvest(*m_gov, {{"BaseNo", "77"},
                            {"CompanyCode", "0"},
                            {"CarCheckNo", "B1"},
                            {"ShopNo", kShop},
                            {"ToTalAmt", total},
                            {"PrgGbn", prgGbn}});
    const auto count = [&](const QString &t) {
        return TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ShopNo = :S").arg(t),
                              {{QStringLiteral("S"), kShop}})
            .toInt();
    };
    QCOMPARE(count(table), 1); // the second save replaced the first
    QCOMPARE(count(other), 0);
    QCOMPARE(TestDb::scalar(*m_admin, QStringLiteral("SELECT ToTalAmt FROM %1 WHERE ShopNo = :S").arg(table),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             20);
}

void TestCarCheckProcs::textsStoredUnchanged()
{
    const QString text = QStringLiteral("좌측 'A' 필러\r\n교환 \"확인\"; --");
    callDirect(*m_gov, {{"BaseNo", "77"}, {"ShopNo", kShop}, {"CarCheckNo", "C1"}, {"Etc", text}});
    callInvest(*m_gov, {{"BaseNo", "77"},
                        {"CarCheckNo", "C1"},
                        {"ShopNo", kShop},
                        {"InvestEtc", text},
                        {"PrgGbn", QStringLiteral("제시매도")}});
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT Etc FROM TBL_CarCheck_Direct_2018 WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toString(),
             text);
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT InvestEtc FROM TBL_CarCheck_Invest_Direct WHERE ShopNo = :S"),
                       {{QStringLiteral("S"), kShop}})
            .toString(),
        text);
}

QTEST_GUILESS_MAIN(TestCarCheckProcs)
#include "tst_carcheckprocs.moc"
