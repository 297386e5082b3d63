#pragma once

#include <QString>

// A value written into a report object: square brackets delimit expressions in report texts, so
// every "[" becomes the full-width "［" (U+FF3B); "]" stays.
QString ReportText(const QString &value);
