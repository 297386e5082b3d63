/*
 * Tests the window-test helpers and the database test kit in one Qt Test class. Menu and button
 * fixtures built in code give triggerAction and click controls to reach or to be refused. A
 * QSignalSpy shows whether a signal fired, and a FailureRecorder collects the failure texts the
 * helpers report. The MessageScript cases cover expected, missing, unexpected and unscripted
 * messages. Database cases run only when initTestCase got a connection: each inserts through a
 * TestDb::Rows scope and counts rows after that scope closes, and cleanupTestCase drops the
 * KitRows table.
 */
#include "data/DbTargets.h"
#include "platform/Dialogs.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"
#include "support/TestFailure.h"
#include "support/WindowKit.h"
#include "widgets/ImageButton.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// A main window with the menu 파일 (N1) holding N8, and its submenu 보조 (N2) holding N9.
struct MenuWindow
{
    // The menus and actions are made by calls on window's menu bar, so they live as long as
    // window; the pointers below own nothing.
    QMainWindow window;
    QMenu *file;
    QMenu *sub;
    QAction *n8;
    QAction *n9;

    // The object names are what triggerAction looks up. N9 reaches the user only through submenu
    // N2 inside N1, which lets the refusal cases hide or disable a menu above it.
    MenuWindow()
    {
        window.setObjectName(QStringLiteral("FrmTest"));
        file = window.menuBar()->addMenu(QStringLiteral("파일"));
        file->setObjectName(QStringLiteral("N1"));
        n8 = file->addAction(QStringLiteral("차량관리"));
        n8->setObjectName(QStringLiteral("N8"));
        sub = file->addMenu(QStringLiteral("보조"));
        sub->setObjectName(QStringLiteral("N2"));
        n9 = sub->addAction(QStringLiteral("조회"));
        n9->setObjectName(QStringLiteral("N9"));
    }
};

// A window with a push button, a picture button and a button on a frame.
struct ButtonWindow
{
    // window is declared first, so it is destroyed last and deletes the child widgets the
    // non-owning pointers below point to.
    QWidget window;
    QPushButton *seek;
    TImageButton *picture;
    QFrame *panel;
    QPushButton *onPanel;

    // panel gets no object name; only its child BtnSave is looked up, so hiding or disabling panel
    // tests whether click honours an ancestor's state. The geometries keep the three buttons
    // apart: seek spans x 0 to 80, picture spans x 100 to 160, and panel starts at y 50.
    ButtonWindow()
    {
        window.setObjectName(QStringLiteral("FrmButtons"));
        seek = new QPushButton(QStringLiteral("검색"), &window);
        seek->setObjectName(QStringLiteral("BtnSeek"));
        seek->resize(80, 24);
        picture = new TImageButton(&window);
        picture->setObjectName(QStringLiteral("BtnSaleShop"));
        picture->setGeometry(100, 0, 60, 40);
        panel = new QFrame(&window);
        panel->setGeometry(0, 50, 200, 50);
        onPanel = new QPushButton(QStringLiteral("저장"), panel);
        onPanel->setObjectName(QStringLiteral("BtnSave"));
        onPanel->resize(80, 24);
    }
};

// The table created in initTestCase, handed to insertRow by the database cases.
const QString kTable = QStringLiteral("KitRows");
} // namespace

// The window-test kit: its helpers act like a user and fail, naming the control, where a user could
// not; the message script misses no expected message; test rows clean up after themselves.
class TestTestKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void triggerActionReachesTheAction();
    void triggerActionRefuses_data();
    void triggerActionRefuses();
    void clickReachesTheControl();
    void clickRefuses_data();
    void clickRefuses();
    void messageScriptMissesNothing();
    void insertRowFillsRequiredColumns();
    void insertRowKeepsRowsApart();
    void insertRowRefusesUnknownColumns();
    void rowsGoEvenWhenTheTestLeavesEarly();
    void insertRowIntoAProductTable();
    void removeDealerRows_data();
    void removeDealerRows();
    void removeDealerRowsRefuses();

private:
    QStringList plantDealerRows(TestDb::Rows &rows);
    QStringList dealerRowsLeft();

    // Stays null when no test database is available, and every database case checks it before
    // running.
    std::unique_ptr<SqlConnection> m_db;
    // The default "1" makes the query WHERE 1, which counts every row; where is pasted into the
    // SQL text, so only literals written in these tests go there.
    int count(const QString &where = QStringLiteral("1"));
};

