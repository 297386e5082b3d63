#include "sales/UCashBillJoin.h"

#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "sales/UCashBillMember.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/Control.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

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

QTextEdit *documentBox(const char *name, const QString &text)
{
    auto *box = new QTextEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(text);
    return box;
}
} // namespace

TFrmCashBillJoin::TFrmCashBillJoin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCashBillJoin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    PCaption = new CaptionPanel(this);
    PCaption->setObjectName(QStringLiteral("PCaption"));
    PCaption->setText(QStringLiteral("현금영수증회원가입"));
    PCaption->setMovesWindow(true);

    const QString terms = documentText("terms_file");
    const QString privacy = documentText("privacy_file");
    PopText = documentBox("PopText", terms);
    InfoText = documentBox("InfoText", privacy);
    LNoTerms = new QLabel(QStringLiteral("팝빌 이용약관 또는 개인정보취급방침 문서를 읽을 수 없어 동의할 수 "
                                         "없습니다.\n(pelmora.conf [cashbill] terms_file, privacy_file)"));
    LNoTerms->setObjectName(QStringLiteral("LNoTerms"));
    const bool documents = !terms.isEmpty() && !privacy.isEmpty();
    LNoTerms->setVisible(!documents);

    CBAll = new CheckBox(QStringLiteral("이용약관 및 개인정보취급방침 모두 동의 합니다."), this);
    CBAll->setObjectName(QStringLiteral("CBAll"));
    CBInfo = new CheckBox(QStringLiteral("개인접보취급방침에 동의합니다."), this);
    CBInfo->setObjectName(QStringLiteral("CBInfo"));
    CBPop = new CheckBox(QStringLiteral("팝빌 이용약관에 동의합니다."), this);
    CBPop->setObjectName(QStringLiteral("CBPop"));
    for (CheckBox *box : {CBAll, CBInfo, CBPop})
        box->setEnabled(documents);
    BtnNext = new QPushButton(QStringLiteral("다음"), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    BtnNext->setEnabled(false);
    BtnExit = new QPushButton(QStringLiteral("취소"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new QLabel(QStringLiteral("팝빌 이용약관")));
    pageLayout->addWidget(PopText);
    pageLayout->addWidget(CBPop);
    pageLayout->addWidget(new QLabel(QStringLiteral("개인정보취급방침")));
    pageLayout->addWidget(InfoText);
    pageLayout->addWidget(CBInfo);
    pageLayout->addWidget(CBAll);
    pageLayout->addWidget(LNoTerms);
    auto *tabs = new QTabWidget;
    tabs->addTab(page, QStringLiteral("약관동의"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnNext);
    buttons->addWidget(BtnExit);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 6);
    root->addWidget(PCaption);
    root->addWidget(new QLabel(QStringLiteral("회원가입을 위해 아래 팝빌 이용약관 및 개인정보취급방침을 읽고 "
                                              "동의하여 주시기 바랍니다.")));
    root->addWidget(tabs, 1);
    root->addLayout(buttons);
    resize(640, 560);

    connect(CBAll, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBAllClick);
    connect(CBInfo, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBInfoClick);
    connect(CBPop, &QCheckBox::clicked, this, &TFrmCashBillJoin::CBPopClick);
    connect(BtnNext, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnNextClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCashBillJoin::BtnExitClick);
    Controls::centreOnMainWindow(this);
}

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
