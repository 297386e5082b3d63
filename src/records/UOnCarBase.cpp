/*
 * A modal, frameless dialog that edits one car listing of the logged-in dealer, in the variant
 * given by Twin. The constructor builds the option panel and the photo pane(s), connects the
 * controls and runs FormCreate, which fills the lists and limits the inputs. The opener fills the
 * dialog through FillListing with values from ReadListingEditorValues. The first show loads the
 * photo upload page(s). BtnSaveClick checks the car code, asks for confirmation, binds every field
 * to the listing-save call and runs it, then AfterSave and done(1) follow. m_optionsFilling keeps
 * the option list's change handler quiet while FillListing ticks items.
 */
#include "records/UOnCarBase.h"

#include "app/UMain.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/USeek.h"
#include "lib/WindowInput.h"
#include "platform/AppConfig.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/CarOptionPanel.h"
#include "records/ListingNotify.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "records/UOnCarBaseQueries.h"
#include "records/UOnCarRules.h"
#include "ui_UOnCarBase.h"
#include "widgets/CheckListBox.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "widgets/WebPane.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <utility>

namespace {

// This is the memo text written by the accident check box; FillListing ticks the box only when the
// stored memo equals it.
const QString kNoAccident = QStringLiteral("무사고");

// True when the user typed a text into edit since this was last asked (the typing is then forgotten).
bool editedAndFilled(QLineEdit *edit)
{
    // A field left untouched or cleared starts no lookup. Resetting the flag means that leaving
    // the field again without typing does not repeat the pick.
    const bool edited = edit->isModified() && !edit->text().trimmed().isEmpty();
    edit->setModified(false);
    return edited;
}

} // namespace

TOnCarBase::TOnCarBase(const Dealer &loggedIn, Twin twin, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), m_twin(twin), ui(std::make_unique<Ui::TOnCarBase>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    ui->PCaption->setMovesWindow(true);
    // The option panel ties the check list, the option combo and the CarOption text together;
    // FormCreate loads it and BtnSaveClick stores it.
    m_options = std::make_unique<CarOptionPanel>(ui->CLBCarOption, ui->CBCarOption, ui->CarOption, 176);
    ui->EmpName->setCodeList(ui->EmpNo);
    ui->EmpNo->setCodeList(ui->EmpName);
    // The photo pane takes the WB1Host placeholder's place and geometry on the photo tab. The
    // placeholder is hidden and the failure label is raised above the pane so that
    // ShowPhotoFailure can show the label in the pane's place.
    m_wb1 = WebPane::create(ui->TabPhoto);
    m_wb1->setObjectName(QStringLiteral("WB1"));
    m_wb1->setGeometry(ui->WB1Host->geometry());
    ui->WB1Host->hide();
    ui->LPhotoFail->raise();
    ConnectAction(m_wb1, &WebPane::loadFinished, this, &TOnCarBase::PhotoPageLoaded);
    // Only the OnCarIn variant gets the pane for several photos; m_wvBrowser1 stays null
    // otherwise, and showEvent touches it only for that variant.
    if (m_twin == Twin::OnCarIn) {
        m_wvBrowser1 = WebPane::create(ui->WVWindowParent1);
        m_wvBrowser1->setObjectName(QStringLiteral("WVBrowser1"));
    }
    connectControls();
    FormCreate();
}

TOnCarBase::~TOnCarBase() = default;

RadioGroup *TOnCarBase::DemoYN() const
{
    return ui->DemoYN;
}

int TOnCarBase::OptionCount() const
{
    return m_options->count();
}

