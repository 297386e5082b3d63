/*
 * Tests that fill and lay out reports, mostly from the RepSample.xml template and sometimes from
 * XML built inline. Each test follows the same order: it builds a Report, changes objects, bands,
 * rows and callbacks, then calls prepare(), which gives an optional PreparedReport whose pages
 * hold placed copies of the objects. sampleValue serves as the value callback for the sample's row
 * fields, and returns nullopt for any other name so the report can fill that name itself. Errors
 * recorded on a Report make prepare(), exportPdf() and print() refuse. FakePrintSystem records
 * print jobs, and ClockPin fixes the time that the built-in fields read.
 */
#include "platform/SystemInfo.h"
#include "report/FakePrintSystem.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"
#include "report/ReportText.h"
#include "support/ClockPin.h"
#include "support/FormFit.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Page geometry of RepSample.xml: A4 landscape, margins 10 top and 20 bottom, so 180 mm for the bands.
// Title 12, page header 14, page footer 15, rows 6: 23 rows on the first page, 25 on every other.
constexpr double SampleRowTop = 10 + 12 + 14;
// The first page leaves 180 - 12 - 14 - 15 = 139 mm for rows, and 139 / 6 = 23.17, so 23 whole
// rows fit.
constexpr int FirstPageRows = 23;
// Without the title the space is 180 - 14 - 15 = 151 mm, and 151 / 6 = 25.17, so 25 rows fit.
constexpr int OtherPageRows = 25;

// The PELMORA_SOURCE_DIR environment variable must name the source tree, or every test that loads
// the sample fails to find it.
QString samplePath()
{
    return qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/tests/report/RepSample.xml");
}

// Values for the sample's rows: "[No]" 1-based, the car fields from the row index.
std::optional<QString> sampleValue(const QString &name, int row)
{
    // Only "No" is matched ignoring case; the other names must match exactly.
    if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QString::number(row + 1);
    // The row modulo 100 is padded to two digits, so row 0 gives "00가1000", row 1 gives "01가1001"
    // and row 123 gives "23가1123".
    if (name == QLatin1String("OldCarNo"))
        return QStringLiteral("%1가%2").arg(row % 100, 2, 10, QLatin1Char('0')).arg(1000 + row);
    if (name == QLatin1String("JesiModelName"))
        return QStringLiteral("모델 %1").arg(row + 1);
    // The English locale groups thousands with commas, so row 0 gives "1,000,000".
    if (name == QLatin1String("SaleAmt"))
        return QLocale(QLocale::English).toString(1000000 + row);
    return std::nullopt;
}

// The image is solid red so the picture tests can check a pixel's red channel after decoding, even
// through lossy JPEG. The encoded bytes stand in for what a database blob would hold.
QByteArray imageBytes(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

// Keeps the page order of the items, so comparisons also check that rows come out in sequence.
QStringList texts(const QList<const ReportObject *> &items)
{
    QStringList out;
    for (const ReportObject *item : items)
        out.append(item->text());
    return out;
}
} // namespace

// QTest runs each slot that has a matching _data slot once for every row that _data adds.
class TstReportFill : public QObject
{
    Q_OBJECT

private slots:
    void loadsSampleTemplate();
    void badTemplate_data();
    void badTemplate();
    void missingTemplateFileIsAnError();
    void lookupIgnoresCase_data();
    void lookupIgnoresCase();
    void missingNameIsRecordedAndBlocksOutput();
    void bulkVisibilityByKind_data();
    void bulkVisibilityByKind();
    void runtimeChangesDoNotReachTheNextPrint();
    void rowCallbackChangesLastOnlyForOnePreparation();
    void masterBandOverPages_data();
    void masterBandOverPages();
    void valueCallbackGetsNameAndRow();
    void headerAndFooterGetTheRowsOfTheirPage();
    void valuesAreNotEvaluatedAgain();
    void textSetByCodeHoldsFields();
    void unknownFieldBlocksOutput();
    void builtInFields();
    void pictureFromBlob_data();
    void pictureFromBlob();
    void pictureBlobThatIsNoImage_data();
    void pictureBlobThatIsNoImage();
    void bracketsOfValues_data();
    void bracketsOfValues();
    void fontMapping_data();
    void fontMapping();
    void shrinksToFit_data();
    void shrinksToFit();
};

