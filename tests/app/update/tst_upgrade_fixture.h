/*
 * Builds the inputs and the remote side of the updater tests. writeZip turns ZipEntry lists into
 * real archives with Unix modes. makeKeyPair and sign produce raw Ed25519 keys and signatures,
 * which manifestOf and publishedUpdate combine into a signed update. The folder helpers write
 * executable shell scripts and compare whole folders through snapshot. makeTestCa runs openssl to
 * write a CA and a server certificate that HttpsServer then loads; the server runs its own event
 * loop on a separate thread, and tests call start once, then setAnswer, clear and requests from
 * the main thread, all serialized by one mutex.
 */
#pragma once

// Shared pieces of the updater tests: ZIP archives, test keys and signatures, program folders,
// a test CA, and a small HTTPS server with planned answers.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QThread>
#include <QTimer>

#include <openssl/evp.h>
#include <zip.h>

#include <memory>

namespace UpgradeFixture {

// One archive entry as writeZip stores it; a name ending in '/' becomes a directory entry whose
// data is ignored.
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    // Permission bits only; writeZip adds the file type bits itself.
    int mode = 0644; // 0: no Unix attributes stored
    bool isLink = false;
};

// Writes a ZIP archive with exactly these entries (names as given, nothing cleaned).
inline bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    // Removed first so a stale archive at path cannot survive a failed write below.
    QFile::remove(path);
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    QList<QByteArray> keep; // libzip reads the data at close
    for (const ZipEntry &e : entries) {
        // The copy in keep is what libzip points at; zip_source_buffer is told not to free the
        // bytes, and the list holds them alive until zip_close reads them.
        keep.append(e.data);
        zip_int64_t index = -1;
        if (e.name.endsWith('/')) {
            index = zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *src =
                zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
            // ZIP_FL_OVERWRITE lets a later entry with the same name replace an earlier one
            // instead of failing.
            index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // Ownership of src passes to the archive only when the add succeeds, so a failed add
            // frees it here.
            if (index < 0)
                zip_source_free(src);
        }
        if (index < 0) {
            // Any failed entry drops the whole archive unwritten; the caller gets false and finds
            // no file at path.
            zip_discard(z);
            return false;
        }
        // With mode 0 and no link, libzip's default attributes stay.
        if (e.mode != 0 || e.isLink) {
            // The Unix mode sits in the upper 16 bits of the external attributes: a file with 0755
            // becomes (0100000 | 0755) << 16, a link takes 0120000 as its type and a directory
            // 040000.
            const zip_uint32_t type = e.isLink ? 0120000 : (e.name.endsWith('/') ? 040000 : 0100000);
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (type | zip_uint32_t(e.mode)) << 16);
        }
    }
    // The archive is actually written here, reading every kept buffer; a failure here also returns
    // false.
    return zip_close(z) == 0;
}

// An Ed25519 key pair for tests.
struct KeyPair
{
    QByteArray privateKey; // raw 32 bytes
    QByteArray publicKey;  // raw 32 bytes
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
};

// Generates a fresh Ed25519 key through OpenSSL and copies out the raw 32-byte halves; when
// generation fails both fields stay empty.
inline KeyPair makeKeyPair()
{
    KeyPair pair;
    EVP_PKEY *key = nullptr;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1) {
        // n is both input and output: the buffer size going in, the bytes written coming out, so
        // it is reset before the second call.
        size_t n = 32;
        pair.privateKey.resize(32);
        pair.publicKey.resize(32);
        EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char *>(pair.privateKey.data()), &n);
        n = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(pair.publicKey.data()), &n);
    }
    // Both free calls accept the null left by a failed step.
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(ctx);
    return pair;
}

// Rebuilds the private key from its raw bytes and signs data in one shot; Ed25519 takes no
// separate digest, hence the null digest argument and EVP_DigestSign instead of update calls. Any
// failure yields an empty QByteArray.
inline QByteArray sign(const KeyPair &pair, const QByteArray &data)
{
    EVP_PKEY *key = EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(pair.privateKey.constData()), 32);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    QByteArray signature(64, Qt::Uninitialized);
    size_t n = 64;
    if (!key || !ctx || EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &n,
                       reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) != 1)
        signature.clear();
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return signature;
}

// The manifest text of an archive, as the packing tool writes it.
inline QByteArray manifestOf(const QByteArray &version, const QByteArray &archive)
{
    // For a 1234-byte archive and version V this gives "version=V\nsize=1234\nsha256=" followed by
    // 64 lowercase hex digits and a final newline; the signature covers exactly these bytes.
    return "version=" + version + "\nsize=" + QByteArray::number(archive.size()) +
           "\nsha256=" + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + '\n';
}

