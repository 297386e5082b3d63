#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>
#include <QUrlQuery>
#include <QXmlStreamWriter>

// POST juso.php: the address search. Form field "keyword"; query "currentPage" (empty: 1) and
// "countPerPage" (empty: 10, at most 100). The XML reply holds the common header first, then one
// <juso> element per address of the page.
//
// Scenario "juso":
//   totalCount   number of matches (default: a number made from the keyword)
//   errorCode    header code (default "0"); anything else answers no addresses
//   errorMessage header message
//   pageRows     at most this many addresses per page (a short page)
//   omit         names of address elements left out of every address
//   reply        "text" answers a body that is not XML
//   nestDepth    an element nested this deep follows the header (a hostile reply)
//   padBytes     an element holding this many bytes of text follows the header (an oversized reply)
//   totalText    the header's totalCount as this text, whatever the page holds
namespace {

struct Area
{
    const char *si;
    const char *sgg;
    const char *emd;
    const char *li;
};

// clang-format off
const Area Areas[] = {
    {"서울특별시", "중구", "태평로1가", ""},
    {"서울특별시", "종로구", "청운동", ""},
    {"서울특별시", "강남구", "역삼동", ""},
    {"서울특별시", "마포구", "서교동", ""},
    {"경기도", "양평군", "양평읍", "양근리"},
};
// clang-format on

int positiveInt(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

int demoCount(const QString &keyword)
{
    int sum = 0;
    for (const QChar ch : keyword)
        sum += ch.unicode();
    return 3 + sum % 248;
}

void writeAddress(QXmlStreamWriter &xml, const QString &keyword, int index, const QStringList &omit)
{
    const Area &a = Areas[index % int(std::size(Areas))];
    const QString si = QString::fromUtf8(a.si);
    const QString sgg = QString::fromUtf8(a.sgg);
    const QString emd = QString::fromUtf8(a.emd);
    const QString li = QString::fromUtf8(a.li);
    const QString mainNo = QString::number(1 + index % 900);
    const QString subNo = index % 3 == 0 ? QStringLiteral("0") : QString::number(1 + index % 3);
    const QString part1 = si + u' ' + sgg + u' ' + keyword + u' ' + QString::number(index + 1);
    const QString part2 = u'(' + emd + u')';
    const QString area =
        li.isEmpty() ? si + u' ' + sgg + u' ' + emd : si + u' ' + sgg + u' ' + emd + u' ' + li;
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("roadAddr"), part1 + u' ' + part2},
        {QStringLiteral("roadAddrPart1"), part1},
        {QStringLiteral("roadAddrPart2"), part2},
        {QStringLiteral("jibunAddr"), area + u' ' + mainNo + (subNo == u"0" ? QString() : u'-' + subNo)},
        {QStringLiteral("zipNo"), QString::number(1000 + (index * 7) % 63000).rightJustified(5, u'0')},
        {QStringLiteral("rnMgtSn"), QString::number(111403000000LL + index)},
        {QStringLiteral("siNm"), si},
        {QStringLiteral("sggNm"), sgg},
        {QStringLiteral("emdNm"), emd},
        {QStringLiteral("liNm"), li},
        {QStringLiteral("lnbrMnnm"), mainNo},
        {QStringLiteral("lnbrSlno"), subNo},
    };
    xml.writeStartElement(QStringLiteral("juso"));
    for (const auto &[name, value] : fields) {
        if (!omit.contains(name))
            xml.writeTextElement(name, value);
    }
    xml.writeEndElement();
}

Reply search(const QHttpServerRequest &request, const QJsonObject &scenario)
{
    if (scenario.value(QLatin1String("reply")).toString() == u"text")
        return Reply::text(QStringLiteral("서비스 점검 중입니다.").toUtf8());

    const QString keyword =
        FormData::value(FormData::parseUrlEncoded(request.body()), QStringLiteral("keyword"));
    const FormData::Fields query =
        FormData::parseUrlEncoded(request.url().query(QUrl::FullyEncoded).toLatin1());
    const int page = positiveInt(FormData::value(query, QStringLiteral("currentPage")), 1);
    const int perPage = qMin(positiveInt(FormData::value(query, QStringLiteral("countPerPage")), 10), 100);

    QString errorCode = QStringLiteral("0");
    QString errorMessage = QStringLiteral("정상");
    if (keyword.trimmed().isEmpty()) {
        errorCode = QStringLiteral("E0005");
        errorMessage = QStringLiteral("검색어가 입력되지 않았습니다.");
    }
    errorCode = scenario.value(QLatin1String("errorCode")).toString(errorCode);
    errorMessage = scenario.value(QLatin1String("errorMessage")).toString(errorMessage);
    const bool success = errorCode == u"0";
    const int total = success ? scenario.value(QLatin1String("totalCount")).toInt(demoCount(keyword))
                              : scenario.value(QLatin1String("totalCount")).toInt(0);

    const int first = (page - 1) * perPage;
    int rows = success ? qBound(0, total - first, perPage) : 0;
    if (scenario.contains(QLatin1String("pageRows")))
        rows = qMin(rows, scenario.value(QLatin1String("pageRows")).toInt());
    QStringList omit;
    for (const QJsonValue &v : scenario.value(QLatin1String("omit")).toArray())
        omit << v.toString();

    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("results"));
    xml.writeStartElement(QStringLiteral("common"));
    xml.writeTextElement(QStringLiteral("totalCount"),
                         scenario.value(QLatin1String("totalText")).toString(QString::number(total)));
    xml.writeTextElement(QStringLiteral("currentPage"), QString::number(page));
    xml.writeTextElement(QStringLiteral("countPerPage"), QString::number(perPage));
    xml.writeTextElement(QStringLiteral("errorCode"), errorCode);
    xml.writeTextElement(QStringLiteral("errorMessage"), errorMessage);
    xml.writeEndElement();
    const int depth = qBound(0, scenario.value(QLatin1String("nestDepth")).toInt(), 1000000);
    for (int d = 0; d < depth; ++d)
        xml.writeStartElement(QStringLiteral("juso"));
    for (int d = 0; d < depth; ++d)
        xml.writeEndElement();
    const qint64 pad = qBound<qint64>(0, scenario.value(QLatin1String("padBytes")).toInteger(), 64LL << 20);
    if (pad > 0)
        xml.writeComment(QStringLiteral("pad"));
    for (int r = 0; r < rows; ++r)
        writeAddress(xml, keyword, first + r, omit);
    xml.writeEndElement();
    xml.writeEndDocument();
    // Filled in afterwards: the writer would take seconds to escape that much text.
    if (pad > 0) {
        const qsizetype at = body.indexOf("<!--pad-->");
        QByteArray padded;
        padded.reserve(body.size() + pad + 16);
        padded.append(body.left(at)).append("<pad>").append(qsizetype(pad), 'x').append("</pad>");
        padded.append(body.mid(at + 10));
        body = padded;
    }
    return Reply::xml(body);
}

} // namespace

void addJusoRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/juso.php"), QHttpServerRequest::Method::Post, QStringLiteral("juso"),
                 search);
}
