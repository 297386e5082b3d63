#include "platform/Clock.h"
#include "support/TestDb.h"

#include <QTest>

// The private server keeps the program's time zone: a car taken in today is dated today on both.
class TestServerClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverZoneIsTheProgramsZone();
    void serverTodayIsTheProgramsToday();

private:
    std::unique_ptr<SqlConnection> m_db;
};

void TestServerClock::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_db = TestDb::admin();
}

void TestServerClock::serverZoneIsTheProgramsZone()
{
    const int serverMinutes =
        TestDb::scalar(*m_db, QStringLiteral("SELECT TIMESTAMPDIFF(MINUTE, UTC_TIMESTAMP(), NOW())")).toInt();
    QCOMPARE(serverMinutes, QDateTime::currentDateTime().offsetFromUtc() / 60);
}

void TestServerClock::serverTodayIsTheProgramsToday()
{
    QVERIFY(!Clock::isPinned());
    // Read twice around the server's answer, so that a midnight in between is seen.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate before = Clock::today();
        const QDate server = TestDb::scalar(*m_db, QStringLiteral("SELECT CURDATE()")).toDate();
        if (before == Clock::today()) {
            QCOMPARE(server, before);
            return;
        }
    }
    QFAIL("the day changed twice while asking");
}

QTEST_GUILESS_MAIN(TestServerClock)
#include "tst_serverclock.moc"
