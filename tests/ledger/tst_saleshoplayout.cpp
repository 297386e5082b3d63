/*
 * Qt Test cases that check the SaleShopLayout functions without showing a window. ColumnsFor and
 * FieldsFor give each association code's column table and field list. MarksFor turns a date into
 * yyyyMMdd cut-off strings. ColoursFor takes a row, a field, the selection flag, those marks and
 * the current time, and returns a cell's background and text colour. Column c of a layout is tied
 * to entry c-1 of its field list, and the colour tests fix today at 2024-06-15, so each expected
 * colour follows from the "mid month" marks.
 */
#include "inspection/CarCheckLedgerEntry.h"
#include "ledger/SaleShopLayout.h"

#include <QApplication>
#include <QTest>

using namespace SaleShopLayout;

// The ledger grid's layouts, the date marks of its colours and the colour rules, without a window.
class TestSaleShopLayout : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void fieldListsFitTheLayouts();
    void marks_data();
    void marks();
    void colours_data();
    void colours();
    void selectedRowColours_data();
    void selectedRowColours();
    void legend();
};

// Each row gives an association code, the last column that must have a width, one column to
// inspect, and the title, width and field expected there; a width of 0 marks a hidden column.
void TestSaleShopLayout::layouts_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<int>("lastVisible");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("field");
    QTest::newRow("13 col 5") << "13" << 36 << 5 << "신차량번호" << 80 << "NewCarNo";
    QTest::newRow("13 col 36") << "13" << 36 << 36 << "계산서구분" << 60 << "TaxGbn";
    // Column 37 lies past layout 13's last visible column 36, so it keeps a title and a field but
    // must have width 0.
    QTest::newRow("13 col 37 hidden") << "13" << 36 << 37 << "조합번호" << 0 << "BaseNo";
    QTest::newRow("12 col 20") << "12" << 40 << 20 << "성능점검일" << 70 << "CarCheckDay";
    QTest::newRow("12 col 21") << "12" << 40 << 21 << "성능번호" << 80 << "CarCheckNo";
    QTest::newRow("12 col 40") << "12" << 40 << 40 << "보험회사" << 70 << "InsureCompany";
    QTest::newRow("12 col 41 counters hidden") << "12" << 40 << 41 << "매도인주민번호" << 0 << "JesiCount";
    QTest::newRow("11 col 1") << "11" << 43 << 1 << "제시일" << 70 << "ShowDay";
    QTest::newRow("11 col 43") << "11" << 43 << 43 << "계산서구분" << 60 << "TaxGbn";
    // Codes 11, 99 and 80 all expect 43 visible columns.
    QTest::newRow("99 col 20") << "99" << 43 << 20 << "보험회사" << 70 << "InsureCompany";
    QTest::newRow("80 col 44 hidden") << "80" << 43 << 44 << "제시" << 0 << "JesiCount";
    QTest::newRow("80 col 60 hidden") << "80" << 43 << 60 << "취득세 감면 징수금납부여부" << 0 << "RegiPayYN";
}

void TestSaleShopLayout::layouts()
{
    QFETCH(QString, gov);
    QFETCH(int, lastVisible);
    QFETCH(int, col);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(QString, field);
    // Column 0 must be 30 wide in every layout under test.
    const SaleShopColumns columns = ColumnsFor(gov);
    QCOMPARE(columns[0].Width, 30);
    QCOMPARE(columns[size_t(col)].Title, title);
    QCOMPARE(columns[size_t(col)].Width, width);
    // The field list is zero-based while columns start at 1, so column 5 of layout 13 reads index
    // 4, NewCarNo.
    QCOMPARE(FieldsFor(gov).value(col - 1), field);
    // Every column from 1 up must be visible exactly when it is at or before lastVisible, and no
    // column carries its own FieldName; field names come only from FieldsFor.
    for (int c = 1; c < SaleShopColumnCount; ++c) {
        QVERIFY2((columns[size_t(c)].Width > 0) == (c <= lastVisible), qPrintable(QString::number(c)));
        QVERIFY(columns[size_t(c)].FieldName.isEmpty());
    }
}

