/*
 * Lists the dealer's bought-in cars presented in a period in the ledger grid itself.
 * BuildPeriodPurchasesQuery assembles one SELECT over V_SaleShop, joined to each car's purchase
 * row of the same BaseNo, with one of two field layouts chosen by GovNo. LedgerListPeriodPurchases
 * runs it on the shared DM->QryGov, fills the grid by field name and blanks the columns the result
 * lacks. It then closes the query, totals the state flag columns from the grid into the ledger's
 * counters, and selects and clicks the first row once the busy cursor is gone.
 */
#include "ledger/LedgerPeriodPurchases.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "ledger/LedgerPrints.h"
#include "ledger/LedgerYearTerm.h"
#include "ledger/USaleShop.h"
#include "lib/ActionGuard.h"
#include "lib/GridRoutines.h"
#include "platform/BusyCursor.h"

namespace {

// One result column per state: 1 when the first two characters of A.State equal state, else 0.
// Summing the column over the grid then counts the cars in that state; a State beginning with "매도"
// gives MedoCount 1 and 0 in the other four flags.
QString flag(const char *alias, const char *state)
{
    return QStringLiteral("CASE WHEN LEFT(A.State, 2) = '%1' THEN 1 ELSE 0 END AS %2")
        .arg(QString::fromUtf8(state), QLatin1String(alias));
}

// The select list for the grid. The two layouts differ in order, and A.GovNo appears only in the
// second. Because the grid is filled by field name, the order only matters to the query text
// shown. Both end with the same flag columns and tail.
QString fields(bool association13)
{
    // InDate comes out as year, month and day digits with no separator.
    const QString inDate = QStringLiteral("DATE_FORMAT(A.InDate, '%Y%m%d') AS InDate");
    // A NULL SaleGbn falls to ELSE, so only '고객' rows read '알선위탁'.
    const QString regGbn =
        QStringLiteral("CASE WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE '매매' END AS RegGbn");
    const QString counts = flag("JesiCount", "제시") + QStringLiteral(", ") + flag("MiyiCount", "미이") +
                           QStringLiteral(", ") + flag("MedoCount", "매도") + QStringLiteral(", ") +
                           flag("RtnCount", "반환") + QStringLiteral(", ") + flag("WbuCount", "원부");
    // OldTaxGbn is the purchase row's TaxGbn, kept apart from the car's own A.TaxGbn.
    const QString tail = QStringLiteral(", A.DemoNo, A.CheckStartDay, B.TaxGbn AS OldTaxGbn, A.CheckSendYN");
    if (association13)
        return QStringLiteral(
                   "A.ShowDay, A.State, A.OldCarNo, B.OldCarNo AS Old_CarNo, A.NewCarNo, A.JesiModelName, "
                   "A.FirstDay, A.YYMM, A.ShowAmt, A.SaleAmt, B.SaleName AS OldSaleName, A.SaleName, "
                   "A.BuyName, "
                   "A.SaleDay, A.ShowEmpName, A.CheckEndDay, A.CarCheckDay, A.InsureEndDay, A.Km, "
                   "A.ReturnDay, "
                   "A.AutoGbn, A.Gas, A.InsureCompany, A.GoodNo, A.FrameNo, A.SaleNo, A.ReturnNo, A.BaseDay, "
                   "A.SaleGbn, A.BuyGbn, A.BuyCustomerGbn, ") +
               inDate + QStringLiteral(", ") + regGbn +
               QStringLiteral(
                   ", A.CarType, A.CarCheckNo, A.TaxGbn, A.BaseNo, A.ShowEmpNo, B.GoodNo AS OldGoodNo, "
                   "B.SaleNo AS OldSaleNo, A.SaleJumin, A.BuyJumin, ") +
               counts + tail;
    return QStringLiteral(
               "A.ShowDay, A.State, A.OldCarNo, B.OldCarNo AS Old_CarNo, A.JesiModelName, A.YYMM, "
               "A.ShowAmt, A.SaleAmt, B.SaleName AS OldSaleName, A.SaleName, A.BuyName, A.SaleDay, "
               "A.ShowEmpName, A.CheckEndDay, A.InsureEndDay, A.Km, A.ReturnDay, A.AutoGbn, A.Gas, "
               "A.InsureCompany, A.NewCarNo, A.GoodNo, A.FirstDay, A.FrameNo, A.SaleNo, A.ReturnNo, "
               "A.BaseDay, A.GovNo, A.SaleGbn, A.BuyGbn, A.BuyCustomerGbn, A.BaseNo, A.ShowEmpNo, ") +
           inDate + QStringLiteral(", ") + regGbn +
           QStringLiteral(", A.CarType, B.GoodNo AS OldGoodNo, B.SaleNo AS OldSaleNo, A.CarCheckDay, "
                          "A.CarCheckNo, A.SaleJumin, A.BuyJumin, A.TaxGbn, ") +
           counts + tail;
}

} // namespace

