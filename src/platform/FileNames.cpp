#include "platform/FileNames.h"

#include <QList>

namespace FileNames {
namespace {

// The longest name the file systems take, in bytes of UTF-8.
constexpr qsizetype MaxNameBytes = 255;
// A longer ending is no extension worth keeping.
constexpr qsizetype MaxExtensionBytes = 32;

// Control characters and the marks that reorder the text around them (a right-to-left override shows
// "서식\u202Etxt.exe" as "서식exe.txt").
bool isStripped(char32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    if (c == 0x061c || c == 0x200e || c == 0x200f)
        return true;
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// name cut, at whole characters, to at most bytes of UTF-8.
QString cutToBytes(const QString &name, qsizetype bytes)
{
    qsizetype used = 0;
    QString out;
    for (const char32_t c : name.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        used += ch.toUtf8().size();
        if (used > bytes)
            break;
        out += ch;
    }
    return out;
}

// "." and ".." name the folder itself or the one above it: no file name.
QString notDots(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

// clean cut to MaxNameBytes, shortening the part before the extension.
QString cutName(const QString &clean)
{
    if (clean.toUtf8().size() <= MaxNameBytes)
        return clean;
    const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? clean.mid(dot) : QString();
    const qsizetype extensionBytes = extension.toUtf8().size();
    if (extension.isEmpty() || extensionBytes > MaxExtensionBytes)
        return cutToBytes(clean, MaxNameBytes).trimmed(); // a blank before the cut goes too
    return cutToBytes(clean.left(dot), MaxNameBytes - extensionBytes).trimmed() + extension;
}

} // namespace

QString plainName(const QString &suggested)
{
    QString name = suggested;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QList<char32_t> kept;
    for (const char32_t c : name.section(QLatin1Char('/'), -1).toUcs4()) {
        if (!isStripped(c))
            kept.append(c);
    }
    QString clean = QString::fromUcs4(kept.constData(), kept.size()).trimmed();
    while (clean.startsWith(QLatin1Char(':')))
        clean = clean.mid(1).trimmed();
    // The cut may leave only dots ('..' + blanks + 'x'): the name is judged after it.
    return notDots(cutName(clean));
}

QString titleStem(const QString &title)
{
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return plainName(stem);
}

bool isPlain(const QString &name)
{
    return !name.isEmpty() && plainName(name) == name;
}

} // namespace FileNames
