/*
 * Reads back an exported workbook's first sheet through XlsxSheet and compares it with the
 * StringGrid it came from. ReadExportedSheet turns the sheet's cell map into dense rows.
 * SheetDiffersFromGrid lines those cells up with the grid's columns of positive width, compares
 * titles exactly and values as read, and reports only the first difference.
 */
#include "support/ExportedSheet.h"

#include "lib/GridRoutines.h"
#include "support/XlsxSheet.h"
#include "widgets/StringGrid.h"

namespace {

// A text the user reads as nothing: blanks and a mask's literals alone.
QString readAs(const QString &text)
{
    // Any letter or digit makes the text count, trimmed: "  A12 " reads as "A12", while " - - "
    // reads as empty, so a blank masked value in the grid equals an empty sheet cell.
    for (const QChar ch : text) {
        if (ch.isLetterOrNumber())
            return text.trimmed();
    }
    return {};
}

} // namespace

QList<QList<ExportedCell>> ReadExportedSheet(const QString &file)
{
    XlsxSheet sheet;
    if (!sheet.read(file))
        return {};
    // Keys are 1-based (row, column) pairs: row 3, column 2 lands in rows[2][1]. Each row grows
    // only as far as its rightmost cell, so rows can end at different lengths.
    QList<QList<ExportedCell>> rows(sheet.lastRow);
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        QList<ExportedCell> &line = rows[it.key().first - 1];
        if (line.size() < it.key().second)
            line.resize(it.key().second);
        line[it.key().second - 1] = {it.value().value, it.value().type == u"n"};
    }
    return rows;
}

QString SheetDiffersFromGrid(const QString &file, const StringGrid &grid)
{
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(file);
    if (sheet.isEmpty())
        return QStringLiteral("no sheet in ") + file;
    const QList<TGridValue> columns = GridColumnsOf(&grid);
    // Hidden columns are not exported, so the sheet's i-th cell belongs to the grid's i-th shown
    // column, not to column i.
    QList<int> shown;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.colWidths(c) > 0)
            shown.append(c);
    }
    if (sheet.size() != grid.rowCount())
        return QStringLiteral("%1 rows in the sheet, %2 in the grid").arg(sheet.size()).arg(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QList<ExportedCell> &line = sheet.at(r);
        if (line.size() > shown.size())
            return QStringLiteral("row %1: %2 cells for %3 shown columns")
                .arg(r + 1)
                .arg(line.size())
                .arg(shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            const int c = shown.at(i);
            // value() gives an empty, non-number cell where a sheet row ends early.
            const ExportedCell cell = line.value(i);
            const QString title = grid.cells(c, 0);
            QString want = r == 0 ? title : GridShownText(&grid, c, r, columns);
            const bool amount =
                r > 0 && c < columns.size() && columns.at(c).Format == gvInt && !want.isEmpty();
            // The grid shows "1,234" while the sheet stores 1234, so the commas go before
            // comparing.
            if (amount)
                want.remove(u',');
            const QString where =
                QStringLiteral("row %1, column %2 (\"%3\")").arg(r + 1).arg(i + 1).arg(title);
            if (amount && !cell.number)
                return where + QStringLiteral(": the amount \"%1\" is not a number").arg(cell.text);
            // Only amounts and counts are numbers: an identifier (제시번호, 성능번호) keeps its text.
            if (!amount && cell.number)
                return where + QStringLiteral(": the number %1 where the grid shows the text \"%2\"")
                                   .arg(cell.text, want);
            if (r > 0 && readAs(cell.text) != readAs(want))
                return where + QStringLiteral(": \"%1\" where the grid shows \"%2\"").arg(cell.text, want);
            if (r == 0 && cell.text != want)
                return where + QStringLiteral(": title \"%1\"").arg(cell.text);
        }
    }
    return {};
}
