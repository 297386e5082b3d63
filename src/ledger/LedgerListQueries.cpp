/*
 * Builds the SQL text and bindings for the ledger's stock, scrap and export lists and for the
 * dealer-management lists in their screen, spreadsheet and association forms. Each Build function
 * maps a menu item name to one statement over V_SaleShop. It assembles the statement from shared
 * pieces: PeriodTerm for the day range, AddressTerm for party addresses and amount casts for sums.
 * It then resets the query, sets the SQL and binds values through BindDealer and BindPeriod.
 * PeriodTerm and BindPeriod must agree: the term names :StartDay and :EndDay only when the
 * matching day is non-empty, and BindPeriod binds exactly those. An item no builder knows returns
 * false before the query is touched.
 */
#include "ledger/LedgerListQueries.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerYearTerm.h"

namespace LedgerListQueries {

namespace {

// True when item equals any of the names; an empty name list never matches.
bool is(const QString &item, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (item == QLatin1String(name))
            return true;
    return false;
}

// An amount text as a number; an empty text is missing.
QString number(const QString &column)
{
    // NULLIF turns an empty text into NULL before the cast, so an empty amount becomes NULL rather
    // than a number; e.g. '1500000' becomes 1500000.0000.
    return QStringLiteral("CAST(NULLIF(%1, '') AS DECIMAL(20,4))").arg(column);
}

// Both commissions of a deal; a missing one counts as 0.
QString commissions()
{
    // Each side is wrapped in IFNULL, so one empty commission does not make the sum NULL; e.g.
    // SaleCommi '' and BuyCommi '330000' give 330000, rounded to no decimals.
    return QStringLiteral("ROUND(IFNULL(%1, 0) + IFNULL(%2, 0), 0)")
        .arg(number(QStringLiteral("A.SaleCommi")), number(QStringLiteral("A.BuyCommi")));
}

// The condition of a "화면"/"엑셀" item of the sold lists; empty for an item of another list.
QString manageSelection(const QString &item)
{
    // The screen and spreadsheet items of one list share a condition, so both output the same
    // rows.
    if (is(item, {"N54", "N55"}))
        return QStringLiteral("A.State = '상사매입'");
    if (is(item, {"N57", "N58"}))
        return QStringLiteral("A.SaleGbn = '상사'");
    if (is(item, {"N60", "N61"}))
        return QStringLiteral("(A.SaleGbn = '고객' AND A.BuyGbn = '고객')");
    if (is(item, {"N63", "N64"}))
        return QStringLiteral("A.State <> '상사매입'");
    if (is(item, {"N66", "N67"}))
        return QStringLiteral("(A.State = '상사매입' OR A.SaleGbn = '상사')");
    return QString();
}

// The association-form conditions, one item each. N68 differs from N66/N67 by requiring a customer
// buyer on dealer sales, and N71 takes presented cars whose BaseNo occurs exactly twice in
// TBL_JH_DemoMaster for this dealer.
QString johapSelection(const QString &item)
{
    if (is(item, {"N56"}))
        return QStringLiteral("A.State = '상사매입'");
    if (is(item, {"N59"}))
        return QStringLiteral("A.SaleGbn = '상사'");
    if (is(item, {"N62"}))
        return QStringLiteral("(A.SaleGbn = '고객' AND A.BuyGbn = '고객')");
    if (is(item, {"N65"}))
        return QStringLiteral("A.State <> '상사매입'");
    if (is(item, {"N68"}))
        return QStringLiteral("(A.State = '상사매입' OR (A.SaleGbn = '상사' AND A.BuyGbn = '고객'))");
    // The subquery uses :GovNo and :ShopNo, which BuildJohapQuery binds through BindDealer after
    // setting the SQL.
    if (is(item, {"N71"}))
        return QStringLiteral(
            "(A.State <> '상사매입' AND A.BaseNo IN (SELECT C.BaseNo FROM TBL_JH_DemoMaster C "
            "WHERE C.GovNo = :GovNo AND C.ShopNo = :ShopNo GROUP BY C.BaseNo "
            "HAVING COUNT(*) = 2))");
    return QString();
}

} // namespace

void BindDealer(SqlQuery &query, const Dealer &dealer)
{
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    query.bind(QStringLiteral("LedgerYear"), dealer.ledgerYear);
}

QString PeriodTerm(const QString &column, const LedgerPeriod &period)
{
    // An empty end day is the lowest text: no day lies at or before it.
    if (period.endDay.isEmpty())
        return QStringLiteral("1 = 0");
    // With both days the range is inclusive at each end, and the days are compared as texts.
    if (!period.startDay.isEmpty())
        return QStringLiteral("%1 BETWEEN :StartDay AND :EndDay").arg(column);
    // Without a start day the column must still be non-empty, because an empty text compares below
    // any end day and would otherwise count as in the period.
    return QStringLiteral("(IFNULL(%1, '') <> '' AND %1 <= :EndDay)").arg(column);
}

QString AddressTerm(const QString &alias, const QString &party)
{
    // '외국인' in the zip column marks a foreign address, whose detail text stands alone; a NULL
    // detail address leaves the zip address followed by one blank.
    return QStringLiteral("CASE WHEN %1.%2ZipAddr = '외국인' THEN IFNULL(%1.%2Addr, '') "
                          "ELSE CONCAT(%1.%2ZipAddr, ' ', IFNULL(%1.%2Addr, '')) END")
        .arg(alias, party);
}

void BindPeriod(SqlQuery &query, const LedgerPeriod &period)
{
    // Only non-empty days are bound, matching the placeholders PeriodTerm writes.
    if (!period.startDay.isEmpty())
        query.bind(QStringLiteral("StartDay"), period.startDay);
    if (!period.endDay.isEmpty())
        query.bind(QStringLiteral("EndDay"), period.endDay);
}

bool BuildStateQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer)
{
    // Three item pairs select the list; both members of a pair build the same statement, except
    // for N53's extra column below.
    const bool stock = is(item, {"MenuItem7", "MenuItem8"});
    const bool scrap = is(item, {"N50", "N51"});
    const bool exportList = is(item, {"N52", "N53"});
    if (!stock && !scrap && !exportList)
        return false;
    QString sql = QStringLiteral(
        "SELECT CASE WHEN SaleGbn = '상사' THEN '매매' ELSE '알선위탁' END AS `제시구분`, "
        "OldCarNo AS `차량번호`, JesiModelName AS `차 량 명`, YYMM AS `연식`, ShowDay AS `제시일`, "
        "ShowAmt AS `제시금액`, ");
    // The sale amount column appears only for N53 with govNo "31", shifting every later column by
    // one.
    if (item == QLatin1String("N53") && dealer.govNo == QLatin1String("31"))
        sql += QStringLiteral("SaleAmt AS `매도금액`, ");
    // Export lists of govNo "10" show the buyer as 제시자; every other case shows the seller.
    sql += exportList && dealer.govNo == QLatin1String("10") ? QStringLiteral("BuyName AS `제시자`, ")
                                                             : QStringLiteral("SaleName AS `제시자`, ");
    sql += QStringLiteral("ShowEmpName AS `담당자`, ");
    if (stock)
        sql += QStringLiteral("FirstDay AS `최초등록일`");
    else
        sql +=
            scrap ? QStringLiteral("SaleDay AS `폐차(매도)일`") : QStringLiteral("SaleDay AS `수출(매도)일`");
    sql += QStringLiteral(" FROM V_SaleShop WHERE GovNo = :GovNo AND ShopNo = :ShopNo "
                          "AND " LEDGER_YEAR_TERM_NO_ALIAS " AND IFNULL(GoodNo, '') <> ''");
    // Stock as of the end day: cars presented by then and still held at its close, meaning still
    // in a 제시 state, in 미이전/매도 with no sale day or a later one, or in 반환 with a return day after
    // it.
    if (stock) {
        sql += QStringLiteral(
            " AND ShowDay <= :EndDay AND (LEFT(State, 2) = '제시' "
            "OR (State IN ('미이전', '매도') AND (IFNULL(SaleDay, '') = '' OR SaleDay > :EndDay)) "
            "OR (State = '반환' AND ReturnDay > :EndDay)) ORDER BY ShowDay");
    } else {
        // Scrap and export take non-deleted cars whose buyer kind is bound below and whose sale
        // day lies in the period.
        sql += QStringLiteral(" AND State <> '삭제' AND BuyCustomerGbn = :CustomerGbn AND ") +
               PeriodTerm(QStringLiteral("SaleDay"), period) + QStringLiteral(" ORDER BY SaleDay");
    }
    query.reset();
    query.setSql(sql);
    BindDealer(query, dealer);
    // Stock binds :EndDay directly because its SQL names that placeholder outside PeriodTerm; the
    // other lists bind through BindPeriod to match PeriodTerm.
    if (stock) {
        query.bind(QStringLiteral("EndDay"), period.endDay);
    } else {
        query.bind(QStringLiteral("CustomerGbn"), scrap ? QStringLiteral("폐차") : QStringLiteral("수출"));
        BindPeriod(query, period);
    }
    return true;
}

