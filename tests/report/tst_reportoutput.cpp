/*
 * Tests the report module's output paths from start to finish: PDF export and print-to-file,
 * printing through a fake print system, the fallbacks that offer to save a PDF when a printer is
 * unreachable or missing, the print and file dialogs, and the preview window. Sample reports are
 * built from RepSample.xml, with cell values supplied by sampleValue. The PDFs they produce are
 * read back through the pdftotext, pdffonts and pdfinfo tools and checked for positions in
 * millimetres, page order, fonts, title and file rights. MessageScript, ModalHelper and the fake
 * print system's dialog script answer the message boxes and dialogs and record what was presented.
 * Several tests change HOME, the XDG folders, the CUPS server variable or the umask and put them
 * back afterwards.
 */
#include "platform/OwnerOnly.h"
#include "platform/QtDialogState.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "report/FakePrintSystem.h"
#include "report/Report.h"
#include "report/ReportModel.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Turns PDF points into millimetres: 72 points per inch over 25.4 mm per inch, about 2.835 points
// per mm. pdfWords divides every coordinate by it.
constexpr double PointsPerMm = 72.0 / 25.4;
// Rows of RepSample.xml per page: 23 on the first, 25 on the others; 50 rows make 3 pages.
constexpr int ThreePageRows = 50;

// The source folder is read from PELMORA_SOURCE_DIR at each call. If the variable is unset, the
// path becomes "/tests/report/RepSample.xml", taken from the root.
QString samplePath()
{
    return qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/tests/report/RepSample.xml");
}

// Value callback for the sample report. It maps a field name and a zero-based row to the text that
// row shows, or nullopt for any field it does not handle. Row 0 gives No "1", OldCarNo "00가1000",
// JesiModelName "모델1" and SaleAmt "1,000,000"; row 23 gives OldCarNo "23가1023". The tests search
// the PDFs for exactly these texts.
std::optional<QString> sampleValue(const QString &name, int row)
{
    // Only "No" is matched without regard to case; the other field names must match exactly.
    if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QString::number(row + 1);
    // row % 100 is zero-padded to two digits while the suffix keeps counting, so row 105 gives
    // "05가1105".
    if (name == QLatin1String("OldCarNo"))
        return QStringLiteral("%1가%2").arg(row % 100, 2, 10, QLatin1Char('0')).arg(1000 + row);
    if (name == QLatin1String("JesiModelName"))
        return QStringLiteral("모델%1").arg(row + 1);
    // The English locale fixes comma grouping whatever the system locale is: row 1 gives 1000001,
    // shown as "1,000,001".
    if (name == QLatin1String("SaleAmt"))
        return QLocale(QLocale::English).toString(1000000 + row);
    return std::nullopt;
}

// Runs a tool and returns its standard output. If the tool fails to start, runs past 30 s or exits
// nonzero, it logs stderr and returns an empty string, so callers' text checks fail on missing
// text instead of crashing.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started at all, so a
    // missing tool takes this path too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    // Qt's font subset maps the blank of NanumGothicCoding back to U+0001 (the lowest code the font
    // gives that glyph); it prints right, only the PDF's text reads it so.
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QChar(1), QLatin1Char(' '));
}

// One word reported by pdftotext -bbox, with its zero-based page index, its box in millimetres and
// its raw text.
struct Word
{
    int page;
    QRectF box; // mm
    QString text;
};

// Words of a PDF with their boxes, by pdftotext -bbox.
QList<Word> pdfWords(const QString &pdf)
{
    // With -bbox and "-" as the output, pdftotext writes HTML to stdout: one <page> element per
    // page, each holding <word> elements with point coordinates.
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Word> words;
    // Starts at -1 so that the first "<page" match makes it 0.
    int page = -1;
    // The alternation matches either the opening of a page tag or a whole word element. For a
    // word, captures 1 to 4 hold xMin, yMin, xMax and yMax, and capture 5 holds the text as
    // written in the HTML.
    static const QRegularExpression token(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)"
        "</word>"));
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // A page match fills no captures. It only advances the page index that the following words
        // receive.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // Coordinates are converted to millimetres from the top-left of the page, as pdftotext
        // measures them. For example, xMin 72.28 pt becomes 25.5 mm.
        const QRectF box(
            QPointF(m.captured(1).toDouble() / PointsPerMm, m.captured(2).toDouble() / PointsPerMm),
            QPointF(m.captured(3).toDouble() / PointsPerMm, m.captured(4).toDouble() / PointsPerMm));
        words.append({page, box, m.captured(5)});
    }
    return words;
}

// Returns the first word on the given zero-based page whose text matches exactly, or null. The
// pointer points into words and stays valid only while that list is alive and unchanged.
const Word *findWord(const QList<Word> &words, int page, const QString &text)
{
    for (const Word &w : words) {
        if (w.page == page && w.text == text)
            return &w;
    }
    return nullptr;
}

// Page texts of a PDF in the physical layout, by pdftotext -layout.
QStringList pdfPages(const QString &pdf)
{
    // pdftotext ends each page with a form feed, so splitting on it leaves an empty piece after
    // the last page. The check below removes that piece so the count equals the page count.
    QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page numbers of the page header ("페이지:N") of each printed page, in order.
QList<int> printedPageNumbers(const QString &pdf)
{
    // A page without a header contributes -1. This keeps one entry per printed page, so a missing
    // header shows up as a mismatch rather than a shorter list.
    QList<int> numbers;
    static const QRegularExpression header(QStringLiteral("페이지:(\\d+)"));
    for (const QString &page : pdfPages(pdf)) {
        const auto m = header.match(page);
        numbers.append(m.hasMatch() ? m.captured(1).toInt() : -1);
    }
    return numbers;
}

// Returns the first line of the page text that contains part, or an empty string if no line does.
QString lineWith(const QString &pageText, const QString &part)
{
    const QStringList lines = pageText.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.contains(part))
            return line;
    }
    return {};
}

