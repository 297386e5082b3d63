/*
 * Builds and opens the calculator's two reads on a query the caller owns: the car price search and
 * the lookup of one rate row. Each function resets the query, appends the statement piece by
 * piece, binds only the placeholders the chosen branch put into it, and then opens it.
 * FindBondRateRow also copies the first row it finds into a BondRateRow and can hand back the
 * statement text it built.
 */
#include "records/UMoveCalcQueries.h"

#include "data/SqlQuery.h"

namespace MoveCalc {

namespace {

// The typed name loses its spaces so that it compares with ModelName after REPLACE has removed
// that column's spaces; "K 5" and "K5" then search the same text.
QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

void OpenCarSearch(SqlQuery &query, const QString &carName, const QString &carType)
{
    // An empty text counts as absent, so with both texts empty the name-only branch runs.
    const bool byType = !carType.isEmpty();
    const bool byName = !carName.isEmpty();
    query.reset();
    query.addSql(QStringLiteral("SELECT CarPrice * 1000 AS NewPrice, Kind, CarType,"));
    // With a type text the listed name is CarName; otherwise ModelName is listed under the alias
    // CarName, so the caller reads one field name in both cases.
    query.addSql(byType ? QStringLiteral("CarName,") : QStringLiteral("ModelName AS CarName,"));
    query.addSql(QStringLiteral("Country, TaxCode FROM TBL_Car_Tax"));
    const QString typeMatch = QStringLiteral("CarType LIKE CONCAT('%', :CarType, '%')");
    const QString modelMatch =
        QStringLiteral("REPLACE(ModelName, ' ', '') LIKE CONCAT('%', :ModelText, '%')");
    if (byType && byName)
        query.addSql(QStringLiteral("WHERE ") + typeMatch + QStringLiteral(" OR ") + modelMatch);
    else if (byType)
        query.addSql(QStringLiteral("WHERE ") + typeMatch);
    else
        query.addSql(QStringLiteral("WHERE ") + modelMatch +
                     QStringLiteral(" OR CarName LIKE CONCAT('%', :NameText, '%')"));
    query.addSql(QStringLiteral("ORDER BY CarName"));
    // Each bind matches a placeholder the branch above wrote: ModelText whenever a name was typed
    // or no type was given, and NameText only in the name-only branch.
    if (byType)
        query.bind(QStringLiteral("CarType"), LikeEscaped(carType));
    if (byName || !byType)
        query.bind(QStringLiteral("ModelText"), LikeEscaped(withoutSpaces(carName)));
    if (!byType)
        query.bind(QStringLiteral("NameText"), LikeEscaped(carName));
    query.open();
}

BondRateRow FindBondRateRow(SqlQuery &query, const QString &kind, const QString &useKind,
                            const QString &taxCode, const QString &country, int age, QString *statement)
{
    // Only a private passenger car ("승용" and "비영업용") is narrowed by Country; for every other kind,
    // ORDER BY Country LIMIT 1 picks the first row across the countries.
    const bool byCountry = kind == u"승용" && useKind == u"비영업용";
    query.reset();
    query.addSql(QStringLiteral("SELECT RemainRate, LocMoveRate, SubMoveRate FROM TBL_Car_Tax_Rate"));
    query.addSql(QStringLiteral("WHERE CodeNo = :TaxCode"));
    if (byCountry)
        query.addSql(QStringLiteral("AND Country = :Country"));
    query.addSql(QStringLiteral("AND CodeGroupNo = :Kind AND UseKind = :UseKind AND ToYear = :ToYear"));
    query.addSql(QStringLiteral("ORDER BY Country LIMIT 1"));
    query.bind(QStringLiteral("TaxCode"), taxCode);
    if (byCountry)
        query.bind(QStringLiteral("Country"), country);
    query.bind(QStringLiteral("Kind"), kind);
    query.bind(QStringLiteral("UseKind"), useKind);
    query.bind(QStringLiteral("ToYear"), age);
    // The text is taken before the query is opened, so the caller gets the statement as built even
    // if opening fails.
    if (statement)
        *statement = query.sql();
    query.open();
    BondRateRow row;
    // Without a row, found stays false and the three rates keep their "0" defaults.
    if (query.isEmpty())
        return row;
    query.first();
    row.found = true;
    row.remainRate = query.str(QStringLiteral("RemainRate"));
    row.locMoveRate = query.str(QStringLiteral("LocMoveRate"));
    row.subMoveRate = query.str(QStringLiteral("SubMoveRate"));
    return row;
}

} // namespace MoveCalc
