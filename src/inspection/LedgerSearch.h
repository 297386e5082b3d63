#pragma once

// Runs the dealer ledger's search again when the ledger ("FrmSaleShop") is open, so that changed
// inspection numbers and days show; does nothing otherwise.
void RunLedgerSearch();
