#pragma once

#include "app/UpdateDownload.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;

namespace Ui {
class TFrmUpgrade;
}

// The updater: shows what changed in the newer versions, fetches the signed update archive (HTTPS or
// SFTP), installs it into the program folder and starts the new program.
class TFrmUpgrade : public QDialog
{
    Q_OBJECT

public:
    // prgVer: the program's own version text; the change notes of every newer version are shown.
    explicit TFrmUpgrade(const QString &prgVer, QWidget *parent = nullptr);
    ~TFrmUpgrade() override;

    // As the version gate starts it: the update button disabled, the update runs after one second.
    void StartAutomatic();
    // The folder that is updated; by default the folder of the running executable.
    void SetProgramFolder(const QString &folder);
    QString ProgramFolderPath() const { return m_folder; }
    // True once the new program was installed and started: this one has to end.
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

    // The whole update; true when the new program runs.
    bool RunUpdate();
    bool FetchByHttp(QString *error);
    bool FetchBySftp(QString *error);
    // Ends the other copies, moves the new files in, starts the new program.
    bool FTPDisconnected(const QString &stagingDir, const QStringList &files);
    void SetStatus(const QString &text);
    void RemoveDownloads();
    QString DownDir() const;
    QString ArchiveName() const;

    const std::unique_ptr<Ui::TFrmUpgrade> ui;
    QLabel *m_statusPanel = nullptr;
    QString m_prgVer;
    QString m_folder;
    bool m_running = false;
    bool m_closeAfterRun = false;
    bool m_programEnds = false;
};

// Shows the updater modally. automatic: started by the version gate (the update starts by itself).
// True when the new program was installed and started; the program is then ending (TerminateProgram).
bool RunUpgrade(QWidget *parent, const QString &prgVer, bool automatic);
