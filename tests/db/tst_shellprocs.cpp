/*
 * Tests the stored procedures SP_JH_CheckUser and SP_JH_DocReadCheck and the views V_Shop and
 * V_AccMisu against a live VXDATA database. They are called through the association connection
 * m_gov, while fixture rows are written and read back through the administrator connection
 * m_admin. Each slot runs between init, which clears leftover rows and opens a fresh association
 * session with one complex row and one branch row, and cleanup, which drops that session and
 * clears the rows again. addShop, addNotice, addToGroup and markRead build fixtures.
 * prepareCheckUser binds a Login to the call, callCheckUser opens it, and refusalState turns a
 * raised SqlError into its SQLSTATE.
 */
#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QTest>

namespace {
// Written into ShopInfo.PrgPass by addShop and sent by the default Login. The password rows in
// checkUserCodes_data vary around it by case, by a trailing space and by an 8-character prefix.
const QString StoredPass = QStringLiteral("Tq4mX9+bLw/eQ1==z");
// Every dealer number in these tests begins with ZS, so the LIKE 'ZS%' deletes in removeRows clear
// them all.
const QString ShopA = QStringLiteral("ZS01");
// Both group ids lie inside 9700..9799, the range removeRows clears from DocSubGroup and DocMail.
const int GroupA = 9701;
const int GroupB = 9702;

QString callCheckUserSql()
{
    // The placeholder names match the keys prepareCheckUser binds. The order of the arguments is
    // the procedure's positional order, so it must not be rearranged.
    return QStringLiteral("CALL SP_JH_CheckUser(:ShopNo, :SubShopNo, :ShopPass, :ComName, :PrgVer, :PrgID, "
                          ":ComputerName, :UseIP, :DanjiNo, :OutIp, :DPrgPass)");
}
} // namespace

// The shell's server objects in VXDATA, called through the association account as the program does.
// Rows are set up with the administrator account under dealer numbers "ZS..", group ids 97xx,
// customer ids 97xxx and account numbers 97x, and removed after each test.
class TestShellProcs : public QObject
{
    Q_OBJECT

private slots:
    // A QSKIP here skips every slot of the class, so no test runs without a reachable database.
    void initTestCase();
    void init();
    void cleanup();

    void checkUserCodes_data();
    void checkUserCodes();
    void checkUserSuccessRow();
    void checkUserAlarmCounts_data();
    void checkUserAlarmCounts();
    void checkUserKeepsLogInComRow();
    void checkUserRefusesInput_data();
    void checkUserRefusesInput();

    void unreadNoticeReach_data();
    void unreadNoticeReach();
    void unreadNoticesByKind();
    void docReadCheckRefusesInput_data();
    void docReadCheckRefusesInput();

    void vShopRow_data();
    void vShopRow();
    void vAccMisuRows();

private:
    // Arguments for one SP_JH_CheckUser call, defaulting to a valid login of ShopA from
    // installation ZSPRG-1 in complex Z1. Tests override single fields and keep the rest. The
    // fields are QVariant so that a test can send a null.
    struct Login
    {
        // shopNo and subShopNo both start as ShopA. checkUserKeepsLogInComRow shows that the
        // dealer who logs in is the one in subShopNo, the typed number, even when shopNo names
        // another dealer.
        QVariant shopNo = ShopA;
        QVariant subShopNo = ShopA;
        QVariant shopPass = StoredPass;
        QVariant comName = QStringLiteral("카운터PC");
        QVariant prgVer = QStringLiteral("260101-01");
        QVariant prgId = QStringLiteral("ZSPRG-1");
        QVariant computerName = QStringLiteral("DESK-ZS01");
        QVariant useIp = QStringLiteral("192.168.0.21");
        QVariant danjiNo = QStringLiteral("Z1");
        QVariant outIp = QStringLiteral("203.0.113.7");
        QVariant dPrgPass = QStringLiteral("Tq7yK2pa==z");
    };

    // By default the dealer is in branch 2 and has no warranty end day.
    void addShop(const QString &shopNo, const QVariant &state, const QString &useYN, const QVariant &prgPass,
                 const QString &govSubNo = QStringLiteral("2"), const QVariant &warrantyEndDay = QVariant());
    void pinNow(const QString &at);
    void prepareCheckUser(SqlQuery &q, const Login &login);
    void callCheckUser(SqlQuery &q, const Login &login);
    void removeRows();
    QString refusalState(SqlQuery &q);
    int addNotice(const QString &govSubNo, const QString &docGbn, const QVariant &cfmDay,
                  const QString &useYN, int groupId);
    void addToGroup(int groupId, const QString &shopNo);
    void markRead(const QString &shopNo, int mailId);
    // Runs on the administrator connection, so counts are taken outside the association session
    // under test.
    qlonglong scalarInt(const QString &sql, const QVariantHash &binds = {});

    // Opened once in initTestCase and kept for the whole run; it writes every fixture and does all
    // the cleanup deletes.
    std::unique_ptr<SqlConnection> m_admin;
    // Recreated in init and dropped in cleanup, so a time pinned by pinNow never carries into the
    // next slot.
    std::unique_ptr<SqlConnection> m_gov;
};

void TestShellProcs::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // VXDATA is the schema that holds the procedures and views under test.
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
}

void TestShellProcs::init()
{
    // Rows left by an aborted earlier run would collide with the fixture keys, so they are removed
    // before anything is inserted.
    removeRows();
    // Each slot gets a new association session, which starts on the server's real clock.
    m_gov = TestDb::association();
    // Complex Z1 is the DanjiNo that addShop writes and Login sends. Its names come back in the
    // CheckUser profile and in V_Shop.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_DanjiInfo (DanjiNo, Area, DanjiName, ShortName) "
                                "VALUES ('Z1', '강서구', '시험자동차매매단지', '시험단지')"));
    // Branch Z2 gives a dealer placed in it a GovSubName. Branches 1, 2 and 3, used by the notice
    // tests, are not inserted here.
    TestDb::exec(*m_admin, QStringLiteral("INSERT INTO TBL_JH_GovSubInfo (GovSubNo, GovSubName) "
                                          "VALUES ('Z2', '시험지부')"));
}