// Object geometry here is relative to the object's band. Prepared pages add the page margins to
// it, as the later tests show with the title at (10, 10).
void TstReportFill::loadsSampleTemplate()
{
    QString error;
    const auto layout = ReportLayout::load(samplePath(), &error);
    QVERIFY2(layout, qPrintable(error));
    QCOMPARE(layout->name(), QStringLiteral("RepSample"));
    // The size is stored with width and height already in landscape order. QMarginsF lists left,
    // top, right, bottom, which gives top 10 and bottom 20.
    QCOMPARE(layout->page().orientation(), QPageLayout::Landscape);
    QCOMPARE(layout->page().size(), QSizeF(297, 210));
    QCOMPARE(layout->page().margins(), QMarginsF(10, 10, 10, 20));
    QCOMPARE(layout->bands().size(), 4);
    // Four bands, with the master data band third. The pagination constants above assume a title
    // band before it and page header and footer bands around it.
    QCOMPARE(layout->bands().at(2).kind(), ReportBandKind::MasterData);

    const ReportObject *title = layout->findObject(QStringLiteral("Title"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("차량 현황"));
    QCOMPARE(title->geometry(), QRectF(0, 0, 277, 10));
    QCOMPARE(title->font(), (ReportFont{QStringLiteral("굴림체"), 16, true, false, true}));
    QCOMPARE(title->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    const ReportObject *carName = layout->findObject(QStringLiteral("JesiModelName"));
    QVERIFY(carName);
    QCOMPARE(carName->font().family, QStringLiteral("바탕"));
    QCOMPARE(carName->font().size, 9.0);
    QVERIFY(!carName->wordWrap());
    QCOMPARE(carName->frame(), ReportFrameEdge::Right | ReportFrameEdge::Bottom);

    QCOMPARE(layout->findObject(QStringLiteral("Stamp"))->kind(), ReportObjectKind::Picture);
    QCOMPARE(layout->findObject(QStringLiteral("Shape1"))->fillColor(), QColor(Qt::black));
    QVERIFY(layout->findObject(QStringLiteral("CBMeme"))->isChecked());
    QCOMPARE(layout->findObject(QStringLiteral("Intro"))->kind(), ReportObjectKind::RichText);
    // A horizontal line is stored as a rectangle of zero height.
    QCOMPARE(layout->findObject(QStringLiteral("Line3"))->geometry(), QRectF(0, 0, 277, 0));
}

// Each row pairs a broken template with text its error must mention. The malformed XML row asks
// for no particular text, only the line marker that badTemplate checks.
void TstReportFill::badTemplate_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("errorPart");

    const QByteArray page = "<page paper=\"A4\"/>";
    QTest::newRow("not xml") << QByteArray("<report name=\"R\"><page") << QString();
    QTest::newRow("wrong root") << QByteArray("<form name=\"R\"/>") << QStringLiteral("<report>");
    QTest::newRow("no page") << QByteArray("<report name=\"R\"></report>") << QStringLiteral("<page>");
    // The misspelt attribute must be rejected, not silently ignored, and the error must quote it.
    QTest::newRow("attribute typo")
        << QByteArray("<report name=\"R\">" + page +
                      "<band kind=\"masterData\" name=\"MD\" height=\"5\">"
                      "<text name=\"A\" left=\"1\" top=\"1\" widht=\"5\" height=\"5\"/></band></report>")
        << QStringLiteral("widht");
    QTest::newRow("unknown element")
        << QByteArray("<report name=\"R\">" + page +
                      "<band kind=\"masterData\" name=\"MD\" height=\"5\"><memo name=\"A\"/></band></report>")
        << QStringLiteral("<memo>");
    // Object names are compared ignoring case, so "AMT" clashes with "Amt" and counts as a
    // duplicate.
    QTest::newRow("name twice in other case")
        << QByteArray(
               "<report name=\"R\">" + page +
               "<band kind=\"masterData\" name=\"MD\" height=\"5\">"
               "<text name=\"Amt\" width=\"5\" height=\"5\"/><text name=\"AMT\" width=\"5\" height=\"5\"/>"
               "</band></report>")
        << QStringLiteral("AMT");
    QTest::newRow("band kind") << QByteArray("<report name=\"R\">" + page +
                                             "<band kind=\"groupHeader\" name=\"G\" height=\"5\"/></report>")
                               << QStringLiteral("groupHeader");
    // Numbers must be bare; a unit suffix such as "mm" is an error.
    QTest::newRow("number") << QByteArray("<report name=\"R\">" + page +
                                          "<band kind=\"pageHeader\" name=\"PH\" height=\"5mm\"/></report>")
                            << QStringLiteral("5mm");
    QTest::newRow("missing width") << QByteArray("<report name=\"R\">" + page +
                                                 "<band kind=\"pageHeader\" name=\"PH\" height=\"5\">"
                                                 "<line name=\"L\" height=\"0\"/></band></report>")
                                   << QStringLiteral("width");
    QTest::newRow("paper") << QByteArray("<report name=\"R\"><page paper=\"A9\"/></report>")
                           << QStringLiteral("A9");
    // A picture's file is checked while loading, so a path that does not exist fails the whole
    // template.
    QTest::newRow("picture file") << QByteArray("<report name=\"R\">" + page +
                                                "<band kind=\"pageHeader\" name=\"PH\" height=\"5\">"
                                                "<picture name=\"P\" width=\"5\" height=\"5\" "
                                                "file=\"/nonexistent/logo.bmp\"/></band></report>")
                                  << QStringLiteral("logo.bmp");
}

// Every load error must say what went wrong and where, so each message must also carry the line
// marker that the parser's errors use.
void TstReportFill::badTemplate()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, errorPart);
    QString error;
    QVERIFY(!ReportLayout::fromXml(xml, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("줄 ")), qPrintable(error));
}

