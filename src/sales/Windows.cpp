/*
 * Registers the sales-management window under "FrmSaleMg", built for the given dealer.
 */
#include "sales/Windows.h"

#include "app/FormRegistry.h"
#include "sales/USaleMg.h"

void registerSalesWindows()
{
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleMg"),
                               [](const Dealer &d) { return new TFrmSaleMg(d); });
}
