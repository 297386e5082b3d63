#include "ProgramWindows.h"
#include "app/AppControl.h"
#include "app/ChildForm.h"
#include "app/Commands.h"
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "app/UUpgrade.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckTransmit.h"
#include "ledger/USaleShop.h"
#include "lib/ActionGuard.h"
#include "lib/GridRoutines.h"
#include "master/UEmpInfo.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "platform/SystemInfo.h"
#include "sales/UCashBillList.h"
#include "sales/UCashBillSend.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <thread>

// Every window the main window opens, and every window the ledger opens from a row, with the database
// server out of reach after the login (a row's window: once it is open): each opening and each click of
// an enabled button says at most one thing, nothing ends the program, and a server out of reach is
// said in Korean.
class TestLostServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowSurvives();
    void rowWindowsSurvive();
    void lostServerIsSaid_data();
    void lostServerIsSaid();
    void connectionDropsDuringCall();

private:
    // Points both connections at a port where nobody listens, or back at the server.
    void setServerReachable(bool reachable);
    // The messages from index from that tell of a server out of reach: each must say so in Korean.
    int lostServerNotices(int from);
    // Clicks every enabled button of window, the closing ones last; a modal window that a click opens
    // is closed again.
    void exercise(QWidget *window, const QString &where);
    // Closes the pop-up menus and modal windows that clicks leave open; the first modal window of a
    // runner is exercised first. Runs every 50 ms as a fresh timer, so also inside nested loops.
    void tick();
    int notices(int from) const;

    MainWindowFixture m_main;
    std::unique_ptr<MessageScript> m_script;
    int m_depth = 0;
    int m_maxDepth = 1;        // modal windows opened inside this many others are exercised too
    bool m_cutOnModal = false; // the next modal window that opens cuts the server first
    QStringList m_exercised;   // class names of the modal windows exercised
    QStringList m_englishOnly; // messages that told of a lost server in the client's words alone
    QList<SqlConnectParams> m_live;
    quint16 m_deadPort = 0;
    int m_clickNotices = 0; // messages of clicks, also in modal windows a command opens
    bool m_ticking = false;
    QStringList m_failures;
    QStringList m_opened;
    QHash<QString, int> m_seekMessages; // window -> messages of its "조회"
};

namespace {
// How the program says that the server is out of reach.
const QString kLost = QStringLiteral("서버에 연결할 수 없습니다.");

// True when text carries the client library's words for a server out of reach.
bool hasClientWords(const QString &text)
{
    return text.contains(QLatin1String("Can't connect")) || text.contains(QLatin1String("Lost connection")) ||
           text.contains(QLatin1String("server has gone away")) ||
           text.contains(QLatin1String("connection was lost"));
}

bool closesWindow(const QAbstractButton *b)
{
    const QString text = b->text();
    return b->objectName() == QLatin1String("BtnExit") || text == QStringLiteral("종료") ||
           text == QStringLiteral("닫기") || text == QStringLiteral("취소") || text == QStringLiteral("확인");
}

void closeWindow(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->reject();
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    } else
        w->close();
}
} // namespace

void TestLostServer::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("시험상사");
    QVERIFY(TestDealer::login({.shop = QStringLiteral("1001")}));
    RegisterProgramWindows();
    m_live = {DM->FDData.params(), DM->FDGov.params()};
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    m_deadPort = probe.serverPort();
}

void TestLostServer::setServerReachable(bool reachable)
{
    SqlConnection *connections[] = {&DM->FDData, &DM->FDGov};
    for (int i = 0; i < 2; ++i) {
        SqlConnectParams p = m_live.at(i);
        if (!reachable) {
            p.host = QStringLiteral("127.0.0.1");
            p.port = m_deadPort;
        }
        connections[i]->setParams(p);
        connections[i]->close();
    }
}

int TestLostServer::lostServerNotices(int from)
{
    int n = 0;
    const QList<MessageRequest> &seen = m_script->seen();
    for (int i = from; i < seen.size(); ++i) {
        const QString &text = seen.at(i).text;
        if (text.contains(kLost))
            ++n;
        else if (hasClientWords(text))
            m_englishOnly << text;
    }
    return n;
}

