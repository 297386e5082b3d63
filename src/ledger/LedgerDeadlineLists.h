#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>
#include <optional>

class SqlQuery;

// The deadline lists of presented cars: "검사기간 만료차량" (N8), "등록/취득세 추징차량" (N9),
// "성능점검후120일도래" (N41), "제시후120일도래차량" (N121).

// Builds the list's query for the menu item on the query (values bound); false for an unknown item.
bool BuildDeadlineListQuery(SqlQuery &query, const QString &item, const Dealer &dealer);
// The report of the item: RepCheckEnd, RepCarCheckEnd or RepJesiEnd.
QString DeadlineListReportName(const QString &item);
// The lists' value of a name on row r: "No" (any case) r + 1, a non-empty day "YYYY-MM-DD", else the
// text; nullopt for a name no field has.
std::optional<QString> DeadlineListGetValue(const LedgerPrintRows &rows, const QString &name, int row);
// Runs the item's list: query, "조회내역이 없습니다." when empty, else the report's preview.
void LedgerPrintDeadlineList(const LedgerSelection &selection, const QString &item);
