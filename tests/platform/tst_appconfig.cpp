/*
 * Checks that AppConfig::loadFrom accepts a configuration file only when it belongs to the running
 * user or root and has no group or other write bit, judging the file a link leads to rather than
 * the link or the folder. A second test checks that the values loaded come from the very file that
 * passed the check, even when the link is retargeted in between. Each case first empties the
 * values with AppConfig::setValues({}), so a refused load can be seen to leave nothing set. The
 * second test installs a hook with setAfterCheck for the load and clears it before its checks run.
 */
#include "platform/AppConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// Which pelmora.conf the program takes: one that only root or its user may have written.
class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void refusesConfOthersMayWrite_data();
    void refusesConfOthersMayWrite();
    void readsTheCheckedFile_data();
    void readsTheCheckedFile();
};

namespace {
// User and group id used when the file must belong to someone else; rows owned by root also take
// it as their group.
constexpr uid_t Nobody = 65534;
}

void TestAppConfig::refusesConfOthersMayWrite_data()
{
    // owner: "self", "root" or "other" (nobody); refused: "" (taken) or "file" (named). The file
    // counts, not its folder (a test server's folder may belong to the server's account).
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("refused");
    // Worked rows: root at 0640 passes because only the owner may write, 0660 fails on the group
    // write bit whatever the owner, and an owner other than self or root fails even at 0600.
    QTest::newRow("own, owner only") << "self" << 0600 << 0700 << false << "";
    QTest::newRow("own, all read") << "self" << 0644 << 0755 << false << "";
    QTest::newRow("as the package: root, group reads") << "root" << 0640 << 0755 << false << "";
    QTest::newRow("own, group writes") << "self" << 0660 << 0700 << false << "file";
    QTest::newRow("own, others write") << "self" << 0602 << 0700 << false << "file";
    QTest::newRow("own, all write") << "self" << 0666 << 0755 << false << "file";
    QTest::newRow("root, group writes") << "root" << 0660 << 0755 << false << "file";
    QTest::newRow("another user's, all read") << "other" << 0644 << 0755 << false << "file";
    QTest::newRow("another user's, owner only") << "other" << 0600 << 0755 << false << "file";
    // The folder's mode never changes the outcome here: a folder the group or everyone may write,
    // sticky or not, still loads an owner-only file.
    QTest::newRow("folder the group writes") << "self" << 0600 << 0770 << false << "";
    QTest::newRow("folder all write") << "self" << 0600 << 0777 << false << "";
    QTest::newRow("sticky folder all write") << "self" << 0600 << 01777 << false << "";
    // Through a link to a 0666 file the refusal follows the target, and the expected message below
    // names the target path, not the link.
    QTest::newRow("safe link to a file all write") << "self" << 0666 << 0755 << true << "file";
}

void TestAppConfig::refusesConfOthersMayWrite()
{
    QFETCH(QString, owner);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(bool, throughLink);
    QFETCH(QString, refused);
    // Giving a file to another uid with chown needs root, so rows other than self are skipped for
    // ordinary users instead of failing.
    if (owner != QLatin1String("self") && ::geteuid() != 0)
        QSKIP("only root can give the file to root or another user");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkdir(folder));
    const QString conf = folder + QStringLiteral("/pelmora.conf");
    {
        // Scoped so the file is written and closed before its owner and mode change.
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[server]\nhost = db.example\n");
    }
    const QByteArray confName = QFile::encodeName(conf);
    if (owner == QLatin1String("root"))
        QCOMPARE(::chown(confName.constData(), 0, Nobody), 0);
    else if (owner == QLatin1String("other"))
        QCOMPARE(::chown(confName.constData(), Nobody, Nobody), 0);
    // Mode is set after creation, so the umask in force when QFile made the file does not alter
    // the row's mode.
    QCOMPARE(::chmod(confName.constData(), mode_t(fileMode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    // The link sits in a folder of the user's alone; the file it names counts.
    QString path = conf;
    if (throughLink) {
        path = dir.filePath(QStringLiteral("link.conf"));
        QVERIFY(QFile::link(conf, path));
    }

    AppConfig::setValues({});
    QString error;
    const bool loaded = AppConfig::loadFrom(path, &error);
    if (refused.isEmpty()) {
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(AppConfig::value(QStringLiteral("server"), QStringLiteral("host")),
                 QStringLiteral("db.example"));
    } else {
        QVERIFY(!loaded);
        // The refusal message is fixed text with the target file's path inserted, even when the
        // load went through the link.
        QCOMPARE(error,
                 QStringLiteral("설정 파일을 사용할 수 없습니다.\r\r%1 은(는) 다른 사용자의 것이거나 다른 "
                                "사용자도 고칠 수 있습니다.\r\r관리자(root)나 본인만 쓸 수 있게 바꾼 뒤 "
                                "다시 실행하십시요.")
                     .arg(conf));
        QVERIFY(AppConfig::value(QStringLiteral("server"), QStringLiteral("host")).isEmpty());
    }
    // Puts the folder back to 0700 before the temporary directory is removed at the end of the
    // scope.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
}

void TestAppConfig::readsTheCheckedFile_data()
{
    // The link is swapped after the check: to a file anyone may write, or to one of the user's own.
    QTest::addColumn<int>("swappedMode");
    // Whether the swapped-in file may be written by anyone or only by the user, the values must
    // still come from the checked file.
    QTest::newRow("to a file all write") << 0666;
    QTest::newRow("to an own file") << 0600;
}

// A link swapped between the check and the read: the file checked is the one read.
void TestAppConfig::readsTheCheckedFile()
{
    QFETCH(int, swappedMode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Writes a file in the temporary folder with an exact mode and returns its path, or an empty
    // string on any failure, which the QVERIFY below catches.
    const auto write = [&dir](const QString &name, const QByteArray &text, int mode) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return QString();
        f.close();
        return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0 ? path : QString();
    };
    const QString checked = write(QStringLiteral("checked.conf"), "[server]\nhost = checked.example\n", 0600);
    const QString swapped =
        write(QStringLiteral("swapped.conf"), "[server]\nhost = swapped.example\nport = 1\n", swappedMode);
    QVERIFY(!checked.isEmpty() && !swapped.isEmpty());
    const QString link = dir.filePath(QStringLiteral("pelmora.conf"));
    QVERIFY(QFile::link(checked, link));

    int swaps = 0;
    // Runs between the loader's check and its read, replacing the link with one that points at the
    // swapped file.
    AppConfig::setAfterCheck([&] {
        ++swaps;
        QFile::remove(link);
        QFile::link(swapped, link);
    });
    AppConfig::setValues({});
    QString error;
    const bool loaded = AppConfig::loadFrom(link, &error);
    // The hook is cleared before any check can fail and return early, so it cannot reach later
    // tests.
    AppConfig::setAfterCheck({});
    // One swap, and the link now really names the swapped file, so the checked host below shows
    // the read used the file that was checked rather than the path resolved again.
    QCOMPARE(swaps, 1);
    QCOMPARE(QFile::symLinkTarget(link), swapped);
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(AppConfig::value(QStringLiteral("server"), QStringLiteral("host")),
             QStringLiteral("checked.example"));
    QVERIFY(AppConfig::value(QStringLiteral("server"), QStringLiteral("port")).isEmpty());
}

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
