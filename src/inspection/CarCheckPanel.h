#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <span>

// The body-panel map of the inspection record: 40 spots on the car drawing, each marked with one
// damage letter, and the record strings built from and applied to those marks. Captions are given
// in the order of PanelButtons(), which is the order every string lists its marks in.
namespace CarCheckPanel {

struct Button
{
    const char *name;
    int part;     // body part 1 .. 19
    int position; // cell of the 20-column grid of 25 x 23 pixels
    QRect spot;   // within the drawing
    bool visible;
};

std::span<const Button> PanelButtons();
// Index of the button of that name (exact), -1 when there is none.
int ButtonIndex(const QString &name);

// The 100-character column: character k (parts 1 .. 19) the worst letter (X, W, A, U, C, T) among
// the buttons of part k; blanks elsewhere.
QString GetCarCheckString(const QStringList &captions);

struct Detail
{
    QString detailCarCheck;   // name + letter + "," per marked button
    QString carCheckPosition; // position + ","
    QString carCheckSymbol;   // letter + ","
    QString carCheckGbn1;     // parts 1 .. 8, "0"/"1"
    QString carCheckGbn2;     // parts 9 .. 19
};
Detail MakeCarCheckDetail(const QStringList &captions);

// Mode "DetailCarCheck": every item before a comma ("SBL2X") puts its last character on the button
// named by the rest; unknown names are skipped, the text after the last comma is ignored.
// Mode "CarCheckAllClear": every caption emptied. Any other mode, or an empty value outside
// "CarCheckAllClear": nothing changes.
void SetCarCheckString(QStringList &captions, const QString &value, const QString &mode);

// A stored mark drawn on the read-only map of an agency record.
struct Mark
{
    QString letter;
    QRect rect; // 25 x 23 within the drawing
    Qt::Alignment alignment;
};
QList<Mark> ReadOnlyMarks(const QString &carCheckPosition, const QString &carCheckSymbol);

// The items of a comma list; the text after the last comma is no item.
QStringList ListItems(const QString &value);

} // namespace CarCheckPanel
