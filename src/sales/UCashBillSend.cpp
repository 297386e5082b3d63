/*
 * Issues a cash receipt through a client made from the logged-in dealer, or a cancelling receipt
 * once SetCancelMode has filled the form from a log row. ApplyPrefill and SetCancelMode fill and
 * lock fields after construction. The title SetCancelMode sets is what cancelMode later reads.
 * BtnSendClick validates and confirms, then reserves a management key with the log fields and
 * calls the service under that key through CreateUnderKey. On success it saves the issued receipt
 * and accepts. A lost call keeps the key in m_pendingKey so the retry reuses it, and a failed save
 * blocks further sends through m_issueAllowed.
 */
#include "sales/UCashBillSend.h"
#include "ui_UCashBillSend.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Written into IdentityNum while CBSelf is checked.
const QString kSelfIdentity = QStringLiteral("849-729-5026");

// Needs an exact text match; unknown text leaves the group's current selection.
void selectItem(RadioGroup *group, const QString &text)
{
    const int i = group->items().indexOf(text);
    if (i >= 0)
        group->setItemIndex(i);
}
// Business number, identity number, amount, item and sales number entered; says which is missing.
bool inputsComplete(Ui::TFrmCashBillSend &ui)
{
    if (ui.WorkNo->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("사업자번호가 없습니다.\r확인해 주세요"), 4);
        return false;
    }
    if (ui.IdentityNum->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("식별번호가 입력되지 않았습니다..\r확인해 주세요"), 4);
        ui.IdentityNum->setFocus();
        return false;
    }
    if (WonValueOf(GetControlValue(ui.TotalAmt)) == 0) {
        StyledShowMessage(QStringLiteral("거래 금액이 입력되지 않았습니다..\r확인해 주세요"), 4);
        ui.TotalAmt->setFocus();
        return false;
    }
    if (ui.ItemName->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("상품명이 입력되지 않았습니다..\r확인해 주세요"), 4);
        ui.ItemName->setFocus();
        return false;
    }
    // The sales number must pass IsSyncNoText, not just be non-empty.
    if (!IsSyncNoText(ui.SyncNo->text())) {
        StyledShowMessage(QStringLiteral("판매관리 번호가 올바르지 않습니다..\r확인해 주세요"), 4);
        return false;
    }
    return true;
}

// The log row of the receipt about to be issued, under the key a lost call left pending.
CashBillLogFields logFields(const Ui::TFrmCashBillSend &ui, const QString &shopNo, const QString &pendingKey)
{
    CashBillLogFields fields;
    fields.shopNo = shopNo;
    // Empty on a first attempt; after a lost call it is that call's key, so the same receipt is
    // logged under it again.
    fields.mgKey = pendingKey;
    fields.syncNo = ui.SyncNo->text();
    fields.saleGbn = ui.SaleGbn->selectedText();
    fields.workNo = ui.WorkNo->text();
    fields.cashSendGbn = ui.CashSendGbn->selectedText();
    // Stored encrypted; SetCancelMode decrypts it when it refills the form from a log row.
    fields.identityNum = EncryptText(ui.IdentityNum->text());
    fields.totalAmt = GetControlValue(ui.TotalAmt);
    fields.amtTax = GetControlValue(ui.AmtTax);
    fields.itemName = ui.ItemName->text();
    fields.customerName = ui.CustomerName->text();
    fields.billGbn = ui.BillGbn->text();
    fields.docGbn = ui.DocGbn->text();
    fields.oldMgKey = ui.OldMgKey->text();
    return fields;
}

} // namespace

TFrmCashBillSend::TFrmCashBillSend(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCashBillSend)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillSend"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PCaption->replaceWindowCaption();

    for (int i = 0; i < ui->CashSendGbn->count(); ++i)
        ConnectAction(ui->CashSendGbn->button(i), &QRadioButton::clicked, this,
                      &TFrmCashBillSend::CashSendGbnClick);
    ConnectAction(ui->CBSelf, &QCheckBox::clicked, this, &TFrmCashBillSend::CBSelfClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCashBillSend::BtnExitClick);
    ConnectAction(ui->BtnSend, &QPushButton::clicked, this, &TFrmCashBillSend::BtnSendClick);
    ConnectAction(ui->TotalAmt, &Edit::keyReleased, this, &TFrmCashBillSend::TotalAmtKeyUp);
    for (Edit *e : {ui->franchiseCorpName, ui->WorkNo, ui->IdentityNum, ui->ItemName, ui->CustomerName})
        SelectAllOnClick(e);
    for (MoneyEdit *e : {ui->TotalAmt, ui->Amt, ui->AmtTax})
        SelectAllOnClick(e);

    m_client = NewCashbillClient(dealer());
    ui->franchiseCorpName->setText(dealer().shopName);
    // The service's corporation name replaces the shop name only when a client exists and the call
    // succeeds; an exception keeps the shop name.
    if (m_client) {
        try {
            ui->franchiseCorpName->setText(m_client->GetCorpInfo(CashBillCorpNum(dealer())).CorpName);
        } catch (const EPopbillException &) {
            ui->franchiseCorpName->setText(dealer().shopName);
        }
    }
    ui->WorkNo->setText(dealer().workNo);
    // Set true only here; it turns false only when an issued receipt could not be saved.
    m_issueAllowed = true;
    Controls::centreOnMainWindow(this);
}

