/*
 * Drives the employees window, opened from a shown main window by its menu command, against the
 * test database. It checks the window's search filters, row colours, detail panel, printed and
 * exported list, and the hiding and restoring of an employee's listings. Each test starts in init,
 * which logs in, removes rows left by earlier tests, pins the server clock of the data module's
 * query and inserts six employees; cleanup closes the window and removes the rows again. The
 * employees' card, guarantee and insurance end days lie a set number of days after the pinned day,
 * so the 15- and 30-day limits separate them. The listing tests add rows to the central database
 * and count the notices that a local service harness receives.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "master/MasterKit.h"
#include "master/UEmpInfo.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "support/ClockPin.h"
#include "support/ExportedSheet.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/RecordWindowFixture.h"
#include "support/ReportRecorder.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
// Shop number for every inserted row and for the login. The fixture is built with this as its only
// shop.
const QString kShop = QStringLiteral("M802");
}

// The employees window against the test server: filters, colours, detail and the listing-ad switch.
class TestEmpInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void filters_data();
    void filters();
    void typedWildcardsMatchThemselves_data();
    void typedWildcardsMatchThemselves();
    void colours_data();
    void colours();
    void limitsComeFromTheClientClock();
    void detailShowsBirthDateOnly();
    void printFormatsDaysAndBrackets();
    void exportMatchesTheGrid();
    void hideAndRestoreListings();
    void failingNoticesAreIgnored();
    void employeeWithoutListings();
    void employeeNameShownAsText();
    void databaseFailureReported();

private:
    TFrmEmpInfo *open();
    QStringList listedEmpNos() const;
    void addEmployees();
    void addListings();
    int notices(const ServiceHarness &services) const;
    QString listing(int baseNo, const char *column);
    int selectEmployee(const QString &empNo);

    // Gives the admin and central connections that seed and read rows directly, without going
    // through the window. Its removeRows is called from cleanup.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
    MainWindowFixture m_main;
    // Set by open and cleared in cleanup before the main window closes its child forms, so no test
    // keeps a pointer to a destroyed window.
    TFrmEmpInfo *m_form = nullptr;
};

void TestEmpInfo::initTestCase()
{
    QString why;
    // If the test database or its central connection can't be reached, the whole case is skipped
    // with the reason the fixture reports.
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    // Registers the master windows, so the main window can open the employees window by its
    // command.
    registerMasterWindows();
}

void TestEmpInfo::init()
{
    // Each test starts from a fresh context before logging in to the test shop.
    ResetContext();
    QVERIFY(TestDealer::login({.shop = kShop, .keepModule = true}));
    // Runs cleanup first, so rows left by an aborted test are removed before the employees are
    // inserted again.
    cleanup();
    // The server's today for the filters.
    DM->QryGov.reset();
    // SET timestamp pins this connection's session clock. The server's today, which the filters
    // compare against, is then the same fixed day in every run, and this has to happen before the
    // window's first search.
    DM->QryGov.addSql(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-03-01 10:00:00')"));
    DM->QryGov.exec();
    addEmployees();
}

void TestEmpInfo::cleanup()
{
    m_form = nullptr;
    if (m_main)
        m_main->CloseChildForms();
    m_main.reset();
    m_fx.removeRows();
}

void TestEmpInfo::cleanupTestCase()
{
    if (m_fx.admin)
        cleanup();
    delete DM;
    DM = nullptr;
}

void TestEmpInfo::addEmployees()
{
    // EmpNo, name, job, warranty kind, retire day, retire kind, card end, warranty end, insurance end.
    const QList<QStringList> rows = {
        {"1", "한카드", "매매", "보험증권", "", "", "20260310", "20261231", "20261231"},
        {"2", "한이십", "매매", "보험증권", "", "", "20260320", "20261231", "20261231"},
        {"3", "퇴직자", "매매", "보험증권", "20260101", "퇴사", "20260305", "20260305", "20260305"},
        {"4", "보증인", "탁송", "인보증", "", "", "20261231", "20260312", "20261231"},
        {"5", "보험만", "매매", "조합공제", "", "", "20261231", "20261231", "20260325"},
        {"6", "구분만", "매매", "보험증권", "", "퇴사", "", "", ""},
    };
    // Worked against the pinned day: employee 1's card ends 9 days later and employee 2's ends 19
    // days later, so a 15-day limit keeps only 1 and a 30-day limit keeps both. Employee 4's
    // guarantee ends 11 days later and employee 5's insurance 24 days later. Employee 3 is retired
    // by both day and kind; employee 6 is retired by kind alone and has no end days.
    for (const QStringList &r : rows) {
        // Empty strings are bound as SQL NULL, so missing retire and end days are stored as null
        // rather than as blank text.
        auto orNull = [](const QString &v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        // Every employee belongs to association '80' with DemoUseYN 'Y'. The resident number is
        // stored encrypted, and the digits after its dash are extended with the employee number;
        // the detail test expects only the first six digits to be shown.
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, EmpJob, WarrantyGbn, "
                           "RetireDay, RetireGbn, WarrantyEndDay, InsureEndDay, JuminNo, DemoUseYN) "
                           "VALUES (:S, :E, '80', :N, :J, :W, :RD, :RG, :WE, :IE, :JU, 'Y')"),
            {{QStringLiteral("S"), kShop},
             {QStringLiteral("E"), r[0]},
             {QStringLiteral("N"), r[1]},
             {QStringLiteral("J"), r[2]},
             {QStringLiteral("W"), r[3]},
             {QStringLiteral("RD"), orNull(r[4])},
             {QStringLiteral("RG"), orNull(r[5])},
             {QStringLiteral("WE"), orNull(r[7])},
             {QStringLiteral("IE"), orNull(r[8])},
             {QStringLiteral("JU"), EncryptText(QStringLiteral("900122-123456") + r[0])}});
        // Employee 6 gets no card rows. The older card row ends much later than the current one,
        // so the filter and colour rules must take the row with the greatest Seq, not the latest
        // end day.
        if (!r[6].isEmpty()) {
            // An older card first: the current card is the one with the greatest Seq.
            TestDb::exec(
                *m_fx.admin,
                QStringLiteral(
                    "INSERT INTO TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, LiStrDay, LiEndDay) VALUES "
                    "(:S, :E, 1, '20200101', '20990101'), (:S, :E, 2, '20240101', :L)"),
                {{QStringLiteral("S"), kShop}, {QStringLiteral("E"), r[0]}, {QStringLiteral("L"), r[6]}});
        }
    }
}

// Shows the main window and opens the employees window through its command. Callers QVERIFY the
// returned pointer before they use the window.
TFrmEmpInfo *TestEmpInfo::open()
{
    m_main.show();
    m_form = m_main.openByCommand<TFrmEmpInfo>("N16");
    return m_form;
}

// Starts at row 1 because row 0 holds the titles. Rows with an empty employee number are skipped,
// and the result keeps the grid's order.
QStringList TestEmpInfo::listedEmpNos() const
{
    QStringList out;
    for (int r = 1; r < m_form->SGGrid()->rowCount(); ++r)
        if (!m_form->SGGrid()->cells(TFrmEmpInfo::ColEmpNo, r).isEmpty())
            out << m_form->SGGrid()->cells(TFrmEmpInfo::ColEmpNo, r);
    return out;
}

// Each letter in the boxes column checks one expiry box. Worked with the limits: associations '80'
// and '99' use 15 days and '31' and '11' use 30 days. So employee 2's card, 19 days ahead, is
// listed only for '31', and employee 5's insurance, 24 days ahead, is listed for '11' but not for
// '80'.
void TestEmpInfo::filters_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("state"); // "-": cleared
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("warranty");
    QTest::addColumn<QString>("boxes"); // L card, W guarantee, I insurance
    QTest::addColumn<QString>("name");  // the main window's employee name
    QTest::addColumn<QStringList>("expected");
    // The employed state needs both the retire day and the retire kind to be empty. Employee 6 has
    // a retire kind but no retire day, so it falls out here and appears in the retired row.
    QTest::newRow("employed") << "80"
                              << "재직"
                              << ""
                              << ""
                              << ""
                              << "" << QStringList{"1", "2", "4", "5"};
    QTest::newRow("retired by day or kind") << "80"
                                            << "퇴사"
                                            << ""
                                            << ""
                                            << ""
                                            << "" << QStringList{"3", "6"};
    QTest::newRow("state cleared lists all") << "80"
                                             << "-"
                                             << ""
                                             << ""
                                             << ""
                                             << "" << QStringList{"1", "2", "3", "4", "5", "6"};
    // The job text matches anywhere in the job, so one character of employee 4's job is enough.
    QTest::newRow("job contained") << "80"
                                   << "재직"
                                   << "탁"
                                   << ""
                                   << ""
                                   << "" << QStringList{"4"};
    QTest::newRow("warranty kind") << "80"
                                   << "재직"
                                   << ""
                                   << "인보증"
                                   << ""
                                   << "" << QStringList{"4"};
    // This name comes from the main window's employee name box, not from this window. It matches
    // the two employees whose names contain that character.
    QTest::newRow("name from the main window") << "80"
                                               << "-"
                                               << ""
                                               << ""
                                               << ""
                                               << "한" << QStringList{"1", "2"};
    QTest::newRow("card, 15 days for 80") << "80"
                                          << "-"
                                          << ""
                                          << ""
                                          << "L"
                                          << "" << QStringList{"1"};
    QTest::newRow("card, 15 days for 99") << "99"
                                          << "-"
                                          << ""
                                          << ""
                                          << "L"
                                          << "" << QStringList{"1"};
    QTest::newRow("card, 30 days for 31") << "31"
                                          << "-"
                                          << ""
                                          << ""
                                          << "L"
                                          << "" << QStringList{"1", "2"};
    QTest::newRow("guarantee") << "99"
                               << "-"
                               << ""
                               << ""
                               << "W"
                               << "" << QStringList{"4"};
    // Employee 5's insurance ends 24 days ahead, past the 15-day limit, so nothing is listed.
    QTest::newRow("insurance, 15 days") << "80"
                                        << "-"
                                        << ""
                                        << ""
                                        << "I"
                                        << "" << QStringList{};
    QTest::newRow("insurance, 30 days") << "11"
                                        << "-"
                                        << ""
                                        << ""
                                        << "I"
                                        << "" << QStringList{"5"};
    // With the employed state and association '31', each box alone would list some employees, but
    // all three together list none. The boxes therefore narrow the result rather than widen it.
    QTest::newRow("all boxes") << "31"
                               << "재직"
                               << ""
                               << ""
                               << "LWI"
                               << "" << QStringList{};
}

void TestEmpInfo::filters()
{
    QFETCH(QString, gov);
    QFETCH(QString, state);
    QFETCH(QString, job);
    QFETCH(QString, warranty);
    QFETCH(QString, boxes);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    // The association number is set before the window opens and runs its first search.
    TestDealer::dealer().govNo = gov;
    QVERIFY(open());
    auto *stateBox = m_form->findChild<ComboBox *>(QStringLiteral("CBStateGbn"));
    // '-' clears the state box with index -1, and a cleared state lists every employee whatever
    // their state.
    stateBox->setCurrentIndex(state == QLatin1String("-") ? -1 : stateBox->findText(state));
    auto *jobBox = m_form->findChild<ComboBox *>(QStringLiteral("CBEmpJob"));
    // Made editable so that any text can be typed, not only the jobs the box lists.
    jobBox->setEditable(true);
    jobBox->setEditText(job);
    auto *warrantyBox = m_form->findChild<ComboBox *>(QStringLiteral("CbWarrantyGbn"));
    warrantyBox->setCurrentIndex(warrantyBox->findText(warranty));
    m_form->findChild<CheckBox *>(QStringLiteral("CBLiEnd"))->setChecked(boxes.contains(u'L'));
    m_form->findChild<CheckBox *>(QStringLiteral("CBWarrantyEnd"))->setChecked(boxes.contains(u'W'));
    m_form->findChild<CheckBox *>(QStringLiteral("CBInsureEnd"))->setChecked(boxes.contains(u'I'));
    // The name filter is read from the main window's box. Clearing it first stops an earlier row's
    // name from filtering this one.
    auto *mainName = m_main->findChild<ComboBox *>(QStringLiteral("EmpName"));
    mainName->clear();
    if (!name.isEmpty()) {
        mainName->addItem(name);
        mainName->setCurrentIndex(0);
    }
    m_form->BtnSeekClick();
    if (expected.isEmpty()) // one blank row, numbered
        QCOMPARE(m_form->SGGrid()->cells(TFrmEmpInfo::ColEmpNo, 1), QStringLiteral("1"));
    // An empty result still leaves one numbered blank row, so the number column reads ["1"] rather
    // than an empty list.
    QCOMPARE(listedEmpNos(), expected.isEmpty() ? QStringList{QStringLiteral("1")} : expected);
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND "
                                           "ScreenName = '사원관리' AND ActionName = '사원조회'"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             2); // the opening search and this one
}

void TestEmpInfo::typedWildcardsMatchThemselves_data()
{
    QTest::addColumn<bool>("job"); // the job box, else the main window's employee name
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    for (const bool job : {false, true}) {
        const char *box = job ? "job" : "name";
        // Row names are printf-style, so '%%' puts a literal percent sign in the name.
        QTest::addRow("%s %%", box) << job << "%" << QStringList{"7"};
        QTest::addRow("%s _", box) << job << "_" << QStringList{"8"};
        QTest::addRow("%s \\", box) << job << "\\" << QStringList{"9"};
    }
}

void TestEmpInfo::typedWildcardsMatchThemselves()
{
    QFETCH(bool, job);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // Employees 7 to 9 each hold one mark between two letters, in both the name and the job. If
    // '%' or '_' were taken as a pattern wildcard it would match other employees too, so a single
    // expected number shows that each mark is matched as a plain character.
    for (const auto &[no, mark] : {std::pair{7, "%"}, std::pair{8, "_"}, std::pair{9, "\\"}})
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, EmpJob) "
                           "VALUES (:S, :E, '80', :N, :J)"),
            {{QStringLiteral("S"), kShop},
             {QStringLiteral("E"), no},
             {QStringLiteral("N"), QStringLiteral("가") + QLatin1String(mark) + QStringLiteral("나")},
             {QStringLiteral("J"), QStringLiteral("탁") + QLatin1String(mark) + QStringLiteral("송")}});
    QVERIFY(open());
    // The state is cleared so that the typed mark alone decides which employees are listed.
    m_form->findChild<ComboBox *>(QStringLiteral("CBStateGbn"))->setCurrentIndex(-1);
    if (job) {
        auto *jobBox = m_form->findChild<ComboBox *>(QStringLiteral("CBEmpJob"));
        jobBox->setEditable(true);
        jobBox->setEditText(typed);
    } else {
        auto *mainName = m_main->findChild<ComboBox *>(QStringLiteral("EmpName"));
        mainName->clear();
        // The mark goes into the main window's name box as its only item and current text.
        mainName->addItem(typed);
        mainName->setCurrentIndex(0);
    }
    m_form->BtnSeekClick();
    QCOMPARE(listedEmpNos(), expected);
}

void TestEmpInfo::colours_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QStringList>("days"); // retire day, retire kind, card, guarantee, insurance
    QTest::addColumn<QColor>("brush");
    QTest::addColumn<QColor>("font");
    using namespace MasterKit;
    // A default-constructed QColor is invalid. It is the expected value wherever the row keeps no
    // brush or font colour.
    const QColor none;
    // Limits of a client today of 2026-03-01: 20260331 (30 days) and 20260316 (15 days).
    QTest::newRow("31 retired") << "31" << QStringList{"20250101", "", "", "", ""} << clRed << clWhite;
    // A retire kind alone also paints the row red. For '31' and '99' a due row gets a brush with
    // white text, for '80' only the font is coloured, and for '11' an insurance ending tomorrow
    // leaves the row plain.
    QTest::newRow("31 retire kind only") << "31" << QStringList{"", "퇴사", "", "", ""} << clRed << clWhite;
    QTest::newRow("31 card in 20 days")
        << "31" << QStringList{"", "", "20260321", "", ""} << clMaroon << clWhite;
    QTest::newRow("31 guarantee") << "31" << QStringList{"", "", "20261231", "20260330", ""} << clBlue
                                  << clWhite;
    QTest::newRow("31 insurance tomorrow")
        << "31" << QStringList{"", "", "", "", "20260302"} << clNavy << clWhite;
    QTest::newRow("11 insurance tomorrow stays white")
        << "11" << QStringList{"", "", "", "", "20260302"} << none << none;
    QTest::newRow("99 card in 20 days painted")
        << "99" << QStringList{"", "", "20260321", "", ""} << clMaroon << clWhite;
    QTest::newRow("99 insurance") << "99" << QStringList{"", "", "", "", "20260330"} << clNavy << clWhite;
    QTest::newRow("80 retired") << "80" << QStringList{"20250101", "", "", "", ""} << none << clRed;
    // Twenty days ahead is inside the 30-day limit but outside the 15-day one. So '80' leaves the
    // row plain, while '31' and '99' paint it.
    QTest::newRow("80 card in 20 days not painted")
        << "80" << QStringList{"", "", "20260321", "", ""} << none << none;
    QTest::newRow("80 card in 10 days")
        << "80" << QStringList{"", "", "20260311", "", ""} << none << clMaroon;
    QTest::newRow("80 guarantee") << "80" << QStringList{"", "", "", "20260315", ""} << none << clBlue;
    QTest::newRow("80 insurance") << "80" << QStringList{"", "", "", "", "20260310"} << none << clOrange33023;
    // Card, guarantee and insurance are all due, and the card's maroon is the colour used. The
    // card rule is therefore tried before the other two.
    QTest::newRow("first rule wins") << "31" << QStringList{"", "", "20260305", "20260305", "20260305"}
                                     << clMaroon << clWhite;
    // A card that ends exactly on the 30-day limit gets no colour; only days before the limit
    // count as due.
    QTest::newRow("limit day itself is not due")
        << "31" << QStringList{"", "", "20260331", "", ""} << none << none;
}

// Calls the static rule directly with fixed limit strings, so no window, database or clock is
// involved.
void TestEmpInfo::colours()
{
    QFETCH(QString, gov);
    QFETCH(QStringList, days);
    QFETCH(QColor, brush);
    QFETCH(QColor, font);
    const auto colors =
        TFrmEmpInfo::RowColorsFor(gov, days[0], days[1], days[2], days[3], days[4], "20260331", "20260316");
    QCOMPARE(colors.brush, brush);
    QCOMPARE(colors.font, font);
}

// Pins the client's date, which is separate from the server timestamp pinned in init. The limits
// must follow the client: today plus 30 days and today plus 15 days.
void TestEmpInfo::limitsComeFromTheClientClock()
{
    ClockPin pin(QDate(2026, 3, 1));
    TestDealer::dealer().govNo = QStringLiteral("31");
    QVERIFY(open());
    QCOMPARE(m_form->gExpiryLimit30, QStringLiteral("20260331"));
    QCOMPARE(m_form->gExpiryLimit15, QStringLiteral("20260316"));
    // Employee 2's card ends on 20260320: maroon for 31 by the client's 30 days.
    const QStringList listed = listedEmpNos();
    // The grid row is one past the list index because row 0 is the title row. A missing employee
    // gives 0, which the next check rejects.
    const int row = int(listed.indexOf(QStringLiteral("2"))) + 1;
    QVERIFY(row > 0);
    QCOMPARE(m_form->RowColorsOf(row).brush, MasterKit::clMaroon);
}

// Sets both the grid's current row and the window's own gEmpInfoRow, because the hide and restore
// commands read gEmpInfoRow and treat 0 as no selection. Returns 0 when the employee isn't listed.
int TestEmpInfo::selectEmployee(const QString &empNo)
{
    const int row = int(listedEmpNos().indexOf(empNo)) + 1;
    m_form->SGGrid()->setRow(row);
    m_form->gEmpInfoRow = row;
    return row;
}

void TestEmpInfo::detailShowsBirthDateOnly()
{
    QVERIFY(open());
    QVERIFY(selectEmployee(QStringLiteral("4")) > 0);
    // Opens the detail panel for the selected row. Employee 4's stored number decrypts to six
    // birth digits, a dash and more, and only the six digits are shown.
    m_form->BtnMasterClick();
    QVERIFY(m_form->findChild<QWidget *>(QStringLiteral("Panel3"))->isVisible());
    QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("JuminNo"))->text(), QStringLiteral("900122"));
    QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("EmpName"))->text(), QStringLiteral("보증인"));
}

void TestEmpInfo::printFormatsDaysAndBrackets()
{
    // Gives employee 3 a retire reason containing square brackets. The print shows the opening
    // bracket in its full-width form and leaves the closing one as it is.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral(
            "UPDATE TBL_JH_Employee SET RetireReason = '개인[사정]' WHERE ShopNo = :S AND EmpNo = 3"),
        {{QStringLiteral("S"), kShop}});
    QVERIFY(open());
    // The state is cleared so that all six employees are printed, numbered 1 to 6.
    m_form->findChild<ComboBox *>(QStringLiteral("CBStateGbn"))->setCurrentIndex(-1);
    m_form->BtnSeekClick();
    // Created before N1Click so that it catches the report this click prepares instead of printing
    // it.
    ReportRecorder recorder;
    m_form->N1Click();
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellNo")), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // The first printed row is employee 1, whose current card day is printed with dashes.
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellLiEndDay")).value(0), QStringLiteral("2026-03-10"));
    // No entry day was inserted, so the day prints as a blank template with dashes, the same width
    // as a real date.
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellInDay")).value(0), QStringLiteral("    -  -  "));
    QCOMPARE(PrintedTexts(report, QStringLiteral("CellRetireReason")).value(2),
             QStringLiteral("개인［사정]"));
    // With no filters set, the search-condition title holds empty brackets.
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekTitle")),
             QStringList{QStringLiteral("검색조건 :(  ) 사원 리스트")});
}

// The list's export: each title over its own values, every value as the grid shows it.
void TestEmpInfo::exportMatchesTheGrid()
{
    // Records the files the window hands to the desktop instead of opening them.
    Desktop::Recorder desktop;
    QVERIFY(open());
    // More rows than the title row and one data row, so the export has several real rows to
    // compare.
    QVERIFY(m_form->SGGrid()->rowCount() > 2);
    m_form->findChild<QAction *>(QStringLiteral("EXCEL1"))->trigger();
    QCOMPARE(desktop.files().size(), 1);
    // An empty string means that no cell of the sheet differs from the grid.
    QCOMPARE(SheetDiffersFromGrid(desktop.files().first(), *m_form->SGGrid()), QString());
}

void TestEmpInfo::addListings()
{
    // Employee 1: an advertised listing, a sold one, and three of another association's database
    // with the same dealer and employee numbers, two of them as that association's own switch left
    // them.
    for (const auto &[base, type, last, saleDay, db] :
         {std::tuple{9801, "광고제시", "제시", "", "VXDATA"},
          std::tuple{9802, "팔린매물", "제시", "20260201", "VXDATA"},
          std::tuple{9803, "광고제시", "제시", "", "BSDATA"},
          std::tuple{9804, "팔린매물", "상사용사원관리광고유무N", "", "BSDATA"},
          std::tuple{9805, "광고제시", "상사용사원관리광고유무Y", "", "BSDATA"}}) {
        // Rows go to the central database. The VXDATA rows get association '80' and the BSDATA
        // rows '12', all with the same shop and employee 1. A missing sale day is stored as NULL,
        // and the restore test depends on which listings have one.
        TestDb::exec(
            *m_fx.central,
            QStringLiteral("INSERT INTO TBL_Car_DemoMaster (GovNo, GovDB, ShopNo, BaseNo, DemoType, "
                           "LastProcess, SaleDay, EmpNo, InDate) VALUES (:G, :D, :S, :B, :T, :L, :SD, 1, "
                           "'2026-01-01 00:00:00')"),
            {{QStringLiteral("G"), QString::fromLatin1(db) == QLatin1String("VXDATA") ? "80" : "12"},
             {QStringLiteral("D"), QString::fromLatin1(db)},
             {QStringLiteral("S"), kShop},
             {QStringLiteral("B"), base},
             {QStringLiteral("T"), QString::fromUtf8(type)},
             {QStringLiteral("L"), QString::fromUtf8(last)},
             {QStringLiteral("SD"), *saleDay ? QVariant(QString::fromLatin1(saleDay)) : QVariant()}});
    }
}

// The select expression is replaced by the column text it was given, so listing(9801, "DemoType")
// reads that column alone. Every call in this file passes a column.
QString TestEmpInfo::listing(int baseNo, const char *column)
{
    return TestDb::scalar(*m_fx.central,
                          QStringLiteral("SELECT CONCAT(DemoType, '/', IFNULL(LastProcess, '')) FROM "
                                         "TBL_Car_DemoMaster WHERE ShopNo = :S AND BaseNo = :B")
                              .replace(QStringLiteral("CONCAT(DemoType, '/', IFNULL(LastProcess, ''))"),
                                       QLatin1String(column)),
                          {{QStringLiteral("S"), kShop}, {QStringLiteral("B"), baseNo}})
        .toString();
}

// Counts the recorded requests to the notice path; each bool comparison adds 0 or 1. Requests to
// other paths are not counted.
int TestEmpInfo::notices(const ServiceHarness &services) const
{
    int n = 0;
    for (const QJsonObject &r : services.requests())
        n += r.value(QStringLiteral("path")).toString() == QLatin1String("/data.php");
    return n;
}

void TestEmpInfo::hideAndRestoreListings()
{
    // A local service that the application is pointed at through its config. It records every
    // request it receives.
    ServiceHarness services;
    QVERIFY2(services.start(), qPrintable(services.error()));
    services.applyToConfig();
    addListings();
    TestDealer::dealer().govNo = QStringLiteral("99");
    QVERIFY(open());
    QCOMPARE(m_form->SGGrid()->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(selectEmployee(QStringLiteral("1")) > 0);
    const QString demoUse =
        QStringLiteral("SELECT DemoUseYN FROM TBL_JH_Employee WHERE ShopNo = :S AND EmpNo = 1");
    {
        // Scoped so that this script covers only the hide step. The question quotes the employee's
        // name.
        MessageScript script;
        script.expect(QStringLiteral("'한카드'사원광고 데이터를 삭제 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("삭제 되었습니다"));
        m_form->N2Click();
    }
    // Hiding turns the advertised listing into a sold one and marks both of the employee's VXDATA
    // listings with the N switch. The BSDATA listing with the same numbers stays as it was, and
    // the employee's DemoUseYN becomes N.
    QCOMPARE(listing(9801, "DemoType"), QStringLiteral("팔린매물"));
    QCOMPARE(listing(9801, "LastProcess"), QStringLiteral("상사용사원관리광고유무N"));
    QCOMPARE(listing(9802, "LastProcess"), QStringLiteral("상사용사원관리광고유무N"));
    QCOMPARE(listing(9803, "DemoType"), QStringLiteral("광고제시")); // another association's listing
    QCOMPARE(TestDb::scalar(*m_fx.admin, demoUse, {{QStringLiteral("S"), kShop}}).toString(),
             QStringLiteral("N"));
    // Two notices follow the two listings that were switched.
    QCOMPARE(notices(services), 2);

    // Cleared so that the restore's notices are counted on their own.
    services.clearRequests();
    {
        MessageScript script;
        script.expect(QStringLiteral("'한카드'사원광고 데이터를 복원하시겠습니까?"), mrYes)
            .expect(QStringLiteral("복원 되었습니다"));
        m_form->N3Click();
    }
    // Restoring brings back only the listing without a sale day: 9801 returns to advertised with
    // the Y switch, and 9802 stays sold. One notice follows.
    QCOMPARE(listing(9801, "DemoType"), QStringLiteral("광고제시"));
    QCOMPARE(listing(9801, "LastProcess"), QStringLiteral("상사용사원관리광고유무Y"));
    QCOMPARE(listing(9802, "DemoType"), QStringLiteral("팔린매물")); // it has a sale day
    QCOMPARE(TestDb::scalar(*m_fx.admin, demoUse, {{QStringLiteral("S"), kShop}}).toString(),
             QStringLiteral("Y"));
    QCOMPARE(notices(services), 1);

    // Cancelling the question changes nothing.
    MessageScript script;
    // Only part of the question text is given here.
    script.expect(QStringLiteral("삭제 하시겠습니까?"), mrNo);
    m_form->N2Click();
    QCOMPARE(listing(9801, "DemoType"), QStringLiteral("광고제시"));
}

void TestEmpInfo::failingNoticesAreIgnored()
{
    ServiceHarness services;
    // The harness answers the listing service with status 500. The hide still completes and
    // reports success.
    QVERIFY2(services.start({{QStringLiteral("listing"), QJsonObject{{QStringLiteral("status"), 500}}}}),
             qPrintable(services.error()));
    services.applyToConfig();
    addListings();
    TestDealer::dealer().govNo = QStringLiteral("11");
    QVERIFY(open());
    QVERIFY(selectEmployee(QStringLiteral("1")) > 0);
    MessageScript script;
    script.expect(QStringLiteral("삭제 하시겠습니까?"), mrYes).expect(QStringLiteral("삭제 되었습니다"));
    m_form->N2Click();
    // Both notices are still attempted even though the service answers with errors.
    QCOMPARE(notices(services), 2);
    QCOMPARE(listing(9801, "DemoType"), QStringLiteral("팔린매물"));
}

void TestEmpInfo::employeeWithoutListings()
{
    ServiceHarness services;
    QVERIFY2(services.start(), qPrintable(services.error()));
    services.applyToConfig();
    // addListings is not called here, so employee 2 has no listings. The hide still reports
    // success but sends no notice.
    TestDealer::dealer().govNo = QStringLiteral("99");
    QVERIFY(open());
    QVERIFY(selectEmployee(QStringLiteral("2")) > 0);
    MessageScript script;
    script.expect(QStringLiteral("삭제 하시겠습니까?"), mrYes).expect(QStringLiteral("삭제 되었습니다"));
    m_form->N2Click();
    QCOMPARE(notices(services), 0);
    // Without a selected employee nothing is asked.
    m_form->gEmpInfoRow = 0;
    // The same script is reused. Its next expectation is the prompt to choose an employee, which
    // is shown instead of the restore question.
    script.expect(QStringLiteral("사원을 선택해 주세요."));
    m_form->N3Click();
}

void TestEmpInfo::employeeNameShownAsText()
{
    // Gives employee 2 a name containing markup. The question has to show it as escaped text
    // inside the dialog's own font tag.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("UPDATE TBL_JH_Employee SET EmpName = :N WHERE ShopNo = :S AND EmpNo = 2"),
                 {{QStringLiteral("N"), QStringLiteral("<h1>한</h1><img src=\"/etc/hosts\">")},
                  {QStringLiteral("S"), kShop}});
    QVERIFY(open());
    QVERIFY(selectEmployee(QStringLiteral("2")) > 0);
    MessageScript script;
    script.expect(QStringLiteral(
                      "<FONT face=\"@굴림체\">'&lt;h1&gt;한&lt;/h1&gt;&lt;img src=&quot;/etc/hosts&quot;&gt;'"
                      "사원광고 데이터를 삭제 하시겠습니까?</FONT>"),
                  mrNo);
    m_form->N2Click();
    // Checks that the scripted question actually appeared.
    QVERIFY(script.allShown());
}

void TestEmpInfo::databaseFailureReported()
{
    addListings();
    TestDealer::dealer().govNo = QStringLiteral("99");
    QVERIFY(open());
    QVERIFY(selectEmployee(QStringLiteral("1")) > 0);
    // The employee row went away meanwhile: the switch refuses and changes no listing.
    TestDb::exec(*m_fx.admin, QStringLiteral("DELETE FROM TBL_JH_Employee WHERE ShopNo = :S AND EmpNo = 1"),
                 {{QStringLiteral("S"), kShop}});
    // After each confirmation, both directions show their own "try again later" failure message.
    MessageScript script;
    script.expect(QStringLiteral("복원하시겠습니까?"), mrYes)
        .expect(QStringLiteral("복원이 되지 않습니다 !, 조금후에 다시 하세요"));
    m_form->N3Click();
    script.expect(QStringLiteral("삭제 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("삭제가 되지 않습니다 !, 조금후에 다시 하세요"));
    m_form->N2Click();
    // The advertised listing is unchanged by either attempt.
    QCOMPARE(listing(9801, "DemoType"), QStringLiteral("광고제시"));
}

// Builds the test's main function around a Qt application and runs the private slots in
// declaration order.
QTEST_MAIN(TestEmpInfo)
#include "tst_empinfo.moc"