bool BuildManageQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer)
{
    QString sql;
    // The 매입[제시]기준 pair lists dealer-presented cars by presentation day. Its buyer columns are
    // blank and profit is 0, and the registration fee and management amount show 0 when empty.
    if (is(item, {"N69", "N70"})) {
        sql = QStringLiteral(
                  "SELECT A.OldCarNo AS `차량번호`, A.JesiModelName AS `차명`, A.FrameNo AS `차대번호`, "
                  "A.YYMM AS `년식`, A.SaleName AS `전소유자(매도인)`, A.SaleJumin AS `매도인주민번호`, ") +
              AddressTerm(QStringLiteral("A"), QStringLiteral("Sale")) +
              QStringLiteral(" AS `매도인주소`, A.ShowDay AS `매입/매도일`, A.ShowAmt AS `매입/매도금액`, "
                             "'' AS `매수인`, '' AS `매수인주민번호`, '' AS `매수인주소`, 0 AS `이익금`, ") +
              commissions() +
              QStringLiteral(" AS `알선수수료`, IFNULL(NULLIF(A.RegiCommi, ''), 0) AS `등록대행료`, "
                             "IFNULL(NULLIF(A.ManageAmt, ''), 0) AS `관리비`, A.TaxGbn AS `계산서구분` "
                             "FROM V_SaleShop A WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo "
                             "AND " LEDGER_YEAR_TERM " "
                             "AND A.State NOT IN ('상사매입', '삭제', '원부') AND A.SaleGbn = '상사' AND ") +
              PeriodTerm(QStringLiteral("A.ShowDay"), period) + QStringLiteral(" ORDER BY A.ShowDay");
    } else {
        // Every other item needs a known sold-list condition; an unknown item returns false here.
        const QString selection = manageSelection(item);
        if (selection.isEmpty())
            return false;
        // The extra 신차량번호 column is added only for govNo "12" on the purchase lists.
        // FillRepListSangsa shows the second plate line in the same case for the screen items N54
        // and N66.
        const bool newPlate = dealer.govNo == QLatin1String("12") && is(item, {"N54", "N55", "N66", "N67"});
        // Profit is the sale amount minus the presentation amount, rounded; e.g. '12500000' and
        // '11000000' give 1500000, and an empty amount on either side makes it NULL. govNo "11"
        // takes the sale note from OutSaleInfo instead of SpcInfo.
        sql = QStringLiteral("SELECT A.OldCarNo AS `차량번호`, ") +
              (newPlate ? QStringLiteral("A.NewCarNo AS `신차량번호`, ") : QString()) +
              QStringLiteral("A.JesiModelName AS `차명`, A.FrameNo AS `차대번호`, A.YYMM AS `년식`, "
                             "A.SaleName AS `전소유자(매도인)`, A.SaleJumin AS `매도인주민번호`, ") +
              AddressTerm(QStringLiteral("A"), QStringLiteral("Sale")) +
              QStringLiteral(" AS `매도인주소`, A.SaleDay AS `매입/매도일`, A.SaleAmt AS `매입/매도금액`, "
                             "A.BuyName AS `매수인`, A.BuyJumin AS `매수인주민번호`, ") +
              AddressTerm(QStringLiteral("A"), QStringLiteral("Buy")) + QStringLiteral(" AS `매수인주소`, ") +
              QStringLiteral("ROUND(%1 - %2, 0) AS `이익금`, ")
                  .arg(number(QStringLiteral("A.SaleAmt")), number(QStringLiteral("A.ShowAmt"))) +
              commissions() +
              QStringLiteral(
                  " AS `알선수수료`, A.RegiCommi AS `등록대행료`, A.ManageAmt AS `관리비`, "
                  "A.SalePayGbn AS `결제구분`, A.State AS `대장상태`, A.JesiBigo AS `제시참고사항`, ") +
              (dealer.govNo == QLatin1String("11") ? QStringLiteral("A.OutSaleInfo")
                                                   : QStringLiteral("A.SpcInfo")) +
              QStringLiteral(" AS `매도참고사항`, A.CarKind AS `차종`, A.CarType AS `형식`, "
                             "A.SaleTel AS `매도인전화번호`, A.BuyTel AS `매수인전화번호`, "
                             "A.ShowEmpName AS `담당자`, A.TaxGbn AS `계산서구분` "
                             "FROM V_SaleShop A WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo "
                             "AND " LEDGER_YEAR_TERM " AND IFNULL(A.SaleNo, '') <> '' "
                             "AND A.State <> '삭제' AND ") +
              PeriodTerm(QStringLiteral("A.SaleDay"), period) + QStringLiteral(" AND ") + selection +
              QStringLiteral(" ORDER BY A.SaleDay, A.SaleNo");
    }
    query.reset();
    query.setSql(sql);
    BindDealer(query, dealer);
    BindPeriod(query, period);
    return true;
}

