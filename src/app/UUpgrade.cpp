/*
 * Downloads a signed update of the program, checks it, swaps it in for the installed files and
 * starts the new program, going back to the old files and program when it does not come up.
 * RunUpdate runs the steps in order: the manifest and its signature, the version check, the
 * archive checked against the manifest, unpacking into a staging folder, and the swap in
 * FTPDisconnected. Files come either over HTTP through WinHTTPDownload or over a single SFTP
 * session kept in m_sftp, as WebCheck chooses. Every failure goes through Abandon, which removes
 * the downloads and returns false. A true result means this program must end.
 */
#include "app/UUpgrade.h"

#include "app/AppControl.h"
#include "app/update/UpdateInstall.h"
#include "app/update/UpdatePackage.h"
#include "app/update/UpdateSftp.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/GridRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "ui_UUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace {
const QString DoneMessage = QStringLiteral("업데이트가 완료되었습니다.\r프로그램을 재시작합니다.");
const QString Unchanged = QStringLiteral("\r\r설치된 프로그램은 바뀌지 않았습니다.");
const QString FetchFailed = QStringLiteral("업데이트 파일을 받지 못했습니다.\r\r");
const QString SignatureFailed = QStringLiteral("업데이트 파일의 서명이 올바르지 않습니다.\r\r");
const QString ArchiveFailed = QStringLiteral("업데이트 파일이 올바르지 않습니다.\r\r");
const QString UnpackFailed = QStringLiteral("업데이트 파일을 풀지 못했습니다.\r\r");
const QString InstallFailed = QStringLiteral("새 프로그램을 설치하지 못했습니다.\r\r");
const QString StartFailed = QStringLiteral("새 프로그램을 시작하지 못했습니다.\r\r");
const QString RolledBack = QStringLiteral("\r\r이전 프로그램으로 되돌렸습니다.");
const QString NotRolledBack = QStringLiteral("\r\r이전 프로그램으로 되돌리지 못했습니다: ");
const QString VersionFailed = QStringLiteral("업데이트 파일의 버전이 올바르지 않습니다.\r\r");
const QString RestartingOld = QStringLiteral("\r이전 프로그램을 다시 시작합니다.");
const QString FromPackage =
    QStringLiteral("이 컴퓨터의 프로그램은 패키지로 설치되어 있어 여기서 업데이트하지 않습니다.\r\r"
                   "새 버전(%1)은 새 패키지로 설치합니다. 관리자가 새 패키지 파일을 받아\r\r"
                   "sudo apt install ./pelmora_*.deb\r\r"
                   "로 설치한 뒤 프로그램을 다시 시작하십시오.");
const QString OldNotRestarted =
    QStringLiteral("이전 프로그램을 다시 시작하지 못했습니다. 이 프로그램을 계속 사용합니다.\r\r");

constexpr char ArchiveFile[] = "NewProgram.zip";
constexpr char ManifestFile[] = "NewProgram.manifest";
constexpr char ManifestSignatureFile[] = "NewProgram.manifest.sig";
constexpr char SignatureSuffix[] = ".sig";
constexpr char RemoteFolder[] = "/Pelmora/";
// These are the progress bar units: HTTP counts in 10240-byte steps and SFTP in 1024-byte steps,
// so a 5,120,000-byte file fills an HTTP bar of 500 and an SFTP bar of 5000.
constexpr int ByteUnit = 10240;
constexpr int SftpByteUnit = 1024;
// The interval and the limit handed to WaitForFile while it waits for the new executable.
constexpr int WaitIntervalMs = 3000;
constexpr int WaitLimitMs = 30000;
constexpr int DefaultTotalTimeout = 900; // s: 100 MB at about 1 Mbit/s
constexpr int DefaultStartTimeout = 60;  // s: start-up checks include the database connections

// Escapes error text so that it shows as plain text inside a styled message.
QString detail(const QString &text)
{
    return text.toHtmlEscaped();
}

// Lets pending paint and input events run during the blocking transfers, so the progress bar moves
// and the exit button can still set m_closeAfterRun.
void letInterfaceRepaint()
{
    QCoreApplication::processEvents();
}