// Records what reaches the preview and the printer instead of showing or printing it.
class RecordingOutput : public ReportOutputHandler
{
public:
    // Installs itself as the output handler and remembers the previous one. The destructor
    // reinstates that handler, so instances must be destroyed in reverse order of creation.
    RecordingOutput() { m_previous = SetReportOutputHandler(this); }
    ~RecordingOutput() override { SetReportOutputHandler(m_previous); }
    // Records the action, the printer name at the moment of the call and a copy of the prepared
    // report. It returns true so the caller sees success, and it leaves the error text untouched.
    bool handle(Action action, Report &report, const PreparedReport &prepared, QString *) override
    {
        actions.append(action);
        printers.append(report.printOptions().printerName);
        pages.append(prepared);
        return true;
    }
    QList<Action> actions;
    QStringList printers;
    QList<PreparedReport> pages;

private:
    ReportOutputHandler *m_previous = nullptr;
};

// One PDF saved as the clerk saves it, through the file dialog, at to; the folder the dialog started in.
QString SavePdfThroughDialog(const QString &to)
{
    // Prints the sample report through the PDF fallback. MessageScript answers yes to the save
    // offer and expects the saved notice. ModalHelper catches the file dialog, records the folder
    // it opened in, selects the target file and accepts. The result stays empty if no file dialog
    // appeared. Callers arrange for no printer to be available.
    QString suggested;
    MessageScript script;
    script.expect(QStringLiteral("출력물을 PDF 파일로 저장하시겠습니까?"), mrYes)
        .expect(QStringLiteral("PDF 파일로 저장하였습니다."));
    // A failing QVERIFY here returns only from the lambda. QTest still records the failure for the
    // running test.
    ModalHelper fileDialog([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        suggested = dialog->directory().absolutePath();
        dialog->selectFile(to);
        // accept is called through QDialog, where it is public. Because it is virtual, the file
        // dialog's own accept still runs, as with its save button.
        static_cast<QDialog *>(dialog)->accept();
    });
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    // Uses whatever default printer the caller's override gives. The callers set an empty
    // override, which leads print to the save offer.
    report.selectDefaultPrinter();
    QString error;
    // A failed print is only logged here. Callers check that the file exists.
    if (!report.print(nullptr, &error))
        qWarning("%s", qPrintable(error));
    return suggested;
}

} // namespace

class TstReportOutput : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pdfTextStandsWhereTemplatePutsIt();
    void pdfEmbedsMappedFonts();
    void digitsStandInTheirCells();
    void imageIsDrawnInMillimetres();
    void printsPagesAndCopies_data();
    void printsPagesAndCopies();
    void badPageNumbersPrintNothing();
    void printerThatCannotBeReached_data();
    void printerThatCannotBeReached();
    void realSystemRefusesUnknownPrinter();
    void realSystemWithServiceDown();
    void pdfFilesAreTheUsersAlone_data();
    void pdfFilesAreTheUsersAlone();
    void printDialogWhenKept();
    void noPrinterSavesPdf_data();
    void noPrinterSavesPdf();
    void pdfFolderKeptForTheNextRun();
    void dialogStateIsTheUsersAlone();
    void printerChangeClick_data();
    void printerChangeClick();
    void previewNavigatesAndPrints();
    void previewWithoutPrinterButton();
    void previewShowsPrintFailure();
    void outputHandlerSeesThePreparedReport();
};

// Runs after every test function and every data row. Without it, a default-printer override set by
// one test would carry over into the next.
void TstReportOutput::cleanup()
{
    SetDefaultPrinterDeviceOverride(std::nullopt);
}

