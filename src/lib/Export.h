#pragma once

#include <QString>

class SqlQuery;
class StringGrid;

// Spreadsheet exports: the rows are written as an .xlsx file in ExportFolder(), named after the list's
// title as a PDF is (FileNames::titleStem, then "_yyyyMMdd_HHmmss"; "Export" for an empty title), and handed
// to the desktop's default program for the user to save or print. Row 1 holds the titles, the cells the texts
// below, in "굴림체" 10 with fitted column widths. Amounts and counts that are plain numbers are written as
// numbers; every other value (identifiers such as 제시번호 or 성능번호, days, names) as text, so that a
// leading zero stays. useHancell (gOfficeKind)
// only chooses the message shown when no program opens the file; the file then stays in ExportFolder() and
// the message says where. Each returns true when the sheet was handed over; false when it was not, with
// *error set when the file could not be written. An export that runs longer than a second shows its progress
// ("ExportProgress") and meanwhile takes no input.

// The grid's header and data rows, columns of width 0 left out, each cell as the grid shows it (a day in
// its column's form, as text; an amount or count (a gvInt column) as a number, 0 for an empty one).
bool ExportGridToSheet(const QString &title, StringGrid *grid, int useHancell, QString *error = nullptr);
// Every field of the open dataset, from its first record to its last (it is left after the last). A field
// named as a day ("…Day", "…일", "…일자") writes a stored day ("YYYYMMDD") as the grids show days, as
// text ("YYYY-MM-DD"); a field named as an amount ("…Amt…", "…Commi…", "…Tax", "금액", "수수료", …)
// writes an empty value as 0; only a field named as an amount or a count ("…Cnt", "…Count", "건수", "대수",
// "수량") writes numbers.
bool ExportDataSetToSheet(const QString &title, SqlQuery &dataset, int useHancell, QString *error = nullptr);
// As ExportDataSetToSheet, with resident numbers deciphered: mode "Y" the whole number with its
// hyphen, "C" the birth-date part of a person's number; any other mode exports the stored values.
bool ExportDataSetToSheetMasked(const QString &title, SqlQuery &dataset, const QString &mode, int useHancell,
                                QString *error = nullptr);

// The user's folder for exported sheets (private to the user): "export" in the program's data folder.
QString ExportFolder();

// After how long an export shows its progress (1000 ms; tests set 0).
void SetExportProgressAfterMs(int ms);
