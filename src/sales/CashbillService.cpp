/*
 * Client of the cash-receipt web service. Each operation posts a compact JSON object to the base
 * URL followed by the operation's name, signs it with HMAC-SHA256, and copies the JSON reply into
 * plain structs. Create reads the base URL and the secret key from the "cashbill" config section
 * and builds no client unless both are usable. Every operation goes through call, which turns
 * transport failures and bad or refusing replies into EPopbillException. call sets replyLost on
 * those failures after which the service may still have acted, and CreateUnderKey relies on that
 * flag to keep a key pending. The file's helpers read reply fields only as exact whole numbers or
 * texts, so a malformed field gives a fallback and never a rounded value. A creating call whose
 * reply lacks a confirmation number is treated like a reply that never came.
 */
#include "sales/CashbillService.h"

#include "platform/AppConfig.h"
#include "platform/Http.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

// Sent unchanged as the X-Cashbill-Link header of every request.
const QString TCashbillService::LinkID = QStringLiteral("RODEXA");

namespace {
// Our own codes for calls without a usable reply.
constexpr long NoReplyCode = -99999999;
// Used as the code of exceptions thrown for a missing or unusable reply, and as the fallback code
// when a reply field cannot be read.
constexpr long BadReplyCode = -99999998;

// A whole number as the reply wrote it: a JSON integer ("-12"; not "1.5", "-0.5" or "1e300", whose
// conversion would round or overflow), or with strings a text of digits.
bool plainInteger(const QJsonValue &v, bool allowString, qint64 *out)
{
    // Strings count only when allowString is set, and then only as digits, so "007" gives 7 while
    // "+7", " 7" and "7.0" fail.
    bool ok = false;
    if (v.isString()) {
        // "\z": "$" would also match before a final line break.
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}\\z"));
        const QString t = v.toString();
        if (allowString && digits.match(t).hasMatch())
            *out = t.toLongLong(&ok);
        return ok;
    }
    // Only a number that the parser kept as a 64-bit integer passes. Any value stored as a double
    // is refused, even one with no fraction.
    const QVariant n = v.toVariant();
    if (n.typeId() == QMetaType::LongLong)
        *out = n.toLongLong(&ok);
    return ok;
}

QString text(const QJsonObject &o, const char *name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    qint64 n = 0;
    // Strings are not taken as integers here, so a numeric string comes back unchanged through
    // toString below.
    if (plainInteger(v, false, &n))
        return QString::number(n);
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    // A bool, null, array or object gives an empty string, because QJsonValue::toString returns
    // empty for any value that is not a string.
    return v.toString();
}

// A number of the reply; fallback when it is missing or no whole number.
long number(const QJsonObject &o, const char *name, long fallback = 0)
{
    // The build fails where long is 32 bits, as on Windows, instead of truncating 64-bit values
    // silently.
    static_assert(sizeof(long) == sizeof(qint64));
    qint64 n = 0;
    return plainInteger(o.value(QLatin1String(name)), true, &n) ? long(n) : fallback;
}

QJsonArray array(const QStringList &items)
{
    return QJsonArray::fromStringList(items);
}

TCashbillInfo infoFrom(const QJsonObject &o)
{
    TCashbillInfo i;
    i.mgtKey = text(o, "mgtKey");
    i.tradeUsage = text(o, "tradeUsage");
    i.tradeDate = text(o, "tradeDate");
    i.ntssendDT = text(o, "ntssendDT");
    i.itemName = text(o, "itemName");
    i.identityNum = text(o, "identityNum");
    i.taxationType = text(o, "taxationType");
    i.totalAmount = text(o, "totalAmount");
    i.tradeType = text(o, "tradeType");
    // A missing or fractional stateCode becomes 0, which CashBillStateText turns into an empty
    // text.
    i.stateCode = int(number(o, "stateCode"));
    i.confirmNum = text(o, "confirmNum");
    return i;
}

