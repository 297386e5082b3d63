#pragma once

// Small helpers of the document tests.
#include "documents/DocumentRecord.h"
#include "report/Report.h"
#include "report/ReportRenderer.h"
#include "support/ReportRecorder.h"

#include <QCheckBox>
#include <QStringList>
#include <QWidget>

namespace DocumentTestKit {

// A record of name=value pairs, in order (the raw values as given).
inline DocumentRecord record(const QStringList &pairs)
{
    DocumentRecord r;
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        r.names.append(pair.left(eq));
        r.values.append(pair.mid(eq + 1));
        r.raw.append(pair.mid(eq + 1));
    }
    return r;
}

// The text of a report object before preparing; "<none>" when the template has no such object.
inline QString text(Report &report, const QString &name)
{
    const ReportObject *o = report.findObject(name);
    return o ? o->text() : QStringLiteral("<none>");
}
inline QString text(Report &report, const char *name)
{
    return text(report, QLatin1String(name));
}

// Every printed text of an object, joined by "|".
inline QString printed(const PreparedReport &report, const char *name)
{
    return PrintedTexts(report, QLatin1String(name)).join(QLatin1Char('|'));
}

// Whether the first page shows the object.
inline bool shown(const PreparedReport &report, const char *name)
{
    return report.pages.first().find(QLatin1String(name)) != nullptr;
}

inline QCheckBox *box(QWidget *w, const QString &name)
{
    return w->findChild<QCheckBox *>(name);
}
inline QCheckBox *box(QWidget *w, const char *name)
{
    return box(w, QLatin1String(name));
}

} // namespace DocumentTestKit
