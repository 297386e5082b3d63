/*
 * Ties a date picker to a line edit found by name. A picked or changed date is written there as
 * yyyyMMdd, as m_writes says. Once the picker is shown, it follows whole dates typed into that
 * edit. The calendar's click hook is attached on first need: from a mouse press, a key press or a
 * direct calendarWidget call.
 */
#include "widgets/DatePicker.h"
#include "widgets/ScreenFit.h"

#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

DatePicker::DatePicker(QWidget *parent) : QDateEdit(Clock::today(), parent), Control(this)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // dateSelected is emitted only by the calendar click hook, so WriteOnSelect writes only for
    // days picked in the calendar.
    connect(this, &DatePicker::dateSelected, this, [this]() {
        if (m_writes & WriteOnSelect)
            writeToPairedEdit();
    });
    connect(this, &QDateEdit::dateChanged, this, [this]() {
        if (m_writes & WriteOnChange)
            writeToPairedEdit();
    });
}

QCalendarWidget *DatePicker::calendarWidget()
{
    QCalendarWidget *calendar = QDateEdit::calendarWidget();
    // The flag makes the click connection happen once. Without it, each call would add another
    // handler, and one click would set the date and emit dateSelected several times.
    if (calendar && !m_calendarHooked) {
        m_calendarHooked = true;
        connect(calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            setDate(date);
            emit dateSelected(date);
        });
    }
    return calendar;
}

// The pop-up opens from a click on the arrow or from the keyboard: its calendar is hooked first.
void DatePicker::mousePressEvent(QMouseEvent *event)
{
    // Hooks the calendar before the base class can open the pop-up, so a click in it already
    // reports dateSelected.
    calendarWidget();
    // The calendar opens under the box where the window really is.
    SyncPlaceWithX(window());
    QDateEdit::mousePressEvent(event);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    calendarWidget();
    // The keys that open the calendar.
    if (event->key() == Qt::Key_F4 || ((event->modifiers() & Qt::AltModifier) &&
                                       (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)))
        SyncPlaceWithX(window());
    QDateEdit::keyPressEvent(event);
}

QString DatePicker::pairedName() const
{
    QString name = objectName();
    // remove drops every occurrence: "DPStartDay" gives "StartDay", and "DPxDP" gives "x".
    if (!name.contains(QLatin1String("DP")))
        return QString();
    return name.remove(QLatin1String("DP"));
}

QLineEdit *DatePicker::pairedEdit() const
{
    const QString name = pairedName();
    if (name.isEmpty())
        return nullptr;
    // Searches outward one ancestor at a time and stops after the window, so an edit of another
    // window never matches.
    for (const QWidget *scope = parentWidget(); scope; scope = scope->parentWidget()) {
        if (auto *edit = qobject_cast<QLineEdit *>(Controls::find(scope, name)))
            return edit;
        if (scope->isWindow())
            break;
    }
    return nullptr;
}

void DatePicker::writeToPairedEdit()
{
    if (QLineEdit *edit = pairedEdit())
        edit->setText(date().toString(QStringLiteral("yyyyMMdd")));
}

void DatePicker::showEvent(QShowEvent *event)
{
    QDateEdit::showEvent(event);
    // Connects only on the first show; later shows would otherwise add duplicate textChanged
    // connections.
    if (m_following)
        return;
    m_following = true;
    if (QLineEdit *edit = pairedEdit()) {
        connect(edit, &QLineEdit::textChanged, this, &DatePicker::followEdit);
        followEdit(edit->text());
    }
}

void DatePicker::followEdit(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    // Separators are dropped, so text in the picker's own yyyy-MM-dd form gives eight digits.
    // Seven digits, or month 13, leave the picker as it is.
    const QDate day = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    if (digits.size() != 8 || !day.isValid() || day == date())
        return;
    // Blocking signals keeps dateChanged silent, so WriteOnChange does not write the date back
    // into the edit that just set it.
    const QSignalBlocker quiet(this);
    setDate(day);
}
