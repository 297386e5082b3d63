#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

// The cash-receipt procedures the association account may call (pending, save, revoke, revoke save,
// drop) and the sales book's hide and sync, in sequences of every order, from two dealers and two
// connections each, some steps of two connections at once. Each dealer has one sold car, copied
// into its sales book; a hide and a sync give the deal another ledger row. After each step the log
// holds: a fee of a deal has at most one issued receipt that no cancel undid, whatever its ledger
// rows, and each of the deal's rows has the fee's flag exactly then; a deal has at most one listed
// row; a receipt is cancelled at most once, a cancelling document is never cancelled, and a step of
// one dealer changes no row of the other. The service's reply is saved in words other than the
// program's own state. Steps of one dealer at once never deadlock. Dealers "ZS01" and "ZS02".
class TestCashBillSeq : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void namedSequences_data();
    void namedSequences();
    void everySequenceOfThree();
    void randomSequencesAtOnce_data();
    void randomSequencesAtOnce();
    void threeSessionsWaitForTheCounter();
    void hiddenRowStaysHidden();

public:
    enum Op
    {
        PendSeller,   // a receipt of the seller's fee of the dealer's ledger row
        PendBuyer,    // of the buyer's fee
        PendPrice,    // of the sale price (the buyer's fee's flag)
        PendFree,     // a receipt of no ledger row
        SaveOldest,   // the issue dialog's save of the oldest pending row, with that row's values
        SaveNewest,   // of the newest pending row
        SaveAsFee,    // the oldest pending row saved as a receipt of the seller's fee
        SaveAsCancel, // the oldest pending row saved as a cancel of the oldest completed row
        CancelNew,    // the issue dialog's cancel (pending) of the newest completed row
        CancelOld,    // of the oldest completed row
        RevokeNew,    // the receipt list's revocation (pending) of the newest completed row
        RevokeOld,    // of the oldest completed row
        RevokeSave,   // the receipt list's save of the oldest pending cancel
        Drop,         // the newest pending row dropped
        Hide,         // the sales book's hide of the deal's listed row
        Sync,         // the sales book's sync of this month: a hidden deal gets a new row
        CancelAsFee,  // a cancel (pending) of the oldest completed row naming the seller's fee of the deal
        Foreign,      // every call above with the other dealer's keys and ledger row: all refused
        OpCount
    };

private:
    struct Step
    {
        Op op;
        int dealer;     // 0 or 1
        int connection; // 0 or 1
    };
    // A call prepared from the log before it runs: the statement and its values.
    struct Call
    {
        QString sql;
        QVariantHash values;
    };
    // The calls of a step, resolved against the log as it is now.
    QList<Call> callsOf(const Step &step);
    // Runs a step's calls; returns the refusal of each (empty: done). An error other than a
    // procedure's own refusal (SQLSTATE 45000) clears ok.
    QStringList run(SqlConnection &c, const QList<Call> &calls, bool *ok);
    // Runs one step, or two at once on two connections, then checks the invariants (a failure is
    // the test's); returns the step's last refusal.
    QString runStep(const Step &step, const QString &where);
    bool runPair(const Step &a, const Step &b, const QString &where);
    // The invariants (before: rowsOf(-1) before the step of dealer acting, -1: of both); false with
    // the reason on the first broken one. Sets m_changed.
    bool invariantsHold(const QStringList &before, int acting, QString *why);
    // Every row of dealer d (-1: of both) in the log and its ledger row, one text per row.
    QStringList rowsOf(int dealer);
    // The log and the ledger flags of dealer d (-1: of both) as before any step.
    void reset(int dealer = -1);
    // The log row of the dealer chosen by order (State pending or completed, DocGbn, newest first).
    QVariantHash logRow(int dealer, bool pending, const QString &docGbn, bool newest);
    // The dealer's listed ledger row of its deal (the newest row when all are hidden).
    QString listedRow(int dealer);
    // Deadlocks the server has seen.
    qint64 deadlocks();

    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_gov[2][2];
    std::unique_ptr<TestDb::Rows> m_rows;
    qint64 m_sync[2] = {0, 0}; // the deal's first ledger row
    QString m_month;           // this month on the server, "YYYYMM": the deals' sale month
    bool m_changed = false;    // the last step of one dealer changed a row
};