// The query object is shared, so reset drops the SQL and binds of any earlier statement before
// anything is added. :GovNo and :ShopNo each appear twice, in the derived table B and in the
// WHERE, and are bound once each. The :LedgerYear bind serves LEDGER_YEAR_TERM. A car with several
// purchase rows of its BaseNo comes out once per such row.
void BuildPeriodPurchasesQuery(SqlQuery &query, const PeriodPurchaseInputs &in, const LedgerPeriod &period)
{
    query.reset();
    // GovNo "13" selects the first layout of fields().
    query.addSql(QStringLiteral("SELECT ") + fields(in.govNo == QStringLiteral("13")));
    query.addSql(
        QStringLiteral("FROM V_SaleShop A LEFT JOIN (SELECT BaseNo, SaleName, GoodNo, SaleNo, OldCarNo, "
                       "TaxGbn, SaleAmt FROM V_SaleShop WHERE GovNo = :GovNo AND ShopNo = :ShopNo "
                       "AND State = '상사매입') B ON A.BaseNo = B.BaseNo AND A.GoodNo <> B.GoodNo"));
    // Requiring a non-empty B.GoodNo keeps only cars that found a purchase row, so the LEFT JOIN
    // acts as an inner one. The purchase rows themselves and deleted rows are left out.
    query.addSql(
        QStringLiteral("WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND IFNULL(B.GoodNo, '') <> '' "
                       "AND A.State <> '상사매입' AND A.State <> '삭제' "
                       "AND " LEDGER_YEAR_TERM));
    query.bind(QStringLiteral("GovNo"), in.govNo);
    query.bind(QStringLiteral("ShopNo"), in.shopNo);
    query.bind(QStringLiteral("LedgerYear"), in.ledgerYear);
    // An empty bound adds no condition, so the list is open on that side.
    if (!period.startDay.isEmpty()) {
        query.addSql(QStringLiteral("AND A.ShowDay >= :StartDay"));
        query.bind(QStringLiteral("StartDay"), period.startDay);
    }
    if (!period.endDay.isEmpty()) {
        query.addSql(QStringLiteral("AND A.ShowDay <= :EndDay"));
        query.bind(QStringLiteral("EndDay"), period.endDay);
    }
    // Either the car's own row or its purchase row must carry a TaxGbn that is neither NULL, empty
    // nor '미발급'.
    if (in.taxInvoice)
        query.addSql(QStringLiteral("AND (IFNULL(A.TaxGbn, '') NOT IN ('', '미발급') "
                                    "OR IFNULL(B.TaxGbn, '') NOT IN ('', '미발급'))"));
}

// Fills the grid and counters from the query, then clicks the first row.
void LedgerListPeriodPurchases(TFrmSaleShop *ledger, bool taxInvoice)
{
    SqlQuery &query = DM->QryGov;
    {
        // The busy cursor lives only in this block, so SGMasterClick below runs with the normal
        // cursor.
        BusyCursor busy;
        const Dealer &dealer = ledger->dealer();
        PeriodPurchaseInputs in{dealer.govNo, dealer.shopNo, dealer.ledgerYear, taxInvoice};
        BuildPeriodPurchasesQuery(query, in, MainSearchPeriod());
        ledger->ShowQueryText(query.sql());
        ledger->RecordLayoutFieldNames();
        StringGrid *grid = ledger->SGMaster();
        // Opens the query before it changes the grid: a failing one leaves grid and counters.
        FillGridByFieldName(grid, query, 1, ledger->Columns());
        // Taken before close, since the counters below are read from the grid and not from the
        // query.
        const bool rows = !query.isEmpty();
        // Columns the list has no field for hold nothing of an earlier search.
        const QStringList fields = query.fieldNames();
        // Column 0 is skipped, and so is any column whose FieldName the result has. Every other
        // cell from row 1 down is emptied.
        for (int c = 1; c < SaleShopColumnCount; ++c) {
            if (fields.contains(ledger->Columns()[size_t(c)].FieldName))
                continue;
            for (int r = 1; r < grid->rowCount(); ++r)
                grid->setCells(c, r, QString());
        }
        query.close();

        // Each counter is the sum of its flag column over the grid rows. Three rows with JesiCount
        // 1, 0 and 1 give 2, and an empty cell counts as 0. Without rows, or when no column
        // carries the field (col 0 or less), the counter stays 0.
        LedgerCounts counts;
        for (std::size_t i = 0; i < counts.states.size(); ++i) {
            const int col = FindGridColumn(ledger->Columns(), QLatin1String(LedgerCounts::Fields[i]));
            if (rows && col > 0)
                for (int r = 1; r < grid->rowCount(); ++r)
                    counts.states[i] += grid->cells(col, r).toInt();
        }
        ledger->ShowCounts(counts);
        // Row 1 is the first data row under the header row.
        grid->setRow(1);
    }
    ledger->SGMasterClick();
}
