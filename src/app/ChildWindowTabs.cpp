#include "app/ChildWindowTabs.h"

#include "app/ChildForm.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

ChildWindowTabs::ChildWindowTabs(QMdiArea *area, QTabBar *tabs) : m_area(area), m_tabs(tabs)
{
    m_area->viewport()->installEventFilter(this);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (const int tab = tabOf(sub); tab >= 0)
            m_tabs->setCurrentIndex(tab);
    });
}

ChildWindowTabs::~ChildWindowTabs() = default;

bool ChildWindowTabs::eventFilter(QObject *watched, QEvent *event)
{
    // A list window that has the area's size keeps it as the area changes (the main window's bars
    // laid out after it opened, the main window resized).
    if (watched == m_area->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        for (QMdiSubWindow *sub : m_area->subWindowList()) {
            // Not once the clerk has changed its size (maximised it, say).
            if (!sub->isMaximized() && sub->property("filledSize").toSize() == sub->size()) {
                const QSize least = sub->property("leastSize").toSize();
                sub->setGeometry(QRect(QPoint(0, 0), resize->size().expandedTo(least)));
                sub->setProperty("filledSize", sub->size());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

int ChildWindowTabs::tabOf(const QMdiSubWindow *sub) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject *>() == sub)
            return i;
    }
    return -1;
}

QMdiSubWindow *ChildWindowTabs::Add(TChildForm *child)
{
    QMdiSubWindow *sub = m_area->addSubWindow(child, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QObject::destroyed, this, [this, sub]() {
        for (int i = m_tabs->count() - 1; i >= 0; --i) {
            if (m_tabs->tabData(i).value<QObject *>() == sub)
                m_tabs->removeTab(i);
        }
        // The sub-window is still in the area's list while it is being destroyed.
        QTimer::singleShot(0, this, &ChildWindowTabs::Changed);
    });
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &ChildWindowTabs::Changed);
    const int tab = m_tabs->addTab(child->windowTitle());
    m_tabs->setTabData(tab, QVariant::fromValue<QObject *>(sub));
    m_tabs->setCurrentIndex(tab);
    // The tab shows the window's title, also when the window sets it later.
    connect(child, &QWidget::windowTitleChanged, this, [this, sub](const QString &title) {
        if (const int i = tabOf(sub); i >= 0)
            m_tabs->setTabText(i, title);
    });
    return sub;
}

namespace {

bool laysOut(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && laysOut(item->layout(), w)))
            return true;
    }
    return false;
}

// A list window whose layout can change its size: a grid laid out in a layout that is not fixed.
bool fillsArea(const QWidget *child)
{
    const QLayout *layout = child->layout();
    if (!layout || layout->sizeConstraint() == QLayout::SetFixedSize ||
        child->minimumSize() == child->maximumSize())
        return false;
    const QList<QAbstractItemView *> grids = child->findChildren<QAbstractItemView *>();
    return std::any_of(grids.begin(), grids.end(), [](const QAbstractItemView *grid) {
        return grid->parentWidget() && grid->parentWidget()->layout() &&
               laysOut(grid->parentWidget()->layout(), grid);
    });
}

} // namespace

void ChildWindowTabs::Place(QMdiSubWindow *sub, const QSize &design)
{
    // The frame around the window (none for a frameless one) comes on top of the design size; a
    // window larger than the area keeps that size and the area scrolls to it.
    const QSize frame = sub->size() - sub->widget()->size();
    const QSize area = m_area->viewport()->size();
    QSize size = design + frame;
    // A list window takes the area's size, so that its grid fills it with its own scroll bars and its
    // buttons stay in view; no smaller than its layout lets it be.
    if (fillsArea(sub->widget())) {
        // As wide as its design at least (its rows of controls are placed for it), as low as its
        // layout lets it be.
        const QWidget *child = sub->widget();
        const QSize least(design.width(), child->minimumSizeHint().expandedTo(child->minimumSize()).height());
        sub->setProperty("leastSize", least + frame);
        size = area.expandedTo(least + frame).boundedTo(child->maximumSize() + frame);
        sub->setProperty("filledSize", size);
    }
    sub->resize(size);
    // Inside the client area: the area's own placement, moved back in where it would reach out.
    const int x = qBound(0, sub->x(), qMax(0, area.width() - size.width()));
    const int y = qBound(0, sub->y(), qMax(0, area.height() - size.height()));
    sub->move(x, y);
}

QMdiSubWindow *ChildWindowTabs::SubWindowOf(const QWidget *child) const
{
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (sub->widget() == child)
            return sub;
    }
    return nullptr;
}

QWidget *ChildWindowTabs::ChildOfTab(int index) const
{
    auto *sub = qobject_cast<QMdiSubWindow *>(m_tabs->tabData(index).value<QObject *>());
    return sub ? sub->widget() : nullptr;
}

QList<TChildForm *> ChildWindowTabs::Forms() const
{
    QList<TChildForm *> list;
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (auto *child = qobject_cast<TChildForm *>(sub->widget()))
            list.append(child);
    }
    return list;
}

TChildForm *ChildWindowTabs::Find(const QString &name) const
{
    for (TChildForm *child : Forms()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

void ChildWindowTabs::ToFront(QWidget *child)
{
    QMdiSubWindow *sub = SubWindowOf(child);
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    sub->raise();
    m_area->setActiveSubWindow(sub);
}

void ChildWindowTabs::MaximizeOrRestore(QWidget *child)
{
    QMdiSubWindow *sub = SubWindowOf(child);
    if (!sub)
        return;
    if (!sub->isMaximized()) {
        sub->showMaximized();
        return;
    }
    sub->showNormal();
    const QSize area = m_area->viewport()->size();
    sub->move(qMax(0, (area.width() - sub->width()) / 2), qMax(0, (area.height() - sub->height()) / 2));
}

void ChildWindowTabs::CloseAll()
{
    for (QMdiSubWindow *sub : m_area->subWindowList())
        sub->close();
}

bool ChildWindowTabs::AnyShown() const
{
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (!sub->isMinimized() && !sub->testAttribute(Qt::WA_WState_Hidden))
            return true;
    }
    return false;
}
