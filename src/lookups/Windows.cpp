#include "lookups/Windows.h"

#include "app/UMain.h"
#include "lookups/UPointSerch.h"
#include "lookups/UWonbu.h"
#include "lookups/UWonbuSe.h"

void registerLookupsWindows()
{
    TFrmMain::RegisterForm(QStringLiteral("FrmWonbu"), []() { return new TFrmWonbu; });
    TFrmMain::RegisterForm(QStringLiteral("FrmWonbuSe"), []() { return new TFrmWonbuSe; });
    TFrmMain::RegisterForm(QStringLiteral("FrmPointSerch"), []() { return new TFrmPointSerCh; });
}
