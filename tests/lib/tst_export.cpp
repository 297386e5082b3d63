/*
 * Tests the spreadsheet exports by writing grids and query datasets to .xlsx files and reading
 * each written file back. A Desktop::Recorder captures every file that would be opened, so tests
 * inspect files() instead of starting a program. A MessageScript holds the messages a test
 * expects. Each test gets a fresh recorder and script in init, and cleanup fails the test if an
 * expected message never appeared. The dataset tests share one admin connection opened in
 * initTestCase and skip, giving its recorded reason, when there is none. Tests that lower the
 * progress threshold set it back to 1000 through scope guards.
 */
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "lib/Export.h"
#include "lib/GridRoutines.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "support/ClockPin.h"
#include "support/ExportedSheet.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>

namespace {

// Message expected when office kind 0 finds no program to open the sheet; noProgramShowsMessage
// checks that the shown text starts with it.
const QString kExcelMissing = QStringLiteral("엑셀이 설치 되어 있지 않습니다 !, 엑셀을 먼저 설치 하십시요");
// Counterpart of kExcelMissing for office kind 1.
const QString kHancellMissing = QStringLiteral("한셀이 설치 되어 있지 않습니다 !, 한셀을 먼저 설치 하십시요");

} // namespace

// Spreadsheet exports, read back from the written .xlsx. The desktop is a recorder; datasets come
// from the real server.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridExportDropsHiddenColumns();
    void gridExportAsTheGridShows();
    void gridWithOnlyBlankRow();
    void longExportShowsProgress_data();
    void longExportShowsProgress();
    void cellKinds_data();
    void cellKinds();
    void fontAndFittedWidths();
    void fileIsPrivateInExportFolder();
    void fileNamedAfterTheList_data();
    void fileNamedAfterTheList();
    void folderInTheDataHome_data();
    void folderInTheDataHome();
    void noProgramShowsMessage_data();
    void noProgramShowsMessage();
    void dataSetExport();
    void dataSetDaysAndAmounts_data();
    void dataSetDaysAndAmounts();
    void dataSetReusedDuringProgress();
    void emptyDataSetGivesTitlesOnly();
    void maskedExport_data();
    void maskedExport();
    void maskedModeCNeedsKindField();

private:
    bool exportedSheet(XlsxSheet *sheet);
    void openQuery(SqlQuery &q, const QString &sql, const QVariantHash &binds = {});

    // Stays null when the test database is unavailable or its configuration fails to load; every
    // dataset test checks it before touching SQL.
    std::unique_ptr<SqlConnection> m_db;
    // Reason the database could not be used, filled by TestDb and handed to QSKIP.
    QString m_dbWhy;
    // Replaced in every init, so files() lists only the current test's exports; exportedSheet
    // depends on that.
    std::unique_ptr<Desktop::Recorder> m_desktop;
    // Expectations are registered with expect() and checked in cleanup before the script is
    // dropped.
    std::unique_ptr<MessageScript> m_messages;
};

void TestExport::initTestCase()
{
    // Must come before ExportFolder() is resolved, so the folder that is wiped next lies under
    // Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);
    // Starts the run with an empty export folder; fileNamedAfterTheList clears it again for itself
    // because its exact names depend on it.
    QDir(ExportFolder()).removeRecursively();
    // The connection is made only when both checks pass; otherwise m_dbWhy keeps the failing
    // step's reason.
    if (TestDb::available(&m_dbWhy) && TestDb::loadConfig(&m_dbWhy))
        m_db = TestDb::admin();
}

void TestExport::init()
{
    // A new recorder per test, so earlier tests' files and failure settings do not carry over.
    m_desktop = std::make_unique<Desktop::Recorder>(true);
    m_messages = std::make_unique<MessageScript>();
}

void TestExport::cleanup()
{
    // Runs before reset so that an expected message left unshown fails this test, with the pending
    // text as the failure reason.
    if (m_messages)
        QVERIFY2(m_messages->allShown(), qPrintable(m_messages->pendingText()));
    m_messages.reset();
    m_desktop.reset();
    // Called after both test objects are released, so the next test starts from a reset context.
    ResetContext();
}

