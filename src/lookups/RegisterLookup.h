#pragma once

#include "data/Dealer.h"
#include "lib/GridRoutines.h"
#include "lookups/RegisterRelay.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;

class QWidget;
class StringGrid;

// What the register lookups read of the main window's search panel.
namespace LookupPanel {
// The plate text ("OldCarNo"), as typed.
QString plate();
void focusPlate();
// The staff chosen in EmpName, and its number in EmpNo.
QString empName();
QString empNo();
// True when the staff name is one of the entries of EmpName.
bool empNameListed();
void focusEmpName();
// The staff names of EmpName, in order.
QStringList empNames();
// The period, "YYYYMMDD" or empty.
QString startDay();
QString endDay();
void focusStartDay();
} // namespace LookupPanel

// Shared parts of the two register-lookup windows.
namespace RegisterLookup {

// The history grid's columns.
enum HistoryColumn
{
    HistNo,
    HistGubun,
    HistRegistDay,
    HistManageNo,
    HistDtls1,
    HistDtls2,
    HistDtls3,
    HistoryColumnCount
};
using HistoryColumns = std::array<TGridValue, HistoryColumnCount>;

// The column table of the history grid, and the grid set up from it with one empty row.
HistoryColumns historyColumns();
void initHistoryGrid(StringGrid *grid, const HistoryColumns &columns);
// The history grid of a lookup window (the selected row drawn light yellow) and its employee list.
void initLookupPanel(StringGrid *grid, const HistoryColumns &columns, std::function<int()> selectedRow,
                     QComboBox *empName);
// Keeps *row on the row of grid that was clicked or selected, redrawing the grid when a selection
// moves it; form is the handlers' window.
void trackSelectedRow(QWidget *form, StringGrid *grid, int *row);
// The grid from the reply's history rows; no rows leave one empty row.
void fillHistory(StringGrid *grid, const QList<RegisterRelay::HistoryRow> &rows);

// The plate rules by length: 8 characters need characters 5 to 8, 9 characters (when nineRule)
// characters 6 to 9, to be four digits of at least 100. Other lengths pass.
bool plateTailOk(const QString &plate, bool nineRule);
QString plateTailMessage();

// The dealer's permit number (TBL_JH_ShopInfo.PermitNo). Database errors pass through.
QString permitNo(const QString &shopNo);
// One lookup of kind for the dealer: by the plate, or by the VIN when byVin.
RegisterRelay::Reply lookUp(const Dealer &dealer, RegisterRelay::Kind kind, bool byVin, const QString &plate,
                            const QString &vin);
// Shows the message of a reply that could not be used: unreadable (a missing setting named) or
// not transported. Other outcomes show nothing.
void showFailure(const RegisterRelay::Reply &reply);
// "#,##0" of a whole number.
QString amountText(qint64 value);
// A text's whole number without separators; 0 when it is none.
qint64 amountOf(const QString &text);

// The request page's controls that a lookup window fills as the page is entered.
struct RequestPageControls
{
    QLineEdit *title = nullptr; // ChungCfm
    QLineEdit *shopName = nullptr;
    QLineEdit *workNo = nullptr;
    QLineEdit *shopTel = nullptr;
    QComboBox *staff = nullptr;
};
// The entries of the request page, as it is entered (the title, the dealer and the staff).
void enterRequestPage(const RequestPageControls &page, const Dealer &dealer);
// Prints the reference sheet of the window's controls and history grid; false when nothing was
// shown (no looked-up car in carNo: the no-lookup message). A "0" in blankZero prints blank.
bool printReference(QWidget *form, const Dealer &dealer, const QLineEdit *carNo, const QString &templatePath,
                    StringGrid *grid, QString *reportName, const QWidget *blankZero = nullptr);
// Prints the request form, dated on the window's opening day.
bool printRequest(QWidget *form, const QString &templatePath, const QDate &opened, bool printerButton,
                  QString *reportName);

// The texts of the lookup's checks.
QString plateMessage();
QString vinMessage();
QString staffMessage();
QString balanceMessage(qint64 balance);
QString notConfiguredMessage(const QString &setting);

} // namespace RegisterLookup
