#include "platform/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_path;
bool g_loaded = false;

// Run between the check and the read (tests).
std::function<void()> g_afterCheck;

// The name of an open descriptor's own file: opening it reaches that file, whatever its path names.
QString descriptorPath(int fd)
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

// Closes the descriptor when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The name the open file has now (a link resolved).
QString openedName(int fd, const QString &path)
{
    const QString name = QFile::symLinkTarget(descriptorPath(fd));
    return name.isEmpty() ? QFileInfo(path).canonicalFilePath() : name;
}

// True when someone other than root and this user may have changed the open file: owned by another
// user, or writable by its group or by others.
bool writableByOthers(const struct stat &st)
{
    const bool trustedOwner = st.st_uid == 0 || st.st_uid == ::geteuid();
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !trustedOwner || othersWrite;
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
    // The file is opened once: what is checked is what is read, whatever the name names meanwhile.
    Descriptor file;
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("설정 파일을 읽을 수 없습니다: ") + path;
        return false;
    }
    if (writableByOthers(st)) {
        if (error)
            *error =
                QStringLiteral("설정 파일을 사용할 수 없습니다.\r\r%1 은(는) 다른 사용자의 것이거나 다른 "
                               "사용자도 고칠 수 있습니다.\r\r관리자(root)나 본인만 쓸 수 있게 바꾼 뒤 "
                               "다시 실행하십시요.")
                    .arg(QDir::toNativeSeparators(openedName(file.fd, path)));
        return false;
    }
    if (g_afterCheck)
        g_afterCheck();
    // The checked descriptor's file is read, not a name looked up again.
    const QString opened = descriptorPath(file.fd);
    if (!QFileInfo::exists(opened)) {
        if (error)
            *error = QStringLiteral("설정 파일을 읽을 수 없습니다: ") + path;
        return false;
    }
    QSettings ini(opened, QSettings::IniFormat);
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
    g_path = QFileInfo(path).absoluteFilePath();
    g_loaded = true;
    return true;
}

void AppConfig::setAfterCheck(std::function<void()> hook)
{
    g_afterCheck = std::move(hook);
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
