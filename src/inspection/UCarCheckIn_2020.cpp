/*
 * Runs the entry window of one inspection record: it fills the choice lists, loads common codes,
 * keeps the body-panel map in its buttons' captions, and saves, links, photographs and sends the
 * record. A save goes from BtnSaveClick's input checks to photo staging, then SaveDirectRecord fed
 * by directSaveValues, the stage commit, LinkCarRecord and postPhotos, and each failing step stops
 * the steps after it. The panel map is read and written through captions and applyCaptions, in the
 * order of CarCheckPanel::PanelButtons, which CarCheckPanel's string functions share. Sending
 * hands the controls and m_updCode to CarCheckTransmit::Run, while BtnDataCheckClick copies the
 * record into an exchange window. FrmCarCheckIn_2020 points at the live window.
 */
#include "inspection/UCarCheckIn_2020.h"
#include "ui_UCarCheckIn_2020.h"
#include "ui_UCarCheckSend.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckPanel.h"
#include "inspection/CarCheckQueries.h"
#include "inspection/CarCheckTransmit.h"
#include "inspection/CarDrawing.h"
#include "inspection/LedgerSearch.h"
#include "inspection/UCarCheckIn_2020Private.h"
#include "inspection/UCarCheckSend.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/InputChecks.h"
#include "lib/PhotoFile.h"
#include "lib/WindowInput.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "widgets/Control.h"
#include "widgets/Image.h"
#include "widgets/MoneyEdit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <array>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so an older window's destruction cannot clear a newer one.
TFrmCarCheckIn_2020 *FrmCarCheckIn_2020 = nullptr;

namespace {

// Dialog texts of this window are set in the "@굴림체" face.
QString font(const QString &text)
{
    return QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>");
}

} // namespace

namespace CarCheckIn2020 {
// Shown when the record save fails, and appended to the message of a failed car link.
const QString kSaveFailed = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");

bool askYes(const QString &caption, const QString &text)
{
    const QString html = font(text);
    // Falls back to a plain yes/no dialog when the data module does not exist; either way only
    // mrYes counts as yes.
    const int answer =
        DM ? DM->MessageDialogOpen(caption, html, QStringLiteral("취소"), QStringLiteral("확인"))
           : ShowYesNoDialog(caption, html, QStringLiteral("취소"), QStringLiteral("확인"));
    return answer == mrYes;
}

void message(const QString &text)
{
    StyledShowMessage(font(text));
}
} // namespace CarCheckIn2020

using namespace CarCheckIn2020;

namespace {

// Shared item lists for the state combos in fillItems. Combos filled from the same list share item
// positions, which the index-based clear and refresh handlers rely on.
const QStringList kS1{QStringLiteral("양호"), QStringLiteral("불량")};
const QStringList kS2{QStringLiteral("양호"), QStringLiteral("불량"), QStringLiteral("해당없음")};
const QStringList kS3{QStringLiteral("없음"), QStringLiteral("미세누유"), QStringLiteral("누유")};
const QStringList kS4{QStringLiteral("없음"), QStringLiteral("미세누유"), QStringLiteral("누유"),
                      QStringLiteral("해당없음")};
const QStringList kS5{QStringLiteral("없음"), QStringLiteral("미세누수"), QStringLiteral("누수")};
const QStringList kS6{QStringLiteral("적정"), QStringLiteral("부족")};
const QStringList kS7{QStringLiteral("적정"), QStringLiteral("부족"), QStringLiteral("과다"),
                      QStringLiteral("해당없음")};
const QStringList kS8{QStringLiteral("없음"), QStringLiteral("있음")};

// The automatic-transmission combos, which the AT clear and refresh buttons act on.
std::array<QComboBox *, 3> autoItems(const Ui::TFrmCarCheckIn_2020 &form)
{
    return {form.ATOilleak, form.ATOilVolumeSate, form.ATRunState};
}

// The manual-transmission combos, cleared or refreshed as the mirror of the automatic group.
std::array<QComboBox *, 4> manualItems(const Ui::TFrmCarCheckIn_2020 &form)
{
    return {form.MTOilleak, form.MTDevice, form.MTOilVolumeSate, form.MTRunState};
}

// The stored source text of a TableGbn; anything unknown is a dealer's own record.
QString directGbn(const QString &tableGbn)
{
    if (tableGbn == QLatin1String("0"))
        return QStringLiteral("성능장");
    // An empty or unknown TableGbn, for which AgencyName gives empty text, falls back to the
    // dealer's own source text.
    const QString agency = CarCheckFields::AgencyName(tableGbn);
    return agency.isEmpty() ? QStringLiteral("제시매도") : agency;
}

bool isAgency(const QString &tableGbn)
{
    // Agency records open with the panel map read-only, as FormShow shows.
    return !CarCheckFields::AgencyName(tableGbn).isEmpty();
}

// " 12 " gives 12, while "" or "1a" gives 0.
int intOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A photo file name must stay inside the photo folder.
bool hasPathCharacters(const QString &text)
{
    // ".." is rejected anywhere in the text, so "A..B" fails as well.
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) ||
           text.contains(QStringLiteral(".."));
}

} // namespace

