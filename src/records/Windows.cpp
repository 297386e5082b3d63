#include "records/Windows.h"

#include "app/UMain.h"
#include "records/UCarIn.h"

void registerRecordsWindows()
{
    TFrmMain::RegisterRunner(QStringLiteral("FrmCarIn"), [](TFrmMain *) { ShowCarIn(); });
}
