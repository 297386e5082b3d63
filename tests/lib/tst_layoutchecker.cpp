/*
 * Checks the layout audit against a probe window in three ways. Probe builds a 600 by 400 window
 * with labels, an edit, a button, a check box and a radio button, a group box holding a label, a
 * combo and an empty edit, a list, and a two-page tab widget. An untouched probe must audit with
 * no fault lines. Each misfitNamed row plants one change into a fresh probe before it is shown,
 * and some fault line must contain the row's text. The last test drives failing actions through
 * RunAction and checks which errors nested DatabaseErrorLog scopes collect.
 */
#include "data/SqlQuery.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "support/DatabaseErrorLog.h"
#include "support/LayoutAudit.h"
#include "support/MessageScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// A window with one control of each kind the layout audit measures, every text with room to spare.
struct Probe
{
    // Every control below is a child of window, directly, through car or through a tab page, so
    // the probe's controls go with it; the pointer fields are only handles that plants use to
    // disturb one control.
    QWidget window;
    QLabel *lName;
    QLineEdit *name;
    QPushButton *seek;
    QCheckBox *all;
    QRadioButton *one;
    QGroupBox *car;
    QLabel *lKind;
    QComboBox *kind;
    QLineEdit *memo;
    QListWidget *list;
    QLabel *lPage2;

    Probe()
    {
        window.setObjectName(QStringLiteral("Probe"));
        // The 600 px width is what the out-of-window row leans on: BtnSeek moved to x 560 with its
        // 70 px width ends at 630.
        window.setGeometry(0, 0, 600, 400);
        // LName spans x 10 to 90 and Name starts at 100, a 10 px gap; the touching-text row closes
        // it to 1 px by moving Name to 91.
        lName = make<QLabel>(&window, "LName", QRect(10, 10, 80, 22));
        lName->setText(QStringLiteral("고객명"));
        name = make<QLineEdit>(&window, "Name", QRect(100, 10, 150, 22));
        name->setText(QStringLiteral("홍길동"));
        seek = make<QPushButton>(&window, "BtnSeek", QRect(270, 10, 70, 24));
        seek->setText(QStringLiteral("조회"));
        all = make<QCheckBox>(&window, "CBAll", QRect(360, 10, 80, 22));
        all->setText(QStringLiteral("전체"));
        one = make<QRadioButton>(&window, "RBOne", QRect(450, 10, 80, 22));
        one->setText(QStringLiteral("개인"));
        // Children of the group use group coordinates: Memo spans 10 to 210 of its 400 px, so
        // moving it to x 250 ends it at 450, outside GBCar.
        car = make<QGroupBox>(&window, "GBCar", QRect(10, 50, 400, 150));
        car->setTitle(QStringLiteral("차량정보"));
        // At y 24 the label sits below the group title; the title-covered row moves it to (5, 2),
        // onto the title.
        lKind = make<QLabel>(car, "LKind", QRect(10, 24, 60, 22));
        lKind->setText(QStringLiteral("차 종"));
        kind = make<QComboBox>(car, "Kind", QRect(80, 24, 120, 22));
        kind->addItems({QStringLiteral("승용"), QStringLiteral("승합"), QStringLiteral("화물")});
        memo = make<QLineEdit>(car, "Memo", QRect(10, 60, 200, 22));
        list = make<QListWidget>(&window, "List", QRect(420, 50, 160, 100));
        list->addItems({QStringLiteral("하나"), QStringLiteral("둘")});
        // The misfit row for the second page only passes if the audit visits pages that are not
        // current, which is what AuditLayoutAllPages is called for.
        auto *tabs = make<QTabWidget>(&window, "Tabs", QRect(10, 210, 400, 150));
        tabs->addTab(new QWidget, QStringLiteral("첫째"));
        auto *page2 = new QWidget;
        tabs->addTab(page2, QStringLiteral("둘째"));
        lPage2 = make<QLabel>(page2, "LPage2", QRect(10, 10, 100, 22));
        lPage2->setText(QStringLiteral("둘째 쪽"));
    }

