#pragma once

#include "data/Dealer.h"
#include "sales/SaleMgFigures.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class TFrmSaleMg;

namespace Ui {
class TFrmSaleMgDetail;
}

// The entry detail of one sales-management ledger row: the car data, the computed VAT and totals,
// and what the dealer completes by hand, saved through SP_JH_SaleMgDetail_Save.
class TFrmSaleMgDetail : public QDialog, public DealerView
{
    Q_OBJECT

public:
    TFrmSaleMgDetail(TFrmSaleMg *ledger, bool purchaseBook, const QString &syncNo);
    ~TFrmSaleMgDetail() override;

    // Loads the row and works out the figures; false when the row is not there.
    bool Fill();
    // The detail's figures from what the edits and the stored row hold.
    DetailValues Values() const;
    void BtnSaveClick();
    void BtnExitClick();
    void ShopFeeExit(QWidget *edit);
    void LMeipEmpMouseDown();
    void LSaleEmpMouseDown();
    void SaleSyncClick();
    void BuySYNCClick();
    void BtnBuySendClick();
    void BtnSaleSendClick();
    // What the cash-receipt issue of BtnBuySend and BtnSaleSend takes from the window, by field: texts
    // trimmed, amounts without separators, a number input left unfilled empty.
    QHash<QString, QString> CashBillValues() const;
    void TPager1Change(int index);
    // The 52 values of the save, in the procedure's order.
    QList<QVariant> SaveValues();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The amount and evidence edits of each cost item, in the order of CostItemNames.
    struct CostEdits
    {
        QLineEdit *amount;
        QComboBox *evidence;
    };
    std::array<CostEdits, CostItemCount> costEdits() const;
    // The seventeen amount edits that select their text on a click.
    std::array<QLineEdit *, 17> amountEdits() const;
    // The amount an edit holds (0 when empty, no number or no edit).
    static qint64 amount(const QWidget *edit);
    void setAmount(QLineEdit *edit, qint64 value);
    void hideTag(int tag);
    void applyFigures();
    void pickEmployee(bool seller);
    bool loadParty(bool seller);
    bool cashFlag(const char *column);
    void placeButtons();

    const std::unique_ptr<Ui::TFrmSaleMgDetail> ui;
    TFrmSaleMg *m_ledger;
    bool m_purchase;
    QString m_syncNo;
    std::optional<qint64> m_storedSaleTax;
    bool m_picking = false;
};

extern TFrmSaleMgDetail *FrmSaleMgDetail;
