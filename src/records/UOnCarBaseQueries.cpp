/*
 * Builds the listing editor's statements on a SqlQuery the caller owns and passes in. Each
 * function first resets the query, so anything it held is dropped. AddListingSaveCall only adds
 * the procedure call and leaves binding and running to the caller. The two readers also bind their
 * values and open the query.
 */
#include "records/UOnCarBaseQueries.h"

#include "data/SqlQuery.h"

namespace OnCarBaseQueries {

void AddListingSaveCall(SqlQuery &q)
{
    q.reset();
    q.addSql(QStringLiteral(
        "CALL SP_JH_OnCarInSave(:GovNo, :ShopNo, :BaseNo, :GoodNo, :DemoNo, :EmpNo, :EmpName,"
        " :JesiModelCode, :CarCode, :CarName, :ModelCode, :ModelName, :GradeCode, :GradeName, :AutoGbn,"
        " :Gas, :Color, :YYMM, :Km, :DemoAmt, :CarCheckNo, :SagoMemo, :AttachCnt, :MortgageCnt,"
        " :ArrearBigo, :CarOption, :CarDetailOption, :DemoYN, :Numcc, :State, :LineDemo)"));
}

void OpenListing(SqlQuery &q, const QString &demoNo, const QString &shopNo)
{
    q.reset();
    // REPLACE strips every 'N' from ImageFlag, with NULL taken as empty, and any character left
    // yields 'Y'. So "NNY" becomes "Y" and gives 'Y', while "NN" becomes "" and gives 'N'. Sold
    // listings and rows of another database are excluded.
    q.addSql(QStringLiteral(
        "SELECT CASE WHEN REPLACE(IFNULL(A.ImageFlag, ''), 'N', '') <> '' THEN 'Y' ELSE 'N' END"
        " ImageYN, A.DemoDay, A.YYMM, A.FirstDay, A.AutoGbn, A.Gas, A.Color, A.Km, A.DemoAmt,"
        " A.DealerAmt, A.JesiModelName, A.SagoMemo, A.CarDetailOption, A.Area, A.EmpName,"
        " A.EmpMobileNum, A.OldCarNo, A.ShopNo, A.DemoNo, A.DemoYN, A.CarOption, A.AttachCnt,"
        " A.MortgageCnt, A.ArrearBigo, A.EmpNo, A.GoodNo, A.Numcc JesiNumcc, A.LineDemo, A.CarCode,"
        " A.CarName, A.ModelCode, A.ModelName, A.GradeCode, A.GradeName, A.CarCheckNo"
        " FROM QUORVEN.TBL_Car_DemoMaster A WHERE A.DemoType <> '팔린매물'"
        " AND A.DemoNo = :DemoNo AND A.ShopNo = :ShopNo AND A.GovDB = DATABASE() LIMIT 1"));
    q.bind(QStringLiteral("DemoNo"), demoNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void OpenListingRecord(SqlQuery &q, bool byGood, const QString &key, const QString &shopNo)
{
    q.reset();
    // WKm is the Km of the same shop's newest register lookup matched by plate or by FrameNo
    // against Vin. Seq breaks ties between lookups with the same InDate, and WKm is NULL when
    // nothing matches.
    q.addSql(QStringLiteral(
        "SELECT A.BaseNo, A.FirstDay, A.CheckStartDay, A.CheckEndday, A.OldCarNo, A.JesiModelCode,"
        " A.JesiModelName, A.CarCheckNo, (SELECT B.Km FROM TBL_JH_WonbuRec B WHERE B.ShopNo = A.ShopNo"
        " AND (B.OldCarNo = A.OldCarNo OR A.FrameNo = B.Vin) ORDER BY B.InDate DESC, B.Seq DESC LIMIT 1)"
        " WKm, A.State sState, A.CarCode, A.CarName, A.ModelCode, A.ModelName, A.GradeCode, A.GradeName"
        " FROM TBL_JH_DemoMaster A WHERE A.ShopNo = :ShopNo AND"));
    // Both key columns share the single :Key binding, so byGood only decides which column the
    // caller's key is compared with.
    q.addSql(byGood ? QStringLiteral("A.GoodNo = :Key") : QStringLiteral("A.DemoNo = :Key"));
    q.addSql(QStringLiteral("ORDER BY A.InDate DESC LIMIT 1"));
    q.bind(QStringLiteral("Key"), key);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

} // namespace OnCarBaseQueries