// A Report whose template cannot be read is still usable: it records the error with the file name,
// and the object and row setters below must not crash on it.
void TstReportFill::missingTemplateFileIsAnError()
{
    QTemporaryDir dir;
    Report report(dir.filePath(QStringLiteral("RepNone.xml")));
    QVERIFY(report.hasErrors());
    QVERIFY(report.errorString().contains(QStringLiteral("RepNone.xml")));
    // Filling an empty report must not crash; every output refuses with the reason.
    report.object(QStringLiteral("Title")).setText(QStringLiteral("x"));
    report.setRowCount(3);
    QString error;
    QVERIFY(!report.prepare(&error));
    QVERIFY(error.contains(QStringLiteral("RepNone.xml")));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // No output may start for a report with errors, so the PDF file must not even be created.
    QVERIFY(!report.exportPdf(pdf, &error));
    QVERIFY(!QFile::exists(pdf));
}

void TstReportFill::lookupIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as written") << QStringLiteral("OldCarNo");
    QTest::newRow("upper") << QStringLiteral("OLDCARNO");
    QTest::newRow("lower") << QStringLiteral("oldcarno");
    QTest::newRow("mixed") << QStringLiteral("oLDcARnO");
}

// All four spellings must reach the same object. The address comparison proves that object() and
// findObject() hand out the very same instance rather than copies.
void TstReportFill::lookupIgnoresCase()
{
    QFETCH(QString, name);
    Report report(samplePath());
    ReportObject &object = report.object(name);
    QCOMPARE(object.name(), QStringLiteral("OldCarNo"));
    QCOMPARE(object.geometry(), QRectF(15, 0, 40, 6));
    QCOMPARE(&object, report.findObject(QStringLiteral("OldCarNo")));
    QCOMPARE(report.band(QStringLiteral("pf")).name(), QStringLiteral("PF"));
    // Lookups that differ only in case must not be recorded as missing names.
    QVERIFY(!report.hasErrors());
}

