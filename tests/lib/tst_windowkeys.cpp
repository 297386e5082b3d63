/*
 * Tests how InstallWindowKeys wires a dialog's keys from a WindowKeys setting: F1 runs save,
 * Escape runs close, and Enter moves focus on or runs a control's own handler. KeyWindow builds a
 * dialog of five controls whose actions append their names to a log. Each data row picks a Setup,
 * a start control and a key, then checks the log, where focus ends and that the dialog stays open.
 * The second test makes the save or Run handler throw SqlError. It checks that exactly one message
 * is shown, focus still lands as expected and Escape still reaches close afterwards.
 */
#include "data/SqlQuery.h"
#include "lib/WindowInput.h"
#include "support/MessageScript.h"
#include "widgets/Edit.h"
#include "widgets/MemoEdit.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The keys a window installs: F1 save, Escape close, Enter moves on, a control's own Enter.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyRunsItsAction_data();
    void keyRunsItsAction();
    void failingHandlerCaughtByGuard_data();
    void failingHandlerCaughtByGuard();
};

namespace {

// Each value changes the constructor's base setting (save, close, enterMovesOn, the memo in
// enterStays) in one way, chosen in the switch below.
enum class Setup
{
    MovesOn,        // save, close, Enter moves on, the memo keeps Enter
    MovesOnFromA,   // Enter moves on from A only
    SaveNotAllowed, // as MovesOn, save not allowed
    OwnEnter,       // Enter on Run runs its handler
    OwnEnterMoves,  // ... and then moves on
    DropsEnter,     // Enter moves on from A only; Enter that reaches the window goes no further
    AfterControls,  // save and close see only the keys no control took
};

// A dialog A, B, Memo, Run, Ok (the default button) in focus order; each action adds its name to log.
struct KeyWindow
{
    // Declared first, so the dialog exists before the members below are constructed with it as
    // their parent; as their parent it also deletes them.
    QDialog dialog;
    Edit *a = new Edit(&dialog);
    Edit *b = new Edit(&dialog);
    MemoEdit *memo = new MemoEdit(&dialog);
    Edit *run = new Edit(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // Each handler appends here in call order, and the tests compare the whole list, so an extra
    // or missing action fails the row.
    QStringList log;

    // When failing is set, it runs after the log entry in save and in Run's own Enter handler, so
    // the log still records an action whose handler then throws.
    explicit KeyWindow(Setup setup, const std::function<void()> &failing = {})
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *w : std::initializer_list<QWidget *>{a, b, memo, run, ok})
            layout->addWidget(w);
        a->setObjectName(QStringLiteral("A"));
        b->setObjectName(QStringLiteral("B"));
        memo->setObjectName(QStringLiteral("Memo"));
        run->setObjectName(QStringLiteral("Run"));
        ok->setObjectName(QStringLiteral("Ok"));
        // A dialog's default button takes an Enter that nothing else handles; the rows expecting
        // "default" rely on this and on the connection below.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this]() { log << QStringLiteral("default"); });
        // Logged so that an Escape which also reached the dialog's own reject handling would add
        // "rejected" and fail a row that expects only "close".
        QObject::connect(&dialog, &QDialog::rejected, &dialog,
                         [this]() { log << QStringLiteral("rejected"); });

        WindowKeys keys;
        keys.save = [this, failing]() {
            log << QStringLiteral("save");
            if (failing)
                failing();
        };
        keys.close = [this]() { log << QStringLiteral("close"); };
        // Set for every Setup; only AfterControls turns it back off below.
        keys.enterMovesOn = true;
        // In the memo Enter is not a move: keyRunsItsAction checks that it inserts a newline there
        // instead.
        keys.enterStays = {memo};
        switch (setup) {
        case Setup::MovesOn:
            break;
        case Setup::MovesOnFromA:
            keys.enterFrom = {a};
            break;
        case Setup::SaveNotAllowed:
            keys.saveAllowed = []() { return false; };
            break;
        case Setup::OwnEnter:
        case Setup::OwnEnterMoves:
            // One entry: the control, its handler and whether focus moves on after it, which is
            // true only for OwnEnterMoves (row expects focus on Ok after "run").
            keys.enterRuns = {{run,
                               [this, failing]() {
                                   log << QStringLiteral("run");
                                   if (failing)
                                       failing();
                               },
                               setup == Setup::OwnEnterMoves}};
            break;
        case Setup::DropsEnter:
            keys.enterFrom = {a};
            // With enterFrom limited to A, an Enter from B reaches the window and stops there: the
            // row from B expects an empty log, so the default button is not clicked.
            keys.windowDropsEnter = true;
            break;
        case Setup::AfterControls:
            keys.enterMovesOn = false;
            // With beforeControls false the window handles only keys no control took; Enter from B
            // then reaches the default button ("default") and Escape still logs "close".
            keys.beforeControls = false;
            break;
        }
        InstallWindowKeys(&dialog, keys);
    }

    // Looks up a child by the object names set above; an unknown name gives null.
    QWidget *control(const QString &name) { return dialog.findChild<QWidget *>(name); }
};

