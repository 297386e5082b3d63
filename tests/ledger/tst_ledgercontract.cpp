/*
 * Tests the ledger print paths of the sale-shop window against a test database. Value callbacks
 * such as RepSubulListGetValue and RepDealerSaleGetValue are checked on hand-built
 * LedgerPrintRows, and each of the three report forms is prepared and checked against the page
 * margins. The menu items N6, EXCEL2, N72, N73 and N82 are triggered on a window opened as dealer
 * kPlateShop. Each window case seeds cars and plate rows through the fixture's admin connection,
 * opens the windows with open(), sets the period and triggers an item inside a MessageScript
 * scope. ReportRecorder and Desktop::Recorder capture what was printed or written, and cleanup()
 * resets the window, the written rows and DM between cases.
 */
#include "LedgerFixture.h"
#include "ledger/LedgerContractLists.h"
#include "ledger/LedgerPrintMenus.h"
#include "platform/Desktop.h"
#include "report/Report.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>

using namespace LedgerFixture;

namespace {

// Shop number for the dealer, its staff, every seeded car and every plate row. goodNo() and
// plate() also spell it literally as 'T5851' in their SQL, so changing it means changing those
// queries too.
const QString kPlateShop = QStringLiteral("T5851");

// The texts of the first sheet (headers and text cells) as written.
QString sheetTexts(const QString &file)
{
    // Runs the external unzip tool with -p, which streams the one archive entry to stdout. If the
    // tool or the entry is missing, the result is empty and the callers' contains() checks fail.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Blocks with the default QProcess timeout; output is read only after the process ends.
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

// The contract-form usage ledger (N6/EXCEL2), the plate custody ledger (N72/N73) and the dealer
// contract of the selected car (N82).
class TestLedgerContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void subulValues_data();
    void subulValues();
    void dealerSaleValues_data();
    void dealerSaleValues();
    void formsFitThePage_data();
    void formsFitThePage();

    void usageLedger_data();
    void usageLedger();
    void usageSheet();
    void plateLedger_data();
    void plateLedger();
    void plateSheet();
    void refused_data();
    void refused();
    void dealerContract_data();
    void dealerContract();
    void dealerContractRowGone();

private:
    TFrmSaleShop *open();
    void car(int baseNo, const QString &state, const QVariantHash &more);
    QString goodNo(int baseNo, const QString &state);
    void plate(int baseNo, const QString &state, const QString &gbn, const QString &day, const QString &emp,
               const QVariant &detail);
    void setPeriod(const QString &start, const QString &end);
    void trigger(TFrmSaleShop *w, const char *item);

    // Temporary home directory handed to prepare() in initTestCase.
    QTemporaryDir m_home;
    // Fixture configured for the single shop kPlateShop; its admin connection is used to seed cars
    // and plates.
    RecordWindowFixture m_fx{{.shops = {kPlateShop}}};
    // Owns the main window created by open(); reset first in cleanup().
    std::unique_ptr<TFrmMain> m_main;
};

// Seeds one dealer and two employees that every case reuses. Employee 1 has a null ZipAddr and
// employee 2 has one, and dealerContract relies on that difference.
void TestLedgerContract::initTestCase()
{
    QString why;
    // On failure prepare() fills why, and QSKIP skips every case of the class.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_ShopInfo"),
        {{"ShopNo", kPlateShop}, {"GovNo", "80"}, {"ShopName", "대장모터스"}, {"Area", "중구"}});
    // Employee 1 is the sale employee of car 1501 in dealerContract. That case expects an empty
    // Addr even though Addr is "3층", because ZipAddr is null here.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", kPlateShop},
                                                             {"EmpNo", 1},
                                                             {"GovNo", "80"},
                                                             {"EmpName", "김대장"},
                                                             {"MobileNum", "010-5851-0001"},
                                                             {"ZipAddr", QVariant()},
                                                             {"Addr", "3층"}});
    // Employee 2 is the sale employee of car 1502. dealerContract expects "서울특별시 중구 대장로 1 2층",
    // which is ZipAddr and Addr joined by one space.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", kPlateShop},
                                                             {"EmpNo", 2},
                                                             {"GovNo", "80"},
                                                             {"EmpName", "이대장"},
                                                             {"MobileNum", "010-5851-0002"},
                                                             {"ZipAddr", "서울특별시 중구 대장로 1"},
                                                             {"Addr", "2층"}});
    registerLedgerWindows();
}

