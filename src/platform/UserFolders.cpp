/*
 * Works out the user's folders from the XDG environment variables, the home folder and the
 * user-dirs.dirs file in the configuration folder; Qt's test locations take over where test mode
 * is on. xdgHome() holds the shared rule for base folders, and userDir() reads one named entry
 * from user-dirs.dirs. downloads() and pictures() fall back to a home-based folder when that entry
 * gives nothing usable.
 */
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace UserFolders {
namespace {

QString xdgHome(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value counts as unset: "cfg" gives ~/.config, not a folder relative to the
    // working directory.
    if (!value.isEmpty() && !QDir::isRelativePath(value))
        return value;
    return QDir::homePath() + underHome;
}

// The folder user-dirs.dirs assigns to name ("XDG_DOWNLOAD_DIR", ...): "$HOME/..." or an absolute
// folder.
QString userDir(const QByteArray &name)
{
    QFile file(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray key = name + '=';
    QString folder;
    // The whole file is read and the last matching line wins, so a later line with a relative
    // value resets the result to empty.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = QFile::decodeName(line.mid(key.size()));
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Dl" becomes the home path followed by /Dl,
        // while other variables stay as they are and fail the absolute check.
        if (value == u"$HOME" || value.startsWith(QLatin1String("$HOME/")))
            value.replace(0, 5, QDir::homePath());
        folder = QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
    }
    return folder;
}

} // namespace

QString configHome()
{
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString stateHome()
{
    return xdgHome("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}

QString programState()
{
    return stateHome() + QStringLiteral("/Pelmora");
}

QString programData()
{
    if (QStandardPaths::isTestModeEnabled())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return xdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share")) + u'/' +
           QCoreApplication::applicationName();
}

QString photos()
{
    return programData() + QStringLiteral("/BMP");
}

QString downloads()
{
    if (QStandardPaths::isTestModeEnabled())
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString folder = userDir("XDG_DOWNLOAD_DIR");
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : folder;
}

QString pictures()
{
    const QString folder = userDir("XDG_PICTURES_DIR");
    // Unlike downloads(), this also requires the folder to exist.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace UserFolders
