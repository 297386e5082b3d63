#pragma once

#include "data/Dealer.h"
#include "lib/GridRoutines.h"

#include <QHash>
#include <QString>
#include <span>

class QWidget;
class StringGrid;

// The dealer ledger's way into a car's inspection record: "성능관리" and the sale report's new
// entry. Both open the inspection entry window modally over parent.
namespace CarCheckLedgerEntry {

// The ledger grid's state column (column 2 of every ledger layout).
constexpr int StateColumn = 2;

// One ledger row's cells by field name: CarCheckNo, GoodNo, BaseNo, CheckSendYN, and the state
// column's text under "State".
using Row = QHash<QString, QString>;

// Who asked: the ledger's "성능관리" button (also run by its form printing) or its sale report
// "매도신고", which always opens a new entry.
enum class Sender
{
    BtnChk,
    BtnMedo
};

// The row's values from the ledger grid: each field from the column its name was recorded in, the
// state from StateColumn.
Row LedgerRow(const StringGrid *grid, std::span<const TGridValue> columns, int row);

// "성능관리": refuses when the ledger's first data row has no state (nothing searched or found) or
// the row is a register row ("원부"), otherwise runs N2018071Click with the same sender.
void BtnChkClick(QWidget *parent, const Dealer &dealer, const QString &firstRowState, const Row &row,
                 Sender sender = Sender::BtnChk);
// The same with the ledger grid, its column table and the selected row index.
void BtnChkClick(QWidget *parent, const Dealer &dealer, const StringGrid *grid,
                 std::span<const TGridValue> columns, int selectedRow, Sender sender = Sender::BtnChk);

// The entry proper ("신성능[2018-07]"): loads the row's stored record (station record before a dealer
// or agency record), or prepares a new entry, and shows the entry window modally. Database errors
// pass through as SqlError; the window is then not shown.
void N2018071Click(QWidget *parent, const Dealer &dealer, const Row &row, Sender sender);
void N2018071Click(QWidget *parent, const Dealer &dealer, const StringGrid *grid,
                   std::span<const TGridValue> columns, int selectedRow, Sender sender);

} // namespace CarCheckLedgerEntry
