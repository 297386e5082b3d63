#include "lookups/Windows.h"

#include "app/FormRegistry.h"
#include "lookups/UPointSerch.h"
#include "lookups/UWonbu.h"
#include "lookups/UWonbuSe.h"

void registerLookupsWindows()
{
    FormRegistry::RegisterForm(QLatin1String(TFrmWonbu::FormName), []() { return new TFrmWonbu; });
    FormRegistry::RegisterForm(QLatin1String(TFrmWonbuSe::FormName), []() { return new TFrmWonbuSe; });
    FormRegistry::RegisterForm(QStringLiteral("FrmPointSerch"), []() { return new TFrmPointSerCh; });
}
