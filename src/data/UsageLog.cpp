/*
 * Inserts one row into the usage-log table with the installation id and the outside IP from
 * globals and the server's NOW() as its time.
 */
#include "data/UsageLog.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"

#include <QString>

void WriteUsageLog(SqlQuery &query, const QString &shopNo, const QString &screenName,
                   const QString &actionName)
{
    // Reset first so that SQL or bindings left from an earlier use of the passed query do not mix
    // in.
    query.reset();
    query.addSql(
        QStringLiteral("INSERT INTO TBL_JH_SEvent_Log (PrgID, ShopNo, ScreenName, ActionName, OutIP, InDate)"
                       " VALUES (:PrgID, :ShopNo, :ScreenName, :ActionName, :OutIP, NOW())"));
    query.bind({{QStringLiteral("PrgID"), gPrgID},
                {QStringLiteral("ShopNo"), shopNo},
                {QStringLiteral("ScreenName"), screenName},
                {QStringLiteral("ActionName"), actionName},
                {QStringLiteral("OutIP"), gOutIP}});
    query.exec();
}

void WriteUsageLog(const QString &shopNo, const QString &screenName, const QString &actionName)
{
    // A local query that lives only for this one insert.
    SqlQuery query(&DM->FDGov);
    WriteUsageLog(query, shopNo, screenName, actionName);
}
