/*
 * Exercises the sale window, which covers both the sale report and the dealership's purchase,
 * against a real test database and recorded web services. Each test follows the same steps. It
 * seeds rows through the fixture and opens the window on a car built by car(), using the row
 * ledgerRow() reads back. It then fills inputs through findChild lookups and drives BtnSaveClick
 * under a MessageScript that scripts every message box. Finally it checks the stored rows, the
 * point ledger and the request paths. init() resets the context, dealers, the dealership's own
 * customer and staff, and cleanup() drops the window and every seeded row, so tests share no
 * state.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "lib/UJuso.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "records/USale.h"
#include "support/AddressSearch.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CaptionPanel.h"
#include "widgets/ComboBox.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// The sale window: its set-up for both deals, its inputs and picks, and its save through the record
// procedures with the point charge, the notifications and the warranty offers, against the test
// server and the stand-in services.
class TestSale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setUp_data();
    void setUp();
    void conNoMask_data();
    void conNoMask();
    void buyerKinds();
    void registrationMethod();
    void pickedCustomer();
    void databaseErrorAfterAPickIsShown();
    void otherDealerAndEmployee();
    void allEmployees();
    void sums();
    void taxBasePriceLandsInDownPayment();
    void addressSearch();
    void keys();
    void conNoCheck_data();
    void conNoCheck();
    void validationOrder_data();
    void validationOrder();
    void scrapAndExportSkip_data();
    void scrapAndExportSkip();
    void downPaymentZero_data();
    void downPaymentZero();
    void negativeAmountsRefused_data();
    void contractDayNotAfterToday_data();
    void contractDayNotAfterToday();
    void negativeAmountsRefused();
    void bindsMatchTheProcedure();
    void typedBuyerBecomesCustomer();
    void typedNumberIsStoredWhole_data();
    void typedNumberIsStoredWhole();
    void saveWhileAddressSearchFails();
    void charges_data();
    void charges();
    void notPrintedPurchase();
    void chargeCheckedWithTheDeal_data();
    void chargeCheckedWithTheDeal();
    void refusalSaysWhy();
    void notifications_data();
    void notifications();
    void warrantyOffers_data();
    void warrantyOffers();
    void preparedDetails();
    void boughtCar();

private:
    // Inserts one presented car for ZW01 and returns its generated GoodNo; keys in values replace
    // the matching defaults, so callers change only what their case needs.
    int car(const QVariantHash &values = {});
    // Save of the sale report: message refuses it (empty: the question, answered no); the car stays
    // presented.
    void saveStoresNothing(const QString &message);
    // Reads the car the same way the ledger search does, with every column as a string, for
    // SetUpDeal.
    QHash<QString, QString> ledgerRow(int goodNo);
    // Builds a fresh window for the test dealer and replaces any earlier one held in m_sale.
    TFrmSale *open(SaleMode mode, int goodNo);
    void fillBuyer();
    // Finds a child of the open sale window by object name and type; it yields null when no window
    // is open or the name or type does not match.
    template<class T> T *c(const char *name) const { return m_sale->findChild<T *>(QLatin1String(name)); }
    // Runs a scalar query on the admin connection and returns its first value as a string.
    QString one(const QString &sql, const QVariantHash &binds = {});
    // The dealer's association, contract-number feature and complex, in the context and in its
    // dealer row (the sale procedure charges by the row).
    void dealerProfile(const QString &govNo, bool conNoYN, const QString &danjiNo);
    // Returns the paths of the service requests recorded since init cleared them, in the order
    // they were sent.
    QStringList paths() const;

    // Test data use the ZW prefix throughout (shop numbers ZW01 to ZW03, buyer names such as
    // ZW신규), matching the pattern handed to the fixture here.
    RecordWindowFixture m_fx{{.like = QStringLiteral("ZW%")}};
    MainWindowFixture m_main;
    // The window under test; it is reset in cleanup before the main window it was created with.
    std::unique_ptr<TFrmSale> m_sale;
};

namespace {
// The test dealer's own shop, logged in by init and owning every car made by car().
const QString kShop = QStringLiteral("ZW01");
// A second dealer in business, used as the other dealership in the out-shop lookups.
const QString kOther = QStringLiteral("ZW02");
// A dealer whose state is 폐업; the lookup of other dealerships must not find it.
const QString kClosed = QStringLiteral("ZW03");
// The presented car's plate, checked again in the point ledger and in boughtCar's state strings.
const QString kPlate = QStringLiteral("77가7701");

// Delivers a focus-out event straight to the widget without moving focus, so the widget's exit
// handling runs (the name lookup, the address search) while the test still controls where focus
// is.
void exitFrom(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

} // namespace

// Any failure to reach the databases skips the whole suite with the reason; central = true also
// opens the central connection that allEmployees and warrantyOffers write to.
void TestSale::initTestCase()
{
    QString why;
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    // The web services must be running before any test, because saves post notifications and the
    // address box searches through them.
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
}

void TestSale::cleanupTestCase()
{
    m_fx.services.stop();
}

void TestSale::init()
{
    // Every test starts from a reset context so dealer fields changed by an earlier case do not
    // carry over.
    ResetContext();
    // Points the two warranty partners at test hosts; warrantyOffers expects exactly these
    // addresses among the opened pages.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("warranty_partner"),
                        QStringLiteral("http://warranty.test"));
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("other_partner"),
                        QStringLiteral("https://partner.test/"));
    m_fx.services.applyToConfig();
    // An empty scenario gives the services their default answers; tests that need a failure or a
    // result count set their own.
    QVERIFY(m_fx.services.setScenario({}));
    TestDealer::dealer().shopName = QStringLiteral("시험상사ZW01");
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    // The program id is written into the usage log, and pickedCustomer counts log rows with PC-ZW.
    gPrgID = QStringLiteral("PC-ZW");
    // The dealer's default agency fee; setUp and registrationMethod expect 33000 in RegiCommi.
    TestDealer::dealer().regiCommi = 33000;
    QVERIFY(TestDealer::login({.shop = kShop}));
    // Three dealers share complex 01, and only ZW03 is closed, so the out-shop lookup can prove
    // closed dealers are left out.
    for (const auto &[shop, state] : {std::pair{kShop, "영업"}, {kOther, "영업"}, {kClosed, "폐업"}}) {
        m_fx.addDealer(shop, {{"DanjiNo", "01"},
                              {"State", QString::fromUtf8(state)},
                              {"ShopName", QStringLiteral("시험상사") + shop},
                              {"Area", QStringLiteral("지역") + shop}});
    }
    // Customer number -1 is the dealership itself. A purchase fills the buyer from this row (법인
    // and the decrypted number), and boughtCar removes it to force a refusal.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"),
                         {{"GovNo", "80"},
                          {"ShopNo", kShop},
                          {"CustomNo", -1},
                          {"CustomName", "시험상사ZW01"},
                          {"CustomGbn", "법인"},
                          {"JuminNo", EncryptText(QStringLiteral("110111-1234567"))},
                          {"Tel", "02-100-0001"},
                          {"Zip", "07501"},
                          {"ZipAddr", "서울 강서구 중앙로 1"},
                          {"Addr", "1층"}});
    m_main.make();
    // Staff 김사원 and 이과장 with numbers 7 and 8; the car's ShowEmpNo 8 makes 이과장 the preselected
    // employee.
    m_main.setStaff({QStringLiteral("김사원"), QStringLiteral("이과장")},
                    {QStringLiteral("7"), QStringLiteral("8")});
    // Drops the requests made during set-up, so paths() and the empty-request checks see only the
    // test's own traffic.
    m_fx.services.clearRequests();
}

void TestSale::cleanup()
{
    // The window goes first, then the main window, then every row the fixture inserted.
    m_sale.reset();
    m_main.reset();
    m_fx.removeRows();
    // Prepared detail rows are inserted by hand in preparedDetails, outside the fixture, so they
    // are deleted here by their ZW buyer name.
    if (m_fx.admin)
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("DELETE FROM TBL_JH_DemoMaster_Detail_Imsi WHERE BuyName LIKE 'ZW%'"));
    delete DM;
    DM = nullptr;
}

// A car presented by a customer of the test dealer.
int TestSale::car(const QVariantHash &values)
{
    // Defaults give a car presented on behalf of a customer (SaleGbn 고객) at ShowAmt 15,000,000.
    // That amount is the base of every margin and purchase amount checked below: 16,000,000 sold
    // gives a 1,000,000 margin.
    QVariantHash row = {{"GovNo", TestDealer::dealer().govNo},
                        {"ShopNo", kShop},
                        {"BaseNo", 7701},
                        {"State", "제시(고객)"},
                        {"OldCarNo", kPlate},
                        {"FrameNo", "KMHZW000000007701"},
                        {"JesiModelName", "시험차"},
                        {"CarType", "ZW-20"},
                        {"FirstDay", "20210301"},
                        {"YYMM", "2021"},
                        {"Km", "32000"},
                        {"ShowDay", "20250301"},
                        {"ShowEmpNo", 8},
                        {"ShowEmpName", "이과장"},
                        {"ShowAmt", "15000000"},
                        {"SaleGbn", "고객"},
                        {"SaleName", "박위탁"}};
    // Overrides replace defaults key by key, and unknown keys such as DemoNo or SaleNo are simply
    // added to the row.
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), row)
        .value(QStringLiteral("GoodNo"))
        .toInt();
}

// The car's row as the ledger's search gives it, with its computed deal kind.
QHash<QString, QString> TestSale::ledgerRow(int goodNo)
{
    // The computed RegGbn follows SaleGbn: 고객 gives 알선위탁 and anything else gives 매매. setUp and
    // boughtCar check that the window shows this value.
    SqlQuery q(
        *m_fx.admin,
        QStringLiteral("SELECT A.*, CASE WHEN A.SaleGbn = '고객' THEN '알선위탁' ELSE '매매' END AS RegGbn"
                       " FROM V_SaleShop A WHERE A.GoodNo = :G"),
        {{"G", goodNo}});
    q.open();
    QHash<QString, QString> row;
    // Every field is converted to a string, so nulls and numbers reach SetUpDeal as text.
    for (int i = 0; i < q.fieldCount(); ++i)
        row.insert(q.fieldNames().at(i), q.str(i));
    return row;
}

void TestSale::saveStoresNothing(const QString &message)
{
    {
        // The script lives only for this one click; an empty message means the save got through
        // every check and the confirmation was answered no.
        MessageScript script;
        if (message.isEmpty())
            script.expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrNo);
        else
            script.expect(message);
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 0);
    // The check selects by shop rather than by GoodNo, so it holds only when the test made a
    // single car.
    QCOMPARE(one(QStringLiteral("SELECT State FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
             QStringLiteral("제시(고객)"));
}

TFrmSale *TestSale::open(SaleMode mode, int goodNo)
{
    // Assigning a new window destroys the previous one, so tests that reopen a car get a fresh
    // window.
    m_sale = std::make_unique<TFrmSale>(TestDealer::dealer(), m_main.get());
    // The deal is set up from the ledger row before show(), so the first paint already has the
    // mode's layout and values.
    m_sale->SetUpDeal(mode, ledgerRow(goodNo));
    m_sale->show();
    return m_sale.get();
}

QString TestSale::one(const QString &sql, const QVariantHash &binds)
{
    return TestDb::scalar(*m_fx.admin, sql, binds).toString();
}

QStringList TestSale::paths() const
{
    QStringList out;
    for (const QJsonObject &r : m_fx.services.requests())
        out << r.value(QStringLiteral("path")).toString();
    return out;
}

// A buyer picked earlier, so that the save needs no customer of its own.
void TestSale::fillBuyer()
{
    // A customer number is set so that the save finds an existing buyer and creates no customer.
    // typedBuyerBecomesCustomer clears it to get a new customer.
    c<QLineEdit>("BuyCustomerNo")->setText(QStringLiteral("901"));
    c<QLineEdit>("BuyName")->setText(QStringLiteral("최구매"));
    c<MaskEdit>("BuyJumin")->setText(QStringLiteral("8001011234567"));
    c<QLineEdit>("BuyTel")->setText(QStringLiteral("010-1234-5678"));
    c<QLineEdit>("BuyZipaddr")->setText(QStringLiteral("서울 양천구 목동로 2"));
    // Down payment 1,000,000 plus balance 15,000,000 makes 16,000,000.
    c<QLineEdit>("ConPay")->setText(QStringLiteral("1000000"));
    c<QLineEdit>("LastPay")->setText(QStringLiteral("15000000"));
    // Setting the text does not recompute the sum; the End key's key-up does, so SaleAmt becomes
    // 16,000,000 here.
    QTest::keyClick(c<QLineEdit>("LastPay"), Qt::Key_End);
}

// --- set-up ---

void TestSale::setUp_data()
{
    // One row per mode and association: mode is the SaleMode as an int, and the remaining columns
    // are the expected layout and which groups are shown.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("saleGbn");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("saleGroups");
    QTest::addColumn<bool>("margin");
    QTest::addColumn<bool>("notPrintedBox");
    QTest::addColumn<bool>("conNoEnabled");
    QTest::addColumn<bool>("balance");
    const int sale = int(SaleMode::SaleReport);
    const int purchase = int(SaleMode::DealerPurchase);
    // A brokered car (고객) hides the margin group, and association 80 with contract numbers enables
    // ConNo and shows no balance.
    QTest::newRow("sale, brokered, 80 with numbers")
        << sale << "80" << true << "고객" << 605 << true << false << false << true << false;
    // A trade car (상사) shows the margin. Without contract numbers, ConNo is disabled and the
    // caption shows the point balance instead of the hint.
    QTest::newRow("sale, trade, 80 without numbers")
        << sale << "80" << false << "상사" << 605 << true << true << false << false << true;
    QTest::newRow("sale, 10") << sale << "10" << false << "고객" << 605 << true << false << false << false
                              << true;
    QTest::newRow("sale, 16") << sale << "16" << false << "고객" << 605 << true << false << false << true
                              << false;
    QTest::newRow("sale, 14 without numbers")
        << sale << "14" << false << "고객" << 605 << true << false << false << false << true;
    // A purchase shrinks the window from 605 to 486, hides the sale groups and shows the
    // not-printed box.
    QTest::newRow("purchase, 80 with numbers")
        << purchase << "80" << true << "고객" << 486 << false << false << true << true << false;
    QTest::newRow("purchase, 13") << purchase << "13" << false << "고객" << 486 << false << false << false
                                  << true << true;
    QTest::newRow("purchase, 45") << purchase << "45" << false << "고객" << 486 << false << false << true
                                  << false << false;
}

void TestSale::setUp()
{
    QFETCH(int, mode);
    QFETCH(QString, govNo);
    QFETCH(bool, conNoYN);
    QFETCH(QString, saleGbn);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = conNoYN;
    // A balance of 12,345 points; rows whose balance column is true expect it in the caption,
    // formatted with a thousands separator.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_Point"),
        {{"ShopNo", kShop}, {"AmtGbn", "충전"}, {"PrgGbn", "충전"}, {"Point", 12345}, {"TotalPoint", 12345}});
    // A register log row of another shop for the same VIN; its YYMM 2020, not the car's 2021, is
    // expected in wYYMM.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_WonbuRec"), {{"ShopNo", kOther},
                                                             {"Vin", "KMHZW000000007701"},
                                                             {"YYMM", "2020"},
                                                             {"InDate", "2025-01-01 10:00:00"}});
    // SaleAmt "0" on the car lets the sale mode keep 0 while the purchase mode replaces it with
    // the presented 15,000,000.
    const int goodNo = car({{"SaleGbn", saleGbn}, {"SaleAmt", "0"}});
    const bool purchase = mode == int(SaleMode::DealerPurchase);
    TFrmSale *w = open(SaleMode(mode), goodNo);
    QCOMPARE(w->Mode(), SaleMode(mode));
    QTEST(w->height(), "height");
    QCOMPARE(c<QLabel>("LSale")->text(),
             purchase ? QStringLiteral("[상사매입]") : QStringLiteral("[매도신고]"));
    QCOMPARE(c<QPushButton>("BtnSave")->text(),
             purchase ? QStringLiteral("상사매입처리") : QStringLiteral("매도신고(저장)"));
    QCOMPARE(c<QLabel>("LSaleAmt")->text(),
             purchase ? QStringLiteral("매입금액") : QStringLiteral("매도금액"));
    QCOMPARE(c<QGroupBox>("GBBuy")->isEnabled(), !purchase);
    // Each of the four sale groups must match the same saleGroups flag.
    for (const char *group : {"GBBuyEmp", "GBPay", "GBCommi", "GBManage"})
        QTEST(!c<QWidget>(group)->isHidden(), "saleGroups");
    QTEST(!c<QWidget>("GBMarjin")->isHidden(), "margin");
    QTEST(!c<QWidget>("CBConPrt")->isHidden(), "notPrintedBox");
    QTEST(c<QWidget>("ConNo")->isEnabled(), "conNoEnabled");
    QFETCH(bool, balance);
    // The caption shows either the balance or the digits-only hint, never both.
    QCOMPARE(c<CaptionPanel>("PCaption")->text(),
             balance ? QStringLiteral("[ 잔여포인트 : 12,345 ]")
                     : QStringLiteral("※ 계약서, 성능번호는 숫자만 입력하세요"));
    // Association 14 pays a brokering fee only.
    QCOMPARE(c<QWidget>("SaleCommi")->isHidden(), govNo == QLatin1String("14"));
    QCOMPARE(c<QLabel>("LBuyCommi")->text(),
             govNo == QLatin1String("14") ? QStringLiteral("알선수수료") : QStringLiteral("매수인수수료"));
    // The row's values, the employee of the presentation and the model year of the register log.
    QCOMPARE(c<MaskEdit>("ShowDay")->text(), QStringLiteral("2025-03-01"));
    QCOMPARE(c<QLineEdit>("BaseNo")->text(), QStringLiteral("7701"));
    QCOMPARE(c<QLineEdit>("SaleName")->text(), QStringLiteral("박위탁"));
    QCOMPARE(c<QLineEdit>("RegGbn")->text(),
             saleGbn == QStringLiteral("상사") ? QStringLiteral("매매") : QStringLiteral("알선위탁"));
    QCOMPARE(c<ComboBox>("SaleEmpName")->currentText(), QStringLiteral("이과장"));
    QCOMPARE(c<ComboBox>("SaleEmpNo")->currentText(), QStringLiteral("8"));
    // The model year comes from the register log row seeded above, even though it belongs to
    // another shop.
    QCOMPARE(c<QLineEdit>("wYYMM")->text(), QStringLiteral("2020"));
    QCOMPARE(c<RadioGroup>("RegiGbn")->selectedText(), QStringLiteral("등록대행"));
    QCOMPARE(c<QLineEdit>("BuyGbn")->text(), purchase ? QStringLiteral("상사") : QStringLiteral("고객"));
    // A purchase is made at the presented amount, by the dealership itself.
    QCOMPARE(GetControlValue(c<QWidget>("SaleAmt")),
             purchase ? QStringLiteral("15000000") : QStringLiteral("0"));
    // In a purchase the whole presented amount becomes the down payment, and the buyer becomes
    // customer -1 from init.
    QCOMPARE(GetControlValue(c<QWidget>("ConPay")), purchase ? QStringLiteral("15000000") : QString());
    QCOMPARE(c<QLineEdit>("BuyCustomerNo")->text(), purchase ? QStringLiteral("-1") : QString());
    QCOMPARE(c<QLineEdit>("BuyName")->text(), purchase ? QStringLiteral("시험상사ZW01") : QString());
    QCOMPARE(c<MaskEdit>("BuyJumin")->text(),
             purchase ? QStringLiteral("110111-1234567") : QStringLiteral("-"));
    QCOMPARE(c<ComboBox>("BuyCustomerGbn")->currentText(),
             purchase ? QStringLiteral("법인") : QStringLiteral("개인"));
    QCOMPARE(c<QLineEdit>("BuyCustomerGbnTmp")->text(), purchase ? QStringLiteral("법인") : QString());
    // A purchase clears the agency fee, while a sale takes the dealer's 33000.
    QCOMPARE(GetControlValue(c<QWidget>("RegiCommi")), purchase ? QString() : QStringLiteral("33000"));
}

void TestSale::conNoMask_data()
{
    // typed is what the clerk enters, shown is the masked text and value is what GetControlValue
    // returns.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    // For 80, the text keeps a fixed leading part that the value drops. The ninth typed digit
    // falls off, so 234567891 keeps 23456789.
    QTest::newRow("80") << "80"
                        << "234567891"
                        << "61-23456789"
                        << "23456789";
    // Each association's mask has a digit limit: 6 for 14, 7 for 16 and 99, 8 for 13 and 10 for
    // 55. One more digit than the limit is typed each time, to show it is dropped.
    QTest::newRow("14") << "14"
                        << "1234567"
                        << "123456"
                        << "123456";
    QTest::newRow("16") << "16"
                        << "12345678"
                        << "1234567"
                        << "1234567";
    QTest::newRow("99") << "99"
                        << "12345678"
                        << "1234567"
                        << "1234567";
    QTest::newRow("13") << "13"
                        << "123456789"
                        << "12345678"
                        << "12345678";
    QTest::newRow("55") << "55"
                        << "12345678901"
                        << "1234567890"
                        << "1234567890";
}

void TestSale::conNoMask()
{
    QFETCH(QString, govNo);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = true;
    open(SaleMode::SaleReport, car());
    auto *conNo = c<MaskEdit>("ConNo");
    QVERIFY(conNo->isEnabled());
    // Typing starts at position 0 of the mask, so the digits fill its fields from the left.
    conNo->setFocus();
    conNo->setCursorPosition(0);
    QFETCH(QString, typed);
    // A trailing letter is typed as well, to show that the mask refuses non-digits.
    QTest::keyClicks(conNo, typed + QStringLiteral("x"));
    QTEST(conNo->text(), "shown");
    QTEST(GetControlValue(conNo), "value");
    // The contract number is asked for, except in association 55.
    QCOMPARE(Controls::isMarkerColor(Controls::color(conNo)), govNo != QLatin1String("55"));
    // Association 16 knows only two buyer kinds.
    QCOMPARE(c<ComboBox>("BuyCustomerGbn")->count(), govNo == QLatin1String("16") ? 2 : 4);
}

void TestSale::buyerKinds()
{
    open(SaleMode::SaleReport, car());
    auto *kind = c<ComboBox>("BuyCustomerGbn");
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the window
    // reacts only to the activated signal, as it would to a user's pick.
    const auto choose = [kind](int index) {
        kind->setCurrentIndex(index);
        emit kind->activated(index);
    };
    const auto required = [this](const char *name) {
        return Controls::isMarkerColor(Controls::color(c<QWidget>(name)));
    };
    c<QLineEdit>("BuyName")->setText(QStringLiteral("입력자"));
    // Index 2 fills the name with 폐차 and drops the required marker from every buyer input and from
    // ConNo.
    choose(2);
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QStringLiteral("폐차"));
    for (const char *name : {"BuyName", "BuyJumin", "BuyTel", "BuyZipaddr", "ConNo"})
        QVERIFY2(!required(name), name);
    choose(1);
    QCOMPARE(c<QLabel>("LJumin")->text(), QStringLiteral("법인번호"));
    // Back at index 0 the name that index 2 filled in is cleared, and all five inputs are required
    // again.
    choose(0);
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QString());
    QCOMPARE(c<QLabel>("LJumin")->text(), QStringLiteral("주민번호"));
    for (const char *name : {"BuyName", "BuyJumin", "BuyTel", "BuyZipaddr", "ConNo"})
        QVERIFY2(required(name), name);
    // A business number has its own mask.
    c<QCheckBox>("CBJumin")->click();
    QCOMPARE(c<MaskEdit>("BuyJumin")->editMask(), QStringLiteral("###-##-#####;1;_"));
    QCOMPARE(c<QLabel>("LJumin")->text(), QStringLiteral("사업번호"));
}

// "본인이전" drops the agency fee and adds the buyer's terms, unless a dealer buys; "등록대행" puts the
// dealer's fee back.
void TestSale::registrationMethod()
{
    open(SaleMode::SaleReport, car());
    auto *method = c<RadioGroup>("RegiGbn");
    // A fee typed by hand and some special terms, to show that both get replaced.
    c<QLineEdit>("RegiCommi")->setText(QStringLiteral("50000"));
    c<QWidget>("SpcInfo")->setProperty("plainText", QStringLiteral("특약"));
    // Button 1 is 본인이전 and button 0 is 등록대행, as the comment above the method describes.
    method->button(1)->click();
    QCOMPARE(GetControlValue(c<QWidget>("RegiCommi")), QStringLiteral("0"));
    QCOMPARE(GetControlValue(c<QWidget>("SpcInfo")),
             QStringLiteral("매수인이 직접등록하므로 이후 발생하는 모든 책임은 매수인에게 있음"));
    method->button(0)->click();
    // Going back restores the dealer's own fee of 33000, not the 50000 typed before.
    QCOMPARE(GetControlValue(c<QWidget>("RegiCommi")), QStringLiteral("33000"));
    QCOMPARE(GetControlValue(c<QWidget>("SpcInfo")), QString());
    // A dealer buying registers itself and keeps the fee as typed.
    c<QLineEdit>("BuyGbn")->setText(QStringLiteral("상사"));
    c<QLineEdit>("RegiCommi")->setText(QStringLiteral("50000"));
    method->button(1)->click();
    QCOMPARE(GetControlValue(c<QWidget>("RegiCommi")), QStringLiteral("50000"));
    QCOMPARE(GetControlValue(c<QWidget>("SpcInfo")), QString());
}

// --- picks ---

void TestSale::pickedCustomer()
{
    // A business customer: its number has the 3-2-5 business form, so the pick must tick CBJumin
    // and switch the label.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"),
                         {{"GovNo", "80"},
                          {"ShopNo", kShop},
                          {"CustomNo", 41},
                          {"CustomName", "사업자고객"},
                          {"CustomGbn", "법인"},
                          {"JuminNo", EncryptText(QStringLiteral("123-45-67890"))},
                          {"Tel", "010-4100-0041"},
                          {"Zip", "04501"},
                          {"ZipAddr", "서울 중구 세종대로 3"},
                          {"Addr", "10층"},
                          {"LawCode", "1114010100"}});
    open(SaleMode::SaleReport, car());
    c<QLineEdit>("BuyName")->setText(QStringLiteral("사업자"));
    // The returned helper is held until the end of the function, while the lookups below open
    // their lists.
    const auto pick = PickCurrentRow();
    // Pressing the name label searches customers by the typed 사업자 and fills every buyer input from
    // the chosen row.
    QTest::mousePress(c<QLabel>("LBuyName"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("BuyCustomerNo")->text(), QStringLiteral("41"));
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QStringLiteral("사업자고객"));
    QCOMPARE(c<ComboBox>("BuyCustomerGbn")->currentText(), QStringLiteral("법인"));
    QVERIFY(c<QCheckBox>("CBJumin")->isChecked());
    QCOMPARE(c<QLabel>("LJumin")->text(), QStringLiteral("사업번호"));
    QCOMPARE(c<MaskEdit>("BuyJumin")->text(), QStringLiteral("123-45-67890"));
    QCOMPARE(c<QLineEdit>("BuyTel")->text(), QStringLiteral("010-4100-0041"));
    QCOMPARE(c<QLineEdit>("BuyZip")->text(), QStringLiteral("04501"));
    QCOMPARE(c<QLineEdit>("BuyZipaddr")->text(), QStringLiteral("서울 중구 세종대로 3"));
    QCOMPARE(c<QLineEdit>("BuyAddr")->text(), QStringLiteral("10층"));
    QCOMPARE(c<QLineEdit>("BuyLawCode")->text(), QStringLiteral("1114010100"));
    // A successful lookup writes one usage-log row under the screen 매도신고 and the program id set in
    // init.
    QCOMPARE(one(QStringLiteral(
                     "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND ScreenName = '매도신고'"
                     " AND ActionName = '고객조회' AND PrgID = 'PC-ZW'"),
                 {{"S", kShop}}),
             QStringLiteral("1"));
    // A name nobody has is a new customer.
    c<QLineEdit>("BuyName")->setText(QStringLiteral("없는고객"));
    // The exit lookup runs only for edited text, so the test marks the name as modified after
    // setText.
    c<QLineEdit>("BuyName")->setModified(true);
    {
        MessageScript script;
        script.expect(QStringLiteral("처음 등록하는 고객입니다."));
        exitFrom(c<QLineEdit>("BuyName"));
    }
    // An unknown name clears any customer number, so the save will create a new customer.
    QCOMPARE(c<QLineEdit>("BuyCustomerNo")->text(), QString());
    // The dealership buying for itself picks nobody.
    c<QLineEdit>("BuyCustomerNo")->setText(QStringLiteral("-1"));
    QTest::mousePress(c<QLabel>("LBuyName"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QStringLiteral("없는고객"));
}

void TestSale::databaseErrorAfterAPickIsShown()
{
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"), {{"GovNo", "80"},
                                                           {"ShopNo", kShop},
                                                           {"CustomNo", 42},
                                                           {"CustomName", "오류고객"},
                                                           {"CustomGbn", "개인"}});
    open(SaleMode::SaleReport, car());
    // The usage log refuses an address longer than its column: the window says so and stays usable.
    gOutIP = QString(60, QLatin1Char('9'));
    c<QLineEdit>("BuyName")->setText(QStringLiteral("오류고객"));
    const auto pick = PickCurrentRow();
    {
        MessageScript script;
        // The expected message only has to contain the column name, so the test does not depend on
        // the database's exact error wording.
        script.expect(QStringLiteral("OutIP"));
        QTest::mousePress(c<QLabel>("LBuyName"), Qt::LeftButton);
    }
    QVERIFY(m_sale->isVisible());
    // The failed insert leaves no log row, and the window stays open.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"), {{"S", kShop}}),
             QStringLiteral("0"));
}

void TestSale::otherDealerAndEmployee()
{
    // Both employees work at ZW02, but only number 5 has the job 알선.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", kOther},
                                                             {"EmpNo", 5},
                                                             {"GovNo", "80"},
                                                             {"EmpName", "알선사원"},
                                                             {"EmpJob", "알선"},
                                                             {"MobileNum", "010-5000-0005"},
                                                             {"LicenseNo", "L-5"}});
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_Employee"),
        {{"ShopNo", kOther}, {"EmpNo", 6}, {"GovNo", "80"}, {"EmpName", "알선없는사원"}, {"EmpJob", "매매"}});
    open(SaleMode::SaleReport, car());
    // Employees need their dealership first.
    {
        MessageScript script;
        script.expect(QStringLiteral("타상사를 먼저 조회 하세요.."));
        QTest::mouseClick(c<QLabel>("LOutEmp"), Qt::LeftButton);
    }
    // Only dealers in business are found: the closed one is not.
    auto *shop = c<QLineEdit>("OutShopName");
    shop->setText(QStringLiteral("시험상사ZW03"));
    shop->setModified(true);
    {
        MessageScript script;
        script.expect(QStringLiteral("상사명이 바르지 않습니다"));
        exitFrom(shop);
    }
    // The closed dealer's name is refused and cleared from the box.
    QCOMPARE(shop->text(), QString());
    shop->setText(QStringLiteral("시험상사ZW02"));
    QTest::mousePress(c<QLabel>("LOutShop"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("OutShopNo")->text(), kOther);
    QCOMPARE(shop->text(), QStringLiteral("시험상사ZW02"));
    // The info line joins area, complex short name and shop name with slashes; the short name is
    // read from V_Shop rather than written out.
    QCOMPARE(c<MemoEdit>("OutSaleInfo")->text(),
             QStringLiteral("지역ZW02/") +
                 one(QStringLiteral("SELECT ShortName FROM V_Shop WHERE ShopNo = :S"), {{"S", kOther}}) +
                 QStringLiteral("/시험상사ZW02"));
    // Its brokering employees only.
    auto *emp = c<QLineEdit>("OutEmpName");
    emp->setText(QStringLiteral("없는사원"));
    emp->setModified(true);
    {
        MessageScript script;
        script.expect(QStringLiteral("사원이 존재 하지 않습니다."));
        exitFrom(emp);
    }
    // The search text also matches the start of 알선없는사원's name. Only number 5 comes back, which
    // shows the job filter keeps out the 매매 employee.
    emp->setText(QStringLiteral("알선"));
    QTest::mouseClick(c<QLabel>("LOutEmp"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("OutEmpNo")->text(), QStringLiteral("5"));
    QCOMPARE(emp->text(), QStringLiteral("알선사원"));
    // The employee pick rewrites the info line with empty area, then name, license and mobile.
    QCOMPARE(c<MemoEdit>("OutSaleInfo")->text(), QStringLiteral("/알선사원/L-5/010-5000-0005"));
    QCOMPARE(c<RadioGroup>("RGOutShop")->selectedText(), QStringLiteral("타상사"));
}

void TestSale::allEmployees()
{
    // These rows go to the central database, which the all-employee search reads across
    // dealerships and complexes.
    TestDb::Rows central(*m_fx.central);
    central.insertRow(QStringLiteral("TBL_DanjiInfo"),
                      {{"GovNo", "80"}, {"DanjiNo", "ZW"}, {"ShortName", "시험단지"}});
    central.insertRow(QStringLiteral("TBL_ShopInfo"), {{"GovNo", "80"},
                                                       {"ShopNo", kOther},
                                                       {"DanjiNo", "ZW"},
                                                       {"ShopName", "시험상사ZW02"},
                                                       {"Area", "강서"}});
    central.insertRow(QStringLiteral("TBL_Employee"), {{"GovNo", "80"},
                                                       {"ShopNo", kOther},
                                                       {"EmpNo", 9},
                                                       {"DanjiNo", "ZW"},
                                                       {"EmpName", "전체조회사원"},
                                                       {"MobileNum", "010-9000-0009"},
                                                       {"LicenseNo", "L-9"},
                                                       {"LiEndDay", "29991231"}});
    open(SaleMode::SaleReport, car());
    {
        MessageScript script;
        script.expect(QStringLiteral("타상사사원명을 입력후 검색 하세요.."));
        // Searching with an empty box only asks for a name.
        QTest::mousePress(c<QLabel>("LOutShopSeek"), Qt::LeftButton);
    }
    c<QLineEdit>("OutEmpSeek")->setText(QStringLiteral("전체조회"));
    const auto pick = PickCurrentRow();
    // One press fills the dealership and the employee together. The info line then carries all six
    // parts: area, complex, shop, name, license and mobile.
    QTest::mousePress(c<QLabel>("LOutShopSeek"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("OutShopNo")->text(), kOther);
    QCOMPARE(c<QLineEdit>("OutShopName")->text(), QStringLiteral("시험상사ZW02"));
    QCOMPARE(c<QLineEdit>("OutEmpNo")->text(), QStringLiteral("9"));
    QCOMPARE(c<QLineEdit>("OutEmpName")->text(), QStringLiteral("전체조회사원"));
    QCOMPARE(c<MemoEdit>("OutSaleInfo")->text(),
             QStringLiteral("강서/시험단지/시험상사ZW02/전체조회사원/L-9/010-9000-0009"));
    QCOMPARE(c<RadioGroup>("RGOutShop")->itemIndex(), 1);
    c<QLineEdit>("OutEmpSeek")->setText(QStringLiteral("아무도없음"));
    {
        MessageScript script;
        script.expect(QStringLiteral("사원명이 바르지 않거나 존제하지 않습니다"));
        QTest::mousePress(c<QLabel>("LOutShopSeek"), Qt::LeftButton);
    }
    // A search that finds nobody shows a message and empties the search box.
    QCOMPARE(c<QLineEdit>("OutEmpSeek")->text(), QString());
}

// --- amounts ---

void TestSale::sums()
{
    // Runs once for a trade car and once for a brokered car, with a fresh window each time.
    for (const char *saleGbn : {"상사", "고객"}) {
        open(SaleMode::SaleReport, car({{"SaleGbn", QString::fromUtf8(saleGbn)}}));
        const bool trade = QString::fromUtf8(saleGbn) == QStringLiteral("상사");
        QTest::keyClicks(c<QLineEdit>("ConPay"), QStringLiteral("1000000"));
        // Typed commas are accepted: 1,000,000 + 2,000,000 + 13,500,000 = 16,500,000, stored as
        // plain digits and shown with separators.
        QTest::keyClicks(c<QLineEdit>("MidPay"), QStringLiteral("2,000,000"));
        QTest::keyClicks(c<QLineEdit>("LastPay"), QStringLiteral("13500000"));
        QCOMPARE(GetControlValue(c<QWidget>("SaleAmt")), QStringLiteral("16500000"));
        QCOMPARE(c<QLineEdit>("SaleAmt")->text(), QStringLiteral("16,500,000"));
        // Only a trade car has a margin: 16,500,000 - 15,000,000 presented = 1,500,000. A brokered
        // car leaves the margin empty.
        QCOMPARE(GetControlValue(c<QWidget>("Margin")), trade ? QStringLiteral("1500000") : QString());
        // Dropping the window before the next round keeps c() pointed at the new one.
        m_sale.reset();
    }
}

void TestSale::taxBasePriceLandsInDownPayment()
{
    open(SaleMode::SaleReport, car());
    fillBuyer();
    // Fills the price dialog and applies it. If the apply button cannot be clicked, the dialog is
    // rejected so that the test cannot hang on it.
    ModalHelper helper([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("CarPrice"))->setText(QStringLiteral("12,345,678"));
        if (!click(modal, "BtnApply"))
            static_cast<QDialog *>(modal)->reject();
    });
    QVERIFY(click(m_sale.get(), "PriceSeek"));
    QVERIFY(helper.ran());
    QCOMPARE(GetControlValue(c<QWidget>("ConPay")), QStringLiteral("12345678"));
    QCOMPARE(m_sale->focusWidget(), c<QWidget>("ConPay"));
    // The sale amount follows at the next key-up only.
    QCOMPARE(GetControlValue(c<QWidget>("SaleAmt")), QStringLiteral("16000000"));
    QTest::keyClick(c<QLineEdit>("ConPay"), Qt::Key_End);
    QCOMPARE(GetControlValue(c<QWidget>("SaleAmt")), QStringLiteral("27345678"));
}

void TestSale::addressSearch()
{
    open(SaleMode::SaleReport, car());
    // The address service answers with three results for this test.
    QVERIFY(m_fx.services.setScenario({{"juso", QJsonObject{{"totalCount", 3}}}}));
    auto *zipAddr = c<QLineEdit>("BuyZipaddr");
    zipAddr->setText(QStringLiteral("태평로1가"));
    zipAddr->setModified(true);
    PickedAddress picked;
    // The helper picks result 2 from the search list and copies what it chose into picked, so the
    // checks compare against the chosen row rather than fixed text.
    const ModalHelper helper = PickAddressRow(2, &picked);
    // Leaving the edited road address opens the search. The pick then fills the address, post code
    // and law code, and moves focus to the detail address.
    exitFrom(zipAddr);
    QVERIFY(helper.ran());
    QVERIFY(!picked.zipAddr.isEmpty());
    QCOMPARE(zipAddr->text(), picked.zipAddr);
    QCOMPARE(c<QLineEdit>("BuyZip")->text(), picked.zip);
    QCOMPARE(c<QLineEdit>("BuyLawCode")->text(), picked.lawCode);
    QCOMPARE(c<QLineEdit>("BuyAddr")->text(), picked.addr);
    QCOMPARE(m_sale->focusWidget(), c<QWidget>("BuyAddr"));
    // Leaving it unedited searches nothing and moves on.
    c<QLineEdit>("BuyTel")->setFocus();
    exitFrom(zipAddr);
    QCOMPARE(m_sale->focusWidget(), c<QWidget>("BuyAddr"));
}

void TestSale::keys()
{
    open(SaleMode::SaleReport, car());
    // Enter moves on like Tab; the caption's buttons keep to its right edge; Esc closes without a result.
    c<QLineEdit>("BuyTel")->setFocus();
    QTest::keyClick(c<QLineEdit>("BuyTel"), Qt::Key_Return);
    // The post code is filled by the search only.
    QCOMPARE(m_sale->focusWidget(), c<QWidget>("JusoSeek"));
    auto *caption = c<QWidget>("PCaption");
    // After narrowing the caption by 100 pixels, the buttons are laid out again from its right
    // edge: BtnExit ends 6 pixels short of the edge and BtnSave ends 4 pixels before BtnExit.
    caption->resize(caption->width() - 100, caption->height());
    QCOMPARE(c<QWidget>("BtnExit")->geometry().right() + 1, caption->width() - 6);
    QCOMPARE(c<QWidget>("BtnSave")->geometry().right() + 1, c<QWidget>("BtnExit")->x() - 4);
    QTest::keyClick(c<QLineEdit>("BuyTel"), Qt::Key_Escape);
    QVERIFY(!m_sale->isVisible());
    QCOMPARE(m_sale->result(), 0);
}

// --- save ---

void TestSale::bindsMatchTheProcedure()
{
    open(SaleMode::SaleReport, car());
    // PrepareSaleSave only fills the query's SQL and binds here; nothing is executed.
    SqlQuery q;
    m_sale->PrepareSaleSave(q);
    SqlQuery params(
        *m_fx.admin,
        QStringLiteral("SELECT PARAMETER_NAME FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA ="
                       " 'VXDATA' AND SPECIFIC_NAME = 'SP_JH_SaleSaveNew' ORDER BY ORDINAL_POSITION"));
    params.open();
    QStringList in;
    // Each procedure parameter name loses its first character and is lower-cased to match the
    // query's bind names.
    for (params.first(); !params.eof(); params.next())
        in << params.str(0).mid(1).toLower();
    QCOMPARE(in.size(), 56);
    // Order matters too: the window's binds must list all 56 procedure parameters in the
    // procedure's order.
    QCOMPARE(q.paramNames(), in);
}

void TestSale::conNoCheck_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("issued");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("plain");
    // The issued range is 1000 to 1999. 1500 inside it reaches the confirmation, and 2500 outside
    // it is refused.
    QTest::newRow("0") << "1500" << true << "하시겠습니까?" << false;
    QTest::newRow("-1") << "2500" << true << "계약서 번호를 정확히 입력하세요" << false;
    // 1234 is already used by another car, so the message lists that car's plate, sale number, day
    // and state. It is the only plain message and it ends with advice.
    QTest::newRow("-2") << "1234" << true
                        << "이미 사용하신 계약서 번호 입니다 !.\r\r차량번호 : 11사1234\r\r매도번호 : "
                           "77\r\r매 도 일 : 2025-02-01\r\r현재상태 : 미이전"
                        << true;
    // With no issued range at all, even 1500 is refused.
    QTest::newRow("-3") << "1500" << false << "계약서 발행 건수가 없습니다" << false;
}

void TestSale::conNoCheck()
{
    QFETCH(QString, number);
    QFETCH(bool, issued);
    TestDealer::dealer().govNo = QStringLiteral("99");
    TestDealer::dealer().conNoYN = true;
    if (issued)
        m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                             {{"GovNo", "99"}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 1999}});
    // The car that used 1234 earlier supplies the details quoted in the "-2" message.
    const int used = car({{"BaseNo", 7702},
                          {"OldCarNo", "11사1234"},
                          {"State", "미이전"},
                          {"SaleNo", 77},
                          {"SaleDay", "20250201"}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_UseConNo"),
                         {{"ShopNo", kShop}, {"ConNo", "1234"}, {"GoodNo", used}});
    open(SaleMode::SaleReport, car());
    fillBuyer();
    QTest::keyClicks(c<MaskEdit>("ConNo"), number);
    QFETCH(QString, message);
    QFETCH(bool, plain);
    {
        MessageScript script;
        // Every expected message is answered no, so even a valid number stops at the confirmation
        // and stores nothing.
        script.expect(message, mrNo);
        m_sale->BtnSaveClick();
        // The kind and tail of the last message tell a plain notice apart from a question.
        QCOMPARE(script.seen().last().kind == MessageRequest::Plain, plain);
        if (plain)
            QVERIFY(script.seen().last().text.endsWith(
                QStringLiteral("계약서 번호가 바르다면 조합으로 연락하세요")));
    }
    // A refused number is cleared for the next try; a valid one stays.
    const bool valid = message.contains(QStringLiteral("하시겠습니까"));
    // A refused number is cleared and focused for retyping, while a valid one keeps its digits.
    QCOMPARE(GetControlValue(c<QWidget>("ConNo")), valid ? number : QString());
    if (!valid)
        QCOMPARE(m_sale->focusWidget(), c<QWidget>("ConNo"));
    QVERIFY(m_sale->isVisible());
}

void TestSale::validationOrder_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row pairs a broken input with its message and with the control that should get focus. A
    // zero sale amount sends focus to the down payment, not to SaleAmt.
    QTest::newRow("contract number") << "ConNo"
                                     << "계약서 번호를 입력해 주세요..!"
                                     << "ConNo";
    QTest::newRow("sale amount") << "SaleAmt"
                                 << "매도금액을 입력하세요"
                                 << "ConPay";
    QTest::newRow("employee") << "SaleEmpName"
                              << "담당사원이 정상적으로 선택 되지 않았습니다."
                              << "SaleEmpName";
    QTest::newRow("dealership") << "RGOutShop"
                                << "자상사 타상사 선택 되지 않았습니다."
                                << "RGOutShop";
    QTest::newRow("name") << "BuyName"
                          << "매수인 성명을 입력해 주세요.."
                          << "BuyName";
    QTest::newRow("number") << "BuyJumin"
                            << "주민/법인번호를 입력해 주세요."
                            << "BuyJumin";
    QTest::newRow("telephone") << "BuyTel"
                               << "휴대전화번호를 입력해 주세요.."
                               << "BuyTel";
    QTest::newRow("address") << "BuyZipaddr"
                             << "매도인 주소를 입력해주세요.."
                             << "BuyZipaddr";
    QTest::newRow("contract day") << "ConDay"
                                  << "계약일을 입력해 주세요."
                                  << "ConDay";
}

void TestSale::validationOrder()
{
    QFETCH(QString, broken);
    TestDealer::dealer().govNo = QStringLiteral("16");
    // Association 16 with issued range 1000 to 1999, so the contract number 1001 typed below is
    // valid until the test breaks it.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", "16"}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 1999}});
    open(SaleMode::SaleReport, car());
    fillBuyer();
    QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    // Everything after the broken input is broken as well: the first check wins.
    const QStringList order = {"ConNo",    "SaleAmt", "SaleEmpName", "RGOutShop", "BuyName",
                               "BuyJumin", "BuyTel",  "BuyZipaddr",  "ConDay"};
    // The broken input and every input after it in the check order are emptied. For BuyTel, the
    // phone, address and contract day are all cleared, yet the phone's message must come first.
    for (qsizetype i = order.indexOf(broken); i < order.size(); ++i) {
        const QString name = order.at(i);
        if (name == QLatin1String("SaleAmt"))
            c<QLineEdit>("SaleAmt")->setText(QStringLiteral("0"));
        else if (name == QLatin1String("SaleEmpName"))
            c<ComboBox>("SaleEmpName")->setCurrentIndex(-1);
        else if (name == QLatin1String("RGOutShop"))
            c<RadioGroup>("RGOutShop")->setItemIndex(-1);
        else
            c<QLineEdit>(name.toLatin1().constData())->clear();
    }
    QFETCH(QString, message);
    {
        MessageScript script;
        script.expect(message);
        m_sale->BtnSaveClick();
    }
    QWidget *focus = m_sale->focusWidget();
    // Focus may sit on an internal child with no name or a qt_ name, so the walk climbs parents up
    // to the named control.
    while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
        focus = focus->parentWidget();
    QTEST(focus ? focus->objectName() : QString(), "focus");
    // No check failure may change the car's state.
    QCOMPARE(one(QStringLiteral("SELECT State FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
             QStringLiteral("제시(고객)"));
}

// kind is the buyer-kind index: 2 for 폐차 and 3 for 수출.
void TestSale::scrapAndExportSkip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("saleAmt");
    QTest::addColumn<QString>("message");
    // Neither asks for a contract number nor a dealership; a scrapped car needs no amount either.
    QTest::newRow("폐차") << 2 << "0"
                          << "성공적으로 저장 되었습니다";
    QTest::newRow("수출") << 3 << "16000000"
                          << "성공적으로 저장 되었습니다";
    QTest::newRow("수출 without amount") << 3 << "0"
                                         << "매도금액을 입력하세요";
}

void TestSale::scrapAndExportSkip()
{
    QFETCH(int, kind);
    QFETCH(QString, saleAmt);
    QFETCH(QString, message);
    TestDealer::dealer().conNoYN = true;
    open(SaleMode::SaleReport, car());
    auto *kinds = c<ComboBox>("BuyCustomerGbn");
    // The kind is chosen before fillBuyer because the pick of index 2 rewrites the buyer name.
    kinds->setCurrentIndex(kind);
    emit kinds->activated(kind);
    fillBuyer();
    c<QLineEdit>("SaleAmt")->setText(saleAmt);
    // No dealership choice and an empty contract number would each stop a normal sale; these kinds
    // must pass without them.
    c<RadioGroup>("RGOutShop")->setItemIndex(-1);
    QVERIFY(GetControlValue(c<QWidget>("ConNo")).isEmpty());
    const bool saved = message.startsWith(QStringLiteral("성공"));
    {
        MessageScript script;
        if (saved)
            script.expect(QStringLiteral("하시겠습니까?"), mrYes).expect(message);
        else
            script.expect(message);
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), saved ? 1 : 0);
    // The saved car keeps the kind text the combo box shows at that index.
    if (saved)
        QCOMPARE(one(QStringLiteral("SELECT BuyCustomerGbn FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                     {{"S", kShop}}),
                 c<ComboBox>("BuyCustomerGbn")->itemText(kind));
}

void TestSale::downPaymentZero_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("saved");
    // Association 13 saves a zero down payment, while association 80 asks for one.
    QTest::newRow("13") << "13" << true;
    QTest::newRow("80") << "80" << false;
}

void TestSale::downPaymentZero()
{
    QFETCH(QString, govNo);
    QFETCH(bool, saved);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = false;
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", govNo}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 1999}});
    open(SaleMode::SaleReport, car());
    fillBuyer();
    // The contract number is typed only where the association enables it.
    if (c<MaskEdit>("ConNo")->isEnabled())
        QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    c<QLineEdit>("ConPay")->setText(QStringLiteral("0"));
    QTest::keyClick(c<QLineEdit>("ConPay"), Qt::Key_End);
    {
        MessageScript script;
        if (saved)
            script.expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrYes)
                .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        else
            script.expect(QStringLiteral("계약금을 입력해 주세요."));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), saved ? 1 : 0);
    // A successful save moves the car from 제시(고객) to 미이전.
    QCOMPARE(one(QStringLiteral("SELECT State FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
             saved ? QStringLiteral("미이전") : QStringLiteral("제시(고객)"));
}

void TestSale::negativeAmountsRefused_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("message"); // empty: reaches the confirmation
    // Each message is the input's label followed by this shared tail.
    const QString below = QStringLiteral("에 0보다 작은 값은 입력할 수 없습니다.");
    QTest::newRow("middle payment") << "80"
                                    << "MidPay"
                                    << "중도금" + below;
    QTest::newRow("transfer cost") << "80"
                                   << "RegiAmt"
                                   << "이전등록비" + below;
    QTest::newRow("agency fee") << "80"
                                << "RegiCommi"
                                << "등록대행 수수료" + below;
    QTest::newRow("card") << "80"
                          << "CardAmt"
                          << "카드금액" + below;
    // Association 14 shows BuyCommi as 알선수수료, so its label appears in the message.
    QTest::newRow("14 brokerage fee") << "14"
                                      << "BuyCommi"
                                      << "알선수수료" + below;
    // With no negative input the save reaches the confirmation, which saveStoresNothing answers
    // no.
    QTest::newRow("none") << "80"
                          << ""
                          << "";
}

void TestSale::negativeAmountsRefused()
{
    QFETCH(QString, govNo);
    QFETCH(QString, control);
    QFETCH(QString, message);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = false;
    open(SaleMode::SaleReport, car());
    fillBuyer();
    if (!control.isEmpty())
        c<QLineEdit>(control.toLatin1().constData())->setText(QStringLiteral("-500,000"));
    saveStoresNothing(message);
}

void TestSale::contractDayNotAfterToday_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message"); // empty: reaches the confirmation
    // Today is pinned to 2025-03-14, so 20250315 is one day after today and is refused.
    QTest::newRow("contract tomorrow") << "ConDay"
                                       << "20250315"
                                       << "계약일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    // 20250230 is not a real date and gets its own message.
    QTest::newRow("contract not a date") << "ConDay"
                                         << "20250230"
                                         << "계약일에 올바른 날짜를 입력해 주세요.";
    QTest::newRow("contract today") << "ConDay"
                                    << "20250314"
                                    << "";
    // Later middle-payment, balance and hand-over days all reach the confirmation; only the
    // contract day is bounded by today.
    QTest::newRow("middle payment ahead") << "MidDay"
                                          << "20250415"
                                          << "";
    QTest::newRow("balance ahead") << "LastDay"
                                   << "20250515"
                                   << "";
    QTest::newRow("hand-over ahead") << "OwnMoveDay"
                                     << "20250515"
                                     << "";
}

void TestSale::contractDayNotAfterToday()
{
    QFETCH(QString, control);
    QFETCH(QString, day);
    QFETCH(QString, message);
    ClockPin pin(QDate(2025, 3, 14));
    TestDealer::dealer().conNoYN = false;
    open(SaleMode::SaleReport, car());
    fillBuyer();
    c<QLineEdit>(control.toLatin1().constData())->setText(day);
    saveStoresNothing(message);
}

void TestSale::typedBuyerBecomesCustomer()
{
    ClockPin pin(QDate(2025, 3, 14));
    TestDealer::dealer().conNoYN = true;
    // Issued range 10000000 to 10000999, so the eight-digit 10000123 typed below is valid for
    // association 80.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_ConNoIssue"),
        {{"GovNo", "80"}, {"ShopNo", kShop}, {"StartConNo", 10000000}, {"EndConNo", 10000999}});
    open(SaleMode::SaleReport, car({{"DemoNo", 7701}}));
    // The middle payment is set before fillBuyer, whose End key then sums 1,000,000 + 1,000 +
    // 15,000,000 = 16,001,000.
    c<QLineEdit>("MidPay")->setText(QStringLiteral("1,000"));
    fillBuyer();
    // Without a customer number the save creates the buyer as a new customer, with the typed post
    // code and law code.
    c<QLineEdit>("BuyCustomerNo")->clear();
    c<QLineEdit>("BuyZip")->setText(QStringLiteral("07900"));
    c<QLineEdit>("BuyLawCode")->setText(QStringLiteral("1147010100"));
    QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("10000123"));
    c<QLineEdit>("BuyCommi")->setText(QStringLiteral("200,000"));
    // Index 2 of the payment kind is stored as 현금+카드.
    c<RadioGroup>("SalePayGbn")->setItemIndex(2);
    // A non-numeric dealership number is stored as 0.
    c<QLineEdit>("OutShopNo")->setText(QStringLiteral("아님"));
    {
        MessageScript script;
        script.expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 1);
    QVERIFY(!m_sale->isVisible());
    SqlQuery rec(*m_fx.admin, QStringLiteral("SELECT * FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{"S", kShop}});
    rec.open();
    QCOMPARE(rec.recordCount(), 1);
    // The new customer must hold the buyer's name, the deal type 구매, the sale employee 8 and the
    // typed post code and law code.
    const QString customer =
        one(QStringLiteral("SELECT CustomNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomName = '최구매'"
                           " AND DealType = '구매' AND CustomGbn = '개인' AND EmpNo = 8"
                           " AND Zip = '07900' AND LawCode = '1147010100'"),
            {{"S", kShop}});
    QVERIFY(!customer.isEmpty());
    // The stored number is encrypted and, once decrypted, carries the dash the mask adds.
    QCOMPARE(DecryptText(
                 one(QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = :N"),
                     {{"S", kShop}, {"N", customer}})),
             QStringLiteral("800101-1234567"));
    QCOMPARE(rec.str("BuyCustomerNo"), customer);
    QCOMPARE(rec.str("State"), QStringLiteral("미이전"));
    QCOMPARE(rec.str("BuyGbn"), QStringLiteral("고객"));
    // The sale day is the database's own current date, while the contract and hand-over days take
    // the pinned date 20250314.
    QCOMPARE(rec.str("SaleDay"), one(QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")));
    QCOMPARE(DecryptText(rec.str("BuyJumin")), QStringLiteral("800101-1234567"));
    QCOMPARE(rec.str("SaleAmt"), QStringLiteral("16001000"));
    QCOMPARE(rec.str("MidPay"), QStringLiteral("1000"));
    QCOMPARE(rec.str("BuyCommi"), QStringLiteral("200000"));
    QCOMPARE(rec.str("SalePayGbn"), QStringLiteral("현금+카드"));
    QCOMPARE(rec.str("RegiGbn"), QStringLiteral("등록대행"));
    QCOMPARE(rec.str("RegiReason"), QStringLiteral("매매"));
    QCOMPARE(rec.str("RegiCommi"), QStringLiteral("33000"));
    QCOMPARE(rec.str("ConDay"), QStringLiteral("20250314"));
    QCOMPARE(rec.str("OwnMoveDay"), QStringLiteral("20250314"));
    QCOMPARE(rec.str("ConNo"), QStringLiteral("10000123"));
    QCOMPARE(rec.str("SaleEmpNo"), QStringLiteral("8"));
    QCOMPARE(rec.str("SaleEmpName"), QStringLiteral("이과장"));
    QCOMPARE(rec.str("OutShopNo"), QStringLiteral("0"));
    QCOMPARE(rec.str("RegGbn"), QStringLiteral("알선위탁"));
    // The used contract number is recorded once for the shop.
    QCOMPARE(
        one(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_UseConNo WHERE ShopNo = :S AND ConNo = '10000123'"),
            {{"S", kShop}}),
        QStringLiteral("1"));
    // Association 80 with contract numbers is not charged.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kShop}}),
             QStringLiteral("0"));
}

void TestSale::typedNumberIsStoredWhole_data()
{
    QTest::addColumn<bool>("business");
    // clickAt places the click at that percentage of the number box's width, at mid height.
    QTest::addColumn<int>("clickAt"); // percent of the box's width
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("resident number, clicked at its middle") << false << 50 << "9002021234567"
                                                            << "900202-1234567";
    QTest::newRow("resident number, clicked near its left") << false << 20 << "9002021234567"
                                                            << "900202-1234567";
    QTest::newRow("business number, clicked near its right") << true << 85 << "1234567890"
                                                             << "123-45-67890";
}

// A clerk types the buyer's name, clicks into the number box (the name's lookup runs on the way and
// finds nobody), types the number and saves: the record and the new customer hold the whole number.
void TestSale::typedNumberIsStoredWhole()
{
    QFETCH(bool, business);
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ClockPin pin(QDate(2025, 3, 14));
    TestDealer::dealer().conNoYN = true;
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_ConNoIssue"),
        {{"GovNo", "80"}, {"ShopNo", kShop}, {"StartConNo", 10000000}, {"EndConNo", 10000999}});
    open(SaleMode::SaleReport, car({{"DemoNo", 7701}}));
    // The window must be active so that the desk click and typing below reach it as real input
    // would.
    m_sale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_sale.get()));
    fillBuyer();
    // Customer number, name and number are emptied, so the save must create the customer from what
    // is typed next.
    c<QLineEdit>("BuyCustomerNo")->clear();
    c<QLineEdit>("BuyName")->clear();
    c<MaskEdit>("BuyJumin")->clear();
    QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("10000123"));
    if (business)
        QVERIFY(click(m_sale.get(), "CBJumin"));
    auto *jumin = c<MaskEdit>("BuyJumin");
    QCOMPARE(jumin->editMask().left(6), business ? QStringLiteral("###-##") : QStringLiteral("######"));
    c<QLineEdit>("BuyName")->setFocus();
    // The name is not what is typed here: set, as its typing leaves it.
    c<QLineEdit>("BuyName")->setText(QStringLiteral("ZW신규"));
    c<QLineEdit>("BuyName")->setModified(true);
    {
        MessageScript script;
        script.expect(QStringLiteral("처음 등록하는 고객입니다."));
        // The click into the number box takes focus from the name, which runs its lookup; the
        // lookup finds nobody and shows the new-customer message.
        QVERIFY(
            deskClick(m_sale.get(), "BuyJumin", QPoint(jumin->width() * clickAt / 100, jumin->height() / 2)));
    }
    // The window comes back to the front when the lookup's list closes, as the desk's manager does.
    m_sale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_sale.get()));
    QVERIFY(jumin->hasFocus());
    // Typed after the click, the number must fill the mask from its start wherever the click
    // landed, as the stored value shows.
    QTest::keyClicks(jumin, typed);
    {
        MessageScript script;
        script.expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        QVERIFY(click(m_sale.get(), "BtnSave"));
    }
    QCOMPARE(m_sale->result(), 1);
    // Both the car record and the new customer hold the whole formatted number.
    QCOMPARE(DecryptText(one(QStringLiteral("SELECT BuyJumin FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                             {{"S", kShop}})),
             stored);
    QCOMPARE(
        DecryptText(one(QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomName = "
                                       "'ZW신규'"),
                        {{"S", kShop}})),
        stored);
}

// The address service fails while the clerk clicks 저장 straight from a typed road address: the
// search the field's exit opens says so, and the same click saves, the address as typed.
void TestSale::saveWhileAddressSearchFails()
{
    ClockPin pin(QDate(2025, 3, 14));
    TestDealer::dealer().conNoYN = true;
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_ConNoIssue"),
        {{"GovNo", "80"}, {"ShopNo", kShop}, {"StartConNo", 10000000}, {"EndConNo", 10000999}});
    open(SaleMode::SaleReport, car({{"DemoNo", 7701}}));
    m_sale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_sale.get()));
    fillBuyer();
    QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("10000123"));
    // The address service now answers every search with HTTP 500.
    QVERIFY(m_fx.services.setScenario({{"juso", QJsonObject{{"status", 500}}}}));
    auto *zipAddr = c<QLineEdit>("BuyZipaddr");
    zipAddr->setFocus();
    zipAddr->setText(QStringLiteral("목동로 2"));
    zipAddr->setModified(true);
    // Only the address dialog is handled: it waits until the dialog reports the failure, then
    // closes it. Message boxes go through the MessageScript instead.
    ModalHelper closeSearch([](QWidget *modal) {
        auto *juso = qobject_cast<TFrmJuso *>(modal);
        if (!juso)
            return;
        QTRY_VERIFY(juso->searchFailed());
        QVERIFY(click(juso, "BtnExit"));
    });
    {
        MessageScript script;
        // The order is the search failure first, then the confirmation, then success: the one
        // click first leaves the address box and then saves.
        script.expect(QStringLiteral("주소를 검색할수 없습니다"))
            .expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        // The failed request is logged as an info message; it is declared as expected so that the
        // test does not fail on it.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                            "^web: address search: https?://[^ ?]+/juso\\.php: .*HTTP 500")));
        QVERIFY(deskClick(m_sale.get(), "BtnSave"));
        // The save finishes only after the search dialog closes, so the result is polled.
        QTRY_COMPARE(m_sale->result(), 1);
    }
    QVERIFY(closeSearch.ran());
    // The unsearched address is stored exactly as typed.
    QCOMPARE(
        one(QStringLiteral("SELECT BuyZipAddr FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
        QStringLiteral("목동로 2"));
}

void TestSale::charges_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<int>("kind");
    // points is the expected charge, where 0 means no use row is written. Rows vary association,
    // contract numbers, complex and buyer kind.
    QTest::addColumn<int>("points");
    QTest::newRow("55 개인") << "55" << false << "01" << 0 << 600;
    QTest::newRow("12 수출") << "12" << false << "01" << 3 << 1400;
    QTest::newRow("10 법인") << "10" << false << "01" << 1 << 2000;
    QTest::newRow("10 폐차") << "10" << false << "01" << 2 << 0;
    QTest::newRow("31 수출") << "31" << false << "01" << 3 << 0;
    QTest::newRow("31 개인") << "31" << false << "01" << 0 << 3000;
    QTest::newRow("14") << "14" << false << "01" << 0 << 1600;
    // The same association 14 charges 1600 in complex 01 but nothing in complex 268 or with
    // contract numbers.
    QTest::newRow("14 in 268") << "14" << false << "268" << 0 << 0;
    QTest::newRow("14 with numbers") << "14" << true << "01" << 0 << 0;
    QTest::newRow("99") << "99" << false << "01" << 1 << 1600;
    QTest::newRow("80") << "80" << false << "01" << 0 << 5000;
    QTest::newRow("13") << "13" << false << "01" << 0 << 0;
}

void TestSale::dealerProfile(const QString &govNo, bool conNoYN, const QString &danjiNo)
{
    // Both the context and the dealer's own row change, because the save procedure charges
    // according to the row.
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = conNoYN;
    TestDealer::dealer().danjiNo = danjiNo;
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G, ConNoYN = :C, DanjiNo = :D WHERE ShopNo = :S"),
        {{"G", govNo}, {"C", conNoYN ? "Y" : "N"}, {"D", danjiNo}, {"S", kShop}});
}

void TestSale::charges()
{
    QFETCH(QString, govNo);
    QFETCH(bool, conNoYN);
    QFETCH(QString, danjiNo);
    QFETCH(int, kind);
    dealerProfile(govNo, conNoYN, danjiNo);
    // Every case starts from 10000 points, so the running total after a charge is 10000 minus the
    // charge.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_Point"),
        {{"ShopNo", kShop}, {"AmtGbn", "충전"}, {"PrgGbn", "충전"}, {"Point", 10000}, {"TotalPoint", 10000}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", govNo}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 1999}});
    open(SaleMode::SaleReport, car());
    if (c<MaskEdit>("ConNo")->isEnabled())
        QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    auto *kinds = c<ComboBox>("BuyCustomerGbn");
    kinds->setCurrentIndex(kind);
    emit kinds->activated(kind);
    fillBuyer();
    {
        MessageScript script;
        script.expect(QStringLiteral("하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        // Associations 14 and 99 show a cash-receipt notice after the success message.
        if (govNo == QLatin1String("14") || govNo == QLatin1String("99"))
            script.expect(QStringLiteral("현금영수증"));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 1);
    QFETCH(int, points);
    SqlQuery q(
        *m_fx.admin,
        QStringLiteral("SELECT AmtGbn, PrgGbn, Point, Bigo, OldCarNo, TotalPoint, InDay FROM TBL_JH_Point"
                       " WHERE ShopNo = :S AND AmtGbn = '사용'"),
        {{"S", kShop}});
    q.open();
    QCOMPARE(q.recordCount(), points ? 1 : 0);
    if (points) {
        QCOMPARE(q.str("PrgGbn"), QStringLiteral("매도신고"));
        // The use row books the charge as a negative amount. For association 80 without numbers,
        // that is Point -5000 and TotalPoint 5000.
        QCOMPARE(q.str("Point").toInt(), -points);
        QCOMPARE(q.str("TotalPoint").toInt(), 10000 - points);
        // The remark carries the seller's name from the car, 박위탁.
        QCOMPARE(q.str("Bigo"), QStringLiteral("박위탁"));
        QCOMPARE(q.str("OldCarNo"), kPlate);
        // The charge is dated with the sale day the save gave the car.
        QCOMPARE(q.str("InDay"), one(QStringLiteral("SELECT SaleDay FROM TBL_JH_DemoMaster WHERE ShopNo = :S"
                                                    " AND SaleNo IS NOT NULL"),
                                     {{"S", kShop}}));
    }
}

void TestSale::notPrintedPurchase()
{
    dealerProfile(QStringLiteral("99"), false, QStringLiteral("01"));
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_Point"),
        {{"ShopNo", kShop}, {"AmtGbn", "충전"}, {"PrgGbn", "충전"}, {"Point", 10000}, {"TotalPoint", 10000}});
    open(SaleMode::DealerPurchase, car());
    // In a purchase for 99 the contract number is required until the not-printed box is ticked.
    QVERIFY(Controls::isMarkerColor(Controls::color(c<QWidget>("ConNo"))));
    // Ticking sets the buyer kind to 미인쇄 and makes ConNo read-only, so no number is asked for.
    c<QCheckBox>("CBConPrt")->click();
    QCOMPARE(c<ComboBox>("BuyCustomerGbn")->currentText(), QStringLiteral("미인쇄"));
    QVERIFY(c<MaskEdit>("ConNo")->isReadOnly());
    // Unticked, the dealership's own kind comes back; ticked again for the save.
    c<QCheckBox>("CBConPrt")->click();
    QCOMPARE(c<ComboBox>("BuyCustomerGbn")->currentText(), QStringLiteral("법인"));
    QVERIFY(!c<MaskEdit>("ConNo")->isReadOnly());
    c<QCheckBox>("CBConPrt")->click();
    {
        MessageScript script;
        script.expect(QStringLiteral("상사매입처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 1);
    QCOMPARE(one(QStringLiteral(
                     "SELECT BuyCustomerGbn FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND State = '상사매입'"),
                 {{"S", kShop}}),
             QStringLiteral("미인쇄"));
    // This purchase writes no use row, even though association 99 is charged for a 법인 sale in
    // charges.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S AND AmtGbn = '사용'"),
                 {{"S", kShop}}),
             QStringLiteral("0"));
}

void TestSale::chargeCheckedWithTheDeal_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<int>("balance");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::addColumn<int>("after");
    // The refusal quotes the balance found, for example 599.
    const QString shortOf = QStringLiteral("사용할 수 있는 포인트가 %1 입니다\r\r충전후 사용 하세요.");
    // 55 charges 600, so 600 saves and leaves 0, while 599 is refused and left at 599.
    QTest::newRow("55 exactly enough") << "55" << false << 600 << "" << 0;
    QTest::newRow("55 short by one") << "55" << false << 599 << shortOf.arg(599) << 599;
    QTest::newRow("12 without a ledger row") << "12" << false << 0 << shortOf.arg(0) << 0;
    // A balance of 1000 passes association 10's limit, and the 2000 charge leaves the total at
    // -1000. A purchase with 999 fails the same check.
    QTest::newRow("10 limit below the charge") << "10" << false << 1000 << "" << -1000;
    QTest::newRow("10 purchase under the limit") << "10" << true << 999 << shortOf.arg(999) << 999;
    // A purchase for 14 is charged 1600 without any balance check, so it starts from no ledger row
    // and leaves -1600.
    QTest::newRow("14 purchase charged unchecked") << "14" << true << 0 << "" << -1600;
}

// The charge is booked with the deal: a balance short of the deal's limit stores neither.
void TestSale::chargeCheckedWithTheDeal()
{
    QFETCH(QString, govNo);
    QFETCH(bool, purchase);
    QFETCH(int, balance);
    QFETCH(QString, refusal);
    QFETCH(int, after);
    dealerProfile(govNo, false, QStringLiteral("01"));
    // A zero balance means no ledger row at all.
    if (balance)
        m_fx.rows->insertRow(QStringLiteral("TBL_JH_Point"), {{"ShopNo", kShop},
                                                              {"AmtGbn", "충전"},
                                                              {"PrgGbn", "충전"},
                                                              {"Point", balance},
                                                              {"TotalPoint", balance}});
    const int goodNo = car({{"DemoNo", 7701}});
    open(purchase ? SaleMode::DealerPurchase : SaleMode::SaleReport, goodNo);
    // A purchase needs no buyer, but it still gets the amounts and the key-up that sums them.
    if (purchase) {
        c<QLineEdit>("ConPay")->setText(QStringLiteral("1000000"));
        c<QLineEdit>("LastPay")->setText(QStringLiteral("15000000"));
        QTest::keyClick(c<QLineEdit>("LastPay"), Qt::Key_End);
    } else {
        fillBuyer();
    }
    {
        MessageScript script;
        script.expect(QStringLiteral("하시겠습니까?"), mrYes);
        if (refusal.isEmpty())
            script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
        else
            script.expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요\r") + refusal);
        m_sale->BtnSaveClick();
    }
    const auto count = [this](const char *table, const char *where) {
        return one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ShopNo = :S AND %2")
                       .arg(QLatin1String(table), QString::fromUtf8(where)),
                   {{"S", kShop}})
            .toInt();
    };
    // The running total is read from the newest ledger row, or taken as 0 when there are no rows.
    QCOMPARE(one(QStringLiteral("SELECT IFNULL((SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :S"
                                " ORDER BY Seq DESC LIMIT 1), 0)"),
                 {{"S", kShop}})
                 .toInt(),
             after);
    if (refusal.isEmpty()) {
        QCOMPARE(m_sale->result(), 1);
        QCOMPARE(count("TBL_JH_DemoMaster", "SaleNo IS NOT NULL"), 1);
        QCOMPARE(count("TBL_JH_Point", "AmtGbn = '사용'"), 1);
        return;
    }
    // Nothing of the deal is stored and the window stays for another try.
    QCOMPARE(m_sale->result(), 0);
    QVERIFY(m_sale->isVisible());
    // State, sale number and buyer kind all keep their presented values, and no second car row
    // appears.
    QCOMPARE(one(QStringLiteral("SELECT CONCAT(State, '/', IFNULL(SaleNo, ''), '/', IFNULL(BuyGbn, ''))"
                                " FROM TBL_JH_DemoMaster WHERE GoodNo = :G"),
                 {{"G", goodNo}}),
             QStringLiteral("제시(고객)//"));
    QCOMPARE(count("TBL_JH_DemoMaster", "1 = 1"), 1);
    QCOMPARE(count("TBL_JH_Point", "AmtGbn = '사용'"), 0);
    // A refused save sends no notification.
    QVERIFY(m_fx.services.requests().isEmpty());
}

void TestSale::refusalSaysWhy()
{
    // The car was sold meanwhile: the procedure refuses, nothing changes and the window stays.
    const int goodNo = car();
    open(SaleMode::SaleReport, goodNo);
    fillBuyer();
    // The state changes behind the open window's back, so only the procedure can notice it.
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET State = '매도' WHERE GoodNo = :G"),
                 {{"G", goodNo}});
    {
        MessageScript script;
        script.expect(QStringLiteral("하시겠습니까?"), mrYes)
            .expect(QStringLiteral(
                "저장이 되지 않습니다 !, 조금후에 다시 하세요\r매도신고를 할 수 없는 상태의 차량입니다."));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 0);
    QVERIFY(m_sale->isVisible());
    QVERIFY(m_fx.services.requests().isEmpty());
}

void TestSale::notifications_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<int>("mode");
    // pay is the index chosen in SalePayGbn.
    QTest::addColumn<int>("pay");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("paths");
    const int sale = int(SaleMode::SaleReport);
    const int purchase = int(SaleMode::DealerPurchase);
    // Extra notices expected after the success message, in order: a lorry-purchase warning and a
    // cash-receipt reminder.
    const QString lorry = QStringLiteral("탱크로리 매입 시 유의사항");
    const QString cash = QStringLiteral("5일이내에 현금영수증");
    QTest::newRow("80 sale") << "80"
                             << "01" << sale << 0 << "시험차" << QStringList{} << QStringList{"/data.php"};
    QTest::newRow("14 sale, cash") << "14"
                                   << "01" << sale << 1 << "시험차" << QStringList{cash}
                                   << QStringList{"/data.php"};
    // Association 14 in complex 268, paying by index 3, sends the car notice as well and shows no
    // cash reminder.
    QTest::newRow("14 sale in 268, card")
        << "14"
        << "268" << sale << 3 << "시험차" << QStringList{} << QStringList{"/car/demo.php", "/data.php"};
    QTest::newRow("99 sale") << "99"
                             << "01" << sale << 0 << "시험차" << QStringList{cash}
                             << QStringList{"/car/demo.php", "/data.php", "/api/Johab/setSaleCar/DG"};
    // This row's name says 69, but the row keeps association 80 and uses complex 69. That complex
    // adds the third request, like association 99.
    QTest::newRow("69 purchase") << "80"
                                 << "69" << purchase << 0 << "시험차" << QStringList{}
                                 << QStringList{"/data.php", "/api/Johab/setSaleCar/DG"};
    QTest::newRow("99 purchase of a lorry") << "99"
                                            << "01" << purchase << 0 << "카고로리" << QStringList{lorry}
                                            << QStringList{"/data.php", "/api/Johab/setSaleCar/DG"};
    QTest::newRow("10 purchase of a tank lorry")
        << "10"
        << "01" << purchase << 0 << "탱크로리" << QStringList{lorry} << QStringList{"/data.php"};
    // Association 80 shows no lorry warning even for a tank lorry.
    QTest::newRow("80 purchase of a lorry")
        << "80"
        << "01" << purchase << 0 << "탱크로리" << QStringList{} << QStringList{"/data.php"};
}

void TestSale::notifications()
{
    QFETCH(QString, govNo);
    QFETCH(QString, danjiNo);
    QFETCH(int, mode);
    QFETCH(int, pay);
    QFETCH(QString, model);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    TestDealer::dealer().conNoYN = true;
    // The dealer's business number goes into the context for the notifications this save sends.
    TestDealer::dealer().workNo = QStringLiteral("101-81-12345");
    // The wide issued range lets any association in the rows accept contract number 1001.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", govNo}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 9999999}});
    // An empty CarType leaves only the model name, which decides the lorry warning.
    const int goodNo = car({{"DemoNo", 7701}, {"JesiModelName", model}, {"CarType", ""}});
    open(SaleMode(mode), goodNo);
    if (mode == int(SaleMode::SaleReport)) {
        fillBuyer();
        QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    } else if (!c<QWidget>("CBConPrt")->isHidden()) {
        c<QCheckBox>("CBConPrt")->click();
    }
    c<RadioGroup>("SalePayGbn")->setItemIndex(pay);
    QFETCH(QStringList, messages);
    {
        MessageScript script;
        script.expect(QStringLiteral("하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        for (const QString &m : messages)
            script.expect(m);
        m_sale->BtnSaveClick();
        // Exactly the confirmation, the success message and the expected notices, each matched by
        // the text it contains.
        QCOMPARE(script.seen().size(), 2 + messages.size());
        for (qsizetype i = 0; i < messages.size(); ++i)
            QVERIFY(script.seen().at(2 + i).text.contains(messages.at(i)));
    }
    QCOMPARE(m_sale->result(), 1);
    QTEST(paths(), "paths");
    for (const QJsonObject &r : m_fx.services.requests()) {
        const QByteArray body = QByteArray::fromBase64(r.value(QStringLiteral("body")).toString().toLatin1());
        const QString path = r.value(QStringLiteral("path")).toString();
        // The data request carries the fixed company code and the DemoNo 7701 set on the car.
        if (path == QLatin1String("/data.php"))
            QCOMPARE(body, QByteArrayLiteral("gbn=Demo&comcode=biz&demono=7701"));
        else if (path == QLatin1String("/car/demo.php"))
            QCOMPARE(body, QStringLiteral("wGoodNo=%1&wGovNo=%2").arg(goodNo).arg(govNo).toLatin1());
        else
            QVERIFY2(body.contains(mode == int(SaleMode::SaleReport) ? "kind=%EA%B3%A0%EA%B0%9D"
                                                                     : "kind=%EC%83%81%EC%82%AC"),
                     body.constData());
    }
}

void TestSale::warrantyOffers_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<bool>("taxRow");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QStringList>("pages");
    // The two offers differ only in the spacing of their text; the test tells them apart by that.
    const QString twoSpaces = QStringLiteral("오늘까지만  연장보증");
    const QString oneSpace = QStringLiteral("오늘까지만 연장보증");
    const QString first = QStringLiteral("연장보증 서비스에<br> 가입가능합니다.");
    // With the clock at 2026-03-14, a first registration on 20160314 still gets offers, and
    // 20160313 in the next row gets none.
    QTest::newRow("QM passenger car, 99") << "99"
                                          << "QM6"
                                          << "20160314" << true << QStringList{twoSpaces, oneSpace}
                                          << QStringList{"https://partner.test/", "https://partner.test/"};
    QTest::newRow("QM passenger car, 10") << "10"
                                          << "QM6"
                                          << "20200101" << true << QStringList{first, first}
                                          << QStringList{"http://warranty.test/bizvalley/login.php",
                                                         "http://warranty.test/bizvalley/login.php"};
    QTest::newRow("ten years and a day") << "16"
                                         << "QM6"
                                         << "20160313" << true << QStringList{} << QStringList{};
    // A car with no row in the tax table gets no offer.
    QTest::newRow("no tax-base row") << "14"
                                     << "QM6"
                                     << "20200101" << false << QStringList{} << QStringList{};
    QTest::newRow("association without offers") << "55"
                                                << "QM6"
                                                << "20200101" << true << QStringList{} << QStringList{};
    QTest::newRow("association 80 never asks") << "80"
                                               << "QM6"
                                               << "20200101" << true << QStringList{} << QStringList{};
}

void TestSale::warrantyOffers()
{
    // The pinned date is the reference for the car's age.
    ClockPin pin(QDate(2026, 3, 14));
    QFETCH(QString, govNo);
    QFETCH(QString, carName);
    QFETCH(QString, firstDay);
    QFETCH(bool, taxRow);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = true;
    TestDb::Rows central(*m_fx.central);
    // The tax row links CarType ZW-QM to the car name QM6, as a domestic passenger car.
    if (taxRow)
        central.insertRow(QStringLiteral("TBL_Car_Tax"), {{"CarType", "ZW-QM"},
                                                          {"CarName", carName},
                                                          {"Country", "국산"},
                                                          {"Kind", "승용"},
                                                          {"CarPrice", 100}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", govNo}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 9999999}});
    // Enough points for a charged association's sale.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Point"),
                         {{"ShopNo", kShop}, {"Point", 100000}, {"TotalPoint", 100000}});
    open(SaleMode::SaleReport, car({{"CarType", "ZW-QM"}, {"FirstDay", firstDay}}));
    fillBuyer();
    if (c<MaskEdit>("ConNo")->isEnabled())
        QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    QFETCH(QStringList, offers);
    // Records the pages the save opens instead of launching a browser.
    Desktop::Recorder desktop;
    {
        MessageScript script;
        script.expect(QStringLiteral("하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        if (govNo == QLatin1String("14") || govNo == QLatin1String("99"))
            script.expect(QStringLiteral("현금영수증"));
        // Each offer is answered yes, so its page opens; the pages are compared in order with the
        // expected list.
        for (const QString &offer : offers)
            script.expect(offer, mrYes);
        m_sale->BtnSaveClick();
        // The offers are the last messages shown, and each one has the caption 연장보험.
        for (qsizetype i = 0; i < offers.size(); ++i)
            QCOMPARE(script.seen().at(script.seen().size() - offers.size() + i).caption,
                     QStringLiteral("연장보험"));
    }
    QStringList pages;
    for (const QUrl &url : desktop.urls())
        pages << url.toString();
    QTEST(pages, "pages");
}

void TestSale::preparedDetails()
{
    TestDealer::dealer().govNo = QStringLiteral("99");
    // Complex 105 reads the prepared detail rows when the window opens.
    TestDealer::dealer().danjiNo = QStringLiteral("105");
    const int goodNo = car();
    // The prepared row gives the amount with separators and the down payment without them.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_DemoMaster_Detail_Imsi (GoodNo, BuyName, BuyTel, SaleAmt, ConPay)"
                       " VALUES (:G, 'ZW준비', '010-7000-7000', '16,000,000', '16000000')"),
        {{"G", goodNo}});
    open(SaleMode::SaleReport, goodNo);
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QStringLiteral("ZW준비"));
    QCOMPARE(c<QLineEdit>("BuyTel")->text(), QStringLiteral("010-7000-7000"));
    QCOMPARE(GetControlValue(c<QWidget>("ConPay")), QStringLiteral("16000000"));
    // The margin follows the prepared down payment: 16,000,000 - 15,000,000 = 1,000,000.
    QCOMPARE(GetControlValue(c<QWidget>("Margin")), QStringLiteral("1000000"));
    // Other complexes do not read it.
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    open(SaleMode::SaleReport, goodNo);
    QCOMPARE(c<QLineEdit>("BuyName")->text(), QString());
}

// The dealership buys a consigned car, takes it into its own name and sells it.
void TestSale::boughtCar()
{
    TestDealer::dealer().govNo = QStringLiteral("99");
    TestDealer::dealer().conNoYN = true;
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ConNoIssue"),
                         {{"GovNo", "99"}, {"ShopNo", kShop}, {"StartConNo", 1000}, {"EndConNo", 1999}});
    const int goodNo = car({{"DemoNo", 7701}});
    // Describes each of the shop's cars as state/kind/buyer kind/sale number/plate, ordered by
    // GoodNo, so the new car row added by a purchase comes last.
    const auto states = [this]() {
        SqlQuery q(*m_fx.admin,
                   QStringLiteral(
                       "SELECT CONCAT(State, '/', SaleGbn, '/', IFNULL(BuyGbn, ''), '/', IFNULL(SaleNo, ''),"
                       " '/', OldCarNo) FROM TBL_JH_DemoMaster WHERE ShopNo = :S ORDER BY GoodNo"),
                   {{"S", kShop}});
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.str(0);
        return out;
    };
    // A refused purchase (the dealership's own buyer row went missing) changes nothing.
    open(SaleMode::DealerPurchase, goodNo);
    c<QCheckBox>("CBConPrt")->click();
    // Moving the dealership's customer -1 aside makes the purchase procedure refuse.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("UPDATE TBL_JH_Custom SET CustomNo = -9 WHERE ShopNo = :S AND CustomNo = -1"),
                 {{"S", kShop}});
    {
        MessageScript script;
        script.expect(QStringLiteral("상사매입처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("상사 고객정보(-1)가 등록되어 있지 않습니다."));
        m_sale->BtnSaveClick();
    }
    QVERIFY(m_sale->isVisible());
    QCOMPARE(states(), QStringList{QStringLiteral("제시(고객)/고객///77가7701")});
    // The customer row is restored so that the next purchase succeeds.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("UPDATE TBL_JH_Custom SET CustomNo = -1 WHERE ShopNo = :S AND CustomNo = -9"),
                 {{"S", kShop}});

    open(SaleMode::DealerPurchase, goodNo);
    c<QCheckBox>("CBConPrt")->click();
    {
        MessageScript script;
        script.expect(QStringLiteral("상사매입처리 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 1);
    const QString purchaseNo =
        one(QStringLiteral("SELECT SaleNo FROM TBL_JH_DemoMaster WHERE GoodNo = :G"), {{"G", goodNo}});
    // The purchase marks the original row 상사매입 with its sale number and adds a second row, 미이전,
    // owned by the dealership (SaleGbn 상사).
    QCOMPARE(states(), (QStringList{QStringLiteral("상사매입/고객/상사/%1/77가7701").arg(purchaseNo),
                                    QStringLiteral("미이전/상사///77가7701")}));
    const QString dealerRow =
        one(QStringLiteral("SELECT GoodNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND State = '미이전'"),
            {{"S", kShop}});

    // The transfer into the dealer's name presents the car again under its new plate.
    SqlQuery &q = DM->QryGov;
    q.reset();
    // The transfer procedure is called directly with named binds, taking the dealer's row from the
    // old plate to 77나7702.
    q.addSql(
        QStringLiteral("CALL SP_JH_SaleMoveSave(:OldGoodNo, :GoodNo, :SaleNo, :OldCarNo, :NewCarNo, :Regiday,"
                       " :RegiAmt, :RegiCommi, :RegiMan, :RegiGbn, :SpcInfo, :RegiType, :SaleGbn, :DemoNo,"
                       " :GovNo, :BaseNo, :ComName, :ShopNo)"));
    const QVariantHash move = {{"OldGoodNo", goodNo},   {"GoodNo", dealerRow},    {"SaleNo", ""},
                               {"OldCarNo", kPlate},    {"NewCarNo", "77나7702"}, {"Regiday", "20250320"},
                               {"RegiAmt", "0"},        {"RegiCommi", "0"},       {"RegiMan", ""},
                               {"RegiGbn", "등록대행"}, {"SpcInfo", ""},          {"RegiType", "매매"},
                               {"SaleGbn", "상사"},     {"DemoNo", "7701"},       {"GovNo", "99"},
                               {"BaseNo", "7701"},      {"ComName", "시험"},      {"ShopNo", kShop}};
    for (auto it = move.begin(); it != move.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    // After the transfer, the dealer's row is presented again under its new plate.
    QCOMPARE(states().last(), QStringLiteral("제시(상사)/상사///77나7702"));

    // The dealer's row is sold to a customer: a trade, with its margin.
    open(SaleMode::SaleReport, dealerRow.toInt());
    // The transferred row has SaleGbn 상사, so the ledger calls it 매매 and the margin group shows.
    QCOMPARE(c<QLineEdit>("RegGbn")->text(), QStringLiteral("매매"));
    QVERIFY(!c<QWidget>("GBMarjin")->isHidden());
    fillBuyer();
    // fillBuyer's 16,000,000 against the presented 15,000,000 gives a 1,000,000 margin.
    QCOMPARE(GetControlValue(c<QWidget>("Margin")), QStringLiteral("1000000"));
    QTest::keyClicks(c<MaskEdit>("ConNo"), QStringLiteral("1001"));
    // With no customer number, the buyer 최구매 is created as a new customer during the save.
    c<QLineEdit>("BuyCustomerNo")->clear();
    {
        MessageScript script;
        script.expect(QStringLiteral("매도신고(저장) 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"))
            .expect(QStringLiteral("현금영수증"));
        m_sale->BtnSaveClick();
    }
    QCOMPARE(m_sale->result(), 1);
    const QString saleNo =
        one(QStringLiteral("SELECT SaleNo FROM TBL_JH_DemoMaster WHERE GoodNo = :G"), {{"G", dealerRow}});
    // The sale gets a number of its own, distinct from the purchase's, and leaves the purchase row
    // untouched.
    QVERIFY(saleNo != purchaseNo);
    QCOMPARE(states(), (QStringList{QStringLiteral("상사매입/고객/상사/%1/77가7701").arg(purchaseNo),
                                    QStringLiteral("미이전/상사/고객/%1/77나7702").arg(saleNo)}));
    QCOMPARE(
        one(QStringLiteral("SELECT BuyName FROM TBL_JH_DemoMaster WHERE GoodNo = :G"), {{"G", dealerRow}}),
        QStringLiteral("최구매"));
}

// Creates the application and runs every private slot in declaration order, each data-driven slot
// once per row of its _data table.
QTEST_MAIN(TestSale)
#include "tst_sale.moc"