// Column titles of the SFTP listing grid; the static_assert checks that these entries cover every
// column up to RemoteColumnCount.
constexpr GridColumn RemoteColumns[] = {
    {TFrmUpgrade::RemoteColName, {}, u"Name"},
    {TFrmUpgrade::RemoteColTimestamp, {}, u"Timestamp"},
    {TFrmUpgrade::RemoteColSize, {}, u"Size"},
};
static_assert(GridColumnsCover(RemoteColumns, TFrmUpgrade::RemoteColumnCount));
} // namespace

TFrmUpgrade::TFrmUpgrade(const QString &prgVer, QWidget *parent)
    : QDialog(parent), WinHTTPDownload(this), ui(std::make_unique<Ui::TFrmUpgrade>()), m_prgVer(prgVer),
      m_folder(ProgramFolder())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmUpgrade"));
    TmDown.setObjectName(QStringLiteral("TmDown"));
    // Once StartAutomatic has started it, TmDown fires after one second; its handler stops it and
    // runs the update as a confirm click would.
    TmDown.setInterval(1000);

    // A bold label, stretched across the status bar and painted in the button colour, carries
    // SetStatus's text.
    m_statusPanel = new QLabel(ui->SBar);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    QFont bold = m_statusPanel->font();
    bold.setBold(true);
    bold.setPointSize(9);
    m_statusPanel->setFont(bold);
    m_statusPanel->setContentsMargins(5, 3, 0, 0);
    m_statusPanel->setAutoFillBackground(true);
    QPalette palette = m_statusPanel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_statusPanel->setPalette(palette);
    ui->SBar->addWidget(m_statusPanel, 1);

    FormCreate();

    ConnectAction(ui->BtnConfirm, &QPushButton::clicked, this, &TFrmUpgrade::BtnConfirmClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmUpgrade::BtnExitClick);
    ConnectAction(&TmDown, &QTimer::timeout, this, &TFrmUpgrade::TmDownTimer);
    ConnectAction(&WinHTTPDownload, &TWinHTTPDownload::OnDownloadBegin, this,
                  &TFrmUpgrade::WinHTTPDownloadDownloadBegin);
    ConnectAction(
        &WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadBegin, this,
        [this](TWinHTTPDownload *, const TDownLoadItem &item) { WinHTTPDownloadItemDownloadBegin(item); });
    ConnectAction(&WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadProgress, this,
                  [this](TWinHTTPDownload *, const TDownLoadItem &, qint64 current, qint64) {
                      WinHTTPDownloadItemDownloadProgress(current);
                  });
    ConnectAction(&WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadEnd, this,
                  &TFrmUpgrade::WinHTTPDownloadItemDownloadEnd);
    // Transfer ticks keep the window repainting while a download blocks.
    ConnectAction(&WinHTTPDownload, &TWinHTTPDownload::OnTransferTick, this, [] { letInterfaceRepaint(); });
}

TFrmUpgrade::~TFrmUpgrade() = default;

void TFrmUpgrade::FormCreate()
{
    if (!DM)
        return;
    // The change notes are a courtesy: without them the update still runs. A lost server is said.
    RunAction(this, [this]() {
        IgnoreSqlErrorUnlessLost([this]() {
            SqlQuery &q = DM->QryData;
            q.close();
            q.clearSql();
            q.addSql(QStringLiteral("SELECT MakeDay, Version, Content, InDate FROM TBL_VER_Sangsa"));
            // Only notes for versions the database ranks above the running one are listed, with
            // the highest Seq first.
            q.addSql(QStringLiteral(" WHERE Version > :Version ORDER BY Seq DESC"));
            q.bind(QStringLiteral("Version"), m_prgVer);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                const QVariant inDate = q.value(QStringLiteral("InDate"));
                // InDate is shown as a date and time when the driver returns one, and otherwise as
                // its text.
                const QString day = inDate.canConvert<QDateTime>()
                                        ? inDate.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                        : inDate.toString();
                ui->Content->appendPlainText(QStringLiteral("※ Version:") + q.str(QStringLiteral("Version")) +
                                             QStringLiteral("  ") + day +
                                             QStringLiteral(" -------------------"));
                ui->Content->appendPlainText(q.str(QStringLiteral("Content")));
                ui->Content->appendPlainText(QString());
            }
        });
    });
}

