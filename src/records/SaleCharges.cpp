/*
 * Association rules for the sale report and the dealer purchase, keyed by the trimmed association
 * number (govNo). IsPointChargingAssociation decides whether points are charged at all.
 * SalePointCheck reads it first and then gives per-association refuse and warn limits.
 * PointBalance and PointBalanceCaption read and format the dealer's current balance. ConNoMask and
 * ConNoEnabled set how the contract number input looks and whether it can be typed.
 */
#include "records/SaleCharges.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"

#include <QLocale>

bool IsPointChargingAssociation(const QString &govNo, bool conNoYN, const QString &danjiNo)
{
    const QString gov = govNo.trimmed();
    // Association 14 charges every complex except "268". Association 80 charges only dealers
    // without the conNoYN flag.
    if (gov == QLatin1String("14"))
        return danjiNo.trimmed() != QLatin1String("268");
    if (gov == QLatin1String("80"))
        return !conNoYN;
    for (const char *g : {"55", "13", "12", "10", "31", "99"})
        if (gov == QLatin1String(g))
            return true;
    return false;
}

SalePointLimits SalePointCheck(const QString &govNo, bool conNoYN, const QString &danjiNo, SaleMode mode)
{
    // Associations that do not charge get no limits, {0, 0}, whatever the mode.
    if (!IsPointChargingAssociation(govNo, conNoYN, danjiNo))
        return {};
    const bool purchase = mode == SaleMode::DealerPurchase;
    const QString gov = govNo.trimmed();
    if (gov == QLatin1String("55"))
        return {600, 0};
    if (gov == QLatin1String("12"))
        return {1400, 10000};
    // For association 10, a dealer purchase keeps the refuse limit of 1000 but has no warning,
    // while a sale report warns below 10000.
    if (gov == QLatin1String("10"))
        return {1000, purchase ? 0 : 10000};
    if (gov == QLatin1String("31"))
        return {3000, 10000};
    // For association 14 with conNoYN set, no branch matches, so it gets {0, 0} even though it
    // charges points.
    if (gov == QLatin1String("14") && !conNoYN)
        return {purchase ? 0 : 1600, 0};
    if (gov == QLatin1String("99") && !conNoYN)
        return {1600, 0};
    if (gov == QLatin1String("80") && !conNoYN)
        return {5000, 0};
    return {};
}

long long PointBalance(const QString &shopNo)
{
    SqlQuery q(&DM->FDGov);
    q.addSql(QStringLiteral(
        "SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :ShopNo ORDER BY Seq DESC LIMIT 1"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    // An empty ledger reads as a balance of 0 rather than an error.
    return q.isEmpty() ? 0 : q.value(0).toLongLong();
}

QString PointBalanceCaption(long long balance)
{
    QLocale c(QLocale::C);
    // Reapplying the default options keeps group separators on, so 1234567 shows as "1,234,567"
    // whatever the system locale is.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("[ 잔여포인트 : ") + c.toString(balance) + QStringLiteral(" ]");
}

QString ConNoMask(const QString &govNo)
{
    const QString gov = govNo.trimmed();
    if (gov == QLatin1String("14"))
        return QStringLiteral("######;0;_");
    if (gov == QLatin1String("16") || gov == QLatin1String("99"))
        return QStringLiteral("#######;0;_");
    if (gov == QLatin1String("13"))
        return QStringLiteral("########;0;_");
    if (gov == QLatin1String("80"))
        return QStringLiteral("61-########;0;_");
    // Any association not listed gets the ten-position mask.
    return QStringLiteral("##########;0;_");
}

bool ConNoEnabled(const QString &govNo, bool conNoYN)
{
    const QString gov = govNo.trimmed();
    // These associations never allow typing the contract number. Associations 80 and 14 follow
    // conNoYN, and every other association allows it.
    for (const char *g : {"10", "12", "31", "45"})
        if (gov == QLatin1String(g))
            return false;
    if (gov == QLatin1String("80") || gov == QLatin1String("14"))
        return conNoYN;
    return true;
}
