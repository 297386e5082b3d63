/*
 * Prints the stock, scrap and export lists of the ledger through a single report, RepState.
 * LedgerPrintStateList maps the menu item to its list, checks the part of the period that list
 * needs and fetches the rows with RunLedgerListQuery. For a screen item, FillRepState then sets
 * the headers, the row count and the value callback before the preview; a spreadsheet item ends
 * once the rows are written.
 */
#include "ledger/LedgerStateLists.h"

#include "app/UMain.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerListQueries.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

enum class StateList
{
    None,
    Stock,
    Scrap,
    Export
};

// Each list has a screen item and a spreadsheet item; an unknown item gives None, which makes the
// print return at once.
StateList listOf(const QString &item)
{
    if (item == QLatin1String("MenuItem7") || item == QLatin1String("MenuItem8"))
        return StateList::Stock;
    if (item == QLatin1String("N50") || item == QLatin1String("N51"))
        return StateList::Scrap;
    if (item == QLatin1String("N52") || item == QLatin1String("N53"))
        return StateList::Export;
    return StateList::None;
}

QString sheetTitle(StateList list)
{
    switch (list) {
    case StateList::Stock:
        return QStringLiteral("재고현황");
    case StateList::Scrap:
        return QStringLiteral("폐차현황");
    case StateList::Export:
    case StateList::None:
        break;
    }
    // None shares the export title here, just as it shares the export headers in FillRepState.
    return QStringLiteral("수출현황");
}

bool sheetItem(const QString &item)
{
    return item == QLatin1String("MenuItem8") || item == QLatin1String("N51") || item == QLatin1String("N53");
}

void focusMainEndDay()
{
    // Puts the cursor in the search panel's end day so the missing bound can be typed at once.
    FocusMainSearch(MainSearchField::EndDay);
}

} // namespace

void FillRepState(Report &report, const QString &item, const LedgerPeriod &period,
                  const LedgerPrintRows &rows, const Dealer &dealer)
{
    const StateList list = listOf(item);
    const QString periodText = LedgerPeriodText(period);
    QString serchDay, title, dayColumn;
    switch (list) {
    // The stock list is taken as of one day, so its header shows only the end day, YYYYMMDD as
    // 기준일:YYYY-MM-DD; the scrap and export headers show the whole period.
    case StateList::Stock:
        serchDay = QStringLiteral("기준일:") + LedgerDayText(period.endDay, QStringLiteral("-"));
        title = QStringLiteral(" 제  시  재  고  현  황 ");
        dayColumn = QStringLiteral("최초등록일");
        break;
    case StateList::Scrap:
        serchDay = QStringLiteral("폐차기간:") + periodText;
        title = QStringLiteral("폐 차 현 황");
        dayColumn = QStringLiteral("폐차(매도)일");
        break;
    case StateList::Export:
    case StateList::None:
        serchDay = QStringLiteral("수출기간:") + periodText;
        title = QStringLiteral("수 출 현 황");
        dayColumn = QStringLiteral("수출(매도)일");
        break;
    }
    report.object(QStringLiteral("SerchDay")).setText(serchDay);
    report.object(QStringLiteral("Title")).setText(title);
    report.object(QStringLiteral("StateTitle")).setText(dayColumn);
    report.object(QStringLiteral("SaleDay")).setText(QLatin1Char('[') + dayColumn + QLatin1Char(']'));
    // The presenter column is titled 매수인 only on the export list of a dealer whose govNo is "10";
    // every other case keeps 제시자.
    report.object(QStringLiteral("Memo10"))
        .setText(list == StateList::Export && dealer.govNo == QLatin1String("10") ? QStringLiteral("매수인")
                                                                                  : QStringLiteral("제시자"));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer.shopShortName));
    report.setRowCount(rows.count());
    report.setValueCallback(
        [rows](const QString &name, int row) { return RepSilJuckMemeGetValue(rows, name, row); });
}

void LedgerPrintStateList(const LedgerSelection &selection, const QString &item)
{
    const StateList list = listOf(item);
    if (list == StateList::None)
        return;
    const LedgerPeriod &period = selection.period;
    // Scrap and export need at least one bound of the period. The stock list needs only the end
    // day and runs with an empty start day.
    if (list != StateList::Stock && period.isEmpty()) {
        StyledShowMessage(QStringLiteral("폐차/수출 현황는 조회 기간을 선택해 주세요.."), 4);
        return;
    }
    if (list == StateList::Stock && period.endDay.isEmpty()) {
        StyledShowMessage(QStringLiteral("검색기간 만료일을 입력하셔야 재고현황 인쇄가 가능 합니다..\r\r"
                                         "상단의 검색기간만료일을 입력하세요.."),
                          4);
        focusMainEndDay();
        return;
    }
    const std::optional<LedgerPrintRows> rows = RunLedgerListQuery(
        selection,
        [&](SqlQuery &query) { LedgerListQueries::BuildStateQuery(query, item, period, selection.dealer); },
        sheetItem(item) ? LedgerListOutput::Sheet : LedgerListOutput::Report, sheetTitle(list));
    if (!rows)
        return;
    Report report(Report::resourcePath(QStringLiteral("RepState")));
    FillRepState(report, item, period, *rows, selection.dealer);
    ShowLedgerReport(selection.owner, report);
}
