/*
 * Downloads files over HTTPS with one blocking libcurl handle. DownLoad reuses that handle for
 * each item in turn; downloadItem sets it up and runs the transfer in steps, raising
 * OnTransferTick; headerCallback hands the final header block to startBody, which checks status,
 * length and MaxSize and opens the target file; writeCallback then buffers the body and writes it
 * in PieceSize pieces. A Transfer record, passed to both callbacks as their user pointer, carries
 * the state of one item, and every failed item has its partly written file removed.
 */
#include "app/update/UpdateDownload.h"

#include "app/update/UpdateTransfer.h"
#include "platform/AppConfig.h"

#include <QDir>
#include <QFile>

#include <curl/curl.h>

#include <algorithm>

namespace {
// Hashed folder of the system CAs; CAINFO, when [tls] ca_file is set, adds to it.
constexpr char SystemCaPath[] = "/etc/ssl/certs";
} // namespace

void TDownLoadItem::SetURL(const QString &url)
{
    m_url = url.contains(QLatin1String("://")) ? url : QStringLiteral("https://") + url;
    FileName = m_url.mid(m_url.lastIndexOf(QLatin1Char('/')) + 1);
}

void TDownLoadItem::SetLocalDir(const QString &dir)
{
    // The trailing "/" lets FullFileName join LocalDir and FileName directly.
    m_localDir = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

void TDownLoadItem::Assign(const TDownLoadItem &other)
{
    // MaxSize is copied as well; ContentType and Data are not.
    m_url = other.m_url;
    m_localDir = other.m_localDir;
    FileSize = other.FileSize;
    MaxSize = other.MaxSize;
    FileName = other.FileName;
}

// State of one item's transfer, shared with the libcurl callbacks.
struct TWinHTTPDownload::Transfer
{
    TWinHTTPDownload *self = nullptr;
    CURL *curl = nullptr;
    TDownLoadItem *item = nullptr;
    QFile file;
    // Set by startBody once the file is open; until then writeCallback refuses all body data.
    bool begun = false;
    // Bytes already on disk; pending holds the rest, which is shorter than PieceSize.
    qint64 written = 0;
    QByteArray pending; // received, not yet written as a whole piece
    QString error;      // why the callbacks ended the transfer
    // Set when the user stopped the transfer, as opposed to an error that has its text in error.
    bool stopped = false;
};

TWinHTTPDownload::TWinHTTPDownload(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("WinHTTPDownload"));
}

TWinHTTPDownload::~TWinHTTPDownload() = default;

bool TWinHTTPDownload::DownLoad()
{
    // The tick signal lets the interface take input mid-transfer, so a second call could otherwise
    // arrive while one runs.
    if (m_running) {
        ErrorMsg = QStringLiteral("A download is already running");
        return false;
    }
    // The begin event comes before the empty check, so an empty list still gets a begin and an end
    // event.
    emit OnDownloadBegin(this);
    if (DownLoadItems.isEmpty()) {
        ErrorMsg = QStringLiteral("Could not find Item");
        emit OnDownloadEnd(this);
        return false;
    }
    m_stop = false;
    ErrorMsg.clear();
    CURL *curl = curl_easy_init();
    if (!curl) {
        ErrorMsg = QStringLiteral("Could not open Internet");
        return false;
    }
    m_running = true;
    bool all = true;
    // A failed item does not stop later items; only a stop request breaks the loop, and the result
    // is then false.
    for (TDownLoadItem &item : DownLoadItems) {
        if (!downloadItem(curl, item))
            all = false;
        if (m_stop) {
            // The flag is reset so that the next DownLoad starts unstopped; OnDownloadStop comes
            // before OnDownloadEnd.
            m_stop = false;
            ErrorMsg = QStringLiteral("The download was stopped");
            all = false;
            emit OnDownloadStop(this);
            break;
        }
    }
    m_running = false;
    emit OnDownloadEnd(this);
    curl_easy_cleanup(curl);
    return all;
}

size_t TWinHTTPDownload::headerCallback(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    // libcurl calls this once per header line; any return value other than n aborts the transfer.
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    // A non-empty line is an ordinary header, accepted unchanged.
    if (!line.isEmpty())
        return n;
    // End of one header block: 1xx blocks are followed by the real one.
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200)
        return n;
    // Returning 0 makes libcurl abort; t.error then holds the reason.
    return t->self->startBody(*t) ? n : 0;
}

bool TWinHTTPDownload::startBody(Transfer &t)
{
    TDownLoadItem &item = *t.item;
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    // Only 200 counts; redirects are not followed, so a 3xx answer fails here.
    if (status != 200) {
        t.error = QStringLiteral("Could not open [%1] (HTTP %2)").arg(item.URL()).arg(status);
        return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const char *type = nullptr;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_TYPE, &type);
    // FileSize becomes 0 when the reply announced no length, which fails just below.
    item.FileSize = length < 0 ? 0 : qint64(length);
    item.ContentType = type ? QString::fromLatin1(type) : QString();
    if (length < 0) {
        t.error = QStringLiteral("Item(%1) has no content length.").arg(item.URL());
        return false;
    }
    // Listeners see the announced length even for replies that are then refused as empty or too
    // large.
    emit OnItemGetHeader(this, item);
    if (item.FileSize == 0) {
        t.error = QStringLiteral("Item(%1) file size is zero.").arg(item.URL());
        return false;
    }
    // Example: MaxSize 1000 and an announced 1200 bytes: refused before any file is created.
    if (item.MaxSize > 0 && item.FileSize > item.MaxSize) {
        t.error = QStringLiteral("Item(%1) has %2 bytes, more than the %3 expected.")
                      .arg(item.URL())
                      .arg(item.FileSize)
                      .arg(item.MaxSize);
        return false;
    }
    emit OnItemDownloadBegin(this, item);
    if (!QDir().mkpath(item.LocalDir())) {
        t.error = QStringLiteral("Could not create [%1]").arg(item.LocalDir());
        return false;
    }
    t.file.setFileName(item.FullFileName());
    // Truncate replaces a file left from an earlier run; Unbuffered hands each piece to the system
    // at once, so a write error shows at the write that failed.
    if (!t.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        t.error = QStringLiteral("Could not write [%1]: %2").arg(item.FullFileName(), t.file.errorString());
        return false;
    }
    t.begun = true;
    return true;
}

