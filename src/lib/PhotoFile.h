#pragma once

#include <QString>

class QImage;

// Picture files written through a temporary file beside them: the file at path is replaced only once
// the new one is complete, and stays as it was when writing fails.

// Saves image at path in format (quality as QImage::save takes it); false when it could not.
bool SavePhotoReplacing(const QImage &image, const QString &path, const char *format, int quality = -1);
// Copies the file from to path; false when it could not.
bool CopyFileReplacing(const QString &from, const QString &path);
