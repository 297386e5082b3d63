/*
 * Turns a check box read-only by making hitButton refuse every point and by ignoring the space
 * key, so only code can change its state.
 */
#include "widgets/CheckBox.h"

#include <QKeyEvent>

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent), Control(this) {}

CheckBox::CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent), Control(this) {}

bool CheckBox::hitButton(const QPoint &pos) const
{
    return !m_readOnly && QCheckBox::hitButton(pos);
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && event->key() == Qt::Key_Space) {
        event->ignore();
        return;
    }
    QCheckBox::keyPressEvent(event);
}
