#include "ServiceServer.h"
#include "Services.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QUrlQuery>

#include <iconv.h>

// The inspection agencies' record services, their record pages and the maker's photo host for
// inspection photos, with one demo record per source.
//
// Scenario "carcheckfetch" (every record service):
//   "partnerOffset"  the offset of partner A's record key (12345678 when absent)
//   "records"        { number: { service: answer } }; without it, the demo records. A service not
//                    named for a number answers with its own "no record" form.
//   service          "agency", "data4", "data2", "data5", "data1", "assoc12", "data3", "partnerB",
//                    "assoc4", "partnerC", "iw", "sk", "ck"
//   answer           "record" (a record of the 2018 layout; for "sk" the maker's list form), or an
//                    object with "body" (text, sent as is), "status", "delayMs" or "redirect" (a 302
//                    to that address)
// Scenario "carcheckphoto" (photo host, GET /carcheck/<shop>/<shop>_<base>_<number>_0N.JPG):
//   "notJpeg": true answers text instead of a picture; "status" answers with that status.
namespace {

// The output buffer is ample because CP949 never needs more bytes than UTF-8 for the same text.
// When iconv_open fails, the UTF-8 bytes are returned unchanged. The iconv result is not checked,
// so the output holds whatever iconv wrote before it returned.
QByteArray toCp949(const QString &text)
{
    QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == iconv_t(-1))
        return in;
    QByteArray out(in.size() * 2 + 16, '\0');
    char *src = in.data();
    char *dst = out.data();
    size_t srcLeft = size_t(in.size());
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.resize(out.size() - qsizetype(dstLeft));
    return out;
}

// One record service as routed: its scenario key, its path, whether its body is CP949 and the body
// answered when the number has no answer for it.
struct Service
{
    const char *key;
    const char *path; // a path ending in "/" takes the number or key as its last part
    bool cp949;
    // An empty string here gives an empty body for an unknown number.
    const char *missBody;
};

// Built once on first call and then shared. The single "data" row serves data1 to data5: the route
// appends the p_cd query value to the key.
const QList<Service> &services()
{
    static const QList<Service> list{
        {"agency", "/office/rest/extchannel/OUT9003", true, "<Result><Error>-1</Error></Result>"},
        {"data", "/api/outxmldata", false, "<data><error>-1</error></data>"},
        {"assoc12", "/api/checkpaper/assoc/data/12/", false, "<data><error></error></data>"},
        {"assoc4", "/api/checkpaper/assoc/data/4/", false, "<data><error></error></data>"},
        {"iw", "/api/checkpaper/iw/data/", false, "<data><error></error></data>"},
        {"partnerB", "/api/checkpaper/data/", false, ""},
        {"partnerC", "/car/checkbook_group_xml.php", false, "<result><error>-1</error></result>"},
        {"sk", "/carcheck/sk_carcheck.php", false, "<List/>200"},
        {"ck", "/carcheck/ck_carcheck.php", false, ""},
    };
    return list;
}

// The demo numbers, one per source.
QJsonObject demoRecords()
{
    // Numbers mapped to the one service that knows each of them; every other service answers its
    // miss body for these numbers.
    const QList<QPair<const char *, const char *>> demo{
        {"6712150001", "agency"},   {"6912150002", "data4"},    {"2612150003", "data2"},
        {"2612150004", "data5"},    {"2612150005", "data1"},    {"2612150006", "assoc12"},
        {"2612150007", "data3"},    {"2612150008", "partnerB"}, {"2612150009", "assoc4"},
        {"2612150010", "partnerC"}, {"2612150011", "iw"},       {"2612150012", "sk"},
        {"2612150013", "ck"}};
    QJsonObject records;
    for (const auto &[number, service] : demo)
        records.insert(QLatin1String(number),
                       QJsonObject{{QLatin1String(service), QStringLiteral("record")}});
    return records;
}

// Reorders the first ten characters as positions 6-7, 2-5, 0-1 and 8-9, adds the offset and
// left-pads to ten digits. For example, "2612150003" becomes "0012152603", which is 12152603, plus
// 12345678 gives 24498281 and so "0024498281".
QString partnerKey(const QString &number, qint64 offset)
{
    const QString n = number.left(10);
    const QString joined = n.mid(6, 2) + n.mid(2, 4) + n.mid(0, 2) + n.mid(8, 2);
    return QString::number(joined.toLongLong() + offset).rightJustified(10, QLatin1Char('0'));
}