namespace {
const QString kShops[2] = {QStringLiteral("ZS01"), QStringLiteral("ZS02")};
const char kCodes[TestCashBillSeq::OpCount][3] = {"ps", "pb", "pp", "pz", "so", "sn", "sx", "sc", "cn",
                                                  "co", "rn", "ro", "rs", "dr", "hd", "sy", "cf", "xx"};
const QStringList kFields{
    QStringLiteral("SyncNo"),      QStringLiteral("SaleGbn"),     QStringLiteral("WorkNo"),
    QStringLiteral("CashSendGbn"), QStringLiteral("IdentityNum"), QStringLiteral("TotalAmt"),
    QStringLiteral("AmtTax"),      QStringLiteral("ItemName"),    QStringLiteral("CustomerName"),
    QStringLiteral("BillGbn"),     QStringLiteral("DocGbn"),      QStringLiteral("OldMgKey")};
const QString kPending = QStringLiteral(
    "CALL VXDATA.SP_JH_CashBillPending(:ShopNo, :MgKey, :SyncNo, :SaleGbn, :WorkNo, :CashSendGbn,"
    " :IdentityNum, :TotalAmt, :AmtTax, :ItemName, :CustomerName, :BillGbn, :DocGbn, :OldMgKey)");
const QString kSave = QStringLiteral(
    "CALL VXDATA.SP_JH_CashBillSendSave(:MgKey, :ShopNo, :ReplyMsg, :SyncNo, :SaleGbn, :WorkNo, :CashSendGbn,"
    " :IdentityNum, :TotalAmt, :AmtTax, :ItemName, :CustomerName, :BillGbn, :DocGbn, :OldMgKey)");
const QString kRevoke = QStringLiteral("CALL VXDATA.SP_JH_CashBillRevokePending(:ShopNo, :OldMgKey)");
const QString kRevokeSave =
    QStringLiteral("CALL VXDATA.SP_JH_CashBillRevokeSave(:ShopNo, :MgKey, :OldMgKey, :ReplyMsg)");
const QString kDrop = QStringLiteral("CALL VXDATA.SP_JH_CashBillPendingDrop(:ShopNo, :MgKey)");
const QString kHide = QStringLiteral("CALL VXDATA.SP_JH_SaleMgHide(:ShopNo, :SyncNo)");
const QString kSync =
    QStringLiteral("CALL VXDATA.SP_JH_Sale_Manager_Sync(:ShopNo, '시험', :SrtMonth, :SrtMonth, '판매')");
// The service's words for a document it made: not the program's state of an issued row.
const QString kReply = QStringLiteral("정상적으로 처리되었습니다");
// The fixed seeds of the random sequences; PELMORA_SEQ_SEED=N runs seed N alone, =random a new one.
constexpr quint32 kSeeds[] = {1, 20261218, 4242, 977};

TestCashBillSeq::Op opOf(const QString &code)
{
    for (int i = 0; i < TestCashBillSeq::OpCount; ++i)
        if (code == QLatin1String(kCodes[i]))
            return TestCashBillSeq::Op(i);
    return TestCashBillSeq::OpCount;
}
} // namespace

void TestCashBillSeq::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    for (auto &dealer : m_gov)
        for (auto &c : dealer)
            c = TestDb::association(QStringLiteral("vxshop"));
}

void TestCashBillSeq::cleanupTestCase()
{
    m_rows.reset();
    if (!m_admin)
        return;
    TestDb::removeDealerRows(*m_admin, {.shops = {kShops[0], kShops[1]}});
}

void TestCashBillSeq::init()
{
    cleanupTestCase();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    const QString today =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
    m_month = today.left(6);
    for (int d = 0; d < 2; ++d) {
        m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_ShopInfo"),
                          {{"ShopNo", kShops[d]}, {"GovNo", "80"}, {"ShopName", "시험"}, {"State", "영업"}});
        m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", "80"},
                                                                       {"ShopNo", kShops[d]},
                                                                       {"BaseNo", 1},
                                                                       {"State", "매도"},
                                                                       {"SaleGbn", "고객"},
                                                                       {"SaleNo", 1},
                                                                       {"SaleDay", today}});
        TestDb::exec(*m_admin, kSync, {{"ShopNo", kShops[d]}, {"SrtMonth", m_month}});
        m_sync[d] = TestDb::scalar(*m_admin,
                                   QStringLiteral("SELECT MAX(SyncNo) FROM VXDATA.TBL_JH_Sale_Manager"
                                                  " WHERE ShopNo = :S"),
                                   {{"S", kShops[d]}})
                        .toLongLong();
    }
}

void TestCashBillSeq::reset(int dealer)
{
    const QVariantHash shops{{"A", kShops[dealer < 0 ? 0 : dealer]}, {"B", kShops[dealer < 0 ? 1 : dealer]}};
    TestDb::exec(*m_admin,
                 QStringLiteral("DELETE FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo IN (:A, :B)"),
                 shops);
    // The deal's first row alone, listed, without its receipts.
    TestDb::exec(*m_admin,
                 QStringLiteral("DELETE FROM VXDATA.TBL_JH_Sale_Manager WHERE ShopNo IN (:A, :B)"
                                " AND SyncNo NOT IN (:X, :Y)"),
                 {{"A", shops.value("A")}, {"B", shops.value("B")}, {"X", m_sync[0]}, {"Y", m_sync[1]}});
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE VXDATA.TBL_JH_Sale_Manager SET SaleCashYN = 'N', BuyCashYN = 'N',"
                                " UseYN = 'Y' WHERE ShopNo IN (:A, :B)"),
                 shops);
}

QString TestCashBillSeq::listedRow(int dealer)
{
    return TestDb::scalar(*m_admin,
                          QStringLiteral("SELECT SyncNo FROM VXDATA.TBL_JH_Sale_Manager WHERE ShopNo = :S"
                                         " ORDER BY UseYN = 'Y' DESC, SyncNo DESC LIMIT 1"),
                          {{"S", kShops[dealer]}})
        .toString();
}

qint64 TestCashBillSeq::deadlocks()
{
    SqlQuery q(*m_admin, QStringLiteral("SHOW GLOBAL STATUS LIKE 'Innodb_deadlocks'"));
    q.open();
    return q.value(1).toLongLong();
}

