#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The maker's spec, price and recall replies, as the two information dialogs read them.
namespace CarInfo {

// A value as shown or sent on: its JSON text without double quotes (a string its characters, a number
// its digits).
QString jsonText(const QJsonValue &value);
// wKm of the spec search: the Km text without "Km"; "0" when it is exactly "Km".
QString specKm(const QString &km);
// The grid's price: the won text without its last four characters, then "만원".
QString manWon(const QString &won);

struct Series
{
    QString no;
    QString title;
    QString name;
    QString price; // won, as sent
};

struct SpecReply
{
    bool found = false; // rst_code the number 1 with every field in place
    QString carName;
    QString carPrice;
    QString tsKey;
    QList<Series> series; // of the last model whose list is not empty
};
SpecReply readSpec(const QString &text);

struct Option
{
    QString name;
    QString price;
};

struct PriceReply
{
    bool parsed = false;
    bool found = false;
    QString newPrice;
    QStringList standard;
    QList<Option> options;
};
PriceReply readPrice(const QString &text);

// Base price and every ticked option's price, in won.
qint64 totalPrice(const QString &base, const QStringList &optionPrices, const QList<bool> &ticked);

// The recall reply's cleaning, step by step.
QString cleanRecall(QString text);

struct Recall
{
    QString refUrl;
    QString fromDay;
    QString title;
    QString fault;
    QString done; // recallYn
};

struct RecallReply
{
    bool found = false; // RESULT_CODE the string "0000" with every field in place
    QList<Recall> rows;
};
RecallReply readRecall(const QString &rawText);

// True for an http or https address.
bool isWebAddress(const QString &url);

} // namespace CarInfo
