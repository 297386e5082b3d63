#pragma once

#include "data/Dealer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class Report;
class SqlQuery;

// The report mechanism of the ledger's prints: a report reads row r of its fetched rows in the report's
// value callback ("No" = r + 1), so preparing a report twice gives the same pages.

// The rows a print fetched, by field name and row index.
struct LedgerPrintRows
{
    QStringList fields;
    QList<QStringList> rows;

    static LedgerPrintRows fromQuery(const SqlQuery &query);
    int count() const { return int(rows.size()); }
    // Index of the field of exactly that name; -1 when none.
    int indexOf(const QString &field) const { return int(fields.indexOf(field)); }
    // The value of row r of a field; nullopt for a name no field has.
    std::optional<QString> value(int row, const QString &field) const;
};

// The period of the main window's search panel ("YYYYMMDD"; either may be empty).
struct LedgerPeriod
{
    QString startDay;
    QString endDay;
    bool isEmpty() const { return startDay.isEmpty() && endDay.isEmpty(); }
};
LedgerPeriod MainSearchPeriod();

// The ledger's columns a print reads by its own choice (the search list reads every column by the name
// its report asks for).
enum class LedgerColumn
{
    BaseNo,
    GoodNo,
    State
};

// What the ledger's prints read from the window, read once when a print is chosen: the dealer, the
// state and deal filters, the period of the search panel and the grid's rows.
struct LedgerSelection
{
    Dealer dealer;
    // "대장상태" and "거래구분": item index (-1 none) and text.
    int stateIndex = -1;
    QString stateText;
    int detailIndex = -1;
    QString detailText;
    QString seekCount; // the count of the cars found, as shown
    LedgerPeriod period;
    QString employee; // the search panel's employee name, trimmed
    // The grid's data rows (grid row 1 is row 0), a field per column by the column's field name.
    LedgerPrintRows rows;
    int selectedRow = -1;
    // The window the prints' messages and previews belong to (may be null), and where a print shows
    // the text of its statement (may be empty).
    QWidget *owner = nullptr;
    std::function<void(const QString &)> showQueryText;

    // Row r's cell of a column; empty for a row or a column the grid does not have.
    QString cell(int row, LedgerColumn column) const;
    QString selected(LedgerColumn column) const { return cell(selectedRow, column); }
};

// False, after "조회기간을 선택해 주세요..", when both bounds of the period are empty.
bool LedgerPeriodChosen(const LedgerPeriod &period);
// "YYYY-MM-DD~YYYY-MM-DD" of the period (an empty bound stays empty).
QString LedgerPeriodText(const LedgerPeriod &period);

// Where a ledger list's rows go.
enum class LedgerListOutput
{
    Report,     // fetched for a report
    Sheet,      // written to the spreadsheet program as stored
    MaskedSheet // written with resident numbers deciphered in full (ExportDataSetToSheetMasked "Y")
};
// Runs a list's statement on DM->QryGov: hour-glass, the statement's text into the ledger's memo,
// errors through the action guard. No row: "조회내역이 없습니다.". A sheet is named after sheetTitle, the
// list's title. Returns the rows only for a report
// with at least one row; firstRow, if given, reads the query on its first row before it is closed. The
// query is closed in every case.
std::optional<LedgerPrintRows> RunLedgerListQuery(const LedgerSelection &selection,
                                                  const std::function<void(SqlQuery &)> &build,
                                                  LedgerListOutput output = LedgerListOutput::Report,
                                                  const QString &sheetTitle = {},
                                                  const std::function<void(const SqlQuery &)> &firstRow = {});
// The sum of a column's values as whole won (a decimal rounded, a non-number 0; no such column 0).
qint64 LedgerColumnSum(const LedgerPrintRows &rows, const QString &field);
// The usage-log row of a ledger print (screen "대장관리") after its preview.
void WriteLedgerUsageLog(const LedgerSelection &selection, const QString &action);

// "YYYYMMDD" as "YYYY<sep>MM<sep>DD" (characters 1-4, 5-6, 7-8); empty stays empty.
QString LedgerDayText(const QString &day, const QString &separator);
// "#,##0" of an integer text (0 when it is not a number).
QString LedgerAmountText(const QString &number);
// Won as whole units of 10,000 won: the digit text read as a decimal and rounded half away from zero;
// an empty or non-number text gives an empty result.
QString LedgerTenThousandText(const QString &won);

// Value of a search-list field from a grid cell: amounts ("Amt", cell above "0" in text order) "#,##0",
// days ("Day", non-empty) "YYYY-MM-DD", else the cell.
QString RepSeekListCellValue(const QString &fieldName, const QString &cell);
// The search list's value of a name on report row r (grid row r + 1); nullopt for a name no column has.
std::optional<QString> RepSeekListGetValue(const LedgerSelection &selection, const QString &name, int row);

// The first rules of the ledger's list value handlers for report row r: "No" (any case) is r + 1; nullopt
// for a name no field has; a name containing dayWord with a non-empty text as LedgerDayText with
// separator. Any other text goes through other (as it stands when other is empty).
std::optional<QString> LedgerListValue(const LedgerPrintRows &rows, const QString &name, int row,
                                       const QString &dayWord, const QString &separator,
                                       const std::function<QString(const QString &text)> &other = {});

// The value handler shared by the ledger's lists (sales performance, stock/scrap/export, management and
// association lists, plate ledger) for report row r: "No" (any case) is r + 1; else the field of exactly
// that name, printed by the first key word of its name that matches: "일" with a non-empty text as
// "YYYY-MM-DD", "주민" with a non-empty text deciphered in full, "금액"/"대행료"/"이익금"/"현금"/"수수료"
// as "#,##0" (0 when no number), else the text. nullopt for a name no field has.
std::optional<QString> RepSilJuckMemeGetValue(const LedgerPrintRows &rows, const QString &name, int row);

// The search-list texts of the ledger's filters.
QString SeekListTitle(int detailIndex, const QString &seekText);
QString SeekListDetailText(const QString &shopShortName, int detailIndex, const QString &detailText);

// "조회리스트" (N1) and "조회리스트[조합확인]" (N84, the association's stamp, name and chairman in the
// footer) of the grid's rows.
void LedgerPrintSeekList(const LedgerSelection &selection, bool confirmed);
// "조회리스트 상품용 표지" (N85): one display card per presented car ("제시…") of the grid.
void LedgerPrintDisplayCards(const LedgerSelection &selection);

// Output of a filled ledger report: default printer, dialog off unless keepDialog, modal preview; a
// refusal (template, picture or value error) is shown with its reason. False when nothing was shown.
bool ShowLedgerReport(QWidget *owner, Report &report, bool keepDialog = false);
