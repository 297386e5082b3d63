#pragma once

#include "lib/GridRoutines.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>

class CaptionPanel;
class QLineEdit;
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

// The buttons of a form's caption panel (given right to left) keep to its right edge: the first 6 px
// from it, each next 4 px left of the one before.
void placeCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft);
// Keeps the buttons of a form's caption panel in that place whenever the panel is resized.
void anchorCaptionButtons(CaptionPanel *panel, const QList<QPushButton *> &rightToLeft);

// The address search for the text of zipAddr; the address picked fills zipAddr, addr, zip and lawCode.
// True when one was picked.
bool searchAddress(QWidget *parent, QLineEdit *zipAddr, QLineEdit *addr, QLineEdit *zip, QLineEdit *lawCode);

// Enter in an input of form acts as Tab (moves to the next input).
void enterActsAsTab(QWidget *form);

// The main window's search panel's employee lists.
QStringList mainEmployeeNames();
QStringList mainEmployeeNumbers();

// "YYYYMMDD" of the client's today plus days.
QString clientDayPlus(int days);

// "YYYYMMDD" as "YYYY.MM.DD".
QString dottedDay(const QString &day);

} // namespace MasterKit
