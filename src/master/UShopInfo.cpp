#include "master/UShopInfo.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/UJuso.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/AppConfig.h"
#include "platform/BusyCursor.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

QString gShopPhotoFile;
TFrmShopInfo *FrmShopInfo = nullptr;

namespace {
const QString kDayMask = QStringLiteral("####-##-##;0;_");
const QString kJuminMask = QStringLiteral("######-#######;1;_");
const QString kSaveFailed = QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요");

QString htmlFont(const QString &text)
{
    return QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>");
}

// The whole number of a control's value; 0 when it is not one.
int wholeNumber(const QWidget *control)
{
    bool ok = false;
    const int value = GetControlValue(control).toInt(&ok);
    return ok ? value : 0;
}

Edit *edit(const char *name, bool readOnly)
{
    auto *e = new Edit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

MaskEdit *maskEdit(const char *name, const QString &mask, bool readOnly)
{
    auto *e = new MaskEdit;
    e->setObjectName(QLatin1String(name));
    e->setEditMask(mask);
    e->setReadOnly(readOnly);
    return e;
}

ComboBox *combo(const char *name, const QStringList &items)
{
    auto *c = new ComboBox;
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}
} // namespace

TFrmShopInfo::TFrmShopInfo(QWidget *parent) : TChildForm(parent)
{
    setObjectName(QStringLiteral("FrmShopInfo"));
    FrmShopInfo = this;
    BtnSeek = MasterKit::makeButton(this, "BtnSeek", QStringLiteral("조회"));
    BtnSave = MasterKit::makeButton(this, "BtnSave", QStringLiteral("상사정보저장"), 100);
    BtnExit = MasterKit::makeButton(this, "BtnExit", QStringLiteral("종료"));
    PCaption = MasterKit::makeCaption(this, QStringLiteral("상사관리"), {BtnExit, BtnSave, BtnSeek});

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(PCaption);
    auto *body = new QGridLayout;
    body->setContentsMargins(6, 6, 6, 6);
    root->addLayout(body, 1);

    // 기본정보 (read-only)
    auto *basic = new QGroupBox(QStringLiteral("기본정보"));
    auto *b = new QGridLayout(basic);
    int r = 0;
    MasterKit::addField(b, r, 0, QStringLiteral("관할시도"), edit("Area", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("소속조합"), edit("GovName", true));
    MasterKit::addField(b, r, 0, QStringLiteral("소속지부"), edit("GovSubName", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("단지명"), edit("DanjiName", true));
    MasterKit::addField(b, r, 0, QStringLiteral("상사코드"), edit("ShopNo", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("상사약명"), edit("ShopShortName", true));
    MasterKit::addField(b, r, 0, QStringLiteral("상사정식명"), edit("ShopName", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("PRG IDd"), edit("PrgID", true));
    MasterKit::addField(b, r, 0, QStringLiteral("설치일"), maskEdit("LedgerYear", kDayMask, false));
    MasterKit::addField(b, r++, 1, QStringLiteral("영업상태"), edit("State", true));
    MasterKit::addField(b, r, 0, QStringLiteral("폐업일"), maskEdit("EndDay", kDayMask, true));
    MasterKit::addField(b, r++, 1, QStringLiteral("사업구분"), edit("ShopGbn", true));
    MasterKit::addField(b, r, 0, QStringLiteral("사업자번호"),
                        maskEdit("WorkNo", QStringLiteral("###-##-#####;0;_"), true));
    MasterKit::addField(b, r++, 1, QStringLiteral("법인번호"),
                        maskEdit("CorporateNo", QStringLiteral("######-#######;0;_"), true));
    MasterKit::addField(b, r, 0, QStringLiteral("허가번호"),
                        maskEdit("PermitNo", QStringLiteral("##-####-######;0;_"), true));
    MasterKit::addField(b, r++, 1, QStringLiteral("허가일자"), maskEdit("StartDay", kDayMask, true));
    MasterKit::addField(b, r, 0, QStringLiteral("대표명"), edit("TopName", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("주민번호"), maskEdit("TopJuminNo", kJuminMask, true));
    MasterKit::addField(b, r, 0, QStringLiteral("조합직책"), edit("Position", true));
    MasterKit::addField(b, r++, 1, QStringLiteral("우편번호"), edit("Zip", true));
    MasterKit::addField(b, r, 0, QStringLiteral("상세주소"), edit("ZipAddr", true));
    MasterKit::addField(b, r++, 1, QString(), edit("Addr", true));
    auto *point = new MoneyEdit;
    point->setObjectName(QStringLiteral("TotalPoint"));
    point->setReadOnly(true);
    MasterKit::addField(b, r, 0, QStringLiteral("잔여 포인트"), point);
    MasterKit::addField(b, r++, 1, QStringLiteral("충전계좌"), edit("BankNo", true));
    body->addWidget(basic, 0, 0, 2, 1);

    // 사용자 수정정보
    auto *own = new QGroupBox(QStringLiteral("사용자 수정정보"));
    auto *o = new QGridLayout(own);
    r = 0;
    MasterKit::addField(o, r, 0, QStringLiteral("전화번호"), edit("Tel", false));
    MasterKit::addField(o, r++, 1, QStringLiteral("FAX 번호"), edit("Fax", false));
    MasterKit::addField(o, r, 0, QStringLiteral("채권 할인률 (%)"), edit("DcRate", false));
    MasterKit::addField(o, r++, 1, QStringLiteral("등록대행 수수료 (원)"), edit("RegiCommi", false));
    MasterKit::addField(o, r, 0, QStringLiteral("인허가보증보험기간 부터"),
                        maskEdit("WarrantyStrDay", kDayMask, false));
    MasterKit::addField(o, r++, 1, QStringLiteral("까지"), maskEdit("WarrantyEndDay", kDayMask, false));
    PrgPass = edit("PrgPass", false);
    PrgPass->setEchoMode(QLineEdit::Password);
    MasterKit::addField(o, r++, 0, QStringLiteral("프로그램 사용암호"), PrgPass);
    MasterKit::addField(o, r, 0, QStringLiteral("번호판 관리 담당자"), edit("AdvEdit23", false));
    MasterKit::addField(o, r++, 1, QStringLiteral("판매실적 기본 알선수수료 (%)"), edit("AdvEdit24", false));
    body->addWidget(own, 0, 1);

    // 세금계산서 관련정보 and 인쇄용지 여백조정
    auto *vat = new QGroupBox(QStringLiteral("세금계산서 관련정보"));
    auto *v = new QGridLayout(vat);
    const QStringList yn = {QStringLiteral("Y"), QStringLiteral("N")};
    r = 0;
    MasterKit::addField(v, r, 0, QStringLiteral("차량가액 부가세포함 여부"), combo("VatYN", yn));
    MasterKit::addField(v, r++, 1, QStringLiteral("수수료 부가세포함 여부"), combo("SvVatYN", yn));
    MasterKit::addField(v, r, 0, QStringLiteral("세금계산서 등록대행료 포함"), combo("RgVatYN", yn));
    MasterKit::addField(v, r++, 1, QStringLiteral("세금계산서 관리비 포함"), combo("MaVatYN", yn));
    MasterKit::addField(v, r, 0, QStringLiteral("세금계산서 업태"), edit("BusiType", false));
    MasterKit::addField(v, r++, 1, QStringLiteral("종 목"), edit("BusiItem", false));
    MasterKit::addField(v, r, 0, QStringLiteral("상단여백"), edit("TopMarjin", false));
    MasterKit::addField(v, r++, 1, QStringLiteral("좌측여백"), edit("LeftMarjin", false));
    v->addWidget(
        new QLabel(QStringLiteral("※ 숫자 크기가 커지면 서식안의 내용이 아래쪽 과 오른쪽으로 이동합니다.")),
        r++, 0, 1, 4);
    v->addWidget(new QLabel(QStringLiteral("(  -값을 입력하면 위로 이동 합니다.)")), r++, 0, 1, 4);
    MasterKit::addField(v, r, 0, QStringLiteral("업무통보 사용여부"), edit("SMSYN", true));
    MasterKit::addField(v, r++, 1, QStringLiteral("핸드폰번호"), edit("SMSHand", true));
    MasterKit::addField(v, r, 0, QStringLiteral("포인트확인"), edit("AdvEdit25", true));
    auto *charge = MasterKit::makeButton(vat, "AdvSmoothButton1", QStringLiteral("충전"));
    v->addWidget(charge, r++, 2);
    v->addWidget(new QLabel(QStringLiteral(
                     "※ 자상사 혹은 타상사에서 매도신고시에 지정한 핸드폰으로 내역을 통보 합니다.")),
                 r++, 0, 1, 4);
    v->addWidget(new QLabel(QStringLiteral(" 유료(포인트 충전)로 이용하여 1회 통보에 10 포인트 차감.")), r++,
                 0, 1, 4);
    body->addWidget(vat, 1, 1);

    // The dealership as buyer of its own purchases.
    auto *buyer = new QGroupBox;
    auto *m = new QGridLayout(buyer);
    r = 0;
    MasterKit::addField(m, r, 0, QStringLiteral("사업자구분"),
                        combo("CustomGbn", {QStringLiteral("개인"), QStringLiteral("법인")}));
    MasterKit::addField(m, r++, 1, QStringLiteral("매수인명"), edit("CustomName", false));
    MasterKit::addField(m, r, 0, QStringLiteral("주민번호"), maskEdit("JuminNo", kJuminMask, false));
    MasterKit::addField(m, r++, 1, QStringLiteral("전화번호"), edit("CustomTel", false));
    MasterKit::addField(m, r, 0, QStringLiteral("우편번호"), edit("CustomZip", false));
    MasterKit::addField(m, r++, 1, QString(), edit("CustomZipAddr", false));
    MasterKit::addField(m, r, 0, QStringLiteral("상세주소"), edit("CustomAddr", false));
    AdvSmoothButton2 = MasterKit::makeButton(buyer, "AdvSmoothButton2", QStringLiteral("주소검색"));
    m->addWidget(AdvSmoothButton2, r++, 2);
    MasterKit::addField(m, r, 0, QStringLiteral("법정동코드"), edit("CustomLawCode", true));
    MasterKit::addField(m, r++, 1, QString(), edit("CustomLawAddr", true));
    MeipSave =
        MasterKit::makeButton(buyer, "MeipSave", QStringLiteral("상사매입시 상사정보 수정(저장)"), 220);
    m->addWidget(MeipSave, r++, 0, 1, 4);
    body->addWidget(buyer, 2, 0);

    // Photo
    auto *photo = new QGroupBox(QStringLiteral("상사사진"));
    auto *p = new QGridLayout(photo);
    PhotoDir = edit("PhotoDir", false);
    PhotoDir->setEnabled(false);
    PhotoSeek = MasterKit::makeButton(photo, "PhotoSeek", QStringLiteral("..찾아보기.."), 90);
    BtnPhotoSend = MasterKit::makeButton(photo, "BtnPhotoSend", QStringLiteral("...사진등록..."), 100);
    Photo = new Image;
    Photo->setObjectName(QStringLiteral("Photo"));
    Photo->setFixedSize(240, 160);
    Photo->setScaledContents(true);
    p->addWidget(PhotoDir, 0, 0);
    p->addWidget(PhotoSeek, 0, 1);
    p->addWidget(BtnPhotoSend, 0, 2);
    p->addWidget(Photo, 1, 0, 1, 3);
    body->addWidget(photo, 2, 1);

    MasterKit::enterActsAsTab(this);

    connect(BtnSeek, &QPushButton::clicked, this, &TFrmShopInfo::BtnSeekClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmShopInfo::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmShopInfo::BtnExitClick);
    connect(MeipSave, &QPushButton::clicked, this, &TFrmShopInfo::MeipSaveClick);
    connect(AdvSmoothButton2, &QPushButton::clicked, this, &TFrmShopInfo::AdvSmoothButton2Click);
    connect(PhotoSeek, &QPushButton::clicked, this, &TFrmShopInfo::PhotoSeekClick);
    connect(BtnPhotoSend, &QPushButton::clicked, this, &TFrmShopInfo::BtnPhotoSendClick);
}

TFrmShopInfo::~TFrmShopInfo()
{
    if (FrmShopInfo == this)
        FrmShopInfo = nullptr;
}

template<class T> T *TFrmShopInfo::field(const char *name)
{
    return findChild<T *>(QLatin1String(name));
}

void TFrmShopInfo::BtnSeekClick()
{
    BusyCursor busy;
    SqlQuery &q = DM->QryGov;
    MasterQueries::OpenShopProfile(q, gGovNo, gShopNo);
    if (q.isEmpty()) {
        q.close();
        return;
    }
    DataSetToControls(this, q);
    m_storedPrgPass = q.str(QStringLiteral("PrgPass"));
    m_loaded = true;
    PrgPass->clear();
    q.close();
    if (gGovNo == QLatin1String("10"))
        field<Edit>("BankNo")->setText(
            AppConfig::value(QStringLiteral("shop_info"), QStringLiteral("bank_account_10")));
}

void TFrmShopInfo::BtnSaveClick()
{
    if (!m_loaded) {
        StyledShowMessage(QStringLiteral("상사 정보를 먼저 조회해 주세요."), 4);
        return;
    }
    if (DM->MessageDialogOpen(QStringLiteral("수정확인"),
                              htmlFont(QStringLiteral("상사 정보를 수정하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    const QString typed = PrgPass->text();
    const QString prgPass =
        typed.isEmpty() ? m_storedPrgPass : EncryptText(field<Edit>("ShopNo")->text() + gCity + typed);
    const bool saved = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            MasterQueries::ShopUpValues values;
            values.tel = GetControlValue(field<QWidget>("Tel"));
            values.fax = GetControlValue(field<QWidget>("Fax"));
            values.dcRate = GetControlValue(field<QWidget>("DcRate"));
            values.regiCommi = GetControlValue(field<QWidget>("RegiCommi"));
            values.warrantyStrDay = GetControlValue(field<QWidget>("WarrantyStrDay"));
            values.warrantyEndDay = GetControlValue(field<QWidget>("WarrantyEndDay"));
            values.prgPass = prgPass;
            values.vatYn = GetControlValue(field<QWidget>("VatYN"));
            values.svVatYn = GetControlValue(field<QWidget>("SvVatYN"));
            values.topMarjin = GetControlValue(field<QWidget>("TopMarjin"));
            values.leftMarjin = GetControlValue(field<QWidget>("LeftMarjin"));
            values.rgVatYn = GetControlValue(field<QWidget>("RgVatYN"));
            values.maVatYn = GetControlValue(field<QWidget>("MaVatYN"));
            values.busiType = GetControlValue(field<QWidget>("BusiType"));
            values.busiItem = GetControlValue(field<QWidget>("BusiItem"));
            MasterQueries::ShopUp(DM->QryGov, gGovNo, gShopNo, values);
        },
        kSaveFailed);
    if (!saved)
        return;
    m_storedPrgPass = prgPass;
    PrgPass->clear();
    StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"), 4);
    gTopMargin = wholeNumber(field<QWidget>("TopMarjin"));
    gLeftMargin = wholeNumber(field<QWidget>("LeftMarjin"));
    gDcRate = wholeNumber(field<QWidget>("DcRate"));
    gRegiCommi = wholeNumber(field<QWidget>("RegiCommi"));
}

void TFrmShopInfo::MeipSaveClick()
{
    if (!m_loaded) {
        StyledShowMessage(QStringLiteral("상사 정보를 먼저 조회해 주세요."), 4);
        return;
    }
    if (DM->MessageDialogOpen(QStringLiteral("수정확인"),
                              htmlFont(QStringLiteral("매입시 상사(매수인) 정보를 수정하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    const bool saved = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            MasterQueries::CustomValues c;
            c.customNo = QStringLiteral("-1");
            c.customName = GetControlValue(field<QWidget>("CustomName"));
            c.dealType = QStringLiteral("상사매입");
            c.customGbn = GetControlValue(field<QWidget>("CustomGbn"));
            c.juminNo = EncryptText(field<MaskEdit>("JuminNo")->savedText());
            c.tel = GetControlValue(field<QWidget>("CustomTel"));
            c.zip = GetControlValue(field<QWidget>("CustomZip"));
            c.zipAddr = GetControlValue(field<QWidget>("CustomZipAddr"));
            c.addr = GetControlValue(field<QWidget>("CustomAddr"));
            c.lawCode = GetControlValue(field<QWidget>("CustomLawCode"));
            MasterQueries::CustomSave(DM->QryGov, gGovNo, gShopNo, c);
        },
        kSaveFailed);
    if (saved)
        StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"), 4);
}

void TFrmShopInfo::AdvSmoothButton2Click()
{
    TFrmJuso juso(this);
    juso.RodAddr()->setText(field<Edit>("CustomZipAddr")->text());
    if (juso.exec() != mrOk)
        return;
    field<Edit>("CustomZipAddr")->setText(juso.Juso1);
    field<Edit>("CustomAddr")->setText(juso.Juso2.trimmed());
    field<Edit>("CustomZip")->setText(juso.Juso3);
    field<Edit>("CustomLawCode")->setText(juso.LawCode1);
}

QString TFrmShopInfo::PhotoCopyPath(const QString &shopNo)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Skin/") +
           shopNo + QStringLiteral(".JPG");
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
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        StyledShowMessage(QStringLiteral("사진을 읽을 수 없습니다."), 4);
        return false;
    }
    const QString copy = PhotoCopyPath(field<Edit>("ShopNo")->text());
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::remove(copy);
    bool copied = false;
    if (format == "jpeg")
        copied = QFile::copy(path, copy);
    else
        copied = image.save(copy, "JPG");
    if (!copied) {
        StyledShowMessage(QStringLiteral("사진을 저장할 수 없습니다."), 4);
        return false;
    }
    PhotoDir->setText(path);
    Photo->setPicture(QPixmap::fromImage(image));
    gShopPhotoFile = copy;
    return true;
}

void TFrmShopInfo::BtnPhotoSendClick()
{
    if (PhotoDir->text().isEmpty())
        return;
    if (UploadShopPhoto(QStringLiteral("ins"))) {
        StyledShowMessage(QStringLiteral("등록 되었습니다."), 4);
        QFile::remove(gShopPhotoFile);
    } else {
        StyledShowMessage(QStringLiteral("등록이 되지 않았습니다."), 4);
    }
}

bool TFrmShopInfo::UploadShopPhoto(const QString &kind)
{
    const QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("upload")).trimmed();
    if (host.isEmpty() || gShopPhotoFile.isEmpty() || !QFileInfo::exists(gShopPhotoFile))
        return false;
    QString url = host;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += QStringLiteral("/shop/photo.php");
    const QString fileName = gShopNo + QStringLiteral(".JPG");
    QList<Http::FormPart> parts;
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
