#pragma once

#include "data/Dealer.h"
#include "data/SqlQuery.h"

#include <QObject>
#include <functional>

// The data module: both database connections, the four shared queries, the start-up routine.
class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    SqlConnection FDData; // central database QUORVEN
    SqlConnection FDGov;  // the association database
    SqlQuery QryData;
    SqlQuery QryData_Temp;
    SqlQuery QryGov;
    SqlQuery QryGov_Tmp;

    // The logged-in dealer, as the login, the dealer switch and the profile reads set it: the one the
    // main window hands to each window it makes.
    const Dealer &dealer() const;

    // Start-up; false means the program ends (the reason was shown). DataModuleStart, then
    // DataModuleConnect.
    bool DataModuleCreate();
    // Its first part: the settings checked and read, both connections started on threads of their own.
    bool DataModuleStart();
    // Its second part: waits for the central connection (the reason shown when there is none), then the
    // first-run set-up of an installation not set up.
    bool DataModuleConnect();
    // Whether DataModuleStart has run and DataModuleConnect not after it.
    bool ConnectPending() const;
    bool FDDataConnect();
    bool FDGovConnect();
    // Why the last FDDataConnect or FDGovConnect that returned false failed, in Korean with what to
    // do (SqlErrorText); empty after one that connected, or when no connection was tried.
    static QString LastConnectFailure();

    // Connection settings of the central and of an association database.
    static SqlConnectParams CentralParams();
    static SqlConnectParams AssociationParams(const QString &govId, const QString &govPass);

    // Two-button HTML dialog; 6 when the first (yes) button was pressed, 7 otherwise.
    int MessageDialogOpen(const QString &caption, const QString &message, const QString &noCaption,
                          const QString &yesCaption);

    // Runs the first-run configuration dialog modally and returns its modal result.
    using SetupRunner = std::function<int()>;
    static void SetSetupRunner(SetupRunner runner);

private:
    bool m_connectPending = false;
};

extern TDM *DM;
