/*
 * Exercises the detailed register lookup window end to end against a database fixture and the
 * fixture's scripted services. Most tests open the window through the main window's N4 action, set
 * plate and staff on the main search panel, give the services a per-plate car reply, click
 * buttons, and then check the window's fields, the expected message boxes, the requests the
 * services received and the rows written. initTestCase connects once and starts the services. init
 * reconnects as GovNo 80, resets the scenario and request log, and builds a fresh main window. The
 * helpers open, lookUp, lastRow and count are shared by most tests, and lookUp relies on init
 * having pointed the services at the fixture.
 */
#include "LookupFixture.h"
#include "lookups/RegisterLookup.h"
#include "lookups/UWonbu.h"
#include "lookups/Windows.h"
#include "platform/Desktop.h"
#include "records/UCarIn.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/MemoEdit.h"
#include "widgets/StringGrid.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace LookupFixture;

// The detailed register lookup: its guards, what each answer shows, logs and charges, the
// register-based car record, the prints and the dialog openers.
class TestWonbu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void plateRules_data();
    void plateRules();
    void checksBeforeTheRequest_data();
    void checksBeforeTheRequest();
    void association10Guard();
    void outcomes_data();
    void outcomes();
    void displays_data();
    void displays();
    void registerRecord_data();
    void registerRecord();
    void registerRecordNeedsARecord();
    void registerRecordKm_data();
    void registerRecordKm();
    void referenceSheet();
    void requestForm();
    void dialogsArePrefilled();
    void ledgerVinLookupAndPortal();

private:
    TFrmWonbu *open();
    TFrmWonbu *lookUp(const QString &plate, const QJsonObject &car, const QString &message);
    QVariantHash lastRow(const QString &table);
    int count(const QString &sql);

    // Lives for the whole test case, since a QTemporaryDir deletes its directory when it is
    // destroyed.
    QTemporaryDir m_home;
    // Database and services fixture built with the lookup dealers; its rows, admin connection and
    // services are used by every test.
    RecordWindowFixture m_fx{LookupFixture::kDealers};
    // Rebuilt by init for each test and released in cleanup, so window state from one test never
    // reaches the next.
    std::unique_ptr<TFrmMain> m_main;
};

void TestWonbu::initTestCase()
{
    QString why;
    // Without a prepared home there is nothing to test against, so the whole case is skipped with
    // prepare's reason rather than failed.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    addDealer(m_fx);
    // Second shop under the same GovNo 80 with its own name and phone; registerRecord seeds a
    // presentation under it and expects its name and phone in the refusal message.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), {{"ShopNo", "T2702"},
                                                             {"GovNo", "80"},
                                                             {"ShopName", "이웃상사"},
                                                             {"Area", "북구"},
                                                             {"Tel", "053-270-0002"}});
    // The services must be running before any window sends a request; on failure the services' own
    // error text is reported.
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    // Done once, after the services start and before init builds any main window that triggers N4.
    registerLookupsWindows();
}

void TestWonbu::init()
{
    // Each test starts as GovNo 80, which books a zero-point use per lookup (see outcomes), unlike
    // 10, which pays points; tests that need another group set it themselves.
    QVERIFY(connectAs(QStringLiteral("80")));
    setDealerGovNo(*m_fx.admin, QStringLiteral("80"));
    pointServicesAt(m_fx.services);
    // Clears the previous test's scenario, so lookUp with an empty car object gets the services'
    // default reply; clearing the request log makes requests() hold only this test's calls.
    m_fx.services.setScenario({});
    m_fx.services.clearRequests();
    m_main = newMain();
    // Default panel: a valid 7-character plate and staff index 0, which maps to EmpNo 1 in the
    // log.
    setPanel(m_main.get(), QStringLiteral("12가3456"), 0);
}

void TestWonbu::cleanup()
{
    // Only some tests open the car intake window, so it is checked before being deleted ahead of
    // the main window.
    if (FrmCarIn)
        delete FrmCarIn.data();
    m_main.reset();
    // Rows written during the test are removed after the windows are gone; DM is then deleted and
    // nulled, so no later code sees a freed object.
    removeWritten(m_fx);
    delete DM;
    DM = nullptr;
}

void TestWonbu::cleanupTestCase()
{
    // Removes the fixture's own rows once, after every test; rows written by single tests were
    // already removed in cleanup.
    m_fx.removeRows();
}

// Returns null when the action did not run or no window named FrmWonbu exists. That is what
// happens under GovNo 10 with no points, where the action only shows a message
// (association10Guard).
TFrmWonbu *TestWonbu::open()
{
    if (!triggerAction(m_main.get(), "N4"))
        return nullptr;
    return qobject_cast<TFrmWonbu *>(m_main->FindForm(QStringLiteral("FrmWonbu")));
}

