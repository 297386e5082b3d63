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
};
