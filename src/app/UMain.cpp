#include "app/UMain.h"
#include "ui_UMain.h"

#include "app/AppControl.h"
#include "app/ChildForm.h"
#include "app/ChildWindowTabs.h"
#include "app/CommandBar.h"
#include "app/Commands.h"
#include "app/FormRegistry.h"
#include "app/LedgerForm.h"
#include "app/MainRules.h"
#include "app/StartPage.h"
#include "app/StartupChecks.h"
#include "app/UCarWarring.h"
#include "app/UDocMail.h"
#include "app/ULogin.h"
#include "app/UPwConfirm.h"
#include "app/UShopChange.h"
#include "app/UUpgrade.h"
#include "data/Context.h"
#include "data/DealerSwitch.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Digest.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Control.h"
#include "widgets/Label.h"
#include "widgets/ScreenFit.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>

TFrmMain *FrmMain = nullptr;

namespace {
// How long after the login window is asked for the browser's host starts (not on the login's way).
constexpr int kWarmUpDelayMs = 300;
} // namespace

MainSearchFields MainSearch()
{
    return FrmMain ? FrmMain->SearchPanel()->Fields() : MainSearchFields{};
}

void FocusMainSearch(MainSearchField field)
{
    if (FrmMain)
        FrmMain->SearchPanel()->Focus(field);
}

void SelectMainSearchEmployee(const QString &empName)
{
    if (FrmMain)
        FrmMain->SearchPanel()->SelectEmployee(empName);
}

void ClearMainSearch()
{
    if (FrmMain)
        FrmMain->SearchPanel()->BtnCancelClick();
}

namespace {
QPointer<QWidget> &ownWindow(TFrmMain::OwnWindow which)
{
    static QPointer<QWidget> windows[2];
    return windows[int(which)];
}

} // namespace

TFrmMain::TFrmMain(const Dealer &loggedIn, QWidget *parent)
    : QMainWindow(parent), DealerView(loggedIn), ui(new Ui::TFrmMain), m_tmLogIn(new QTimer(this)),
      m_tmDocMail(new QTimer(this)), m_tmAlarm(new QTimer(this))
{
    ui->setupUi(this);
    m_children = std::make_unique<ChildWindowTabs>(ui->MdiArea, ui->AdvOfficeMDITabSet);
    // The start page's pane comes after the login: the window is made for it from the start.
    WebPane::prepareWindow(this);
    FrmMain = this;
    m_tmLogIn->setObjectName(QStringLiteral("TmLogIn"));
    m_tmLogIn->setSingleShot(true);
    // The login as soon as the event loop runs, once the window has shown.
    m_tmLogIn->setInterval(0);
    m_tmDocMail->setObjectName(QStringLiteral("TmDocMail"));
    m_tmDocMail->setInterval(180000);
    m_tmAlarm->setObjectName(QStringLiteral("TmAlarm"));
    m_tmAlarm->setInterval(5000);

    // The menu toolbar shows the main menu inside the toolbar area.
    ui->menuHostLayout->addWidget(ui->MainMenu);
    ui->MainMenu->setNativeMenuBar(false);
    ui->MdiArea->setViewMode(QMdiArea::SubWindowView);
    // A child keeps its designed size in a smaller area, which then scrolls.
    ui->MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->AdvOfficeMDITabSet->setTabsClosable(false);
    ui->AdvOfficeMDITabSet->setDocumentMode(true);
    // The tab bar keeps its height without tabs, so that the bars below it do not move when the
    // first tab comes or the last goes.
    ui->AdvOfficeMDITabSet->addTab(QStringLiteral("X"));
    ui->AdvOfficeMDITabSet->setFixedHeight(ui->AdvOfficeMDITabSet->sizeHint().height());
    ui->AdvOfficeMDITabSet->removeTab(0);
    // The search panel and the command bars scroll sideways together on a screen narrower than they
    // are.
    ScrollSideways(ui->PBars);
    m_commands = std::make_unique<CommandBar>(this, ui->PaBtn, ui->ADocP,
                                              [this](const QString &action) { RunCommand(action); });
    m_startPage = std::make_unique<StartPage>(ui->PMain);
    ConnectAction(ui->P1->AlarmLabel(), &Label::doubleClicked, this, &TFrmMain::LAlarmDblClick);
    setMouseTracking(true);
    ui->centralWidget->setMouseTracking(true);

    FormCreate();

    ConnectAction(m_tmLogIn, &QTimer::timeout, this, &TFrmMain::TmLogInTimer);
    ConnectAction(m_tmDocMail, &QTimer::timeout, this, &TFrmMain::TmDocMailTimer);
    ConnectAction(m_tmAlarm, &QTimer::timeout, this, &TFrmMain::TmAlarmTimer);
    ConnectAction(ui->AdvOfficeMDITabSet, &QTabBar::tabBarClicked, this, &TFrmMain::tabClicked);
    ConnectAction(m_children.get(), &ChildWindowTabs::Changed, this, &TFrmMain::UpdateMainPanel);
}

