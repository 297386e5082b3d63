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

void auditLabel(const QWidget *window, const QLabel *label, QStringList *faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    int neededWidth = 0;
    int neededHeight = 0;
    if (label->wordWrap()) {
        neededWidth = 0;
        neededHeight = label->heightForWidth(label->width());
        room = label->rect();
    } else if (label->textFormat() == Qt::RichText ||
               (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        neededWidth = qCeil(doc.idealWidth());
        neededHeight = qCeil(doc.size().height());
    } else {
        neededWidth = textWidth(label, text);
        neededHeight = lineCount(text) * label->fontMetrics().height();
    }
    // A panel's own controls do not cover part of its text (a text they hide whole is not shown).
    const QRect natural = label->rect().marginsRemoved(QMargins(margin, margin, margin, margin));
    const QRect drawn = QStyle::alignedRect(
        label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
        QSize(neededWidth, neededHeight), room.isEmpty() ? natural : room);
    QStringList over;
    for (const QObject *o : label->children()) {
        auto *child = qobject_cast<const QWidget *>(o);
        if (!child || child->isWindow() || !child->isVisible() || !child->geometry().intersects(drawn))
            continue;
        if (child->geometry().contains(drawn))
            return;
        over << nameOf(child);
    }
    if (!over.isEmpty())
        faults->append(
            fault(window, label,
                  QStringLiteral("\"%1\" lies under %2").arg(text, over.join(QStringLiteral(", ")))));
    if (neededWidth > room.width())
        faults->append(fault(window, label, tooNarrow(text, neededWidth, room.width())));
    else if (neededHeight > room.height())
        faults->append(fault(window, label, tooLow(text, neededHeight, room.height())));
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

void auditEdit(const QWidget *window, const QLineEdit *edit, QStringList *faults)
{
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    room = room.marginsRemoved(edit->textMargins());
    const int available = room.width() - 2 * LineEditMargin;
    // A date picker as narrow as its drop-down button shows no text at all.
    if (available <= 0 && qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
        return;
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    if (needed > available)
        faults->append(fault(window, edit, tooNarrow(text, needed, available)));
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
        if (bearsText(w) && !textOf(w).isEmpty())
            auditInsideParents(window, w, &faults);
        if (!qobject_cast<const QAbstractItemView *>(w) && !qobject_cast<const QAbstractSpinBox *>(w) &&
            !qobject_cast<const QComboBox *>(w))
            parents.append(w);
    }
    for (const QWidget *p : parents)
        auditOverlaps(window, p, &faults);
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
