/*
 * Adds to QComboBox a read-only mode, a flat colour fill and a tie to a second combo holding
 * codes. Read-only is enforced in showPopup, keys and the wheel. It also reaches the line edit,
 * now or when setEditable later creates one. setCodeList copies each index change into the code
 * combo, and the m_following counter stops a two-way tie from echoing back. applyColor tints Base
 * and Button, and paintEvent fills the field of a non-editable combo by hand.
 */
#include "widgets/ComboBox.h"
#include "widgets/ScreenFit.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), Control(this) {}

void ComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // A non-editable combo has no line edit yet; childEvent catches one made later.
    if (lineEdit())
        lineEdit()->setReadOnly(readOnly);
}

void ComboBox::setCodeList(QComboBox *codes)
{
    // Dropping the old connections first means a new call or a null untie leaves no earlier link
    // behind.
    disconnect(m_codesLink);
    disconnect(m_codesGone);
    m_codes = codes;
    if (!codes)
        return;
    // With codes as the context object, the connection ends when codes is destroyed.
    m_codesLink = connect(this, &QComboBox::currentIndexChanged, codes, [this, codes](int index) {
        // A positive count means this change came from the tied partner. For example, with A and B
        // tied both ways, changing A to 2 raises both counters, B's handler returns early, and
        // both counters then fall back to zero.
        if (m_following > 0)
            return;
        // While codes follows, its own tie (back to this one) stays still.
        auto *tied = qobject_cast<ComboBox *>(codes);
        ++m_following;
        if (tied)
            ++tied->m_following;
        // Clearing first makes codes emit even when it already stood at index; when index is 5 and
        // codes has 3 items, codes is left at -1.
        codes->setCurrentIndex(-1);
        if (index < codes->count())
            codes->setCurrentIndex(index);
        if (tied)
            --tied->m_following;
        --m_following;
    });
    // m_codes is a plain pointer, so it is cleared here rather than left dangling.
    m_codesGone = connect(codes, &QObject::destroyed, this, [this] { m_codes = nullptr; });
}

void ComboBox::showPopup()
{
    if (m_readOnly)
        return;
    // The list opens under the box where the window really is.
    SyncPlaceWithX(window());
    QComboBox::showPopup();
}

void ComboBox::focusOutEvent(QFocusEvent *event)
{
    if (Controls::leavesForControl(event))
        emit exited();
    QComboBox::focusOutEvent(event);
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly) {
        // Focus moves still work.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ComboBox::childEvent(QChildEvent *event)
{
    QComboBox::childEvent(event);
    // An edit made by setEditable after setReadOnly.
    if (event->polished() && event->child() == lineEdit())
        lineEdit()->setReadOnly(m_readOnly);
}

void ComboBox::applyColor(const QColor &color)
{
    if (!color.isValid()) {
        setPalette(QPalette());
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    // Editable combos show the colour through their edit's Base, and uncoloured ones draw as the
    // style does.
    if (isEditable() || !color().isValid()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and button are drawn first, then the field is overpainted flat, then the label
    // last so the fill cannot hide the text.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, color());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
