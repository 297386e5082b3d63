/*
 * Keeps the fixed table of 40 body-panel buttons (name, body part, grid position, spot on the
 * drawing, visibility) and converts between a caption list indexed like that table and the stored
 * record strings. GetCarCheckString and MakeCarCheckDetail read captions to build the per-part
 * column, the comma lists and the part flags. SetCarCheckString writes captions back from a
 * name-plus-letter list. ReadOnlyMarks turns stored position and symbol lists into drawing
 * rectangles. Every function treats caption i as belonging to kButtons[i].
 */
#include "inspection/CarCheckPanel.h"

#include <array>

namespace CarCheckPanel {

namespace {
// clang-format off
constexpr std::array<Button, 40> kButtons{{
    {"SBL2", 2, 22, {51, 15, 23, 51}, true},      {"SBL31", 3, 82, {38, 81, 35, 37}, true},
    {"SBL32", 3, 122, {36, 127, 38, 37}, true},   {"SBL8", 8, 81, {19, 71, 15, 84}, true},
    {"SBL141", 14, 84, {88, 73, 17, 31}, true},   {"SBL143", 14, 124, {95, 142, 17, 31}, true},
    {"SBL142", 14, 103, {79, 115, 26, 21}, true}, {"SBL6", 6, 162, {49, 170, 26, 37}, true},
    {"SB7", 7, 107, {167, 97, 45, 58}, true},     {"SB4", 4, 167, {167, 188, 45, 19}, true},
    {"SBR141", 14, 78, {407, 75, 17, 31}, true},  {"SBR142", 14, 118, {403, 112, 26, 21}, true},
    {"SBR143", 14, 137, {394, 139, 17, 31}, true}, {"SBR31", 3, 99, {433, 78, 31, 37}, true},
    {"SBR32", 3, 139, {435, 121, 29, 37}, true},  {"SBR8", 8, 100, {470, 68, 15, 84}, true},
    {"SBR2", 2, 39, {432, 12, 22, 51}, true},     {"SBR6", 6, 179, {435, 174, 26, 37}, true},
    {"SB5", 5, 13, {280, 3, 71, 12}, true},       {"SB9", 9, 33, {280, 17, 71, 13}, true},
    {"SBL111", 11, 32, {271, 30, 13, 20}, true},  {"SBR111", 11, 35, {348, 30, 13, 20}, true},
    {"SBR112", 11, 175, {346, 179, 13, 26}, false}, {"SBL112", 11, 171, {271, 179, 13, 26}, false},
    {"SBL131", 13, 52, {269, 54, 17, 15}, true},  {"SBR131", 13, 55, {345, 54, 17, 15}, true},
    {"SBR132", 13, 155, {344, 160, 17, 16}, true}, {"SBL132", 13, 152, {268, 159, 17, 16}, true},
    {"SB101", 10, 73, {273, 66, 85, 12}, true},   {"SB15", 15, 74, {278, 78, 74, 13}, true},
    {"SBL121", 12, 53, {289, 36, 13, 31}, true},  {"SBR121", 12, 54, {329, 36, 13, 31}, true},
    {"SBR122", 12, 175, {346, 179, 9, 26}, true}, {"SBL122", 12, 171, {271, 179, 13, 26}, true},
    {"SB16", 16, 93, {284, 96, 62, 25}, true},    {"SB19", 19, 133, {290, 153, 49, 14}, true},
    {"SB17", 17, 173, {300, 177, 31, 22}, true},  {"SB102", 10, 153, {299, 166, 31, 15}, true},
    {"SB18", 18, 193, {278, 205, 74, 12}, true},  {"SB1", 1, 27, {159, 25, 62, 33}, true},
}};
// clang-format on

QString captionAt(const QStringList &captions, qsizetype i)
{
    // Captions shorter than the table count as empty for the missing buttons, so callers need not
    // pad the list before building strings.
    return i < captions.size() ? captions.at(i) : QString();
}
} // namespace

std::span<const Button> PanelButtons()
{
    return kButtons;
}

int ButtonIndex(const QString &name)
{
    // Linear scan of the 40 names; the first exact, case-sensitive match wins.
    for (int i = 0; i < int(kButtons.size()); ++i)
        if (name == QLatin1String(kButtons[i].name))
            return i;
    return -1;
}

QStringList ListItems(const QString &value)
{
    QStringList items = value.split(QLatin1Char(','));
    // split always yields at least one piece, so dropping the last one is defined even for an
    // empty value: an empty value gives no items and "A,B," gives A and B.
    items.removeLast();
    return items;
}

QString GetCarCheckString(const QStringList &captions)
{
    // One slot per possible part; only slots 0 to 18 (parts 1 to 19 in the table) are ever
    // written, and the rest stay blank.
    QString result(100, QLatin1Char(' '));
    for (int i = 0; i < int(kButtons.size()); ++i) {
        const QString caption = captionAt(captions, i);
        if (caption.isEmpty())
            continue;
        const QChar c = caption.at(0);
        QChar &r = result[kButtons[i].part - 1];
        bool decided = false;
        // The list runs from highest to lowest rank, and the loop stops at the first letter that
        // is either already in the slot (which then stays) or is the new caption's letter (which
        // replaces it). Example: part 14 with SBL141 = A and then SBL143 = X ends with X; a later
        // W stops at X and changes nothing.
        for (QChar letter : {u'X', u'W', u'A', u'U', u'C', u'T'}) {
            if (r == letter) {
                decided = true;
                break;
            }
            if (c == letter) {
                r = letter;
                decided = true;
                break;
            }
        }
        // A letter outside the ranked list is stored only into a blank slot, so it never replaces
        // a ranked letter, while any ranked letter replaces it.
        if (!decided && r == QLatin1Char(' '))
            r = c;
    }
    return result;
}

Detail MakeCarCheckDetail(const QStringList &captions)
{
    Detail d;
    // Two flag strings, one character per part: parts 1 to 8 use gbn1 index part-1, parts 9 to 19
    // use gbn2 index part-9.
    d.carCheckGbn1 = QString(8, QLatin1Char('0'));
    d.carCheckGbn2 = QString(11, QLatin1Char('0'));
    for (int i = 0; i < int(kButtons.size()); ++i) {
        const QString caption = captionAt(captions, i);
        if (caption.trimmed().isEmpty())
            continue;
        const Button &b = kButtons[i];
        // All three lists gain an entry only for non-blank captions and in table order, so the
        // n-th position and n-th symbol belong together. Example: SBL141 = X appends SBL141X, 84
        // and X and sets gbn2[5] to 1.
        d.detailCarCheck += QLatin1String(b.name) + caption + QLatin1Char(',');
        d.carCheckPosition += QString::number(b.position) + QLatin1Char(',');
        d.carCheckSymbol += caption + QLatin1Char(',');
        if (b.part <= 8)
            d.carCheckGbn1[b.part - 1] = QLatin1Char('1');
        else
            d.carCheckGbn2[b.part - 9] = QLatin1Char('1');
    }
    return d;
}

void SetCarCheckString(QStringList &captions, const QString &value, const QString &mode)
{
    // Padding first guarantees that any index returned by ButtonIndex is valid in captions.
    while (captions.size() < qsizetype(kButtons.size()))
        captions.append(QString());
    if (mode == QLatin1String("CarCheckAllClear")) {
        // Clearing covers every caption, including any beyond the 40 table entries.
        for (QString &caption : captions)
            caption.clear();
        return;
    }
    if (value.isEmpty() || mode != QLatin1String("DetailCarCheck"))
        return;
    for (const QString &item : ListItems(value)) {
        if (item.isEmpty())
            continue;
        // The last character is the letter and the rest the button name: SBL141X sets captions[4]
        // to X. Captions not named in the list keep their current text, and a one-character item
        // names no button.
        const int index = ButtonIndex(item.left(item.size() - 1));
        if (index >= 0)
            captions[index] = item.right(1);
    }
}

QList<Mark> ReadOnlyMarks(const QString &carCheckPosition, const QString &carCheckSymbol)
{
    QList<Mark> marks;
    const QStringList positions = ListItems(carCheckPosition);
    const QStringList symbols = ListItems(carCheckSymbol);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        bool ok = false;
        int n = positions.at(i).trimmed().toInt(&ok);
        if (!ok)
            n = 0;
        // Position n is a cell of a 20-wide grid counted from 1: column c = n % 20 with 0 meaning
        // the last column, row (n-1)/20. Example: 84 gives left 75 and top 92; 40 gives left 500
        // and top 23. An unparsable position counts as 0 and lands at top 0, left 500.
        const int c = n % 20;
        const int top = n < 21 ? 0 : ((n - 1) / 20) * 23;
        int left = c == 0 ? 500 : (c - 1) * 25;
        Qt::Alignment alignment;
        // The horizontal band chooses where the letter sits in its cell; middle-band cells shift 5
        // pixels left and right-band cells 25, so 300 becomes 295 and 500 becomes 475.
        if (left < 237) {
            alignment = Qt::AlignRight | Qt::AlignBottom;
        } else if (left < 355) {
            left -= 5;
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            left -= 25;
            alignment = Qt::AlignLeft | Qt::AlignTop;
        }
        // Symbols pair with positions by index; a missing symbol gives an empty letter, and only
        // the first character of each symbol is drawn.
        marks.append(
            {i < symbols.size() ? symbols.at(i).left(1) : QString(), QRect(left, top, 25, 23), alignment});
    }
    return marks;
}

} // namespace CarCheckPanel
