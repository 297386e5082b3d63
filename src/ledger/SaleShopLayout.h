#pragma once

#include "ledger/USaleShop.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The ledger grid's column table per association, the date marks of its colours and the colour
// rules; free of the window so that they can be checked on their own.
namespace SaleShopLayout {

// The column table of the association's layout ("13", "12", every other): titles, widths, formats;
// the field names stay empty until the first fill records them.
SaleShopColumns ColumnsFor(const QString &govNo);
// The fields the search selects, in column order (column 1 first).
QStringList FieldsFor(const QString &govNo);

// The day marks ("YYYYMMDD") the colours compare with, from the day the window is created.
struct DateMarks
{
    QString dayPlus30;     // today + 30 days
    QString monthMinus23;  // 23 months before yesterday
    QString monthMinus35;  // 35 months before yesterday
    QString monthMinus6;   // 6 months before today
    QString monthMinus120; // 120 months before today
};
DateMarks MarksFor(QDate today);

// The colours of one data cell: background and text; drawn as the shared cell drawing paints it.
struct CellColours
{
    QColor background;
    QColor text;
};
// A row's cell by field name (empty for a field no column bears).
using RowReader = std::function<QString(const QString &fieldName)>;
// The colours of the cell of field (the column's field name) in a row: association 13 colours single
// cells, every other association whole rows. now is the current date and time.
CellColours ColoursFor(const QString &govNo, const RowReader &row, const QString &field, bool selectedRow,
                       const DateMarks &marks, const QDateTime &now);
// The legend colour of an item of the risk combo.
QColor LegendColour(int item, bool highlighted);

} // namespace SaleShopLayout
