#pragma once

#include "report/Report.h"

#include <QString>
#include <QStringList>

// Whether the texts of a prepared report fit the boxes they are printed in: each line of a text (a
// wrapped text as wrapped) within its box less the inner gaps, and no two texts printed over each
// other. One line per fault, naming the report, the page and the object.
QStringList FormMisfits(const PreparedReport &report);

// The longest usual value of a field, by its name (twins such as "SaleName1" as "SaleName"): a
// 17-character frame number, "010-1234-5678", a 40-character road address, 13-digit amounts, long
// names; an empty text for a name that is no known field.
QString LongestUsualValue(const QString &field);
