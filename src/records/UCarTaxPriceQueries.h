#pragma once

#include <QString>

class SqlQuery;

// The new-car price window's statement on the central price table; every search text is bound.
namespace CarTaxPriceQueries {

// Puts the price search on query (opens nothing): CarPrice (won), Kind, CarType, CarName, Country,
// TaxCode. With a type text the rows whose CarType contains it, the exact type first, then by CarName
// and CarType; otherwise the rows whose model name without spaces contains carName without spaces,
// ModelName as CarName, by ModelName. Typed "%" and "_" match themselves.
void PreparePriceSearch(SqlQuery &query, const QString &carName, const QString &carType);

} // namespace CarTaxPriceQueries