void TstReportOutput::pdfTextStandsWhereTemplatePutsIt()
{
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    // 30 rows gives two pages: 23 on the first and 7 on the second.
    report.setRowCount(30);
    // This header text is looked for later on the same line as the page number, to the left of it.
    report.object(QStringLiteral("ShopName")).setText(QStringLiteral("우리상사(거래유형:전체)"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
    QString error;
    QVERIFY2(report.exportPdf(pdf, &error), qPrintable(error));

    const QList<Word> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // With 30 rows, the last word falls on page index 1, confirming the two pages before positions
    // are checked.
    QCOMPARE(words.last().page, 1);

    // Row 0 of the car number column: left margin 10 + column 15 + gap 0.5; first row at 10 + 12 + 14.
    const Word *row0 = findWord(words, 0, QStringLiteral("00가1000"));
    QVERIFY(row0);
    // Tolerance is 0.5 mm around 25.5 mm. The top must fall between 36 and 37.5 mm, just below the
    // first row's 36 mm edge.
    QVERIFY2(qAbs(row0->box.left() - 25.5) < 0.5, qPrintable(QString::number(row0->box.left())));
    QVERIFY2(row0->box.top() > 36 && row0->box.top() < 37.5, qPrintable(QString::number(row0->box.top())));
    const Word *row1 = findWord(words, 0, QStringLiteral("01가1001"));
    QVERIFY(row1);
    // Consecutive rows stand 6 mm apart and share the same left edge to within 0.05 mm.
    QVERIFY(qAbs(row1->box.top() - row0->box.top() - 6) < 0.05);
    QVERIFY(qAbs(row1->box.left() - row0->box.left()) < 0.05);

    // Right-aligned amount ends at 10 + 135 + 40 - 0.5.
    const Word *amount = findWord(words, 0, QStringLiteral("1,000,000"));
    QVERIFY(amount);
    QVERIFY2(qAbs(amount->box.right() - 184.5) < 0.5, qPrintable(QString::number(amount->box.right())));

    // The centred title sits around the middle of the 277 mm band.
    const Word *title = findWord(words, 0, QStringLiteral("차량 현황"));
    QVERIFY(title);
    // The band starts at the 10 mm margin and is 277 mm wide, so its middle is 10 + 277 / 2 =
    // 148.5 mm. A tolerance of 1 mm is allowed.
    QVERIFY2(qAbs(title->box.center().x() - 148.5) < 1.0,
             qPrintable(QString::number(title->box.center().x())));
    QVERIFY(title->box.top() > 10 && title->box.bottom() < 20);

    // Row 23 opens page 2 right below the page header (no title there).
    const Word *row23 = findWord(words, 1, QStringLiteral("23가1023"));
    QVERIFY(row23);
    // Page 2 has no title band, so row 23 is expected between 24 and 25.5 mm from the top, just
    // below the header.
    QVERIFY2(row23->box.top() > 24 && row23->box.top() < 25.5, qPrintable(QString::number(row23->box.top())));
    QVERIFY(!findWord(words, 1, QStringLiteral("차량 현황")));

    // The same text in the physical layout: columns in the template's order, header at the right.
    const QStringList pages = pdfPages(pdf);
    // The layout pass must also see exactly two pages.
    QCOMPARE(pages.size(), 2);
    const QString head = lineWith(pages.at(0), QStringLiteral("차량번호"));
    QVERIFY(head.indexOf(QStringLiteral("번호")) < head.indexOf(QStringLiteral("차량번호")));
    QVERIFY(head.indexOf(QStringLiteral("차량번호")) < head.indexOf(QStringLiteral("차 량 명")));
    QVERIFY(head.indexOf(QStringLiteral("차 량 명")) < head.indexOf(QStringLiteral("매도금액")));
    const QString line0 = lineWith(pages.at(0), QStringLiteral("00가1000"));
    QVERIFY2(line0.indexOf(QStringLiteral("00가1000")) < line0.indexOf(QStringLiteral("모델1")) &&
                 line0.indexOf(QStringLiteral("모델1")) < line0.indexOf(QStringLiteral("1,000,000")),
             qPrintable(line0));
    const QString shopLine = lineWith(pages.at(0), QStringLiteral("우리상사"));
    QVERIFY2(shopLine.indexOf(QStringLiteral("우리상사")) < shopLine.indexOf(QStringLiteral("페이지:1")),
             qPrintable(shopLine));
    QVERIFY(pages.at(1).contains(QStringLiteral("페이지:2")));
    QVERIFY(pages.at(1).contains(QStringLiteral("29가1029")));
    // Rows 0 to 22 fill page 1, so row 22 must not repeat on page 2. Row 29 is the last of the 30
    // rows.
    QVERIFY(!pages.at(1).contains(QStringLiteral("22가1022")));
}

// A box with cells (the tax invoice's digit boxes): one character centred in each cell of the template's
// width, counted from the box's right edge.
void TstReportOutput::digitsStandInTheirCells()
{
    // A4 portrait with 10 mm margins. The text box starts at 50 mm and is 40 mm wide, with 5 mm
    // cells, giving 8 cells. Four right-aligned digits take the last four cells.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Cells" font="굴림" fontSize="11">
  <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band kind="reportTitle" name="Page" height="40">
    <text name="Sup" left="50" top="10" width="40" height="8" cellWidth="5" align="right">1234</text>
  </band>
</report>)";
    QString error;
    // fromXml returns an empty optional and fills error when the XML cannot be read as a layout.
    const std::optional<ReportLayout> layout = ReportLayout::fromXml(xml, &error);
    QVERIFY2(layout, qPrintable(error));
    Report report(*layout);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    QVERIFY2(report.exportPdf(pdf, &error), qPrintable(error));
    const QList<Word> words = pdfWords(pdf);
    // The box ends at 10 + 50 + 40 mm; the last cell's middle is 2.5 mm left of it.
    const QString digits = QStringLiteral("1234");
    for (int i = 0; i < digits.size(); ++i) {
        const Word *digit = findWord(words, 0, digits.mid(i, 1));
        QVERIFY2(digit, qPrintable(digits.mid(i, 1)));
        // Digit i sits in cell (size - i) counted from the right edge at 100 mm. For "1" (i = 0)
        // the middle is 100 - 3.5 * 5 = 82.5 mm; for "4" (i = 3) it is 97.5 mm.
        const double middle = 100 - (digits.size() - i - 0.5) * 5;
        QVERIFY2(qAbs(digit->box.center().x() - middle) < 0.6,
                 qPrintable(QStringLiteral("%1 at %2 mm, its cell's middle at %3 mm")
                                .arg(digits.mid(i, 1))
                                .arg(digit->box.center().x())
                                .arg(middle)));
    }
}

void TstReportOutput::pdfEmbedsMappedFonts()
{
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    QVERIFY(report.exportPdf(pdf));
    // pdffonts lists the fonts embedded in the PDF. The substring checks accept any prefix a
    // subset font name carries.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // 굴림체 prints as NanumGothicCoding, 바탕 (the car name column) as NanumMyeongjo.
    QVERIFY2(fonts.contains(QStringLiteral("NanumGothicCoding")), qPrintable(fonts));
    QVERIFY2(fonts.contains(QStringLiteral("NanumMyeongjo")), qPrintable(fonts));
}

void TstReportOutput::imageIsDrawnInMillimetres()
{
    Report report(samplePath());
    // No value callback is set, so only the template's fixed objects, such as the shape and the
    // footer rule, are needed here.
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    // Renders page 0 at 100 dots per inch. A4 landscape, 297 × 210 mm, comes to about 1169.3 ×
    // 826.8 pixels, which gives the expected 1170 × 827.
    const QImage image = RenderReportPage(*prepared, 0, 100);
    QCOMPARE(image.size(), QSize(1170, 827));
    const auto at = [&image](double xMm, double yMm) {
        // Converts millimetres to a pixel at 100 dpi (25 mm becomes pixel 98) and returns its HSL
        // lightness from 0 to 255.
        return QColor(image.pixel(int(xMm * 100 / 25.4), int(yMm * 100 / 25.4))).lightness();
    };
    // The black shape: footer top 210 - 20 - 15 = 175, shape at left 10 + 0, top 177, 30 x 10.
    QVERIFY(at(25, 182) < 50);
    // (11, 178) lies just inside the shape's top-left corner. 41 mm is past its right edge at 40
    // mm, and 188.5 mm is below its bottom at 187 mm.
    QVERIFY(at(11, 178) < 50);
    QVERIFY(at(41, 182) > 200);
    QVERIFY(at(25, 188.5) > 200);
    // The footer's rule at 175 mm across the page.
    QVERIFY(at(150, 175) < 160);
    QVERIFY(at(150, 172) > 200);
}

// An empty pageNumbers value means every page. printed lists the header page numbers in the order
// they come out of the job, so with two copies the whole range is repeated.
void TstReportOutput::printsPagesAndCopies_data()
{
    QTest::addColumn<QString>("pageNumbers");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("all") << QString() << 1 << QList<int>{1, 2, 3};
    QTest::newRow("2-3") << QStringLiteral("2-3") << 1 << QList<int>{2, 3};
    QTest::newRow("2-3 twice") << QStringLiteral("2-3") << 2 << QList<int>{2, 3, 2, 3};
    QTest::newRow("all twice") << QString() << 2 << QList<int>{1, 2, 3, 1, 2, 3};
    QTest::newRow("list") << QStringLiteral("1,3") << 1 << QList<int>{1, 3};
    // A range that runs past the last page is cut to the pages that exist, here page 3 alone.
    QTest::newRow("past the end") << QStringLiteral("3-9") << 1 << QList<int>{3};
}

void TstReportOutput::printsPagesAndCopies()
{
    QFETCH(QString, pageNumbers);
    QFETCH(int, copies);
    QFETCH(QList<int>, printed);
    // The fake print system lists these printers and records every job and every print-dialog
    // preset, which the checks below read.
    FakePrintSystem printers({QStringLiteral("Office"), QStringLiteral("Lab")});
    // The override has the form "name,driver,port". The report takes the name part, so the printer
    // becomes "Office".
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,HP LaserJet,USB001"));
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(ThreePageRows);
    report.selectDefaultPrinter();
    QCOMPARE(report.printOptions().printerName, QStringLiteral("Office"));
    // After selectDefaultPrinter the print dialog is off. That is why no dialog preset is recorded
    // and the job goes out directly.
    QVERIFY(!report.printOptions().showPrintDialog);
    report.printOptions().pageNumbers = pageNumbers;
    report.printOptions().copies = copies;

    QString error;
    QVERIFY2(report.print(nullptr, &error), qPrintable(error));
    QVERIFY(printers.dialogPresets().isEmpty());
    QCOMPARE(printers.jobs().size(), 1);
    QCOMPARE(printers.jobs().first().printerName, QStringLiteral("Office"));
    // The queue lists the job by the document's title.
    QCOMPARE(printers.jobs().first().jobName, QStringLiteral("차량 현황"));
    // The fake job keeps the PDF that was sent. The page headers in it give the order of the
    // printed pages.
    QCOMPARE(printedPageNumbers(printers.jobs().first().pdfPath), printed);
}

void TstReportOutput::badPageNumbersPrintNothing()
{
    FakePrintSystem printers({QStringLiteral("Office")});
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    Report report(samplePath());
    report.selectDefaultPrinter();
    // A descending range is refused before any job is made, and the error quotes the faulty text.
    report.printOptions().pageNumbers = QStringLiteral("3-2");
    QString error;
    QVERIFY(!report.print(nullptr, &error));
    QVERIFY2(error.contains(QStringLiteral("3-2")), qPrintable(error));
    QVERIFY(printers.jobs().isEmpty());
}

void TstReportOutput::printerThatCannotBeReached_data()
{
    QTest::addColumn<QString>("defaultDevice");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("serviceStopped");
    // The reason the PDF offer gives; empty: no offer, an error with errorPart.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("errorPart");
    // The expected texts write the printer name surrounded by &quot;, the form in which
    // MessageScript compares them.
    QTest::newRow("printer gone") << QStringLiteral("Office,drv,port") << QStringLiteral("Gone") << false
                                  << QStringLiteral("프린터 &quot;Gone&quot;을(를) 찾을 수 없습니다.")
                                  << QString();
    // With no printer named, print falls back to the default "Removed", which the fake system does
    // not list.
    QTest::newRow("default printer gone")
        << QStringLiteral("Removed,drv,port") << QString() << false
        << QStringLiteral("프린터 &quot;Removed&quot;을(를) 찾을 수 없습니다.") << QString();
    QTest::newRow("service stopped, the report's printer")
        << QString() << QStringLiteral("PDF") << true
        << QStringLiteral(
               "인쇄 서비스(CUPS)가 응답하지 않습니다: 프린터 &quot;PDF&quot;에 인쇄할 수 없습니다.")
        << QString();
    QTest::newRow("service stopped, the default printer")
        << QStringLiteral("PDF,drv,port") << QString() << true
        << QStringLiteral(
               "인쇄 서비스(CUPS)가 응답하지 않습니다: 프린터 &quot;PDF&quot;에 인쇄할 수 없습니다.")
        << QString();
    QTest::newRow("service stopped, no default printer known")
        << QString() << QString() << true << QStringLiteral("인쇄 서비스(CUPS)가 응답하지 않습니다.")
        << QString();
    // The print service is up but there is neither a printer name nor a default. There is no save
    // offer, and print fails with an error that mentions the default printer.
    QTest::newRow("no default printer")
        << QString() << QString() << false << QString() << QStringLiteral("기본 프린터");
}

void TstReportOutput::printerThatCannotBeReached()
{
    QFETCH(QString, defaultDevice);
    QFETCH(QString, printer);
    QFETCH(bool, serviceStopped);
    QFETCH(QString, reason);
    QFETCH(QString, errorPart);
    FakePrintSystem printers({QStringLiteral("Office")});
    if (serviceStopped)
        printers.stopService();
    SetDefaultPrinterDeviceOverride(defaultDevice);
    Report report(samplePath());
    report.printOptions().showPrintDialog = false;
    report.printOptions().printerName = printer;
    MessageScript script;
    // Declined: nothing is printed, and the reason was said.
    if (!reason.isEmpty())
        script.expect(reason + QStringLiteral("\r\r출력물을 PDF 파일로 저장하시겠습니까?"), mrNo);
    QString error;
    // A declined offer still makes print return true. It returns false only in the row that has no
    // offer.
    QCOMPARE(report.print(nullptr, &error), !reason.isEmpty());
    // When errorPart is empty, contains() is always true, so only the rows that set it check the
    // error text.
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(printers.jobs().isEmpty());
}

void TstReportOutput::realSystemRefusesUnknownPrinter()
{
    Report report(samplePath());
    report.printOptions().showPrintDialog = false;
    report.printOptions().printerName = QStringLiteral("pelmora-no-such-printer");
    MessageScript script;
    script.expect(QStringLiteral("&quot;pelmora-no-such-printer&quot;"), mrNo);
    QString error;
    // The offer is declined, yet print reports success, as in the fake cases that have a reason.
    QVERIFY2(report.print(nullptr, &error), qPrintable(error));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
}

void TstReportOutput::realSystemWithServiceDown()
{
    // A print service that takes no connection: a local port nothing listens on.
    QTcpServer probe;
    // Binding to an ephemeral port and closing it again leaves a port number that was free a
    // moment ago and now has nothing listening.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QByteArray oldServer = qgetenv("CUPS_SERVER");
    // CUPS_SERVER tells the CUPS client library which host and port to connect to.
    qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(port));
    Report report(samplePath());
    report.printOptions().showPrintDialog = false;
    report.printOptions().printerName = QStringLiteral("PDF");
    MessageScript script;
    script.expect(
        QStringLiteral("인쇄 서비스(CUPS)가 응답하지 않습니다: 프린터 &quot;PDF&quot;에 인쇄할 수 없습니다."),
        mrNo);
    QString error;
    const bool printed = report.print(nullptr, &error);
    // The variable is restored before any QVERIFY, which would return early and skip the restore.
    // isNull tells an unset variable apart from one set to an empty value.
    if (oldServer.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", oldServer);
    QVERIFY2(printed, qPrintable(error));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
}

void TstReportOutput::pdfFilesAreTheUsersAlone_data()
{
    // The four rows cross the two writers with a new target and a replaced target.
    QTest::addColumn<bool>("throughPrinter"); // Qt's print to file, else the PDF writer
    QTest::addColumn<bool>("fileExists");     // a file of the group's and others' rights is replaced
    QTest::newRow("print to file, new") << true << false;
    QTest::newRow("print to file, replaced") << true << true;
    QTest::newRow("export, new") << false << false;
    QTest::newRow("export, replaced") << false << true;
}

void TstReportOutput::pdfFilesAreTheUsersAlone()
{
    QFETCH(bool, throughPrinter);
    QFETCH(bool, fileExists);
    // A 022 umask would leave new files readable by group and others. Passing under it shows the
    // writer narrows the rights itself.
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("계약서.pdf"));
    // The existing file is given 0644 rights, so replacing it must not keep read access for the
    // group and others.
    if (fileExists) {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(
            old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(2);
    QString error;
    bool written = false;
    if (throughPrinter) {
        const auto prepared = report.prepare(&error);
        // The page list uses zero-based indices, so {0} prints only the first page.
        written = prepared && PrintPagesToPdf(*prepared, {0}, pdf, &error);
    } else {
        written = report.exportPdf(pdf, &error);
    }
    ::umask(oldMask);
    QVERIFY2(written, qPrintable(error));
    // The user bits are masked out because Qt mirrors the owner bits in them for the current user.
    // What remains must be exactly owner read and write, with no execute bit and no bits for the
    // group or others.
    QCOMPARE(QFileInfo(pdf).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(pdfPages(pdf).value(0).contains(QStringLiteral("00가1000")));
    // The PDF carries the document's title.
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("차량 현황")));
}

void TstReportOutput::printDialogWhenKept()
{
    FakePrintSystem printers({QStringLiteral("Office"), QStringLiteral("Lab")});
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(ThreePageRows);
    // Without selectDefaultPrinter the print dialog is on by default, so each print call goes
    // through the fake dialog.
    QVERIFY(report.printOptions().showPrintDialog);

    // A dialog script that returns false acts as Cancel. print still returns true and no job is
    // made.
    printers.setDialogScript([](PrintDialogSetup &) { return false; });
    QString error;
    QVERIFY(report.print(nullptr, &error));
    QVERIFY(printers.jobs().isEmpty());

    printers.setDialogScript([](PrintDialogSetup &setup) {
        setup.printerName = QStringLiteral("Lab");
        setup.pageRange = true;
        setup.fromPage = setup.toPage = 2;
        setup.copies = 2;
        return true;
    });
    QVERIFY2(report.print(nullptr, &error), qPrintable(error));
    // Index 1 is the second dialog. It opens on the default printer with the full range 1 to 3 and
    // no range ticked, so neither the cancelled dialog nor a later choice carries over.
    const PrintDialogSetup &preset = printers.dialogPresets().at(1);
    QCOMPARE(preset.printerName, QStringLiteral("Office"));
    QCOMPARE(preset.fromPage, 1);
    QCOMPARE(preset.toPage, 3);
    QCOMPARE(preset.maxPage, 3);
    QVERIFY(!preset.pageRange);
    QCOMPARE(printers.jobs().size(), 1);
    QCOMPARE(printers.jobs().first().printerName, QStringLiteral("Lab"));
    // The dialog's page 2 with two copies gives page 2 twice in a single job.
    QCOMPARE(printedPageNumbers(printers.jobs().first().pdfPath), (QList<int>{2, 2}));
    // The dialog's choice was for that job only.
    QCOMPARE(report.printOptions().pageNumbers, QString());
}

void TstReportOutput::noPrinterSavesPdf_data()
{
    QTest::addColumn<bool>("printDialog");
    // In the offer rows, taken answers the offer; in the print-dialog rows, it is the dialog
    // script's return value. printed stays empty whenever nothing is saved.
    QTest::addColumn<bool>("taken"); // the offer or the dialog answered with a file
    QTest::addColumn<QString>("pageNumbers");
    QTest::addColumn<QList<int>>("printed");
    QTest::addColumn<bool>("serviceStopped"); // else no printer is installed
    QTest::newRow("offer taken") << false << true << QString() << QList<int>{1, 2, 3} << false;
    QTest::newRow("offer taken, pages 2-3")
        << false << true << QStringLiteral("2-3") << QList<int>{2, 3} << false;
    QTest::newRow("offer declined") << false << false << QString() << QList<int>{} << false;
    QTest::newRow("print dialog on a PDF file") << true << true << QString() << QList<int>{1, 2, 3} << false;
    QTest::newRow("print dialog cancelled") << true << false << QString() << QList<int>{} << false;
    QTest::newRow("service stopped, offer taken")
        << false << true << QString() << QList<int>{1, 2, 3} << true;
    QTest::newRow("service stopped, print dialog on a PDF file")
        << true << true << QString() << QList<int>{1, 2, 3} << true;
}

void TstReportOutput::noPrinterSavesPdf()
{
    QFETCH(bool, printDialog);
    QFETCH(bool, taken);
    QFETCH(QString, pageNumbers);
    QFETCH(QList<int>, printed);
    QFETCH(bool, serviceStopped);
    // No printers at all. Together with the empty default override below, this leads print to the
    // no-printer path, or to the stopped-service path in the rows that set it.
    FakePrintSystem printers({});
    if (serviceStopped)
        printers.stopService();
    // The notice carries no final period. The offer appends ".\r\r" and the question, while the
    // dialog preset's notice must equal the bare text.
    const QString notice = serviceStopped ? QStringLiteral("인쇄 서비스(CUPS)가 응답하지 않습니다")
                                          : QStringLiteral("설치된 프린터가 없습니다");
    SetDefaultPrinterDeviceOverride(QString());
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a temporary folder so that the documents folder, and with it the suggested
    // file, resolve under it.
    qputenv("HOME", home.path().toUtf8());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // Chosen without an extension; the saved file is expected at this path with ".pdf" added.
    const QString chosen = documents + QStringLiteral("/서류");
    QString suggested;
    // In the print-dialog rows, the script records the suggested output file, replaces it with
    // chosen and answers with taken.
    printers.setDialogScript([&](PrintDialogSetup &setup) {
        suggested = setup.outputFile;
        setup.outputFile = chosen;
        return taken;
    });
    MessageScript script;
    std::unique_ptr<ModalHelper> fileDialog;
    // The offer path: the message box is answered Yes or No, and the file dialog is expected only
    // after a Yes.
    if (!printDialog) {
        script.expect(notice + QStringLiteral(".\r\r출력물을 PDF 파일로 저장하시겠습니까?"),
                      taken ? mrYes : mrNo);
        fileDialog = std::make_unique<ModalHelper>([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // Joins the dialog's folder and its preset file name, so the checks below can test
            // both the folder and the name.
            suggested =
                dialog->directory().absolutePath() + QLatin1Char('/') + dialog->selectedFiles().value(0);
            dialog->selectFile(chosen);
            static_cast<QDialog *>(dialog)->accept(); // as the dialog's save button does
        });
    }
    if (taken)
        script.expect(QStringLiteral("PDF 파일로 저장하였습니다."));
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(ThreePageRows);
    // The print-dialog rows leave the dialog on. There the dialog carries the notice instead of a
    // message box.
    if (!printDialog)
        report.selectDefaultPrinter();
    report.printOptions().pageNumbers = pageNumbers;
    QString error;
    QVERIFY2(report.print(nullptr, &error), qPrintable(error));
    QVERIFY(printers.jobs().isEmpty());
    QCOMPARE(printers.dialogPresets().size(), printDialog ? 1 : 0);
    if (printDialog)
        QCOMPARE(printers.dialogPresets().first().notice, notice);
    if (!printDialog)
        QCOMPARE(fileDialog->ran(), taken);
    if (taken || printDialog) {
        // The file starts in the documents folder under the report's title.
        QVERIFY2(suggested.contains(documents + QStringLiteral("/차량 현황_")), qPrintable(suggested));
        QVERIFY2(suggested.endsWith(QLatin1String(".pdf")), qPrintable(suggested));
    }
    const QString pdf = chosen + QStringLiteral(".pdf");
    QCOMPARE(QFileInfo::exists(pdf), taken);
    if (taken) {
        QCOMPARE(printedPageNumbers(pdf), printed);
        // The saved PDF must have no read or write rights for the group or others.
        QCOMPARE(QFileInfo(pdf).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // Row 0 stands on page 1, row 23 at the top of page 2.
        QVERIFY(pdfPages(pdf).value(0).contains(printed.first() == 1 ? QStringLiteral("00가1000")
                                                                     : QStringLiteral("23가1023")));
        // The last message names the saved file in the form MessageValue renders it.
        QVERIFY(script.seen().last().text.contains(MessageValue(pdf)));
    }
    qputenv("HOME", oldHome);
}

// The folder of the last saved PDF is suggested again in a later run: it is kept in the user's state
// folder, not in the program's memory.
void TstReportOutput::pdfFolderKeptForTheNextRun()
{
    // Three saves in sequence. The first starts in the documents folder. The second, under an
    // empty state folder, starts there again. The third, back under the first state folder, starts
    // in the folder of the first save.
    FakePrintSystem printers({});
    SetDefaultPrinterDeviceOverride(QString());
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    // The scope guard restores the variables on every exit, including an early return from a
    // failed QVERIFY.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_STATE_HOME", oldState);
    });
    qputenv("HOME", home.path().toUtf8());
    const QString state = home.filePath(QStringLiteral("state"));
    qputenv("XDG_STATE_HOME", state.toUtf8());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString chosen = home.filePath(QStringLiteral("보관/서류"));
    QVERIFY(QDir().mkpath(documents) && QDir().mkpath(QFileInfo(chosen).absolutePath()));
    QCOMPARE(SavePdfThroughDialog(chosen), documents);
    QVERIFY(QFileInfo::exists(chosen + QStringLiteral(".pdf")));
    // A user whose state folder holds nothing yet starts in the documents folder again.
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("other state")).toUtf8());
    // This save is kept under the other state folder, so it does not change what the first state
    // folder remembers.
    QCOMPARE(SavePdfThroughDialog(documents + QStringLiteral("/다른")), documents);
    qputenv("XDG_STATE_HOME", state.toUtf8());
    // Expects the folder of chosen, the "보관" folder under HOME, where the first save went.
    QCOMPARE(SavePdfThroughDialog(chosen + QStringLiteral("2")), QFileInfo(chosen).absolutePath());
}

