#pragma once

#include "records/USaleRules.h"

#include <QString>

class SqlQuery;

// The sale window's reads; every value is bound.
namespace SaleQueries {

// Opens on query the dealer's own customer -1 (the dealer itself as buyer of a dealer purchase) under
// the buyer's names: BuyCustomerGbn, BuyCustomerNo, BuyName, Buytel, BuyZip, BuyZipAddr, BuyAddr,
// BuyJumin (enciphered), BuyLawCode.
void OpenDealerAsBuyer(SqlQuery &query, const QString &shopNo);

// Opens on query the stored interim sale details of the record goodNo (all fields).
void OpenInterimDetails(SqlQuery &query, int goodNo);

} // namespace SaleQueries

// Reads on query the dealer's usage of conNo with its car record; false when none is recorded.
// Database errors pass through.
bool ReadConNoUsage(SqlQuery &query, const QString &shopNo, const QString &conNo, ConNoUsage *usage);
