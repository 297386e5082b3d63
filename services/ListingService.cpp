#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QUrlQuery>

// The receivers of the record windows' one-way posts. Each answers a short text for a form body
// holding its fields and 400 otherwise; the request log keeps the body as sent.
//   POST /data.php                        listing sync (scenario key "listing")
//   POST /car/demo.php                    complex listing sync ("complexlisting")
//   POST /api/Johab/setSaleCar/DG         partner sale registration ("partnerregistry")
// "status" and "delayMs" of a key give failures and time-outs.
// The listing editor's photo pages on the photo host:
//   GET /car_admin/cs_photo_up.html        one photo ("listingphoto")
//   GET /car_admin/cs_photo_muti_up.html   several photos ("listingphoto")
// answer a demo upload page for a query with wDemoNo, wShopNo, wEmpNo and wKey, 400 otherwise. The
// key is not checked: the stand-in does not hold the key word.
namespace {

RouteHandler photoPage(const QString &title)
{
    return [title](const QHttpServerRequest &request, const QJsonObject &) {
        const QUrlQuery query = request.query();
        for (const char *name : {"wDemoNo", "wShopNo", "wEmpNo", "wKey"}) {
            if (!query.hasQueryItem(QLatin1String(name)))
                return Reply::text(QByteArrayLiteral("missing ") + name, 400);
        }
        const QString demoNo = query.queryItemValue(QStringLiteral("wDemoNo")).toHtmlEscaped();
        const QString page =
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                           "<body style=\"font-family:sans-serif\"><h3>%1</h3><p>매물번호 %2</p>"
                           "<form method=\"post\" enctype=\"multipart/form-data\">"
                           "<input type=\"file\" name=\"photo\" accept=\"image/jpeg\" multiple>"
                           "<input type=\"submit\" value=\"올리기\" disabled></form>"
                           "<p>(데모: 사진은 저장되지 않습니다.)</p></body></html>")
                .arg(title, demoNo);
        Reply reply = Reply::text(page.toUtf8());
        reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
        return reply;
    };
}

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
    server.route(QStringLiteral("/car_admin/cs_photo_up.html"), QHttpServerRequest::Method::Get,
                 QStringLiteral("listingphoto"), photoPage(QStringLiteral("매물 사진 등록")));
    server.route(QStringLiteral("/car_admin/cs_photo_muti_up.html"), QHttpServerRequest::Method::Get,
                 QStringLiteral("listingphoto"), photoPage(QStringLiteral("매물 사진 여러 장 등록")));
}
