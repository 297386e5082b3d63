/*
 * Fakes the maker's vehicle-register relay and the unpaid-toll check over HTTP. addRelayRoutes
 * binds the two full and two simple relay paths to relayAnswer. relayAnswer reads the posted form
 * and takes a car object from the scenario's "cars" or from demoCar. It then answers that car's
 * status, body or raw text, or builds the XML reply with the record elements from recordFields.
 * The scenario is read again for each request, and a car entry replaces the demo car as a whole
 * rather than merging with it. toEucKr re-encodes the finished XML when a car asks for EUC-KR.
 */
#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>
#include <QXmlStreamWriter>

#include <iconv.h>

// The maker's relay pages of the vehicle register (new_basic_w.php?, new_basic_w_test.php?,
// simple_w.php?, simple_w_test.php?) and the unpaid-toll page hipass.php?.
//
// Relay: form fields CHARGER_ID, CHARGER_NM, CHARGER_IP_ADRES, VHRNO, VIN, ENTNUM,
// EMPLY_IDNTFC_CARD_NO, ENCKEY. The car is looked up by VHRNO, else by VIN. The XML reply:
// document > body > data > (result: CNTC_RESULT_CODE, CNTC_RESULT_DTLS, record) and (history: rows);
// the simple pages put two other elements before the history rows.
//
// Scenario "relay": {"cars": {"<plate or VIN>": car}}, car members:
//   status, body   answer this HTTP status with this body
//   raw            answer this text as it stands (no XML, an "Error" page)
//   link           CNTC_RESULT_CODE "MSG99999" with this CNTC_RESULT_DTLS
//   code, detail   PROCESS_IMPRTY_RESN_CODE (default "00") and its detail text
//   fields         record elements to add or replace (null leaves one out)
//   history        rows: objects of GUBUN_NM, REGIST_DE, MANAGE_NO, DTLS1, DTLS2, DTLS3
//   noRecord       true: the result level holds no record level
//   charset        "euc-kr": the body in EUC-KR, declared so; "none": no charset declared
//   delayMs        answer late
// Without a scenario the two demo cars answer (by plate or VIN); any other car gets "01".
//
// Portals: GET /portal and /portal-old answer a small page.
//
// Toll, scenario "hipass": {"<plate>": text}: the reply text (default {"result":"N"}; demo plate
// 12가3456 answers "Y").
namespace {

// Converts UTF-8 text to CP949 with iconv. When iconv cannot open that conversion, the UTF-8 bytes
// come back unchanged, so the body then does not match an EUC-KR declaration.
QByteArray toEucKr(const QString &text)
{
    const QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    // Twice the input plus slack leaves ample room: a Hangul syllable shrinks from three bytes in
    // UTF-8 to two in CP949, and ASCII stays at one byte.
    QByteArray out(in.size() * 2 + 16, '\0');
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    // iconv advances src and dst and lowers srcLeft and dstLeft as it converts, so dstLeft ends as
    // the unused tail of the buffer.
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Cutting the unused tail keeps just the converted bytes. For example, 12가3456 is 10 bytes in
    // UTF-8, so the buffer is 36; iconv leaves 28 free and the result is 8 bytes.
    out.resize(out.size() - qsizetype(dstLeft));
    return out;
}

// One row of the built-in demo table, which demoCar searches by plate or VIN.
struct DemoCar
{
    const char *plate;
    const char *vin;
    const char *name;
    const char *fom;
    // Mortgages and seizures hold counts as text and are written as MRTG_CO and SEIZR_CO. A
    // mortgage count other than "0" also gives the car its two history rows.
    const char *mortgages;
    const char *seizures;
};

// clang-format off
const DemoCar DemoCars[] = {
    {"12가3456", "KMHDEMO0000000001", "쏘나타", "DN8-2.0", "1", "1"},
    {"34나5678", "KMHDEMO0000000002", "그랜저", "GN7-2.5", "0", "0"},
};
// clang-format on

QJsonObject demoCar(const QString &key)
{
    // The key may equal either the plate or the VIN, so a lookup that sends only a VIN finds the
    // same car as one by plate.
    for (const DemoCar &c : DemoCars) {
        if (key != QString::fromUtf8(c.plate) && key != QString::fromLatin1(c.vin))
            continue;
        // The result is shaped like a scenario car, with "fields" overriding recordFields'
        // defaults. Demo car two therefore answers 그랜저 where the base record says 쏘나타.
        QJsonObject fields{{QStringLiteral("VHRNO"), QString::fromUtf8(c.plate)},
                           {QStringLiteral("VIN"), QString::fromLatin1(c.vin)},
                           {QStringLiteral("CNM"), QString::fromUtf8(c.name)},
                           {QStringLiteral("FOM_NM"), QString::fromLatin1(c.fom)},
                           {QStringLiteral("MRTG_CO"), QString::fromLatin1(c.mortgages)},
                           {QStringLiteral("SEIZR_CO"), QString::fromLatin1(c.seizures)}};
        QJsonArray history;
        // Only the first demo car has a non-zero mortgage count, so it alone answers a mortgage
        // row and a seizure row; the second answers an empty history.
        if (QString::fromLatin1(c.mortgages) != QLatin1String("0")) {
            history.append(QJsonObject{{QStringLiteral("GUBUN_NM"), QStringLiteral("저당")},
                                       {QStringLiteral("REGIST_DE"), QStringLiteral("20230115093000")},
                                       {QStringLiteral("MANAGE_NO"), QStringLiteral("1")},
                                       {QStringLiteral("DTLS1"), QStringLiteral("한빛캐피탈")},
                                       {QStringLiteral("DTLS2"), QStringLiteral("12")},
                                       {QStringLiteral("DTLS3"), QStringLiteral("10,000,000")}});
            history.append(QJsonObject{{QStringLiteral("GUBUN_NM"), QStringLiteral("압류")},
                                       {QStringLiteral("REGIST_DE"), QStringLiteral("20240302101500")},
                                       {QStringLiteral("MANAGE_NO"), QStringLiteral("2")},
                                       {QStringLiteral("DTLS1"), QStringLiteral("서울특별시 중구청")},
                                       {QStringLiteral("DTLS2"), QStringLiteral("세무-2024-77")},
                                       {QStringLiteral("DTLS3"), QStringLiteral("자동차세 체납")}});
        }
        return QJsonObject{{QStringLiteral("fields"), fields}, {QStringLiteral("history"), history}};
    }
    // A key that matches no demo car becomes a car with code "01" and its detail text. Its record
    // is still built from the base values and its history is empty.
    return QJsonObject{{QStringLiteral("code"), QStringLiteral("01")},
                       {QStringLiteral("detail"), QStringLiteral("해당 차량이 없습니다.")}};
}

// Builds the record's elements in output order. The base list sets each default, and code and
// detail come from the car. Each member of the car's "fields" then replaces the value of an
// existing name or is appended at the end.
QList<QPair<QString, QString>> recordFields(const QString &plate, const QString &vin, const QJsonObject &car)
{
    QList<QPair<QString, QString>> base = {
        {QStringLiteral("PROCESS_IMPRTY_RESN_CODE"),
         car.value(QLatin1String("code")).toString(QStringLiteral("00"))},
        {QStringLiteral("PROCESS_IMPRTY_RESN_DTLS"),
         car.value(QLatin1String("detail")).toString(QStringLiteral("정상"))},
        {QStringLiteral("PRYE"), QStringLiteral("2021")},
        {QStringLiteral("VHRNO"), plate},
        {QStringLiteral("VIN"), vin},
        {QStringLiteral("CNM"), QStringLiteral("쏘나타")},
        {QStringLiteral("VHCTY_ASORT_NM"), QStringLiteral("승용")},
        {QStringLiteral("FRST_REGIST_DE"), QStringLiteral("2021-03-02")},
        {QStringLiteral("COLOR_NM"), QStringLiteral("흰색")},
        {QStringLiteral("MRTG_CO"), QStringLiteral("0")},
        {QStringLiteral("SEIZR_CO"), QStringLiteral("0")},
        {QStringLiteral("STMD_CO"), QStringLiteral("0")},
        {QStringLiteral("INSPT_VALID_PD_BGNDE"), QStringLiteral("2025-03-02")},
        {QStringLiteral("INSPT_VALID_PD_ENDDE"), QStringLiteral("2027-03-01")},
        {QStringLiteral("SPMNNO"), QStringLiteral("A1")},
        {QStringLiteral("TRVL_DSTNC"), QStringLiteral("45678")},
        {QStringLiteral("PRVNTC_NTICE_DE"), QString()},
        {QStringLiteral("CBU_AT"), QStringLiteral("0")},
        {QStringLiteral("RESRECT_AT"), QStringLiteral("0")},
        {QStringLiteral("CTPRVN_CODE"), QStringLiteral("11")},
        {QStringLiteral("LAST_REGIST_DE"), QStringLiteral("20240105")},
        {QStringLiteral("FOM_NM"), QStringLiteral("DN8")},
        {QStringLiteral("MTRS_FOM_NM"), QStringLiteral("G4KM")},
        {QStringLiteral("TKCAR_PSCAP_CO"), QStringLiteral("5")},
        {QStringLiteral("EXTRL_NMPL_ISSU_YN"), QStringLiteral("N")},
        {QStringLiteral("YBL_MD"), QStringLiteral("202102")},
        {QStringLiteral("NMPL_CSDY_AT"), QStringLiteral("N")},
        {QStringLiteral("NMPL_CSDY_REMNR_DE"), QString()},
    };
    const QJsonObject overrides = car.value(QLatin1String("fields")).toObject();
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        bool replaced = false;
        for (auto &f : base) {
            if (f.first == it.key()) {
                // A null override is stored as the marker "\x01", which relayAnswer drops when
                // writing, so the element vanishes from the record. A value that is not a string
                // turns into an empty string through QJsonValue::toString.
                f.second = it.value().isNull() ? QStringLiteral("\x01") : it.value().toString();
                replaced = true;
            }
        }
        // A null for a name the base list lacks adds nothing, since there is no element to leave
        // out.
        if (!replaced && !it.value().isNull())
            base.append({it.key(), it.value().toString()});
    }
    return base;
}

