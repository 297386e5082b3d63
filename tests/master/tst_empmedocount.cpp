/*
 * Drives the sales statistics window, opened from the main window by its command, against the test
 * database. It checks the list kinds and groupings, the month, period and employee filters, the
 * summary and detail prints, and the chart tab. initTestCase seeds two shops of association '80'
 * and eleven car records once for the whole case. Each test logs in to the first shop, and cleanup
 * closes the window and removes the association address row that summaryPrint may add. The chart
 * is built through a factory set to CountChartView, so tests can read its series and axis labels,
 * and main runs everything on a test screen of its own.
 */
#include "app/UMain.h"
#include "charts/CountChartView.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "master/UEmpMedoCount.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/OwnXServer.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

// The sales statistics window against the test server: lists, filters, summary print, chart.
class TestEmpMedoCount : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void lists_data();
    void lists();
    void filters_data();
    void filters();
    void summaryPrint_data();
    void summaryPrint();
    void detailPrint_data();
    void detailPrint();
    void chart();
    void employeeListRowsWhole();
    void graphRefusesPeriodAndMonth();
    void emptyGraphKeepsTheChart();
    void countAxisLabels();
    void countAxisLabelsWhole_data();
    void countAxisLabelsWhole();
    void otherDealersSalesHaveNoGraph();

private:
    TFrmEmpMedoCount *open();
    QStringList rows(const QList<int> &cols) const;
    void mainValue(const char *name, const QString &value);
    void removeRows();
    // Finds a child of the window by object name; returns null if no child has that name and type.
    template<class T> T *control(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    // The window's chart, as the chart module draws it.
    CountChartView *view() const { return qobject_cast<CountChartView *>(m_form->Chart()); }

    // Admin connection to the VXDATA database, used to seed and remove rows directly. It stays
    // null if the case was skipped.
    std::unique_ptr<SqlConnection> m_admin;
    MainWindowFixture m_main;
    TFrmEmpMedoCount *m_form = nullptr;
};

namespace {
// Test shop for the login. Its rows and those of the second shop, M822, are what removeRows
// deletes.
const QString kShop = QStringLiteral("M821");
} // namespace

// Deletes by both shop numbers and the whole association '80' address row, so it also clears
// anything a failed earlier run left behind.
void TestEmpMedoCount::removeRows()
{
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo IN ('M821', 'M822')"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo IN ('M821', 'M822')"));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_GovInfo WHERE GovNo = '80'"));
}

