#pragma once

#include <QList>
#include <QString>

// Spellings of a plate as a clerk may type or paste them, for the server's plate rule and the intake
// window's: each with the code point its refusal names ("U+002D"; empty: a plate, taken).
struct PlateSpelling
{
    const char *name;
    QString plate;
    QString refused;
};

inline QList<PlateSpelling> PlateSpellings()
{
    return {
        {"hyphen-minus", QStringLiteral("55가-1234"), QStringLiteral("002D")},
        {"soft hyphen", QStringLiteral("55가\u00AD1234"), QStringLiteral("00AD")},
        {"hyphen U+2010", QStringLiteral("55가\u20101234"), QStringLiteral("2010")},
        {"non-breaking hyphen", QStringLiteral("55가\u20111234"), QStringLiteral("2011")},
        {"full-width hyphen-minus", QStringLiteral("55가\uFF0D1234"), QStringLiteral("FF0D")},
        {"decomposed syllable", QStringLiteral("55\u1100\u11611234"), QStringLiteral("1100")},
        {"compatibility jamo", QStringLiteral("55\u3131\u314F1234"), QStringLiteral("3131")},
        {"Hangul filler", QStringLiteral("55가\u31641234"), QStringLiteral("3164")},
        {"choseong filler", QStringLiteral("55\u115F가1234"), QStringLiteral("115F")},
        {"zero-width space", QStringLiteral("55가\u200B1234"), QStringLiteral("200B")},
        {"zero-width joiner", QStringLiteral("55가1234\u200D"), QStringLiteral("200D")},
        {"byte order mark", QStringLiteral("\uFEFF55가1234"), QStringLiteral("FEFF")},
        {"Latin letters", QStringLiteral("AB12가34"), QStringLiteral("0041")},
        {"full-width letters", QStringLiteral("ＡＢ12가34"), QStringLiteral("FF21")},
        {"plain", QStringLiteral("55가1234"), {}},
        {"region prefix", QStringLiteral("서울12가3456"), {}},
        {"region prefix with blanks", QStringLiteral("서울 12 가 3456"), {}},
        {"three-digit class", QStringLiteral("123가4567"), {}},
        {"full-width digits", QStringLiteral("５５가１２３４"), {}},
        {"no-break space", QStringLiteral("55가\u00A01234"), {}},
        {"ideographic space", QStringLiteral("55가\u30001234"), {}},
        {"em space", QStringLiteral("55가\u20031234"), {}},
        {"tab", QStringLiteral("55가\t1234"), {}},
    };
}

// The refusal of a plate holding the character of that code point, as the server and the window word it.
inline QString PlateRefusalText(const QString &plate, const QString &codePoint)
{
    return QStringLiteral("차량번호 [%1]에 번호판에 없는 문자(U+%2)가 있습니다.").arg(plate, codePoint);
}
