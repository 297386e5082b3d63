#include "lookups/UWonbuSe.h"
#include "ui_UWonbuSe.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

#include <QPainter>

TFrmWonbuSe *FrmWonbuSe = nullptr;

namespace {
constexpr int Gap = 4;
constexpr int Edge = 6;
} // namespace

TFrmWonbuSe::TFrmWonbuSe(QWidget *parent) : TChildForm(parent), ui(new Ui::TFrmWonbuSe)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmWonbuSe"));
    FrmWonbuSe = this;
    FormCreate();

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmWonbuSe::BtnSeekClick);
    ConnectAction(ui->BtnSeek1, &QPushButton::clicked, this, &TFrmWonbuSe::BtnSeek1Click);
    ConnectAction(ui->BtnNew, &QPushButton::clicked, this, &TFrmWonbuSe::BtnNewClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmWonbuSe::BtnExitClick);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, &TFrmWonbuSe::BtnPrintClick);
    ConnectAction(ui->BtnChungPrint, &QPushButton::clicked, this, &TFrmWonbuSe::BtnChungPrintClick);
    ConnectAction(ui->PortalGo, &QPushButton::clicked, this, &TFrmWonbuSe::PortalGoClick);
    ConnectAction(ui->BigoCancel, &QPushButton::clicked, this, &TFrmWonbuSe::BigoCancelClick);
    ConnectAction(ui->TPager1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            RegisterLookup::enterRequestPage(this);
    });
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmWonbuSe::PCaptionResize);
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this,
                  [this](int, int row) { m_selectedRow = row; });
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) {
        if (row != m_selectedRow) {
            m_selectedRow = row;
            ui->SGMaster->invalidate();
        }
    });
}

TFrmWonbuSe::~TFrmWonbuSe()
{
    if (FrmWonbuSe == this)
        FrmWonbuSe = nullptr;
}

void TFrmWonbuSe::FormCreate()
{
    m_columns = RegisterLookup::historyColumns();
    RegisterLookup::initLookupPanel(
        ui->SGMaster, m_columns, [this]() { return m_selectedRow; }, ui->EmpName);
    m_opened = Clock::today();
    ui->TPager1->setCurrentIndex(0);
    if (gGovNo == QLatin1String("12")) {
        ui->LYY->hide();
        ui->YY->hide();
        ui->LHiPass->move(ui->LYY->pos());
        ui->HipassYN->move(ui->LHiPass->x() + ui->LHiPass->width(), ui->LHiPass->y());
    }
    if (gGovNo == QLatin1String("11") || gGovNo == QLatin1String("99")) {
        for (QPushButton *b : {ui->BtnSeek, ui->BtnSeek1}) {
            QPalette pal = b->palette();
            pal.setColor(QPalette::Button, Controls::fromBgr(0x003695F2));
            b->setPalette(pal);
            b->setAutoFillBackground(true);
        }
    }
    ui->sFrameNo->setColor(Controls::markerColor2());
    ui->sFrameNo->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhLatinOnly);
    PCaptionResize();
}

void TFrmWonbuSe::PCaptionResize()
{
    int x = Edge;
    for (QPushButton *b : {ui->BtnSeek, ui->BtnPrint, ui->BtnChungPrint, ui->BtnNew}) {
        b->move(x, b->y());
        x += b->width() + Gap;
    }
    ui->BtnExit->move(ui->PCaption->width() - Edge - ui->BtnExit->width(), ui->BtnExit->y());
}

void TFrmWonbuSe::LookUpVin(const QString &vin)
{
    ui->sFrameNo->setText(vin);
    BtnSeek1Click();
}

void TFrmWonbuSe::BtnSeekClick()
{
    lookUp(false);
}

void TFrmWonbuSe::BtnSeek1Click()
{
    lookUp(true);
}

