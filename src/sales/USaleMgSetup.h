#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmSaleMgSetup;
}

// "환경설정" of the sales-management ledger: the dealer's access password (stored as a salted
// one-way hash) and the default amounts and VAT rate of its deals.
class TFrmSaleMgSetup : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmSaleMgSetup(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSaleMgSetup() override;

    void FormCreate();
    void BtnSaveClick();
    void BtnExitClick();

    // What the password field stands for on saving: the stored value when it was not edited, empty
    // when it was emptied, else the protected form of the typed text.
    QString PasswordToStore() const;

private:
    const std::unique_ptr<Ui::TFrmSaleMgSetup> ui;
    QString m_storedPass;
    bool m_passEdited = false;
};

extern TFrmSaleMgSetup *FrmSaleMgSetup;
