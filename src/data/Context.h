#pragma once

#include "data/Dealer.h"

#include <QString>

class SqlQuery;

// Who is working: the current dealership, installation and output choices. Filled at start-up,
// at login and by the dealer switch; never saved.
struct ContextValues
{
    Dealer dealer; // gGovNo, gShopNo, gGovID and the profile
    QString gGovURL;
    QString gGovPass;
    QString gComName;
    QString gPrgID;
    QString gOutIP;
    QString gServerVersion;
    QString gAgentName;
    QString gAgentAddr;
    QString gAgentJumin;
    QString gFileMode;
    int gLeftMargin = 0;
    int gTopMargin = 0;
    int gPrintMode = 0;
    int gOfficeKind = 0;
};
extern ContextValues gContext;

// The context's values by their own names. Those of the dealer are read only in src/data and the
// login (scripts/check-dealer); elsewhere through a window's dealer() or a parameter.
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
inline QString &gGovURL = gContext.gGovURL;
inline QString &gGovID = gContext.dealer.govId;
inline QString &gGovPass = gContext.gGovPass;
inline QString &gComName = gContext.gComName;
inline QString &gPrgID = gContext.gPrgID;
inline QString &gOutIP = gContext.gOutIP;
inline QString &gServerVersion = gContext.gServerVersion;
inline int &gLeftMargin = gContext.gLeftMargin;
inline int &gTopMargin = gContext.gTopMargin;
inline int &gDcRate = gContext.dealer.dcRate;
inline int &gRegiCommi = gContext.dealer.regiCommi;
inline int &gPrintMode = gContext.gPrintMode;
inline int &gOfficeKind = gContext.gOfficeKind;
inline bool &gConNoYN = gContext.dealer.conNoYN;
inline bool &gWonbuYN = gContext.dealer.wonbuYN;
inline QString &gAgentName = gContext.gAgentName;
inline QString &gAgentAddr = gContext.gAgentAddr;
inline QString &gAgentJumin = gContext.gAgentJumin;
inline QString &gFileMode = gContext.gFileMode;

// Back to the start values (tests).
void ResetContext();

// A copy of the whole context, to put back when a change of dealer cannot be completed.
using ContextSnapshot = ContextValues;
ContextSnapshot SaveContext();
void RestoreContext(const ContextSnapshot &snapshot);

// The contract-number feature from the profile column ConNoYN.
bool ConNoYNFor(const QString &govNo, const QString &conNoYN);

// Which reading of the profile sets gWonbuYN.
enum class ProfileLoad
{
    Login,
    DealerSwitch,
    LedgerSearch
};
// Sets gWonbuYN from the profile column WonbuYN where that reading evaluates it; otherwise keeps it.
void ApplyWonbuYN(ProfileLoad load, const QString &govNo, const QString &wonbuYN);

// Copies the dealer profile row at the query's current row into the context (the login, the dealer
// switch).
void LoadDealerProfile(const SqlQuery &profile, ProfileLoad load);
// The profile's rates as the dealer's own window saved them.
void SetDealerRates(int dcRate, int regiCommi);
// The dealer number the dealer switch picked; its profile is read after.
void SetDealerShopNo(const QString &shopNo);
// The association's database account the setup window was given.
void SetDealerGovId(const QString &govId);
// The contract-number feature as the ledger's search read it again.
void SetDealerConNoYN(bool conNoYN);
