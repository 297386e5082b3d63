/*
 * Checks against a live server that no routine the association account may run lets one dealer of
 * the association change another dealer's rows. The administrator connection builds the owner's
 * fixture rows in init, records their generated keys in m_keys, takes every snapshot and reads the
 * catalog; the association connection runs only the calls under test. call() reads a procedure's
 * parameters from information_schema, turns "{name}" case values into fixture keys through
 * resolved() and runs the CALL, while snapshot() turns both dealers' rows in every ShopNo table
 * into sorted text for before/after comparison. everyWritingRoutineHasACase holds cases() to the
 * server's grants and routine bodies, and anotherDealersKeyRefused runs each case as the other
 * dealer and then, as a control, as the owner.
 */
#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <optional>

// Every routine the association account may run that writes a table holding ShopNo (found in the
// server's own routine bodies), called through the association account with another dealer of the
// same association than the one the rows belong to: one that takes a car or row key is refused and
// changes nothing; one that writes only the named dealer's rows leaves the owner's rows as they
// were. The same call with the rows' own dealer is the control that the values would pass (and,
// for the second kind, reach the owner's rows). Dealers "ZD01" (the rows' owner) and "ZD02".
class TestDealerKeys : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole class when no test database is reachable (a QSKIP in initTestCase skips
    // every test); otherwise opens the administrator connection and the association connection
    // "vxshop" that every case is called through.
    void initTestCase();
    // Runs before each test function and each data row, so every case starts from freshly inserted
    // owner rows with newly generated keys.
    void init();
    // Also the first step of init, so rows left by an aborted run are gone before new ones are
    // made.
    void cleanup();

    // Fails in either direction: a granted routine that writes a ShopNo table but has no case, or
    // a case naming a routine the scan does not find as a granted writer.
    void everyWritingRoutineHasACase();
    void anotherDealersKeyRefused_data();
    void anotherDealersKeyRefused();

private:
    // The rows of the dealers (one or two) in every table holding ShopNo, one text per row.
    QStringList snapshot(const QStringList &shops);
    // The fixture's value of a "{name}" placeholder, else the text itself.
    QVariant resolved(const QVariant &value) const;
    // CALL of procedure with the named values (parameter names without their "p"), every other
    // parameter NULL. Returns the first column named answer of the first row (null without one).
    QVariant call(const QString &procedure, const QVariantHash &values, const QString &answer);

    // Builds and removes fixtures, reads information_schema and mysql.procs_priv, and takes every
    // snapshot, so none of these depends on the association's rights.
    std::unique_ptr<SqlConnection> m_admin;
    // Only the calls under test go through this connection; its user name selects the grants the
    // coverage test reads.
    std::unique_ptr<SqlConnection> m_gov;
    // Fixture rows of the current test; reset in cleanup before the dealers' rows are removed.
    std::unique_ptr<TestDb::Rows> m_rows;
    // Filled at the end of init, from placeholder name to fixture value, e.g. "base" to 5 and
    // "month" to the first six characters of the server's yyyyMMdd day.
    QHash<QString, QVariant> m_keys;
};