void TOnCarBase::connectControls()
{
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TOnCarBase::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The box only writes the memo; a memo typed by hand ticks the box only on the next
    // FillListing.
    ConnectAction(ui->CBSago, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            ui->SagoMemo->setText(kNoAccident);
        else
            ui->SagoMemo->clear();
    });
    // itemChanged also fires while FillListing ticks items; CarOptionChanged ignores it then.
    ConnectAction(ui->CLBCarOption, &QListWidget::itemChanged, this,
                  [this](QListWidgetItem *item) { CarOptionChanged(ui->CLBCarOption->row(item)); });
    ConnectAction(ui->TPager1, &QTabWidget::currentChanged, this, &TOnCarBase::TPager1Change);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TOnCarBase::PCaptionResize);
    ConnectAction(ui->LCarName, &Label::pressed, this, &TOnCarBase::LCarNameMouseDown);
    ConnectAction(ui->LModelName, &Label::pressed, this, &TOnCarBase::LModelNameMouseDown);
    ConnectAction(ui->LGradeName, &Label::pressed, this, &TOnCarBase::LGradeNameMouseDown);
    // A name typed in looks itself up on leaving its field.
    ConnectAction(ui->CarName, &Edit::exited, this, [this]() {
        if (editedAndFilled(ui->CarName))
            LCarNameMouseDown();
    });
    ConnectAction(ui->ModelName, &Edit::exited, this, [this]() {
        if (editedAndFilled(ui->ModelName))
            LModelNameMouseDown();
    });
    ConnectAction(ui->GradeName, &Edit::exited, this, [this]() {
        if (editedAndFilled(ui->GradeName))
            LGradeNameMouseDown();
    });
    // The panel is told when the list is pressed and stores the ticks into its text when focus
    // leaves; BtnSaveClick stores again before binding.
    ConnectAction(ui->CLBCarOption, &CheckListBox::pressed, this, [this]() { m_options->mark(); });
    ConnectAction(ui->CLBCarOption, &CheckListBox::exited, this, [this]() { m_options->store(); });
    // F1 saves, Escape closes, Enter moves on from every control but the caption buttons.
    WindowKeys keys;
    keys.save = [this]() { BtnSaveClick(); };
    // F1 saves only while the save button is enabled, which TPager1Change allows on the first tab
    // only.
    keys.saveAllowed = [this]() { return ui->BtnSave->isEnabled(); };
    keys.close = [this]() { reject(); };
    keys.enterMovesOn = true;
    keys.enterStays = {ui->BtnSave, ui->BtnExit};
    InstallWindowKeys(this, keys);
}

void TOnCarBase::FormCreate()
{
    FillStaffLists({ui->EmpName}, {ui->EmpNo});

    m_options->load({{QStringLiteral("003"), ui->Color},
                     {QStringLiteral("010"), ui->AutoGbn},
                     {QStringLiteral("011"), ui->Gas}});
    ui->CBLpg->setCurrentIndex(0);

    // The lengths of the listing's text columns the inputs are saved to: a longer text could never
    // be saved.
    const std::pair<QLineEdit *, int> textColumns[] = {
        {ui->CarName, 100},  {ui->ModelName, 100},  {ui->GradeName, 100}, {ui->CarCheckNo, 30},
        {ui->SagoMemo, 500}, {ui->ArrearBigo, 200}, {ui->LineDemo, 200}};
    // With maxLength set, typing stops at the column length instead of the save failing.
    for (const auto &[edit, length] : textColumns)
        edit->setMaxLength(length);
    // Inputs saved to whole-number (INT) columns: at most nine digits. Number inputs and their digits:
    // the mileage and the counts as far as the save accepts them (9,999,999 km, 999), the price as its
    // column holds it.
    const std::pair<QLineEdit *, int> numberColumns[] = {
        {ui->Km, 7}, {ui->DemoAmt, 9}, {ui->AttachCnt, 3}, {ui->MortgageCnt, 3}};
    // Each validator accepts up to that many digits with commas anywhere, and also the empty text.
    // For Km, "1,234,567" passes and "12345678" does not. Each validator is parented to the
    // dialog.
    for (const auto &[edit, digits] : numberColumns) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("(,*[0-9]){0,%1},*").arg(digits)), this));
    }

    // For OnCarIn with association "45", the second tab is hidden.
    if (m_twin == Twin::OnCarIn && dealer().govNo == QLatin1String("45"))
        ui->TPager1->setTabVisible(1, false);
    ui->TPager1->setCurrentIndex(0);
}

