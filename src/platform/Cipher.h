#pragma once

#include <QString>

// The string cipher of stored resident numbers and passwords. Settings come from pelmora.conf
// [cipher] (key, prefix, suffix); every call derives key and IV afresh, so equal texts give equal
// results. Plaintexts, keys and affixes are never logged.

// AES-256 under the program's own conventions; the result is Base64 (RFC 4648, with padding).
QString EncryptText(const QString &plainText);
// The inverse; garbage in gives garbage out, and 3 or fewer decoded bytes give an empty text.
QString DecryptText(const QString &cipherText);

// Checks the affixes (2 and 1 single-byte characters); *error names the setting, never its value.
bool CipherSettingsValid(QString *error);