TFrmCarCheckIn_2020::TFrmCarCheckIn_2020(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCarCheckIn_2020)
{
    ui->setupUi(this);
    // The window deletes itself on close, which is why CarCheckTransmit::Run holds it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    FrmCarCheckIn_2020 = this;

    // Edits the record's load and save use; never shown.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->DemoNo,
                                                       ui->BaseNo,
                                                       ui->ShopBaseNo,
                                                       ui->GoodNo,
                                                       ui->CheckSendYN,
                                                       ui->TableGbn,
                                                       ui->SaleDay,
                                                       ui->BuyName,
                                                       ui->Ver,
                                                       ui->CompanyCode,
                                                       ui->Code,
                                                       ui->ShowEmpNo,
                                                       ui->OldCarCheckNo,
                                                       ui->JesiModelCode,
                                                       ui->CarCode,
                                                       ui->CarName,
                                                       ui->ModelCode,
                                                       ui->ModelName,
                                                       ui->PhotoFlag,
                                                       ui->PhotoFDir,
                                                       ui->PhotoBDir,
                                                       ui->SBName,
                                                       ui->SBHint,
                                                       ui->CarCheck,
                                                       ui->DetailCarCheck,
                                                       ui->CarCheckPosition,
                                                       ui->CarCheckSymbol,
                                                       ui->CarCheckGbn1,
                                                       ui->CarCheckGbn2,
                                                       ui->CBPhoto,
                                                       ui->InsureCode,
                                                       ui->SBTemp})
        w->hide();
    // The damage-kind list stays hidden until a panel button opens it beside itself.
    ui->LBKind->hide();
    ui->CheckSendDay->setEnabled(false);
    ui->MSGCode->setReadOnly(true);
    ui->MSGDetail->setReadOnly(true);
    ui->BtnCarCheckSend->setEnabled(false);
    ui->ToTalAmt->setReadOnly(true);
    // The drawing is rendered at the label's current size, and scaled contents keep it fitting
    // when the label resizes.
    ui->CarCheckImg->setPixmap(CarDrawing::Picture(ui->CarCheckImg->size()));
    ui->CarCheckImg->setScaledContents(true);
    for (Image *picture : {ui->Img_1, ui->Img_2}) {
        picture->setScaledContents(true);
        // Both images share one double-click handler, which receives the image that was clicked.
        ConnectAction(picture, &Image::doubleClicked, this, [this, picture]() { Img_1DblClick(picture); });
    }
    QFont mark(QStringLiteral("굴림체"));
    mark.setBold(true);
    mark.setPixelSize(16);
    for (QToolButton *b : panelButtons()) {
        b->setFont(mark);
        b->setStyleSheet(QStringLiteral("QToolButton { color: red; background: transparent; }"));
        // Visibility comes from the PanelButtons entry found by the button's object name, so the
        // form's names must match that table.
        b->setVisible(CarCheckPanel::PanelButtons()[CarCheckPanel::ButtonIndex(b->objectName())].visible);
        // SB1Click opens the kind list next to the clicked button and remembers the button.
        ConnectAction(b, &QToolButton::clicked, this, [this, b]() { SB1Click(b); });
    }
    ui->SBox1->verticalScrollBar()->setSingleStep(24);
    ScrollStepPerNotch(ui->SBox1);
    // The amounts sum up as they are typed; a click in an amount, a note or the inspector's names
    // selects its text.
    for (MoneyEdit *amount : findChildren<MoneyEdit *>()) {
        // ColorAmt and the read-only total do not trigger summing when typed in; every other
        // valuation amount does.
        if (amount != ui->ColorAmt && amount != ui->ToTalAmt &&
            CarCheckFields::InvestAmounts().contains(amount->objectName()))
            ConnectAction(amount, &Edit::keyReleased, this, [this, amount]() { BaseInfoAmtKeyUp(amount); });
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // OutMaSkSpNote is the one note that does not select its text on a click.
        if (edit != ui->OutMaSkSpNote && (CarCheckFields::InvestAmounts().contains(edit->objectName()) ||
                                          edit->objectName().endsWith(QLatin1String("SpNote")) ||
                                          edit == ui->InvestComName || edit == ui->InvestName))
            SelectAllOnClick(edit);
    }
    // Enter moves to the next control everywhere in the window but the inspector's remarks.
    WindowKeys keys;
    keys.enterMovesOn = true;
    // Enter stays inside the remarks field so that it can take line breaks.
    keys.enterStays = {ui->InvestEtc};
    InstallWindowKeys(this, keys);

    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmCarCheckIn_2020::PCaptionResize);
    ConnectAction(ui->PC1, &QTabWidget::currentChanged, this, &TFrmCarCheckIn_2020::PC1Change);
    ConnectAction(ui->AutoGbn, &QComboBox::activated, this, &TFrmCarCheckIn_2020::AutoGbnSelect);
    ConnectAction(ui->BtnATClear, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnATClearClick);
    ConnectAction(ui->BtnATReFresh, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnATReFreshClick);
    ConnectAction(ui->BtnMTClear, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnMTClearClick);
    ConnectAction(ui->BtnMTReFresh, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnMTReFreshClick);
    ConnectAction(ui->RecallTarget, &QComboBox::activated, this, &TFrmCarCheckIn_2020::RecallTargetSelect);
    ConnectAction(ui->PhotoSeekF, &QPushButton::clicked, this, [this]() { PhotoSeekFClick(ui->Img_1); });
    ConnectAction(ui->PhotoSeekB, &QPushButton::clicked, this, [this]() { PhotoSeekFClick(ui->Img_2); });
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnExitClick);
    ConnectAction(ui->BtnDataCheck, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnDataCheckClick);
    ConnectAction(ui->BtnCarCheckSend, &QPushButton::clicked, this,
                  &TFrmCarCheckIn_2020::BtnCarCheckSendClick);
    ConnectAction(ui->LBKind, &QListWidget::itemClicked, this, &TFrmCarCheckIn_2020::LBKindClick);
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnCancelClick);
    ConnectAction(ui->BtnInvestSave, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnInvestSaveClick);
    ConnectAction(ui->BtnInvestDel, &QPushButton::clicked, this, &TFrmCarCheckIn_2020::BtnInvestDelClick);

    // Runs after all handlers are connected; the combos react only to activated, which user
    // choices emit, so filling them here triggers none of those handlers.
    FormCreate();
}

