/*
 * Converts between the editor's LF line breaks and CR LF text, and signals exited when the focus
 * leaves for another control.
 */
#include "widgets/MemoEdit.h"

#include <QFocusEvent>

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent), Control(this) {}

QString MemoEdit::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void MemoEdit::setText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // This runs after CR LF pairs became LF, so only lone CRs are left, and each of them becomes
    // one break.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

void MemoEdit::focusOutEvent(QFocusEvent *event)
{
    if (Controls::leavesForControl(event))
        emit exited();
    QPlainTextEdit::focusOutEvent(event);
}
