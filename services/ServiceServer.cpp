/*
 * Serves the demo routes over Qt's HTTP server. Each request is logged, matched against the route
 * list in the order routes were added, and given its scenario object from a JSON file read afresh
 * each time. The route's handler then answers, and send writes the reply back. A Reply carries the
 * status, content type, extra headers, body, a delay, and whether closing the connection marks the
 * end of the body. A scenario key can replace any route's answer with "status" and "body", or slow
 * it with "delayMs", before the handler runs.
 */
#include "ServiceServer.h"

#include <QFile>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

Reply Reply::text(const QByteArray &body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

Reply Reply::xml(const QByteArray &body)
{
    Reply r;
    r.contentType = QByteArrayLiteral("text/xml; charset=UTF-8");
    r.body = body;
    return r;
}

// The body is compact JSON, such as {"Value":1}, rather than indented text.
Reply Reply::json(const QJsonObject &object, int status)
{
    Reply r;
    r.status = status;
    r.contentType = QByteArrayLiteral("application/json");
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

// Turns the enum value into its key and uppercases it for the request log, so Post becomes POST.
QString methodName(QHttpServerRequest::Method method)
{
    return QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method)))
        .toUpper();
}

ServiceServer::ServiceServer(const QString &scenarioPath, const QString &logPath, QObject *parent)
    : QAbstractHttpServer(parent), m_scenarioPath(scenarioPath), m_logPath(logPath)
{}

// Routes stay in a list and are tried in insertion order, so the first route that fits path and
// method answers.
void ServiceServer::route(const QString &path, QHttpServerRequest::Methods methods,
                          const QString &scenarioKey, RouteHandler handler)
{
    m_routes.append({path, methods, scenarioKey, std::move(handler)});
}

bool ServiceServer::readScenario(QJsonObject *scenario, QString *error) const
{
    // With no scenario file, every handler gets an empty object and answers its defaults.
    if (m_scenarioPath.isEmpty())
        return true;
    // The file is read on every matched request, so edits apply to the next request without a
    // restart.
    QFile file(m_scenarioPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("scenario file cannot be read: ") + m_scenarioPath;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A JSON array fails here just as unparsable text does, and answer turns either error into a
    // 500.
    if (!doc.isObject()) {
        *error = QStringLiteral("scenario file is not a JSON object: ") + parseError.errorString();
        return false;
    }
    *scenario = doc.object();
    return true;
}

Reply ServiceServer::answer(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    for (const Route &r : m_routes) {
        const bool prefix = r.path.endsWith(QLatin1Char('*'));
        const bool matches = prefix ? path.startsWith(QStringView(r.path).chopped(1)) : r.path == path;
        // A path match with the wrong method keeps searching, so a method no route takes ends as
        // 404.
        if (!matches || !r.methods.testFlag(request.method()))
            continue;
        QJsonObject scenario;
        QString error;
        if (!readScenario(&scenario, &error))
            return Reply::text(error.toUtf8(), 500);
        const QJsonObject own = scenario.value(r.scenarioKey).toObject();
        Reply reply;
        // A key-level status replaces the handler altogether and answers with the key's body. The
        // status is 500 when it is not a number.
        if (own.contains(QLatin1String("status")))
            reply = Reply::text(own.value(QLatin1String("body")).toString().toUtf8(),
                                own.value(QLatin1String("status")).toInt(500));
        else
            reply = r.handler(request, own);
        // The longer of the handler's delay and the key's delayMs wins.
        reply.delayMs = qMax(reply.delayMs, own.value(QLatin1String("delayMs")).toInt());
        return reply;
    }
    return Reply::text(QByteArrayLiteral("not found"), 404);
}

void ServiceServer::logRequest(const QHttpServerRequest &request) const
{
    if (m_logPath.isEmpty())
        return;
    // Headers are kept as name/value pairs to preserve their order and repeats. The body is Base64
    // so that any bytes survive the JSON line.
    QJsonArray headers;
    for (const auto &[name, value] : request.headers())
        headers.append(QJsonArray{QString::fromLatin1(name), QString::fromLatin1(value)});
    const QUrl url = request.url();
    const QJsonObject entry{{QStringLiteral("method"), methodName(request.method())},
                            {QStringLiteral("path"), url.path()},
                            {QStringLiteral("query"), url.query(QUrl::FullyEncoded)},
                            {QStringLiteral("headers"), headers},
                            {QStringLiteral("body"), QString::fromLatin1(request.body().toBase64())}};
    // Each request appends one compact JSON object per line. A log file that cannot be opened is
    // skipped without any error.
    QFile file(m_logPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

bool ServiceServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Logging happens before answering, so requests that end in 404 or in a scenario error are
    // logged too.
    logRequest(request);
    send(request, socket, answer(request));
    return true;
}

void ServiceServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(request, socket, Reply::text(QByteArrayLiteral("not found"), 404));
}

namespace {
// Bodies up to 256 KiB go out in one write; larger ones are pumped in pieces of this size.
constexpr qsizetype BodyPiece = 256 * 1024;
}

void ServiceServer::send(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply)
{
    // The responder is shared because the write lambda may run later from a timer, and the pump
    // runs from bytesWritten, both after send has returned.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The QPointer turns null when the socket is deleted, and every deferred step checks it.
    QPointer<QTcpSocket> alive(socket);
    auto write = [responder, reply, alive] {
        responder->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        responder->writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
        for (const auto &[name, value] : reply.headers)
            responder->writeHeader(name, value);
        // A close-delimited reply leaves out Content-Length and ends by disconnecting after the
        // last byte.
        if (reply.closeDelimited)
            responder->writeHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        else
            responder->writeHeader(QByteArrayLiteral("Content-Length"),
                                   QByteArray::number(reply.body.size()));
        if (reply.body.size() <= BodyPiece || !alive) {
            responder->writeBody(reply.body);
            if (reply.closeDelimited && alive)
                alive->disconnectFromHost();
            return;
        }
        // A large body goes out piece by piece, so that its first bytes leave at once and a client
        // that gives up early is not kept waiting for the whole of it to be encrypted.
        // The responder ends the header block with the first piece.
        responder->writeBody(reply.body.constData(), BodyPiece);
        auto offset = std::make_shared<qsizetype>(BodyPiece);
        auto pump = [alive, reply, offset, responder] {
            // More is queued only while less than one piece waits in the socket. A 600 KiB body
            // leaves 344 KiB after the first piece, which follows as 256 KiB and then 88 KiB as
            // bytesWritten reports the queue draining.
            while (alive && alive->bytesToWrite() < BodyPiece && *offset < reply.body.size()) {
                const qsizetype n = qMin(BodyPiece, reply.body.size() - *offset);
                alive->write(reply.body.constData() + *offset, n);
                *offset += n;
            }
            if (alive && *offset == reply.body.size() && reply.closeDelimited)
                alive->disconnectFromHost();
        };
        // The socket is also the connection's context, so the pump stops firing once the socket is
        // gone.
        QObject::connect(alive.data(), &QIODevice::bytesWritten, alive.data(), pump);
        pump();
    };
    if (reply.delayMs <= 0) {
        write();
        return;
    }
    // The socket is the timer's context: when the client gave up and the socket went, nothing is written.
    QTimer::singleShot(reply.delayMs, socket, [alive, write] {
        // The state check also skips a socket that still exists but is closing or closed.
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            write();
    });
}
