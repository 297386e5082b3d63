#pragma once

// Runs the dealer ledger's search again when the ledger ("FrmSaleShop") is open, so that changed
// inspection numbers and days show, the car worked on staying selected; does nothing otherwise.
void RunLedgerSearch();