void TFrmUpgrade::StartAutomatic()
{
    // After a failed update of this version the old program was started again: the user decides
    // whether to try once more.
    if (qEnvironmentVariable(FailedVersionVariable) == gServerVersion)
        return;
    ui->BtnConfirm->setEnabled(false);
    TmDown.start();
}

void TFrmUpgrade::SetProgramFolder(const QString &folder)
{
    m_folder = QDir(folder).absolutePath();
}

void TFrmUpgrade::TmDownTimer()
{
    TmDown.stop();
    BtnConfirmClick();
}

void TFrmUpgrade::BtnConfirmClick()
{
    // m_running stops a second run, from a click or the timer, that processEvents could deliver
    // during a transfer.
    if (m_running)
        return;
    m_running = true;
    // The button gets its earlier state back afterwards, so after an automatic start it stays
    // disabled.
    const bool wasEnabled = ui->BtnConfirm->isEnabled();
    ui->BtnConfirm->setEnabled(false);
    m_programEnds = RunUpdate();
    m_running = false;
    ui->BtnConfirm->setEnabled(wasEnabled);
    // The dialog accepts when this program must end. A close asked for during the run, or set by
    // the package case, rejects now that the transfer has stopped.
    if (m_programEnds)
        accept();
    else if (m_closeAfterRun)
        QDialog::reject();
}

void TFrmUpgrade::BtnExitClick()
{
    reject();
}

void TFrmUpgrade::reject()
{
    // A reject during a run (exit button, Escape or window close) only asks the transfer to stop;
    // BtnConfirmClick closes the dialog once RunUpdate has returned.
    if (m_running) {
        // Closing waits for the running transfer to stop.
        m_closeAfterRun = true;
        WinHTTPDownload.Stop();
        return;
    }
    QDialog::reject();
}

QString TFrmUpgrade::DownDir() const
{
    return QDir(m_folder).filePath(QLatin1String(UpdateWorkFolderName));
}

QString TFrmUpgrade::ArchiveName() const
{
    // With an announced version of 2.1.0, the server file is NewProgram2.1.0.zip; it is saved
    // locally under the fixed ArchiveFile name.
    return QStringLiteral("NewProgram") + gServerVersion + QStringLiteral(".zip");
}

QString TFrmUpgrade::ManifestName() const
{
    return QStringLiteral("NewProgram") + gServerVersion + QStringLiteral(".manifest");
}

void TFrmUpgrade::SetStatus(const QString &text)
{
    m_statusPanel->setText(text);
    letInterfaceRepaint();
}

void TFrmUpgrade::RemoveDownloads()
{
    const QDir down(DownDir());
    for (const char *name : {ArchiveFile, ManifestFile, ManifestSignatureFile})
        QFile::remove(down.filePath(QLatin1String(name)));
    // The staging folder "new" is removed as well, so a failed or finished run leaves no unpacked
    // files behind.
    QDir(down.filePath(QStringLiteral("new"))).removeRecursively();
}

bool TFrmUpgrade::Abandon(const QString &what, const QString &error)
{
    RemoveDownloads();
    // Drops the SFTP session, so a later FetchBySftp opens a new one.
    m_sftp.reset();
    // "종료" during the transfer: the dialog closes without a word.
    if (!m_closeAfterRun)
        StyledShowMessage(what + detail(error) + Unchanged);
    return false;
}

