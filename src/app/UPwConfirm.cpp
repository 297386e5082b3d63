/*
 * Checks a typed sales-manager password against the association data for the logged-in dealer, and
 * accepts the dialog only on a match. The OK button and Enter in the field run the same check, and
 * the exit button rejects.
 */
#include "app/UPwConfirm.h"
#include "ui_UPwConfirm.h"

#include "app/MainRules.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/Dialogs.h"

TFrmPwConfirm::TFrmPwConfirm(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmPwConfirm)
{
    ui->setupUi(this);
    ui->PCaption->replaceWindowCaption();
    ConnectAction(ui->BtnOk, &QPushButton::clicked, this, &TFrmPwConfirm::BtnOkClick);
    ConnectAction(ui->SaleMgPass, &QLineEdit::returnPressed, this, &TFrmPwConfirm::BtnOkClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmPwConfirm::~TFrmPwConfirm() = default;

void TFrmPwConfirm::BtnOkClick()
{
    const QString typed = ui->SaleMgPass->text();
    // A blank or whitespace-only entry is refused before any query runs; the typed text itself
    // goes to the check untrimmed.
    if (typed.trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("암호를 입력해 주세요.."), 4);
        ui->SaleMgPass->setFocus();
        return;
    }
    bool match = false;
    if (!RunAction(this, [&] {
            match = MainRules::SaleMgPasswordMatches(DM->QryGov, dealer().shopNo, dealer().city, typed);
        }))
        return;
    if (!match) {
        StyledShowMessage(QStringLiteral("암호가 바르지 않습니다.확인해 주세요..!"), 4);
        ui->SaleMgPass->setFocus();
        return;
    }
    accept();
}
