#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFrmLogin;
}

// The login: finds the outside IP, connects the association database and checks the dealer's password.
class TFrmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLogin(QWidget *parent = nullptr);
    ~TFrmLogin() override;

    void BtnOkClick();
    void BtnCloseClick();
    void BtnUpgradeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void SUbShopNoKeyPress();

    const std::unique_ptr<Ui::TFrmLogin> ui;
    bool m_shown = false;
};
