/*
 * Tests Clock and ClockPin: with no pin, Clock::now and Clock::today follow the system time; while
 * a ClockPin lives they return its fixed value. A nested pin shadows the outer one and its end
 * brings the outer value back, and once the last pin ends the clock follows the system time again.
 */
#include "platform/Clock.h"
#include "support/ClockPin.h"

#include <QTest>

// The program's clock: the real time unless a test pins it; pins nest and restore what was before.
class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRealClockWhenUnpinned();
    void pinsNestAndRestore();
};

void TestClock::followsTheRealClockWhenUnpinned()
{
    QVERIFY(!Clock::isPinned());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    const QDateTime after = QDateTime::currentDateTime();
    // Reading the system time on both sides brackets Clock::now without any tolerance.
    QVERIFY(before <= now && now <= after);
    QVERIFY(Clock::today() >= before.date() && Clock::today() <= after.date());
}

void TestClock::pinsNestAndRestore()
{
    const QDateTime newYear(QDate(2031, 1, 1), QTime(0, 0, 5));
    const QDateTime newYearsEve(QDate(2030, 12, 31), QTime(23, 59, 59));
    {
        ClockPin outer(newYear);
        QCOMPARE(Clock::now(), newYear);
        QCOMPARE(Clock::today(), QDate(2031, 1, 1));
        QTest::qWait(20); // a pinned clock stands still
        QCOMPARE(Clock::now(), newYear);
        {
            ClockPin inner(newYearsEve);
            QCOMPARE(Clock::today(), QDate(2030, 12, 31));
        }
        QCOMPARE(Clock::now(), newYear);
        {
            // A pin given only a date is checked through today alone.
            ClockPin day(QDate(2024, 2, 29));
            QCOMPARE(Clock::today(), QDate(2024, 2, 29));
        }
    }
    QVERIFY(!Clock::isPinned());
    // Allows one second, as the two reads cannot happen at the same instant.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) <= 1);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
