#pragma once

#include <QString>

// The association database that a login id selects; empty for an id that names none.
QString AssociationDatabase(const QString &govId);

enum class SqlTls;

// TLS to the database server from pelmora.conf: [server] tls (off, required, verify; verify when
// unset) and [server] ca_file (verify only; empty: the system CAs). False, with a message naming
// the setting, when they cannot be used; *mode is then Verify, so nothing falls back to clear text.
bool ServerTlsSettings(SqlTls *mode, QString *caFile, QString *error = nullptr);