// The file dialog's own state (its last folder, history) goes to the program's state folder for the
// user alone, not to QtProject.conf in the configuration folder with the umask's rights.
void TstReportOutput::dialogStateIsTheUsersAlone()
{
    // No printers and no default, so print takes the save offer, which SavePdfThroughDialog
    // accepts.
    FakePrintSystem printers({});
    SetDefaultPrinterDeviceOverride(QString());
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Under umask 022, a file written without narrowed rights would be readable by the group and
    // others, and the final check would catch that.
    const mode_t oldMask = ::umask(022);
    const auto restore = qScopeGuard([&] {
        ::umask(oldMask);
        qputenv("HOME", oldHome);
        qputenv("XDG_STATE_HOME", oldState);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // UserFolders::configHome() is called only after the variables are restored. The
        // user-scope settings paths for both formats are reset to it.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, UserFolders::configHome());
    });
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_STATE_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // KeepQtDialogState returns false when it cannot set up the state file.
    QVERIFY(KeepQtDialogState());
    const QString chosen = home.filePath(QStringLiteral("보관/서류"));
    QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
    SavePdfThroughDialog(chosen);
    QVERIFY(QFileInfo::exists(chosen + QStringLiteral(".pdf")));

    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral(".config/QtProject.conf"))));
    const QString kept = home.filePath(QStringLiteral(".local/state/Pelmora/QtProject.conf"));
    // QtDialogStateFile() must report the same path the test finds the file at.
    QCOMPARE(QtDialogStateFile(), kept);
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // "lastVisited=" proves that the file dialog itself wrote its state to this file.
    QVERIFY2(file.readAll().contains("lastVisited="), "the dialog wrote its state there");
    QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             OwnerOnly::FileRights);
}

