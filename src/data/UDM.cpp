/*
 * Holds the data module that the rest of the program reaches through the global DM: the central
 * and association connections and four queries bound to them. Start-up runs in two steps.
 * DataModuleStart checks the deployment, cipher and TLS settings, the network and the settings
 * key, copies the key's values into globals and starts the connections in the background.
 * DataModuleConnect then requires the central connection and, for an installation whose PID is
 * "0", an accepted first-run setup. Connection settings come from the server section of AppConfig,
 * and one shared text keeps the last connection failure.
 */
#include "data/UDM.h"

#include "data/Context.h"
#include "data/DbTargets.h"
#include "data/DealerContext.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "platform/ProgramLog.h"
#include "platform/SettingsKey.h"
#include "platform/SystemInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TDM *DM = nullptr;

namespace {
// Stands in for the first-run configuration until that window exists.
int RunSetupStandIn()
{
    // Shows a modal dialog with OK and Close buttons. Accepting returns mrOk; Close or any other
    // dismissal returns mrCancel, which makes DataModuleConnect end start-up.
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("FrmSetup"));
    dlg.setWindowTitle(QStringLiteral("프로그램 설정"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *text = new QLabel(QStringLiteral("이 설치는 아직 설정되지 않았습니다."), &dlg);
    text->setObjectName(QStringLiteral("setupTextLabel"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, &dlg);
    buttons->setObjectName(QStringLiteral("setupButtons"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

TDM::SetupRunner &setupRunner()
{
    // A function-local static, so a runner set through SetSetupRunner stays in place for every
    // later DataModuleConnect. It starts as the dialog above.
    static TDM::SetupRunner runner = RunSetupStandIn;
    return runner;
}

QString serverValue(const char *key, const QString &fallback = {})
{
    return AppConfig::value(QStringLiteral("server"), QLatin1String(key), fallback);
}

QString &lastConnectFailure()
{
    // Both connections share this one text: a failed connect of either one overwrites it, and a
    // successful open clears it.
    static QString text;
    return text;
}

bool connectWith(SqlConnection &c, const SqlConnectParams &p)
{
    if (c.isOpen())
        return true;
    c.clearParams();
    c.setParams(p);
    try {
        c.open();
        lastConnectFailure().clear();
        return true;
    } catch (const SqlError &e) {
        // The exception is turned into message text here and not rethrown, so callers only see
        // false and read the reason through LastConnectFailure.
        lastConnectFailure() = SqlErrorText(e);
        return false;
    }
}
} // namespace

// Each query is tied to its connection here: QryData and QryData_Temp use FDData, QryGov and
// QryGov_Tmp use FDGov. The header declares the connections before the queries, so both already
// exist when these pointers are taken.
TDM::TDM(QObject *parent)
    : QObject(parent), QryData(&FDData), QryData_Temp(&FDData), QryGov(&FDGov), QryGov_Tmp(&FDGov)
{
    setObjectName(QStringLiteral("DM"));
}

const Dealer &TDM::dealer() const
{
    return gContext.dealer;
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}

void TDM::SetSetupRunner(SetupRunner runner)
{
    // An empty function restores the default dialog, so the runner that DataModuleConnect calls is
    // never empty.
    setupRunner() = runner ? std::move(runner) : RunSetupStandIn;
}

SqlConnectParams TDM::CentralParams()
{
    SqlConnectParams p;
    p.host = serverValue("host");
    p.port = AppConfig::intValue(QStringLiteral("server"), QStringLiteral("port"), 13316);
    p.database = QStringLiteral("QUORVEN");
    p.user = QStringLiteral("GRMEVpla");
    p.password = serverValue("central_password");
    p.workstation = gComName;
    p.application = QStringLiteral("Pelmora");
    p.connectTimeoutSec =
        AppConfig::intValue(QStringLiteral("server"), QStringLiteral("connect_timeout"), 10);
    // Fills the TLS mode and CA file. Its result is ignored here because DataModuleStart has
    // already ended start-up when these settings are invalid.
    ServerTlsSettings(&p.tls, &p.caFile);
    return p;
}

SqlConnectParams TDM::AssociationParams(const QString &govId, const QString &govPass)
{
    // Starts from the central settings, so host, port, timeout and TLS are the same. Only the
    // database, user, password and workstation change, and the password is the association
    // password followed by the configured suffix.
    SqlConnectParams p = CentralParams();
    p.database = AssociationDatabase(govId);
    p.user = govId;
    p.password = govPass + serverValue("association_suffix");
    p.workstation.clear();
    return p;
}

QString TDM::LastConnectFailure()
{
    return lastConnectFailure();
}

bool TDM::FDDataConnect()
{
    return connectWith(FDData, CentralParams());
}

bool TDM::FDGovConnect()
{
    // An id outside the table names no database; every later query would fail, so it is no connection.
    if (!FDGov.isOpen() && AssociationDatabase(gGovID).isEmpty())
        return false;
    return connectWith(FDGov, AssociationParams(gGovID, gGovPass));
}

int TDM::MessageDialogOpen(const QString &caption, const QString &message, const QString &noCaption,
                           const QString &yesCaption)
{
    return ShowYesNoDialog(caption, message, noCaption, yesCaption);
}

bool TDM::DataModuleCreate()
{
    return DataModuleStart() && DataModuleConnect();
}

bool TDM::ConnectPending() const
{
    return m_connectPending;
}

bool TDM::DataModuleStart()
{
    // Deployment settings first: without them nothing can connect.
    if (!AppConfig::isLoaded()) {
        QString error;
        if (!AppConfig::load(&error)) {
            ProgramLog::write(QStringLiteral("start-up: ") + error);
            StyledShowMessage(MessageValue(error) + QStringLiteral("\r\r프로그램을 종료합니다."), 4);
            return false;
        }
    }
    // Each check below ends start-up in the same way: a log line where there is error text, a
    // style-4 message saying the program ends, and false.
    QString cipherError;
    if (!CipherSettingsValid(&cipherError)) {
        ProgramLog::write(QStringLiteral("start-up: ") + cipherError);
        StyledShowMessage(MessageValue(cipherError) + QStringLiteral("\r\r프로그램을 종료합니다."), 4);
        return false;
    }
    {
        SqlTls mode;
        QString caFile;
        QString tlsError;
        if (!ServerTlsSettings(&mode, &caFile, &tlsError)) {
            ProgramLog::write(QStringLiteral("start-up: ") + tlsError);
            StyledShowMessage(MessageValue(tlsError) + QStringLiteral("\r\r프로그램을 종료합니다."), 4);
            return false;
        }
    }

    if (!IsInternetConnected()) {
        StyledShowMessage(
            QStringLiteral("현재 컴퓨터가 인터넷에 연결이 되지 않습니다,\r\r인터넷 연결을 확인하세요 "
                           "!\r\r프로그램을 종료합니다."),
            4);
        return false;
    }

    // A key another user could have written is not read.
    if (const QString problem = SettingsKey::ownershipProblem(); !problem.isEmpty()) {
        StyledShowMessage(problem, 4);
        return false;
    }
    SettingsKey key;
    // A key that exists but cannot be read is no better than none.
    if (!key.openExisting() || !key.isReadable()) {
        ProgramLog::write(
            SettingsKey::exists()
                ? QStringLiteral("start-up: the settings key %1 cannot be read").arg(SettingsKey::filePath())
                : QStringLiteral(
                      "start-up: no settings key %1; the program started with --first-key (as the "
                      "launcher /usr/bin/pelmora starts it) writes one with PID=0, Prt=0 and OF=0, "
                      "and its first start is then the first-run configuration")
                      .arg(SettingsKey::filePath()));
        StyledShowMessage(SettingsKey::unusableMessage(), 4);
        return false;
    }

    // A missing Prt or OF is written back as 0, so the key holds both values from then on.
    if (!key.readInteger(QStringLiteral("Prt"), &gPrintMode))
        key.writeInteger(QStringLiteral("Prt"), 0);
    if (!key.readInteger(QStringLiteral("OF"), &gOfficeKind))
        key.writeInteger(QStringLiteral("OF"), 0);

    gGovURL = key.readString(QStringLiteral("GU"));
    gGovID = key.readString(QStringLiteral("GI"));
    gGovPass = key.readString(QStringLiteral("GP"));
    gShopNo = key.readString(QStringLiteral("SC"));
    gComName = key.readString(QStringLiteral("CN"));
    gShopShortName = key.readString(QStringLiteral("SN"));
    gPrgID = key.readString(QStringLiteral("PID"));

    // A shop number starting with "45" always gets print mode 1, whatever Prt holds; "4512" gives
    // 1, for example. Any other shop re-reads Prt and takes 0 when it cannot be read.
    if (gShopNo.left(2) == QLatin1String("45")) {
        gPrintMode = 1;
    } else {
        int prt = 0;
        gPrintMode = key.readInteger(QStringLiteral("Prt"), &prt) ? prt : 0;
    }

    // Both connections are made on threads of their own while the main window is built; the login
    // asks for the association's.
    if (!FDGov.isOpen() && !AssociationDatabase(gGovID).isEmpty())
        FDGov.openInBackground(AssociationParams(gGovID, gGovPass));
    if (!FDData.isOpen())
        FDData.openInBackground(CentralParams());
    key.close();
    // Set last, so it is true only once every check has passed. DataModuleConnect clears it first
    // thing.
    m_connectPending = true;
    return true;
}

bool TDM::DataModuleConnect()
{
    m_connectPending = false;
    if (!FDDataConnect()) {
        // Why, and what to do; the client's own words are in the program's log.
        const QString why = LastConnectFailure().isEmpty()
                                ? QString()
                                : MessageValue(LastConnectFailure()) + QStringLiteral("\r\r");
        StyledShowMessage(QStringLiteral("현재 컴퓨터가 메인 서버에 연결이 되지 않습니다,\r\r") + why +
                              QStringLiteral("프로그램을 종료합니다."),
                          4);
        return false;
    }

    // A gPrgID of "0" marks an installation that is not set up, as the start-up log text about a
    // missing key describes. Any result other than mrOk from the runner ends start-up; for any
    // other PID the runner is not called.
    if (gPrgID == QLatin1String("0") && setupRunner()() != mrOk)
        return false;
    return true;
}
