/*
 * Lays out, fills, formats and paints a StringGrid whose columns are described by TGridValue
 * entries. SetGridColumns fills those entries from a GridColumn table, InitGridColumns writes
 * their titles and widths onto the grid and keeps a copy that GridColumnsOf reads back, and the
 * two Fill routines map each dataset field to a column and hand the rows to copyRows. Records go
 * to rows 1 onward, and row 0 holds the titles. When painting, a raw cell goes through
 * GridShownText and GridCellText, then DrawGridCell elides it and places it with GridTextOrigin.
 * The Clear routines reset a grid to one blank row numbered "1".
 */
#include "lib/GridRoutines.h"
#include "platform/BusyCursor.h"

#include "data/SqlQuery.h"
#include "platform/Cipher.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Height of title row 0, set by InitGridColumns.
constexpr int HeaderRowHeight = 18;
// DrawGridCell keeps a text 5 pixels from the left edge and 6 from the right one.
constexpr int CellPadding = 11;
// A cell is its column's width less the grid line.
constexpr int GridLine = 1;
// Where InitGridColumns leaves the columns it laid out on the grid.
constexpr char ColumnsProperty[] = "gridColumns";

// Pairs each beginUpdate with exactly one endUpdate, even when an exception leaves the scope;
// copying is deleted so no second endUpdate can run.
class GridUpdate
{
public:
    explicit GridUpdate(StringGrid *grid) : m_grid(grid) { m_grid->beginUpdate(); }
    ~GridUpdate() { m_grid->endUpdate(); }
    GridUpdate(const GridUpdate &) = delete;
    GridUpdate &operator=(const GridUpdate &) = delete;

private:
    StringGrid *m_grid;
};

// Lays a text without literals into a mask's character positions; missing characters become blanks.
QString applyMask(const QString &raw, QStringView mask)
{
    QString out;
    out.reserve(mask.size());
    qsizetype next = 0;
    // Each 'A' or '#' takes the next raw character and any other mask character is copied. Extra
    // raw characters are dropped. For example, "20281228" with "AAAA-AA-AA" gives "2028-12-28",
    // and "2028" gives "2028-  -  ".
    for (const QChar m : mask) {
        if (m == u'A' || m == u'#')
            out += next < raw.size() ? raw.at(next++) : QChar(u' ');
        else
            out += m;
    }
    return out;
}

// "#,##;;0;": whole units with thousands separators, "-" for negatives, "0" for zero.
QString formatInt(const QString &raw)
{
    bool ok = false;
    double value = raw.toDouble(&ok);
    // Text that does not parse, or parses to infinity or NaN, shows as "0".
    if (!ok || !std::isfinite(value))
        value = 0;
    // std::round rounds halves away from zero, so "1234.5" becomes 1235 and "-0.4" becomes 0,
    // which shows "0".
    value = std::round(value);
    if (value == 0)
        return QStringLiteral("0");
    QString digits = QString::number(std::fabs(value), 'f', 0);
    // Commas go in from the right: "1234567" gets one at 4 ("1234,567") and then at 1
    // ("1,234,567"). The i > 0 test keeps a comma off the front.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

// True when every data cell of the row is empty.
bool blankRow(const StringGrid *grid, int row)
{
    for (int c = grid->fixedCols(); c < grid->colCount(); ++c) {
        if (!grid->cells(c, row).isEmpty())
            return false;
    }
    return true;
}

// targets[i] is the grid column for dataset field i, or -1 for a field that is not shown. The row
// count is set to records + 1 before the update bracket opens.
void copyRows(StringGrid *grid, SqlQuery &dataset, int startCol, const QList<int> &targets)
{
    grid->setRowCount(dataset.recordCount() + 1);
    GridUpdate update(grid);
    // The cells are made from the fetched text, decoded into them where it is the field's text; a
    // column that several fields go to takes the last one's. The dataset's cursor is left at its end as
    // by a walk.
    const std::size_t fields = std::size_t(targets.size());
    std::vector<int> decoded(fields, -1), made(fields, -1);
    for (std::size_t i = 0; i < fields; ++i) {
        const int target = targets.at(qsizetype(i));
        // Only the last field aimed at a column writes it. With targets {2, 3, 2}, field 0 is
        // skipped and fields 1 and 2 write columns 3 and 2.
        if (target >= 0 &&
            std::find(targets.begin() + qsizetype(i) + 1, targets.end(), target) == targets.end())
            (dataset.textIsFetched(int(i)) ? decoded : made)[i] = target;
    }
    // Reused for every row; entries for fields outside decoded stay as empty views that setRowUtf8
    // gets alongside their -1.
    std::vector<QByteArrayView> texts(fields);
    const int count = dataset.recordCount();
    for (int r = 0; r < count; ++r) {
        for (std::size_t i = 0; i < fields; ++i) {
            if (decoded[i] >= 0)
                texts[i] = dataset.bytesAt(r, int(i));
        }
        grid->setRowUtf8(r + 1, decoded, texts);
        for (std::size_t i = 0; i < fields; ++i) {
            if (made[i] >= 0)
                grid->setCells(made[i], r + 1, dataset.textAt(r, int(i)));
        }
        // With startCol 1, column 0 is a row-number column: record r shows r + 1.
        if (startCol == 1)
            grid->setCells(0, r + 1, QString::number(r + 1));
    }
    dataset.setRow(count);
}

} // namespace

