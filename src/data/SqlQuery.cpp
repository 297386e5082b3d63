/*
 * Builds, runs and reads SQL statements over a SqlConnection. A query gathers SQL in pieces and
 * values by name. run rewrites :Name placeholders to '?' once for each text and copies the values
 * into typed buffers. It then runs an uncached SELECT in one round trip, or else prepares the
 * statement through the connection's cache and executes it. readResults keeps the first set of
 * rows as one byte buffer with an offset and length per cell, and converts a value by its field
 * type only when the value is read.
 */
#include "data/SqlQuery.h"
#include "data/SqlQueryPrivate.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <chrono>
#include <cstring>
#include <errmsg.h>
#include <memory>
#include <mysql.h>
#include <thread>
#include <vector>

using namespace SqlShared;

namespace {
// Runs of a procedure call that meets a deadlock, and one whose lock wait ran out (it has waited
// the session's innodb_lock_wait_timeout, 5 s, already).
constexpr int kConflictAttempts = 6;
constexpr int kLockWaitAttempts = 2;

// The pause before run attempt + 1: random within a window that doubles with each run, so that two
// desks whose calls met (on two cluster nodes, the same counter row) seldom meet again.
std::chrono::milliseconds pauseBeforeRun(int attempt)
{
    // Attempt 1 has a window of 20 << 1 = 40 ms, so the pause is 5 to 44 ms. From attempt 6 on the
    // window stays at 1280 ms, so no pause exceeds 1284 ms.
    const int window = 20 << qMin(attempt, 6);
    return std::chrono::milliseconds(5 + QRandomGenerator::global()->bounded(window));
}

// The procedure a statement calls (nothing before CALL but blanks and comments), without its
// schema; empty for any other statement.
QString calledProcedure(const QString &sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    if (sql.mid(i, 4).compare(QLatin1String("CALL"), Qt::CaseInsensitive) != 0 ||
        (i + 4 < n && (sql.at(i + 4).isLetterOrNumber() || sql.at(i + 4) == QLatin1Char('_'))))
        return QString();
    i += 4;
    QString name;
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        const bool quoted = i < n && sql.at(i) == QLatin1Char('`');
        const qsizetype start = quoted ? i + 1 : i;
        qsizetype end = start;
        if (quoted) {
            end = sql.indexOf(QLatin1Char('`'), start);
            // An unclosed backquote yields no procedure, so the statement is never treated as
            // repeatable.
            if (end < 0)
                return QString();
        } else {
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
        }
        name = sql.mid(start, end - start);
        i = quoted ? end + 1 : end;
        // A dot after a name marks it as the schema; the loop reads the next part, so only the
        // last name is returned.
        if (i < n && sql.at(i) == QLatin1Char('.')) {
            ++i;
            continue;
        }
        return name;
    }
}