void TestLedgerContract::cleanup()
{
    // The window is released before DM is deleted, and DM is then nulled so the next case does not
    // see a dangling pointer.
    m_main.reset();
    // The dealer and its staff of initTestCase stay for the next case.
    m_fx.removeWritten({QStringLiteral("TBL_JH_ShopInfo"), QStringLiteral("TBL_JH_Employee")});
    delete DM;
    DM = nullptr;
}

void TestLedgerContract::cleanupTestCase()
{
    // Runs once after all cases and removes the fixture's rows, including the dealer and staff
    // kept by cleanup().
    m_fx.removeRows();
}

// Connects as GovNo "80" for kPlateShop and returns nullptr if that fails, so each caller's
// QVERIFY(w) fails the case. The short name "대장" set here is what usageLedger expects in
// ShortShopName. The main window is kept in m_main, and the ledger window is opened from it.
TFrmSaleShop *TestLedgerContract::open()
{
    if (!connectAs(QStringLiteral("80"), kPlateShop))
        return nullptr;
    TestDealer::dealer().shopShortName = QStringLiteral("대장");
    m_main = newMain();
    return openLedger(m_main.get());
}

// Copies the extra column values and then forces ShopNo to kPlateShop, overriding any ShopNo in
// more. Calling it twice with the same baseNo and different states seeds two rows, as plateLedger
// does for 1302.
void TestLedgerContract::car(int baseNo, const QString &state, const QVariantHash &more)
{
    QVariantHash v = more;
    v.insert(QStringLiteral("ShopNo"), kPlateShop);
    addCar(*m_fx.admin, QStringLiteral("80"), baseNo, state, v);
}

// Finds the GoodNo of the car row with this base number and state, so plate rows can link to one
// particular state row.
QString TestLedgerContract::goodNo(int baseNo, const QString &state)
{
    SqlQuery q(
        *m_fx.admin,
        QStringLiteral("SELECT GoodNo FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5851' AND BaseNo = :B AND "
                       "State = :S"));
    q.bind(QStringLiteral("B"), baseNo);
    q.bind(QStringLiteral("S"), state);
    q.open();
    // Returns an empty string when no such car exists; the plate row is then inserted with an
    // empty GoodNo.
    return q.isEmpty() ? QString() : q.valueAt(0, 0).toString();
}

// Inserts one plate event for the car row, stamped with the current time. The tests pass "영치" or
// "불출" as gbn, and detail goes into PlateDetail, which the ledger joins into the remark.
void TestLedgerContract::plate(int baseNo, const QString &state, const QString &gbn, const QString &day,
                               const QString &emp, const QVariant &detail)
{
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO TBL_JH_CarPlate (BaseNo, GoodNo, ShopNo, InDay, PlateGbn, PlateDetail, EmpName, "
        "InDate) VALUES (:B, :G, 'T5851', :D, :P, :T, :E, NOW())",
        {{"B", baseNo}, {"G", goodNo(baseNo, state)}, {"D", day}, {"P", gbn}, {"T", detail}, {"E", emp}});
}

// Writes the period fields of the main window as yyyyMMdd text; an empty text leaves that end of
// the period open.
void TestLedgerContract::setPeriod(const QString &start, const QString &end)
{
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
}

// Triggers a print item of the ledger's menus (built here when the window holds none yet).
void TestLedgerContract::trigger(TFrmSaleShop *w, const char *item)
{
    // Looks the item up by object name first, so menus already built by the window are used as
    // they are.
    auto *action = w->findChild<QAction *>(QLatin1String(item));
    if (!action) {
        // The menus are parented to w and so freed with the window. BuildLedgerPrintMenus adds the
        // items, after which the lookup is repeated.
        auto *state = new QMenu(w);
        auto *daejang = new QMenu(w);
        BuildLedgerPrintMenus(w, state, daejang);
        action = w->findChild<QAction *>(QLatin1String(item));
    }
    // QVERIFY2 returns only from this helper: a missing or disabled item records a failure and
    // nothing is triggered, and the calling case then fails on its own checks.
    QVERIFY2(action, item);
    QVERIFY2(action->isEnabled(), item);
    action->trigger();
}

