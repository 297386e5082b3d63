#include "lib/PhotoFile.h"

#include "platform/OwnerOnly.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

bool SavePhotoReplacing(const QImage &image, const QString &path, const char *format, int quality)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !OwnerOnly::restrictFile(out))
        return false;
    if (!image.save(&out, format, quality)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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
    if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
