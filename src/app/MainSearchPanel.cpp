/*
 * Runs the main window's search panel. Each visible name combo box has a code combo box in the
 * hidden hiddenCodes frame, and the two are kept at the same index, so a chosen name maps to its
 * code by position. Choosing a maker refills the cars, and choosing a car refills the models,
 * through MainRules::CatalogueItems on the data module's query. Only user choices (activated)
 * start this cascade, so the programmatic index changes here do not. Fields takes a snapshot of
 * the inputs for the main window's search, and ResetPeriod, SetStaff and BtnCancelClick reset
 * parts of it.
 */
#include "app/MainSearchPanel.h"
#include "ui_MainSearchPanel.h"

#include "app/MainRules.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/Clock.h"

#include <QDate>
#include <QSignalBlocker>

MainSearchPanel::MainSearchPanel(QWidget *parent) : QFrame(parent), ui(new Ui::MainSearchPanel)
{
    ui->setupUi(this);
    // The code combo boxes stay hidden; they exist only to hold codes aligned with the visible
    // names.
    ui->hiddenCodes->hide();
    ui->MakerName->setCodeList(ui->MakerCode);
    ui->CarName->setCodeList(ui->CarCode);
    ui->ModelName->setCodeList(ui->ModelCode);
    ui->EmpName->setCodeList(ui->EmpNo);

    ConnectAction(ui->LNow, &Label::clicked, this, &MainSearchPanel::LNowClick);
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &MainSearchPanel::BtnCancelClick);
    // activated fires only on user choice, not on setCurrentIndex, so the index syncing below does
    // not loop.
    ConnectAction(ui->MakerName, qOverload<int>(&QComboBox::activated), this,
                  &MainSearchPanel::MakerNameChange);
    ConnectAction(ui->CarName, qOverload<int>(&QComboBox::activated), this, &MainSearchPanel::CarNameChange);
    ConnectAction(ui->ModelName, qOverload<int>(&QComboBox::activated), this,
                  &MainSearchPanel::ModelNameChange);
    ConnectAction(ui->EmpName, qOverload<int>(&QComboBox::activated), this, &MainSearchPanel::EmpNameChange);
    for (DatePicker *picker : {ui->DPStartDay, ui->DPEndDay})
        picker->setPairedWrites(DatePicker::WriteOnChange);
}

MainSearchPanel::~MainSearchPanel() = default;

Label *MainSearchPanel::AlarmLabel() const
{
    return ui->LAlarm;
}

QLineEdit *MainSearchPanel::PrgVer() const
{
    return ui->PrgVer;
}

MainSearchFields MainSearchPanel::Fields() const
{
    MainSearchFields f;
    f.oldCarNo = GetControlValue(ui->OldCarNo);
    f.oldCarNoText = ui->OldCarNo->text();
    f.jesiModelName = GetControlValue(ui->JesiModelName);
    f.makerCode = GetControlValue(ui->MakerCode);
    f.carCode = GetControlValue(ui->CarCode);
    f.modelCode = GetControlValue(ui->ModelCode);
    // An index of -1, as left after clear, SetStaff or the cancel button, reports the field as not
    // chosen.
    f.carNameChosen = ui->CarName->currentIndex() >= 0;
    f.modelNameChosen = ui->ModelName->currentIndex() >= 0;
    f.empName = GetControlValue(ui->EmpName);
    f.empNo = GetControlValue(ui->EmpNo);
    // The full staff lists are copied so that a caller can match a name to its number by position.
    for (int i = 0; i < ui->EmpName->count(); ++i)
        f.empNames << ui->EmpName->itemText(i);
    for (int i = 0; i < ui->EmpNo->count(); ++i)
        f.empNos << ui->EmpNo->itemText(i);
    f.startDay = GetControlValue(ui->StartDay);
    f.endDay = GetControlValue(ui->EndDay);
    return f;
}

void MainSearchPanel::Focus(MainSearchField field)
{
    switch (field) {
    case MainSearchField::OldCarNo:
        ui->OldCarNo->setFocus();
        break;
    case MainSearchField::EmpName:
        ui->EmpName->setFocus();
        break;
    case MainSearchField::StartDay:
        ui->StartDay->setFocus();
        break;
    case MainSearchField::EndDay:
        ui->EndDay->setFocus();
        break;
    }
}

