/*
 * Lists the dealer's own cars sold to customers in a period as the 판매신고자료, either in the tax
 * office form (N25 preview, N28 spreadsheet) or in the dealer's file form (N26 preview, N29
 * spreadsheet). LedgerPrintSaleReport checks the item and the period, then hands
 * BuildSaleReportQuery to RunLedgerListQuery. For a preview item it fills that form's report,
 * whose value callback reads the fetched rows through one of two handlers. Both handlers share
 * saleReportValue and differ only in the date word and the amount words.
 */
#include "ledger/LedgerSaleReport.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerYearTerm.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

// N25 and N28 take the tax office form, which carries the dealer's name, representative and
// business number on every row.
bool taxOffice(const QString &item)
{
    return item == QLatin1String("N25") || item == QLatin1String("N28");
}

// These are the four items this file answers; any other item makes the query builder return false
// and the print do nothing.
bool known(const QString &item)
{
    return taxOffice(item) || item == QLatin1String("N26") || item == QLatin1String("N29");
}

QString number(const QString &column)
{
    // NULLIF turns an empty amount text into NULL before the cast, so an empty text counts as
    // missing rather than as a number.
    return QStringLiteral("CAST(NULLIF(%1, '') AS DECIMAL(20,4))").arg(column);
}

// The shared rules of both handlers: the date word and the amount words differ.
std::optional<QString> saleReportValue(const LedgerPrintRows &rows, const QString &name, int row,
                                       const char *dateWord, std::initializer_list<const char *> amountWords)
{
    // Date fields are written with '.' between their parts. The resident-number check comes before
    // the amount words, so a 주민 field is deciphered in full and never scaled. An amount such as 금액
    // "12345000" is 1234.5 ten-thousands, rounded to "1235".
    return LedgerListValue(rows, name, row, QString::fromUtf8(dateWord), QStringLiteral("."),
                           [&](const QString &value) {
                               if (name.contains(QStringLiteral("주민")))
                                   return value.isEmpty() ? QString() : DecryptText(value);
                               for (const char *word : amountWords)
                                   if (name.contains(QString::fromUtf8(word)))
                                       return LedgerTenThousandText(value);
                               return value;
                           });
}

} // namespace

bool BuildSaleReportQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period,
                          const Dealer &dealer)
{
    if (!known(item))
        return false;
    // The tax office form joins kind and model into one cell (a missing part as empty) and takes
    // the dealer's fields from parameters. The dealer's file form adds 수수료 as both commissions
    // summed, with a missing one as 0, and 이익금 as sale minus presented amount: 12,000,000 −
    // 11,500,000 gives 500000.
    const QString columns =
        taxOffice(item)
            ? QStringLiteral(
                  "CONCAT(IFNULL(A.CarKind, ''), '/', IFNULL(A.JesiModelName, '')) AS `차종/차명`, "
                  "A.OldCarNo AS `차량번호`, A.YYMM AS `연식`, A.SaleJumin AS `매도인주민번호`, "
                  ":ShopName AS `상호(법인명)`, :TopName AS `대표자`, :WorkNo AS `사업자번호`, "
                  "A.SaleDay AS `판매일`, A.SaleAmt AS `판매금액`")
            : QStringLiteral("A.CarKind AS `차종`, A.JesiModelName AS `차명`, A.OldCarNo AS `차량번호`, "
                             "A.YYMM AS `연식`, A.BuyName AS `성명`, A.SaleJumin AS `매도인주민번호`, "
                             "CASE WHEN A.SaleGbn = '고객' THEN '알선' ELSE '매매' END AS `구분`, "
                             "A.SaleDay AS `매도일`, A.SaleAmt AS `금액`, ") +
                  QStringLiteral(
                      "ROUND(IFNULL(%1, 0) + IFNULL(%2, 0), 0) AS `수수료`, ROUND(%3 - %4, 0) AS `이익금`")
                      .arg(number(QStringLiteral("A.SaleCommi")), number(QStringLiteral("A.BuyCommi")),
                           number(QStringLiteral("A.SaleAmt")), number(QStringLiteral("A.ShowAmt")));
    query.reset();
    // Only cars the dealer sold itself (SaleGbn 상사) to customers (BuyGbn 고객) are kept; each must
    // have a sale number, not be deleted, and fall in the year term and the sale day's period,
    // oldest sale first.
    query.setSql(QStringLiteral("SELECT ") + columns +
                 QStringLiteral(" FROM V_SaleShop A WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo "
                                "AND " LEDGER_YEAR_TERM " AND IFNULL(A.SaleNo, '') <> '' "
                                "AND A.State <> '삭제' AND A.SaleGbn = '상사' AND A.BuyGbn = '고객' AND ") +
                 LedgerListQueries::PeriodTerm(QStringLiteral("A.SaleDay"), period) +
                 QStringLiteral(" ORDER BY A.SaleDay ASC"));
    LedgerListQueries::BindDealer(query, dealer);
    LedgerListQueries::BindPeriod(query, period);
    // The shop parameters appear only in the tax office columns, so they are bound only for that
    // form.
    if (taxOffice(item)) {
        query.bind(QStringLiteral("ShopName"), dealer.shopName);
        query.bind(QStringLiteral("TopName"), dealer.topName);
        query.bind(QStringLiteral("WorkNo"), dealer.workNo);
    }
    return true;
}

std::optional<QString> RepSaleSaeMuSingoGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    return saleReportValue(rows, name, row, "판매일", {"금액"});
}

std::optional<QString> RepSaleSangsaGetValue(const LedgerPrintRows &rows, const QString &name, int row)
{
    return saleReportValue(rows, name, row, "매도일", {"금액", "수수료", "이익금"});
}

void LedgerPrintSaleReport(const LedgerSelection &selection, const QString &item)
{
    if (!known(item))
        return;
    const LedgerPeriod &period = selection.period;
    if (!LedgerPeriodChosen(period))
        return;
    // N28 and N29 go to a spreadsheet, for which RunLedgerListQuery returns no rows, so those
    // items end at the next check; an empty result ends there as well.
    const std::optional<LedgerPrintRows> found = RunLedgerListQuery(
        selection, [&](SqlQuery &query) { BuildSaleReportQuery(query, item, period, selection.dealer); },
        item == QLatin1String("N28") || item == QLatin1String("N29") ? LedgerListOutput::Sheet
                                                                     : LedgerListOutput::Report,
        taxOffice(item) ? QStringLiteral("매매용자동차 판매신고자료 (세무서용)")
                        : QStringLiteral("매매용자동차 판매신고자료 (상사관리용)"));
    if (!found)
        return;
    const LedgerPrintRows &rows = *found;
    const bool tax = taxOffice(item);
    Report report(
        Report::resourcePath(tax ? QStringLiteral("RepSaleSaeMuSingo") : QStringLiteral("RepSaleSangsa")));
    // Only the dealer's file form has header objects for the period and the dealer; the tax office
    // form carries those values in its rows.
    if (tax) {
        report.setValueCallback(
            [rows](const QString &name, int row) { return RepSaleSaeMuSingoGetValue(rows, name, row); });
    } else {
        report.object(QStringLiteral("SerchDay")).setText(LedgerPeriodText(period));
        report.object(QStringLiteral("ShopName")).setText(ReportText(selection.dealer.shopName));
        report.object(QStringLiteral("TopName")).setText(ReportText(selection.dealer.topName));
        report.object(QStringLiteral("WorkNo")).setText(ReportText(selection.dealer.workNo));
        report.setValueCallback(
            [rows](const QString &name, int row) { return RepSaleSangsaGetValue(rows, name, row); });
    }
    // The report asks the callback for rows 0 to count − 1, so with 3 fetched rows it reads rows
    // 0, 1 and 2 from its own captured copy.
    report.setRowCount(rows.count());
    // The usage-log row is written only when the preview was actually shown.
    if (ShowLedgerReport(selection.owner, report))
        WriteLedgerUsageLog(selection, tax ? QStringLiteral("대장인쇄,판매신고자료,화면(세무서용)")
                                           : QStringLiteral("대장인쇄,판매신고자료,화면(상사관리용)"));
}
