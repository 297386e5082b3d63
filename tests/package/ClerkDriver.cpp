// A clerk at the installed program, for tests: preloaded into the program (LD_PRELOAD), it reads the
// script named by PELMORA_DRIVE_SCRIPT and works the windows as a clerk does, by the controls' object
// names, with the mouse and the keyboard. It links Qt only, none of the program's code.
//
// One command a line, its fields split by "|"; each waits (at most PELMORA_DRIVE_WAIT seconds, 60 by
// default) until what it names is on screen and enabled:
//   window|NAME          a shown widget named NAME (or of the class NAME, or a window titled NAME) becomes
//                        the one the next commands look into
//   click|NAME           a left click on its control NAME; dblclick a double click
//   click|NAME|TEXT      a left click on the button TEXT within the control NAME (a radio group's item)
//   type|NAME|TEXT       a click into the control, then TEXT as key presses
//   key|NAME|KEY         one key (Return, Tab, Down, Up, Escape, F2) pressed in the control
//   choose|NAME|TEXT     opens the combo box NAME and clicks its item TEXT
//   tab|NAME|TEXT        clicks the tab TEXT of the tab widget NAME
//   row|NAME|TEXT        clicks the row of the item view NAME that holds TEXT; dblrow double-clicks
//   rowno|NAME|N         clicks the N-th row (from 1) of the item view NAME
//   action|NAME          triggers the action NAME of any shown window (a menu command)
//   message|TEXT|BUTTON  a message box whose text holds TEXT: clicks its button BUTTON
//   file|PATH            PATH typed into the name box of the file dialog on screen, then Return
//   dump                 lists the named controls on screen in the window, the focus and the active window
//                        (for writing a script)
//   done                 says "drive: done" on standard error and ends the program
// A click or key goes to the control's window made the active one first, as the desk's window manager
// does. A command that waits too long ends the program with exit status 3, naming the command and what
// is on screen. Lines that are empty or start with "#" are skipped.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

struct Driver
{
    QList<QStringList> steps;
    int next = 0;
    QPointer<QWidget> scope;
    QDeadlineTimer deadline;
    int waitSeconds = 60;
    // A step waiting for the window system: the next steps wait for it.
    bool settling = false;
};

Driver &driver()
{
    static Driver d;
    return d;
}

void say(const QString &text)
{
    std::fprintf(stderr, "drive: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

bool usable(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

QString plain(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r"), QLatin1String("\n"));
    return Qt::mightBeRichText(t) ? QTextDocumentFragment::fromHtml(t).toPlainText() : t;
}

// What is on screen: every shown window with its title, and the text of every message box.
QString onScreen()
{
    QStringList lines;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        QString line =
            QStringLiteral("  %1 \"%2\" (%3)")
                .arg(w->objectName(), w->windowTitle(), QLatin1String(w->metaObject()->className()));
        if (auto *box = qobject_cast<QMessageBox *>(w))
            line += QStringLiteral(": ") + plain(box->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << line;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            if (child->isVisible() && child->isWindow() == false && child->inherits("QMdiSubWindow"))
                lines << QStringLiteral("    child %1 \"%2\"").arg(child->objectName(), child->windowTitle());
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QWidget *shownNamed(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name || top->inherits(name.toLatin1().constData()) ||
            top->windowTitle() == name)
            return top;
        for (QWidget *w : top->findChildren<QWidget *>()) {
            if (w->isVisible() && (w->objectName() == name || w->inherits(name.toLatin1().constData())))
                return w;
        }
    }
    return nullptr;
}

QWidget *control(const QString &name)
{
    Driver &d = driver();
    if (!d.scope || !d.scope->isVisible())
        return nullptr;
    for (QWidget *w : d.scope->findChildren<QWidget *>(name)) {
        if (usable(w))
            return w;
    }
    return nullptr;
}

// The window of the control made the active one first, as the desk's window manager does when the
// clerk clicks into it: a control takes the focus (and the one left its exit) only in the active window.
void activate(QWidget *w)
{
    QWidget *top = w->window();
    const QWidget *modal = QApplication::activeModalWidget();
    if (QApplication::activeWindow() == top || (modal && modal != top))
        return;
    Driver &d = driver();
    d.settling = true;
    top->activateWindow();
    if (!QTest::qWaitForWindowActive(top, 2000))
        say(QStringLiteral("the window %1 did not become active").arg(top->objectName()));
    d.settling = false;
}

// A click at the control's centre, through the window under it as the mouse would reach it.
void clickAt(QWidget *w, QPoint at = {}, bool twice = false)
{
    activate(w);
    if (at.isNull())
        at = w->rect().center();
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        const int key = ch.isDigit()                          ? Qt::Key_0 + (ch.unicode() - u'0')
                        : ch.isLetter() && ch.unicode() < 128 ? Qt::Key_A + (ch.toUpper().unicode() - u'A')
                        : ch == u' '                          ? Qt::Key_Space
                        : ch == u'-'                          ? Qt::Key_Minus
                                                              : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &release);
    }
}

Qt::Key keyNamed(const QString &name)
{
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("F2"), Qt::Key_F2}};
    return keys.value(name, Qt::Key_unknown);
}