// object() and band() give something usable for an unknown name, but record it, so a misspelt name
// is reported instead of being lost.
void TstReportFill::missingNameIsRecordedAndBlocksOutput()
{
    Report report(samplePath());
    QVERIFY(!report.findObject(QStringLiteral("SeekCount")));
    report.object(QStringLiteral("SeekCount")).setText(QStringLiteral("전체댓수:3"));
    report.object(QStringLiteral("SeekCount")).setVisible(false);
    report.band(QStringLiteral("Footer9")).setHeight(1);
    QVERIFY(report.hasErrors());
    QVERIFY2(report.errorString().contains(QStringLiteral("SeekCount")), qPrintable(report.errorString()));
    QVERIFY(report.errorString().contains(QStringLiteral("Footer9")));
    // Both settings of the same missing name give one line.
    QCOMPARE(report.errorString().count(QStringLiteral("SeekCount")), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    QVERIFY(!report.exportPdf(pdf, &error));
    QVERIFY(error.contains(QStringLiteral("SeekCount")));
    QVERIFY(!QFile::exists(pdf));
    // The fake is installed for this scope and restores the previous print system when it is
    // destroyed.
    FakePrintSystem printers({QStringLiteral("Office")});
    // Points the default printer at the fake's "Office", so the refusal below comes from the
    // recorded errors and not from a missing printer.
    SetDefaultPrinterDeviceOverride(QStringLiteral("Office,drv,port"));
    QVERIFY(!report.print(nullptr, &error));
    // Cleared straight after the call so the override does not carry into later tests.
    SetDefaultPrinterDeviceOverride(std::nullopt);
    QVERIFY(error.contains(QStringLiteral("SeekCount")));
    // The refusal happens before any printer is opened, so the fake records no job.
    QVERIFY(printers.jobs().isEmpty());
}

// Kinds travel through the data table as int because the flags type is rebuilt with fromInt below.
void TstReportFill::bulkVisibilityByKind_data()
{
    QTest::addColumn<int>("kinds");
    QTest::newRow("text") << int(ReportObjectKind::Text);
    QTest::newRow("shape and line") << int(ReportObjectKind::Shape | ReportObjectKind::Line);
    QTest::newRow("text, shape, line")
        << int(ReportObjectKind::Text | ReportObjectKind::Shape | ReportObjectKind::Line);
    QTest::newRow("picture, check box, rich text")
        << int(ReportObjectKind::Picture | ReportObjectKind::CheckBox | ReportObjectKind::RichText);
}

// Two rows keep everything on one page. For each of the six kinds, objects of that kind appear on
// the page exactly when the kind is not hidden.
void TstReportFill::bulkVisibilityByKind()
{
    QFETCH(int, kinds);
    const ReportObjectKinds hidden = ReportObjectKinds::fromInt(kinds);
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(2);
    report.setVisibleByKind(hidden, false);

    auto prepared = report.prepare();
    QVERIFY(prepared);
    QCOMPARE(prepared->pages.size(), 1);
    QSet<int> printed;
    for (const ReportObject &item : prepared->pages.first().items)
        printed.insert(int(item.kind()));
    for (ReportObjectKind kind :
         {ReportObjectKind::Text, ReportObjectKind::RichText, ReportObjectKind::Picture,
          ReportObjectKind::Shape, ReportObjectKind::Line, ReportObjectKind::CheckBox})
        QCOMPARE(printed.contains(int(kind)), !hidden.testFlag(kind));
    // The bulk call changes the objects themselves, not only the output, so the Title text object
    // reports itself hidden.
    QCOMPARE(report.object(QStringLiteral("Title")).isVisible(), !hidden.testFlag(ReportObjectKind::Text));

    // One object shown again on its own.
    report.object(QStringLiteral("GovName")).setVisible(true);
    prepared = report.prepare();
    QVERIFY(prepared->pages.first().find(QStringLiteral("GovName")));
}

// Changes made through one Report instance must stay in it: a new Report from the same file starts
// from the template again.
void TstReportFill::runtimeChangesDoNotReachTheNextPrint()
{
    {
        Report first(samplePath());
        // The lowercase name reaches the same Title object that the next lines change.
        first.object(QStringLiteral("title")).setGeometry(QRectF(5, 1, 100, 8));
        first.object(QStringLiteral("Title")).setText(QStringLiteral("전체현황"));
        first.object(QStringLiteral("Title")).setFontSize(20);
        first.object(QStringLiteral("GovName")).setVisible(false);
        first.band(QStringLiteral("PF")).setHeight(1);
        first.page().setMarginTop(25);
        first.printOptions().copies = 3;
        const auto prepared = first.prepare();
        QVERIFY(prepared);
        const ReportObject *title = prepared->pages.first().find(QStringLiteral("Title"));
        // Band-relative (5, 1) plus the left margin 10 and the changed top margin 25 gives (15,
        // 26).
        QCOMPARE(title->geometry(), QRectF(15, 26, 100, 8));
        QCOMPARE(title->text(), QStringLiteral("전체현황"));
        QCOMPARE(title->font().size, 20.0);
        QVERIFY(!prepared->pages.first().find(QStringLiteral("GovName")));
        // Page height 210 minus bottom margin 20 minus the shrunk footer height 1 gives the band
        // top 189, and the object sits 4 mm into the band, at 193.
        QCOMPARE(prepared->pages.first().find(QStringLiteral("FootPage"))->top(), 210 - 20 - 1 + 4);
    }
    Report next(samplePath());
    QCOMPARE(next.printOptions().copies, 1);
    const auto prepared = next.prepare();
    QVERIFY(prepared);
    const ReportObject *title = prepared->pages.first().find(QStringLiteral("Title"));
    QCOMPARE(title->geometry(), QRectF(10, 10, 277, 10));
    QCOMPARE(title->text(), QStringLiteral("차량 현황"));
    QCOMPARE(title->font().size, 16.0);
    QVERIFY(prepared->pages.first().find(QStringLiteral("GovName")));
    // With the template's footer height 15 the same sum gives 210 - 20 - 15 + 4 = 179.
    QCOMPARE(prepared->pages.first().find(QStringLiteral("FootPage"))->top(), 210 - 20 - 15 + 4);
}

// The row callback works on the report during one preparation. Its changes apply from the row that
// makes them onward, and are undone before the next prepare().
void TstReportFill::rowCallbackChangesLastOnlyForOnePreparation()
{
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(4);
    // From row 2 on the amount moves right and the car name is hidden.
    report.setRowCallback([](Report &work, int row) {
        if (row == 2) {
            work.object(QStringLiteral("SaleAmt")).setLeft(200);
            work.object(QStringLiteral("JesiModelName")).setVisible(false);
        }
    });
    // The second pass must repeat the first exactly, which proves the callback's changes did not
    // carry over into the next preparation.
    for (int pass = 0; pass < 2; ++pass) {
        const auto prepared = report.prepare();
        QVERIFY(prepared);
        const PreparedPage &page = prepared->pages.first();
        const auto amounts = page.findAll(QStringLiteral("SaleAmt"));
        QCOMPARE(amounts.size(), 4);
        // The template left 135 plus the page margin 10 gives 145; the moved rows get 200 + 10 =
        // 210.
        QCOMPARE(amounts.at(0)->left(), 145.0);
        QCOMPARE(amounts.at(1)->left(), 145.0);
        QCOMPARE(amounts.at(2)->left(), 210.0);
        QCOMPARE(amounts.at(3)->left(), 210.0);
        QCOMPARE(texts(page.findAll(QStringLiteral("JesiModelName"))),
                 QStringList({QStringLiteral("모델 1"), QStringLiteral("모델 2")}));
    }
    // The layout keeps the template's values after both passes.
    QCOMPARE(report.layout().findObject(QStringLiteral("SaleAmt"))->left(), 135.0);
    QVERIFY(report.layout().findObject(QStringLiteral("JesiModelName"))->isVisible());
}

// Even zero rows print one page, for its header and footer. 95 rows fill 23 + 25 + 25 and leave 22
// for a fourth page.
void TstReportFill::masterBandOverPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("no rows") << 0 << QList<int>{0};
    QTest::newRow("one row") << 1 << QList<int>{1};
    QTest::newRow("first page full") << FirstPageRows << QList<int>{FirstPageRows};
    QTest::newRow("one row over") << FirstPageRows + 1 << QList<int>{FirstPageRows, 1};
    QTest::newRow("two pages full") << FirstPageRows + OtherPageRows
                                    << QList<int>{FirstPageRows, OtherPageRows};
    QTest::newRow("95 rows") << 95 << QList<int>{FirstPageRows, OtherPageRows, OtherPageRows, 22};
}