// Returns false with a warning unless exactly one file was handed to the desktop, then parses that
// file into sheet; callers wrap it in QVERIFY, so the warning explains the failure.
bool TestExport::exportedSheet(XlsxSheet *sheet)
{
    if (m_desktop->files().size() != 1) {
        qWarning("expected one opened file, got %d", int(m_desktop->files().size()));
        return false;
    }
    QString why;
    if (!sheet->read(m_desktop->files().first(), &why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    return true;
}

// Binds each named parameter from the hash, then opens. An invalid QVariant is how the tests pass
// NULL. The dataset reuse test also calls this from a timer to reopen a query in the middle of an
// export.
void TestExport::openQuery(SqlQuery &q, const QString &sql, const QVariantHash &binds)
{
    q.setConnection(m_db.get());
    q.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
}

void TestExport::gridExportDropsHiddenColumns()
{
    StringGrid grid;
    std::array<TGridValue, 6> columns;
    // BaseNo and GoodNo have width 0, which hides them. The six grid columns therefore become four
    // sheet columns, so grid column 5 (the amount) lands in sheet column 4.
    constexpr GridColumn table[] = {{0, {}, u" ", 30, gvCenter}, {1, {}, u"차량번호", 90, gvCenter},
                                    {2, {}, u"BaseNo", 0},       {3, {}, u"제시일", 80, gvCenter, gvDate},
                                    {4, {}, u"GoodNo", 0},       {5, {}, u"금액", 70, gvRight, gvInt}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 6);
    grid.setRowCount(3);
    const QStringList row1 = {QStringLiteral("1"),  QStringLiteral("12가3456"),
                              QStringLiteral("B1"), QStringLiteral("20240105"),
                              QStringLiteral("G1"), QStringLiteral("15000000")};
    const QStringList row2 = {QStringLiteral("2"), QStringLiteral("34나5678"), QStringLiteral("B2"),
                              QString(),           QStringLiteral("G2"),       QStringLiteral("-5000")};
    for (int c = 0; c < 6; ++c) {
        grid.setCells(c, 1, row1.at(c));
        grid.setCells(c, 2, row2.at(c));
    }
    // Column 6 lies beyond the grid's six columns; lastCol staying 4 shows that such a cell never
    // reaches the sheet.
    grid.setCells(6, 1, QStringLiteral("beyond the column count"));

    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.lastCol, 4);
    // Grid row 0 holds the titles and becomes sheet row 1, so grid rows 1 and 2 become sheet rows
    // 2 and 3.
    QCOMPARE(sheet.lastRow, 3);
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral(" "), QStringLiteral("차량번호"),
                                        QStringLiteral("제시일"), QStringLiteral("금액")}));
    // As the grid shows them: the day in its form and as text, the amounts as numbers, an empty day empty.
    QCOMPARE(sheet.row(2), (QStringList{QStringLiteral("1"), QStringLiteral("12가3456"),
                                        QStringLiteral("2024-01-05"), QStringLiteral("15000000")}));
    // The day keeps its displayed form as an inline string rather than becoming a spreadsheet date
    // value.
    QCOMPARE(sheet.type(2, 3), QStringLiteral("inlineStr"));
    QCOMPARE(sheet.row(3), (QStringList{QStringLiteral("2"), QStringLiteral("34나5678"), QString(),
                                        QStringLiteral("-5000")}));
    // SheetDiffersFromGrid gives an empty string when the written file matches the grid as
    // displayed, so any text here describes a mismatch.
    QCOMPARE(SheetDiffersFromGrid(m_desktop->files().first(), grid), QString());
}

// Every kind of column as the grid shows it: an empty amount is the 0 the grid shows, a day, a month and
// a time are texts in the grid's form.
void TestExport::gridExportAsTheGridShows()
{
    StringGrid grid;
    std::array<TGridValue, 6> columns;
    constexpr GridColumn table[] = {{0, {}, u" ", 30, gvCenter},
                                    {1, {}, u"금액", 70, gvRight, gvInt},
                                    {2, {}, u"매도일", 80, gvCenter, gvDate},
                                    {3, {}, u"월", 60, gvCenter, gvMonth},
                                    {4, {}, u"시각", 60, gvCenter, gvTime},
                                    {5, {}, u"비고", 60}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 6);
    grid.setRowCount(3);
    // Row 1 traces each conversion. The empty amount becomes the number 0, "20240105" becomes
    // "2024-01-05", "202401" becomes "2024-01" and "093015" becomes "09:30:15". Row 2 shows that
    // empty day, month and time cells stay empty.
    const QStringList row1 = {"1", "", "20240105", "202401", "093015", "x"};
    const QStringList row2 = {"2", "0", "", "", "", "y"};
    for (int c = 0; c < 6; ++c) {
        grid.setCells(c, 1, row1.at(c));
        grid.setCells(c, 2, row2.at(c));
    }
    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.row(2), (QStringList{"1", "0", "2024-01-05", "2024-01", "09:30:15", "x"}));
    // An amount filled in from an empty cell is still written as a number, not as the text "0".
    QCOMPARE(sheet.type(2, 2), QStringLiteral("n"));
    QCOMPARE(sheet.row(3), (QStringList{"2", "0", "", "", "", "y"}));
    QCOMPARE(sheet.type(3, 2), QStringLiteral("n"));
    QCOMPARE(SheetDiffersFromGrid(m_desktop->files().first(), grid), QString());
}

