/*
 * Tests the grid helpers: turning raw cell text into shown text by column format, placing text in
 * a cell, building column layouts from constant tables, filling a StringGrid from SQL results by
 * position or by field name, clearing, batched change signals, UTF-8 row writes and painting
 * through DrawGridCell. SetGridColumns copies GridColumn tables into TGridValue arrays, and
 * InitGridColumns lays the grid out from them. The fills record field names back into that same
 * array, and DrawGridCell reads it to format cells when painting. Grid column 0 holds row numbers
 * and row 0 holds titles; the model leaves both out, so model and header indexes are one less than
 * grid indexes. Database tests share one scratch database built in initTestCase and skip when no
 * server is available.
 */
#include "data/SqlQuery.h"
#include "lib/GridRoutines.h"
#include "platform/Cipher.h"
#include "support/DrawnText.h"
#include "support/TestDb.h"
#include "widgets/StringGrid.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <array>

// The grid column table, the fill and clear routines and the cell drawing, with the string grid
// underneath. Fills read from the real server (a scratch database of this test).
class TestGridRoutines : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase builds the scratch database once for every test function; cleanupTestCase drops
    // it only when the admin connection was opened.
    void initTestCase();
    void cleanupTestCase();

    // Each *_data function feeds rows to the test of the same name, which QTest runs once per row,
    // reading the columns with QFETCH.
    void cellText_data();
    void cellText();
    void textOrigin_data();
    void textOrigin();
    void setGridColumnsByIndex();
    void columnTableOrder_data();
    void columnTableOrder();
    void columnSample_data();
    void columnSample();
    void initGridColumnsBuildsHeader();
    void narrowColumnsWidenToTheirValues_data();
    void narrowColumnsWidenToTheirValues();
    void tooWideTextIsElidedNotCut_data();
    void tooWideTextIsElidedNotCut();
    void blankRowShowsNothing();
    void findGridColumn_data();
    void findGridColumn();
    void fillWithoutRowsLeavesOneNumberedRow();
    void fillWithRows_data();
    void fillWithRows();
    void fillFromColumnZeroWritesNoRowNumbers();
    void fieldsBeyondColumnCountAreKept();
    void fillByFieldNamePlacesByTable();
    void hiddenColumnsStayHiddenWhenRowsChange();
    void clearGridFromKeepsRowsWithoutReset();
    void clearGridFromWithReset();
    void updateRefreshesWhatItWrote_data();
    void updateRefreshesWhatItWrote();
    void utf8WriteIsFromUtf8_data();
    void utf8WriteIsFromUtf8();
    void rowWriteIsCellWrites();
    void refillOverLongerAndShorterTexts();
    void fieldsOfOneColumnLastWins_data();
    void fieldsOfOneColumnLastWins();
    void selectedCellGetsSelectionColour();
    void movedColumnTakesItsCells();
    void propertiesByName();

private:
    // True only when initTestCase got as far as opening the scratch database; database tests skip
    // otherwise, giving m_dbWhy as the reason.
    bool needDb();
    // Four fields of the scratch table, n rows, ordered by Seq.
    void prepareCars(SqlQuery &q, int rows);

    // Server connection without a database, used to create and drop the scratch database; null
    // when no server is available.
    std::unique_ptr<SqlConnection> m_admin;
    // Connection to the scratch database; needDb tests whether it is null.
    std::unique_ptr<SqlConnection> m_db;
    // Why the server is unavailable, as TestDb::available reports it; shown as the skip message.
    QString m_dbWhy;
};

namespace {
// The SQL in initTestCase and cleanupTestCase spells this name literally, so the two must be
// changed together.
const QString kDb = QStringLiteral("PELMORA_GRIDTEST");

// One row of the Car table as UTF-8 literals; the same values are the expected cell texts in the
// fill tests.
struct Car
{
    const char *carNo;
    const char *amt;
    const char *showDay;
    const char *gender;
};
// Edge cases for formatting: a negative and a zero amount, an empty and a seven-digit day, a
// gender other than M or F and an empty one. Seq is the 1-based position in this array, so kCars[r
// - 1] is grid row r after a fill.
const Car kCars[] = {
    {"12가3456", "15000000", "20240105", "M"},
    {"34나5678", "-5000", "20231231", "F"},
    {"56다7890", "0", "", "X"},
    {"78라1234", "1234567", "2024010", ""},
};

// A grid laid out from a table of five columns: row number, plate, amount (hidden), day, gender.
constexpr GridColumn kCarColumns[] = {
    {0, {}, u" ", 50, gvCenter},
    {1, {}, u"차량번호", 120, gvCenter, gvNormal, GridSample::Plate},
    {2, {}, u"금액", 0, gvRight, gvInt},
    {3, {}, u"제시일", 110, gvCenter, gvDate},
    {4, {}, u"성별", 60, gvCenter, gvGender},
};

// Places kCarColumns by index and lays the grid out with exactly five columns; columns may be
// longer, and its entries past the table keep their defaults so a fill can record extra field
// names there.
void layOut(StringGrid &grid, std::span<TGridValue> columns)
{
    SetGridColumns(columns, kCarColumns);
    InitGridColumns(&grid, columns, 5);
}
} // namespace

void TestGridRoutines::initTestCase()
{
    // Without a server, return with m_db still null, so every database test skips instead of
    // failing.
    if (!TestDb::available(&m_dbWhy))
        return;
    m_admin = TestDb::admin();
    // Dropping first removes a database left by a run that stopped before cleanupTestCase.
    TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS PELMORA_GRIDTEST"));
    // utf8mb4 so the non-ASCII plate texts come back unchanged.
    TestDb::exec(*m_admin, QStringLiteral("CREATE DATABASE PELMORA_GRIDTEST CHARACTER SET utf8mb4"));
    m_db = TestDb::admin(kDb);
    // Every data column is text, so amounts and days come back as the literal strings of kCars and
    // the fills can be compared raw.
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE Car (Seq INT PRIMARY KEY, OldCarNo VARCHAR(20), "
                                       "ShowAmt VARCHAR(20), ShowDay CHAR(8), Gender CHAR(1))"));
    // seq starts at 0 and is pre-incremented, so the rows get Seq 1 to 4 in kCars order;
    // prepareCars takes the first n rows with Seq <= n.
    int seq = 0;
    for (const Car &car : kCars) {
        TestDb::exec(*m_db,
                     QStringLiteral("INSERT INTO Car VALUES (:Seq, :OldCarNo, :ShowAmt, :ShowDay, :Gender)"),
                     {{QStringLiteral("Seq"), ++seq},
                      {QStringLiteral("OldCarNo"), QString::fromUtf8(car.carNo)},
                      {QStringLiteral("ShowAmt"), QString::fromUtf8(car.amt)},
                      {QStringLiteral("ShowDay"), QString::fromUtf8(car.showDay)},
                      {QStringLiteral("Gender"), QString::fromUtf8(car.gender)}});
    }
    // A zero-filled number per car, seven times its Seq.
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE Code (Seq INT PRIMARY KEY, Code INT(4) ZEROFILL)"));
    // Seq 1 to 4 gives Code 7, 14, 21 and 28, stored with ZEROFILL width 4; the fill tests expect
    // the grid to show the plain value, such as 7.
    TestDb::exec(*m_db, QStringLiteral("INSERT INTO Code SELECT Seq, Seq * 7 FROM Car"));
}

void TestGridRoutines::cleanupTestCase()
{
    // m_admin is null when initTestCase returned early, so there is nothing to drop.
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS PELMORA_GRIDTEST"));
}