// For each page, checks how many rows it holds and that numbering continues across pages. It also
// checks that rows stack 6 mm apart and that none crosses the footer's top at 175 mm.
void TstReportFill::masterBandOverPages()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    Report report(samplePath());
    report.setValueCallback(sampleValue);
    report.setRowCount(rows);
    QString error;
    const auto prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), rowsPerPage.size());

    int expectedNo = 1;
    for (qsizetype p = 0; p < prepared->pages.size(); ++p) {
        const PreparedPage &page = prepared->pages.at(p);
        const auto numbers = page.findAll(QStringLiteral("No"));
        QCOMPARE(numbers.size(), rowsPerPage.at(p));
        // Rows follow each other from right below the header to above the footer.
        const double firstTop = p == 0 ? SampleRowTop : SampleRowTop - 12;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            QCOMPARE(numbers.at(i)->text(), QString::number(expectedNo++));
            QCOMPARE(numbers.at(i)->top(), firstTop + 6 * i);
            // The small tolerance absorbs floating point error from summing the 6 mm steps.
            QVERIFY(numbers.at(i)->geometry().bottom() <= 210 - 20 - 15 + 1e-9);
        }
        QCOMPARE(page.find(QStringLiteral("Title")) != nullptr, p == 0);
        // Page header and footer are repeated on every page, each with its own page number.
        QCOMPARE(page.find(QStringLiteral("PageNo"))->text(), QStringLiteral("페이지:%1").arg(p + 1));
        QCOMPARE(page.find(QStringLiteral("FootPage"))->text(), QString::number(p + 1));
        QCOMPARE(page.find(QStringLiteral("FootPage"))->top(), 210.0 - 20 - 15 + 4);
    }
    // Reaching rows + 1 proves every row was printed exactly once, with none lost or doubled at a
    // page break.
    QCOMPARE(expectedNo, rows + 1);
}

// The callback gets each field name as written and the 0-based row. Any value it returns replaces
// the report's own, even for "No".
void TstReportFill::valueCallbackGetsNameAndRow()
{
    QList<QPair<QString, int>> asked;
    Report report(samplePath());
    report.setRowCount(3);
    report.setValueCallback([&asked](const QString &name, int row) -> std::optional<QString> {
        asked.append({name, row});
        // Returning nullopt for Page# hands the field back to the report, which then fills in the
        // page number itself.
        if (name == QLatin1String("Page#"))
            return std::nullopt;
        return name + QLatin1Char('@') + QString::number(row);
    });
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    const PreparedPage &page = prepared->pages.first();
    QCOMPARE(texts(page.findAll(QStringLiteral("OldCarNo"))),
             QStringList(
                 {QStringLiteral("OldCarNo@0"), QStringLiteral("OldCarNo@1"), QStringLiteral("OldCarNo@2")}));
    QCOMPARE(texts(page.findAll(QStringLiteral("No"))),
             QStringList({QStringLiteral("No@0"), QStringLiteral("No@1"), QStringLiteral("No@2")}));
    // Names reach the callback as the template writes them; the report's own field after the callback.
    QVERIFY(asked.contains(qMakePair(QStringLiteral("JesiModelName"), 2)));
    QVERIFY(asked.contains(qMakePair(QStringLiteral("Page#"), 0)));
    QCOMPARE(page.find(QStringLiteral("PageNo"))->text(), QStringLiteral("페이지:1"));
}

