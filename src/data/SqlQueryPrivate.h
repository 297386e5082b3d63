#pragma once

#include "data/SqlQuery.h"

#include <QString>
#include <list>
#include <mysql.h>

// What the connection, the statement and the error texts share.
namespace SqlShared {
bool isConnectionLost(unsigned code);
QString writeConflictText();
// The error the clerk gets for a write that met another desk's: the server's words go to the log.
SqlError writeConflictError(const SqlError &e);
// The program's log keeps the client's own words of every connection that failed or broke.
void logConnectionTrouble(const SqlError &e);
} // namespace SqlShared

// Prepared statements of one connection, by SQL text, least recently used dropped first.
class SqlStatementCache
{
public:
    struct Entry
    {
        QString sql;
        MYSQL_STMT *stmt = nullptr;
    };
    ~SqlStatementCache() { clear(); }

    MYSQL_STMT *find(const QString &sql)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->sql == sql) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().stmt;
            }
        }
        return nullptr;
    }
    void add(const QString &sql, MYSQL_STMT *stmt)
    {
        m_entries.push_front({sql, stmt});
        while (m_entries.size() > kMax) {
            mysql_stmt_close(m_entries.back().stmt);
            m_entries.pop_back();
        }
    }
    void remove(MYSQL_STMT *stmt)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->stmt == stmt) {
                mysql_stmt_close(stmt);
                m_entries.erase(it);
                return;
            }
        }
    }
    void clear()
    {
        for (Entry &e : m_entries)
            mysql_stmt_close(e.stmt);
        m_entries.clear();
    }

private:
    static constexpr size_t kMax = 64;
    std::list<Entry> m_entries;
};
