/*
 * Prints the 중고자동차매매관리대장 ledger and the RepManage list of MenuItem2 from the dealer's sale rows.
 * BuildStatutoryQuery assembles the item's columns, an optional join to the dealer's purchase row,
 * the item's filter and the period term, then narrows and orders by the day field picked by the
 * ledger state's index. LedgerPrintStatutory runs the query through RunLedgerListQuery and
 * previews RepManage for MenuItem2 or RepDaejangHost for the other report items; Excel3 only
 * writes a spreadsheet. The two value handlers format the days, resident numbers and amounts of
 * those reports.
 */
#include "ledger/LedgerStatutory.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerYearTerm.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

bool is(const QString &item, const char *name)
{
    return item == QLatin1String(name);
}

// An amount text as a number; an empty text is missing.
QString number(const QString &column)
{
    return QStringLiteral("CAST(NULLIF(%1, '') AS DECIMAL(20,4))").arg(column);
}

// Won in whole units of 10,000 won, half away from zero.
QString tenThousand(const QString &column)
{
    // A SaleAmt text of "12345000" becomes 1234.5 and then 1235, while an empty text stays NULL.
    return QStringLiteral("ROUND(%1 / 10000, 0)").arg(number(column));
}

QString margin()
{
    // Profit stays in won, not ten-thousands: 12,000,000 − 11,500,000 gives 500000, and the result
    // is NULL when either amount is empty.
    return QStringLiteral("ROUND(%1 - %2, 0) AS MarginAmt")
        .arg(number(QStringLiteral("A.SaleAmt")), number(QStringLiteral("A.ShowAmt")));
}

QString turm()
{
    // Gives the days from presentation to sale, so a car sold 30 days after it was shown gives 30;
    // an empty day on either side gives NULL.
    return QStringLiteral("TIMESTAMPDIFF(DAY, NULLIF(A.ShowDay, ''), NULLIF(A.SaleDay, '')) AS Turm");
}

// Both commissions of a brokerage; a missing one counts as 0.
QString brokerageCommission()
{
    // Only a brokerage with a customer on both sides gets the sum, such as 150000 + 200000 =
    // 350000. Any other sale gets an empty text, which the value handler prints as empty.
    return QStringLiteral("CASE WHEN A.SaleGbn = '고객' AND A.BuyGbn = '고객' THEN "
                          "ROUND(IFNULL(%1, 0) + IFNULL(%2, 0), 0) ELSE '' END AS BuyCommi")
        .arg(number(QStringLiteral("A.SaleCommi")), number(QStringLiteral("A.BuyCommi")));
}

QString purchaseJoin()
{
    // Pairs each row with the dealer's purchase row (State 상사매입) of the same BaseNo, reusing the
    // dealer parameters. With no such row, B's columns are NULL and the CASE terms fall back to A.
    return QStringLiteral(" LEFT JOIN V_SaleShop B ON B.GovNo = :GovNo AND B.ShopNo = :ShopNo "
                          "AND B.State = '상사매입' AND B.BaseNo = A.BaseNo");
}

