#include "lookups/Windows.h"

#include "app/UMain.h"
#include "lookups/UPointSerch.h"
#include "lookups/UWonbu.h"
#include "lookups/UWonbuSe.h"

void registerLookupsWindows()
{
    TFrmMain::RegisterForm(QLatin1String(TFrmWonbu::FormName), []() { return new TFrmWonbu; });
    TFrmMain::RegisterForm(QLatin1String(TFrmWonbuSe::FormName), []() { return new TFrmWonbuSe; });
    TFrmMain::RegisterForm(QStringLiteral("FrmPointSerch"), []() { return new TFrmPointSerCh; });
}
