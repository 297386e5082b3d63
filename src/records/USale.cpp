/*
 * Runs the sale report and dealer purchase dialog. After construction, SetUpDeal fills it from a
 * ledger row and fixes the mode. The mode sets captions, size and visible groups; for a purchase
 * it also makes the dealer itself the buyer. The first show completes the buyer side, or reads
 * interim details in two complexes. While editing, handlers keep the payment sum, margin,
 * registration commission, buyer fields and contract-number requirement in step. A save runs, in
 * order: the contract-number check, the input checks and a confirmation. It then registers a new
 * buyer if needed and calls SP_JH_SaleSaveNew with values read from controls by name. Afterwards
 * it posts syncs and, for a sale report, offers warranty insurance.
 */
#include "records/USale.h"

#include "app/UMain.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/USeek.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CustomerPick.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "records/UCarTaxPrice.h"
#include "records/USaleQueries.h"
#include "records/USaleRules.h"
#include "ui_USale.h"
#include "widgets/Control.h"
#include "widgets/Label.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Texts compared with, or written into, controls. kScrap is both a buyer kind and the buyer name
// it fills in. kNotPrinted is a kind that exists only while the contract form is marked not
// printed. kDealer and kTrade are the BuyGbn and RegGbn values the handlers test for.
const QString kScreen = QStringLiteral("매도신고");
const QString kScrap = QStringLiteral("폐차");
const QString kExport = QStringLiteral("수출");
const QString kNotPrinted = QStringLiteral("미인쇄");
const QString kDealer = QStringLiteral("상사");
const QString kTrade = QStringLiteral("매매");

// Whether a field is required is kept only as its Color property: markerColor2 when required,
// white otherwise. isRequired reads the same colour back, so the contract-number check sees
// exactly what setRequired last set.
void setRequired(QWidget *w, bool required)
{
    w->setProperty("Color", required ? Controls::markerColor2() : QColor(Qt::white));
}

bool isRequired(const QWidget *w)
{
    return Controls::color(w) == Controls::markerColor2();
}

// One ledger value into the control of that name. An empty value leaves the control as the window
// created it, so the defaults of a fresh deal (payment kind, cause, contract day) survive the
// empty sale columns of a presented car.
void putValue(QWidget *form, const QString &name, const QString &value)
{
    // A name with no control is skipped, so ledger columns without a field do nothing.
    QWidget *w = Controls::find(form, name);
    QString text = value.trimmed();
    if (!w || text.isEmpty())
        return;
    // Any control whose name contains "Jumin", in any case, gets the deciphered text, not the
    // stored cipher.
    if (name.contains(QLatin1String("Jumin"), Qt::CaseInsensitive))
        text = DecryptText(text);
    // Controls of any type not handled below are left alone.
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // A fixed list takes only a text it already holds; an unknown text keeps the current
        // choice. An editable combo takes any text.
        if (combo->isEditable())
            combo->setCurrentText(text);
        else if (combo->findText(text) >= 0)
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *group = qobject_cast<RadioGroup *>(w)) {
        // A radio group likewise moves only to an item it has.
        if (group->items().contains(text))
            group->setItemIndex(int(group->items().indexOf(text)));
    } else if (auto *memo = qobject_cast<MemoEdit *>(w)) {
        memo->setText(text);
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        // Only "Y" ticks the box; any other non-blank text unticks it.
        box->setChecked(text == QLatin1String("Y"));
    }
}

// The enciphered text of a number input, empty when nothing was typed.
QString cipherOf(const QString &text)
{
    // A lone "-" counts as nothing typed. The empty result is bound as is, with no cipher.
    const QString plain = text.trimmed();
    return plain.isEmpty() || plain == QLatin1String("-") ? QString() : EncryptText(plain);
}

} // namespace

TFrmSale::TFrmSale(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmSale>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSale"));
    TFrmMain::KeepOwnWindow(TFrmMain::OwnWindow::Sale, this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setModal(true);
    ui->PCaption->setMovesWindow(true);
    // The employee name list and number list are linked to each other both ways.
    ui->SaleEmpName->setCodeList(ui->SaleEmpNo);
    ui->SaleEmpNo->setCodeList(ui->SaleEmpName);
    // The buyer's controls as one set, handed to the customer pick, the address search and the
    // customer registration. OutEmpSeek is the control that follows them.
    m_buyer = {.gbn = ui->BuyCustomerGbn,
               .name = ui->BuyName,
               .juminLabel = ui->LJumin,
               .box = ui->CBJumin,
               .jumin = ui->BuyJumin,
               .customerNo = ui->BuyCustomerNo,
               .tel = ui->BuyTel,
               .zip = ui->BuyZip,
               .zipAddr = ui->BuyZipaddr,
               .addr = ui->BuyAddr,
               .lawCode = ui->BuyLawCode,
               .next = ui->OutEmpSeek};
    connectControls();
    FormCreate();
}

TFrmSale::~TFrmSale() = default;

// Reads a control found by object name: a line edit's text, a combo's current text, a memo's text
// or a radio group's selected item. A missing control or any other type, such as a check box,
// reads as empty text.
QString TFrmSale::text(const char *name) const
{
    QWidget *w = Controls::find(this, QLatin1String(name));
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *memo = qobject_cast<MemoEdit *>(w))
        return memo->text();
    if (auto *group = qobject_cast<RadioGroup *>(w))
        return group->selectedText();
    return {};
}

