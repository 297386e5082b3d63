/*
 * Installs event filters on widgets: one turns F1, Escape and Return/Enter into a window's save,
 * close, per-control and move-on handlers; one makes a click in a line edit select its whole text;
 * one makes the mouse wheel scroll by single steps. Each filter is a QObject child of the widget
 * it serves, so it is deleted with that widget. KeyFilter only emits signals. InstallWindowKeys
 * connects those signals through ConnectAction to the handlers kept in the filter's own copy of
 * WindowKeys.
 */
#include "lib/WindowInput.h"

#include "lib/ActionGuard.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

namespace {

// Sees the key presses of the window and its controls and tells which key of WindowKeys came.
class KeyFilter : public QObject
{
    Q_OBJECT

public:
    // The filter keeps its own copy of keys, and the connected handlers later read that copy.
    KeyFilter(QWidget *window, WindowKeys keys) : QObject(window), m_window(window), m_keys(std::move(keys))
    {}

    const WindowKeys &keys() const { return m_keys; }

signals:
    void savePressed();
    void closePressed();
    void enterRun(int index);
    void enterMovesOn();

protected:
    // The checks run in a fixed order: F1, then Escape, then Return/Enter as a control's own
    // handler, as a move to the next control, or as dropped at the window. Returning true stops
    // the key here, so the watched object never gets it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1 && m_keys.save) {
            // F1 is taken even when saveAllowed refuses, so no control ever receives it.
            if (!m_keys.saveAllowed || m_keys.saveAllowed())
                emit savePressed();
            return true;
        }
        if (key == Qt::Key_Escape && m_keys.close) {
            emit closePressed();
            return true;
        }
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // enterRuns is searched before enterStays, so a control listed in both runs its handler.
        for (int i = 0; i < m_keys.enterRuns.size(); ++i) {
            if (m_keys.enterRuns.at(i).control == watched) {
                emit enterRun(i);
                if (m_keys.enterRuns.at(i).thenMovesOn)
                    emit enterMovesOn();
                return true;
            }
        }
        // The cast holds because the filter is installed only on the window and its child widgets.
        const auto *control = static_cast<const QWidget *>(watched);
        if (m_keys.enterMovesOn && (m_keys.enterFrom.isEmpty() || m_keys.enterFrom.contains(control)) &&
            !m_keys.enterStays.contains(control)) {
            emit enterMovesOn();
            return true;
        }
        // An Enter that reached the window without being handled is stopped only when
        // windowDropsEnter is set.
        return watched == m_window && m_keys.windowDropsEnter;
    }

private:
    QWidget *m_window;
    WindowKeys m_keys;
};

void moveOn(QWidget *window)
{
    // As Tab on the window: the next control of its focus chain.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &tab);
}

class ClickSelect : public QObject
{
public:
    explicit ClickSelect(QLineEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // selectAll is deferred to the event loop so that it runs after the edit has handled the
        // release itself, which would otherwise place the cursor over the new selection. Returning
        // false still lets the edit see the click.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton && !m_edit->isReadOnly())
            QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
        return false;
    }

private:
    QLineEdit *m_edit;
};

class NotchScroll : public QObject
{
public:
    explicit NotchScroll(QAbstractScrollArea *area) : QObject(area), m_area(area)
    {
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const int delta = static_cast<const QWheelEvent *>(event)->angleDelta().y();
        // angleDelta is in eighths of a degree, 120 per standard notch. A delta of 240 gives two
        // steps up. A delta of 40 is no whole notch, so it moves one step up, following its sign.
        const int notches = delta / 120;
        QScrollBar *bar = m_area->verticalScrollBar();
        bar->setValue(bar->value() - (notches == 0 ? (delta > 0 ? 1 : -1) : notches) * bar->singleStep());
        // Returning true stops the event, so the area does not scroll a second time on its own.
        return true;
    }

private:
    QAbstractScrollArea *m_area;
};

} // namespace

void InstallWindowKeys(QWidget *window, const WindowKeys &keys)
{
    auto *filter = new KeyFilter(window, keys);
    // The handlers are taken from the filter's copy rather than from keys, so they stay valid
    // after the caller's WindowKeys is gone.
    const WindowKeys &k = filter->keys();
    if (k.save)
        ConnectAction(filter, &KeyFilter::savePressed, window, k.save);
    if (k.close)
        ConnectAction(filter, &KeyFilter::closePressed, window, k.close);
    ConnectAction(filter, &KeyFilter::enterRun, window,
                  [filter](int index) { filter->keys().enterRuns.at(index).run(); });
    ConnectAction(filter, &KeyFilter::enterMovesOn, window, [window]() { moveOn(window); });
    window->installEventFilter(filter);
    if (keys.beforeControls) {
        // Only the children that exist now get the filter; controls created later do not.
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(filter);
    }
}

void SelectAllOnClick(QLineEdit *edit)
{
    new ClickSelect(edit);
}

void ScrollStepPerNotch(QAbstractScrollArea *area)
{
    new NotchScroll(area);
}

#include "WindowInput.moc"
