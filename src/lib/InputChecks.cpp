/*
 * Checks typed past days before a save. PastDaysAccepted reads each named input's text and sorts
 * it by PastDayFaultOf against a single reading of today's date. It stops at the first faulty
 * input through RefuseInput, which shows the message and moves the focus there.
 */
#include "lib/InputChecks.h"

#include "lib/FormRoutines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QWidget>

bool RefuseInput(const NamedInput &field, const QString &message)
{
    StyledShowMessage(message.arg(field.name));
    // NamedInput holds a const pointer, so it is cast to give the focus; a null input gets only
    // the message.
    if (auto *w = const_cast<QWidget *>(field.input))
        w->setFocus();
    return false;
}

namespace {
// What is wrong with a typed day ("YYYYMMDD") of something that has happened.
enum class PastDayFault
{
    None, // empty, or a date not after today
    NotADate,
    AfterToday,
};

PastDayFault PastDayFaultOf(const QString &day, QDate today)
{
    if (day.isEmpty())
        return PastDayFault::None;
    // A text that is not a real day in yyyyMMdd form gives an invalid date, for example 20230230
    // or 2023-1-5.
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return PastDayFault::NotADate;
    return date > today ? PastDayFault::AfterToday : PastDayFault::None;
}
} // namespace

bool PastDaysAccepted(const QList<NamedInput> &days)
{
    // Today is read once, so every input is checked against the same day even when the check runs
    // across midnight.
    const QDate today = Clock::today();
    for (const NamedInput &day : days) {
        if (!day.input)
            continue;
        switch (PastDayFaultOf(GetControlValue(day.input), today)) {
        case PastDayFault::None:
            break;
        case PastDayFault::NotADate:
            return RefuseInput(day, QStringLiteral("%1에 올바른 날짜를 입력해 주세요."));
        case PastDayFault::AfterToday:
            return RefuseInput(day, QStringLiteral("%1에 오늘 이후의 날짜는 입력할 수 없습니다."));
        }
    }
    return true;
}
