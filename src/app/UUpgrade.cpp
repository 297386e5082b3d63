#include "app/UUpgrade.h"

#include "app/AppControl.h"
#include "app/UpdateInstall.h"
#include "app/UpdatePackage.h"
#include "app/UpdateSftp.h"
#include "data/Context.h"
#include "platform/Dialogs.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "ui_UUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>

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

constexpr char ArchiveFile[] = "NewProgram.zip";
constexpr char SignatureFile[] = "NewProgram.zip.sig";
constexpr char SignatureSuffix[] = ".sig";
constexpr char RemoteFolder[] = "/Pelmora/";
constexpr int ByteUnit = 10240;
constexpr int SftpByteUnit = 1024;
constexpr int WaitIntervalMs = 3000;
constexpr int WaitLimitMs = 30000;

QString detail(const QString &text)
{
    return text.toHtmlEscaped();
}

void letInterfaceRepaint()
{
    QCoreApplication::processEvents();
}
} // namespace

TFrmUpgrade::TFrmUpgrade(const QString &prgVer, QWidget *parent)
    : QDialog(parent), WinHTTPDownload(this), ui(std::make_unique<Ui::TFrmUpgrade>()), m_prgVer(prgVer),
      m_folder(ProgramFolder())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmUpgrade"));
    TmDown.setObjectName(QStringLiteral("TmDown"));
    TmDown.setInterval(1000);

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

    connect(ui->BtnConfirm, &QPushButton::clicked, this, &TFrmUpgrade::BtnConfirmClick);
    connect(ui->BtnExit, &QPushButton::clicked, this, &TFrmUpgrade::BtnExitClick);
    connect(&TmDown, &QTimer::timeout, this, &TFrmUpgrade::TmDownTimer);
    connect(&WinHTTPDownload, &TWinHTTPDownload::OnDownloadBegin, this,
            &TFrmUpgrade::WinHTTPDownloadDownloadBegin);
    connect(
        &WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadBegin, this,
        [this](TWinHTTPDownload *, const TDownLoadItem &item) { WinHTTPDownloadItemDownloadBegin(item); });
    connect(&WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadProgress, this,
            [this](TWinHTTPDownload *, const TDownLoadItem &, qint64 current, qint64) {
                WinHTTPDownloadItemDownloadProgress(current);
            });
    connect(&WinHTTPDownload, &TWinHTTPDownload::OnItemDownloadEnd, this,
            &TFrmUpgrade::WinHTTPDownloadItemDownloadEnd);
}

TFrmUpgrade::~TFrmUpgrade() = default;

void TFrmUpgrade::FormCreate()
{
    if (!DM)
        return;
    // The change notes are a courtesy: without them the update still runs.
    try {
        SqlQuery &q = DM->QryData;
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("SELECT MakeDay, Version, Content, InDate FROM TBL_VER_Sangsa"));
        q.addSql(QStringLiteral(" WHERE Version > :Version ORDER BY Seq DESC"));
        q.bind(QStringLiteral("Version"), m_prgVer);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QVariant inDate = q.value(QStringLiteral("InDate"));
            const QString day = inDate.canConvert<QDateTime>()
                                    ? inDate.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                    : inDate.toString();
            ui->Content->appendPlainText(QStringLiteral("※ Version:") + q.str(QStringLiteral("Version")) +
                                         QStringLiteral("  ") + day + QStringLiteral(" -------------------"));
            ui->Content->appendPlainText(q.str(QStringLiteral("Content")));
            ui->Content->appendPlainText(QString());
        }
    } catch (const SqlError &) {
    }
}

void TFrmUpgrade::StartAutomatic()
{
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
    if (m_running)
        return;
    m_running = true;
    const bool wasEnabled = ui->BtnConfirm->isEnabled();
    ui->BtnConfirm->setEnabled(false);
    m_programEnds = RunUpdate();
    m_running = false;
    ui->BtnConfirm->setEnabled(wasEnabled);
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
    return QDir(m_folder).filePath(QStringLiteral("Down"));
}

QString TFrmUpgrade::ArchiveName() const
{
    return QStringLiteral("NewProgram") + gServerVersion + QStringLiteral(".zip");
}

void TFrmUpgrade::SetStatus(const QString &text)
{
    m_statusPanel->setText(text);
    letInterfaceRepaint();
}

void TFrmUpgrade::RemoveDownloads()
{
    const QDir down(DownDir());
    QFile::remove(down.filePath(QLatin1String(ArchiveFile)));
    QFile::remove(down.filePath(QLatin1String(SignatureFile)));
    QDir(down.filePath(QStringLiteral("new"))).removeRecursively();
}

bool TFrmUpgrade::RunUpdate()
{
    const QDir down(DownDir());
    if (!QDir().mkpath(down.path())) {
        StyledShowMessage(FetchFailed + detail(QStringLiteral("Could not create ") + down.path()) +
                          Unchanged);
        return false;
    }
    RemoveDownloads();
    ui->PBar->setValue(0);

    QString error;
    const bool fetched = ui->WebCheck->isChecked() ? FetchByHttp(&error) : FetchBySftp(&error);
    if (!fetched) {
        RemoveDownloads();
        StyledShowMessage(FetchFailed + detail(error) + Unchanged);
        return false;
    }
    const QString archivePath = down.filePath(QLatin1String(ArchiveFile));
    if (!VerifyUpdateSignature(archivePath, down.filePath(QLatin1String(SignatureFile)),
                               AppConfig::value(QStringLiteral("update"), QStringLiteral("public_key")),
                               &error)) {
        RemoveDownloads();
        StyledShowMessage(SignatureFailed + detail(error) + Unchanged);
        return false;
    }
    UpdateArchive archive;
    if (!archive.open(archivePath, &error)) {
        RemoveDownloads();
        StyledShowMessage(ArchiveFailed + detail(error) + Unchanged);
        return false;
    }
    const QString staging = down.filePath(QStringLiteral("new"));
    if (!archive.extractTo(staging, &error)) {
        RemoveDownloads();
        StyledShowMessage(UnpackFailed + detail(error) + Unchanged);
        return false;
    }
    const bool installed = FTPDisconnected(staging, archive.files());
    RemoveDownloads();
    return installed;
}

