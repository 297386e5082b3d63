/*
 * Talks to an SFTP server through libcurl to list a folder and download files. Settings come from
 * the [sftp] config section. Each request goes through prepare(), which resets the one kept easy
 * handle, refuses to go on without a pinned host key and a host, and sets password login and the
 * time limits left by m_deadline. perform() then drives the transfer in steps on a multi handle
 * while polling the stop callback, and failure() turns a curl code into a message. Both handles
 * are kept between requests and freed by disconnect().
 */
#include "app/update/UpdateSftp.h"

#include "app/update/UpdateTransfer.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

namespace {
// Port used when the config gives none.
constexpr int DefaultPort = 20022;

QString sftpValue(const char *key, const QString &fallback = {})
{
    return AppConfig::value(QStringLiteral("sftp"), QLatin1String(key), fallback);
}

// Returning the full byte count tells curl the data was taken; the listing is gathered whole and
// split into lines afterwards.
size_t appendTo(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// State shared between download() and writeTo(); when the callback refuses data, its flags tell
// download() why curl stopped.
struct FileSink
{
    QFile *file;
    qint64 limit = 0; // 0: no cap
    qint64 written = 0;
    bool failed = false;
    bool tooLarge = false;
};

size_t writeTo(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<FileSink *>(user);
    const qint64 n = qint64(size * count);
    // Example: with limit 100 and written 90, a chunk of 20 would reach 110, so none of it is
    // written and tooLarge is set. Returning 0 makes curl end the transfer with an error.
    if (sink->limit > 0 && sink->written + n > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    // A short write to the file also ends the transfer, flagged as failed.
    if (sink->file->write(data, n) != n) {
        sink->failed = true;
        return 0;
    }
    sink->written += n;
    return size_t(n);
}

// curl passes the download total and count first; the upload counts are ignored. An empty Progress
// is skipped, and returning 0 never asks curl to abort.
int progressTo(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto *progress = static_cast<const SftpSession::Progress *>(user);
    if (*progress)
        (*progress)(qint64(now), qint64(total));
    return 0;
}

// "sftp://host:port/" + the folder, each part percent-encoded, with a trailing "/".
QString folderUrl(const SftpSession::Settings &s, const QString &folder)
{
    // An IPv6 address contains colons and must be bracketed in a URL.
    QString host = s.host;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString path = folder.trimmed();
    // An empty folder means the login's home; "~" is kept unencoded so curl reads "/~/" as the
    // home folder.
    if (path.isEmpty())
        path = QStringLiteral("~/");
    QStringList parts;
    // Empty parts are skipped, so "updates", "/updates/" and "updates//" give the same URL, and
    // the space in "up dates" becomes "%20".
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(part, "~")));
    QString url = QStringLiteral("sftp://%1:%2/").arg(host).arg(s.port);
    if (!parts.isEmpty())
        url += parts.join(QLatin1Char('/')) + QLatin1Char('/');
    return url;
}
} // namespace

SftpSession::Settings SftpSession::fromConfig()
{
    Settings s;
    s.host = sftpValue("host").trimmed();
    s.port = AppConfig::intValue(QStringLiteral("sftp"), QStringLiteral("port"), DefaultPort);
    s.user = sftpValue("user", QStringLiteral("rodexa")).trimmed();
    // The password is taken as written, not trimmed like the other values.
    s.password = sftpValue("password");
    s.hostKeySha256 = sftpValue("host_key_sha256").trimmed();
    return s;
}

SftpSession::SftpSession(const Settings &settings) : m_settings(settings)
{
    // curl writes its last error message into this buffer; it starts empty, so failure() falls
    // back to curl_easy_strerror.
    m_errorBuffer = new char[CURL_ERROR_SIZE];
    m_errorBuffer[0] = 0;
}

SftpSession::~SftpSession()
{
    disconnect();
    delete[] m_errorBuffer;
}

