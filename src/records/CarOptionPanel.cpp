/*
 * Keeps three controls in step for the car options: a tick list of option names, a hidden combo of
 * their code numbers, and a flags text in which position n holds "1" when option code n is ticked.
 * load fills the list and the combo in one pass, so list row i and combo item i are the same
 * option; the last list row is "풀옵션" and has no combo item. tickFrom turns stored flags into
 * ticks, ticked answers a user's tick with the detail text, and store writes the ticks back into
 * the flags through TickedCarOption. m_filling is set while the code itself changes ticks, so
 * ticked ignores the tick signals that those changes raise.
 */
#include "records/CarOptionPanel.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "records/RecordRoutines.h"
#include "widgets/CheckListBox.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>

namespace {
// The last list row; it has no code in the combo, so tickFrom and ticked handle it by name.
const QString kFullOption = QStringLiteral("풀옵션");

// The number of an option code ("001" is 1); 0 when it is none.
qlonglong codePosition(const QString &code)
{
    // toLongLong fails on empty or non-digit text, and that gives 0, which tickFrom rejects as
    // below 1; " 007 " gives 7.
    bool ok = false;
    const qlonglong value = code.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
} // namespace

CarOptionPanel::CarOptionPanel(CheckListBox *list, QComboBox *codes, QLineEdit *flags, int cellWidth)
    : m_list(list), m_codes(codes), m_flags(flags)
{
    // Top-to-bottom flow with wrapping fills one column before the next, and every cell is
    // cellWidth wide and 20 high.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setGridSize(QSize(cellWidth, 20));
}

void CarOptionPanel::load(const QList<CodeList> &lists)
{
    const QString optionGroup = QStringLiteral("021");
    QStringList groups;
    for (const CodeList &list : lists)
        groups << list.group;
    SqlQuery &codes = DM->QryData;
    OpenCommonCodes(codes, groups + QStringList{optionGroup});
    QStringList names;
    // A row of group "021" adds its name to the list and its code to the combo in the same step,
    // which is what pairs list row i with combo item i; a row of any other group goes to every
    // combo of that group.
    for (codes.first(); !codes.eof(); codes.next()) {
        const QString group = codes.str(QStringLiteral("GroupCode"));
        const QString name = codes.str(QStringLiteral("CodeName"));
        if (group == optionGroup) {
            names << name;
            m_codes->addItem(codes.str(QStringLiteral("CodeNo")));
            continue;
        }
        for (const CodeList &list : lists) {
            if (list.group == group)
                list.combo->addItem(name);
        }
    }
    codes.close();
    for (const CodeList &list : lists)
        list.combo->setCurrentIndex(-1);
    // setItems can raise tick changes, and m_filling makes ticked ignore them.
    m_filling = true;
    m_list->setItems(names + QStringList{kFullOption});
    m_filling = false;
    m_codes->setCurrentIndex(-1);
    // Every code of the group counts, also those out of use; a code above the count still gets its
    // place.
    m_count = CarOptionLength();
    clearFlags();
}

void CarOptionPanel::clearFlags()
{
    m_flags->setText(QString(m_count, QLatin1Char('0')));
}

void CarOptionPanel::pad()
{
    m_flags->setText(PaddedCarOption(m_flags->text(), m_count));
}

void CarOptionPanel::mark()
{
    m_list->setProperty("Color", QColor(Qt::yellow));
}

void CarOptionPanel::store()
{
    pad();
    // Padding comes first, so the ticks are written over a flags text already brought to count()
    // characters.
    m_flags->setText(TickedCarOption(m_flags->text(), m_list, m_codes));
    m_list->setProperty("Color", QColor(Qt::white));
}

void CarOptionPanel::tickFrom(const QString &flags, const QString &detail)
{
    m_filling = true;
    m_list->uncheckAll();
    // The stored detail "풀옵션" ticks every row, the "풀옵션" row included.
    if (detail.trimmed() == kFullOption) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->setChecked(i, true);
    } else {
        // The loop stops before the "풀옵션" row because that row has no code. For combo item "003"
        // and flags "0010", position 3 reads flags.at(2), which is "1", so the row is ticked; the
        // combo is left on the last ticked row.
        for (int i = 0; i < m_list->count() - 1; ++i) {
            const qlonglong position = codePosition(m_codes->itemText(i));
            if (position >= 1 && position <= flags.size() &&
                flags.at(int(position - 1)) == QLatin1Char('1')) {
                m_list->setChecked(i, true);
                m_codes->setCurrentIndex(i);
            }
        }
    }
    m_filling = false;
}

std::optional<QString> CarOptionPanel::ticked(int row)
{
    // m_filling is also set during this method's own setChecked calls, so the signals they raise
    // come back here and return at once.
    if (m_filling || row < 0)
        return std::nullopt;
    m_filling = true;
    const int full = m_list->count() - 1;
    QString detail;
    // The "풀옵션" row passes its new state to every row; unticking it leaves the detail empty.
    if (row == full) {
        const bool tick = m_list->isChecked(full);
        for (int i = 0; i < m_list->count(); ++i)
            m_list->setChecked(i, tick);
        if (tick)
            detail = kFullOption;
    } else {
        // A change to any other row unticks "풀옵션", and the detail becomes the names of the ticked
        // rows, for example "A,B".
        m_list->setChecked(full, false);
        QStringList names;
        for (int i = 0; i < full; ++i) {
            if (m_list->isChecked(i))
                names << m_list->item(i)->text();
        }
        detail = names.join(QLatin1Char(','));
        detail.remove(QStringLiteral(",풀옵션"));
    }
    m_filling = false;
    return detail;
}
