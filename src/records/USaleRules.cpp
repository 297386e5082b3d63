/*
 * Holds the sale rules that need no window: mapping the contract-number check's result code to an
 * answer and message, normalising a contract number, deciding whether and which extended-warranty
 * offers apply, joining seller text with '/', and parsing amounts. Only ReadWarrantyOffers touches
 * the database. It reads the car-tax row and passes it through WarrantyYoungEnough, WarrantyRules
 * and WarrantyOffers in that order.
 */
#include "records/USaleRules.h"

#include "data/SqlQuery.h"
#include "records/RecordRoutines.h"

#include <QRegularExpression>

namespace {

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QString::fromUtf8(part)))
            return true;
    return false;
}

bool isOneOf(const QString &text, std::initializer_list<const char *> values)
{
    for (const char *value : values)
        if (text == QLatin1String(value))
            return true;
    return false;
}

} // namespace

// Any non-negative result is valid. Codes -1, -2 and -3 have their own answers, and any other
// negative, such as -7, is Refused.
ConNoAnswer ConNoAnswerOf(int result)
{
    if (result >= 0)
        return ConNoAnswer::Valid;
    switch (result) {
    case -1:
        return ConNoAnswer::WrongNumber;
    case -2:
        return ConNoAnswer::AlreadyUsed;
    case -3:
        return ConNoAnswer::NoForms;
    default:
        return ConNoAnswer::Refused;
    }
}

// Only the wrong-number and no-forms answers have a fixed message here. The others get an empty
// string, and the already-used case takes its text from ConNoUsedMessage.
QString ConNoMessage(ConNoAnswer answer)
{
    switch (answer) {
    case ConNoAnswer::WrongNumber:
        return QStringLiteral(
            "계약서 번호를 정확히 입력하세요 !.\r\r계약서 번호가 바르다면 조합으로 연락하세요 !.");
    case ConNoAnswer::NoForms:
        return QStringLiteral("계약서 발행 건수가 없습니다 !.\r\r조합으로 연락하세요!.");
    default:
        return {};
    }
}

QString ConNoUsedMessage(const ConNoUsage &usage)
{
    return QStringLiteral("이미 사용하신 계약서 번호 입니다 !.\r\r차량번호 : ") + usage.oldCarNo +
           QStringLiteral("\r\r") + QStringLiteral("매도번호 : ") + usage.saleNo + QStringLiteral("\r\r") +
           QStringLiteral("매 도 일 : ") + MessageDay(usage.saleDay) + QStringLiteral("\r\r") +
           QStringLiteral("현재상태 : ") + usage.state + QStringLiteral("\r\r") +
           QStringLiteral("계약서 번호가 바르다면 조합으로 연락하세요");
}

// Up to 18 digits always fit an unsigned 64-bit number, so a digit-only number loses its leading
// zeros: " 00123 " gives "123". "A0012" or a 19-digit string is only trimmed.
QString ConNoKey(const QString &conNo)
{
    const QString text = conNo.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text).hasMatch() ? QString::number(text.toULongLong()) : text;
}

// A kilometre count that does not parse counts as 0, so "abc" passes while "200000" fails. The
// buyer kind index must be below 2 and the car type non-blank.
bool WarrantyEntry(int buyerKindIndex, const QString &km, const QString &carType, const QString &govNo)
{
    bool ok = false;
    const long long kilometres = km.trimmed().toLongLong(&ok);
    return buyerKindIndex < 2 && (ok ? kilometres : 0) < 200000 && !carType.trimmed().isEmpty() &&
           !isOneOf(govNo.trimmed(), {"45", "12", "80", "11"});
}

// The ten years are inclusive: a first day of 20150301 with today 2025-03-01 gives true. An empty
// or malformed day gives false.
bool WarrantyYoungEnough(const QString &firstDay, QDate today)
{
    const QDate first = QDate::fromString(firstDay.trimmed(), QStringLiteral("yyyyMMdd"));
    return first.isValid() && first.addYears(10) >= today;
}

