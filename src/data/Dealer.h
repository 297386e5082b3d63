#pragma once

#include <QString>

// The logged-in dealer: set by the login and the dealer switch.
struct Dealer
{
    QString govNo;  // the association (GovNo)
    QString shopNo; // the dealer (ShopNo)
    QString govId;  // the association's database account (GovID)
};
