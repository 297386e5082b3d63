/*
 * Moves values between a form's controls and a grid row or a query's current record, clears
 * controls and checks required ones within a tag range, reads a control's value as text, parses
 * dates and restricts what an edit accepts. kindOf sorts a widget once, and each routine switches
 * on that kind. Controls are visited in creation order, so the first required control that is
 * empty is the one reported and focused. ParseDateText throws ConvertError, which the action guard
 * catches and shows as a message.
 */
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"

#include "data/SqlQuery.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/CheckBox.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/DatePicker.h"
#include "widgets/Image.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The control kinds the routines tell apart. The kit's classes stand for the original's controls;
// Qt's own QComboBox and QCheckBox for its plain combo and check box, QPlainTextEdit for its memo.
enum class Kind
{
    Other,
    MaskEdit,
    MoneyEdit,
    Edit,
    PlainEdit,
    DatePicker,
    ComboBox,
    PlainComboBox,
    RadioGroup,
    CheckBox,
    PlainCheckBox,
    Memo,
    CheckListBox,
    Image,
    Grid
};

// Kit classes are tested before the Qt classes they derive from (the routines cast Edit to
// QLineEdit, ComboBox to QComboBox, CheckBox to QCheckBox), so only a bare Qt control gets a Plain
// kind. A widget takes the first kind that matches.
Kind kindOf(const QWidget *w)
{
    // A null widget counts as Other, so every routine passes over it and GetControlValue gives an
    // empty string.
    if (!w)
        return Kind::Other;
    if (qobject_cast<const MaskEdit *>(w))
        return Kind::MaskEdit;
    if (qobject_cast<const MoneyEdit *>(w))
        return Kind::MoneyEdit;
    if (qobject_cast<const Edit *>(w))
        return Kind::Edit;
    if (qobject_cast<const DatePicker *>(w))
        return Kind::DatePicker;
    if (qobject_cast<const ComboBox *>(w))
        return Kind::ComboBox;
    if (qobject_cast<const QComboBox *>(w))
        return Kind::PlainComboBox;
    if (qobject_cast<const RadioGroup *>(w))
        return Kind::RadioGroup;
    if (qobject_cast<const CheckBox *>(w))
        return Kind::CheckBox;
    if (qobject_cast<const QCheckBox *>(w))
        return Kind::PlainCheckBox;
    if (qobject_cast<const QPlainTextEdit *>(w))
        return Kind::Memo;
    if (qobject_cast<const CheckListBox *>(w))
        return Kind::CheckListBox;
    if (qobject_cast<const Image *>(w))
        return Kind::Image;
    if (qobject_cast<const StringGrid *>(w))
        return Kind::Grid;
    if (qobject_cast<const QLineEdit *>(w))
        return Kind::PlainEdit;
    return Kind::Other;
}

// The original's Trim: characters up to the space go at both ends.
QString trimText(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // QString::trimmed removes Unicode whitespace. Here every code at or below U+0020 goes,
    // control characters included, so " \t12\r\n" becomes "12", while a non-breaking space stays.
    while (begin < end && s.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= ' ')
        --end;
    // An all-blank text leaves an empty range, so the result is an empty string.
    return s.mid(begin, end - begin);
}

