/*
 * Maps an association's database account to its database name. It also reads the [server] TLS
 * settings from pelmora.conf into a mode and an optional CA file.
 */
#include "data/DbTargets.h"

#include "data/SqlQuery.h"
#include "platform/AppConfig.h"

#include <QFileInfo>
#include <QHash>

QString AssociationDatabase(const QString &govId)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("bsshop"), QStringLiteral("BSDATA")},
        {QStringLiteral("csshop"), QStringLiteral("CSDATA")},
        {QStringLiteral("dgshop"), QStringLiteral("DGDATA")},
        {QStringLiteral("djshop"), QStringLiteral("DJDATA")},
        {QStringLiteral("gjshop"), QStringLiteral("GJDATA")},
        {QStringLiteral("jsshop"), QStringLiteral("JSDATA")},
        {QStringLiteral("knshop"), QStringLiteral("KNDATA")},
        {QStringLiteral("ksshop"), QStringLiteral("KSDATA")},
        {QStringLiteral("vxshop"), QStringLiteral("VXDATA")},
        {QStringLiteral("sagshop"), QStringLiteral("SAGDATA")},
        {QStringLiteral("usshop"), QStringLiteral("USDATA")},
    };
    // An account not in the table, including one in a different case, gives an empty name.
    return table.value(govId);
}

bool ServerTlsSettings(SqlTls *mode, QString *caFile, QString *error)
{
    // error may be null, and the message is then dropped; mode and caFile must be given.
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    *mode = SqlTls::Verify;
    caFile->clear();
    const QString text =
        AppConfig::value(QStringLiteral("server"), QStringLiteral("tls")).trimmed().toLower();
    // The setting is trimmed and lowercased. Empty or "verify" keeps Verify, and any other unknown
    // word fails.
    if (text == QLatin1String("off"))
        *mode = SqlTls::Off;
    else if (text == QLatin1String("required"))
        *mode = SqlTls::Required;
    else if (!text.isEmpty() && text != QLatin1String("verify"))
        return fail(
            QStringLiteral("pelmora.conf [server] tls 설정은 off, required, verify 중 하나여야 합니다."));
    // ca_file is read only when verifying.
    if (*mode != SqlTls::Verify)
        return true;
    const QString ca = AppConfig::value(QStringLiteral("server"), QStringLiteral("ca_file")).trimmed();
    if (!ca.isEmpty()) {
        const QFileInfo fi(ca);
        // Only an existing, readable file is accepted, and it is stored as an absolute path
        // resolved against the current directory.
        if (!fi.isFile() || !fi.isReadable())
            return fail(
                QStringLiteral("pelmora.conf [server] ca_file 설정의 파일을 읽을 수 없습니다: %1").arg(ca));
        *caFile = fi.absoluteFilePath();
    }
    return true;
}
