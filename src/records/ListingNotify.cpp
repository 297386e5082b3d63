/*
 * Sends one-way form posts to outside services after a car record changes. Each public post
 * function builds its URL from a [hosts] key with hostUrl and passes its fields to postAndForget,
 * which posts with fixed headers and the euc-kr content encoding, writes a failure to the log and
 * returns nothing, so callers cannot tell how a post went. The two Wanted functions decide from
 * complex and association codes whether a caller sends the complex listing sync and the partner
 * registration.
 */
#include "records/ListingNotify.h"

#include "data/Dealer.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Http.h"

namespace {

// The base URL of a [hosts] setting joined with path by one "/"; empty when it is not set.
QString hostUrl(const QString &key, const QString &path)
{
    // A key with no value gives an empty URL, and postAndForget then sends nothing.
    QString base = AppConfig::value(QStringLiteral("hosts"), key).trimmed();
    if (base.isEmpty())
        return {};
    // Every trailing "/" is removed, so a base ending in "//" joined with "/data.php?" still has a
    // single slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

// One post whose outcome is dropped: the receivers' replies mean nothing to the program and a failure
// must not reach the window that saved; it is written to the program's log as what.
void postAndForget(const QString &what, const QString &url, const Http::FormFields &fields)
{
    if (url.isEmpty())
        return;
    Http::Options options;
    options.followRedirects = true;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    options.headers = {
        {QByteArrayLiteral("Accept"),
         QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")},
        {QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)")}};
    const Http::Result result = Http::postForm(url, fields, options);
    // A failure is logged under what and goes no further; a success is not looked at.
    if (!result.ok)
        Http::logFailure(what, url, result);
}

} // namespace

void ListingSync(const QString &demoNo)
{
    // demoNo is sent as given, even when it is empty.
    postAndForget(QStringLiteral("listing notice"),
                  hostUrl(QStringLiteral("api"), QStringLiteral("/data.php?")),
                  {{QStringLiteral("gbn"), QStringLiteral("Demo")},
                   {QStringLiteral("comcode"), QStringLiteral("biz")},
                   {QStringLiteral("demono"), demoNo}});
}

void ComplexListingSync(const Dealer &dealer, const QString &goodNo)
{
    postAndForget(QStringLiteral("complex listing notice"),
                  hostUrl(QStringLiteral("api"), QStringLiteral("/car/demo.php?")),
                  {{QStringLiteral("wGoodNo"), goodNo}, {QStringLiteral("wGovNo"), dealer.govNo}});
}

void PartnerSaleRegistration(const Dealer &dealer, const QString &oldCarNo, const QString &jesiModelName,
                             const QString &buyGbn)
{
    // Dashes are removed from the business number, so "123-45-67890" is sent as "1234567890".
    QString bizNo = dealer.workNo;
    bizNo.remove(QLatin1Char('-'));
    // The complex number and name are fixed texts, whatever the dealer's own complex is; the sale
    // date is Clock's today as yyyyMMdd.
    postAndForget(QStringLiteral("partner sale registration"),
                  hostUrl(QStringLiteral("partner_registry"), QStringLiteral("/api/Johab/setSaleCar/DG?")),
                  {{QStringLiteral("danjiNo"), QStringLiteral("69")},
                   {QStringLiteral("danjiName"), QStringLiteral("대구M월드")},
                   {QStringLiteral("sangsaBizNo"), bizNo},
                   {QStringLiteral("sangsaName"), dealer.shopName},
                   {QStringLiteral("carNo"), oldCarNo},
                   {QStringLiteral("carName"), jesiModelName},
                   {QStringLiteral("kind"), buyGbn},
                   {QStringLiteral("saleDate"), Clock::today().toString(QStringLiteral("yyyyMMdd"))}});
}

bool ComplexListingSyncWanted(const Dealer &dealer, const QString &danjiNo)
{
    // Either condition is enough. Here the complex comes from the caller, while
    // PartnerSaleRegistrationWanted reads dealer.danjiNo.
    return danjiNo == QLatin1String("268") || dealer.govNo == QLatin1String("99");
}

bool PartnerSaleRegistrationWanted(const Dealer &dealer)
{
    return dealer.danjiNo == QLatin1String("69") || dealer.govNo == QLatin1String("99");
}
