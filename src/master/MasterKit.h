#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class CaptionPanel;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class SqlQuery;

// Pieces shared by the dealer, staff and customer windows.
namespace MasterKit {

// The original's named colours.
inline const QColor clMaroon{0x80, 0x00, 0x00};
inline const QColor clBlue{0x00, 0x00, 0xFF};
inline const QColor clNavy{0x00, 0x00, 0x80};
inline const QColor clRed{0xFF, 0x00, 0x00};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
// 33023 ($008080FF as BGR): an orange.
inline const QColor clOrange33023{0xFF, 0x80, 0x00};
// clInfoBk, the selected row of the lists.
QColor infoBk();

// A caption panel "PCaption" showing caption at the top of form, holding the buttons; the buttons
// (given right to left) keep to the right edge: the first 6 px from it, each next 4 px left of the
// one before.
CaptionPanel *makeCaption(QWidget *form, const QString &caption, const QList<QPushButton *> &rightToLeft);
void placeCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft);
// Keeps the buttons of a form's caption panel in that place whenever the panel is resized.
void anchorCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, int width = 70);

// Enter in an input of form acts as Tab (moves to the next input).
void enterActsAsTab(QWidget *form);

// Adds a label and the control at row, column pair col of grid (two grid columns per pair).
void addField(QGridLayout *grid, int row, int col, const QString &label, QWidget *control, int span = 1);

// The main window's search panel: a control's value (GetControlValue) and the employee lists.
QString mainSearchValue(const char *name);
QStringList mainEmployeeNames();
QStringList mainEmployeeNumbers();

// "YYYYMMDD" of the client's today plus days.
QString clientDayPlus(int days);

// "YYYYMMDD" as "YYYY.MM.DD".
QString dottedDay(const QString &day);

} // namespace MasterKit
