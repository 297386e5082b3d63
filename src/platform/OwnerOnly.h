#pragma once

#include <QFileDevice>
#include <QString>

// Rights of what the program writes under the user's folders (notice attachments, photos, downloads,
// exports, PDF files): for the user alone.
namespace OwnerOnly {

constexpr QFileDevice::Permissions FileRights = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions FolderRights =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes the folder at path with every missing folder above it, each with FolderRights (0700). A folder
// that exists keeps its rights: one the user has, such as the downloads folder. False when path is not
// a folder in the end.
bool makeFolder(const QString &path);
// A folder of the program's own (the attachments, exports): made as makeFolder() makes it, and given
// FolderRights when it exists already.
bool makeOwnFolder(const QString &path);

// Gives the file FileRights (0600): a file open for writing (a QSaveFile's new file before commit())
// or one written already.
bool restrictFile(QFileDevice &file);
bool restrictFile(const QString &path);
// Readies path for a writer that opens the file itself (QPrinter, QPdfWriter), which would make it with
// the umask's rights: makes it empty with FileRights, or gives an existing file FileRights (the writer
// truncates it and the rights stay). False when it can do neither.
bool prepareFile(const QString &path);

} // namespace OwnerOnly
