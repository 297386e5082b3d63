/*
 * Tests how the program finds the user's configuration, data, state, download and pictures folders
 * from HOME, the XDG variables and user-dirs.dirs. It also tests when the settings key's folders
 * are refused for their rights or owner, how a new installation's key is written, and how file
 * names are cleaned. Before each row, init points HOME into a temporary folder, unsets the three
 * XDG variables and moves the working folder there; cleanup restores both. Path columns write "@"
 * for the test's folder (in newInstallationKey, the row's own folder), and each test replaces it
 * before setting variables, writing files or comparing results.
 */
#include "platform/FileNames.h"
#include "platform/SettingsKey.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// The user's folders after the XDG rules, the settings key's trust in its folders, and the names the
// program gives the files it writes.
class TestUserFolders : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup run around every data row, so each row starts from the same environment;
    // files made in m_dir, however, stay for later rows.
    void init();
    void cleanup();

    void folders_data();
    void folders();
    void pictures_data();
    void pictures();
    void keyOwnership_data();
    void keyOwnership();
    void newInstallationKey_data();
    void newInstallationKey();
    void plainNameIsIdempotent_data();
    void plainNameIsIdempotent();
    void plainNameNeverDots_data();
    void plainNameNeverDots();
    void titleStem_data();
    void titleStem();

private:
    // One temporary folder for the whole run, made with the test object; its contents outlive each
    // row.
    QTemporaryDir m_dir;
    // The working folder before init, to which cleanup returns.
    QString m_cwd;
};

