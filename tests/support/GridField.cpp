/*
 * Finds the grid column that shows a field through FindGridColumn and reads a cell of it,
 * reporting a missing column through TestKit::fail with the caller's source location.
 */
#include "support/GridField.h"

#include "lib/GridRoutines.h"
#include "support/TestFailure.h"
#include "widgets/StringGrid.h"

int fieldColumn(const StringGrid *grid, const QString &field, const std::source_location &where)
{
    const int col = FindGridColumn(GridColumnsOf(grid), field);
    // A result of zero or below counts as no column.
    if (col <= 0) {
        TestKit::fail(QStringLiteral("no column of %1 shows the field %2").arg(grid->objectName(), field),
                      where);
        return -1;
    }
    return col;
}

QString fieldCell(const StringGrid *grid, const QString &field, int row, const std::source_location &where)
{
    return grid->cells(fieldColumn(grid, field, where), row);
}
