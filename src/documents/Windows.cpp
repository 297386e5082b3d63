/*
 * Registers a runner named FrmSuSickPrint that opens the printing window blank for the owner's
 * dealer.
 */
#include "documents/Windows.h"

#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "documents/USuSickPrint.h"

void registerDocumentsWindows()
{
    FormRegistry::RegisterRunner(QStringLiteral("FrmSuSickPrint"),
                                 [](TFrmMain *owner) { OpenSuSickPrintBlank(owner, owner->dealer()); });
}
