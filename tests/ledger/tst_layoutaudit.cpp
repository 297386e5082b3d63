#include "LedgerFixture.h"
#include "ProgramWindows.h"
#include "app/ChildForm.h"
#include "app/Commands.h"
#include "app/UCarWarring.h"
#include "app/ULogin.h"
#include "app/UPwConfirm.h"
#include "app/USetup.h"
#include "app/UShopChange.h"
#include "documents/USuSickPrint.h"
#include "lib/UJuso.h"
#include "lib/USeek.h"
#include "lookups/UCarRecall.h"
#include "lookups/UCarSpec.h"
#include "platform/Dialogs.h"
#include "records/CarTax.h"
#include "records/UCarIn.h"
#include "records/UCarTaxPrice.h"
#include "records/UMoveCalc.h"
#include "records/UOnCarIn.h"
#include "records/UPhotoSave.h"
#include "report/ReportPreview.h"
#include "sales/UCashBillJoin.h"
#include "sales/UCashBillList.h"
#include "sales/UCashBillMember.h"
#include "sales/UCashBillSend.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgDetail.h"
#include "sales/USaleMgSetup.h"
#include "support/DatabaseErrorLog.h"
#include "support/LayoutAudit.h"
#include "support/MainWindowFixture.h"
#include "support/ModalHelper.h"
#include "support/OwnXServer.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ImageButton.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QXmlStreamReader>

using namespace LedgerFixture;

namespace {

// Handles the layout requests that wait for the event loop, and those they bring, as the loop would.
void layOutPending()
{
    // Each round lays out one level more of the window; none is this deep.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// What a user reaches of the child windows' area: its view, and as far as its shown scroll bars go.
QRect areaReach(const QMdiArea *area)
{
    QCoreApplication::processEvents(); // the area sets its scroll bars once its windows are placed
    const QScrollBar *h = area->horizontalScrollBar();
    const QScrollBar *v = area->verticalScrollBar();
    const QRect view = area->viewport()->rect();
    const int width = view.width() + (h->isVisible() ? h->maximum() - h->minimum() : 0);
    const int height = view.height() + (v->isVisible() ? v->maximum() - v->minimum() : 0);
    return QRect(h->minimum() - h->value(), v->minimum() - v->value(), width, height);
}

// Answers every message as its first button and keeps the texts: the audit looks at windows, not at
// what a window says on opening. A database error met meanwhile is a fault of the window audited.
class Messages : public MessageHandler
{
public:
    Messages() : m_previous(SetMessageHandler(this)) {}
    ~Messages() override { SetMessageHandler(m_previous); }
    int handle(const MessageRequest &request) override
    {
        texts << request.text;
        if (!shownModally.isEmpty() && request.kind == MessageRequest::Show &&
            request.text.contains(shownModally))
            return showModally(request);
        return request.results.isEmpty() ? mrOk : request.results.first();
    }
    QStringList texts;
    // A message holding this text shows as the program's real modal box, closed by its button once it
    // is up: the windows under it lose and get back the activation as they do for a clerk.
    QString shownModally;
    bool closedModally = false;
    bool reactivated = false;

private:
    int showModally(const MessageRequest &request)
    {
        MessageHandler *self = SetMessageHandler(nullptr);
        QWidget *active = QApplication::activeWindow();
        ModalHelper close([this](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box || box->buttons().isEmpty())
                return;
            closedModally = true;
            box->buttons().constFirst()->click();
        });
        StyledShowMessage(request.text, request.style);
        // On a desktop the program, left without an active window by the box, gets the activation back
        // before its main window does (offscreen, nothing comes back).
        if (active) {
            QEvent activate(QEvent::ApplicationActivate);
            QCoreApplication::sendEvent(qApp, &activate);
            active->activateWindow();
            reactivated = QTest::qWaitForWindowActive(active);
        }
        SetMessageHandler(self);
        return mrOk;
    }

    MessageHandler *m_previous;
    DatabaseErrorLog m_errors;
};

// The size each window is designed at: the top widget's geometry in its .ui file, by class.
const QHash<QString, QSize> &designSizes()
{
    static const QHash<QString, QSize> sizes = []() {
        QHash<QString, QSize> found;
        QDirIterator it(qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/src"), {"*.ui"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QXmlStreamReader xml(&file);
            QString top;
            int depth = 0;
            QSize size;
            while (!xml.atEnd() && !size.isValid()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("widget")) {
                    if (++depth == 1)
                        top = xml.attributes().value(QLatin1String("name")).toString();
                } else if (xml.isEndElement() && xml.name() == QLatin1String("widget")) {
                    --depth;
                } else if (depth == 1 && xml.isStartElement() && xml.name() == QLatin1String("property") &&
                           xml.attributes().value(QLatin1String("name")) == QLatin1String("geometry")) {
                    int w = 0, h = 0;
                    while (!(xml.isEndElement() && xml.name() == QLatin1String("property")) && !xml.atEnd()) {
                        xml.readNext();
                        if (xml.isStartElement() && xml.name() == QLatin1String("width"))
                            w = xml.readElementText().toInt();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("height"))
                            h = xml.readElementText().toInt();
                    }
                    size = QSize(w, h);
                } else if (depth > 1 && xml.isStartElement()) {
                    xml.skipCurrentElement();
                    --depth;
                }
            }
            if (!top.isEmpty() && size.isValid())
                found.insert(top, size);
        }
        return found;
    }();
    return sizes;
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A grid's own scroll bars show where the user sees them: inside the work area, and for a child window
// inside the child area's view (not only as far as the area scrolls, which moves the window's buttons
// away).
QStringList gridScrollBarFaults(QWidget *window)
{
    QRect seen = ScreenRoom(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->mdiArea()) {
        const QWidget *view = sub->mdiArea()->viewport();
        seen &= QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        // A window wider than the area (its design wider than the screen) scrolls sideways with the
        // area; its grid's bars are still in view from top to bottom.
        if (sub->width() > view->width())
            seen.setLeft(-QWIDGETSIZE_MAX / 2), seen.setRight(QWIDGETSIZE_MAX / 2);
        // The same up and down for a window whose layout cannot be as low as the area.
        if (window->minimumSizeHint().height() > view->height())
            seen.setTop(-QWIDGETSIZE_MAX / 2), seen.setBottom(QWIDGETSIZE_MAX / 2);
    }
    QStringList faults;
    // A window of its own larger than its screen scrolls as a whole, its grids with it.
    if (ScreenFitContent(window))
        return faults;
    for (const QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) {
        if (!grid->isVisible() || grid->window() != window->window())
            continue;
        // A child window's grids are its own audit's (the main window holds them too).
        const QWidget *holder = grid->parentWidget();
        while (holder && !qobject_cast<const QMdiSubWindow *>(holder))
            holder = holder->parentWidget();
        if (holder && holder != window->parentWidget())
            continue;
        for (const QScrollBar *bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
            const QRect at(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            if (bar->isVisible() && !seen.contains(at))
                faults << QStringLiteral("%1/%2: its %3 scroll bar at %4,%5 %6x%7, outside %8,%9 %10x%11")
                              .arg(window->objectName(), grid->objectName(),
                                   bar->orientation() == Qt::Horizontal ? QStringLiteral("horizontal")
                                                                        : QStringLiteral("vertical"))
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height())
                              .arg(seen.x())
                              .arg(seen.y())
                              .arg(seen.width())
                              .arg(seen.height());
        }
    }
    return faults;
}

