/*
 * Shared helpers of the cash-receipt windows: the dealer's business number and message texts, a
 * service client, log rows of management keys kept through stored procedures, and the creation of
 * a document at the service under a reserved key. An issue, cancel or revocation first reserves a
 * key (ReserveIssueKey or ReserveRevokeKey), then passes it to CreateUnderKey, and on Done
 * completes the row with SaveIssuedReceipt or SaveRevocation. A row left pending by a lost reply
 * comes back from the next reservation with reused set, which makes CreateUnderKey ask the service
 * before creating again. The other functions are plain conversions for the issue dialog and the
 * receipt list: amounts, the VAT split, a deal's prefill, state texts and page sizes.
 */
#include "sales/CashBillRoutines.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "sales/CashbillService.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// Only commas are removed and outer blanks trimmed, so any other character stays and makes a later
// toLongLong fail. Example: " 1,200 " gives "1200".
QString digitsOf(QString text)
{
    text.remove(QLatin1Char(','));
    return text.trimmed();
}
} // namespace

// Only hyphens go; any other character, a blank included, is kept. Example: "123-45-67890" gives
// "1234567890".
QString CashBillCorpNum(const Dealer &dealer)
{
    QString n = dealer.workNo;
    n.remove(QLatin1Char('-'));
    return n;
}

QString ServiceErrorText(const EPopbillException &e)
{
    return QStringLiteral("응답코드 : ") + QString::number(e.code()) + QStringLiteral("\n\r응답메시지 : ") +
           MessageValue(e.message());
}

QString ReplyLostText(const QString &mgKey)
{
    return MessageWith(QStringLiteral("현금영수증 서비스의 응답을 받지 못했습니다.\r"
                                      "서비스에 문서(관리번호 %1)가 만들어졌을 수 있으니\r"
                                      "다시 하기 전에 현금영수증조회에서 확인해 주세요.."),
                       {mgKey});
}

QString NotRecordedText(const QString &mgKey, const QString &reason)
{
    return MessageWith(
        QStringLiteral("현금영수증 서비스에는 관리번호 %1 로 처리되었으나\r"
                       "프로그램에 기록하지 못했습니다.\r현금영수증조회에서 확인해 주세요..\r(%2)"),
        {mgKey, reason});
}

// The test service is chosen only when govNo is exactly "99". When Create fails, its error text is
// shown at style 4 here, so a caller only checks for null and shows nothing more.
std::unique_ptr<TCashbillService> NewCashbillClient(const Dealer &dealer)
{
    QString error;
    auto client = TCashbillService::Create(dealer.govNo == QLatin1String("99"), &error);
    if (!client)
        StyledShowMessage(MessageValue(error), 4);
    return client;
}

