/*
 * Loads the dealership's shop row into the form's controls when built, then sends a join form to
 * the cash-receipt service on save. Saving first checks the required inputs and that the two
 * password fields match, then asks for confirmation. It makes the client from the logged-in dealer
 * when built and again at save if that first attempt gave none. The service's reply is shown
 * whatever its code, and only code 1 closes the dialog.
 */
#include "sales/UCashBillMember.h"
#include "ui_UCashBillMember.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"

#include <QPushButton>

TFrmCashBillMember::TFrmCashBillMember(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCashBillMember)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillMember"));
    // Every close() below therefore frees the dialog, and with it ui and m_client through their
    // unique_ptrs.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PCaption->replaceWindowCaption();

    for (Edit *e : {ui->PWD, ui->PWDCf})
        SelectAllOnClick(e);
    ConnectAction(ui->PWDCf, &Edit::exited, this, &TFrmCashBillMember::PWDCfExit);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmCashBillMember::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCashBillMember::BtnExitClick);

    // May be null; BtnSaveClick makes it again before use and stops if it is still null.
    m_client = NewCashbillClient(dealer());
    RunAction(this, [this] {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov_Tmp;
        q.reset();
        q.addSql(QStringLiteral("SELECT * FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        busy.restore();
        // With no row for this ShopNo, the controls keep the values the form was designed with.
        if (!q.isEmpty())
            DataSetToControls(this, q);
        // Dashes are stripped because WorkNo is sent both as CorpNum and as ID; for example
        // "123-45-67890" becomes "1234567890".
        ui->WorkNo->setText(ui->WorkNo->text().remove(QLatin1Char('-')));
    });
    Controls::centreOnMainWindow(this);
}

TFrmCashBillMember::~TFrmCashBillMember() = default;

// Returns true when the fields differ, after the message and with the confirmation field refocused
// and selected. Equal texts, including two empty ones, return false silently.
bool TFrmCashBillMember::passwordsDiffer()
{
    if (ui->PWD->text() == ui->PWDCf->text())
        return false;
    // The message box takes the focus from ui->PWDCf; that leave is not checked again.
    static bool showing = false;
    // Re-entry while the message box is open reports the mismatch without a second box.
    if (showing)
        return true;
    showing = true;
    StyledShowMessage(QStringLiteral("비밀번호가 일치하지 않습니다."), 4);
    showing = false;
    ui->PWDCf->setFocus();
    ui->PWDCf->selectAll();
    return true;
}

void TFrmCashBillMember::PWDCfExit()
{
    passwordsDiffer();
}

void TFrmCashBillMember::BtnSaveClick()
{
    if (!CheckRequiredInputs(this, 100, 100))
        return;
    // Checked again here: leaving the confirmation field is not the only way to reach this button.
    if (passwordsDiffer())
        return;
    if (!AskConfirm(QStringLiteral("가입확인"), QStringLiteral("현금영수증 회원가입 하시겠습니까?")))
        return;
    if (!m_client) {
        m_client = NewCashbillClient(dealer());
        if (!m_client)
            return;
    }
    TJoinForm form;
    form.LinkID = TCashbillService::LinkID;
    form.CorpNum = ui->WorkNo->text();
    form.CEOName = ui->TopName->text();
    form.CorpName = ui->ShopName->text();
    // The address is the zip address and the detail address joined by one space.
    form.Addr = ui->ZipAddr->text() + QLatin1Char(' ') + ui->Addr->text();
    form.BizType = ui->BusiType->text();
    form.BizClass = ui->BusiItem->text();
    form.ID = ui->WorkNo->text();
    form.PWD = ui->PWD->text();
    form.ContactName = ui->TopName->text();
    form.ContactTEL = ui->Tel->text();
    form.ContactEmail = ui->ContactEmail->text();
    TResponse reply;
    try {
        reply = m_client->JoinMember(form);
    } catch (const EPopbillException &e) {
        StyledShowMessage(ServiceErrorText(e), 4);
        return;
    }
    StyledShowMessage(QStringLiteral("응답코드 : ") + QString::number(reply.code) +
                          QStringLiteral("\n\r응답메시지 : ") + MessageValue(reply.message),
                      4);
    // Only code 1 counts as a completed registration; any other code leaves the dialog open after
    // its reply was shown.
    if (reply.code == 1) {
        StyledShowMessage(QStringLiteral("회원 가입이 완료 되었습니다"), 4);
        close();
    }
}

void TFrmCashBillMember::BtnExitClick()
{
    if (AskConfirm(QStringLiteral("회원가입"), QStringLiteral("회원가입을 취소 하시겠습니까?")))
        close();
}
