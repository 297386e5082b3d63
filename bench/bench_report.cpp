// A 50-page list report (A4 landscape, 16 columns as the ledger's search list) from template to PDF:
// fill, lay out and write, five times; prints pages per second. Goal: at least 20.
// With a file name as argument the last run's PDF is kept there.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// Five runs, so the median is element 2 of the sorted times.
constexpr int kRuns = 5;
constexpr int kPages = 50;
// Header 26 mm, footer 10 mm, rows 5 mm on 180 mm between the margins: 28 rows a page.
constexpr int kRowsPerPage = 28;
constexpr double kRowHeight = 5;

// width is in millimetres. right aligns the column's data cells to the right and leaves the
// caption centred.
struct Column
{
    const char *caption;
    const char *field;
    double width;
    bool right;
};

// The widths add up to 277 mm, which is the 297 mm A4 landscape width minus the two 10 mm margins,
// the same width as the title and the footer line.
constexpr Column kColumns[] = {
    {"대장번호", "BaseNo", 14, false},
    {"제시구분", "RegGbn", 14, false},
    {"차량번호", "OldCarNo", 20, false},
    {"차 량 명", "JesiModelName", 36, false},
    {"연식", "YYMM", 10, false},
    {"미션", "AutoGbn", 9, false},
    {"전소유자", "OldSaleName", 16, false},
    {"매도자", "SaleName", 16, false},
    {"제시일", "ShowDay", 18, false},
    {"제시금액", "ShowAmt", 20, true},
    {"매도금액", "SaleAmt", 20, true},
    {"매수자", "BuyName", 16, false},
    {"매도일", "SaleDay", 18, false},
    {"반환일", "ReturnDay", 18, false},
    {"매입전번호", "Old_CarNo", 18, false},
    {"담당자", "ShowEmpName", 14, false},
};

// Builds the page header captions and the data row in one pass with a shared left offset, so each
// caption sits exactly above its column.
QByteArray listTemplate()
{
    QString xml = QStringLiteral(
        "<report name=\"RepBenchList\" font=\"굴림체\" fontSize=\"8\">"
        "<page paper=\"A4\" orientation=\"landscape\" marginLeft=\"10\" marginTop=\"10\" marginRight=\"10\" "
        "marginBottom=\"20\"/>"
        "<band kind=\"pageHeader\" name=\"PH\" height=\"26\">"
        "<text name=\"Title\" left=\"0\" top=\"0\" width=\"277\" height=\"10\" fontSize=\"16\" bold=\"true\" "
        "underline=\"true\" align=\"center\">제시현황</text>"
        "<text name=\"RGDetailGbn\" left=\"0\" top=\"12\" width=\"120\" height=\"6\"/>"
        "<text name=\"PageNo\" left=\"217\" top=\"12\" width=\"60\" height=\"6\" "
        "align=\"right\">페이지:[Page#]</text>");
    QString head;
    QString row;
    double left = 0;
    for (const Column &c : kColumns) {
        head +=
            QStringLiteral(
                "<text left=\"%1\" top=\"20\" width=\"%2\" height=\"6\" align=\"center\" valign=\"center\" "
                "frame=\"all\">%3</text>")
                .arg(left)
                .arg(c.width)
                .arg(QString::fromUtf8(c.caption));
        // Each data cell carries the field both as its name and, in brackets, as its text.
        row +=
            QStringLiteral("<text name=\"%1\" left=\"%2\" top=\"0\" width=\"%3\" height=\"%4\" align=\"%5\" "
                           "valign=\"center\" frame=\"right,bottom\" wrap=\"false\">[%1]</text>")
                .arg(QString::fromUtf8(c.field))
                .arg(left)
                .arg(c.width)
                .arg(kRowHeight)
                .arg(c.right ? QStringLiteral("right") : QStringLiteral("left"));
        // The offsets add up: the third column starts at 28 mm and the fourth at 48 mm.
        left += c.width;
    }
    xml += head +
           QStringLiteral("</band><band kind=\"masterData\" name=\"MD\" height=\"%1\">").arg(kRowHeight) +
           row +
           QStringLiteral("</band><band kind=\"pageFooter\" name=\"PF\" height=\"10\">"
                          "<line left=\"0\" top=\"1\" width=\"277\" height=\"0\"/>"
                          "<text name=\"SeekCount1\" left=\"0\" top=\"3\" width=\"100\" height=\"6\"/>"
                          "<text name=\"FootPage\" left=\"217\" top=\"3\" width=\"60\" height=\"6\" "
                          "align=\"right\">페이지:[Page#]</text></band></report>");
    return xml.toUtf8();
}

