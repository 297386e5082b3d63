#pragma once

#include <QList>
#include <QString>

class QWidget;

// An input of a save and the name its refusal gives it.
struct NamedInput
{
    const QWidget *input = nullptr;
    QString name;
};

// Shows message with the input's name for "%1" and gives the input the focus; false.
bool RefuseInput(const NamedInput &field, const QString &message);

// True when the day of each input (GetControlValue) is empty or a date not after today (Clock): a
// transfer, sale, purchase, presentation, inspection or registration day. Otherwise the first other
// one is refused with its name and false is returned. A null input is no check.
bool PastDaysAccepted(const QList<NamedInput> &days);
