/*
 * The car intake window records a car presented for sale: its owner, register data, model, amounts
 * and options, stored through SP_JH_JesiNew. A typical path starts at the plate. Leaving it runs
 * the duplicate check, then loads the register record, marks Gbn with "원부" and chains into the car
 * data lookup and the model picks. Saving validates in a fixed order, registers a new owner if
 * needed, stores the record, then books points, offers photos and syncs listings. After that the
 * form either clears or closes. A single window lives in FrmCarIn, and ShowCarIn and the hand-over
 * functions open or reuse it.
 */
#include "records/UCarIn.h"

#include "app/LedgerForm.h"
#include "app/UMain.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/Plates.h"
#include "lib/USeek.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CarData.h"
#include "records/CarOptionPanel.h"
#include "records/CustomerPick.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "records/UCarInQueries.h"
#include "records/UCarTaxPrice.h"
#include "records/UOnCarBase.h"
#include "records/UPhotoSave.h"
#include "ui_UCarIn.h"
#include "widgets/Label.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>

// QPointer becomes null once the window is deleted on close, so ShowCarIn builds a fresh one next
// time.
QPointer<TFrmCarIn> FrmCarIn;

namespace {

const QString kScreen = QStringLiteral("제시입력");
// Written into the Gbn control, this marks a record loaded from a register record. LCarNoClick,
// LJesiMouseDown and AfterSave branch on it.
const QString kWonbu = QStringLiteral("원부");

void setRequired(QWidget *w, bool required)
{
    // A required input carries the second marker colour in its "Color" property. Any other input
    // gets a default QColor.
    w->setProperty("Color", required ? Controls::markerColor2() : QColor());
}

bool oneRepeatedDigit(const QString &digits)
{
    // An empty text is never "one repeated digit". "7" and "7777" are, and "7770" is not.
    if (digits.isEmpty())
        return false;
    for (int i = 1; i < digits.size(); ++i) {
        if (digits.at(i) != digits.at(0))
            return false;
    }
    return true;
}

} // namespace

TFrmCarIn::TFrmCarIn(const Dealer &loggedIn, QWidget *parent)
    : QWidget(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmCarIn>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCarIn"));
    TFrmMain::KeepOwnWindow(TFrmMain::OwnWindow::CarIn, this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PCaption->setMovesWindow(true);
    // The option panel drives the option list, its code combo and the CarOption flag edit.
    // OptionCount and the option handlers go through it.
    m_options = std::make_unique<CarOptionPanel>(ui->CLBCarOption, ui->CBCarOption, ui->CarOption, 178);
    // The owner controls are bundled once, so the customer pick, the address search and
    // RegisterPartyCustomer all fill and read the same edits.
    m_owner = {.gbn = ui->SaleCustomerGbn,
               .name = ui->SaleName,
               .juminLabel = ui->LJumin,
               .box = ui->CBJumin,
               .jumin = ui->SaleJumin,
               .customerNo = ui->SaleCustomerNo,
               .tel = ui->SaleTel,
               .zip = ui->SaleZip,
               .zipAddr = ui->SaleZipaddr,
               .addr = ui->SaleAddr,
               .lawCode = ui->LawCode};
    for (QLineEdit *upper : {static_cast<QLineEdit *>(ui->FrameNo), static_cast<QLineEdit *>(ui->EnginType),
                             static_cast<QLineEdit *>(ui->CarType)}) {
        upper->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferUppercase);
        // setText clears the modified flag, so it is set again here, or the exit handlers would
        // take the uppercased edit as untouched. setText does not emit textEdited, so this does
        // not recurse.
        connect(upper, &QLineEdit::textEdited, upper, [upper](const QString &text) {
            const QString up = text.toUpper();
            if (up != text) {
                const int pos = upper->cursorPosition();
                upper->setText(up);
                upper->setModified(true);
                upper->setCursorPosition(pos);
            }
        });
    }
    ui->ShowEmpName->setCodeList(ui->ShowEmpNo);
    // Connecting before FormCreate lets the index changes it makes reach the handlers, such as the
    // ID label set by SaleCustomerGbnChange.
    connectControls();
    FormCreate();
}

TFrmCarIn::~TFrmCarIn() = default;

int TFrmCarIn::OptionCount() const
{
    return m_options->count();
}

