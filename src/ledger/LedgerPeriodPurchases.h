#pragma once

#include <QString>

class SqlQuery;
class TFrmSaleShop;
struct LedgerPeriod;

// "기간내 매입차량조회" (N3) and "기간내계산서발급차량조회" (N83): the dealer's bought-in cars (those with a
// purchase row "상사매입") presented in a period, listed in the ledger grid itself with its counters.

// What the list reads besides the period.
struct PeriodPurchaseInputs
{
    QString govNo, shopNo, ledgerYear;
    // N83: only cars with an issued tax invoice on their own row or on their purchase row.
    bool taxInvoice = false;
};

// Prepares the list's query on query (not opened). Each empty bound of the period is dropped; the
// fields are those of the ledger search of the association's layout (association 13's own order), with
// the purchase row's TaxGbn as OldTaxGbn and the car's CheckSendYN. No ordering.
void BuildPeriodPurchasesQuery(SqlQuery &query, const PeriodPurchaseInputs &in, const LedgerPeriod &period);

// The click handler of N3 and N83: fills the grid by field name into the ledger's current layout (the
// column table keeps its names), sets the six counters from the state flags (all 0 and one empty row
// when nothing is found) and selects the first row.
void LedgerListPeriodPurchases(TFrmSaleShop *ledger, bool taxInvoice);
