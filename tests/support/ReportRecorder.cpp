/*
 * Records each report the program would preview or print, and offers helpers that pick a recorded
 * report, read its printed texts and make picture bytes. The recorder installs itself as the
 * output handler when built, keeps the handler it replaced and restores that handler when
 * destroyed, so recorders must be destroyed in reverse order of creation.
 */
#include "support/ReportRecorder.h"

#include "support/TestFailure.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

ReportRecorder::ReportRecorder() : m_previous(SetReportOutputHandler(this)) {}

ReportRecorder::~ReportRecorder()
{
    SetReportOutputHandler(m_previous);
}

bool ReportRecorder::handle(Action action, Report &report, const PreparedReport &prepared, QString *)
{
    // The three lists grow together, so index i of each describes the same output.
    actions.append(action);
    options.append(report.printOptions());
    reports.append(prepared);
    return true;
}

const PreparedReport &ReportOf(const QList<PreparedReport> &reports, qsizetype index, qsizetype count,
                               const std::source_location &where)
{
    // Only an exact count passes: with count 1 and two recorded reports, index 0 still fails.
    if (reports.size() == count && index >= 0 && index < count)
        return reports.at(index);
    QStringList names;
    for (const PreparedReport &report : reports)
        names.append(report.name);
    TestKit::fail(QStringLiteral("%1 report(s) went out (%2), not %3")
                      .arg(reports.size())
                      .arg(names.join(QLatin1String(", ")))
                      .arg(count),
                  where);
    // Static, so the returned reference outlives the call; its one blank page lets a test's read
    // of page 0 succeed.
    static const PreparedReport blank{QString(), QString(), ReportPageSetup(), {PreparedPage()}};
    return blank;
}

const PreparedReport &OnlyReport(const QList<PreparedReport> &reports, const std::source_location &where)
{
    return ReportOf(reports, 0, 1, where);
}

QStringList PrintedTexts(const PreparedReport &report, const QString &name)
{
    QStringList out;
    for (const PreparedPage &page : report.pages)
        for (const ReportObject *item : page.findAll(name))
            out.append(item->text());
    return out;
}

QByteArray BmpBytes(const QColor &color, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // BMP is written with Qt's image writer into an in-memory buffer, so no file is made.
    QImageWriter(&buffer, "BMP").write(image);
    return buffer.data();
}