QLabel *TFrmMain::AlarmLabel() const
{
    return ui->P1->AlarmLabel();
}

MainSearchPanel *TFrmMain::SearchPanel() const
{
    return ui->P1;
}

void TFrmMain::KeepOwnWindow(OwnWindow which, QWidget *window)
{
    ownWindow(which) = window;
}

// The child windows die with the frame, after m_children: no tab is kept for them by then.
TFrmMain::~TFrmMain()
{
    if (FrmMain == this)
        FrmMain = nullptr;
}

QString TFrmMain::PrgVer() const
{
    return ui->P1->PrgVer()->text();
}

QString TFrmMain::setting(const char *section, const char *key, const QString &fallback) const
{
    return AppConfig::value(QLatin1String(section), QLatin1String(key), fallback);
}

void TFrmMain::FormCreate()
{
    ui->P1->PrgVer()->setText(ProgramVersion());
    // The start-up's connection was made while the window was built; without it the program ends.
    if (DM->ConnectPending() && !DM->DataModuleConnect()) {
        TerminateProgram();
        return;
    }
    // Only the association's command bar shows from the start: both together are wider than a screen.
    // A server lost meanwhile is said once; the menu bar shows until the login's switches choose.
    QString govNo;
    RunAction(this, [&]() {
        versionGate();
        IgnoreSqlErrorUnlessLost([&]() { govNo = MainRules::GovNoOf(DM->QryData, dealer().govId); });
    });
    m_commands->ShowBarOf(govNo);
    m_tmLogIn->start();
    ui->P1->ResetPeriod();
    UpdateMainPanel();
}

void TFrmMain::versionGate()
{
    // A lost server is the caller's.
    if (StartupChecks::CheckServerVersion(DM->QryData, PrgVer()))
        RunUpgrade(this, ProgramVersion(), true);
}

// --- child windows ---

TChildForm *TFrmMain::FindForm(const QString &name) const
{
    return m_children->Find(name);
}

TLedgerForm *TFrmMain::Ledger() const
{
    for (TChildForm *child : ChildForms()) {
        if (auto *ledger = qobject_cast<TLedgerForm *>(child))
            return ledger;
    }
    return nullptr;
}

void TFrmMain::SearchLedger(LedgerState state)
{
    TLedgerForm *ledger = Ledger();
    if (ledger)
        FormToFront(ledger);
    else if (!FormRegistry::LedgerName().isEmpty())
        ledger = qobject_cast<TLedgerForm *>(FormOpen(FormRegistry::LedgerName()));
    if (ledger)
        ledger->SeekState(state);
}

QList<TChildForm *> TFrmMain::ChildForms() const
{
    return m_children->Forms();
}

