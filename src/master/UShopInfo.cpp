/*
 * Shows and saves the logged-in dealership's profile, its buyer record for dealer purchases, and
 * its photo. BtnSeekClick loads the profile into the controls and sets m_loaded; both save buttons
 * refuse to run until then. BtnSaveClick keeps the stored program password unless a new one is
 * typed; a typed one is encrypted together with the shop number and city. PhotoChosen saves the
 * chosen image as a JPG under the program data folder and records that copy in gShopPhotoFile.
 * BtnPhotoSendClick uploads the copy through UploadShopPhoto and deletes it when the upload
 * succeeds.
 */
#include "master/UShopInfo.h"
#include "ui_UShopInfo.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/PhotoFile.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/AppConfig.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "platform/UserFolders.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/Image.h"
#include "widgets/MaskEdit.h"
#include "widgets/MoneyEdit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPushButton>

QString gShopPhotoFile;
TFrmShopInfo *FrmShopInfo = nullptr;

namespace {
// Shared by both saves as the message RunAction is given for a failed action.
const QString kSaveFailed = QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요");

// The whole number of a control's value; 0 when it is not one.
int wholeNumber(const QWidget *control)
{
    // Empty or non-numeric text such as "abc" yields 0 rather than a partial number.
    bool ok = false;
    const int value = GetControlValue(control).toInt(&ok);
    return ok ? value : 0;
}
} // namespace

TFrmShopInfo::TFrmShopInfo(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmShopInfo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmShopInfo"));
    FrmShopInfo = this;
    MasterKit::anchorCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnSave, ui->BtnSeek});

    // Enter moves to the next field instead of triggering a button.
    MasterKit::enterActsAsTab(this);
    // The procedure takes numbers only: a letter is refused as it is typed.
    RestrictInput(ui->DcRate, QStringLiteral("(100(\\.0{0,4})?|[0-9]{1,2}(\\.[0-9]{0,4})?)?"),
                  QStringLiteral("채권 할인률에는 0부터 100까지의 숫자만 입력할 수 있습니다."));
    RestrictInput(ui->RegiCommi, QStringLiteral("[0-9]{0,9}"),
                  QStringLiteral("등록대행 수수료에는 999,999,999원까지의 숫자만 입력할 수 있습니다."));

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmShopInfo::BtnSeekClick);
    ConnectAction(ui->BtnSave, &QPushButton::clicked, this, &TFrmShopInfo::BtnSaveClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmShopInfo::BtnExitClick);
    ConnectAction(ui->MeipSave, &QPushButton::clicked, this, &TFrmShopInfo::MeipSaveClick);
    ConnectAction(ui->AdvSmoothButton2, &QPushButton::clicked, this, &TFrmShopInfo::AdvSmoothButton2Click);
    ConnectAction(ui->PhotoSeek, &QPushButton::clicked, this, &TFrmShopInfo::PhotoSeekClick);
    ConnectAction(ui->BtnPhotoSend, &QPushButton::clicked, this, &TFrmShopInfo::BtnPhotoSendClick);
}

TFrmShopInfo::~TFrmShopInfo()
{
    if (FrmShopInfo == this)
        FrmShopInfo = nullptr;
}

void TFrmShopInfo::BtnSeekClick()
{
    BusyCursor busy;
    ui->GovName->setText(dealer().govName);
    SqlQuery &q = DM->QryGov;
    MasterQueries::OpenShopProfile(q, dealer().govNo, dealer().shopNo);
    // When no profile is found, the controls stay as they were and m_loaded is not set.
    if (q.isEmpty()) {
        q.close();
        return;
    }
    DataSetToControls(this, q);
    // The stored password is kept here and the box is cleared, so an empty box at save time means
    // "keep the current one".
    m_storedPrgPass = q.str(QStringLiteral("PrgPass"));
    m_loaded = true;
    ui->PrgPass->clear();
    q.close();
    // For association "10", the bank account comes from the configuration and replaces the loaded
    // value.
    if (dealer().govNo == QLatin1String("10"))
        ui->BankNo->setText(AppConfig::value(QStringLiteral("shop_info"), QStringLiteral("bank_account_10")));
}

