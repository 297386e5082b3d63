/*
 * Checks a downloaded update and unpacks it, one step per function. VerifyUpdateSignature checks
 * an Ed25519 signature over a whole file with OpenSSL. ParseUpdateManifest reads version, size and
 * SHA-256 from the manifest text, CheckManifestVersion ties that version to the announced and the
 * running one, and CheckArchiveAgainstManifest compares the archive bytes with the manifest.
 * UpdateArchive opens the ZIP with libzip and refuses the whole archive if any entry could leave
 * the target folder, is a link, or takes a name the updater reserves; extractTo then writes the
 * accepted entries in archive order. Every check reports through an optional error text and
 * returns false.
 */
#include "app/update/UpdatePackage.h"

#include "app/StartupChecks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

namespace {
constexpr int Ed25519KeySize = 32;
constexpr int Ed25519SignatureSize = 64;
// Chunk size for copying an entry out of the archive; one buffer of this size is reused for every
// entry.
constexpr qint64 CopyBlock = 64 * 1024;
constexpr int MaxVersionLength = 40;
constexpr int Sha256Size = 32;
// At most 15 decimal digits keep toLongLong well below the qint64 limit, so a long digit string
// fails before it could overflow.
constexpr int MaxSizeDigits = 15;

// Stores text only when the caller passed an error pointer, which may be null, and returns false,
// so checks can end with return fail(...).
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The entry name made relative and clean; empty when it would leave the folder it is unpacked into
// (a parent folder, an absolute or a resource path).
QString cleanEntryPath(const QString &name, bool *refused)
{
    *refused = true;
    // refused starts true, so every early return reports a refusal; an empty name or one starting
    // with "/" has no relative place in the folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return {};
    QStringList parts;
    // Empty and "." parts are dropped, so "a/./b//c" becomes "a/b/c"; any ".." part refuses the
    // whole name, even "a/../b", which would stay inside.
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts.append(part);
    }
    const QString path = parts.join(QLatin1Char('/'));
    // Qt takes ":name" for a resource, not a file of the folder.
    if (path.startsWith(QLatin1Char(':')))
        return {};
    *refused = false;
    // An entry like "./" yields an empty path that is not refused; open() then accepts it only as
    // a folder and skips it.
    return path;
}

// Renders a libzip error as text in the local 8-bit encoding.
QString zipErrorText(zip_error_t *e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// Maps Unix mode bits to Qt permissions, setting the owner and user flags together. Group and
// other write bits are not mapped, and extractTo only passes modes masked with 0755.
QFileDevice::Permissions permissionsFromMode(int mode)
{
    QFileDevice::Permissions p;
    if (mode & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IXUSR)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (mode & S_IXGRP)
        p |= QFileDevice::ExeGroup;
    if (mode & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (mode & S_IXOTH)
        p |= QFileDevice::ExeOther;
    return p;
}
} // namespace

bool VerifyUpdateSignature(const QString &filePath, const QString &sigPath, const QString &publicKey,
                           QString *error)
{
    // The key text is trimmed, so a trailing newline in the config does not matter; anything not
    // decoding to exactly 32 bytes fails.
    const QByteArray key = QByteArray::fromBase64(publicKey.trimmed().toLatin1());
    if (key.size() != Ed25519KeySize)
        return fail(error, QStringLiteral("The update public key is missing or not a 32-byte Ed25519 key."));
    QFile sigFile(sigPath);
    if (!sigFile.open(QIODevice::ReadOnly))
        return fail(error,
                    QStringLiteral("No signature file ") + QFileInfo(sigPath).fileName() + QLatin1Char('.'));
    // One byte more than a signature is read, so a longer file shows up as 65 bytes and is refused
    // like a short one.
    const QByteArray signature = sigFile.read(Ed25519SignatureSize + 1);
    if (signature.size() != Ed25519SignatureSize)
        return fail(error, QStringLiteral("The signature file is not a 64-byte Ed25519 signature."));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error,
                    QStringLiteral("Could not read ") + QFileInfo(filePath).fileName() + QLatin1Char('.'));
    const qint64 size = file.size();
    // The whole file is memory-mapped for the one-shot verify; an empty file is not mapped and
    // data stays null.
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !data)
        return fail(error,
                    QStringLiteral("Could not read ") + QFileInfo(filePath).fileName() + QLatin1Char('.'));

    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(key.constData()),
                                                 size_t(key.size()));
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    int rc = -1;
    // Ed25519 is verified in one call with no separate digest, hence the null digest type in the
    // init.
    if (pkey && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1) {
        // A zero-length message still needs a valid pointer, so the address of this static byte is
        // passed with length 0 when data is null.
        static const unsigned char empty = 0;
        rc = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()),
                              size_t(signature.size()), data ? data : &empty, size_t(size));
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    // Clears the OpenSSL error queue, so errors raised here are not seen by later OpenSSL calls in
    // the thread.
    ERR_clear_error();
    // rc stays -1 when the key, the context or the init failed; only 1 means a valid signature,
    // and 0 or negative values fail alike.
    if (rc != 1)
        return fail(error, QStringLiteral("The signature of ") + QFileInfo(filePath).fileName() +
                               QStringLiteral(" does not match the update public key."));
    return true;
}

