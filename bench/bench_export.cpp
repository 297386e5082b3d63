// Exports a grid of 10,000 rows x 60 columns of list-window texts to .xlsx; goal: at least 500,000
// cells per second. The desktop is a recorder: no program is started, the files are removed.
#include "BenchCpu.h"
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
#include <vector>

namespace {
constexpr int kRows = 10000;
constexpr int kCols = 60;
constexpr int kRuns = 5;

// Plates, amounts, days, names and codes, as a ledger grid holds them.
void fill(StringGrid &grid)
{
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
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    StringGrid grid;
    fill(grid);
    Desktop::Recorder desktop(true);

    std::vector<double> seconds;
    qint64 bytes = 0;
    const BenchCpu::Span span;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!ExportGridToSheet(&grid, 0, &error)) {
            std::printf("export failed: %s\n", qPrintable(error));
            return 2;
        }
        seconds.push_back(t.nsecsElapsed() / 1e9);
        bytes = QFileInfo(desktop.files().last()).size();
        QFile::remove(desktop.files().last());
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double rate = double(kRows) * kCols / median;
    std::printf("%d x %d cells to .xlsx (%.1f MB), median of %d runs: %.3f s (best %.3f s), %.0f cells/s\n",
                kRows, kCols, bytes / 1e6, kRuns, median, seconds.front(), rate);
    std::printf("%s\n", span.text(kRuns).constData());
    std::printf("goal: at least 500,000 cells per second: %s\n", rate >= 500000 ? "met" : "NOT met");
    return rate >= 500000 ? 0 : 1;
}
