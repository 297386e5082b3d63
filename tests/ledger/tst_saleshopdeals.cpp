/*
 * Drives the ledger's sale-shop window through Qt Test and checks the rules that guard a sale
 * report and a dealer purchase: the point balance per association, a stock block, the inspection
 * record and its age, the inspection insurance deposit asked of a local service, the photo demand
 * on an advertised car, and the edit window that a double-click opens. Each case first connects as
 * an association with connectAs, then seeds rows with addCar and TestDb::exec on the admin
 * connection, opens the window with open and selects a row. ModalHelper records and closes
 * whatever dialog an action opens, and MessageScript states the message boxes expected during that
 * action. cleanup removes the main window, the seeded cars and the data module after each case.
 */
#include "LedgerFixture.h"
#include "ledger/SaleShopChecks.h"
#include "platform/Cipher.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RoundTripProxy.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckBox.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>

using namespace LedgerFixture;

// The sale report and the dealer purchase from the ledger: the point table, the stock block, the
// inspection record and its age, and the ledger after the sale window's OK.
class TestSaleShopDeals : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole run when prepare cannot set up the temporary home, and reports the reason. A
    // failed database connection or service start fails the run instead of skipping it. Dealers
    // are added and the ledger windows registered once, for every case.
    void initTestCase();
    // Qt Test calls this after every test function and data row.
    void cleanup();
    // Removes the fixture's rows once, after the last case has run.
    void cleanupTestCase();

    // Each *_data function builds the table for the slot of the same name, and Qt Test runs that
    // slot once per row.
    void points_data();
    void points();
    void stockBlockComesFirst();
    void liftedStockBlockAllowsTheSale();
    void inspectionDeposit_data();
    void inspectionDeposit();
    void inspection_data();
    void inspection();
    void inspectionWithoutWindow_data();
    void inspectionWithoutWindow();
    void okShowsTheUntransferredList();
    void purchasePhotos_data();
    void purchasePhotos();
    void editSaveButton_data();
    void editSaveButton();
    void editProfileAsOfShowDay();

private:
    TFrmSaleShop *open(const QString &gov);
    QString reportSale(TFrmSaleShop *w, const QString &message);
    void setBalance(int balance);

    // Temporary home handed to prepare. It lives as long as the test object.
    QTemporaryDir m_home;
    // Some cases act as dealer 228206 (no inspection checks).
    RecordWindowFixture m_fx{{.shops = {kShop, kOtherShop, QStringLiteral("228206")}}};
    // Main window of the current case. open replaces it and cleanup resets it, so each case's
    // ledger hangs off a fresh main window.
    std::unique_ptr<TFrmMain> m_main;
};

void TestSaleShopDeals::initTestCase()
{
    QString why;
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    addDealers(m_fx);
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    registerLedgerWindows();
}

void TestSaleShopDeals::cleanup()
{
    // The main window goes first, before the seeded cars and the data module it may still use.
    m_main.reset();
    // Cars are removed only when the admin connection exists, since initTestCase can stop before
    // making one.
    if (m_fx.admin)
        removeCars(m_fx);
    // DM is set back to null after deletion, so no later step reaches the deleted object.
    delete DM;
    DM = nullptr;
}

void TestSaleShopDeals::cleanupTestCase()
{
    m_fx.removeRows();
}

// Builds a new main window and opens the ledger from it. Assigning m_main destroys the previous
// case's main window, if any. When the ledger opened, the third search choice (index 2) is picked
// and searched, so the grid is filled before selectRow. Returns null when openLedger gave none,
// and every caller QVERIFYs the result.
TFrmSaleShop *TestSaleShopDeals::open(const QString &gov)
{
    m_main = newMain();
    TFrmSaleShop *w = openLedger(m_main.get());
    if (w) {
        w->RGSeekGbn()->setItemIndex(2);
        w->BtnSeekClick();
    }
    Q_UNUSED(gov);
    return w;
}

// Presses 매도신고, expecting message (none when empty): the class of the window it opened, closed at once.
QString TestSaleShopDeals::reportSale(TFrmSaleShop *w, const QString &message)
{
    QString opened;
    // Armed before the click, so the modal opened inside BtnMedoClick is caught. Its class name is
    // kept and the dialog is rejected, so the click returns.
    ModalHelper helper([&opened](QWidget *modal) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        qobject_cast<QDialog *>(modal)->reject();
    });
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    w->BtnMedoClick();
    // Stays empty when no dialog opened, as when a refusal message stopped the report.
    return opened;
}

