#include "ledger/Windows.h"

#include "app/UMain.h"
#include "ledger/USaleShop.h"

void registerLedgerWindows()
{
    TFrmMain::RegisterLedger(QStringLiteral("FrmSaleShop"), []() { return new TFrmSaleShop; });
}
