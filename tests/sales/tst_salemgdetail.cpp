/*
 * Exercises the sales-ledger detail dialog and the ledger window against rows inserted on a test
 * database. Each test builds a car and its ledger row through deal(), opens TFrmSaleMgDetail on
 * that row's SyncNo with a TFrmSaleMg parent, and calls Fill() before it reads or sets any
 * control. It then calls button, exit and sync handlers directly. Expected prompts, with the
 * answer where a question is asked, are armed on a MessageScript before the call that shows them.
 * Printed sheets are captured with ReportRecorder, and exported workbooks are collected by
 * Desktop::Recorder and read back with XlsxSheet. ClockPin fixes today where dates are compared or
 * printed, and init and cleanup put the login and the rows back to the same start for every test.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgDetail.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "support/XlsxSheet.h"
#include "widgets/CheckBox.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// Shop number the fixture is built for; every ledger, car, employee and shop-info row these tests
// insert carries it.
const QString kShop = QStringLiteral("T292");
}

// The entry detail, the settlement sheets and the tax ledgers of one dealer's ledger rows on the test
// server: what the detail shows and saves, what the sheets print, what the exports write.
class TestSaleMgDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fillHidesGroupsByBookAndKind_data();
    void fillHidesGroupsByBookAndKind();
    void saveStoresTheValuesAndShares();
    void saveChecks_data();
    void saveChecks();
    void daysNotAfterToday_data();
    void daysNotAfterToday();
    void feeGuard();
    void cashBillValues();
    void partySyncSources_data();
    void partySyncSources();
    void pickLists();
    void sheetPrintsTheRow();
    void exports_data();
    void exports();

private:
    qint64 deal(const QString &kind, const QVariantHash &ledger = {});
    // Save says message, the window stays open and the row keeps no purchase tax.
    void saveRefused(TFrmSaleMgDetail &d, qint64 sync, const QString &message);
    // Set up once for kShop: admin runs the direct SQL checks and updates, and rows inserts the
    // test rows whose returned hashes carry the generated keys.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
    // Raised by each deal() and by the N2 export setup, so every car inserted in one run gets a
    // BaseNo not used before; it starts at 500 and is not reset between tests.
    int m_base = 500;
    QVariant m_purchaseGoodNo; // the purchase row of the last '매매' deal
};

// Arms a script expecting exactly this message, then presses save. A result of 0 means the dialog
// was not accepted. deal() never sets MeipTax, so a null MeipTax afterwards shows that the save
// never reached the row.
void TestSaleMgDetail::saveRefused(TFrmSaleMgDetail &d, qint64 sync, const QString &message)
{
    MessageScript script;
    script.expect(message);
    d.BtnSaveClick();
    QCOMPARE(d.result(), 0);
    QVERIFY(TestDb::scalar(*m_fx.admin,
                           QStringLiteral("SELECT MeipTax FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                           {{QStringLiteral("N"), sync}})
                .isNull());
}

void TestSaleMgDetail::initTestCase()
{
    QString why;
    // A failed connection skips the whole test case with the reason the fixture reports, instead
    // of failing every test one by one.
    if (!m_fx.connect(&why))
        QSKIP(qPrintable(why));
}

void TestSaleMgDetail::init()
{
    ResetContext();
    SqlConnection::setIdleCheckMs(0);
    TestDealer::dealer().shopName = QStringLiteral("시험상사");
    QVERIFY(TestDealer::login({.shop = kShop, .data = false}));
    // The shop-info row ties kShop to the logged-in dealer's GovNo, the same GovNo deal() writes
    // on every car row.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_ShopInfo"),
        {{QStringLiteral("ShopNo"), kShop}, {QStringLiteral("GovNo"), TestDealer::dealer().govNo}});
}

void TestSaleMgDetail::cleanup()
{
    // QtTest calls cleanup after every test, failed ones included, so the rows a test inserted do
    // not reach the next test's searches.
    m_fx.removeRows();
    delete DM;
    DM = nullptr;
}

// A sold car (with its purchase row for '매매') and its ledger row; returns the SyncNo.
qint64 TestSaleMgDetail::deal(const QString &kind, const QVariantHash &ledger)
{
    // The car rows and the ledger row of one deal all share this BaseNo.
    const int base = ++m_base;
    // Inserts a car row for this dealer, shop and BaseNo in the given state, with NewCarNo null.
    // Keys in more are added or override these defaults, and the returned hash carries the
    // generated GoodNo.
    const auto carRow = [&](const QString &state, const QVariantHash &more) {
        QVariantHash v{{QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                       {QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("BaseNo"), base},
                       {QStringLiteral("State"), state},
                       {QStringLiteral("NewCarNo"), QVariant()}};
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), v);
    };
    // Only a '매매' deal gets a purchase row first, and its GoodNo is kept in m_purchaseGoodNo;
    // other kinds leave that member as an earlier deal set it. The purchase row's seller name and
    // encrypted resident number are what the detail shows and syncs as the seller for this kind.
    if (kind == QStringLiteral("매매"))
        m_purchaseGoodNo =
            carRow(QStringLiteral("상사매입"),
                   {{QStringLiteral("OldCarNo"), QStringLiteral("구11가1111")},
                    {QStringLiteral("SaleName"), QStringLiteral("전[소유")},
                    {QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("800101-1234567"))}})
                .value(QStringLiteral("GoodNo"));
    // The sold row carries the seller, the buyer, the buyer's encrypted resident number and the
    // mileage that the detail, sheets and exports read back. It has no seller resident number, so
    // a brokered seller sync leaves that field empty.
    const QVariantHash sold = carRow(
        QStringLiteral("매도"), {{QStringLiteral("OldCarNo"), QStringLiteral("22나2222")},
                                 {QStringLiteral("SaleName"), QStringLiteral("박위탁")},
                                 {QStringLiteral("BuyName"), QStringLiteral("최구매")},
                                 {QStringLiteral("BuyJumin"), EncryptText(QStringLiteral("900101-2345678"))},
                                 {QStringLiteral("Km"), QStringLiteral("52000")}});
    // Ledger defaults: a purchase day nine days before the sale day (the gap the shop sheet prints
    // as Diff) and UseYN 'Y'. The ledger argument overrides any of them and adds amounts.
    QVariantHash v{{QStringLiteral("ShopNo"), kShop},
                   {QStringLiteral("BaseNo"), base},
                   {QStringLiteral("GoodNo"), sold.value(QStringLiteral("GoodNo"))},
                   {QStringLiteral("SaleGbn"), kind},
                   {QStringLiteral("SaleDay"), QStringLiteral("20260310")},
                   {QStringLiteral("MeipDay"), QStringLiteral("20260301")},
                   {QStringLiteral("UseYN"), QStringLiteral("Y")}};
    for (auto it = ledger.begin(); it != ledger.end(); ++it)
        v.insert(it.key(), it.value());
    // Returns the generated SyncNo; the tests pass it as text to the dialog and as a parameter to
    // the SQL checks.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"), v)
        .value(QStringLiteral("SyncNo"))
        .toLongLong();
}

void TestSaleMgDetail::fillHidesGroupsByBookAndKind_data()
{
    // purchase picks the book the dialog opens in. shown and hidden hold object names checked with
    // isVisibleTo, which answers while the dialog itself is never shown.
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("dealt") << false << "매매" << QStringList{"MeipAmt", "SaleAmt", "TPager1"}
                           << QStringList{"SaleCommi", "BuyCommi", "SalesEmpCommi", "BtnSaleSend"};
    QTest::newRow("brokered") << false << "알선위탁" << QStringList{"SaleCommi", "TPager1"}
                              << QStringList{"MeipAmt", "SaleAmt", "CarOwnerAmt"};
    QTest::newRow("purchase book") << true << "매매" << QStringList{"MeipAmt"}
                                   << QStringList{"TPager1", "SaleAmt", "SaleCommi"};
}

void TestSaleMgDetail::fillHidesGroupsByBookAndKind()
{
    QFETCH(bool, purchase);
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    // Every row gets SaleCommi 300,000 and BuyCommi 200,000. For the brokered row their sum gives
    // the SaleTax checked below: 500,000 / 11 = 45,454.5, shown rounded as 45,455.
    const qint64 sync =
        deal(kind, {{QStringLiteral("SaleCommi"), 300000}, {QStringLiteral("BuyCommi"), 200000}});
    // Only the purchase-book row uses '매매', so m_purchaseGoodNo here is the purchase row of this
    // same deal.
    if (purchase) // a purchase-book row stands on the purchase row
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("UPDATE TBL_JH_Sale_Manager SET GoodNo = :G WHERE SyncNo = :N"),
                     {{QStringLiteral("G"), m_purchaseGoodNo}, {QStringLiteral("N"), sync}});
    TFrmSaleMg ledger(TestDealer::dealer());
    // The second argument picks the book and the third is the SyncNo as text; Fill() must succeed
    // before any control is read.
    TFrmSaleMgDetail d(&ledger, purchase, QString::number(sync));
    QVERIFY(d.Fill());
    for (const QString &name : shown)
        QVERIFY2(d.findChild<QWidget *>(name)->isVisibleTo(&d), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!d.findChild<QWidget *>(name)->isVisibleTo(&d), qPrintable(name));
    // For a brokered deal the MeipEmpYN box is checked and disabled. The seller shown is the sold
    // row's own seller, whereas a '매매' deal shows the purchase row's seller.
    if (kind == QStringLiteral("알선위탁")) {
        auto *box = d.findChild<CheckBox *>(QStringLiteral("MeipEmpYN"));
        QVERIFY(box->isChecked() && !box->isEnabled());
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("SaleTax"))->text(), QStringLiteral("45,455"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("SaleName"))->text(), QStringLiteral("박위탁"));
    }
    // In the sales book the buyer's resident number appears in plain form, decrypted from what
    // deal() stored with EncryptText.
    if (!purchase)
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("BuyJumin"))->text(),
                 QStringLiteral("900101-2345678"));
}

void TestSaleMgDetail::saveStoresTheValuesAndShares()
{
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("INSERT INTO TBL_JH_ShopSaleInfo (ShopNo, SaleVatRate) VALUES (:S, 0)"),
                 {{QStringLiteral("S"), kShop}});
    // The boxes are unticked below and the row then expects 'Y' in MeipEmpYN and SaleEmpYN. So an
    // unticked box saves 'Y', the reverse of the 'N' that ticking sends.
    const qint64 sync = deal(QStringLiteral("매매"), {{QStringLiteral("MeipEmpYN"), QStringLiteral("N")}});
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    // For '매매' the seller shown comes from the purchase row, with its bracket kept as stored.
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("SaleName"))->text(), QStringLiteral("전[소유"));
    const auto set = [&](const char *name, const QString &text) {
        d.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    };
    // The inputs cover the save's conversions: commas are dropped (11,000,000), plain digits are
    // kept, a non-numeric or empty amount is stored as 0, and quotes and apostrophes in text are
    // stored as typed.
    d.findChild<CheckBox *>(QStringLiteral("MeipEmpYN"))->setChecked(false);
    d.findChild<CheckBox *>(QStringLiteral("SaleEmpYN"))->setChecked(false);
    set("MeipAmt", QStringLiteral("11,000,000"));
    set("SaleAmt", QStringLiteral("13200000"));
    set("CarOwnerAmt", QStringLiteral("12100000"));
    set("ShopParkAmt", QStringLiteral("50000"));
    set("ShopCommi", QStringLiteral("abc")); // no number: saved as 0
    set("CarRepairAmt", QString());
    set("MeipEmpName", QStringLiteral("김차주"));
    set("MeipEmpJumin", QStringLiteral("700101-1000000"));
    set("SaleEmpJumin", QStringLiteral("710101-1000000"));
    set("BuyTel", QStringLiteral("010-1'2"));
    d.findChild<QComboBox *>(QStringLiteral("CarRepairGbn"))->setCurrentText(QStringLiteral("세금계산서"));
    d.findChild<MemoEdit *>(QStringLiteral("Bigo"))->setText(QStringLiteral("it's \"quoted\""));
    // Two messages in order: the overwrite question, answered yes, then the success notice, after
    // which the dialog is accepted.
    MessageScript script;
    script.expect(QStringLiteral("대장 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 저장되었습니다..판매대장을 확인해주세요.."));
    d.BtnSaveClick();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // One CONCAT_WS string checks 21 columns at once, so any change to the column list must be
    // matched in the expected text below.
    const QVariant row = TestDb::scalar(
        *m_fx.admin,
        QStringLiteral(
            "SELECT CONCAT_WS('|', MeipAmt, SaleAmt, CarOwnerAmt, ShopParkAmt, ShopCommi, CarRepairAmt, "
            "CarRepairGbn, MeipEmpYN, SaleEmpYN, MeipTax, SaleTax, BuyTel, Bigo, MeipDay, SaleDay, "
            "CarOwnerCommi, CarOwnerTax, CarOwnerWHTax, SaleEmpCommi, SaleEmpTax, SaleEmpWHTax) "
            "FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
        {{QStringLiteral("N"), sync}});
    // Worked values: MeipTax 1,000,000 = 11,000,000 / 11 and SaleTax 1,200,000 = 13,200,000 / 11.
    // CarOwnerCommi 1,100,000 = CarOwnerAmt 12,100,000 - MeipAmt 11,000,000, with tax 100,000 =
    // 1,100,000 / 11 and withholding 33,000 = 3% of it. The sales employee's share, 13,200,000 -
    // 12,100,000 = 1,100,000, gets the same 100,000 and 33,000.
    QCOMPARE(row.toString(),
             QStringLiteral("11000000|13200000|12100000|50000|0|0|세금계산서|Y|Y|1000000|1200000|"
                            "010-1'2|it's \"quoted\"|20260301|20260310|1100000|100000|33000|"
                            "1100000|100000|33000"));
    // The resident number is stored encrypted. Encrypting the typed value again reproduces the
    // stored text, so the encryption gives the same output for the same input.
    const QString jumin =
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT MeipEmpJumin FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                       {{QStringLiteral("N"), sync}})
            .toString();
    QCOMPARE(jumin, EncryptText(QStringLiteral("700101-1000000")));
    // Ticked boxes store 'N' and send "0" for the owner's amount and the dealer's fees.
    TFrmSaleMgDetail again(&ledger, false, QString::number(sync));
    QVERIFY(again.Fill());
    again.findChild<CheckBox *>(QStringLiteral("MeipEmpYN"))->setChecked(true);
    again.findChild<CheckBox *>(QStringLiteral("SaleEmpYN"))->setChecked(true);
    // Reads the save's parameter list directly instead of saving a second time, so the ticked
    // state can be checked without another round of messages.
    const QList<QVariant> values = again.SaveValues();
    // 52 parameters, and the checks below rely on fixed positions; reordering the list means
    // moving these indices.
    QCOMPARE(values.size(), 52);
    QCOMPARE(values.at(6).toString(), QStringLiteral("0"));  // CarOwnerAmt
    QCOMPARE(values.at(12).toString(), QStringLiteral("0")); // ShopParkAmt
    QCOMPARE(values.at(13).toString(), QStringLiteral("0")); // ShopCommi
    // Positions 46 and 47 carry the two ticked boxes as 'N', and position 51 carries the deal
    // kind.
    QCOMPARE(values.at(46).toString(), QStringLiteral("N"));
    QCOMPARE(values.at(47).toString(), QStringLiteral("N"));
    QCOMPARE(values.at(51).toString(), QStringLiteral("매매"));
}

void TestSaleMgDetail::saveChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("dealt without owner amount") << "매매"
                                                << "차주입금가(매입가/입금가)를 입력하세요..";
    QTest::newRow("brokered without commission")
        << "알선위탁"
        << "판매사원 없음을 체크 하시던지 판매인 수수료를 입력하세요!";
}

void TestSaleMgDetail::saveChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // SaleEmpYN 'Y' matches an unticked SaleEmpYN box, so the brokered row without a commission is
    // refused. The '매매' row has no owner amount and gets the owner-amount message instead.
    const qint64 sync = deal(kind, {{QStringLiteral("SaleEmpYN"), QStringLiteral("Y")}});
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    saveRefused(d, sync, message);
}

void TestSaleMgDetail::daysNotAfterToday_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("message");
    QTest::newRow("purchase") << "MeipDay"
                              << "매입일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("sale") << "SaleDay"
                          << "판매일에 오늘 이후의 날짜는 입력할 수 없습니다.";
}

void TestSaleMgDetail::daysNotAfterToday()
{
    QFETCH(QString, control);
    QFETCH(QString, message);
    // Today is pinned so the day typed below falls exactly one day after it.
    ClockPin pin(QDate(2026, 3, 14));
    const qint64 sync = deal(QStringLiteral("매매"));
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    // The owner amount is filled so the missing-amount refusal seen in saveChecks does not come up
    // instead of the date check.
    d.findChild<QLineEdit *>(QStringLiteral("CarOwnerAmt"))->setText(QStringLiteral("1,000,000"));
    // Each data row moves only one of MeipDay and SaleDay into the future, so each message is tied
    // to its own field.
    d.findChild<QLineEdit *>(control)->setText(QStringLiteral("20260315"));
    saveRefused(d, sync, message);
}

// What the buyer's and seller's receipts take from the window: each field from its own control.
void TestSaleMgDetail::cashBillValues()
{
    // A brokered deal; every field is then overwritten, so each value below can only come from its
    // own control.
    const qint64 sync = deal(QStringLiteral("알선위탁"));
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    auto edit = [&d](const char *name) { return d.findChild<QLineEdit *>(QLatin1String(name)); };
    edit("OldCarNo")->setText(QStringLiteral("34나5678"));
    // Amounts go in with commas and come out as plain digits, and the buyer name's surrounding
    // spaces are trimmed.
    edit("SaleAmt")->setText(QStringLiteral("1,100,000"));
    edit("BuyCommi")->setText(QStringLiteral("22,000"));
    edit("SaleCommi")->setText(QStringLiteral("33,000"));
    edit("BuyName")->setText(QStringLiteral(" 김매수 "));
    edit("SaleName")->setText(QStringLiteral("이매도"));
    edit("BuyWorkNo")->setText(QStringLiteral("1112233333"));
    edit("SaleWorkNo")->setText(QStringLiteral("4445566666"));
    edit("BuyCustomerGbn")->setText(QStringLiteral("개인"));
    edit("SaleCustomerGbn")->setText(QStringLiteral("법인"));
    edit("BuyJumin")->setText(QStringLiteral("800101-1234567"));
    edit("SaleJumin")->clear();
    const QHash<QString, QString> v = d.CashBillValues();
    // SyncNo and SaleGbn come from the row the dialog was opened on, not from an edit.
    QCOMPARE(v.value(QStringLiteral("SyncNo")), QString::number(sync));
    QCOMPARE(v.value(QStringLiteral("SaleGbn")), QStringLiteral("알선위탁"));
    QCOMPARE(v.value(QStringLiteral("OldCarNo")), QStringLiteral("34나5678"));
    QCOMPARE(v.value(QStringLiteral("SaleAmt")), QStringLiteral("1100000"));
    QCOMPARE(v.value(QStringLiteral("BuyCommi")), QStringLiteral("22000"));
    QCOMPARE(v.value(QStringLiteral("SaleCommi")), QStringLiteral("33000"));
    QCOMPARE(v.value(QStringLiteral("BuyName")), QStringLiteral("김매수"));
    QCOMPARE(v.value(QStringLiteral("SaleName")), QStringLiteral("이매도"));
    QCOMPARE(v.value(QStringLiteral("BuyWorkNo")), QStringLiteral("1112233333"));
    QCOMPARE(v.value(QStringLiteral("SaleWorkNo")), QStringLiteral("4445566666"));
    QCOMPARE(v.value(QStringLiteral("BuyCustomerGbn")), QStringLiteral("개인"));
    QCOMPARE(v.value(QStringLiteral("SaleCustomerGbn")), QStringLiteral("법인"));
    QCOMPARE(v.value(QStringLiteral("BuyJumin")), QStringLiteral("800101-1234567"));
    // A number input left unfilled hands over nothing, not its mask.
    QCOMPARE(v.value(QStringLiteral("SaleJumin")), QString());
}

void TestSaleMgDetail::feeGuard()
{
    // Each kind gets its own deal, dialog and script, so the message expected for '매매' does not
    // carry into the brokered pass.
    for (const QString &kind : {QStringLiteral("매매"), QStringLiteral("알선위탁")}) {
        const qint64 sync = deal(kind);
        TFrmSaleMg ledger(TestDealer::dealer());
        TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
        QVERIFY(d.Fill());
        // For '매매' the fee is refused with the scripted message and the field is reset to 0. A
        // brokered row keeps the fee and shows it reformatted as 50,000.
        auto *commi = d.findChild<QLineEdit *>(QStringLiteral("ShopCommi"));
        commi->setText(QStringLiteral("50000"));
        MessageScript script;
        if (kind == QStringLiteral("매매"))
            script.expect(QStringLiteral("차주없슴을 체크하시면 상사관리비를 입력 할 수 없습니다.."));
        // The exit handler is called directly and is given the edit it checks.
        d.ShopFeeExit(commi);
        QCOMPARE(commi->text(),
                 kind == QStringLiteral("매매") ? QStringLiteral("0") : QStringLiteral("50,000"));
    }
}

void TestSaleMgDetail::partySyncSources_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("seller");
    QTest::addColumn<QStringList>("expected"); // name, resident number
    // The source differs by kind and side: a '매매' seller comes from the purchase row, while a
    // brokered seller and any buyer come from the sold row. The brokered seller has no resident
    // number there, hence the empty expected text.
    QTest::newRow("dealt seller: the purchase row")
        << "매매" << true << QStringList{"전[소유", "800101-1234567"};
    QTest::newRow("brokered seller: the own row") << "알선위탁" << true << QStringList{"박위탁", ""};
    QTest::newRow("buyer: the own row") << "매매" << false << QStringList{"최구매", "900101-2345678"};
}

void TestSaleMgDetail::partySyncSources()
{
    QFETCH(QString, kind);
    QFETCH(bool, seller);
    QFETCH(QStringList, expected);
    const qint64 sync = deal(kind);
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    const QString side = seller ? QStringLiteral("Sale") : QStringLiteral("Buy");
    // Both fields are cleared first, so the values checked afterwards can only come from the sync.
    d.findChild<QLineEdit *>(side + QStringLiteral("Name"))->clear();
    d.findChild<QLineEdit *>(side + QStringLiteral("Jumin"))->clear();
    MessageScript script;
    // The sync asks before it fills; the script answers yes.
    script.expect(seller ? QStringLiteral("매도인(전소유자)정보를 블러 오시겠습니까?")
                         : QStringLiteral("매수인 정보를 블러 오시겠습니까?"),
                  mrYes);
    if (seller)
        d.SaleSyncClick();
    else
        d.BuySYNCClick();
    QCOMPARE(d.findChild<QLineEdit *>(side + QStringLiteral("Name"))->text(), expected.at(0));
    QCOMPARE(d.findChild<QLineEdit *>(side + QStringLiteral("Jumin"))->text(), expected.at(1));
}

void TestSaleMgDetail::pickLists()
{
    // An employee of this shop with no RetireDay and an encrypted resident number, for the name
    // searches below to find.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"),
                         {{QStringLiteral("ShopNo"), kShop},
                          {QStringLiteral("EmpNo"), 7},
                          {QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                          {QStringLiteral("EmpName"), QStringLiteral("김차주")},
                          {QStringLiteral("MobileNum"), QStringLiteral("010-7777-7777")},
                          {QStringLiteral("JuminNo"), EncryptText(QStringLiteral("700101-1000000"))},
                          {QStringLiteral("RetireDay"), QVariant()}});
    const qint64 sync = deal(QStringLiteral("매매"));
    TFrmSaleMg ledger(TestDealer::dealer());
    TFrmSaleMgDetail d(&ledger, false, QString::number(sync));
    QVERIFY(d.Fill());
    auto *name = d.findChild<QLineEdit *>(QStringLiteral("MeipEmpName"));
    {
        // Nothing found: typed by hand, the typed name remembered.
        name->setText(QStringLiteral("없는사원"));
        MessageScript script;
        script.expect(QStringLiteral("사원명이 바르지 않거나 존제하지 않습니다.."));
        d.LMeipEmpMouseDown();
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Old_MeipEmpName"))->text(),
                 QStringLiteral("없는사원"));
    }
    {
        // A pick fills number, resident number and phone.
        name->setText(QStringLiteral("김차"));
        // Arms an answer for the pick list that takes its current row; ran() confirms the list was
        // really opened.
        const auto pick = PickCurrentRow();
        d.LMeipEmpMouseDown();
        QVERIFY(pick->ran());
        QCOMPARE(name->text(), QStringLiteral("김차주"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("MeipEmpNo"))->text(), QStringLiteral("7"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("MeipEmpTel"))->text(),
                 QStringLiteral("010-7777-7777"));
        // The resident number arrives decrypted from the employee row.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("MeipEmpJumin"))->text(),
                 QStringLiteral("700101-1000000"));
    }
    {
        // Leaving the name edit after typing another name opens the pick list; the same name does not.
        name->setText(QStringLiteral("박없음"));
        MessageScript script;
        script.expect(QStringLiteral("사원명이 바르지 않거나 존제하지 않습니다.."));
        // Only one message is scripted for these two signals, so a second search on the unchanged
        // name would show a message the script does not expect.
        emit name->editingFinished();
        emit name->editingFinished();
    }
    {
        // An empty name asks for one first.
        name->clear();
        MessageScript script;
        script.expect(QStringLiteral("매입(차주)사원명을 입력후 검색 하세요.."));
        d.LMeipEmpMouseDown();
    }
}

void TestSaleMgDetail::sheetPrintsTheRow()
{
    // Pinned to a date and a time, so the NowDate field prints a fixed stamp.
    ClockPin pin(QDateTime(QDate(2026, 6, 1), QTime(9, 5, 7)));
    // SaleTax is stored as 1, yet the shop sheet prints 5,000 = 55,000 / 11, so that field is not
    // taken from the stored value. Bigo holds an ASCII bracket so its printed form can be checked.
    deal(QStringLiteral("알선위탁"), {{QStringLiteral("SaleCommi"), 55000},
                                      {QStringLiteral("BuyCommi"), 0},
                                      {QStringLiteral("SaleTax"), 1},
                                      {QStringLiteral("MeipEmpYN"), QStringLiteral("N")},
                                      {QStringLiteral("Bigo"), QStringLiteral("a[b")},
                                      {QStringLiteral("CarRepairAmt"), 0}});
    TFrmSaleMg ledger(TestDealer::dealer());
    // Armed with no expectations while the ledger searches and prints.
    MessageScript script;
    // The ledger searches first; then the three print items are triggered, each adding one report
    // in order.
    ledger.BtnSeekClick();
    ReportRecorder recorder;
    for (const char *item : {"N12", "N14", "N15"})
        QVERIFY(triggerAction(&ledger, item));
    QCOMPARE(recorder.reports.size(), 3);
    const PreparedReport &shop = ReportOf(recorder.reports, 0, 3);
    QCOMPARE(shop.name, QStringLiteral("RepShop"));
    QCOMPARE(PrintedTexts(shop, QStringLiteral("SaleTax")), QStringList{"5,000"});
    // The ASCII bracket is printed as its full-width form.
    QCOMPARE(PrintedTexts(shop, QStringLiteral("Bigo")), QStringList{"a［b"});
    // MeipEmpYN 'N' prints as a word, spelt differently here than on RepMeip below.
    QCOMPARE(PrintedTexts(shop, QStringLiteral("MeipEmpYN")), QStringList{"없슴"});
    QCOMPARE(PrintedTexts(shop, QStringLiteral("SaleDay")), QStringList{"2026-03-10"});
    // Diff is the day gap between the ledger's default days: 10 - 1 = 9.
    QCOMPARE(PrintedTexts(shop, QStringLiteral("Diff")), QStringList{"9"});
    // The mileage 52000 from the sold row prints with a thousands separator.
    QCOMPARE(PrintedTexts(shop, QStringLiteral("Km")), QStringList{"52,000"});
    QCOMPARE(PrintedTexts(shop, QStringLiteral("Old_OldCarNo")), QStringList{""}); // no purchase row
    QCOMPARE(PrintedTexts(shop, QStringLiteral("NowDate")), QStringList{"2026-06-01 09:05:07"});
    // Only the first report is checked for this: the shop sheet goes out without a print dialog.
    QVERIFY(!recorder.options.at(0).showPrintDialog);
    QCOMPARE(ReportOf(recorder.reports, 1, 3).name, QStringLiteral("RepMeip"));
    QCOMPARE(PrintedTexts(ReportOf(recorder.reports, 1, 3), QStringLiteral("MeipEmpYN")),
             QStringList{"없음"});
    // RepMeip prints no Bigo and RepSale no SaleName for this row.
    QVERIFY(PrintedTexts(ReportOf(recorder.reports, 1, 3), QStringLiteral("Bigo")).isEmpty());
    QCOMPARE(ReportOf(recorder.reports, 2, 3).name, QStringLiteral("RepSale"));
    QVERIFY(PrintedTexts(ReportOf(recorder.reports, 2, 3), QStringLiteral("SaleName")).isEmpty());
}

void TestSaleMgDetail::exports_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("titles");          // the first columns of the header
    QTest::addColumn<QList<QStringList>>("expected"); // column title -> value, one list per row
    QTest::addColumn<QStringList>("setting");         // control, text: a filter edit, or RGSeekGbn's index
    QTest::addColumn<int>("meipAmt");
    QTest::addColumn<QVariantHash>("ledger"); // the own sale's ledger row beyond the defaults
    // 1,100,000 splits into a car value of 1,000,000 and VAT of 100,000 = 1,100,000 / 11. The
    // resident number is stored without a hyphen and exported with one.
    QTest::newRow("purchase ledger") << "N2" << QStringList{"매입일", "매입전차량번호", "차량번호"}
                                     << QList<QStringList>{{"매입금액", "1100000", "차량가액", "1000000",
                                                            "공제부가세", "100000", "주민번호",
                                                            "800101-1234567"}}
                                     << QStringList{} << 1100000 << QVariantHash{};
    // SaleCommi 55,000 splits into 50,000 of income and 5,000 of VAT = 55,000 / 11.
    QTest::newRow("brokered ledger") << "N5" << QStringList{"판매일", "매입전차번호", "차량번호"}
                                     << QList<QStringList>{{"매도인수수료", "55000", "수익수수료", "50000",
                                                            "수수료부가세", "5000", "주민번호",
                                                            "900101-2345678"}}
                                     << QStringList{} << 0 << QVariantHash{};
    // One row per employee: each 33,000 of withholding is shown as 30,000 income tax and 3,000
    // local tax.
    QTest::newRow("withholding, both parts")
        << "N7" << QStringList{"판매일", "차량번호", "차명"}
        << QList<QStringList>{{"사원명", "김차주", "소득세", "30000", "지방세", "3000"},
                              {"사원명", "이판매", "소득세", "30000", "지방세", "3000"}}
        << QStringList{} << 0 << QVariantHash{};
    // VAT 8,000 = (55,000 + 33,000) / 11, the two commissions together, not the VAT of the price.
    QTest::newRow("withholding, sellers")
        << "N9" << QStringList{"판매일"}
        << QList<QStringList>{{"사원명", "이판매", "주민번호", "710101-1000000", "판매금액", "11000000",
                               "차량가액", "11000000", "부가세", "8000"}}
        << QStringList{} << 0 << QVariantHash{};
    // The same split left unrounded: 1,000,000 / 1.1 = 909,090.9091 and 90,909.0909, expected as
    // text to four decimal places.
    QTest::newRow("purchase of 1,000,000 unrounded")
        << "N2" << QStringList{"매입일"}
        << QList<QStringList>{{"매입금액", "1000000", "차량가액", "909090.9091", "공제부가세", "90909.0909"}}
        << QStringList{} << 1000000 << QVariantHash{};
    // No row is expected: with index 2 chosen, the N2 purchase row does not pass the search and no
    // file is written.
    QTest::newRow("purchase ledger keeps RGSeekGbn from the purchase book")
        << "N2" << QStringList{} << QList<QStringList>{} << QStringList{"RGSeekGbn", "2"} << 1100000
        << QVariantHash{};
    // Car value 12,000,000 = 13,200,000 - 1,200,000 SaleTax; the pre-purchase car number comes
    // from the purchase row of the same deal.
    QTest::newRow("own sales") << "N4" << QStringList{"판매일", "매입전차번호", "판매후차량번호"}
                               << QList<QStringList>{{"판매금액", "13200000", "차량가액", "12000000",
                                                      "매입전차번호", "구11가1111", "판매이익금", "0",
                                                      "주민번호", "900101-2345678"}}
                               << QStringList{} << 0 << QVariantHash{};
    // A partial seller filter that contains a bracket still matches the purchase row's seller.
    QTest::newRow("own sales, seller of the purchase row")
        << "N4" << QStringList{"판매일"} << QList<QStringList>{{"판매금액", "13200000"}}
        << QStringList{"Old_SaleName", "전["} << 0 << QVariantHash{};
    // The sold row's own seller does not match the filter, so nothing is exported.
    QTest::newRow("own sales, not the own row's seller")
        << "N4" << QStringList{} << QList<QStringList>{} << QStringList{"Old_SaleName", "박위탁"} << 0
        << QVariantHash{};
    // The dealer's own sale: every amount of the row distinct, costs on both sides.
    const QVariantHash amounts{{"SaleAmt", 13200000},  {"SaleTax", 1200000},   {"MeipAmt", 11000000},
                               {"MeipTax", 1000000},   {"CustRegiAmt", 50000}, {"ShopParkAmt", 30000},
                               {"ShopCommi", 200000},  {"MeipRegiAmt", 70000}, {"CarRepairAmt", 100000},
                               {"CarCheckAmt", 20000}, {"OtherAmt", 5000}};
    // Copies the amounts and sets only MeipEmpYN. In the purchasing-employee row the 상품화비용 125,000
    // = 100,000 + 20,000 + 5,000, and the profit 2,200,000 = 13,200,000 - 11,000,000.
    auto with = [&amounts](const char *meipEmpYN) {
        QVariantHash v = amounts;
        v.insert(QStringLiteral("MeipEmpYN"), QString::fromLatin1(meipEmpYN));
        return v;
    };
    // With a purchasing employee the dealer keeps the VAT difference, the parking, its commission and
    // the registration fee, and pays the transfer: 1,000,000 - 1,200,000 + 30,000 + 200,000 + 50,000
    // - 70,000.
    QTest::newRow("own sales, purchasing employee")
        << "N4" << QStringList{"판매일"}
        << QList<QStringList>{{"판매이익금", "2200000", "상품화비용", "125000", "상사이전비", "70000",
                               "상사수익금", "10000"}}
        << QStringList{} << 0 << with("Y");
    // Without one the costs are the dealer's own and show only in its takings: (13,200,000 + 50,000)
    // + (1,000,000 - 1,200,000) - (11,000,000 + 125,000).
    QTest::newRow("own sales, no purchasing employee")
        << "N4" << QStringList{"판매일"}
        << QList<QStringList>{{"판매이익금", "0", "상품화비용", "0", "상사수익금", "1925000"}}
        << QStringList{} << 0 << with("N");
    // The owner's share of 1,100,000 is withheld as 30,000 + 3,000 = 33,000.
    QTest::newRow("withholding, purchasing employees")
        << "N8" << QStringList{"판매일", "차량번호"}
        << QList<QStringList>{{"사원명", "김차주", "주민번호", "700101-1000000", "차주수익금", "1100000",
                               "소득세", "30000", "지방세", "3000", "합계", "33000"}}
        << QStringList{} << 0 << QVariantHash{};
}

void TestSaleMgDetail::exports()
{
    QFETCH(QString, item);
    QFETCH(QStringList, titles);
    QFETCH(QList<QStringList>, expected);
    QFETCH(QStringList, setting);
    QFETCH(int, meipAmt);
    QFETCH(QVariantHash, ledger);
    // Today is pinned, as in the other date-dependent tests, so the export runs against a fixed
    // day.
    ClockPin pin(QDate(2026, 6, 1));
    const QString hidden = QStringLiteral("N"); // hidden rows are exported too
    // N2 gets its own car in the purchase state and a '매매' ledger row with the data row's MeipAmt.
    // deal() is not used here, so no sold row exists.
    if (item == QLatin1String("N2")) {
        const int base = ++m_base;
        const QVariantHash buy = m_fx.rows->insertRow(
            QStringLiteral("TBL_JH_DemoMaster"),
            {{QStringLiteral("GovNo"), TestDealer::dealer().govNo},
             {QStringLiteral("ShopNo"), kShop},
             {QStringLiteral("BaseNo"), base},
             {QStringLiteral("State"), QStringLiteral("상사매입")},
             {QStringLiteral("SaleDay"), QStringLiteral("20260301")},
             {QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("8001011234567"))}});
        m_fx.rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                             {{QStringLiteral("ShopNo"), kShop},
                              {QStringLiteral("BaseNo"), base},
                              {QStringLiteral("GoodNo"), buy.value(QStringLiteral("GoodNo"))},
                              {QStringLiteral("SaleGbn"), QStringLiteral("매매")},
                              {QStringLiteral("UseYN"), hidden},
                              {QStringLiteral("SaleDay"), QStringLiteral("20260301")},
                              {QStringLiteral("MeipAmt"), meipAmt}});
    } else if (item == QLatin1String("N4")) {
        // N4 rows: the dealer's own sale with a default price and VAT; the ledger column overrides
        // or adds to them.
        QVariantHash v{{QStringLiteral("UseYN"), hidden},
                       {QStringLiteral("SaleAmt"), 13200000},
                       {QStringLiteral("SaleTax"), 1200000},
                       {QStringLiteral("MeipEmpYN"), QStringLiteral("N")}};
        for (auto it = ledger.begin(); it != ledger.end(); ++it)
            v.insert(it.key(), it.value());
        deal(QStringLiteral("매매"), v);
    } else {
        // Every other item reads one brokered row that carries both employees' commissions and
        // withholding.
        deal(QStringLiteral("알선위탁"),
             {{QStringLiteral("UseYN"), hidden},
              {QStringLiteral("SaleCommi"), 55000},
              {QStringLiteral("BuyCommi"), 33000},
              // As the save stores it: the VAT of the price, not of the commissions.
              {QStringLiteral("SaleAmt"), 11000000},
              {QStringLiteral("SaleTax"), 1000000},
              {QStringLiteral("MeipEmpYN"), QStringLiteral("Y")},
              {QStringLiteral("MeipEmpName"), QStringLiteral("김차주")},
              {QStringLiteral("MeipEmpJumin"), EncryptText(QStringLiteral("700101-1000000"))},
              {QStringLiteral("CarOwnerCommi"), 1100000},
              {QStringLiteral("CarOwnerWHTax"), 33000},
              {QStringLiteral("SaleEmpYN"), QStringLiteral("Y")},
              {QStringLiteral("SaleEmpName"), QStringLiteral("이판매")},
              {QStringLiteral("SaleEmpJumin"), EncryptText(QStringLiteral("710101-1000000"))},
              {QStringLiteral("SaleEmpCommi"), 1100000},
              {QStringLiteral("SaleEmpWHTax"), 33000}});
    }
    TFrmSaleMg w(TestDealer::dealer());
    w.findChild<QComboBox *>(QStringLiteral("EndMonth"))->setCurrentText(QStringLiteral("12"));
    // Collects the exported files, so they can be read back and removed.
    Desktop::Recorder desktop(true);
    MessageScript script;
    if (setting.value(0) == QLatin1String("RGSeekGbn")) {
        // Chosen in the purchase book, still applied from the sales book.
        auto *book = w.findChild<RadioGroup *>(QStringLiteral("RGSaleGbn"));
        book->setItemIndex(1);
        w.findChild<RadioGroup *>(QStringLiteral("RGSeekGbn"))->setItemIndex(setting.at(1).toInt());
        book->setItemIndex(0);
    } else if (!setting.isEmpty()) {
        w.findChild<QLineEdit *>(setting.at(0))->setText(setting.at(1));
    }
    // Export items are QAction children looked up by object name.
    QAction *action = w.findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    // An empty expectation means the item must produce no file at all.
    if (expected.isEmpty()) {
        QVERIFY(desktop.files().isEmpty()); // no row: nothing shown
        return;
    }
    QCOMPARE(desktop.files().size(), 1);
    const QList<QStringList> sheet = XlsxSheet::rowsOf(desktop.files().first());
    // The first sheet row is the header: titles checks its leading columns, and the data row count
    // must equal the expected count.
    QVERIFY(sheet.size() > expected.size());
    QCOMPARE(sheet.first().mid(0, titles.size()), titles);
    QCOMPARE(sheet.size() - 1, expected.size());
    QList<QStringList> rows = sheet.mid(1);
    const QStringList header = sheet.first();
    // Each expected row must match some exported row, in any order. A title/value pair matches
    // when the text is equal or, for a non-zero value, when qFuzzyCompare holds on the numbers. A
    // title missing from the header gives index -1 and an empty value, so that pair fails unless
    // the expected text is empty.
    for (int r = 0; r < expected.size(); ++r) {
        const QStringList &pairs = expected.at(r);
        bool matched = false;
        for (const QStringList &row : rows) {
            bool all = true;
            for (int i = 0; i + 1 < pairs.size(); i += 2) {
                const double want = pairs.at(i + 1).toDouble();
                const QString got = row.value(header.indexOf(pairs.at(i)));
                if (!(got == pairs.at(i + 1) || (want != 0 && qFuzzyCompare(got.toDouble(), want))))
                    all = false;
            }
            // One exported row satisfying every pair is enough.
            matched = matched || all;
        }
        QVERIFY2(matched, qPrintable(pairs.join(QLatin1Char(','))));
    }
    // Files are removed only when every check passes, since a failing QCOMPARE or QVERIFY returns
    // before this loop.
    for (const QString &f : desktop.files())
        QFile::remove(f);
}

QTEST_MAIN(TestSaleMgDetail)
#include "tst_salemgdetail.moc"