// Adds a point row for shop T5601 with the balance as TotalPoint and a Point of zero. It inserts a
// row rather than updating one.
void TestSaleShopDeals::setBalance(int balance)
{
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) VALUES ('T5601', NOW(), 0, :T)",
        {{"T", balance}});
}

// Each row gives the association, the dealer's conNoYN and danjiNo, purchase (BtnSangsaIn) or sale
// (BtnMedo), the balance, the expected message and whether the window opens. Traced from the rows:
// in 12 a sale is refused at 1,399, warns at 5,000 and is silent at 10,000. In 10 both kinds are
// refused at 999 and pass at 1,000. In 14 a sale is refused at 1,599, yet a purchase passes at 0.
// Association 80 refuses a purchase at 4,999, and 55 passes one at 600.
void TestSaleShopDeals::points_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<int>("balance");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    // One refusal text, shared by every refusing row.
    const QString refuse = QStringLiteral("충전후 사용 하세요.");
    QTest::newRow("12 sale 5,000 warns")
        << "12" << false << "" << false << 5000 << "포인트가 5,000 입니다" << true;
    QTest::newRow("12 sale 1,399 refused") << "12" << false << "" << false << 1399 << refuse << false;
    QTest::newRow("12 sale 10,000") << "12" << false << "" << false << 10000 << "" << true;
    QTest::newRow("10 purchase 5,000 no warning") << "10" << false << "" << true << 5000 << "" << true;
    QTest::newRow("10 sale 999 refused") << "10" << false << "" << false << 999 << refuse << false;
    QTest::newRow("10 purchase 999 refused") << "10" << false << "" << true << 999 << refuse << false;
    QTest::newRow("10 purchase 1,000") << "10" << false << "" << true << 1000 << "" << true;
    QTest::newRow("31 purchase 9,999 warns")
        << "31" << false << "" << true << 9999 << "포인트가 9,999 입니다" << true;
    QTest::newRow("14 complex 268: no check") << "14" << false << "268" << false << 0 << "" << true;
    QTest::newRow("14 sale 1,599 refused") << "14" << false << "" << false << 1599 << refuse << false;
    QTest::newRow("14 purchase 0") << "14" << false << "" << true << 0 << "" << true;
    QTest::newRow("13 never refuses") << "13" << false << "" << false << 0 << "" << true;
    QTest::newRow("99 with numbers: none") << "99" << true << "" << false << 0 << "" << true;
    QTest::newRow("80 purchase 4,999 refused") << "80" << false << "" << true << 4999 << refuse << false;
    QTest::newRow("55 purchase 600") << "55" << false << "" << true << 600 << "" << true;
}

void TestSaleShopDeals::points()
{
    QFETCH(QString, gov);
    QFETCH(bool, conNoYN);
    QFETCH(QString, danji);
    QFETCH(bool, purchase);
    QFETCH(int, balance);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    // Dealer 228206 has no inspection checks, so a passing sale report opens the window.
    QVERIFY(connectAs(gov, purchase ? kShop : QStringLiteral("228206")));
    // Clears dealer 228206's earlier points, so only this row's balance is left for it.
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_Point WHERE ShopNo = '228206'");
    // The car is seeded under whichever dealer connectAs made current: kShop for a purchase row,
    // 228206 for a sale row.
    addCar(*m_fx.admin, gov, 1101, "제시(고객)",
           {{"ShopNo", TestDealer::dealer().shopNo}, {"ShowEmpNo", 1}, {"ShowAmt", "1000"}});
    // The balance row goes to that same shop, with TotalPoint holding the row's balance.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) VALUES (:S, NOW(), 0, :T)",
                 {{"S", TestDealer::dealer().shopNo}, {"T", balance}});
    TestDealer::dealer().conNoYN = conNoYN;
    TestDealer::dealer().danjiNo = danji;
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "1101"));
    // The row's flags are written again after the window is open, so the click runs with them
    // whatever opening did to the shared dealer.
    TestDealer::dealer().conNoYN = conNoYN;
    TestDealer::dealer().danjiNo = danji;
    // Armed also where the window must stay closed, so that one opened against the rule is closed.
    bool opened = false;
    // The second argument is 5000 where a window is expected and 1000 where none is.
    ModalHelper helper(
        [&opened](QWidget *modal) {
            opened = true;
            qobject_cast<QDialog *>(modal)->reject();
        },
        opens ? 5000 : 1000);
    {
        // Scoped to the click alone, so the script ends before the window check below.
        MessageScript script;
        if (!message.isEmpty())
            script.expect(message);
        if (purchase)
            w->BtnSangsaInClick();
        else
            w->BtnMedoClick();
    }
    QCOMPARE(opened, opens);
    // Removes this case's car and points for 228206, so the next row starts without them.
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = '228206' AND BaseNo = 1101");
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_Point WHERE ShopNo = '228206'");
}