void MainSearchPanel::SelectEmployee(const QString &empName)
{
    // An unknown name gives -1 from findText, which clears both selections.
    ui->EmpName->setCurrentIndex(ui->EmpName->findText(empName));
    ui->EmpNo->setCurrentIndex(ui->EmpName->currentIndex());
}

// The two lists must line up position by position, because selections are mirrored by index; both
// end with nothing selected.
void MainSearchPanel::SetStaff(const QStringList &empNos, const QStringList &empNames)
{
    ui->EmpNo->clear();
    ui->EmpName->clear();
    ui->EmpNo->addItems(empNos);
    ui->EmpName->addItems(empNames);
    ui->EmpName->setCurrentIndex(-1);
    ui->EmpNo->setCurrentIndex(-1);
}

void MainSearchPanel::FillMakers()
{
    ui->MakerCode->clear();
    ui->MakerName->clear();
    // A blank first entry in both lists keeps the indices aligned and lets the user choose no
    // maker.
    ui->MakerCode->addItem(QString());
    ui->MakerName->addItem(QString());
    for (const auto &[code, name] :
         MainRules::CatalogueItems(DM->QryData, MainRules::Catalogue::Makers, {})) {
        ui->MakerCode->addItem(code);
        ui->MakerName->addItem(name);
    }
}

void MainSearchPanel::ResetPeriod()
{
    {
        // The blockers are scoped to this block, so the pickers' change signals are silenced while
        // their dates are set and work again before the text fields are cleared.
        const QSignalBlocker b1(ui->DPStartDay), b2(ui->DPEndDay);
        ui->DPStartDay->setDate(Clock::today());
        ui->DPEndDay->setDate(Clock::today());
    }
    ui->StartDay->clear();
    ui->EndDay->clear();
}

void MainSearchPanel::fillCatalogue(ComboBox *codes, ComboBox *names, MainRules::Catalogue list,
                                    const QString &parent)
{
    codes->clear();
    names->clear();
    codes->addItem(QString());
    names->addItem(QString());
    // With no maker code, as when the blank entry is chosen, only the blank item is left and no
    // query runs; the maker code is checked even when models are being filled.
    if (ui->MakerCode->currentText().isEmpty())
        return;
    RunAction(this, [&]() {
        for (const auto &[code, name] : MainRules::CatalogueItems(DM->QryData, list, parent)) {
            codes->addItem(code);
            names->addItem(name);
        }
    });
}

// Choosing maker index 3 selects code index 3, whose text becomes the parent for the car query;
// the model lists are emptied until a car is chosen.
void MainSearchPanel::MakerNameChange(int index)
{
    ui->MakerCode->setCurrentIndex(index);
    ui->ModelCode->clear();
    ui->ModelName->clear();
    fillCatalogue(ui->CarCode, ui->CarName, MainRules::Catalogue::Cars, ui->MakerCode->currentText());
}

void MainSearchPanel::CarNameChange(int index)
{
    // The car codes and names were filled together behind one blank entry, so the same index
    // selects the matching code.
    ui->CarCode->setCurrentIndex(index);
    fillCatalogue(ui->ModelCode, ui->ModelName, MainRules::Catalogue::Models, ui->CarCode->currentText());
}

void MainSearchPanel::ModelNameChange(int index)
{
    ui->ModelCode->setCurrentIndex(index);
}

void MainSearchPanel::EmpNameChange(int index)
{
    ui->EmpNo->setCurrentIndex(index);
}

void MainSearchPanel::LNowClick()
{
    // An eight-digit year-month-day text, written into both period fields.
    const QString today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    ui->StartDay->setText(today);
    ui->EndDay->setText(today);
}

void MainSearchPanel::BtnCancelClick()
{
    ClearFormInputs(this, 100, 100);
    // After the general clear, both staff selections are set to none and the car and model lists
    // are emptied; the maker list is kept.
    ui->EmpName->setCurrentIndex(-1);
    ui->EmpNo->setCurrentIndex(-1);
    for (ComboBox *c : {ui->CarCode, ui->CarName, ui->ModelCode, ui->ModelName})
        c->clear();
}
