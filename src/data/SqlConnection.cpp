#include "data/SqlQuery.h"
#include "data/SqlQueryPrivate.h"

#include "platform/SystemCa.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <errmsg.h>
#include <future>
#include <memory>
#include <mysql.h>
#include <string_view>
#include <utility>

namespace SqlShared {
bool isConnectionLost(unsigned code)
{
    // Over TLS a connection the server dropped ends in an error of the TLS layer.
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONNECTION_ERROR ||
           code == CR_CONN_HOST_ERROR || code == CR_SSL_CONNECTION_ERROR ||
           code == 1927 /* ER_CONNECTION_KILLED */;
}
} // namespace SqlShared

using namespace SqlShared;

namespace {
int g_idleCheckMs = 1000;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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
    // The library's error of the handle, which is closed.
    const auto handleFailure = [m, &failure] {
        const unsigned code = mysql_errno(m);
        const QString state = QString::fromUtf8(mysql_sqlstate(m));
        const QString detail = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        return failure(code, state, detail);
    };
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(p.port), nullptr,
                            CLIENT_MULTI_RESULTS)) {
        throw handleFailure();
    }
    if (p.tls != SqlTls::Off && !mysql_get_ssl_cipher(m)) {
        mysql_close(m);
        throw failure(CR_SSL_CONNECTION_ERROR, QString(),
                      QStringLiteral("the server made a connection without TLS"));
    }
    // A call that waits for another desk's row lock gives up after a few seconds (the server's default
    // is 50), and SqlQuery runs it again once: the window waits seconds, not minutes. A wait for a
    // table's metadata lock gives up as soon (the server's default is a day). Set only once the
    // connection is known to be encrypted as asked.
    static constexpr std::string_view kLockWaits =
        "SET SESSION innodb_lock_wait_timeout = 5, SESSION lock_wait_timeout = 5";
    if (mysql_real_query(m, kLockWaits.data(), kLockWaits.size()) != 0) {
        throw handleFailure();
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
