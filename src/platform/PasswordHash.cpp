/*
 * Keeps the sales-manager password as a salted PBKDF2-HMAC-SHA256 hash. HashSaleMgPass draws a
 * random 16-byte salt, runs derive() 120000 times, and joins scheme, count, Base64 salt and Base64
 * hash with "$". VerifySaleMgPass reads the count and salt back from the stored text, so a value
 * made with another count still verifies.
 */
#include "platform/PasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    // Any OpenSSL failure yields an empty array, which both callers treat as failure.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}
} // namespace

bool IsProtectedSaleMgPass(const QString &stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

QString HashSaleMgPass(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    // Without random bytes no hash is made: the empty result stores nothing.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        return {};
    const QByteArray hash = derive(password, salt, kIterations);
    if (hash.isEmpty())
        return {};
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool VerifySaleMgPass(const QString &typed, const QString &stored)
{
    if (!IsProtectedSaleMgPass(stored))
        return typed == stored;
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The upper bound caps the work an edited stored count can demand.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A 32-byte hash is 44 Base64 characters; any other length is refused before deriving.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray got = derive(typed, salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return got.size() == expected.size() &&
           CRYPTO_memcmp(got.constData(), expected.constData(), size_t(got.size())) == 0;
}