// An empty car keeps whatever scenario is set, normally init's empty one and thus the default
// reply. A non-empty message is expected during the BtnSeek click, and an empty one expects no
// message. Null on any failed step lets callers QVERIFY the result.
TFrmWonbu *TestWonbu::lookUp(const QString &plate, const QJsonObject &car, const QString &message)
{
    if (!car.isEmpty())
        m_fx.services.setScenario(cars(plate, car));
    setPanel(m_main.get(), plate, 0);
    TFrmWonbu *w = open();
    if (!w)
        return nullptr;
    // The script must exist before the click, because the message boxes appear during it.
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    if (!click(w, "BtnSeek"))
        return nullptr;
    return w;
}

// Returns the newest row (highest Seq) of the given table for the test shop, read through a
// separate VXDATA admin connection. The table name is put into the SQL text and only the shop is
// bound. An empty hash means the shop has no row, which outcomes uses to show that nothing was
// logged.
QVariantHash TestWonbu::lastRow(const QString &table)
{
    auto c = TestDb::admin(QStringLiteral("VXDATA"));
    SqlQuery q(*c, QStringLiteral("SELECT * FROM %1 WHERE ShopNo = :S ORDER BY Seq DESC LIMIT 1").arg(table),
               {{QStringLiteral("S"), kShop}});
    q.open();
    QVariantHash row;
    if (!q.isEmpty()) {
        for (const QString &f : q.fieldNames())
            row.insert(f, q.value(f));
    }
    return row;
}

int TestWonbu::count(const QString &sql)
{
    // The SQL must use :S for the shop and yield a single number; a null result converts to 0.
    return TestDb::scalar(*m_fx.admin, sql, {{QStringLiteral("S"), kShop}}).toInt();
}

// Each row gives the expected tail check in detailed mode (true) and simple mode (false). The
// modes differ only for 서울12가0012: a 9-character plate with tail 0012 fails detailed and passes
// simple. 123가0012 fails both and 123가0123 passes both.
void TestWonbu::plateRules_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<bool>("simple");
    QTest::newRow("123가4567") << "123가4567" << true << true;
    QTest::newRow("123가45가7") << "123가45가7" << false << false;
    QTest::newRow("123가0123") << "123가0123" << true << true;
    QTest::newRow("123가0012") << "123가0012" << false << false;
    QTest::newRow("서울12가3456") << "서울12가3456" << true << true;
    QTest::newRow("서울12가0012: 9 characters") << "서울12가0012" << false << true;
    QTest::newRow("12가3456: 7 characters") << "12가3456" << true << true;
    QTest::newRow("11 characters") << "외교123-4567" << true << true;
    QTest::newRow("12 characters") << "경기도12가34567" << true << true;
}

void TestWonbu::plateRules()
{
    QFETCH(QString, plate);
    QFETCH(bool, detailed);
    QFETCH(bool, simple);
    // plateTailOk is static, so no window is needed.
    QCOMPARE(RegisterLookup::plateTailOk(plate, true), detailed);
    QCOMPARE(RegisterLookup::plateTailOk(plate, false), simple);
}

void TestWonbu::checksBeforeTheRequest_data()
{
    // Each row is a plate or staff choice that must be rejected with the given message before
    // anything is sent.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("staff");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty plate") << "" << 0 << "차량번호가 바르지 않습니다";
    QTest::newRow("plate without a digit") << "가나다" << 0 << "차량번호가 바르지 않습니다";
    // Staff -1 leaves the panel with no staff selected.
    QTest::newRow("no staff") << "12가3456" << -1 << "담당자가 선택 되지 않았습니다";
    // Same plate as the detailed-only failure in plateRules, so this guard uses the detailed tail
    // rule.
    QTest::newRow("9 characters, short tail")
        << "서울12가0012" << 0 << "차량번호 뒷자리 자리수가 맞지 않습니다";
}