void SftpSession::disconnect()
{
    // Both handles are set to null after cleanup, so the next prepare() and perform() create fresh
    // ones.
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM *>(m_multi));
    m_multi = nullptr;
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
    m_curl = nullptr;
}

int SftpSession::perform()
{
    // The stop callback sets m_stopped when m_stopRequested asks to stop; callers read it to tell
    // a stop from a failure.
    m_stopped = false;
    if (!m_multi)
        m_multi = curl_multi_init();
    return PerformInSteps(static_cast<CURL *>(m_curl), static_cast<CURLM *>(m_multi), [this] {
        m_stopped = m_stopRequested && m_stopRequested();
        return !m_stopped;
    });
}

bool SftpSession::prepare(const QString &url, QString *error)
{
    QString pin = m_settings.hostKeySha256;
    // A fingerprint copied with its "SHA256:" label is accepted; curl gets only the Base64 part.
    if (pin.startsWith(QLatin1String("SHA256:")))
        pin.remove(0, 7);
    // Without a pinned key no connection is made at all, so the server's key is always checked.
    if (pin.isEmpty()) {
        *error = QStringLiteral("No host key is pinned for the SFTP server ([sftp] host_key_sha256).");
        return false;
    }
    if (m_settings.host.isEmpty()) {
        *error = QStringLiteral("No SFTP server is set ([sftp] host).");
        return false;
    }
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        *error = QStringLiteral("Could not open Internet");
        return false;
    }
    // Each call sets every option again; the connection itself is kept by the handle.
    curl_easy_reset(curl);
    // The error buffer is emptied for each request, so failure() never shows a message from an
    // earlier one.
    m_errorBuffer[0] = 0;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD));
    curl_easy_setopt(curl, CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, pin.toLatin1().constData());
    // The deadline is tested after the options are set; an expired one fails without connecting.
    if (m_deadline.hasExpired()) {
        *error = QStringLiteral("SFTP: the time limit of the download is over ([update] total_timeout).");
        return false;
    }
    // The limit set here is kept so that failure() can pass it to TimedOutAtDeadline.
    m_limitMs = SetTransferLimits(curl, m_deadline);
    return true;
}

QString SftpSession::failure(int code) const
{
    // Prefers curl's detailed message over the generic text of the code.
    const QString detail =
        QString::fromLocal8Bit(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(CURLcode(code)));
    // A timeout at the overall deadline is reported in place of the code's own message.
    if (TimedOutAtDeadline(static_cast<CURL *>(m_curl), CURLcode(code), m_deadline, m_limitMs))
        return QStringLiteral("SFTP: the transfer did not end within the time limit of the download "
                              "([update] total_timeout).");
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("The SFTP server's host key is not the pinned one ([sftp] host_key_sha256): ") +
               detail;
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The SFTP server refused the account ([sftp] user, password).");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("Not found on the SFTP server: ") + detail;
    default:
        return QStringLiteral("SFTP: ") + detail;
    }
}

bool SftpSession::list(const QString &folder, QList<SftpEntry> *entries, QString *error)
{
    entries->clear();
    m_stopped = false;
    // prepare() returns with error set when the host or key is missing or the deadline is spent.
    if (!prepare(folderUrl(m_settings, folder), error))
        return false;
    CURL *curl = static_cast<CURL *>(m_curl);
    QByteArray listing;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
    const int rc = perform();
    if (rc != CURLE_OK) {
        *error = m_stopped ? QStringLiteral("The download was stopped") : failure(rc);
        return false;
    }
    // today resolves the year of listing lines that show a time instead of a year.
    const QDate today = Clock::today();
    // Lines that do not parse as ls-style entries, such as empty ones, are skipped, as are "." and
    // "..".
    for (const QByteArray &raw : listing.split('\n')) {
        SftpEntry entry;
        if (!parseListLine(QString::fromUtf8(raw).trimmed(), &entry, today))
            continue;
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String(".."))
            continue;
        entries->append(entry);
    }
    return true;
}

