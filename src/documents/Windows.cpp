#include "documents/Windows.h"

#include "app/UMain.h"
#include "documents/USuSickPrint.h"

void registerDocumentsWindows()
{
    TFrmMain::RegisterRunner(QStringLiteral("FrmSuSickPrint"),
                             [](TFrmMain *owner) { OpenSuSickPrintBlank(owner); });
}
