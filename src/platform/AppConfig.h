#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Deployment settings from pelmora.conf (INI). Secrets read here are never logged.
class AppConfig
{
public:
    // Finds the file ($PELMORA_CONF, beside the executable, /etc/pelmora) and loads it.
    static bool load(QString *error);
    static bool loadFrom(const QString &path, QString *error);
    // Tests: runs between the check of the opened file and its read.
    static void setAfterCheck(std::function<void()> hook);
    // Replaces the loaded values (tests).
    static void setValues(const QHash<QString, QString> &sectionKeyValues);
    static void setValue(const QString &section, const QString &key, const QString &value);

    static QString value(const QString &section, const QString &key, const QString &fallback = {});
    static int intValue(const QString &section, const QString &key, int fallback);
    static bool isLoaded();
    static QString filePath();
    static QStringList searchPaths();

private:
    static QHash<QString, QString> &values();
};