void TestTestKit::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        return; // the database cases skip one by one
    m_db = TestDb::admin(AssociationDatabase(QStringLiteral("vxshop")));
    // The table is dropped before it is created, so a table left by an earlier run cannot make
    // CREATE fail.
    TestDb::exec(*m_db, QStringLiteral("DROP TABLE IF EXISTS KitRows"));
    // The NOT NULL columns cover one of each type insertRow must fill. The nullable Note, the
    // defaulted State and the generated Twice are columns it must leave alone. The composite key
    // (Code, Name) is what the duplicate-key case collides on.
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE KitRows ("
                                       "  Code     INT NOT NULL,"
                                       "  Name     VARCHAR(6) NOT NULL,"
                                       "  Flag     CHAR(1) NOT NULL,"
                                       "  Amount   DECIMAL(12,0) NOT NULL,"
                                       "  Ratio    DOUBLE NOT NULL,"
                                       "  InDay    DATE NOT NULL,"
                                       "  InTime   DATETIME NOT NULL,"
                                       "  Kind     ENUM('매입','매도') NOT NULL,"
                                       "  Memo     TEXT NOT NULL,"
                                       "  Picture  BLOB NOT NULL,"
                                       "  Note     VARCHAR(20) NULL,"
                                       "  State    VARCHAR(4) NOT NULL DEFAULT '영업',"
                                       "  Twice    INT AS (Code * 2) VIRTUAL,"
                                       "  PRIMARY KEY (Code, Name)"
                                       ") ENGINE = InnoDB"));
}

void TestTestKit::cleanupTestCase()
{
    // Runs only if initTestCase connected; otherwise there is no table to drop.
    if (m_db)
        TestDb::exec(*m_db, QStringLiteral("DROP TABLE IF EXISTS KitRows"));
}

int TestTestKit::count(const QString &where)
{
    // COUNT(*) comes back as a variant and is read with toInt.
    return TestDb::scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM KitRows WHERE ") + where).toInt();
}

void TestTestKit::triggerActionReachesTheAction()
{
    MenuWindow w;
    QSignalSpy n8(w.n8, &QAction::triggered);
    QSignalSpy n9(w.n9, &QAction::triggered);
    TestKit::FailureRecorder failures;
    // Both actions are triggered by name without any menu being opened; N9 is reached through its
    // submenu.
    QVERIFY(triggerAction(&w.window, "N8"));
    QVERIFY(triggerAction(&w.window, "N9"));
    // The recorder was alive for both calls, so an empty list means neither call reported a
    // failure.
    QCOMPARE(failures.texts(), QStringList());
    QCOMPARE(n8.count(), 1);
    QCOMPARE(n9.count(), 1);
}

// Each row gives the action to trigger, a change to apply first, and the single failure text
// expected.
void TestTestKit::triggerActionRefuses_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing") << QByteArray("N99") << ""
                             << "action \"N99\" not found in FrmTest";
    QTest::newRow("hidden") << QByteArray("N8") << "hide N8"
                            << "action \"N8\" (\"차량관리\") is hidden";
    QTest::newRow("disabled") << QByteArray("N8") << "disable N8"
                              << "action \"N8\" (\"차량관리\") is disabled";
    // The expected text names N2, the menu that directly holds N9, in both this row and the next,
    // even though the next row disables N1 above it.
    QTest::newRow("in a hidden submenu")
        << QByteArray("N9") << "hide N2"
        << "action \"N9\" (\"조회\") sits only in hidden or disabled menus (N2)";
    QTest::newRow("under a disabled menu")
        << QByteArray("N9") << "disable N1"
        << "action \"N9\" (\"조회\") sits only in hidden or disabled menus (N2)";
}

void TestTestKit::triggerActionRefuses()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, change);
    QFETCH(QString, failure);
    MenuWindow w;
    // change is matched as literal text; the "missing" row's empty change matches nothing and
    // leaves the window untouched. A submenu is hidden or disabled in its parent through its
    // menuAction.
    if (change == QLatin1String("hide N8"))
        w.n8->setVisible(false);
    else if (change == QLatin1String("disable N8"))
        w.n8->setEnabled(false);
    else if (change == QLatin1String("hide N2"))
        w.sub->menuAction()->setVisible(false);
    else if (change == QLatin1String("disable N1"))
        w.file->menuAction()->setEnabled(false);
    QSignalSpy n8(w.n8, &QAction::triggered);
    QSignalSpy n9(w.n9, &QAction::triggered);
    // done starts true, so QVERIFY(!done) passes only if triggerAction actually returned false.
    bool done = true;
    QStringList texts;
    {
        // The failure texts are copied out while the recorder lives, and the checks below run only
        // after its scope has closed.
        TestKit::FailureRecorder failures;
        done = triggerAction(&w.window, name.constData());
        texts = failures.texts();
    }
    QVERIFY(!done);
    QCOMPARE(texts, QStringList{failure});
    // A sum of zero shows that neither action fired, whichever one the row named.
    QCOMPARE(n8.count() + n9.count(), 0);
}

