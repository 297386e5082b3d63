#include "support/WindowKit.h"

#include "support/TestFailure.h"
#include "widgets/ProgramFont.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Every test shows its windows in the program's own font.
Q_COREAPP_STARTUP_FUNCTION(ApplyProgramFont)

namespace {
QString windowName(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

QString describe(const char *kind, const char *name, const QString &caption)
{
    QString text = QStringLiteral("%1 \"%2\"").arg(QLatin1String(kind), QLatin1String(name));
    if (!caption.isEmpty())
        text += QStringLiteral(" (\"%1\")").arg(caption);
    return text;
}

// True when the user can open menu: it and every menu above it are shown and enabled.
bool reachable(const QMenu *menu, int depth = 0)
{
    const QAction *entry = menu->menuAction();
    if (!entry->isVisible() || !entry->isEnabled())
        return false;
    if (depth > 16)
        return true;
    bool anyParent = false;
    for (const QObject *holder : entry->associatedObjects()) {
        if (qobject_cast<const QMenuBar *>(holder))
            return true;
        if (auto *parentMenu = qobject_cast<const QMenu *>(holder)) {
            anyParent = true;
            if (reachable(parentMenu, depth + 1))
                return true;
        }
    }
    // A menu in no bar or menu opens from its own button (a picture button's pop-up).
    return !anyParent;
}
} // namespace

bool triggerAction(QWidget *window, const char *name, const std::source_location &where)
{
    if (!window) {
        TestKit::fail(QStringLiteral("no window to trigger action \"%1\" in").arg(QLatin1String(name)),
                      where);
        return false;
    }
    QAction *action = window->findChild<QAction *>(QLatin1String(name));
    if (!action) {
        TestKit::fail(
            QStringLiteral("action \"%1\" not found in %2").arg(QLatin1String(name), windowName(window)),
            where);
        return false;
    }
    const QString what = describe("action", name, action->text());
    if (!action->isVisible()) {
        TestKit::fail(what + QStringLiteral(" is hidden"), where);
        return false;
    }
    if (!action->isEnabled()) {
        TestKit::fail(what + QStringLiteral(" is disabled"), where);
        return false;
    }
    QStringList menus;
    bool inMenu = false;
    bool canReach = false;
    for (const QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<const QMenu *>(holder)) {
            inMenu = true;
            menus << (menu->objectName().isEmpty() ? menu->title() : menu->objectName());
            canReach = canReach || reachable(menu);
        } else if (qobject_cast<const QWidget *>(holder)) {
            canReach = true; // a tool bar or a widget shows it directly
        }
    }
    if (inMenu && !canReach) {
        TestKit::fail(what + QStringLiteral(" sits only in hidden or disabled menus (%1)")
                                 .arg(menus.join(QStringLiteral(", "))),
                      where);
        return false;
    }
    action->trigger();
    return true;
}

namespace {
// The control name of window that the user can reach (shown within the window and enabled); null
// after failing the test.
QWidget *reachableControl(QWidget *window, const char *name, const std::source_location &where)
{
    if (!window) {
        TestKit::fail(QStringLiteral("no window to click \"%1\" in").arg(QLatin1String(name)), where);
        return nullptr;
    }
    QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
    if (!control) {
        TestKit::fail(
            QStringLiteral("control \"%1\" not found in %2").arg(QLatin1String(name), windowName(window)),
            where);
        return nullptr;
    }
    const QString what = describe("control", name, control->property("text").toString());
    // Relative to the window, so that a test need not show it.
    if (!control->isVisibleTo(window)) {
        TestKit::fail(what + QStringLiteral(" is hidden"), where);
        return nullptr;
    }
    if (!control->isEnabled()) {
        TestKit::fail(what + QStringLiteral(" is disabled"), where);
        return nullptr;
    }
    return control;
}
} // namespace

bool click(QWidget *window, const char *name, const std::source_location &where)
{
    QWidget *control = reachableControl(window, name, where);
    if (!control)
        return false;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    return true;
}

bool deskClick(QWidget *window, const char *name, std::optional<QPoint> at, const std::source_location &where)
{
    QWidget *control = reachableControl(window, name, where);
    if (!control)
        return false;
    QWidget *top = control->window();
    QWindow *handle = top->windowHandle();
    if (!handle || !top->isVisible()) {
        TestKit::fail(QStringLiteral("%1 is not shown").arg(windowName(top)), where);
        return false;
    }
    const QPoint point = control->mapTo(top, at.value_or(control->rect().center()));
    // A zero timer runs only in an event loop the press itself runs (a dialog's): the release comes
    // there, where the window under the mouse is blocked, as the window system sends it.
    bool released = false;
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&]() {
        released = true;
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, point);
    });
    during.start(0);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, point);
    during.stop();
    if (!released)
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, point);
    return true;
}
