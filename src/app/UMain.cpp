#include "app/UMain.h"
#include "ui_UMain.h"

#include "app/AppControl.h"
#include "app/MainRules.h"
#include "app/StartupChecks.h"
#include "app/UCarWarring.h"
#include "app/ULogin.h"
#include "app/UPwConfirm.h"
#include "app/UShopChange.h"
#include "data/Context.h"
#include "platform/Dialogs.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "platform/Digest.h"
#include "platform/Http.h"
#include "platform/SystemInfo.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>

TFrmMain *FrmMain = nullptr;

namespace {
QHash<QString, TFrmMain::FormFactory> &forms()
{
    static QHash<QString, TFrmMain::FormFactory> f;
    return f;
}
QHash<QString, TFrmMain::Runner> &runners()
{
    static QHash<QString, TFrmMain::Runner> r;
    return r;
}
std::function<void(QWidget *)> &upgradeRunner()
{
    static std::function<void(QWidget *)> r;
    return r;
}

// Stands in for the updater until it exists: says that a newer version waits.
void RunUpgradeStandIn(QWidget *)
{
    StyledShowMessage(QStringLiteral("새로운 버전의 프로그램이 있습니다.\r\r업데이트 기능은 준비 중입니다."),
                      4);
}

void resetQuery(SqlQuery &q)
{
    q.close();
    q.clearSql();
}

// The command of each child window, and the picture button that does the same.
struct ChildCommand
{
    const char *action;
    const char *button;
    const char *form;
};
const ChildCommand kChildCommands[] = {
    {"N3", "BtnWonSe", "FrmWonbuSe"},     {"N4", "BtnWonbu", "FrmWonbu"},
    {"N5", "BtnPoint", "FrmPointSerch"},  {"N8", "BtnSaleShop", "FrmSaleShop"},
    {"N10", "BtnDemo", "FrmOnCarDeJang"}, {"N11", "BtnMoveCalc", "FrmMoveCalc"},
    {"N13", nullptr, "FrmEmpMedoCount"},  {"N14", nullptr, "FrmShopEmpSeek"},
    {"N22", nullptr, "FrmShopInfo"},      {"N16", nullptr, "FrmEmpInfo"},
    {"N17", nullptr, "FrmCustInfo"},      {"N20", nullptr, "FrmJohapSuSick"},
    {"N23", "BtnSaleMg", "FrmSaleMg"},
};
// Commands that open a window of their own (modal or modeless), by runner name.
const ChildCommand kRunnerCommands[] = {
    {"N7", "BtnJesi", "FrmCarIn"},
    {"N9", "BtnDoc", "FrmDocMail"},
    {"N19", nullptr, "FrmSuSickPrint"},
    {"N29", nullptr, "FrmGJPrint"},
};
} // namespace