// Fields in the page header take the first row of their page and fields in the footer take the
// last: page 1 covers rows 0 to 22, page 2 rows 23 to 25.
void TstReportFill::headerAndFooterGetTheRowsOfTheirPage()
{
    Report report(samplePath());
    report.setRowCount(FirstPageRows + 3);
    report.object(QStringLiteral("ShopName")).setText(QStringLiteral("첫 줄 [OldCarNo]"));
    report.object(QStringLiteral("GovName")).setText(QStringLiteral("끝 줄 [OldCarNo]"));
    report.setValueCallback([](const QString &name, int row) -> std::optional<QString> {
        if (name == QLatin1String("Page#"))
            return std::nullopt;
        return QString::number(row);
    });
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    QCOMPARE(prepared->pages.size(), 2);
    QCOMPARE(prepared->pages.at(0).find(QStringLiteral("ShopName"))->text(), QStringLiteral("첫 줄 0"));
    QCOMPARE(prepared->pages.at(0).find(QStringLiteral("GovName"))->text(),
             QStringLiteral("끝 줄 %1").arg(FirstPageRows - 1));
    QCOMPARE(prepared->pages.at(1).find(QStringLiteral("ShopName"))->text(),
             QStringLiteral("첫 줄 %1").arg(FirstPageRows));
    QCOMPARE(prepared->pages.at(1).find(QStringLiteral("GovName"))->text(),
             QStringLiteral("끝 줄 %1").arg(FirstPageRows + 2));

    // With no row count set, the header's field is asked for row -1, which this callback prints as
    // "-1".
    Report empty(samplePath());
    empty.object(QStringLiteral("ShopName")).setText(QStringLiteral("[OldCarNo]"));
    empty.setValueCallback([](const QString &name, int row) -> std::optional<QString> {
        if (name == QLatin1String("Page#"))
            return std::nullopt;
        return QString::number(row);
    });
    QCOMPARE(empty.prepare()->pages.first().find(QStringLiteral("ShopName"))->text(), QStringLiteral("-1"));
}

// A value is inserted as finished text. Field names inside it are neither filled in again nor
// reported as unknown.
void TstReportFill::valuesAreNotEvaluatedAgain()
{
    Report report(samplePath());
    report.setRowCount(1);
    report.setValueCallback([](const QString &name, int row) -> std::optional<QString> {
        if (name == QLatin1String("JesiModelName"))
            return QStringLiteral("특약 [Page#] [Unknown]");
        return sampleValue(name, row);
    });
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    QCOMPARE(prepared->pages.first().find(QStringLiteral("JesiModelName"))->text(),
             QStringLiteral("특약 [Page#] [Unknown]"));
}

// Text set at run time is parsed for fields like template text, and is filled separately for each
// row.
void TstReportFill::textSetByCodeHoldsFields()
{
    Report report(samplePath());
    report.setRowCount(2);
    report.setValueCallback(sampleValue);
    // A band object given another field at run time, as a window does for one association.
    report.object(QStringLiteral("JesiModelName")).setText(QStringLiteral("[OldCarNo] / [No]"));
    // Empty brackets, fullwidth brackets and an unclosed bracket are not fields; they print
    // unchanged and record no error.
    report.object(QStringLiteral("Title")).setText(QStringLiteral("제시현황 [] ［OldCarNo］ [미완"));
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    const PreparedPage &page = prepared->pages.first();
    QCOMPARE(texts(page.findAll(QStringLiteral("JesiModelName"))),
             QStringList({QStringLiteral("00가1000 / 1"), QStringLiteral("01가1001 / 2")}));
    QCOMPARE(page.find(QStringLiteral("Title"))->text(), QStringLiteral("제시현황 [] ［OldCarNo］ [미완"));
}

// A field that neither the callback nor the report knows stops preparation. The error names both
// the field, in brackets, and the object holding it.
void TstReportFill::unknownFieldBlocksOutput()
{
    Report report(samplePath());
    report.setRowCount(2);
    report.setValueCallback(sampleValue);
    report.object(QStringLiteral("GovName")).setText(QStringLiteral("[PsChairMan]"));
    QString error;
    QVERIFY(!report.prepare(&error));
    QVERIFY2(error.contains(QStringLiteral("[PsChairMan]")) && error.contains(QStringLiteral("GovName")),
             qPrintable(error));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QVERIFY(!report.exportPdf(pdf, &error));
    QVERIFY(!QFile::exists(pdf));
}

// ClockPin holds the clock at the given moment for its lifetime, so the date and time printed are
// fixed. The date prints with dashes and the time with colons, each part padded to two digits.
void TstReportFill::builtInFields()
{
    Report report(samplePath());
    report.object(QStringLiteral("ShopName")).setText(QStringLiteral("출력일:[Date] [Time] 쪽 [Page#]"));
    const ClockPin pin(QDateTime(QDate(2031, 3, 4), QTime(9, 5, 7)));
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    QCOMPARE(prepared->pages.first().find(QStringLiteral("ShopName"))->text(),
             QStringLiteral("출력일:2031-03-04 09:05:07 쪽 1"));
}

// An empty array stands for a NULL field and must leave no picture, so its size is (0, 0).
void TstReportFill::pictureFromBlob_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QSize>("size");
    QTest::newRow("windows bmp") << imageBytes("BMP", QSize(40, 30)) << QSize(40, 30);
    QTest::newRow("jpeg") << imageBytes("JPEG", QSize(24, 16)) << QSize(24, 16);
    QTest::newRow("null field") << QByteArray() << QSize(0, 0);
}

