#include "data/SqlQuery.h"

#include "platform/ProgramLog.h"
#include "platform/SystemCa.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <chrono>
#include <cstring>
#include <errmsg.h>
#include <future>
#include <list>
#include <memory>
#include <mysql.h>
#include <thread>
#include <vector>

namespace {
int g_idleCheckMs = 1000;
// Runs of a procedure call that meets a deadlock, and one whose lock wait ran out (it has waited
// innodb_lock_wait_timeout already).
constexpr int kConflictAttempts = 4;
constexpr int kLockWaitAttempts = 2;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isConnectionLost(unsigned code)
{
    // Over TLS a connection the server dropped ends in an error of the TLS layer.
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONNECTION_ERROR ||
           code == CR_CONN_HOST_ERROR || code == CR_SSL_CONNECTION_ERROR ||
           code == 1927 /* ER_CONNECTION_KILLED */;
}

// Whether a statement is a procedure call (nothing before CALL but blanks and comments).
bool isCall(const QString &sql)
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
    return sql.mid(i, 4).compare(QLatin1String("CALL"), Qt::CaseInsensitive) == 0 &&
           (i + 4 >= n || !sql.at(i + 4).isLetterOrNumber());
}

QString writeConflictText()
{
    return QStringLiteral("다른 자리에서 같은 때에 저장하여 저장하지 못했습니다.\r"
                          "아무것도 저장되지 않았습니다. 다시 저장해 주세요.");
}

// The error the clerk gets for a write that met another desk's: the server's words go to the log.
SqlError writeConflictError(const SqlError &e)
{
    ProgramLog::write(QStringLiteral("database: ") + SqlErrorLogText(e));
    return SqlError(e.code(), e.sqlState(), writeConflictText(), e.where());
}

