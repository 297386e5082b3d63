/*
 * Serves the cash-receipt service's operations under /cashbill/ and /cashbill-test/. Every POST
 * first passes refusal, which checks the signature, time stamp and nonce, and then perform, which
 * runs the operation. answer may then replace the status and body with the scenario's "reply" for
 * that operation. Receipts come from the scenario's "documents", the demo dealer's receipts (only
 * when the scenario is empty) and those issued here. State codes are overlaid from "states" and
 * then from revokedStates. Issued receipts, joined members, revoked states, used nonces and the
 * confirm counter are process-wide statics, shared by both prefixes and kept across scenarios.
 */
#include "ServiceServer.h"
#include "Services.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QUrl>

// Stand-in of the cash-receipt service: POST <prefix>/<operation> with a JSON body, prefixes
// /cashbill (live) and /cashbill-test (test). Every request must carry a valid signature made with
// the scenario's "secretKey" (else $PELMORA_CASHBILL_SECRET) over method, path, time stamp, nonce
// and body, a time stamp within 5 minutes of the stand-in's clock and a nonce not seen before
// (refused with code -11 and status 401). Scenario key "cashbill":
//   members    {corpNum: {"member": bool, "corpName": text, "corpInfoFails": bool}}
//              (default: the demo dealer 1012345678 is a member)
//   join       {"code": n, "message": text} answer of JoinMember (default 1; 1 makes a member)
//   documents  [TCashbillInfo objects with "corpNum"], held besides those issued here
//   states     {mgtKey: stateCode} moves documents (300-305, 400)
//   fail       {operation: {"code": n, "message": text}} fails that operation
//   searchCode code of the Search reply (default 1)
//   printUrl   address GetPrintURL answers (default a stand-in page)
//   reply      {operation: {"status": n, "body": JSON object}} answers that operation with the
//              object after doing its work (a broken or lost reply of a call that succeeded)
// Issued documents live as long as the program; keys are refused when already used. A revocation
// (RevokeRegistIssue) of a cancelling document, or of a receipt already revoked, is refused; a
// revoked receipt in state 300 moves to 400, the scenario's and the demo's as well.
namespace {

// Short alias for the method used by every operation route.
constexpr auto Post = QHttpServerRequest::Method::Post;

// Receipts issued by RegistIssue and RevokeRegistIssue, listed by business number in order of
// issue.
QHash<QString, QList<QJsonObject>> &issued()
{
    static QHash<QString, QList<QJsonObject>> docs;
    return docs;
}

// Business numbers that succeeded in JoinMember; member() checks this before the scenario, so a
// join lasts across scenarios.
QHash<QString, bool> &joined()
{
    static QHash<QString, bool> members;
    return members;
}

// States the revocations moved, by business number and key; they hold over the scenario's.
QHash<QString, int> &revokedStates()
{
    // Keys are "corpNum/mgtKey", e.g. "1012345678/<key>".
    static QHash<QString, int> states;
    return states;
}

// The first receipt issued gets confirm number 100000001, and each later one the next number.
int &confirmCounter()
{
    static int n = 100000000;
    return n;
}

// The code is sent as a JSON number (double), so values like -99000001 pass through unchanged.
Reply fail(long code, const QString &message, int status = 400)
{
    return Reply::json({{QStringLiteral("code"), double(code)}, {QStringLiteral("message"), message}},
                       status);
}

// Fields given by the caller win; code 1 and the default message are only filled in when absent.
Reply ok(QJsonObject fields = {})
{
    if (!fields.contains(QLatin1String("code")))
        fields.insert(QStringLiteral("code"), 1);
    if (!fields.contains(QLatin1String("message")))
        fields.insert(QStringLiteral("message"), QStringLiteral("발행 완료"));
    return Reply::json(fields);
}

// Requests may be this much older or newer than the stand-in's clock.
constexpr qint64 FreshnessSeconds = 5 * 60;

// Nonces of the accepted requests with their time stamps; older than the window they are refused
// by their time stamp alone and forgotten.
QHash<QByteArray, qint64> &seenNonces()
{
    static QHash<QByteArray, qint64> nonces;
    return nonces;
}

// Empty when the request is signed with the secret over method, path, time stamp, nonce and body,
// fresh and its nonce new (which it then takes up); else the refusal's message.
QString refusal(const QHttpServerRequest &request, const QJsonObject &scenario)
{
    // An empty or absent scenario key falls back to the environment variable, and that in turn to
    // an empty key, which the size check refuses.
    QString secret = scenario.value(QLatin1String("secretKey")).toString();
    if (secret.isEmpty())
        secret = qEnvironmentVariable("PELMORA_CASHBILL_SECRET");
    // The secret is base64 text and must decode to exactly 32 bytes.
    const QByteArray key = QByteArray::fromBase64(secret.toLatin1());
    const QString badSignature = QStringLiteral("서명이 올바르지 않습니다.");
    if (key.size() != 32 || request.value(QByteArrayLiteral("x-cashbill-link")) != "RODEXA")
        return badSignature;
    const QByteArray stamp = request.value(QByteArrayLiteral("x-cashbill-timestamp"));
    const QByteArray nonce = request.value(QByteArrayLiteral("x-cashbill-nonce"));
    if (nonce.size() < 16)
        return badSignature;
    // The signed text joins method, encoded path, time stamp, nonce and body with newlines, in
    // that order; the body is included as raw bytes.
    const QByteArray text = methodName(request.method()).toLatin1() + '\n' +
                            request.url().path(QUrl::FullyEncoded).toLatin1() + '\n' + stamp + '\n' + nonce +
                            '\n' + request.body();
    const QByteArray expected =
        QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256).toBase64();
    // The signature is checked before freshness, so a bad signature and a stale stamp are told
    // apart, and a forged request cannot register a nonce.
    if (expected != request.value(QByteArrayLiteral("x-cashbill-signature")))
        return badSignature;
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(stamp), Qt::ISODate);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!when.isValid() || std::abs(when.toSecsSinceEpoch() - now) > FreshnessSeconds)
        return QStringLiteral("요청 시각이 허용 범위를 벗어났습니다.");
    QHash<QByteArray, qint64> &seen = seenNonces();
    // A request accepted now may carry a stamp up to five minutes ahead, which stays fresh until
    // ten minutes from now, so nonces are kept for twice the window before being dropped.
    for (auto it = seen.begin(); it != seen.end();) {
        if (now - it.value() > 2 * FreshnessSeconds)
            it = seen.erase(it);
        else
            ++it;
    }
    if (seen.contains(nonce))
        return QStringLiteral("이미 받은 요청입니다.");
    // A nonce is recorded only after every check has passed, so a refused request can be retried
    // with the same nonce.
    seen.insert(nonce, now);
    return {};
}

