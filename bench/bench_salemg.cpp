// The sales book of one dealer's year, among 200,000 sales-management ledger rows over the car-record
// bench data, into the ledger's filled grid. Target: under 150 ms (median).
// Run against a test server of its own: scripts/test-env start --dir var/bench, bench/gen_carrecords.sh
// --dir var/bench, then PELMORA_CONF=var/bench/pelmora.conf build/bench/bench_salemg (the ledger rows are
// made on the first run).
#include "BenchCpu.h"
#include "BenchMain.h"
#include "data/SqlQuery.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgQueries.h"
#include "support/TestDb.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The number of ledger rows the bench wants. fill() also needs at least this many qualifying car
// records, because the insert takes one ledger row per car record.
constexpr int kLedgerRows = 200000;

// Makes sure exactly kLedgerRows ledger rows exist for the 'B___' shops. It returns false when
// there are too few car records, and true at once when the count already matches. Otherwise it
// deletes those shops' rows and inserts them again, so a leftover count such as 150,000 is rebuilt
// from scratch.
bool fill(SqlConnection &admin)
{
    const qint64 cars =
        TestDb::scalar(admin,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' "
                                      "AND State <> '상사매입'"))
            .toLongLong();
    if (cars < kLedgerRows) {
        std::fprintf(stderr, "run bench/gen_carrecords.sh first (%lld car records found)\n", cars);
        return false;
    }
    const qint64 have =
        TestDb::scalar(admin,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Sale_Manager WHERE ShopNo LIKE 'B___'"))
            .toLongLong();
    // Only an exact match skips the rebuild; any count above or below it redoes the delete and the
    // insert.
    if (have == kLedgerRows)
        return true;
    std::printf("making %d ledger rows ...\n", kLedgerRows);
    std::fflush(stdout);
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_Sale_Manager WHERE ShopNo LIKE 'B___'"));
    // One ledger row per car record (not the purchase rows), over two years.
    TestDb::exec(
        admin,
        QStringLiteral("INSERT INTO TBL_JH_Sale_Manager (ShopNo, BaseNo, GoodNo, SaleGbn, UseYN, "
                       "InDate, SyncDay, MeipDay, SaleDay, SaleAmt, SaleCommi, BuyCommi, BuyName, "
                       "SaleEmpName) "
                       "SELECT ShopNo, BaseNo, GoodNo, IF(GoodNo MOD 3 = 0, '매매', '알선위탁'), 'Y', "
                       "NOW() - INTERVAL (GoodNo MOD 700) DAY, '20260101', d, d, 10000000, 300000, "
                       "200000, CONCAT('매수', GoodNo MOD 100), ShowEmpName FROM (SELECT ShopNo, "
                       "BaseNo, GoodNo, ShowEmpName, CONCAT(2025 + (GoodNo DIV 7) MOD 2, LPAD(1 + GoodNo "
                       "MOD 12, 2, '0'), '15') AS d FROM TBL_JH_DemoMaster WHERE ShopNo LIKE "
                       "'B___' AND State <> '상사매입' ORDER BY GoodNo LIMIT %1) s")
            .arg(kLedgerRows));
    // Refreshes the table's statistics after the bulk insert, so the timed query is planned over
    // the new rows.
    TestDb::exec(admin, QStringLiteral("ANALYZE TABLE TBL_JH_Sale_Manager"));
    return true;
}
} // namespace

static int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString why;
    // Exit code 2 marks a setup failure (no test server, or too few car records), kept apart from
    // the 1 of a missed target.
    if (!TestDb::available(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    if (!fill(*admin))
        return 2;
    // Picks the shop with the most ledger rows, so the timed search reads the largest sales book.
    const QString shop = TestDb::scalar(*admin, QStringLiteral("SELECT ShopNo FROM TBL_JH_Sale_Manager WHERE "
                                                               "ShopNo LIKE 'B___' GROUP BY ShopNo ORDER BY "
                                                               "COUNT(*) DESC LIMIT 1"))
                             .toString();
    auto connection = TestDb::association();
    SqlQuery query(connection.get());
    StringGrid grid;
    // The columns are set up once, before the loop, so each timed pass covers only the search and
    // the grid fill.
    std::array<TGridValue, TFrmSaleMg::ColumnCount> columns;
    InitGridColumns(&grid, columns, TFrmSaleMg::ColumnCount);
    SaleMgFilter filter;
    filter.year = QStringLiteral("2026");

    std::vector<double> ms;
    int rows = 0;
    const BenchCpu::Span span;
    // Runs twelve passes and drops the first two as warm-up below, which leaves ten timings.
    for (int i = 0; i < 12; ++i) {
        QElapsedTimer t;
        t.start();
        BuildSaleMgSearch(query, false, shop, filter);
        FillGridFromDataSet(&grid, query, 1, columns);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // The fill starts at row 1, so the first grid row is not counted among the result rows.
        rows = grid.rowCount() - 1;
    }
    ms.erase(ms.begin(), ms.begin() + 2); // warm-up
    std::sort(ms.begin(), ms.end());
    // With ten timings left, ms.size() / 2 is 5: the sixth smallest, the upper of the two middle
    // values.
    const double median = ms[ms.size() / 2];
    std::printf(
        "sales book of dealer %s for a year: %d rows, median %.1f ms, max %.1f ms (target < 150 ms)\n",
        qPrintable(shop), rows, median, ms.back());
    std::printf("%s\n", span.text(12).constData());
    return median < 150.0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
