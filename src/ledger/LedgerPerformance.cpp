/*
 * Builds and prints the sales-performance lists: dealer-sold and brokered cars, each split by
 * payment kind into cash, instalment and card. A table of six lists carries each list's items,
 * payment kind, brokered flag and report texts, and PerformanceListOf finds the entry for a screen
 * or spreadsheet item. BuildPerformanceQuery turns the entry into one statement over V_SaleShop.
 * LedgerPrintPerformance runs that statement, sums six columns into the RepSilJuckMeme totals,
 * previews the report and logs its use.
 */
#include "ledger/LedgerPerformance.h"

#include "data/SqlQuery.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerPrints.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

// Each payment kind is bound as :PayKind and compared with SalePayGbn; it also chooses which
// amount fills 결제구분금액.
const PerformanceList kLists[] = {
    {"N37", "N38", "N30", "매매현금", false, "현금", "매매(매입)차량 현금판매 현황", "현금금액"},
    {"N39", "N40", "N31", "매매할부", false, "현금+할부", "매매(매입)차량 할부판매 현황", "할부금액"},
    {"N42", "N43", "N32", "매매카드", false, "현금+카드", "매매(매입)차량 카드판매 현황", "카드금액"},
    {"N44", "N45", "N34", "알선현금", true, "현금", "알선(위탁)차량 현금판매 현황", "현금금액"},
    {"N46", "N47", "N35", "알선할부", true, "현금+할부", "알선(위탁)차량차량 할부판매 현황", "할부금액"},
    {"N48", "N49", "N36", "알선카드", true, "현금+카드", "알선(위탁)차량차량 카드판매 현황", "카드금액"},
};

// An amount text as a number; an empty text is missing.
QString number(const QString &column)
{
    return QStringLiteral("CAST(NULLIF(%1, '') AS DECIMAL(20,4))").arg(column);
}

// A missing amount counts as 0.
QString orZero(const QString &column)
{
    // Wraps the cast so an empty or NULL amount enters sums and differences as 0.
    return QStringLiteral("IFNULL(%1, 0)").arg(number(column));
}

} // namespace

// Only the screen and sheet items of an entry are matched, and the entry is returned by value.
std::optional<PerformanceList> PerformanceListOf(const QString &item)
{
    for (const PerformanceList &list : kLists)
        if (item == QLatin1String(list.screenItem) || item == QLatin1String(list.sheetItem))
            return list;
    return std::nullopt;
}

// Writes the table's length, six, to *count, so count must point to an int.
const PerformanceList *PerformanceLists(int *count)
{
    *count = int(std::size(kLists));
    return kLists;
}

bool IsPerformanceSheetItem(const QString &item)
{
    const std::optional<PerformanceList> list = PerformanceListOf(item);
    // True only for a known list's sheet item; screen items and unknown items give false.
    return list && item == QLatin1String(list->sheetItem);
}

