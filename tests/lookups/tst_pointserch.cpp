/*
 * Drives the point history window through the main window. `init` seeds four lookup rows and four
 * point bookings for one shop. Each test opens the form through action N5, sets the period, the
 * employee panel and the PrgGbn and AmtGbn combos, clicks BtnSeek and reads the SGMaster grid one
 * column at a time. `queryChoice` checks `ChoosePointHistoryQuery` on its own, while `listedRows`
 * checks which rows each choice lists, newest first. Each test gets a fresh main window from
 * `init`; `cleanup` destroys it and removes the written rows before the next test, and the dealer
 * rows added once are removed in `cleanupTestCase`.
 */
#include "LookupFixture.h"
#include "lookups/UPointSerch.h"
#include "lookups/Windows.h"
#include "platform/Desktop.h"
#include "support/ExportedSheet.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"
#include "widgets/StringGrid.h"

using namespace LookupFixture;

// The point history: which query the combos choose, the period and employee conditions, the
// association 12 column, print and export.
class TestPointSerch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void queryChoice_data();
    void queryChoice();
    void listedRows_data();
    void listedRows();
    void periodIsNeeded();
    void association12ShowsPC();
    void printAndExport();

private:
    TFrmPointSerCh *open();
    QStringList listed(TFrmPointSerCh *w, int column);
    void setPeriod(const QString &start, const QString &end);

    QTemporaryDir m_home;
    RecordWindowFixture m_fx{LookupFixture::kDealers};
    std::unique_ptr<TFrmMain> m_main;
};

// Every test is skipped, with the reason `prepare` gives, when the environment cannot be prepared.
// The fixture connection, the dealer and the lookups windows are set up once for the whole run.
void TestPointSerch::initTestCase()
{
    QString why;
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    addDealer(m_fx);
    registerLookupsWindows();
}

void TestPointSerch::init()
{
    QVERIFY(connectAs(QStringLiteral("80")));
    // Lookups of two employees on three days, and bookings of each kind.
    const QString wonbu = QStringLiteral("INSERT INTO TBL_JH_WonbuRec (ShopNo, OldCarNo, TakeYn, EmpNo, Gbn, "
                                         "InDate) VALUES (:S, :P, :T, :E, :G, :D)");
    // The expected lists follow from these rows. L3 has TakeYn N and is never listed. L2 is the
    // only row of EmpNo 2 and the only one with a Gbn.
    struct Lookup
    {
        const char *plate, *take, *emp, *gbn, *when;
    };
    for (const Lookup &l : {Lookup{"L1", "Y", "1", "", "2026-03-01 10:00:00"},
                            Lookup{"L2", "Y", "2", "APP", "2026-03-05 11:00:00"},
                            Lookup{"L3", "N", "1", "", "2026-03-05 12:00:00"},
                            Lookup{"L4", "Y", "1", "", "2026-03-09 09:00:00"}})
        TestDb::exec(
            *m_fx.admin, wonbu,
            {{"S", kShop}, {"P", l.plate}, {"T", l.take}, {"E", l.emp}, {"G", l.gbn}, {"D", l.when}});
    const QString point =
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, "
                       "OldCarNo, TotalPoint) VALUES (:S, :Day, :D, :A, :G, :Pt, :P, 0)");
    // Points are negative for 사용 bookings and positive for 충전 bookings in this data.
    struct Booking
    {
        const char *day, *amt, *prg, *plate;
        int points;
    };
    // Indate is built from InDay: "20260305" becomes "2026-03-05 08:00:00". On the same day, each
    // booking is therefore older than any lookup, so B4 lists after L4 and B3 after L2.
    for (const Booking &b : {Booking{"20260301", "사용", "원부조회", "B1", -100},
                             Booking{"20260302", "충전", "원부조회", "B2", 5000},
                             Booking{"20260305", "사용", "매도신고", "B3", -300},
                             Booking{"20260309", "충전", "매도신고", "B4", 1000}})
        TestDb::exec(*m_fx.admin, point,
                     {{"S", kShop},
                      {"Day", b.day},
                      {"D", QDate::fromString(QString::fromLatin1(b.day), QStringLiteral("yyyyMMdd"))
                                .toString(QStringLiteral("yyyy-MM-dd 08:00:00"))},
                      {"A", QString::fromUtf8(b.amt)},
                      {"G", QString::fromUtf8(b.prg)},
                      {"Pt", b.points},
                      {"P", b.plate}});
    m_main = newMain();
}

void TestPointSerch::cleanup()
{
    // The main window is destroyed before DM is deleted and set to null, so the next `init` builds
    // both afresh.
    m_main.reset();
    removeWritten(m_fx);
    delete DM;
    DM = nullptr;
}

void TestPointSerch::cleanupTestCase()
{
    m_fx.removeRows();
}