bool TFrmUpgrade::FetchByHttp(QString *error)
{
    QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("download")).trimmed();
    if (host.isEmpty()) {
        *error = QStringLiteral("No download host is set ([hosts] download).");
        return false;
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QString url =
        host + QLatin1String(RemoteFolder) + QString::fromLatin1(QUrl::toPercentEncoding(ArchiveName()));

    WinHTTPDownload.DownLoadItems.clear();
    TDownLoadItem archive;
    archive.SetURL(url);
    archive.FileName = QLatin1String(ArchiveFile);
    archive.SetLocalDir(DownDir());
    TDownLoadItem signature;
    signature.SetURL(url + QLatin1String(SignatureSuffix));
    signature.FileName = QLatin1String(SignatureFile);
    signature.SetLocalDir(DownDir());
    WinHTTPDownload.DownLoadItems << archive << signature;
    if (!WinHTTPDownload.DownLoad()) {
        *error = WinHTTPDownload.ErrorMsg;
        return false;
    }
    return true;
}

bool TFrmUpgrade::FetchBySftp(QString *error)
{
    SftpSession session(SftpSession::fromConfig());
    const QString folder = AppConfig::value(QStringLiteral("sftp"), QStringLiteral("folder"));
    QList<SftpEntry> entries;
    if (!session.list(folder, &entries, error))
        return false;

    StringGrid *grid = ui->sgRemoteFiles;
    grid->beginUpdate();
    grid->setRowCount(int(entries.size()) + 1);
    grid->setCells(0, 0, QStringLiteral("Name"));
    grid->setCells(1, 0, QStringLiteral("Timestamp"));
    grid->setCells(2, 0, QStringLiteral("Size"));
    for (int i = 0; i < entries.size(); ++i) {
        const SftpEntry &e = entries.at(i);
        grid->setCells(0, i + 1, e.name);
        grid->setCells(1, i + 1,
                       e.timestamp.isValid() ? e.timestamp.toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                             : QString());
        grid->setCells(2, i + 1, e.isDir ? QStringLiteral("<dir>") : QString::number(e.size));
    }
    grid->endUpdate();

    const QString archiveName = ArchiveName();
    bool haveArchive = false;
    bool haveSignature = false;
    for (const SftpEntry &e : std::as_const(entries)) {
        if (e.isDir)
            continue;
        QString target;
        if (e.name == archiveName)
            target = QLatin1String(ArchiveFile);
        else if (e.name == archiveName + QLatin1String(SignatureSuffix))
            target = QLatin1String(SignatureFile);
        else
            continue;
        ui->PBar->setRange(0, int(e.size / SftpByteUnit));
        ui->PBar->setValue(0);
        ui->PBar->show();
        SetStatus(QStringLiteral("프로그램 전송중..."));
        const auto progress = [this](qint64 received, qint64) {
            ui->PBar->setValue(int(received / SftpByteUnit));
            letInterfaceRepaint();
        };
        if (!session.download(folder, e.name, QDir(DownDir()).filePath(target), progress, error))
            return false;
        (target == QLatin1String(ArchiveFile) ? haveArchive : haveSignature) = true;
        SetStatus(QStringLiteral("전송완료."));
    }
    session.disconnect();
    if (!haveArchive || !haveSignature) {
        *error = (haveArchive ? archiveName + QLatin1String(SignatureSuffix) : archiveName) +
                 QStringLiteral(" is not on the SFTP server.");
        return false;
    }
    return true;
}

bool TFrmUpgrade::FTPDisconnected(const QString &stagingDir, const QStringList &files)
{
    const QString exe = QDir(m_folder).filePath(QLatin1String(ProgramExecutableName));
    EndOtherCopies(exe, QCoreApplication::applicationPid());

    ProgramSwap swap(m_folder, QDir(DownDir()).filePath(QStringLiteral("old")));
    QString error;
    if (!swap.install(stagingDir, files, &error)) {
        StyledShowMessage(InstallFailed + detail(error) + RolledBack);
        return false;
    }
    QString problem;
    if (!WaitForFile(exe, WaitIntervalMs, WaitLimitMs))
        problem = InstallFailed + detail(exe + QStringLiteral(" did not appear."));
    if (problem.isEmpty() && !StartProgram(exe, &error))
        problem = StartFailed + detail(error);
    if (problem.isEmpty()) {
        // Said only once the new program runs: an update that had to be undone did not happen.
        swap.commit();
        StyledShowMessage(DoneMessage);
        return true;
    }
    QString undoError;
    if (swap.restore(&undoError))
        StyledShowMessage(problem + RolledBack);
    else
        StyledShowMessage(problem + NotRolledBack + detail(undoError));
    return false;
}

void TFrmUpgrade::WinHTTPDownloadDownloadBegin()
{
    SetStatus(QStringLiteral("전송 준비중입니다."));
    ui->PBar->setValue(0);
}

void TFrmUpgrade::WinHTTPDownloadItemDownloadBegin(const TDownLoadItem &item)
{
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
    if (!dlg.ProgramMustEnd())
        return false;
    TerminateProgram();
    return true;
}
