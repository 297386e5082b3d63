#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <array>
#include <memory>

class QMenu;
class QWidget;
class StringGrid;

namespace Ui {
class TFrmCustInfo;
}

// "고객관리": the dealership's customers (TBL_JH_Custom without its own row -1): search by period,
// name and deal kind, detail, new, save, delete, print and export with shortened resident numbers.
class TFrmCustInfo : public TChildForm
{
    Q_OBJECT

public:
    // The customer grid's columns.
    enum Column
    {
        ColNo,
        ColCustomGbn,
        ColCustomName,
        ColJuminNo,
        ColTel,
        ColHand,
        ColEmpName,
        ColDealType,
        ColDealDay,
        ColZipAddr,
        ColAddr,
        ColMail,
        ColFax,
        ColZip,
        ColGoodNo,
        ColBigo,
        ColShopNo,
        ColCustomNo,
        ColLawCode,
        ColumnCount
    };

    explicit TFrmCustInfo(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCustInfo() override;

    void BtnSeekClick() override;
    void BtnNewClick();
    void BtnMasterClick();
    void BtnSaveClick();
    void BtnDeleteClick();
    void BtnPrintMouseUp();
    void N74Click();
    void EXCEL1Click();
    void JusoSeekClick();
    void BtnExitClick();

    StringGrid *SGGrid() const;
    int gCustInfoRow = 1;

private:
    QString cell(const QString &field, int row) const;

    const std::unique_ptr<Ui::TFrmCustInfo> ui;

    std::array<TGridValue, ColumnCount> gCustInfoColumns;
    // The stored (enciphered) number of the customer in the detail, sent back unchanged unless the
    // number field was typed in.
    QString m_storedJumin;
    QMenu *m_pm = nullptr;
    bool m_juminTyped = false;
};

extern TFrmCustInfo *FrmCustInfo;