size_t TWinHTTPDownload::writeCallback(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    // Returning less than the size offered makes libcurl abort.
    if (!t->begun)
        return 0;
    TDownLoadItem &item = *t->item;
    // Example: FileSize 600, 590 bytes counted so far, a chunk of 20: refused, since the body
    // would exceed what was announced.
    if (t->written + t->pending.size() + n > item.FileSize)
        return 0; // more than announced
    t->pending.append(data, qsizetype(n));
    // Whole pieces; the last, shorter one once everything announced has arrived.
    qsizetype used = 0;
    for (;;) {
        const qint64 left = t->pending.size() - used;
        // Example: FileSize 600 and chunks of 300: the first writes 255 and keeps 45; the second
        // writes 255 and then the last 90, since 510 + 90 completes the file.
        if (left <= 0 || (left < PieceSize && t->written + left != item.FileSize))
            break;
        // Checked before each piece so that a stop takes effect within the current chunk; stopped
        // leaves error empty.
        if (t->self->m_stop) {
            t->stopped = true;
            return 0;
        }
        const qint64 piece = std::min<qint64>(PieceSize, left);
        if (t->file.write(t->pending.constData() + used, piece) != piece) {
            t->error =
                QStringLiteral("Could not write [%1]: %2").arg(item.FullFileName(), t->file.errorString());
            return 0;
        }
        used += piece;
        t->written += piece;
        emit t->self->OnItemDownloadProgress(t->self, item, t->written, item.FileSize);
    }
    // Written bytes leave pending; what remains waits for the next chunk.
    t->pending.remove(0, used);
    // The whole chunk counts as taken even though part of it still waits in pending.
    return size_t(n);
}

bool TWinHTTPDownload::downloadItem(void *handle, TDownLoadItem &item)
{
    CURL *curl = static_cast<CURL *>(handle);
    Transfer t;
    t.self = this;
    t.curl = curl;
    t.item = &item;
    // An item is not started at all once the shared deadline is over.
    if (Deadline.hasExpired()) {
        ErrorMsg = QStringLiteral("Item(%1) was not started: the time limit of the download is over "
                                  "([update] total_timeout).")
                       .arg(item.URL());
        return false;
    }

    const QByteArray url = item.URL().toUtf8();
    const QByteArray agent = Agent.toUtf8();
    // Read for every item; the path is put into the file system's encoding for libcurl.
    const QByteArray caFile =
        QFile::encodeName(AppConfig::value(QStringLiteral("tls"), QStringLiteral("ca_file")).trimmed());
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only HTTPS is allowed and redirects are not followed, so the reply comes from the URL as
    // given.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CAPATH, SystemCaPath);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // limitMs is kept to tell a deadline time-out apart from other failures below.
    const qint64 limitMs = SetTransferLimits(curl, Deadline);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TWinHTTPDownload::headerCallback);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TWinHTTPDownload::writeCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    // The step callback merges a Stop request into t.stopped; returning false ends the transfer.
    const CURLcode rc = PerformInSteps(curl, nullptr, [&] {
        emit OnTransferTick(this);
        t.stopped = t.stopped || m_stop;
        return !t.stopped;
    });
    // The header list is detached before it is freed because the same handle serves the next item.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    // A transfer can end without error after fewer bytes than announced, for example when the
    // server closes early.
    if (rc == CURLE_OK && t.begun && t.written != item.FileSize)
        t.error = QStringLiteral("Item(%1) ended after %2 of %3 bytes.")
                      .arg(item.URL())
                      .arg(t.written)
                      .arg(item.FileSize);
    // Success needs libcurl's OK, an opened file, no error from the callbacks and no stop.
    const bool ok = rc == CURLE_OK && t.begun && t.error.isEmpty() && !t.stopped;
    if (t.file.isOpen())
        t.file.close();
    if (!ok) {
        // Only a file this transfer opened is removed; a reply refused before opening leaves an
        // existing file alone.
        if (t.begun)
            QFile::remove(item.FullFileName());
        // DownLoad sets the stop message itself, so ErrorMsg is left as it is.
        if (t.stopped)
            return false; // no end event
        if (t.error.isEmpty()) {
            // Without an error from the callbacks the text is chosen by cause: body cut short, the
            // shared deadline, or libcurl's own message.
            if (rc == CURLE_PARTIAL_FILE)
                t.error = QStringLiteral("Item(%1) ended after %2 of %3 bytes.")
                              .arg(item.URL())
                              .arg(t.written)
                              .arg(item.FileSize);
            else if (TimedOutAtDeadline(curl, rc, Deadline, limitMs))
                t.error = QStringLiteral("Item(%1) did not arrive within the time limit of the download "
                                         "([update] total_timeout).")
                              .arg(item.URL());
            else
                t.error = QStringLiteral("Could not open [%1] (%2)")
                              .arg(item.URL(), QString::fromLocal8Bit(curl_easy_strerror(rc)));
        }
        ErrorMsg = t.error;
        return false;
    }
    emit OnItemDownloadEnd(this, item);
    return true;
}
