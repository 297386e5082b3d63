/*
 * Opens the fee statement rows on the caller's query. It sums the V_AccMisu amounts of the shop's
 * active account customers per customer and month. Accounts 1, 2 and 3 go into NowMemTotal,
 * NowSaleTotal and NowConTotal, and customer-months where all three are zero are dropped.
 */
#include "app/UGJPrintQueries.h"

#include "data/SqlQuery.h"

namespace {
// The charge of one sale in the sales-performance account.
constexpr int SaleCharge = 3000;
} // namespace

void OpenFeeStatementRows(SqlQuery &query, const QString &govNo, const QString &shopNo)
{
    query.close();
    query.clearSql();
    // RIGHT(InMonth, 2) keeps the last two characters, so "202403" is shown as "03월". MedoCnt
    // divides with whole numbers: a NowSaleTotal of 10,000 gives 10000 DIV 3000 = 3. The inner
    // GROUP BY yields one row per customer and month.
    query.addSql(
        QStringLiteral("SELECT B.ShopName, B.TopName, B.Fax,"
                       "       CONCAT(RIGHT(C.InMonth, 2), '월') AS InMonth,"
                       "       CONCAT(RIGHT(C.InMonth, 2), '월') AS InMonth1,"
                       "       C.NowMemTotal, C.NowSaleTotal, C.NowSaleTotal DIV :SaleCharge AS MedoCnt,"
                       "       C.NowMemTotal + C.NowSaleTotal + C.NowConTotal AS NowMisuTotal, C.NowConTotal"
                       "  FROM TBL_JH_AccCustom A"
                       "  LEFT JOIN V_Shop B ON B.ShopNo = A.ShopNo"
                       "  JOIN (SELECT CustNo, InMonth,"
                       "               SUM(CASE WHEN AccNo = 1 THEN InAmt ELSE 0 END) AS NowMemTotal,"
                       "               SUM(CASE WHEN AccNo = 2 THEN InAmt ELSE 0 END) AS NowSaleTotal,"
                       "               SUM(CASE WHEN AccNo = 3 THEN InAmt ELSE 0 END) AS NowConTotal"
                       "          FROM V_AccMisu"
                       "         WHERE UseYN = 'Y' AND AccNo IN (1, 2, 3) AND InMonth >= :FromMonth"
                       "         GROUP BY CustNo, InMonth) C ON C.CustNo = A.CustNo"
                       " WHERE B.GovNo = :GovNo AND B.ShopNo = :ShopNo AND A.UseYN = 'Y'"
                       "   AND (C.NowMemTotal <> 0 OR C.NowSaleTotal <> 0 OR C.NowConTotal <> 0)"
                       // The whole month, so that the months of several years stand in their order.
                       " ORDER BY C.InMonth, A.CustNo"));
    // SaleCharge is bound rather than written into the text, so it can change in one place in this
    // file.
    query.bind(QStringLiteral("SaleCharge"), SaleCharge);
    // The start month is compared with InMonth by >=, so months before it are left out of every
    // sum.
    query.bind(QStringLiteral("FromMonth"), QStringLiteral("202301"));
    query.bind(QStringLiteral("GovNo"), govNo);
    query.bind(QStringLiteral("ShopNo"), shopNo);
    query.open();
}