// The reply of a call that creates a document: without its confirmation number the document's
// existence is not known, as when the reply had not arrived.
TCBIssueResponse issueFrom(const QJsonObject &o)
{
    TCBIssueResponse r;
    // call has already checked that code is an integer of at least zero, so this fallback is only
    // a guard.
    r.code = number(o, "code", BadReplyCode);
    r.message = text(o, "message");
    r.confirmNum = text(o, "confirmNum");
    r.tradeDate = text(o, "tradeDate");
    r.tradeDT = text(o, "tradeDT");
    // Blank counts as missing. The exception is marked replyLost so that CreateUnderKey keeps the
    // key pending and does not record a receipt.
    if (r.confirmNum.trimmed().isEmpty())
        throw EPopbillException(BadReplyCode,
                                QStringLiteral("현금영수증 서비스의 응답에 승인번호가 없습니다."), true);
    return r;
}
} // namespace

QByteArray CashbillSignedText(const QByteArray &method, const QByteArray &path, const QByteArray &timestamp,
                              const QByteArray &nonce, const QByteArray &body)
{
    // Fields are joined by single newlines in exactly this order. A change of order, separator or
    // content changes every signature, and the service's check then fails.
    return method + '\n' + path + '\n' + timestamp + '\n' + nonce + '\n' + body;
}

EPopbillException::EPopbillException(long code, const QString &message, bool replyLost)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message), m_replyLost(replyLost)
{}

std::unique_ptr<TCashbillService> TCashbillService::Create(bool isTest, QString *error)
{
    const QString section = QStringLiteral("cashbill");
    const QString urlKey = isTest ? QStringLiteral("test_url") : QStringLiteral("url");
    QString base = AppConfig::value(section, urlKey).trimmed();
    // Trailing slashes are removed, so a base URL written with one or more at its end still gives
    // exactly one slash before the operation's name.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("현금영수증 서비스 주소가 설정되지 않았습니다 (pelmora.conf [cashbill] %1).")
                    .arg(urlKey);
        return nullptr;
    }
    const QByteArray keyText = AppConfig::value(section, QStringLiteral("secret_key")).trimmed().toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(keyText, QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes encode to 44 Base64 characters (11 groups of 4, the last with one '='). Checking
    // the text length as well as the decoded size, and aborting on decoding errors, rejects any
    // key with extra characters or the wrong size.
    if (keyText.size() != 44 || !decoded || decoded.decoded.size() != 32) {
        if (error)
            *error = QStringLiteral("현금영수증 서비스의 비밀키가 올바르지 않습니다 (pelmora.conf [cashbill] "
                                    "secret_key: 32바이트의 Base64 44자).");
        return nullptr;
    }
    return std::unique_ptr<TCashbillService>(new TCashbillService(base, decoded.decoded));
}

TCashbillService::TCashbillService(const QString &baseUrl, const QByteArray &secret)
    : m_baseUrl(baseUrl), m_secret(secret)
{}

