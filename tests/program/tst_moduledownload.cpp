// Linked as the program is (pelmora_link_program), without the test support, and calling nothing of
// the program's that the program does not call itself (no test hooks of the download): the embedded
// browser's module is loaded as the program loads it, every symbol bound at once, and one form of a
// folder page of the stand-in download host is downloaded through it and its save dialog.
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "support/ServiceHarness.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kForm = QStringLiteral("매매계약서_양식.txt");
const QByteArray kFormText =
    "자동차 매매계약서 (양식)\r\n\r\n매도인:\r\n매수인:\r\n차량번호:\r\n매매금액:\r\n";

// Every message the program shows, answered with OK.
class Messages : public MessageHandler
{
public:
    int handle(const MessageRequest &request) override
    {
        texts.append(request.text);
        return mrOk;
    }
    QStringList texts;
};

// The rights in octal, as chmod writes them.
QString modeOf(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 07777, 8);
}

} // namespace

class TestModuleDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadsWithEverySymbolBound();
    void formDownloaded();

private:
    ServiceHarness m_services;
    Messages m_messages;
};

void TestModuleDownload::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    AppConfig::setValues({});
    m_services.applyToConfig();
    SetMessageHandler(&m_messages);
}

void TestModuleDownload::cleanupTestCase()
{
    SetMessageHandler(nullptr);
}

void TestModuleDownload::loadsWithEverySymbolBound()
{
    void *module = dlopen(PELMORA_WEBENGINE_MODULE, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(module, dlerror());
    QVERIFY(dlsym(module, "pelmoraCreateWebPane"));
    dlclose(module);
}

void TestModuleDownload::formDownloaded()
{
    WebPane::useModule(QStringLiteral(PELMORA_WEBENGINE_MODULE));
    QWidget window;
    window.resize(800, 600);
    WebPane *pane = WebPane::create(&window);
    pane->resize(window.size());
    // Not the recording pane that stands in when the module cannot be loaded.
    QCOMPARE(pane->metaObject()->className(), "WebEnginePane");
    window.show();

    QSignalSpy loads(pane, &WebPane::loadFinished);
    pane->navigate(QUrl(m_services.url(QStringLiteral("/johapdoc/seoul/"))));
    QVERIFY(loads.wait(30000));
    QVERIFY2(loads.last().at(0).toBool(), "the folder page did not load");

    // The save dialog asks where: the clerk takes the place it offers.
    QString offered;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("DownloadSaveDialog"))
            return;
        offered = dialog->selectedFiles().value(0);
        // As its save button does.
        static_cast<QDialog *>(dialog)->accept();
    });
    answer.start(50);
    // The clerk's click on the form's link.
    pane->runJavaScript(QStringLiteral("document.querySelector('a').click();"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.texts.isEmpty(), 30000);
    answer.stop();

    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString target = QDir(downloads).filePath(kForm);
    QCOMPARE(offered, target);
    QCOMPARE(m_messages.texts,
             QStringList{QStringLiteral("파일을 내려 받았습니다.\r\r") + target.toHtmlEscaped()});
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), kFormText);
    // The folder the program made and the file it saved are its user's alone.
    QCOMPARE(modeOf(downloads), QStringLiteral("700"));
    QCOMPARE(modeOf(target), QStringLiteral("600"));
}

int main(int argc, char **argv)
{
    // A home of its own: the downloads folder, and whatever the web engine keeps, start empty.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOWNLOAD_DIR"})
        qunsetenv(name);
    ::umask(022);
    // As the program starts.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    TestModuleDownload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_moduledownload.moc"