QVariantHash TestCashBillSeq::logRow(int dealer, bool pending, const QString &docGbn, bool newest)
{
    SqlQuery q(
        *m_admin,
        QStringLiteral("SELECT MgKey, %1 FROM VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo = :S"
                       " AND (State = '응답 대기') = :P AND (:G = '' OR DocGbn = :G)"
                       " ORDER BY KeyNo %2 LIMIT 1")
            .arg(kFields.join(QStringLiteral(", ")), newest ? QStringLiteral("DESC") : QStringLiteral("ASC")),
        {{"S", kShops[dealer]}, {"P", pending ? 1 : 0}, {"G", docGbn}});
    q.open();
    QVariantHash row;
    if (q.eof())
        return row;
    row.insert(QStringLiteral("MgKey"), q.value(QStringLiteral("MgKey")));
    for (const QString &f : kFields)
        row.insert(f, q.value(f));
    return row;
}

QList<TestCashBillSeq::Call> TestCashBillSeq::callsOf(const Step &step)
{
    const int d = step.dealer;
    const QString shop = kShops[d];
    // A key of the dealer that the log does not hold, for a step with no row to act on.
    const QString none = shop + QStringLiteral("20009999999");
    const QString ledger = listedRow(d);
    const auto pending = [&](const QString &billGbn, bool ofRow) {
        return Call{kPending,
                    {{"ShopNo", shop},
                     {"SyncNo", ofRow ? ledger : QString()},
                     {"TotalAmt", "110000"},
                     {"AmtTax", "10000"},
                     {"BillGbn", billGbn},
                     {"DocGbn", "일반"}}};
    };
    const auto save = [&](QVariantHash row) {
        const QString key = row.value(QStringLiteral("MgKey"), none).toString();
        row.insert(QStringLiteral("MgKey"), key);
        row.insert(QStringLiteral("ShopNo"), shop);
        row.insert(QStringLiteral("ReplyMsg"), kReply);
        return Call{kSave, row};
    };
    const auto cancel = [&](QVariantHash old) {
        QVariantHash v{{"ShopNo", shop},
                       {"SyncNo", old.value(QStringLiteral("SyncNo"))},
                       {"TotalAmt", old.value(QStringLiteral("TotalAmt"), "110000")},
                       {"AmtTax", old.value(QStringLiteral("AmtTax"), "10000")},
                       {"BillGbn", old.value(QStringLiteral("BillGbn"), "별도")},
                       {"DocGbn", "취소"},
                       {"OldMgKey", old.value(QStringLiteral("MgKey"), none)}};
        return Call{kPending, v};
    };
    const auto revoke = [&](const QVariantHash &old) {
        return Call{kRevoke, {{"ShopNo", shop}, {"OldMgKey", old.value(QStringLiteral("MgKey"), none)}}};
    };
    const auto revokeSave = [&](const QVariantHash &row) {
        return Call{kRevokeSave,
                    {{"ShopNo", shop},
                     {"MgKey", row.value(QStringLiteral("MgKey"), none)},
                     {"OldMgKey", row.value(QStringLiteral("OldMgKey"))},
                     {"ReplyMsg", kReply}}};
    };
    const auto drop = [&](const QVariantHash &row) {
        return Call{kDrop, {{"ShopNo", shop}, {"MgKey", row.value(QStringLiteral("MgKey"), none)}}};
    };
    switch (step.op) {
    case PendSeller:
        return {pending(QStringLiteral("매도인수수료"), true)};
    case PendBuyer:
        return {pending(QStringLiteral("매수인수수료"), true)};
    case PendPrice:
        return {pending(QStringLiteral("판매금액"), true)};
    case PendFree:
        return {pending(QStringLiteral("별도"), false)};
    case SaveOldest:
        return {save(logRow(d, true, QString(), false))};
    case SaveNewest:
        return {save(logRow(d, true, QString(), true))};
    case SaveAsFee: {
        QVariantHash row = logRow(d, true, QString(), false);
        row.insert(QStringLiteral("SyncNo"), ledger);
        row.insert(QStringLiteral("BillGbn"), QStringLiteral("매도인수수료"));
        row.insert(QStringLiteral("DocGbn"), QStringLiteral("일반"));
        row.insert(QStringLiteral("OldMgKey"), QString());
        return {save(row)};
    }
    case SaveAsCancel: {
        QVariantHash row = logRow(d, true, QString(), false);
        const QVariantHash old = logRow(d, false, QString(), false);
        for (const char *f : {"SyncNo", "BillGbn", "TotalAmt", "AmtTax"})
            row.insert(QLatin1String(f), old.value(QLatin1String(f), row.value(QLatin1String(f))));
        row.insert(QStringLiteral("DocGbn"), QStringLiteral("취소"));
        row.insert(QStringLiteral("OldMgKey"), old.value(QStringLiteral("MgKey"), none));
        return {save(row)};
    }
    case CancelNew:
        return {cancel(logRow(d, false, QString(), true))};
    case CancelOld:
        return {cancel(logRow(d, false, QString(), false))};
    case RevokeNew:
        return {revoke(logRow(d, false, QString(), true))};
    case RevokeOld:
        return {revoke(logRow(d, false, QString(), false))};
    case RevokeSave:
        return {revokeSave(logRow(d, true, QStringLiteral("취소"), false))};
    case Drop:
        return {drop(logRow(d, true, QString(), true))};
    case Hide:
        return {Call{kHide, {{"ShopNo", shop}, {"SyncNo", ledger}}}};
    case Sync:
        return {Call{kSync, {{"ShopNo", shop}, {"SrtMonth", m_month}}}};
    case CancelAsFee: {
        Call c = cancel(logRow(d, false, QString(), false));
        c.values.insert(QStringLiteral("SyncNo"), ledger);
        c.values.insert(QStringLiteral("BillGbn"), QStringLiteral("매도인수수료"));
        return {c};
    }
    case Foreign: {
        const int o = 1 - d;
        QVariantHash theirsPending = logRow(o, true, QString(), false);
        QVariantHash theirsDone = logRow(o, false, QString(), true);
        QVariantHash theirsCancel = logRow(o, true, QStringLiteral("취소"), false);
        for (QVariantHash *row : {&theirsPending, &theirsDone, &theirsCancel})
            if (row->isEmpty())
                row->insert(QStringLiteral("MgKey"), kShops[o] + QStringLiteral("20009999999"));
        const QString theirRow = listedRow(o);
        QList<Call> calls{save(theirsPending),
                          cancel(theirsDone),
                          revoke(theirsDone),
                          revokeSave(theirsCancel),
                          drop(theirsPending),
                          Call{kHide, {{"ShopNo", shop}, {"SyncNo", theirRow}}},
                          pending(QStringLiteral("매도인수수료"), true)};
        calls.last().values.insert(QStringLiteral("SyncNo"), theirRow);
        calls[1].values.insert(QStringLiteral("SyncNo"), ledger);
        return calls;
    }
    case OpCount:
        break;
    }
    return {};
}

