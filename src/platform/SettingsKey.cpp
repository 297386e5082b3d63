/*
 * Keeps the per-user settings as an INI file under the user's configuration folder and gives read
 * and write access to it through one QSettings held in m_settings. The static calls work on the
 * file's path alone. ownershipProblem() and writeNewInstallationKey() first check that the
 * configuration folder, the key's folder and the key belong to the user and that no one else can
 * write them. An instance does nothing for reads and writes until openExisting() or openOrCreate()
 * has succeeded. Each write syncs at once and passes the file to OwnerOnly::restrictFile again,
 * and close() or destruction syncs before the QSettings is dropped.
 */
#include "platform/SettingsKey.h"

#include "platform/Dialogs.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

SettingsKey::SettingsKey() = default;
SettingsKey::~SettingsKey()
{
    // Because close() syncs first, pending values reach the file even when the owner never closes
    // the key explicitly.
    close();
}

QString SettingsKey::filePath()
{
    return UserFolders::configHome() + QStringLiteral("/Tavrin/S.ini");
}

namespace {

// The first of the configuration folder, the key's folder and the key (those that exist) that another
// user owns or may write; empty when all are the user's own.
QString ForeignPath()
{
    const QString key = SettingsKey::filePath();
    const QString folder = QFileInfo(key).absolutePath();
    // The paths are checked outermost first, so the message names the highest one that fails: for
    // <config>/X/S.ini the order is <config>, <config>/X, then the key.
    for (const QString &path : {QFileInfo(folder).absolutePath(), folder, key}) {
        struct stat st;
        // A path that stat cannot reach, such as a folder not yet created, is skipped, so a fresh
        // installation with nothing there passes.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // A path passes only when the effective user owns it and it is neither group- nor
        // other-writable: mode 0755 owned by the user passes, while 0775, or any mode with another
        // owner, fails.
        if (st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
            continue;
        return path;
    }
    return {};
}

// The key of a new installation: PID 0 makes the program run its first-run configuration.
constexpr char NewInstallationKey[] = "[General]\nGU=\nGI=\nGP=\nSC=\nCN=\nSN=\nPID=0\nPrt=0\nOF=0\n";

} // namespace

QString SettingsKey::ownershipProblem()
{
    const QString path = ForeignPath();
    if (path.isEmpty())
        return {};
    // The \r\r pairs separate the text's paragraphs.
    return MessageWith(QStringLiteral("설정 파일을 사용할 수 없습니다.\r\r%1 은(는) 다른 사용자의 것이거나 "
                                      "다른 사용자도 고칠 수 있습니다.\r\r본인만 쓸 수 있게 바꾼 뒤 "
                                      "다시 실행하십시요.\r\r프로그램을 종료합니다."),
                       {QDir::toNativeSeparators(path)});
}

SettingsKey::NewKey SettingsKey::writeNewInstallationKey(QString *why)
{
    why->clear();
    // Without HOME, QDir::homePath() does not come from HOME, so only an absolute XDG_CONFIG_HOME
    // gives configHome() a base; with neither, nothing is tried.
    if (qEnvironmentVariableIsEmpty("HOME") &&
        !QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME"))) {
        *why = QStringLiteral("neither HOME nor XDG_CONFIG_HOME is set");
        return NewKey::NoHome;
    }
    if (const QString foreign = ForeignPath(); !foreign.isEmpty()) {
        // Nothing is written there; the start refuses the key itself and says so in its window.
        *why = QStringLiteral("설정 파일을 사용할 수 없습니다: %1 은(는) 다른 사용자의 것이거나 다른 "
                              "사용자도 고칠 수 있습니다. 본인만 쓸 수 있게 바꾼 뒤 다시 실행하십시요.")
                   .arg(foreign);
        return NewKey::NotWritten;
    }
    const QString key = filePath();
    const QByteArray keyName = QFile::encodeName(key);
    struct stat st;
    // A key there (a link to nowhere too) is the start's to judge.
    if (::lstat(keyName.constData(), &st) == 0)
        return NewKey::Ready;
    const QString couldNot = QStringLiteral("could not write ") + key;
    // The folder must exist first because the temporary file is made beside the key.
    if (!OwnerOnly::makeFolder(QFileInfo(key).absolutePath())) {
        *why = couldNot;
        return NewKey::NotWritten;
    }
    // Written whole beside it, then linked in: a key another start wrote meanwhile is kept.
    QTemporaryFile file(QFileInfo(key).absolutePath() + QStringLiteral("/.S.ini.XXXXXX"));
    // The write must return exactly the key's length (sizeof minus the terminating zero) and be
    // flushed before linking, so the key never appears half-written.
    if (!file.open() || !OwnerOnly::restrictFile(file) ||
        file.write(NewInstallationKey) != qint64(sizeof NewInstallationKey - 1) || !file.flush()) {
        *why = couldNot;
        return NewKey::NotWritten;
    }
    const QByteArray tmpName = QFile::encodeName(file.fileName());
    // link() fails when a key already exists and leaves that key untouched; the lstat then finds
    // it and counts it as success. rename() is tried only when link failed and still no key is
    // there. The temporary name is removed when file leaves scope, while the hard-linked key
    // stays.
    if (::link(tmpName.constData(), keyName.constData()) != 0 && ::lstat(keyName.constData(), &st) != 0 &&
        ::rename(tmpName.constData(), keyName.constData()) != 0) {
        *why = couldNot;
        return NewKey::NotWritten;
    }
    return NewKey::Ready;
}

bool SettingsKey::exists()
{
    // A directory or other non-file at the path does not count as a key.
    return QFileInfo(filePath()).isFile();
}

bool SettingsKey::openExisting()
{
    // The earlier QSettings is synced and dropped first, so a failed open leaves the object
    // closed.
    close();
    if (!exists())
        return false;
    m_settings = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
    return true;
}

bool SettingsKey::openOrCreate()
{
    close();
    const QString path = filePath();
    if (!exists()) {
        if (!OwnerOnly::makeFolder(QFileInfo(path).absolutePath()))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
        // The empty file is restricted before QSettings writes any value into it.
        OwnerOnly::restrictFile(path);
    }
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    return true;
}

bool SettingsKey::isReadable() const
{
    // A QSettings object is built even over an unreadable or malformed file, so the file's read
    // permission and a NoError status are checked as well.
    return m_settings && QFileInfo(filePath()).isReadable() && m_settings->status() == QSettings::NoError;
}

QString SettingsKey::unusableMessage(const QString &valueName, const QString &value)
{
    const QString installAgain =
        QStringLiteral("프로그램이 정상적으로 설치 되지 않았습니다,\r\r다시한번 처음부터 설치 하십시요. "
                       "\r\r프로그램을 종료합니다");
    if (valueName.isEmpty())
        return installAgain;
    // The value is cut to 40 characters and each non-printable character becomes ?. A 45-character
    // value shows its first 40 followed by "...", and the result is then HTML-escaped.
    QString shown;
    for (const QChar ch : value.left(40))
        shown += ch.isPrint() ? ch : QChar(u'?');
    if (value.size() > 40)
        shown += QStringLiteral("...");
    return QStringLiteral("설정 값 %1 \"%2\"(이)가 바르지 않습니다.\r\r")
               .arg(valueName, shown.toHtmlEscaped()) +
           installAgain;
}

void SettingsKey::close()
{
    if (m_settings) {
        m_settings->sync();
        m_settings.reset();
    }
}

QString SettingsKey::readString(const QString &name) const
{
    if (!m_settings)
        return {};
    return m_settings->value(name).toString();
}

bool SettingsKey::readInteger(const QString &name, int *value) const
{
    // contains() keeps a missing value from reading as 0. The text is trimmed, so " 12 " reads as
    // 12, while "12a" fails and leaves *value as it was.
    if (!m_settings || !m_settings->contains(name))
        return false;
    bool ok = false;
    const int v = m_settings->value(name).toString().trimmed().toInt(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

void SettingsKey::writeString(const QString &name, const QString &value)
{
    if (!m_settings)
        return;
    m_settings->setValue(name, value);
    // Each write is synced at once, so the value is on disk as soon as the call returns.
    flush();
}

void SettingsKey::writeInteger(const QString &name, int value)
{
    if (!m_settings)
        return;
    m_settings->setValue(name, value);
    flush();
}

void SettingsKey::flush()
{
    // Only the writers call this, and only after their m_settings check; restrictFile follows
    // every sync, so the permissions are applied again after each write.
    m_settings->sync();
    OwnerOnly::restrictFile(filePath());
}
