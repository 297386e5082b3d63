#include "ServiceServer.h"
#include "Services.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <iconv.h>

// The maker's relay page of the inspection-record transmission: POST /new_carcheck_send.php? and
// /new_carcheck_send_test.php?, a form in CP949 (names and values percent-encoded), answered with
// document > body > result (RCEPT_DE, CNTC_RESULT_CODE, CNTC_RESULT_DTLS) in EUC-KR.
//
// Scenario "carchecksend":
//   codes      result codes answered in turn (the last one repeats); default "MSG50000"
//   detail     CNTC_RESULT_DTLS (default "정상 처리되었습니다")
//   day        RCEPT_DE (default the server's today, YYYYMMDD)
//   raw        answer this text as it stands (no XML)
//   noResult   true: the body level holds no result element
//   status, delayMs  as for every route
// GET /new_carcheck_send/received lists the posts since the start or the last
// GET /new_carcheck_send/reset: [{"path": ..., "fields": [[name, value], ...]}], the fields decoded.
namespace {

QByteArray convert(const QByteArray &in, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    QByteArray out(in.size() * 3 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.resize(out.size() - qsizetype(dstLeft));
    return out;
}

QString fromCp949(const QByteArray &bytes)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", "CP949"));
}

// One side of a form field: "+" a blank, %XX a byte, the bytes CP949.
QString decodePart(const QByteArray &part)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < part.size()) {
            bool ok = false;
            const int byte = part.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                bytes += char(byte);
                i += 2;
            } else {
                bytes += c;
            }
        } else {
            bytes += c;
        }
    }
    return fromCp949(bytes);
}

struct Post
{
    QString path;
    QList<QPair<QString, QString>> fields;
};

QList<Post> &posts()
{
    static QList<Post> list;
    return list;
}

Reply answer(const QHttpServerRequest &request, const QJsonObject &scenario)
{
    Post post;
    post.path = request.url().path();
    for (const QByteArray &pair : request.body().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        post.fields.append(
            {decodePart(eq < 0 ? pair : pair.left(eq)), eq < 0 ? QString() : decodePart(pair.mid(eq + 1))});
    }
    posts().append(post);
    const qsizetype n = posts().size();

    if (scenario.contains(QLatin1String("raw")))
        return Reply::text(scenario.value(QLatin1String("raw")).toString().toUtf8());

    const QJsonArray codes = scenario.value(QLatin1String("codes")).toArray();
    const QString code = codes.isEmpty() ? QStringLiteral("MSG50000")
                                         : codes.at(qMin<qsizetype>(n, codes.size()) - 1).toString();
    const QString day = scenario.value(QLatin1String("day"))
                            .toString(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    const QString detail =
        scenario.value(QLatin1String("detail")).toString(QStringLiteral("정상 처리되었습니다"));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"EUC-KR\"?><response><body>");
    if (!scenario.value(QLatin1String("noResult")).toBool()) {
        auto element = [](const QString &name, const QString &text) {
            return QLatin1Char('<') + name + QLatin1Char('>') + text.toHtmlEscaped() + QStringLiteral("</") +
                   name + QLatin1Char('>');
        };
        xml += QStringLiteral("<result>") + element(QStringLiteral("RCEPT_DE"), day) +
               element(QStringLiteral("CNTC_RESULT_CODE"), code) +
               element(QStringLiteral("CNTC_RESULT_DTLS"), detail) + QStringLiteral("</result>");
    }
    xml += QStringLiteral("</body></response>");
    Reply reply;
    reply.contentType = QByteArrayLiteral("text/xml; charset=euc-kr");
    reply.body = convert(xml.toUtf8(), "CP949", "UTF-8");
    return reply;
}

} // namespace

void addCarCheckRelayRoutes(ServiceServer &server)
{
    for (const char *page : {"/new_carcheck_send.php", "/new_carcheck_send_test.php"})
        server.route(QString::fromLatin1(page), QHttpServerRequest::Method::Post,
                     QStringLiteral("carchecksend"), answer);
    server.route(QStringLiteral("/new_carcheck_send/received"), QHttpServerRequest::Method::Get,
                 QStringLiteral("carchecksendreceived"), [](const QHttpServerRequest &, const QJsonObject &) {
                     QJsonArray list;
                     for (const Post &post : posts()) {
                         QJsonArray fields;
                         for (const auto &[name, value] : post.fields)
                             fields.append(QJsonArray{name, value});
                         list.append(QJsonObject{{QStringLiteral("path"), post.path},
                                                 {QStringLiteral("fields"), fields}});
                     }
                     Reply reply;
                     reply.contentType = QByteArrayLiteral("application/json");
                     reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact);
                     return reply;
                 });
    server.route(QStringLiteral("/new_carcheck_send/reset"), QHttpServerRequest::Method::Get,
                 QStringLiteral("carchecksendreceived"), [](const QHttpServerRequest &, const QJsonObject &) {
                     posts().clear();
                     return Reply::text("ok");
                 });
}