// Answers one relay post. The simple flag selects the simple pages' history layout.
Reply relayAnswer(const QHttpServerRequest &request, const QJsonObject &scenario, bool simple)
{
    const FormData::Fields form = FormData::parseUrlEncoded(request.body());
    const QString plate = FormData::value(form, QStringLiteral("VHRNO"));
    const QString vin = FormData::value(form, QStringLiteral("VIN"));
    // The plate wins when both are sent; the VIN is the key only when VHRNO is missing or empty.
    const QString key = plate.isEmpty() ? vin : plate;
    const QJsonObject cars = scenario.value(QLatin1String("cars")).toObject();
    // A scenario car under the key replaces the demo data entirely, so it carries fields and
    // history only if it lists them itself.
    const QJsonObject car = cars.contains(key) ? cars.value(key).toObject() : demoCar(key);
    Reply reply;
    // This is the car-level delay. ServiceServer::answer later raises it to the "relay" key's
    // delayMs when that is larger.
    reply.delayMs = car.value(QLatin1String("delayMs")).toInt();
    // A status outranks raw, and both skip the XML. The car's body is answered under that code, or
    // under 500 when status is not a number, and contentType stays at Reply's default.
    if (car.contains(QLatin1String("status"))) {
        reply.status = car.value(QLatin1String("status")).toInt(500);
        reply.body = car.value(QLatin1String("body")).toString().toUtf8();
        return reply;
    }
    if (car.contains(QLatin1String("raw"))) {
        reply.body = car.value(QLatin1String("raw")).toString().toUtf8();
        return reply;
    }
    const QString charset = car.value(QLatin1String("charset")).toString(QStringLiteral("utf-8"));
    const bool euc = charset == QLatin1String("euc-kr");
    // Defaults fill the record's VHRNO and VIN when the form lacks them, so a VIN-only lookup
    // still reports a plate.
    const QString replyPlate = plate.isEmpty() ? QStringLiteral("12가3456") : plate;
    const QString replyVin = vin.isEmpty() ? QStringLiteral("KMHXX00XXXX000000") : vin;

    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("response"));
    xml.writeStartElement(QStringLiteral("body"));
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeStartElement(QStringLiteral("result"));
    // Any "link" member, even an empty one, turns the result into MSG99999 with that text as the
    // detail. Otherwise the result is MSG50000 with 정상처리.
    const bool link = car.contains(QLatin1String("link"));
    xml.writeTextElement(QStringLiteral("CNTC_RESULT_CODE"),
                         link ? QStringLiteral("MSG99999") : QStringLiteral("MSG50000"));
    xml.writeTextElement(QStringLiteral("CNTC_RESULT_DTLS"),
                         link ? car.value(QLatin1String("link")).toString() : QStringLiteral("정상처리"));
    // noRecord drops the whole record element but keeps the result code and the history.
    if (!car.value(QLatin1String("noRecord")).toBool()) {
        xml.writeStartElement(QStringLiteral("record"));
        // Elements nulled through "fields" carry the "\x01" marker and are skipped here.
        for (const auto &[name, value] : recordFields(replyPlate, replyVin, car)) {
            if (value != QLatin1String("\x01"))
                xml.writeTextElement(name, value);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // result
    xml.writeStartElement(QStringLiteral("history"));
    // The simple pages put a cnt element with the number of rows and a page element of 1 ahead of
    // the rows; demo car one gives cnt 2.
    if (simple) {
        xml.writeTextElement(QStringLiteral("cnt"),
                             QString::number(car.value(QLatin1String("history")).toArray().size()));
        xml.writeTextElement(QStringLiteral("page"), QStringLiteral("1"));
    }
    for (const QJsonValue &row : car.value(QLatin1String("history")).toArray()) {
        xml.writeStartElement(QStringLiteral("row"));
        const QJsonObject r = row.toObject();
        // Every row carries all six elements in this order. A member the scenario row lacks, or
        // one that is not a string, is written empty.
        for (const char *name : {"GUBUN_NM", "REGIST_DE", "MANAGE_NO", "DTLS1", "DTLS2", "DTLS3"})
            xml.writeTextElement(QString::fromLatin1(name), r.value(QLatin1String(name)).toString());
        xml.writeEndElement();
    }
    xml.writeEndElement(); // history
    // writeEndDocument closes any elements still open, which here is only the root response
    // element.
    xml.writeEndDocument();

    // The value "euc-kr" sends the text through toEucKr and declares EUC-KR in the content type.
    // "none" sends text/xml with no charset, and any other value, or no charset given, sends UTF-8
    // declared as such.
    if (euc) {
        text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"EUC-KR\""));
        reply.contentType = QByteArrayLiteral("text/xml; charset=EUC-KR");
        reply.body = toEucKr(text);
    } else {
        reply.contentType = charset == QLatin1String("none") ? QByteArrayLiteral("text/xml")
                                                             : QByteArrayLiteral("text/xml; charset=UTF-8");
        reply.body = text.toUtf8();
    }
    return reply;
}

} // namespace