void TestSaleShopLayout::fieldListsFitTheLayouts()
{
    // The three lists differ in length (60, 57 and 59), so the same field can sit in a different
    // column in each layout.
    QCOMPARE(FieldsFor("80").size(), 60);
    QCOMPARE(FieldsFor("12").size(), 57);
    QCOMPARE(FieldsFor("13").size(), 59);
    for (const QString gov : {"80", "12", "13"}) {
        const QStringList fields = FieldsFor(gov);
        // A set built from the list has the same size only when no field name repeats.
        QCOMPARE(QSet<QString>(fields.begin(), fields.end()).size(), fields.size());
        // The ledger and the inspection entry read the state from one column in every layout.
        QCOMPARE(int(fields.indexOf(QStringLiteral("State"))) + 1, SaleShopStateColumn);
        QCOMPARE(CarCheckLedgerEntry::StateColumn, SaleShopStateColumn);
        // A visible column shows the same presentation for its field in every layout.
        const SaleShopColumns mine = ColumnsFor(gov), other = ColumnsFor("80");
        const QStringList otherFields = FieldsFor("80");
        for (int c = 1; c < SaleShopColumnCount; ++c) {
            // Hidden columns are skipped; only visible ones must match layout 80.
            if (mine[size_t(c)].Width == 0)
                continue;
            // o is the 1-based column of the same field in layout 80; indexOf gives -1 for a
            // missing field, so o becomes 0 and the check below fails.
            const int o = int(otherFields.indexOf(fields.value(c - 1))) + 1;
            QVERIFY(o > 0 && other[size_t(o)].Width > 0);
            QCOMPARE(mine[size_t(c)].Title, other[size_t(o)].Title);
            QCOMPARE(mine[size_t(c)].Width, other[size_t(o)].Width);
            QCOMPARE(mine[size_t(c)].Format, other[size_t(o)].Format);
        }
    }
}

// Each row gives a day and the expected yyyyMMdd marks: 30 days ahead, then 23, 35, 6 and 120
// months back.
void TestSaleShopLayout::marks_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("plus30");
    QTest::addColumn<QString>("minus23");
    QTest::addColumn<QString>("minus35");
    QTest::addColumn<QString>("minus6");
    QTest::addColumn<QString>("minus120");
    // The 23- and 35-month marks count from the day before: 2024-06-14 minus 23 months is
    // 20220714. The 6- and 120-month marks and the 30-day mark count from today itself, for
    // example 2024-06-15 plus 30 days is 20240715.
    QTest::newRow("mid month") << QDate(2024, 6, 15) << "20240715"
                               << "20220714"
                               << "20210714"
                               << "20231215"
                               << "20140615";
    // Month ends keep the last day of the shorter month.
    QTest::newRow("month end") << QDate(2024, 3, 31) << "20240430"
                               << "20220430"
                               << "20210430"
                               << "20230930"
                               << "20140331";
    // On the 1st the mark goes from the last day of the month before.
    QTest::newRow("the 1st") << QDate(2024, 3, 1) << "20240331"
                             << "20220329"
                             << "20210329"
                             << "20230901"
                             << "20140301";
}

void TestSaleShopLayout::marks()
{
    QFETCH(QDate, today);
    // MarksFor takes only the date, so all five marks depend on nothing else.
    const DateMarks m = MarksFor(today);
    QTEST(m.dayPlus30, "plus30");
    QTEST(m.monthMinus23, "minus23");
    QTEST(m.monthMinus35, "minus35");
    QTEST(m.monthMinus6, "minus6");
    QTEST(m.monthMinus120, "minus120");
}