void TestShellProcs::cleanup()
{
    // Ending the association session also ends any timestamp pinned on it.
    m_gov.reset();
    removeRows();
}

void TestShellProcs::removeRows()
{
    // Each DELETE is limited to the fixture key ranges: ZS dealers, groups 9700-9799, customers
    // 97000-97999, accounts 970-979, complex Z1 and branch Z2. The account tables are cleared in
    // this order: AccMisu before AccCustom, and AccDetail before AccCode.
    const QStringList deletes = {
        QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'ZS%'"),
        QStringLiteral("DELETE FROM TBL_JH_LogInCom WHERE ShopNo LIKE 'ZS%'"),
        QStringLiteral("DELETE FROM TBL_JH_DocReadCheck WHERE ShopNo LIKE 'ZS%'"),
        QStringLiteral("DELETE FROM TBL_JH_DocSubGroup WHERE GroupID BETWEEN 9700 AND 9799"),
        QStringLiteral("DELETE FROM TBL_JH_DocMail WHERE GroupID BETWEEN 9700 AND 9799"),
        QStringLiteral("DELETE FROM TBL_JH_DanjiInfo WHERE DanjiNo = 'Z1'"),
        QStringLiteral("DELETE FROM TBL_JH_GovSubInfo WHERE GovSubNo = 'Z2'"),
        QStringLiteral("DELETE FROM TBL_JH_AccMisu WHERE CustNo BETWEEN 97000 AND 97999"),
        QStringLiteral("DELETE FROM TBL_JH_AccCustom WHERE CustNo BETWEEN 97000 AND 97999"),
        QStringLiteral("DELETE FROM TBL_JH_AccDetail WHERE AccNo BETWEEN 970 AND 979"),
        QStringLiteral("DELETE FROM TBL_JH_AccCode WHERE AccNo BETWEEN 970 AND 979"),
    };
    // Uses only m_admin, because init calls this before m_gov exists.
    for (const QString &sql : deletes)
        TestDb::exec(*m_admin, sql);
}

void TestShellProcs::addShop(const QString &shopNo, const QVariant &state, const QString &useYN,
                             const QVariant &prgPass, const QString &govSubNo, const QVariant &warrantyEndDay)
{
    // GovNo is always '80' and PrgID always 'ZSPRG-1', which matches the default Login.prgId. The
    // state, prgPass and warrantyEndDay QVariants are passed through as given; the 'no state' and
    // 'no stored password' rows rely on this to leave those columns without a value.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, GovSubNo, DanjiNo, PrgID, PrgPass, "
                       "UseYN, State, ShopName, ShopShortName, City, WarrantyEndDay) VALUES (:ShopNo, "
                       "'80', :GovSubNo, 'Z1', 'ZSPRG-1', :PrgPass, :UseYN, :State, '시험모터스', "
                       "'시험', '서울', :WarrantyEndDay)"),
        {{QStringLiteral("ShopNo"), shopNo},
         {QStringLiteral("GovSubNo"), govSubNo},
         {QStringLiteral("PrgPass"), prgPass},
         {QStringLiteral("UseYN"), useYN},
         {QStringLiteral("State"), state},
         {QStringLiteral("WarrantyEndDay"), warrantyEndDay}});
}

// Pins the server's NOW() and CURDATE() for the association connection.
void TestShellProcs::pinNow(const QString &at)
{
    // SET timestamp is a MySQL session variable, so only m_gov sees the pinned time. It holds
    // until the session ends. UNIX_TIMESTAMP reads the text in the session's time zone.
    TestDb::exec(*m_gov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:At)"), {{QStringLiteral("At"), at}});
}

void TestShellProcs::prepareCheckUser(SqlQuery &q, const Login &login)
{
    // Closing first lets one SqlQuery be reused for several calls, as checkUserKeepsLogInComRow
    // and unreadNoticesByKind do.
    q.close();
    q.setSql(callCheckUserSql());
    // Every placeholder is bound on every call. A null QVariant in Login is how
    // checkUserRefusesInput sends a missing value.
    q.bind(QStringLiteral("ShopNo"), login.shopNo);
    q.bind(QStringLiteral("SubShopNo"), login.subShopNo);
    q.bind(QStringLiteral("ShopPass"), login.shopPass);
    q.bind(QStringLiteral("ComName"), login.comName);
    q.bind(QStringLiteral("PrgVer"), login.prgVer);
    q.bind(QStringLiteral("PrgID"), login.prgId);
    q.bind(QStringLiteral("ComputerName"), login.computerName);
    q.bind(QStringLiteral("UseIP"), login.useIp);
    q.bind(QStringLiteral("DanjiNo"), login.danjiNo);
    q.bind(QStringLiteral("OutIp"), login.outIp);
    q.bind(QStringLiteral("DPrgPass"), login.dPrgPass);
}

void TestShellProcs::callCheckUser(SqlQuery &q, const Login &login)
{
    prepareCheckUser(q, login);
    // A refusal raised by the procedure escapes from open as a SqlError and fails the slot. Cases
    // that expect a refusal therefore use prepareCheckUser with refusalState instead.
    q.open();
}

// Opens q and returns the SQLSTATE of its refusal ("" when it ran).
QString TestShellProcs::refusalState(SqlQuery &q)
{
    try {
        // Any exception other than SqlError is not caught here and still propagates.
        q.open();
    } catch (const SqlError &e) {
        // The refusal tests expect '45000'. Any other state is returned as it is and fails their
        // comparison with a visible value.
        return e.sqlState();
    }
    return QString();
}