// Returns copies; the state overlays applied here never change the stored documents.
QList<QJsonObject> documentsOf(const QString &corpNum, const QJsonObject &scenario)
{
    QList<QJsonObject> docs;
    for (const QJsonValue &v : scenario.value(QLatin1String("documents")).toArray()) {
        const QJsonObject d = v.toObject();
        if (d.value(QLatin1String("corpNum")).toString() == corpNum)
            docs.append(d);
    }
    // The demo receipts appear only when the scenario is entirely empty. A scenario holding just
    // "documents" or "states" hides them.
    if (scenario.isEmpty() && corpNum == QLatin1String("1012345678")) {
        // The demo dealer's receipts of db/demo/95_cashbill.sql.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // The demo keys are "1001", then the current year, then the seven-digit number.
        const QString year = today.left(4);
        const auto demo = [&](const char *no, const QString &type, int state, const char *item,
                              const char *amount) {
            docs.append(
                QJsonObject{{QStringLiteral("mgtKey"), QStringLiteral("1001") + year + QLatin1String(no)},
                            {QStringLiteral("tradeType"), type},
                            {QStringLiteral("tradeDate"), today},
                            {QStringLiteral("tradeUsage"), QStringLiteral("소득공제용")},
                            {QStringLiteral("taxationType"), QStringLiteral("과세")},
                            {QStringLiteral("itemName"), QString::fromUtf8(item)},
                            {QStringLiteral("identityNum"), QStringLiteral("01012345678")},
                            {QStringLiteral("totalAmount"), QLatin1String(amount)},
                            {QStringLiteral("stateCode"), state},
                            {QStringLiteral("confirmNum"), QStringLiteral("D") + QLatin1String(no)}});
        };
        demo("0000001", QStringLiteral("승인거래"), 304, "12가3456", "11000000");
        demo("0000002", QStringLiteral("승인거래"), 400, "34나5678", "330000");
        demo("0000003", QStringLiteral("취소거래"), 300, "34나5678", "330000");
        // docs.last() is the third demo receipt, the cancellation, which points at the second. It
        // has no orgTradeDate, so the revocation check below treats it as matching any day.
        docs.last().insert(QStringLiteral("orgConfirmNum"), QStringLiteral("D0000002"));
    }
    docs += issued().value(corpNum);
    const QJsonObject states = scenario.value(QLatin1String("states")).toObject();
    // The scenario's "states" are applied first and revokedStates afterwards, so a revocation
    // overrides the scenario's state.
    for (QJsonObject &d : docs) {
        const QString key = d.value(QLatin1String("mgtKey")).toString();
        if (states.contains(key))
            d.insert(QStringLiteral("stateCode"), states.value(key).toInt());
        const QString moved = corpNum + QLatin1Char('/') + key;
        if (revokedStates().contains(moved))
            d.insert(QStringLiteral("stateCode"), revokedStates().value(moved));
    }
    return docs;
}