namespace {
// The variables init saves and cleanup restores; HOME is among them because init replaces it.
const char *const Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
// Saved values by name; an empty value, whether the variable was unset or set empty, is restored
// by unsetting it.
QHash<QByteArray, QByteArray> g_saved;

// Writes text to path, making missing parent folders first; a failed open records the failure and
// returns from this helper only, not from the calling test.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

void TestUserFolders::init()
{
    QVERIFY(m_dir.isValid());
    for (const char *name : Variables)
        g_saved.insert(name, qgetenv(name));
    // A relative value would name a folder below the working folder: one that holds every such folder.
    m_cwd = QDir::currentPath();
    // The working folder is @/cwd, so a relative variable value such as "cfg" resolves to
    // @/cwd/cfg, never to a folder the expected results use.
    QDir().mkpath(m_dir.filePath(QStringLiteral("cwd")));
    QDir::setCurrent(m_dir.filePath(QStringLiteral("cwd")));
    // HOME is @/home; it is not made here, so rows that need it make it themselves or through
    // writeFile.
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    // Unset so every default derives from HOME alone unless a row sets one.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
}

void TestUserFolders::cleanup()
{
    // Restored first, so after the row the process works in the folder it had before init.
    QDir::setCurrent(m_cwd);
    for (auto it = g_saved.cbegin(); it != g_saved.cend(); ++it) {
        if (it.value().isEmpty())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

// Each variable counts only when it names an absolute folder; user-dirs.dirs is read from the
// configuration folder so found.
void TestUserFolders::folders_data()
{
    QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME, "@" standing for the test's folder
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QByteArray>("userDirs"); // written into <configuration folder>/user-dirs.dirs
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("downloads");

    // With nothing set, config and state are HOME/.config and HOME/.local/state, while data gains
    // the application name set in main, and downloads fall back to HOME/Downloads.
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << QByteArray() << "@/home/.config"
                                 << "@/home/.local/share/Pelmora"
                                 << "@/home/.local/state"
                                 << "@/home/Downloads";
    // Absolute values are used as given; the download entry holds a non-ASCII folder name written
    // as UTF-8.
    QTest::newRow("absolute folders")
        << "@/cfg"
        << "@/data"
        << "@/state" << QByteArray("XDG_DOWNLOAD_DIR=\"@/받은 파일\"\n") << "@/cfg"
        << "@/data/Pelmora"
        << "@/state"
        << "@/받은 파일";
    // $HOME in user-dirs.dirs expands to HOME; the comment line and the desktop entry are passed
    // over.
    QTest::newRow("download folder under $HOME")
        << ""
        << ""
        << ""
        << QByteArray("# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/바탕화면\"\n"
                      "XDG_DOWNLOAD_DIR=\"$HOME/다운로드\"\n")
        << "@/home/.config"
        << "@/home/.local/share/Pelmora"
        << "@/home/.local/state"
        << "@/home/다운로드";
    // The relative values resolve below @/cwd, where the test writes a user-dirs.dirs naming
    // /elsewhere; every folder still comes from HOME, so that file is never read.
    QTest::newRow("relative folders count as unset")
        << "cfg"
        << "data"
        << "state" << QByteArray("XDG_DOWNLOAD_DIR=\"/elsewhere\"\n") << "@/home/.config"
        << "@/home/.local/share/Pelmora"
        << "@/home/.local/state"
        << "@/home/Downloads";
    // A relative download entry is ignored even when the configuration folder is absolute.
    QTest::newRow("relative download folder ignored")
        << "@/cfg"
        << ""
        << "" << QByteArray("XDG_DOWNLOAD_DIR=\"Downloads2\"\n") << "@/cfg"
        << "@/home/.local/share/Pelmora"
        << "@/home/.local/state"
        << "@/home/Downloads";
}

void TestUserFolders::folders()
{
    QFETCH(QString, configHome);
    QFETCH(QString, dataHome);
    QFETCH(QString, stateHome);
    QFETCH(QByteArray, userDirs);
    const QString root = m_dir.path();
    // Replaces every '@' with the test's folder; the text is taken by value, so the fetched
    // columns stay as they are.
    const auto at = [&root](QString text) { return text.replace(QLatin1Char('@'), root); };
    for (const auto &[name, value] :
         {std::pair{"XDG_CONFIG_HOME", configHome}, std::pair{"XDG_DATA_HOME", dataHome},
          std::pair{"XDG_STATE_HOME", stateHome}}) {
        // An empty column leaves the variable unset, as init left it.
        if (!value.isEmpty())
            qputenv(name, QFile::encodeName(at(value)));
    }
    // A relative configuration value is resolved against the working folder, so "cfg" gives
    // @/cwd/cfg/user-dirs.dirs; only '@' is replaced in the text, and "$HOME" is left for the code
    // under test to expand.
    if (!userDirs.isEmpty()) {
        const QByteArray text = at(QString::fromUtf8(userDirs)).toUtf8();
        // Where the configuration folder is, and where a relative one would have been.
        writeFile(QFileInfo(at(configHome.isEmpty() ? QStringLiteral("@/home/.config") : configHome))
                          .absoluteFilePath() +
                      QStringLiteral("/user-dirs.dirs"),
                  text);
        // For a relative value, the default location also gets a file naming no download folder;
        // it replaces the $HOME entry an earlier row left there, which would otherwise decide the
        // download folder.
        if (!configHome.isEmpty() && QDir::isRelativePath(configHome))
            writeFile(root + QStringLiteral("/home/.config/user-dirs.dirs"), "# none\n");
    }

    QFETCH(QString, config);
    QFETCH(QString, data);
    QFETCH(QString, state);
    QFETCH(QString, downloads);
    QCOMPARE(UserFolders::configHome(), at(config));
    // The settings key lives at Tavrin/S.ini below the configuration folder found by the same
    // rules.
    QCOMPARE(SettingsKey::filePath(), at(config) + QStringLiteral("/Tavrin/S.ini"));
    QCOMPARE(UserFolders::programData(), at(data));
    // The photos' local copies are the user's, never beside the program.
    QCOMPARE(UserFolders::photos(), at(data) + QStringLiteral("/BMP"));
    QCOMPARE(UserFolders::stateHome(), at(state));
    QCOMPARE(UserFolders::downloads(), at(downloads));
}

// The key is read only from folders that are its user's alone.
// The pictures folder of user-dirs.dirs where that folder exists, else the home.
void TestUserFolders::pictures_data()
{
    QTest::addColumn<QByteArray>("userDirs"); // "@" standing for the test's folder
    QTest::addColumn<QString>("made");        // a folder made below the test's folder
    QTest::addColumn<QString>("pictures");
    // Without a file, the pictures folder is HOME.
    QTest::newRow("no user-dirs.dirs") << QByteArray() << QString() << "@/home";
    // The named folder is made first, so it is used.
    QTest::newRow("under $HOME") << QByteArray("XDG_PICTURES_DIR=\"$HOME/사진\"\n") << "home/사진"
                                 << "@/home/사진";
    QTest::newRow("absolute") << QByteArray("XDG_PICTURES_DIR=\"@/그림\"\n") << "그림"
                              << "@/그림";
    // The entry names a folder that is never made, so HOME is returned.
    QTest::newRow("missing folder") << QByteArray("XDG_PICTURES_DIR=\"$HOME/없음\"\n") << QString()
                                    << "@/home";
    // cwd/사진 exists, so a relative entry resolved against the working folder would find it; it is
    // still ignored.
    QTest::newRow("relative") << QByteArray("XDG_PICTURES_DIR=\"사진\"\n") << "cwd/사진"
                              << "@/home";
}

void TestUserFolders::pictures()
{
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, made);
    QFETCH(QString, pictures);
    const QString root = m_dir.path();
    const auto at = [&root](QString text) { return text.replace(QLatin1Char('@'), root); };
    // HOME exists in every row, so each fallback names a real folder.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/home")));
    if (!made.isEmpty())
        QVERIFY(QDir().mkpath(root + u'/' + made));
    if (!userDirs.isEmpty())
        writeFile(root + QStringLiteral("/home/.config/user-dirs.dirs"),
                  at(QString::fromUtf8(userDirs)).toUtf8());
    QCOMPARE(UserFolders::pictures(), at(pictures));
    // Removed so the file written for this row is not read by later rows and tests.
    QFile::remove(root + QStringLiteral("/home/.config/user-dirs.dirs"));
}

void TestUserFolders::keyOwnership_data()
{
    QTest::addColumn<QString>("path"); // below the configuration folder "cfg"; "" is that folder
    QTest::addColumn<int>("mode");
    // When set, the target is given to user and group 65534, which needs root.
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("refused");

    // Read rights for others are accepted; any group or other write bit, or an owner other than
    // the user, is refused, whether on the key, its folder or the configuration folder.
    QTest::newRow("all the user's own") << "Tavrin/S.ini" << 0600 << false << false;
    QTest::newRow("key readable by others") << "Tavrin/S.ini" << 0644 << false << false;
    QTest::newRow("key writable by others") << "Tavrin/S.ini" << 0666 << false << true;
    QTest::newRow("key writable by the group") << "Tavrin/S.ini" << 0620 << false << true;
    QTest::newRow("key of another user") << "Tavrin/S.ini" << 0600 << true << true;
    QTest::newRow("key folder writable by all") << "Tavrin" << 0777 << false << true;
    QTest::newRow("key folder of another user") << "Tavrin" << 0700 << true << true;
    QTest::newRow("configuration folder writable by all") << "" << 0777 << false << true;
    QTest::newRow("configuration folder of nobody, 0777") << "" << 0777 << true << true;
    // The sticky bit does not make a folder writable by all acceptable.
    QTest::newRow("configuration folder sticky, writable by all") << "" << 01777 << false << true;
    QTest::newRow("configuration folder readable by all") << "" << 0755 << false << false;
}

void TestUserFolders::keyOwnership()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, refused);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString config = m_dir.filePath(QStringLiteral("cfg"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString key = config + QStringLiteral("/Tavrin/S.ini");
    // writeFile also makes cfg and cfg/Tavrin when missing.
    writeFile(key, "[General]\nPID=0\n");
    // Every row resets the three entries to 0700, 0700 and 0600 and, as root, gives them back to
    // the running user, because m_dir keeps the rights and owner the previous row set.
    for (const auto &[each, rights] :
         {std::pair{config, 0700}, std::pair{config + QStringLiteral("/Tavrin"), 0700},
          std::pair{key, 0600}}) {
        const QByteArray name = QFile::encodeName(each);
        QVERIFY(::chmod(name.constData(), mode_t(rights)) == 0);
        if (::geteuid() == 0)
            QVERIFY(::chown(name.constData(), ::geteuid(), ::getegid()) == 0);
    }
    // With all three reset, nothing is refused, so any refusal below comes from the row's single
    // change.
    QCOMPARE(SettingsKey::ownershipProblem(), QString());

    // An empty path changes the configuration folder itself.
    const QString target = path.isEmpty() ? config : config + u'/' + path;
    const QByteArray native = QFile::encodeName(target);
    QVERIFY(::chmod(native.constData(), mode_t(mode)) == 0);
    if (otherOwner)
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
    const QString problem = SettingsKey::ownershipProblem();
    if (!refused) {
        QCOMPARE(problem, QString());
        return;
    }
    // A refusal message must begin with the fixed opening sentence, name the changed path and
    // contain the closing sentence.
    QVERIFY2(problem.startsWith(QStringLiteral("설정 파일을 사용할 수 없습니다.")), qPrintable(problem));
    QVERIFY2(problem.contains(target), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("프로그램을 종료합니다.")), qPrintable(problem));
}

// Every file and folder below root with its rights, owner and size (a link as itself).
QStringList Listing(const QString &root)
{
    QStringList entries;
    // Hidden and System include dot files and broken links; Subdirectories walks the whole tree.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat describes a link itself, so a link left alone and a file created through it give
        // different listings; an entry lstat cannot read is left out. The mode is printed in
        // octal, so a 0600 file shows as 100600.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            entries << QStringLiteral("%1 %2 %3 %4")
                           .arg(path)
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_uid)
                           .arg(st.st_size);
    }
    // Sorted so two listings compare equal whatever order the iterator found the entries in.
    entries.sort();
    return entries;
}