int TestShellProcs::addNotice(const QString &govSubNo, const QString &docGbn, const QVariant &cfmDay,
                              const QString &useYN, int groupId)
{
    // Uses SqlQuery directly instead of TestDb::exec because the generated MailID is needed
    // afterwards.
    SqlQuery q(m_admin.get());
    // Year, document number, execution day and title are fixed. Only the branch, group, kind,
    // release day and UseYN vary.
    q.setSql(
        QStringLiteral("INSERT INTO TBL_JH_DocMail (GovNo, GovSubNo, GroupID, YY, DocNo, DocGbn, ExecDay, "
                       "DocTitle, CfmDay, UseYN) VALUES ('80', :GovSubNo, :GroupID, '2025', '15', :DocGbn, "
                       "'20250305', '정기총회 안내', :CfmDay, :UseYN)"));
    q.bind(QStringLiteral("GovSubNo"), govSubNo);
    q.bind(QStringLiteral("GroupID"), groupId);
    q.bind(QStringLiteral("DocGbn"), docGbn);
    q.bind(QStringLiteral("CfmDay"), cfmDay);
    q.bind(QStringLiteral("UseYN"), useYN);
    q.exec();
    // This id is the key that markRead stores as MailID. unreadNoticesByKind relies on each insert
    // returning its own id.
    return int(q.lastInsertId());
}

void TestShellProcs::addToGroup(int groupId, const QString &shopNo)
{
    // Group membership decides whether a mail reaches a dealer at all. The 'group without the
    // dealer' row expects zero counts even for a branch-wide letter.
    TestDb::exec(*m_admin, QStringLiteral("INSERT INTO TBL_JH_DocSubGroup (GroupID, ShopNo) VALUES (:G, :S)"),
                 {{QStringLiteral("G"), groupId}, {QStringLiteral("S"), shopNo}});
}

void TestShellProcs::markRead(const QString &shopNo, int mailId)
{
    // Written through the association account, the one the program uses. A row for this dealer and
    // mail removes that mail from SP_JH_DocReadCheck's counts.
    TestDb::exec(*m_gov, QStringLiteral("INSERT INTO TBL_JH_DocReadCheck (ShopNo, MailID) VALUES (:S, :M)"),
                 {{QStringLiteral("S"), shopNo}, {QStringLiteral("M"), mailId}});
}

qlonglong TestShellProcs::scalarInt(const QString &sql, const QVariantHash &binds)
{
    return TestDb::scalar(*m_admin, sql, binds).toLongLong();
}

void TestShellProcs::checkUserCodes_data()
{
    QTest::addColumn<bool>("shopExists");
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QString>("useYN");
    QTest::addColumn<QVariant>("storedPass");
    QTest::addColumn<QString>("typedShopNo");
    QTest::addColumn<QString>("shopPass");
    QTest::addColumn<QString>("code");

    // Only the first column of the single answer row is checked. These rows cover each refusal
    // code and show which code wins when several apply.
    const QVariant open = QStringLiteral("영업");
    const QVariant stored = StoredPass;
    QTest::newRow("no such dealer") << false << open << "Y" << stored << "ZS01" << StoredPass << "SENO";
    // ZS09 has no row. The typed subShopNo decides the outcome, not Login.shopNo, which stays
    // ZS01.
    QTest::newRow("another dealer typed") << true << open << "Y" << stored << "ZS09" << StoredPass << "SENO";
    // An empty but non-null dealer number is answered with SENO. A null one is refused with 45000
    // in checkUserRefusesInput.
    QTest::newRow("empty dealer number") << true << open << "Y" << stored << "" << StoredPass << "SENO";
    QTest::newRow("closed") << true << QVariant(QStringLiteral("폐업")) << "Y" << stored << "ZS01"
                            << StoredPass << "SENO";
    QTest::newRow("dormant") << true << QVariant(QStringLiteral("휴업")) << "Y" << stored << "ZS01"
                             << StoredPass << "SENO";
    // A null State is not treated as open, just like the closed and dormant states.
    QTest::newRow("no state") << true << QVariant() << "Y" << stored << "ZS01" << StoredPass << "SENO";
    // Closed and suspended together give SENO, and suspended with a wrong password gives USENO.
    // The expected codes rank the state above the use flag, and the use flag above the password.
    QTest::newRow("closed and suspended")
        << true << QVariant(QStringLiteral("폐업")) << "N" << stored << "ZS01" << StoredPass << "SENO";
    QTest::newRow("suspended") << true << open << "N" << stored << "ZS01" << StoredPass << "USENO";
    QTest::newRow("suspended, wrong password")
        << true << open << "N" << stored << "ZS01" << QStringLiteral("Tq0000==z") << "USENO";
    QTest::newRow("wrong password") << true << open << "Y" << stored << "ZS01" << QStringLiteral("Tq0000==z")
                                    << "PASSNO";
    // The password match is exact: a change of case, a trailing space and a prefix of the stored
    // value all fail.
    QTest::newRow("password in other case")
        << true << open << "Y" << stored << "ZS01" << QStringLiteral("TQ4MX9+BLW/EQ1==Z") << "PASSNO";
    QTest::newRow("password with trailing space")
        << true << open << "Y" << stored << "ZS01" << QString(StoredPass + QLatin1Char(' ')) << "PASSNO";
    QTest::newRow("password prefix only")
        << true << open << "Y" << stored << "ZS01" << StoredPass.left(8) << "PASSNO";
    // With no stored password, or an empty one, even the usual password fails. An unset stored
    // password matches nothing.
    QTest::newRow("no stored password")
        << true << open << "Y" << QVariant() << "ZS01" << StoredPass << "PASSNO";
    QTest::newRow("empty stored password")
        << true << open << "Y" << QVariant(QString(QLatin1String(""))) << "ZS01" << StoredPass << "PASSNO";
}

void TestShellProcs::checkUserCodes()
{
    QFETCH(bool, shopExists);
    QFETCH(QVariant, state);
    QFETCH(QString, useYN);
    QFETCH(QVariant, storedPass);
    QFETCH(QString, typedShopNo);
    QFETCH(QString, shopPass);
    QFETCH(QString, code);

    // In the 'no such dealer' row ShopA is never inserted, so nothing matches the typed ZS01.
    if (shopExists)
        addShop(ShopA, state, useYN, storedPass);
    Login login;
    login.subShopNo = typedShopNo;
    login.shopPass = shopPass;
    SqlQuery q(m_gov.get());
    callCheckUser(q, login);

    // A refusal is a one-row, one-column answer, unlike the full profile row checked in
    // checkUserSuccessRow.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldCount(), 1);
    QCOMPARE(q.str(0), code);
    // A refused login must not leave a LogInCom row for any ZS dealer.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_LogInCom WHERE ShopNo LIKE 'ZS%'")), 0);
}

