#pragma once

#include <QByteArray>
#include <QString>

// MD5 (RFC 1321) of the request keys that two web pages expect.

// The 16-byte digest of the text's code-page-949 bytes.
QByteArray Md5OfAnsiText(const QString &text);
// The digest as lower-case hexadecimal digits (32 for an MD5 digest).
QString Md5HexLower(const QByteArray &digest);
