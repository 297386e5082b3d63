#include "data/Context.h"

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
int gLeftMargin = 0;
int gTopMargin = 0;
int gDcRate = 0;
int gRegiCommi = 0;
int gPrintMode = 0;
int gOfficeKind = 0;
bool gConNoYN = false;
bool gWonbuYN = false;
QString gAgentName;
QString gAgentAddr;
QString gAgentJumin;
QString gFileMode;

void ResetContext()
{
    for (QString *s :
         {&gShopNo,        &gShopName,   &gShopShortName, &gShopGbn,    &gCorporateNo,  &gWorkNo,
          &gTel,           &gTopName,    &gPermitNo,      &gCheckYN,    &gPhotoCheckYN, &gCity,
          &gArea,          &gLedgerYear, &gGovNo,         &gGovName,    &gGovSubNo,     &gDanjiNo,
          &gGovURL,        &gGovID,      &gGovPass,       &gComName,    &gPrgID,        &gOutIP,
          &gServerVersion, &gAgentName,  &gAgentAddr,     &gAgentJumin, &gFileMode})
        s->clear();
    for (int *i : {&gLeftMargin, &gTopMargin, &gDcRate, &gRegiCommi, &gPrintMode, &gOfficeKind})
        *i = 0;
    gConNoYN = false;
    gWonbuYN = false;
}

bool ConNoYNFor(const QString &govNo, const QString &conNoYN)
{
    if (conNoYN.isEmpty() &&
        (govNo == QLatin1String("14") || govNo == QLatin1String("99") || govNo == QLatin1String("80")))
        return true;
    return conNoYN == QLatin1String("Y");
}

void ApplyWonbuYN(ProfileLoad load, const QString &govNo, const QString &wonbuYN)
{
    const bool evaluates =
        govNo == QLatin1String("16") || (load == ProfileLoad::Login && govNo == QLatin1String("12"));
    if (evaluates)
        gWonbuYN = wonbuYN == QLatin1String("Y");
}

ContextSnapshot SaveContext()
{
    ContextSnapshot s;
    s.gShopNo = gShopNo;
    s.gShopName = gShopName;
    s.gShopShortName = gShopShortName;
    s.gShopGbn = gShopGbn;
    s.gCorporateNo = gCorporateNo;
    s.gWorkNo = gWorkNo;
    s.gTel = gTel;
    s.gTopName = gTopName;
    s.gPermitNo = gPermitNo;
    s.gCheckYN = gCheckYN;
    s.gPhotoCheckYN = gPhotoCheckYN;
    s.gCity = gCity;
    s.gArea = gArea;
    s.gLedgerYear = gLedgerYear;
    s.gGovNo = gGovNo;
    s.gGovName = gGovName;
    s.gGovSubNo = gGovSubNo;
    s.gDanjiNo = gDanjiNo;
    s.gGovURL = gGovURL;
    s.gGovID = gGovID;
    s.gGovPass = gGovPass;
    s.gComName = gComName;
    s.gPrgID = gPrgID;
    s.gOutIP = gOutIP;
    s.gServerVersion = gServerVersion;
    s.gAgentName = gAgentName;
    s.gAgentAddr = gAgentAddr;
    s.gAgentJumin = gAgentJumin;
    s.gFileMode = gFileMode;
    s.gLeftMargin = gLeftMargin;
    s.gTopMargin = gTopMargin;
    s.gDcRate = gDcRate;
    s.gRegiCommi = gRegiCommi;
    s.gPrintMode = gPrintMode;
    s.gOfficeKind = gOfficeKind;
    s.gConNoYN = gConNoYN;
    s.gWonbuYN = gWonbuYN;
    return s;
}

void RestoreContext(const ContextSnapshot &s)
{
    gShopNo = s.gShopNo;
    gShopName = s.gShopName;
    gShopShortName = s.gShopShortName;
    gShopGbn = s.gShopGbn;
    gCorporateNo = s.gCorporateNo;
    gWorkNo = s.gWorkNo;
    gTel = s.gTel;
    gTopName = s.gTopName;
    gPermitNo = s.gPermitNo;
    gCheckYN = s.gCheckYN;
    gPhotoCheckYN = s.gPhotoCheckYN;
    gCity = s.gCity;
    gArea = s.gArea;
    gLedgerYear = s.gLedgerYear;
    gGovNo = s.gGovNo;
    gGovName = s.gGovName;
    gGovSubNo = s.gGovSubNo;
    gDanjiNo = s.gDanjiNo;
    gGovURL = s.gGovURL;
    gGovID = s.gGovID;
    gGovPass = s.gGovPass;
    gComName = s.gComName;
    gPrgID = s.gPrgID;
    gOutIP = s.gOutIP;
    gServerVersion = s.gServerVersion;
    gAgentName = s.gAgentName;
    gAgentAddr = s.gAgentAddr;
    gAgentJumin = s.gAgentJumin;
    gFileMode = s.gFileMode;
    gLeftMargin = s.gLeftMargin;
    gTopMargin = s.gTopMargin;
    gDcRate = s.gDcRate;
    gRegiCommi = s.gRegiCommi;
    gPrintMode = s.gPrintMode;
    gOfficeKind = s.gOfficeKind;
    gConNoYN = s.gConNoYN;
    gWonbuYN = s.gWonbuYN;
}
