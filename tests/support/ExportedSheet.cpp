#include "support/ExportedSheet.h"

#include "lib/GridRoutines.h"
#include "widgets/StringGrid.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

QByteArray unzipPart(const QString &file, const QString &part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The text of the <t> elements up to the end of the element named end.
QString textUntil(QXmlStreamReader &xml, QStringView end)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// Column (0-based) and row (0-based) of a reference such as "B12".
std::pair<int, int> cellOf(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].unicode() - u'A' + 1);
    return {col - 1, ref.mid(i).toInt() - 1};
}

// A text the user reads as nothing: blanks and a mask's literals alone.
QString readAs(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isLetterOrNumber())
            return text.trimmed();
    }
    return {};
}

} // namespace

QList<QList<ExportedCell>> ReadExportedSheet(const QString &file)
{
    QStringList shared;
    QXmlStreamReader strings(unzipPart(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
            shared << textUntil(strings, u"si");
    }
    QList<QList<ExportedCell>> rows;
    QXmlStreamReader xml(unzipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"c")
            continue;
        const auto [col, row] = cellOf(xml.attributes().value(QLatin1String("r")));
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        ExportedCell cell;
        if (type == u"inlineStr") {
            cell.text = textUntil(xml, u"c");
        } else {
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    cell.text = xml.readElementText();
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            if (type == u"s")
                cell.text = shared.value(cell.text.toInt());
            else
                cell.number = type.isEmpty() && !cell.text.isEmpty();
        }
        if (row < 0 || col < 0)
            continue;
        if (rows.size() <= row)
            rows.resize(row + 1);
        if (rows[row].size() <= col)
            rows[row].resize(col + 1);
        rows[row][col] = cell;
    }
    return rows;
}

QString SheetDiffersFromGrid(const QString &file, const StringGrid &grid)
{
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(file);
    if (sheet.isEmpty())
        return QStringLiteral("no sheet in ") + file;
    const QList<TGridValue> columns = GridColumnsOf(&grid);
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
            const ExportedCell cell = line.value(i);
            const QString title = grid.cells(c, 0);
            QString want = r == 0 ? title : GridShownText(&grid, c, r, columns);
            const bool amount =
                r > 0 && c < columns.size() && columns.at(c).Format == gvInt && !want.isEmpty();
            if (amount)
                want.remove(u',');
            const QString where =
                QStringLiteral("row %1, column %2 (\"%3\")").arg(r + 1).arg(i + 1).arg(title);
            if (amount && !cell.number)
                return where + QStringLiteral(": the amount \"%1\" is not a number").arg(cell.text);
            if (!amount && cell.number && readAs(want) != cell.text)
                return where +
                       QStringLiteral(": the number %1 where the grid shows \"%2\"").arg(cell.text, want);
            if (r > 0 && readAs(cell.text) != readAs(want))
                return where + QStringLiteral(": \"%1\" where the grid shows \"%2\"").arg(cell.text, want);
            if (r == 0 && cell.text != want)
                return where + QStringLiteral(": title \"%1\"").arg(cell.text);
        }
    }
    return {};
}