    // Sets the object name that fault lines quote, as in "Probe/LName", and the geometry;
    // ownership passes to parent.
    template<typename W> static W *make(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *w = new W(parent);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(geometry);
        return w;
    }
};

using Plant = std::function<void(Probe &)>;

} // namespace
// Registers the std::function type so QTest can carry it in a data column.
Q_DECLARE_METATYPE(Plant)

// The layout audit's checker itself: a window where everything fits passes, and each kind of misfit
// planted in it is named, by control, with what is wrong.
class TestLayoutChecker : public QObject
{
    Q_OBJECT

private slots:
    void fittingWindowPasses();
    void misfitNamed_data();
    void misfitNamed();
    void databaseErrorsKept();
};

// The window is shown and waited on until exposed before the audit; on failure every fault line is
// printed.
void TestLayoutChecker::fittingWindowPasses()
{
    Probe probe;
    probe.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.window));
    const QStringList faults = AuditLayoutAllPages(&probe.window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The fault column is a fragment matched as a substring of one line, not the whole line. longText
// is far wider than the 150 px edit, 120 px combo and 160 px list; doubled, it also overruns the
// 400 px group title.
void TestLayoutChecker::misfitNamed_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QString>("fault"); // a part of the line that names it
    const QString longText = QStringLiteral("분리캠퍼 특수 대형 화물자동차 (캠핑용)");
    QTest::newRow("label too narrow")
        << Plant([](Probe &p) { p.lName->resize(20, 22); }) << "Probe/LName (QLabel): \"고객명\" needs";
    QTest::newRow("label too low") << Plant([](Probe &p) { p.lName->setText(QStringLiteral("고객\n성명")); })
                                   << "px of height, has 22";
    // An edit planted inside LName at its left edge lies over the start of the label's own text.
    QTest::newRow("label under its own control")
        << Plant([](Probe &p) { Probe::make<QLineEdit>(p.lName, "Inner", QRect(0, 0, 20, 22)); })
        << "\"고객명\" lies under Inner";
    QTest::newRow("button too narrow")
        << Plant([](Probe &p) { p.seek->resize(20, 24); }) << "Probe/BtnSeek (QPushButton): \"조회\" needs";
    QTest::newRow("check box too narrow")
        << Plant([](Probe &p) { p.all->resize(30, 22); }) << "Probe/CBAll (QCheckBox): \"전체\" needs";
    QTest::newRow("radio button too narrow")
        << Plant([](Probe &p) { p.one->resize(30, 22); }) << "Probe/RBOne (QRadioButton): \"개인\" needs";
    QTest::newRow("group title too narrow")
        << Plant([longText](Probe &p) { p.car->setTitle(longText + longText); }) << "Probe/GBCar (QGroupBox)";
    QTest::newRow("title covered") << Plant([](Probe &p) { p.lKind->move(5, 2); })
                                   << "LKind (QLabel): covers the title \"차량정보\" of GBCar";
    QTest::newRow("edit too narrow") << Plant([longText](Probe &p) { p.name->setText(longText); })
                                     << "Probe/Name (QLineEdit): \"" + longText + "\" needs";
    // Kind starts with three items, indexes 0 to 2, so the added one is item 3; the list below
    // starts with two, so its new one is item 2.
    QTest::newRow("combo item too wide") << Plant([longText](Probe &p) { p.kind->addItem(longText); })
                                         << "Kind (QComboBox): item 3 \"" + longText;
    QTest::newRow("editable combo item too wide") << Plant([longText](Probe &p) {
        p.kind->setEditable(true);
        p.kind->addItem(longText);
    }) << "Kind (QComboBox): item 3 \"" + longText;
    QTest::newRow("empty edit out of its group")
        << Plant([](Probe &p) { p.memo->move(250, 60); }) << "Memo (QLineEdit): reaches out of GBCar";
    QTest::newRow("button out of the window") << Plant([](Probe &p) { p.seek->move(560, 10); })
                                              << "BtnSeek (QPushButton): reaches out of the window";
    // Moved to x 60, Name spans 60 to 210 and overlaps LName, which spans 10 to 90.
    QTest::newRow("controls overlap") << Plant([](Probe &p) { p.name->move(60, 10); }) << "overlaps Name";
    QTest::newRow("text touches the edit beside it") << Plant([](Probe &p) {
        p.lName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p.name->move(91, 10);
    }) << "Probe/LName (QLabel): \"고객명\" is 1 px from Name";
    // LLeft spans 10 to 50 with right-aligned text, and LAfter starts at 50, so the texts are 0 px
    // apart.
    QTest::newRow("text touches the text beside it") << Plant([](Probe &p) {
        auto *left = Probe::make<QLabel>(&p.window, "LLeft", QRect(10, 370, 40, 22));
        left->setText(QStringLiteral("고객"));
        left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Probe::make<QLabel>(&p.window, "LAfter", QRect(50, 370, 40, 22))->setText(QStringLiteral("님"));
    }) << "Probe/LLeft (QLabel): \"고객\" is 0 px from LAfter";
    QTest::newRow("list item too wide")
        << Plant([longText](Probe &p) { p.list->addItem(longText); }) << "Probe/List (QListWidget): item 2";
    QTest::newRow("misfit on the other tab page")
        << Plant([](Probe &p) { p.lPage2->resize(10, 22); }) << "LPage2 (QLabel): \"둘째 쪽\" needs";
}

