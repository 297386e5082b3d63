#include "app/AppWindows.h"

#include "app/FormRegistry.h"
#include "app/UDocMail.h"
#include "app/UGJPrint.h"
#include "app/UJohapSuSick.h"
#include "app/UMain.h"

void registerAppWindows()
{
    FormRegistry::RegisterRunner(QStringLiteral("FrmDocMail"), [](TFrmMain *owner) {
        TFrmDocMail::Run(owner, owner->NoticeWindowGeometry());
    });
    FormRegistry::RegisterRunner(QStringLiteral("FrmGJPrint"),
                                 [](TFrmMain *owner) { PrintFeeStatement(owner, owner->dealer()); });
    FormRegistry::RegisterForm(QStringLiteral("FrmJohapSuSick"), []() { return new TFrmJohapSuSick; });
}