void TestShellProcs::checkUserSuccessRow()
{
    // Branch Z2 and complex Z1 are the rows init inserted, so GovSubName and DanjiName can be
    // checked by value.
    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass, QStringLiteral("Z2"),
            QStringLiteral("20251231"));
    // Fills the profile columns that addShop leaves unset. An empty ConNoYN and a negative
    // TopMarjin are included to check that they come back as stored.
    TestDb::exec(
        *m_admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET ShopGbn = '법인', CorporateNo = '1101111234567', "
                       "WorkNo = '1012345678', Tel = '02-555-1001', Fax = '02-555-1002', TopName = "
                       "'김한빛', PermitNo = '01-2020-000123', Area = '강서구', CheckYN = 'Y', "
                       "PhotoCheckYN = 'N', ConNoYN = '', WonbuYN = 'Y', RegiCommi = 33000, DcRate = "
                       "5, LedgerYear = '20200302', TopMarjin = -3, LeftMarjin = 4 WHERE ShopNo = :S"),
        {{QStringLiteral("S"), ShopA}});

    SqlQuery q(m_gov.get());
    callCheckUser(q, Login());
    QCOMPARE(q.recordCount(), 1);

    const QStringList codes = {QStringLiteral("SENO"), QStringLiteral("USENO"), QStringLiteral("PASSNO")};
    // On success the first column holds data. The check only rules out the three refusal codes.
    QVERIFY(!codes.contains(q.str(0)));
    // Only presence is checked, by fieldIndex >= 0. The column order is free.
    const QStringList profile = {
        QStringLiteral("GovNo"),       QStringLiteral("City"),          QStringLiteral("GovSubNo"),
        QStringLiteral("DanjiNo"),     QStringLiteral("Area"),          QStringLiteral("WorkNo"),
        QStringLiteral("TopName"),     QStringLiteral("Tel"),           QStringLiteral("RegiCommi"),
        QStringLiteral("CheckYN"),     QStringLiteral("PhotoCheckYN"),  QStringLiteral("DcRate"),
        QStringLiteral("LedgerYear"),  QStringLiteral("ShopName"),      QStringLiteral("ShopGbn"),
        QStringLiteral("CorporateNo"), QStringLiteral("ShopShortName"), QStringLiteral("PermitNo"),
        QStringLiteral("ConNoYN"),     QStringLiteral("WonbuYN"),       QStringLiteral("WarrantyEndDay"),
        QStringLiteral("AlramMonth"),  QStringLiteral("AlramDay"),      QStringLiteral("TopMarjin"),
        QStringLiteral("LeftMarjin"),  QStringLiteral("nDoc"),          QStringLiteral("ShopNo"),
        QStringLiteral("Fax"),         QStringLiteral("DanjiName"),     QStringLiteral("GovSubName"),
    };
    for (const QString &name : profile)
        QVERIFY2(q.fieldIndex(name) >= 0, qPrintable(name));
    // The password token never travels back.
    QCOMPARE(q.fieldIndex(QStringLiteral("PrgPass")), -1);

    QCOMPARE(q.str(QStringLiteral("GovNo")), QStringLiteral("80"));
    QCOMPARE(q.str(QStringLiteral("ShopNo")), ShopA);
    QCOMPARE(q.str(QStringLiteral("GovSubNo")), QStringLiteral("Z2"));
    QCOMPARE(q.str(QStringLiteral("GovSubName")), QStringLiteral("시험지부"));
    QCOMPARE(q.str(QStringLiteral("DanjiNo")), QStringLiteral("Z1"));
    QCOMPARE(q.str(QStringLiteral("DanjiName")), QStringLiteral("시험자동차매매단지"));
    QCOMPARE(q.str(QStringLiteral("ShopName")), QStringLiteral("시험모터스"));
    QCOMPARE(q.str(QStringLiteral("ShopShortName")), QStringLiteral("시험"));
    QCOMPARE(q.str(QStringLiteral("TopName")), QStringLiteral("김한빛"));
    QCOMPARE(q.str(QStringLiteral("City")), QStringLiteral("서울"));
    QCOMPARE(q.str(QStringLiteral("Area")), QStringLiteral("강서구"));
    QCOMPARE(q.str(QStringLiteral("ShopGbn")), QStringLiteral("법인"));
    QCOMPARE(q.str(QStringLiteral("CorporateNo")), QStringLiteral("1101111234567"));
    QCOMPARE(q.str(QStringLiteral("WorkNo")), QStringLiteral("1012345678"));
    QCOMPARE(q.str(QStringLiteral("PermitNo")), QStringLiteral("01-2020-000123"));
    QCOMPARE(q.str(QStringLiteral("Tel")), QStringLiteral("02-555-1001"));
    QCOMPARE(q.str(QStringLiteral("Fax")), QStringLiteral("02-555-1002"));
    QCOMPARE(q.str(QStringLiteral("CheckYN")), QStringLiteral("Y"));
    QCOMPARE(q.str(QStringLiteral("PhotoCheckYN")), QStringLiteral("N"));
    // QString treats a null and an empty string as equal, so this passes whether str returns '' or
    // a null string.
    QCOMPARE(q.str(QStringLiteral("ConNoYN")), QString());
    QCOMPARE(q.str(QStringLiteral("WonbuYN")), QStringLiteral("Y"));
    QCOMPARE(q.str(QStringLiteral("LedgerYear")), QStringLiteral("20200302"));
    QCOMPARE(q.str(QStringLiteral("WarrantyEndDay")), QStringLiteral("20251231"));
    QCOMPARE(q.value(QStringLiteral("RegiCommi")).toLongLong(), 33000);
    // Rate and margins are decimal columns: compared as numbers, not as whole-number texts.
    QCOMPARE(q.value(QStringLiteral("DcRate")).toDouble(), 5.0);
    QCOMPARE(q.value(QStringLiteral("TopMarjin")).toDouble(), -3.0);
    QCOMPARE(q.value(QStringLiteral("LeftMarjin")).toDouble(), 4.0);
    // nDoc equals the sum of SP_JH_DocReadCheck's two counts (see unreadNoticeReach). No mail was
    // added here, so it is 0.
    QCOMPARE(q.toInt(QStringLiteral("nDoc")), 0);
}