QString memoText(const QWidget *w)
{
    if (const auto *m = qobject_cast<const MemoEdit *>(w))
        return m->text();
    // This is reached only for the Memo kind, so the widget is a QPlainTextEdit. Its lines end in
    // "\n" and come back as "\r\n", so two lines read "a\r\nb".
    QString t = static_cast<const QPlainTextEdit *>(w)->toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void setMemoText(QWidget *w, const QString &text)
{
    if (auto *m = qobject_cast<MemoEdit *>(w)) {
        m->setText(text);
        return;
    }
    QString t = text;
    // "\r\n" is replaced before a lone "\r". In the other order "\r\n" would become two line
    // breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static_cast<QPlainTextEdit *>(w)->setPlainText(t);
}

// The last item whose caption is text; the selection stays when there is none.
void selectCaption(RadioGroup *group, const QString &text)
{
    // The search runs from the end, so among duplicate captions the last one is selected.
    for (int i = group->count() - 1; i >= 0; --i) {
        if (group->itemText(i) == text) {
            group->setItemIndex(i);
            return;
        }
    }
}

bool inRange(const QWidget *w, int tagLow, int tagHigh)
{
    // Both bounds are inclusive: with tag 5, the range 1..5 takes the control and 6..9 does not.
    const int tag = Controls::tag(w);
    return tagLow <= tag && tag <= tagHigh;
}

bool isRequired(const QWidget *w)
{
    // A control is required only when it has the marker colour and its visible and enabled flags
    // are both set.
    return Controls::isMarkerColor(Controls::color(w)) && Controls::visibleFlag(w) &&
           Controls::enabledFlag(w);
}

// A resident (or corporate) or business number's mask: it holds a number only when it is whole.
bool isIdentityNumberMask(const QString &mask)
{
    // Only the mask's text before its first ';' is compared.
    const QString body = mask.section(QLatin1Char(';'), 0, 0);
    return body == QLatin1String("######-#######") || body == QLatin1String("###-##-#####");
}

// Only the five kinds below can offend; any other control passes, required or not.
bool isOffending(const QWidget *w)
{
    switch (kindOf(w)) {
    case Kind::MaskEdit: {
        if (!isRequired(w) || Controls::readOnlyFlag(w))
            return false;
        const auto *edit = static_cast<const MaskEdit *>(w);
        // GetControlValue drops the hyphens. An identity-number mask also offends while it is not
        // all digits, so a half-typed number fails the check.
        return GetControlValue(w).isEmpty() ||
               (isIdentityNumberMask(edit->editMask()) && !edit->holdsDigitsOnly());
    }
    case Kind::Edit:
        return isRequired(w) && !Controls::readOnlyFlag(w) &&
               static_cast<const QLineEdit *>(w)->text().isEmpty();
    case Kind::MoneyEdit: {
        const QString text = static_cast<const QLineEdit *>(w)->text();
        // For an amount, a "0" counts as empty.
        return isRequired(w) && !Controls::readOnlyFlag(w) && (text.isEmpty() || text == QLatin1String("0"));
    }
    case Kind::RadioGroup:
        // The read-only flag is not consulted for a radio group or a combo box. A PlainComboBox
        // never offends.
        return isRequired(w) && static_cast<const RadioGroup *>(w)->itemIndex() < 0;
    case Kind::ComboBox:
        return isRequired(w) && static_cast<const QComboBox *>(w)->currentText().isEmpty();
    default:
        return false;
    }
}

// genderCode: a radio group takes the code "M" (item 0) or "F" (item 1) instead of a caption.
void putGridValue(QWidget *w, const QString &v, GridType format, bool genderCode)
{
    switch (kindOf(w)) {
    case Kind::MaskEdit:
    case Kind::MoneyEdit:
    case Kind::Edit: {
        QString s = trimText(v);
        if (format == gvJuminNo && !s.isEmpty())
            s = DecryptText(s);
        static_cast<QLineEdit *>(w)->setText(s);
        break;
    }
    case Kind::CheckBox:
    case Kind::PlainCheckBox:
        // Only "Y" checks the box; any other value, empty included, clears it.
        static_cast<QCheckBox *>(w)->setChecked(v == QLatin1String("Y"));
        break;
    case Kind::ComboBox:
    case Kind::PlainComboBox:
        // On an editable combo this sets the edit text. Otherwise it selects the matching item, if
        // there is one.
        static_cast<QComboBox *>(w)->setCurrentText(v);
        break;
    case Kind::RadioGroup: {
        auto *group = static_cast<RadioGroup *>(w);
        if (genderCode)
            group->setItemIndex(v == QLatin1String("M") ? 0 : v == QLatin1String("F") ? 1 : -1);
        else
            selectCaption(group, v);
        break;
    }
    case Kind::Memo:
        setMemoText(w, v);
        break;
    default:
        break;
    }
}

void putFieldValue(QWidget *w, const QString &fieldName, const QString &raw)
{
    const QString s = trimText(raw);
    switch (kindOf(w)) {
    case Kind::MaskEdit:
        // A mask edit whose field name contains "Jumin" shows the decrypted text, even when the
        // trimmed value is empty.
        static_cast<QLineEdit *>(w)->setText(fieldName.contains(QLatin1String("Jumin")) ? DecryptText(s) : s);
        break;
    case Kind::MoneyEdit:
    case Kind::Edit:
        static_cast<QLineEdit *>(w)->setText(s);
        break;
    // Only the kit's CheckBox takes a field value; a plain QCheckBox is left as it is.
    case Kind::CheckBox:
        static_cast<QCheckBox *>(w)->setChecked(s == QLatin1String("Y"));
        break;
    case Kind::ComboBox:
    case Kind::PlainComboBox: {
        auto *combo = static_cast<QComboBox *>(w);
        if (combo->isEditable())
            combo->setEditText(s);
        else
            combo->setCurrentIndex(combo->findText(s));
        break;
    }
    case Kind::RadioGroup:
        // The caption is compared with the untrimmed value, so trailing blanks from the database
        // prevent a match.
        selectCaption(static_cast<RadioGroup *>(w), raw);
        break;
    case Kind::Memo:
        setMemoText(w, s);
        break;
    default:
        break;
    }
}
} // namespace