// The system's CA bundle, for a verified connection without a CA file of its own.
QString systemCaBundle()
{
    static const char *const candidates[] = {
        "/etc/ssl/certs/ca-certificates.crt", // Debian, Ubuntu
        "/etc/pki/tls/certs/ca-bundle.crt",   // Fedora, RHEL
        "/etc/ssl/ca-bundle.pem",             // openSUSE
        "/etc/ssl/cert.pem",                  // Alpine, Arch
    };
    for (const char *c : candidates) {
        if (QFileInfo(QString::fromLatin1(c)).isReadable())
            return QString::fromLatin1(c);
    }
    return {};
}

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
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
            if (i < n)
                out += sql.at(i);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1)) &&
            (i == 0 || (!isIdentChar(sql.at(i - 1)) && sql.at(i - 1) != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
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

SqlError::SqlError(unsigned code, const QString &sqlState, const QString &message,
                   const std::source_location &where)
    : std::runtime_error(message.toStdString()), m_code(code), m_sqlState(sqlState), m_message(message),
      m_where(where)
{}

void SqlError::setTarget(const SqlConnectParams &params)
{
    auto target = std::make_shared<SqlConnectParams>(params);
    target->password.clear();
    m_target = std::move(target);
}

SqlConnectionFailure ConnectionFailureOf(const SqlError &error)
{
    switch (error.code()) {
    case CR_SOCKET_CREATE_ERROR:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_IPSOCK_ERROR:
    case CR_TCP_CONNECTION:
    case CR_SERVER_HANDSHAKE_ERR:
    case 1040: // ER_CON_COUNT_ERROR: the server takes no more connections
        return SqlConnectionFailure::Unreachable;
    case CR_UNKNOWN_HOST:
        return SqlConnectionFailure::UnknownHost;
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_LOST_EXTENDED:
    case 1053: // ER_SERVER_SHUTDOWN
    case 1927: // ER_CONNECTION_KILLED
        // While connecting, a server that hangs up has not answered.
        return error.target() ? SqlConnectionFailure::Unreachable : SqlConnectionFailure::Lost;
    case CR_SSL_CONNECTION_ERROR:
        // Met by a statement: the connection's TLS layer found it cut.
        if (!error.target())
            return SqlConnectionFailure::Lost;
        break;
    default:
        break;
    }
    // The rest are failures only when they end a connection being made.
    if (!error.target())
        return SqlConnectionFailure::None;
    switch (error.code()) {
    case CR_SSL_CONNECTION_ERROR: {
        // The client library says which check failed only in its words.
        const QString &words = error.message();
        if (words.contains(QLatin1String("Validation of SSL server certificate failed")))
            return SqlConnectionFailure::CertificateHostName;
        for (const char *untrusted :
             {"self-signed certificate", "self signed certificate", "unable to get local issuer",
              "unable to get issuer", "unable to verify the first certificate", "certificate verify failed",
              "no CA certificates"}) {
            if (words.contains(QLatin1String(untrusted), Qt::CaseInsensitive))
                return SqlConnectionFailure::CertificateUntrusted;
        }
        return SqlConnectionFailure::Tls;
    }
    case 1045: // ER_ACCESS_DENIED_ERROR
    case 1130: // ER_HOST_NOT_PRIVILEGED
    case 1698: // ER_ACCESS_DENIED_NO_PASSWORD_ERROR
    case 4151: // ER_ACCOUNT_HAS_BEEN_LOCKED
        return SqlConnectionFailure::AccountRefused;
    case 1044: // ER_DBACCESS_DENIED_ERROR
    case 1049: // ER_BAD_DB_ERROR
        return SqlConnectionFailure::NoDatabase;
    default:
        return SqlConnectionFailure::None;
    }
}

bool IsWriteConflict(const SqlError &error)
{
    return error.code() == 1213 /* ER_LOCK_DEADLOCK */ || error.code() == 1205 /* ER_LOCK_WAIT_TIMEOUT */;
}

bool IsConnectionError(const SqlError &error)
{
    switch (ConnectionFailureOf(error)) {
    case SqlConnectionFailure::Unreachable:
    case SqlConnectionFailure::UnknownHost:
    case SqlConnectionFailure::Lost:
        return true;
    default:
        return false;
    }
}

namespace {
QString tlsModeName(SqlTls mode)
{
    switch (mode) {
    case SqlTls::Required:
        return QStringLiteral("required");
    case SqlTls::Verify:
        return QStringLiteral("verify");
    case SqlTls::Off:
        break;
    }
    return QStringLiteral("off");
}

QString serverName(const SqlConnectParams *t)
{
    return t ? QStringLiteral("(%1:%2)").arg(t->host).arg(t->port) : QString();
}
} // namespace

QString SqlErrorText(const SqlError &error)
{
    const SqlConnectParams *t = error.target();
    const QString callAdmin = QStringLiteral("전산 담당자에게 알려 주세요");
    switch (ConnectionFailureOf(error)) {
    case SqlConnectionFailure::None:
        break;
    case SqlConnectionFailure::Unreachable:
        return QStringLiteral(
                   "서버에 연결할 수 없습니다.\r데이터베이스 서버%1가 응답하지 않습니다. 네트워크 연결을 "
                   "확인하고 잠시 후 다시 시도해 주세요. 계속되면 %2.")
            .arg(serverName(t), callAdmin);
    case SqlConnectionFailure::UnknownHost:
        return QStringLiteral("서버에 연결할 수 없습니다.\r서버 주소%1를 찾을 수 없습니다. 네트워크 연결을 "
                              "확인하고, 계속되면 %2 (pelmora.conf [server] host).")
            .arg(t ? QStringLiteral("(%1)").arg(t->host) : QString(), callAdmin);
    case SqlConnectionFailure::Lost:
        return QStringLiteral(
            "서버에 연결할 수 없습니다.\r작업 중에 서버와의 연결이 끊어졌습니다. 네트워크 연결을 "
            "확인하고 잠시 후 다시 시도해 주세요. 방금 한 작업이 반영되었는지는 다시 조회하여 "
            "확인해 주세요.");
    case SqlConnectionFailure::CertificateUntrusted:
        return QStringLiteral(
                   "서버의 보안 인증서를 믿을 수 없어 연결하지 않았습니다.\r인증서에 서명한 기관(CA)을 이 "
                   "컴퓨터가 알지 못합니다. %1 (pelmora.conf [server] ca_file = %2).")
            .arg(callAdmin, t->caFile.isEmpty() ? QStringLiteral("시스템 CA") : t->caFile);
    case SqlConnectionFailure::CertificateHostName:
        return QStringLiteral(
                   "서버의 보안 인증서가 다른 서버 이름의 것이어서 연결하지 않았습니다.\r인증서에 서버 "
                   "이름 %1이(가) 없습니다. %2 (pelmora.conf [server] host).")
            .arg(t->host, callAdmin);
    case SqlConnectionFailure::Tls:
        return QStringLiteral(
                   "서버와 암호화(TLS) 연결을 만들 수 없습니다.\r서버가 암호화 연결을 받지 않거나 설정이 "
                   "맞지 않습니다. %1 (pelmora.conf [server] tls = %2).")
            .arg(callAdmin, tlsModeName(t->tls));
    case SqlConnectionFailure::AccountRefused:
        return QStringLiteral(
                   "서버가 계정 %1의 접속을 거절했습니다.\r계정의 암호가 맞지 않거나 이 컴퓨터에서 쓸 수 "
                   "없는 계정입니다. %2.")
            .arg(t->user, callAdmin);
    case SqlConnectionFailure::NoDatabase:
        return QStringLiteral("서버에 데이터베이스 %1이(가) 없거나 계정 %2이(가) 그 데이터베이스를 쓸 수 "
                              "없습니다.\r%3.")
            .arg(t->database, t->user, callAdmin);
    }
    if (IsWriteConflict(error))
        return writeConflictText();
    return error.message();
}

QString SqlErrorLogText(const SqlError &error)
{
    QString text = QStringLiteral("error %1").arg(error.code());
    if (!error.sqlState().isEmpty())
        text += QStringLiteral(" (%1)").arg(error.sqlState());
    text += QStringLiteral(": ") + error.message();
    if (const SqlConnectParams *t = error.target()) {
        text +=
            QStringLiteral(" [server %1:%2, user %3, database %4, tls %5")
                .arg(t->host)
                .arg(t->port)
                .arg(t->user, t->database.isEmpty() ? QStringLiteral("-") : t->database, tlsModeName(t->tls));
        if (t->tls == SqlTls::Verify)
            text += QStringLiteral(", ca_file %1").arg(t->caFile.isEmpty() ? QStringLiteral("-") : t->caFile);
        text += QLatin1Char(']');
    }
    return text;
}

// --- SqlConnection ---

SqlConnection::SqlConnection() : m_statements(new SqlStatementCache) {}

SqlConnection::~SqlConnection()
{
    close();
    delete m_statements;
}

void SqlConnection::setParams(const SqlConnectParams &params)
{
    m_params = params;
}
void SqlConnection::clearParams()
{
    m_params = SqlConnectParams();
}
void SqlConnection::setIdleCheckMs(int ms)
{
    g_idleCheckMs = ms;
}

unsigned long SqlConnection::threadId() const
{
    return m_mysql ? mysql_thread_id(m_mysql) : 0;
}

QString SqlConnection::tlsCipher() const
{
    const char *cipher = m_mysql ? mysql_get_ssl_cipher(m_mysql) : nullptr;
    return cipher ? QString::fromLatin1(cipher) : QString();
}

namespace {
// The program's log keeps the client's own words of every connection that failed or broke.
void logConnectionTrouble(const SqlError &e)
{
    if (ConnectionFailureOf(e) != SqlConnectionFailure::None)
        ProgramLog::write(QStringLiteral("database: ") + SqlErrorLogText(e));
}

// A connection made with p; throws SqlError when it cannot be made. Touches nothing shared, so it
// can run on a thread of its own.
MYSQL *connectHandle(const SqlConnectParams &p)
{
    const auto failure = [&p](unsigned code, const QString &state, const QString &words) {
        SqlError e(code, state, words);
        e.setTarget(p);
        return e;
    };
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        throw failure(CR_OUT_OF_MEMORY, QString(), QStringLiteral("out of memory"));
    const unsigned timeout = unsigned(qMax(1, p.connectTimeoutSec));
    // Always TCP to the host and port named: "localhost" would otherwise mean the local socket,
    // with neither the port nor TLS.
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (!p.application.isEmpty())
        mysql_optionsv(m, MYSQL_OPT_CONNECT_ATTR_ADD, "program_name", p.application.toUtf8().constData());
    if (!p.workstation.isEmpty())
        mysql_optionsv(m, MYSQL_OPT_CONNECT_ATTR_ADD, "workstation", p.workstation.toUtf8().constData());
    QByteArray ca;
    if (p.tls != SqlTls::Off) {
        // Never clear text: the library refuses a server that offers no TLS.
        const my_bool on = 1;
        const my_bool verify = p.tls == SqlTls::Verify ? 1 : 0;
        mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        if (p.tls == SqlTls::Verify) {
            // The system CAs through their hashed directory where there is one (no bundle to parse).
            const QString caDir = p.caFile.isEmpty() ? SystemCaDirectory() : QString();
            const QString caPath = p.caFile.isEmpty() && caDir.isEmpty() ? systemCaBundle() : p.caFile;
            if (caPath.isEmpty() && caDir.isEmpty()) {
                mysql_close(m);
                throw failure(CR_SSL_CONNECTION_ERROR, QString(),
                              QStringLiteral("no CA certificates of the system found"));
            }
            if (!caDir.isEmpty()) {
                ca = QFile::encodeName(caDir);
                mysql_optionsv(m, MYSQL_OPT_SSL_CAPATH, ca.constData());
            } else {
                ca = QFile::encodeName(caPath);
                mysql_optionsv(m, MYSQL_OPT_SSL_CA, ca.constData());
            }
        }
    }
    const QByteArray host = p.host.toUtf8();
    const QByteArray user = p.user.toUtf8();
    const QByteArray pass = p.password.toUtf8();
    const QByteArray db = p.database.toUtf8();
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(p.port), nullptr,
                            CLIENT_MULTI_RESULTS)) {
        const unsigned code = mysql_errno(m);
        const QString state = QString::fromUtf8(mysql_sqlstate(m));
        const QString detail = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        throw failure(code, state, detail);
    }
    if (p.tls != SqlTls::Off && !mysql_get_ssl_cipher(m)) {
        mysql_close(m);
        throw failure(CR_SSL_CONNECTION_ERROR, QString(),
                      QStringLiteral("the server made a connection without TLS"));
    }
    return m;
}

bool sameTarget(const SqlConnectParams &a, const SqlConnectParams &b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password &&
           a.database == b.database && a.tls == b.tls && a.caFile == b.caFile &&
           a.workstation == b.workstation && a.application == b.application &&
           a.connectTimeoutSec == b.connectTimeoutSec;
}
} // namespace