void TFrmCarIn::connectControls()
{
    ConnectAction(ui->BtnNew, &QPushButton::clicked, this, [this]() { BtnNewClick(); });
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmCarIn::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ConnectAction(ui->PriceSeek, &QPushButton::clicked, this, [this]() { PriceSeekClick(); });
    ConnectAction(ui->JusoSeek, &QPushButton::clicked, this, [this]() { JusoSeekClick(); });
    // activated fires only on the user's choice, so SelectSaleGbn from code never runs the owner
    // clearing or the dealer-owner lookup.
    ConnectAction(ui->SaleGbn, &QComboBox::activated, this, [this]() { SaleGbnClick(); });
    // currentIndexChanged also fires on changes made from code, so the ID number label follows
    // every way the customer kind is set.
    ConnectAction(ui->SaleCustomerGbn, &QComboBox::currentIndexChanged, this,
                  &TFrmCarIn::SaleCustomerGbnChange);
    ConnectAction(ui->CBJumin, &QCheckBox::clicked, this, &TFrmCarIn::CBJuminClick);
    ConnectAction(ui->CLBCarOption, &QListWidget::itemChanged, this,
                  [this](QListWidgetItem *item) { CarOptionChanged(ui->CLBCarOption->row(item)); });
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmCarIn::PCaptionResize);
    ConnectAction(ui->LJesi, &Label::pressed, this, &TFrmCarIn::LJesiMouseDown);
    ConnectAction(ui->LCarName, &Label::pressed, this, &TFrmCarIn::LCarNameMouseDown);
    ConnectAction(ui->LModel, &Label::pressed, this, &TFrmCarIn::LCarNameMouseDown);
    ConnectAction(ui->LSaleName, &Label::pressed, this, &TFrmCarIn::LSaleNameMouseDown);
    ConnectAction(ui->LCarNo, &Label::clicked, this, &TFrmCarIn::LCarNoClick);
    // The option panel marks on press and stores on leaving the list, so ticks made in one visit
    // are kept together.
    ConnectAction(ui->CLBCarOption, &CheckListBox::pressed, this, [this]() { m_options->mark(); });
    ConnectAction(ui->CLBCarOption, &CheckListBox::exited, this, [this]() { m_options->store(); });
    ConnectAction(ui->OldCarNo, &Edit::exited, this, &TFrmCarIn::OldCarNoExit);
    ConnectAction(ui->JesiModelName, &Edit::exited, this, &TFrmCarIn::JesiModelNameExit);
    ConnectAction(ui->SaleName, &Edit::exited, this, &TFrmCarIn::SaleNameExit);
    ConnectAction(ui->SaleZipaddr, &Edit::exited, this, &TFrmCarIn::SaleZipaddrExit);
    ConnectAction(ui->ExpAmt, &Edit::exited, this, &TFrmCarIn::ExpAmtExit);
    for (QLineEdit *amount : {static_cast<QLineEdit *>(ui->Km), static_cast<QLineEdit *>(ui->ShowAmt),
                              static_cast<QLineEdit *>(ui->ExpAmt), static_cast<QLineEdit *>(ui->BackTax),
                              static_cast<QLineEdit *>(ui->PenalTax), static_cast<QLineEdit *>(ui->Debit),
                              static_cast<QLineEdit *>(ui->Credit), static_cast<QLineEdit *>(ui->Numcc)})
        SelectAllOnClick(amount);
    // F1 saves, Escape closes, Enter moves on from every control.
    WindowKeys keys;
    keys.save = [this]() { BtnSaveClick(); };
    keys.saveAllowed = [this]() { return ui->BtnSave->isEnabled(); };
    keys.close = [this]() { close(); };
    keys.enterMovesOn = true;
    InstallWindowKeys(this, keys);
}

void TFrmCarIn::FormCreate()
{
    // Every date picker is set to today, but its paired edit is cleared, so date inputs start
    // empty rather than filled with today.
    for (DatePicker *picker : findChildren<DatePicker *>()) {
        picker->setDate(Clock::today());
        if (QLineEdit *edit = picker->pairedEdit())
            edit->clear();
    }
    ClearFormInputs(this, 1, 100);
    ui->SaleGbn->setCurrentIndex(0);
    ui->RGDemoYN->setItemIndex(0);
    ui->SaleCustomerGbn->setCurrentIndex(0);

    // Names and numbers are filled in step. SelectEmployee depends on that to map a number to the
    // name at the same index.
    FillStaffLists({ui->ShowEmpName}, {ui->ShowEmpNo});

    // For these associations the owner kind is fixed at its first entry and cannot be changed.
    if (IsGov(dealer(), {"10", "12", "31"}))
        ui->SaleGbn->setEnabled(false);
    if (IsGov(dealer(), {"12"})) {
        setRequired(ui->EnginType, false);
        setRequired(ui->CarType, false);
        ui->CBJumin->hide();
    }
    if (IsGov(dealer(), {"13", "45"})) {
        setRequired(ui->CarCheckDay, true);
        setRequired(ui->CarCheckNo, true);
    }
    if (IsGov(dealer(), {"16", "80"}))
        setRequired(ui->EnginType, false);
    // These are set after ClearFormInputs, so clearing the form does not blank the dealer's
    // numbers.
    ui->GovNo->setText(dealer().govNo);
    ui->ShopNo->setText(dealer().shopNo);
}

void TFrmCarIn::Load()
{
    // Each code group fills the combo paired with it. ShowCarIn runs this apart from construction,
    // so a failure here still leaves the window open.
    m_options->load({{QStringLiteral("003"), ui->Color},
                     {QStringLiteral("009"), ui->InsureCompany},
                     {QStringLiteral("010"), ui->AutoGbn},
                     {QStringLiteral("011"), ui->Gas}});
}

void TFrmCarIn::FormShowSwitches()
{
    // The association rules are applied on every show, so the advertised price label and the
    // required marks return even after a new form.
    if (IsGov(dealer(), {"10", "16"})) {
        setRequired(ui->ExpAmt, true);
        ui->LExpAmt->setText(QStringLiteral("광고예정가"));
    }
    if (IsGov(dealer(), {"12"}))
        ui->Km->setText(QStringLiteral("0"));
    if (IsGov(dealer(), {"13"})) {
        setRequired(ui->CarCheckDay, true);
        setRequired(ui->CarCheckNo, true);
        setRequired(ui->ExpAmt, true);
    }
}

void TFrmCarIn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Non-spontaneous shows come from show() calls, such as each ShowCarIn. The window system
    // re-exposing the window does not reapply the switches.
    if (!event->spontaneous())
        FormShowSwitches();
}

