#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <utility>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;
struct st_mysql_bind;
class SqlStatementCache;

// TLS to the server: none, encrypted without checking the peer, or encrypted with the server's
// certificate chain and host name checked.
enum class SqlTls
{
    Off,
    Required,
    Verify
};

struct SqlConnectParams
{
    QString host;
    int port = 3306;
    QString database; // empty: no database chosen
    QString user;
    QString password; // never logged
    QString workstation;
    QString application;
    int connectTimeoutSec = 10;
    SqlTls tls = SqlTls::Off;
    QString caFile; // CA bundle for Verify; empty: the system CAs
};

// A database error: the server's (or the client library's) code and words, and where the call came from.
class SqlError : public std::runtime_error
{
public:
    SqlError(unsigned code, const QString &sqlState, const QString &message,
             const std::source_location &where = std::source_location::current());
    unsigned code() const { return m_code; }
    QString sqlState() const { return m_sqlState; }
    QString message() const { return m_message; }
    const std::source_location &where() const { return m_where; }
    // The server, account and database of a connection that could not be made (its password left
    // out); null for the error of a statement.
    const SqlConnectParams *target() const { return m_target.get(); }
    void setTarget(const SqlConnectParams &params);

private:
    unsigned m_code;
    QString m_sqlState;
    QString m_message;
    std::source_location m_where;
    std::shared_ptr<const SqlConnectParams> m_target;
};

// Why the program could not work with the server, as far as the clerk is told.
enum class SqlConnectionFailure
{
    None,                 // no connection failure: an error of the server's about a statement
    Unreachable,          // nothing answered at the host and port (server down, network cut)
    UnknownHost,          // the host name is not known
    Lost,                 // the connection broke while it was in use
    CertificateUntrusted, // no CA known to the program signed the server's certificate
    CertificateHostName,  // the certificate is for another host name
    Tls,                  // no encrypted connection could be made for another reason
    AccountRefused,       // the server refused the account (password, host, no such account)
    NoDatabase            // the database does not exist or the account may not use it
};
SqlConnectionFailure ConnectionFailureOf(const SqlError &error);

// True when the client could not reach the server or lost its connection to it (client errors 2002,
// 2003, 2005, 2006, 2013 and the like), as opposed to an error the server reported.
bool IsConnectionError(const SqlError &error);
// True for a write that met another transaction's locks: a deadlock (1213, also a cluster's
// certification abort) or a lock wait given up (1205). A procedure call outside a transaction is run
// again a few times first; what still fails tells the clerk in Korean to save again.
bool IsWriteConflict(const SqlError &error);
// True for a statement a cluster node refused because it is not ready for clients (1047: split off
// from the cluster's majority, or not synced); the clerk reads that in Korean, its words go to the log.
bool IsNodeNotReady(const SqlError &error);
// Whether a call of the procedure NAME (without its schema) is run again after a write conflict: the
// procedures of db/ an account may call that write in one transaction of their own with an exit
// handler, or whose COMMENT says they are safe to run again (listed at build time by
// scripts/lib/repeatable.py).
bool IsRepeatableProcedure(const QString &name);
// Adds a procedure of the caller's own (a test's) to those run again.
void AddRepeatableProcedure(const QString &name);
// The error as a clerk reads it, as plain text: for a connection that failed, in Korean what happened
// and what to do (never the client library's words, which go to the program's log); any other error
// its own words.
QString SqlErrorText(const SqlError &error);
// The error for the program's log: code, state, the client's or server's words and, for a connection,
// server, account, database and TLS settings (never the password).
QString SqlErrorLogText(const SqlError &error);

