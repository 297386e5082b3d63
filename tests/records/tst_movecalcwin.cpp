/*
 * Tests the transfer-cost calculator, opened from the main window's menu, and the separate cost
 * statement editor. Both run against fixture cars and rate rows with TaxCode ZMC in the central
 * database. initTestCase clears ZMC rows from earlier runs, then inserts three cars and seven rate
 * rows that stay for the whole run. init logs in with dealer values the windows read: discount
 * rate 5, registration commission 30,000, short name and phone. Most tests pin the clock, open the
 * window with open(), pick a car with choose(), set a model year and read the computed edits.
 * Printing tests capture the prepared reports with ReportRecorder.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/CarTax.h"
#include "records/UCostPrt.h"
#include "records/UMoveCalc.h"
#include "records/Windows.h"
#include "report/Report.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The transfer-cost calculator and the cost statement through their windows, with the central price
// and rate tables of the test server.
class TestMoveCalcWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheMenuAndSearches();
    void searchNeedsText();
    void ageAndRate_data();
    void ageAndRate();
    void firstComputationAfterDoubleClick();
    void calculationNeedsACar();
    void typedBaseKept();
    void subwayRuleAfterNew();
    void bondFollowsItsType();
    void totals();
    void totalsNeedAYear();
    void longAmountCut();
    void blankRowShowsNoPrice();
    void prints_data();
    void prints();
    void statementBalance_data();
    void statementBalance();
    void statementAssociation11();
    void statementRowsMoveOnce();

private:
    TFrmMoveCalc *open();
    void choose(const QString &type);
    // Both helpers dereference what they find, so they need an open calculator with a child of
    // that name. text returns the edit's text with its separators, which callers remove before
    // comparing.
    template<class T> T *c(const char *name) const { return m_calc->findChild<T *>(QLatin1String(name)); }
    QString text(const char *name) const { return c<QLineEdit>(name)->text(); }

    // Connection to QUORVEN, used for the leftover deletes and the fixture inserts.
    std::unique_ptr<SqlConnection> m_central;
    // Created once in initTestCase and kept for the whole run, unlike the main window, which each
    // test builds anew.
    std::unique_ptr<TestDb::Rows> m_rows;
    MainWindowFixture m_main;
    // A QPointer, so it reads null once cleanup destroys the main window and the calculator with
    // it.
    QPointer<TFrmMoveCalc> m_calc;
};

namespace {
struct Rate
{
    const char *kind, *use, *country;
    // The row's age, matched against the car's age in years. ageAndRate traces which row each age
    // lands on.
    int toYear;
    const char *remain, *loc, *sub;
};
// Each age row has a residual rate of its own, so the shown rate names the row.
const Rate kRates[] = {
    {"승용", "비영업용", "국산", 0, "0.9000", "0.0500", "0.1200"},
    {"승용", "비영업용", "국산", 2, "0.4647", "0.0500", "0.1200"},
    {"승용", "비영업용", "국산", 20, "0.1020", "0.0500", "0.1200"},
    {"승용", "영업용", "", 4, "0.3040", "0.0300", "0.0600"},
    {"화물", "영업용", "", 7, "0.2070", "0.0100", "250"},
    {"화물", "비영업용", "", 10, "0.2100", "0.0100", "250"},
    {"분리캠퍼", "비영업용", "", 11, "0.1110", "0.0100", "100"},
};
} // namespace

void TestMoveCalcWindow::initTestCase()
{
    QString why;
    // With no database, QSKIP in initTestCase skips every test of the class.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    // Rows an interrupted run left behind.
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_Tax WHERE TaxCode = 'ZMC'"));
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_Tax_Rate WHERE CodeNo = 'ZMC'"));
    m_rows = std::make_unique<TestDb::Rows>(*m_central);
    const struct
    {
        int price;
        const char *kind, *type, *name, *country;
    } cars[] = {{23456, "승용", "ZMC-100", "시험세단 2.0", "국산"},
                {20000, "화물", "ZMC-200", "시험트럭 1톤", "국산"},
                {30000, "분리캠퍼", "ZMC-300", "시험캠퍼", "국산"}};
    for (const auto &car : cars)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax"), {{"CarPrice", car.price},
                                                          {"Kind", QString::fromUtf8(car.kind)},
                                                          {"CarType", QString::fromUtf8(car.type)},
                                                          {"CarName", QString::fromUtf8(car.name)},
                                                          {"ModelName", QString::fromUtf8(car.name)},
                                                          {"Country", QString::fromUtf8(car.country)},
                                                          {"TaxCode", "ZMC"}});
    // Every rate row has registration rate 0.05 and acquisition rate 0.02, so the tax is 7% of the
    // base: 10,900,000 × 0.07 = 763,000.
    for (const Rate &r : kRates)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax_Rate"), {{"CodeGroupNo", QString::fromUtf8(r.kind)},
                                                               {"UseKind", QString::fromUtf8(r.use)},
                                                               {"CodeNo", "ZMC"},
                                                               {"Country", QString::fromUtf8(r.country)},
                                                               {"ToYear", r.toYear},
                                                               {"RemainRate", r.remain},
                                                               {"RegiRate", "0.0500"},
                                                               {"GetRate", "0.0200"},
                                                               {"LocMoveRate", r.loc},
                                                               {"SubMoveRate", r.sub}});
}

void TestMoveCalcWindow::init()
{
    ResetContext();
    TestDealer::dealer().shopShortName = QStringLiteral("시험상사");
    TestDealer::dealer().tel = QStringLiteral("02-777-0001");
    // Shown in the DcRate edit, it takes 5% off the bond. BtnNew puts it back as well.
    TestDealer::dealer().dcRate = 5;
    // The dealer's commission value. Tests that check sums still type RegiCommi explicitly.
    TestDealer::dealer().regiCommi = 30000;
    QVERIFY(TestDealer::login({.shop = QStringLiteral("ZM01")}));
}

void TestMoveCalcWindow::cleanup()
{
    // Destroying the main window also destroys the calculator, which nulls m_calc.
    m_main.reset();
    delete DM;
    DM = nullptr;
}

TFrmMoveCalc *TestMoveCalcWindow::open()
{
    m_main.make();
    // The staff list is what the statement later prints as the employee name.
    m_main.setStaff({QStringLiteral("김사원")}, {});
    registerRecordsWindows();
    m_main->UpdateCommandStates();
    m_main->show();
    // The windows are registered and command states refreshed before action N11 is triggered. A
    // failed trigger returns null, which each caller checks with QVERIFY.
    if (!triggerAction(m_main.get(), "N11"))
        return nullptr;
    // The window the action created is read from the global FrmMoveCalc.
    m_calc = FrmMoveCalc;
    return m_calc;
}

// Searches the type and double-clicks its row.
void TestMoveCalcWindow::choose(const QString &type)
{
    c<QLineEdit>("SeekCarType")->setText(type);
    m_calc->BtnSeekClick();
    auto *grid = c<StringGrid>("SGGrid");
    // The search must put the searched type in row 1, not just somewhere in the list.
    QCOMPARE(grid->cells(CarTax::ColCarType, 1), type);
    // The row is made current before the double-click is emitted, so the handler loads that row's
    // car.
    grid->setRow(1);
    emit grid->cellDoubleClicked(CarTax::ColCarType, 1);
}

void TestMoveCalcWindow::opensFromTheMenuAndSearches()
{
    QVERIFY(open());
    QCOMPARE(m_calc->objectName(), QStringLiteral("FrmMoveCalc"));
    QVERIFY(!c<QWidget>("PDetail")->isVisible());
    // The dealer's discount rate from init.
    QCOMPARE(text("DcRate"), QStringLiteral("5"));
    QCOMPARE(c<ComboBox>("sYYMM")->count(), 26);
    // The ledger's entry: both texts, then the search.
    m_calc->PrepareValues({{"SeekCarName", "시험 트럭"}, {"SeekCarType", "ZMC-2"}, {"CarName", "ignored"}});
    auto *grid = c<StringGrid>("SGGrid");
    // A header row plus one match. The spaced name matches the unspaced car name, and ZMC-2 is
    // part of ZMC-200.
    QCOMPARE(grid->rowCount(), 2);
    // The price of 20,000 thousands appears in the grid without separators.
    QCOMPARE(grid->cells(CarTax::ColCarPrice, 1), QStringLiteral("20000000"));
    QCOMPARE(grid->cells(CarTax::ColCarName, 1), QStringLiteral("시험트럭 1톤"));
}

void TestMoveCalcWindow::searchNeedsText()
{
    QVERIFY(open());
    MessageScript script;
    // With both search texts empty, the search stops with this message.
    script.expect(QStringLiteral("산출할 차량명의 일부를 기록 하세요.!"));
    m_calc->BtnSeekClick();
}

void TestMoveCalcWindow::ageAndRate_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("useKind");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("remainRate");
    // With the clock pinned, the model year gives an age and the age picks a rate row. RemainRate
    // shows three decimals, so 0.4647 appears as 0.465.
    QTest::newRow("2-year-old private car") << "ZMC-100"
                                            << "비영업용"
                                            << "2024"
                                            << "0.465";
    // Age 24 lands on the ToYear 20 row. A year after the pinned one lands on ToYear 0.
    QTest::newRow("24-year-old private car: 20") << "ZMC-100"
                                                 << "비영업용"
                                                 << "2002"
                                                 << "0.102";
    QTest::newRow("next year's: age 0") << "ZMC-100"
                                        << "비영업용"
                                        << "2027"
                                        << "0.900";
    // Age 10 lands on the only commercial passenger row, ToYear 4. The commercial truck lands on
    // ToYear 7, not on the private truck's ToYear 10 row.
    QTest::newRow("10-year-old commercial car: 4") << "ZMC-100"
                                                   << "영업용"
                                                   << "2016"
                                                   << "0.304";
    QTest::newRow("10-year-old commercial truck: 7") << "ZMC-200"
                                                     << "영업용"
                                                     << "2016"
                                                     << "0.207";
    // A camper of age 23 lands on the ToYear 11 row.
    QTest::newRow("camper above 11: 11") << "ZMC-300"
                                         << "비영업용"
                                         << "2003"
                                         << "0.111";
}

void TestMoveCalcWindow::ageAndRate()
{
    QFETCH(QString, type);
    QFETCH(QString, useKind);
    QFETCH(QString, year);
    QFETCH(QString, remainRate);
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(type);
    // Choosing the year computes; so does a change of the use afterwards.
    c<ComboBox>("sYYMM")->setCurrentText(year);
    // Setting the use after the year means the shown rate must come from a second computation with
    // the new use.
    c<ComboBox>("UseKind")->setCurrentText(useKind);
    QCOMPARE(text("RemainRate"), remainRate);
}

void TestMoveCalcWindow::firstComputationAfterDoubleClick()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    // The double-click opens the detail panel and fills the kind from the chosen car.
    QVERIFY(c<QWidget>("PDetail")->isVisible());
    QCOMPARE(c<ComboBox>("Kind")->currentText(), QStringLiteral("승용"));
    QVERIFY(c<ComboBox>("sYYMM")->currentText().isEmpty());
    // No year yet: the age is the year number itself, capped at 20.
    QCOMPARE(text("RemainRate"), QStringLiteral("0.102"));
    // 23,456,000 × 0.1020 = 2,392,512, cut to 2,392,000.
    QCOMPARE(text("CarPrice").remove(QLatin1Char(',')), QStringLiteral("2392000"));
    // The year check applies to the button.
    MessageScript script;
    script.expect(QStringLiteral("년식을 선택해 주세요.."));
    // A computation already ran without a year, but the button refuses it.
    c<QPushButton>("BtnCalc")->click();
}

// "계산하기" before a car is chosen names what to choose, not the year box that is not shown yet.
void TestMoveCalcWindow::calculationNeedsACar()
{
    QVERIFY(open());
    {
        MessageScript script;
        script.expect(QStringLiteral("계산할 차량을 조회해서 목록에서 선택해 주세요.."));
        c<QPushButton>("BtnCalc")->click();
    }
    // With nothing searched yet, focus goes to the car name search edit.
    QCOMPARE(m_calc->focusWidget(), c<QWidget>("SeekCarName"));
    // The list found a car, none chosen yet; then the panel closed again after one was.
    c<QLineEdit>("SeekCarType")->setText(QStringLiteral("ZMC-100"));
    m_calc->BtnSeekClick();
    // The first pass has a filled list with no row chosen. The second chooses a car, then closes
    // the panel. Both refuse and put focus on the grid.
    for (bool chosen : {false, true}) {
        if (chosen) {
            choose(QStringLiteral("ZMC-100"));
            // Closing the detail panel returns the calculate button to its no-car state.
            c<QPushButton>("AdvSmoothButton2")->click();
        }
        MessageScript script;
        script.expect(QStringLiteral("계산할 차량을 조회해서 목록에서 선택해 주세요.."));
        c<QPushButton>("BtnCalc")->click();
        QCOMPARE(m_calc->focusWidget(), c<QWidget>("SGGrid"));
    }
}

void TestMoveCalcWindow::typedBaseKept()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    // 23,456,000 x 0.4647 = 10,900,003.2, cut to whole thousands.
    QCOMPARE(text("CarPrice").remove(QLatin1Char(',')), QStringLiteral("10900000"));
    c<QLineEdit>("CarPrice")->setText(QStringLiteral("10,900,123"));
    // BtnChCalc recomputes from the typed base and keeps it.
    c<QPushButton>("BtnChCalc")->click();
    QCOMPARE(text("CarPrice").remove(QLatin1Char(',')), QStringLiteral("10900123"));
    // 10,900,123 x 0.05 + 10,900,123 x 0.02, each truncated.
    QCOMPARE(text("TakeAmt").remove(QLatin1Char(',')), QStringLiteral("763008"));
    // BtnCalc computes the base again from the rate row and drops the typed one.
    c<QPushButton>("BtnCalc")->click();
    QCOMPARE(text("CarPrice").remove(QLatin1Char(',')), QStringLiteral("10900000"));
}

void TestMoveCalcWindow::subwayRuleAfterNew()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    c<QPushButton>("BtnNew")->click();
    // BtnNew clears the bond type, restores private use and refills the dealer's discount rate.
    QCOMPARE(c<RadioGroup>("RGCongChae")->itemIndex(), -1);
    QCOMPARE(c<ComboBox>("UseKind")->currentText(), QStringLiteral("비영업용"));
    QCOMPARE(text("DcRate"), QStringLiteral("5"));
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    // No bond type chosen means the subway rule applies.
    QCOMPARE(text("Gongche").remove(QLatin1Char(',')), QStringLiteral("1308000")); // 10,900,000 x 0.12
    // Other kinds: the subway rate is an amount in thousands.
    choose(QStringLiteral("ZMC-200"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2016"));
    QCOMPARE(text("Gongche").remove(QLatin1Char(',')), QStringLiteral("250000"));
}

void TestMoveCalcWindow::bondFollowsItsType()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    // Choosing a year leaves the regional bond type selected.
    QCOMPARE(c<RadioGroup>("RGCongChae")->itemIndex(), 0);
    QCOMPARE(text("Gongche").remove(QLatin1Char(',')), QStringLiteral("545000")); // x 0.05
    c<QPushButton>("BtnCalcSum")->click();
    // 545,000 less the dealer's 5% is 517,750.
    QCOMPARE(text("GongcheAmt1").remove(QLatin1Char(',')), QStringLiteral("517750"));
    // Changing the type recomputes both the bond and its discounted price without the sum button:
    // 1,308,000 × 0.95 = 1,242,600.
    c<RadioGroup>("RGCongChae")->setItemIndex(1);
    QCOMPARE(text("Gongche").remove(QLatin1Char(',')), QStringLiteral("1308000"));
    QCOMPARE(text("GongcheAmt1").remove(QLatin1Char(',')), QStringLiteral("1242600"));
    // The tax basis switches the tax.
    c<RadioGroup>("RGRegiGbn")->setItemIndex(1);
    QCOMPARE(text("TakeAmt"), text("SaleRegAmt"));
    QCOMPARE(text("TakeAmt1"), text("SaleRegAmt"));
}

void TestMoveCalcWindow::totals()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    c<QLineEdit>("NoAmt")->setText(QStringLiteral("20,000"));
    c<QLineEdit>("InjiAmt")->setText(QStringLiteral("3,000"));
    // Empty text is accepted here, not refused.
    c<QLineEdit>("ManageAmt")->setText(QString()); // an empty amount counts 0
    c<QLineEdit>("BuyCommi")->setText(QStringLiteral("200,000"));
    c<QLineEdit>("EtcAmt")->setText(QStringLiteral("7,000"));
    c<QLineEdit>("RegiCommi")->setText(QStringLiteral("30,000"));
    c<QPushButton>("BtnCalcSum")->click();
    // 763,000 tax + 517,750 bond + 20,000 + 3,000 + 30,000 + 0 + 200,000 + 7,000
    QCOMPARE(text("TakeAmt1").remove(QLatin1Char(',')), QStringLiteral("763000"));
    QCOMPARE(text("SumAmt").remove(QLatin1Char(',')), QStringLiteral("1540750"));
    // The list price, not the depreciated base.
    QCOMPARE(text("NewPrice1").remove(QLatin1Char(',')), QStringLiteral("23456000"));
}

void TestMoveCalcWindow::totalsNeedAYear()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    // Choosing the car already computed the tax without a year, but summing still refuses.
    QVERIFY(!text("TakeAmt").isEmpty());
    {
        MessageScript script;
        script.expect(QStringLiteral("년식을 선택해 주세요.."));
        c<QPushButton>("BtnCalcSum")->click();
    }
    // A refused sum fills none of the total edits.
    QVERIFY(text("SumAmt").isEmpty());
    QVERIFY(text("TakeAmt1").isEmpty());
    // Enter in the last cost input sums as well, and is refused the same way.
    {
        MessageScript script;
        script.expect(QStringLiteral("년식을 선택해 주세요.."));
        // Enter in EtcAmt runs the same sum, so it hits the same year check.
        QTest::keyClick(c<QLineEdit>("EtcAmt"), Qt::Key_Return);
    }
    QVERIFY(text("SumAmt").isEmpty());
}

void TestMoveCalcWindow::longAmountCut()
{
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    QVERIFY(open());
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    // The other costs are cleared, so EtcAmt is the only cost besides tax and bond.
    for (const char *cost : {"NoAmt", "InjiAmt", "ManageAmt", "BuyCommi", "RegiCommi"})
        c<QLineEdit>(cost)->clear();
    auto *other = c<QLineEdit>("EtcAmt");
    other->setFocus();
    // Typed key by key, so the edit's own limit and grouping act on each key.
    QTest::keyClicks(other, QStringLiteral("12345678901234567890123"));
    // A cost takes nine digits: the longest amount its edit shows whole.
    QCOMPARE(other->text(), QStringLiteral("123,456,789"));
    c<QPushButton>("BtnCalcSum")->click();
    // Copied to the sheet's field as shown.
    QCOMPARE(text("EtcAmt1"), other->text());
    // 763,000 tax + 517,750 bond + the other costs as typed.
    QCOMPARE(text("SumAmt").remove(QLatin1Char(',')), QString::number(763000LL + 517750LL + 123456789LL));
}

void TestMoveCalcWindow::blankRowShowsNoPrice()
{
    QVERIFY(open());
    auto *grid = c<StringGrid>("SGGrid");
    // At open, the grid has a header row and one blank row.
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(CarTax::ColCarPrice, 1).isEmpty());
    grid->setRow(1);
    // The price cell sits in the current row but not in the current column.
    grid->setCol(CarTax::ColCarName);
    const QImage shot = grid->viewport()->grab().toImage();
    // Inset by two pixels so grid lines and borders stay outside the sampled area.
    const QRect price = grid->cellRect(CarTax::ColCarPrice, 1).adjusted(2, 2, -2, -2);
    QVERIFY(price.isValid());
    // Every pixel must match the top-left one, so nothing at all is drawn in the blank price cell.
    const QColor ground = shot.pixelColor(price.topLeft());
    for (int y = price.top(); y <= price.bottom(); ++y)
        for (int x = price.left(); x <= price.right(); ++x)
            QCOMPARE(shot.pixelColor(x, y), ground);
}

void TestMoveCalcWindow::prints_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::newRow("association 80") << "80";
    QTest::newRow("association 10: inspection cost") << "10";
}

void TestMoveCalcWindow::prints()
{
    QFETCH(QString, govNo);
    TestDealer::dealer().govNo = govNo;
    // Only the row with govNo 10 expects the inspection cost field and rows.
    const bool inspection = govNo == QLatin1String("10");
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(14, 5, 9)));
    QVERIFY(open());
    QCOMPARE(!c<QWidget>("CarCheckAmt")->isHidden(), inspection);
    choose(QStringLiteral("ZMC-100"));
    c<ComboBox>("sYYMM")->setCurrentText(QStringLiteral("2024"));
    c<QLineEdit>("CustName")->setText(QStringLiteral("홍길동"));
    c<QLineEdit>("NoAmt")->setText(QStringLiteral("20,000"));
    c<QLineEdit>("InjiAmt")->setText(QStringLiteral("3,000"));
    c<QLineEdit>("EtcAmt")->setText(QStringLiteral("7,000"));
    c<QLineEdit>("RegiCommi")->setText(QStringLiteral("30,000"));
    // Typed even when the field is hidden. It adds to the sum only in the inspection case.
    c<QLineEdit>("CarCheckAmt")->setText(QStringLiteral("40,000"));
    c<QPushButton>("BtnCalcSum")->click();
    QString sum = text("SumAmt");
    // 60,000 = 20,000 + 3,000 + 7,000 + 30,000.
    QCOMPARE(sum.remove(QLatin1Char(',')).toLongLong(),
             qint64(763000 + 517750 + 60000 + (inspection ? 40000 : 0)));
    // Captures both prepared reports in the order the buttons produce them.
    ReportRecorder recorder;
    c<QPushButton>("BtnPrint")->click();
    c<QPushButton>("BtnCalcPrt")->click();
    QCOMPARE(recorder.reports.size(), 2);
    const PreparedPage &sheet = ReportOf(recorder.reports, 0, 2).pages.first();
    // A missing report object reads as "<hidden>", so hidden rows can be compared like text.
    const auto printed = [](const PreparedPage &page, const char *name) {
        const ReportObject *o = page.find(QLatin1String(name));
        return o ? o->text() : QStringLiteral("<hidden>");
    };
    QCOMPARE(ReportOf(recorder.reports, 0, 2).name, QStringLiteral("RepPrt"));
    QCOMPARE(printed(sheet, "NowDate"), QStringLiteral("출력일:2026-06-01 14:05:09"));
    QCOMPARE(printed(sheet, "ShopShortName"), QStringLiteral("시험상사"));
    QCOMPARE(printed(sheet, "InjiAmt1"), QStringLiteral("3,000"));
    QCOMPARE(printed(sheet, "NoAmt1"), QStringLiteral("20,000"));
    QCOMPARE(printed(sheet, "RegiCommi1"), QStringLiteral("30,000"));
    QCOMPARE(printed(sheet, "EtcAmt1"), QStringLiteral("7,000"));
    // The sheet wraps the sum in a won sign and unit. The statement below adds only the unit.
    QCOMPARE(printed(sheet, "SumAmt"), QStringLiteral("￦") + text("SumAmt") + QStringLiteral("원"));
    QCOMPARE(printed(sheet, "CarCheckAmt1"),
             inspection ? QStringLiteral("40,000") : QStringLiteral("<hidden>"));
    // The sheet's memo line for the inspection cost exists only in the inspection case.
    QCOMPARE(printed(sheet, "Memo4") != QStringLiteral("<hidden>"), inspection);
    const PreparedPage &statement = ReportOf(recorder.reports, 1, 2).pages.first();
    QCOMPARE(ReportOf(recorder.reports, 1, 2).name, QStringLiteral("RepCalcPrt"));
    QCOMPARE(printed(statement, "CustName"), QStringLiteral("홍길동"));
    QCOMPARE(printed(statement, "EmpName"), QStringLiteral("김사원"));
    QCOMPARE(printed(statement, "ShopTel"), QStringLiteral("02-777-0001"));
    // 30,000 + 3,000 here, and 7,000 + 20,000 on the next row, as StatementAgencyRow and
    // StatementOtherRow add them.
    QCOMPARE(printed(statement, "RegiCommi1"), QStringLiteral("33,000")); // with the stamp cost
    QCOMPARE(printed(statement, "EtcAmt1"), QStringLiteral("27,000"));    // with the plate cost
    QCOMPARE(printed(statement, "SumAmt"), text("SumAmt") + QStringLiteral("원"));
    QCOMPARE(printed(statement, "CarCheckAmt1"),
             inspection ? QStringLiteral("40,000") : QStringLiteral("<hidden>"));
    // The row's label gains its text only when the inspection row is in use.
    QCOMPARE(printed(statement, "Memo13"),
             inspection ? QStringLiteral("(8) 성능점검 비용") : QStringLiteral("(8)"));
    // Neither print opened a print dialog.
    for (const ReportPrintOptions &o : recorder.options)
        QVERIFY(!o.showPrintDialog);
}

// --- the cost statement ---

void TestMoveCalcWindow::statementBalance_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("printedBalance");
    // The editor's sum is fixed at 1,200,000. The balance is received minus that sum.
    QTest::newRow("paid more") << "1,500,000"
                               << "300000"
                               << "300,000원";
    QTest::newRow("still owed") << "1,000,000"
                                << "-200000"
                                << "-200,000원";
}

void TestMoveCalcWindow::statementBalance()
{
    QFETCH(QString, received);
    QFETCH(QString, balance);
    // Built directly from the dealer, without the main window or the calculator.
    TFrmCalcMake editor(TestDealer::dealer());
    const auto set = [&editor](const char *name, const QString &value) {
        editor.findChild<QLineEdit *>(QLatin1String(name))->setText(value);
    };
    set("CarPrice1", QStringLiteral("9,000,000")); // shown, never summed
    set("TakeAmt1", QStringLiteral("700,000"));
    set("GongcheAmt1", QStringLiteral("200,000"));
    set("RegiCommi1", QStringLiteral("100,000"));
    set("ManageAmt1", QString());
    set("BuyCommi1", QStringLiteral("150,000"));
    set("EtcAmt1", QStringLiteral("50,000"));
    set("InAmt", received);
    // Leaving CarPrice1 recomputes: 700,000 + 200,000 + 100,000 + 0 + 150,000 + 50,000 =
    // 1,200,000. The typed 9,000,000 is left out.
    editor.CarPrice1Exit();
    QCOMPARE(editor.findChild<QLineEdit *>(QStringLiteral("SumAmt"))->text().remove(QLatin1Char(',')),
             QStringLiteral("1200000"));
    // Compared as digits with the sign, for example 1,000,000 − 1,200,000 = −200,000.
    QCOMPARE(editor.findChild<QLineEdit *>(QStringLiteral("BalanceAmt"))->text().remove(QLatin1Char(',')),
             balance);
    // On paper the tax base stands on its own row, outside the total.
    QFETCH(QString, printedBalance);
    ReportRecorder recorder;
    editor.BtnPrintClick();
    const PreparedPage &page = OnlyReport(recorder.reports).pages.first();
    // A missing object reads "<not printed>", so an absent row fails with that text.
    const auto printed = [&page](const char *name) {
        const ReportObject *o = page.find(QLatin1String(name));
        return o ? o->text() : QStringLiteral("<not printed>");
    };
    // The first printed row is the tax base, printed apart from the sum.
    QCOMPARE(printed("M1"), QStringLiteral("(1) 과세표준가(판매)액"));
    QCOMPARE(printed("CarPrice1"), QStringLiteral("9,000,000"));
    QCOMPARE(printed("TakeAmt1"), QStringLiteral("700,000"));
    QCOMPARE(printed("SumAmt"), QStringLiteral("1,200,000원"));
    QCOMPARE(printed("BalanceAmt"), printedBalance);
}

void TestMoveCalcWindow::statementAssociation11()
{
    // Set before the editor is built, since the visibility of La0 is decided there.
    TestDealer::dealer().govNo = QStringLiteral("11");
    TFrmCalcMake editor(TestDealer::dealer());
    auto *caption = editor.findChild<QLabel *>(QStringLiteral("La0"));
    QVERIFY(caption->isVisibleTo(&editor));
    QCOMPARE(caption->text(), QStringLiteral("성능책임보험료 등"));
    // The inspection row comes below the seventh, the others move up into the place before them.
    QVERIFY(caption->y() > editor.findChild<QLabel *>(QStringLiteral("La7"))->y());
    ReportRecorder recorder;
    editor.BtnPrintClick();
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedPage &page = OnlyReport(recorder.reports).pages.first();
    QVERIFY(page.find(QStringLiteral("M8")));
    QCOMPARE(page.find(QStringLiteral("M8"))->text(), QStringLiteral("(8) 성능책임보험료 등"));
    QVERIFY(page.find(QStringLiteral("Memo13")));
    QCOMPARE(page.find(QStringLiteral("ShopTel"))->text(), QStringLiteral("02-777-0001"));
    // An editor built for a different number hides the row.
    TestDealer::dealer().govNo = QStringLiteral("12");
    TFrmCalcMake elsewhere(TestDealer::dealer());
    QVERIFY(!elsewhere.findChild<QLabel *>(QStringLiteral("La0"))->isVisibleTo(&elsewhere));
}

void TestMoveCalcWindow::statementRowsMoveOnce()
{
    // With govNo 10 the statement uses the inspection layout, which moves the rows listed below.
    TestDealer::dealer().govNo = QStringLiteral("10");
    TFrmCalcMake editor(TestDealer::dealer());
    editor.findChild<QLineEdit *>(QStringLiteral("CarCheckAmt1"))->setText(QStringLiteral("40,000"));
    ReportRecorder recorder;
    editor.BtnPrintClick();
    // Printed twice from the same editor, so a second print must not shift the rows again.
    editor.BtnPrintClick();
    QCOMPARE(recorder.reports.size(), 2);
    for (const char *name : {"M8", "M9", "M10", "M11", "SumAmt", "BalanceAmt", "Line10"}) {
        const ReportObject *first = ReportOf(recorder.reports, 0, 2).pages.first().find(QLatin1String(name));
        const ReportObject *second = ReportOf(recorder.reports, 1, 2).pages.first().find(QLatin1String(name));
        QVERIFY2(first && second, name);
        // Equal top and height in both prints show the layout change is applied once.
        QCOMPARE(second->top(), first->top());
        QCOMPARE(second->height(), first->height());
    }
    const PreparedPage &page = ReportOf(recorder.reports, 1, 2).pages.first();
    QCOMPARE(page.find(QStringLiteral("M9"))->text(), QStringLiteral("(9) 합 계 금 액"));
    QCOMPARE(page.find(QStringLiteral("CarCheckAmt1"))->text(), QStringLiteral("40,000"));
    // The balance row takes the last place, below the inspection row.
    QVERIFY(page.find(QStringLiteral("M11"))->top() > page.find(QStringLiteral("M8"))->top());
    // Only the inspection cost was typed, so it makes up the whole sum.
    QCOMPARE(page.find(QStringLiteral("SumAmt"))->text(), QStringLiteral("40,000원"));
}

QTEST_MAIN(TestMoveCalcWindow)
#include "tst_movecalcwin.moc"
