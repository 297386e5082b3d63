/*
 * Probes the server's own rules for what the two shared accounts may do, with the administrator
 * connection building fixtures and reading every result. Plain statements are tried directly;
 * procedures go through call(), which reads each procedure's parameters from information_schema
 * through the administrator, binds the named values on the chosen connection and leaves every
 * other IN parameter as an empty QVariant. The tests cover denied rights, point bookings and their
 * balance floor under concurrency, sale charges stored with the deal, association scoping of
 * inspection and listing rows, input checks on amounts, days, inspection numbers, buyer kinds and
 * receipt rows, and that a session's moved clock moves no stored day or number year. init gives
 * each test one dealer kShop in GovNo 80; cleanup removes every ZT dealer's rows and ZT-
 * inspection rows and restores m_govNo, which profile() changes.
 */
#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QDate>
#include <QLocale>
#include <QTest>
#include <atomic>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

// What the accounts may do on the server, tried as someone outside the program would: with the
// association account every dealer of the association shares, and with the central account whose
// password every installation holds. Dealer numbers "ZT..", inspection numbers "ZT-..".
class TestServerTrust : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole class when no test database is reachable; otherwise opens the administrator,
    // association and central connections.
    void initTestCase();
    // Runs before each test function and data row: one dealer kShop in GovNo 80, with no points
    // and no cars.
    void init();
    // Also the first step of init, so leftovers of an aborted run are removed before each test.
    void cleanup();

    void forbiddenStatements_data();
    void forbiddenStatements();
    void pointBookings_data();
    void pointBookings();
    void topUpIsTheAdministrations();
    // Sixteen association connections book register lookups at once against a balance that covers
    // ten.
    void parallelUsesCannotOverdraw();
    void saleChargeBookedWithTheDeal_data();
    void saleChargeBookedWithTheDeal();
    // Six connections report six sales at once against a balance that covers one charge.
    void parallelSalesCannotGoFree();
    void inspectionWritesStayInTheAssociation();
    void inspectionWritesNeedAnAssociationAccount();
    void listingRemovalOnlyOwnListing();
    void amountsRefused_data();
    void amountsRefused();
    void unknownDealerRefused_data();
    void unknownDealerRefused();
    void badInspectionNumberRefused_data();
    void badInspectionNumberRefused();
    void pastDaysNotAfterToday_data();
    void pastDaysNotAfterToday();
    void receiptLedgerNumber_data();
    void receiptLedgerNumber();
    void sessionClockMovesNoDay_data();
    void sessionClockMovesNoDay();
    void sessionClockMovesNoNumberYear_data();
    void sessionClockMovesNoNumberYear();
    void buyerKinds_data();
    void buyerKinds();
    void recordEditKeepsTheCharge_data();
    void recordEditKeepsTheCharge();
    void receiptKindRefused_data();
    void receiptKindRefused();
    void receiptFlagFollowsTheDocument_data();
    void receiptFlagFollowsTheDocument();
    void receiptIssuedInTheLog_data();
    void receiptIssuedInTheLog();
    void sendResultNeedsTheRecord_data();
    void sendResultNeedsTheRecord();
    void amountsStoredPlain_data();
    void amountsStoredPlain();

private:
    // CALL of procedure with the named values (parameter names without their "p"); every other
    // parameter NULL, OUT parameters into session variables. Throws SqlError.
    SqlQuery call(SqlConnection &c, const QString &procedure, const QVariantHash &values);
    // The CALL statement of procedure with a placeholder per IN parameter, whose names go to names.
    QString callSql(const QString &procedure, QStringList *names);
    // Runs call() and hands back its SqlError, or nullopt when the call passed; any result is
    // dropped.
    std::optional<SqlError> refusal(SqlConnection &c, const QString &procedure, const QVariantHash &values);
    // A sales-ledger row of kShop with both receipt flags cashYN, and the key a lost reply left pending
    // with the values of pending (SyncNo "{row}": the row's); returns the row's SyncNo.
    qint64 pendingReceiptRow(TestDb::Rows &rows, const QString &cashYN, const QString &key,
                             const QVariantHash &pending);
    // TotalPoint of the dealer's latest ledger row by Seq; 0 when the dealer has none.
    int balance();
    // Adds points through the administrator's top-up; zero or less books nothing, so the balance
    // grows from wherever it stands.
    void setBalance(int points);
    // A car of the dealer presented by a customer; returns its GoodNo.
    int presentedCar(int baseNo);
    // The sale report (or dealer purchase) values of that car for a buyer of the kind.
    QVariantHash saleOf(int goodNo, int baseNo, bool purchase, const QString &buyerKind);
    // The refusal (empty: none) of procedure called through c with param set to day and the other
    // values the day checks need to be reached.
    QString dayRefusal(SqlConnection &c, const QString &procedure, const QString &param, const QString &day);
    // A new association connection whose clock is moved yearsAhead and whose time_zone is zone (empty:
    // as it is), as anyone with the account can do.
    std::unique_ptr<SqlConnection> movedClock(int yearsAhead, const QString &zone);
    // The dealer's profile as the procedures read it (empty: NULL); the test's cars follow gov.
    void profile(const QString &gov, const QString &conNoYN, const QString &danji, const QString &checkYN);

    // Builds fixtures, reads results and the catalog, and books top-ups.
    std::unique_ptr<SqlConnection> m_admin;
    // The association account "vxshop" that every dealer of the association shares; most calls
    // under test go through it.
    std::unique_ptr<SqlConnection> m_gov;
    // The central account, tried only in forbiddenStatements.
    std::unique_ptr<SqlConnection> m_central;
    // GovNo of the cars presentedCar and saleOf make; set by profile and put back to "80" by
    // cleanup.
    QString m_govNo = QStringLiteral("80");
};

namespace {
// Matches the "ZT%" pattern by which cleanup removes dealer rows.
const QString kShop = QStringLiteral("ZT01");
// A fixed booking day for top-ups and point bookings; the tests that need the server's day read
// CURDATE instead.
const QString kToday = QStringLiteral("20260314");
// Appended to a field's label to form the amount refusal message, e.g. "매도금액" followed by this
// text.
const QString kAmountRange = QStringLiteral(" 값이 올바르지 않습니다. (0 ~ 99,999,999,999)");

// The C locale omits group separators by default; resetting the options turns them on, so 1599
// becomes "1,599", the form the balance refusal message uses.
QString grouped(int n)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}
} // namespace

void TestServerTrust::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    m_gov = TestDb::association(QStringLiteral("vxshop"));
    // The central account; only forbiddenStatements uses it.
    m_central = TestDb::central();
}