void TestShellProcs::checkUserAlarmCounts_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("warrantyEndDay");
    QTest::addColumn<QVariant>("months");
    QTest::addColumn<QVariant>("days");

    // AlramDay is the signed number of days from today to the end day. AlramMonth counts whole
    // months between them. Both turn negative once the day has passed.
    QTest::newRow("ten days left") << "2025-03-10"
                                   << "20250320" << QVariant(0) << QVariant(10);
    QTest::newRow("ends today") << "2025-03-10"
                                << "20250310" << QVariant(0) << QVariant(0);
    QTest::newRow("passed three days ago") << "2025-03-10"
                                           << "20250307" << QVariant(0) << QVariant(-3);
    // From 2025-03-10 there are 21 days to the end of March plus 24 in April, giving 45. Only
    // March 10 to April 10 is a whole month, so the month count is 1.
    QTest::newRow("one month and fourteen days") << "2025-03-10"
                                                 << "20250424" << QVariant(1) << QVariant(45);
    // From March 10, the 21, 30 and 10 days of March, April and May give 61, and May 10 completes
    // exactly 2 months.
    QTest::newRow("two whole months") << "2025-03-10"
                                      << "20250510" << QVariant(2) << QVariant(61);
    // January 31 to February 28 is 28 days, but no whole month has passed, so AlramMonth is 0.
    QTest::newRow("month not yet whole") << "2025-01-31"
                                         << "20250228" << QVariant(0) << QVariant(28);
    // 2024-01-01 to 2025-01-01 is 366 days because 2024 is a leap year. Adding the 68 days to
    // March 10 gives -434. The gap is 14 whole months and 9 days, which gives -14.
    QTest::newRow("passed over a year ago") << "2025-03-10"
                                            << "20240101" << QVariant(-14) << QVariant(-434);
    // An empty end day, or a value too short to be a day, yields null in both columns instead of
    // an error.
    QTest::newRow("no end day") << "2025-03-10"
                                << "" << QVariant() << QVariant();
    QTest::newRow("not a day") << "2025-03-10"
                               << "2025" << QVariant() << QVariant();
}

void TestShellProcs::checkUserAlarmCounts()
{
    QFETCH(QString, today);
    QFETCH(QString, warrantyEndDay);
    QFETCH(QVariant, months);
    QFETCH(QVariant, days);

    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass, QStringLiteral("2"),
            warrantyEndDay);
    // The late time still gives 10 days to the 20th in the first row, which shows the counts
    // depend on the calendar date alone.
    pinNow(today + QStringLiteral(" 23:59:00"));
    SqlQuery q(m_gov.get());
    callCheckUser(q, Login());
    QCOMPARE(q.recordCount(), 1);
    // Null expectations are checked for both columns. Values are compared only when months is
    // non-null, and that one flag also gates the day comparison.
    QCOMPARE(q.isNull(QStringLiteral("AlramMonth")), months.isNull());
    QCOMPARE(q.isNull(QStringLiteral("AlramDay")), days.isNull());
    if (!months.isNull()) {
        QCOMPARE(q.toInt(QStringLiteral("AlramMonth")), months.toInt());
        QCOMPARE(q.toInt(QStringLiteral("AlramDay")), days.toInt());
    }
}

