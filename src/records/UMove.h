#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFrmMove;
}

// Transfer of ownership "이전처리": the transfer day, the plate after it, its costs, the employee, the
// method and cause of the registration and the contract's special terms of a car in "미이전". Opened
// modally by the dealer ledger for one record; exec() returns 1 once the transfer is stored.
class TFrmMove : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmMove(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmMove() override;

    // The special terms written when the buyer registers the car himself.
    static const QString kOwnRegistrationTerms;

    // The record the window was filled for, as its controls hold it: the base and goods numbers, the
    // goods number of the dealer-purchase row and the sale number.
    struct RecordKeys
    {
        QString baseNo;
        QString goodNo;
        QString oldGoodNo;
        QString saleNo;
    };
    RecordKeys Keys() const;

    void BtnSaveClick();
    void BtnExitClick();
    // A method chosen by the user: the terms are cleared, "본인이전" to a customer writes them.
    void RegiGbnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void PlaceButtons();
    bool ChoicesMade();
    bool SaveMove();

    const std::unique_ptr<Ui::TFrmMove> ui;
};
