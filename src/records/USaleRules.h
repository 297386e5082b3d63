#pragma once

#include <QDate>
#include <QList>
#include <QString>

class SqlQuery;

// Rules of the sale save that need no window: the contract-number check's answers and the
// extended-warranty offer.

// What the contract-number check (SP_JH_ConNoCheck) answered.
enum class ConNoAnswer
{
    Valid,       // 0 or more
    WrongNumber, // -1
    AlreadyUsed, // -2: the message is built from the usage row
    NoForms,     // -3
    Refused      // any other negative answer: the number is cleared without a message
};

ConNoAnswer ConNoAnswerOf(int result);

// The message of a refused number; empty for Valid, AlreadyUsed and Refused.
QString ConNoMessage(ConNoAnswer answer);

// The usage of a contract number already used (TBL_JH_UseConNo with its car record).
struct ConNoUsage
{
    QString saleNo;
    QString oldCarNo;
    QString state;
    QString saleDay;
};

// The plain message of a number already used.
QString ConNoUsedMessage(const ConNoUsage &usage);

// A contract number as it is kept as used: digits without their leading zeros, any other text trimmed.
QString ConNoKey(const QString &conNo);

// Whether a sale report may offer the extended warranty at all: buyer kind item below 2, mileage below
// 200000 (0 when not a number), a car type, an association other than 45, 12, 80 and 11.
bool WarrantyEntry(int buyerKindIndex, const QString &km, const QString &carType, const QString &govNo);

// True while the tenth anniversary of the first registration (firstDay "YYYYMMDD") is today or later.
bool WarrantyYoungEnough(const QString &firstDay, QDate today);

// The numbers (1 to 4) of the warranty rules a car matches, in their order: 1 "QM" in the name;
// 2 domestic passenger car; 3 domestic van "스타렉", "스타리", "카니"; 4 domestic truck "렉스턴",
// "코란도", "엑티". Every rule needs the car young enough.
QList<int> WarrantyRules(const QString &country, const QString &kind, const QString &carName,
                         bool youngEnough);

// One offer: the question and the partner page a yes opens.
struct WarrantyOffer
{
    enum Partner
    {
        FirstPartner, // login page of the first warranty partner (HTTP, "/bizvalley/login.php")
        SecondPartner // home page of the second warranty partner (HTTPS, "/")
    };
    QString message;
    Partner partner = FirstPartner;

    bool operator==(const WarrantyOffer &) const = default;
};

// The offers of an association for the matched rules, one per rule; none for the associations without
// offers.
QList<WarrantyOffer> WarrantyOffers(const QString &govNo, const QList<int> &rules);

// Reads the car type's tax-base row (central TBL_Car_Tax, first row) on query and returns the offers of
// the association; none without a row. Database errors pass through.
QList<WarrantyOffer> ReadWarrantyOffers(SqlQuery &query, const QString &govNo, const QString &carType,
                                        const QString &firstDay, QDate today);

// The reference note of a brokering dealership picked in "상사검색": area/short name/name.
QString OutShopInfo(const QString &area, const QString &shortName, const QString &shopName);
// The note of its employee picked in "사원조회": "/" name/licence/mobile.
QString OutEmpInfo(const QString &empName, const QString &licenseNo, const QString &mobileNum);
// The note of an employee picked in "사원전체조회": dealership and employee joined by "/".
QString OutShopEmpInfo(const QString &area, const QString &shortName, const QString &shopName,
                       const QString &empName, const QString &licenseNo, const QString &mobileNum);

// An amount input's text as a number: separators dropped, anything else that is not a number 0.
double AmountOf(const QString &text);
// The sale amount of the three payments in plain digits.
QString SaleAmountOf(const QString &conPay, const QString &midPay, const QString &lastPay);
// The sale's profit: sale amount less the presented amount, in plain digits.
QString MarginOf(const QString &saleAmt, const QString &showAmt);

// A number parameter of the save: the trimmed text as an integer, 0 when empty or not a number.
int NumberOrZero(const QString &text);
