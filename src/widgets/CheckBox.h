#pragma once

#include "widgets/Control.h"

#include <QCheckBox>

// Check box of the kit (the original's advanced check box; Qt's own QCheckBox stands for the plain one).
class CheckBox : public QCheckBox, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    // A read-only box ignores clicks and keys; setChecked still works.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void applyColor(const QColor &color) override { applyWindowColor(color); }

private:
    bool m_readOnly = false;
};
