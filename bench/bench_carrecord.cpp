// The ledger read and the intake procedure on a filled association database.
// Fill it first: scripts/test-env start --dir var/bench && bench/gen_carrecords.sh --dir var/bench
// then run with PELMORA_CONF=var/bench/pelmora.conf. Targets (medians): one dealer's records in one
// state, joined to their purchase rows, in under 100 ms; SP_JH_JesiNew at 500 saves per second or
// more from one connection beyond the commit's flush to disk.
// The server's buffer pool is sized as "Server memory" of docs/operator.md says, for the bench server's
// own data: the data and indexes of QUORVEN and VXDATA, times 1.25. A smaller pool is grown to that size
// first (SET GLOBAL, left so for later runs); the output gives both sizes. "first" is a dealer's first
// read in this run, "again" the same read repeated, both on one query object for the whole run as the
// ledger reads on the program's shared query (a new object per read would add the first touch of its
// buffers' memory to every read, which the program pays once). A read is cold when the server read pages of
// it from the files (Innodb_buffer_pool_reads went up), warm when they all were in the pool. Cold reads
// happen only while the pool does not yet hold the data (the first runs after the pool was grown, or
// after a restart before the pool's pages are loaded back): their figures are the disk's and are shown
// apart; the target is for the warm reads, which is what a server sized by that section serves. The
// run first reads every dealer's records untimed, until a pass reads no page from the files, as a
// desk's server has read its dealers' pages before the morning's searches.
// Each save commits on its own, as the program's do (innodb_flush_log_at_trx_commit = 1: the commit
// waits for the flush of the redo log). That flush is the disk's time, which no procedure shortens:
// a one-row insert of the usage log, committed alone on the same connection, is timed in turns with
// the saves, and a save's own time is its time beyond that commit. The server's CPU per save is
// printed beside the rate (the server process's CPU clock over the saves: on a quiet machine it is
// what one save costs the server; a loaded machine inflates it). Then 200 more saves are profiled
// statement by statement: the server's slow log, written to mysql.slow_log for this connection only
// (long_query_time 0, statements inside routines logged), logs every SQL statement of the procedure
// and of the routines it calls with the time since the CALL began; a statement's time is the step from
// the entry before it, which also holds the routine's own steps (SET, IF, a check's evaluation) run
// since that entry. The log's own writing is in every step: the mean save with the log is shown beside
// the mean save without.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "BenchServer.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerYearTerm.h"
#include "support/CarRecordCalls.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {
constexpr int kDealers = 20; // dealers read per state, each read twice
constexpr int kIntakes = 2000;
constexpr int kProfiled = 200;
const QString kBenchShop = QStringLiteral("BX01");

struct StateFilter
{
    const char *name;
    QString where;
    QString order;
    QString limit;
};