void TFrmShopInfo::BtnSaveClick()
{
    if (!m_loaded) {
        StyledShowMessage(QStringLiteral("상사 정보를 먼저 조회해 주세요."), 4);
        return;
    }
    if (!AskConfirm(QStringLiteral("수정확인"), QStringLiteral("상사 정보를 수정하시겠습니까?")))
        return;
    // An empty box resends the stored value unchanged; otherwise the shop number, city and typed
    // text are encrypted together.
    const QString typed = ui->PrgPass->text();
    const QString prgPass =
        typed.isEmpty() ? m_storedPrgPass : EncryptText(ui->ShopNo->text() + dealer().city + typed);
    const bool saved = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            MasterQueries::ShopUpValues values;
            values.tel = GetControlValue(ui->Tel);
            values.fax = GetControlValue(ui->Fax);
            values.dcRate = GetControlValue(ui->DcRate);
            values.regiCommi = GetControlValue(ui->RegiCommi);
            values.warrantyStrDay = GetControlValue(ui->WarrantyStrDay);
            values.warrantyEndDay = GetControlValue(ui->WarrantyEndDay);
            values.prgPass = prgPass;
            values.vatYn = GetControlValue(ui->VatYN);
            values.svVatYn = GetControlValue(ui->SvVatYN);
            values.topMarjin = GetControlValue(ui->TopMarjin);
            values.leftMarjin = GetControlValue(ui->LeftMarjin);
            values.rgVatYn = GetControlValue(ui->RgVatYN);
            values.maVatYn = GetControlValue(ui->MaVatYN);
            values.busiType = GetControlValue(ui->BusiType);
            values.busiItem = GetControlValue(ui->BusiItem);
            MasterQueries::ShopUp(DM->QryGov, dealer().govNo, dealer().shopNo, values);
        },
        kSaveFailed);
    // Nothing below runs after a failed save, so the globals keep their old values.
    if (!saved)
        return;
    // Remembered so that a later save with an empty box keeps this new password.
    m_storedPrgPass = prgPass;
    ui->PrgPass->clear();
    StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"), 4);
    // The margins and rates used elsewhere change only after the database accepted them.
    gTopMargin = wholeNumber(ui->TopMarjin);
    gLeftMargin = wholeNumber(ui->LeftMarjin);
    SetDealerRates(wholeNumber(ui->DcRate), wholeNumber(ui->RegiCommi));
}

void TFrmShopInfo::MeipSaveClick()
{
    if (!m_loaded) {
        StyledShowMessage(QStringLiteral("상사 정보를 먼저 조회해 주세요."), 4);
        return;
    }
    if (!AskConfirm(QStringLiteral("수정확인"),
                    QStringLiteral("매입시 상사(매수인) 정보를 수정하시겠습니까?")))
        return;
    const bool saved = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            MasterQueries::CustomValues c;
            c.customNo = QStringLiteral("-1");
            c.customName = GetControlValue(ui->CustomName);
            c.dealType = QStringLiteral("상사매입");
            c.customGbn = GetControlValue(ui->CustomGbn);
            // The resident number is sent encrypted, taken from the mask edit's saved text.
            c.juminNo = EncryptText(ui->JuminNo->savedText());
            c.tel = GetControlValue(ui->CustomTel);
            c.zip = GetControlValue(ui->CustomZip);
            c.zipAddr = GetControlValue(ui->CustomZipAddr);
            c.addr = GetControlValue(ui->CustomAddr);
            c.lawCode = GetControlValue(ui->CustomLawCode);
            MasterQueries::CustomSave(DM->QryGov, dealer().govNo, dealer().shopNo, c);
        },
        kSaveFailed);
    if (saved)
        StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"), 4);
}

