/*
 * Serves a fixed HTML start page at one GET path, with the query's wGovNo value placed in its
 * text.
 */
#include "ServiceServer.h"
#include "Services.h"

// GET /main/index.html?wGovNo=NN: the association's start page shown inside the main window.
void addStartPageRoutes(ServiceServer &server)
{
    server.route(
        QStringLiteral("/main/index.html"), QHttpServerRequest::Method::Get, QStringLiteral("startpage"),
        [](const QHttpServerRequest &request, const QJsonObject &) {
            // The value is HTML-escaped before arg() inserts it, so markup in the query shows as
            // text. A missing wGovNo gives an empty string.
            const QString gov = request.query().queryItemValue(QStringLiteral("wGovNo")).toHtmlEscaped();
            const QString page =
                QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>조합</title>"
                               "<style>body{font-family:NanumGothic,sans-serif;background:#f4f7fb;"
                               "color:#234;margin:40px}h1{font-size:26px}</style></head><body>"
                               "<h1>자동차매매사업조합 매매관리시스템</h1>"
                               "<p>조합번호 %1 회원 상사의 시작 화면입니다.</p></body></html>")
                    .arg(gov);
            Reply reply = Reply::text(page.toUtf8());
            // Reply::text sets a plain-text content type, and the page needs text/html to be
            // rendered as HTML.
            reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
            return reply;
        });
}