namespace {
// Every fixture row belongs to this dealer; the control calls name it.
const QString kOwner = QStringLiteral("ZD01");
// Registered in the same GovNo as kOwner but owning no fixture rows, so any change its call makes
// to the owner's rows is a crossing between dealers.
const QString kOther = QStringLiteral("ZD02");

// The schemas of the association's routines, of the inspection records' and of the central ones.
const QString kSchemas = QStringLiteral("'VXDATA', 'CarCheck', 'QUORVEN'");

// The parameters that name the dealer (parameter names without their "p").
const char *const kDealerParams[] = {"ShopNo", "ShopCode", "SubShopNo"};

// The cases: procedure (schema.name outside the association's), the values of the call (the
// dealer added by the test), and the result column whose 0 is the refusal of a procedure that
// answers how many rows it changed (empty: it refuses with an error); ownRows: the routine writes
// only the named dealer's rows, so another dealer's call may pass but leaves the owner's rows.
struct Case
{
    // Row name in the data-driven test's output.
    const char *name;
    // A name without a dot runs in VXDATA, both in call() and in the coverage comparison.
    const char *procedure;
    // Values without the dealer, which the test adds; a "{name}" text is replaced from m_keys when
    // the call is made, so it always names this run's rows.
    QVariantHash values;
    // Left empty by the cases that give only three fields, which must then refuse with an error.
    const char *answer = "";
    bool ownRows = false;
};

// Built anew on each call; the data function and the coverage test both read it, so a routine
// added here must also be a granted writer, and one removed fails the coverage check.
QList<Case> cases()
{
    // Values shared by the car-keyed cases: the GovNo both fixture dealers carry and the presented
    // car's base and goods numbers as placeholders.
    const QVariantHash car{{"GovNo", "80"}, {"BaseNo", "{base}"}, {"GoodNo", "{good}"}};
    // Takes base by value, so car itself is never changed; keys of more are added to the copy and
    // would replace a value car already holds.
    const auto with = [](QVariantHash base, const QVariantHash &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    // SP_JH_CashBillPending appears three times (a ledger row, a cancel, a pending key): one
    // routine reached three ways, counted once by the coverage test.
    return {
        {"listing removed", "SP_JH_ListingRemove", {{"DemoNo", "{demo}"}}, "Changed"},
        {"register record completed",
         "SP_JH_JesiNew",
         {{"GovNo", "80"}, {"BaseNo", "{registerBase}"}, {"SaleGbn", "고객"}, {"Gbn", "원부"}}},
        {"return", "SP_JH_ReturnSave", with(car, {{"Gbn", "제시(고객)"}, {"ReturnGbn", "반환"}})},
        {"record edit", "SP_JH_MasterSaveNew",
         with(car, {{"State", "제시(고객)"}, {"RowVersion", "{rowVersion}"}, {"OldCarNo", "99가9999"}})},
        {"listing edit", "SP_JH_OnCarInSave",
         with(car, {{"DemoNo", "{demo}"}, {"State", "제시(고객)"}, {"DemoAmt", "500"}})},
        {"plate event",
         "SP_JH_CarPlateSave",
         {{"BaseNo", "{base}"}, {"GoodNo", "{good}"}, {"PlateGbn", "불출"}, {"InDay", "{today}"}}},
        {"plate event deleted", "SP_JH_CarPlateDelete", {{"Idx", "{idx}"}}},
        {"listing consent",
         "SP_JH_LedgerListingConsent",
         {{"GovNo", "80"}, {"BaseNo", "{base}"}, {"DemoNo", "{demo}"}}},
        {"acquisition tax paid", "SP_JH_LedgerRegiPaid", {{"GovNo", "80"}, {"BaseNo", "{base}"}}, "Updated"},
        {"inspection linked",
         "SP_JH_CarCheckNoSave",
         {{"BaseNo", "{base}"}, {"CarCheckNo", "ZD-2"}, {"CarCheckDay", "{today}"}}},
        {"inspection result",
         "SP_JH_CarCheckSendResultSave",
         {{"TableGbn", "1"},
          {"CarCheckNo", "ZD-1"},
          {"BaseNo", "{base}"},
          {"ShopBaseNo", "{base}"},
          {"Code", "MSG50000"},
          {"CheckSendDay", "{today}"}}},
        {"inspection imported",
         "SP_JH_CarCheckImportSave",
         {{"BaseNo", "{base}"}, {"CarCheckNo", "ZD-2"}, {"CarCheckDay", "{today}"}}},
        {"customer saved",
         "SP_JH_CustomSave",
         {{"GovNo", "80"}, {"CustomNo", "5"}, {"CustomName", "바뀐고객"}}},
        {"intake customer saved",
         "SP_JH_SaleCustomSave",
         {{"GovNo", "80"}, {"CustomNo", "5"}, {"CustomName", "바뀐고객"}}},
        {"customer deleted", "SP_JH_CustomDelete", {{"CustomNo", "5"}}},
        {"employee's listings hidden", "SP_JH_EmpDemoUse", {{"EmpNo", "3"}, {"DemoUseYN", "N"}}},
        {"sales ledger row",
         "SP_JH_SaleMgDetail_Save",
         {{"SyncNo", "{sync}"},
          {"MeipEmpYN", "N"},
          {"SaleEmpYN", "N"},
          {"SaleGbn", "매매"},
          {"SaleAmt", "1"}}},
        {"sales ledger row hidden", "SP_JH_SaleMgHide", {{"SyncNo", "{sync}"}}},
        {"receipt of a ledger row",
         "SP_JH_CashBillPending",
         {{"SyncNo", "{sync}"}, {"BillGbn", "매수인수수료"}, {"DocGbn", "일반"}, {"TotalAmt", "1100"}}},
        {"cancel of a receipt",
         "SP_JH_CashBillPending",
         {{"BillGbn", "별도"}, {"DocGbn", "취소"}, {"OldMgKey", "{issued}"}, {"TotalAmt", "1100"}}},
        {"receipt under a pending key",
         "SP_JH_CashBillPending",
         {{"MgKey", "{pending}"}, {"BillGbn", "별도"}, {"DocGbn", "일반"}, {"TotalAmt", "1100"}}},
        {"pending key dropped", "SP_JH_CashBillPendingDrop", {{"MgKey", "{pending}"}}},
        {"revocation", "SP_JH_CashBillRevokePending", {{"OldMgKey", "{issued}"}}},
        {"receipt recorded",
         "SP_JH_CashBillSendSave",
         {{"MgKey", "{pending}"}, {"ReplyMsg", "발행 완료"}, {"BillGbn", "별도"}, {"DocGbn", "일반"}}},
        {"revocation recorded",
         "SP_JH_CashBillRevokeSave",
         {{"MgKey", "{revoking}"}, {"OldMgKey", "{issued}"}, {"ReplyMsg", "발행 완료"}}},
        {"sale report", "SP_JH_SaleSaveNew",
         with(car, {{"BuyGbn", "고객"}, {"BuyCustomerGbn", "개인"}, {"BuyName", "매수인"}})},
        {"transfer",
         "SP_JH_SaleMoveSave",
         {{"GovNo", "80"}, {"BaseNo", "7"}, {"GoodNo", "{sold}"}, {"SaleNo", "1"}, {"Regiday", "{today}"}}},
        {"login", "SP_JH_CheckUser", {{"ShopPass", "pw"}, {"PrgID", "ZD-PRG"}}, "", true},
        {"point use",
         "SP_JH_PointSave",
         {{"AmtGbn", "사용"}, {"PrgGbn", "원부조회"}, {"Point", "0"}, {"Inday", "{today}"}},
         "",
         true},
        {"sales ledger sync",
         "SP_JH_Sale_Manager_Sync",
         {{"ShopName", "시험"}, {"SrtMonth", "{month}"}, {"EndMonth", "{month}"}, {"Gbn", "판매"}},
         "",
         true},
        {"sales settings",
         "SP_JH_ShopSaleInfo_Save",
         {{"SaleMgPass", "1234"}, {"ShopParkAmt", "1"}, {"SaleVatRate", "10"}},
         "",
         true},
        {"dealer profile",
         "SP_JH_ShopUp",
         {{"GovNo", "80"}, {"Tel", "02-000-0001"}, {"PrgPass", "pw"}, {"RegiCommi", "0"}},
         "",
         true},
        {"register record made", "SP_JH_WonbuGoDemoMaster1", {{"GovNo", "80"}, {"Km", "0"}}, "", true},
        {"inspection record",
         "CarCheck.SP_CarCheck_Direct_Save",
         {{"BaseNo", "5"}, {"ShopBaseNo", "5"}, {"CarCheckNo", "ZD-1"}, {"CheckMan", "점검자"}},
         "",
         true},
        {"valuation",
         "CarCheck.SP_CarCheck_Invest_Save",
         {{"BaseNo", "5"},
          {"ShopBaseNo", "5"},
          {"CompanyCode", "0"},
          {"CarCheckNo", "ZD-1"},
          {"InvestDay", "{today}"},
          {"PrgGbn", "딜러"}},
         "",
         true},
        {"valuation deleted",
         "CarCheck.SP_CarCheck_Invest_Delete",
         {{"Station", "0"}, {"CompanyCode", "0"}, {"BaseNo", "5"}, {"CarCheckNo", "ZD-1"}},
         "",
         true},
    };
}
} // namespace

void TestDealerKeys::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // cleanup returns early while this is unset, which is the case when initTestCase skipped.
    m_admin = TestDb::admin();
    // The coverage test reads the user whose grants it checks from this connection's parameters.
    m_gov = TestDb::association(QStringLiteral("vxshop"));
}