void TstReportOutput::printerChangeClick_data()
{
    QTest::addColumn<QString>("storedPrinter");
    QTest::addColumn<bool>("ok");
    // fromPage 0 leaves the range unticked, which stands for every page. printer is the expected
    // stored name after an accepted dialog. A cancel keeps storedPrinter, "1-2" and 3 copies.
    QTest::addColumn<QString>("choosePrinter"); // empty keeps the preset
    QTest::addColumn<int>("fromPage");          // 0: all pages
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("presetPrinter");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("pageNumbers");
    QTest::addColumn<int>("resultCopies");

    QTest::newRow("pages 2 to 3") << "Office" << true << "" << 2 << 3 << 1 << "Office"
                                  << "Office"
                                  << "2-3" << 1;
    QTest::newRow("all pages clear the numbers") << "Office" << true << "" << 0 << 0 << 2 << "Office"
                                                 << "Office"
                                                 << "" << 2;
    QTest::newRow("cancel changes nothing") << "Office" << false << "Lab" << 2 << 3 << 5 << "Office"
                                            << "Office"
                                            << "1-2" << 3;
    // The stored printer is not in the fake system, so the preset falls back to the default
    // printer "Lab".
    QTest::newRow("stored printer gone") << "OldPrinter" << true << "" << 0 << 0 << 1 << "Lab"
                                         << "Lab"
                                         << "" << 1;
    // A range of one page is stored as "1-1", not as a single number.
    QTest::newRow("no stored printer") << "" << true << "" << 1 << 1 << 1 << "Lab"
                                       << "Lab"
                                       << "1-1" << 1;
    QTest::newRow("other printer chosen") << "Lab" << true << "Office" << 0 << 0 << 1 << "Lab"
                                          << "Office"
                                          << "" << 1;
}