void TestWonbu::checksBeforeTheRequest()
{
    QFETCH(QString, plate);
    QFETCH(int, staff);
    QFETCH(QString, message);
    // The window opens with init's valid panel and the panel is changed afterwards, so the check
    // happens at click time, not at opening.
    TFrmWonbu *w = open();
    QVERIFY(w);
    setPanel(m_main.get(), plate, staff);
    MessageScript script;
    script.expect(message);
    QVERIFY(click(w, "BtnSeek"));
    // No request reaching the services and no log row together show the guard stopped the lookup
    // before the request.
    QVERIFY(m_fx.services.requests().isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_WonbuRec WHERE ShopNo = :S")), 0);
}

// With GovNo 10 each lookup costs points. With none, N4 shows a message and opens no window. After
// a 1200-point charge, one successful lookup books 100, so label and TotalPoint both show 1,100. A
// balance of 90 is below that cost, so the next click is refused with no request sent.
void TestWonbu::association10Guard()
{
    setDealerGovNo(*m_fx.admin, QStringLiteral("10"));
    {
        MessageScript script;
        script.expect(QStringLiteral("사용할 수 있는 포인트가 없습니다"));
        QVERIFY(triggerAction(m_main.get(), "N4"));
        QVERIFY(!m_main->FindForm(QStringLiteral("FrmWonbu")));
    }
    // Charges 1200 points directly in the points table so the next open finds a positive balance.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, TotalPoint) "
                       "VALUES (:S, '20260101', NOW(), '충전', '원부조회', 1200, 1200)"),
        {{QStringLiteral("S"), kShop}});
    TFrmWonbu *w = open();
    QVERIFY(w);
    auto *label = w->findChild<QLabel *>(QStringLiteral("LPoint"));
    QCOMPARE(label->text(), QStringLiteral("[ 잔여포인트 : 1,200 ]"));
    QVERIFY(label->isVisibleTo(w));
    {
        MessageScript script;
        script.expect(QStringLiteral("원부 조회 완료"));
        QVERIFY(click(w, "BtnSeek"));
    }
    // The booking's balance is shown at once.
    QCOMPARE(label->text(), QStringLiteral("[ 잔여포인트 : 1,100 ]"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("TotalPoint"))->text(), QStringLiteral("1,100"));

    // Sets only the window's balance, not the database; the log is cleared so the check below sees
    // only this click's requests.
    w->SetPointBalance(90);
    m_fx.services.clearRequests();
    {
        MessageScript script;
        script.expect(QStringLiteral("사용할 수 있는 포인트가 90 입니다"));
        QVERIFY(click(w, "BtnSeek"));
    }
    QVERIFY(m_fx.services.requests().isEmpty());
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("sCarNo"))->text(), QString());
}

void TestWonbu::outcomes_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QJsonObject>("car");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("bigo");    // empty: nothing logged or charged
    // Every outcome runs for GovNo 10 and 80; the prefix such as "10 " keeps row names unique
    // across both groups.
    for (const char *gov : {"10", "80"}) {
        const QString g = QString::fromLatin1(gov);
        const QByteArray p = QByteArray(gov) + ' ';
        QTest::newRow(p + "found") << g << QJsonObject() << "원부 조회 완료"
                                   << "정상";
        // The car object overrides the default reply: a status for a transport failure, a detail
        // containing Error, a link failure text, a result code, or a raw body with no readable
        // reply.
        QTest::newRow(p + "transport")
            << g << QJsonObject{{"status", 500}} << "교통안전공단 네트워크가 지연됩니다"
            << "안전공단 통신오류";
        QTest::newRow(p + "Error in the reply")
            << g << QJsonObject{{"detail", "Error 17"}} << "교통안전공단 네트워크가 지연됩니다"
            << "안전공단 통신오류";
        QTest::newRow(p + "link") << g << QJsonObject{{"link", "점검중"}}
                                  << "국토부 연계 실패하였습니다..(점검중)"
                                  << "점검중";
        QTest::newRow(p + "01") << g << QJsonObject{{"code", "01"}, {"detail", "없는 차량"}}
                                << "메세지(없는 차량)"
                                << "없는 차량";
        // Code 02 shows no message, yet it is still logged and charged with its detail as the
        // remark.
        QTest::newRow(p + "02") << g << QJsonObject{{"code", "02"}, {"detail", "말소"}} << ""
                                << "말소";
        // The remark for an unknown code is the detail with a leading space, unlike the 01 and 02
        // rows.
        QTest::newRow(p + "other code")
            << g << QJsonObject{{"code", "07"}, {"detail", "처리불가"}} << "원부조회 서비스가 실패"
            << " 처리불가";
        // An unreadable reply is the only outcome with no log row and no use booking.
        QTest::newRow(p + "no XML") << g << QJsonObject{{"raw", "<html>oops</html"}}
                                    << "원부조회 응답을 읽을 수 없습니다"
                                    << "";
    }
}

