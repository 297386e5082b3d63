#include "records/UMove.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QString TFrmMove::kOwnRegistrationTerms =
    QStringLiteral("매수인이 직접등록하므로 이후 발생하는 모든 책임은 매수인에게 있음");

namespace {
const QString kSaveFailed = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");

template<class T> T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QString text(const QWidget *w)
{
    return w ? static_cast<const QLineEdit *>(w)->text() : QString();
}
} // namespace

TFrmMove::TFrmMove(QWidget *parent) : QDialog(parent)
{
    FormCreate();
}

void TFrmMove::FormCreate()
{
    setObjectName(QStringLiteral("FrmMove"));
    setWindowTitle(QStringLiteral("이전처리"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto *layout = new QVBoxLayout(this);
    m_caption = named<CaptionPanel>(this, "PCaption");
    m_caption->setText(QStringLiteral("이전처리를 합니다."));
    m_caption->setMovesWindow(true);
    m_caption->setMinimumHeight(36);
    layout->addWidget(m_caption);
    m_save = named<QPushButton>(m_caption, "BtnSave");
    m_save->setText(QStringLiteral("이전처리(저장)"));
    m_exit = named<QPushButton>(m_caption, "BtnExit");
    m_exit->setText(QStringLiteral("종료"));
    connect(m_caption, &CaptionPanel::resized, this, &TFrmMove::PlaceButtons);
    connect(m_save, &QPushButton::clicked, this, &TFrmMove::BtnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &TFrmMove::BtnExitClick);

    for (const char *name : {"GoodNo", "OldGoodNo", "SaleNo", "SaleGbn", "DemoNo", "BaseNo", "BuyGbn"})
        named<Edit>(this, name)->hide();

    auto *car = new QGroupBox(QStringLiteral("이전할 차량정보"), this);
    car->setEnabled(false);
    auto *carForm = new QFormLayout(car);
    const auto display = [&](QLineEdit *edit, const QString &label) {
        edit->setReadOnly(true);
        carForm->addRow(label, edit);
    };
    display(named<Edit>(car, "RegGbn"), QStringLiteral("거래구분"));
    display(named<Edit>(car, "OldCarNo"), QStringLiteral("차량번호"));
    display(named<Edit>(car, "JesiModelName"), QStringLiteral("차 명"));
    display(named<Edit>(car, "ShowDay"), QStringLiteral("제시일"));
    display(named<Edit>(car, "SaleDay"), QStringLiteral("매도일"));
    display(named<MoneyEdit>(car, "ShowAmt"), QStringLiteral("제시금액"));
    display(named<MoneyEdit>(car, "SaleAmt"), QStringLiteral("매도금액"));
    layout->addWidget(car);

    auto *move = new QGroupBox(QStringLiteral("이전내용"), this);
    auto *moveForm = new QFormLayout(move);
    auto *day = new QHBoxLayout;
    m_regiDay = named<MaskEdit>(move, "RegiDay");
    m_regiDay->setEditMask(QStringLiteral("####-##-##;0;_"));
    m_regiDay->setHint(QStringLiteral("이전일을 입력해 주세요.."));
    m_dpRegiDay = named<DatePicker>(move, "DPRegiDay");
    day->addWidget(m_regiDay);
    day->addWidget(m_dpRegiDay);
    moveForm->addRow(QStringLiteral("이전일"), day);
    moveForm->addRow(QStringLiteral("이전후차량번호"), named<Edit>(move, "NewCarNo"));
    moveForm->addRow(QStringLiteral("이전비용"), named<MoneyEdit>(move, "RegiAmt"));
    moveForm->addRow(QStringLiteral("등록대행 수수료"), named<MoneyEdit>(move, "RegiCommi"));
    m_regiMan = named<ComboBox>(move, "RegiMan");
    m_regiMan->setEditable(true);
    moveForm->addRow(QStringLiteral("이전시참고사항(이전사원)"), m_regiMan);
    layout->addWidget(move);
    connect(m_dpRegiDay, &DatePicker::dateSelected, this, &TFrmMove::DPRegiDayChange);

    auto *terms = new QGroupBox(QStringLiteral("계약서 특약사항"), this);
    auto *termsLayout = new QVBoxLayout(terms);
    m_spcInfo = named<MemoEdit>(terms, "SpcInfo");
    termsLayout->addWidget(m_spcInfo);
    layout->addWidget(terms);

    m_regiGbn = named<RadioGroup>(this, "RegiGbn");
    m_regiGbn->setTitle(QStringLiteral("이전등록 방법"));
    m_regiGbn->setColumns(2);
    m_regiGbn->setItems({QStringLiteral("등록대행"), QStringLiteral("본인이전")});
    m_regiGbn->setItemIndex(0);
    layout->addWidget(m_regiGbn);
    // Only the user's choice rewrites the terms, not an opener setting the record's method.
    for (int i = 0; i < m_regiGbn->count(); ++i)
        connect(m_regiGbn->button(i), &QRadioButton::clicked, this, &TFrmMove::RegiGbnClick);
    m_regiType = named<RadioGroup>(this, "RegiType");
    m_regiType->setTitle(QStringLiteral("이전등록 원인"));
    m_regiType->setColumns(4);
    m_regiType->setItems({QStringLiteral("매매"), QStringLiteral("증여"), QStringLiteral("촉탁"),
                          QStringLiteral("상속"), QStringLiteral("기타"), QStringLiteral("수출말소"),
                          QStringLiteral("폐차말소")});
    m_regiType->setItemIndex(0);
    layout->addWidget(m_regiType);

    m_dpRegiDay->setDate(Clock::today());
    if (FrmMain) {
        if (auto *names = FrmMain->findChild<QComboBox *>(QStringLiteral("EmpName"))) {
            for (int i = 0; i < names->count(); ++i)
                m_regiMan->addItem(names->itemText(i));
        }
    }
    m_regiMan->setCurrentIndex(-1);

    const QList<QWidget *> inputs = findChildren<QWidget *>();
    for (QWidget *w : inputs)
        w->installEventFilter(this);
    resize(520, 640);
}

void TFrmMove::PlaceButtons()
{
    const int h = m_caption->height() - 8;
    m_exit->resize(m_exit->sizeHint().width(), h);
    m_save->resize(m_save->sizeHint().width(), h);
    m_exit->move(m_caption->width() - m_exit->width() - 6, 4);
    m_save->move(m_exit->x() - m_save->width() - 4, 4);
}

void TFrmMove::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FrmMain)
        move(FrmMain->geometry().center() - rect().center());
    PlaceButtons();
    // The transfer day starts at today, whatever the record held.
    m_regiDay->setText(Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

bool TFrmMove::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next control; the memo keeps its line breaks.
    if (event->type() == QEvent::KeyPress && watched != m_spcInfo) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmMove::BtnExitClick()
{
    reject();
}

void TFrmMove::DPRegiDayChange()
{
    m_regiDay->setText(m_dpRegiDay->date().toString(QStringLiteral("yyyyMMdd")));
}

void TFrmMove::RegiGbnClick()
{
    m_spcInfo->clear();
    if (m_regiGbn->selectedText() == QStringLiteral("본인이전") &&
        text(findChild<QLineEdit *>(QStringLiteral("BuyGbn"))) != QStringLiteral("상사"))
        m_spcInfo->setPlainText(kOwnRegistrationTerms);
}

bool TFrmMove::ChoicesMade()
{
    for (RadioGroup *group : {m_regiGbn, m_regiType}) {
        if (group->itemIndex() < 0) {
            StyledShowMessage(group->title() + QStringLiteral("을 선택해 주세요.."));
            group->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmMove::BtnSaveClick()
{
    if (DM->MessageDialogOpen(QStringLiteral("이전처리"),
                              QStringLiteral("<FONT face=\"@굴림체\">이전 처리 하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    if (!ChoicesMade() || !SaveMove())
        return;
    const QString goodNo = text(findChild<QLineEdit *>(QStringLiteral("GoodNo")));
    if (ComplexListingSyncWanted(gDanjiNo))
        ComplexListingSync(goodNo);
    ListingSync(text(findChild<QLineEdit *>(QStringLiteral("DemoNo"))));
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    done(1);
}

bool TFrmMove::SaveMove()
{
    static const char *const kParams[] = {"OldGoodNo", "GoodNo",   "SaleNo",    "OldCarNo", "NewCarNo",
                                          "Regiday",   "RegiAmt",  "RegiCommi", "RegiMan",  "RegiGbn",
                                          "SpcInfo",   "RegiType", "SaleGbn",   "DemoNo",   "GovNo",
                                          "BaseNo",    "ComName"};
    const auto edit = [this](const char *name) { return text(findChild<QLineEdit *>(QLatin1String(name))); };
    try {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        QStringList placeholders;
        for (const char *p : kParams)
            placeholders << QLatin1Char(':') + QLatin1String(p);
        q.reset();
        q.addSql(QStringLiteral("CALL SP_JH_SaleMoveSave(") + placeholders.join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
        for (const char *name :
             {"OldGoodNo", "GoodNo", "SaleNo", "OldCarNo", "NewCarNo", "SaleGbn", "DemoNo", "BaseNo"})
            q.bind(QLatin1String(name), edit(name));
        q.bind(QStringLiteral("Regiday"), GetControlValue(m_regiDay));
        q.bind(QStringLiteral("RegiAmt"), GetControlValue(findChild<QWidget *>(QStringLiteral("RegiAmt"))));
        q.bind(QStringLiteral("RegiCommi"),
               GetControlValue(findChild<QWidget *>(QStringLiteral("RegiCommi"))));
        q.bind(QStringLiteral("RegiMan"), m_regiMan->currentText());
        q.bind(QStringLiteral("RegiGbn"), m_regiGbn->selectedText());
        q.bind(QStringLiteral("SpcInfo"), m_spcInfo->toPlainText());
        q.bind(QStringLiteral("RegiType"), m_regiType->selectedText());
        q.bind(QStringLiteral("GovNo"), gGovNo);
        q.bind(QStringLiteral("ComName"), gComName);
        q.exec();
    } catch (const SqlError &e) {
        // A refusal says why on a second line.
        StyledShowMessage(e.sqlState() == QLatin1String("45000")
                              ? kSaveFailed + QLatin1Char('\r') + e.message()
                              : kSaveFailed);
        return false;
    }
    return true;
}