void TstReportOutput::printerChangeClick()
{
    QFETCH(QString, storedPrinter);
    QFETCH(bool, ok);
    QFETCH(QString, choosePrinter);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, copies);
    QFETCH(QString, presetPrinter);
    QFETCH(QString, printer);
    QFETCH(QString, pageNumbers);
    QFETCH(int, resultCopies);

    FakePrintSystem printers({QStringLiteral("Office"), QStringLiteral("Lab")});
    SetDefaultPrinterDeviceOverride(QStringLiteral("Lab,drv,port"));
    // The script applies only what the row sets: a printer choice if given, a range only when
    // fromPage is positive, and the copies. It then accepts or cancels.
    printers.setDialogScript([&](PrintDialogSetup &setup) {
        if (!choosePrinter.isEmpty())
            setup.printerName = choosePrinter;
        setup.pageRange = fromPage > 0;
        if (setup.pageRange) {
            setup.fromPage = fromPage;
            setup.toPage = toPage;
        }
        setup.copies = copies;
        return ok;
    });
    Report report(samplePath());
    report.printOptions().printerName = storedPrinter;
    report.printOptions().copies = 3;
    report.printOptions().pageNumbers = QStringLiteral("1-2");

    // Passes a page count of 4. The preset always offers pages 1 to 4 with no range ticked, even
    // though "1-2" is stored.
    QCOMPARE(PrinterChangeClick(report, 4, nullptr), ok);
    QCOMPARE(printers.dialogPresets().size(), 1);
    const PrintDialogSetup &preset = printers.dialogPresets().first();
    QCOMPARE(preset.printerName, presetPrinter);
    QCOMPARE(preset.fromPage, 1);
    QCOMPARE(preset.toPage, 4);
    QCOMPARE(preset.minPage, 1);
    QCOMPARE(preset.maxPage, 4);
    QVERIFY(!preset.pageRange);
    // After a cancel, the printer name, page numbers and copies keep the values set before the
    // call.
    QCOMPARE(report.printOptions().printerName, ok ? printer : storedPrinter);
    QCOMPARE(report.printOptions().pageNumbers, pageNumbers);
    QCOMPARE(report.printOptions().copies, resultCopies);
    QVERIFY(printers.jobs().isEmpty());
}

