#pragma once

// Registers the dealer ledger with the main window.
void registerLedgerWindows();
