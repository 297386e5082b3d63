#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QThread;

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

    // The outside-address check runs beside the dialog from its creation; true once its result has
    // been taken into gOutIP (OK and the update button wait for it).
    bool OutsideIpChecked() const { return m_ipTaken; }

    void BtnOkClick();
    void BtnCloseClick();
    void BtnUpgradeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void SUbShopNoKeyPress();
    void startOutsideIpCheck();
    // Sets gOutIP from the check, waiting for it while it runs; says so once when it failed.
    void takeOutsideIp();
    // The association database could not be connected: the message, with why.
    void showGovConnectFailure();

    const std::unique_ptr<Ui::TFrmLogin> ui;
    bool m_shown = false;
    struct IpCheck;
    std::shared_ptr<IpCheck> m_ipCheck; // shared with the thread that asks
    QThread *m_ipThread = nullptr;
    bool m_ipTaken = false;
};
