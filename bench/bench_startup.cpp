// Start-up figures of whole processes on the local server: from process start to the login dialog shown,
// and from the login's OK to the main window ready (the login's steps done, the window taking input; the
// start page's browser pane, built from the event loop after that, is reported beside it). Each run is a
// fresh process of this program doing what the program does (data module, main window, login, profile
// load, the embedded browser's module for the start page), next to a fresh process of
// bench_minimal_dialog (one empty dialog); the ratios to that yardstick do not depend on the machine's
// speed or load. Needs PELMORA_CONF of a test server (scripts/test-env start).
// The program runs as installed: [server] and [tls] ca_file empty, so every TLS connection trusts the
// system CA directory (here a copy of it with the test CAs added, through SSL_CERT_DIR), and the login's
// outside-address check asks the stand-in services (pelmora-services) over HTTPS.
// Goal: both ratios (process start -> login dialog, login OK -> main window ready) at most 2, each the
// median of the per-run ratios; exits 1 when either is missed.
#include "app/AppControl.h"
#include "app/UMain.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
const QString kShop = QStringLiteral("B9001");
// A user reads the login dialog and types the password: 1.5 s before OK (the program starts its
// embedded browser in that time, as it does for a user).
constexpr qint64 kTypingUs = 1500000;

qint64 nowUs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Answers every message with its first button, as a user who reads and goes on.
class AnswerAll : public MessageHandler
{
public:
    int handle(const MessageRequest &r) override { return r.results.value(0, mrOk); }
};

// OpenSSL's subject hash of the certificate at path ("9d5a4a22"), empty when openssl cannot read it.
QString subjectHash(const QString &path)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-hash"),
                                              QStringLiteral("-noout"), QStringLiteral("-in"), path});
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        return {};
    return QString::fromLatin1(openssl.readAllStandardOutput().trimmed());
}

// A hashed CA directory at dir: the system's hashed entries and the given CAs; false with the reason.
bool makeCaDirectory(const QString &dir, const QStringList &extraCas, QString *why)
{
    const QDir system(QStringLiteral("/etc/ssl/certs"));
    const QStringList names =
        system.entryList({QStringLiteral("????????.[0-9]")}, QDir::Files | QDir::System);
    if (names.isEmpty()) {
        *why = QStringLiteral("no hashed CA directory at /etc/ssl/certs");
        return false;
    }
    for (const QString &name : names)
        QFile::link(QFileInfo(system.filePath(name)).canonicalFilePath(), dir + QLatin1Char('/') + name);
    for (const QString &ca : extraCas) {
        if (ca.isEmpty())
            continue;
        const QString hash = subjectHash(ca);
        if (hash.isEmpty()) {
            *why = QStringLiteral("openssl cannot hash ") + ca;
            return false;
        }
        int n = 0;
        while (QFileInfo::exists(QStringLiteral("%1/%2.%3").arg(dir, hash).arg(n)))
            ++n;
        if (!QFile::copy(ca, QStringLiteral("%1/%2.%3").arg(dir, hash).arg(n))) {
            *why = QStringLiteral("cannot copy ") + ca;
            return false;
        }
    }
    return true;
}