void TestTestKit::clickReachesTheControl()
{
    ButtonWindow w;
    QSignalSpy seek(w.seek, &QPushButton::clicked);
    QSignalSpy picture(w.picture, &TImageButton::clicked);
    QSignalSpy save(w.onPanel, &QPushButton::clicked);
    TestKit::FailureRecorder failures;
    // The window is never shown: visibility counts within it.
    QVERIFY(click(&w.window, "BtnSeek"));
    // The picture button's own clicked signal is counted the same way as a push button's.
    QVERIFY(click(&w.window, "BtnSaleShop"));
    QVERIFY(click(&w.window, "BtnSave"));
    QCOMPARE(failures.texts(), QStringList());
    QCOMPARE(seek.count(), 1);
    QCOMPARE(picture.count(), 1);
    QCOMPARE(save.count(), 1);
}

// Same row layout as triggerActionRefuses_data. The hidden and disabled panel rows expect the
// child button itself to be reported as hidden or disabled.
void TestTestKit::clickRefuses_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing") << QByteArray("BtnSeek2") << ""
                             << "control \"BtnSeek2\" not found in FrmButtons";
    QTest::newRow("hidden") << QByteArray("BtnSeek") << "hide BtnSeek"
                            << "control \"BtnSeek\" (\"검색\") is hidden";
    QTest::newRow("on a hidden panel") << QByteArray("BtnSave") << "hide panel"
                                       << "control \"BtnSave\" (\"저장\") is hidden";
    QTest::newRow("disabled") << QByteArray("BtnSeek") << "disable BtnSeek"
                              << "control \"BtnSeek\" (\"검색\") is disabled";
    QTest::newRow("on a disabled panel") << QByteArray("BtnSave") << "disable panel"
                                         << "control \"BtnSave\" (\"저장\") is disabled";
    // The picture button's expected text has no quoted caption, unlike the push buttons'.
    QTest::newRow("disabled picture button") << QByteArray("BtnSaleShop") << "disable BtnSaleShop"
                                             << "control \"BtnSaleShop\" is disabled";
}

void TestTestKit::clickRefuses()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, change);
    QFETCH(QString, failure);
    ButtonWindow w;
    // The picture button is disabled through setButtonEnabled rather than setEnabled, and click
    // must honour that state too.
    if (change == QLatin1String("hide BtnSeek"))
        w.seek->hide();
    else if (change == QLatin1String("hide panel"))
        w.panel->hide();
    else if (change == QLatin1String("disable BtnSeek"))
        w.seek->setEnabled(false);
    else if (change == QLatin1String("disable panel"))
        w.panel->setEnabled(false);
    else if (change == QLatin1String("disable BtnSaleShop"))
        w.picture->setButtonEnabled(false);
    QSignalSpy seek(w.seek, &QPushButton::clicked);
    QSignalSpy picture(w.picture, &TImageButton::clicked);
    QSignalSpy save(w.onPanel, &QPushButton::clicked);
    bool done = true;
    QStringList texts;
    {
        TestKit::FailureRecorder failures;
        done = click(&w.window, name.constData());
        texts = failures.texts();
    }
    QVERIFY(!done);
    QCOMPARE(texts, QStringList{failure});
    // Zero over all three spies means no button fired, whichever one was named.
    QCOMPARE(seek.count() + picture.count() + save.count(), 0);
}