void TFrmMain::hideIntakeOrSale()
{
    if (QWidget *intake = ownWindow(OwnWindow::CarIn))
        intake->hide();
    else if (QWidget *sale = ownWindow(OwnWindow::Sale); sale && dealer().govNo == QLatin1String("11"))
        sale->hide();
}

TChildForm *TFrmMain::FormOpen(const QString &name)
{
    m_startPage->SetShown(false);
    if (TChildForm *open = FindForm(name)) {
        FormToFront(open);
        return open;
    }
    if (!FormRegistry::IsFormRegistered(name)) {
        UpdateMainPanel();
        return nullptr;
    }
    setUpdatesEnabled(false);
    hideIntakeOrSale();
    // A window that cannot be built says why; the program goes on.
    TChildForm *child = nullptr;
    if (!RunAction(this, [&]() { child = FormRegistry::Create(name, dealer()); }) || !child) {
        setUpdatesEnabled(true);
        UpdateMainPanel();
        return nullptr;
    }
    if (child->objectName().isEmpty())
        child->setObjectName(name);
    // The size the window was designed at; a window laid out by a layout has its layout's size.
    const QSize design = child->size().expandedTo(child->sizeHint());
    // Closing frees the window; its tab goes with it.
    QMdiSubWindow *sub = m_children->Add(child);
    AddIcon(child);
    setUpdatesEnabled(true);
    // What the window reads as it opens: a failure is shown and the window stays open.
    child->m_loaded = RunAction(child, [child]() { child->Load(); });
    sub->show();
    m_children->Place(sub, design);
    // What the window said as it loaded may have given the start page back the area meanwhile.
    UpdateMainPanel();
    return child;
}

void TFrmMain::AddIcon(TChildForm *child)
{
    QWidget *caption = child->CaptionPanel();
    if (!caption)
        return;
    caption->setProperty("formName", child->objectName());
    // The caption drags the child's frame; a double click maximizes or restores it.
    if (auto *panel = qobject_cast<CaptionPanel *>(caption)) {
        panel->setMovesSubWindow(true);
        ConnectAction(panel, &CaptionPanel::mouseDoubleClicked, this,
                      [this, panel]() { PCaptionDblClick(panel); });
    }
    child->resize(child->width() + 1, child->height());
    child->resize(child->width() - 1, child->height());
}

void TFrmMain::FormToFront(QWidget *child)
{
    if (!m_children->SubWindowOf(child))
        return;
    m_children->ToFront(child);
    UpdateMainPanel();
}

QRect TFrmMain::NoticeWindowGeometry() const
{
    const QWidget *client = ui->centralWidget;
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const int top = ui->AdvOfficeMDITabSet->mapToGlobal(QPoint(0, 0)).y() + 18;
    const int height = client->height() - ui->P3->height() - ui->P1->height() + 6;
    return QRect(origin.x(), top, client->width(), height);
}

