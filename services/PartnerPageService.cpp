#include "ServiceServer.h"
#include "Services.h"

namespace {

Reply page(const QString &title, const QString &text)
{
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                       "<body style=\"font-family:NanumGothic,sans-serif;margin:40px\">"
                       "<h1>%1</h1><p>%2</p></body></html>")
            .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    Reply reply = Reply::text(html.toUtf8());
    reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
    return reply;
}

} // namespace

// The web pages that the main window's commands open in the system browser. The demo settings give
// each site a folder of its own on this server: /toll, /association, /warranty and /partner.
void addPartnerPageRoutes(ServiceServer &server)
{
    struct Page
    {
        const char *path;
        const char *title;
        const char *text;
    };
    static const Page pages[] = {
        {"/toll/nomem/NoMemberNopaySearch.do", "미납통행료 조회", "데모: 통행료 미납 조회 화면입니다."},
        {"/association", "조합 홈페이지", "데모: 조합 소식 화면입니다."},
        {"/association/introduce/info.asp", "조합 필요서식", "데모: 조합 필요서식 화면입니다."},
        {"/warranty/bizvalley/login.php", "연장보험 로그인", "데모: 연장보험 협력사 로그인 화면입니다."},
        {"/partner", "협력사", "데모: 협력사 홈페이지입니다."},
        {"/vantor/new_carprice.html", "신차가격표", "데모: 신차 가격표 화면입니다."},
    };
    for (const Page &p : pages) {
        const QString title = QString::fromUtf8(p.title), text = QString::fromUtf8(p.text);
        server.route(
            QLatin1String(p.path), QHttpServerRequest::Method::Get, QStringLiteral("partnerpage"),
            [title, text](const QHttpServerRequest &, const QJsonObject &) { return page(title, text); });
    }
}