int child()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(
        *new int(1), new char *[1] { const_cast<char *>("bench_startup") });
    WebPane::useModule(QApplication::applicationDirPath() + QStringLiteral("/../libpelmora_webengine.so"));
    AnswerAll answers;
    SetMessageHandler(&answers);
    TDM dm;
    DM = &dm;
    if (!dm.DataModuleCreate())
        return 2;
    TFrmMain main;
    main.show();
    qint64 loginShown = 0, okPressed = 0, ready = 0, paneBuilt = 0;
    // Acts on the login dialog once it shows: notes the time and, after the time a user takes to type
    // the password, types it and presses OK.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("TFrmLogin") || okPressed)
            return;
        if (!loginShown)
            loginShown = nowUs();
        if (nowUs() - loginShown < kTypingUs)
            return;
        modal->findChild<QLineEdit *>(QStringLiteral("ShopPass"))->setText(QStringLiteral("bench1"));
        okPressed = nowUs();
        modal->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        // The login timer's handler runs to its end before the loop takes this: the window then shows
        // the dealer and takes input.
        QTimer::singleShot(0, [&]() { ready = nowUs(); });
    });
    poll.start(1);
    // The start page's browser pane follows from the event loop.
    QTimer pane;
    QObject::connect(&pane, &QTimer::timeout, [&]() {
        if (ready && main.WB1()) {
            paneBuilt = nowUs();
            QCoreApplication::exit(0);
        }
    });
    pane.start(1);
    app.exec();
    printf("%lld %lld %lld %lld\n", loginShown, okPressed, ready, paneBuilt);
    return paneBuilt ? 0 : 3;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child();

    QCoreApplication app(argc, argv);
    QString why;
    if (!TestDb::available(&why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    // A bench dealer without warnings, and a settings key for it.
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    TestDb::exec(*central,
                 QStringLiteral("INSERT INTO TBL_GovInfo (GovID, GovNo, GovName, GovShortName, City) "
                                "VALUES ('vxshop', '80', '서울자동차매매사업조합', '서울', '서울') "
                                "ON DUPLICATE KEY UPDATE GovID = GovID"));
    const QString city =
        TestDb::scalar(*central, QStringLiteral("SELECT City FROM TBL_GovInfo WHERE GovID = 'vxshop'"))
            .toString();
    TestDb::exec(*admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(
        *admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName, State, PrgPass) "
                       "VALUES ('80', :S, '벤치상사', '벤치', '영업', :P)"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("P"), EncryptText(kShop + city + QStringLiteral("bench1"))}});
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Tavrin"));
    QFile key(home.path() + QStringLiteral("/Tavrin/S.ini"));
    key.open(QIODevice::WriteOnly);
    key.write(
        QStringLiteral("[General]\nGI=vxshop\nGP=%1\nSC=%2\nCN=bench\nSN=벤치\nPID=BENCH-1\nPrt=0\nOF=0\n")
            .arg(AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass")), kShop)
            .toUtf8());
    key.close();

    // The stand-in services answer the outside-address check.
    ServiceHarness services;
    if (!services.start({{QStringLiteral("ipcheck"),
                          QJsonObject{{QStringLiteral("ip"), QStringLiteral("198.51.100.7")}}}})) {
        fprintf(stderr, "%s\n", qPrintable(services.error()));
        return 1;
    }
    // The installed configuration: no ca_file anywhere, the hosts at the stand-in services.
    QTemporaryDir work;
    const QString caDir = work.filePath(QStringLiteral("certs"));
    QDir().mkpath(caDir);
    if (!makeCaDirectory(
            caDir, {AppConfig::value(QStringLiteral("server"), QStringLiteral("ca_file")), services.caFile()},
            &why)) {
        fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const QString conf = work.filePath(QStringLiteral("pelmora.conf"));
    {
        const QSettings from(AppConfig::filePath(), QSettings::IniFormat);
        QSettings to(conf, QSettings::IniFormat);
        for (const QString &k : from.allKeys())
            to.setValue(k, from.value(k));
        to.setValue(QStringLiteral("server/ca_file"), QString());
        to.setValue(QStringLiteral("tls/ca_file"), QString());
        for (const char *host : {"api", "photo", "download"})
            to.setValue(QStringLiteral("hosts/") + QLatin1String(host), services.baseUrl());
        to.sync();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_CONF"), conf);
    env.insert(QStringLiteral("SSL_CERT_DIR"), caDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("PELMORA_FORCE_ONLINE"), QStringLiteral("1"));
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() &&
        env.value(QStringLiteral("DISPLAY")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Runs program to its end; the start time and the times it printed, or an empty list.
    auto runOnce = [&](const QString &program, const QStringList &args, qint64 *start) {
        QProcess p;
        p.setProcessEnvironment(env);
        *start = nowUs();
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            fprintf(stderr, "%s failed: %s%s\n", qPrintable(program), qPrintable(p.errorString()),
                    p.readAllStandardError().constData());
            return QList<QByteArray>();
        }
        return p.readAllStandardOutput().trimmed().split(' ');
    };
    const QString minimal = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_minimal_dialog");

    services.clearRequests();
    const int runs = 7;
    QList<double> toLogin, toMain, toPane, toDialog, loginRatio, mainRatio, paneRatio;
    for (int i = 0; i < runs + 1; ++i) {
        // The yardstick and the program alternate, so that both meet the same load.
        qint64 yardStart = 0, start = 0;
        const QList<QByteArray> y = runOnce(minimal, {}, &yardStart);
        const QList<QByteArray> t =
            runOnce(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}, &start);
        if (y.size() != 1 || t.size() != 4)
            return 1;
        if (i == 0)
            continue; // warm-up: caches of the first start
        const double dialog = (y.at(0).toLongLong() - yardStart) / 1000.0;
        toDialog << dialog;
        toLogin << (t.at(0).toLongLong() - start) / 1000.0;
        toMain << (t.at(2).toLongLong() - t.at(1).toLongLong()) / 1000.0;
        toPane << (t.at(3).toLongLong() - t.at(1).toLongLong()) / 1000.0;
        loginRatio << toLogin.last() / dialog;
        mainRatio << toMain.last() / dialog;
        paneRatio << toPane.last() / dialog;
    }
    TestDb::exec(*admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    int ipChecks = 0;
    for (const QJsonObject &r : services.requests())
        ipChecks += r.value(QStringLiteral("path")).toString() == QLatin1String("/ipcheck.html");
    if (ipChecks < runs + 1) {
        fprintf(stderr, "the login asked the outside-address check %d times in %d starts\n", ipChecks,
                runs + 1);
        return 1;
    }
    printf("ca_file empty: CAs through SSL_CERT_DIR=%s; outside-address check at %s (%d asked)\n",
           qPrintable(caDir), qPrintable(services.baseUrl()), ipChecks);
    printf("platform: %s\n",
           qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb (DISPLAY=") +
                                                                       env.value(QStringLiteral("DISPLAY")) +
                                                                       QStringLiteral(")"))));
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    printf("process start -> login dialog: median %.0f ms (min %.0f, max %.0f) over %d runs\n",
           median(toLogin), *std::min_element(toLogin.begin(), toLogin.end()),
           *std::max_element(toLogin.begin(), toLogin.end()), runs);
    printf("login OK -> main window ready: median %.0f ms (min %.0f, max %.0f) over %d runs\n",
           median(toMain), *std::min_element(toMain.begin(), toMain.end()),
           *std::max_element(toMain.begin(), toMain.end()), runs);
    printf("login OK -> start page's browser pane built (not a goal): median %.0f ms (min %.0f, max %.0f)\n",
           median(toPane), *std::min_element(toPane.begin(), toPane.end()),
           *std::max_element(toPane.begin(), toPane.end()));
    printf("minimal Qt program start -> its dialog: median %.0f ms (min %.0f, max %.0f) over %d runs\n",
           median(toDialog), *std::min_element(toDialog.begin(), toDialog.end()),
           *std::max_element(toDialog.begin(), toDialog.end()), runs);
    // Median of the per-run ratios: each pair of runs met the same load.
    printf("ratio process start -> login dialog : minimal start -> dialog = %.2f (min %.2f, max %.2f)\n",
           median(loginRatio), *std::min_element(loginRatio.begin(), loginRatio.end()),
           *std::max_element(loginRatio.begin(), loginRatio.end()));
    printf("ratio login OK -> main window : minimal start -> dialog = %.2f (min %.2f, max %.2f)\n",
           median(mainRatio), *std::min_element(mainRatio.begin(), mainRatio.end()),
           *std::max_element(mainRatio.begin(), mainRatio.end()));
    printf(
        "ratio login OK -> browser pane : minimal start -> dialog = %.2f (min %.2f, max %.2f), not a goal\n",
        median(paneRatio), *std::min_element(paneRatio.begin(), paneRatio.end()),
        *std::max_element(paneRatio.begin(), paneRatio.end()));
    const bool met = median(loginRatio) <= 2 && median(mainRatio) <= 2;
    printf("goal: both ratios at most 2: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
