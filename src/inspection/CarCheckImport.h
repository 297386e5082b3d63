#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// The import of a fetched inspection record: the agency's document read into the arguments of the
// record save and of the valuation save.
namespace CarCheckImport {

using Values = QHash<QString, QVariant>;

// The root element's direct children by their names in lower case (the first of a name), the notes of
// calcbigolist as code -> note in document order (a later code replaces an earlier one).
struct Document
{
    QHash<QString, QString> elements;
    QList<QPair<QString, QString>> notes;
    QString error; // not empty when the text is no readable document

    QString value(const char *name) const { return elements.value(QLatin1String(name)); }
};

// Reads the text as it came, element names in any case: without namespaces, DTDs or entities beyond
// the built-in ones. A leading XML declaration is dropped, so its encoding never re-decodes the text.
Document Read(const QString &text);

enum class Layout
{
    Current, // versions 2018 and 2020
    Legacy   // the older agency layout (not imported)
};
Layout LayoutOf(const Document &doc, const QString &tableGbn);

// The source name stored for a fetch's source number ("2" to "10" but "7"); empty for any other.
QString DirectGbn(const QString &tableGbn);

// The record save's arguments that come from the document. checkbno is formatted by source.
Values RecordValues(const Document &doc, const QString &tableGbn, const QString &windowAutoGbn,
                    const QString &windowFirstDay);

// The valuation save's arguments that come from the document (only meaningful when iscalc is "1").
Values ValuationValues(const Document &doc);

// "YYYYMMDD" of a real day.
bool IsDay(const QString &text);

} // namespace CarCheckImport
