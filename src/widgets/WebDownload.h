#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

// One file a page sends as a download (a reply with "Content-Disposition: attachment"), as the
// embedded browser reports it. The browser saves it once a target is set by accept().
class WebDownload : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Requested,
        InProgress,
        Completed,
        Cancelled,
        Interrupted
    };

    using QObject::QObject;
    // The name the server or the address suggests; may hold anything the server sent.
    virtual QString suggestedFileName() const = 0;
    virtual QUrl url() const = 0;
    // Saves into path (a folder that exists).
    virtual void accept(const QString &path) = 0;
    virtual void cancel() = 0;
    virtual qint64 receivedBytes() const = 0;
    // -1 while unknown.
    virtual qint64 totalBytes() const = 0;
    virtual State state() const = 0;
    // Why an interrupted download stopped.
    virtual QString failureText() const = 0;

signals:
    void progressed();
    // The state is Completed, Cancelled or Interrupted.
    void finished();
};

namespace WebDownloads {

// The file a download is offered under: the downloads folder (made when missing) and the suggested
// name made plain (FileNames::plainName: no folder part, control characters, text-direction marks or
// leading ":", at most 255 bytes with its extension kept; "내려받은파일" when nothing is left of it).
QString DefaultTarget(const QString &suggestedFileName);

// Chooses where a download goes; empty when the user declines. Tests install their own chooser;
// the default asks with a save-file dialog, starting at suggested.
using Chooser = QString (*)(QWidget *parent, const QString &suggested);
void setChooser(Chooser chooser);

// Handles a download the page of parent requested: asks where to save it (starting at
// DefaultTarget), saves it there with a progress dialog that can cancel it, and at the end says where
// the file is or why it could not be saved. Declining cancels the download. download is deleted when
// it has finished.
void Save(QWidget *parent, WebDownload *download);

} // namespace WebDownloads
