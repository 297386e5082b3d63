#pragma once

#include "report/Report.h"
#include "report/ReportOutput.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>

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

// The texts of every printed object of that name, page by page.
QStringList PrintedTexts(const PreparedReport &report, const QString &name);
// A small Windows bitmap of one colour, as pictures are stored in the database.
QByteArray BmpBytes(const QColor &color, int side = 20);