void TFrmWonbuSe::lookUp(bool byVin)
{
    const QString plate = LookupPanel::plate();
    if (!byVin && plate.isEmpty()) {
        StyledShowMessage(RegisterLookup::plateMessage(), 4);
        LookupPanel::focusPlate();
        return;
    }
    if (byVin && ui->sFrameNo->text().isEmpty()) {
        StyledShowMessage(RegisterLookup::vinMessage(), 4);
        ui->sFrameNo->setFocus();
        return;
    }
    if (LookupPanel::empName().isEmpty()) {
        StyledShowMessage(RegisterLookup::staffMessage(), 4);
        LookupPanel::focusEmpName();
        return;
    }
    ClearFormInputs(this, 200, 300);
    ClearGridToOneRow(ui->SGMaster);
    m_selectedRow = 1;
    // Plates of 11 and 12 characters get no further check.
    if (!byVin && !RegisterLookup::plateTailOk(plate, false)) {
        StyledShowMessage(RegisterLookup::plateTailMessage(), 4);
        LookupPanel::focusPlate();
        return;
    }
    RunAction(this, [&]() {
        const RegisterRelay::Reply reply =
            RegisterLookup::lookUp(RegisterRelay::Kind::Simple, byVin, plate, ui->sFrameNo->text());
        using RegisterRelay::Outcome;
        switch (reply.outcome) {
        case Outcome::BadReply:
        case Outcome::Transport:
            RegisterLookup::showFailure(reply);
            break;
        case Outcome::Link:
            StyledShowMessage(RegisterRelay::linkMessage(reply.linkDetail), 4);
            break;
        case Outcome::NoResult:
            logAnswer(QStringLiteral("N"), reply.detail, {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::noResultMessage(reply.detail), 4);
            break;
        case Outcome::Deregistered:
            logAnswer(QStringLiteral("N"), reply.detail, {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(QStringLiteral("말소된 차량입니다.."), 4);
            break;
        case Outcome::RegisterFailure:
            logAnswer(QStringLiteral("N"), reply.registerFailureRemark(), {});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::registerFailureMessage(), 4);
            break;
        case Outcome::Found: {
            ui->InDate->setText(Clock::today().toString(QStringLiteral("yyyyMMdd")));
            ui->sCarNo->setText(reply.field(QStringLiteral("VHRNO")));
            ui->CarNo->setText(reply.field(QStringLiteral("VHRNO")));
            ui->Attach->setText(reply.field(QStringLiteral("SEIZR_CO")));
            ui->Mortgage->setText(reply.field(QStringLiteral("MRTG_CO")));
            ui->YY->setText(reply.field(QStringLiteral("PRYE")));
            RegisterLookup::fillHistory(ui->SGMaster, reply.history);
            QString begin = reply.field(QStringLiteral("INSPT_VALID_PD_BGNDE"));
            QString end = reply.field(QStringLiteral("INSPT_VALID_PD_ENDDE"));
            begin.remove(QLatin1Char('-'));
            end.remove(QLatin1Char('-'));
            logAnswer(
                QStringLiteral("Y"), reply.detail,
                {{QStringLiteral("ChkStrDay"), begin},
                 {QStringLiteral("ChkEndDay"), end},
                 {QStringLiteral("YY"), ui->YY->text()},
                 {QStringLiteral("Km"), RegisterRelay::countOf(reply.field(QStringLiteral("TRVL_DSTNC")))},
                 {QStringLiteral("FirstDay"), QString()},
                 {QStringLiteral("JesiModelName"), QString()},
                 {QStringLiteral("Color"), QString()},
                 {QStringLiteral("CarType"), QString()}});
            ui->PROCESS_IMPRTY_RESN_DTLS->setText(reply.detail);
            StyledShowMessage(RegisterRelay::foundMessage(), 4);
            ui->HipassYN->setText(RegisterRelay::askToll(reply.field(QStringLiteral("VHRNO"))));
            break;
        }
        }
    });
}

void TFrmWonbuSe::logAnswer(const QString &takeYn, const QString &bigo, const QHash<QString, QVariant> &more)
{
    static const QStringList extra = {QStringLiteral("ChkStrDay"), QStringLiteral("ChkEndDay"),
                                      QStringLiteral("YY"),        QStringLiteral("Km"),
                                      QStringLiteral("FirstDay"),  QStringLiteral("JesiModelName"),
                                      QStringLiteral("Color"),     QStringLiteral("CarType")};
    SqlQuery &q = DM->QryGov;
    q.reset();
    q.addSql(QStringLiteral(
        "INSERT INTO TBL_JH_WonbuRecSe (ShopNo, ProgID, OldCarNo, Vin, EmpNo, IP, TakeYn, Bigo, "
        "ChkStrDay, ChkEndDay, YY, Km, FirstDay, JesiModelName, Color, CarType)"));
    q.addSql(
        QStringLiteral("VALUES (:ShopNo, :ProgID, :OldCarNo, :Vin, :EmpNo, :IP, :TakeYn, :Bigo, :ChkStrDay, "
                       ":ChkEndDay, :YY, :Km, :FirstDay, :JesiModelName, :Color, :CarType)"));
    const QString plate = LookupPanel::plate();
    q.bind(QStringLiteral("ShopNo"), gShopNo);
    q.bind(QStringLiteral("ProgID"), gPrgID);
    q.bind(QStringLiteral("OldCarNo"), plate.isEmpty() ? ui->CarNo->text() : plate);
    q.bind(QStringLiteral("Vin"), ui->sFrameNo->text());
    q.bind(QStringLiteral("EmpNo"), LookupPanel::empNo());
    q.bind(QStringLiteral("IP"), gOutIP);
    q.bind(QStringLiteral("TakeYn"), takeYn);
    q.bind(QStringLiteral("Bigo"), bigo);
    for (const QString &name : extra)
        q.bind(name, more.value(name));
    q.exec();
    q.reset();
}

void TFrmWonbuSe::BtnNewClick()
{
    ClearFormInputs(this, 100, 300);
    ClearGridToOneRow(ui->SGMaster);
    m_selectedRow = 1;
}

void TFrmWonbuSe::BtnExitClick()
{
    close();
}

void TFrmWonbuSe::BtnPrintClick()
{
    RegisterLookup::printReference(this, QStringLiteral(":/reports/RepWonbuSe.xml"), ui->SGMaster,
                                   &m_reportName);
}

void TFrmWonbuSe::BtnChungPrintClick()
{
    RegisterLookup::printRequest(this, QStringLiteral(":/reports/RepChungGuSe.xml"), m_opened, true,
                                 &m_reportName);
}

void TFrmWonbuSe::BigoCancelClick()
{
    ui->ChungBigo->clear();
    ui->ChungBigo->setFocus();
}

void TFrmWonbuSe::PortalGoClick()
{
    // The older portal opens in the system browser; its window is the browser's to place.
    const QString url =
        AppConfig::value(QStringLiteral("hosts"), QStringLiteral("vehicle_portal_old")).trimmed();
    if (url.isEmpty()) {
        StyledShowMessage(
            RegisterLookup::notConfiguredMessage(QStringLiteral("pelmora.conf [hosts] vehicle_portal_old")),
            4);
        return;
    }
    Desktop::openUrl(QUrl(url));
}