// The faults of one shown window: its size against its design, its place, and its controls.
// A window that sizes itself by its mode gives that size as design.
QStringList windowFaults(QWidget *window, const QRect &room, QSize design = {})
{
    QStringList faults;
    if (!design.isValid())
        design = designSizes().value(QString::fromLatin1(window->metaObject()->className()));
    // A window larger than its screen keeps its design inside the scroll area it is given.
    const QWidget *designed = ScreenFitContent(window) ? ScreenFitContent(window) : window;
    // A window of its own that its screen caps may be smaller where its layout lets it shrink.
    const QSize outer = window->isWindow() ? window->frameGeometry().size() : QSize();
    bool narrower = designed->width() < design.width() && outer.width() < room.width();
    bool lower = designed->height() < design.height() && outer.height() < room.height();
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    // A child window that takes the child area's width or height is as large as it can be that way.
    if (sub && sub->mdiArea()) {
        narrower = narrower && sub->width() != sub->mdiArea()->viewport()->width();
        lower = lower && sub->height() !=
                             qMax(sub->mdiArea()->viewport()->height(), window->minimumSizeHint().height());
    }
    if (design.isValid() && (narrower || lower))
        faults << QStringLiteral("%1: %2x%3, smaller than its design %4x%5")
                      .arg(nameOf(window))
                      .arg(designed->width())
                      .arg(designed->height())
                      .arg(design.width())
                      .arg(design.height());
    QWidget *frame = sub ? static_cast<QWidget *>(sub) : window;
    const QRect placed = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    if (!room.contains(placed))
        faults << QStringLiteral("%1: at %2,%3 %4x%5, outside %6x%7")
                      .arg(nameOf(window))
                      .arg(placed.x())
                      .arg(placed.y())
                      .arg(placed.width())
                      .arg(placed.height())
                      .arg(room.width())
                      .arg(room.height());
    faults += gridScrollBarFaults(window);
    // Whatever opens, the main window stays on its screen.
    if (FrmMain && FrmMain != window && !ScreenRoom(FrmMain).contains(FrmMain->frameGeometry())) {
        const QRect main = FrmMain->frameGeometry();
        faults << QStringLiteral("main window with %1: at %2,%3 %4x%5, outside its screen")
                      .arg(nameOf(window))
                      .arg(main.x())
                      .arg(main.y())
                      .arg(main.width())
                      .arg(main.height());
    }
    faults += AuditLayoutAllPages(window);
    if (const DatabaseErrorLog *log = DatabaseErrorLog::current()) {
        for (const QString &error : log->errors())
            faults << QStringLiteral("%1: opened with a database error: %2").arg(nameOf(window), error);
    }
    // LAYOUT_AUDIT_SHOTS=folder keeps a picture of each window audited, a child window also as the main
    // window shows it.
    if (const QString shots = qEnvironmentVariable("LAYOUT_AUDIT_SHOTS"); !shots.isEmpty()) {
        window->grab().save(shots + QLatin1Char('/') + nameOf(window) + QStringLiteral(".png"));
        if (frame != window)
            window->window()->grab().save(shots + QLatin1Char('/') + nameOf(window) +
                                          QStringLiteral("-main.png"));
        // On X the whole screen too, the window manager's frames and the panel with it.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            window->screen()->grabWindow(0).save(shots + QLatin1Char('/') + nameOf(window) +
                                                 QStringLiteral("-screen.png"));
    }
    return faults;
}

// On X, waits until the window manager has framed and placed the window: its frame the same for
// 300 ms (at most 5 s). Elsewhere the program alone places it.
void waitUntilPlaced(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QDeadlineTimer deadline(5000);
    QRect last = window->frameGeometry();
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < 300 && !deadline.hasExpired()) {
        QTest::qWait(20);
        if (window->frameGeometry() != last) {
            last = window->frameGeometry();
            still.restart();
        }
    }
}

// Audits the next modal window and closes it.
struct ModalAudit
{
    // room: the screen the main window takes.
    explicit ModalAudit(const QWidget *main, QSize design = {})
        : helper([this, design, room = ScreenRoom(main)](QWidget *modal) {
              waitUntilPlaced(modal);
              if (look)
                  look(modal);
              opened = QString::fromLatin1(modal->metaObject()->className());
              faults = windowFaults(modal, room, design);
              if (auto *dialog = qobject_cast<QDialog *>(modal))
                  dialog->reject();
              else
                  modal->close();
          })
    {}
    QStringList faults;
    QString opened;                      // the window's class
    std::function<void(QWidget *)> look; // what a test reads of the window before it closes
    ModalHelper helper;
};