void TestShellProcs::checkUserKeepsLogInComRow()
{
    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass);
    // A LogInCom row is identified by dealer and installation, ShopNo plus PrgID.
    const QString rowSql =
        QStringLiteral("SELECT Status, LastLogTime, PrgVer, ComName, ComputerName, UseIP, OutIP "
                       "FROM TBL_JH_LogInCom WHERE ShopNo = :S AND PrgID = :P");
    SqlQuery row(m_admin.get());
    // Reopens the same administrator query, so each check sees the table as left by the latest
    // call.
    auto readRow = [&](const QString &prgId) {
        row.close();
        row.setSql(rowSql);
        row.bind(QStringLiteral("S"), ShopA);
        row.bind(QStringLiteral("P"), prgId);
        row.open();
    };

    // First login of the installation: the row is created.
    pinNow(QStringLiteral("2025-03-10 09:30:00"));
    SqlQuery q(m_gov.get());
    Login login;
    login.shopNo = QStringLiteral("ZS02"); // registered for another dealer; the typed one logs in
    callCheckUser(q, login);
    // The profile answer and the LogInCom row are both for ShopA, the typed dealer.
    QCOMPARE(q.str(QStringLiteral("ShopNo")), ShopA);
    readRow(QStringLiteral("ZSPRG-1"));
    QCOMPARE(row.recordCount(), 1);
    QCOMPARE(row.str(QStringLiteral("Status")), QStringLiteral("접속"));
    // LastLogTime equals the pinned moment, so the stamp comes from the server clock of the
    // calling session.
    QCOMPARE(row.str(QStringLiteral("LastLogTime")), QStringLiteral("2025-03-10 09:30:00"));
    QCOMPARE(row.str(QStringLiteral("PrgVer")), QStringLiteral("260101-01"));
    QCOMPARE(row.str(QStringLiteral("ComName")), QStringLiteral("카운터PC"));
    QCOMPARE(row.str(QStringLiteral("ComputerName")), QStringLiteral("DESK-ZS01"));
    QCOMPARE(row.str(QStringLiteral("UseIP")), QStringLiteral("192.168.0.21"));
    QCOMPARE(row.str(QStringLiteral("OutIP")), QStringLiteral("203.0.113.7"));
    // Nothing is written under the ZS02 that was sent in shopNo.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_LogInCom WHERE ShopNo = 'ZS02'")), 0);

    // The program's log-out, through the association account.
    pinNow(QStringLiteral("2025-03-10 18:00:00"));
    // The log-out is a plain UPDATE that the program itself runs. It is repeated here to show that
    // the next login turns this same row back to its logged-in state.
    TestDb::exec(*m_gov,
                 QStringLiteral("UPDATE TBL_JH_LogInCom SET Status = '종료', LastLogTime = NOW() "
                                "WHERE ShopNo = :ShopNo AND PrgID = :PrgID"),
                 {{QStringLiteral("ShopNo"), ShopA}, {QStringLiteral("PrgID"), QStringLiteral("ZSPRG-1")}});
    readRow(QStringLiteral("ZSPRG-1"));
    QCOMPARE(row.str(QStringLiteral("Status")), QStringLiteral("종료"));

    // The next login of the same installation reuses its row.
    pinNow(QStringLiteral("2025-03-11 08:15:00"));
    // A new program version and a new outer IP must overwrite the stored ones on the next login.
    login.prgVer = QStringLiteral("260101-02");
    login.outIp = QStringLiteral("198.51.100.9");
    callCheckUser(q, login);
    readRow(QStringLiteral("ZSPRG-1"));
    // Still one row: a new login of the same installation updates its row and does not add
    // another.
    QCOMPARE(row.recordCount(), 1);
    QCOMPARE(row.str(QStringLiteral("Status")), QStringLiteral("접속"));
    QCOMPARE(row.str(QStringLiteral("LastLogTime")), QStringLiteral("2025-03-11 08:15:00"));
    QCOMPARE(row.str(QStringLiteral("PrgVer")), QStringLiteral("260101-02"));
    QCOMPARE(row.str(QStringLiteral("OutIP")), QStringLiteral("198.51.100.9"));

    // A refused login leaves the row as it was.
    pinNow(QStringLiteral("2025-03-11 09:00:00"));
    login.shopPass = QStringLiteral("Tq0000==z");
    callCheckUser(q, login);
    QCOMPARE(q.str(0), QStringLiteral("PASSNO"));
    readRow(QStringLiteral("ZSPRG-1"));
    // The clock now reads 09:00, but the refused login kept the 08:15 stamp.
    QCOMPARE(row.str(QStringLiteral("LastLogTime")), QStringLiteral("2025-03-11 08:15:00"));

    // Another installation of the dealer gets its own row.
    login.shopPass = StoredPass;
    // A second PrgID for the same dealer adds its own row, so the dealer has 2.
    login.prgId = QStringLiteral("ZSPRG-2");
    callCheckUser(q, login);
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_LogInCom WHERE ShopNo = :S"),
                       {{QStringLiteral("S"), ShopA}}),
             2);
}

void TestShellProcs::checkUserRefusesInput_data()
{
    QTest::addColumn<QVariant>("subShopNo");
    QTest::addColumn<QVariant>("shopPass");
    QTest::addColumn<QVariant>("prgId");

    const QVariant shop = ShopA;
    const QVariant pass = StoredPass;
    const QVariant prg = QStringLiteral("ZSPRG-1");
    // For the password and the installation id, an empty string and a null are both refused. The
    // dealer number is tested only as null, because an empty one is answered with SENO.
    const QVariant empty = QString(QLatin1String(""));
    QTest::newRow("no dealer number") << QVariant() << pass << prg;
    QTest::newRow("no password") << shop << QVariant() << prg;
    QTest::newRow("empty password") << shop << empty << prg;
    QTest::newRow("no installation id") << shop << pass << QVariant();
    QTest::newRow("empty installation id") << shop << pass << empty;
}

void TestShellProcs::checkUserRefusesInput()
{
    QFETCH(QVariant, subShopNo);
    QFETCH(QVariant, shopPass);
    QFETCH(QVariant, prgId);

    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass);
    Login login;
    login.subShopNo = subShopNo;
    login.shopPass = shopPass;
    login.prgId = prgId;
    SqlQuery q(m_gov.get());
    prepareCheckUser(q, login);
    // '45000' is the SQLSTATE that MySQL uses for user-raised errors. Bad input is refused by
    // raising an error, not by returning a code row.
    QCOMPARE(refusalState(q), QStringLiteral("45000"));
    // The refusal happens before any LogInCom write.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_LogInCom WHERE ShopNo LIKE 'ZS%'")), 0);
}

void TestShellProcs::unreadNoticeReach_data()
{
    QTest::addColumn<QString>("govSubNo");
    QTest::addColumn<QString>("docGbn");
    QTest::addColumn<QVariant>("cfmDay");
    QTest::addColumn<QString>("useYN");
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("notices");

    // Any non-empty day serves as the release day. The rows below vary one condition at a time
    // against this base.
    const QVariant released = QStringLiteral("20250306");
    // The dealer belongs to branch 2.
    QTest::newRow("letter to every branch") << "1"
                                            << "공문" << released << "Y" << true << false << 1 << 0;
    QTest::newRow("notice to own branch") << "2"
                                          << "공지" << released << "Y" << true << false << 0 << 1;
    QTest::newRow("other branch") << "3"
                                  << "공문" << released << "Y" << true << false << 0 << 0;
    // A mail counts only with a non-empty CfmDay and UseYN 'Y'. An empty release day and a null
    // one both hide it.
    QTest::newRow("not released") << "1"
                                  << "공지" << QVariant(QString(QLatin1String(""))) << "Y" << true << false
                                  << 0 << 0;
    QTest::newRow("never released") << "1"
                                    << "공지" << QVariant() << "Y" << true << false << 0 << 0;
    QTest::newRow("withdrawn") << "1"
                               << "공문" << released << "N" << true << false << 0 << 0;
    QTest::newRow("group without the dealer") << "1"
                                              << "공문" << released << "Y" << false << false << 0 << 0;
    QTest::newRow("already read") << "2"
                                  << "공지" << released << "Y" << true << true << 0 << 0;
}

