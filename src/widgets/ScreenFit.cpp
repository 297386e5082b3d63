#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <optional>
#include <xcb/xcb.h>

namespace {

const char *const ContentName = "screenFitContent";

// The window's frame as its platform window knows it (none before it has one, or without a frame).
QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    return handle->frameMargins();
}

// A frameless window says on X that it has no frame before it is mapped. Asked for its frame before
// the window manager has said so, the platform measures the manager's frame window while that is being
// made (1 x 1) and keeps the result: the window's frame geometry and every move by it come out wrong.
void declareNoFrame(QWidget *window)
{
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const uint32_t none[4] = {0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom,
                        XCB_ATOM_CARDINAL, 32, 4, none);
    xcb_flush(c);
    free(atom);
}

// Where X shows the window, in the program's pixels (null off X or when it cannot say).
std::optional<QPoint> shownAt(const QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->screen())
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry)
        return std::nullopt;
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr);
    free(geometry);
    if (!at)
        return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const QPoint origin = window->screen()->geometry().topLeft();
    const QPoint place(origin.x() + qRound(at->dst_x / ratio), origin.y() + qRound(at->dst_y / ratio));
    free(at);
    return place;
}

// On a scaled screen the window manager sizes a window in steps of the device pixels that one pixel
// rounds to (X: the resize increment the platform gives): a window is made as large as the next size
// whose steps come out no smaller than it, else it would show a device pixel smaller than designed.
void sizeToDeviceSteps(QWidget *window)
{
    const qreal ratio = window->devicePixelRatioF();
    const int step = qRound(ratio);
    if (step <= 1 || qFuzzyCompare(ratio, qreal(step)))
        return;
    const auto shown = [ratio, step](int length) {
        const int device = qRound(length * ratio);
        return qRound((device - device % step) / ratio);
    };
    const auto grown = [&shown](int length) {
        int asked = length;
        while (shown(asked) < length)
            ++asked;
        return asked;
    };
    const QSize size(grown(window->width()), grown(window->height()));
    if (size != window->size())
        window->resize(size);
}