// Checks keys across all sources, scenario and demo receipts included, so those keys cannot be
// issued again.
bool keyUsed(const QString &corpNum, const QString &key, const QJsonObject &scenario)
{
    for (const QJsonObject &d : documentsOf(corpNum, scenario)) {
        if (d.value(QLatin1String("mgtKey")).toString() == key)
            return true;
    }
    return false;
}

bool member(const QString &corpNum, const QJsonObject &scenario)
{
    // A completed JoinMember counts even if the scenario says "member": false.
    if (joined().value(corpNum))
        return true;
    const QJsonObject members = scenario.value(QLatin1String("members")).toObject();
    // An empty members map makes only the demo dealer a member. Once the map is present, only its
    // entries with "member": true count, the demo dealer included.
    if (members.isEmpty())
        return corpNum == QLatin1String("1012345678");
    return members.value(corpNum).toObject().value(QLatin1String("member")).toBool();
}

// Each mask is three characters, where "*" matches any digit: "3**" matches 300 to 305 and "400"
// only 400. Masks of another length are skipped, so an empty or invalid mask list matches nothing.
bool stateMatches(int code, const QJsonArray &masks)
{
    for (const QJsonValue &v : masks) {
        const QString mask = v.toString();
        const QString text = QString::number(code);
        if (mask.size() != 3)
            continue;
        bool match = true;
        for (int i = 0; i < 3; ++i)
            match = match && (mask.at(i) == QLatin1Char('*') || mask.at(i) == text.at(i));
        if (match)
            return true;
    }
    return false;
}

