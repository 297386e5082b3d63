// Exports list-window texts to .xlsx. Goal: the heaviest dealer's ledger of the bench data (5,000
// records, bench/gen_carrecords.sh, in the ledger's 43 columns) in under a second, what a clerk waits
// for at "엑셀" without a progress bar (a longer export shows one). The rate on 10,000 rows x 60 columns
// is printed beside it. The desktop is a recorder: no program is started, the files are removed.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "lib/Export.h"
#include "platform/Desktop.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
constexpr int kRuns = 5;

struct Shape
{
    const char *name;
    int rows;
    int cols;
};
constexpr Shape kLedger{"the heaviest dealer's ledger", 5000, 43};
constexpr Shape kLarge{"a large list", 10000, 60};

// Plates, amounts, days, names and codes, as a ledger grid holds them.
void fill(StringGrid &grid, const Shape &shape)
{
    const int kRows = shape.rows, kCols = shape.cols;
    grid.setColCount(kCols);
    grid.setRowCount(kRows + 1);
    grid.beginUpdate();
    for (int c = 0; c < kCols; ++c)
        grid.setCells(c, 0, QStringLiteral("제목%1").arg(c));
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            QString text;
            switch (c % 5) {
            case 0:
                text = QStringLiteral("%1가%2").arg(10 + r % 90).arg(1000 + (r * 7 + c) % 9000);
                break;
            case 1:
                text = QString::number(1000000 + qint64(r) * 1370 + c);
                break;
            case 2:
                text = QStringLiteral("2024%1%2")
                           .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                           .arg(1 + c % 28, 2, 10, QLatin1Char('0'));
                break;
            case 3:
                text = QStringLiteral("홍길동%1").arg(r % 500);
                break;
            default:
                text = QStringLiteral("C%1").arg(r * kCols + c, 8, 10, QLatin1Char('0'));
                break;
            }
            grid.setCells(c, r, text);
        }
    }
    grid.endUpdate();
}
// Median seconds of kRuns exports of the grid; -1 when one fails.
double exportSeconds(StringGrid &grid, const Shape &shape, Desktop::Recorder &desktop)
{
    std::vector<double> seconds;
    qint64 bytes = 0;
    const BenchCpu::Span span;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0, &error)) {
            std::printf("export failed: %s\n", qPrintable(error));
            return -1;
        }
        seconds.push_back(t.nsecsElapsed() / 1e9);
        bytes = QFileInfo(desktop.files().last()).size();
        QFile::remove(desktop.files().last());
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf(
        "%s: %d x %d cells to .xlsx (%.1f MB), median of %d runs %.3f s (%.3f to %.3f), %.0f cells/s\n",
        shape.name, shape.rows, shape.cols, bytes / 1e6, kRuns, median, seconds.front(), seconds.back(),
        double(shape.rows) * shape.cols / median);
    std::printf("  %s\n", span.text(kRuns).constData());
    return median;
}
} // namespace

static int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Desktop::Recorder desktop(true);
    // Only the writing is timed: the progress bar of a long export stays away.
    SetExportProgressAfterMs(std::numeric_limits<int>::max());
    StringGrid ledger, large;
    fill(ledger, kLedger);
    fill(large, kLarge);
    const double seconds = exportSeconds(ledger, kLedger, desktop);
    if (seconds < 0 || exportSeconds(large, kLarge, desktop) < 0)
        return 2;
    std::printf("goal: the heaviest dealer's ledger in under 1 s: %s\n", seconds < 1.0 ? "met" : "NOT met");
    return seconds < 1.0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