void TestLostServer::cleanupTestCase()
{
    m_main.reset();
    delete DM;
    DM = nullptr;
}

int TestLostServer::notices(int from) const
{
    int n = 0;
    const QList<MessageRequest> &seen = m_script->seen();
    for (int i = from; i < seen.size(); ++i) {
        if (seen.at(i).results.size() <= 1)
            ++n;
    }
    return n;
}

void TestLostServer::tick()
{
    if (!m_ticking)
        return;
    QTimer::singleShot(50, this, &TestLostServer::tick);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QWidget *modal = QApplication::activeModalWidget();
    // Marked on the window itself: a later window may take the address of one that is gone.
    if (!modal || modal->property("lostServerSeen").toBool())
        return;
    modal->setProperty("lostServerSeen", true);
    if (qEnvironmentVariableIsSet("LOSTSERVER_TRACE"))
        qInfo().noquote() << "modal" << modal->metaObject()->className() << modal->objectName();
    QPointer<QWidget> guard(modal);
    if (m_depth < m_maxDepth) {
        if (m_cutOnModal) {
            m_cutOnModal = false;
            setServerReachable(false);
        }
        m_exercised << QString::fromLatin1(modal->metaObject()->className());
        ++m_depth;
        exercise(modal, modal->objectName() + QLatin1String(" (modal)"));
        --m_depth;
    }
    if (guard && guard->isVisible())
        closeWindow(guard);
}

void TestLostServer::exercise(QWidget *window, const QString &where)
{
    QPointer<QWidget> w(window);
    QList<QPointer<QAbstractButton>> buttons, closing;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b))
            continue;
        (closesWindow(b) ? closing : buttons).append(b);
    }
    buttons += closing;
    for (const QPointer<QAbstractButton> &b : buttons) {
        if (!w || !w->isVisible())
            return;
        if (!b || !b->isVisible() || !b->isEnabled() || !w->isAncestorOf(b))
            continue;
        const QString name =
            where + QLatin1Char('.') + (b->objectName().isEmpty() ? b->text() : b->objectName());
        const int before = int(m_script->seen().size());
        const int nestedBefore = m_clickNotices;
        if (qEnvironmentVariableIsSet("LOSTSERVER_TRACE"))
            qInfo().noquote() << "click" << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        // The click's own messages: those of clicks in a modal window it opened are theirs.
        const int own = notices(before) - (m_clickNotices - nestedBefore);
        m_clickNotices += own;
        if (own > 1) {
            QStringList texts;
            for (int i = before; i < m_script->seen().size(); ++i)
                texts << m_script->seen().at(i).text;
            m_failures << name + QStringLiteral(": ") + texts.join(QStringLiteral(" | "));
        }
        if (b && b->objectName() == QLatin1String("BtnSeek")) {
            int lost = 0;
            for (int i = before; i < m_script->seen().size(); ++i)
                lost += m_script->seen().at(i).text.contains(kLost) ? 1 : 0;
            m_seekMessages.insert(window->objectName(), lost);
        }
    }
}

