/*
 * Drives the simple register lookup window through its main window against a local relay service
 * and the test database. The relay's scenario decides each reply, and each case checks three
 * things: the message the window shows, the newest TBL_JH_WonbuRecSe row for the shop, and the
 * requests the relay recorded. initTestCase prepares the home folder, the dealer and the services
 * once. init logs in, empties the scenario and the recorded requests, and builds a fresh main
 * window whose panel holds plate 12가3456 with staff 0. Each case then opens the window through
 * action N3, so any earlier request or log belongs to an earlier case only through rows that
 * cleanup has already removed.
 */
#include "LookupFixture.h"
#include "lookups/RegisterLookup.h"
#include "lookups/UWonbuSe.h"
#include "lookups/Windows.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QUrl>

using namespace LookupFixture;

// The simple register lookup: its checks, what each answer shows and logs (no points), its page, its
// layout in association 12 and its two prints.
class TestWonbuSe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void checksBeforeTheRequest_data();
    void checksBeforeTheRequest();
    void outcomes_data();
    void outcomes();
    void staleVinIsLogged();
    void vinLookupLogsTheReplyPlate();
    void association99AsksTheNormalPage();
    void lookUpForTheGivenDealer();
    void association12Layout();
    void printsCopyTheScreen();
    void requestPageButtons();

private:
    TFrmWonbuSe *open();
    QVariantHash lastLog();

    // Home folder handed to prepare in initTestCase; the whole test case is skipped when it cannot
    // be set up.
    QTemporaryDir m_home;
    // Holds the database connection, the dealer rows and the relay services shared by every case.
    RecordWindowFixture m_fx{LookupFixture::kDealers};
    // Rebuilt in init and reset in cleanup, so every case opens its lookup window from a new main
    // window.
    std::unique_ptr<TFrmMain> m_main;
};

void TestWonbuSe::initTestCase()
{
    QString why;
    // A missing environment skips every case instead of failing them.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    addDealer(m_fx);
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    // The lookup windows must be registered before open() can find the form behind action N3.
    registerLookupsWindows();
}

void TestWonbuSe::init()
{
    QVERIFY(connectAs(QStringLiteral("80")));
    pointServicesAt(m_fx.services);
    // An empty scenario makes the relay answer with its default found record, the one the found
    // checks compare against (km 45678, year 2021).
    m_fx.services.setScenario({});
    // Cases read requests().first() as their own request, so the recorded list is cleared here.
    m_fx.services.clearRequests();
    m_main = newMain();
    // Default panel: a well-formed plate and staff index 0, which passes every check made before
    // the request.
    setPanel(m_main.get(), QStringLiteral("12가3456"), 0);
}

void TestWonbuSe::cleanup()
{
    // The main window goes first so its forms are gone before their rows and the data module are
    // removed.
    m_main.reset();
    removeWritten(m_fx);
    delete DM;
    // Nulled after deletion so nothing sees a freed module between cases.
    DM = nullptr;
}

void TestWonbuSe::cleanupTestCase()
{
    m_fx.removeRows();
}

TFrmWonbuSe *TestWonbuSe::open()
{
    // Returns null when the action cannot be triggered; callers QVERIFY the result.
    if (!triggerAction(m_main.get(), "N3"))
        return nullptr;
    // qobject_cast also yields null if the form found under that name is not the lookup window.
    return qobject_cast<TFrmWonbuSe *>(m_main->FindForm(QStringLiteral("FrmWonbuSe")));
}

QVariantHash TestWonbuSe::lastLog()
{
    auto c = TestDb::admin(QStringLiteral("VXDATA"));
    // Only the newest row (highest Seq) for the test shop is read, so a lookup that logs nothing
    // leaves an empty result.
    SqlQuery q(*c,
               QStringLiteral("SELECT * FROM TBL_JH_WonbuRecSe WHERE ShopNo = :S ORDER BY Seq DESC LIMIT 1"),
               {{QStringLiteral("S"), kShop}});
    q.open();
    QVariantHash row;
    // With no row the hash stays empty; value() on it then gives an empty string, which is how
    // outcomes compares an empty takeYn.
    if (!q.isEmpty()) {
        for (const QString &f : q.fieldNames())
            row.insert(f, q.value(f));
    }
    return row;
}

