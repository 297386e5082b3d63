/*
 * Tests the helpers shared by the record windows. Covered: business-number detection, filling a
 * customer's form widgets from a pick, the own-dealer customer number, the model-year lookup and
 * point booking in the test database, the usage log row, the car-data JSON reply and request
 * fields, whole-number parsing and caption button placement. The database cases need m_fx to
 * connect in initTestCase. Without a connection m_fx.admin is null and they skip, while the widget
 * and parsing cases still run. One dealer row for kShop is inserted once; cleanup clears the other
 * tables after each case, and cleanupTestCase removes everything.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "data/UsageLog.h"
#include "platform/AppConfig.h"
#include "records/CarData.h"
#include "records/CustomerPick.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The shop number of every row these cases insert.
const QString kShop = QStringLiteral("ZR01");
}

// The shared routines of the record windows and the car-data reply.
class TestRecordRoutines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void businessNumber_data();
    void businessNumber();
    void pickFillsParty_data();
    void pickFillsParty();
    void ownDealerCustomer_data();
    void ownDealerCustomer();
    void modelYear();
    void pointBookingReturnsTheBalance();
    void usageLogRow();
    void carDataReply_data();
    void carDataReply();
    void carDataFields();
    void wholeNumber_data();
    void wholeNumber();
    void captionButtonsFromTheRight();

private:
    // The fixture is built with kShop as its only shop.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
};

void TestRecordRoutines::initTestCase()
{
    QString why;
    // Returning instead of failing lets the cases without a database still run.
    if (!m_fx.connect(&why))
        return; // the database tests skip themselves
    QVERIFY(TestDb::loadConfig());
    QVERIFY(TestDealer::login({.gov = {}}));
    // Inserted once for the whole run; cleanup spares TBL_JH_ShopInfo so later cases find it.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName) VALUES (:S, '80', '시험')"),
        {{"S", kShop}});
}

void TestRecordRoutines::cleanupTestCase()
{
    // The dealer row of this test goes too: other tests may use their own dealers' rows.
    m_fx.removeRows();
}

void TestRecordRoutines::cleanup()
{
    // The dealer row of initTestCase stays for the next case.
    m_fx.removeRows({QStringLiteral("TBL_JH_ShopInfo")});
}

void TestRecordRoutines::businessNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("business");
    // The business form is 3-2-5 digits with dashes after trimming; 13-digit numbers, a dash
    // elsewhere or an extra digit are not business numbers.
    QTest::newRow("business") << "123-45-67890" << true;
    QTest::newRow("business, blanks") << "  123-45-67890 " << true;
    QTest::newRow("resident") << "800101-1234567" << false;
    QTest::newRow("corporate") << "110111-1234567" << false;
    QTest::newRow("dash elsewhere") << "12-345-67890" << false;
    QTest::newRow("too long") << "123-45-678901" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRecordRoutines::businessNumber()
{
    QFETCH(QString, number);
    QTEST(IsBusinessNumber(number), "business");
}

void TestRecordRoutines::pickFillsParty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shownKind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("shownNumber");
    // A business number switches the label to 사업번호, checks the box and trims the number; other
    // numbers keep 주민번호 or 법인번호 by kind.
    QTest::newRow("resident") << "개인"
                              << "800101-1234567"
                              << "개인"
                              << "주민번호" << false << "800101-1234567";
    QTest::newRow("corporate") << "법인"
                               << "110111-1234567"
                               << "법인"
                               << "법인번호" << false << "110111-1234567";
    QTest::newRow("business, blanks trimmed") << "개인"
                                              << " 123-45-67890  "
                                              << "개인"
                                              << "사업번호" << true << "123-45-67890";
    // A kind the combo does not list leaves no item, not the kind shown before the pick.
    QTest::newRow("kind not listed") << "미인쇄"
                                     << "800101-1234567"
                                     << ""
                                     << "주민번호" << false << "800101-1234567";
    QTest::newRow("kind empty") << ""
                                << "110111-1234567"
                                << ""
                                << "주민번호" << false << "110111-1234567";
}

void TestRecordRoutines::pickFillsParty()
{
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(bool, business);
    QWidget form;
    QComboBox gbn(&form);
    gbn.addItems({QStringLiteral("개인"), QStringLiteral("법인")});
    // 법인 is preselected, so an unlisted or empty kind must clear the combo to no item rather than
    // keep 법인.
    gbn.setCurrentIndex(1);
    QLineEdit name(&form), customerNo(&form), tel(&form), zip(&form), zipAddr(&form), addr(&form),
        lawCode(&form), next(&form);
    QLabel label(&form);
    QCheckBox box(&form);
    MaskEdit jumin(&form);
    // The opposite form first, so that the pick has to switch or restore it.
    SetJuminKind(&label, &box, &jumin, !business, QString());
    // Set beforehand so the last check shows the pick clears the modified flag.
    zipAddr.setModified(true);
    const CustomerParty party{.gbn = &gbn,
                              .name = &name,
                              .juminLabel = &label,
                              .box = &box,
                              .jumin = &jumin,
                              .customerNo = &customerNo,
                              .tel = &tel,
                              .zip = &zip,
                              .zipAddr = &zipAddr,
                              .addr = &addr,
                              .lawCode = &lawCode,
                              .next = &next};
    ApplyCustomerPick(party, {.customNo = QStringLiteral("41"),
                              .customName = QStringLiteral("골라진고객"),
                              .customGbn = kind,
                              .juminNo = number,
                              .zip = QStringLiteral("22311"),
                              .zipAddr = QStringLiteral("인천 중구"),
                              .addr = QStringLiteral("1동"),
                              .tel = QStringLiteral("010-1234-5678"),
                              .lawCode = QStringLiteral("2811010100")});
    QTEST(gbn.currentText(), "shownKind");
    QTEST(label.text(), "label");
    QCOMPARE(box.isChecked(), business);
    // A business number uses the 3-2-5 mask, any other the 6-7 mask.
    QCOMPARE(jumin.editMask(),
             business ? QStringLiteral("###-##-#####;1;_") : QStringLiteral("######-#######;1;_"));
    QTEST(jumin.text(), "shownNumber");
    QCOMPARE(customerNo.text(), QStringLiteral("41"));
    QCOMPARE(name.text(), QStringLiteral("골라진고객"));
    QCOMPARE(QStringList({zip.text(), zipAddr.text(), addr.text(), tel.text(), lawCode.text()}),
             QStringList({"22311", "인천 중구", "1동", "010-1234-5678", "2811010100"}));
    QVERIFY(!zipAddr.isModified());
}

void TestRecordRoutines::ownDealerCustomer_data()
{
    QTest::addColumn<QString>("customerNo");
    QTest::addColumn<bool>("own");
    // Only exactly -1 after trimming counts; -10 and an empty number do not.
    QTest::newRow("dealership") << "-1" << true;
    QTest::newRow("dealership, blanks") << " -1 " << true;
    QTest::newRow("customer") << "41" << false;
    QTest::newRow("other negative") << "-10" << false;
    QTest::newRow("none") << "" << false;
}

void TestRecordRoutines::ownDealerCustomer()
{
    QFETCH(QString, customerNo);
    QTEST(IsOwnDealerCustomer(customerNo), "own");
}

void TestRecordRoutines::modelYear()
{
    if (!m_fx.admin)
        QSKIP("no test database");
    const QString vin = QStringLiteral("KMHZR000000000001");
    // Inserts one register row for the given shop, VIN, year and time; the car number is the same
    // in all.
    const auto add = [&](const QString &shop, const QString &v, const QVariant &yymm, const QString &when) {
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("INSERT INTO TBL_JH_WonbuRec (ShopNo, OldCarNo, Vin, YYMM, InDate)"
                                    " VALUES (:S, '12가3456', :V, :Y, :D)"),
                     {{"S", shop}, {"V", v}, {"Y", yymm}, {"D", when}});
    };
    // With no rows for the VIN the year is empty.
    QCOMPARE(WonbuModelYear(vin), QString());
    // Inserted out of time order, so the result cannot just be the last insert.
    add(kShop, vin, QStringLiteral("2019"), QStringLiteral("2024-01-01 10:00:00"));
    add(kShop, vin, QStringLiteral("2021"), QStringLiteral("2024-05-01 10:00:00"));
    add(kShop, vin, QStringLiteral("2020"), QStringLiteral("2024-03-01 10:00:00"));
    // The two newest rows have a null and an empty year, so the lookup must pass over them to the
    // May row with 2021, ahead of March's 2020 and January's 2019.
    add(kShop, vin, QVariant(), QStringLiteral("2024-09-01 10:00:00"));
    add(kShop, vin, QString(), QStringLiteral("2024-10-01 10:00:00"));
    // Newer still, but for another VIN, so it must not win.
    add(kShop, QStringLiteral("KMHZR000000000002"), QStringLiteral("2024"),
        QStringLiteral("2025-01-01 10:00:00"));
    // The newest lookup with a year, whoever made it.
    QCOMPARE(WonbuModelYear(vin), QStringLiteral("2021"));
    // An empty VIN gives an empty year.
    QCOMPARE(WonbuModelYear(QString()), QString());
}

void TestRecordRoutines::pointBookingReturnsTheBalance()
{
    if (!m_fx.admin)
        QSKIP("no test database");
    // A register lookup of association 10; the top-up is the administration's.
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '10' WHERE ShopNo = :S"),
                 {{"S", kShop}});
    // Gives the shop a balance to book against.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral(
                     "CALL SP_JH_PointCharge(:S, '10000', '100000', '', '', '20250314', '', '', '', UUID())"),
                 {{"S", kShop}});
    PointBooking booking;
    booking.shopNo = kShop;
    booking.inDay = QStringLiteral("20250314");
    booking.amtGbn = QStringLiteral("사용");
    booking.point = QStringLiteral("-100");
    booking.prgGbn = QStringLiteral("원부조회");
    booking.bigo = QStringLiteral("KMHZR000000000001");
    booking.oldCarNo = QStringLiteral("12가3456");
    // The returned balance is the charged 10000 plus the booked -100.
    QCOMPARE(BookPoints(DM->QryGov_Tmp, booking), QStringLiteral("9900"));
    // Exactly one point row carries the booking's amount, car number and Bigo.
    QCOMPARE(
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S AND Point = -100"
                                      " AND OldCarNo = '12가3456' AND Bigo = 'KMHZR000000000001'"),
                       {{"S", kShop}})
            .toInt(),
        1);
}

void TestRecordRoutines::usageLogRow()
{
    if (!m_fx.admin)
        QSKIP("no test database");
    // The dealer's shop and these globals are written into the log row, so the query can find it
    // by them.
    TestDealer::dealer().shopNo = kShop;
    gPrgID = QStringLiteral("PC-ZR");
    gOutIP = QStringLiteral("198.51.100.7");
    WriteUsageLog(TestDealer::dealer().shopNo, QStringLiteral("제시입력"), QStringLiteral("고객조회"));
    // InDate is filled by the write; the test passes none.
    QCOMPARE(TestDb::scalar(
                 *m_fx.admin,
                 QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND PrgID = 'PC-ZR'"
                                " AND ScreenName = '제시입력' AND ActionName = '고객조회'"
                                " AND OutIP = '198.51.100.7' AND InDate IS NOT NULL"),
                 {{"S", kShop}})
                 .toInt(),
             1);
}

void TestRecordRoutines::carDataReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("modelNo");
    QTest::addColumn<QString>("modelName");
    // modelno is a JSON number here, yet comes back as the string "101".
    const QByteArray car =
        R"({"modelname":"한결 소나기","modelno":101,"seriesname1":"소나기 2.0","seriesno1":"10101",)"
        R"("seriesname2":"","seriesno2":"","fuel":"가솔린","gearbox":"오토","displacement":1999})";
    QTest::newRow("one car, raw Korean")
        << QByteArray(R"({"rst_code":1,"cardata":)" + car + "}") << int(CarDataReply::OneCar) << "101"
        << "한결 소나기";
    QTest::newRow("one car, escaped")
        << QByteArray(R"({"rst_code":"1","cardata":{"modelname":"\ud55c\uacb0",)"
                      R"("modelno":"1\"01","seriesname1":"","seriesno1":"","seriesname2":"",)"
                      R"("seriesno2":"","fuel":"","gearbox":"","displacement":""}})")
        << int(CarDataReply::OneCar) << "101"
        << "한결";
    QTest::newRow("one car without cardata")
        << QByteArray(R"({"rst_code":1})") << int(CarDataReply::NoData) << ""
        << "";
    // One missing member makes the whole reply NoData instead of a partial car.
    QTest::newRow("one car, member missing")
        << QByteArray(R"({"rst_code":1,"cardata":{"modelname":"x","modelno":1}})")
        << int(CarDataReply::NoData) << ""
        << "";
    // Code 300007 with modellist gives Several, keeping the list in order, so the last entry is b.
    QTest::newRow("several, last wins")
        << QByteArray(
               R"({"rst_code":300007,"modellist":[{"modelno":1,"modelname":"a"},{"modelno":2,"modelname":"b"}]})")
        << int(CarDataReply::Several) << "2"
        << "b";
    // Any other code, a missing code, non-JSON text or an empty body all give NoData.
    QTest::newRow("other code") << QByteArray(R"({"rst_code":500})") << int(CarDataReply::NoData) << ""
                                << "";
    QTest::newRow("no code") << QByteArray(R"({"cardata":{}})") << int(CarDataReply::NoData) << ""
                             << "";
    QTest::newRow("not JSON") << QByteArray("<html>500</html>") << int(CarDataReply::NoData) << ""
                              << "";
    QTest::newRow("empty") << QByteArray() << int(CarDataReply::NoData) << ""
                           << "";
}

void TestRecordRoutines::carDataReply()
{
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    const CarDataReply reply = ParseCarData(body);
    QCOMPARE(int(reply.kind), kind);
    // The model fields are checked only for the kinds that carry them.
    if (reply.kind == CarDataReply::OneCar) {
        QTEST(reply.modelNo, "modelNo");
        QTEST(reply.modelName, "modelName");
    } else if (reply.kind == CarDataReply::Several) {
        QTEST(reply.models.last().modelNo, "modelNo");
        QTEST(reply.models.last().modelName, "modelName");
    }
}

void TestRecordRoutines::carDataFields()
{
    CarDataRequest r{.oldCarNo = QStringLiteral("12가3456"),
                     .frameNo = QStringLiteral("VIN"),
                     .jesiModelName = QStringLiteral("소나기"),
                     .carType = QStringLiteral("T"),
                     .yymm = QStringLiteral("2021"),
                     .color = QStringLiteral("흰색"),
                     .km = QStringLiteral("12000"),
                     .firstDay = QStringLiteral("20210301"),
                     .checkStartDay = QStringLiteral("20250301"),
                     .checkEndDay = QStringLiteral("20270228")};
    // Each field is a name/value pair, in a fixed order.
    const auto fields = CarDataFields(r);
    QStringList names;
    for (const auto &f : fields)
        names << f.first;
    // jesiModelName is sent as wCarName.
    QCOMPARE(names, QStringList({"wOldCarNo", "wFrameNo", "wCarName", "wCarType", "wYYMM", "wColor", "wKm",
                                 "wFirstDay", "wCheckSDay", "wCheckEDay"}));
    // The yyyyMMdd dates gain dashes: "20210301" becomes "2021-03-01".
    QCOMPARE(fields.at(7).second, QStringLiteral("2021-03-01"));
    QCOMPARE(fields.at(8).second, QStringLiteral("2025-03-01"));
    QCOMPARE(fields.at(9).second, QStringLiteral("2027-02-28"));
}

void TestRecordRoutines::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("number");
    // The result is a qlonglong: surrounding blanks are trimmed and 3000000000 survives beyond
    // int; anything that is not a plain integer gives 0.
    QTest::newRow("trimmed") << " 1200 " << 1200LL;
    QTest::newRow("negative") << "-35" << -35LL;
    QTest::newRow("beyond int") << "3000000000" << 3000000000LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("separators") << "1,200" << 0LL;
    QTest::newRow("letters") << "12a" << 0LL;
}

void TestRecordRoutines::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, number);
    QCOMPARE(WholeNumber(text), number);
}

// The caption's buttons sit right to left, 6 px from the edge and 4 px apart; the fitted ones take
// their own width and the caption's height less 8.
void TestRecordRoutines::captionButtonsFromTheRight()
{
    QWidget panel;
    // A 300 by 30 panel: the fitted height is 30 - 8 = 22.
    panel.resize(300, 30);
    QPushButton exit(QStringLiteral("닫기"), &panel);
    QPushButton save(QStringLiteral("저장"), &panel);
    exit.setGeometry(0, 3, 80, 24);
    save.setGeometry(0, 3, 60, 24);
    // exit goes to 300 - 6 - 80 = 214 and save to 214 - 4 - 60 = 150; y and size stay as set.
    PlaceFromRight(&panel, {&exit, &save});
    QCOMPARE(exit.geometry(), QRect(214, 3, 80, 24));
    QCOMPARE(save.geometry(), QRect(150, 3, 60, 24));

    // Now the sizes change too: each width comes from sizeHint and the height is 22, at y 4.
    FitCaptionButtons(&panel, {&exit, &save});
    QCOMPARE(exit.size(), QSize(exit.sizeHint().width(), 22));
    QCOMPARE(save.size(), QSize(save.sizeHint().width(), 22));
    QCOMPARE(exit.pos(), QPoint(300 - 6 - exit.width(), 4));
    QCOMPARE(save.pos(), QPoint(exit.x() - 4 - save.width(), 4));
}

QTEST_MAIN(TestRecordRoutines)
#include "tst_recordroutines.moc"
