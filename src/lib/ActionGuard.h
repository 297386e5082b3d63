#pragma once

#include <QString>
#include <functional>

class QWidget;

// The guard around one user action. A database error (SqlError), a text that is no valid date or
// number (ConvertError) or a failed web call (Http::Error) thrown by the action is shown once through
// the message seam (its words as plain text), after any busy cursor the action left set has been
// taken down; other exceptions pass through. Returns true when the action ran to its end. owner is the window
// whose action it is (may be null); it names the failure in the "pelmora.action" debug log.
bool RunAction(QWidget *owner, const std::function<void()> &action, int style = 4);

// As above, but the window's own failure text is shown in place of the error's words; a "%1" in it
// stands for those words (for example "조회 오류: %1").
bool RunAction(QWidget *owner, const std::function<void()> &action, const QString &failureText,
               int style = 4);
