#include "master/Windows.h"

#include "app/FormRegistry.h"
#include "master/UCustInfo.h"
#include "master/UEmpInfo.h"
#include "master/UEmpMedoCount.h"
#include "master/UShopEmpSeek.h"
#include "master/UShopInfo.h"

void registerMasterWindows()
{
    FormRegistry::RegisterForm(QStringLiteral("FrmShopInfo"), []() { return new TFrmShopInfo; });
    FormRegistry::RegisterForm(QStringLiteral("FrmEmpInfo"), []() { return new TFrmEmpInfo; });
    FormRegistry::RegisterForm(QStringLiteral("FrmCustInfo"), []() { return new TFrmCustInfo; });
    FormRegistry::RegisterForm(QStringLiteral("FrmShopEmpSeek"), []() { return new TFrmShopEmpSeek; });
    FormRegistry::RegisterForm(QStringLiteral("FrmEmpMedoCount"), []() { return new TFrmEmpMedoCount; });
}
