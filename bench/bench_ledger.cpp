// The dealer ledger's search ("조회") of one dealer among the 1,000,000 car records of the bench
// data, to a filled grid with its counters, per state filter, beside the same statement with the same
// values run through the client library alone (prepared once, every row fetched and every field read).
// Targets: median under 150 ms for each state filter, and for every list, the first 50 rows included,
// a median at most 1.5 times the raw statement's. The search and the raw statement are timed in turns
// so that both see the same load. The program exits 1 when a target is missed.
// Run against a test server of its own: scripts/test-env start --dir var/bench, bench/gen_carrecords.sh
// --dir var/bench, then PELMORA_CONF=var/bench/pelmora.conf build/bench/bench_ledger.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "ledger/LedgerFixture.h"
#include "ledger/SaleShopLayout.h"
#include "ledger/USaleShopQueries.h"
#include "support/TestDealer.h"
#include "widgets/CheckBox.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mysql.h>
#include <vector>

namespace {

double medianOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double msOf(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

// Two steps timed in turns, so that both see the same load on the machine: after two of each as a
// warm-up, pairs (in alternating order) until about 1.2 s has gone by, at least 10 and at most 200.
std::pair<std::vector<double>, std::vector<double>> timedInTurns(const std::function<void()> &a,
                                                                 const std::function<void()> &b)
{
    for (int i = 0; i < 2; ++i)
        a(), b();
    std::vector<double> as, bs;
    QElapsedTimer total;
    total.start();
    while (as.size() < 200 && (as.size() < 10 || total.elapsed() < 1200)) {
        if (as.size() % 2 == 0) {
            as.push_back(msOf(a));
            bs.push_back(msOf(b));
        } else {
            bs.push_back(msOf(b));
            as.push_back(msOf(a));
        }
    }
    return {as, bs};
}

std::vector<double> timed(const std::function<void()> &step)
{
    step();
    step();
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i)
        ms.push_back(msOf(step));
    return ms;
}

// One statement through the client library alone, with text parameters; run() fetches every row into
// text buffers and reads every field. Returns the rows, -1 on an error (printed).
class RawStatement
{
public:
    RawStatement(MYSQL *m, const QString &sql, const QList<QByteArray> &params)
        : m_stmt(mysql_stmt_init(m)), m_params(params)
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(m_stmt, text.constData(), (unsigned long)text.size()) != 0)
            fail();
    }
    ~RawStatement() { mysql_stmt_close(m_stmt); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    long run()
    {
        if (!m_ok)
            return -1;
        std::vector<MYSQL_BIND> in(size_t(m_params.size()));
        std::vector<unsigned long> inLens(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            memset(&in[i], 0, sizeof(MYSQL_BIND));
            inLens[i] = (unsigned long)m_params[qsizetype(i)].size();
            in[i].buffer_type = MYSQL_TYPE_STRING;
            in[i].buffer = const_cast<char *>(m_params[qsizetype(i)].constData());
            in[i].buffer_length = inLens[i];
            in[i].length = &inLens[i];
        }
        if ((!in.empty() && mysql_stmt_bind_param(m_stmt, in.data()) != 0) ||
            mysql_stmt_execute(m_stmt) != 0 || mysql_stmt_store_result(m_stmt) != 0)
            return fail();
        MYSQL_RES *meta = mysql_stmt_result_metadata(m_stmt);
        const unsigned nf = mysql_num_fields(meta);
        MYSQL_FIELD *fs = mysql_fetch_fields(meta);
        std::vector<MYSQL_BIND> out(nf);
        std::vector<std::vector<char>> bufs(nf);
        std::vector<unsigned long> lens(nf);
        std::vector<my_bool> nulls(nf);
        for (unsigned c = 0; c < nf; ++c) {
            memset(&out[c], 0, sizeof(MYSQL_BIND));
            bufs[c].resize(std::min<unsigned long>(std::max<unsigned long>(fs[c].length, 32), 4096) + 1);
            out[c].buffer_type = MYSQL_TYPE_STRING;
            out[c].buffer = bufs[c].data();
            out[c].buffer_length = (unsigned long)bufs[c].size() - 1;
            out[c].length = &lens[c];
            out[c].is_null = &nulls[c];
        }
        mysql_stmt_bind_result(m_stmt, out.data());
        long rows = 0;
        while (mysql_stmt_fetch(m_stmt) != MYSQL_NO_DATA) {
            for (unsigned c = 0; c < nf; ++c) {
                if (!nulls[c] && lens[c] > 0)
                    m_touched += (unsigned char)bufs[c][0] + lens[c];
            }
            ++rows;
        }
        mysql_free_result(meta);
        mysql_stmt_free_result(m_stmt);
        return rows;
    }
    unsigned long touched() const { return m_touched; }

private:
    long fail()
    {
        std::fprintf(stderr, "raw statement: %s\n", mysql_stmt_error(m_stmt));
        m_ok = false;
        return -1;
    }
    MYSQL_STMT *m_stmt;
    QList<QByteArray> m_params;
    bool m_ok = true;
    unsigned long m_touched = 0;
};

} // namespace

