#include "ledger/Windows.h"

#include "app/UMain.h"
#include "ledger/USaleShop.h"

void registerLedgerWindows()
{
    TFrmMain::RegisterForm(QStringLiteral("FrmSaleShop"), []() { return new TFrmSaleShop; });
}
