#include "ServiceServer.h"
#include "Services.h"

#include <QHostAddress>

// GET /ipcheck.html: the caller's outside address as the whole body.
// Scenario "ipcheck": "ip" is the text to answer; without it the peer's own address is answered.
void addIpCheckRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/ipcheck.html"), QHttpServerRequest::Method::Get, QStringLiteral("ipcheck"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     QString ip = scenario.value(QLatin1String("ip")).toString();
                     if (!scenario.contains(QLatin1String("ip"))) {
                         QHostAddress peer = request.remoteAddress();
                         bool isV4 = false;
                         const quint32 v4 = peer.toIPv4Address(&isV4);
                         ip = isV4 ? QHostAddress(v4).toString() : peer.toString();
                     }
                     Reply reply = Reply::text(ip.toUtf8());
                     reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
                     return reply;
                 });
}
