#include "FormData.h"
#include "ServiceServer.h"
#include "Services.h"

#include <QJsonArray>
#include <QJsonDocument>

// The maker's car-data page /vantor/getCarData.html (POST, query wMode=search): the car of a form
// with wOldCarNo, wFrameNo, wCarName, wCarType, wYYMM, wColor, wKm, wFirstDay, wCheckSDay, wCheckEDay.
//
// Scenario "cardata": {"cars": {"<plate>": answer}}, answer members:
//   reply      the JSON object to answer as it stands
//   raw        a text to answer instead (not JSON)
//   status     answer this HTTP status (with "body")
//   delayMs    answer late
// A plate without an answer gets {"rst_code": 0}. Without a scenario the demo cars answer: 45나6789
// is one car of the demo catalogue, 67다8901 has several models.
namespace {

QJsonObject demoAnswer(const QString &plate)
{
    if (plate == QStringLiteral("45나6789")) {
        return {{"rst_code", 1},
                {"cardata", QJsonObject{{"modelname", "한결 소나기"},
                                        {"modelno", 101},
                                        {"seriesname1", "소나기 2.0 가솔린"},
                                        {"seriesno1", 10101},
                                        {"seriesname2", ""},
                                        {"seriesno2", ""},
                                        {"fuel", "가솔린"},
                                        {"gearbox", "오토"},
                                        {"displacement", 1999}}}};
    }
    if (plate == QStringLiteral("67다8901")) {
        return {{"rst_code", 300007},
                {"modellist", QJsonArray{QJsonObject{{"modelno", 102}, {"modelname", "한결 누비"}},
                                         QJsonObject{{"modelno", 101}, {"modelname", "한결 소나기"}}}}};
    }
    return {{"rst_code", 0}};
}

} // namespace

void addCarDataRoutes(ServiceServer &server)
{
    server.route(QStringLiteral("/vantor/getCarData.html"), QHttpServerRequest::Method::Post,
                 QStringLiteral("cardata"),
                 [](const QHttpServerRequest &request, const QJsonObject &scenario) {
                     const FormData::Fields fields = FormData::parseUrlEncoded(request.body());
                     const QString plate = FormData::value(fields, QStringLiteral("wOldCarNo"));
                     if (scenario.isEmpty())
                         return Reply::json(demoAnswer(plate));
                     const QJsonObject answer =
                         scenario.value(QStringLiteral("cars")).toObject().value(plate).toObject();
                     Reply reply = answer.contains(QStringLiteral("raw"))
                                       ? Reply::text(answer.value(QStringLiteral("raw")).toString().toUtf8())
                                       : Reply::json(answer.contains(QStringLiteral("reply"))
                                                         ? answer.value(QStringLiteral("reply")).toObject()
                                                         : QJsonObject{{"rst_code", 0}});
                     if (answer.contains(QStringLiteral("status"))) {
                         reply.status = answer.value(QStringLiteral("status")).toInt();
                         reply.body = answer.value(QStringLiteral("body")).toString().toUtf8();
                     }
                     reply.delayMs = answer.value(QStringLiteral("delayMs")).toInt();
                     return reply;
                 });
}
