#include "platform/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_path;
bool g_loaded = false;

// The file when someone other than root and this user may have changed it: owned by another user,
// or writable by its group or by others. Empty when neither may.
QString writableByOthers(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return {};
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return file;
    const bool trustedOwner = st.st_uid == 0 || st.st_uid == ::geteuid();
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return trustedOwner && !othersWrite ? QString() : file;
}

QString keyOf(const QString &section, const QString &key)
{
    return section.toLower() + QLatin1Char('/') + key.toLower();
}
} // namespace

QHash<QString, QString> &AppConfig::values()
{
    static QHash<QString, QString> v;
    return v;
}

QStringList AppConfig::searchPaths()
{
    QStringList paths;
    const QString env = qEnvironmentVariable("PELMORA_CONF");
    if (!env.isEmpty())
        paths << env;
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pelmora.conf"));
    paths << QStringLiteral("/etc/pelmora/pelmora.conf");
    return paths;
}

bool AppConfig::load(QString *error)
{
    QStringList looked;
    for (const QString &p : searchPaths()) {
        if (QFileInfo::exists(p))
            return loadFrom(p, error);
        looked << p;
        // An explicit PELMORA_CONF that does not exist is an error, not a reason to look further.
        if (p == qEnvironmentVariable("PELMORA_CONF"))
            break;
    }
    if (error)
        *error = QStringLiteral("설정 파일(pelmora.conf)을 찾을 수 없습니다.\r\r찾아본 위치:\r") +
                 looked.join(QStringLiteral("\r"));
    return false;
}

bool AppConfig::loadFrom(const QString &path, QString *error)
{
    QFileInfo fi(path);
    if (!fi.isFile() || !fi.isReadable()) {
        if (error)
            *error = QStringLiteral("설정 파일을 읽을 수 없습니다: ") + path;
        return false;
    }
    const QString untrusted = writableByOthers(path);
    if (!untrusted.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("설정 파일을 사용할 수 없습니다.\r\r%1 은(는) 다른 사용자의 것이거나 다른 "
                               "사용자도 고칠 수 있습니다.\r\r관리자(root)나 본인만 쓸 수 있게 바꾼 뒤 "
                               "다시 실행하십시요.")
                    .arg(QDir::toNativeSeparators(untrusted));
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("설정 파일의 형식이 바르지 않습니다: ") + path;
        return false;
    }
    values().clear();
    for (const QString &k : ini.allKeys()) {
        const QVariant v = ini.value(k);
        // QSettings splits unquoted values on commas; put them back together.
        const QString text =
            v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
        QString section = QStringLiteral("general");
        QString name = k;
        const int slash = k.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            section = k.left(slash);
            name = k.mid(slash + 1);
        }
        values().insert(keyOf(section, name), text);
    }
    g_path = fi.absoluteFilePath();
    g_loaded = true;
    return true;
}

void AppConfig::setValues(const QHash<QString, QString> &sectionKeyValues)
{
    values().clear();
    for (auto it = sectionKeyValues.begin(); it != sectionKeyValues.end(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        values().insert(keyOf(it.key().left(slash), it.key().mid(slash + 1)), it.value());
    }
    g_loaded = true;
}

void AppConfig::setValue(const QString &section, const QString &key, const QString &value)
{
    values().insert(keyOf(section, key), value);
}

QString AppConfig::value(const QString &section, const QString &key, const QString &fallback)
{
    return values().value(keyOf(section, key), fallback);
}

int AppConfig::intValue(const QString &section, const QString &key, int fallback)
{
    bool ok = false;
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool AppConfig::isLoaded()
{
    return g_loaded;
}
QString AppConfig::filePath()
{
    return g_path;
}
