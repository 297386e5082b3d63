/*
 * Runs the transfer dialog. The constructor wires the buttons and radio clicks, and FormCreate
 * sets the defaults. showEvent resets the transfer day each time the window appears. Saving runs a
 * fixed order of checks: past day, plate, confirmation question, then the two radio choices. Only
 * then does SaveMove call SP_JH_SaleMoveSave on the shared DM->QryGov. After a stored transfer the
 * listings are synced and the dialog closes with 1. Keys reads the record's identity back from the
 * controls the opener filled.
 */
#include "records/UMove.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/Plates.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "ui_UMove.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QPushButton>
#include <QRadioButton>

// Written into the special terms by RegiGbnClick when the buyer, not a dealer, does the
// registration.
const QString TFrmMove::kOwnRegistrationTerms =
    QStringLiteral("매수인이 직접등록하므로 이후 발생하는 모든 책임은 매수인에게 있음");

TFrmMove::TFrmMove(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmMove>())
{
    ui->setupUi(this);
    FormCreate();
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmMove::PlaceButtons);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmMove::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmMove::BtnExitClick);
    // Only the user's choice rewrites the terms, not an opener setting the record's method.
    for (int i = 0; i < ui->RegiGbn->count(); ++i)
        ConnectAction(ui->RegiGbn->button(i), &QRadioButton::clicked, this, &TFrmMove::RegiGbnClick);
    // Enter moves on from every control; the memo keeps its line breaks.
    WindowKeys keys;
    // Enter advances focus everywhere except the special-terms memo, where it inserts a line
    // break.
    keys.enterMovesOn = true;
    keys.enterStays = {ui->SpcInfo};
    InstallWindowKeys(this, keys);
}

TFrmMove::~TFrmMove() = default;

// Both radio groups start on their first item. The employee box starts with no choice, so the
// employee is sent empty unless one is picked.
void TFrmMove::FormCreate()
{
    setObjectName(QStringLiteral("FrmMove"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    ui->RegiGbn->setItemIndex(0);
    ui->RegiType->setItemIndex(0);
    ui->DPRegiDay->setDate(Clock::today());
    ui->RegiMan->addItems(MainSearch().empNames);
    ui->RegiMan->setCurrentIndex(-1);
}

void TFrmMove::PlaceButtons()
{
    FitCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnSave});
}

