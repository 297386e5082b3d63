#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class TFrmCarTaxPrice;
}

// What the opening window knows of its car.
struct CarTaxPriceRequest
{
    QString carType;  // 차량형식; when empty, carName is searched
    QString carName;  // the caller's registration name
    QString yearText; // model-year or first-registration text; its first four characters pick 제작년도
    QString yymm;     // 연식 shown (disabled)
};

// Tax-base price lookup "과표금액을 확인 합니다..": finds a car in the new-car price table and shows
// its tax base for a manufacturing year, with the taxes for private and business use.
class TFrmCarTaxPrice : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCarTaxPrice(QWidget *parent = nullptr);
    ~TFrmCarTaxPrice() override;

    // Fills the inputs as an opener does and, when a type or name is given, searches at once.
    void Prepare(const CarTaxPriceRequest &request);
    // View-only: both "적용" buttons hidden, so only "종료" closes the dialog.
    void SetViewOnly(bool viewOnly);

    // The tax-base text ("과표금액") as shown.
    QString CarPriceText() const;

    void BtnSeekClick();
    void CalcTaxBase();

private:
    void FormCreate();
    void SGGridClick();
    void SGGridSelectCell(int row);
    void SGGridDrawCell(int col, int row, const QRect &rect, int state);
    void SGGridDblClickCell(int row);
    void SYYMMChange();
    void NewCarPriceKeyDown();
    void BtnApplyClick();
    void BtnExitClick();
    void SelectYear(const QString &year);

    std::unique_ptr<Ui::TFrmCarTaxPrice> ui;
    bool m_filling = false;
    bool m_loaded = false; // the opening read worked
    int m_selectRow = 1;
};

// The intake and sale windows' "과표금액찾기": shows the dialog modally; the CarPrice text on "적용",
// nothing on "종료".
std::optional<QString> ChooseCarTaxPrice(QWidget *parent, const CarTaxPriceRequest &request);

// The register lookup's "과표조회": the same dialog for viewing only; nothing is handed back.
void ShowCarTaxPrice(QWidget *parent, const CarTaxPriceRequest &request);
