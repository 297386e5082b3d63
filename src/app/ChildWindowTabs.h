#pragma once

#include <QList>
#include <QObject>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QWidget;
class TChildForm;

// The child windows in the main window's client area and the tab bar above it: one tab per window,
// named after the window's title and current when its window is active, gone with its window.
// Made and destroyed by the main window, before the widgets it keeps: its connections end with it.
class ChildWindowTabs : public QObject
{
    Q_OBJECT

public:
    ChildWindowTabs(QMdiArea *area, QTabBar *tabs);
    ~ChildWindowTabs() override;

    // Puts the child in a frameless sub-window of its own with its tab, current; the sub-window is
    // freed when it closes (the child with it) and is not shown yet.
    QMdiSubWindow *Add(TChildForm *child);
    // Gives a new sub-window the child's design size inside the client area.
    void Place(QMdiSubWindow *sub, const QSize &design);
    QMdiSubWindow *SubWindowOf(const QWidget *child) const;
    // The child window of a tab, or null.
    QWidget *ChildOfTab(int index) const;
    QList<TChildForm *> Forms() const;
    // The child window of that form name (ignoring case), or null.
    TChildForm *Find(const QString &name) const;
    // Restores a minimised child, raises it and makes it the active one.
    void ToFront(QWidget *child);
    // Maximises the child, or restores it centred in the area.
    void MaximizeOrRestore(QWidget *child);
    void CloseAll();
    // Some child is shown and not minimised.
    bool AnyShown() const;

signals:
    // A child window shown, minimised, restored or gone: what covers the client area may have changed.
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tabOf(const QMdiSubWindow *sub) const;

    QMdiArea *const m_area;
    QTabBar *const m_tabs;
};
