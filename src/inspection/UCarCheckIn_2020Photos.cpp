// The inspection record window's photos: picking, the folder, the files and their upload.
#include "inspection/UCarCheckIn_2020.h"
#include "ui_UCarCheckIn_2020.h"

#include "data/Context.h"
#include "inspection/UCarCheckIn_2020Private.h"
#include "lib/PhotoFile.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"
#include "widgets/Image.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace {

// One picker held for the whole program, so every window shares it. An empty picker makes
// PhotoSeekFClick fall back to the file dialog.
TFrmCarCheckIn_2020::PhotoPicker &photoPicker()
{
    static TFrmCarCheckIn_2020::PhotoPicker picker;
    return picker;
}

// An empty value means no override, and PhotoFolder returns UserFolders::photos().
QString &photoFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

using namespace CarCheckIn2020;

// ---- photos ----

void TFrmCarCheckIn_2020::SetPhotoPicker(PhotoPicker picker)
{
    // This replaces the picker for every window. Passing an empty picker brings back the standard
    // file dialog.
    photoPicker() = std::move(picker);
}

QString TFrmCarCheckIn_2020::PhotoFilter()
{
    // The files of the other system carry upper-case extensions; both cases are offered.
    return QStringLiteral("JPEG Files (*.JPG *.jpg *.jpeg *.JPEG);;Bmp Files (*.BMP *.bmp)");
}

void TFrmCarCheckIn_2020::SetPhotoFolder(const QString &folder)
{
    // Setting an empty string removes the override.
    photoFolderOverride() = folder;
}

QString TFrmCarCheckIn_2020::PhotoFolder()
{
    if (!photoFolderOverride().isEmpty())
        return photoFolderOverride();
    return UserFolders::photos();
}

// The folder is read on each call, so changing the override changes the names. For example, baseNo
// "B1", shopNo "S2", carCheckNo "77" and which 1 give "<folder>/B1_S2_77_01.jpg". Any which other
// than 1 gives the "_02.jpg" name.
QString TFrmCarCheckIn_2020::PhotoFileName(const QString &baseNo, const QString &shopNo,
                                           const QString &carCheckNo, int which)
{
    return QDir(PhotoFolder())
        .filePath(baseNo + QLatin1Char('_') + shopNo + QLatin1Char('_') + carCheckNo +
                  (which == 1 ? QStringLiteral("_01.jpg") : QStringLiteral("_02.jpg")));
}

void TFrmCarCheckIn_2020::Img_1DblClick(Image *picture)
{
    // A double-click toggles the picture. A shown picture is cleared, and stagePhotos removes its
    // file at the next save. An empty picture opens the picker.
    if (picture->hasPicture())
        picture->clearPicture();
    else
        PhotoSeekFClick(picture);
}

void TFrmCarCheckIn_2020::PhotoSeekFClick(Image *picture)
{
    const QString path = photoPicker()
                             ? photoPicker()(this, PhotoFilter())
                             : QFileDialog::getOpenFileName(this, QString(), QString(), PhotoFilter());
    // A cancelled pick returns an empty path and changes nothing.
    if (path.isEmpty())
        return;
    const QImage photo(path);
    // The file is decoded before anything changes, so a file that cannot be read leaves both the
    // picture and its path as they were.
    if (photo.isNull()) {
        message(QStringLiteral("사진 파일을 읽을 수 없습니다..\r\r") + path.toHtmlEscaped());
        return;
    }
    // Img_1's path goes to PhotoFDir and any other picture's path goes to PhotoBDir.
    picture->setPicture(QPixmap::fromImage(photo));
    (picture == ui->Img_1 ? ui->PhotoFDir : ui->PhotoBDir)->setText(path);
}

void TFrmCarCheckIn_2020::SetPhoto(int which, const QImage &photo)
{
    // which 1 is Img_1 and any other value is Img_2. A null image clears the picture instead of
    // setting an empty one.
    Image *picture = which == 1 ? ui->Img_1 : ui->Img_2;
    if (photo.isNull())
        picture->clearPicture();
    else
        picture->setPicture(QPixmap::fromImage(photo));
}