void TestWonbu::outcomes()
{
    QFETCH(QString, gov);
    QFETCH(QJsonObject, car);
    QFETCH(QString, message);
    QFETCH(QString, bigo);
    setDealerGovNo(*m_fx.admin, gov);
    // GovNo 10 needs a positive balance to reach the request at all; 500 points covers one lookup.
    if (gov == QLatin1String("10"))
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, "
                           "TotalPoint) VALUES (:S, '20260101', NOW(), '충전', '원부조회', 500, 500)"),
            {{QStringLiteral("S"), kShop}});
    TFrmWonbu *w = lookUp(QStringLiteral("12가3456"), car, message);
    QVERIFY(w);
    const QVariantHash log = lastRow(QStringLiteral("TBL_JH_WonbuRec"));
    const QVariantHash booking = lastRow(QStringLiteral("TBL_JH_Point"));
    // An empty bigo means neither a log row nor any use booking may exist for the shop.
    if (bigo.isEmpty()) {
        QVERIFY(log.isEmpty());
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S AND AmtGbn = '사용'")),
            0);
        return;
    }
    QCOMPARE(log.value("Bigo").toString(), bigo);
    QCOMPARE(log.value("TakeYn").toString(), QStringLiteral("Y"));
    QCOMPARE(log.value("OldCarNo").toString(), QStringLiteral("12가3456"));
    // Staff index 0 from lookUp is logged as EmpNo 1.
    QCOMPARE(log.value("EmpNo").toString(), QStringLiteral("1"));
    QCOMPARE(log.value("ProgID").toString(), gPrgID);
    QCOMPARE(booking.value("AmtGbn").toString(), QStringLiteral("사용"));
    QCOMPARE(booking.value("PrgGbn").toString(), QStringLiteral("원부조회"));
    // A lookup under 10 books -100 points; under 80 it books a zero-point use, so the lookup is
    // still recorded.
    QCOMPARE(booking.value("Point").toInt(), gov == QLatin1String("10") ? -100 : 0);
    QCOMPARE(booking.value("OldCarNo").toString(), QStringLiteral("12가3456"));
    // The register record button is offered only after a found reply or a code 02 reply.
    const bool shown = bigo == QStringLiteral("정상") || bigo == QStringLiteral("말소");
    QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("WonbuGoJesi"))->isVisibleTo(w), shown);
    // Only a found reply fills mileage, inspection period, first registration, VIN and SPMNNO, and
    // its booking carries the VIN as remark.
    if (bigo == QStringLiteral("정상")) {
        QCOMPARE(log.value("Km").toInt(), 45678);
        QCOMPARE(log.value("ChkStrDay").toString(), QStringLiteral("20250302"));
        QCOMPARE(log.value("ChkEndDay").toString(), QStringLiteral("20270301"));
        QCOMPARE(log.value("FirstDay").toString(), QStringLiteral("20210302"));
        QCOMPARE(log.value("Vin").toString(), QStringLiteral("KMHDEMO0000000001"));
        QCOMPARE(log.value("SPMNNO").toString(), QStringLiteral("A1"));
        QCOMPARE(booking.value("Bigo").toString(), QStringLiteral("KMHDEMO0000000001"));
    }
    if (bigo == QStringLiteral("말소"))
        QCOMPARE(log.value("YYMM").toString(), QStringLiteral("202102"));
}

void TestWonbu::displays_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("useKm");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("vinEdit");
    // The two codes differ in the mileage suffix, the area text and the VIN edit; the remaining
    // fields come out the same for both.
    QTest::newRow("00") << "00"
                        << "45678Km"
                        << "서울"
                        << "";
    QTest::newRow("02") << "02"
                        << "45678"
                        << "11"
                        << "KMHXX00XXXX000000";
}

void TestWonbu::displays()
{
    QFETCH(QString, code);
    QFETCH(QString, useKm);
    QFETCH(QString, area);
    QFETCH(QString, vinEdit);
    // Only code 00 shows the completion message. A non-00 code copies the detail into NotProcess,
    // and HipassYN is N only for 00.
    TFrmWonbu *w = lookUp(QStringLiteral("55라5555"), QJsonObject{{"code", code}, {"detail", "참고"}},
                          code == QLatin1String("00") ? QStringLiteral("원부 조회 완료") : QString());
    QVERIFY(w);
    auto text = [w](const char *name) {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("sCarNo"), QStringLiteral("55라5555"));
    QCOMPARE(text("CarNo"), QStringLiteral("55라5555"));
    QCOMPARE(text("UseKm"), useKm);
    QCOMPARE(text("AdminArea"), area);
    QCOMPARE(text("sFrameNo"), vinEdit);
    QCOMPARE(text("LastRegiDay"), QStringLiteral("2024-01-05"));
    QCOMPARE(text("ChkDay"), QStringLiteral("2025-03-02~2027-03-01"));
    QCOMPARE(text("Persons"), QStringLiteral("5"));
    QCOMPARE(text("PROCESS_IMPRTY_RESN_CODE"), code);
    QCOMPARE(text("NotProcess"), code == QLatin1String("00") ? QString() : QStringLiteral("참고"));
    // InDate follows Clock::today, so it tracks any pinned clock.
    QCOMPARE(text("InDate"), Clock::today().toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(text("HipassYN"), code == QLatin1String("00") ? QStringLiteral("N") : QString());

    // A new lookup clears every result field first, FormChange included.
    w->findChild<QLineEdit *>(QStringLiteral("FormChange"))->setText(QStringLiteral("1"));
    // Code 01 with no detail gives the no-result message, not the detail message that outcomes
    // sees when a detail is present; FormChange was filled just before to prove that the new
    // lookup clears it.
    m_fx.services.setScenario(cars(QStringLiteral("55라5555"), QJsonObject{{"code", "01"}}));
    MessageScript script;
    script.expect(QStringLiteral("조회된 결과가 없습니다"));
    QVERIFY(click(w, "BtnSeek"));
    QCOMPARE(text("FormChange"), QString());
    QCOMPARE(text("sCarNo"), QString());
    // A failed lookup hides the register record button again.
    QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("WonbuGoJesi"))->isVisibleTo(w));
}