void TestServerTrust::init()
{
    cleanup();
    // The dealer row the procedures look up; profile later changes its GovNo and flags.
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO VXDATA.TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestServerTrust::cleanup()
{
    // Unset when initTestCase skipped: nothing to remove.
    if (!m_admin)
        return;
    // profile changes m_govNo, so the next test's cars must start in GovNo 80 again.
    m_govNo = QStringLiteral("80");
    TestDb::removeDealerRows(*m_admin, {.like = QStringLiteral("ZT%")});
    // Inspection rows are removed by their "ZT-" number in these four tables, whichever dealer or
    // association they carry.
    for (const char *table : {"TBL_CarCheck_2018", "TBL_CarCheck_Direct_2018", "TBL_CarCheck_Invest",
                              "TBL_CarCheck_Invest_Direct"})
        TestDb::exec(
            *m_admin,
            QStringLiteral("DELETE FROM CarCheck.%1 WHERE CarCheckNo LIKE 'ZT-%'").arg(QLatin1String(table)));
}

QString TestServerTrust::callSql(const QString &procedure, QStringList *names)
{
    // Only a "CarCheck." prefix selects that schema; every other name runs in VXDATA under its
    // last dot-separated part.
    const QString schema = procedure.startsWith(QStringLiteral("CarCheck.")) ? QStringLiteral("CarCheck")
                                                                             : QStringLiteral("VXDATA");
    const QString name = procedure.section(QLatin1Char('.'), -1);
    SqlQuery params(
        *m_admin,
        QStringLiteral("SELECT PARAMETER_NAME, PARAMETER_MODE FROM information_schema.PARAMETERS"
                       " WHERE SPECIFIC_SCHEMA = :D AND SPECIFIC_NAME = :N ORDER BY ORDINAL_POSITION"),
        {{"D", schema}, {"N", name}});
    params.open();
    QStringList args;
    for (params.first(); !params.eof(); params.next()) {
        // Drops the first character, the "p": "pShopNo" becomes "ShopNo", the key the values use.
        const QString param = params.str(0).mid(1);
        // An OUT parameter goes to an @out_ session variable; IN and INOUT ones get a named
        // placeholder and are listed in names for binding.
        if (params.str(1) == QLatin1String("OUT")) {
            args << QStringLiteral("@out_") + param;
        } else {
            args << QLatin1Char(':') + param;
            *names << param;
        }
    }
    // E.g. "CALL VXDATA.SP_JH_PointSave(:ShopNo, :AmtGbn, ...)" with the arguments in declaration
    // order.
    return QStringLiteral("CALL %1.%2(%3)").arg(schema, name, args.join(QStringLiteral(", ")));
}

SqlQuery TestServerTrust::call(SqlConnection &c, const QString &procedure, const QVariantHash &values)
{
    QStringList names;
    // The statement runs on c, while callSql reads the parameters through m_admin.
    SqlQuery q(&c);
    q.setSql(callSql(procedure, &names));
    for (const QString &n : names)
        q.bind(n, values.value(n));
    q.exec();
    // Returned so callers can read a result, e.g. the count of SP_JH_ListingRemove or the MgKey of
    // SP_JH_CashBillPending.
    return q;
}

std::optional<SqlError> TestServerTrust::refusal(SqlConnection &c, const QString &procedure,
                                                 const QVariantHash &values)
{
    try {
        call(c, procedure, values);
    } catch (const SqlError &e) {
        return e;
    }
    return std::nullopt;
}

int TestServerTrust::balance()
{
    // The scalar subquery gives NULL when the dealer has no ledger row, which IFNULL turns into 0.
    return TestDb::scalar(
               *m_admin,
               QStringLiteral("SELECT IFNULL((SELECT TotalPoint FROM VXDATA.TBL_JH_Point WHERE ShopNo = :S"
                              " ORDER BY Seq DESC LIMIT 1), 0)"),
               {{"S", kShop}})
        .toInt();
}

void TestServerTrust::setBalance(int points)
{
    // Each top-up gets a fresh reference from UUID(), since a reference already booked is refused
    // (see topUpIsTheAdministrations); setBalance(599) then setBalance(1) leaves 600.
    if (points > 0)
        TestDb::exec(
            *m_admin,
            QStringLiteral("CALL VXDATA.SP_JH_PointCharge(:S, :P, '0', '', '', :D, '', '', '', UUID())"),
            {{"S", kShop}, {"P", QString::number(points)}, {"D", kToday}});
}

QString TestServerTrust::dayRefusal(SqlConnection &c, const QString &procedure, const QString &param,
                                    const QString &day)
{
    // One set of values for every procedure's day checks; call() binds only what the procedure
    // declares, so the keys other procedures need are ignored.
    const QVariantHash values = {{"GovNo", "80"},    {"ShopNo", kShop},    {"SaleGbn", "고객"},
                                 {"BaseNo", "5"},    {"PlateGbn", "불출"}, {"CarCheckNo", "ZT-9"},
                                 {"MeipEmpYN", "N"}, {"SaleEmpYN", "N"},   {"AmtGbn", "사용"},
                                 {"Point", "0"},     {param, day}};
    const std::optional<SqlError> e = refusal(c, procedure, values);
    // Empty when the call passed; callers test whether the message starts with the day's label,
    // since another check may still refuse.
    return e ? e->message() : QString();
}

std::unique_ptr<SqlConnection> TestServerTrust::movedClock(int yearsAhead, const QString &zone)
{
    std::unique_ptr<SqlConnection> c = TestDb::association(QStringLiteral("vxshop"));
    // SET timestamp fixes NOW() and CURDATE() of this session only; the server's clock and other
    // sessions keep the real time.
    if (yearsAhead)
        TestDb::exec(*c, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(NOW() + INTERVAL :Y YEAR)"),
                     {{"Y", yearsAhead}});
    // The session time zone changes what this session's NOW() and CURDATE() return, not the
    // server's.
    if (!zone.isEmpty())
        TestDb::exec(*c, QStringLiteral("SET time_zone = :Z"), {{"Z", zone}});
    return c;
}

// Each statement the accounts are not given, and the column updates they are; "WHERE 1 = 0" changes
// nothing even where the right is there, so only the right decides.
void TestServerTrust::forbiddenStatements_data()
{
    // true: tried as the central account; false: as the association account.
    QTest::addColumn<bool>("central");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<uint>("error"); // 0: allowed
    // MySQL's access-denied codes for a table, a column and a routine.
    const uint table = 1142, column = 1143, routine = 1370;
    // The central account may not change a listing, even with a statement that would match no row.
    QTest::newRow("central: every listing sold")
        << true << "UPDATE QUORVEN.TBL_Car_DemoMaster SET DemoType = '팔린매물' WHERE 1 = 0" << table;
    QTest::newRow("central: learned model name")
        << true << "INSERT INTO QUORVEN.TBL_Car_JesiModel (JesiModelName, CarCode) VALUES ('x', 'x')"
        << table;
    QTest::newRow("central: station records moved")
        << true << "UPDATE CarCheck.TBL_CarCheck_2018 SET ShopNo = '9999' WHERE 1 = 0" << table;
    QTest::newRow("central: dealer records deleted")
        << true << "DELETE FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE 1 = 0" << table;
    // No WHERE here: the insert itself must be refused.
    QTest::newRow("central: valuation inserted")
        << true << "INSERT INTO CarCheck.TBL_CarCheck_Invest (ShopNo) VALUES ('ZT01')" << table;
    // 1370 means the EXECUTE right is absent, so the procedure's body never runs.
    QTest::newRow("central: valuation deleted by procedure")
        << true << "CALL CarCheck.SP_CarCheck_Invest_Delete(1, '0', '', 'ZT-1', 'ZT01')" << routine;
    // Reading inspection records is allowed: code 0.
    QTest::newRow("central: reads inspection records")
        << true << "SELECT COUNT(*) FROM CarCheck.TBL_CarCheck_2018 WHERE 1 = 0" << 0u;
    QTest::newRow("association: listings")
        << false << "UPDATE QUORVEN.TBL_Car_DemoMaster SET DemoType = '팔린매물' WHERE 1 = 0" << table;
    QTest::newRow("association: station records")
        << false << "UPDATE CarCheck.TBL_CarCheck_2018 SET ShopNo = '9999' WHERE 1 = 0" << table;
    QTest::newRow("association: dealer records")
        << false << "DELETE FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE 1 = 0" << table;
    // The association may not call this procedure directly.
    QTest::newRow("association: send result without its car")
        << false
        << "CALL CarCheck.SP_CarCheck_SendResult('1', 'ZT-1', 'ZT01', '5', '5', '', '', 'MSG50000', '', 'Y')"
        << routine;
    // Unqualified tables resolve in the connection's default database.
    QTest::newRow("association: car's transmission state")
        << false << "UPDATE TBL_JH_DemoMaster SET CheckSendYN = 'Y', CheckSendDay = '20260314' WHERE 1 = 0"
        << table;
    QTest::newRow("association: caller check itself")
        << false << "CALL CarCheck.SP_CarCheck_Caller('ZT01', @g)" << routine;
    // Neither top-ups nor direct bookings are open to the association; it books uses only through
    // SP_JH_PointSave.
    QTest::newRow("association: top-up")
        << false << "CALL SP_JH_PointCharge('ZT01', '1000', '0', '', '', '', '', '', '', 'ZT-1')" << routine;
    QTest::newRow("association: points booked") << false
                                                << "CALL SP_JH_PointBook('ZT01', '충전', 1, NULL, '', 0,"
                                                   " '', '', '', '', '', '', '', @b)"
                                                << routine;
    QTest::newRow("association: sales amounts")
        << false << "UPDATE TBL_JH_Sale_Manager SET SaleAmt = 1, MeipAmt = 999999999 WHERE 1 = 0" << table;
    QTest::newRow("association: sales row moved")
        << false << "UPDATE TBL_JH_Sale_Manager SET ShopNo = '1002' WHERE 1 = 0" << table;
    QTest::newRow("association: sales row shown again")
        << false << "UPDATE TBL_JH_Sale_Manager SET UseYN = 'Y' WHERE 1 = 0" << table;
    // 1143, not 1142: the account may update some columns of TBL_JH_LogInCom, as the next row
    // shows, but not ShopNo.
    QTest::newRow("association: log-in row moved")
        << false << "UPDATE TBL_JH_LogInCom SET ShopNo = '1002' WHERE 1 = 0" << column;
    // The log-out columns are writable: code 0.
    QTest::newRow("association: log-out")
        << false << "UPDATE TBL_JH_LogInCom SET Status = '종료', LastLogTime = NOW() WHERE 1 = 0" << 0u;
    // The fee rows are read through their view only.
    QTest::newRow("association: fee rows") << false << "SELECT COUNT(*) FROM TBL_JH_AccMisu" << table;
    // The fee rows are readable through V_AccMisu while the table beneath is refused.
    QTest::newRow("association: fee rows through their view")
        << false << "SELECT COUNT(*) FROM V_AccMisu WHERE UseYN = 'Y'" << 0u;
}

void TestServerTrust::forbiddenStatements()
{
    QFETCH(bool, central);
    QFETCH(QString, sql);
    QFETCH(uint, error);
    uint code = 0;
    try {
        // Runs on the account the row names; any SqlError becomes its code.
        SqlQuery q(central ? m_central.get() : m_gov.get());
        q.setSql(sql);
        // A SELECT is opened so its result is read; every other statement is executed.
        if (sql.startsWith(QStringLiteral("SELECT")))
            q.open();
        else
            q.exec();
    } catch (const SqlError &e) {
        code = e.code();
    }
    // 0 when the statement passed.
    QCOMPARE(code, error);
}

// The association account books uses only, and the charge of a use and the balance it needs follow
// from the kind of use and the dealer's profile, whatever amount is sent.
void TestServerTrust::pointBookings_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("checkYN");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("amtGbn");
    QTest::addColumn<QString>("prgGbn");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("inAmt");
    QTest::addColumn<int>("presentedToday"); // cars of the VIN presented today
    QTest::addColumn<int>("earlier");        // the same booking made before
    QTest::addColumn<QString>("refusal");    // empty: booked
    QTest::addColumn<int>("after");
    const QString amount = QStringLiteral("포인트 금액이 올바르지 않습니다.");
    const QString kind = QStringLiteral("포인트 사용 구분이 올바르지 않습니다.");
    const QString noPhoto = QStringLiteral("사진광고 포인트를 차감하는 상사가 아닙니다.");
    const QString noCar = QStringLiteral("사진광고 포인트를 차감할 오늘 제시 차량이 없습니다.");
    // %1 is the balance as the server writes it; the "\r\r" is part of the message.
    const QString shortOf = QStringLiteral("사용할 수 있는 포인트가 %1 입니다\r\r충전후 사용 하세요.");
    // The largest int as a use: a use with a positive Point is refused as an amount.
    QTest::newRow("minting with a use") << "10"
                                        << "" << 0 << "사용"
                                        << "원부조회"
                                        << "2147483647"
                                        << "0" << 0 << 0 << amount << 0;
    QTest::newRow("positive use") << "10"
                                  << "" << 0 << "사용"
                                  << "원부조회"
                                  << "100"
                                  << "0" << 0 << 0 << amount << 0;
    // The association may not book a top-up kind through SP_JH_PointSave.
    QTest::newRow("top-up kind") << "10"
                                 << "" << 0 << "충전"
                                 << "원부조회"
                                 << "-100"
                                 << "0" << 0 << 0 << "포인트 사용만 등록할 수 있습니다." << 0;
    QTest::newRow("not a number") << "10"
                                  << "" << 0 << "사용"
                                  << "원부조회"
                                  << "abc"
                                  << "0" << 0 << 0 << amount << 0;
    // INT_MIN is refused as well.
    QTest::newRow("below the range") << "10"
                                     << "" << 0 << "사용"
                                     << "원부조회"
                                     << "-2147483648"
                                     << "0" << 0 << 0 << amount << 0;
    // A use carries no paid amount.
    QTest::newRow("paid amount on a use") << "10"
                                          << "" << 0 << "사용"
                                          << "원부조회"
                                          << "-100"
                                          << "5000" << 0 << 0 << "포인트 사용에는 입금액이 없습니다." << 0;
    // One call with any amount and no check took a dealer far below 0.
    QTest::newRow("overdraw where lookups are free") << "80"
                                                     << "" << 0 << "사용"
                                                     << "원부조회"
                                                     << "-995299"
                                                     << "0" << 0 << 0 << amount << 0;
    // In GovNo 10 a lookup costs 100 (next rows), so this amount is refused and the balance of
    // 1000 stays.
    QTest::newRow("overdraw with a lookup") << "10"
                                            << "" << 1000 << "사용"
                                            << "원부조회"
                                            << "-995299"
                                            << "0" << 0 << 0 << amount << 1000;
    // 100 - 100 = 0: a balance of exactly the charge is enough.
    QTest::newRow("lookup, enough") << "10"
                                    << "" << 100 << "사용"
                                    << "원부조회"
                                    << "-100"
                                    << "0" << 0 << 0 << "" << 0;
    // One point short: the message names the balance, 99, and nothing is booked.
    QTest::newRow("lookup, short") << "10"
                                   << "" << 99 << "사용"
                                   << "원부조회"
                                   << "-100"
                                   << "0" << 0 << 0 << shortOf.arg(99) << 99;
    // No ledger row: balance() gives 0 and the message names 0.
    QTest::newRow("lookup, no ledger row") << "10"
                                           << "" << 0 << "사용"
                                           << "원부조회"
                                           << "-100"
                                           << "0" << 0 << 0 << shortOf.arg(0) << 0;
    // In GovNo 55 a lookup is free: Point 0 is booked and the balance stays 0.
    QTest::newRow("free lookup") << "55"
                                 << "" << 0 << "사용"
                                 << "원부조회"
                                 << "0"
                                 << "0" << 0 << 0 << "" << 0;
    QTest::newRow("free lookup charged") << "55"
                                         << "" << 1000 << "사용"
                                         << "원부조회"
                                         << "-100"
                                         << "0" << 0 << 0 << amount << 1000;
    // Through SP_JH_PointSave the 매도신고 kind is refused as a kind; saleChargeBookedWithTheDeal sees
    // it booked by SP_JH_SaleSaveNew.
    QTest::newRow("sale charge without the deal") << "55"
                                                  << "" << 1000 << "사용"
                                                  << "매도신고"
                                                  << "-600"
                                                  << "0" << 0 << 0 << kind << 1000;
    QTest::newRow("unknown kind") << "10"
                                  << "" << 1000 << "사용"
                                  << "기타"
                                  << "-100"
                                  << "0" << 0 << 0 << kind << 1000;
    QTest::newRow("no kind") << "10"
                             << "" << 1000 << "사용"
                             << ""
                             << "-100"
                             << "0" << 0 << 0 << kind << 1000;
    // GovNo 14, CheckYN 'J' and one car of the VIN presented today: 5000 is booked from a balance
    // of 0, so the photo booking does not need the balance.
    QTest::newRow("photo, car presented today") << "14"
                                                << "J" << 0 << "사용"
                                                << "사진광고"
                                                << "-5000"
                                                << "0" << 1 << 0 << "" << -5000;
    // One intake today, already booked once: refused; the -5000 is the earlier booking.
    QTest::newRow("photo, second for one intake") << "14"
                                                  << "J" << 0 << "사용"
                                                  << "사진광고"
                                                  << "-5000"
                                                  << "0" << 1 << 1 << noCar << -5000;
    // Two intakes today and one earlier booking: the second is booked, 0 - 5000 - 5000 = -10000.
    QTest::newRow("photo, two intakes today") << "14"
                                              << "J" << 0 << "사용"
                                              << "사진광고"
                                              << "-5000"
                                              << "0" << 2 << 1 << "" << -10000;
    // Only yesterday's intake, which every row inserts: no car today.
    QTest::newRow("photo, no car presented today") << "14"
                                                   << "J" << 0 << "사용"
                                                   << "사진광고"
                                                   << "-5000"
                                                   << "0" << 0 << 0 << noCar << 0;
    // A photo booking is exactly 5000; any other amount is refused.
    QTest::newRow("photo, another amount") << "14"
                                           << "J" << 0 << "사용"
                                           << "사진광고"
                                           << "-500000"
                                           << "0" << 1 << 0 << amount << 0;
    // CheckYN 'N' in GovNo 14 is refused.
    QTest::newRow("photo, dealer without the flag") << "14"
                                                    << "N" << 0 << "사용"
                                                    << "사진광고"
                                                    << "-5000"
                                                    << "0" << 1 << 0 << noPhoto << 0;
    // CheckYN 'J' outside GovNo 14 is refused.
    QTest::newRow("photo, another association") << "80"
                                                << "J" << 0 << "사용"
                                                << "사진광고"
                                                << "-5000"
                                                << "0" << 1 << 0 << noPhoto << 0;
}

void TestServerTrust::pointBookings()
{
    QFETCH(QString, gov);
    QFETCH(QString, checkYN);
    QFETCH(int, before);
    QFETCH(QString, amtGbn);
    QFETCH(QString, prgGbn);
    QFETCH(QString, point);
    QFETCH(QString, inAmt);
    QFETCH(int, presentedToday);
    QFETCH(int, earlier);
    QFETCH(QString, refusal);
    QFETCH(int, after);
    // Sets GovNo and CheckYN, the two profile values the rows vary.
    profile(gov, QString(), QString(), checkYN);
    // The starting balance; 0 books nothing.
    setBalance(before);
    // One VIN for every intake, so the bookings of a VIN can be held against its intakes.
    const QString vin = QStringLiteral("KMHZT000000000001");
    // Days counted back from the server's CURDATE, so "today" is the procedure's today, not the
    // client's.
    const auto serverDay = [this](int back) {
        return TestDb::scalar(*m_admin,
                              QStringLiteral("SELECT DATE_FORMAT(CURDATE() - INTERVAL :N DAY, '%Y%m%d')"),
                              {{"N", back}})
            .toString();
    };
    TestDb::Rows rows(*m_admin);
    // presentedToday intakes of the VIN today, base numbers 1, 2 and so on.
    for (int i = 0; i < presentedToday; ++i)
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", gov},
                                                                    {"ShopNo", kShop},
                                                                    {"BaseNo", i + 1},
                                                                    {"State", "제시(상사)"},
                                                                    {"FrameNo", vin},
                                                                    {"ShowDay", serverDay(0)}});
    // Yesterday's intake of the same car counts for nothing today.
    rows.insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", gov},
                                                                {"ShopNo", kShop},
                                                                {"BaseNo", 9},
                                                                {"State", "제시(고객)"},
                                                                {"FrameNo", vin},
                                                                {"ShowDay", serverDay(1)}});
    // Bigo and OldCarNo carry the VIN; every other parameter is bound empty.
    const QVariantHash booking = {{"ShopNo", kShop}, {"AmtGbn", amtGbn}, {"Point", point}, {"PrgGbn", prgGbn},
                                  {"InAmt", inAmt},  {"Inday", kToday},  {"Bigo", vin},    {"OldCarNo", vin}};
    // The earlier bookings must pass; call() throws otherwise.
    for (int i = 0; i < earlier; ++i)
        call(*m_gov, QStringLiteral("SP_JH_PointSave"), booking);
    // this-> because the fetched QString named refusal hides the member function.
    const std::optional<SqlError> e = this->refusal(*m_gov, QStringLiteral("SP_JH_PointSave"), booking);
    QCOMPARE(e ? e->message() : QString(), refusal);
    // Unchanged wherever the booking was refused.
    QCOMPARE(balance(), after);
}

