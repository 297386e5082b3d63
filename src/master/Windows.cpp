#include "master/Windows.h"

#include "app/UMain.h"
#include "master/UCustInfo.h"
#include "master/UEmpInfo.h"
#include "master/UEmpMedoCount.h"
#include "master/UShopEmpSeek.h"
#include "master/UShopInfo.h"

void registerMasterWindows()
{
    TFrmMain::RegisterForm(QStringLiteral("FrmShopInfo"), []() { return new TFrmShopInfo; });
    TFrmMain::RegisterForm(QStringLiteral("FrmEmpInfo"), []() { return new TFrmEmpInfo; });
    TFrmMain::RegisterForm(QStringLiteral("FrmCustInfo"), []() { return new TFrmCustInfo; });
    TFrmMain::RegisterForm(QStringLiteral("FrmShopEmpSeek"), []() { return new TFrmShopEmpSeek; });
    TFrmMain::RegisterForm(QStringLiteral("FrmEmpMedoCount"), []() { return new TFrmEmpMedoCount; });
}
