/*
 * Runs blocking HTTP(S) requests with libcurl, one at a time for the whole process. Each public
 * call (get, post, postForm, postMultipart, download) describes its body and hands it to perform.
 * perform takes the busy flag and refuses empty addresses, disallowed protocols and unreadable
 * upload files. It then sets up one easy handle: limits and time-outs from the http config
 * section, trusted CAs, callbacks writing into a Transfer, headers and body. Afterwards a libcurl
 * error, a status outside 2xx or a failed file commit each becomes a Result failure with a
 * message; only a 2xx reply with everything written is ok.
 */
#include "platform/Http.h"
#include "platform/BusyCursor.h"

#include "platform/AppConfig.h"
#include "platform/OwnerOnly.h"
#include "platform/ProgramLog.h"
#include "platform/SystemCa.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// Defaults in seconds, used when the config gives no value above zero.
constexpr int DefaultConnectTimeout = 10;
constexpr int DefaultTimeout = 30;
constexpr int DefaultDownloadTimeout = 3600;
constexpr int DefaultDownloadStall = 60;
// Byte limits for a reply kept in memory (8 MiB) and for a download to a file (512 MiB).
constexpr qint64 DefaultMaxReply = 8LL * 1024 * 1024;
constexpr qint64 DefaultMaxDownload = 512LL * 1024 * 1024;

// Set while a request runs, across all threads; isBusy reads it.
std::atomic<bool> g_busy{false};

// Holds the one-call-at-a-time flag for the length of a call.
class CallGuard
{
public:
    CallGuard()
    {
        bool expected = false;
        // The exchange succeeds only when no other call holds the flag. A second concurrent or
        // nested call does not wait; perform refuses it.
        m_owner = g_busy.compare_exchange_strong(expected, true);
    }
    ~CallGuard()
    {
        // Only the guard that set the flag clears it, so a refused call leaves the running call's
        // flag alone.
        if (m_owner)
            g_busy.store(false);
    }
    CallGuard(const CallGuard &) = delete;
    CallGuard &operator=(const CallGuard &) = delete;
    bool acquired() const { return m_owner; }

private:
    bool m_owner = false;
};

// Lets unique_ptr free each libcurl object with its own cleanup function.
struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(CURLU *u) const { curl_url_cleanup(u); }
};

// What the callbacks of one transfer write into.
struct Transfer
{
    CURL *curl = nullptr;
    Http::Result *result = nullptr;
    const Http::Progress *progress = nullptr;
    const std::function<bool()> *cancelled = nullptr;
    QSaveFile *file = nullptr;
    qint64 received = 0;
    // Byte cap on the body; received counts the bytes accepted so far.
    qint64 limit = 0;
    // Flags set by the callbacks so that setTransferFailure can tell why the transfer stopped. An
    // aborted write or progress callback reaches perform only as a generic libcurl error code.
    bool fileFailed = false;
    bool tooLarge = false;
    bool wasCancelled = false;
};