TFrmCarCheckIn_2020::~TFrmCarCheckIn_2020()
{
    if (FrmCarCheckIn_2020 == this)
        FrmCarCheckIn_2020 = nullptr;
}

// Exposes the generated form so code outside the class can fill or read its controls.
Ui::TFrmCarCheckIn_2020 &TFrmCarCheckIn_2020::Form()
{
    return *ui;
}

void TFrmCarCheckIn_2020::FormCreate()
{
    fillItems();
    loadCommonCodes();
    ui->InsureName->setCodeList(ui->InsureCode);
    ui->InsureCode->setCodeList(ui->InsureName);
    // The hidden numeric edits start at "0", so an untouched record saves zeros through intOrZero.
    for (QLineEdit *edit : {ui->CompanyCode, ui->Code, ui->ShowEmpNo, ui->JesiModelCode})
        edit->setText(QStringLiteral("0"));
    ui->PhotoFlag->setText(QStringLiteral("00"));
    for (const QString &amount : CarCheckFields::InvestAmounts())
        amountEdit(amount)->setText(QStringLiteral("0"));
    ui->Km->setText(QStringLiteral("0"));

    // The resend code Run starts from; Run and distanceConfirmed rewrite it through the pointer
    // passed in BtnCarCheckSendClick.
    m_updCode = QStringLiteral("N");
    // For this association the window cannot save, only view and send.
    if (dealer().govNo == QLatin1String("45"))
        ui->BtnSave->hide();
    // Places the caption buttons once before the first resize signal arrives.
    PCaptionResize();
}