// A start that may find no key (the package's launcher starts the program so) writes the key of a new
// installation where the key is looked up, and writes nothing where another user could have written.
void TestUserFolders::newInstallationKey_data()
{
    QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME ("" unset), "@" standing for the test's folder
    QTest::addColumn<QString>("prepare");    // shell commands run in the test's folder first
    // "written:PATH" (a new installation's key at PATH below the test's folder), "kept:PATH" (the one
    // there left as it was), "refused:PATH" (nothing written or changed, PATH named), "nohome:" (HOME
    // unset too: nothing written)
    QTest::addColumn<QString>("expect");

    // The row's home is empty, so the key's folders .config and Tavrin must both be made.
    QTest::newRow("empty home") << ""
                                << ""
                                << "written:home/.config/Tavrin/S.ini";
    // There is no preparation; the test unsets HOME after the listing, and with XDG_CONFIG_HOME
    // unset too, nothing can be located.
    QTest::newRow("neither HOME nor XDG_CONFIG_HOME") << ""
                                                      << ""
                                                      << "nohome:";
    QTest::newRow("configuration folder set") << "@/cfg"
                                              << "mkdir -m 700 cfg"
                                              << "written:cfg/Tavrin/S.ini";
    // cwd/rel exists, so a relative lookup would find a folder; the key still goes below HOME, and
    // the test checks that nothing appears under cwd/rel.
    QTest::newRow("relative configuration folder counts as unset") << "rel"
                                                                   << "mkdir -p cwd/rel"
                                                                   << "written:home/.config/Tavrin/S.ini";
    QTest::newRow("configuration folder readable by all") << "@/cfg"
                                                          << "mkdir -m 755 cfg"
                                                          << "written:cfg/Tavrin/S.ini";
    // An existing key holding PID=7 is left exactly as it was, rights included.
    QTest::newRow("key there") << "@/cfg"
                               << "mkdir -m 700 cfg cfg/Tavrin && printf '[General]\\nPID=7\\n' "
                                  ">cfg/Tavrin/S.ini && chmod 600 cfg/Tavrin/S.ini"
                               << "kept:cfg/Tavrin/S.ini";
    // A dangling link counts as a key: nothing is written through it or in its place.
    QTest::newRow("key a link to nowhere") << "@/cfg"
                                           << "mkdir -m 700 cfg cfg/Tavrin && ln -s gone cfg/Tavrin/S.ini"
                                           << "kept:cfg/Tavrin/S.ini";
    QTest::newRow("configuration folder writable by all") << "@/cfg"
                                                          << "mkdir -m 777 cfg"
                                                          << "refused:cfg";
    // Sticky or not, a configuration folder writable by all is refused.
    QTest::newRow("sticky configuration folder writable by all") << "@/cfg"
                                                                 << "mkdir -m 1777 cfg"
                                                                 << "refused:cfg";
    // Group write on the key folder names cfg/Tavrin, not cfg.
    QTest::newRow("key folder writable by the group") << "@/cfg"
                                                      << "mkdir -m 700 cfg && mkdir -m 770 cfg/Tavrin"
                                                      << "refused:cfg/Tavrin";
    // Mode 606 gives others write on the key itself.
    QTest::newRow("key writable by others") << "@/cfg"
                                            << "mkdir -m 700 cfg cfg/Tavrin && printf '[General]\\nPID=0\\n' "
                                               ">cfg/Tavrin/S.ini && chmod 606 cfg/Tavrin/S.ini"
                                            << "refused:cfg/Tavrin/S.ini";
    // These rows chown entries to 65534, so they exist only when the test runs as root.
    if (::geteuid() == 0) {
        QTest::newRow("configuration folder of nobody, 0777") << "@/cfg"
                                                              << "mkdir -m 777 cfg && chown 65534:65534 cfg"
                                                              << "refused:cfg";
        QTest::newRow("key folder of another user") << "@/cfg"
                                                    << "mkdir -m 700 cfg cfg/Tavrin && chown 65534 cfg/Tavrin"
                                                    << "refused:cfg/Tavrin";
        QTest::newRow("key of another user")
            << "@/cfg"
            << "mkdir -m 700 cfg cfg/Tavrin && printf '[General]\\nPID=0\\n' >cfg/Tavrin/S.ini && chown "
               "65534 cfg/Tavrin/S.ini"
            << "refused:cfg/Tavrin/S.ini";
    }
}

