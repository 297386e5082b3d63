#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct zip;

// Checks of a downloaded update, made before anything in the program folder is touched. An update is
// three files: the archive, a small manifest naming its version, size and SHA-256, and the Ed25519
// signature of the manifest. The archive is trusted through the manifest only.

// True when sigPath holds a valid Ed25519 signature (64 bytes) of the whole file at filePath.
// publicKey is the Base64 text of the raw 32-byte public key ([update] public_key).
bool VerifyUpdateSignature(const QString &filePath, const QString &sigPath, const QString &publicKey,
                           QString *error);

inline constexpr qint64 UpdateSignatureSize = 64;
inline constexpr qint64 MaxUpdateManifestSize = 4096;

// What a signed manifest says of its update.
struct UpdateManifest
{
    QString version;
    qint64 size = 0;   // bytes of the archive
    QByteArray sha256; // raw 32 bytes
};

// A version text an update may carry: 1 to 40 characters of [0-9A-Za-z.-].
bool IsValidUpdateVersion(const QString &version);

// Reads "version=V\nsize=N\nsha256=HEX\n": each key exactly once, nothing else, V a valid version text.
bool ParseUpdateManifest(const QByteArray &text, UpdateManifest *manifest, QString *error);

// The manifest must name the announced version (the one the archive was asked for), and that must be
// newer than the running program's, so that an older signed release cannot be served under a new name.
bool CheckManifestVersion(const UpdateManifest &manifest, const QString &announced, const QString &running,
                          QString *error);

// The archive's size and SHA-256 must be the manifest's.
bool CheckArchiveAgainstManifest(const QString &archivePath, const UpdateManifest &manifest, QString *error);

// The executable that an update archive must carry at its top level.
inline constexpr char ProgramExecutableName[] = "pelmora";
// The previous program, kept beside the new one after an update.
inline constexpr char BackupExecutableName[] = "pelmora_bak";
// The updater's work folder in the program folder.
inline constexpr char UpdateWorkFolderName[] = "Down";

// An update archive (ZIP) whose entries all land inside the folder it is unpacked into.
class UpdateArchive
{
public:
    struct Entry
    {
        QString path; // relative, "/"-separated, no "." or ".." parts
        bool isDir = false;
        int index = 0; // position in the archive
        int mode = -1; // permission bits stored in the archive, -1 when none
        qint64 size = 0;
    };

    UpdateArchive() = default;
    ~UpdateArchive();
    UpdateArchive(const UpdateArchive &) = delete;
    UpdateArchive &operator=(const UpdateArchive &) = delete;

    // Reads the archive's directory. False when it is no valid ZIP archive, when an entry has an absolute
    // path or a ".." part, is a link, is named like the backup or lies in the work folder (in any
    // case), or when the archive holds no executable named ProgramExecutableName.
    bool open(const QString &zipPath, QString *error);
    const QList<Entry> &entries() const { return m_entries; }
    // Relative paths of the files (not the folders), in archive order.
    QStringList files() const;

    // Unpacks every entry below targetDir (created when missing); the contents are checked against
    // their sizes and CRCs. False on the first entry that cannot be read or written (disk full).
    bool extractTo(const QString &targetDir, QString *error);

private:
    void close();
    zip *m_zip = nullptr;
    QList<Entry> m_entries;
};
