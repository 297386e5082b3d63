#include "sales/UCashBillJoin.h"
#include "ui_UCashBillJoin.h"

#include "data/UDM.h"
#include "lib/ActionGuard.h"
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
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

TFrmCashBillJoin::TFrmCashBillJoin(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCashBillJoin)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillJoin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    PCaption = ui->PCaption;
    PopText = ui->PopText;
    InfoText = ui->InfoText;
    LNoTerms = ui->LNoTerms;
    CBAll = ui->CBAll;
    CBInfo = ui->CBInfo;
    CBPop = ui->CBPop;
    BtnNext = ui->BtnNext;
    BtnExit = ui->BtnExit;
    PCaption->setMovesWindow(true);

    const QString terms = documentText("terms_file");
    const QString privacy = documentText("privacy_file");
    PopText->setPlainText(terms);
    InfoText->setPlainText(privacy);
    const bool documents = !terms.isEmpty() && !privacy.isEmpty();
    LNoTerms->setVisible(!documents);
    for (CheckBox *box : {CBAll, CBInfo, CBPop})
        box->setEnabled(documents);

    ConnectAction(CBAll, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBAllClick);
    ConnectAction(CBInfo, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBInfoClick);
    ConnectAction(CBPop, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBPopClick);
    ConnectAction(BtnNext, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnNextClick);
    ConnectAction(BtnExit, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnExitClick);
    Controls::centreOnMainWindow(this);
}

TFrmCashBillJoin::~TFrmCashBillJoin() = default;

void TFrmCashBillJoin::CBAllClick()
{
    const bool on = CBAll->isChecked();
    CBPop->setChecked(on);
    CBInfo->setChecked(on);
    BtnNext->setEnabled(on);
}

void TFrmCashBillJoin::consentChanged(CheckBox *)
{
    BtnNext->setEnabled(false);
    const bool both = CBInfo->isChecked() && CBPop->isChecked();
    BtnNext->setEnabled(both);
    CBAll->setChecked(both);
}

void TFrmCashBillJoin::CBInfoClick()
{
    consentChanged(CBPop);
}

void TFrmCashBillJoin::CBPopClick()
{
    consentChanged(CBInfo);
}

void TFrmCashBillJoin::BtnNextClick()
{
    auto *member = new TFrmCashBillMember(this);
    member->exec();
    close();
}

void TFrmCashBillJoin::BtnExitClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("회원가입"),
                              QStringLiteral("<FONT face=\"@굴림체\">회원가입을 취소 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        close();
}
