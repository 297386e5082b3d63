#pragma once

// CPU time beside wall time. On a loaded machine a bench gets a share of a core: a slow figure with
// a small share of a core reads as a busy machine, not as a slow program.

#include "platform/AppConfig.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>
#include <sys/types.h>

namespace BenchCpu {

inline qint64 usOf(clockid_t clock)
{
    timespec ts;
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// This process's CPU microseconds, every thread.
inline qint64 ownUs()
{
    return usOf(CLOCK_PROCESS_CPUTIME_ID);
}

// The CPU microseconds of the test server (its pid file beside the socket that pelmora.conf names
// under [test]), -1 when it is not known (another server, another user's).
inline qint64 serverUs()
{
    static const pid_t server = [] {
        QString socket = AppConfig::value(QStringLiteral("test"), QStringLiteral("socket"));
        if (!socket.endsWith(QLatin1String(".sock")))
            return pid_t(0);
        QFile pidFile(socket.left(socket.size() - 5) + QStringLiteral(".pid"));
        return pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readAll().trimmed().toInt()) : pid_t(0);
    }();
    clockid_t clock;
    if (server <= 0 || clock_getcpuclockid(server, &clock) != 0)
        return -1;
    return usOf(clock);
}

// Wall and CPU time of a stretch of a bench, from its making (or restart()) to now.
class Span
{
public:
    Span() { restart(); }
    void restart()
    {
        m_wall = usOf(CLOCK_MONOTONIC);
        m_own = ownUs();
        m_server = serverUs();
    }
    double wallMs() const { return (usOf(CLOCK_MONOTONIC) - m_wall) / 1000.0; }
    double ownMs() const { return (ownUs() - m_own) / 1000.0; }
    // -1 when the server's time is not known.
    double serverMs() const
    {
        const qint64 now = serverUs();
        return m_server < 0 || now < 0 ? -1 : (now - m_server) / 1000.0;
    }
    // "wall 1234 ms, CPU 120 ms here + 300 ms server (34% of a core)"; with runs, each per run.
    QByteArray text(int runs = 1) const { return describe(wallMs(), ownMs(), serverMs(), runs); }

    // The same text of given figures (server -1: not known).
    static QByteArray describe(double wall, double own, double server, int runs)
    {
        const double cpu = own + (server > 0 ? server : 0);
        QString s = QStringLiteral("wall %1 ms, CPU %2 ms here")
                        .arg(wall / runs, 0, 'f', 1)
                        .arg(own / runs, 0, 'f', 1);
        if (server >= 0)
            s += QStringLiteral(" + %1 ms server").arg(server / runs, 0, 'f', 1);
        s += QStringLiteral(" (%1% of a core)").arg(wall > 0 ? 100 * cpu / wall : 0, 0, 'f', 0);
        if (runs > 1)
            s += QStringLiteral(" per run of %1").arg(runs);
        return s.toUtf8();
    }

private:
    qint64 m_wall = 0, m_own = 0, m_server = 0;
};

// Spans of one kind added up, for benches that time two things in turns.
class Total
{
public:
    void add(const Span &span)
    {
        m_wall += span.wallMs();
        m_own += span.ownMs();
        const double server = span.serverMs();
        m_serverKnown = m_serverKnown && server >= 0;
        m_server += server;
        ++m_runs;
    }
    QByteArray text() const { return Span::describe(m_wall, m_own, serverMs(), m_runs ? m_runs : 1); }
    // The server's CPU milliseconds of all the spans, -1 when not known.
    double serverMs() const { return m_serverKnown ? m_server : -1; }

private:
    double m_wall = 0, m_own = 0, m_server = 0;
    int m_runs = 0;
    bool m_serverKnown = true;
};

} // namespace BenchCpu