// Waits until the dialog is the active window so that setFocus and the key clicks reach it; a
// failed QVERIFY here returns only from this helper.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Each row: the Setup, the control focused first, the key, the expected log and the control
// expected to hold focus afterwards.
void TestWindowKeys::keyRunsItsAction_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("focusAfter");

    const auto row = [](const char *name, Setup setup, const char *from, int key, const QStringList &log,
                        const char *focusAfter) {
        QTest::newRow(name) << setup << QString::fromLatin1(from) << key << log
                            << QString::fromLatin1(focusAfter);
    };
    row("Return moves on", Setup::MovesOn, "A", Qt::Key_Return, {}, "B");
    row("keypad Enter moves on", Setup::MovesOn, "A", Qt::Key_Enter, {}, "B");
    // Ok is the last control, so moving on from it wraps round to A.
    row("Enter on a button moves on", Setup::MovesOn, "Ok", Qt::Key_Return, {}, "A");
    row("the memo keeps Enter", Setup::MovesOn, "Memo", Qt::Key_Return, {}, "Memo");
    row("F1 saves", Setup::MovesOn, "B", Qt::Key_F1, {"save"}, "B");
    row("Escape closes, not the dialog's own", Setup::MovesOn, "B", Qt::Key_Escape, {"close"}, "B");
    row("F1 while saving is not allowed", Setup::SaveNotAllowed, "B", Qt::Key_F1, {}, "B");
    row("Enter from a control of the list", Setup::MovesOnFromA, "A", Qt::Key_Return, {}, "B");
    row("Enter elsewhere reaches the default button", Setup::MovesOnFromA, "B", Qt::Key_Return, {"default"},
        "B");
    row("the window drops Enter", Setup::DropsEnter, "B", Qt::Key_Return, {}, "B");
    row("a control's own Enter", Setup::OwnEnter, "Run", Qt::Key_Return, {"run"}, "Run");
    row("a control's own Enter, then on", Setup::OwnEnterMoves, "Run", Qt::Key_Return, {"run"}, "Ok");
    // With OwnEnter only Run has its own Enter; from B the key moves on as usual, to Memo.
    row("other controls move on", Setup::OwnEnter, "B", Qt::Key_Return, {}, "Memo");
    row("Escape no control takes", Setup::AfterControls, "B", Qt::Key_Escape, {"close"}, "B");
    row("Enter without moving on", Setup::AfterControls, "B", Qt::Key_Return, {"default"}, "B");
}

void TestWindowKeys::keyRunsItsAction()
{
    QFETCH(Setup, setup);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QStringList, log);
    QFETCH(QString, focusAfter);

    MessageScript script;
    KeyWindow w(setup);
    showActive(&w.dialog);
    QWidget *start = w.control(from);
    start->setFocus();
    // Focus changes go through the event loop, so the comparison polls until they land.
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // The column holds the key as an int, so it is cast back to Qt::Key.
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(w.log, log);
    QCOMPARE(QApplication::focusWidget(), w.control(focusAfter));
    QVERIFY(w.dialog.isVisible());
    // The memo keeps its Return, so its empty text becomes one newline.
    if (from == QLatin1String("Memo"))
        QCOMPARE(w.memo->toPlainText(), QStringLiteral("\n"));
}

void TestWindowKeys::failingHandlerCaughtByGuard_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("focusAfter");

    // F1 from A: save logs, then throws; focus stays on A. The second row shows that Run's flag
    // still moves focus to Ok after its handler throws.
    QTest::newRow("save") << Setup::MovesOn << "A" << int(Qt::Key_F1) << QStringList{"save"} << "A";
    QTest::newRow("own Enter, moving on still")
        << Setup::OwnEnterMoves << "Run" << int(Qt::Key_Return) << QStringList{"run"} << "Ok";
}

void TestWindowKeys::failingHandlerCaughtByGuard()
{
    QFETCH(Setup, setup);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QStringList, log);
    QFETCH(QString, focusAfter);

    MessageScript script;
    // The expected message is the text that the handler below throws in SqlError.
    script.expect(QStringLiteral("대장을 찾을 수 없습니다."));
    // KeyWindow hands this to save and to Run's own Enter; each logs first, then throws.
    KeyWindow w(setup, []() {
        throw SqlError(1644, QStringLiteral("45000"), QStringLiteral("대장을 찾을 수 없습니다."));
    });
    showActive(&w.dialog);
    QWidget *start = w.control(from);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key(key));
    // Fails with the messages still awaited when the expected one was not shown.
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(script.seen().size(), 1);
    QCOMPARE(w.log, log);
    // Polled, since focus may return only after the message has been handled.
    QTRY_COMPARE(QApplication::focusWidget(), w.control(focusAfter));
    // The window goes on taking keys.
    QTest::keyClick(w.control(focusAfter), Qt::Key_Escape);
    // Escape still reaches close after the failure, so the log gains "close" after the first
    // entry.
    QCOMPARE(w.log, log + QStringList{"close"});
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
