#include "widgets/ScreenFit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

enum class Laid
{
    ByGeometry, // controls placed by their rectangles, as most window designs are
    Shrinking,  // a layout that can give up room
    Rigid       // a layout whose controls need all their room
};

// A dialog of that size, its controls down to its bottom right corner.
struct Probe
{
    QDialog dialog;
    QLineEdit *first;
    QLineEdit *last;
    QLabel *hidden;

    Probe(QSize size, Laid laid)
    {
        dialog.setObjectName(QStringLiteral("Probe"));
        first = new QLineEdit(&dialog);
        first->setObjectName(QStringLiteral("First"));
        last = new QLineEdit(&dialog);
        last->setObjectName(QStringLiteral("Last"));
        hidden = new QLabel(QStringLiteral("숨김"), &dialog);
        hidden->setObjectName(QStringLiteral("Hidden"));
        hidden->hide();
        // The focus runs from the last control to the first, against the order they were made in.
        QWidget::setTabOrder(last, first);
        if (laid == Laid::ByGeometry) {
            first->setGeometry(10, 10, 100, 22);
            last->setGeometry(size.width() - 110, size.height() - 32, 100, 22);
        } else {
            auto *layout = new QVBoxLayout(&dialog);
            layout->addWidget(first);
            layout->addStretch(1);
            layout->addWidget(last);
            if (laid == Laid::Rigid)
                last->setMinimumSize(size.width() - 40, size.height() - 60);
        }
        dialog.resize(size);
    }
};

// Shows the dialog modally, hands it to look while it is open, and closes it.
void showModal(QDialog &dialog, const std::function<void()> &look)
{
    QTimer::singleShot(0, &dialog, [&dialog, look]() {
        look();
        dialog.reject();
    });
    dialog.exec();
}

// The controls Tab reaches from one, in order, up to it again.
QList<QWidget *> tabOrder(QWidget *from)
{
    QList<QWidget *> order{from};
    for (QWidget *w = from->nextInFocusChain(); w && w != from && order.size() < 20;
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    }
    return order;
}

QRect room()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace
Q_DECLARE_METATYPE(Laid)

// A window larger than its screen opens capped to the screen, every control reachable; one that fits
// opens as designed.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void capsToTheScreen_data();
    void capsToTheScreen();
    void placedWindowMovesOntoTheScreen_data();
    void placedWindowMovesOntoTheScreen();
    void mainWindowTakesTheScreen();
};

void TestScreenFit::initTestCase()
{
    InstallScreenFit();
    QVERIFY(room().height() < 1000);
}

void TestScreenFit::capsToTheScreen_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<Laid>("laid");
    QTest::addColumn<bool>("scrolls"); // its contents in a scroll area at their design
    const QSize small(500, 300);
    const QSize tall(600, room().height() + 200);
    const QSize wide(room().width() + 300, 400);
    QTest::newRow("fits, by geometry") << small << Laid::ByGeometry << false;
    QTest::newRow("fits, rigid layout") << small << Laid::Rigid << false;
    QTest::newRow("taller, by geometry") << tall << Laid::ByGeometry << true;
    QTest::newRow("wider, by geometry") << wide << Laid::ByGeometry << true;
    QTest::newRow("taller, layout that shrinks") << tall << Laid::Shrinking << false;
    QTest::newRow("taller, rigid layout") << tall << Laid::Rigid << true;
}

void TestScreenFit::capsToTheScreen()
{
    QFETCH(QSize, design);
    QFETCH(Laid, laid);
    QFETCH(bool, scrolls);
    Probe probe(design, laid);
    QRect frame;
    QSize size;
    QWidget *content = nullptr;
    QSize contentSize;
    QRect last;
    QList<QWidget *> focusOrder;
    bool hiddenShown = true;
    showModal(probe.dialog, [&]() {
        frame = probe.dialog.frameGeometry();
        size = probe.dialog.size();
        content = ScreenFitContent(&probe.dialog);
        if (content)
            contentSize = content->size();
        last = QRect(probe.last->mapTo(content ? content : &probe.dialog, QPoint(0, 0)), probe.last->size());
        focusOrder = tabOrder(probe.last);
        hiddenShown = probe.hidden->isVisible();
    });
    QVERIFY2(room().contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    QCOMPARE(content != nullptr, scrolls);
    if (design.width() <= room().width() - 10 && design.height() <= room().height() - 10)
        QCOMPARE(size, design);
    if (scrolls) {
        // The contents keep their design and their controls' places; the focus keeps its order and a
        // hidden control stays hidden.
        QVERIFY(contentSize.width() >= design.width() && contentSize.height() >= design.height());
        QVERIFY(QRect(QPoint(0, 0), contentSize).contains(last));
        if (laid == Laid::ByGeometry)
            QCOMPARE(last.bottomRight(), QPoint(design.width() - 11, design.height() - 11));
        QCOMPARE(probe.dialog.findChild<QLineEdit *>(QStringLiteral("Last")), probe.last);
        QCOMPARE(focusOrder.mid(0, 2), (QList<QWidget *>{probe.last, probe.first}));
    }
    QVERIFY(!hiddenShown);
}

void TestScreenFit::placedWindowMovesOntoTheScreen_data()
{
    QTest::addColumn<QPoint>("placed");   // the top left corner, from the room's
    QTest::addColumn<Qt::Edges>("edges"); // the room's edges it ends against
    QTest::newRow("below and right") << QPoint(room().width() - 100, room().height() - 100)
                                     << (Qt::BottomEdge | Qt::RightEdge);
    QTest::newRow("above and left") << QPoint(-150, -80) << (Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("above") << QPoint(40, -300) << Qt::Edges(Qt::TopEdge);
    QTest::newRow("left") << QPoint(-390, 30) << Qt::Edges(Qt::LeftEdge);
}

// A window placed partly off the screen (a preview placed by hand, the intake window, a window the
// desktop put above or left of it) is moved onto it, no further than it must.
void TestScreenFit::placedWindowMovesOntoTheScreen()
{
    QFETCH(QPoint, placed);
    QFETCH(Qt::Edges, edges);
    Probe probe(QSize(400, 300), Laid::ByGeometry);
    probe.dialog.move(room().topLeft() + placed);
    QRect frame;
    showModal(probe.dialog, [&]() { frame = probe.dialog.frameGeometry(); });
    const QString at =
        QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    QVERIFY2(room().contains(frame), qPrintable(at));
    QVERIFY2(frame.top() == room().top() || !(edges & Qt::TopEdge), qPrintable(at));
    QVERIFY2(frame.left() == room().left() || !(edges & Qt::LeftEdge), qPrintable(at));
    QVERIFY2(frame.bottom() == room().bottom() || !(edges & Qt::BottomEdge), qPrintable(at));
    QVERIFY2(frame.right() == room().right() || !(edges & Qt::RightEdge), qPrintable(at));
}

// The main window shows maximised on its screen's free area, a design larger than the screen or placed
// off it notwithstanding; where no window manager maximises it (or restored), it has that area too.
void TestScreenFit::mainWindowTakesTheScreen()
{
    QMainWindow main;
    auto *central = new QWidget;
    central->setMinimumSize(300, 200);
    main.setCentralWidget(central);
    main.resize(room().width() + 400, room().height() + 300);
    main.move(-50, -40);
    ShowMaximizedOnScreen(&main);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.isMaximized());
    QCOMPARE(main.frameGeometry(), room());
    QCOMPARE(main.normalGeometry(), room());
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