void TFrmCarCheckIn_2020::fillItems()
{
    // Each list's items and the one chosen at first (-1: none); lists of the same items together.
    const auto fill = [](std::initializer_list<QComboBox *> combos, const QStringList &items, int initial) {
        for (QComboBox *combo : combos) {
            combo->addItems(items);
            combo->setCurrentIndex(initial);
        }
    };
    fill({ui->Gas},
         {QStringLiteral("가솔린"), QStringLiteral("디젤"), QStringLiteral("LPG"),
          QStringLiteral("하이브리드"), QStringLiteral("전기"), QStringLiteral("수소전기"),
          QStringLiteral("기타")},
         -1);
    // An empty first item lets "no warranty" be chosen again after another choice.
    fill({ui->WarrantyType}, {QString(), QStringLiteral("자가보증"), QStringLiteral("보험사보증")}, -1);
    fill({ui->KmGbn,
          ui->EnginChk,
          ui->GearChk,
          ui->MotorRunState,
          ui->SteeringGear,
          ui->SteeringPump,
          ui->SteeringJoint,
          ui->SteeringPowerHPHose,
          ui->SteeringTieloadendballJoint,
          ui->BreakServoState,
          ui->ElectricPowerState,
          ui->ElectricStrMotor,
          ui->ElectricWiperMotor,
          ui->ElectricInsideMotor,
          ui->ElectricRadiatorFanMotor,
          ui->EtcWindowMotorRun,
          ui->HElectricChargInsState,
          ui->HElectricDStCellIsoState,
          ui->HElectricWiringState,
          ui->RepairOutGbn,
          ui->RepairInGbn,
          ui->GlossGbn,
          ui->RoomClearGbn,
          ui->WheelDFrontGbn,
          ui->WheelDBackGbn,
          ui->WheelFrontGbn,
          ui->WheelBackGbn,
          ui->WheelEmGbn,
          ui->TireDFrontGbn,
          ui->TireDBackGbn,
          ui->TireFrontGbn,
          ui->TireBackGbn,
          ui->TireEmGbn,
          ui->ClassGbn},
         kS1, 0);
    fill({ui->KmState}, {QStringLiteral("많음"), QStringLiteral("보통"), QStringLiteral("적음")}, -1);
    fill({ui->FrameNoGbn},
         {QStringLiteral("양호"), QStringLiteral("상이"), QStringLiteral("부식"), QStringLiteral("훼손"),
          QStringLiteral("변조"), QStringLiteral("도말")},
         0);
    fill({ui->TuningGbn}, {QStringLiteral("없음"), QStringLiteral("적법"), QStringLiteral("불법")}, 0);
    fill({ui->TuningItem}, {QStringLiteral("없음"), QStringLiteral("구조"), QStringLiteral("장치")}, 0);
    fill({ui->SpHistory}, {QStringLiteral("없음"), QStringLiteral("침수"), QStringLiteral("화재")}, 0);
    fill({ui->UseChange},
         {QStringLiteral("없음"), QStringLiteral("렌트"), QStringLiteral("리스"), QStringLiteral("영업용")},
         0);
    fill({ui->SagoGbn, ui->SimpleRepairGbn, ui->EtcGasLeak, ui->SunRoopGbn, ui->NaviGbn, ui->OrtherGbn,
          ui->ManualGbn, ui->TripodGbn, ui->JackGbn, ui->SpannerGbn},
         kS8, 0);
    fill({ui->RecallTarget}, {QString(), QStringLiteral("해당없음"), QStringLiteral("해당")}, -1);
    fill({ui->RecallFulfill}, {QString(), QStringLiteral("미이행"), QStringLiteral("이행")}, -1);
    fill({ui->MotorRockerCover, ui->MotorCylinderHead, ui->MotorOilPan, ui->BreakMasterOilleak,
          ui->BreakOilleak},
         kS3, 0);
    fill({ui->MotorOilVolume, ui->MotorCWOilVolume}, kS6, 0);
    fill({ui->MotorCWCylinderGasket, ui->MotorCWWaterPump, ui->MotorCWradiator}, kS5, 0);
    fill({ui->MotorHighCompressPump, ui->PowerClutchAssembly, ui->PowerCVJoint, ui->PowerShaftBearing,
          ui->PowerDifferentialGear},
         kS2, 0);
    // The AT and MT combos start empty; AutoGbnSelect or the refresh buttons later pick one side
    // and clear the other.
    fill({ui->ATOilleak, ui->MTOilleak}, kS3, -1);
    fill({ui->ATOilVolumeSate, ui->MTOilVolumeSate}, kS7, -1);
    fill({ui->ATRunState, ui->MTDevice, ui->MTRunState}, kS1, -1);
    fill({ui->SteeringOilVolumeLeak}, kS4, 0);
    fill({ui->ColorGbn}, {QStringLiteral("무채색"), QStringLiteral("유채색")}, 0);
    fill({ui->ColorItem}, {QString(), QStringLiteral("전체도색"), QStringLiteral("색상변경")}, -1);
    fill({ui->StandardGbn}, {QStringLiteral("기술사회"), QStringLiteral("진단보증협회")}, 0);
    // Both insurer lists start with an empty item and then receive parallel rows in
    // loadCommonCodes, keeping the names and codes at the same index, which setCodeList pairs.
    ui->InsureName->addItem(QString());
    ui->InsureCode->addItem(QString());
    ui->InsureName->setCurrentIndex(-1);
    ui->InsureCode->setCurrentIndex(-1);
}

void TFrmCarCheckIn_2020::loadCommonCodes()
{
    // Without an open data connection the common-code lists stay empty.
    if (!DM || !DM->FDData.isOpen())
        return;
    RunAction(this, [this]() {
        SqlQuery &q = DM->QryData;
        OpenCommonCodes(
            q, {QStringLiteral("003"), QStringLiteral("010"), QStringLiteral("011"), QStringLiteral("014")});
        for (q.first(); !q.eof(); q.next()) {
            const QString group = q.str(QStringLiteral("GroupCode"));
            // Rows are routed by GroupCode: colours, gearbox kinds and insurers.
            if (group == QLatin1String("003")) {
                ui->Color->addItem(q.str(QStringLiteral("CodeName")));
            } else if (group == QLatin1String("010")) {
                ui->AutoGbn->addItem(q.str(QStringLiteral("CodeName")));
            } else if (group == QLatin1String("014")) {
                ui->InsureName->addItem(q.str(QStringLiteral("CodeName")));
                // Name and code come from the same row, which keeps the two insurer lists aligned
                // by index.
                ui->InsureCode->addItem(q.str(QStringLiteral("CodeNo")));
            }
        }
        q.close();
        ui->Color->setCurrentIndex(-1);
        ui->AutoGbn->setCurrentIndex(-1);
        ui->InsureName->setCurrentIndex(-1);
    });
}

