/*
 * Fills and shows the dealer-management lists in two report forms: the dealer preview
 * RepListSangsa and the association preview RepListJohap. A table of six lists links each list's
 * screen, spreadsheet and association items to its titles and usage-log text, and listOf finds the
 * entry for any of the three items. The two print functions check the period and run the statement
 * LedgerListQueries builds for the item. They then fill the report through FillRepListSangsa or
 * FillRepListJohap and preview it. The fill functions hand the report a value callback that holds
 * its own copy of the rows.
 */
#include "ledger/LedgerManageLists.h"

#include "data/SqlQuery.h"
#include "ledger/LedgerListQueries.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace {

// One list of the management menu: its three items and texts.
struct ManageList
{
    // The three menu item names of the list, all matched by listOf.
    const char *screen;
    const char *sheet;
    const char *johap;
    // title heads the dealer report and names the query run, serchTitle labels the period in both
    // reports, and johapTitle heads the association report.
    const char *title;
    const char *serchTitle;
    const char *johapTitle;
    // Action text of the usage-log row after the screen preview; nullptr writes none.
    const char *action;
};

// Six lists in menu order; the last has no action, so its previews write no usage-log row.
const ManageList kLists[] = {
    {"N54", "N55", "N56", "상사 매입차량 조회 리스트", "매입기간:", "상사 매입차량 조회 리스트",
     "대장인쇄,매입전체,화면"},
    {"N57", "N58", "N59", "상사 매입차량 판매(매출) 차량 조회 리스트",
     "판매(매출)기간:", "상사 매입차량 판매(매출) 조회 리스트", "대장인쇄,매출전체,화면"},
    {"N60", "N61", "N62", "상사 알선차량 매매(알선위탁) 차량 조회 리스트",
     "판매(알선)기간:", "상사 알선차량 매매(알선위탁) 조회 리스트", "대장인쇄,알선전체,화면"},
    {"N63", "N64", "N65", "상사 매매(매출/알선) 차량 조회 리스트",
     "판매(매출/알선)기간:", "상사 매매(매출/알선) 조회 리스트", "대장인쇄,매출/알선,화면"},
    {"N66", "N67", "N68", "상사 매입/매출 차량 조회 리스트",
     "매입/매출기간:", "상사 매입/매출 차량 조회 리스트", "대장인쇄,매입/매출,화면"},
    {"N69", "N70", "N71", "상사 매입차량(상사제시차량) 조회 리스트",
     "제시기간:", "상사 매입차량(상사제시차량) 조회 리스트", nullptr},
};

// Linear search over all three items of each list. An item of no list gives nullptr, which every
// caller treats as nothing to do.
const ManageList *listOf(const QString &item)
{
    for (const ManageList &list : kLists)
        if (item == QLatin1String(list.screen) || item == QLatin1String(list.sheet) ||
            item == QLatin1String(list.johap))
            return &list;
    return nullptr;
}

// Formats a won total through LedgerAmountText, which takes the number as text.
QString amount(qint64 won)
{
    return LedgerAmountText(QString::number(won));
}

// The longest start of text that fits into the memo's width in its font.
QString fitToMemo(const QString &text, const ReportObject &memo)
{
    // A 1x1 image set to 40 dots per mm fixes the metrics' resolution, so text widths come out in
    // the same dots as the memo width scaled by that factor.
    constexpr double dotsPerMm = 40;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(dotsPerMm * 1000));
    device.setDotsPerMeterY(int(dotsPerMm * 1000));
    const QFontMetricsF metrics(memo.font().toQFont(), &device);
    // One unit of the memo's width is kept as a margin; e.g. a width of 30 gives room (30 - 1) *
    // 40 = 1160 dots.
    const double room = (memo.width() - 1) * dotsPerMm;
    QString cut = text;
    // Characters are dropped from the end one at a time until the text fits; if not even one
    // character fits, the result is empty.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > room)
        cut.chop(1);
    return cut;
}

} // namespace

ManageListTotals SumManageList(const LedgerPrintRows &rows)
{
    // Each total is one column sum by query column name, so these names must match
    // BuildManageQuery's aliases.
    return {LedgerColumnSum(rows, QStringLiteral("매입/매도금액")),
            LedgerColumnSum(rows, QStringLiteral("알선수수료")),
            LedgerColumnSum(rows, QStringLiteral("등록대행료")),
            LedgerColumnSum(rows, QStringLiteral("이익금")), LedgerColumnSum(rows, QStringLiteral("관리비"))};
}

