#pragma once

#include "data/Dealer.h"

#include <QString>

// Who is working: the current dealership, installation and output choices. Filled at start-up,
// at login and by the dealer switch; never saved.
struct ContextValues
{
    Dealer dealer; // gGovNo, gShopNo, gGovID
    QString gShopName;
    QString gShopShortName;
    QString gShopGbn;
    QString gCorporateNo;
    QString gWorkNo;
    QString gTel;
    QString gTopName;
    QString gPermitNo;
    QString gCheckYN;
    QString gPhotoCheckYN;
    QString gCity;
    QString gArea;
    QString gLedgerYear;
    QString gGovName;
    QString gGovSubNo;
    QString gDanjiNo;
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
    int gDcRate = 0;
    int gRegiCommi = 0;
    int gPrintMode = 0;
    int gOfficeKind = 0;
    bool gConNoYN = false;
    bool gWonbuYN = false;
};
extern ContextValues gContext;

// The context's values by their own names.
inline QString &gShopNo = gContext.dealer.shopNo;
inline QString &gShopName = gContext.gShopName;
inline QString &gShopShortName = gContext.gShopShortName;
inline QString &gShopGbn = gContext.gShopGbn;
inline QString &gCorporateNo = gContext.gCorporateNo;
inline QString &gWorkNo = gContext.gWorkNo;
inline QString &gTel = gContext.gTel;
inline QString &gTopName = gContext.gTopName;
inline QString &gPermitNo = gContext.gPermitNo;
inline QString &gCheckYN = gContext.gCheckYN;
inline QString &gPhotoCheckYN = gContext.gPhotoCheckYN;
inline QString &gCity = gContext.gCity;
inline QString &gArea = gContext.gArea;
inline QString &gLedgerYear = gContext.gLedgerYear;
inline QString &gGovNo = gContext.dealer.govNo;
inline QString &gGovName = gContext.gGovName;
inline QString &gGovSubNo = gContext.gGovSubNo;
inline QString &gDanjiNo = gContext.gDanjiNo;
inline QString &gGovURL = gContext.gGovURL;
inline QString &gGovID = gContext.dealer.govId;
inline QString &gGovPass = gContext.gGovPass;
inline QString &gComName = gContext.gComName;
inline QString &gPrgID = gContext.gPrgID;
inline QString &gOutIP = gContext.gOutIP;
inline QString &gServerVersion = gContext.gServerVersion;
inline int &gLeftMargin = gContext.gLeftMargin;
inline int &gTopMargin = gContext.gTopMargin;
inline int &gDcRate = gContext.gDcRate;
inline int &gRegiCommi = gContext.gRegiCommi;
inline int &gPrintMode = gContext.gPrintMode;
inline int &gOfficeKind = gContext.gOfficeKind;
inline bool &gConNoYN = gContext.gConNoYN;
inline bool &gWonbuYN = gContext.gWonbuYN;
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
