/*
 * Reads the first worksheet of an .xlsx workbook back into an XlsxSheet. Each XML part is piped
 * out of the zip with the unzip tool and walked with QXmlStreamReader. read() first collects the
 * shared strings, then, through readStyles, one font and one number format per cell style. It then
 * walks the sheet's col and c elements to fill widths and cells, resolving shared-string indexes
 * as it goes. row() and rows() turn the cell map into lists of texts, and rowsOf() does reading
 * and rows() in one call.
 */
#include "support/XlsxSheet.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// unzip -p writes the part's bytes to stdout; a missing part or a missing tool shows as a failed
// wait or a nonzero exit, and out is left as it was.
bool unzipPart(const QString &file, const QString &part, QByteArray *out)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return false;
    *out = p.readAllStandardOutput();
    return true;
}

// Column and row (from 1) of a reference such as "B12".
std::pair<int, int> cellOf(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    // Letters are read in base 26 with A as 1: "AB3" gives 1*26+2 = 28 and row 3.
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].unicode() - u'A' + 1);
    // A reference with no digits gives row 0, and read() then drops the cell.
    return {col, ref.mid(i).toInt()};
}

// The text of the <t> elements up to the end of the element named end.
QString textUntil(QXmlStreamReader &xml, QStringView end)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        // A string split into runs has one t element per run, and their texts are joined in order.
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

void readStyles(const QByteArray &stylesXml, XlsxSheet *sheet)
{
    QMap<int, QString> formats;
    QList<QString> fonts;
    QXmlStreamReader xml(stylesXml);
    // The fonts and cellXfs flags keep sz, name and xf elements from other sections, such as
    // cellStyleXfs, out of the two lists.
    bool inFonts = false, inXfs = false;
    QString fontName, fontSize;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (name == u"numFmt")
                formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            else if (name == u"fonts")
                inFonts = true;
            else if (name == u"cellXfs")
                inXfs = true;
            else if (inFonts && name == u"sz")
                fontSize = a.value(QLatin1String("val")).toString();
            else if (inFonts && name == u"name")
                fontName = a.value(QLatin1String("val")).toString();
            else if (inXfs && name == u"xf") {
                // A cell's style index is its position in cellXfs, so each xf appends exactly one
                // entry to both lists; a fontId beyond the fonts read gives an empty string
                // through QList::value.
                sheet->xfFont << fonts.value(a.value(QLatin1String("fontId")).toInt());
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // Format 0 is named General; an id with no numFmt entry of its own is kept as its
                // number, so 14 becomes "14".
                sheet->xfNumFmt << (id == 0 ? QStringLiteral("General")
                                            : formats.value(id, QString::number(id)));
            }
        } else if (xml.isEndElement()) {
            if (name == u"fonts")
                inFonts = false;
            else if (name == u"cellXfs")
                inXfs = false;
            else if (inFonts && name == u"font") {
                // The font is built at its end tag, so sz and name may come in either order: name
                // X and sz 11 give "X 11".
                fonts << fontName + u' ' + fontSize;
                fontName.clear();
                fontSize.clear();
            }
        }
    }
}

} // namespace

// The sheet is reset to empty first, so a second read does not mix with the cells and styles of
// the last one.
bool XlsxSheet::read(const QString &file, QString *why)
{
    *this = XlsxSheet();
    QByteArray sheetXml, sharedXml, stylesXml;
    // The sheet and styles parts are required; sharedStrings is optional, since a workbook holding
    // only numbers or inline strings has none.
    if (!unzipPart(file, QStringLiteral("xl/worksheets/sheet1.xml"), &sheetXml) ||
        !unzipPart(file, QStringLiteral("xl/styles.xml"), &stylesXml)) {
        if (why)
            *why = QStringLiteral("cannot unzip ") + file;
        return false;
    }
    QStringList shared;
    if (unzipPart(file, QStringLiteral("xl/sharedStrings.xml"), &sharedXml)) {
        QXmlStreamReader xml(sharedXml);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                shared << textUntil(xml, u"si");
        }
    }
    readStyles(stylesXml, this);

    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"col") {
            // One col element covers columns min to max, and each of them gets the same width.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt();
                 ++c)
                widths.insert(c, a.value(QLatin1String("width")).toDouble());
        } else if (xml.name() == u"c") {
            // The c element's r, t and s attributes give its position, kind and style; t and s are
            // absent for plain cells, which gives type "" and style 0.
            const auto [col, row] = cellOf(a.value(QLatin1String("r")));
            XlsxCell cell;
            cell.type = a.value(QLatin1String("t")).toString();
            cell.style = a.value(QLatin1String("s")).toInt();
            // An inline string keeps its text in t elements inside the cell, read like a shared
            // string item; other cells take the text of v.
            if (cell.type == u"inlineStr") {
                cell.value = textUntil(xml, u"c");
            } else {
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"v")
                        cell.value = xml.readElementText();
                    else if (xml.isEndElement() && xml.name() == u"c")
                        break;
                }
                // For type s, v is an index into the shared strings, and an index out of range
                // gives an empty text. A cell with a value but no t attribute is numeric by
                // default, so it is recorded as n.
                if (cell.type == u"s")
                    cell.value = shared.value(cell.value.toInt());
                else if (cell.type.isEmpty() && !cell.value.isEmpty())
                    cell.type = QStringLiteral("n");
            }
            // A cell whose reference does not parse to a row and column of at least 1 is read
            // through but not stored.
            if (row < 1 || col < 1)
                continue;
            cells.insert({row, col}, cell);
            lastRow = qMax(lastRow, row);
            lastCol = qMax(lastCol, col);
        }
    }
    // Only the sheet reader's error is reported here; what was read before the error stays in the
    // members.
    if (xml.hasError()) {
        if (why)
            *why = xml.errorString();
        return false;
    }
    return true;
}

QStringList XlsxSheet::row(int r) const
{
    QStringList out;
    // Missing cells read as empty strings, so every row has exactly lastCol entries.
    for (int c = 1; c <= lastCol; ++c)
        out << text(r, c);
    return out;
}

QList<QStringList> XlsxSheet::rows() const
{
    // The outer list starts with lastRow empty rows. QMap iterates in (row, column) order, so each
    // row grows left to right, padded with empty strings up to its last stored cell: a single cell
    // at (2, 3) with lastRow 2 gives [[], ["", "", text]].
    QList<QStringList> out(lastRow);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        QStringList &line = out[it.key().first - 1];
        while (line.size() < it.key().second)
            line << QString();
        line[it.key().second - 1] = it.value().value;
    }
    return out;
}

QList<QStringList> XlsxSheet::rowsOf(const QString &file)
{
    XlsxSheet sheet;
    // Each call uses a fresh sheet, and the reason for a failure is dropped.
    return sheet.read(file) ? sheet.rows() : QList<QStringList>();
}