void TestDealerKeys::init()
{
    // A dealer row left by an aborted run would otherwise show up in the first snapshot.
    cleanup();
    // Inserts go through the administrator; insertRow returns the stored row, so generated keys
    // such as GoodNo, DemoNo, Idx and SyncNo are read from it.
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // Both dealers are registered in GovNo 80 with a state, name and password, so kOther is a real
    // dealer of the same association rather than an unknown number.
    for (const QString &shop : {kOwner, kOther})
        m_rows->insertRow(
            QStringLiteral("VXDATA.TBL_JH_ShopInfo"),
            {{"ShopNo", shop}, {"GovNo", "80"}, {"ShopName", "시험"}, {"State", "영업"}, {"PrgPass", "pw"}});
    // The server's day, not the client's, so the "{today}" values agree with the day the
    // procedures see.
    const QString today =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
    // The presented car (BaseNo 5, inspection ZD-1) that the car-keyed cases reach through
    // "{base}" and "{good}".
    const QVariant good =
        m_rows
            ->insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", "80"},
                                                                     {"ShopNo", kOwner},
                                                                     {"BaseNo", 5},
                                                                     {"State", "제시(고객)"},
                                                                     {"SaleGbn", "고객"},
                                                                     {"CarCheckNo", "ZD-1"},
                                                                     {"ShowDay", today}})
            .value("GoodNo");
    // Its central listing, carrying the car's GoodNo and employee 3; the generated DemoNo becomes
    // "{demo}".
    const QVariant demo =
        m_rows
            ->insertRow(QStringLiteral("QUORVEN.TBL_Car_DemoMaster"), {{"GovNo", "80"},
                                                                       {"GovDB", "VXDATA"},
                                                                       {"ShopNo", kOwner},
                                                                       {"GoodNo", good},
                                                                       {"BaseNo", 5},
                                                                       {"DemoType", "광고제시"},
                                                                       {"EmpNo", 3}})
            .value("DemoNo");
    // Completes the link from car to listing; it needs both generated keys, so it follows both
    // inserts.
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE VXDATA.TBL_JH_DemoMaster SET DemoNo = :D WHERE GoodNo = :G"),
                 {{"D", demo}, {"G", good}});
    // A register-record car (BaseNo 6, Gbn 원부) for the case that completes such a record, passed
    // as "{registerBase}".
    m_rows->insertRow(
        QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
        {{"GovNo", "80"}, {"ShopNo", kOwner}, {"BaseNo", 6}, {"State", "원부"}, {"Gbn", "원부"}});
    // A car sold but not transferred (BaseNo 7, SaleNo 1) whose GoodNo the transfer case passes as
    // "{sold}".
    const QVariant sold = m_rows
                              ->insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", "80"},
                                                                                       {"ShopNo", kOwner},
                                                                                       {"BaseNo", 7},
                                                                                       {"State", "미이전"},
                                                                                       {"SaleGbn", "고객"},
                                                                                       {"SaleNo", 1},
                                                                                       {"SaleDay", today}})
                              .value("GoodNo");
    // A plate event of the car; its generated Idx is "{idx}" for the plate deletion case.
    const QVariant idx =
        m_rows
            ->insertRow(QStringLiteral("VXDATA.TBL_JH_CarPlate"),
                        {{"ShopNo", kOwner}, {"BaseNo", 5}, {"GoodNo", good}, {"PlateGbn", "불출"}})
            .value("Idx");
    // Customer 5 of the owner, the CustomNo the three customer cases name.
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_Custom"),
                      {{"GovNo", "80"}, {"ShopNo", kOwner}, {"CustomNo", 5}, {"CustomName", "고객"}});
    // Employee 3, the EmpNo of the listing above and of the case that hides an employee's
    // listings.
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_Employee"),
                      {{"GovNo", "80"}, {"ShopNo", kOwner}, {"EmpNo", 3}, {"EmpName", "사원"}});
    // A sales-ledger row of the car with both receipt flags N; its SyncNo is "{sync}" for the
    // ledger and receipt cases.
    const QVariant sync = m_rows
                              ->insertRow(QStringLiteral("VXDATA.TBL_JH_Sale_Manager"), {{"ShopNo", kOwner},
                                                                                         {"BaseNo", 5},
                                                                                         {"GoodNo", good},
                                                                                         {"SaleGbn", "매매"},
                                                                                         {"SaleCashYN", "N"},
                                                                                         {"BuyCashYN", "N"}})
                              .value("SyncNo");
    // YYYY of the receipt keys, from the server's day.
    const QString year = today.left(4);
    // Inserts one receipt log row of the owner and returns its key: kOwner, then the year, then
    // the seven-digit number, e.g. "ZD01", the year and "0000001" joined without separators.
    const auto logRow = [&](const char *no, const char *state, const char *docGbn, const QVariant &oldKey,
                            const QVariant &syncNo, const char *billGbn) {
        const QString key = kOwner + year + QLatin1String(no);
        m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_CashBillSend_Log"), {{"MgKey", key},
                                                                             {"ShopNo", kOwner},
                                                                             {"YYYY", year},
                                                                             {"KeyNo", no},
                                                                             {"State", state},
                                                                             {"SyncNo", syncNo},
                                                                             {"BillGbn", billGbn},
                                                                             {"DocGbn", docGbn},
                                                                             {"OldMgKey", oldKey}});
        return key;
    };
    // An issued receipt of the ledger row: the OldMgKey of the cancel and revocation cases and of
    // the cancel row below.
    const QString issued = logRow("0000001", "발행 완료", "일반", QString(), sync.toString(), "매도인수수료");
    // A key awaiting its reply with no ledger row, for the cases that write, drop or record under
    // "{pending}".
    const QString pending = logRow("0000002", "응답 대기", "일반", QString(), QString(), "별도");
    // A cancel of the issued receipt still awaiting its reply: the "{revoking}" key the recorded
    // revocation case completes.
    const QString revoking = logRow("0000003", "응답 대기", "취소", issued, sync.toString(), "매도인수수료");
    // The car's inspection record in this association's database, reached by the inspection cases
    // through BaseNo 5 and ZD-1.
    m_rows->insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018"),
                      {{"ShopNo", kOwner}, {"BaseNo", "5"}, {"CarCheckNo", "ZD-1"}, {"GovDB", "VXDATA"}});
    // Its valuation row, which the valuation cases save over or delete.
    m_rows->insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct"),
                      {{"ShopNo", kOwner}, {"BaseNo", "5"}, {"CarCheckNo", "ZD-1"}, {"GovDB", "VXDATA"}});
    // Read after every write to the car above, so it is the version the record edit case presents.
    const QVariant rowVersion = TestDb::scalar(
        *m_admin, QStringLiteral("SELECT RowVersion FROM VXDATA.TBL_JH_DemoMaster WHERE GoodNo = :G"),
        {{"G", good}});
    // Every placeholder the cases use needs an entry; a name absent here resolves to an empty
    // QVariant.
    m_keys = {{"good", good},
              {"demo", demo},
              {"base", 5},
              {"registerBase", 6},
              {"idx", idx},
              {"sync", sync},
              {"issued", issued},
              {"pending", pending},
              {"revoking", revoking},
              {"today", today},
              {"month", today.left(6)},
              {"sold", sold},
              {"rowVersion", rowVersion}};
}