// A stock row with a null OutDate blocks the sale even with a zero balance. The block message
// shows the open row's InDate day as 등록일 and JesiModelName as 등록차증명. The second row, closed on
// 2023-02-01, does not appear in it.
void TestSaleShopDeals::stockBlockComesFirst()
{
    QVERIFY(connectAs("12"));
    addCar(*m_fx.admin, "12", 1111, "제시(상사)", {{"SaleGbn", "상사"}, {"JesiModelName", "소나기"}});
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_JegoInOut (BaseNo, ShopNo, InDate, OutDate) VALUES (1111, 'T5601', "
                 "'2024-03-04 10:20:30', NULL), (1111, 'T5601', '2023-01-01', '2023-02-01')");
    setBalance(0);
    TFrmSaleShop *w = open("12");
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "1111"));
    MessageScript script;
    script.expect(QStringLiteral(
        "매도불가 차량에 등록된 차량입니다..!\r\r등록일 : 2024-03-04\r\r등록사유 : 조합재고등록\r\r"
        "등록차증명 : 소나기"));
    // When click reports false the case returns early, without the count check.
    if (!click(w, "BtnMedo"))
        return;
    // Exactly one message box: no point refusal follows the block message.
    QCOMPARE(script.seen().size(), 1);
}

// A block whose OutDate is set was lifted: the car is sold as any other.
void TestSaleShopDeals::liftedStockBlockAllowsTheSale()
{
    QVERIFY(connectAs("12"));
    addCar(*m_fx.admin, "12", 1112, "제시(상사)",
           {{"SaleGbn", "상사"}, {"CarCheckNo", "T56-1112"}, {"ShowEmpNo", 1}, {"ShowAmt", "1000"}});
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_JegoInOut (BaseNo, ShopNo, InDate, OutDate) VALUES (1112, 'T5601', "
                 "'2024-03-04 10:20:30', '2024-05-06 11:00:00')");
    // The inspection record is dated today, so the inspection check passes and only the stock rule
    // is under test.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO CarCheck.TBL_CarCheck_2018 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, InDate) "
                 "VALUES ('1112', 'T5601', 'T56-1112', DATE_FORMAT(CURDATE(), '%Y%m%d'), NOW())");
    // A balance of 20000 is above every refusal level in points_data.
    setBalance(20000);
    TFrmSaleShop *w = open("12");
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "1112"));
    // With no message expected, the report must reach TFrmSale directly.
    QCOMPARE(reportSale(w, {}), QStringLiteral("TFrmSale"));
}

// The sale report of a car whose inspection a dealer or an agency made asks whether its insurance
// was paid, in associations 12 and 99 and for dealer 101005; an unpaid one is not reported.
void TestSaleShopDeals::inspectionDeposit_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("directGbn");
    QTest::addColumn<QJsonObject>("deposit"); // empty: the service is not reached
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    const QString refused = QStringLiteral("성능점검 보험료을 입금하셔야 매도처리 하실수 있습니다.");
    const QJsonObject unpaid{{"statuscode", "000"}, {"paid", "false"}};
    const QJsonObject paid{{"statuscode", "000"}, {"paid", "true"}};
    QTest::newRow("12 unpaid") << "12" << kShop << "제시매도" << unpaid << refused << true;
    QTest::newRow("12 paid") << "12" << kShop << "제시매도" << paid << "" << true;
    QTest::newRow("99 agency unpaid") << "99" << kShop << "엔카" << unpaid << refused << true;
    QTest::newRow("dealer 101005 unpaid") << "13"
                                          << "101005"
                                          << "제시매도" << unpaid << refused << true;
    QTest::newRow("13 unpaid: not asked") << "13" << kShop << "제시매도" << unpaid << "" << false;
    QTest::newRow("12 other source: not asked") << "12" << kShop << "조합" << unpaid << "" << false;
    QTest::newRow("12 no answer") << "12" << kShop << "제시매도" << QJsonObject()
                                  << "성능점검 보험료을 입금여부를 확인할수 없습니다." << true;
}