void TFrmSale::connectControls()
{
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmSale::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmSale::PCaptionResize);
    // The user's choice of a buyer kind; the set-up and a pick select theirs without it.
    ConnectAction(ui->BuyCustomerGbn, &QComboBox::activated, this, &TFrmSale::BuyCustomerGbnChange);
    ConnectAction(ui->CBJumin, &QCheckBox::clicked, this, &TFrmSale::CBJuminClick);
    ConnectAction(ui->CBConPrt, &QCheckBox::clicked, this, &TFrmSale::CBConPrtClick);
    // The button always searches. Leaving the address field searches only after an edit, through
    // BuyZipaddrExit.
    ConnectAction(ui->JusoSeek, &QPushButton::clicked, this, [this]() { JusoSeekClick(true); });
    ConnectAction(ui->PriceSeek, &QPushButton::clicked, this, [this]() { PriceSeekClick(); });
    // Every button of the registration group runs the same handler, which reads the group's index.
    for (int i = 0; i < ui->RegiGbn->count(); ++i)
        ConnectAction(ui->RegiGbn->button(i), &QRadioButton::clicked, this, &TFrmSale::RegiGbnClick);
    // Choosing the second item, the other dealer, puts the cursor in its shop name field.
    connect(ui->RGOutShop->button(1), &QRadioButton::clicked, ui->OutShopName,
            [this]() { ui->OutShopName->setFocus(); });
    ui->DPCarCheckDay->setPairedWrites({});
    ConnectAction(ui->LBuyName, &Label::pressed, this, &TFrmSale::LBuyNameMouseDown);
    ConnectAction(ui->LOutShop, &Label::pressed, this, &TFrmSale::LOutShopMouseDown);
    ConnectAction(ui->LOutShopSeek, &Label::pressed, this, &TFrmSale::LOutShopSeekMouseDown);
    ConnectAction(ui->LOutEmp, &Label::clicked, this, &TFrmSale::LOutEmpClick);
    // A name typed in looks itself up on leaving its field.
    const auto lookUpOnExit = [this](Edit *edit, void (TFrmSale::*lookUp)()) {
        ConnectAction(edit, &Edit::exited, this, [this, edit, lookUp]() {
            // Only an edited field with non-blank text looks up. The modified flag is cleared
            // first, so leaving the field again without typing does not repeat the search.
            if (edit->isModified() && !edit->text().trimmed().isEmpty()) {
                edit->setModified(false);
                (this->*lookUp)();
            }
        });
    };
    lookUpOnExit(ui->BuyName, &TFrmSale::LBuyNameMouseDown);
    lookUpOnExit(ui->OutShopName, &TFrmSale::LOutShopMouseDown);
    lookUpOnExit(ui->OutEmpName, &TFrmSale::LOutEmpClick);
    // Leaving the employee search field runs the employee search across every dealer.
    lookUpOnExit(ui->OutEmpSeek, &TFrmSale::LOutShopSeekMouseDown);
    ConnectAction(ui->BuyZipaddr, &Edit::exited, this, &TFrmSale::BuyZipaddrExit);
    // Each key release in one of the three payments recomputes SaleAmt and, for a trade record,
    // the margin.
    for (MoneyEdit *pay : {ui->ConPay, ui->MidPay, ui->LastPay})
        ConnectAction(pay, &Edit::keyReleased, this, &TFrmSale::SumAmounts);
    // Every amount field selects its whole text on a click, so a new figure replaces the old one.
    for (MoneyEdit *amount : findChildren<MoneyEdit *>())
        SelectAllOnClick(amount);
    // Escape closes; Enter moves on from every control but the memos and the buttons.
    WindowKeys keys;
    keys.close = [this]() { reject(); };
    keys.enterMovesOn = true;
    for (const MemoEdit *memo : findChildren<MemoEdit *>())
        keys.enterStays << memo;
    for (const QPushButton *button : findChildren<QPushButton *>())
        keys.enterStays << button;
    InstallWindowKeys(this, keys);
}

void TFrmSale::FormCreate()
{
    const QString today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    for (DatePicker *picker : findChildren<DatePicker *>()) {
        // The car check day's picker and its edit keep whatever the window was created with.
        if (picker == ui->DPCarCheckDay)
            continue;
        picker->setDate(Clock::today());
        if (QLineEdit *edit = picker->pairedEdit()) {
            // The contract and the hand-over start at today.
            if (edit == ui->ConDay || edit == ui->OwnMoveDay)
                edit->setText(today);
            else
                edit->clear();
        }
    }

    // The sales employee lists are filled before SetUpDeal picks the row's employee number from
    // them.
    FillStaffLists({ui->SaleEmpName}, {ui->SaleEmpNo});

    // Insurance companies come from common code group 009, in the query's order. None is chosen at
    // first, and the shared query is closed after reading.
    SqlQuery &codes = DM->QryData;
    OpenCommonCodes(codes, {QStringLiteral("009")});
    for (codes.first(); !codes.eof(); codes.next())
        ui->TotInsureCompany->addItem(codes.str(QStringLiteral("CodeName")));
    codes.close();
    ui->TotInsureCompany->setCurrentIndex(-1);

    // The contract number's mask depends on the association number.
    ui->ConNo->setEditMask(ConNoMask(dealer().govNo));
    if (IsGov(dealer(), {"14"})) {
        ui->LSaleCommi->hide();
        ui->SaleCommi->hide();
        ui->LSaleWon->hide();
        ui->LBuyCommi->setText(QStringLiteral("알선수수료"));
    }
    // Outside these five associations the field starts disabled. SetUpDeal then sets it again from
    // ConNoEnabled.
    if (!IsGov(dealer(), {"14", "16", "99", "13", "80"}))
        ui->ConNo->setEnabled(false);

    // Indices 0 and 1 are the person and corporate kinds in every association. The checks
    // elsewhere treat index 2 and up as kinds without a contract number: scrap, export, or the
    // not-printed item added later.
    ui->BuyCustomerGbn->clear();
    if (IsGov(dealer(), {"16"}))
        ui->BuyCustomerGbn->addItems({QStringLiteral("개인"), QStringLiteral("법인")});
    else
        ui->BuyCustomerGbn->addItems({QStringLiteral("개인"), QStringLiteral("법인"), kScrap, kExport});
    ui->BuyCustomerGbn->setCurrentIndex(0);

    ui->RGOutShop->setItemIndex(0);
    // In association 12 the business-number box is hidden, so the number stays a resident number
    // unless a stored number says otherwise.
    if (IsGov(dealer(), {"12"}))
        ui->CBJumin->hide();
    ui->RegiGbn->setItemIndex(0);
    ui->RegiReason->setItemIndex(0);
    ui->SalePayGbn->setItemIndex(0);
    ui->TaxGbn->setCurrentIndex(0);
}

