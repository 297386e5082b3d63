/*
 * Runs the picture button's states. Every enable change and every mouse event goes through show,
 * which records the state and the picture and puts that picture on the label. Press and enter
 * change the picture only while the button is enabled and only when the state differs. Release
 * shows the up picture and emits clicked only when the mouse is still inside.
 */
#include "widgets/ImageButton.h"

#include <QMouseEvent>

TImageButton::TImageButton(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TImageButton::show(TDrawType state, const QPixmap &picture)
{
    m_state = state;
    m_shown = picture;
    setPixmap(picture);
}

void TImageButton::setPictureUp(const QPixmap &p)
{
    m_up = p;
    // A disabled button keeps its disable picture, and this new up picture shows once it is
    // enabled.
    if (m_enabled)
        show(m_state, m_up);
}

void TImageButton::setPictureDisable(const QPixmap &p)
{
    m_disable = p;
    if (!m_enabled)
        show(m_state, m_disable);
}

void TImageButton::setPictureDown(const QPixmap &p)
{
    m_down = p;
}
void TImageButton::setPictureOver(const QPixmap &p)
{
    m_over = p;
}

void TImageButton::setButtonEnabled(bool enabled)
{
    m_enabled = enabled;
    // Qt delivers no mouse events to a disabled widget, so while disabled the press, release and
    // enter handlers never run.
    QLabel::setEnabled(enabled);
    if (enabled)
        show(dtUp, m_up);
    else
        show(dtDisable, m_disable);
}

void TImageButton::MouseLeave()
{
    if (m_enabled && m_state != dtUp)
        show(dtUp, m_up);
}

void TImageButton::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // Only the left button presses it, and a second press while it already shows down does not set
    // the picture again.
    if (m_enabled && event->button() == Qt::LeftButton && m_state != dtDown)
        show(dtDown, m_down);
}

void TImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (!m_enabled || event->button() != Qt::LeftButton)
        return;
    // While enabled, dtDisable marks "released": the up picture shows until the mouse leaves and re-enters.
    if (m_state != dtDisable)
        show(dtDisable, m_up);
    // A release after dragging off the button shows the up picture but sends no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TImageButton::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (m_enabled && m_state != dtOver)
        show(dtOver, m_over);
}

void TImageButton::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    MouseLeave();
}
