/*
 * Turns stored record texts into the printed forms' texts: amounts, dates, birth dates and
 * deciphered numbers, most of them passed through ReportText. FieldLoop walks a record's columns
 * against a report's objects and hands each match to the caller's rule, and PrintBracketsAsWritten
 * makes a report echo bracketed names.
 */
#include "documents/DocumentRules.h"

#include "data/Dealer.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

// An empty list never matches.
bool GovIs(const Dealer &dealer, std::initializer_list<const char *> numbers)
{
    return std::ranges::any_of(numbers,
                               [&dealer](const char *n) { return dealer.govNo == QLatin1String(n); });
}

QString DefaultText(const QString &value)
{
    return ReportText(value);
}

QString JuminText(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    // An empty or blank stored value is not deciphered at all.
    return trimmed.isEmpty() ? QString() : ReportText(DecryptText(trimmed));
}

qint64 AmountValue(const QString &value)
{
    const QString text = value.trimmed();
    bool ok = false;
    // Whole numbers are taken exactly first; only text that is no integer goes through double.
    // Example: "1234.5" fails toLongLong, reads as 1234.5 and is rounded by nearbyint under the
    // current rounding mode (by default to the even 1234); "1,000" reads as neither and gives 0.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    // Non-finite values and magnitudes past 9e15 give 0 instead of being cast to qint64.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 9.0e15)
        return 0;
    return qint64(std::nearbyint(number));
}

QString AmountText(qint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

QString AmountText(const QString &value)
{
    return AmountText(AmountValue(value));
}

bool TypedSaleAmountSet(const QString &editText)
{
    // Only "0" after trimming means untyped; an empty edit counts as typed.
    return editText.trimmed() != QLatin1String("0");
}

qint64 WithoutVat(qint64 amountWithVat)
{
    // a / 1.1 = 10a / 11; a remainder of 11ths is never an exact half.
    const bool negative = amountWithVat < 0;
    const qint64 tenfold = (negative ? -amountWithVat : amountWithVat) * 10;
    qint64 result = tenfold / 11;
    // Example: 100 gives tenfold 1000, and 1000 / 11 = 90 remainder 10; 20 > 11 rounds up to 91.
    // -100 gives -91, since the work is done on the magnitude.
    if ((tenfold % 11) * 2 > 11)
        ++result;
    return negative ? -result : result;
}

QString DateText(const QString &day, const QString &afterYear, const QString &afterMonth,
                 const QString &afterDay)
{
    return ReportText(day.mid(0, 4) + afterYear + day.mid(4, 2) + afterMonth + day.mid(6, 2) + afterDay);
}

QString PlainDateText(const QString &day)
{
    const QString text = day.trimmed();
    // Exactly eight ASCII digits; "2024-03-01" or "" goes to the default rule unchanged.
    const bool digits = text.size() == 8 && std::ranges::all_of(text, [](QChar c) {
                            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                        });
    return digits ? DateText(text, QStringLiteral("-"), QStringLiteral("-"), QString()) : DefaultText(day);
}

QString PlainPeriodText(const QString &period)
{
    const qsizetype tilde = period.indexOf(QLatin1Char('~'));
    if (tilde < 0)
        return PlainDateText(period);
    const QString from = period.left(tilde).trimmed();
    const QString to = period.mid(tilde + 1).trimmed();
    // Example: the query's CheckDay for two empty days, " ~ ", splits into "" and "" and prints "
    // ~ ".
    return PlainDateText(from) + QStringLiteral(" ~ ") + PlainDateText(to);
}

QString TodayText(const QString &today)
{
    return DateText(today, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral(" 일"));
}

namespace {
QString century(const QString &number)
{
    // The eighth character, after YYMMDD and '-', picks the century, and a number shorter than
    // eight characters gets "20". Example: "900101-1234567" has '1' there and gives "19".
    const QChar digit = number.size() > 7 ? number.at(7) : QChar();
    return QStringLiteral("1256").contains(digit) && !digit.isNull() ? QStringLiteral("19")
                                                                     : QStringLiteral("20");
}
} // namespace

QString ApplicantBirthDate(const QString &number)
{
    return ReportText(century(number) + number.mid(0, 2) + QStringLiteral(" 년 ") + number.mid(2, 2) +
                      QStringLiteral(" 월 ") + number.mid(4, 2) + QStringLiteral(" 일 "));
}

QString CustomerBirthDate(const QString &number, const QString &customerKind)
{
    const QString kind = customerKind.trimmed();
    if (kind == QStringLiteral("법인"))
        return ReportText(number);
    // A '-' as fourth character marks a business number such as "123-45-67890", which prints as
    // stored.
    if (kind == QStringLiteral("개인") && number.size() > 3 && number.at(3) == QLatin1Char('-'))
        return ReportText(number);
    return ReportText(century(number) + number.mid(0, 2) + QStringLiteral("년") + number.mid(2, 2) +
                      QStringLiteral("월") + number.mid(4, 2) + QStringLiteral("일"));
}

void PrintBracketsAsWritten(Report &report)
{
    // Every bracketed name the report asks for is answered with itself in brackets, so the text
    // prints as written.
    report.setValueCallback([](const QString &name, int) -> std::optional<QString> {
        return QLatin1Char('[') + name + QLatin1Char(']');
    });
}

void FieldLoop(
    Report &report, const DocumentRecord &record,
    const std::function<void(ReportObject &object, const QString &name, const QString &value)> &fill)
{
    // Columns follow record order; a repeated column calls fill again for the same object.
    for (int i = 0; i < record.size(); ++i)
        if (ReportObject *object = report.findObject(record.names.at(i)))
            fill(*object, record.names.at(i), record.values.at(i));
}
