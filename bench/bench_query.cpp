// 1,000 prepared CALLs returning one row each: through the query class and through raw Connector/C,
// on the same server in the same run. Needs PELMORA_CONF of a test server (scripts/test-env start).
#include "BenchCpu.h"
#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <mysql.h>

namespace {
constexpr int kCalls = 1000;

double viaQueryClass(SqlConnection &c)
{
    SqlQuery q(&c);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kCalls; ++i) {
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("CALL SP_BenchRow(:Id, :Name)"));
        q.bind(QStringLiteral("Id"), i);
        q.bind(QStringLiteral("Name"), QStringLiteral("상사매입"));
        q.open();
        if (q.value(0).toInt() != i)
            return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

double viaRaw(MYSQL *m)
{
    MYSQL_STMT *st = mysql_stmt_init(m);
    const char *sql = "CALL SP_BenchRow(?, ?)";
    if (mysql_stmt_prepare(st, sql, strlen(sql)) != 0)
        return -1;
    QElapsedTimer t;
    t.start();
    const QByteArray name = QStringLiteral("상사매입").toUtf8();
    for (int i = 0; i < kCalls; ++i) {
        long long id = i;
        unsigned long nameLen = static_cast<unsigned long>(name.size());
        MYSQL_BIND in[2];
        memset(in, 0, sizeof in);
        in[0].buffer_type = MYSQL_TYPE_LONGLONG;
        in[0].buffer = &id;
        in[1].buffer_type = MYSQL_TYPE_STRING;
        in[1].buffer = const_cast<char *>(name.constData());
        in[1].buffer_length = nameLen;
        in[1].length = &nameLen;
        mysql_stmt_bind_param(st, in);
        if (mysql_stmt_execute(st) != 0)
            return -1;
        char out0[32], out1[128];
        unsigned long l0 = 0, l1 = 0;
        MYSQL_BIND res[2];
        memset(res, 0, sizeof res);
        res[0].buffer_type = MYSQL_TYPE_STRING;
        res[0].buffer = out0;
        res[0].buffer_length = sizeof out0;
        res[0].length = &l0;
        res[1].buffer_type = MYSQL_TYPE_STRING;
        res[1].buffer = out1;
        res[1].buffer_length = sizeof out1;
        res[1].length = &l1;
        mysql_stmt_store_result(st);
        mysql_stmt_bind_result(st, res);
        while (mysql_stmt_fetch(st) == 0) {
        }
        mysql_stmt_free_result(st);
        while (mysql_stmt_next_result(st) == 0) {
        }
        if (atoi(out0) != i)
            return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    mysql_stmt_close(st);
    return ms;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    auto admin = TestDb::admin();
    TestDb::exec(*admin, QStringLiteral("CREATE DATABASE IF NOT EXISTS PELMORA_BENCH"));
    auto c = TestDb::admin(QStringLiteral("PELMORA_BENCH"));
    TestDb::exec(*c, QStringLiteral("DROP PROCEDURE IF EXISTS SP_BenchRow"));
    TestDb::exec(*c, QStringLiteral("CREATE PROCEDURE SP_BenchRow(IN pId INT, IN pName VARCHAR(50)) "
                                    "SELECT pId AS Id, CONCAT(pName, '-', pId) AS Name"));
    // Both paths share one connection, so that server-side and socket effects fall on both alike.
    MYSQL *raw = c->handle();

    // Warm up both paths once, then alternate five rounds and keep the best of each.
    viaQueryClass(*c);
    viaRaw(raw);
    double best[2] = {1e9, 1e9};
    const BenchCpu::Span span;
    for (int round = 0; round < 5; ++round) {
        best[0] = qMin(best[0], viaQueryClass(*c));
        best[1] = qMin(best[1], viaRaw(raw));
    }
    TestDb::exec(*admin, QStringLiteral("DROP DATABASE PELMORA_BENCH"));
    printf("%d prepared CALLs: query class %.1f ms, raw Connector/C %.1f ms, ratio %.2f (goal <= 1.20)\n",
           kCalls, best[0], best[1], best[0] / best[1]);
    printf("five rounds of both: %s\n", span.text().constData());
    return best[0] > 0 && best[1] > 0 ? 0 : 1;
}
