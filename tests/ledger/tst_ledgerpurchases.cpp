/*
 * Qt Test case that seeds a database with car rows for one shop, opens the ledger window as a
 * chosen association, sets the main window's StartDay and EndDay fields, triggers the N3 or N83
 * action and checks the grid's BaseNo column, counters, selection and column table. Every car is
 * built through bought(), which writes a purchase row before the car's own row, so the list's
 * pairing of the two can be checked. cleanup() runs before and after each test, dropping the main
 * window, renaming V_SaleShop back if a test moved it away and deleting every row of the shop.
 * Failing searches are provoked by renaming V_SaleShop, with a MessageScript expecting a message
 * that names it.
 */
#include "LedgerFixture.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerPeriodPurchases.h"
#include "ledger/LedgerPrints.h"
#include "ledger/SaleShopLayout.h"
#include "support/MessageScript.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSet>

using namespace LedgerFixture;

namespace {
// Shop number on every seeded row; openWindow connects as this shop, and cleanup deletes by it.
const QString kBuyShop = QStringLiteral("T5642");
}

// The bought-in cars of a period in the ledger grid (N3, N83): which cars, the counters, the fill by
// field name into the ledger's layout and what a later search and the row selection read.
class TestLedgerPurchases : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listed_data();
    void listed();
    void countersAndEmptyResult();
    void keepsColumnTable_data();
    void keepsColumnTable();

private:
    void car(const QString &gov, int base, const QString &state, const QVariantHash &more = {});
    void bought(const QString &gov, int base, const QString &state, const QVariantHash &more = {},
                const QVariantHash &purchase = {});
    TFrmSaleShop *openWindow(const QString &gov);
    void trigger(TFrmSaleShop *w, const char *item);
    QSet<int> listed(TFrmSaleShop *w);
    QString counters(TFrmSaleShop *w);

    // Passed to prepare() in initTestCase; m_admin is the VXDATA admin connection used to seed and
    // tear down, and m_main owns the main window of the current test.
    QTemporaryDir m_home;
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<TFrmMain> m_main;
};

void TestLedgerPurchases::initTestCase()
{
    QString why;
    // A failed prepare skips the whole case with its reason instead of failing every test.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    registerLedgerWindows();
}

void TestLedgerPurchases::init()
{
    // Calling cleanup here also clears rows or a renamed table left from an earlier run before the
    // first test.
    cleanup();
}

void TestLedgerPurchases::cleanup()
{
    // The window goes first, before its table is renamed back and its rows are deleted.
    m_main.reset();
    // The rename back runs only when V_SaleShop_Away exists, that is when a test stopped between
    // its two RENAME statements; otherwise the statement would have no table to move.
    if (m_admin &&
        TestDb::scalar(*m_admin, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                 "'VXDATA' AND TABLE_NAME = 'V_SaleShop_Away'")
                .toInt() > 0)
        TestDb::exec(*m_admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                     {{"S", kBuyShop}});
}