void TestShellProcs::unreadNoticeReach()
{
    QFETCH(QString, govSubNo);
    QFETCH(QString, docGbn);
    QFETCH(QVariant, cfmDay);
    QFETCH(QString, useYN);
    QFETCH(bool, inGroup);
    QFETCH(bool, read);
    QFETCH(int, letters);
    QFETCH(int, notices);

    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass, QStringLiteral("2"));
    // ZS02 is always in GroupA, so the group is never empty, and the 'group without the dealer'
    // row tests only ShopA's membership.
    addShop(QStringLiteral("ZS02"), QStringLiteral("영업"), QStringLiteral("Y"), StoredPass,
            QStringLiteral("2"));
    addToGroup(GroupA, QStringLiteral("ZS02"));
    if (inGroup)
        addToGroup(GroupA, ShopA);
    // Every mail in this slot goes to GroupA.
    const int mailId = addNotice(govSubNo, docGbn, cfmDay, useYN, GroupA);
    if (read)
        markRead(ShopA, mailId);

    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("CALL SP_JH_DocReadCheck(:ShopNo)"));
    q.bind(QStringLiteral("ShopNo"), ShopA);
    q.open();
    // One row comes back: the first column counts unread letters, the second unread notices.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(0).toInt(), letters);
    QCOMPARE(q.value(1).toInt(), notices);

    // The same query object is reused, since prepareCheckUser closes it first. nDoc must equal the
    // sum of the two counts.
    callCheckUser(q, Login());
    QCOMPARE(q.toInt(QStringLiteral("nDoc")), letters + notices);
}

void TestShellProcs::unreadNoticesByKind()
{
    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass, QStringLiteral("2"));
    addToGroup(GroupA, ShopA);
    addToGroup(GroupB, ShopA);
    const QString released = QStringLiteral("20250306");
    // Five mails are added. Two unread letters remain: the first, and the second (branch 2,
    // GroupB). The third is marked read. One notice counts (branch 1, GroupB). The branch-3 notice
    // never reaches this dealer. So the counts are 2 and 1.
    addNotice(QStringLiteral("1"), QStringLiteral("공문"), released, QStringLiteral("Y"), GroupA);
    const int second =
        addNotice(QStringLiteral("2"), QStringLiteral("공문"), released, QStringLiteral("Y"), GroupB);
    const int third =
        addNotice(QStringLiteral("1"), QStringLiteral("공문"), released, QStringLiteral("Y"), GroupA);
    addNotice(QStringLiteral("1"), QStringLiteral("공지"), released, QStringLiteral("Y"), GroupB);
    addNotice(QStringLiteral("3"), QStringLiteral("공지"), released, QStringLiteral("Y"), GroupA);
    markRead(ShopA, third);

    SqlQuery q(m_gov.get());
    // Reruns the procedure on the shared query and pairs the letter and notice counts by position.
    auto counts = [&]() {
        q.close();
        q.setSql(QStringLiteral("CALL SP_JH_DocReadCheck(:ShopNo)"));
        q.bind(QStringLiteral("ShopNo"), ShopA);
        q.open();
        return qMakePair(q.value(0).toInt(), q.value(1).toInt());
    };
    QCOMPARE(counts(), qMakePair(2, 1));
    // The column names are fixed, GongMunCnt then GongJiCnt, which is the order that value(0) and
    // value(1) depend on.
    QCOMPARE(q.fieldNames().mid(0, 2),
             (QStringList{QStringLiteral("GongMunCnt"), QStringLiteral("GongJiCnt")}));
    callCheckUser(q, Login());
    // nDoc is 2 + 1 = 3.
    QCOMPARE(q.toInt(QStringLiteral("nDoc")), 3);

    markRead(ShopA, second);
    // Reading the second letter leaves one letter and one notice.
    QCOMPARE(counts(), qMakePair(1, 1));
}

void TestShellProcs::docReadCheckRefusesInput_data()
{
    QTest::addColumn<QVariant>("shopNo");
    // An unknown dealer is refused, not answered with zero counts.
    QTest::newRow("unknown dealer") << QVariant(QStringLiteral("ZS99"));
    QTest::newRow("empty dealer number") << QVariant(QString(QLatin1String("")));
    QTest::newRow("no dealer number") << QVariant();
}

