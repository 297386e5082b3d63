#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

// The receivers of the record windows' one-way posts. Each answers a short text for a form body
// holding its fields and 400 otherwise; the request log keeps the body as sent.
//   POST /data.php                        listing sync (scenario key "listing")
//   POST /car/demo.php                    complex listing sync ("complexlisting")
//   POST /api/Johab/setSaleCar/DG         partner sale registration ("partnerregistry")
// "status" and "delayMs" of a key give failures and time-outs.
namespace {

RouteHandler receiver(QStringList required)
{
    return [required](const QHttpServerRequest &request, const QJsonObject &) {
        if (!request.value(QByteArrayLiteral("content-type")).startsWith("application/x-www-form-urlencoded"))
            return Reply::text(QByteArrayLiteral("form body expected"), 400);
        const FormData::Fields fields = FormData::parseUrlEncoded(request.body());
        for (const QString &name : required) {
            bool present = false;
            for (const auto &field : fields)
                present = present || field.first == name;
            if (!present)
                return Reply::text(QByteArrayLiteral("missing ") + name.toUtf8(), 400);
        }
        return Reply::text(QByteArrayLiteral("OK"));
    };
}

} // namespace

void addListingRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/data.php"), QHttpServerRequest::Method::Post, QStringLiteral("listing"),
                 receiver({QStringLiteral("gbn"), QStringLiteral("comcode"), QStringLiteral("demono")}));
    server.route(QStringLiteral("/car/demo.php"), QHttpServerRequest::Method::Post,
                 QStringLiteral("complexlisting"),
                 receiver({QStringLiteral("wGoodNo"), QStringLiteral("wGovNo")}));
    server.route(
        QStringLiteral("/api/Johab/setSaleCar/DG"), QHttpServerRequest::Method::Post,
        QStringLiteral("partnerregistry"),
        receiver({QStringLiteral("danjiNo"), QStringLiteral("danjiName"), QStringLiteral("sangsaBizNo"),
                  QStringLiteral("sangsaName"), QStringLiteral("carNo"), QStringLiteral("carName"),
                  QStringLiteral("kind"), QStringLiteral("saleDate")}));
}