// In lower case: the server takes a procedure's name in any case.
QSet<QString> &repeatableProcedures()
{
    // Filled once from the RepeatableCalls.inc list. AddRepeatableProcedure can add to it later,
    // so every read and write holds g_repeatableLock.
    static QSet<QString> names = [] {
        QSet<QString> lower;
        for (const QString &name : {
#include "RepeatableCalls.inc"
             })
            lower.insert(name.toLower());
        return lower;
    }();
    return names;
}
QMutex g_repeatableLock;

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Rewrites :Name placeholders to '?' outside literals and comments; names in order of use.
QString rewriteNamed(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A quoted literal or identifier is copied unchanged. A backslash escapes the next
        // character except inside backquotes, and a doubled quote stays inside, so the :x in
        // 'it''s :x' is no placeholder.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            out += c;
            for (++i; i < n; ++i) {
                out += sql.at(i);
                if (sql.at(i) == QLatin1Char('\\') && c != QLatin1Char('`') && i + 1 < n) {
                    out += sql.at(++i);
                } else if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c)
                        out += sql.at(++i);
                    else
                        break;
                }
            }
            continue;
        }
        // A -- comment is copied up to and including its newline.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
            if (i < n)
                out += sql.at(i);
            continue;
        }
        // An unclosed block comment runs to the end of the text.
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        // A placeholder needs a letter or underscore after the colon, and neither an identifier
        // character nor a colon before it. So "::int" and "a:b" stay as written, while ":ShopNo"
        // becomes '?' and adds "shopno" to names.
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1)) &&
            (i == 0 || (!isIdentChar(sql.at(i - 1)) && sql.at(i - 1) != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            // Names are lowered to match the keys bind stores. A name used twice appears twice and
            // is sent twice.
            names->append(sql.mid(i + 1, j - i - 1).toLower());
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// The typed value of a fetched field's text, by the field's type.
QVariant convertValue(int type, unsigned flags, unsigned charset, const char *data, qsizetype len)
{
    // Integer types are parsed as signed or unsigned 64-bit by the UNSIGNED flag. String and blob
    // types become a QByteArray only in the binary character set. Every other type, dates and
    // decimals included, stays UTF-8 text.
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR: {
        const QByteArrayView text(data, len);
        if (flags & UNSIGNED_FLAG)
            return QVariant(text.toULongLong());
        return QVariant(text.toLongLong());
    }
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return QVariant(QByteArrayView(data, len).toDouble());
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        if (charset == 63) // binary
            return QVariant(QByteArray(data, len));
        return QVariant(QString::fromUtf8(data, len));
    default:
        return QVariant(QString::fromUtf8(data, len));
    }
}

// Whether the text of a value of this type reads as the value's own toString(): every type but
// floating point (printed again from the number) and zero-filled integers (their zeros dropped).
bool textIsString(int type, unsigned flags)
{
    switch (type) {
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return false;
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return !(flags & ZEROFILL_FLAG);
    default:
        return true;
    }
}
} // namespace

// --- SqlQuery ---

SqlQuery::SqlQuery(SqlConnection *connection) : m_connection(connection) {}

SqlQuery::SqlQuery(SqlConnection &connection, const QString &sql,
                   std::initializer_list<std::pair<QString, QVariant>> binds)
    : m_connection(&connection)
{
    // The constructor's SQL becomes one piece and its values are bound at once, so the query can
    // run right away.
    m_pieces.append(sql);
    bind(binds);
}

// Drops the rows but keeps the SQL and the bound values, so the same statement can run again with
// new values.
void SqlQuery::close()
{
    clearRows();
    m_pos = 0;
    m_active = false;
}

void SqlQuery::clearSql()
{
    m_pieces.clear();
    m_binds.clear();
}

void SqlQuery::reset()
{
    close();
    clearSql();
}

void SqlQuery::addSql(const QString &piece)
{
    m_pieces.append(piece);
}

void SqlQuery::setSql(const QString &text)
{
    clearSql();
    m_pieces.append(text);
}

QString SqlQuery::sql() const
{
    // Pieces are joined by newlines, so a -- comment in one piece ends with that piece.
    return m_pieces.join(QLatin1Char('\n'));
}

void SqlQuery::bind(const QString &name, const QVariant &value)
{
    // Names are lowered and a leading colon is dropped, so bind(":ShopNo", v) and bind("shopno",
    // v) set the same key; binding a name again replaces its value.
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_binds.insert(key, value);
}

void SqlQuery::bind(std::initializer_list<std::pair<QString, QVariant>> binds)
{
    for (const auto &[name, value] : binds)
        bind(name, value);
}

QStringList SqlQuery::paramNames() const
{
    return positional(sql()).names;
}

const SqlQuery::Positional &SqlQuery::positional(const QString &text) const
{
    // A statement run again with new values is rewritten once.
    if (m_positional.from != text || m_positional.from.isNull()) {
        // A null from, the state before any rewrite, forces a rewrite even for an empty text that
        // would compare equal to it.
        m_positional.names.clear();
        m_positional.text = rewriteNamed(text, &m_positional.names);
        m_positional.from = text;
    }
    return m_positional;
}

void SqlQuery::open(const std::source_location &where)
{
    run(where);
}

qint64 SqlQuery::exec(const std::source_location &where)
{
    run(where);
    return m_affected;
}