void TFrmCarCheckIn_2020::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only. By then the record's fields, TableGbn included, can
    // have been filled in after construction; a later show does not add the marks again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmCarCheckIn_2020::FormShow()
{
    // Only agency records get the read-only map; other records keep their buttons working.
    if (!isAgency(ui->TableGbn->text()))
        return;
    for (QToolButton *b : panelButtons())
        b->setEnabled(false);
    ui->BtnCancel->setEnabled(false);
    // The marks are drawn from the stored position and symbol texts because the disabled buttons
    // no longer take input.
    drawReadOnlyMarks();
}

void TFrmCarCheckIn_2020::drawReadOnlyMarks()
{
    QFont f(QStringLiteral("굴림체"));
    f.setPointSize(12);
    f.setBold(true);
    int n = 0;
    for (const CarCheckPanel::Mark &mark :
         CarCheckPanel::ReadOnlyMarks(ui->CarCheckPosition->text(), ui->CarCheckSymbol->text())) {
        auto *label = new QLabel(mark.letter, ui->GBCarcheck);
        // Labels are named LMark1, LMark2 and so on in the order ReadOnlyMarks returns them.
        label->setObjectName(QStringLiteral("LMark%1").arg(++n));
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
        label->setAlignment(mark.alignment);
        label->setGeometry(mark.rect);
        label->show();
    }
}

void TFrmCarCheckIn_2020::closeEvent(QCloseEvent *event)
{
    hide();
    QDialog::closeEvent(event);
}

void TFrmCarCheckIn_2020::PCaptionResize()
{
    // Right-aligns the caption controls: with a width of 800 and a 60-wide Exit, Exit sits at x
    // 734; a 60-wide Save then goes to 670 and a 100-wide Label3 to 566.
    const int right = ui->PCaption->width();
    ui->BtnExit->move(right - 6 - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnSave->move(ui->BtnExit->x() - 4 - ui->BtnSave->width(), ui->BtnSave->y());
    ui->Label3->move(ui->BtnSave->x() - 4 - ui->Label3->width(), ui->Label3->y());
}

void TFrmCarCheckIn_2020::PC1Change(int index)
{
    // Index 2 is the page holding InvestDay, the same page BtnSaveClick opens for the valuation.
    if (index == 2)
        ui->InvestDay->setFocus();
}

QString TFrmCarCheckIn_2020::value(const QString &name) const
{
    // Used by directSaveValues for every save parameter that has a same-named control.
    return GetControlValue(Controls::find(this, name));
}

QLineEdit *TFrmCarCheckIn_2020::amountEdit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(Controls::find(this, name));
}

// ---- transmission items, recall, insurer ----

void TFrmCarCheckIn_2020::BtnATClearClick()
{
    for (QComboBox *item : autoItems(*ui))
        item->setCurrentIndex(-1);
}

void TFrmCarCheckIn_2020::BtnMTClearClick()
{
    for (QComboBox *item : manualItems(*ui))
        item->setCurrentIndex(-1);
}

void TFrmCarCheckIn_2020::BtnATReFreshClick()
{
    // Refreshing one side clears the other, so only one gearbox group carries states; index 0 is
    // each list's first item.
    BtnMTClearClick();
    for (QComboBox *item : autoItems(*ui))
        item->setCurrentIndex(0);
}

void TFrmCarCheckIn_2020::BtnMTReFreshClick()
{
    BtnATClearClick();
    for (QComboBox *item : manualItems(*ui))
        item->setCurrentIndex(0);
}

void TFrmCarCheckIn_2020::AutoGbnSelect()
{
    // Only the text "수동" picks the manual side; any other text, including an empty one, picks
    // automatic.
    if (ui->AutoGbn->currentText() == QStringLiteral("수동"))
        BtnMTReFreshClick();
    else
        BtnATReFreshClick();
}

void TFrmCarCheckIn_2020::RecallTargetSelect()
{
    // Index -1, 0 or 1 sets the fulfilment list to its empty first item; index 2 leaves it as it
    // is.
    if (ui->RecallTarget->currentIndex() <= 1)
        ui->RecallFulfill->setCurrentIndex(0);
}

// ---- save ----

