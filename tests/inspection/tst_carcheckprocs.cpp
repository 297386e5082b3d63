/*
 * Runs the inspection record's save procedures against a live database. When TestDb reports no
 * server the whole suite is skipped; otherwise an admin connection seeds and reads back rows, and
 * an association connection makes the calls under test. callDirect and callInvest bind every
 * parameter of the direct and valuation save procedures before the caller's own values, so each
 * case passes only the fields it checks. After each case every row of kShop except its dealer row
 * is removed, and the dealer row itself goes at the end of the suite. The cases cover parameter
 * order, replacement by record number, routing by PrgGbn, verbatim texts, and storing a relay
 * answer on a record and its car.
 */
#include "inspection/CarCheckFields.h"
#include "support/TestDb.h"

#include <QTest>

// The inspection record's save procedures on the real server, called as the association account.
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
    void sendResultStoredWithItsCar_data();
    void sendResultStoredWithItsCar();

private:
    // Admin connection for seeding, reading back and removing rows; it stays null when the suite
    // is skipped, which both clean-up slots check.
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_gov; // the association account writes the records
};

namespace {
// Dealer number of every row this suite writes, so removing its rows clears each case's leftovers.
const QString kShop = QStringLiteral("9731");

void callDirect(SqlConnection &c, const QVariantHash &values)
{
    const QStringList &params = CarCheckFields::DirectSaveParams();
    SqlQuery q(c, CarCheckFields::CallText(QStringLiteral("CarCheck.SP_CarCheck_Direct_Save"), params));
    // Every listed parameter starts as an empty string, so no placeholder is left unbound.
    for (const QString &name : params)
        q.bind(name, QString());
    // These numeric parameters get 0 in place of the empty string.
    for (const char *name :
         {"CompanyCode", "Code", "EmpNo", "InAmt", "CarCode", "JesiModelCode", "ModelCode"})
        q.bind(QLatin1String(name), 0);
    // The caller's values are bound last, over the defaults.
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

void callInvest(SqlConnection &c, const QVariantHash &values)
{
    const QStringList &params = CarCheckFields::InvestSaveParams();
    SqlQuery q(c, CarCheckFields::CallText(QStringLiteral("CarCheck.SP_CarCheck_Invest_Save"), params));
    // Parameters named in InvestAmounts default to 0 and all others to an empty string; the
    // caller's values are bound after.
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
    // Without a reachable server every case is skipped and m_admin stays null.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("CarCheck"));
    m_gov = TestDb::association(QStringLiteral("vxshop"));
    // Rows of kShop left over from an earlier run are removed first, so each run starts from just
    // the one dealer row inserted below.
    TestDb::removeDealerRows(*m_admin, {.shops = {kShop}});
    // The dealer is registered under GovNo '80' in VXDATA, the same association as the dealer 9732
    // seeded in sendResultStoredWithItsCar.
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO VXDATA.TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestCarCheckProcs::cleanupTestCase()
{
    // Null when initTestCase skipped, in which case there is nothing to remove.
    if (m_admin)
        TestDb::removeDealerRows(*m_admin, {.shops = {kShop}});
}

void TestCarCheckProcs::cleanup()
{
    if (!m_admin)
        return;
    // The dealer row of initTestCase stays for the next case.
    TestDb::removeDealerRows(*m_admin, {.shops = {kShop}}, {QStringLiteral("TBL_JH_ShopInfo")});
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
    // Reads the procedure's parameters in declared order; a name list out of step with the
    // procedure fails the compare below.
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
    // Each row saves firstNo, then saves secondNo passing oldNo as the old number; stored lists
    // the record numbers left for car 77, in number order.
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
    // Every save targets car 77 of kShop and tags Etc, so the test can tell which save wrote the
    // surviving row.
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
        // Each surviving row, whether inserted or replaced, must have an InDate.
        QVERIFY(!q.isNull(QStringLiteral("InDate")));
    }
    QCOMPARE(numbers, stored);
    // Rows come back ordered by CarCheckNo, the same order as numbers, so the index of secondNo
    // selects its row; in the renumbered-without-old-number row, A200 is at index 1.
    q.setRow(numbers.indexOf(secondNo));
    QCOMPARE(q.str(QStringLiteral("Etc")), QStringLiteral("second"));
    // The car-78 record with the same number is still its single row, so a replacement touches
    // only its own car.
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
    // The first PrgGbn value routes to TBL_CarCheck_Invest and the other two to
    // TBL_CarCheck_Invest_Direct.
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
    // The table the row must not reach is the other of the two valuation tables.
    const QString other = table == QLatin1String("TBL_CarCheck_Invest")
                              ? QStringLiteral("TBL_CarCheck_Invest_Direct")
                              : QStringLiteral("TBL_CarCheck_Invest");
    // Two saves share one key with totals 10 and then 20, so a single row holding 20 shows the
    // second replaced the first.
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
    // The text mixes quotes, a CR-LF line break, a semicolon and an SQL comment marker, so any
    // quoting or trimming on the way changes what comes back.
    const QString text = QStringLiteral("좌측 'A' 필러\r\n교환 \"확인\"; --");
    callDirect(*m_gov, {{"BaseNo", "77"}, {"ShopNo", kShop}, {"CarCheckNo", "C1"}, {"Etc", text}});
    // This PrgGbn routes to the dealer table, so the valuation text is read back from
    // TBL_CarCheck_Invest_Direct.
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

void TestCarCheckProcs::sendResultStoredWithItsCar_data()
{
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("shopBaseNo");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("recordLocked"); // another transaction holds the record row
    QTest::addColumn<QString>("refusal");   // empty: stored
    // MSG50000 is stored as accepted and any other code clears CheckSendYN; a car or dealer
    // outside the calling dealer's cars is refused with an error message, and a record row held by
    // another transaction makes the whole call fail.
    QTest::newRow("accepted") << kShop << "77"
                              << "MSG50000" << false << "";
    QTest::newRow("rejected clears the acceptance") << kShop << "77"
                                                    << "MSG40001" << false << "";
    QTest::newRow("car of another dealer") << kShop << "78"
                                           << "MSG50000" << false << "대장을 찾을 수 없습니다.";
    QTest::newRow("dealer of another association") << "9739"
                                                   << "77"
                                                   << "MSG50000" << false << "등록되지 않은 상사입니다.";
    QTest::newRow("record not written: car not either") << kShop << "77"
                                                        << "MSG50000" << true << "다시 저장해 주세요";
}

// The relay's answer is stored on the record and on its car in one transaction, for a car of the
// calling dealer only.
void TestCarCheckProcs::sendResultStoredWithItsCar()
{
    QFETCH(QString, shopNo);
    QFETCH(QString, shopBaseNo);
    QFETCH(QString, code);
    QFETCH(bool, recordLocked);
    QFETCH(QString, refusal);
    const QString other = QStringLiteral("9732");     // a dealer of the same association
    const QString elsewhere = QStringLiteral("9739"); // a dealer of another association only
    TestDb::Rows rows(*m_admin);
    // The other dealer shares GovNo 80 with kShop in VXDATA; the third sits in BSDATA under GovNo
    // 20.
    rows.insertRow(QStringLiteral("VXDATA.TBL_JH_ShopInfo"), {{"ShopNo", other}, {"GovNo", "80"}});
    rows.insertRow(QStringLiteral("BSDATA.TBL_JH_ShopInfo"), {{"ShopNo", elsewhere}, {"GovNo", "20"}});
    // Each entry is schema, dealer and car number; each gets a car row and a record row seeded as
    // already sent with code OLD, the values a car must keep when the call leaves it alone.
    const QList<QStringList> cars{
        {"VXDATA", kShop, "77"}, {"VXDATA", other, "78"}, {"BSDATA", elsewhere, "77"}};
    for (const QStringList &car : cars) {
        rows.insertRow(car[0] + QStringLiteral(".TBL_JH_DemoMaster"),
                       {{"ShopNo", car[1]},
                        {"BaseNo", car[2].toInt()},
                        {"State", QStringLiteral("제시(상사)")},
                        {"CarCheckNo", "S1"},
                        {"CheckSendYN", "Y"},
                        {"CheckSendDay", "20240101"}});
        // GovDB holds the schema name, which is how the check below pairs each record with the car
        // row of its own schema.
        rows.insertRow(QStringLiteral("TBL_CarCheck_Direct_2018"), {{"ShopNo", car[1]},
                                                                    {"BaseNo", car[2]},
                                                                    {"CarCheckNo", "S1"},
                                                                    {"MSGCode", "OLD"},
                                                                    {"CheckSendYN", "Y"},
                                                                    {"GovDB", car[0]}});
    }
    // Stays null unless the record is to be locked, and whether it is set decides the clean-up
    // after the call.
    std::unique_ptr<SqlConnection> holder;
    if (recordLocked) {
        // A second admin connection opens a transaction and locks kShop's record rows with FOR
        // UPDATE, holding them until the rollback below.
        holder = TestDb::admin();
        TestDb::exec(*holder, QStringLiteral("START TRANSACTION"));
        SqlQuery lock(
            *holder,
            QStringLiteral("SELECT Seq FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE ShopNo = :S FOR UPDATE"),
            {{QStringLiteral("S"), kShop}});
        lock.open();
        // With a one-second lock wait the association's call gives up quickly and raises an error
        // instead of waiting the server default.
        TestDb::exec(*m_gov, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    }
    QString error;
    try {
        // shopBaseNo fills both :B and :Car, so one value names the car on the record and in the
        // car row.
        SqlQuery q(*m_gov,
                   QStringLiteral("CALL SP_JH_CarCheckSendResultSave('1', 'S1', :S, :B, :Car, '123-45-67890',"
                                  " '몰던카', :Code, '처리', '20261215')"),
                   {{QStringLiteral("S"), shopNo},
                    {QStringLiteral("B"), shopBaseNo},
                    {QStringLiteral("Car"), shopBaseNo},
                    {QStringLiteral("Code"), code}});
        q.exec();
    } catch (const SqlError &e) {
        error = e.message();
    }
    if (holder) {
        // The timeout is restored before the rollback releases the locks, so later cases on m_gov
        // wait as usual.
        TestDb::exec(*m_gov, QStringLiteral("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
        TestDb::exec(*holder, QStringLiteral("ROLLBACK"));
    }
    // An empty refusal requires the call to succeed; otherwise the error message must contain the
    // refusal text.
    if (refusal.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.contains(refusal), qPrintable(error));

    // Only the code MSG50000 sets CheckSendYN to Y; any other code stores it empty, as the
    // rejected row expects.
    const QString yn = code == QLatin1String("MSG50000") ? QStringLiteral("Y") : QString();
    for (const QStringList &car : cars) {
        // Only kShop's car changes, and only when the call was not refused; the other dealers'
        // cars keep their seeded values even on success.
        const bool written = refusal.isEmpty() && car[1] == kShop;
        // Joins each car row to the record row with the same dealer and GovDB, expecting exactly
        // one pair per car.
        SqlQuery c(*m_admin,
                   QStringLiteral("SELECT IFNULL(D.CheckSendYN, ''), D.CheckSendDay, R.MSGCode,"
                                  " IFNULL(R.CheckSendYN, '') FROM %1.TBL_JH_DemoMaster D"
                                  " JOIN TBL_CarCheck_Direct_2018 R ON R.ShopNo = D.ShopNo AND R.GovDB = :G"
                                  " WHERE D.ShopNo = :S")
                       .arg(car[0]),
                   {{QStringLiteral("G"), car[0]}, {QStringLiteral("S"), car[1]}});
        c.open();
        QCOMPARE(c.recordCount(), 1);
        const QStringList stored{c.str(0), c.str(1), c.str(2), c.str(3)};
        // A written car holds the send flag, the call's day and its code across both rows; an
        // untouched one keeps Y, the seeded day, OLD and Y.
        QCOMPARE(stored, written ? (QStringList{yn, "20261215", code, yn})
                                 : (QStringList{"Y", "20240101", "OLD", "Y"}));
    }
}

QTEST_GUILESS_MAIN(TestCarCheckProcs)
#include "tst_carcheckprocs.moc"
