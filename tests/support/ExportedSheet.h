#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

// A cell of an exported workbook's first sheet: its text and whether it is stored as a number.
struct ExportedCell
{
    QString text;
    bool number = false;
};

// The first sheet of an .xlsx file, row by row from A1, each cell at the column its reference names (a
// cell the file leaves out is empty). Empty when the file cannot be read.
QList<QList<ExportedCell>> ReadExportedSheet(const QString &file);

// Compares an exported sheet with the grid it came from, as the user reads both: each shown column's
// title in row 1 over that column's values, every value as the grid shows it (a day in the grid's form
// and as text, an amount or count as the number the grid shows, every other value as text). The first
// difference, empty when there is none.
QString SheetDiffersFromGrid(const QString &file, const StringGrid &grid);
