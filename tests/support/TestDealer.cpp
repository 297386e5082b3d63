/*
 * Sets the global account, association and dealer numbers for tests and connects the data module.
 * login() runs enter() first, then either replaces DM or keeps it, and opens only the connections
 * the Login asks for.
 */
#include "support/TestDealer.h"

#include "data/Context.h"
#include "data/DealerContext.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"

#include <QDebug>

namespace TestDealer {

Dealer &dealer()
{
    return gContext.dealer;
}

void enter(const Login &login)
{
    gGovID = QStringLiteral("vxshop");
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    if (!login.gov.isEmpty())
        gGovNo = login.gov;
    if (!login.shop.isEmpty())
        gShopNo = login.shop;
}

bool login(const Login &login)
{
    enter(login);
    // Deleting a null DM does nothing, so the first login needs no check.
    if (!login.keepModule) {
        delete DM;
        DM = nullptr;
    }
    if (!DM)
        DM = new TDM;
    if (login.data && !DM->FDDataConnect()) {
        qWarning().noquote() << "test dealer: no central connection:" << TDM::LastConnectFailure();
        return false;
    }
    if (login.association && !DM->FDGovConnect()) {
        qWarning().noquote() << "test dealer: no association connection:" << TDM::LastConnectFailure();
        return false;
    }
    return true;
}

} // namespace TestDealer
