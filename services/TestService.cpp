/*
 * Registers three routes under the "_test" scenario key: an echo that reports back what the
 * request carried, a redirect, and a generator of a known byte pattern of chosen length. Each
 * route is a free function that ignores its scenario member.
 */
#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>
#include <QUrl>

// Routes for the tests of the web layer (scenario key "_test"):
//   /_test/echo      any method: JSON of what arrived (method, query, headers, body in Base64, the form
//                    fields of a form body, the parts of a multipart body)
//   /_test/redirect  302 to the query's "to" (default /_test/echo?redirected=1)
//   /_test/bytes     "size" bytes, byte i being i % 251; "length=0" sends no Content-Length and closes the
//                    connection after the body
namespace {

// AnyKnown accepts every method Qt recognises, so echo and redirect answer GET, POST and the rest
// alike.
constexpr auto AnyMethod = QHttpServerRequest::Method::AnyKnown;

Reply echo(const QHttpServerRequest &request, const QJsonObject &)
{
    const QByteArray contentType = request.value(QByteArrayLiteral("content-type"));
    QJsonArray headers;
    // Each header becomes a two-element array with the name lowercased and the value kept as sent.
    for (const auto &[name, value] : request.headers())
        headers.append(QJsonArray{QString::fromLatin1(name).toLower(), QString::fromLatin1(value)});
    QJsonArray form;
    // Form fields are listed only for a url-encoded body. The prefix test lets a trailing charset
    // parameter still match.
    if (contentType.startsWith("application/x-www-form-urlencoded")) {
        for (const auto &[name, value] : FormData::parseUrlEncoded(request.body()))
            form.append(QJsonArray{name, value});
    }
    QJsonArray parts;
    if (contentType.startsWith("multipart/form-data")) {
        QList<FormData::Part> parsed;
        // A multipart body that fails to parse answers 400 instead of an echo with empty parts.
        if (!FormData::parseMultipart(contentType, request.body(), &parsed))
            return Reply::text(QByteArrayLiteral("malformed multipart body"), 400);
        for (const FormData::Part &p : parsed) {
            QJsonObject part{{QStringLiteral("name"), p.name},
                             {QStringLiteral("contentType"), QString::fromLatin1(p.contentType)},
                             {QStringLiteral("data"), QString::fromLatin1(p.data.toBase64())}};
            // fileName is added only when the part had one, so an empty file name stays distinct
            // from none.
            if (p.hasFileName)
                part.insert(QStringLiteral("fileName"), p.fileName);
            parts.append(part);
        }
    }
    const QUrl url = request.url();
    // The body is sent as Base64 so binary bytes survive the JSON text. The query keeps its fully
    // percent-encoded form.
    return Reply::json({{QStringLiteral("method"), methodName(request.method())},
                        {QStringLiteral("path"), url.path()},
                        {QStringLiteral("query"), url.query(QUrl::FullyEncoded)},
                        {QStringLiteral("headers"), headers},
                        {QStringLiteral("body"), QString::fromLatin1(request.body().toBase64())},
                        {QStringLiteral("form"), form},
                        {QStringLiteral("parts"), parts}});
}

Reply redirect(const QHttpServerRequest &request, const QJsonObject &)
{
    QString to = FormData::value(
        FormData::parseUrlEncoded(request.url().query(QUrl::FullyEncoded).toLatin1()), QStringLiteral("to"));
    // An absent or empty "to" falls back to the echo route with redirected=1, so a client that
    // follows the redirect can show where it landed.
    if (to.isEmpty())
        to = QStringLiteral("/_test/echo?redirected=1");
    Reply reply = Reply::text(QByteArrayLiteral("moved"), 302);
    reply.headers.append({QByteArrayLiteral("Location"), to.toUtf8()});
    return reply;
}

Reply bytes(const QHttpServerRequest &request, const QJsonObject &)
{
    const FormData::Fields query =
        FormData::parseUrlEncoded(request.url().query(QUrl::FullyEncoded).toLatin1());
    const QString sizeText = FormData::value(query, QStringLiteral("size"));
    bool ok = false;
    const qsizetype size = sizeText.toLongLong(&ok);
    // Non-numeric sizes and sizes outside 0 to 64 MiB answer 400. Zero is allowed and gives an
    // empty body.
    if (!ok || size < 0 || size > 64 * 1024 * 1024)
        return Reply::text(QByteArrayLiteral("bad size"), 400);
    QByteArray data(size, Qt::Uninitialized);
    // Byte i is i % 251. For example, byte 250 is 250, byte 251 wraps to 0, and byte 256 is 5.
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i % 251);
    Reply reply = Reply::text(data);
    reply.contentType = QByteArrayLiteral("application/octet-stream");
    // Only the exact text "0" sets closeDelimited. Any other value, or no "length" at all, keeps
    // the Content-Length header.
    reply.closeDelimited = FormData::value(query, QStringLiteral("length")) == u"0";
    return reply;
}

} // namespace

void addTestRoutes(ServiceServer &server)
{
    const QString key = QStringLiteral("_test");
    server.route(QStringLiteral("/_test/echo"), AnyMethod, key, echo);
    server.route(QStringLiteral("/_test/redirect"), AnyMethod, key, redirect);
    // Unlike the other two routes, bytes answers only GET.
    server.route(QStringLiteral("/_test/bytes"), QHttpServerRequest::Method::Get, key, bytes);
}
