#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>

// Every association procedure that takes a dealer and a car or row key, called through the
// association account with another dealer of the same association than the one the key belongs to:
// each is refused and changes nothing. The same call with the key's own dealer is the control that
// the values would pass. Dealers "ZD01" (the rows' owner) and "ZD02".
class TestDealerKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyDealerProcedureListed();
    void anotherDealersKeyRefused_data();
    void anotherDealersKeyRefused();

private:
    // The rows of both dealers in every table a procedure may write, one text per row.
    QStringList snapshot();
    // The fixture's value of a "{name}" placeholder, else the text itself.
    QVariant resolved(const QVariant &value) const;
    // CALL of procedure with the named values (parameter names without their "p"), every other
    // parameter NULL. Returns the first column named answer of the first row (null without one).
    QVariant call(const QString &procedure, const QVariantHash &values, const QString &answer);

    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_gov;
    std::unique_ptr<TestDb::Rows> m_rows;
    QHash<QString, QVariant> m_keys;
};

namespace {
const QString kOwner = QStringLiteral("ZD01");
const QString kOther = QStringLiteral("ZD02");

// Tables with the dealer's rows the procedures write (database.table).
const char *const kTables[] = {
    "VXDATA.TBL_JH_DemoMaster",  "VXDATA.TBL_JH_CarPlate",     "VXDATA.TBL_JH_Custom",
    "VXDATA.TBL_JH_Employee",    "VXDATA.TBL_JH_Sale_Manager", "VXDATA.TBL_JH_CashBillSend_Log",
    "VXDATA.TBL_JH_NumberSeq",   "VXDATA.TBL_JH_UseConNo",     "VXDATA.TBL_JH_Point",
    "VXDATA.TBL_JH_ShopInfo",    "QUORVEN.TBL_Car_DemoMaster", "CarCheck.TBL_CarCheck_Direct_2018",
    "CarCheck.TBL_CarCheck_2018"};

// Parameters that name the dealer, and those that name one of its cars or rows.
const QStringList kDealerParams{QStringLiteral("pShopNo"), QStringLiteral("pShopCode")};
const QStringList kKeyParams{
    QStringLiteral("pGoodNo"),     QStringLiteral("pOldGoodNo"), QStringLiteral("pBaseNo"),
    QStringLiteral("pShopBaseNo"), QStringLiteral("pDemoNo"),    QStringLiteral("pIdx"),
    QStringLiteral("pCustomNo"),   QStringLiteral("pEmpNo"),     QStringLiteral("pSyncNo"),
    QStringLiteral("pMgKey"),      QStringLiteral("pOldMgKey")};

// The cases: procedure, the values of the call (the dealer added by the test), and the result
// column whose 0 is the refusal of a procedure that answers how many rows it changed (empty: it
// refuses with an error).
struct Case
{
    const char *name;
    const char *procedure;
    QVariantHash values;
    const char *answer = "";
};

QList<Case> cases()
{
    const QVariantHash car{{"GovNo", "80"}, {"BaseNo", "{base}"}, {"GoodNo", "{good}"}};
    const auto with = [](QVariantHash base, const QVariantHash &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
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
    };
}
} // namespace

void TestDealerKeys::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    m_gov = TestDb::association(QStringLiteral("vxshop"));
}

