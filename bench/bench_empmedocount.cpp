// The sales statistics' monthly counts of one dealer for a year, from the query to a filled grid,
// over the car-record bench data. Fill it first: scripts/test-env start --dir var/bench &&
// bench/gen_carrecords.sh --dir var/bench, then run with PELMORA_CONF=var/bench/pelmora.conf.
// Target: under 150 ms per dealer and year, the medians of the first and the repeated counts judged
// (one slow timing on a busy machine is the machine's; the maximum is printed beside them).
#include "BenchCpu.h"
#include "BenchMain.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "lib/GridRoutines.h"
#include "master/MasterQueries.h"
#include "support/TestDb.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {
constexpr int kDealers = 20; // dealers counted, each twice
constexpr double kTargetMs = 150.0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

static int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        std::printf("no database: %s\n", qPrintable(why));
        return 2;
    }
    try {
        auto gov = TestDb::association(QStringLiteral("vxshop"));
        const int records =
            TestDb::scalar(*gov, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster")).toInt();
        StringGrid grid;
        std::array<TGridValue, 11> columns{};
        std::vector<double> first;
        std::vector<double> again;
        int rows = 0;
        const BenchCpu::Span span; // with each dealer's year lookup
        for (int dealer = 1; dealer <= kDealers; ++dealer) {
            const QString shop = QStringLiteral("B%1").arg(dealer, 3, 10, QLatin1Char('0'));
            // The dealer's busiest year.
            const QString year =
                TestDb::scalar(
                    *gov,
                    QStringLiteral(
                        "SELECT LEFT(SaleDay, 4) AS Y FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND "
                        "SaleDay IS NOT NULL GROUP BY Y ORDER BY COUNT(*) DESC LIMIT 1"),
                    {{QStringLiteral("S"), shop}})
                    .toString();
            MasterQueries::SalesFilter f;
            f.govNo = QStringLiteral("80");
            f.shopNo = shop;
            f.month = year;
            for (std::vector<double> *times : {&first, &again}) {
                SqlQuery q(gov.get());
                QElapsedTimer t;
                t.start();
                MasterQueries::PrepareSalesList(q, f, 0);
                FillGridFromDataSet(&grid, q, 1, columns);
                times->push_back(double(t.nsecsElapsed()) / 1e6);
                rows = std::max(rows, grid.rowCount() - 1);
            }
        }
        const bool met = median(first) < kTargetMs && median(again) < kTargetMs;
        std::printf(
            "monthly counts of one dealer for a year over %d records, %d dealers, up to %d grid rows\n",
            records, kDealers, rows);
        std::printf("first median %.1f ms, max %.1f ms; again median %.1f ms, max %.1f ms\n", median(first),
                    *std::max_element(first.begin(), first.end()), median(again),
                    *std::max_element(again.begin(), again.end()));
        std::printf("%s\n", span.text(2 * kDealers).constData());
        std::printf("medians under %.0f ms: %s\n", kTargetMs, met ? "yes" : "NO");
        return met ? 0 : 1;
    } catch (const SqlError &e) {
        std::printf("database error %u: %s\n", e.code(), qPrintable(e.message()));
        return 2;
    }
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
