/*
 * Builds one radio button per item inside an exclusive button group and a grid layout, and keeps
 * m_index in step with whichever button is checked. setItems rebuilds the buttons, which clears
 * the selection and then applies any index stored while the group was empty. setItemIndex only
 * checks or unchecks buttons. The group's idToggled signal then runs buttonToggled, which records
 * the new index, moves the focus proxy and emits itemIndexChanged.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), Control(this), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(2);
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::buttonToggled);
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::rebuild()
{
    // Taken before the reset so that listeners hear of a lost selection only when there was one.
    const bool hadSelection = m_index >= 0;
    m_index = -1;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items.at(i), this);
        b->setObjectName(QStringLiteral("qt_radiogroup_item%1").arg(i));
        if (m_readOnly) {
            b->setAttribute(Qt::WA_TransparentForMouseEvents);
            b->setFocusPolicy(Qt::NoFocus);
        }
        m_group->addButton(b, i);
        m_buttons.append(b);
    }
    layOut();
    updateFocusProxy();
    if (hadSelection)
        emit itemIndexChanged(-1);
    // The pending index is cleared before it is applied, so setItemIndex, now seeing buttons,
    // selects it instead of storing it again; an index past the new items selects none.
    const int pending = m_pendingIndex;
    m_pendingIndex = -1;
    if (pending >= 0)
        setItemIndex(pending);
}

void RadioGroup::layOut()
{
    const int n = int(m_buttons.size());
    const int cols = qMax(1, m_columns);
    // Rows per column, rounded up: 5 buttons in 2 columns give 3 rows, so items 0 to 2 fill column
    // 0 and items 3 and 4 fill column 1.
    const int rows = qMax(1, (n + cols - 1) / cols);
    for (QRadioButton *b : std::as_const(m_buttons))
        m_layout->removeWidget(b);
    for (int i = 0; i < n; ++i)
        m_layout->addWidget(m_buttons.at(i), i % rows, i / rows);
}

void RadioGroup::setItemIndex(int index)
{
    if (m_buttons.isEmpty()) {
        // With no buttons the index waits for rebuild; any negative index is kept as -1.
        m_pendingIndex = qMax(-1, index);
        return;
    }
    if (index < 0 || index >= m_buttons.size())
        index = -1;
    if (index == m_index)
        return;
    if (index < 0) {
        // An exclusive group cannot untick its last button.
        m_group->setExclusive(false);
        // m_index is a real button here, since the requested -1 differed from it.
        m_buttons.at(m_index)->setChecked(false);
        m_group->setExclusive(true);
    } else {
        // Checking makes the group emit idToggled, and buttonToggled records the index and emits
        // the signal.
        m_buttons.at(index)->setChecked(true);
    }
}

void RadioGroup::buttonToggled()
{
    // May run for each button the group toggles; scanning for the checked one and comparing with
    // m_index reports each change only once.
    int now = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked()) {
            now = i;
            break;
        }
    }
    if (now == m_index)
        return;
    m_index = now;
    updateFocusProxy();
    emit itemIndexChanged(now);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    layOut();
}

void RadioGroup::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QRadioButton *b : std::as_const(m_buttons)) {
        // Without mouse events or focus a button can be neither clicked nor toggled by keys, while
        // setItemIndex still changes the selection.
        b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
        b->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void RadioGroup::updateFocusProxy()
{
    // Focus given to the group goes to the selected button, else to the first.
    QRadioButton *target = m_index >= 0 ? m_buttons.value(m_index) : m_buttons.value(0);
    setFocusProxy(target);
}
