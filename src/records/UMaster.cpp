/*
 * TFrmMaster edits one ledger record (a car's presentation, sale and optional purchase).
 * LoadLedgerRow opens the record with PrepareMasterRecord, and DataSetToControls fills the
 * controls by name. Three Party entries bundle the owner, buyer and previous-owner controls;
 * handlers receive a key and look the party up, so one handler serves all three. Payment edits
 * keep the sums and margin current, and label presses and edit exits run lookups for customers,
 * addresses, broker shops, staff and car models. Saving runs its checks in order, registers
 * missing customers, binds every MasterSaveParams value from a control or the dealer, and executes
 * on DM->QryGov.
 */
#include "records/UMaster.h"

#include "app/LedgerMemo.h"
#include "app/UMain.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/GridRoutines.h"
#include "lib/USeek.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CarData.h"
#include "records/CustomerPick.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "records/UMasterPrivate.h"
#include "records/UMasterQueries.h"
#include "records/UMove.h"
#include "records/USaleRules.h"
#include "ui_UMaster.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/MaskEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <array>

namespace {

// This is the first line of the refusal message; RefusalOnSecondLine adds the reason below it.
const QString kSaveFailed = QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요");
// DisableOwnPresentedTabs compares SState with this text.
const QString kOwnPresented = QStringLiteral("제시(상사)");
// This is the index of the purchase page in TPager1, which is hidden by default and shown for
// purchase rows.
constexpr int kPurchasePage = 3;

} // namespace

namespace MasterWindow {
// An empty control value gives an empty string, so nothing is enciphered. Otherwise the saved
// text, trimmed, is enciphered. Both the save and customer registration use this.
QString encipheredNumber(const MaskEdit *jumin)
{
    if (GetControlValue(jumin).isEmpty())
        return QString();
    return EncryptText(jumin->savedText().trimmed());
}
} // namespace MasterWindow

using namespace MasterWindow;

// The parallel controls of one party (owner, buyer, previous owner).
struct TFrmMaster::Party : CustomerParty
{
    // The handlers' key; party() matches it exactly, and connectControls captures it in each
    // lambda.
    QString key;
    Label *nameLabel;
    QPushButton *seek;
    Label *zipLabel;
    // When this is empty, a blank name passes silently, which is the buyer's case.
    QString emptyNameMessage;
};

namespace {
CustomerParty partyControls(ComboBox *gbn, Edit *name, MaskEdit *jumin, CheckBox *box, QLabel *juminLabel,
                            Edit *customerNo, Edit *tel, Edit *zip, Edit *zipAddr, Edit *addr, Edit *lawCode,
                            QWidget *next)
{
    return {.gbn = gbn,
            .name = name,
            .juminLabel = juminLabel,
            .box = box,
            .jumin = jumin,
            .customerNo = customerNo,
            .tel = tel,
            .zip = zip,
            .zipAddr = zipAddr,
            .addr = addr,
            .lawCode = lawCode,
            .next = next};
}
} // namespace

TFrmMaster::TFrmMaster(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmMaster>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmMaster"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    ui->ShowEmpName->setCodeList(ui->ShowEmpNo);
    ui->SaleEmpName->setCodeList(ui->SaleEmpNo);
    // The order matters: RegisterParties reads entries 0, 1 and 2 as owner, buyer and previous
    // owner.
    m_parties = {
        Party{partyControls(ui->SaleCustomerGbn, ui->SaleName, ui->SaleJumin, ui->CBJumin, ui->LSaleJumin,
                            ui->SaleCustomerNo, ui->SaleTel, ui->Salezip, ui->SaleZipaddr, ui->SaleAddr,
                            ui->SaleLawCode, ui->ShowAmt),
              QStringLiteral("Sale"), ui->LSaleName, ui->SaleJusoSeek, ui->LSaleZip,
              QStringLiteral("소유자 성명을 입력해 주세요.")},
        Party{partyControls(ui->BuyCustomerGbn, ui->BuyName, ui->BuyJumin, ui->CBBJumin, ui->LBuyJumin,
                            ui->BuyCustomerNo, ui->BuyTel, ui->BuyZip, ui->BuyZipAddr, ui->BuyAddr,
                            ui->BuyLawCode, ui->SaleEmpName),
              QStringLiteral("Buy"), ui->LBuyName, ui->BuyJusoSeek, ui->LBuyZip, QString()},
        Party{partyControls(ui->OldSaleCustomerGbn, ui->OldSaleName, ui->OldSaleJumin, ui->CBOldJumin,
                            ui->LOldSaleJumin, ui->OldSaleCustomerNo, ui->OldSaleTel, ui->OldSaleZip,
                            ui->OldSaleZipAddr, ui->OldSaleAddr, ui->OldSaleLawCode, ui->OldShowAmt),
              QStringLiteral("OldSale"), ui->LOldSaleName, ui->OldSaleJusoSeek, ui->LOldSaleZip,
              QStringLiteral("전소유자 성명을 입력해주세요..")},
    };
    // The record's change count as loaded (filled with the record's columns); the save sends it back.
    auto *rowVersion = new Edit(this);
    // The edit lives on the dialog under this name, so DataSetToControls and control("RowVersion")
    // reach it by name.
    rowVersion->setObjectName(QStringLiteral("RowVersion"));
    rowVersion->hide();
    // The menu belongs to the dialog and holds only N74; the grid's context-menu handler pops it
    // up.
    m_plateMenu = new QMenu(this);
    m_plateMenu->addAction(ui->N74);
    // The lists are filled before connectControls, so setting indexes and texts here fires none of
    // the handlers.
    FormCreate();
    connectControls();
}