bool TFrmUpgrade::RunUpdate()
{
    // Installed from the package, the program's files are the package manager's: replacing them here
    // would undo what it installed. The dialog closes and this program carries on.
    if (InstalledFromPackage(m_folder)) {
        StyledShowMessage(FromPackage.arg(detail(gServerVersion)));
        // This makes BtnConfirmClick close the dialog after the false return.
        m_closeAfterRun = true;
        return false;
    }
    const QDir down(DownDir());
    // mkpath also succeeds when the folder already exists; the leftovers of an earlier run are
    // removed next.
    if (!QDir().mkpath(down.path()))
        return Abandon(FetchFailed, QStringLiteral("Could not create ") + down.path());
    RemoveDownloads();
    ui->PBar->setValue(0);
    m_byHttp = ui->WebCheck->isChecked();
    m_sftp.reset();
    m_sftpEntries.clear();

    // The announced version names the files on the server.
    if (!IsValidUpdateVersion(gServerVersion))
        return Abandon(VersionFailed, QStringLiteral("The announced version text \"%1\" is not one of "
                                                     "0-9, A-Z, a-z, \".\" and \"-\".")
                                          .arg(gServerVersion));
    // The total timeout in seconds (default 900, or 900000 ms) becomes one deadline for the whole
    // run, shared by the HTTP downloads and the SFTP session.
    m_deadline =
        QDeadlineTimer(qint64(AppConfig::intValue(QStringLiteral("update"), QStringLiteral("total_timeout"),
                                                  DefaultTotalTimeout)) *
                       1000);
    WinHTTPDownload.Deadline = m_deadline;

    QString error;
    // The manifest and its signature come first, each with a fixed size cap, so the archive is
    // fetched only for a verified manifest.
    if (!Fetch({{ManifestName(), QLatin1String(ManifestFile), MaxUpdateManifestSize},
                {ManifestName() + QLatin1String(SignatureSuffix), QLatin1String(ManifestSignatureFile),
                 UpdateSignatureSize}},
               &error))
        return Abandon(FetchFailed, error);
    const QString manifestPath = down.filePath(QLatin1String(ManifestFile));
    // The signature is checked with the public key from the configuration before any of the
    // manifest is parsed.
    if (!VerifyUpdateSignature(manifestPath, down.filePath(QLatin1String(ManifestSignatureFile)),
                               AppConfig::value(QStringLiteral("update"), QStringLiteral("public_key")),
                               &error))
        return Abandon(SignatureFailed, error);
    QFile manifestFile(manifestPath);
    UpdateManifest manifest;
    if (!manifestFile.open(QIODevice::ReadOnly))
        return Abandon(SignatureFailed, QStringLiteral("Could not read the manifest."));
    // One byte past the maximum is read, so a longer file does not reach the parser cut down to
    // exactly the maximum.
    if (!ParseUpdateManifest(manifestFile.read(MaxUpdateManifestSize + 1), &manifest, &error))
        return Abandon(SignatureFailed, error);
    manifestFile.close();
    // The manifest's version must fit both the announced version and the running one, as
    // CheckManifestVersion decides.
    if (!CheckManifestVersion(manifest, gServerVersion, m_prgVer, &error))
        return Abandon(VersionFailed, error);

    // The archive's size cap is the size that the signed manifest states.
    if (!Fetch({{ArchiveName(), QLatin1String(ArchiveFile), manifest.size}}, &error))
        return Abandon(FetchFailed, error);
    m_sftp.reset();
    const QString archivePath = down.filePath(QLatin1String(ArchiveFile));
    // Only an archive that matches the manifest is opened and unpacked.
    if (!CheckArchiveAgainstManifest(archivePath, manifest, &error))
        return Abandon(SignatureFailed, error);
    UpdateArchive archive;
    if (!archive.open(archivePath, &error))
        return Abandon(ArchiveFailed, error);
    const QString staging = down.filePath(QStringLiteral("new"));
    if (!archive.extractTo(staging, &error))
        return Abandon(UnpackFailed, error);
    // The downloads are removed whether or not the swap worked. A true result means that the new
    // program, or the restarted old one, is running and this copy must end.
    const bool replaced = FTPDisconnected(staging, archive.files(), manifest.version);
    RemoveDownloads();
    return replaced;
}

bool TFrmUpgrade::Fetch(const QList<RemoteFile> &files, QString *error)
{
    // WebCheck, read at the start of RunUpdate, chooses the transport for every file of the run.
    return m_byHttp ? FetchByHttp(files, error) : FetchBySftp(files, error);
}

