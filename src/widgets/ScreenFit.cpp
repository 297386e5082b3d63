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

namespace {

const char *const ContentName = "screenFitContent";

// The window's frame as its platform window knows it (none before it has one, or without a frame).
QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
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
                const QSize designed = window->size();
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