void TestLostServer::everyWindowSurvives()
{
    Desktop::Recorder desktop;
    m_main.make();
    m_main->ApplySwitches();
    m_main->UpdateCommandStates();
    m_main->resize(1280, 1000);
    m_main->show();

    // The server goes out of reach: both connections now point at a port where nobody listens.
    setServerReachable(false);

    m_script = std::make_unique<MessageScript>();
    m_script->acceptAny(mrYes);
    m_ticking = true;
    tick();
    int opened = 0;
    for (const Command &c : MainCommands()) {
        if (c.opens == CommandOpens::Own || !c.form)
            continue;
        const QString form = QLatin1String(c.form);
        if (c.opens == CommandOpens::Child ? !FormRegistry::IsFormRegistered(form)
                                           : !FormRegistry::IsRunnerRegistered(form))
            continue;
        auto *action = m_main->findChild<QAction *>(QLatin1String(c.action));
        QVERIFY2(action && action->isEnabled(), c.action);
        if (qEnvironmentVariableIsSet("LOSTSERVER_TRACE"))
            qInfo().noquote() << "open" << form;
        const int before = int(m_script->seen().size());
        const int clicked = m_clickNotices;
        action->trigger();
        if (notices(before) - (m_clickNotices - clicked) > 1) {
            QStringList texts;
            for (int i = before; i < m_script->seen().size(); ++i)
                texts << m_script->seen().at(i).text;
            m_failures << form + QStringLiteral(" opening: ") + texts.join(QStringLiteral(" | "));
        }
        QWidget *window = m_main->FindForm(form);
        // A runner's window of its own (the intake) stands beside the main window.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!window && top->isVisible() && top->objectName().compare(form, Qt::CaseInsensitive) == 0)
                window = top;
        }
        if (window) {
            ++opened;
            QVERIFY2(window->isVisible(), c.form);
            m_opened.append(form);
            exercise(window, form);
            if (window->isVisible() && !m_main->FindForm(form))
                closeWindow(window);
        }
        m_main->CloseChildForms();
        // Closed, the child windows go with the event loop.
        QTRY_VERIFY2(m_main->findChildren<QMdiSubWindow *>().isEmpty(), c.form);
    }
    m_ticking = false;
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    QVERIFY(opened >= 10);
    // Wherever the client's words for a lost server reach the clerk, the Korean sentence stands above them.
    QVERIFY(lostServerNotices(0) > 0);
    QVERIFY2(m_englishOnly.isEmpty(), qPrintable(m_englishOnly.join(QLatin1Char('\n'))));
    // The searches that once ended the program now say once that the server is out of reach.
    for (const char *form : {"FrmCustInfo", "FrmEmpInfo", "FrmShopInfo"})
        QCOMPARE(m_seekMessages.value(QLatin1String(form), -1), 1);
    // The windows that read as they open are open all the same.
    for (const char *form : {"FrmMoveCalc", "FrmShopEmpSeek", "FrmOnCarDeJang", "FrmEmpInfo", "FrmCarIn"})
        QVERIFY2(m_opened.contains(QLatin1String(form)), form);
    m_script.reset();
}