// The 106 arguments of the record save, by name: the same-named controls unless said.
QHash<QString, QVariant> TFrmCarCheckIn_2020::directSaveValues(const QString &tableGbn) const
{
    CarCheckQueries::Values v;
    // Starts from the same-named controls, and the lines below then override the parameters that
    // need other sources or fixed values.
    for (const QString &name : CarCheckFields::DirectSaveParams())
        v.insert(name, value(name));
    v[QStringLiteral("DirectGbn")] = directGbn(tableGbn);
    // Source "7" always saves company code 1, the value LoadSourceRow requires when it reads such
    // a record back.
    v[QStringLiteral("CompanyCode")] =
        tableGbn == QLatin1String("7") ? 1 : intOrZero(ui->CompanyCode->text());
    v[QStringLiteral("Code")] = intOrZero(ui->Code->text());
    v[QStringLiteral("ShopNo")] = dealer().shopNo;
    v[QStringLiteral("ShopName")] = dealer().shopName;
    v[QStringLiteral("EmpNo")] = intOrZero(ui->ShowEmpNo->text());
    v[QStringLiteral("EmpName")] = GetControlValue(ui->ShowEmpName);
    v[QStringLiteral("JesiYN")] = QStringLiteral("Y");
    v[QStringLiteral("InAmtGbn")] = QString();
    v[QStringLiteral("InAmt")] = 0;
    v[QStringLiteral("Firstday")] = GetControlValue(ui->FirstDay);
    v[QStringLiteral("CarCode")] = intOrZero(ui->CarCode->text());
    v[QStringLiteral("JesiModelCode")] = intOrZero(ui->JesiModelCode->text());
    v[QStringLiteral("ModelCode")] = intOrZero(ui->ModelCode->text());
    v[QStringLiteral("CarKindGbn")] = GetControlValue(ui->CarKind);
    v[QStringLiteral("AutoGbnEtc")] = QString();
    v[QStringLiteral("CarCheck")] = ui->CarCheck->text();
    v[QStringLiteral("Etc")] = ui->Etc->text();
    // The saved text of the masked business number, the same text BtnSaveClick checked.
    v[QStringLiteral("WorkNo")] = ui->WorkNo->savedText();
    v[QStringLiteral("SaveGbn")] = QStringLiteral("저장");
    const QString oldNo = ui->OldCarCheckNo->text();
    // When no earlier number is recorded, the current number is sent as both the old and the new
    // one.
    v[QStringLiteral("OldCarCheckNo")] = oldNo.isEmpty() ? ui->CarCheckNo->text() : oldNo;
    v[QStringLiteral("CarCheckNo")] = ui->CarCheckNo->text();
    v[QStringLiteral("InsureCode")] = ui->InsureCode->currentText();
    return v;
}

void TFrmCarCheckIn_2020::BtnSaveClick()
{
    const QString tableGbn = ui->TableGbn->text();
    // The derived hidden map fields are rebuilt from the captions only for an empty or "1" source;
    // other sources keep what they were loaded with.
    if (tableGbn.isEmpty() || tableGbn == QLatin1String("1"))
        MakeCarCheckDetail();
    if (ui->CarCheckNo->text().trimmed().isEmpty()) {
        message(QStringLiteral("성능번호가 입력되지 않았습니다...."));
        ui->CarCheckNo->setFocus();
        return;
    }
    // The stem names the photo files: BaseNo "12", shop "S1" and number "A7" give
    // "12_S1_A7_01.jpg" and "12_S1_A7_02.jpg".
    const QString stem = ui->BaseNo->text().trimmed() + QLatin1Char('_') + dealer().shopNo +
                         QLatin1Char('_') + ui->CarCheckNo->text().trimmed();
    if (hasPathCharacters(stem)) {
        message(QStringLiteral("점검번호에는 \"/\", \"\\\", \"..\"를 쓸 수 없습니다..\r\r사진 파일 ") +
                stem.toHtmlEscaped() + QStringLiteral("_01.jpg, ") + stem.toHtmlEscaped() +
                QStringLiteral("_02.jpg 의 이름이 됩니다."));
        ui->CarCheckNo->setFocus();
        return;
    }
    static const QStringList noPhotoKinds{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                          QStringLiteral("10")};
    // Photos are handled only for sources outside this list: an empty source, "1", or any other
    // code.
    const bool photos = !noPhotoKinds.contains(tableGbn);
    if (photos && !photoFolderReady())
        return;
    // All ten digits of the business number (blanks inside the mask do not count).
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (!tenDigits.match(ui->WorkNo->savedText().remove(QLatin1Char('-')).trimmed()).hasMatch()) {
        message(QStringLiteral("점검장 사업자 번호를 확인 입력후 진행 해주세요.."));
        ui->WorkNo->setFocus();
        return;
    }
    // The insurer is required only for a dealer's own record with the insurance-backed warranty
    // chosen.
    if (tableGbn.isEmpty() && ui->WarrantyType->currentText() == QStringLiteral("보험사보증") &&
        ui->InsureName->currentText().isEmpty()) {
        message(QStringLiteral("보증보험사를 확인 선택 후 진행 해주세요.."));
        ui->InsureName->setFocus();
        return;
    }
    if (!PastDaysAccepted(
            {{ui->CarCheckDay, QStringLiteral("점검일")}, {ui->FirstDay, QStringLiteral("최초등록일")}}))
        return;
    if (!CheckRequiredInputs(this, 1, 100))
        return;
    if (!askYes(QStringLiteral("성능정보"), QStringLiteral("저장 하시겠습니까?")))
        return;
    // The photo files of the earlier save stay as they are unless the record is stored.
    PhotoStage stage;
    if (photos && !stagePhotos(stage))
        return;

    const bool ok = RunAction(
        this,
        [this, &tableGbn]() {
            // The map string is taken from the captions right before the save, inside the guarded
            // action, so the stored value matches what is shown.
            ui->CarCheck->setText(GetCarCheckString());
            BusyCursor busy;
            CarCheckQueries::SaveDirectRecord(DM->FDGov, directSaveValues(tableGbn));
        },
        kSaveFailed);
    if (!ok)
        return;
    // The staged photo files replace the earlier ones only after the record is stored; a failed
    // commit still leaves the record saved.
    if (!stage.Commit()) {
        message(QStringLiteral("점검기록부는 저장되었으나 사진 폴더에 저장할 수 없습니다..\r\r") +
                PhotoFolder().toHtmlEscaped());
        return;
    }

    // The car record follows the stored record before the photos go out, so that a failed upload
    // leaves the record linked.
    const bool linked = RunAction(
        this,
        [this]() {
            BusyCursor busy;
            CarCheckQueries::LinkCarRecord(DM->FDGov, dealer().shopNo, ui->ShopBaseNo->text().trimmed(),
                                           ui->CarCheckNo->text().trimmed(),
                                           GetControlValue(ui->CarCheckDay));
        },
        QStringLiteral(
            "점검기록부는 저장되었으나 차량 장부의 점검번호와 점검일은 저장되지 않았습니다..\r\r") +
            kSaveFailed);
    if (!linked)
        return;

    bool posted = false;
    {
        BusyCursor busy;
        posted = postPhotos();
    }
    if (!posted) {
        message(QStringLiteral("사진 전송 오류 발생..\r\r확인해 주세요.."));
        return;
    }
    message(QStringLiteral("성공적으로 저장 되었습니다"));
    // This association closes after a save without offering the valuation page.
    if (dealer().govNo == QLatin1String("11")) {
        BtnExitClick();
        return;
    }
    if (askYes(QStringLiteral("산정조사"), QStringLiteral("산정조사내역을 입력 하시겠습니까?"))) {
        ui->PC1->setCurrentIndex(2);
        ui->InvestDay->setFocus();
    } else {
        BtnExitClick();
    }
}

