#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QHash>

namespace {

// The parts of the last photo upload, in the order received.
QList<FormData::Part> &lastUpload()
{
    static QList<FormData::Part> parts;
    return parts;
}

QByteArray listing(const QList<FormData::Part> &parts)
{
    QByteArray text;
    for (const FormData::Part &p : parts) {
        if (p.hasFileName)
            text += p.name.toUtf8() + " file " + p.fileName.toUtf8() + ' ' + p.contentType + ' ' +
                    QByteArray::number(p.data.size()) + '\n';
        else
            text += p.name.toUtf8() + '=' + p.data + '\n';
    }
    return text;
}

} // namespace

// The maker's photo host for inspection records: the upload of the front and rear photo of a record
// ("photoupload" scenario: "status" answers with that status). GET /carcheck/received lists the parts
// of the last upload in order (name=value, or name file NAME TYPE SIZE); GET
// /carcheck/received/<part> gives the bytes of one of its parts.
void addInspectionRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/carcheck/carcheck_up_proc_cs.html"), QHttpServerRequest::Method::Post,
                 QStringLiteral("photoupload"), [](const QHttpServerRequest &request, const QJsonObject &) {
                     QList<FormData::Part> parts;
                     if (!FormData::parseMultipart(request.value("Content-Type"), request.body(), &parts))
                         return Reply::text("not a multipart form", 400);
                     lastUpload() = parts;
                     return Reply::text(listing(parts));
                 });
    server.route(QStringLiteral("/carcheck/received"), QHttpServerRequest::Method::Get,
                 QStringLiteral("photoreceived"), [](const QHttpServerRequest &, const QJsonObject &) {
                     return Reply::text(listing(lastUpload()));
                 });
    for (const char *name : {"wCarCheckNo", "wCompanyCode", "wPhotoFlag", "upFile1", "upFile2"}) {
        const QString part = QLatin1String(name);
        server.route(QStringLiteral("/carcheck/received/") + part, QHttpServerRequest::Method::Get,
                     QStringLiteral("photoreceived"),
                     [part](const QHttpServerRequest &, const QJsonObject &) {
                         for (const FormData::Part &p : lastUpload())
                             if (p.name == part) {
                                 Reply reply = Reply::text(p.data);
                                 reply.contentType = QByteArrayLiteral("application/octet-stream");
                                 return reply;
                             }
                         return Reply::text("no such part", 404);
                     });
    }
}
