#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>
#include <optional>

class SqlQuery;

// The statutory ledgers 〔별책7〕: "중고자동차매매관리대장" (N17, N18, N20-N24 report RepDaejangHost;
// Excel3 a spreadsheet) and "중고자동차제시ㆍ매도신고기록대장" (MenuItem2, report RepManage).

// Builds the item's query for the period and the ledger's state group index (-1 none selected).
bool BuildStatutoryQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period, int seekGbn,
                         const Dealer &dealer);
// RepDaejangHost's value of a name on row r; nullopt for a name no field has.
std::optional<QString> RepDaejangHostGetValue(const LedgerPrintRows &rows, const QString &name, int row);
// RepManage's value of a name on row r (no "No").
std::optional<QString> RepManageGetValue(const LedgerPrintRows &rows, const QString &name, int row);
// Runs the item: period guard, query, "조회내역이 없습니다." when empty, report or spreadsheet.
void LedgerPrintStatutory(const LedgerSelection &selection, const QString &item);