// One MariaDB/MySQL connection over Connector/C: utf8mb4 on the wire, prepared statements kept
// per SQL text, reconnected when the server has dropped it.
class SqlConnection
{
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    void setParams(const SqlConnectParams &params);
    void clearParams();
    const SqlConnectParams &params() const { return m_params; }
    // Throws SqlError when the connection cannot be made.
    void open();
    // Starts making the connection with params on a thread of its own and returns at once: the next
    // open() with the same server, account and database takes that connection (waiting for it, and
    // throwing what it met); other params, or close(), drop it.
    void openInBackground(const SqlConnectParams &params);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }
    // Server thread id of the live connection (0 when closed).
    unsigned long threadId() const;
    // The TLS cipher of the live connection; empty when it is not encrypted (or closed).
    QString tlsCipher() const;

    // A connection idle for longer than this is pinged before its next statement (and reconnected
    // when the server has gone). 0 pings every time.
    static void setIdleCheckMs(int ms);

    // One transaction on this connection; throw SqlError when they fail. While it is open a lost
    // connection is never renewed: the next statement fails instead. rollback() never throws.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    st_mysql *handle() { return m_mysql; }
    // For the query class: makes sure a usable connection exists (reconnecting when needed).
    st_mysql *ensureLive();
    void markBroken();
    void touch();
    SqlStatementCache &statements() { return *m_statements; }

private:
    struct PendingOpen;
    // Waits for a connection nobody asked for and closes it.
    static void discard(PendingOpen *pending);
    SqlConnectParams m_params;
    st_mysql *m_mysql = nullptr;
    PendingOpen *m_pending = nullptr;
    qint64 m_lastUse = 0;
    bool m_broken = false;
    bool m_inTransaction = false;
    SqlStatementCache *m_statements;
};

// One transaction on a connection: started by the guard, rolled back when the guard is left without
// commit() (a statement that throws, an early return).
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection &connection) : m_connection(connection)
    {
        m_connection.startTransaction();
    }
    ~SqlTransaction()
    {
        if (!m_done)
            m_connection.rollback();
    }
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // Throws SqlError when the commit fails; the guard has nothing left to roll back then.
    void commit()
    {
        m_done = true;
        m_connection.commit();
    }

private:
    SqlConnection &m_connection;
    bool m_done = false;
};

// A query in the manner of the original's shared queries: close, clear the SQL, add pieces, bind
// named parameters (:Name), then open (all rows fetched at once) or execute.
class SqlQuery
{
public:
    explicit SqlQuery(SqlConnection *connection = nullptr);
    // One statement for window-local work, its values bound by name: SqlQuery q(DM->FDGov, sql,
    // {{"ShopNo", gShopNo}}); then q.open() or q.exec().
    SqlQuery(SqlConnection &connection, const QString &sql,
             std::initializer_list<std::pair<QString, QVariant>> binds = {});
    void setConnection(SqlConnection *connection) { m_connection = connection; }
    SqlConnection *connection() const { return m_connection; }

    void close();
    void clearSql();
    // close() and clearSql(): ready for the next statement of a shared query.
    void reset();
    void addSql(const QString &piece);
    void setSql(const QString &text);
    QString sql() const;
    // Binds a named parameter; the name is matched ignoring case. A null QVariant binds NULL.
    void bind(const QString &name, const QVariant &value);
    // Binds several in one call: q.bind({{"GovNo", gGovNo}, {"ShopNo", gShopNo}}).
    void bind(std::initializer_list<std::pair<QString, QVariant>> binds);
    QStringList paramNames() const;

    // Runs the statement and fetches all rows of its first result set (later results are drained).
    void open(const std::source_location &where = std::source_location::current());
    // Runs the statement; returns the affected row count (a result set, if any, is kept as by open()).
    qint64 exec(const std::source_location &where = std::source_location::current());

    bool isActive() const { return m_active; }
    int recordCount() const { return m_rowCount; }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const; // -1 when missing, ignoring case

    // Cursor over the fetched rows.
    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    bool eof() const { return m_pos >= m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }
    int row() const { return m_pos; }
    void setRow(int row) { m_pos = row; }