void TestSaleShopDeals::inspectionDeposit()
{
    QFETCH(QString, gov);
    QFETCH(QString, shop);
    QFETCH(QString, directGbn);
    QFETCH(QJsonObject, deposit);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    QVERIFY(connectAs(gov, shop));
    TestDealer::dealer().conNoYN = true; // no point checks in 99
    // The scenario answers the deposit call with the row's JSON. The request log is cleared, so
    // only this report's calls are counted.
    m_fx.services.applyToConfig();
    m_fx.services.setScenario({{"deposit", deposit}});
    m_fx.services.clearRequests();
    // A row with an empty scenario points the api host at a closed local port. The service cannot
    // answer, and the report shows the cannot-confirm message instead.
    if (deposit.isEmpty())
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("api"),
                            QStringLiteral("https://127.0.0.1:1"));
    // Dealer 101005's cars are removed before and after, so the seeded 1171 is the only one for
    // that shop.
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = '101005'");
    addCar(*m_fx.admin, gov, 1171, "제시(고객)",
           {{"ShopNo", shop}, {"CarCheckNo", "T56-1171"}, {"ShowEmpNo", 1}, {"ShowAmt", "1000"}});
    // The direct inspection record carries the row's DirectGbn. This source decides whether the
    // deposit is asked at all.
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, "
        "DirectGbn, InDate) VALUES ('1171', :S, 'T56-1171', DATE_FORMAT(CURDATE(), '%Y%m%d'), :D, NOW())",
        {{"S", shop}, {"D", directGbn}});
    // 20000 points, so the point rule never interferes with the deposit outcome.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) VALUES (:S, NOW(), 0, 20000)",
                 {{"S", shop}});
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    TestDealer::dealer().conNoYN = true;
    QVERIFY(selectRow(w, "BaseNo", "1171"));
    const QString opened = reportSale(w, message);
    // TFrmSale opens only where no message is expected; every refusal leaves the report unopened.
    QCOMPARE(opened, message.isEmpty() ? QStringLiteral("TFrmSale") : QString());
    // Requests are checked only where the service was reachable.
    if (!deposit.isEmpty()) {
        const QList<QJsonObject> requests = m_fx.services.requests();
        QCOMPARE(requests.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(requests.first().value("path").toString(), QStringLiteral("/dg/getDeposit.php"));
            // The body is logged as Base64. It is decoded to UTF-8 and read as a URL query, and
            // any plus signs in gbn are turned back into spaces before comparing.
            QUrlQuery form(QString::fromUtf8(
                QByteArray::fromBase64(requests.first().value("body").toString().toLatin1())));
            QCOMPARE(form.queryItemValue("gbn", QUrl::FullyDecoded).replace('+', ' '),
                     QStringLiteral("매도신고"));
            QCOMPARE(form.queryItemValue("checkno"), QStringLiteral("T56-1171"));
        }
    }
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = '101005'");
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_Point WHERE ShopNo = '101005'");
}

// Each row gives the association, the table the record goes to (empty for none, 몰던카 for another
// dealer's record of that kind), its age in days and the expected message. Traced: in 13 a station
// record passes at 119 days and is refused at 120. Association 80 passes even at 200 days. A
// dealer record passes at 80 days. A 몰던카 record passes in 11 and 99 but counts as missing in 13.
void TestSaleShopDeals::inspection_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("message");
    QTest::newRow("station 119 days") << "13"
                                      << "TBL_CarCheck_2018" << 119 << "";
    QTest::newRow("station 120 days") << "13"
                                      << "TBL_CarCheck_2018" << 120 << "성능점검을 받은지 120 지났습니다";
    QTest::newRow("80 exempt") << "80"
                               << "TBL_CarCheck_2018" << 200 << "";
    QTest::newRow("dealer record 120 days") << "13"
                                            << "TBL_CarCheck_Direct_2018" << 120 << "120 지났습니다";
    QTest::newRow("dealer record 80 days") << "13"
                                           << "TBL_CarCheck_Direct_2018" << 80 << "";
    QTest::newRow("몰던카 of any dealer, 11") << "11"
                                              << "몰던카" << 10 << "";
    QTest::newRow("몰던카 of any dealer, 99") << "99"
                                              << "몰던카" << 10 << "";
    QTest::newRow("몰던카 not for 13") << "13"
                                       << "몰던카" << 10 << "성능점검내역이 입력되지 않았습니다";
    QTest::newRow("none") << "13"
                          << "" << 0 << "성능점검내역이 입력되지 않았습니다";
}

