#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>

// POST /shop/photo.php: the dealership photo upload, multipart/form-data with the text parts "kind"
// and "file" and the file part "file1". Answers 200 with the parts it read (name, file name, content
// type, size) as JSON; a body that is not multipart answers 400.
// Scenario "shopphoto": only the common "status" and "delayMs".
void addShopPhotoRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/shop/photo.php"), QHttpServerRequest::Method::Post,
                 QStringLiteral("shopphoto"), [](const QHttpServerRequest &request, const QJsonObject &) {
                     QList<FormData::Part> parts;
                     if (!FormData::parseMultipart(request.value("Content-Type"), request.body(), &parts))
                         return Reply::text(QByteArrayLiteral("not multipart"), 400);
                     QJsonArray list;
                     for (const FormData::Part &p : parts) {
                         list.append(
                             QJsonObject{{QStringLiteral("name"), p.name},
                                         {QStringLiteral("fileName"), p.fileName},
                                         {QStringLiteral("contentType"), QString::fromLatin1(p.contentType)},
                                         {QStringLiteral("size"), p.data.size()}});
                     }
                     return Reply::json(QJsonObject{{QStringLiteral("parts"), list}});
                 });
}