void TestDealerKeys::init()
{
    cleanup();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    for (const QString &shop : {kOwner, kOther})
        m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_ShopInfo"),
                          {{"ShopNo", shop}, {"GovNo", "80"}, {"ShopName", "시험"}, {"State", "영업"}});
    const QString today =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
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
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE VXDATA.TBL_JH_DemoMaster SET DemoNo = :D WHERE GoodNo = :G"),
                 {{"D", demo}, {"G", good}});
    m_rows->insertRow(
        QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
        {{"GovNo", "80"}, {"ShopNo", kOwner}, {"BaseNo", 6}, {"State", "원부"}, {"Gbn", "원부"}});
    const QVariant idx =
        m_rows
            ->insertRow(QStringLiteral("VXDATA.TBL_JH_CarPlate"),
                        {{"ShopNo", kOwner}, {"BaseNo", 5}, {"GoodNo", good}, {"PlateGbn", "불출"}})
            .value("Idx");
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_Custom"),
                      {{"GovNo", "80"}, {"ShopNo", kOwner}, {"CustomNo", 5}, {"CustomName", "고객"}});
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_Employee"),
                      {{"GovNo", "80"}, {"ShopNo", kOwner}, {"EmpNo", 3}, {"EmpName", "사원"}});
    const QVariant sync = m_rows
                              ->insertRow(QStringLiteral("VXDATA.TBL_JH_Sale_Manager"), {{"ShopNo", kOwner},
                                                                                         {"BaseNo", 5},
                                                                                         {"GoodNo", good},
                                                                                         {"SaleGbn", "매매"},
                                                                                         {"SaleCashYN", "N"},
                                                                                         {"BuyCashYN", "N"}})
                              .value("SyncNo");
    const QString year = today.left(4);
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
    const QString issued = logRow("0000001", "발행 완료", "일반", QString(), sync.toString(), "매도인수수료");
    const QString pending = logRow("0000002", "응답 대기", "일반", QString(), QString(), "별도");
    const QString revoking = logRow("0000003", "응답 대기", "취소", issued, sync.toString(), "매도인수수료");
    m_rows->insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018"),
                      {{"ShopNo", kOwner}, {"BaseNo", "5"}, {"CarCheckNo", "ZD-1"}, {"GovDB", "VXDATA"}});
    const QVariant rowVersion = TestDb::scalar(
        *m_admin, QStringLiteral("SELECT RowVersion FROM VXDATA.TBL_JH_DemoMaster WHERE GoodNo = :G"),
        {{"G", good}});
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
              {"rowVersion", rowVersion}};
}

void TestDealerKeys::cleanup()
{
    m_rows.reset();
    if (!m_admin)
        return;
    // Rows the control calls made.
    TestDb::removeDealerRows(*m_admin, {.shops = {kOwner, kOther}});
}

QStringList TestDealerKeys::snapshot()
{
    QStringList rows;
    for (const char *table : kTables) {
        SqlQuery q(*m_admin,
                   QStringLiteral("SELECT * FROM %1 WHERE ShopNo IN (:A, :B)").arg(QLatin1String(table)),
                   {{"A", kOwner}, {"B", kOther}});
        q.open();
        QStringList tableRows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.fieldNames().at(i) + QLatin1Char('=') + q.value(i).toString();
            tableRows << QLatin1String(table) + QLatin1Char(' ') + cells.join(QLatin1Char(','));
        }
        tableRows.sort();
        rows += tableRows;
    }
    return rows;
}

QVariant TestDealerKeys::resolved(const QVariant &value) const
{
    static const QRegularExpression placeholder(QStringLiteral("^\\{(\\w+)\\}$"));
    const QRegularExpressionMatch m = placeholder.match(value.toString());
    return m.hasMatch() ? m_keys.value(m.captured(1)) : value;
}

QVariant TestDealerKeys::call(const QString &procedure, const QVariantHash &values, const QString &answer)
{
    SqlQuery params(*m_admin,
                    QStringLiteral("SELECT PARAMETER_NAME, PARAMETER_MODE FROM information_schema.PARAMETERS"
                                   " WHERE SPECIFIC_SCHEMA = 'VXDATA' AND SPECIFIC_NAME = :N"
                                   " ORDER BY ORDINAL_POSITION"),
                    {{"N", procedure}});
    params.open();
    QStringList args;
    QStringList names;
    for (params.first(); !params.eof(); params.next()) {
        const QString name = params.str(0).mid(1);
        if (params.str(1) == QLatin1String("OUT")) {
            args << QStringLiteral("@out_") + name;
        } else {
            args << QLatin1Char(':') + name;
            names << name;
        }
    }
    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("CALL %1(%2)").arg(procedure, args.join(QStringLiteral(", "))));
    for (const QString &n : names)
        q.bind(n, resolved(values.value(n)));
    if (answer.isEmpty()) {
        q.exec();
        return {};
    }
    q.open();
    return q.isEmpty() ? QVariant() : q.value(answer);
}

