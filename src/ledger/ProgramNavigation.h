#pragma once

#include "app/Navigation.h"

// The program's links between the windows of the folders: the one place that reads them all.
class ProgramNavigation : public Navigation
{
public:
    void UpgradeAtVersionGate(QWidget *parent) override;
    void UpgradeFromLogin(QWidget *parent) override;
    void OpenRecordPrint(QWidget *parent, const QHash<QString, QString> &row) override;
    void OpenInspection(TFrmSaleShop *ledger, QObject *sender) override;
    void OpenInspectionN2018071(TFrmSaleShop *ledger, QObject *sender) override;
    void IssueCashBill(TFrmSaleMg *ledger, QObject *sender) override;
    void OpenCashBillList(TFrmSaleMg *ledger) override;
    void OpenPhotoEditor(QWidget *parent, const QHash<QString, QString> &values) override;
};