TFrmMaster::~TFrmMaster() = default;

void TFrmMaster::FormCreate()
{
    for (DatePicker *picker : findChildren<DatePicker *>()) {
        // Every picker starts on today. Its paired edit is cleared unless the pairing name starts
        // with "InDay", in any case.
        picker->setDate(Clock::today());
        QLineEdit *edit = picker->pairedEdit();
        if (edit && !picker->pairedName().startsWith(QLatin1String("InDay"), Qt::CaseInsensitive))
            edit->clear();
    }

    FillStaffLists({ui->ShowEmpName, ui->SaleEmpName, ui->PlateEmpName1, ui->PlateEmpName2},
                   {ui->ShowEmpNo, ui->SaleEmpNo});

    SqlQuery &codes = DM->QryData;
    // One read fetches four code groups, and each row is routed to its combo by GroupCode; the
    // insurance group fills two combos.
    OpenCommonCodes(
        codes, {QStringLiteral("003"), QStringLiteral("009"), QStringLiteral("010"), QStringLiteral("011")});
    for (codes.first(); !codes.eof(); codes.next()) {
        const QString group = codes.str(QStringLiteral("GroupCode"));
        const QString name = codes.str(QStringLiteral("CodeName"));
        if (group == QLatin1String("003")) {
            ui->Color->addItem(name);
        } else if (group == QLatin1String("009")) {
            ui->InsureCompany->addItem(name);
            ui->TotInsureCompany->addItem(name);
        } else if (group == QLatin1String("010")) {
            ui->AutoGbn->addItem(name);
        } else if (group == QLatin1String("011")) {
            ui->Gas->addItem(name);
        }
    }
    // QryData is closed before anything else in the window uses it.
    codes.close();
    for (QComboBox *list : {ui->Color, ui->InsureCompany, ui->TotInsureCompany, ui->AutoGbn, ui->Gas})
        list->setCurrentIndex(-1);

    // For association 12, the business-number boxes of all three parties are hidden.
    if (dealer().govNo == QLatin1String("12")) {
        for (QCheckBox *box : {ui->CBJumin, ui->CBOldJumin, ui->CBBJumin})
            box->hide();
    }
    if (dealer().govNo == QLatin1String("14"))
        ui->LBuyCommi->setText(QStringLiteral("알선수수료"));

    InitGridColumns(ui->SGMaster, plateColumns(), PlateColumnCount);
    ClearGridToOneRow(ui->SGMaster);

    ui->BuyCustomerGbn->clear();
    ui->BuyCustomerGbn->addItems({QStringLiteral("개인"), QStringLiteral("법인")});
    // "폐차" and "수출" are offered to every association except 16.
    if (dealer().govNo != QLatin1String("16"))
        ui->BuyCustomerGbn->addItems({QStringLiteral("폐차"), QStringLiteral("수출")});
    ui->BuyCustomerGbn->setCurrentIndex(-1);
    ui->SaleCustomerGbn->setCurrentIndex(-1);
    ui->OldSaleCustomerGbn->setCurrentIndex(-1);
    ui->RegGbn->setCurrentIndex(-1);
    ui->TaxGbn->setCurrentIndex(-1);
    ui->PlateDetail->setCurrentIndex(0);

    // The purchase page stays hidden until LoadLedgerRow shows it for a purchase row.
    ui->TPager1->setTabVisible(kPurchasePage, false);
    ui->TPager1->setCurrentIndex(0);
    ui->TPagerPlate->setCurrentIndex(0);
}

