#pragma once

#include "data/Dealer.h"
#include "records/CustomerPick.h"
#include "records/SaleCharges.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <memory>

class SqlQuery;

namespace Ui {
class TFrmSale;
}

// The sale report "매도신고" of a presented car to a buyer, or the dealer purchase "상사매입" of a
// consigned car: buyer, contract, payments, fees, insurance, hand-over and contract-form number.
// Modal, created for one deal by the dealer ledger: the ledger makes its own checks, calls SetUpDeal
// with the selected row and runs exec(), which returns 1 once the deal is saved.
class TFrmSale : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmSale(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSale() override;

    // Sets the window up for one deal from the ledger row's values by field name (the ledger query's
    // fields, RegGbn among them): the values go into the controls of the same names; then the mode's
    // captions, height and groups, the contract-number rule, the buyer (the dealership's own customer
    // -1 for a purchase), the employee of the row's ShowEmpNo, wYYMM from the register log and, for
    // the point-charging associations, the balance in the caption. Database errors pass through.
    void SetUpDeal(SaleMode mode, const QHash<QString, QString> &row);

    SaleMode Mode() const { return m_mode; }

    // "매도신고(저장)" / "상사매입처리": validates, saves through the procedures (the deal with its
    // point charge), then notifies and offers the warranty; modal result 1 after a save.
    void BtnSaveClick();
    // Puts the call of SP_JH_SaleSaveNew with the window's values and the deal's charge on query.
    void PrepareSaleSave(SqlQuery &query) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void connectControls();
    void BuyCustomerGbnChange();
    void CBJuminClick();
    void LBuyNameMouseDown();
    // The address search of the button or of leaving the road address; true when it ran and failed.
    bool JusoSeekClick(bool fromButton);
    void BuyZipaddrExit();
    void LOutShopMouseDown();
    void LOutEmpClick();
    void LOutShopSeekMouseDown();
    void SumAmounts();
    void RegiGbnClick();
    void CBConPrtClick();
    void PriceSeekClick();
    void PCaptionResize();
    bool ContractNumberAccepted();
    bool InputsValid();
    void SaveDeal();
    void AfterSave();
    void OfferWarranty();
    QString text(const char *name) const;

    const std::unique_ptr<Ui::TFrmSale> ui;
    SaleMode m_mode = SaleMode::SaleReport;
    bool m_shown = false;
    CustomerParty m_buyer;
};