void TestWonbuSe::checksBeforeTheRequest_data()
{
    QTest::addColumn<QString>("plate");
    // Staff -1 sets the panel with no staff selected.
    QTest::addColumn<int>("staff");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty plate") << "" << 0 << "차량번호가 바르지 않습니다";
    QTest::newRow("no staff") << "12가3456" << -1 << "담당자가 선택 되지 않았습니다";
    // Nine characters including the Hangul one, with a tail that the window rejects by length.
    QTest::newRow("8 characters, short tail") << "123가0012" << 0 << "차량번호 뒷자리 자리수가 맞지 않습니다";
}

void TestWonbuSe::checksBeforeTheRequest()
{
    QFETCH(QString, plate);
    QFETCH(int, staff);
    QFETCH(QString, message);
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    // The panel is reset after the window opens, so the checks read the values at click time.
    setPanel(m_main.get(), plate, staff);
    MessageScript script;
    script.expect(message);
    QVERIFY(click(w, "BtnSeek"));
    // Each rejected input stops before the relay: no request is recorded and no log row is
    // written.
    QVERIFY(m_fx.services.requests().isEmpty());
    QVERIFY(lastLog().isEmpty());
}

void TestWonbuSe::outcomes_data()
{
    QTest::addColumn<QJsonObject>("car");
    QTest::addColumn<QString>("message");
    // TakeYn Y means the record was found and N means the relay answered with a refusal code. Rows
    // with an empty TakeYn (link failure, transport error, unreadable reply) write no log row at
    // all.
    QTest::addColumn<QString>("takeYn"); // empty: nothing logged
    QTest::addColumn<QString>("bigo");
    QTest::newRow("found") << QJsonObject() << "원부 조회 완료"
                           << "Y"
                           << "정상";
    QTest::newRow("01") << QJsonObject{{"code", "01"}, {"detail", "없는 차량"}} << "메세지(없는 차량)"
                        << "N"
                        << "없는 차량";
    // The message shows the detail HTML-escaped, while the log keeps the raw detail text.
    QTest::newRow("01, markup in the detail")
        << QJsonObject{{"code", "01"}, {"detail", "<img src=\"/etc/hosts\"><h1>x</h1>"}}
        << "메세지(&lt;img src=&quot;/etc/hosts&quot;&gt;&lt;h1&gt;x&lt;/h1&gt;)"
        << "N"
        << "<img src=\"/etc/hosts\"><h1>x</h1>";
    QTest::newRow("02") << QJsonObject{{"code", "02"}, {"detail", "말소"}} << "말소된 차량입니다.."
                        << "N"
                        << "말소";
    // An unlisted code logs its detail after a leading space, as the expected Bigo " 처리불가" shows.
    QTest::newRow("other code") << QJsonObject{{"code", "07"}, {"detail", "처리불가"}}
                                << "원부조회 서비스가 실패"
                                << "N"
                                << " 처리불가";
    QTest::newRow("link") << QJsonObject{{"link", "점검중"}} << "국토부 연계 실패하였습니다..(점검중)"
                          << ""
                          << "";
    QTest::newRow("link, markup in the detail")
        << QJsonObject{{"link", "<a href=\"http://x\">점검</a>"}}
        << "국토부 연계 실패하였습니다..(&lt;a href=&quot;http://x&quot;&gt;점검&lt;/a&gt;)"
        << ""
        << "";
    // A relay status of 500 is the transport failure case; its message begins with 교통, which the
    // ignoreMessage check below keys on.
    QTest::newRow("transport") << QJsonObject{{"status", 500}} << "교통안전공단 네트워크가 지연됩니다"
                               << ""
                               << "";
    QTest::newRow("no XML") << QJsonObject{{"raw", "<html>Error</html"}} << "원부조회 응답을 읽을 수 없습니다"
                            << ""
                            << "";
}

