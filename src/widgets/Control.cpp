/*
 * Holds the base shared by kit controls and the Controls helpers. Each Control takes the next
 * number from a global counter when built, and every construction asks Composition to install its
 * guard. setColor stores the colour and passes it to the virtual applyColor; the default tints
 * Base, while applyWindowColor tints Window and turns on auto-fill. Controls reads the Tag, Hint,
 * Color and readOnly properties of any widget, and lists a form's widgets depth-first with kit
 * controls reordered by creation. It also finds a widget by name and centres dialogs.
 */
#include "widgets/Control.h"
#include "widgets/Composition.h"
#include "widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QTabBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
// Counts controls ever built; each gets its own number, and numbers are not reused.
quint64 g_nextOrder = 0;

bool walksInto(const QWidget *w)
{
    // Kit controls decide for themselves through isContainer.
    if (const auto *c = dynamic_cast<const Control *>(w))
        return c->isContainer();
    // Of the scroll areas, only QScrollArea is walked; list and text views count as single
    // widgets, as do combos, spin boxes, edits, buttons and tab bars.
    if (qobject_cast<const QAbstractScrollArea *>(w))
        return qobject_cast<const QScrollArea *>(w) != nullptr;
    return !(qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
             qobject_cast<const QLineEdit *>(w) || qobject_cast<const QCalendarWidget *>(w) ||
             qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w));
}

void collect(const QWidget *parent, QList<QWidget *> &out)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Children that are windows are skipped together with everything under them.
        if (!w || w->isWindow())
            continue;
        // A parent comes before its children in the list.
        out.append(w);
        if (walksInto(w))
            collect(w, out);
    }
}
} // namespace

Control::Control(QWidget *self) : m_self(self), m_order(g_nextOrder++)
{
    Composition::install();
}

Control::~Control() = default;

void Control::setColor(const QColor &color)
{
    m_color = color;
    // The call is virtual and made after construction, so a subclass's applyColor runs.
    applyColor(color);
}

void Control::applyColor(const QColor &color)
{
    if (!color.isValid()) {
        m_self->setPalette(QPalette());
        return;
    }
    QPalette p = m_self->palette();
    p.setColor(QPalette::Base, color);
    m_self->setPalette(p);
}

void Control::applyWindowColor(const QColor &color)
{
    if (!color.isValid()) {
        m_self->setPalette(QPalette());
        // Turning auto-fill off lets the parent's background show through again.
        m_self->setAutoFillBackground(false);
        return;
    }
    QPalette p = m_self->palette();
    p.setColor(QPalette::Window, color);
    m_self->setPalette(p);
    m_self->setAutoFillBackground(true);
}

QColor Controls::fromBgr(quint32 bgr)
{
    // The low byte is red, the next green, the third blue; 0x00FF0000 gives pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor Controls::markerColor1()
{
    return fromBgr(0x00E7EEE7);
}

QColor Controls::markerColor2()
{
    return fromBgr(0x00D2FFD2);
}

bool Controls::isMarkerColor(const QColor &color)
{
    if (!color.isValid())
        return false;
    // Only RGB is compared; alpha is masked off.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    return rgb == (markerColor1().rgb() & 0xFFFFFF) || rgb == (markerColor2().rgb() & 0xFFFFFF);
}

int Controls::tag(const QWidget *w)
{
    // A null widget or a missing property gives 0.
    return w ? w->property("Tag").toInt() : 0;
}

QString Controls::hint(const QWidget *w)
{
    return w ? w->property("Hint").toString() : QString();
}

QColor Controls::color(const QWidget *w)
{
    return w ? w->property("Color").value<QColor>() : QColor();
}

bool Controls::visibleFlag(const QWidget *w)
{
    // isHidden reflects only the widget's own hidden state, so a widget hidden only through a
    // hidden parent reads true.
    return w && !w->isHidden();
}

bool Controls::enabledFlag(const QWidget *w)
{
    // WA_ForceDisabled is set only by an explicit setEnabled(false) on the widget itself, so a
    // widget disabled through its parent still reads enabled.
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

bool Controls::readOnlyFlag(const QWidget *w)
{
    return w && w->property("readOnly").toBool();
}

QList<QWidget *> Controls::inCreationOrder(const QWidget *form)
{
    QList<QWidget *> all;
    if (!form)
        return all;
    collect(form, all);
    // Put the kit controls back into creation order within the places they occupy.
    QList<qsizetype> places;
    QList<QWidget *> kit;
    // For a walk of [L, K2, X, K1], where K1 was built first, the places are 1 and 3, the sorted
    // kit is [K1, K2], and the result is [L, K1, X, K2]; other widgets keep their places.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (dynamic_cast<const Control *>(all.at(i))) {
            places.append(i);
            kit.append(all.at(i));
        }
    }
    std::stable_sort(kit.begin(), kit.end(), [](const QWidget *a, const QWidget *b) {
        return dynamic_cast<const Control *>(a)->creationOrder() <
               dynamic_cast<const Control *>(b)->creationOrder();
    });
    for (qsizetype k = 0; k < places.size(); ++k)
        all[places.at(k)] = kit.at(k);
    return all;
}

QWidget *Controls::find(const QWidget *form, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    const QList<QWidget *> all = inCreationOrder(form);
    for (QWidget *w : all) {
        // The first match in that order wins, ignoring case.
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

bool Controls::leavesForControl(const QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QAbstractButton *Controls::pressedButtonTakingFocus()
{
    // Returns a button only while the left button is held and that button has the focus.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return nullptr;
    return qobject_cast<QAbstractButton *>(QApplication::focusWidget());
}

void Controls::centreOnMainWindow(QWidget *dialog)
{
    // A dialog sized by its layout has its size only once the layout has given it.
    if (dialog->layout()) {
        // A dialog never resized takes its layout's size; one already sized keeps it but grows to
        // its minimum size hint.
        if (!dialog->testAttribute(Qt::WA_Resized))
            dialog->adjustSize();
        else
            dialog->resize(dialog->size().expandedTo(dialog->minimumSizeHint()));
    }
    QRect area;
    if (QWidget *owner = dialog->parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither an owner nor a screen, the dialog is left where it is.
    if (!area.isValid())
        return;
    // Its frame in the middle of the area, and wholly on the screen.
    const QRect frame = dialog->frameGeometry();
    // An area at (100,50) of 800×300... an area at (100,50) measuring 800×600 with a 400×300 frame
    // puts the dialog at (300,200).
    dialog->move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
    MoveInside(dialog, ScreenRoom(dialog));
}