void TestExport::gridWithOnlyBlankRow()
{
    StringGrid grid;
    std::array<TGridValue, 3> columns;
    constexpr GridColumn table[] = {
        {0, {}, u" ", 30, gvCenter}, {1, {}, u"차량번호", 90, gvCenter}, {2, {}, u"성명", 90, gvCenter}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 3);
    // Leaves the title row plus one body row; the assertions below show that this row carries "1"
    // in its first cell and blanks elsewhere.
    ClearGridToOneRow(&grid);

    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    // The blank body row is still written, so the sheet has two rows rather than the titles alone.
    QCOMPARE(sheet.lastRow, 2);
    QCOMPARE(sheet.row(1),
             (QStringList{QStringLiteral(" "), QStringLiteral("차량번호"), QStringLiteral("성명")}));
    QCOMPARE(sheet.row(2), (QStringList{QStringLiteral("1"), QString(), QString()}));
    // The blank cells are in the range and carry the sheet's font.
    QVERIFY(sheet.has(2, 3));
    // The font is reported as name and size, the same value fontAndFittedWidths expects on every
    // cell.
    QCOMPARE(sheet.font(2, 3), QStringLiteral("굴림체 10"));
}

void TestExport::longExportShowsProgress_data()
{
    // Milliseconds an export may run before its progress dialog appears.
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("shown");
    // A threshold of 0 shows the dialog at once, while 60000 lets the 500-row export finish before
    // it would appear.
    QTest::newRow("longer than its threshold") << 0 << true;
    QTest::newRow("shorter") << 60000 << false;
}

// A long export shows its progress while it writes, and the sheet holds every row.
void TestExport::longExportShowsProgress()
{
    QFETCH(int, afterMs);
    QFETCH(bool, shown);
    SetExportProgressAfterMs(afterMs);
    // Restores the threshold on every exit, including a failed check, so later tests do not
    // inherit 0 or 60000.
    const auto restore = qScopeGuard([] { SetExportProgressAfterMs(1000); });
    StringGrid grid;
    grid.setColCount(2);
    // Row 0 is the title row, so 501 rows hold 500 body rows numbered from 1.
    grid.setRowCount(501);
    for (int r = 1; r <= 500; ++r) {
        grid.setCells(0, r, QString::number(r));
        // Second column example: for r = 5 this writes "15가5".
        grid.setCells(1, r, QStringLiteral("%1가%2").arg(r % 90 + 10).arg(r));
    }
    // The bar's showing, seen as it happens.
    struct ShowWatch : QObject
    {
        QString shown;
        // Records the object name of any QProgressDialog that receives a Show event anywhere in
        // the application; it returns false so the event is still delivered.
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<QProgressDialog *>(o))
                shown = o->objectName();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    bool timerRan = false;
    // A zero-delay timer fires only if events are processed while the export runs. With no dialog,
    // nothing processes events before the comparison below, so timerRan stays false.
    QTimer::singleShot(0, [&] { timerRan = true; });
    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    // Removed right after the export, so the watch records only the export's own dialogs.
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.shown, shown ? QStringLiteral("ExportProgress") : QString());
    // Only a shown progress handles events.
    QCOMPARE(timerRan, shown);
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    // 500 body rows plus the title row; the dialog path must not drop any rows.
    QCOMPARE(sheet.lastRow, 501);
}

// A grid's amounts and counts (its gvInt columns) are numbers, whatever else is texts.
void TestExport::cellKinds_data()
{
    QTest::addColumn<int>("format"); // the column's GridType; -1: a grid without a column table
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("numFmt");

    // Adds one data row: the column format, the raw grid text, the expected cell type, the
    // expected value and the expected number format.
    const auto row = [](const char *name, int format, const char *raw, const char *type, const char *value,
                        const char *numFmt) {
        QTest::newRow(name) << format << QString::fromUtf8(raw) << QString::fromUtf8(type)
                            << QString::fromUtf8(value) << QString::fromUtf8(numFmt);
    };
    // gvInt cells are written as numbers with number format "0"; every other column is written as
    // an inline string with General.
    row("amount", gvInt, "15000000", "n", "15000000", "0");
    row("negative amount", gvInt, "-5000", "n", "-5000", "0");
    row("zero amount", gvInt, "0", "n", "0", "0");
    // Shows that the sheet holds the rounded value the grid displays (1235), not the raw 1234.50.
    row("amount as the grid rounds it", gvInt, "1234.50", "n", "1235", "0");
    // Identifiers are texts, digits or not.
    row("record number", gvNormal, "20240105", "inlineStr", "20240105", "General");
    row("inspection number with leading zero", gvNormal, "0024001234", "inlineStr", "0024001234", "General");
    row("thirteen digits with leading zero", gvNormal, "0101011234567", "inlineStr", "0101011234567",
        "General");
    row("hyphenated", gvNormal, "800101-1234567", "inlineStr", "800101-1234567", "General");
    row("centred code", gvCenter, "12", "inlineStr", "12", "General");
    // A grid without a column table has no gvInt column, so even pure digits stay text.
    row("digits in a grid without a table", -1, "15000000", "inlineStr", "15000000", "General");
    // A blank cell has no type and empty text.
    row("blank", gvNormal, "", "", "", "General");
}

