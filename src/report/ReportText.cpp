/*
 * Returns a copy of the value with each "[" swapped for a full-width bracket.
 */
#include "report/ReportText.h"

QString ReportText(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('['), QChar(0xFF3B));
    return text;
}
