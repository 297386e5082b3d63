#pragma once

#include "lib/GridRoutines.h"

#include <QString>

#include <array>

class SqlQuery;

// The tax-base rules of a used car: its age and caps, its rate row, the tax base and the transfer
// taxes. Rates are the database's DECIMAL texts and every product is computed exactly in decimal,
// so 10,000,000 x 0.57 is 5,700,000 (a binary floating-point product would truncate to 5,699,999).
namespace CarTax {

// The highest age a rate row exists for: 20 for a private "승용", "승합" or "화물", 11 for a "분리캠퍼"
// of either use, 4 for a commercial "승용", 7 for a commercial "승합" or "화물"; -1 (no cap) otherwise.
int AgeCap(const QString &kind, const QString &useKind);

// currentYear minus the year text (0 when it is empty or not a number), at least 0, then capped.
int CappedAge(int currentYear, const QString &yearText, const QString &kind, const QString &useKind);

// truncate(amount x rate), rate a decimal text such as "0.464700"; 0 for a rate that is no number.
qint64 TruncatedProduct(qint64 amount, const QString &rate);

// truncate(newPrice x remainRate) as plain digits with its last three characters replaced by "000"
// (whole thousands; fewer than four digits give "000").
QString TaxBaseText(qint64 newPrice, const QString &remainRate);

// truncate(base x regiRate) + truncate(base x getRate).
qint64 TaxAmount(qint64 base, const QString &regiRate, const QString &getRate);

// The rate row of a car: zeros when there is none.
struct RateRow
{
    bool found = false;
    QString remainRate = QStringLiteral("0");
    QString regiRate = QStringLiteral("0");
    QString getRate = QStringLiteral("0");
    int toYear = 0;
};

// The first row of TBL_Car_Tax_Rate for the kind, use, rate group and age; Country counts only for
// a private "승용". Runs on query (the central database); database errors pass through.
RateRow FindRateRow(SqlQuery &query, const QString &kind, const QString &useKind, const QString &taxCode,
                    const QString &country, int age);

// The transfer taxes of a tax base, per use: every (UseKind, RegiRate, GetRate) row of the kind and
// rate group gives TaxAmount; a "비영업용" row sets privateUse, any other businessUse (the last row of
// each wins). Zero without rows.
struct TaxPerUse
{
    qint64 privateUse = 0;
    qint64 businessUse = 0;
};
TaxPerUse FindTaxPerUse(SqlQuery &query, const QString &kind, const QString &taxCode, qint64 base);

// The columns of the new-car catalogue rows (TBL_Car_Tax) in the tax-base lookup and the transfer-cost
// calculator.
enum CatalogueColumn
{
    ColNo,
    ColCarPrice,
    ColKind,
    ColCarType,
    ColCarName,
    ColCountry,
    ColTaxCode,
    CatalogueColumnCount
};
// Their table, with the widths of the detailed name and origin columns the window has room for.
constexpr std::array<GridColumn, CatalogueColumnCount> CatalogueColumns(int carNameWidth, int countryWidth)
{
    return {{
        {ColNo, {}, {}, 30},
        {ColCarPrice, u"CarPrice", u"신차가격", 100, gvRight, gvInt},
        {ColKind, u"Kind", u"차종", 50, gvCenter},
        {ColCarType, u"CarType", u"형식", 150},
        {ColCarName, u"CarName", u"상세차명", carNameWidth, gvLeft, gvNormal, GridSample::ModelName},
        {ColCountry, u"Country", u"국산/외산", countryWidth, gvCenter},
        {ColTaxCode, u"TaxCode", u"TaxCode", 0},
    }};
}
static_assert(GridColumnsCover(CatalogueColumns(0, 0), CatalogueColumnCount));

} // namespace CarTax
