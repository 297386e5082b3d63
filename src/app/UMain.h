#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class TFrmMain;
}
class QMdiSubWindow;
class QTimer;
class WebPane;

// The main window: tab bar of child windows, the shared search panel, menus and picture buttons,
// the start page, the login at start and the notice alarm.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    // Child windows known to FormOpen, by form name (ignoring case). Each factory builds the window's
    // widget, which carries a caption panel PCaption. A command whose window is not registered is disabled.
    using FormFactory = std::function<QWidget *()>;
    static void RegisterForm(const QString &name, FormFactory factory);
    static void UnregisterForm(const QString &name);
    static bool IsFormRegistered(const QString &name);
    // Windows that open modally or on their own (notices, fee statement, intake, updater, ...): by name.
    using Runner = std::function<void(TFrmMain *main)>;
    static void RegisterRunner(const QString &name, Runner runner);
    static void UnregisterRunner(const QString &name);
    static bool IsRunnerRegistered(const QString &name);

    // Shows the child window of that name (bringing an open one to the front); returns its widget or null.
    QWidget *FormOpen(const QString &name);
    void AddIcon(QWidget *child);
    void FormToFront(QWidget *child);
    QWidget *FindForm(const QString &name) const;
    QList<QWidget *> ChildForms() const;
    void CloseChildForms();
    // Re-enables the commands whose windows registered after the window was built.
    void UpdateCommandStates();

    // Commands.
    void N1Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void N10Click();
    void N11Click();
    void N13Click();
    void N14Click();
    void N16Click();
    void N17Click();
    void N19Click();
    void N20Click();
    void N21Click();
    void N22Click();
    void N23Click();
    void N24Click();
    void N25Click();
    void N27Click();
    void N29Click();

    // Search panel.
    void MakerNameChange(int index);
    void CarNameChange(int index);
    void ModelNameChange(int index);
    void EmpNameChange(int index);
    void LNowClick();
    void BtnCancelClick();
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
    WebPane *WB1() const { return m_wb1; }
    QString PrgVer() const;

    // Runs the updater without the user (the version gate); replaced by the updater's window.
    static void SetUpgradeRunner(std::function<void(QWidget *parent)> runner);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void versionGate();
    void openChildCommand(const QString &formName);
    bool runCommand(const QString &runnerName);
    void hideIntakeOrSale();
    void tabClicked(int index);
    void subWindowGone(QMdiSubWindow *sub);
    void buildPictureButtons();
    void popUpAt(class QMenu *menu, QWidget *button);
    void openStartPage();
    void startPageLoaded(bool ok);
    QMdiSubWindow *subWindowOf(QWidget *child) const;
    void fillMakers();
    QString setting(const char *section, const char *key, const QString &fallback = {}) const;

    const std::unique_ptr<Ui::TFrmMain> ui;
    QTimer *m_tmLogIn;
    QTimer *m_tmDocMail;
    QTimer *m_tmAlarm;
    WebPane *m_wb1 = nullptr;
    QPointer<QWidget> m_dragTarget;
    QPoint m_dragOffset;
};

extern TFrmMain *FrmMain;
