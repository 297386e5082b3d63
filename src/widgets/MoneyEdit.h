#pragma once

#include "widgets/Edit.h"

// Amount input shown as "#,##0": thousands separators are kept in place while typing and whenever
// the text is set. GetControlValue reads it without them.
class MoneyEdit : public Edit
{
    Q_OBJECT

public:
    explicit MoneyEdit(QWidget *parent = nullptr);

    // The text with "," groups of three in its whole part; a text that is not a number stays as it is.
    static QString format(const QString &text);

private:
    void reformat();
    bool m_formatting = false;
};
