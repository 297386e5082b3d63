#include "app/MainRules.h"

#include "data/SqlQuery.h"
#include "platform/Cipher.h"
#include "platform/PasswordHash.h"

#include <QLocale>

namespace MainRules {

namespace {
void reset(SqlQuery &q)
{
    q.close();
    q.clearSql();
}
bool in(const QString &gov, std::initializer_list<const char *> list)
{
    for (const char *g : list)
        if (gov == QLatin1String(g))
            return true;
    return false;
}
} // namespace

QHash<QString, bool> CommandSwitches(const QString &gov, bool shopIpRegistered)
{
    QHash<QString, bool> v;
    auto set = [&v](std::initializer_list<const char *> names, bool visible) {
        for (const char *n : names)
            v.insert(QLatin1String(n), visible);
    };
    if (in(gov, {"14", "13", "10", "31"}))
        set({"N7", "BtnJesi"}, false);
    set({"N21", "BtnGovNews"}, gov == QLatin1String("30"));
    if (gov == QLatin1String("55"))
        set({"N6", "N9", "N10", "N14", "N20"}, false);
    if (gov == QLatin1String("45"))
        set({"N6", "BtnHi", "N9", "BtnDoc", "N5", "BtnPoint", "N27", "BtnCDF"}, false);
    if (!in(gov, {"13", "12", "45"}))
        set({"N27", "BtnCDF"}, true);
    if (in(gov, {"99", "80", "11", "13"}))
        set({"N23", "BtnSaleMg"}, true);
    if (shopIpRegistered)
        set({"N24"}, true);
    if (gov == QLatin1String("11")) {
        set({"N7"}, false);
        set({"N28", "N29"}, true);
    }
    const bool pictureButtons = in(gov, {"80", "11", "13"});
    set({"PaBtn"}, pictureButtons);
    set({"ADocP"}, !pictureButtons);
    return v;
}

bool ShopIpRegistered(SqlQuery &q, const QString &danjiNo, const QString &outIp)
{
    if (outIp.isEmpty())
        return false;
    reset(q);
    q.addSql(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_ShopIP WHERE DanjiNo = :DanjiNo AND IP = :IP"));
    q.bind(QStringLiteral("DanjiNo"), danjiNo);
    q.bind(QStringLiteral("IP"), outIp);
    q.open();
    return q.value(0).toInt() > 0;
}

int UnreadNoticeCount(SqlQuery &q, const QString &shopNo, const QString &govSubNo)
{
    reset(q);
    q.addSql(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DocMail A"));
    q.addSql(QStringLiteral("WHERE (A.GovSubNo = '1' OR A.GovSubNo = :GovSubNo) AND A.UseYN = 'Y'"));
    q.addSql(QStringLiteral("  AND IFNULL(A.CfmDay, '') <> ''"));
    q.addSql(QStringLiteral("  AND EXISTS (SELECT 1 FROM TBL_JH_DocSubGroup B WHERE B.GroupID = A.GroupID "
                            "AND B.ShopNo = :ShopNo)"));
    q.addSql(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM TBL_JH_DocReadCheck C WHERE C.MailID = A.MailID "
                            "AND C.ShopNo = :ShopNo)"));
    q.bind(QStringLiteral("GovSubNo"), govSubNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    return q.value(0).toInt();
}

void WriteLogOut(SqlQuery &q, const QString &shopNo, const QString &prgId)
{
    reset(q);
    q.addSql(QStringLiteral("UPDATE TBL_JH_LogInCom SET Status = '종료', LastLogTime = NOW()"));
    q.addSql(QStringLiteral("WHERE ShopNo = :ShopNo AND PrgID = :PrgID"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("PrgID"), prgId);
    q.exec();
}

WonbuGate CheckWonbuGate(SqlQuery &q, const QString &gov, const QString &shopNo, bool wonbuYN)
{
    WonbuGate g;
    if (in(gov, {"16", "12"}) && !wonbuYN) {
        g.message = QStringLiteral("상세원부 이용불가 상사 입니다.\r\r조합에 문의 하세요..");
        return g;
    }
    if (!in(gov, {"55", "10"}))
        return g;
    reset(q);
    q.addSql(QStringLiteral(
        "SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :ShopNo ORDER BY Seq DESC LIMIT 1"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (q.isEmpty()) {
        g.message = QStringLiteral("사용할 수 있는 포인트가 없습니다.\r\r충전후 사용 하세요.");
        return g;
    }
    g.balance = q.value(0).toLongLong();
    const long long minimum = gov == QLatin1String("10") ? 100 : 31;
    if (g.balance < minimum) {
        g.message = QStringLiteral("사용할 수 있는 포인트가 ") + FormatAmount(g.balance) +
                    QStringLiteral(" 입니다") + QStringLiteral("\r\r") +
                    QStringLiteral("충전후 사용 하세요.");
        return g;
    }
    g.showPoints = true;
    return g;
}

bool SaleMgPasswordMatches(SqlQuery &q, const QString &shopNo, const QString &city, const QString &typed)
{
    reset(q);
    q.addSql(QStringLiteral("SELECT SaleMgPass FROM TBL_JH_ShopSaleInfo WHERE ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (!q.isEmpty() && !q.str(0).isEmpty())
        return VerifySaleMgPass(typed, q.str(0));
    reset(q);
    q.addSql(QStringLiteral("SELECT PrgPass FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    return !q.isEmpty() && !q.str(0).isEmpty() && q.str(0) == EncryptText(shopNo + city + typed);
}

QString FormatAmount(long long value)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value);
}

} // namespace MainRules
