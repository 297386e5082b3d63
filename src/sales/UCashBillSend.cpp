#include "sales/UCashBillSend.h"
#include "ui_UCashBillSend.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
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

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
const QString kSelfIdentity = QStringLiteral("849-729-5026");

QString fontTag(const QString &text)
{
    return QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>");
}

void selectItem(RadioGroup *group, const QString &text)
{
    const int i = group->items().indexOf(text);
    if (i >= 0)
        group->setItemIndex(i);
}
} // namespace

TFrmCashBillSend::TFrmCashBillSend(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCashBillSend)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillSend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    PCaption = ui->PCaption;
    franchiseCorpName = ui->franchiseCorpName;
    WorkNo = ui->WorkNo;
    CashSendGbn = ui->CashSendGbn;
    CBSelf = ui->CBSelf;
    LSendGbn_1 = ui->LSendGbn_1;
    LSendGbn_2 = ui->LSendGbn_2;
    LSelf_1 = ui->LSelf_1;
    LSelf_2 = ui->LSelf_2;
    IdentityNum = ui->IdentityNum;
    TotalAmt = ui->TotalAmt;
    Amt = ui->Amt;
    AmtTax = ui->AmtTax;
    SaleGbn = ui->SaleGbn;
    ItemName = ui->ItemName;
    CustomerName = ui->CustomerName;
    BtnExit = ui->BtnExit;
    BtnSend = ui->BtnSend;
    SyncNo = ui->SyncNo;
    BillGbn = ui->BillGbn;
    BuyCustomerGbn = ui->BuyCustomerGbn;
    SaleCustomerGbn = ui->SaleCustomerGbn;
    DocGbn = ui->DocGbn;
    orgConfirmNum = ui->orgConfirmNum;
    orgTradeDate = ui->orgTradeDate;
    OldMgKey = ui->OldMgKey;
    PCaption->setMovesWindow(true);

    for (int i = 0; i < CashSendGbn->count(); ++i)
        ConnectAction(CashSendGbn->button(i), &QRadioButton::clicked, this,
                      &TFrmCashBillSend::CashSendGbnClick);
    ConnectAction(CBSelf, &QCheckBox::clicked, this, &TFrmCashBillSend::CBSelfClick);
    ConnectAction(BtnExit, &QPushButton::clicked, this, &TFrmCashBillSend::BtnExitClick);
    ConnectAction(BtnSend, &QPushButton::clicked, this, &TFrmCashBillSend::BtnSendClick);
    TotalAmt->installEventFilter(this);
    for (Edit *e : {franchiseCorpName, WorkNo, IdentityNum, ItemName, CustomerName})
        e->installEventFilter(this);
    for (MoneyEdit *e : {TotalAmt, Amt, AmtTax})
        e->installEventFilter(this);

    m_client = NewCashbillClient();
    franchiseCorpName->setText(gShopName);
    if (m_client) {
        try {
            franchiseCorpName->setText(m_client->GetCorpInfo(CashBillCorpNum()).CorpName);
        } catch (const EPopbillException &) {
            franchiseCorpName->setText(gShopName);
        }
    }
    WorkNo->setText(gWorkNo);
    m_issueAllowed = true;
    Controls::centreOnMainWindow(this);
}

TFrmCashBillSend::~TFrmCashBillSend() = default;