void TstReportOutput::previewNavigatesAndPrints()
{
    FakePrintSystem printers({QStringLiteral("Office"), QStringLiteral("Lab")});
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    printers.setDialogScript([](PrintDialogSetup &setup) {
        setup.printerName = QStringLiteral("Lab");
        setup.pageRange = true;
        setup.fromPage = 2;
        setup.toPage = 3;
        return true;
    });
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(ThreePageRows);
    report.selectDefaultPrinter();

    QStringList failures;
    // Runs on the preview when it opens. Checks are collected into failures instead of using
    // QVERIFY, so every check still runs and the preview is still closed at the end.
    ModalHelper helper([&](QWidget *modal) {
        auto *preview = qobject_cast<ReportPreview *>(modal);
        if (!preview) {
            failures << QStringLiteral("no preview");
            modal->close();
            return;
        }
        auto *change = preview->findChild<QPushButton *>(QStringLiteral("printerChangeButton"));
        // Wider than the 60 pixels other toolbars give it: its caption and the padding of a push button
        // (4 pixels a side, as the layout audit counts) need 62 in the program's font.
        if (!change || change->text() != QStringLiteral("프린터변경") || change->x() != 650 ||
            change->width() != 72 || change->fontMetrics().horizontalAdvance(change->text()) + 2 * 4 <= 60)
            failures << QStringLiteral("printer button");
        if (preview->windowTitle() != QStringLiteral("미리보기 - 차량 현황"))
            failures << QStringLiteral("caption ") + preview->windowTitle();
        // The page count label reads "/ 3" for the three pages.
        if (preview->findChild<QLabel *>(QStringLiteral("pageCountLabel"))->text() != QStringLiteral("/ 3"))
            failures << QStringLiteral("page count");
        const auto click = [preview](const char *name) {
            QTest::mouseClick(preview->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        };
        // Pages are counted from zero. "Next" then "last" followed by "next" must stay on 2, and
        // "first" followed by "previous" must stay on 0, so both ends are clamped.
        click("nextPageButton");
        if (preview->currentPage() != 1)
            failures << QStringLiteral("next");
        click("lastPageButton");
        click("nextPageButton");
        if (preview->currentPage() != 2)
            failures << QStringLiteral("last");
        click("firstPageButton");
        click("previousPageButton");
        if (preview->currentPage() != 0)
            failures << QStringLiteral("first");
        // Opened at page width: the page fills most of the window's width.
        const QLabel *page = preview->findChild<QLabel *>(QStringLiteral("pageLabel"));
        // Zoom 0 stands for fitting the page width: the rendered page must take between three
        // quarters and all of the window's width.
        if (preview->zoom() != 0 || page->pixmap().width() < preview->width() * 3 / 4 ||
            page->pixmap().width() > preview->width())
            failures << QStringLiteral("page width");
        preview->findChild<QComboBox *>(QStringLiteral("zoomComboBox"))
            ->setCurrentText(QStringLiteral("100%"));
        // At 100% the page is 297 mm wide at the preview's logical DPI, rounded up, with one pixel
        // of tolerance.
        const int expectedWidth = int(std::ceil(297 / 25.4 * preview->logicalDpiX()));
        if (preview->zoom() != 1.0 || qAbs(page->pixmap().width() - expectedWidth) > 1)
            failures << QStringLiteral("zoom");
        // The printer change opens the fake dialog, which picks Lab and pages 2 to 3. Print then
        // uses that choice, and close ends the preview.
        QTest::mouseClick(change, Qt::LeftButton);
        click("printButton");
        click("closeButton");
    });
    QString error;
    QVERIFY2(report.preview(nullptr, &error), qPrintable(error));
    QVERIFY(helper.ran());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String(", "))));
    // The choice made through the printer change button stays in the print options, unlike the
    // print dialog's choice, which applied to one job only.
    QCOMPARE(report.printOptions().printerName, QStringLiteral("Lab"));
    QCOMPARE(report.printOptions().pageNumbers, QStringLiteral("2-3"));
    QCOMPARE(printers.dialogPresets().size(), 1);
    QCOMPARE(printers.dialogPresets().first().printerName, QStringLiteral("Office"));
    QCOMPARE(printers.dialogPresets().first().maxPage, 3);
    QCOMPARE(printers.jobs().size(), 1);
    QCOMPARE(printers.jobs().first().printerName, QStringLiteral("Lab"));
    QCOMPARE(printedPageNumbers(printers.jobs().first().pdfPath), (QList<int>{2, 3}));
}