QRect TFrmMain::ChildAreaGeometry() const
{
    const QWidget *area = ui->MdiArea;
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

void TFrmMain::ChildFormClose(TChildForm *child)
{
    child->close();
}

void TFrmMain::PCaptionDblClick(QWidget *caption)
{
    if (TChildForm *form = FindForm(caption->property("formName").toString()))
        m_children->MaximizeOrRestore(form);
}

void TFrmMain::CloseChildForms()
{
    m_children->CloseAll();
    if (QWidget *intake = ownWindow(OwnWindow::CarIn))
        intake->close();
}

void TFrmMain::UpdateMainPanel()
{
    m_startPage->SetShown(!m_children->AnyShown());
}

void TFrmMain::tabClicked(int index)
{
    hideIntakeOrSale();
    if (QWidget *child = m_children->ChildOfTab(index))
        FormToFront(child);
}

void TFrmMain::UpdateCommandStates()
{
    m_commands->UpdateStates();
}

void TFrmMain::RunCommand(const QString &action)
{
    if (const Command *c = FindCommand(action))
        runCommand(*c);
}

void TFrmMain::runCommand(const Command &c)
{
    // Every command runs under the guard: a window that fails as it opens says why.
    RunAction(this, [&]() {
        if (c.before && !(this->*c.before)())
            return;
        switch (c.opens) {
        case CommandOpens::Child:
            if (TChildForm *child = FormOpen(QLatin1String(c.form)); child && child->Loaded() && c.after)
                (this->*c.after)(child);
            break;
        case CommandOpens::Runner:
            if (const auto runner = FormRegistry::FindRunner(QLatin1String(c.form)))
                runner(this);
            break;
        case CommandOpens::Own:
            if (c.own)
                (this->*c.own)();
            break;
        }
    });
}

// --- commands ---

void TFrmMain::N1Click()
{
    if (DM->MessageDialogOpen(QStringLiteral("프로그램 종료"),
                              QStringLiteral("<FONT face=\"@굴림체\">프로그램을 종료하시겠습니까?</FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) == mrYes)
        TerminateProgram();
}

bool TFrmMain::SimpleRegisterAllowed()
{
    if ((dealer().govNo == QLatin1String("16") || dealer().govNo == QLatin1String("12")) &&
        !dealer().wonbuYN) {
        StyledShowMessage(QStringLiteral("간편원부 이용불가 상사 입니다.\r\r조합에 문의 하세요.."), 4);
        return false;
    }
    return true;
}

bool TFrmMain::DetailedRegisterAllowed()
{
    m_registerPoints = -1;
    MainRules::WonbuGate gate;
    if (!RunAction(this, [&]() {
            gate = MainRules::CheckWonbuGate(DM->QryGov, dealer().govNo, dealer().shopNo, dealer().wonbuYN);
        }))
        return false;
    if (!gate.message.isEmpty()) {
        StyledShowMessage(gate.message, 4);
        return false;
    }
    if (gate.showPoints)
        m_registerPoints = gate.balance;
    return true;
}

void TFrmMain::ShowRegisterPoints(TChildForm *child)
{
    if (m_registerPoints >= 0)
        child->SetPointBalance(m_registerPoints);
}

bool TFrmMain::ClearSearchPanel()
{
    ui->P1->BtnCancelClick();
    return true;
}

void TFrmMain::RunChildSearch(TChildForm *child)
{
    child->BtnSeekClick();
}

bool TFrmMain::AssociationFormsInWindow()
{
    if (dealer().govNo != QLatin1String("30"))
        return true;
    openConfiguredPage("association_site", QStringLiteral("/introduce/info.asp?SINO=6"));
    return false;
}

void TFrmMain::N6Click()
{
    openConfiguredPage("toll", QStringLiteral("/nomem/NoMemberNopaySearch.do"));
}

void TFrmMain::N21Click()
{
    openConfiguredPage("association_site", QString());
}

bool TFrmMain::SaleMgPasswordConfirmed()
{
    TFrmPwConfirm dlg(dealer(), this);
    return dlg.exec() == QDialog::Accepted;
}

void TFrmMain::openConfiguredPage(const char *key, const QString &path)
{
    const QString host = setting("hosts", key);
    if (host.isEmpty()) {
        StyledShowMessage(
            QStringLiteral("이 화면의 접속 주소가 설정되어 있지 않습니다.\r\rpelmora.conf [hosts] ") +
                QLatin1String(key),
            4);
        return;
    }
    Desktop::openUrl(QUrl(host + path));
}

void TFrmMain::N24Click()
{
    DealerSwitch change;
    TFrmShopChange dlg(dealer(), this);
    if (dlg.exec() != QDialog::Accepted) {
        change.Undo();
        return;
    }
    // The old dealer's staff, put back when the switch fails after the panel was emptied.
    const MainSearchFields before = ui->P1->Fields();
    try {
        SqlQuery &q = DM->QryGov;
        if (!change.Load(q)) {
            // Never run on as the picked number with the old dealer's profile.
            StyledShowMessage(QStringLiteral("상사 정보를 찾을 수 없습니다.\r\r상사변경을 하지 않았습니다."),
                              4);
            return;
        }
        const QString insurance = StartupChecks::InsuranceWarning(q);
        // The old dealer's windows go before the new dealer's warnings, so that the employee window
        // the warning opens stays open.
        CloseChildForms();
        ui->P1->SetStaff({}, {});
        SetDealerCaption();
        warnOfDealer(insurance, StartupChecks::Wave::DealerSwitch);
        FillEmployeeLists();
    } catch (const SqlError &e) {
        change.Undo();
        ui->P1->SetStaff(before.empNos, before.empNames);
        SetDealerCaption();
        StyledShowMessage(MessageValue(SqlErrorText(e)) + QStringLiteral("\r\r상사변경을 하지 않았습니다."),
                          4);
    }
    ui->P1->Focus(MainSearchField::OldCarNo);
}

void TFrmMain::N25Click()
{
    const QString base = Http::hostUrl(Http::Host::Api, u"/vantor/new_carprice.html");
    QStringList missing;
    if (base.isEmpty())
        missing << QStringLiteral("[hosts] api");
    for (const char *key : {"key_prefix", "key_separator", "caller_code"}) {
        if (setting("new_car_price", key).isEmpty())
            missing << QStringLiteral("[new_car_price] ") + QLatin1String(key);
    }
    if (!missing.isEmpty()) {
        StyledShowMessage(QStringLiteral("이 화면의 접속 정보가 설정되어 있지 않습니다.\r\rpelmora.conf ") +
                              missing.join(QStringLiteral(", ")),
                          4);
        return;
    }
    const QString keyText = setting("new_car_price", "key_prefix") +
                            Clock::today().toString(QStringLiteral("yyyyMMdd")) +
                            setting("new_car_price", "key_separator") + dealer().shopNo;
    QUrl url(base);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("wGbn"), setting("new_car_price", "caller_code"));
    query.addQueryItem(QStringLiteral("wEmpID"), dealer().shopNo);
    query.addQueryItem(QStringLiteral("wKey"), Md5HexLower(Md5OfAnsiText(keyText)));
    url.setQuery(query);
    Desktop::openUrl(url);
}

void TFrmMain::N27Click()
{
    if (dealer().govNo == QLatin1String("10"))
        openConfiguredPage("warranty_partner", QStringLiteral("/bizvalley/login.php"));
    else
        openConfiguredPage("other_partner", QString());
}

// --- search panel ---

void TFrmMain::FillEmployeeLists()
{
    QStringList nos, names;
    StartupChecks::LoadEmployeeLists(DM->QryGov, dealer().govNo, dealer().shopNo, &nos, &names);
    ui->P1->SetStaff(nos, names);
}

// --- login, warnings and polling ---

void TFrmMain::SetDealerCaption()
{
    setWindowTitle(QStringLiteral("매매관리 시스템[ ") + setting("app", "maker_web_address") +
                   QStringLiteral(" Ver.(") + PrgVer() + QStringLiteral(") ]") + QStringLiteral("    [") +
                   dealer().shopNo + QStringLiteral("]  (----") + dealer().shopName +
                   QStringLiteral("----)"));
}

void TFrmMain::warnOfDealer(const QString &insurance, StartupChecks::Wave wave)
{
    if (!insurance.isEmpty())
        StyledShowMessage(insurance, 4);
    const QString employees =
        StartupChecks::EmployeeWarning(DM->QryGov, dealer().govNo, dealer().shopNo, wave);
    if (!employees.isEmpty()) {
        StyledShowMessage(employees, 4);
        RunCommand(QStringLiteral("N16"));
    }
}

void TFrmMain::TmLogInTimer()
{
    m_tmLogIn->stop();
    {
        TFrmLogin login(this);
        if (ProgramTerminating())
            return;
        // The start page's browser starts while the password is typed, once the login window is up.
        QTimer::singleShot(kWarmUpDelayMs, this, [] { WebPane::warmUp(); });
        if (login.exec() != QDialog::Accepted) {
            if (!ProgramTerminating())
                TerminateProgram();
            return;
        }
    }
    m_commands->FinishPictures();
    try {
        OwnerOnly::makeOwnFolder(UserFolders::photos());
        SqlQuery &q = DM->QryGov;
        LoadDealerProfile(q, ProfileLoad::Login);
        const QString insurance = StartupChecks::InsuranceWarning(q);
        const int nDoc = q.toInt(QStringLiteral("nDoc"));
        SetDealerCaption();
        if (nDoc > 0)
            RunCommand(QStringLiteral("N9"));
        warnOfDealer(insurance, StartupChecks::Wave::Login);
        const QString cars = StartupChecks::LongUnsoldCars(DM->QryGov, dealer().govNo, dealer().shopNo);
        if (!cars.isEmpty()) {
            TFrmCarWarring warning(this);
            warning.SetCarList(cars);
            warning.exec();
        }
        FillEmployeeLists();
        ui->P1->FillMakers();
        m_tmDocMail->start();
        ApplySwitches();
    } catch (const SqlError &e) {
        // Running on with a half-loaded dealer would mix identities: say why and end.
        StyledShowMessage(MessageValue(SqlErrorText(e)) +
                              QStringLiteral("\r\r상사 정보를 읽지 못했습니다. 프로그램을 종료합니다."),
                          4);
        TerminateProgram();
    }
}

void TFrmMain::ApplySwitches()
{
    bool ipRegistered = false;
    RunAction(this,
              [&]() { ipRegistered = MainRules::ShopIpRegistered(DM->QryGov, dealer().danjiNo, gOutIP); });
    m_commands->ApplySwitches(dealer().govNo, ipRegistered);
    m_startPage->Open(dealer().govNo);
    ui->P1->Focus(MainSearchField::OldCarNo);
}

WebPane *TFrmMain::WB1() const
{
    return m_startPage->Pane();
}

void TFrmMain::TmDocMailTimer()
{
    if (m_tmAlarm->isActive())
        return;
    if (FrmDocMail && FrmDocMail->isVisible())
        return;
    // A refused count: the next poll tries again. A lost server is said.
    IgnoreSqlErrorUnlessLost([this]() {
        if (MainRules::UnreadNoticeCount(DM->QryGov, dealer().shopNo, dealer().govSubNo) > 0)
            m_tmAlarm->start();
    });
}

void TFrmMain::TmAlarmTimer()
{
    QLabel *alarm = AlarmLabel();
    if (alarm->isVisible()) {
        alarm->hide();
        return;
    }
    if (dealer().govNo != QLatin1String("10"))
        QApplication::beep();
    alarm->show();
}

void TFrmMain::LAlarmDblClick()
{
    m_tmAlarm->stop();
    AlarmLabel()->hide();
    RunCommand(QStringLiteral("N9"));
}

bool TFrmMain::event(QEvent *event)
{
    // Shown, or given a new native window (the embedded browser does that when it starts), the
    // main window is mapped on top; without a window manager that keeps a dialog above its owner,
    // the open dialog (the login) would end up behind it.
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
        QTimer::singleShot(0, this, [this]() {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != this && modal->isVisible())
                modal->raise();
        });
    }
    return QMainWindow::event(event);
}

void TFrmMain::mousePressEvent(QMouseEvent *event)
{
    hideIntakeOrSale();
    QMainWindow::mousePressEvent(event);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // The window closes whether or not the row was written; a lost server is said first.
    if (!dealer().govNo.isEmpty() && !dealer().shopNo.isEmpty() && IsInternetConnected()) {
        RunAction(this, [this] {
            IgnoreSqlErrorUnlessLost(
                [this]() { MainRules::WriteLogOut(DM->QryGov, dealer().shopNo, gPrgID); });
        });
    }
    event->accept();
}