bool TestGridRoutines::needDb()
{
    return m_db != nullptr;
}

void TestGridRoutines::prepareCars(SqlQuery &q, int rows)
{
    q.setConnection(m_db.get());
    q.close();
    q.clearSql();
    q.addSql(
        QStringLiteral("SELECT OldCarNo, ShowAmt, ShowDay, Gender FROM Car WHERE Seq <= :Rows ORDER BY Seq"));
    // A count of 0 gives an empty result, which fillWithoutRowsLeavesOneNumberedRow relies on. The
    // query is not opened here; the fill routines are handed it as it is.
    q.bind(QStringLiteral(":Rows"), rows);
}

void TestGridRoutines::cellText_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");

    // The alignment values leave text as it is; only the format values change it.
    const QString text = QStringLiteral("12가 3456");
    QTest::newRow("left keeps text") << int(gvLeft) << text << text;
    QTest::newRow("center keeps text") << int(gvCenter) << text << text;
    QTest::newRow("right keeps text") << int(gvRight) << text << text;
    QTest::newRow("normal keeps text")
        << int(gvNormal) << QStringLiteral("20240105") << QStringLiteral("20240105");
    QTest::newRow("zip keeps text") << int(gvZip) << QStringLiteral("06236") << QStringLiteral("06236");
    // gvJuminNo takes text as EncryptText produces it and must show it readable and masked: the
    // first eight characters kept and six asterisks after them, so 800101-1234567 shows as
    // 800101-1******.
    QTest::newRow("jumin shows the stored number masked")
        << int(gvJuminNo) << EncryptText(QStringLiteral("800101-1234567"))
        << QStringLiteral("800101-1******");
    // Thirteen digits without the dash get the dash put back after the sixth before masking, so
    // 8001012234567 shows as 800101-2******.
    QTest::newRow("jumin without its dash, masked with it")
        << int(gvJuminNo) << EncryptText(QStringLiteral("8001012234567")) << QStringLiteral("800101-2******");
    // Texts of other shapes, such as this dashed number or six digits alone, are shown whole.
    QTest::newRow("jumin business number whole")
        << int(gvJuminNo) << EncryptText(QStringLiteral("101-23-45678")) << QStringLiteral("101-23-45678");
    QTest::newRow("jumin birth date whole")
        << int(gvJuminNo) << EncryptText(QStringLiteral("800101")) << QStringLiteral("800101");
    // A single space, not an EncryptText result, must show no text at all.
    QTest::newRow("jumin empty") << int(gvJuminNo) << QStringLiteral(" ") << QString();
    // gvJuminText takes text that is already readable and masks it in the same way.
    QTest::newRow("deciphered jumin masked")
        << int(gvJuminText) << QStringLiteral("900101-1234567") << QStringLiteral("900101-1******");
    QTest::newRow("deciphered birth date whole")
        << int(gvJuminText) << QStringLiteral("19700107") << QStringLiteral("19700107");
    QTest::newRow("int millions") << int(gvInt) << QStringLiteral("1234567") << QStringLiteral("1,234,567");
    QTest::newRow("int negative") << int(gvInt) << QStringLiteral("-5000") << QStringLiteral("-5,000");
    QTest::newRow("int below thousand") << int(gvInt) << QStringLiteral("999") << QStringLiteral("999");
    // Empty or non-numeric text counts as 0 here; only DrawGridCell on a blank row hides that 0
    // (see blankRowShowsNothing).
    QTest::newRow("int empty") << int(gvInt) << QString() << QStringLiteral("0");
    QTest::newRow("int not a number") << int(gvInt) << QStringLiteral("abc") << QStringLiteral("0");
    QTest::newRow("int zero") << int(gvInt) << QStringLiteral("0") << QStringLiteral("0");
    // The fraction is rounded before the thousands commas are added: 1234.5 becomes 1235 and shows
    // as 1,235.
    QTest::newRow("int fraction rounds") << int(gvInt) << QStringLiteral("1234.5") << QStringLiteral("1,235");
    QTest::newRow("date eight digits")
        << int(gvDate) << QStringLiteral("20240105") << QStringLiteral("2024-01-05");
    // Dates are laid out by character position as 4-2-2, so a missing eighth character becomes a
    // space: 2024010 shows as 2024-01-0 with a trailing space.
    QTest::newRow("date seven digits")
        << int(gvDate) << QStringLiteral("2024010") << QStringLiteral("2024-01-0 ");
    // An empty date still gets its dashes, with spaces in every digit place.
    QTest::newRow("date empty") << int(gvDate) << QString() << QStringLiteral("    -  -  ");
    QTest::newRow("time") << int(gvTime) << QStringLiteral("093005") << QStringLiteral("09:30:05");
    QTest::newRow("yymm six digits") << int(gvYYMM) << QStringLiteral("202403") << QStringLiteral("2024-03");
    // gvYYMM lays out six places as 4-2, so a four-character value leaves two spaces after the
    // dash.
    QTest::newRow("yymm four digits") << int(gvYYMM) << QStringLiteral("2024") << QStringLiteral("2024-  ");
    QTest::newRow("birth") << int(gvBirth) << QStringLiteral("19800101") << QStringLiteral("1980년01월01일");
    // Birth dates pad the same way, with the unit markers kept and spaces in place of the digits.
    QTest::newRow("birth empty") << int(gvBirth) << QString() << QStringLiteral("    년  월  일");
    QTest::newRow("month") << int(gvMonth) << QStringLiteral("202412") << QStringLiteral("2024-12");
    QTest::newRow("gender M") << int(gvGender) << QStringLiteral("M") << QStringLiteral("남");
    QTest::newRow("gender F") << int(gvGender) << QStringLiteral("F") << QStringLiteral("여");
    // Only upper-case M and F are translated; anything else, lower case included, is shown as
    // stored.
    QTest::newRow("gender other") << int(gvGender) << QStringLiteral("X") << QStringLiteral("X");
    QTest::newRow("gender lower case") << int(gvGender) << QStringLiteral("m") << QStringLiteral("m");
}

void TestGridRoutines::cellText()
{
    QFETCH(int, format);
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    QCOMPARE(GridCellText(raw, GridType(format)), shown);
}

void TestGridRoutines::textOrigin_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QPoint>("origin");

    // Cell left 10, top 20, 100 wide, 24 high.
    QTest::newRow("centre") << int(gvCenter) << 30 << 14 << QPoint(45, 25);
    // x is left + (100 - textWidth) / 2 with the remainder dropped: width 31 gives 10 + 69 / 2 =
    // 44, against 10 + 35 = 45 for width 30.
    QTest::newRow("centre, odd width remainder truncated") << int(gvCenter) << 31 << 14 << QPoint(44, 25);
    // y adds half the spare height rounded up: 24 - 15 = 9 gives 20 + 5 = 25, the same as height
    // 14, where 24 - 14 = 10 gives 5.
    QTest::newRow("odd height remainder one pixel lower") << int(gvCenter) << 30 << 15 << QPoint(45, 25);
    // Right alignment leaves 6 px on the right, 10 + 100 - 30 - 6 = 74; height 16 leaves 8 spare
    // and gives 20 + 4 = 24.
    QTest::newRow("right") << int(gvRight) << 30 << 16 << QPoint(74, 24);
    // Left alignment starts 5 px inside the cell's left edge: 10 + 5 = 15.
    QTest::newRow("left") << int(gvLeft) << 30 << 16 << QPoint(15, 24);
    // Values other than gvCenter and gvRight, format values included, place text as gvLeft does.
    QTest::newRow("a format value aligns left") << int(gvDate) << 30 << 16 << QPoint(15, 24);
    // A negative spare height is halved and rounded up in the same way: 24 - 30 = -6 gives 20 - 3
    // = 17, so the text sticks out 3 px above and 3 px below the cell.
    QTest::newRow("text higher than the cell") << int(gvLeft) << 30 << 30 << QPoint(15, 17);
}

