/*
 * Runs the inspection entry window's SQL through SqlQuery: saves and deletes go through stored
 * procedures on the association connection, and the existence check reads the central connection.
 * The Find functions share openNewest, which takes the caller's query, appends newest-first
 * ordering and opens it, so the caller reads the joined row from that same query afterwards. Save
 * functions share call, which builds the procedure call text from a parameter name list and binds
 * each name from a value map.
 */
#include "inspection/CarCheckQueries.h"

#include "data/SqlQuery.h"
#include "inspection/CarCheckFields.h"

namespace CarCheckQueries {

namespace {
// Opens q on the newest record row of sql; false when there is none.
bool openNewest(SqlQuery &q, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> binds)
{
    // Reset drops the SQL, binds and results left from an earlier search on the same query object
    // before the new statement is set.
    q.reset();
    // The appended clause relies on the caller's statement ending in its WHERE conditions and
    // naming the record table A.
    q.setSql(sql + QStringLiteral(" ORDER BY A.InDate DESC LIMIT 1"));
    // Each name is bound once, even where the statement uses it twice, as :No and :Shop do in the
    // subquery and the outer WHERE.
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.open();
    // True when the newest matching row exists; the caller then reads that row from q.
    return !q.isEmpty();
}

void call(SqlConnection &c, const QString &procedure, const QStringList &params, const Values &values)
{
    SqlQuery q(&c);
    q.setSql(CarCheckFields::CallText(procedure, params));
    // Only names in params are bound and extra keys in values are ignored, so the parameter list
    // alone decides the procedure's arguments.
    for (const QString &name : params)
        q.bind(name, values.value(name));
    q.exec();
}
} // namespace

void SaveDirectRecord(SqlConnection &association, const Values &values)
{
    call(association, QStringLiteral("CarCheck.SP_CarCheck_Direct_Save"), CarCheckFields::DirectSaveParams(),
         values);
}

void SaveValuation(SqlConnection &association, const Values &values)
{
    call(association, QStringLiteral("CarCheck.SP_CarCheck_Invest_Save"), CarCheckFields::InvestSaveParams(),
         values);
}

void LinkCarRecord(SqlConnection &association, const QString &shopNo, const QString &baseNo,
                   const QString &carCheckNo, const QString &carCheckDay)
{
    SqlQuery q(&association);
    q.setSql(QStringLiteral("CALL SP_JH_CarCheckNoSave(:ShopNo, :BaseNo, :CarCheckNo, :CarCheckDay)"));
    q.bind({{QStringLiteral("ShopNo"), shopNo},
            {QStringLiteral("BaseNo"), baseNo},
            {QStringLiteral("CarCheckNo"), carCheckNo},
            {QStringLiteral("CarCheckDay"), carCheckDay}});
    q.exec();
}

void SaveImportToCarRecord(SqlConnection &association, const QString &shopNo, const Values &values)
{
    // Works on a copy so the caller's map is left untouched; insert replaces any ShopNo already
    // present in values.
    Values all = values;
    all.insert(QStringLiteral("ShopNo"), shopNo);
    // The nine argument names are fixed here rather than taken from CarCheckFields.
    call(association, QStringLiteral("SP_JH_CarCheckImportSave"),
         {QStringLiteral("ShopNo"), QStringLiteral("BaseNo"), QStringLiteral("CarCheckNo"),
          QStringLiteral("CarCheckDay"), QStringLiteral("FirstDay"), QStringLiteral("FrameNo"),
          QStringLiteral("EnginType"), QStringLiteral("CheckStartDay"), QStringLiteral("CheckEndDay")},
         all);
}

bool RecordStored(SqlConnection &central, bool station, const QString &carCheckNo, const QString &shopNo,
                  const QString &oldCarNo, const QString &baseNo)
{
    SqlQuery q(&central);
    // The station table is matched on plate, the direct table on record key; all four values are
    // bound for either statement, so the one the chosen SQL does not name goes unused.
    q.setSql(station ? QStringLiteral("SELECT CarCheckNo FROM CarCheck.TBL_CarCheck_2018"
                                      " WHERE CarCheckNo = :CarCheckNo AND ShopNo = :ShopNo"
                                      " AND OldCarNo = :OldCarNo ORDER BY InDate DESC LIMIT 1")
                     : QStringLiteral("SELECT CarCheckNo FROM CarCheck.TBL_CarCheck_Direct_2018"
                                      " WHERE CarCheckNo = :CarCheckNo AND BaseNo = :BaseNo"
                                      " AND ShopNo = :ShopNo ORDER BY InDate DESC LIMIT 1"));
    q.bind({{QStringLiteral("CarCheckNo"), carCheckNo},
            {QStringLiteral("ShopNo"), shopNo},
            {QStringLiteral("OldCarNo"), oldCarNo},
            {QStringLiteral("BaseNo"), baseNo}});
    q.open();
    // Only whether a row exists matters; the selected number itself is not read.
    return !q.isEmpty();
}

void DeleteValuation(SqlConnection &association, bool station, const QString &companyCode,
                     const QString &baseNo, const QString &carCheckNo, const QString &shopNo)
{
    SqlQuery q(&association);
    q.setSql(
        QStringLiteral("CALL CarCheck.SP_CarCheck_Invest_Delete(:Station, :CompanyCode, :BaseNo, :CarCheckNo,"
                       " :ShopNo)"));
    // The station flag is sent as the integer 1 or 0.
    q.bind({{QStringLiteral("Station"), station ? 1 : 0},
            {QStringLiteral("CompanyCode"), companyCode},
            {QStringLiteral("BaseNo"), baseNo},
            {QStringLiteral("CarCheckNo"), carCheckNo},
            {QStringLiteral("ShopNo"), shopNo}});
    q.exec();
}

bool FindStationRecord(SqlQuery &q, const QString &carCheckNo, const QString &govNo, const QString &shopNo)
{
    // LEFT JOIN keeps the record row even when no valuation exists, leaving the B columns null;
    // the subquery and the outer filter use the same number and dealer.
    QString sql = QStringLiteral(
        "SELECT B.*, A.* FROM CarCheck.TBL_CarCheck_2018 A"
        " LEFT JOIN (SELECT * FROM CarCheck.TBL_CarCheck_Invest WHERE CarCheckNo = :No AND ShopNo = :Shop) B"
        " ON B.CarCheckNo = A.CarCheckNo AND B.CompanyCode = A.CompanyCode AND B.ShopNo = A.ShopNo"
        " WHERE A.CarCheckNo = :No AND A.ShopNo = :Shop");
    // Only association 45 adds the finished-status filter; the status text is bound in every case
    // and is unused otherwise.
    if (govNo == QLatin1String("45"))
        sql += QStringLiteral(" AND A.WorkStatus = :Done");
    return openNewest(q, sql,
                      {{QStringLiteral("No"), carCheckNo},
                       {QStringLiteral("Shop"), shopNo},
                       {QStringLiteral("Done"), QStringLiteral("점검완료")}});
}

bool FindDirectRecord(SqlQuery &q, const QString &carCheckNo, const QString &baseNo, const QString &shopNo)
{
    // Record key, number and dealer filter both the valuation subquery and the record table, so a
    // valuation stored under another key is not joined.
    return openNewest(
        q,
        QStringLiteral("SELECT B.*, A.* FROM CarCheck.TBL_CarCheck_Direct_2018 A"
                       " LEFT JOIN (SELECT * FROM CarCheck.TBL_CarCheck_Invest_Direct"
                       " WHERE BaseNo = :Base AND CarCheckNo = :No AND ShopNo = :Shop) B"
                       " ON B.BaseNo = A.BaseNo AND B.CarCheckNo = A.CarCheckNo AND B.ShopNo = A.ShopNo"
                       " WHERE A.BaseNo = :Base AND A.CarCheckNo = :No AND A.ShopNo = :Shop"),
        {{QStringLiteral("Base"), baseNo},
         {QStringLiteral("No"), carCheckNo},
         {QStringLiteral("Shop"), shopNo}});
}

bool FindMoldeonRecord(SqlQuery &q, const QString &carCheckNo, const QString &shopNo)
{
    // The record itself is filtered only by number, company code 1 and the direct-kind text, not
    // by dealer; the dealer number appears only in the join, so the attached valuation is the
    // given dealer's while the record may be any dealer's.
    return openNewest(
        q,
        QStringLiteral(
            "SELECT B.*, A.* FROM CarCheck.TBL_CarCheck_Direct_2018 A"
            " LEFT JOIN (SELECT * FROM CarCheck.TBL_CarCheck_Invest_Direct WHERE CarCheckNo = :No) B"
            " ON B.CarCheckNo = A.CarCheckNo AND B.ShopNo = :Shop"
            " WHERE A.CarCheckNo = :No AND A.CompanyCode = 1 AND A.DirectGbn = :Gbn"),
        {{QStringLiteral("No"), carCheckNo},
         {QStringLiteral("Shop"), shopNo},
         {QStringLiteral("Gbn"), QStringLiteral("몰던카")}});
}

} // namespace CarCheckQueries
