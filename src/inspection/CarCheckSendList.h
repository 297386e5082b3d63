#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The request of the inspection record's transmission to the safety authority, built from the
// stored record: no window, no network.
namespace CarCheckSendList {

// The stored record with its valuation and the dealer's permit number, column -> text (NULL and
// missing columns read as the empty text).
using Row = QHash<QString, QString>;
using Fields = QList<QPair<QString, QString>>;

// Which window sends: they differ in ICNY_CODE and in the association of the test page.
enum class Sender
{
    Entry,
    Exchange
};

// What the send takes from the window besides the stored record.
struct WindowValues
{
    Sender sender = Sender::Entry;
    QString shopNo;       // gShopNo
    QString tableGbn;     // source of the record
    QString carKind;      // vehicle type when the record has none
    QString warrantyType; // entry window only
    QString workNo;       // station business number as shown (the exchange window: the stored one)
    QString saleDay;
    QString buyName;
    QString updCode; // "N" or "R"
    QDate today;     // the client's today
};

// Item states and body-part codes: the pieces "code:value!!" of the 59 positions.
QString Ect1(const Row &row);
// The marks of the body-panel map, duplicates removed.
QString Ect2(const QString &positions, const QString &symbols);
// The 22 valuation amounts.
QString Ect3(const Row &row);
// The 52 valuation notes.
QString Ect4(const Row &row);

// The request lines in their order (at most 90).
Fields Build(const Row &row, const WindowValues &window);

// The relay page: the test page for association 99 from the entry window and 30 from the exchange
// window, else the live page.
QString PagePath(Sender sender, const QString &govNo);

// The resend code of a send: associations 14, 16, 80 and 11 keep the window's; the others take "R"
// when the stored record asks for a resend, else "N".
bool KeepsWindowCode(const QString &govNo);
QString ResendCode(const QString &govNo, const QString &storedCheckSendYN, const QString &windowCode);

// The refusal of a record inspected more than 120 days before tomorrow (alramDay above 120): its
// day and the days past, then advice (the send's own by default).
QString ExpiredMessage(const QString &carCheckDay, int alramDay);
QString ExpiredMessage(const QString &carCheckDay, int alramDay, const QString &advice);

// "YYYYMMDD" of a real date.
bool IsValidDay(const QString &day);

} // namespace CarCheckSendList