// Step 3 of the save, before the question: false (with the message shown) when the photo folder
// cannot take the files.
bool TFrmCarCheckIn_2020::photoFolderReady()
{
    const QString folder = PhotoFolder();
    // The folder is accepted only when OwnerOnly::makeOwnFolder succeeds for it and the folder is
    // writable.
    if (OwnerOnly::makeOwnFolder(folder) && QFileInfo(folder).isWritable())
        return true;
    message(QStringLiteral("사진 폴더에 저장할 수 없습니다..\r\r") + folder.toHtmlEscaped());
    return false;
}

// After the confirmation: the coming photo files of the record written from the pictures, always
// as JPEG, into stage, which puts them in place (and removes the file of a picture taken off) once the
// record is stored. False (with the message shown) when the folder cannot take them.
bool TFrmCarCheckIn_2020::stagePhotos(PhotoStage &stage)
{
    const QString folder = PhotoFolder();
    // CBPhoto is rebuilt so that its item index matches the photo number. Item 0 is blank, and
    // items 1 and 2 hold each photo's file name, or blank when there is none. postPhotos reads
    // items 1 and 2.
    ui->CBPhoto->clear();
    ui->CBPhoto->addItem(QString());
    // Each position of this two-character flag is one photo: '1' means staged, '0' means none.
    // With only Img_2 shown, the flag ends as "01".
    QString flag = QStringLiteral("00");
    const QString base = ui->BaseNo->text().trimmed();
    const QString no = ui->CarCheckNo->text().trimmed();
    for (int which : {1, 2}) {
        const QString file = PhotoFileName(base, dealer().shopNo, no, which);
        Image *picture = which == 1 ? ui->Img_1 : ui->Img_2;
        if (picture->hasPicture()) {
            // The image is converted to RGB32 so the JPEG writer gets an image without alpha. It
            // is written at quality 90.
            if (!stage.Stage(picture->picture().toImage().convertToFormat(QImage::Format_RGB32), file, "JPEG",
                             90)) {
                // Discard drops whatever was already staged, such as photo 1 when photo 2 fails.
                stage.Discard();
                message(QStringLiteral("사진 폴더에 저장할 수 없습니다..\r\r") + folder.toHtmlEscaped());
                return false;
            }
            flag[which - 1] = QLatin1Char('1');
            ui->CBPhoto->addItem(file);
        } else {
            // A missing picture stages the removal of its file, so a photo the user took off
            // disappears from the folder once the record is stored.
            stage.StageRemoval(file);
            ui->CBPhoto->addItem(QString());
        }
    }
    ui->PhotoFlag->setText(flag);
    return true;
}

bool TFrmCarCheckIn_2020::postPhotos()
{
    const QString flag = ui->PhotoFlag->text();
    // These form fields are always sent. wCarCheckNo joins the trimmed BaseNo and CarCheckNo with
    // '_', the same key the photo file names begin with.
    QList<Http::FormPart> parts{
        {"wCarCheckNo",
         (ui->BaseNo->text().trimmed() + QLatin1Char('_') + ui->CarCheckNo->text().trimmed()).toUtf8(),
         {},
         {},
         {}},
        {"wCompanyCode", dealer().shopNo.toUtf8(), {}, {}, {}},
        {"wPhotoFlag", flag.toUtf8(), {}, {}, {}}};
    QStringList sent;
    for (int i = 1; i <= 2; ++i) {
        // The count check covers a CBPhoto that stagePhotos has not filled, which yields no file.
        const QString file = i < ui->CBPhoto->count() ? ui->CBPhoto->itemText(i) : QString();
        const QByteArray name = "upFile" + QByteArray::number(i);
        // A file is attached only when its name is set, it exists on disk, and its flag position
        // is '1'.
        if (!file.isEmpty() && QFile::exists(file) && flag.size() >= i &&
            flag.at(i - 1) == QLatin1Char('1')) {
            parts.append({name, {}, file, QFileInfo(file).fileName(), "application/octet-stream"});
            sent.append(file);
        } else {
            // An empty part with the same name is sent, so the request always carries both upFile1
            // and upFile2.
            parts.append({name, {}, {}, {}, {}});
        }
    }
    const QString url = Http::hostUrl(Http::Host::Photo, u"/carcheck/carcheck_up_proc_cs.html");
    const Http::Result result = Http::postMultipart(url, parts);
    // On failure the files stay on disk and the failure is logged with its URL.
    if (!result.ok) {
        Http::logFailure(QStringLiteral("photo upload"), url, result);
        return false;
    }
    // Only after an accepted upload are the sent local copies deleted.
    for (const QString &file : sent)
        QFile::remove(file);
    return true;
}