void TestGridRoutines::textOrigin()
{
    QFETCH(int, align);
    QFETCH(int, textWidth);
    QFETCH(int, textHeight);
    QFETCH(QPoint, origin);
    QCOMPARE(GridTextOrigin(QRect(10, 20, 100, 24), textWidth, textHeight, GridType(align)), origin);
}

// A table's rows go to the columns of their index; a row naming no field keeps the one recorded.
void TestGridRoutines::setGridColumnsByIndex()
{
    // Default entries; only those the test checks get a field name or title beforehand.
    std::array<TGridValue, 4> columns;
    columns[1].FieldName = QStringLiteral("OldCarNo");
    columns[2].FieldName = QStringLiteral("Recorded");
    columns[3].Title = QStringLiteral("untouched");
    // The rows are out of order: SetGridColumns places each one by its index field, not by its
    // position in the table.
    constexpr GridColumn table[] = {{2, u"ShowAmt", u"금액", 70, gvRight, gvInt},
                                    {1, {}, u"차량번호", 85, gvRight, gvDate, u"서울12가3456"}};
    SetGridColumns(columns, table);
    QCOMPARE(columns[1].Title, QStringLiteral("차량번호"));
    QCOMPARE(columns[1].Width, 85);
    QCOMPARE(columns[1].Align, gvRight);
    QCOMPARE(columns[1].Format, gvDate);
    QCOMPARE(columns[1].Sample, QStringLiteral("서울12가3456"));
    // Table row 1 names no field, so the OldCarNo set earlier stays, while row 2's ShowAmt
    // replaces Recorded.
    QCOMPARE(columns[1].FieldName, QStringLiteral("OldCarNo"));
    QCOMPARE(columns[2].Title, QStringLiteral("금액"));
    QCOMPARE(columns[2].FieldName, QStringLiteral("ShowAmt"));
    // Column 3 has no table row, so its title stays as set.
    QCOMPARE(columns[3].Title, QStringLiteral("untouched"));
    QVERIFY(columns[0].Title.isEmpty());
    // A row beyond the columns is left out.
    constexpr GridColumn beyond[] = {{4, {}, u"넘침", 10}};
    // Index 4 equals the array's size; SetGridColumns must skip that row, leaving column 3 as it
    // was.
    SetGridColumns(columns, beyond);
    QCOMPARE(columns[3].Title, QStringLiteral("untouched"));
}

// A window's table is checked against its enum when it compiles.
void TestGridRoutines::columnTableOrder_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inOrder");
    QTest::addColumn<bool>("covers");
    QTest::newRow("0 to 2") << 0 << 3 << true << true;
    // Covering means the table reaches exactly count columns: three rows in order do not cover an
    // enum of four.
    QTest::newRow("0 to 2, one column more in the enum") << 0 << 4 << true << false;
    QTest::newRow("two rows swapped") << 1 << 3 << false << false;
    // Indexes that rise from 1 still count as in order, but they do not cover, because column 0
    // has no row.
    QTest::newRow("from 1") << 2 << 2 << true << false;
    // An empty table counts as in order and covers a count of 0.
    QTest::newRow("empty") << 3 << 0 << true << true;
}

void TestGridRoutines::columnTableOrder()
{
    QFETCH(int, table);
    QFETCH(int, count);
    QFETCH(bool, inOrder);
    QFETCH(bool, covers);
    // static so the spans in tables refer to storage that outlives each call, and so the arrays
    // can be used in the static_assert below.
    static constexpr GridColumn ordered[] = {{0}, {1}, {2}};
    static constexpr GridColumn swapped[] = {{0}, {2}, {1}};
    static constexpr GridColumn fromOne[] = {{1}, {2}};
    // The last entry is an empty span, for the "empty" row.
    const std::span<const GridColumn> tables[] = {ordered, swapped, fromOne, {}};
    QCOMPARE(GridColumnsInOrder(tables[table]), inOrder);
    QCOMPARE(GridColumnsCover(tables[table], count), covers);
    // The same checks run at compile time, so both routines must stay constexpr; this is what lets
    // a window check its table against its enum when it is built.
    static_assert(GridColumnsCover(ordered, 3) && !GridColumnsCover(swapped, 3));
}

// What a column's cells hold at their longest shows as the longest text of its format.
void TestGridRoutines::columnSample_data()
{
    QTest::addColumn<int>("format");
    // One row per format that has a sample; gvNormal has none and is checked at the end of
    // columnSample.
    for (const GridType format :
         {gvInt, gvDate, gvTime, gvYYMM, gvMonth, gvBirth, gvZip, gvGender, gvJuminNo, gvJuminText})
        QTest::newRow(qPrintable(QString::number(int(format)))) << int(format);
}

void TestGridRoutines::columnSample()
{
    QFETCH(int, format);
    TGridValue column;
    column.Format = GridType(format);
    const QString sample = GridColumnSample(column);
    QVERIFY(!sample.isEmpty());
    // The sample is raw cell text, so GridCellText must turn it into GridFormatSample, the shown
    // text for that format.
    QCOMPARE(GridCellText(sample, column.Format), GridFormatSample(column.Format));
    // A sample of the table's goes before the format's.
    column.Sample = QStringLiteral("20260101");
    // A Sample given by the table wins over the format's and comes back unchanged.
    QCOMPARE(GridColumnSample(column), QStringLiteral("20260101"));
    column.Format = gvNormal;
    column.Sample.clear();
    // gvNormal with no Sample has no value to size the column by, so the sample is empty.
    QVERIFY(GridColumnSample(column).isEmpty());
}

void TestGridRoutines::initGridColumnsBuildsHeader()
{
    StringGrid grid;
    // Rows and a data cell set before the layout must survive it; InitGridColumns changes only the
    // columns and the title row.
    grid.setRowCount(7);
    grid.setCells(2, 3, QStringLiteral("kept"));
    std::array<TGridValue, 8> columns; // wider than the layout
    layOut(grid, columns);

    // The count argument, 5, sets the column count, not the array's 8 entries.
    QCOMPARE(grid.colCount(), 5);
    QCOMPARE(grid.rowCount(), 7);
    QCOMPARE(grid.rowHeights(0), 18);
    QCOMPARE(grid.cells(2, 3), QStringLiteral("kept"));
    const QStringList titles = {QStringLiteral(" "), QStringLiteral("차량번호"), QStringLiteral("금액"),
                                QStringLiteral("제시일"), QStringLiteral("성별")};
    const QList<int> widths = {50, 120, 0, 110, 60};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(grid.cells(c, 0), titles.at(c));
        QCOMPARE(grid.colWidths(c), widths.at(c));
        // Titles are centred whatever the column's own alignment is.
        QCOMPARE(grid.cellAlignment(c, 0), Qt::AlignCenter);
    }
    // Model column 0 is grid column 1: the model leaves out the row-number column, so its
    // horizontal headers carry the titles from column 1 on.
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("차량번호"));
    // The grid keeps the columns it was laid out from.
    const QList<TGridValue> kept = GridColumnsOf(&grid);
    QCOMPARE(kept.size(), 5);
    QCOMPARE(kept.at(1).Sample, GridSample::Plate.toString());
    QCOMPARE(kept.at(2).Format, gvInt);
    QCOMPARE(kept.at(4).Title, QStringLiteral("성별"));
    // A grid that InitGridColumns never saw gives an empty list.
    QVERIFY(GridColumnsOf(new StringGrid(&grid)).isEmpty());
    // Header section 1 is grid column 2, the width-0 amount column, so it is hidden. Section 2 is
    // grid column 3 and keeps its 110 px.
    QVERIFY(grid.horizontalHeader()->isSectionHidden(1));
    QVERIFY(!grid.horizontalHeader()->isSectionHidden(0));
    QCOMPARE(grid.horizontalHeader()->sectionSize(2), 110);
}