// An empty or all-blank text passes, because all_of over an empty range is true. Only ASCII digits
// count, so a sign, a separator or an inner blank fails: " 42 " passes, "4 2" does not.
bool IsSyncNoText(const QString &text)
{
    const QString t = text.trimmed();
    return std::all_of(t.cbegin(), t.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

namespace {
// Runs the call and reads its first result row. Only a "Reused" cell of exactly "Y" marks an
// earlier attempt's key; any other value means a fresh key.
ReservedKey reservedFrom(SqlQuery &q)
{
    q.open();
    return {q.str(QStringLiteral("MgKey")), q.str(QStringLiteral("Reused")) == QLatin1String("Y")};
}

// Holds every log field except mgKey, which each procedure binds by itself: the issue save takes
// the key returned by the reservation rather than fields.mgKey.
QList<QPair<QString, QVariant>> logBindings(const CashBillLogFields &f)
{
    return {{QStringLiteral("ShopNo"), f.shopNo},           {QStringLiteral("SyncNo"), f.syncNo},
            {QStringLiteral("SaleGbn"), f.saleGbn},         {QStringLiteral("WorkNo"), f.workNo},
            {QStringLiteral("CashSendGbn"), f.cashSendGbn}, {QStringLiteral("IdentityNum"), f.identityNum},
            {QStringLiteral("TotalAmt"), f.totalAmt},       {QStringLiteral("AmtTax"), f.amtTax},
            {QStringLiteral("ItemName"), f.itemName},       {QStringLiteral("CustomerName"), f.customerName},
            {QStringLiteral("BillGbn"), f.billGbn},         {QStringLiteral("DocGbn"), f.docGbn},
            {QStringLiteral("OldMgKey"), f.oldMgKey}};
}

void bindAll(SqlQuery &q, const QList<QPair<QString, QVariant>> &values)
{
    for (const auto &[name, value] : values)
        q.bind(name, value);
}
} // namespace

ReservedKey ReserveIssueKey(SqlConnection &connection, const CashBillLogFields &fields)
{
    SqlQuery q(&connection);
    q.setSql(QStringLiteral("CALL SP_JH_CashBillPending(:ShopNo, :MgKey, :SyncNo, :SaleGbn, :WorkNo, "
                            ":CashSendGbn, :IdentityNum, :TotalAmt, :AmtTax, :ItemName, :CustomerName, "
                            ":BillGbn, :DocGbn, :OldMgKey)"));
    bindAll(q, logBindings(fields));
    // Bound after the shared fields. It is empty on a first attempt and holds the dialog's earlier
    // key when that key's reply was lost.
    q.bind(QStringLiteral("MgKey"), fields.mgKey);
    return reservedFrom(q);
}

ReservedKey ReserveRevokeKey(SqlConnection &connection, const QString &shopNo, const QString &oldMgKey)
{
    SqlQuery q(&connection);
    q.setSql(QStringLiteral("CALL SP_JH_CashBillRevokePending(:ShopNo, :OldMgKey)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("OldMgKey"), oldMgKey);
    return reservedFrom(q);
}

void SaveIssuedReceipt(SqlConnection &connection, const CashBillLogFields &fields, const QString &mgKey,
                       const QString &replyMessage)
{
    SqlQuery q(&connection);
    q.setSql(
        QStringLiteral("CALL SP_JH_CashBillSendSave(:MgKey, :ShopNo, :ReplyMsg, :SyncNo, :SaleGbn, :WorkNo, "
                       ":CashSendGbn, :IdentityNum, :TotalAmt, :AmtTax, :ItemName, :CustomerName, "
                       ":BillGbn, :DocGbn, :OldMgKey)"));
    bindAll(q, logBindings(fields));
    // The reserved key replaces fields.mgKey, which may be empty when the attempt was the first.
    q.bind(QStringLiteral("MgKey"), mgKey);
    q.bind(QStringLiteral("ReplyMsg"), replyMessage);
    q.exec();
}

void SaveRevocation(SqlConnection &connection, const QString &shopNo, const QString &mgKey,
                    const QString &oldMgKey, const QString &replyMessage)
{
    SqlQuery q(&connection);
    q.setSql(QStringLiteral("CALL SP_JH_CashBillRevokeSave(:ShopNo, :MgKey, :OldMgKey, :ReplyMsg)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("MgKey"), mgKey);
    q.bind(QStringLiteral("OldMgKey"), oldMgKey);
    q.bind(QStringLiteral("ReplyMsg"), replyMessage);
    q.exec();
}

QSet<QString> RevokedReceiptKeys(SqlConnection &connection, const QString &shopNo, const QStringList &keys)
{
    QSet<QString> revoked;
    // Returns before any query for an empty key list, so FIND_IN_SET never gets an empty set.
    if (keys.isEmpty())
        return revoked;
    SqlQuery q(&connection);
    // Only completed cancelling rows count, so a revocation that is still pending or failed leaves
    // its receipt out of the set. FIND_IN_SET compares each OldMgKey with the comma-joined keys
    // bound below.
    q.setSql(QStringLiteral("SELECT DISTINCT OldMgKey FROM TBL_JH_CashBillSend_Log WHERE ShopNo = :ShopNo "
                            "AND DocGbn = '취소' AND State = '발행 완료' AND FIND_IN_SET(OldMgKey, :Keys)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("Keys"), keys.join(QLatin1Char(',')));
    q.open();
    for (q.first(); !q.eof(); q.next())
        revoked.insert(q.str(0));
    return revoked;
}

CashBillCall CreateUnderKey(TCashbillService &client, const Dealer &dealer, const ReservedKey &key,
                            const std::function<TCBIssueResponse()> &create, QString *replyMessage)
{
    if (key.reused) {
        try {
            const TCashbillInfo info = client.GetInfo(CashBillCorpNum(dealer), key.mgKey);
            // The service answered for the key but names another document. That is taken as not
            // knowing the outcome, so the key stays pending instead of being recorded as done.
            if (info.mgtKey != key.mgKey) {
                StyledShowMessage(ReplyLostText(key.mgKey), 4);
                return CashBillCall::Lost;
            }
            *replyMessage = QStringLiteral("발행 완료");
            return CashBillCall::Done;
        } catch (const EPopbillException &e) {
            if (e.replyLost()) {
                StyledShowMessage(ReplyLostText(key.mgKey), 4);
                return CashBillCall::Lost;
            }
            // No document under the key: the earlier call created none. The service refuses a key
            // used twice, so calling again under it cannot make a second one.
        }
    }
    try {
        *replyMessage = create().message;
        return CashBillCall::Done;
    } catch (const EPopbillException &e) {
        if (e.replyLost()) {
            StyledShowMessage(ReplyLostText(key.mgKey), 4);
            return CashBillCall::Lost;
        }
        // Holds a connection failure of the drop until the service's refusal has been shown, so
        // the user sees the refusal first and the SQL error still reaches the caller.
        std::exception_ptr lost;
        // Only a key drawn for this call has its pending row dropped. A reused key's row is left
        // as it is.
        if (!key.reused) {
            try {
                SqlQuery q(&DM->FDGov);
                q.setSql(QStringLiteral("CALL SP_JH_CashBillPendingDrop(:ShopNo, :MgKey)"));
                q.bind(QStringLiteral("ShopNo"), dealer.shopNo);
                q.bind(QStringLiteral("MgKey"), key.mgKey);
                q.exec();
            } catch (const SqlError &dropError) {
                // The row stays pending; the next attempt asks the service for its key first. A lost
                // server is said after the service's refusal.
                if (IsConnectionError(dropError))
                    lost = std::current_exception();
            }
        }
        StyledShowMessage(ServiceErrorText(e), 4);
        if (lost)
            std::rethrow_exception(lost);
        return CashBillCall::Refused;
    }
}

// The key ends in the 4-digit year and then the 7-digit number. For a key ending "20240000153",
// MgKeyYear gives "2024" and MgKeyNo gives "0000153", whatever comes before.
QString MgKeyYear(const QString &mgKey)
{
    return mgKey.right(11).left(4);
}

QString MgKeyNo(const QString &mgKey)
{
    return mgKey.right(7);
}

qint64 WonValueOf(const QString &text)
{
    bool ok = false;
    // "1,500,000" gives 1500000. An empty text or "1.5" fails toLongLong and gives 0. A leading
    // minus is kept, so "-500" gives -500.
    const qint64 n = digitsOf(text).toLongLong(&ok);
    return ok ? n : 0;
}

VatSplit SplitVat(qint64 total)
{
    // Equals total / 11, and a whole total never gives a half, so rounding has no ties. For 11000
    // the tax is 1000 and the supply 10000; for 1005 the quotient is 91.36, so the tax is 91 and
    // the supply 914. Long double keeps large totals exact enough for this rounding.
    const long double tax = std::nearbyint(static_cast<long double>(total) * 10.0L / 110.0L);
    VatSplit s;
    s.tax = static_cast<qint64>(tax);
    s.supply = total - s.tax;
    return s;
}

bool ExpenseUsage(const QString &partyWorkNo, const QString &identityText, const QString &customerGbn)
{
    // Any one of the three conditions is enough; the business number is tested as given and not as
    // the identity text.
    return !partyWorkNo.isEmpty() || identityText.length() == 12 || customerGbn == QStringLiteral("법인");
}

CashBillPrefill CashBillPrefillFor(CashBillSender sender, const QHash<QString, QString> &values)
{
    CashBillPrefill p;
    // A free receipt keeps every default: unlocked, empty texts and billGbn "별도".
    if (sender == CashBillSender::BtnCashBill)
        return p;
    // The entry detail's senders read OldCarNo and a resident number already in plain text. The
    // ledger's senders read NewCarNo and a resident number that DecryptText deciphers.
    const bool detail = sender == CashBillSender::BtnBuySend || sender == CashBillSender::BtnSaleSend;
    const bool buyer = sender == CashBillSender::N17 || sender == CashBillSender::BtnBuySend;
    const auto v = [&values](const char *name) { return values.value(QLatin1String(name)).trimmed(); };
    p.locked = true;
    p.itemName = detail ? v("OldCarNo") : v("NewCarNo");
    p.saleGbn = v("SaleGbn");
    p.syncNo = v("SyncNo");
    // Party values are read under the side's prefix: a buyer's come from "BuyWorkNo", "BuyJumin",
    // "BuyName" and "BuyCustomerGbn"; a seller's from the same names with "Sale".
    const QString side = buyer ? QStringLiteral("Buy") : QStringLiteral("Sale");
    const auto party = [&](const char *suffix) {
        return values.value(side + QLatin1String(suffix)).trimmed();
    };
    const QString customerGbn = party("CustomerGbn");
    (buyer ? p.buyCustomerGbn : p.saleCustomerGbn) = customerGbn;
    const QString workNo = party("WorkNo");
    // A business number is preferred; a resident number is used only when the party has none.
    if (!workNo.isEmpty())
        p.identityNum = workNo;
    else
        p.identityNum = detail ? party("Jumin") : DecryptText(party("Jumin"));
    if (buyer) {
        // The buyer's amount is the sale amount for a "매매" deal and the buyer's commission for any
        // other kind; the seller's is always the seller's commission.
        if (p.saleGbn == QStringLiteral("매매")) {
            p.totalAmt = digitsOf(v("SaleAmt"));
            p.billGbn = QStringLiteral("판매금액");
        } else {
            p.totalAmt = digitsOf(v("BuyCommi"));
            p.billGbn = QStringLiteral("매수인수수료");
        }
    } else {
        p.totalAmt = digitsOf(v("SaleCommi"));
        p.billGbn = QStringLiteral("매도인수수료");
    }
    // A missing amount is prefilled as "0" rather than left blank.
    if (p.totalAmt.isEmpty())
        p.totalAmt = QStringLiteral("0");
    p.expense = ExpenseUsage(workNo, p.identityNum, customerGbn);
    p.customerName = party("Name");
    return p;
}

bool PeriodWithinYear(const QDate &start, const QDate &end)
{
    // The end may fall exactly twelve months after the start: a start on the 15th allows an end on
    // the 15th of the same month a year later, but not the 16th.
    return !(start.addMonths(12) < end);
}

QString CashBillStateText(int stateCode)
{
    switch (stateCode) {
    case 300:
        return QStringLiteral("발행완료");
    case 301:
    case 302:
    case 303:
        // The three codes 301 to 303 share one text.
        return QStringLiteral("전송중");
    case 304:
        return QStringLiteral("전송완료");
    case 305:
        return QStringLiteral("전송실패");
    case 400:
        return QStringLiteral("발행취소");
    default:
        return {};
    }
}

QString CashBillDocType(const QString &tradeType)
{
    const QString head = tradeType.left(2);
    // Example: "승인거래" gives "일반", and "취소거래" gives "취소".
    return head == QStringLiteral("승인") ? QStringLiteral("일반") : head;
}

int CashBillPageRows(int total, int perPage, int pageNum, int entries)
{
    int rows = perPage;
    // Only the last page is shortened. With total 45 and perPage 20, page 3 holds 45 - 40 = 5
    // rows; on page 1 the rows are the total itself.
    if (total < perPage * pageNum)
        rows = pageNum <= 1 ? total : total - perPage * (pageNum - 1);
    // A page past the last gives a negative count, raised to 0 here. A reply with fewer entries
    // than computed limits the rows to those entries.
    return std::max(0, std::min(rows, entries));
}
