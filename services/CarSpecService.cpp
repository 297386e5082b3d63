#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

// The maker's spec, price and recall pages.
//
// POST spec.php?wMode=search (fields wOldCarNo, wFrameNo, wCarName, wCarType, wYYMM, wColor, wKm,
// wFirstDay, wCheckSDay, wCheckEDay): JSON with rst_code, carName, carPrice, ts_key and modelList
// (each with seriesList: seriesNo, seriesTitle, seriesName, newPrice). Korean as \u escapes.
// Scenario "spec": {"<wFrameNo>": value}: an object is sent as the reply, a string as it stands.
//
// POST price.php (wMode=priceTable, wTSKey, wSeriesNo): JSON with rst_code, newPrice, stdOptList
// (optName) and selOptList (optName, optPrice). Scenario "price": {"<wSeriesNo>": value} as above.
//
// POST recall/searchRecall.php?frameNo=<VIN> (empty body): JSON with RESULT_CODE and resultList
// (refUrl, recallFromDt, recallTitle, faultInformation with HTML fragments, recallYn), Korean as
// plain characters. Scenario "recall": {"<VIN>": text}: the reply text as it stands.
namespace {

// JSON text with every character outside ASCII as a \u escape.
QByteArray asciiJson(const QJsonObject &object)
{
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QByteArray out;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            out += char(ch.unicode());
        else
            out += "\\u" + QByteArray::number(ch.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

Reply jsonReply(const QByteArray &body)
{
    Reply r;
    r.contentType = QByteArrayLiteral("application/json; charset=UTF-8");
    r.body = body;
    return r;
}

QJsonObject series(const char *no, const QString &title, const QString &name, const char *price)
{
    return {{QStringLiteral("seriesNo"), QString::fromLatin1(no)},
            {QStringLiteral("seriesTitle"), title},
            {QStringLiteral("seriesName"), name},
            {QStringLiteral("newPrice"), QString::fromLatin1(price)}};
}

QJsonObject demoSpec()
{
    const QJsonArray list{
        series("101", QStringLiteral("쏘나타 2.0"), QStringLiteral("프리미엄"), "30000000"),
        series("102", QStringLiteral("쏘나타 2.0"), QStringLiteral("인스퍼레이션"), "34500000")};
    return {{QStringLiteral("rst_code"), 1},
            {QStringLiteral("carName"), QStringLiteral("쏘나타 DN8")},
            {QStringLiteral("carPrice"), QStringLiteral("32000000")},
            {QStringLiteral("ts_key"), QStringLiteral("TS-DEMO-1")},
            {QStringLiteral("modelList"), QJsonArray{QJsonObject{{QStringLiteral("seriesList"), list}}}}};
}

QJsonObject demoPrice(const QString &seriesNo)
{
    const QJsonArray std{QJsonObject{{QStringLiteral("optName"), QStringLiteral("운전석 에어백")}},
                         QJsonObject{{QStringLiteral("optName"), QStringLiteral("후방 카메라")}}};
    const QJsonArray sel{QJsonObject{{QStringLiteral("optName"), QStringLiteral("선루프")},
                                     {QStringLiteral("optPrice"), QStringLiteral("500000")}},
                         QJsonObject{{QStringLiteral("optName"), QStringLiteral("내비게이션")},
                                     {QStringLiteral("optPrice"), QStringLiteral("1200000")}}};
    return {{QStringLiteral("rst_code"), 1},
            {QStringLiteral("newPrice"),
             seriesNo == QLatin1String("102") ? QStringLiteral("34500000") : QStringLiteral("30000000")},
            {QStringLiteral("stdOptList"), std},
            {QStringLiteral("selOptList"), sel}};
}

QByteArray demoRecall()
{
    return QStringLiteral(
               "{\"RESULT_CODE\":\"0000\",\"resultList\":[{\"refUrl\":\"https://recall.example/detail?id=1\","
               "\"recallFromDt\":\"20230115\",\"recallTitle\":\"연료펌프 결함\",\"faultInformation\":"
               "\"<p>연료펌프&nbsp;교체;</p><span style=\\\"color:red\\\">주의</span>\",\"recallYn\":\"N\"},"
               "{\"refUrl\":\"https://recall.example/detail?id=2\",\"recallFromDt\":\"20240301\","
               "\"recallTitle\":\"에어백 제어기\",\"faultInformation\":\"<b>점검</b> 후 "
               "교체\",\"recallYn\":\"Y\"}]}")
        .toUtf8();
}

Reply scenarioOr(const QJsonObject &scenario, const QString &key, const QByteArray &demo)
{
    if (!scenario.contains(key))
        return jsonReply(demo);
    const QJsonValue v = scenario.value(key);
    return jsonReply(v.isObject() ? asciiJson(v.toObject()) : v.toString().toUtf8());
}

} // namespace

void addCarSpecRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/spec.php"), QHttpServerRequest::Method::Post, QStringLiteral("spec"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     const FormData::Fields form = FormData::parseUrlEncoded(request.body());
                     return scenarioOr(scenario, FormData::value(form, QStringLiteral("wFrameNo")),
                                       asciiJson(demoSpec()));
                 });
    server.route(QStringLiteral("/price.php"), QHttpServerRequest::Method::Post, QStringLiteral("price"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     const FormData::Fields form = FormData::parseUrlEncoded(request.body());
                     const QString seriesNo = FormData::value(form, QStringLiteral("wSeriesNo"));
                     return scenarioOr(scenario, seriesNo, asciiJson(demoPrice(seriesNo)));
                 });
    server.route(
        QStringLiteral("/recall/searchRecall.php"), QHttpServerRequest::Method::Post,
        QStringLiteral("recall"), [](const QHttpServerRequest &request, const QJsonObject &scenario) {
            const QString vin =
                QUrlQuery(request.url()).queryItemValue(QStringLiteral("frameNo"), QUrl::FullyDecoded);
            if (scenario.contains(vin))
                return jsonReply(scenario.value(vin).toString().toUtf8());
            return jsonReply(demoRecall());
        });
}
