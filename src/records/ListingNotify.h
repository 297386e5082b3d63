#pragma once

#include <QString>

struct Dealer;

// The one-way posts that tell outside services about a changed car record. Each post is a form post
// whose reply is discarded; a failure (no connection, TLS, an error status, a time-out) is ignored, so
// a failing post never stops the next one or the window's work. Nothing is shown or logged.
// The listing syncs go to pelmora.conf [hosts] api, the partner registration to
// [hosts] partner_registry; an unset host sends nothing.

// Listing sync: "/data.php?" with gbn=Demo, comcode=biz, demono=demoNo (also when demoNo is empty).
void ListingSync(const QString &demoNo);

// Complex listing sync: "/car/demo.php?" with wGoodNo=goodNo, wGovNo=the dealer's association.
void ComplexListingSync(const Dealer &dealer, const QString &goodNo);

// Partner sale registration: "/api/Johab/setSaleCar/DG?" with the fixed complex 69, the dealer's
// business number (workNo without "-") and name, the plate, the model name, the buyer kind
// ("고객" for a sale report, "상사" for a dealer purchase) and today.
void PartnerSaleRegistration(const Dealer &dealer, const QString &oldCarNo, const QString &jesiModelName,
                             const QString &buyGbn);

// Whether a window sends the complex listing sync: the dealer complex (the dealer's danjiNo, or for a
// return the complex the return procedure answered) is "268", or the dealer's association is "99".
bool ComplexListingSyncWanted(const Dealer &dealer, const QString &danjiNo);

// Whether a sale report or dealer purchase sends the partner registration: the dealer's complex is
// "69" or its association "99".
bool PartnerSaleRegistrationWanted(const Dealer &dealer);
