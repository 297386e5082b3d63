#include "support/OwnXServer.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Where X shows the native window's top left, in the screen's pixels.
QPoint placeOnX(xcb_window_t window)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    const QPoint place = at ? QPoint(at->dst_x, at->dst_y) : QPoint(-1, -1);
    free(at);
    return place;
}

// What a window manager that frames the window under load may tell the program: a place (0, 0) the
// window is not at, as a synthetic notice.
void tellWrongPlace(QWidget *window)
{
    xcb_connection_t *c = connection();
    const auto id = xcb_window_t(window->winId());
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = id;
    event.window = id;
    event.above_sibling = XCB_NONE;
    event.x = 0;
    event.y = 0;
    event.width = uint16_t(window->width());
    event.height = uint16_t(window->height());
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

// The first-run dialog's make: frameless, centred on its screen as it shows.
class CentredDialog : public QDialog
{
public:
    CentredDialog()
    {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        resize(420, 340);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
};

} // namespace

// The kit's pop-ups (a combo's list, a date picker's calendar) open at their box, on X under a window
// manager, also when the manager told the program a wrong place of the window.
class TestPopupPlace : public QObject
{
    Q_OBJECT

private slots:
    void popupOpensAtItsBox_data();
    void popupOpensAtItsBox();
};

void TestPopupPlace::popupOpensAtItsBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("toldWrong");
    for (const char *kind : {"combo", "date"}) {
        QTest::addRow("%s", kind) << kind << false;
        QTest::addRow("%s, a wrong place told", kind) << kind << true;
    }
}

void TestPopupPlace::popupOpensAtItsBox()
{
    QFETCH(QString, kind);
    QFETCH(bool, toldWrong);
    CentredDialog dialog;
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(QStringLiteral("조합서버정보")));
    ComboBox *combo = nullptr;
    DatePicker *picker = nullptr;
    QWidget *box = nullptr;
    if (kind == u"combo") {
        combo = new ComboBox(&dialog);
        for (const char *name : {"서울", "경기", "인천", "부산", "대구"})
            combo->addItem(QString::fromUtf8(name));
        box = combo;
    } else {
        picker = new DatePicker(&dialog);
        box = picker;
    }
    form->addRow(QStringLiteral("관할조합"), box);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint shown = dialog.screen()->availableGeometry().center() - dialog.rect().center();
    QTRY_COMPARE(placeOnX(xcb_window_t(dialog.winId())), shown);
    if (toldWrong) {
        // The native window takes the place told (the widget may keep its own, as in the field); the
        // notice is sent again until it has.
        QWindow *handle = dialog.windowHandle();
        for (int i = 0; i < 50 && handle->geometry().topLeft() != QPoint(0, 0); ++i) {
            tellWrongPlace(&dialog);
            QTest::qWait(100);
        }
        QCOMPARE(handle->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(placeOnX(xcb_window_t(dialog.winId())), shown);
    }
    const QRect boxOnX(placeOnX(xcb_window_t(dialog.winId())) + box->mapTo(&dialog, QPoint(0, 0)),
                       box->size());

    // As the clerk opens it: a click on the box (the picker's on its arrow).
    QTest::mouseClick(box, Qt::LeftButton, {},
                      combo ? box->rect().center() : QPoint(box->width() - 6, box->height() / 2));
    QWidget *popup = combo ? combo->view()->window() : picker->calendarWidget()->window();
    QTRY_VERIFY(popup->isVisible());
    const QRect popupOnX(placeOnX(xcb_window_t(popup->winId())), popup->size());
    // The pop-up touches its box: at its left edge, over it or just below it.
    QVERIFY2(qAbs(popupOnX.left() - boxOnX.left()) <= 4 && popupOnX.top() <= boxOnX.bottom() + 4 &&
                 popupOnX.bottom() >= boxOnX.top(),
             qPrintable(QStringLiteral("pop-up at %1,%2, its box at %3,%4")
                            .arg(popupOnX.x())
                            .arg(popupOnX.y())
                            .arg(boxOnX.x())
                            .arg(boxOnX.y())));
    popup->hide();
}

// On an X server of the test's own, as a clerk's desktop (a window manager and a panel).
int main(int argc, char **argv)
{
    OwnXServer server;
    QString why;
    if (!server.start(&why, "1366x768") || !server.startDesk(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    InstallScreenFit();
    TestPopupPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_popupplace.moc"
