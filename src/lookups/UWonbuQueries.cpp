/*
 * Builds the register lookups' SQL on a caller's SqlQuery. The three statement builders reset the
 * query and append text with named placeholders, leaving binding and execution to the caller, who
 * must bind every placeholder before exec. OpenPresentedCar also binds its own values and opens
 * its select.
 */
#include "lookups/UWonbuQueries.h"

#include "data/SqlQuery.h"

namespace WonbuQueries {

void AddLookupLog(SqlQuery &q)
{
    q.reset();
    q.addSql(
        QStringLiteral("INSERT INTO TBL_JH_WonbuRec (ShopNo, ProgID, OldCarNo, Vin, TakeYn, EmpNo, IP, Bigo, "
                       "YYMM, ChkStrDay, ChkEndDay, FirstDay, JesiModelName, Color, YY, CarType, EnginType, "
                       "Persons, Km, SPMNNO)"));
    // TakeYn is the literal 'Y' here, so this log has no TakeYn placeholder, unlike the
    // TBL_JH_WonbuRecSe insert, whose caller binds Y or N.
    q.addSql(QStringLiteral(
        "VALUES (:ShopNo, :ProgID, :OldCarNo, :Vin, 'Y', :EmpNo, :IP, :Bigo, :YYMM, :ChkStrDay, "
        ":ChkEndDay, :FirstDay, :JesiModelName, :Color, :YY, :CarType, :EnginType, :Persons, "
        ":Km, :SPMNNO)"));
}

void AddLookupLogSe(SqlQuery &q)
{
    q.reset();
    q.addSql(QStringLiteral(
        "INSERT INTO TBL_JH_WonbuRecSe (ShopNo, ProgID, OldCarNo, Vin, EmpNo, IP, TakeYn, Bigo, "
        "ChkStrDay, ChkEndDay, YY, Km, FirstDay, JesiModelName, Color, CarType)"));
    q.addSql(
        QStringLiteral("VALUES (:ShopNo, :ProgID, :OldCarNo, :Vin, :EmpNo, :IP, :TakeYn, :Bigo, :ChkStrDay, "
                       ":ChkEndDay, :YY, :Km, :FirstDay, :JesiModelName, :Color, :CarType)"));
}

void AddWonbuToLedgerCall(SqlQuery &q)
{
    q.reset();
    q.addSql(QStringLiteral("CALL SP_JH_WonbuGoDemoMaster1(:GovNo, :ShopNo, :OldCarNo, :ShowEmpNo, "
                            ":ShowEmpName, :CarKind, :JesiModelName, :Color, :FrameNo, :CheckStartDay, "
                            ":CheckEndDay, :FirstDay, :Km, :YY, :CarType, :EnginType)"));
}

void OpenPresentedCar(SqlQuery &t, const QString &govNo, const QString &carNo)
{
    t.reset();
    t.addSql(QStringLiteral("SELECT s.Area, s.ShopName, s.Tel, d.ShowDay, d.State FROM TBL_JH_DemoMaster d "
                            "JOIN TBL_JH_ShopInfo s ON s.ShopNo = d.ShopNo WHERE d.OldCarNo = :OldCarNo"));
    // Under association 12, an untransferred (미이전) record counts only while its SaleNo is null or
    // empty; any other govNo takes every untransferred record. A State beginning with 제시 matches
    // either way.
    if (govNo == QLatin1String("12"))
        t.addSql(QStringLiteral(" AND (d.State LIKE :Jesi OR (d.State = :MiIjun AND IFNULL(d.SaleNo, '') = "
                                "''))"));
    else
        t.addSql(QStringLiteral(" AND (d.State LIKE :Jesi OR d.State = :MiIjun)"));
    t.bind(QStringLiteral("OldCarNo"), carNo);
    // LIKE pattern matching any State that begins with 제시.
    t.bind(QStringLiteral("Jesi"), QStringLiteral("제시%"));
    t.bind(QStringLiteral("MiIjun"), QStringLiteral("미이전"));
    t.open();
}

} // namespace WonbuQueries