    // Values of the current row; a missing field name throws SqlError.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    QString str(const QString &name) const { return value(name).toString(); }
    QString str(int column) const { return value(column).toString(); }
    int toInt(const QString &name) const;
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // Direct access to any fetched row.
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &name) const;
    // valueAt(row, column).toString(), made from the fetched text without the typed value.
    QString textAt(int row, int column) const;
    // Whether textAt of the field is its fetched text (bytesAt) read as UTF-8, NULL the null text: every
    // type but floating point and zero-filled integers.
    bool textIsFetched(int column) const;
    // The fetched text of a field (the server's decimal text for numbers); empty for NULL and out of range.
    QByteArrayView bytesAt(int row, int column) const;
    bool isNullAt(int row, int column) const;

    quint64 lastInsertId() const { return m_insertId; }

private:
    // Runs the statement: prepared, its parameters' buffers filled, executed once, and run again after
    // a write conflict where it may be.
    void run(const std::source_location &where);
    struct Prepared
    {
        st_mysql *connection;
        st_mysql_stmt *statement;
    };
    // The statement prepared on the connection, or the one its cache keeps; a connection found lost
    // while preparing is renewed and the preparing tried once more.
    Prepared prepare(const QString &text, const std::source_location &where);
    // The live connection, and the statement its cache keeps prepared (else nullptr).
    Prepared cached(const QString &text);
    // A read new to connection m prepared and executed in one round trip, its results read as
    // executeOnce reads them, then closed (the client library loses its place in the replies of a
    // statement made so and executed again); the statement returned is nullptr.
    Prepared executeDirect(st_mysql *m, const QString &text, st_mysql_bind *params, size_t count,
                           const std::source_location &where);
    // One execution: the first result set's rows fetched, the first count kept, the other results read
    // to their end.
    void executeOnce(st_mysql_stmt *st, st_mysql_bind *params, size_t count,
                     const std::source_location &where);
    void readResults(st_mysql_stmt *st, const std::source_location &where);
    // Throws err: the connection given up where it is lost (with lostOnClientError, after any failure
    // of the client as well), else the statement left reusable.
    [[noreturn]] void failStatement(st_mysql_stmt *st, const SqlError &err, bool lostOnClientError);
    // Fetches every row of the statement's current result set.
    void fetchRows(st_mysql_stmt *st, const std::source_location &where);
    void clearRows();
    // The statement with ? for its named parameters, and their names in order.
    struct Positional
    {
        QString from;
        QString text;
        QStringList names;
    };
    const Positional &positional(const QString &text) const;

    SqlConnection *m_connection;
    QStringList m_pieces;
    QHash<QString, QVariant> m_binds; // lower-case name -> value
    mutable Positional m_positional;  // the last statement rewritten
    // How a fetched field's text becomes a value (the client library's type, flags and character set).
    struct FieldType
    {
        int type = 0;
        unsigned flags = 0;
        unsigned charset = 0;
    };
    // One fetched field: its text is m_data[offset, offset + length); length -1 is NULL.
    struct Cell
    {
        qsizetype offset = 0;
        qsizetype length = -1;
    };
    const Cell *cellAt(int row, int column) const;

    QStringList m_fields;
    std::vector<FieldType> m_types;
    // The fetched rows, row by row: the values are made when they are read.
    QByteArray m_data;
    std::vector<Cell> m_cells;
    int m_rowCount = 0;
    int m_pos = 0;
    bool m_active = false;
    qint64 m_affected = 0;
    quint64 m_insertId = 0;
};

inline const SqlQuery::Cell *SqlQuery::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= int(m_types.size()))
        return nullptr;
    return &m_cells[size_t(row) * m_types.size() + size_t(column)];
}

inline QByteArrayView SqlQuery::bytesAt(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    if (!cell || cell->length < 0)
        return {};
    return QByteArrayView(m_data.constData() + cell->offset, cell->length);
}

// A text bound inside a LIKE pattern that matches itself only ("%", "_" and "\\" escaped).
QString LikeEscaped(const QString &text);
// The LIKE pattern of "contains the text": the text escaped, with "%" before and after it.
QString LikeContaining(const QString &text);
