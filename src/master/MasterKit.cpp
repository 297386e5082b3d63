#include "master/MasterKit.h"

#include "app/UMain.h"
#include "lib/FormRoutines.h"
#include "platform/Clock.h"
#include "records/RecordRoutines.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace MasterKit {

namespace {
constexpr int ExitRightGap = 6;
constexpr int ButtonGap = 4;

// Turns Enter in an input into a Tab, as the windows' key preview does.
class EnterAsTab : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || qobject_cast<QPushButton *>(widget) || widget->inherits("QPlainTextEdit"))
            return false;
        QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return true;
    }
};

} // namespace

QColor infoBk()
{
    return QApplication::palette().color(QPalette::ToolTipBase);
}

void placeCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft)
{
    int right = panel->width() - ExitRightGap;
    for (QPushButton *button : rightToLeft) {
        button->move(right - button->width(), (panel->height() - button->height()) / 2);
        right = button->x() - ButtonGap;
    }
}

void anchorCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft)
{
    QObject::connect(panel, &CaptionPanel::resized, panel,
                     [panel, rightToLeft]() { placeCaptionButtons(panel, rightToLeft); });
    placeCaptionButtons(panel, rightToLeft);
}

void enterActsAsTab(QWidget *form)
{
    auto *filter = new EnterAsTab(form);
    const auto inputs = form->findChildren<QWidget *>();
    for (QWidget *w : inputs) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            w->installEventFilter(filter);
    }
}

QStringList mainEmployeeNames()
{
    return MainSearch().empNames;
}

QStringList mainEmployeeNumbers()
{
    return MainSearch().empNos;
}

QString clientDayPlus(int days)
{
    return Clock::today().addDays(days).toString(QStringLiteral("yyyyMMdd"));
}

QString dottedDay(const QString &day)
{
    return day.left(4) + QLatin1Char('.') + day.mid(4, 2) + QLatin1Char('.') + day.mid(6, 2);
}
bool searchAddress(QWidget *parent, QLineEdit *zipAddr, QLineEdit *addr, QLineEdit *zip, QLineEdit *lawCode)
{
    AddressPick picked;
    if (!SearchAddress(parent, zipAddr->text(), &picked))
        return false;
    zipAddr->setText(picked.zipAddr);
    addr->setText(picked.addr);
    zip->setText(picked.zip);
    lawCode->setText(picked.lawCode);
    return true;
}

void setColumns(std::span<TGridValue> columns, std::span<const Column> table)
{
    for (size_t i = 0; i < table.size(); ++i)
        SetGridColumn(columns, int(i), table[i].width, QString::fromUtf8(table[i].title), table[i].align,
                      table[i].format);
}

} // namespace MasterKit
