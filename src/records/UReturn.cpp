/*
 * Runs the return dialog. It shows frameless and centred, with the reason field focused. On save
 * it asks for confirmation, then calls SP_JH_ReturnSave on the association query with the record's
 * numbers, the chosen kind, the reason and the opening state. It then posts the listing syncs and
 * closes with result 1. The first column the procedure returns is the complex number, which
 * decides whether the complex sync is posted. SetOpeningState is meant to run before showing, so
 * Gbn carries the opener's state into the save.
 */
#include "records/UReturn.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "ui_UReturn.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Edit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {
// Used both as the radio item to choose and as the reason text for a "미이전" record.
const QString kCancelled = QStringLiteral("계약취소");
} // namespace

TFrmReturn::TFrmReturn(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(std::make_unique<Ui::TFrmReturn>())
{
    ui->setupUi(this);
    FormCreate();
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmReturn::PlaceButtons);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmReturn::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmReturn::BtnExitClick);
}

TFrmReturn::~TFrmReturn() = default;

void TFrmReturn::FormCreate()
{
    setObjectName(QStringLiteral("FrmReturn"));
    // No caption bar: the panel moves the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Without a frame, dragging the caption panel is the only way to move the window.
    ui->PCaption->setMovesWindow(true);
}

void TFrmReturn::PlaceButtons()
{
    FitCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnSave});
}

void TFrmReturn::SetOpeningState(const QString &state)
{
    ui->Gbn->setText(state);
    // Only this one state presets anything. Other states leave the kind and reason as the form
    // created them.
    if (state == QStringLiteral("미이전")) {
        ui->ReturnGbn->setItemIndex(int(ui->ReturnGbn->items().indexOf(kCancelled)));
        ui->ReturnBigo->setText(kCancelled);
    }
}

void TFrmReturn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen the window is on, at every show. Without a screen the position is left
    // as is.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    PlaceButtons();
    // The reason text is selected, so typing replaces a preset "계약취소".
    ui->ReturnBigo->setFocus();
    ui->ReturnBigo->selectAll();
}

void TFrmReturn::BtnExitClick()
{
    reject();
}

void TFrmReturn::BtnSaveClick()
{
    // Any answer but the confirming one (mrYes) leaves the dialog open and nothing saved.
    if (DM->MessageDialogOpen(QStringLiteral("반환처리"),
                              QStringLiteral("<FONT face=\"@굴림체\">반환 처리 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    QString danjiNo;
    // A refused save leaves the dialog open and posts no sync.
    if (!SaveReturn(&danjiNo))
        return;
    // The posts ignore their own failures.
    if (ComplexListingSyncWanted(dealer(), danjiNo))
        ComplexListingSync(dealer(), ui->GoodNo->text());
    ListingSync(ui->DemoNo->text());
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    // exec returns 1, which tells the opener the return is stored.
    done(1);
}

bool TFrmReturn::SaveReturn(QString *danjiNo)
{
    // The busy cursor lasts only while this lambda runs. The procedure's first column becomes the
    // complex number, and the query is closed after reading it.
    const auto save = [&]() {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        q.reset();
        q.addSql(QStringLiteral("CALL SP_JH_ReturnSave(:GovNo, :BaseNo, :GoodNo, :DemoNo, :ReturnGbn,"
                                " :ReturnBigo, :Gbn, :ShopNo)"));
        q.bind(QStringLiteral("GovNo"), dealer().govNo);
        q.bind(QStringLiteral("BaseNo"), ui->BaseNo->text());
        q.bind(QStringLiteral("GoodNo"), ui->GoodNo->text());
        q.bind(QStringLiteral("DemoNo"), ui->DemoNo->text());
        q.bind(QStringLiteral("ReturnGbn"), ui->ReturnGbn->selectedText());
        q.bind(QStringLiteral("ReturnBigo"), ui->ReturnBigo->text());
        q.bind(QStringLiteral("Gbn"), ui->Gbn->text());
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        *danjiNo = q.str(0);
        q.close();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage()))) {
        return false;
    }
    return true;
}
