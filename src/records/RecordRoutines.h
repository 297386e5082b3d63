#pragma once

#include "lib/InputChecks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>

class CheckListBox;
struct Dealer;
class Report;
class QComboBox;
class QLabel;
class QWidget;
class SqlQuery;

// Shared routines of the car record windows.

// True when dealer's association is one of numbers.
bool IsGov(const Dealer &dealer, std::initializer_list<const char *> numbers);

// Previews report on the default printer, its name kept in *reportName; a failed preview is shown
// and gives false.
bool PreviewReport(Report &report, QWidget *parent, QString *reportName);

// What a record save that stored nothing says first: "저장이 되지 않습니다 !, 조금후에 다시 하세요".
QString SaveFailedMessage();

// The text as a whole number; 0 when it is none.
qlonglong WholeNumber(const QString &text);

// The input named by its label's text, prefix before it.
NamedInput LabelledInput(const QWidget *input, const QLabel *label, const QString &prefix = QString());

// What a car record save checks before it stores: amounts and counts not below zero, days that are
// dates ("YYYYMMDD"), the days of what has happened (registration, inspection, contract, transfer)
// not after today (Clock, PastDaysAccepted), a period that does not end before it starts. Empty
// inputs pass (the required check sees to them); a null input is no check.
struct RecordInputChecks
{
    QList<NamedInput> amounts;
    QList<NamedInput> pastDays;
    NamedInput periodStart;
    NamedInput periodEnd;
    QString periodName;
};

// True when every check passes; otherwise the first failure is shown with the input's name, the input
// gets the focus, and the result is false.
bool RecordInputsAccepted(const RecordInputChecks &checks);

// The message for a car already presented (or untransferred) at a dealer, from a row with State,
// Area, ShopName and Tel; shown is the presentation day as the message writes it.
QString PresentedCarMessage(const SqlQuery &row, const QString &shown);
// A day as messages write it, "YYYY-MM-DD" whatever the locale.
QString MessageDay(const QDate &day);
// A stored "YYYYMMDD" day as messages write it; any other text as it stands.
QString MessageDay(const QString &stored);

// One road-name address picked in the address search.
struct AddressPick
{
    QString zipAddr; // Juso1
    QString zip;     // Juso3
    QString lawCode; // LawCode1
    QString addr;    // Juso2, trimmed
};

// Runs the address search for text; true when an address was picked. *failed (when given): closed
// without a pick after its last search failed.
bool SearchAddress(QWidget *parent, const QString &text, AddressPick *picked, bool *failed = nullptr);

// One booking of the point ledger, as SP_JH_PointSave takes it.
struct PointBooking
{
    QString shopNo;
    QString amtGbn; // "사용" or "충전"
    QString point;  // signed, e.g. "-5000"
    QString prgGbn; // "매도신고", "사진광고", "원부조회", ...
    QString inAmt = QStringLiteral("0");
    QString bigo;
    QString inGbn;
    QString inDay; // "YYYYMMDD"
    QString bankName;
    QString bankOnwer;
    QString bankNo;
    QString oldCarNo;
};

// Books a use through SP_JH_PointSave on query (every value bound) and returns the new balance, the
// result's column 0. Throws SqlError, also when the server refuses the use (its charge and the balance
// it needs follow from the kind of use and the dealer's profile).
QString BookPoints(SqlQuery &query, const PointBooking &booking);

// The server's next year (the newest model year the windows offer), read on query.
int ServerNextYear(SqlQuery &query);

// The model year of a car from the register-lookup log: the YYMM of the newest TBL_JH_WonbuRec row
// (by InDate) of that VIN with a YYMM; empty when there is none or the VIN is empty. Any dealer's
// lookup counts. Database errors pass through.
QString WonbuModelYear(const QString &vin);

// The length of the option flags CarOption: the rows of common-code group 021 (those out of use too),
// or the highest code of the group when that is larger, at most 200. Database errors pass through.
int CarOptionLength();
// The option flags cut to 200 and padded with "0" to count.
QString PaddedCarOption(const QString &flags, int count);
// The flags with the tick of every option of list but the last ("풀옵션") at the position its code
// number (item i of codes) gives; codes outside the flags are left out.
QString TickedCarOption(QString flags, const CheckListBox *list, const QComboBox *codes);

// The control of form named name takes the value, as DataSetToControls fills controls: trimmed
// (mask edits of a "Jumin" name deciphered), a tick for "Y", a combo's text or equal item, the radio
// item of that caption; no such control, nothing.
void PutControlValue(QWidget *form, const QString &name, const QString &value);