void TestUserFolders::newInstallationKey()
{
    QFETCH(QString, configHome);
    QFETCH(QString, prepare);
    QFETCH(QString, expect);
    // A folder of the row's own: its home, and the working folder a relative value would name.
    QTemporaryDir rowDir(m_dir.filePath(QStringLiteral("row-XXXXXX")));
    QVERIFY(rowDir.isValid());
    const QString root = rowDir.path();
    // Home gets owner-only rights, 0700, so its rights alone never cause a refusal.
    QVERIFY(QDir().mkdir(root + QStringLiteral("/home"),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QDir().mkdir(root + QStringLiteral("/cwd")));
    // The working folder lies inside the row's folder, so "rel" resolves to root/cwd/rel; cleanup
    // moves back afterwards.
    QDir::setCurrent(root + QStringLiteral("/cwd"));
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    if (!prepare.isEmpty()) {
        QProcess sh;
        sh.setWorkingDirectory(root);
        // The preparation runs with the row's folder as working folder, so "cfg" in the commands
        // means root/cfg; a nonzero exit fails the row and shows the shell's error output.
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), prepare});
        QVERIFY(sh.waitForFinished());
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    }
    // Here '@' stands for the row's folder, not m_dir.
    if (!configHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString(configHome).replace(u'@', root)));
    const QString kind = expect.section(u':', 0, 0);
    // The expectation splits at the first colon: "refused:cfg/Tavrin" gives kind "refused" and
    // path root/cfg/Tavrin; "nohome:" gives path root/.
    const QString path = root + u'/' + expect.section(u':', 1);
    // The snapshot is taken before the call, so refused, nohome and kept rows can show that
    // nothing was written or changed.
    const QStringList before = Listing(root);
    // HOME is unset only after the preparation and the snapshot.
    if (kind == QLatin1String("nohome"))
        qunsetenv("HOME");

    QString why;
    const SettingsKey::NewKey result = SettingsKey::writeNewInstallationKey(&why);
    if (kind == QLatin1String("refused")) {
        QCOMPARE(result, SettingsKey::NewKey::NotWritten);
        QCOMPARE(Listing(root), before);
        // The path must be followed by a space, so a message naming root/cfg/Tavrin does not
        // satisfy a row expecting root/cfg.
        QVERIFY2(why.startsWith(QStringLiteral("설정 파일을 사용할 수 없습니다: ") + path + u' '),
                 qPrintable(why));
        return;
    }
    if (kind == QLatin1String("nohome")) {
        QCOMPARE(result, SettingsKey::NewKey::NoHome);
        QCOMPARE(Listing(root), before);
        return;
    }
    // Written and kept keys both report Ready with no reason.
    QCOMPARE(result, SettingsKey::NewKey::Ready);
    QCOMPARE(why, QString());
    if (kind == QLatin1String("kept")) {
        QCOMPARE(Listing(root), before);
        return;
    }
    QFile key(path);
    QVERIFY(key.open(QIODevice::ReadOnly));
    // A new key holds exactly these entries: the text ones empty, and PID, Prt and OF zero.
    QCOMPARE(key.readAll(), QByteArray("[General]\nGU=\nGI=\nGP=\nSC=\nCN=\nSN=\nPID=0\nPrt=0\nOF=0\n"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // Masking with 07777 compares every rights bit, set-id and sticky included, against exactly
    // 0600.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    // The key is written in the folder that filePath names, so later reads find it.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(SettingsKey::filePath()).absolutePath());
    // The key alone beside it: no file of its writing left behind.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"S.ini"});
    // For the relative row, nothing is made below the folder the relative value would name.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/cwd/rel/Tavrin")));
}

// A cleaned name cleaned again stays as it is, where a cut falls after a blank too.
void TestUserFolders::plainNameIsIdempotent_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expected");
    const QString a254 = QString(254, u'a');
    // 254 'a' plus " b" is 256 UTF-8 bytes; cutting to 255 leaves a trailing blank, which is
    // trimmed, giving 254 'a'.
    QTest::newRow("blank at the cut, no extension") << a254 + QStringLiteral(" b") << a254;
    // Each '가' takes three UTF-8 bytes: 84 of them make 252, the blank makes 253, and '나' would
    // reach 256, so the cut leaves the blank, which is then trimmed.
    QTest::newRow("blank before a wide character at the cut")
        << QString(84, u'가') + QStringLiteral(" 나") << QString(84, u'가');
    // The extension .txt (4 bytes) is kept, leaving 251 bytes for the stem: the 247 'b' and four
    // blanks fit, 'c' is cut, and the blanks are trimmed.
    QTest::newRow("blanks at the cut before the extension")
        << QString(247, u'b') + QStringLiteral("    c.txt") << QString(247, u'b') + QStringLiteral(".txt");
    // Leading and trailing blanks are removed even when no cut is needed.
    QTest::newRow("short name with blanks")
        << QStringLiteral("  매매계약서.pdf ") << QStringLiteral("매매계약서.pdf");
}

