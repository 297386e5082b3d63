#pragma once

// Runs the dealer ledger's search again when the ledger is open, so that changed inspection numbers
// and days show, the car worked on staying selected; does nothing otherwise.
void RunLedgerSearch();
