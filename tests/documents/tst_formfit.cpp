/*
 * Lays out report templates with long values and asks FormMisfits for texts that overflow their
 * box, lie over another text or are crossed by a line, failing with the list it returns.
 * checkerFindsMisfits first proves the checker on a small inline layout; everyTemplate and
 * filledLists walk the templates found under reports directories of the source tree, blank or
 * filled with list values, and filledForms fills the official forms through their own fill
 * functions from longRecord and longDealer. windowForms and blankWindowForms drive the printing
 * window through the fixture f, pick menu commands through m_choice and a menu chooser, and check
 * the reports its recorder captured. linesApart rasterises one page and counts the lines of ink
 * inside one object. keepPages writes pages to disk only when the render-directory variable is
 * set.
 */
#include "PrintWindowFixture.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/Declarations.h"
#include "documents/DisplayCard.h"
#include "documents/DocumentRecord.h"
#include "documents/PresentationForms.h"
#include "documents/Receipts.h"
#include "documents/SaleContract.h"
#include "documents/TaxInvoice.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"
#include "support/ClockPin.h"
#include "support/FormFit.h"
#include "support/TestDealer.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

// Every report template, filled with the longest values its fields hold (an official form: the longest
// a real record holds), prints each text inside its box, no text over another and no line through a
// text.
class TestFormFit : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the rows QTest runs through the slot of the same name without the
    // suffix.
    void checkerFindsMisfits();
    void everyTemplate_data();
    void everyTemplate();
    void filledForms_data();
    void filledForms();
    void filledLists_data();
    void filledLists();
    void windowForms_data();
    void windowForms();
    void blankWindowForms_data();
    void blankWindowForms();
    void linesApart_data();
    void linesApart();
    // QTest calls initTestCase once before the first test and cleanup after each test function;
    // both hand the work to the fixture f.
    void initTestCase();
    void cleanup();

private:
    // Fixture for the window tests: f.db and TestDb::available gate them, and f.recorder->reports
    // holds the reports the window prepared.
    PrintWindowFixture f{QStringLiteral("7791"), QStringLiteral("77910")};
    // Menu command the next menu chooser call returns; the chooser empties it with std::exchange,
    // so each set is used for at most one menu and later menus get nullptr.
    QString m_choice;
};

namespace {
// PELMORA_RENDER_DIR keeps the pages as pictures, to look at.
void keepPages(const PreparedReport &r, const QString &tag)
{
    // Without the render-directory variable nothing is written and the caller's check goes on
    // unchanged.
    const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Each page is saved as a PNG at 100 dpi named <tag>-<n>.png with n counted from 1, and its
    // index goes into order so the PDF holds every page in sequence.
    QList<int> order;
    for (int page = 0; page < r.pages.size(); ++page) {
        RenderReportPage(r, page, 100).save(QStringLiteral("%1/%2-%3.png").arg(dir, tag).arg(page + 1));
        order << page;
    }
    QString error;
    QVERIFY2(PrintPagesToPdf(r, order, QStringLiteral("%1/%2.pdf").arg(dir, tag), &error), qPrintable(error));
}
} // namespace

// The check itself: a text wider than its box, wrapped text taller than its box, and two texts over
// each other are named; a text that fits, a frame with no text and a cell row that fits are not.
void TestFormFit::checkerFindsMisfits()
{
    // A one-band probe with each case the checker must tell: Wide overflows unwrapped, Tall wraps
    // beyond 4 mm, Over1 and Over2 overlap by 25 mm, Rule at 54 runs through the middle of Crossed
    // (top 50 plus half of 8), Frame shares the box of Fits but has no text, Cells puts four
    // digits in 3 mm cells, and Named's box overlaps Slot's but its text falls in Slot's blank
    // run.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Probe" font="굴림" fontSize="10">
  <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band kind="reportTitle" name="Page" height="100">
    <text name="Wide" left="0" top="0" width="10" height="8" wrap="false">0123456789</text>
    <text name="Tall" left="0" top="10" width="20" height="4">가나다 라마바 사아자 차카타</text>
    <text name="Fits" left="40" top="0" width="40" height="8">0123</text>
    <text name="Frame" left="40" top="0" width="40" height="8" frame="all"></text>
    <text name="Over1" left="0" top="30" width="30" height="8">겹치는 글자</text>
    <text name="Over2" left="5" top="30" width="30" height="8">겹치는 글자</text>
    <text name="Cells" left="100" top="0" width="20" height="8" cellWidth="3" align="right">1234</text>
    <text name="Crossed" left="0" top="50" width="60" height="8" valign="center">줄이 지나는 글자</text>
    <line name="Rule" left="0" top="54" width="80" height="0"/>
    <text name="Slot" left="0" top="70" width="80" height="8" valign="center">성명 :　　　　　　　　(인)</text>
    <text name="Named" left="14" top="70" width="30" height="8" valign="center" align="center">홍길동</text>
  </band>
</report>)";
    QString error;
    // fromXml returns nothing on a parse failure and leaves the reason in error, so a broken probe
    // fails here rather than in the checks.
    const std::optional<ReportLayout> layout = ReportLayout::fromXml(xml, &error);
    QVERIFY2(layout, qPrintable(error));
    const std::optional<PreparedReport> prepared = Report(*layout).prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    // Faults are matched as substrings of all messages joined, so each check needs only the object
    // name and text the message begins with.
    const QString faults = FormMisfits(*prepared).join(QLatin1Char('\n'));
    QVERIFY2(faults.contains(QLatin1String("Wide \"0123456789\"")), qPrintable(faults));
    QVERIFY2(faults.contains(QLatin1String("Tall ")), qPrintable(faults));
    QVERIFY2(faults.contains(QStringLiteral("Over1 \"겹치는 글자\" lies over Over2")), qPrintable(faults));
    QVERIFY2(faults.contains(QStringLiteral("Crossed \"줄이 지나는 글자\" is crossed by a line of Rule")),
             qPrintable(faults));
    // A name written into the blanks of a slot lies over nothing.
    QCOMPARE(FormMisfits(*prepared).size(), 4);
    // PrintedSpan gives the rectangle the named part of an object's text prints in; Slot and Named
    // have overlapping boxes but are not among the four faults, which shows the checker looks at
    // printed text rather than boxes.
    const ReportObject &slot = *prepared->pages.first().findAll(QStringLiteral("Slot")).first();
    const QRectF opening = PrintedSpan(slot, QStringLiteral("성명 :"));
    const QRectF closing = PrintedSpan(slot, QStringLiteral("(인)"));
    const QRectF named = PrintedSpan(*prepared->pages.first().findAll(QStringLiteral("Named")).first(),
                                     QStringLiteral("홍길동"));
    QVERIFY(opening.right() < named.left() && named.right() < closing.left());
    // Slot's box starts at 0 inside a 10 mm left margin and is 80 mm wide, so on paper it runs
    // from 10 to 90: its first text must start within a millimetre of 10 and the closing text end
    // before 90.
    QVERIFY(opening.left() > 10 && opening.left() < 11 && closing.right() < 90);
    // Cells narrower than their characters, and more characters than the box has cells.
    for (const double cell : {1.0, 3.0}) {
        // Each pass builds its own Report from the parsed layout and changes only the Cells
        // object's text and cell width before preparing.
        Report crowded(*layout);
        crowded.object(QStringLiteral("Cells")).setText(QStringLiteral("12345678"));
        crowded.object(QStringLiteral("Cells")).setCellWidth(cell);
        const std::optional<PreparedReport> page = crowded.prepare(&error);
        QVERIFY2(page, qPrintable(error));
        QVERIFY(FormMisfits(*page).join(QLatin1Char('\n')).contains(QLatin1String("Cells \"12345678\"")));
    }
}

