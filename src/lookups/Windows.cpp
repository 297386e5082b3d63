/*
 * Maps each lookup form name to a factory that builds the form for the given dealer, so the
 * registry can create it on demand.
 */
#include "lookups/Windows.h"

#include "app/FormRegistry.h"
#include "lookups/UPointSerch.h"
#include "lookups/UWonbu.h"
#include "lookups/UWonbuSe.h"

void registerLookupsWindows()
{
    FormRegistry::RegisterForm(QLatin1String(TFrmWonbu::FormName),
                               [](const Dealer &d) { return new TFrmWonbu(d); });
    FormRegistry::RegisterForm(QLatin1String(TFrmWonbuSe::FormName),
                               [](const Dealer &d) { return new TFrmWonbuSe(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmPointSerch"),
                               [](const Dealer &d) { return new TFrmPointSerCh(d); });
}
