#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmShopChange;
}

// Switches the running program to another dealership of the same dealer complex.
class TFrmShopChange : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmShopChange(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmShopChange() override;

    // Dealers never offered by the switch.
    static const QStringList &ExcludedShopNos();

    void BtnOkClick();
    void LShopNameMouseDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const std::unique_ptr<Ui::TFrmShopChange> ui;
};
