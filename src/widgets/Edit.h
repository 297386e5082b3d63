#pragma once

#include "widgets/Control.h"

#include <QLineEdit>

// One-line text input.
class Edit : public QLineEdit, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    explicit Edit(QWidget *parent = nullptr);

signals:
    // The focus left the field for another control of the window.
    void exited();
    // A key was let go in the field (after its press changed the text).
    void keyReleased();
    // The mouse pointer left the field.
    void mouseLeft();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
