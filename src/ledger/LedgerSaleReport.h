#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>
#include <optional>

class SqlQuery;

// "판매신고자료": the dealer's own cars sold to customers in the period, for the tax office (N25 report
// RepSaleSaeMuSingo, N28 spreadsheet) or the dealer's file (N26 report RepSaleSangsa, N29 spreadsheet).

// Builds the query of the item's form for the period.
bool BuildSaleReportQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period,
                          const Dealer &dealer);
// The value handlers of the two reports; nullopt for a name no field has.
std::optional<QString> RepSaleSaeMuSingoGetValue(const LedgerPrintRows &rows, const QString &name, int row);
std::optional<QString> RepSaleSangsaGetValue(const LedgerPrintRows &rows, const QString &name, int row);
// Runs the item: period guard, query, "조회내역이 없습니다." when empty, preview then usage-log row, or
// spreadsheet.
void LedgerPrintSaleReport(const LedgerSelection &selection, const QString &item);