QStringList TestCashBillSeq::run(SqlConnection &c, const QList<Call> &calls, bool *ok)
{
    QStringList refusals;
    for (const Call &call : calls) {
        QString refusal;
        try {
            SqlQuery q(&c);
            q.setSql(call.sql);
            for (const QString &name : {QStringLiteral("ShopNo"), QStringLiteral("MgKey"),
                                        QStringLiteral("ReplyMsg"), QStringLiteral("SrtMonth")})
                if (call.sql.contains(QLatin1Char(':') + name))
                    q.bind(name, call.values.value(name));
            for (const QString &name : kFields)
                if (call.sql.contains(QLatin1Char(':') + name))
                    q.bind(name, call.values.value(name));
            q.exec();
        } catch (const SqlError &e) {
            if (e.sqlState() != QLatin1String("45000")) {
                qWarning("%u %s", e.code(), qPrintable(e.message()));
                *ok = false;
            }
            refusal = e.message();
        }
        refusals << refusal;
    }
    return refusals;
}

QStringList TestCashBillSeq::rowsOf(int dealer)
{
    QStringList columns;
    for (const QString &f : kFields)
        columns << QStringLiteral("IFNULL(%1, '-')").arg(f);
    SqlQuery q(*m_admin,
               QStringLiteral("SELECT CONCAT_WS('|', ShopNo, MgKey, IFNULL(State, '-'), %1) FROM"
                              " VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo IN (:A, :B) UNION ALL"
                              " SELECT CONCAT_WS('|', ShopNo, SyncNo, UseYN, SaleCashYN, BuyCashYN) FROM"
                              " VXDATA.TBL_JH_Sale_Manager WHERE ShopNo IN (:A, :B)")
                   .arg(columns.join(QStringLiteral(", "))),
               {{"A", kShops[dealer < 0 ? 0 : dealer]}, {"B", kShops[dealer < 0 ? 1 : dealer]}});
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.str(0);
    rows.sort();
    return rows;
}

