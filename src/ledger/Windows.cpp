#include "ledger/Windows.h"

void registerLedgerWindows() {}
