#pragma once

#include "app/update/UpdateDownload.h"
#include "app/update/UpdateInstall.h"
#include "app/update/UpdateSftp.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;

namespace Ui {
class TFrmUpgrade;
}

// The updater: shows what changed in the newer versions, fetches the signed manifest and then the
// update archive it describes (HTTPS or SFTP), installs it into the program folder, starts the new
// program and waits until it reports that it runs.
class TFrmUpgrade : public QDialog
{
    Q_OBJECT

public:
    // The columns of the (hidden) listing of the server's files; it has no row numbers.
    enum RemoteColumn
    {
        RemoteColName,
        RemoteColTimestamp,
        RemoteColSize,
        RemoteColumnCount
    };

    // prgVer: the program's own version text; the change notes of every newer version are shown.
    explicit TFrmUpgrade(const QString &prgVer, QWidget *parent = nullptr);
    ~TFrmUpgrade() override;

    // As the version gate starts it: the update button disabled, the update runs after one second;
    // not for the version whose update just failed (FailedVersionVariable): then the user decides.
    void StartAutomatic();
    // The folder that is updated; by default the folder of the running executable.
    void SetProgramFolder(const QString &folder);
    // True once another program runs in place of this one (the new one, or the old one started again
    // after the new one failed its start check): this one has to end.
    bool ProgramMustEnd() const { return m_programEnds; }

    TWinHTTPDownload WinHTTPDownload;
    QTimer TmDown;

protected:
    void reject() override;

private:
    void FormCreate();
    void BtnConfirmClick();
    void BtnExitClick();
    void TmDownTimer();
    void WinHTTPDownloadDownloadBegin();
    void WinHTTPDownloadItemDownloadBegin(const TDownLoadItem &item);
    void WinHTTPDownloadItemDownloadProgress(qint64 current);
    void WinHTTPDownloadItemDownloadEnd();

    // A file of the update: its name on the server, its name in Down, the most bytes it may have.
    struct RemoteFile
    {
        QString remoteName;
        QString localName;
        qint64 maxSize = 0;
    };

    // The whole update; true when another program runs in place of this one.
    bool RunUpdate();
    // Shows why the update stopped (not when the user stopped it); always false.
    bool Abandon(const QString &what, const QString &error);
    bool Fetch(const QList<RemoteFile> &files, QString *error);
    bool FetchByHttp(const QList<RemoteFile> &files, QString *error);
    bool FetchBySftp(const QList<RemoteFile> &files, QString *error);
    void ShowRemoteFiles(const QList<SftpEntry> &entries);
    // Ends the other copies, moves the new files in, starts the new program and checks that it runs;
    // a program that fails the check is rolled back and the old one started again. The name is kept
    // from the original updater, where this ran when its transfer had ended.
    bool FTPDisconnected(const QString &stagingDir, const QStringList &files, const QString &version);
    void SetStatus(const QString &text);
    void RemoveDownloads();
    QString DownDir() const;
    QString ArchiveName() const;
    QString ManifestName() const;

    const std::unique_ptr<Ui::TFrmUpgrade> ui;
    QLabel *m_statusPanel = nullptr;
    QString m_prgVer;
    QString m_folder;
    bool m_running = false;
    bool m_closeAfterRun = false;
    bool m_programEnds = false;
    bool m_byHttp = true;
    QDeadlineTimer m_deadline;
    std::unique_ptr<SftpSession> m_sftp;
    QList<SftpEntry> m_sftpEntries;
};

// Shows the updater modally. automatic: started by the version gate (see StartAutomatic). True when
// another program runs in place of this one; the program is then ending (TerminateProgram).
bool RunUpgrade(QWidget *parent, const QString &prgVer, bool automatic);
