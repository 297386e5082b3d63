#include "support/LayoutAudit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Room a push button needs left and right of its text: its frame and margin, as the style's own size
// hint gives them.
constexpr int ButtonPadding = 4;
// Room a group box needs left and right of its title.
constexpr int GroupTitlePadding = 16;
// The line edit's own margin left and right of its text.
constexpr int LineEditMargin = 2;
// The combo box's label is drawn one pixel in from each side of its text field.
constexpr int ComboLabelMargin = 1;
// The least room between a label's text and the control it names, to its right: closer, the text runs
// into that control's frame.
constexpr int TextGapBefore = 4;
// The least room between a control and a text after it on its line (a unit such as "원"): none at all,
// and the two touch.
constexpr int TextGapAfter = 1;

QString shownText(QString text)
{
    // A single ampersand marks the mnemonic and is not drawn.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int textWidth(const QWidget *w, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

int lineCount(const QString &text)
{
    return int(text.count(QLatin1Char('\n'))) + 1;
}

QString nameOf(const QWidget *w)
{
    // An inner edit of a spin box or combo box is named after its owner.
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) {
        if (const QWidget *p = w->parentWidget())
            return nameOf(p) + QStringLiteral("/") + QLatin1String(w->metaObject()->className());
    }
    return w->objectName();
}

QString fault(const QWidget *window, const QWidget *w, const QString &what)
{
    return QStringLiteral("%1/%2 (%3): %4")
        .arg(window->objectName(), nameOf(w), QLatin1String(w->metaObject()->className()), what);
}

QString tooNarrow(const QString &text, int needed, int room)
{
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room);
}

QString tooLow(const QString &text, int needed, int room)
{
    return QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(text).arg(needed).arg(room);
}

// Inside an item view (a grid's cell editor, its header), which the grid checks itself.
bool insideItemView(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    }
    return false;
}

// The text a control shows, or empty when it shows none that this audit measures.
QString textOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return shownText(button->text());
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->displayText();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    return QString();
}

bool bearsText(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QGroupBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Where a label draws its text, in its own coordinates, and the room it has for it.
struct LabelText
{
    QRect room;
    QRect drawn;
    QSize needed;
};

LabelText labelText(const QLabel *label)
{
    const QString text = label->text();
    LabelText t;
    t.room = label->contentsRect();
    const int margin = label->margin();
    t.room.adjust(margin, margin, -margin, -margin);
    if (label->indent() > 0)
        t.room.adjust(label->indent(), 0, 0, 0);
    if (label->wordWrap()) {
        t.needed = QSize(0, label->heightForWidth(label->width()));
        t.room = label->rect();
    } else if (label->textFormat() == Qt::RichText ||
               (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        t.needed = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    } else {
        t.needed = QSize(textWidth(label, text), lineCount(text) * label->fontMetrics().height());
    }
    const QRect natural = label->rect().marginsRemoved(QMargins(margin, margin, margin, margin));
    t.drawn = QStyle::alignedRect(label->layoutDirection(),
                                  QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                  t.needed, t.room.isEmpty() ? natural : t.room);
    return t;
}

void auditLabel(const QWidget *window, const QLabel *label, QStringList *faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const LabelText t = labelText(label);
    // A panel's own controls do not cover part of its text (a text they hide whole is not shown).
    QStringList over;
    for (const QObject *o : label->children()) {
        auto *child = qobject_cast<const QWidget *>(o);
        if (!child || child->isWindow() || !child->isVisible() || !child->geometry().intersects(t.drawn))
            continue;
        if (child->geometry().contains(t.drawn))
            return;
        over << nameOf(child);
    }
    if (!over.isEmpty())
        faults->append(
            fault(window, label,
                  QStringLiteral("\"%1\" lies under %2").arg(text, over.join(QStringLiteral(", ")))));
    if (t.needed.width() > t.room.width())
        faults->append(fault(window, label, tooNarrow(text, t.needed.width(), t.room.width())));
    else if (t.needed.height() > t.room.height())
        faults->append(fault(window, label, tooLow(text, t.needed.height(), t.room.height())));
}

void auditButton(const QWidget *window, const QAbstractButton *button, QStringList *faults)
{
    const QString text = shownText(button->text());
    if (text.isEmpty())
        return;
    const int width = textWidth(button, text);
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        const bool check = qobject_cast<const QCheckBox *>(button);
        const QRect room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        if (width > room.width())
            faults->append(fault(window, button, tooNarrow(text, width, room.width())));
        const int height = button->fontMetrics().height();
        if (height > button->height())
            faults->append(fault(window, button, tooLow(text, height, button->height())));
        return;
    }
    int needed = width + 2 * ButtonPadding;
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (needed > button->width())
        faults->append(fault(window, button, tooNarrow(text, needed, button->width())));
    const int height = lineCount(text) * button->fontMetrics().height();
    if (height > button->height())
        faults->append(fault(window, button, tooLow(text, height, button->height())));
}

void auditGroup(const QWidget *window, const QGroupBox *group, QStringList *faults)
{
    const QString text = shownText(group->title());
    if (text.isEmpty())
        return;
    int needed = textWidth(group, text) + GroupTitlePadding;
    if (group->isCheckable())
        needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group) + 4;
    if (needed > group->width())
        faults->append(fault(window, group, tooNarrow(text, needed, group->width())));
    // Nothing inside covers the title.
    const int titleBottom = group->fontMetrics().height();
    const int titleRight = textWidth(group, text) + GroupTitlePadding;
    for (const QObject *o : group->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (w->geometry().intersects(QRect(0, 0, titleRight, titleBottom)))
            faults->append(
                fault(window, w, QStringLiteral("covers the title \"%1\" of %2").arg(text, nameOf(group))));
    }
}

