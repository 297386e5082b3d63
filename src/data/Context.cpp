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
    for (QString *s : {&gShopNo,     &gShopName,    &gShopShortName, &gShopGbn,   &gCorporateNo, &gWorkNo,
                       &gTel,        &gTopName,     &gPermitNo,      &gCheckYN,   &gPhotoCheckYN, &gCity,
                       &gArea,       &gLedgerYear,  &gGovNo,         &gGovName,   &gGovSubNo,    &gDanjiNo,
                       &gGovURL,     &gGovID,       &gGovPass,       &gComName,   &gPrgID,       &gOutIP,
                       &gServerVersion, &gAgentName, &gAgentAddr,    &gAgentJumin, &gFileMode})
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
    const bool evaluates = govNo == QLatin1String("16") ||
                           (load == ProfileLoad::Login && govNo == QLatin1String("12"));
    if (evaluates)
        gWonbuYN = wonbuYN == QLatin1String("Y");
}
