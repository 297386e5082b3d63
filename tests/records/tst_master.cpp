/*
 * Exercises the record edit window TFrmMaster against a test database and the service harness.
 * Each test inserts a car row, opens the window filled from a join of that record with its
 * purchase row, changes inputs, and saves or looks up through scripted message boxes. It then
 * reads the stored columns or the recorded requests back. The shop numbers the tests create start
 * with ZE, the pattern the fixture is built with. init logs the test dealer in and adds the
 * dealers, staff and main window the record window reads from. The tests run from the parameter
 * table behind the save and the procedure, through required-input and range checks, stale-row
 * refusal and customer registration, to look-up labels, address search, model picks and plate
 * custody events.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "lib/UJuso.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "records/UMaster.h"
#include "records/UMasterQueries.h"
#include "records/UMove.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The record edit window, its save, look-ups and plate custody against the test server.
class TestMaster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void creation_data();
    void creation();
    void f1OnlyWithSave();
    void purchaseTabSetsRange_data();
    void purchaseTabSetsRange();
    void sums();
    void purchaseAmountQuestion_data();
    void purchaseAmountQuestion();
    void association11Copies_data();
    void association11Copies();
    void association11CopiesOnF1();
    void association10OwnPresented();
    void ownRegistration();

    void bindsMatchTheProcedure();
    void everyValueRoundTrips();
    void customerRegistration_data();
    void customerRegistration();
    void association31Buyer_data();
    void association31Buyer();
    void requiredInWindowOrder_data();
    void requiredInWindowOrder();
    void badInputsRefused_data();
    void badInputsRefused();
    void consent_data();
    void consent();
    void staleStateRefused();
    void staleSaveRefused();

    void pickedNumberForm_data();
    void pickedNumberForm();
    void emptyNames();
    void buyerZipLabelSearches();
    void otherDealerInBusinessOnly_data();
    void otherDealerInBusinessOnly();
    void otherEmployeeNeedsDealer();
    void otherEmployeePick_data();
    void otherEmployeePick();
    void pickFindingNothingClearsTheNumber_data();
    void pickFindingNothingClearsTheNumber();
    void partyKindLabel_data();
    void partyKindLabel();
    void addressSearchedWhenChanged_data();
    void addressSearchedWhenChanged();
    void modelChoiceAndGrade_data();
    void modelChoiceAndGrade();
    void carDataListChangesNothing();

    void releaseWithoutReason();
    void plateDayNotAfterToday_data();
    void plateDayNotAfterToday();
    void custodyListedFirst();
    void deleteMarkedOnly();

private:
    // Finds a child widget of the open window by object name and class; findChild returns nullptr
    // when either does not match.
    template<class T> T *c(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    QVariantHash car(const QVariantHash &values);
    QVariantHash boughtCar(const QVariantHash &own, const QVariantHash &purchase);
    void openFor(int goodNo, bool purchaseTab);
    QVariant field(int goodNo, const QString &name);
    int posts(const QString &path) const;
    bool save(const QString &outcome);

    // ZE% matches the shop numbers this case creates (kShop, kOther and the ZE03 and ZE04
    // dealers).
    RecordWindowFixture m_fx{{.like = QStringLiteral("ZE%")}};
    // Car name and model rows in the central database, kept for the whole case and released in
    // cleanupTestCase.
    std::unique_ptr<TestDb::Rows> m_codes;
    MainWindowFixture m_main;
    // Reset first in cleanup, before the main window and the rows it was opened on; openFor
    // replaces it with a new window each time.
    std::unique_ptr<TFrmMaster> m_window;
};

namespace {
// The logged-in dealer's shop; kOther is a second dealer whose rows must stay untouched where a
// test checks shop scoping.
const QString kShop = QStringLiteral("ZE01");
const QString kOther = QStringLiteral("ZE02");
const QString kPlate = QStringLiteral("12가3456");
// The outcome messages the save shows; a refusal for a stale record appends its reason to kFailed
// after a carriage return.
const QString kSaved = QStringLiteral("성공적으로 수정 되었습니다");
const QString kFailed = QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요");

} // namespace

void TestMaster::initTestCase()
{
    QString why;
    // Without a database connection the whole case is skipped rather than failed, with the reason
    // the fixture gives.
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    m_codes = std::make_unique<TestDb::Rows>(*m_fx.central);
    // Model 920101 under car 9201 is the row the model pick finds in modelChoiceAndGrade and the
    // model carDataListChangesNothing keeps.
    m_codes->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9201"}, {"CarName", "편집시험차"}, {"MakerCode", "92"}});
    m_codes->insertRow(QStringLiteral("TBL_Car_Model"),
                       {{"ModelCode", "920101"}, {"ModelName", "편집시험차 2.0"}, {"CarCode", "9201"}});
}

void TestMaster::cleanupTestCase()
{
    m_codes.reset();
}

void TestMaster::init()
{
    ResetContext();
    m_fx.services.applyToConfig();
    m_fx.services.setScenario({});
    // The dealer's complex and the program id are set before login, so the session starts with
    // them.
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    gPrgID = QStringLiteral("PC-ZE");
    // Every test runs as the dealer of kShop; the rows car() inserts carry the same shop.
    QVERIFY(TestDealer::login({.shop = kShop}));
    // Both shops are registered as dealers in complex 01, so other-dealer look-ups and shop-scoped
    // deletes have two shops to tell apart.
    for (const QString &shop : {kShop, kOther})
        m_fx.addDealer(shop, {{"DanjiNo", "01"}, {"ShopName", QStringLiteral("시험상사") + shop}});
    m_main.make();
    // Two staff names with numbers 7 and 8 in matching order; in the employee combo boxes index 1
    // is the second name and number 8.
    m_main.setStaff({QStringLiteral("김사원"), QStringLiteral("이과장")},
                    {QStringLiteral("7"), QStringLiteral("8")});
    // Cleared last so requests made during login and setup are not counted by posts().
    m_fx.services.clearRequests();
}

void TestMaster::cleanup()
{
    // The window goes before the main window and the inserted rows; DM is deleted and set to
    // nullptr so no pointer to the deleted data module is kept.
    m_window.reset();
    m_main.reset();
    m_fx.removeRows();
    delete DM;
    DM = nullptr;
}

// A presented customer car unless values say otherwise, with every required input filled.
QVariantHash TestMaster::car(const QVariantHash &values)
{
    // The defaults fill the inputs the save requires for a presented customer car, so a test only
    // names the columns it is about; an invalid QVariant passed in replaces a default to leave
    // that column empty. SaleJumin goes in through EncryptText, matching the DecryptText used when
    // stored numbers are read back.
    QVariantHash row = {{"GovNo", TestDealer::dealer().govNo},
                        {"ShopNo", kShop},
                        {"BaseNo", 7},
                        {"State", "제시(고객)"},
                        {"SaleGbn", "고객"},
                        {"OldCarNo", kPlate},
                        {"ShowEmpNo", 7},
                        {"ShowEmpName", "김사원"},
                        {"JesiModelName", "시험등록명"},
                        {"SaleCustomerGbn", "개인"},
                        {"SaleCustomerNo", 0},
                        {"SaleName", "홍길동"},
                        {"SaleJumin", EncryptText(QStringLiteral("800101-1234567"))},
                        {"SaleZipAddr", "서울 중구 세종대로 110"},
                        {"Km", "12000"},
                        {"ShowAmt", "9500000"},
                        {"ShowDay", "20250301"}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // Returns the row as inserted, including the generated GoodNo the tests open the window by.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), row);
}

// A car the dealer bought: its purchase row "상사매입" and the record of the same BaseNo.
QVariantHash TestMaster::boughtCar(const QVariantHash &own, const QVariantHash &purchase)
{
    // The purchase row also goes through car(), so it carries every car default as well, overlaid
    // by these values and then by the caller's purchase values.
    QVariantHash bought = {{"State", "상사매입"}, {"BuyGbn", "상사"},           {"SaleName", "전소유자"},
                           {"SaleCustomerNo", 0}, {"SaleZipAddr", "부산 중구"}, {"SaleDay", "20250302"}};
    for (auto it = purchase.begin(); it != purchase.end(); ++it)
        bought[it.key()] = it.value();
    const QVariantHash c = car(bought);
    QVariantHash mine = {{"SaleGbn", "상사"}, {"State", "제시(상사)"}};
    for (auto it = own.begin(); it != own.end(); ++it)
        mine[it.key()] = it.value();
    // The record shares BaseNo 7 and the shop with the purchase row unless the caller overrides
    // them, which is how openFor's join pairs the two.
    QVariantHash a = car(mine);
    // OldGoodNo is set only in the returned hash, not in the database, so tests can find the
    // purchase row by number.
    a[QStringLiteral("OldGoodNo")] = c.value(QStringLiteral("GoodNo"));
    return a;
}

// As the ledger opens it: the record with its purchase side under the "Old" names, copied by name.
void TestMaster::openFor(int goodNo, bool purchaseTab)
{
    // Assigning a new window destroys any window still held in m_window.
    m_window = std::make_unique<TFrmMaster>(TestDealer::dealer());
    // The join picks the same shop's 상사매입 row with the same BaseNo, other than the record itself,
    // and renames its columns with an Old prefix so DataSetToControls fills the purchase controls
    // by name; with no purchase row those columns come back NULL. C.OldCarNo becomes Old_OldCarNo
    // because the record's own OldCarNo column already has that name.
    SqlQuery q(
        DM->FDGov,
        QStringLiteral(
            "SELECT A.*, A.State AS SState, C.SaleCustomerGbn AS OldSaleCustomerGbn,"
            " C.SaleName AS OldSaleName, C.SaleCustomerNo AS OldSaleCustomerNo, C.SaleJumin AS OldSaleJumin,"
            " C.SaleTel AS OldSaleTel, C.SaleZip AS OldSaleZip, C.SaleZipAddr AS OldSaleZipAddr,"
            " C.SaleAddr AS OldSaleAddr, C.ShowDay AS OldShowDay, C.GoodNo AS OldGoodNo,"
            " C.GoodNo AS Old_GoodNo, C.SaleDay AS OldSaleDay, C.SaleNo AS OldSaleNo,"
            " C.RegiDay AS OldRegiDay, C.ShowAmt AS OldShowAmt, C.ConDay AS OldConDay,"
            " C.ConPay AS OldConPay, C.MidDay AS OldMidDay, C.MidPay AS OldMidPay, C.LastDay AS OldLastDay,"
            " C.LastPay AS OldLastPay, C.SaleAmt AS OldSaleAmt, C.OldCarNo AS Old_OldCarNo,"
            " C.ConNo AS OldConNo, C.OwnMoveDay AS OldOwnMoveDay, C.OwnMoveName AS OldOwnMoveName,"
            " C.AttachCnt AS OldAttachCnt, C.MortgageCnt AS OldMortgageCnt, C.SpcInfo AS OldSpcInfo,"
            " C.SaleLawCode AS OldSaleLawCode"
            " FROM V_SaleShop A LEFT JOIN V_SaleShop C ON C.BaseNo = A.BaseNo AND C.ShopNo = A.ShopNo"
            " AND C.State = '상사매입' AND C.GoodNo <> A.GoodNo WHERE A.GoodNo = :G"),
        {{"G", goodNo}});
    q.open();
    QVERIFY(!q.isEmpty());
    DataSetToControls(m_window.get(), q);
    // OldModelCode is not among the selected columns; it is set from the loaded ModelCode so the
    // two start equal.
    c<QLineEdit>("OldModelCode")->setText(c<QLineEdit>("ModelCode")->text());
    // Set before show, so the window appears with or without the purchase tab from the start.
    m_window->SetPurchaseTabVisible(purchaseTab);
    m_window->show();
}

QVariant TestMaster::field(int goodNo, const QString &name)
{
    // Reads straight from V_SaleShop through the admin connection, so it sees what the save
    // stored, not what the window shows; the column name is spliced into the SQL text.
    return TestDb::scalar(*m_fx.admin,
                          QStringLiteral("SELECT %1 FROM V_SaleShop WHERE GoodNo = :G").arg(name),
                          {{"G", goodNo}});
}

int TestMaster::posts(const QString &path) const
{
    // Counts recorded requests whose path matches exactly; each comparison adds as 0 or 1.
    int n = 0;
    for (const QJsonObject &r : m_fx.services.requests())
        n += r.value(QStringLiteral("path")).toString() == path;
    return n;
}

// Saves with the confirmation answered; true when the window closed with 1.
bool TestMaster::save(const QString &outcome)
{
    {
        // The confirmation is answered yes, then the outcome message is expected; the script is
        // scoped to this click so later messages are not matched against it.
        MessageScript script;
        script.expect(QStringLiteral("대장 내용을 수정 하시겠습니까?"), mrYes).expect(outcome);
        m_window->BtnSaveClick();
    }
    // A refused save shows its message but leaves the window open, so both a result of 1 and a
    // hidden window are needed to count as saved.
    return m_window->result() == 1 && !m_window->isVisible();
}

void TestMaster::creation_data()
{
    // Per association: whether the three business-number check boxes show, the text of the buyer
    // commission label, and how many buyer kinds the combo offers; 16 offers 2 instead of 4.
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("boxes");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<int>("buyerKinds");
    QTest::newRow("80") << "80" << true << "매수인수수료" << 4;
    QTest::newRow("12 hides the business-number boxes") << "12" << false << "매수인수수료" << 4;
    QTest::newRow("14 brokers") << "14" << true << "알선수수료" << 4;
    QTest::newRow("16 knows no scrapping or export") << "16" << true << "매수인수수료" << 2;
}

void TestMaster::creation()
{
    QFETCH(QString, gov);
    QFETCH(bool, boxes);
    TestDealer::dealer().govNo = gov;
    // No record is loaded: these checks cover what the constructor builds from the dealer and the
    // staff set in init.
    m_window = std::make_unique<TFrmMaster>(TestDealer::dealer());
    for (const char *box : {"CBJumin", "CBBJumin", "CBOldJumin"})
        QCOMPARE(!c<QCheckBox>(box)->isHidden(), boxes);
    QTEST(c<QLabel>("LBuyCommi")->text(), "commission");
    QTEST(c<ComboBox>("BuyCustomerGbn")->count(), "buyerKinds");
    // Each employee combo lists the two staff added in init.
    QCOMPARE(c<ComboBox>("ShowEmpName")->count(), 2);
    QCOMPARE(c<ComboBox>("PlateEmpName2")->itemText(1), QStringLiteral("이과장"));
    // Choosing an employee name moves the number combo to the same index: index 1 gives number 8.
    c<ComboBox>("SaleEmpName")->setCurrentIndex(1);
    QCOMPARE(c<ComboBox>("SaleEmpNo")->currentText(), QStringLiteral("8"));
    // The plate request days stay empty until a day is picked; the picker writes "YYYYMMDD".
    QCOMPARE(GetControlValue(c<MaskEdit>("InDay1")), QString());
    c<DatePicker>("DPInDay1")->setDate(QDate(2025, 3, 9));
    c<DatePicker>("DPInDay1")->writeToPairedEdit();
    QCOMPARE(GetControlValue(c<MaskEdit>("InDay1")), QStringLiteral("20250309"));
    // The purchase tab starts hidden until SetPurchaseTabVisible is called.
    QVERIFY(!m_window->PurchaseTabVisible());
}

void TestMaster::f1OnlyWithSave()
{
    openFor(car({{"State", "반환"}}).value("GoodNo").toInt(), false);
    // With the save button hidden, F1 must do nothing; no confirmation is scripted, so any message
    // would fail the test.
    m_window->SetSaveVisible(false);
    QTest::keyClick(c<QLineEdit>("FrameNo"), Qt::Key_F1); // nothing asked
    QVERIFY(m_window->isVisible());
    // Once the save is visible, F1 asks the save confirmation; answering no leaves the record
    // unsaved and the window open.
    m_window->SetSaveVisible(true);
    MessageScript script;
    script.expect(QStringLiteral("대장 내용을 수정 하시겠습니까?"), mrNo);
    QTest::keyClick(c<QLineEdit>("FrameNo"), Qt::Key_F1);
}

void TestMaster::purchaseTabSetsRange_data()
{
    QTest::addColumn<bool>("purchaseTab");
    QTest::newRow("purchase tab: 0 to 200") << true;
    QTest::newRow("no purchase tab: 0 to 100") << false;
}

void TestMaster::purchaseTabSetsRange()
{
    QFETCH(bool, purchaseTab);
    // The purchase row has no owner name: with the purchase tab shown the save requires that name
    // and stops at its message, while a hidden tab leaves the purchase inputs out of the checks
    // and the save succeeds.
    const QVariantHash own = boughtCar({{"State", "미이전"}, {"SaleNo", 5}, {"BuyCustomerGbn", "개인"}},
                                       {{"SaleName", QVariant()}});
    openFor(own.value("GoodNo").toInt(), purchaseTab);
    // Tab index 3 is the purchase tab, visible only when openFor was asked for it.
    QCOMPARE(c<QTabWidget>("TPager1")->isTabVisible(3), purchaseTab);
    if (purchaseTab) {
        MessageScript script;
        script.expect(QStringLiteral("매입전 소유자 성명를 입력 하세요.."));
        m_window->BtnSaveClick();
        QVERIFY(m_window->isVisible());
    } else {
        QVERIFY(save(kSaved));
    }
}

void TestMaster::sums()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    // Typing each payment updates the sums: the sale amount is 1,000,000 + 2,000,000 + 7,000,000 =
    // 10,000,000 and the margin is that less the presentation amount 9,500,000, giving 500,000,
    // both shown with thousands separators.
    c<QLineEdit>("ShowAmt")->setText(QStringLiteral("9500000"));
    QTest::keyClicks(c<QLineEdit>("ConPay"), QStringLiteral("1000000"));
    QTest::keyClicks(c<QLineEdit>("MidPay"), QStringLiteral("2000000"));
    QTest::keyClicks(c<QLineEdit>("LastPay"), QStringLiteral("7000000"));
    QCOMPARE(c<QLineEdit>("SaleAmt")->text(), QStringLiteral("10,000,000"));
    QCOMPARE(c<QLineEdit>("Margin")->text(), QStringLiteral("500,000"));
    // The purchase side sums its own payments apart from the sale side: 3,000,000 + 4,000,000 =
    // 7,000,000, with the untouched purchase mid payment adding nothing.
    QTest::keyClicks(c<QLineEdit>("OldConPay"), QStringLiteral("3000000"));
    QTest::keyClicks(c<QLineEdit>("OldLastPay"), QStringLiteral("4000000"));
    QCOMPARE(c<QLineEdit>("OldSaleAmt")->text(), QStringLiteral("7,000,000"));
}

void TestMaster::purchaseAmountQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("showAmt");
    QTest::newRow("확인 copies") << int(mrYes) << "8,000,000";
    QTest::newRow("취소 keeps") << int(mrNo) << "9,500,000";
}

void TestMaster::purchaseAmountQuestion()
{
    QFETCH(int, answer);
    // A bought car with the purchase tab shown; the typed purchase payment differs from the
    // presentation amount, so leaving the purchase payment asks whether to change the presented
    // amount too.
    openFor(boughtCar({}, {}).value("GoodNo").toInt(), true);
    c<QLineEdit>("ShowAmt")->setText(QStringLiteral("9500000"));
    QTest::keyClicks(c<QLineEdit>("OldConPay"), QStringLiteral("8000000"));
    {
        MessageScript script;
        // Yes copies the purchase amount into ShowAmt (8,000,000); no keeps 9,500,000.
        script.expect(QStringLiteral("상사 제시 금액도 변경 하겠습니까?"), answer);
        m_window->OldConPayExit();
    }
    QTEST(c<QLineEdit>("ShowAmt")->text(), "showAmt");
    // Equal amounts ask nothing.
    c<QLineEdit>("ShowAmt")->setText(c<QLineEdit>("OldSaleAmt")->text());
    // No script is active here, so a question shown for equal amounts would fail the test.
    m_window->OldConPayExit();
}

void TestMaster::association11Copies_data()
{
    QTest::addColumn<QString>("showAmt");
    QTest::addColumn<QString>("copied");
    QTest::newRow("above 0") << "6,500,000"
                             << "6,500,000";
    QTest::newRow("0 copies nothing") << "0"
                                      << "1,000";
}

void TestMaster::association11Copies()
{
    QFETCH(QString, showAmt);
    // Association 11 mirrors the presentation amount and day into the purchase inputs when those
    // inputs are left.
    TestDealer::dealer().govNo = QStringLiteral("11");
    openFor(
        boughtCar({}, {{"ShowAmt", "1000"}, {"SaleAmt", "1000"}, {"ConPay", "1000"}}).value("GoodNo").toInt(),
        true);
    c<QLineEdit>("ShowAmt")->setText(showAmt);
    // The purchase row starts at 1000 in each amount, so a copy shows as a change: 6,500,000 fills
    // all three purchase amounts, while 0 copies nothing and leaves 1,000.
    m_window->ShowAmtExit();
    for (const char *name : {"OldSaleAmt", "OldConPay", "OldShowAmt"})
        QTEST(c<QLineEdit>(name)->text(), "copied");
    // Leaving the presentation day copies it into the four purchase days checked below.
    c<MaskEdit>("ShowDay")->setText(QStringLiteral("20250305"));
    m_window->ShowDayExit();
    for (const char *name : {"OldShowDay", "OldSaleDay", "OldOwnMoveDay", "OldRegiDay"})
        QCOMPARE(GetControlValue(c<MaskEdit>(name)), QStringLiteral("20250305"));
}

// F1 typed in the presentation amount, without leaving it: the save itself copies the amount into
// the purchase amounts before it stores them.
void TestMaster::association11CopiesOnF1()
{
    TestDealer::dealer().govNo = QStringLiteral("11");
    const QVariantHash own = boughtCar({}, {{"ShowAmt", "1000"}, {"SaleAmt", "1000"}, {"ConPay", "1000"}});
    openFor(own.value("GoodNo").toInt(), true);
    // Typed without leaving the input, so ShowAmtExit never runs and only the save itself can make
    // the copy.
    auto *amount = c<QLineEdit>("ShowAmt");
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("6500000"));
    {
        MessageScript script;
        script.expect(QStringLiteral("대장 내용을 수정 하시겠습니까?"), mrYes).expect(kSaved);
        QTest::keyClick(amount, Qt::Key_F1);
    }
    QCOMPARE(m_window->result(), 1);
    // The purchase row, found through the OldGoodNo boughtCar returned, stores the copied amount
    // in all three columns, and the record stores the presented amount itself.
    const int purchase = own.value("OldGoodNo").toInt();
    for (const char *column : {"ShowAmt", "SaleAmt", "ConPay"})
        QCOMPARE(field(purchase, QLatin1String(column)).toString(), QStringLiteral("6500000"));
    QCOMPARE(field(own.value("GoodNo").toInt(), QStringLiteral("ShowAmt")).toString(),
             QStringLiteral("6500000"));
}

void TestMaster::association10OwnPresented()
{
    TestDealer::dealer().govNo = QStringLiteral("10");
    // An own presented car with no owner address; association 10 disables the inputs of the tab
    // pages for this state.
    const QVariantHash row = car({{"State", "제시(상사)"}, {"SaleGbn", "상사"}, {"SaleZipAddr", QVariant()}});
    openFor(row.value("GoodNo").toInt(), false);
    // Only direct children of the three pages are checked; each must be disabled, and a failure
    // names the widget.
    for (const char *page : {"TP1", "TP2", "TP3"}) {
        for (QWidget *w : c<QWidget>(page)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    // The frame number lies outside those pages and stays editable.
    QVERIFY(c<QLineEdit>("FrameNo")->isEnabled());
    QVERIFY(!c<QLineEdit>("SaleZipaddr")->isEnabled());
    // The header still saves nothing while a required input of the tabs is empty.
    MessageScript script;
    script.expect(QStringLiteral("소유자 주소를 입력해주세요.."));
    m_window->BtnSaveClick();
    QVERIFY(m_window->isVisible());
    // FrameNo still empty in the database shows that nothing was written.
    QVERIFY(field(row.value("GoodNo").toInt(), "FrameNo").toString().isEmpty());

    // Another state of association 10 leaves the tabs enabled.
    openFor(car({{"BaseNo", 8}}).value("GoodNo").toInt(), false);
    // BaseNo 8 keeps this record apart from the first, which has the default BaseNo 7; with the
    // default customer state its address input is enabled.
    QVERIFY(c<QLineEdit>("SaleZipaddr")->isEnabled());
}

void TestMaster::ownRegistration()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    // Choosing the second registration kind writes TFrmMove's own-registration terms over any
    // typed terms and sets the registration commission to 0; choosing the first again clears the
    // terms.
    auto *terms = c<MemoEdit>("SpcInfo");
    terms->setPlainText(QStringLiteral("다른 특약"));
    c<QLineEdit>("RegiCommi")->setText(QStringLiteral("55000"));
    c<RadioGroup>("RegiGbn")->button(1)->click();
    QCOMPARE(terms->toPlainText(), TFrmMove::kOwnRegistrationTerms);
    QCOMPARE(c<QLineEdit>("RegiCommi")->text(), QStringLiteral("0"));
    c<RadioGroup>("RegiGbn")->button(0)->click();
    QCOMPARE(terms->toPlainText(), QString());
}

void TestMaster::bindsMatchTheProcedure()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    SqlQuery q;
    // The binds the save would send are gathered into q, so their names can be compared with the
    // procedure's parameters.
    m_window->PrepareMasterSave(q);
    SqlQuery params(*m_fx.admin,
                    QStringLiteral("SELECT PARAMETER_NAME FROM information_schema.PARAMETERS WHERE"
                                   " SPECIFIC_SCHEMA = 'VXDATA' AND SPECIFIC_NAME = 'SP_JH_MasterSaveNew'"
                                   " ORDER BY ORDINAL_POSITION"));
    params.open();
    QStringList names;
    // Procedure parameter names carry one leading character the binds do not, so it is cut off and
    // the rest lower-cased before comparing.
    for (params.first(); !params.eof(); params.next())
        names << params.str(0).mid(1).toLower();
    // 136 parameters in declared order; the binds and the MasterSaveParams table must match that
    // order exactly, not only as sets.
    QCOMPARE(names.size(), 136);
    QCOMPARE(q.paramNames(), names);
    QStringList table;
    for (const MasterSaveParam &p : MasterSaveParams()) {
        table << QString::fromLatin1(p.name).toLower();
        // Each parameter not taken from the context must name a control of the window as its
        // source, so a renamed control is caught here.
        if (p.kind != MasterValueKind::Context)
            QVERIFY2(Controls::find(m_window.get(), QLatin1String(p.source)), p.source);
    }
    QCOMPARE(table, names);
}

// Every parameter the window sends is read back from the record, or from its purchase row.
void TestMaster::everyValueRoundTrips()
{
    // A sold record (미이전, SaleNo 5) with a purchase row, so both the record's columns and the
    // purchase row's columns are written.
    const QVariantHash own = boughtCar({{"State", "미이전"}, {"SaleNo", 5}, {"SaleCustomerNo", 31}}, {});
    const int goodNo = own.value("GoodNo").toInt();
    const int purchaseNo = own.value("OldGoodNo").toInt();
    openFor(goodNo, true);
    // Index 1 and index 0 swap the employees away from the inserted ones, so the numbers read back
    // (8 and 7) show that they follow the chosen names.
    c<ComboBox>("ShowEmpName")->setCurrentIndex(1);
    c<ComboBox>("SaleEmpName")->setCurrentIndex(0);
    // Stored as passed; the rest are keys, context or read-only numbers and plates the procedure does
    // not write.
    const QStringList notWritten = {"BaseNo",     "GoodNo",   "GovNo",       "ShopNo",     "State",
                                    "DemoNo",     "SaleNo",   "OldGoodNo",   "Old_GoodNo", "OldSaleNo",
                                    "RowVersion", "OldCarNo", "Old_OldCarNo"};
    // Each parameter maps to the text that should come back from its column, with Jumin columns
    // compared after deciphering.
    QHash<QString, QString> expected; // parameter -> stored value
    // i counts every parameter, skipped ones too, so the values written differ from one parameter
    // to the next.
    int i = 0;
    for (const MasterSaveParam &p : MasterSaveParams()) {
        ++i;
        const QString name = QLatin1String(p.name);
        if (notWritten.contains(name) || p.kind == MasterValueKind::Context)
            continue;
        // The day built next uses i % 20 for the year digits, 1 + i % 12 for the month and 1 + i %
        // 28 for the day, so every i gives a real calendar day that lies in the past.
        QWidget *w = Controls::find(m_window.get(), QLatin1String(p.source));
        // Days of the past: those of what has happened may not lie after today.
        const QString day = QStringLiteral("20%1%2%3")
                                .arg(i % 20, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // The value written depends first on the class of the source control and then on the
        // parameter kind.
        if (auto *group = qobject_cast<RadioGroup *>(w)) {
            group->setItemIndex(1);
            // A consent group stores N for its second item; any other group stores the item's
            // text.
            expected[name] = p.kind == MasterValueKind::Consent ? QStringLiteral("N") : group->itemText(1);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Editable combos take a typed text; fixed ones keep their choice, or take the last
            // item when none is chosen, so each combo sends an item.
            if (combo->isEditable())
                combo->setCurrentText(QStringLiteral("T%1").arg(i));
            else if (combo->currentIndex() < 0)
                combo->setCurrentIndex(combo->count() - 1);
            expected[name] = combo->currentText();
        } else if (auto *memo = qobject_cast<MemoEdit *>(w)) {
            // Two lines check that a line break survives the round trip.
            memo->setPlainText(QStringLiteral("메모 %1\n둘째 줄").arg(i));
            expected[name] = memo->toPlainText();
        } else if (p.kind == MasterValueKind::Enciphered) {
            // Numbers to encipher get a last digit of i % 10 and are compared with the stored text
            // after DecryptText.
            static_cast<MaskEdit *>(w)->setText(QStringLiteral("800101-123456%1").arg(i % 10));
            expected[name] = QStringLiteral("800101-123456%1").arg(i % 10);
        } else if (p.kind == MasterValueKind::Day) {
            // YYMM takes the four characters after the century: two year digits and the month.
            const QString value = name == QLatin1String("YYMM") ? day.mid(2, 4) : day;
            static_cast<QLineEdit *>(w)->setText(value);
            expected[name] = value;
        } else if (p.kind == MasterValueKind::Number) {
            // Counts and the engine size have ranges of their own.
            const bool count = name.endsWith(QLatin1String("Cnt")) || name == QLatin1String("Numcc");
            // Counts and the engine size get i itself; other amounts get 100000 + 1000 × i, for
            // example 105000 when i is 5.
            const QString number = QString::number(count ? i : 100000 + i * 1000);
            static_cast<QLineEdit *>(w)->setText(number);
            expected[name] = number;
        } else if (p.kind == MasterValueKind::Integer || name.endsWith(QLatin1String("CustomerNo")) ||
                   name == QLatin1String("OutEmpNo")) {
            // Integers and customer or employee numbers get 900 + i.
            static_cast<QLineEdit *>(w)->setText(QString::number(900 + i));
            expected[name] = QString::number(900 + i);
        } else {
            // An inspection number is a plain record number.
            const QString text = name == QLatin1String("CarCheckNo") ? QStringLiteral("ZM-%1").arg(i)
                                                                     : QStringLiteral("값%1").arg(i);
            static_cast<QLineEdit *>(w)->setText(text);
            expected[name] = text;
        }
    }
    // The employee numbers follow the chosen names.
    expected[QStringLiteral("ShowEmpNo")] = QStringLiteral("8");
    expected[QStringLiteral("SaleEmpNo")] = QStringLiteral("7");
    // The save must succeed with every written field changed at once.
    QVERIFY(save(kSaved));

    // OldCarNo and OldModelCode are columns of the record itself; every other Old name is read
    // from the purchase row with the prefix cut (OldSaleName becomes SaleName), and Old_OldCarNo
    // becomes OldCarNo.
    const QStringList ownOld = {"OldCarNo", "OldModelCode"};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QString column = it.key();
        int row = goodNo;
        if (column.startsWith(QLatin1String("Old")) && !ownOld.contains(column)) {
            row = purchaseNo;
            column = column == QLatin1String("Old_OldCarNo") ? QStringLiteral("OldCarNo") : column.mid(3);
        }
        QString stored = field(row, column).toString();
        // Jumin columns hold enciphered text, so they are deciphered before being compared with
        // the plain value typed.
        if (column.contains(QLatin1String("Jumin")))
            stored = DecryptText(stored);
        QVERIFY2(stored == it.value(),
                 qPrintable(it.key() + QLatin1String(": ") + stored + QLatin1String(" != ") + it.value()));
    }
    // The procedure does not write states: the record and the purchase row keep theirs.
    QCOMPARE(field(goodNo, "State").toString(), QStringLiteral("미이전"));
    QCOMPARE(field(purchaseNo, "State").toString(), QStringLiteral("상사매입"));
    // Exactly one listing sync request was recorded for this save.
    QCOMPARE(posts(QStringLiteral("/data.php")), 1);
}

void TestMaster::customerRegistration_data()
{
    QTest::addColumn<bool>("sold");
    QTest::newRow("sold: owner 0, buyer empty, previous owner 0") << true;
    QTest::newRow("not sold: the buyer is not registered") << false;
}

void TestMaster::customerRegistration()
{
    QFETCH(bool, sold);
    // Owner and previous owner have customer number 0 and the buyer none; a sold record registers
    // both the owner and the buyer, an unsold one only the owner.
    const QVariantHash own = boughtCar({{"State", sold ? "미이전" : "제시(상사)"},
                                        {"SaleNo", sold ? QVariant(5) : QVariant()},
                                        {"BuyName", "김매수"},
                                        {"BuyCustomerGbn", "개인"},
                                        {"BuyCustomerNo", QVariant()}},
                                       {{"SaleCustomerNo", 0}});
    openFor(own.value("GoodNo").toInt(), true);
    // Customer number 0 shows as 0 in both number inputs before the save.
    QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), QStringLiteral("0"));
    QCOMPARE(c<QLineEdit>("OldSaleCustomerNo")->text(), QStringLiteral("0"));
    QVERIFY(save(kSaved));
    // Looks up a customer of kShop by name and deal type; an invalid result means no such row.
    const auto customer = [&](const QString &name, const QString &dealType) {
        return TestDb::scalar(*m_fx.admin,
                              QStringLiteral("SELECT CustomNo FROM TBL_JH_Custom WHERE ShopNo = :S AND"
                                             " CustomName = :N AND DealType = :D"),
                              {{"S", kShop}, {"N", name}, {"D", dealType}});
    };
    const QVariant owner = customer(QStringLiteral("홍길동"), QStringLiteral("판매"));
    QVERIFY(owner.isValid());
    // The new owner's number is written back into the window and into the record.
    QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), owner.toString());
    QCOMPARE(field(own.value("GoodNo").toInt(), "SaleCustomerNo").toString(), owner.toString());
    const QVariant buyer = customer(QStringLiteral("김매수"), QStringLiteral("구매"));
    QCOMPARE(buyer.isValid(), sold);
    if (sold)
        QCOMPARE(c<QLineEdit>("BuyCustomerNo")->text(), buyer.toString());
    // "0" is a number for the previous owner: not registered again.
    QVERIFY(!customer(QStringLiteral("전소유자"), QStringLiteral("판매")).isValid());
    QCOMPARE(c<QLineEdit>("OldSaleCustomerNo")->text(), QStringLiteral("0"));
}

void TestMaster::association31Buyer_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("message");
    QTest::newRow("31: kind") << "31"
                              << "BuyCustomerGbn"
                              << "매수인 구분을 선택해 주세요..";
    QTest::newRow("31: name") << "31"
                              << "BuyName"
                              << "매수인명을 입력해주세요..";
    QTest::newRow("31: number") << "31"
                                << "BuyJumin"
                                << "매수인 주민번호를 입력해 주세요..";
    QTest::newRow("31: address") << "31"
                                 << "BuyZipAddr"
                                 << "매수인 주소를 입력해 주세요..";
    QTest::newRow("another association saves") << "80"
                                               << "BuyZipAddr"
                                               << "";
}

void TestMaster::association31Buyer()
{
    QFETCH(QString, gov);
    QFETCH(QString, empty);
    QFETCH(QString, message);
    TestDealer::dealer().govNo = gov;
    // A sold record with every buyer input filled; the row's column is then emptied, so exactly
    // one buyer input is missing.
    QVariantHash buyer = {
        {"State", "매도"},          {"SaleNo", 5},
        {"BuyCustomerNo", 12},      {"BuyCustomerGbn", "개인"},
        {"BuyName", "김매수"},      {"BuyJumin", EncryptText(QStringLiteral("900101-1234567"))},
        {"BuyZipAddr", "대구 중구"}};
    buyer[empty] = QVariant();
    const int goodNo = car(buyer).value("GoodNo").toInt();
    openFor(goodNo, false);
    // Association 80 does not require the buyer inputs and saves even with the buyer address
    // empty.
    if (message.isEmpty()) {
        QVERIFY(save(kSaved));
        return;
    }
    MessageScript script;
    script.expect(message);
    m_window->BtnSaveClick();
    QVERIFY(m_window->isVisible());
}

void TestMaster::requiredInWindowOrder_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("employee") << "ShowEmpName" << QVariant() << "담당 사원을 입력 하세요..";
    QTest::newRow("certificate name") << "JesiModelName" << QVariant() << "등록차증명을 입력해주세요..";
    QTest::newRow("owner kind") << "SaleCustomerGbn" << QVariant() << "소유자 구분을 선택해 주세요..";
    QTest::newRow("owner name") << "SaleName" << QVariant() << "소유자 성명을 입력해 주세요..";
    QTest::newRow("owner number") << "SaleJumin" << QVariant() << "소유자 주민 번호를 입력해 주세요..";
    QTest::newRow("km 0") << "Km" << QVariant("0") << "주행거리를 입력해 주세요..";
}

void TestMaster::requiredInWindowOrder()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    // The address is empty as well: the earlier input is reported first (Km comes after it).
    QVariantHash values = {{column, value}};
    // Km 0 keeps the address filled, since the address is checked before Km and its message would
    // be shown instead.
    if (column != QLatin1String("Km"))
        values[QStringLiteral("SaleZipAddr")] = QVariant();
    openFor(car(values).value("GoodNo").toInt(), false);
    MessageScript script;
    script.expect(message);
    m_window->BtnSaveClick();
    QVERIFY(m_window->isVisible());
    // A refused save makes no listing sync request.
    QCOMPARE(posts(QStringLiteral("/data.php")), 0);
}

void TestMaster::badInputsRefused_data()
{
    QTest::addColumn<bool>("purchaseTab");
    QTest::addColumn<QVariantHash>("inputs");
    QTest::addColumn<QString>("message"); // empty: reaches the confirmation
    // Each refusal message is the input's label followed by this tail.
    const QString below = QStringLiteral("에 0보다 작은 값은 입력할 수 없습니다.");
    QTest::newRow("price") << false << QVariantHash{{"ShowAmt", "-15,000,000"}} << "제시금액" + below;
    QTest::newRow("km") << false << QVariantHash{{"Km", "-500"}} << "주행거리" + below;
    QTest::newRow("seizures") << false << QVariantHash{{"AttachCnt", "-1"}} << "압류" + below;
    QTest::newRow("registration fee") << false << QVariantHash{{"RegiAmt", "-1"}} << "등록비용" + below;
    QTest::newRow("purchase payment")
        << true << QVariantHash{{"OldConPay", "-1,000"}} << "매입 계약금" + below;
    // With the purchase tab hidden the negative purchase payment is not checked, so the save
    // reaches the confirmation.
    QTest::newRow("purchase payment, tab hidden") << false << QVariantHash{{"OldConPay", "-1,000"}} << "";
    QTest::newRow("first registration 2030") << false << QVariantHash{{"FirstDay", "20300101"}}
                                             << "최초등록일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    // The pinned today itself is allowed; only days after it are refused.
    QTest::newRow("first registration today") << false << QVariantHash{{"FirstDay", "20260610"}} << "";
    QTest::newRow("inspection reversed")
        << false << QVariantHash{{"CheckStartDay", "20250301"}, {"CheckEndDay", "20250228"}}
        << "검사유효기간의 만료일이 시작일보다 앞설 수 없습니다.";
    // An end day with no start day is not compared.
    QTest::newRow("inspection end only") << false << QVariantHash{{"CheckEndDay", "20250228"}} << "";
    // Days of what has happened are refused after today; those that may lie ahead are not.
    const QString after = QStringLiteral("에 오늘 이후의 날짜는 입력할 수 없습니다.");
    QTest::newRow("inspection tomorrow")
        << false << QVariantHash{{"CarcheckDay", "20260611"}} << "성능점검일" + after;
    QTest::newRow("contract tomorrow") << false << QVariantHash{{"ConDay", "20260611"}} << "계약일" + after;
    QTest::newRow("transfer tomorrow")
        << false << QVariantHash{{"RegiDay", "20260611"}} << "이전등록일" + after;
    QTest::newRow("purchase contract tomorrow")
        << true << QVariantHash{{"OldConDay", "20260611"}} << "매입 계약일" + after;
    // A day number beyond the month's length is refused as not a date.
    QTest::newRow("transfer not a date")
        << false << QVariantHash{{"RegiDay", "20260631"}} << "이전등록일에 올바른 날짜를 입력해 주세요.";
    QTest::newRow("inspection today") << false << QVariantHash{{"CarcheckDay", "20260610"}} << "";
    // Days that may lie ahead (later payments, hand-over, insurance and validity ends) pass even
    // when they lie well after today.
    QTest::newRow("later payments, hand-over, insurance and validity ahead")
        << true << QVariantHash{{"MidDay", "20270101"},       {"LastDay", "20270201"},
                                {"OwnMoveDay", "20270201"},   {"OldMidDay", "20270101"},
                                {"OldLastDay", "20270201"},   {"TotInsureEndDay", "20270601"},
                                {"InsureEndDay", "20270601"}, {"CheckEndDay", "20280228"}}
        << "";
    // A day past the end of February is refused as not a date.
    QTest::newRow("inspection day not a date") << false << QVariantHash{{"CheckStartDay", "20250230"}}
                                               << "검사유효기간 시작일에 올바른 날짜를 입력해 주세요.";
}

void TestMaster::badInputsRefused()
{
    QFETCH(bool, purchaseTab);
    QFETCH(QVariantHash, inputs);
    QFETCH(QString, message);
    // Every row is judged against this pinned today; the "tomorrow" rows use the day after it.
    ClockPin today(QDate(2026, 6, 10));
    const int goodNo =
        purchaseTab ? boughtCar({}, {}).value("GoodNo").toInt() : car({}).value("GoodNo").toInt();
    openFor(goodNo, purchaseTab);
    // A frame number is typed so that an empty FrameNo in the database afterwards shows nothing
    // was stored.
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZE000000000009"));
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        c<QLineEdit>(it.key().toLatin1().constData())->setText(it.value().toString());
    {
        MessageScript script;
        // An empty message means every check passed; the confirmation is answered no, so nothing
        // is stored in that case either.
        if (message.isEmpty())
            script.expect(QStringLiteral("대장 내용을 수정 하시겠습니까?"), mrNo);
        else
            script.expect(message);
        m_window->BtnSaveClick();
    }
    // Whether refused or declined, the window stays open, the record keeps its empty frame number
    // and no listing sync is sent.
    QVERIFY(m_window->isVisible());
    QVERIFY(field(goodNo, "FrameNo").toString().isEmpty());
    QCOMPARE(posts(QStringLiteral("/data.php")), 0);
}

void TestMaster::consent_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sent");
    // No choice (-1) is sent as N, the same as choosing N.
    QTest::newRow("Y") << 0 << "Y";
    QTest::newRow("N") << 1 << "N";
    QTest::newRow("none chosen") << -1 << "N";
}

void TestMaster::consent()
{
    QFETCH(int, index);
    // The record starts with Y, so a stored N shows the choice was written.
    const int goodNo = car({{"DemoYN", "Y"}}).value("GoodNo").toInt();
    openFor(goodNo, false);
    c<RadioGroup>("DemoYN")->setItemIndex(index);
    QVERIFY(save(kSaved));
    QTEST(field(goodNo, "DemoYN").toString(), "sent");
}

void TestMaster::staleStateRefused()
{
    const int goodNo = car({}).value("GoodNo").toInt();
    openFor(goodNo, false);
    // The state changes in the database behind the open window; the save refuses with the state
    // reason appended after a carriage return.
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET State = '반환' WHERE GoodNo = :G"),
                 {{"G", goodNo}});
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZE000000000001"));
    QVERIFY(!save(kFailed + QStringLiteral("\r차량 상태가 바뀌었습니다. 다시 조회하세요.")));
    QVERIFY(m_window->isVisible());
    // The refused save stored nothing and sent no listing sync request.
    QVERIFY(field(goodNo, "FrameNo").toString().isEmpty());
    QCOMPARE(posts(QStringLiteral("/data.php")), 0);
}

// Two windows opened on the same car: the first save stands, the later one is refused and changes nothing.
void TestMaster::staleSaveRefused()
{
    const int goodNo = car({}).value("GoodNo").toInt();
    openFor(goodNo, false);
    // The first window is moved aside so openFor can open a second one on the same car without
    // destroying the first.
    std::unique_ptr<TFrmMaster> first = std::move(m_window);
    openFor(goodNo, false);
    // After the swap m_window is the window opened first, and it saves first; the second swap
    // brings back the later window, which then tries to save over the changed record.
    std::swap(first, m_window);
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZE000000000001"));
    QVERIFY(save(kSaved));
    std::swap(first, m_window);
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZE000000000002"));
    QVERIFY(
        !save(kFailed + QStringLiteral("\r다른 곳에서 대장이 수정 되었습니다. 다시 조회 후 수정하세요.")));
    QVERIFY(m_window->isVisible());
    // The stored frame number is still the one from the first save.
    QCOMPARE(field(goodNo, "FrameNo").toString(), QStringLiteral("KMHZE000000000001"));
}

void TestMaster::pickedNumberForm_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("label");
    // Only the 3-2-5 dashed form counts as a business number.
    QTest::newRow("business number") << "123-45-67890" << true << "사업번호";
    QTest::newRow("resident number") << "123456-1234567" << false << "주민번호";
    // 13 characters with a dash in fourth place but a six-digit last group is still read as a
    // resident number.
    QTest::newRow("13 characters, dash 4th") << "123-45-678901" << false << "주민번호";
}

void TestMaster::pickedNumberForm()
{
    QFETCH(QString, number);
    QFETCH(bool, business);
    openFor(car({{"SaleNo", 5}, {"State", "미이전"}}).value("GoodNo").toInt(), false);
    // The customer the pick finds, under kShop with number 41, its number enciphered as stored.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"), {{"GovNo", "80"},
                                                           {"ShopNo", kShop},
                                                           {"CustomNo", 41},
                                                           {"CustomName", "골라진고객"},
                                                           {"CustomGbn", "개인"},
                                                           {"JuminNo", EncryptText(number)},
                                                           {"ZipAddr", "인천 중구"},
                                                           {"LawCode", "2811010100"}});
    // The opposite form first, so that the pick has to switch or restore it.
    m_window->SetBusinessNumberForm(QStringLiteral("BuyJumin"), !business);
    c<QLineEdit>("BuyName")->setText(QStringLiteral("골라진고객"));
    // Kept in scope so that the list opened by the label press is answered with its current row.
    const auto pick = PickCurrentRow();
    QTest::mousePress(c<QLabel>("LBuyName"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("BuyCustomerNo")->text(), QStringLiteral("41"));
    QCOMPARE(c<QCheckBox>("CBBJumin")->isChecked(), business);
    QTEST(c<QLabel>("LBuyJumin")->text(), "label");
    // The mask follows the form: 3-2-5 digits for a business number, 6-7 for a resident number.
    QCOMPARE(c<MaskEdit>("BuyJumin")->editMask(),
             business ? QStringLiteral("###-##-#####;1;_") : QStringLiteral("######-#######;1;_"));
    QCOMPARE(c<MaskEdit>("BuyJumin")->text(), number);
    QCOMPARE(c<QLineEdit>("BuyLawCode")->text(), QStringLiteral("2811010100"));
    // The look-up is logged once as a customer query of this screen.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND"
                                           " ScreenName = '차량상세내역' AND ActionName = '고객조회'"),
                            {{"S", kShop}})
                 .toInt(),
             1);
}

void TestMaster::emptyNames()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    c<QLineEdit>("BuyName")->clear();
    m_window->NameExit(QStringLiteral("Buy")); // silent: an unexpected message fails
    // An empty owner name is reported, unlike the empty buyer name above.
    c<QLineEdit>("SaleName")->clear();
    MessageScript script;
    script.expect(QStringLiteral("소유자 성명을 입력해 주세요."));
    m_window->NameExit(QStringLiteral("Sale"));
    // A name of blanks is no name: the message again, no pick.
    c<QLineEdit>("OldSaleName")->setText(QStringLiteral("   "));
    // Marked modified as typing would leave it; a name of only blanks still gets the previous
    // owner's message.
    c<QLineEdit>("OldSaleName")->setModified(true);
    script.expect(QStringLiteral("전소유자 성명을 입력해주세요.."));
    m_window->NameExit(QStringLiteral("OldSale"));
}

void TestMaster::buyerZipLabelSearches()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    // The address service answers with three results, so the search window has something to list.
    QVERIFY(m_fx.services.setScenario({{"juso", QJsonObject{{"totalCount", 3}}}}));
    c<QLineEdit>("BuyZipAddr")->setText(QStringLiteral("세종대로"));
    // setText leaves the edit unmodified; the label press searches anyway, unlike leaving the edit
    // in addressSearchedWhenChanged.
    QVERIFY(!c<QLineEdit>("BuyZipAddr")->isModified());
    QString searched;
    // Closes the address window as soon as it opens, keeping the road address it was handed.
    ModalHelper helper([&searched](QWidget *modal) {
        if (auto *juso = qobject_cast<TFrmJuso *>(modal)) {
            searched = juso->RodAddr()->text();
            juso->BtnExitClick();
        }
    });
    QTest::mousePress(c<QLabel>("LBuyZip"), Qt::LeftButton);
    QVERIFY(helper.ran());
    QCOMPARE(searched, QStringLiteral("세종대로"));
    // Closing without a choice leaves the typed address unchanged.
    QCOMPARE(c<QLineEdit>("BuyZipAddr")->text(), QStringLiteral("세종대로"));
}

void TestMaster::otherDealerInBusinessOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shopNo");
    QTest::newRow("the dealer in business") << "편집타상사영업"
                                            << "ZE03";
    QTest::newRow("a closed dealer is not offered") << "편집타상사폐업"
                                                    << "";
}

void TestMaster::otherDealerInBusinessOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, shopNo);
    // Two dealers of the same association and complex in the same area, one in business and one
    // closed.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), {{"ShopNo", "ZE03"},
                                                             {"GovNo", "80"},
                                                             {"DanjiNo", "01"},
                                                             {"State", "영업"},
                                                             {"Area", "강서구"},
                                                             {"ShopName", "편집타상사영업"}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), {{"ShopNo", "ZE04"},
                                                             {"GovNo", "80"},
                                                             {"DanjiNo", "01"},
                                                             {"State", "폐업"},
                                                             {"Area", "강서구"},
                                                             {"ShopName", "편집타상사폐업"}});
    openFor(car({}).value("GoodNo").toInt(), false);
    c<QLineEdit>("OutShopName")->setText(typed);
    c<QLineEdit>("OutShopName")->setModified(true);
    c<MemoEdit>("OutSaleInfo")->setPlainText(QStringLiteral("이전 정보"));
    // The closed dealer's name is refused: the name and the other-sale information are cleared and
    // no dealer number is set.
    if (shopNo.isEmpty()) {
        MessageScript script;
        script.expect(QStringLiteral("상사명이 바르지 않습니다 ! , 확인하세요"));
        m_window->OutShopNameExit();
        QCOMPARE(c<QLineEdit>("OutShopName")->text(), QString());
        QCOMPARE(c<MemoEdit>("OutSaleInfo")->toPlainText(), QString());
    } else {
        m_window->OutShopNameExit();
        // The short name is read from V_Shop because it is not inserted here; IFNULL turns an
        // unset one into an empty string.
        const QString shortName =
            TestDb::scalar(*m_fx.admin, QStringLiteral("SELECT IFNULL(ShortName, '') FROM"
                                                       " V_Shop WHERE ShopNo = 'ZE03'"))
                .toString();
        // The information is area, short name and dealer name joined by slashes.
        QCOMPARE(c<MemoEdit>("OutSaleInfo")->toPlainText(),
                 QStringLiteral("강서구/") + shortName + u'/' + typed);
    }
    QCOMPARE(c<QLineEdit>("OutShopNo")->text(), shopNo);
}

void TestMaster::otherEmployeeNeedsDealer()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    // No other dealer has been looked up, so leaving the employee name asks for the dealer first.
    c<QLineEdit>("OutEmpName")->setText(QStringLiteral("박사원"));
    c<QLineEdit>("OutEmpName")->setModified(true);
    MessageScript script;
    script.expect(QStringLiteral("타상사를 먼저 조회 하세요.."));
    m_window->OutEmpNameExit();
}

// The other dealer's employee from the list of every employee: the pick fills the employee and the
// broker line with the licence number; nothing found says so and empties the employee.
void TestMaster::otherEmployeePick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << "전체사원" << true;
    QTest::newRow("not found") << "아무도없음" << false;
}

void TestMaster::otherEmployeePick()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    // The central rows here are the dealer, complex and employee the employee pick searches; they
    // are held by a local Rows object for this test only.
    TestDb::Rows central(*m_fx.central);
    central.insertRow(QStringLiteral("TBL_DanjiInfo"),
                      {{"GovNo", "80"}, {"DanjiNo", "ZE"}, {"ShortName", "편집단지"}});
    central.insertRow(QStringLiteral("TBL_ShopInfo"), {{"GovNo", "80"},
                                                       {"ShopNo", "ZE03"},
                                                       {"DanjiNo", "ZE"},
                                                       {"ShopName", "편집타상사"},
                                                       {"Area", "강서"}});
    central.insertRow(QStringLiteral("TBL_Employee"), {{"GovNo", "80"},
                                                       {"ShopNo", "ZE03"},
                                                       {"EmpNo", 9},
                                                       {"DanjiNo", "ZE"},
                                                       {"EmpName", "전체사원"},
                                                       {"MobileNum", "010-9000-0009"},
                                                       {"LicenseNo", "L-9"},
                                                       {"LiEndDay", "29991231"}});
    openFor(car({}).value("GoodNo").toInt(), false);
    c<QLineEdit>("OutShopName")->setText(QStringLiteral("편집타상사"));
    c<QLineEdit>("OutShopNo")->setText(QStringLiteral("ZE03"));
    // An employee number is already present, so the not-found row shows it being emptied and the
    // found row shows it replaced by 9.
    c<QLineEdit>("OutEmpNo")->setText(QStringLiteral("1"));
    c<QLineEdit>("OutEmpName")->setText(typed);
    MessageScript script;
    if (!found)
        script.expect(QStringLiteral("사원이 존재 하지 않습니다.!\r\r다른사원을 입력해주세요.."));
    // Nothing found, the list closes by itself.
    const auto pick = found ? PickCurrentRow() : nullptr;
    QTest::mousePress(c<QLabel>("LOutEmp"), Qt::LeftButton);
    // Every expected message must have been shown; the pending text names what was not.
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(c<QLineEdit>("OutEmpNo")->text(), found ? QStringLiteral("9") : QString());
    QCOMPARE(c<QLineEdit>("OutEmpName")->text(), found ? typed : QString());
    // The broker line joins area, complex short name, dealer, employee, licence and mobile number
    // with slashes.
    if (found)
        QCOMPARE(c<MemoEdit>("OutSaleInfo")->toPlainText(),
                 QStringLiteral("강서/편집단지/편집타상사/전체사원/L-9/010-9000-0009"));
}

// A pick that finds nothing leaves the party without a customer number, so that the save registers
// a new customer instead of rewriting the one picked before.
void TestMaster::pickFindingNothingClearsTheNumber_data()
{
    QTest::addColumn<QString>("party");
    QTest::newRow("owner") << "Sale";
    QTest::newRow("buyer") << "Buy";
}

void TestMaster::pickFindingNothingClearsTheNumber()
{
    QFETCH(QString, party);
    openFor(car({{"SaleNo", 5}, {"State", "미이전"}}).value("GoodNo").toInt(), false);
    auto *number = c<QLineEdit>(qPrintable(party + QStringLiteral("CustomerNo")));
    // The party starts with a customer number, as after an earlier pick, and a name no customer
    // has.
    number->setText(QStringLiteral("41"));
    c<QLineEdit>(qPrintable(party + QStringLiteral("Name")))->setText(QStringLiteral("없는고객"));
    MessageScript script;
    script.expect(QStringLiteral("고객이 존재하지 않습니다 !, 신규로 등록 합니다."));
    QTest::mousePress(c<QLabel>(qPrintable(QStringLiteral("L") + party + QStringLiteral("Name"))),
                      Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    // The number is emptied after the not-found message, so the next save registers a new
    // customer.
    QCOMPARE(number->text(), QString());
}

// The label of a party's number follows its kind, unless the number is a business number.
void TestMaster::partyKindLabel_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("label");
    QTest::newRow("owner, corporation") << "Sale"
                                        << "법인" << false << "법인번호";
    QTest::newRow("owner, person") << "Sale"
                                   << "개인" << false << "주민번호";
    QTest::newRow("buyer, corporation") << "Buy"
                                        << "법인" << false << "법인번호";
    QTest::newRow("buyer, person") << "Buy"
                                   << "개인" << false << "주민번호";
    QTest::newRow("buyer, business number") << "Buy"
                                            << "법인" << true << "사업번호";
}

void TestMaster::partyKindLabel()
{
    QFETCH(QString, party);
    QFETCH(QString, kind);
    QFETCH(bool, business);
    openFor(car({}).value("GoodNo").toInt(), false);
    auto *combo = c<ComboBox>(qPrintable(party + QStringLiteral("CustomerGbn")));
    auto *label = c<QLabel>(qPrintable(QStringLiteral("L") + party + QStringLiteral("Jumin")));
    // Set before the kind is chosen, so the business-number form can decide the label over the
    // kind.
    m_window->SetBusinessNumberForm(party + QStringLiteral("Jumin"), business);
    // The other kind first, so that the choice has to change the label.
    const int other =
        combo->findText(kind == QStringLiteral("법인") ? QStringLiteral("개인") : QStringLiteral("법인"));
    combo->setCurrentIndex(other);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand after each
    // choice.
    emit combo->activated(other);
    const int index = combo->findText(kind);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QTEST(label->text(), "label");
}

// Leaving a party's road address searches it only when it was changed.
void TestMaster::addressSearchedWhenChanged_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("changed");
    QTest::newRow("owner, changed") << "SaleZipaddr" << true;
    QTest::newRow("owner, unchanged") << "SaleZipaddr" << false;
    QTest::newRow("buyer, changed") << "BuyZipAddr" << true;
    QTest::newRow("buyer, unchanged") << "BuyZipAddr" << false;
}

void TestMaster::addressSearchedWhenChanged()
{
    QFETCH(QString, edit);
    QFETCH(bool, changed);
    openFor(car({}).value("GoodNo").toInt(), false);
    QVERIFY(m_fx.services.setScenario({{"juso", QJsonObject{{"totalCount", 3}}}}));
    auto *zipAddr = c<QLineEdit>(qPrintable(edit));
    zipAddr->setText(QStringLiteral("세종대로"));
    // The text is the same in every row; only the modified flag differs.
    zipAddr->setModified(changed);
    QString searched;
    ModalHelper helper([&searched](QWidget *modal) {
        if (auto *juso = qobject_cast<TFrmJuso *>(modal)) {
            searched = juso->RodAddr()->text();
            juso->BtnExitClick();
        }
    });
    // The focus-out event is sent directly to the edit, so no other widget has to take focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(zipAddr, &out);
    QCOMPARE(helper.ran(), changed);
    QCOMPARE(searched, changed ? QStringLiteral("세종대로") : QString());
    QCOMPARE(zipAddr->text(), QStringLiteral("세종대로"));
}

void TestMaster::modelChoiceAndGrade_data()
{
    QTest::addColumn<QString>("storedModel");
    QTest::addColumn<QString>("grade");
    QTest::newRow("another model clears the grade") << "920100"
                                                    << "";
    QTest::newRow("the same model keeps it") << "920101"
                                             << "고급";
}

void TestMaster::modelChoiceAndGrade()
{
    QFETCH(QString, storedModel);
    // The record stores car 9201 with a grade, and the pick returns model 920101 from the rows
    // added in initTestCase.
    openFor(car({{"CarCode", 9201}, {"ModelCode", storedModel}, {"GradeCode", 5}, {"GradeName", "고급"}})
                .value("GoodNo")
                .toInt(),
            false);
    const auto pick = PickCurrentRow();
    QTest::mousePress(c<QLabel>("LModelName"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("ModelCode")->text(), QStringLiteral("920101"));
    QCOMPARE(c<QLineEdit>("ModelName")->text(), QStringLiteral("편집시험차 2.0"));
    // A record stored with another model loses its grade when 920101 is picked; a record stored
    // with 920101 keeps it.
    QTEST(c<QLineEdit>("GradeName")->text(), "grade");
}

void TestMaster::carDataListChangesNothing()
{
    // The car-data scenario answers this plate's look-up with result code 300007 and a list of two
    // models.
    const QJsonArray models{QJsonObject{{"modelno", 9202}, {"modelname", "첫째"}},
                            QJsonObject{{"modelno", 9203}, {"modelname", "둘째"}}};
    QVERIFY(m_fx.services.setScenario(
        {{"cardata",
          QJsonObject{{"cars", QJsonObject{{kPlate, QJsonObject{{"reply",
                                                                 QJsonObject{{"rst_code", 300007},
                                                                             {"modellist", models}}}}}}}}}}));
    openFor(car({{"CarCode", 9201}, {"CarName", "편집시험차"}, {"ModelCode", 920101}, {"Numcc", "1998"}})
                .value("GoodNo")
                .toInt(),
            false);
    // One request goes to the car-data service; the car, model and engine inputs keep their loaded
    // values, the engine size shown with a separator.
    QTest::mousePress(c<QLabel>("LJesi"), Qt::LeftButton);
    QCOMPARE(posts(QStringLiteral("/vantor/getCarData.html")), 1);
    QCOMPARE(c<QLineEdit>("CarCode")->text(), QStringLiteral("9201"));
    QCOMPARE(c<QLineEdit>("CarName")->text(), QStringLiteral("편집시험차"));
    QCOMPARE(c<QLineEdit>("ModelCode")->text(), QStringLiteral("920101"));
    QCOMPARE(c<QLineEdit>("NumCC")->text(), QStringLiteral("1,998"));
}

void TestMaster::releaseWithoutReason()
{
    openFor(car({}).value("GoodNo").toInt(), false);
    // With index 0 chosen, the release click shows no message and stores no plate event.
    c<ComboBox>("PlateDetail")->setCurrentIndex(0);
    QTest::mouseClick(c<QPushButton>("PlateOutSave"), Qt::LeftButton); // silent
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CarPlate WHERE ShopNo = :S"),
                            {{"S", kShop}})
                 .toInt(),
             0);
}

void TestMaster::plateDayNotAfterToday_data()
{
    QTest::addColumn<bool>("release");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::newRow("release tomorrow") << true << "20260611"
                                      << "의뢰일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("custody tomorrow") << false << "20260611"
                                      << "의뢰일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("custody not a date") << false << "20260230"
                                        << "의뢰일에 올바른 날짜를 입력해 주세요.";
    QTest::newRow("custody today") << false << "20260610"
                                   << "";
}

void TestMaster::plateDayNotAfterToday()
{
    QFETCH(bool, release);
    QFETCH(QString, day);
    QFETCH(QString, message);
    ClockPin today(QDate(2026, 6, 10));
    openFor(car({}).value("GoodNo").toInt(), false);
    // A reason is chosen so the checks reach the day.
    c<ComboBox>("PlateDetail")->setCurrentIndex(1);
    // InDay1 belongs to the release, InDay2 to the custody.
    c<MaskEdit>(release ? "InDay1" : "InDay2")->setText(day);
    {
        MessageScript script;
        script.expect(message.isEmpty() ? QStringLiteral("성공적으로 저장 되었습니다") : message);
        QTest::mouseClick(c<QPushButton>(release ? "PlateOutSave" : "PlateInSave"), Qt::LeftButton);
    }
    // One event is stored only when the day is accepted.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CarPlate WHERE ShopNo = :S"),
                            {{"S", kShop}})
                 .toInt(),
             message.isEmpty() ? 1 : 0);
}

void TestMaster::custodyListedFirst()
{
    const QVariantHash row = car({});
    openFor(row.value("GoodNo").toInt(), false);
    // Two release events on this car, on two different days; the custody saved next has the same
    // day as the later one.
    for (const char *day : {"20250310", "20250101"})
        m_fx.rows->insertRow(QStringLiteral("TBL_JH_CarPlate"), {{"BaseNo", 7},
                                                                 {"GoodNo", row.value("GoodNo")},
                                                                 {"ShopNo", kShop},
                                                                 {"InDay", day},
                                                                 {"PlateGbn", "불출"},
                                                                 {"PlateDetail", "검사"},
                                                                 {"InDate", "2025-01-01 09:00:00"}});
    // Index 1 is the second staff name, shown in the employee column of the new event.
    c<ComboBox>("PlateEmpName2")->setCurrentIndex(1);
    c<MaskEdit>("InDay2")->setText(QStringLiteral("20250310"));
    c<ComboBox>("PlateDetail")->setCurrentIndex(2); // the custody takes no reason
    {
        MessageScript script;
        script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
        QTest::mouseClick(c<QPushButton>("PlateInSave"), Qt::LeftButton);
    }
    auto *grid = c<StringGrid>("SGMaster");
    // Three events below the header row: the new custody comes first, before the release of the
    // same day, then the older release.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cells(TFrmMaster::PlateColGbn, 1), QStringLiteral("영치"));
    QCOMPARE(grid->cells(TFrmMaster::PlateColDetail, 1), QString());
    QCOMPARE(grid->cells(TFrmMaster::PlateColEmpName, 1), QStringLiteral("이과장"));
    QCOMPARE(grid->cells(TFrmMaster::PlateColInDay, 1), QStringLiteral("20250310"));
    QCOMPARE(grid->cells(TFrmMaster::PlateColInDay, 2), QStringLiteral("20250310"));
    QCOMPARE(grid->cells(TFrmMaster::PlateColInDay, 3), QStringLiteral("20250101"));
    // The event takes the record's BaseNo 7.
    QCOMPARE(grid->cells(TFrmMaster::PlateColBaseNo, 1), QStringLiteral("7"));
    // A release with a reason and a day never picked: an empty day, listed last.
    c<ComboBox>("PlateDetail")->setCurrentIndex(1);
    {
        MessageScript script;
        script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
        QTest::mouseClick(c<QPushButton>("PlateOutSave"), Qt::LeftButton);
    }
    // The release with no day picked is added last, with an empty day and the chosen reason.
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->cells(TFrmMaster::PlateColInDay, 4), QString());
    QCOMPARE(grid->cells(TFrmMaster::PlateColDetail, 4), QStringLiteral("시운전"));
}

void TestMaster::deleteMarkedOnly()
{
    const QVariantHash row = car({});
    openFor(row.value("GoodNo").toInt(), false);
    QList<int> ids;
    // Three custody events of kShop and one of kOther, all on this car; each Idx is kept to check
    // which row a delete removes.
    for (const char *day : {"20250303", "20250302", "20250301"})
        ids << m_fx.rows
                   ->insertRow(QStringLiteral("TBL_JH_CarPlate"), {{"BaseNo", 7},
                                                                   {"GoodNo", row.value("GoodNo")},
                                                                   {"ShopNo", kShop},
                                                                   {"InDay", day},
                                                                   {"PlateGbn", "영치"},
                                                                   {"InDate", "2025-03-01 09:00:00"}})
                   .value("Idx")
                   .toInt();
    const int foreign =
        m_fx.rows
            ->insertRow(QStringLiteral("TBL_JH_CarPlate"), {{"BaseNo", 7},
                                                            {"GoodNo", row.value("GoodNo")},
                                                            {"ShopNo", kOther},
                                                            {"InDay", "20250303"},
                                                            {"PlateGbn", "영치"},
                                                            {"InDate", "2025-03-01 09:00:00"}})
            .value("Idx")
            .toInt();
    // Counts events of both test shops on BaseNo 7, so kOther's event is part of the count.
    const auto left = [&]() {
        return TestDb::scalar(*m_fx.admin,
                              QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CarPlate WHERE BaseNo = 7 AND"
                                             " ShopNo LIKE 'ZE%'"))
            .toInt();
    };
    // Nothing listed, then listed but not marked: nothing deleted, nothing said.
    m_window->N74Click();
    // Listing shows the three kShop events below the header; kOther's event is not listed.
    m_window->PlateSeekClick();
    auto *grid = c<StringGrid>("SGMaster");
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(m_window->MarkedPlateRow(), -1);
    m_window->N74Click();
    QCOMPARE(left(), 4);

    // Newest day first, row 2 holds the middle day's event, ids.at(1).
    QVERIFY(m_window->MarkPlateRow(2));
    {
        MessageScript script;
        script.expect(QStringLiteral("삭제 되었습니다."));
        m_window->N74Click();
    }
    // 4 − 1 = 3 events left, and the grid, read again, has one row fewer.
    QCOMPARE(left(), 3);
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CarPlate WHERE Idx = :I"),
                            {{"I", ids.at(1)}})
                 .toInt(),
             0);
    QCOMPARE(grid->rowCount(), 3);
    // The list read again after the delete, or on demand, has no mark: "삭  제" deletes nothing until a row
    // is marked again.
    QCOMPARE(m_window->MarkedPlateRow(), -1);
    m_window->N74Click();
    QCOMPARE(left(), 3);
    QVERIFY(m_window->MarkPlateRow(2));
    m_window->PlateSeekClick();
    QCOMPARE(m_window->MarkedPlateRow(), -1);
    m_window->N74Click();
    QCOMPARE(left(), 3);
    // An event deleted meanwhile is refused with the reason; the list stays as it was.
    QVERIFY(m_window->MarkPlateRow(1));
    // Row 1's event is deleted directly in the database under the window's list, leaving 2; the
    // window's delete then fails with the reason and its list keeps three rows.
    TestDb::exec(*m_fx.admin, QStringLiteral("DELETE FROM TBL_JH_CarPlate WHERE Idx = :I"),
                 {{"I", grid->cells(TFrmMaster::PlateColIdx, 1)}});
    {
        MessageScript script;
        script.expect(QStringLiteral(
            "삭제시 오류가 발생 했습니다..잠시 후 다시 시도 하세요..\r번호판 관리 이력을 찾을 수 없습니다."));
        m_window->N74Click();
    }
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(left(), 2);
    // Another dealer's event is not deleted by its number.
    SqlQuery q(&DM->FDGov);
    // Deleting by kOther's Idx with this dealer's shop number throws SqlError and removes nothing,
    // so the count stays at 2.
    QVERIFY_THROWS_EXCEPTION(SqlError,
                             DeletePlateEvent(q, QString::number(foreign), TestDealer::dealer().shopNo));
    QCOMPARE(left(), 2);
}

QTEST_MAIN(TestMaster)
#include "tst_master.moc"
