// The point history of one dealer for a year, among 1,000,000 register-lookup and point-booking rows
// of 500 dealers, into a filled grid. Target: under 100 ms (median).
// Run against a test server: scripts/test-env start --dir var/bench, then
// PELMORA_CONF=var/bench/pelmora.conf build/bench/bench_pointhistory (the rows are made on the first run).
#include "BenchCpu.h"
#include "BenchMain.h"
#include "data/SqlQuery.h"
#include "lookups/UPointSerch.h"
#include "support/TestDb.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Each table gets 500,000 rows. With seq MOD 500, each of the 500 dealers BP0 to BP499 gets 1,000
// rows per table.
constexpr int kRowsPerTable = 500000;
// The measured dealer: seq MOD 500 = 7 gives it seq 7, 507, 1007 and so on.
const QString kShop = QStringLiteral("BP7");

// Nothing is done when TBL_JH_Point already holds kRowsPerTable BP rows. Otherwise the BP rows of
// both tables are deleted and made again, so a partial earlier fill is replaced, not added to.
void fill(SqlConnection &admin)
{
    const qint64 have =
        TestDb::scalar(admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo LIKE 'BP%'"))
            .toLongLong();
    if (have >= kRowsPerTable)
        return;
    std::printf("making %d lookup and %d booking rows ...\n", kRowsPerTable, kRowsPerTable);
    std::fflush(stdout);
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_Point WHERE ShopNo LIKE 'BP%'"));
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_WonbuRec WHERE ShopNo LIKE 'BP%'"));
    // Spread over two years; every 500th row is the measured dealer's.
    TestDb::exec(admin, QStringLiteral(
                            "INSERT INTO TBL_JH_WonbuRec (ShopNo, OldCarNo, Vin, TakeYn, EmpNo, InDate) "
                            "SELECT CONCAT('BP', seq MOD 500), CONCAT('12가', LPAD(seq MOD 10000, 4, '0')), "
                            "'', 'Y', seq MOD 5, '2025-01-01' + INTERVAL (seq MOD 730) DAY + INTERVAL "
                            "(seq MOD 86400) SECOND FROM seq_1_to_%1")
                            .arg(kRowsPerTable));
    // Every 7th row gets the first AmtGbn value and every 3rd row the first PrgGbn value. Each row
    // has Point -100 and TotalPoint 0.
    TestDb::exec(
        admin,
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, OldCarNo, "
                       "TotalPoint) SELECT CONCAT('BP', seq MOD 500), DATE_FORMAT(d, '%Y%m%d'), d, "
                       "IF(seq MOD 7 = 0, '충전', '사용'), IF(seq MOD 3 = 0, '원부조회', '매도신고'), -100, "
                       "CONCAT('34나', LPAD(seq MOD 10000, 4, '0')), 0 FROM (SELECT seq, '2025-01-01' + "
                       "INTERVAL (seq MOD 730) DAY + INTERVAL (seq MOD 86400) SECOND AS d FROM "
                       "seq_1_to_%1) s")
            .arg(kRowsPerTable));
    // Refreshes the table statistics, so the planner sees the new row counts before the timing
    // starts.
    TestDb::exec(admin, QStringLiteral("ANALYZE TABLE TBL_JH_Point, TBL_JH_WonbuRec"));
}
} // namespace

static int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    fill(*admin);
    // The timed query runs on this connection, not on the admin one used for the fill.
    auto connection = TestDb::association();
    SqlQuery query(connection.get());
    StringGrid grid;
    std::array<TGridValue, 8> columns;
    InitGridColumns(&grid, columns, 7);

    // The filter holds the dealer, "80", three empty fields, and a one-year range as yyyymmdd
    // strings.
    const PointHistoryFilter filter{
        kShop, QStringLiteral("80"), {}, {}, {}, QStringLiteral("20250301"), QStringLiteral("20260228")};
    std::vector<double> ms;
    int rows = 0;
    // The span covers all 12 searches, warm-up included, and text(12) is given that same count.
    const BenchCpu::Span span;
    for (int i = 0; i < 12; ++i) {
        QElapsedTimer t;
        t.start();
        PreparePointHistory(query, filter);
        // Each timing covers both preparing the query and filling the grid.
        FillGridFromDataSet(&grid, query, 1, columns);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // One row is taken from the grid's count, matching the fill that starts at row 1.
        rows = grid.rowCount() - 1;
        // The query is reset so the next PreparePointHistory starts from a fresh state.
        query.reset();
    }
    // With 10 timings left, the median is element 5 after sorting.
    ms.erase(ms.begin(), ms.begin() + 2); // warm-up
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf(
        "point history of one dealer for a year: %d rows, median %.1f ms, max %.1f ms (target < 100 ms)\n",
        rows, median, ms.back());
    std::printf("%s\n", span.text(12).constData());
    return median < 100.0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