void TFrmCarIn::closeEvent(QCloseEvent *event)
{
    // The window is hidden before the base handling. With WA_DeleteOnClose, an accepted close then
    // deletes it.
    hide();
    QWidget::closeEvent(event);
}

void TFrmCarIn::PCaptionResize()
{
    // The buttons are listed right to left, so Exit sits at the edge, then Save, then New.
    PlaceFromRight(ui->PCaption, {ui->BtnExit, ui->BtnSave, ui->BtnNew});
}

// --- new ---

void TFrmCarIn::BtnNewClick()
{
    ClearFormInputs(this, 1, 100);
    // The edited flag and the plate remembered as free of duplicates are both reset, so the next
    // save stores the options only if touched and queries duplicates again.
    m_options->clearFlags();
    m_optionsEdited = false;
    m_plateFoundClear.clear();
    ui->ShowEmpName->setCurrentIndex(-1);
    ui->ShowEmpName->setFocus();
}

void TFrmCarIn::SelectSaleGbn(const QString &text)
{
    // Text that is not found gives -1 and no choice. Being a change from code, it does not run
    // SaleGbnClick.
    ui->SaleGbn->setCurrentIndex(ui->SaleGbn->findText(text));
}

void TFrmCarIn::SelectEmployee(const QString &empNo)
{
    // The number is found in ShowEmpNo and its index is used in ShowEmpName. This works only
    // because FillStaffLists fills both lists in the same order.
    ui->ShowEmpName->setCurrentIndex(ui->ShowEmpNo->findText(empNo));
}

// --- owner ---

void TFrmCarIn::SaleGbnClick()
{
    // Any choice other than "상사" clears the owner and unlocks the owner group for a customer to be
    // entered.
    if (ui->SaleGbn->currentText() != QStringLiteral("상사")) {
        for (QLineEdit *e : {static_cast<QLineEdit *>(ui->SaleCustomerNo),
                             static_cast<QLineEdit *>(ui->SaleName), static_cast<QLineEdit *>(ui->SaleJumin),
                             static_cast<QLineEdit *>(ui->SaleZip), static_cast<QLineEdit *>(ui->SaleZipaddr),
                             static_cast<QLineEdit *>(ui->SaleAddr), static_cast<QLineEdit *>(ui->SaleTel)})
            e->clear();
        ui->SaleCustomerGbn->setCurrentIndex(-1);
        ui->GBCust->setEnabled(true);
        ui->RGDemoYN->setFocus();
        return;
    }
    StyledShowMessage(
        QStringLiteral("부활차나..경매낙찰차량 들..만[상사]제시가 가능합니다..\r\r확인하시고 입력 "
                       "하세요....매도인명은 수정 불가 합니다.."));
    // For "상사", the dealer's unknown-seller record becomes the owner. The customer number "-1"
    // keeps the save from registering a new customer, and the owner group is locked.
    SqlQuery q(&DM->FDGov);
    CarInQueries::OpenUnknownSeller(q, dealer().govNo, dealer().shopNo);
    ui->SaleCustomerNo->setText(QStringLiteral("-1"));
    if (!q.isEmpty()) {
        ui->SaleName->setText(q.str(QStringLiteral("CustomName")));
        const QString jumin = q.str(QStringLiteral("JuminNo"));
        // JuminNo is stored enciphered and is deciphered only when it is present, so an empty
        // value stays empty.
        ui->SaleJumin->setText(jumin.isEmpty() ? QString() : DecryptText(jumin));
        ui->SaleCustomerGbn->setCurrentIndex(
            ui->SaleCustomerGbn->findText(q.str(QStringLiteral("CustomGbn"))));
        ui->SaleZip->setText(q.str(QStringLiteral("Zip")));
        ui->SaleZipaddr->setText(q.str(QStringLiteral("ZipAddr")));
        ui->SaleAddr->setText(q.str(QStringLiteral("Addr")));
        ui->SaleTel->setText(q.str(QStringLiteral("Tel")));
    }
    ui->GBCust->setEnabled(false);
    ui->RGDemoYN->setFocus();
}

void TFrmCarIn::SaleCustomerGbnChange()
{
    ui->LJumin->setText(ui->SaleCustomerGbn->currentText() == QStringLiteral("개인")
                            ? QStringLiteral("주민번호")
                            : QStringLiteral("법인번호"));
}

void TFrmCarIn::CBJuminClick()
{
    SetJuminKind(ui->LJumin, nullptr, ui->SaleJumin, ui->CBJumin->isChecked(),
                 ui->SaleCustomerGbn->currentText());
}

