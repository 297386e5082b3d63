#include "sales/UCashBillMember.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Control.h"
#include "widgets/Edit.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString fontTag(const QString &text)
{
    return QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>");
}

Edit *field(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new Edit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

Edit *required(QWidget *parent, const char *name, const QString &hint)
{
    Edit *e = field(parent, name, false);
    e->setTag(100);
    e->setHint(hint);
    e->setColor(Controls::markerColor2());
    return e;
}
} // namespace

TFrmCashBillMember::TFrmCashBillMember(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCashBillMember"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    PCaption = new CaptionPanel(this);
    PCaption->setObjectName(QStringLiteral("PCaption"));
    PCaption->setText(QStringLiteral("현금영수증 회원가입"));
    PCaption->setMovesWindow(true);

    WorkNo = field(this, "WorkNo", true);
    ShopName = field(this, "ShopName", true);
    BusiType = field(this, "BusiType", true);
    BusiType->setTag(100);
    BusiType->setColor(Controls::markerColor2());
    BusiItem = field(this, "BusiItem", true);
    BusiItem->setTag(100);
    BusiItem->setColor(Controls::markerColor2());
    TopName = field(this, "TopName", true);
    ZipAddr = field(this, "ZipAddr", true);
    Addr = field(this, "Addr", true);
    Tel = field(this, "Tel", true);
    PWD = required(this, "PWD", QStringLiteral("비밀번호를 입력해주세요.."));
    PWD->setEchoMode(QLineEdit::Password);
    PWDCf = required(this, "PWDCf", QStringLiteral("비밀번호를 확인헤 주세요..."));
    PWDCf->setEchoMode(QLineEdit::Password);
    ContactEmail = required(this, "ContactEmail", QStringLiteral("이메일을 입력해 주세요.."));
    BtnSave = new QPushButton(QStringLiteral("회원가입"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("취소(종료)"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("사업자번호(ID)"), WorkNo);
    form->addRow(QStringLiteral("사업자명"), ShopName);
    form->addRow(QStringLiteral("업태"), BusiType);
    form->addRow(QStringLiteral("종목"), BusiItem);
    form->addRow(QStringLiteral("대표자명"), TopName);
    form->addRow(QStringLiteral("주소"), ZipAddr);
    form->addRow(QStringLiteral("상세주소"), Addr);
    form->addRow(QStringLiteral("사업자 연락처"), Tel);
    form->addRow(QStringLiteral("비밀번호"), PWD);
    form->addRow(QStringLiteral("비밀번호 확인"), PWDCf);
    form->addRow(QString(), new QLabel(QStringLiteral("※6~20자 이내로 영문/숫자 조합으로 입력해 주세요.")));
    form->addRow(QStringLiteral("이메일"), ContactEmail);
    form->addRow(QString(),
                 new QLabel(QStringLiteral("※아이디/ 비밀번호 찾기 위해 이메일을 입력해 주세요..")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 6);
    root->addWidget(PCaption);
    root->addLayout(form);
    root->addLayout(buttons);

    for (Edit *e : {PWD, PWDCf})
        e->installEventFilter(this);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCashBillMember::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmCashBillMember::BtnExitClick);

    m_client = NewCashbillClient();
    RunAction(this, [this] {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov_Tmp;
        q.reset();
        q.addSql(QStringLiteral("SELECT * FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), gShopNo);
        q.open();
        busy.restore();
        if (!q.isEmpty())
            DataSetToControls(this, q);
        WorkNo->setText(WorkNo->text().remove(QLatin1Char('-')));
    });
    Controls::centreOnMainWindow(this);
}

TFrmCashBillMember::~TFrmCashBillMember() = default;

bool TFrmCashBillMember::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == PWD || watched == PWDCf)) {
        auto *e = static_cast<Edit *>(watched);
        QTimer::singleShot(0, e, [e] { e->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && watched == PWDCf) {
        PWDCfExit();
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmCashBillMember::passwordsDiffer()
{
    if (PWD->text() == PWDCf->text())
        return false;
    // The message box takes the focus from PWDCf; that leave is not checked again.
    static bool showing = false;
    if (showing)
        return true;
    showing = true;
    StyledShowMessage(QStringLiteral("비밀번호가 일치하지 않습니다."), 4);
    showing = false;
    PWDCf->setFocus();
    PWDCf->selectAll();
    return true;
}

void TFrmCashBillMember::PWDCfExit()
{
    passwordsDiffer();
}

void TFrmCashBillMember::BtnSaveClick()
{
    if (!CheckRequiredInputs(this, 100, 100))
        return;
    // Checked again here: leaving the confirmation field is not the only way to reach this button.
    if (passwordsDiffer())
        return;
    if (DM->MessageDialogOpen(QStringLiteral("가입확인"),
                              fontTag(QStringLiteral("현금영수증 회원가입 하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    if (!m_client) {
        m_client = NewCashbillClient();
        if (!m_client)
            return;
    }
    TJoinForm form;
    form.LinkID = TCashbillService::LinkID;
    form.CorpNum = WorkNo->text();
    form.CEOName = TopName->text();
    form.CorpName = ShopName->text();
    form.Addr = ZipAddr->text() + QLatin1Char(' ') + Addr->text();
    form.BizType = BusiType->text();
    form.BizClass = BusiItem->text();
    form.ID = WorkNo->text();
    form.PWD = PWD->text();
    form.ContactName = TopName->text();
    form.ContactTEL = Tel->text();
    form.ContactEmail = ContactEmail->text();
    TResponse reply;
    try {
        reply = m_client->JoinMember(form);
    } catch (const EPopbillException &e) {
        StyledShowMessage(ServiceErrorText(e), 4);
        return;
    }
    StyledShowMessage(QStringLiteral("응답코드 : ") + QString::number(reply.code) +
                          QStringLiteral("\n\r응답메시지 : ") + reply.message,
                      4);
    if (reply.code == 1) {
        StyledShowMessage(QStringLiteral("회원 가입이 완료 되었습니다"), 4);
        close();
    }
}

void TFrmCashBillMember::BtnExitClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("회원가입"),
                              fontTag(QStringLiteral("회원가입을 취소 하시겠습니까?")),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        close();
}