void TestTestKit::messageScriptMissesNothing()
{
    // One recorder spans all four blocks, so its texts accumulate; later checks read the size and
    // the last entry.
    TestKit::FailureRecorder failures;
    {
        MessageScript script;
        // expect returns the script, so expectations chain in order. The expected texts lack the
        // final punctuation of the shown messages and still match. The second expectation answers
        // with mrYes, which ShowYesNoDialog returns.
        script.expect(QStringLiteral("저장되었습니다")).expect(QStringLiteral("삭제하시겠습니까"), mrYes);
        StyledShowMessage(QStringLiteral("저장되었습니다."));
        QCOMPARE(ShowYesNoDialog(QString(), QStringLiteral("삭제하시겠습니까?"), QStringLiteral("아니오"),
                                 QStringLiteral("예")),
                 int(mrYes));
    }
    QCOMPARE(failures.texts(), QStringList());

    {
        // The second expectation is never met, and that is reported when the script's scope
        // closes, before the check below.
        MessageScript script;
        script.expect(QStringLiteral("저장되었습니다")).expect(QStringLiteral("출력할 자료가 없습니다"));
        StyledShowMessage(QStringLiteral("저장되었습니다."));
    }
    QCOMPARE(failures.texts(),
             QStringList{QStringLiteral("expected message never shown: \"출력할 자료가 없습니다\"")});

    {
        // An empty script: any message is unexpected, and the text shows (expected: "") because
        // nothing was queued.
        MessageScript script;
        StyledShowMessage(QStringLiteral("상사 정보를 찾을 수 없습니다."));
    }
    QCOMPARE(failures.texts().size(), 2);
    QCOMPARE(failures.texts().last(),
             QStringLiteral("unexpected message: \"상사 정보를 찾을 수 없습니다.\" (expected: \"\")"));

    // Without a script no box opens: the message fails the test and is answered "no".
    QCOMPARE(ShowYesNoDialog(QString(), QStringLiteral("삭제하시겠습니까?"), QStringLiteral("아니오"),
                             QStringLiteral("예")),
             int(mrNo));
    // The third failure comes from the call above, made after every script had gone.
    QCOMPARE(failures.texts().size(), 3);
    QCOMPARE(failures.texts().last(), QStringLiteral("unscripted message: \"삭제하시겠습니까?\""));
}

void TestTestKit::insertRowFillsRequiredColumns()
{
    if (!m_db)
        QSKIP("no test database");
    // Pinning the clock makes the generated InDay and InTime values predictable.
    const ClockPin pin(QDateTime(QDate(2031, 3, 4), QTime(9, 30, 15)));
    {
        TestDb::Rows rows(*m_db);
        // The override key is written "amount" in lower case, yet it lands in the Amount column.
        const QVariantHash row = rows.insertRow(kTable, {{QStringLiteral("amount"), 2500000}});
        QCOMPARE(count(), 1);
        SqlQuery q(m_db.get());
        q.setSql(QStringLiteral("SELECT * FROM KitRows"));
        q.open();
        QCOMPARE(q.value(QStringLiteral("Code")).toInt(), row.value(QStringLiteral("Code")).toInt());
        QCOMPARE(q.str(QStringLiteral("Name")), row.value(QStringLiteral("Name")).toString());
        // The generated Name must be non-empty and fit VARCHAR(6).
        QVERIFY(!q.str(QStringLiteral("Name")).isEmpty() && q.str(QStringLiteral("Name")).size() <= 6);
        QCOMPARE(q.str(QStringLiteral("Flag")).size(), 1);
        QCOMPARE(q.value(QStringLiteral("Amount")).toLongLong(), 2500000); // the override, by any case
        QVERIFY(q.value(QStringLiteral("Ratio")).toDouble() != 0);
        QCOMPARE(q.value(QStringLiteral("InDay")).toDate(), QDate(2031, 3, 4));
        QCOMPARE(q.value(QStringLiteral("InTime")).toDateTime(),
                 QDateTime(QDate(2031, 3, 4), QTime(9, 30, 15)));
        // The ENUM column gets its first listed value.
        QCOMPARE(q.str(QStringLiteral("Kind")), QStringLiteral("매입"));
        QVERIFY(!q.str(QStringLiteral("Memo")).isEmpty());
        QVERIFY(!q.value(QStringLiteral("Picture")).toByteArray().isEmpty());
        QVERIFY(q.isNull(QStringLiteral("Note")));
        QCOMPARE(q.str(QStringLiteral("State")), QStringLiteral("영업")); // its default
        // The returned row holds only the columns insertRow filled, so the nullable, defaulted and
        // generated columns are absent from it.
        QVERIFY(!row.contains(QStringLiteral("Note")) && !row.contains(QStringLiteral("State")) &&
                !row.contains(QStringLiteral("Twice")));
    }
    // The Rows scope has closed, so the row it inserted is gone.
    QCOMPARE(count(), 0);
}

