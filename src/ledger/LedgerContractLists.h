#pragma once

#include "ledger/LedgerPrints.h"

#include <QString>
#include <optional>

class SqlQuery;

// The ledger's contract-form prints: the usage ledger of the transfer-certificate forms
// ("계약수불(사용)대장", N6 report RepSubulList, EXCEL2 a spreadsheet), the plate custody ledger
// ("번호판보관대장", N72 report RepPlateList, N73 a spreadsheet) and the dealer-to-dealer contract of the
// selected car ("딜러거래용 계약서", grid item N82, report RepDealerSale).

// The sold records of the period (an empty bound is open) whose presenting employee contains empName
// (none when empty); the dealer's purchases are marked "매입".
void BuildSubulListQuery(SqlQuery &query, const LedgerPeriod &period, const QString &empName,
                         const Dealer &dealer);
// The presented cars of the period (the ledger lists' period: an empty end day holds no day) with their
// plate custody and release.
void BuildPlateListQuery(SqlQuery &query, const LedgerPeriod &period, const Dealer &dealer);
// The car of a ledger row with the phone and address of its selling employee.
void BuildDealerSaleQuery(SqlQuery &query, const QString &baseNo, const QString &goodNo,
                          const Dealer &dealer);

// RepSubulList's value of a name on row r: "No" (any case) r + 1, "매도일자" as "YYYY-MM-DD", else the
// field's text; nullopt for a name no field has.
std::optional<QString> RepSubulListGetValue(const LedgerPrintRows &rows, const QString &name, int row);
// RepDealerSale's value of a name from the first row (empty values when there is none): days
// ("Day") as "YYYY 년 MM 월 DD 일" or a blank date, a mileage ("Km") of 1,000 or more grouped, else the
// text; nullopt for a name no field has.
std::optional<QString> RepDealerSaleGetValue(const LedgerPrintRows &rows, const QString &name);

// N6 (report) and EXCEL2 (sheet).
void LedgerPrintSubulList(const LedgerSelection &selection, bool sheet);
// N72 (report) and N73 (sheet).
void LedgerPrintPlateList(const LedgerSelection &selection, bool sheet);
// N82: the contract of the ledger's selected row.
void LedgerPrintDealerSale(const LedgerSelection &selection);