// Covers RepSubulListGetValue's handling of names. "No" matches in any case and numbers rows from
// one, so row 1 gives "2". 매도일자 20240305 becomes 2024-03-05, while an empty day stays empty. 계약서번호
// is passed through, and a name the callback does not handle returns no value, which leaves it to
// the report engine.
void TestLedgerContract::subulValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("known");
    QTest::newRow("No") << "No" << 0 << "1" << true;
    QTest::newRow("no, any case") << "nO" << 1 << "2" << true;
    QTest::newRow("sale day") << "매도일자" << 0 << "2024-03-05" << true;
    QTest::newRow("empty sale day") << "매도일자" << 1 << "" << true;
    QTest::newRow("contract number as it is") << "계약서번호" << 0 << "20240301" << true;
    QTest::newRow("remark") << "비고" << 0 << "매입" << true;
    QTest::newRow("unknown name to the engine") << "Page#" << 0 << "" << false;
}

void TestLedgerContract::subulValues()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QString, expected);
    QFETCH(bool, known);
    LedgerPrintRows rows;
    rows.fields =
        QStringList{QStringLiteral("계약서번호"), QStringLiteral("매도일자"), QStringLiteral("비고")};
    rows.rows = {QStringList{QStringLiteral("20240301"), QStringLiteral("20240305"), QStringLiteral("매입")},
                 QStringList{QStringLiteral("A-2"), QString(), QString()}};
    // An empty optional means the callback does not handle this name; a present but empty string
    // is a handled blank value.
    const std::optional<QString> value = RepSubulListGetValue(rows, name, row);
    QCOMPARE(value.has_value(), known);
    if (known)
        QCOMPARE(*value, expected);
}

// Km gets a thousands separator from four digits on, so 999 stays 999 while 1000 becomes 1,000,
// and non-numeric text is kept. A day in yyyyMMdd becomes "2024 년 03 월 05 일", and an empty day
// becomes the blank form text.
void TestLedgerContract::dealerSaleValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Blank day text printed where a contract has no date.
    const QString blank = QStringLiteral("     년    월     일");
    QTest::newRow("850 km") << "Km"
                            << "850"
                            << "850";
    QTest::newRow("999 km") << "Km"
                            << "999"
                            << "999";
    QTest::newRow("1000 km") << "Km"
                             << "1000"
                             << "1,000";
    QTest::newRow("85000 km") << "Km"
                              << "85000"
                              << "85,000";
    QTest::newRow("km no number") << "Km"
                                  << "모름"
                                  << "모름";
    QTest::newRow("empty km") << "Km"
                              << ""
                              << "";
    QTest::newRow("day") << "SaleDay"
                         << "20240305"
                         << "2024 년 03 월 05 일";
    QTest::newRow("empty day") << "OwnMoveDay"
                               << "" << blank;
    QTest::newRow("other text") << "CarCheckNo"
                                << "2018-1234"
                                << "2018-1234";
}

void TestLedgerContract::dealerSaleValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    LedgerPrintRows rows;
    rows.fields = QStringList{name};
    rows.rows = {QStringList{value}};
    // With one row, the callback reads and formats the field of that single row; the row index is
    // not a parameter.
    QCOMPARE(RepDealerSaleGetValue(rows, name), std::optional<QString>(expected));
    // The contract of a row not found prints blanks; a name no field has is the engine's.
    rows.rows.clear();
    // With no rows, day fields (any name containing "Day") still print the blank form and other
    // fields print an empty string, rather than returning no value.
    QCOMPARE(RepDealerSaleGetValue(rows, name),
             std::optional<QString>(
                 name.contains(QLatin1String("Day")) ? QStringLiteral("     년    월     일") : QString()));
    QVERIFY(!RepDealerSaleGetValue(rows, QStringLiteral("Page#")));
}

// Runs each of the three forms empty and with 40 long rows.
void TestLedgerContract::formsFitThePage_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("rows");
    for (const char *name : {"RepSubulList", "RepPlateList", "RepDealerSale"}) {
        QTest::addRow("%s blank", name) << name << 0;
        QTest::addRow("%s filled", name) << name << 40;
    }
}