// Entries whose Index falls outside columns are ignored, and a later entry with the same Index
// overwrites an earlier one. An empty Field keeps the FieldName the column already has.
void SetGridColumns(std::span<TGridValue> columns, std::span<const GridColumn> table)
{
    for (const GridColumn &row : table) {
        if (row.Index < 0 || std::size_t(row.Index) >= columns.size())
            continue;
        TGridValue &column = columns[std::size_t(row.Index)];
        column.Title = row.Title.toString();
        column.Width = row.Width;
        column.Align = row.Align;
        column.Format = row.Format;
        column.Sample = row.Sample.toString();
        if (!row.Field.isEmpty())
            column.FieldName = row.Field.toString();
    }
}

void InitGridColumns(StringGrid *grid, std::span<const TGridValue> columns, int columnCount)
{
    grid->setRowHeights(0, HeaderRowHeight);
    grid->setColCount(columnCount);
    // Only the first min(columnCount, columns.size()) columns get a title and width, and a
    // negative count describes none. For example, a count of 5 with 3 descriptions leaves columns
    // 3 and 4 at the grid's defaults.
    const int described = int(qMin(std::size_t(qMax(columnCount, 0)), columns.size()));
    for (int i = 0; i < described; ++i) {
        const TGridValue &column = columns[std::size_t(i)];
        grid->setCells(i, 0, column.Title);
        // A positive Width is widened to what the title and samples need, and column 0 also makes
        // room for row numbers. A Width of 0 or less hides the column.
        grid->setColWidths(i, column.Width > 0 ? qMax(column.Width, GridColumnFitWidth(grid, column, i == 0))
                                               : 0);
        grid->setCellAlignment(i, 0, Qt::AlignCenter);
    }
    // Only the described columns are stored. GridColumnsOf gives an empty list for a grid never
    // passed here, because QVariant::value returns a default-constructed list.
    grid->setProperty(ColumnsProperty,
                      QVariant::fromValue(QList<TGridValue>(columns.begin(), columns.begin() + described)));
}

QList<TGridValue> GridColumnsOf(const StringGrid *grid)
{
    return grid->property(ColumnsProperty).value<QList<TGridValue>>();
}

void ClearGridToOneRow(StringGrid *grid)
{
    // Two rows: the titles and one data row, whose cells are all emptied before column 0 gets "1".
    // The current cell then moves to row 1 and the first data column.
    grid->setRowCount(2);
    {
        GridUpdate update(grid);
        for (int c = 0; c < grid->colCount(); ++c)
            grid->setCells(c, 1, QString());
        grid->setCells(0, 1, QStringLiteral("1"));
    }
    grid->setRow(1);
    grid->setCol(grid->fixedCols());
}

// Empties cells from fromRow and fromCol onward, with negatives clamped to 0, so fromRow 0 also
// clears the titles. Row heights from row 1 on return to the default. With reset, the grid is cut
// to two rows and row 1 is numbered "1", even when its cells before fromCol were kept.
void ClearGridFrom(StringGrid *grid, int fromCol, int fromRow, bool reset)
{
    {
        GridUpdate update(grid);
        for (int r = qMax(fromRow, 0); r < grid->rowCount(); ++r) {
            if (r > 0)
                grid->setRowHeights(r, grid->defaultRowHeight());
            for (int c = qMax(fromCol, 0); c < grid->colCount(); ++c)
                grid->setCells(c, r, QString());
        }
    }
    if (!reset)
        return;
    grid->setRowCount(2);
    grid->setRow(1);
    grid->setCol(grid->fixedCols());
    grid->setCells(0, 1, QStringLiteral("1"));
}

// Field i goes to column startCol + i by position. Its name is recorded in columns only where the
// span reaches that index, but the grid gets the field either way. An empty dataset records no
// names.
void FillGridFromDataSet(StringGrid *grid, SqlQuery &dataset, int startCol, std::span<TGridValue> columns)
{
    BusyCursor busy;
    // An open dataset is filled from the rows it has.
    if (!dataset.isActive())
        dataset.open();
    if (dataset.isEmpty()) {
        ClearGridToOneRow(grid);
        return;
    }
    const QStringList names = dataset.fieldNames();
    QList<int> targets;
    targets.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::size_t col = std::size_t(startCol + i);
        if (col < columns.size())
            columns[col].FieldName = names.at(i);
        targets.append(startCol + int(i));
    }
    copyRows(grid, dataset, startCol, targets);
}