void TestEmpMedoCount::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    // Makes the window's chart a CountChartView, so that view() can cast it and read its series
    // and labels.
    CountChart::setFactory([](QWidget *parent) { return new CountChartView(parent); });
    registerMasterWindows();
    // Runs first so the inserts below don't collide with leftover rows.
    removeRows();
    // The second shop exists so that its name can appear as the selling shop in the other-shop
    // rows.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, State) VALUES "
                                "('M821', '80', '시험상사', '영업'), ('M822', '80', '시험타상사', '영업')"));
    // shop, state, sale no, sale day, deal, employee no and name, car kind, buyer, buyer zip address, buyer
    // address, seller, seller zip address, outside dealer, outside employee.
    const QList<QStringList> cars = {
        {"M821", "매도", "1", "20260305", "상사", "1", "김", "승용", "갑", "서울", "1호", "", "", "", ""},
        {"M821", "매도", "2", "20260310", "상사", "1", "김", "승용", "을", "외국인", "Itaewon", "", "", "",
         ""},
        {"M821", "매도", "3", "20260312", "고객", "2", "이", "SUV", "무", "대전", "", "", "", "", ""},
        {"M821", "매도", "4", "20260315", "위탁", "2", "이", "SUV", "기", "", "", "", "", "", ""},
        {"M821", "상사매입", "5", "20260320", "상사", "1", "김", "승합", "", "", "", "병", "부산", "", ""},
        {"M821", "반환", "6", "20260325", "상사", "1", "김", "승용", "경", "", "", "", "", "", ""},
        {"M821", "삭제", "7", "20260326", "상사", "1", "김", "승용", "신", "", "", "", "", "", ""},
        {"M821", "매도", "8", "20260405", "상사", "1", "김", "승용", "임", "", "", "", "", "", ""},
        {"M822", "매도", "9", "20260306", "고객", "5", "타", "승용", "정", "", "", "", "", "M821", "김"},
        {"M821", "매도", "", "20260307", "상사", "1", "김", "승용", "미", "", "", "", "", "", ""},
        {"M821", "매도", "11", "20251215", "상사", "1", "김", "승용", "계", "", "", "", "", "", ""},
    };
    // BaseNo is pre-incremented, so the records get 98201 onwards and every car number is
    // different. In the expected lists below, a deal of 상사 counts as 매매 and a deal of 고객 or 위탁
    // counts as 알선. The returned and deleted cars, the sale without a number and the second shop's
    // record are left out of the first shop's sale lists.
    int base = 98200;
    for (const QStringList &c : cars) {
        auto orNull = [](const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        // The outside shop name is set only when an outside shop number is given, so only the
        // second shop's sale carries the first shop as its outside dealer.
        TestDb::exec(
            *m_admin,
            QStringLiteral(
                "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, SaleNo, SaleDay, "
                "SaleGbn, SaleEmpNo, SaleEmpName, ShowDay, ShowEmpName, CarKind, BuyName, BuyZipAddr, "
                "BuyAddr, SaleName, SaleZipAddr, OutShopNo, OutShopName, OutEmpName, OldCarNo, "
                "JesiModelName, YYMM, InDate) VALUES ('80', :S, :B, :St, :No, :Day, :G, :EN, :E, "
                "'20260101', '제시자', :K, :BN, :BZ, :BA, :SN, :SZ, :OS, :OSN, :OE, :Car, '시험차', "
                "'2020', NOW())"),
            {{QStringLiteral("S"), c[0]},
             {QStringLiteral("B"), ++base},
             {QStringLiteral("St"), c[1]},
             {QStringLiteral("No"), orNull(c[2])},
             {QStringLiteral("Day"), c[3]},
             {QStringLiteral("G"), c[4]},
             {QStringLiteral("EN"), c[5]},
             {QStringLiteral("E"), c[6]},
             {QStringLiteral("K"), c[7]},
             {QStringLiteral("BN"), orNull(c[8])},
             {QStringLiteral("BZ"), orNull(c[9])},
             {QStringLiteral("BA"), orNull(c[10])},
             {QStringLiteral("SN"), orNull(c[11])},
             {QStringLiteral("SZ"), orNull(c[12])},
             {QStringLiteral("OS"), orNull(c[13])},
             {QStringLiteral("OSN"), c[13].isEmpty() ? QVariant() : QVariant(QStringLiteral("시험상사"))},
             {QStringLiteral("OE"), orNull(c[14])},
             {QStringLiteral("Car"), QStringLiteral("12가%1").arg(base)}});
    }
}

void TestEmpMedoCount::init()
{
    // The association name and shop short name are set before login. The summary print's footer
    // repeats the association name.
    ResetContext();
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매사업조합");
    TestDealer::dealer().shopShortName = QStringLiteral("시험");
    QVERIFY(TestDealer::login({.shop = kShop, .keepModule = true}));
}

void TestEmpMedoCount::cleanup()
{
    m_form = nullptr;
    if (m_main)
        m_main->CloseChildForms();
    m_main.reset();
    // summaryPrint's letterhead row is removed after each test, so the next test prints without an
    // address unless it adds the row again.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_GovInfo WHERE GovNo = '80'"));
}

void TestEmpMedoCount::cleanupTestCase()
{
    if (m_admin)
        removeRows();
    delete DM;
    DM = nullptr;
}

// setStaff gives the main window two employees, with numbers 1 and 2, and the window's employee
// check list shows them in that order.
TFrmEmpMedoCount *TestEmpMedoCount::open()
{
    m_main.show();
    m_main.setStaff({QStringLiteral("김"), QStringLiteral("이")}, {QStringLiteral("1"), QStringLiteral("2")});
    m_form = m_main.openByCommand<TFrmEmpMedoCount>("N13");
    return m_form;
}

// The period lives in the main window's fields, not in this window. If a field is missing, the
// test fails and the helper returns without writing.
void TestEmpMedoCount::mainValue(const char *name, const QString &value)
{
    auto *edit = m_main->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->setText(value);
}