bool TestCashBillSeq::invariantsHold(const QStringList &before, int acting, QString *why)
{
    // Issued: '발행 완료'; a receipt undone: a '취소' row of it completed; a fee: the deal (the dealer's
    // car, the GoodNo of its ledger rows) and the flag the kind sets. Each row is its dealer's: its
    // key, the key it cancels and its ledger row.
    const QString live = QStringLiteral(
        "SELECT 1 FROM VXDATA.TBL_JH_CashBillSend_Log L JOIN VXDATA.TBL_JH_Sale_Manager R ON R.SyncNo ="
        " VXDATA.FN_JH_Num(L.SyncNo) AND R.ShopNo = L.ShopNo WHERE L.ShopNo = S.ShopNo AND R.GoodNo = "
        "S.GoodNo"
        " AND L.DocGbn = '일반' AND L.State = '발행 완료' AND (L.BillGbn = '매도인수수료') = %1 AND NOT "
        "EXISTS"
        " (SELECT 1 FROM VXDATA.TBL_JH_CashBillSend_Log C WHERE C.ShopNo = L.ShopNo AND C.DocGbn = '취소'"
        " AND C.State = '발행 완료' AND C.OldMgKey = L.MgKey)");
    *why = TestDb::scalar(
               *m_admin,
               QStringLiteral(
                   "(SELECT CONCAT('two issued receipts of one fee: ', GROUP_CONCAT(L.MgKey)) FROM"
                   " VXDATA.TBL_JH_CashBillSend_Log L JOIN VXDATA.TBL_JH_Sale_Manager S ON S.SyncNo ="
                   " VXDATA.FN_JH_Num(L.SyncNo) AND S.ShopNo = L.ShopNo WHERE L.ShopNo IN (:A, :B) AND"
                   " L.DocGbn = '일반' AND L.State = '발행 완료' AND NOT EXISTS (SELECT 1"
                   " FROM VXDATA.TBL_JH_CashBillSend_Log C WHERE C.ShopNo = L.ShopNo AND C.DocGbn = '취소'"
                   " AND C.State = '발행 완료' AND C.OldMgKey = L.MgKey) GROUP BY L.ShopNo, S.GoodNo,"
                   " L.BillGbn = '매도인수수료' HAVING COUNT(*) > 1 LIMIT 1)"
                   " UNION ALL (SELECT CONCAT('a flag that is not its fee''s receipt: ', S.SyncNo) FROM"
                   " VXDATA.TBL_JH_Sale_Manager S WHERE S.ShopNo IN (:A, :B) AND ((S.SaleCashYN = 'Y') <>"
                   " EXISTS (%1) OR (S.BuyCashYN = 'Y') <> EXISTS (%2)) LIMIT 1)"
                   " UNION ALL (SELECT CONCAT('two listed rows of one deal: ', GROUP_CONCAT(SyncNo)) FROM"
                   " VXDATA.TBL_JH_Sale_Manager WHERE ShopNo IN (:A, :B) AND UseYN = 'Y' GROUP BY ShopNo,"
                   " GoodNo HAVING COUNT(*) > 1 LIMIT 1)"
                   " UNION ALL (SELECT CONCAT('cancelled twice: ', OldMgKey) FROM"
                   " VXDATA.TBL_JH_CashBillSend_Log WHERE ShopNo IN (:A, :B) AND DocGbn = '취소' AND"
                   " State = '발행 완료' GROUP BY OldMgKey HAVING COUNT(*) > 1 LIMIT 1)"
                   " UNION ALL (SELECT CONCAT('a cancelling document cancelled: ', C.MgKey) FROM"
                   " VXDATA.TBL_JH_CashBillSend_Log C JOIN VXDATA.TBL_JH_CashBillSend_Log O ON O.MgKey ="
                   " C.OldMgKey WHERE C.ShopNo IN (:A, :B) AND C.DocGbn = '취소' AND C.State = '발행 완료'"
                   " AND O.DocGbn = '취소' LIMIT 1)"
                   " UNION ALL (SELECT CONCAT('a row with another dealer''s key or ledger row: ', L.MgKey)"
                   " FROM VXDATA.TBL_JH_CashBillSend_Log L WHERE L.ShopNo IN (:A, :B) AND"
                   " (LEFT(L.MgKey, 4) <> L.ShopNo OR LEFT(IFNULL(NULLIF(L.OldMgKey, ''), L.ShopNo), 4) <>"
                   " L.ShopNo OR (VXDATA.FN_JH_Num(L.SyncNo) > 0 AND NOT EXISTS (SELECT 1 FROM"
                   " VXDATA.TBL_JH_Sale_Manager S WHERE S.SyncNo = VXDATA.FN_JH_Num(L.SyncNo) AND S.ShopNo"
                   " = L.ShopNo))) LIMIT 1)")
                   .arg(live.arg(QStringLiteral("TRUE")), live.arg(QStringLiteral("FALSE"))),
               {{"A", kShops[0]}, {"B", kShops[1]}})
               .toString();
    if (!why->isEmpty())
        return false;
    if (acting >= 0) {
        const QStringList after = rowsOf(-1);
        const QString other = kShops[1 - acting] + QLatin1Char('|');
        const auto of = [&other](const QStringList &rows) {
            QStringList theirs;
            for (const QString &row : rows)
                if (row.startsWith(other))
                    theirs << row;
            return theirs;
        };
        if (of(after) != of(before)) {
            *why =
                QStringLiteral("a step of %1 changed the rows of %2").arg(kShops[acting], kShops[1 - acting]);
            return false;
        }
        m_changed = after != before;
    }
    return true;
}

QString TestCashBillSeq::runStep(const Step &step, const QString &where)
{
    const QStringList before = rowsOf(-1);
    bool ok = true;
    const QStringList refusals = run(*m_gov[step.dealer][step.connection], callsOf(step), &ok);
    QString why;
    if (!ok)
        why = QStringLiteral("a call failed");
    else if (!invariantsHold(before, step.dealer, &why))
        ;
    else if (step.op == Foreign && refusals.contains(QString()))
        why = QStringLiteral("a call with another dealer's key or row was done");
    if (!why.isEmpty())
        QTest::qFail(qPrintable(where + QStringLiteral(": ") + why), __FILE__, __LINE__);
    return refusals.value(refusals.size() - 1);
}