// Each row gives an association code, a row as a field-to-text map, the cell's field, and the
// expected background and text colours.
void TestSaleShopLayout::colours_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    const QColor white(Qt::white), black(Qt::black), purple(128, 0, 128), maroon(128, 0, 0), red(255, 0, 0),
        blue(0, 0, 255), fuchsia(255, 0, 255);
    // Today is 2024-06-15 (marks of the "mid month" row above).
    const QVariantMap stock{{"State", "제시(상사)"}, {"CarKind", "승용"}, {"ShowDay", "20220601"}};
    // ShowDay 20220601 is before the 23-month mark 20220714, so a passenger car in 제시(상사) state
    // counts as overdue and turns purple with white text.
    QTest::newRow("stock 24 months: purple") << "80" << stock << "State" << purple << white;
    QVariantMap paid = stock;
    paid["RegiPayYN"] = "Y";
    // Setting RegiPayYN to "Y" removes the overdue colour.
    QTest::newRow("tax paid: not overdue") << "80" << paid << "State" << white << black;
    QVariantMap sold = stock;
    sold["SaleNo"] = "12";
    // A non-empty SaleNo also removes the overdue colour.
    QTest::newRow("sold: not overdue") << "80" << sold << "State" << white << black;
    QVariantMap consigned = stock;
    consigned["State"] = "제시(고객)";
    QTest::newRow("consigned never purple") << "80" << consigned << "State" << white << black;
    const QVariantMap truck30{{"State", "미이전"}, {"CarKind", "화물"}, {"ShowDay", "20211215"}};
    // Trucks are measured against the 35-month mark 20210714, and 20211215 is later, so the row
    // stays plain.
    QTest::newRow("truck 30 months") << "80" << truck30 << "State" << white << black;
    QVariantMap truck36 = truck30;
    truck36["ShowDay"] = "20210615";
    // Moving ShowDay to 20210615, before 20210714, makes the truck overdue.
    QTest::newRow("truck 36 months") << "80" << truck36 << "State" << purple << white;
    QVariantMap noKind = stock;
    noKind["CarKind"] = "";
    // The Km cell turns purple as well, so in layout 80 the overdue colour reaches cells other
    // than State.
    QTest::newRow("no kind counts as passenger") << "80" << noKind << "Km" << purple << white;
    const QVariantMap expiring{{"State", "제시(고객)"}, {"ShowDay", "20240501"}, {"CheckEndDay", "20240710"}};
    // CheckEndDay 20240710 falls before the 30-day mark 20240715, which gives red text on white.
    QTest::newRow("inspection ends: red") << "80" << expiring << "Km" << white << red;
    const QVariantMap check106{{"State", "제시(고객)"}, {"ShowDay", "20240501"}, {"CarCheckDay", "20240301"}};
    // From 2024-03-01 to 2024-06-15 is 31+30+31+14 = 106 days, which gives maroon text; at 105
    // days the text stays black.
    QTest::newRow("record 106 days: maroon") << "80" << check106 << "Km" << white << maroon;
    QVariantMap check105 = check106;
    check105["CarCheckDay"] = "20240302";
    QTest::newRow("record 105 days") << "80" << check105 << "Km" << white << black;
    QVariantMap recordAndInsurance = check105;
    recordAndInsurance["InsureEndDay"] = "20240616";
    // A CarCheckDay that is present keeps the insurance blue away, even though InsureEndDay is
    // tomorrow.
    QTest::newRow("record blocks the insurance blue") << "80" << recordAndInsurance << "Km" << white << black;
    QVariantMap insurance = recordAndInsurance;
    insurance.remove("CarCheckDay");
    QTest::newRow("insurance ends: blue") << "80" << insurance << "Km" << white << blue;
    QVariantMap badDay = check106;
    badDay["CarCheckDay"] = "20240231";
    badDay["InsureEndDay"] = "20240616";
    // 20240231 is not a real date, so there is no maroon, and because the field is present it
    // still blocks the insurance blue.
    QTest::newRow("no date colours nothing") << "80" << badDay << "Km" << white << black;
    // Association 13 colours single cells, white text on the colour.
    QTest::newRow("13 overdue ShowDay") << "13" << stock << "ShowDay" << maroon << white;
    QTest::newRow("13 overdue other cell") << "13" << stock << "State" << white << black;
    // In layout 13, 106 days gives no colour, while 110 days (2024-02-26 to 2024-06-15 in a leap
    // year) gives a blue cell.
    QTest::newRow("13 record 106 days") << "13" << check106 << "CarCheckDay" << white << black;
    QVariantMap check110 = check106;
    check110["CarCheckDay"] = "20240226";
    QTest::newRow("13 record 110 days: blue") << "13" << check110 << "CarCheckDay" << blue << white;
    QTest::newRow("13 inspection ends") << "13" << expiring << "CheckEndDay" << red << white;
    const QVariantMap soldOld{{"State", "매도"}, {"ShowDay", "20231110"}, {"FirstDay", "20200101"}};
    // A sold row shown on 20231110 is before the 6-month mark 20231215, so its FirstDay cell turns
    // fuchsia.
    QTest::newRow("13 sold shown 7 months: fuchsia") << "13" << soldOld << "FirstDay" << fuchsia << white;
    const QVariantMap petrol{
        {"State", "제시(상사)"}, {"ShowDay", "20240501"}, {"Gas", "가솔린"}, {"FirstDay", "20130101"}};
    // FirstDay 20130101 is older than the 120-month mark 20140615; the petrol row still stays
    // plain, and only the diesel row below turns fuchsia.
    QTest::newRow("13 old petrol") << "13" << petrol << "FirstDay" << white << black;
    QVariantMap diesel = petrol;
    diesel["Gas"] = "경유";
    QTest::newRow("13 old diesel: fuchsia") << "13" << diesel << "FirstDay" << fuchsia << white;
}

