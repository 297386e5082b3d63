#include "widgets/Label.h"

#include <QMouseEvent>

Label::Label(QWidget *parent) : QLabel(parent) {}

void Label::mousePressEvent(QMouseEvent *event)
{
    // A double click arrives here too (QWidget's default), as its own event type.
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