// The ledger's search: the record, its purchase row, the derived columns and the state counters.
QString ledgerSql(const StateFilter &f)
{
    return QStringLiteral(
               "SELECT A.State, A.ShowDay, A.OldCarNo, A.JesiModelName, A.CarName, A.ModelName, A.YYMM, "
               "A.SaleName, A.ShowAmt, A.SaleDay, A.BuyName, A.SaleAmt, A.SaleEmpName, A.ShowEmpName, "
               "A.NewCarNo, A.RegiDay, A.ReturnDay, A.GoodNo, A.BaseNo, A.SaleNo, A.ReturnNo, A.DemoNo, "
               "A.FrameNo, A.FirstDay, A.CarKind, A.Km, A.Color, A.Gas, A.AutoGbn, A.CarCheckNo, "
               "A.CarCheckDay, "
               "A.CheckEndDay, A.InsureEndDay, A.RegiPayYN, A.CheckSendYN, A.SaleGbn, A.BuyGbn, "
               "A.BuyCustomerGbn, A.ShowEmpNo, A.CarType, A.TaxGbn, A.SaleJumin, A.BuyJumin, A.DemoYN, "
               "A.DemoAmt, B.OldCarNo AS Old_CarNo, B.SaleName AS OldSaleName, B.GoodNo AS OldGoodNo, "
               "B.SaleNo AS OldSaleNo, B.SaleAmt AS OldSaleAmt, B.ShowDay AS OldShowDay, "
               "B.SaleDay AS OldSaleDay, B.ShowAmt AS OldShowAmt, DATE_FORMAT(A.InDate, '%Y%m%d') AS InDate, "
               "CASE WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE '매매' END AS RegGbn, "
               "CASE WHEN LEFT(A.State, 2) = '제시' THEN 1 ELSE 0 END AS JesiCount, "
               "CASE WHEN LEFT(A.State, 2) = '미이' THEN 1 ELSE 0 END AS MiyiCount, "
               "CASE WHEN LEFT(A.State, 2) = '매도' THEN 1 ELSE 0 END AS MedoCount, "
               "CASE WHEN LEFT(A.State, 2) = '반환' THEN 1 ELSE 0 END AS RtnCount, "
               "CASE WHEN LEFT(A.State, 2) = '원부' THEN 1 ELSE 0 END AS WbuCount "
               "FROM V_SaleShop A "
               "LEFT JOIN (SELECT BaseNo, SaleName, GoodNo, SaleNo, OldCarNo, ShopNo, SaleAmt, ShowDay, "
               "SaleDay, "
               "ShowAmt, NewCarNo FROM V_SaleShop WHERE GovNo = :GovNo AND ShopNo = :ShopNo "
               "AND State = '상사매입') B ON A.BaseNo = B.BaseNo AND A.ShopNo = B.ShopNo "
               "WHERE A.GovNo = :GovNo AND A.ShopNo = :ShopNo AND A.State <> '상사매입' AND A.State <> "
               "'삭제' "
               "AND %1 ORDER BY %2 %3")
        .arg(f.where, f.order, f.limit);
}

// Grows the buffer pool to the operator's guide's size for the data on the server; returns a line saying so.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double maxOf(std::vector<double> v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A figure of the reads for the table, "-" for none.
QByteArray figure(const std::vector<double> &v, double (*of)(std::vector<double>))
{
    return v.empty() ? QByteArrayLiteral("-") : QByteArray::number(of(v), 'f', 1);
}

// Pages the server has read from its files since it started.
qint64 pagesRead(SqlConnection &admin)
{
    return TestDb::scalar(admin, QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                                "WHERE VARIABLE_NAME = 'INNODB_BUFFER_POOL_READS'"))
        .toLongLong();
}