QModelIndex rowHolding(QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            if (model->data(i).toString() == text && view->visualRect(i).isValid())
                return i;
        }
    }
    return {};
}

// Runs the step when what it needs is there; false when it must wait.
bool tryStep(const QStringList &s)
{
    Driver &d = driver();
    const QString cmd = s.value(0);
    const QString arg = s.value(1);
    const QString text = s.value(2);
    if (cmd == QLatin1String("window")) {
        QWidget *w = shownNamed(arg);
        if (!w)
            return false;
        d.scope = w;
        return true;
    }
    if (cmd == QLatin1String("click")) {
        QWidget *w = control(arg);
        if (!w)
            return false;
        if (text.isEmpty()) {
            clickAt(w);
            return true;
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (b->text() == text && usable(b)) {
                clickAt(b);
                return true;
            }
        }
        return false;
    }
    if (cmd == QLatin1String("type")) {
        QWidget *w = control(arg);
        if (!w)
            return false;
        clickAt(w);
        typeText(w, text);
        return true;
    }
    if (cmd == QLatin1String("key")) {
        QWidget *w = control(arg);
        if (!w)
            return false;
        activate(w);
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, keyNamed(text));
        return true;
    }
    if (cmd == QLatin1String("choose")) {
        auto *combo = qobject_cast<QComboBox *>(control(arg));
        if (!combo)
            return false;
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QModelIndex item = view->model()->index(index, combo->modelColumn());
        view->scrollTo(item);
        clickAt(view->viewport(), view->visualRect(item).center());
        if (view->isVisible())
            combo->hidePopup();
        return true;
    }
    if (cmd == QLatin1String("tab")) {
        auto *tabs = qobject_cast<QTabWidget *>(control(arg));
        if (!tabs)
            return false;
        QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text && bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                clickAt(bar, bar->tabRect(i).center());
                return true;
            }
        }
        return false;
    }
    if (cmd == QLatin1String("dblclick")) {
        QWidget *w = control(arg);
        if (!w)
            return false;
        clickAt(w, {}, true);
        return true;
    }
    if (cmd == QLatin1String("row") || cmd == QLatin1String("dblrow")) {
        auto *view = qobject_cast<QAbstractItemView *>(control(arg));
        if (!view)
            return false;
        const QModelIndex i = rowHolding(view, text);
        if (!i.isValid())
            return false;
        view->scrollTo(i);
        clickAt(view->viewport(), view->visualRect(i).center(), cmd == QLatin1String("dblrow"));
        return true;
    }
    if (cmd == QLatin1String("rowno")) {
        auto *view = qobject_cast<QAbstractItemView *>(control(arg));
        if (!view || !view->model() || view->model()->rowCount() < text.toInt() || text.toInt() < 1)
            return false;
        // Its first shown cell (a grid's first column may be hidden).
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex i = view->model()->index(text.toInt() - 1, c);
            view->scrollTo(i);
            const QRect rect = view->visualRect(i);
            if (rect.isValid() && view->viewport()->rect().contains(rect.center())) {
                clickAt(view->viewport(), rect.center());
                return true;
            }
        }
        return false;
    }
    if (cmd == QLatin1String("action")) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QAction *a : top->findChildren<QAction *>(arg)) {
                if (a->isEnabled()) {
                    a->trigger();
                    return true;
                }
            }
        }
        return false;
    }
    if (cmd == QLatin1String("message")) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || !box->isVisible() || !plain(box->text()).contains(plain(arg)))
                continue;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().contains(text) && usable(b)) {
                    say(QStringLiteral("message \"%1\"").arg(plain(box->text()).replace(u'\n', u' ')));
                    clickAt(b);
                    return true;
                }
            }
        }
        return false;
    }
    if (cmd == QLatin1String("file")) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            // The dialog opened at the file's folder first (it reads a folder in the background),
            // then the file's name typed into the name box and Return, as a clerk does.
            const QFileInfo file(arg);
            if (QFileInfo(dialog->directory().absolutePath()) != QFileInfo(file.absolutePath())) {
                dialog->setDirectory(file.absolutePath());
                return false;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!usable(name))
                return false;
            name->setFocus(Qt::OtherFocusReason);
            name->selectAll();
            typeText(name, file.fileName());
            if (name->text() != file.fileName())
                return false;
            say(QStringLiteral("file dialog takes %1").arg(dialog->directory().filePath(name->text())));
            QTest::keyClick(name, Qt::Key_Return);
            return true;
        }
        return false;
    }
    if (cmd == QLatin1String("dump")) {
        QStringList lines;
        if (d.scope) {
            for (QWidget *w : d.scope->findChildren<QWidget *>()) {
                if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u'q'))
                    continue;
                QString shown;
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    shown = b->text();
                else if (auto *c = qobject_cast<QComboBox *>(w))
                    shown = c->currentText();
                else if (w->metaObject()->indexOfProperty("text") >= 0)
                    shown = w->property("text").toString();
                lines << QStringLiteral("  %1 (%2)%3 \"%4\"")
                             .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                                  w->isEnabled() ? QString() : QStringLiteral(" disabled"), shown.left(40));
            }
        }
        const QWidget *focus = QApplication::focusWidget();
        const QWidget *active = QApplication::activeWindow();
        say(QStringLiteral("dump of %1:\n%2\nfocus: %3 in the active window %4\non screen:\n%5")
                .arg(d.scope ? d.scope->objectName() : QStringLiteral("nothing"), lines.join(u'\n'),
                     focus ? focus->objectName() : QStringLiteral("none"),
                     active ? active->objectName() : QStringLiteral("none"), onScreen()));
        return true;
    }
    if (cmd == QLatin1String("done")) {
        say(QStringLiteral("done"));
        ::_exit(0);
    }
    say(QStringLiteral("unknown command: ") + s.join(u'|'));
    ::_exit(2);
}