void TestWonbu::registerRecord_data()
{
    // existing encodes another DemoMaster row for the plate as state/saleNo/shop, and an empty
    // saleNo is stored as NULL. GovNo 14 never asks the presentation question. A
    // sold-not-transferred record lets 12 go on to the intake, while 10 ends with a message.
    // Another shop's presentation names that shop, and the shop's own register record blocks a
    // second save.
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("existing"); // another record of the plate: "state/saleNo/shop"
    QTest::addColumn<bool>("present");     // answer to the presentation question
    QTest::addColumn<QString>("message");  // the closing message; empty: the intake opens
    QTest::newRow("14 saves only") << "14"
                                   << "00"
                                   << "" << false << "저장 되었습니다. 대장관리에서";
    QTest::newRow("10 declines") << "10"
                                 << "00"
                                 << "" << false << "저장 되었습니다. 대장관리에서";
    QTest::newRow("16 presents") << "16"
                                 << "00"
                                 << "" << true << "";
    QTest::newRow("99 presents a 02 car") << "99"
                                          << "02"
                                          << "" << true << "";
    QTest::newRow("12, sold not transferred") << "12"
                                              << "00"
                                              << "미이전/1/T2702" << true << "";
    QTest::newRow("10, sold not transferred")
        << "10"
        << "00"
        << "미이전/1/T2702" << true << "현재차량대장 상태 (미이전)로 있습니다.";
    QTest::newRow("other dealer's presentation")
        << "12"
        << "00"
        << "제시(상사)//T2702" << true << "상사명 : 이웃상사\r\r제시일 : 2026-03-05 00:00:00\r\r전  화 : 053";
    QTest::newRow("own register record") << "16"
                                         << "00"
                                         << "원부//T2701" << true << "이미 대장상태 원부에 등록된 차량입니다";
}

void TestWonbu::registerRecord()
{
    QFETCH(QString, gov);
    QFETCH(QString, code);
    QFETCH(QString, existing);
    QFETCH(bool, present);
    QFETCH(QString, message);
    const QString plate = QStringLiteral("66마6666");
    // The seeded row always has GovNo 80, BaseNo 9901 and a show day; only the state, sale number
    // and shop vary.
    if (!existing.isEmpty()) {
        const QStringList e = existing.split(QLatin1Char('/'));
        TestDb::exec(*m_fx.admin,
                     QStringLiteral(
                         "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, OldCarNo, SaleNo, "
                         "ShowDay, InDate) VALUES ('80', :Shop, 9901, :State, :P, :Sale, '20260305', NOW())"),
                     {{QStringLiteral("Shop"), e[2]},
                      {QStringLiteral("State"), e[0]},
                      {QStringLiteral("P"), plate},
                      {QStringLiteral("Sale"), e[1].isEmpty() ? QVariant() : QVariant(e[1])}});
    }
    TFrmWonbu *w = lookUp(plate, QJsonObject{{"code", code}},
                          code == QLatin1String("00") ? QStringLiteral("원부 조회 완료") : QString());
    QVERIFY(w);
    // Changes the dealer's GovNo only after the lookup, so the lookup runs as 80 and only the save
    // sees gov.
    TestDealer::dealer().govNo = gov;
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"));
    {
        MessageScript script;
        // Every save starts with this confirmation, answered yes. The presentation question
        // follows unless the plate already has this shop's register record or gov is 14.
        script.expect(QStringLiteral("대장 원부 상태 저장 하시겠습니까?"), mrYes);
        const bool duplicate = existing.startsWith(QStringLiteral("원부"));
        if (!duplicate && gov != QLatin1String("14"))
            script.expect(QStringLiteral("상사제시 입력 하시겠습니까?"), present ? mrYes : mrNo);
        if (!message.isEmpty())
            script.expect(message);
        QVERIFY(click(w, "WonbuGoJesi"));
    }
    const bool duplicate = existing.startsWith(QStringLiteral("원부"));
    // A duplicate adds no row. Every other case stores one row for this shop in state 원부, even
    // when a closing message follows.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")),
             before + (duplicate ? 0 : 1));
    if (!duplicate) {
        const QVariant state = TestDb::scalar(
            *m_fx.admin,
            QStringLiteral("SELECT State FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND OldCarNo = :P"),
            {{QStringLiteral("S"), kShop}, {QStringLiteral("P"), plate}});
        QCOMPARE(state.toString(), QStringLiteral("원부"));
    }
    // No closing message means the intake window opened, prefilled with 원부, the plate and the
    // reply's year-month.
    if (message.isEmpty()) {
        QVERIFY(FrmCarIn);
        QCOMPARE(FrmCarIn->findChild<QLineEdit *>(QStringLiteral("Gbn"))->text(), QStringLiteral("원부"));
        QCOMPARE(FrmCarIn->findChild<QLineEdit *>(QStringLiteral("OldCarNo"))->text(), plate);
        QCOMPARE(FrmCarIn->findChild<QLineEdit *>(QStringLiteral("wYYMM"))->text(), QStringLiteral("202102"));
        // The lookup window is cleared for the next car.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("sCarNo"))->text(), QString());
    } else {
        QVERIFY(!FrmCarIn || !FrmCarIn->isVisible());
    }
}

