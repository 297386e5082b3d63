#pragma once

#include <QDate>
#include <QDateTime>

// The program's one source of "today" and "now". Tests pin it to a fixed moment.
namespace Clock {
QDateTime now();
QDate today();

// Fixes now() at when (local time) until unpin(); an invalid when unpins. Tests use ClockPin
// from tests/support.
void pin(const QDateTime &when);
void unpin();
bool isPinned();
} // namespace Clock