QJsonObject TCashbillService::call(const QString &operation, const QJsonObject &arguments)
{
    // The body is serialized once and the same bytes are both signed and sent, so the signature
    // covers exactly what the service receives.
    const QByteArray body = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    const QString url = m_baseUrl + QLatin1Char('/') + operation;
    // The signature's time stamp is the real time of the request (the service allows a few minutes
    // either way), never the program's business clock, which tests pin. The nonce makes every
    // request one of a kind: the service refuses one it has seen.
    const QByteArray stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    // 16 bytes from the system generator become a 32-character hex nonce, which is safe to put in
    // a header.
    QByteArray nonce(16, Qt::Uninitialized);
    for (char &c : nonce)
        c = char(QRandomGenerator::system()->bounded(256));
    nonce = nonce.toHex();
    const QByteArray signature =
        QMessageAuthenticationCode::hash(
            CashbillSignedText("POST", QUrl(url).path(QUrl::FullyEncoded).toLatin1(), stamp, nonce, body),
            m_secret, QCryptographicHash::Sha256)
            .toBase64();

    Http::Options options;
    // A redirect is not followed; its reply goes through the checks below like any other HTTP
    // reply.
    options.followRedirects = false;
    options.headers = {{QByteArrayLiteral("X-Cashbill-Link"), LinkID.toLatin1()},
                       {QByteArrayLiteral("X-Cashbill-Timestamp"), stamp},
                       {QByteArrayLiteral("X-Cashbill-Nonce"), nonce},
                       {QByteArrayLiteral("X-Cashbill-Signature"), signature}};
    const Http::Result result = Http::post(url, body, QByteArrayLiteral("application/json"), options);

    // Nothing reached the service when no connection (or no trusted one) was made.
    const bool notSent = result.failure == Http::Failure::Connect || result.failure == Http::Failure::Tls ||
                         result.failure == Http::Failure::BadRequest || result.failure == Http::Failure::Busy;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(result.body, &parseError);
    // A reply counts only with a whole-number code; "error", null, "1", 0.5 or 1e300 say nothing of
    // the outcome.
    qint64 code = 0;
    // Status 0 means no HTTP reply came. A reply counts only when its body is a JSON object whose
    // code is an integer.
    const bool hasJson = result.status != 0 && parseError.error == QJsonParseError::NoError &&
                         doc.isObject() &&
                         plainInteger(doc.object().value(QLatin1String("code")), false, &code);
    if (!hasJson) {
        // Example: a Connect failure throws NoReplyCode without the lost mark, so the pending key
        // can be dropped; any other status-0 failure throws it marked lost.
        if (result.status == 0)
            throw EPopbillException(
                NoReplyCode, QStringLiteral("현금영수증 서비스에 연결할 수 없습니다. (%1)").arg(result.error),
                !notSent);
        // An HTTP reply without a usable code is always marked lost, even with a 4xx status, since
        // it does not say whether the document was created.
        throw EPopbillException(
            BadReplyCode,
            QStringLiteral("현금영수증 서비스의 응답을 읽을 수 없습니다. (HTTP %1)").arg(result.status),
            true);
    }
    const QJsonObject reply = doc.object();
    // A server error, or a failure status with a code that is no refusal, may come after the
    // document was created.
    if (result.status >= 500 || (!result.ok && code >= 0))
        throw EPopbillException(long(code), text(reply, "message"), true);
    // A negative code, with an OK status or with a failure status below 500, is the service's
    // refusal. The reply's message becomes the exception's text.
    if (!result.ok || code < 0)
        throw EPopbillException(long(code), text(reply, "message"));
    return reply;
}

TCorpInfo TCashbillService::GetCorpInfo(const QString &corpNum)
{
    // Every field is read as text, and a field missing from the reply gives an empty string.
    const QJsonObject r = call(QStringLiteral("GetCorpInfo"), {{QStringLiteral("CorpNum"), corpNum}});
    TCorpInfo info;
    info.CorpName = text(r, "CorpName");
    info.CEOName = text(r, "CEOName");
    info.Addr = text(r, "Addr");
    info.BizType = text(r, "BizType");
    info.BizClass = text(r, "BizClass");
    return info;
}

TResponse TCashbillService::CheckIsMember(const QString &corpNum, const QString &linkId)
{
    const QJsonObject r = call(QStringLiteral("CheckIsMember"),
                               {{QStringLiteral("CorpNum"), corpNum}, {QStringLiteral("LinkID"), linkId}});
    // call has already required an integer code of at least zero, so the code returned is never
    // negative and the fallback is not reached.
    return {number(r, "code", BadReplyCode), text(r, "message")};
}

