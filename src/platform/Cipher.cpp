/*
 * Encrypts and decrypts texts with AES-256 keyed from the [cipher] settings. A text is wrapped in
 * the configured prefix and suffix and converted to CP949. It is then run through CBC over its
 * whole 16-byte blocks, with a keystream over the tail, and Base64-encoded. Decryption reverses
 * these steps and cuts the affixes off by length. Each call builds a fresh BlockCipher, so the key
 * and IV are always derived from the settings current at that moment.
 */
#include "platform/Cipher.h"

#include "platform/AppConfig.h"
#include "platform/Codepage.h"

#include <QByteArray>
#include <cstring>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {
// AES works on 16-byte blocks, and the chaining value, the IV and the tail keystream are all this
// size.
constexpr int BlockSize = 16;

// This is read on every call. When [cipher] key is missing, the built-in fallback is used instead.
QString keyText()
{
    return AppConfig::value(QStringLiteral("cipher"), QStringLiteral("key"), QStringLiteral("Zemvo&!"));
}
// Both affixes default to empty. CipherSettingsValid demands 2 and 1 single-byte characters, which
// is what the fixed cut in DecryptText assumes.
QString prefixText()
{
    return AppConfig::value(QStringLiteral("cipher"), QStringLiteral("prefix"));
}
QString suffixText()
{
    return AppConfig::value(QStringLiteral("cipher"), QStringLiteral("suffix"));
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Single AES-256 blocks in both directions, plus the chaining conventions built on them.
class BlockCipher
{
public:
    // Builds two ECB contexts without padding, one per direction, so that each update turns
    // exactly one block into one block. The chaining is done by hand in run.
    BlockCipher()
        : m_enc(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free), m_dec(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free)
    {
        // Key: the first 32 bytes of SHA-512 over the key text's ANSI bytes.
        const QByteArray keyBytes = Codepage::toCp949(keyText());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLen = 0;
        // The chain stops at the first step that fails, which leaves m_ok false and makes both
        // public functions return an empty text.
        const bool keyed =
            m_enc && m_dec &&
            EVP_Digest(keyBytes.constData(), size_t(keyBytes.size()), digest, &digestLen, EVP_sha512(),
                       nullptr) == 1 &&
            digestLen == 64 &&
            EVP_EncryptInit_ex(m_enc.get(), EVP_aes_256_ecb(), nullptr, digest, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(m_enc.get(), 0) == 1 &&
            EVP_DecryptInit_ex(m_dec.get(), EVP_aes_256_ecb(), nullptr, digest, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_padding(m_dec.get(), 0) == 1;
        // The digest is wiped whether or not keying succeeded.
        OPENSSL_cleanse(digest, sizeof digest);
        // The initial vector is the encryption of a zero block.
        const unsigned char zero[BlockSize] = {};
        // The IV comes only from the key, so equal plaintexts under equal settings give equal
        // ciphertexts.
        m_ok = keyed && encryptBlock(zero, m_iv);
    }

    bool ok() const { return m_ok; }

    // CBC over the whole blocks; the tail (1 to 15 bytes) is XORed with E(chaining value) both ways.
    bool run(QByteArray &data, bool encrypt)
    {
        unsigned char chain[BlockSize];
        memcpy(chain, m_iv, BlockSize);
        auto *bytes = reinterpret_cast<unsigned char *>(data.data());
        // This rounds the size down to whole blocks. For example, 21 bytes give whole = 16 with a
        // 5-byte tail, and 7 bytes give whole = 0, so the tail is ciphered with E(IV).
        const qsizetype whole = data.size() / BlockSize * BlockSize;
        for (qsizetype pos = 0; pos < whole; pos += BlockSize) {
            unsigned char *block = bytes + pos;
            unsigned char out[BlockSize];
            // In encryption, the plaintext is XORed with the previous ciphertext block (or the IV)
            // before it is enciphered, and the result becomes the next chaining value.
            if (encrypt) {
                for (int i = 0; i < BlockSize; ++i)
                    block[i] ^= chain[i];
                if (!encryptBlock(block, out))
                    return false;
                memcpy(chain, out, BlockSize);
            } else {
                if (!decryptBlock(block, out))
                    return false;
                for (int i = 0; i < BlockSize; ++i)
                    out[i] ^= chain[i];
                memcpy(chain, block, BlockSize);
            }
            memcpy(block, out, BlockSize);
        }
        // XOR with E(chain) is its own inverse, so both directions do the same thing here, and the
        // output keeps the input's length with no padding.
        if (whole < data.size()) {
            unsigned char stream[BlockSize];
            if (!encryptBlock(chain, stream))
                return false;
            for (qsizetype pos = whole; pos < data.size(); ++pos)
                bytes[pos] ^= stream[pos - whole];
        }
        return true;
    }

private:
    bool encryptBlock(const unsigned char *in, unsigned char *out)
    {
        return cryptBlock(m_enc.get(), in, out);
    }
    bool decryptBlock(const unsigned char *in, unsigned char *out)
    {
        return cryptBlock(m_dec.get(), in, out);
    }

    static bool cryptBlock(EVP_CIPHER_CTX *ctx, const unsigned char *in, unsigned char *out)
    {
        int outLen = 0;
        // Without padding, one block in must give exactly 16 bytes out, and anything else counts
        // as failure.
        return EVP_CipherUpdate(ctx, out, &outLen, in, BlockSize) == 1 && outLen == BlockSize;
    }

    CipherCtx m_enc;
    CipherCtx m_dec;
    unsigned char m_iv[BlockSize] = {};
    bool m_ok = false;
};

// This accepts only UTF-16 units below 0x80, so that each character is exactly one CP949 byte and
// the fixed byte offsets in DecryptText line up.
bool isSingleByte(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
} // namespace

QString EncryptText(const QString &plainText)
{
    BlockCipher cipher;
    if (!cipher.ok())
        return {};
    // The affixes are added before the CP949 conversion, so they are enciphered together with the
    // text.
    QByteArray data = Codepage::toCp949(prefixText() + plainText + suffixText());
    if (!cipher.run(data, true))
        return {};
    return QString::fromLatin1(data.toBase64());
}

QString DecryptText(const QString &cipherText)
{
    if (cipherText.isEmpty())
        return {};
    // Characters outside the Base64 alphabet are skipped, not rejected.
    QByteArray data = QByteArray::fromBase64(Codepage::toCp949(cipherText));
    // Three or fewer bytes leave nothing between the 2-byte prefix and the 1-byte suffix.
    if (data.size() <= 3)
        return {};
    BlockCipher cipher;
    // After this, the bytes from index 2 up to the last byte are kept. For example, 10 decoded
    // bytes give bytes 2 to 8, which is 7 bytes.
    if (!cipher.ok() || !cipher.run(data, false))
        return {};
    // The affixes are dropped whatever they hold.
    return Codepage::fromCp949(data.mid(2, data.size() - 3));
}

bool CipherSettingsValid(QString *error)
{
    // Stores the message when a slot was given and returns false, so each check can end in a
    // single return.
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QString prefix = prefixText();
    if (prefix.size() != 2 || !isSingleByte(prefix))
        return fail(
            QStringLiteral("pelmora.conf [cipher] prefix 설정은 영문·숫자·기호(ASCII) 2자여야 합니다."));
    const QString suffix = suffixText();
    if (suffix.size() != 1 || !isSingleByte(suffix))
        return fail(
            QStringLiteral("pelmora.conf [cipher] suffix 설정은 영문·숫자·기호(ASCII) 1자여야 합니다."));
    return true;
}
