#include "ledger/Windows.h"

#include "app/FormRegistry.h"
#include "ledger/USaleShop.h"

void registerLedgerWindows()
{
    FormRegistry::RegisterLedger(QStringLiteral("FrmSaleShop"), []() { return new TFrmSaleShop; });
}
