#pragma once

#include <QString>
#include <functional>

class QWidget;

// The main window's commands as the clerk meets them: the main menu bar ADocP and the picture-button
// bar PaBtn with its pop-up menus, from the command table (Commands.cpp). The actions and buttons are
// the window's own (UMain.ui), found by the table's names; each runs its command through run. It
// enables the commands whose windows are registered and shows what the association's gates show.
class CommandBar
{
public:
    using Run = std::function<void(const QString &action)>;
    // window holds the actions and buttons; the pop-ups' own actions are made its children.
    CommandBar(QWidget *window, QWidget *pictureBar, QWidget *menuBar, Run run);

    // Enables the commands whose windows are registered (and disables the others).
    void UpdateStates();
    // Before the login: only the association's own bar (both together are wider than a screen).
    void ShowBarOf(const QString &govNo);
    // After the login: what the association's gates show and hide, and the bar it works with.
    void ApplySwitches(const QString &govNo, bool shopIpRegistered);
    // The pictures a user meets only once in: pointed at and pressed.
    void FinishPictures();

private:
    void buildPictures();
    void connectCommands();

    QWidget *const m_window;
    QWidget *const m_pictureBar;
    QWidget *const m_menuBar;
    const Run m_run;
};
