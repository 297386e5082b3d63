#include "ProgramWindows.h"
#include "app/ChildForm.h"
#include "app/Commands.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "ledger/ProgramNavigation.h"
#include "ledger/USaleShop.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Every window the main window opens, with the database server out of reach after the login: each
// opening and each click of an enabled button says at most one thing, and nothing ends the program.
class TestLostServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowSurvives();

private:
    // Clicks every enabled button of window, the closing ones last; a modal window that a click opens
    // is closed again.
    void exercise(QWidget *window, const QString &where);
    // Closes the pop-up menus and modal windows that clicks leave open; the first modal window of a
    // runner is exercised first. Runs every 50 ms as a fresh timer, so also inside nested loops.
    void tick();
    int notices(int from) const;

    ProgramNavigation m_navigation;
    std::unique_ptr<TFrmMain> m_main;
    std::unique_ptr<MessageScript> m_script;
    int m_depth = 0;
    int m_clickNotices = 0; // messages of clicks, also in modal windows a command opens
    bool m_ticking = false;
    QStringList m_failures;
    QStringList m_opened;
    QHash<QString, int> m_seekMessages; // window -> messages of its "조회"
};

namespace {
const QString kLost = QStringLiteral("Can't connect");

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
    gGovID = QStringLiteral("vxshop");
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    gGovNo = QStringLiteral("80");
    gShopNo = QStringLiteral("1001");
    gShopName = QStringLiteral("시험상사");
    DM = new TDM;
    QVERIFY(DM->FDDataConnect());
    QVERIFY(DM->FDGovConnect());
    RegisterProgramWindows();
    Navigation::Install(&m_navigation);
}

void TestLostServer::cleanupTestCase()
{
    m_main.reset();
    Navigation::Install(nullptr);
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
    if (m_depth == 0) {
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
    m_main = std::make_unique<TFrmMain>();
    m_main->TmLogIn()->stop();
    m_main->ApplySwitches();
    m_main->UpdateCommandStates();
    m_main->resize(1280, 1000);
    m_main->show();

    // The server goes out of reach: both connections now point at a port where nobody listens.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    for (SqlConnection *c : {&DM->FDData, &DM->FDGov}) {
        SqlConnectParams p = c->params();
        p.host = QStringLiteral("127.0.0.1");
        p.port = deadPort;
        c->setParams(p);
        c->close();
    }

    m_script = std::make_unique<MessageScript>();
    m_script->acceptAny(mrYes);
    m_ticking = true;
    tick();
    int opened = 0;
    for (const Command &c : MainCommands()) {
        if (c.opens == CommandOpens::Own || !c.form)
            continue;
        const QString form = QLatin1String(c.form);
        if (c.opens == CommandOpens::Child ? !TFrmMain::IsFormRegistered(form)
                                           : !TFrmMain::IsRunnerRegistered(form))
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
        QTest::qWait(20);
    }
    m_ticking = false;
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    QVERIFY(opened >= 10);
    // The searches that once ended the program now say once that the server is out of reach.
    for (const char *form : {"FrmCustInfo", "FrmEmpInfo", "FrmShopInfo"})
        QCOMPARE(m_seekMessages.value(QLatin1String(form), -1), 1);
    // The windows that read as they open are open all the same.
    for (const char *form : {"FrmMoveCalc", "FrmShopEmpSeek", "FrmOnCarDeJang", "FrmEmpInfo", "FrmCarIn"})
        QVERIFY2(m_opened.contains(QLatin1String(form)), form);
    m_script.reset();
}

QTEST_MAIN(TestLostServer)
#include "tst_lostserver.moc"