namespace {
// Every report template of the sources, sorted.
QStringList templatePaths()
{
    // Searches the source tree's src directory, taken from the source-directory variable,
    // recursively for XML files.
    QDirIterator it(qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/src"),
                    {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        // Only XML files under a reports directory count as templates; any other XML in the tree
        // is left out.
        if (path.contains(QLatin1String("/reports/")))
            paths << path;
    }
    // Sorted so the data rows come out in one fixed order from run to run.
    paths.sort();
    return paths;
}
} // namespace

void TestFormFit::everyTemplate_data()
{
    QTest::addColumn<QString>("path");
    const QDir source(qEnvironmentVariable("PELMORA_SOURCE_DIR"));
    // Row tags are the paths relative to the source directory, so a failing template is named as
    // it sits in the tree.
    for (const QString &path : templatePaths())
        QTest::newRow(qPrintable(source.relativeFilePath(path))) << path;
}

namespace {
// One row of each master band, every field empty but the page number and the day.
void FillBlank(Report &report)
{
    // Each master-data band gets one row, so its objects print once without a data source behind
    // them.
    for (ReportBand &band : report.layout().bands())
        if (band.kind() == ReportBandKind::MasterData)
            band.setRowCount(1);
    // The callback answers each field lookup: nullopt for Page#, Date and Time leaves them to the
    // report's own values, and an empty string blanks any other field.
    report.setValueCallback([](const QString &name, int) -> std::optional<QString> {
        if (name == QLatin1String("Page#") || name == QLatin1String("Date") || name == QLatin1String("Time"))
            return std::nullopt;
        return QString();
    });
}
} // namespace

// Every template blank, one row, each field empty: its own labels fit (filledForms, windowForms and
// filledLists fill them).
void TestFormFit::everyTemplate()
{
    QFETCH(QString, path);
    // Templates are loaded straight from the source path rather than through resourcePath, so any
    // template in the tree is covered.
    Report report(path);
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    FillBlank(report);
    QString error;
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    // The pages are kept under the template's base name, without its directory or extension.
    keepPages(*prepared, QFileInfo(path).baseName());
    const QStringList faults = FormMisfits(*prepared);
    // Faults are joined one per line after a leading newline, so the failure message lists them
    // below the test name.
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

namespace {
// The columns of the record query (the second query's BusiType and BusiItem, and the dealer
// profile's ZipAddr, Addr, Tel, BusiType and BusiItem that the tax invoice reads), each holding the
// longest value a real record holds, as the query gives it: days "YYYYMMDD", amounts as 13 digits, resident
// numbers enciphered.
DocumentRecord longRecord()
{
    static const char *const columns[] = {"ConNo",
                                          "GoodNo",
                                          "SaleNo",
                                          "SaleName",
                                          "SaleName2",
                                          "SaleTel",
                                          "SaleDay",
                                          "FirstDay",
                                          "CheckDay",
                                          "SaleAddr",
                                          "BuyAddr",
                                          "BuyName",
                                          "BuyName2",
                                          "BuyTel",
                                          "PermitNo",
                                          "ShopName",
                                          "TopName",
                                          "OldCarNo",
                                          "Km",
                                          "CarKind",
                                          "YYMM",
                                          "JesiModelName",
                                          "FrameNo",
                                          "ConDay",
                                          "ConPay",
                                          "ConDay2",
                                          "MidDay",
                                          "MidPay",
                                          "LastDay",
                                          "LastPay",
                                          "SaleAmt",
                                          "RegiAmt",
                                          "RegiCommi",
                                          "SaleCommi",
                                          "BuyCommi",
                                          "ManageAmt",
                                          "OwnMoveDay",
                                          "AttachCnt",
                                          "MortgageCnt",
                                          "SaleEmpName",
                                          "SpcInfo",
                                          "TopJuminNo",
                                          "SaleJumin",
                                          "BuyJumin",
                                          "ShopAddr",
                                          "EnginType",
                                          "ShowDay",
                                          "ShowAmt",
                                          "ShowEmpName",
                                          "TotInsureStartDay",
                                          "TotInsureEndDay",
                                          "TotInsureCompany",
                                          "RegiReason",
                                          "ShopTel",
                                          "WorkNo",
                                          "CorporateNo",
                                          "Numcc",
                                          "PsChairMan",
                                          "BackTax",
                                          "PenalTax",
                                          "Debit",
                                          "Credit",
                                          "SagoMemo",
                                          "MobileNum",
                                          "ReturnNo",
                                          "ReturnDay",
                                          "ReturnBigo",
                                          "AutoGbn",
                                          "Gas",
                                          "ExpAmt",
                                          "BuyLawCode",
                                          "CarDetailOption",
                                          "LicenseNo",
                                          "DemoAmt",
                                          "RegiType",
                                          "CarType",
                                          "BusiType",
                                          "BusiItem",
                                          "ZipAddr",
                                          "Addr",
                                          "Tel"};
    // Builds a record from the column list, then appends fixed classification columns; the result
    // is what the fill functions read as a real record.
    DocumentRecord r;
    for (const char *column : columns) {
        const QString name = QLatin1String(column);
        // LongestRecordValue gives the longest value of each column; the branches below reshape
        // some values into the form the query returns, and only the first branch that matches
        // applies.
        QString value = LongestRecordValue(name);
        // Counts get two digits, 99.
        if (name == QLatin1String("AttachCnt") || name == QLatin1String("MortgageCnt"))
            value = QStringLiteral("99");
        else if (name == QLatin1String("CheckDay"))
            value = QStringLiteral("20261231 ~ 20281230");
        else if (name == QLatin1String("BusiType") || name == QLatin1String("BusiItem"))
            value = QStringLiteral("도매 및 소매업");
        else if (value == QLatin1String("2026-12-31"))
            value = QStringLiteral("20261231");
        else if (value.contains(QLatin1Char(',')))
            value.remove(QLatin1Char(','));
        else if (name.contains(QLatin1String("Jumin")))
            value = EncryptText(value);
        // names, values and raw are parallel lists kept at the same index; raw gets the same text
        // as values.
        r.names << name;
        r.values << value;
        r.raw << value;
    }
    // Classification columns get one fixed value each, appended after the columns above.
    for (const auto &[name, value] :
         {std::pair{"BuyCustomerGbn", "개인"}, std::pair{"SaleCustomerGbn", "개인"},
          std::pair{"State", "반환"}, std::pair{"SaleGbn", "고객"}, std::pair{"BuyGbn", "고객"},
          std::pair{"RegiGbn", "등록대행"}}) {
        r.names << QString::fromUtf8(name);
        r.values << QString::fromUtf8(value);
        r.raw << QString::fromUtf8(value);
    }
    return r;
}

// Sets the shared test dealer's text fields to their longest record values and the others to fixed
// long values; shopShortName takes the full name so short-name boxes get the longest text too.
// Tests that need another shopGbn set it after this call, as windowForms does.
void longDealer()
{
    TestDealer::dealer().shopName = LongestRecordValue(QStringLiteral("ShopName"));
    TestDealer::dealer().shopShortName = TestDealer::dealer().shopName;
    TestDealer::dealer().topName = LongestRecordValue(QStringLiteral("TopName"));
    TestDealer::dealer().workNo = LongestRecordValue(QStringLiteral("WorkNo"));
    TestDealer::dealer().corporateNo = LongestRecordValue(QStringLiteral("CorporateNo"));
    TestDealer::dealer().permitNo = QStringLiteral("제2026-123호");
    TestDealer::dealer().govName = QStringLiteral("경상남도자동차매매사업조합");
    TestDealer::dealer().area = QStringLiteral("마산합포구");
    TestDealer::dealer().shopGbn = QStringLiteral("법인");
}
} // namespace

// The official forms of the printing window, each filled by its own rules from a record of the
// longest values a real record holds.
void TestFormFit::filledForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box"); // the declaration box, or the kind of fill
    // One row per declaration box that maps to a report for the current dealer; boxes that map to
    // none are left out. The report name is the row tag.
    for (const QString &box : DeclarationBoxes())
        if (!DeclarationReportName(box, TestDealer::dealer()).isEmpty())
            QTest::addRow("%s", qPrintable(DeclarationReportName(box, TestDealer::dealer())))
                << DeclarationReportName(box, TestDealer::dealer()) << box;
    // The box column also picks the fill route in filledForms: contract and overlay rows go to the
    // contract fillers, and the named-form rows repeat the form name and are dispatched by it.
    for (const char *form : {"RepYangdo", "RepYangdo_2018", "RepYangdoTxt1", "RepYangdoTxt1_2018"})
        QTest::addRow("%s", form) << form << "contract";
    for (const char *form : {"RepYangdo2018_DJ", "RepYangdo2018_GJ", "RepYangdoTxt", "RepYangdo_2018_JS",
                             "RepYangdo_2018_US", "RepYangdo_BS", "RepYangdo_GJ", "RepYangdo_JS"})
        QTest::addRow("%s", form) << form << "overlay";
    for (const char *form :
         {"RepJesiCfm", "RepWonbuMedo", "RepWonbuMesu", "RepReturn", "RepAlSunCancel", "RepReceiptMesu",
          "RepReceiptMedo", "RepCarReceipt", "RepTax", "RepDemoUse", "RepDemoUse_US"})
        QTest::addRow("%s", form) << form << form;
}

void TestFormFit::filledForms()
{
    QFETCH(QString, form);
    QFETCH(QString, box);
    // The context is reset and the long dealer set at the start of each row, so each row fills
    // from the same state.
    ResetContext();
    longDealer();
    Report report(Report::resourcePath(form));
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    DocumentRecord record = longRecord();
    if (form == QLatin1String("RepTax"))
        // The invoice's digit cells hold a supply of ten digits: its amounts as large as they hold.
        for (int i = 0; i < record.size(); ++i)
            if (record.values.at(i) == QLatin1String("1234567890123")) {
                // Each 13-digit amount becomes nine nines, in both values and raw, so both views
                // of the record agree.
                record.values[i] = QStringLiteral("999999999");
                record.raw[i] = record.values.at(i);
            }
    // One fixed day for each fill; the typed amounts are given as "0".
    const QString today = QStringLiteral("20261231");
    // Declaration rows are told apart by the CB prefix of their box; the contract, overlay and
    // named-form rows follow.
    if (box.startsWith(QLatin1String("CB"))) {
        DeclarationInputs in;
        in.today = today;
        in.typedText = QStringLiteral("0");
        FillDeclaration(box, report, record, in, TestDealer::dealer());
    } else if (box == QLatin1String("contract") || box == QLatin1String("overlay")) {
        ContractInputs in;
        in.today = today;
        in.typedText = QStringLiteral("0");
        if (box == QLatin1String("overlay")) {
            FillContractOverlay(report, record, in, TestDealer::dealer());
        } else {
            // The full contract is filled, then PrepareContractCopies sets up its copies; the
            // overlays take only the overlay fill.
            FillContractForm(report, record, in, TestDealer::dealer());
            PrepareContractCopies(report, record, TestDealer::dealer());
        }
    } else if (form == QLatin1String("RepJesiCfm")) {
        FillJesiCfm(report, record, today);
    } else if (form.startsWith(QLatin1String("RepWonbu"))) {
        FillWonbu(report, record, today);
    } else if (form == QLatin1String("RepReturn")) {
        FillReturn(report, record);
    } else if (form == QLatin1String("RepAlSunCancel")) {
        FillAlSunCancel(report, record);
    } else if (form == QLatin1String("RepReceiptMesu")) {
        FillReceiptMesu(report, record, {QStringLiteral("0"), QStringLiteral("0")}, TestDealer::dealer());
    } else if (form == QLatin1String("RepReceiptMedo")) {
        FillReceiptMedo(report, record);
    } else if (form == QLatin1String("RepCarReceipt")) {
        FillCarReceipt(report, record, TestDealer::dealer());
    } else if (form == QLatin1String("RepTax")) {
        // The invoice is filled in record mode with the record also as the dealer profile, so the
        // profile columns of longRecord reach the supplier fields; PrepareTaxOutput then sets it
        // out for the MedoMesu box.
        TaxInputs in;
        in.recordMode = true;
        in.record = record;
        in.profile = record;
        in.typedSaleAmount = {QStringLiteral("0"), QStringLiteral("0")};
        FillTaxSupplier(report, in, TestDealer::dealer());
        PrepareTaxOutput(report, in, TaxBox::MedoMesu, TestDealer::dealer());
    } else {
        PrepareDisplayCard(report, TestDealer::dealer());
        FillDisplayCard(report, record);
    }
    QString error;
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    // Kept under the form name with "-filled", apart from the blank pages of everyTemplate.
    keepPages(*prepared, form + QStringLiteral("-filled"));
    const QStringList faults = FormMisfits(*prepared);
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

namespace {
// The longest usual value of a list's field (a query column, often under a Korean heading, or a
// named object the window fills): a row's amounts up to 999,999,999, totals as 13 digits.
QString listValue(const QString &report, const QString &field)
{
    // The contract register's note is "매입" or nothing.
    if (report == QLatin1String("RepSubulList") && field == QStringLiteral("비고"))
        return QStringLiteral("매입");
    // The management ledger prints its presented and sale amounts in ten thousands of won, the resident
    // numbers' first six digits and its days as "YYYY.MM.DD".
    if (report == QLatin1String("RepDaejangHost")) {
        // The ledger's amount fields print "100,000", its resident numbers six digits and its days
        // dotted.
        if (field == QLatin1String("ShowAmt") || field == QLatin1String("AlSunAmt") ||
            field == QLatin1String("SaleAmt"))
            return QStringLiteral("100,000");
        if (field.contains(QLatin1String("Jumin")))
            return QStringLiteral("123456");
        if (field.contains(QLatin1String("Day")))
            return QStringLiteral("2026.12.31");
    }
    // The listing list's car name is the name alone; its model and grade have a line of their own.
    if (report == QLatin1String("RepList") && field == QLatin1String("CarName"))
        return QStringLiteral("그랜저 하이브리드");
    // Maps a list's column heading or object name to the record column whose longest value it
    // takes; a name not listed maps to itself through value(field, field).
    static const QHash<QString, QString> fields = {
        {QStringLiteral("차량번호"), QStringLiteral("OldCarNo")},
        {QStringLiteral("신차량번호"), QStringLiteral("NewCarNo")},
        {QStringLiteral("등록번호"), QStringLiteral("OldCarNo")},
        {QStringLiteral("Old_CarNo"), QStringLiteral("OldCarNo")},
        {QStringLiteral("차명"), QStringLiteral("JesiModelName")},
        {QStringLiteral("차 명"), QStringLiteral("JesiModelName")},
        {QStringLiteral("차 량 명"), QStringLiteral("JesiModelName")},
        {QStringLiteral("자동차명"), QStringLiteral("JesiModelName")},
        {QStringLiteral("차종/차명"), QStringLiteral("JesiModelName")},
        {QStringLiteral("차종"), QStringLiteral("CarKind")},
        {QStringLiteral("차대번호"), QStringLiteral("FrameNo")},
        {QStringLiteral("연식"), QStringLiteral("YYMM")},
        {QStringLiteral("년식"), QStringLiteral("YYMM")},
        {QStringLiteral("판매일"), QStringLiteral("SaleDay")},
        {QStringLiteral("매도일"), QStringLiteral("SaleDay")},
        {QStringLiteral("매도일자"), QStringLiteral("SaleDay")},
        {QStringLiteral("매입/판매일"), QStringLiteral("SaleDay")},
        {QStringLiteral("매입/매도일"), QStringLiteral("SaleDay")},
        {QStringLiteral("제시일"), QStringLiteral("ShowDay")},
        {QStringLiteral("최초등록일"), QStringLiteral("FirstDay")},
        {QStringLiteral("REGIST_DE"), QStringLiteral("FirstDay")},
        {QStringLiteral("이익금"), QStringLiteral("MarginAmt")},
        {QStringLiteral("등록대행료"), QStringLiteral("RegiCommi")},
        {QStringLiteral("현금"), QStringLiteral("CashAmt")},
        {QStringLiteral("판매금액"), QStringLiteral("SaleAmt")},
        {QStringLiteral("제시금액"), QStringLiteral("ShowAmt")},
        {QStringLiteral("알선수수료"), QStringLiteral("SaleCommi")},
        {QStringLiteral("수수료"), QStringLiteral("SaleCommi")},
        {QStringLiteral("매출금액"), QStringLiteral("SaleAmt")},
        {QStringLiteral("매입금액"), QStringLiteral("BuyAmt")},
        {QStringLiteral("매입/매도금액"), QStringLiteral("SaleAmt")},
        {QStringLiteral("금액"), QStringLiteral("Amt")},
        {QStringLiteral("관리비"), QStringLiteral("ManageAmt")},
        {QStringLiteral("결제구분금액"), QStringLiteral("Amt")},
        {QStringLiteral("Point"), QStringLiteral("PointAmt")},
        {QStringLiteral("매수인"), QStringLiteral("BuyName")},
        {QStringLiteral("매수인 정보"), QStringLiteral("BuyName")},
        {QStringLiteral("전소유자"), QStringLiteral("SaleName")},
        {QStringLiteral("전소유자(매도인)"), QStringLiteral("SaleName")},
        {QStringLiteral("전소유자/매도인정보"), QStringLiteral("SaleName")},
        {QStringLiteral("소유자"), QStringLiteral("SaleName")},
        {QStringLiteral("보관의뢰자"), QStringLiteral("CustomName")},
        {QStringLiteral("반환의뢰자"), QStringLiteral("CustomName")},
        {QStringLiteral("상호(법인명)"), QStringLiteral("ShopName")},
        {QStringLiteral("OldSaleName"), QStringLiteral("SaleName")},
        {QStringLiteral("제시자"), QStringLiteral("EmpName")},
        {QStringLiteral("담당자"), QStringLiteral("EmpName")},
        {QStringLiteral("성명"), QStringLiteral("EmpName")},
        {QStringLiteral("대표자"), QStringLiteral("TopName")},
        {QStringLiteral("매도인주민번호"), QStringLiteral("SaleJumin")},
        {QStringLiteral("매수인주민번호"), QStringLiteral("BuyJumin")},
        {QStringLiteral("전소유자주민번호"), QStringLiteral("SaleJumin")},
        {QStringLiteral("매도인주소"), QStringLiteral("SaleAddr")},
        {QStringLiteral("매수인주소"), QStringLiteral("BuyAddr")},
        {QStringLiteral("전소유자주소"), QStringLiteral("SaleAddr")},
        {QStringLiteral("사업자번호"), QStringLiteral("WorkNo")},
        {QStringLiteral("계약서번호"), QStringLiteral("ConNo")},
        {QStringLiteral("비고"), QStringLiteral("Bigo")},
        {QStringLiteral("PhoneNum"), QStringLiteral("Tel")},
        {QStringLiteral("SumMoney"), QStringLiteral("SumAmt")},
        {QStringLiteral("ShopShortName"), QStringLiteral("ShopName")},
        {QStringLiteral("ShortShopName"), QStringLiteral("ShopName")},
    };
    // Fixed values for classification and short fields, checked before any mapping.
    static const QHash<QString, QString> values = {
        {QStringLiteral("No"), QStringLiteral("9999")},
        {QStringLiteral("보관일시"), QStringLiteral("2026-12-31 23:59")},
        {QStringLiteral("반환일시"), QStringLiteral("2026-12-31 23:59")},
        {QStringLiteral("Turm"), QStringLiteral("9999")},
        {QStringLiteral("Position"), QStringLiteral("영업팀장")},
        {QStringLiteral("RegGbn"), QStringLiteral("이전등록")},
        {QStringLiteral("RegiGbn"), QStringLiteral("등록대행")},
        {QStringLiteral("GUBUN_NM"), QStringLiteral("저당권")},
        {QStringLiteral("AmtGbn"), QStringLiteral("현금")},
        {QStringLiteral("DealType"), QStringLiteral("매매")},
        {QStringLiteral("CustomGbn"), QStringLiteral("개인")},
        {QStringLiteral("AutoGbn"), QStringLiteral("자동")},
        {QStringLiteral("구분"), QStringLiteral("알선")},
        {QStringLiteral("제시구분"), QStringLiteral("알선위탁")},
        {QStringLiteral("유효"), QStringLiteral("Y")},
        {QStringLiteral("RetireReason"), QStringLiteral("일신상의 사유로 인한 퇴사")},
    };
    if (values.contains(field))
        return values.value(field);
    // SaleAddr or BuyAddr, for example, becomes the longest road address, a space, then the
    // longest detail; ZipAddr and Addr themselves keep their own values.
    const QString name = fields.value(field, field);
    // A party's address on a list is its road address and the detail after it.
    if (name.endsWith(QLatin1String("Addr")) && name != QLatin1String("ZipAddr") &&
        name != QLatin1String("Addr"))
        return LongestUsualValue(QStringLiteral("ZipAddr")) + QLatin1Char(' ') +
               LongestUsualValue(QStringLiteral("Addr"));
    // A row amount that comes back as 1,234,567,890,123 becomes 999,999,999; names starting Sum or
    // Tot in any case keep all 13 digits.
    const QString value = LongestUsualValue(name);
    const bool total = name.startsWith(QLatin1String("Sum"), Qt::CaseInsensitive) ||
                       name.startsWith(QLatin1String("Tot"), Qt::CaseInsensitive);
    if (value == QLatin1String("1,234,567,890,123") && !total)
        return QStringLiteral("999,999,999");
    return value;
}

bool isListTemplate(const QString &path)
{
    // Lists are the templates under the ledger, master, lookups or sales reports directories, plus
    // any template starting RepList one directory below records/reports.
    static const QRegularExpression lists(
        QStringLiteral("/src/(ledger|master|lookups|sales)/reports/|/src/records/reports/[^/]+/RepList"));
    return lists.match(path).hasMatch();
}
} // namespace

void TestFormFit::filledLists_data()
{
    QTest::addColumn<QString>("path");
    const QDir source(qEnvironmentVariable("PELMORA_SOURCE_DIR"));
    // Only list templates become rows; the others are covered by everyTemplate and filledForms.
    for (const QString &path : templatePaths())
        if (isListTemplate(path))
            QTest::newRow(qPrintable(source.relativeFilePath(path))) << path;
}

// The lists and sheets: two rows of the longest usual values in every field, every object the window
// fills by name (an empty text, or a total's "0") filled as its field.
void TestFormFit::filledLists()
{
    QFETCH(QString, path);
    Report report(path);
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    // Matches texts of only digits, commas and dots, the empty text included: "" and "0" match, a
    // label of words does not.
    static const QRegularExpression bare(QStringLiteral("^[0-9,.]*$"));
    for (ReportBand &band : report.layout().bands()) {
        // Two rows per master band, so rows print one below the other and lying over each other
        // would show.
        if (band.kind() == ReportBandKind::MasterData)
            band.setRowCount(2);
        for (ReportObject &o : band.objects())
            if (o.kind() == ReportObjectKind::Text && !o.name().isEmpty() && bare.match(o.text()).hasMatch())
                o.setText(listValue(report.name(), o.name()));
    }
    // Fields the report pulls while preparing take the same listValue as the objects; the report
    // name is captured by value as form.
    report.setValueCallback([form = report.name()](const QString &name, int) -> std::optional<QString> {
        if (name == QLatin1String("Page#") || name == QLatin1String("Date") || name == QLatin1String("Time"))
            return std::nullopt;
        return listValue(form, name);
    });
    QString error;
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    keepPages(*prepared, QFileInfo(path).baseName() + QStringLiteral("-filled"));
    // With the render-directory variable set, the filled report is also exported whole as
    // <name>-filled.pdf, besides the pages keepPages writes.
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty())
        QVERIFY(report.exportPdf(QStringLiteral("%1/%2-filled.pdf").arg(dir, QFileInfo(path).baseName())));
    const QStringList faults = FormMisfits(*prepared);
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

void TestFormFit::initTestCase()
{
    f.initTestCase();
}

void TestFormFit::cleanup()
{
    f.cleanup();
}

// The forms the printing window fills itself (its menus): the transfer applications, the
// acquisition-tax report and the powers of attorney, from a car and dealer of the longest values a real
// record holds.
void TestFormFit::windowForms_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("choice"); // the menu command
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("before2018");
    // A value the form writes into a slot of another text: the value, the text, and the texts that
    // open and close the slot; empty for none.
    QTest::addColumn<QStringList>("slot");
    // gov becomes the fixture's GovNo, box is the checkbox pressed, and choice the object name of
    // the menu action picked; only this row runs with the earlier clock.
    QTest::newRow("RepYijeon") << "80"
                               << "CBYijeon"
                               << "N1"
                               << "RepYijeon" << true << QStringList();
    QTest::newRow("RepYijeon_2018") << "80"
                                    << "CBYijeon"
                                    << "N1"
                                    << "RepYijeon_2018" << false << QStringList();
    QTest::newRow("RepYijeonTxt_2018") << "80"
                                       << "CBYijeon"
                                       << "N5"
                                       << "RepYijeonTxt_2018" << false << QStringList();
    QTest::newRow("RepYijeon_DJ_2018") << "14"
                                       << "CBYijeon"
                                       << "N2"
                                       << "RepYijeon_DJ_2018" << false << QStringList();
    QTest::newRow("RepYijeonTxt_DJ_2018") << "14"
                                          << "CBYijeon"
                                          << "N8"
                                          << "RepYijeonTxt_DJ_2018" << false << QStringList();
    QTest::newRow("RepRegiSingo") << "80"
                                  << "CBRegiSingo"
                                  << "N1"
                                  << "RepRegiSingo" << false << QStringList();
    // SaleName1's value must print inside UlsanMemo's blank, between "성명 :" and "(인)".
    QTest::newRow("RepYangdoHang") << "16"
                                   << "CBYangdoHang"
                                   << "MenuItem1"
                                   << "RepYangdoHang" << false
                                   << QStringList{"SaleName1", "UlsanMemo", "성명 :", "(인)"};
    QTest::newRow("RepYangdoHangNew") << "80"
                                      << "CBYangdoHang"
                                      << "MenuItem2"
                                      << "RepYangdoHangNew" << false << QStringList();
}

void TestFormFit::windowForms()
{
    QFETCH(QString, gov);
    QFETCH(QString, box);
    QFETCH(QString, choice);
    QFETCH(QString, form);
    QFETCH(bool, before2018);
    QFETCH(QStringList, slot);
    QString why;
    // Without a test database the row is skipped, not failed.
    if (!f.db || !TestDb::available(&why))
        QSKIP("no test database");
    const QString address = LongestRecordValue(QStringLiteral("ZipAddr"));
    const QString detail = LongestRecordValue(QStringLiteral("Addr"));
    const QString name = LongestRecordValue(QStringLiteral("BuyName"));
    const QString phone = LongestRecordValue(QStringLiteral("Tel"));
    // The dealer profile takes the longest shop, head, address and phone values, so the window's
    // own fields are as long as a real dealer's.
    QVERIFY(f.init({{QStringLiteral("GovNo"), gov},
                    {QStringLiteral("ShopName"), LongestRecordValue(QStringLiteral("ShopName"))},
                    {QStringLiteral("TopName"), LongestRecordValue(QStringLiteral("TopName"))},
                    {QStringLiteral("ZipAddr"), address},
                    {QStringLiteral("Addr"), detail},
                    {QStringLiteral("Tel"), phone},
                    {QStringLiteral("WorkNo"), QStringLiteral("1234567890")}}));
    // The shared dealer follows the same association; shopGbn is set after longDealer, which sets
    // it otherwise.
    TestDealer::dealer().govNo = gov;
    longDealer();
    TestDealer::dealer().shopGbn = QStringLiteral("개인");
    // ClockPin fixes the current day while pin lives; before2018 picks the earlier of two days.
    ClockPin pin(before2018 ? QDate(2017, 12, 28) : QDate(2026, 12, 31));
    // The seller's and buyer's resident numbers are stored enciphered, as longRecord stores its
    // Jumin columns.
    const QString jumin = EncryptText(LongestRecordValue(QStringLiteral("SaleJumin")));
    // addCar stores a car with the longest values and returns the goodNo that opens its record
    // window.
    const QString goodNo =
        f.addCar({}, {{QStringLiteral("OldCarNo"), LongestRecordValue(QStringLiteral("OldCarNo"))},
                      {QStringLiteral("NewCarNo"), LongestRecordValue(QStringLiteral("NewCarNo"))},
                      {QStringLiteral("FrameNo"), LongestRecordValue(QStringLiteral("FrameNo"))},
                      {QStringLiteral("JesiModelName"), LongestRecordValue(QStringLiteral("JesiModelName"))},
                      {QStringLiteral("CarKind"), LongestRecordValue(QStringLiteral("CarKind"))},
                      {QStringLiteral("YYMM"), QStringLiteral("2026")},
                      {QStringLiteral("Km"), QStringLiteral("999999")},
                      {QStringLiteral("Numcc"), QStringLiteral("9999")},
                      {QStringLiteral("SaleNo"), 1234567},
                      {QStringLiteral("SaleDay"), QStringLiteral("20261231")},
                      {QStringLiteral("SaleAmt"), QStringLiteral("1234567890123")},
                      {QStringLiteral("SaleName"), name},
                      {QStringLiteral("SaleJumin"), jumin},
                      {QStringLiteral("SaleZipAddr"), address},
                      {QStringLiteral("SaleAddr"), detail},
                      {QStringLiteral("SaleTel"), phone},
                      {QStringLiteral("BuyGbn"), QStringLiteral("고객")},
                      {QStringLiteral("BuyName"), name},
                      {QStringLiteral("BuyCustomerGbn"), QStringLiteral("개인")},
                      {QStringLiteral("BuyJumin"), jumin},
                      {QStringLiteral("BuyZipAddr"), address},
                      {QStringLiteral("BuyAddr"), detail},
                      {QStringLiteral("BuyTel"), phone},
                      {QStringLiteral("RegiGbn"), QStringLiteral("등록대행")},
                      {QStringLiteral("RegiReason"), QStringLiteral("매매")},
                      {QStringLiteral("RegiType"), QStringLiteral("이전")}});
    // The chooser stands in for the popup menu: it takes m_choice once, finds the QAction of that
    // object name among the children of the menu's parent, and returns it only if visible; nullptr
    // picks nothing.
    m_choice = choice;
    TFrmSuSickPrint::SetMenuChooser([this](QMenu *menu, const QPoint &) -> QAction * {
        const QString pick = std::exchange(m_choice, QString());
        QAction *a = pick.isEmpty() ? nullptr : menu->parent()->findChild<QAction *>(pick);
        return a && a->isVisible() ? a : nullptr;
    });
    TFrmSuSickPrint *w =
        f.recordWindow(goodNo, QStringLiteral("20261231"), QStringLiteral("1234567890123"), {});
    f.press(w, {box});
    TFrmSuSickPrint::ResetMenuPoint();
    // The press must have produced a report, and OnlyReport's result must carry the expected form
    // name.
    QVERIFY(!f.recorder->reports.isEmpty());
    const PreparedReport &prepared = OnlyReport(f.recorder->reports);
    QCOMPARE(prepared.name, form);
    // Kept under the form name with "-window".
    keepPages(prepared, form + QStringLiteral("-window"));
    const QStringList faults = FormMisfits(prepared);
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    if (!slot.isEmpty()) {
        // The value lies on the slot's line, between the texts that open and close it.
        const QList<const ReportObject *> values = prepared.pages.first().findAll(slot.at(0));
        const QList<const ReportObject *> hosts = prepared.pages.first().findAll(slot.at(1));
        // Exactly one value object and one host, both visible; otherwise the spans below could
        // come from the wrong object.
        QVERIFY(values.size() == 1 && hosts.size() == 1);
        QVERIFY(values.first()->isVisible() && hosts.first()->isVisible());
        const QRectF value = PrintedSpan(*values.first(), values.first()->text());
        const QRectF opening = PrintedSpan(*hosts.first(), slot.at(2));
        const QRectF closing = PrintedSpan(*hosts.first(), slot.at(3));
        QVERIFY(!value.isEmpty() && !opening.isEmpty() && !closing.isEmpty());
        // Builds the failure message with the three rectangles in millimetres to one decimal.
        const auto where = [&] {
            const auto at = [](const QRectF &r) {
                return QStringLiteral("%1,%2 %3x%4 mm")
                    .arg(r.left(), 0, 'f', 1)
                    .arg(r.top(), 0, 'f', 1)
                    .arg(r.width(), 0, 'f', 1)
                    .arg(r.height(), 0, 'f', 1);
            };
            return QStringLiteral("value %1, opening %2, closing %3")
                .arg(at(value), at(opening), at(closing))
                .toUtf8();
        };
        // The opening and closing texts lie on one printed line: their centres within 1 mm
        // vertically.
        QVERIFY2(qAbs(opening.center().y() - closing.center().y()) < 1, where().constData());
        // The value lies strictly between them horizontally.
        QVERIFY2(value.left() > opening.right() && value.right() < closing.left(), where().constData());
        // The value's span overlaps the opening text vertically, so it is on that same line.
        QVERIFY2(value.top() < opening.bottom() && value.bottom() > opening.top(), where().constData());
    }
}

void TestFormFit::blankWindowForms_data()
{
    QTest::addColumn<QString>("gov");
    // One row per association number given to the fixture as GovNo.
    for (const char *gov : {"80", "10", "11", "12", "14", "16", "31", "45", "55", "99"})
        QTest::newRow(gov) << gov;
}

// Every form of the blank printing window, for each association's variants: the dealer's own data, as
// long as a real dealer's, within its boxes.
void TestFormFit::blankWindowForms()
{
    QFETCH(QString, gov);
    QString why;
    if (!f.db || !TestDb::available(&why))
        QSKIP("no test database");
    QVERIFY(f.init({{QStringLiteral("GovNo"), gov},
                    {QStringLiteral("ShopName"), LongestRecordValue(QStringLiteral("ShopName"))},
                    {QStringLiteral("TopName"), LongestRecordValue(QStringLiteral("TopName"))},
                    {QStringLiteral("ZipAddr"), LongestRecordValue(QStringLiteral("ZipAddr"))},
                    {QStringLiteral("Addr"), LongestRecordValue(QStringLiteral("Addr"))},
                    {QStringLiteral("Tel"), LongestRecordValue(QStringLiteral("Tel"))},
                    {QStringLiteral("WorkNo"), QStringLiteral("1234567890")}}));
    TestDealer::dealer().govNo = gov;
    longDealer();
    ClockPin pin(QDate(2026, 12, 31));
    // The forms without a menu in one press, then each menu command in a press of its own.
    QStringList boxes;
    TFrmSuSickPrint *w = f.blankWindow();
    w->show();
    // Each enabled checkbox except the three menu boxes, CBRegiTaxYN and CBDaeri goes into a
    // single press.
    for (const QCheckBox *b : w->findChildren<QCheckBox *>())
        if (b->isEnabled() && b->objectName() != QLatin1String("CBYijeon") &&
            b->objectName() != QLatin1String("CBRegiSingo") &&
            b->objectName() != QLatin1String("CBYangdoHang") &&
            b->objectName() != QLatin1String("CBRegiTaxYN") && b->objectName() != QLatin1String("CBDaeri"))
            boxes << b->objectName();
    f.press(w, boxes);
    // Each menu box is then pressed on a fresh blank window with one command picked, five presses
    // in all.
    for (const auto &[box, pick] :
         {std::pair{"CBYijeon", "N1"}, std::pair{"CBYijeon", "N2"}, std::pair{"CBRegiSingo", "N1"},
          std::pair{"CBYangdoHang", "MenuItem1"}, std::pair{"CBYangdoHang", "MenuItem2"}}) {
        m_choice = QLatin1String(pick);
        TFrmSuSickPrint::SetMenuChooser([this](QMenu *menu, const QPoint &) -> QAction * {
            const QString choice = std::exchange(m_choice, QString());
            QAction *a = choice.isEmpty() ? nullptr : menu->parent()->findChild<QAction *>(choice);
            return a && a->isVisible() ? a : nullptr;
        });
        TFrmSuSickPrint *one = f.blankWindow();
        one->show();
        f.press(one, {QLatin1String(box)});
        TFrmSuSickPrint::ResetMenuPoint();
    }
    // At least 20 reports must come out of all the presses; the recorder holds each report
    // prepared in this test.
    QVERIFY(f.recorder->reports.size() >= 20);
    QStringList faults;
    // Every report is kept as <name>-blank-<gov> and checked, and the faults of all are reported
    // together.
    for (const PreparedReport &r : std::as_const(f.recorder->reports)) {
        keepPages(r, QStringLiteral("%1-blank-%2").arg(r.name, gov));
        faults += FormMisfits(r);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

void TestFormFit::linesApart_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("lines");
    // Each row gives a form, the object to measure, the number of lines it must print and the gap.
    QTest::addColumn<double>("gap"); // the least white between two lines, mm
    // The contract's small print of clauses 5 and 6: three lines, apart.
    for (const char *form : {"RepYangdo_GJ", "RepYangdo_JS", "RepYangdoTxt"})
        QTest::addRow("%s Etc1", form) << form << "Etc1" << 3 << 0.5;
    // The receipts' upright "공급자": three syllables spread down their cell.
    for (const char *form : {"RepReceiptMesu", "RepReceiptMedo"})
        for (const char *label : {"Memo22", "Memo53"})
            QTest::addRow("%s %s", form, label) << form << label << 3 << 2.0;
    // The tax invoice's upright "공급자" and "공급받는자".
    QTest::addRow("RepTax Memo9") << "RepTax"
                                  << "Memo9" << 3 << 2.0;
    // Memo22 stacks five syllables, so five lines.
    QTest::addRow("RepTax Memo22") << "RepTax"
                                   << "Memo22" << 5 << 2.0;
}

// Lines of a text as printed: rows of ink in the object's box (its frame left out), each line a gap of
// white from the next.
void TestFormFit::linesApart()
{
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(int, lines);
    QFETCH(double, gap);
    Report report(Report::resourcePath(form));
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    // Made visible because Etc1 is hidden on the overlays (contractOverlays checks this), and a
    // hidden object prints no ink to count.
    report.findObject(object)->setVisible(true);
    // Blank fill, so only the object's own text prints.
    FillBlank(report);
    QString error;
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    const QList<const ReportObject *> found = prepared->pages.first().findAll(object);
    QCOMPARE(found.size(), 1);
    constexpr double Dpi = 300;
    // 300 dots per inch over 25.4 mm per inch gives about 11.81 dots per millimetre.
    constexpr double DotsPerMm = Dpi / 25.4;
    const QImage page = RenderReportPage(*prepared, 0, Dpi);
    // The box is shrunk by half a millimetre on each side, so frame lines at its edges are not
    // counted.
    const QRectF box = found.first()->geometry().adjusted(0.5, 0.5, -0.5, -0.5);
    // Millimetres become dot positions by multiplying and rounding: a box edge at 20 mm is dot 236
    // (20 × 11.81 = 236.2).
    const QRect dots(qRound(box.left() * DotsPerMm), qRound(box.top() * DotsPerMm),
                     qRound(box.width() * DotsPerMm), qRound(box.height() * DotsPerMm));
    // Rows of ink less than the gap apart (the parts of one syllable) make one line.
    QList<double> gaps; // mm between one line and the next
    int lastInk = -1;
    int count = 0;
    for (int y = dots.top(); y <= dots.bottom(); ++y) {
        bool row = false;
        for (int x = dots.left(); x <= dots.right() && !row; ++x)
            row = qGray(page.pixel(x, y)) < 128;
        if (!row)
            continue;
        // A new line starts at the first ink row or when the white since the last ink row is at
        // least gap mm: at a 2 mm gap, 24 white rows (2.03 mm) start one and 23 (1.95 mm) do not.
        if (lastInk < 0 || (y - lastInk - 1) / DotsPerMm >= gap) {
            // Gaps are recorded only between lines, so n lines give n - 1 gaps.
            if (lastInk >= 0)
                gaps << (y - lastInk - 1) / DotsPerMm;
            ++count;
        }
        lastInk = y;
    }
    QStringList apart;
    for (const double g : std::as_const(gaps))
        apart << QString::number(g, 'f', 2);
    // The message gives the count found and each measured gap to two decimals.
    QVERIFY2(count == lines, qPrintable(QStringLiteral("%1 lines at least %2 mm apart (%3 mm)")
                                            .arg(count)
                                            .arg(gap)
                                            .arg(apart.join(QStringLiteral(", ")))));
}

// QTEST_MAIN supplies main() and runs the private slots; the moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestFormFit)
#include "tst_formfit.moc"