QString columns(const QString &item)
{
    // N17 takes the purchase row's seller name, resident number and address when that row has a
    // seller name, and its registration fields when the sale row has no RegiDay; its presented
    // amount always goes to ShowAmt.
    if (is(item, "N17")) {
        return QStringLiteral("A.State, A.BaseNo, A.OldCarNo, A.JesiModelName, A.CarKind, A.ShowDay, ") +
               tenThousand(QStringLiteral("A.ShowAmt")) +
               QStringLiteral(
                   " AS ShowAmt, '' AS AlSunAmt, A.GoodNo, "
                   "CASE WHEN IFNULL(B.SaleName, '') <> '' THEN B.SaleName ELSE A.SaleName END AS SaleName, "
                   "CASE WHEN IFNULL(B.SaleName, '') <> '' THEN B.SaleJumin ELSE A.SaleJumin END AS "
                   "SaleJumin, "
                   "A.SaleDay, ") +
               tenThousand(QStringLiteral("A.SaleAmt")) + QStringLiteral(" AS SaleAmt, A.ReturnDay, ") +
               QStringLiteral("CASE WHEN IFNULL(B.SaleName, '') <> '' THEN %1 ELSE %2 END AS SaleAddr, ")
                   .arg(LedgerListQueries::AddressTerm(QStringLiteral("B"), QStringLiteral("Sale")),
                        LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Sale"))) +
               LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Buy")) +
               QStringLiteral(" AS BuyAddr, A.BuyName, A.BuyJumin, ") + margin() + QStringLiteral(", ") +
               turm() +
               QStringLiteral(
                   ", A.ShowEmpName, A.FrameNo, "
                   "CASE WHEN IFNULL(A.RegiDay, '') <> '' THEN A.RegiDay ELSE B.RegiDay END AS RegiDay, "
                   "CASE WHEN IFNULL(A.RegiDay, '') <> '' THEN A.RegiCommi ELSE B.RegiCommi END AS "
                   "RegiCommi, "
                   "CASE WHEN IFNULL(A.RegiDay, '') <> '' THEN A.RegiGbn ELSE B.RegiGbn END AS RegiGbn, "
                   "A.ManageAmt, ") +
               brokerageCommission();
    }
    // MenuItem2 reads only day fields and names. PlateInDay is the presented day, and PlateReDay
    // is the sale day, else the return day, else empty; RegGbn is empty for a returned car.
    if (is(item, "MenuItem2")) {
        return QStringLiteral(
            "A.State, A.BaseNo, A.CarKind, A.OldCarNo, A.ShowDay, A.SaleDay, A.ReturnDay, A.ShowDay AS "
            "PlateInDay, "
            "CASE WHEN IFNULL(A.SaleDay, '') <> '' THEN A.SaleDay WHEN IFNULL(A.ReturnDay, '') <> '' THEN "
            "A.ReturnDay "
            "ELSE '' END AS PlateReDay, "
            "CASE WHEN IFNULL(B.SaleName, '') <> '' THEN B.SaleName ELSE A.SaleName END AS SaleName, "
            "CASE WHEN IFNULL(A.ReturnDay, '') <> '' THEN '' WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE "
            "'매매' END "
            "AS RegGbn, :ShopName AS ShopName, A.ShowEmpName");
    }
    // The other items split the presented amount by seller: ShowAmt holds the dealer's own car and
    // AlSunAmt a customer's car, with the other left empty.
    return QStringLiteral(
               "A.State, A.BaseNo, A.OldCarNo, A.JesiModelName, A.CarKind, A.ShowDay, A.GoodNo, ") +
           QStringLiteral("CASE WHEN A.SaleGbn = '상사' THEN %1 ELSE '' END AS ShowAmt, "
                          "CASE WHEN A.SaleGbn = '고객' THEN %1 ELSE '' END AS AlSunAmt, ")
               .arg(tenThousand(QStringLiteral("A.ShowAmt"))) +
           QStringLiteral("A.SaleName, A.SaleJumin, A.SaleDay, ") + tenThousand(QStringLiteral("A.SaleAmt")) +
           QStringLiteral(" AS SaleAmt, A.ReturnDay, ") +
           LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Sale")) +
           QStringLiteral(" AS SaleAddr, ") +
           LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Buy")) +
           QStringLiteral(" AS BuyAddr, A.BuyName, A.BuyJumin, ") + margin() + QStringLiteral(", ") + turm() +
           QStringLiteral(", A.ShowEmpName, A.FrameNo, A.RegiDay, A.RegiCommi, A.RegiGbn, A.ManageAmt, ") +
           brokerageCommission();
}

QString selection(const QString &item)
{
    // N17, N24 and MenuItem2 keep every car except the purchase rows themselves, and Excel3 adds
    // no filter. The rest need a sale number, and N21, N22 and N23 narrow it to the dealer's
    // sales, two-sided brokerages, or customers' cars sold to the dealer.
    if (is(item, "N17") || is(item, "N24") || is(item, "MenuItem2"))
        return QStringLiteral(" AND A.State <> '상사매입'");
    if (is(item, "Excel3"))
        return QString();
    QString s = QStringLiteral(" AND IFNULL(A.SaleNo, '') <> ''");
    if (is(item, "N21"))
        s += QStringLiteral(" AND A.SaleGbn = '상사'");
    else if (is(item, "N22"))
        s += QStringLiteral(" AND A.SaleGbn = '고객' AND A.BuyGbn = '고객'");
    else if (is(item, "N23"))
        s += QStringLiteral(" AND A.SaleGbn = '고객' AND A.BuyGbn = '상사'");
    return s;
}

bool known(const QString &item)
{
    for (const char *name : {"N17", "N18", "N20", "N21", "N22", "N23", "N24", "Excel3", "MenuItem2"})
        if (is(item, name))
            return true;
    return false;
}

QString amountValue(const QString &value)
{
    // A zero amount prints empty just like a missing one, and "1235" prints as "1,235".
    return value.isEmpty() || value == QLatin1String("0") ? QString() : LedgerAmountText(value);
}

} // namespace

