#pragma once

#include <QList>
#include <functional>

class QAbstractScrollArea;
class QLineEdit;
class QWidget;

// Return or Enter on one control runs its own handler.
struct EnterAction
{
    const QWidget *control = nullptr;
    std::function<void()> run;
    // The focus moves on to the next control after the handler (also when it failed).
    bool thenMovesOn = false;
};

// What a window's keys run. Every handler runs inside the window's action guard (ConnectAction).
struct WindowKeys
{
    // F1: runs save while saveAllowed holds (always without it); the key is the window's either way.
    std::function<void()> save;
    std::function<bool()> saveAllowed;
    // Escape.
    std::function<void()> close;
    // Return and Enter move the focus on to the next control (as Tab does): from the controls of
    // enterFrom (every control and the window itself when it is empty), but not from those of
    // enterStays, which take the key themselves (a memo's line break, a button's click).
    bool enterMovesOn = false;
    QList<const QWidget *> enterFrom;
    QList<const QWidget *> enterStays;
    // Controls whose Return and Enter run a handler of their own instead.
    QList<EnterAction> enterRuns;
    // Return and Enter that no control took end at the window (a dialog's default button never
    // takes them).
    bool windowDropsEnter = false;
    // The window sees the keys of its controls before they do (true), or only the keys no control
    // took (false).
    bool beforeControls = true;
};

// Installs keys on window and the controls it holds now.
void InstallWindowKeys(QWidget *window, const WindowKeys &keys);

// A click in edit selects its whole text, unless the edit is read-only.
void SelectAllOnClick(QLineEdit *edit);

// Each notch of the mouse wheel moves area one single step of its vertical scroll bar (a small
// movement of a fine wheel one step too).
void ScrollStepPerNotch(QAbstractScrollArea *area);