void TFrmSale::SetUpDeal(SaleMode mode, const QHash<QString, QString> &row)
{
    m_mode = mode;
    const bool purchase = mode == SaleMode::DealerPurchase;
    // BaseNo and SaleName are set first. The row's values then go through putValue by control
    // name, so a key without a control is ignored and a blank value keeps the created default.
    ui->BaseNo->setText(row.value(QStringLiteral("BaseNo")).trimmed());
    ui->SaleName->setText(row.value(QStringLiteral("SaleName")).trimmed());
    for (auto it = row.begin(); it != row.end(); ++it)
        putValue(this, it.key(), it.value());

    ui->LSale->setText(purchase ? QStringLiteral("[상사매입]") : QStringLiteral("[매도신고]"));
    ui->BtnSave->setText(purchase ? QStringLiteral("상사매입처리") : QStringLiteral("매도신고(저장)"));
    setWindowTitle(purchase ? QStringLiteral("상사매입") : QStringLiteral("매도신고"));
    // The height is fixed at 486 for a purchase, whose buyer-employee, payment, commission and
    // management groups are hidden, and at 605 for a sale report.
    resize(width(), purchase ? 486 : 605);
    setFixedHeight(purchase ? 486 : 605);
    // For a purchase the buyer section is locked, since the dealer itself is written into it
    // below.
    ui->GBBuy->setEnabled(!purchase);
    for (QWidget *group : {static_cast<QWidget *>(ui->GBBuyEmp), static_cast<QWidget *>(ui->GBPay),
                           static_cast<QWidget *>(ui->GBCommi), static_cast<QWidget *>(ui->GBManage)})
        group->setVisible(!purchase);
    // The margin group appears only for a sale report of a trade record, as in SumAmounts.
    ui->GBMarjin->setVisible(!purchase && ui->RegGbn->text() == kTrade);
    ui->CBConPrt->setVisible(purchase && !IsGov(dealer(), {"13"}));
    ui->ConNo->setEnabled(ConNoEnabled(dealer().govNo, dealer().conNoYN));

    // Back to the first kind before a purchase reads the dealer's own kind, so a row's value does
    // not carry over.
    ui->BuyCustomerGbn->setCurrentIndex(0);
    // A purchase copies the shown price into the sale amount and the down payment. It sets the
    // customer number to -1, and takes the dealer's buyer details when the query returns a row.
    // With no row, the other buyer fields keep the row's values.
    if (purchase) {
        ui->SaleAmt->setText(ui->ShowAmt->text());
        ui->ConPay->setText(ui->ShowAmt->text());
        SqlQuery q(&DM->FDGov);
        SaleQueries::OpenDealerAsBuyer(q, dealer().shopNo);
        ui->BuyCustomerNo->setText(QStringLiteral("-1"));
        if (!q.isEmpty()) {
            // A stored kind missing from the list leaves the first kind chosen.
            const int kind = ui->BuyCustomerGbn->findText(q.str(QStringLiteral("BuyCustomerGbn")));
            if (kind >= 0)
                ui->BuyCustomerGbn->setCurrentIndex(kind);
            const QString stored = q.str(QStringLiteral("BuyJumin"));
            // An empty stored number stays empty instead of being deciphered. IsBusinessNumber
            // then decides the number's kind from the plain text.
            const QString jumin = stored.isEmpty() ? QString() : DecryptText(stored);
            SetJuminKind(ui->LJumin, ui->CBJumin, ui->BuyJumin, IsBusinessNumber(jumin),
                         ui->BuyCustomerGbn->currentText());
            ui->BuyJumin->setText(jumin);
            ui->BuyName->setText(q.str(QStringLiteral("BuyName")));
            ui->BuyTel->setText(q.str(QStringLiteral("Buytel")));
            ui->BuyZip->setText(q.str(QStringLiteral("BuyZip")));
            ui->BuyZipaddr->setText(q.str(QStringLiteral("BuyZipAddr")));
            ui->BuyAddr->setText(q.str(QStringLiteral("BuyAddr")));
            ui->BuyLawCode->setText(q.str(QStringLiteral("BuyLawCode")));
        }
        // BuyCustomerGbnTmp keeps the purchase's kind, so unticking the not-printed box can
        // restore it.
        ui->BuyCustomerGbnTmp->setText(ui->BuyCustomerGbn->currentText());
    }
    // The buyer kind's rule for the contract number holds from the start, not only after a change.
    setRequired(ui->ConNo, !IsGov(dealer(), {"55"}) && ui->BuyCustomerGbn->currentIndex() < 2);
    // An unknown or blank employee number finds -1 and leaves no employee selected, which
    // InputsValid then refuses.
    ui->SaleEmpNo->setCurrentIndex(ui->SaleEmpNo->findText(row.value(QStringLiteral("ShowEmpNo")).trimmed()));
    ui->RegiGbn->setItemIndex(0);
    ui->LSaleAmt->setText(purchase ? QStringLiteral("매입금액") : QStringLiteral("매도금액"));
    // A frame number can give a model year through WonbuModelYear. An empty answer keeps the wYYMM
    // value the row put there.
    if (!ui->FrameNo->text().trimmed().isEmpty()) {
        const QString year = WonbuModelYear(ui->FrameNo->text().trimmed());
        if (!year.isEmpty())
            ui->wYYMM->setText(year);
    }
    // Point-charging associations show the dealer's point balance in the caption, read once at
    // set-up.
    if (IsPointChargingAssociation(dealer().govNo, dealer().conNoYN, dealer().danjiNo))
        ui->PCaption->setText(PointBalanceCaption(PointBalance(dealer().shopNo)));
}

