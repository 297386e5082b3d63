/*
 * Builds the ledger's SQL on a caller's SqlQuery from fixed text, with values bound by name.
 * PrepareSearch assembles the search in this order: the cached select list, the view V_SaleShop as
 * A left-joined to the same dealer's '상사매입' rows as B, the car-number filter, the state filter,
 * the field filters, the risk filter for presented cars, and finally ORDER BY and LIMIT. The state
 * filter also picks which period parameters get bound. Of the single lookups,
 * PreparePresentedDuplicate leaves q unopened, OpenTransferRecord leaves it open, and the others
 * leave it closed.
 */
#include "ledger/USaleShopQueries.h"

#include "data/SqlQuery.h"
#include "ledger/LedgerYearTerm.h"

namespace SaleShopQueries {

namespace {

// The select expression of a ledger field.
QString selectOf(const QString &field)
{
    // Fields of the joined purchase row B are renamed with an Old prefix (OldGoodNo is B.GoodNo,
    // Old_CarNo is B.OldCarNo). InDate becomes yyyyMMdd text. RegGbn and the five counters are
    // computed from SaleGbn or the first two characters of State. Any other field is read from A
    // under its own name, e.g. "ShowAmt" gives "A.ShowAmt".
    static const QHash<QString, QString> special = {
        {QStringLiteral("Old_CarNo"), QStringLiteral("B.OldCarNo AS Old_CarNo")},
        {QStringLiteral("OldSaleName"), QStringLiteral("B.SaleName AS OldSaleName")},
        {QStringLiteral("OldGoodNo"), QStringLiteral("B.GoodNo AS OldGoodNo")},
        {QStringLiteral("OldSaleNo"), QStringLiteral("B.SaleNo AS OldSaleNo")},
        {QStringLiteral("OldSaleAmt"), QStringLiteral("B.SaleAmt AS OldSaleAmt")},
        {QStringLiteral("OldShowDay"), QStringLiteral("B.ShowDay AS OldShowDay")},
        {QStringLiteral("OldSaleDay"), QStringLiteral("B.SaleDay AS OldSaleDay")},
        {QStringLiteral("OldShowAmt"), QStringLiteral("B.ShowAmt AS OldShowAmt")},
        {QStringLiteral("InDate"), QStringLiteral("DATE_FORMAT(A.InDate, '%Y%m%d') AS InDate")},
        {QStringLiteral("RegGbn"),
         QStringLiteral("CASE WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE '매매' END AS RegGbn")},
        {QStringLiteral("JesiCount"),
         QStringLiteral("CASE WHEN LEFT(A.State, 2) = '제시' THEN 1 ELSE 0 END AS JesiCount")},
        {QStringLiteral("MiyiCount"),
         QStringLiteral("CASE WHEN LEFT(A.State, 2) = '미이' THEN 1 ELSE 0 END AS MiyiCount")},
        {QStringLiteral("MedoCount"),
         QStringLiteral("CASE WHEN LEFT(A.State, 2) = '매도' THEN 1 ELSE 0 END AS MedoCount")},
        {QStringLiteral("RtnCount"),
         QStringLiteral("CASE WHEN LEFT(A.State, 2) = '반환' THEN 1 ELSE 0 END AS RtnCount")},
        {QStringLiteral("WbuCount"),
         QStringLiteral("CASE WHEN LEFT(A.State, 2) = '원부' THEN 1 ELSE 0 END AS WbuCount")},
    };
    const auto it = special.constFind(field);
    return it != special.constEnd() ? it.value() : QStringLiteral("A.") + field;
}

// The select list of the fields, one expression a line (the statement is shown in a memo, where a
// long line is slow to lay out). Made again only when the fields differ from the last call's.
QString selectList(const QStringList &fields)
{
    // The cache is static and shared by every call. The first call builds it because last is
    // empty, and later calls rebuild it only for a different field list, so the same list twice is
    // built once.
    static QStringList lastFields;
    static QString last;
    if (last.isEmpty() || fields != lastFields) {
        QStringList select;
        select.reserve(fields.size());
        for (const QString &f : fields)
            select << selectOf(f);
        last = QStringLiteral("SELECT ") + select.join(QStringLiteral(",\n"));
        lastFields = fields;
    }
    return last;
}

// A date text column in a comparison: an empty text is missing, as NULL is, and fails every bound.
QString day(const QString &column)
{
    // NULLIF turns '' into NULL, so the comparison is not true and the row fails. Without it, ''
    // would sort below any yyyyMMdd text and pass every upper bound.
    return QStringLiteral("NULLIF(") + column + QStringLiteral(", '')");
}

// "column within the period", for the bounds that are filled (S, E or both).
QString within(const QString &column, bool s, bool e)
{
    // Callers pass at least one bound. With only s the condition is >= :StartDay, and with only e
    // it is <= :EndDay. BETWEEN includes both ends.
    const QString c = day(column);
    if (s && e)
        return c + QStringLiteral(" BETWEEN :StartDay AND :EndDay");
    return s ? c + QStringLiteral(" >= :StartDay") : c + QStringLiteral(" <= :EndDay");
}

// The state's condition on the ledger year, the period and the state; returns its ORDER BY.
QString addStateFilter(SqlQuery &q, const SearchInputs &in, bool a11, bool s, bool e)
{
    const QString ledgerYear = QStringLiteral(LEDGER_YEAR_TERM);
    QString order;
    // State 0 covers every state, 1 '원부', 2 presented, 3 '미이전', 4 '매도', and any other value '반환'.
    // Each state adds its own conditions and returns its own order.
    switch (in.state) {
    case 0:
        // For association 11, '원부' records also pass when their BaseDay is on or after
        // :LedgerYear.
        q.addSql(a11 ? QStringLiteral("AND (") + ledgerYear +
                           QStringLiteral(" OR (A.State = '원부' AND A.BaseDay >= :LedgerYear))")
                     : QStringLiteral("AND ") + ledgerYear);
        // With a period, a row passes when any of ShowDay, SaleDay or ReturnDay falls within it.
        // For association 11, a '원부' record's BaseDay also counts. A row with all of these empty
        // fails.
        if (s || e) {
            QStringList any{within(QStringLiteral("A.ShowDay"), s, e),
                            within(QStringLiteral("A.SaleDay"), s, e)};
            if (a11)
                any << QStringLiteral("(A.State = '원부' AND ") + within(QStringLiteral("A.BaseDay"), s, e) +
                           QLatin1Char(')');
            any << within(QStringLiteral("A.ReturnDay"), s, e);
            q.addSql(QStringLiteral("AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        }
        order = QStringLiteral("ORDER BY A.InDate DESC, A.GoodNo DESC");
        break;
    case 1:
        q.addSql(QStringLiteral("AND A.State = '원부'"));
        // '원부' records are filtered on their InDate formatted as yyyyMMdd, not through within, and
        // get no ledger-year condition.
        if (s)
            q.addSql(QStringLiteral("AND DATE_FORMAT(A.InDate, '%Y%m%d') >= :StartDay"));
        if (e)
            q.addSql(QStringLiteral("AND DATE_FORMAT(A.InDate, '%Y%m%d') <= :EndDay"));
        order = QStringLiteral("ORDER BY A.InDate DESC, DATE_FORMAT(A.InDate, '%Y%m%d') DESC, A.BaseNo DESC");
        break;
    case 2:
        q.addSql(QStringLiteral("AND ") + ledgerYear);
        if (s)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.ShowDay"), true, false));
        if (e)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.ShowDay"), false, true));
        // For association 11, '미이전' records with an empty BuyGbn are listed together with the
        // presented ones.
        q.addSql(
            a11 ? QStringLiteral("AND (A.State IN ('제시(고객)', '제시(상사)') OR (A.State = '미이전' AND "
                                 "IFNULL(A.BuyGbn, '') = ''))")
                : QStringLiteral("AND A.State IN ('제시(고객)', '제시(상사)')"));
        order = QStringLiteral("ORDER BY A.ShowDay DESC, A.InDate DESC, A.GoodNo DESC");
        break;
    case 3:
        q.addSql(QStringLiteral("AND ") + ledgerYear);
        // Records without a SaleDay pass whatever the period is.
        if (s || e)
            q.addSql(QStringLiteral("AND (") + within(QStringLiteral("A.SaleDay"), s, e) +
                     QStringLiteral(" OR IFNULL(A.SaleDay, '') = '')"));
        q.addSql(QStringLiteral("AND A.State = '미이전'"));
        order = QStringLiteral(
            "ORDER BY A.InDate DESC, CASE WHEN A.SaleNo IS NOT NULL THEN A.SaleDay ELSE A.ShowDay END DESC");
        break;
    case 4:
        q.addSql(QStringLiteral("AND ") + ledgerYear);
        if (s)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.SaleDay"), true, false));
        if (e)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.SaleDay"), false, true));
        q.addSql(QStringLiteral("AND A.State = '매도'"));
        order = QStringLiteral("ORDER BY A.SaleDay DESC, A.SaleNo DESC, A.InDate DESC");
        break;
    default:
        q.addSql(QStringLiteral("AND ") + ledgerYear);
        if (s)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.ReturnDay"), true, false));
        if (e)
            q.addSql(QStringLiteral("AND ") + within(QStringLiteral("A.ReturnDay"), false, true));
        q.addSql(QStringLiteral("AND A.State = '반환'"));
        order = QStringLiteral("ORDER BY A.ReturnDay DESC, A.ReturnNo DESC, A.InDate DESC");
        break;
    }
    return order;
}

// The filters of the search fields: names, car and model, customer or dealer stock.
void addFieldFilters(SqlQuery &q, const SearchInputs &in)
{
    // An empty text adds nothing. Otherwise the condition is added and its parameter is bound to
    // LikeContaining(text). The NewCarNo condition uses one parameter name twice and binds it
    // once.
    auto like = [&q](const QString &text, const QString &sql, const QString &name) {
        if (text.isEmpty())
            return;
        q.addSql(sql);
        q.bind(name, LikeContaining(text));
    };
    like(in.empName, QStringLiteral("AND A.ShowEmpName LIKE :EmpName"), QStringLiteral("EmpName"));
    like(in.modelName, QStringLiteral("AND A.JesiModelName LIKE :ModelName"), QStringLiteral("ModelName"));
    if (!in.carCode.isEmpty()) {
        q.addSql(QStringLiteral("AND A.CarCode = :CarCode"));
        q.bind(QStringLiteral("CarCode"), in.carCode);
    }
    if (!in.modelCode.isEmpty()) {
        q.addSql(QStringLiteral("AND A.ModelCode = :ModelCode"));
        q.bind(QStringLiteral("ModelCode"), in.modelCode);
    }
    // Detail 1 or 2 narrows the list. On the presented list (state 2) it filters on the State
    // value, and elsewhere on SaleGbn. Detail 0 adds nothing.
    if (in.detail == 1)
        q.addSql(in.state == 2 ? QStringLiteral("AND A.State = '제시(고객)'")
                               : QStringLiteral("AND A.SaleGbn = '고객'"));
    else if (in.detail == 2)
        q.addSql(in.state == 2 ? QStringLiteral("AND A.State = '제시(상사)'")
                               : QStringLiteral("AND A.SaleGbn = '상사'"));
    like(in.saleName, QStringLiteral("AND A.SaleName LIKE :SaleName"), QStringLiteral("SaleName"));
    like(in.buyName, QStringLiteral("AND A.BuyName LIKE :BuyName"), QStringLiteral("BuyName"));
    like(in.newCarNo, QStringLiteral("AND (A.NewCarNo LIKE :NewCarNo OR B.NewCarNo LIKE :NewCarNo)"),
         QStringLiteral("NewCarNo"));
    like(in.saleEmpName, QStringLiteral("AND A.SaleEmpName LIKE :SaleEmpName"),
         QStringLiteral("SaleEmpName"));
    like(in.oldSaleName, QStringLiteral("AND B.SaleName LIKE :OldSaleName"), QStringLiteral("OldSaleName"));
}

// The risk filter of presented cars (inspection due, inspection ageing, age of the car, diesel).
void addRiskFilter(SqlQuery &q, int risk)
{
    // Risk 1 keeps cars whose CheckEndDay is filled and no later than one month from now. Risk 2
    // keeps cars whose CarCheckDay was at least 110 days ago. Risk 3 keeps inspected cars shown at
    // least 23 months ago if CarKind contains '승용', else at least 35 months ago. Risk 4 keeps '경유'
    // cars whose FirstDay is at least 10 years ago or ShowDay at least 6 months ago. Other values
    // add nothing.
    switch (risk) {
    case 1:
        q.addSql(QStringLiteral("AND IFNULL(A.CheckEndDay, '') <> '' AND A.CheckEndDay <= "
                                "DATE_FORMAT(NOW() + INTERVAL 1 MONTH, '%Y%m%d')"));
        break;
    case 2:
        q.addSql(QStringLiteral("AND IFNULL(A.CarCheckDay, '') <> '' AND "
                                "DATEDIFF(CURDATE(), STR_TO_DATE(A.CarCheckDay, '%Y%m%d')) >= 110"));
        break;
    case 3:
        q.addSql(
            QStringLiteral("AND IFNULL(A.CarCheckDay, '') <> '' AND ((IFNULL(A.CarKind, '') LIKE "
                           "'%승용%' AND NULLIF(A.ShowDay, '') <= "
                           "DATE_FORMAT(NOW() - INTERVAL 23 MONTH, '%Y%m%d')) OR (IFNULL(A.CarKind, "
                           "'') NOT LIKE '%승용%' AND "
                           "NULLIF(A.ShowDay, '') <= DATE_FORMAT(NOW() - INTERVAL 35 MONTH, '%Y%m%d')))"));
        break;
    case 4:
        q.addSql(QStringLiteral(
            "AND A.Gas = '경유' AND (NULLIF(A.FirstDay, '') <= DATE_FORMAT(NOW() - INTERVAL 10 YEAR, "
            "'%Y%m%d') OR NULLIF(A.ShowDay, '') <= DATE_FORMAT(NOW() - INTERVAL 6 MONTH, '%Y%m%d'))"));
        break;
    default:
        break;
    }
}

} // namespace

// Only state 0 gets a limit. Association "13" gives 50 with searchCnt 1, 100 with searchCnt 2, and
// 0 (all rows) with searchCnt 3. Any other association gives 50 unless cbAll is set. A result of 0
// adds no LIMIT in PrepareSearch.
int RowLimit(const QString &govNo, int state, bool cbAll, int searchCnt)
{
    if (state != 0)
        return 0;
    if (govNo == QStringLiteral("13") || govNo == QStringLiteral("99"))
        return searchCnt == 1 ? 50 : searchCnt == 2 ? 100 : 0;
    return cbAll ? 0 : 50;
}

void PrepareSearch(SqlQuery &q, const SearchInputs &in, const QStringList &fields)
{
    // s and e record which period bounds are filled. StartDay and EndDay are bound only when
    // filled, matching the conditions addStateFilter writes.
    const bool a11 = in.govNo == QStringLiteral("11");
    const bool s = !in.startDay.isEmpty();
    const bool e = !in.endDay.isEmpty();
    q.reset();
    q.addSql(selectList(fields));
    // The LEFT JOIN keeps rows that have no purchase row, and B's columns are then NULL. A itself
    // excludes '상사매입' and '삭제' rows.
    q.addSql(QStringLiteral("FROM V_SaleShop A LEFT JOIN (SELECT BaseNo, SaleName, GoodNo, SaleNo, OldCarNo, "
                            "ShopNo, SaleAmt, ShowDay, "
                            "SaleDay, ShowAmt, NewCarNo FROM V_SaleShop WHERE GovNo = :GovNo AND ShopNo = "
                            ":ShopNo AND State = '상사매입') B "
                            "ON A.BaseNo = B.BaseNo AND A.ShopNo = B.ShopNo"));
    q.addSql(QStringLiteral(
        "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND A.State <> '상사매입' AND A.State <> '삭제'"));
    q.bind(QStringLiteral("GovNo"), in.govNo);
    q.bind(QStringLiteral("ShopNo"), in.shopNo);

    // A car number matches when it is in the row's own plate or in its purchase row's plate.
    if (!in.carNo.isEmpty()) {
        q.addSql(QStringLiteral("AND (A.OldCarNo LIKE :CarNo OR B.OldCarNo LIKE :CarNo)"));
        q.bind(QStringLiteral("CarNo"), LikeContaining(in.carNo));
    }

    const QString order = addStateFilter(q, in, a11, s, e);
    // State 1 is the only branch with no ledger-year condition, so every other state binds
    // LedgerYear.
    if (in.state != 1)
        q.bind(QStringLiteral("LedgerYear"), in.ledgerYear);
    if (s)
        q.bind(QStringLiteral("StartDay"), in.startDay);
    if (e)
        q.bind(QStringLiteral("EndDay"), in.endDay);

    addFieldFilters(q, in);

    if (in.state == 2)
        addRiskFilter(q, in.risk);
    q.addSql(order);
    // ORDER BY precedes LIMIT, so the limit keeps the first rows of that order. A limit of 0 or
    // below adds none.
    if (in.limit > 0)
        q.addSql(QStringLiteral("LIMIT %1").arg(in.limit));
}

void PreparePresentedDuplicate(SqlQuery &q, const QString &govNo, const QString &oldCarNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT A.State, A.ShowDay, S.Area, S.ShopName, S.Tel FROM TBL_JH_DemoMaster A "
                            "JOIN TBL_JH_ShopInfo S ON S.ShopNo = A.ShopNo WHERE A.OldCarNo = :OldCarNo"));
    // For associations 12, 31, 45 and 11, a '미이전' record counts only while its SaleNo is NULL.
    // Other associations count every '미이전' record. InDate DESC with LIMIT 1 keeps the newest.
    static const QStringList unsoldOnly{QStringLiteral("12"), QStringLiteral("31"), QStringLiteral("45"),
                                        QStringLiteral("11")};
    if (unsoldOnly.contains(govNo))
        q.addSql(
            QStringLiteral("AND (LEFT(A.State, 2) = '제시' OR (A.State = '미이전' AND A.SaleNo IS NULL))"));
    else
        q.addSql(QStringLiteral("AND (LEFT(A.State, 2) = '제시' OR A.State = '미이전')"));
    q.addSql(QStringLiteral("ORDER BY A.InDate DESC LIMIT 1"));
    q.bind(QStringLiteral("OldCarNo"), oldCarNo);
}

void OpenTransferRecord(SqlQuery &q, const QString &baseNo, const QString &goodNo, const QString &shopNo)
{
    q.reset();
    // RegGbn here needs both SaleGbn and BuyGbn to be '고객', whereas selectOf's RegGbn checks
    // SaleGbn alone. OldCarNo is read a second time under the name NewCarNo.
    q.addSql(QStringLiteral("SELECT CASE WHEN SaleGbn = '고객' AND BuyGbn = '고객' THEN '알선위탁' ELSE "
                            "'매매' END AS RegGbn, ShowDay, "
                            "ShowAmt, OldCarNo, SaleDay, SaleAmt, JesiModelName, RegiDay, OldCarNo AS "
                            "NewCarNo, RegiAmt, RegiCommi, "
                            "RegiMan, RegiGbn, SpcInfo, RegiReason, BuyGbn FROM V_SaleShop WHERE BaseNo = "
                            ":BaseNo AND GoodNo = :GoodNo "
                            "AND ShopNo = :ShopNo"));
    q.bind(QStringLiteral("BaseNo"), baseNo);
    q.bind(QStringLiteral("GoodNo"), goodNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

namespace {
// Whether the statement on q finds a row; q is left closed.
bool found(SqlQuery &q)
{
    q.open();
    const bool any = !q.isEmpty();
    q.close();
    return any;
}
} // namespace

bool InspectionRecorded(SqlQuery &q, const QString &table, const QString &baseNo, const QString &shopNo)
{
    q.reset();
    // The table name becomes part of the statement text, while BaseNo and ShopNo are bound. LIMIT
    // 1 stops at the first match.
    q.addSql(QStringLiteral("SELECT 1 FROM CarCheck.%1 WHERE BaseNo = :BaseNo AND ShopNo = :ShopNo LIMIT 1")
                 .arg(table));
    q.bind(QStringLiteral("BaseNo"), baseNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    return found(q);
}

bool MoldeonRecorded(SqlQuery &q, const QString &carCheckNo)
{
    q.reset();
    // Matches only CompanyCode '1' and DirectGbn '몰던카', with no condition on the shop.
    q.addSql(
        QStringLiteral("SELECT 1 FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE CarCheckNo = :CarCheckNo AND "
                       "CompanyCode = '1' AND DirectGbn = '몰던카' LIMIT 1"));
    q.bind(QStringLiteral("CarCheckNo"), carCheckNo);
    return found(q);
}

QString ListingPhotoYN(SqlQuery &q, const QString &demoNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT PhotoYN FROM TBL_Car_DemoMaster WHERE DemoNo = :DemoNo"));
    q.bind(QStringLiteral("DemoNo"), demoNo);
    q.open();
    // No row gives an empty string, which differs from "N", so callers checking for "N" let a car
    // without a listing pass.
    const QString photo = q.isEmpty() ? QString() : q.str(0);
    q.close();
    return photo;
}

} // namespace SaleShopQueries
