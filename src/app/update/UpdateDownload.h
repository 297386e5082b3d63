#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>

// One file to download: where from, and where to.
class TDownLoadItem
{
public:
    QString URL() const { return m_url; }
    // Stores the URL ("https://" in front when it names no scheme) and takes FileName from its last part.
    void SetURL(const QString &url);
    QString LocalDir() const { return m_localDir; }
    // Stores the folder with a trailing "/".
    void SetLocalDir(const QString &dir);
    QString FileName;
    qint64 FileSize = 0; // from the reply's content length
    qint64 MaxSize = 0;  // a reply announcing more is refused before anything is written; 0: no cap
    QString ContentType;
    int Data = 0;

    // LocalDir + FileName.
    QString FullFileName() const { return m_localDir + FileName; }
    // Copies URL, LocalDir, FileSize and FileName.
    void Assign(const TDownLoadItem &other);

private:
    QString m_url;
    QString m_localDir;
};

// Blocking downloader of a list of files over HTTPS (libcurl). A reply counts only when it answers 200
// with a content length above zero (and at most the item's MaxSize) and the whole body arrives; server
// certificates are verified against the system CAs and [tls] ca_file. Time-outs: [http]
// connect_timeout, [update] stall_timeout for a transfer that stops moving, and Deadline for all.
// The class keeps the name of the component it replaces (and its agent text), although it runs over
// libcurl: the updater's code and its settings speak of it under that name.
class TWinHTTPDownload : public QObject
{
    Q_OBJECT

public:
    explicit TWinHTTPDownload(QObject *owner = nullptr);
    ~TWinHTTPDownload() override;

    QString Version() const { return QStringLiteral("v1.0"); }
    QString Agent = QStringLiteral("TWinHTTPDownload");
    QList<TDownLoadItem> DownLoadItems;
    // Text of the last error; empty after a download in which every item arrived.
    QString ErrorMsg;
    // When every transfer has to be over; an item still running then fails.
    QDeadlineTimer Deadline{QDeadlineTimer::Forever};

    // Downloads all items in order. True when every item arrived whole; a failed item leaves no file.
    bool DownLoad();
    // Ends the running download at the next piece or tick.
    void Stop() { m_stop = true; }
    bool IsRunning() const { return m_running; }

    // Piece size of the reads: each piece written raises OnItemDownloadProgress.
    static constexpr qint64 PieceSize = 255;

signals:
    void OnDownloadBegin(TWinHTTPDownload *sender);
    void OnDownloadEnd(TWinHTTPDownload *sender);
    void OnDownloadStop(TWinHTTPDownload *sender);
    void OnItemGetHeader(TWinHTTPDownload *sender, const TDownLoadItem &item);
    void OnItemDownloadBegin(TWinHTTPDownload *sender, const TDownLoadItem &item);
    void OnItemDownloadEnd(TWinHTTPDownload *sender, const TDownLoadItem &item);
    void OnItemDownloadProgress(TWinHTTPDownload *sender, const TDownLoadItem &item, qint64 current,
                                qint64 total);
    // Raised about every 50 ms while a transfer runs, also while it waits for the server: the owner
    // lets the interface take input here, so that Stop takes effect at once.
    void OnTransferTick(TWinHTTPDownload *sender);

private:
    struct Transfer;
    bool downloadItem(void *curl, TDownLoadItem &item);
    static size_t headerCallback(char *data, size_t size, size_t count, void *user);
    static size_t writeCallback(char *data, size_t size, size_t count, void *user);
    bool startBody(Transfer &t);

    bool m_stop = false;
    bool m_running = false;
};