void TestLedgerPurchases::car(const QString &gov, int base, const QString &state, const QVariantHash &more)
{
    // Defaults for every car: the test shop, ShowDay 20240115 and SaleGbn "상사"; keys in more
    // replace them, because insert overwrites.
    QVariantHash v{{"ShopNo", kBuyShop}, {"ShowDay", "20240115"}, {"SaleGbn", "상사"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    addCar(*m_admin, gov, base, state, v);
}

// A car the dealer bought from its consigning owner: the purchase row, then the car's own row.
void TestLedgerPurchases::bought(const QString &gov, int base, const QString &state, const QVariantHash &more,
                                 const QVariantHash &purchase)
{
    // Purchase-row defaults derived from base, e.g. base 3 gives SaleName "위탁3" and OldCarNo
    // "56구3", with ShowDay 20231201; keys in purchase replace them.
    QVariantHash p{{"SaleGbn", "고객"},
                   {"SaleName", QStringLiteral("위탁%1").arg(base)},
                   {"OldCarNo", QStringLiteral("56구%1").arg(base)},
                   {"ShowDay", "20231201"}};
    for (auto it = purchase.begin(); it != purchase.end(); ++it)
        p.insert(it.key(), it.value());
    // The purchase row is written first, with the same gov and base as the car row that follows.
    car(gov, base, QStringLiteral("상사매입"), p);
    car(gov, base, state, more);
}

TFrmSaleShop *TestLedgerPurchases::openWindow(const QString &gov)
{
    // Returns null when the connection fails; every caller checks the result with QVERIFY.
    if (!connectAs(gov, kBuyShop))
        return nullptr;
    m_main = newMain();
    return openLedger(m_main.get());
}

void TestLedgerPurchases::trigger(TFrmSaleShop *w, const char *item)
{
    // The action is found by objectName; a missing or disabled one records a failure and returns
    // from this helper only.
    auto *action = w->findChild<QAction *>(QLatin1String(item));
    QVERIFY2(action, item);
    QVERIFY(action->isEnabled());
    action->trigger();
}

QSet<int> TestLedgerPurchases::listed(TFrmSaleShop *w)
{
    QSet<int> bases;
    // Empty BaseNo cells, such as the blank row left by an empty result, are skipped, and
    // duplicates collapse in the set.
    for (const QString &b : column(w, QStringLiteral("BaseNo")))
        if (!b.isEmpty())
            bases.insert(b.toInt());
    return bases;
}

QString TestLedgerPurchases::counters(TFrmSaleShop *w)
{
    QStringList out;
    // Fixed order, so "3/1/0/0/0/4" reads JesiCount 3, MiyiCount 1, MedoCount 0, RtnCount 0,
    // WbuCount 0, SeekCount 4.
    for (const char *name : {"JesiCount", "MiyiCount", "MedoCount", "RtnCount", "WbuCount", "SeekCount"})
        out << control<QLineEdit>(w, name)->text();
    return out.join(QLatin1Char('/'));
}

void TestLedgerPurchases::listed_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("bases");
    QTest::newRow("no bounds") << "N3"
                               << ""
                               << "" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // Cars without a ShowDay override keep 20240115, so 20240110–20240131 takes 1 (its own
    // 20240131), 2 (20240110) and 3 to 6, and drops 7 (20240205).
    QTest::newRow("period, EndDay included") << "N3"
                                             << "20240110"
                                             << "20240131" << QList<int>{1, 2, 3, 4, 5, 6};
    // Only car 7, shown 20240205, lies on or after 20240201.
    QTest::newRow("StartDay only") << "N3"
                                   << "20240201"
                                   << "" << QList<int>{7};
    // Only car 2, shown 20240110, lies on or before 20240112; 3 to 6 at 20240115 are out.
    QTest::newRow("EndDay only") << "N3"
                                 << ""
                                 << "20240112" << QList<int>{2};
    // Car 4 has the invoice on its purchase row only, car 5 on its car row only.
    QTest::newRow("tax invoice") << "N83"
                                 << ""
                                 << "" << QList<int>{4, 5};
}

// Only cars with a purchase row; never the purchase row itself, a deleted car or one presented before
// the ledger year; an empty ShowDay once a bound is set; N83 by the invoice of either row.
void TestLedgerPurchases::listed()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<int>, bases);
    const QString gov = QStringLiteral("80");
    // Bases 1 to 10 get a purchase row, while 11 and 12 are plain cars that no case lists.
    bought(gov, 1, "제시(상사)", {{"ShowDay", "20240131"}});
    bought(gov, 2, "제시(상사)", {{"ShowDay", "20240110"}});
    bought(gov, 3, "미이전", {{"SaleDay", "20240120"}, {"TaxGbn", "미발급"}}, {{"TaxGbn", "미발급"}});
    bought(gov, 4, "매도", {{"TaxGbn", "미발급"}}, {{"TaxGbn", "발급"}});
    bought(gov, 5, "제시(상사)", {{"TaxGbn", "전자발급"}}, {{"TaxGbn", QVariant()}});
    bought(gov, 6, "반환", {{"TaxGbn", ""}});
    bought(gov, 7, "제시(상사)", {{"ShowDay", "20240205"}});
    bought(gov, 8, "삭제");
    bought(gov, 9, "제시(상사)", {{"ShowDay", "19991231"}});
    bought(gov, 10, "제시(상사)", {{"ShowDay", ""}});
    car(gov, 11, "제시(고객)", {{"SaleGbn", "고객"}});
    car(gov, 12, "제시(상사)");
    TFrmSaleShop *w = openWindow(gov);
    QVERIFY(w);
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
    const QSet<int> expected(bases.begin(), bases.end());
    QSet<int> got;
    {
        // A MessageScript with no expect(), so the listing runs with no message expected.
        MessageScript none;
        trigger(w, qPrintable(item));
        got = listed(w);
    }
    QCOMPARE(got, expected);
    // The purchase state appears in Memo1 but never as a State cell: purchase rows feed the list
    // without becoming rows.
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("상사매입")));
    QCOMPARE(column(w, QStringLiteral("State")).contains(QStringLiteral("상사매입")), false);
}

