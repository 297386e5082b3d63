#include "platform/SystemCa.h"

#include <QDir>

QString SystemCaDirectory()
{
    static const QString directory = [] {
        static const char *const candidates[] = {"/etc/ssl/certs", "/etc/pki/tls/certs"};
        for (const char *c : candidates) {
            const QDir dir(QString::fromLatin1(c));
            // Hashed names: 8 hex digits, a dot and a number ("9d5a4a22.0").
            if (!dir.entryList({QStringLiteral("????????.[0-9]")}, QDir::Files | QDir::System).isEmpty())
                return dir.path();
        }
        return QString();
    }();
    return directory;
}