void TestTestKit::insertRowKeepsRowsApart()
{
    if (!m_db)
        QSKIP("no test database");
    {
        TestDb::Rows rows(*m_db);
        const QVariantHash first = rows.insertRow(kTable);
        const QVariantHash second = rows.insertRow(kTable);
        // Two default inserts must get different Codes, or the second would fail on the key.
        QVERIFY(first.value(QStringLiteral("Code")) != second.value(QStringLiteral("Code")));
        // An explicit empty QVariant for Note is inserted as NULL.
        rows.insertRow(
            kTable, {{QStringLiteral("Name"), QStringLiteral("시험")}, {QStringLiteral("Note"), QVariant()}});
        QCOMPARE(count(), 3);
        QCOMPARE(count(QStringLiteral("Name = '시험' AND Note IS NULL")), 1);
    }
    QCOMPARE(count(), 0);
}

void TestTestKit::insertRowRefusesUnknownColumns()
{
    if (!m_db)
        QSKIP("no test database");
    TestDb::Rows rows(*m_db);
    // Both a column name and a table name carrying extra SQL throw SqlError. count() still
    // returning 0 shows that nothing was inserted and that KitRows still exists.
    QVERIFY_THROWS_EXCEPTION(SqlError,
                             rows.insertRow(kTable, {{QStringLiteral("Code; DROP TABLE KitRows"), 1}}));
    QVERIFY_THROWS_EXCEPTION(SqlError, rows.insertRow(QStringLiteral("KitRows`; DROP TABLE KitRows; --")));
    QCOMPARE(count(), 0);
}

void TestTestKit::rowsGoEvenWhenTheTestLeavesEarly()
{
    if (!m_db)
        QSKIP("no test database");
    // What an assertion does when it returns early, and an exception leaving the test.
    const auto leaveEarly = [this]() {
        // Returns after the first insert, so only the destructor of rows can remove that row.
        TestDb::Rows rows(*m_db);
        rows.insertRow(kTable);
        if (count() == 1)
            return;
        rows.insertRow(kTable);
    };
    leaveEarly();
    QCOMPARE(count(), 0);
    // The third insert repeats the first row's key and throws SqlError, which skips QFAIL.
    // Unwinding destroys rows and must remove the two rows that were inserted.
    try {
        TestDb::Rows rows(*m_db);
        const QVariantHash row = rows.insertRow(kTable);
        rows.insertRow(kTable, {{QStringLiteral("Kind"), QStringLiteral("매도")}});
        rows.insertRow(kTable, {{QStringLiteral("Code"), row.value(QStringLiteral("Code"))},
                                {QStringLiteral("Name"), row.value(QStringLiteral("Name"))}}); // same key
        QFAIL("the duplicate key was accepted");
    } catch (const SqlError &) {
    }
    QCOMPARE(count(), 0);
}

void TestTestKit::insertRowIntoAProductTable()
{
    if (!m_db)
        QSKIP("no test database");
    // Uses the real TBL_JH_Custom table: insertRow must fill CustomNo, InDate from the pinned
    // clock, and GovNo. Rows are counted by a bound ShopNo.
    const ClockPin pin(QDateTime(QDate(2031, 3, 4), QTime(9, 30, 15)));
    const QString shop = QStringLiteral("T5190");
    const auto customers = [&]() {
        return TestDb::scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"),
                              {{QStringLiteral("S"), shop}})
            .toInt();
    };
    {
        TestDb::Rows rows(*m_db);
        const QVariantHash row =
            rows.insertRow(QStringLiteral("TBL_JH_Custom"), {{QStringLiteral("ShopNo"), shop}});
        QCOMPARE(customers(), 1);
        QVERIFY(row.value(QStringLiteral("CustomNo")).toInt() > 0);
        QCOMPARE(row.value(QStringLiteral("InDate")).toDateTime(),
                 QDateTime(QDate(2031, 3, 4), QTime(9, 30, 15)));
        QVERIFY(!row.value(QStringLiteral("GovNo")).toString().isEmpty());
    }
    QCOMPARE(customers(), 0);
}

namespace {
// Two dealers' rows in a table that the tests' own delete lists named and in one of another database
// that none named.
const QStringList kSweptShops{QStringLiteral("TK51A"), QStringLiteral("TK52A")};
// Table names carry their database, so one Rows scope reaches tables in two databases.
const QStringList kSweptTables{QStringLiteral("VXDATA.TBL_JH_Custom"),
                               QStringLiteral("QUORVEN.TBL_Employee_Imsi")};
} // namespace