void TestServerTrust::topUpIsTheAdministrations()
{
    // The association holds no EXECUTE on the top-up: code 1370 and nothing booked.
    const std::optional<SqlError> e = refusal(*m_gov, QStringLiteral("SP_JH_PointCharge"),
                                              {{"ShopNo", kShop}, {"Point", QStringLiteral("1000")}});
    QVERIFY(e);
    QCOMPARE(e->code(), 1370u);
    QCOMPARE(balance(), 0);
    // The administrator's top-up with a reference passes.
    SqlQuery q = call(*m_admin, QStringLiteral("SP_JH_PointCharge"),
                      {{"ShopNo", kShop},
                       {"Point", QStringLiteral("1000")},
                       {"InAmt", QStringLiteral("10000")},
                       {"ChargeRef", QStringLiteral("ZT-top-1")}});
    QCOMPARE(balance(), 1000);
    // The booking row stores kind, points and paid amount as sent.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CONCAT(AmtGbn, '/', Point, '/', InAmt) FROM VXDATA.TBL_JH_Point"
                                      " WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString(),
        QStringLiteral("충전/1000/10000"));
    // The administration books no negative top-up either, none without its reference and none whose
    // reference is booked already (a top-up run again).
    QVERIFY(refusal(*m_admin, QStringLiteral("SP_JH_PointCharge"),
                    {{"ShopNo", kShop}, {"Point", "-5"}, {"ChargeRef", "ZT-top-2"}}));
    // No ChargeRef: refused.
    QVERIFY(refusal(*m_admin, QStringLiteral("SP_JH_PointCharge"), {{"ShopNo", kShop}, {"Point", "5"}}));
    // The reference with blanks around it is the one booked above: refused, and the message names
    // it without the blanks.
    const std::optional<SqlError> again =
        refusal(*m_admin, QStringLiteral("SP_JH_PointCharge"),
                {{"ShopNo", kShop}, {"Point", "1000"}, {"ChargeRef", " ZT-top-1 "}});
    QVERIFY(again);
    QCOMPARE(again->message(), QStringLiteral("충전 참조번호 ZT-top-1의 충전은 이미 기장되었습니다."));
    // Still 1000: none of the refused top-ups was booked.
    QCOMPARE(balance(), 1000);
}

// Sixteen clients make three register lookups each (100 points, needing 100, in association 10)
// from a balance of 1000: exactly ten get through and the balance never goes below 0.
void TestServerTrust::parallelUsesCannotOverdraw()
{
    // GovNo 10, where a lookup costs 100 and needs 100.
    profile(QStringLiteral("10"), QString(), QString(), QString());
    // 1000 points: room for exactly ten lookups.
    setBalance(1000);
    constexpr int kClients = 16;
    std::vector<std::unique_ptr<SqlConnection>> clients;
    // One connection per thread; no connection is shared between threads.
    for (int i = 0; i < kClients; ++i)
        clients.push_back(TestDb::association(QStringLiteral("vxshop")));
    // Atomic because every thread increments them.
    std::atomic<int> booked{0};
    std::atomic<int> refused{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (auto &client : clients) {
        SqlConnection *c = client.get();
        workers.emplace_back([c, &booked, &refused, &failed] {
            for (int i = 0; i < 3; ++i) {
                try {
                    // The arguments are written out by position, so the threads never go through
                    // callSql and m_admin.
                    SqlQuery q(
                        *c,
                        QStringLiteral("CALL SP_JH_PointSave(:S, '사용', '-100', '원부조회', '0', '', '',"
                                       " :D, '', '', '', '')"),
                        {{QStringLiteral("S"), kShop}, {QStringLiteral("D"), kToday}});
                    q.exec();
                    ++booked;
                } catch (const SqlError &e) {
                    // SQLSTATE 45000 is the procedure's own refusal; anything else, a deadlock or
                    // a lock wait given up included, counts as failed.
                    ++(e.sqlState() == QLatin1String("45000") ? refused : failed);
                }
            }
        });
    }
    for (auto &w : workers)
        w.join();
    QCOMPARE(failed.load(), 0);
    // 1000 / 100 = 10 bookings.
    QCOMPARE(booked.load(), 10);
    // 3 × 16 - 10 = 38 refusals.
    QCOMPARE(refused.load(), 3 * kClients - 10);
    QCOMPARE(balance(), 0);
    // No ledger row written along the way held a balance below 0.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT MIN(TotalPoint) FROM VXDATA.TBL_JH_Point WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toInt(),
        0);
}

int TestServerTrust::presentedCar(int baseNo)
{
    // Plate "77가" followed by 7700 + baseNo, e.g. "77가7701" for base 1; seller "박위탁"; InDate the
    // server's NOW(); GovNo from the last profile.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO VXDATA.TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, SaleGbn,"
                       " SaleName, OldCarNo, InDate) VALUES (:G, :S, :B, '제시(고객)', '고객', '박위탁',"
                       " :P, NOW())"),
        {{"G", m_govNo}, {"S", kShop}, {"B", baseNo}, {"P", QStringLiteral("77가%1").arg(7700 + baseNo)}});
    // Looked up by dealer and base number, so each test gives its cars distinct base numbers.
    return TestDb::scalar(*m_admin,
                          QStringLiteral("SELECT GoodNo FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"
                                         " AND BaseNo = :B"),
                          {{"S", kShop}, {"B", baseNo}})
        .toInt();
}

QVariantHash TestServerTrust::saleOf(int goodNo, int baseNo, bool purchase, const QString &buyerKind)
{
    // BuyGbn "상사" marks a dealer purchase, "고객" a sale report; the buyer kind goes as given, an
    // empty text included.
    return {{"BaseNo", QString::number(baseNo)},
            {"GovNo", m_govNo},
            {"ShopNo", kShop},
            {"GoodNo", QString::number(goodNo)},
            {"BuyName", QStringLiteral("이매수")},
            {"BuyCustomerGbn", buyerKind},
            {"SaleAmt", QStringLiteral("15000000")},
            {"BuyGbn", purchase ? QStringLiteral("상사") : QStringLiteral("고객")}};
}

void TestServerTrust::profile(const QString &gov, const QString &conNoYN, const QString &danji,
                              const QString &checkYN)
{
    // Cars made afterwards carry the new GovNo.
    m_govNo = gov;
    // NULLIF stores an empty argument as NULL, the state the "empty flag" rows rely on.
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE VXDATA.TBL_JH_ShopInfo SET GovNo = :G, ConNoYN = NULLIF(:C, ''),"
                                " DanjiNo = NULLIF(:D, ''), CheckYN = NULLIF(:Y, '') WHERE ShopNo = :S"),
                 {{"G", gov}, {"C", conNoYN}, {"D", danji}, {"Y", checkYN}, {"S", kShop}});
}

// The charge of a sale report or a dealer purchase, and the balance it needs, come from the dealer's
// profile and the deal; the deal and its charge are stored together or not at all.
void TestServerTrust::saleChargeBookedWithTheDeal_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("conNoYN");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points"); // 0: not charged
    QTest::addColumn<int>("floor");  // 0: charged unchecked
    // GovNo 55: charged 600 and needing 600 for a private or corporate buyer.
    QTest::newRow("55") << "55"
                        << ""
                        << "1" << false << "개인" << 600 << 600;
    QTest::newRow("55 with contract numbers") << "55"
                                              << "Y"
                                              << "1" << false << "법인" << 600 << 600;
    // A scrapped car is not charged in GovNo 55, nor in 12 below.
    QTest::newRow("55 scrapped") << "55"
                                 << ""
                                 << "1" << false << "폐차" << 0 << 0;
    // In GovNo 12 an export is charged 1400.
    QTest::newRow("12 export") << "12"
                               << ""
                               << "1" << false << "수출" << 1400 << 1400;
    QTest::newRow("12 purchase") << "12"
                                 << ""
                                 << "1" << true << "법인" << 1400 << 1400;
    QTest::newRow("12 scrapped") << "12"
                                 << ""
                                 << "1" << false << "폐차" << 0 << 0;
    // In GovNo 10 an export is not charged.
    QTest::newRow("10 export") << "10"
                               << ""
                               << "1" << false << "수출" << 0 << 0;
    // Charged 2000 but needing only 1000: 1000 - 2000 leaves -1000.
    QTest::newRow("10 floor below the charge") << "10"
                                               << "Y"
                                               << "1" << false << "법인" << 2000 << 1000;
    QTest::newRow("10 purchase") << "10"
                                 << ""
                                 << "1" << true << "법인" << 2000 << 1000;
    QTest::newRow("31") << "31"
                        << ""
                        << "1" << false << "개인" << 3000 << 3000;
    QTest::newRow("14 without contract numbers") << "14"
                                                 << "N"
                                                 << "1" << false << "개인" << 1600 << 1600;
    // Floor 0: sold from a balance of 0, which ends at -1600.
    QTest::newRow("14 purchase unchecked") << "14"
                                           << "N"
                                           << "1" << true << "법인" << 1600 << 0;
    // ConNoYN NULL in GovNo 14: no charge, and none with 'Y' either.
    QTest::newRow("14 empty flag") << "14"
                                   << ""
                                   << "1" << false << "개인" << 0 << 0;
    QTest::newRow("14 with contract numbers") << "14"
                                              << "Y"
                                              << "1" << false << "개인" << 0 << 0;
    // Complex 268 in GovNo 14 is not charged, while GovNo 99 in complex 268 is charged 1600.
    QTest::newRow("14 complex 268") << "14"
                                    << "N"
                                    << "268" << false << "개인" << 0 << 0;
    QTest::newRow("99 in complex 268") << "99"
                                       << "N"
                                       << "268" << false << "법인" << 1600 << 1600;
    QTest::newRow("99 with contract numbers") << "99"
                                              << "Y"
                                              << "1" << false << "개인" << 0 << 0;
    // A purchase not printed is not charged.
    QTest::newRow("99 purchase not printed") << "99"
                                             << "N"
                                             << "1" << true << "미인쇄" << 0 << 0;
    // Stored with the dealership's own kind ("법인") and charged by it.
    QTest::newRow("99 purchase without a kind") << "99"
                                                << "N"
                                                << "1" << true << "" << 1600 << 1600;
    // GovNo 80 with ConNoYN 'N': 5000, on a sale report and on a purchase alike.
    QTest::newRow("80") << "80"
                        << "N"
                        << "1" << false << "개인" << 5000 << 5000;
    QTest::newRow("80 purchase") << "80"
                                 << "N"
                                 << "1" << true << "개인" << 5000 << 5000;
    QTest::newRow("80 empty flag") << "80"
                                   << ""
                                   << "1" << false << "개인" << 0 << 0;
    // GovNo 13 and 16 are not charged.
    QTest::newRow("13") << "13"
                        << ""
                        << "1" << false << "개인" << 0 << 0;
    QTest::newRow("16") << "16"
                        << "N"
                        << "1" << false << "개인" << 0 << 0;
}