namespace {
// Owns the bound parameter buffers for one execution.
struct ParamBuffers
{
    // Every vector is sized to the parameter count before any is filled, so the addresses stored
    // in binds stay put until execution.
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> data;
    std::vector<long long> ints;
    std::vector<double> reals;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls;
};

void fillParam(ParamBuffers &p, size_t i, const QVariant &v)
{
    MYSQL_BIND &b = p.binds[i];
    memset(&b, 0, sizeof b);
    // A null QVariant is sent as SQL NULL, whatever its type.
    if (v.isNull()) {
        b.buffer_type = MYSQL_TYPE_NULL;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        p.ints[i] = v.toLongLong();
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &p.ints[i];
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // An unsigned 64-bit value is stored bit for bit in the signed slot and marked unsigned,
        // so values above the signed maximum arrive intact.
        p.ints[i] = static_cast<long long>(v.toULongLong());
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.is_unsigned = 1;
        b.buffer = &p.ints[i];
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        p.reals[i] = v.toDouble();
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &p.reals[i];
        return;
    case QMetaType::QByteArray:
        p.data[i] = v.toByteArray();
        b.buffer_type = MYSQL_TYPE_BLOB;
        break;
    case QMetaType::QDate:
        // Dates go as yyyy-MM-dd text and date-times as yyyy-MM-dd HH:mm:ss, without milliseconds
        // or zone, for the server to convert.
        p.data[i] = v.toDate().toString(Qt::ISODate).toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    case QMetaType::QDateTime:
        p.data[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    default:
        // Anything else, QString included, goes as its UTF-8 text.
        p.data[i] = v.toString().toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    }
    // A shared tail for the byte cases: the buffer points into p.data, which must outlive the
    // execution.
    p.lengths[i] = static_cast<unsigned long>(p.data[i].size());
    b.buffer = const_cast<char *>(p.data[i].constData());
    b.buffer_length = p.lengths[i];
    b.length = &p.lengths[i];
}

// Buffers for the statement's parameters, in the order of names, with the values bound to them.
void fillParams(ParamBuffers &p, const QStringList &names, const QHash<QString, QVariant> &binds)
{
    const size_t np = size_t(names.size());
    p.binds.resize(np);
    p.data.resize(np);
    p.ints.resize(np);
    p.reals.resize(np);
    p.lengths.resize(np);
    p.nulls.resize(np);
    for (size_t i = 0; i < np; ++i)
        fillParam(p, i, binds.value(names.at(qsizetype(i))));
}

SqlError stmtError(MYSQL_STMT *st, const std::source_location &where)
{
    return SqlError(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                    QString::fromUtf8(mysql_stmt_error(st)), where);
}

[[noreturn]] void throwStmt(MYSQL_STMT *st, const std::source_location &where)
{
    throw stmtError(st, where);
}

} // namespace

void SqlQuery::clearRows()
{
    m_fields.clear();
    m_types.clear();
    // The buffers are kept for the next read (memory touched anew costs more than the read's own
    // work), unless a large result made them larger than a window's read needs.
    constexpr qsizetype kKeptBytes = 8 * 1024 * 1024;
    if (m_data.capacity() > kKeptBytes)
        m_data = QByteArray();
    else
        m_data.resize(0);
    if (m_cells.capacity() * sizeof(Cell) > size_t(kKeptBytes))
        std::vector<Cell>().swap(m_cells);
    else
        m_cells.clear();
    m_rowCount = 0;
}

// Reads the current result set into m_data and m_cells, nf cells per row in row order. Each column
// is bound to a buffer of its declared length, clamped to 32 to 4096 bytes. The non-null bytes of
// each row are appended in one resize, and a value longer than its buffer is fetched again
// straight into its place.
void SqlQuery::fetchRows(MYSQL_STMT *st, const std::source_location &where)
{
    if (mysql_stmt_store_result(st) != 0)
        throwStmt(st, where);
    MYSQL_RES *meta = mysql_stmt_result_metadata(st);
    if (!meta)
        throwStmt(st, where);
    const unsigned nf = mysql_num_fields(meta);
    MYSQL_FIELD *fs = mysql_fetch_fields(meta);
    m_fields.clear();
    m_types.clear();
    m_types.reserve(nf);
    for (unsigned c = 0; c < nf; ++c) {
        m_fields.append(QString::fromUtf8(fs[c].name));
        m_types.push_back({int(fs[c].type), fs[c].flags, fs[c].charsetnr});
    }

    std::vector<MYSQL_BIND> binds(nf);
    std::vector<QByteArray> bufs(nf);
    std::vector<unsigned long> lens(nf);
    std::vector<my_bool> nulls(nf), errs(nf);
    for (unsigned c = 0; c < nf; ++c) {
        memset(&binds[c], 0, sizeof(MYSQL_BIND));
        // Example: a column declaring length 10 gets 32 bytes; one declaring 100000 gets 4096, and
        // its longer values are fetched again below.
        const unsigned long want = qMin<unsigned long>(qMax<unsigned long>(fs[c].length, 32), 4096);
        bufs[c].resize(qsizetype(want) + 1);
        // Only binary-charset columns whose type lies from TINY_BLOB to STRING come as BLOB; all
        // others, numbers and dates included, come as text for convertValue to parse.
        const bool binary =
            fs[c].charsetnr == 63 && fs[c].type >= MYSQL_TYPE_TINY_BLOB && fs[c].type <= MYSQL_TYPE_STRING;
        binds[c].buffer_type = binary ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        binds[c].buffer = bufs[c].data();
        binds[c].buffer_length = want;
        binds[c].length = &lens[c];
        binds[c].is_null = &nulls[c];
        binds[c].error = &errs[c];
    }
    if (mysql_stmt_bind_result(st, binds.data()) != 0) {
        mysql_free_result(meta);
        throwStmt(st, where);
    }
    const qsizetype expected = qsizetype(mysql_stmt_num_rows(st));
    // The reservations use the stored row count, with a guess of 8 bytes per cell, to cut regrowth
    // while rows are appended.
    m_cells.reserve(size_t(expected) * nf);
    m_data.reserve(expected * qsizetype(nf) * 8);
    for (;;) {
        const int rc = mysql_stmt_fetch(st);
        if (rc == MYSQL_NO_DATA)
            break;
        if (rc == 1) {
            mysql_free_result(meta);
            throwStmt(st, where);
        }
        // The row's fields go to the end of the rows in one piece; a field longer than its buffer is
        // fetched again into its place there.
        qsizetype rowBytes = 0;
        for (unsigned c = 0; c < nf; ++c) {
            if (!nulls[c])
                rowBytes += qsizetype(lens[c]);
        }
        // offset starts at the row's place at the end of m_data. Each non-null cell moves it by
        // the value's full length, so a value fetched again has exactly its room.
        qsizetype offset = m_data.size();
        m_data.resize(offset + rowBytes);
        // rows is taken after the resize, because the resize can move m_data.
        char *const rows = m_data.data();
        for (unsigned c = 0; c < nf; ++c) {
            // A null is recorded with length -1, which valueAt, textAt and isNullAt read as null.
            if (nulls[c]) {
                m_cells.push_back({offset, -1});
                continue;
            }
            qsizetype length = qsizetype(lens[c]);
            // lens holds the full length while only buffer_length bytes reached bufs.
            // mysql_stmt_fetch reports that as MYSQL_DATA_TRUNCATED, which the loop lets through
            // because it only stops on 1; the column is read again from offset 0.
            if (lens[c] > binds[c].buffer_length) {
                MYSQL_BIND one;
                memset(&one, 0, sizeof one);
                unsigned long got = 0;
                one.buffer_type = binds[c].buffer_type;
                one.buffer = rows + offset;
                one.buffer_length = lens[c];
                one.length = &got;
                if (mysql_stmt_fetch_column(st, &one, c, 0) != 0) {
                    mysql_free_result(meta);
                    throwStmt(st, where);
                }
                length = qsizetype(qMin(got, lens[c]));
            } else if (length > 0) {
                memcpy(rows + offset, bufs[c].constData(), size_t(length));
            }
            m_cells.push_back({offset, length});
            offset += qsizetype(lens[c]);
        }
        ++m_rowCount;
    }
    mysql_free_result(meta);
    mysql_stmt_free_result(st);
}

// Rewrites the text and checks that every name is bound, before anything is sent. It then fills
// the buffers and looks up a prepared statement, which also makes sure the connection is live.
// Last it executes, with retries.
void SqlQuery::run(const std::source_location &where)
{
    close();
    if (!m_connection)
        throw SqlError(0, QString(), QStringLiteral("query has no connection"), where);
    const Positional &statement = positional(sql());
    const QString text = statement.text;
    const QStringList names = statement.names;
    for (const QString &n : names) {
        if (!m_binds.contains(n))
            throw SqlError(0, QString(), QStringLiteral("parameter :%1 is not bound").arg(n), where);
    }

    ParamBuffers p;
    fillParams(p, names, m_binds);
    Prepared prepared = cached(text);
    // A call that met another transaction's locks (a deadlock, a lock wait given up, a cluster's
    // certification abort) is run again a few times, when its procedure rolls back whole or is
    // declared safe to run again (IsRepeatableProcedure). Within the caller's own transaction nothing
    // is repeated: a deadlock has rolled back its earlier work.
    const QString procedure = calledProcedure(text);
    const bool repeatable = !m_connection->inTransaction() && IsRepeatableProcedure(procedure);
    // A read not kept prepared is prepared and run in one round trip; any other statement is prepared,
    // kept, and run.
    const bool direct =
        procedure.isEmpty() && text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    // On the first attempt a cached statement is reused, or else an uncached SELECT runs directly.
    // executeDirect returns no statement, so a retry prepares and caches it, as any other
    // statement is from the start.
    for (int attempt = 1;; ++attempt) {
        try {
            if (prepared.statement) {
                executeOnce(prepared.statement, p.binds.data(), p.binds.size(), where);
            } else if (attempt == 1 && direct) {
                prepared = executeDirect(prepared.connection, text, p.binds.data(), p.binds.size(), where);
            } else {
                prepared = prepare(text, where);
                executeOnce(prepared.statement, p.binds.data(), p.binds.size(), where);
            }
            break;
        } catch (const SqlError &e) {
            // Any error other than a deadlock or a lock wait timeout passes on unchanged.
            if (!IsWriteConflict(e))
                throw;
            // A lock wait given up leaves the procedure's transaction open with part of its work.
            if (!m_connection->inTransaction())
                mysql_rollback(prepared.connection);
            // A deadlock gets up to 6 runs; a lock wait timeout, which has already waited, gets 2.
            // Example: a repeatable call that keeps deadlocking runs 6 times with 5 pauses, then
            // throws writeConflictError.
            const int attempts = e.code() == 1213 ? kConflictAttempts : kLockWaitAttempts;
            if (!repeatable || attempt >= attempts)
                throw writeConflictError(e);
            std::this_thread::sleep_for(pauseBeforeRun(attempt));
        }
    }
    // The connection is touched only after success, so ensureLive's idle check counts from the
    // last statement that ran.
    m_connection->touch();
    m_pos = 0;
}

// ensureLive may reconnect, and reconnecting empties the connection's statement cache, so the
// lookup follows it.
SqlQuery::Prepared SqlQuery::cached(const QString &text)
{
    MYSQL *m = m_connection->ensureLive();
    return {m, m_connection->statements().find(text)};
}

// Runs the text in one round trip on a statement handle used once. The parameter count is set
// before binding because nothing prepared tells it. A lost connection marks the connection broken.
SqlQuery::Prepared SqlQuery::executeDirect(MYSQL *m, const QString &text, MYSQL_BIND *params, size_t count,
                                           const std::source_location &where)
{
    MYSQL_STMT *st = mysql_stmt_init(m);
    if (!st)
        throw SqlError(CR_OUT_OF_MEMORY, QString(), QStringLiteral("out of memory"), where);
    const auto failed = [&]() {
        const SqlError err = stmtError(st, where);
        mysql_stmt_close(st);
        // The statement may or may not have run: never repeat it; the next call reconnects.
        if (isConnectionLost(err.code()))
            m_connection->markBroken();
        logConnectionTrouble(err);
        return err;
    };
    unsigned int bound = static_cast<unsigned int>(count);
    if (mysql_stmt_attr_set(st, STMT_ATTR_PREBIND_PARAMS, &bound) != 0 ||
        (count > 0 && mysql_stmt_bind_param(st, params) != 0))
        throw failed();
    clearRows();
    const QByteArray utf8 = text.toUtf8();
    if (mariadb_stmt_execute_direct(st, utf8.constData(), size_t(utf8.size())) != 0)
        throw failed();
    // From here on the handle is closed when the function leaves, also when readResults throws.
    const std::unique_ptr<MYSQL_STMT, decltype(&mysql_stmt_close)> owned(st, mysql_stmt_close);
    readResults(st, where);
    return {m, nullptr};
}

// The cache is searched again after ensureLive, because a retry arrives here and a reconnect may
// have emptied the cache.
SqlQuery::Prepared SqlQuery::prepare(const QString &text, const std::source_location &where)
{
    MYSQL *m = m_connection->ensureLive();
    SqlStatementCache &cache = m_connection->statements();
    if (MYSQL_STMT *cached = cache.find(text))
        return {m, cached};
    // Preparing changes nothing on the server, so a connection found dead here is renewed and retried.
    const QByteArray utf8 = text.toUtf8();
    for (int attempt = 0;; ++attempt) {
        MYSQL_STMT *st = mysql_stmt_init(m);
        if (!st)
            throw SqlError(CR_OUT_OF_MEMORY, QString(), QStringLiteral("out of memory"), where);
        if (mysql_stmt_prepare(st, utf8.constData(), static_cast<unsigned long>(utf8.size())) == 0) {
            cache.add(text, st);
            return {m, st};
        }
        const SqlError err(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                           QString::fromUtf8(mysql_stmt_error(st)), where);
        mysql_stmt_close(st);
        // Only one renewal is tried. A second failure, or any error that is not a lost connection,
        // is thrown, and logged when it concerns the connection.
        if (attempt > 0 || !isConnectionLost(err.code())) {
            logConnectionTrouble(err);
            throw err;
        }
        m_connection->markBroken();
        m = m_connection->ensureLive();
    }
}

// Always ends by throwing err. A lost connection, or a client-library error when lostOnClientError
// is set (rows half read), marks the connection broken. Any other error drains the pending results
// and resets the statement so the cached handle can run again.
void SqlQuery::failStatement(MYSQL_STMT *st, const SqlError &err, bool lostOnClientError)
{
    // The library's own errors lie from CR_MIN_ERROR to CR_MAX_ERROR, apart from the server's
    // codes.
    const bool clientError = err.code() >= CR_MIN_ERROR && err.code() <= CR_MAX_ERROR;
    logConnectionTrouble(err);
    if (isConnectionLost(err.code()) || (lostOnClientError && clientError)) {
        // The statement may or may not have run: never repeat it; the next call reconnects.
        m_connection->markBroken();
    } else {
        // Leave the statement reusable: discard whatever results are still pending.
        while (mysql_stmt_more_results(st) && mysql_stmt_next_result(st) == 0) {
            if (mysql_stmt_field_count(st) > 0) {
                mysql_stmt_store_result(st);
                mysql_stmt_free_result(st);
            }
        }
        mysql_stmt_reset(st);
    }
    throw err;
}

void SqlQuery::executeOnce(MYSQL_STMT *st, MYSQL_BIND *params, size_t count,
                           const std::source_location &where)
{
    clearRows();
    // A bind failure is thrown directly, since nothing has been executed yet.
    if (count > 0 && mysql_stmt_bind_param(st, params) != 0)
        throwStmt(st, where);
    if (mysql_stmt_execute(st) != 0)
        failStatement(st, stmtError(st, where), false);
    readResults(st, where);
}

// Walks every result a statement gives, as a procedure call gives several. The first result with
// columns becomes the query's rows, and later ones are stored and dropped. The first result
// without columns supplies the affected-row count and insert id. next_result gives -1 when no
// result is left and more than 0 on an error.
void SqlQuery::readResults(MYSQL_STMT *st, const std::source_location &where)
{
    bool haveRows = false;
    bool haveCount = false;
    // A client-side failure while rows arrive leaves the protocol at an unknown point, so the connection
    // is given up as well.
    for (;;) {
        if (mysql_stmt_field_count(st) > 0) {
            if (!haveRows) {
                try {
                    fetchRows(st, where);
                } catch (const SqlError &e) {
                    clearRows();
                    failStatement(st, e, true);
                }
                haveRows = true;
            } else {
                if (mysql_stmt_store_result(st) != 0)
                    failStatement(st, stmtError(st, where), true);
                mysql_stmt_free_result(st);
            }
        } else if (!haveCount) {
            m_affected = static_cast<qint64>(mysql_stmt_affected_rows(st));
            m_insertId = mysql_stmt_insert_id(st);
            haveCount = true;
        }
        const int rc = mysql_stmt_next_result(st);
        if (rc == -1)
            break;
        if (rc > 0)
            failStatement(st, stmtError(st, where), false);
    }
    // The query is active only when some result had columns; a statement that only wrote leaves it
    // inactive.
    m_active = haveRows;
}

bool IsRepeatableProcedure(const QString &name)
{
    const QMutexLocker guard(&g_repeatableLock);
    // An empty name, which a statement other than a CALL yields, is never repeatable.
    return !name.isEmpty() && repeatableProcedures().contains(name.toLower());
}

void AddRepeatableProcedure(const QString &name)
{
    const QMutexLocker guard(&g_repeatableLock);
    // Names are lowered on insert as on lookup, so "Save_X" and "save_x" are one entry.
    repeatableProcedures().insert(name.toLower());
}

// Linear and case-insensitive; when two columns share a name, the first wins.
int SqlQuery::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlQuery::value(const QString &name) const
{
    return valueAt(m_pos, name);
}
QVariant SqlQuery::value(int column) const
{
    return valueAt(m_pos, column);
}

// When the value itself does not convert, the trimmed text is tried; a null or a value that is no
// number gives 0.
int SqlQuery::toInt(const QString &name) const
{
    const QVariant v = value(name);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    return v.toString().trimmed().toInt();
}

// Converts from the stored bytes on each call; a row or column out of range reads as null, like
// SQL NULL.
QVariant SqlQuery::valueAt(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    if (!cell || cell->length < 0)
        return QVariant();
    const FieldType &t = m_types[size_t(column)];
    return convertValue(t.type, t.flags, t.charset, m_data.constData() + cell->offset, cell->length);
}

QString SqlQuery::textAt(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    if (!cell || cell->length < 0)
        return QString();
    // Floating-point and zero-filled integer columns go through the typed value, so their text is
    // the number printed again. Others return the fetched text unchanged, so a DECIMAL keeps its
    // trailing zeros.
    if (!textIsFetched(column))
        return valueAt(row, column).toString();
    return QString::fromUtf8(m_data.constData() + cell->offset, cell->length);
}

bool SqlQuery::textIsFetched(int column) const
{
    if (column < 0 || column >= int(m_types.size()))
        return false;
    const FieldType &t = m_types[size_t(column)];
    return textIsString(t.type, t.flags);
}

bool SqlQuery::isNullAt(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    return !cell || cell->length < 0;
}

QVariant SqlQuery::valueAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    // An unknown name throws, while an out-of-range column number reads as null.
    if (c < 0)
        throw SqlError(0, QString(), QStringLiteral("field '%1' not found").arg(name));
    return valueAt(row, c);
}

QString LikeEscaped(const QString &text)
{
    // The backslash is escaped first, so the backslashes added for % and _ are not doubled: a_b%
    // becomes a\_b\%.
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t;
}

QString LikeContaining(const QString &text)
{
    // Example: 50% gives %50\%%, which matches any text containing 50%.
    return QLatin1Char('%') + LikeEscaped(text) + QLatin1Char('%');
}