bool TFrmCashBillSend::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched == TotalAmt) {
        TotalAmtKeyUp();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (auto *e = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmCashBillSend::cancelMode() const
{
    return windowTitle() == QStringLiteral("취소");
}

void TFrmCashBillSend::LockLayout()
{
    for (Edit *e : {IdentityNum, static_cast<Edit *>(TotalAmt), ItemName, CustomerName}) {
        e->setReadOnly(true);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    SaleGbn->setEnabled(false);
}

void TFrmCashBillSend::splitTotal()
{
    const VatSplit s = SplitVat(WonValueOf(GetControlValue(TotalAmt)));
    AmtTax->setText(QString::number(s.tax));
    Amt->setText(QString::number(s.supply));
}

void TFrmCashBillSend::ApplyPrefill(const CashBillPrefill &p)
{
    BillGbn->setText(p.billGbn);
    DocGbn->setText(QStringLiteral("일반"));
    if (!p.locked)
        return;
    LockLayout();
    ItemName->setText(p.itemName);
    selectItem(SaleGbn, p.saleGbn);
    SyncNo->setText(p.syncNo);
    BuyCustomerGbn->setText(p.buyCustomerGbn);
    SaleCustomerGbn->setText(p.saleCustomerGbn);
    IdentityNum->setText(p.identityNum);
    TotalAmt->setText(p.totalAmt);
    splitTotal();
    if (p.expense) {
        CashSendGbn->setItemIndex(1);
        showUsageLabels();
    }
    CustomerName->setText(p.customerName);
}

void TFrmCashBillSend::SetCancelMode(const SqlQuery &logRow, const QString &confirmNum,
                                     const QString &tradeDate, const QString &mgKey)
{
    const auto v = [&logRow](const char *name) {
        return logRow.fieldIndex(QLatin1String(name)) < 0 ? QString()
                                                          : logRow.str(QLatin1String(name)).trimmed();
    };
    SyncNo->setText(v("SyncNo"));
    selectItem(SaleGbn, v("SaleGbn"));
    WorkNo->setText(v("WorkNo"));
    IdentityNum->setText(DecryptText(v("IdentityNum")));
    TotalAmt->setText(v("TotalAmt"));
    AmtTax->setText(v("AmtTax"));
    ItemName->setText(v("ItemName"));
    CustomerName->setText(v("CustomerName"));
    BillGbn->setText(v("BillGbn"));
    setWindowTitle(QStringLiteral("취소"));
    PCaption->setText(QStringLiteral("취소 현금영수증을 발행 합니다."));
    DocGbn->setText(QStringLiteral("취소"));
    LockLayout();
    CashSendGbn->setEnabled(false);
    CBSelf->setEnabled(false);
    Amt->setText(
        QString::number(WonValueOf(GetControlValue(TotalAmt)) - WonValueOf(GetControlValue(AmtTax))));
    orgConfirmNum->setText(confirmNum);
    orgTradeDate->setText(tradeDate);
    OldMgKey->setText(mgKey);
}

void TFrmCashBillSend::showUsageLabels()
{
    const bool income = CashSendGbn->itemIndex() == 0;
    LSendGbn_1->setVisible(income);
    LSendGbn_2->setVisible(!income);
    LSelf_1->setVisible(false);
    LSelf_2->setVisible(false);
}

void TFrmCashBillSend::CashSendGbnClick()
{
    showUsageLabels();
    IdentityNum->setEnabled(true);
    IdentityNum->setFocus();
}

void TFrmCashBillSend::CBSelfClick()
{
    if (CBSelf->isChecked()) {
        LSelf_1->setVisible(true);
        LSelf_2->setVisible(true);
        IdentityNum->setEnabled(false);
        IdentityNum->setText(kSelfIdentity);
        TotalAmt->setFocus();
    } else {
        LSelf_1->setVisible(false);
        LSelf_2->setVisible(false);
        IdentityNum->setEnabled(true);
        IdentityNum->setFocus();
    }
}

void TFrmCashBillSend::TotalAmtKeyUp()
{
    splitTotal();
}

void TFrmCashBillSend::BtnExitClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("종료 확인"),
                              fontTag(QStringLiteral("현금영수증 발행을 종료 하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        close();
}

void TFrmCashBillSend::BtnSendClick()
{
    if (WorkNo->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("사업자번호가 없습니다.\r확인해 주세요"), 4);
        return;
    }
    if (IdentityNum->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("식별번호가 입력되지 않았습니다..\r확인해 주세요"), 4);
        IdentityNum->setFocus();
        return;
    }
    if (WonValueOf(GetControlValue(TotalAmt)) == 0) {
        StyledShowMessage(QStringLiteral("거래 금액이 입력되지 않았습니다..\r확인해 주세요"), 4);
        TotalAmt->setFocus();
        return;
    }
    if (ItemName->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("상품명이 입력되지 않았습니다..\r확인해 주세요"), 4);
        ItemName->setFocus();
        return;
    }
    if (!m_issueAllowed)
        return;
    const bool cancel = cancelMode();
    const QString mode = cancel ? QStringLiteral("취소") : QStringLiteral("발행");
    if (DM->MessageDialogOpen(QStringLiteral("발행 확인"),
                              fontTag(MessageValue(BillGbn->text()) + QStringLiteral(" 현금영수증을 ") +
                                      mode + QStringLiteral(" 하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    if (!m_client) {
        m_client = NewCashbillClient();
        if (!m_client)
            return;
    }
    const QString corpNum = CashBillCorpNum();
    CashBillLogFields fields;
    fields.shopNo = gShopNo;
    fields.mgKey = m_pendingKey;
    fields.syncNo = SyncNo->text();
    fields.saleGbn = SaleGbn->selectedText();
    fields.workNo = WorkNo->text();
    fields.cashSendGbn = CashSendGbn->selectedText();
    fields.identityNum = EncryptText(IdentityNum->text());
    fields.totalAmt = GetControlValue(TotalAmt);
    fields.amtTax = GetControlValue(AmtTax);
    fields.itemName = ItemName->text();
    fields.customerName = CustomerName->text();
    fields.billGbn = BillGbn->text();
    fields.docGbn = DocGbn->text();
    fields.oldMgKey = OldMgKey->text();
    ReservedKey key;
    if (!RunAction(this, [&] { key = ReserveIssueKey(DM->FDGov, fields); }))
        return;
    m_mgKey = key.mgKey;

    const auto create = [&]() -> TCBIssueResponse {
        if (cancel)
            return m_client->RevokeRegistIssue(
                corpNum, key.mgKey, orgConfirmNum->text(), orgTradeDate->text(), true,
                QStringLiteral("전송완료 리스트취소"), QString(), false, 0, QString(), QString(), QString(),
                QString(), QString(), QString());
        TCashbill c;
        c.mgtKey = key.mgKey;
        c.tradeType = QStringLiteral("승인거래");
        c.tradeUsage = CashSendGbn->selectedText();
        c.taxationType = QStringLiteral("과세");
        c.totalAmount = fields.totalAmt;
        c.supplyCost = GetControlValue(Amt);
        c.tax = fields.amtTax;
        c.serviceFee = QStringLiteral("0");
        c.franchiseCorpNum = corpNum;
        c.franchiseCorpName = franchiseCorpName->text();
        c.franchiseCEOName = gTopName;
        c.franchiseTEL = gTel;
        c.identityNum = IdentityNum->text().remove(QLatin1Char('-'));
        c.customerName = CustomerName->text();
        c.itemName = ItemName->text();
        c.orderNumber = SyncNo->text();
        c.smssendYN = true;
        return m_client->RegistIssue(corpNum, c, BillGbn->text(), QString(), QString());
    };
    QString state;
    const CashBillCall outcome = CreateUnderKey(*m_client, key, create, &state);
    if (outcome == CashBillCall::Lost) {
        // The next attempt is the same receipt under the same key.
        m_pendingKey = key.mgKey;
        LockLayout();
        CashSendGbn->setEnabled(false);
        CBSelf->setEnabled(false);
        return;
    }
    if (outcome == CashBillCall::Refused)
        return;
    m_pendingKey.clear();
    m_lastMessage = state;

    BusyCursor busy;
    try {
        SaveIssuedReceipt(DM->FDGov, fields, key.mgKey, state,
                          cancel ? QStringLiteral("N") : QStringLiteral("Y"));
    } catch (const SqlError &e) {
        busy.restore();
        m_issueAllowed = false;
        StyledShowMessage(NotRecordedText(key.mgKey, e.message()), 4);
        return;
    }
    busy.restore();
    StyledShowMessage(QStringLiteral("성공적으로 발행되었습니다.."), 4);
    accept();
}
