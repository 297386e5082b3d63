#pragma once

#include "widgets/StringGrid.h"

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <span>
#include <utility>

class SqlQuery;

// A grid column's alignment and, for the data cells, its display format.
enum GridType : quint8
{
    gvLeft,
    gvCenter,
    gvRight,
    gvNormal,
    gvInt,
    gvDate,
    gvTime,
    gvZip,
    gvJuminNo,
    gvYYMM,
    gvBirth,
    gvGender,
    gvMonth,
    gvJuminText // a resident-number column whose cells hold the deciphered number
};

// One grid column of a window's column table; element 0 is the row-number column.
struct TGridValue
{
    QString Title;
    qint32 Width = 0; // 0 hides the column; its cells still hold data
    GridType Align = gvLeft;
    GridType Format = gvNormal;
    QString FieldName; // as declared; FillGridFromDataSet records the dataset's
    // The longest usual value of the column's cells as they hold them; InitGridColumns widens the column
    // to it as shown.
    QString Sample = {};
};

// One row of a grid's declared column table: the column's index (its enum value), the field it shows
// (the dataset's, or the reply's that the window copies; none where the cell is made of several or the
// fill records it), title, width (0 hides the column), alignment, display format and the longest usual
// value of its cells as they hold them (none: the longest of its format; free text without one is not
// measured).
struct GridColumn
{
    int Index;
    QStringView Field = {};
    QStringView Title = {};
    int Width = 0;
    GridType Align = gvLeft;
    GridType Format = gvNormal;
    QStringView Sample = {};
};

// True when each row of the table has the index after the one before.
constexpr bool GridColumnsInOrder(std::span<const GridColumn> table)
{
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].Index != table[i - 1].Index + 1)
            return false;
    }
    return true;
}
// True when the table lists the columns 0 to count - 1 in their order: the table of an enum of count columns.
constexpr bool GridColumnsCover(std::span<const GridColumn> table, int count)
{
    return std::ssize(table) == count && (count == 0 || table[0].Index == 0) && GridColumnsInOrder(table);
}

// Longest usual values of the kinds of free text the windows show.
namespace GridSample {
inline constexpr QStringView Plate = u"서울12가3456";
inline constexpr QStringView Vin = u"WMWWM510X0TW12345";
inline constexpr QStringView Insurer = u"한화손해보험(주)";
inline constexpr QStringView InspectionNo = u"2026123456789";
inline constexpr QStringView PersonName = u"남궁민수";
inline constexpr QStringView Phone = u"010-1234-5678";
inline constexpr QStringView Address = u"경상북도 포항시 남구 대잠동길 123-45";
inline constexpr QStringView AddressDetail = u"푸르지오더샵아파트 101동 1203호";
inline constexpr QStringView ModelName = u"올 뉴 카니발 하이리무진 7인승";
inline constexpr QStringView ComplexName = u"서울 장한평 중고차매매단지";
inline constexpr QStringView LicenceNo = u"서울-2026-123456";
inline constexpr QStringView RecordNo = u"9999999";
inline constexpr QStringView DateTime = u"2028-12-28 23:59:58";
inline constexpr QStringView Day = u"20281228"; // a day in a free-text column
inline constexpr QStringView Year = u"2028";
inline constexpr QStringView ZipCode = u"12345";
inline constexpr QStringView ShopName = u"한빛오토모빌(주)";
inline constexpr QStringView CarName = u"그랜드 스타렉스"; // a catalogue car name
inline constexpr QStringView Amount = u"999999999";        // an amount in a free-text column
inline constexpr QStringView Fuel = u"하이브리드";
} // namespace GridSample

// Gives each column the table lists (at its index) its title, width, alignment, format, sample and the
// field it names (one that names none keeps the field recorded); the other columns stay.
void SetGridColumns(std::span<TGridValue> columns, std::span<const GridColumn> table);
// Header row (height 18, centred titles), column count and widths from the first columnCount columns.
// A shown column is at least GridColumnFitWidth wide. The grid keeps those columns (GridColumnsOf).
void InitGridColumns(StringGrid *grid, std::span<const TGridValue> columns, int columnCount);
// The columns InitGridColumns last laid out on the grid (none before).
QList<TGridValue> GridColumnsOf(const StringGrid *grid);
// Header and one empty data row numbered "1".
void ClearGridToOneRow(StringGrid *grid);
// Empties the cells from fromCol of every row from fromRow and gives those rows the default height;
// with reset, then leaves one data row numbered "1".
void ClearGridFrom(StringGrid *grid, int fromCol, int fromRow, bool reset);
// Opens the dataset (unless it is open) and copies field i of each record into column startCol + i, recording
// the field names in columns; with startCol 1 column 0 gets the row number. Without records: one empty row.
void FillGridFromDataSet(StringGrid *grid, SqlQuery &dataset, int startCol, std::span<TGridValue> columns);
// As FillGridFromDataSet, but each field goes to the column whose recorded field name is its name
// (fields found in no column are dropped); the table is not changed.
void FillGridByFieldName(StringGrid *grid, SqlQuery &dataset, int startCol,
                         std::span<const TGridValue> columns);
// Index of the first column recording fieldName (exact case), 0 when none does.
int FindGridColumn(std::span<const TGridValue> columns, const QString &fieldName);
// The shared body of the grids' draw handlers: paints a data cell on the grid's canvas with the
// handler's brush and text colour (the selection colour for a selected cell), the text in the
// column's format and alignment; a row whose data cells are all empty (the one row of a grid without
// records) shows no text. Fixed cells are left alone.
void DrawGridCell(StringGrid *grid, int col, int row, const QRect &rect, GridDrawState state,
                  std::span<const TGridValue> columns);

// What a data cell holding raw shows in a column of this format; a gvJuminNo column holds the stored
// (enciphered) text, a gvJuminText column the deciphered one, and both show the number masked.
QString GridCellText(const QString &raw, GridType format);
// The text a data cell of the grid shows (DrawGridCell's, before any eliding): the raw text in its
// column's format, nothing in a row whose data cells are all empty.
QString GridShownText(const StringGrid *grid, int col, int row, std::span<const TGridValue> columns);
// A resident number as lists show it: the birth part, the dash and the digit after it, the rest as
// "*" ("900101-1******", also for a number stored without its dash). Business numbers
// ("###-##-#####"), birth dates and other texts stay as they are.
QString MaskedJuminText(const QString &plain);
// The longest usual text a column of this format shows ("" for free text).
QString GridFormatSample(GridType format);
// The longest usual value of the column's cells as they hold them: its Sample, else the longest of its
// format (a gvJuminNo number enciphered); "" for free text without a sample.
QString GridColumnSample(const TGridValue &column);
// The narrowest width at which the grid's font shows the column's title in the header and the longest
// usual value of its format and its Sample in a data cell (column 0 also four-digit row numbers).
int GridColumnFitWidth(const StringGrid *grid, const TGridValue &column, bool rowNumbers);
// Where DrawGridCell puts the top left corner of a text of this size.
QPoint GridTextOrigin(const QRect &cell, int textWidth, int textHeight, GridType align);
// The selection colour of DrawGridCell.
QColor GridSelectedColor();

Q_DECLARE_METATYPE(TGridValue)
