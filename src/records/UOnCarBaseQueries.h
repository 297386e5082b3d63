#pragma once

#include <QString>

class SqlQuery;

// The listing editor's statements; every value is bound.
namespace OnCarBaseQueries {

// Puts "CALL SP_JH_OnCarInSave(:GovNo, :ShopNo, :BaseNo, ...)" on query, without binding.
void AddListingSaveCall(SqlQuery &query);

// Opens on query the dealer's live central listing demoNo of this association: the editor's fields
// (ImageYN "Y" when ImageFlag holds any character other than "N", JesiNumcc the listing's Numcc).
void OpenListing(SqlQuery &query, const QString &demoNo, const QString &shopNo);

// Opens on query the dealer's newest car record by GoodNo (byGood) or DemoNo key, with WKm, the
// mileage of the dealer's newest register lookup of its plate or VIN, and its State as sState.
void OpenListingRecord(SqlQuery &query, bool byGood, const QString &key, const QString &shopNo);

} // namespace OnCarBaseQueries
