#include "records/SaleCharges.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"

#include <QLocale>

namespace {

// When an association charges a deal, and how much.
struct ChargeRule
{
    const char *govNo;
    bool onlyWithoutConNo; // not charged while the contract-number feature is on
    const char *freeDanji; // a dealer complex that is never charged (nullptr: none)
    bool exportCharged;    // a "수출" buyer is charged too
    int points;
};

constexpr ChargeRule kChargeRules[] = {
    {"55", false, nullptr, false, 600},  {"12", false, nullptr, true, 1400},
    {"10", false, nullptr, false, 2000}, {"31", false, nullptr, false, 3000},
    {"14", true, "268", false, 1600},    {"99", true, nullptr, false, 1600},
    {"80", true, nullptr, false, 5000},
};

const ChargeRule *ruleOf(const QString &govNo)
{
    for (const ChargeRule &rule : kChargeRules)
        if (govNo == QLatin1String(rule.govNo))
            return &rule;
    return nullptr;
}

} // namespace

int SaleChargePoints(const QString &govNo, bool conNoYN, const QString &danjiNo, const QString &buyerKind)
{
    const ChargeRule *rule = ruleOf(govNo.trimmed());
    if (!rule)
        return 0;
    if (rule->onlyWithoutConNo && conNoYN)
        return 0;
    if (rule->freeDanji && danjiNo.trimmed() == QLatin1String(rule->freeDanji))
        return 0;
    const QString kind = buyerKind.trimmed();
    const bool charged = kind == QStringLiteral("개인") || kind == QStringLiteral("법인") ||
                         (rule->exportCharged && kind == QStringLiteral("수출"));
    return charged ? rule->points : 0;
}

bool IsPointChargingAssociation(const QString &govNo, bool conNoYN, const QString &danjiNo)
{
    const QString gov = govNo.trimmed();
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
    if (!IsPointChargingAssociation(govNo, conNoYN, danjiNo))
        return {};
    const bool purchase = mode == SaleMode::DealerPurchase;
    const QString gov = govNo.trimmed();
    if (gov == QLatin1String("55"))
        return {600, 0};
    if (gov == QLatin1String("12"))
        return {1400, 10000};
    if (gov == QLatin1String("10"))
        return {1000, purchase ? 0 : 10000};
    if (gov == QLatin1String("31"))
        return {3000, 10000};
    if (gov == QLatin1String("14") && !conNoYN)
        return {purchase ? 0 : 1600, 0};
    if (gov == QLatin1String("99") && !conNoYN)
        return {1600, 0};
    if (gov == QLatin1String("80") && !conNoYN)
        return {5000, 0};
    return {};
}

SaleCharge SaleChargeOf(SaleMode mode, const QString &buyerKind)
{
    SaleCharge charge;
    charge.points = SaleChargePoints(gGovNo, gConNoYN, gDanjiNo, buyerKind);
    if (charge.points > 0)
        charge.minBalance = SalePointCheck(gGovNo, gConNoYN, gDanjiNo, mode).refuse;
    return charge;
}

long long PointBalance(const QString &shopNo)
{
    SqlQuery q(DM->FDGov,
               QStringLiteral(
                   "SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :ShopNo ORDER BY Seq DESC LIMIT 1"),
               {{QStringLiteral("ShopNo"), shopNo}});
    q.open();
    return q.isEmpty() ? 0 : q.value(0).toLongLong();
}

QString PointBalanceCaption(long long balance)
{
    QLocale c(QLocale::C);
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
    return QStringLiteral("##########;0;_");
}

bool ConNoEnabled(const QString &govNo, bool conNoYN)
{
    const QString gov = govNo.trimmed();
    for (const char *g : {"10", "12", "31", "45"})
        if (gov == QLatin1String(g))
            return false;
    if (gov == QLatin1String("80") || gov == QLatin1String("14"))
        return conNoYN;
    return true;
}
