#pragma once

#include <QString>
#include <optional>

class SqlQuery;
struct Dealer;
struct LedgerPeriod;
struct LedgerSelection;

// "판매실적현황": the sales of a period by deal kind (매매: the dealership's own cars, 알선: brokered
// consigned cars) and payment kind ("현금", "현금+할부", "현금+카드"), shown as RepSilJuckMeme with the
// totals of the whole list, or written to a sheet. Items N37/N38 (매매현금), N39/N40 (매매할부),
// N42/N43 (매매카드), N44/N45 (알선현금), N46/N47 (알선할부), N48/N49 (알선카드): screen, then sheet.
struct PerformanceList
{
    const char *screenItem;
    const char *sheetItem;
    const char *group;   // N30 ... N36
    const char *caption; // "매매현금" ...
    bool brokered;       // 알선
    const char *payKind; // SalePayGbn
    const char *title;
    const char *payCaption;
};
// The list of a screen or sheet item; nullopt for another name.
std::optional<PerformanceList> PerformanceListOf(const QString &item);
// Every list, in menu order.
const PerformanceList *PerformanceLists(int *count);
bool IsPerformanceSheetItem(const QString &item);

// Prepares the list's query on query (not opened): the sales of the dealer in the period (an empty
// bound is open; a sale without SaleDay is never in a bounded period). False for an unknown item.
bool BuildPerformanceQuery(SqlQuery &query, const QString &item, const LedgerPeriod &period,
                           const Dealer &dealer);

// The click handler of the twelve items.
void LedgerPrintPerformance(const LedgerSelection &selection, const QString &item);
