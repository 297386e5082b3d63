#include "records/UReturn.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Edit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kSaveFailed = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
const QString kCancelled = QStringLiteral("계약취소");

template<class T> T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TFrmReturn::TFrmReturn(QWidget *parent) : QDialog(parent)
{
    FormCreate();
}

void TFrmReturn::FormCreate()
{
    setObjectName(QStringLiteral("FrmReturn"));
    setWindowTitle(QStringLiteral("반환신고"));
    // No caption bar: the panel moves the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto *layout = new QVBoxLayout(this);
    m_caption = named<CaptionPanel>(this, "PCaption");
    m_caption->setText(QStringLiteral("계약을 취소합니다."));
    m_caption->setMovesWindow(true);
    m_caption->setMinimumHeight(36);
    layout->addWidget(m_caption);
    m_save = named<QPushButton>(m_caption, "BtnSave");
    m_save->setText(QStringLiteral("계약취소(저장)"));
    m_exit = named<QPushButton>(m_caption, "BtnExit");
    m_exit->setText(QStringLiteral("종료"));
    connect(m_caption, &CaptionPanel::resized, this, &TFrmReturn::PlaceButtons);
    connect(m_save, &QPushButton::clicked, this, &TFrmReturn::BtnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &TFrmReturn::BtnExitClick);

    m_goodNo = named<Edit>(this, "GoodNo");
    m_demoNo = named<Edit>(this, "DemoNo");
    m_baseNo = named<Edit>(this, "BaseNo");
    m_gbn = named<Edit>(this, "Gbn");
    for (Edit *hidden : {m_goodNo, m_demoNo, m_baseNo, m_gbn})
        hidden->hide();

    auto *car = new QGroupBox(QStringLiteral("이전할 차량정보"), this);
    auto *carForm = new QFormLayout(car);
    const auto display = [&](QLineEdit *edit, const QString &label) {
        edit->setReadOnly(true);
        carForm->addRow(label, edit);
    };
    display(named<Edit>(car, "RegGbn"), QStringLiteral("거래구분"));
    display(named<Edit>(car, "OldCarNo"), QStringLiteral("차량번호"));
    display(named<Edit>(car, "JesiModelName"), QStringLiteral("차명"));
    display(named<Edit>(car, "ShowDay"), QStringLiteral("제시일"));
    display(named<Edit>(car, "SaleDay"), QStringLiteral("매도일"));
    display(named<MoneyEdit>(car, "ShowAmt"), QStringLiteral("제시금액"));
    display(named<MoneyEdit>(car, "SaleAmt"), QStringLiteral("매도금액"));
    layout->addWidget(car);

    m_returnGbn = named<RadioGroup>(this, "ReturnGbn");
    m_returnGbn->setTitle(QStringLiteral("반환구분"));
    m_returnGbn->setColumns(3);
    m_returnGbn->setItems({QStringLiteral("차주반환"), QStringLiteral("수출말소"), QStringLiteral("폐차말소"),
                           QStringLiteral("업무이관"), QStringLiteral("기타"), kCancelled});
    layout->addWidget(m_returnGbn);
    auto *reason = new QFormLayout;
    m_returnBigo = named<Edit>(this, "ReturnBigo");
    reason->addRow(QStringLiteral("반환사유"), m_returnBigo);
    layout->addLayout(reason);
    resize(460, 420);
}

void TFrmReturn::PlaceButtons()
{
    const int h = m_caption->height() - 8;
    m_exit->resize(m_exit->sizeHint().width(), h);
    m_save->resize(m_save->sizeHint().width(), h);
    m_exit->move(m_caption->width() - m_exit->width() - 6, 4);
    m_save->move(m_exit->x() - m_save->width() - 4, 4);
}

void TFrmReturn::SetOpeningState(const QString &state)
{
    m_gbn->setText(state);
    if (state == QStringLiteral("미이전")) {
        m_returnGbn->setItemIndex(int(m_returnGbn->items().indexOf(kCancelled)));
        m_returnBigo->setText(kCancelled);
    }
}

void TFrmReturn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    PlaceButtons();
    m_returnBigo->setFocus();
    m_returnBigo->selectAll();
}

void TFrmReturn::BtnExitClick()
{
    reject();
}

void TFrmReturn::BtnSaveClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("반환처리"),
                              QStringLiteral("<FONT face=\"@굴림체\">반환 처리 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    QString danjiNo;
    if (!SaveReturn(&danjiNo))
        return;
    // The posts ignore their own failures.
    if (ComplexListingSyncWanted(danjiNo))
        ComplexListingSync(m_goodNo->text());
    ListingSync(m_demoNo->text());
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    done(1);
}

bool TFrmReturn::SaveReturn(QString *danjiNo)
{
    try {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        q.reset();
        q.addSql(QStringLiteral("CALL SP_JH_ReturnSave(:GovNo, :BaseNo, :GoodNo, :DemoNo, :ReturnGbn,"
                                " :ReturnBigo, :Gbn, :ShopNo)"));
        q.bind(QStringLiteral("GovNo"), gGovNo);
        q.bind(QStringLiteral("BaseNo"), m_baseNo->text());
        q.bind(QStringLiteral("GoodNo"), m_goodNo->text());
        q.bind(QStringLiteral("DemoNo"), m_demoNo->text());
        q.bind(QStringLiteral("ReturnGbn"), m_returnGbn->selectedText());
        q.bind(QStringLiteral("ReturnBigo"), m_returnBigo->text());
        q.bind(QStringLiteral("Gbn"), m_gbn->text());
        q.bind(QStringLiteral("ShopNo"), gShopNo);
        q.open();
        *danjiNo = q.str(0);
        q.close();
    } catch (const SqlError &e) {
        // A refusal says why on a second line.
        StyledShowMessage(e.sqlState() == QLatin1String("45000")
                              ? kSaveFailed + QLatin1Char('\r') + e.message()
                              : kSaveFailed);
        return false;
    }
    return true;
}
