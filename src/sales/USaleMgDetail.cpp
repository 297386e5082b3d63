/*
 * Shows one sale-management row in a dialog, lets the dealer edit its amounts, evidence kinds and
 * employees, and writes the row back. Fill loads the row through BuildSaleMgDetail into the
 * controls by name, hides control groups by tag according to the book and SaleGbn, and calls
 * applyFigures. applyFigures passes Values to DetailFigures and writes the derived totals back
 * into their edits. Employee names open a TFrmSeek picker, the SYNC buttons copy seller or buyer
 * data from the car records, and the send buttons check the stored cash-receipt flag before
 * handing CashBillValues to BtnCashBillClick. Saving validates the row, recomputes MeipTax and
 * SaleTax, and passes SaveValues to SaveSaleMgDetail in one call.
 */
#include "sales/USaleMgDetail.h"
#include "ui_USaleMgDetail.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/InputChecks.h"
#include "lib/ULib.h"
#include "lib/USeek.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "sales/CashBillEntries.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgQueries.h"
#include "widgets/Control.h"
#include "widgets/Label.h"
#include "widgets/MaskEdit.h"
#include "widgets/MoneyEdit.h"

// The constructor sets this to the dialog built last. The destructor clears it only while it still
// points to that dialog, so destroying an older dialog leaves a newer one's pointer in place.
TFrmSaleMgDetail *FrmSaleMgDetail = nullptr;

namespace {
// Pixel gaps used by placeButtons. The exit button sits this far from the caption's right edge.
constexpr int ExitRightGap = 6;
// Space between the save button and the exit button.
constexpr int ButtonGap = 4;

// Choice lists that the constructor fills into the evidence combos. This one goes to the
// purchase-amount combo.
const QStringList MeipEvidence = {QStringLiteral("없음"), QStringLiteral("세금계산서")};
const QStringList SaleEvidence = {QStringLiteral("현금영수증"), QStringLiteral("세금계산서"),
                                  QStringLiteral("계산서"),     QStringLiteral("간이영수증"),
                                  QStringLiteral("-----"),      QStringLiteral("현금"),
                                  QStringLiteral("카드"),       QStringLiteral("할부")};
// Shared by the seller commission combo and the buyer commission combo.
const QStringList CommiEvidence = {QStringLiteral("없음"), QStringLiteral("현금영수증"),
                                   QStringLiteral("세금계산서"), QStringLiteral("계산서"),
                                   QStringLiteral("간이영수증")};
// Filled into each of the seven cost-item evidence combos that costEdits returns.
const QStringList CostEvidence = {QString(),
                                  QStringLiteral("세금계산서"),
                                  QStringLiteral("현금영수증"),
                                  QStringLiteral("신용카드전표"),
                                  QStringLiteral("간이영수증"),
                                  QStringLiteral("간이영수증초과")};
} // namespace