struct SqlConnection::PendingOpen
{
    SqlConnectParams params;
    std::future<MYSQL *> result;
};

void SqlConnection::open()
{
    std::unique_ptr<PendingOpen> pending(std::exchange(m_pending, nullptr));
    close();
    try {
        if (pending && sameTarget(pending->params, m_params)) {
            m_mysql = pending->result.get();
        } else {
            discard(pending.release());
            m_mysql = connectHandle(m_params);
        }
    } catch (const SqlError &e) {
        logConnectionTrouble(e);
        throw;
    }
    m_broken = false;
    touch();
}

void SqlConnection::openInBackground(const SqlConnectParams &params)
{
    close();
    m_params = params;
    // The client library's one-time set-up, here rather than racing on two threads.
    mysql_library_init(0, nullptr, nullptr);
    m_pending = new PendingOpen{params, std::async(std::launch::async, connectHandle, params)};
}

void SqlConnection::discard(PendingOpen *pending)
{
    const std::unique_ptr<PendingOpen> owned(pending);
    if (!owned)
        return;
    try {
        if (MYSQL *m = owned->result.get())
            mysql_close(m);
    } catch (const SqlError &) {
        // Nobody waits for it any more.
    }
}

void SqlConnection::close()
{
    discard(std::exchange(m_pending, nullptr));
    m_inTransaction = false;
    m_statements->clear();
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

void SqlConnection::markBroken()
{
    m_broken = true;
}
void SqlConnection::touch()
{
    m_lastUse = nowMs();
}

void SqlConnection::startTransaction()
{
    MYSQL *m = ensureLive();
    if (mysql_query(m, "START TRANSACTION") != 0) {
        const SqlError err(mysql_errno(m), QString::fromUtf8(mysql_sqlstate(m)),
                           QString::fromUtf8(mysql_error(m)));
        if (isConnectionLost(err.code()))
            markBroken();
        logConnectionTrouble(err);
        throw err;
    }
    m_inTransaction = true;
    touch();
}

void SqlConnection::commit()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (!m_mysql || m_broken) {
        const SqlError err(CR_SERVER_LOST, QString(),
                           QStringLiteral("the connection was lost during the transaction"));
        logConnectionTrouble(err);
        throw err;
    }
    if (mysql_commit(m_mysql) != 0) {
        const SqlError err(mysql_errno(m_mysql), QString::fromUtf8(mysql_sqlstate(m_mysql)),
                           QString::fromUtf8(mysql_error(m_mysql)));
        // Whether the server kept anything is unknown: the connection is given up, which rolls back.
        markBroken();
        logConnectionTrouble(err);
        if (IsWriteConflict(err))
            throw writeConflictError(err);
        throw err;
    }
    touch();
}

