#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Request bodies the HTTP server leaves to us: it turns no "+" into a blank and parses no multipart.
namespace FormData {

using Fields = QList<QPair<QString, QString>>;

// application/x-www-form-urlencoded (also a raw query text): "+" is a blank, %XX a byte, texts UTF-8.
Fields parseUrlEncoded(const QByteArray &text);
// The first value of name; empty when there is none.
QString value(const Fields &fields, const QString &name);

struct Part
{
    QString name;
    bool hasFileName = false;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// multipart/form-data with the boundary of contentType; false when the body does not follow it.
bool parseMultipart(const QByteArray &contentType, const QByteArray &body, QList<Part> *parts);

} // namespace FormData