void TestServerTrust::saleChargeBookedWithTheDeal()
{
    QFETCH(QString, gov);
    QFETCH(QString, conNoYN);
    QFETCH(QString, danji);
    QFETCH(bool, purchase);
    QFETCH(QString, kind);
    QFETCH(int, points);
    QFETCH(int, floor);
    profile(gov, conNoYN, danji, QString());
    // A customer row numbered -1 of kind "법인" for the purchase rows; the purchase without a kind
    // expects that kind.
    if (purchase)
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO VXDATA.TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName,"
                                    " CustomGbn, InDate) VALUES (:G, :S, -1, '시험', '법인', NOW())"),
                     {{"G", gov}, {"S", kShop}});
    // BaseNo 1, so its plate is "77가7701".
    const int goodNo = presentedCar(1);
    // Opened after each step to count the use bookings.
    SqlQuery uses(*m_admin,
                  QStringLiteral("SELECT Point, PrgGbn, Bigo, OldCarNo, InDay FROM VXDATA.TBL_JH_Point"
                                 " WHERE ShopNo = :S AND AmtGbn = '사용'"),
                  {{"S", kShop}});
    // "State/SaleNo", e.g. "제시(고객)/" while the car is unsold.
    const auto state = [&] {
        return TestDb::scalar(*m_admin,
                              QStringLiteral("SELECT CONCAT(State, '/', IFNULL(SaleNo, '')) FROM"
                                             " VXDATA.TBL_JH_DemoMaster WHERE GoodNo = :G"),
                              {{"G", goodNo}})
            .toString();
    };
    if (floor > 0) {
        // One point short of the floor: neither the deal nor the booking is stored.
        setBalance(floor - 1);
        const std::optional<SqlError> e =
            refusal(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), saleOf(goodNo, 1, purchase, kind));
        QCOMPARE(e ? e->message() : QString(),
                 QStringLiteral("사용할 수 있는 포인트가 %1 입니다\r\r충전후 사용 하세요.")
                     .arg(grouped(floor - 1)));
        // Still presented with no sale number: the deal and its charge are stored together or not
        // at all.
        QCOMPARE(state(), QStringLiteral("제시(고객)/"));
        uses.open();
        QCOMPARE(uses.recordCount(), 0);
        // Back to exactly the floor.
        setBalance(1);
    }
    // Must pass now; call() throws otherwise.
    call(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), saleOf(goodNo, 1, purchase, kind));
    QVERIFY(state().startsWith(purchase ? QStringLiteral("상사매입/") : QStringLiteral("미이전/")));
    // floor - points, e.g. 600 - 600 = 0, 1000 - 2000 = -1000, 0 - 1600 = -1600.
    QCOMPARE(balance(), floor - points);
    uses.open();
    // One use row when charged, none otherwise.
    QCOMPARE(uses.recordCount(), points ? 1 : 0);
    if (!points)
        return;
    // The booking holds the charge as a negative Point, the kind, the seller's name and plate from
    // presentedCar, and the sale's day.
    QCOMPARE(uses.str("Point").toInt(), -points);
    QCOMPARE(uses.str("PrgGbn"), QStringLiteral("매도신고"));
    QCOMPARE(uses.str("Bigo"), QStringLiteral("박위탁"));
    QCOMPARE(uses.str("OldCarNo"), QStringLiteral("77가7701"));
    QCOMPARE(uses.str("InDay"), TestDb::scalar(*m_admin,
                                               QStringLiteral("SELECT SaleDay FROM VXDATA.TBL_JH_DemoMaster"
                                                              " WHERE GoodNo = :G"),
                                               {{"G", goodNo}})
                                    .toString());
}

// Six clients report six cars of the dealer at once with a balance for one charge: one deal is
// stored with its booking, the others are refused whole, and no deal goes uncharged.
void TestServerTrust::parallelSalesCannotGoFree()
{
    // GovNo 55 charges 600 per sale.
    profile(QStringLiteral("55"), QString(), QString(), QString());
    // Enough for exactly one charge.
    setBalance(600);
    constexpr int kClients = 6;
    std::vector<std::unique_ptr<SqlConnection>> clients;
    std::vector<QVariantHash> sales;
    // Cars and connections are made on this thread before any worker starts, since presentedCar
    // uses m_admin.
    for (int i = 1; i <= kClients; ++i) {
        clients.push_back(TestDb::association(QStringLiteral("vxshop")));
        sales.push_back(saleOf(presentedCar(i), i, false, QStringLiteral("개인")));
    }
    std::atomic<int> sold{0};
    std::atomic<int> refused{0};
    std::atomic<int> failed{0};
    // The statement is made here: the admin connection that reads the parameters is not shared.
    QStringList names;
    // Built once here; every worker binds its own sale to the same statement text.
    const QString sql = callSql(QStringLiteral("SP_JH_SaleSaveNew"), &names);
    // Every worker waits until all six have arrived, so the six calls overlap.
    std::latch start(kClients);
    std::vector<std::thread> workers;
    for (int i = 0; i < kClients; ++i) {
        // Each worker captures its own connection and sale; the vectors are not resized after
        // this, so the references stay valid.
        workers.emplace_back([&, c = clients[i].get(), &sale = sales[i]] {
            start.arrive_and_wait();
            try {
                SqlQuery q(c);
                q.setSql(sql);
                for (const QString &n : names)
                    q.bind(n, sale.value(n));
                q.exec();
                ++sold;
            } catch (const SqlError &e) {
                // Counted as refused only with state 45000 and a balance of 0 in the message, i.e.
                // after the winning sale's charge took the 600; any other error counts as failed.
                ++(e.sqlState() == QLatin1String("45000") &&
                           e.message().startsWith(QStringLiteral("사용할 수 있는 포인트가 0 입니다"))
                       ? refused
                       : failed);
            }
        });
    }
    for (auto &w : workers)
        w.join();
    QCOMPARE(failed.load(), 0);
    QCOMPARE(sold.load(), 1);
    QCOMPARE(refused.load(), kClients - 1);
    // 600 - 600 = 0.
    QCOMPARE(balance(), 0);
    const auto count = [this](const QString &query) {
        return TestDb::scalar(*m_admin, query, {{"S", kShop}}).toInt();
    };
    // One car carries a sale number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"
                                  " AND SaleNo IS NOT NULL")),
             1);
    // The other five are still presented.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"
                                  " AND State = '제시(고객)'")),
             kClients - 1);
    // The stored deal is the one charged.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_Point P JOIN VXDATA.TBL_JH_DemoMaster D"
                                  " ON D.ShopNo = P.ShopNo AND D.OldCarNo = P.OldCarNo WHERE P.ShopNo = :S"
                                  " AND P.AmtGbn = '사용' AND D.SaleNo IS NOT NULL")),
             1);
    // One use booking in all.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM VXDATA.TBL_JH_Point WHERE ShopNo = :S AND AmtGbn = '사용'")),
             1);
}

// Rows of the same dealer number and inspection number in another association are not touched by
// this association's writes.
void TestServerTrust::inspectionWritesStayInTheAssociation()
{
    TestDb::Rows rows(*m_admin);
    // Same dealer, base and inspection number in VXDATA and BSDATA; only the GovDB differs.
    for (const char *db : {"VXDATA", "BSDATA"}) {
        rows.insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018"),
                       {{"ShopNo", kShop}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-1"}, {"GovDB", db}});
        rows.insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct"),
                       {{"ShopNo", kShop}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-1"}, {"GovDB", db}});
    }
    // The car in VXDATA that the send result belongs to.
    rows.insertRow(
        QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
        {{"ShopNo", kShop}, {"BaseNo", 5}, {"State", QStringLiteral("제시(상사)")}, {"CarCheckNo", "ZT-1"}});
    call(*m_gov, QStringLiteral("SP_JH_CarCheckSendResultSave"),
         {{"TableGbn", "1"},
          {"CarCheckNo", "ZT-1"},
          {"ShopNo", kShop},
          {"BaseNo", "5"},
          {"ShopBaseNo", "5"},
          {"Code", "MSG50000"}});
    // Deletes this association's valuation only.
    call(*m_gov, QStringLiteral("CarCheck.SP_CarCheck_Invest_Delete"),
         {{"Station", 0}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-1"}, {"ShopNo", kShop}});
    // "GovDB/value" of one column of both records, ordered by GovDB.
    const auto direct = [this](const char *column) {
        SqlQuery q(*m_admin,
                   QStringLiteral("SELECT GovDB, IFNULL(%1, '') FROM CarCheck.TBL_CarCheck_Direct_2018"
                                  " WHERE CarCheckNo = 'ZT-1' ORDER BY GovDB")
                       .arg(QLatin1String(column)));
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.str(0) + QLatin1Char('/') + q.str(1);
        return found;
    };
    // Only the VXDATA record got the message code.
    QCOMPARE(direct("MSGCode"), (QStringList{"BSDATA/", "VXDATA/MSG50000"}));
    // A record saved by this association replaces its own row only.
    call(*m_gov, QStringLiteral("CarCheck.SP_CarCheck_Direct_Save"),
         {{"BaseNo", "5"}, {"ShopNo", kShop}, {"CarCheckNo", "ZT-1"}, {"Etc", "새 기록"}});
    // Etc is replaced in the VXDATA record; the BSDATA one keeps none.
    QCOMPARE(direct("Etc"), (QStringList{"BSDATA/", "VXDATA/새 기록"}));
    // Only BSDATA's valuation is left.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT GROUP_CONCAT(GovDB) FROM CarCheck.TBL_CarCheck_Invest_Direct"
                                      " WHERE CarCheckNo = 'ZT-1'"))
            .toString(),
        QStringLiteral("BSDATA"));
}

void TestServerTrust::inspectionWritesNeedAnAssociationAccount()
{
    // The administrator is no association: the procedures do not know whose record it would be.
    std::optional<SqlError> e = refusal(*m_admin, QStringLiteral("CarCheck.SP_CarCheck_Direct_Save"),
                                        {{"BaseNo", "5"}, {"ShopNo", kShop}, {"CarCheckNo", "ZT-2"}});
    // The administrator holds the right, but the procedure refuses it with its own message.
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("조합 계정으로만 저장할 수 있습니다."));
    // A dealer of another association (or none) is refused.
    e = refusal(*m_gov, QStringLiteral("CarCheck.SP_CarCheck_Invest_Save"),
                {{"BaseNo", "5"}, {"ShopNo", "ZT99"}, {"CarCheckNo", "ZT-2"}, {"PrgGbn", "제시"}});
    // ZT99 has no dealer row.
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("등록되지 않은 상사입니다."));
    // Neither record table got a ZT-2 row from either call.
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT (SELECT COUNT(*) FROM CarCheck.TBL_CarCheck_Direct_2018"
                                           " WHERE CarCheckNo = 'ZT-2') + (SELECT COUNT(*) FROM"
                                           " CarCheck.TBL_CarCheck_Invest_Direct WHERE CarCheckNo = 'ZT-2')"))
                 .toInt(),
             0);
}

void TestServerTrust::listingRemovalOnlyOwnListing()
{
    TestDb::Rows rows(*m_admin);
    QList<int> demoNos;
    // One listing in each association under the same dealer number.
    for (const char *db : {"VXDATA", "BSDATA"})
        demoNos << rows.insertRow(
                           QStringLiteral("QUORVEN.TBL_Car_DemoMaster"),
                           {{"GovNo", "80"}, {"GovDB", db}, {"ShopNo", kShop}, {"DemoType", "광고제시"}})
                       .value("DemoNo")
                       .toInt();
    // The procedure answers the number of rows it changed in its first column.
    const auto remove = [&](int demoNo) {
        SqlQuery q = call(*m_gov, QStringLiteral("SP_JH_ListingRemove"),
                          {{"ShopNo", kShop}, {"DemoNo", QString::number(demoNo)}});
        return q.value(0).toInt();
    };
    // Another association's listing: 0.
    QCOMPARE(remove(demoNos.at(1)), 0);
    // The association's own listing: 1.
    QCOMPARE(remove(demoNos.at(0)), 1);
    QCOMPARE(remove(demoNos.at(0)), 0); // no longer listed
    SqlQuery q(*m_admin,
               QStringLiteral("SELECT GovDB, DemoType FROM QUORVEN.TBL_Car_DemoMaster WHERE ShopNo = :S"
                              " ORDER BY GovDB"),
               {{"S", kShop}});
    q.open();
    QStringList listings;
    for (q.first(); !q.eof(); q.next())
        listings << q.str(0) + QLatin1Char('/') + q.str(1);
    // The own listing is marked 팔린매물; the other is left as it was.
    QCOMPARE(listings, (QStringList{"BSDATA/광고제시", "VXDATA/팔린매물"}));
}