bool SftpSession::download(const QString &folder, const QString &name, const QString &localFile,
                           qint64 maxSize, const Progress &progress, QString *error)
{
    m_stopped = false;
    // The file name is encoded whole, so a "/" in it is sent encoded rather than as a folder
    // separator.
    const QString url = folderUrl(m_settings, folder) + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (!prepare(url, error))
        return false;
    CURL *curl = static_cast<CURL *>(m_curl);
    QFile file(localFile);
    // Unbuffered, so each chunk from curl is written straight through and writeTo sees the write
    // result of that chunk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Could not write [%1]: %2").arg(localFile, file.errorString());
        return false;
    }
    // A maxSize of 0 or less leaves the download without a cap.
    FileSink sink{&file, maxSize};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progressTo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    const int rc = perform();
    // The file's error text is read before close(), which could replace it.
    const QString writeError = file.errorString();
    file.close();
    if (rc != CURLE_OK) {
        // A partial file is removed on any failure; the error names a stop first, then an
        // oversized file, then a write failure, then curl's own reason.
        QFile::remove(localFile);
        if (m_stopped)
            *error = QStringLiteral("The download was stopped");
        else if (sink.tooLarge)
            *error = QStringLiteral("%1 on the SFTP server has more than the %2 bytes expected.")
                         .arg(name)
                         .arg(maxSize);
        else if (sink.failed)
            *error = QStringLiteral("Could not write [%1]: %2").arg(localFile, writeError);
        else
            *error = failure(rc);
        return false;
    }
    return true;
}

bool SftpSession::parseListLine(const QString &line, SftpEntry *entry, const QDate &today)
{
    // Groups: type letter, size, month, day, time or year, and name. \S{9}\S* allows a trailing
    // flag after the nine permission characters, and the single space before the name keeps names
    // that start with or contain spaces.
    static const QRegularExpression re(QStringLiteral(
        R"(^([-dlbcps])\S{9}\S*\s+\d+\s+\S+\s+\S+\s+(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return false;
    const QChar type = m.captured(1).at(0);
    entry->isDir = type == QLatin1Char('d');
    entry->size = m.captured(2).toLongLong();
    QString name = m.captured(6);
    // For a link shown as "name -> target", only the name is kept.
    if (type == QLatin1Char('l')) {
        const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
        if (arrow > 0)
            name.truncate(arrow);
    }
    entry->name = name;

    const QLocale c = QLocale::c();
    int month = 0;
    // Month names are matched against the C locale's short names, ignoring case; an unknown month
    // still yields the entry, with a null timestamp.
    for (int i = 1; i <= 12; ++i) {
        if (c.monthName(i, QLocale::ShortFormat).compare(m.captured(3), Qt::CaseInsensitive) == 0)
            month = i;
    }
    const int day = m.captured(4).toInt();
    const QString yearOrTime = m.captured(5);
    entry->timestamp = QDateTime();
    if (month == 0)
        return true;
    if (yearOrTime.contains(QLatin1Char(':'))) {
        // Recent files show the time instead of the year: the last such date not after today.
        QDate date(today.year(), month, day);
        // A date up to one day after today still counts as this year, and later ones move back a
        // year, so in early January a late-December date resolves to the previous December. 29
        // February in a non-leap year gives an invalid date and a null timestamp.
        if (date.isValid() && date > today.addDays(1))
            date = QDate(today.year() - 1, month, day);
        const QTime time = QTime::fromString(yearOrTime, QStringLiteral("H:mm"));
        if (date.isValid() && time.isValid())
            entry->timestamp = QDateTime(date, time);
    } else {
        // The year form carries no time, so midnight is used.
        const QDate date(yearOrTime.toInt(), month, day);
        if (date.isValid())
            entry->timestamp = QDateTime(date, QTime(0, 0));
    }
    return true;
}