void TstReportOutput::previewWithoutPrinterButton()
{
    Report report(samplePath());
    // With the button turned off, the preview must contain no child widget with that name.
    report.setPrinterChangeButton(false);
    bool hasButton = true;
    ModalHelper helper([&](QWidget *modal) {
        hasButton = modal->findChild<QPushButton *>(QStringLiteral("printerChangeButton")) != nullptr;
        modal->close();
    });
    QVERIFY(report.preview(nullptr));
    QVERIFY(helper.ran());
    QVERIFY(!hasButton);
}

void TstReportOutput::previewShowsPrintFailure()
{
    // The print button in the preview targets "Gone", which the fake system does not list. The
    // message naming it is expected, and preview still returns true.
    FakePrintSystem printers({QStringLiteral("Office")});
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    MessageScript messages;
    messages.expect(QStringLiteral("&quot;Gone&quot;"));
    Report report(samplePath());
    report.selectDefaultPrinter();
    report.printOptions().printerName = QStringLiteral("Gone");
    ModalHelper helper([](QWidget *modal) {
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
        modal->close();
    });
    QVERIFY(report.preview(nullptr));
    QVERIFY(helper.ran());
    QVERIFY2(messages.allShown(), qPrintable(messages.pendingText()));
    QVERIFY(printers.jobs().isEmpty());
}

void TstReportOutput::outputHandlerSeesThePreparedReport()
{
    // No FakePrintSystem is created: the recording handler takes preview and print before either
    // reaches a window or a printer.
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    RecordingOutput output;
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(2);
    report.selectDefaultPrinter();
    report.object(QStringLiteral("GovName")).setText(QStringLiteral("테스트조합"));
    QVERIFY(report.preview(nullptr));
    QVERIFY(report.print(nullptr));
    // Preview and print each reach the handler once, in that order, with the printer selected
    // through the default.
    QCOMPARE(output.actions, (QList<ReportOutputHandler::Action>{ReportOutputHandler::Action::Preview,
                                                                 ReportOutputHandler::Action::Print}));
    QCOMPARE(output.printers, (QStringList{QStringLiteral("Office"), QStringLiteral("Office")}));
    const PreparedPage &page = output.pages.first().pages.first();
    QCOMPARE(page.find(QStringLiteral("GovName"))->text(), QStringLiteral("테스트조합"));
    // Two rows place two OldCarNo objects on the first page.
    QCOMPARE(page.findAll(QStringLiteral("OldCarNo")).size(), 2);

    // A report with errors never reaches the output.
    Report broken(samplePath());
    // A name the template does not have makes the report fail at preview. The error names it, and
    // the handler is not called, so the action count stays at 2.
    broken.object(QStringLiteral("NoSuchMemo")).setText(QStringLiteral("x"));
    QString error;
    QVERIFY(!broken.preview(nullptr, &error));
    QVERIFY(error.contains(QStringLiteral("NoSuchMemo")));
    QCOMPARE(output.actions.size(), 2);
}

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstReportOutput)
#include "tst_reportoutput.moc"
