#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The maker's car-data service: turns a car's register data into catalogue codes, fuel, gearbox and
// displacement.

struct CarDataRequest
{
    QString oldCarNo;
    QString frameNo;
    QString jesiModelName;
    QString carType;
    QString yymm;
    QString color;
    QString km;            // without thousands separators
    QString firstDay;      // "YYYYMMDD"
    QString checkStartDay; // "YYYYMMDD"
    QString checkEndDay;   // "YYYYMMDD"
};

struct CarDataModel
{
    QString modelNo;
    QString modelName;
};

struct CarDataReply
{
    enum Kind
    {
        NoData,  // no reply, not JSON, another code, or code 1 without a complete cardata
        OneCar,  // rst_code 1
        Several, // rst_code 300007
    };
    Kind kind = NoData;
    // OneCar
    QString modelName, modelNo, seriesName1, seriesNo1, seriesName2, seriesNo2, fuel, gearbox, displacement;
    // Several
    QList<CarDataModel> models;
};

// The form lines of the request, in the service's order (days as "YYYY-MM-DD").
QList<QPair<QString, QString>> CarDataFields(const CarDataRequest &request);

// Reads a reply body (UTF-8 JSON). Values are read as their JSON text without double quotes.
CarDataReply ParseCarData(const QByteArray &body);

// Posts the request to [hosts] api "/vantor/getCarData.html?wMode=search"; a failed call, an unset host
// or an unreadable reply give NoData.
CarDataReply FetchCarData(const CarDataRequest &request);

// The fuel list position that a fuel text selects; -1 for a text outside the table.
int FuelPosition(const QString &fuel);
