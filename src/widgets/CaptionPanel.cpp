#include "widgets/CaptionPanel.h"

#include <QMouseEvent>
#include <QWindow>

CaptionPanel::CaptionPanel(QWidget *parent) : QLabel(parent), Control(this)
{
    setAlignment(Qt::AlignCenter);
}

void CaptionPanel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit mousePressed(event);
    if (m_movesWindow && event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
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
