/*
 * Registers five master-data windows with the form registry, each under a fixed name and with a
 * factory that builds that window for a given dealer.
 */
#include "master/Windows.h"

#include "app/FormRegistry.h"
#include "master/UCustInfo.h"
#include "master/UEmpInfo.h"
#include "master/UEmpMedoCount.h"
#include "master/UShopEmpSeek.h"
#include "master/UShopInfo.h"

void registerMasterWindows()
{
    // The name is the key the registry looks the factory up by, and each lambda builds a new
    // window on every call.
    FormRegistry::RegisterForm(QStringLiteral("FrmShopInfo"),
                               [](const Dealer &d) { return new TFrmShopInfo(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmEmpInfo"),
                               [](const Dealer &d) { return new TFrmEmpInfo(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmCustInfo"),
                               [](const Dealer &d) { return new TFrmCustInfo(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmShopEmpSeek"),
                               [](const Dealer &d) { return new TFrmShopEmpSeek(d); });
    FormRegistry::RegisterForm(QStringLiteral("FrmEmpMedoCount"),
                               [](const Dealer &d) { return new TFrmEmpMedoCount(d); });
}