void TFrmMain::RegisterForm(const QString &name, FormFactory factory)
{
    forms().insert(name.toLower(), std::move(factory));
}
void TFrmMain::UnregisterForm(const QString &name)
{
    forms().remove(name.toLower());
}
bool TFrmMain::IsFormRegistered(const QString &name)
{
    return forms().contains(name.toLower());
}
void TFrmMain::RegisterRunner(const QString &name, Runner runner)
{
    runners().insert(name.toLower(), std::move(runner));
}
void TFrmMain::UnregisterRunner(const QString &name)
{
    runners().remove(name.toLower());
}
bool TFrmMain::IsRunnerRegistered(const QString &name)
{
    return runners().contains(name.toLower());
}
void TFrmMain::SetUpgradeRunner(std::function<void(QWidget *)> runner)
{
    upgradeRunner() = std::move(runner);
}

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TFrmMain), m_tmLogIn(new QTimer(this)), m_tmDocMail(new QTimer(this)),
      m_tmAlarm(new QTimer(this))
{
    ui->setupUi(this);
    FrmMain = this;
    m_tmLogIn->setObjectName(QStringLiteral("TmLogIn"));
    m_tmLogIn->setSingleShot(true);
    m_tmLogIn->setInterval(100);
    m_tmDocMail->setObjectName(QStringLiteral("TmDocMail"));
    m_tmDocMail->setInterval(180000);
    m_tmAlarm->setObjectName(QStringLiteral("TmAlarm"));
    m_tmAlarm->setInterval(5000);

    // The menu toolbar shows the main menu inside the toolbar area.
    ui->menuHostLayout->addWidget(ui->MainMenu);
    ui->MainMenu->setNativeMenuBar(false);
    ui->MdiArea->setViewMode(QMdiArea::SubWindowView);
    ui->AdvOfficeMDITabSet->setTabsClosable(false);
    ui->AdvOfficeMDITabSet->setDocumentMode(true);
    ui->hiddenCodes->hide();
    ui->MakerName->setCodeList(ui->MakerCode);
    ui->CarName->setCodeList(ui->CarCode);
    ui->ModelName->setCodeList(ui->ModelCode);
    ui->EmpName->setCodeList(ui->EmpNo);
    buildPictureButtons();
    UpdateCommandStates();
    ui->LNow->installEventFilter(this);
    ui->LAlarm->installEventFilter(this);
    setMouseTracking(true);
    ui->centralWidget->setMouseTracking(true);

    FormCreate();

    connect(m_tmLogIn, &QTimer::timeout, this, &TFrmMain::TmLogInTimer);
    connect(m_tmDocMail, &QTimer::timeout, this, &TFrmMain::TmDocMailTimer);
    connect(m_tmAlarm, &QTimer::timeout, this, &TFrmMain::TmAlarmTimer);
    connect(ui->N1, &QAction::triggered, this, &TFrmMain::N1Click);
    connect(ui->N3, &QAction::triggered, this, &TFrmMain::N3Click);
    connect(ui->N4, &QAction::triggered, this, &TFrmMain::N4Click);
    connect(ui->N5, &QAction::triggered, this, &TFrmMain::N5Click);
    connect(ui->N6, &QAction::triggered, this, &TFrmMain::N6Click);
    connect(ui->N7, &QAction::triggered, this, &TFrmMain::N7Click);
    connect(ui->N8, &QAction::triggered, this, &TFrmMain::N8Click);
    connect(ui->N9, &QAction::triggered, this, &TFrmMain::N9Click);
    connect(ui->N10, &QAction::triggered, this, &TFrmMain::N10Click);
    connect(ui->N11, &QAction::triggered, this, &TFrmMain::N11Click);
    connect(ui->N13, &QAction::triggered, this, &TFrmMain::N13Click);
    connect(ui->N14, &QAction::triggered, this, &TFrmMain::N14Click);
    connect(ui->N16, &QAction::triggered, this, &TFrmMain::N16Click);
    connect(ui->N17, &QAction::triggered, this, &TFrmMain::N17Click);
    connect(ui->N19, &QAction::triggered, this, &TFrmMain::N19Click);
    connect(ui->N20, &QAction::triggered, this, &TFrmMain::N20Click);
    connect(ui->N21, &QAction::triggered, this, &TFrmMain::N21Click);
    connect(ui->N22, &QAction::triggered, this, &TFrmMain::N22Click);
    connect(ui->N23, &QAction::triggered, this, &TFrmMain::N23Click);
    connect(ui->N24, &QAction::triggered, this, &TFrmMain::N24Click);
    connect(ui->N25, &QAction::triggered, this, &TFrmMain::N25Click);
    connect(ui->N27, &QAction::triggered, this, &TFrmMain::N27Click);
    connect(ui->N29, &QAction::triggered, this, &TFrmMain::N29Click);
    connect(ui->BtnClose, &TImageButton::clicked, this, &TFrmMain::N1Click);
    connect(ui->BtnWonSe, &TImageButton::clicked, this, &TFrmMain::N3Click);
    connect(ui->BtnWonbu, &TImageButton::clicked, this, &TFrmMain::N4Click);
    connect(ui->BtnPoint, &TImageButton::clicked, this, &TFrmMain::N5Click);
    connect(ui->BtnHi, &TImageButton::clicked, this, &TFrmMain::N6Click);
    connect(ui->BtnJesi, &TImageButton::clicked, this, &TFrmMain::N7Click);
    connect(ui->BtnSaleShop, &TImageButton::clicked, this, &TFrmMain::N8Click);
    connect(ui->BtnDoc, &TImageButton::clicked, this, &TFrmMain::N9Click);
    connect(ui->BtnDemo, &TImageButton::clicked, this, &TFrmMain::N10Click);
    connect(ui->BtnMoveCalc, &TImageButton::clicked, this, &TFrmMain::N11Click);
    connect(ui->BtnSaleMg, &TImageButton::clicked, this, &TFrmMain::N23Click);
    connect(ui->BtnGovNews, &TImageButton::clicked, this, &TFrmMain::N21Click);
    connect(ui->BtnCDF, &TImageButton::clicked, this, &TFrmMain::N27Click);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &TFrmMain::BtnCancelClick);
    connect(ui->MakerName, qOverload<int>(&QComboBox::activated), this, &TFrmMain::MakerNameChange);
    connect(ui->CarName, qOverload<int>(&QComboBox::activated), this, &TFrmMain::CarNameChange);
    connect(ui->ModelName, qOverload<int>(&QComboBox::activated), this, &TFrmMain::ModelNameChange);
    connect(ui->EmpName, qOverload<int>(&QComboBox::activated), this, &TFrmMain::EmpNameChange);
    connect(ui->DPStartDay, &QDateEdit::dateChanged, ui->DPStartDay, &DatePicker::writeToPairedEdit);
    connect(ui->DPEndDay, &QDateEdit::dateChanged, ui->DPEndDay, &DatePicker::writeToPairedEdit);
    connect(ui->AdvOfficeMDITabSet, &QTabBar::tabBarClicked, this, &TFrmMain::tabClicked);
    connect(ui->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        for (int i = 0; i < ui->AdvOfficeMDITabSet->count(); ++i) {
            if (ui->AdvOfficeMDITabSet->tabData(i).value<QObject *>() == sub)
                ui->AdvOfficeMDITabSet->setCurrentIndex(i);
        }
    });
}

