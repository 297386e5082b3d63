#pragma once

#include <QString>

// The logged-in test dealer as the tests set it up: the association account of the test
// configuration, the dealer in the context, the data module connected.
namespace TestDealer {

struct Login
{
    QString shop = {};                  // gShopNo; left as it is when empty
    QString gov = QStringLiteral("80"); // gGovNo; left as it is when empty
    bool data = true;                   // the central connection opened
    bool association = true;            // the association connection opened
    bool keepModule = false;            // a DM left by the test before is used, not made anew
};

// The account (gGovID "vxshop", gGovPass from the test configuration), then gGovNo and gShopNo as
// given.
void enter(const Login &login);
// enter(), then DM (made anew, or the one left when keepModule) with the connections asked for.
// False, the failure written to the log, when one does not open.
bool login(const Login &login);

} // namespace TestDealer