void TestDealerKeys::cleanup()
{
    // The fixture holder goes before the dealers' rows are removed.
    m_rows.reset();
    // Unset when initTestCase skipped, and then there is nothing to remove.
    if (!m_admin)
        return;
    // Rows the control calls made.
    TestDb::removeDealerRows(*m_admin, {.shops = {kOwner, kOther}});
}

QStringList TestDealerKeys::snapshot(const QStringList &shops)
{
    // Base tables only (the join on TABLES drops views) in the three schemas that have a ShopNo
    // column, ordered by name so every snapshot lists tables in the same order.
    SqlQuery tables(
        *m_admin,
        QStringLiteral("SELECT CONCAT(C.TABLE_SCHEMA, '.', C.TABLE_NAME) FROM information_schema.COLUMNS C"
                       " JOIN information_schema.TABLES T ON T.TABLE_SCHEMA = C.TABLE_SCHEMA"
                       " AND T.TABLE_NAME = C.TABLE_NAME AND T.TABLE_TYPE = 'BASE TABLE'"
                       " WHERE C.COLUMN_NAME = 'ShopNo' AND C.TABLE_SCHEMA IN (%1) ORDER BY 1")
            .arg(kSchemas));
    tables.open();
    QStringList rows;
    for (tables.first(); !tables.eof(); tables.next()) {
        const QString table = tables.str(0);
        // With a single shop both ends of the list are that shop: shops.value(0) and
        // shops.value(size - 1) are both "ZD01", so IN (:A, :B) selects the owner only.
        SqlQuery q(*m_admin, QStringLiteral("SELECT * FROM %1 WHERE ShopNo IN (:A, :B)").arg(table),
                   {{"A", shops.value(0)}, {"B", shops.value(shops.size() - 1)}});
        q.open();
        QStringList tableRows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.fieldNames().at(i) + QLatin1Char('=') + q.value(i).toString();
            tableRows << table + QLatin1Char(' ') + cells.join(QLatin1Char(','));
        }
        // A SELECT without ORDER BY has no fixed row order; sorting within each table makes two
        // snapshots of unchanged rows equal.
        tableRows.sort();
        rows += tableRows;
    }
    return rows;
}

