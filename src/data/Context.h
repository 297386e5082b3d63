#pragma once

#include <QString>

// Who is working: the current dealership, installation and output choices. Filled at start-up,
// at login and by the dealer switch; never saved.
extern QString gShopNo;
extern QString gShopName;
extern QString gShopShortName;
extern QString gShopGbn;
extern QString gCorporateNo;
extern QString gWorkNo;
extern QString gTel;
extern QString gTopName;
extern QString gPermitNo;
extern QString gCheckYN;
extern QString gPhotoCheckYN;
extern QString gCity;
extern QString gArea;
extern QString gLedgerYear;
extern QString gGovNo;
extern QString gGovName;
extern QString gGovSubNo;
extern QString gDanjiNo;
extern QString gGovURL;
extern QString gGovID;
extern QString gGovPass;
extern QString gComName;
extern QString gPrgID;
extern QString gOutIP;
extern QString gServerVersion;
extern int gLeftMargin;
extern int gTopMargin;
extern int gDcRate;
extern int gRegiCommi;
extern int gPrintMode;
extern int gOfficeKind;
extern bool gConNoYN;
extern bool gWonbuYN;
extern QString gAgentName;
extern QString gAgentAddr;
extern QString gAgentJumin;
extern QString gFileMode;

// Back to the start values (tests).
void ResetContext();

// The contract-number feature from the profile column ConNoYN.
bool ConNoYNFor(const QString &govNo, const QString &conNoYN);

// Which reading of the profile sets gWonbuYN.
enum class ProfileLoad { Login, DealerSwitch, LedgerSearch };
// Sets gWonbuYN from the profile column WonbuYN where that reading evaluates it; otherwise keeps it.
void ApplyWonbuYN(ProfileLoad load, const QString &govNo, const QString &wonbuYN);
