/*
 * Registers under "FrmSaleShop" a factory that builds a TFrmSaleShop for the dealer it is given.
 */
#include "ledger/Windows.h"

#include "app/FormRegistry.h"
#include "ledger/USaleShop.h"

void registerLedgerWindows()
{
    FormRegistry::RegisterLedger(QStringLiteral("FrmSaleShop"),
                                 [](const Dealer &d) { return new TFrmSaleShop(d); });
}
