#pragma once

#include "app/ChildForm.h"

#include <QString>
#include <memory>

namespace Ui {
class TFrmShopInfo;
}

// The path of the local copy of the dealership photo (per-user data folder, Skin/<ShopNo>.JPG);
// empty until a photo was chosen.
extern QString gShopPhotoFile;

// "상사관리": the dealership's profile as its association keeps it, the parts the dealer changes
// (contacts, rates, margins, program password, tax-invoice switches), the dealership's own buyer row
// (customer -1) and its photo.
class TFrmShopInfo : public TChildForm
{
    Q_OBJECT

public:
    explicit TFrmShopInfo(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmShopInfo() override;

    // Loads the profile, the buyer row and the point balance.
    void BtnSeekClick() override;
    void BtnSaveClick();
    void MeipSaveClick();
    void AdvSmoothButton2Click();
    // Asks for a photo file and takes it (PhotoChosen).
    void PhotoSeekClick();
    // Shows the chosen photo and makes the local copy (a BMP is stored as JPEG); false and a message
    // when the file is no picture.
    bool PhotoChosen(const QString &path);
    void BtnPhotoSendClick();
    // Posts the local copy to [hosts] upload "/shop/photo.php"; true when a 2xx reply came back.
    bool UploadShopPhoto(const QString &kind);
    void BtnExitClick();

    // Where the local copy of a dealer's photo is kept.
    static QString PhotoCopyPath(const QString &shopNo);

private:
    const std::unique_ptr<Ui::TFrmShopInfo> ui;

    bool m_loaded = false;
    QString m_storedPrgPass; // the enciphered password the search read; never shown
};

extern TFrmShopInfo *FrmShopInfo;