// Each fault on its own line, then the test fails with their count.
#define VERIFY_NO_FAULTS(faults)                                                                             \
    do {                                                                                                     \
        for (const QString &f : faults)                                                                      \
            qWarning().noquote() << f;                                                                       \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 layout faults").arg(faults.size())));       \
    } while (false)

// True when the header of that unit in the source tree (src/<folder>/<unit>.h) declares the class.
bool unitDeclares(const QString &unit, const QString &className)
{
    const QRegularExpression declaration(QStringLiteral("\\bclass %1\\b").arg(className));
    QDirIterator it(qEnvironmentVariable("PELMORA_SOURCE_DIR") + QStringLiteral("/src"),
                    {unit + QStringLiteral(".h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile header(it.next());
        if (header.open(QIODevice::ReadOnly) && QString::fromUtf8(header.readAll()).contains(declaration))
            return true;
    }
    return false;
}

} // namespace

// Every window of the command table and the windows the ledger opens for a car, opened as a user
// does on the screen the test runs on: each at its design size (or as large as the screen lets it,
// the rest scrolling), on the screen, and every text it shows fits; the main window never larger
// than the screen.
class TestLayoutAudit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void mainWindow_data();
    void mainWindow();
    void childWindows_data();
    void childWindows();
    void commandDialogs_data();
    void commandDialogs();
    void childDialogs_data();
    void childDialogs();
    void registerLookups_data();
    void registerLookups();
    void salesDetail();
    void shellDialogs_data();
    void shellDialogs();
    void cashReceiptDialogs_data();
    void cashReceiptDialogs();
    void intakeWindow();
    void ledgerDialogs_data();
    void ledgerDialogs();
    void pictureButtonsStayPut();
    void popUpWindowsHaveTheirTabs();
    void moveCalcDetail_data();
    void moveCalcDetail();
    void captionDoubleClick_data();
    void captionDoubleClick();
    void printingWindowGrowsInPlace_data();
    void printingWindowGrowsInPlace();
    void listingLedgerOpensInFront_data();
    void listingLedgerOpensInFront();
    void databaseErrorFailsTheAudit();

private:
    void openMain(const QString &gov);
    TFrmSaleShop *ledgerOn(const QString &state);

    QTemporaryDir m_home;
    RecordWindowFixture m_fx{LedgerFixture::kDealers};
    MainWindowFixture m_main;
};

void TestLayoutAudit::initTestCase()
{
    QString why;
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(!designSizes().isEmpty());
    InstallScreenFit();
    QVERIFY(m_fx.connect(&why));
    addDealers(m_fx);
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopSaleInfo"), {{"ShopNo", kShop}, {"SaleMgPass", "4321"}});
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    RegisterProgramWindows();
}

void TestLayoutAudit::init()
{
    QVERIFY(connectAs(QStringLiteral("99")));
}

void TestLayoutAudit::cleanup()
{
    m_main.reset();
    if (FrmCarIn)
        delete FrmCarIn.data();
    // The sales-management password of initTestCase stays for the next case.
    removeCars(m_fx, {QStringLiteral("TBL_JH_ShopSaleInfo")});
    delete DM;
    DM = nullptr;
}

void TestLayoutAudit::cleanupTestCase()
{
    m_fx.removeRows();
}

// The main window as the program shows it, as association gov shows it after a login: its staff
// and maker lists filled, its switches applied.
void TestLayoutAudit::openMain(const QString &gov)
{
    TestDealer::dealer().govNo = gov;
    ShowMaximizedOnScreen(m_main.make());
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_main->FillEmployeeLists();
    m_main->SearchPanel()->FillMakers();
    m_main->ApplySwitches();
}

void TestLayoutAudit::mainWindow_data()
{
    QTest::addColumn<QString>("gov");
    // The command bars differ by association: the picture buttons with all their switches, the menu.
    for (const char *gov : {"10", "11", "12", "13", "14", "31", "45", "55", "80", "99"})
        QTest::newRow(gov) << QString::fromLatin1(gov);
}

// The main window after the login has opened the employee window (on expiring licences): as large as
// its screen, no larger, and its search panel and command bars show whole (scrolling sideways on a
// narrow screen).
void TestLayoutAudit::mainWindow()
{
    QFETCH(QString, gov);
    QVERIFY(connectAs(gov));
    openMain(gov);
    Messages messages;
    if (!triggerAction(m_main.get(), "N16"))
        return;
    QVERIFY(m_main->FindForm(QStringLiteral("FrmEmpInfo")));
    layOutPending();
    const QRect room = ScreenRoom(m_main.get());
    // Maximised: its frame takes the screen (to the rounding of a scaled screen).
    QVERIFY(m_main->isMaximized());
    const QRect frame = m_main->frameGeometry();
    QVERIFY2(qAbs(frame.width() - room.width()) <= 1 && qAbs(frame.height() - room.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    const QStringList faults = windowFaults(m_main.get(), room, QSize(0, 0));
    VERIFY_NO_FAULTS(faults);
}

void TestLayoutAudit::childWindows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("gov");
    for (const Command &c : MainCommands()) {
        if (c.opens == CommandOpens::Child)
            QTest::newRow(c.action) << QString::fromLatin1(c.action) << "99";
    }
    // Windows show and hide controls by association. The register lookups of 10, 12 and 55 wait for
    // points or a permission first; the sales window is hidden where the Part does not show it.
    for (const char *gov : {"10", "11", "12", "13", "14", "31", "45", "55", "80"}) {
        const QHash<QString, bool> switches = CommandSwitches(QLatin1String(gov), false);
        for (const Command &c : MainCommands()) {
            const QString action = QLatin1String(c.action);
            const bool lookup = action == QLatin1String("N3") || action == QLatin1String("N4");
            if (c.opens != CommandOpens::Child || !switches.value(action, action != QLatin1String("N23")) ||
                (lookup && QStringList{"10", "12", "55"}.contains(QLatin1String(gov))))
                continue;
            QTest::addRow("%s %s", c.action, gov) << action << gov;
        }
    }
}

void TestLayoutAudit::childWindows()
{
    QFETCH(QString, action);
    QFETCH(QString, gov);
    const Command *command = FindCommand(action);
    QVERIFY(connectAs(gov));
    openMain(gov);
    Messages messages;
    {
        // The sales-management window asks for its password first.
        ModalHelper password([](QWidget *modal) {
            if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))) {
                edit->setText(QStringLiteral("4321"));
                QMetaObject::invokeMethod(edit, "returnPressed");
            }
        });
        if (!triggerAction(m_main.get(), command->action))
            return;
    }
    TChildForm *child = m_main->FindForm(QLatin1String(command->form));
    QVERIFY2(child, command->form);
    // The command table names the unit that holds the window.
    QVERIFY2(unitDeclares(QLatin1String(command->unit), QLatin1String(child->metaObject()->className())),
             command->unit);
    QCoreApplication::processEvents();
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    const QStringList faults = windowFaults(child, areaReach(area));
    VERIFY_NO_FAULTS(faults);
    // Its tab carries its title.
    auto *tabs = m_main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), child->windowTitle());
    QVERIFY(!child->windowTitle().isEmpty());
}

void TestLayoutAudit::commandDialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("gov");
    QTest::newRow("N9 notices") << "N9"
                                << "99";
    QTest::newRow("N19 blank forms") << "N19"
                                     << "99";
}