// Write callback: returning fewer bytes than were given makes libcurl abort the transfer.
size_t onBody(char *data, size_t size, size_t count, void *userdata)
{
    auto *t = static_cast<Transfer *>(userdata);
    const size_t length = size * count;
    // Checked before anything is kept, so a chunk that would cross the limit is dropped whole. For
    // example, with limit 100 and 90 bytes received, a 20-byte chunk aborts the transfer with 90
    // bytes kept.
    if (t->received + qint64(length) > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    if (t->file) {
        if (t->file->write(data, qint64(length)) != qint64(length)) {
            t->fileFailed = true;
            return 0;
        }
    } else {
        // Without a file the reply accumulates in memory in result->body.
        t->result->body.append(data, qsizetype(length));
    }
    t->received += qint64(length);
    // Progress is reported after every chunk; the total is -1 when the server sent no length.
    if (*t->progress) {
        curl_off_t total = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        (*t->progress)(t->received, total < 0 ? -1 : qint64(total));
    }
    return length;
}

size_t onHeader(char *data, size_t size, size_t count, void *userdata)
{
    auto *t = static_cast<Transfer *>(userdata);
    // Collects name/value pairs. Lines without a colon after its first character, such as the
    // blank line that ends the headers, are skipped.
    const size_t length = size * count;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    // A status line starts the headers of a new reply (after a 1xx or a followed redirect).
    if (line.startsWith("HTTP/")) {
        t->result->headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->result->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return length;
}

// Progress callback, installed only when options.cancelled is set. A nonzero return makes libcurl
// abort, and wasCancelled records why.
int onTransferInfo(void *userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(userdata);
    if (*t->cancelled && (*t->cancelled)()) {
        t->wasCancelled = true;
        return 1;
    }
    return 0;
}

void ensureCurlInitialised()
{
    static std::once_flag once;
    // call_once runs curl_global_init once per process, on the first request, even when several
    // threads arrive together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int configSeconds(const char *key, int fallback)
{
    const int v = AppConfig::intValue(QStringLiteral("http"), QString::fromLatin1(key), fallback);
    // A value that is not above zero gives the fallback.
    return v > 0 ? v : fallback;
}

qint64 configBytes(const char *key, qint64 fallback)
{
    // Parses the raw text as a 64-bit integer, since a byte limit can exceed int. Text that does
    // not parse, zero or a negative value gives the fallback.
    bool ok = false;
    const qint64 v =
        AppConfig::value(QStringLiteral("http"), QString::fromLatin1(key)).trimmed().toLongLong(&ok);
    return ok && v > 0 ? v : fallback;
}

// Scheme, host and port of a URL as libcurl itself reads it; false when it cannot be read.
struct Origin
{
    QByteArray scheme;
    QByteArray host;
    QByteArray port;
};

bool originOf(const QByteArray &url, Origin *origin)
{
    std::unique_ptr<CURLU, CurlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK)
        return false;
    const auto part = [&](CURLUPart which, QByteArray *out) {
        char *text = nullptr;
        if (curl_url_get(u.get(), which, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text)
            return false;
        *out = QByteArray(text).toLower();
        curl_free(text);
        return true;
    };
    return part(CURLUPART_SCHEME, &origin->scheme) && part(CURLUPART_HOST, &origin->host) &&
           part(CURLUPART_PORT, &origin->port);
}

// The one protocol a URL may be fetched with ("https", or "http" for a host configured with http://);
// empty when it may not be fetched.
const char *allowedProtocol(const QByteArray &url)
{
    Origin target;
    if (!originOf(url, &target))
        return nullptr;
    // https is allowed for any host.
    if (target.scheme == "https")
        return "https";
    // Any scheme other than http or https is refused.
    if (target.scheme != "http")
        return nullptr;
    // The inspection-record services of [carcheck], some of which speak plain http only.
    static const std::pair<const char *, const char *> kPlainAllowed[] = {
        {"hosts", "api"},
        {"hosts", "photo"},
        {"hosts", "download"},
        {"hosts", "partner_registry"},
        {"carcheck", "agency_url"},
        {"carcheck", "data_url"},
        {"carcheck", "data_viewer_url"},
        {"carcheck", "partner_a_url"},
        {"carcheck", "partner_a_viewer_url"},
        {"carcheck", "partner_b_url"},
        {"carcheck", "partner_b_viewer_url"},
        {"carcheck", "partner_c_url"},
        {"carcheck", "partner_c_viewer_url"},
        {"carcheck", "check_viewer_url"}};
    for (const auto &[section, key] : kPlainAllowed) {
        const QString setting = AppConfig::value(QLatin1String(section), QLatin1String(key)).trimmed();
        if (!setting.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            continue;
        Origin configured;
        if (originOf(setting.toUtf8(), &configured) && configured.scheme == target.scheme &&
            configured.host == target.host && configured.port == target.port)
            return "http";
    }
    return nullptr;
}

// Trusts the system CAs and [tls] ca_file. Through the system's hashed CA directory where there is
// one (libcurl then reads no bundle); else the bundle is the system bundle followed by ca_file (empty
// when no ca_file is set: libcurl's own bundle).
bool trustBundle(CURL *curl, QByteArray *bundle, QString *error)
{
    // Cache of the last combined bundle, keyed by the ca_file path and its modification time, so
    // the files are not reread for every request. These are plain statics without a lock; perform
    // calls this only while holding the busy flag.
    static QString cachedPath;
    static QDateTime cachedTime;
    static QByteArray cachedBundle;

    const QString caFile = AppConfig::value(QStringLiteral("tls"), QStringLiteral("ca_file")).trimmed();
    if (const QString caDir = SystemCaDirectory(); !caDir.isEmpty()) {
        // With a CA directory libcurl reads the certificates itself; the bundle stays empty so
        // verifyPeer sets no blob.
        bundle->clear();
        // An unreadable ca_file is refused here rather than left to fail the handshake.
        if (!caFile.isEmpty() && !QFileInfo(caFile).isReadable()) {
            *error = QStringLiteral("CA 인증서 파일을 읽을 수 없습니다 ([tls] ca_file): ") + caFile;
            return false;
        }
        curl_easy_setopt(curl, CURLOPT_CAPATH, QFile::encodeName(caDir).constData());
        // CAINFO names only ca_file, or is cleared when none is set, so the CAs come from the
        // directory plus that file.
        curl_easy_setopt(curl, CURLOPT_CAINFO,
                         caFile.isEmpty() ? nullptr : QFile::encodeName(caFile).constData());
        return true;
    }
    // Neither a directory nor a ca_file: an empty bundle leaves libcurl's default CA settings in
    // force.
    if (caFile.isEmpty()) {
        bundle->clear();
        return true;
    }
    const QFileInfo info(caFile);
    // The cache is reused only when both the path and the modification time match; an empty cached
    // bundle is never reused.
    if (caFile == cachedPath && info.lastModified() == cachedTime && !cachedBundle.isEmpty()) {
        *bundle = cachedBundle;
        return true;
    }
    QFile extra(caFile);
    if (!extra.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("CA 인증서 파일을 읽을 수 없습니다 ([tls] ca_file): ") + caFile;
        return false;
    }
    QByteArray all;
    char *systemBundle = nullptr;
    // The bundle libcurl would use by default is read and put first, so ca_file adds to the system
    // CAs instead of replacing them. When that bundle cannot be read, only ca_file's certificates
    // are in the blob.
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
        QFile system(QString::fromLocal8Bit(systemBundle));
        if (system.open(QIODevice::ReadOnly))
            all = system.readAll();
    }
    // A newline separates the two PEM texts in case the system bundle does not end with one.
    all += '\n';
    all += extra.readAll();
    cachedPath = caFile;
    cachedTime = info.lastModified();
    cachedBundle = all;
    *bundle = all;
    return true;
}

Http::Failure failureOf(CURLcode code)
{
    // Groups libcurl codes into the few failures callers tell apart; every code not listed becomes
    // a generic Transfer failure.
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Http::Failure::BadRequest;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return Http::Failure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return Http::Failure::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return Http::Failure::TooLarge;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return Http::Failure::Tls;
    default:
        return Http::Failure::Transfer;
    }
}

QString messageOf(Http::Failure failure)
{
    // Text shown for each failure. File, Busy, HttpStatus and any other value get the generic
    // message.
    switch (failure) {
    case Http::Failure::BadRequest:
        return QStringLiteral("요청 주소가 바르지 않습니다");
    case Http::Failure::Connect:
        return QStringLiteral("서버에 연결할 수 없습니다");
    case Http::Failure::Timeout:
        return QStringLiteral("서버의 응답 시간이 초과되었습니다");
    case Http::Failure::Tls:
        return QStringLiteral("서버와 보안 연결을 맺을 수 없습니다");
    case Http::Failure::TooLarge:
        return QStringLiteral("서버의 응답이 허용된 크기보다 큽니다");
    case Http::Failure::Cancelled:
        return QStringLiteral("웹 요청을 중지했습니다");
    default:
        return QStringLiteral("웹 요청이 실패했습니다");
    }
}

Http::Result failed(Http::Failure failure, const QString &error)
{
    Http::Result r;
    r.failure = failure;
    r.error = error;
    return r;
}

// What a request sends besides the URL and the options.
struct Body
{
    enum Kind
    {
        None,
        Bytes,
        Multipart
    } kind = None;
    // bytes and parts point at the caller's data and are valid only for the length of the call.
    const QByteArray *bytes = nullptr;
    QByteArray contentType;
    const QList<Http::FormPart> *parts = nullptr;
};

// Why a request cannot be sent (no address, a protocol the hosts do not allow, a file it cannot read),
// or nothing when it can; *protocol is the allowed protocol.
std::optional<Http::Result> refusal(const QString &url, const Body &body, const char **protocol)
{
    // Checked before the protocol, so an unset host gets its own message that names the config
    // section.
    if (url.trimmed().isEmpty())
        return failed(Http::Failure::BadRequest,
                      QStringLiteral("요청 주소가 없습니다 (pelmora.conf [hosts] 설정을 확인하세요)"));
    *protocol = allowedProtocol(url.trimmed().toUtf8());
    // The refused address is cut to 200 characters in the message.
    if (!*protocol)
        return failed(Http::Failure::BadRequest,
                      QStringLiteral("https 주소만 요청할 수 있습니다 (http는 pelmora.conf [hosts]에 "
                                     "http://로 적힌 호스트만): ") +
                          url.trimmed().left(200));
    // Upload files are checked before any connection is made. Parts without a file path carry data
    // from memory and are not checked.
    if (body.kind == Body::Multipart) {
        for (const Http::FormPart &p : *body.parts) {
            const QFileInfo info(p.filePath);
            if (!p.filePath.isEmpty() && (!info.isFile() || !info.isReadable()))
                return failed(Http::Failure::BadRequest,
                              QStringLiteral("보낼 파일을 읽을 수 없습니다: ") + p.filePath);
        }
    }
    return std::nullopt;
}

// Connect, total and stall time-outs from [http]; a download has its own.
void setTimeouts(CURL *c, bool toFile)
{
    // The config values are seconds; libcurl takes milliseconds.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     long(configSeconds("connect_timeout", DefaultConnectTimeout)) * 1000L);
    if (toFile) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                         long(configSeconds("download_timeout", DefaultDownloadTimeout)) * 1000L);
        // A download that stays below 1 byte per second for the stall time is aborted, apart from
        // its total time-out.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                         long(configSeconds("download_stall_timeout", DefaultDownloadStall)));
    } else {
        // Requests that are not downloads have one overall time-out and no stall check.
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(configSeconds("timeout", DefaultTimeout)) * 1000L);
    }
}