void TestExport::cellKinds()
{
    QFETCH(int, format);
    QFETCH(QString, raw);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, numFmt);
    StringGrid grid;
    std::array<TGridValue, 2> columns;
    if (format >= 0) {
        // Column 0 has width 0 and is hidden, so the value column becomes sheet column 1 and the
        // title row holds just one cell.
        const GridColumn table[] = {{0, {}, u" ", 0}, {1, {}, u"값", 70, gvRight, GridType(format)}};
        SetGridColumns(columns, table);
        InitGridColumns(&grid, columns, 2);
    } else {
        grid.setColCount(2);
        // Hides column 0 the same way the table's width 0 does, and the title is set on row 0 by
        // hand.
        grid.setColWidths(0, 0);
        grid.setCells(1, 0, QStringLiteral("값"));
    }
    grid.setRowCount(2);
    grid.setCells(1, 1, raw);

    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.row(1), QStringList{QStringLiteral("값")});
    QCOMPARE(sheet.type(2, 1), type);
    // Numbers are compared as their value printed without decimals, so the spelling the file uses
    // for a number does not affect the check.
    QCOMPARE(type == u"n" ? QString::number(sheet.text(2, 1).toDouble(), 'f', 0) : sheet.text(2, 1), value);
    QCOMPARE(sheet.numFmt(2, 1), numFmt);
    // The title cell stays text even above a gvInt column.
    QCOMPARE(sheet.type(1, 1), QStringLiteral("inlineStr"));
}

void TestExport::fontAndFittedWidths()
{
    // No column table is given, so widths must come from the contents alone.
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCells(0, 0, QStringLiteral("No"));
    grid.setCells(1, 0, QStringLiteral("성명"));
    grid.setCells(2, 0, QStringLiteral("Memo"));
    grid.setCells(1, 1, QStringLiteral("홍길동"));
    grid.setCells(2, 2, QStringLiteral("a much longer remark in this cell"));
    grid.setCells(0, 1, QStringLiteral("1"));

    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        QCOMPARE(sheet.xfFont.value(it.value().style), QStringLiteral("굴림체 10"));
    // One width entry for each of the three columns.
    QCOMPARE(sheet.widths.size(), 3);
    QVERIFY(sheet.widths.value(1) < sheet.widths.value(2));
    QVERIFY(sheet.widths.value(2) < sheet.widths.value(3));
    // Korean characters count as two width units each, so three of them need at least 6.
    QVERIFY(sheet.widths.value(2) >= 6);  // three Korean characters are six wide
    // The 33-character remark sets the third column's width.
    QVERIFY(sheet.widths.value(3) >= 33); // the remark
}

void TestExport::fileIsPrivateInExportFolder()
{
    StringGrid grid;
    // Even an empty grid produces a file, so the folder and permission checks below have a file to
    // inspect.
    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    QCOMPARE(m_desktop->files().size(), 1);
    const QFileInfo file(m_desktop->files().first());
    QCOMPARE(file.absolutePath(), QFileInfo(ExportFolder()).absoluteFilePath());
    QCOMPARE(file.suffix(), QStringLiteral("xlsx"));
    // The file carries no read or write bits for group or others.
    QCOMPARE(file.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // Others can neither list nor enter the export folder.
    QCOMPARE(QFileInfo(ExportFolder()).permissions() & (QFile::ReadOther | QFile::ExeOther),
             QFile::Permissions());

    // A second export at the same second gets a file of its own.
    QVERIFY(ExportGridToSheet(QStringLiteral("조회리스트"), &grid, 0));
    // The two files must differ, and the first one must still exist, so the second export did not
    // overwrite it.
    QCOMPARE(m_desktop->files().size(), 2);
    QVERIFY(m_desktop->files().at(0) != m_desktop->files().at(1));
    QVERIFY(QFileInfo::exists(m_desktop->files().at(0)));
}

// As a PDF is named after its document: the list's title, then the time; "Export" without a title.
void TestExport::fileNamedAfterTheList_data()
{
    QTest::addColumn<QString>("title");
    // Names follow the pattern title_yyyyMMdd_HHmmss.xlsx, and a second export in the same second
    // adds _2.
    QTest::addColumn<QStringList>("names"); // of two exports in the same second
    QTest::newRow("window title") << QStringLiteral("현금영수증조회")
                                  << QStringList{"현금영수증조회_20260105_101500.xlsx",
                                                 "현금영수증조회_20260105_101500_2.xlsx"};
    // Slashes in the title become underscores, so the name stays a single file in the export
    // folder.
    QTest::newRow("title with folder marks") << QStringLiteral("재고/폐차/수출 현황")
                                             << QStringList{"재고_폐차_수출 현황_20260105_101500.xlsx",
                                                            "재고_폐차_수출 현황_20260105_101500_2.xlsx"};
    // Place markers in the title are kept literally.
    QTest::newRow("title with place markers")
        << QStringLiteral("%1 대장 %2")
        << QStringList{"%1 대장 %2_20260105_101500.xlsx", "%1 대장 %2_20260105_101500_2.xlsx"};
    // Without a title the name starts with Export.
    QTest::newRow("no title") << QString()
                              << QStringList{"Export_20260105_101500.xlsx", "Export_20260105_101500_2.xlsx"};
}

void TestExport::fileNamedAfterTheList()
{
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    // Cleared so that the _2 suffix depends only on the two exports below.
    QDir(ExportFolder()).removeRecursively();
    // Pins the clock at 10:15:00, so both exports share the 101500 time part.
    const ClockPin pin(QDateTime(QDate(2026, 1, 5), QTime(10, 15)));
    StringGrid grid;
    grid.setCells(1, 1, QStringLiteral("12가3456"));
    QVERIFY(ExportGridToSheet(title, &grid, 0));
    SqlQuery q;
    // With a database the second export uses the dataset path, showing that both paths name files
    // the same way; without one, the grid is simply exported twice.
    if (m_db) {
        openQuery(q, QStringLiteral("SELECT 1 AS n"));
        QVERIFY(ExportDataSetToSheet(title, q, 0));
    } else {
        QVERIFY(ExportGridToSheet(title, &grid, 0));
    }
    QStringList written;
    for (const QString &path : m_desktop->files()) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(ExportFolder()).absoluteFilePath());
        written << QFileInfo(path).fileName();
    }
    QCOMPARE(written, names);
}

