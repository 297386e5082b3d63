/*
 * Builds the point history statement from two SELECTs with matching column lists. lookupsSql reads
 * taken register lookups with the staff name joined in, and bookingsSql reads the point ledger.
 * ChoosePointHistoryQuery decides from the combos whether one of them or a UNION ALL of both is
 * run. PreparePointHistory binds each placeholder in the chosen text by its lower-cased name. A
 * filter whose input is empty is left out of the text altogether.
 */
#include "lookups/UPointSerchQueries.h"

#include "data/SqlQuery.h"

#include <QHash>
#include <QStringList>

namespace {

// Lookup rows fill the ledger's columns with fixed values: AmtGbn holds the day as YYYYMMDD,
// PrgGbn is the bound 원부조회 and Point is 0. Only taken lookups (TakeYn 'Y') of the shop are listed,
// and there is no AmtGbn filter on this side.
QString lookupsSql(const PointHistoryFilter &f)
{
    QString sql =
        QStringLiteral("SELECT DATE_FORMAT(w.InDate, '%Y-%m-%d %H:%i:%s') AS Indate, DATE_FORMAT(w.InDate, "
                       "'%Y%m%d') AS AmtGbn, "
                       ":WonbuPrg AS PrgGbn, 0 AS Point, w.OldCarNo, IFNULL(e.EmpName, '') AS EmpName");
    // The Gbn column is added on both sides for association "12" only, so the two SELECTs keep the
    // same column count for UNION ALL; an empty Gbn in the log shows as 'PC'.
    if (f.govNo == QLatin1String("12"))
        sql += QStringLiteral(", IF(IFNULL(w.Gbn, '') = '', 'PC', w.Gbn) AS Gbn");
    sql += QStringLiteral(" FROM TBL_JH_WonbuRec w LEFT JOIN TBL_JH_Employee e ON e.ShopNo = w.ShopNo AND "
                          "e.EmpNo = w.EmpNo WHERE w.ShopNo = :ShopNo AND w.TakeYn = 'Y'");
    if (!f.empNo.isEmpty())
        sql += QStringLiteral(" AND w.EmpNo = :EmpNo");
    if (!f.startDay.isEmpty())
        sql += QStringLiteral(" AND w.InDate >= STR_TO_DATE(:StartDay, '%Y%m%d')");
    // InDate holds a time, so the end day is kept by comparing below midnight of the next day. For
    // EndDay "YYYYMMDD", a lookup at 23:59 on that day is included.
    if (!f.endDay.isEmpty())
        sql += QStringLiteral(" AND w.InDate < STR_TO_DATE(:EndDay, '%Y%m%d') + INTERVAL 1 DAY");
    return sql;
}

// InDay is compared to the "YYYYMMDD" inputs with both ends included. With combined set, the
// ledger rows booked as 원부조회 are left out, since those lookups come from the log side of the
// union; the PrgGbn combo is ignored in that case.
QString bookingsSql(const PointHistoryFilter &f, bool combined)
{
    QString sql =
        QStringLiteral("SELECT DATE_FORMAT(p.Indate, '%Y-%m-%d %H:%i:%s') AS Indate, p.AmtGbn, p.PrgGbn, "
                       "p.Point, p.OldCarNo, '' AS EmpName");
    if (f.govNo == QLatin1String("12"))
        sql += QStringLiteral(", '' AS Gbn");
    sql += QStringLiteral(" FROM TBL_JH_Point p WHERE p.ShopNo = :ShopNo");
    if (!f.amtGbn.isEmpty())
        sql += QStringLiteral(" AND p.AmtGbn = :AmtGbn");
    if (combined)
        sql += QStringLiteral(" AND p.PrgGbn <> :WonbuPrg");
    else if (!f.prgGbn.isEmpty())
        sql += QStringLiteral(" AND p.PrgGbn = :PrgGbn");
    if (!f.startDay.isEmpty())
        sql += QStringLiteral(" AND p.InDay >= :StartDay");
    if (!f.endDay.isEmpty())
        sql += QStringLiteral(" AND p.InDay <= :EndDay");
    return sql;
}
} // namespace

// An empty 프로그램구분 gives Combined. 원부조회 with 사용구분 empty or 사용 gives the log only. Any other pair
// gives the ledger only; for example 원부조회 with 충전 lists ledger rows.
PointHistoryQuery ChoosePointHistoryQuery(const QString &prgGbn, const QString &amtGbn)
{
    if (prgGbn.isEmpty())
        return PointHistoryQuery::Combined;
    if (prgGbn == QStringLiteral("원부조회") && (amtGbn.isEmpty() || amtGbn == QStringLiteral("사용")))
        return PointHistoryQuery::LookupsOnly;
    return PointHistoryQuery::BookingsOnly;
}

void PreparePointHistory(SqlQuery &q, const PointHistoryFilter &f)
{
    // Clears whatever statement and bindings the shared query held before.
    q.reset();
    switch (ChoosePointHistoryQuery(f.prgGbn, f.amtGbn)) {
    case PointHistoryQuery::Combined:
        q.addSql(QStringLiteral("(") + lookupsSql(f) + QStringLiteral(") UNION ALL (") +
                 bookingsSql(f, true) + QStringLiteral(") ORDER BY Indate DESC, AmtGbn ASC"));
        break;
    case PointHistoryQuery::LookupsOnly:
        q.addSql(lookupsSql(f) + QStringLiteral(" ORDER BY w.InDate DESC"));
        break;
    case PointHistoryQuery::BookingsOnly:
        q.addSql(bookingsSql(f, false) + QStringLiteral(" ORDER BY p.Indate DESC"));
        break;
    }
    const QStringList names = q.paramNames();
    const QHash<QString, QString> values = {{QStringLiteral("shopno"), f.shopNo},
                                            {QStringLiteral("empno"), f.empNo},
                                            {QStringLiteral("amtgbn"), f.amtGbn},
                                            {QStringLiteral("prggbn"), f.prgGbn},
                                            {QStringLiteral("wonbuprg"), QStringLiteral("원부조회")},
                                            {QStringLiteral("startday"), f.startDay},
                                            {QStringLiteral("endday"), f.endDay}};
    // Each placeholder the chosen text contains is bound once by name, even one that appears on
    // both sides of the union. A name missing from the table binds an empty string.
    for (const QString &name : names)
        q.bind(name, values.value(name.toLower()));
}