// Example: "2.4.1-rc1" passes, "2.4 beta" fails on the space, and a 41-character text fails on
// length. Only ASCII letters and digits count, because the test is on UTF-16 code units.
bool IsValidUpdateVersion(const QString &version)
{
    if (version.isEmpty() || version.size() > MaxVersionLength)
        return false;
    for (const QChar c : version) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'a' && u <= u'z') || u == u'.' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

bool ParseUpdateManifest(const QByteArray &text, UpdateManifest *manifest, QString *error)
{
    *manifest = UpdateManifest();
    // The manifest is reset first, so fields from an earlier content never survive; on failure it
    // may still hold what was read before the bad line.
    if (text.size() > MaxUpdateManifestSize)
        return fail(error,
                    QStringLiteral("The manifest is larger than %1 bytes.").arg(MaxUpdateManifestSize));
    // One trailing newline is allowed. A second empty line reaches the loop with no "=" and fails
    // as unknown, and a "\r" stays in its value and fails that value's check.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool haveVersion = false;
    bool haveSize = false;
    bool haveHash = false;
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype eq = line.indexOf('=');
        // A line with no "=" or one starting with "=" gets an empty key and fails as unknown. The
        // value is everything after the first "=", so "version=a=b" keeps "a=b" and then fails the
        // version check.
        const QByteArray key = eq > 0 ? line.left(eq) : QByteArray();
        const QByteArray value = eq > 0 ? line.mid(eq + 1) : QByteArray();
        // seen points at the flag of the matched key, so one test covers both unknown keys and
        // repeated ones.
        bool *seen = key == "version"  ? &haveVersion
                     : key == "size"   ? &haveSize
                     : key == "sha256" ? &haveHash
                                       : nullptr;
        if (!seen)
            return fail(error, QStringLiteral("The manifest has a line it does not know."));
        if (*seen)
            return fail(error, QStringLiteral("The manifest names %1 twice.").arg(QLatin1String(key)));
        *seen = true;
        if (key == "version") {
            manifest->version = QString::fromLatin1(value);
            if (!IsValidUpdateVersion(manifest->version))
                return fail(error,
                            QStringLiteral("The manifest's version text is not one of 1 to %1 characters "
                                           "0-9, A-Z, a-z, \".\" and \"-\".")
                                .arg(MaxVersionLength));
        } else if (key == "size") {
            // Only plain digits are accepted, so signs, spaces and "0x" fail before toLongLong;
            // "007" passes as 7 and "0" fails as not positive.
            bool ok = !value.isEmpty() && value.size() <= MaxSizeDigits;
            for (const char c : value)
                ok = ok && c >= '0' && c <= '9';
            manifest->size = ok ? value.toLongLong(&ok) : 0;
            if (!ok || manifest->size <= 0)
                return fail(error, QStringLiteral("The manifest's archive size is not a positive number."));
        } else {
            // Both letter cases are accepted; fromHex turns the 64 digits into the 32 raw bytes
            // that CheckArchiveAgainstManifest compares with the computed hash.
            bool ok = value.size() == 2 * Sha256Size;
            for (const char c : value)
                ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
            if (!ok)
                return fail(error, QStringLiteral("The manifest's SHA-256 is not 64 hexadecimal digits."));
            manifest->sha256 = QByteArray::fromHex(value);
        }
    }
    // The order of the lines does not matter, but each of the three keys must have appeared.
    if (!haveVersion || !haveSize || !haveHash)
        return fail(error, QStringLiteral("The manifest lacks its version, size or SHA-256."));
    return true;
}

