#pragma once

#include "widgets/Control.h"

#include <QPlainTextEdit>

// Multi-line text. text() joins the lines with CR LF, as the original stored memo texts;
// setText takes CR LF, LF or CR line breaks.
class MemoEdit : public QPlainTextEdit, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    explicit MemoEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

signals:
    // The focus left the memo for another control of the window.
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