// Reads the data rows below the title row, trims each cell and joins the chosen columns with '|'.
// Rows whose chosen cells are all empty are dropped, so blank padding rows disappear.
QStringList TestEmpMedoCount::rows(const QList<int> &cols) const
{
    QStringList out;
    for (int r = 1; r < m_form->SGGrid()->rowCount(); ++r) {
        QStringList cells;
        for (int c : cols)
            cells << m_form->SGGrid()->cells(c, r).trimmed();
        if (!cells.join(QString()).isEmpty())
            out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// kind indexes the list kinds (sale, purchase, other shop's sale) and grouping indexes the
// groupings (by month, by employee, detail). Detail rows are read at columns 9 and 10, which hold
// the counterpart and their address or shop.
void TestEmpMedoCount::lists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("headers"); // columns 1, 2, 3 or 1, 2, 9, 10
    QTest::addColumn<QStringList>("expected");
    // Month 202603 holds two sales dealt as 상사, counted as 매매, and two dealt as 고객 and 위탁, counted
    // as 알선. The December and April sales each form a month of their own.
    QTest::newRow("판매/월별") << 0 << 0 << ""
                               << "판매월|판매구분|판매댓수"
                               << QStringList{"202512|매매|1", "202603|매매|2", "202603|알선|2",
                                              "202604|매매|1"};
    QTest::newRow("매입/월별") << 1 << 0 << ""
                               << "매입월|거래구분|판매댓수" << QStringList{"202603|매입|1"};
    QTest::newRow("타상사판매/월별") << 2 << 0 << ""
                                     << "판매월|차주판매구분|판매댓수" << QStringList{"202603|알선|1"};
    QTest::newRow("판매/사원별") << 0 << 1 << ""
                                 << "담당사원|판매구분|판매댓수" << QStringList{"김|매매|4", "이|알선|2"};
    QTest::newRow("타상사판매/사원별") << 2 << 1 << ""
                                       << "담당사원|차주판매구분|판매댓수" << QStringList{"김|알선|1"};
    // A buyer's zip address and address are joined with a space. A zip address of 외국인 is left out
    // so only the address shows, and a buyer with neither shows blank.
    QTest::newRow("판매/내역") << 0 << 2 << "2026-03"
                               << "판매일|매도담당|매수인|매수인주소"
                               << QStringList{"20260305|김|갑|서울 1호", "20260310|김|을|Itaewon",
                                              "20260312|이|무|대전", "20260315|이|기|"};
    QTest::newRow("매입/내역") << 1 << 2 << ""
                               << "매입일|매입담당|전차주|차주주소" << QStringList{"20260320|김|병|부산"};
    // The other shop's sale lists the first shop's outside employee and, in column 10, the name of
    // the shop that made the sale.
    QTest::newRow("타상사판매/내역") << 2 << 2 << ""
                                     << "판매일|담당사원|매수인|차주상사"
                                     << QStringList{"20260306|김|정|시험타상사"};
}

void TestEmpMedoCount::lists()
{
    QFETCH(int, kind);
    QFETCH(int, grouping);
    QFETCH(QString, month);
    QFETCH(QString, headers);
    QFETCH(QStringList, expected);
    QVERIFY(open());
    control<RadioGroup>("SeekGbn")->setItemIndex(kind);
    control<RadioGroup>("LSerchGbn")->setItemIndex(grouping);
    control<ComboBox>("Month")->setEditText(month);
    QVERIFY(click(m_form, "ListSeek"));
    // The detail grouping is read at its date, employee, counterpart and counterpart-address
    // columns; the other groupings at their first three columns.
    const QList<int> cols = grouping == 2 ? QList<int>{1, 2, 9, 10} : QList<int>{1, 2, 3};
    QStringList titles;
    for (int c : cols)
        titles << m_form->SGGrid()->cells(c, 0);
    QCOMPARE(titles.join(QLatin1Char('|')), headers);
    QCOMPARE(m_form->SGGrid()->colCount(), grouping == 2 ? 11 : 4);
    QCOMPARE(rows(cols), expected);
    // The report title field follows the captions of the two radio groups: kind, a slash, then
    // grouping.
    QCOMPARE(control<Edit>("RepTitle")->text(), control<RadioGroup>("SeekGbn")->selectedText() + u'/' +
                                                    control<RadioGroup>("LSerchGbn")->selectedText());
}

void TestEmpMedoCount::filters_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a month") << "2026-04"
                             << ""
                             << "" << QList<int>{} << QStringList{"202604|매매|1"};
    // A four-digit year in the month box covers the whole year, which picks up the December sale.
    QTest::newRow("a typed year") << "2025"
                                  << ""
                                  << "" << QList<int>{} << QStringList{"202512|매매|1"};
    // The period includes both end days: the sale on the end day is counted, but the sale without
    // a sale number inside the period is not.
    QTest::newRow("a period") << ""
                              << "20260306"
                              << "20260312" << QList<int>{} << QStringList{"202603|매매|1", "202603|알선|1"};
    // With only the second employee checked and no month or period, only that employee's two 알선
    // sales are counted.
    QTest::newRow("one employee") << ""
                                  << ""
                                  << "" << QList<int>{1} << QStringList{"202603|알선|2"};
    QTest::newRow("both employees") << "2026-03"
                                    << ""
                                    << "" << QList<int>{0, 1}
                                    << QStringList{"202603|매매|2", "202603|알선|2"};
    // A month outside the period gives an empty list, so month and period narrow each other.
    QTest::newRow("period and month both apply") << "2026-04"
                                                 << "20260301"
                                                 << "20260331" << QList<int>{} << QStringList{};
}

