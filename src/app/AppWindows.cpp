/*
 * Registers the shell's three windows by form name with FormRegistry. Two are runners that do
 * their work given the main window, and one is a factory that builds its form for a dealer.
 */
#include "app/AppWindows.h"

#include "app/FormRegistry.h"
#include "app/UDocMail.h"
#include "app/UGJPrint.h"
#include "app/UJohapSuSick.h"
#include "app/UMain.h"

void registerAppWindows()
{
    FormRegistry::RegisterRunner(QStringLiteral("FrmDocMail"), [](TFrmMain *owner) {
        TFrmDocMail::Run(owner, owner->dealer(), owner->NoticeWindowGeometry());
    });
    FormRegistry::RegisterRunner(QStringLiteral("FrmGJPrint"),
                                 [](TFrmMain *owner) { PrintFeeStatement(owner, owner->dealer()); });
    FormRegistry::RegisterForm(QStringLiteral("FrmJohapSuSick"),
                               [](const Dealer &d) { return new TFrmJohapSuSick(d); });
}