// --- showing ---

void TFrmSale::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FirstShown keeps m_shown, so layout and FormShow run on the first show only, never again
    // when the dialog reappears.
    if (!FirstShown(this, &m_shown))
        return;
    PCaptionResize();
    // FormShow's queries run inside RunAction, the wrapper the save's steps use too.
    RunAction(this, [this]() { FormShow(); });
}

void TFrmSale::FormShow()
{
    // A purchase marks the buyer as the dealer and reads nothing more.
    if (m_mode == SaleMode::DealerPurchase) {
        ui->BuyGbn->setText(kDealer);
        return;
    }
    ui->BuyGbn->setText(QStringLiteral("고객"));
    ui->RegiCommi->setText(QString::number(dealer().regiCommi));
    // Only these two association and complex pairs read interim details by goods number; a goods
    // number that is not a number gives 0. A returned row fills the controls whose names match its
    // columns. The margin is then recomputed from the new sale and shown amounts.
    if ((IsGov(dealer(), {"99"}) && dealer().danjiNo == QLatin1String("105")) ||
        (IsGov(dealer(), {"14"}) && dealer().danjiNo == QLatin1String("268"))) {
        SqlQuery q(&DM->FDGov);
        SaleQueries::OpenInterimDetails(q, NumberOrZero(ui->GoodNo->text()));
        if (!q.isEmpty()) {
            DataSetToControls(this, q);
            ui->Margin->setText(MarginOf(ui->SaleAmt->text(), ui->ShowAmt->text()));
        }
    }
}

void TFrmSale::PCaptionResize()
{
    PlaceFromRight(ui->PCaption, {ui->BtnExit, ui->BtnSave});
}

// --- buyer ---

void TFrmSale::BuyCustomerGbnChange()
{
    // Kinds 0 and 1 need a contract number, except in association 55. Kind 1 labels the number as
    // a corporate number. Scrap writes "폐차" as the buyer name and makes name, number, phone and
    // address optional. Any other kind clears the name and makes those four required again.
    const int kind = ui->BuyCustomerGbn->currentIndex();
    setRequired(ui->ConNo, !IsGov(dealer(), {"55"}) && (kind == 0 || kind == 1));
    ui->LJumin->setText(kind == 1 ? QStringLiteral("법인번호") : QStringLiteral("주민번호"));
    const bool scrap = ui->BuyCustomerGbn->currentText() == kScrap;
    ui->BuyName->setText(scrap ? kScrap : QString());
    for (QWidget *w : {static_cast<QWidget *>(ui->BuyName), static_cast<QWidget *>(ui->BuyJumin),
                       static_cast<QWidget *>(ui->BuyTel), static_cast<QWidget *>(ui->BuyZipaddr)})
        setRequired(w, !scrap);
}

void TFrmSale::CBJuminClick()
{
    // The box's tick stands for the business-number flag that SetUpDeal derives from a stored
    // number, and no box is passed this time.
    SetJuminKind(ui->LJumin, nullptr, ui->BuyJumin, ui->CBJumin->isChecked(),
                 ui->BuyCustomerGbn->currentText());
}

void TFrmSale::LBuyNameMouseDown()
{
    // Looks up the typed name into the m_buyer controls. When no customer matches, the message
    // asks the clerk to keep typing a new one.
    RunCustomerPick(this, m_buyer,
                    {.screenName = kScreen,
                     .notFoundMessage = QStringLiteral("처음 등록하는 고객입니다.\r계속입력 하세요.."),
                     .ownDealerLocked = true},
                    dealer());
}

// Returns true only when the search reported a failure. Coming from the field's exit, an unedited
// field just moves on to the detail address, and an edited but blank one does nothing; both return
// false.
bool TFrmSale::JusoSeekClick(bool fromButton)
{
    if (!fromButton) {
        if (!ui->BuyZipaddr->isModified()) {
            ui->BuyAddr->setFocus();
            return false;
        }
        if (ui->BuyZipaddr->text().trimmed().isEmpty())
            return false;
    }
    bool failed = false;
    RunAddressSearch(this, m_buyer, &failed);
    return failed;
}

