#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <source_location>

// Drives a window the way its user does: through its menu commands and its controls, by object name.
// Each fails the test (naming the control) and returns false when the user could not do the same:
// the control is missing, hidden or disabled. Stop the test on false: `if (!click(w, "BtnSeek")) return;`

// Triggers the action name of window; it must be visible and enabled, and when it sits in menus, at
// least one of them must be reachable (every menu up to the menu bar visible and enabled).
[[nodiscard]] bool triggerAction(QWidget *window, const char *name,
                                 const std::source_location &where = std::source_location::current());
// Clicks the control name of window (a button, a picture button) with the left mouse button; it must
// be visible within the window and enabled.
[[nodiscard]] bool click(QWidget *window, const char *name,
                         const std::source_location &where = std::source_location::current());
// Clicks the control name at `at` (its centre when not given) as the window system delivers a click
// on the desk: through the shown window, press then release; when the press opens a dialog (a field's
// exit that the focus change runs) the release comes while the dialog is up, and the blocked window
// never gets it.
[[nodiscard]] bool deskClick(QWidget *window, const char *name, std::optional<QPoint> at = std::nullopt,
                             const std::source_location &where = std::source_location::current());