void TOnCarBase::FillListing(const QHash<QString, QString> &values)
{
    // The flag stays set across every PutControlValue and the ticking, so no option change handled
    // in between overwrites CarDetailOption.
    m_optionsFilling = true;
    for (auto it = values.begin(); it != values.end(); ++it)
        PutControlValue(this, it.key(), it.value());
    ui->CBSago->setChecked(values.value(QStringLiteral("SagoMemo")).trimmed() == kNoAccident);
    m_options->tickFrom(values.value(QStringLiteral("CarOption")),
                        values.value(QStringLiteral("CarDetailOption")));
    m_optionsFilling = false;
}

void TOnCarBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FirstShown lets the rest run only on the first show, so showing the dialog again does not
    // reload the pages.
    if (!FirstShown(this, &m_shown))
        return;
    if (ui->CarOption->text().isEmpty())
        m_options->clearFlags();
    m_wb1->setSilent(true);
    const QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("photo"));
    const QString empNo = ui->EmpNo->currentText();
    // One key, built from the listing number, today's date, the shop and the staff number, serves
    // both photo pages.
    const QString key =
        OnCar::PhotoKeyFromSettings(ui->DemoNo->text(), Clock::today(), dealer().shopNo, empNo);
    m_photoUrl = OnCar::PhotoPageUrl(host, QStringLiteral("cs_photo_up.html"), ui->DemoNo->text(),
                                     dealer().shopNo, empNo, key);
    // An empty URL means the connection settings are missing; the failure text names them instead
    // of loading a page.
    if (m_photoUrl.isEmpty())
        ShowPhotoFailure(QStringLiteral("사진 등록 화면의 접속 정보가 설정되어 있지 않습니다.\n\n"
                                        "pelmora.conf [hosts] photo, [photo] key_word, key_separator"));
    else
        m_wb1->navigate(m_photoUrl);
    // The several-photo URL is shown in sUrl even when it is empty; the pane is sized to fill its
    // host and navigates only when the URL is not empty.
    if (m_twin == Twin::OnCarIn) {
        const QUrl several = OnCar::PhotoPageUrl(host, QStringLiteral("cs_photo_muti_up.html"),
                                                 ui->DemoNo->text(), dealer().shopNo, empNo, key);
        ui->sUrl->setText(several.toString());
        m_wvBrowser1->setSilent(true);
        m_wvBrowser1->setGeometry(ui->WVWindowParent1->rect());
        if (!several.isEmpty())
            m_wvBrowser1->navigate(several);
    }
    ui->TPager1->setCurrentIndex(0);
}

void TOnCarBase::PhotoPageLoaded(bool ok)
{
    // A failed load replaces the pane with the retry message; a successful one hides any earlier
    // failure text.
    if (ok) {
        ui->LPhotoFail->hide();
        m_wb1->show();
    } else {
        ShowPhotoFailure(QStringLiteral("사진 등록 화면을 열 수 없습니다.\n\n조금후에 다시 하세요."));
    }
}

void TOnCarBase::ShowPhotoFailure(const QString &text)
{
    m_wb1->hide();
    ui->LPhotoFail->setText(text);
    ui->LPhotoFail->show();
}

void TOnCarBase::PCaptionResize()
{
    PlaceFromRight(ui->PCaption, {ui->BtnExit, ui->BtnSave});
}

void TOnCarBase::TPager1Change()
{
    // Saving is possible only on the first tab; the other tabs hold the photo pages.
    ui->BtnSave->setEnabled(ui->TPager1->currentIndex() == 0);
}

// --- picks ---