bool BuildStatutoryQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, int seekGbn,
                         const Dealer &dealer)
{
    if (!known(item))
        return false;
    const bool withPurchase = is(item, "N17") || is(item, "MenuItem2");
    // A car falls in the period when its presented, sale or return day does, and its goods number
    // must be set.
    QString sql =
        QStringLiteral("SELECT ") + columns(item) + QStringLiteral(" FROM V_SaleShop A") +
        (withPurchase ? purchaseJoin() : QString()) +
        QStringLiteral(" WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo "
                       "AND " LEDGER_YEAR_TERM " AND IFNULL(A.GoodNo, '') <> ''") +
        selection(item) + QStringLiteral(" AND A.State <> '삭제' AND (") +
        LedgerListQueries::PeriodTerm(QStringLiteral("A.ShowDay"), period) + QStringLiteral(" OR ") +
        LedgerListQueries::PeriodTerm(QStringLiteral("A.SaleDay"), period) + QStringLiteral(" OR ") +
        LedgerListQueries::PeriodTerm(QStringLiteral("A.ReturnDay"), period) + QLatin1Char(')');
    // seekGbn 1 and 2 keep the cars presented in the period, 3 and 4 those sold in it, and 5 those
    // returned in it, each ordered by that day. 0 keeps all cars ordered by the presented day, and
    // -1 or any other index adds neither a term nor an order.
    switch (seekGbn) {
    case 0:
        sql += QStringLiteral(" ORDER BY A.ShowDay");
        break;
    case 1:
    case 2:
        sql += QStringLiteral(" AND ") + LedgerListQueries::PeriodTerm(QStringLiteral("A.ShowDay"), period) +
               QStringLiteral(" ORDER BY A.ShowDay");
        break;
    case 3:
    case 4:
        sql += QStringLiteral(" AND ") + LedgerListQueries::PeriodTerm(QStringLiteral("A.SaleDay"), period) +
               QStringLiteral(" ORDER BY A.SaleDay");
        break;
    case 5:
        sql += QStringLiteral(" AND ") +
               LedgerListQueries::PeriodTerm(QStringLiteral("A.ReturnDay"), period) +
               QStringLiteral(" ORDER BY A.ReturnDay");
        break;
    default:
        break;
    }
    query.reset();
    query.setSql(sql);
    LedgerListQueries::BindDealer(query, dealer);
    LedgerListQueries::BindPeriod(query, period);
    if (is(item, "MenuItem2"))
        query.bind(QStringLiteral("ShopName"), dealer.shopName);
    return true;
}

