/*
 * Holds the calculator's arithmetic on whole won: it reads and writes amount texts, computes the
 * bond and its discount, and adds up the cost sheet and the customer statement. Every rate product
 * goes through CarTax::TruncatedProduct with a decimal text. A percent is therefore rewritten as
 * the text of its fraction and is never divided as a floating value.
 */
#include "records/UMoveCalcRules.h"

#include "lib/FormRoutines.h"
#include "records/CarTax.h"

#include <QRegularExpression>

namespace MoveCalc {

namespace {

// A percent text as the decimal text of its fraction ("5.5" -> "0.055"); empty when it is no number.
QString percentAsFraction(const QString &percent)
{
    // Worked cases: "5.5" pads "5" to "005", giving "0" + "." + "05" + "5" = "0.055"; "12" gives
    // "0.12"; ".5" gives "0.005". A sign, an empty text or a lone "." yields empty.
    static const QRegularExpression form(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = form.match(percent.trimmed());
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return {};
    QString whole = m.captured(1);
    while (whole.size() < 3)
        whole.prepend(QLatin1Char('0'));
    return whole.left(whole.size() - 2) + QLatin1Char('.') + whole.right(2) + m.captured(2);
}

} // namespace

qint64 AmountValue(const QString &text)
{
    // "1,200,000" gives 1200000; "", "abc" or "1.5" give 0; a leading minus is kept by toLongLong.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : 0;
}

QString Thousands(qint64 value)
{
    // A comma goes before each digit whose count of remaining digits is a multiple of three: for
    // 1234567 (7 digits), commas go before the digits at index 1 and index 4, giving "1,234,567".
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

qint64 BondAmount(int bondType, const QString &kind, qint64 base, const QString &locMoveRate,
                  const QString &subMoveRate)
{
    if (bondType == 0)
        return CarTax::TruncatedProduct(base, locMoveRate);
    if (kind == u"승용")
        return CarTax::TruncatedProduct(base, subMoveRate);
    // For a non-"승용" kind the base is ignored, so the bond is the same for every price.
    return CarTax::TruncatedProduct(1000, subMoveRate);
}

qint64 DiscountedBond(qint64 bond, const QString &dcRate)
{
    const QString fraction = percentAsFraction(dcRate);
    if (fraction.isEmpty())
        return bond;
    // For example, a bond of 100,000 with "5.5" takes the fraction "0.055", a product of 5,500,
    // and leaves 94,500.
    return bond - CarTax::TruncatedProduct(bond, fraction);
}

qint64 CostSum(const Costs &c)
{
    return c.take + c.discountedBond + c.plate + c.stamp + c.agency + c.manage + c.broker + c.other +
           c.inspection;
}

qint64 StatementAgencyRow(const Costs &c)
{
    return c.agency + c.stamp;
}

qint64 StatementOtherRow(const Costs &c)
{
    return c.plate + c.other;
}

qint64 StatementSum(const StatementCosts &c)
{
    return c.take + c.agency + c.manage + c.broker + c.other + c.bond + c.inspection;
}

qint64 StatementBalance(qint64 received, qint64 sum)
{
    return received - sum;
}

QString PrintedAt(const QDateTime &now)
{
    return QStringLiteral("출력일:") + PrintTimeText(now);
}

} // namespace MoveCalc