void TFrmCarCheckIn_2020::BtnExitClick()
{
    // The ledger is searched again before the window closes, so it shows the record's new numbers
    // and days.
    RunLedgerSearch();
    close();
}

void TFrmCarCheckIn_2020::BtnDataCheckClick()
{
    // The exchange window gets copies of the texts, not links to these controls, and runs modally.
    auto *send = new TFrmCarcheckSend(dealer());
    Ui::TFrmCarcheckSend &to = send->Form();
    // The record's keys and the car's values, which the exchange's import and send read.
    const std::pair<QLineEdit *, const QLineEdit *> copied[] = {{to.BaseNo, ui->BaseNo},
                                                                {to.ShopBaseNo, ui->ShopBaseNo},
                                                                {to.CarCheckNo, ui->CarCheckNo},
                                                                {to.OldCarNo, ui->OldCarNo},
                                                                {to.JesiModelCode, ui->JesiModelCode},
                                                                {to.JesiModelName, ui->JesiModelName},
                                                                {to.ShowEmpNo, ui->ShowEmpNo},
                                                                {to.ShowEmpName, ui->ShowEmpName},
                                                                {to.CarKind, ui->CarKind},
                                                                {to.CarName, ui->CarName},
                                                                {to.CarCode, ui->CarCode},
                                                                {to.ModelCode, ui->ModelCode},
                                                                {to.ModelName, ui->ModelName},
                                                                {to.DemoNo, ui->DemoNo},
                                                                {to.OldCarCheckNo, ui->OldCarCheckNo},
                                                                {to.TableGbn, ui->TableGbn},
                                                                {to.BuyName, ui->BuyName},
                                                                {to.SaleDay, ui->SaleDay},
                                                                {to.Km, ui->Km},
                                                                {to.MSGCode, ui->MSGCode},
                                                                {to.MSGDetail, ui->MSGDetail},
                                                                {to.CheckSendDay, ui->CheckSendDay},
                                                                {to.FirstDay, ui->FirstDay},
                                                                {to.FrameNo, ui->FrameNo},
                                                                {to.CheckStartDay, ui->CheckStartDay},
                                                                {to.CheckEndDay, ui->CheckEndDay},
                                                                {to.CompanyCode, ui->CompanyCode},
                                                                {to.Ver, ui->Ver},
                                                                {to.WorkNo, ui->WorkNo},
                                                                {to.EnginType, ui->MotorForm}};
    for (const auto &[edit, from] : copied)
        edit->setText(from->text());
    // The source is a combo here but an edit in the exchange window, so its current text is
    // copied.
    to.AutoGbn->setText(ui->AutoGbn->currentText());
    to.Color->setText(ui->Color->currentText());
    // The standard is passed on only when a valuation day has been entered.
    if (!GetControlValue(ui->InvestDay).isEmpty())
        to.StandardGbn->setText(ui->StandardGbn->currentText());
    send->exec();
}