void TestEmpMedoCount::filters()
{
    QFETCH(QString, month);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<int>, checked);
    QFETCH(QStringList, expected);
    QVERIFY(open());
    mainValue("StartDay", start);
    mainValue("EndDay", end);
    control<ComboBox>("Month")->setEditText(month);
    for (int i : checked)
        control<CheckListBox>("CLBEmpName")->setChecked(i, true);
    // Rebuilds the employee filter from the check marks. The shown numbers are the index plus one
    // because setStaff gave numbers 1 and 2, and with nothing checked the text is empty.
    m_form->BuildCheckedEmpList();
    QStringList numbers;
    for (int i : checked)
        numbers << QString::number(i + 1);
    QCOMPARE(control<Edit>("SeekEmpName")->text(), numbers.join(u','));
    QVERIFY(click(m_form, "ListSeek"));
    QCOMPARE(rows({1, 2, 3}), expected);
}

void TestEmpMedoCount::summaryPrint_data()
{
    QTest::addColumn<bool>("letterhead");
    QTest::newRow("with the association's address") << true;
    QTest::newRow("without it") << false;
}

void TestEmpMedoCount::summaryPrint()
{
    QFETCH(bool, letterhead);
    // The letterhead address contains a bracket, which is printed in full-width form like in the
    // other prints.
    if (letterhead)
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_GovInfo (GovNo, ZipAddr, Addr, Tel, Fax) VALUES "
                                    "('80', '서울 당산로 [8]', '3층', '02-8', '02-9')"));
    QVERIFY(open());
    control<ComboBox>("Month")->setEditText(QStringLiteral("2026-03"));
    QVERIFY(click(m_form, "ListSeek"));
    QCOMPARE(rows({1, 2, 3}), (QStringList{"202603|매매|2", "202603|알선|2"}));
    // In the summary columns, the month shows on the first row only and the total on the second.
    QCOMPARE(m_form->SummaryValue(QStringLiteral("GbnData"), 0), QStringLiteral("2026-03"));
    QCOMPARE(m_form->SummaryValue(QStringLiteral("GbnData"), 1), QString());
    QCOMPARE(m_form->SummaryValue(QStringLiteral("SameData"), 0), QString());
    QCOMPARE(m_form->SummaryValue(QStringLiteral("SameData"), 1), QStringLiteral("계: 4"));
    ReportRecorder recorder;
    QVERIFY(click(m_form, "BtnPrint"));
    const PreparedReport &report = OnlyReport(recorder.reports);
    // The 알선 and 매매 sums are two each, four in all, matching the grid rows above.
    QCOMPARE(PrintedTexts(report, QStringLiteral("AlSunSumAmt")),
             QStringList{QStringLiteral("알선합계 : 2")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("MemeSumAmt")), QStringList{QStringLiteral("매매합계 : 2")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("TotalAmt")), QStringList{QStringLiteral("총 합계 : 4")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("Title")), QStringList{QStringLiteral("판매/월별")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("SerchDay")),
             QStringList{QStringLiteral("판매기간:2026-03")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellSameData")),
             (QStringList{QString(), QStringLiteral("계: 4")}));
    // With the association row present, the zip address, address, phone and fax are joined on one
    // line; without it the field prints empty.
    QCOMPARE(
        PrintedTexts(report, QStringLiteral("Addr")),
        QStringList{letterhead ? QStringLiteral("서울 당산로 ［8] 3층 전화:02-8 팩스:02-9") : QString()});
    // The footer begins with the association name set in init.
    QVERIFY(PrintedTexts(report, QStringLiteral("Footer"))
                .value(0)
                .startsWith(QStringLiteral("※본 현황표는 서울자동차매매사업조합이 각 회원사에")));
}