// The message is kept both as what() (converted to UTF-8) and as the QString that the action guard
// shows.
ConvertError::ConvertError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

void ClearFormInputs(QWidget *form, int tagLow, int tagHigh)
{
    if (!form)
        return;
    const QList<QWidget *> controls = Controls::inCreationOrder(form);
    for (QWidget *w : controls) {
        if (!inRange(w, tagLow, tagHigh))
            continue;
        switch (kindOf(w)) {
        case Kind::MaskEdit:
        case Kind::MoneyEdit:
        case Kind::Edit:
            static_cast<QLineEdit *>(w)->clear();
            break;
        case Kind::Memo:
            static_cast<QPlainTextEdit *>(w)->clear();
            break;
        case Kind::DatePicker: {
            auto *picker = static_cast<DatePicker *>(w);
            // A date picker goes back to today, and the line edit named by its pairedName is
            // emptied.
            picker->setDate(Clock::today());
            if (auto *edit = qobject_cast<QLineEdit *>(Controls::find(form, picker->pairedName())))
                edit->clear();
            break;
        }
        case Kind::ComboBox: {
            auto *combo = static_cast<QComboBox *>(w);
            // An editable combo loses its text and a kit combo its selection, but a plain
            // QComboBox goes back to its first item.
            if (combo->isEditable())
                combo->clearEditText();
            else
                combo->setCurrentIndex(-1);
            break;
        }
        case Kind::PlainComboBox:
            static_cast<QComboBox *>(w)->setCurrentIndex(0);
            break;
        case Kind::RadioGroup:
            static_cast<RadioGroup *>(w)->setItemIndex(-1);
            break;
        case Kind::CheckBox:
        case Kind::PlainCheckBox:
            static_cast<QCheckBox *>(w)->setChecked(false);
            break;
        case Kind::Grid:
            ClearGridFrom(static_cast<StringGrid *>(w), 0, 1, true);
            break;
        case Kind::Image:
            static_cast<Image *>(w)->clearPicture();
            break;
        case Kind::CheckListBox:
            static_cast<CheckListBox *>(w)->uncheckAll();
            break;
        // Plain line edits and unknown controls keep their contents.
        case Kind::PlainEdit:
        case Kind::Other:
            break;
        }
    }
}

