#pragma once

#include "data/Context.h"
#include "data/Dealer.h"

// The logged-in dealer the data module owns (TDM::dealer()), and its values by their context names.
// Included only by src/data, the login and tests/support: elsewhere the dealer is a window's dealer()
// or a parameter, and a read of these names does not compile.
struct ContextValues
{
    Dealer dealer;
};
extern ContextValues gContext;

inline QString &gShopNo = gContext.dealer.shopNo;
inline QString &gShopName = gContext.dealer.shopName;
inline QString &gShopShortName = gContext.dealer.shopShortName;
inline QString &gShopGbn = gContext.dealer.shopGbn;
inline QString &gCorporateNo = gContext.dealer.corporateNo;
inline QString &gWorkNo = gContext.dealer.workNo;
inline QString &gTel = gContext.dealer.tel;
inline QString &gTopName = gContext.dealer.topName;
inline QString &gPermitNo = gContext.dealer.permitNo;
inline QString &gCheckYN = gContext.dealer.checkYN;
inline QString &gPhotoCheckYN = gContext.dealer.photoCheckYN;
inline QString &gCity = gContext.dealer.city;
inline QString &gArea = gContext.dealer.area;
inline QString &gLedgerYear = gContext.dealer.ledgerYear;
inline QString &gGovNo = gContext.dealer.govNo;
inline QString &gGovName = gContext.dealer.govName;
inline QString &gGovSubNo = gContext.dealer.govSubNo;
inline QString &gDanjiNo = gContext.dealer.danjiNo;
inline QString &gGovID = gContext.dealer.govId;
inline int &gDcRate = gContext.dealer.dcRate;
inline int &gRegiCommi = gContext.dealer.regiCommi;
inline bool &gConNoYN = gContext.dealer.conNoYN;
inline bool &gWonbuYN = gContext.dealer.wonbuYN;

// The dealer and the session, to put back when a change of dealer cannot be completed.
struct ContextSnapshot
{
    Dealer dealer;
    SessionValues session;
};
ContextSnapshot SaveContext();
void RestoreContext(const ContextSnapshot &snapshot);