void pump()
{
    Driver &d = driver();
    // The next look is due whatever this step does: a step that opens a modal window returns only when
    // that window closes, and the steps for the window run within its event loop meanwhile.
    QTimer::singleShot(100, qApp, pump);
    if (d.settling || d.next >= d.steps.size())
        return;
    // The step counts as taken before its action runs; it is given back when it must wait.
    const int index = d.next++;
    const QStringList step = d.steps.at(index);
    const QDeadlineTimer due = d.deadline;
    d.deadline = QDeadlineTimer(d.waitSeconds * 1000);
    if (tryStep(step))
        return;
    d.next = index;
    d.deadline = due;
    if (due.hasExpired()) {
        say(QStringLiteral("waited %1 s in vain for: %2\non screen:\n%3")
                .arg(d.waitSeconds)
                .arg(step.join(u'|'), onScreen()));
        ::_exit(3);
    }
}

void start()
{
    // Only the program itself is driven, not the processes it starts.
    qunsetenv("LD_PRELOAD");
    const QString scriptPath = qEnvironmentVariable("PELMORA_DRIVE_SCRIPT");
    if (scriptPath.isEmpty() || QCoreApplication::arguments().contains(QStringLiteral("--web-host")) ||
        !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        say(QStringLiteral("cannot read ") + scriptPath);
        ::_exit(2);
    }
    Driver &d = driver();
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#'))
            d.steps << t.split(u'|');
    }
    d.waitSeconds = qEnvironmentVariableIntValue("PELMORA_DRIVE_WAIT");
    if (d.waitSeconds <= 0)
        d.waitSeconds = 60;
    d.deadline = QDeadlineTimer(d.waitSeconds * 1000);
    QTimer::singleShot(100, qApp, pump);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
