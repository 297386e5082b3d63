#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

class TCashbillService;

namespace Ui {
class TFrmCashBillMember;
}

// The cash-receipt registration of the dealership, from its profile. The password goes to the
// service only. Frees itself (and its client) when closed.
class TFrmCashBillMember : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCashBillMember(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCashBillMember() override;

    void PWDCfExit();
    void BtnSaveClick();
    void BtnExitClick();

private:
    bool passwordsDiffer();

    const std::unique_ptr<Ui::TFrmCashBillMember> ui;
    std::unique_ptr<TCashbillService> m_client;
};
