#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QWebEngineCertificateError>

// What the embedded browser does with a certificate error the engine reports.
//
// Only an unknown issuing authority can be accepted, and only when the chain (leaf first) verifies for
// host against the trusted CAs: the system CAs plus pelmora.conf [tls] ca_file. Every other error class
// (weak key, weak signature, expired, wrong name, revoked, ...) stays refused whatever the chain.
bool AcceptEngineCertificateError(QWebEngineCertificateError::Type type, const QList<QSslCertificate> &chain,
                                  const QString &host);

// Makes the process's default TLS configuration trust the system CAs plus [tls] ca_file. Runs once;
// later calls do nothing.
void ConfigureEngineTrust();
