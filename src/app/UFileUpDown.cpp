/*
 * Downloads one notice attachment in a modal dialog. Showing the dialog starts a one-second
 * single-shot timer. Its handler TMTimer checks the name in PaperFileName, prepares the per-user
 * attachment folder, builds the HTTPS address and runs a blocking download. The download's
 * progress callback drives the GGa bar and status panel 1 and pumps events, so the exit button
 * still responds. reject() reads m_transferring: during a download it only sets m_stopRequested,
 * which the cancel callback returns, and the dialog closes after the download call comes back.
 * Success ends with done(mrOk), and a failure ends with a message and reject().
 */
#include "app/UFileUpDown.h"
#include "ui_UFileUpDown.h"

#include "data/Context.h"
#include "lib/ActionGuard.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include <climits>

namespace {
// The progress bar counts in pieces of this many bytes.
constexpr qint64 ProgressUnit = 10240;

// TMTimer compares the window title with this caption to decide whether an existing local copy is
// removed before the download.
const QString DownloadCaption = QStringLiteral("첨부 화일을 내려 받습니다.");

// Repaints while the transfer blocks and lets "종 료" be pressed (the dialog is modal, so no other
// window takes input meanwhile).
void handlePending()
{
    QCoreApplication::processEvents();
}
} // namespace

TFrmFileUpDown::TFrmFileUpDown(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmFileUpDown), m_tm(new QTimer(this))
{
    ui->setupUi(this);
    // Panels 1 and 2 are stored at index panel - 1. Panel 1 is added with stretch 1 and takes the
    // spare width, while panel 2 keeps its 150-pixel minimum.
    for (int panel = 1; panel <= 2; ++panel) {
        auto *label = new QLabel(ui->SBar);
        label->setObjectName(QStringLiteral("statusPanel%1Label").arg(panel));
        label->setMinimumWidth(panel == 1 ? 200 : 150);
        ui->SBar->addWidget(label, panel == 1 ? 1 : 0);
        m_panels[size_t(panel - 1)] = label;
    }
    m_tm->setObjectName(QStringLiteral("TM"));
    // Single-shot, so each showEvent leads to one transfer attempt one second after the window
    // appears.
    m_tm->setSingleShot(true);
    m_tm->setInterval(1000);

    ConnectAction(m_tm, &QTimer::timeout, this, &TFrmFileUpDown::TMTimer);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmFileUpDown::BtnExitClick);
}

TFrmFileUpDown::~TFrmFileUpDown() = default;

QLabel *TFrmFileUpDown::PaperFileName() const
{
    return ui->PaperFileName;
}

QProgressBar *TFrmFileUpDown::GGa() const
{
    return ui->GGa;
}

QLabel *TFrmFileUpDown::statusPanel(int panel) const
{
    // A number outside 1..2 gives null, which StatusText turns into an empty string and setStatus
    // into a no-op.
    return panel >= 1 && panel <= int(m_panels.size()) ? m_panels[size_t(panel - 1)] : nullptr;
}

QString TFrmFileUpDown::StatusText(int panel) const
{
    const QLabel *label = statusPanel(panel);
    return label ? label->text() : QString();
}

void TFrmFileUpDown::setStatus(int panel, const QString &text)
{
    if (QLabel *label = statusPanel(panel))
        label->setText(text);
}

QString TFrmFileUpDown::AttachmentUrl(const QString &govNo, const QString &fileName)
{
    // Both parts are percent-encoded, so "a b.hwp" becomes "a%20b.hwp", and a "/" inside either
    // part becomes "%2F" and cannot add a path level.
    const QString path = QStringLiteral("DocMail/") + QString::fromLatin1(QUrl::toPercentEncoding(govNo)) +
                         QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    return Http::hostUrl(Http::Host::Download, path);
}

void TFrmFileUpDown::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setStatus(2, QStringLiteral("조합서버에 연결중"));
    ui->GGa->setValue(0);
    m_tm->start();
}