// Address, protocols, redirects, size limit, time-outs and the cancel check of one transfer.
void setTransfer(CURL *c, const QByteArray &urlBytes, const char *protocol, const Http::Options &options,
                 Transfer &transfer, bool toFile)
{
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    // The first request may use only the allowed protocol, and redirects may go to https only, so
    // no redirect lands on plain http.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocol);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters when a request
    // runs off the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Lets libcurl refuse a reply whose announced length already exceeds the limit; onBody still
    // enforces the limit for replies without a length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.limit));
    setTimeouts(c, toFile);
    // Without a cancel check the progress callback stays off.
    if (options.cancelled) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
}

// Peer and host checks against the bundle of trusted CAs, when there is one; caBlob must outlive the
// transfer.
void verifyPeer(CURL *c, const QByteArray &bundle, curl_blob &caBlob)
{
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // Value 2 requires the certificate to match the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!bundle.isEmpty()) {
        // Not copied and never written by libcurl; the bundle outlives the transfer.
        caBlob.data = const_cast<char *>(bundle.constData());
        caBlob.len = size_t(bundle.size());
        caBlob.flags = CURL_BLOB_NOCOPY;
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &caBlob);
    }
}

// The headers every request sends, then the caller's.
curl_slist *requestHeaders(const Http::Options &options)
{
    // The local services never answer "Expect: 100-continue", and no server needs it.
    curl_slist *headerList = curl_slist_append(nullptr, "Expect:");
    // The header only names the body's encoding; the body is sent as the caller passed it.
    if (!options.contentEncoding.isEmpty())
        headerList =
            curl_slist_append(headerList, ("Content-Encoding: " + options.contentEncoding).constData());
    // Caller headers come last, each sent as "name: value", with no check against the ones above.
    for (const auto &[name, value] : options.headers)
        headerList = curl_slist_append(headerList, (name + ": " + value).constData());
    return headerList;
}

