#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "webengine/WebEnginePane.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// The exchange window with the real embedded browser on an X server without a window manager, over
// a modal window as the inspection entry opens it: it takes clicks and keys, fetches into its page
// and closes, and the window behind takes input again.
class TestExchangeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drivenThroughItsButtons_data();
    void drivenThroughItsButtons();

private:
    ServiceHarness m_services;
};

namespace {
const QString kNumber = QStringLiteral("2612150010");

// A click as the window system delivers it: through the window, where a modal window blocks others.
void clickOnScreen(QWidget *control)
{
    QWidget *top = control->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, control->rect().center()));
}

bool hasDrawingChild(QWidget *w)
{
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (child->inherits("QQuickWidget") && child->isVisible())
            return true;
    }
    return false;
}
} // namespace

void TestExchangeWindow::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    AppConfig::setValues({});
    m_services.applyToConfig();
    WebPane::setFactory([](QWidget *parent) -> WebPane * { return new WebEnginePane(parent); });
}

void TestExchangeWindow::drivenThroughItsButtons_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("종료") << false;
    QTest::newRow("Esc") << true;
}

void TestExchangeWindow::drivenThroughItsButtons()
{
    QFETCH(bool, byKey);
    QVERIFY(m_services.setScenario(
        {{"carcheckfetch",
          QJsonObject{{"records", QJsonObject{{kNumber, QJsonObject{{"partnerC", "record"}}}}}}}}));
    m_services.clearRequests();

    QDialog entry;
    entry.setWindowTitle(QStringLiteral("성능점검 입력"));
    entry.resize(900, 700);
    auto *open = new QPushButton(QStringLiteral("연계 Data 전송"), &entry);
    open->setGeometry(10, 10, 140, 30);
    QPointer<TFrmCarcheckSend> send;
    bool sendClosed = false;
    QObject::connect(open, &QPushButton::clicked, &entry, [&]() {
        send = new TFrmCarcheckSend;
        send->findChild<QLineEdit *>(QStringLiteral("CarCheckNo"))->setText(kNumber);
        send->findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->setText(QStringLiteral("12가3456"));
        send->exec();
        sendClosed = true;
    });

    bool drawn = false, placed = false, reachedModal = false, fetched = false, pageShown = false,
         closedByInput = false, entryTookInput = false;
    std::unique_ptr<ModalHelper> onSend;
    ModalHelper onEntry([&](QWidget *) {
        onSend = std::make_unique<ModalHelper>([&](QWidget *modal) {
            // The browser's drawing child is made and the window has settled on the screen. Nothing
            // here returns early: the window must be closed for the test to go on.
            drawn = QTest::qWaitFor([&]() { return hasDrawingChild(modal); }, 10000);
            QTest::qWait(500);
            reachedModal = QGuiApplication::modalWindow() == modal->windowHandle() &&
                           QApplication::activeModalWidget() == modal;
            placed = modal->windowHandle()->position() == modal->pos();
            auto *pane = modal->findChild<WebPane *>(QStringLiteral("WB1"));
            QSignalSpy loads(pane, &WebPane::loadFinished);
            clickOnScreen(modal->findChild<QPushButton *>(QStringLiteral("CarCheckGet")));
            fetched = modal->findChild<QPushButton *>(QStringLiteral("BtnSave"))->isEnabled();
            // The page comes from the stand-in, asked for by the browser itself.
            pageShown = QTest::qWaitFor(
                [&]() {
                    for (const QJsonObject &r : m_services.requests()) {
                        if (r.value("path").toString() == QLatin1String("/car/checkbook_group.php"))
                            return !loads.isEmpty() && loads.last().at(0).toBool();
                    }
                    return false;
                },
                15000);
            if (byKey)
                QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
            else
                clickOnScreen(modal->findChild<QPushButton *>(QStringLiteral("BtnExit")));
            // Its exec() returns once this action is over.
            closedByInput = QTest::qWaitFor([&]() { return !modal->isVisible(); }, 5000);
            if (!closedByInput)
                static_cast<QDialog *>(modal)->reject();
        });
        clickOnScreen(open);
        // Back on the entry window: it takes a click again.
        auto *done = new QPushButton(QStringLiteral("닫기"), &entry);
        done->setGeometry(200, 10, 80, 30);
        done->show();
        QObject::connect(done, &QPushButton::clicked, &entry, [&]() {
            entryTookInput = true;
            entry.accept();
        });
        if (sendClosed)
            clickOnScreen(done);
        if (!entryTookInput)
            entry.reject();
    });
    entry.exec();
    QVERIFY(onEntry.ran());
    QVERIFY(onSend && onSend->ran());
    QVERIFY2(drawn, "the page pane has no drawing surface");
    QVERIFY2(placed, "the window is not where it was placed");
    QVERIFY2(reachedModal, "the exchange window is not the modal window");
    QVERIFY2(fetched, "the fetch did not run");
    QVERIFY2(pageShown, "the record's page was not shown");
    QVERIFY2(closedByInput, "the window did not close");
    QVERIFY2(entryTookInput, "the window behind takes no input");
    QTRY_VERIFY(!send);
}

// The test runs on its own X server (Xvfb), which it starts on a free display and stops at its end.
int main(int argc, char **argv)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        fprintf(stderr, "Xvfb is missing (package xvfb)\n");
        return 1;
    }
    int display = 0;
    pid_t server = 0;
    for (display = 140; display < 200; ++display) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)))
            continue;
        const QByteArray name = ':' + QByteArray::number(display);
        const QByteArray path = xvfb.toLocal8Bit();
        char *args[] = {const_cast<char *>(path.constData()),
                        const_cast<char *>(name.constData()),
                        const_cast<char *>("-screen"),
                        const_cast<char *>("0"),
                        const_cast<char *>("1280x1024x24"),
                        const_cast<char *>("-nolisten"),
                        const_cast<char *>("tcp"),
                        nullptr};
        if (posix_spawn(&server, args[0], nullptr, nullptr, args, environ) != 0)
            return 1;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(50);
        int status = 0;
        if (QFileInfo::exists(socket) && waitpid(server, &status, WNOHANG) == 0)
            break;
        kill(server, SIGTERM);
        waitpid(server, &status, 0);
        server = 0;
    }
    if (!server) {
        fprintf(stderr, "no X server could be started\n");
        return 1;
    }
    qputenv("DISPLAY", ':' + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The embedded browser refuses to run as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    int rc = 0;
    {
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        TestExchangeWindow test;
        rc = QTest::qExec(&test, argc, argv);
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    return rc;
}

#include "tst_exchangewindow.moc"