void TestGridRoutines::narrowColumnsWidenToTheirValues_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("longest"); // raw cell text of the longest usual value
    // -999999999 is the widest usual amount: a sign and nine digits, shown as -999,999,999.
    QTest::newRow("amount") << int(gvInt) << QStringLiteral("금액") << QString()
                            << QStringLiteral("-999999999");
    QTest::newRow("day") << int(gvDate) << QStringLiteral("일") << QString() << QStringLiteral("20281208");
    QTest::newRow("model year") << int(gvYYMM) << QStringLiteral("연") << QString()
                                << QStringLiteral("202812");
    QTest::newRow("birth") << int(gvBirth) << QStringLiteral("생") << QString() << QStringLiteral("19801208");
    // gvJuminNo cells are stored as EncryptText output, as in cellText_data.
    QTest::newRow("resident number") << int(gvJuminNo) << QStringLiteral("주") << QString()
                                     << EncryptText(QStringLiteral("800808-2808080"));
    // A title with no value: the column must still widen enough for this longer title.
    QTest::newRow("long title") << int(gvNormal) << QStringLiteral("구매도번호") << QString() << QString();
    // gvNormal has no format sample, so the table's Sample is what gives the column a value width.
    QTest::newRow("free text with a sample")
        << int(gvNormal) << QStringLiteral("차대번호") << GridSample::Vin.toString()
        << QStringLiteral("KMHDH41EBCU123456");
}

// A column the table gives too few pixels still shows its title and its longest usual value.
void TestGridRoutines::narrowColumnsWidenToTheirValues()
{
    QFETCH(int, format);
    QFETCH(QString, title);
    QFETCH(QString, sample);
    QFETCH(QString, longest);
    StringGrid grid;
    std::array<TGridValue, 3> columns;
    // Columns 0 and 1 get 5 px from the table, far too little. Column 2 gets 300 px with the same
    // format, to show that a column already wide enough is left alone.
    const GridColumn table[] = {{0, {}, {}, 5},
                                {1, {}, title, 5, gvRight, GridType(format), sample},
                                {2, {}, u"넓은 칸", 300, gvLeft, GridType(format)}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 3);
    // 1001 rows, so row 1000's number needs four digits in column 0, which also starts at 5 px.
    grid.setRowCount(1001);
    grid.setCells(0, 1000, QStringLiteral("1000"));
    grid.setCells(1, 1, longest);
    grid.setCells(2, 1, longest);
    // Cells are painted through DrawGridCell with this test's columns, so the formatted text is
    // what must fit.
    grid.setDrawCellHandler([&](int col, int row, const QRect &rect, GridDrawState state) {
        DrawGridCell(&grid, col, row, rect, state, columns);
    });
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Painting the bottom and then the top draws both row 1000 and row 1. The marks are cleared
    // first so that only these paints count.
    grid.scrollToBottom();
    grid.clearElidedCells();
    grid.grab();
    grid.scrollToTop();
    grid.grab();
    // No cell was shortened, so both narrow columns were widened enough for their titles and
    // longest values.
    QCOMPARE(grid.elidedCells(), QList<QPoint>());
    QVERIFY(grid.colWidths(1) > 5);
    QCOMPARE(grid.colWidths(2), 300); // wide enough already

    // Narrowed by hand, the column shows its title and value shortened, and the grid says so.
    grid.setColWidths(1, 8);
    grid.clearElidedCells();
    grid.grab();
    // (1, 0) is the title cell, which is shortened at 8 px.
    QVERIFY(grid.elidedCells().contains(QPoint(1, 0)));
    // The value cell counts as shortened only where there is a value; the long-title row has none.
    QCOMPARE(grid.elidedCells().contains(QPoint(1, 1)), !longest.isEmpty());
}

void TestGridRoutines::tooWideTextIsElidedNotCut_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("handler"); // drawn by DrawGridCell, else by the grid itself
    QTest::newRow("right-aligned amount") << int(gvRight) << true;
    QTest::newRow("centred") << int(gvCenter) << true;
    QTest::newRow("left") << int(gvLeft) << true;
    // With no handler the grid draws the already formatted, right-aligned text itself, to check
    // that its own drawing shortens too.
    QTest::newRow("grid without handler, right-aligned") << int(gvRight) << false;
}

// A column the user narrowed: the amount is shortened with "…" inside the cell, its leading digits kept.
void TestGridRoutines::tooWideTextIsElidedNotCut()
{
    QFETCH(int, align);
    QFETCH(bool, handler);
    StringGrid grid;
    std::array<TGridValue, 2> columns;
    const GridColumn table[] = {{0, {}, {}, 30}, {1, {}, u"금액", 70, GridType(align), gvInt}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 2);
    // Narrowed from 70 to 50 px, too narrow for the formatted 15,500,000.
    grid.setColWidths(1, 50);
    grid.setRowCount(2);
    // A white background, plus a white brush and black pen in the handler, make the text the only
    // pixels darker than gray 128.
    grid.setColor(Qt::white);
    if (handler) {
        grid.setCells(1, 1, QStringLiteral("15500000"));
        grid.setDrawCellHandler([&](int col, int row, const QRect &rect, GridDrawState state) {
            grid.canvas()->setBrush(Qt::white);
            grid.canvas()->setPen(Qt::black);
            DrawGridCell(&grid, col, row, rect, state, columns);
        });
    } else {
        // Without a handler the grid draws text as stored, so it is given already formatted.
        grid.setCells(1, 1, QStringLiteral("15,500,000"));
        grid.setCellAlignment(1, 1, Qt::AlignRight);
    }
    grid.resize(300, 100);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.clearElidedCells();
    const QImage image = grid.viewport()->grab().toImage();
    // Only the amount cell is shortened; its title fits at 50 px.
    QCOMPARE(grid.elidedCells(), QList<QPoint>{QPoint(1, 1)});
    const QRect cell = grid.cellRect(1, 1);
    int firstInk = -1;
    int lastInk = -1;
    // For each pixel column of the cell, look for a dark pixel, skipping the top and bottom rows
    // where grid lines may lie. The break moves on to the next x at the first one, so firstInk and
    // lastInk end as the leftmost and rightmost inked x.
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (firstInk < 0)
                    firstInk = x;
                lastInk = x;
                break;
            }
        }
    }
    // A cut text has ink at the edge of the room it is clipped to (DrawGridCell keeps 5 px on the left,
    // the grid itself 4); a shortened one ends in "…" well inside the cell.
    QVERIFY(firstInk >= 0);
    // Left-aligned text starts at the padding anyway, so only the other alignments are checked on
    // the left; in the same way, right-aligned text is not checked on the right.
    if (align != gvLeft)
        QVERIFY2(firstInk > cell.left() + (handler ? 5 : 4), "text cut at the left edge");
    if (align != gvRight)
        QVERIFY2(lastInk < cell.right() - 4, "text cut at the right edge");
}