// The folder follows XDG_DATA_HOME when it names an absolute folder.
void TestExport::folderInTheDataHome_data()
{
    // At run time "@" is replaced by the test's temporary folder.
    QTest::addColumn<QString>("dataHome"); // "@" stands for a folder of the test's
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << "@/data"
                         << "@/data/tst_export/export";
    // A relative XDG_DATA_HOME is ignored, and the folder falls back to HOME/.local/share.
    QTest::newRow("relative: unset") << "data"
                                     << "@/home/.local/share/tst_export/export";
    QTest::newRow("unset") << ""
                           << "@/home/.local/share/tst_export/export";
}

void TestExport::folderInTheDataHome()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    const bool dataSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // Restores test mode and both variables on every exit; XDG_DATA_HOME is unset again if it was
    // unset before, rather than being set empty.
    const auto restore = qScopeGuard([&] {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", home);
        if (dataSet)
            qputenv("XDG_DATA_HOME", data);
        else
            qunsetenv("XDG_DATA_HOME");
    });
    // Test mode would point QStandardPaths at its own test location and ignore HOME and
    // XDG_DATA_HOME, so it is turned off for this check.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(QString(dataHome).replace(u'@', dir.path())));
    QCOMPARE(ExportFolder(), QString(folder).replace(u'@', dir.path()));
}

void TestExport::noProgramShowsMessage_data()
{
    // 0 selects the program that kExcelMissing names, 1 the one kHancellMissing names.
    QTest::addColumn<int>("officeKind");
    QTest::addColumn<QString>("message");
    // How opening fails: the recorder reports no start, no program is registered for the type, or
    // the open starts and is failed afterwards through failLast.
    QTest::addColumn<QString>("how");
    QTest::newRow("Excel, nothing starts") << 0 << kExcelMissing << "nothing starts";
    QTest::newRow("Hancell, nothing starts") << 1 << kHancellMissing << "nothing starts";
    // The opener would hand the file to whatever it finds (a web browser) and the file would lie in
    // the export folder with nobody told.
    QTest::newRow("Excel, no program for the type") << 0 << kExcelMissing << "no program";
    QTest::newRow("Hancell, no program for the type") << 1 << kHancellMissing << "no program";
    QTest::newRow("Excel, the opener gives up") << 0 << kExcelMissing << "gives up";
}