void TestLayoutAudit::commandDialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, gov);
    QVERIFY(connectAs(gov));
    openMain(gov);
    Messages messages;
    ModalAudit audit(m_main.get());
    const Command *command = FindCommand(action);
    if (!triggerAction(m_main.get(), command->action))
        return;
    QTRY_VERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
}

void TestLayoutAudit::childDialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::newRow("이전비내역서입력") << "N11"
                                      << "BtnMake";
}

void TestLayoutAudit::childDialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, button);
    openMain(QStringLiteral("99"));
    Messages messages;
    if (!triggerAction(m_main.get(), action.toLatin1().constData()))
        return;
    const Command *command = FindCommand(action);
    TChildForm *child = m_main->FindForm(QLatin1String(command->form));
    QVERIFY(child);
    ModalAudit audit(m_main.get());
    if (!click(child, button.toLatin1().constData()))
        return;
    QTRY_VERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
}

// The sales-management detail, as the sales window opens it for a new row.
void TestLayoutAudit::registerLookups_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("간편원부조회") << "N3";
    QTest::newRow("상세원부조회") << "N4";
}

// The register lookups with the record the register service answers.
void TestLayoutAudit::registerLookups()
{
    QFETCH(QString, action);
    m_fx.services.applyToConfig();
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"), m_fx.services.baseUrl());
    // An ordinary register record, as long as its texts usually are.
    const QJsonObject fields{{"CNM", "쏘나타 디 엣지"},        {"VHCTY_ASORT_NM", "승용 중형"},
                             {"COLOR_NM", "스노우 화이트 펄"}, {"FOM_NM", "DN8"},
                             {"MTRS_FOM_NM", "G4KM"},          {"TRVL_DSTNC", "123456"}};
    m_fx.services.setScenario(
        {{"relay", QJsonObject{{"cars", QJsonObject{{"12가3456", QJsonObject{{"fields", fields}}}}}}}});
    // Association 80 lists the test dealer's employees without licence dates.
    QVERIFY(connectAs(QStringLiteral("80")));
    openMain(QStringLiteral("80"));
    qobject_cast<QLineEdit *>(Controls::find(m_main.get(), QStringLiteral("OldCarNo")))
        ->setText(QStringLiteral("12가3456"));
    qobject_cast<QComboBox *>(Controls::find(m_main.get(), QStringLiteral("EmpName")))->setCurrentIndex(0);
    Messages messages;
    if (!triggerAction(m_main.get(), action.toLatin1().constData()))
        return;
    TChildForm *child = m_main->FindForm(QLatin1String(FindCommand(action)->form));
    QVERIFY(child);
    if (!click(child, "BtnSeek"))
        return;
    QTRY_VERIFY2(messages.texts.join(QString()).contains(QStringLiteral("완료")),
                 qPrintable(messages.texts.join(QLatin1Char('\n'))));
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    const QStringList faults = windowFaults(child, areaReach(area));
    VERIFY_NO_FAULTS(faults);
}

void TestLayoutAudit::salesDetail()
{
    openMain(QStringLiteral("99"));
    Messages messages;
    {
        ModalHelper password([](QWidget *modal) {
            if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))) {
                edit->setText(QStringLiteral("4321"));
                QMetaObject::invokeMethod(edit, "returnPressed");
            }
        });
        if (!triggerAction(m_main.get(), "N23"))
            return;
    }
    auto *ledger = qobject_cast<TFrmSaleMg *>(m_main->FindForm(QStringLiteral("FrmSaleMg")));
    QVERIFY(ledger);
    TFrmSaleMgDetail detail(ledger, false, QString());
    ModalAudit audit(m_main.get());
    detail.exec();
    QVERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
}

void TestLayoutAudit::shellDialogs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("로그인") << "TFrmLogin";
    QTest::newRow("판매관리자 암호") << "TFrmPwConfirm";
    QTest::newRow("상사 변경") << "TFrmShopChange";
    QTest::newRow("장기 재고 차량") << "TFrmCarWarring";
    QTest::newRow("판매관리 환경설정") << "TFrmSaleMgSetup";
    QTest::newRow("과표금액") << "TFrmCarTaxPrice";
    QTest::newRow("주소검색") << "TFrmJuso";
    QTest::newRow("검색") << "TFrmSeek";
    QTest::newRow("매물등록") << "TFrmOnCarIn";
    QTest::newRow("사진등록") << "TFrmPhotoSave";
    QTest::newRow("사양 조회 내역") << "TFrmCarSpec";
    QTest::newRow("리콜현황") << "TFrmCarRecall";
    QTest::newRow("처음 설치") << "TFrmSetup";
    QTest::newRow("미리보기 (조합비내역)") << "ReportPreview";
}

// The dialogs the shell shows on its own (at the login, the dealer switch, the sales password) and
// those the windows share, over the main window.
void TestLayoutAudit::shellDialogs()
{
    QFETCH(QString, name);
    openMain(QStringLiteral("99"));
    Messages messages;
    const QHash<QString, std::function<QDialog *(QWidget *)>> make = {
        {"TFrmLogin", [](QWidget *p) { return new TFrmLogin(p); }},
        {"TFrmPwConfirm", [](QWidget *p) { return new TFrmPwConfirm(TestDealer::dealer(), p); }},
        {"TFrmShopChange", [](QWidget *p) { return new TFrmShopChange(TestDealer::dealer(), p); }},
        {"TFrmCarWarring",
         [](QWidget *p) {
             auto *w = new TFrmCarWarring(p);
             w->SetCarList(QStringLiteral("36가3601  쏘나타 2.0 프리미엄  2024-01-01"));
             return w;
         }},
        {"TFrmSaleMgSetup", [](QWidget *p) { return new TFrmSaleMgSetup(TestDealer::dealer(), p); }},
        {"TFrmCarTaxPrice", [](QWidget *p) { return new TFrmCarTaxPrice(p); }},
        {"TFrmJuso", [](QWidget *p) { return new TFrmJuso(p); }},
        {"TFrmSeek", [](QWidget *p) { return new TFrmSeek(TestDealer::dealer(), p); }},
        {"TFrmOnCarIn", [](QWidget *p) { return new TFrmOnCarIn(TestDealer::dealer(), p); }},
        {"TFrmPhotoSave", [](QWidget *p) { return new TFrmPhotoSave(TestDealer::dealer(), p); }},
        {"TFrmCarSpec", [](QWidget *p) { return new TFrmCarSpec(p); }},
        {"TFrmCarRecall", [](QWidget *p) { return new TFrmCarRecall(p); }},
        {"TFrmSetup", [](QWidget *p) { return new TFrmSetup(p); }},
    };
    // The preview of the fee statement, as long as its page is.
    Report fees(Report::resourcePath(QStringLiteral("RepGJPrint")));
    const std::optional<PreparedReport> prepared = fees.prepare();
    QVERIFY(prepared);
    std::unique_ptr<QDialog> dialog(name == QLatin1String("ReportPreview")
                                        ? new ReportPreview(fees, *prepared, m_main.get())
                                        : make.value(name)(m_main.get()));
    ModalAudit audit(m_main.get());
    dialog->exec();
    QVERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
}