void FillRepListSangsa(Report &report, const QString &item, const LedgerPeriod &period,
                       const LedgerPrintRows &rows, const Dealer &dealer)
{
    const ManageList *list = listOf(item);
    if (!list)
        return;
    // One-line plate cell, or the old plate over the new one for association 12's purchase lists.
    const bool twoLines =
        dealer.govNo == QLatin1String("12") && (item == QLatin1String("N54") || item == QLatin1String("N66"));
    ReportObject &plate = report.object(QStringLiteral("Memo22"));
    ReportObject &newPlate = report.object(QStringLiteral("Memo43"));
    // The left edge is set every time. The top is 0.1 for two lines or 1.9 for one, so a single
    // plate sits lower in the cell.
    plate.setLeft(7);
    plate.setTop(twoLines ? 0.1 : 1.9);
    newPlate.setText(twoLines ? QStringLiteral("[신차량번호]") : QString());
    newPlate.setVisible(twoLines);

    report.object(QStringLiteral("Title")).setText(QString::fromUtf8(list->title));
    report.object(QStringLiteral("SerchTitle")).setText(QString::fromUtf8(list->serchTitle));
    report.object(QStringLiteral("SerchDay")).setText(LedgerPeriodText(period));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer.shopShortName));
    const ManageListTotals totals = SumManageList(rows);
    report.object(QStringLiteral("SumSaleAmt")).setText(amount(totals.saleAmt));
    report.object(QStringLiteral("SumAlsunAmt")).setText(amount(totals.alsunAmt));
    report.object(QStringLiteral("SumRegiCommi")).setText(amount(totals.regiCommi));
    report.object(QStringLiteral("SumProfitAmt")).setText(amount(totals.profitAmt));
    report.object(QStringLiteral("SumManageAmt")).setText(amount(totals.manageAmt));
    // The row count and value callback feed the report rows. The callback captures rows by value,
    // so the report keeps its data after this function returns.
    report.setRowCount(rows.count());
    // Association 11's model names keep to the width of their cell.
    if (dealer.govNo == QLatin1String("11")) {
        // The model memo is copied by value, so the callback measures against the font and width
        // it has at this point.
        const ReportObject model = report.object(QStringLiteral("Memo23"));
        // Only the 차명 field is trimmed; every other name, and a name with no value, passes through
        // unchanged.
        report.setValueCallback([rows, model](const QString &name, int row) -> std::optional<QString> {
            const std::optional<QString> value = RepSilJuckMemeGetValue(rows, name, row);
            if (value && name == QStringLiteral("차명"))
                return fitToMemo(*value, model);
            return value;
        });
    } else {
        report.setValueCallback(
            [rows](const QString &name, int row) { return RepSilJuckMemeGetValue(rows, name, row); });
    }
}

void FillRepListJohap(Report &report, const QString &item, const LedgerPeriod &period,
                      const LedgerPrintRows &rows, const QByteArray &stamp, const QString &chairMan,
                      const Dealer &dealer)
{
    const ManageList *list = listOf(item);
    if (!list)
        return;
    // Memo18 is shown for govNo "12" on N56 and N68 only, the cases where BuildJohapQuery adds the
    // 신차량번호 column.
    report.object(QStringLiteral("Memo18"))
        .setVisible(dealer.govNo == QLatin1String("12") &&
                    (item == QLatin1String("N56") || item == QLatin1String("N68")));
    report.object(QStringLiteral("Title")).setText(QString::fromUtf8(list->johapTitle));
    report.object(QStringLiteral("SerchTitle")).setText(QString::fromUtf8(list->serchTitle));
    report.setPictureData(QStringLiteral("Stamp"), stamp);
    report.object(QStringLiteral("SerchDay")).setText(LedgerPeriodText(period));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer.shopShortName));
    report.object(QStringLiteral("PsChairMan")).setText(ReportText(chairMan));
    // The intro sentence embeds the association name from the dealer record.
    report.object(QStringLiteral("Intro"))
        .setText(ReportText(
            QStringLiteral("※ 본 신고자료는") + dealer.govName +
            QStringLiteral("에서 각 회원사에 보급한 자동차매매관리 시스템에서 출력된 현황입니다.")));
    report.setRowCount(rows.count());
    report.setValueCallback(
        [rows](const QString &name, int row) { return RepSilJuckMemeGetValue(rows, name, row); });
}

void LedgerPrintManageList(const LedgerSelection &selection, const QString &item)
{
    const ManageList *list = listOf(item);
    // Association items are rejected here; LedgerPrintJohapList handles them.
    if (!list || item == QLatin1String(list->johap))
        return;
    const LedgerPeriod &period = selection.period;
    // Without a chosen period nothing is queried.
    if (!LedgerPeriodChosen(period))
        return;
    // The spreadsheet item runs the same statement with sheet output, and the list title names the
    // output.
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection,
        [&](SqlQuery &query) { LedgerListQueries::BuildManageQuery(query, item, period, selection.dealer); },
        item == QLatin1String(list->sheet) ? LedgerListOutput::Sheet : LedgerListOutput::Report,
        QString::fromUtf8(list->title));
    // When RunLedgerListQuery returns nothing, there is no report to fill.
    if (!rows)
        return;
    Report report(Report::resourcePath(QStringLiteral("RepListSangsa")));
    FillRepListSangsa(report, item, period, *rows, selection.dealer);
    // The usage-log row is written only when ShowLedgerReport returns true and the list has an
    // action text.
    if (ShowLedgerReport(selection.owner, report) && list->action)
        WriteLedgerUsageLog(selection, QString::fromUtf8(list->action));
}

void LedgerPrintJohapList(const LedgerSelection &selection, const QString &item)
{
    const ManageList *list = listOf(item);
    // Only the association item of a list passes.
    if (!list || item != QLatin1String(list->johap))
        return;
    const LedgerPeriod &period = selection.period;
    if (!LedgerPeriodChosen(period))
        return;
    QByteArray stamp;
    QString chairMan;
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection,
        [&](SqlQuery &query) { LedgerListQueries::BuildJohapQuery(query, item, period, selection.dealer); },
        LedgerListOutput::Report, {},
        [&](const SqlQuery &first) {
            // Only the first row is read; the join puts the same stamp and chairman on every row.
            stamp = first.value(QStringLiteral("DocStamp")).toByteArray();
            chairMan = first.str(QStringLiteral("PsChairMan"));
        });
    if (!rows)
        return;
    Report report(Report::resourcePath(QStringLiteral("RepListJohap")));
    FillRepListJohap(report, item, period, *rows, stamp, chairMan, selection.dealer);
    ShowLedgerReport(selection.owner, report);
}
