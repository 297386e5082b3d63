#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QAbstractButton;
class QFocusEvent;
class QWidget;

// What every control of the kit carries besides its Qt widget: the original's Tag, Hint and Color,
// and its place in the creation order.
//
// Each kit class declares these as Qt properties named exactly "Tag", "Hint" and "Color", so a .ui
// file sets them as dynamic properties (uic turns them into setProperty calls, which reach the
// setters below) and the helpers in namespace Controls read any widget by property name, kit or
// not.
//
// Creation order: every kit control takes the next number of one counter when it is constructed.
// uic constructs the widgets of a form in the order of the .ui document (parents before their
// children), so for a Designer form the creation order is the document order. It does not depend
// on the stacking order (the raise() calls uic emits for <zorder>), nor on layouts or on pages that
// a tab widget or scroll area takes over later.
class Control
{
public:
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    // Background colour; invalid means the style's own.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    quint64 creationOrder() const { return m_order; }
    // A container holds controls of the window (its children are walked); a leaf's children are its own
    // parts.
    virtual bool isContainer() const { return false; }

protected:
    explicit Control(QWidget *self);
    // Paints the background in color (invalid: back to the inherited palette). Default: the Base role.
    virtual void applyColor(const QColor &color);
    // The same on the Window role with the background filled (panels, groups, check boxes).
    void applyWindowColor(const QColor &color);
    QWidget *widget() const { return m_self; }

private:
    QWidget *m_self;
    int m_tag = 0;
    QString m_hint;
    QColor m_color;
    quint64 m_order;
};

namespace Controls {
// A colour in the original's notation $00BBGGRR.
QColor fromBgr(quint32 bgr);
// The marker colours of required inputs: $00E7EEE7 and $00D2FFD2.
QColor markerColor1();
QColor markerColor2();
bool isMarkerColor(const QColor &color);

// Properties "Tag", "Hint" and "Color" of any widget (0, empty and invalid when it has none).
int tag(const QWidget *w);
QString hint(const QWidget *w);
QColor color(const QWidget *w);

// The control's own states, as the original reads them: a control that was not hidden (disabled)
// itself counts as visible (enabled) even when a container around it is hidden (disabled).
bool visibleFlag(const QWidget *w);
bool enabledFlag(const QWidget *w);
// The "readOnly" property (edits, memos, date pickers and the kit's other inputs); false when absent.
bool readOnlyFlag(const QWidget *w);

// Every control of the window, in creation order (see Control). Kit controls are ordered by their
// creation numbers; other widgets keep their place in the widget tree. The parts of composite
// widgets (the edit of a combo or date picker, the buttons of a radio group, a grid's viewport) and
// widgets of other windows (dialogs parented to the form) are not controls of the window.
QList<QWidget *> inCreationOrder(const QWidget *form);
// The control of the window whose objectName equals name ignoring case (the first created); null
// when there is none or name is empty.
QWidget *find(const QWidget *form, const QString &name);
// True when a focus-out moves the focus to another control of the window: not to another window
// or a pop-up (what a control's exited() reports).
bool leavesForControl(const QFocusEvent *event);
// While a field is left because the left mouse button went down on a button: that button, else null.
// A dialog the field's exit opens takes the release, so the button's click does not come.
QAbstractButton *pressedButtonTakingFocus();
// Centres a dialog on the main window it belongs to (on the screen when it has none), wholly on the
// screen.
void centreOnMainWindow(QWidget *dialog);
} // namespace Controls