TFrmMain::~TFrmMain()
{
    // Child windows die with the frame; their tabs need no keeping by then.
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList())
        disconnect(sub, nullptr, this, nullptr);
    if (FrmMain == this)
        FrmMain = nullptr;
}

QString TFrmMain::PrgVer() const
{
    return ui->PrgVer->text();
}

QString TFrmMain::setting(const char *section, const char *key, const QString &fallback) const
{
    return AppConfig::value(QLatin1String(section), QLatin1String(key), fallback);
}

void TFrmMain::FormCreate()
{
    ui->PrgVer->setText(ProgramVersion());
    versionGate();
    m_tmLogIn->start();
    // Both pickers stand on today; both date edits start empty.
    {
        const QSignalBlocker b1(ui->DPStartDay), b2(ui->DPEndDay);
        ui->DPStartDay->setDate(QDate::currentDate());
        ui->DPEndDay->setDate(QDate::currentDate());
    }
    ui->StartDay->clear();
    ui->EndDay->clear();
    UpdateMainPanel();
}

void TFrmMain::versionGate()
{
    try {
        SqlQuery &q = DM->QryData;
        resetQuery(q);
        q.addSql(QStringLiteral("SELECT Version FROM TBL_VER_Sangsa ORDER BY Seq DESC LIMIT 1"));
        q.open();
        gServerVersion = q.isEmpty() ? PrgVer() : q.str(0);
    } catch (const SqlError &) {
        gServerVersion = PrgVer();
    }
    if (StartupChecks::ServerVersionIsNewer(gServerVersion, PrgVer())) {
        if (upgradeRunner())
            upgradeRunner()(this);
        else
            RunUpgradeStandIn(this);
    }
}

// --- child windows ---

QMdiSubWindow *TFrmMain::subWindowOf(QWidget *child) const
{
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList()) {
        if (sub->widget() == child)
            return sub;
    }
    return nullptr;
}

QWidget *TFrmMain::FindForm(const QString &name) const
{
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return sub->widget();
    }
    return nullptr;
}

QList<QWidget *> TFrmMain::ChildForms() const
{
    QList<QWidget *> list;
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList()) {
        if (sub->widget())
            list.append(sub->widget());
    }
    return list;
}

void TFrmMain::hideIntakeOrSale()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    auto find = [&tops](const char *name) -> QWidget * {
        for (QWidget *w : tops) {
            if (w->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return w;
        }
        return nullptr;
    };
    if (QWidget *intake = find("FrmCarIn"))
        intake->hide();
    else if (QWidget *sale = find("FrmSale"); sale && gGovNo == QLatin1String("11"))
        sale->hide();
}

QWidget *TFrmMain::FormOpen(const QString &name)
{
    ui->PMain->hide();
    if (QWidget *open = FindForm(name)) {
        FormToFront(open);
        return open;
    }
    const auto factory = forms().value(name.toLower());
    if (!factory) {
        UpdateMainPanel();
        return nullptr;
    }
    setUpdatesEnabled(false);
    hideIntakeOrSale();
    QWidget *child = factory();
    if (child->objectName().isEmpty())
        child->setObjectName(name);
    // Closing frees the window; its tab goes with it.
    QMdiSubWindow *sub = ui->MdiArea->addSubWindow(child, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The tab bar as context: a window that goes after the frame finds no tab bar to keep.
    connect(sub, &QObject::destroyed, ui->AdvOfficeMDITabSet, [this, sub]() { subWindowGone(sub); });
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &TFrmMain::UpdateMainPanel);
    AddIcon(child);
    const int tab = ui->AdvOfficeMDITabSet->addTab(child->windowTitle());
    ui->AdvOfficeMDITabSet->setTabData(tab, QVariant::fromValue<QObject *>(sub));
    ui->AdvOfficeMDITabSet->setCurrentIndex(tab);
    sub->show();
    setUpdatesEnabled(true);
    return child;
}

