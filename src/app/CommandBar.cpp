/*
 * Builds the main window's two command bars from the command table and keeps them current. The
 * constructor draws each picture button's up and disabled plates, wires every table action, button
 * and pop-up item to the run callback, then sets the enabled states. FinishPictures adds the
 * pointed-at and pressed plates later and depends on buildPictures having moved each caption into
 * the accessible name. UpdateStates reads the form registry at each call, and ShowBarOf and
 * ApplySwitches toggle visibility by object name.
 */
#include "app/CommandBar.h"

#include "app/Commands.h"
#include "app/FormRegistry.h"
#include "lib/ActionGuard.h"
#include "widgets/ImageButton.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPainter>

namespace {
// Plate fills for the four button states: up and disabled are drawn in buildPictures, over and
// down only in FinishPictures.
const QColor kPictureUp(0xE8, 0xEE, 0xF7), kPictureOver(0xCF, 0xE0, 0xFA), kPictureDown(0x9D, 0xBB, 0xE8),
    kPictureDisabled(0xE0, 0xE0, 0xE0);

// A picture of the button bar: the caption on a rounded plate.
QPixmap buttonPicture(const QString &text, const QColor &fill, const QColor &ink)
{
    // The size matches the setFixedSize in buildPictures, so each picture fills its button
    // exactly.
    QPixmap p(72, 40);
    // A transparent start lets the background show through the rounded corners.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QColor(0x7F, 0x95, 0xB5));
    // The half-pixel offset and the 71 by 39 size put the one-pixel antialiased border on pixel
    // centres, inside the 72 by 40 pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 71, 39), 5, 5);
    painter.setPen(ink);
    painter.drawText(p.rect(), Qt::AlignCenter, text);
    return p;
}

// popup takes screen coordinates, so the local point is mapped first; for a 40-high button that
// point is (10, 45), just under its bottom edge.
void popUpAt(QMenu *menu, QWidget *button)
{
    // Below its own button, wherever the tab bar and the search panel above have put the button bar.
    menu->popup(button->mapToGlobal(QPoint(10, button->height() + 5)));
}
} // namespace

CommandBar::CommandBar(QWidget *window, QWidget *pictureBar, QWidget *menuBar, Run run)
    : m_window(window), m_pictureBar(pictureBar), m_menuBar(menuBar), m_run(std::move(run))
{
    // UpdateStates has to come after connectCommands, because the pop-ups' own actions it enables
    // are only created there.
    buildPictures();
    connectCommands();
    UpdateStates();
}

// What can show behind the login: each button up or disabled. The caption moves to the accessible
// name.
void CommandBar::buildPictures()
{
    // findChildren searches the whole bar; the caption is cleared from the button after being
    // saved as the accessible name, and FinishPictures reads it back from there.
    for (TImageButton *b : m_pictureBar->findChildren<TImageButton *>()) {
        const QString text = b->text();
        b->setAccessibleName(text);
        b->setText(QString());
        b->setPictureUp(buttonPicture(text, kPictureUp, Qt::black));
        b->setPictureDisable(buttonPicture(text, kPictureDisabled, Qt::gray));
        b->setFixedSize(72, 40);
    }
}

void CommandBar::FinishPictures()
{
    // The caption is read from the accessible name because buildPictures has already cleared the
    // button text.
    for (TImageButton *b : m_pictureBar->findChildren<TImageButton *>()) {
        const QString text = b->accessibleName();
        b->setPictureOver(buttonPicture(text, kPictureOver, Qt::black));
        b->setPictureDown(buttonPicture(text, kPictureDown, Qt::white));
    }
}