void TestWonbuSe::outcomes()
{
    QFETCH(QJsonObject, car);
    QFETCH(QString, message);
    QFETCH(QString, takeYn);
    QFETCH(QString, bigo);
    // The found row keeps the default scenario; every other row installs its reply for this plate.
    if (!car.isEmpty())
        m_fx.services.setScenario(cars(QStringLiteral("12가3456"), car));
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    {
        MessageScript script;
        script.expect(message);
        // A relay that failed is in the program's log (ignoreMessage fails the case when it is not).
        if (message.startsWith(QStringLiteral("교통")))
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                                "^web: register lookup relay: https?://[^ ]+: .*500")));
        QVERIFY(click(w, "BtnSeek"));
    }
    // Read after the scripted block, so the log reflects the completed click.
    const QVariantHash log = lastLog();
    QCOMPARE(log.value("TakeYn").toString(), takeYn);
    // For outcomes that write no row, the empty TakeYn is the whole check.
    if (takeYn.isEmpty())
        return;
    QCOMPARE(log.value("Bigo").toString(), bigo);
    QCOMPARE(log.value("OldCarNo").toString(), QStringLiteral("12가3456"));
    QCOMPARE(log.value("EmpNo").toString(), QStringLiteral("1"));
    QCOMPARE(log.value("IP").toString(), gOutIP);
    QCOMPARE(log.value("ProgID").toString(), gPrgID);
    // Both branches read this grid: 3 rows after a found reply and 2 rows after a refusal.
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    if (takeYn == QLatin1String("Y")) {
        QCOMPARE(log.value("Km").toInt(), 45678);
        QCOMPARE(log.value("ChkStrDay").toString(), QStringLiteral("20250302"));
        QCOMPARE(log.value("YY").toString(), QStringLiteral("2021"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("HipassYN"))->text(), QStringLiteral("Y"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Attach"))->text(), QStringLiteral("1"));
        QCOMPARE(grid->rowCount(), 3);
        // Row 1 is the first history line; row 0 is the grid header.
        QCOMPARE(grid->cells(RegisterLookup::HistRegistDay, 1), QStringLiteral("20230115"));
    } else {
        // Nothing of the record is shown.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("sCarNo"))->text(), QString());
        // Two rows on a refusal show that the history from any earlier reply was not kept.
        QCOMPARE(grid->rowCount(), 2);
    }
    // No point booking on any path.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             0);
}

void TestWonbuSe::staleVinIsLogged()
{
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    // A frame number typed before a plate lookup is logged as Vin, even though the request is made
    // by plate.
    w->findChild<QLineEdit *>(QStringLiteral("sFrameNo"))->setText(QStringLiteral("OLDVIN0001"));
    MessageScript script;
    script.expect(QStringLiteral("원부 조회 완료"));
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(lastLog().value("Vin").toString(), QStringLiteral("OLDVIN0001"));
    // The logged-in dealer's association (80) asks the normal page.
    QCOMPARE(m_fx.services.requests().first().value("path").toString(), QStringLiteral("/simple_w.php"));
}

void TestWonbuSe::vinLookupLogsTheReplyPlate()
{
    // An empty panel plate shows that the logged plate comes from the reply, not from the panel.
    setPanel(m_main.get(), QString(), 0);
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    MessageScript script;
    script.expect(QStringLiteral("원부 조회 완료"));
    w->LookUpVin(QStringLiteral("KMHDEMO0000000001"));
    const QVariantHash log = lastLog();
    QCOMPARE(log.value("OldCarNo").toString(), QStringLiteral("12가3456"));
    QCOMPARE(log.value("Vin").toString(), QStringLiteral("KMHDEMO0000000001"));
    const QByteArray body =
        QByteArray::fromBase64(m_fx.services.requests().first().value("body").toString().toLatin1());
    // The request body is recorded in Base64; after decoding, a VIN lookup sends an empty VHRNO
    // and the given VIN.
    QVERIFY(body.contains("&VHRNO=&VIN=KMHDEMO0000000001&"));
}

void TestWonbuSe::association99AsksTheNormalPage()
{
    TestDealer::dealer().govNo = QStringLiteral("99");
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    MessageScript script;
    script.expect(QStringLiteral("원부 조회 완료"));
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(m_fx.services.requests().first().value("path").toString(), QStringLiteral("/simple_w.php"));
    // The association is changed between two clicks on the same open window, so the page is chosen
    // at each lookup rather than when the window opens.
    TestDealer::dealer().govNo = QStringLiteral("90");
    script.expect(QStringLiteral("원부 조회 완료"));
    QVERIFY(click(w, "BtnSeek"));
    // Association 90 asks the test page.
    QCOMPARE(m_fx.services.requests().at(2).value("path").toString(), QStringLiteral("/simple_w_test.php"));
}

void TestWonbuSe::lookUpForTheGivenDealer()
{
    // Another dealer than the logged-in one (T2701 of association 80, permit P-2701): its number and
    // its permit (none stored) go, to the page of its association.
    Dealer other = TestDealer::dealer();
    // A copy of the logged-in dealer with another shop and association; lookUp is called directly
    // without any window.
    other.shopNo = QStringLiteral("T2702");
    other.govNo = QStringLiteral("90");
    const RegisterRelay::Reply reply = RegisterLookup::lookUp(other, RegisterRelay::Kind::Simple, false,
                                                              QStringLiteral("12가3456"), QString());
    QCOMPARE(reply.outcome, RegisterRelay::Outcome::Found);
    QCOMPARE(m_fx.services.requests().first().value("path").toString(), QStringLiteral("/simple_w_test.php"));
    const QByteArray body =
        QByteArray::fromBase64(m_fx.services.requests().first().value("body").toString().toLatin1());
    // The given dealer's shop number is sent as CHARGER_ID, not the logged-in one.
    QVERIFY2(body.startsWith("CHARGER_ID=T2702&"), body.constData());
    QVERIFY2(body.contains("&ENTNUM=&"), body.constData());
}

void TestWonbuSe::association12Layout()
{
    TestDealer::dealer().govNo = QStringLiteral("12");
    // Built directly with the dealer, so the layout is decided when the window is constructed.
    TFrmWonbuSe w(TestDealer::dealer());
    auto *lyy = w.findChild<QLabel *>(QStringLiteral("LYY"));
    auto *hipassLabel = w.findChild<QLabel *>(QStringLiteral("LHiPass"));
    auto *hipass = w.findChild<QLineEdit *>(QStringLiteral("HipassYN"));
    QVERIFY(lyy->isHidden());
    QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("YY"))->isHidden());
    // In association 12 the year label and edit are hidden, and the hipass label takes the year
    // label's place.
    QCOMPARE(hipassLabel->pos(), lyy->pos());
    // The hipass edit starts exactly at the right edge of its label.
    QCOMPARE(hipass->x(), hipassLabel->x() + hipassLabel->width());

    TestDealer::dealer().govNo = QStringLiteral("80");
    TFrmWonbuSe other(TestDealer::dealer());
    // Any other association, such as 80, keeps the year visible.
    QVERIFY(!other.findChild<QLabel *>(QStringLiteral("LYY"))->isHidden());
}

