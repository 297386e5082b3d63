#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

// The pure rules of the listing editors (photo upload and listing correction).
namespace OnCar {

// The photo pages' request key: the lower-case hexadecimal MD5 of the CP949 text listing number,
// key word, day as "yyyyMMdd", separator, dealer number, employee number. The two fixed pieces are
// settings shared with the photo host; while either is empty there is no key (empty text).
QString PhotoKey(const QString &demoNo, const QString &keyWord, const QDate &day, const QString &separator,
                 const QString &shopNo, const QString &empNo);

// PhotoKey with the fixed pieces of the settings [photo] key_word and key_separator.
QString PhotoKeyFromSettings(const QString &demoNo, const QDate &day, const QString &shopNo,
                             const QString &empNo);

// "<photo host>/car_admin/<page>?wDemoNo=..&wShopNo=..&wEmpNo=..&wKey=..", every value encoded.
// An empty host or key gives an empty address (the photo page stays blank).
QUrl PhotoPageUrl(const QString &host, const QString &page, const QString &demoNo, const QString &shopNo,
                  const QString &empNo, const QString &key);

// A save needs a car code unless the car record is still "원부": the code "0" is refused otherwise
// (a blank code is no "0" and passes).
bool CarCodeAccepted(const QString &carCode, const QString &state);

} // namespace OnCar
