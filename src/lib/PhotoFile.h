#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QImage;
class QSaveFile;

// Picture files written through a temporary file beside them: the file at path is replaced only once
// the new one is complete, and stays as it was when writing fails.

// Saves image at path in format (quality as QImage::save takes it); false when it could not.
bool SavePhotoReplacing(const QImage &image, const QString &path, const char *format, int quality = -1);
// Copies the file from to path; false when it could not.
bool CopyFileReplacing(const QString &from, const QString &path);

// New versions of picture files held beside them until the caller puts them in place: until
// Commit the files stay as they were, and a stage destroyed or discarded uncommitted leaves nothing
// of its own behind.
class PhotoStage
{
public:
    PhotoStage();
    ~PhotoStage();
    PhotoStage(const PhotoStage &) = delete;
    PhotoStage &operator=(const PhotoStage &) = delete;

    // Writes image as the coming version of path; false when it could not.
    bool Stage(const QImage &image, const QString &path, const char *format, int quality = -1);
    // path is removed at Commit.
    void StageRemoval(const QString &path);
    // Puts every staged file in place and removes those staged for removal; false when a file could
    // not be put in place.
    bool Commit();
    // Drops the staged files; the files at their paths stay as they are.
    void Discard();

private:
    std::vector<std::unique_ptr<QSaveFile>> m_files;
    QStringList m_removals;
};
