#include "inspection/CarCheckQueries.h"

#include "data/SqlQuery.h"
#include "inspection/CarCheckFields.h"

namespace CarCheckQueries {

namespace {
void call(SqlConnection &c, const QString &procedure, const QStringList &params, const Values &values)
{
    SqlQuery q(c, CarCheckFields::CallText(procedure, params));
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
    SqlQuery q(association,
               QStringLiteral("CALL SP_JH_CarCheckNoSave(:ShopNo, :BaseNo, :CarCheckNo, :CarCheckDay)"),
               {{QStringLiteral("ShopNo"), shopNo},
                {QStringLiteral("BaseNo"), baseNo},
                {QStringLiteral("CarCheckNo"), carCheckNo},
                {QStringLiteral("CarCheckDay"), carCheckDay}});
    q.exec();
}

bool RecordStored(SqlConnection &central, bool station, const QString &carCheckNo, const QString &shopNo,
                  const QString &oldCarNo, const QString &baseNo)
{
    SqlQuery q(central,
               station ? QStringLiteral("SELECT CarCheckNo FROM CarCheck.TBL_CarCheck_2018"
                                        " WHERE CarCheckNo = :CarCheckNo AND ShopNo = :ShopNo"
                                        " AND OldCarNo = :OldCarNo ORDER BY InDate DESC LIMIT 1")
                       : QStringLiteral("SELECT CarCheckNo FROM CarCheck.TBL_CarCheck_Direct_2018"
                                        " WHERE CarCheckNo = :CarCheckNo AND BaseNo = :BaseNo"
                                        " AND ShopNo = :ShopNo ORDER BY InDate DESC LIMIT 1"),
               {{QStringLiteral("CarCheckNo"), carCheckNo},
                {QStringLiteral("ShopNo"), shopNo},
                {QStringLiteral("OldCarNo"), oldCarNo},
                {QStringLiteral("BaseNo"), baseNo}});
    q.open();
    return !q.isEmpty();
}

void DeleteValuation(SqlConnection &association, bool station, const QString &companyCode,
                     const QString &baseNo, const QString &carCheckNo, const QString &shopNo)
{
    SqlQuery q(
        association,
        QStringLiteral("CALL CarCheck.SP_CarCheck_Invest_Delete(:Station, :CompanyCode, :BaseNo, :CarCheckNo,"
                       " :ShopNo)"),
        {{QStringLiteral("Station"), station ? 1 : 0},
         {QStringLiteral("CompanyCode"), companyCode},
         {QStringLiteral("BaseNo"), baseNo},
         {QStringLiteral("CarCheckNo"), carCheckNo},
         {QStringLiteral("ShopNo"), shopNo}});
    q.exec();
}

} // namespace CarCheckQueries
