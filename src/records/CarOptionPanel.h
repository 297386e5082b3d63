#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CheckListBox;
class QComboBox;
class QLineEdit;

// The option panel of a car record window: the tick list (one item per option code, "풀옵션" last),
// the hidden combo of the option codes beside it and the flags edit CarOption.
class CarOptionPanel
{
public:
    // Lays the list out in columns of cellWidth.
    CarOptionPanel(CheckListBox *list, QComboBox *codes, QLineEdit *flags, int cellWidth);

    // A combo filled with the names of a common-code group.
    struct CodeList
    {
        QString group;
        QComboBox *combo;
    };
    // Reads the common codes of the lists' groups and of the options (group 021) on DM->QryData: each
    // name goes to its group's combo, which then shows no item; the options get the list in code
    // order and "풀옵션" last. Then the flag length is read and the flags are all "0". Database errors
    // pass through.
    void load(const QList<CodeList> &lists);

    int count() const { return m_count; }
    // The flags all "0".
    void clearFlags();
    // The flags cut to 200 and padded with "0" to count().
    void pad();
    // Pressing on the list paints it yellow.
    void mark();
    // Leaving the list: the flags padded, then a flag for every option by its tick; the list white.
    void store();
    // The ticks of a stored record: every item for a detail of "풀옵션", else the options whose code
    // position holds "1" in flags.
    void tickFrom(const QString &flags, const QString &detail);

    // A tick of row changed: "풀옵션" ticks or unticks every item, any other unticks "풀옵션". Returns the
    // detail text (the ticked names joined by ",", or "풀옵션"); nothing while the list is being
    // filled or for no row.
    std::optional<QString> ticked(int row);

private:
    CheckListBox *m_list;
    QComboBox *m_codes;
    QLineEdit *m_flags;
    int m_count = 0;
    bool m_filling = false;
};