TFrmCashBillSend::~TFrmCashBillSend() = default;

// Cancel mode is told by the window title alone, which SetCancelMode sets; any other title means a
// normal issue.
bool TFrmCashBillSend::cancelMode() const
{
    return windowTitle() == QStringLiteral("취소");
}

void TFrmCashBillSend::LockLayout()
{
    // Used for prefilled sales, cancel mode and after a lost call, so a retry under the same key
    // sends the same amounts, identity and names.
    for (Edit *e : {ui->IdentityNum, static_cast<Edit *>(ui->TotalAmt), ui->ItemName, ui->CustomerName}) {
        e->setReadOnly(true);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    ui->SaleGbn->setEnabled(false);
}

void TFrmCashBillSend::splitTotal()
{
    // Tax and supply both come from SplitVat of the total, recomputed on each key release in
    // TotalAmt.
    const VatSplit s = SplitVat(WonValueOf(GetControlValue(ui->TotalAmt)));
    ui->AmtTax->setText(QString::number(s.tax));
    ui->Amt->setText(QString::number(s.supply));
}

void TFrmCashBillSend::ApplyPrefill(const CashBillPrefill &p)
{
    ui->BillGbn->setText(p.billGbn);
    ui->DocGbn->setText(QStringLiteral("일반"));
    // An unlocked prefill sets only the bill and document kinds and leaves the rest for the user.
    if (!p.locked)
        return;
    LockLayout();
    ui->ItemName->setText(p.itemName);
    selectItem(ui->SaleGbn, p.saleGbn);
    ui->SyncNo->setText(p.syncNo);
    ui->BuyCustomerGbn->setText(p.buyCustomerGbn);
    ui->SaleCustomerGbn->setText(p.saleCustomerGbn);
    ui->IdentityNum->setText(p.identityNum);
    ui->TotalAmt->setText(p.totalAmt);
    splitTotal();
    // An expense sale selects the second usage item and updates its labels to match.
    if (p.expense) {
        ui->CashSendGbn->setItemIndex(1);
        showUsageLabels();
    }
    ui->CustomerName->setText(p.customerName);
}

void TFrmCashBillSend::SetCancelMode(const SqlQuery &logRow, const QString &confirmNum,
                                     const QString &tradeDate, const QString &mgKey)
{
    // A column missing from the log row gives an empty string, so that field is left blank, not an
    // error.
    const auto v = [&logRow](const char *name) {
        return logRow.fieldIndex(QLatin1String(name)) < 0 ? QString()
                                                          : logRow.str(QLatin1String(name)).trimmed();
    };
    ui->SyncNo->setText(v("SyncNo"));
    selectItem(ui->SaleGbn, v("SaleGbn"));
    ui->WorkNo->setText(v("WorkNo"));
    ui->IdentityNum->setText(DecryptText(v("IdentityNum")));
    ui->TotalAmt->setText(v("TotalAmt"));
    ui->AmtTax->setText(v("AmtTax"));
    ui->ItemName->setText(v("ItemName"));
    ui->CustomerName->setText(v("CustomerName"));
    ui->BillGbn->setText(v("BillGbn"));
    setWindowTitle(QStringLiteral("취소"));
    ui->PCaption->setText(QStringLiteral("취소 현금영수증을 발행 합니다."));
    ui->DocGbn->setText(QStringLiteral("취소"));
    LockLayout();
    ui->CashSendGbn->setEnabled(false);
    ui->CBSelf->setEnabled(false);
    // Supply is total minus tax; for example a total of 11000 and tax of 1000 give 10000.
    ui->Amt->setText(
        QString::number(WonValueOf(GetControlValue(ui->TotalAmt)) - WonValueOf(GetControlValue(ui->AmtTax))));
    ui->orgConfirmNum->setText(confirmNum);
    ui->orgTradeDate->setText(tradeDate);
    ui->OldMgKey->setText(mgKey);
}

void TFrmCashBillSend::showUsageLabels()
{
    // Usage index 0 shows LSendGbn_1, any other shows LSendGbn_2; both self labels are hidden
    // whatever CBSelf's state.
    const bool income = ui->CashSendGbn->itemIndex() == 0;
    ui->LSendGbn_1->setVisible(income);
    ui->LSendGbn_2->setVisible(!income);
    ui->LSelf_1->setVisible(false);
    ui->LSelf_2->setVisible(false);
}

void TFrmCashBillSend::CashSendGbnClick()
{
    showUsageLabels();
    // Choosing a usage enables the identity field again, even after CBSelf disabled it.
    ui->IdentityNum->setEnabled(true);
    ui->IdentityNum->setFocus();
}

void TFrmCashBillSend::CBSelfClick()
{
    // Checking fills the fixed identity and disables the field. Unchecking enables the field again
    // but keeps its text.
    if (ui->CBSelf->isChecked()) {
        ui->LSelf_1->setVisible(true);
        ui->LSelf_2->setVisible(true);
        ui->IdentityNum->setEnabled(false);
        ui->IdentityNum->setText(kSelfIdentity);
        ui->TotalAmt->setFocus();
    } else {
        ui->LSelf_1->setVisible(false);
        ui->LSelf_2->setVisible(false);
        ui->IdentityNum->setEnabled(true);
        ui->IdentityNum->setFocus();
    }
}

void TFrmCashBillSend::TotalAmtKeyUp()
{
    splitTotal();
}

void TFrmCashBillSend::BtnExitClick()
{
    if (AskConfirm(QStringLiteral("종료 확인"), QStringLiteral("현금영수증 발행을 종료 하시겠습니까?")))
        close();
}

void TFrmCashBillSend::BtnSendClick()
{
    if (!inputsComplete(*ui))
        return;
    // False after a receipt was issued but not saved, so nothing is sent again from this dialog.
    if (!m_issueAllowed)
        return;
    const bool cancel = cancelMode();
    const QString mode = cancel ? QStringLiteral("취소") : QStringLiteral("발행");
    if (!AskConfirm(QStringLiteral("발행 확인"), MessageValue(ui->BillGbn->text()) +
                                                     QStringLiteral(" 현금영수증을 ") + mode +
                                                     QStringLiteral(" 하시겠습니까?")))
        return;
    if (!m_client) {
        m_client = NewCashbillClient(dealer());
        if (!m_client)
            return;
    }
    const QString corpNum = CashBillCorpNum(dealer());
    // Read once, so the reserved log row, the receipt's amounts and the saved record all use the
    // same values.
    const CashBillLogFields fields = logFields(*ui, dealer().shopNo, m_pendingKey);
    ReservedKey key;
    // When the reservation fails, nothing is sent to the service.
    if (!RunAction(this, [&] { key = ReserveIssueKey(DM->FDGov, fields); }))
        return;
    m_mgKey = key.mgKey;

    // Cancel mode revokes using the original confirmation number and trade date. Otherwise it
    // builds an approval receipt with the taxed type, a zero service fee and the sales number as
    // order number.
    const auto create = [&]() -> TCBIssueResponse {
        if (cancel)
            return m_client->RevokeRegistIssue(
                corpNum, key.mgKey, ui->orgConfirmNum->text(), ui->orgTradeDate->text(), true,
                QStringLiteral("전송완료 리스트취소"), QString(), false, 0, QString(), QString(), QString(),
                QString(), QString(), QString());
        TCashbill c;
        c.mgtKey = key.mgKey;
        c.tradeType = QStringLiteral("승인거래");
        c.tradeUsage = ui->CashSendGbn->selectedText();
        c.taxationType = QStringLiteral("과세");
        c.totalAmount = fields.totalAmt;
        c.supplyCost = GetControlValue(ui->Amt);
        c.tax = fields.amtTax;
        c.serviceFee = QStringLiteral("0");
        c.franchiseCorpNum = corpNum;
        c.franchiseCorpName = ui->franchiseCorpName->text();
        c.franchiseCEOName = dealer().topName;
        c.franchiseTEL = dealer().tel;
        // Dashes are dropped; for example "010-1234-5678" becomes "01012345678".
        c.identityNum = ui->IdentityNum->text().remove(QLatin1Char('-'));
        c.customerName = ui->CustomerName->text();
        c.itemName = ui->ItemName->text();
        c.orderNumber = ui->SyncNo->text();
        c.smssendYN = true;
        return m_client->RegistIssue(corpNum, c, ui->BillGbn->text(), QString(), QString());
    };
    QString replyMessage;
    const CashBillCall outcome = CreateUnderKey(*m_client, dealer(), key, create, &replyMessage);
    if (outcome == CashBillCall::Lost) {
        // The next attempt is the same receipt under the same key.
        m_pendingKey = key.mgKey;
        LockLayout();
        ui->CashSendGbn->setEnabled(false);
        ui->CBSelf->setEnabled(false);
        return;
    }
    // After a refusal, m_pendingKey keeps whatever it held before this attempt.
    if (outcome == CashBillCall::Refused)
        return;
    // Success: the key is no longer pending.
    m_pendingKey.clear();
    m_lastMessage = replyMessage;

    BusyCursor busy;
    try {
        SaveIssuedReceipt(DM->FDGov, fields, key.mgKey, replyMessage);
    } catch (const SqlError &e) {
        busy.restore();
        // The receipt exists at the service but not in the database, so further sends stop; the
        // message names the key.
        m_issueAllowed = false;
        StyledShowMessage(NotRecordedText(key.mgKey, SqlErrorText(e)), 4);
        return;
    }
    busy.restore();
    StyledShowMessage(QStringLiteral("성공적으로 발행되었습니다.."), 4);
    accept();
}