// The table below holds every procedure the association account may run that takes a dealer and
// one of its cars or rows.
void TestDealerKeys::everyDealerProcedureListed()
{
    SqlQuery q(*m_admin,
               QStringLiteral(
                   "SELECT R.ROUTINE_NAME, GROUP_CONCAT(P.PARAMETER_NAME) FROM information_schema.ROUTINES R"
                   " JOIN information_schema.PARAMETERS P ON P.SPECIFIC_SCHEMA = R.ROUTINE_SCHEMA"
                   " AND P.SPECIFIC_NAME = R.ROUTINE_NAME"
                   " WHERE R.ROUTINE_SCHEMA = 'VXDATA' AND R.ROUTINE_TYPE = 'PROCEDURE'"
                   " AND R.ROUTINE_COMMENT NOT IN ('inner', 'admin')"
                   " GROUP BY R.ROUTINE_NAME ORDER BY R.ROUTINE_NAME"));
    q.open();
    QStringList found;
    for (q.first(); !q.eof(); q.next()) {
        const QStringList params = q.str(1).split(QLatin1Char(','));
        const auto any = [&](const QStringList &names) {
            return std::any_of(names.cbegin(), names.cend(),
                               [&](const QString &n) { return params.contains(n); });
        };
        if (any(kDealerParams) && any(kKeyParams))
            found << q.str(0);
    }
    QStringList listed;
    for (const Case &c : cases())
        listed << QLatin1String(c.procedure);
    listed.removeDuplicates();
    listed.sort();
    QVERIFY(found.size() > 10);
    QCOMPARE(listed, found);
}

void TestDealerKeys::anotherDealersKeyRefused_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QString>("answer");
    for (const Case &c : cases())
        QTest::newRow(c.name) << QString::fromLatin1(c.procedure) << c.values
                              << QString::fromLatin1(c.answer);
}

void TestDealerKeys::anotherDealersKeyRefused()
{
    QFETCH(QString, procedure);
    QFETCH(QVariantHash, values);
    QFETCH(QString, answer);
    const QStringList before = snapshot();
    QVERIFY(!before.isEmpty());
    QVariantHash other = values;
    other.insert(QStringLiteral("ShopNo"), kOther);
    other.insert(QStringLiteral("ShopCode"), kOther);
    std::optional<SqlError> refused;
    QVariant changed;
    try {
        changed = call(procedure, other, answer);
    } catch (const SqlError &e) {
        refused = e;
    }
    if (answer.isEmpty()) {
        QVERIFY2(refused, "not refused");
        // A refusal of the procedure (SIGNAL), not a missing right or a bad statement.
        QCOMPARE(refused->sqlState(), QStringLiteral("45000"));
    } else {
        QVERIFY2(!refused, qPrintable(refused ? refused->message() : QString()));
        QCOMPARE(changed.toInt(), 0);
    }
    QCOMPARE(snapshot(), before);

    // The control: the same call with the rows' own dealer passes.
    QVariantHash own = values;
    own.insert(QStringLiteral("ShopNo"), kOwner);
    own.insert(QStringLiteral("ShopCode"), kOwner);
    try {
        changed = call(procedure, own, answer);
    } catch (const SqlError &e) {
        QFAIL(qPrintable(QStringLiteral("the owner's call refused: ") + e.message()));
    }
    if (!answer.isEmpty())
        QCOMPARE(changed.toInt(), 1);
}

QTEST_MAIN(TestDealerKeys)
#include "tst_dealerkeys.moc"