void TestUserFolders::plainNameIsIdempotent()
{
    QFETCH(QString, suggested);
    QFETCH(QString, expected);
    const QString once = FileNames::plainName(suggested);
    QCOMPARE(once, expected);
    // The limit is 255 bytes of UTF-8, not 255 characters.
    QVERIFY(once.toUtf8().size() <= 255);
    // Cleaning the result again must not change it.
    QCOMPARE(FileNames::plainName(once), once);
    // isPlain accepts every name plainName returns in these rows.
    QVERIFY(FileNames::isPlain(once));
}

void TestUserFolders::plainNameNeverDots_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expected");
    // 300 blanks push every name below past 255 bytes, so each row is cut.
    const QString blanks(300, u' ');
    // Dots-only names that stand for the folder or its parent give an empty name.
    QTest::newRow("..") << QStringLiteral("..") << QString();
    QTest::newRow(". in blanks") << QStringLiteral("  .  ") << QString();
    // A ".." after either kind of separator still gives an empty name.
    QTest::newRow(".. after a folder") << QStringLiteral("a\\b/..") << QString();
    QTest::newRow(".. left by the cut") << QStringLiteral("..") + blanks + u'x' << QString();
    QTest::newRow(". left by the cut") << QStringLiteral(".") + blanks + u'x' << QString();
    QTest::newRow(". and an extension of a dot") << QStringLiteral(".") + blanks + u'.' << QString();
    // The stem ".." loses its blanks and joins the kept ".txt", giving "...txt", which names
    // neither folder, so it stays.
    QTest::newRow(".. and a long ending")
        << QStringLiteral("..") + blanks + QStringLiteral(".txt") << QStringLiteral("...txt");
    // Three dots make an ordinary name and are kept.
    QTest::newRow("... left by the cut") << QStringLiteral("...") + blanks + u'x' << QStringLiteral("...");
    // "." joined with ".txt" gives "..txt", which is kept.
    QTest::newRow(". before an extension")
        << QStringLiteral(".") + blanks + QStringLiteral(".txt") << QStringLiteral("..txt");
}

