#pragma once

#include "widgets/Edit.h"

// Amount input shown as "#,##0": thousands separators are kept in place while typing and whenever
// the text is set. GetControlValue reads it without them. Typing takes at most MaxDigits digits
// (15 by default, the width of the amount columns); a text set by the program is not cut.
class MoneyEdit : public Edit
{
    Q_OBJECT
    Q_PROPERTY(int MaxDigits READ maxDigits WRITE setMaxDigits)

public:
    static constexpr int kDefaultMaxDigits = 15;

    explicit MoneyEdit(QWidget *parent = nullptr);

    int maxDigits() const { return m_maxDigits; }
    void setMaxDigits(int digits);

    // The text with "," groups of three in its whole part; a text that is not a number stays as it is.
    static QString format(const QString &text);

private:
    void reformat();
    bool m_formatting = false;
    int m_maxDigits = 0;
};
