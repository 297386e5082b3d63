/*
 * Sends query text to the open ledger when both the main window and the ledger exist.
 */
#include "app/LedgerMemo.h"

#include "app/LedgerForm.h"
#include "app/UMain.h"

void ShowLedgerQuery(const QString &queryText)
{
    if (!FrmMain)
        return;
    if (TLedgerForm *ledger = FrmMain->Ledger())
        ledger->ShowQueryText(queryText);
}
