#include "app/ULogin.h"
#include "ui_ULogin.h"

#include "app/AppControl.h"
#include "app/UUpgrade.h"
#include "data/Context.h"
#include "data/DbTargets.h"
#include "data/DealerContext.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/SettingsKey.h"
#include "platform/SystemInfo.h"

#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// The outside address in the IP-check page's reply, in its usual written form; empty when the reply
// is not one address (a portal's login page, an error page, several lines).
QString outsideAddressOf(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body).trimmed();
    if (text.isEmpty() || text.size() > 45 || text.contains(QLatin1Char('%')))
        return {};
    return CanonicalIpAddress(text);
}
} // namespace

struct TFrmLogin::IpCheck
{
    QString url;
    Http::Result result;
    std::atomic<bool> cancel{false};
};

TFrmLogin::TFrmLogin(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmLogin)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    FormCreate();

    ConnectAction(ui->BtnOk, &QPushButton::clicked, this, &TFrmLogin::BtnOkClick);
    ConnectAction(ui->BtnClose, &QPushButton::clicked, this, &TFrmLogin::BtnCloseClick);
    ConnectAction(ui->BtnUpgrade, &QPushButton::clicked, this, &TFrmLogin::BtnUpgradeClick);
    ConnectAction(ui->SUbShopNo, &QLineEdit::returnPressed, this, &TFrmLogin::SUbShopNoKeyPress);
    ConnectAction(ui->ShopPass, &QLineEdit::returnPressed, this, &TFrmLogin::BtnOkClick);
}

TFrmLogin::~TFrmLogin()
{
    if (m_ipThread) {
        disconnect(m_ipThread, nullptr, this, nullptr);
        m_ipCheck->cancel = true;
        m_ipThread->wait();
    }
    // A host lookup cannot be cancelled: its thread ends by itself, and what it finds is dropped.
    if (m_localIpThread)
        disconnect(m_localIpThread, nullptr, this, nullptr);
}

void TFrmLogin::FormCreate()
{
    const QString host = QSysInfo::machineHostName();
    ui->ComputerName->setText(host.isEmpty() ? QStringLiteral("N/A") : host);
    gOutIP.clear();
    // The lookups that may wait on the network start once the window is up (the event loop's first
    // turn, after exec() has shown it).
    QTimer::singleShot(0, this, &TFrmLogin::startLookups);
}

QPointer<QThread> TFrmLogin::startBeside(std::function<void()> work, void (TFrmLogin::*taken)())
{
    QThread *thread = QThread::create(std::move(work));
    // It outlives the dialog when the work does, and goes when the work has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    ConnectAction(thread, &QThread::finished, this, taken);
    thread->start();
    return thread;
}

void TFrmLogin::startLookups()
{
    if (m_lookupsStarted)
        return;
    m_lookupsStarted = true;
    // The computer's address by its name: a name the resolver must ask a name server for may take
    // seconds to come back.
    m_localIp = std::make_shared<QString>();
    m_localIpThread =
        startBeside([address = m_localIp] { *address = GetLocalIPAddress(); }, &TFrmLogin::takeLocalIp);

    const QString url = Http::hostUrl(Http::Host::Api, u"/ipcheck.html");
    m_ipCheck = std::make_shared<IpCheck>();
    m_ipCheck->url = url;
    m_ipThread = startBeside(
        [check = m_ipCheck, url] {
            Http::Options options;
            options.followRedirects = false;
            options.cancelled = [check] { return check->cancel.load(); };
            check->result = Http::get(url, options);
        },
        &TFrmLogin::takeOutsideIp);
}

void TFrmLogin::takeLocalIp()
{
    ui->ComIP->setText(*m_localIp);
}

void TFrmLogin::takeOutsideIp()
{
    startLookups();
    if (m_ipTaken)
        return;
    m_ipTaken = true;
    if (m_ipThread && !m_ipThread->isFinished()) {
        BusyCursor cursor;
        m_ipThread->wait();
    }
    const Http::Result &r = m_ipCheck->result;
    // Only a reply that is one address counts; anything else is a failed check.
    gOutIP = r.ok ? outsideAddressOf(r.body) : QString();
    if (gOutIP.isEmpty()) {
        Http::logFailure(QStringLiteral("IP check"), m_ipCheck->url, r,
                         QStringLiteral("the reply is not one address"));
        StyledShowMessage(
            QStringLiteral("아이피 확인서버가 문제가 있습니다.\r\r로그인 확인이 느려집니다..\r\r연합회 "
                           "전산실에 문의 바랍니다."),
            4);
    }
}

void TFrmLogin::showGovConnectFailure()
{
    const QString why = TDM::LastConnectFailure();
    StyledShowMessage(QStringLiteral("조합서버에 연결을 실패 했습니다..\r") +
                          (why.isEmpty() ? QStringLiteral("잠시후 다시 시도해 보세요...")
                                         : QStringLiteral("\r") + MessageValue(why)),
                      4);
}

void TFrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmLogin::FormShow()
{
    // An id that names no association could never connect: say so instead of ending silently.
    if (AssociationDatabase(gGovID).isEmpty()) {
        StyledShowMessage(SettingsKey::unusableMessage(QStringLiteral("GI"), gGovID), 4);
        reject();
        TerminateProgram();
        return;
    }
    ui->LVer->setText(ui->LVer->text() + QStringLiteral("[Ver. ") + ProgramVersion() + QStringLiteral("]"));
    QString govName, city;
    RunAction(this, [&] {
        SqlQuery &q = DM->QryData;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT GovName, GovServerURL, City FROM TBL_GovInfo"));
        q.addSql(QStringLiteral("WHERE GovID = :GovID"));
        q.bind(QStringLiteral("GovID"), gGovID);
        q.open();
        if (!q.isEmpty()) {
            govName = q.str(QStringLiteral("GovName"));
            city = q.str(QStringLiteral("City"));
            gGovURL = q.str(QStringLiteral("GovServerURL"));
        }
    });
    if (!DM->FDGovConnect()) {
        // Said, with why: a program that just vanishes leaves the clerk nothing to go on.
        showGovConnectFailure();
        reject();
        TerminateProgram();
        return;
    }
    ui->LGovName->setText(govName);
    gGovName = govName;
    ui->City->setText(city);
    ui->EShopShortName->setText(gShopShortName);
    ui->EComName->setText(gComName);
    ui->EShopNo->setText(gShopNo);
    ui->SUbShopNo->setText(gShopNo);
    ui->RGOFGbn->setItemIndex(gOfficeKind == 1 ? 1 : 0);
    ui->ShopPass->setFocus();
}

void TFrmLogin::SUbShopNoKeyPress()
{
    focusNextChild();
}

void TFrmLogin::BtnOkClick()
{
    if (ui->ShopPass->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("비밀번호가 입력되지 않았습니다."), 4);
        ui->ShopPass->setFocus();
        return;
    }
    // The check goes with the outside address it found, and with the computer's address when its
    // lookup has come back (a name server that does not answer would hold OK for its whole time-out).
    takeOutsideIp();
    if (!DM->FDGovConnect()) {
        showGovConnectFailure();
        reject();
        TerminateProgram();
        return;
    }
    const QString typed = ui->SUbShopNo->text();
    const QString city = ui->City->text();
    const QString password = ui->ShopPass->text();
    SqlQuery &q = DM->QryGov;
    const bool checked = RunAction(this, [&] {
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT DanjiNo FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), typed);
        q.open();
        ui->DanjiNo->setText(q.isEmpty() ? QString() : q.str(QStringLiteral("DanjiNo")));

        q.close();
        q.clearSql();
        q.addSql(QStringLiteral(
            "CALL SP_JH_CheckUser(:ShopNo, :SubShopNo, :ShopPass, :ComName, :PrgVer, :PrgID,"));
        q.addSql(QStringLiteral("  :ComputerName, :UseIP, :DanjiNo, :OutIp, :DPrgPass)"));
        q.bind(QStringLiteral("ShopNo"), gShopNo);
        q.bind(QStringLiteral("SubShopNo"), typed);
        q.bind(QStringLiteral("ShopPass"), EncryptText(typed + city + password));
        q.bind(QStringLiteral("ComName"), gComName);
        q.bind(QStringLiteral("PrgVer"), ProgramVersion());
        q.bind(QStringLiteral("PrgID"), gPrgID);
        q.bind(QStringLiteral("ComputerName"), ui->ComputerName->text());
        q.bind(QStringLiteral("UseIP"), ui->ComIP->text());
        q.bind(QStringLiteral("DanjiNo"), ui->DanjiNo->text());
        q.bind(QStringLiteral("OutIp"), gOutIP);
        q.bind(QStringLiteral("DPrgPass"),
               EncryptText(typed.left(2) + ui->DanjiNo->text() + city + password));
        q.open();
    });
    if (!checked)
        return;
    if (q.isEmpty()) {
        StyledShowMessage(QStringLiteral("조합서버에 연결을 실패 했습니다..\r잠시후 다시 시도해 보세요..."),
                          4);
        return;
    }
    const QString code = q.str(0);
    if (code == QLatin1String("SENO")) {
        StyledShowMessage(
            QStringLiteral("상사코드가 바르지 않습니다\r\r상사가 영업중이지 않거나 설치가 바르지 "
                           "않습니다.\r\r조합으로 문의 하세요."),
            4);
        reject();
        TerminateProgram();
        return;
    }
    if (code == QLatin1String("USENO")) {
        StyledShowMessage(QStringLiteral("사용 중지된 사용자 입니다.\r\r조합으로 문의 하세요."), 4);
        reject();
        TerminateProgram();
        return;
    }
    if (code == QLatin1String("PASSNO")) {
        StyledShowMessage(QStringLiteral("암호가 정확하지 않습니다..\r\r암호를 다시입력 하시기 바랍니다."),
                          4);
        ui->ShopPass->setFocus();
        ui->ShopPass->selectAll();
        return;
    }

    if (gShopNo != typed) {
        gShopNo = typed;
        if (DM->MessageDialogOpen(
                QStringLiteral("상사정보"),
                QStringLiteral("<FONT face=\"@굴림체\">설치와 다른 상사로 로긴하셨습니다. 이 상사로 "
                               "등록 하시겠습니까?</FONT>"),
                QStringLiteral("취소"), QStringLiteral("확인")) == mrYes) {
            SettingsKey key;
            if (key.openOrCreate()) {
                key.writeString(QStringLiteral("SC"), typed);
                key.writeString(QStringLiteral("SN"), q.str(QStringLiteral("ShopShortName")));
            }
        }
    }
    gOfficeKind = ui->RGOFGbn->itemIndex() == 1 ? 1 : 0;
    SettingsKey key;
    if (key.openOrCreate())
        key.writeInteger(QStringLiteral("OF"), gOfficeKind);
    accept();
}

void TFrmLogin::BtnCloseClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("프로그램 종료"),
                              QStringLiteral("<FONT face=\"@굴림체\">종료하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes) {
        reject();
        TerminateProgram();
    }
}

void TFrmLogin::BtnUpgradeClick()
{
    // One web request at a time: the updater's come after the check.
    takeOutsideIp();
    RunUpgrade(this, ProgramVersion(), false);
}