void TFrmMaster::connectControls()
{
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmMaster::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmMaster::BtnExitClick);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmMaster::PCaptionResize);
    // textEdited fires only on typing, not on setText, so loading a record does not recompute the
    // sums.
    for (MoneyEdit *pay : {ui->ConPay, ui->MidPay, ui->LastPay})
        ConnectAction(pay, &QLineEdit::textEdited, this, &TFrmMaster::ConPayKeyUp);
    for (MoneyEdit *pay : {ui->OldConPay, ui->OldMidPay, ui->OldLastPay})
        ConnectAction(pay, &QLineEdit::textEdited, this, &TFrmMaster::OldConPayKeyUp);
    // Only the user's choice rewrites the terms, not an opener setting the record's method.
    for (int i = 0; i < ui->RegiGbn->count(); ++i)
        ConnectAction(ui->RegiGbn->button(i), &QRadioButton::clicked, this, &TFrmMaster::RegiGbnClick);
    for (const Party &p : m_parties) {
        const QString key = p.key;
        // activated fires only on a user's choice. The key is copied into each lambda, so the
        // handler finds its party after the loop ends.
        ConnectAction(p.gbn, &QComboBox::activated, this, [this, key]() { CustomerGbnSelect(key); });
        ConnectAction(p.box, &QCheckBox::clicked, this, [this, key]() { CBJuminClick(key); });
        ConnectAction(p.seek, &QPushButton::clicked, this, [this, key]() { JusoSeekClick(key); });
        ConnectAction(p.nameLabel, &Label::pressed, this, [this, key]() { LNameMouseDown(key); });
        ConnectAction(p.zipLabel, &Label::pressed, this, [this, key]() { LZipClick(key); });
        // The parties' inputs are the kit's edits (partyControls).
        ConnectAction(qobject_cast<Edit *>(p.name), &Edit::exited, this, [this, key]() { NameExit(key); });
        ConnectAction(qobject_cast<Edit *>(p.zipAddr), &Edit::exited, this,
                      [this, key]() { ZipAddrExit(key); });
    }
    ConnectAction(ui->LJesi, &Label::pressed, this, &TFrmMaster::LJesiMouseDown);
    ConnectAction(ui->LCarName, &Label::pressed, this, &TFrmMaster::LCarNameMouseDown);
    ConnectAction(ui->LModelName, &Label::pressed, this, &TFrmMaster::LCarNameMouseDown);
    ConnectAction(ui->LOutShop, &Label::pressed, this, &TFrmMaster::LOutShopMouseDown);
    ConnectAction(ui->LOutEmp, &Label::pressed, this, &TFrmMaster::LOutEmpClick);
    // The presentation amount counts as left when the mouse leaves it too.
    ConnectAction(ui->ShowAmt, &Edit::exited, this, &TFrmMaster::ShowAmtExit);
    // ShowAmtExit also runs on mouse leave, so the copy happens even without a focus change.
    ConnectAction(ui->ShowAmt, &Edit::mouseLeft, this, &TFrmMaster::ShowAmtExit);
    ConnectAction(ui->ShowDay, &MaskEdit::exited, this, &TFrmMaster::ShowDayExit);
    for (MoneyEdit *pay : {ui->OldConPay, ui->OldMidPay, ui->OldLastPay})
        ConnectAction(pay, &Edit::exited, this, &TFrmMaster::OldConPayExit);
    ConnectAction(ui->OutShopName, &Edit::exited, this, &TFrmMaster::OutShopNameExit);
    ConnectAction(ui->OutEmpName, &Edit::exited, this, &TFrmMaster::OutEmpNameExit);
    ConnectAction(ui->JesiModelName, &Edit::exited, this, &TFrmMaster::JesiModelNameExit);
    for (MoneyEdit *amount : findChildren<MoneyEdit *>())
        SelectAllOnClick(amount);
    ConnectAction(ui->PlateOutSave, &QPushButton::clicked, this, [this]() { PlateOutSaveClick(true); });
    ConnectAction(ui->PlateInSave, &QPushButton::clicked, this, [this]() { PlateOutSaveClick(false); });
    ConnectAction(ui->PlateSeek, &QPushButton::clicked, this, [this]() { PlateSeekClick(); });
    ConnectAction(ui->N74, &QAction::triggered, this, [this]() { N74Click(); });
    // The row is marked only when the selection really moves to another row.
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) {
        if (row != m_plateRow)
            MarkPlateRow(row);
    });
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        QPainter *canvas = ui->SGMaster->canvas();
        // The marked plate row is painted in ToolTipBase; all other rows are white.
        canvas->setBrush(row == m_plateRow ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
        DrawGridCell(ui->SGMaster, col, row, rect, state, plateColumns());
    });
    // The plate menu on a row of a plate.
    ui->SGMaster->setContextMenuPolicy(Qt::CustomContextMenu);
    ConnectAction(ui->SGMaster, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QWidget *cells = ui->SGMaster->viewport();
        int col = 0;
        int row = 0;
        // The position is mapped from the viewport to the grid before hit-testing. The menu opens
        // only on a cell whose row MarkPlateRow accepts.
        if (ui->SGMaster->mouseToCell(cells->mapTo(ui->SGMaster, pos), &col, &row) && MarkPlateRow(row))
            m_plateMenu->popup(cells->mapToGlobal(pos));
    });
    // F1 saves while the save button shows, Escape closes.
    WindowKeys keys;
    keys.save = [this]() { BtnSaveClick(); };
    keys.saveAllowed = [this]() { return !ui->BtnSave->isHidden(); };
    keys.close = [this]() { BtnExitClick(); };
    InstallWindowKeys(this, keys);
}

void TFrmMaster::SetPurchaseTabVisible(bool visible)
{
    ui->TPager1->setTabVisible(kPurchasePage, visible);
}

bool TFrmMaster::PurchaseTabVisible() const
{
    return ui->TPager1->isTabVisible(kPurchasePage);
}

void TFrmMaster::SetSaveVisible(bool visible)
{
    ui->BtnSave->setVisible(visible);
}

void TFrmMaster::SetBusinessNumberForm(const QString &juminName, bool business)
{
    for (const Party &p : m_parties) {
        // The match is case-insensitive, so "OldSaleJumin" from LoadLedgerRow finds the control
        // whatever its object name's case.
        if (p.jumin->objectName().compare(juminName, Qt::CaseInsensitive) == 0)
            SetJuminKind(p.juminLabel, p.box, p.jumin, business, p.gbn->currentText());
    }
}

namespace {
void selectText(QComboBox *combo, const QString &text)
{
    // findText returns -1 for absent text, which clears the selection.
    combo->setCurrentIndex(combo->findText(text));
}
void selectText(RadioGroup *group, const QString &text)
{
    // An absent item gives an index of -1.
    group->setItemIndex(int(group->items().indexOf(text)));
}
} // namespace

