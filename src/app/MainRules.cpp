/*
 * Queries and rules behind the main window, each run on a caller-supplied SqlQuery. Every query
 * function calls reset first and then builds its SQL with addSql and named binds, so a single
 * query object can serve them one after another. CheckWonbuGate decides by association number
 * whether the detailed register lookup may open, and SaleMgPasswordMatches chooses which stored
 * password to check. FormatAmount is also used by the gate's messages.
 */
#include "app/MainRules.h"

#include "data/SqlQuery.h"
#include "platform/Cipher.h"
#include "platform/PasswordHash.h"

#include <QLocale>

namespace MainRules {

namespace {
// Exact string equality against each listed number.
bool in(const QString &gov, std::initializer_list<const char *> list)
{
    for (const char *g : list)
        if (gov == QLatin1String(g))
            return true;
    return false;
}
} // namespace

// Makers ignores parent; Cars and Models bind it as the parent code. Rows are read through the
// Code and Name aliases, and an empty result gives an empty list.
QList<QPair<QString, QString>> CatalogueItems(SqlQuery &q, Catalogue list, const QString &parent)
{
    q.reset();
    switch (list) {
    case Catalogue::Makers:
        q.addSql(QStringLiteral("SELECT MakerCode AS Code, MakerName AS Name FROM TBL_Car_Maker WHERE UseYN "
                                "= 'Y' ORDER BY OrderSeq"));
        break;
    case Catalogue::Cars:
        q.addSql(QStringLiteral("SELECT CarCode AS Code, CarName AS Name FROM TBL_Car_Name"));
        q.addSql(QStringLiteral("WHERE MakerCode = :Parent AND UseYN = 'Y' ORDER BY CarName"));
        q.bind(QStringLiteral("Parent"), parent);
        break;
    case Catalogue::Models:
        q.addSql(QStringLiteral("SELECT ModelCode AS Code, ModelName AS Name FROM TBL_Car_Model"));
        q.addSql(QStringLiteral("WHERE CarCode = :Parent AND UseYN = 'Y' ORDER BY ModelName"));
        q.bind(QStringLiteral("Parent"), parent);
        break;
    }
    q.open();
    QList<QPair<QString, QString>> items;
    for (q.first(); !q.eof(); q.next())
        items.append({q.str(QStringLiteral("Code")), q.str(QStringLiteral("Name"))});
    return items;
}

QString GovNoOf(SqlQuery &q, const QString &govId)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT GovNo FROM TBL_GovInfo WHERE GovID = :GovID"));
    q.bind(QStringLiteral("GovID"), govId);
    q.open();
    // First column of the first row, or an empty string when the id matches no row.
    return q.isEmpty() ? QString() : q.str(0);
}

bool ShopIpRegistered(SqlQuery &q, const QString &danjiNo, const QString &outIp)
{
    // An empty IP returns false without running a query.
    if (outIp.isEmpty())
        return false;
    q.reset();
    q.addSql(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_ShopIP WHERE DanjiNo = :DanjiNo AND IP = :IP"));
    q.bind(QStringLiteral("DanjiNo"), danjiNo);
    q.bind(QStringLiteral("IP"), outIp);
    q.open();
    return q.value(0).toInt() > 0;
}

int UnreadNoticeCount(SqlQuery &q, const QString &shopNo, const QString &govSubNo)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DocMail A"));
    q.addSql(QStringLiteral("WHERE (A.GovSubNo = '1' OR A.GovSubNo = :GovSubNo) AND A.UseYN = 'Y'"));
    // IFNULL makes a NULL CfmDay and an empty one both count as unreleased.
    q.addSql(QStringLiteral("  AND IFNULL(A.CfmDay, '') <> ''"));
    q.addSql(QStringLiteral("  AND EXISTS (SELECT 1 FROM TBL_JH_DocSubGroup B WHERE B.GroupID = A.GroupID "
                            "AND B.ShopNo = :ShopNo)"));
    q.addSql(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM TBL_JH_DocReadCheck C WHERE C.MailID = A.MailID "
                            "AND C.ShopNo = :ShopNo)"));
    // ShopNo appears twice in the SQL but is bound once by its name.
    q.bind(QStringLiteral("GovSubNo"), govSubNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    return q.value(0).toInt();
}

void WriteLogOut(SqlQuery &q, const QString &shopNo, const QString &prgId)
{
    q.reset();
    q.addSql(QStringLiteral("UPDATE TBL_JH_LogInCom SET Status = '종료', LastLogTime = NOW()"));
    q.addSql(QStringLiteral("WHERE ShopNo = :ShopNo AND PrgID = :PrgID"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.bind(QStringLiteral("PrgID"), prgId);
    q.exec();
}

WonbuGate CheckWonbuGate(SqlQuery &q, const QString &gov, const QString &shopNo, bool wonbuYN)
{
    WonbuGate g;
    // For 16 and 12, the gate is closed only when wonbuYN is false, and no query is run; any other
    // number outside 55 and 10 returns an empty message with no points.
    if (in(gov, {"16", "12"}) && !wonbuYN) {
        g.message = QStringLiteral("상세원부 이용불가 상사 입니다.\r\r조합에 문의 하세요..");
        return g;
    }
    if (!in(gov, {"55", "10"}))
        return g;
    q.reset();
    // The newest point row by Seq holds the running balance.
    q.addSql(QStringLiteral(
        "SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :ShopNo ORDER BY Seq DESC LIMIT 1"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (q.isEmpty()) {
        g.message = QStringLiteral("사용할 수 있는 포인트가 없습니다.\r\r충전후 사용 하세요.");
        return g;
    }
    g.balance = q.value(0).toLongLong();
    // The minimum is 100 for 10 and 31 for 55: a balance of 99 under 10 gets the message with
    // "99", and 31 under 55 passes and shows points.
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
    // Both passwords in one read: the access password where there is one, else the login password.
    q.reset();
    // Two scalar subqueries return one row with two columns even when either table has no row for
    // the shop; the missing side is NULL.
    q.addSql(
        QStringLiteral("SELECT (SELECT SaleMgPass FROM TBL_JH_ShopSaleInfo WHERE ShopNo = :ShopNo LIMIT 1),"
                       " (SELECT PrgPass FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo LIMIT 1)"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    const QString saleMgPass = q.str(0);
    const QString prgPass = q.str(1);
    // Both values are copied out before the query is closed.
    q.close();
    // A non-empty access password decides alone, even when a login password exists too.
    if (!saleMgPass.isEmpty())
        return VerifySaleMgPass(typed, saleMgPass);
    // With no access password, shopNo, city and the typed text are encrypted together and compared
    // with the login password; an empty stored login password never matches.
    return !prgPass.isEmpty() && prgPass == EncryptText(shopNo + city + typed);
}

QString FormatAmount(long long value)
{
    QLocale c(QLocale::C);
    // The C locale omits group separators by default; resetting the options restores them, so
    // 1234567 becomes "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value);
}

} // namespace MainRules