bool TFrmUpgrade::FetchByHttp(const QList<RemoteFile> &files, QString *error)
{
    QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("download")).trimmed();
    if (host.isEmpty()) {
        *error = QStringLiteral("No download host is set ([hosts] download).");
        return false;
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);

    WinHTTPDownload.DownLoadItems.clear();
    for (const RemoteFile &f : files) {
        TDownLoadItem item;
        // The remote name is percent-encoded as a single path part.
        item.SetURL(host + QLatin1String(RemoteFolder) +
                    QString::fromLatin1(QUrl::toPercentEncoding(f.remoteName)));
        item.FileName = f.localName;
        item.SetLocalDir(DownDir());
        item.MaxSize = f.maxSize;
        WinHTTPDownload.DownLoadItems << item;
    }
    // On failure, the downloader's ErrorMsg becomes the detail that Abandon shows.
    if (!WinHTTPDownload.DownLoad()) {
        *error = WinHTTPDownload.ErrorMsg;
        return false;
    }
    return true;
}

void TFrmUpgrade::ShowRemoteFiles(const QList<SftpEntry> &entries)
{
    StringGrid *grid = ui->sgRemoteFiles;
    grid->beginUpdate();
    // Row 0 holds the column titles, so the entries fill rows 1 onwards.
    grid->setRowCount(int(entries.size()) + 1);
    for (const GridColumn &column : RemoteColumns)
        grid->setCells(column.Index, 0, column.Title.toString());
    for (int i = 0; i < entries.size(); ++i) {
        const SftpEntry &e = entries.at(i);
        grid->setCells(RemoteColName, i + 1, e.name);
        grid->setCells(RemoteColTimestamp, i + 1,
                       e.timestamp.isValid() ? e.timestamp.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                             : QString());
        grid->setCells(RemoteColSize, i + 1, e.isDir ? QStringLiteral("<dir>") : QString::number(e.size));
    }
    grid->endUpdate();
}

bool TFrmUpgrade::FetchBySftp(const QList<RemoteFile> &files, QString *error)
{
    const QString folder = AppConfig::value(QStringLiteral("sftp"), QStringLiteral("folder"));
    if (!m_sftp) {
        // One connection and one listing for all files of the update.
        m_sftp = std::make_unique<SftpSession>(SftpSession::fromConfig());
        m_sftp->setDeadline(m_deadline);
        // The interrupt callback repaints and returns m_closeAfterRun, so the exit button can stop
        // a listing or a download.
        m_sftp->setInterrupt([this] {
            letInterfaceRepaint();
            return m_closeAfterRun;
        });
        if (!m_sftp->list(folder, &m_sftpEntries, error))
            return false;
        ShowRemoteFiles(m_sftpEntries);
    }
    for (const RemoteFile &f : files) {
        const auto found =
            std::find_if(m_sftpEntries.cbegin(), m_sftpEntries.cend(),
                         [&](const SftpEntry &e) { return !e.isDir && e.name == f.remoteName; });
        if (found == m_sftpEntries.cend()) {
            *error = f.remoteName + QStringLiteral(" is not on the SFTP server.");
            return false;
        }
        // A maxSize of 0 sets no limit; a listed size above the cap fails before any transfer
        // starts.
        if (f.maxSize > 0 && found->size > f.maxSize) {
            *error = QStringLiteral("%1 on the SFTP server has %2 bytes, more than the %3 expected.")
                         .arg(f.remoteName)
                         .arg(found->size)
                         .arg(f.maxSize);
            return false;
        }
        // Each file restarts the bar at its own listed size.
        ui->PBar->setRange(0, int(found->size / SftpByteUnit));
        ui->PBar->setValue(0);
        ui->PBar->show();
        SetStatus(QStringLiteral("프로그램 전송중..."));
        const auto progress = [this](qint64 received, qint64) {
            ui->PBar->setValue(int(received / SftpByteUnit));
        };
        if (!m_sftp->download(folder, f.remoteName, QDir(DownDir()).filePath(f.localName), f.maxSize,
                              progress, error))
            return false;
        SetStatus(QStringLiteral("전송완료."));
    }
    return true;
}