void TestLostServer::rowWindowsSurvive()
{
    setServerReachable(true);
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    TestDb::exec(*admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = '1001' AND BaseNo IN "
                                        "(4401, 4402)"));
    TestDb::Rows rows(*admin);
    const QVariantHash car = {{"GovNo", "80"},
                              {"ShopNo", "1001"},
                              {"OldCarNo", "44가4401"},
                              {"JesiModelName", "누비"},
                              {"ShowDay", "20240105"},
                              {"SaleGbn", "상사"},
                              {"SaleName", "한빛모터스"},
                              {"CarCheckNo", QVariant()},
                              {"SaleNo", QVariant()},
                              {"BuyGbn", QVariant()}};
    QVariantHash presented = car;
    presented.insert({{"BaseNo", 4401}, {"State", "제시(상사)"}});
    rows.insertRow(QStringLiteral("TBL_JH_DemoMaster"), presented);
    QVariantHash sold = car;
    sold.insert({{"BaseNo", 4402},
                 {"State", "매도"},
                 {"OldCarNo", "44가4402"},
                 {"SaleNo", 44020},
                 {"SaleDay", "20240301"},
                 {"SaleAmt", "1500"},
                 {"BuyGbn", "상사"},
                 {"BuyName", "이웃자동차"}});
    rows.insertRow(QStringLiteral("TBL_JH_DemoMaster"), sold);
    // Points enough for a dealer purchase.
    rows.insertRow(QStringLiteral("TBL_JH_Point"), {{"ShopNo", "1001"}, {"TotalPoint", 1000000}});

    if (!m_main) {
        m_main.make();
        m_main->ApplySwitches();
        m_main->resize(1280, 1000);
        m_main->show();
    }
    m_main->CloseChildForms();
    TestDealer::dealer().ledgerYear = QStringLiteral("20000101");
    m_script.reset(); // one a failed test left behind would restore the unscripted handler later
    m_script = std::make_unique<MessageScript>();
    m_script->acceptAny(mrYes);
    m_main->RunCommand(QStringLiteral("N8"));
    auto *ledger = qobject_cast<TFrmSaleShop *>(m_main->FindForm(QStringLiteral("FrmSaleShop")));
    QVERIFY(ledger);
    {
        const QSignalBlocker block(ledger->RGSeekGbn());
        ledger->RGSeekGbn()->setItemIndex(0); // every state
    }
    const auto selectCar = [&](const QString &carNo) {
        ledger->BtnSeekClick();
        for (int r = 1; r < ledger->SGMaster()->rowCount(); ++r) {
            if (ledger->CellAt(r, QStringLiteral("OldCarNo")) == carNo) {
                ledger->SGMaster()->setRow(r);
                ledger->SGMasterClick();
                return true;
            }
        }
        return false;
    };

    // Each action opens its window with the server there; the server goes as the window opens.
    // Each action opens its window with the server there; the server goes as the window opens. says:
    // what the window's buttons must then say (the sentence for a server out of reach, or the window's
    // own failure text where it has one), or nothing where no button reaches the server with what the
    // row holds.
    const QString failed = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
    struct RowAction
    {
        const char *car;
        const char *button; // the ledger's button, or empty: a double click on the row
        const char *window; // the window it opens
        QString says;
    };
    const RowAction actions[] = {
        {"44가4401", "", "TFrmMaster", {}},
        {"44가4401", "BtnSangsaIn", "TFrmSale", kLost},
        {"44가4402", "BtnMove", "TFrmMove", failed},
        {"44가4401", "BtnReturn", "TFrmReturn", failed},
        {"44가4401", "BtnChk", "TFrmCarCheckIn_2020", kLost},
        {"44가4402", "BtnSingoPrt", "TFrmSuSickPrint", {}},
    };
    const auto saidSince = [&](int from) {
        QStringList said;
        for (int i = from; i < m_script->seen().size(); ++i)
            said << m_script->seen().at(i).text;
        return said.join(QStringLiteral(" | "));
    };
    m_maxDepth = 2; // the exchange opens from the inspection entry
    m_ticking = true;
    tick();
    for (const RowAction &a : actions) {
        const QString name = QLatin1String(a.window);
        setServerReachable(true);
        QVERIFY2(selectCar(QString::fromUtf8(a.car)), a.car);
        const int before = int(m_script->seen().size());
        m_exercised.clear();
        m_cutOnModal = true;
        if (qEnvironmentVariableIsSet("LOSTSERVER_TRACE"))
            qInfo().noquote() << "row action" << a.button << a.window;
        if (*a.button) {
            auto *button = ledger->findChild<QAbstractButton *>(QLatin1String(a.button));
            QVERIFY2(button && button->isEnabled(), a.button);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        } else {
            emit ledger->SGMaster()->cellDoubleClicked(
                FindGridColumn(ledger->Columns(), QStringLiteral("OldCarNo")), ledger->SelectedRow());
        }
        m_cutOnModal = false;
        QVERIFY2(m_exercised.contains(name),
                 qPrintable(name + QStringLiteral(" did not open; said: ") + saidSince(before)));
        if (name == QLatin1String("TFrmCarCheckIn_2020"))
            QVERIFY2(m_exercised.contains(QLatin1String("TFrmCarcheckSend")),
                     qPrintable(m_exercised.join(QLatin1Char(' '))));
        lostServerNotices(before);
        if (!a.says.isEmpty())
            QVERIFY2(saidSince(before).contains(a.says),
                     qPrintable(name + QStringLiteral(": ") + saidSince(before)));
    }
    // The receipt dialogs, opened as the sales ledger opens them once the service knows the dealer.
    setServerReachable(false);
    for (const QString &name : {QStringLiteral("TFrmCashBillSend"), QStringLiteral("TFrmCashBillList")}) {
        const int before = int(m_script->seen().size());
        m_exercised.clear();
        QPointer<QDialog> dialog;
        if (name == QLatin1String("TFrmCashBillSend"))
            dialog = new TFrmCashBillSend(TestDealer::dealer(), m_main.get());
        else
            dialog = new TFrmCashBillList(TestDealer::dealer(), m_main.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->exec();
        QVERIFY2(m_exercised.contains(name), qPrintable(name));
        lostServerNotices(before);
    }
    m_ticking = false;
    m_maxDepth = 1;
    setServerReachable(true);
    m_main->CloseChildForms();
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    // No window told of the lost server in the client's words alone.
    QVERIFY2(m_englishOnly.isEmpty(), qPrintable(m_englishOnly.join(QLatin1Char('\n'))));
    m_script.reset();
}