// Amounts and mileage are refused by the procedure itself, before anything is written.
void TestServerTrust::amountsRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Mileage has its own range and message.
    const QString mileage = QStringLiteral("주행거리 값이 올바르지 않습니다. (0 ~ 9,999,999)");
    QTest::newRow("intake: negative price") << "SP_JH_JesiNew"
                                            << "ShowAmt"
                                            << "-999999999999" << QStringLiteral("제시금액") + kAmountRange;
    QTest::newRow("intake: negative mileage") << "SP_JH_JesiNew"
                                              << "Km"
                                              << "-1" << mileage;
    QTest::newRow("intake: mileage out of range") << "SP_JH_JesiNew"
                                                  << "Km"
                                                  << "10000000" << mileage;
    QTest::newRow("edit: text as price") << "SP_JH_MasterSaveNew"
                                         << "SaleAmt"
                                         << "abc" << QStringLiteral("매도금액") + kAmountRange;
    QTest::newRow("edit: negative commission") << "SP_JH_MasterSaveNew"
                                               << "SaleCommi"
                                               << "-5" << QStringLiteral("매도인수수료") + kAmountRange;
    QTest::newRow("edit: negative mileage") << "SP_JH_MasterSaveNew"
                                            << "Km"
                                            << "-1" << mileage;
    QTest::newRow("sale: fraction") << "SP_JH_SaleSaveNew"
                                    << "ConPay"
                                    << "1.5" << QStringLiteral("계약금") + kAmountRange;
    // One above 99,999,999,999.
    QTest::newRow("sale: out of range") << "SP_JH_SaleSaveNew"
                                        << "SaleAmt"
                                        << "100000000000" << QStringLiteral("매도금액") + kAmountRange;
    const QString listingRange = QStringLiteral(" 값이 올바르지 않습니다. (0 ~ 999,999,999)");
    QTest::newRow("listing: negative price") << "SP_JH_OnCarInSave"
                                             << "DemoAmt"
                                             << "-1" << QStringLiteral("광고가격") + listingRange;
    // In units of 10,000 won: more than the listing's column holds.
    QTest::newRow("listing: price out of range") << "SP_JH_OnCarInSave"
                                                 << "DemoAmt"
                                                 << "1000000000" << QStringLiteral("광고가격") + listingRange;
    QTest::newRow("register row: negative mileage") << "SP_JH_WonbuGoDemoMaster1"
                                                    << "Km"
                                                    << "-1" << mileage;
    QTest::newRow("transfer: negative tax") << "SP_JH_SaleMoveSave"
                                            << "RegiAmt"
                                            << "-1" << QStringLiteral("비영업용취등록세") + kAmountRange;
    QTest::newRow("sales: negative purchase") << "SP_JH_SaleMgDetail_Save"
                                              << "MeipAmt"
                                              << "-5000000" << QStringLiteral("상사매입가") + kAmountRange;
    QTest::newRow("sales: 10^17") << "SP_JH_SaleMgDetail_Save"
                                  << "SaleAmt"
                                  << "100000000000000000" << QStringLiteral("매도금액") + kAmountRange;
    // Twenty-five nines, wider than any integer type.
    QTest::newRow("sales: 25 digits")
        << "SP_JH_SaleMgDetail_Save"
        << "MeipAmt" << QString(25, QLatin1Char('9')) << QStringLiteral("상사매입가") + kAmountRange;
    QTest::newRow("sales settings: text") << "SP_JH_ShopSaleInfo_Save"
                                          << "ShopParkAmt"
                                          << "x" << QStringLiteral("상사주차비") + kAmountRange;
    // The purchase side of a bought car, written to its "상사매입" row.
    const struct
    {
        const char *param;
        const char *value;
        const char *label;
    } purchase[] = {{"OldShowAmt", "abc", "매입 제시금액"},
                    {"OldSaleAmt", "-5000000", "매입금액"},
                    {"OldConPay", "-1", "매입 계약금"},
                    {"OldMidPay", "1.5", "매입 중도금"},
                    {"OldLastPay", "abc", "매입 잔금"}};
    // Five rows, e.g. "edit: purchase OldSaleAmt -5000000", each expecting its label with the
    // amount range.
    for (const auto &p : purchase)
        QTest::addRow("edit: purchase %s %s", p.param, p.value)
            << "SP_JH_MasterSaveNew" << p.param << p.value << QString::fromUtf8(p.label) + kAmountRange;
    // Counts and the engine size in the sale, the edit, the listing editor and the intake.
    const QString countRange = QStringLiteral(" 값이 올바르지 않습니다. (0 ~ 999)");
    // The engine size, Numcc, has a wider range than the counts.
    const QString numccRange = QStringLiteral(" 값이 올바르지 않습니다. (0 ~ 99,999)");
    const struct
    {
        const char *procedure;
        const char *param;
        const char *label;
    } counts[] = {{"SP_JH_SaleSaveNew", "AttachCnt", "압류건수"},
                  {"SP_JH_SaleSaveNew", "MortgageCnt", "저당건수"},
                  {"SP_JH_MasterSaveNew", "AttachCnt", "압류건수"},
                  {"SP_JH_MasterSaveNew", "MortgageCnt", "저당건수"},
                  {"SP_JH_MasterSaveNew", "OldAttachCnt", "매입 압류건수"},
                  {"SP_JH_MasterSaveNew", "OldMortgageCnt", "매입 저당건수"},
                  {"SP_JH_MasterSaveNew", "Numcc", "배기량"},
                  {"SP_JH_OnCarInSave", "AttachCnt", "압류건수"},
                  {"SP_JH_OnCarInSave", "MortgageCnt", "저당건수"},
                  {"SP_JH_OnCarInSave", "Numcc", "배기량"},
                  {"SP_JH_JesiNew", "Numcc", "배기량"}};
    // 11 entries × 3 values = 33 rows; Numcc takes numccRange, every other parameter countRange.
    for (const auto &c : counts) {
        const QString message = QString::fromUtf8(c.label) +
                                (QLatin1String(c.param) == QLatin1String("Numcc") ? numccRange : countRange);
        // "1000000" is above both 999 and 99,999.
        for (const char *value : {"abc", "-1", "1000000"})
            QTest::addRow("%s %s %s", c.procedure, c.param, value)
                << c.procedure << c.param << value << message;
    }
    // Too wide for the column the value goes to: the check's message, not the server's "Data too long".
    const QString twenty = QStringLiteral("12345678901234567890");
    // Twenty digits for several columns and kinds.
    QTest::newRow("sale: 20 digits") << "SP_JH_SaleSaveNew"
                                     << "SaleAmt" << twenty << QStringLiteral("매도금액") + kAmountRange;
    QTest::newRow("edit: 20 digits purchase")
        << "SP_JH_MasterSaveNew"
        << "OldSaleAmt" << twenty << QStringLiteral("매입금액") + kAmountRange;
    QTest::newRow("edit: 20 digits count")
        << "SP_JH_MasterSaveNew"
        << "OldAttachCnt" << twenty << QStringLiteral("매입 압류건수") + countRange;
    QTest::newRow("listing: 20 digits engine") << "SP_JH_OnCarInSave"
                                               << "Numcc" << twenty << QStringLiteral("배기량") + numccRange;
    QTest::newRow("intake: 20 digits mileage") << "SP_JH_JesiNew"
                                               << "Km" << twenty << mileage;
    QTest::newRow("transfer: 20 digits tax")
        << "SP_JH_SaleMoveSave"
        << "RegiAmt" << twenty << QStringLiteral("비영업용취등록세") + kAmountRange;
    QTest::newRow("register row: 20 digits mileage") << "SP_JH_WonbuGoDemoMaster1"
                                                     << "Km" << twenty << mileage;
    // Sixteen characters of leading zeros are refused here, while amountsStoredPlain stores
    // "001500000" as 1500000.
    QTest::newRow("edit: leading zeros") << "SP_JH_MasterSaveNew"
                                         << "ShowAmt"
                                         << "0000000000000001" << QStringLiteral("제시금액") + kAmountRange;
    // "1" padded to twelve characters is refused here, while amountsStoredPlain stores " 1500000 "
    // as 1500000.
    QTest::newRow("edit: padded with blanks") << "SP_JH_MasterSaveNew"
                                              << "Km" << QStringLiteral("1").leftJustified(12) << mileage;
    // Only blanks is refused, not taken as an empty value.
    QTest::newRow("edit: only blanks")
        << "SP_JH_MasterSaveNew"
        << "AttachCnt" << QString(30, QLatin1Char(' ')) << QStringLiteral("압류건수") + countRange;
    QTest::newRow("intake: only blanks")
        << "SP_JH_JesiNew"
        << "BackTax" << QString(30, QLatin1Char(' ')) << QStringLiteral("체납세액") + kAmountRange;
    QTest::newRow("cash receipt: negative") << "SP_JH_CashBillSendSave"
                                            << "TotalAmt"
                                            << "-1000" << QStringLiteral("거래금액") + kAmountRange;
    // "$" of a pattern also matches before a final line break; grouping only in threes.
    for (const char *value : {"5\n", "\t5", "1,5", "1,00,000", "15 000 000", ",500"})
        QTest::addRow("sale: %s", value) << "SP_JH_SaleSaveNew"
                                         << "SaleAmt" << value << QStringLiteral("매도금액") + kAmountRange;
    QTest::newRow("dealer profile: negative fee") << "SP_JH_ShopUp"
                                                  << "RegiCommi"
                                                  << "-1" << QStringLiteral("등록대행수수료") + kAmountRange;
}

void TestServerTrust::amountsRefused()
{
    QFETCH(QString, procedure);
    QFETCH(QString, param);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // GovNo, ShopNo and SaleGbn let the procedure reach its amount checks; the parameter under
    // test is the only other value.
    const std::optional<SqlError> e =
        refusal(*m_gov, procedure, {{"GovNo", "80"}, {"ShopNo", kShop}, {"SaleGbn", "고객"}, {param, value}});
    QVERIFY(e);
    // The procedure's own refusal, not a conversion error of the server.
    QCOMPARE(e->sqlState(), QStringLiteral("45000"));
    QCOMPARE(e->message(), message);
}

// A dealer number without a dealer row is refused, not reported as done.
void TestServerTrust::unknownDealerRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::newRow("inspection number") << "SP_JH_CarCheckNoSave";
    QTest::newRow("inspection import") << "SP_JH_CarCheckImportSave";
    QTest::newRow("acquisition tax paid") << "SP_JH_LedgerRegiPaid";
}

void TestServerTrust::unknownDealerRefused()
{
    QFETCH(QString, procedure);
    // ZT99 has no ShopInfo row; init inserts only kShop.
    const std::optional<SqlError> e = refusal(
        *m_gov, procedure, {{"ShopNo", "ZT99"}, {"GovNo", "80"}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-3"}});
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("등록되지 않은 상사입니다."));
}

// An inspection number is stored only as a plain record number: it also names photo files.
void TestServerTrust::badInspectionNumberRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("number");
    // Thirty-one characters.
    const QString tooLong(31, QLatin1Char('1'));
    // 7 procedures × 8 numbers = 56 rows.
    for (const char *proc :
         {"SP_JH_CarCheckImportSave", "SP_JH_CarCheckNoSave", "CarCheck.SP_CarCheck_Direct_Save",
          "SP_JH_JesiNew", "SP_JH_MasterSaveNew", "SP_JH_SaleSaveNew", "SP_JH_OnCarInSave"}) {
        // Path parts, a blank, a backslash, a semicolon, a Hangul character and a trailing line
        // break.
        for (const char *no : {"../../etc/x", "ZT-1/..", "ZT 1", "ZT-1\\x", "ZT-1;x", "가261210", "ZT-1\n"})
            QTest::addRow("%s %s", proc, no) << QString::fromLatin1(proc) << QString::fromUtf8(no);
        QTest::addRow("%s 31 digits", proc) << QString::fromLatin1(proc) << tooLong;
    }
}

void TestServerTrust::badInspectionNumberRefused()
{
    QFETCH(QString, procedure);
    QFETCH(QString, number);
    // A car BaseNo 5 of the dealer, so the refusal comes from the number, not from a missing car.
    TestDb::Rows rows(*m_admin);
    rows.insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
                   {{"GovNo", "80"}, {"ShopNo", kShop}, {"BaseNo", 5}});
    const std::optional<SqlError> e =
        refusal(*m_gov, procedure, {{"ShopNo", kShop}, {"BaseNo", "5"}, {"CarCheckNo", number}});
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("성능번호가 올바르지 않습니다."));
    // No car got the number.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S AND"
                                      " CarCheckNo IS NOT NULL"),
                       {{"S", kShop}})
            .toInt(),
        0);
    // A plain number is stored.
    call(*m_gov, QStringLiteral("SP_JH_CarCheckImportSave"),
         {{"ShopNo", kShop}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-4"}});
    // The plain number was stored, so the car was reachable all along.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CarCheckNo FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString(),
        QStringLiteral("ZT-4"));
}

// The day of something that has happened is refused after the server's today, naming the day; a day
// that may lie ahead (a validity end, a payment or hand-over day) is not, up to ten years. Every day
// must be a calendar day: not text, not 99991231, not a day with a line break after it.
void TestServerTrust::pastDaysNotAfterToday_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("past");
    const struct
    {
        const char *procedure;
        const char *param;
        const char *label;
        bool past;
    } days[] = {{"SP_JH_SaleMoveSave", "Regiday", "이전일", true},
                {"SP_JH_SaleSaveNew", "ConDay", "계약일", true},
                {"SP_JH_JesiNew", "FirstDay", "최초등록일", true},
                {"SP_JH_JesiNew", "CarCheckDay", "점검일", true},
                {"SP_JH_WonbuGoDemoMaster1", "FirstDay", "최초등록일", true},
                {"SP_JH_MasterSaveNew", "FirstDay", "최초등록일", true},
                {"SP_JH_MasterSaveNew", "CarCheckDay", "성능점검일", true},
                {"SP_JH_MasterSaveNew", "ShowDay", "제시일", true},
                {"SP_JH_MasterSaveNew", "SaleDay", "매도일", true},
                {"SP_JH_MasterSaveNew", "ConDay", "계약일", true},
                {"SP_JH_MasterSaveNew", "RegiDay", "이전등록일", true},
                {"SP_JH_MasterSaveNew", "OldShowDay", "매입 제시일", true},
                {"SP_JH_MasterSaveNew", "OldSaleDay", "매입일", true},
                {"SP_JH_MasterSaveNew", "OldConDay", "매입 계약일", true},
                {"SP_JH_MasterSaveNew", "OldRegiDay", "상사매입 이전일", true},
                {"SP_JH_CarPlateSave", "InDay", "의뢰일", true},
                {"SP_JH_CarCheckNoSave", "CarCheckDay", "점검일", true},
                {"SP_JH_CarCheckImportSave", "CarCheckDay", "점검일", true},
                {"SP_JH_CarCheckImportSave", "FirstDay", "최초등록일", true},
                {"SP_JH_CarCheckSendResultSave", "CheckSendDay", "전송일", true},
                {"SP_JH_SaleMgDetail_Save", "MeipDay", "매입일", true},
                {"SP_JH_SaleMgDetail_Save", "SaleDay", "판매일", true},
                {"SP_JH_PointSave", "Inday", "사용일", true},
                {"CarCheck.SP_CarCheck_Direct_Save", "CarCheckDay", "점검일", true},
                {"CarCheck.SP_CarCheck_Direct_Save", "Firstday", "최초등록일", true},
                {"CarCheck.SP_CarCheck_Invest_Save", "InvestDay", "산정일자", true},
                {"SP_JH_JesiNew", "CheckStartDay", "검사유효기간 시작일", false},
                {"SP_JH_JesiNew", "CheckEndDay", "검사유효기간 종료일", false},
                {"SP_JH_JesiNew", "InsureEndDay", "보험만료일", false},
                {"SP_JH_WonbuGoDemoMaster1", "CheckEndDay", "검사유효기간 종료일", false},
                {"SP_JH_SaleSaveNew", "MidDay", "중도금 지급일", false},
                {"SP_JH_SaleSaveNew", "LastDay", "잔금 지급일", false},
                {"SP_JH_SaleSaveNew", "OwnMoveDay", "인도일", false},
                {"SP_JH_SaleSaveNew", "TotInsureStartDay", "보험 시작일", false},
                {"SP_JH_SaleSaveNew", "TotInsureEndDay", "보험 종료일", false},
                {"SP_JH_MasterSaveNew", "CheckStartDay", "검사유효기간 시작일", false},
                {"SP_JH_MasterSaveNew", "CheckEndDay", "검사유효기간 종료일", false},
                {"SP_JH_MasterSaveNew", "InsureEndDay", "보험만료일", false},
                {"SP_JH_MasterSaveNew", "TotInsureEndDay", "보험 종료일", false},
                {"SP_JH_MasterSaveNew", "MidDay", "중도금 지급일", false},
                {"SP_JH_MasterSaveNew", "OldLastDay", "매입 잔금 지급일", false},
                {"SP_JH_MasterSaveNew", "OwnMoveDay", "인도일", false},
                {"SP_JH_MasterSaveNew", "OldOwnMoveDay", "매입 인도일", false},
                {"SP_JH_CarCheckImportSave", "CheckEndDay", "검사유효기간 종료일", false},
                {"SP_JH_ShopUp", "WarrantyEndDay", "보증보험 종료일", false},
                {"SP_JH_CustomSave", "DealDay", "거래일", false},
                {"CarCheck.SP_CarCheck_Direct_Save", "CheckEndDay", "검사유효기간 종료일", false}};
    // Row name "procedure param", e.g. "SP_JH_SaleMoveSave Regiday".
    for (const auto &d : days)
        QTest::addRow("%s %s", d.procedure, d.param)
            << d.procedure << d.param << QString::fromUtf8(d.label) << d.past;
}

