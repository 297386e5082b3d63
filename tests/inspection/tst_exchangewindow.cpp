#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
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
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

#include <csignal>
#include <memory>
#include <optional>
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
    void unreachablePageSaidInKorean();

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
        send = new TFrmCarcheckSend(TestDealer::dealer());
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
            const auto isModal = [modal] {
                return QGuiApplication::modalWindow() == modal->windowHandle() &&
                       QApplication::activeModalWidget() == modal;
            };
            const auto isPlaced = [modal] { return modal->windowHandle()->position() == modal->pos(); };
            const bool settled = QTest::qWaitFor([&] { return isModal() && isPlaced(); }, 5000);
            reachedModal = settled || isModal();
            placed = settled || isPlaced();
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

// With nothing listening where a page is asked for, the clerk reads a Korean page with a link that
// tries again, not the engine's own English one; the engine's own texts are Korean too.
void TestExchangeWindow::unreachablePageSaidInKorean()
{
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    QWidget window;
    window.resize(800, 600);
    WebPane *pane = WebPane::create(&window);
    pane->resize(window.size());
    window.show();
    auto *view = pane->findChild<QWebEngineView *>(QStringLiteral("webView"));
    QVERIFY(view);
    // The pane's own first page ends before the page asked for starts.
    QSignalSpy blank(view, &QWebEngineView::loadFinished);
    QVERIFY(blank.wait(30000));
    QSignalSpy loads(pane, &WebPane::loadFinished);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/johapdoc/").arg(deadPort));
    pane->navigate(url);
    QVERIFY(loads.wait(30000));
    QCOMPARE(loads.last().at(0).toBool(), false);

    const auto pageHtml = [view] {
        // Kept alive for an answer that comes late.
        const auto html = std::make_shared<std::optional<QString>>();
        view->page()->toHtml([html](const QString &h) { *html = h; });
        if (!QTest::qWaitFor([&] { return html->has_value(); }, 10000))
            return QString();
        return html->value();
    };
    QString html;
    QVERIFY(QTest::qWaitFor(
        [&] {
            html = pageHtml();
            return html.contains(QStringLiteral("다시 시도"));
        },
        15000));
    QVERIFY2(html.contains(QStringLiteral("페이지를 열 수 없습니다")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("href=\"%1\"").arg(url.toString())), qPrintable(html));
    QVERIFY2(!html.contains(QLatin1String("ERR_")) && !html.contains(QLatin1String("can't be reached")),
             qPrintable(html));
    // The failure page's own load is no second report, not even a while later.
    QTest::qWait(500);
    QCOMPARE(loads.size(), 1);

    // The engine's own locale (its texts, the file button's "파일 선택"), and the language pages are asked
    // in.
    QString languages;
    view->page()->runJavaScript(
        QStringLiteral("Intl.DateTimeFormat().resolvedOptions().locale + ' ' + navigator.language"),
        [&](const QVariant &v) { languages = v.toString(); });
    QVERIFY(QTest::qWaitFor([&] { return !languages.isEmpty(); }, 10000));
    QCOMPARE(languages, QStringLiteral("ko ko-KR"));
    QCOMPARE(view->page()->profile()->httpAcceptLanguage(), QStringLiteral("ko-KR,ko"));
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