// The one row of a grid without records shows no day dashes and no 0; an empty amount beside a value
// still shows 0.
void TestGridRoutines::blankRowShowsNothing()
{
    StringGrid grid;
    std::array<TGridValue, 4> columns;
    const GridColumn table[] = {{0, {}, {}, 30},
                                {1, {}, u"제시일", 90, gvCenter, gvDate},
                                {2, {}, u"금액", 90, gvRight, gvInt},
                                {3, {}, u"차명", 90}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 4);
    // Leaves one data row, numbered 1, under the titles.
    ClearGridToOneRow(&grid);
    grid.setDrawCellHandler([&](int col, int row, const QRect &rect, GridDrawState state) {
        DrawGridCell(&grid, col, row, rect, state, columns);
    });
    grid.resize(400, 100);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The texts drawn on the viewport, minus the titles, the row number 1 and empty strings, are
    // what the data cells showed.
    const auto dataTexts = [&grid]() {
        QStringList texts = DrawnTexts(grid.viewport());
        for (const char *title : {"제시일", "금액", "차명", "1"})
            texts.removeAll(QString::fromUtf8(title));
        texts.removeAll(QString());
        return texts;
    };
    // On the blank row the empty date and amount draw nothing, although GridCellText alone would
    // give dashes and 0.
    QCOMPARE(dataTexts(), QStringList());
    // Once another cell of the row holds text, the row is no longer blank and the empty amount is
    // drawn as 0.
    grid.setCells(3, 1, QStringLiteral("쏘나타"));
    const QStringList filled = dataTexts();
    QVERIFY2(filled.contains(QStringLiteral("0")) && filled.contains(QStringLiteral("쏘나타")),
             qPrintable(filled.join(QLatin1Char('|'))));
}

void TestGridRoutines::findGridColumn_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("index");
    QTest::newRow("found") << QStringLiteral("ShowDay") << 3;
    // BaseNo is in columns 2 and 4; the lower index is returned.
    QTest::newRow("carried twice: lower index") << QStringLiteral("BaseNo") << 2;
    // No match gives 0, the row-number column, which holds no field name in this test.
    QTest::newRow("miss") << QStringLiteral("SaleDay") << 0;
    // Field names are compared case-sensitively.
    QTest::newRow("case differs: miss") << QStringLiteral("showday") << 0;
}

void TestGridRoutines::findGridColumn()
{
    QFETCH(QString, fieldName);
    QFETCH(int, index);
    std::array<TGridValue, 5> columns;
    columns[1].FieldName = QStringLiteral("OldCarNo");
    columns[2].FieldName = QStringLiteral("BaseNo");
    columns[3].FieldName = QStringLiteral("ShowDay");
    columns[4].FieldName = QStringLiteral("BaseNo");
    QCOMPARE(FindGridColumn(columns, fieldName), index);
}

void TestGridRoutines::fillWithoutRowsLeavesOneNumberedRow()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    // Set before the fill, to see whether an empty result records field names.
    columns[1].FieldName = QStringLiteral("Before");
    // Extra rows and stale cells that the fill must clear away.
    grid.setRowCount(4);
    grid.setCells(1, 1, QStringLiteral("old"));
    grid.setCells(3, 2, QStringLiteral("old"));

    SqlQuery q;
    prepareCars(q, 0);
    // startCol 1: fields go to column 1 on, and column 0 gets the row numbers.
    FillGridFromDataSet(&grid, q, 1, columns);

    // With no records the grid still keeps the title row and one row numbered 1, with every other
    // cell empty and row 2 gone.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cells(0, 1), QStringLiteral("1"));
    for (int c = 1; c < grid.colCount(); ++c)
        QVERIFY2(grid.cells(c, 1).isEmpty(), qPrintable(QString::number(c)));
    QCOMPARE(grid.cells(3, 2), QString());
    // The current cell is set to (1, 1), the first data cell.
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    // An empty result records no field names: column 1 keeps Before and column 2 stays empty.
    QCOMPARE(columns[1].FieldName, QStringLiteral("Before"));
    QCOMPARE(columns[2].FieldName, QString());
}

void TestGridRoutines::fillWithRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("all rows") << int(std::size(kCars));
}

void TestGridRoutines::fillWithRows()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    QFETCH(int, rows);
    StringGrid grid;
    // The tester checks that the model's signals and counts stay consistent while the fill shrinks
    // and rewrites the grid, reporting failures through QtTest.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    grid.setRowCount(9); // more rows than the fill brings

    SqlQuery q;
    prepareCars(q, rows);
    FillGridFromDataSet(&grid, q, 1, columns);

    // Nine rows shrink to the title row plus one per record; the model counts the records only.
    QCOMPARE(grid.rowCount(), rows + 1);
    QCOMPARE(grid.model()->rowCount(), rows);
    const QStringList names = {QStringLiteral("OldCarNo"), QStringLiteral("ShowAmt"),
                               QStringLiteral("ShowDay"), QStringLiteral("Gender")};
    // Field names are recorded from column 1 on, in select order; column 0, the row numbers, gets
    // none.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(columns[std::size_t(i + 1)].FieldName, names.at(i));
    QCOMPARE(columns[0].FieldName, QString());
    for (int r = 1; r <= rows; ++r) {
        const Car &car = kCars[r - 1];
        QCOMPARE(grid.cells(0, r), QString::number(r));
        QCOMPARE(grid.cells(1, r), QString::fromUtf8(car.carNo));
        QCOMPARE(grid.cells(2, r), QString::fromUtf8(car.amt)); // raw, formatted only when drawn
        QCOMPARE(grid.cells(3, r), QString::fromUtf8(car.showDay));
        QCOMPARE(grid.cells(4, r), QString::fromUtf8(car.gender));
        // Model (r - 1, 0) is grid cell (1, r), and the vertical header gives the row number.
        QCOMPARE(grid.model()->data(grid.model()->index(r - 1, 0)).toString(), QString::fromUtf8(car.carNo));
        QCOMPARE(grid.model()->headerData(r - 1, Qt::Vertical).toString(), QString::number(r));
    }
    // The fill reads the query to its end.
    QVERIFY(q.eof());
}

void TestGridRoutines::fillFromColumnZeroWritesNoRowNumbers()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    SqlQuery q;
    prepareCars(q, 2);
    // startCol 0 puts the first field in column 0: no row numbers, fields 0 to 3 in columns 0 to
    // 3, and column 4 left empty.
    FillGridFromDataSet(&grid, q, 0, columns);

    QCOMPARE(columns[0].FieldName, QStringLiteral("OldCarNo"));
    QCOMPARE(columns[3].FieldName, QStringLiteral("Gender"));
    QCOMPARE(grid.cells(0, 1), QString::fromUtf8(kCars[0].carNo));
    QCOMPARE(grid.cells(0, 2), QString::fromUtf8(kCars[1].carNo));
    QCOMPARE(grid.cells(3, 2), QString::fromUtf8(kCars[1].gender));
    QCOMPARE(grid.cells(4, 1), QString());
}

