#include "widgets/DatePicker.h"

#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QLineEdit>

DatePicker::DatePicker(QWidget *parent) : QDateEdit(Clock::today(), parent), Control(this)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this](QDate date) {
        setDate(date);
        emit dateSelected(date);
    });
}

QString DatePicker::pairedName() const
{
    QString name = objectName();
    if (!name.contains(QLatin1String("DP")))
        return QString();
    return name.remove(QLatin1String("DP"));
}

QLineEdit *DatePicker::pairedEdit() const
{
    const QString name = pairedName();
    if (name.isEmpty())
        return nullptr;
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