TResponse TCashbillService::JoinMember(const TJoinForm &f)
{
    const QJsonObject r =
        call(QStringLiteral("JoinMember"), {{QStringLiteral("LinkID"), f.LinkID},
                                            {QStringLiteral("CorpNum"), f.CorpNum},
                                            {QStringLiteral("CEOName"), f.CEOName},
                                            {QStringLiteral("CorpName"), f.CorpName},
                                            {QStringLiteral("Addr"), f.Addr},
                                            {QStringLiteral("ZipCode"), f.ZipCode},
                                            {QStringLiteral("BizType"), f.BizType},
                                            {QStringLiteral("BizClass"), f.BizClass},
                                            {QStringLiteral("ID"), f.ID},
                                            {QStringLiteral("PWD"), f.PWD},
                                            {QStringLiteral("Password"), f.Password},
                                            {QStringLiteral("ContactName"), f.ContactName},
                                            {QStringLiteral("ContactTEL"), f.ContactTEL},
                                            {QStringLiteral("ContactHP"), f.ContactHP},
                                            {QStringLiteral("ContactFAX"), f.ContactFAX},
                                            {QStringLiteral("ContactEmail"), f.ContactEmail}});
    return {number(r, "code", BadReplyCode), text(r, "message")};
}

TCBIssueResponse TCashbillService::RegistIssue(const QString &corpNum, const TCashbill &c,
                                               const QString &memo, const QString &userId,
                                               const QString &emailSubject)
{
    // The document is sent as a nested object under "Cashbill". Its texts are passed unchanged,
    // with no amount or date checked here.
    const QJsonObject cashbill{{QStringLiteral("mgtKey"), c.mgtKey},
                               {QStringLiteral("tradeDate"), c.tradeDate},
                               {QStringLiteral("tradeDT"), c.tradeDT},
                               {QStringLiteral("tradeOpt"), c.tradeOpt},
                               {QStringLiteral("tradeType"), c.tradeType},
                               {QStringLiteral("tradeUsage"), c.tradeUsage},
                               {QStringLiteral("taxationType"), c.taxationType},
                               {QStringLiteral("totalAmount"), c.totalAmount},
                               {QStringLiteral("supplyCost"), c.supplyCost},
                               {QStringLiteral("tax"), c.tax},
                               {QStringLiteral("serviceFee"), c.serviceFee},
                               {QStringLiteral("franchiseCorpNum"), c.franchiseCorpNum},
                               {QStringLiteral("franchiseTaxRegID"), c.franchiseTaxRegID},
                               {QStringLiteral("franchiseCorpName"), c.franchiseCorpName},
                               {QStringLiteral("franchiseCEOName"), c.franchiseCEOName},
                               {QStringLiteral("franchiseAddr"), c.franchiseAddr},
                               {QStringLiteral("franchiseTEL"), c.franchiseTEL},
                               {QStringLiteral("identityNum"), c.identityNum},
                               {QStringLiteral("customerName"), c.customerName},
                               {QStringLiteral("itemName"), c.itemName},
                               {QStringLiteral("orderNumber"), c.orderNumber},
                               {QStringLiteral("email"), c.email},
                               {QStringLiteral("hp"), c.hp},
                               {QStringLiteral("fax"), c.fax},
                               {QStringLiteral("orgConfirmNum"), c.orgConfirmNum},
                               {QStringLiteral("orgTradeDate"), c.orgTradeDate},
                               {QStringLiteral("confirmNum"), c.confirmNum},
                               {QStringLiteral("emailSubject"), c.emailSubject},
                               {QStringLiteral("smssendYN"), c.smssendYN},
                               {QStringLiteral("faxsendYN"), c.faxsendYN},
                               {QStringLiteral("cancelType"), c.cancelType}};
    // The reply goes through issueFrom, so a reply without a confirmation number throws as lost
    // rather than returning.
    return issueFrom(call(QStringLiteral("RegistIssue"), {{QStringLiteral("CorpNum"), corpNum},
                                                          {QStringLiteral("Cashbill"), cashbill},
                                                          {QStringLiteral("Memo"), memo},
                                                          {QStringLiteral("UserID"), userId},
                                                          {QStringLiteral("EmailSubject"), emailSubject}}));
}