void TestSaleShopDeals::inspection()
{
    QFETCH(QString, gov);
    QFETCH(QString, table);
    QFETCH(int, daysAgo);
    QFETCH(QString, message);
    QVERIFY(connectAs(gov));
    TestDealer::dealer().conNoYN = true; // no point checks in 99
    addCar(*m_fx.admin, gov, 1121, "제시(고객)", {{"CarCheckNo", "T56-1121"}, {"ShowEmpNo", 1}});
    // day is a SQL expression, not a literal. With daysAgo 120 it yields today minus 120 days as
    // yyyymmdd, so the age is measured from the day of the run.
    const QString day = QStringLiteral("DATE_FORMAT(CURDATE() - INTERVAL %1 DAY, '%Y%m%d')").arg(daysAgo);
    // The 몰던카 record is stored under shop X9999 and base number 1, so it matches this car only by
    // its inspection number.
    if (table == QStringLiteral("몰던카"))
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, "
                           "CarCheckDay, DirectGbn, CompanyCode, InDate) VALUES ('1', 'X9999', "
                           "'T56-1121', %1, '몰던카', 1, NOW())")
                .arg(day));
    else if (!table.isEmpty())
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO CarCheck.%1 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, DirectGbn, "
                           "InDate) VALUES ('1121', 'T5601', 'T56-1121', %2, '조합', NOW())")
                .arg(table, day));
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    TestDealer::dealer().conNoYN = true;
    QVERIFY(selectRow(w, "BaseNo", "1121"));
    // A passing check opens the sale report; a car without a record of its own opens a new inspection
    // entry after the refusal.
    const QString opened = reportSale(w, message);
    // A missing record, or a 몰던카 record in 13, counts as not recorded. The refusal is then
    // followed by TFrmCarCheckIn_2020, while other refusals open nothing.
    const bool newEntry =
        table.isEmpty() || (table == QStringLiteral("몰던카") && gov == QStringLiteral("13"));
    QCOMPARE(opened, message.isEmpty() ? QStringLiteral("TFrmSale")
                     : newEntry        ? QStringLiteral("TFrmCarCheckIn_2020")
                                       : QString());
}

// The same records, checked on a query with a dealer and the inspection number alone.
void TestSaleShopDeals::inspectionWithoutWindow_data()
{
    inspection_data();
}

void TestSaleShopDeals::inspectionWithoutWindow()
{
    QFETCH(QString, gov);
    QFETCH(QString, table);
    QFETCH(int, daysAgo);
    QFETCH(QString, message);
    QVERIFY(connectAs(gov));
    const QString day = QStringLiteral("DATE_FORMAT(CURDATE() - INTERVAL %1 DAY, '%Y%m%d')").arg(daysAgo);
    if (table == QStringLiteral("몰던카"))
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, "
                           "CarCheckDay, DirectGbn, CompanyCode, InDate) VALUES ('1', 'X9999', "
                           "'T56-1131', %1, '몰던카', 1, NOW())")
                .arg(day));
    else if (!table.isEmpty())
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO CarCheck.%1 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, DirectGbn, "
                           "InDate) VALUES ('1131', 'T5601', 'T56-1131', %2, '조합', NOW())")
                .arg(table, day));
    // Another dealer's record of the number counts for none but a 몰던카 one.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO CarCheck.TBL_CarCheck_2018 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, "
                 "InDate) VALUES ('1131', 'X9998', 'T56-1131', DATE_FORMAT(CURDATE(), '%Y%m%d'), NOW())");
    // Through a proxy that counts round trips: the dealer's own record is one read.
    RoundTripProxy proxy(DM->FDData.params().port);
    // Parameters are copied from DM's connection and only the port is changed, so central reaches
    // the same database through the proxy.
    SqlConnectParams through = DM->FDData.params();
    through.port = proxy.port();
    SqlConnection central;
    central.setParams(through);
    central.open();
    // The idle check is raised to 60000 ms, well past the length of the call measured below.
    SqlConnection::setIdleCheckMs(60000);
    SqlQuery q(&central);
    // Counting starts after central is open, so only the check's own queries are counted.
    const long before = proxy.roundTrips();
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    const SaleShopChecks::InspectionVerdict verdict = SaleShopChecks::InspectionAllowsSale(
        q, TestDealer::dealer(), QStringLiteral("T56-1131"), QStringLiteral("56가1131"));
    const bool ownRecord = !table.isEmpty() && table != QStringLiteral("몰던카");
    // Traced from the rows: with the dealer's own record there is one round trip. Without one
    // there are two in 11 and 99, such as the 몰던카 row in 11, and one elsewhere, such as the none
    // row in 13.
    QCOMPARE(proxy.roundTrips() - before, !ownRecord && (gov == "11" || gov == "99") ? 2L : 1L);
    const bool missing =
        table.isEmpty() || (table == QStringLiteral("몰던카") && gov == QStringLiteral("13"));
    // The verdict splits refusals in two: NotRecorded where a record is missing, Refused where a
    // record exists but is too old.
    QCOMPARE(verdict, message.isEmpty() ? SaleShopChecks::InspectionVerdict::Allowed
                      : missing         ? SaleShopChecks::InspectionVerdict::NotRecorded
                                        : SaleShopChecks::InspectionVerdict::Refused);
}

