#pragma once

#include "widgets/Control.h"

#include <QComboBox>
#include <QMetaObject>

// Drop-down (editable) or drop-down list (not editable) combo box.
//
// A list of codes kept beside the visible list (EmpName with its hidden EmpNo) is a second combo
// box; setCodeList ties it to this one, so that it always stands on the same index.
//
// A Color fills the text field of a drop-down list flat, as it fills an edit (the style draws the
// button face lighter than any colour it is given, so a marker colour would hardly show).
class ComboBox : public QComboBox, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit ComboBox(QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    // A read-only combo keeps its value: no pop-up, no keys, no wheel; its edit is read-only.
    void setReadOnly(bool readOnly);

    // From now on every change of this combo's index first clears codes, then selects the same
    // index in it (none when codes has fewer items). Null unties. Tie both ways for a pair that the
    // user can change from either side.
    void setCodeList(QComboBox *codes);
    QComboBox *codeList() const { return m_codes; }

    void showPopup() override;

signals:
    // The focus left the combo for another control of the window.
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void applyColor(const QColor &color) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_readOnly = false;
    QComboBox *m_codes = nullptr;
    int m_following = 0;
    QMetaObject::Connection m_codesLink;
    QMetaObject::Connection m_codesGone;
};
