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

// A copy of the whole context, to put back when a change of dealer cannot be completed.
struct ContextSnapshot
{
    QString gShopNo;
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
    QString gGovNo;
    QString gGovName;
    QString gGovSubNo;
    QString gDanjiNo;
    QString gGovURL;
    QString gGovID;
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