bool TestCashBillSeq::runPair(const Step &a, const Step &b, const QString &where)
{
    const bool oneDealer = a.dealer == b.dealer;
    const QStringList before = rowsOf(-1);
    const QList<Call> callsA = callsOf(a);
    const QList<Call> callsB = callsOf(b);
    bool okA = true;
    bool okB = true;
    // Two steps of one dealer queue on its counter: a deadlock between them, which the program would
    // run again unseen, is a missing dealer lock. (Steps of two dealers can meet in a gap of the log's
    // keys where a server takes shared locks for the procedures' reads, as a cluster node does.)
    const qint64 deadlocksBefore = deadlocks();
    std::latch start(2);
    std::thread other([&] {
        start.arrive_and_wait();
        run(*m_gov[b.dealer][b.connection], callsB, &okB);
    });
    start.arrive_and_wait();
    run(*m_gov[a.dealer][a.connection], callsA, &okA);
    other.join();
    QString why;
    if (!okA || !okB)
        why = QStringLiteral("a call failed");
    else if (oneDealer && deadlocks() != deadlocksBefore)
        why = QStringLiteral("the server saw a deadlock");
    else
        invariantsHold(before, oneDealer ? a.dealer : -1, &why);
    if (!why.isEmpty())
        QTest::qFail(qPrintable(where + QStringLiteral(": ") + why), __FILE__, __LINE__);
    return why.isEmpty();
}

// The sequences the faults were found with, and the plain ones that must pass: each step's
// refusal (empty: done) and the dealer's rows in the end.
void TestCashBillSeq::namedSequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("log"); // DocGbn/State of the dealer's rows by key, and its flags
    const QString issued = QStringLiteral("이미 현금영수증이 발행된 내역입니다.");
    const QString revoked = QStringLiteral("이미 발행취소된 현금영수증입니다.");
    const QString ofCancel = QStringLiteral("취소 현금영수증은 발행취소할 수 없습니다.");
    const QString notPending = QStringLiteral("발행 대기 중인 관리번호가 아닙니다.");
    QTest::newRow("issue") << "ps so" << QStringList{"", ""} << "일반/발행 완료 YN";
    QTest::newRow("issue, revoke, issue again") << "ps so rn rs ps so" << QStringList{"", "", "", "", "", ""}
                                                << "일반/발행 완료 취소/발행 완료 일반/발행 완료 YN";
    QTest::newRow("free receipt saved as the issued fee's")
        << "ps so pz sx" << QStringList{"", "", "", notPending} << "일반/발행 완료 일반/응답 대기 YN";
    QTest::newRow("free receipt saved as a fee's")
        << "pz sx" << QStringList{"", notPending} << "일반/응답 대기 NN";
    QTest::newRow("sale price pending, buyer's fee issued, price saved")
        << "pp pb sn so" << QStringList{"", "", "", issued} << "일반/응답 대기 일반/발행 완료 NY";
    QTest::newRow("revoked receipt cancelled by the issue dialog")
        << "ps so rn rs co" << QStringList{"", "", "", "", revoked} << "일반/발행 완료 취소/발행 완료 NN";
    QTest::newRow("cancelled receipt revoked")
        << "ps so cn so ro" << QStringList{"", "", "", "", revoked} << "일반/발행 완료 취소/발행 완료 NN";
    QTest::newRow("a cancel cancelled by the issue dialog")
        << "ps so rn rs cn" << QStringList{"", "", "", "", ofCancel} << "일반/발행 완료 취소/발행 완료 NN";
    QTest::newRow("a cancel revoked")
        << "ps so cn so rn" << QStringList{"", "", "", "", ofCancel} << "일반/발행 완료 취소/발행 완료 NN";
    QTest::newRow("cancel pending, revoked meanwhile: one cancel")
        << "ps so cn ro rs so" << QStringList{"", "", "", "", "", notPending}
        << "일반/발행 완료 취소/발행 완료 NN";
    QTest::newRow("free receipt saved as a second cancel")
        << "ps so rn rs pz sc" << QStringList{"", "", "", "", "", notPending}
        << "일반/발행 완료 취소/발행 완료 일반/응답 대기 NN";
    QTest::newRow("pending dropped, then saved") << "ps dr so" << QStringList{"", "", notPending} << "NN";
    QTest::newRow("another dealer's keys")
        << "ps so pz xx" << QStringList{"", "", "", "*"} << "일반/발행 완료 일반/응답 대기 YN";
    QTest::newRow("fee issued, row hidden, synced again: the fee on the new row refused")
        << "ps so hd sy ps so" << QStringList{"", "", "", "", issued, notPending} << "일반/발행 완료 YN YN";
    QTest::newRow("fee pending, row hidden, synced again, saved, then the new row's")
        << "ps hd sy ps so so" << QStringList{"", "", "", "", "", issued}
        << "일반/발행 완료 일반/응답 대기 YN YN";
    QTest::newRow("fee issued on a hidden row, revoked: the new row's fee issued")
        << "ps so hd sy ro rs ps so" << QStringList{"", "", "", "", "", "", "", ""}
        << "일반/발행 완료 취소/발행 완료 일반/발행 완료 YN YN";
    QTest::newRow("a hidden deal synced twice: one new row")
        << "hd sy sy" << QStringList{"", "", ""} << "NN NN";
    QTest::newRow("free receipt cancelled naming the seller's fee: the fee stays receipted")
        << "pz so ps so cf so" << QStringList{"", "", "", "", "", ""}
        << "일반/발행 완료 일반/발행 완료 취소/발행 완료 YN";
}

