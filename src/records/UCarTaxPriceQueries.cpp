/*
 * Builds, but does not open, the price search on the caller's query; a non-empty type text takes
 * precedence over the name. Each branch adds its own SELECT, WHERE and ORDER BY lines and binds
 * the LIKE text through LikeEscaped.
 */
#include "records/UCarTaxPriceQueries.h"

#include "data/SqlQuery.h"

namespace CarTaxPriceQueries {

void PreparePriceSearch(SqlQuery &q, const QString &carName, const QString &carType)
{
    q.reset();
    if (!carType.isEmpty()) {
        q.addSql(
            QStringLiteral("SELECT CarPrice * 1000 AS CarPrice, Kind, CarType, CarName, Country, TaxCode"));
        q.addSql(QStringLiteral("FROM TBL_Car_Tax WHERE CarType LIKE CONCAT('%', :CarType, '%')"));
        q.addSql(
            QStringLiteral("ORDER BY CASE WHEN CarType = :ExactType THEN 0 ELSE 1 END, CarName, CarType"));
        q.bind(QStringLiteral("CarType"), LikeEscaped(carType));
        // The exact type is bound unescaped because it is compared with "=", not LIKE.
        q.bind(QStringLiteral("ExactType"), carType);
        return;
    }
    QString name = carName;
    // Spaces are removed here and by REPLACE in SQL, so the typed "ab c" matches a model named "a
    // bc".
    name.remove(QLatin1Char(' '));
    q.addSql(QStringLiteral("SELECT CarPrice * 1000 AS CarPrice, Kind, CarType, ModelName AS CarName,"));
    q.addSql(QStringLiteral("Country, TaxCode FROM TBL_Car_Tax"));
    q.addSql(QStringLiteral("WHERE REPLACE(ModelName, ' ', '') LIKE CONCAT('%', :CarName, '%')"));
    q.addSql(QStringLiteral("ORDER BY ModelName"));
    q.bind(QStringLiteral("CarName"), LikeEscaped(name));
}

} // namespace CarTaxPriceQueries