// Returns made-up values by field name and row number, and nullopt for names it does not know. The
// exact names are tested before the suffix rules, so JesiModelName never falls into the "Name"
// case. Row 100 gives the car number "21가1100", and row 3 gives an amount of 15,030,000.
std::optional<QString> rowValue(const QString &name, int row)
{
    // The locale is built once for all calls. English grouping puts the commas into the amounts.
    static const QLocale en(QLocale::English);
    if (name == QLatin1String("BaseNo"))
        return QString::number(20240000 + row);
    if (name == QLatin1String("RegGbn"))
        return row % 3 ? QStringLiteral("매매") : QStringLiteral("알선");
    if (name == QLatin1String("OldCarNo") || name == QLatin1String("Old_CarNo"))
        return QStringLiteral("%1가%2").arg(10 + row % 89).arg(1000 + row % 9000);
    if (name == QLatin1String("JesiModelName"))
        return QStringLiteral("그랜저 HG 2.4 프리미엄 %1").arg(row % 7);
    if (name == QLatin1String("YYMM"))
        return QStringLiteral("2019");
    if (name == QLatin1String("AutoGbn"))
        return QStringLiteral("A/T");
    if (name.endsWith(QLatin1String("Name")))
        return QStringLiteral("홍길동%1").arg(row % 10);
    if (name.endsWith(QLatin1String("Day")))
        return QStringLiteral("2024-03-%1").arg(1 + row % 28, 2, 10, QLatin1Char('0'));
    if (name.endsWith(QLatin1String("Amt")))
        return en.toString(15000000 + row * 10000);
    return std::nullopt;
}
} // namespace

static int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString error;
    const auto layout = ReportLayout::fromXml(listTemplate(), &error);
    if (!layout) {
        std::fprintf(stderr, "template: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    // When a file name is given, the last run's PDF stays there. Otherwise it goes into the
    // temporary directory, which is removed at exit.
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.pdf"));

    QList<double> totalMs;
    QList<double> prepareMs;
    const BenchCpu::Span span; // each run: the PDF, then the layout again
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A new report each run keeps building it from the layout inside the timing.
        Report report(*layout);
        // 50 × 28 = 1,400 rows, so the layout must come to exactly 50 pages.
        report.setRowCount(kPages * kRowsPerPage);
        report.object(QStringLiteral("RGDetailGbn")).setText(QStringLiteral("우리상사(거래유형:전체)"));
        report.object(QStringLiteral("SeekCount1"))
            .setText(QStringLiteral("전체댓수:%1").arg(kPages * kRowsPerPage));
        report.setValueCallback(rowValue);
        if (!report.exportPdf(path, &error)) {
            std::fprintf(stderr, "pdf: %s\n", qPrintable(error));
            return 1;
        }
        // The total runs from building the report to writing the PDF. The layout pass after it is
        // timed apart and not added in.
        totalMs.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const auto prepared = report.prepare(&error);
        prepareMs.append(timer.nsecsElapsed() / 1e6);
        // A failed layout, or any page count other than kPages, ends the bench with 1.
        if (!prepared || prepared->pages.size() != kPages) {
            std::fprintf(stderr, "prepare: %s (%lld pages)\n", qPrintable(error),
                         prepared ? qlonglong(prepared->pages.size()) : 0LL);
            return 1;
        }
    }
    std::sort(totalMs.begin(), totalMs.end());
    std::sort(prepareMs.begin(), prepareMs.end());
    const double median = totalMs.at(kRuns / 2);
    std::printf("%d pages, %d rows, %zu columns, %d runs\n", kPages, kPages * kRowsPerPage,
                std::size(kColumns), kRuns);
    std::printf("%s\n", span.text(kRuns).constData());
    std::printf("layout only: median %.1f ms\n", prepareMs.at(kRuns / 2));
    // A median of 2,000 ms gives 50 / 2 = 25 pages/s. 2,500 ms gives exactly 20, which still meets
    // the goal because the test is >=.
    const double pagesPerSecond = kPages / (median / 1000);
    std::printf("template to PDF: median %.1f ms, best %.1f ms -> %.1f pages/s (median)\n", median,
                totalMs.first(), pagesPerSecond);
    const bool met = pagesPerSecond >= 20;
    std::printf("goal: at least 20 pages/s: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
