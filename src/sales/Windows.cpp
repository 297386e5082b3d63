#include "sales/Windows.h"

#include "app/UMain.h"
#include "sales/USaleMg.h"

void registerSalesWindows()
{
    TFrmMain::RegisterForm(QStringLiteral("FrmSaleMg"), []() { return new TFrmSaleMg; });
}
