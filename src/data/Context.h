#pragma once

#include <QString>

// Who is working: the current dealership, installation and output choices. Filled at start-up,
// at login and by the dealer switch; never saved.
struct ContextValues
{
    QString shopNo;
    QString shopName;
    QString shopShortName;
    QString shopGbn;
    QString corporateNo;
    QString workNo;
    QString tel;
    QString topName;
    QString permitNo;
    QString checkYN;
    QString photoCheckYN;
    QString city;
    QString area;
    QString ledgerYear;
    QString govNo;
    QString govName;
    QString govSubNo;
    QString danjiNo;
    QString govURL;
    QString govID;
    QString govPass;
    QString comName;
    QString prgID;
    QString outIP;
    QString serverVersion;
    QString agentName;
    QString agentAddr;
    QString agentJumin;
    QString fileMode;
    int leftMargin = 0;
    int topMargin = 0;
    int dcRate = 0;
    int regiCommi = 0;
    int printMode = 0;
    int officeKind = 0;
    bool conNoYN = false;
    bool wonbuYN = false;
};
extern ContextValues gContext;

// The context's values by their own names.
inline QString &gShopNo = gContext.shopNo;
inline QString &gShopName = gContext.shopName;
inline QString &gShopShortName = gContext.shopShortName;
inline QString &gShopGbn = gContext.shopGbn;
inline QString &gCorporateNo = gContext.corporateNo;
inline QString &gWorkNo = gContext.workNo;
inline QString &gTel = gContext.tel;
inline QString &gTopName = gContext.topName;
inline QString &gPermitNo = gContext.permitNo;
inline QString &gCheckYN = gContext.checkYN;
inline QString &gPhotoCheckYN = gContext.photoCheckYN;
inline QString &gCity = gContext.city;
inline QString &gArea = gContext.area;
inline QString &gLedgerYear = gContext.ledgerYear;
inline QString &gGovNo = gContext.govNo;
inline QString &gGovName = gContext.govName;
inline QString &gGovSubNo = gContext.govSubNo;
inline QString &gDanjiNo = gContext.danjiNo;
inline QString &gGovURL = gContext.govURL;
inline QString &gGovID = gContext.govID;
inline QString &gGovPass = gContext.govPass;
inline QString &gComName = gContext.comName;
inline QString &gPrgID = gContext.prgID;
inline QString &gOutIP = gContext.outIP;
inline QString &gServerVersion = gContext.serverVersion;
inline int &gLeftMargin = gContext.leftMargin;
inline int &gTopMargin = gContext.topMargin;
inline int &gDcRate = gContext.dcRate;
inline int &gRegiCommi = gContext.regiCommi;
inline int &gPrintMode = gContext.printMode;
inline int &gOfficeKind = gContext.officeKind;
inline bool &gConNoYN = gContext.conNoYN;
inline bool &gWonbuYN = gContext.wonbuYN;
inline QString &gAgentName = gContext.agentName;
inline QString &gAgentAddr = gContext.agentAddr;
inline QString &gAgentJumin = gContext.agentJumin;
inline QString &gFileMode = gContext.fileMode;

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
