#include "ServiceServer.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The update files on the download host:
//   GET /Pelmora/<file>   every file of the folder $PELMORA_UPDATE_DIR as it was when the server
//                         started (NewProgram<version>.zip, .manifest and .manifest.sig, as
//                         scripts/make-update-archive writes them); the content is read at each
//                         request. Without the variable: none.
// Scenario "update": only the common "status" and "delayMs".
void addUpdateRoutes(ServiceServer &server)
{
    const QString dir = qEnvironmentVariable("PELMORA_UPDATE_DIR");
    if (dir.isEmpty())
        return;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        server.route(QStringLiteral("/Pelmora/") + info.fileName(), QHttpServerRequest::Method::Get,
                     QStringLiteral("update"), [path](const QHttpServerRequest &, const QJsonObject &) {
                         QFile file(path);
                         if (!file.open(QIODevice::ReadOnly))
                             return Reply::text(QByteArrayLiteral("not found"), 404);
                         Reply reply = Reply::text(file.readAll());
                         reply.contentType = QByteArrayLiteral("application/octet-stream");
                         return reply;
                     });
    }
}