// Returns null when action N5 cannot be triggered or the form found is not a TFrmPointSerCh, which
// is why callers QVERIFY the result.
TFrmPointSerCh *TestPointSerch::open()
{
    if (!triggerAction(m_main.get(), "N5"))
        return nullptr;
    return qobject_cast<TFrmPointSerCh *>(m_main->FindForm(QStringLiteral("FrmPointSerch")));
}

// The period fields are found on the main window, not on the form. An empty string clears that
// bound.
void TestPointSerch::setPeriod(const QString &start, const QString &end)
{
    qobject_cast<QLineEdit *>(Controls::find(m_main.get(), QStringLiteral("StartDay")))->setText(start);
    qobject_cast<QLineEdit *>(Controls::find(m_main.get(), QStringLiteral("EndDay")))->setText(end);
}

// Row 0 is the header, so reading starts at 1. A search with no results leaves one blank data row,
// so an empty list reads as {""}.
QStringList TestPointSerch::listed(TFrmPointSerCh *w, int column)
{
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    QStringList cells;
    for (int r = 1; r < grid->rowCount(); ++r)
        cells << grid->cells(column, r);
    return cells;
}

// An empty PrgGbn always gives the combined query. Only the exact text 원부조회 gives lookups, and
// then only with AmtGbn empty or 사용. A 충전 AmtGbn, any other business or partial text such as 원부
// gives bookings only.
void TestPointSerch::queryChoice_data()
{
    QTest::addColumn<QString>("prg");
    QTest::addColumn<QString>("amt");
    QTest::addColumn<int>("query");
    QTest::newRow("both empty") << ""
                                << "" << int(PointHistoryQuery::Combined);
    QTest::newRow("charges, no business") << ""
                                          << "충전" << int(PointHistoryQuery::Combined);
    QTest::newRow("lookups") << "원부조회"
                             << "" << int(PointHistoryQuery::LookupsOnly);
    QTest::newRow("lookups used") << "원부조회"
                                  << "사용" << int(PointHistoryQuery::LookupsOnly);
    QTest::newRow("lookup charges") << "원부조회"
                                    << "충전" << int(PointHistoryQuery::BookingsOnly);
    QTest::newRow("sale reports") << "매도신고"
                                  << "" << int(PointHistoryQuery::BookingsOnly);
    QTest::newRow("typed text") << "원부"
                                << "" << int(PointHistoryQuery::BookingsOnly);
}

void TestPointSerch::queryChoice()
{
    QFETCH(QString, prg);
    QFETCH(QString, amt);
    QFETCH(int, query);
    QCOMPARE(int(ChoosePointHistoryQuery(prg, amt)), query);
}

// Combined lists taken lookups plus bookings whose PrgGbn is not 원부조회, so B1 and B2 appear only
// under "lookup charges". AmtGbn filters only the bookings: "combined charges" drops B3 but keeps
// every lookup.
void TestPointSerch::listedRows_data()
{
    QTest::addColumn<QString>("prg");
    QTest::addColumn<QString>("amt");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("staff");
    QTest::addColumn<QStringList>("plates"); // newest first
    QTest::newRow("combined") << ""
                              << ""
                              << "20260301"
                              << "20260331" << -1 << QStringList{"L4", "B4", "L2", "B3", "L1"};
    QTest::newRow("combined charges") << ""
                                      << "충전"
                                      << "20260301"
                                      << "20260331" << -1 << QStringList{"L4", "B4", "L2", "L1"};
    QTest::newRow("lookups") << "원부조회"
                             << ""
                             << "20260301"
                             << "20260331" << -1 << QStringList{"L4", "L2", "L1"};
    QTest::newRow("lookup charges") << "원부조회"
                                    << "충전"
                                    << "20260301"
                                    << "20260331" << -1 << QStringList{"B2"};
    QTest::newRow("sale reports used") << "매도신고"
                                       << "사용"
                                       << "20260301"
                                       << "20260331" << -1 << QStringList{"B3"};
    // One bound is enough to search. The period message appears only when both bounds are empty.
    QTest::newRow("from a day on") << ""
                                   << ""
                                   << "20260305"
                                   << "" << -1 << QStringList{"L4", "B4", "L2", "B3"};
    QTest::newRow("up to a day") << ""
                                 << ""
                                 << ""
                                 << "20260302" << -1 << QStringList{"L1"};
    // With staff 0, L2, the only lookup of EmpNo 2, drops out, while bookings are listed
    // regardless of the employee.
    QTest::newRow("one employee") << ""
                                  << ""
                                  << "20260301"
                                  << "20260331" << 0 << QStringList{"L4", "B4", "B3", "L1"};
    // This business gives the bookings-only query, and no booking has this PrgGbn, so the grid
    // stays blank.
    QTest::newRow("nothing") << "사진광고"
                             << ""
                             << "20260301"
                             << "20260331" << -1 << QStringList{""};
}

