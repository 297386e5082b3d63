// 1,000 prepared CALLs returning one row each: through the query class and through raw Connector/C,
// on the same server in the same run, in turns. Goal: the query class at most 1.20 times the raw calls
// (median of the rounds' ratios); exits 1 when it is missed. Needs PELMORA_CONF of a test server
// (scripts/test-env start).
#include "BenchCpu.h"
#include "BenchMain.h"
#include "data/SqlQuery.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mysql.h>
#include <vector>

namespace {
constexpr int kCalls = 1000;
constexpr int kRounds = 9;
constexpr double kGoal = 1.20;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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

static int run(int argc, char **argv)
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

    // Warm up both paths once, then time them in turns (each round in the other order than the last), so
    // that both meet the same load; each round gives one ratio, and the goal is on their median.
    viaQueryClass(*c);
    viaRaw(raw);
    std::vector<double> classMs, rawMs, ratios;
    BenchCpu::Total classCpu, rawCpu;
    bool failed = false;
    for (int round = 0; round < kRounds && !failed; ++round) {
        double ms[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const bool classTurn = (turn == 0) == (round % 2 == 0);
            const BenchCpu::Span span;
            const double t = classTurn ? viaQueryClass(*c) : viaRaw(raw);
            (classTurn ? classCpu : rawCpu).add(span);
            ms[classTurn ? 0 : 1] = t;
            failed = failed || t <= 0;
        }
        classMs.push_back(ms[0]);
        rawMs.push_back(ms[1]);
        ratios.push_back(ms[1] > 0 ? ms[0] / ms[1] : 0);
    }
    TestDb::exec(*admin, QStringLiteral("DROP DATABASE PELMORA_BENCH"));
    if (failed) {
        fprintf(stderr, "a call returned the wrong row or failed\n");
        return 1;
    }
    const double ratio = median(ratios);
    printf("%d prepared CALLs, median of %d rounds in turns: query class %.1f ms (max %.1f), raw Connector/C "
           "%.1f ms (max %.1f)\n",
           kCalls, kRounds, median(classMs), *std::max_element(classMs.begin(), classMs.end()), median(rawMs),
           *std::max_element(rawMs.begin(), rawMs.end()));
    printf("query class: %s\n", classCpu.text().constData());
    printf("raw Connector/C: %s\n", rawCpu.text().constData());
    printf("ratio query class : raw per round: median %.2f (min %.2f, max %.2f), goal at most %.2f: %s\n",
           ratio, *std::min_element(ratios.begin(), ratios.end()),
           *std::max_element(ratios.begin(), ratios.end()), kGoal, ratio <= kGoal ? "met" : "NOT met");
    return ratio <= kGoal ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
