#pragma once

#include "data/Dealer.h"

#include <QDateTime>
#include <QString>
#include <memory>

class SqlQuery;
struct ContextSnapshot;

// The session: the installation, the workstation and the output choices. Filled at start-up and at
// login; never saved. The logged-in dealer is apart (data/DealerContext.h): windows read it through
// their dealer(), routines take it as a parameter.
struct SessionValues
{
    QString gGovURL;
    QString gGovPass;
    QString gComName;
    QString gPrgID;
    QString gOutIP;
    QString gServerVersion;
    // When gServerVersion was last read from the server (Clock); invalid before the first read.
    QDateTime gServerVersionReadAt;
    QString gAgentName;
    QString gAgentAddr;
    QString gAgentJumin;
    QString gFileMode;
    int gLeftMargin = 0;
    int gTopMargin = 0;
    int gPrintMode = 0;
    int gOfficeKind = 0;
};
extern SessionValues gSession;

// The session's values by their own names.
inline QString &gGovURL = gSession.gGovURL;
inline QString &gGovPass = gSession.gGovPass;
inline QString &gComName = gSession.gComName;
inline QString &gPrgID = gSession.gPrgID;
inline QString &gOutIP = gSession.gOutIP;
inline QString &gServerVersion = gSession.gServerVersion;
inline int &gLeftMargin = gSession.gLeftMargin;
inline int &gTopMargin = gSession.gTopMargin;
inline int &gPrintMode = gSession.gPrintMode;
inline int &gOfficeKind = gSession.gOfficeKind;
inline QString &gAgentName = gSession.gAgentName;
inline QString &gAgentAddr = gSession.gAgentAddr;
inline QString &gAgentJumin = gSession.gAgentJumin;
inline QString &gFileMode = gSession.gFileMode;

// Back to the start values, the dealer's and the session's (tests).
void ResetContext();

// The dealer and the session as they were when it was made, put back by restore(): a change of dealer
// that cannot be completed.
class ContextRollback
{
public:
    ContextRollback();
    ~ContextRollback();
    ContextRollback(const ContextRollback &) = delete;
    ContextRollback &operator=(const ContextRollback &) = delete;
    void restore() const;

private:
    std::unique_ptr<ContextSnapshot> m_saved;
};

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