QVariant TestDealerKeys::resolved(const QVariant &value) const
{
    // Only a whole value of the form {word} is a placeholder: "{base}" becomes m_keys["base"],
    // i.e. 5, while "80" or "ZD-2" pass through as given.
    static const QRegularExpression placeholder(QStringLiteral("^\\{(\\w+)\\}$"));
    const QRegularExpressionMatch m = placeholder.match(value.toString());
    // An unknown name gives QHash's default, an empty QVariant; an empty QVariant passed in has
    // empty text, so it is returned unchanged.
    return m.hasMatch() ? m_keys.value(m.captured(1)) : value;
}

QVariant TestDealerKeys::call(const QString &procedure, const QVariantHash &values, const QString &answer)
{
    const int dot = procedure.indexOf(QLatin1Char('.'));
    // "CarCheck.SP_CarCheck_Invest_Save" splits into CarCheck and the name; with no dot, indexOf
    // gives -1, the schema is VXDATA and mid(0) below keeps the whole name.
    const QString schema = dot < 0 ? QStringLiteral("VXDATA") : procedure.left(dot);
    // Parameters in declaration order, since the CALL lists its arguments by position.
    SqlQuery params(*m_admin,
                    QStringLiteral("SELECT PARAMETER_NAME, PARAMETER_MODE FROM information_schema.PARAMETERS"
                                   " WHERE SPECIFIC_SCHEMA = :S AND SPECIFIC_NAME = :N"
                                   " ORDER BY ORDINAL_POSITION"),
                    {{"S", schema}, {"N", procedure.mid(dot + 1)}});
    params.open();
    // Drops the leading "p" only before a capital: "pShopNo" becomes "ShopNo", the key the case
    // values and kDealerParams use.
    static const QRegularExpression prefix(QStringLiteral("^p(?=[A-Z])"));
    QStringList args;
    QStringList names;
    for (params.first(); !params.eof(); params.next()) {
        const QString name = params.str(0).remove(prefix);
        // An OUT parameter needs a variable to receive it, so it goes to an @out_ session variable
        // nothing reads; IN and INOUT get a named placeholder each.
        if (params.str(1) == QLatin1String("OUT")) {
            args << QStringLiteral("@out_") + name;
        } else {
            args << QLatin1Char(':') + name;
            names << name;
        }
    }
    // The call runs with the association account's rights, which are what the test is about.
    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("CALL %1(%2)").arg(procedure, args.join(QStringLiteral(", "))));
    // Only declared names are bound, so dealer keys a procedure does not have, e.g. SubShopNo, are
    // dropped, and a value the case does not give is bound as an empty QVariant.
    for (const QString &n : names)
        q.bind(n, resolved(values.value(n)));
    // Procedures that refuse with an error only need to throw or not; no result is read.
    if (answer.isEmpty()) {
        q.exec();
        return {};
    }
    // Opens the result so the count column can be read; with no row, the empty QVariant gives 0
    // from toInt().
    q.open();
    return q.isEmpty() ? QVariant() : q.value(answer);
}