void SqlConnection::rollback()
{
    const bool open = m_inTransaction;
    m_inTransaction = false;
    if (open && m_mysql && !m_broken && mysql_rollback(m_mysql) != 0)
        markBroken();
}

MYSQL *SqlConnection::ensureLive()
{
    if (m_inTransaction &&
        (!m_mysql || m_broken || (nowMs() - m_lastUse >= g_idleCheckMs && mysql_ping(m_mysql) != 0))) {
        markBroken();
        const SqlError err(CR_SERVER_LOST, QString(),
                           QStringLiteral("the connection was lost during the transaction"));
        logConnectionTrouble(err);
        throw err;
    }
    if (!m_mysql || m_broken) {
        open();
        return m_mysql;
    }
    if (nowMs() - m_lastUse >= g_idleCheckMs && mysql_ping(m_mysql) != 0)
        open();
    return m_mysql;
}

// --- SqlQuery ---

SqlQuery::SqlQuery(SqlConnection *connection) : m_connection(connection) {}

SqlQuery::SqlQuery(SqlConnection &connection, const QString &sql,
                   std::initializer_list<std::pair<QString, QVariant>> binds)
    : m_connection(&connection)
{
    m_pieces.append(sql);
    bind(binds);
}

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
    return m_pieces.join(QLatin1Char('\n'));
}