// The three files of a published update: name (without folder) -> content.
inline QMap<QString, QByteArray> publishedUpdate(const KeyPair &key, const QByteArray &version,
                                                 const QByteArray &archive)
{
    // All three names share one base, so version V gives NewProgramV.zip, NewProgramV.manifest and
    // NewProgramV.manifest.sig.
    const QString base = QStringLiteral("NewProgram") + QString::fromLatin1(version);
    const QByteArray manifest = manifestOf(version, archive);
    return {{base + QStringLiteral(".zip"), archive},
            {base + QStringLiteral(".manifest"), manifest},
            {base + QStringLiteral(".manifest.sig"), sign(key, manifest)}};
}

// An empty result stands both for an empty file and for one that could not be opened.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &data, QFileDevice::Permissions perms = {})
{
    // Parent folders are made first, which also recreates a folder that was removed as a whole.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return false;
    f.close();
    // Empty perms leaves the permissions the file got on creation.
    return perms ? QFile::setPermissions(path, perms) : true;
}

// rwxr-xr-x, 0755 in octal.
constexpr QFileDevice::Permissions Executable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// A stand-in program: a script that appends its tag to ran.log in its own folder and, when the updater
// started it, writes its ready mark as the program does after its start-up checks. then: what it does
// next (it ends at once when empty).
inline QByteArray standInProgram(const QByteArray &tag, const QByteArray &then = {})
{
    // The sh script appends tag to ran.log; if the update-failed variable is set it also logs
    // "failed" with its value, and if the update-check variable is set it writes that value, with
    // no newline, to Down/ready. Tests compare ran.log byte for byte, so each echoed line is part
    // of their expected logs.
    return "#!/bin/sh\n"
           "dir=$(dirname \"$0\")\n"
           "echo " +
           tag +
           " >> \"$dir/ran.log\"\n"
           "[ -z \"$PELMORA_UPDATE_FAILED\" ] || echo \"failed $PELMORA_UPDATE_FAILED\" >> \"$dir/ran.log\"\n"
           "[ -z \"$PELMORA_UPDATE_CHECK\" ] || printf %s \"$PELMORA_UPDATE_CHECK\" > \"$dir/Down/ready\"\n" +
           then;
}

// A stand-in that starts but ends (or hangs) before its start-up checks are done: no ready mark.
inline QByteArray neverReadyProgram(const QByteArray &tag, const QByteArray &then)
{
    // Logs tag the same way but never looks at the check variable or writes Down/ready, so then
    // alone decides whether it exits or keeps running.
    return "#!/bin/sh\necho " + tag + " >> \"$(dirname \"$0\")/ran.log\"\n" + then;
}

// A program folder as an installation has it: the executable and a file beside it.
inline bool makeProgramFolder(const QString &dir, const QByteArray &tag)
{
    // Both files must be written; the executable gets 0755 so it can be run.
    return writeFile(dir + QStringLiteral("/pelmora"), standInProgram(tag), Executable) &&
           writeFile(dir + QStringLiteral("/readme.txt"), "old readme " + tag + '\n');
}

// Relative path -> permissions and content of every file below dir, Down/ left out.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir root(dir);
    // Hidden and System make dot files and special files count too; directories are not entries,
    // so an empty folder leaves no trace.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative, so two folders at different places compare equal.
        const QString rel = root.relativeFilePath(path);
        if (rel.startsWith(QLatin1String("Down/")))
            continue;
        // Each value is the permission flags in hex, a colon, then the bytes, so a changed mode
        // alone makes two snapshots differ.
        files.insert(rel, QByteArray::number(int(QFileInfo(path).permissions()), 16) + ':' + readAll(path));
    }
    return files;
}

// Runs openssl; false when it fails.
inline bool openssl(const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // stdout and stderr share one channel; nothing reads it, and only the exit decides the result.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // A run longer than 30 s, a crash or a nonzero exit code all count as failure.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A test CA (ca.crt) and a certificate for 127.0.0.1 signed by it (server.crt, server.key) in dir.
inline bool makeTestCa(const QString &dir)
{
    const QString ext = dir + QStringLiteral("/server.ext");
    // The steps run in order and stop at the first failure: a self-signed P-256 CA valid for 2
    // days, a key and request for the server, the extension file, then the request signed by the
    // CA. Every file lands in dir because each command runs there.
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"),
                    QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.crt"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=Updater Test CA"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                   dir) &&
           openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                    QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=localhost")},
                   dir) &&
           writeFile(ext, "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                          "extendedKeyUsage=serverAuth\n") &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext,
                    QStringLiteral("-out"), QStringLiteral("server.crt")},
                   dir);
}

