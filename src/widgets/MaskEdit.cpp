#include "widgets/MaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// Characters with a meaning in Qt's input masks; as literals they are escaped.
bool isQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#<>!;[]{}\\").contains(c);
}

// Mask character of the original -> Qt input-mask character.
QChar qtPlaceChar(QChar c)
{
    switch (c.unicode()) {
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case '#':
        return QLatin1Char('#');
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    case 'c':
        return QLatin1Char('x');
    default:
        return QChar();
    }
}

// Index of the next ';' that is not escaped, from i on; -1 when none.
qsizetype nextField(const QString &mask, qsizetype i)
{
    for (; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('\\'))
            ++i;
        else if (mask.at(i) == QLatin1Char(';'))
            return i;
    }
    return -1;
}
} // namespace

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent), Control(this) {}

MaskEdit::Parsed MaskEdit::parse(const QString &mask)
{
    Parsed p;
    const qsizetype end = nextField(mask, 0);
    const QString body = end < 0 ? mask : mask.left(end);
    if (end >= 0) {
        const qsizetype saveStart = end + 1;
        const qsizetype saveEnd = nextField(mask, saveStart);
        const QString save = mask.mid(saveStart, saveEnd < 0 ? -1 : saveEnd - saveStart);
        if (!save.isEmpty())
            p.saveLiterals = save.at(0) != QLatin1Char('0');
        if (saveEnd >= 0 && saveEnd + 1 < mask.size())
            p.blank = mask.at(saveEnd + 1);
    }
    auto literal = [&p](QChar c) {
        p.places.append({true, c});
        if (isQtMaskChar(c))
            p.inputMask += QLatin1Char('\\');
        p.inputMask += c;
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < body.size())
                literal(body.at(++i));
        } else if (c == QLatin1Char('<') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
            p.inputMask += QLatin1Char('!');
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            p.inputMask += c;
        } else if (c == QLatin1Char('!')) {
            // Trimming of leading blanks has no counterpart; the places stay as they are.
        } else if (const QChar q = qtPlaceChar(c); !q.isNull()) {
            p.places.append({false, QChar()});
            p.inputMask += q;
        } else if (c == QLatin1Char('_')) {
            literal(QLatin1Char(' '));
        } else {
            literal(c);
        }
    }
    if (!p.places.isEmpty())
        p.inputMask += QLatin1Char(';') + p.blank;
    else
        p.inputMask.clear();
    return p;
}

QString MaskEdit::toInputMask(const QString &mask)
{
    return parse(mask).inputMask;
}

void MaskEdit::setEditMask(const QString &mask)
{
    const Parsed p = parse(mask);
    m_editMask = mask;
    m_places = p.places;
    m_saveLiterals = p.saveLiterals;
    m_blank = p.blank;
    setInputMask(p.inputMask);
}

QSize MaskEdit::minimumSizeHint() const
{
    const QSize least = QLineEdit::minimumSizeHint();
    if (m_places.isEmpty())
        return least;
    // Each place as wide as its blank or a digit, whichever is wider, and the literals as they are.
    const QFontMetrics metrics = fontMetrics();
    const int place = qMax(metrics.horizontalAdvance(m_blank), metrics.horizontalAdvance(QLatin1Char('0')));
    int text = 0;
    for (const Place &p : m_places)
        text += p.literal ? metrics.horizontalAdvance(p.ch) : place;
    // The line edit's own margin of 2 on each side, the text margins and the cursor.
    const QMargins margins = textMargins();
    const int inner = text + 2 * 2 + margins.left() + margins.right() + 1;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize whole =
        style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, least.height()), this);
    return {qMax(least.width(), whole.width()), least.height()};
}

QString MaskEdit::savedText() const
{
    const QString shown = displayText();
    if (m_places.isEmpty() || shown.size() != m_places.size())
        return text();
    QString out;
    out.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Place &place = m_places.at(i);
        if (place.literal) {
            if (m_saveLiterals)
                out += shown.at(i);
        } else {
            out += shown.at(i) == m_blank ? QLatin1Char(' ') : shown.at(i);
        }
    }
    return out;
}

void MaskEdit::focusOutEvent(QFocusEvent *event)
{
    if (Controls::leavesForControl(event))
        emit exited();
    QLineEdit::focusOutEvent(event);
}

void MaskEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_places.isEmpty() || !character || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    qsizetype pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        del();
    }
    // A typed separator on its own literal (the "-" of a number typed with its dash) steps over it,
    // and is taken as that literal just after it, where the typing before has put the cursor.
    const QChar ch = typed.at(0);
    const auto literalAt = [this, ch](qsizetype i) {
        return i >= 0 && i < m_places.size() && m_places.at(i).literal && m_places.at(i).ch == ch;
    };
    if (!ch.isLetterOrNumber() && (literalAt(pos) || literalAt(pos - 1))) {
        if (literalAt(pos))
            setCursorPosition(int(pos + 1));
        event->accept();
        return;
    }
    while (pos < m_places.size() && m_places.at(pos).literal)
        ++pos;
    if (pos >= m_places.size()) {
        setCursorPosition(int(m_places.size()));
        event->accept();
        return;
    }
    setCursorPosition(int(pos));
    QLineEdit::keyPressEvent(event);
}

qsizetype MaskEdit::firstEmptyPlace() const
{
    const QString shown = displayText();
    for (qsizetype i = 0; i < m_places.size() && i < shown.size(); ++i) {
        if (!m_places.at(i).literal && shown.at(i) == m_blank)
            return i;
    }
    return -1;
}

bool MaskEdit::holdsDigitsOnly() const
{
    const QString shown = displayText();
    if (m_places.isEmpty() || shown.size() != m_places.size())
        return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!m_places.at(i).literal && !shown.at(i).isDigit())
            return false;
    }
    return true;
}

void MaskEdit::toFirstEmptyPlace()
{
    if (m_places.isEmpty() || hasSelectedText())
        return;
    const qsizetype empty = firstEmptyPlace();
    if (empty >= 0)
        setCursorPosition(int(empty));
}

// On the press as well as on the release: a dialog that the focus change opens (the exit of the
// field left) takes the release, and the caret would stay where the mouse landed.
void MaskEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier))
        toFirstEmptyPlace();
}

void MaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        toFirstEmptyPlace();
}