void TestEmpMedoCount::detailPrint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("names"); // the counterpart of each printed row
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("판매: the buyers") << 0 << "2026-03" << QStringList{"갑", "을", "무", "기"}
                                      << QStringList{"서울 1호", "Itaewon", "대전", ""};
    QTest::newRow("매입: the sellers") << 1 << "" << QStringList{"병"} << QStringList{"부산"};
    QTest::newRow("타상사판매: the buyers") << 2 << "" << QStringList{"정"} << QStringList{"시험타상사"};
}

// The detail report prints the counterpart of the kind: the buyer of a sale, the seller of a purchase.
void TestEmpMedoCount::detailPrint()
{
    QFETCH(int, kind);
    QFETCH(QString, month);
    QFETCH(QStringList, names);
    QFETCH(QStringList, addresses);
    QVERIFY(open());
    control<RadioGroup>("SeekGbn")->setItemIndex(kind);
    // Detail grouping, which selects the detail report.
    control<RadioGroup>("LSerchGbn")->setItemIndex(2);
    control<ComboBox>("Month")->setEditText(month);
    QVERIFY(click(m_form, "ListSeek"));
    ReportRecorder recorder;
    QVERIFY(click(m_form, "BtnPrint"));
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepMedoDetail"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("SaleName")), names);
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellAddr")), addresses);
    // The printed counterpart title is the grid's own title for the buyer column of the chosen
    // kind.
    QCOMPARE(PrintedTexts(report, QStringLiteral("SaleTitle")),
             QStringList{m_form->SGGrid()->cells(TFrmEmpMedoCount::CarColBuyer, 0)});
}

void TestEmpMedoCount::chart()
{
    QVERIFY(open());
    // Tab 1 holds the graph.
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    control<ComboBox>("Month")->setEditText(QStringLiteral("2026-03"));
    QVERIFY(click(m_form, "GrapSeek"));
    // The graph leaves out only deleted records: the returned car counts.
    QCOMPARE(view()->pie()->count(), 1);
    // One month gives a single slice, with value 5.
    QCOMPARE(view()->pie()->slices().first()->value(), 5.0);
    QCOMPARE(view()->barSet()->at(0), 5.0);
    QCOMPARE(view()->chart()->title(), QStringLiteral("2026-03월별 현황"));
    QVERIFY(view()->pie()->isVisible());
    // Graph kind 0 shows the pie on its own.
    QVERIFY(!view()->bars()->isVisible());
    // The pie's marks show label and value, and its legend names the slices.
    QVERIFY(view()->pie()->slices().first()->isLabelVisible());
    QCOMPARE(view()->pie()->slices().first()->label(), QStringLiteral("202603 5"));
    QVERIFY(view()->chart()->legend()->isVisible());
    QCOMPARE(view()->chart()->legend()->markers(view()->pie()).size(), 1);
    // Graph kind 2 switches to the line series and hides both the pie and its legend.
    control<RadioGroup>("GraphGbn")->setItemIndex(2);
    QVERIFY(view()->line()->isVisible());
    QVERIFY(!view()->pie()->isVisible());
    QVERIFY(!view()->chart()->legend()->isVisible());

    // Per car kind over a period.
    control<ComboBox>("Month")->setEditText(QString());
    // The month is cleared so that the period alone selects; a month and a period together are
    // refused.
    mainValue("StartDay", QStringLiteral("20260301"));
    mainValue("EndDay", QStringLiteral("20260331"));
    control<RadioGroup>("GSerchGbn")->setItemIndex(2);
    QVERIFY(click(m_form, "GrapSeek"));
    QCOMPARE(view()->chart()->title(), QStringLiteral("2026.03.01 ~ 2026.03.31  차종별 현황"));
    QStringList points;
    for (const QPieSlice *slice : view()->pie()->slices()) {
        points << slice->label();
        QVERIFY(slice->isLabelVisible());
    }
    // One slice and one line point for each car kind in the period.
    QCOMPARE(points, (QStringList{"SUV 2", "승용 3"}));
    QCOMPARE(view()->line()->count(), 2);
}

