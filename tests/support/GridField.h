#pragma once

#include <QString>
#include <source_location>

class StringGrid;

// Grid cells by the field their column shows, as the window's column table names it.

// The column of grid that shows field; fails the test and returns -1 when no column names it.
int fieldColumn(const StringGrid *grid, const QString &field,
                const std::source_location &where = std::source_location::current());
// The text that column holds in row.
QString fieldCell(const StringGrid *grid, const QString &field, int row,
                  const std::source_location &where = std::source_location::current());