std::optional<QString> RepDaejangHostGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    return LedgerListValue(
        rows, name, row, QStringLiteral("Day"), QStringLiteral("."), [&](const QString &value) {
            // Only the first six characters of the deciphered resident number are printed.
            if (name.contains(QLatin1String("Jumin")))
                return value.isEmpty() ? QString() : DecryptText(value).left(6);
            // The turnover days are left empty for a returned car (State 반환).
            if (name == QLatin1String("Turm") &&
                rows.value(row, QStringLiteral("State")) == QStringLiteral("반환"))
                return QString();
            // A field with Amt or Commi in its name, such as ShowAmt, MarginAmt, RegiCommi or
            // BuyCommi, prints through amountValue.
            if (name.contains(QLatin1String("Amt")) || name.contains(QLatin1String("Commi")))
                return amountValue(value);
            return value;
        });
}

std::optional<QString> RepManageGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    const std::optional<QString> value = rows.value(row, name);
    if (!value)
        return std::nullopt;
    // Days print with '-' separators, YYYYMMDD as YYYY-MM-DD; an empty day and every other field
    // print exactly as fetched.
    if (name.contains(QLatin1String("Day")) && !value->isEmpty())
        return LedgerDayText(*value, QStringLiteral("-"));
    return *value;
}

void LedgerPrintStatutory(const LedgerSelection &selection, const QString &item)
{
    if (!known(item))
        return;
    const LedgerPeriod &period = selection.period;
    if (!LedgerPeriodChosen(period))
        return;
    // The index of the ledger state filter picks the day field the query narrows by and orders by.
    const int seekGbn = selection.stateIndex;
    // Excel3 writes the spreadsheet with resident numbers deciphered in full and returns no rows,
    // so it ends at the next check.
    const std::optional<LedgerPrintRows> found = RunLedgerListQuery(
        selection,
        [&](SqlQuery &query) { BuildStatutoryQuery(query, item, period, seekGbn, selection.dealer); },
        is(item, "Excel3") ? LedgerListOutput::MaskedSheet : LedgerListOutput::Report,
        QStringLiteral("중고자동차매매관리대장"));
    if (!found)
        return;
    const LedgerPrintRows &rows = *found;
    const QString serchDay = QStringLiteral("조회기간:") + LedgerPeriodText(period);
    if (is(item, "MenuItem2")) {
        Report report(Report::resourcePath(QStringLiteral("RepManage")));
        report.object(QStringLiteral("SerchDay")).setText(ReportText(serchDay));
        // For a dealer whose govNo is "14", the title cell reads 기록자인 at size 10, MJesi is hidden,
        // and JesiGbn gets the text [ShowEmpName].
        if (selection.dealer.govNo == QLatin1String("14")) {
            ReportObject &title = report.object(QStringLiteral("MTitle"));
            title.setFontSize(10);
            title.setText(QStringLiteral("기록자인"));
            report.object(QStringLiteral("MJesi")).setVisible(false);
            report.object(QStringLiteral("JesiGbn")).setText(QStringLiteral("[ShowEmpName]"));
        }
        report.setRowCount(rows.count());
        report.setValueCallback(
            [rows](const QString &name, int row) { return RepManageGetValue(rows, name, row); });
        ShowLedgerReport(selection.owner, report);
        return;
    }
    Report report(Report::resourcePath(QStringLiteral("RepDaejangHost")));
    report.object(QStringLiteral("SerchDay")).setText(ReportText(serchDay));
    // The row count is also shown in the header, so 42 fetched rows appear as 조회열수:42.
    report.object(QStringLiteral("SeekCount"))
        .setText(QStringLiteral("조회열수:") + QString::number(rows.count()));
    report.setRowCount(rows.count());
    report.setValueCallback(
        [rows](const QString &name, int row) { return RepDaejangHostGetValue(rows, name, row); });
    ShowLedgerReport(selection.owner, report);
}
