#include "ServiceServer.h"
#include "Services.h"

#include <QJsonDocument>

// The dealer ledger's checks before a sale report or a document print: the maker's inspection-insurance
// deposit page and the partner's payment confirmation.
//
// Scenario "deposit": "reply" "empty" (no body) or "notjson" (a text that is no JSON object), else the
// members "statuscode" and "paid" answered as JSON (demo: "000" and "true").
// Scenario "payment": "unpaid" true answers {"Value":0}, else {"Value":1}; "redirect" true answers a
// redirect to the paid answer instead.
void addLedgerRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/dg/getDeposit.php"), QHttpServerRequest::Method::Post,
                 QStringLiteral("deposit"), [](const QHttpServerRequest &, const QJsonObject &scenario) {
                     const QString reply = scenario.value(QLatin1String("reply")).toString();
                     if (reply == QLatin1String("empty"))
                         return Reply::text(QByteArray());
                     if (reply == QLatin1String("notjson"))
                         return Reply::text(QByteArrayLiteral("<html>error</html>"));
                     return Reply::json(
                         {{QStringLiteral("statuscode"),
                           scenario.value(QLatin1String("statuscode")).toString(QStringLiteral("000"))},
                          {QStringLiteral("paid"),
                           scenario.value(QLatin1String("paid")).toString(QStringLiteral("true"))}});
                 });
    server.route(
        QStringLiteral("/api/CheckPaper/getPaymentConfirm/206/*"), QHttpServerRequest::Method::Get,
        QStringLiteral("payment"), [](const QHttpServerRequest &request, const QJsonObject &scenario) {
            if (scenario.value(QLatin1String("redirect")).toBool()) {
                Reply r = Reply::text(QByteArray(), 302);
                r.headers.append({QByteArrayLiteral("Location"),
                                  request.url().resolved(QUrl(QStringLiteral("/paid"))).toEncoded()});
                return r;
            }
            return Reply::text(scenario.value(QLatin1String("unpaid")).toBool()
                                   ? QByteArrayLiteral("{\"Value\":0}")
                                   : QByteArrayLiteral("{\"Value\":1}"));
        });
}
