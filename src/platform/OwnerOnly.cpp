#include "platform/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace OwnerOnly {

bool makeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    // The missing folders, the uppermost first.
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Made with its rights at once (mkdir's mode), not changed after; another process may make
        // it at the same time.
        if (!QDir().mkdir(folder, FolderRights) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(target).isDir();
}

bool makeOwnFolder(const QString &path)
{
    if (!makeFolder(path))
        return false;
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    return QFile::setPermissions(target, FolderRights);
}

bool restrictFile(QFileDevice &file)
{
    return file.setPermissions(FileRights);
}

bool restrictFile(const QString &path)
{
    return QFile::setPermissions(path, FileRights);
}

bool prepareFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, FileRights))
        return true;
    return file.exists() && file.setPermissions(FileRights);
}

} // namespace OwnerOnly