// Builds the form for row syncNo of the ledger's dealer, in the purchase book or the sales book.
// Nothing is read from the database until Fill is called.
TFrmSaleMgDetail::TFrmSaleMgDetail(TFrmSaleMg *ledger, bool purchaseBook, const QString &syncNo)
    : QDialog(ledger), DealerView(ledger->dealer()), ui(new Ui::TFrmSaleMgDetail), m_ledger(ledger),
      m_purchase(purchaseBook), m_syncNo(syncNo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSaleMgDetail"));
    ui->PCaption->replaceWindowCaption();
    FrmSaleMgDetail = this;
    ui->PCaption->setText(purchaseBook ? QStringLiteral("        [매입관리상세]")
                                       : QStringLiteral("        [판매관리상세]"));
    ui->MeipAmtGbn->addItems(MeipEvidence);
    ui->SaleAmtGbn->addItems(SaleEvidence);
    ui->SaleCommiGbn->addItems(CommiEvidence);
    ui->BuyCommiGbn->addItems(CommiEvidence);
    for (const CostEdits &cost : costEdits())
        cost.evidence->addItems(CostEvidence);
    // Every combo starts with no selection. Without this, addItems on an empty combo would select
    // its first item, and a combo whose column stays unset would show that item instead of a
    // blank.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setCurrentIndex(-1);
    ui->RGOutShop->setItemIndex(0);
    // A click on an amount selects its text, so typing replaces the number, for example the 0 that
    // Fill writes into empty amounts.
    for (QLineEdit *edit : amountEdits())
        SelectAllOnClick(edit);
    // Placed once here with the designed caption width, and again in showEvent once the dialog has
    // its shown size.
    placeButtons();

    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmSaleMgDetail::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSaleMgDetail::BtnExitClick);
    ConnectAction(ui->LMeipEmp, &Label::pressed, this, &TFrmSaleMgDetail::LMeipEmpMouseDown);
    ConnectAction(ui->LSaleEmp, &Label::pressed, this, &TFrmSaleMgDetail::LSaleEmpMouseDown);
    // F1 saves and Escape closes when no control takes the key.
    WindowKeys keys;
    keys.save = [this]() { BtnSaveClick(); };
    keys.close = [this]() { BtnExitClick(); };
    keys.beforeControls = false;
    InstallWindowKeys(this, keys);
    ConnectAction(ui->ShopParkAmt, &QLineEdit::editingFinished, this,
                  [this] { ShopFeeExit(ui->ShopParkAmt); });
    ConnectAction(ui->ShopCommi, &QLineEdit::editingFinished, this, [this] { ShopFeeExit(ui->ShopCommi); });
    // Leaving a name edit opens the picker only when the trimmed name is not empty and differs
    // from the last picked or confirmed name. While the picker runs, focus leaves the edit and
    // could fire editingFinished again; m_picking keeps that from opening a second picker.
    ConnectAction(ui->MeipEmpName, &QLineEdit::editingFinished, this, [this] {
        const QString name = ui->MeipEmpName->text().trimmed();
        if (!m_picking && !name.isEmpty() && name != ui->Old_MeipEmpName->text())
            LMeipEmpMouseDown();
    });
    ConnectAction(ui->SaleEmpName, &QLineEdit::editingFinished, this, [this] {
        const QString name = ui->SaleEmpName->text().trimmed();
        if (!m_picking && !name.isEmpty() && name != ui->Old_SaleEmpName->text())
            LSaleEmpMouseDown();
    });
    ConnectAction(ui->SaleSync, &QPushButton::clicked, this, &TFrmSaleMgDetail::SaleSyncClick);
    ConnectAction(ui->BuySYNC, &QPushButton::clicked, this, &TFrmSaleMgDetail::BuySYNCClick);
    ConnectAction(ui->BtnBuySend, &QPushButton::clicked, this, &TFrmSaleMgDetail::BtnBuySendClick);
    ConnectAction(ui->BtnSaleSend, &QPushButton::clicked, this, &TFrmSaleMgDetail::BtnSaleSendClick);
    ConnectAction(ui->TPager1, &QTabWidget::currentChanged, this, &TFrmSaleMgDetail::TPager1Change);
    // On the first tab, Enter in the owner amount or in the seller-staff commission moves focus to
    // the parking fee. On other tabs Enter does nothing here.
    ConnectAction(ui->CarOwnerAmt, &QLineEdit::returnPressed, this, [this] {
        if (ui->TPager1->currentIndex() == 0)
            ui->ShopParkAmt->setFocus();
    });
    ConnectAction(ui->SalesEmpCommi, &QLineEdit::returnPressed, this, [this] {
        if (ui->TPager1->currentIndex() == 0)
            ui->ShopParkAmt->setFocus();
    });
}

TFrmSaleMgDetail::~TFrmSaleMgDetail()
{
    if (FrmSaleMgDetail == this)
        FrmSaleMgDetail = nullptr;
}

