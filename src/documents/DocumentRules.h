#pragma once

#include "documents/DocumentRecord.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

struct Dealer;
class Report;
class ReportObject;

// The fill rules of the printed documents. Every text they give is safe for a report object: each
// "[" becomes "［".

// True when the dealer's association is one of numbers.
bool GovIs(const Dealer &dealer, std::initializer_list<const char *> numbers);

// The default rule: the value as it stands.
QString DefaultText(const QString &value);
// A stored resident or business number (every column whose name contains "Jumin"), deciphered.
QString JuminText(const QString &stored);
// The value read as a whole number (0 when it is none).
qint64 AmountValue(const QString &value);
// "#,##0" of the value read as a number.
QString AmountText(const QString &value);
QString AmountText(qint64 value);
// The typed sale-amount rule's test on the window's SaleAmt edit: a typed amount holds unless the
// edit reads "0" (the record's amount then); an emptied edit types 0, on every document.
bool TypedSaleAmountSet(const QString &editText);
// An amount with VAT without it: divided by 1.1, to the nearest whole won.
qint64 WithoutVat(qint64 amountWithVat);
// Characters 1-4, 5-6 and 7-8 of a "YYYYMMDD" text, each followed by its separator; a short text
// gives short pieces.
QString DateText(const QString &day, const QString &afterYear, const QString &afterMonth,
                 const QString &afterDay);
// A day whose document gives no form for it: a "YYYYMMDD" text as YYYY-MM-DD, any other text (an
// empty day among them) by the default rule.
QString PlainDateText(const QString &day);
// A period "YYYYMMDD ~ YYYYMMDD" (the record query's CheckDay) with each day as PlainDateText.
QString PlainPeriodText(const QString &period);
// The today rule: "YYYY 년 MM 월 DD 일".
QString TodayText(const QString &today);
// The birth date of a deciphered resident number YYMMDD-NNNNNNN on the transfer application:
// "19" for an 8th character 1, 2, 5 or 6, else "20", then "YY 년 MM 월 DD 일 ".
QString ApplicantBirthDate(const QString &number);
// The birth-date rule by customer kind: "법인" and a business number (a "-" 4th) unchanged, otherwise
// "19" or "20" as above then "YY년MM월DD일".
QString CustomerBirthDate(const QString &number, const QString &customerKind);

// A form whose values are written unchanged (a "[" kept as it is) prints every bracket of its
// texts as it stands: the report evaluates no expression. The document forms have none of their own.
void PrintBracketsAsWritten(Report &report);

// The field loop: for every column of the record, in order, whose report object exists (its name
// ignoring case), fill(object, column name, value).
void FieldLoop(
    Report &report, const DocumentRecord &record,
    const std::function<void(ReportObject &object, const QString &name, const QString &value)> &fill);