Reply search(const QString &corpNum, const QJsonObject &a, const QJsonObject &scenario)
{
    const QString from = a.value(QLatin1String("SDate")).toString();
    const QString to = a.value(QLatin1String("EDate")).toString();
    const QJsonArray states = a.value(QLatin1String("State")).toArray();
    const QJsonArray types = a.value(QLatin1String("TradeType")).toArray();
    const QString query = a.value(QLatin1String("QString")).toString();
    QList<QJsonObject> hits;
    const QList<QJsonObject> docs = documentsOf(corpNum, scenario);
    // Walks from the end, so receipts issued here come out newest first, ahead of the scenario's
    // and demo's.
    for (auto it = docs.crbegin(); it != docs.crend(); ++it) {
        const QJsonObject &d = *it;
        const QString day = d.value(QLatin1String("tradeDate")).toString();
        // yyyyMMdd strings compare in date order, and both bounds are inclusive. An empty EDate
        // therefore excludes every dated receipt.
        if (day < from || day > to)
            continue;
        if (!stateMatches(d.value(QLatin1String("stateCode")).toInt(), states))
            continue;
        const QString type = d.value(QLatin1String("tradeType")).toString().startsWith(QStringLiteral("취소"))
                                 ? QStringLiteral("C")
                                 : QStringLiteral("N");
        // TradeType holds "N" and/or "C"; a receipt is "C" when its trade type starts with the
        // cancellation prefix. An empty list matches nothing.
        if (!types.contains(type))
            continue;
        if (!query.isEmpty() && d.value(QLatin1String("identityNum")).toString() != query)
            continue;
        hits.append(d);
    }
    // Page and PerPage are forced to at least 1. For example, 7 hits with PerPage 3 and Page 3
    // list only the seventh hit and report pageCount 3. A page past the end gives an empty list
    // with the true total.
    const int perPage = std::max(1, a.value(QLatin1String("PerPage")).toInt());
    const int page = std::max(1, a.value(QLatin1String("Page")).toInt());
    const int total = int(hits.size());
    QJsonArray list;
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        list.append(hits.at(i));
    // searchCode only changes the reported code; the hits are still listed.
    const int code = scenario.contains(QLatin1String("searchCode"))
                         ? scenario.value(QLatin1String("searchCode")).toInt()
                         : 1;
    return ok({{QStringLiteral("code"), code},
               {QStringLiteral("message"), QStringLiteral("조회 완료")},
               {QStringLiteral("total"), total},
               {QStringLiteral("perPage"), perPage},
               {QStringLiteral("pageNum"), page},
               {QStringLiteral("pageCount"), (total + perPage - 1) / perPage},
               {QStringLiteral("list"), list}});
}