// Plants one row per dealer in each swept table, four rows in all; EmpNo is set on the employee
// table. It returns what dealerRowsLeft sees, so callers can confirm that all four exist.
QStringList TestTestKit::plantDealerRows(TestDb::Rows &rows)
{
    for (const QString &shop : kSweptShops) {
        rows.insertRow(kSweptTables[0], {{QStringLiteral("ShopNo"), shop}});
        rows.insertRow(kSweptTables[1], {{QStringLiteral("ShopNo"), shop}, {QStringLiteral("EmpNo"), 1}});
    }
    return dealerRowsLeft();
}

// "table shop" of each row of the two dealers.
QStringList TestTestKit::dealerRowsLeft()
{
    QStringList left;
    for (const QString &table : kSweptTables) {
        // The table name is pasted into the text and the shops are bound. ORDER BY ShopNo,
        // together with the table order of kSweptTables, gives a fixed list order that can be
        // compared exactly.
        SqlQuery q(
            *m_db,
            QStringLiteral("SELECT ShopNo FROM %1 WHERE ShopNo IN (:A, :B) ORDER BY ShopNo").arg(table),
            {{QStringLiteral("A"), kSweptShops[0]}, {QStringLiteral("B"), kSweptShops[1]}});
        q.open();
        for (q.first(); !q.eof(); q.next())
            left << table + QLatin1Char(' ') + q.str(0);
    }
    return left;
}

void TestTestKit::removeDealerRows_data()
{
    // Each row gives the shops to remove, a LIKE pattern, the tables to keep, and the "table shop"
    // rows expected to remain.
    QTest::addColumn<QStringList>("shops");
    QTest::addColumn<QString>("like");
    QTest::addColumn<QStringList>("keep");
    QTest::addColumn<QStringList>("left");
    const QStringList otherLeft{QStringLiteral("VXDATA.TBL_JH_Custom TK52A"),
                                QStringLiteral("QUORVEN.TBL_Employee_Imsi TK52A")};
    QTest::newRow("by number") << QStringList{QStringLiteral("TK51A")} << QString() << QStringList()
                               << otherLeft;
    QTest::newRow("by pattern") << QStringList() << QStringLiteral("TK51%") << QStringList() << otherLeft;
    QTest::newRow("both dealers") << kSweptShops << QString() << QStringList() << QStringList();
    // The kept table is named without its database and protects both dealers' rows there, so only
    // TK51A's customer row is removed: 4 - 3 = 1.
    QTest::newRow("a table kept") << QStringList{QStringLiteral("TK51A")} << QString()
                                  << QStringList{QStringLiteral("TBL_Employee_Imsi")}
                                  << QStringList{QStringLiteral("VXDATA.TBL_JH_Custom TK52A"),
                                                 QStringLiteral("QUORVEN.TBL_Employee_Imsi TK51A"),
                                                 QStringLiteral("QUORVEN.TBL_Employee_Imsi TK52A")};
}

void TestTestKit::removeDealerRows()
{
    if (!m_db)
        QSKIP("no test database");
    QFETCH(QStringList, shops);
    QFETCH(QString, like);
    QFETCH(QStringList, keep);
    QFETCH(QStringList, left);
    TestDb::Rows rows(*m_db);
    QCOMPARE(plantDealerRows(rows).size(), 4);
    // The return value is the number of rows removed; for "by number", 4 - 2 = 2.
    QCOMPARE(TestDb::removeDealerRows(*m_db, {.shops = shops, .like = like}, keep), 4 - left.size());
    QCOMPARE(dealerRowsLeft(), left);
}

void TestTestKit::removeDealerRowsRefuses()
{
    if (!m_db)
        QSKIP("no test database");
    TestDb::Rows rows(*m_db);
    const QStringList planted = plantDealerRows(rows);
    // A pattern that would reach every dealer, and a kept table that is not one of the swept.
    QVERIFY_THROWS_EXCEPTION(SqlError, TestDb::removeDealerRows(*m_db, {.like = QStringLiteral("%51A")}));
    QVERIFY_THROWS_EXCEPTION(SqlError, TestDb::removeDealerRows(*m_db, {.like = QStringLiteral("_K51A")}));
    QVERIFY_THROWS_EXCEPTION(
        SqlError, TestDb::removeDealerRows(*m_db, {.shops = kSweptShops}, {QStringLiteral("TBL_JH_Custm")}));
    QCOMPARE(dealerRowsLeft(), planted);
}

// QTEST_MAIN creates the QApplication the widget fixtures need. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTestKit)
#include "tst_testkit.moc"