// The cases hold every routine the association account may run that writes, itself or through the
// routines it calls, a table holding ShopNo: read from the account's grants and the routines'
// bodies on the server, not from their parameters.
void TestDealerKeys::everyWritingRoutineHasACase()
{
    // Every table or view with a ShopNo column in the three schemas (unlike snapshot, views count
    // here), lowercased as schema.table to match names built from the lowercased bodies.
    SqlQuery shopTables(*m_admin,
                        QStringLiteral("SELECT DISTINCT LOWER(CONCAT(TABLE_SCHEMA, '.', TABLE_NAME))"
                                       " FROM information_schema.COLUMNS WHERE COLUMN_NAME = 'ShopNo'"
                                       " AND TABLE_SCHEMA IN (%1)")
                            .arg(kSchemas));
    shopTables.open();
    QSet<QString> withShop;
    for (shopTables.first(); !shopTables.eof(); shopTables.next())
        withShop << shopTables.str(0);

    SqlQuery routines(*m_admin, QStringLiteral("SELECT LOWER(CONCAT(ROUTINE_SCHEMA, '.', ROUTINE_NAME)),"
                                               " ROUTINE_DEFINITION FROM information_schema.ROUTINES"
                                               " WHERE ROUTINE_SCHEMA IN (%1)")
                                    .arg(kSchemas));
    routines.open();
    // Strips "--" line comments, so a commented-out statement is not read, and backquotes, so
    // `VXDATA`.`T` reads like vxdata.t.
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*|`"));
    QHash<QString, QString> bodies;
    for (routines.first(); !routines.eof(); routines.next())
        bodies.insert(routines.str(0), routines.str(1).remove(comment).toLower());
    // Guards the catalog read itself: with it empty or partial, every granted routine would look
    // as if it wrote nothing.
    QVERIFY(bodies.size() > 50);

    // A name in a body, qualified by its schema or else of the routine's own.
    const auto named = [](const QString &routine, const QRegularExpressionMatch &m) {
        // Group 1 is the schema, group 2 the name: in a vxdata routine "update tbl_jh_custom"
        // gives vxdata.tbl_jh_custom, while "delete from carcheck.x" keeps carcheck.x.
        return m.captured(1).isEmpty()
                   ? routine.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + m.captured(2)
                   : m.captured(1) + QLatin1Char('.') + m.captured(2);
    };
    // INSERT [IGNORE] INTO, REPLACE INTO, UPDATE [IGNORE] and DELETE [alias] FROM followed by a
    // table name; "delete d from tbl_jh_point" matches with d skipped.
    static const QRegularExpression write(
        QStringLiteral("\\b(?:insert\\s+(?:ignore\\s+)?into|replace\\s+into|update(?:\\s+ignore)?|delete\\s+("
                       "?:\\w+\\s+)?from)"
                       "\\s+(?:(\\w+)\\.)?(\\w+)"));
    // Any word before "(" or ";", with or without CALL, counts as a possible routine; names that
    // are no routine, such as built-in functions, are dropped later because bodies has no entry
    // for them.
    static const QRegularExpression use(QStringLiteral("\\b(?:call\\s+)?(?:(\\w+)\\.)?(\\w+)\\s*[(;]"));
    // Walks the call graph from start, each routine at most once (seen stops cycles), and answers
    // true at the first write to a ShopNo table in the routine or in any routine it reaches.
    const auto writesShopTable = [&](const QString &start) {
        QStringList todo{start};
        QSet<QString> seen;
        while (!todo.isEmpty()) {
            const QString routine = todo.takeLast();
            if (seen.contains(routine) || !bodies.contains(routine))
                continue;
            seen << routine;
            const QString &body = bodies[routine];
            for (auto it = write.globalMatch(body); it.hasNext();)
                if (withShop.contains(named(routine, it.next())))
                    return true;
            for (auto it = use.globalMatch(body); it.hasNext();)
                todo << named(routine, it.next());
        }
        return false;
    };

    // The association user's routine grants, read from mysql.procs_priv by the administrator and
    // lowercased like the bodies' keys.
    SqlQuery granted(
        *m_admin,
        QStringLiteral("SELECT DISTINCT LOWER(CONCAT(Db, '.', Routine_name)) FROM mysql.procs_priv"
                       " WHERE User = :U ORDER BY 1"),
        {{"U", m_gov->params().user}});
    granted.open();
    QStringList found;
    for (granted.first(); !granted.eof(); granted.next())
        if (writesShopTable(granted.str(0)))
            found << granted.str(0);
    // Two routines the scan must find; without them the scan, not the case list, would be at
    // fault.
    QVERIFY(found.contains(QStringLiteral("vxdata.sp_jh_salesavenew")));
    QVERIFY(found.contains(QStringLiteral("carcheck.sp_carcheck_direct_save")));

    QStringList listed;
    for (const Case &c : cases()) {
        const QString name = QString::fromLatin1(c.procedure).toLower();
        // Unqualified case names get "vxdata.", the schema call() runs them in, so both sides use
        // the same form.
        listed << (name.contains(QLatin1Char('.')) ? name : QStringLiteral("vxdata.") + name);
    }
    // Duplicates collapse here, so the three receipt cases count once.
    const QSet<QString> cased(listed.cbegin(), listed.cend());
    const QSet<QString> writing(found.cbegin(), found.cend());
    // missing holds granted writers without a case, stale holds cases whose routine is not a
    // granted writer; both are sorted so the failure message is stable.
    QStringList missing = (writing - cased).values();
    QStringList stale = (cased - writing).values();
    missing.sort();
    stale.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no case: ") + missing.join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(),
             qPrintable(QStringLiteral("a case of no such routine: ") + stale.join(QStringLiteral(", "))));
}

void TestDealerKeys::anotherDealersKeyRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ownRows");
    for (const Case &c : cases())
        QTest::newRow(c.name) << QString::fromLatin1(c.procedure) << c.values << QString::fromLatin1(c.answer)
                              << c.ownRows;
}

void TestDealerKeys::anotherDealersKeyRefused()
{
    QFETCH(QString, procedure);
    QFETCH(QVariantHash, values);
    QFETCH(QString, answer);
    QFETCH(bool, ownRows);
    // Puts the shop into every dealer-naming parameter; call() binds only those the procedure
    // declares.
    const auto as = [&](const QString &shop) {
        QVariantHash v = values;
        for (const char *param : kDealerParams)
            v.insert(QLatin1String(param), shop);
        return v;
    };
    const QStringList before = snapshot({kOwner, kOther});
    // An empty snapshot would make every comparison below pass; the fixture always gives the owner
    // rows.
    QVERIFY(!before.isEmpty());
    const QStringList ownersBefore = snapshot({kOwner});
    std::optional<SqlError> refused;
    QVariant changed;
    // The refusal is kept rather than failing here, since for most cases it is the expected
    // result.
    try {
        changed = call(procedure, as(kOther), answer);
    } catch (const SqlError &e) {
        refused = e;
    }
    // These routines write only the named dealer's rows, so a passing call may change kOther's
    // rows; only the owner's are compared.
    if (ownRows) {
        // Refused or not, nothing of the owner's changed.
        QCOMPARE(snapshot({kOwner}), ownersBefore);
    } else if (answer.isEmpty()) {
        // Must have thrown, with SQLSTATE 45000, and left both dealers' rows as they were.
        QVERIFY2(refused, "not refused");
        // A refusal of the procedure (SIGNAL), not a missing right or a bad statement.
        QCOMPARE(refused->sqlState(), QStringLiteral("45000"));
        QCOMPARE(snapshot({kOwner, kOther}), before);
    } else {
        // Must not throw, must answer 0 changed rows, and must leave both dealers' rows as they
        // were.
        QVERIFY2(!refused, qPrintable(refused ? refused->message() : QString()));
        QCOMPARE(changed.toInt(), 0);
        QCOMPARE(snapshot({kOwner, kOther}), before);
    }

    // The control: the same call with the rows' own dealer passes (and reaches the owner's rows).
    try {
        // Run after the other dealer's call; a refusal here would mean the values, not the dealer,
        // were rejected, and the checks above would prove nothing.
        changed = call(procedure, as(kOwner), answer);
    } catch (const SqlError &e) {
        QFAIL(qPrintable(QStringLiteral("the owner's call refused: ") + e.message()));
    }
    // Exactly one row changed for the procedures that answer a count.
    if (!answer.isEmpty())
        QCOMPARE(changed.toInt(), 1);
    // The owner's call must change the owner's rows; otherwise the unchanged snapshot above would
    // prove nothing.
    if (ownRows)
        QVERIFY(snapshot({kOwner}) != ownersBefore);
}

QTEST_MAIN(TestDealerKeys)
#include "tst_dealerkeys.moc"
