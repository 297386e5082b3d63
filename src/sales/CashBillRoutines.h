#pragma once

#include "data/Dealer.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EPopbillException;
class QWidget;
class SqlConnection;
class TCashbillService;
struct TCBIssueResponse;

// What the cash-receipt windows share: the business number, the service-error message, the
// management key and the prefill of the issue dialog. The commands that open the windows are in
// CashBillEntries.

// The dealer's business number with every "-" removed: the dealership at the service.
QString CashBillCorpNum(const Dealer &dealer);
// "응답코드 : <code>\n\r응답메시지 : <message>"
QString ServiceErrorText(const EPopbillException &e);
// The message of an issue, cancel or revocation whose reply did not arrive.
QString ReplyLostText(const QString &mgKey);
// The message of a document the service holds under mgKey that could not be recorded.
QString NotRecordedText(const QString &mgKey, const QString &reason);

// A client for the dealer's association ("99": the test service); null after showing why when the
// settings do not allow one.
std::unique_ptr<TCashbillService> NewCashbillClient(const Dealer &dealer);

// Whether text can name the receipt's sales-ledger row: empty (no row) or a whole number, blanks
// around it aside.
bool IsSyncNoText(const QString &text);

// The log row of one receipt or cancelling receipt as the issue dialog sends it.
struct CashBillLogFields
{
    QString shopNo;
    QString mgKey; // the dialog's key of an earlier attempt whose reply was lost, else empty
    QString syncNo;
    QString saleGbn;
    QString workNo;
    QString cashSendGbn;
    QString identityNum; // enciphered
    QString totalAmt;
    QString amtTax;
    QString itemName;
    QString customerName;
    QString billGbn;
    QString docGbn;
    QString oldMgKey;
};

// A management key reserved in the log before the service is called: dealer number, year of the
// database's date and a 7-digit number of that dealer and year. reused: the key of an earlier
// attempt of the same receipt whose reply was lost, so the service may hold its document.
struct ReservedKey
{
    QString mgKey;
    bool reused = false;
};

// The key of an issue or cancel, its pending log row written with the fields (a ledger row's
// receipt, a cancel of a receipt or the dialog's key still pending keeps its key). Throws SqlError,
// also for a ledger row that already has its receipt of the kind.
ReservedKey ReserveIssueKey(SqlConnection &connection, const CashBillLogFields &fields);
// The key of the list's revocation of oldMgKey, its pending log row a copy of the receipt's.
ReservedKey ReserveRevokeKey(SqlConnection &connection, const QString &shopNo, const QString &oldMgKey);
// Completes the pending row of an issue or cancel (the reply's message kept beside its state) and
// sets the deal's flag of the kind ("Y" for a receipt, "N" for a cancel). Throws SqlError.
void SaveIssuedReceipt(SqlConnection &connection, const CashBillLogFields &fields, const QString &mgKey,
                       const QString &replyMessage);
// Completes the pending revocation mgKey of oldMgKey (the reply's message kept beside its state) and
// clears the flag of the revoked receipt's deal and kind. Throws SqlError.
void SaveRevocation(SqlConnection &connection, const QString &shopNo, const QString &mgKey,
                    const QString &oldMgKey, const QString &replyMessage);
// Those of the dealer's keys whose receipt the log shows revoked or cancelled. Throws SqlError.
QSet<QString> RevokedReceiptKeys(SqlConnection &connection, const QString &shopNo, const QStringList &keys);

// What became of a call that creates a document under a reserved key.
enum class CashBillCall
{
    Done,    // the service holds the document; *replyMessage is the reply's message
    Refused, // the service refused; nothing exists under the key
    Lost     // the reply did not arrive: the key stays pending for the next attempt
};
// Has the service create a document under the key with create (an issue, cancel or revocation).
// A reused key is first asked for (GetInfo): a document found is taken as done. A refusal shows
// the service-error message and, for a key drawn for this call, removes its pending row (a server
// out of reach then throws, after the message); a lost reply shows its message.
CashBillCall CreateUnderKey(TCashbillService &client, const Dealer &dealer, const ReservedKey &key,
                            const std::function<TCBIssueResponse()> &create, QString *replyMessage);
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

// The list's one-year limit: refused when start plus 12 months is earlier than end.
bool PeriodWithinYear(const QDate &start, const QDate &end);
// The state text of a stateCode; empty for an unknown code.
QString CashBillStateText(int stateCode);
// "일반" when the trade type begins with "승인", else its first two characters.
QString CashBillDocType(const QString &tradeType);
// Data rows of a page: by total, page size and page, never more than the entries of the reply.
int CashBillPageRows(int total, int perPage, int pageNum, int entries);
