#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct zip;

// Checks of a downloaded update archive, made before anything in the program folder is touched.

// True when sigPath holds a valid Ed25519 signature (64 bytes) of the whole file at filePath.
// publicKey is the Base64 text of the raw 32-byte public key ([update] public_key).
bool VerifyUpdateSignature(const QString &filePath, const QString &sigPath, const QString &publicKey,
                           QString *error);

// The executable that an update archive must carry at its top level.
inline constexpr char ProgramExecutableName[] = "pelmora";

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
    // path or a ".." part, is a link, or when the archive holds no executable named ProgramExecutableName.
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