int benchLedger(SqlConnection &c, SqlConnection &admin, const QString &poolLine)
{
    const std::vector<StateFilter> filters = {
        {"전체 (50)", QStringLiteral(LEDGER_YEAR_TERM), QStringLiteral("A.InDate DESC, A.GoodNo DESC"),
         QStringLiteral("LIMIT 50")},
        {"원부", QStringLiteral("A.State = '원부'"),
         QStringLiteral("A.InDate DESC, DATE(A.InDate) DESC, A.BaseNo DESC"), QString()},
        {"제시", QStringLiteral(LEDGER_YEAR_TERM " AND A.State IN ('제시(고객)', '제시(상사)')"),
         QStringLiteral("A.ShowDay DESC, A.InDate DESC, A.GoodNo DESC"), QString()},
        {"미이전", QStringLiteral(LEDGER_YEAR_TERM " AND A.State = '미이전'"),
         QStringLiteral(
             "A.InDate DESC, CASE WHEN IFNULL(A.SaleNo, '') <> '' THEN A.SaleDay ELSE A.ShowDay END "
             "DESC"),
         QString()},
        {"매도", QStringLiteral(LEDGER_YEAR_TERM " AND A.State = '매도'"),
         QStringLiteral("A.SaleDay DESC, A.SaleNo DESC, A.InDate DESC"), QString()},
        {"반환", QStringLiteral(LEDGER_YEAR_TERM " AND A.State = '반환'"),
         QStringLiteral("A.ReturnDay DESC, A.ReturnNo DESC, A.InDate DESC"), QString()},
    };
    const int total = TestDb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster")).toInt();
    const int shops =
        TestDb::scalar(c, QStringLiteral("SELECT COUNT(DISTINCT ShopNo) FROM TBL_JH_DemoMaster")).toInt();
    std::printf("%s\nledger read: %d records of %d dealers, %d dealers per state, ms through the query "
                "class\n",
                qPrintable(poolLine), total, shops, kDealers);
    std::printf("%-12s %6s %6s %9s %9s %9s %9s %6s %9s %9s\n", "state", "rows", "warm", "first med",
                "first max", "again med", "again max", "cold", "cold med", "pages");
    // The pool warmed as a desk's server is by its dealers' work before a read is judged: every read
    // of the run once on a query of its own, again while the server still reads pages from its files.
    const auto bindDealer = [](SqlQuery &q, const StateFilter &f, int dealer) {
        q.close();
        q.setSql(ledgerSql(f));
        q.bind(QStringLiteral("GovNo"), QStringLiteral("80"));
        q.bind(QStringLiteral("ShopNo"), QStringLiteral("B%1").arg(dealer, 3, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("LedgerYear"), QStringLiteral("20200101"));
    };
    {
        SqlQuery warm(&c);
        QElapsedTimer t;
        t.start();
        int passes = 0;
        for (qint64 pages = -1; pages != 0 && passes < 5; ++passes) {
            const qint64 before = pagesRead(admin);
            int dealer = 1;
            for (const StateFilter &f : filters)
                for (int i = 0; i < kDealers; ++i, ++dealer) {
                    bindDealer(warm, f, dealer);
                    warm.open();
                }
            warm.close();
            pages = pagesRead(admin) - before;
        }
        std::printf("warmed in %d passes over the reads (%.1f s)\n", passes, t.elapsed() / 1000.0);
    }
    bool ok = true;
    int dealer = 1;
    SqlQuery q(&c);
    for (const StateFilter &f : filters) {
        std::vector<double> first, again, cold; // warm first reads, warm repeated reads, cold reads
        qint64 coldPages = 0;
        int rows = 0;
        BenchCpu::Total firstCpu, againCpu, coldCpu; // the timed reads alone
        for (int i = 0; i < kDealers; ++i, ++dealer) {
            bindDealer(q, f, dealer);
            for (int run = 0; run < 2; ++run) {
                const qint64 pagesBefore = pagesRead(admin);
                const BenchCpu::Span span;
                QElapsedTimer t;
                t.start();
                q.open();
                const double ms = t.nsecsElapsed() / 1e6;
                const qint64 pages = pagesRead(admin) - pagesBefore;
                if (pages > 0) {
                    cold.push_back(ms);
                    coldCpu.add(span);
                    coldPages += pages;
                } else {
                    (run == 0 ? first : again).push_back(ms);
                    (run == 0 ? firstCpu : againCpu).add(span);
                }
            }
            rows = std::max(rows, q.recordCount());
        }
        std::printf("%-12s %6d %6zu %9s %9s %9s %9s %6zu %9s %9lld\n", f.name, rows,
                    first.size() + again.size(), figure(first, median).constData(),
                    figure(first, maxOf).constData(), figure(again, median).constData(),
                    figure(again, maxOf).constData(), cold.size(), figure(cold, median).constData(),
                    coldPages);
        std::printf("%-12s   first: %s\n", "", firstCpu.text().constData());
        std::printf("%-12s   again: %s\n", "", againCpu.text().constData());
        if (!cold.empty())
            std::printf("%-12s   cold:  %s\n", "", coldCpu.text().constData());
        // The warm reads' medians, first and repeated reads each a goal. A goal whose reads were all
        // cold even after the warming has no sample: it is not judged and fails, so that a run that
        // measured the disk only does not pass.
        for (const auto &[reads, name] : {std::pair{&first, "first"}, std::pair{&again, "again"}}) {
            if (reads->empty())
                std::printf("%-12s   %s reads: not judged (every one was cold): FAILED\n", "", name);
            ok = ok && !reads->empty() && median(*reads) < 100.0;
        }
    }
    return ok ? 0 : 1;
}

// The statements of kProfiled saves from the server's slow log (see the top of the file): per
// statement of a save, in the order they ran, the mean step in microseconds.
void profileIntake(SqlConnection &c, SqlConnection &admin, const std::function<bool()> &save)
{
    const QVariant output = TestDb::scalar(admin, QStringLiteral("SELECT @@log_output"));
    const QVariant logging = TestDb::scalar(admin, QStringLiteral("SELECT @@slow_query_log"));
    const QString from =
        TestDb::scalar(admin, QStringLiteral("SELECT DATE_FORMAT(NOW(6), '%Y-%m-%d %H:%i:%s.%f')"))
            .toString();
    const qulonglong thread = TestDb::scalar(c, QStringLiteral("SELECT CONNECTION_ID()")).toULongLong();
    double plainMs = 0;
    for (int i = 0; i < kProfiled; ++i) {
        QElapsedTimer t;
        t.start();
        save();
        plainMs += t.nsecsElapsed() / 1e6;
    }
    TestDb::exec(admin, QStringLiteral("SET GLOBAL log_output = 'TABLE', GLOBAL slow_query_log = ON"));
    TestDb::exec(c, QStringLiteral("SET SESSION log_slow_query = ON, SESSION long_query_time = 0, "
                                   "SESSION log_slow_disabled_statements = ''"));
    double loggedMs = 0;
    for (int i = 0; i < kProfiled; ++i) {
        QElapsedTimer t;
        t.start();
        save();
        loggedMs += t.nsecsElapsed() / 1e6;
    }
    TestDb::exec(
        c, QStringLiteral("SET SESSION long_query_time = DEFAULT, SESSION log_slow_disabled_statements = "
                          "DEFAULT"));
    TestDb::exec(admin, QStringLiteral("SET GLOBAL log_output = :O, GLOBAL slow_query_log = :L"),
                 {{"O", output}, {"L", logging}});
    SqlQuery log(&admin);
    log.setSql(
        QStringLiteral("SELECT TIME_TO_SEC(query_time) * 1000000 AS us, sql_text FROM mysql.slow_log "
                       "WHERE thread_id = :T AND start_time >= :F AND sql_text NOT LIKE 'SET SESSION %'"));
    log.bind(QStringLiteral("T"), thread);
    log.bind(QStringLiteral("F"), from);
    log.open();
    // A step's text without the values the server writes into it.
    static const QRegularExpression value(QStringLiteral("NAME_CONST\\('([^']*)',(_utf8mb4)?('[^']*'|[^)]*)"
                                                         "( COLLATE '[^']*')?\\)"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    struct Step
    {
        QString text;
        double us = 0;
        int runs = 0;
    };
    std::vector<Step> steps;
    int saves = 0;
    size_t at = 0;
    double before = 0;
    for (log.first(); !log.eof(); log.next()) {
        const double us = log.value(0).toDouble();
        QString text = log.str(1);
        text.replace(value, QStringLiteral("\\1")).replace(blanks, QStringLiteral(" "));
        const bool call = text.startsWith(QLatin1String("CALL SP_JH_JesiNew("));
        if (call)
            text = QStringLiteral("(the CALL's end: its result and return)");
        if (at == steps.size())
            steps.push_back({text.left(90)});
        steps[at].us += us - before;
        ++steps[at].runs;
        before = us;
        ++at;
        if (call) {
            ++saves;
            at = 0;
            before = 0;
        }
    }
    std::printf("SP_JH_JesiNew statement by statement, %d saves from the slow log (a save %.2f ms with the "
                "log, %.2f ms without); mean us per save:\n",
                saves, loggedMs / kProfiled, plainMs / kProfiled);
    double total = 0;
    for (const Step &step : steps) {
        std::printf("  %8.1f  %s\n", step.runs ? step.us / step.runs : 0.0, qPrintable(step.text));
        total += step.runs ? step.us / step.runs : 0.0;
    }
    std::printf("  %8.1f  in all (the CALL's own time)\n", total);
}

// The rows the server's handlers read on this connection so far.
qint64 handlerReads(SqlConnection &c)
{
    return TestDb::scalar(c,
                          QStringLiteral("SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS "
                                         "WHERE VARIABLE_NAME LIKE 'HANDLER\\_READ\\_%'"))
        .toLongLong();
}

// The presented check of an intake (SP_JH_PresentedRefused) for plates the bench data holds, presented
// ones and others, with the dealer table as the data lists it and with only one bench dealer listed
// (a small association): the handler reads of one check, which the plate index keeps to the plate's
// own records whatever the dealer table holds.
int benchPresentedCheck(SqlConnection &admin)
{
    constexpr int kChecks = 200;
    constexpr qint64 kGoal = 60;
    QStringList plates;
    SqlQuery sample(&admin);
    sample.setSql(QStringLiteral(
        "(SELECT OldCarNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' AND State LIKE '제시%' "
        "ORDER BY GoodNo LIMIT :N) UNION ALL (SELECT OldCarNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE "
        "'B___' AND State = '매도' ORDER BY GoodNo LIMIT :N)"));
    sample.bind(QStringLiteral("N"), kChecks / 2);
    sample.open();
    for (sample.first(); !sample.eof(); sample.next())
        plates << sample.str(0);
    if (plates.isEmpty()) {
        std::printf("presented check: no plates in the bench data\n");
        return 1;
    }
    // The statement that reads the counters reads rows of its own: taken off each figure.
    const qint64 base0 = handlerReads(admin);
    const qint64 own = handlerReads(admin) - base0;
    const auto measure = [&](const char *table) {
        const int listed =
            TestDb::scalar(admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_ShopInfo")).toInt();
        std::vector<double> reads;
        QElapsedTimer t;
        t.start();
        int refused = 0;
        for (const QString &plate : plates) {
            const qint64 before = handlerReads(admin);
            try {
                TestDb::exec(admin, QStringLiteral("CALL SP_JH_PresentedRefused(:P, NULL)"), {{"P", plate}});
            } catch (const SqlError &e) {
                if (e.sqlState() != QLatin1String("45000"))
                    throw;
                ++refused;
            }
            reads.push_back(double(handlerReads(admin) - before - own));
        }
        const double maxReads = maxOf(reads);
        std::printf(
            "presented check, %s (%d dealers listed): %lld plates (%d refused), handler reads a check: "
            "median %.0f, max %.0f (goal <= %lld: %s)\n",
            table, listed, qlonglong(plates.size()), refused, median(reads), maxReads, kGoal,
            maxReads <= kGoal ? "met" : "MISSED");
        return maxReads <= kGoal;
    };
    bool ok = measure("the dealer table as the data lists it");
    // One bench dealer left listed, the table's statistics taken again; then the table as it was.
    TestDb::exec(admin, QStringLiteral("CREATE TEMPORARY TABLE BenchShops AS SELECT * FROM TBL_JH_ShopInfo "
                                       "WHERE ShopNo LIKE 'B___' AND ShopNo <> 'B001'"));
    TestDb::exec(admin,
                 QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'B___' AND ShopNo <> 'B001'"));
    TestDb::exec(admin, QStringLiteral("ANALYZE TABLE TBL_JH_ShopInfo"));
    try {
        ok = measure("a small dealer table") && ok;
    } catch (const SqlError &) {
        TestDb::exec(admin, QStringLiteral("INSERT INTO TBL_JH_ShopInfo SELECT * FROM BenchShops"));
        throw;
    }
    TestDb::exec(admin, QStringLiteral("INSERT INTO TBL_JH_ShopInfo SELECT * FROM BenchShops"));
    TestDb::exec(admin, QStringLiteral("DROP TEMPORARY TABLE BenchShops"));
    TestDb::exec(admin, QStringLiteral("ANALYZE TABLE TBL_JH_ShopInfo"));
    return ok ? 0 : 1;
}

int benchIntake(SqlConnection &c, SqlConnection &admin)
{
    const QStringList &names = kJesiNew;
    QStringList placeholders;
    for (const QString &n : names)
        placeholders << QLatin1Char(':') + n;
    const QString sql = QStringLiteral("CALL SP_JH_JesiNew(%1, @NewGoodNo)").arg(placeholders.join(u", "));
    const auto clear = [&] {
        TestDb::exec(admin,
                     QStringLiteral("DELETE L FROM TBL_JH_PlateLock L JOIN TBL_JH_DemoMaster A ON "
                                    "A.OldCarKey = L.OldCarNo WHERE A.ShopNo = :S"),
                     {{"S", kBenchShop}});
        for (const char *t : {"TBL_JH_DemoMaster", "TBL_JH_NumberSeq", "TBL_JH_ShopInfo", "TBL_JH_SEvent_Log",
                              "QUORVEN.TBL_Car_DemoMaster"})
            TestDb::exec(admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(QLatin1String(t)),
                         {{"S", kBenchShop}});
    };
    clear();
    // Plates the ledger already holds, of cars no dealer presents now (sold, returned, transferred): the
    // presented check finds their records and lets them in. One plate a save.
    QStringList plates;
    SqlQuery held(&admin);
    held.setSql(QStringLiteral(
        "SELECT OldCarNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' GROUP BY OldCarNo HAVING "
        "SUM(State LIKE '제시%' OR (State = '미이전' AND IFNULL(SaleNo, '') = '')) = 0 LIMIT :N"));
    held.bind(QStringLiteral("N"), kIntakes + 2 * kProfiled);
    held.open();
    for (held.first(); !held.eof(); held.next())
        plates << held.str(0);
    if (plates.size() < kIntakes + 2 * kProfiled) {
        std::printf("intake: the bench data holds %lld plates no dealer presents, %d needed\n",
                    qlonglong(plates.size()), kIntakes + 2 * kProfiled);
        return 1;
    }
    // The procedures take cars only for a dealer of the association.
    TestDb::exec(
        admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험상사')"),
        {{"S", kBenchShop}});
    SqlQuery q(&c);
    int saved = 0;
    const auto save = [&] {
        const int i = saved++;
        q.close();
        q.clearSql();
        q.addSql(sql);
        for (const QString &n : names)
            q.bind(n, QString());
        q.bind(QStringLiteral("GovNo"), 80);
        q.bind(QStringLiteral("ShopNo"), kBenchShop);
        q.bind(QStringLiteral("OldCarNo"), plates.at(i));
        q.bind(QStringLiteral("ShowEmpNo"), QStringLiteral("1"));
        q.bind(QStringLiteral("ShowEmpName"), QStringLiteral("김사원"));
        q.bind(QStringLiteral("JesiModelName"), QStringLiteral("쏘나타 DN8"));
        q.bind(QStringLiteral("YYMM"), QStringLiteral("2020"));
        q.bind(QStringLiteral("SaleGbn"), QStringLiteral("고객"));
        q.bind(QStringLiteral("SaleCustomerNo"), i + 1);
        q.bind(QStringLiteral("SaleName"), QStringLiteral("홍길동"));
        q.bind(QStringLiteral("SaleJumin"),
               QStringLiteral("Tq0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJz"));
        // Every value a clerk types for a car with its papers, so that every check of the procedure runs.
        q.bind(QStringLiteral("CarKind"), QStringLiteral("승용"));
        q.bind(QStringLiteral("Color"), QStringLiteral("흰색"));
        q.bind(QStringLiteral("FrameNo"), QStringLiteral("KMHE341DBLA%1").arg(i, 6, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("CheckStartDay"), QStringLiteral("20240301"));
        q.bind(QStringLiteral("CheckEndDay"), QStringLiteral("20260228"));
        q.bind(QStringLiteral("FirstDay"), QStringLiteral("20200301"));
        q.bind(QStringLiteral("SaleCustomerGbn"), QStringLiteral("개인"));
        q.bind(QStringLiteral("SaleTel"), QStringLiteral("010-1234-5678"));
        q.bind(QStringLiteral("ShowAmt"), QStringLiteral("15500000"));
        q.bind(QStringLiteral("ExpAmt"), QStringLiteral("16000000"));
        q.bind(QStringLiteral("Gas"), QStringLiteral("가솔린"));
        q.bind(QStringLiteral("AutoGbn"), QStringLiteral("오토"));
        q.bind(QStringLiteral("Km"), QStringLiteral("30000"));
        q.bind(QStringLiteral("Numcc"), QStringLiteral("1999"));
        q.bind(QStringLiteral("BackTax"), QStringLiteral("0"));
        q.bind(QStringLiteral("PenalTax"), QStringLiteral("0"));
        q.bind(QStringLiteral("Debit"), QStringLiteral("0"));
        q.bind(QStringLiteral("Credit"), QStringLiteral("0"));
        q.bind(QStringLiteral("DemoYN"), QStringLiteral("Y"));
        q.bind(QStringLiteral("InsureCompany"), QStringLiteral("삼성화재"));
        q.bind(QStringLiteral("InsureEndDay"), QStringLiteral("20261231"));
        q.bind(QStringLiteral("CarOption"), QStringLiteral("0101010101"));
        q.bind(QStringLiteral("SagoMemo"), QStringLiteral("무사고"));
        q.bind(QStringLiteral("CarCheckNo"), QStringLiteral("2025%1").arg(i, 6, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("CarCheckDay"), QStringLiteral("20250301"));
        q.open();
        return q.value(2).toInt() == i + 1;
    };
    // The commit alone: one usage-log row, as the program writes them, committed on its own.
    SqlQuery log(&c);
    const auto commit = [&] {
        log.close();
        log.clearSql();
        log.addSql(
            QStringLiteral("INSERT INTO TBL_JH_SEvent_Log (PrgID, ShopNo, ScreenName, ActionName, "
                           "OutIP, InDate) VALUES ('bench', :S, 'bench', 'commit', '127.0.0.1', NOW())"));
        log.bind(QStringLiteral("S"), kBenchShop);
        log.exec();
        return true;
    };
    std::vector<double> saves, commits; // ms each
    BenchCpu::Total saveCpu, commitCpu;
    const auto timed = [](const auto &step, std::vector<double> &into, BenchCpu::Total &cpu) {
        const BenchCpu::Span span;
        QElapsedTimer t;
        t.start();
        const bool ok = step();
        into.push_back(t.nsecsElapsed() / 1e6);
        cpu.add(span);
        return ok;
    };
    QElapsedTimer all;
    all.start();
    double saveMs = 0;
    for (int i = 0; i < kIntakes; ++i) {
        // In turns, the order alternating, so that both see the same load.
        if (i % 2 == 1)
            timed(commit, commits, commitCpu);
        if (!timed(save, saves, saveCpu)) {
            std::printf("intake %d returned ledger number %d\n", i, q.value(2).toInt());
            return 1;
        }
        saveMs += saves.back();
        if (i % 2 == 0)
            timed(commit, commits, commitCpu);
    }
    const double saveServerMs = saveCpu.serverMs();
    const double rate = kIntakes / (saveMs / 1000);
    const double saveMedian = median(saves);
    const double commitMedian = median(commits);
    const double own = saveMedian - commitMedian;
    std::vector<double> sorted = saves;
    std::sort(sorted.begin(), sorted.end());
    std::printf("SP_JH_JesiNew: %d saves from one connection, each committed, in %.2f s of saves = %.0f "
                "saves/s (%.2f s with the commits between); ms per save: median %.2f, 90%% %.2f, 99%% %.2f, "
                "max %.2f\n",
                kIntakes, saveMs / 1000, rate, all.nsecsElapsed() / 1e9, saveMedian,
                sorted[sorted.size() * 9 / 10], sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("  saves:         %s\n", saveCpu.text().constData());
    std::printf("  commit alone: median %.2f ms (%.0f commits/s at most from one connection); %s\n",
                commitMedian, 1000 / commitMedian, commitCpu.text().constData());
    std::printf(
        "  a save beyond its commit: median %.2f ms = %.0f saves/s (innodb_flush_log_at_trx_commit "
        "%s); server CPU per save %s\n",
        own, own > 0 ? 1000 / own : 0.0,
        qPrintable(
            TestDb::scalar(admin, QStringLiteral("SELECT @@innodb_flush_log_at_trx_commit")).toString()),
        saveServerMs < 0
            ? "not known (not this user's server)"
            : qPrintable(QStringLiteral("%1 ms (%2 saves/s at a whole core)")
                             .arg(saveServerMs / kIntakes, 0, 'f', 2)
                             .arg(saveServerMs > 0 ? 1000 * kIntakes / saveServerMs : 0.0, 0, 'f', 0)));
    profileIntake(c, admin, save);
    clear();
    return own <= 2.0 ? 0 : 1;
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
        auto gov = TestDb::association(QStringLiteral("vxshop"));
        auto admin = TestDb::admin(QStringLiteral("VXDATA"));
        const int ledger = benchLedger(*gov, *admin, BenchServer::sizePool(*admin));
        const int check = benchPresentedCheck(*admin);
        const int intake = benchIntake(*gov, *admin);
        std::printf(
            "warm ledger reads under 100 ms: %s; presented check within 60 handler reads: %s; intake at "
            "500/s or more beyond the commit: %s\n",
            ledger == 0 ? "yes" : "NO", check == 0 ? "yes" : "NO", intake == 0 ? "yes" : "NO");
        return ledger | check | intake;
    } catch (const SqlError &e) {
        std::printf("database error %u: %s\n", e.code(), qPrintable(e.message()));
        return 2;
    }
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
