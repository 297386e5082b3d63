#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <array>
#include <memory>

class StringGrid;

namespace Ui {
class TFrmShopEmpSeek;
}

// "타상사/사원조회": other dealerships in business, or the current staff of other dealerships, in the
// user's own association or in all of them. Associations 11 and 99 also see each employee's card
// expiry, with a warning colour.
class TFrmShopEmpSeek : public TChildForm
{
    Q_OBJECT

public:
    // The grid's columns when it lists dealers, from column 0.
    enum DealerColumn
    {
        DColNo,
        DColSido,
        DColArea,
        DColShopName,
        DColState,
        DColGbn,
        DColBizNo,
        DColTopName,
        DColTel,
        DColFax,
        DColAddr,
        DealerColumnCount
    };
    // The grid's columns when it lists employees.
    enum EmployeeColumn
    {
        EColNo,
        EColSido,
        EColArea,
        EColShopName,
        EColState,
        EColGbn,
        EColTopName,
        EColTel,
        EColEmpName,
        EColLicenseNo,
        EColMobile,
        EColInDay,
        EColEndDay,
        EColEmpJob,
        EColPosition,
        EmployeeColumnCount
    };

    explicit TFrmShopEmpSeek(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmShopEmpSeek() override;
    // The area list of the dealer's city.
    void Load() override;

    // The dealer search (sender BtnSangSeek) or the employee search (any other sender).
    void BtnSangSeekClick(QObject *sender);
    void BtnNewClick();
    void BtnExitClick();
    // Whether a data row is painted in the card-expiry warning colour.
    bool IsCardWarned(int row) const;

    StringGrid *SGGrid() const;
    int gShopEmpSeekRow = 1;
    QString gShopEmpSeekLimit;

private:
    void SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state);

    const std::unique_ptr<Ui::TFrmShopEmpSeek> ui;

    std::array<TGridValue, 16> gShopEmpSeekColumns;
};

extern TFrmShopEmpSeek *FrmShopEmpSeek;
