#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmPwConfirm;
}

// Asks for the sales-manager password before the sales ledger opens.
class TFrmPwConfirm : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmPwConfirm(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmPwConfirm() override;
    void BtnOkClick();

private:
    const std::unique_ptr<Ui::TFrmPwConfirm> ui;
};
