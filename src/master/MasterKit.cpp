/*
 * Small helpers for master forms: caption-button layout, Enter-as-Tab, the main window's employee
 * lists, client-date text and address search. anchorCaptionButtons alone ties itself to a panel's
 * resize signal.
 */
#include "master/MasterKit.h"

#include "app/UMain.h"
#include "lib/FormRoutines.h"
#include "lib/WindowInput.h"
#include "platform/Clock.h"
#include "records/RecordRoutines.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace MasterKit {

namespace {
constexpr int ExitRightGap = 6;
constexpr int ButtonGap = 4;

} // namespace

QColor infoBk()
{
    return QApplication::palette().color(QPalette::ToolTipBase);
}

// Lays buttons out leftward from the right edge. E.g. on a 400-wide panel with 80-wide buttons,
// the first lands at x 314 and the next at x 230, each centred vertically.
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
    // Uses the panel as context so the connection ends with it; the first placement happens at
    // once.
    QObject::connect(panel, &CaptionPanel::resized, panel,
                     [panel, rightToLeft]() { placeCaptionButtons(panel, rightToLeft); });
    placeCaptionButtons(panel, rightToLeft);
}

void enterActsAsTab(QWidget *form)
{
    WindowKeys keys;
    keys.enterMovesOn = true;
    // Only line edits and combo boxes present at call time get Enter moving on.
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w))
            keys.enterFrom << w;
    }
    InstallWindowKeys(form, keys);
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
    // Expects eight digits, e.g. 12345678 becomes 1234.56.78.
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

} // namespace MasterKit
