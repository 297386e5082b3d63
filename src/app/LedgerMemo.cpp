#include "app/LedgerMemo.h"

#include "app/ChildForm.h"
#include "app/UMain.h"

void ShowLedgerQuery(const QString &queryText)
{
    if (!FrmMain)
        return;
    if (TChildForm *ledger = FrmMain->FindForm(QStringLiteral("FrmSaleShop")))
        ledger->ShowQueryText(queryText);
}
