#include "app/AppWindows.h"

#include "app/UDocMail.h"
#include "app/UGJPrint.h"
#include "app/UJohapSuSick.h"
#include "app/UMain.h"

void registerAppWindows()
{
    TFrmMain::RegisterRunner(QStringLiteral("FrmDocMail"),
                             [](TFrmMain *owner) { TFrmDocMail::Run(owner, owner->NoticeWindowGeometry()); });
    TFrmMain::RegisterRunner(QStringLiteral("FrmGJPrint"),
                             [](TFrmMain *owner) { PrintFeeStatement(owner, owner->dealer()); });
    TFrmMain::RegisterForm(QStringLiteral("FrmJohapSuSick"), []() { return new TFrmJohapSuSick; });
}