bool BuildJohapQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer)
{
    const QString selection = johapSelection(item);
    if (selection.isEmpty())
        return false;
    // N71 is the presented list: it filters and orders by ShowDay, leaves the buyer blank and does
    // not require a sale number.
    const bool presented = item == QLatin1String("N71");
    // For govNo "12", N56 and N68 get a '/ '-prefixed new-plate column; FillRepListJohap shows
    // Memo18 for the same items.
    const bool newPlate = dealer.govNo == QLatin1String("12") && is(item, {"N56", "N68"});
    const QString dayColumn = presented ? QStringLiteral("A.ShowDay") : QStringLiteral("A.SaleDay");
    // The derived table keeps the association's GovSubNo '1' document row. The LEFT JOIN puts its
    // stamp and chairman on every car row, or NULL when no such row exists. govNo "11" leaves 비고
    // blank.
    const QString sql =
        QStringLiteral("SELECT A.OldCarNo AS `차량번호`, ") +
        (newPlate ? QStringLiteral("CONCAT('/ ', IFNULL(A.NewCarNo, '')) AS `신차량번호`, ") : QString()) +
        QStringLiteral("A.JesiModelName AS `차 명`, A.YYMM AS `연식`, A.SaleName AS `전소유자/매도인정보`, "
                       "B.DocStamp, B.PsChairMan, ") +
        (presented ? QStringLiteral("'' AS `매수인 정보`, ")
                   : QStringLiteral("A.BuyName AS `매수인 정보`, ")) +
        dayColumn + QStringLiteral(" AS `매입/판매일`, ") +
        (dealer.govNo == QLatin1String("11") ? QStringLiteral("''") : QStringLiteral("A.JesiBigo")) +
        QStringLiteral(" AS `비고` FROM V_SaleShop A "
                       "LEFT JOIN (SELECT GovNo, DocStamp, PsChairMan FROM TBL_JH_DocInfo "
                       "WHERE GovNo = :GovNo AND GovSubNo = '1') B ON A.GovNo = B.GovNo "
                       "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND " LEDGER_YEAR_TERM " "
                       "AND A.State <> '삭제'") +
        (presented ? QString() : QStringLiteral(" AND IFNULL(A.SaleNo, '') <> ''")) +
        QStringLiteral(" AND ") + selection + QStringLiteral(" AND ") + PeriodTerm(dayColumn, period) +
        QStringLiteral(" ORDER BY ") + dayColumn + QStringLiteral(", A.GoodNo");
    query.reset();
    query.setSql(sql);
    BindDealer(query, dealer);
    BindPeriod(query, period);
    return true;
}

} // namespace LedgerListQueries
