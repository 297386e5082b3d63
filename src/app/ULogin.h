#pragma once

#include <QDialog>
#include <QPointer>
#include <QThread>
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

    // The outside-address check and the lookup of the computer's address by its name run beside the
    // dialog from the event loop's first turn after its creation (exec() shows the dialog first). True
    // once the check's result has been taken into gOutIP (OK and the update button wait for it); the
    // address goes into ComIP when its lookup comes back.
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
    void startLookups();
    // Runs work on a thread of its own; taken runs on this dialog's thread when it has ended.
    QPointer<QThread> startBeside(std::function<void()> work, void (TFrmLogin::*taken)());
    // Sets gOutIP from the check, waiting for it while it runs; says so once when it failed.
    void takeOutsideIp();
    // Sets ComIP from the lookup that has come back.
    void takeLocalIp();
    // The association database could not be connected: the message, with why.
    void showGovConnectFailure();

    const std::unique_ptr<Ui::TFrmLogin> ui;
    bool m_shown = false;
    struct IpCheck;
    std::shared_ptr<IpCheck> m_ipCheck; // shared with the thread that asks
    QPointer<QThread> m_ipThread;
    bool m_ipTaken = false;
    std::shared_ptr<QString> m_localIp; // written by its thread until that ends
    QPointer<QThread> m_localIpThread;
    bool m_lookupsStarted = false;
};