// The base event runs first; centring and button placement repeat on every show because the main
// window may have moved or resized.
void TFrmMove::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Controls::centreOnMainWindow(this);
    PlaceButtons();
    // The transfer day starts at today, whatever the record held.
    ui->RegiDay->setText(Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

// Read through GetControlValue, so the values come back in the same form the record-window
// routines use.
TFrmMove::RecordKeys TFrmMove::Keys() const
{
    return {GetControlValue(ui->BaseNo), GetControlValue(ui->GoodNo), GetControlValue(ui->OldGoodNo),
            GetControlValue(ui->SaleNo)};
}

void TFrmMove::BtnExitClick()
{
    reject();
}

// The terms are cleared on every user choice. They are rewritten only when the choice is "본인이전"
// and the buyer kind is not "상사", so switching away from that method leaves the memo empty.
void TFrmMove::RegiGbnClick()
{
    ui->SpcInfo->clear();
    if (ui->RegiGbn->selectedText() == QStringLiteral("본인이전") &&
        ui->BuyGbn->text() != QStringLiteral("상사"))
        ui->SpcInfo->setPlainText(kOwnRegistrationTerms);
}

// RegiGbn is checked before RegiType; the first group without a choice gets a message built from
// its title and takes focus, and the rest are not checked.
bool TFrmMove::ChoicesMade()
{
    for (RadioGroup *group : {ui->RegiGbn, ui->RegiType}) {
        if (group->itemIndex() < 0) {
            StyledShowMessage(group->title() + QStringLiteral("을 선택해 주세요.."));
            group->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmMove::BtnSaveClick()
{
    // A day after today, or a plate holding a character no plate holds, is refused before the question.
    if (!PastDaysAccepted({LabelledInput(ui->RegiDay, ui->LRegiDay)}))
        return;
    // The plate goes through PlateText before the check, the same form SaveMove binds; any
    // non-empty refusal text stops the save.
    if (const QString refusal = PlateRefusal(PlateText(ui->NewCarNo->text())); !refusal.isEmpty()) {
        StyledShowMessage(refusal);
        ui->NewCarNo->setFocus();
        return;
    }
    // Any answer but mrYes, including closing the question, leaves the dialog open with nothing
    // saved.
    if (DM->MessageDialogOpen(QStringLiteral("이전처리"),
                              QStringLiteral("<FONT face=\"@굴림체\">이전 처리 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    // The radio choices are checked only after the user confirms; a failed save returns here and
    // keeps the dialog open.
    if (!ChoicesMade() || !SaveMove())
        return;
    const QString goodNo = ui->GoodNo->text();
    // The complex listing is synced only when the dealer's complex number asks for it; the plain
    // listing sync always runs, keyed by the demo number.
    if (ComplexListingSyncWanted(dealer(), dealer().danjiNo))
        ComplexListingSync(dealer(), goodNo);
    ListingSync(ui->DemoNo->text());
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    done(1);
}

bool TFrmMove::SaveMove()
{
    // The names give only the placeholder order of the call; each bind below must use the same
    // spelling, including "Regiday".
    static const char *const kParams[] = {"OldGoodNo", "GoodNo",   "SaleNo",    "OldCarNo", "NewCarNo",
                                          "Regiday",   "RegiAmt",  "RegiCommi", "RegiMan",  "RegiGbn",
                                          "SpcInfo",   "RegiType", "SaleGbn",   "DemoNo",   "GovNo",
                                          "BaseNo",    "ComName",  "ShopNo"};
    const auto save = [&]() {
        // The busy cursor lasts for the lambda's scope, i.e. for the procedure call.
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        QStringList placeholders;
        for (const char *p : kParams)
            placeholders << QLatin1Char(':') + QLatin1String(p);
        q.reset();
        q.addSql(QStringLiteral("CALL SP_JH_SaleMoveSave(") + placeholders.join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
        q.bind(QStringLiteral("OldGoodNo"), ui->OldGoodNo->text());
        q.bind(QStringLiteral("GoodNo"), ui->GoodNo->text());
        q.bind(QStringLiteral("SaleNo"), ui->SaleNo->text());
        q.bind(QStringLiteral("OldCarNo"), ui->OldCarNo->text());
        // Sent in the same PlateText form that BtnSaveClick checked.
        q.bind(QStringLiteral("NewCarNo"), PlateText(ui->NewCarNo->text()));
        q.bind(QStringLiteral("SaleGbn"), ui->SaleGbn->text());
        q.bind(QStringLiteral("DemoNo"), ui->DemoNo->text());
        q.bind(QStringLiteral("BaseNo"), ui->BaseNo->text());
        // The day and the two amounts go through GetControlValue, which yields their stored form
        // rather than the text as displayed.
        q.bind(QStringLiteral("Regiday"), GetControlValue(ui->RegiDay));
        q.bind(QStringLiteral("RegiAmt"), GetControlValue(ui->RegiAmt));
        q.bind(QStringLiteral("RegiCommi"), GetControlValue(ui->RegiCommi));
        q.bind(QStringLiteral("RegiMan"), ui->RegiMan->currentText());
        q.bind(QStringLiteral("RegiGbn"), ui->RegiGbn->selectedText());
        q.bind(QStringLiteral("SpcInfo"), ui->SpcInfo->toPlainText());
        q.bind(QStringLiteral("RegiType"), ui->RegiType->selectedText());
        q.bind(QStringLiteral("GovNo"), dealer().govNo);
        // The company name comes from the gComName global, not from the dealer.
        q.bind(QStringLiteral("ComName"), gComName);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.exec();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage()))) {
        return false;
    }
    return true;
}