bool fitsIn(const QSize &size, const QSize &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// Moves the window's contents, its layout with them, into a scroll area that fills the window: the
// contents keep the window's size (and their focus order).
void scrollContents(QWidget *window)
{
    const QSize design = window->size();
    auto *content = new QWidget;
    content->setObjectName(QLatin1String(ContentName));
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        const QRect geometry = child->geometry();
        child->setParent(content);
        child->setGeometry(geometry);
        child->setVisible(!hidden);
    }
    if (QLayout *layout = window->layout()) {
        content->setLayout(layout);
        content->setMinimumSize(layout->minimumSize().expandedTo(design));
    } else {
        content->setMinimumSize(design);
    }
    content->resize(design);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("screenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control as before
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->setVisible(window->isVisible());
}

// A window of its own that the program lays out (not a menu, tool tip or the main window).
bool fittable(const QWidget *window)
{
    if (!window || !window->isWindow() || qobject_cast<const QMainWindow *>(window))
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// What the filter has done for a shown window: Shown, then Synced at its first exposure, then Framed
// once it has been fitted with its frame.
const char *const StageName = "screenFitStage";
enum Stage
{
    Shown = 1,
    Synced,
    Framed
};

class ScreenFitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (fittable(window)) {
                // A dialog that nobody placed is centred on its owner and kept on the screen by the
                // dialog itself, after this; a capped one here, so that its frame stays on the screen.
                const bool placesItself =
                    qobject_cast<QDialog *>(window) && !window->testAttribute(Qt::WA_Moved);
                const QPoint before = window->pos();
                declareNoFrame(window);
                sizeToDeviceSteps(window);
                const QSize designed = window->size();
                window->setProperty(StageName, int(Shown));
                FitToScreen(window);
                const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
                if (placesItself && window->size() != designed && owner) {
                    QRect placed = window->frameGeometry();
                    placed.moveCenter(owner->frameGeometry().center());
                    window->move(placed.topLeft());
                    MoveInside(window, ScreenRoom(window));
                } else if (placesItself) {
                    window->move(before);
                    window->setAttribute(Qt::WA_Moved, false);
                }
            }
        } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
            // The window manager's frame is known only once it has framed and shown the window: fitted
            // again with it, once.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() != watched)
                    continue;
                const int stage = window->property(StageName).toInt();
                // A window manager that frames a window under load may tell the program a place the
                // window is not at (its frame's while that is being made): the place is taken from X.
                if (stage == Shown) {
                    window->setProperty(StageName, int(Synced));
                    SyncPlaceWithX(window);
                }
                if ((stage == Shown || stage == Synced) && !frameOf(window).isNull()) {
                    window->setProperty(StageName, int(Framed));
                    FitToScreen(window);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A scroll area as tall as its bar, and as narrow as its layout makes it.
class SidewaysScroll : public QScrollArea
{
public:
    explicit SidewaysScroll(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The scroll bar comes and goes with the width: the area's height with it.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this]() { updateGeometry(); });
    }
    QSize sizeHint() const override { return {widget() ? widget()->sizeHint().width() : 0, barHeight()}; }
    QSize minimumSizeHint() const override { return {0, barHeight()}; }

protected:
    // A bar whose controls show or hide changes its height.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int barHeight() const
    {
        const QWidget *bar = widget();
        if (!bar)
            return 0;
        const int own = bar->sizeHint().height();
        const QScrollBar *scroll = horizontalScrollBar();
        return scroll->maximum() > scroll->minimum() ? own + scroll->sizeHint().height() : own;
    }
};

} // namespace

void SyncPlaceWithX(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    const std::optional<QPoint> at = shownAt(window);
    if (!at)
        return;
    if (*at != window->geometry().topLeft())
        window->setGeometry(QRect(*at, window->size()));
    // A pop-up is placed by the native window's idea of its place, which may differ from the widget's.
    if (QWindow *handle = window->windowHandle(); handle && handle->geometry().topLeft() != *at)
        handle->setGeometry(QRect(*at, handle->size()));
}

QRect ScreenRoom(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MoveInside(QWidget *window, const QRect &room)
{
    const QMargins frame = frameOf(window);
    const QRect outer = window->geometry().marginsAdded(frame);
    const int x = qMax(room.left(), qMin(outer.left(), room.right() + 1 - outer.width()));
    const int y = qMax(room.top(), qMin(outer.top(), room.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        window->move(x, y); // a window's position is its frame's
}

void FitToScreen(QWidget *window)
{
    if (!fittable(window))
        return;
    const QRect room = ScreenRoom(window);
    if (room.isEmpty())
        return;
    const QSize space = room.size().shrunkBy(frameOf(window));
    if (!fitsIn(window->size(), space)) {
        const QSize capped = window->size().boundedTo(space);
        const QLayout *layout = window->layout();
        const bool shrinks = layout && layout->sizeConstraint() != QLayout::SetFixedSize &&
                             fitsIn(window->minimumSizeHint().expandedTo(window->minimumSize()), capped);
        if (!shrinks && !ScreenFitContent(window))
            scrollContents(window);
        window->resize(capped);
    }
    MoveInside(window, room);
}

QWidget *ScreenFitContent(const QWidget *window)
{
    if (!window)
        return nullptr;
    for (QWidget *content : window->findChildren<QWidget *>(QLatin1String(ContentName))) {
        if (content->window() == window)
            return content;
    }
    return nullptr;
}

void InstallScreenFit()
{
    static ScreenFitFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
}

void ShowMaximizedOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

QScrollArea *ScrollSideways(QWidget *bar)
{
    QWidget *parent = bar->parentWidget();
    QLayout *layout = parent ? parent->layout() : nullptr;
    auto *scroll = new SidewaysScroll(parent);
    scroll->setObjectName(bar->objectName() + QStringLiteral("Scroll"));
    if (layout) {
        // The scroll area takes the bar's place; the layout gives it up.
        delete layout->replaceWidget(bar, scroll);
    }
    const bool hidden = bar->isHidden();
    scroll->setWidget(bar);
    bar->setVisible(!hidden);
    scroll->setVisible(!hidden);
    return scroll;
}
