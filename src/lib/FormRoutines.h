#pragma once

#include "lib/GridRoutines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <span>
#include <stdexcept>

class QLineEdit;
class QWidget;
class SqlQuery;
class StringGrid;

// A text that is no valid date (or number); the caller's guard shows message().
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A print time: "YYYY-MM-DD", a blank, the locale's short time and ":ss".
QString PrintTimeText(const QDateTime &at);
// The print time of a list: "출력일:" and now as PrintTimeText writes it.
QString PrintedAtText();

// The windows' question: "확인" (yes, the default) and "취소", the text (the program's own markup) in
// the face the questions are set in; true for "확인".
bool AskConfirm(const QString &caption, const QString &text);

// Form routines: controls are found among the window's controls by name (ignoring case) and walked
// in creation order (widgets/Control.h); a missing control is skipped.

// Resets every control with tagLow <= Tag <= tagHigh by kind: edits, mask edits and memos emptied;
// a date picker set to today and the edit named like it without "DP" emptied; a drop-down combo's
// text emptied, a drop-down-list combo (and a radio group) left without a selection, a plain
// QComboBox on its first item; check boxes unticked; grids cleared to one row numbered "1"; pictures
// removed; check lists unticked. Nothing when form is null.
void ClearFormInputs(QWidget *form, int tagLow, int tagHigh);

// True when every required input of the Tag range is filled. Otherwise the first offending control
// in creation order gets its Hint shown (StyledShowMessage, style 4) and the focus, and the result
// is false. Required: painted in a marker colour, visible and enabled (its own flags), and for edits
// and mask edits not read-only. Empty: a mask edit whose GetControlValue is empty, or a resident or
// business number's mask edit not wholly filled with digits, an edit with no text (a money edit also
// with "0"), a radio group without selection, a combo box with no text.
bool CheckRequiredInputs(QWidget *form, int tagLow, int tagHigh);

// Copies the grid's current row into the controls named columns[c].FieldName and "Old" + that name,
// for c from startCol to the end of the table; a control named exactly like a column's field gets
// that column's value even when another column's "Old" copy would reach it too. Edits and mask edits get the
// trimmed cell (a gvJuminNo column's non-empty cell deciphered), check boxes a tick for "Y", combos the text,
// the radio group of the field Gender item 0 for "M" and 1 for "F", other radio groups (its "Old" copy
// too) the item with that caption, memos the lines.
void GridRowToControls(QWidget *form, StringGrid *grid, int startCol, std::span<const TGridValue> columns);

// Copies the dataset's current record into the controls named like its fields (ignoring case), in
// field order: mask edits the trimmed value (deciphered when the field name contains "Jumin"), edits
// the trimmed value, check boxes of the kit a tick for "Y", a drop-down combo the text, a
// drop-down-list combo the equal item (none when no item is equal), radio groups the item whose
// caption equals the untrimmed value, memos the trimmed lines.
void DataSetToControls(QWidget *form, const SqlQuery &dataset);

// The text a window binds for a control: a mask edit's saved text trimmed without "-" (empty for
// "-", "--" and "-  -"); a money edit trimmed without ","; another edit trimmed; a combo's text as it
// stands; a check box "Y"/"N"; a radio group named ..YN.. "Y" when its selected index equals its
// Tag, else "N"; another radio group the selected caption; a memo its whole text; else empty.
QString GetControlValue(const QWidget *control);

// The date of a trimmed "YYMMDD" (year 20YY), "YYYY-MM-DD" (any separators) or "YYYYMMDD" text; any
// other length gives today. Throws ConvertError when the digits are no valid date.
QDate ParseDateText(const QString &text);

// Lets edit be typed (or pasted) into only while its whole text can still match pattern; every
// refused key or input-method text shows message (StyledShowMessage). A text the program sets is
// not checked.
void RestrictInput(QLineEdit *edit, const QString &pattern, const QString &message);

// True when the text holds any of "0" to "9".
bool ContainsDigit(const QString &text);

// Opens on query the rows of TBL_CommonCode whose GroupCode is one of groupCodes (each bound as a
// parameter) and whose UseYn is 'Y': GroupCode, CodeName, CodeGroupName, CodeNo, ordered by
// CodeGroupNo, ListSeq, CodeName. Database errors pass through.
void OpenCommonCodes(SqlQuery &query, const QStringList &groupCodes);