void TestExport::noProgramShowsMessage()
{
    QFETCH(int, officeKind);
    QFETCH(QString, message);
    QFETCH(QString, how);
    gOfficeKind = officeKind;
    // Only "nothing starts" makes the recorder report that the open did not start.
    m_desktop->setResult(how != QLatin1String("nothing starts"));
    // Only "no program" makes the recorder report that no program handles the type.
    m_desktop->setHasProgram(how != QLatin1String("no program"));
    m_messages->expect(message);
    StringGrid grid;
    grid.setCells(1, 1, QStringLiteral("800101-1234567"));
    const QDir folder(ExportFolder());
    // The folder is not cleared per test, so the new file is later found by comparing against this
    // listing.
    const QStringList before = folder.entryList({QStringLiteral("*.xlsx")}, QDir::Files);

    // The export receives the global office kind, so the message it picks follows the row's
    // officeKind.
    const bool handed = ExportGridToSheet(QStringLiteral("조회리스트"), &grid, gOfficeKind);
    // In "gives up" the export first reports success with no message; the message must appear only
    // when failLast fails the recorded open afterwards.
    if (how == QLatin1String("gives up")) {
        QVERIFY(handed);
        QVERIFY(m_messages->seen().isEmpty());
        m_desktop->failLast();
    } else {
        QVERIFY(!handed);
    }
    // With no program registered, nothing is handed to the desktop; in the other cases, exactly
    // one file is.
    QCOMPARE(m_desktop->files().size(), how == QLatin1String("no program") ? 0 : 1);
    QCOMPARE(m_messages->seen().size(), 1);
    const QString text = m_messages->seen().first().text;
    QVERIFY2(text.startsWith(message), qPrintable(text));
    // The file stays, private, in the export folder, and the message says where.
    QStringList written = folder.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    for (const QString &old : before)
        written.removeOne(old);
    QCOMPARE(written.size(), 1);
    const QString path = folder.filePath(written.first());
    // The message must end with the saved file's location, given in the form MessageValue produces
    // after a blank line.
    QVERIFY2(text.contains(QStringLiteral("\r\r내보낸 파일은 다음 위치에 저장되어 있습니다.\r") +
                           MessageValue(path)),
             qPrintable(text));
    // When a file was handed over, it must be the same file the message names.
    if (!m_desktop->files().isEmpty())
        QCOMPARE(m_desktop->files().first(), path);
    XlsxSheet sheet;
    QString why;
    // The file left behind must still be a readable sheet.
    QVERIFY2(sheet.read(path, &why), qPrintable(why));
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestExport::dataSetExport()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    SqlQuery q;
    openQuery(q,
              QStringLiteral("SELECT :c1 AS OldCarNo, :a1 AS `매입금액`, :d1 AS ShowDay UNION ALL "
                             "SELECT :c2, :a2, :d2"),
              {{QStringLiteral("c1"), QStringLiteral("12가3456")},
               {QStringLiteral("a1"), QStringLiteral("15000000")},
               {QStringLiteral("d1"), QStringLiteral("20240105")},
               {QStringLiteral("c2"), QStringLiteral("34나5678")},
               {QStringLiteral("a2"), QStringLiteral("0012")},
               {QStringLiteral("d2"), QVariant()}});
    // Moves the cursor away from the first record; the export must still start from record one and
    // leave the query at eof.
    q.next(); // the export starts from the first record wherever the dataset stands

    QVERIFY(ExportDataSetToSheet(QStringLiteral("조회리스트"), q, 0));
    QVERIFY(q.eof());
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.lastRow, 3);
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral("OldCarNo"), QStringLiteral("매입금액"),
                                        QStringLiteral("ShowDay")}));
    QCOMPARE(sheet.row(2), (QStringList{QStringLiteral("12가3456"), QStringLiteral("15000000"),
                                        QStringLiteral("2024-01-05")}));
    // "0012" under an amount name stays text because a number would lose its leading zeros, and
    // the NULL day leaves an empty cell.
    QCOMPARE(sheet.row(3), (QStringList{QStringLiteral("34나5678"), QStringLiteral("0012"), QString()}));
    // 15000000 under the amount field 매입금액 is written as a number.
    QCOMPARE(sheet.type(2, 2), QStringLiteral("n"));
    QCOMPARE(sheet.type(3, 2), QStringLiteral("inlineStr"));
}

// A data set has no column formats: its field's name says a day (written as the grids show a day, as
// text), an amount (empty written 0) or a count; only amounts and counts are numbers.
void TestExport::dataSetDaysAndAmounts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    const QVariant null;
    // Day fields holding eight digits are shown as yyyy-MM-dd, yet still as text.
    QTest::newRow("...Day") << "ShowDay" << QVariant("20240105") << "2024-01-05" << false;
    QTest::newRow("...일") << "거래일" << QVariant("20240105") << "2024-01-05" << false;
    QTest::newRow("...일자") << "매도일자" << QVariant("20240105") << "2024-01-05" << false;
    QTest::newRow("two days in one title") << "매입/매도일" << QVariant("20240105") << "2024-01-05" << false;
    QTest::newRow("day field empty") << "SaleDay" << null << "" << false;
    // A day field whose value is not eight digits keeps its text.
    QTest::newRow("day field, not a stored day")
        << "CheckDay" << QVariant("20240105 ~ 20260104") << "20240105 ~ 20260104" << false;
    // Eight digits under a field that is not a day name are left as they are.
    QTest::newRow("eight digits elsewhere") << "GoodNo" << QVariant("20240105") << "20240105" << false;
    QTest::newRow("제시번호") << "제시번호" << QVariant("1234") << "1234" << false;
    QTest::newRow("성능번호 with a leading zero")
        << "성능번호" << QVariant("0024001234") << "0024001234" << false;
    QTest::newRow("contract number") << "계약서번호" << QVariant("80000100") << "80000100" << false;
    // Count fields are numbers.
    QTest::newRow("...Cnt") << "Cnt" << QVariant("3") << "3" << true;
    QTest::newRow("...Count") << "JesiCount" << QVariant("12") << "12" << true;
    QTest::newRow("대수") << "매도대수" << QVariant("7") << "7" << true;
    QTest::newRow("days between presenting and sale") << "Turm" << QVariant("45") << "45" << true;
    QTest::newRow("days between purchase and sale") << "Diff" << QVariant("12") << "12" << true;
    // An empty or NULL amount becomes the number 0.
    QTest::newRow("...Amt NULL") << "SaleAmt" << null << "0" << true;
    QTest::newRow("...Commi empty") << "RegiCommi" << QVariant("") << "0" << true;
    QTest::newRow("...Tax NULL") << "WHTax" << null << "0" << true;
    QTest::newRow("금액 NULL") << "매입금액" << null << "0" << true;
    QTest::newRow("수수료 NULL") << "수수료부가세_1" << null << "0" << true;
    QTest::newRow("amount kept") << "ShowAmt" << QVariant("1234.5") << "1234.5" << true;
    // Fifteen digits are still written as a number; sixteen (below) stay text.
    QTest::newRow("amount of fifteen digits")
        << "SaleAmt" << QVariant("123456789012345") << "123456789012345" << true;
    QTest::newRow("negative amount") << "SaleAmt" << QVariant("-5000") << "-5000" << true;
    // An amount a number would change stays its text.
    QTest::newRow("amount with a leading zero") << "SaleAmt" << QVariant("0012") << "0012" << false;
    QTest::newRow("amount of sixteen digits")
        << "SaleAmt" << QVariant("1234567890123456") << "1234567890123456" << false;
    QTest::newRow("amount with an exponent") << "SaleAmt" << QVariant("1e5") << "1e5" << false;
    QTest::newRow("amount minus zero") << "SaleAmt" << QVariant("-0") << "-0" << false;
    QTest::newRow("amount with a plus sign") << "SaleAmt" << QVariant("+5") << "+5" << false;
    QTest::newRow("amount with separators") << "SaleAmt" << QVariant("1,000") << "1,000" << false;
    QTest::newRow("amount with a trailing point") << "SaleAmt" << QVariant("12.") << "12." << false;
    // NULL in an ordinary field gives an empty text cell, not 0.
    QTest::newRow("empty elsewhere") << "우편번호" << null << "" << false;
}