void TestGridRoutines::fieldsBeyondColumnCountAreKept()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    // Three laid-out columns for four fields, with a five-entry columns array to record them.
    constexpr GridColumn table[] = {
        {0, {}, {}, 30}, {1, {}, u"차량번호", 90}, {2, {}, u"금액", 90, gvLeft, gvInt}};
    SetGridColumns(columns, table);
    InitGridColumns(&grid, columns, 3);
    SqlQuery q;
    prepareCars(q, 3);
    // Fields go to columns 1 to 4, and 3 and 4 are past the grid's column count.
    FillGridFromDataSet(&grid, q, 1, columns);

    // The fill adds no columns: the grid stays at 3 and the model at 2, without the row-number
    // column.
    QCOMPARE(grid.colCount(), 3);
    QCOMPARE(grid.model()->columnCount(), 2);
    const int gender = FindGridColumn(columns, QStringLiteral("Gender"));
    QCOMPARE(gender, 4);
    // Cells past colCount still hold their fetched text, and can be read back at the index
    // FindGridColumn returns.
    QCOMPARE(grid.cells(gender, 2), QString::fromUtf8(kCars[1].gender));
    QCOMPARE(grid.cells(3, 3), QString::fromUtf8(kCars[2].showDay));
}

void TestGridRoutines::fillByFieldNamePlacesByTable()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    StringGrid grid;
    std::array<TGridValue, 6> columns;
    layOut(grid, columns);
    // The user moved the columns: the table records the fields in another order; ShowAmt has no column.
    columns[1].FieldName = QStringLiteral("ShowDay");
    columns[2].FieldName = QStringLiteral("Gender");
    columns[3].FieldName = QStringLiteral("OldCarNo");
    columns[4].FieldName = QStringLiteral("Other");
    columns[5].FieldName = QStringLiteral("ShowAmt"); // outside startCol .. startCol + fields - 1
    // Kept so the end of the test can show that FillGridByFieldName leaves the field names
    // unchanged.
    const std::array<TGridValue, 6> before = columns;
    grid.setRowCount(2);
    grid.setCells(4, 1, QStringLiteral("stale"));

    SqlQuery q;
    prepareCars(q, 2);
    // Four fields from startCol 1 means columns 1 to 4 are searched, and each field goes to the
    // column named for it there.
    FillGridByFieldName(&grid, q, 1, columns);

    QCOMPARE(grid.rowCount(), 3);
    for (int r = 1; r <= 2; ++r) {
        const Car &car = kCars[r - 1];
        QCOMPARE(grid.cells(0, r), QString::number(r));
        QCOMPARE(grid.cells(1, r), QString::fromUtf8(car.showDay));
        QCOMPARE(grid.cells(2, r), QString::fromUtf8(car.gender));
        QCOMPARE(grid.cells(3, r), QString::fromUtf8(car.carNo));
        QCOMPARE(grid.cells(5, r), QString());
    }
    QCOMPARE(grid.cells(4, 1), QStringLiteral("stale")); // no field went there
    for (std::size_t i = 0; i < columns.size(); ++i)
        QCOMPARE(columns[i].FieldName, before[i].FieldName);
}

// Writes between beginUpdate and endUpdate are announced together at endUpdate (see
// updateRefreshesWhatItWrote).
void TestGridRoutines::hiddenColumnsStayHiddenWhenRowsChange()
{
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    grid.setRowCount(3);
    grid.beginUpdate();
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            grid.setCells(c, r, QStringLiteral("%1/%2").arg(c).arg(r));
    grid.endUpdate();
    // Shrinking to one row and growing back to 50 must not show hidden columns again or lose
    // widths.
    ClearGridToOneRow(&grid);
    grid.setRowCount(50);

    // Grid column 2 still reports width 0 and its header section 1 stays hidden, while section 2
    // keeps column 3's 110 px.
    QCOMPARE(grid.colWidths(2), 0);
    QVERIFY(grid.horizontalHeader()->isSectionHidden(1));
    QCOMPARE(grid.horizontalHeader()->sectionSize(2), 110);
    // The row numbers are shown through the vertical header: width 0 for column 0 hides that
    // header, and colWidths still reports 0.
    grid.setColWidths(0, 0);
    QVERIFY(grid.verticalHeader()->isHidden());
    QCOMPARE(grid.colWidths(0), 0);
}

void TestGridRoutines::clearGridFromKeepsRowsWithoutReset()
{
    StringGrid grid;
    grid.setColCount(6);
    grid.setRowCount(5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            grid.setCells(c, r, QStringLiteral("x"));
    // A height set in a row that will be cleared, to see whether it is reset.
    grid.setRowHeights(3, 40);

    // Clear from column 3 and row 2 without reset: only cells at or past both are blanked, and the
    // row count stays.
    ClearGridFrom(&grid, 3, 2, false);

    QCOMPARE(grid.rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
            const bool blanked = c >= 3 && r >= 2;
            QCOMPARE(grid.cells(c, r), blanked ? QString() : QStringLiteral("x"));
        }
    // Row 3, inside the cleared block, is back at the default height.
    QCOMPARE(grid.rowHeights(3), grid.defaultRowHeight());
}

void TestGridRoutines::clearGridFromWithReset()
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(6);
    grid.setCells(1, 0, QStringLiteral("제목"));
    grid.setCells(2, 4, QStringLiteral("x"));
    // The current row is set to 4, beyond where the grid will end.
    grid.setRow(4);

    // Reset cuts the grid to the title row plus one row, numbers that row 1 even though column 0
    // was cleared, keeps the titles and moves the current cell to (1, 1).
    ClearGridFrom(&grid, 0, 1, true);

    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cells(0, 1), QStringLiteral("1"));
    QCOMPARE(grid.cells(1, 1), QString());
    QCOMPARE(grid.cells(1, 0), QStringLiteral("제목"));
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    grid.setRowCount(6);
    QCOMPARE(grid.cells(2, 4), QString()); // discarded rows do not come back
}

void TestGridRoutines::updateRefreshesWhatItWrote_data()
{
    QTest::addColumn<QList<QPoint>>("writes"); // (col, row)
    QTest::addColumn<bool>("again");           // the cells hold the written text before the update
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("columnHeads");
    QTest::addColumn<int>("rowHeads");
    // Any number of data cells come as one dataChanged.
    QTest::newRow("data cells") << QList<QPoint>{{2, 3}, {1, 1}} << false << 1 << 0 << 0;
    // A title cell (row 0, column above 0) gives one horizontal header change.
    QTest::newRow("a column title") << QList<QPoint>{{2, 0}} << false << 0 << 1 << 0;
    // Row-number cells (column 0, row above 0) give one vertical header change.
    QTest::newRow("row numbers") << QList<QPoint>{{0, 1}, {0, 2}} << false << 0 << 0 << 1;
    QTest::newRow("all three") << QList<QPoint>{{0, 1}, {3, 0}, {5, 4}} << false << 1 << 1 << 1;
    // (0, 0) is neither a model cell nor a header, so it sends no signal.
    QTest::newRow("corner only") << QList<QPoint>{{0, 0}} << false << 0 << 0 << 0;
    // Column 8 and row 9 lie outside the 6-by-5 grid and send no signal, yet the test still reads
    // the written text back from them.
    QTest::newRow("beyond the grid") << QList<QPoint>{{8, 2}, {2, 9}} << false << 0 << 0 << 0;
    // Headers written again as they are change nothing; data cells are refreshed all the same.
    QTest::newRow("same headers") << QList<QPoint>{{0, 1}, {3, 0}} << true << 0 << 0 << 0;
    QTest::newRow("same headers, data cells") << QList<QPoint>{{0, 1}, {3, 0}, {5, 4}} << true << 1 << 0 << 0;
}