// Three presented and one untransferred car: 3/1/0/0/0/4; an empty result after that zeroes every
// counter and leaves one empty row, without a message; the first row is selected.
void TestLedgerPurchases::countersAndEmptyResult()
{
    const QString gov = QStringLiteral("80");
    // The car row's OldCarNo is set to "56다…" so the later Old_CarNo check can tell which row
    // supplied it.
    for (int b = 1; b <= 3; ++b)
        bought(gov, b, "제시(상사)", {{"OldCarNo", QStringLiteral("56다%1").arg(b)}});
    bought(gov, 4, "미이전", {{"SaleDay", "20240120"}});
    TFrmSaleShop *w = openWindow(gov);
    QVERIFY(w);
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
    MessageScript none;
    trigger(w, "N3");
    QCOMPARE(counters(w), QStringLiteral("3/1/0/0/0/4"));
    // Five rows for four cars, and row 1, the first car, is selected.
    QCOMPARE(w->SGMaster()->rowCount(), 5);
    QCOMPARE(w->SelectedRow(), 1);
    QVERIFY(!w->Cell(QStringLiteral("GoodNo")).isEmpty());
    // Old_CarNo carries the purchase row's default "56구" plus base, not the car row's "56다" value.
    QCOMPARE(w->Cell(QStringLiteral("Old_CarNo")),
             QStringLiteral("56구") + w->Cell(QStringLiteral("BaseNo")));

    // A failing list leaves grid and counters as they are.
    TestDb::exec(*m_admin, "RENAME TABLE V_SaleShop TO V_SaleShop_Away");
    {
        MessageScript script;
        // The failing N83 call must raise a message naming V_SaleShop.
        script.expect(QStringLiteral("V_SaleShop"));
        trigger(w, "N83");
    }
    // Restored straight away so the later 2023 search runs against the real table.
    TestDb::exec(*m_admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
    QCOMPARE(counters(w), QStringLiteral("3/1/0/0/0/4"));
    QCOMPARE(listed(w), (QSet<int>{1, 2, 3, 4}));

    // Every car is shown in 2024, so January 2023 matches nothing and every counter drops to zero.
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20230101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20230131");
    trigger(w, "N83");
    QCOMPARE(counters(w), QStringLiteral("0/0/0/0/0/0"));
    QCOMPARE(w->SGMaster()->rowCount(), 2);
    QCOMPARE(w->CellAt(1, QStringLiteral("BaseNo")), QString());
    QCOMPARE(w->SGMaster()->cells(0, 1), QStringLiteral("1"));
}

void TestLedgerPurchases::keepsColumnTable_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("firstSearchFails");
    // gov picks the association whose layout the window uses: "80" the default, 12 and 13 their
    // own.
    QTest::newRow("default layout") << "80" << false;
    QTest::newRow("default layout, first search failed") << "80" << true;
    QTest::newRow("layout 12") << "12" << false;
    QTest::newRow("layout 13") << "13" << false;
}

