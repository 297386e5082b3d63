/*
 * Drives the kit's controls with focus, mouse, key and enter/leave events and counts the signals
 * they emit with QSignalSpy. Each data-driven slot has a _data table whose rows the slot of the
 * same name fetches with QFETCH. exiting() builds a control under a parent form and returns a heap
 * spy that the caller must own. The check-list and caption tests show real windows and wait until
 * they are exposed, because item rectangles and sub-window positions need a laid-out window.
 */
#include "widgets/CaptionPanel.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/Image.h"
#include "widgets/Label.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/PushButton.h"

#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

// What the kit's controls report to the windows' handlers: leaving a field, a label's presses and
// clicks, a picture's double click, a caption dragging its child window, a push button any mouse
// button clicks.
class TestControlSignals : public QObject
{
    Q_OBJECT

private slots:
    void exitedOnlyForAnotherControl_data();
    void exitedOnlyForAnotherControl();
    void labelPressClickDoubleClick_data();
    void labelPressClickDoubleClick();
    void editReportsKeyReleaseAndMouseLeave();
    void checkListPressedOnItemsAndSpace();
    void imageDoubleClick();
    void captionDragsItsSubWindow();
    void pushButtonClickedByEveryMouseButton_data();
    void pushButtonClickedByEveryMouseButton();
};

namespace {
// The control of kind and its exited() signal watched by a spy.
std::pair<QWidget *, QSignalSpy *> exiting(const QString &kind, QWidget *parent)
{
    // Each branch creates the control under parent, which then deletes it; the spy has no parent,
    // so the caller must delete it.
    if (kind == QLatin1String("edit")) {
        auto *w = new Edit(parent);
        return {w, new QSignalSpy(w, &Edit::exited)};
    }
    if (kind == QLatin1String("money")) {
        auto *w = new MoneyEdit(parent);
        // Edit::exited is accepted for a MoneyEdit object, so MoneyEdit derives from Edit.
        return {w, new QSignalSpy(w, &Edit::exited)};
    }
    if (kind == QLatin1String("mask")) {
        auto *w = new MaskEdit(parent);
        return {w, new QSignalSpy(w, &MaskEdit::exited)};
    }
    if (kind == QLatin1String("combo")) {
        auto *w = new ComboBox(parent);
        return {w, new QSignalSpy(w, &ComboBox::exited)};
    }
    if (kind == QLatin1String("memo")) {
        auto *w = new MemoEdit(parent);
        return {w, new QSignalSpy(w, &MemoEdit::exited)};
    }
    // Any kind not matched above, including "list" from the data table, gets a CheckListBox.
    auto *w = new CheckListBox(parent);
    return {w, new QSignalSpy(w, &CheckListBox::exited)};
}
} // namespace

void TestControlSignals::exitedOnlyForAnotherControl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("exits");
    // Six kinds times four focus reasons gives 24 rows. Tab and mouse reasons expect one exit;
    // window activation and pop-ups expect none.
    for (const char *kind : {"edit", "money", "mask", "combo", "memo", "list"}) {
        const QByteArray k(kind);
        QTest::newRow(k + ", Tab") << QString::fromLatin1(kind) << int(Qt::TabFocusReason) << 1;
        QTest::newRow(k + ", click elsewhere") << QString::fromLatin1(kind) << int(Qt::MouseFocusReason) << 1;
        QTest::newRow(k + ", another window")
            << QString::fromLatin1(kind) << int(Qt::ActiveWindowFocusReason) << 0;
        QTest::newRow(k + ", a pop-up") << QString::fromLatin1(kind) << int(Qt::PopupFocusReason) << 0;
    }
}

void TestControlSignals::exitedOnlyForAnotherControl()
{
    QFETCH(QString, kind);
    QFETCH(int, reason);
    QFETCH(int, exits);
    // owned is declared after form, so the spy is deleted before form destroys the control it
    // watches.
    QWidget form;
    auto [control, spy] = exiting(kind, &form);
    std::unique_ptr<QSignalSpy> owned(spy);
    // The FocusOut event is sent straight to the control instead of moving real focus, so only its
    // reason decides the outcome and no window needs to be shown.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QCoreApplication::sendEvent(control, &out);
    QCOMPARE(spy->count(), exits);
}

void TestControlSignals::labelPressClickDoubleClick_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("doubles");
    QTest::newRow("left click") << "click" << Qt::LeftButton << 1 << 1 << 0;
    QTest::newRow("left press only") << "press" << Qt::LeftButton << 1 << 0 << 0;
    // A right click must not raise any of the three signals.
    QTest::newRow("right click") << "click" << Qt::RightButton << 0 << 0 << 0;
    // The second press of a double click is no press of its own.
    QTest::newRow("left double click") << "double" << Qt::LeftButton << 1 << 2 << 1;
}

void TestControlSignals::labelPressClickDoubleClick()
{
    QFETCH(QString, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, presses);
    QFETCH(int, clicks);
    QFETCH(int, doubles);
    Label label;
    label.setText(QStringLiteral("차명"));
    label.resize(80, 20);
    QSignalSpy pressed(&label, &Label::pressed);
    QSignalSpy clicked(&label, &Label::clicked);
    QSignalSpy doubleClicked(&label, &Label::doubleClicked);
    if (gesture == QLatin1String("press")) {
        QTest::mousePress(&label, button);
    } else if (gesture == QLatin1String("double")) {
        // A full click comes first, then mouseDClick, then an explicit release that ends the
        // second press. The expected counts for this row are one press, two clicks and one double
        // click.
        QTest::mouseClick(&label, button);
        QTest::mouseDClick(&label, button);
        QTest::mouseRelease(&label, button);
    } else {
        QTest::mouseClick(&label, button);
    }
    QCOMPARE(pressed.count(), presses);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(doubleClicked.count(), doubles);
}

