/*
 * Saves a download the embedded browser hands over, to a place the user picks. Save builds a
 * suggested path with DefaultTarget and asks for the final path, through the chooser installed by
 * setChooser or else through askWithDialog. If a path was given and the parent window still
 * exists, it opens a progress dialog wired both ways to the download, then calls accept. When
 * finished fires, the dialog is closed, the outcome is reported, and the download is deleted;
 * declining or losing the window cancels and deletes it at once instead.
 */
#include "widgets/WebDownload.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

namespace WebDownloads {
namespace {

// Runs a modal save dialog and returns the chosen path, or an empty string when the user cancels,
// picks nothing, or the dialog is destroyed during exec.
QString askWithDialog(QWidget *parent, const QString &suggested)
{
    // Made on the heap: it goes with its window when that window goes first.
    const QPointer<QFileDialog> dialog =
        new QFileDialog(parent, QStringLiteral("다른 이름으로 저장"), suggested);
    dialog->setObjectName(QStringLiteral("DownloadSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("모든 파일 (*)"));
    dialog->selectFile(suggested);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The QPointer is null when the parent took the dialog with it during exec; the empty result
    // then counts as declining.
    if (!dialog)
        return {};
    // The files are read before the manual delete, because the dialog is gone afterwards.
    const QStringList files = dialog->selectedFiles();
    delete dialog;
    return accepted && !files.isEmpty() ? files.first() : QString();
}

// While this is null, Save falls back to askWithDialog.
Chooser g_chooser = nullptr;

// Examples: 1023 gives "1023 B", 1536 gives "1.5 KB", and 3145728 gives "3.0 MB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024)
        return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

QString DefaultTarget(const QString &suggestedFileName)
{
    const QString folder = UserFolders::downloads();
    OwnerOnly::makeFolder(folder);
    QString name = FileNames::plainName(suggestedFileName);
    // An empty plain name gets a fixed fallback, so the path never ends in the folder itself.
    if (name.isEmpty())
        name = QStringLiteral("내려받은파일");
    return QDir(folder).filePath(name);
}

void setChooser(Chooser chooser)
{
    g_chooser = chooser;
}

void Save(QWidget *parent, WebDownload *download)
{
    const QString suggested = DefaultTarget(download->suggestedFileName());
    // The chooser may spin an event loop during which the parent closes; the guard shows this, and
    // the download is then cancelled.
    const QPointer<QWidget> window = parent;
    const QString path = g_chooser ? g_chooser(parent, suggested) : askWithDialog(parent, suggested);
    if (path.isEmpty() || !window) {
        download->cancel();
        download->deleteLater();
        return;
    }
    const QString name = QFileInfo(path).fileName();
    auto *progress = new QProgressDialog(parent);
    progress->setObjectName(QStringLiteral("DownloadProgress"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowTitle(QStringLiteral("파일 내려받기"));
    progress->setLabelText(name);
    progress->setCancelButtonText(QStringLiteral("취소"));
    // A 0..0 range shows a busy bar until a total is known; autoClose and autoReset off keep the
    // dialog up when the value reaches the maximum.
    progress->setRange(0, 0);
    progress->setMinimumDuration(500);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // The user may close the dialog, which deletes itself on close, before the download ends, so
    // the finished handler checks this guard.
    const QPointer<QProgressDialog> guard(progress);
    QObject::connect(progress, &QProgressDialog::canceled, download, &WebDownload::cancel);
    QObject::connect(download, &WebDownload::progressed, progress, [download, progress, name] {
        const qint64 total = download->totalBytes();
        const qint64 received = download->receivedBytes();
        if (total > 0) {
            // Whole kilobytes keep large files inside the bar's int range.
            progress->setRange(0, int(qMax<qint64>(1, total / 1024)));
            progress->setValue(int(qMin(received, total) / 1024));
        }
        progress->setLabelText(name + QStringLiteral("\n") + sizeText(received) +
                               (total > 0 ? QStringLiteral(" / ") + sizeText(total) : QString()));
    });
    QObject::connect(download, &WebDownload::finished, download, [download, guard, path] {
        if (guard) {
            // Closing the dialog reports a cancel: not to a download that has ended.
            QObject::disconnect(guard, nullptr, download, nullptr);
            guard->close();
        }
        switch (download->state()) {
        case WebDownload::State::Completed:
            OwnerOnly::restrictFile(path);
            StyledShowMessage(QStringLiteral("파일을 내려 받았습니다.\r\r") +
                              QDir::toNativeSeparators(path).toHtmlEscaped());
            break;
        case WebDownload::State::Interrupted:
            StyledShowMessage(QStringLiteral("파일을 내려 받지 못했습니다.\r\r") +
                              download->failureText().toHtmlEscaped());
            break;
        default: // cancelled by the user: nothing to say
            break;
        }
        download->deleteLater();
    });
    // Accepted only after every connection is made, so no progress or finished signal is missed.
    download->accept(path);
}

} // namespace WebDownloads