// The first picture is set with a lowercase name, so this also checks that picture lookups ignore
// case.
void TstReportFill::pictureFromBlob()
{
    QFETCH(QByteArray, blob);
    QFETCH(QSize, size);
    Report report(samplePath());
    // A picture set before: a NULL field must clear it.
    QVERIFY(report.setPictureData(QStringLiteral("stamp"), imageBytes("BMP", QSize(8, 8))));
    QVERIFY(report.setPictureData(QStringLiteral("Stamp"), blob));
    // Clearing with an empty blob is not an error.
    QVERIFY(!report.hasErrors());
    QCOMPARE(report.object(QStringLiteral("Stamp")).picture().size(), size);
    const auto prepared = report.prepare();
    QVERIFY(prepared);
    const ReportObject *stamp = prepared->pages.first().find(QStringLiteral("Stamp"));
    QVERIFY(stamp);
    QCOMPARE(stamp->picture().isNull(), blob.isEmpty());
    // JPEG is lossy, so the red channel is checked against a threshold instead of an exact colour.
    if (!blob.isEmpty())
        QVERIFY(QColor(stamp->picture().pixel(2, 2)).red() > 200);
}

// Both rows give bytes that cannot decode: plain text, and a BMP cut to 20 bytes.
void TstReportFill::pictureBlobThatIsNoImage_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::newRow("text") << QByteArray("not a picture at all");
    QByteArray truncated = imageBytes("BMP", QSize(40, 30));
    truncated.truncate(20);
    QTest::newRow("truncated bmp") << truncated;
}

// A blob that cannot decode fails the call, records an error naming the object, and blocks PDF
// export with an image error.
void TstReportFill::pictureBlobThatIsNoImage()
{
    QFETCH(QByteArray, blob);
    Report report(samplePath());
    QVERIFY(!report.setPictureData(QStringLiteral("Stamp"), blob));
    QVERIFY2(report.errorString().contains(QStringLiteral("Stamp")), qPrintable(report.errorString()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    QVERIFY(!report.exportPdf(pdf, &error));
    QVERIFY(error.contains(QStringLiteral("이미지")));
    QVERIFY(!QFile::exists(pdf));
}

// Known families map to fixed replacements, the "@" form maps like the plain name, and unknown
// families pass through unchanged.
void TstReportFill::fontMapping_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("mapped");
    QTest::newRow("굴림체") << QStringLiteral("굴림체") << QStringLiteral("NanumGothicCoding");
    QTest::newRow("@굴림체") << QStringLiteral("@굴림체") << QStringLiteral("NanumGothicCoding");
    QTest::newRow("굴림") << QStringLiteral("굴림") << QStringLiteral("NanumGothic");
    QTest::newRow("돋움") << QStringLiteral("돋움") << QStringLiteral("NanumGothic");
    QTest::newRow("바탕") << QStringLiteral("바탕") << QStringLiteral("NanumMyeongjo");
    QTest::newRow("궁서") << QStringLiteral("궁서") << QStringLiteral("NanumMyeongjo");
    QTest::newRow("other") << QStringLiteral("NanumSquare") << QStringLiteral("NanumSquare");
}

// QFontInfo reports the family actually resolved, so this also needs the mapped fonts to be
// installed where the tests run.
void TstReportFill::fontMapping()
{
    QFETCH(QString, family);
    QFETCH(QString, mapped);
    QCOMPARE(ReportFontFamily(family), mapped);
    const QFont font = ReportFont{family, 10}.toQFont();
    QCOMPARE(QFontInfo(font).family(), mapped);
}

// Each '[' in a value becomes a fullwidth '［' while ']' is kept, so "a[b[c" turns into "a［b［c".
void TstReportFill::bracketsOfValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << "서울 강남구"
                          << "서울 강남구";
    QTest::newRow("pair") << "[주]대성"
                          << "［주]대성";
    QTest::newRow("several") << "a[b[c"
                             << "a［b［c";
    QTest::newRow("empty") << ""
                           << "";
}

void TstReportFill::bracketsOfValues()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(ReportText(value), text);
}

// Generates main(), which runs every private slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TstReportFill)
#include "tst_reportfill.moc"