void TFrmSale::BuyZipaddrExit()
{
    // Left by a press on the save button: the search's dialog took the press's release. When the
    // search failed there is no address to pick, and the save the clerk asked for runs.
    QAbstractButton *pressed = Controls::pressedButtonTakingFocus();
    // The save runs only when the search failed and the press that took focus was on the save
    // button.
    if (JusoSeekClick(false) && pressed == ui->BtnSave) {
        // Queued for the next turn of the event loop, after the exit handling ends. The button is
        // released before it is clicked.
        QTimer::singleShot(0, this, [this]() {
            ui->BtnSave->setDown(false);
            ui->BtnSave->click();
        });
    }
}

// --- brokering dealership and employee ---

void TFrmSale::LOutShopMouseDown()
{
    // The previous broker information is cleared before any pick.
    ui->OutSaleInfo->clear();
    const int result = PickBrokerShop(this, dealer(), BrokerControls::of(ui.get()));
    if (result == TFrmSeek::Picked)
        return;
    // NotFound, or any other result that left no shop number, clears the shop and asks again.
    // Another result with a shop number keeps that shop.
    if (result == TFrmSeek::NotFound || ui->OutShopNo->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("상사명이 바르지 않습니다 ! , 확인하세요"));
        ui->OutShopNo->clear();
        ui->OutShopName->clear();
        ui->OutShopName->setFocus();
    }
}

void TFrmSale::LOutEmpClick()
{
    // An employee can be searched only after a shop name is in place.
    if (ui->OutShopName->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("타상사를 먼저 조회 하세요.."));
        ui->OutShopName->setFocus();
        return;
    }
    TFrmSeek seek(dealer(), this);
    seek.setWindowTitle(QStringLiteral("사원조회"));
    seek.SeekName()->setText(ui->OutEmpName->text());
    // The seek gets the typed name, the text "알선" and the chosen shop's number as its criteria.
    seek.SeekEtc()->setText(QStringLiteral("알선"));
    seek.SeekNo()->setText(ui->OutShopNo->text());
    const int result = seek.exec();
    if (result == TFrmSeek::Picked) {
        ui->OutEmpNo->setText(SeekCell(seek, "EmpNo"));
        ui->OutEmpName->setText(SeekCell(seek, "EmpName"));
        ui->OutSaleInfo->setText(
            OutEmpInfo(SeekCell(seek, "EmpName"), SeekCell(seek, "LicenseNo"), SeekCell(seek, "MobileNum")));
        // A pick selects the other-dealer item and moves on to the insurance company.
        ui->RGOutShop->setItemIndex(1);
        ui->TotInsureCompany->setFocus();
        return;
    }
    // Any other result, such as closing the seek, leaves the employee fields as they were.
    if (result == TFrmSeek::NotFound) {
        StyledShowMessage(QStringLiteral("사원이 존재 하지 않습니다.! \r\r다른사원을 입력해주세요.."));
        ui->OutEmpNo->clear();
        ui->OutEmpName->clear();
        ui->OutEmpName->setFocus();
    }
}

void TFrmSale::LOutShopSeekMouseDown()
{
    if (ui->OutEmpSeek->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("타상사사원명을 입력후 검색 하세요.."));
        ui->OutEmpSeek->setFocus();
        return;
    }
    TFrmSeek seek(dealer(), this);
    seek.setWindowTitle(QStringLiteral("사원전체조회"));
    seek.SeekName()->setText(ui->OutEmpSeek->text());
    const int result = seek.exec();
    if (result == TFrmSeek::Picked) {
        // PutBrokerPick fills the shop and employee from the chosen row, and the other-dealer item
        // is then selected.
        PutBrokerPick(BrokerControls::of(ui.get()), seek);
        ui->RGOutShop->setItemIndex(1);
        return;
    }
    if (result == TFrmSeek::NotFound) {
        StyledShowMessage(
            QStringLiteral("사원명이 바르지 않거나 존제하지 않습니다.. !!\r\r다른사원을 조회 하세요.."));
        ui->OutEmpSeek->clear();
        ui->OutEmpSeek->setFocus();
    }
}

// --- amounts, registration, contract form ---

void TFrmSale::SumAmounts()
{
    // SaleAmt is always the sum of the three payments as SaleAmountOf gives it. The margin is kept
    // only for trade records.
    ui->SaleAmt->setText(SaleAmountOf(ui->ConPay->text(), ui->MidPay->text(), ui->LastPay->text()));
    if (ui->RegGbn->text() == kTrade)
        ui->Margin->setText(MarginOf(ui->SaleAmt->text(), ui->ShowAmt->text()));
}

void TFrmSale::RegiGbnClick()
{
    ui->SpcInfo->clear();
    // Item 1 with a customer buyer writes the responsibility note and a zero commission. Item 1
    // with a dealer buyer leaves only a cleared note. Any other item restores the dealer's
    // commission.
    if (ui->RegiGbn->itemIndex() == 1) {
        if (ui->BuyGbn->text() != kDealer) {
            ui->SpcInfo->setText(
                QStringLiteral("매수인이 직접등록하므로 이후 발생하는 모든 책임은 매수인에게 있음"));
            ui->RegiCommi->setText(QStringLiteral("0"));
        }
    } else {
        ui->RegiCommi->setText(QString::number(dealer().regiCommi));
    }
}