void SqlQuery::bind(const QString &name, const QVariant &value)
{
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
        m_positional.names.clear();
        m_positional.text = rewriteNamed(text, &m_positional.names);
        m_positional.from = text;
    }
    return m_positional;
}

void SqlQuery::open(const std::source_location &where)
{
    run(true, where);
}

qint64 SqlQuery::exec(const std::source_location &where)
{
    run(false, where);
    return m_affected;
}

namespace {
// Owns the bound parameter buffers for one execution.
struct ParamBuffers
{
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
        p.data[i] = v.toDate().toString(Qt::ISODate).toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    case QMetaType::QDateTime:
        p.data[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    default:
        p.data[i] = v.toString().toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    }
    p.lengths[i] = static_cast<unsigned long>(p.data[i].size());
    b.buffer = const_cast<char *>(p.data[i].constData());
    b.buffer_length = p.lengths[i];
    b.length = &p.lengths[i];
}

[[noreturn]] void throwStmt(MYSQL_STMT *st, const std::source_location &where)
{
    throw SqlError(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                   QString::fromUtf8(mysql_stmt_error(st)), where);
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
        const unsigned long want = qMin<unsigned long>(qMax<unsigned long>(fs[c].length, 32), 4096);
        bufs[c].resize(qsizetype(want) + 1);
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
        qsizetype offset = m_data.size();
        m_data.resize(offset + rowBytes);
        char *const rows = m_data.data();
        for (unsigned c = 0; c < nf; ++c) {
            if (nulls[c]) {
                m_cells.push_back({offset, -1});
                continue;
            }
            qsizetype length = qsizetype(lens[c]);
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

void SqlQuery::run(bool wantRows, const std::source_location &where)
{
    Q_UNUSED(wantRows);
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

    MYSQL *m = m_connection->ensureLive();
    SqlStatementCache &cache = m_connection->statements();
    MYSQL_STMT *st = cache.find(text);
    if (!st) {
        // Preparing changes nothing on the server, so a connection found dead here is renewed and retried.
        const QByteArray utf8 = text.toUtf8();
        for (int attempt = 0;; ++attempt) {
            st = mysql_stmt_init(m);
            if (!st)
                throw SqlError(CR_OUT_OF_MEMORY, QString(), QStringLiteral("out of memory"), where);
            if (mysql_stmt_prepare(st, utf8.constData(), static_cast<unsigned long>(utf8.size())) == 0)
                break;
            const SqlError err(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                               QString::fromUtf8(mysql_stmt_error(st)), where);
            mysql_stmt_close(st);
            if (attempt > 0 || !isConnectionLost(err.code())) {
                logConnectionTrouble(err);
                throw err;
            }
            m_connection->markBroken();
            m = m_connection->ensureLive();
        }
        cache.add(text, st);
    }

    ParamBuffers p;
    const size_t np = size_t(names.size());
    p.binds.resize(np);
    p.data.resize(np);
    p.ints.resize(np);
    p.reals.resize(np);
    p.lengths.resize(np);
    p.nulls.resize(np);
    for (size_t i = 0; i < np; ++i)
        fillParam(p, i, m_binds.value(names.at(qsizetype(i))));

    // lostOnClientError: a client-side failure while rows arrive leaves the protocol at an unknown
    // point, so the connection is given up as well.
    auto failWith = [&](const SqlError &err, bool lostOnClientError) {
        const bool clientError = err.code() >= CR_MIN_ERROR && err.code() <= CR_MAX_ERROR;
        if (isConnectionLost(err.code()) || (lostOnClientError && clientError)) {
            // The statement may or may not have run: never repeat it; the next call reconnects.
            m_connection->markBroken();
            logConnectionTrouble(err);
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
    };
    auto fail = [&]() {
        failWith(SqlError(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                          QString::fromUtf8(mysql_stmt_error(st)), where),
                 false);
    };

    const auto runOnce = [&]() {
        clearRows();
        if (np > 0 && mysql_stmt_bind_param(st, p.binds.data()) != 0)
            throwStmt(st, where);
        if (mysql_stmt_execute(st) != 0)
            fail();
        bool haveRows = false;
        bool haveCount = false;
        for (;;) {
            if (mysql_stmt_field_count(st) > 0) {
                if (!haveRows) {
                    try {
                        fetchRows(st, where);
                    } catch (const SqlError &e) {
                        clearRows();
                        failWith(e, true);
                    }
                    haveRows = true;
                } else {
                    if (mysql_stmt_store_result(st) != 0)
                        failWith(SqlError(mysql_stmt_errno(st), QString::fromUtf8(mysql_stmt_sqlstate(st)),
                                          QString::fromUtf8(mysql_stmt_error(st)), where),
                                 true);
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
                fail();
        }
        m_active = haveRows;
    };

    // A procedure rolls back whole when it fails, so a call that met another transaction's locks
    // (a deadlock, a lock wait given up, a cluster's certification abort) is run again a few times.
    // Within the caller's own transaction nothing is repeated: a deadlock has rolled back its earlier work.
    const bool repeatable = !m_connection->inTransaction() && isCall(text);
    for (int attempt = 1;; ++attempt) {
        try {
            runOnce();
            break;
        } catch (const SqlError &e) {
            if (!IsWriteConflict(e))
                throw;
            // A lock wait given up leaves the procedure's transaction open with part of its work.
            if (!m_connection->inTransaction())
                mysql_rollback(m);
            const int attempts = e.code() == 1213 ? kConflictAttempts : kLockWaitAttempts;
            if (!repeatable || attempt >= attempts)
                throw writeConflictError(e);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(10 * attempt + QRandomGenerator::global()->bounded(40)));
        }
    }
    m_connection->touch();
    m_pos = 0;
}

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

int SqlQuery::toInt(const QString &name) const
{
    const QVariant v = value(name);
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    return v.toString().trimmed().toInt();
}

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
    if (c < 0)
        throw SqlError(0, QString(), QStringLiteral("field '%1' not found").arg(name));
    return valueAt(row, c);
}

QString LikeEscaped(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t;
}

QString LikeContaining(const QString &text)
{
    return QLatin1Char('%') + LikeEscaped(text) + QLatin1Char('%');
}
