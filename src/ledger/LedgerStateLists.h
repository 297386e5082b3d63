#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>

class Report;

// "재고현황" (MenuItem7 화면, MenuItem8 엑셀): the presented cars on hand at the end of the search
// panel's EndDay; "폐차현황" (N50, N51) and "수출현황" (N52, N53): the cars sold for scrapping or export in
// the period. The screen items preview RepState, the others write the rows to a spreadsheet.

// Fills RepState for the item's list with the fetched rows.
void FillRepState(Report &report, const QString &item, const LedgerPeriod &period,
                  const LedgerPrintRows &rows, const Dealer &dealer);
// Runs the item: the period checks, query, "조회내역이 없습니다." when empty, preview or spreadsheet.
void LedgerPrintStateList(const LedgerSelection &selection, const QString &item);