void TFrmSale::CBConPrtClick()
{
    // Ticked: the contract number is no longer required, is emptied and becomes read-only. The
    // not-printed kind is added once and chosen.
    if (ui->CBConPrt->isChecked()) {
        setRequired(ui->ConNo, false);
        ui->ConNo->clear();
        ui->ConNo->setReadOnly(true);
        if (ui->BuyCustomerGbn->findText(kNotPrinted) < 0)
            ui->BuyCustomerGbn->addItem(kNotPrinted);
        ui->BuyCustomerGbn->setCurrentIndex(ui->BuyCustomerGbn->findText(kNotPrinted));
        return;
    }
    // Unticked: the number is required and editable again. The kept purchase kind is chosen before
    // the not-printed item, always the last one added, is removed.
    setRequired(ui->ConNo, true);
    ui->ConNo->setReadOnly(false);
    ui->BuyCustomerGbn->setCurrentIndex(ui->BuyCustomerGbn->findText(ui->BuyCustomerGbnTmp->text()));
    const int notPrinted = ui->BuyCustomerGbn->findText(kNotPrinted);
    if (notPrinted >= 0)
        ui->BuyCustomerGbn->removeItem(notPrinted);
    if (ui->ConNo->isEnabled())
        ui->ConNo->setFocus();
}

void TFrmSale::PriceSeekClick()
{
    // The car type is sent when known, otherwise the certificate's model name. The year is the
    // first four characters of wYYMM, otherwise of the first registration day.
    CarTaxPriceRequest request;
    request.carType = ui->CarType->text().trimmed();
    if (request.carType.isEmpty())
        request.carName = ui->JesiModelName->text();
    const QString wYear = ui->wYYMM->text().trimmed();
    request.yearText = !wYear.isEmpty() ? wYear.left(4) : ui->FirstDay->text().trimmed().left(4);
    request.yymm = ui->YYMM->text().trimmed();
    // No choice leaves the down payment as it was.
    if (const std::optional<QString> price = ChooseCarTaxPrice(this, request)) {
        ui->ConPay->setText(*price);
        ui->ConPay->setFocus();
    }
}

// --- save ---

bool TFrmSale::ContractNumberAccepted()
{
    // No check for kinds 2 and up, for associations outside these four, for a disabled field or
    // for one not marked required, as a ticked not-printed box leaves it.
    if (ui->BuyCustomerGbn->currentIndex() >= 2 || !IsGov(dealer(), {"80", "16", "13", "99"}) ||
        !ui->ConNo->isEnabled() || !isRequired(ui->ConNo))
        return true;
    const QString conNo = GetControlValue(ui->ConNo);
    if (conNo.isEmpty()) {
        StyledShowMessage(QStringLiteral("계약서 번호를 입력해 주세요..!"));
        ui->ConNo->setFocus();
        return false;
    }
    SqlQuery &q = DM->QryGov;
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_ConNoCheck(:ShopCode, :ConNo)"));
    q.bind(QStringLiteral("ShopCode"), dealer().shopNo);
    q.bind(QStringLiteral("ConNo"), conNo);
    q.open();
    // No row counts as -1 and a non-number as 0. ConNoAnswerOf turns the number into an answer.
    const int result = q.isEmpty() ? -1 : NumberOrZero(q.str(0));
    q.close();
    const ConNoAnswer answer = ConNoAnswerOf(result);
    if (answer == ConNoAnswer::Valid)
        return true;
    // A number already in use has its usage read on the same query and shown as plain text. Other
    // refusals show their message when there is one. Every refusal empties the field.
    if (answer == ConNoAnswer::AlreadyUsed) {
        ConNoUsage usage;
        ReadConNoUsage(q, dealer().shopNo, conNo, &usage);
        q.close();
        PlainShowMessage(ConNoUsedMessage(usage));
    } else if (const QString message = ConNoMessage(answer); !message.isEmpty()) {
        StyledShowMessage(message);
    }
    ui->ConNo->clear();
    ui->ConNo->setFocus();
    return false;
}

bool TFrmSale::InputsValid()
{
    const QString kind = ui->BuyCustomerGbn->currentText();
    // Scrap may be saved at zero. Any other kind needs a non-zero sum, and focus goes to the down
    // payment, where the sum starts.
    if (kind != kScrap && AmountOf(ui->SaleAmt->text()) == 0) {
        StyledShowMessage(QStringLiteral("매도금액을 입력하세요"));
        ui->ConPay->setFocus();
        return false;
    }
    const QString empNo = ui->SaleEmpNo->currentText().trimmed();
    // An employee number of "0" counts as none chosen.
    if (empNo.isEmpty() || empNo == QLatin1String("0")) {
        StyledShowMessage(QStringLiteral("담당사원이 정상적으로 선택 되지 않았습니다. , 확인하세요"));
        ui->SaleEmpName->setFocus();
        return false;
    }
    // Only a sale report needs the own or other dealer choice, and neither scrap nor export needs
    // it.
    if (m_mode == SaleMode::SaleReport && ui->RGOutShop->itemIndex() < 0 && kind != kScrap &&
        kind != kExport) {
        StyledShowMessage(QStringLiteral("자상사 타상사 선택 되지 않았습니다. , 확인하세요"));
        ui->RGOutShop->setFocus();
        return false;
    }
    // In association 13 the down payment's Tag becomes 200 before CheckRequiredInputs reads
    // controls with its 0 to 100 arguments. The property stays set for the rest of the dialog's
    // life.
    if (IsGov(dealer(), {"13"}))
        ui->ConPay->setProperty("Tag", 200);
    if (!CheckRequiredInputs(this, 0, 100))
        return false;
    // The sum SaleAmt follows from the payments; a margin may be a loss.
    RecordInputChecks checks;
    checks.amounts = {
        LabelledInput(ui->RegiAmt, ui->LRegiAmt),     LabelledInput(ui->RegiCommi, ui->LRegiCommi),
        LabelledInput(ui->AttachCnt, ui->LAttachCnt), LabelledInput(ui->MortgageCnt, ui->LMortgageCnt),
        LabelledInput(ui->ConPay, ui->LConPay),       LabelledInput(ui->MidPay, ui->LMidPay),
        LabelledInput(ui->LastPay, ui->LLastPay),     LabelledInput(ui->CapitalAmt, ui->LCapitalAmt),
        LabelledInput(ui->CardAmt, ui->LCardAmt),     LabelledInput(ui->SaleCommi, ui->LSaleCommi),
        LabelledInput(ui->BuyCommi, ui->LBuyCommi),   LabelledInput(ui->ManageAmt, ui->LManageAmt),
    };
    // The contract day has happened; the later payments and the hand-over may lie ahead.
    checks.pastDays = {LabelledInput(ui->ConDay, ui->LConDay)};
    // Returns false as soon as one amount or day is refused.
    return RecordInputsAccepted(checks);
}

