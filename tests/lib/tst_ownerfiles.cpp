/*
 * Checks that what the program writes under the user's folders gets owner-only rights even with a
 * permissive umask. initTestCase must run first: it sets umask 022 and starts the service harness
 * whose URL the download row fetches. The folder tests contrast OwnerOnly::makeFolder, which
 * leaves existing folders alone, with makeOwnFolder, which closes them. filesWritten runs each of
 * four writers, into an empty folder or over a 0644 file, and expects 0600. WritingDownload and
 * chooseTarget stand in for a page download and its save dialog.
 */
#include "lib/PhotoFile.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "platform/OwnerOnly.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "widgets/WebDownload.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

namespace {

// The rights in octal, as chmod writes them.
QString modeOf(const QString &path)
{
    // Zeroed so nothing stale is read; if stat fails the result is "missing", which no expected
    // mode equals.
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    // The 07777 mask drops the file-type bits and keeps the rights plus the setuid, setgid and
    // sticky bits, so a folder with rights 0700 reads "700".
    return QString::number(st.st_mode & 07777, 8);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // False on a failed open or a short write; QFile creates with 0666 less the umask, so under
    // 022 the file comes out 0644, the state the replacing rows start from.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A download the page sends: the browser writes the file (with the rights of the process) once a
// target is set, and reports it done.
class WritingDownload : public WebDownload
{
public:
    // Name and URL are fixed; the test only looks at where and with what rights the file lands.
    QString suggestedFileName() const override { return QStringLiteral("서식.txt"); }
    QUrl url() const override { return QUrl(QStringLiteral("https://127.0.0.1/johapdoc/seoul/서식.txt")); }
    // Writes four bytes, matching receivedBytes and totalBytes, to the path it is given.
    void accept(const QString &path) override
    {
        writeFile(path, "form");
        // The state is set before finished is emitted, so a listener reading state() sees
        // Completed.
        m_state = State::Completed;
        emit finished();
    }
    void cancel() override {}
    qint64 receivedBytes() const override { return 4; }
    qint64 totalBytes() const override { return 4; }
    State state() const override { return m_state; }
    QString failureText() const override { return {}; }

private:
    State m_state = State::Requested;
};

// The chooser is a plain function, so the path it returns travels through this global rather than
// a capture.
QString g_target;
QString chooseTarget(QWidget *, const QString &)
{
    return g_target;
}

} // namespace

// What the program writes under the user's folders is the user's alone: folders 0700, files 0600,
// whatever the umask lets other programs make.
class TestOwnerFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foldersMade();
    void existingFolders();
    void filesWritten_data();
    void filesWritten();

private:
    // Serves the /_test/bytes resource for the download row; it is started in initTestCase.
    ServiceHarness m_services;
};

void TestOwnerFiles::initTestCase()
{
    ::umask(022);
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    // The configuration is emptied first, then given only the harness's service addresses.
    AppConfig::setValues({});
    m_services.applyToConfig();
}

void TestOwnerFiles::foldersMade()
{
    QTemporaryDir dir;
    // Three missing levels: each one made along the way must come out 0700, not just the deepest.
    const QString deepest = dir.filePath(QStringLiteral("Pelmora/Skin/사진"));
    QVERIFY(OwnerOnly::makeFolder(deepest));
    for (const QString &folder :
         {dir.filePath(QStringLiteral("Pelmora")), dir.filePath(QStringLiteral("Pelmora/Skin")), deepest})
        QCOMPARE(modeOf(folder), QStringLiteral("700"));
    // Made already: nothing to do.
    QVERIFY(OwnerOnly::makeFolder(deepest));
    // A trailing slash is accepted on an existing own folder.
    QVERIFY(OwnerOnly::makeOwnFolder(deepest + QLatin1Char('/')));
    // A file in the way.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
    // A regular file in the way makes both calls fail rather than replace it.
    QVERIFY(!OwnerOnly::makeFolder(dir.filePath(QStringLiteral("file/below"))));
    QVERIFY(!OwnerOnly::makeOwnFolder(dir.filePath(QStringLiteral("file"))));
}

void TestOwnerFiles::existingFolders()
{
    QTemporaryDir dir;
    const QString users = dir.filePath(QStringLiteral("Downloads"));
    const QString own = dir.filePath(QStringLiteral("Skin"));
    // Made with plain mkdir under umask 022, so both start at 755.
    for (const QString &folder : {users, own}) {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(modeOf(folder), QStringLiteral("755"));
    }
    // The user's folder keeps its rights; the program's own folder, made by an older version, is
    // closed.
    QVERIFY(OwnerOnly::makeFolder(users));
    QCOMPARE(modeOf(users), QStringLiteral("755"));
    QVERIFY(OwnerOnly::makeOwnFolder(own));
    QCOMPARE(modeOf(own), QStringLiteral("700"));
}

// Passed through the data table as int, so no metatype has to be registered for it.
enum class Writer
{
    Photo,
    PhotoCopy,
    Download,
    PageDownload
};

void TestOwnerFiles::filesWritten_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("replacing");
    // Eight rows: each of the four writers, into an empty folder and over an existing file.
    for (const bool replacing : {false, true}) {
        const char *how = replacing ? ", replacing a 0644 file" : "";
        QTest::addRow("photo%s", how) << int(Writer::Photo) << replacing;
        QTest::addRow("photo copy%s", how) << int(Writer::PhotoCopy) << replacing;
        QTest::addRow("notice attachment%s", how) << int(Writer::Download) << replacing;
        QTest::addRow("page download%s", how) << int(Writer::PageDownload) << replacing;
    }
}

void TestOwnerFiles::filesWritten()
{
    QFETCH(int, writer);
    QFETCH(bool, replacing);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("file"));
    // A 0644 file at the target shows that a writer replacing a file does not inherit the old
    // rights.
    if (replacing) {
        QVERIFY(writeFile(target, "older"));
        QCOMPARE(modeOf(target), QStringLiteral("644"));
    }
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    switch (Writer(writer)) {
    case Writer::Photo:
        // JPEG at quality 90.
        QVERIFY(SavePhotoReplacing(image, target, "JPEG", 90));
        break;
    case Writer::PhotoCopy: {
        const QString from = dir.filePath(QStringLiteral("chosen.jpg"));
        QVERIFY(image.save(from, "JPEG"));
        // The source is saved with ordinary rights; the copy must still end 0600.
        QVERIFY(CopyFileReplacing(from, target));
        break;
    }
    case Writer::Download: {
        const Http::Result r = Http::download(m_services.url(QStringLiteral("/_test/bytes?size=10")), target);
        QVERIFY2(r.ok, qPrintable(r.error));
        break;
    }
    case Writer::PageDownload: {
        MessageScript script;
        // The script expects the done message that names the target path.
        script.expect(QStringLiteral("파일을 내려 받았습니다.\r\r") + target);
        g_target = target;
        // The chooser stands in for the save dialog and is reset right after Save, so no later
        // code sees it.
        WebDownloads::setChooser(&chooseTarget);
        QWidget window;
        // QPointer turns null once the download object is deleted; QTRY_VERIFY waits for that to
        // show it was cleaned up.
        QPointer<WritingDownload> download = new WritingDownload;
        WebDownloads::Save(&window, download);
        WebDownloads::setChooser(nullptr);
        QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
        QTRY_VERIFY(!download);
        break;
    }
    }
    // A non-empty file rules out a writer that only created the target.
    QVERIFY(QFile(target).size() > 0);
    QCOMPARE(modeOf(target), QStringLiteral("600"));
}

QTEST_MAIN(TestOwnerFiles)
#include "tst_ownerfiles.moc"