void TFrmMaster::LoadLedgerRow(const MasterLedgerRow &row)
{
    ui->BaseNo->setText(row.baseNo);
    ui->GoodNo->setText(row.goodNo);
    selectText(ui->RegGbn, row.regGbn);
    ui->SState->setText(row.state);
    ui->TPagerPlate->setCurrentIndex(0);
    ui->TPager1->setCurrentIndex(0);
    // Tab visibility is set before the load because the input checks, the save and the later
    // handlers all read PurchaseTabVisible.
    SetPurchaseTabVisible(row.purchase);
    SqlQuery &q = DM->QryGov;
    PrepareMasterRecord(q, row, dealer().shopNo);
    // The statement text is handed to ShowLedgerQuery before it is opened.
    ShowLedgerQuery(q.sql());
    q.open();
    DataSetToControls(this, q);
    // The stored RegGbn stays empty until a sale; the deal kind is the row's.
    selectText(ui->RegGbn, row.regGbn);
    // Field names are stored lower-cased so that value() ignores case; an empty result leaves
    // every value empty.
    QHash<QString, QString> record;
    if (!q.isEmpty()) {
        for (const QString &f : q.fieldNames())
            record.insert(f.toLower(), q.str(f));
    }
    q.close();
    auto value = [&record](const char *name) { return record.value(QString::fromLatin1(name).toLower()); };
    // An unsold purchase shows the purchase's Old* registration values in the registration inputs.
    if (row.purchase && !row.sold) {
        ui->RegiDay->setText(value("OldRegiDay"));
        ui->NewCarNo->setText(value("Old_CarNo"));
        ui->RegiAmt->setText(value("OldRegiAmt"));
        ui->RegiCommi->setText(value("OldRegiCommi"));
        selectText(ui->RegiGbn, value("OldRegiGbn"));
        selectText(ui->TaxGbn, value("OldTaxGbn"));
        selectText(ui->RegiType, value("OldRegiType"));
        ui->SpcInfo->setPlainText(value("OldSpcInfo"));
    }
    // A stored business number ("###-##-#####", or none) switches its input to the business form.
    auto businessForm = [&](const char *jumin) {
        const QString stored = value(jumin);
        const QString plain = stored.isEmpty() ? QString() : DecryptText(stored);
        // An empty or short plain text, or one with '-' or a space at index 3, switches to the
        // business form. For example, "123-45-67890" has '-' at index 3.
        if (plain.size() < 4 || plain.at(3) == QLatin1Char('-') || plain.at(3).isSpace())
            SetBusinessNumberForm(QLatin1String(jumin), true);
    };
    // The previous owner is checked only on purchase rows and the buyer only on sold rows; the
    // owner is always checked.
    if (row.purchase)
        businessForm("OldSaleJumin");
    businessForm("SaleJumin");
    if (row.sold)
        businessForm("BuyJumin");
    selectText(ui->PlateEmpName1, value("ShowEmpName"));
    selectText(ui->PlateEmpName2, value("ShowEmpName"));
    // The owner's kind is locked while it reads "미인쇄".
    ui->SaleCustomerGbn->setEnabled(ui->SaleCustomerGbn->currentText() != QStringLiteral("미인쇄"));
    // The loaded model code is kept, so RunModelPick can tell when a pick changed it.
    ui->OldModelCode->setText(value("ModelCode"));
    if (value("SaleGbn") == QStringLiteral("상사"))
        ui->SaleName->setEnabled(false);
    const QStringList untilReturn{
        QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
        QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"),
        QStringLiteral("31"), QStringLiteral("33"), QStringLiteral("41"), QStringLiteral("42"),
        QStringLiteral("45"), QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("90")};
    // The listed associations may save until the state is "반환"; all others also stop at "매도".
    const bool saveUntilReturn = untilReturn.contains(dealer().govNo);
    SetSaveVisible(saveUntilReturn
                       ? row.state != QStringLiteral("반환")
                       : row.state != QStringLiteral("매도") && row.state != QStringLiteral("반환"));
    // Of the listed associations, 13 and 11 also unlock ConNo.
    if (saveUntilReturn && (dealer().govNo == QStringLiteral("13") || dealer().govNo == QStringLiteral("11")))
        ui->ConNo->setReadOnly(false);
    if ((row.state == QStringLiteral("미이전") || row.state == QStringLiteral("매도")) &&
        !value("BuyCustomerGbn").isEmpty()) {
        // The margin is the loaded sale amount minus the presentation amount and may be negative.
        // For example, 9000000 - 9500000 gives -500000.
        const long long margin =
            GetControlValue(ui->SaleAmt).toLongLong() - GetControlValue(ui->ShowAmt).toLongLong();
        ui->Margin->setText(QString::number(margin));
    }
    // Association 45 cannot edit the inspection day or number.
    if (dealer().govNo == QStringLiteral("45")) {
        ui->CarcheckDay->setEnabled(false);
        ui->CarCheckNo->setEnabled(false);
    }
}

const TFrmMaster::Party *TFrmMaster::party(const QString &name) const
{
    for (const Party &p : m_parties) {
        if (p.key == name)
            return &p;
    }
    // Unknown keys give null, and every handler returns early on null.
    return nullptr;
}