void TestControlSignals::editReportsKeyReleaseAndMouseLeave()
{
    // A MoneyEdit is spied through signals declared on Edit.
    MoneyEdit edit;
    QSignalSpy released(&edit, &Edit::keyReleased);
    QSignalSpy left(&edit, &Edit::mouseLeft);
    // keyClick sends both a press and a release; the text check shows the digit was accepted and
    // not just reported.
    QTest::keyClick(&edit, Qt::Key_5);
    QCOMPARE(released.count(), 1);
    QCOMPARE(edit.text(), QStringLiteral("5"));
    // Leave is sent directly because no window is shown and no cursor ever enters.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&edit, &leave);
    QCOMPARE(left.count(), 1);
}

void TestControlSignals::checkListPressedOnItemsAndSpace()
{
    CheckListBox list;
    list.setItems({QStringLiteral("선루프"), QStringLiteral("네비게이션")});
    list.resize(160, 200);
    // The list is shown and exposed so that visualItemRect and the viewport size reflect a real
    // layout.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy pressed(&list, &CheckListBox::pressed);
    // The centre of the first item's rectangle, in viewport coordinates, which is where the clicks
    // are delivered.
    const QPoint onItem = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onItem);
    QCOMPARE(pressed.count(), 1);
    // Below the last item, and the right button not at all.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, list.viewport()->height() - 5));
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onItem);
    // Two in total: one from the item and one from the empty space, while the right click on the
    // item adds none.
    QCOMPARE(pressed.count(), 2);
}

void TestControlSignals::imageDoubleClick()
{
    Image image;
    image.resize(60, 40);
    QSignalSpy doubleClicked(&image, &Image::doubleClicked);
    // A single click must not count as a double click.
    QTest::mouseClick(&image, Qt::LeftButton);
    QCOMPARE(doubleClicked.count(), 0);
    QTest::mouseDClick(&image, Qt::LeftButton);
    QTest::mouseRelease(&image, Qt::LeftButton);
    QCOMPARE(doubleClicked.count(), 1);
}

void TestControlSignals::captionDragsItsSubWindow()
{
    QMdiArea area;
    area.resize(800, 600);
    auto *child = new QWidget;
    auto *caption = new CaptionPanel(child);
    // The caption fills the top 24 px strip of the child, and setMovesSubWindow makes dragging it
    // move the enclosing QMdiSubWindow.
    caption->setGeometry(0, 0, 300, 24);
    caption->setMovesSubWindow(true);
    child->resize(300, 200);
    QMdiSubWindow *sub = area.addSubWindow(child);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The sub-window is placed at a known point after showing, so the expected position after the
    // drag is exact.
    sub->move(10, 10);
    const auto drag = [caption](const QPoint &by) {
        const QPoint start(50, 10);
        QTest::mousePress(caption, Qt::LeftButton, {}, start);
        // The move event is built by hand so that its buttons() report the left button held and
        // its global position matches the local point.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + by), caption->mapToGlobal(QPointF(start + by)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(caption, &move);
        QTest::mouseRelease(caption, Qt::LeftButton, {}, start + by);
    };
    drag(QPoint(40, 30));
    // Starting at (10,10) and dragging by (40,30) gives (50,40); the sub-window moves by exactly
    // the mouse offset.
    QCOMPARE(sub->pos(), QPoint(50, 40));
    // A maximized child stays where it is.
    sub->showMaximized();
    // The position is recorded after maximizing, because maximizing itself moves the window.
    const QPoint maximized = sub->pos();
    drag(QPoint(40, 30));
    QCOMPARE(sub->pos(), maximized);
}

void TestControlSignals::pushButtonClickedByEveryMouseButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << Qt::LeftButton << true << 1;
    QTest::newRow("right") << Qt::RightButton << true << 1;
    QTest::newRow("middle") << Qt::MiddleButton << true << 1;
    // Releasing at (200,200), outside the 80x24 button, must not produce a click.
    QTest::newRow("right, let go outside") << Qt::RightButton << false << 0;
}

void TestControlSignals::pushButtonClickedByEveryMouseButton()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, inside);
    QFETCH(int, clicks);
    PushButton push;
    push.setText(QStringLiteral("출력"));
    push.resize(80, 24);
    QSignalSpy clicked(&push, &QPushButton::clicked);
    // The press must put the button down for the right and middle buttons too. A plain QPushButton
    // reacts only to the left button, so PushButton has to handle the others itself.
    QTest::mousePress(&push, button, {}, QPoint(10, 10));
    QVERIFY(push.isDown());
    QTest::mouseRelease(&push, button, {}, inside ? QPoint(12, 12) : QPoint(200, 200));
    QCOMPARE(clicked.count(), clicks);
    // The button is up again after release, whether the release came inside or outside.
    QVERIFY(!push.isDown());
}

QTEST_MAIN(TestControlSignals)
#include "tst_controlsignals.moc"
