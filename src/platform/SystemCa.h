#pragma once

#include <QString>

// The system's hashed CA directory (OpenSSL's c_rehash layout: $SSL_CERT_DIR, else /etc/ssl/certs on
// Debian), or empty when there is none. A TLS client that names it looks up only the issuer it needs,
// where a CA bundle is read and parsed whole for every connection.
QString SystemCaDirectory();
