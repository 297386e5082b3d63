#include "platform/Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
// Read from worker threads too (updater, web layer), so the pinned moment sits behind a mutex.
QMutex pinLock;
QDateTime pinned;
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&pinLock);
    return pinned.isValid() ? pinned : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::pin(const QDateTime &when)
{
    QMutexLocker lock(&pinLock);
    pinned = when;
}

void Clock::unpin()
{
    pin(QDateTime());
}

bool Clock::isPinned()
{
    QMutexLocker lock(&pinLock);
    return pinned.isValid();
}
