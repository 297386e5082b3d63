#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace Ui {
class TFrmCarCheckIn_2020;
}
class Image;
class PhotoStage;
class QLineEdit;
class QToolButton;

// "성능입력": a car's performance-inspection record with its body-panel map, front and rear photo
// and valuation. The opener creates the window, fills its controls from the stored record and shows
// it modally; the window saves dealer records and valuations on the central database.
class TFrmCarCheckIn_2020 : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCarCheckIn_2020(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCarCheckIn_2020() override;

    void FormShow();
    void AutoGbnSelect();
    void BtnATClearClick();
    void BtnATReFreshClick();
    void BtnMTClearClick();
    void BtnMTReFreshClick();
    void RecallTargetSelect();
    void PC1Change(int index);

    // Photos: front (Img_1) and rear (Img_2).
    void Img_1DblClick(Image *picture);
    void PhotoSeekFClick(Image *picture);
    // The opener's stored photo (front for 1, rear for 2).
    void SetPhoto(int which, const QImage &photo);
    // The form, which an opener fills from the stored record.
    Ui::TFrmCarCheckIn_2020 &Form();

    void BtnSaveClick();
    void BtnExitClick();
    void BtnDataCheckClick();
    // "전송하기": sends the stored record to the safety authority.
    void BtnCarCheckSendClick();

    // Body-panel map.
    void SB1Click(QToolButton *button);
    void LBKindClick();
    void BtnCancelClick();
    QString GetCarCheckString() const;
    void MakeCarCheckDetail();
    void SetCarCheckString(const QString &value, const QString &mode);

    // Valuation page.
    void BaseInfoAmtKeyUp(QWidget *amount);
    void BtnInvestSaveClick();
    void BtnInvestDelClick();

    // The file dialog of "..사진검색.." (tests put a chooser of their own); returns the chosen path.
    using PhotoPicker = std::function<QString(QWidget *parent, const QString &filter)>;
    static void SetPhotoPicker(PhotoPicker picker);
    static QString PhotoFilter();
    // The folder of the local photo files (UserFolders::photos() unless a test names another).
    static void SetPhotoFolder(const QString &folder);
    static QString PhotoFolder();
    // The local file of the front (1) or rear (2) photo of a record.
    static QString PhotoFileName(const QString &baseNo, const QString &shopNo, const QString &carCheckNo,
                                 int which);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void fillItems();
    void loadCommonCodes();
    void PCaptionResize();
    void drawReadOnlyMarks();
    QStringList captions() const;
    void applyCaptions(const QStringList &captions);
    QList<QToolButton *> panelButtons() const;
    // The value of the control that a save procedure's argument of that name reads.
    QString value(const QString &name) const;
    // The edit of a valuation amount by its argument name.
    QLineEdit *amountEdit(const QString &name) const;
    bool photoFolderReady();
    bool stagePhotos(PhotoStage &stage);
    bool postPhotos();
    bool computeTotal(qint64 *total) const;
    bool valuationHasRecordNumber();
    QHash<QString, QVariant> directSaveValues(const QString &tableGbn) const;

    const std::unique_ptr<Ui::TFrmCarCheckIn_2020> ui;
    QToolButton *m_current = nullptr;
    bool m_shown = false;
    QString m_updCode;
};

extern TFrmCarCheckIn_2020 *FrmCarCheckIn_2020;
