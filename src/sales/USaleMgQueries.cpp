/*
 * Builds the SQL for the sale-management screens into a caller's SqlQuery: the search list, one
 * row's detail and print sheet, the purchase, own-sales, brokered and withholding ledgers, and
 * calls to the stored procedures that sync, hide and save rows and shop settings. Each builder
 * first resets the query, appends text in pieces and binds named parameters. The row builders
 * leave opening to the caller, while the sync, hide, save, party and settings functions run the
 * query themselves. In the sales book, ledger row A joins its car record B and the dealer's
 * purchase record C; in the purchase book, B is the purchase record and C the records of the same
 * BaseNo with another GoodNo. Shared fragments keep filters, period and ordering the same across
 * builders.
 */
#include "sales/USaleMgQueries.h"

#include "data/SqlQuery.h"

namespace {
// The own row's car number after sale: its NewCarNo, or its OldCarNo when that is empty and the car
// was transferred ("매도").
const QString NewCarNoOfB = QStringLiteral(
    "CASE WHEN IFNULL(B.NewCarNo, '') = '' AND B.State = '매도' THEN B.OldCarNo ELSE B.NewCarNo END");
// Seller columns of a sales-book row: the own row's for a brokered deal, else the purchase row's.
QString sellerOf(const char *column)
{
    // sellerOf("SaleTel") yields CASE WHEN A.SaleGbn = '알선위탁' THEN B.SaleTel ELSE C.SaleTel END.
    // For a non-brokered row with no purchase record, C is NULL from the left join, so the column
    // is NULL.
    return QStringLiteral("CASE WHEN A.SaleGbn = '알선위탁' THEN B.%1 ELSE C.%1 END")
        .arg(QLatin1String(column));
}

// The seven cost amounts and evidence kinds, in the same order as the detail form's cost edits and
// named like them.
const QString CostColumns = QStringLiteral(
    "A.CarRepairAmt, A.CarRepairGbn, A.CarCheckAmt, A.CarCheckGbn, A.InsureAmt, A.InsureGbn, A.RefuelAmt, "
    "A.RefuelGbn, A.MarketAmt, A.MarketGbn, A.FinaceAmt, A.FinaceGbn, A.OtherAmt, A.OtherGbn");

// The partner rows are read from the car-record table itself (the view adds only the listing price),
// through the ledger-number index: the dealer's prefix of the primary key looks selective to the
// optimizer but is not.
const QString SalesJoin =
    QStringLiteral(" FROM TBL_JH_Sale_Manager A"
                   " JOIN V_SaleShop B ON B.BaseNo = A.BaseNo AND B.ShopNo = A.ShopNo AND B.GoodNo = A.GoodNo"
                   " AND B.State <> '상사매입'"
                   " LEFT JOIN TBL_JH_DemoMaster C FORCE INDEX (IX_DemoMaster_Base)"
                   " ON C.BaseNo = A.BaseNo AND C.ShopNo = A.ShopNo AND C.State = '상사매입'");
// Mirror of SalesJoin for the purchase book, with B being the purchase record itself. C is
// left-joined on a different GoodNo, so several matching records give one result row each.
const QString PurchaseJoin =
    QStringLiteral(" FROM TBL_JH_Sale_Manager A"
                   " JOIN V_SaleShop B ON B.BaseNo = A.BaseNo AND B.ShopNo = A.ShopNo AND B.GoodNo = A.GoodNo"
                   " AND B.State = '상사매입'"
                   " LEFT JOIN TBL_JH_DemoMaster C FORCE INDEX (IX_DemoMaster_Base)"
                   " ON C.BaseNo = A.BaseNo AND C.ShopNo = A.ShopNo AND C.GoodNo <> A.GoodNo");

// Year and months on a day column of A.
void addPeriod(SqlQuery &q, const QString &dayColumn, const SaleMgFilter &f)
{
    // Always limits dayColumn to values starting with the escaped year. Month bounds are added
    // only when given and compare the first six characters as text, which orders correctly for
    // days stored as yyyymmdd strings. With year YYYY and strMonth "03", SrtMonth is bound as
    // YYYY03.
    q.addSql(QStringLiteral(" AND %1 LIKE :YearLike").arg(dayColumn));
    q.bind(QStringLiteral("YearLike"), LikeEscaped(f.year) + QLatin1Char('%'));
    if (!f.strMonth.isEmpty()) {
        q.addSql(QStringLiteral(" AND LEFT(%1, 6) >= :SrtMonth").arg(dayColumn));
        q.bind(QStringLiteral("SrtMonth"), f.year + f.strMonth);
    }
    if (!f.endMonth.isEmpty()) {
        q.addSql(QStringLiteral(" AND LEFT(%1, 6) <= :EndMonth").arg(dayColumn));
        q.bind(QStringLiteral("EndMonth"), f.year + f.endMonth);
    }
}

void addLike(SqlQuery &q, const QString &expression, const QString &param, const QString &text)
{
    // An empty filter text adds no condition. Otherwise LikeContaining shapes the bound pattern
    // under the given parameter name.
    if (text.isEmpty())
        return;
    q.addSql(QStringLiteral(" AND %1 LIKE :%2").arg(expression, param));
    q.bind(param, LikeContaining(text));
}

void addSeekGbn(SqlQuery &q, int seekGbn)
{
    // 1 keeps rows whose C record has an empty SaleNo, with NULL counted as empty. 2 keeps rows
    // whose C record has a SaleNo. Any other value adds no condition.
    if (seekGbn == 1)
        q.addSql(QStringLiteral(" AND IFNULL(C.SaleNo, '') = ''"));
    else if (seekGbn == 2)
        q.addSql(QStringLiteral(" AND IFNULL(C.SaleNo, '') <> ''"));
}

// The sales-book filters shared by the list and the sales ledgers.
void addSalesFilters(SqlQuery &q, const SaleMgFilter &f)
{
    // The seller name goes through sellerOf and the new car number through NewCarNoOfB, so each
    // filter matches the expression its listed column shows.
    addLike(q, QStringLiteral("B.OldCarNo"), QStringLiteral("PanelCarNo"), f.panelCarNo);
    addLike(q, QStringLiteral("C.OldCarNo"), QStringLiteral("OldCarNo"), f.oldCarNo);
    addLike(q, sellerOf("SaleName"), QStringLiteral("OldSaleName"), f.oldSaleName);
    addLike(q, QStringLiteral("A.MeipEmpName"), QStringLiteral("MeipEmpName"), f.meipEmpName);
    addLike(q, NewCarNoOfB, QStringLiteral("NewCarNo"), f.newCarNo);
    addLike(q, QStringLiteral("A.BuyName"), QStringLiteral("BuyName"), f.buyName);
    addLike(q, QStringLiteral("A.SaleEmpName"), QStringLiteral("SaleEmpName"), f.saleEmpName);
}

void addPurchaseFilters(SqlQuery &q, const SaleMgFilter &f)
{
    // Uses the same filter names as addSalesFilters but the purchase book's roles. The panel and
    // new car numbers both search C, while the old car number and the seller name search B.
    addLike(q, QStringLiteral("C.OldCarNo"), QStringLiteral("PanelCarNo"), f.panelCarNo);
    addLike(q, QStringLiteral("B.OldCarNo"), QStringLiteral("OldCarNo"), f.oldCarNo);
    addLike(q, QStringLiteral("B.SaleName"), QStringLiteral("OldSaleName"), f.oldSaleName);
    addLike(q, QStringLiteral("A.MeipEmpName"), QStringLiteral("MeipEmpName"), f.meipEmpName);
    addLike(q, QStringLiteral("C.OldCarNo"), QStringLiteral("NewCarNo"), f.newCarNo);
    addLike(q, QStringLiteral("A.BuyName"), QStringLiteral("BuyName"), f.buyName);
    addLike(q, QStringLiteral("A.SaleEmpName"), QStringLiteral("SaleEmpName"), f.saleEmpName);
}

// The purchase book's rows: its join, the condition, the period on dayColumn, the kind and the filters.
void addPurchaseRows(SqlQuery &q, const QString &condition, const QString &dayColumn, const SaleMgFilter &f)
{
    // Order matters. The join must precede the WHERE condition, and the ANDs that follow need that
    // condition's WHERE in front of them.
    q.addSql(PurchaseJoin);
    q.addSql(condition);
    addPeriod(q, dayColumn, f);
    addSeekGbn(q, f.seekGbn);
    addPurchaseFilters(q, f);
}

// The dealer's entries, the newest first.
void addNewestFirst(SqlQuery &q, const QString &shopNo)
{
    // ORDER BY has to be the last clause, so each builder calls this after every condition. It
    // also binds :ShopNo, which every WHERE here uses.
    q.addSql(QStringLiteral(" ORDER BY A.InDate DESC"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
}

QString n(const char *column)
{
    // IFNULL makes a missing amount count as 0 in the ledger arithmetic, where a single NULL would
    // make the whole expression NULL.
    return QStringLiteral("IFNULL(A.%1, 0)").arg(QLatin1String(column));
}

QString costSum()
{
    QStringList parts;
    for (const char *c :
         {"CarRepairAmt", "CarCheckAmt", "InsureAmt", "RefuelAmt", "MarketAmt", "FinaceAmt", "OtherAmt"})
        parts << n(c);
    // Parenthesised so BuildOwnSalesLedger can add or subtract the seven costs as one term, as in
    // MeipAmt + costs.
    return QLatin1Char('(') + parts.join(QLatin1String(" + ")) + QLatin1Char(')');
}

// The VAT part of an amount as the database rounds it.
QString vatPart(const QString &x)
{
    // Takes 10/110 of the amount, rounded to whole units. For example, 110000 gives 10000 and 1000
    // gives 90.9…, rounded to 91.
    return QStringLiteral("ROUND(CAST(%1 AS DOUBLE) * 10 / 110, 0)").arg(x);
}
} // namespace

// The purchase book filters its period on MeipDay and supports the SeekGbn kind. The sales book
// filters on SaleDay and has no SeekGbn condition. Both keep only the dealer's UseYN 'Y' rows,
// newest first.
void BuildSaleMgSearch(SqlQuery &q, bool purchaseBook, const QString &shopNo, const SaleMgFilter &f)
{
    q.reset();
    if (!purchaseBook) {
        q.addSql(
            QStringLiteral(
                "SELECT A.InDate, A.SaleGbn, B.OldCarNo, B.JesiModelName, B.YYMM, B.AutoGbn, B.Gas, B.State,"
                " A.MeipDay, A.MeipEmpName, %1 AS SaleName, A.MeipAmt, A.SaleCommi, C.OldCarNo AS "
                "Old_OldCarNo,"
                " A.SaleDay, A.SaleShopName, A.SaleEmpName, B.BuyName, A.SaleAmt, A.BuyCommi, %2 AS NewCarNo,"
                " A.SyncDay, A.BaseNo, A.SyncNo,"
                " B.ShowDay, B.SaleDay AS ShopSaleDay, B.OwnMoveDay, B.ReturnDay, A.MeipAmtGbn, A.SaleAmtGbn,"
                " A.CarOwnerAmt, A.SaleCommiGbn, A.BuyCommiGbn, A.SaleEmpCommi, A.MeipTax, A.SaleTax,"
                " A.ShopParkAmt, A.ShopCommi, A.CustRegiAmt, A.MeipRegiAmt, A.MeipEmpYN, A.SaleEmpYN,"
                " A.MeipEmpNo, A.MeipEmpName, A.MeipEmpJumin, A.MeipEmpTel, %3 AS SaleCustomerGbn,"
                " %4 AS SaleJumin, A.SaleEmpNo, A.SaleShopNo, A.SaleEmpJumin,"
                " IFNULL(NULLIF(A.SaleTel, ''), %5) AS SaleTel, B.BuyCustomerGbn, B.BuyJumin,"
                " IFNULL(NULLIF(A.BuyTel, ''), B.BuyTel) AS BuyTel, %6, A.Bigo, A.SaleWorkNo, A.BuyWorkNo,"
                " B.ShowAmt AS ShopShowAmt, B.SaleAmt AS ShopSaleAmt, C.SaleAmt AS ShopMeipAmt, A.BuyCashYN,"
                " A.SaleCashYN")
                .arg(sellerOf("SaleName"), NewCarNoOfB, sellerOf("SaleCustomerGbn"), sellerOf("SaleJumin"),
                     sellerOf("SaleTel"), CostColumns));
        q.addSql(SalesJoin);
        q.addSql(QStringLiteral(" WHERE A.ShopNo = :ShopNo AND A.UseYN = 'Y'"));
        addPeriod(q, QStringLiteral("A.SaleDay"), f);
        addSalesFilters(q, f);
    } else {
        // The purchase book returns BuyName and SaleAmt as empty text, and takes the state and new
        // car number from C.
        q.addSql(QStringLiteral(
            "SELECT A.InDate, A.SaleGbn, B.OldCarNo, B.JesiModelName, B.YYMM, B.AutoGbn, B.Gas, C.State,"
            " A.MeipDay, A.MeipEmpName, B.SaleName, A.MeipAmt, A.SaleCommi, B.OldCarNo AS Old_OldCarNo,"
            " A.SaleDay, A.SaleShopName, A.SaleEmpName, '' AS BuyName, '' AS SaleAmt, A.BuyCommi,"
            " C.OldCarNo AS NewCarNo, A.SyncDay, A.BaseNo, A.SyncNo,"
            " B.ShowDay, B.SaleDay AS ShopSaleDay, B.OwnMoveDay, B.ReturnDay, A.MeipAmtGbn, A.Bigo, "
            "A.SaleWorkNo,"
            " A.BuyWorkNo, C.ShowAmt AS ShopShowAmt, C.SaleAmt AS ShopSaleAmt, B.SaleAmt AS ShopMeipAmt,"
            " A.BuyCashYN, A.SaleCashYN"));
        addPurchaseRows(q, QStringLiteral(" WHERE A.ShopNo = :ShopNo AND A.UseYN = 'Y'"),
                        QStringLiteral("A.MeipDay"), f);
    }
    addNewestFirst(q, shopNo);
}

// Selects at most one row for SyncNo within the dealer. Column names match the detail form's
// controls, and Fill also reads SaleTax, MeipEmpYN and SaleEmpYN from the row directly.
void BuildSaleMgDetail(SqlQuery &q, bool purchaseBook, const QString &shopNo, const QString &syncNo)
{
    q.reset();
    const QString common =
        QStringLiteral(
            "SELECT A.SaleGbn, A.MeipDay, A.MeipEmpName, A.MeipAmt, A.SaleCommi, A.SaleDay,"
            " A.SaleShopName, A.SaleEmpName, A.BuyCommi, A.BaseNo, A.SyncNo, A.GoodNo, A.MeipAmtGbn,"
            " A.SaleAmtGbn, A.CarOwnerAmt, A.SaleCommiGbn, A.BuyCommiGbn, A.SalesEmpCommi, A.MeipTax,"
            " A.SaleTax, A.ShopParkAmt, A.ShopCommi, A.CustRegiAmt, A.MeipRegiAmt, A.MeipEmpYN,"
            " A.SaleEmpYN, A.MeipEmpNo, A.MeipEmpJumin, A.MeipEmpTel, %1, A.Bigo, A.SaleWorkNo,"
            " A.BuyWorkNo, A.CarOwnerCommi, A.CarOwnerTax, A.CarOwnerWHTax, A.SaleEmpCommi,"
            " A.SaleEmpTax, A.SaleEmpWHTax")
            .arg(CostColumns);
    q.addSql(common);
    if (!purchaseBook) {
        q.addSql(QStringLiteral(
                     ", B.State, B.OldCarNo, B.JesiModelName, B.YYMM, B.Gas, B.FrameNo, B.ShowDay,"
                     " B.SaleDay AS ShopSaleDay, B.OwnMoveDay, B.ReturnDay, B.BuyName, B.BuyCustomerGbn,"
                     " B.BuyJumin, B.ShowAmt AS ShopShowAmt, B.SaleAmt AS ShopSaleAmt,"
                     " C.OldCarNo AS Old_OldCarNo, C.SaleAmt AS ShopMeipAmt, %1 AS SaleName,"
                     " %2 AS SaleCustomerGbn, %3 AS SaleJumin, A.SaleAmt, A.SaleEmpNo, A.SaleShopNo,"
                     " A.SaleEmpJumin, A.SaleCashYN, A.BuyCashYN,"
                     " IFNULL(NULLIF(A.SaleTel, ''), %4) AS SaleTel,"
                     " IFNULL(NULLIF(A.BuyTel, ''), B.BuyTel) AS BuyTel")
                     .arg(sellerOf("SaleName"), sellerOf("SaleCustomerGbn"), sellerOf("SaleJumin"),
                          sellerOf("SaleTel")));
        q.addSql(SalesJoin);
    } else {
        // The purchase book takes the car's state and dates from C, and returns both telephone
        // columns as empty text.
        q.addSql(QStringLiteral(
            ", B.OldCarNo, B.OldCarNo AS Old_OldCarNo, B.JesiModelName, B.YYMM, B.Gas,"
            " B.SaleName, B.ShowAmt AS ShopShowAmt, B.SaleAmt AS ShopMeipAmt, C.State, C.ShowDay,"
            " C.SaleDay AS ShopSaleDay, C.OwnMoveDay, C.ReturnDay, C.SaleAmt AS ShopSaleAmt,"
            " '' AS SaleTel, '' AS BuyTel"));
        q.addSql(PurchaseJoin);
    }
    q.addSql(QStringLiteral(" WHERE A.SyncNo = :SyncNo AND A.ShopNo = :ShopNo LIMIT 1"));
    q.bind(QStringLiteral("SyncNo"), syncNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
}

// Always uses the sales-book join. Diff is the day count from MeipDay to SaleDay, for example 20
// for a purchase on the 1st and a sale on the 21st of one month.
void BuildSaleMgSheet(SqlQuery &q, const QString &shopNo, const QString &syncNo)
{
    q.reset();
    q.addSql(
        QStringLiteral(
            "SELECT A.SaleDay,"
            " DATEDIFF(STR_TO_DATE(A.SaleDay, '%Y%m%d'), STR_TO_DATE(A.MeipDay, '%Y%m%d')) AS Diff,"
            " A.SaleGbn, A.MeipDay, B.JesiModelName, B.OldCarNo, C.OldCarNo AS Old_OldCarNo,"
            " %1 AS NewCarNo, B.FrameNo, B.YYMM, B.Gas, B.Km, A.MeipEmpName, A.MeipEmpTel, A.SaleEmpName,"
            " A.SaleEmpTel, A.SaleShopName, %2 AS SaleName, A.SaleTel, %3 AS SaleCustomerGbn, A.SaleWorkNo,"
            " B.BuyName, A.BuyTel, B.BuyCustomerGbn, A.BuyWorkNo, A.Bigo, A.ShopParkAmt, A.ShopCommi,"
            " A.MeipRegiAmt, A.CustRegiAmt, A.CarRepairAmt, A.CarCheckAmt, A.InsureAmt, A.RefuelAmt,"
            " A.MarketAmt, A.FinaceAmt, A.OtherAmt, A.CarRepairGbn, A.CarCheckGbn, A.InsureGbn, A.RefuelGbn,"
            " A.MarketGbn, A.FinaceGbn, A.OtherGbn, A.MeipAmt, A.MeipTax, A.MeipAmtGbn, A.CarOwnerAmt,"
            " A.SaleAmt, A.SaleTax, A.SaleAmtGbn, A.SaleCommi, A.SaleCommiGbn, A.BuyCommi, A.BuyCommiGbn,"
            " A.SalesEmpCommi, A.InDate, A.MeipEmpYN, A.SaleEmpYN, A.CarOwnerCommi, A.CarOwnerTax,"
            " A.CarOwnerWHTax, A.SaleEmpCommi, A.SaleEmpTax, A.SaleEmpWHTax")
            .arg(NewCarNoOfB, sellerOf("SaleName"), sellerOf("SaleCustomerGbn")));
    q.addSql(SalesJoin);
    q.addSql(QStringLiteral(" WHERE A.SyncNo = :SyncNo AND A.ShopNo = :ShopNo LIMIT 1"));
    q.bind(QStringLiteral("SyncNo"), syncNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
}

// Splits MeipAmt into vehicle value and deductible VAT: 110000 gives 100000 and 10000, the second
// being MeipAmt minus the first. Unlike the search, there is no UseYN condition here, and the
// period runs on SaleDay.
void BuildPurchaseLedger(SqlQuery &q, const QString &shopNo, const SaleMgFilter &f)
{
    q.reset();
    q.addSql(QStringLiteral(
        "SELECT B.SaleDay AS `매입일`, B.OldCarNo AS `매입전차량번호`, C.OldCarNo AS `차량번호`,"
        " B.JesiModelName AS `차명`, B.YYMM AS `년형`, B.FrameNo AS `차대번호`, A.MeipAmt AS `매입금액`,"
        " A.MeipAmt - A.MeipAmt * 10 / 110 AS `차량가액`, A.MeipAmt - (A.MeipAmt - A.MeipAmt * 10 / 110) AS "
        "`공제부가세`,"
        " B.SaleCustomerGbn AS `매도인구분`, B.SaleName AS `매도인명`, B.SaleJumin AS `주민번호`,"
        " A.SaleWorkNo AS `사업자번호`, B.SaleTel AS `연락처`, A.MeipAmtGbn AS `증빙서류`, A.Bigo AS "
        "`거래참고사항`"));
    addPurchaseRows(q, QStringLiteral(" WHERE A.ShopNo = :ShopNo"), QStringLiteral("A.SaleDay"), f);
    addNewestFirst(q, shopNo);
}

// Covers "매매" rows only. It uses its own join, which neither forces the index nor excludes
// purchase records from B. Missing amounts count as 0 through n.
void BuildOwnSalesLedger(SqlQuery &q, const QString &shopNo, const SaleMgFilter &f)
{
    q.reset();
    const QString costs = costSum();
    // For MeipEmpYN 'Y', shop income is MeipTax - SaleTax + ShopParkAmt + ShopCommi + CustRegiAmt
    // - MeipRegiAmt. For example, 10000 - 20000 + 50000 + 30000 + 40000 - 15000 = 95000. For 'N'
    // it is SaleAmt + CustRegiAmt + (MeipTax - SaleTax) - (MeipAmt + costs). Any other flag value
    // leaves the column NULL.
    q.addSql(QStringLiteral(
                 "SELECT A.SaleDay AS `판매일`, C.OldCarNo AS `매입전차번호`, %1 AS `판매후차량번호`, "
                 "B.JesiModelName AS `차명`,"
                 " B.YYMM AS `년형`, B.FrameNo AS `차대번호`, A.SaleAmt AS `판매금액`, %2 - %3 AS `차량가액`,"
                 " A.SaleTax AS `부가세`, B.BuyCustomerGbn AS `매수인구분`, B.BuyName AS `매수인명`, "
                 "B.BuyJumin AS `주민번호`,"
                 " A.BuyWorkNo AS `사업자번호`, A.BuyTel AS `연락처`, A.SaleAmtGbn AS `증빙서류`, %3 - %4 AS "
                 "`부가세차액`,"
                 " CASE WHEN A.MeipEmpYN = 'N' THEN 0 ELSE %2 - %5 END AS `판매이익금`, A.CustRegiAmt AS "
                 "`등록대행료`,"
                 " A.ShopParkAmt AS `상사주차비`, A.ShopCommi AS `상사수수료`, A.MeipRegiAmt AS `상사이전비`,"
                 " CASE WHEN A.MeipEmpYN = 'N' THEN 0 ELSE %6 END AS `상품화비용`,"
                 " CASE WHEN A.MeipEmpYN = 'N' THEN (%2 + %7) + (%4 - %3) - (%5 + %6)"
                 " WHEN A.MeipEmpYN = 'Y' THEN %4 - %3 + %8 + %9 + %7 - %10 END AS `상사수익금`,"
                 " A.Bigo AS `거래참고사항`")
                 .arg(NewCarNoOfB, n("SaleAmt"), n("SaleTax"), n("MeipTax"), n("MeipAmt"), costs,
                      n("CustRegiAmt"), n("ShopParkAmt"), n("ShopCommi"), n("MeipRegiAmt")));
    q.addSql(QStringLiteral(
        " FROM TBL_JH_Sale_Manager A"
        " JOIN V_SaleShop B ON B.BaseNo = A.BaseNo AND B.ShopNo = A.ShopNo AND B.GoodNo = A.GoodNo"
        " LEFT JOIN TBL_JH_DemoMaster C ON C.BaseNo = A.BaseNo AND C.ShopNo = A.ShopNo AND C.State = "
        "'상사매입'"
        " WHERE A.ShopNo = :ShopNo AND A.SaleGbn = '매매'"));
    addPeriod(q, QStringLiteral("A.SaleDay"), f);
    addSalesFilters(q, f);
    addNewestFirst(q, shopNo);
}

// Covers "알선위탁" rows, with the filters written out here instead of taken from addSalesFilters.
// SaleCommi 220000 splits into 200000 income and 20000 VAT. Shop income is the two commission
// incomes minus the seller-staff commission less its tax.
void BuildBrokeredLedger(SqlQuery &q, const QString &shopNo, const SaleMgFilter &f)
{
    q.reset();
    const QString rSale = vatPart(n("SaleCommi"));
    const QString rBuy = vatPart(n("BuyCommi"));
    q.addSql(
        QStringLiteral(
            "SELECT A.SaleDay AS `판매일`, '' AS `매입전차번호`, B.OldCarNo AS `차량번호`, %1 AS "
            "`판매후차량번호`,"
            " B.JesiModelName AS `차명`, B.YYMM AS `년형`, B.FrameNo AS `차대번호`, A.SaleCommi AS "
            "`매도인수수료`,"
            " %2 - %3 AS `수익수수료`, %2 - (%2 - %3) AS `수수료부가세`, A.SaleAmtGbn AS `매도인증빙서류`,"
            " A.BuyCommi AS `매수인수수료`, %4 - %5 AS `수익수수료_1`, %5 AS `수수료부가세_1`,"
            " A.BuyCommiGbn AS `매수인증빙서류`, A.SaleEmpCommi AS `판매인수수료`, %6 - %7 AS `판매자수수료`,"
            " A.SaleEmpTax AS `판매자부가세`, A.CustRegiAmt AS `등록대행료`, A.ShopParkAmt AS `상사주차비`,"
            " A.ShopCommi AS `상사수수료`, A.MeipRegiAmt AS `상사이전비`, B.BuyCustomerGbn AS `매수인구분`,"
            " B.BuyName AS `매수인명`, B.BuyJumin AS `주민번호`, A.BuyWorkNo AS `사업자번호`, A.BuyTel AS "
            "`연락처`,"
            " (%2 - %3) + (%4 - %5) - (%6 - %7) AS `상사수익금`, A.Bigo AS `거래참고사항`")
            .arg(NewCarNoOfB, n("SaleCommi"), rSale, n("BuyCommi"), rBuy, n("SaleEmpCommi"),
                 n("SaleEmpTax")));
    q.addSql(QStringLiteral(
        " FROM TBL_JH_Sale_Manager A"
        " JOIN V_SaleShop B ON B.BaseNo = A.BaseNo AND B.ShopNo = A.ShopNo AND B.GoodNo = A.GoodNo"
        " WHERE A.ShopNo = :ShopNo AND A.SaleGbn = '알선위탁'"));
    addPeriod(q, QStringLiteral("A.SaleDay"), f);
    addLike(q, QStringLiteral("B.OldCarNo"), QStringLiteral("PanelCarNo"), f.panelCarNo);
    addLike(q, QStringLiteral("B.OldCarNo"), QStringLiteral("OldCarNo"), f.oldCarNo);
    addLike(q, QStringLiteral("B.SaleName"), QStringLiteral("OldSaleName"), f.oldSaleName);
    addLike(q, QStringLiteral("A.MeipEmpName"), QStringLiteral("MeipEmpName"), f.meipEmpName);
    addLike(q, NewCarNoOfB, QStringLiteral("NewCarNo"), f.newCarNo);
    addLike(q, QStringLiteral("A.BuyName"), QStringLiteral("BuyName"), f.buyName);
    addLike(q, QStringLiteral("A.SaleEmpName"), QStringLiteral("SaleEmpName"), f.saleEmpName);
    addNewestFirst(q, shopNo);
}

void BuildWithholdingLedger(SqlQuery &q, const QString &shopNo, const SaleMgFilter &f, int parts)
{
    q.reset();
    // Each part reads the rows whose flag is 'Y' and whose commission is not NULL. It renames that
    // party's columns to EmpName, EmpJumin, EmpTel, Commi, Tax and WHTax so UNION ALL can stack
    // the owner and seller parts. The placeholders appear in every part but are bound once at the
    // end.
    const auto part = [&f](const char *yn, const char *prefix, const char *share) {
        QString s = QStringLiteral(
                        "SELECT A.ShopNo, A.BaseNo, A.GoodNo, A.InDate, A.SaleDay, A.SaleGbn, A.SaleAmt,"
                        " A.SaleTax, A.SaleCommi, A.BuyCommi,"
                        " A.%2Name AS EmpName, A.%2Jumin AS EmpJumin, A.%2Tel AS EmpTel, A.%3Commi AS Commi,"
                        " A.%3Tax AS Tax, A.%3WHTax AS WHTax FROM TBL_JH_Sale_Manager A"
                        " WHERE A.ShopNo = :ShopNo AND A.%1 = 'Y' AND A.%3Commi IS NOT NULL"
                        " AND A.SaleDay LIKE :YearLike")
                        .arg(QLatin1String(yn), QLatin1String(prefix), QLatin1String(share));
        if (!f.strMonth.isEmpty())
            s += QStringLiteral(" AND LEFT(A.SaleDay, 6) >= :SrtMonth");
        s += QStringLiteral(" AND LEFT(A.SaleDay, 6) <= :EndMonth");
        return s;
    };
    QStringList unionParts;
    // parts is a bit set. WithholdingOwner adds the car-owner part and WithholdingSeller adds the
    // seller-staff part.
    if (parts & WithholdingOwner)
        unionParts << part("MeipEmpYN", "MeipEmp", "CarOwner");
    if (parts & WithholdingSeller)
        unionParts << part("SaleEmpYN", "SaleEmp", "SaleEmp");
    // Local tax is 10/110 of WHTax, rounded. WHTax 3300 gives a local tax of 300, an income tax of
    // 3000 and a total of 3300.
    const QString localTax = QStringLiteral("CAST(ROUND(CAST(U.WHTax AS DOUBLE) * 10 / 110, 0) AS SIGNED)");
    // A brokered car is the customer's: its price holds no VAT of the dealer's, whose VAT is that of
    // the two commissions, as the entry detail shows it. The stored SaleTax is that of the price.
    q.addSql(QStringLiteral(
                 "SELECT U.SaleDay AS `판매일`, %1 AS `차량번호`, B.JesiModelName AS `차명`,"
                 " B.YYMM AS `년형`, B.FrameNo AS `차대번호`, U.SaleAmt AS `판매금액`,"
                 " CASE WHEN U.SaleGbn = '알선위탁' THEN IFNULL(U.SaleAmt, 0)"
                 " ELSE IFNULL(U.SaleAmt, 0) - IFNULL(U.SaleTax, 0) END AS `차량가액`,"
                 " CASE WHEN U.SaleGbn = '알선위탁' THEN CAST(ROUND((IFNULL(U.SaleCommi, 0) +"
                 " IFNULL(U.BuyCommi, 0)) * 10 / 110, 0) AS SIGNED) ELSE U.SaleTax END AS `부가세`,"
                 " U.EmpName AS `사원명`, U.EmpJumin AS `주민번호`, U.EmpTel AS `담당자연락처`,"
                 " U.Commi - IFNULL(U.Tax, 0) AS `차주수익금`, U.WHTax - %2 AS `소득세`, %2 AS `지방세`,"
                 " U.WHTax AS `합계`")
                 .arg(NewCarNoOfB, localTax));
    q.addSql(QStringLiteral(" FROM (") + unionParts.join(QLatin1String(" UNION ALL ")) +
             QStringLiteral(") U"));
    q.addSql(QStringLiteral(
        " JOIN V_SaleShop B ON B.BaseNo = U.BaseNo AND B.ShopNo = U.ShopNo AND B.GoodNo = U.GoodNo"
        " AND B.State <> '상사매입' ORDER BY U.InDate DESC"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("YearLike"), LikeEscaped(f.year) + QLatin1Char('%'));
    if (!f.strMonth.isEmpty())
        q.bind(QStringLiteral("SrtMonth"), f.year + f.strMonth);
    q.bind(QStringLiteral("EndMonth"), f.year + f.endMonth);
}

// Runs the sync procedure for the month range and book kind. The result is the first column of the
// first returned row, or 0 when the call returns no row.
qint64 SyncSaleManager(SqlQuery &q, const QString &shopNo, const QString &shopName, const QString &startMonth,
                       const QString &endMonth, const QString &book)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_Sale_Manager_Sync(:ShopNo, :ShopName, :SrtMonth, :EndMonth, :Gbn)"));
    q.bind({{QStringLiteral("ShopNo"), shopNo},
            {QStringLiteral("ShopName"), shopName},
            {QStringLiteral("SrtMonth"), startMonth},
            {QStringLiteral("EndMonth"), endMonth},
            {QStringLiteral("Gbn"), book}});
    q.open();
    return q.isEmpty() ? 0 : q.value(0).toLongLong();
}

// Runs the hide procedure for one row of the dealer and returns nothing.
void HideSaleManagerRow(SqlQuery &q, const QString &shopNo, const QString &syncNo)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_SaleMgHide(:ShopNo, :SyncNo)"));
    q.bind({{QStringLiteral("ShopNo"), shopNo}, {QStringLiteral("SyncNo"), syncNo}});
    q.exec();
}

// Binds the values in order to :P1, :P2 and so on, so the list length sets the argument count.
// SaveValues supplies 52.
void SaveSaleMgDetail(SqlQuery &q, const QList<QVariant> &values)
{
    q.reset();
    QStringList params;
    for (int i = 0; i < values.size(); ++i)
        params << QStringLiteral(":P%1").arg(i + 1);
    q.addSql(QStringLiteral("CALL SP_JH_SaleMgDetail_Save(") + params.join(QLatin1String(", ")) +
             QLatin1Char(')'));
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("P%1").arg(i + 1), values.at(i));
    q.exec();
}

// Seller data comes from the car records: for a "매매" row the dealer's purchase record of this
// BaseNo, otherwise the record of this GoodNo. Buyer data comes from V_SaleShop for this GoodNo.
// Opens the query itself and keeps at most one row, leaving the caller to check isEmpty.
void OpenSaleMgParty(SqlQuery &q, bool seller, bool trade, const QString &baseNo, const QString &goodNo,
                     const QString &shopNo)
{
    q.reset();
    if (seller) {
        q.addSql(QStringLiteral("SELECT SaleName, SaleCustomerGbn, SaleJumin, SaleTel FROM TBL_JH_DemoMaster"
                                " WHERE BaseNo = :BaseNo AND ShopNo = :ShopNo"));
        if (trade) {
            q.addSql(QStringLiteral(" AND State = '상사매입'"));
        } else {
            q.addSql(QStringLiteral(" AND GoodNo = :GoodNo"));
            q.bind(QStringLiteral("GoodNo"), goodNo);
        }
    } else {
        q.addSql(QStringLiteral("SELECT BuyName, BuyCustomerGbn, BuyJumin, BuyTel FROM V_SaleShop"
                                " WHERE BaseNo = :BaseNo AND ShopNo = :ShopNo AND GoodNo = :GoodNo"));
        q.bind(QStringLiteral("GoodNo"), goodNo);
    }
    q.addSql(QStringLiteral(" LIMIT 1"));
    q.bind(QStringLiteral("BaseNo"), baseNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

// Reads the dealer's settings row as field-to-text pairs, or returns nullopt when the dealer has
// no row.
std::optional<QHash<QString, QString>> ReadSaleMgSettings(SqlConnection &connection, const QString &shopNo)
{
    SqlQuery q(&connection);
    q.setSql(QStringLiteral("SELECT ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt, SaleVatRate, SaleMgPass"
                            " FROM TBL_JH_ShopSaleInfo WHERE ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    QHash<QString, QString> row;
    for (const QString &field : q.fieldNames())
        row.insert(field, q.str(field));
    return row;
}

// Binds each fee placeholder by the name carried in fees. Each pair's first element therefore has
// to be one of ShopParkAmt, ShopCommi, CustRegiAmt or MeipRegiAmt for the call to receive it.
void SaveSaleMgSettings(SqlQuery &q, const QString &shopNo, const QString &pass,
                        const QList<std::pair<QString, QString>> &fees, const QVariant &vatRate)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_ShopSaleInfo_Save(:ShopNo, :SaleMgPass, :ShopParkAmt, :ShopCommi,"
                            " :CustRegiAmt, :MeipRegiAmt, :SaleVatRate)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("SaleMgPass"), pass);
    for (const auto &[column, value] : fees)
        q.bind(column, value);
    q.bind(QStringLiteral("SaleVatRate"), vatRate);
    q.exec();
}