void TestPointSerch::listedRows()
{
    QFETCH(QString, prg);
    QFETCH(QString, amt);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, staff);
    QFETCH(QStringList, plates);
    TFrmPointSerCh *w = open();
    QVERIFY(w);
    setPeriod(start, end);
    // -1 is passed for every row except "one employee".
    setPanel(m_main.get(), QString(), staff);
    w->findChild<QComboBox *>(QStringLiteral("PrgGbn"))->setEditText(prg);
    w->findChild<QComboBox *>(QStringLiteral("AmtGbn"))->setEditText(amt);
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(listed(w, 5), plates);
    // Column 5 holds the plate, so the index of L1 picks the lookup's row in the other columns.
    const int lookup = plates.indexOf(QStringLiteral("L1"));
    if (lookup >= 0) {
        // A lookup shows its day and no points; only association 12 has the eighth column.
        QCOMPARE(listed(w, 2).at(lookup), QStringLiteral("20260301"));
        QCOMPARE(listed(w, 4).at(lookup), QStringLiteral("0"));
        QCOMPARE(listed(w, 1).at(lookup), QStringLiteral("2026-03-01 10:00:00"));
        QCOMPARE(listed(w, 6).at(lookup), QStringLiteral("김조회"));
        QCOMPARE(w->findChild<StringGrid *>(QStringLiteral("SGMaster"))->colCount(), 7);
    }
}

// Emptying both bounds makes BtnSeek show the scripted message instead of searching, so the grid
// keeps its single blank row.
void TestPointSerch::periodIsNeeded()
{
    TFrmPointSerCh *w = open();
    QVERIFY(w);
    setPeriod(QString(), QString());
    MessageScript script;
    script.expect(
        QStringLiteral("검색기간을 입력하셔야 조회 가능합니다..\r\r상단의 검색기간을 입력하세요.."));
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(listed(w, 1), QStringList{QString()});
}

// The dealer's govNo is set to 12 before the form opens. With 원부조회 the listed lookups are L4, L2
// and L1. An empty Gbn shows as PC, so the eighth column reads PC, APP, PC.
void TestPointSerch::association12ShowsPC()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    TFrmPointSerCh *w = open();
    QVERIFY(w);
    setPeriod(QStringLiteral("20260301"), QStringLiteral("20260331"));
    w->findChild<QComboBox *>(QStringLiteral("PrgGbn"))->setEditText(QStringLiteral("원부조회"));
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(w->findChild<StringGrid *>(QStringLiteral("SGMaster"))->colCount(), 8);
    QCOMPARE(listed(w, 7), (QStringList{"PC", "APP", "PC"}));
}

// The recorders capture reports and written desktop files, so both print and export can be checked
// without output.
void TestPointSerch::printAndExport()
{
    ReportRecorder recorder;
    Desktop::Recorder desktop;
    TFrmPointSerCh *w = open();
    QVERIFY(w);
    // An empty grid: nothing is printed or exported.
    QVERIFY(click(w, "BtnPrint"));
    QVERIFY(click(w, "BtnExcel"));
    QVERIFY(recorder.reports.isEmpty());
    QVERIFY(desktop.files().isEmpty());

    setPeriod(QStringLiteral("20260301"), QStringLiteral("20260331"));
    w->findChild<QComboBox *>(QStringLiteral("PrgGbn"))->setEditText(QStringLiteral("매도신고"));
    QVERIFY(click(w, "BtnSeek"));
    QVERIFY(click(w, "BtnPrint"));
    // 매도신고 selects B4 and B3 newest first, and BNo numbers them from 1. The period typed as
    // yyyyMMdd prints with dashes.
    const PreparedReport &list = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(list, QStringLiteral("SeekStrDay")), QStringList{QStringLiteral("2026-03-01")});
    QCOMPARE(PrintedTexts(list, QStringLiteral("SeekEndDay")), QStringList{QStringLiteral("2026-03-31")});
    QCOMPARE(PrintedTexts(list, QStringLiteral("BOldCarNo")), (QStringList{"B4", "B3"}));
    QCOMPARE(PrintedTexts(list, QStringLiteral("BPoint")), (QStringList{"1000", "-300"}));
    QCOMPARE(PrintedTexts(list, QStringLiteral("BNo")), (QStringList{"1", "2"}));
    QVERIFY(click(w, "BtnExcel"));
    QCOMPARE(desktop.files().size(), 1);
    // An empty string from `SheetDiffersFromGrid` means the exported sheet matches the grid cell
    // for cell.
    QCOMPARE(SheetDiffersFromGrid(desktop.files().first(),
                                  *w->findChild<StringGrid *>(QStringLiteral("SGMaster"))),
             QString());
}

QTEST_MAIN(TestPointSerch)
#include "tst_pointserch.moc"