// The width a line edit shows its text in.
int editRoom(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    room = room.marginsRemoved(edit->textMargins());
    return room.width() - 2 * LineEditMargin;
}

void auditEdit(const QWidget *window, const QLineEdit *edit, QStringList *faults)
{
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    const int available = editRoom(edit);
    // A date picker as narrow as its drop-down button shows no text at all.
    if (available <= 0 && qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
        return;
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed > available)
        faults->append(fault(window, edit, tooNarrow(text, needed, available)));
}

// A combo box shows each of its items whole when it is chosen.
void auditCombo(const QWidget *window, const QComboBox *combo, QStringList *faults)
{
    int room = 0;
    if (const QLineEdit *edit = combo->lineEdit()) {
        room = editRoom(edit);
    } else {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        room = combo->style()
                   ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                   .width() -
               2 * ComboLabelMargin;
    }
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        // The edit of an editable combo box is measured as an edit.
        if (combo->lineEdit() && text == combo->lineEdit()->displayText())
            continue;
        int needed = combo->fontMetrics().horizontalAdvance(text);
        if (!combo->itemIcon(i).isNull())
            needed += combo->iconSize().width() + 4;
        if (needed > room)
            faults->append(
                fault(window, combo, QStringLiteral("item %1 %2").arg(i).arg(tooNarrow(text, needed, room))));
    }
}

// A control that reaches out of a parent is cut where that parent ends.
void auditInsideParents(const QWidget *window, const QWidget *w, QStringList *faults)
{
    const QRect own(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // A scroll area shows its content in part by design.
        if (qobject_cast<const QAbstractScrollArea *>(p) ||
            (p->parentWidget() && qobject_cast<const QAbstractScrollArea *>(p->parentWidget())))
            return;
        const QRect room(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!room.contains(own)) {
            faults->append(fault(window, w,
                                 QStringLiteral("reaches out of %1 (%2,%3 %4x%5 in %6,%7 %8x%9)")
                                     .arg(nameOf(p))
                                     .arg(own.x())
                                     .arg(own.y())
                                     .arg(own.width())
                                     .arg(own.height())
                                     .arg(room.x())
                                     .arg(room.y())
                                     .arg(room.width())
                                     .arg(room.height())));
            return;
        }
    }
    const QRect whole = window->rect();
    if (!whole.contains(own))
        faults->append(fault(window, w, QStringLiteral("reaches out of the window")));
}

void auditOverlaps(const QWidget *window, const QWidget *parent, QStringList *faults)
{
    QList<const QWidget *> shown;
    for (const QObject *o : parent->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || !bearsText(w))
            continue;
        shown.append(w);
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect both = shown[i]->geometry().intersected(shown[j]->geometry());
            if (both.isEmpty())
                continue;
            // A label with no text covers nothing a user reads.
            if (textOf(shown[i]).isEmpty() && textOf(shown[j]).isEmpty())
                continue;
            faults->append(fault(window, shown[i],
                                 QStringLiteral("overlaps %1 by %2x%3 px")
                                     .arg(nameOf(shown[j]))
                                     .arg(both.width())
                                     .arg(both.height())));
        }
    }
}