void TestSaleShopDeals::okShowsTheUntransferredList()
{
    QVERIFY(connectAs("13"));
    // Car 1131 is the one reported. It has an inspection record dated today, so the report is
    // allowed.
    addCar(*m_fx.admin, "13", 1131, "제시(고객)", {{"CarCheckNo", "T56-1131"}, {"ShowEmpNo", 1}});
    // Car 1132 is a 미이전 car with a sale day. It is the only row the list is expected to show
    // afterwards.
    addCar(*m_fx.admin, "13", 1132, "미이전", {{"SaleDay", "20240105"}});
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO CarCheck.TBL_CarCheck_2018 (BaseNo, ShopNo, CarCheckNo, CarCheckDay, InDate) "
                 "VALUES ('1131', 'T5601', 'T56-1131', DATE_FORMAT(CURDATE(), '%Y%m%d'), NOW())");
    TFrmSaleShop *w = open("13");
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "1131"));
    // done(1) accepts the sale window instead of cancelling it, which is what triggers the switch
    // to the untransferred list.
    ModalHelper helper([](QWidget *modal) { qobject_cast<QDialog *>(modal)->done(1); });
    w->BtnMedoClick();
    QVERIFY(helper.ran());
    // After acceptance the search choice is 3, and the grid holds car 1132 alone.
    QCOMPARE(w->RGSeekGbn()->itemIndex(), 3);
    QCOMPARE(column(w, "BaseNo"), QStringList{"1132"});
}

// registers answers Yes to the photo question the first time. saleOpens says whether declining
// still lets the purchase open TFrmSale.
void TestSaleShopDeals::purchasePhotos_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("registers");
    QTest::addColumn<bool>("saleOpens");
    QTest::newRow("12 declines: stops") << "12" << false << false;
    QTest::newRow("80 declines: goes on") << "80" << false << true;
    // The editor closes without photos: the purchase asks again and is declined the second time.
    QTest::newRow("12 registers none: asked again") << "12" << true << false;
}

void TestSaleShopDeals::purchasePhotos()
{
    QFETCH(QString, gov);
    QFETCH(bool, registers);
    QFETCH(bool, saleOpens);
    QVERIFY(connectAs(gov));
    // DemoNo 985611 ties this car to the advertisement row inserted below.
    addCar(*m_fx.admin, gov, 1161, "제시(고객)", {{"DemoNo", 985611}, {"ShowEmpNo", 1}, {"ShowAmt", "900"}});
    // GoodNo is read back from the seeded car, so the advertisement row matches it.
    const QVariant goodNo = TestDb::scalar(
        *m_fx.admin, "SELECT GoodNo FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND BaseNo = 1161");
    // PhotoYN 'N' marks the advertised car as having no photos, which triggers the photo demand.
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO QUORVEN.TBL_Car_DemoMaster (DemoNo, GovNo, GovDB, ShopNo, GoodNo, BaseNo, "
        "DemoType, PhotoYN, InDate) VALUES (985611, :G, 'VXDATA', 'T5601', :N, 1161, '광고제시', 'N', NOW())",
        {{"G", gov}, {"N", goodNo}});
    setBalance(20000);
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    // Set after open, so the purchase click runs with the photo check on and no point check.
    TestDealer::dealer().photoCheckYN = QStringLiteral("Y");
    TestDealer::dealer().conNoYN = true;
    QVERIFY(selectRow(w, "BaseNo", "1161"));
    QStringList modals;
    // At most one helper is armed: the photo editor in the registering row, the sale window in the
    // row that goes on. The declining row in 12 arms none, since nothing should open.
    std::unique_ptr<ModalHelper> editor, sale;
    if (registers)
        editor = std::make_unique<ModalHelper>([&modals](QWidget *modal) {
            modals << QString::fromLatin1(modal->metaObject()->className());
            qobject_cast<QDialog *>(modal)->reject();
        });
    else if (saleOpens)
        sale = std::make_unique<ModalHelper>([&modals](QWidget *modal) {
            modals << QString::fromLatin1(modal->metaObject()->className());
            qobject_cast<QDialog *>(modal)->reject();
        });
    {
        MessageScript script;
        // First round: the reminder, then the question, answered Yes only when the row registers.
        script.expect(QStringLiteral("사진 등록 후 상사매입을 진행 해주세요.."))
            .expect(QStringLiteral("광고 매물 사진 등록 하시겠습니까?"), registers ? mrYes : mrNo);
        // The editor closes without photos, so the same pair comes again and is declined.
        if (registers)
            script.expect(QStringLiteral("사진 등록 후 상사매입을 진행 해주세요.."))
                .expect(QStringLiteral("광고 매물 사진 등록 하시겠습니까?"), mrNo);
        w->BtnSangsaInClick();
    }
    // The registering row sees only TFrmPhotoSave. The second No stops the purchase before any
    // sale window.
    QCOMPARE(modals, registers   ? QStringList{"TFrmPhotoSave"}
                     : saleOpens ? QStringList{"TFrmSale"}
                                 : QStringList{});
    // Removes the advertisement row, which cleanup's car removal does not cover.
    TestDb::exec(*m_fx.admin, "DELETE FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = 985611");
}

