#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <functional>

// One entry of an SFTP folder listing.
struct SftpEntry
{
    QString name;
    QDateTime timestamp; // invalid when the listing gave none
    qint64 size = 0;
    bool isDir = false;
};

// An SFTP connection to the update server (libcurl over libssh2), password login. The server's host
// key must match the pinned SHA-256 fingerprint; without a pin nothing is connected. The connection
// is kept between calls and closed by disconnect() or the destructor.
class SftpSession
{
public:
    struct Settings
    {
        QString host;
        int port = 20022;
        QString user;
        QString password;      // never logged
        QString hostKeySha256; // Base64 SHA-256 of the host key, as "ssh-keygen -l" prints it after "SHA256:"
    };
    // [sftp] host, port, user, password, host_key_sha256.
    static Settings fromConfig();

    explicit SftpSession(const Settings &settings);
    ~SftpSession();
    SftpSession(const SftpSession &) = delete;
    SftpSession &operator=(const SftpSession &) = delete;

    // Every later call has to be over by then; a call still running fails.
    void setDeadline(const QDeadlineTimer &deadline) { m_deadline = deadline; }
    // Asked about every 50 ms while a call runs, also while it waits for the server; true ends the
    // call at once.
    void setInterrupt(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }
    // True when the last call ended because the interrupt asked for it.
    bool wasStopped() const { return m_stopped; }

    // Lists folder ("~/..." below the account's home, or an absolute path); "." and ".." are left out.
    bool list(const QString &folder, QList<SftpEntry> *entries, QString *error);
    // Fetches folder/name into localFile, at most maxSize bytes (0: no cap); a failed fetch leaves no file.
    using Progress = std::function<void(qint64 received, qint64 total)>;
    bool download(const QString &folder, const QString &name, const QString &localFile, qint64 maxSize,
                  const Progress &progress, QString *error);
    void disconnect();

    // One line of a long listing ("-rw-r--r-- 1 u g 1234 Jan  2 12:34 name"); false when it is none.
    static bool parseListLine(const QString &line, SftpEntry *entry, const QDate &today);

private:
    bool prepare(const QString &url, QString *error);
    // Runs the prepared call; its libcurl result.
    int perform();
    QString failure(int code) const;

    Settings m_settings;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    qint64 m_limitMs = 0; // the time limit the prepared call was given
    std::function<bool()> m_stopRequested;
    bool m_stopped = false;
    void *m_curl = nullptr;
    void *m_multi = nullptr; // keeps the connection between calls
    char *m_errorBuffer = nullptr;
};
