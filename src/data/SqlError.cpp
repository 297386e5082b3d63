/*
 * Sorts SqlError values from the client library and the server into classes of connection failure,
 * and turns them into the message a window shows and a line for the program log.
 * ConnectionFailureOf classes an error by its code and by whether it carries a target. setTarget
 * attaches a target to the errors met while a connection is being made. SqlErrorText and
 * SqlErrorLogText both build on that class. The SqlShared helpers log connection trouble and
 * replace the server's words for a lock conflict with one shared message.
 */
#include "data/SqlQuery.h"
#include "data/SqlQueryPrivate.h"

#include "platform/ProgramLog.h"

#include <errmsg.h>
#include <memory>
#include <utility>

namespace SqlShared {
QString writeConflictText()
{
    return QStringLiteral("다른 자리에서 같은 때에 저장하여 저장하지 못했습니다.\r"
                          "아무것도 저장되지 않았습니다. 다시 저장해 주세요.");
}

// Logs the server's own words before they are replaced, then returns an error with the same code,
// state and source location but the conflict text. IsWriteConflict still holds for the result.
SqlError writeConflictError(const SqlError &e)
{
    ProgramLog::write(QStringLiteral("database: ") + SqlErrorLogText(e));
    return SqlError(e.code(), e.sqlState(), writeConflictText(), e.where());
}

// Only connection failures and a cluster node that is not ready are logged; any other statement
// error is left to its caller.
void logConnectionTrouble(const SqlError &e)
{
    if (ConnectionFailureOf(e) != SqlConnectionFailure::None || IsNodeNotReady(e))
        ProgramLog::write(QStringLiteral("database: ") + SqlErrorLogText(e));
}
} // namespace SqlShared

using namespace SqlShared;

SqlError::SqlError(unsigned code, const QString &sqlState, const QString &message,
                   const std::source_location &where)
    : std::runtime_error(message.toStdString()), m_code(code), m_sqlState(sqlState), m_message(message),
      m_where(where)
{}

// The kept copy has its password cleared, so SqlErrorText and SqlErrorLogText, which read the
// target, never see it.
void SqlError::setTarget(const SqlConnectParams &params)
{
    auto target = std::make_shared<SqlConnectParams>(params);
    target->password.clear();
    m_target = std::move(target);
}

// Works in two passes. The first pass settles the codes whose class depends only on whether a
// target is present. The second pass, reached only for an error with a target, classes the codes
// that count as failures only while connecting. So every class but None, Unreachable and Lost
// comes back only when target() is set, which SqlErrorText relies on when it reads t unchecked.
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
    // Without a target this is a lost connection; with one it falls through to the second switch,
    // which reads the library's words.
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
        // Example: words containing "self signed certificate in chain" fail the host-name test but
        // match the second entry, giving CertificateUntrusted; words that match nothing give Tls.
        for (const char *untrusted :
             {"self-signed certificate", "self signed certificate", "unable to get local issuer",
              "unable to get issuer", "unable to verify the first certificate", "certificate verify failed",
              "no CA certificates"}) {
            if (words.contains(QLatin1String(untrusted), Qt::CaseInsensitive))
                return SqlConnectionFailure::CertificateUntrusted;
        }
        return SqlConnectionFailure::Tls;
    }
    // An account refusal or a missing or forbidden database is classed only while connecting; met
    // later by a statement, it returns None and keeps its own words.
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

// A deadlock and a lock wait timeout both count as a write conflict: SqlQuery::run retries them,
// and commit and run replace their text with writeConflictText.
bool IsWriteConflict(const SqlError &error)
{
    return error.code() == 1213 /* ER_LOCK_DEADLOCK */ || error.code() == 1205 /* ER_LOCK_WAIT_TIMEOUT */;
}

bool IsNodeNotReady(const SqlError &error)
{
    // ER_UNKNOWN_COM_ERROR, as a node says "WSREP has not yet prepared node for application use".
    return error.code() == 1047;
}

// Only Unreachable, UnknownHost and Lost count; the certificate, TLS, account and database classes
// return false.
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
// Off is returned after the switch, so a value outside the enumerators also reads as off.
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

// Empty without a target, so the placeholder in a message leaves nothing behind.
QString serverName(const SqlConnectParams *t)
{
    return t ? QStringLiteral("(%1:%2)").arg(t->host).arg(t->port) : QString();
}

// ER_NO_SUCH_USER: a procedure, view or trigger made by an account the server does not have (a
// database restored on another server). The server's words name the account in parentheses.
QString missingDefinerText(const SqlError &error, const QString &callAdmin)
{
    const QString &words = error.message();
    // Example: for words "definer (a@b) missing", open finds the '(' and close the ')', so definer
    // is "a@b". With no '(' open is -1, and the test open >= 0 leaves definer empty.
    const qsizetype open = words.indexOf(QLatin1Char('('));
    const qsizetype close = words.indexOf(QLatin1Char(')'), open + 1);
    const QString definer = open >= 0 && close > open ? words.mid(open + 1, close - open - 1) : QString();
    return QStringLiteral(
               "서버가 이 작업을 실행하지 못했습니다. 아무것도 저장되지 않았습니다.\r데이터베이스의 "
               "프로시저, 뷰와 트리거를 만든 계정%1이(가) 서버에 없습니다 (백업을 다른 서버에 "
               "복원하고 그 계정은 만들지 않은 경우). %2 (setup-server를 다시 실행하면 "
               "고쳐집니다).")
        .arg(definer.isEmpty() ? QString() : QLatin1Char(' ') + definer, callAdmin);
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
    // t is non-null from here down, because ConnectionFailureOf returns these classes only for an
    // error with a target.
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
    // 1449 is the missing-definer error that missingDefinerText describes, built from the server's
    // words.
    if (error.code() == 1449)
        return missingDefinerText(error, callAdmin);

    if (IsWriteConflict(error))
        return writeConflictText();
    if (IsNodeNotReady(error))
        return QStringLiteral("데이터베이스 클러스터의 노드가 아직 작업할 준비가 되지 않아 이 작업을 받지 "
                              "않았습니다.\r잠시 후 다시 시도해 주세요. 계속되면 %1.")
            .arg(callAdmin);
    return error.message();
}

// Builds one log line. It holds the code, the SQL state when there is one, and the words. For a
// connection error it adds the target's host, port, user, database ('-' when empty) and TLS mode,
// and in verify mode the ca_file ('-' for the system CAs). Example: "error N (S): words [server
// h:3306, user u, database -, tls verify, ca_file -]".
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