void TestWonbuSe::printsCopyTheScreen()
{
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    ReportRecorder recorder;
    {
        MessageScript script;
        script.expect(QStringLiteral("원부조회 확인내역이존재하지 않습니다"));
        QVERIFY(click(w, "BtnPrint"));
    }
    // Printing before any lookup only shows the message; nothing is prepared.
    QVERIFY(recorder.reports.isEmpty());
    // A reply with zero mortgages and zero seizures, and a detail containing square brackets.
    m_fx.services.setScenario(cars(
        QStringLiteral("12가3456"),
        QJsonObject{{"detail", "참고[1]"}, {"fields", QJsonObject{{"MRTG_CO", "0"}, {"SEIZR_CO", "0"}}}}));
    {
        MessageScript script;
        script.expect(QStringLiteral("원부 조회 완료"));
        QVERIFY(click(w, "BtnSeek"));
    }
    QVERIFY(click(w, "BtnPrint"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &sheet = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("CarNo")), QStringList{QStringLiteral("12가3456")});
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("EmpName")), QStringList{QStringLiteral("김조회")});
    // No seizures or mortgages: the grid's one empty row is one band line.
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("BNo")), QStringList{QStringLiteral("1")});

    // The request form, on the second page.
    w->findChild<QTabWidget *>(QStringLiteral("TPager1"))->setCurrentIndex(1);
    // The brackets in the name check how the form's text is printed.
    w->findChild<QLineEdit *>(QStringLiteral("ChungName"))->setText(QStringLiteral("홍[길]동"));
    QVERIFY(click(w, "BtnChungPrint"));
    QCOMPARE(recorder.reports.size(), 2);
    const PreparedReport &form = recorder.reports.last();
    // Worked case: 홍[길]동 prints as 홍［길]동, so only the opening bracket becomes its full-width form.
    QCOMPARE(PrintedTexts(form, QStringLiteral("ChungName")), QStringList{QStringLiteral("홍［길]동")});
    QCOMPARE(PrintedTexts(form, QStringLiteral("ChungName1")), QStringList{QStringLiteral("홍［길]동")});
    QCOMPARE(PrintedTexts(form, QStringLiteral("ChungCfm")),
             QStringList{QStringLiteral("체납 과태료(압류)내역")});
    QCOMPARE(PrintedTexts(form, QStringLiteral("ShopName")), QStringList{kShopName});
    QCOMPARE(PrintedTexts(form, QStringLiteral("EmpName1")), QStringList{QStringLiteral("김조회")});
    // The second report is the request form, named RepChungGu.
    QVERIFY(recorder.reports.last().name == QLatin1String("RepChungGu"));
}