void TFrmMain::subWindowGone(QMdiSubWindow *sub)
{
    for (int i = ui->AdvOfficeMDITabSet->count() - 1; i >= 0; --i) {
        if (ui->AdvOfficeMDITabSet->tabData(i).value<QObject *>() == sub)
            ui->AdvOfficeMDITabSet->removeTab(i);
    }
    // The sub-window is still in the area's list while it is being destroyed.
    QTimer::singleShot(0, this, &TFrmMain::UpdateMainPanel);
}

void TFrmMain::AddIcon(QWidget *child)
{
    QWidget *caption = child->findChild<QWidget *>(QStringLiteral("PCaption"));
    if (!caption)
        return;
    caption->setProperty("formName", child->objectName());
    caption->installEventFilter(this);
    child->resize(child->width() + 1, child->height());
    child->resize(child->width() - 1, child->height());
}

void TFrmMain::FormToFront(QWidget *child)
{
    QMdiSubWindow *sub = subWindowOf(child);
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    sub->raise();
    ui->MdiArea->setActiveSubWindow(sub);
    UpdateMainPanel();
}

void TFrmMain::CloseChildForms()
{
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList())
        sub->close();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(QLatin1String("FrmCarIn"), Qt::CaseInsensitive) == 0)
            w->close();
    }
}

void TFrmMain::UpdateMainPanel()
{
    bool anyShown = false;
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList()) {
        if (!sub->isMinimized() && !sub->testAttribute(Qt::WA_WState_Hidden))
            anyShown = true;
    }
    ui->PMain->setVisible(!anyShown);
}

