/*
 * Reads the rows the ledger prints need through a SqlQuery the caller lends. Each function resets
 * the query, sets bound SQL, opens it, copies what it needs and closes it before returning, so
 * nothing carries over between calls and the query is free again afterwards.
 */
#include "ledger/LedgerPrintQueries.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "documents/DocumentRecord.h"

namespace LedgerPrintQueries {

// Only the first row with GovSubNo 1 is read. The stamp comes out as raw bytes for the report's
// picture, and a missing row leaves both fields empty.
DocInfo ReadDocInfo(SqlQuery &query, const QString &govNo)
{
    query.reset();
    query.setSql(QStringLiteral("SELECT GovNo, DocStamp, PsChairMan FROM TBL_JH_DocInfo "
                                "WHERE GovNo = :GovNo AND GovSubNo = 1"));
    query.bind(QStringLiteral("GovNo"), govNo);
    query.open();
    DocInfo info;
    if (!query.isEmpty()) {
        query.first();
        info.stamp = query.value(QStringLiteral("DocStamp")).toByteArray();
        info.chairMan = query.str(QStringLiteral("PsChairMan"));
    }
    query.close();
    return info;
}

// usCard adds CarKind and DemoAmt to the select list. The employee joined is ShowEmpNo, or 1 when
// it is NULL or 0, and the whole result is copied by DocumentRecord::fromQuery before close.
DocumentRecord ReadDisplayCardCar(SqlQuery &query, const Dealer &dealer, const QString &goodNo, bool usCard)
{
    query.reset();
    query.setSql(
        QStringLiteral(
            "SELECT A.OldCarNo, A.YYMM, A.FirstDay, A.Km, A.BackTax, A.PenalTax, A.Debit, A.Credit, "
            "A.JesiModelName, A.Numcc, A.Gas, A.AutoGbn, "
            "CONCAT(A.CheckStartDay, ' ~ ', A.CheckEndDay) AS CheckDay, A.ExpAmt, A.ShowDay, A.SaleGbn, "
            "B.MobileNum, A.SagoMemo, A.CarDetailOption") +
        (usCard ? QStringLiteral(", A.CarKind, A.DemoAmt") : QString()) +
        QStringLiteral(" FROM V_SaleShop A LEFT JOIN TBL_JH_Employee B ON B.GovNo = A.GovNo "
                       "AND B.ShopNo = A.ShopNo "
                       "AND B.EmpNo = CASE WHEN IFNULL(A.ShowEmpNo, 0) = 0 THEN 1 ELSE A.ShowEmpNo END "
                       "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND A.GoodNo = :GoodNo"));
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    query.bind(QStringLiteral("GoodNo"), goodNo);
    query.open();
    DocumentRecord car = DocumentRecord::fromQuery(query);
    query.close();
    return car;
}

} // namespace LedgerPrintQueries
