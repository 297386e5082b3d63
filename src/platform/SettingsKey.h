#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings key \Software\Tavrin\S, kept as the INI file Tavrin/S.ini in the user's
// configuration folder. "The key exists" means the file exists.
class SettingsKey
{
public:
    SettingsKey();
    ~SettingsKey();

    static QString filePath();
    static bool exists();
    // Empty when the key, its folder and the configuration folder above it (those that exist) are the
    // user's own: owned by the user and writable by nobody else. Otherwise the message that refuses
    // the key, naming the first that is not.
    static QString ownershipProblem();
    // Started for a user who may have no key yet (the package's launcher): writes the key of a new
    // installation (PID 0, which makes the program run its first-run configuration), readable by its
    // owner only, when no key exists and its folders are the user's own (ownershipProblem()). Ready
    // when the key is there; else why not, in one line (a key another user could have written is
    // refused here and again, in the window, by the start).
    enum class NewKey
    {
        Ready,
        NotWritten,
        NoHome
    };
    static NewKey writeNewInstallationKey(QString *why);

    // Opens an existing key; false (and nothing created) when it does not exist.
    bool openExisting();
    // Opens the key, creating it (readable by its owner only) when missing.
    bool openOrCreate();
    void close();
    bool isOpen() const { return m_settings != nullptr; }
    // False when the open key cannot be read as a key: no read permission, or not in the key's format.
    bool isReadable() const;

    // The message of a key that cannot be used ("not installed properly ... ends"); with a value's name,
    // its text when it names that value (shown escaped and shortened, never a password part).
    static QString unusableMessage(const QString &valueName = {}, const QString &value = {});

    // A missing string value reads as empty.
    QString readString(const QString &name) const;
    // A missing or non-integer value cannot be read: returns false and leaves *value alone.
    bool readInteger(const QString &name, int *value) const;
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);

private:
    void flush();
    std::unique_ptr<QSettings> m_settings;
};
