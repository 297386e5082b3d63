#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QJsonObject;

// Client of the cash-receipt service. Each operation is one HTTPS POST of JSON to
// <base>/<operation>; the reply carries code and message and the operation's fields. A deployment
// points the base URL ([cashbill] url, test_url) at an intermediary that speaks this contract.
// Requests carry the link id, a timestamp, a nonce and an HMAC-SHA256 keyed with the decoded partner
// secret over method, path, timestamp, nonce and body (CashbillSignedText); the secret itself never
// travels. A reply counts only with a numeric code and, for a created document, a confirmation
// number; anything else, and a server error, is a reply that may be lost. Nothing is logged.

// The text a request's signature covers: the five parts, each followed by a line feed but the body.
QByteArray CashbillSignedText(const QByteArray &method, const QByteArray &path, const QByteArray &timestamp,
                              const QByteArray &nonce, const QByteArray &body);

// Every failure of a call: the service's code and message, or a negative code of our own for a call
// that got no usable reply. replyLost: the request may have reached the service (time-out, broken
// transfer, unreadable reply), so a document it creates may exist.
class EPopbillException : public std::runtime_error
{
public:
    EPopbillException(long code, const QString &message, bool replyLost = false);
    long code() const { return m_code; }
    QString message() const { return m_message; }
    bool replyLost() const { return m_replyLost; }

private:
    long m_code;
    QString m_message;
    bool m_replyLost;
};

struct TResponse
{
    long code = 0;
    QString message;
};

struct TCBIssueResponse
{
    long code = 0;
    QString message;
    QString confirmNum;
    QString tradeDate;
    QString tradeDT;
};

struct TCorpInfo
{
    QString CorpName;
    QString CEOName;
    QString Addr;
    QString BizType;
    QString BizClass;
};

struct TJoinForm
{
    QString LinkID;
    QString CorpNum;
    QString CEOName;
    QString CorpName;
    QString Addr;
    QString ZipCode;
    QString BizType;
    QString BizClass;
    QString ID;
    QString PWD;
    QString Password;
    QString ContactName;
    QString ContactTEL;
    QString ContactHP;
    QString ContactFAX;
    QString ContactEmail;
};

struct TCashbill
{
    QString mgtKey;
    QString tradeDate;
    QString tradeDT;
    QString tradeOpt;
    QString tradeType;
    QString tradeUsage;
    QString taxationType;
    QString totalAmount;
    QString supplyCost;
    QString tax;
    QString serviceFee;
    QString franchiseCorpNum;
    QString franchiseTaxRegID;
    QString franchiseCorpName;
    QString franchiseCEOName;
    QString franchiseAddr;
    QString franchiseTEL;
    QString identityNum;
    QString customerName;
    QString itemName;
    QString orderNumber;
    QString email;
    QString hp;
    QString fax;
    QString orgConfirmNum;
    QString orgTradeDate;
    QString confirmNum;
    QString emailSubject;
    bool smssendYN = false;
    bool faxsendYN = false;
    int cancelType = 0;
};

struct TCashbillInfo
{
    QString mgtKey;
    QString tradeUsage;
    QString tradeDate;
    QString ntssendDT;
    QString itemName;
    QString identityNum;
    QString taxationType;
    QString totalAmount;
    QString tradeType;
    int stateCode = 0;
    QString confirmNum;
};

struct TCashbillSearchList
{
    long code = 0;
    int total = 0;
    int perPage = 0;
    int pageNum = 0;
    int pageCount = 0;
    QString message;
    QList<TCashbillInfo> list;
};

class TCashbillService
{
public:
    static const QString LinkID; // "RODEXA"

    // The client of the live service, or of the test service (association "99"). Null with *error
    // set when [cashbill] lacks the address or holds no valid secret key (44 Base64 characters of
    // 32 bytes); the message names the setting, never its value.
    static std::unique_ptr<TCashbillService> Create(bool isTest, QString *error);

    TCorpInfo GetCorpInfo(const QString &corpNum);
    TResponse CheckIsMember(const QString &corpNum, const QString &linkId);
    TResponse JoinMember(const TJoinForm &form);
    TCBIssueResponse RegistIssue(const QString &corpNum, const TCashbill &cashbill, const QString &memo,
                                 const QString &userId, const QString &emailSubject);
    TCBIssueResponse RevokeRegistIssue(const QString &corpNum, const QString &mgtKey,
                                       const QString &orgConfirmNum, const QString &orgTradeDate,
                                       bool smssendYN, const QString &memo, const QString &userId,
                                       bool isPartCancel, int cancelType, const QString &supplyCost,
                                       const QString &tax, const QString &serviceFee,
                                       const QString &totalAmount, const QString &emailSubject,
                                       const QString &tradeDT);
    TCashbillSearchList Search(const QString &corpNum, const QString &dType, const QString &sDate,
                               const QString &eDate, const QStringList &state, const QStringList &tradeType,
                               const QStringList &tradeUsage, const QStringList &taxationType,
                               const QString &qString, int page, int perPage, const QString &order);
    TCashbillInfo GetInfo(const QString &corpNum, const QString &mgtKey);
    QString GetPrintURL(const QString &corpNum, const QString &mgtKey, const QString &userId);

private:
    TCashbillService(const QString &baseUrl, const QByteArray &secret);
    // Posts the arguments; the reply object when it is 2xx JSON with a numeric code of 0 or more.
    QJsonObject call(const QString &operation, const QJsonObject &arguments);

    QString m_baseUrl;
    QByteArray m_secret;
};