static int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    QString why;
    if (!LedgerFixture::prepare(home, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    // The dealer with the most sold cars.
    const QString shop =
        TestDb::scalar(*admin,
                       QStringLiteral("SELECT ShopNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' "
                                      "AND State = '매도' GROUP BY ShopNo ORDER BY COUNT(*) DESC, ShopNo "
                                      "LIMIT 1"))
            .toString();
    if (shop.isEmpty()) {
        std::fprintf(stderr, "run bench/gen_carrecords.sh first\n");
        return 2;
    }
    if (!LedgerFixture::connectAs(QStringLiteral("80"), shop)) {
        std::fprintf(stderr, "cannot connect as dealer %s\n", qPrintable(shop));
        return 2;
    }
    // As the program runs: an idle connection is pinged after a second, not before every statement.
    SqlConnection::setIdleCheckMs(1000);
    registerLedgerWindows();
    auto main = LedgerFixture::newMain();
    TFrmSaleShop *w = LedgerFixture::openLedger(main.get());
    if (!w) {
        std::fprintf(stderr, "the ledger did not open\n");
        return 2;
    }
    const int total =
        TestDb::scalar(*admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster")).toInt();
    const QString pool =
        TestDb::scalar(*admin, QStringLiteral("SELECT @@innodb_buffer_pool_size DIV 1048576")).toString();
    std::printf("ledger search of dealer %s among %d records (innodb_buffer_pool_size %s MB, ledger year "
                "%s),\nms from the click to the filled grid, and the same statement through the client "
                "library alone\n",
                qPrintable(shop), total, qPrintable(pool), qPrintable(TestDealer::dealer().ledgerYear));
    // "open": the ledger's statement opened alone on the program's query class (rows fetched, no grid).
    std::printf("%-14s %6s %6s %9s %9s %9s %9s %9s %7s\n", "state", "rows", "runs", "median", "max", "open",
                "raw", "raw max", "ratio");
    struct Run
    {
        const char *name;
        int state;
        bool all;
    };
    const Run runs[] = {{"전체 (50)", 0, false}, {"전체 (CBAll)", 0, true}, {"원부", 1, false},
                        {"제시", 2, false},      {"미이전", 3, false},      {"매도", 4, false},
                        {"반환", 5, false}};
    bool ok = true;
    for (const Run &run : runs) {
        LedgerFixture::control<CheckBox>(w, "CBAll")->setChecked(run.all);
        w->RGSeekGbn()->setItemIndex(run.state);
        w->BtnSeekClick();
        const QString count = LedgerFixture::control<QLineEdit>(w, "SeekCount")->text();

        // The ledger's own statement and values, checked against the text the search showed.
        SaleShopQueries::SearchInputs in;
        in.govNo = TestDealer::dealer().govNo;
        in.shopNo = TestDealer::dealer().shopNo;
        in.ledgerYear = TestDealer::dealer().ledgerYear;
        in.state = run.state;
        in.detail = LedgerFixture::control<RadioGroup>(w, "RGDetailGbn")->itemIndex();
        in.limit = SaleShopQueries::RowLimit(TestDealer::dealer().govNo, run.state, run.all, 0);
        SqlQuery q(DM->QryGov.connection());
        SaleShopQueries::PrepareSearch(q, in, SaleShopLayout::FieldsFor(TestDealer::dealer().govNo));
        if (q.sql() != w->Memo1()->toPlainText()) {
            std::fprintf(stderr, "%s: the ledger ran another statement\n", run.name);
            return 2;
        }
        const QHash<QString, QString> values = {
            {QStringLiteral("govno"), TestDealer::dealer().govNo},
            {QStringLiteral("shopno"), TestDealer::dealer().shopNo},
            {QStringLiteral("ledgeryear"), TestDealer::dealer().ledgerYear}};
        QList<QByteArray> params;
        for (const QString &name : q.paramNames()) {
            if (!values.contains(name)) {
                std::fprintf(stderr, "%s: parameter %s unknown to the bench\n", run.name, qPrintable(name));
                return 2;
            }
            params << values.value(name).toUtf8();
        }
        QString positional = q.sql();
        positional.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")),
                           QStringLiteral("?"));
        RawStatement raw(DM->QryGov.connection()->handle(), positional, params);
        long rawRows = 0;
        const BenchCpu::Span span; // the window's searches and the raw statements, in turns
        const auto [ms, rawMs] = timedInTurns([w]() { w->BtnSeekClick(); }, [&]() { rawRows = raw.run(); });
        const QByteArray cpu = span.text(int(ms.size() + rawMs.size()));
        if (rawRows < 0)
            return 2;
        const double median = medianOf(ms);
        const double max = *std::max_element(ms.begin(), ms.end());
        const double rawMedian = medianOf(rawMs);
        const double rawMax = *std::max_element(rawMs.begin(), rawMs.end());
        const double openMedian = medianOf(timed([&q]() { q.open(); }));
        q.close();
        const double ratio = median / rawMedian;
        std::printf("%-14s %6s %6zu %9.2f %9.2f %9.2f %9.2f %9.2f %7.2f\n", run.name, qPrintable(count),
                    ms.size(), median, max, openMedian, rawMedian, rawMax, ratio);
        std::printf("%-14s   %s\n", "", cpu.constData());
        ok = ok && ratio <= 1.5;
        // The time target is for the state filters; the unlimited list is held to the ratio only.
        if (!run.all)
            ok = ok && median < 150.0;
    }
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