// The list fills by field name: every field stands under its own column in the association's layout,
// the column table keeps the search's names (no OldTaxGbn), CheckSendYN is in the grid after the list
// and after a following search.
void TestLedgerPurchases::keepsColumnTable()
{
    QFETCH(QString, gov);
    QFETCH(bool, firstSearchFails);
    // One untransferred car whose fields each have a column to land in, with the invoice on the
    // purchase row.
    bought(gov, 1, "미이전",
           {{"SaleDay", "20240120"},
            {"CheckSendYN", "Y"},
            {"CarCheckDay", "20240105"},
            {"Km", "85000"},
            {"SaleGbn", "고객"},
            {"BuyGbn", "고객"},
            {"Gas", "경유"},
            {"InsureCompany", "누리화재"},
            {"CarKind", "승용"}},
           {{"TaxGbn", "발급"}});
    TFrmSaleShop *w = nullptr;
    if (firstSearchFails) {
        // The window's first search fails, so no fill has recorded the field names yet.
        TestDb::exec(*m_admin, "RENAME TABLE V_SaleShop TO V_SaleShop_Away");
        {
            MessageScript script;
            script.expect(QStringLiteral("V_SaleShop"));
            w = openWindow(gov);
        }
        QVERIFY(w);
        TestDb::exec(*m_admin, "RENAME TABLE V_SaleShop_Away TO V_SaleShop");
        // With no successful fill yet, column 1 has no field name recorded.
        QCOMPARE(w->Columns()[1].FieldName, QString());
    } else {
        w = openWindow(gov);
        QVERIFY(w);
        // A search of every state fills layout 12's CarKind.
        w->RGSeekGbn()->setItemIndex(0);
        QCOMPARE(w->Cell(QStringLiteral("CarKind")), QStringLiteral("승용"));
    }
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
    // Titles are taken before the list runs, to prove it renames fields without retitling columns.
    const SaleShopColumns before = SaleShopLayout::ColumnsFor(gov);
    trigger(w, "N3");
    const QStringList fields = SaleShopLayout::FieldsFor(gov);
    // Column 0 is skipped; column c holds field c-1 of the layout, and value() gives an empty name
    // past the list's end.
    for (int c = 1; c < SaleShopColumnCount; ++c) {
        QCOMPARE(w->Columns()[size_t(c)].FieldName, fields.value(c - 1));
        QCOMPARE(w->Columns()[size_t(c)].Title, before[size_t(c)].Title);
    }
    // The lookup must find no OldTaxGbn column; 0 is the result the test takes as absent.
    QCOMPARE(FindGridColumn(w->Columns(), QStringLiteral("OldTaxGbn")), 0);
    // OldSaleName is the purchase row's default SaleName for base 1; the sole car is
    // untransferred, so MiyiCount is 1 and JesiCount 0.
    const QHash<QString, QString> expected{
        {"State", "미이전"},    {"CheckSendYN", "Y"},     {"CarCheckDay", "20240105"},
        {"Km", "85000"},        {"Gas", "경유"},          {"InsureCompany", "누리화재"},
        {"RegGbn", "알선위탁"}, {"OldSaleName", "위탁1"}, {"MiyiCount", "1"},
        {"JesiCount", "0"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(w->Cell(it.key()), it.value());
    // Columns the list has no field for stay empty (layout 12's CarKind, the search filled it).
    QCOMPARE(w->Cell(QStringLiteral("CarKind")), QString());
    // A later search with the fourth option still lists car 1 and keeps the CheckSendYN and
    // CarCheckDay values the list put in the grid.
    w->RGSeekGbn()->setItemIndex(3);
    w->BtnSeekClick();
    QCOMPARE(listed(w), QSet<int>{1});
    QCOMPARE(w->Cell(QStringLiteral("CheckSendYN")), QStringLiteral("Y"));
    QCOMPARE(w->Cell(QStringLiteral("CarCheckDay")), QStringLiteral("20240105"));
}

// QTEST_MAIN runs each private slot; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestLedgerPurchases)
#include "tst_ledgerpurchases.moc"