void TFrmCarIn::LSaleNameMouseDown()
{
    // A cancelled or failed pick leaves the focus where it was. A dealer's own customer may then
    // switch the owner kind to "상사", except in association 31, when the dialog answers mrYes.
    if (!RunCustomerPick(
            this, m_owner,
            {.screenName = kScreen,
             .notFoundMessage = QStringLiteral("고객이 존재하지 않습니다 !, 신규로 등록 합니다."),
             .ownDealerLocked = true},
            dealer()))
        return;
    if (IsOwnDealerCustomer(ui->SaleCustomerNo->text()) && dealer().govNo != QLatin1String("31") &&
        DM->MessageDialogOpen(QStringLiteral("고객정보"),
                              QStringLiteral("<FONT face=\"@굴림체\">상사매입차량입니다 !,\r\r상사앞으로 "
                                             "제시하시겠습니까? !</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        SelectSaleGbn(QStringLiteral("상사"));
    ui->CarCheckDay->setFocus();
}

void TFrmCarIn::SaleNameExit()
{
    // Only an edited, non-blank name runs the pick. The flag is reset first, so leaving the edit
    // again does not reopen the pick.
    if (!ui->SaleName->isModified() || ui->SaleName->text().trimmed().isEmpty())
        return;
    ui->SaleName->setModified(false);
    LSaleNameMouseDown();
}

void TFrmCarIn::JusoSeekClick()
{
    RunAddressSearch(this, m_owner);
}

void TFrmCarIn::SaleZipaddrExit()
{
    // An untouched or blank base address moves straight on to the detail address without a search.
    if (!ui->SaleZipaddr->isModified() || ui->SaleZipaddr->text().trimmed().isEmpty()) {
        ui->SaleAddr->setFocus();
        return;
    }
    JusoSeekClick();
}

// --- amounts and options ---

bool TFrmCarIn::ExpAmtRefused()
{
    // The same check serves leaving the edit and saving. Associations 10 and 16 refuse anything
    // below 10000, with empty counting as 0. Association 10 also refuses digits such as "11111",
    // while "10000" passes.
    const QString digits = GetControlValue(ui->ExpAmt);
    const qlonglong amount = WholeNumber(digits);
    if (IsGov(dealer(), {"10", "16"}) && amount < 10000) {
        StyledShowMessage(QStringLiteral("광고 예정가 만원이상 입력해주세요.."));
        ui->ExpAmt->setFocus();
        return true;
    }
    if (IsGov(dealer(), {"10"}) && oneRepeatedDigit(digits)) {
        StyledShowMessage(QStringLiteral("광고 예정가올바르지 않습니다. 정확하게 입력해주세요.."));
        ui->ExpAmt->setFocus();
        return true;
    }
    return false;
}

void TFrmCarIn::ExpAmtExit()
{
    // The refusal's message and focus are what matter when leaving the edit; the result is used
    // only by ValidateSave.
    ExpAmtRefused();
}

void TFrmCarIn::PriceSeekClick()
{
    CarTaxPriceRequest request;
    request.carType = ui->CarType->text();
    // The car type is the lookup key. The registration name is sent only when the type is empty.
    if (request.carType.isEmpty())
        request.carName = ui->JesiModelName->text();
    const QString wYear = ui->wYYMM->text().trimmed();
    const QString firstDay = GetControlValue(ui->FirstDay);
    // The year comes from the register lookup's model year, then from the first registration day,
    // each cut to four characters. If both are empty, the full YYMM value is used.
    request.yearText = !wYear.isEmpty()      ? wYear.left(4)
                       : !firstDay.isEmpty() ? firstDay.left(4)
                                             : GetControlValue(ui->YYMM);
    request.yymm = GetControlValue(ui->YYMM);
    // A chosen price goes into the shown amount. Without a choice, nothing changes.
    if (const std::optional<QString> price = ChooseCarTaxPrice(this, request)) {
        ui->ShowAmt->setText(*price);
        ui->ShowAmt->setFocus();
    }
}

void TFrmCarIn::CarOptionChanged(int row)
{
    if (const std::optional<QString> detail = m_options->ticked(row)) {
        // Only a change the panel reports as a tick marks the options as edited. BtnSaveClick
        // stores the flags only then.
        m_optionsEdited = true;
        ui->CarDetailOption->setText(*detail);
    }
}

// --- plate ---

void TFrmCarIn::OldCarNoExit()
{
    if (ui->OldCarNo->text().isEmpty() || !ui->OldCarNo->isModified())
        return;
    // The flag is reset first, so rewriting the normalised plate below does not trigger the checks
    // a second time.
    ui->OldCarNo->setModified(false);
    const QString plate = PlateText(ui->OldCarNo->text());
    if (plate != ui->OldCarNo->text())
        ui->OldCarNo->setText(plate);
    if (PlateRefused())
        return;
    // The length is measured on the normalised plate. Anything outside 6 to 12 characters is
    // cleared and refused before any lookup.
    if (plate.size() < 6 || plate.size() > 12) {
        StyledShowMessage(QStringLiteral("차량번호가 바르지 않습니다 !, 확인하세요 !!."));
        ui->OldCarNo->clear();
        ui->OldCarNo->setFocus();
        return;
    }
    LCarNoClick();
}

bool TFrmCarIn::PlateRefused()
{
    // An empty refusal text means the plate is accepted. Any other text is shown, and the plate is
    // cleared.
    const QString refusal = PlateRefusal(PlateText(ui->OldCarNo->text()));
    if (refusal.isEmpty())
        return false;
    StyledShowMessage(refusal);
    ui->OldCarNo->clear();
    ui->OldCarNo->setFocus();
    return true;
}

bool TFrmCarIn::DuplicateShown(bool atSave)
{
    const QString plate = PlateText(ui->OldCarNo->text());
    // At save, a plate that passed the last check unchanged is not queried again. On leaving the
    // plate the query always runs.
    if (atSave && !plate.isEmpty() && plate == m_plateFoundClear)
        return false;
    // Of several dealers presenting the plate, the newest presentation is named.
    SqlQuery q(&DM->FDGov);
    CarInQueries::OpenPresentedDuplicate(q, plate);
    if (q.isEmpty()) {
        // The plate is remembered only when no other presentation exists. A found duplicate clears
        // the memory, so the save checks again.
        m_plateFoundClear = plate;
        return false;
    }
    m_plateFoundClear.clear();
    StyledShowMessage(PresentedCarMessage(q, MessageDay(ParseDateText(q.str(QStringLiteral("ShowDay"))))));
    ui->OldCarNo->setFocus();
    return true;
}

void TFrmCarIn::LCarNoClick()
{
    // A record already marked "원부" is not reloaded, so a second exit from the plate does not
    // overwrite what the user has edited since.
    if (DuplicateShown() || ui->Gbn->text() == kWonbu)
        return;
    SqlQuery q(&DM->FDGov);
    CarInQueries::OpenWonbuRecord(q, PlateText(ui->OldCarNo->text()), ui->ShopNo->text());
    if (q.isEmpty())
        return;
    // DataSetToControls fills the controls named after the record's columns. The option flags are
    // then padded to the current length before the model year lookup and the car data lookup.
    DataSetToControls(this, q);
    m_options->pad();
    const QString year = WonbuModelYear(ui->FrameNo->text());
    if (!year.isEmpty())
        ui->wYYMM->setText(year);
    SelectSaleGbn(QStringLiteral("고객"));
    ui->Gbn->setText(kWonbu);
    LJesiMouseDown();
}

// --- car data ---

void TFrmCarIn::JesiModelNameExit()
{
    if (!ui->JesiModelName->isModified() || ui->JesiModelName->text().isEmpty())
        return;
    ui->JesiModelName->setModified(false);
    LJesiMouseDown();
}

void TFrmCarIn::DictionaryStep(bool readBackNewCode)
{
    // The displacement is normalised to a whole number, so text that is not a number looks up and
    // learns NumCC "0".
    const QString numcc = QString::number(WholeNumber(GetControlValue(ui->Numcc)));
    SqlQuery &q = DM->QryData;
    const auto find = [&]() {
        q.reset();
        q.addSql(QStringLiteral(
            "SELECT JesiModelCode, JesiModelName, CarKind FROM TBL_Car_JesiModel"
            " WHERE CarCode = :CarCode AND JesiModelName = :JesiModelName AND NumCC = :NumCC"));
        q.bind(QStringLiteral("CarCode"), ui->CarCode->text());
        q.bind(QStringLiteral("JesiModelName"), ui->JesiModelName->text());
        q.bind(QStringLiteral("NumCC"), numcc);
        q.open();
        if (q.isEmpty())
            return false;
        ui->JesiModelCode->setText(q.str(QStringLiteral("JesiModelCode")));
        ui->JesiModelName->setText(q.str(QStringLiteral("JesiModelName")));
        ui->CarKind->setText(q.str(QStringLiteral("CarKind")));
        return true;
    };
    // The model is looked up in the local catalogue first. A match fills code, name and kind, and
    // nothing is learned.
    if (find())
        return;
    // The central catalogue is written through the association's procedure.
    SqlQuery learn(&DM->FDGov);
    CarInQueries::LearnJesiModel(learn, ui->JesiModelName->text(), ui->CarCode->text(), ui->CarName->text(),
                                 ui->CarKind->text(), numcc);
    // Another client stored the same name meanwhile: its row serves.
    if (learn.value(1).toInt() != 1) {
        find();
        q.close();
        return;
    }
    // Only a newly learned model's code, column 0, is written back, and only when the caller asks
    // for it.
    if (readBackNewCode)
        ui->JesiModelCode->setText(learn.str(0));
    q.close();
}

void TFrmCarIn::LJesiMouseDown()
{
    if (ui->Gbn->text() == kWonbu) {
        BusyCursor busy;
        // The car data lookup runs only for register records. The request is built from the
        // current controls, and the same control bundle receives the reply.
        const CarDataReply reply = FetchCarData(CarDataRequestOf(CarDataControls::of(ui.get())));
        if (reply.kind == CarDataReply::OneCar) {
            PutCarNames(CarDataControls::of(ui.get()), reply);
            ui->fuel->setText(reply.fuel);
            const int fuel = FuelPosition(reply.fuel);
            if (fuel >= 0 && fuel < ui->Gas->count())
                ui->Gas->setCurrentIndex(fuel);
            ui->gearbox->setText(reply.gearbox);
            ui->AutoGbn->setCurrentIndex(ui->AutoGbn->findText(reply.gearbox));
            // A CVT gearbox selects item 3 of AutoGbn, whatever findText found for it.
            if (reply.gearbox == QLatin1String("CVT"))
                ui->AutoGbn->setCurrentIndex(3);
            ui->Numcc->setText(reply.displacement);
        } else if (reply.kind == CarDataReply::Several) {
            // With several models, the loop leaves the last model's code and name in the edits.
            for (const CarDataModel &model : reply.models) {
                ui->CarCode->setText(model.modelNo);
                ui->CarName->setText(model.modelName);
            }
            if (!ui->CarCode->text().isEmpty()) {
                DictionaryStep(true);
                // The busy cursor is restored before the model pick dialog opens. The early return
                // skips the registration name pick, because a car code is already set.
                busy.restore();
                LCarNameMouseDown();
                return;
            }
        }
        if (!ui->CarCode->text().isEmpty())
            DictionaryStep(false);
    }
    // The focus moves to mileage first, so a filled car code ends here with the cursor on Km.
    ui->Km->setFocus();
    if (!ui->CarCode->text().isEmpty())
        return;
    // Only a register record narrows the registration name pick by its YYMM. An ordinary intake
    // searches by name alone.
    const QString etc = ui->Gbn->text() == kWonbu ? GetControlValue(ui->YYMM) : QString();
    if (PickRegisterCarName(
            this, dealer(),
            {ui->JesiModelCode, ui->CarCode, ui->CarName, ui->CarKind, ui->Numcc, ui->ModelName},
            ui->JesiModelName->text(), etc) != TFrmSeek::Picked)
        return;
    // After a registration name pick, association 13 skips the detailed model pick.
    if (dealer().govNo != QLatin1String("13"))
        LCarNameMouseDown();
}

void TFrmCarIn::LCarNameMouseDown()
{
    // The detailed models are keyed by car code, so the pick refuses to open without one.
    if (ui->CarCode->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("등록증 차명을 먼저 선택하셔야 조회 하실수 있슴니다 "));
        return;
    }
    // A cancelled pick clears the model code and name, as PickCodeAndName does. The focus then
    // moves to the model year either way.
    PickCodeAndName(this, dealer(), QStringLiteral("세부모델조회"), ui->CarCode->text(), ui->ModelCode,
                    "ModelCode", ui->ModelName, "ModelName");
    ui->YYMM->setFocus();
}

// --- save ---

bool TFrmCarIn::ValidateSave()
{
    const auto refuse = [](const QString &message, QWidget *input) {
        StyledShowMessage(message);
        input->setFocus();
        return false;
    };
    // These refusals come first. FinishHandOver writes Km "0" for associations 11 and 12, so a
    // register record cannot be saved without a real mileage.
    if (IsGov(dealer(), {"12", "11"}) && ui->Km->text().trimmed() == QLatin1String("0"))
        return refuse(QStringLiteral("주행거리를 입력해 주세요.."), ui->Km);
    // The 13-character check reads the control's value rather than its shown text, so mask
    // characters do not count.
    if (IsGov(dealer(), {"12"}) && GetControlValue(ui->SaleJumin).size() < 13)
        return refuse(QStringLiteral("주민번호 자리수가 맞지 않습니다...확인해 주세요.."), ui->SaleJumin);
    if (IsGov(dealer(), {"13"}) && WholeNumber(GetControlValue(ui->ExpAmt)) == 0)
        return refuse(QStringLiteral("광고 예정가를 입력해주세요.."), ui->ExpAmt);
    // Each of these shows its own message and takes the focus, so the save only needs to stop.
    if (ExpAmtRefused() || PlateRefused())
        return false;
    // Before the dictionary step, so that a refused intake stores nothing at all.
    RecordInputChecks checks;
    checks.amounts = {{ui->Km, QStringLiteral("주행거리")},
                      {ui->ShowAmt, QStringLiteral("제시금액")},
                      {ui->ExpAmt, ui->LExpAmt->text()},
                      {ui->BackTax, QStringLiteral("체납세액")},
                      {ui->PenalTax, QStringLiteral("체납벌과금액")},
                      {ui->Debit, QStringLiteral("저당설정가액")},
                      {ui->Credit, QStringLiteral("할부채무액")},
                      {ui->Numcc, QStringLiteral("배기량")}};
    checks.pastDays = {{ui->FirstDay, QStringLiteral("최초등록일")},
                       {ui->CarCheckDay, QStringLiteral("점검일")}};
    checks.periodStart = {ui->CheckStartDay, QStringLiteral("검사기간 시작일")};
    checks.periodEnd = {ui->CheckEndDay, QStringLiteral("검사기간 만료일")};
    checks.periodName = QStringLiteral("검사기간");
    if (!RecordInputsAccepted(checks))
        return false;
    // The catalogue step runs only with a car code and no model code that is a non-zero number. It
    // may write a new model to the central catalogue, which is why every refusal before it stores
    // nothing.
    if (!ui->CarCode->text().isEmpty() && WholeNumber(ui->JesiModelCode->text()) == 0)
        DictionaryStep(true);
    // Checked after the catalogue step and again just before saving, because another dealer may
    // have presented the plate since it was left.
    if (DuplicateShown(true))
        return false;
    if (!CheckRequiredInputs(this, 0, 100))
        return false;
    // Only mrYes confirms. Any other answer ends the save without storing.
    return DM->MessageDialogOpen(QStringLiteral("제시정보"),
                                 QStringLiteral("<FONT face=\"@굴림체\">저장 하시겠습니까?</FONT>"),
                                 QStringLiteral("취소"), QStringLiteral("확인")) == mrYes;
}

void TFrmCarIn::PrepareJesiNew(SqlQuery &q) const
{
    const auto text = [](const QLineEdit *e) { return e->text(); };
    // Codes go as numbers, so an empty code is sent as 0.
    const auto integer = [](const QLineEdit *e) { return WholeNumber(e->text()); };
    const auto value = [](const QWidget *w) { return GetControlValue(w); };
    // The list's order is the procedure's argument order. Placeholders and bindings are both built
    // from this list, so names, order and values stay in step.
    const QList<std::pair<const char *, QVariant>> params = {
        {"BaseNo", text(ui->BaseNo)},
        // The dealer's numbers are texts: one with a leading zero or a letter stays itself.
        {"GovNo", text(ui->GovNo)},
        {"ShopNo", text(ui->ShopNo)},
        {"OldCarNo", PlateText(ui->OldCarNo->text())},
        {"ShowEmpNo", ui->ShowEmpNo->currentText()},
        {"ShowEmpName", ui->ShowEmpName->currentText()},
        {"DemoNo", text(ui->DemoNo)},
        {"CarKind", text(ui->CarKind)},
        {"JesiModelCode", integer(ui->JesiModelCode)},
        {"JesiModelName", text(ui->JesiModelName)},
        {"CarCode", integer(ui->CarCode)},
        {"CarName", text(ui->CarName)},
        {"ModelCode", integer(ui->ModelCode)},
        {"ModelName", text(ui->ModelName)},
        {"GradeCode", integer(ui->GradeCode)},
        {"GradeName", text(ui->GradeName)},
        {"YYMM", value(ui->YYMM)},
        {"Color", ui->Color->currentText()},
        {"FrameNo", text(ui->FrameNo)},
        {"CheckStartDay", value(ui->CheckStartDay)},
        {"CheckEndDay", value(ui->CheckEndDay)},
        {"FirstDay", value(ui->FirstDay)},
        {"SaleGbn", ui->SaleGbn->currentText()},
        {"SaleCustomerNo", integer(ui->SaleCustomerNo)},
        {"SaleName", text(ui->SaleName)},
        {"SaleCustomerGbn", ui->SaleCustomerGbn->currentText()},
        {"SaleJumin", EncryptText(ui->SaleJumin->savedText().trimmed())},
        {"SaleTel", text(ui->SaleTel)},
        {"SaleZip", text(ui->SaleZip)},
        {"SaleZipAddr", text(ui->SaleZipaddr)},
        {"SaleAddr", text(ui->SaleAddr)},
        {"ShowAmt", value(ui->ShowAmt)},
        {"ExpAmt", QString::number(WholeNumber(value(ui->ExpAmt)))},
        {"CarType", text(ui->CarType)},
        {"EnginType", text(ui->EnginType)},
        {"Gas", ui->Gas->currentText()},
        {"AutoGbn", ui->AutoGbn->currentText()},
        {"Km", value(ui->Km)},
        {"Numcc", value(ui->Numcc)},
        {"BackTax", value(ui->BackTax)},
        {"PenalTax", value(ui->PenalTax)},
        {"Debit", value(ui->Debit)},
        {"DemoYN", ui->RGDemoYN->selectedText() == QStringLiteral("동의함") ? QStringLiteral("Y")
                                                                            : QStringLiteral("N")},
        {"Credit", value(ui->Credit)},
        {"InsureCompany", ui->InsureCompany->currentText()},
        {"InsureEndDay", value(ui->InsureEndDay)},
        {"CarOption", text(ui->CarOption)},
        {"CarDetailOption", ui->CarDetailOption->text()},
        {"SagoMemo", text(ui->SagoMemo)},
        {"JesiBigo", text(ui->JesiBigo)},
        {"CarCheckNo", text(ui->CarCheckNo)},
        {"CarCheckDay", value(ui->CarCheckDay)},
        {"Gbn", text(ui->Gbn)},
        {"SaleLawCode", text(ui->LawCode)},
    };
    QStringList placeholders;
    for (const auto &p : params)
        placeholders << QLatin1Char(':') + QLatin1String(p.first);
    // The procedure's output goes to the session variable @NewGoodNo, which is not bound.
    placeholders << QStringLiteral("@NewGoodNo");
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_JesiNew(") + placeholders.join(QStringLiteral(", ")) +
             QLatin1Char(')'));
    for (const auto &p : params)
        q.bind(QLatin1String(p.first), p.second);
}

void TFrmCarIn::BtnSaveClick()
{
    bool confirmed = false;
    // A validation that throws is reported by RunAction and stops the save, the same as a refusal.
    if (!RunAction(this, [&]() { confirmed = ValidateSave(); }) || !confirmed)
        return;
    if (m_optionsEdited)
        m_options->store();
    // Up to the record's procedure nothing is stored but a new customer, whose number the window
    // keeps for a retry.
    const auto save = [&]() {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        // A new owner is registered only when a name was given without a customer number. The "상사"
        // owner's "-1" counts as a number, so that owner is never registered.
        if (ui->SaleCustomerNo->text().isEmpty() && !ui->SaleName->text().isEmpty()) {
            ui->SaleCustomerNo->setText(RegisterPartyCustomer(
                q, m_owner, ui->ShowEmpNo->currentText(), EncryptText(ui->SaleJumin->savedText().trimmed()),
                QStringLiteral("판매"), dealer()));
        }
        PrepareJesiNew(q);
        q.open();
        // The procedure's first row gives the new goods number, presentation number and base
        // number, in that order. PhotoStep and AfterSave read them back from these edits.
        ui->GoodNo->setText(q.str(0));
        ui->DemoNo->setText(q.str(1));
        ui->BaseNo->setText(q.str(2));
        q.close();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage()))) {
        return;
    }

    // The car is stored: what fails from here on is reported as that step, and the save goes on.
    QString failed;
    // Only association 14 dealers with checkYN "J" pay 5000 points for the photo advert. The frame
    // number serves as both note and car number of the booking.
    if (dealer().govNo == QLatin1String("14") && dealer().checkYN == QLatin1String("J")) {
        try {
            PointBooking booking;
            booking.shopNo = dealer().shopNo;
            booking.amtGbn = QStringLiteral("사용");
            booking.point = QStringLiteral("-5000");
            booking.prgGbn = QStringLiteral("사진광고");
            booking.bigo = ui->FrameNo->text();
            booking.inDay = Clock::today().toString(QStringLiteral("yyyyMMdd"));
            booking.oldCarNo = ui->FrameNo->text();
            BookPoints(DM->QryGov_Tmp, booking);
        } catch (const SqlError &e) {
            failed =
                QStringLiteral("사진광고 포인트 차감을 하지 못했습니다.\r") + MessageValue(SqlErrorText(e));
        }
    }
    // When the booking failed, the message says the car was stored and then gives the booking's
    // error, because the record cannot be undone at this point.
    if (failed.isEmpty())
        StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    else
        StyledShowMessage(QStringLiteral("차량은 저장 되었습니다.\r") + failed);
    try {
        // A failure of the photo step is reported on its own, and the listing sync and the form
        // reset in AfterSave still run.
        PhotoStep();
    } catch (const SqlError &e) {
        StyledShowMessage(
            QStringLiteral("차량은 저장 되었습니다.\r광고 매물 사진 등록을 하지 못했습니다.\r") +
            MessageValue(SqlErrorText(e)));
    }
    AfterSave();
}

