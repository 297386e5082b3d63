// An association's morning: many desks at once on the filled association database.
// Fill it first: scripts/test-env start --dir var/bench && bench/gen_carrecords.sh --dir var/bench
// then run with PELMORA_CONF=var/bench/pelmora.conf (or the conf of a cluster's writer).
//
// Each desk is a connection of its own of the association account and works in a bounded loop with no
// think time, as a clerk's morning: an intake (every fourth with a plate another dealer of the
// association holds presented, which the server refuses), the ledger's search of the dealer's presented
// cars (the program's own statement), the sale report of the car just taken in with its point charge,
// a register lookup's point booking and a free cash receipt (its key drawn, then recorded as issued).
// Runs: 1, 10 and 50 desks of as many dealers, then 5 desks of one dealer, after one untimed run of 50.
// Between the actions each desk commits one usage-log row on its own, as the program writes them: that is the
// commit alone, the disk's flush that no procedure shortens; an action's time "beyond the commit" is its 99th
// percentile less the 99th percentile of the commit alone: one desk's commits timed in a row before the runs
// (no other desk's commit queued before them: a run of many desks would subtract its queue). Goals, for every
// action of every run: 99th percentile under 250 ms, and under 100 ms beyond the commit; no error but the
// server's refusals (SQLSTATE 45000) of the plates it must refuse. The output gives the throughput, the
// server's CPU per action, the lock waits of each run and, from one more run of 50 desks with the server's
// slow log on, the statements that took 5 ms or more (inside the procedures too), most time first: the
// statements that limit a morning. The server is first set up as the operator's guide sets one up for many
// desks (BenchServer.h).
#include "BenchCpu.h"
#include "BenchMain.h"
#include "BenchServer.h"
#include "data/SqlQuery.h"
#include "ledger/SaleShopLayout.h"
#include "ledger/USaleShopQueries.h"
#include "platform/Clock.h"
#include "records/RecordRoutines.h"
#include "sales/CashBillRoutines.h"
#include "support/CarRecordCalls.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int kLoops = 20;         // a desk's rounds of the five actions
constexpr int kCommitsAlone = 500; // the commits of one desk timed alone, before the runs
const QString kGov = QStringLiteral("80");
const QString kPlateMark = QStringLiteral("마"); // the bench data's plates are 가 and 나

enum Action
{
    Intake,
    Search,
    Sale,
    Lookup,
    Receipt,
    Commit,
    ActionCount
};
const char *const kActionNames[ActionCount] = {"intake",        "ledger search", "sale report",
                                               "lookup points", "cash receipt",  "commit alone"};

struct Run
{
    const char *name;
    int desks;
    bool oneDealer;
};

QString dealerOf(int desk, const Run &run)
{
    return QStringLiteral("B%1").arg(run.oneDealer ? 51 : desk + 1, 3, 10, QLatin1Char('0'));
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

qint64 globalStatus(SqlConnection &admin, const char *name)
{
    return TestDb::scalar(admin,
                          QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                         "WHERE VARIABLE_NAME = :N"),
                          {{"N", QString::fromLatin1(name)}})
        .toLongLong();
}

// The rows the desks leave: their cars, plates, points and receipts.
void clearDeskRows(SqlConnection &admin)
{
    const QString plates = QStringLiteral("__%1____").arg(kPlateMark);
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE OldCarNo LIKE :P"),
                 {{"P", plates}});
    TestDb::exec(admin, QStringLiteral("DELETE FROM QUORVEN.TBL_Car_DemoMaster WHERE OldCarNo LIKE :P"),
                 {{"P", plates}});
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock WHERE OldCarNo LIKE :P"),
                 {{"P", plates}});
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_Point WHERE ShopNo BETWEEN 'B001' AND 'B051'"));
    TestDb::exec(
        admin, QStringLiteral("DELETE FROM TBL_JH_CashBillSend_Log WHERE ShopNo BETWEEN 'B001' AND 'B051'"));
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE PrgID = 'bench-morning'"));
}

