#pragma once

// Installs the cash-receipt commands of the sales-management ledger and its entry detail: the
// issue (free receipt, buyer's and seller's receipts) and the receipt list.
void registerCashBillHooks();
