#pragma once

class QString;
class SqlQuery;

// Writes one usage-log row (TBL_JH_SEvent_Log): installation, dealer shopNo, screen, action, outside IP and
// the server's NOW(), through that query (reset first). Database errors pass through.
void WriteUsageLog(SqlQuery &query, const QString &shopNo, const QString &screenName,
                   const QString &actionName);
// The same through a query of its own on the association connection.
void WriteUsageLog(const QString &shopNo, const QString &screenName, const QString &actionName);
