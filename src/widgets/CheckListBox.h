#pragma once

#include "widgets/Control.h"

#include <QListWidget>

// A list whose every item has a check box.
class CheckListBox : public QListWidget, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit CheckListBox(QWidget *parent = nullptr);

    QStringList items() const;
    // Replaces the items, all unticked.
    void setItems(const QStringList &items);

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void uncheckAll();

    bool isReadOnly() const { return m_readOnly; }
    // A read-only list keeps its ticks against clicks and keys.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

signals:
    // A left press on the list (its items or the space around them).
    void pressed();
    // The focus left the list for another control of the window.
    void exited();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void giveCheckBoxes(int first, int last);
    bool m_readOnly = false;
};