bool CheckManifestVersion(const UpdateManifest &manifest, const QString &announced, const QString &running,
                          QString *error)
{
    // The announced text must match exactly, case included; the newer-than test is
    // StartupChecks::ServerVersionIsNewer, with the signed version given first.
    if (manifest.version != announced)
        return fail(error, QStringLiteral("The signed version is %1, not the announced %2.")
                               .arg(manifest.version, announced));
    if (!StartupChecks::ServerVersionIsNewer(manifest.version, running))
        return fail(error, QStringLiteral("The signed version %1 is not newer than the running %2.")
                               .arg(manifest.version, running));
    return true;
}

bool CheckArchiveAgainstManifest(const QString &archivePath, const UpdateManifest &manifest, QString *error)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error,
                    QStringLiteral("Could not read ") + QFileInfo(archivePath).fileName() + QLatin1Char('.'));
    // The size is compared before hashing, so an archive of the wrong length fails without being
    // read.
    if (file.size() != manifest.size)
        return fail(error, QStringLiteral("The archive has %1 bytes, its signed manifest says %2.")
                               .arg(file.size())
                               .arg(manifest.size));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end in one call; false covers a read error.
    if (!hash.addData(&file))
        return fail(error,
                    QStringLiteral("Could not read ") + QFileInfo(archivePath).fileName() + QLatin1Char('.'));
    if (hash.result() != manifest.sha256)
        return fail(error, QStringLiteral("The archive's SHA-256 is not the one of its signed manifest."));
    return true;
}

UpdateArchive::~UpdateArchive()
{
    close();
}

void UpdateArchive::close()
{
    // zip_discard frees the archive without writing anything back, since it was opened read-only;
    // close() also empties m_entries, so after any failure the object looks unopened.
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_entries.clear();
}

bool UpdateArchive::open(const QString &zipPath, QString *error)
{
    // Any archive opened earlier is released first, so a failed open leaves nothing open.
    close();
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks of the archive directory at open.
    m_zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        zip_error_t e;
        // The code from zip_open is wrapped in a zip_error_t only to get its message.
        zip_error_init_with_code(&e, code);
        const QString text = zipErrorText(&e);
        zip_error_fini(&e);
        return fail(error, QFileInfo(zipPath).fileName() + QStringLiteral(" is not a valid ZIP archive (") +
                               text + QStringLiteral(")."));
    }
    bool hasProgram = false;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS lets libzip decide the name encoding; a null name becomes empty, and
        // cleanEntryPath refuses it.
        const char *rawName = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        Entry entry;
        entry.index = int(i);
        entry.isDir = name.endsWith(QLatin1Char('/'));
        bool refused = false;
        entry.path = cleanEntryPath(name, &refused);
        // A file entry whose path cleans to empty has no name to write to and fails like an
        // escaping one; an empty folder entry such as "./" is let through.
        if (refused || (entry.path.isEmpty() && !entry.isDir)) {
            close();
            return fail(error, QStringLiteral("The archive entry \"") + name +
                                   QStringLiteral("\" would land outside the program folder."));
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Mode bits are read only when the entry says it came from Unix; the mode sits in the
        // upper 16 bits of the external attributes.
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            const mode_t mode = mode_t(attributes >> 16);
            if (S_ISLNK(mode)) {
                close();
                return fail(error, QStringLiteral("The archive entry \"") + name +
                                       QStringLiteral("\" is a link, not a file."));
            }
            // A zero mode leaves mode at -1, so extractTo falls back to its default permissions;
            // the mask keeps permission and setuid bits and drops the file type.
            if (mode != 0)
                entry.mode = int(mode & 07777);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // The uncompressed size is kept for the completeness check in extractTo; when libzip gives
        // none, it stays 0.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            entry.size = qint64(st.size);
        if (entry.path.isEmpty())
            continue; // "./"
        // Only the first path part is compared, ignoring case, so any spelling of the backup name
        // and everything below the work folder are refused.
        const QString top = entry.path.section(QLatin1Char('/'), 0, 0);
        if (top.compare(QLatin1String(BackupExecutableName), Qt::CaseInsensitive) == 0 ||
            top.compare(QLatin1String(UpdateWorkFolderName), Qt::CaseInsensitive) == 0) {
            close();
            return fail(error, QStringLiteral("The archive entry \"") + name +
                                   QStringLiteral("\" takes a name the updater keeps for itself."));
        }
        // The program must be a top-level file named exactly ProgramExecutableName, case included;
        // a folder of that name or a nested copy does not count.
        if (!entry.isDir && entry.path == QLatin1String(ProgramExecutableName))
            hasProgram = true;
        m_entries.append(entry);
    }
    // This runs after the loop, so an archive that also fails an entry check reports that entry
    // instead.
    if (!hasProgram) {
        close();
        return fail(error, QStringLiteral("The archive holds no program file \"") +
                               QLatin1String(ProgramExecutableName) + QStringLiteral("\"."));
    }
    return true;
}