// Field i goes to startCol + i when that column's FieldName equals the field name
// (case-sensitive). Otherwise it goes to the first column in [startCol, startCol + field count)
// with that name, or nowhere. For example, fields {B, A} with column 1 named A and column 2 named
// B go to 2 and 1.
void FillGridByFieldName(StringGrid *grid, SqlQuery &dataset, int startCol,
                         std::span<const TGridValue> columns)
{
    BusyCursor busy;
    // An open dataset is filled from the rows it has.
    if (!dataset.isActive())
        dataset.open();
    if (dataset.isEmpty()) {
        ClearGridToOneRow(grid);
        return;
    }
    const QStringList names = dataset.fieldNames();
    const auto recorded = [&](qsizetype col, const QString &name) {
        return col >= 0 && std::size_t(col) < columns.size() && columns[std::size_t(col)].FieldName == name;
    };
    QList<int> targets;
    targets.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        int target = -1;
        if (recorded(startCol + i, names.at(i))) {
            target = startCol + int(i);
        } else {
            for (qsizetype c = startCol; c < startCol + names.size(); ++c) {
                if (recorded(c, names.at(i))) {
                    target = int(c);
                    break;
                }
            }
        }
        targets.append(target);
    }
    copyRows(grid, dataset, startCol, targets);
}

// Returns the first exact match; a name that no column has gives 0, the same result as a match in
// column 0.
int FindGridColumn(std::span<const TGridValue> columns, const QString &fieldName)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].FieldName == fieldName)
            return int(i);
    }
    return 0;
}

// For example, gvBirth turns "20281228" into "2028년12월28일". gvJuminNo trims the cell and deciphers
// it before masking, and a blank cell gives empty. gvZip and other formats return raw unchanged.
QString GridCellText(const QString &raw, GridType format)
{
    switch (format) {
    case gvInt:
        return formatInt(raw);
    case gvDate:
        return applyMask(raw, u"AAAA-AA-AA");
    case gvTime:
        return applyMask(raw, u"AA:AA:AA");
    case gvYYMM:
        return applyMask(raw, u"AAAA-AA");
    case gvBirth:
        return applyMask(raw, u"####년##월##일");
    case gvMonth:
        return applyMask(raw, u"####-##");
    case gvGender:
        if (raw == u"M")
            return QStringLiteral("남");
        if (raw == u"F")
            return QStringLiteral("여");
        return raw;
    case gvJuminNo:
        return raw.trimmed().isEmpty() ? QString() : MaskedJuminText(DecryptText(raw.trimmed()));
    case gvJuminText:
        return MaskedJuminText(raw);
    default:
        return raw;
    }
}