// New receipts start in state 300, dated today, and take the next confirm number even if the
// caller then refuses them.
QJsonObject newDocument(const QString &corpNum, const QString &key, const QString &type)
{
    return {{QStringLiteral("corpNum"), corpNum},
            {QStringLiteral("mgtKey"), key},
            {QStringLiteral("tradeType"), type},
            {QStringLiteral("tradeDate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))},
            {QStringLiteral("ntssendDT"), QString()},
            {QStringLiteral("stateCode"), 300},
            {QStringLiteral("confirmNum"), QString::number(++confirmCounter())}};
}

Reply perform(const QString &operation, const QHttpServerRequest &request, const QJsonObject &scenario)
{
    // The signature check comes first: neither "fail" nor "reply" applies to a refused request.
    const QString refused = refusal(request, scenario);
    if (!refused.isEmpty())
        return fail(-11, refused, 401);
    // A scenario failure answers status 400 before the body is parsed, so the operation has no
    // effect.
    const QJsonObject failing = scenario.value(QLatin1String("fail")).toObject().value(operation).toObject();
    if (!failing.isEmpty())
        return fail(long(failing.value(QLatin1String("code")).toDouble()),
                    failing.value(QLatin1String("message")).toString());
    // An unparsable body gives an empty object, hence an empty CorpNum.
    const QJsonObject a = QJsonDocument::fromJson(request.body()).object();
    const QString corpNum = a.value(QLatin1String("CorpNum")).toString();
    const QJsonObject corp = scenario.value(QLatin1String("members")).toObject().value(corpNum).toObject();

    // The first three operations do not require membership; everything below the member check
    // does.
    if (operation == QLatin1String("CheckIsMember"))
        return member(corpNum, scenario)
                   ? ok({{QStringLiteral("message"), QStringLiteral("가입")}})
                   : ok({{QStringLiteral("code"), 0}, {QStringLiteral("message"), QStringLiteral("미가입")}});
    if (operation == QLatin1String("GetCorpInfo")) {
        if (corp.value(QLatin1String("corpInfoFails")).toBool())
            return fail(-99000001, QStringLiteral("등록된 회사정보가 없습니다."));
        const QString name = corp.value(QLatin1String("corpName")).toString();
        return ok({{QStringLiteral("CorpName"), name.isEmpty() ? QStringLiteral("한빛모터스") : name}});
    }
    if (operation == QLatin1String("JoinMember")) {
        const QJsonObject join = scenario.value(QLatin1String("join")).toObject();
        const int code = join.contains(QLatin1String("code")) ? join.value(QLatin1String("code")).toInt() : 1;
        // Only code 1 records the join; other codes are answered without changing membership.
        if (code == 1)
            joined().insert(corpNum, true);
        return ok({{QStringLiteral("code"), code},
                   {QStringLiteral("message"),
                    join.value(QLatin1String("message")).toString(QStringLiteral("가입 완료"))}});
    }
    if (!member(corpNum, scenario))
        return fail(-10000001, QStringLiteral("연동회원으로 가입되지 않은 사업자입니다."));
    if (operation == QLatin1String("RegistIssue")) {
        const QJsonObject c = a.value(QLatin1String("Cashbill")).toObject();
        const QString key = c.value(QLatin1String("mgtKey")).toString();
        if (key.isEmpty() || keyUsed(corpNum, key, scenario))
            return fail(-14000003, QStringLiteral("이미 사용된 관리번호입니다."));
        QJsonObject d = newDocument(corpNum, key, QStringLiteral("승인거래"));
        // Fields missing from the request are not added, because inserting an undefined JSON value
        // leaves the key out.
        for (const char *field : {"tradeUsage", "itemName", "identityNum", "totalAmount", "taxationType"})
            d.insert(QLatin1String(field), c.value(QLatin1String(field)));
        issued()[corpNum].append(d);
        return ok({{QStringLiteral("confirmNum"), d.value(QLatin1String("confirmNum"))},
                   {QStringLiteral("tradeDate"), d.value(QLatin1String("tradeDate"))}});
    }
    if (operation == QLatin1String("RevokeRegistIssue")) {
        const QString key = a.value(QLatin1String("mgtKey")).toString();
        // The key checked here is the new cancellation receipt's, which must be unused like any
        // issued key.
        if (key.isEmpty() || keyUsed(corpNum, key, scenario))
            return fail(-14000003, QStringLiteral("이미 사용된 관리번호입니다."));
        const QString confirm = a.value(QLatin1String("orgConfirmNum")).toString();
        const QString day = a.value(QLatin1String("orgTradeDate")).toString();
        QJsonObject original;
        // The original is matched on confirm number and trade date; if several match, the last one
        // in documentsOf order is used.
        for (const QJsonObject &d : documentsOf(corpNum, scenario)) {
            if (d.value(QLatin1String("confirmNum")).toString() == confirm &&
                d.value(QLatin1String("tradeDate")).toString() == day)
                original = d;
        }
        if (original.isEmpty())
            return fail(-14000018, QStringLiteral("원본 현금영수증을 찾을 수 없습니다."));
        if (original.value(QLatin1String("tradeType")).toString().startsWith(QStringLiteral("취소")))
            return fail(-14000019, QStringLiteral("취소 현금영수증은 취소할 수 없습니다."));
        // Any receipt already pointing at this confirm number on this date, or with no stored
        // orgTradeDate, refuses a second revocation.
        for (const QJsonObject &d : documentsOf(corpNum, scenario)) {
            if (d.value(QLatin1String("orgConfirmNum")).toString() == confirm &&
                d.value(QLatin1String("orgTradeDate")).toString(day) == day)
                return fail(-14000020, QStringLiteral("이미 취소된 현금영수증입니다."));
        }
        QJsonObject d = newDocument(corpNum, key, QStringLiteral("취소거래"));
        for (const char *field : {"tradeUsage", "itemName", "identityNum", "totalAmount", "taxationType"})
            d.insert(QLatin1String(field), original.value(QLatin1String(field)));
        d.insert(QStringLiteral("orgConfirmNum"), confirm);
        d.insert(QStringLiteral("orgTradeDate"), day);
        // Only an original in state 300 moves to 400; an original in another state, such as 304,
        // keeps its state.
        if (original.value(QLatin1String("stateCode")).toInt() == 300)
            revokedStates().insert(
                corpNum + QLatin1Char('/') + original.value(QLatin1String("mgtKey")).toString(), 400);
        issued()[corpNum].append(d);
        return ok({{QStringLiteral("confirmNum"), d.value(QLatin1String("confirmNum"))},
                   {QStringLiteral("tradeDate"), d.value(QLatin1String("tradeDate"))}});
    }
    if (operation == QLatin1String("Search"))
        return search(corpNum, a, scenario);
    // This key is read as "MgtKey", unlike RevokeRegistIssue's "mgtKey". Both GetInfo and
    // GetPrintURL need the receipt to exist.
    const QString key = a.value(QLatin1String("MgtKey")).toString();
    QJsonObject doc;
    for (const QJsonObject &d : documentsOf(corpNum, scenario)) {
        if (d.value(QLatin1String("mgtKey")).toString() == key)
            doc = d;
    }
    if (doc.isEmpty())
        return fail(-14000004, QStringLiteral("해당 관리번호의 현금영수증이 없습니다."));
    if (operation == QLatin1String("GetInfo")) {
        // GetInfo answers the receipt's own fields, with the code and an empty message added.
        doc.insert(QStringLiteral("code"), 1);
        doc.insert(QStringLiteral("message"), QString());
        return ok(doc);
    }
    // Only GetPrintURL reaches here. Its default address is built from the request's Host header
    // and the key, with the key not URL-encoded.
    const QString print = scenario.value(QLatin1String("printUrl")).toString();
    const QString host = QString::fromLatin1(request.value(QByteArrayLiteral("host")));
    return ok(
        {{QStringLiteral("url"),
          print.isEmpty() ? QStringLiteral("https://%1/cashbill/print?key=%2").arg(host, key) : print}});
}

Reply answer(const QString &operation, const QHttpServerRequest &request, const QJsonObject &scenario)
{
    // The operation runs in full first, so a replaced reply still leaves its work (an issued
    // receipt, a join) in place.
    Reply r = perform(operation, request, scenario);
    const QJsonObject replaced =
        scenario.value(QLatin1String("reply")).toObject().value(operation).toObject();
    // Refusals (401) are never replaced; otherwise the replacement keeps r's content type and sets
    // status, defaulting to 200, and body.
    if (r.status == 401 || replaced.isEmpty())
        return r;
    r.status = replaced.value(QLatin1String("status")).toInt(200);
    r.body = QJsonDocument(replaced.value(QLatin1String("body")).toObject()).toJson(QJsonDocument::Compact);
    return r;
}

} // namespace

void addCashbillRoutes(ServiceServer &server)
{
    // Both prefixes get the same eight operations, 16 routes in all, sharing one scenario key and
    // the same static state.
    for (const char *prefix : {"/cashbill/", "/cashbill-test/"}) {
        for (const char *op : {"GetCorpInfo", "CheckIsMember", "JoinMember", "RegistIssue",
                               "RevokeRegistIssue", "Search", "GetInfo", "GetPrintURL"}) {
            const QString operation = QLatin1String(op);
            server.route(QLatin1String(prefix) + operation, Post, QStringLiteral("cashbill"),
                         [operation](const QHttpServerRequest &request, const QJsonObject &scenario) {
                             return answer(operation, request, scenario);
                         });
        }
    }
    // The print page needs no signature and only exists under /cashbill/; it ignores the key in
    // the query.
    server.route(QStringLiteral("/cashbill/print"), QHttpServerRequest::Method::Get,
                 QStringLiteral("cashbill"), [](const QHttpServerRequest &, const QJsonObject &) {
                     Reply r = Reply::text(QByteArrayLiteral("<html><body>현금영수증 인쇄</body></html>"));
                     r.contentType = QByteArrayLiteral("text/html; charset=utf-8");
                     return r;
                 });
}