void TestLayoutAudit::cashReceiptDialogs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("발행") << "FrmCashBillSend";
    QTest::newRow("영수증조회") << "FrmCashBillList";
    QTest::newRow("회원가입 동의") << "FrmCashBillJoin";
    QTest::newRow("회원가입") << "FrmCashBillMember";
}

// The cash-receipt dialogs open from the sales window once the receipt service has answered; they
// are opened here as that window opens them, over the main window.
void TestLayoutAudit::cashReceiptDialogs()
{
    QFETCH(QString, name);
    openMain(QStringLiteral("99"));
    Messages messages;
    QDialog *dialog = nullptr;
    if (name == QLatin1String("FrmCashBillSend"))
        dialog = new TFrmCashBillSend(TestDealer::dealer(), m_main.get());
    else if (name == QLatin1String("FrmCashBillList"))
        dialog = new TFrmCashBillList(TestDealer::dealer(), m_main.get());
    else if (name == QLatin1String("FrmCashBillJoin"))
        dialog = new TFrmCashBillJoin(TestDealer::dealer(), m_main.get());
    else
        dialog = new TFrmCashBillMember(TestDealer::dealer(), m_main.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVERIFY(!dialog->windowTitle().isEmpty());
    QPoint centre;
    QHash<QString, QRect> won;
    QRect inside; // the dialog less a margin along its borders
    ModalAudit audit(m_main.get());
    audit.look = [&](QWidget *modal) {
        centre = modal->geometry().center();
        inside = modal->rect().marginsRemoved(QMargins(6, 0, 6, 0));
        for (const char *amount : {"TotalAmt", "Amt", "AmtTax"}) {
            auto *label = modal->findChild<QLabel *>(QStringLiteral("L%1Won").arg(QLatin1String(amount)));
            auto *edit = modal->findChild<QWidget *>(QLatin1String(amount));
            if (label && edit && label->isVisible() && label->text() == QStringLiteral("원"))
                won.insert(QLatin1String(amount),
                           QRect(edit->mapTo(modal, QPoint(0, 0)), edit->size())
                               .united(QRect(label->mapTo(modal, QPoint(0, 0)), label->size())));
        }
    };
    dialog->exec();
    QVERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
    const QPoint middle = m_main->frameGeometry().center();
    QVERIFY2((centre - middle).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre %1,%2, main window's %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(middle.x())
                            .arg(middle.y())));
    if (name == QLatin1String("FrmCashBillSend"))
        QCOMPARE(won.size(), 3); // each amount with its "원" beside it, off the dialog's borders
    for (auto it = won.cbegin(); it != won.cend(); ++it)
        QVERIFY2(inside.contains(it.value()), qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                                             .arg(it.key())
                                                             .arg(it.value().left())
                                                             .arg(it.value().right())
                                                             .arg(inside.width() + 12)));
}

void TestLayoutAudit::intakeWindow()
{
    openMain(QStringLiteral("99"));
    Messages messages;
    if (!triggerAction(m_main.get(), "N7"))
        return;
    QVERIFY(FrmCarIn);
    waitUntilPlaced(FrmCarIn.data());
    const QStringList faults = windowFaults(FrmCarIn.data(), ScreenRoom(m_main.get()));
    VERIFY_NO_FAULTS(faults);
    // Below the tab bar and the search panel where the screen has the room, else as low as it can.
    const QRect area = m_main->ChildAreaGeometry();
    const int lowest = ScreenRoom(m_main.get()).bottom() + 1 - FrmCarIn->frameGeometry().height();
    QCOMPARE(FrmCarIn->frameGeometry().top(), qMax(ScreenRoom(m_main.get()).top(), qMin(area.top(), lowest)));
    const QRect placed = FrmCarIn->frameGeometry();
    // Over the area where it is no wider, else as wide as the screen.
    QVERIFY2((placed.left() >= area.left() && placed.right() <= area.right()) ||
                 placed.width() == ScreenRoom(m_main.get()).width(),
             qPrintable(QStringLiteral("at %1,%2").arg(placed.left()).arg(placed.top())));
}

TFrmSaleShop *TestLayoutAudit::ledgerOn(const QString &state)
{
    openMain(QStringLiteral("99"));
    TFrmSaleShop *w = openLedger(m_main.get());
    if (!w)
        return nullptr;
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    return selectRow(w, QStringLiteral("State"), state) ? w : nullptr;
}

void TestLayoutAudit::ledgerDialogs_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("design");   // when the window sizes itself by its mode
    QTest::addColumn<bool>("inspected"); // the car has an inspection record
    QTest::addColumn<QString>("opens");  // the window's class
    QTest::newRow("매도신고") << "제시(고객)"
                              << "BtnMedo" << QSize() << true << "TFrmSale";
    // Without an inspection record the sale report opens the inspection entry instead.
    QTest::newRow("매도신고 성능입력") << "제시(고객)"
                                       << "BtnMedo" << QSize() << false << "TFrmCarCheckIn_2020";
    // The dealer's purchase is the sale window without its lower groups.
    QTest::newRow("상사매입") << "제시(고객)"
                              << "BtnSangsaIn" << QSize(990, 486) << false << "TFrmSale";
    QTest::newRow("이전처리") << "미이전"
                              << "BtnMove" << QSize() << false << "TFrmMove";
    QTest::newRow("반환신고") << "미이전"
                              << "BtnReturn" << QSize() << false << "TFrmReturn";
    QTest::newRow("신고양식") << "매도"
                              << "BtnSingoPrt" << QSize() << false << "TFrmSuSickPrint";
    QTest::newRow("성능관리") << "제시(고객)"
                              << "BtnChk" << QSize() << false << "TFrmCarCheckIn_2020";
    QTest::newRow("성능관리 기록") << "제시(고객)"
                                   << "BtnChk" << QSize() << true << "TFrmCarCheckIn_2020";
    QTest::newRow("대장내용수정") << "제시(고객)"
                                  << "SGMaster" << QSize() << false << "TFrmMaster";
}