// Every bench dealer as the association lists it (the presented check counts the cars of listed
// dealers), the desks' dealers each with points for its sales.
void prepareDealers(SqlConnection &admin)
{
    TestDb::exec(admin,
                 QStringLiteral("INSERT IGNORE INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) "
                                "SELECT DISTINCT ShopNo, :G, CONCAT('벤치상사 ', ShopNo) FROM "
                                "TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___'"),
                 {{"G", kGov}});
    for (int i = 1; i <= 51; ++i) {
        const QString shop = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
        TestDb::exec(admin,
                     QStringLiteral("CALL SP_JH_PointCharge(:S, '10000000', '0', 'bench', '무통장', "
                                    "DATE_FORMAT(QUORVEN.FN_ServerToday(), '%Y%m%d'), '', '', '', UUID())"),
                     {{"S", shop}});
    }
}

// The usage-log row a desk commits on its own between its actions: the commit alone.
void commitLogRow(SqlQuery &log, const QString &shop)
{
    log.close();
    log.setSql(QStringLiteral("INSERT INTO TBL_JH_SEvent_Log (PrgID, ShopNo, ScreenName, ActionName, "
                              "OutIP, InDate) VALUES ('bench-morning', :S, 'bench', 'commit', "
                              "'127.0.0.1', NOW())"));
    log.bind(QStringLiteral("S"), shop);
    log.exec();
}