void TestGridRoutines::updateRefreshesWhatItWrote()
{
    QFETCH(QList<QPoint>, writes);
    QFETCH(bool, again);
    QFETCH(int, cells);
    QFETCH(int, columnHeads);
    QFETCH(int, rowHeads);
    StringGrid grid;
    grid.setColCount(6);
    grid.setRowCount(5);
    // For the "again" rows the same text is written first, outside the batch, so the batched
    // writes change nothing.
    if (again) {
        for (const QPoint &p : writes)
            grid.setCells(p.x(), p.y(), QStringLiteral("새 값"));
    }
    QSignalSpy data(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy heads(grid.model(), &QAbstractItemModel::headerDataChanged);
    grid.beginUpdate();
    for (const QPoint &p : writes)
        grid.setCells(p.x(), p.y(), QStringLiteral("새 값"));
    QCOMPARE(data.count() + heads.count(), 0); // nothing before the update ends
    grid.endUpdate();
    QCOMPARE(data.count(), cells);
    int horizontal = 0, vertical = 0;
    for (const QList<QVariant> &signal : heads)
        ++(signal.at(0).value<Qt::Orientation>() == Qt::Horizontal ? horizontal : vertical);
    QCOMPARE(horizontal, columnHeads);
    QCOMPARE(vertical, rowHeads);
    for (const QPoint &p : writes) {
        QCOMPARE(grid.cells(p.x(), p.y()), QStringLiteral("새 값"));
        if (p.y() == 0 && p.x() > 0)
            QCOMPARE(grid.model()->headerData(p.x() - 1, Qt::Horizontal).toString(), QStringLiteral("새 값"));
    }
}

void TestGridRoutines::utf8WriteIsFromUtf8_data()
{
    QTest::addColumn<int>("col");          // 0: a row-number cell
    QTest::addColumn<QString>("before");   // the cell's text before the write
    QTest::addColumn<bool>("shared");      // a copy of that text is held outside the grid
    QTest::addColumn<QByteArray>("bytes"); // written; a null array stands for NULL
    QTest::addColumn<int>("refreshes");
    const QString longer = QStringLiteral("서울12가3456 쏘나타 DN8 프리미엄");
    QTest::newRow("ascii into an empty cell")
        << 1 << QString() << false << QByteArray("KMHBENCH000000001") << 1;
    QTest::newRow("korean over a longer text") << 1 << longer << false << QByteArray("매도") << 1;
    QTest::newRow("korean over a shorter text")
        << 1 << QStringLiteral("a") << false << QByteArray("제시(고객)") << 1;
    QTest::newRow("over a shared text") << 1 << longer << true << QByteArray("반환") << 1;
    QTest::newRow("as long as the text before")
        << 1 << QStringLiteral("매도") << false << QByteArray("반환") << 1;
    QTest::newRow("as long as a shared text")
        << 1 << QStringLiteral("매도") << true << QByteArray("반환") << 1;
    // 300 ASCII bytes followed by a three-byte character.
    QTest::newRow("longer than a cell text") << 1 << longer << false << QByteArray(300, 'k') + "가" << 1;
    // A four-byte sequence decodes to a surrogate pair, two QChars from four bytes.
    QTest::newRow("four-byte character")
        << 1 << QStringLiteral("abcd") << false << QByteArray("\xF0\x9F\x9A\x97x") << 1;
    QTest::newRow("leading byte order mark") << 1 << longer << false << QByteArray("\xEF\xBB\xBF가") << 1;
    // Malformed bytes: the expected text is whatever QString::fromUtf8 makes of them, so
    // setRowUtf8 must decode them exactly as fromUtf8 does.
    QTest::newRow("broken sequence at the end") << 1 << longer << false << QByteArray("x\xEC\x95") << 1;
    QTest::newRow("lone continuation byte") << 1 << longer << false << QByteArray("\x80\xC0\xAF") << 1;
    QTest::newRow("empty text") << 1 << longer << false << QByteArray("") << 1;
    // A null view must leave a null string, not merely an empty one; the isNull check below tells
    // the two apart.
    QTest::newRow("null over a shared text") << 1 << longer << true << QByteArray() << 1;
    // Writing a row number with the same text sends no signal; a changed number sends one header
    // change.
    QTest::newRow("row number again") << 0 << QStringLiteral("17") << false << QByteArray("17") << 0;
    QTest::newRow("row number changed") << 0 << QStringLiteral("17") << true << QByteArray("18") << 1;
}

void TestGridRoutines::utf8WriteIsFromUtf8()
{
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(bool, shared);
    QFETCH(QByteArray, bytes);
    QFETCH(int, refreshes);
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setCells(col, 2, QString(before.constData(), before.size())); // a buffer of the cell's own
    // Read before the write; for the "shared" rows it must still hold the old text afterwards.
    const QString held = shared ? grid.cells(col, 2) : QString();
    // Keeps null and empty apart: a null array gives a default view, and an empty one gives a view
    // of length 0.
    const QByteArrayView view = bytes.isNull() ? QByteArrayView() : QByteArrayView(bytes);
    QSignalSpy data(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy heads(grid.model(), &QAbstractItemModel::headerDataChanged);

    // One column and one text, the smallest row write.
    grid.setRowUtf8(2, std::array{col}, std::array{view});

    const QString expected = QString::fromUtf8(view);
    QCOMPARE(grid.cells(col, 2), expected);
    // Nullness is compared on its own because QString equality treats null and empty as equal.
    QCOMPARE(grid.cells(col, 2).isNull(), expected.isNull());
    if (shared)
        QCOMPARE(held, before);
    QCOMPARE(data.count() + heads.count(), refreshes);
}

// One row written at once: as the cell writes in order (skipped, repeated, row-number and hidden
// columns), announced as one refresh of the row and the row number's own.
void TestGridRoutines::rowWriteIsCellWrites()
{
    StringGrid grid;
    grid.setColCount(5);
    grid.setRowCount(3);
    grid.setCells(2, 1, QStringLiteral("둘"));
    grid.setCells(4, 1, QStringLiteral("넷"));
    // -1 is skipped, column 3 is written twice, column 0 takes the row number, and 7 lies past the
    // five columns.
    const QList<int> cols = {3, -1, 0, 3, 7, 1};
    const QList<QByteArray> bytes = {"first", "skipped", "1", "제시(고객)", "beyond", "KMH"};
    std::vector<QByteArrayView> texts(bytes.begin(), bytes.end());
    QSignalSpy data(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy heads(grid.model(), &QAbstractItemModel::headerDataChanged);

    grid.setRowUtf8(1, cols, texts);

    // Column 3 shows the later of its two writes, 2 and 4 keep their earlier texts, 5 and 6 were
    // never written, and 7 holds beyond.
    const QStringList expected = {QStringLiteral("1"),
                                  QStringLiteral("KMH"),
                                  QStringLiteral("둘"),
                                  QStringLiteral("제시(고객)"),
                                  QStringLiteral("넷"),
                                  QString(),
                                  QString(),
                                  QStringLiteral("beyond")};
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(grid.cells(c, 1), expected.at(c));
    // One dataChanged covering model (0, 0) to (0, 2), that is grid row 1, columns 1 to 3: the
    // written cells inside the model. Column 7 lies outside the model and widens nothing.
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex(), grid.model()->index(0, 0));
    QCOMPARE(data.at(0).at(1).toModelIndex(), grid.model()->index(0, 2));
    // The row number going from empty to 1 is the one header change.
    QCOMPARE(heads.count(), 1);
}

// A fill over a grid holding other rows: every cell holds the new text whatever it held before, a
// text read from the grid before the fill keeps its value, and a zero-filled number shows as its value.
void TestGridRoutines::refillOverLongerAndShorterTexts()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    StringGrid grid;
    std::array<TGridValue, 6> columns;
    layOut(grid, columns);
    const int rows = int(std::size(kCars));
    const QString address = GridSample::Address.toString();
    // Three more rows than the fill brings, with cells holding either the long sample text or a
    // single letter, row by row, so the new texts replace both longer and shorter ones.
    grid.setRowCount(rows + 3);
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 1; c < 6; ++c)
            grid.setCells(c, r, r % 2 ? address : QStringLiteral("x"));
    }
    // A copy read before the fill, which the fill must leave unchanged.
    const QString held = grid.cells(1, 1);

    // Five fields: the fifth, the zero-filled Code, goes to columns[5], beyond the five laid-out
    // columns.
    SqlQuery q(*m_db, QStringLiteral("SELECT C.OldCarNo, C.ShowAmt, C.ShowDay, C.Gender, K.Code FROM Car C "
                                     "JOIN Code K ON K.Seq = C.Seq ORDER BY C.Seq"));
    FillGridFromDataSet(&grid, q, 1, columns);

    QCOMPARE(grid.rowCount(), rows + 1);
    for (int r = 1; r <= rows; ++r) {
        const Car &car = kCars[r - 1];
        QCOMPARE(grid.cells(1, r), QString::fromUtf8(car.carNo));
        QCOMPARE(grid.cells(2, r), QString::fromUtf8(car.amt));
        QCOMPARE(grid.cells(3, r), QString::fromUtf8(car.showDay));
        QCOMPARE(grid.cells(4, r), QString::fromUtf8(car.gender));
        // Code shows as its value, r * 7, so row 1 shows 7 with no padding zeros.
        QCOMPARE(grid.cells(5, r), QString::number(r * 7));
    }
    QCOMPARE(held, address);
}