void TFrmSale::BtnSaveClick()
{
    // Focus moves to the save button first, so the field being edited is left before the checks
    // read the controls.
    ui->BtnSave->setFocus();
    RunAction(this, [this]() {
        // The contract number is checked first, even before the input checks, and may already
        // query the server. The confirmation uses the mode's caption and button text.
        if (!ContractNumberAccepted() || !InputsValid())
            return;
        if (DM->MessageDialogOpen(ui->LSale->text(),
                                  QStringLiteral("<FONT face=\"@굴림체\">") + ui->BtnSave->text() +
                                      QStringLiteral(" 하시겠습니까?</FONT>"),
                                  QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
            return;
        SaveDeal();
    });
}

void TFrmSale::SaveDeal()
{
    const bool purchase = m_mode == SaleMode::DealerPurchase;
    {
        SqlQuery &q = DM->QryGov;
        const auto save = [&]() {
            BusyCursor busy;
            // A typed buyer without a customer number is registered first, as a "구매" customer. The
            // new number goes into BuyCustomerNo so the save binds it. After a refused save, a
            // retry reuses that number and does not register again.
            if (ui->BuyCustomerNo->text().trimmed().isEmpty() && !ui->BuyName->text().trimmed().isEmpty()) {
                ui->BuyCustomerNo->setText(RegisterPartyCustomer(q, m_buyer, ui->SaleEmpNo->currentText(),
                                                                 cipherOf(ui->BuyJumin->text()),
                                                                 QStringLiteral("구매"), dealer()));
            }
            // The procedure's result is opened and closed without being read.
            PrepareSaleSave(q);
            q.open();
            q.close();
        };
        // A refusal says why on a second line (a short point balance among them); the deal is not
        // saved either way.
        if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage())))
            return;
    }
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    // Associations 10 and 99 show an extra notice for a purchase whose model name contains "로리".
    if (IsGov(dealer(), {"10", "99"}) && purchase &&
        ui->JesiModelName->text().contains(QStringLiteral("로리")))
        StyledShowMessage(
            QStringLiteral("※※※탱크로리 매입 시 유의사항※※※\r\r탱크로리를 승계한 날부터 30일 이내 관할 "
                           "소방서에 양수사실을 신고하여야 합니다.\r\r(미 신고시 최대 500만원 과태료 "
                           "부과)"));
    // setResult(1) comes before AfterSave, so the result is already 1 while the syncs and the
    // warranty offer run. done(1) then closes.
    setResult(1);
    AfterSave();
    done(1);
}

