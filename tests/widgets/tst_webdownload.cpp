/*
 * Checks WebDownloads, which turns a download offered by a page into a saved file. DefaultTarget
 * builds a path in the downloads folder from the suggested name. Save hands that path to the
 * chooser, then accepts or cancels the download, shows a progress dialog under the given window,
 * and shows a message at the end. FakeDownload is driven by hand, so each test sets its progress
 * and ending itself. The chooser in the anonymous namespace records the path it was offered and
 * returns the answer the test set.
 */
#include "support/MessageScript.h"
#include "widgets/WebDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// A download of a page as the browser would report it, driven by the test.
class FakeDownload : public WebDownload
{
public:
    // Starts in Requested with nothing received and a total of -1, so the size is unknown until
    // progress is called.
    explicit FakeDownload(const QString &suggested) : m_suggested(suggested) {}
    QString suggestedFileName() const override { return m_suggested; }
    QUrl url() const override { return QUrl(QStringLiteral("https://127.0.0.1/johapdoc/seoul/a.txt")); }
    // Save calls this with the chosen path, and the download moves to InProgress, which decides
    // how cancel behaves.
    void accept(const QString &path) override
    {
        acceptedPath = path;
        m_state = State::InProgress;
    }
    void cancel() override
    {
        cancelled = true;
        // finished is emitted only after accept. A cancel before accept changes the state
        // silently, so the deletion checked in declinedCancels cannot come from a finished signal
        // here.
        if (m_state == State::InProgress) {
            m_state = State::Cancelled;
            emit finished();
        } else {
            m_state = State::Cancelled;
        }
    }
    qint64 receivedBytes() const override { return m_received; }
    qint64 totalBytes() const override { return m_total; }
    State state() const override { return m_state; }
    QString failureText() const override { return QStringLiteral("Network disconnected"); }

    // Stores both counts before emitting, so a handler reading receivedBytes and totalBytes sees
    // the new pair.
    void progress(qint64 received, qint64 total)
    {
        m_received = received;
        m_total = total;
        emit progressed();
    }
    void end(State state)
    {
        m_state = state;
        emit finished();
    }

    QString acceptedPath;
    bool cancelled = false;

private:
    QString m_suggested;
    qint64 m_received = 0;
    qint64 m_total = -1;
    State m_state = State::Requested;
};

namespace {
// The path Save offered and the path the chooser gives back. An empty answer declines the
// download.
QString g_offered;
QString g_answer;
QString choose(QWidget *, const QString &suggested)
{
    g_offered = suggested;
    return g_answer;
}
} // namespace

// Saving what a page sends as a download: the place offered, the choice, the progress and the
// message at the end.
class TestWebDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void defaultTarget_data();
    void defaultTarget();
    void savedWhereChosen();
    void endings_data();
    void endings();
    void declinedCancels();
    void progressCancels();

private:
    // Under test mode this resolves to a test-only folder, not the user's own.
    QString downloads() const { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }
    // Parent for Save; the progress dialog is found as its child by object name.
    QWidget m_window;
};

void TestWebDownload::initTestCase()
{
    // Must run before any path is built, so downloads() and DefaultTarget agree on the test
    // folder.
    QStandardPaths::setTestModeEnabled(true);
    // Replaces the file dialog, so Save can run without a person; cleanupTestCase puts back the
    // null chooser.
    WebDownloads::setChooser(&choose);
}

void TestWebDownload::init()
{
    // Clears the answer before each test, so a test that sets none gets an empty answer and
    // declines.
    g_offered.clear();
    g_answer.clear();
}

void TestWebDownload::cleanupTestCase()
{
    WebDownloads::setChooser(nullptr);
}