// Whether the edit window shows BtnSave, by association and car state. In 80 it shows for 매도 but
// not 반환. In 55 it shows for 미이전 but not 매도. In 13 it is hidden for 반환. In 45 it shows for 매도.
void TestSaleShopDeals::editSaveButton_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("shown");
    QTest::newRow("80 매도") << "80"
                             << "매도" << true;
    QTest::newRow("80 반환") << "80"
                             << "반환" << false;
    QTest::newRow("55 매도") << "55"
                             << "매도" << false;
    QTest::newRow("55 미이전") << "55"
                               << "미이전" << true;
    QTest::newRow("13 반환") << "13"
                             << "반환" << false;
    QTest::newRow("45 매도") << "45"
                             << "매도" << true;
}

void TestSaleShopDeals::editSaveButton()
{
    QFETCH(QString, gov);
    QFETCH(QString, state);
    QVERIFY(connectAs(gov));
    // Both the sale and return days are set, so one seeded car serves every state. The amounts
    // give the margin checked below.
    addCar(*m_fx.admin, gov, 1141, state,
           {{"SaleDay", "20240105"},
            {"ReturnDay", "20240106"},
            {"SaleNo", 41},
            {"BuyCustomerGbn", "개인"},
            {"ShowAmt", "1000"},
            {"SaleAmt", "1250"}});
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    // Searches again with choice 0 in place of open's choice 2, so the car is listed in the row's
    // state.
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    QVERIFY(selectRow(w, "BaseNo", "1141"));
    bool saveShown = false;
    bool inspectionOpen = false;
    QString margin, sstate, regGbn;
    // Reads everything the case checks before rejecting, because the controls are gone once the
    // dialog closes.
    ModalHelper helper([&](QWidget *modal) {
        saveShown = !control<QPushButton>(modal, "BtnSave")->isHidden();
        regGbn = control<QComboBox>(modal, "RegGbn")->currentText();
        inspectionOpen = control<QWidget>(modal, "CarcheckDay")->isEnabled() &&
                         control<QWidget>(modal, "CarCheckNo")->isEnabled();
        margin = control<QLineEdit>(modal, "Margin")->text();
        sstate = control<QLineEdit>(modal, "SState")->text();
        qobject_cast<QDialog *>(modal)->reject();
    });
    w->SGMasterDblClick();
    QVERIFY(helper.ran());
    // QTEST compares saveShown against the row's shown column.
    QTEST(saveShown, "shown");
    // Association 45 keeps the inspection day and number out of the edit.
    QCOMPARE(inspectionOpen, gov != QLatin1String("45"));
    QCOMPARE(sstate, state);
    // A customer's car: brokered, though the record's own column is empty.
    QCOMPARE(regGbn, QStringLiteral("알선위탁"));
    // Margin is SaleAmt minus ShowAmt: 1250 - 1000 = 250, compared once grouping commas are
    // removed. It is not checked for 반환.
    if (state != QStringLiteral("반환"))
        QCOMPARE(margin.remove(QLatin1Char(',')), QStringLiteral("250"));
}