// The commit alone as one desk meets it, with no other desk's commit queued before it: count commits of
// one connection in a row, their times in ms.
std::vector<double> commitsAlone(int count)
{
    const auto desk = TestDb::association(QStringLiteral("vxshop"));
    SqlQuery log(desk.get());
    std::vector<double> ms;
    for (int i = -5; i < count; ++i) { // the first few warm the connection, untimed
        const auto start = std::chrono::steady_clock::now();
        commitLogRow(log, QStringLiteral("B001"));
        if (i >= 0)
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

struct Samples
{
    std::vector<double> ms[ActionCount];
    int refused = 0; // plates the server refused, as it must
    QStringList faults;
};

// One desk's morning on connection c.
void deskMorning(SqlConnection &c, const QString &shop, int desk, const Run &run,
                 const QStringList &presented, Samples &out)
{
    SqlQuery search(&c);
    SqlQuery points(&c);
    SqlQuery log(&c);
    const QString today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    // Round -1 warms the connection (its first call of each procedure reads the routine), untimed: a
    // desk keeps its connection all day.
    int i = -1;
    const auto timed = [&](Action a, const std::function<void()> &step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        if (i >= 0)
            out.ms[a].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    for (; i < kLoops; ++i) {
        try {
            // An intake; every fourth a plate another dealer holds presented.
            const bool taken = (i + 4) % 4 == 3 && !presented.isEmpty();
            const QString plate = taken ? presented.at((desk * kLoops + i + 1) % presented.size())
                                        : QStringLiteral("%1%2%3")
                                              .arg(desk % 90 + 10)
                                              .arg(kPlateMark)
                                              .arg((run.desks * 100 + i) % 10000, 4, 10, QLatin1Char('0'));
            int goodNo = 0, demoNo = 0, baseNo = 0;
            try {
                timed(Intake, [&] {
                    SqlQuery q = CallByNames(
                        c, QStringLiteral("SP_JH_JesiNew"), kJesiNew,
                        IntakeValues(
                            kGov, shop, plate,
                            QStringLiteral("KMHMORN%1").arg(desk * 1000 + i + 1, 10, 10, QLatin1Char('0'))),
                        QStringLiteral("@NewGoodNo"));
                    goodNo = q.value(0).toInt();
                    demoNo = q.value(1).toInt();
                    baseNo = q.value(2).toInt();
                });
                if (taken)
                    out.faults << QStringLiteral("%1: the presented plate %2 was taken in").arg(shop, plate);
            } catch (const SqlError &e) {
                if (!taken || e.sqlState() != QLatin1String("45000"))
                    throw;
                out.refused += i >= 0;
            }

            timed(Search, [&] {
                SaleShopQueries::SearchInputs in;
                in.govNo = kGov;
                in.shopNo = shop;
                in.ledgerYear = QStringLiteral("20200101");
                in.state = 2;
                search.close();
                SaleShopQueries::PrepareSearch(search, in, SaleShopLayout::FieldsFor(kGov));
                search.open();
            });

            if (goodNo > 0)
                timed(Sale, [&] {
                    CallByNames(
                        c, QStringLiteral("SP_JH_SaleSaveNew"), kSaleSaveNew,
                        SaleValues(kGov, shop, baseNo, goodNo, demoNo, QStringLiteral("고객"), today));
                });

            timed(Lookup, [&] {
                PointBooking booking;
                booking.shopNo = shop;
                booking.amtGbn = QStringLiteral("사용");
                booking.point = QStringLiteral("0");
                booking.prgGbn = QStringLiteral("원부조회");
                booking.bigo = QStringLiteral("KMHMORNING");
                booking.inDay = today;
                booking.oldCarNo = plate;
                BookPoints(points, booking);
            });

            timed(Receipt, [&] {
                CashBillLogFields f;
                f.shopNo = shop;
                f.saleGbn = QStringLiteral("소득공제");
                f.cashSendGbn = QStringLiteral("일반");
                f.identityNum = QStringLiteral("Tq0123456789abcdefz");
                f.totalAmt = QStringLiteral("110000");
                f.amtTax = QStringLiteral("10000");
                f.itemName = QStringLiteral("매매알선수수료");
                f.customerName = QStringLiteral("홍길동");
                f.billGbn = QStringLiteral("별도");
                f.docGbn = QStringLiteral("일반");
                const ReservedKey key = ReserveIssueKey(c, f);
                SaveIssuedReceipt(c, f, key.mgKey, QStringLiteral("발행 완료"));
            });

            timed(Commit, [&] { commitLogRow(log, shop); });
        } catch (const SqlError &e) {
            out.faults
                << QStringLiteral("%1 round %2: %3 %4").arg(shop).arg(i).arg(e.code()).arg(e.message());
        }
    }
}

struct RunResult
{
    Samples all;
    double wallMs = 0;
    double serverMs = -1;
    qint64 lockWaits = 0, lockMs = 0, deadlocks = 0;
    qint64 poolReads = 0, poolRequests = 0; // pages read from the files, of the pages asked for
};

RunResult morning(const Run &run, SqlConnection &admin, const QStringList &presented)
{
    std::vector<std::unique_ptr<SqlConnection>> desks;
    for (int d = 0; d < run.desks; ++d)
        desks.push_back(TestDb::association(QStringLiteral("vxshop")));
    std::vector<Samples> samples(size_t(run.desks));
    RunResult r;
    const qint64 waits = globalStatus(admin, "INNODB_ROW_LOCK_WAITS");
    const qint64 lockMs = globalStatus(admin, "INNODB_ROW_LOCK_TIME");
    const qint64 deadlocks = globalStatus(admin, "INNODB_DEADLOCKS");
    const qint64 poolReads = globalStatus(admin, "INNODB_BUFFER_POOL_READS");
    const qint64 poolRequests = globalStatus(admin, "INNODB_BUFFER_POOL_READ_REQUESTS");
    std::latch start(run.desks + 1);
    std::vector<std::thread> workers;
    for (int d = 0; d < run.desks; ++d)
        workers.emplace_back([&, d] {
            start.arrive_and_wait();
            deskMorning(*desks[size_t(d)], dealerOf(d, run), d, run, presented, samples[size_t(d)]);
        });
    start.arrive_and_wait();
    const BenchCpu::Span span;
    for (auto &w : workers)
        w.join();
    r.wallMs = span.wallMs();
    r.serverMs = span.serverMs();
    r.lockWaits = globalStatus(admin, "INNODB_ROW_LOCK_WAITS") - waits;
    r.lockMs = globalStatus(admin, "INNODB_ROW_LOCK_TIME") - lockMs;
    r.deadlocks = globalStatus(admin, "INNODB_DEADLOCKS") - deadlocks;
    r.poolReads = globalStatus(admin, "INNODB_BUFFER_POOL_READS") - poolReads;
    r.poolRequests = globalStatus(admin, "INNODB_BUFFER_POOL_READ_REQUESTS") - poolRequests;
    for (const Samples &s : samples) {
        for (int a = 0; a < ActionCount; ++a)
            r.all.ms[a].insert(r.all.ms[a].end(), s.ms[a].begin(), s.ms[a].end());
        r.all.refused += s.refused;
        r.all.faults += s.faults;
    }
    return r;
}

// Prints a run and says whether it met every goal; commitP99 is the 99th percentile of the commit alone
// of one desk (commitsAlone).
bool report(const Run &run, const RunResult &r, double commitP99)
{
    int actions = 0;
    for (int a = 0; a < Commit; ++a)
        actions += int(r.all.ms[a].size());
    actions += r.all.refused; // a refused intake was timed as no sample
    std::printf(
        "\n%s: %d desks, %d actions in %.2f s = %.0f actions/s; server CPU %s per action; row lock "
        "waits %lld (%lld ms), deadlocks %lld; %d plates refused as presented; %lld of %lld pages read "
        "from the files\n",
        run.name, run.desks, actions, r.wallMs / 1000, actions / (r.wallMs / 1000),
        r.serverMs < 0
            ? "not known"
            : qPrintable(QStringLiteral("%1 ms").arg(r.serverMs / std::max(actions, 1), 0, 'f', 2)),
        r.lockWaits, r.lockMs, r.deadlocks, r.all.refused, r.poolReads, r.poolRequests);
    std::printf("  %-14s %6s %8s %8s %8s %8s %19s\n", "action", "count", "median", "90%", "99%", "max",
                "99% - commit alone");
    bool ok = r.all.faults.isEmpty();
    for (int a = 0; a < ActionCount; ++a) {
        const std::vector<double> &v = r.all.ms[a];
        const double p99 = percentile(v, 0.99);
        const double beyond = a == Search || a == Commit ? p99 : p99 - commitP99;
        std::printf("  %-14s %6zu %8.1f %8.1f %8.1f %8.1f %19.1f\n", kActionNames[a], v.size(),
                    percentile(v, 0.5), percentile(v, 0.9), p99, percentile(v, 1.0), beyond);
        if (v.empty()) {
            std::printf("  %s: no sample, not judged\n", kActionNames[a]);
            ok = false;
        } else if (a != Commit) {
            ok = ok && p99 < 250.0 && beyond < 100.0;
        }
    }
    for (const QString &f : r.all.faults.mid(0, 10))
        std::printf("  error: %s\n", qPrintable(f));
    if (r.all.faults.size() > 10)
        std::printf("  ... %lld errors in all\n", qlonglong(r.all.faults.size()));
    return ok;
}

// One more run of 50 desks with the slow log on for the desks' connections: the statements of 5 ms or
// more, those inside the procedures included, grouped by their text, most time first.
void profile(SqlConnection &admin, const QStringList &presented)
{
    const QVariant output = TestDb::scalar(admin, QStringLiteral("SELECT @@log_output"));
    const QVariant logging = TestDb::scalar(admin, QStringLiteral("SELECT @@slow_query_log"));
    const QVariant longTime = TestDb::scalar(admin, QStringLiteral("SELECT @@long_query_time"));
    const QVariant disabled = TestDb::scalar(admin, QStringLiteral("SELECT @@log_slow_disabled_statements"));
    const QString from =
        TestDb::scalar(admin, QStringLiteral("SELECT DATE_FORMAT(NOW(6), '%Y-%m-%d %H:%i:%s.%f')"))
            .toString();
    TestDb::exec(admin,
                 QStringLiteral("SET GLOBAL log_output = 'TABLE', GLOBAL slow_query_log = ON, "
                                "GLOBAL long_query_time = 0.005, GLOBAL log_slow_disabled_statements = ''"));
    clearDeskRows(admin);
    prepareDealers(admin);
    const RunResult r = morning({"profiled, 50 desks", 50, false}, admin, presented);
    TestDb::exec(admin,
                 QStringLiteral("SET GLOBAL log_output = :O, GLOBAL slow_query_log = :L, "
                                "GLOBAL long_query_time = :T, GLOBAL log_slow_disabled_statements = :D"),
                 {{"O", output}, {"L", logging}, {"T", longTime}, {"D", disabled}});
    SqlQuery q(&admin);
    q.setSql(QStringLiteral(
        "SELECT TIME_TO_SEC(query_time) * 1000 AS ms, TIME_TO_SEC(lock_time) * 1000 AS lockms, "
        "rows_examined, sql_text FROM mysql.slow_log WHERE start_time >= :F AND user_host NOT "
        "LIKE 'root%'"));
    q.bind(QStringLiteral("F"), from);
    q.open();
    static const QRegularExpression value(QStringLiteral("NAME_CONST\\('([^']*)',(_utf8mb4)?('[^']*'|[^)]*)"
                                                         "( COLLATE '[^']*')?\\)|'[^']*'|\\b\\d+\\b"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    struct Group
    {
        double ms = 0, lockMs = 0, rows = 0;
        int count = 0;
    };
    std::map<QString, Group> groups;
    for (q.first(); !q.eof(); q.next()) {
        QString text = q.str(3);
        text.replace(value, QStringLiteral("?")).replace(blanks, QStringLiteral(" "));
        Group &g = groups[text.left(110)];
        g.ms += q.value(0).toDouble();
        g.lockMs += q.value(1).toDouble();
        g.rows += q.value(2).toDouble();
        ++g.count;
    }
    std::vector<std::pair<QString, Group>> sorted(groups.begin(), groups.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.second.ms > b.second.ms; });
    std::printf("\nstatements of 5 ms or more in a run of 50 desks with the slow log (%.2f s, %lld row lock "
                "waits): count, ms in all, mean ms, mean lock ms, mean rows examined\n",
                r.wallMs / 1000, r.lockWaits);
    for (size_t i = 0; i < std::min<size_t>(sorted.size(), 12); ++i) {
        const Group &g = sorted[i].second;
        std::printf("  %5d %8.0f %7.1f %7.1f %9.0f  %s\n", g.count, g.ms, g.ms / g.count, g.lockMs / g.count,
                    g.rows / g.count, qPrintable(sorted[i].first));
    }
    if (sorted.empty())
        std::printf("  none\n");
}
} // namespace

static int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        std::printf("no database: %s\n", qPrintable(why));
        return 2;
    }
    try {
        auto admin = TestDb::admin(QStringLiteral("VXDATA"));
        const int records =
            TestDb::scalar(*admin,
                           QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___'"))
                .toInt();
        if (records < 100000) {
            std::printf("the association holds %d bench records: fill it first (bench/gen_carrecords.sh)\n",
                        records);
            return 2;
        }
        // Plates presented at dealers the desks are not.
        QStringList presented;
        SqlQuery q(admin.get());
        q.setSql(
            QStringLiteral("SELECT OldCarNo FROM TBL_JH_DemoMaster WHERE ShopNo > 'B100' AND ShopNo LIKE "
                           "'B___' AND State IN ('제시(고객)', '제시(상사)') LIMIT 500"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            presented << q.str(0);
        std::printf("%s\n%s\n", qPrintable(BenchServer::sizePool(*admin)),
                    qPrintable(BenchServer::setUpForDesks(*admin)));
        std::printf("%d bench records; %d rounds of five actions a desk, no think time\n", records, kLoops);
        // A server that has been up holds its dealers' pages: one untimed run of 50 desks first (a server
        // just started loads its pages back in the background).
        const Run warming{"50 desks, untimed", 50, false};
        clearDeskRows(*admin);
        prepareDealers(*admin);
        const RunResult warm = morning(warming, *admin, presented);
        std::printf("untimed run of 50 desks first: %lld of %lld pages read from the files\n", warm.poolReads,
                    warm.poolRequests);
        bool ok = true;
        std::vector<std::pair<Run, RunResult>> results;
        // The yardstick of every run's "beyond the commit": the commit alone of one desk, timed often
        // enough that its 99th percentile is not one sample.
        const std::vector<double> alone = commitsAlone(kCommitsAlone);
        const double commitP99 = percentile(alone, 0.99);
        std::printf(
            "the commit alone, one desk, %d commits in a row: median %.1f ms, 99%% %.1f ms, max %.1f ms "
            "(the commit every \"beyond the commit\" is measured against)\n",
            kCommitsAlone, percentile(alone, 0.5), commitP99, percentile(alone, 1.0));
        for (const Run &run : {Run{"1 desk", 1, false}, Run{"10 desks", 10, false},
                               Run{"50 desks", 50, false}, Run{"5 desks of one dealer", 5, true}}) {
            clearDeskRows(*admin);
            prepareDealers(*admin);
            const RunResult r = morning(run, *admin, presented);
            ok = report(run, r, commitP99) && ok;
            results.push_back({run, r});
        }
        std::printf("\n99th percentile in ms by desks:\n  %-14s", "action");
        for (const auto &[run, r] : results)
            std::printf(" %22s", run.name);
        std::printf("\n");
        for (int a = 0; a < ActionCount; ++a) {
            std::printf("  %-14s", kActionNames[a]);
            for (const auto &[run, r] : results)
                std::printf(" %22.1f", percentile(r.all.ms[a], 0.99));
            std::printf("\n");
        }
        profile(*admin, presented);
        clearDeskRows(*admin);
        std::printf(
            "\nevery action's 99th percentile under 250 ms and under 100 ms beyond the commit, no error: "
            "%s\n",
            ok ? "yes" : "NO");
        return ok ? 0 : 1;
    } catch (const SqlError &e) {
        std::printf("database error %u: %s\n", e.code(), qPrintable(e.message()));
        return 2;
    }
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
