/*
 * Runs the sale window's database reads on a query the caller passes in. Each function resets the
 * query, builds its SQL with bound values and opens it. The namespace functions leave the rows on
 * the query for the caller to read, while ReadConNoUsage copies its one row into usage.
 */
#include "records/USaleQueries.h"

#include "data/SqlQuery.h"

namespace SaleQueries {

void OpenDealerAsBuyer(SqlQuery &q, const QString &shopNo)
{
    q.reset();
    // Customer number -1 is the dealer's own entry, and the aliases rename its fields to the buyer
    // controls' names.
    q.addSql(QStringLiteral("SELECT CustomGbn AS BuyCustomerGbn, CustomNo AS BuyCustomerNo,"
                            " CustomName AS BuyName, Tel AS Buytel, Zip AS BuyZip, ZipAddr AS BuyZipAddr,"
                            " Addr AS BuyAddr, JuminNo AS BuyJumin, LawCode AS BuyLawCode"
                            " FROM TBL_JH_Custom WHERE ShopNo = :ShopNo AND CustomNo = -1"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void OpenInterimDetails(SqlQuery &q, int goodNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT * FROM TBL_JH_DemoMaster_Detail_Imsi WHERE GoodNo = :GoodNo"));
    q.bind(QStringLiteral("GoodNo"), goodNo);
    q.open();
}

} // namespace SaleQueries

bool ReadConNoUsage(SqlQuery &query, const QString &shopNo, const QString &conNo, ConNoUsage *usage)
{
    query.reset();
    query.addSql(QStringLiteral("SELECT B.SaleNo, A.ConNo, B.OldCarNo, B.State, B.SaleDay"));
    query.addSql(QStringLiteral("FROM TBL_JH_UseConNo A"));
    query.addSql(QStringLiteral("JOIN TBL_JH_DemoMaster B ON B.ShopNo = A.ShopNo AND B.GoodNo = A.GoodNo"));
    // With LIMIT 1, only one row is reported even when a number has several usages.
    query.addSql(QStringLiteral("WHERE A.ShopNo = :ShopNo AND A.ConNo = :ConNo LIMIT 1"));
    query.bind(QStringLiteral("ShopNo"), shopNo);
    // The number is bound in ConNoKey's form, so "00123" and " 123 " bind the same value.
    query.bind(QStringLiteral("ConNo"), ConNoKey(conNo));
    query.open();
    // When no row is found, usage is left unchanged.
    if (query.isEmpty())
        return false;
    usage->saleNo = query.str(QStringLiteral("SaleNo"));
    usage->oldCarNo = query.str(QStringLiteral("OldCarNo"));
    usage->state = query.str(QStringLiteral("State"));
    usage->saleDay = query.str(QStringLiteral("SaleDay"));
    return true;
}
