#include "widgets/CaptionPanel.h"

#include <QMouseEvent>

CaptionPanel::CaptionPanel(QWidget *parent) : QLabel(parent), Control(this)
{
    setAlignment(Qt::AlignCenter);
}

void CaptionPanel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit mousePressed(event);
}

void CaptionPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit mouseDoubleClicked(event);
}

void CaptionPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    emit resized();
}
