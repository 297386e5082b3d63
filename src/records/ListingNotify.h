#pragma once

#include <QString>

// The one-way posts that tell outside services about a changed car record. Each post is a form post
// whose reply is discarded; a failure (no connection, TLS, an error status, a time-out) is ignored, so
// a failing post never stops the next one or the window's work. Nothing is shown or logged.
// The listing syncs go to pelmora.conf [hosts] api, the partner registration to
// [hosts] partner_registry; an unset host sends nothing.

// Listing sync: "/data.php?" with gbn=Demo, comcode=biz, demono=demoNo (also when demoNo is empty).
void ListingSync(const QString &demoNo);

// Complex listing sync: "/car/demo.php?" with wGoodNo=goodNo, wGovNo=gGovNo.
void ComplexListingSync(const QString &goodNo);

// Partner sale registration: "/api/Johab/setSaleCar/DG?" with the fixed complex 69, the dealer's
// business number (gWorkNo without "-") and name, the plate, the model name, the buyer kind
// ("고객" for a sale report, "상사" for a dealer purchase) and today.
void PartnerSaleRegistration(const QString &oldCarNo, const QString &jesiModelName, const QString &buyGbn);

// Whether a window sends the complex listing sync: the dealer complex (gDanjiNo, or for a return
// the complex the return procedure answered) is "268", or gGovNo is "99".
bool ComplexListingSyncWanted(const QString &danjiNo);

// Whether a sale report or dealer purchase sends the partner registration: gDanjiNo is "69" or
// gGovNo is "99".
bool PartnerSaleRegistrationWanted();
