/*
 * Keeps the edit's text in thousands-grouped form. A validator limits typing to a sign, commas and
 * at most m_maxDigits digits. Each text change runs reformat, which rewrites the text through
 * format and puts the cursor back after the same count of non-comma characters.
 */
#include "widgets/MoneyEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

MoneyEdit::MoneyEdit(QWidget *parent) : Edit(parent)
{
    setMaxDigits(kDefaultMaxDigits);
    connect(this, &QLineEdit::textChanged, this, &MoneyEdit::reformat);
}

void MoneyEdit::setMaxDigits(int digits)
{
    m_maxDigits = qMax(1, digits);
    // Commas may stand anywhere in typed text because reformat regroups them. With 15 digits
    // allowed, "-1,2345" passes.
    const QString pattern = QStringLiteral("-?,*(?:[0-9],*){0,%1}").arg(m_maxDigits);
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QString MoneyEdit::format(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(-?)([0-9]*)(\\.[0-9]*)?$"));
    QString bare = text;
    bare.remove(QLatin1Char(','));
    const QRegularExpressionMatch m = number.match(bare);
    if (!m.hasMatch())
        return text;
    QString whole = m.captured(2);
    // Leading zeros are dropped but one zero stays: "007" becomes "7" and "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Commas go in from the right. For "1234567", the first lands at index 4 and the second at
    // index 1, giving "1,234,567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return m.captured(1) + whole + m.captured(3);
}

void MoneyEdit::reformat()
{
    if (m_formatting)
        return;
    const QString old = text();
    const QString formatted = format(old);
    if (formatted == old)
        return;
    // The cursor stays behind the same number of characters other than separators.
    int keep = 0;
    // With "1234" and the cursor at 4, keep is 4. The walk over "1,234" below then stops at 5,
    // just after the 4.
    for (int i = 0; i < cursorPosition() && i < old.size(); ++i) {
        if (old.at(i) != QLatin1Char(','))
            ++keep;
    }
    // setText fires textChanged again, and this flag makes that nested reformat return at once.
    m_formatting = true;
    setText(formatted);
    m_formatting = false;
    int pos = 0;
    while (pos < formatted.size() && keep > 0) {
        if (formatted.at(pos) != QLatin1Char(','))
            --keep;
        ++pos;
    }
    setCursorPosition(pos);
}