void TestWebDownload::defaultTarget_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "매매계약서_양식.txt"
                           << "매매계약서_양식.txt";
    // Only the last path component survives, so "../../etc/passwd" gives "passwd" and the result
    // cannot leave the downloads folder.
    QTest::newRow("with folders") << "../../etc/passwd"
                                  << "passwd";
    QTest::newRow("backslashes") << "..\\..\\서식.hwp"
                                 << "서식.hwp";
    // Qt takes ":name" for a resource path, which no folder holds.
    QTest::newRow("resource path") << ":evil.txt"
                                   << "evil.txt";
    // Leading colons and blanks are all dropped, so ":: :evil.txt" gives "evil.txt".
    QTest::newRow("resource path, colons and blanks") << ":: :evil.txt"
                                                      << "evil.txt";
    QTest::newRow("resource path after a folder") << "서식/:evil.txt"
                                                  << "evil.txt";
    QTest::newRow("resource folder") << ":/reports/RepYangdo.xml"
                                     << "RepYangdo.xml";
    // When nothing is left, the fallback name is used, as for "..", the empty string and a name
    // made only of controls.
    QTest::newRow("nothing but a colon") << ":"
                                         << "내려받은파일";
    // A colon counts only at the start; one inside a name stays.
    QTest::newRow("colon inside kept") << "계약:사본.txt"
                                       << "계약:사본.txt";
    QTest::newRow("nothing left") << ".."
                                  << "내려받은파일";
    QTest::newRow("empty") << ""
                           << "내려받은파일";
    // NUL ends the name for the system: "a\0b.pdf" would be saved as "a".
    QTest::newRow("NUL") << QString::fromUtf8("a\0b.pdf", 7) << "ab.pdf";
    // Tab, CR, LF, ESC and DEL are removed, but the printable "[31m" left after ESC is kept.
    QTest::newRow("controls") << QString::fromUtf8("계약\t서\r\n\x1b[31m.txt\x7f") << "계약서[31m.txt";
    QTest::newRow("C1 controls") << QString::fromUtf16(u"서\u0085식\u009b.hwp") << "서식.hwp";
    // Shown as "서식exe.txt".
    QTest::newRow("right-to-left override") << QString::fromUtf16(u"서식\u202etxt.exe") << "서식txt.exe";
    QTest::newRow("embeddings and isolates")
        << QString::fromUtf16(u"\u202a\u202b\u202c\u202d\u2066a\u2067b\u2068c\u2069.pdf") << "abc.pdf";
    QTest::newRow("direction marks") << QString::fromUtf16(u"\u200e가\u200f나\u061c.txt") << "가나.txt";
    QTest::newRow("nothing but controls") << QString::fromUtf16(u"\u202e\u0000\t", 3) << "내려받은파일";
    // A 255-byte name is kept whole: 251 bytes plus ".pdf".
    QTest::newRow("255 bytes kept") << QString(251, QLatin1Char('a')) + ".pdf"
                                    << QString(251, QLatin1Char('a')) + ".pdf";
    // 120 syllables of three bytes: the part before the extension is cut to 251 bytes, whole syllables.
    QTest::newRow("long, cut before the extension")
        << QString(120, QChar(0xac00)) + ".pdf" << QString(83, QChar(0xac00)) + ".pdf";
    // With no extension, the whole name is cut to 255 bytes.
    QTest::newRow("long, no extension") << QString(300, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
    // A four-byte character at the cut goes whole.
    QTest::newRow("cut at a whole character")
        << QString(249, QLatin1Char('a')) + QString::fromUtf16(u"\U0001F600") + ".txt"
        << QString(249, QLatin1Char('a')) + ".txt";
    // An extension too long to keep is cut as well: "a." plus 253 letters makes 255 bytes.
    QTest::newRow("an extension too long to keep")
        << "a." + QString(300, QLatin1Char('b')) << "a." + QString(253, QLatin1Char('b'));
}

