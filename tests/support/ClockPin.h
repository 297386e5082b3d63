#pragma once

#include "platform/Clock.h"

// Pins the program's clock for as long as it lives; the clock before it comes back afterwards.
class ClockPin
{
public:
    explicit ClockPin(const QDateTime &when) : m_previous(Clock::isPinned() ? Clock::now() : QDateTime())
    {
        Clock::pin(when);
    }
    explicit ClockPin(QDate day) : ClockPin(QDateTime(day, QTime(10, 0))) {}
    ~ClockPin() { Clock::pin(m_previous); }
    ClockPin(const ClockPin &) = delete;
    ClockPin &operator=(const ClockPin &) = delete;

private:
    QDateTime m_previous;
};