// Each employee of the list shows its check box and its whole name on a row of its own, the first
// clear of the list's frame.
void TestEmpMedoCount::employeeListRowsWhole()
{
    QVERIFY(open());
    auto *list = control<CheckListBox>("CLBEmpName");
    QCOMPARE(list->items(), (QStringList{QStringLiteral("김"), QStringLiteral("이")}));
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    // Each row must be at least as tall as the larger of the text line and the check-box
    // indicator, plus two pixels.
    const int line = qMax(list->fontMetrics().height(),
                          list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list));
    // The first row sits below the list's top edge rather than touching its frame.
    QVERIFY2(first.top() > 0, qPrintable(QStringLiteral("first row at %1").arg(first.top())));
    QVERIFY2(
        second.top() - first.top() >= line + 2,
        qPrintable(
            QStringLiteral("rows %1 px apart for a line of %2").arg(second.top() - first.top()).arg(line)));
}

void TestEmpMedoCount::graphRefusesPeriodAndMonth()
{
    QVERIFY(open());
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    mainValue("StartDay", QStringLiteral("20260301"));
    // Both a start day and a month are set, and the graph search refuses this with a message.
    control<ComboBox>("Month")->setEditText(QStringLiteral("2026-03"));
    MessageScript script;
    script.expect(QStringLiteral("조회기간을 선택해주세요.."));
    QVERIFY(click(m_form, "GrapSeek"));
    // No slice is drawn after the refusal.
    QCOMPARE(view()->pie()->count(), 0);
}

void TestEmpMedoCount::emptyGraphKeepsTheChart()
{
    QVERIFY(open());
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    control<ComboBox>("Month")->setEditText(QStringLiteral("2026-03"));
    QVERIFY(click(m_form, "GrapSeek"));
    const QString title = view()->chart()->title();
    // A year with no records: the earlier title and slice stay rather than the chart being
    // emptied.
    control<ComboBox>("Month")->setEditText(QStringLiteral("2030"));
    QVERIFY(click(m_form, "GrapSeek"));
    QCOMPARE(view()->chart()->title(), title);
    QCOMPARE(view()->pie()->count(), 1);
}

namespace {
// The labels the chart draws left of its plot area, from the bottom up.
QStringList leftAxisLabels(QChart *chart)
{
    QList<QGraphicsTextItem *> labels;
    const QRectF plot = chart->plotArea();
    for (QGraphicsItem *item : chart->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF box = text->sceneBoundingRect();
        // A label counts when it lies left of the plot, with 1 px of slack, and its centre is
        // within the plot's height. This leaves out titles and legend text.
        if (box.right() <= plot.left() + 1 && box.center().y() >= plot.top() - 1 &&
            box.center().y() <= plot.bottom() + 1)
            labels.append(text);
    }
    // Scene y grows downwards, so sorting by the larger centre first lists the labels from the
    // bottom up, starting with 0.
    std::sort(labels.begin(), labels.end(), [](const QGraphicsTextItem *a, const QGraphicsTextItem *b) {
        return a->sceneBoundingRect().center().y() > b->sceneBoundingRect().center().y();
    });
    QStringList out;
    for (const QGraphicsTextItem *text : labels)
        out << text->toPlainText();
    return out;
}
} // namespace

// The left axis counts "0", "1", ... up to the largest count; with no counts yet, "0" alone.
void TestEmpMedoCount::countAxisLabels()
{
    QVERIFY(open());
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    // Graph kind 1 shows the bars against a count axis.
    control<RadioGroup>("GraphGbn")->setItemIndex(1);
    QVERIFY(view()->bars()->isVisible());
    // QTRY_ retries while the chart lays itself out. Before any search, the axis holds only 0.
    QTRY_COMPARE(leftAxisLabels(view()->chart()), QStringList{"0"});
    control<ComboBox>("Month")->setEditText(QStringLiteral("2026-03"));
    QVERIFY(click(m_form, "GrapSeek"));
    // The month's largest count is 5, so the axis counts up by one to 5.
    QTRY_COMPARE(leftAxisLabels(view()->chart()), (QStringList{"0", "1", "2", "3", "4", "5"}));
}

