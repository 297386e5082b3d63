/*
 * Works out a used car's tax base and transfer taxes from TBL_Car_Tax_Rate rows whose rates are
 * decimal texts. parseDecimal turns a rate into an integer of digits plus a count of fraction
 * digits, so TruncatedProduct can multiply in 128-bit integers and drop the fraction by division;
 * TaxBaseText and TaxAmount are built on it. CappedAge gives an age limited by AgeCap, and
 * FindRateRow matches an age against ToYear exactly. Both lookups reset the caller's SqlQuery
 * first, so any earlier result on that query is lost.
 */
#include "records/CarTax.h"

#include "data/SqlQuery.h"

#include <QRegularExpression>

namespace CarTax {

namespace {

// The use kinds compared with the table's UseKind; any text other than kPrivate counts as business
// in FindTaxPerUse.
const QString kPrivate = QStringLiteral("비영업용");
const QString kBusiness = QStringLiteral("영업용");

// A decimal text as digits and a count of fraction digits; false when it is no plain decimal.
bool parseDecimal(const QString &text, __int128 *digits, int *scale)
{
    // Allows an optional sign, digits and an optional dot with digits; "1,000" and "1e3" fail.
    // Either part may be empty but not both, so ".5" and "5." pass while "." fails.
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2);
    QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // Dropping trailing zeros keeps the scale small: "0.464700" becomes digits 4647 with scale 4.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString all = whole + fraction;
    // The 30-digit cap keeps the parsed value inside the range of __int128.
    if (all.size() > 30)
        return false;
    __int128 value = 0;
    for (const QChar ch : all)
        value = value * 10 + (ch.unicode() - '0');
    *digits = m.captured(1) == QLatin1String("-") ? -value : value;
    *scale = int(fraction.size());
    return true;
}

} // namespace

int AgeCap(const QString &kind, const QString &useKind)
{
    const bool passenger = kind == u"승용";
    const bool vanOrTruck = kind == u"승합" || kind == u"화물";
    // "분리캠퍼" is checked first, so its cap of 11 holds for either use.
    if (kind == u"분리캠퍼")
        return 11;
    if ((passenger || vanOrTruck) && useKind == kPrivate)
        return 20;
    if (passenger && useKind == kBusiness)
        return 4;
    if (vanOrTruck && useKind == kBusiness)
        return 7;
    return -1;
}

int CappedAge(int currentYear, const QString &yearText, const QString &kind, const QString &useKind)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    // An unreadable year counts as 0, so the age is currentYear itself before the cap; a year
    // after currentYear gives a negative age, which is raised to 0.
    int age = currentYear - (ok ? year : 0);
    if (age < 0)
        age = 0;
    const int cap = AgeCap(kind, useKind);
    // A cap of -1 means no cap.
    return cap >= 0 && age > cap ? cap : age;
}

qint64 TruncatedProduct(qint64 amount, const QString &rate)
{
    __int128 digits = 0;
    int scale = 0;
    if (!parseDecimal(rate, &digits, &scale))
        return 0;
    // For 10,000,000 x "0.57" the digits are 57 with scale 2: 570,000,000 divided by 10 twice
    // gives 5,700,000.
    __int128 product = __int128(amount) * digits;
    for (int i = 0; i < scale; ++i)
        product /= 10; // truncates toward zero
    return qint64(product);
}

QString TaxBaseText(qint64 newPrice, const QString &remainRate)
{
    const QString digits = QString::number(TruncatedProduct(newPrice, remainRate));
    // For a product of 5,700,123 the text "5700123" keeps "5700" and becomes "5700000"; with three
    // digits or fewer, left(0) leaves only "000".
    return digits.left(qMax<qsizetype>(0, digits.size() - 3)) + QStringLiteral("000");
}

qint64 TaxAmount(qint64 base, const QString &regiRate, const QString &getRate)
{
    return TruncatedProduct(base, regiRate) + TruncatedProduct(base, getRate);
}

RateRow FindRateRow(SqlQuery &query, const QString &kind, const QString &useKind, const QString &taxCode,
                    const QString &country, int age)
{
    // The Country filter is added and bound only for a private "승용".
    const bool byCountry = kind == u"승용" && useKind == kPrivate;
    query.reset();
    query.addSql(QStringLiteral("SELECT RemainRate, ToYear, RegiRate, GetRate FROM TBL_Car_Tax_Rate"));
    query.addSql(QStringLiteral("WHERE CodeGroupNo = :Kind AND UseKind = :UseKind AND CodeNo = :TaxCode"));
    if (byCountry)
        query.addSql(QStringLiteral("AND Country = :Country"));
    query.addSql(QStringLiteral("AND ToYear = :ToYear"));
    query.addSql(QStringLiteral("GROUP BY RemainRate, ToYear, RegiRate, GetRate"));
    // GROUP BY folds duplicate rows, and the ordering makes LIMIT 1 pick the row with the smallest
    // RemainRate.
    query.addSql(QStringLiteral("ORDER BY RemainRate, ToYear, RegiRate, GetRate LIMIT 1"));
    query.bind(QStringLiteral("Kind"), kind);
    query.bind(QStringLiteral("UseKind"), useKind);
    query.bind(QStringLiteral("TaxCode"), taxCode);
    if (byCountry)
        query.bind(QStringLiteral("Country"), country);
    // ToYear must equal age, so an age with no row of its own yields the default RateRow of zeros.
    query.bind(QStringLiteral("ToYear"), age);
    query.open();
    RateRow row;
    if (query.isEmpty())
        return row;
    query.first();
    row.found = true;
    row.remainRate = query.str(QStringLiteral("RemainRate"));
    row.regiRate = query.str(QStringLiteral("RegiRate"));
    row.getRate = query.str(QStringLiteral("GetRate"));
    row.toYear = query.toInt(QStringLiteral("ToYear"));
    return row;
}

TaxPerUse FindTaxPerUse(SqlQuery &query, const QString &kind, const QString &taxCode, qint64 base)
{
    query.reset();
    query.addSql(QStringLiteral("SELECT UseKind, RegiRate, GetRate FROM TBL_Car_Tax_Rate"));
    query.addSql(QStringLiteral("WHERE CodeGroupNo = :Kind AND CodeNo = :TaxCode"));
    // There is no UseKind filter. Rows arrive sorted and each one overwrites its use's amount, so
    // among several rows of one use the one sorting last decides.
    query.addSql(QStringLiteral("GROUP BY UseKind, RegiRate, GetRate ORDER BY UseKind, RegiRate, GetRate"));
    query.bind(QStringLiteral("Kind"), kind);
    query.bind(QStringLiteral("TaxCode"), taxCode);
    query.open();
    TaxPerUse taxes;
    for (query.first(); !query.eof(); query.next()) {
        const qint64 amount =
            TaxAmount(base, query.str(QStringLiteral("RegiRate")), query.str(QStringLiteral("GetRate")));
        if (query.str(QStringLiteral("UseKind")) == kPrivate)
            taxes.privateUse = amount;
        else
            taxes.businessUse = amount;
    }
    return taxes;
}

} // namespace CarTax
