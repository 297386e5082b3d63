#pragma once

#include "data/Dealer.h"

#include <QString>

// The logged-in test dealer as the tests set it up: the association account of the test
// configuration, the dealer in the context, the data module connected.
namespace TestDealer {

// The logged-in dealer the data module owns, as the login and the profile reads set it: the tests set
// it here and hand it to the windows they make (the main window hands it to those it makes).
Dealer &dealer();

struct Login
{
    QString shop = {};                  // dealer().shopNo; left as it is when empty
    QString gov = QStringLiteral("80"); // dealer().govNo; left as it is when empty
    bool data = true;                   // the central connection opened
    bool association = true;            // the association connection opened
    bool keepModule = false;            // a DM left by the test before is used, not made anew
};

// The account (govId "vxshop", gGovPass from the test configuration), then the association and the
// dealer number as given.
void enter(const Login &login);
// enter(), then DM (made anew, or the one left when keepModule) with the connections asked for.
// False, the failure written to the log, when one does not open.
bool login(const Login &login);

} // namespace TestDealer