void TFrmMain::tabClicked(int index)
{
    hideIntakeOrSale();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ui->AdvOfficeMDITabSet->tabData(index).value<QObject *>()))
        FormToFront(sub->widget());
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w == ui->LNow && event->type() == QEvent::MouseButtonRelease) {
        LNowClick();
        return true;
    }
    if (w == ui->LAlarm && event->type() == QEvent::MouseButtonDblClick) {
        LAlarmDblClick();
        return true;
    }
    if (w && w->objectName() == QLatin1String("PCaption")) {
        QWidget *form = FindForm(w->property("formName").toString());
        QMdiSubWindow *sub = form ? subWindowOf(form) : nullptr;
        if (!sub)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (!sub->isMaximized()) {
                sub->showMaximized();
            } else {
                sub->showNormal();
                const QSize area = ui->MdiArea->viewport()->size();
                sub->move((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2);
            }
            return true;
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton && !sub->isMaximized()) {
                m_dragTarget = sub;
                m_dragOffset = me->globalPosition().toPoint() - sub->pos();
            }
            return false;
        case QEvent::MouseMove:
            if (m_dragTarget == sub && (me->buttons() & Qt::LeftButton))
                sub->move(me->globalPosition().toPoint() - m_dragOffset);
            return false;
        case QEvent::MouseButtonRelease:
            m_dragTarget = nullptr;
            return false;
        default:
            return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::UpdateCommandStates()
{
    for (const ChildCommand &c : kChildCommands) {
        const bool on = IsFormRegistered(QLatin1String(c.form));
        if (auto *a = findChild<QAction *>(QLatin1String(c.action)))
            a->setEnabled(on);
        if (c.button)
            if (auto *b = findChild<TImageButton *>(QLatin1String(c.button)))
                b->setButtonEnabled(on);
    }
    for (const ChildCommand &c : kRunnerCommands) {
        const bool on = IsRunnerRegistered(QLatin1String(c.form));
        if (auto *a = findChild<QAction *>(QLatin1String(c.action)))
            a->setEnabled(on);
        if (c.button)
            if (auto *b = findChild<TImageButton *>(QLatin1String(c.button)))
                b->setButtonEnabled(on);
    }
}

void TFrmMain::openChildCommand(const QString &formName)
{
    FormOpen(formName);
}

bool TFrmMain::runCommand(const QString &runnerName)
{
    const auto runner = runners().value(runnerName.toLower());
    if (!runner)
        return false;
    runner(this);
    return true;
}

// --- picture buttons ---

void TFrmMain::buildPictureButtons()
{
    const QColor up(0xE8, 0xEE, 0xF7), over(0xCF, 0xE0, 0xFA), down(0x9D, 0xBB, 0xE8),
        disabled(0xE0, 0xE0, 0xE0);
    for (TImageButton *b : ui->PaBtn->findChildren<TImageButton *>()) {
        const QString text = b->text();
        auto picture = [&text](const QColor &fill, const QColor &ink) {
            QPixmap p(72, 40);
            p.fill(Qt::transparent);
            QPainter painter(&p);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(fill);
            painter.setPen(QColor(0x7F, 0x95, 0xB5));
            painter.drawRoundedRect(QRectF(0.5, 0.5, 71, 39), 5, 5);
            painter.setPen(ink);
            painter.drawText(p.rect(), Qt::AlignCenter, text);
            return p;
        };
        b->setText(QString());
        b->setPictureUp(picture(up, Qt::black));
        b->setPictureOver(picture(over, Qt::black));
        b->setPictureDown(picture(down, Qt::white));
        b->setPictureDisable(picture(disabled, Qt::gray));
        b->setFixedSize(72, 40);
    }
    auto popUp = [this](TImageButton *button, std::initializer_list<QAction *> items) {
        auto *menu = new QMenu(button);
        for (QAction *a : items)
            menu->addAction(a);
        connect(button, &TImageButton::clicked, this, [this, menu, button]() { popUpAt(menu, button); });
        return menu;
    };
    popUp(ui->BtnInfo, {ui->N13, ui->N14, ui->N25, ui->N29})->setObjectName(QStringLiteral("PmInfo"));
    popUp(ui->BtnInfoMg, {ui->N22, ui->N16, ui->N17})->setObjectName(QStringLiteral("PmInfoMg"));
    popUp(ui->BtnSusick, {ui->N19, ui->N20})->setObjectName(QStringLiteral("PmSusick"));
}

void TFrmMain::popUpAt(QMenu *menu, QWidget *button)
{
    const QPoint origin = geometry().topLeft();
    menu->popup(QPoint(origin.x() + button->x() + 10, origin.y() + ui->P3->height() + button->height() + 5));
}

// --- commands ---

void TFrmMain::N1Click()
{
    if (DM->MessageDialogOpen(QStringLiteral("프로그램 종료"),
                              QStringLiteral("<FONT face=\"@굴림체\">프로그램을 종료하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        TerminateProgram();
}

void TFrmMain::N3Click()
{
    if ((gGovNo == QLatin1String("16") || gGovNo == QLatin1String("12")) && !gWonbuYN) {
        StyledShowMessage(QStringLiteral("간편원부 이용불가 상사 입니다.\r\r조합에 문의 하세요.."), 4);
        return;
    }
    openChildCommand(QStringLiteral("FrmWonbuSe"));
}

void TFrmMain::N4Click()
{
    MainRules::WonbuGate gate;
    try {
        gate = MainRules::CheckWonbuGate(DM->QryGov, gGovNo, gShopNo, gWonbuYN);
    } catch (const SqlError &e) {
        StyledShowMessage(e.message(), 4);
        return;
    }
    if (!gate.message.isEmpty()) {
        StyledShowMessage(gate.message, 4);
        return;
    }
    QWidget *child = FormOpen(QStringLiteral("FrmWonbu"));
    if (child && gate.showPoints) {
        if (auto *label = child->findChild<QLabel *>(QStringLiteral("LPoint")))
            label->setText(QStringLiteral("[ 잔여포인트 : ") + MainRules::FormatAmount(gate.balance) +
                           QStringLiteral(" ]"));
        if (auto *edit = child->findChild<QLineEdit *>(QStringLiteral("TotalPoint")))
            edit->setText(MainRules::FormatAmount(gate.balance));
    }
}

void TFrmMain::N5Click()
{
    openChildCommand(QStringLiteral("FrmPointSerch"));
}

void TFrmMain::N6Click()
{
    const QString host = setting("hosts", "toll");
    if (!host.isEmpty())
        Desktop::openUrl(QUrl(host + QStringLiteral("/nomem/NoMemberNopaySearch.do")));
}

void TFrmMain::N7Click()
{
    runCommand(QStringLiteral("FrmCarIn"));
}

void TFrmMain::N8Click()
{
    BtnCancelClick();
    openChildCommand(QStringLiteral("FrmSaleShop"));
}

void TFrmMain::N9Click()
{
    runCommand(QStringLiteral("FrmDocMail"));
}

void TFrmMain::N10Click()
{
    BtnCancelClick();
    openChildCommand(QStringLiteral("FrmOnCarDeJang"));
}

void TFrmMain::N11Click()
{
    openChildCommand(QStringLiteral("FrmMoveCalc"));
}
void TFrmMain::N13Click()
{
    openChildCommand(QStringLiteral("FrmEmpMedoCount"));
}
void TFrmMain::N14Click()
{
    openChildCommand(QStringLiteral("FrmShopEmpSeek"));
}

void TFrmMain::N16Click()
{
    if (QWidget *child = FormOpen(QStringLiteral("FrmEmpInfo")))
        QMetaObject::invokeMethod(child, "BtnSeekClick");
}

void TFrmMain::N17Click()
{
    openChildCommand(QStringLiteral("FrmCustInfo"));
}
void TFrmMain::N19Click()
{
    runCommand(QStringLiteral("FrmSuSickPrint"));
}

void TFrmMain::N20Click()
{
    if (gGovNo == QLatin1String("30")) {
        const QString site = setting("hosts", "association_site");
        if (!site.isEmpty())
            Desktop::openUrl(QUrl(site + QStringLiteral("/introduce/info.asp?SINO=6")));
        return;
    }
    openChildCommand(QStringLiteral("FrmJohapSuSick"));
}

void TFrmMain::N21Click()
{
    const QString site = setting("hosts", "association_site");
    if (!site.isEmpty())
        Desktop::openUrl(QUrl(site));
}

void TFrmMain::N22Click()
{
    QWidget *child = FormOpen(QStringLiteral("FrmShopInfo"));
    if (!child)
        return;
    if (auto *gov = child->findChild<QLineEdit *>(QStringLiteral("GovName")))
        gov->setText(gGovName);
    QMetaObject::invokeMethod(child, "BtnSeekClick");
}

void TFrmMain::N23Click()
{
    TFrmPwConfirm dlg(this);
    if (dlg.exec() == QDialog::Accepted)
        openChildCommand(QStringLiteral("FrmSaleMg"));
}

void TFrmMain::N24Click()
{
    const ContextSnapshot before = SaveContext();
    TFrmShopChange dlg(this);
    if (dlg.exec() != QDialog::Accepted) {
        RestoreContext(before);
        return;
    }
    try {
        SqlQuery &q = DM->QryGov;
        resetQuery(q);
        q.addSql(QStringLiteral("SELECT V.*,"));
        q.addSql(QStringLiteral(
            "  TIMESTAMPDIFF(MONTH, CURDATE(), STR_TO_DATE(V.WarrantyEndDay, '%Y%m%d')) AS AlramMonth,"));
        q.addSql(QStringLiteral(
            "  TIMESTAMPDIFF(DAY, CURDATE(), STR_TO_DATE(V.WarrantyEndDay, '%Y%m%d')) AS AlramDay"));
        q.addSql(QStringLiteral("FROM V_Shop V WHERE V.ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), gShopNo);
        q.open();
        if (q.isEmpty()) {
            // Never run on as the picked number with the old dealer's profile.
            RestoreContext(before);
            StyledShowMessage(QStringLiteral("상사 정보를 찾을 수 없습니다.\r\r상사변경을 하지 않았습니다."),
                              4);
            return;
        }
        const QString warrantyEndDay = q.str(QStringLiteral("WarrantyEndDay"));
        const int months = q.toInt(QStringLiteral("AlramMonth"));
        const int days = q.toInt(QStringLiteral("AlramDay"));
        StartupChecks::CopyProfileToContext(q, StartupChecks::Wave::DealerSwitch);
        // The old dealer's windows go before the new dealer's warnings, so that the employee window
        // the warning opens stays open.
        CloseChildForms();
        ui->EmpNo->clear();
        ui->EmpName->clear();
        SetDealerCaption();
        const QString insurance = StartupChecks::InsuranceWarning(warrantyEndDay, months, days);
        if (!insurance.isEmpty())
            StyledShowMessage(insurance, 4);
        const QString employees =
            StartupChecks::EmployeeWarning(DM->QryGov, gGovNo, gShopNo, StartupChecks::Wave::DealerSwitch);
        if (!employees.isEmpty()) {
            StyledShowMessage(employees, 4);
            N16Click();
        }
        FillEmployeeLists();
    } catch (const SqlError &e) {
        RestoreContext(before);
        SetDealerCaption();
        StyledShowMessage(e.message() + QStringLiteral("\r\r상사변경을 하지 않았습니다."), 4);
    }
    ui->OldCarNo->setFocus();
}

void TFrmMain::N25Click()
{
    const QString base = Http::hostUrl(Http::Host::Api, u"/vantor/new_carprice.html");
    if (base.isEmpty())
        return;
    const QString keyText = setting("new_car_price", "key_prefix") +
                            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                            setting("new_car_price", "key_separator") + gShopNo;
    QUrl url(base);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("wGbn"), setting("new_car_price", "caller_code"));
    query.addQueryItem(QStringLiteral("wEmpID"), gShopNo);
    query.addQueryItem(QStringLiteral("wKey"), Md5HexLower(Md5OfAnsiText(keyText)));
    url.setQuery(query);
    Desktop::openUrl(url);
}

void TFrmMain::N27Click()
{
    const bool warranty = gGovNo == QLatin1String("10");
    const QString host = setting("hosts", warranty ? "warranty_partner" : "other_partner");
    if (!host.isEmpty())
        Desktop::openUrl(QUrl(warranty ? host + QStringLiteral("/bizvalley/login.php") : host));
}

void TFrmMain::N29Click()
{
    runCommand(QStringLiteral("FrmGJPrint"));
}

// --- search panel ---

void TFrmMain::fillMakers()
{
    ui->MakerCode->clear();
    ui->MakerName->clear();
    ui->MakerCode->addItem(QString());
    ui->MakerName->addItem(QString());
    SqlQuery &q = DM->QryData;
    resetQuery(q);
    q.addSql(
        QStringLiteral("SELECT MakerCode, MakerName FROM TBL_Car_Maker WHERE UseYN = 'Y' ORDER BY OrderSeq"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        ui->MakerCode->addItem(q.str(QStringLiteral("MakerCode")));
        ui->MakerName->addItem(q.str(QStringLiteral("MakerName")));
    }
}

void TFrmMain::MakerNameChange(int index)
{
    ui->MakerCode->setCurrentIndex(index);
    ui->CarCode->clear();
    ui->CarName->clear();
    ui->ModelCode->clear();
    ui->ModelName->clear();
    ui->CarCode->addItem(QString());
    ui->CarName->addItem(QString());
    const QString maker = ui->MakerCode->currentText();
    if (maker.isEmpty())
        return;
    try {
        SqlQuery &q = DM->QryData;
        resetQuery(q);
        q.addSql(QStringLiteral("SELECT CarCode, CarName FROM TBL_Car_Name"));
        q.addSql(QStringLiteral("WHERE MakerCode = :MakerCode AND UseYN = 'Y' ORDER BY CarName"));
        q.bind(QStringLiteral("MakerCode"), maker);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            ui->CarCode->addItem(q.str(QStringLiteral("CarCode")));
            ui->CarName->addItem(q.str(QStringLiteral("CarName")));
        }
    } catch (const SqlError &e) {
        StyledShowMessage(e.message(), 4);
    }
}

void TFrmMain::CarNameChange(int index)
{
    ui->CarCode->setCurrentIndex(index);
    ui->ModelCode->clear();
    ui->ModelName->clear();
    ui->ModelCode->addItem(QString());
    ui->ModelName->addItem(QString());
    if (ui->MakerCode->currentText().isEmpty())
        return;
    try {
        SqlQuery &q = DM->QryData;
        resetQuery(q);
        q.addSql(QStringLiteral("SELECT ModelCode, ModelName FROM TBL_Car_Model"));
        q.addSql(QStringLiteral("WHERE CarCode = :CarCode AND UseYN = 'Y' ORDER BY ModelName"));
        q.bind(QStringLiteral("CarCode"), ui->CarCode->currentText());
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            ui->ModelCode->addItem(q.str(QStringLiteral("ModelCode")));
            ui->ModelName->addItem(q.str(QStringLiteral("ModelName")));
        }
    } catch (const SqlError &e) {
        StyledShowMessage(e.message(), 4);
    }
}

void TFrmMain::ModelNameChange(int index)
{
    ui->ModelCode->setCurrentIndex(index);
}
void TFrmMain::EmpNameChange(int index)
{
    ui->EmpNo->setCurrentIndex(index);
}

void TFrmMain::LNowClick()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    ui->StartDay->setText(today);
    ui->EndDay->setText(today);
}

void TFrmMain::BtnCancelClick()
{
    ClearFormInputs(this, 100, 100);
    ui->EmpName->setCurrentIndex(-1);
    ui->EmpNo->setCurrentIndex(-1);
    for (ComboBox *c : {ui->CarCode, ui->CarName, ui->ModelCode, ui->ModelName})
        c->clear();
}

void TFrmMain::FillEmployeeLists()
{
    QStringList nos, names;
    StartupChecks::LoadEmployeeLists(DM->QryGov, gGovNo, gShopNo, &nos, &names);
    ui->EmpNo->clear();
    ui->EmpName->clear();
    ui->EmpNo->addItems(nos);
    ui->EmpName->addItems(names);
    ui->EmpName->setCurrentIndex(-1);
    ui->EmpNo->setCurrentIndex(-1);
}

// --- login, warnings and polling ---

void TFrmMain::SetDealerCaption()
{
    setWindowTitle(QStringLiteral("매매관리 시스템[ ") + setting("app", "maker_web_address") +
                   QStringLiteral(" Ver.(") + PrgVer() + QStringLiteral(") ]") + QStringLiteral("    [") +
                   gShopNo + QStringLiteral("]  (----") + gShopName + QStringLiteral("----)"));
}

void TFrmMain::TmLogInTimer()
{
    m_tmLogIn->stop();
    {
        TFrmLogin login(this);
        if (ProgramTerminating())
            return;
        if (login.exec() != QDialog::Accepted) {
            if (!ProgramTerminating())
                TerminateProgram();
            return;
        }
    }
    try {
        QDir(QCoreApplication::applicationDirPath()).mkpath(QStringLiteral("BMP"));
        SqlQuery &q = DM->QryGov;
        StartupChecks::CopyProfileToContext(q, StartupChecks::Wave::Login);
        const QString warrantyEndDay = q.str(QStringLiteral("WarrantyEndDay"));
        const int months = q.toInt(QStringLiteral("AlramMonth"));
        const int days = q.toInt(QStringLiteral("AlramDay"));
        const int nDoc = q.toInt(QStringLiteral("nDoc"));
        SetDealerCaption();
        if (nDoc > 0)
            N9Click();
        const QString insurance = StartupChecks::InsuranceWarning(warrantyEndDay, months, days);
        if (!insurance.isEmpty())
            StyledShowMessage(insurance, 4);
        const QString employees =
            StartupChecks::EmployeeWarning(DM->QryGov, gGovNo, gShopNo, StartupChecks::Wave::Login);
        if (!employees.isEmpty()) {
            StyledShowMessage(employees, 4);
            N16Click();
        }
        const QString cars = StartupChecks::LongUnsoldCars(DM->QryGov, gGovNo, gShopNo);
        if (!cars.isEmpty()) {
            TFrmCarWarring warning(this);
            warning.SetCarList(cars);
            warning.exec();
        }
        FillEmployeeLists();
        fillMakers();
        m_tmDocMail->start();
        ApplySwitches();
    } catch (const SqlError &e) {
        // Running on with a half-loaded dealer would mix identities: say why and end.
        StyledShowMessage(
            e.message() + QStringLiteral("\r\r상사 정보를 읽지 못했습니다. 프로그램을 종료합니다."), 4);
        TerminateProgram();
    }
}

void TFrmMain::ApplySwitches()
{
    bool ipRegistered = false;
    try {
        ipRegistered = MainRules::ShopIpRegistered(DM->QryGov, gDanjiNo, gOutIP);
    } catch (const SqlError &e) {
        StyledShowMessage(e.message(), 4);
    }
    const QHash<QString, bool> switches = MainRules::CommandSwitches(gGovNo, ipRegistered);
    for (auto it = switches.begin(); it != switches.end(); ++it) {
        if (auto *a = findChild<QAction *>(it.key()))
            a->setVisible(it.value());
        else if (auto *w = findChild<QWidget *>(it.key()))
            w->setVisible(it.value());
    }
    openStartPage();
    ui->OldCarNo->setFocus();
}

void TFrmMain::openStartPage()
{
    // The embedded browser is made here, after the login, so that it does not delay the login dialog.
    if (!m_wb1) {
        m_wb1 = WebPane::create(ui->PMain);
        m_wb1->setObjectName(QStringLiteral("WB1"));
        ui->startPageLayout->addWidget(m_wb1);
        connect(m_wb1, &WebPane::loadFinished, this, &TFrmMain::startPageLoaded);
    }
    m_wb1->setSilent(true);
    const QString folder = setting("hosts", "start_page_folder", QStringLiteral("main"));
    const QString base = Http::hostUrl(Http::Host::Download, QString(folder + QStringLiteral("/index.html")));
    if (base.isEmpty())
        return;
    QUrl url(base);
    url.setQuery(QStringLiteral("wGovNo=") + gGovNo);
    m_wb1->navigate(url);
}

void TFrmMain::startPageLoaded(bool ok)
{
    if (ok)
        m_wb1->runJavaScript(QStringLiteral("document.body.setAttribute('scroll', 'no');"
                                            "document.body.style.overflow = 'hidden';"));
}

void TFrmMain::TmDocMailTimer()
{
    if (m_tmAlarm->isActive())
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName().compare(QLatin1String("FrmDocMail"), Qt::CaseInsensitive) == 0)
            return;
    }
    try {
        if (MainRules::UnreadNoticeCount(DM->QryGov, gShopNo, gGovSubNo) > 0)
            m_tmAlarm->start();
    } catch (const SqlError &) {
        // The next poll tries again.
    }
}

void TFrmMain::TmAlarmTimer()
{
    if (ui->LAlarm->isVisible()) {
        ui->LAlarm->hide();
        return;
    }
    if (gGovNo != QLatin1String("10"))
        QApplication::beep();
    ui->LAlarm->show();
}

void TFrmMain::LAlarmDblClick()
{
    m_tmAlarm->stop();
    ui->LAlarm->hide();
    N9Click();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (!gGovNo.isEmpty() && !gShopNo.isEmpty() && IsInternetConnected()) {
        try {
            MainRules::WriteLogOut(DM->QryGov, gShopNo, gPrgID);
        } catch (const SqlError &) {
            // The window closes whether or not the row was written.
        }
    }
    event->accept();
}