// Each route names the scenario key whose object its handler receives. ServiceServer tries routes
// in the order they are added here.
void addRelayRoutes(ServiceServer &server)
{
    // The government portals the lookups open in the browser.
    for (const char *page : {"/portal", "/portal-old"}) {
        // Both portal paths answer the same fixed page; only the "portal" key's status, body and
        // delayMs can change what the client gets.
        server.route(
            QString::fromLatin1(page), QHttpServerRequest::Method::Get, QStringLiteral("portal"),
            [](const QHttpServerRequest &, const QJsonObject &) {
                Reply r = Reply::text(
                    QStringLiteral("<html><body>자동차민원 대국민 포털 (데모)</body></html>").toUtf8());
                r.contentType = QByteArrayLiteral("text/html; charset=utf-8");
                return r;
            });
    }
    // The full and test paths answer alike, and neither puts cnt or page into the history.
    for (const char *page : {"/new_basic_w.php", "/new_basic_w_test.php"}) {
        server.route(
            QString::fromLatin1(page), QHttpServerRequest::Method::Post, QStringLiteral("relay"),
            [](const QHttpServerRequest &r, const QJsonObject &s) { return relayAnswer(r, s, false); });
    }
    for (const char *page : {"/simple_w.php", "/simple_w_test.php"}) {
        server.route(
            QString::fromLatin1(page), QHttpServerRequest::Method::Post, QStringLiteral("relay"),
            [](const QHttpServerRequest &r, const QJsonObject &s) { return relayAnswer(r, s, true); });
    }
    server.route(QStringLiteral("/hipass.php"), QHttpServerRequest::Method::Post, QStringLiteral("hipass"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     const FormData::Fields form = FormData::parseUrlEncoded(request.body());
                     const QString plate = FormData::value(form, QStringLiteral("wOldCarNo"));
                     // The demo plate answers Y and any other plate N. The scenario's string for a
                     // plate wins over this fallback, and a member that is not a string falls back
                     // too.
                     QString fallback = plate == QStringLiteral("12가3456")
                                            ? QStringLiteral("{\"result\":\"Y\"}")
                                            : QStringLiteral("{\"result\":\"N\"}");
                     return Reply::text(scenario.value(plate).toString(fallback).toUtf8());
                 });
}