void TestEmpMedoCount::countAxisLabelsWhole_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("up to 5") << QList<int>{5, 2};
    QTest::newRow("up to 14") << QList<int>{3, 14, 7};
    QTest::newRow("up to 230") << QList<int>{230, 41};
}

// At every scale (this test runs at 100 % and at 150 %) the left axis' labels are whole numbers, from 0
// in equal steps up to the largest count or the step above it, none cut to "...".
void TestEmpMedoCount::countAxisLabelsWhole()
{
    QFETCH(QList<int>, counts);
    QVERIFY(open());
    // As the program shows it: the main window maximised on its screen, the window in its area.
    ShowMaximizedOnScreen(m_main.get());
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    control<RadioGroup>("GraphGbn")->setItemIndex(1);
    QList<CountChart::Count> values;
    // Labels are month strings such as 202601 and 202602, with the month zero-padded to two
    // digits.
    for (qsizetype i = 0; i < counts.size(); ++i)
        values.append({QStringLiteral("2026%1").arg(i + 1, 2, 10, QLatin1Char('0')), counts.at(i)});
    // The counts are given to the view directly, so no database search is involved.
    view()->setCounts(QStringLiteral("월별 현황"), values);
    const int largest = *std::max_element(counts.cbegin(), counts.cend());
    QList<int> numbers;
    // Collects the labels as integers. It fails on any label that isn't a whole number, such as
    // one cut to "...", and needs at least two labels that reach the largest count.
    const auto whole = [&] {
        numbers.clear();
        const QStringList labels = leftAxisLabels(view()->chart());
        for (const QString &label : labels) {
            bool ok = false;
            numbers.append(label.toInt(&ok));
            if (!ok)
                return false;
        }
        return numbers.size() >= 2 && numbers.last() >= largest;
    };
    // Retried until the layout settles. On failure, the message shows the labels and the plot
    // height.
    QTRY_VERIFY2(whole(), qPrintable(leftAxisLabels(view()->chart()).join(u',') + QStringLiteral(" at ") +
                                     QString::number(view()->chart()->plotArea().height())));
    // Worked for 230 and 41: labels 0, 50, …, 250 give a step of 50, and 250 stays below 230 + 50,
    // so they would pass.
    const int step = numbers.at(1) - numbers.at(0);
    QCOMPARE(numbers.first(), 0);
    QVERIFY(numbers.last() < largest + step);
    for (qsizetype i = 1; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i) - numbers.at(i - 1), step);
}

void TestEmpMedoCount::otherDealersSalesHaveNoGraph()
{
    QVERIFY(open());
    control<QTabWidget>("TPager1")->setCurrentIndex(1);
    // Choosing the other shops' sales kind moves to the list tab and hides both the graph tab and
    // the graph kind selector. Choosing the purchase kind shows the tab again.
    control<RadioGroup>("SeekGbn")->setItemIndex(2);
    QCOMPARE(control<QTabWidget>("TPager1")->currentIndex(), 0);
    QVERIFY(!control<QTabWidget>("TPager1")->isTabVisible(1));
    QVERIFY(control<RadioGroup>("GraphGbn")->isHidden());
    control<RadioGroup>("SeekGbn")->setItemIndex(1);
    QVERIFY(control<QTabWidget>("TPager1")->isTabVisible(1));
}

// PELMORA_TEST_X_SCREEN=WxH: on an X server of the test's own with a screen of that size, as a clerk's
// desktop (a window manager and a panel), else on the platform given.
int main(int argc, char **argv)
{
    // The test screen is started before the QApplication is built. If it can't start, the reason
    // is printed and the run exits with 1.
    OwnXServer server;
    if (QString why; !server.startTestScreen(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    // Fonts are measured at 96 DPI whatever the screen reports, so label sizes don't depend on the
    // host's setting.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestEmpMedoCount test;
    // The test object is run with the command-line arguments, so single test functions and data
    // rows can be chosen there.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_empmedocount.moc"