// Right-aligns the exit button to the caption and puts save to its left. With a caption 800 wide
// and both buttons 80 wide, exit goes to x 800 - 6 - 80 = 714 and save to 714 - 4 - 80 = 630.
// Vertical positions stay as designed.
void TFrmSaleMgDetail::placeButtons()
{
    const int width = ui->PCaption->width();
    ui->BtnExit->move(width - ExitRightGap - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnSave->move(ui->BtnExit->x() - ButtonGap - ui->BtnSave->width(), ui->BtnSave->y());
}

// Index i here is index i of DetailValues::costs in Values and the i-th amount/evidence pair in
// SaveValues, so this order fixes where each cost item lands in both.
std::array<TFrmSaleMgDetail::CostEdits, CostItemCount> TFrmSaleMgDetail::costEdits() const
{
    return {{{ui->CarRepairAmt, ui->CarRepairGbn},
             {ui->CarCheckAmt, ui->CarCheckGbn},
             {ui->InsureAmt, ui->InsureGbn},
             {ui->RefuelAmt, ui->RefuelGbn},
             {ui->MarketAmt, ui->MarketGbn},
             {ui->FinaceAmt, ui->FinaceGbn},
             {ui->OtherAmt, ui->OtherGbn}}};
}

std::array<QLineEdit *, 17> TFrmSaleMgDetail::amountEdits() const
{
    return {ui->MeipAmt,       ui->SaleAmt,     ui->CarOwnerAmt, ui->SaleCommi,   ui->BuyCommi,
            ui->SalesEmpCommi, ui->ShopParkAmt, ui->ShopCommi,   ui->CustRegiAmt, ui->MeipRegiAmt,
            ui->CarRepairAmt,  ui->CarCheckAmt, ui->InsureAmt,   ui->RefuelAmt,   ui->MarketAmt,
            ui->FinaceAmt,     ui->OtherAmt};
}

qint64 TFrmSaleMgDetail::amount(const QWidget *edit)
{
    return edit ? WonValue(GetControlValue(edit)) : 0;
}

void TFrmSaleMgDetail::setAmount(QLineEdit *edit, qint64 value)
{
    edit->setText(QString::number(value));
}

// Hides every descendant whose Controls tag equals tag. Fill uses tags 500, 600 and 700 to drop
// whole groups at once, and nothing in this dialog shows them again.
void TFrmSaleMgDetail::hideTag(int tag)
{
    for (QWidget *w : findChildren<QWidget *>())
        if (Controls::tag(w) == tag)
            w->setVisible(false);
}

// Reads through the shared DM->QryGov. found stays false when the row is missing or the lambda
// does not run to its end. Fill then returns false before hiding any group or computing any
// figure.
bool TFrmSaleMgDetail::Fill()
{
    bool found = false;
    RunAction(this, [&] {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        BuildSaleMgDetail(q, m_purchase, dealer().shopNo, m_syncNo);
        q.open();
        // This return only leaves the lambda. found stays false, so Fill reports the row as
        // absent.
        if (q.isEmpty())
            return;
        found = true;
        // All seventeen amounts are set to 0 before the row is copied. A column the query does not
        // fill then shows 0 instead of a value left from an earlier fill.
        for (QLineEdit *edit : amountEdits())
            edit->setText(QStringLiteral("0"));
        DataSetToControls(this, q);
        // An amount the row holds no value for shows 0.
        for (MoneyEdit *edit : findChildren<MoneyEdit *>())
            if (edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0"));
        // Reset first so that a NULL SaleTax leaves no stored tax. Values passes that on as an
        // empty optional instead of as 0.
        m_storedSaleTax.reset();
        if (!q.isNull(QStringLiteral("SaleTax")))
            m_storedSaleTax = q.value(QStringLiteral("SaleTax")).toLongLong();
        // The Old_ edits record the loaded names. The name edits' handlers compare against them,
        // so the picker opens only after the user changes a name.
        ui->Old_MeipEmpName->setText(ui->MeipEmpName->text());
        ui->Old_SaleEmpName->setText(ui->SaleEmpName->text());
        // The checkboxes mean "no employee". A stored "N" checks the box, and SaveValues writes
        // "N" back for a checked box, so the flag survives a load and save unchanged.
        ui->MeipEmpYN->setChecked(q.str(QStringLiteral("MeipEmpYN")) == QLatin1String("N"));
        ui->SaleEmpYN->setChecked(q.str(QStringLiteral("SaleEmpYN")) == QLatin1String("N"));
    });
    if (!found)
        return false;
    // Purchase book hides groups 600 and 700. "알선위탁" hides 500 and 600 and locks MeipEmpYN
    // checked. "매매" hides group 700 and the seller send button. Any other SaleGbn keeps every
    // group.
    if (m_purchase) {
        hideTag(600);
        hideTag(700);
    } else if (ui->SaleGbn->text() == QStringLiteral("알선위탁")) {
        hideTag(500);
        hideTag(600);
        ui->TPager1->setVisible(true);
        ui->MeipEmpYN->setChecked(true);
        ui->MeipEmpYN->setEnabled(false);
    } else if (ui->SaleGbn->text() == QStringLiteral("매매")) {
        ui->BtnSaleSend->setVisible(false);
        hideTag(700);
    }
    // Runs after the visibility changes above because Values reads MeipEmpYN, which the "알선위탁"
    // branch has just forced on.
    applyFigures();
    return true;
}

DetailValues TFrmSaleMgDetail::Values() const
{
    DetailValues v;
    v.purchaseBook = m_purchase;
    v.saleGbn = ui->SaleGbn->text().trimmed();
    v.noMeipEmp = ui->MeipEmpYN->isChecked();
    v.noSaleEmp = ui->SaleEmpYN->isChecked();
    v.meipAmt = amount(ui->MeipAmt);
    v.saleAmt = amount(ui->SaleAmt);
    v.carOwnerAmt = amount(ui->CarOwnerAmt);
    v.saleCommi = amount(ui->SaleCommi);
    v.buyCommi = amount(ui->BuyCommi);
    v.meipTax = amount(ui->MeipTax);
    v.storedSaleTax = m_storedSaleTax;
    v.shopParkAmt = amount(ui->ShopParkAmt);
    v.shopCommi = amount(ui->ShopCommi);
    v.custRegiAmt = amount(ui->CustRegiAmt);
    v.meipRegiAmt = amount(ui->MeipRegiAmt);
    v.carOwnerCommi = amount(ui->CarOwnerCommi);
    v.carOwnerTax = amount(ui->CarOwnerTax);
    v.carOwnerWHTax = amount(ui->CarOwnerWHTax);
    v.saleEmpCommi = amount(ui->SaleEmpCommi);
    v.saleEmpTax = amount(ui->SaleEmpTax);
    v.saleEmpWHTax = amount(ui->SaleEmpWHTax);
    // Copies by index, matching costEdits' order, so the fixed-size v.costs holds exactly
    // CostItemCount entries.
    const std::array<CostEdits, CostItemCount> costs = costEdits();
    for (size_t i = 0; i < costs.size(); ++i) {
        v.costs[i].amount = amount(costs[i].amount);
        v.costs[i].evidence = costs[i].evidence->currentText();
    }
    return v;
}

void TFrmSaleMgDetail::applyFigures()
{
    // DetailFigures sees a snapshot of the edits. In this dialog it is called only from Fill, so
    // the shown totals do not follow later typing.
    const QHash<QString, qint64> figures = DetailFigures(Values());
    // The figures are keyed by the names of the edits that show them.
    const std::pair<const char *, QLineEdit *> edits[] = {
        {"DiAmt", ui->DiAmt},         {"TaxAmt", ui->TaxAmt},           {"OtherTaxAmt", ui->OtherTaxAmt},
        {"AmtTot", ui->AmtTot},       {"MeipTax", ui->MeipTax},         {"SaleTax", ui->SaleTax},
        {"InOutAmt", ui->InOutAmt},   {"Profits", ui->Profits},         {"SaleInOutTot", ui->SaleInOutTot},
        {"ShopInAmt", ui->ShopInAmt}, {"CarOwnerTot", ui->CarOwnerTot}, {"SaleEmpTot", ui->SaleEmpTot}};
    // A figure the hash lacks leaves its edit as Fill loaded it.
    for (const auto &[name, edit] : edits)
        if (const auto it = figures.constFind(QLatin1String(name)); it != figures.constEnd())
            setAmount(edit, it.value());
}

// Each show places the buttons again. For the two known kinds it returns to the first tab and
// focuses the first amount to edit: the seller commission for "알선위탁", the purchase amount for
// "매매".
void TFrmSaleMgDetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeButtons();
    const QString kind = ui->SaleGbn->text();
    if (kind == QStringLiteral("알선위탁")) {
        ui->TPager1->setCurrentIndex(0);
        ui->SaleCommi->setFocus();
    } else if (kind == QStringLiteral("매매")) {
        ui->TPager1->setCurrentIndex(0);
        ui->MeipAmt->setFocus();
    }
}

// Focuses the first edit of the chosen tab. Any index above 2 leaves focus where it is.
void TFrmSaleMgDetail::TPager1Change(int index)
{
    if (index == 0)
        ui->ShopParkAmt->setFocus();
    else if (index == 1)
        ui->MeipDay->setFocus();
    else if (index == 2)
        ui->CarRepairAmt->setFocus();
}

// Acts only when MeipEmpYN is checked on a "매매" row. A positive parking fee or shop commission is
// refused with a message, reset to 0, and focus moves to the checkbox. A zero or negative amount,
// another kind, or an argument that is not a line edit returns silently.
void TFrmSaleMgDetail::ShopFeeExit(QWidget *edit)
{
    auto *line = qobject_cast<QLineEdit *>(edit);
    if (!line || !ui->MeipEmpYN->isChecked() || ui->SaleGbn->text() != QStringLiteral("매매"))
        return;
    if (WonValue(GetControlValue(line)) <= 0)
        return;
    const bool park = line == ui->ShopParkAmt;
    StyledShowMessage(
        park ? QStringLiteral("차주없슴을 체크하시면 상사주차비를 입력 할 수 없습니다..\r\r차주없슴을 "
                              "확인해주세요.!\r")
             : QStringLiteral("차주없슴을 체크하시면 상사관리비를 입력 할 수 없습니다..\r\r차주없슴을 "
                              "확인해주세요.!\r"),
        4);
    line->setText(QStringLiteral("0"));
    ui->MeipEmpYN->setFocus();
}

void TFrmSaleMgDetail::LMeipEmpMouseDown()
{
    pickEmployee(false);
}

void TFrmSaleMgDetail::LSaleEmpMouseDown()
{
    pickEmployee(true);
}

// Refuses an empty name before any search. Otherwise it opens TFrmSeek prefilled with the trimmed
// name. For a seller, the extra field asks for own-shop or other-shop staff according to
// RGOutShop.
void TFrmSaleMgDetail::pickEmployee(bool seller)
{
    QLineEdit *name =
        seller ? static_cast<QLineEdit *>(ui->SaleEmpName) : static_cast<QLineEdit *>(ui->MeipEmpName);
    QLineEdit *old = seller ? static_cast<QLineEdit *>(ui->Old_SaleEmpName)
                            : static_cast<QLineEdit *>(ui->Old_MeipEmpName);
    if (name->text().trimmed().isEmpty()) {
        StyledShowMessage(seller ? QStringLiteral("판매사원명을 입력후 검색 하세요..")
                                 : QStringLiteral("매입(차주)사원명을 입력후 검색 하세요.."),
                          4);
        name->setFocus();
        return;
    }
    m_picking = true;
    RunAction(this, [&] {
        TFrmSeek seek(dealer(), this);
        seek.setWindowTitle(seller ? QStringLiteral("판매사원조회") : QStringLiteral("차주사원조회"));
        seek.SeekName()->setText(name->text().trimmed());
        // RGOutShop index 1 means another shop. The seller's resident number then comes from the
        // Jumin column instead of JuminNo.
        const bool own = ui->RGOutShop->itemIndex() != 1;
        if (seller)
            seek.SeekEtc()->setText(own ? QStringLiteral("자상사") : QStringLiteral("타상사"));
        const int result = seek.exec();
        if (result == TFrmSeek::Picked) {
            StringGrid *grid = seek.SGGrid();
            const int row = grid->row();
            // A column index of 0 or less counts as absent and yields empty text, so a missing
            // column blanks its control.
            const auto cell = [&](const QString &field) {
                const int col = seek.getSeekCol(field);
                return col > 0 ? grid->cells(col, row) : QString();
            };
            name->setText(cell(QStringLiteral("EmpName")));
            if (seller) {
                ui->SaleEmpNo->setText(cell(QStringLiteral("EmpNo")));
                ui->SaleEmpJumin->setText(cell(own ? QStringLiteral("JuminNo") : QStringLiteral("Jumin")));
                ui->SaleEmpTel->setText(cell(QStringLiteral("MobileNum")));
                // Old_ takes the picked name, so leaving the edit afterwards does not reopen the
                // picker.
                old->setText(name->text());
                ui->SaleEmpJumin->setFocus();
            } else {
                ui->MeipEmpNo->setText(cell(QStringLiteral("EmpNo")));
                ui->MeipEmpJumin->setText(cell(QStringLiteral("JuminNo")));
                ui->MeipEmpTel->setText(cell(QStringLiteral("MobileNum")));
                old->setText(name->text());
                ui->MeipEmpJumin->setFocus();
            }
            return;
        }
        // On not-found or cancel, the typed name is kept and recorded as confirmed. The user can
        // then type the data by hand without the picker reopening on every exit.
        if (result == TFrmSeek::NotFound)
            StyledShowMessage(
                QStringLiteral("사원명이 바르지 않거나 존제하지 않습니다.. !!\r\r사원명과 주민번호를 "
                               "직접입력하세요.."),
                4);
        old->setText(name->text());
        name->setFocus();
    });
    // Cleared after RunAction returns, so later name changes can open the picker again.
    m_picking = false;
}

// Copies the seller or buyer columns of the car record into the controls of the same names.
// Returns false when no row matched or the lambda did not finish. It uses QryGov_Tmp, a different
// shared query from the one Fill reads.
bool TFrmSaleMgDetail::loadParty(bool seller)
{
    bool loaded = false;
    RunAction(this, [&] {
        SqlQuery &q = DM->QryGov_Tmp;
        OpenSaleMgParty(q, seller, ui->SaleGbn->text() == QStringLiteral("매매"), ui->BaseNo->text(),
                        ui->GoodNo->text(), dealer().shopNo);
        if (q.isEmpty())
            return;
        DataSetToControls(this, q);
        loaded = true;
    });
    return loaded;
}

// Asks before loading. After a successful load, focus goes to the seller business number. When no
// row is found, focus stays where it was.
void TFrmSaleMgDetail::SaleSyncClick()
{
    if (!AskConfirm(QStringLiteral("SYNC 확인"),
                    QStringLiteral("제시정보에서 매도인(전소유자)정보를 블러 오시겠습니까?")))
        return;
    if (loadParty(true))
        ui->SaleWorkNo->setFocus();
}

void TFrmSaleMgDetail::BuySYNCClick()
{
    if (!AskConfirm(QStringLiteral("SYNC 확인"),
                    QStringLiteral("제시정보에서 매수인 정보를 블러 오시겠습니까?")))
        return;
    if (loadParty(false))
        ui->BuyWorkNo->setFocus();
}

// Reads the flag column of this row from the table at call time, not from the values Fill loaded,
// so a receipt issued since the load is seen. The column name is inserted into the SQL text; the
// callers pass fixed names. Result is true only for exactly "Y"; a missing row or a failed read
// gives false.
bool TFrmSaleMgDetail::cashFlag(const char *column)
{
    bool issued = false;
    RunAction(this, [&] {
        SqlQuery q(&DM->FDGov);
        q.setSql(
            QStringLiteral("SELECT %1 FROM TBL_JH_Sale_Manager WHERE SyncNo = :SyncNo AND ShopNo = :ShopNo")
                .arg(QLatin1String(column)));
        q.bind(QStringLiteral("SyncNo"), m_syncNo);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        issued = !q.isEmpty() && q.str(0) == QLatin1String("Y");
    });
    return issued;
}

// Non-brokered kinds need a sale amount, and "알선위탁" needs a buyer commission. Either way the send
// is refused when BuyCashYN is already "Y". Only a dialog that has a ledger hands CashBillValues
// to the cash-receipt issue, with the dialog's window as parent.
void TFrmSaleMgDetail::BtnBuySendClick()
{
    const bool brokered = ui->SaleGbn->text() == QStringLiteral("알선위탁");
    const bool issued = cashFlag("BuyCashYN");
    if (!brokered) {
        if (amount(ui->SaleAmt) == 0) {
            StyledShowMessage(QStringLiteral("판매 금액이 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
            ui->SaleAmt->setFocus();
            return;
        }
        if (issued) {
            StyledShowMessage(
                QStringLiteral("차량 판매금액을 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 내역 "
                               "취소 후 발급해 주세요.."),
                4);
            return;
        }
    } else {
        if (amount(ui->BuyCommi) == 0) {
            StyledShowMessage(QStringLiteral("매수인 수수료가 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
            return;
        }
        if (issued) {
            StyledShowMessage(
                QStringLiteral("매수인 수수료를 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 내역 "
                               "취소 후 발급해 주세요.."),
                4);
            ui->BuyCommi->setFocus();
            return;
        }
    }
    if (m_ledger)
        BtnCashBillClick(window(), dealer(), CashBillSender::BtnBuySend, CashBillValues());
}

QHash<QString, QString> TFrmSaleMgDetail::CashBillValues() const
{
    const auto text = [](const QLineEdit *edit) { return edit->text().trimmed(); };
    // The displayed text is used only when GetControlValue finds a value in the mask edit;
    // otherwise the field goes as empty text.
    const auto number = [](const MaskEdit *edit) {
        return GetControlValue(edit).isEmpty() ? QString() : edit->text().trimmed();
    };
    return {{QStringLiteral("OldCarNo"), text(ui->OldCarNo)},
            {QStringLiteral("SaleGbn"), text(ui->SaleGbn)},
            {QStringLiteral("SyncNo"), text(ui->SyncNo)},
            {QStringLiteral("SaleAmt"), GetControlValue(ui->SaleAmt)},
            {QStringLiteral("BuyCommi"), GetControlValue(ui->BuyCommi)},
            {QStringLiteral("SaleCommi"), GetControlValue(ui->SaleCommi)},
            {QStringLiteral("BuyCustomerGbn"), text(ui->BuyCustomerGbn)},
            {QStringLiteral("BuyWorkNo"), text(ui->BuyWorkNo)},
            {QStringLiteral("BuyJumin"), number(ui->BuyJumin)},
            {QStringLiteral("BuyName"), text(ui->BuyName)},
            {QStringLiteral("SaleCustomerGbn"), text(ui->SaleCustomerGbn)},
            {QStringLiteral("SaleWorkNo"), text(ui->SaleWorkNo)},
            {QStringLiteral("SaleJumin"), number(ui->SaleJumin)},
            {QStringLiteral("SaleName"), text(ui->SaleName)}};
}

// Only "알선위탁" rows issue a seller receipt; other kinds return at once. Fill already hides this
// button for "매매". It needs a seller commission and refuses when SaleCashYN is already "Y".
void TFrmSaleMgDetail::BtnSaleSendClick()
{
    if (ui->SaleGbn->text() != QStringLiteral("알선위탁"))
        return;
    if (amount(ui->SaleCommi) == 0) {
        StyledShowMessage(QStringLiteral("매도인 수수료가 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
        ui->SaleCommi->setFocus();
        return;
    }
    if (cashFlag("SaleCashYN")) {
        StyledShowMessage(
            QStringLiteral("매도인 수수료를 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 내역 "
                           "취소 후 발급해 주세요.."),
            4);
        return;
    }
    if (m_ledger)
        BtnCashBillClick(window(), dealer(), CashBillSender::BtnSaleSend, CashBillValues());
}

// Order follows the procedure's parameters. SaveSaleMgDetail binds item i to :P(i+1), so inserting
// or moving one value shifts every later parameter. Amounts go as digit strings through amount;
// combos and texts go through GetControlValue; both employee resident numbers go through
// EncryptText.
QList<QVariant> TFrmSaleMgDetail::SaveValues()
{
    const bool noMeip = ui->MeipEmpYN->isChecked();
    const bool noSale = ui->SaleEmpYN->isChecked();
    const QString kind = ui->SaleGbn->text().trimmed();
    const auto value = [](const QWidget *edit) { return GetControlValue(edit); };
    // An amount left empty or holding no number saves as 0.
    const auto won = [](const QWidget *edit) { return QString::number(amount(edit)); };
    const QString zero = QStringLiteral("0");
    QList<QVariant> v;
    // A checked "no" box forces the amounts it excludes to 0. CarOwnerAmt is zeroed when SaleEmpYN
    // is checked, and ShopParkAmt when MeipEmpYN is. ShopCommi is zeroed for "매매" without an owner
    // employee or for "알선위탁" without a seller employee.
    v << m_syncNo << dealer().shopNo << won(ui->MeipAmt) << value(ui->MeipAmtGbn) << won(ui->SaleAmt)
      << value(ui->SaleAmtGbn) << (noSale ? zero : won(ui->CarOwnerAmt)) << won(ui->SaleCommi)
      << value(ui->SaleCommiGbn) << won(ui->BuyCommi) << value(ui->BuyCommiGbn) << won(ui->SalesEmpCommi)
      << (noMeip ? zero : won(ui->ShopParkAmt))
      << (((kind == QStringLiteral("매매") && noMeip) || (kind == QStringLiteral("알선위탁") && noSale))
              ? zero
              : won(ui->ShopCommi))
      << won(ui->CustRegiAmt) << won(ui->MeipRegiAmt) << value(ui->MeipDay) << value(ui->SaleDay)
      << value(ui->MeipEmpNo) << value(ui->MeipEmpName) << EncryptText(ui->MeipEmpJumin->text().trimmed())
      << value(ui->MeipEmpTel) << value(ui->SaleTel) << value(ui->SaleWorkNo) << value(ui->SaleEmpNo)
      << value(ui->SaleEmpName) << value(ui->SaleShopNo) << value(ui->SaleShopName)
      << EncryptText(ui->SaleEmpJumin->text().trimmed()) << value(ui->SaleEmpTel) << value(ui->BuyTel)
      << value(ui->BuyWorkNo);
    // Fourteen values, amount then evidence for each of the seven cost items. The 32 values above
    // come first, so these fill parameters 33 to 46.
    for (const CostEdits &cost : costEdits())
        v << won(cost.amount) << value(cost.evidence);
    // Then the two Y/N flags, the note, the two taxes that BtnSaveClick has just recomputed, and
    // the trimmed kind as the 52nd value.
    v << (noMeip ? QStringLiteral("N") : QStringLiteral("Y"))
      << (noSale ? QStringLiteral("N") : QStringLiteral("Y")) << ui->Bigo->text() << won(ui->MeipTax)
      << won(ui->SaleTax) << kind;
    return v;
}

// Checks run in order, and each failure stops the save, most of them with focus on the field
// concerned. A "매매" row needs an owner amount unless SaleEmpYN is checked. An "알선위탁" row needs a
// seller-staff commission unless the same box is checked. Then past days must be accepted and the
// save confirmed.
void TFrmSaleMgDetail::BtnSaveClick()
{
    const QString kind = ui->SaleGbn->text().trimmed();
    if (kind == QStringLiteral("매매") && amount(ui->CarOwnerAmt) == 0 && !ui->SaleEmpYN->isChecked()) {
        StyledShowMessage(QStringLiteral("차주입금가(매입가/입금가)를 입력하세요.."), 4);
        ui->CarOwnerAmt->setFocus();
        return;
    }
    if (kind == QStringLiteral("알선위탁") && amount(ui->SalesEmpCommi) == 0 && !ui->SaleEmpYN->isChecked()) {
        StyledShowMessage(QStringLiteral("판매사원 없음을 체크 하시던지 판매인 수수료를 입력하세요!"), 4);
        ui->SalesEmpCommi->setFocus();
        return;
    }
    if (!PastDaysAccepted({{ui->MeipDay, ui->LMeipDay->text()}, {ui->SaleDay, ui->LSaleDay->text()}}))
        return;
    if (!AskConfirm(QStringLiteral("저장 확인"), QStringLiteral("대장 수정하시겠습니까?")))
        return;
    // The taxes are written into their edits before SaveValues reads them. The saved MeipTax and
    // SaleTax are therefore those contained in the current amounts, not the loaded ones.
    setAmount(ui->MeipTax, ContainedVat(amount(ui->MeipAmt)));
    setAmount(ui->SaleTax, ContainedVat(amount(ui->SaleAmt)));
    const QList<QVariant> values = SaveValues();
    const bool ok = RunAction(
        this,
        [&] {
            BusyCursor busy;
            SaveSaleMgDetail(DM->QryGov, values);
        },
        QStringLiteral("저장에 실패하였습니다..잠시후 다시시도해 보세요...."));
    // On failure the dialog stays open with the user's edits. Only a successful save closes it
    // with accept.
    if (!ok)
        return;
    StyledShowMessage(QStringLiteral("성공적으로 저장되었습니다..판매대장을 확인해주세요.."), 4);
    accept();
}

void TFrmSaleMgDetail::BtnExitClick()
{
    // Closes with reject, so nothing typed since Fill is written.
    reject();
}
