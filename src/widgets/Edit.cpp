/*
 * Adds three signals to a line edit: exited when the focus moves to another control of the window,
 * keyReleased and mouseLeft, each emitted before the base handler.
 */
#include "widgets/Edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

Edit::Edit(QWidget *parent) : QLineEdit(parent), Control(this) {}

void Edit::focusOutEvent(QFocusEvent *event)
{
    if (Controls::leavesForControl(event))
        emit exited();
    QLineEdit::focusOutEvent(event);
}

void Edit::keyReleaseEvent(QKeyEvent *event)
{
    emit keyReleased();
    QLineEdit::keyReleaseEvent(event);
}

void Edit::leaveEvent(QEvent *event)
{
    emit mouseLeft();
    QLineEdit::leaveEvent(event);
}