void TFrmSale::PrepareSaleSave(SqlQuery &q) const
{
    // Each form says how a control's text becomes the bound value.
    enum Form
    {
        Text,    // the text as shown
        Value,   // GetControlValue: separators and mask literals dropped
        NoComma, // the text with every "," removed
        Cipher,  // the text enciphered
        Number   // an integer, 0 when empty or not a number
    };
    struct Param
    {
        const char *name;
        const char *control; // nullptr: the dealer's value of that name (GovNo, ShopNo)
        Form form;
    };
    // The procedure's arguments follow this table's order. One table drives both the placeholder
    // list and the bindings, so an argument is added or moved with a single entry.
    static const Param kParams[] = {
        {"BaseNo", "BaseNo", Text},
        {"GovNo", nullptr, Text},
        {"GoodNo", "GoodNo", Text},
        {"BuyCustomerNo", "BuyCustomerNo", Text},
        {"BuyName", "BuyName", Text},
        {"BuyCustomerGbn", "BuyCustomerGbn", Text},
        {"BuyJumin", "BuyJumin", Cipher},
        {"BuyTel", "BuyTel", Text},
        {"BuyZip", "BuyZip", Text},
        {"BuyZipAddr", "BuyZipaddr", Text},
        {"BuyAddr", "BuyAddr", Text},
        {"HostName", "HostName", Text},
        {"HostJumin", "HostJumin", Cipher},
        {"SalepayGbn", "SalePayGbn", Text},
        {"SaleAmt", "SaleAmt", Value},
        {"SaleCommi", "SaleCommi", Value},
        {"BuyCommi", "BuyCommi", NoComma},
        {"ManageAmt", "ManageAmt", NoComma},
        {"RegiGbn", "RegiGbn", Text},
        {"SpcInfo", "SpcInfo", Text},
        {"RegiReason", "RegiReason", Text},
        {"SaleEmpNo", "SaleEmpNo", Text},
        {"SaleEmpName", "SaleEmpName", Text},
        {"OutSaleInfo", "OutSaleInfo", Text},
        {"OutShopNo", "OutShopNo", Number},
        {"OutShopName", "OutShopName", Text},
        {"OutEmpNo", "OutEmpNo", Number},
        {"OutEmpName", "OutEmpName", Text},
        {"TotInsureCompany", "TotInsureCompany", Text},
        {"TotInsureStartDay", "TotInsureStartDay", Value},
        {"TotInsureEndDay", "TotInsureEndDay", Value},
        {"CapitalCompany", "CapitalCompany", Text},
        {"CapitalAmt", "CapitalAmt", Value},
        {"CardCompany", "CardCompany", Text},
        {"CardAmt", "CardAmt", Value},
        {"ConDay", "ConDay", Value},
        {"ConPay", "ConPay", Value},
        {"MidDay", "MidDay", Value},
        {"MidPay", "MidPay", Value},
        {"LastDay", "LastDay", Value},
        {"LastPay", "LastPay", Value},
        {"BuyGbn", "BuyGbn", Text},
        {"DemoNo", "DemoNo", Text},
        {"ConNo", "ConNo", Value},
        {"RegiAmt", "RegiAmt", Value},
        {"CarCheckNo", "CarCheckNo", Text},
        {"OwnMoveDay", "OwnMoveDay", Value},
        {"AttachCnt", "AttachCnt", Value},
        {"MortgageCnt", "MortgageCnt", Value},
        {"RegiCommi", "RegiCommi", NoComma},
        {"TaxGbn", "TaxGbn", Text},
        {"RegGbn", "RegGbn", Text},
        {"OwnMoveName", "OwnMoveName", Text},
        {"TotInsureNo", "TotInsureNo", Text},
        {"BuyLawCode", "BuyLawCode", Text},
        {"ShopNo", nullptr, Text},
    };
    // Each name becomes a ":name" placeholder, joined with ", " inside the CALL.
    QStringList placeholders;
    for (const Param &p : kParams)
        placeholders << QLatin1Char(':') + QLatin1String(p.name);
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_SaleSaveNew(") + placeholders.join(QStringLiteral(", ")) +
             QLatin1Char(')'));
    for (const Param &p : kParams) {
        const QString name = QLatin1String(p.name);
        // An entry with no control binds ShopNo as the dealer's shop number. Any other name, here
        // only GovNo, binds the association number.
        if (!p.control) {
            q.bind(name, name == QLatin1String("ShopNo") ? dealer().shopNo : dealer().govNo);
            continue;
        }
        switch (p.form) {
        case Text:
            q.bind(name, text(p.control));
            break;
        case Value:
            // Value finds the control by name and binds what GetControlValue returns.
            q.bind(name, GetControlValue(Controls::find(this, QLatin1String(p.control))));
            break;
        case NoComma:
            q.bind(name, text(p.control).remove(QLatin1Char(',')));
            break;
        case Cipher:
            q.bind(name, cipherOf(text(p.control)));
            break;
        case Number:
            // A missing or non-numeric shop or employee number is bound as 0.
            q.bind(name, NumberOrZero(text(p.control)));
            break;
        }
    }
}

// --- after the save ---

void TFrmSale::AfterSave()
{
    const bool sale = m_mode == SaleMode::SaleReport;
    // In associations 14 and 99, sale reports paid in any of the three cash kinds get a reminder
    // about the cash receipt. The complex sync runs there only when wanted.
    if (IsGov(dealer(), {"14", "99"}) && sale) {
        const QString pay = ui->SalePayGbn->selectedText();
        if (pay == QStringLiteral("현금") || pay == QStringLiteral("현금+할부") ||
            pay == QStringLiteral("현금+카드"))
            StyledShowMessage(QStringLiteral("5일이내에 현금영수증 발행을 하셔야합니다.!!!"));
        if (ComplexListingSyncWanted(dealer(), dealer().danjiNo))
            ComplexListingSync(dealer(), ui->GoodNo->text().trimmed());
    }
    // The listing sync runs after every save, in both modes.
    ListingSync(ui->DemoNo->text().trimmed());
    if (PartnerSaleRegistrationWanted(dealer()))
        PartnerSaleRegistration(dealer(), ui->OldCarNo->text().trimmed(), ui->JesiModelName->text().trimmed(),
                                ui->BuyGbn->text());
    // Only a sale report is offered warranty insurance; a purchase ends here.
    if (sale)
        OfferWarranty();
}

void TFrmSale::OfferWarranty()
{
    // WarrantyEntry decides from the buyer kind's index, the mileage, the car type and the
    // association whether any offer is read at all.
    if (!WarrantyEntry(ui->BuyCustomerGbn->currentIndex(), ui->Km->text(), ui->CarType->text().trimmed(),
                       dealer().govNo))
        return;
    QList<WarrantyOffer> offers;
    // The offer is a courtesy after the save: without the tax-base row there is none. A lost server is
    // said here, and the saved sale's window still closes.
    RunAction(this, [&]() {
        IgnoreSqlErrorUnlessLost([&]() {
            offers = ReadWarrantyOffers(DM->QryData, dealer().govNo, ui->CarType->text(),
                                        ui->FirstDay->text().trimmed(), Clock::today());
            DM->QryData.close();
        });
    });
    // Each offer asks on its own. Every "예" with the main window open runs N27Click, so two yes
    // answers run it twice.
    for (const WarrantyOffer &offer : offers) {
        if (DM->MessageDialogOpen(QStringLiteral("연장보험"), offer.message, QStringLiteral("아니오"),
                                  QStringLiteral("예")) == mrYes &&
            FrmMain)
            FrmMain->N27Click();
    }
}