// A small HTTPS server on 127.0.0.1 in a thread of its own (the code under test blocks the main
// thread), answering each path as planned.
class HttpsServer : public QThread
{
public:
    // What the server sends for one path; brace initialization follows field order, so {200, body,
    // true, 1000} cuts after 1000 bytes and {200, body, true, -1, true} hangs.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        // Without the length, the close after the body is the client's only sign of its end.
        bool sendLength = true;
        qint64 cutAfter = -1; // close after this many body bytes
        bool hang = false;    // never answer
        int trickleMs = 0;    // send the body 100 bytes at a time, one piece every trickleMs
    };

    ~HttpsServer() override
    {
        // Ends the event loop started in run and waits for the thread, so the QSslServer and its
        // sockets are gone before the members they use.
        quit();
        wait();
    }

    // Called once before any request; the certificate folder is stored before the thread starts
    // because run reads it.
    bool start(const QString &certDir)
    {
        m_certDir = certDir;
        QThread::start();
        // Blocks until run has tried to listen; the semaphore also makes m_port, written on the
        // server thread, visible here.
        m_ready.acquire();
        // 0 means listen failed and the thread has already returned.
        return m_port != 0;
    }
    quint16 port() const { return m_port; }
    // The numeric host matches the certificate's IP name.
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

    void setAnswer(const QByteArray &path, const Answer &answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.insert(path, answer);
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_answers.clear();
        // The request log is cleared with the plan so each test sees only its own requests.
        m_requests.clear();
    }
    QList<QByteArray> requests()
    {
        QMutexLocker lock(&m_mutex);
        // Returns a copy taken under the lock.
        return m_requests;
    }

protected:
    void run() override
    {
        // Created inside run so the server and every accepted socket belong to this thread's event
        // loop.
        QSslServer server;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(
            QSslCertificate(readAll(m_certDir + QStringLiteral("/server.crt")), QSsl::Pem));
        tls.setPrivateKey(QSslKey(readAll(m_certDir + QStringLiteral("/server.key")), QSsl::Ec, QSsl::Pem));
        // No client certificate is requested.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(tls);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [this, &server] {
            // Drains every pending connection, since one signal can stand for several.
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port.
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
        m_ready.release();
        // Without a port the thread returns at once and start reports failure.
        if (m_port)
            exec();
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Per-connection buffer for partial headers, shared by the two lambdas and freed on
        // disconnect together with the socket.
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Only a complete header block is handled; until the blank line arrives, bytes just
            // accumulate.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // From a request line such as "GET /a.zip HTTP/1.1", index 1 gives "/a.zip"; a line
            // with fewer parts gives an empty path.
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            // The handled header block is dropped, so a later request on the same connection
            // starts at the front of the buffer.
            buffer->remove(0, end + 4);
            const QByteArray path = requestLine.value(1);
            Answer answer;
            bool known = false;
            {
                QMutexLocker lock(&m_mutex);
                // Every request is logged, known or not, before its answer is chosen, under the
                // lock shared with the test thread.
                m_requests.append(path);
                known = m_answers.contains(path);
                if (known)
                    answer = m_answers.value(path);
            }
            // Unplanned paths get 404 with a short body and the default length and connection
            // handling.
            if (!known)
                answer = Answer{404, "not found"};
            // A hang leaves the connection open and silent, so only the client can end it.
            if (answer.hang)
                return;
            // The reason phrase is always X; the status number carries the meaning.
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) +
                              " X\r\n"
                              "Content-Type: application/octet-stream\r\n";
            if (answer.sendLength)
                head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            // With no length or a cut body, the close is the end the client sees, so the header
            // announces it.
            const bool closeAfter = !answer.sendLength || answer.cutAfter >= 0;
            if (closeAfter)
                head += "Connection: close\r\n";
            socket->write(head + "\r\n");
            // Trickling returns before cutAfter and closeAfter are looked at; the timer is a child
            // of the socket and goes with it.
            if (answer.trickleMs > 0) {
                auto *timer = new QTimer(socket);
                // Shared so the count survives between calls of the copied lambda; a 250-byte body
                // goes out as 100, 100 and 50 bytes on the first three ticks.
                auto sent = std::make_shared<qsizetype>(0);
                QObject::connect(timer, &QTimer::timeout, socket, [socket, body = answer.body, sent] {
                    if (*sent < body.size())
                        socket->write(body.mid(*sent, 100));
                    *sent += 100;
                });
                timer->start(answer.trickleMs);
                return;
            }
            // A cut body sends only its first cutAfter bytes: 5000 bytes with cutAfter 1000 sends
            // 1000 and then closes, while Content-Length still announced 5000.
            socket->write(answer.cutAfter >= 0 ? answer.body.left(answer.cutAfter) : answer.body);
            if (closeAfter)
                socket->disconnectFromHost();
        });
    }

    QString m_certDir;
    QSemaphore m_ready;
    quint16 m_port = 0;
    // Guards m_answers and m_requests, which both the test thread and the server thread use.
    QMutex m_mutex;
    QHash<QByteArray, Answer> m_answers;
    QList<QByteArray> m_requests;
};

} // namespace UpgradeFixture
