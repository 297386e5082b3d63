#include "platform/QtDialogState.h"

#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"

#include <QSettings>

QString QtDialogStateFile()
{
    return UserFolders::programState() + QStringLiteral("/QtProject.conf");
}

bool KeepQtDialogState()
{
    const QString folder = UserFolders::programState();
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
    // Made for the user alone before the dialog writes it: its rewrite keeps the file's rights.
    return OwnerOnly::makeOwnFolder(folder) && OwnerOnly::prepareFile(QtDialogStateFile());
}
