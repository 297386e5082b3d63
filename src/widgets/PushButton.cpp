/*
 * Makes the button respond to any mouse button as if it were the left. Each press, release and
 * move is rebuilt as a left-button event and passed to QPushButton, and its acceptance is copied
 * back onto the incoming event.
 */
#include "widgets/PushButton.h"

#include <QMouseEvent>

namespace {
// event as the left button's.
QMouseEvent asLeft(const QMouseEvent *event)
{
    // Any held buttons, the right alone for example, become the left alone, and no buttons stay
    // none.
    const Qt::MouseButtons buttons = event->buttons() ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    return QMouseEvent(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                       event->button() == Qt::NoButton ? Qt::NoButton : Qt::LeftButton, buttons,
                       event->modifiers());
}
} // namespace

PushButton::PushButton(QWidget *parent) : QPushButton(parent) {}

void PushButton::mousePressEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(event);
    QPushButton::mousePressEvent(&left);
    event->setAccepted(left.isAccepted());
}

void PushButton::mouseReleaseEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(event);
    QPushButton::mouseReleaseEvent(&left);
    event->setAccepted(left.isAccepted());
}

void PushButton::mouseMoveEvent(QMouseEvent *event)
{
    QMouseEvent left = asLeft(event);
    QPushButton::mouseMoveEvent(&left);
    event->setAccepted(left.isAccepted());
}