void TestSaleShopDeals::editProfileAsOfShowDay()
{
    QVERIFY(connectAs("80"));
    // The current profile. TopName 현대표 is what fills an empty logged value.
    TestDb::exec(
        *m_fx.admin,
        "UPDATE TBL_JH_ShopInfo SET ShopName = '대장모터스', TopName = '현대표' WHERE ShopNo = 'T5601'");
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_ShopInfoLog WHERE ShopNo = 'T5601'");
    // The log entries are dated 20231201 and 20240201. The show day 20240110 falls between them,
    // so the 20231201 entry applies: ShopName 옛대장상사 with an empty TopName, which is taken from the
    // current profile.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_ShopInfoLog (ShopNo, LogDay, InDate, ShopName, TopName) VALUES "
                 "('T5601', '20231201', NOW(), '옛대장상사', ''), ('T5601', '20240201', NOW(), '새대장상사', "
                 "'새대표')");
    // Car 1151 is seeded twice: the dealer's purchase, with the former owner, encrypted number,
    // transfer kind and type, then its presentation on 20240110.
    addCar(*m_fx.admin, "80", 1151, "상사매입",
           {{"SaleName", "전주인"},
            {"SaleJumin", EncryptText(QStringLiteral("123-45-67890"))},
            {"SaleNo", 51},
            {"RegiGbn", "본인이전"},
            {"RegiType", "증여"}});
    addCar(*m_fx.admin, "80", 1151, "제시(상사)",
           {{"SaleGbn", "상사"},
            {"ShowDay", "20240110"},
            {"SaleJumin", EncryptText(QStringLiteral("800101-1234567"))}});
    TFrmSaleShop *w = open("80");
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "1151"));
    QString shopName, topName, oldSaleName, regGbn, regiGbn, regiType;
    bool purchasePage = false, oldBusiness = false, ownBusiness = true;
    ModalHelper cancel([&](QWidget *modal) {
        regGbn = control<QComboBox>(modal, "RegGbn")->currentText();
        shopName = control<QLineEdit>(modal, "ShopName")->text();
        topName = control<QLineEdit>(modal, "TopName")->text();
        oldSaleName = control<QLineEdit>(modal, "OldSaleName")->text();
        regiGbn = control<RadioGroup>(modal, "RegiGbn")->selectedText();
        regiType = control<RadioGroup>(modal, "RegiType")->selectedText();
        // The purchase page TP4 is found inside TPager1 by name, and its tab's visibility is
        // recorded.
        auto *pager = modal->findChild<QTabWidget *>(QStringLiteral("TPager1"));
        purchasePage =
            pager->isTabVisible(pager->indexOf(modal->findChild<QWidget *>(QStringLiteral("TP4"))));
        oldBusiness = control<CheckBox>(modal, "CBOldJumin")->isChecked();
        ownBusiness = control<CheckBox>(modal, "CBJumin")->isChecked();
        qobject_cast<QDialog *>(modal)->reject();
    });
    w->SGMasterDblClick();
    QVERIFY(cancel.ran());
    // The profile as it was on the presentation day, an empty logged value from the current profile.
    QCOMPARE(shopName, QStringLiteral("옛대장상사"));
    QCOMPARE(topName, QStringLiteral("현대표"));
    QCOMPARE(oldSaleName, QStringLiteral("전주인"));
    QCOMPARE(regGbn, QStringLiteral("매매"));
    // No sale of its own yet: the transfer registration is the purchase's.
    QCOMPARE(regiGbn, QStringLiteral("본인이전"));
    QCOMPARE(regiType, QStringLiteral("증여"));
    QVERIFY(purchasePage);
    QVERIFY(oldBusiness);
    QVERIFY(!ownBusiness);
    // Opening the detail writes exactly one event row for this screen and action.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = 'T5601' AND ScreenName = "
                            "'대장관리' AND ActionName = '차량정보상세'")
                 .toInt(),
             1);
    // Cancel searches not; OK searches once.
    QVERIFY(!w->Memo1()->toPlainText().contains(QStringLiteral("LEFT JOIN (SELECT")));
    // done(1) accepts the edit window. By Memo1's text, only acceptance runs the grid's query
    // again.
    ModalHelper ok([](QWidget *modal) { qobject_cast<QDialog *>(modal)->done(1); });
    w->SGMasterDblClick();
    QVERIFY(ok.ran());
    QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("LEFT JOIN (SELECT")));
    // Clears the profile log rows this case added.
    TestDb::exec(*m_fx.admin, "DELETE FROM TBL_JH_ShopInfoLog WHERE ShopNo = 'T5601'");
}

// Supplies main, which creates the application object Qt Test needs and runs every slot. The moc
// include follows because the QObject class is declared in this file.
QTEST_MAIN(TestSaleShopDeals)
#include "tst_saleshopdeals.moc"