// Every printed object of the forms, blank and filled with long values over several pages, lies
// inside the page's margins.
void TestLedgerContract::formsFitThePage()
{
    // One field list covers all three forms, so each callback finds its names. Fields containing 일
    // or Day get 20240315, Km gets 123456, and every other field gets the long model text to
    // stress widths.
    QFETCH(QString, report);
    QFETCH(int, rows);
    LedgerPrintRows data;
    data.fields =
        QStringList{"계약서번호",    "매도일자",   "차량번호",    "차명",      "매수인",   "유효",
                    "비고",          "자동차명",   "등록번호",    "소유자",    "보관일시", "보관의뢰자",
                    "반환일시",      "반환의뢰자", "OldCarNo",    "Km",        "CarKind",  "YYMM",
                    "JesiModelName", "SaleDay",    "FrameNo",     "ConDay",    "MidDay",   "LastDay",
                    "OwnMoveDay",    "CarCheckNo", "SaleEmpName", "MobileNum", "Addr",     "SpcInfo"};
    const QString longText = QStringLiteral("더 뉴 그랜저 하이브리드 캘리그래피 익스클루시브 스페셜 에디션");
    // RepDealerSale gets at least one row even when rows is 0, but the rows are cleared again
    // below, so the blank case has no rows for every form.
    for (int r = 0; r < qMax(rows, report == QLatin1String("RepDealerSale") ? 1 : 0); ++r) {
        QStringList values;
        for (const QString &field : data.fields)
            values << (field.contains(QStringLiteral("일")) || field.contains(QLatin1String("Day"))
                           ? QStringLiteral("20240315")
                       : field == QLatin1String("Km") ? QStringLiteral("123456")
                                                      : longText);
        data.rows << values;
    }
    if (rows == 0)
        data.rows.clear();
    Report form(Report::resourcePath(report));
    // RepDealerSale is a single-record form: no row count is set and its callback ignores the row
    // index. Any other report gets a row count, and every report other than RepSubulList is filled
    // by RepSilJuckMemeGetValue.
    if (report == QLatin1String("RepDealerSale")) {
        form.setValueCallback([data](const QString &name, int) { return RepDealerSaleGetValue(data, name); });
    } else {
        form.setRowCount(data.count());
        form.setValueCallback([data, report](const QString &name, int row) {
            return report == QLatin1String("RepSubulList") ? RepSubulListGetValue(data, name, row)
                                                           : RepSilJuckMemeGetValue(data, name, row);
        });
    }
    QString error;
    const std::optional<PreparedReport> prepared = form.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QVERIFY(!prepared->pages.isEmpty());
    // Forty long rows must spill onto a second page for the list forms; the contract form stays
    // one record.
    if (rows > 0 && report != QLatin1String("RepDealerSale"))
        QVERIFY(prepared->pages.size() > 1);
    const QSizeF paper = prepared->page.size();
    const QMarginsF margins = prepared->page.margins();
    // Printable area is the paper minus its margins, widened by 0.01 on each side for rounding.
    // For example, a left margin of 10 gives a left edge of 9.99 and 0.02 more width.
    const QRectF inside(margins.left() - 0.01, margins.top() - 0.01,
                        paper.width() - margins.left() - margins.right() + 0.02,
                        paper.height() - margins.top() - margins.bottom() + 0.02);
    // Every item of every page is checked, and a failure reports the item's name.
    for (const PreparedPage &page : prepared->pages)
        for (const ReportObject &item : page.items)
            QVERIFY2(inside.contains(item.geometry()), qPrintable(item.name()));
}

// In the expected data, contracts are listed in contract-number order: C-01 (sold 0320), C-02
// (0310), C-03 (0305). Only the 상사매입 car prints "매입" in the remark. C-04, C-06 and C-00 are never
// expected. In "both days", C-03 (0305) and C-05 (0501) fall outside 0306–0331. Picking 김대장 leaves
// only C-02 and C-03.
void TestLedgerContract::usageLedger_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("emp");
    QTest::addColumn<QStringList>("conNos");
    QTest::addColumn<QStringList>("remarks");
    QTest::addColumn<QString>("seekDay");
    QTest::newRow("only the end day")
        << ""
        << "20240331"
        << "" << QStringList{"C-01", "C-02", "C-03"} << QStringList{"", "", "매입"} << "~2024-03-31";
    QTest::newRow("both days") << "20240306"
                               << "20240331"
                               << "" << QStringList{"C-01", "C-02"} << QStringList{"", ""}
                               << "2024-03-06~2024-03-31";
    QTest::newRow("only the start day")
        << "20240315"
        << ""
        << "" << QStringList{"C-01", "C-05"} << QStringList{"", ""} << "2024-03-15~";
    QTest::newRow("the main window's employee")
        << ""
        << "20240331"
        << "김대장" << QStringList{"C-02", "C-03"} << QStringList{"", "매입"} << "~2024-03-31";
}