// Posts the bytes or the form parts of the body; returns the header list with the bytes' content type.
curl_slist *attachBody(CURL *c, const Body &body, curl_slist *headerList,
                       std::unique_ptr<curl_mime, CurlDeleter> &mime)
{
    // POSTFIELDS takes the caller's bytes without a copy, so they must live until perform returns.
    // The explicit size allows binary bodies that contain NUL bytes.
    if (body.kind == Body::Bytes) {
        headerList = curl_slist_append(headerList, ("Content-Type: " + body.contentType).constData());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.bytes->size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.bytes->constData());
    } else if (body.kind == Body::Multipart) {
        // The mime handle belongs to perform's unique_ptr, so it is freed after the transfer and
        // not here.
        mime.reset(curl_mime_init(c));
        for (const Http::FormPart &p : *body.parts) {
            curl_mimepart *part = curl_mime_addpart(mime.get());
            curl_mime_name(part, p.name.constData());
            // A part with a file path streams that file; otherwise its data is sent from memory.
            if (!p.filePath.isEmpty()) {
                curl_mime_filedata(part, QFile::encodeName(p.filePath).constData());
            } else {
                curl_mime_data(part, p.data.constData(), size_t(p.data.size()));
            }
            if (!p.fileName.isEmpty())
                curl_mime_filename(part, p.fileName.toUtf8().constData());
            if (!p.contentType.isEmpty())
                curl_mime_type(part, p.contentType.constData());
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }
    return headerList;
}