void TFrmShopInfo::AdvSmoothButton2Click()
{
    // The chosen address fills the zip code, both address lines and the law code together.
    MasterKit::searchAddress(this, ui->CustomZipAddr, ui->CustomAddr, ui->CustomZip, ui->CustomLawCode);
}

QString TFrmShopInfo::PhotoCopyPath(const QString &shopNo)
{
    // For example, shop number "123" gives the program data folder + "/Skin/123.JPG".
    return UserFolders::programData() + QStringLiteral("/Skin/") + shopNo + QStringLiteral(".JPG");
}

void TFrmShopInfo::PhotoSeekClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("JPEG Files (*.JPG *.jpg);;Bmp Files (*.BMP *.bmp)"));
    if (!path.isEmpty())
        PhotoChosen(path);
}

bool TFrmShopInfo::PhotoChosen(const QString &path)
{
    QImageReader reader(path);
    // The format is read before read(), so the source's own encoding decides whether it is copied
    // or re-encoded below.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    // An unreadable file changes nothing: no copy is made and the earlier photo stays.
    if (image.isNull()) {
        StyledShowMessage(QStringLiteral("사진을 읽을 수 없습니다."), 4);
        return false;
    }
    const QString copy = PhotoCopyPath(ui->ShopNo->text());
    OwnerOnly::makeOwnFolder(QFileInfo(copy).absolutePath());
    // The earlier copy is replaced only by a complete new one.
    const bool copied =
        format == "jpeg" ? CopyFileReplacing(path, copy) : SavePhotoReplacing(image, copy, "JPG");
    if (!copied) {
        StyledShowMessage(QStringLiteral("사진을 저장할 수 없습니다."), 4);
        return false;
    }
    // The path, the preview and gShopPhotoFile change only after the copy exists.
    ui->PhotoDir->setText(path);
    ui->Photo->setPicture(QPixmap::fromImage(image));
    gShopPhotoFile = copy;
    return true;
}

void TFrmShopInfo::BtnPhotoSendClick()
{
    // An empty path means no photo was chosen since the form opened, so there is nothing to send.
    if (ui->PhotoDir->text().isEmpty())
        return;
    if (UploadShopPhoto(QStringLiteral("ins"))) {
        StyledShowMessage(QStringLiteral("등록 되었습니다."), 4);
        // After removal gShopPhotoFile still names the file, but UploadShopPhoto then returns
        // false because the file no longer exists.
        QFile::remove(gShopPhotoFile);
    } else {
        StyledShowMessage(QStringLiteral("등록이 되지 않았습니다."), 4);
    }
}

bool TFrmShopInfo::UploadShopPhoto(const QString &kind)
{
    const QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("upload")).trimmed();
    // Returns false without any request when the host is not configured or the local copy is
    // missing.
    if (host.isEmpty() || gShopPhotoFile.isEmpty() || !QFileInfo::exists(gShopPhotoFile))
        return false;
    QString url = host;
    // Trailing slashes are dropped, so "host/" gives "host/shop/photo.php" rather than a double
    // slash.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += QStringLiteral("/shop/photo.php");
    const QString fileName = dealer().shopNo + QStringLiteral(".JPG");
    QList<Http::FormPart> parts;
    // The form sends three parts: the kind text, the target file name as text, and the photo
    // itself under "file1" with that same name.
    parts.append({.name = "kind", .data = kind.toUtf8(), .filePath = {}, .fileName = {}, .contentType = {}});
    parts.append(
        {.name = "file", .data = fileName.toUtf8(), .filePath = {}, .fileName = {}, .contentType = {}});
    parts.append({.name = "file1",
                  .data = {},
                  .filePath = gShopPhotoFile,
                  .fileName = fileName,
                  .contentType = QByteArrayLiteral("application/octet-stream")});
    return Http::postMultipart(url, parts).ok;
}

void TFrmShopInfo::BtnExitClick()
{
    close();
}
