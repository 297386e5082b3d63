/*
 * Each function clears the caller's query, puts one statement on it, binds every value by name and
 * opens it, so the answer is read from that same query object afterwards. No function keeps state
 * of its own, and the result stays open on the caller's query.
 */
#include "records/UCarInQueries.h"

#include "data/SqlQuery.h"

namespace CarInQueries {

void OpenUnknownSeller(SqlQuery &q, const QString &govNo, const QString &shopNo)
{
    // reset comes first because addSql appends, so a query the window reuses would otherwise carry
    // an earlier statement.
    q.reset();
    q.addSql(
        QStringLiteral("SELECT CustomName, CustomGbn, JuminNo, ZipAddr, Zip, Addr, CustomNo, Tel, Hand, EmpNo"
                       " FROM TBL_JH_Custom WHERE GovNo = :GovNo AND ShopNo = :ShopNo AND CustomNo = -1"));
    q.bind(QStringLiteral("GovNo"), govNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void OpenPresentedDuplicate(SqlQuery &q, const QString &oldCarNo)
{
    q.reset();
    // IFNULL makes a null SaleNo count the same as an empty one. No shop is filtered, so any
    // dealer's row matches. InDate DESC with LIMIT 1 keeps only the newest row, and GoodNo DESC
    // settles two rows with the same InDate.
    q.addSql(
        QStringLiteral("SELECT B.Area, B.ShopName, B.Tel, A.ShowDay, A.State"
                       " FROM TBL_JH_DemoMaster A, TBL_JH_ShopInfo B"
                       " WHERE A.OldCarNo = :OldCarNo AND A.ShopNo = B.ShopNo"
                       " AND (A.State LIKE '제시%' OR (A.State = '미이전' AND IFNULL(A.SaleNo, '') = ''))"
                       " ORDER BY A.InDate DESC, A.GoodNo DESC LIMIT 1"));
    q.bind(QStringLiteral("OldCarNo"), oldCarNo);
    q.open();
}

void OpenWonbuRecord(SqlQuery &q, const QString &oldCarNo, const QString &shopNo)
{
    q.reset();
    // This uses the same newest-first ordering as the presentation check, but limited to this shop
    // and to the '원부' state, and it returns every column of the row.
    q.addSql(
        QStringLiteral("SELECT A.* FROM TBL_JH_DemoMaster A WHERE A.OldCarNo = :OldCarNo"
                       " AND A.ShopNo = :ShopNo AND A.State = '원부' ORDER BY A.InDate DESC, A.GoodNo DESC"
                       " LIMIT 1"));
    q.bind(QStringLiteral("OldCarNo"), oldCarNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void LearnJesiModel(SqlQuery &q, const QString &jesiModelName, const QString &carCode, const QString &carName,
                    const QString &carKind, const QString &numcc)
{
    q.reset();
    q.addSql(
        QStringLiteral("CALL SP_JH_JesiModelLearn(:JesiModelName, :CarCode, :CarName, :CarKind, :NumCC)"));
    q.bind(QStringLiteral("JesiModelName"), jesiModelName);
    q.bind(QStringLiteral("CarCode"), carCode);
    q.bind(QStringLiteral("CarName"), carName);
    q.bind(QStringLiteral("CarKind"), carKind);
    q.bind(QStringLiteral("NumCC"), numcc);
    // The procedure is opened rather than executed because its answer comes back as a result set
    // on the query.
    q.open();
}

} // namespace CarInQueries
