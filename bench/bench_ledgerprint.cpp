// The ledger's prints, from the query to a PDF file: 2,000 car records of a bench dealer of its own,
// copied from the bench data, and removed again at the end. Target: 20 pages per second or more.
// Run against the bench server: PELMORA_CONF=var/bench/pelmora.conf build/bench/bench_ledgerprint.
// A case is a name, its report's row count after the query, and a step that fills and returns the
// report; add one to `cases` below.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerFixture.h"
#include "ledger/LedgerListQueries.h"
#include "ledger/LedgerManageLists.h"
#include "ledger/LedgerPrints.h"
#include "ledger/LedgerStatutory.h"
#include "report/Report.h"
#include "report/ReportRenderer.h"
#include "report/ReportText.h"
#include "support/TestDealer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kBenchShop = QStringLiteral("BLP1");
// The sold records (every dealer-management list but the purchases).
const QString kSoldShop = QStringLiteral("BLP2");
const QString kSold = QStringLiteral("IFNULL(SaleNo, '') <> '' AND State NOT IN ('상사매입', '삭제')");
constexpr int kRecords = 2000;

// Copies kRecords rows that meet the condition of the bench dealer with the most such rows to the
// dealer shop (new GoodNo values; the generated columns the server makes).
bool copyRecords(SqlConnection &admin, const QString &shop,
                 const QString &condition = QStringLiteral("1 = 1"))
{
    const QString source =
        TestDb::scalar(admin, QStringLiteral("SELECT ShopNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' "
                                             "AND ShopNo NOT IN ('BLP1', 'BLP2') AND %1 GROUP BY ShopNo "
                                             "ORDER BY COUNT(*) DESC LIMIT 1")
                                  .arg(condition))
            .toString();
    if (source.isEmpty())
        return false;
    QStringList columns;
    SqlQuery names(admin,
                   QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                  "TABLE_SCHEMA = 'VXDATA' AND TABLE_NAME = 'TBL_JH_DemoMaster' "
                                  "AND COLUMN_NAME NOT IN ('GoodNo', 'ShopNo') AND IS_GENERATED = 'NEVER' "
                                  "ORDER BY ORDINAL_POSITION"));
    names.open();
    for (names.first(); !names.eof(); names.next())
        columns << names.str(QStringLiteral("COLUMN_NAME"));
    names.close();
    const QString list = columns.join(QStringLiteral(", "));
    TestDb::exec(admin,
                 QStringLiteral("INSERT INTO TBL_JH_DemoMaster (ShopNo, %1) SELECT :Bench, %1 FROM "
                                "TBL_JH_DemoMaster WHERE ShopNo = :Source AND %3 ORDER BY GoodNo LIMIT %2")
                     .arg(list)
                     .arg(kRecords)
                     .arg(condition),
                 {{QStringLiteral("Bench"), shop}, {QStringLiteral("Source"), source}});
    return true;
}

void removeRecords(SqlConnection &admin)
{
    TestDb::exec(admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo IN (:Bench, :Sold)"),
                 {{QStringLiteral("Bench"), kBenchShop}, {QStringLiteral("Sold"), kSoldShop}});
}

struct Case
{
    const char *name;
    // Runs the query and fills the report; returns it with its rows, nullptr when it failed.
    std::function<std::unique_ptr<Report>(int &rows)> build;
};

// The sales-management ledger of every record but the purchases (N24), all days.
std::unique_ptr<Report> daejangHost(int &rowCount)
{
    const LedgerPeriod period{QStringLiteral("20000101"), QStringLiteral("20991231")};
    BuildStatutoryQuery(DM->QryGov, QStringLiteral("N24"), period, 0, TestDealer::dealer());
    DM->QryGov.open();
    const LedgerPrintRows rows = LedgerPrintRows::fromQuery(DM->QryGov);
    DM->QryGov.close();
    rowCount = rows.count();
    auto report = std::make_unique<Report>(Report::resourcePath(QStringLiteral("RepDaejangHost")));
    report->object(QStringLiteral("SerchDay"))
        .setText(ReportText(QStringLiteral("조회기간:2000-01-01~2099-12-31")));
    report->object(QStringLiteral("SeekCount"))
        .setText(QStringLiteral("조회열수:") + QString::number(rows.count()));
    report->setRowCount(rows.count());
    report->setValueCallback(
        [rows](const QString &name, int row) { return RepDaejangHostGetValue(rows, name, row); });
    return report;
}