// The handlers hold run, not the bar: the window's controls may outlive it.
void CommandBar::connectCommands()
{
    // The table's names are data: one without its control is skipped (tst_main's command-table check
    // fails on it).
    for (const Command &c : MainCommands()) {
        // Looked up by objectName anywhere under the window; a table name with no matching action
        // skips the command, including its button.
        auto *action = m_window->findChild<QAction *>(QLatin1String(c.action));
        if (!action)
            continue;
        action->setText(QString::fromUtf8(c.caption));
        const QString name = QLatin1String(c.action);
        // The name is captured by value so that the handler does not refer to the loop's table
        // entry.
        ConnectAction(action, &QAction::triggered, m_window, [run = m_run, name]() { run(name); });
        // The button runs the same name as the menu action, so either route reaches the same
        // command.
        if (c.button) {
            if (auto *button = m_window->findChild<TImageButton *>(QLatin1String(c.button)))
                ConnectAction(button, &TImageButton::clicked, m_window, [run = m_run, name]() { run(name); });
        }
    }
    // Pop-ups keyed by menu objectName: the first usable item of a menu creates it, and later
    // items add to it; the three BtnInfo items with PmInfo, for example, share one menu.
    QHash<QString, QMenu *> menus;
    for (const PopUpItem &item : PopUpItems()) {
        auto *button = m_window->findChild<TImageButton *>(QLatin1String(item.button));
        const Command *command = FindCommand(QLatin1String(item.command));
        // An item whose button or command is missing is skipped, so a menu none of whose items
        // survive is never created.
        if (!button || !command)
            continue;
        // operator[] inserts a null pointer for a new key, which is how the first item of each
        // menu is recognised.
        QMenu *&menu = menus[QLatin1String(item.menu)];
        if (!menu) {
            // The menu is parented to its button and its click is connected just once, when the
            // menu is created.
            menu = new QMenu(button);
            menu->setObjectName(QLatin1String(item.menu));
            ConnectAction(button, &TImageButton::clicked, m_window,
                          [menu, button]() { popUpAt(menu, button); });
        }
        // An item named the same as its command, such as N29, puts the command's own action into
        // the menu, so the menu entry shares that action's text, handler and enabled state.
        if (QLatin1String(item.action) == QLatin1String(item.command)) {
            if (auto *action = m_window->findChild<QAction *>(QLatin1String(item.action)))
                menu->addAction(action);
            continue;
        }
        // A new action parented to the window, so UpdateStates can find it again with findChild
        // under this objectName.
        auto *own = new QAction(QString::fromUtf8(item.caption ? item.caption : command->caption), m_window);
        own->setObjectName(QLatin1String(item.action));
        menu->addAction(own);
        const QString name = QLatin1String(item.command);
        // The own action runs its command's name rather than its objectName: PmInfoN13 runs N13.
        ConnectAction(own, &QAction::triggered, m_window, [run = m_run, name]() { run(name); });
    }
}

void CommandBar::UpdateStates()
{
    for (const Command &c : MainCommands()) {
        // Own commands stay enabled; Child and Runner commands are enabled only while their form
        // name is registered.
        bool on = true;
        if (c.opens == CommandOpens::Child)
            on = FormRegistry::IsFormRegistered(QLatin1String(c.form));
        else if (c.opens == CommandOpens::Runner)
            on = FormRegistry::IsRunnerRegistered(QLatin1String(c.form));
        if (auto *a = m_window->findChild<QAction *>(QLatin1String(c.action)))
            a->setEnabled(on);
        if (c.button)
            if (auto *b = m_window->findChild<TImageButton *>(QLatin1String(c.button)))
                b->setButtonEnabled(on);
    }
    // Runs after the first loop so that each own pop-up action copies the enabled state its
    // command's action has just been given.
    for (const PopUpItem &item : PopUpItems()) {
        if (QLatin1String(item.action) == QLatin1String(item.command))
            continue;
        auto *own = m_window->findChild<QAction *>(QLatin1String(item.action));
        auto *command = m_window->findChild<QAction *>(QLatin1String(item.command));
        if (own && command)
            own->setEnabled(command->isEnabled());
    }
}

void CommandBar::ShowBarOf(const QString &govNo)
{
    // Exactly one of the two bars is visible afterwards.
    m_pictureBar->setVisible(UsesPictureButtons(govNo));
    m_menuBar->setVisible(!UsesPictureButtons(govNo));
}

void CommandBar::ApplySwitches(const QString &govNo, bool shopIpRegistered)
{
    const QHash<QString, bool> switches = CommandSwitches(govNo, shopIpRegistered);
    // What goes first, then what shows: the two command bars shown together would widen the window
    // past the screen, and it would stay that wide.
    for (const bool visible : {false, true}) {
        for (auto it = switches.begin(); it != switches.end(); ++it) {
            // Each pass handles only the entries whose value matches it, so all hides are applied
            // before any shows.
            if (it.value() != visible)
                continue;
            // A name is tried as an action first and then as a widget, which reaches the two bars
            // PaBtn and ADocP.
            if (auto *a = m_window->findChild<QAction *>(it.key()))
                a->setVisible(visible);
            else if (auto *w = m_window->findChild<QWidget *>(it.key()))
                w->setVisible(visible);
        }
    }
}
