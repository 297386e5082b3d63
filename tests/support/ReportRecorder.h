#pragma once

#include "report/Report.h"
#include "report/ReportOutput.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>
#include <source_location>

// Takes the place of the preview and the printer while it lives, and keeps what would have gone out.
class ReportRecorder : public ReportOutputHandler
{
public:
    ReportRecorder();
    ~ReportRecorder() override;
    bool handle(Action action, Report &report, const PreparedReport &prepared, QString *error) override;

    QList<Action> actions;
    QList<ReportPrintOptions> options;
    QList<PreparedReport> reports;

private:
    ReportOutputHandler *m_previous = nullptr;
};

// The one report that went out. When none or several did, fails the running test at the caller's line,
// naming what went out, and gives a report of one blank page, so that the test goes on to a failing
// check instead of reading past the end of the list.
const PreparedReport &OnlyReport(const QList<PreparedReport> &reports,
                                 const std::source_location &where = std::source_location::current());
// Report index of the count that went out, in the same way.
const PreparedReport &ReportOf(const QList<PreparedReport> &reports, qsizetype index, qsizetype count,
                               const std::source_location &where = std::source_location::current());

// The texts of every printed object of that name, page by page.
QStringList PrintedTexts(const PreparedReport &report, const QString &name);
// A small Windows bitmap of one colour, as pictures are stored in the database.
QByteArray BmpBytes(const QColor &color, int side = 20);