void TestServerTrust::pastDaysNotAfterToday()
{
    QFETCH(QString, procedure);
    QFETCH(QString, param);
    QFETCH(QString, label);
    QFETCH(bool, past);
    // The server's today; the client's clock plays no part.
    const QDate today = TestDb::scalar(*m_admin, QStringLiteral("SELECT CURDATE()")).toDate();
    const auto messageFor = [&](const QString &day) { return dayRefusal(*m_gov, procedure, param, day); };
    const auto dayText = [](const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); };
    const QString after = label + QStringLiteral("에 오늘 이후의 날짜는 입력할 수 없습니다.");
    const QString bad = label + QStringLiteral("에 올바른 날짜를 입력해 주세요.");
    // Today and thirty years back pass the day check; another check may still refuse, hence
    // startsWith(label) rather than an empty message.
    for (const QDate &fine : {today, today.addYears(-30)})
        QVERIFY(!messageFor(dayText(fine)).startsWith(label));
    // A day that has happened: tomorrow and 99991231 both lie after today.
    if (past) {
        QCOMPARE(messageFor(dayText(today.addDays(1))), after);
        QCOMPARE(messageFor(QStringLiteral("99991231")), after);
    } else {
        // A day that may lie ahead: tomorrow and three years ahead pass, eleven years ahead is
        // beyond ten and refused as no valid day, as is 99991231.
        for (const QDate &ahead : {today.addDays(1), today.addYears(3)})
            QVERIFY(!messageFor(dayText(ahead)).startsWith(label));
        QCOMPARE(messageFor(dayText(today.addYears(11))), bad);
        QCOMPARE(messageFor(QStringLiteral("99991231")), bad);
    }
    // Not a date, out of the calendar, or too wide for the column: refused as well.
    for (const QString &notADay :
         {QStringLiteral("20250230"), QStringLiteral("2025-01-01"), QStringLiteral("abc"),
          QStringLiteral("18991231"), QStringLiteral("20250101\n"), QString(20, QLatin1Char('1')),
          QString(20, QLatin1Char(' '))})
        QCOMPARE(messageFor(notADay), bad);
}

// The ledger number of a receipt is empty (no ledger row) or a whole number: "2.0" read as "no
// ledger row" gave a deal already marked issued a second receipt key.
void TestServerTrust::receiptLedgerNumber_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("syncNo"); // %1: the number of the ledger row, whose receipt is issued
    QTest::addColumn<QString>("refusal");
    for (const char *procedure : {"SP_JH_CashBillPending", "SP_JH_CashBillSendSave"}) {
        // With row 42: "42.0", "42e0", "+42", "-42", "0x42", "42 1", "42," and a full-width one,
        // which has no %1.
        for (const char *syncNo : {"%1.0", "%1e0", "+%1", "-%1", "0x%1", "%1 1", "%1,", "１"})
            QTest::addRow("%s %s", procedure, syncNo)
                << QString::fromLatin1(procedure) << QString::fromUtf8(syncNo)
                << QStringLiteral("판매관리 번호가 올바르지 않습니다.");
    }
    const QString issued = QStringLiteral("이미 현금영수증이 발행된 내역입니다.");
    // The row's own number is valid, but its receipt is issued, so that refusal comes instead.
    QTest::newRow("pending: the row's number") << "SP_JH_CashBillPending"
                                               << "%1" << issued;
    // Blanks around the number are taken off, leaving the same row.
    QTest::newRow("pending: blanks around it") << "SP_JH_CashBillPending"
                                               << " %1 " << issued;
}

qint64 TestServerTrust::pendingReceiptRow(TestDb::Rows &rows, const QString &cashYN, const QString &key,
                                          const QVariantHash &pending)
{
    // A ledger row of kShop with a fixed InDate and both receipt flags set to cashYN.
    const qint64 row =
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_Sale_Manager"), {{"ShopNo", kShop},
                                                                      {"BaseNo", 1},
                                                                      {"GoodNo", 1},
                                                                      {"SaleGbn", "매매"},
                                                                      {"InDate", "2026-03-14 10:00:00"},
                                                                      {"SaleCashYN", cashYN},
                                                                      {"BuyCashYN", cashYN}})
            .value("SyncNo")
            .toLongLong();
    // The pending key in state 응답 대기 with document 일반; pending adds or replaces values.
    QVariantHash log{{"MgKey", key},       {"ShopNo", kShop},      {"YYYY", "2026"},
                     {"KeyNo", "0000001"}, {"State", "응답 대기"}, {"DocGbn", "일반"}};
    // "{row}" becomes the ledger row's own number.
    for (auto it = pending.begin(); it != pending.end(); ++it)
        log.insert(it.key(),
                   it.value() == QLatin1String("{row}") ? QVariant(QString::number(row)) : it.value());
    rows.insertRow(QStringLiteral("VXDATA.TBL_JH_CashBillSend_Log"), log);
    return row;
}

void TestServerTrust::receiptLedgerNumber()
{
    QFETCH(QString, procedure);
    QFETCH(QString, syncNo);
    QFETCH(QString, refusal);
    TestDb::Rows rows(*m_admin);
    // The key pendingReceiptRow stores as MgKey.
    const QString key = kShop + QStringLiteral("20260000001");
    // Flags Y; the pending key carries only the kind, no SyncNo.
    const qint64 row = pendingReceiptRow(rows, QStringLiteral("Y"), key, {{"BillGbn", "매수인수수료"}});
    // Only the save completes a key; the pending call makes a new one.
    const std::optional<SqlError> e =
        this->refusal(*m_gov, procedure,
                      {{"ShopNo", kShop},
                       {"MgKey", procedure == QLatin1String("SP_JH_CashBillSendSave") ? key : QString()},
                       {"SyncNo", syncNo.contains(QLatin1String("%1")) ? syncNo.arg(row) : syncNo},
                       {"State", "발행 완료"},
                       {"TotalAmt", "110000"},
                       {"AmtTax", "10000"},
                       {"BillGbn", "매수인수수료"},
                       {"DocGbn", "일반"},
                       {"Flag", "Y"}});
    QCOMPARE(e ? e->message() : QString(), refusal);
    // Neither a new key nor a recorded reply.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CONCAT(COUNT(*), '/', MAX(State), '/', IFNULL(MAX(SyncNo), ''))"
                                      " FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString(),
        QStringLiteral("1/응답 대기/"));
}

namespace {
// The settings of a connection that move its clock: years ahead and time zone.
void addClockRows()
{
    QTest::addColumn<int>("yearsAhead");
    QTest::addColumn<QString>("zone");
    // Years ahead without a zone, a zone alone, then both; -12:00 moves the day back.
    QTest::newRow("two years ahead") << 2 << QString();
    QTest::newRow("+13:00") << 0 << QStringLiteral("+13:00");
    QTest::newRow("two years ahead, +13:00") << 2 << QStringLiteral("+13:00");
    QTest::newRow("-12:00") << 0 << QStringLiteral("-12:00");
}
} // namespace

// A connection that moves its clock (@@timestamp, time_zone) moves no procedure's today: a day after
// the server's today is refused, the server's today passes, the session's today ahead is refused.
void TestServerTrust::sessionClockMovesNoDay_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("yearsAhead");
    QTest::addColumn<QString>("zone");
    const struct
    {
        const char *procedure;
        const char *param;
        const char *label;
    } days[] = {{"SP_JH_SaleMoveSave", "Regiday", "이전일"},
                {"SP_JH_SaleSaveNew", "ConDay", "계약일"},
                {"SP_JH_JesiNew", "CarCheckDay", "점검일"},
                {"SP_JH_WonbuGoDemoMaster1", "FirstDay", "최초등록일"},
                {"SP_JH_MasterSaveNew", "ShowDay", "제시일"},
                {"SP_JH_CarPlateSave", "InDay", "의뢰일"},
                {"SP_JH_CarCheckNoSave", "CarCheckDay", "점검일"},
                {"SP_JH_CarCheckSendResultSave", "CheckSendDay", "전송일"},
                {"SP_JH_SaleMgDetail_Save", "SaleDay", "판매일"},
                {"SP_JH_PointSave", "Inday", "사용일"},
                {"CarCheck.SP_CarCheck_Direct_Save", "CarCheckDay", "점검일"},
                {"CarCheck.SP_CarCheck_Invest_Save", "InvestDay", "산정일자"}};
    // Three clocks, each moving the session's day ahead or leaving it.
    const struct
    {
        const char *name;
        int yearsAhead;
        const char *zone;
    } clocks[] = {
        {"two years ahead", 2, ""}, {"+13:00", 0, "+13:00"}, {"two years ahead +13:00", 2, "+13:00"}};
    // 12 days × 3 clocks = 36 rows.
    for (const auto &d : days)
        for (const auto &c : clocks)
            QTest::addRow("%s %s, %s", d.procedure, d.param, c.name)
                << d.procedure << d.param << QString::fromUtf8(d.label) << c.yearsAhead << c.zone;
}

void TestServerTrust::sessionClockMovesNoDay()
{
    QFETCH(QString, procedure);
    QFETCH(QString, param);
    QFETCH(QString, label);
    QFETCH(int, yearsAhead);
    QFETCH(QString, zone);
    // The connection under test, with its clock moved.
    const std::unique_ptr<SqlConnection> c = movedClock(yearsAhead, zone);
    const QDate today = TestDb::scalar(*m_admin, QStringLiteral("SELECT CURDATE()")).toDate();
    // The moved session's today, which differs from the server's when the clock moved the day.
    const QDate sessionToday = TestDb::scalar(*c, QStringLiteral("SELECT CURDATE()")).toDate();
    // The clock did move: more than a year past the server's today.
    if (yearsAhead)
        QCOMPARE_GT(sessionToday, today.addYears(1));
    const auto dayText = [](const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); };
    const QString after = label + QStringLiteral("에 오늘 이후의 날짜는 입력할 수 없습니다.");
    // The server's today passes the day check.
    QVERIFY(!dayRefusal(*c, procedure, param, dayText(today)).startsWith(label));
    // The server's tomorrow is refused.
    QCOMPARE(dayRefusal(*c, procedure, param, dayText(today.addDays(1))), after);
    // With +13:00 alone the session day may equal the server's; only a session day ahead is tried.
    if (sessionToday > today)
        QCOMPARE(dayRefusal(*c, procedure, param, dayText(sessionToday)), after);
}

// The days a procedure stores and the years its numbers count in are the server's, whatever the
// connection's clock: a sale backdated or postdated into another year's sequence is not possible.
void TestServerTrust::sessionClockMovesNoNumberYear_data()
{
    // The four clock settings.
    addClockRows();
}

