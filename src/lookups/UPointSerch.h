#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"
#include "lookups/UPointSerchQueries.h"

#include <array>
#include <memory>

namespace Ui {
class TFrmPointSerCh;
}
// "포인트 이력 조회": the dealer's point bookings and register lookups of a period.
class TFrmPointSerCh : public TChildForm
{
    Q_OBJECT

public:
    // The history grid's columns (조회구분 only in association 12).
    enum Column
    {
        ColNo,
        ColIndate,
        ColAmtGbn,
        ColPrgGbn,
        ColPoint,
        ColOldCarNo,
        ColEmpName,
        ColGbn,
        ColumnCount
    };

    explicit TFrmPointSerCh(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmPointSerCh() override;

    void BtnSeekClick() override;
    void BtnPrintClick();
    void BtnExcelClick();
    void BtnExitClick();

private:
    void PCaptionResize();

    std::unique_ptr<Ui::TFrmPointSerCh> ui;
    std::array<TGridValue, ColumnCount> m_columns;
    int m_selectedRow = 1;
    QString m_reportName;
};

extern TFrmPointSerCh *FrmPointSerch;