// Whatever the cut leaves, the name never stands for the folder or the one above it.
void TestUserFolders::plainNameNeverDots()
{
    QFETCH(QString, suggested);
    QFETCH(QString, expected);
    const QString name = FileNames::plainName(suggested);
    QCOMPARE(name, expected);
    // Checked directly as well, beyond the expected column.
    QVERIFY(name != QLatin1String(".") && name != QLatin1String(".."));
    QCOMPARE(FileNames::plainName(name), name);
}

void TestUserFolders::titleStem_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stem");
    // A title with nothing to change is its own stem.
    QTest::newRow("a window's title") << QStringLiteral("현금영수증조회") << QStringLiteral("현금영수증조회");
    // Both kinds of slash become underscores; the blank inside stays.
    QTest::newRow("folder marks") << QStringLiteral("재고/폐차\\수출 현황")
                                  << QStringLiteral("재고_폐차_수출 현황");
    // The tab and the U+202E direction mark are removed with no replacement, and blanks at both
    // ends are trimmed.
    QTest::newRow("control characters and blanks")
        << QStringLiteral(" 판매\t신고\u202E자료 ") << QStringLiteral("판매신고자료");
    // A title of dots alone gives an empty stem.
    QTest::newRow("nothing left") << QStringLiteral("..") << QString();
}

void TestUserFolders::titleStem()
{
    QFETCH(QString, title);
    QFETCH(QString, stem);
    QCOMPARE(FileNames::titleStem(title), stem);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The application name ends the data folder the folders rows expect,
    // @/home/.local/share/Pelmora.
    QCoreApplication::setApplicationName(QStringLiteral("Pelmora"));
    TestUserFolders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userfolders.moc"
