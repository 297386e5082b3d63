#include "ServiceServer.h"
#include "Services.h"

#include <QUrl>

// The association files on the download host:
//   GET /DocMail/<GovNo>/<file>      a notice's attachment (the demo attachments below, for every
//                                    association); any other name answers 404
//   GET /johapdoc/<folder>/          the folder's listing, an HTML page linking its documents
//   GET /johapdoc/<folder>/<doc>     one document of the folder
// Scenario "docmail" (attachments) and "johapdoc" (folders): only the common "status" and "delayMs".
namespace {

struct DemoFile
{
    const char *name;
    const char *text;
};

// clang-format off
const DemoFile Attachments[] = {
    {"정기총회_안내.txt",
     "정기총회 안내\r\n\r\n일시: 매년 2월 셋째 주 목요일 오후 2시\r\n장소: 조합 회관 3층 대회의실\r\n"
     "안건: 전년도 결산 승인, 올해 사업계획 및 예산 승인\r\n\r\n위임장은 총회 전날까지 조합 사무국에 내 주십시오.\r\n"},
    {"회비납부_안내.txt",
     "회비 납부 안내\r\n\r\n월정회비와 영업실적부담금은 매월 말일까지 조합 계좌로 납부해 주십시오.\r\n"},
};

const DemoFile Documents[] = {
    {"매매계약서_양식.txt", "자동차 매매계약서 (양식)\r\n\r\n매도인:\r\n매수인:\r\n차량번호:\r\n매매금액:\r\n"},
    {"조합가입신청서_양식.txt", "조합 가입 신청서 (양식)\r\n\r\n상사명:\r\n대표자:\r\n사업자등록번호:\r\n"},
};
// clang-format on

const char *const Associations[] = {"10", "11", "12", "13", "14", "16", "30", "31", "45", "55", "80", "99"};

// The fixed folders, and the names the demo configuration gives the configured ones.
const char *const Folders[] = {"daejeon", "ulsan",   "daegu", "busan",    "gyeonggi",
                               "seowon",  "donghae", "seoul", "cheongrim"};

Reply file(const DemoFile &f)
{
    Reply reply = Reply::text(QByteArray(f.text));
    reply.contentType = QByteArrayLiteral("text/plain; charset=utf-8");
    reply.headers.append({QByteArrayLiteral("Content-Disposition"), QByteArrayLiteral("attachment")});
    return reply;
}

QByteArray listing(const QString &folder)
{
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>조합 관련서식 - ") +
        folder + QStringLiteral("</title></head>\n<body><h3>조합 관련서식</h3>\n<ul>\n");
    for (const DemoFile &d : Documents) {
        const QString name = QString::fromUtf8(d.name);
        html += QStringLiteral("<li><a href=\"") + QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                QStringLiteral("\">") + name.toHtmlEscaped() + QStringLiteral("</a></li>\n");
    }
    html += QStringLiteral("</ul></body></html>\n");
    return html.toUtf8();
}

} // namespace

void addDocRoutes(ServiceServer &server)
{
    const auto get = QHttpServerRequest::Method::Get;
    for (const char *gov : Associations) {
        for (const DemoFile &f : Attachments) {
            const QString path = QStringLiteral("/DocMail/") + QLatin1String(gov) + QLatin1Char('/') +
                                 QString::fromUtf8(f.name);
            server.route(path, get, QStringLiteral("docmail"),
                         [&f](const QHttpServerRequest &, const QJsonObject &) { return file(f); });
        }
    }
    for (const char *folderName : Folders) {
        const QString folder = QString::fromLatin1(folderName);
        const QString base = QStringLiteral("/johapdoc/") + folder + QLatin1Char('/');
        server.route(base, get, QStringLiteral("johapdoc"),
                     [folder](const QHttpServerRequest &, const QJsonObject &) {
                         Reply reply = Reply::text(listing(folder));
                         reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
                         return reply;
                     });
        for (const DemoFile &d : Documents) {
            server.route(base + QString::fromUtf8(d.name), get, QStringLiteral("johapdoc"),
                         [&d](const QHttpServerRequest &, const QJsonObject &) { return file(d); });
        }
    }
}