// The dealer-management list 매출/알선 (N63) of the sold records' dealer, all days.
std::unique_ptr<Report> listSangsa(int &rowCount)
{
    const LedgerPeriod period{QStringLiteral("20000101"), QStringLiteral("20991231")};
    const QString shop = TestDealer::dealer().shopNo;
    TestDealer::dealer().shopNo = kSoldShop;
    LedgerListQueries::BuildManageQuery(DM->QryGov, QStringLiteral("N63"), period, TestDealer::dealer());
    TestDealer::dealer().shopNo = shop;
    DM->QryGov.open();
    const LedgerPrintRows rows = LedgerPrintRows::fromQuery(DM->QryGov);
    DM->QryGov.close();
    rowCount = rows.count();
    auto report = std::make_unique<Report>(Report::resourcePath(QStringLiteral("RepListSangsa")));
    FillRepListSangsa(*report, QStringLiteral("N63"), period, rows, TestDealer::dealer());
    return report;
}

// The prepared pages as a PDF file, as Report::exportPdf writes them (prepared once).
bool writePdf(const PreparedReport &prepared, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setTitle(prepared.name);
    writer.setPageLayout(prepared.page.pageLayout());
    QList<int> order;
    for (int i = 0; i < prepared.pages.size(); ++i)
        order.append(i);
    return PaintReportPages(prepared, order, writer, error);
}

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
    removeRecords(*admin);
    if (!copyRecords(*admin, kBenchShop) || !copyRecords(*admin, kSoldShop, kSold)) {
        removeRecords(*admin);
        std::fprintf(stderr, "run bench/gen_carrecords.sh first\n");
        return 2;
    }
    struct Cleanup
    {
        SqlConnection &admin;
        ~Cleanup() { removeRecords(admin); }
    } cleanup{*admin};
    if (!LedgerFixture::connectAs(QStringLiteral("80"), kBenchShop)) {
        std::fprintf(stderr, "cannot connect as dealer %s\n", qPrintable(kBenchShop));
        return 2;
    }
    const std::vector<Case> cases = {
        {"RepDaejangHost", daejangHost},
        {"RepListSangsa", listSangsa},
    };
    const QString pdf = home.filePath(QStringLiteral("bench.pdf"));
    std::printf("ledger prints of %d records of dealer %s, query to PDF\n", kRecords, qPrintable(kBenchShop));
    std::printf("%-16s %6s %6s %9s %9s %9s\n", "report", "rows", "pages", "median s", "max s", "pages/s");
    bool ok = true;
    for (const Case &c : cases) {
        std::vector<double> seconds;
        int rows = 0;
        int pages = 0;
        const BenchCpu::Span span;
        for (int i = 0; i < 4; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<Report> report = c.build(rows);
            QString error;
            const std::optional<PreparedReport> prepared = report ? report->prepare(&error) : std::nullopt;
            if (!prepared || !writePdf(*prepared, pdf, &error)) {
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(error));
                return 1;
            }
            seconds.push_back(double(t.nsecsElapsed()) / 1e9);
            pages = int(prepared->pages.size());
        }
        seconds.erase(seconds.begin()); // warm-up
        std::sort(seconds.begin(), seconds.end());
        const double median = seconds[seconds.size() / 2];
        const double rate = pages / median;
        std::printf("%-16s %6d %6d %9.2f %9.2f %9.1f\n", c.name, rows, pages, median, seconds.back(), rate);
        std::printf("%-16s   %s\n", "", span.text(4).constData());
        ok = ok && rows > 0 && rate >= 20.0;
    }
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