void TestServerTrust::sessionClockMovesNoNumberYear()
{
    QFETCH(int, yearsAhead);
    QFETCH(QString, zone);
    const std::unique_ptr<SqlConnection> c = movedClock(yearsAhead, zone);
    const QDate today = TestDb::scalar(*m_admin, QStringLiteral("SELECT CURDATE()")).toDate();
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // The server's year, in which every number sequence must count.
    const QString year = QString::number(today.year());
    // Reads through the administrator, whose clock is the server's.
    const auto value = [this](const QString &sql) {
        return TestDb::scalar(*m_admin, sql, {{"S", kShop}}).toString();
    };
    // Intake, sale report and return.
    call(*c, QStringLiteral("SP_JH_JesiNew"), {{"GovNo", "80"}, {"ShopNo", kShop}, {"SaleGbn", "고객"}});
    // Car 2 is sold and car 3 returned; the intake's car has another base number.
    const int sold = presentedCar(2);
    call(*c, QStringLiteral("SP_JH_SaleSaveNew"), saleOf(sold, 2, false, QStringLiteral("개인")));
    const int returned = presentedCar(3);
    call(*c, QStringLiteral("SP_JH_ReturnSave"),
         {{"GovNo", "80"},
          {"ShopNo", kShop},
          {"BaseNo", "3"},
          {"GoodNo", QString::number(returned)},
          {"Gbn", QStringLiteral("제시(고객)")}});
    // The intake's days are the server's: ShowDay as yyyyMMdd, InDate as an ISO date.
    QCOMPARE(value(QStringLiteral("SELECT CONCAT(ShowDay, '/', DATE(InDate)) FROM VXDATA.TBL_JH_DemoMaster"
                                  " WHERE ShopNo = :S AND BaseNo NOT IN (2, 3)")),
             day + QLatin1Char('/') + today.toString(Qt::ISODate));
    // Its listing has the same days.
    QCOMPARE(value(QStringLiteral("SELECT CONCAT(DemoDay, '/', DATE(InDate)) FROM QUORVEN.TBL_Car_DemoMaster"
                                  " WHERE ShopNo = :S")),
             day + QLatin1Char('/') + today.toString(Qt::ISODate));
    QCOMPARE(value(QStringLiteral(
                 "SELECT SaleDay FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = 2")),
             day);
    QCOMPARE(value(QStringLiteral(
                 "SELECT ReturnDay FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = 3")),
             day);
    // "ReturnNo <year>,SaleNo <year>": both numbers count in the server's year.
    QCOMPARE(value(QStringLiteral(
                 "SELECT GROUP_CONCAT(CONCAT(NumGbn, ' ', NumYear) ORDER BY NumGbn) FROM"
                 " VXDATA.TBL_JH_NumberSeq WHERE ShopNo = :S AND NumGbn IN ('SaleNo', 'ReturnNo')")),
             QStringLiteral("ReturnNo %1,SaleNo %1").arg(year));
    // A cash receipt's management key, and a point booking's stamp.
    SqlQuery key = call(*c, QStringLiteral("SP_JH_CashBillPending"),
                        {{"ShopNo", kShop}, {"BillGbn", "별도"}, {"DocGbn", "일반"}});
    // The first key of the year: kShop, the server's year, then 0000001.
    QCOMPARE(key.str("MgKey"), kShop + year + QStringLiteral("0000001"));
    // A free lookup in GovNo 80 with Point 0, so it passes from a balance of 0.
    call(*c, QStringLiteral("SP_JH_PointSave"),
         {{"ShopNo", kShop}, {"AmtGbn", "사용"}, {"Point", "0"}, {"PrgGbn", "원부조회"}, {"Inday", day}});
    // Its stamp is the server's day.
    QCOMPARE(value(QStringLiteral("SELECT DATE(Indate) FROM VXDATA.TBL_JH_Point WHERE ShopNo = :S")),
             today.toString(Qt::ISODate));
}

// The buyer kinds are "개인", "법인", "폐차", "수출" and, for a dealer purchase, "미인쇄", taken without
// the white space around them; any other kind would store the deal without its charge.
void TestServerTrust::buyerKinds_data()
{
    // QVariant, so that a NULL can be sent as well as an empty text.
    QTest::addColumn<QVariant>("kind");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<int>("points");
    QTest::newRow("empty") << QVariant(QString()) << false << QString() << 0;
    QTest::newRow("NULL") << QVariant() << false << QString() << 0;
    QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << false << QString() << 0;
    QTest::newRow("기타") << QVariant(QStringLiteral("기타")) << false << QString() << 0;
    // A trailing tab is taken off: stored as 개인 and charged 600.
    QTest::newRow("개인 and a tab") << QVariant(QStringLiteral("개인\t")) << false << QStringLiteral("개인")
                                    << 600;
    // Blanks and a CR LF are taken off too.
    QTest::newRow("법인 in blanks and a line break")
        << QVariant(QStringLiteral(" 법인\r\n")) << false << QStringLiteral("법인") << 600;
    // U+3000 counts as white space as well.
    QTest::newRow("개인 and an ideographic space")
        << QVariant(QStringLiteral("개인\u3000")) << false << QStringLiteral("개인") << 600;
    // A blank inside the kind is not taken off: refused.
    QTest::newRow("개 인") << QVariant(QStringLiteral("개 인")) << false << QString() << 0;
    QTest::newRow("폐차") << QVariant(QStringLiteral("폐차")) << false << QStringLiteral("폐차") << 0;
    // In GovNo 55 an export is stored uncharged.
    QTest::newRow("수출 outside 12") << QVariant(QStringLiteral("수출")) << false << QStringLiteral("수출")
                                     << 0;
    // 미인쇄 is refused on a sale report and stored uncharged on a purchase.
    QTest::newRow("미인쇄 on a sale report") << QVariant(QStringLiteral("미인쇄")) << false << QString() << 0;
    QTest::newRow("미인쇄 on a purchase")
        << QVariant(QStringLiteral("미인쇄")) << true << QStringLiteral("미인쇄") << 0;
    QTest::newRow("기타 on a purchase") << QVariant(QStringLiteral("기타")) << true << QString() << 0;
    QTest::newRow("개인 and a tab on a purchase")
        << QVariant(QStringLiteral("개인\t")) << true << QStringLiteral("개인") << 600;
}

void TestServerTrust::buyerKinds()
{
    QFETCH(QVariant, kind);
    QFETCH(bool, purchase);
    QFETCH(QString, stored);
    QFETCH(int, points);
    // GovNo 55: 600 per charged deal.
    profile(QStringLiteral("55"), QString(), QString(), QString());
    // Exactly one charge.
    setBalance(600);
    // A customer row numbered -1 of kind "법인", present for the purchase rows.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO VXDATA.TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName,"
                                " CustomGbn, InDate) VALUES ('55', :S, -1, '시험', '법인', NOW())"),
                 {{"S", kShop}});
    const int goodNo = presentedCar(1);
    QVariantHash sale = saleOf(goodNo, 1, purchase, QString());
    // Replaces the empty text saleOf put in, with NULL for the NULL row.
    sale.insert(QStringLiteral("BuyCustomerGbn"), kind);
    const std::optional<SqlError> e = refusal(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), sale);
    QCOMPARE(e ? e->message() : QString(),
             stored.isEmpty() ? QStringLiteral("매수인 구분(개인/법인/폐차/수출)이 올바르지 않습니다.")
                              : QString());
    // "State/kind": "제시(고객)/" when refused, else the sold or bought state with the trimmed kind.
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(State, '/', IFNULL(BuyCustomerGbn, '')) FROM"
                                           " VXDATA.TBL_JH_DemoMaster WHERE GoodNo = :G"),
                            {{"G", goodNo}})
                 .toString(),
             stored.isEmpty()
                 ? QStringLiteral("제시(고객)/")
                 : (purchase ? QStringLiteral("상사매입/") : QStringLiteral("미이전/")) + stored);
    // 600 - 600 = 0 where charged, 600 otherwise.
    QCOMPARE(balance(), 600 - points);
}

// A record edit of a sold car keeps a buyer kind, and one charged as the sale was: a kind that would
// have charged the sale otherwise (or not at all) is refused, so that the edit does not undo a charge.
void TestServerTrust::recordEditKeepsTheCharge_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("soldAs");
    QTest::addColumn<QString>("editedTo");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    const QString kind = QStringLiteral("매수인 구분(개인/법인/폐차/수출)이 올바르지 않습니다.");
    const QString charge = QStringLiteral("매도신고 포인트가 달라지는 매수인 구분으로는 수정할 수 없습니다.");
    // Both kinds are charged alike in GovNo 55: stored.
    QTest::newRow("개인 to 법인") << "55"
                                  << "개인"
                                  << "법인" << QString() << "법인";
    QTest::newRow("개인 to 개인 and a blank") << "55"
                                              << "개인"
                                              << "개인 " << QString() << "개인";
    // 개인 was charged 600 and 폐차 would not be: refused, 개인 stays.
    QTest::newRow("개인 to 폐차") << "55"
                                  << "개인"
                                  << "폐차" << charge << "개인";
    QTest::newRow("개인 to 수출 outside 12") << "55"
                                             << "개인"
                                             << "수출" << charge << "개인";
    // The other way round, an uncharged 폐차 to a charged 개인: refused too.
    QTest::newRow("폐차 to 개인") << "55"
                                  << "폐차"
                                  << "개인" << charge << "폐차";
    // Both uncharged in GovNo 55: stored.
    QTest::newRow("폐차 to 수출") << "55"
                                  << "폐차"
                                  << "수출" << QString() << "수출";
    // In GovNo 12 this edit is stored.
    QTest::newRow("개인 to 수출 in 12") << "12"
                                        << "개인"
                                        << "수출" << QString() << "수출";
    // A kind the sale itself refuses is refused with the kind message.
    QTest::newRow("개인 to 기타") << "55"
                                  << "개인"
                                  << "기타" << kind << "개인";
    QTest::newRow("개인 to empty") << "55"
                                   << "개인"
                                   << "" << kind << "개인";
    QTest::newRow("개인 to 미인쇄") << "55"
                                    << "개인"
                                    << "미인쇄" << kind << "개인";
}

void TestServerTrust::recordEditKeepsTheCharge()
{
    QFETCH(QString, gov);
    QFETCH(QString, soldAs);
    QFETCH(QString, editedTo);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    // The sale and the edit both use the row's GovNo.
    profile(gov, QString(), QString(), QString());
    // Enough for the sale's charge in every GovNo the rows use.
    setBalance(5000);
    const int goodNo = presentedCar(1);
    // Must pass; call() throws otherwise.
    call(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), saleOf(goodNo, 1, false, soldAs));
    // The balance after the sale's charge.
    const int before = balance();
    // The car's current RowVersion, sent with the edit.
    const QString rowVersion = TestDb::scalar(*m_admin,
                                              QStringLiteral("SELECT RowVersion FROM VXDATA.TBL_JH_DemoMaster"
                                                             " WHERE GoodNo = :G"),
                                              {{"G", goodNo}})
                                   .toString();
    // The state stays 미이전; only the buyer kind changes.
    const std::optional<SqlError> e = this->refusal(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"),
                                                    {{"GovNo", gov},
                                                     {"ShopNo", kShop},
                                                     {"BaseNo", "1"},
                                                     {"GoodNo", QString::number(goodNo)},
                                                     {"State", QStringLiteral("미이전")},
                                                     {"RowVersion", rowVersion},
                                                     {"BuyCustomerGbn", editedTo}});
    QCOMPARE(e ? e->message() : QString(), refusal);
    // The trimmed new kind when stored, the sale's kind when refused.
    QCOMPARE(TestDb::scalar(
                 *m_admin,
                 QStringLiteral("SELECT BuyCustomerGbn FROM VXDATA.TBL_JH_DemoMaster WHERE GoodNo = :G"),
                 {{"G", goodNo}})
                 .toString(),
             stored);
    // The edit books nothing, refused or not.
    QCOMPARE(balance(), before);
}

// A receipt of a ledger row is for one of its fees (or its sale price): another kind would mark the
// buyer's fee as receipted. A free receipt is "별도".
void TestServerTrust::receiptKindRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("billGbn");
    QTest::addColumn<QString>("flags"); // the row's SaleCashYN and BuyCashYN after the call; empty: refused
    // 2 procedures × 4 kinds = 8 refused rows; "별도" is refused as a ledger row's kind.
    for (const char *procedure : {"SP_JH_CashBillPending", "SP_JH_CashBillSendSave"})
        for (const char *kind : {"X", "", "별도", "매수인"})
            QTest::addRow("%s '%s'", procedure, kind)
                << QString::fromLatin1(procedure) << QString::fromUtf8(kind) << QString();
    // The buyer's fee sets BuyCashYN: "NY".
    QTest::newRow("send: buyer's fee") << "SP_JH_CashBillSendSave"
                                       << "매수인수수료"
                                       << "NY";
    // The sale price sets the same flag.
    QTest::newRow("send: sale price") << "SP_JH_CashBillSendSave"
                                      << "판매금액"
                                      << "NY";
    // The seller's fee sets SaleCashYN: "YN".
    QTest::newRow("send: seller's fee") << "SP_JH_CashBillSendSave"
                                        << "매도인수수료"
                                        << "YN";
    // A pending key sets no flag.
    QTest::newRow("pending: buyer's fee") << "SP_JH_CashBillPending"
                                          << "매수인수수료"
                                          << "NN";
}

void TestServerTrust::receiptKindRefused()
{
    QFETCH(QString, procedure);
    QFETCH(QString, billGbn);
    QFETCH(QString, flags);
    TestDb::Rows rows(*m_admin);
    // The key pendingReceiptRow stores.
    const QString key = kShop + QStringLiteral("20260000001");
    // Only the save completes an existing key.
    const bool send = procedure == QLatin1String("SP_JH_CashBillSendSave");
    // The key a save completes holds the values it was made pending with.
    const qint64 row = pendingReceiptRow(rows, QStringLiteral("N"), key,
                                         send ? QVariantHash{{"SyncNo", "{row}"},
                                                             {"TotalAmt", "110000"},
                                                             {"AmtTax", "10000"},
                                                             {"BillGbn", billGbn}}
                                              : QVariantHash{});
    // MgKey only for the save, which completes the key; the pending call makes its own.
    const std::optional<SqlError> e = refusal(*m_gov, procedure,
                                              {{"ShopNo", kShop},
                                               {"MgKey", send ? key : QString()},
                                               {"SyncNo", QString::number(row)},
                                               {"State", "발행 완료"},
                                               {"TotalAmt", "110000"},
                                               {"AmtTax", "10000"},
                                               {"BillGbn", billGbn},
                                               {"DocGbn", "일반"},
                                               {"Flag", "Y"}});
    // Refused rows name the kind; every other row passes.
    QCOMPARE(e ? e->message() : QString(),
             flags.isEmpty() ? QStringLiteral("현금영수증 발행 구분이 올바르지 않습니다.") : QString());
    // "NN" where refused, the row's flags otherwise.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CONCAT(SaleCashYN, BuyCashYN) FROM VXDATA.TBL_JH_Sale_Manager"
                                      " WHERE SyncNo = :N"),
                       {{"N", row}})
            .toString(),
        flags.isEmpty() ? QStringLiteral("NN") : flags);
    // Refused: the fixture's key only (1); save: the same key completed (1); pending: a new key
    // (2).
    QCOMPARE(TestDb::scalar(
                 *m_admin,
                 QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                 {{"S", kShop}})
                 .toInt(),
             flags.isEmpty() || send ? 1 : 2);
}

