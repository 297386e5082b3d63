/*
 * Re-runs the open ledger's search through the main window, keeping its selection.
 */
#include "inspection/LedgerSearch.h"

#include "app/LedgerForm.h"
#include "app/UMain.h"

void RunLedgerSearch()
{
    if (!FrmMain)
        return;
    if (TLedgerForm *ledger = FrmMain->Ledger())
        ledger->SeekKeepingSelection();
}
