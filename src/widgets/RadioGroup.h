#pragma once

#include "widgets/Control.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A titled group of radio buttons, one per item, laid out in Columns columns (filled top to bottom,
// then left to right). ItemIndex -1 means no item is selected.
class RadioGroup : public QGroupBox, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(int Columns READ columns WRITE setColumns)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit RadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // Replaces the items; no item is selected afterwards but an index set before the first items.
    void setItems(const QStringList &items);
    int count() const { return int(m_items.size()); }
    QString itemText(int index) const { return m_items.value(index); }

    int itemIndex() const { return m_index; }
    // -1 (or any index outside the items) selects none. An index set while the group has no items
    // yet is selected when they come (a form file sets the index before its translated items).
    void setItemIndex(int index);
    // The caption of the selected item; empty when none.
    QString selectedText() const { return m_items.value(m_index); }

    int columns() const { return m_columns; }
    void setColumns(int columns);

    bool isReadOnly() const { return m_readOnly; }
    // A read-only group keeps its selection against clicks and keys.
    void setReadOnly(bool readOnly);

    QRadioButton *button(int index) const { return m_buttons.value(index); }

signals:
    // Every change of the selection, by the user or by setItemIndex.
    void itemIndexChanged(int index);

protected:
    void applyColor(const QColor &color) override { applyWindowColor(color); }

private:
    void rebuild();
    void layOut();
    void buttonToggled();
    void updateFocusProxy();

    QStringList m_items;
    int m_index = -1;
    int m_pendingIndex = -1; // set before the first items
    int m_columns = 1;
    bool m_readOnly = false;
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};
