#pragma once

#include "platform/Http.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The maker's relay pages of the national vehicle register: the request, the reading of the XML
// reply, the outcome of a lookup and the unpaid-toll check that follows a found record.
namespace RegisterRelay {

enum class Kind
{
    Detailed,
    Simple
};

enum class Outcome
{
    Transport,       // no reply, an error status, a time-out; detailed: a reply containing "Error"
    BadReply,        // no XML, or XML without the result or record level
    Link,            // CNTC_RESULT_CODE is not MSG50000
    NoResult,        // "01"
    Deregistered,    // "02"
    RegisterFailure, // any other code
    Found            // "00"
};

// What identifies the dealer and the car; exactly one of plate and vin is filled by the caller.
struct Request
{
    QString shopNo;
    QString shopName;
    QString outIp;
    QString plate;
    QString vin;
    QString permitNo;
};

// One seizure, mortgage or plate-custody entry, as the history grid shows it (columns 1 to 6).
struct HistoryRow
{
    QString gubun;
    QString registDay; // first eight characters of REGIST_DE
    QString manageNo;
    QString dtls1;
    QString dtls2;
    QString dtls3;
};

struct Reply
{
    Outcome outcome = Outcome::Transport;
    QString text;                   // the decoded reply
    QString error;                  // transport or parse failure, for the message of a bad reply
    QString linkDetail;             // CNTC_RESULT_DTLS
    QString code;                   // PROCESS_IMPRTY_RESN_CODE of the record level
    QString detail;                 // PROCESS_IMPRTY_RESN_DTLS
    QString resultLevelCode;        // PROCESS_IMPRTY_RESN_CODE read on the result level (normally absent)
    QHash<QString, QString> fields; // the record level's elements by name
    QList<HistoryRow> history;

    // A record-level element as text; missing or empty reads "" ("0" for CTPRVN_CODE and
    // TKCAR_PSCAP_CO).
    QString field(const QString &name) const;
    // The stored remark of a register failure: the result level's code, a blank, the detail.
    QString registerFailureRemark() const { return resultLevelCode + QLatin1Char(' ') + detail; }
};

// The relay page of a lookup kind for an association ("new_basic_w.php?", ...).
QString pagePath(Kind kind, const QString &govNo);
// The eight form lines, in their order.
Http::FormFields requestFields(const Request &request);
// The reply text: by the Content-Type's charset, else the XML declaration's, else UTF-8.
QString decodeReply(const QByteArray &body, const QByteArray &contentType);
// Reads a decoded reply (steps 2 to 7 of the outcome and the history rows).
Reply readReply(Kind kind, const QString &text);
// POSTs the request to [hosts] relay and reads the reply.
Reply exchange(Kind kind, const QString &govNo, const Request &request);

// The region name of a CTPRVN_CODE; empty for an unknown code or no number.
QString regionName(const QString &code);
// The toll answer in a reply text of hipass.php: "Y", "N" or empty.
QString tollAnswer(const QString &text);
// Asks hipass.php on [hosts] api for the plate; empty on any failure.
QString askToll(const QString &plate);

// Texts of the outcomes.
QString transportCaption();
QString transportMessage();
QString linkMessage(const QString &detail);
QString noResultMessage(const QString &detail);
QString registerFailureMessage();
QString foundMessage();
QString badReplyMessage(const QString &error);

// Number reading of the reply's counts and mileage: 0 for a text that is no whole number.
qint64 countOf(const QString &text);

} // namespace RegisterRelay
