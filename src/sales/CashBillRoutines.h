#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class EPopbillException;
class QWidget;
class SqlConnection;
class TCashbillService;

// What the cash-receipt windows share: the business number, the service-error message, the
// management key, the prefill of the issue dialog and the openers the sales windows call.

// gWorkNo with every "-" removed: the dealership at the service.
QString CashBillCorpNum();
// "응답코드 : <code>\n\r응답메시지 : <message>"
QString ServiceErrorText(const EPopbillException &e);
// The message of an issue, cancel or revocation whose reply did not arrive.
QString ReplyLostText(const QString &mgKey);
// The message of a document the service holds under mgKey that could not be recorded.
QString NotRecordedText(const QString &mgKey, const QString &reason);

// A client for the current association ("99": the test service); null after showing why when the
// settings do not allow one.
std::unique_ptr<TCashbillService> NewCashbillClient();

// The next management key of the dealer: dealer number, year of the database's date and a 7-digit
// number of that dealer and year. Each call uses up its number. Throws SqlError.
QString DrawMgKey(SqlConnection &connection, const QString &shopNo);
// The year and number parts of a key (its last 11 characters).
QString MgKeyYear(const QString &mgKey);
QString MgKeyNo(const QString &mgKey);

// A whole-won amount as an edit holds it, separators ignored; 0 when it is no whole number.
qint64 WonValueOf(const QString &text);

// The VAT contained in a total, T x 10 / 110 to the nearest won, and the supply amount T - VAT.
struct VatSplit
{
    qint64 tax = 0;
    qint64 supply = 0;
};
VatSplit SplitVat(qint64 total);

// "지출증빙용" (true) when the party has a business number, the identity text is 12 characters long
// or the customer kind is "법인"; otherwise "소득공제용".
bool ExpenseUsage(const QString &partyWorkNo, const QString &identityText, const QString &customerGbn);

// Who asked for the receipt.
enum class CashBillSender
{
    BtnCashBill, // the ledger's free receipt
    N17,         // buyer, from the ledger's current row
    N18,         // seller, from the ledger's current row
    BtnBuySend,  // buyer, from the entry detail's edits
    BtnSaleSend  // seller, from the entry detail's edits
};

// The dialog's values for a deal's receipt.
struct CashBillPrefill
{
    bool locked = false; // a deal's receipt: its inputs cannot be changed
    QString itemName;
    QString saleGbn;
    QString syncNo;
    QString buyCustomerGbn;
    QString saleCustomerGbn;
    QString identityNum;
    QString totalAmt;
    QString billGbn = QStringLiteral("별도");
    QString customerName;
    bool expense = false;
};

// The prefill from a ledger row (cells by field name, resident numbers enciphered) or from the
// entry detail's edits (by control name, resident numbers already deciphered). A free receipt is
// the default prefill.
CashBillPrefill CashBillPrefillFor(CashBillSender sender, const QHash<QString, QString> &values);

// Asks the service whether the dealership is a member; a non-member is offered the join pages.
// False when the caller stops.
bool CashBillMembership(QWidget *parent, TCashbillService &client);

// The sales windows' receipt commands. BtnCashBillClick: membership, then the issue dialog,
// prefilled for sender from values (see CashBillPrefillFor); returns when the dialog closes.
void BtnCashBillClick(QWidget *parent, CashBillSender sender, const QHash<QString, QString> &values = {});
// "영수증조회": membership asked, then the receipt list, modally.
void CashBillSeekClick(QWidget *parent);
// "회원가입": the consent page, modally.
void BtnJoinClick(QWidget *parent);

// The list's one-year limit: refused when start plus 12 months is earlier than end.
bool PeriodWithinYear(const QDate &start, const QDate &end);
// The state text of a stateCode; empty for an unknown code.
QString CashBillStateText(int stateCode);
// "일반" when the trade type begins with "승인", else its first two characters.
QString CashBillDocType(const QString &tradeType);
// Data rows of a page: by total, page size and page, never more than the entries of the reply.
int CashBillPageRows(int total, int perPage, int pageNum, int entries);