void TestWebDownload::defaultTarget()
{
    QFETCH(QString, suggested);
    QFETCH(QString, name);
    const QString target = WebDownloads::DefaultTarget(suggested);
    QCOMPARE(target, QDir(downloads()).filePath(name));
    // The folder of the result must be the downloads folder itself, not a folder below or above
    // it.
    QCOMPARE(QFileInfo(target).absolutePath(), QFileInfo(downloads()).absoluteFilePath());
    QVERIFY(QDir(downloads()).exists());
    // The system takes the name as it stands.
    QTemporaryDir dir;
    // Writing a real file and listing the folder shows the system stores exactly the expected
    // name.
    QFile file(dir.filePath(QFileInfo(target).fileName()));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestWebDownload::savedWhereChosen()
{
    MessageScript script;
    g_answer = QStringLiteral("/tmp/저장할곳/계약서.txt");
    QPointer<FakeDownload> download = new FakeDownload(QStringLiteral("매매계약서_양식.txt"));
    WebDownloads::Save(&m_window, download);
    QCOMPARE(g_offered, QDir(downloads()).filePath(QStringLiteral("매매계약서_양식.txt")));
    QCOMPARE(download->acceptedPath, g_answer);
    auto *progress = m_window.findChild<QProgressDialog *>(QStringLiteral("DownloadProgress"));
    QVERIFY(progress);
    // The dialog counts in KB: 524288 of 2097152 bytes gives value 512 of maximum 2048.
    download->progress(512 * 1024, 2048 * 1024);
    QCOMPARE(progress->maximum(), 2048);
    QCOMPARE(progress->value(), 512);
    QVERIFY(progress->labelText().contains(QStringLiteral("512.0 KB / 2.0 MB")));
    // Lines of the message are separated by "\r", with the chosen path last.
    script.expect(QStringLiteral("파일을 내려 받았습니다.\r\r/tmp/저장할곳/계약서.txt"));
    download->end(WebDownload::State::Completed);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // Save must delete the download after it finishes; the QPointer turns null once that happens.
    QTRY_VERIFY(!download);
    QTRY_VERIFY(!m_window.findChild<QProgressDialog *>(QStringLiteral("DownloadProgress")));
}

void TestWebDownload::endings_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("interrupted") << int(WebDownload::State::Interrupted)
                                 << "파일을 내려 받지 못했습니다.\r\rNetwork disconnected";
    // A cancelled download shows no message, so nothing is expected.
    QTest::newRow("cancelled") << int(WebDownload::State::Cancelled) << QString();
}

void TestWebDownload::endings()
{
    QFETCH(int, state);
    QFETCH(QString, message);
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    g_answer = QStringLiteral("/tmp/a.txt");
    QPointer<FakeDownload> download = new FakeDownload(QStringLiteral("a.txt"));
    WebDownloads::Save(&m_window, download);
    download->end(WebDownload::State(state));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // Exactly one message for an interrupted download and none for a cancelled one, so a duplicate
    // message fails here.
    QCOMPARE(script.seen().size(), message.isEmpty() ? 0 : 1);
    QTRY_VERIFY(!download);
}

void TestWebDownload::declinedCancels()
{
    MessageScript script; // nothing to say
    QPointer<FakeDownload> download = new FakeDownload(QStringLiteral("a.txt"));
    WebDownloads::Save(&m_window, download);
    // With an empty answer, Save cancels without accepting and shows no dialog.
    QVERIFY(download->cancelled);
    QVERIFY(download->acceptedPath.isEmpty());
    QVERIFY(!m_window.findChild<QProgressDialog *>(QStringLiteral("DownloadProgress")));
    QTRY_VERIFY(!download);
}

void TestWebDownload::progressCancels()
{
    MessageScript script; // a cancel by the user says nothing
    g_answer = QStringLiteral("/tmp/a.txt");
    QPointer<FakeDownload> download = new FakeDownload(QStringLiteral("a.txt"));
    WebDownloads::Save(&m_window, download);
    auto *progress = m_window.findChild<QProgressDialog *>(QStringLiteral("DownloadProgress"));
    QVERIFY(progress);
    auto *button = progress->findChild<QPushButton *>();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("취소"));
    // The click cancels an accepted download, so FakeDownload emits finished and Save cleans up
    // without a message.
    button->click();
    QVERIFY(download->cancelled);
    QTRY_VERIFY(!download);
    QVERIFY(script.seen().isEmpty());
}

QTEST_MAIN(TestWebDownload)
#include "tst_webdownload.moc"
