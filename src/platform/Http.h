#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

#include <functional>
#include <stdexcept>

// Blocking web requests over libcurl, made from the user-interface thread as the windows expect.
//
// Every call shows the busy cursor while it runs and returns when the reply is complete or the call failed.
// Only one call runs at a time: a call made while another is running (from a progress callback, a nested
// event loop or another thread) fails at once with Failure::Busy.
// Time-outs come from pelmora.conf [http] connect_timeout and timeout (seconds; 10 and 30 by default);
// a download to a file has its own [http] download_timeout and download_stall_timeout.
// A reply body may hold at most [http] max_reply_bytes (8 MiB by default), a download to a file at most
// [http] max_download_bytes (512 MiB); a longer one fails with Failure::TooLarge.
// Only https is spoken, redirects included. Plain http is allowed only for the exact scheme, host and
// port of a [hosts] api, photo, download or partner_registry setting that names "http://" itself;
// redirects never go to plain http.
// Server certificates are always verified, against the system CAs plus [tls] ca_file when it is set.
// Nothing is logged: request bodies and keys never leave the call.
namespace Http {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
using FormFields = QList<QPair<QString, QString>>;
// Bytes received so far and the announced length (-1 when the server did not announce one).
using Progress = std::function<void(qint64 received, qint64 total)>;

enum class Failure
{
    None,
    Busy,       // another call is running
    BadRequest, // no address, an unsupported scheme, an unreadable CA or upload file
    Connect,    // host not found or connection refused
    Tls,        // handshake failed or the certificate was not trusted
    Timeout,    // connect or total time-out
    HttpStatus, // a complete reply whose status is not 2xx (a redirect that is not followed included)
    File,       // the download file could not be written
    TooLarge,   // the reply is longer than the configured limit
    Cancelled,  // Options::cancelled asked to stop
    Transfer    // any other transfer error
};

struct Result
{
    // True for a complete reply with a 2xx status.
    bool ok = false;
    Failure failure = Failure::None;
    // The status of the last reply, 0 when none arrived.
    int status = 0;
    QByteArray body;
    // Headers of the last reply, in the order received.
    HeaderList headers;
    QString error;

    // The last header of that name (case-insensitive); empty when there is none.
    QByteArray header(QByteArrayView name) const;
};

struct Options
{
    bool followRedirects = false;
    // Sent as the Content-Encoding header when not empty (the maker's pages expect "euc-kr" on form posts;
    // the body is not converted).
    QByteArray contentEncoding;
    HeaderList headers;
    Progress progress;
    // Asked repeatedly while the call runs (also while no data arrives); true ends the call with
    // Failure::Cancelled. The place where a window lets its stop button be pressed.
    std::function<bool()> cancelled;
};

// One part of a multipart/form-data body: the bytes of data, or the content of the file at filePath.
struct FormPart
{
    QByteArray name;
    QByteArray data;
    QString filePath;
    // The part's filename; for a file part, empty means the file's own name.
    QString fileName;
    QByteArray contentType;
};

enum class Host
{
    Api,
    Photo,
    Download
};

// The base URL in pelmora.conf [hosts] (api, photo, download) joined with path by exactly one "/";
// empty when the host is not configured.
QString hostUrl(Host host, QStringView path = {});

// Writes a call that failed to the program's log: "web: " what, the address without its user, query and
// fragment, and why (the result's error, else whyNot). An empty url is logged as a host that
// pelmora.conf [hosts] does not name.
void logFailure(const QString &what, const QString &url, const Result &result, const QString &whyNot = {});

// Form encoding of bytes: letters, digits and "*-._" stay, a blank becomes "+", every other byte "%XX".
QByteArray formEncodeBytes(QByteArrayView bytes);
// name=value pairs of UTF-8 texts, each side form-encoded, joined with "&".
QByteArray formEncode(const FormFields &fields);

Result get(const QString &url, const Options &options = {});
Result post(const QString &url, const QByteArray &body, const QByteArray &contentType,
            const Options &options = {});
// application/x-www-form-urlencoded body of formEncode(fields).
Result postForm(const QString &url, const FormFields &fields, const Options &options = {});
Result postMultipart(const QString &url, const QList<FormPart> &parts, const Options &options = {});
// GET into the file at filePath. The file is replaced only when the whole reply arrived with a 2xx
// status; otherwise it is left as it was. The result's body stays empty. The total time-out is
// [http] download_timeout (3600 s by default) and the call also ends when no byte arrived for
// [http] download_stall_timeout (60 s).
Result download(const QString &url, const QString &filePath, const Options &options = {});

// A failed call as an exception, for code that runs inside the action guard (lib/ActionGuard.h).
class Error : public std::runtime_error
{
public:
    explicit Error(const Result &result)
        : std::runtime_error(result.error.toStdString()), m_failure(result.failure), m_status(result.status),
          m_message(result.error)
    {}
    Failure failure() const { return m_failure; }
    int status() const { return m_status; }
    QString message() const { return m_message; }

private:
    Failure m_failure;
    int m_status;
    QString m_message;
};

// The result itself when it is ok; otherwise throws Error.
inline Result require(Result result)
{
    if (!result.ok)
        throw Error(result);
    return result;
}

// True while a call is running.
bool isBusy();

} // namespace Http
