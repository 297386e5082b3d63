#pragma once

#include "widgets/Control.h"

#include <QDateEdit>

class QCalendarWidget;
class QLineEdit;

// Date input with a calendar pop-up. A picker named "DP" + X drives the edit named X
// (DPStartDay and StartDay): writeToPairedEdit puts the picker's date there as "YYYYMMDD", by default
// whenever a day is picked in the calendar (setPairedWrites).
// dateChanged (inherited) reports every change, dateSelected a day picked in the calendar.
// Once shown, the picker also shows each whole date typed or set into its edit (without reporting
// a change, so nothing is written back); an empty or partial edit leaves it as it stands.
class DatePicker : public QDateEdit, public Control
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    // When the picker writes its date into its paired edit.
    enum PairedWrite
    {
        WriteOnSelect = 1, // a day picked in the calendar (dateSelected)
        WriteOnChange = 2  // every change of the date (dateChanged)
    };
    Q_DECLARE_FLAGS(PairedWrites, PairedWrite)

    explicit DatePicker(QWidget *parent = nullptr);

    // WriteOnSelect unless set; none: the picker never writes by itself.
    void setPairedWrites(PairedWrites writes) { m_writes = writes; }

    // The name of the paired edit: this picker's name without every "DP" (empty when it has none).
    QString pairedName() const;
    // The paired edit, looked up by name ignoring case, nearest to the picker first (its parent's
    // controls, then the grandparent's, up to its window); null when there is none.
    QLineEdit *pairedEdit() const;
    // The calendar of the pop-up, built on first use (not with the picker: a window with pickers
    // opens without building calendars nobody opens).
    QCalendarWidget *calendarWidget();

public slots:
    // Writes date() as "YYYYMMDD" into the paired edit, when there is one.
    void writeToPairedEdit();

signals:
    void dateSelected(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followEdit(const QString &text);
    PairedWrites m_writes = WriteOnSelect;
    bool m_following = false;
    bool m_calendarHooked = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DatePicker::PairedWrites)
