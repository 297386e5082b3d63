/*
 * Prepares and checks plate text. PlateText composes it to NFC, and PlateRefusal walks its code
 * points through PlateChar and names the first one that is not a digit, a Hangul syllable or a
 * blank.
 */
#include "lib/Plates.h"

#include <QList>
#include <QStringView>

QString PlateText(const QString &typed)
{
    return typed.normalized(QString::NormalizationForm_C);
}

namespace {
bool PlateChar(char32_t c)
{
    // Only precomposed syllables count, so uncomposed jamo are refused.
    if ((c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uAC00' && c <= U'\uD7A3'))
        return true;
    if (c >= U'\t' && c <= U'\r')
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}
} // namespace

QString PlateRefusal(const QString &plate)
{
    // The code point is printed in hex padded to four digits, so 'A' is named U+0041.
    for (const char32_t c : QStringView(plate).toUcs4()) {
        if (!PlateChar(c))
            return QStringLiteral("차량번호 [%1]에 번호판에 없는 문자(U+%2)가 있습니다.")
                .arg(plate,
                     QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    return {};
}