void TestSaleShopLayout::colours()
{
    QFETCH(QString, gov);
    QFETCH(QVariantMap, row);
    QFETCH(QString, field);
    const QDate today(2024, 6, 15);
    // The lambda returns an empty string for a field missing from the map, because a default
    // QVariant converts to an empty string. The row is not selected, and the time is 10:00 on the
    // fixed day.
    const CellColours c = ColoursFor(
        gov, [&row](const QString &f) { return row.value(f).toString(); }, field, false, MarksFor(today),
        QDateTime(today, QTime(10, 0)));
    QTEST(c.background, "background");
    QTEST(c.text, "text");
}

// When infoBackground is true, the expected background is the palette's tooltip colour, so the
// QColor column is left invalid and is not used.
void TestSaleShopLayout::selectedRowColours_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("infoBackground"); // else the rule's own background
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    const QColor black(Qt::black), white(Qt::white), purple(128, 0, 128), maroon(128, 0, 0), red(255, 0, 0);
    const QVariantMap plain{{"State", "제시(고객)"}, {"ShowDay", "20240501"}};
    QTest::newRow("plain row") << "80" << plain << "Km" << true << QColor() << black;
    QVariantMap check106 = plain;
    check106["CarCheckDay"] = "20240301";
    QTest::newRow("coloured text stays") << "80" << check106 << "Km" << true << QColor() << maroon;
    const QVariantMap stock{{"State", "제시(상사)"}, {"CarKind", "승용"}, {"ShowDay", "20220601"}};
    // A purple overdue cell keeps its own background even when the row is selected.
    QTest::newRow("purple stays purple") << "80" << stock << "State" << false << purple << white;
    QTest::newRow("13: an uncoloured cell") << "13" << stock << "State" << true << QColor() << black;
    QVariantMap expiring = plain;
    expiring["CheckEndDay"] = "20240710";
    // In layout 13 a coloured cell keeps its red, while an uncoloured cell takes the info
    // background.
    QTest::newRow("13: a coloured cell stays") << "13" << expiring << "CheckEndDay" << false << red << white;
}

// The selected row takes the info background on the cells no rule colours; coloured text and coloured
// cells keep their colours.
void TestSaleShopLayout::selectedRowColours()
{
    QFETCH(QString, gov);
    QFETCH(QVariantMap, row);
    QFETCH(QString, field);
    QFETCH(bool, infoBackground);
    QFETCH(QColor, background);
    const QDate today(2024, 6, 15);
    const CellColours c = ColoursFor(
        gov, [&row](const QString &f) { return row.value(f).toString(); }, field, true, MarksFor(today),
        QDateTime(today, QTime(10, 0)));
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    // The info colour must differ from white; otherwise a cell left white would pass as having the
    // info background.
    QVERIFY(info != QColor(Qt::white));
    QCOMPARE(c.background, infoBackground ? info : background);
    QTEST(c.text, "text");
}

// LegendColour maps 1 to 4 to red, blue, maroon and fuchsia, and 0 to black; with true, index 3
// gives white.
void TestSaleShopLayout::legend()
{
    QCOMPARE(LegendColour(1, false), QColor(255, 0, 0));
    QCOMPARE(LegendColour(2, false), QColor(0, 0, 255));
    QCOMPARE(LegendColour(3, false), QColor(128, 0, 0));
    QCOMPARE(LegendColour(4, false), QColor(255, 0, 255));
    QCOMPARE(LegendColour(0, false), QColor(Qt::black));
    QCOMPARE(LegendColour(3, true), QColor(Qt::white));
}

// QTEST_MAIN builds the application object that the palette lookup needs, and the moc include is
// required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSaleShopLayout)
#include "tst_saleshoplayout.moc"