// The failure and message of a transfer that libcurl ended with an error.
void setTransferFailure(Http::Result &result, CURLcode code, const Transfer &transfer, const char *errorText,
                        const QByteArray &limitKey, const QString &downloadPath)
{
    // Any partial body is dropped. The causes are checked from the most specific to the generic: a
    // file write error, the size limit (caught by onBody or by libcurl), a cancel, then the mapped
    // libcurl code.
    result.body = QByteArray();
    if (transfer.fileFailed) {
        result.failure = Http::Failure::File;
        result.error = QStringLiteral("받은 내용을 파일에 쓸 수 없습니다: ") + downloadPath;
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.failure = Http::Failure::TooLarge;
        result.error = messageOf(result.failure) + QStringLiteral(" (%1바이트, pelmora.conf [http] %2)")
                                                       .arg(transfer.limit)
                                                       .arg(QString::fromLatin1(limitKey));
    } else if (transfer.wasCancelled) {
        result.failure = Http::Failure::Cancelled;
        result.error = messageOf(result.failure);
    } else {
        result.failure = failureOf(code);
        // libcurl's error buffer is preferred for its detail; when it was left empty, the code's
        // generic text is used.
        const QString detail = errorText[0] ? QString::fromUtf8(errorText).trimmed()
                                            : QString::fromUtf8(curl_easy_strerror(code));
        result.error = messageOf(result.failure) + QStringLiteral(": ") + detail;
    }
}

