#include "platform/SystemCa.h"

#include <QDir>

QString SystemCaDirectory()
{
    static const QString directory = [] {
        // OpenSSL's own override first (a list like PATH), then the usual places.
        QStringList candidates =
            qEnvironmentVariable("SSL_CERT_DIR").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        candidates << QStringLiteral("/etc/ssl/certs") << QStringLiteral("/etc/pki/tls/certs");
        for (const QString &c : candidates) {
            const QDir dir(c);
            // Hashed names: 8 hex digits, a dot and a number ("9d5a4a22.0").
            if (!dir.entryList({QStringLiteral("????????.[0-9]")}, QDir::Files | QDir::System).isEmpty())
                return dir.path();
        }
        return QString();
    }();
    return directory;
}
