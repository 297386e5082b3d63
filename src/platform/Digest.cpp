/*
 * Hashes text as MD5 over its code-page-949 bytes with OpenSSL's one-shot EVP_Digest, and formats
 * a digest as hex.
 */
#include "platform/Digest.h"

#include "platform/Codepage.h"

#include <openssl/evp.h>

QByteArray Md5OfAnsiText(const QString &text)
{
    const QByteArray bytes = Codepage::toCp949(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    // Returns an empty array when OpenSSL reports failure.
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &digestLen, EVP_md5(), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest), int(digestLen));
}

QString Md5HexLower(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}
