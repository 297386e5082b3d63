#pragma once

#include "app/MainSearchPanel.h"
#include "data/Dealer.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TFrmMain;
}
class ChildWindowTabs;
class CommandBar;
class QLabel;
class QTimer;
class StartPage;
class TChildForm;
class TLedgerForm;
enum class LedgerState;
class WebPane;
namespace StartupChecks {
enum class Wave;
}

// The main window: the child windows it opens by name (FormRegistry) with their tab bar
// (ChildWindowTabs), the shared search panel (MainSearchPanel), the menus and picture buttons
// (CommandBar), the start page (StartPage), the login at start, the dealer switch and the notice alarm.
class TFrmMain : public QMainWindow, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmMain(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The dealer ledger (FormRegistry::RegisterLedger), as the windows below its folder reach it: the
    // open ledger, or null.
    TLedgerForm *Ledger() const;
    // Opens the ledger (or brings the open one to the front) and runs its search of the state.
    void SearchLedger(LedgerState state);

    // Shows the child window of that name (FormRegistry; bringing an open one to the front); returns it
    // or null.
    TChildForm *FormOpen(const QString &name);
    // The same for a window of class Form, registered under its Form::FormName.
    template<class Form> Form *Open()
    {
        return qobject_cast<Form *>(FormOpen(QLatin1String(Form::FormName)));
    }
    // The windows of their own that a child window's opening hides (the intake; the sale in association
    // 11) and CloseChildForms closes (the intake). Each window names itself as it is made.
    enum class OwnWindow
    {
        CarIn,
        Sale
    };
    static void KeepOwnWindow(OwnWindow which, QWidget *window);
    void AddIcon(TChildForm *child);
    void FormToFront(QWidget *child);
    // Closes a child window with its tab frame, which frees the child and removes its tab.
    void ChildFormClose(TChildForm *child);
    // A double click on a child's caption panel: maximises the child, or restores it centred.
    void PCaptionDblClick(QWidget *caption);
    TChildForm *FindForm(const QString &name) const;
    QList<TChildForm *> ChildForms() const;
    void CloseChildForms();
    // Enables the commands whose windows are registered (and disables the others).
    void UpdateCommandStates();
    // Runs the command of a menu action name (Commands.cpp), as its menu item or button does.
    void RunCommand(const QString &action);

    // The main window's own commands.
    void N1Click();
    void N6Click();
    void N21Click();
    void N24Click();
    void N25Click();
    void N27Click();
    // Steps before (false stops the command) and after opening a command's window.
    bool SimpleRegisterAllowed();
    bool DetailedRegisterAllowed();
    void ShowRegisterPoints(TChildForm *child);
    bool ClearSearchPanel();
    void RunChildSearch(TChildForm *child);
    bool AssociationFormsInWindow();
    bool SaleMgPasswordConfirmed();
    // Where the notices window goes: the client width, the client height less the command bar and the
    // search panel plus 6, from 18 px below the tab bar's top.
    QRect NoticeWindowGeometry() const;
    // The child windows' area on the screen, below the tab bar, the search panel and the toolbar.
    QRect ChildAreaGeometry() const;

    // The search panel; FillEmployeeLists fills its staff lists with the dealer's staff.
    MainSearchPanel *SearchPanel() const;
    void FillEmployeeLists();

    // Login and polling.
    void TmLogInTimer();
    void TmDocMailTimer();
    void TmAlarmTimer();
    void LAlarmDblClick();
    void ApplySwitches();
    void SetDealerCaption();
    void UpdateMainPanel();

    QTimer *TmLogIn() const { return m_tmLogIn; }
    QTimer *TmDocMail() const { return m_tmDocMail; }
    QTimer *TmAlarm() const { return m_tmAlarm; }
    // The start page's browser; null until the page first opens.
    WebPane *WB1() const;
    QString PrgVer() const;
    // The notice alarm.
    QLabel *AlarmLabel() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    // A click on the window's own background (no control took it) hides the intake as a tab click does.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FormCreate();
    void versionGate();
    void runCommand(const struct Command &command);
    // Opens a page of a configured host in the system browser; says which setting is missing.
    void openConfiguredPage(const char *key, const QString &path);
    void hideIntakeOrSale();
    void tabClicked(int index);
    // The warnings a dealer brings in: its inspection insurance, then its staff (with their window).
    void warnOfDealer(const QString &insurance, StartupChecks::Wave wave);
    QString setting(const char *section, const char *key, const QString &fallback = {}) const;

    const std::unique_ptr<Ui::TFrmMain> ui;
    // Destroyed before the widgets it keeps, and its connections with it.
    std::unique_ptr<ChildWindowTabs> m_children;
    std::unique_ptr<CommandBar> m_commands;
    std::unique_ptr<StartPage> m_startPage;
    QTimer *m_tmLogIn;
    QTimer *m_tmDocMail;
    QTimer *m_tmAlarm;
    long long m_registerPoints = -1; // the balance DetailedRegisterAllowed found; -1: not shown
};

extern TFrmMain *FrmMain;

// The search panel of the main window, as the windows that search by it reach it.
MainSearchFields MainSearch();

// Focuses that field of the main window's search panel; does nothing without a main window.
void FocusMainSearch(MainSearchField field);
// Chooses that staff member in the search panel's EmpName (none when not listed) and the number in
// step in EmpNo; does nothing without a main window.
void SelectMainSearchEmployee(const QString &empName);
// Empties the search panel, as its "검색조건  삭제" button does; does nothing without a main window.
void ClearMainSearch();
