/*
 * Shows a QListWidget in which every inserted row gets a check state, with helpers that read and
 * set ticks by row. Read-only is enforced at the edit() hook, which ticking passes through. A left
 * press on the frame or the viewport emits pressed. Losing focus to another control emits exited.
 */
#include "widgets/CheckListBox.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace {
bool leftPress(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}
} // namespace

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent), Control(this)
{
    // Listening to the model catches rows from every insert path, addItems and insertItem alike.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { giveCheckBoxes(first, last); });
}

void CheckListBox::giveCheckBoxes(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        QListWidgetItem *it = item(row);
        // Rows that already carry a check state keep it; only rows without one start unticked.
        if (it && !it->data(Qt::CheckStateRole).isValid())
            it->setCheckState(Qt::Unchecked);
    }
}

QStringList CheckListBox::items() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts << item(row)->text();
    return texts;
}

void CheckListBox::setItems(const QStringList &items)
{
    clear();
    addItems(items);
}

bool CheckListBox::isChecked(int row) const
{
    const QListWidgetItem *it = item(row);
    // An out-of-range row yields a null item, which reads as unticked; setChecked ignores it.
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int row, bool checked)
{
    if (QListWidgetItem *it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::uncheckAll()
{
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(Qt::Unchecked);
}

bool CheckListBox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Ticking goes through here (mouse and space key).
    if (m_readOnly)
        return false;
    return QListWidget::edit(index, trigger, event);
}

bool CheckListBox::event(QEvent *event)
{
    if (leftPress(event))
        emit pressed();
    return QListWidget::event(event);
}

bool CheckListBox::viewportEvent(QEvent *event)
{
    // Presses on the items land on the viewport and reach the list through this hook rather than
    // through event().
    if (leftPress(event))
        emit pressed();
    return QListWidget::viewportEvent(event);
}

void CheckListBox::focusOutEvent(QFocusEvent *event)
{
    // Window activation and pop-ups do not count as leaving for another control.
    if (Controls::leavesForControl(event))
        emit exited();
    QListWidget::focusOutEvent(event);
}