QWidget *TFrmMaster::control(const QString &name) const
{
    return Controls::find(this, name);
}

void TFrmMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rest runs only on the first show. DisableOwnPresentedTabs reads SState, so it sees the
    // loaded state only if LoadLedgerRow ran before showing.
    if (!FirstShown(this, &m_shown))
        return;
    PCaptionResize();
    DisableOwnPresentedTabs();
}

// Association 10: the dealer's own presented car is changed in its header only.
void TFrmMaster::DisableOwnPresentedTabs()
{
    if (dealer().govNo != QLatin1String("10") || ui->SState->text() != kOwnPresented)
        return;
    // TP4 joins only while the purchase page is shown.
    QList<QWidget *> pages = {ui->TP1, ui->TP2, ui->TP3};
    if (PurchaseTabVisible())
        pages << ui->TP4;
    for (QWidget *page : pages) {
        // Only the pages' direct children are disabled; the header outside the pages stays
        // editable.
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            w->setEnabled(false);
    }
}

void TFrmMaster::PCaptionResize()
{
    PlaceFromRight(ui->PCaption, {ui->BtnExit, ui->BtnSave});
}

void TFrmMaster::BtnExitClick()
{
    reject();
}

void TFrmMaster::RegiGbnClick()
{
    // Any choice clears the special terms; "본인이전" fills the own-registration terms and sets the
    // commission to 0.
    ui->SpcInfo->clear();
    if (ui->RegiGbn->selectedText() == QStringLiteral("본인이전")) {
        ui->SpcInfo->setPlainText(TFrmMove::kOwnRegistrationTerms);
        ui->RegiCommi->setText(QStringLiteral("0"));
    }
}

void TFrmMaster::ConPayKeyUp()
{
    // For example, 1000000 + 2000000 + 0 with ShowAmt 2500000 gives SaleAmt 3000000 and Margin
    // 500000.
    const qlonglong sum = WholeNumber(GetControlValue(ui->ConPay)) +
                          WholeNumber(GetControlValue(ui->MidPay)) +
                          WholeNumber(GetControlValue(ui->LastPay));
    ui->SaleAmt->setText(QString::number(sum));
    ui->Margin->setText(QString::number(sum - WholeNumber(GetControlValue(ui->ShowAmt))));
}

void TFrmMaster::OldConPayKeyUp()
{
    const qlonglong sum = WholeNumber(GetControlValue(ui->OldConPay)) +
                          WholeNumber(GetControlValue(ui->OldMidPay)) +
                          WholeNumber(GetControlValue(ui->OldLastPay));
    // Only the purchase total is updated here; no margin is kept on this side.
    ui->OldSaleAmt->setText(QString::number(sum));
}