bool TFrmUpgrade::FTPDisconnected(const QString &stagingDir, const QStringList &files, const QString &version)
{
    const QString exe = QDir(m_folder).filePath(QLatin1String(ProgramExecutableName));
    // Other running copies of this executable are ended before the files are replaced; this
    // process is kept by its own pid.
    EndOtherCopies(exe, QCoreApplication::applicationPid());

    // install puts the staged files in place, restore undoes it, and commit, reached only after
    // the new program has started, makes the change final.
    ProgramSwap swap(m_folder, QDir(DownDir()).filePath(QStringLiteral("old")));
    QString error;
    if (!swap.install(stagingDir, files, &error)) {
        StyledShowMessage(InstallFailed + detail(error) + RolledBack);
        return false;
    }
    // start_timeout is given in seconds; the default of 60 allows 60000 ms for each program start
    // below.
    const int startLimitMs =
        AppConfig::intValue(QStringLiteral("update"), QStringLiteral("start_timeout"), DefaultStartTimeout) *
        1000;
    QString problem;
    // Each step runs only while no problem has been found, and the first problem becomes the
    // message.
    if (!WaitForFile(exe, WaitIntervalMs, WaitLimitMs))
        problem = InstallFailed + detail(exe + QStringLiteral(" did not appear."));
    if (problem.isEmpty()) {
        SetStatus(QStringLiteral("새 프로그램을 시작하는 중입니다."));
        if (!StartProgramChecked(exe, {}, startLimitMs, &error))
            problem = StartFailed + detail(error);
    }
    if (problem.isEmpty()) {
        // Said only once the new program runs: an update that had to be undone did not happen.
        swap.commit();
        StyledShowMessage(DoneMessage);
        return true;
    }
    QString undoError;
    // When the restore fails, nothing is restarted and this copy keeps running.
    if (!swap.restore(&undoError)) {
        StyledShowMessage(problem + NotRolledBack + detail(undoError));
        return false;
    }
    // The old program starts afresh in place of this one; its updater does not start by itself for the
    // version that just failed. When it does not come up either, this copy carries on.
    StyledShowMessage(problem + RolledBack + RestartingOld);
    SetStatus(QStringLiteral("이전 프로그램을 시작하는 중입니다."));
    // The old program gets FailedVersionVariable set to the failed version, so its own
    // StartAutomatic does not retry it; true means this copy ends.
    if (StartProgramChecked(exe, {{QLatin1String(FailedVersionVariable), version}}, startLimitMs, &error))
        return true;
    StyledShowMessage(OldNotRestarted + detail(error));
    return false;
}

void TFrmUpgrade::WinHTTPDownloadDownloadBegin()
{
    SetStatus(QStringLiteral("전송 준비중입니다."));
    ui->PBar->setValue(0);
}

void TFrmUpgrade::WinHTTPDownloadItemDownloadBegin(const TDownLoadItem &item)
{
    // A file of 1,024,000 bytes gives a bar range of 0 to 100.
    ui->PBar->setRange(0, int(item.FileSize / ByteUnit));
    SetStatus(QStringLiteral("프로그램 전송중..."));
}

void TFrmUpgrade::WinHTTPDownloadItemDownloadProgress(qint64 current)
{
    ui->PBar->setValue(int(current / ByteUnit));
    letInterfaceRepaint();
}

void TFrmUpgrade::WinHTTPDownloadItemDownloadEnd()
{
    SetStatus(QStringLiteral("전송완료."));
}

bool RunUpgrade(QWidget *parent, const QString &prgVer, bool automatic)
{
    TFrmUpgrade dlg(prgVer, parent);
    if (automatic)
        dlg.StartAutomatic();
    dlg.exec();
    // Only a true RunUpdate result ends the program, and only after the dialog has closed.
    if (!dlg.ProgramMustEnd())
        return false;
    TerminateProgram();
    return true;
}
