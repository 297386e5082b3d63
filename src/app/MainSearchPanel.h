#pragma once

#include <QFrame>
#include <QStringList>
#include <memory>

namespace Ui {
class MainSearchPanel;
}
class ComboBox;
class Label;
namespace MainRules {
enum class Catalogue;
}
class QLineEdit;

// The shared search panel's fields as the windows that search by it read them: edits trimmed, days
// "YYYYMMDD" or empty (GetControlValue); empty without a main window.
struct MainSearchFields
{
    QString oldCarNo;     // OldCarNo, trimmed
    QString oldCarNoText; // OldCarNo as typed
    QString jesiModelName;
    QString makerCode;
    QString carCode;
    QString modelCode;
    bool carNameChosen = false;   // CarName has an item chosen
    bool modelNameChosen = false; // ModelName has an item chosen
    QString empName;
    QString empNo;
    QStringList empNames; // the items of EmpName, in order
    QStringList empNos;   // the items of EmpNo, in step with empNames
    QString startDay;
    QString endDay;
};

// The search-panel fields a window puts the cursor in when a search lacks them.
enum class MainSearchField
{
    OldCarNo,
    EmpName,
    StartDay,
    EndDay
};

// The main window's search panel P1: plate, car name, maker / car / model from the catalogue, staff
// member and period, each name list with its hidden code list in step. The panel also carries the
// notice alarm and the program's version, where the window's design puts them.
class MainSearchPanel : public QFrame
{
    Q_OBJECT

public:
    explicit MainSearchPanel(QWidget *parent = nullptr);
    ~MainSearchPanel() override;

    MainSearchFields Fields() const;
    void Focus(MainSearchField field);
    // Chooses that staff member (none when not listed) and the number in step.
    void SelectEmployee(const QString &empName);
    // The staff lists, none chosen; empty lists empty them.
    void SetStaff(const QStringList &empNos, const QStringList &empNames);
    // The makers of the catalogue, after an empty first item.
    void FillMakers();
    // Both pickers on today, both day edits empty.
    void ResetPeriod();

    // Handlers of the panel's controls.
    void MakerNameChange(int index);
    void CarNameChange(int index);
    void ModelNameChange(int index);
    void EmpNameChange(int index);
    void LNowClick();
    void BtnCancelClick();

    Label *AlarmLabel() const;
    QLineEdit *PrgVer() const;

private:
    // Empties a name list and its code list to one empty item and, with a maker chosen, fills them with
    // the catalogue's list under parent.
    void fillCatalogue(ComboBox *codes, ComboBox *names, MainRules::Catalogue list, const QString &parent);

    const std::unique_ptr<Ui::MainSearchPanel> ui;
};