void TestShellProcs::docReadCheckRefusesInput()
{
    QFETCH(QVariant, shopNo);
    // ShopA exists, so ZS99 being unknown is the only reason for its refusal.
    addShop(ShopA, QStringLiteral("영업"), QStringLiteral("Y"), StoredPass);
    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("CALL SP_JH_DocReadCheck(:ShopNo)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    QCOMPARE(refusalState(q), QStringLiteral("45000"));
}

void TestShellProcs::vShopRow_data()
{
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<QString>("govSubNo");
    QTest::addColumn<QVariant>("danjiName");
    QTest::addColumn<QVariant>("shortName");
    QTest::addColumn<QVariant>("govSubName");

    QTest::newRow("with complex and branch")
        << "Z1"
        << "Z2" << QVariant(QStringLiteral("시험자동차매매단지")) << QVariant(QStringLiteral("시험단지"))
        << QVariant(QStringLiteral("시험지부"));
    // Z8 and Z9 are not inserted by init. The expected nulls show that the dealer is still listed
    // when its complex and branch are unknown.
    QTest::newRow("complex and branch unknown") << "Z8"
                                                << "Z9" << QVariant() << QVariant() << QVariant();
}

void TestShellProcs::vShopRow()
{
    QFETCH(QString, danjiNo);
    QFETCH(QString, govSubNo);
    QFETCH(QVariant, danjiName);
    QFETCH(QVariant, shortName);
    QFETCH(QVariant, govSubName);

    // The dealer is dormant on purpose, to show that the view lists non-open dealers.
    addShop(ShopA, QStringLiteral("휴업"), QStringLiteral("Y"), StoredPass, govSubNo,
            QStringLiteral("20251231"));
    // addShop always writes complex Z1, so the complex under test is set afterwards.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET DanjiNo = :D WHERE ShopNo = :S"),
                 {{QStringLiteral("D"), danjiNo}, {QStringLiteral("S"), ShopA}});

    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("SELECT * FROM V_Shop WHERE ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), ShopA);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.str(QStringLiteral("DanjiNo")), danjiNo);
    QCOMPARE(q.str(QStringLiteral("GovSubNo")), govSubNo);
    // These are compared as QVariant, so an expected null must come back null, not as an empty
    // string.
    QCOMPARE(q.value(QStringLiteral("DanjiName")), danjiName);
    QCOMPARE(q.value(QStringLiteral("ShortName")), shortName);
    QCOMPARE(q.value(QStringLiteral("GovSubName")), govSubName);
    // Every state is listed; the dealer lookup draws closed ones in red.
    QCOMPARE(q.str(QStringLiteral("State")), QStringLiteral("휴업"));
    QCOMPARE(q.str(QStringLiteral("ShopName")), QStringLiteral("시험모터스"));
    QCOMPARE(q.str(QStringLiteral("WarrantyEndDay")), QStringLiteral("20251231"));
    // The view returns PrgPass to the association account, while SP_JH_CheckUser's answer leaves
    // it out.
    QCOMPARE(q.str(QStringLiteral("PrgPass")), StoredPass);
    QCOMPARE(q.str(QStringLiteral("PrgID")), QStringLiteral("ZSPRG-1"));
}

void TestShellProcs::vAccMisuRows()
{
    // Customer 97001 has accounts 971 and 972, each with detail 1. The third charge uses detail 7,
    // which has no AccDetail row. The March row of -50000 offsets January's 50000.
    const QStringList setup = {
        QStringLiteral("INSERT INTO TBL_JH_AccCustom (CustNo, ShopNo, CustName, UseYN) "
                       "VALUES (97001, 'ZS01', '시험모터스', 'Y')"),
        QStringLiteral(
            "INSERT INTO TBL_JH_AccCode (AccNo, AccName, AccGbn) VALUES (971, '월정회비', '수입'), "
            "(972, '영업실적부담금', '수입')"),
        QStringLiteral(
            "INSERT INTO TBL_JH_AccDetail (AccNo, DetailNo, DetailName) VALUES (971, 1, '정회원'), "
            "(972, 1, '매도')"),
        QStringLiteral("INSERT INTO TBL_JH_AccMisu (CustNo, InMonth, AccNo, DetailNo, InAmt, UseYN) VALUES "
                       "(97001, '202301', 971, 1, 50000, 'Y'), (97001, '202302', 972, 1, 9000, 'Y'), "
                       "(97001, '202302', 972, 7, 3000, 'N'), (97001, '202303', 971, 1, -50000, 'Y')"),
    };
    for (const QString &sql : setup)
        TestDb::exec(*m_admin, sql);

    SqlQuery q(m_gov.get());
    // The expected rows below are listed in insertion order, so Seq must rise in that order.
    q.setSql(QStringLiteral("SELECT CustNo, InMonth, AccNo, DetailNo, AccName, DetailName, InAmt, UseYN "
                            "FROM V_AccMisu WHERE CustNo = :CustNo ORDER BY Seq"));
    q.bind(QStringLiteral("CustNo"), 97001);
    q.open();
    QCOMPARE(q.recordCount(), 4);

    struct Row
    {
        const char *month;
        int accNo;
        int detailNo;
        QVariant accName;
        QVariant detailName;
        // qlonglong holds the negative offsetting amount as well as the charges.
        qlonglong amount;
        const char *useYN;
    };
    const Row expected[] = {
        {"202301", 971, 1, QStringLiteral("월정회비"), QStringLiteral("정회원"), 50000, "Y"},
        {"202302", 972, 1, QStringLiteral("영업실적부담금"), QStringLiteral("매도"), 9000, "Y"},
        // An item without its detail code keeps its amount; only the name is missing.
        {"202302", 972, 7, QStringLiteral("영업실적부담금"), QVariant(), 3000, "N"},
        {"202303", 971, 1, QStringLiteral("월정회비"), QStringLiteral("정회원"), -50000, "Y"},
    };
    // The count of 4 matches both recordCount and the expected array.
    for (int i = 0; i < 4; ++i) {
        const Row &r = expected[i];
        QCOMPARE(q.valueAt(i, QStringLiteral("CustNo")).toInt(), 97001);
        QCOMPARE(q.valueAt(i, QStringLiteral("InMonth")).toString(), QString::fromLatin1(r.month));
        QCOMPARE(q.valueAt(i, QStringLiteral("AccNo")).toInt(), r.accNo);
        QCOMPARE(q.valueAt(i, QStringLiteral("DetailNo")).toInt(), r.detailNo);
        // A missing name compares as a null QVariant, so the detail-7 row must carry a null
        // DetailName, not an empty one.
        QCOMPARE(q.valueAt(i, QStringLiteral("AccName")), r.accName);
        QCOMPARE(q.valueAt(i, QStringLiteral("DetailName")), r.detailName);
        QCOMPARE(q.valueAt(i, QStringLiteral("InAmt")).toLongLong(), r.amount);
        QCOMPARE(q.valueAt(i, QStringLiteral("UseYN")).toString(), QString::fromLatin1(r.useYN));
    }

    // The statement's monthly sums over the view: 9000 of sales charge in February.
    q.close();
    // The 'N' row drops out, so February sums only its 9000. January's and March's rows are
    // account 971, so they add 0 and their months still appear.
    q.setSql(QStringLiteral("SELECT InMonth, SUM(CASE WHEN AccNo = 972 THEN InAmt ELSE 0 END) AS SaleTotal "
                            "FROM V_AccMisu WHERE CustNo = :CustNo AND UseYN = 'Y' GROUP BY InMonth ORDER BY "
                            "InMonth"));
    q.bind(QStringLiteral("CustNo"), 97001);
    q.open();
    // Three months remain, 202301 to 202303, each with at least one 'Y' row. February is the
    // second row.
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.valueAt(1, QStringLiteral("InMonth")).toString(), QStringLiteral("202302"));
    QCOMPARE(q.valueAt(1, QStringLiteral("SaleTotal")).toLongLong(), 9000);
}

// A GUI-less main, which is enough for tests that only use the database.
QTEST_GUILESS_MAIN(TestShellProcs)
#include "tst_shellprocs.moc"
