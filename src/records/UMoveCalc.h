#pragma once

#include "app/ChildForm.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TFrmMoveCalc;
}

// The transfer-cost calculator "이전비용" ("FrmMoveCalc"): tax base, acquisition tax, bond and fees of a
// used car's transfer, with the cost sheet and the customer statement. A tabbed child window.
class TFrmMoveCalc : public TChildForm
{
public:
    explicit TFrmMoveCalc(QWidget *parent = nullptr);
    ~TFrmMoveCalc() override;

    // The ledger's entry for its selected car: SeekCarName and SeekCarType take the values of those
    // names, then the search runs.
    void PrepareValues(const QHash<QString, QString> &values) override;
    // "조회".
    void BtnSeekClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void connectControls();
    void SGGridDblClick();
    void BtnCalcClick(QObject *sender);
    void RGCongChaeClick();
    void BtnCalcSumClick();
    void BtnNewClick();
    void BtnPrintClick();
    void BtnCalcPrtClick();
    void BtnMakeClick();
    void PCaptionResize();

    const std::unique_ptr<Ui::TFrmMoveCalc> ui;
    int m_selectRow = 1;
    bool m_shown = false;
};

// The calculator's form variable; null while none is open.
extern QPointer<TFrmMoveCalc> FrmMoveCalc;