void TOnCarBase::LCarNameMouseDown()
{
    // A successful pick fills the listed fields and goes straight on to the model pick, so
    // choosing a car name leads on to the model and then the grade.
    const int result = PickRegisterCarName(
        this, dealer(), {ui->JesiModelCode, ui->CarCode, ui->CarName, ui->CarKind, ui->Numcc, nullptr},
        ui->CarName->text(), QString());
    // A cancelled or failed pick clears the name and puts focus back on it; only NotFound also
    // shows the message.
    if (result != TFrmSeek::Picked) {
        if (result == TFrmSeek::NotFound)
            StyledShowMessage(QStringLiteral("확인하시고 다시한번 입력하세요, !!\r\r조합에 연락하세요.."));
        ui->CarName->clear();
        ui->CarName->setFocus();
        return;
    }
    LModelNameMouseDown();
}

void TOnCarBase::LModelNameMouseDown()
{
    // The model list depends on CarCode, just as the grade list depends on ModelCode, so each pick
    // refuses to open until the level above it is chosen.
    if (ui->CarCode->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("차명을 먼저 선택하셔야 조회 하실수 있슴니다 "));
        return;
    }
    if (PickCodeAndName(this, dealer(), QStringLiteral("세부모델조회"), ui->CarCode->text(), ui->ModelCode,
                        "ModelCode", ui->ModelName, "ModelName"))
        ui->GradeName->setFocus();
}

void TOnCarBase::LGradeNameMouseDown()
{
    if (ui->ModelCode->text().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("모델명을 먼저 선택하셔야 조회 하실수 있슴니다 "));
        return;
    }
    if (PickCodeAndName(this, dealer(), QStringLiteral("모델등급조회"), ui->ModelCode->text(), ui->GradeCode,
                        "GradeCode", ui->GradeName, "GradeName"))
        ui->AutoGbn->setFocus();
}

// --- options ---

void TOnCarBase::CarOptionChanged(int row)
{
    if (m_optionsFilling)
        return;
    // The detail text is replaced only when the panel answers a text for that row.
    if (const std::optional<QString> detail = m_options->ticked(row))
        ui->CarDetailOption->setText(*detail);
}

// --- save ---