void TestCashBillSeq::namedSequences()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, refusals);
    QFETCH(QString, log);
    reset();
    // The other dealer's receipt, issued, for the steps with its keys.
    bool ok = true;
    run(*m_gov[1][0], callsOf({PendSeller, 1, 0}), &ok);
    run(*m_gov[1][0], callsOf({SaveOldest, 1, 0}), &ok);
    run(*m_gov[1][0], callsOf({PendFree, 1, 0}), &ok);
    QVERIFY(ok);
    const QStringList codes = steps.split(QLatin1Char(' '));
    QCOMPARE(codes.size(), refusals.size());
    for (int i = 0; i < codes.size(); ++i) {
        QVERIFY2(opOf(codes[i]) != OpCount, qPrintable(codes[i]));
        const QString refusal = runStep({opOf(codes[i]), 0, i % 2}, steps + QStringLiteral(" @") + codes[i]);
        if (QTest::currentTestFailed())
            return;
        if (refusals[i] != QLatin1String("*"))
            QCOMPARE(refusal, refusals[i]);
    }
    const QString found =
        TestDb::scalar(
            *m_admin,
            QStringLiteral("SELECT CONCAT_WS(' ', (SELECT GROUP_CONCAT(CONCAT(DocGbn, '/', State)"
                           " ORDER BY KeyNo SEPARATOR ' ') FROM VXDATA.TBL_JH_CashBillSend_Log"
                           " WHERE ShopNo = :S), (SELECT GROUP_CONCAT(CONCAT(SaleCashYN, BuyCashYN)"
                           " ORDER BY SyncNo SEPARATOR ' ') FROM VXDATA.TBL_JH_Sale_Manager"
                           " WHERE ShopNo = :S))"),
            {{"S", kShops[0]}})
            .toString();
    QCOMPARE(found, log);
}