void TestGridRoutines::fieldsOfOneColumnLastWins_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("shown");
    // Code is zero-filled: its text is made from the value, the plate's is decoded as fetched.
    QTest::newRow("made text last") << QStringLiteral("C.OldCarNo, K.Code AS OldCarNo")
                                    << QStringLiteral("7");
    // The plate fetched last overwrites the 7 written for the first field.
    QTest::newRow("fetched text last")
        << QStringLiteral("K.Code AS OldCarNo, C.OldCarNo") << QString::fromUtf8(kCars[0].carNo);
}

void TestGridRoutines::fieldsOfOneColumnLastWins()
{
    if (!needDb())
        QSKIP(qPrintable(m_dbWhy));
    QFETCH(QString, select);
    QFETCH(QString, shown);
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    // Only column 1 has a field name; both select fields are named OldCarNo, both go there in
    // select order, and the last one written stays.
    columns[1].FieldName = QStringLiteral("OldCarNo");
    SqlQuery q(
        *m_db,
        QStringLiteral("SELECT %1 FROM Car C JOIN Code K ON K.Seq = C.Seq WHERE C.Seq = 1").arg(select));
    FillGridByFieldName(&grid, q, 1, columns);
    QCOMPARE(grid.cells(1, 1), shown);
    // Nothing lands in column 2 by position: placement is by name alone.
    QCOMPARE(grid.cells(2, 1), QString());
}

void TestGridRoutines::selectedCellGetsSelectionColour()
{
    StringGrid grid;
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    grid.setRowCount(3);
    grid.setCells(1, 1, QStringLiteral("12가3456"));
    grid.setCells(3, 2, QStringLiteral("20240105"));
    const QColor handlerColour(Qt::green);
    int fixedCalls = 0;
    // The handler sets a green brush before DrawGridCell and counts any call for the title row or
    // the row-number column.
    grid.setDrawCellHandler([&](int col, int row, const QRect &rect, GridDrawState state) {
        if (col == 0 || row == 0)
            ++fixedCalls;
        grid.canvas()->setBrush(handlerColour);
        DrawGridCell(&grid, col, row, rect, state, columns);
    });
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Makes (3, 2) the current cell.
    grid.setRow(2);
    grid.setCol(3);

    const QImage image = grid.viewport()->grab().toImage();
    const QRect selected = grid.cellRect(3, 2);
    const QRect other = grid.cellRect(1, 1);
    QVERIFY(selected.isValid() && other.isValid());
    // Offset (1, 1) samples inside the cell, off its border. The current cell is painted in
    // GridSelectedColor despite the handler's brush, while another cell keeps the brush.
    QCOMPARE(image.pixelColor(selected.topLeft() + QPoint(1, 1)), GridSelectedColor());
    QCOMPARE(image.pixelColor(other.topLeft() + QPoint(1, 1)), handlerColour);
    // Title and row-number cells are drawn by the headers, never through the handler.
    QCOMPARE(fixedCalls, 0);
}

void TestGridRoutines::movedColumnTakesItsCells()
{
    StringGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::array<TGridValue, 5> columns;
    layOut(grid, columns);
    grid.setRowCount(2);
    for (int c = 1; c < 5; ++c)
        grid.setCells(c, 1, QStringLiteral("v%1").arg(c));
    QList<int> moves;
    connect(&grid, &StringGrid::columnMoved, this, [&](int from, int to) { moves << from << to; });
    grid.setColumnMoving(true);

    grid.horizontalHeader()->moveSection(0, 3); // the user drags column 1 onto column 4

    // The move from header section 0 to 3 is reported in grid indexes, 1 to 4.
    QCOMPARE(moves, (QList<int>{1, 4}));
    const QStringList titles = {QStringLiteral("금액"), QStringLiteral("제시일"), QStringLiteral("성별"),
                                QStringLiteral("차량번호")};
    const QList<int> widths = {0, 110, 60, 120};
    // The grid moves the titles, widths and cells itself and puts each section back at its own
    // visual place, so visual order again equals logical order.
    for (int c = 1; c < 5; ++c) {
        QCOMPARE(grid.cells(c, 0), titles.at(c - 1));
        QCOMPARE(grid.colWidths(c), widths.at(c - 1));
        QCOMPARE(grid.horizontalHeader()->visualIndex(c - 1), c - 1);
    }
    QCOMPARE(grid.cells(4, 1), QStringLiteral("v1"));
    QCOMPARE(grid.cells(1, 1), QStringLiteral("v2"));
    // The width-0 amount column is now section 0 and still hidden; the plate column, now section
    // 3, is shown.
    QVERIFY(grid.horizontalHeader()->isSectionHidden(0));
    QVERIFY(!grid.horizontalHeader()->isSectionHidden(3));
}

// The control kit and uic set and read these by name.
void TestGridRoutines::propertiesByName()
{
    StringGrid grid;
    // setProperty returns true only for a declared property; an unknown name would become a
    // dynamic property and return false.
    QVERIFY(grid.setProperty("Tag", 7));
    QVERIFY(grid.setProperty("Hint", QStringLiteral("차량 목록")));
    QVERIFY(grid.setProperty("Color", QColor(0xE7, 0xEE, 0xE7)));
    QVERIFY(grid.setProperty("colCount", 9));
    QVERIFY(grid.setProperty("rowCount", 3));
    QCOMPARE(grid.tag(), 7);
    QCOMPARE(grid.hint(), QStringLiteral("차량 목록"));
    QCOMPARE(grid.property("Color").value<QColor>(), QColor(0xE7, 0xEE, 0xE7));
    QCOMPARE(grid.colCount(), 9);
    QCOMPARE(grid.rowCount(), 3);
}

// QTEST_MAIN supplies main with an application object for the widgets; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGridRoutines)
#include "tst_gridroutines.moc"
