/*
 * Decides the embedded browser's certificate errors by verifying the chain against the system CAs
 * plus an optional configured CA file. ConfigureEngineTrust installs that set once as the default
 * TLS configuration.
 */
#include "webengine/CertificatePolicy.h"

#include "platform/AppConfig.h"

#include <QSslConfiguration>

#include <mutex>

void ConfigureEngineTrust()
{
    static std::once_flag once;
    // Concurrent first callers wait for this to finish; later calls return at once.
    std::call_once(once, [] {
        QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
        const QString extra = AppConfig::value(QStringLiteral("tls"), QStringLiteral("ca_file")).trimmed();
        if (!extra.isEmpty())
            cas += QSslCertificate::fromPath(extra, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(cas);
        QSslConfiguration::setDefaultConfiguration(conf);
    });
}

bool AcceptEngineCertificateError(QWebEngineCertificateError::Type type, const QList<QSslCertificate> &chain,
                                  const QString &host)
{
    // Only an unknown-authority error with a chain and a host is considered; every other case is
    // refused.
    if (type != QWebEngineCertificateError::CertificateAuthorityInvalid || chain.isEmpty() || host.isEmpty())
        return false;
    // This makes sure the extra CAs are in the default configuration before verify reads it.
    ConfigureEngineTrust();
    // Checks issuer, validity dates and the name against the default configuration's CAs.
    return QSslCertificate::verify(chain, host).isEmpty();
}
