#include "master/Windows.h"

#include "app/UMain.h"
#include "master/UShopInfo.h"

void registerMasterWindows()
{
    TFrmMain::RegisterForm(QStringLiteral("FrmShopInfo"), []() { return new TFrmShopInfo; });
}