void TFrmCarIn::PhotoStep()
{
    // Photos are offered only to these associations and only to dealers with photoCheckYN "Y". The
    // user must then confirm with mrYes.
    if (!IsGov(dealer(), {"10", "99", "12", "14", "80"}) || dealer().photoCheckYN != QLatin1String("Y"))
        return;
    if (DM->MessageDialogOpen(
            QStringLiteral("광고수정"),
            QStringLiteral("<FONT face=\"@굴림체\">광고 매물 사진 등록 하시겠습니까?</FONT>"),
            QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    const std::optional<QHash<QString, QString>> values =
        ReadListingEditorValues(ui->DemoNo->text(), ui->GoodNo->text(), dealer());
    // Without editor values, the photo window does not open.
    if (!values)
        return;
    OpenPhotoSave(this, dealer(), *values);
}

void TFrmCarIn::AfterSave()
{
    // The complex listing sync runs only when the dealer's complex wants it. The general listing
    // sync runs after every save.
    if (ComplexListingSyncWanted(dealer(), dealer().danjiNo))
        ComplexListingSync(dealer(), ui->GoodNo->text());
    ListingSync(ui->DemoNo->text());
    // An ordinary intake clears the form for the next car. A register record came from the ledger,
    // so the ledger's presented list is refreshed and the window closes.
    if (ui->Gbn->text() != kWonbu) {
        BtnNewClick();
        return;
    }
    if (FrmMain)
        FrmMain->SearchLedger(LedgerState::Presented);
    close();
}

// --- openers ---

TFrmCarIn *ShowCarIn()
{
    if (!FrmCarIn) {
        TFrmCarIn *created = nullptr;
        // A throw while constructing the window is shown through RunAction, and no window is
        // returned.
        if (!RunAction(FrmMain, [&]() { created = new TFrmCarIn(FrmMain->dealer(), FrmMain); }))
            return nullptr;
        FrmCarIn = created;
        // Its code lists: a failure is shown and the window opens all the same.
        RunAction(created, [created]() { created->Load(); });
        // Over the child windows' area, below the tab bar and the search panel, as far as the screen
        // lets it.
        if (FrmMain) {
            const QRect area = FrmMain->ChildAreaGeometry();
            // The window is centred across the child area, or kept at its left edge when wider,
            // and aligned to the area's top. MoveInside then pulls it onto the screen.
            created->move(area.left() + qMax(0, (area.width() - created->width()) / 2), area.top());
        }
        MoveInside(created, ScreenRoom(created));
    }
    // Each call shows, raises and activates the window, whether it was just created or already
    // open.
    FrmCarIn->show();
    FrmCarIn->raise();
    FrmCarIn->activateWindow();
    return FrmCarIn;
}

namespace {

TFrmCarIn *handOver(const std::function<void(TFrmCarIn *)> &copy, const QString &modelYear)
{
    TFrmCarIn *w = ShowCarIn();
    if (!w)
        return nullptr;
    // Clearing comes before the copy, so no earlier car's values mix with the handed-over record.
    // A throw anywhere in the three steps is reported, and the window is still returned.
    RunAction(w, [&]() {
        w->BtnNewClick();
        copy(w);
        w->FinishHandOver(modelYear);
    });
    return w;
}

} // namespace

void TFrmCarIn::FinishHandOver(const QString &modelYear)
{
    m_options->pad();
    // The mark is set before LJesiMouseDown, so the car data lookup runs and LCarNoClick will not
    // reload the plate over the copied record.
    ui->Gbn->setText(kWonbu);
    ui->wYYMM->setText(modelYear);
    if (IsGov(dealer(), {"11", "12"}))
        ui->Km->setText(QStringLiteral("0"));
    SelectSaleGbn(QStringLiteral("고객"));
    LJesiMouseDown();
}

TFrmCarIn *HandOverWonbuRecord(const SqlQuery &record, const QString &modelYear)
{
    // Controls are filled by column name, as LCarNoClick fills them from its own query.
    return handOver([&record](TFrmCarIn *w) { DataSetToControls(w, record); }, modelYear);
}

TFrmCarIn *HandOverWonbuRecord(const QHash<QString, QString> &record, const QString &modelYear)
{
    return handOver(
        [&record](TFrmCarIn *w) {
            // Each key names a control. PutControlValue deciphers "Jumin" mask edits and ignores
            // keys that name no control.
            for (auto it = record.begin(); it != record.end(); ++it)
                PutControlValue(w, it.key(), it.value());
        },
        modelYear);
}