TCBIssueResponse TCashbillService::RevokeRegistIssue(
    const QString &corpNum, const QString &mgtKey, const QString &orgConfirmNum, const QString &orgTradeDate,
    bool smssendYN, const QString &memo, const QString &userId, bool isPartCancel, int cancelType,
    const QString &supplyCost, const QString &tax, const QString &serviceFee, const QString &totalAmount,
    const QString &emailSubject, const QString &tradeDT)
{
    // smssendYN and isPartCancel go out as JSON booleans and cancelType as a number; everything
    // else is text. The reply is checked like an issue's.
    return issueFrom(
        call(QStringLiteral("RevokeRegistIssue"), {{QStringLiteral("CorpNum"), corpNum},
                                                   {QStringLiteral("mgtKey"), mgtKey},
                                                   {QStringLiteral("orgConfirmNum"), orgConfirmNum},
                                                   {QStringLiteral("orgTradeDate"), orgTradeDate},
                                                   {QStringLiteral("smssendYN"), smssendYN},
                                                   {QStringLiteral("memo"), memo},
                                                   {QStringLiteral("UserID"), userId},
                                                   {QStringLiteral("isPartCancel"), isPartCancel},
                                                   {QStringLiteral("cancelType"), cancelType},
                                                   {QStringLiteral("supplyCost"), supplyCost},
                                                   {QStringLiteral("tax"), tax},
                                                   {QStringLiteral("serviceFee"), serviceFee},
                                                   {QStringLiteral("totalAmount"), totalAmount},
                                                   {QStringLiteral("emailSubject"), emailSubject},
                                                   {QStringLiteral("tradeDT"), tradeDT}}));
}

TCashbillSearchList TCashbillService::Search(const QString &corpNum, const QString &dType,
                                             const QString &sDate, const QString &eDate,
                                             const QStringList &state, const QStringList &tradeType,
                                             const QStringList &tradeUsage, const QStringList &taxationType,
                                             const QString &qString, int page, int perPage,
                                             const QString &order)
{
    const QJsonObject r =
        call(QStringLiteral("Search"), {{QStringLiteral("CorpNum"), corpNum},
                                        {QStringLiteral("DType"), dType},
                                        {QStringLiteral("SDate"), sDate},
                                        {QStringLiteral("EDate"), eDate},
                                        {QStringLiteral("State"), array(state)},
                                        {QStringLiteral("TradeType"), array(tradeType)},
                                        {QStringLiteral("TradeUsage"), array(tradeUsage)},
                                        {QStringLiteral("TaxationType"), array(taxationType)},
                                        {QStringLiteral("QString"), qString},
                                        {QStringLiteral("Page"), page},
                                        {QStringLiteral("PerPage"), perPage},
                                        {QStringLiteral("Order"), order}});
    TCashbillSearchList s;
    s.code = number(r, "code", BadReplyCode);
    // Missing paging numbers become 0. CashBillPageRows then clamps the rows it shows to the
    // entries actually listed.
    s.total = int(number(r, "total"));
    s.perPage = int(number(r, "perPage"));
    s.pageNum = int(number(r, "pageNum"));
    s.pageCount = int(number(r, "pageCount"));
    s.message = text(r, "message");
    // A missing or non-array "list" gives no entries, and a non-object element gives an entry with
    // every field empty.
    for (const QJsonValue &v : r.value(QLatin1String("list")).toArray())
        s.list.append(infoFrom(v.toObject()));
    return s;
}

TCashbillInfo TCashbillService::GetInfo(const QString &corpNum, const QString &mgtKey)
{
    // The document's own mgtKey is read back, so the caller can compare it with the key it asked
    // for.
    return infoFrom(call(QStringLiteral("GetInfo"),
                         {{QStringLiteral("CorpNum"), corpNum}, {QStringLiteral("MgtKey"), mgtKey}}));
}

QString TCashbillService::GetPrintURL(const QString &corpNum, const QString &mgtKey, const QString &userId)
{
    const QJsonObject r = call(QStringLiteral("GetPrintURL"), {{QStringLiteral("CorpNum"), corpNum},
                                                               {QStringLiteral("MgtKey"), mgtKey},
                                                               {QStringLiteral("UserID"), userId}});
    // Empty when the reply has no "url" text.
    return text(r, "url");
}