using LostServerStep = std::function<void(MainWindowFixture &)>;
Q_DECLARE_METATYPE(LostServerStep)

void TestLostServer::lostServerIsSaid_data()
{
    QTest::addColumn<LostServerStep>("step");
    QTest::newRow("main window made: version and association read")
        << LostServerStep([](MainWindowFixture &) {
               TFrmMain *const before = FrmMain;
               {
                   TFrmMain main(TestDealer::dealer());
                   main.TmLogIn()->stop();
               }
               FrmMain = before;
           });
    QTest::newRow("main window: unread notices polled") << LostServerStep([](MainWindowFixture &main) {
        QVERIFY(!main->findChild<QTimer *>(QStringLiteral("TmAlarm"))->isActive());
        QVERIFY(QMetaObject::invokeMethod(main->TmDocMail(), "timeout"));
    });
    QTest::newRow("main window closed: log-out row") << LostServerStep([](MainWindowFixture &main) {
        SetInternetConnectedOverride(true);
        main->close();
        SetInternetConnectedOverride(std::nullopt);
    });
    QTest::newRow("update window: change notes")
        << LostServerStep([](MainWindowFixture &) { TFrmUpgrade upgrade(ProgramVersion()); });
    QTest::newRow("inspection sent: result stored") << LostServerStep([](MainWindowFixture &) {
        CarCheckTransmit::StoreValues values;
        values.tableGbn = QStringLiteral("1");
        values.carCheckNo = QStringLiteral("1");
        values.shopNo = TestDealer::dealer().shopNo;
        RunAction(nullptr, [&] { CarCheckTransmit::StoreResult(DM->FDGov, values); });
    });
}

// A step that reads or writes as a courtesy (a version, a count, a log row, notes, a stored result)
// with the server out of reach says so once in Korean, as the action guard does, rather than taking
// the lost server for an empty answer.
void TestLostServer::lostServerIsSaid()
{
    QFETCH(LostServerStep, step);
    if (!m_main)
        m_main.make();
    m_main->show();
    m_script.reset();
    m_script = std::make_unique<MessageScript>();
    m_script->acceptAny(mrYes);
    m_englishOnly.clear();
    setServerReachable(false);
    step(m_main);
    setServerReachable(true);
    const QList<MessageRequest> seen = m_script->seen();
    QStringList said;
    for (const MessageRequest &m : seen)
        said << m.text;
    QVERIFY2(lostServerNotices(0) == 1, qPrintable(said.join(QStringLiteral(" | "))));
    QVERIFY2(m_englishOnly.isEmpty(), qPrintable(m_englishOnly.join(QLatin1Char('\n'))));
    m_script.reset();
}

