#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>

class SqlQuery;

// The statements of the ledger's stock, scrap and export lists and of the dealer-management and
// association lists. Every value is bound; an item name the lists do not know builds nothing (false).
namespace LedgerListQueries {

// A day column in the period, both ends included and compared as texts: an empty start day is open,
// an empty end day holds no day (the list is empty), and an empty day is never in the period.
QString PeriodTerm(const QString &column, const LedgerPeriod &period);
// A party's address text ("Sale" or "Buy" of alias): a foreigner's detail address alone, else the zip
// address, one blank and the detail address (no zip address: empty).
QString AddressTerm(const QString &alias, const QString &party);
void BindPeriod(SqlQuery &query, const LedgerPeriod &period);
// :GovNo, :ShopNo and :LedgerYear of the dealer.
void BindDealer(SqlQuery &query, const Dealer &dealer);

// "재고현황" (MenuItem7/MenuItem8: stock at the end of period.endDay), "폐차현황" (N50/N51) and
// "수출현황" (N52/N53) of the dealer passed.
bool BuildStateQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer);

// The dealer-management lists, "화면" and "엑셀" (N54/N55 매입전체 ... N69/N70 매입[제시]기준).
bool BuildManageQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer);

// The association forms of the same lists, "조합화면" (N56 ... N71), with the association's stamp and
// chairman joined to every row.
bool BuildJohapQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, const Dealer &dealer);

} // namespace LedgerListQueries