void TstReportFill::shrinksToFit_data()
{
    // A box that is too small for its text shrinks the font from 10 in quarter-point steps. It
    // stops at the template's minimum or, without one, at SmallestReportFontSize.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QSizeF>("box");     // mm
    QTest::addColumn<double>("minimum"); // 0: the template sets none
    QTest::addColumn<double>("lowest");  // the size printed lies in [lowest, highest]
    QTest::addColumn<double>("highest");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("lines"); // printed lines, 0: not counted
    // A 22 × 5 mm box holds one line of text; the 22 × 9 mm box has room for a second.
    const QSizeF line(22, 5), wrapped(22, 9);
    QTest::newRow("fits as it is") << "123,456" << false << line << 6.0 << 10.0 << 10.0 << true << 1;
    QTest::newRow("shrinks a little") << "1,234,567,890" << false << line << 6.0 << 6.25 << 9.75 << true << 1;
    // The text does not fit even at the minimum, so it prints at exactly 6 and is reported as a
    // misfit.
    QTest::newRow("no smaller than the minimum")
        << "1,234,567,890,123,456" << false << line << 6.0 << 6.0 << 6.0 << false << 0;
    QTest::newRow("no minimum: the layer's smallest")
        << "1,234,567,890" << false << line << 0.0 << 6.25 << 9.75 << true << 1;
    QTest::newRow("no minimum, to the layer's smallest")
        << "1,234,567,890,123,456" << false << line << 0.0 << SmallestReportFontSize << SmallestReportFontSize
        << false << 0;
    // The box could hold two lines, but the amount must not break at its commas, so it shrinks on
    // one line instead.
    QTest::newRow("an amount on one line, not broken at a comma")
        << "1,234,567,890" << true << wrapped << 0.0 << 6.25 << 9.75 << true << 1;
    QTest::newRow("wrapped, to its height")
        << "경상남도 창원시 마산합포구 3·15대로" << true << wrapped << 5.0 << 5.25 << 9.75 << true << 0;
    // No size puts it on one line: the largest that fits on two, broken between syllables.
    QTest::newRow("a 20-syllable name without a blank, on two lines")
        << "가나다라마바사아자차카타파하거너더러머버" << true << QSizeF(36, 8) << 0.0 << 6.25 << 9.75 << true
        << 2;
}

// A text of a box with a minimum size prints at the largest quarter point that fits, and never below
// the minimum.
void TstReportFill::shrinksToFit()
{
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(QSizeF, box);
    QFETCH(double, minimum);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(bool, fits);
    QFETCH(int, lines);
    // Builds a one-band template around the box. The report font is 10, so 10 is the unshrunk
    // size. The two-string arg() fills %3 and %4 together, and %4 stays empty when no minimum is
    // given.
    const QByteArray xml =
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Probe" font="굴림" fontSize="10">
  <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band kind="masterData" name="MD" height="10">
    <text name="Cell" left="0" top="0" width="%1" height="%2" align="right" wrap="%3" %4>[Value]</text>
  </band>
</report>)")
            .arg(box.width())
            .arg(box.height())
            .arg(wrap ? QStringLiteral("true") : QStringLiteral("false"),
                 minimum > 0 ? QStringLiteral("minFontSize=\"%1\"").arg(minimum) : QString())
            .toUtf8();
    QString error;
    const std::optional<ReportLayout> layout = ReportLayout::fromXml(xml, &error);
    QVERIFY2(layout, qPrintable(error));
    // Built from the parsed layout rather than a file, so nothing is read from disk.
    Report report(*layout);
    report.setRowCount(2);
    // The second row is short: the first row's shrinking does not reach it.
    report.setValueCallback([&text](const QString &, int row) -> std::optional<QString> {
        // Only row 0 gets the long text, so shrinking can be seen to apply to each printed cell
        // alone.
        return row == 0 ? text : QStringLiteral("1");
    });
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    // The band holds only Cell, so the page's items are the two cells in row order.
    const QList<const ReportObject *> cells = prepared->pages.first().findAll(QStringLiteral("Cell"));
    QCOMPARE(cells.size(), 2);
    const double size = cells.first()->font().size;
    QVERIFY2(size >= lowest && size <= highest, qPrintable(QString::number(size)));
    // The short row keeps 10, which shows that shrinking row 0 never changed the template object.
    QCOMPARE(cells.last()->font().size, 10.0);
    // FormMisfits lists the prepared items whose text does not fit their box, so an empty list
    // means everything fits.
    QCOMPARE(FormMisfits(*prepared).isEmpty(), fits);
    // The printed height of the text divided by the height of its first character gives the line
    // count, so two lines round to 2.
    const auto linesOf = [&text](const ReportObject &o) {
        return qRound(PrintedSpan(o, text).height() / PrintedSpan(o, text.left(1)).height());
    };
    if (lines > 0)
        QCOMPARE(linesOf(*cells.first()), lines);
    // Checks that the chosen size is the largest that works, by raising it one point on a copy of
    // the prepared report.
    if (fits && size < 10) {
        // A point larger would not fit: it shrinks no further than it must. A wrapping text on one line
        // keeps to it, which a point larger would break.
        PreparedReport larger = *prepared;
        larger.pages.first().items.first().setFontSize(size + 1);
        // For a wrapping text on one line, a larger size still fits but breaks the line, and that
        // break is what rules the size out.
        if (wrap && lines == 1) {
            QVERIFY(linesOf(larger.pages.first().items.first()) > 1);
        } else {
            QVERIFY(!FormMisfits(larger).isEmpty());
        }
    }
}