void TestExport::dataSetDaysAndAmounts()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    QFETCH(bool, number);
    SqlQuery q;
    // The field name is ours, not input: it is quoted into the statement as an alias.
    openQuery(q, QStringLiteral("SELECT '12가3456' AS OldCarNo, CAST(:V AS CHAR) AS `%1`").arg(field),
              {{QStringLiteral("V"), stored}});
    QVERIFY(ExportDataSetToSheet(QStringLiteral("조회리스트"), q, 0));
    QCOMPARE(m_desktop->files().size(), 1);
    // ReadExportedSheet gives rows of cells with text and a number flag; row 0 holds the titles,
    // and value(1) is the second column.
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(m_desktop->files().first());
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.at(0).value(1).text, field);
    const ExportedCell cell = sheet.at(1).value(1);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.number, number);
}

// A timer that runs while the progress shows and reuses the exported query (as the notice poll does
// the shared one) changes nothing in the sheet.
void TestExport::dataSetReusedDuringProgress()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    // A threshold of 0 shows the progress dialog at once, so events, including the timer below,
    // are processed during the export.
    SetExportProgressAfterMs(0);
    const auto restore = qScopeGuard([] { SetExportProgressAfterMs(1000); });
    SqlQuery q;
    openQuery(
        q, QStringLiteral("WITH RECURSIVE n (No) AS (SELECT 1 UNION ALL SELECT No + 1 FROM n WHERE No < 300)"
                          " SELECT No, CONCAT(No, '가') AS OldCarNo FROM n"));
    bool reused = false;
    // Reopens the same query object with a different statement while the export is still running.
    QTimer::singleShot(0, [&] {
        openQuery(q, QStringLiteral("SELECT 1 AS Other"));
        reused = true;
    });
    QVERIFY(ExportDataSetToSheet(QStringLiteral("조회리스트"), q, 0));
    // Confirms that the timer really fired during the export, so the full sheet checked below is
    // meaningful.
    QVERIFY(reused);
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    // 300 records plus the title row, with the last record intact.
    QCOMPARE(sheet.lastRow, 301);
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral("No"), QStringLiteral("OldCarNo")}));
    QCOMPARE(sheet.row(301), (QStringList{QStringLiteral("300"), QStringLiteral("300가")}));
}

void TestExport::emptyDataSetGivesTitlesOnly()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    SqlQuery q;
    // The query returns no records but does have a 구분 field, so mode C can proceed and only the
    // titles are written.
    openQuery(q, QStringLiteral("SELECT 'x' AS OldCarNo, 'y' AS `구분` FROM DUAL WHERE 1 = 0"));

    QVERIFY(ExportDataSetToSheetMasked(QStringLiteral("조회리스트"), q, QStringLiteral("C"), 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.lastRow, 1);
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral("OldCarNo"), QStringLiteral("구분")}));
}

