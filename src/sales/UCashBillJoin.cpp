/*
 * Shows the consent page before cash-receipt membership: two documents read from paths in
 * [cashbill] and three check boxes. The combined box and the two single ones keep each other in
 * step, and Next is enabled only while both consents are ticked. Next opens the member form
 * modally and closes this page once it returns.
 */
#include "sales/UCashBillJoin.h"
#include "ui_UCashBillJoin.h"

#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "sales/UCashBillMember.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/Control.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>

namespace {
// The text of a document named in [cashbill]; empty when it is not set or cannot be read.
QString documentText(const char *key)
{
    const QString path = AppConfig::value(QStringLiteral("cashbill"), QLatin1String(key)).trimmed();
    // An unset path, an unopenable file and an empty file all give an empty text, which the
    // constructor treats as missing.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

TFrmCashBillJoin::TFrmCashBillJoin(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCashBillJoin)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillJoin"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PCaption->replaceWindowCaption();

    const QString terms = documentText("terms_file");
    const QString privacy = documentText("privacy_file");
    ui->PopText->setPlainText(terms);
    ui->InfoText->setPlainText(privacy);
    // Without both documents the boxes are disabled, so no consent can be ticked and the boxes
    // cannot enable Next.
    const bool documents = !terms.isEmpty() && !privacy.isEmpty();
    ui->LNoTerms->setVisible(!documents);
    for (CheckBox *box : {ui->CBAll, ui->CBInfo, ui->CBPop})
        box->setEnabled(documents);

    ConnectAction(ui->CBAll, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBAllClick);
    ConnectAction(ui->CBInfo, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBInfoClick);
    ConnectAction(ui->CBPop, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBPopClick);
    ConnectAction(ui->BtnNext, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnNextClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnExitClick);
    Controls::centreOnMainWindow(this);
}

TFrmCashBillJoin::~TFrmCashBillJoin() = default;

void TFrmCashBillJoin::CBAllClick()
{
    const bool on = ui->CBAll->isChecked();
    ui->CBPop->setChecked(on);
    ui->CBInfo->setChecked(on);
    // The combined box sets both consents and Next directly.
    ui->BtnNext->setEnabled(on);
}

void TFrmCashBillJoin::consentChanged(CheckBox *)
{
    // Next follows the pair, enabled only when both consents are ticked, and the combined box is
    // ticked or cleared to match.
    ui->BtnNext->setEnabled(false);
    const bool both = ui->CBInfo->isChecked() && ui->CBPop->isChecked();
    ui->BtnNext->setEnabled(both);
    ui->CBAll->setChecked(both);
}

void TFrmCashBillJoin::CBInfoClick()
{
    consentChanged(ui->CBPop);
}

void TFrmCashBillJoin::CBPopClick()
{
    consentChanged(ui->CBInfo);
}

void TFrmCashBillJoin::BtnNextClick()
{
    // Parented to this page, so it cannot outlive it; close then frees this page through
    // WA_DeleteOnClose, whatever the member form's result.
    auto *member = new TFrmCashBillMember(dealer(), this);
    member->exec();
    close();
}

void TFrmCashBillJoin::BtnExitClick()
{
    if (AskConfirm(QStringLiteral("회원가입"), QStringLiteral("회원가입을 취소 하시겠습니까?")))
        close();
}
