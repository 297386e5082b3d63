#pragma once

#include "report/Report.h"

#include <QString>
#include <QStringList>

// Whether the texts of a prepared report fit the boxes they are printed in: each line of a text (a
// wrapped text as wrapped) within its box less the inner gaps, and no two texts printed over each
// other. One line per fault, naming the report, the page and the object.
QStringList FormMisfits(const PreparedReport &report);

// Where a part of a text object's printed text lies on its page (mm, from the paper's top-left
// corner), laid out as printed: the characters of the part other than blanks; an empty rectangle
// when the text does not hold it.
QRectF PrintedSpan(const ReportObject &object, const QString &part);

// The longest usual value of a field, by its name (twins such as "SaleName1" as "SaleName"): a
// 17-character frame number, "010-1234-5678", a 40-character road address, 13-digit amounts, long
// names; an empty text for a name that is no known field.
QString LongestUsualValue(const QString &field);

// The longest value a real record holds in a field of an official form: names of 40 characters, an
// address of 72 (its road part of 52 and its detail of 19), the longest plate; any other field as
// LongestUsualValue.
QString LongestRecordValue(const QString &field);
