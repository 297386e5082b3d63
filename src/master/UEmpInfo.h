#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <QColor>
#include <array>
#include <memory>

class QMenu;
class QPushButton;
class QWidget;
class StringGrid;

namespace Ui {
class TFrmEmpInfo;
}

// "사원관리": the dealership's employees as the association registers them, with the current card
// and guarantors, colour warnings of retired staff and of cards, guarantees and dealer insurance
// running out; for associations 11 and 99 the listing ads of an employee can be hidden or shown
// again.
class TFrmEmpInfo : public TChildForm
{
    Q_OBJECT

public:
    // The staff grid's columns, from column 0.
    enum Column
    {
        ColEmpNo,
        ColEmpName,
        ColMobileNum,
        ColInDay,
        ColLicenseNo,
        ColLiEndDay,
        ColRetireDay,
        ColPosition,
        ColEmpJob,
        ColJuminNo,
        ColPhoneNum,
        ColRetireGbn,
        ColWarrantyEndDay,
        ColWarrantyGbn,
        ColZipAddr,
        ColAddr,
        ColEmail,
        ColRetireReason,
        ColDriveNo,
        ColIssueDay,
        ColLiStrDay,
        ColInsureStrDay,
        ColInsureEndDay,
        ColWarrantyCompany,
        ColShopNo,
        ColZip,
        ColTelLine,
        ColWa1Name,
        ColWa1JuminNo,
        ColWa1StrDay,
        ColWa1EndDay,
        ColWa1Tel,
        ColWa1Zip,
        ColWa1ZipAddr,
        ColWa1Addr,
        ColWa2Name,
        ColWa2JuminNo,
        ColWa2StrDay,
        ColWa2EndDay,
        ColWa2Tel,
        ColWa2Zip,
        ColWa2ZipAddr,
        ColWa2Addr,
        ColRetireReasonHidden,
        ColWarrantyStrDay,
        ColumnCount
    };

    explicit TFrmEmpInfo(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmEmpInfo() override;
    // The job list.
    void Load() override;

    void BtnSeekClick() override;
    void BtnMasterClick();
    void N1Click();
    void EXCEL1Click();
    void N2Click();
    void N3Click();
    void BtnExitClick();

    // The brush and font of a data row as the grid paints it (selection not counted).
    struct RowColors
    {
        QColor brush;
        QColor font;
    };
    RowColors RowColorsOf(int row) const;
    // The colour rules: the first that matches wins.
    static RowColors RowColorsFor(const QString &govNo, const QString &retireDay, const QString &retireGbn,
                                  const QString &liEndDay, const QString &warrantyEndDay,
                                  const QString &insureEndDay, const QString &limit30,
                                  const QString &limit15);

    StringGrid *SGGrid() const;
    QMenu *PmDemoYN;
    int gEmpInfoRow = 1;
    QString gExpiryLimit30;
    QString gExpiryLimit15;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setDemoUse(bool show);
    void selectRow(int row);
    void SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    QString cell(const QString &field, int row) const;

    const std::unique_ptr<Ui::TFrmEmpInfo> ui;

    std::array<TGridValue, ColumnCount> gEmpInfoColumns;
};

extern TFrmEmpInfo *FrmEmpInfo;
