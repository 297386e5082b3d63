/*
 * Builds the form fields of a car-data lookup, posts them to the API host and turns the JSON reply
 * into a CarDataReply. FetchCarData() chains the three steps, and an empty host URL or a failed
 * post gives an empty reply. ParseCarData() picks the reply's kind from rst_code: "1" fills one
 * car's fields, "300007" fills a list of models, and any other code leaves the reply empty.
 * FuelPosition() maps a fuel name from such a reply to a fixed index.
 */
#include "records/CarData.h"

#include "platform/Http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// Expects eight characters: "12345678" gives "1234-56-78". A shorter text gives shorter parts, and
// an empty one gives "--".
QString dashedDay(const QString &day)
{
    // Characters 1-4, "-", 5-6, "-", 7-8 of the "YYYYMMDD" text.
    return day.mid(0, 4) + QLatin1Char('-') + day.mid(4, 2) + QLatin1Char('-') + day.mid(6, 2);
}

// A member's JSON text with every double quote removed; null when the member is missing.
QString jsonText(const QJsonObject &object, const QString &name, bool *present = nullptr)
{
    const QJsonValue value = object.value(name);
    // A missing or null member sets present to false and leaves the text empty.
    if (present)
        *present = !value.isUndefined() && !value.isNull();
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 17);
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (value.isObject() || value.isArray())
        text = QString::fromUtf8(value.isObject()
                                     ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // The removal covers nested JSON as well, so {"a":1} becomes {a:1}.
    text.remove(QLatin1Char('"'));
    return text;
}

} // namespace

QList<QPair<QString, QString>> CarDataFields(const CarDataRequest &request)
{
    return {{QStringLiteral("wOldCarNo"), request.oldCarNo},
            {QStringLiteral("wFrameNo"), request.frameNo},
            {QStringLiteral("wCarName"), request.jesiModelName},
            {QStringLiteral("wCarType"), request.carType},
            {QStringLiteral("wYYMM"), request.yymm},
            {QStringLiteral("wColor"), request.color},
            {QStringLiteral("wKm"), request.km},
            {QStringLiteral("wFirstDay"), dashedDay(request.firstDay)},
            {QStringLiteral("wCheckSDay"), dashedDay(request.checkStartDay)},
            {QStringLiteral("wCheckEDay"), dashedDay(request.checkEndDay)}};
}

CarDataReply ParseCarData(const QByteArray &body)
{
    CarDataReply reply;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A body that is not a JSON object, including an empty body, gives the empty reply.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return reply;
    const QJsonObject root = doc.object();
    // rst_code is compared as text, so both the number 1 and the string "1" match.
    const QString code = jsonText(root, QStringLiteral("rst_code"));
    if (code == QLatin1String("1")) {
        const QJsonValue data = root.value(QStringLiteral("cardata"));
        if (!data.isObject())
            return reply;
        const QJsonObject car = data.toObject();
        // complete gathers presence across all nine members, and one missing or null member
        // discards the partly filled reply.
        bool complete = true;
        const auto member = [&](const char *name) {
            bool present = false;
            const QString text = jsonText(car, QString::fromLatin1(name), &present);
            complete = complete && present;
            return text;
        };
        reply.modelName = member("modelname");
        reply.modelNo = member("modelno");
        reply.seriesName1 = member("seriesname1");
        reply.seriesNo1 = member("seriesno1");
        reply.seriesName2 = member("seriesname2");
        reply.seriesNo2 = member("seriesno2");
        reply.fuel = member("fuel");
        reply.gearbox = member("gearbox");
        reply.displacement = member("displacement");
        if (!complete)
            return CarDataReply();
        reply.kind = CarDataReply::OneCar;
    } else if (code == QLatin1String("300007")) {
        // A missing or non-array modellist still gives kind Several with an empty list, and an
        // entry that is not an object adds a pair of empty texts.
        const QJsonArray list = root.value(QStringLiteral("modellist")).toArray();
        for (const QJsonValue &item : list) {
            const QJsonObject model = item.toObject();
            reply.models.append(
                {jsonText(model, QStringLiteral("modelno")), jsonText(model, QStringLiteral("modelname"))});
        }
        reply.kind = CarDataReply::Several;
    }
    return reply;
}

CarDataReply FetchCarData(const CarDataRequest &request)
{
    const QString url = Http::hostUrl(Http::Host::Api, u"/vantor/getCarData.html?wMode=search");
    if (url.isEmpty())
        return {};
    const Http::Result result = Http::postForm(url, CarDataFields(request));
    if (!result.ok)
        return {};
    return ParseCarData(result.body);
}

int FuelPosition(const QString &fuel)
{
    // The positions have gaps (5 to 8 have no name here). A name that is not in the table, or is
    // spelled differently, returns -1.
    static const QList<QPair<QString, int>> table = {
        {QStringLiteral("가솔린"), 0},     {QStringLiteral("디젤"), 1},
        {QStringLiteral("LPG"), 2},        {QStringLiteral("LPG+가솔린"), 3},
        {QStringLiteral("전기"), 4},       {QStringLiteral("가솔린+전기"), 9},
        {QStringLiteral("디젤+전기"), 10}, {QStringLiteral("수소+전기"), 11}};
    for (const auto &entry : table) {
        if (entry.first == fuel)
            return entry.second;
    }
    return -1;
}
