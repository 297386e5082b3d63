/*
 * Holds the listing editors' rules that need no window: the photo page's request key and address,
 * and the car-code check on a save. PhotoKeyFromSettings reads the two fixed key pieces from
 * AppConfig and passes them to PhotoKey. Its result then goes as wKey into PhotoPageUrl.
 */
#include "records/UOnCarRules.h"

#include "platform/AppConfig.h"
#include "platform/Digest.h"

#include <QUrlQuery>

namespace OnCar {

// The pieces are joined with nothing between them. Only the separator setting stands between the
// day and the dealer number.
QString PhotoKey(const QString &demoNo, const QString &keyWord, const QDate &day, const QString &separator,
                 const QString &shopNo, const QString &empNo)
{
    if (keyWord.isEmpty() || separator.isEmpty())
        return {};
    const QString text =
        demoNo + keyWord + day.toString(QStringLiteral("yyyyMMdd")) + separator + shopNo + empNo;
    return Md5HexLower(Md5OfAnsiText(text));
}

QString PhotoKeyFromSettings(const QString &demoNo, const QDate &day, const QString &shopNo,
                             const QString &empNo)
{
    return PhotoKey(demoNo, AppConfig::value(QStringLiteral("photo"), QStringLiteral("key_word")), day,
                    AppConfig::value(QStringLiteral("photo"), QStringLiteral("key_separator")), shopNo,
                    empNo);
}

QUrl PhotoPageUrl(const QString &host, const QString &page, const QString &demoNo, const QString &shopNo,
                  const QString &empNo, const QString &key)
{
    // Surrounding spaces are trimmed, and every trailing slash is removed in the loop below. So
    // "host", "host/" and "host//" all give a single "/" before car_admin.
    QString base = host.trimmed();
    if (base.isEmpty() || key.isEmpty())
        return {};
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/car_admin/") + page);
    QUrlQuery query;
    // The three numbers are percent-encoded before addQueryItem. The key is added as PhotoKey
    // returned it.
    query.addQueryItem(QStringLiteral("wDemoNo"), QString::fromLatin1(QUrl::toPercentEncoding(demoNo)));
    query.addQueryItem(QStringLiteral("wShopNo"), QString::fromLatin1(QUrl::toPercentEncoding(shopNo)));
    query.addQueryItem(QStringLiteral("wEmpNo"), QString::fromLatin1(QUrl::toPercentEncoding(empNo)));
    query.addQueryItem(QStringLiteral("wKey"), key);
    url.setQuery(query);
    return url;
}

bool CarCodeAccepted(const QString &carCode, const QString &state)
{
    // Only a code that trims to exactly "0" is refused, and only outside "원부". "00" passes.
    return carCode.trimmed() != u"0" || state == u"원부";
}

} // namespace OnCar