bool BuildPerformanceQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period,
                           const Dealer &dealer)
{
    const std::optional<PerformanceList> list = PerformanceListOf(item);
    if (!list)
        return false;
    // Cash is the sale amount less the card and capital amounts, with any missing amount as 0;
    // e.g. SaleAmt '20000000', CardAmt '' and CapitalAmt '5000000' give 15000000.
    const QString cash = QStringLiteral("ROUND(%1 - %2 - %3, 0)")
                             .arg(orZero(QStringLiteral("A.SaleAmt")), orZero(QStringLiteral("A.CardAmt")),
                                  orZero(QStringLiteral("A.CapitalAmt")));
    const QString payKind = QString::fromUtf8(list->payKind);
    // 현금 takes the cash expression, 현금+할부 takes the capital amount, and any other kind takes the
    // card amount.
    const QString payAmount = payKind == QStringLiteral("현금")        ? cash
                              : payKind == QStringLiteral("현금+할부") ? QStringLiteral("A.CapitalAmt")
                                                                       : QStringLiteral("A.CardAmt");
    QString owners;
    // For brokered cars the sale row itself holds the previous owner. 이익금 carries both
    // commissions, which the report heads as 알선수수료.
    if (list->brokered) {
        owners = QStringLiteral("A.SaleName AS `전소유자`, A.SaleJumin AS `전소유자주민번호`, "
                                "ROUND(%1 + %2, 0) AS `이익금`, ")
                     .arg(orZero(QStringLiteral("A.SaleCommi")), orZero(QStringLiteral("A.BuyCommi"))) +
                 LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Sale")) +
                 QStringLiteral(" AS `전소유자주소`");
    } else {
        // For dealer sales the previous owner comes from B, the dealer's 상사매입 row with the same
        // BaseNo joined below, and is NULL when no such row exists. Profit is the sale amount
        // minus the presentation amount.
        owners = QStringLiteral("B.SaleName AS `전소유자`, B.SaleJumin AS `전소유자주민번호`, ") +
                 LedgerListQueries::AddressTerm(QStringLiteral("B"), QStringLiteral("Sale")) +
                 QStringLiteral(" AS `전소유자주소`, ROUND(%1 - %2, 0) AS `이익금`")
                     .arg(orZero(QStringLiteral("A.SaleAmt")), orZero(QStringLiteral("A.ShowAmt")));
    }
    const QString sql =
        QStringLiteral("SELECT A.SalePayGbn AS `결제구분`, A.SaleDay AS `판매일`, A.ConNo AS `계약서번호`, "
                       "A.OldCarNo AS `차량번호`, A.JesiModelName AS `차명`, A.YYMM AS `연식`, "
                       "A.CarKind AS `차종`, A.ShowAmt AS `매입금액`, A.SaleAmt AS `매출금액`, "
                       "A.RegiCommi AS `등록대행료`, ") +
        cash + QStringLiteral(" AS `현금`, ") + payAmount + QStringLiteral(" AS `결제구분금액`, ") + owners +
        QStringLiteral(", A.BuyName AS `매수인`, A.BuyJumin AS `매수인주민번호`, ") +
        LedgerListQueries::AddressTerm(QStringLiteral("A"), QStringLiteral("Buy")) +
        QStringLiteral(" AS `매수인주소` FROM V_SaleShop A") +
        (list->brokered ? QString()
                        : QStringLiteral(" LEFT JOIN V_SaleShop B ON B.GovNo = :GovNo AND B.ShopNo = :ShopNo "
                                         "AND B.State = '상사매입' AND B.BaseNo = A.BaseNo")) +
        QStringLiteral(" WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND A.State <> '상사매입' "
                       "AND A.State <> '삭제' AND IFNULL(A.SaleNo, '') <> '' AND ") +
        (list->brokered ? QStringLiteral("A.SaleGbn = '고객' AND A.BuyGbn = '고객'")
                        : QStringLiteral("A.SaleGbn = '상사'")) +
        QStringLiteral(" AND ") + LedgerListQueries::PeriodTerm(QStringLiteral("A.SaleDay"), period) +
        QStringLiteral(" AND A.SalePayGbn = :PayKind ORDER BY A.SaleDay ASC");
    query.reset();
    query.setSql(sql);
    // Only GovNo, ShopNo, PayKind and the period days are bound, the only placeholders this
    // statement names.
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    query.bind(QStringLiteral("PayKind"), payKind);
    LedgerListQueries::BindPeriod(query, period);
    return true;
}

void LedgerPrintPerformance(const LedgerSelection &selection, const QString &item)
{
    const std::optional<PerformanceList> list = PerformanceListOf(item);
    if (!list)
        return;
    const LedgerPeriod &period = selection.period;
    if (!LedgerPeriodChosen(period))
        return;
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection, [&](SqlQuery &query) { BuildPerformanceQuery(query, item, period, selection.dealer); },
        IsPerformanceSheetItem(item) ? LedgerListOutput::Sheet : LedgerListOutput::Report,
        QString::fromUtf8(list->title));
    if (!rows)
        return;

    Report report(Report::resourcePath(QStringLiteral("RepSilJuckMeme")));
    // Each pair names a total memo and the query column summed into it; the column names must
    // match BuildPerformanceQuery's aliases.
    for (const auto &[memo, field] :
         {std::pair{"SumShowAmt", "매입금액"}, std::pair{"SumSaleAmt", "매출금액"},
          std::pair{"SumMarjinAmt", "이익금"}, std::pair{"SumCommi", "등록대행료"},
          std::pair{"SumMoney", "현금"}, std::pair{"SumPayGbn", "결제구분금액"}})
        report.object(QLatin1String(memo))
            .setText(LedgerAmountText(QString::number(LedgerColumnSum(*rows, QString::fromUtf8(field)))));
    report.object(QStringLiteral("Title")).setText(ReportText(QString::fromUtf8(list->title)));
    report.object(QStringLiteral("PayGbn")).setText(ReportText(QString::fromUtf8(list->payCaption)));
    // The period caption and the two column headings below change with the brokered flag.
    report.object(QStringLiteral("SerchDay"))
        .setText(ReportText(
            (list->brokered ? QStringLiteral("알선(위탁)기간:") : QStringLiteral("매매(판매)기간:")) +
            LedgerPeriodText(period)));
    report.object(QStringLiteral("MarjinTitle"))
        .setText(list->brokered ? QStringLiteral("알선수수료") : QStringLiteral("이익금"));
    report.object(QStringLiteral("SaleTitle"))
        .setText(list->brokered ? QStringLiteral("매도인 정보") : QStringLiteral("매입전 소유자"));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(selection.dealer.shopShortName));
    report.setRowCount(rows->count());
    // The rows are copied into the callback, so the report keeps its own data.
    report.setValueCallback(
        [rows = *rows](const QString &name, int row) { return RepSilJuckMemeGetValue(rows, name, row); });
    // The usage log is written only when ShowLedgerReport returns true.
    if (!ShowLedgerReport(selection.owner, report))
        return;
    WriteLedgerUsageLog(selection, QStringLiteral("대장인쇄,판매실적현황,") +
                                       QString::fromUtf8(list->caption) + QStringLiteral(",화면"));
}