// An empty downloadPath keeps the reply in result.body; otherwise the reply streams into that
// file.
Http::Result perform(const QString &url, const Body &body, const Http::Options &options,
                     const QString &downloadPath = {})
{
    CallGuard guard;
    // A call made while another runs is refused at once with Busy and never queued.
    if (!guard.acquired())
        return failed(Http::Failure::Busy,
                      QStringLiteral("다른 웹 요청이 진행 중입니다. 끝난 뒤에 다시 시도하세요."));
    const char *protocol = nullptr;
    if (std::optional<Http::Result> refused = refusal(url, body, &protocol))
        return *refused;
    const QByteArray urlBytes = url.trimmed().toUtf8();
    BusyCursor cursor;

    ensureCurlInitialised();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return failed(Http::Failure::Transfer, QStringLiteral("웹 요청을 준비할 수 없습니다"));
    CURL *c = curl.get();

    Http::Result result;
    Transfer transfer;
    transfer.curl = c;
    transfer.result = &result;
    transfer.progress = &options.progress;
    transfer.cancelled = &options.cancelled;
    const bool toFile = !downloadPath.isEmpty();
    // The limit and its config key depend on where the reply goes, and the key is quoted in a
    // TooLarge message.
    const QByteArray limitKey = toFile ? "max_download_bytes" : "max_reply_bytes";
    transfer.limit = configBytes(limitKey.constData(), toFile ? DefaultMaxDownload : DefaultMaxReply);

    std::unique_ptr<QSaveFile> file;
    if (toFile) {
        // QSaveFile writes to a temporary file and replaces downloadPath only on commit, so a
        // failed or refused download leaves an existing file at that path as it was.
        file = std::make_unique<QSaveFile>(downloadPath);
        if (!file->open(QIODevice::WriteOnly) || !OwnerOnly::restrictFile(*file))
            return failed(Http::Failure::File,
                          QStringLiteral("받을 파일을 만들 수 없습니다: ") + downloadPath);
        transfer.file = file.get();
    }

    QByteArray bundle;
    QString caError;
    // A CA problem is reported as BadRequest, and no connection is made.
    if (!trustBundle(c, &bundle, &caError))
        return failed(Http::Failure::BadRequest, caError);

    // libcurl writes its message into errorText, which must outlive curl_easy_perform.
    char errorText[CURL_ERROR_SIZE] = {};
    setTransfer(c, urlBytes, protocol, options, transfer, toFile);
    // caBlob lives on this stack frame until the transfer ends, as verifyPeer requires.
    curl_blob caBlob{};
    verifyPeer(c, bundle, caBlob);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);

    std::unique_ptr<curl_mime, CurlDeleter> mime;
    // The fixed and caller headers come first, then attachBody may append Content-Type. From here
    // on the list belongs to headers.
    curl_slist *headerList = attachBody(c, body, requestHeaders(options), mime);
    std::unique_ptr<curl_slist, CurlDeleter> headers(headerList);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(c);
    // The status is read even when the transfer failed, so a result that failed mid-reply still
    // carries it.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);

    if (code != CURLE_OK) {
        setTransferFailure(result, code, transfer, errorText, limitKey, downloadPath);
        return result;
    }
    // Any status outside 2xx is a failure. When redirects are not followed, a 3xx arrives here and
    // the message says why.
    if (status < 200 || status > 299) {
        result.failure = Http::Failure::HttpStatus;
        result.error = QStringLiteral("서버가 HTTP %1 상태로 응답했습니다").arg(status);
        if (status >= 300 && status < 400 && !options.followRedirects)
            result.error += QStringLiteral(" (다른 주소로 이동하라는 응답은 따르지 않습니다)");
        return result;
    }
    // Only a complete 2xx download is committed; every earlier return drops the temporary file.
    if (file && !file->commit()) {
        result.failure = Http::Failure::File;
        result.error = QStringLiteral("받은 파일을 저장할 수 없습니다: ") + downloadPath;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

namespace Http {

QByteArray Result::header(QByteArrayView name) const
{
    // Searches from the last header, so a repeated name gives its last value. Names compare
    // without case, and an absent name gives an empty array.
    for (auto it = headers.crbegin(); it != headers.crend(); ++it) {
        if (QByteArrayView(it->first).compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return {};
}

QString hostUrl(Host host, QStringView path)
{
    QString key;
    switch (host) {
    case Host::Api:
        key = QStringLiteral("api");
        break;
    case Host::Photo:
        key = QStringLiteral("photo");
        break;
    case Host::Download:
        key = QStringLiteral("download");
        break;
    }
    QString base = AppConfig::value(QStringLiteral("hosts"), key).trimmed();
    if (base.isEmpty() || path.isEmpty())
        return base;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    return base + QLatin1Char('/') + path.toString();
}

void logFailure(const QString &what, const QString &url, const Result &result, const QString &whyNot)
{
    // User info, query and fragment are removed from the address before it is logged.
    const QString where =
        url.isEmpty()
            ? QStringLiteral("no address (pelmora.conf [hosts])")
            : QUrl(url).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // An ok result is logged with whyNot, any other with its error; with neither, the status or
    // "no reply" is used.
    QString why = result.ok ? whyNot : result.error;
    if (why.isEmpty())
        why = result.status ? QStringLiteral("HTTP %1").arg(result.status) : QStringLiteral("no reply");
    ProgramLog::write(QStringLiteral("web: %1: %2: %3").arg(what, where, why));
}

QByteArray formEncodeBytes(QByteArrayView bytes)
{
    // Letters, digits and * - . _ stay as they are, a blank becomes +, and every other byte
    // becomes %XX in upper-case hex. For example "a b&c" becomes "a+b%26c", and each UTF-8 byte of
    // a Korean character becomes its own %XX.
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' ||
            b == '-' || b == '.' || b == '_') {
            out += char(b);
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

QByteArray formEncode(const FormFields &fields)
{
    QByteArray out;
    // Fields are joined with & in the order given; names and values are encoded from their UTF-8
    // bytes.
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += formEncodeBytes(name.toUtf8());
        out += '=';
        out += formEncodeBytes(value.toUtf8());
    }
    return out;
}

Result get(const QString &url, const Options &options)
{
    return perform(url, Body{}, options);
}

Result post(const QString &url, const QByteArray &body, const QByteArray &contentType, const Options &options)
{
    Body b;
    b.kind = Body::Bytes;
    b.bytes = &body;
    b.contentType = contentType;
    return perform(url, b, options);
}

Result postForm(const QString &url, const FormFields &fields, const Options &options)
{
    return post(url, formEncode(fields), QByteArrayLiteral("application/x-www-form-urlencoded"), options);
}

Result postMultipart(const QString &url, const QList<FormPart> &parts, const Options &options)
{
    Body b;
    b.kind = Body::Multipart;
    b.parts = &parts;
    return perform(url, b, options);
}

Result download(const QString &url, const QString &filePath, const Options &options)
{
    // An empty path would make perform keep the reply in memory, so it is refused here.
    if (filePath.isEmpty())
        return failed(Failure::File, QStringLiteral("받을 파일의 경로가 없습니다"));
    return perform(url, Body{}, options, filePath);
}

bool isBusy()
{
    // Only a snapshot: another call may start right after this returns false.
    return g_busy.load();
}

} // namespace Http