// The connection drops while a save waits inside the server (on a row another connection holds): the
// clerk is told that the server was lost and that nothing may have been saved, nothing of the save
// stays, and the clerk's next try runs on a new connection and saves.
void TestLostServer::connectionDropsDuringCall()
{
    setServerReachable(true);
    // The next call must not lean on the idle ping to find the dropped connection.
    SqlConnection::setIdleCheckMs(600000);
    const auto restoreIdleCheck = qScopeGuard([] { SqlConnection::setIdleCheckMs(1000); });
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    TestDb::Rows rows(*admin);
    constexpr int kEmp = 9917;
    rows.insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", "1001"},
                                                       {"EmpNo", kEmp},
                                                       {"GovNo", "80"},
                                                       {"EmpName", "끊김시험"},
                                                       {"EmpJob", "매매"},
                                                       {"RetireDay", QVariant()},
                                                       {"RetireGbn", QVariant()},
                                                       {"DemoUseYN", "Y"}});
    rows.insertRow(QStringLiteral("QUORVEN.TBL_Car_DemoMaster"), {{"GovNo", "80"},
                                                                  {"GovDB", "VXDATA"},
                                                                  {"ShopNo", "1001"},
                                                                  {"BaseNo", 9917},
                                                                  {"EmpNo", kEmp},
                                                                  {"DemoType", "광고제시"},
                                                                  {"SaleDay", QVariant()}});
    const auto stored = [&] {
        return TestDb::scalar(
                   *admin,
                   QStringLiteral("SELECT CONCAT(E.DemoUseYN, '/', D.DemoType) FROM TBL_JH_Employee E "
                                  "JOIN QUORVEN.TBL_Car_DemoMaster D ON D.ShopNo = E.ShopNo AND "
                                  "D.EmpNo = E.EmpNo AND D.GovDB = 'VXDATA' WHERE E.ShopNo = '1001' "
                                  "AND E.EmpNo = :E"),
                   {{"E", kEmp}})
            .toString();
    };

    if (!m_main)
        m_main.make();
    m_main->show();
    m_main->CloseChildForms();
    m_main->RunCommand(QStringLiteral("N16"));
    auto *emp = qobject_cast<TFrmEmpInfo *>(m_main->FindForm(QStringLiteral("FrmEmpInfo")));
    QVERIFY(emp);
    auto *seek = emp->findChild<QPushButton *>(QStringLiteral("BtnSeek"));
    QTest::mouseClick(seek, Qt::LeftButton, {}, seek->rect().center());
    int row = -1;
    for (int r = 1; r < emp->SGGrid()->rowCount() && row < 0; ++r)
        if (emp->SGGrid()->cells(TFrmEmpInfo::ColEmpNo, r).trimmed() == QString::number(kEmp))
            row = r;
    QVERIFY(row > 0);
    emit emp->SGGrid()->cellClicked(TFrmEmpInfo::ColEmpNo, row);
    auto *hide = emp->findChild<QAction *>(QStringLiteral("N2"));
    QVERIFY(hide);

    // Another desk holds the employee's row; the save waits on it until the server drops the
    // program's connection.
    auto holder = TestDb::admin(QStringLiteral("VXDATA"));
    TestDb::exec(*holder, QStringLiteral("SET autocommit = 0"));
    TestDb::scalar(
        *holder,
        QStringLiteral("SELECT EmpNo FROM TBL_JH_Employee WHERE ShopNo = '1001' AND EmpNo = :E FOR UPDATE"),
        {{"E", kEmp}});
    const unsigned long victim = DM->FDGov.threadId();
    std::atomic<bool> killed{false};
    std::thread killer([victim, &killed, watcher = TestDb::admin()] {
        QElapsedTimer waited;
        waited.start();
        // A lock wait the program gives up (after 5 s) it runs again: the cut meets one of them.
        while (waited.elapsed() < 12000) {
            if (TestDb::scalar(*watcher,
                               QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                              "trx_mysql_thread_id = :T AND trx_state = 'LOCK WAIT'"),
                               {{"T", qulonglong(victim)}})
                    .toInt() > 0) {
                TestDb::exec(*watcher, QStringLiteral("KILL CONNECTION %1").arg(victim));
                killed = true;
                return;
            }
            // The server renews the transactions' table only when it was not read for 100 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    });
    {
        MessageScript script;
        script.expect(QStringLiteral("사원광고 데이터를 삭제 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("작업 중에 서버와의 연결이 끊어졌습니다"));
        hide->trigger();
        killer.join();
        TestDb::exec(*holder, QStringLiteral("ROLLBACK"));
        QVERIFY(killed);
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        const QString said = script.seen().last().text;
        QVERIFY2(said.contains(QStringLiteral("삭제가 되지 않습니다 !, 조금후에 다시 하세요")) &&
                     said.contains(kLost) && !hasClientWords(said),
                 qPrintable(said));
    }
    // The server rolled the cut call back: neither the listing nor the employee changed.
    QCOMPARE(stored(), QStringLiteral("Y/광고제시"));

    // The clerk tries again: a new connection, and the save goes through.
    {
        MessageScript script;
        script.expect(QStringLiteral("사원광고 데이터를 삭제 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("삭제 되었습니다"));
        hide->trigger();
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    }
    QCOMPARE(stored(), QStringLiteral("N/팔린매물"));
    QVERIFY(DM->FDGov.threadId() != victim);
    m_main->CloseChildForms();
}

QTEST_MAIN(TestLostServer)
#include "tst_lostserver.moc"