// Accepts a 14-character "dddddd-ddddddd" or 13 digits, and keeps the first six digits, "-", the
// seventh digit and six stars. For example, "9001011234567" gives "900101-1******". Any other text
// comes back as passed, untrimmed.
QString MaskedJuminText(const QString &plain)
{
    const QString number = plain.trimmed();
    const auto digits = [&number](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    const QString stars(6, QLatin1Char('*'));
    if (number.size() == 14 && number.at(6) == QLatin1Char('-') && digits(0, 6) && digits(7, 14))
        return number.left(8) + stars;
    if (number.size() == 13 && digits(0, 13))
        return number.left(6) + QLatin1Char('-') + number.at(6) + stars;
    return plain;
}

// Shown-form samples, used by GridColumnFitWidth to size a column for its widest formatted value.
QString GridFormatSample(GridType format)
{
    switch (format) {
    case gvInt:
        return QStringLiteral("-999,999,999");
    case gvDate:
        return GridCellText(QStringLiteral("20281228"), format);
    case gvTime:
        return GridCellText(QStringLiteral("282828"), format);
    case gvYYMM:
    case gvMonth:
        return GridCellText(QStringLiteral("202812"), format);
    case gvBirth:
        return GridCellText(QStringLiteral("20281228"), format);
    case gvZip:
        return QStringLiteral("000-000");
    case gvJuminNo:
    case gvJuminText:
        return QStringLiteral("000000-0******");
    case gvGender:
        return QStringLiteral("남");
    default:
        return {};
    }
}

// Raw-form samples that pass through GridCellText. The gvJuminNo sample is enciphered so that
// formatting deciphers it back; a column's own Sample takes precedence.
QString GridColumnSample(const TGridValue &column)
{
    if (!column.Sample.isEmpty())
        return column.Sample;
    switch (column.Format) {
    case gvInt:
        return QStringLiteral("-999999999");
    case gvDate:
    case gvBirth:
        return QStringLiteral("20281228");
    case gvTime:
        return QStringLiteral("282828");
    case gvYYMM:
    case gvMonth:
        return QStringLiteral("202812");
    case gvZip:
        return QStringLiteral("000-000");
    case gvJuminNo:
        return EncryptText(QStringLiteral("000000-0000000"));
    case gvJuminText:
        return QStringLiteral("000000-0000000");
    case gvGender:
        return QStringLiteral("M");
    default:
        return {};
    }
}

// The largest of: the title plus both header margins and the grid line, the format's shown sample
// or the column's Sample formatted plus padding and the grid line, and, for rowNumbers, "9999" in
// the row header's font. A column with no title and no samples gives 0.
int GridColumnFitWidth(const StringGrid *grid, const TGridValue &column, bool rowNumbers)
{
    const QHeaderView *header = grid->horizontalHeader();
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int width = column.Title.isEmpty()
                    ? 0
                    : header->fontMetrics().horizontalAdvance(column.Title) + headerMargin + GridLine;
    const QFontMetrics cell = grid->fontMetrics();
    const QString shownSample =
        column.Sample.isEmpty() ? QString() : GridCellText(column.Sample, column.Format);
    for (const QString &sample : {GridFormatSample(column.Format), shownSample}) {
        if (!sample.isEmpty())
            width = qMax(width, cell.horizontalAdvance(sample) + CellPadding + GridLine);
    }
    if (rowNumbers) {
        const QHeaderView *numbers = grid->verticalHeader();
        width = qMax(width, numbers->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + headerMargin);
    }
    return width;
}

// Gives the top-left of the text box, and the caller adds the font ascent to get the baseline.
// Left alignment starts 5 px in and right alignment ends 6 px from the edge. The vertical centring
// truncates toward zero: a 20 px cell with 13 px text gives top + 4.
QPoint GridTextOrigin(const QRect &cell, int textWidth, int textHeight, GridType align)
{
    const int left = cell.left();
    const int right = cell.left() + cell.width();
    const int top = cell.top();
    const int bottom = cell.top() + cell.height();
    int x;
    switch (align) {
    case gvCenter:
        x = left + (right - left - textWidth) / 2;
        break;
    case gvRight:
        x = right - textWidth - 6;
        break;
    default:
        x = left + 5;
        break;
    }
    return QPoint(x, bottom + (top - bottom - textHeight) / 2);
}

QColor GridSelectedColor()
{
    return QColor(0xF5, 0xC7, 0x95);
}

// Columns past the span show raw text. An empty cell shows nothing only when its whole row is
// empty; in a row with data, an empty gvInt cell shows "0".
QString GridShownText(const StringGrid *grid, int col, int row, std::span<const TGridValue> columns)
{
    const GridType format = std::size_t(col) < columns.size() ? columns[std::size_t(col)].Format : gvNormal;
    const QString raw = grid->cells(col, row);
    // The blank row of a grid without records shows nothing, not the empty day's dashes or a 0.
    return raw.isEmpty() && blankRow(grid, row) ? QString() : GridCellText(raw, format);
}

// Fixed cells, or a grid without a canvas, are left for the grid to paint. The background uses the
// highlight brush for selected cells and otherwise the canvas's current brush. Text wider than the
// cell less 11 px is elided, and the grid is told through noteElided.
void DrawGridCell(StringGrid *grid, int col, int row, const QRect &rect, GridDrawState state,
                  std::span<const TGridValue> columns)
{
    QPainter *canvas = grid->canvas();
    if (!canvas || col < grid->fixedCols() || row < grid->fixedRows())
        return;
    if (state & gdSelected)
        canvas->setBrush(GridSelectedColor());
    const bool described = std::size_t(col) < columns.size();
    const GridType align = described ? columns[std::size_t(col)].Align : gvLeft;
    QString text = GridShownText(grid, col, row, columns);
    const QFontMetrics metrics = canvas->fontMetrics();
    int width = metrics.horizontalAdvance(text);
    const int room = rect.width() - CellPadding;
    if (width > room && !text.isEmpty()) {
        text = metrics.elidedText(text, StringGrid::CellElideMode, qMax(room, 0));
        width = metrics.horizontalAdvance(text);
        grid->noteElided(col, row);
    }
    const QPoint origin = GridTextOrigin(rect, width, metrics.height(), align);
    canvas->fillRect(rect, canvas->brush());
    canvas->drawText(origin.x(), origin.y() + metrics.ascent(), text);
}
