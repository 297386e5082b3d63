#pragma once

// The bench server set up as the operator's guide sets up an association's server.

#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

namespace BenchServer {

// Grows the buffer pool to the guide's size for the data (1.25 times the data and indexes of QUORVEN and
// VXDATA) where it is smaller, and says what it found and set.
inline QString sizePool(SqlConnection &admin)
{
    const qint64 data = TestDb::scalar(admin, QStringLiteral("SELECT SUM(DATA_LENGTH + INDEX_LENGTH) FROM "
                                                             "information_schema.TABLES WHERE TABLE_SCHEMA "
                                                             "IN ('QUORVEN', 'VXDATA')"))
                            .toLongLong();
    const qint64 mb = 1048576;
    const qint64 wanted = (data + data / 4 + mb - 1) / mb * mb; // in whole MB, as the server keeps it
    const auto pool = [&admin] {
        return TestDb::scalar(admin, QStringLiteral("SELECT @@innodb_buffer_pool_size")).toLongLong();
    };
    const qint64 before = pool();
    if (before < wanted) {
        TestDb::exec(admin, QStringLiteral("SET GLOBAL innodb_buffer_pool_size = :B"), {{"B", wanted}});
        // The server resizes in the background.
        QElapsedTimer t;
        t.start();
        while (pool() < wanted && t.elapsed() < 120000)
            QThread::msleep(200);
    }
    return QStringLiteral(
               "innodb_buffer_pool_size %1 MB (was %2 MB); the operator's guide's size for these data: "
               "1.25 x %3 MB of data and indexes in QUORVEN and VXDATA = %4 MB")
        .arg(pool() / mb)
        .arg(before / mb)
        .arg(data / mb)
        .arg(wanted / mb);
}

// The redo log grown to the guide's 512 MB where it is smaller (a server option that the server also
// takes while it runs), and whether the server runs its connections as the guide sets them for many
// desks: on the thread pool on a single server (a start option only:
// scripts/test-env start --dir var/bench --option thread_handling=pool-of-threads), one thread per
// connection on a cluster's node.
inline QString setUpForDesks(SqlConnection &admin)
{
    constexpr qint64 kRedoLog = 512LL * 1048576;
    const qint64 before = TestDb::scalar(admin, QStringLiteral("SELECT @@innodb_log_file_size")).toLongLong();
    if (before < kRedoLog)
        TestDb::exec(admin, QStringLiteral("SET GLOBAL innodb_log_file_size = :L"), {{"L", kRedoLog}});
    const bool cluster = TestDb::scalar(admin, QStringLiteral("SELECT @@wsrep_on")).toInt() == 1;
    const QString threads = TestDb::scalar(admin, QStringLiteral("SELECT @@thread_handling")).toString();
    const QString guide =
        cluster ? QStringLiteral("one-thread-per-connection") : QStringLiteral("pool-of-threads");
    return QStringLiteral("innodb_log_file_size %1 MB (was %2 MB); thread_handling %3%4")
        .arg(TestDb::scalar(admin, QStringLiteral("SELECT @@innodb_log_file_size")).toLongLong() / 1048576)
        .arg(before / 1048576)
        .arg(threads, threads == guide ? QString()
                                       : QStringLiteral(" (not the guide's %1 for a %2)")
                                             .arg(guide, cluster ? QStringLiteral("cluster's node")
                                                                 : QStringLiteral("single server")));
}

} // namespace BenchServer
