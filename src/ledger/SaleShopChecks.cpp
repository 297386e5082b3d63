#include "ledger/SaleShopChecks.h"

#include "platform/AppConfig.h"
#include "platform/Dialogs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace SaleShopChecks {

namespace {

// A member's text as the page writes it, without double quotes.
QString plain(const QJsonValue &value)
{
    QString text = value.isString() ? value.toString() : value.toVariant().toString();
    return text.remove(QLatin1Char('"'));
}

} // namespace

bool DepositAllows(const Http::FormFields &fields, const QString &failureMessage,
                   const QString &refusalMessage)
{
    Http::Options options;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    const Http::Result result = Http::postForm(
        Http::hostUrl(Http::Host::Api, QStringLiteral("/dg/getDeposit.php?")), fields, options);
    if (!result.ok) {
        StyledShowMessage(failureMessage);
        return false;
    }
    if (result.body.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        StyledShowMessage(failureMessage);
        return false;
    }
    const QJsonObject reply = doc.object();
    if (plain(reply.value(QLatin1String("statuscode"))) == QLatin1String("000") &&
        plain(reply.value(QLatin1String("paid"))) == QLatin1String("false")) {
        StyledShowMessage(refusalMessage);
        return false;
    }
    return true;
}

bool PartnerPaymentConfirmed(const QString &carCheckNo)
{
    QString base = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("payment_partner"));
    if (base.isEmpty())
        return true;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString number = carCheckNo;
    number.remove(QLatin1Char('-'));
    Http::Options options;
    options.followRedirects = false;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    options.headers.append(
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    const Http::Result result =
        Http::get(base + QStringLiteral("/api/CheckPaper/getPaymentConfirm/206/") + number, options);
    return !(result.ok && result.body.contains("\"Value\":0"));
}

} // namespace SaleShopChecks