bool CheckRequiredInputs(QWidget *form, int tagLow, int tagHigh)
{
    // With no form there is nothing to check, so the inputs count as complete.
    if (!form)
        return true;
    const QList<QWidget *> controls = Controls::inCreationOrder(form);
    for (QWidget *w : controls) {
        if (!inRange(w, tagLow, tagHigh) || !isOffending(w))
            continue;
        // The control's hint is shown (style 4) and the control takes focus. The scan then stops,
        // so the user is told about one control at a time.
        StyledShowMessage(Controls::hint(w), 4);
        w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void GridRowToControls(QWidget *form, StringGrid *grid, int startCol, std::span<const TGridValue> columns)
{
    if (!form || !grid)
        return;
    // Values come from the grid's current row. A negative startCol starts at column 0.
    const int row = grid->row();
    // The "Old" + name copies first, then the exact names, so that a control named like a column
    // always gets that column's value, whatever the column order.
    for (const bool exact : {false, true}) {
        for (qsizetype c = qMax(startCol, 0); c < qsizetype(columns.size()); ++c) {
            const QString &field = columns[c].FieldName;
            if (field.isEmpty())
                continue;
            // The field Gender holds a code; its own control takes it, its "Old" copy the caption.
            const bool genderCode = exact && field.compare(QLatin1String("Gender"), Qt::CaseInsensitive) == 0;
            if (QWidget *w = Controls::find(form, exact ? field : QStringLiteral("Old") + field))
                putGridValue(w, grid->cells(int(c), row), columns[c].Format, genderCode);
        }
    }
}

void DataSetToControls(QWidget *form, const SqlQuery &dataset)
{
    if (!form)
        return;
    const QStringList fields = dataset.fieldNames();
    // Each field goes to the control of the same object name, taking the current record's value.
    // Fields with no matching control are skipped.
    for (int i = 0; i < fields.size(); ++i) {
        if (QWidget *w = Controls::find(form, fields.at(i)))
            putFieldValue(w, fields.at(i), dataset.value(i).toString());
    }
}

QString GetControlValue(const QWidget *control)
{
    switch (kindOf(control)) {
    case Kind::MaskEdit: {
        QString t = trimText(static_cast<const MaskEdit *>(control)->savedText());
        // A mask edit that holds only its separators reads as empty. Otherwise the hyphens are
        // removed: "123-45-67890" gives "1234567890".
        if (t == QLatin1String("-") || t == QLatin1String("--") || t == QLatin1String("-  -"))
            return QString();
        return t.remove(QLatin1Char('-'));
    }
    case Kind::MoneyEdit:
        // Group separators are dropped: "1,200,000" gives "1200000".
        return trimText(static_cast<const QLineEdit *>(control)->text()).remove(QLatin1Char(','));
    case Kind::Edit:
    case Kind::PlainEdit:
        return trimText(static_cast<const QLineEdit *>(control)->text());
    case Kind::ComboBox:
    case Kind::PlainComboBox:
        return static_cast<const QComboBox *>(control)->currentText();
    case Kind::CheckBox:
    case Kind::PlainCheckBox:
        return static_cast<const QCheckBox *>(control)->isChecked() ? QStringLiteral("Y")
                                                                    : QStringLiteral("N");
    case Kind::RadioGroup: {
        const auto *group = static_cast<const RadioGroup *>(control);
        // A group whose name contains "YN" answers "Y" when the selected index equals its tag. For
        // example, with tag 0 and the first item selected, it answers "Y". Any other group gives
        // the selected caption.
        if (control->objectName().contains(QLatin1String("YN")))
            return group->itemIndex() == group->tag() ? QStringLiteral("Y") : QStringLiteral("N");
        return group->selectedText();
    }
    case Kind::Memo:
        return memoText(control);
    default:
        // A date picker, grid, image or check list box gives an empty string.
        return QString();
    }
}

QDate ParseDateText(const QString &text)
{
    const QString t = trimText(text);
    QString y;
    QString m;
    QString d;
    // Six characters are read as YYMMDD in the 2000s ("240315" gives 2024-03-15), eight as
    // YYYYMMDD, and ten as YYYY?MM?DD with the separators not checked. Any other length, empty
    // included, gives today without an error.
    switch (t.size()) {
    case 6:
        y = t.mid(0, 2);
        m = t.mid(2, 2);
        d = t.mid(4, 2);
        break;
    case 8:
        y = t.mid(0, 4);
        m = t.mid(4, 2);
        d = t.mid(6, 2);
        break;
    case 10:
        y = t.mid(0, 4);
        m = t.mid(5, 2);
        d = t.mid(8, 2);
        break;
    default:
        return Clock::today();
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // The year, month and day are checked by the regular expression below, so a sign such as "+1",
    // which toInt would accept, is refused.
    const QDate date(y.toInt() + (t.size() == 6 ? 2000 : 0), m.toInt(), d.toInt());
    // A date that does not exist, such as month 02 day 30, is invalid and throws, as do non-digit
    // parts.
    if (!digits.match(y).hasMatch() || !digits.match(m).hasMatch() || !digits.match(d).hasMatch() ||
        !date.isValid())
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
    return date;
}

namespace {
// Shows the refusal of a restricted edit for what the user types; the edit also reports a refused
// text the program sets, which is no input of the user's.
class InputRefusal : public QObject
{
public:
    // The object is a child of the edit, so it is deleted with it. As an event filter it sees the
    // keys before the validator does.
    InputRefusal(QLineEdit *edit, const QString &message) : QObject(edit), m_message(message)
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::inputRejected, this, [this]() {
            // A rejection counts only after typing has been seen. The flag is cleared here, so one
            // key press gives at most one message.
            if (!m_typing)
                return;
            m_typing = false;
            StyledShowMessage(m_message);
        });
    }

protected:
    // Key presses and input-method text mark typing; a key release or loss of focus ends it.
    // Returning false lets every event through unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            m_typing = true;
            break;
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
            m_typing = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString m_message;
    bool m_typing = false;
};
} // namespace

void RestrictInput(QLineEdit *edit, const QString &pattern, const QString &message)
{
    // QRegularExpressionValidator matches the whole text, so the pattern needs no anchors. The
    // validator and the refusal are both owned by the edit.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    new InputRefusal(edit, message);
}

bool ContainsDigit(const QString &text)
{
    // Only the ASCII digits 0 to 9 count; digits of other scripts do not.
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

void OpenCommonCodes(SqlQuery &query, const QStringList &groupCodes)
{
    // The busy cursor stays up until the query has opened, and is taken down on return or on a
    // thrown error.
    BusyCursor busy;
    query.close();
    query.clearSql();
    // One placeholder per code; an empty list binds one NULL, which matches nothing.
    QStringList marks;
    // Example: two codes give ":GroupCode0, :GroupCode1", each bound to its code. Only rows with
    // UseYn 'Y' are read.
    for (qsizetype i = 0; i < qMax<qsizetype>(groupCodes.size(), 1); ++i)
        marks << QStringLiteral(":GroupCode%1").arg(i);
    query.addSql(QStringLiteral("SELECT GroupCode, CodeName, CodeGroupName, CodeNo FROM TBL_CommonCode"));
    query.addSql(
        QStringLiteral("WHERE GroupCode IN (%1) AND UseYn = 'Y'").arg(marks.join(QStringLiteral(", "))));
    query.addSql(QStringLiteral("ORDER BY CodeGroupNo, ListSeq, CodeName"));
    for (qsizetype i = 0; i < marks.size(); ++i)
        query.bind(marks.at(i), i < groupCodes.size() ? QVariant(groupCodes.at(i)) : QVariant());
    query.open();
}

bool AskConfirm(const QString &caption, const QString &text)
{
    // The text is wrapped in a font tag without escaping, so it is read as markup. Only mrYes
    // counts as confirmed.
    return ShowYesNoDialog(caption,
                           QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>"),
                           QStringLiteral("취소"), QStringLiteral("확인")) == mrYes;
}

QString PrintedAtText()
{
    // Prefixes "출력일:" to the current time, formatted as PrintTimeText does.
    return QStringLiteral("출력일:") + PrintTimeText(Clock::now());
}

QString PrintTimeText(const QDateTime &now)
{
    const QLocale locale;
    // The seconds follow the short time, so a short format that has them (the C locale's) drops them.
    QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    // This removes a run of s's and one optional ':' or '.' before it, so the C locale's
    // "HH:mm:ss" becomes "HH:mm". A time of 14:07:09 then prints as "14:07" followed by ":09".
    shortTime.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           locale.toString(now.time(), shortTime.trimmed()) + QLatin1Char(':') +
           now.toString(QStringLiteral("ss"));
}
