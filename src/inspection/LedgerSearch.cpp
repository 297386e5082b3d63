#include "inspection/LedgerSearch.h"

#include "app/ChildForm.h"
#include "app/UMain.h"

void RunLedgerSearch()
{
    if (!FrmMain)
        return;
    if (TChildForm *ledger = FrmMain->FindForm(QStringLiteral("FrmSaleShop")))
        ledger->SeekKeepingSelection();
}
