#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmCalcMake;
}

// The cost statement "이전비내역서입력": the user types a customer's transfer costs and what the
// customer paid, and prints the statement with the balance. Nothing is handed in or stored.
class TFrmCalcMake : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCalcMake(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCalcMake() override;

    // SumAmt and BalanceAmt from the amounts (the tax base is never summed).
    void CarPrice1Exit();
    // BalanceAmt only.
    void InAmtExit();
    // "내역서인쇄".
    void BtnPrintClick();

private:
    void FormCreate();
    void PCaptionResize();

    const std::unique_ptr<Ui::TFrmCalcMake> ui;
    QString m_reportName;
};