void TestLayoutAudit::ledgerDialogs()
{
    QFETCH(QString, state);
    QFETCH(QString, button);
    QFETCH(QSize, design);
    QFETCH(bool, inspected);
    QFETCH(QString, opens);
    addCar(*m_fx.admin, "99", 3601, state,
           {{"OldCarNo", "36가3601"},
            {"JesiModelName", "쏘나타 2.0 프리미엄"},
            {"FrameNo", "KMHEM41BP9A123456"},
            {"ShowAmt", "15500000"},
            {"SaleAmt", "16000000"},
            {"SaleNo", state == QStringLiteral("제시(고객)") ? QVariant() : QVariant(3601)},
            {"SaleDay", "20240102"},
            {"SaleName", "홍길동"},
            {"BuyName", "김철수"},
            // Ordinary values of an ordinary deal, as long as they usually are.
            {"Color", "스노우 화이트 펄"},
            {"CarType", "중형 승용"},
            {"EnginType", "G4NA"},
            {"Gas", "가솔린"},
            {"AutoGbn", "오토"},
            {"Km", "123456"},
            {"Numcc", "1999"},
            {"FirstDay", "20190315"},
            {"YYMM", "2019"},
            {"InsureCompany", "현대해상화재보험"},
            {"SaleTel", "010-1234-5678"},
            {"BuyTel", "010-9876-5432"},
            {"SaleZip", "06236"},
            {"SaleZipAddr", "서울특별시 강남구 테헤란로 123 (역삼동)"},
            {"SaleAddr", "펠모라빌딩 6층 601호"},
            {"BuyZip", "13529"},
            {"BuyZipAddr", "경기도 성남시 분당구 판교역로 235 (삼평동)"},
            {"BuyAddr", "에이치스퀘어 N동 7층"},
            {"CarCheckNo", "2024012345"},
            {"ConNo", "61-0000005"},
            {"CapitalCompany", "현대캐피탈"},
            {"CardCompany", "신한카드"},
            {"SagoMemo", "앞범퍼 교환, 휀더 판금"}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Point"), {{"ShopNo", kShop}, {"TotalPoint", 100000}});
    if (inspected)
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("INSERT INTO CarCheck.TBL_CarCheck_2018 (BaseNo, ShopNo, CarCheckNo, "
                                    "CarCheckDay, InDate) VALUES ('3601', :S, '2024012345', "
                                    "DATE_FORMAT(CURDATE(), '%Y%m%d'), NOW())"),
                     {{"S", kShop}});
    TFrmSaleShop *w = ledgerOn(state);
    QVERIFY(w);
    Messages messages;
    ModalAudit audit(m_main.get(), design);
    // The inspection's damage marks (a part's button opens the list of marks) and the send's answer
    // code, as the service gives it on success.
    if (button == QLatin1String("BtnChk"))
        audit.look = [](QWidget *modal) {
            if (auto *part = modal->findChild<QToolButton *>(QStringLiteral("SB1")))
                part->click();
            if (auto *code = modal->findChild<QLineEdit *>(QStringLiteral("MSGCode")))
                code->setText(QStringLiteral("MSG50000"));
        };
    if (button == QLatin1String("SGMaster"))
        w->SGMasterDblClick();
    else if (!click(w, button.toLatin1().constData()))
        return;
    QTRY_VERIFY2(audit.helper.ran(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
    VERIFY_NO_FAULTS(audit.faults);
    QCOMPARE(audit.opened, opens);
}

void TestLayoutAudit::pictureButtonsStayPut()
{
    openMain(QStringLiteral("80"));
    auto *button = m_main->findChild<TImageButton *>(QStringLiteral("BtnInfoMg"));
    QVERIFY(button->isVisible());
    layOutPending(); // the switches' layout
    const QPoint before = button->mapTo(m_main.get(), QPoint(0, 0));
    Messages messages;
    if (!click(m_main.get(), "BtnSaleShop"))
        return;
    auto *start = m_main->findChild<QWidget *>(QStringLiteral("PMain"));
    QTRY_COMPARE(m_main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"))->count(), 1);
    QTRY_VERIFY(!start->isVisible());
    layOutPending();
    QCOMPARE(button->mapTo(m_main.get(), QPoint(0, 0)), before);
    // A pop-up opens below its own button, never over it.
    if (!click(m_main.get(), "BtnInfoMg"))
        return;
    auto *menu = m_main->findChild<QMenu *>(QStringLiteral("PmInfoMg"));
    QTRY_VERIFY(menu->isVisible());
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    QVERIFY2(menu->geometry().top() > onScreen.bottom(),
             qPrintable(QStringLiteral("%1 over %2").arg(menu->geometry().top()).arg(onScreen.bottom())));
    menu->close();
    m_main->FindForm(QStringLiteral("FrmSaleShop"))->close();
    QTRY_COMPARE(m_main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"))->count(), 0);
    QTRY_VERIFY(start->isVisible());
    layOutPending();
    QCOMPARE(button->mapTo(m_main.get(), QPoint(0, 0)), before);
    // In the window, or as far as its bar scrolls on a narrow screen.
    const auto *bar = m_main->findChild<QScrollArea *>(QStringLiteral("PBarsScroll"));
    QVERIFY(bar);
    const int right = button->mapTo(bar->widget(), QPoint(button->width(), 0)).x();
    QVERIFY2(right <= bar->viewport()->width() + bar->horizontalScrollBar()->maximum(),
             qPrintable(QStringLiteral("%1 of %2").arg(right).arg(bar->viewport()->width())));
}

// The windows of the picture buttons' pop-ups open as tabs that show their titles.
void TestLayoutAudit::popUpWindowsHaveTheirTabs()
{
    openMain(QStringLiteral("80"));
    Messages messages;
    auto *tabs = m_main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    int opened = 0;
    for (const PopUpItem &item : PopUpItems()) {
        const Command *command = FindCommand(QLatin1String(item.command));
        if (!command || command->opens != CommandOpens::Child)
            continue;
        if (!triggerAction(m_main.get(), item.action))
            return;
        TChildForm *child = m_main->FindForm(QLatin1String(command->form));
        QVERIFY2(child, item.action);
        ++opened;
        QCOMPARE(tabs->count(), opened);
        QVERIFY2(!child->windowTitle().isEmpty(), item.action);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), child->windowTitle());
    }
    QVERIFY(opened >= 5);
}

void TestLayoutAudit::moveCalcDetail_data()
{
    QTest::addColumn<QString>("gov");
    QTest::newRow("default") << "99";
    // Association 10 adds the inspection cost to the cost and total groups.
    QTest::newRow("with inspection cost") << "10";
}

// The calculator with a car chosen and calculated: its detail groups, the most expensive car's
// amounts and the longest printed car name.
void TestLayoutAudit::moveCalcDetail()
{
    QFETCH(QString, gov);
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    TestDb::exec(*central, QStringLiteral("DELETE FROM TBL_Car_Tax WHERE TaxCode = 'ZLA'"));
    TestDb::exec(*central, QStringLiteral("DELETE FROM TBL_Car_Tax_Rate WHERE CodeNo = 'ZLA'"));
    TestDb::Rows rows(*central);
    rows.insertRow(QStringLiteral("TBL_Car_Tax"), {{"CarPrice", 999999},
                                                   {"Kind", "승용"},
                                                   {"CarType", "ZLA-999"},
                                                   {"CarName", "올 뉴 카니발 하이리무진 7인승"},
                                                   {"ModelName", "그랜저 하이브리드"},
                                                   {"Country", "국산"},
                                                   {"TaxCode", "ZLA"}});
    rows.insertRow(QStringLiteral("TBL_Car_Tax_Rate"), {{"CodeGroupNo", "승용"},
                                                        {"UseKind", "비영업용"},
                                                        {"CodeNo", "ZLA"},
                                                        {"Country", "국산"},
                                                        {"ToYear", 0},
                                                        {"RemainRate", "0.9990"},
                                                        {"RegiRate", "0.0500"},
                                                        {"GetRate", "0.0700"},
                                                        {"LocMoveRate", "0.2000"},
                                                        {"SubMoveRate", "0.2000"}});
    QVERIFY(connectAs(gov));
    openMain(gov);
    Messages messages;
    if (!triggerAction(m_main.get(), "N11"))
        return;
    auto *calc = qobject_cast<TFrmMoveCalc *>(m_main->FindForm(QStringLiteral("FrmMoveCalc")));
    QVERIFY(calc);
    calc->findChild<QLineEdit *>(QStringLiteral("SeekCarType"))->setText(QStringLiteral("ZLA-999"));
    if (!click(calc, "BtnSeek"))
        return;
    auto *grid = calc->findChild<StringGrid *>(QStringLiteral("SGGrid"));
    QCOMPARE(grid->cells(CarTax::ColCarType, 1), QStringLiteral("ZLA-999"));
    grid->setRow(1);
    emit grid->cellDoubleClicked(CarTax::ColCarType, 1);
    QVERIFY(calc->findChild<QWidget *>(QStringLiteral("PDetail"))->isVisible());
    auto *year = calc->findChild<QComboBox *>(QStringLiteral("sYYMM"));
    year->setCurrentIndex(1); // this year's car: the highest residual rate
    // Every amount the clerk types, as long as its edit takes it.
    for (const char *cost :
         {"NoAmt", "InjiAmt", "RegiCommi", "ManageAmt", "EtcAmt", "BuyCommi", "CarCheckAmt", "CarPrice"}) {
        auto *edit = calc->findChild<MoneyEdit *>(QLatin1String(cost));
        edit->setText(QString(edit->maxDigits(), QLatin1Char('9')));
    }
    if (!click(calc, "BtnCalcSum"))
        return;
    QCOMPARE(calc->findChild<QLineEdit *>(QStringLiteral("NewPrice1"))->text(),
             QStringLiteral("999,999,000"));
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    // Where the child area has the room for the window's least height, the detail scrolls inside the
    // window: the window lies in the area's view, without scrolling the whole area.
    QRect room = areaReach(area); // once the area has set its scroll bars
    const QRect view = area->viewport()->rect();
    if (calc->minimumSizeHint().height() <= view.height())
        room.setTop(view.top()), room.setBottom(view.bottom());
    const QStringList faults = windowFaults(calc, room);
    rows.removeAll();
    VERIFY_NO_FAULTS(faults);
}

void TestLayoutAudit::captionDoubleClick_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("이전비용") << "N11";
    QTest::newRow("대장관리") << "N8";
}

// A double click on a child window's caption maximises it over the child area, a second restores it
// centred; it stays shown, and its tab and its command bring it to the front.
void TestLayoutAudit::captionDoubleClick()
{
    QFETCH(QString, action);
    openMain(QStringLiteral("99"));
    Messages messages;
    if (!triggerAction(m_main.get(), action.toLatin1().constData()))
        return;
    TChildForm *child = m_main->FindForm(QLatin1String(FindCommand(action)->form));
    QVERIFY(child);
    auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    QWidget *caption = child->CaptionPanel();
    QVERIFY(caption);
    // A point of the caption that no button covers.
    QPoint at(caption->width() / 3, caption->height() / 2);
    while (caption->childAt(at) && at.x() > 2)
        at.rx() -= 10;
    QVERIFY(!caption->childAt(at));
    const auto shown = [&]() {
        QCoreApplication::processEvents();
        return child->isVisible() && !child->visibleRegion().isEmpty() && sub->isVisible() &&
               area->viewport()->rect().intersects(sub->geometry());
    };
    QTest::mouseDClick(caption, Qt::LeftButton, {}, at);
    QTRY_VERIFY(sub->isMaximized());
    QVERIFY(shown());
    // The area's view, or the window's least size where that is larger.
    QCOMPARE(sub->geometry(),
             QRect(QPoint(0, 0), area->viewport()->size().expandedTo(child->minimumSizeHint())));
    QCOMPARE(child->size(), sub->size());
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(at.x(), caption->height() / 2));
    QTRY_VERIFY(!sub->isMaximized());
    QVERIFY(shown());
    const QRect view = area->viewport()->rect();
    if (sub->width() <= view.width())
        QVERIFY2(qAbs(sub->geometry().center().x() - view.center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(sub->x()).arg(view.width())));
    // Another window over it, then its tab and its command bring it back.
    if (!triggerAction(m_main.get(), action == QLatin1String("N11") ? "N8" : "N11"))
        return;
    auto *tabs = m_main->findChild<QTabBar *>(QStringLiteral("AdvOfficeMDITabSet"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTRY_COMPARE(area->activeSubWindow(), sub);
    QVERIFY(shown());
    if (!triggerAction(m_main.get(), action.toLatin1().constData()))
        return;
    QCOMPARE(area->activeSubWindow(), sub);
    QVERIFY(shown());
}

// "세금계산서" makes the printing window taller: it stays where it was (moved up only as far as the
// work area needs), never to the screen's corner.
void TestLayoutAudit::printingWindowGrowsInPlace_data()
{
    QTest::addColumn<bool>("record"); // opened from the ledger for a car, else blank from the menu
    QTest::newRow("blank") << false;
    QTest::newRow("a car of the ledger") << true;
}

void TestLayoutAudit::printingWindowGrowsInPlace()
{
    QFETCH(bool, record);
    TFrmSaleShop *ledger = nullptr;
    if (record) {
        addCar(
            *m_fx.admin, "99", 3601, QStringLiteral("매도"),
            {{"OldCarNo", "36가3601"}, {"SaleNo", 3601}, {"SaleDay", "20240102"}, {"SaleAmt", "16000000"}});
        ledger = ledgerOn(QStringLiteral("매도"));
        QVERIFY(ledger);
    } else {
        openMain(QStringLiteral("99"));
    }
    Messages messages;
    QRect before, after;
    ModalAudit audit(m_main.get(), QSize(568, 520));
    audit.look = [&](QWidget *modal) {
        before = modal->frameGeometry();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BtnTax")), Qt::LeftButton);
        // The window manager's answer comes back through the event loop.
        QTest::qWait(300);
        after = modal->frameGeometry();
    };
    if (record ? !click(ledger, "BtnSingoPrt") : !triggerAction(m_main.get(), "N19"))
        return;
    QTRY_VERIFY(audit.helper.ran());
    VERIFY_NO_FAULTS(audit.faults);
    const QRect room = ScreenRoom(m_main.get());
    QVERIFY(after.height() > before.height());
    const QString where =
        QStringLiteral("from %1,%2 to %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y());
    QVERIFY2(after.x() == before.x(), qPrintable(where));
    QVERIFY2(after.y() == qMax(room.top(), qMin(before.y(), room.bottom() + 1 - after.height())),
             qPrintable(where));
}

// The listing ledger, opened with no other window while it says it found nothing: in front of the
// start page, whole inside the client area, and its detail shows a chosen listing's longest texts.
void TestLayoutAudit::listingLedgerOpensInFront_data()
{
    QTest::addColumn<QStringList>("before"); // the windows opened first
    QTest::addColumn<bool>("closed");        // and closed again, so that the start page shows
    QTest::newRow("alone, over the start page") << QStringList() << false;
    QTest::newRow("placed beside the ledger") << QStringList{"N8"} << false;
    // The login opens the employee window on expiring licences; the clerk closes it and looks at the
    // sales window first.
    QTest::newRow("after the employee and sales windows") << QStringList{"N16", "N23"} << true;
}

void TestLayoutAudit::listingLedgerOpensInFront()
{
    QFETCH(QStringList, before);
    QFETCH(bool, closed);
    // The start page as the download host serves it.
    m_fx.services.applyToConfig();
    openMain(QStringLiteral("99"));
    auto *start = m_main->findChild<QWidget *>(QStringLiteral("PMain"));
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    QVERIFY(start->isVisible());
    QTRY_VERIFY(m_main->findChild<QWidget *>(QStringLiteral("WB1")));
    Messages messages;
    for (const QString &action : before) {
        // The sales window asks for its password first.
        ModalHelper password([](QWidget *modal) {
            if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))) {
                edit->setText(QStringLiteral("4321"));
                QMetaObject::invokeMethod(edit, "returnPressed");
            }
        });
        if (!triggerAction(m_main.get(), action.toLatin1().constData()))
            return;
        TChildForm *child = m_main->FindForm(QLatin1String(FindCommand(action)->form));
        QVERIFY2(child, qPrintable(action));
        QTRY_VERIFY(!start->isVisible());
        if (closed) {
            child->close();
            QTRY_VERIFY(start->isVisible());
        }
    }
    // What the ledger says on opening comes in the real box, over the main window the clerk works in.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    messages.shownModally = QStringLiteral("조회 내역이 없습니다");
    if (!triggerAction(m_main.get(), "N10"))
        return;
    TChildForm *listing = m_main->FindForm(QStringLiteral("FrmOnCarDeJang"));
    QVERIFY(listing);
    QVERIFY2(messages.texts.join(QString()).contains(QStringLiteral("조회 내역이 없습니다")),
             qPrintable(messages.texts.join(QLatin1Char('\n'))));
    QVERIFY(messages.closedModally);
    QVERIFY(messages.reactivated);
    // Once the activation the box gave back has gone round.
    QTest::qWait(50);
    QVERIFY(!start->isVisible());
    QCOMPARE(area->activeSubWindow(), listing->parentWidget());
    // The detail of a chosen listing, as long as it usually is.
    const QHash<QString, QString> detail{
        {"Area", "서울 강서구"},          {"DanjiName", "서울중앙자동차매매단지"},
        {"ShopName", "한빛오토모빌(주)"}, {"Tel", "02-2345-6789"},
        {"EmpName", "독고영재"},          {"EmpMobileNum", "010-9876-5432"},
        {"OldCarNo", "경기12바3456"}};
    for (auto it = detail.begin(); it != detail.end(); ++it)
        listing->findChild<QLineEdit *>(it.key())->setText(it.value());
    const QStringList faults = windowFaults(listing, areaReach(area));
    VERIFY_NO_FAULTS(faults);
}

// A window that meets a database error as it opens fails its audit, whatever it shows.
void TestLayoutAudit::databaseErrorFailsTheAudit()
{
    openMain(QStringLiteral("99"));
    Messages messages;
    // The server is out of reach from here on.
    SqlConnectParams unreachable = DM->FDGov.params();
    unreachable.port = 1;
    DM->FDGov.close();
    DM->FDGov.setParams(unreachable);
    if (!triggerAction(m_main.get(), "N11"))
        return;
    TChildForm *calc = m_main->FindForm(QStringLiteral("FrmMoveCalc"));
    QVERIFY(calc);
    auto *area = m_main->findChild<QMdiArea *>(QStringLiteral("MdiArea"));
    const QStringList faults = windowFaults(calc, areaReach(area));
    QVERIFY2(faults.size() == 1 &&
                 faults.first().startsWith(QStringLiteral("FrmMoveCalc: opened with a database error")),
             qPrintable(faults.join(QLatin1Char('\n'))));
}

// PELMORA_TEST_X_SCREEN=WxH: on an X server of the test's own with a screen of that size, as a clerk's
// desktop (a window manager and a 30 px panel that the work area leaves out), else on the platform
// given.
int main(int argc, char **argv)
{
    OwnXServer server;
    if (QString why; !server.startTestScreen(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestLayoutAudit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_layoutaudit.moc"