void TOnCarBase::BtnSaveClick()
{
    // The car code is checked before the confirmation, so an unacceptable listing never reaches
    // the dialog.
    if (!OnCar::CarCodeAccepted(ui->CarCode->text(), ui->sState->text())) {
        StyledShowMessage(QStringLiteral("광고차명을 입력해 주세요..."));
        ui->CarName->setFocus();
        return;
    }
    // Only the "확인" answer (mrYes) goes on to save.
    if (DM->MessageDialogOpen(QStringLiteral("수정확인"),
                              QStringLiteral("<FONT face=\"@굴림체\">매물 정보를 수정 합니다.</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    // The save runs inside RunAction, and the busy cursor lasts only as long as this lambda.
    const auto save = [&]() {
        BusyCursor busy;
        // The ticks are stored into CarOption first, because its text is bound below.
        m_options->store();
        const QString jesiNumcc = ui->JesiNumcc->text().trimmed();
        // JesiNumcc is used unless it is empty or "0"; for example, with JesiNumcc "0" and Numcc
        // "1998", the value "1998" is saved.
        const QString numcc =
            jesiNumcc.isEmpty() || jesiNumcc == QLatin1String("0") ? ui->Numcc->text() : jesiNumcc;
        // The shared query DM->QryGov is closed at the end of every run.
        SqlQuery &q = DM->QryGov;
        OnCarBaseQueries::AddListingSaveCall(q);
        q.bind(QStringLiteral("GovNo"), dealer().govNo);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.bind(QStringLiteral("BaseNo"), ui->BaseNo->text());
        q.bind(QStringLiteral("GoodNo"), ui->GoodNo->text());
        q.bind(QStringLiteral("DemoNo"), ui->DemoNo->text());
        q.bind(QStringLiteral("EmpNo"), ui->EmpNo->currentText());
        q.bind(QStringLiteral("EmpName"), ui->EmpName->currentText());
        q.bind(QStringLiteral("JesiModelCode"), WholeNumber(ui->JesiModelCode->text()));
        q.bind(QStringLiteral("CarCode"), WholeNumber(ui->CarCode->text()));
        q.bind(QStringLiteral("CarName"), ui->CarName->text());
        q.bind(QStringLiteral("ModelCode"), WholeNumber(ui->ModelCode->text()));
        q.bind(QStringLiteral("ModelName"), ui->ModelName->text());
        q.bind(QStringLiteral("GradeCode"), ui->GradeCode->text());
        q.bind(QStringLiteral("GradeName"), ui->GradeName->text());
        q.bind(QStringLiteral("AutoGbn"), ui->AutoGbn->currentText());
        q.bind(QStringLiteral("Gas"), ui->Gas->currentText());
        q.bind(QStringLiteral("Color"), ui->Color->currentText());
        q.bind(QStringLiteral("YYMM"), GetControlValue(ui->YYMM));
        q.bind(QStringLiteral("Km"), GetControlValue(ui->Km));
        q.bind(QStringLiteral("DemoAmt"), GetControlValue(ui->DemoAmt));
        q.bind(QStringLiteral("CarCheckNo"), ui->CarCheckNo->text());
        q.bind(QStringLiteral("SagoMemo"), ui->SagoMemo->text());
        q.bind(QStringLiteral("AttachCnt"), GetControlValue(ui->AttachCnt));
        q.bind(QStringLiteral("MortgageCnt"), GetControlValue(ui->MortgageCnt));
        q.bind(QStringLiteral("ArrearBigo"), ui->ArrearBigo->text());
        q.bind(QStringLiteral("CarOption"), ui->CarOption->text());
        q.bind(QStringLiteral("CarDetailOption"), ui->CarDetailOption->toPlainText());
        // Item 0 saves "Y"; any other item, or none chosen, saves "N".
        q.bind(QStringLiteral("DemoYN"),
               ui->DemoYN->itemIndex() == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        q.bind(QStringLiteral("Numcc"), WholeNumber(numcc));
        q.bind(QStringLiteral("State"), ui->sState->text());
        q.bind(QStringLiteral("LineDemo"), ui->LineDemo->text());
        // The procedure answers a row; the editor of the ledger opens it as a query, the other runs it.
        if (m_twin == Twin::OnCarIn)
            q.open();
        else
            q.exec();
        q.close();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage()))) {
        return;
    }
    StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"));
    AfterSave();
    done(1);
}

void TOnCarBase::AfterSave()
{
    // Only the OnCarIn variant syncs the listing after a save.
    if (m_twin == Twin::OnCarIn)
        ListingSync(ui->DemoNo->text());
}

// --- the openers' values ---

std::optional<QHash<QString, QString>> ReadListingEditorValues(const QString &demoNo, const QString &goodNo,
                                                               const Dealer &dealer)
{
    QHash<QString, QString> values;
    const auto take = [&values](const SqlQuery &row) {
        const QStringList fields = row.fieldNames();
        for (int i = 0; i < fields.size(); ++i)
            values.insert(fields.at(i), row.value(i).toString());
    };
    SqlQuery listing(&DM->FDGov);
    // The listing number is trimmed; without a listing the editor cannot open, so nullopt is
    // returned.
    OnCarBaseQueries::OpenListing(listing, demoNo.trimmed(), dealer.shopNo);
    if (listing.isEmpty())
        return std::nullopt;
    // The register log's mileage of this car: the dealer's newest lookup of that plate or VIN.
    const bool byGood = !goodNo.trimmed().isEmpty();
    SqlQuery record(&DM->FDGov);
    OnCarBaseQueries::OpenListingRecord(record, byGood, byGood ? goodNo.trimmed() : demoNo.trimmed(),
                                        dealer.shopNo);
    // A listing without a register record also yields nullopt.
    if (record.isEmpty())
        return std::nullopt;
    // The record's fields are read first and the listing's second, so on a shared field name the
    // listing's value wins.
    take(record);
    take(listing);
    return values;
}
