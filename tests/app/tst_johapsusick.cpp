/*
 * Checks the association documents window: which folder URL its web pane opens for each
 * association number, and how its refresh and exit buttons behave and where they sit. It also
 * checks that the local document service serves folder listings and files. The window's browser is
 * read as a RecordingWebPane, whose navigations() list holds every URL it was told to load. init
 * resets the configuration to one download host plus folder settings for 80, 31 and 55, so each
 * test starts from the same settings.
 */
#include "app/UJohapSuSick.h"
#include "data/Context.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "widgets/WebPane.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The association documents window: which folder each association opens, and the stand-in's folders.
class TestJohapSuSick : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void folderPerAssociation_data();
    void folderPerAssociation();
    void refreshReloadsTheFolder();
    void buttonsStayAtTheRightEdge();
    void exitClosesTheTab();
    void standInListsTheFolders_data();
    void standInListsTheFolders();
};

namespace {
// Download host that every expected URL starts with; the folder path follows as /johapdoc/folder/.
const QString kHost = QStringLiteral("https://download.test:8443");

// Returns null when the window's browser is not a RecordingWebPane, which folderPerAssociation
// checks before using it.
RecordingWebPane *pane(TFrmJohapSuSick &w)
{
    return qobject_cast<RecordingWebPane *>(w.WB1());
}
} // namespace

void TestJohapSuSick::init()
{
    ResetContext();
    // Empties every setting first, so nothing left from another test is read.
    AppConfig::setValues({});
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("download"), kHost);
    AppConfig::setValue(QStringLiteral("johapdoc"), QStringLiteral("folder_80"), QStringLiteral("seoul"));
    AppConfig::setValue(QStringLiteral("johapdoc"), QStringLiteral("folder_31"), QStringLiteral("seowon"));
    AppConfig::setValue(QStringLiteral("johapdoc"), QStringLiteral("folder_55"), QStringLiteral("gaon"));
}

void TestJohapSuSick::folderPerAssociation_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("url"); // empty: the browser stays blank
    // 14, 16, 12 and 13 open fixed folders with no setting; 80 and 31 take their folder from the
    // settings made in init.
    QTest::newRow("14") << "14" << kHost + QStringLiteral("/johapdoc/daejeon/");
    QTest::newRow("16") << "16" << kHost + QStringLiteral("/johapdoc/ulsan/");
    QTest::newRow("12") << "12" << kHost + QStringLiteral("/johapdoc/daegu/");
    QTest::newRow("13") << "13" << kHost + QStringLiteral("/johapdoc/busan/");
    QTest::newRow("80 configured") << "80" << kHost + QStringLiteral("/johapdoc/seoul/");
    QTest::newRow("31 configured") << "31" << kHost + QStringLiteral("/johapdoc/seowon/");
    // 11 has neither a setting nor a fixed folder, so nothing is loaded.
    QTest::newRow("11 not configured") << "11" << QString();
    // A folder setting of an association without a folder is not read.
    QTest::newRow("55") << "55" << QString();
}

void TestJohapSuSick::folderPerAssociation()
{
    QFETCH(QString, govNo);
    QFETCH(QString, url);
    TestDealer::dealer().govNo = govNo;
    TFrmJohapSuSick w(TestDealer::dealer());
    QCOMPARE(w.windowTitle(), QStringLiteral("조합 관련서식"));
    QVERIFY(w.findChild<QWidget *>(QStringLiteral("PCaption")));
    QVERIFY(pane(w));
    // After showing, the pane is silent and has loaded at most the one folder.
    w.show();
    QVERIFY(pane(w)->isSilent());
    if (url.isEmpty())
        QVERIFY(pane(w)->navigations().isEmpty());
    else
        QCOMPARE(pane(w)->navigations(), QList<QUrl>{QUrl(url)});
}

void TestJohapSuSick::refreshReloadsTheFolder()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    TFrmJohapSuSick w(TestDealer::dealer());
    w.show();
    // Silent is cleared first, so the check after the click proves that refresh sets it again; the
    // same folder is loaded a second time.
    pane(w)->setSilent(false);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BtnRefresh")), Qt::LeftButton);
    const QUrl folder(kHost + QStringLiteral("/johapdoc/daegu/"));
    QCOMPARE(pane(w)->navigations(), (QList<QUrl>{folder, folder}));
    QVERIFY(pane(w)->isSilent());
}

void TestJohapSuSick::buttonsStayAtTheRightEdge()
{
    TFrmJohapSuSick w(TestDealer::dealer());
    w.resize(900, 500);
    w.show();
    // Checked at two widths so the buttons follow a resize: exit ends 6 pixels inside the
    // caption's right edge, and refresh ends 4 pixels left of exit.
    for (int width : {900, 1300}) {
        w.resize(width, 500);
        QCoreApplication::processEvents();
        auto *caption = w.findChild<QWidget *>(QStringLiteral("PCaption"));
        auto *exit = w.findChild<QPushButton *>(QStringLiteral("BtnExit"));
        auto *refresh = w.findChild<QPushButton *>(QStringLiteral("BtnRefresh"));
        QCOMPARE(exit->parentWidget(), caption);
        QCOMPARE(exit->geometry().right() + 1, caption->width() - 6);
        QCOMPARE(refresh->geometry().right() + 1, exit->x() - 4);
    }
}

void TestJohapSuSick::exitClosesTheTab()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QPointer<TFrmJohapSuSick> w = new TFrmJohapSuSick(TestDealer::dealer());
    QMdiSubWindow *sub = area.addSubWindow(w);
    // Closing the tab then deletes the window, which the QPointer observes.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // FrmJohapSuSick points at the open window while it exists and is null again once the tab
    // closes.
    QCOMPARE(FrmJohapSuSick, w.data());
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnExit")), Qt::LeftButton);
    // Polls, since the deletion may happen only after events are processed.
    QTRY_VERIFY(w.isNull());
    QVERIFY(area.subWindowList().isEmpty());
    QVERIFY(!FrmJohapSuSick);
}

void TestJohapSuSick::standInListsTheFolders_data()
{
    QTest::addColumn<QString>("govNo");
    // Only the associations that have a folder.
    for (const char *gov : {"14", "16", "12", "13", "80"})
        QTest::newRow(gov) << QString::fromLatin1(gov);
}

void TestJohapSuSick::standInListsTheFolders()
{
    QFETCH(QString, govNo);
    ServiceHarness services;
    // Local services are started and written into the configuration, so FolderUrl points at them.
    QVERIFY2(services.start(), qPrintable(services.error()));
    services.applyToConfig();
    // The folder URL ends in a slash, so resolving a file name below places it inside the folder
    // instead of replacing the last path segment.
    const QUrl folder = TFrmJohapSuSick::FolderUrl(govNo);
    QCOMPARE(folder.scheme(), QStringLiteral("https"));
    const Http::Result listing = Http::get(folder.toString());
    QVERIFY2(listing.ok, qPrintable(listing.error));
    const QString page = QString::fromUtf8(listing.body);
    QVERIFY(page.contains(QStringLiteral("매매계약서_양식.txt")));
    // Each listed document can be fetched from the folder.
    const Http::Result document =
        Http::get(folder.resolved(QUrl(QStringLiteral("조합가입신청서_양식.txt"))).toString());
    QVERIFY2(document.ok, qPrintable(document.error));
    QVERIFY(QString::fromUtf8(document.body).startsWith(QStringLiteral("조합 가입 신청서")));
}

QTEST_MAIN(TestJohapSuSick)
#include "tst_johapsusick.moc"
