/*
 * Converts between QString and CP949 bytes through iconv. Both directions share convert, which
 * grows its output buffer as needed. On a character it cannot convert, it writes a replacement and
 * skips one input unit instead of failing. Empty input, or an iconv that lacks an encoding, gives
 * an empty result.
 */
#include "platform/Codepage.h"

#include <QList>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {
// inUnit is how many input bytes one bad character occupies. It is 4 for UTF-32 and 1 for CP949.
QByteArray convert(const char *to, const char *from, const QByteArray &in, const QByteArray &replacement,
                   int inUnit)
{
    if (in.isEmpty())
        return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    // Twice the input plus 16 covers most conversions, and E2BIG doubles the buffer when it does
    // not.
    out.resize(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        // A call that does not return -1 has consumed all the input.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
            continue;
        }
        // Unconvertible or broken input: emit the replacement and skip one unit.
        if (dstLeft < size_t(replacement.size())) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
        }
        memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        dstLeft -= size_t(replacement.size());
        // The skip is clamped to the bytes left. A bad CP949 lead byte therefore loses only
        // itself, and the following byte is tried again.
        const size_t skip = qMin(size_t(inUnit), srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    // The buffer is cut to the bytes actually written.
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}
} // namespace

QByteArray Codepage::toCp949(const QString &text)
{
    // UTF-32 input makes one unit exactly one character, so a bad character is skipped whole.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    return convert("CP949", "UTF-32LE", in, QByteArrayLiteral("?"), 4);
}

QString Codepage::fromCp949(const QByteArray &bytes)
{
    // The replacement is U+FFFD in UTF-8.
    const QByteArray utf8 = convert("UTF-8", "CP949", bytes, QByteArrayLiteral("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}