// Three ways the save stores nothing for the test shop. An unknown shop number makes the server
// procedure fail after the confirmation. A missing staff stops it before the question. A result
// code other than 00, typed in by hand, is refused.
void TestWonbu::registerRecordNeedsARecord()
{
    TFrmWonbu *w = lookUp(QStringLiteral("12가3456"), QJsonObject(), QStringLiteral("원부 조회 완료"));
    QVERIFY(w);
    {
        // A failing procedure: the dealer is unknown to the server.
        TestDealer::dealer().shopNo = QStringLiteral("T2799");
        MessageScript script;
        script.expect(QStringLiteral("대장 원부 상태 저장 하시겠습니까?"), mrYes);
        script.expect(QStringLiteral("저장을 실패 하였습니다.잠시 후 다시시도해 보세요.."));
        QVERIFY(click(w, "WonbuGoJesi"));
        // Restored inside the block so the later steps run as the test shop again.
        TestDealer::dealer().shopNo = kShop;
    }
    {
        // No staff chosen in the main window: said before the question, nothing stored.
        setPanel(m_main.get(), QStringLiteral("12가3456"), -1);
        MessageScript script;
        script.expect(QStringLiteral("당당사원을 선택해 주세요.."));
        QVERIFY(click(w, "WonbuGoJesi"));
        // Staff is put back so only the result code decides the last attempt.
        setPanel(m_main.get(), QStringLiteral("12가3456"), 0);
    }
    w->findChild<QLineEdit *>(QStringLiteral("PROCESS_IMPRTY_RESN_CODE"))->setText(QStringLiteral("07"));
    MessageScript script;
    script.expect(QStringLiteral("정상 차량이 아닙니다"));
    w->WonbuGoJesiClick();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S")), 0);
}

void TestWonbu::registerRecordKm_data()
{
    // The stored Km comes from UseKm: 12345Km stores 12345, 1234.5 stores 1234, and an empty field
    // or 약 5만Km stores 0.
    QTest::addColumn<QString>("useKm");
    QTest::addColumn<int>("km");
    QTest::newRow("12345Km") << "12345Km" << 12345;
    QTest::newRow("1234.5") << "1234.5" << 1234;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "약 5만Km" << 0;
}