// The request page's buttons: the older portal in the system browser, "취소" clearing the remark.
void TestWonbuSe::requestPageButtons()
{
    TFrmWonbuSe *w = open();
    QVERIFY(w);
    Desktop::Recorder desktop;
    // With the old portal host empty, the message names the missing setting and no URL is opened.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("vehicle_portal_old"), QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("[hosts] vehicle_portal_old"));
        QVERIFY(click(w, "PortalGo"));
    }
    QVERIFY(desktop.urls().isEmpty());
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("vehicle_portal_old"),
                        QStringLiteral("https://old-portal.example/"));
    // Both hosts are set, so the test can show that the button opens only the old portal.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("vehicle_portal"),
                        QStringLiteral("https://portal.example/"));
    QVERIFY(click(w, "PortalGo"));
    QCOMPARE(desktop.urls(), QList<QUrl>{QUrl(QStringLiteral("https://old-portal.example/"))});

    w->findChild<QTabWidget *>(QStringLiteral("TPager1"))->setCurrentIndex(1);
    auto *remark = w->findChild<QPlainTextEdit *>(QStringLiteral("ChungBigo"));
    QVERIFY(remark);
    remark->setPlainText(QStringLiteral("압류 해제 요청"));
    // The remark is cleared by the cancel button, not by a page change.
    QVERIFY(click(w, "BigoCancel"));
    QVERIFY(remark->toPlainText().isEmpty());
}

QTEST_MAIN(TestWonbuSe)
#include "tst_wonbuse.moc"