// Rules stack: a domestic passenger car whose name contains QM yields [1, 2]. A car that is not
// young enough yields none.
QList<int> WarrantyRules(const QString &country, const QString &kind, const QString &carName,
                         bool youngEnough)
{
    QList<int> rules;
    if (!youngEnough)
        return rules;
    const bool domestic = country == QStringLiteral("국산");
    if (carName.contains(QLatin1String("QM")))
        rules << 1;
    if (domestic && kind == QStringLiteral("승용"))
        rules << 2;
    if (domestic && kind == QStringLiteral("승합") && containsAny(carName, {"스타렉", "스타리", "카니"}))
        rules << 3;
    if (domestic && kind == QStringLiteral("화물") && containsAny(carName, {"렉스턴", "코란도", "엑티"}))
        rules << 4;
    return rules;
}

QList<WarrantyOffer> WarrantyOffers(const QString &govNo, const QList<int> &rules)
{
    QList<WarrantyOffer> offers;
    const QString gov = govNo.trimmed();
    // Each rule adds at most one offer, so two rules under a matching code give two offers. Any
    // other code adds none.
    for (int rule : rules) {
        if (gov == QLatin1String("10")) {
            offers.append(
                {QStringLiteral(
                     "<FONT face=\"@굴림체\">연장보증 서비스에<br> 가입가능합니다. 가입할까요?</FONT>"),
                 WarrantyOffer::FirstPartner});
        } else if (isOneOf(gov, {"14", "16", "31", "99"})) {
            offers.append({rule == 1
                               ? QStringLiteral("<FONT face=\"@굴림체\">오늘까지만  연장보증 서비스에<br> "
                                                "가입가능합니다. 가입할까요?</FONT>")
                               : QStringLiteral("<FONT face=\"@굴림체\">오늘까지만 연장보증 서비스에<br> "
                                                "가입가능합니다. 가입할까요?</FONT>"),
                           WarrantyOffer::SecondPartner});
        }
    }
    return offers;
}

QList<WarrantyOffer> ReadWarrantyOffers(SqlQuery &query, const QString &govNo, const QString &carType,
                                        const QString &firstDay, QDate today)
{
    query.reset();
    query.addSql(
        QStringLiteral("SELECT Country, Kind, CarName FROM TBL_Car_Tax WHERE CarType = :CarType LIMIT 1"));
    query.bind(QStringLiteral("CarType"), carType.trimmed());
    query.open();
    // A car type missing from the tax table gives no offers.
    if (query.isEmpty())
        return {};
    return WarrantyOffers(
        govNo, WarrantyRules(query.str(QStringLiteral("Country")), query.str(QStringLiteral("Kind")),
                             query.str(QStringLiteral("CarName")), WarrantyYoungEnough(firstDay, today)));
}

QString OutShopInfo(const QString &area, const QString &shortName, const QString &shopName)
{
    return QStringList{area, shortName, shopName}.join(QLatin1Char('/'));
}

QString OutEmpInfo(const QString &empName, const QString &licenseNo, const QString &mobileNum)
{
    // The leading '/' makes OutShopInfo followed by OutEmpInfo read the same as OutShopEmpInfo
    // with the same six values.
    return QLatin1Char('/') + QStringList{empName, licenseNo, mobileNum}.join(QLatin1Char('/'));
}

QString OutShopEmpInfo(const QString &area, const QString &shortName, const QString &shopName,
                       const QString &empName, const QString &licenseNo, const QString &mobileNum)
{
    return QStringList{area, shortName, shopName, empName, licenseNo, mobileNum}.join(QLatin1Char('/'));
}

// Commas are dropped first, so "1,200,000" gives 1200000. Empty or unparsable text gives 0.
double AmountOf(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

namespace {
QString plainDigits(double value)
{
    // The result has no decimals and no grouping: 3500.4 gives "3500".
    return QString::number(value, 'f', 0);
}
} // namespace

// Blank payments count as 0: "1,000", "" and "2,500" give "3500".
QString SaleAmountOf(const QString &conPay, const QString &midPay, const QString &lastPay)
{
    return plainDigits(AmountOf(conPay) + AmountOf(midPay) + AmountOf(lastPay));
}

// The margin can be negative: a sale of "3,500" against a shown "4,000" gives "-500".
QString MarginOf(const QString &saleAmt, const QString &showAmt)
{
    return plainDigits(AmountOf(saleAmt) - AmountOf(showAmt));
}

// " 12 " gives 12, and empty or non-numeric text gives 0.
int NumberOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