void TFrmCarCheckIn_2020::BtnCarCheckSendClick()
{
    // The warranty combo is added by hand because only the entry form has it and ControlsOf does
    // not read it.
    CarCheckTransmit::SendControls controls = CarCheckTransmit::ControlsOf(*ui);
    controls.warrantyType = ui->WarrantyType;
    // An accepted send ends the window as cancelled: the opener's search after OK does not run again.
    CarCheckTransmit::Run({this, controls, CarCheckSendList::Sender::Entry, &m_updCode,
                           [this]() { BtnCarCheckSendClick(); }, [this]() { reject(); }},
                          dealer());
}

// ---- body-panel map ----

QList<QToolButton *> TFrmCarCheckIn_2020::panelButtons() const
{
    QList<QToolButton *> buttons;
    // The order of PanelButtons is what ties each caption to its place in CarCheckPanel's strings.
    for (const CarCheckPanel::Button &b : CarCheckPanel::PanelButtons())
        buttons.append(findChild<QToolButton *>(QLatin1String(b.name)));
    return buttons;
}

QStringList TFrmCarCheckIn_2020::captions() const
{
    QStringList list;
    for (QToolButton *b : panelButtons())
        list.append(b->text());
    return list;
}

void TFrmCarCheckIn_2020::applyCaptions(const QStringList &list)
{
    const QList<QToolButton *> buttons = panelButtons();
    // Copies up to the shorter of the two lengths; extra entries on either side are ignored.
    for (qsizetype i = 0; i < buttons.size() && i < list.size(); ++i)
        buttons[i]->setText(list.at(i));
}

void TFrmCarCheckIn_2020::SB1Click(QToolButton *button)
{
    QListWidget *list = ui->LBKind;
    const std::array<const QToolButton *, 5> rightEdge{ui->SBR2, ui->SBR31, ui->SBR32, ui->SBR6, ui->SBR8};
    const bool atRightEdge = std::find(rightEdge.begin(), rightEdge.end(), button) != rightEdge.end();
    // The right-edge buttons all open the list at one column, 14 pixels right of SBR142.
    const int left = atRightEdge ? ui->SBR142->x() + 14 : button->x();
    int top = 0;
    // The list's bottom edge lands below the button: a button at y 100 and height 20 with a
    // 150-high list gives a top of 100 + 20 + 70 - 150 = 40. Buttons below SB19 all use SB102's
    // bottom plus 50 instead.
    if (button->y() > ui->SB19->y())
        top = ui->SB102->y() + ui->SB102->height() + 50 - list->height();
    else if (button == ui->SB5)
        top = button->y() + button->height() + 80 - list->height();
    else
        top = button->y() + button->height() + 70 - list->height();
    list->move(left, top);
    list->show();
    list->raise();
    list->setFocus();
    // Remembered so that LBKindClick knows which button takes the chosen kind.
    m_current = button;
    ui->SBName->setText(button->objectName());
    ui->SBHint->setText(Controls::hint(button));
}

void TFrmCarCheckIn_2020::LBKindClick()
{
    QListWidgetItem *item = ui->LBKind->currentItem();
    // Only the first character of the item becomes the caption, so an item whose text starts with
    // a letter gives that one letter.
    if (m_current && item)
        m_current->setText(item->text().left(1));
    ui->LBKind->hide();
}

void TFrmCarCheckIn_2020::BtnCancelClick()
{
    // The clear mode empties every caption and the hidden map fields.
    SetCarCheckString(QString(), QStringLiteral("CarCheckAllClear"));
}

QString TFrmCarCheckIn_2020::GetCarCheckString() const
{
    return CarCheckPanel::GetCarCheckString(captions());
}

void TFrmCarCheckIn_2020::MakeCarCheckDetail()
{
    // Fills the hidden map fields from the current captions; BtnSaveClick calls it before saving
    // for empty and "1" sources.
    const CarCheckPanel::Detail d = CarCheckPanel::MakeCarCheckDetail(captions());
    ui->DetailCarCheck->setText(d.detailCarCheck);
    ui->CarCheckPosition->setText(d.carCheckPosition);
    ui->CarCheckSymbol->setText(d.carCheckSymbol);
    ui->CarCheckGbn1->setText(d.carCheckGbn1);
    ui->CarCheckGbn2->setText(d.carCheckGbn2);
}

void TFrmCarCheckIn_2020::SetCarCheckString(const QString &value, const QString &mode)
{
    // Round trip: the captions are read, changed by CarCheckPanel in the mode given, and written
    // back in the same button order.
    QStringList list = captions();
    CarCheckPanel::SetCarCheckString(list, value, mode);
    applyCaptions(list);
    // The clear mode also forgets the map string and the last clicked button's name and hint.
    if (mode == QLatin1String("CarCheckAllClear")) {
        ui->CarCheck->clear();
        ui->SBName->clear();
        ui->SBHint->clear();
    }
}
