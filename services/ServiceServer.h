#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QTcpSocket;

// One answer of a route.
struct Reply
{
    int status = 200;
    QByteArray contentType = QByteArrayLiteral("text/plain; charset=utf-8");
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Milliseconds to wait before answering; the server keeps serving other requests meanwhile.
    int delayMs = 0;
    // Sent without Content-Length, the end of the body marked by closing the connection.
    bool closeDelimited = false;

    static Reply text(const QByteArray &body, int status = 200);
    static Reply xml(const QByteArray &body);
    static Reply json(const QJsonObject &object, int status = 200);
};

// "GET", "POST", ...
QString methodName(QHttpServerRequest::Method method);

// A route gets the request and its own member of the scenario (empty: demo answers).
using RouteHandler = std::function<Reply(const QHttpServerRequest &request, const QJsonObject &scenario)>;

// The HTTPS server of the stand-in services: exact-path routes, scenario answers, optional request log.
//
// Scenario file (JSON object, read again for every request so that a test can change it between calls):
// one member per route's scenario key. In every member, "delayMs" delays the answer and "status"
// (with an optional "body" text) replaces the route's answer by that status. The other members are
// the route's own (see each service file).
class ServiceServer : public QAbstractHttpServer
{
public:
    // scenarioPath empty: demo answers. logPath not empty: one JSON line per request is appended there.
    ServiceServer(const QString &scenarioPath, const QString &logPath, QObject *parent = nullptr);

    // A path ending in "*" matches every path that begins with the text before it.
    void route(const QString &path, QHttpServerRequest::Methods methods, const QString &scenarioKey,
               RouteHandler handler);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QString path;
        QHttpServerRequest::Methods methods;
        QString scenarioKey;
        RouteHandler handler;
    };

    Reply answer(const QHttpServerRequest &request);
    bool readScenario(QJsonObject *scenario, QString *error) const;
    void logRequest(const QHttpServerRequest &request) const;
    void send(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply);

    QString m_scenarioPath;
    QString m_logPath;
    QList<Route> m_routes;
};
