#include "platform/Desktop.h"
#include "support/MessageScript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop opener: what the user is told when no program opens a file or a page, with a stand-in
// xdg-open first on PATH.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openerOutcome_data();
    void openerOutcome();
    void ownFailureReplacesTheMessage();
    void recorderRefusalSaysSoAtOnce();
    void programForTheType_data();
    void programForTheType();

private:
    void writeOpener(const QByteArray &body);
    void writeScript(const QString &name, const QByteArray &body);

    QTemporaryDir m_bin;
    QByteArray m_path;
};

void TestDesktop::initTestCase()
{
    QVERIFY(m_bin.isValid());
    m_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
}

void TestDesktop::cleanupTestCase()
{
    qputenv("PATH", m_path);
}

void TestDesktop::writeScript(const QString &name, const QByteArray &body)
{
    QFile script(m_bin.filePath(name));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// xdg-open writes its argument to args.txt and then runs body.
void TestDesktop::writeOpener(const QByteArray &body)
{
    writeScript(QStringLiteral("xdg-open"),
                "printf '%s' \"$1\" > '" + QFile::encodeName(m_bin.filePath("args.txt")) + "'\n" + body);
    QFile::remove(m_bin.filePath(QStringLiteral("args.txt")));
}

void TestDesktop::openerOutcome_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("url");
    QTest::addColumn<QString>("message");
    // xdg-open's own codes: 3 no program for it, 4 the action failed.
    QTest::newRow("file, no program")
        << QByteArray("exit 3") << false << "이 파일을 열 수 있는 프로그램이 없습니다.\r\r/tmp/공지 첨부.txt";
    QTest::newRow("page, no browser")
        << QByteArray("exit 4") << true
        << "이 화면을 열 수 있는 웹 브라우저가 없습니다.\r\rhttps://toll.test/a.do";
    QTest::newRow("file opened") << QByteArray("exit 0") << false << QString();
    QTest::newRow("page opened") << QByteArray("exit 0") << true << QString();
}

void TestDesktop::openerOutcome()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, url);
    QFETCH(QString, message);
    writeOpener(body);
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    const QString path = QStringLiteral("/tmp/공지 첨부.txt");
    const QUrl page(QStringLiteral("https://toll.test/a.do?wKey=secret"));
    QVERIFY(url ? Desktop::openUrl(page) : Desktop::openFile(path));
    // The opener ran with the file or the page.
    const auto argument = [this] {
        QFile args(m_bin.filePath(QStringLiteral("args.txt")));
        return args.open(QIODevice::ReadOnly) ? QString::fromUtf8(args.readAll()) : QString();
    };
    QTRY_COMPARE(argument(), url ? page.toString(QUrl::FullyEncoded) : path);
    if (message.isEmpty()) {
        // The opener succeeded: nothing is told, not even a while later.
        QTest::qWait(300);
        QVERIFY(script.seen().isEmpty());
    } else {
        QTRY_VERIFY2(script.allShown(), qPrintable(script.pendingText()));
        // The page's query (it may carry a key) is not shown.
        QVERIFY(!script.seen().first().text.contains(QStringLiteral("secret")));
    }
}

void TestDesktop::ownFailureReplacesTheMessage()
{
    writeOpener("exit 3");
    MessageScript script; // no message of its own
    int failures = 0;
    QVERIFY(Desktop::openFile(QStringLiteral("/tmp/a.xlsx"), [&failures] { ++failures; }));
    QTRY_COMPARE(failures, 1);
    // The own failure only: the desktop's message is not told, not even a while later.
    QTest::qWait(100);
    QVERIFY(script.seen().isEmpty());
}

void TestDesktop::recorderRefusalSaysSoAtOnce()
{
    Desktop::Recorder desktop(false);
    MessageScript script;
    script.expect(QStringLiteral("이 화면을 열 수 있는 웹 브라우저가 없습니다."));
    QVERIFY(!Desktop::openUrl(QUrl(QStringLiteral("https://partner.test/"))));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(desktop.urls().size(), 1);
}

void TestDesktop::programForTheType_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("hasProgram");
    // xdg-mime prints the desktop file of the type's default program, nothing when there is none.
    QTest::newRow("a spreadsheet program")
        << QByteArray("[ \"$1 $2 $3\" = 'query default "
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' ] && "
                      "echo libreoffice-calc.desktop")
        << true;
    QTest::newRow("none") << QByteArray("exit 0") << false;
    QTest::newRow("no answer in time") << QByteArray("sleep 10") << true;
}

void TestDesktop::programForTheType()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, hasProgram);
    writeScript(QStringLiteral("xdg-mime"), body);
    QCOMPARE(Desktop::hasProgramFor(QStringLiteral("/tmp/Export_20260105_101500.xlsx")), hasProgram);
    QFile::remove(m_bin.filePath(QStringLiteral("xdg-mime")));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
