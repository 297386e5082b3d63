#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFrmReturn;
}

// Return "반환신고": the car leaves the dealer's stock without a completed sale. Opened modally by the
// dealer ledger for one record; exec() returns 1 once the return is stored.
class TFrmReturn : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmReturn(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmReturn() override;

    // The state the opener saw on the record (kept in Gbn and sent with the save). A "미이전" car is a
    // cancelled contract: "계약취소" is chosen and written as the reason; other states preset nothing.
    void SetOpeningState(const QString &state);

    void BtnSaveClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void PlaceButtons();
    bool SaveReturn(QString *danjiNo);

    const std::unique_ptr<Ui::TFrmReturn> ui;
};
