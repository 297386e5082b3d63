#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// A cell of a written sheet: its text (a shared string resolved), its kind and its style index.
struct XlsxCell
{
    QString value;
    QString type; // "s" shared, "inlineStr", "n" number, "" blank
    int style = 0;
};

// The first sheet of an .xlsx workbook as read back from the file: the cells by (row, column), both
// counted from 1, the columns' widths, and per style index the font ("name size") and number format
// ("General" for format 0).
struct XlsxSheet
{
    QMap<QPair<int, int>, XlsxCell> cells;
    int lastRow = 0;
    int lastCol = 0;
    QMap<int, double> widths; // column -> width
    QList<QString> xfFont;
    QList<QString> xfNumFmt;

    // Reads the file's first sheet and styles; false, with the reason in *why, when it cannot.
    bool read(const QString &file, QString *why = nullptr);

    QString text(int row, int col) const { return cells.value({row, col}).value; }
    QString type(int row, int col) const { return cells.value({row, col}).type; }
    bool has(int row, int col) const { return cells.contains({row, col}); }
    QString font(int row, int col) const { return xfFont.value(cells.value({row, col}).style); }
    QString numFmt(int row, int col) const { return xfNumFmt.value(cells.value({row, col}).style); }
    // Row r's texts, column 1 to lastCol.
    QStringList row(int r) const;
    // Every row from 1 to lastRow, each up to its own last cell.
    QList<QStringList> rows() const;
    // The rows() of file's first sheet; none when it cannot be read.
    static QList<QStringList> rowsOf(const QString &file);
};
