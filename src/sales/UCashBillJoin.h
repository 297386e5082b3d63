#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

class CheckBox;

namespace Ui {
class TFrmCashBillJoin;
}

// The consent page before the cash-receipt registration: the service's terms of use and privacy
// policy ([cashbill] terms_file, privacy_file) and the two consents. Frees itself when closed.
class TFrmCashBillJoin : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCashBillJoin(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCashBillJoin() override;

    void CBAllClick();
    void CBInfoClick();
    void CBPopClick();
    void BtnNextClick();
    void BtnExitClick();

private:
    void consentChanged(CheckBox *other);

    const std::unique_ptr<Ui::TFrmCashBillJoin> ui;
};