void TestWonbu::registerRecordKm()
{
    QFETCH(QString, useKm);
    QFETCH(int, km);
    // GovNo 14 is set before the lookup, so the save asks only the confirmation and then shows the
    // saved message.
    TestDealer::dealer().govNo = QStringLiteral("14");
    TFrmWonbu *w = lookUp(QStringLiteral("12가3456"), QJsonObject(), QStringLiteral("원부 조회 완료"));
    QVERIFY(w);
    // Overwrites the mileage filled in by the lookup, so only this text decides the stored Km.
    w->findChild<QLineEdit *>(QStringLiteral("UseKm"))->setText(useKm);
    MessageScript script;
    script.expect(QStringLiteral("대장 원부 상태 저장 하시겠습니까?"), mrYes);
    script.expect(QStringLiteral("저장 되었습니다"));
    QVERIFY(click(w, "WonbuGoJesi"));
    QCOMPARE(TestDb::scalar(*m_fx.admin, QStringLiteral("SELECT Km FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             km);
}

void TestWonbu::referenceSheet()
{
    // Printing before any lookup shows a message and produces no report. After a lookup with a
    // remark, count fields and two history entries, one sheet is printed with no print dialog
    // requested.
    ReportRecorder recorder;
    TFrmWonbu *w = open();
    QVERIFY(w);
    {
        MessageScript script;
        script.expect(QStringLiteral("원부조회 확인내역이존재하지 않습니다"));
        QVERIFY(click(w, "BtnPrint"));
    }
    QVERIFY(recorder.reports.isEmpty());
    const QJsonObject car{
        {"detail", "참고[사항]"},
        {"fields", QJsonObject{{"TKCAR_PSCAP_CO", "0"}, {"MRTG_CO", "1"}, {"SEIZR_CO", "1"}}},
        {"history", QJsonArray{QJsonObject{{"GUBUN_NM", "저당"},
                                           {"REGIST_DE", "20230115"},
                                           {"MANAGE_NO", "1"},
                                           {"DTLS1", "캐피탈"},
                                           {"DTLS2", "12"},
                                           {"DTLS3", "100"}},
                               QJsonObject{{"GUBUN_NM", "압류"},
                                           {"REGIST_DE", "20240302"},
                                           {"MANAGE_NO", "2"},
                                           {"DTLS1", "구청"},
                                           {"DTLS2", "세무"},
                                           {"DTLS3", "체납"}}}}};
    m_fx.services.setScenario(cars(QStringLiteral("12가3456"), car));
    {
        MessageScript script;
        script.expect(QStringLiteral("원부 조회 완료"));
        QVERIFY(click(w, "BtnSeek"));
    }
    // The clock is pinned only for the print, so the lookup above ran on the real time.
    ClockPin pin(QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
    // The print time follows the system's short time format.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    const bool printed = click(w, "BtnPrint");
    // Restored right after the click and before any check, so a failing comparison cannot leave
    // the Korean locale set for later tests.
    QLocale::setDefault(before);
    QVERIFY(printed);
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &sheet = OnlyReport(recorder.reports);
    // The opening bracket of the remark is printed full-width, while the closing one is kept as
    // sent.
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("PROCESS_IMPRTY_RESN_DTLS")),
             QStringList{QStringLiteral("참고［사항]")});
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("Persons")), QStringList{QString()});
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("ShopShortName")), QStringList{QStringLiteral("룩업")});
    // Stamp built from the pinned clock in the Korean short time format, with the morning marker
    // and no leading zero on the hour.
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("NowDate")),
             QStringList{QStringLiteral("출력일:2026-04-01 오전 9:05:07")});
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("BNo")),
             (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The second entry's manage number and its three detail fields are joined with slashes.
    QCOMPARE(PrintedTexts(sheet, QStringLiteral("BDtls")).value(1), QStringLiteral("2/구청/세무/체납"));
    QCOMPARE(recorder.options.first().showPrintDialog, false);
}

void TestWonbu::requestForm()
{
    // The first pin covers only the lookup; the later one covers the print, and the printed
    // request date must follow the lookup's date.
    std::unique_ptr<ClockPin> opened = std::make_unique<ClockPin>(QDate(2026, 4, 1));
    TFrmWonbu *w = lookUp(QStringLiteral("12가3456"), QJsonObject(), QStringLiteral("원부 조회 완료"));
    QVERIFY(w);
    opened.reset();
    ClockPin later(QDate(2026, 4, 9));
    // Switching to the second tab fills the request fields, including ChungCfm and the staff name.
    w->findChild<QTabWidget *>(QStringLiteral("TPager1"))->setCurrentIndex(1);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("ChungCfm"))->text(),
             QStringLiteral("체납 과태료(압류)내역"));
    QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("EmpName"))->currentText(), QStringLiteral("김조회"));
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    // Row 1 is selected last. Each double-click appends that row's line and a 64-dash separator,
    // so two clicks give the pattern line, dashes, line, dashes.
    grid->setRow(2);
    grid->setRow(1);
    w->SGMasterDblClick();
    w->SGMasterDblClick();
    const QString line = QStringLiteral("20230115/1/한빛캐피탈/12/10,000,000");
    const QString dashes(64, QLatin1Char('-'));
    QCOMPARE(w->findChild<MemoEdit *>(QStringLiteral("ChungGuBigo"))->toPlainText(),
             QStringList({line, dashes, line, dashes}).join(QLatin1Char('\n')));

    ReportRecorder recorder;
    QVERIFY(click(w, "BtnChungPrint"));
    QCOMPARE(recorder.reports.size(), 1);
    QCOMPARE(PrintedTexts(OnlyReport(recorder.reports), QStringLiteral("NowDate")),
             QStringList{QStringLiteral("2026 년 04 월 01 일")});
    // The printed memo keeps both separators.
    QCOMPARE(PrintedTexts(OnlyReport(recorder.reports), QStringLiteral("ChungGuBigo")).value(0).count(dashes),
             2);

    // BigoCancel empties the memo.
    QVERIFY(click(w, "BigoCancel"));
    QCOMPARE(w->findChild<MemoEdit *>(QStringLiteral("ChungGuBigo"))->toPlainText(), QString());
}