// The plant runs before show, so the audit measures the changed layout.
void TestLayoutChecker::misfitNamed()
{
    QFETCH(Plant, plant);
    QFETCH(QString, fault);
    Probe probe;
    plant(probe);
    probe.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.window));
    const QStringList faults = AuditLayoutAllPages(&probe.window);
    // filter keeps the lines containing the fragment, case-sensitively; an empty result fails and
    // prints every fault found.
    QVERIFY2(!faults.filter(fault).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// What the window audits count as a database error: one a guarded action met, named with its words,
// while a log lives; a wrong number typed is none.
void TestLayoutChecker::databaseErrorsKept()
{
    // The object name FrmProbe must appear in the logged error text.
    QWidget window;
    window.setObjectName(QStringLiteral("FrmProbe"));
    MessageScript script;
    // Every message is answered OK so no failing action waits for a user; the four shown are
    // counted at the end.
    script.acceptAny(mrOk);
    const auto failing = []() {
        throw SqlError(2002, QStringLiteral("HY000"), QStringLiteral("Can't connect to server"));
    };
    // With no log alive, the failure is only shown to the user, not kept.
    QVERIFY(!RunAction(&window, failing));
    {
        DatabaseErrorLog outer;
        {
            DatabaseErrorLog inner;
            // Logs nest: the newest alive is current, and when it ends the enclosing one is
            // current again.
            QCOMPARE(DatabaseErrorLog::current(), &inner);
            QVERIFY(!RunAction(&window, failing));
            // A conversion error also fails the action but is not counted, so the inner log still
            // holds one entry.
            QVERIFY(!RunAction(&window, []() { throw ConvertError(QStringLiteral("'12.3.4' 숫자 아님")); }));
            QCOMPARE(inner.errors().size(), 1);
            QVERIFY2(inner.errors().first().contains(QLatin1String("FrmProbe")),
                     qPrintable(inner.errors().first()));
            QVERIFY(inner.errors().first().contains(QLatin1String("Can't connect to server")));
        }
        QCOMPARE(DatabaseErrorLog::current(), &outer);
        // Outer already holds one error, the one met while inner was current, so errors count
        // toward enclosing logs as well.
        QCOMPARE(outer.errors().size(), 1);
        QVERIFY(!RunAction(&window, failing));
        QCOMPARE(outer.errors().size(), 2);
    }
    QCOMPARE(DatabaseErrorLog::current(), nullptr);
    // Four failures were shown: three SQL errors and the conversion error, each answered by the
    // script.
    QCOMPARE(script.seen().size(), 4);
}

QTEST_MAIN(TestLayoutChecker)
#include "tst_layoutchecker.moc"
