#pragma once

#include <QString>

// Hands the text of a record query to the dealer ledger when it is open, which shows it in its Memo1;
// does nothing otherwise.
void ShowLedgerQuery(const QString &queryText);