// The ledger flag a recorded receipt sets follows from its document, whatever flag is sent: a
// receipt 'Y', a cancel 'N'.
void TestServerTrust::receiptFlagFollowsTheDocument_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("docGbn");
    QTest::addColumn<QString>("flagSent");
    QTest::addColumn<QString>("after"); // SaleCashYN of the row
    QTest::newRow("receipt sent with N") << "N"
                                         << "일반"
                                         << "N"
                                         << "Y";
    QTest::newRow("receipt sent with Y") << "N"
                                         << "일반"
                                         << "Y"
                                         << "Y";
    QTest::newRow("cancel sent with Y") << "Y"
                                        << "취소"
                                        << "Y"
                                        << "N";
}

void TestServerTrust::receiptFlagFollowsTheDocument()
{
    QFETCH(QString, before);
    QFETCH(QString, docGbn);
    QFETCH(QString, flagSent);
    QFETCH(QString, after);
    TestDb::Rows rows(*m_admin);
    const QString key = kShop + QStringLiteral("20260000001");
    // A cancel refers to the key of the receipt it undoes.
    const QString oldKey =
        docGbn == QStringLiteral("취소") ? kShop + QStringLiteral("20260000002") : QString();
    // The pending key holds the values the save must match.
    const qint64 row = pendingReceiptRow(rows, before, key,
                                         {{"SyncNo", "{row}"},
                                          {"TotalAmt", "110000"},
                                          {"AmtTax", "10000"},
                                          {"BillGbn", "매도인수수료"},
                                          {"DocGbn", docGbn},
                                          {"OldMgKey", oldKey}});
    if (!oldKey.isEmpty()) // the receipt the cancel undoes
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_CashBillSend_Log"), {{"MgKey", oldKey},
                                                                          {"ShopNo", kShop},
                                                                          {"YYYY", "2026"},
                                                                          {"KeyNo", "0000002"},
                                                                          {"State", "발행 완료"},
                                                                          {"SyncNo", QString::number(row)},
                                                                          {"BillGbn", "매도인수수료"},
                                                                          {"DocGbn", "일반"}});
    // Flag differs from the document in two rows; the stored flag must not follow it.
    call(*m_gov, QStringLiteral("SP_JH_CashBillSendSave"),
         {{"ShopNo", kShop},
          {"MgKey", key},
          {"SyncNo", QString::number(row)},
          {"ReplyMsg", "발행 완료"},
          {"TotalAmt", "110000"},
          {"AmtTax", "10000"},
          {"BillGbn", "매도인수수료"},
          {"DocGbn", docGbn},
          {"OldMgKey", oldKey},
          {"Flag", flagSent}});
    // 'Y' after a receipt, 'N' after a cancel, whatever Flag said.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT SaleCashYN FROM VXDATA.TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                       {{"N", row}})
            .toString(),
        after);
}

// A fee's receipt issued in the log and not revoked gets no second receipt key, even where the
// ledger row's flag was left 'N'; a revoked one, or one of the other fee, does.
void TestServerTrust::receiptIssuedInTheLog_data()
{
    QTest::addColumn<QString>("issuedKind");  // BillGbn of the receipt issued in the log; empty: none
    QTest::addColumn<QString>("issuedState"); // its State
    QTest::addColumn<QString>("cancelState"); // State of a '취소' row of it; empty: none
    QTest::addColumn<QString>("asked");       // BillGbn of the new receipt
    QTest::addColumn<bool>("refused");
    QTest::newRow("nothing issued") << ""
                                    << ""
                                    << ""
                                    << "매도인수수료" << false;
    QTest::newRow("issued, flag left N") << "매도인수수료"
                                         << "발행 완료"
                                         << ""
                                         << "매도인수수료" << true;
    // A cancel completed frees the fee for a new receipt.
    QTest::newRow("issued and revoked") << "매도인수수료"
                                        << "발행 완료"
                                        << "발행 완료"
                                        << "매도인수수료" << false;
    // A cancel still awaiting its reply does not.
    QTest::newRow("issued, revocation pending") << "매도인수수료"
                                                << "발행 완료"
                                                << "응답 대기"
                                                << "매도인수수료" << true;
    // The sale price and the buyer's fee set the same flag (see receiptKindRefused), so an issued
    // sale price blocks the buyer's fee.
    QTest::newRow("sale price issued, buyer's fee asked") << "판매금액"
                                                          << "발행 완료"
                                                          << ""
                                                          << "매수인수수료" << true;
    // The seller's fee sets the other flag and blocks nothing here.
    QTest::newRow("seller's fee issued, buyer's fee asked") << "매도인수수료"
                                                            << "발행 완료"
                                                            << ""
                                                            << "매수인수수료" << false;
    // A receipt in state 오류 counts as not issued.
    QTest::newRow("receipt refused by the service's message") << "매도인수수료"
                                                              << "오류"
                                                              << ""
                                                              << "매도인수수료" << false;
}

void TestServerTrust::receiptIssuedInTheLog()
{
    QFETCH(QString, issuedKind);
    QFETCH(QString, issuedState);
    QFETCH(QString, cancelState);
    QFETCH(QString, asked);
    QFETCH(bool, refused);
    TestDb::Rows rows(*m_admin);
    // A ledger row with both flags N, so only the log can block.
    const qint64 row =
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_Sale_Manager"),
                       {{"ShopNo", kShop}, {"SaleGbn", "매매"}, {"SaleCashYN", "N"}, {"BuyCashYN", "N"}})
            .value("SyncNo")
            .toLongLong();
    // The issued receipt's key, which the cancel row points at.
    const QString issued = kShop + QStringLiteral("20260000001");
    if (!issuedKind.isEmpty())
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_CashBillSend_Log"), {{"MgKey", issued},
                                                                          {"ShopNo", kShop},
                                                                          {"YYYY", "2026"},
                                                                          {"KeyNo", "0000001"},
                                                                          {"State", issuedState},
                                                                          {"SyncNo", QString::number(row)},
                                                                          {"BillGbn", issuedKind},
                                                                          {"DocGbn", "일반"}});
    // A cancel row of the issued receipt, in the row's state.
    if (!cancelState.isEmpty())
        rows.insertRow(QStringLiteral("VXDATA.TBL_JH_CashBillSend_Log"),
                       {{"MgKey", kShop + QStringLiteral("20260000002")},
                        {"ShopNo", kShop},
                        {"YYYY", "2026"},
                        {"KeyNo", "0000002"},
                        {"State", cancelState},
                        {"SyncNo", QString::number(row)},
                        {"BillGbn", issuedKind},
                        {"DocGbn", "취소"},
                        {"OldMgKey", issued}});
    const auto logRows = [this] {
        return TestDb::scalar(
                   *m_admin,
                   QStringLiteral("SELECT COUNT(*) FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                   {{"S", kShop}})
            .toInt();
    };
    // Counted before the call, so only a new key changes it.
    const int before = logRows();
    const std::optional<SqlError> e = refusal(*m_gov, QStringLiteral("SP_JH_CashBillPending"),
                                              {{"ShopNo", kShop},
                                               {"SyncNo", QString::number(row)},
                                               {"TotalAmt", "110000"},
                                               {"AmtTax", "10000"},
                                               {"BillGbn", asked},
                                               {"DocGbn", "일반"}});
    QCOMPARE(e ? e->message() : QString(),
             refused ? QStringLiteral("이미 현금영수증이 발행된 내역입니다.") : QString());
    // One new key when passed, none when refused.
    QCOMPARE(logRows(), before + (refused ? 0 : 1));
    // The dealer's log rows are deleted explicitly here.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                 {{"S", kShop}});
}

// The relay's answer is stored only for a record of the association, with a real send day; anything
// else is refused, not reported as stored.
void TestServerTrust::sendResultNeedsTheRecord_data()
{
    QTest::addColumn<QString>("recordIn"); // the association database of the stored record
    QTest::addColumn<QString>("sendDay");
    QTest::addColumn<QString>("refusal");
    // Empty send day: the server's today is sent and the result stored.
    QTest::newRow("stored") << "VXDATA"
                            << "" << QString();
    // The record belongs to BSDATA, not this association: refused.
    QTest::newRow("record of another association")
        << "BSDATA"
        << "" << QStringLiteral("성능점검 기록을 찾을 수 없습니다.");
    QTest::newRow("send day 99991231")
        << "VXDATA"
        << "99991231" << QStringLiteral("전송일에 오늘 이후의 날짜는 입력할 수 없습니다.");
    // Not a day and not a calendar day, each refused.
    for (const char *day : {"abc", "20250230"})
        QTest::addRow("send day %s", day)
            << "VXDATA" << day << QStringLiteral("전송일에 올바른 날짜를 입력해 주세요.");
}

void TestServerTrust::sendResultNeedsTheRecord()
{
    QFETCH(QString, recordIn);
    QFETCH(QString, sendDay);
    QFETCH(QString, refusal);
    TestDb::Rows rows(*m_admin);
    // The inspection record in the association the row names.
    rows.insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018"),
                   {{"ShopNo", kShop}, {"BaseNo", "5"}, {"CarCheckNo", "ZT-1"}, {"GovDB", recordIn}});
    // The car in VXDATA with the same inspection number.
    rows.insertRow(
        QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
        {{"ShopNo", kShop}, {"BaseNo", 5}, {"State", QStringLiteral("제시(상사)")}, {"CarCheckNo", "ZT-1"}});
    // The server's day, sent for an empty sendDay and expected in the car.
    const QString today =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
    const std::optional<SqlError> e = this->refusal(*m_gov, QStringLiteral("SP_JH_CarCheckSendResultSave"),
                                                    {{"TableGbn", "1"},
                                                     {"CarCheckNo", "ZT-1"},
                                                     {"ShopNo", kShop},
                                                     {"BaseNo", "5"},
                                                     {"ShopBaseNo", "5"},
                                                     {"Code", "MSG50000"},
                                                     {"CheckSendDay", sendDay.isEmpty() ? today : sendDay}});
    QCOMPARE(e ? e->message() : QString(), refusal);
    // "Y/today" when stored, "/" when refused (both columns NULL).
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT CONCAT(IFNULL(CheckSendYN, ''), '/', IFNULL(CheckSendDay, ''))"
                                      " FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString(),
        refusal.isEmpty() ? QStringLiteral("Y/") + today : QStringLiteral("/"));
    // The message code only on success.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT IFNULL(MAX(MSGCode), '') FROM CarCheck.TBL_CarCheck_Direct_2018"
                                      " WHERE CarCheckNo = 'ZT-1'"))
            .toString(),
        refusal.isEmpty() ? QStringLiteral("MSG50000") : QString());
}

// An amount is stored as plain digits: the blanks around it, grouping commas and leading zeros go.
void TestServerTrust::amountsStoredPlain_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "1500000"
                           << "1500000";
    QTest::newRow("grouped") << "1,500,000"
                             << "1500000";
    QTest::newRow("blanks around") << " 1500000 "
                                   << "1500000";
    QTest::newRow("leading zeros") << "001500000"
                                   << "1500000";
    // An empty amount stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void TestServerTrust::amountsStoredPlain()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    // The sale's amounts, and the intake's mileage and price, which the listing reads as numbers.
    const int goodNo = presentedCar(7);
    // Charged as a private buyer; the fixture's dealer has no flags set.
    QVariantHash sale = saleOf(goodNo, 7, false, QStringLiteral("개인"));
    sale.insert(QStringLiteral("SaleAmt"), value);
    // Both amounts get the same text, so one stored form checks both.
    sale.insert(QStringLiteral("ConPay"), value);
    // Must pass; call() throws otherwise.
    call(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), sale);
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(SaleAmt, '/', ConPay) FROM VXDATA.TBL_JH_DemoMaster"
                                           " WHERE GoodNo = :G"),
                            {{"G", goodNo}})
                 .toString(),
             stored + QLatin1Char('/') + stored);
    // An intake with the same value as its mileage and price.
    call(*m_gov, QStringLiteral("SP_JH_JesiNew"),
         {{"GovNo", "80"}, {"ShopNo", kShop}, {"SaleGbn", "고객"}, {"Km", value}, {"ShowAmt", value}});
    // The listing's price is in units of 10,000: 1500000 gives "1500000/1500000/1500000/150", and
    // an empty value "///0".
    QCOMPARE(TestDb::scalar(
                 *m_admin,
                 QStringLiteral("SELECT CONCAT(D.Km, '/', D.ShowAmt, '/', IFNULL(L.Km, ''), '/', L.DemoAmt)"
                                " FROM VXDATA.TBL_JH_DemoMaster D JOIN QUORVEN.TBL_Car_DemoMaster L"
                                " ON L.DemoNo = D.DemoNo WHERE D.ShopNo = :S"),
                 {{"S", kShop}})
                 .toString(),
             QStringLiteral("%1/%1/%1/%2")
                 .arg(stored, stored.isEmpty() ? QStringLiteral("0") : QStringLiteral("150")));
}

QTEST_MAIN(TestServerTrust)
#include "tst_servertrust.moc"
