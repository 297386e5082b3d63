/*
 * Writes pictures and copies through QSaveFile, which holds the new content in a temporary file
 * until commit puts it in place at path. writePending does the write shared by SavePhotoReplacing,
 * which commits at once, and PhotoStage, which keeps the pending files and the removal paths until
 * Commit or Discard.
 */
#include "lib/PhotoFile.h"

#include "platform/OwnerOnly.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

namespace {

// The one place a picture file is written: the complete new version beside path, not yet in place.
std::unique_ptr<QSaveFile> writePending(const QImage &image, const QString &path, const char *format,
                                        int quality)
{
    auto out = std::make_unique<QSaveFile>(path);
    // OwnerOnly restricts the file before the image goes in; if that fails, the save file is
    // dropped uncommitted.
    if (!out->open(QIODevice::WriteOnly) || !OwnerOnly::restrictFile(*out))
        return nullptr;
    if (!image.save(out.get(), format, quality)) {
        out->cancelWriting();
        return nullptr;
    }
    return out;
}

} // namespace

bool SavePhotoReplacing(const QImage &image, const QString &path, const char *format, int quality)
{
    const std::unique_ptr<QSaveFile> out = writePending(image, path, format, quality);
    return out && out->commit();
}

bool CopyFileReplacing(const QString &from, const QString &path)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !OwnerOnly::restrictFile(out))
        return false;
    const QByteArray bytes = in.readAll();
    // The whole source is read into memory; a read error or a short write cancels, so path keeps
    // its old content.
    if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

PhotoStage::PhotoStage() = default;

PhotoStage::~PhotoStage()
{
    Discard();
}

bool PhotoStage::Stage(const QImage &image, const QString &path, const char *format, int quality)
{
    std::unique_ptr<QSaveFile> out = writePending(image, path, format, quality);
    if (!out)
        return false;
    m_files.push_back(std::move(out));
    return true;
}

void PhotoStage::StageRemoval(const QString &path)
{
    m_removals.append(path);
}

bool PhotoStage::Commit()
{
    bool ok = true;
    // commit comes before &&, so every staged file is committed even after one fails, and ok keeps
    // any failure.
    for (const std::unique_ptr<QSaveFile> &file : m_files)
        ok = file->commit() && ok;
    m_files.clear();
    // Removals run after the commits whatever their outcome, and their own results are not counted
    // in ok.
    for (const QString &path : std::as_const(m_removals))
        QFile::remove(path);
    m_removals.clear();
    return ok;
}

void PhotoStage::Discard()
{
    // An uncommitted save file removes its temporary file when it goes.
    for (const std::unique_ptr<QSaveFile> &file : m_files)
        file->cancelWriting();
    m_files.clear();
    m_removals.clear();
}