// A control whose frame is drawn whether or not it holds a text: an edit, a combo box, a spin box,
// a push button.
bool framed(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPushButton *>(w);
}

// What a user sees of a control beside a text, in its parent's coordinates: a label's text, another
// control's whole rectangle; empty for a label without text.
QRect inkOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        return labelText(label).drawn.intersected(label->rect()).translated(label->pos());
    }
    return w->geometry();
}

// A label's text keeps its distance from the controls beside it on its line.
void auditGaps(const QWidget *window, const QWidget *parent, QStringList *faults)
{
    QList<const QWidget *> shown;
    for (const QObject *o : parent->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (w && !w->isWindow() && w->isVisible() && bearsText(w) && !inkOf(w).isEmpty())
            shown.append(w);
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i];
            const QWidget *b = shown[j];
            if (!qobject_cast<const QLabel *>(a) && !qobject_cast<const QLabel *>(b))
                continue;
            const QRect inkA = inkOf(a);
            const QRect inkB = inkOf(b);
            if (inkA.bottom() < inkB.top() || inkB.bottom() < inkA.top() || inkA.intersects(inkB))
                continue;
            // Named by the label, the text that is too close.
            const QWidget *label = qobject_cast<const QLabel *>(a) ? a : b;
            const QWidget *other = label == a ? b : a;
            const QRect text = label == a ? inkA : inkB;
            const QRect beside = label == a ? inkB : inkA;
            const bool before = beside.left() > text.right();
            const int gap = before ? beside.left() - text.right() - 1 : text.left() - beside.right() - 1;
            const int needed = before ? TextGapBefore : TextGapAfter;
            if (gap < 0 || gap >= needed)
                continue;
            faults->append(fault(window, label,
                                 QStringLiteral("\"%1\" is %2 px from %3 (needs %4)")
                                     .arg(textOf(label), QString::number(gap), nameOf(other))
                                     .arg(needed)));
        }
    }
}

// Part of window itself, not of a window of its own inside it (a pop-up, a dialog).
bool ownControl(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p->isWindow())
            return false;
    }
    return true;
}

// A list shows each item's whole text across its width.
void auditList(const QWidget *window, const QListWidget *list, QStringList *faults)
{
    const int room = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        const int needed =
            list->visualItemRect(item).left() + list->fontMetrics().horizontalAdvance(item->text()) + 4;
        if (needed > room)
            faults->append(
                fault(window, list,
                      QStringLiteral("item %1 of %2").arg(i).arg(tooNarrow(item->text(), needed, room))));
    }
}

} // namespace

QStringList AuditLayout(QWidget *window)
{
    QStringList faults;
    QList<const QWidget *> parents{window};
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !ownControl(w, window) || insideItemView(w, window))
            continue;
        if (auto *label = qobject_cast<const QLabel *>(w))
            auditLabel(window, label, &faults);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            auditButton(window, button, &faults);
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            auditGroup(window, group, &faults);
        else if (auto *edit = qobject_cast<const QLineEdit *>(w))
            auditEdit(window, edit, &faults);
        else if (auto *list = qobject_cast<const QListWidget *>(w))
            auditList(window, list, &faults);
        else if (auto *combo = qobject_cast<const QComboBox *>(w))
            auditCombo(window, combo, &faults);
        if (bearsText(w) && (!textOf(w).isEmpty() || framed(w)))
            auditInsideParents(window, w, &faults);
        if (!qobject_cast<const QAbstractItemView *>(w) && !qobject_cast<const QAbstractSpinBox *>(w) &&
            !qobject_cast<const QComboBox *>(w))
            parents.append(w);
    }
    for (const QWidget *p : parents) {
        auditOverlaps(window, p, &faults);
        auditGaps(window, p, &faults);
    }
    return faults;
}

QStringList AuditLayoutAllPages(QWidget *window)
{
    QStringList faults = AuditLayout(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            for (const QString &f : AuditLayout(window)) {
                if (!faults.contains(f))
                    faults.append(f);
            }
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}