QStringList UpdateArchive::files() const
{
    QStringList list;
    for (const Entry &e : m_entries) {
        if (!e.isDir)
            list.append(e.path);
    }
    return list;
}

bool UpdateArchive::extractTo(const QString &targetDir, QString *error)
{
    // extractTo needs a successful open(); after a failed one, m_zip is null.
    if (!m_zip)
        return fail(error, QStringLiteral("No archive is open."));
    const QDir target(targetDir);
    // mkpath also succeeds when the folder already exists; files already there are overwritten by
    // matching entries.
    if (!QDir().mkpath(targetDir))
        return fail(error, QStringLiteral("Could not create ") + targetDir + QLatin1Char('.'));
    QByteArray buffer(CopyBlock, Qt::Uninitialized);
    for (const Entry &e : std::as_const(m_entries)) {
        const QString path = target.filePath(e.path);
        if (e.isDir) {
            if (!QDir().mkpath(path))
                return fail(error, QStringLiteral("Could not create ") + e.path + QLatin1Char('.'));
            continue;
        }
        // The parent folder is created for each file, because an archive need not list folder
        // entries, or may list them after their files.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(error, QStringLiteral("Could not create the folder of ") + e.path + QLatin1Char('.'));
        zip_file_t *in = zip_fopen_index(m_zip, zip_uint64_t(e.index), 0);
        if (!in)
            return fail(error, QStringLiteral("Could not read ") + e.path +
                                   QStringLiteral(" from the archive (") +
                                   zipErrorText(zip_get_error(m_zip)) + QStringLiteral(")."));
        QFile out(path);
        // Truncate overwrites any file left by an earlier extraction.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(in);
            return fail(error, QStringLiteral("Could not write ") + e.path + QStringLiteral(": ") +
                                   out.errorString() + QLatin1Char('.'));
        }
        qint64 total = 0;
        QString problem;
        // zip_fread returns a negative count on a read error and 0 at the end; n is at most the
        // buffer size, so it fits the length that write takes.
        for (;;) {
            const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                problem = QStringLiteral("Could not read ") + e.path + QStringLiteral(" from the archive (") +
                          zipErrorText(zip_file_get_error(in)) + QStringLiteral(").");
                break;
            }
            if (n == 0)
                break;
            if (out.write(buffer.constData(), n) != n) {
                problem = QStringLiteral("Could not write ") + e.path + QStringLiteral(": ") +
                          out.errorString() + QLatin1Char('.');
                break;
            }
            total += n;
        }
        zip_fclose(in);
        // flush is checked before close because close has no result; a failed flush is the last
        // place a write error shows.
        if (problem.isEmpty() && !out.flush())
            problem = QStringLiteral("Could not write ") + e.path + QStringLiteral(": ") + out.errorString() +
                      QLatin1Char('.');
        out.close();
        // Example: an entry whose directory says 1000 bytes but yields 900 fails here, and its
        // file is removed.
        if (problem.isEmpty() && total != e.size)
            problem = e.path + QStringLiteral(" in the archive is incomplete.");
        if (!problem.isEmpty()) {
            // Only the file being written is removed; files extracted before it stay in targetDir.
            QFile::remove(path);
            return fail(error, problem);
        }
        // The program always runs; other files keep the archive's bits without write access for others.
        const bool isProgram = e.path == QLatin1String(ProgramExecutableName);
        // Examples: an archive mode of 0777 becomes 0755, 0444 becomes 0644 because owner read and
        // write are always added, and an entry without a mode gets 0644; the program gets 0755
        // whatever the archive says.
        const int mode = isProgram ? 0755 : (e.mode >= 0 ? (e.mode & 0755) | S_IRUSR | S_IWUSR : 0644);
        QFile::setPermissions(path, permissionsFromMode(mode));
    }
    return true;
}
