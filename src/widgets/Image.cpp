/*
 * Reports a double click on the picture as doubleClicked, accepting the event.
 */
#include "widgets/Image.h"

#include <QMouseEvent>

Image::Image(QWidget *parent) : QLabel(parent), Control(this) {}

void Image::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked();
}