// Every sequence of up to three receipt steps of one dealer from nothing, and of up to two steps of
// every kind (the sales book's too) from each of the states the faults start from, on the dealer's
// two connections in turn, with the other dealer's receipt issued and another pending. A step that
// changed no row ends its branch: what follows it is what follows the sequence without it, which is
// run on its own.
void TestCashBillSeq::everySequenceOfThree()
{
    reset();
    bool ok = true;
    run(*m_gov[1][0], callsOf({PendSeller, 1, 0}), &ok);
    run(*m_gov[1][0], callsOf({SaveOldest, 1, 0}), &ok);
    run(*m_gov[1][1], callsOf({PendFree, 1, 1}), &ok);
    QVERIFY(ok);
    int sequences = 0;
    // The steps of the sales book, and the cancel naming a fee, only after a start state.
    const auto bookStep = [](int op) { return op == Hide || op == Sync || op == CancelAsFee; };
    std::function<void(const QList<Op> &, int, bool)> explore = [&](const QList<Op> &prefix, int depth,
                                                                    bool everyKind) {
        for (int op = 0; op < OpCount; ++op) {
            if (!everyKind && bookStep(op))
                continue;
            reset(0);
            QString where;
            for (int i = 0; i < prefix.size(); ++i) {
                run(*m_gov[0][i % 2], callsOf({prefix[i], 0, i % 2}), &ok);
                where += QLatin1String(kCodes[prefix[i]]) + QLatin1Char(' ');
            }
            QVERIFY(ok);
            where += QLatin1String(kCodes[op]);
            runStep({Op(op), 0, int(prefix.size() % 2)}, where);
            if (QTest::currentTestFailed())
                return;
            ++sequences;
            if (depth > 1 && m_changed) {
                explore(prefix + QList<Op>{Op(op)}, depth - 1, everyKind);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    };
    // From nothing; a fee's receipt issued; issued and a free receipt pending; issued and revoked;
    // the buyer's fee and the sale price pending; a fee's receipt issued or pending, its row hidden
    // and the deal synced again.
    for (const char *start : {"", "ps so", "ps so pz", "ps so rn rs", "pb pp", "ps so hd sy", "ps hd sy"}) {
        QList<Op> prefix;
        for (const QString &code : QString::fromLatin1(start).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            prefix << opOf(code);
        const int before = sequences;
        explore(prefix, prefix.isEmpty() ? 3 : 2, !prefix.isEmpty());
        if (QTest::currentTestFailed())
            return;
        qInfo("from \"%s\": %d sequences", start, sequences - before);
    }
}

// Sequences of both dealers chosen at random from fixed seeds (PELMORA_SEQ_SEED=N repeats seed N,
// =random draws one, named in the output), a third of the steps two calls at once: of one dealer on
// its two connections, or of both.
void TestCashBillSeq::randomSequencesAtOnce_data()
{
    QTest::addColumn<quint32>("seed");
    const QByteArray chosen = qgetenv("PELMORA_SEQ_SEED");
    if (chosen == "random") {
        const quint32 seed = QRandomGenerator::global()->generate();
        QTest::addRow("seed %u", seed) << seed;
    } else if (!chosen.isEmpty()) {
        QTest::addRow("seed %s", chosen.constData()) << quint32(chosen.toUInt());
    } else {
        for (const quint32 seed : kSeeds)
            QTest::addRow("seed %u", seed) << seed;
    }
}

void TestCashBillSeq::randomSequencesAtOnce()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const auto anyStep = [&random](int dealer, int connection) {
        // Mostly steps that make or complete rows, so that the log fills up.
        return Step{Op(random.bounded(int(OpCount))), dealer, connection};
    };
    for (int sequence = 0; sequence < 25; ++sequence) {
        reset();
        QString where = QStringLiteral("seed %1 sequence %2:").arg(seed).arg(sequence);
        for (int i = 0; i < 10; ++i) {
            const int dealer = random.bounded(2);
            if (random.bounded(3) == 0) {
                const bool oneDealer = random.bounded(2) == 0;
                const Step a = anyStep(dealer, 0);
                const Step b = anyStep(oneDealer ? dealer : 1 - dealer, 1);
                where += QStringLiteral(" [%1%2 %3%4]")
                             .arg(QLatin1String(kCodes[a.op]))
                             .arg(a.dealer)
                             .arg(QLatin1String(kCodes[b.op]))
                             .arg(b.dealer);
                if (!runPair(a, b, where))
                    return;
            } else {
                const Step s = anyStep(dealer, random.bounded(2));
                where += QStringLiteral(" %1%2").arg(QLatin1String(kCodes[s.op])).arg(s.dealer);
                runStep(s, where);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
}

// Three sessions of one dealer ask for the receipt of one fee while the dealer's counter is held
// elsewhere: each reads the log only once it holds the counter, so the first makes the fee's
// pending row and the other two take its key, with no deadlock and no error.
void TestCashBillSeq::threeSessionsWaitForTheCounter()
{
    reset();
    const QVariantHash counter{{"S", kShops[0]}};
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT IGNORE INTO VXDATA.TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo)"
                                " VALUES (:S, 'CashBill', YEAR(QUORVEN.FN_ServerToday()), 0)"),
                 counter);
    auto holder = TestDb::admin();
    std::unique_ptr<SqlConnection> sessions[3] = {TestDb::association(), TestDb::association(),
                                                  TestDb::association()};
    const QList<Call> calls = callsOf({PendSeller, 0, 0});
    // The sessions wait for the counter as long as a loaded machine may take to start all three.
    for (auto &session : sessions)
        TestDb::exec(*session, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 30"));
    const qint64 deadlocksBefore = deadlocks();
    TestDb::exec(*holder, QStringLiteral("START TRANSACTION"));
    TestDb::exec(*holder,
                 QStringLiteral("SELECT LastNo FROM VXDATA.TBL_JH_NumberSeq WHERE ShopNo = :S AND NumGbn ="
                                " 'CashBill' AND NumYear = YEAR(QUORVEN.FN_ServerToday()) FOR UPDATE"),
                 counter);
    bool ok[3] = {true, true, true};
    QStringList refusals[3];
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] { refusals[i] = run(*sessions[i], calls, &ok[i]); });
    int waiting = 0;
    QString sessionsSeen;
    for (int tries = 0; tries < 2000 && waiting < 3; ++tries) {
        QTest::qWait(10);
        waiting = TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX"
                                                          " WHERE trx_state = 'LOCK WAIT'"))
                      .toInt();
    }
    if (waiting < 3)
        sessionsSeen =
            TestDb::scalar(*m_admin, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(IFNULL(STATE, '-'), ': ',"
                                                    " LEFT(IFNULL(INFO, '-'), 60)) SEPARATOR '; ')"
                                                    " FROM information_schema.PROCESSLIST WHERE ID <>"
                                                    " CONNECTION_ID()"))
                .toString();
    TestDb::exec(*holder, QStringLiteral("COMMIT"));
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(ok[i], "a call failed");
        QCOMPARE(refusals[i], QStringList{QString()});
    }
    QVERIFY2(waiting == 3, qPrintable(QStringLiteral("%1 of 3 sessions waited for the counter; the server's "
                                                     "sessions: %2")
                                          .arg(waiting)
                                          .arg(sessionsSeen)));
    QCOMPARE(deadlocks(), deadlocksBefore);
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT GROUP_CONCAT(State) FROM VXDATA.TBL_JH_CashBillSend_Log"
                                           " WHERE ShopNo = :S"),
                            counter)
                 .toString(),
             QStringLiteral("응답 대기"));
}

// A hidden row stays hidden: the association account hides through the procedure and may not set
// a ledger row's columns itself.
void TestCashBillSeq::hiddenRowStaysHidden()
{
    reset();
    bool ok = true;
    QCOMPARE(run(*m_gov[0][0], callsOf({Hide, 0, 0}), &ok), QStringList{QString()});
    QVERIFY(ok);
    try {
        TestDb::exec(*m_gov[0][0],
                     QStringLiteral("UPDATE VXDATA.TBL_JH_Sale_Manager SET UseYN = 'Y' WHERE SyncNo = :N"),
                     {{"N", m_sync[0]}});
        QFAIL("the association account set a ledger row's UseYN");
    } catch (const SqlError &e) {
        QVERIFY2(e.code() == 1142, qPrintable(e.message()));
    }
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT UseYN FROM VXDATA.TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                            {{"N", m_sync[0]}})
                 .toString(),
             QStringLiteral("N"));
}

QTEST_GUILESS_MAIN(TestCashBillSeq)
#include "tst_cashbillseq.moc"