void TestWonbu::dialogsArePrefilled()
{
    // Before a lookup, the spec and recall buttons only show a message each and send nothing.
    TFrmWonbu *w = open();
    QVERIFY(w);
    {
        MessageScript script;
        script.expect(QStringLiteral("원부조회후 사양조회 해주세요.."));
        script.expect(QStringLiteral("원부조회후 리콜내역 조회 해주세요.."));
        QVERIFY(click(w, "BtnSpec"));
        QVERIFY(click(w, "BtnRecall"));
    }
    QVERIFY(m_fx.services.requests().isEmpty());
    {
        MessageScript script;
        script.expect(QStringLiteral("원부 조회 완료"));
        QVERIFY(click(w, "BtnSeek"));
    }
    m_fx.services.clearRequests();
    {
        // Rejects the dialog as soon as it appears, so click returns, and ran() confirms a modal
        // was shown.
        ModalHelper close([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        QVERIFY(click(w, "BtnSpec"));
        QVERIFY(close.ran());
    }
    const QJsonObject spec = m_fx.services.requests().first();
    QCOMPARE(spec.value("path").toString(), QStringLiteral("/spec.php"));
    QCOMPARE(spec.value("query").toString(), QStringLiteral("wMode=search"));
    // Requests keep their body in base64; it is decoded before the form fields are searched.
    const QByteArray body = QByteArray::fromBase64(spec.value("body").toString().toLatin1());
    // The spec search sends the plate percent-encoded, with the VIN, year, mileage and
    // dash-separated dates from the default reply.
    QVERIFY(body.contains("wOldCarNo=12%EA%B0%803456&wFrameNo=KMHDEMO0000000001&"));
    QVERIFY(body.contains("&wYYMM=2021&"));
    QVERIFY(body.contains("&wKm=45678&wFirstDay=2021-03-02&wCheckSDay=2025-03-02&wCheckEDay=2027-03-01"));
    m_fx.services.clearRequests();
    {
        ModalHelper close([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        QVERIFY(click(w, "BtnRecall"));
        QVERIFY(close.ran());
    }
    // The recall request queries by the same VIN.
    QCOMPARE(m_fx.services.requests().first().value("query").toString(),
             QStringLiteral("frameNo=KMHDEMO0000000001"));
}

void TestWonbu::ledgerVinLookupAndPortal()
{
    // As the ledger's row menu runs it: the plate field of the search panel is empty.
    setPanel(m_main.get(), QString(), 1);
    // Staff index 1 on the panel, logged below as EmpNo 2.
    TFrmWonbu *w = open();
    QVERIFY(w);
    {
        MessageScript script;
        script.expect(QStringLiteral("원부 조회 완료"));
        // LookUpVin is called directly, with no BtnSeek click and no plate check.
        w->LookUpVin(QStringLiteral("KMHDEMO0000000002"));
    }
    const QVariantHash log = lastRow(QStringLiteral("TBL_JH_WonbuRec"));
    // The VIN is logged as both the plate and the VIN.
    QCOMPARE(log.value("OldCarNo").toString(), QStringLiteral("KMHDEMO0000000002"));
    QCOMPARE(log.value("Vin").toString(), QStringLiteral("KMHDEMO0000000002"));
    QCOMPARE(log.value("EmpNo").toString(), QStringLiteral("2"));
    // The booking names the reply's plate when the search panel has none.
    QCOMPARE(lastRow(QStringLiteral("TBL_JH_Point")).value("OldCarNo").toString(),
             QStringLiteral("34나5678"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("sEmpName"))->text(), QStringLiteral("이조회"));
    const QByteArray body =
        QByteArray::fromBase64(m_fx.services.requests().first().value("body").toString().toLatin1());
    // The request sends an empty VHRNO next to the VIN.
    QVERIFY(body.contains("&VHRNO=&VIN=KMHDEMO0000000002&ENTNUM=P-2701&"));

    Desktop::Recorder desktop;
    // With vehicle_portal empty, PortalGo shows a message naming the section and key instead of
    // opening anything.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("vehicle_portal"), QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("[hosts] vehicle_portal"));
        QVERIFY(click(w, "PortalGo"));
    }
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("vehicle_portal"),
                        QStringLiteral("https://portal.example/"));
    QVERIFY(click(w, "PortalGo"));
    // Once the key is set, PortalGo opens exactly that one address.
    QCOMPARE(desktop.urls(), QList<QUrl>{QUrl(QStringLiteral("https://portal.example/"))});
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, each _data
// function supplying the rows for its test.
QTEST_MAIN(TestWonbu)
#include "tst_wonbu.moc"
