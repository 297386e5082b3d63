/*
 * A frameless dialog whose form the entry window fills with the record's keys in hidden edits.
 * From it the user fetches the record into a web pane, imports it, and sends it through
 * CarCheckTransmit. Each show re-reads TableGbn: a non-empty value marks the record as stored,
 * which labels the save button and enables the send. The dialog deletes itself on close, and the
 * global FrmCarcheckSend points to the live window from construction until destruction.
 */
#include "inspection/UCarCheckSend.h"
#include "ui_UCarCheckSend.h"

#include "inspection/CarCheckExchange.h"
#include "inspection/CarCheckTransmit.h"
#include "inspection/UCarCheckIn_2020.h"
#include "lib/ActionGuard.h"
#include "widgets/WebPane.h"

#include <QCloseEvent>

// Set by the constructor to the newest window, and cleared only by that window's destructor.
TFrmCarcheckSend *FrmCarcheckSend = nullptr;

TFrmCarcheckSend::TFrmCarcheckSend(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCarcheckSend)
{
    ui->setupUi(this);
    // Closing deletes the dialog, and its destructor then clears the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    // Edits the entry window fills and the send reads; never shown.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->TableGbn,      ui->CompanyCode, ui->ShopBaseNo,  ui->BaseNo,        ui->CarKind,
             ui->SaleDay,       ui->BuyName,     ui->Km,          ui->WorkNo,        ui->Ver,
             ui->JesiModelCode, ui->ShowEmpNo,   ui->ShowEmpName, ui->CarName,       ui->CarCode,
             ui->ciwYN,         ui->CheckSendYN, ui->Gas,         ui->ShopNo,        ui->RGDirectGbn,
             ui->ModelCode,     ui->ModelName,   ui->DemoNo,      ui->OldCarCheckNo, ui->AutoGbn,
             ui->FirstDay,      ui->FrameNo,     ui->EnginType,   ui->CheckStartDay, ui->CheckEndDay,
             ui->Color,         ui->StandardGbn})
        w->hide();
    ui->BtnAllSend->hide();
    ui->BtnSave->setEnabled(false);
    ui->BtnCarCheckSend->setEnabled(false);
    // The web pane is placed where the WB1Host placeholder sits in the designed layout, and the
    // placeholder is hidden.
    m_wb1 = WebPane::create(ui->TabView);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->setGeometry(ui->WB1Host->geometry());
    ui->WB1Host->hide();
    ui->sMemo->hide();
    ui->AdvSmoothTabPager1->setTabVisible(1, false);
    ConnectAction(ui->CarCheckGet, &QPushButton::clicked, this, &TFrmCarcheckSend::CarCheckGetClick);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmCarcheckSend::BtnSaveClick);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmCarcheckSend::PCaptionResize);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCarcheckSend::BtnExitClick);
    ConnectAction(ui->BtnCarCheckSend, &QPushButton::clicked, this, &TFrmCarcheckSend::BtnCarCheckSendClick);
    FrmCarcheckSend = this;
}

TFrmCarcheckSend::~TFrmCarcheckSend()
{
    // The pointer is cleared only if it still names this window, so a newer window's pointer
    // survives an older one's deletion.
    if (FrmCarcheckSend == this)
        FrmCarcheckSend = nullptr;
}

Ui::TFrmCarcheckSend &TFrmCarcheckSend::Form()
{
    return *ui;
}

void TFrmCarcheckSend::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmCarcheckSend::FormShow()
{
    // An unsaved record also disables the save. For a stored one, the save keeps whatever enabled
    // state it had.
    const bool stored = !ui->TableGbn->text().isEmpty();
    ui->BtnSave->setText(stored ? QStringLiteral("수정") : QStringLiteral("저장"));
    if (!stored)
        ui->BtnSave->setEnabled(false);
    ui->BtnCarCheckSend->setEnabled(stored);
    // The resend code starts at "N" on every show. Run receives its address and may change it
    // during the send.
    m_updCode = QStringLiteral("N");
}

void TFrmCarcheckSend::BtnCarCheckSendClick()
{
    // An accepted send closes this window and the entry window beneath, both as cancelled.
    const auto closeAccepted = [this]() {
        reject();
        if (FrmCarCheckIn_2020)
            FrmCarCheckIn_2020->reject();
    };
    // Run gets this window, its controls, the exchange sender, the resend code, a callback that
    // runs this handler again, and the closing action for an accepted send.
    CarCheckTransmit::Run({this, CarCheckTransmit::ControlsOf(*ui), CarCheckSendList::Sender::Exchange,
                           &m_updCode, [this]() { BtnCarCheckSendClick(); }, closeAccepted},
                          dealer());
}

void TFrmCarcheckSend::CarCheckGetClick()
{
    CarCheckExchange::Fetch(*ui, m_wb1);
}

void TFrmCarcheckSend::BtnSaveClick()
{
    CarCheckExchange::Import(*ui, dealer());
}

void TFrmCarcheckSend::PCaptionResize()
{
    // This keeps the exit button 6 px from the caption's right edge. A caption 800 wide and a
    // button 30 wide put it at x = 764.
    ui->BtnExit->move(ui->PCaption->width() - ui->BtnExit->width() - 6, ui->BtnExit->y());
}

void TFrmCarcheckSend::BtnExitClick()
{
    close();
}

void TFrmCarcheckSend::closeEvent(QCloseEvent *event)
{
    // The window is hidden before the base class handles the close.
    hide();
    QDialog::closeEvent(event);
}