void TFrmMaster::OldConPayExit()
{
    // The texts are compared exactly; only a difference asks whether the presentation amount
    // should follow the purchase amount.
    if (ui->OldSaleAmt->text() == ui->ShowAmt->text())
        return;
    if (DM->MessageDialogOpen(
            QStringLiteral("매입정보"),
            QStringLiteral("<FONT face=\"@굴림체\">매입금액이 수정 되었습니다!<br/> 상사 제시 "
                           "금액도 변경 하겠습니까?</FONT>"),
            QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        ui->ShowAmt->setText(ui->OldSaleAmt->text());
}

// Association 11 with the purchase tab: the presentation amount is the purchase amount.
void TFrmMaster::ShowAmtExit()
{
    if (dealer().govNo != QLatin1String("11") || !PurchaseTabVisible())
        return;
    // A blank or non-positive amount is not copied, so the purchase amounts are not wiped.
    if (WholeNumber(GetControlValue(ui->ShowAmt)) <= 0)
        return;
    for (MoneyEdit *amount : {ui->OldSaleAmt, ui->OldConPay, ui->OldShowAmt})
        amount->setText(ui->ShowAmt->text());
}

void TFrmMaster::ShowDayExit()
{
    if (dealer().govNo != QLatin1String("11") || !PurchaseTabVisible())
        return;
    // The same day is copied into all four purchase-side days.
    for (MaskEdit *day : {ui->OldShowDay, ui->OldSaleDay, ui->OldOwnMoveDay, ui->OldRegiDay})
        day->setText(ui->ShowDay->text());
}

// Association 31: a sold record needs its buyer.
bool TFrmMaster::BuyerChecksPass()
{
    // The buyer is checked only for association 31 with a sale number, and only in states "미이전" or
    // "매도".
    if (dealer().govNo != QLatin1String("31") || ui->SaleNo->text().trimmed().isEmpty())
        return true;
    const QString state = ui->SState->text();
    if (state != QStringLiteral("미이전") && state != QStringLiteral("매도"))
        return true;
    // The checks run in this order; the first empty one shows its control's hint, takes focus and
    // stops the save.
    const std::pair<QWidget *, QString> checks[] = {
        {ui->BuyCustomerGbn, ui->BuyCustomerGbn->currentText().trimmed()},
        {ui->BuyName, ui->BuyName->text().trimmed()},
        {ui->BuyJumin, GetControlValue(ui->BuyJumin)},
        {ui->BuyZipAddr, ui->BuyZipAddr->text().trimmed()},
    };
    for (const auto &[w, value] : checks) {
        if (value.isEmpty()) {
            StyledShowMessage(Controls::hint(w));
            w->setFocus();
            return false;
        }
    }
    return true;
}

QString TFrmMaster::RegisterCustomer(const Party &p, const QString &empNo, const QString &dealType)
{
    // The party's number is enciphered before it is handed over. The returned customer number is
    // put into the window by RegisterParties.
    return RegisterPartyCustomer(DM->QryGov, p, empNo, encipheredNumber(p.jumin), dealType, dealer());
}

// Parties without a customer number are registered first; their numbers stay in the window.
void TFrmMaster::RegisterParties()
{
    const Party &owner = m_parties[0];
    const Party &buyer = m_parties[1];
    const Party &previous = m_parties[2];
    // Here an empty number or "0" counts as no number; the previous-owner branch below tests only
    // emptiness.
    const auto noNumber = [](const QLineEdit *no) {
        const QString n = no->text().trimmed();
        return n.isEmpty() || n == QLatin1String("0");
    };
    if (noNumber(owner.customerNo) && !owner.name->text().isEmpty())
        owner.customerNo->setText(
            RegisterCustomer(owner, ui->ShowEmpNo->currentText(), QStringLiteral("판매")));
    // The buyer is registered only when a sale number exists. The owner and previous owner are
    // filed under the presenting employee, the buyer under the selling one.
    if (!ui->SaleNo->text().trimmed().isEmpty() && noNumber(buyer.customerNo) &&
        !buyer.name->text().isEmpty())
        buyer.customerNo->setText(
            RegisterCustomer(buyer, ui->SaleEmpNo->currentText(), QStringLiteral("구매")));
    // The previous owner is registered only when an earlier goods number exists.
    if (!ui->OldGoodNo->text().trimmed().isEmpty() && previous.customerNo->text().trimmed().isEmpty() &&
        !previous.name->text().isEmpty())
        previous.customerNo->setText(
            RegisterCustomer(previous, ui->ShowEmpNo->currentText(), QStringLiteral("판매")));
}

void TFrmMaster::PrepareMasterSave(SqlQuery &q) const
{
    q.reset();
    AddMasterSaveCall(q);
    // Each parameter is resolved once. Context values come from the dealer: "gGovNo" gives govNo,
    // and any other context source gives shopNo. Every other kind reads the control whose name is
    // the source.
    for (const MasterSaveParam &p : MasterSaveParams()) {
        const QString source = QLatin1String(p.source);
        QVariant value;
        if (p.kind == MasterValueKind::Context) {
            value = source == QLatin1String("gGovNo") ? dealer().govNo : dealer().shopNo;
        } else {
            const QWidget *w = control(source);
            // Every non-context source must name a control the window holds.
            Q_ASSERT(w);
            switch (p.kind) {
            case MasterValueKind::Text:
                value = ShownText(w);
                break;
            case MasterValueKind::Integer:
                value = WholeNumber(ShownText(w));
                break;
            case MasterValueKind::Number:
            case MasterValueKind::Day:
                value = GetControlValue(w);
                break;
            case MasterValueKind::Enciphered:
                value = encipheredNumber(static_cast<const MaskEdit *>(w));
                break;
            case MasterValueKind::Item:
                value = static_cast<const RadioGroup *>(w)->selectedText();
                break;
            case MasterValueKind::Consent:
                // "Y" only when the first item is selected; any other item, or none (-1), gives
                // "N".
                value = static_cast<const RadioGroup *>(w)->itemIndex() == 0 ? QStringLiteral("Y")
                                                                             : QStringLiteral("N");
                break;
            case MasterValueKind::Context:
                break;
            }
        }
        // Each value is bound under the parameter's own name, not the control's.
        q.bind(QLatin1String(p.name), value);
    }
}

bool TFrmMaster::InputsAccepted() const
{
    // The sums SaleAmt, OldSaleAmt and the margin follow from the payments; a margin may be a loss.
    // The purchase side counts while its tab is shown.
    const QString bought = QStringLiteral("매입 ");
    RecordInputChecks checks;
    checks.amounts = {
        LabelledInput(ui->Km, ui->LKm),
        LabelledInput(ui->ShowAmt, ui->LShowAmt),
        LabelledInput(ui->ExpAmt, ui->LExpAmt),
        LabelledInput(ui->BackTax, ui->LBackTax),
        LabelledInput(ui->PenalTax, ui->LPenalTax),
        LabelledInput(ui->Debit, ui->LDebit),
        LabelledInput(ui->Credit, ui->LCredit),
        LabelledInput(ui->NumCC, ui->LNumCC),
        LabelledInput(ui->AttachCnt, ui->LAttachCnt),
        LabelledInput(ui->MortgageCnt, ui->LMortgageCnt),
        LabelledInput(ui->CapitalAmt, ui->LCapitalAmt),
        LabelledInput(ui->CardAmt, ui->LCardAmt),
        LabelledInput(ui->ConPay, ui->LConPay),
        LabelledInput(ui->MidPay, ui->LMidPay),
        LabelledInput(ui->LastPay, ui->LLastPay),
        LabelledInput(ui->SaleCommi, ui->LSaleCommi),
        LabelledInput(ui->BuyCommi, ui->LBuyCommi),
        LabelledInput(ui->ManageAmt, ui->LManageAmt),
        LabelledInput(ui->RegiAmt, ui->LRegiAmt),
        LabelledInput(ui->RegiCommi, ui->LRegiCommi),
    };
    if (PurchaseTabVisible()) {
        // The purchase amounts carry the "매입 " prefix in their messages, so they differ from the
        // sale-side amounts of the same kind.
        checks.amounts << LabelledInput(ui->OldShowAmt, ui->LOldShowAmt, bought)
                       << LabelledInput(ui->OldConPay, ui->LOldConPay, bought)
                       << LabelledInput(ui->OldMidPay, ui->LOldMidPay, bought)
                       << LabelledInput(ui->OldLastPay, ui->LOldLastPay, bought)
                       << LabelledInput(ui->OldAttachCnt, ui->LOldAttachCnt)
                       << LabelledInput(ui->OldMortgageCnt, ui->LOldMortgageCnt);
    }
    // Days of what has happened; the contract's later payments, the hand-over, insurance and the
    // inspection's validity may lie ahead. Shown-only days (presentation, sale, purchase) are the
    // procedure's to check.
    checks.pastDays = {LabelledInput(ui->FirstDay, ui->LFirstDay),
                       LabelledInput(ui->CarcheckDay, ui->LCarcheckDay),
                       LabelledInput(ui->ConDay, ui->LConDay), LabelledInput(ui->RegiDay, ui->LRegiDay)};
    if (PurchaseTabVisible())
        checks.pastDays << LabelledInput(ui->OldConDay, ui->LOldConDay, bought);
    checks.periodName = ui->LCheckDay->text();
    // The period's start and end names are built from the label's current text.
    checks.periodStart = {ui->CheckStartDay, checks.periodName + QStringLiteral(" 시작일")};
    checks.periodEnd = {ui->CheckEndDay, checks.periodName + QStringLiteral(" 만료일")};
    return RecordInputsAccepted(checks);
}

void TFrmMaster::BtnSaveClick()
{
    const bool purchase = PurchaseTabVisible();
    if (purchase && dealer().govNo == QLatin1String("11") && WholeNumber(GetControlValue(ui->ShowAmt)) > 0) {
        for (MoneyEdit *amount : {ui->OldSaleAmt, ui->OldConPay, ui->OldShowAmt})
            amount->setText(ui->ShowAmt->text());
    }
    // The order is buyer checks, required inputs, value checks, then confirmation; any failure
    // stops the save before it reaches the database.
    if (!BuyerChecksPass())
        return;
    if (!CheckRequiredInputs(this, 0, purchase ? 200 : 100))
        return;
    if (!InputsAccepted())
        return;
    if (DM->MessageDialogOpen(QStringLiteral("차량정보"),
                              QStringLiteral("<FONT face=\"@굴림체\">대장 내용을 수정 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    const auto save = [&]() {
        BusyCursor busy;
        // Parties are registered before binding, so the customer numbers just created go into the
        // save.
        RegisterParties();
        PrepareMasterSave(DM->QryGov);
        DM->QryGov.exec();
        // QryGov is reset after a success, and again on failure below, so the save statement never
        // stays on the shared query.
        DM->QryGov.reset();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(kSaveFailed))) {
        DM->QryGov.reset();
        return;
    }
    StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"));
    // The listing is synced only after a successful save. done(1) tells the opener that a save
    // happened.
    ListingSync(ui->DemoNo->text());
    done(1);
}

void TFrmMaster::CustomerGbnSelect(const QString &name)
{
    const Party *p = party(name);
    if (!p)
        return;
    // The business box takes precedence over the kind; otherwise "법인" gives "법인번호" and every other
    // kind gives "주민번호".
    if (p->box->isChecked())
        p->juminLabel->setText(QStringLiteral("사업번호"));
    else
        p->juminLabel->setText(p->gbn->currentText() == QStringLiteral("법인") ? QStringLiteral("법인번호")
                                                                               : QStringLiteral("주민번호"));
}

void TFrmMaster::CBJuminClick(const QString &name)
{
    if (const Party *p = party(name))
        SetJuminKind(p->juminLabel, p->box, p->jumin, p->box->isChecked(), p->gbn->currentText());
}

void TFrmMaster::NameExit(const QString &name)
{
    const Party *p = party(name);
    if (!p)
        return;
    // A blank name shows the party's message and keeps focus; the buyer has no message and passes
    // silently.
    if (p->name->text().trimmed().isEmpty()) {
        if (!p->emptyNameMessage.isEmpty()) {
            StyledShowMessage(p->emptyNameMessage);
            p->name->setFocus();
        }
        return;
    }
    // The customer search runs only when the name was typed in since the last search.
    if (p->name->isModified())
        LNameMouseDown(name);
}

void TFrmMaster::LNameMouseDown(const QString &name)
{
    const Party *p = party(name);
    if (!p)
        return;
    // The modified flag is cleared first, so the next exit from the name does not repeat the
    // search.
    p->name->setModified(false);
    RunCustomerPick(this, *p,
                    {.screenName = QStringLiteral("차량상세내역"),
                     .notFoundMessage = QStringLiteral("고객이 존재하지 않습니다 !, 신규로 등록 합니다.")},
                    dealer());
}

void TFrmMaster::JusoSeekClick(const QString &name)
{
    if (const Party *p = party(name))
        RunAddressSearch(this, *p);
}

void TFrmMaster::LZipClick(const QString &name)
{
    JusoSeekClick(name);
}

void TFrmMaster::ZipAddrExit(const QString &name)
{
    const Party *p = party(name);
    if (!p)
        return;
    // An unchanged address moves on to the detailed address; a changed non-empty one searches, and
    // a changed empty one does nothing.
    if (!p->zipAddr->isModified()) {
        p->addr->setFocus();
        return;
    }
    if (!p->zipAddr->text().isEmpty())
        RunAddressSearch(this, *p);
}

void TFrmMaster::LOutShopMouseDown()
{
    ui->OutSaleInfo->clear();
    ui->OutShopName->setModified(false);
    // A pick ends here. In every other case the shop number and name are cleared and focus returns
    // to the name.
    const int result = PickBrokerShop(this, dealer(), BrokerControls::of(ui.get()));
    if (result == TFrmSeek::Picked)
        return;
    // The message appears when nothing was found or when no shop number was set.
    if (result == TFrmSeek::NotFound || ui->OutShopNo->text().isEmpty())
        StyledShowMessage(QStringLiteral("상사명이 바르지 않습니다 ! , 확인하세요"));
    ui->OutShopNo->clear();
    ui->OutShopName->clear();
    ui->OutShopName->setFocus();
}

void TFrmMaster::OutShopNameExit()
{
    if (ui->OutShopName->isModified() && !ui->OutShopName->text().isEmpty())
        LOutShopMouseDown();
}

void TFrmMaster::LOutEmpClick()
{
    ui->OutEmpName->setModified(false);
    TFrmSeek seek(dealer(), this);
    seek.setWindowTitle(QStringLiteral("사원전체조회"));
    // The search starts from the typed name and the shop already chosen.
    seek.SeekName()->setText(ui->OutEmpName->text());
    seek.SeekNo()->setText(ui->OutShopNo->text());
    const int result = seek.exec();
    // A picked employee fills the broker fields, and focus moves on to the contract day.
    if (result == TFrmSeek::Picked) {
        PutBrokerPick(BrokerControls::of(ui.get()), seek);
        ui->ConDay->setFocus();
        return;
    }
    if (result == TFrmSeek::NotFound)
        StyledShowMessage(QStringLiteral("사원이 존재 하지 않습니다.!\r\r다른사원을 입력해주세요.."));
    ui->OutEmpNo->clear();
    ui->OutEmpName->clear();
    ui->OutEmpName->setFocus();
}

void TFrmMaster::OutEmpNameExit()
{
    if (!ui->OutEmpName->isModified() || ui->OutEmpName->text().isEmpty())
        return;
    // An employee needs a shop first. The flag is cleared so that leaving again does not repeat
    // the message.
    if (ui->OutShopName->text().isEmpty()) {
        ui->OutEmpName->setModified(false);
        StyledShowMessage(QStringLiteral("타상사를 먼저 조회 하세요.."));
        ui->OutShopNo->setFocus();
        return;
    }
    LOutEmpClick();
}

void TFrmMaster::LCarNameMouseDown()
{
    // The detailed model list needs a registered car code to search under.
    if (ui->CarCode->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("등록증 차명을 먼저 선택하셔야 조회 하실수 있슴니다 "));
        return;
    }
    RunModelPick();
}

void TFrmMaster::RunModelPick()
{
    // The grade is cleared only when a pick changed the model from the one loaded; focus moves to
    // YYMM either way.
    if (PickCodeAndName(this, dealer(), QStringLiteral("세부모델조회"), ui->CarCode->text(), ui->ModelCode,
                        "ModelCode", ui->ModelName, "ModelName") &&
        ui->ModelCode->text() != ui->OldModelCode->text()) {
        ui->GradeCode->clear();
        ui->GradeName->clear();
    }
    ui->YYMM->setFocus();
}

void TFrmMaster::LJesiMouseDown()
{
    ui->JesiModelName->setModified(false);
    {
        // The busy cursor lasts only for the car-data fetch and ends before any dialog opens.
        BusyCursor busy;
        CarDataRequest request = CarDataRequestOf(CarDataControls::of(ui.get()));
        // An empty mileage is sent as "0".
        if (request.km.isEmpty())
            request.km = QStringLiteral("0");
        // Only a single car is used here: no model list, no fuel or gearbox.
        const CarDataReply reply = FetchCarData(request);
        // Only a single-car answer fills the names and displacement; any other answer changes
        // nothing.
        if (reply.kind == CarDataReply::OneCar) {
            PutCarNames(CarDataControls::of(ui.get()), reply);
            ui->NumCC->setText(reply.displacement);
        }
    }
    ui->YYMM->setFocus();
    // When a car code is present, from the fetch or from earlier, no picker opens; otherwise the
    // register car-name picker runs and is followed by the model pick.
    if (!ui->CarCode->text().isEmpty())
        return;
    if (PickRegisterCarName(
            this, dealer(),
            {ui->JesiModelCode, ui->CarCode, ui->CarName, ui->CarKind, ui->NumCC, ui->ModelName},
            ui->JesiModelName->text(), QString()) != TFrmSeek::Picked)
        return;
    RunModelPick();
}

void TFrmMaster::JesiModelNameExit()
{
    // The lookup runs only when the name was typed in and is not empty.
    if (ui->JesiModelName->isModified() && !ui->JesiModelName->text().isEmpty())
        LJesiMouseDown();
}