void TFrmFileUpDown::BtnExitClick()
{
    m_tm->stop();
    reject();
}

void TFrmFileUpDown::reject()
{
    // A running transfer is stopped first; the dialog closes when the call has returned.
    if (m_transferring) {
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

void TFrmFileUpDown::fail(const QString &message)
{
    StyledShowMessage(message, 4);
    reject();
}

void TFrmFileUpDown::TMTimer()
{
    const QString otherFailure =
        QStringLiteral("지금은 서버에서 화일을 처리할 수 가 없습니다\r\r조합 서버 연결을 "
                       "종료합니다\r\r조금후에 다시 실행하십시요");
    const QString downloadFailure =
        QStringLiteral("지금은 다운로드를 처리할 수 가 없습니다.\r\r조합 서버 연결을 "
                       "종료합니다.\r\r조금후에 다시 실행하십시요.");
    const QString fileName = ui->PaperFileName->text();
    // The name is checked before it is joined to the folder, so localFile is built only from a
    // name that passed IsPlainFileName.
    if (!IsPlainFileName(fileName)) {
        fail(otherFailure);
        return;
    }
    const QString folder = AttachmentFolder();
    const QString localFile = folder + fileName;
    // Only the download caption deletes an old copy, and when that removal fails no transfer is
    // attempted.
    if (windowTitle() == DownloadCaption && QFile::exists(localFile) && !QFile::remove(localFile)) {
        fail(otherFailure);
        return;
    }
    if (!OwnerOnly::makeOwnFolder(folder)) {
        fail(otherFailure);
        return;
    }
    // Attachments travel over HTTPS only.
    const QString url = AttachmentUrl(dealer().govNo, fileName);
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        fail(downloadFailure);
        return;
    }

    setStatus(1, QStringLiteral("전송 준비중입니다."));
    ui->GGa->setValue(0);
    handlePending();
    bool itemBegun = false;
    Http::Options options;
    // itemBegun is a local that the lambda captures by reference. The first callback sets the
    // bar's range once, and later calls only move the value.
    options.progress = [this, &itemBegun](qint64 received, qint64 total) {
        if (!itemBegun) {
            itemBegun = true;
            // An unannounced length shows a busy bar.
            ui->GGa->setRange(0,
                              total > 0 ? int(qBound(qint64(1), total / ProgressUnit, qint64(INT_MAX))) : 0);
            setStatus(1, QStringLiteral("프로그램 전송중..."));
        }
        if (ui->GGa->maximum() > 0)
            ui->GGa->setValue(int(qMin<qint64>(received / ProgressUnit, ui->GGa->maximum())));
        handlePending();
    };
    options.cancelled = [this] {
        handlePending();
        return m_stopRequested;
    };
    // Cleared just before the call, so only a stop pressed during this download counts.
    m_stopRequested = false;
    m_transferring = true;
    const Http::Result result = Http::download(url, localFile, options);
    m_transferring = false;
    // A stop that arrives when the transfer has also failed closes the dialog without the download
    // failure message.
    if (result.failure == Http::Failure::Cancelled || (m_stopRequested && !result.ok)) {
        reject();
        return;
    }
    if (!result.ok) {
        fail(downloadFailure);
        return;
    }
    setStatus(1, QStringLiteral("전송완료."));
    handlePending();
    // mrOk is the result the caller tests, and the header gives it as 1, meaning the whole file
    // arrived.
    done(mrOk);
}

QString TFrmFileUpDown::AttachmentFolder()
{
    // A per-user folder: the program's own folder is not the user's to write.
    return UserFolders::programData() + QStringLiteral("/Skin/");
}

bool TFrmFileUpDown::IsPlainFileName(const QString &name)
{
    // ".." is rejected anywhere in the name, including inside a longer name such as "a..b".
    return FileNames::isPlain(name) && !name.contains(QLatin1String(".."));
}
