#include "support/ReportRecorder.h"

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
    actions.append(action);
    options.append(report.printOptions());
    reports.append(prepared);
    return true;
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
    QImageWriter(&buffer, "BMP").write(image);
    return buffer.data();
}