void TestExport::maskedExport_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("field");
    // The row's value in the 구분 field: 개인 or 법인.
    QTest::addColumn<QString>("kind"); // the row's 구분
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("enciphered");
    // A null string means the expected text is the stored text itself, enciphered or not.
    QTest::addColumn<QString>("shown"); // null: the stored text itself

    const auto add = [](const char *name, const char *mode, const char *field, const char *kind,
                        const char *number, bool enciphered, const char *shown) {
        QTest::newRow(name) << QString::fromUtf8(mode) << QString::fromUtf8(field) << QString::fromUtf8(kind)
                            << QString::fromUtf8(number) << enciphered
                            << (shown ? QString::fromUtf8(shown) : QString());
    };
    const char *person = "8001011234567";
    const char *hyphenated = "800101-1234567";
    const char *business = "123-45-67890";
    const char *corporate = "1101111234567";
    // A null pointer passed as shown becomes a null QString, which maskedExport reads as "expect
    // the stored text".
    const char *stored = nullptr;

    // Mode Y shows the deciphered number; thirteen digits gain a hyphen after the sixth digit.
    add("Y: 13 digits get the hyphen", "Y", "BuyJumin", "개인", person, true, hyphenated);
    add("Y: hyphen kept", "Y", "SaleJuminNo", "개인", hyphenated, true, hyphenated);
    add("Y: 주민번호 field", "Y", "매도인주민번호", "개인", person, true, hyphenated);
    add("Y: corporation gets the hyphen too", "Y", "BuyJumin", "법인", corporate, true, "110111-1234567");
    add("Y: 생년월일 not concerned", "Y", "생년월일", "개인", person, true, stored);
    add("Y: empty stays empty", "Y", "BuyJumin", "개인", "", false, "");
    // The field-name match is case-sensitive, so BuyJUMIN keeps the stored enciphered text.
    add("Y: name match is case-sensitive", "Y", "BuyJUMIN", "개인", person, true, stored);
    // Mode C shows only the first six digits for a 개인 row with a thirteen-digit number.
    add("C: person shows birth part", "C", "JuminNo", "개인", person, true, "800101");
    add("C: 생년월일 field", "C", "생년월일", "개인", person, true, "800101");
    // A business number, with hyphens and not thirteen digits, is shown in full.
    add("C: business number whole", "C", "JuminNo", "개인", business, true, business);
    // A 법인 row is shown in full under mode C.
    add("C: corporation whole", "C", "JuminNo", "법인", corporate, true, corporate);
    add("C: 주민번호 field not concerned", "C", "주민번호", "개인", person, true, stored);
    // Any other mode, including lower-case y, leaves the enciphered text as stored.
    add("other mode: stored text", "N", "JuminNo", "개인", person, true, stored);
    add("mode is case-sensitive", "y", "JuminNo", "개인", person, true, stored);
}

void TestExport::maskedExport()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    QFETCH(QString, mode);
    QFETCH(QString, field);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(bool, enciphered);
    QFETCH(QString, shown);
    // The number is stored enciphered when the row says so, so each mode must decipher it before
    // showing it.
    const QString storedText = enciphered ? EncryptText(number) : number;
    // Guards against the encryption returning its input unchanged, which would let the "stored
    // text" rows pass for the wrong reason.
    QVERIFY(!enciphered || storedText != number);
    const QString expected = shown.isNull() ? storedText : shown;

    SqlQuery q;
    // The field name is ours, not input: it is quoted into the statement as an alias.
    openQuery(q,
              QStringLiteral("SELECT :Name AS CustomName, :Number AS `%1`, :Kind AS `구분`, :Other AS Other")
                  .arg(field),
              {{QStringLiteral("Name"), QStringLiteral("홍길동")},
               {QStringLiteral("Number"), storedText},
               {QStringLiteral("Kind"), kind},
               {QStringLiteral("Other"), EncryptText(QStringLiteral("8001011234567"))}});

    QVERIFY(ExportDataSetToSheetMasked(QStringLiteral("조회리스트"), q, mode, 0));
    XlsxSheet sheet;
    QVERIFY(exportedSheet(&sheet));
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral("CustomName"), field, QStringLiteral("구분"),
                                        QStringLiteral("Other")}));
    QCOMPARE(sheet.text(2, 2), expected);
    QCOMPARE(sheet.text(2, 1), QStringLiteral("홍길동"));
    // Other holds an enciphered number under a field name no mode acts on; it must come out
    // exactly as the query returned it.
    QCOMPARE(sheet.text(2, 4), q.valueAt(0, 3).toString()); // other fields as stored
}

void TestExport::maskedModeCNeedsKindField()
{
    if (!m_db)
        QSKIP(qPrintable(m_dbWhy));
    SqlQuery q;
    openQuery(q, QStringLiteral("SELECT :Number AS JuminNo"),
              {{QStringLiteral("Number"), EncryptText(QStringLiteral("8001011234567"))}});
    // Lists the .xlsx files in the export folder, so the state before and after the export can be
    // compared.
    const auto sheets = [] {
        return QDir(ExportFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    };
    const QStringList before = sheets();

    // Mode C needs the 구分 field to decide how to show each number; without it the export throws
    // SqlError.
    QVERIFY_THROWS_EXCEPTION(
        SqlError, ExportDataSetToSheetMasked(QStringLiteral("조회리스트"), q, QStringLiteral("C"), 0));
    // Nothing may be handed to the desktop when the export throws.
    QVERIFY(m_desktop->files().isEmpty());
    QCOMPARE(sheets(), before); // the half-written file is removed
}

// Creates the QApplication (QApplication is included here) that the progress dialogs and the
// application-wide event filter rely on.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
