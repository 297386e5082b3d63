/*
 * Registers three record windows with the form registry under their names: one as a runner, and
 * two as forms built for a given dealer.
 */
#include "records/Windows.h"

#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "records/UCarIn.h"
#include "records/UMoveCalc.h"
#include "records/UOnCarDeJang.h"

void registerRecordsWindows()
{
    // The runner ignores the main window it is handed.
    FormRegistry::RegisterRunner(QStringLiteral("FrmCarIn"), [](TFrmMain *) { ShowCarIn(); });
    FormRegistry::RegisterForm(QLatin1String(TFrmMoveCalc::FormName),
                               [](const Dealer &d) { return new TFrmMoveCalc(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmOnCarDeJang"),
                               [](const Dealer &d) { return new TFrmOnCarDeJang(d); });
}
