#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

class TChildForm;
class TFrmMain;

// How a command opens its window: a tabbed child through FormOpen, a runner (modal or modeless
// window of its own), or a handler of the main window.
enum class CommandOpens
{
    Child,
    Runner,
    Own
};

// Visibility of one control after the login, by association number. Each list holds association
// numbers separated by blanks.
struct CommandGate
{
    const char *hideIn = nullptr;     // hidden in these associations
    const char *hideExcept = nullptr; // hidden in every association but these
    const char *showIn = nullptr;     // shown in these
    const char *showExcept = nullptr; // shown in every association but these
    bool shopIp = false;              // shown when the outside IP is registered for the dealer complex

    // The visibility the gate sets; nullopt keeps the design-time visibility.
    std::optional<bool> visible(const QString &govNo, bool shopIpRegistered) const;
};

// One command of the main window: its menu action, its picture button, its caption, what it opens
// and the steps the main window runs before and after.
struct Command
{
    const char *action;
    const char *button;  // null when no picture button does the same
    const char *caption; // the menu item's text
    const char *form;    // child window or runner name; null for the main window's own commands
    const char *unit;    // the unit that holds the window (or the handler); tst_layoutaudit checks a child's
    CommandOpens opens;
    CommandGate menuGate = {};
    CommandGate buttonGate = {};
    bool (TFrmMain::*before)() = nullptr; // false stops the command
    void (TFrmMain::*after)(TChildForm *child) = nullptr;
    void (TFrmMain::*own)() = nullptr; // CommandOpens::Own; null: the item has no action
};

// One item of a picture button's pop-up menu. An item with its own caption gets an action of its
// own (objectName action); an item that shows the menu's caption reuses the menu action.
struct PopUpItem
{
    const char *menu;    // the pop-up's objectName
    const char *button;  // the picture button that opens it
    const char *action;  // the item's action objectName (the command's own action when reused)
    const char *caption; // null: the command's caption
    const char *command; // the command's action name
};

std::span<const Command> MainCommands();
std::span<const PopUpItem> PopUpItems();
// The command of a menu action name (ignoring case); null when there is none.
const Command *FindCommand(const QString &action);

// Visibility after the login, by object name: menu actions and buttons whose gates say so, and the
// two command bars ADocP and PaBtn. Names not in the result keep their design-time visibility.
QHash<QString, bool> CommandSwitches(const QString &govNo, bool shopIpRegistered);
// True when the association works with the picture-button bar PaBtn instead of the menu bar ADocP.
bool UsesPictureButtons(const QString &govNo);