// The fields of a record of the 2018 layout, inspected ten days ago.
QString recordFields(const QString &number)
{
    // %2 (the check day) is used twice, for checkdate and calcdate. %3 is the last six characters
    // of the number, zero-padded (e.g. "123" becomes "000123"). The inspection period runs from
    // the check day to the day before its one-year anniversary.
    const QDate checked = QDate::currentDate().addDays(-10);
    const QString day = checked.toString(Qt::ISODate);
    return QStringLiteral(
               "<version>2018</version><checkno>%1</checkno><checkdate>%2</checkdate>"
               "<vin>KMHXX41DBMU%3</vin><modelyear>2019</modelyear><gearbox>a</gearbox><fuel>a</fuel>"
               "<distance>45210</distance><firstdate>2019-03-04</firstdate><motorform>g4fg</motorform>"
               "<inspectiondate1>%4</inspectiondate1><inspectiondate2>%5</inspectiondate2>"
               "<warrantytype>2</warrantytype><gaugestate>0</gaugestate><distancestate>2</distancestate>"
               "<vinstate>1</vinstate><tuningstate>0</tuningstate><tuningcategory>0</tuningcategory>"
               "<shistorystate>0</shistorystate><usechangestate>0</usechangestate>"
               "<recalltargetstate>0</recalltargetstate><recallfulfillmentstate></recallfulfillmentstate>"
               "<gasco>0.1</gasco><gashc>20</gashc><gassmoke>0</gassmoke>"
               "<accidentstate>0</accidentstate><repairstate>1</repairstate>"
               "<selfenginecheck>1</selfenginecheck><selfgearboxcheck>1</selfgearboxcheck>"
               "<snote>특이사항 "
               "없음</snote><checkcompany>데모성능장</checkcompany><checkbno>1234567890</checkbno>"
               "<inspector>홍길동</inspector><insurancecompanycode>5</insurancecompanycode>"
               "<checkitemcode>s001,s003,s029</checkitemcode><checkitemvalue>1,2,4</checkitemvalue>"
               "<partitemcode>s037,s043</partitemcode><partitemvalue>2,3</partitemvalue>"
               "<partstatevalue>x,w</partstatevalue><partstateposition>22,107</partstateposition>"
               "<iscalc>1</iscalc><calcdate>%2</calcdate><calccompany>데모산정사</calccompany>"
               "<calcinspector>김산정</calcinspector><calcsnote>데모 "
               "산정</calcsnote><calccompanygbn>0</calccompanygbn>"
               "<colorstate>1</colorstate><colorchange>0</colorchange><optionstatevalue>1,0,1</"
               "optionstatevalue>"
               "<exteriorstate>0</exteriorstate><interiorstate>0</interiorstate><polishstate>0</polishstate>"
               "<rcleaningstate>0</rcleaningstate><glassstate>1</glassstate>"
               "<wheelstatevalue>0,1,0,0,1</wheelstatevalue><tirestatevalue>0,0,0,0,0</tirestatevalue>"
               "<baseitemstatevalue>1,0,1,0</baseitemstatevalue>"
               "<calcitemcode>p060,p001,p076</calcitemcode><calcitemvalue>10000,20000,30000</calcitemvalue>"
               "<calcbigolist><item><code>m060</code><bigo>엔진 양호</bigo></item></calcbigolist>")
        .arg(number, day, number.right(6).rightJustified(6, QLatin1Char('0')),
             checked.toString(QStringLiteral("yyyy-MM-dd")),
             checked.addYears(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
}

// The record service's answer for a number (empty key: the number is not known there).
Reply answerFor(const QString &serviceKey, const QString &number, bool cp949, const char *missBody,
                const QJsonObject &scenario)
{
    // Uses the same record source as the key lookup in the route, so a key found there always
    // refers to a number present here.
    const QJsonObject records = scenario.contains(QLatin1String("records"))
                                    ? scenario.value(QLatin1String("records")).toObject()
                                    : demoRecords();
    // An empty or unknown number, or a service not named for it, yields undefined and so the miss
    // body.
    const QJsonValue answer = records.value(number).toObject().value(serviceKey);
    Reply reply;
    reply.contentType =
        cp949 ? QByteArrayLiteral("text/xml; charset=euc-kr") : QByteArrayLiteral("text/xml; charset=utf-8");
    QString body;
    // Any string answer, not only "record", produces the generated record.
    if (answer.isUndefined()) {
        body = QString::fromUtf8(missBody);
    } else if (answer.isString()) {
        body =
            serviceKey == QLatin1String("sk")
                ? QStringLiteral("<List><item>") + recordFields(number) + QStringLiteral("</item></List>200")
                : QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><data>") + recordFields(number) +
                      QStringLiteral("</data>");
    } else {
        // A number or boolean answer lands here as an empty object, giving an empty body with
        // status 200.
        const QJsonObject a = answer.toObject();
        if (a.contains(QLatin1String("redirect"))) {
            // The redirect returns before the encoding step, keeping the reply's own content type
            // and ignoring body, status and delayMs.
            reply = Reply::text("moved", 302);
            reply.headers.append({"Location", a.value(QLatin1String("redirect")).toString().toUtf8()});
            return reply;
        }
        body = a.value(QLatin1String("body")).toString();
        // Status defaults to 200 and the delay to 0 when the answer object omits them.
        reply.status = a.value(QLatin1String("status")).toInt(200);
        reply.delayMs = a.value(QLatin1String("delayMs")).toInt();
    }
    // A custom body is encoded like the generated one, so CP949 services send scenario text in
    // CP949 as well.
    reply.body = cp949 ? toCp949(body) : body.toUtf8();
    return reply;
}

// A small solid-colour picture, in one colour for photo _01 and another for _02, so the two photos
// differ.
QByteArray demoJpeg(bool front)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(front ? QColor(48, 96, 192) : QColor(192, 96, 48));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

Reply viewerPage(const QHttpServerRequest &request)
{
    // Echoes the request's query string, HTML-escaped, into the page.
    Reply reply =
        Reply::text(QStringLiteral("<html><body><h1>성능·상태점검기록부</h1><p>%1</p></body></html>")
                        .arg(request.url().query().toHtmlEscaped())
                        .toUtf8());
    reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
    return reply;
}

} // namespace

void addCarCheckFetchRoutes(ServiceServer &server)
{
    // Every record route shares this one scenario key.
    const QString key = QStringLiteral("carcheckfetch");
    for (const Service &service : services()) {
        const QString path = QLatin1String(service.path);
        // A path ending in "/" is routed with "*" appended; the number or key then comes from the
        // remaining path.
        const bool inPath = path.endsWith(QLatin1Char('/'));
        server.route(inPath ? path + QLatin1Char('*') : path, QHttpServerRequest::Method::Get, key,
                     [service, inPath, path](const QHttpServerRequest &request, const QJsonObject &scenario) {
                         const QUrlQuery query(request.url());
                         // toInteger falls back to 12345678 when partnerOffset is absent or not a
                         // number.
                         const qint64 offset =
                             scenario.value(QLatin1String("partnerOffset")).toInteger(12345678);
                         QString number;
                         QString serviceKey = QLatin1String(service.key);
                         bool cp949 = service.cp949;
                         // For "data", the key becomes "data" plus p_cd (e.g. p_cd=4 gives
                         // "data4"). Only p_cd 4 is CP949, whatever the row says.
                         if (serviceKey == QLatin1String("data")) {
                             const QString pcd = query.queryItemValue(QStringLiteral("p_cd"));
                             serviceKey += pcd;
                             cp949 = pcd == QLatin1String("4");
                             number = query.queryItemValue(QStringLiteral("check_no"), QUrl::FullyDecoded);
                         } else if (serviceKey == QLatin1String("agency")) {
                             number = query.queryItemValue(QStringLiteral("CHECK_NO"), QUrl::FullyDecoded);
                         } else if (serviceKey == QLatin1String("partnerC")) {
                             number = query.queryItemValue(QStringLiteral("checkSrno"), QUrl::FullyDecoded);
                         } else if (serviceKey == QLatin1String("sk") || serviceKey == QLatin1String("ck")) {
                             number = query.queryItemValue(QStringLiteral("wCarCheckNo"), QUrl::FullyDecoded);
                         } else if (inPath) {
                             // The part after the registered prefix, e.g.
                             // "/api/checkpaper/data/2612150008" gives "2612150008".
                             const QString last = request.url().path().mid(path.size());
                             if (serviceKey == QLatin1String("partnerB")) {
                                 number = last;
                             } else {
                                 // Partner A addresses a record by its key: find the number it stands for.
                                 const QJsonObject records =
                                     scenario.contains(QLatin1String("records"))
                                         ? scenario.value(QLatin1String("records")).toObject()
                                         : demoRecords();
                                 // When no key matches, number stays empty and answerFor sends the
                                 // miss body; when several match, the last one in key order wins.
                                 for (const QString &n : records.keys())
                                     if (partnerKey(n, offset) == last)
                                         number = n;
                             }
                         }
                         // serviceKey and cp949 are the values adjusted above, not necessarily the
                         // row's.
                         return answerFor(serviceKey, number, cp949, service.missBody, scenario);
                     });
    }
    // The viewer pages share scenario key "carcheckviewer", ignore the scenario, and all answer
    // the same escaped-query page.
    for (const char *page : {"/view/carinfo", "/Service/CheckPaper", "/office/rest/extservice/OUT4511",
                             "/car/checkbook_group.php", "/Service/JohabCheckPaper",
                             "/Service/IWJohabCheckPaper", "/ipe/ipe_car.php"})
        server.route(
            QLatin1String(page), QHttpServerRequest::Method::Get, QStringLiteral("carcheckviewer"),
            [](const QHttpServerRequest &request, const QJsonObject &) { return viewerPage(request); });

    // Registered after the photo upload's exact routes under /carcheck/.
    server.route(QStringLiteral("/carcheck/*"), QHttpServerRequest::Method::Get,
                 QStringLiteral("carcheckphoto"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     // Only the last path segment matters; the shop and number parts of the name
                     // are not checked.
                     const QString name = request.url().path().section(QLatin1Char('/'), -1);
                     const bool front = name.endsWith(QLatin1String("_01.JPG"));
                     // Any name other than a _01 or _02 photo gets 404 before the scenario is
                     // consulted.
                     if (!front && !name.endsWith(QLatin1String("_02.JPG")))
                         return Reply::text("not found", 404);
                     if (scenario.value(QLatin1String("notJpeg")).toBool())
                         return Reply::text("<html>no picture</html>");
                     // Reply::text builds the reply from the bytes; the content type is then
                     // replaced so the body is served as a JPEG.
                     Reply reply = Reply::text(demoJpeg(front));
                     reply.contentType = QByteArrayLiteral("image/jpeg");
                     return reply;
                 });
}