void TestLedgerContract::usageLedger()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, emp);
    QFETCH(QStringList, conNos);
    QFETCH(QStringList, remarks);
    QFETCH(QString, seekDay);
    // Seeds a sold car whose SaleNo equals its base number, with buyer name "매수<base>", so the
    // expected buyer text can be derived from the base.
    const auto sold = [this](int base, const char *state, const char *conNo, const char *day,
                             const char *showEmp) {
        car(base, QString::fromUtf8(state),
            {{"ConNo", conNo},
             {"SaleNo", base},
             {"SaleDay", day},
             {"ShowEmpName", showEmp},
             {"JesiModelName", "소나기"},
             {"BuyName", QStringLiteral("매수%1").arg(base)}});
    };
    sold(1201, "매도", "C-02", "20240310", "김대장");
    sold(1202, "미이전", "C-01", "20240320", "이대장");
    sold(1203, "상사매입", "C-03", "20240305", "김대장");
    sold(1204, "반환", "C-04", "20240301", "김대장");
    sold(1205, "매도", "C-05", "20240501", "이대장");
    car(1206, "제시(고객)", {{"ConNo", "C-06"}, {"ShowEmpName", "김대장"}});
    car(1207, "매도",
        {{"ConNo", "C-00"}, {"SaleNo", 1207}, {"SaleDay", "20240302"}, {"ShowDay", "19991231"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    setPeriod(start, end);
    // QCOMPARE confirms the name exists in the combo; findText returning -1 would clear the
    // selection instead.
    if (!emp.isEmpty()) {
        auto *empName = control<QComboBox>(m_main.get(), "EmpName");
        QVERIFY(empName);
        empName->setCurrentIndex(empName->findText(emp));
        QCOMPARE(empName->currentText(), emp);
    }
    // The recorder is created before the trigger so it captures the report. The script with no
    // expected messages covers only the trigger.
    ReportRecorder recorder;
    {
        MessageScript none;
        trigger(w, "N6");
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepSubulList"));
    QCOMPARE(PrintedTexts(report, "ConNo"), conNos);
    QCOMPARE(PrintedTexts(report, "Bigo"), remarks);
    // Every listed row prints Valid as Y.
    QCOMPARE(PrintedTexts(report, "Valid"), QStringList(conNos.size(), QStringLiteral("Y")));
    // The last No equals the row count, since rows are numbered from 1.
    QCOMPARE(PrintedTexts(report, "No").last(), QString::number(conNos.size()));
    QCOMPARE(PrintedTexts(report, "SeekDay"), QStringList{seekDay});
    QCOMPARE(PrintedTexts(report, "ShortShopName"), QStringList{"대장"});
    // When C-01 (car 1202) leads, its day 20240320 must print as 2024-03-20 and its buyer as
    // 매수1202.
    if (conNos.first() == QLatin1String("C-01")) {
        QCOMPARE(PrintedTexts(report, "SaleDay").first(), QStringLiteral("2024-03-20"));
        QCOMPARE(PrintedTexts(report, "BuyName").first(), QStringLiteral("매수1202"));
    }
    // The query text logged to Memo1 must name V_SaleShop.
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("V_SaleShop")));
    // The usage ledger is printed without showing the print dialog.
    QCOMPARE(recorder.options.first().showPrintDialog, false);
}

// EXCEL2 writes a sheet instead of a report. No report is recorded, one file is recorded, and it
// holds the headers, the contract S-01 and the 매입 remark. The file is deleted afterward.
void TestLedgerContract::usageSheet()
{
    car(1211, "상사매입", {{"ConNo", "S-01"}, {"SaleNo", 1211}, {"SaleDay", "20240310"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    setPeriod("20240301", "20240331");
    Desktop::Recorder desktop;
    ReportRecorder recorder;
    {
        MessageScript none;
        trigger(w, "EXCEL2");
    }
    QCOMPARE(recorder.reports.size(), 0);
    QCOMPARE(desktop.files().size(), 1);
    const QString texts = sheetTexts(desktop.files().first());
    for (const char *text :
         {"계약서번호", "매도일자", "차량번호", "차명", "매수인", "유효", "비고", "S-01", "매입"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    QFile::remove(desktop.files().first());
}

// In "the month", rows are ordered 1301, 1303, 1302, matching custody days 0302, 0311 and 0312.
// With the end day 20240305, car 1303 (custody 20240311) drops out.
void TestLedgerContract::plateLedger_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("carNos");
    QTest::newRow("the month") << "20240301"
                               << "20240331" << QStringList{"56가1301", "56가1303", "56가1302"};
    QTest::newRow("only the end day") << ""
                                      << "20240305" << QStringList{"56가1301", "56가1302"};
}

void TestLedgerContract::plateLedger()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, carNos);
    // No plate events: presentation and sale stand for custody and return.
    car(1301, "매도",
        {{"ShowDay", "20240302"},
         {"ShowEmpName", "김대장"},
         {"SaleNo", 1301},
         {"SaleDay", "20240320"},
         {"SaleEmpName", "이대장"},
         {"SaleName", "소유일"},
         {"JesiModelName", "소나기"}});
    // Bought in by the dealer: the owner is the purchase's seller; both events, the custody after the
    // next car's (the list goes by the custody day).
    car(1302, "상사매입", {{"ShowDay", "20240201"}, {"SaleNo", 1302}, {"SaleName", "전주인"}});
    // Second row for 1302 in state 제시(상사). The plate rows below link to this row's GoodNo through
    // goodNo(1302, "제시(상사)").
    car(1302, "제시(상사)", {{"ShowDay", "20240305"}, {"SaleName", "대장모터스"}});
    // The custody detail "앞뒤/" and the return detail "검사" are expected to print joined as "앞뒤/검사".
    plate(1302, "제시(상사)", "영치", "20240312", "박보관", "앞뒤/");
    plate(1302, "제시(상사)", "불출", "20240325", "최반환", "검사");
    // Custody only: no remark.
    car(1303, "미이전", {{"ShowDay", "20240310"}, {"SaleName", "셋째"}, {"SaleEmpName", "이대장"}});
    plate(1303, "미이전", "영치", "20240311", "박보관", "보관");
    // The deleted car 1304 has a show day inside the period but is never expected, and 1305's show
    // day 20240401 lies outside it.
    car(1304, "삭제", {{"ShowDay", "20240303"}});
    car(1305, "제시(고객)", {{"ShowDay", "20240401"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    setPeriod(start, end);
    ReportRecorder recorder;
    {
        MessageScript none;
        trigger(w, "N72");
    }
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepPlateList"));
    const QStringList printed = PrintedTexts(report, "CarNo");
    QCOMPARE(printed, carNos);
    // The page title ends with an empty manager name.
    QCOMPARE(PrintedTexts(report, "PageTitle"), QStringList{"업체명 : 대장모터스  관리담당자: "});
    QCOMPARE(PrintedTexts(report, "ShopName"), QStringList{"대장모터스"});
    // The printed search period is both ends formatted by LedgerDayText with "-" and joined by
    // "~". An empty end is formatted the same way.
    QCOMPARE(PrintedTexts(report, "SerchDay"),
             QStringList{LedgerDayText(start, "-") + QLatin1Char('~') + LedgerDayText(end, "-")});
    struct Expected
    {
        const char *carNo, *owner, *inDay, *inEmp, *outDay, *outEmp, *remark;
    };
    // Car 1303 has custody but no return: OutDay is empty, yet OutEmp prints its sale employee
    // 이대장.
    for (const Expected &e :
         {Expected{"56가1301", "소유일", "2024-03-02", "김대장", "2024-03-20", "이대장", ""},
          Expected{"56가1302", "전주인", "2024-03-12", "박보관", "2024-03-25", "최반환", "앞뒤/검사"},
          Expected{"56가1303", "셋째", "2024-03-11", "박보관", "", "이대장", ""}}) {
        // Cars not listed in this data row are skipped. value(at) gives an empty string if a
        // column printed fewer texts.
        const auto at = printed.indexOf(QString::fromUtf8(e.carNo));
        if (at < 0)
            continue;
        QCOMPARE(PrintedTexts(report, "Owner").value(at), QString::fromUtf8(e.owner));
        QCOMPARE(PrintedTexts(report, "InDay").value(at), QString::fromUtf8(e.inDay));
        QCOMPARE(PrintedTexts(report, "InEmp").value(at), QString::fromUtf8(e.inEmp));
        QCOMPARE(PrintedTexts(report, "OutDay").value(at), QString::fromUtf8(e.outDay));
        QCOMPARE(PrintedTexts(report, "OutEmp").value(at), QString::fromUtf8(e.outEmp));
        QCOMPARE(PrintedTexts(report, "Bigo").value(at), QString::fromUtf8(e.remark));
    }
}

// N73 writes the plate ledger as a sheet; the two details of car 1311 must appear joined as
// "보관1반환2".
void TestLedgerContract::plateSheet()
{
    car(1311, "매도", {{"ShowDay", "20240302"}, {"SaleNo", 1311}, {"SaleDay", "20240320"}});
    plate(1311, "매도", "영치", "20240303", "박보관", "보관1");
    plate(1311, "매도", "불출", "20240321", "최반환", "반환2");
    TFrmSaleShop *w = open();
    QVERIFY(w);
    setPeriod("20240301", "20240331");
    Desktop::Recorder desktop;
    ReportRecorder recorder;
    {
        MessageScript none;
        trigger(w, "N73");
    }
    QCOMPARE(recorder.reports.size(), 0);
    QCOMPARE(desktop.files().size(), 1);
    const QString texts = sheetTexts(desktop.files().first());
    for (const char *text : {"자동차명", "등록번호", "소유자", "보관일시", "보관의뢰자", "반환일시",
                             "반환의뢰자", "비고", "보관1반환2", "최반환"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    QFile::remove(desktop.files().first());
}

// Every item refuses with the period message when both ends are empty. It refuses with the no-rows
// message for January 2023, where no car is seeded.
void TestLedgerContract::refused_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    const QString period = QStringLiteral("조회기간을 선택해 주세요..");
    const QString none = QStringLiteral("조회내역이 없습니다.");
    for (const char *item : {"N6", "EXCEL2", "N72", "N73"}) {
        QTest::addRow("%s no period", item) << item << ""
                                            << "" << period;
        QTest::addRow("%s no row", item) << item << "20230101"
                                         << "20230131" << none;
    }
    // The plate ledger's period is the other ledger lists': an empty end day holds no day.
    for (const char *item : {"N72", "N73"})
        QTest::addRow("%s only the start day", item) << item << "20240301"
                                                     << "" << none;
}

// Car 1401 lies in March 2024, so the no-rows cases come from the period alone. Memo1 is cleared
// so that only this trigger's queries show.
void TestLedgerContract::refused()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    car(1401, "매도", {{"ShowDay", "20240302"}, {"SaleNo", 1401}, {"SaleDay", "20240320"}, {"ConNo", "R-1"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    setPeriod(start, end);
    w->Memo1()->clear();
    Desktop::Recorder desktop;
    ReportRecorder recorder;
    {
        MessageScript script;
        script.expect(message);
        // The Latin-1 temporary lives until the end of the full expression, so the pointer stays
        // valid during the call.
        trigger(w, item.toLatin1().constData());
    }
    QCOMPARE(recorder.reports.size(), 0);
    QCOMPARE(desktop.files().size(), 0);
    // The period guard comes before any query.
    QCOMPARE(w->Memo1()->toPlainText().isEmpty(), start.isEmpty() && end.isEmpty());
}

// Km prints with a thousands separator and a " Km" suffix. A null OwnMoveDay prints the blank
// form, and 20240315 prints as "2024 년 03 월 15 일". The mobile number and address come from the
// employee whose number is the car's SaleEmpNo.
void TestLedgerContract::dealerContract_data()
{
    QTest::addColumn<int>("baseNo");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("ownMoveDay");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("addr");
    QTest::newRow("sold, 850 km, no delivery day, employee without zip address") << 1501 << "850 Km"
                                                                                 << "     년    월     일"
                                                                                 << "010-5851-0001"
                                                                                 << "";
    QTest::newRow("not transferred, 85000 km, employee address") << 1502 << "85,000 Km"
                                                                 << "2024 년 03 월 15 일"
                                                                 << "010-5851-0002"
                                                                 << "서울특별시 중구 대장로 1 2층";
}

void TestLedgerContract::dealerContract()
{
    QFETCH(int, baseNo);
    QFETCH(QString, km);
    QFETCH(QString, ownMoveDay);
    QFETCH(QString, mobile);
    QFETCH(QString, addr);
    car(1501, "매도",
        {{"Km", "850"},
         {"OwnMoveDay", QVariant()},
         {"SaleEmpNo", 1},
         {"SaleEmpName", "김대장"},
         {"SaleNo", 1501},
         {"SaleDay", "20240310"},
         {"ConDay", "20240305"},
         {"YYMM", "2020"},
         {"CarKind", "승용"},
         {"SpcInfo", "특약 없음"}});
    car(1502, "미이전",
        {{"Km", "85000"},
         {"OwnMoveDay", "20240315"},
         {"SaleEmpNo", 2},
         {"SaleEmpName", "이대장"},
         {"SaleNo", 1502},
         {"SaleDay", "20240312"},
         {"ConDay", "20240311"},
         {"YYMM", "2021"},
         {"CarKind", "승합"},
         {"SpcInfo", "잔금 후 인도"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    // Fills the grid with the first search mode, selects the car's row by BaseNo, and right-clicks
    // it so that N82 is set up for that row.
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    QVERIFY(selectRow(w, "BaseNo", QString::number(baseNo)));
    w->SGMasterRightClickCell(w->SelectedRow(), 1);
    auto *n82 = w->findChild<QAction *>(QStringLiteral("N82"));
    QVERIFY(n82);
    QVERIFY(n82->isVisible());
    QVERIFY(n82->isEnabled());
    ReportRecorder recorder;
    {
        MessageScript none;
        n82->trigger();
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepDealerSale"));
    // The contract form prints on exactly one page.
    QCOMPARE(report.pages.size(), 1);
    // The printed car number is "56가" followed by the base number, as seeded by addCar.
    QCOMPARE(PrintedTexts(report, "OldCarNo"), QStringList{QStringLiteral("56가%1").arg(baseNo)});
    QCOMPARE(PrintedTexts(report, "Km"), QStringList{km});
    QCOMPARE(PrintedTexts(report, "OwnMoveDay"), QStringList{ownMoveDay});
    QCOMPARE(PrintedTexts(report, "MobileNum"), QStringList{mobile});
    QCOMPARE(PrintedTexts(report, "Addr"), QStringList{addr});
    // MidDay is not seeded, so it prints the blank form.
    QCOMPARE(PrintedTexts(report, "MidDay"), QStringList{"     년    월     일"});
    // YYMM prints with "년" appended, for example 2020 becomes 2020년.
    QCOMPARE(PrintedTexts(report, "YYMM"),
             QStringList{(baseNo == 1501 ? "2020" : "2021") + QStringLiteral("년")});
    QCOMPARE(PrintedTexts(report, "SpcInfo").size(), 1);
    // The query log must show the employee table, where the mobile number and address are read.
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("TBL_JH_Employee")));
}

// The row is selected in the grid and then deleted from the database before N82 runs. The contract
// still prints, but with blanks: an empty car number, " Km" with no number, the blank day form,
// and no mobile even though employee 2 has one.
void TestLedgerContract::dealerContractRowGone()
{
    car(1511, "매도", {{"SaleNo", 1511}, {"SaleDay", "20240310"}, {"SaleEmpNo", 2}, {"Km", "12000"}});
    TFrmSaleShop *w = open();
    QVERIFY(w);
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    QVERIFY(selectRow(w, "BaseNo", "1511"));
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5851' AND BaseNo = 1511");
    ReportRecorder recorder;
    {
        MessageScript none;
        w->findChild<QAction *>(QStringLiteral("N82"))->trigger();
    }
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(report, "OldCarNo"), QStringList{QString()});
    QCOMPARE(PrintedTexts(report, "Km"), QStringList{" Km"});
    QCOMPARE(PrintedTexts(report, "SaleDay"), QStringList{"     년    월     일"});
    QCOMPARE(PrintedTexts(report, "MobileNum"), QStringList{QString()});
}

// Creates the application and runs the private slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestLedgerContract)
#include "tst_ledgercontract.moc"
