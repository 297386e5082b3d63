/*
 * Tests the car intake window, TFrmCarIn, against a test database and scripted HTTP services. Each
 * test opens the window through open() or the main window's menu, drives its controls, answers the
 * messages it expects with a MessageScript, and then checks the controls, the requests the
 * services recorded and the rows that were written. initTestCase seeds common codes, car names and
 * a truck's registration name in the central database once, and registers a ledger factory. init
 * logs in a dealer and adds two dealer rows plus the dealer's own customer row (-1). cleanup
 * deletes the window and the data module and calls m_fx.removeRows(), so every test starts from
 * those seeded rows alone.
 */
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "lib/UJuso.h"
#include "lib/USeek.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "records/UCarIn.h"
#include "records/Windows.h"
#include "support/AddressSearch.h"
#include "support/CarRecordCalls.h"
#include "support/ClockPin.h"
#include "support/LedgerStandIn.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/PlateSpellings.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

// The intake window against the test server and the stand-in services.
class TestCarIn : public QObject
{
    Q_OBJECT

private slots:
    // Runs once. It skips the whole class when the fixture cannot connect to the databases,
    // because every test reads or writes them.
    void initTestCase();
    // Runs before every test. It resets the shared context and logs the dealer in again, so values
    // a test sets on TestDealer::dealer() last only for that test.
    void init();
    void cleanup();
    void cleanupTestCase();

    void menuShowsOneWindow();
    void childWindowHidesTheIntake();
    // Each *_data slot fills a table of rows, and QtTest runs the slot of the same name without
    // the suffix once for each row, reading the row with QFETCH and QTEST.
    void associationRules_data();
    void associationRules();
    void plateLength_data();
    void plateLength();
    void plateCharacters_data();
    void plateCharacters();
    void presentedCarBlocks_data();
    void presentedCarBlocks();
    void registerRowFill();
    void ownerKinds();
    void ownerKindLabel_data();
    void ownerKindLabel();
    void pickedBusinessNumber();
    void addressSearch();
    void options();
    void carData_data();
    void carData();
    void fuelAndGearbox_data();
    void fuelAndGearbox();
    void truckPickAndAssociation13_data();
    void truckPickAndAssociation13();
    void validation_data();
    void validation();
    void presentedCheckedOnceAnIntake();
    void badInputLeavesNoRegistrationName();
    void bindsMatchTheProcedure();
    void saveTypedOwner();
    void typedOwnerNumberIsStoredWhole_data();
    void typedOwnerNumberIsStoredWhole();
    void saveDealerStock();
    void ownerRegisteredOnlyWithoutANumber_data();
    void ownerRegisteredOnlyWithoutANumber();
    void refusalSaysWhy();
    void photoCharge();
    void photoChargeFails();
    void photoStep_data();
    void photoStep();
    void notifications_data();
    void notifications();
    void registerBasedSave_data();
    void registerBasedSave();

private:
    // Marked nodiscard because a false result means the menu action did not run, and the calling
    // test must stop rather than read a window that does not exist.
    [[nodiscard]] bool openIntakeByMenu();
    TFrmCarIn *open();
    // Looks up a child of the current FrmCarIn by its object name, so every use needs a window
    // opened by open() or the menu first; a name of another type or a name not found yields null.
    template<class T> T *c(const char *name) const { return FrmCarIn->findChild<T *>(QLatin1String(name)); }
    void fill();
    // Drives the window's exit handling for one control without a real focus change.
    void exitFrom(const char *name);
    // Inserts a TBL_JH_DemoMaster row built from defaults for kShop and kPlate, with the given
    // values laid over them.
    QVariantHash demoRow(const QVariantHash &values);
    void setCars(const QJsonObject &cars);
    QList<QJsonObject> posts(const QString &path) const;
    int count(const QString &sql, const QVariantHash &binds = {});
    void photoAdvertiser();

    // The pattern ZI% matches both shop numbers used here, kShop and kOther.
    RecordWindowFixture m_fx{{.like = QStringLiteral("ZI%")}};
    // Holds the rows seeded on the central connection in initTestCase; it lives until
    // cleanupTestCase, so those rows span every test.
    std::unique_ptr<TestDb::Rows> m_codes;
    // The main window that open() and openIntakeByMenu() create; cleanup resets it after each
    // test.
    MainWindowFixture m_main;
};

namespace {
// The logged-in dealer's shop. Every count of stored records filters on it.
const QString kShop = QStringLiteral("ZI01");
// A second dealer whose rows play a car already presented elsewhere, so checks on the plate have
// something to find.
const QString kOther = QStringLiteral("ZI02");
// The plate fill() types. Scripted car-data replies are keyed by it.
const QString kPlate = QStringLiteral("12가3456");

// Set by the ledger factory registered in initTestCase and cleared in cleanup; registerBasedSave
// reads the states the ledger was given.
LedgerStandIn *gLedger = nullptr;

// Armed while the returned helper lives: acts on the pick list as soon as it is shown.
[[nodiscard]] std::unique_ptr<ModalHelper> closeSeek(const std::function<void(TFrmSeek &)> &pick)
{
    // The pick callback is captured by copy, so a temporary lambda passed in stays alive as long
    // as the helper does; the callback runs only for a visible TFrmSeek, and other modal widgets
    // are ignored.
    return std::make_unique<ModalHelper>([=](QWidget *modal) {
        if (auto *seek = qobject_cast<TFrmSeek *>(modal); seek && seek->isVisible())
            pick(*seek);
    });
}
} // namespace

void TestCarIn::initTestCase()
{
    QString why;
    // central = true also opens the central connection that m_codes and the dictionary checks
    // below use.
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    // The HTTP services must be running before any test, because opening the window and saving can
    // post to them.
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    m_codes = std::make_unique<TestDb::Rows>(*m_fx.central);
    // One row of TBL_CommonCode: group, code number, name and whether it is in use.
    struct Code
    {
        const char *group;
        const char *no;
        const char *name;
        const char *use;
    };
    // Options: four in use with a code (7) above their count, one out of use (9): nine flags.
    const Code codes[] = {
        {"003", "1", "흰색", "Y"},       {"003", "2", "검정", "Y"},         {"009", "1", "시험화재", "Y"},
        {"010", "1", "오토", "Y"},       {"010", "2", "수동", "Y"},         {"010", "3", "세미오토", "Y"},
        {"010", "4", "무단", "Y"},       {"011", "01", "가솔린", "Y"},      {"011", "02", "디젤", "Y"},
        {"011", "03", "LPG", "Y"},       {"011", "04", "LPG+가솔린", "Y"},  {"011", "05", "전기", "Y"},
        {"011", "06", "CNG", "Y"},       {"011", "07", "하이브리드", "Y"},  {"011", "08", "수소", "Y"},
        {"011", "09", "기타", "Y"},      {"011", "10", "가솔린+전기", "Y"}, {"011", "11", "디젤+전기", "Y"},
        {"011", "12", "수소+전기", "Y"}, {"021", "1", "썬루프", "Y"},       {"021", "2", "내비", "Y"},
        {"021", "3", "후방카메라", "Y"}, {"021", "7", "통풍시트", "Y"},     {"021", "9", "카세트", "N"}};
    // ListSeq follows the array order, 1 to 24. Group 011 holds twelve fuels, which is why the Gas
    // combo counts 12 and its indices run from 0 (가솔린) to 11 (수소+전기).
    int seq = 0;
    for (const Code &code : codes) {
        // CodeGroupNo is 0 for every row, and the names are read as UTF-8 because the array holds
        // narrow literals.
        m_codes->insertRow(QStringLiteral("TBL_CommonCode"), {{"GroupCode", code.group},
                                                              {"CodeGroupNo", 0},
                                                              {"CodeNo", code.no},
                                                              {"CodeName", QString::fromUtf8(code.name)},
                                                              {"ListSeq", ++seq},
                                                              {"UseYn", code.use}});
    }
    // Car code 9101 with model 910101 is the car that fill() and the scripted car-data replies
    // name.
    m_codes->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9101"}, {"CarName", "시험차"}, {"MakerCode", "91"}});
    // Car code 9102 is the truck picked in truckPickAndAssociation13 through its registration name
    // below.
    m_codes->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9102"}, {"CarName", "시험트럭"}, {"MakerCode", "91"}});
    m_codes->insertRow(QStringLiteral("TBL_Car_Model"),
                       {{"ModelCode", "910101"}, {"ModelName", "시험차 2.0"}, {"CarCode", "9101"}});
    // The only registration name seeded. Its NumCC of 2497 is shown with a group separator as
    // "2,497", and its kind 화물 reaches the CarKind field.
    m_codes->insertRow(QStringLiteral("TBL_Car_JesiModel"), {{"JesiModelName", "시험트럭등록명"},
                                                             {"CarCode", "9102"},
                                                             {"CarName", "시험트럭"},
                                                             {"CarKind", "화물"},
                                                             {"NumCC", 2497}});
    // Whenever the program asks for the FrmSaleShop ledger, a LedgerStandIn is built for the
    // dealer and kept in gLedger, so a test can read which states the save reported.
    FormRegistry::RegisterLedger(QStringLiteral("FrmSaleShop"),
                                 [](const Dealer &d) { return gLedger = new LedgerStandIn(d); });
}

void TestCarIn::cleanupTestCase()
{
    // Undoes the registration made in initTestCase. registerBasedSave also removes it for one row
    // and then restores it.
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
    m_codes.reset();
}

void TestCarIn::init()
{
    // Clears the program's shared state left by the previous test before the dealer logs in again.
    ResetContext();
    // Points the program's configuration at the running services again, since ResetContext may
    // have changed it.
    m_fx.services.applyToConfig();
    // Each test starts from an empty scenario; tests that need scripted replies set their own
    // through setCars or setScenario.
    m_fx.services.setScenario({});
    // The complex number that notifications overrides; the value "01" leads to no complex
    // notification there.
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    // The program id recorded in the event log, which pickedBusinessNumber looks for as PC-ZI.
    gPrgID = QStringLiteral("PC-ZI");
    // Without a login the window cannot open, so init fails the test here instead of later.
    QVERIFY(TestDealer::login({.shop = kShop}));
    // Both dealers get a name, a phone number and an area built from their shop number;
    // presentedCarBlocks expects kOther's values in its message.
    for (const QString &shop : {kShop, kOther}) {
        m_fx.addDealer(shop, {{"DanjiNo", "01"},
                              {"ShopName", QStringLiteral("시험상사") + shop},
                              {"Tel", "02-100-" + shop},
                              {"Area", QStringLiteral("지역") + shop}});
    }
    // The dealer's own customer row, CustomNo -1, whose number is stored encrypted. Choosing the
    // dealer kind fills the owner from it, and each count of TBL_JH_Custom starts from this one
    // row.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"),
                         {{"GovNo", "80"},
                          {"ShopNo", kShop},
                          {"CustomNo", -1},
                          {"CustomName", "시험상사ZI01"},
                          {"CustomGbn", "법인"},
                          {"JuminNo", EncryptText(QStringLiteral("110111-1234567"))},
                          {"Tel", "02-100-ZI01"},
                          {"ZipAddr", "서울 강서구"}});
    // Drops the requests that logging in and setting up made, so posts() sees only what the test
    // itself caused.
    m_fx.services.clearRequests();
}

void TestCarIn::cleanup()
{
    // FrmCarIn clears itself when the window is deleted, so the delete runs only for a window
    // still open at the end of a test.
    if (FrmCarIn)
        delete FrmCarIn.data();
    // Resetting the main window also drops the child windows and the menu state that
    // openIntakeByMenu built.
    m_main.reset();
    // The ledger belonged to the test that made it; the next test must not read its states.
    gLedger = nullptr;
    // Removes the rows inserted through m_fx.rows during the test, including demoRow's records and
    // customers.
    m_fx.removeRows();
    // Dictionary rows for car codes 9101 and 9999 come from saves and car-data lookups, not from
    // m_fx.rows, so they are deleted by hand. initTestCase seeds nothing under either code.
    if (m_fx.central) {
        TestDb::exec(*m_fx.central,
                     QStringLiteral("DELETE FROM TBL_Car_JesiModel WHERE CarCode IN ('9101', '9999')"));
    }
    // DM is deleted and nulled after each test, so none of its queries or connections carry over;
    // photoChargeFails rewires one of them.
    delete DM;
    DM = nullptr;
}

// The main window shown with the records windows registered, and 제시입력 chosen from its menu.
bool TestCarIn::openIntakeByMenu()
{
    // The order matters: the main window exists first, then the records windows are registered,
    // and the command states are updated so that action N7 is enabled when it is triggered.
    m_main.make();
    registerRecordsWindows();
    m_main->UpdateCommandStates();
    m_main->show();
    // Triggering N7 opens the intake. A false result means the action was not triggered.
    return triggerAction(m_main.get(), "N7");
}

TFrmCarIn *TestCarIn::open()
{
    // The two staff names carry employee numbers 7 and 8. The employee combo therefore counts 2,
    // and index 0 stores ShowEmpNo 7.
    m_main.make();
    m_main.setStaff({QStringLiteral("김사원"), QStringLiteral("이과장")},
                    {QStringLiteral("7"), QStringLiteral("8")});
    // Returns null when the window does not open; callers check this with QVERIFY(open()).
    return ShowCarIn();
}

void TestCarIn::exitFrom(const char *name)
{
    // A Tab-reason FocusOut sent straight to the control runs its exit handling while the focus
    // stays where it was; tests then read where the handler put the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(c<QWidget>(name), &out);
}

// A complete ordinary intake of a typed owner.
void TestCarIn::fill()
{
    // Every value here passes each association's checks in validation, so a row there changes just
    // one control away from this complete intake.
    c<ComboBox>("ShowEmpName")->setCurrentIndex(0);
    c<QLineEdit>("OldCarNo")->setText(kPlate);
    // This registration name comes with the car code and the model code of the rows seeded in
    // initTestCase.
    c<QLineEdit>("JesiModelName")->setText(QStringLiteral("시험차"));
    c<QLineEdit>("CarCode")->setText(QStringLiteral("9101"));
    c<QLineEdit>("CarName")->setText(QStringLiteral("시험차"));
    // A JesiModelCode of 0 leaves the registration name unknown to the dictionary. A save that
    // reaches its confirmation learns the name, and validation and
    // badInputLeavesNoRegistrationName check for that.
    c<QLineEdit>("JesiModelCode")->setText(QStringLiteral("0"));
    c<QLineEdit>("ModelCode")->setText(QStringLiteral("910101"));
    c<QLineEdit>("ModelName")->setText(QStringLiteral("시험차 2.0"));
    c<MaskEdit>("YYMM")->setText(QStringLiteral("2021"));
    c<ComboBox>("Color")->setCurrentText(QStringLiteral("흰색"));
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZI000000000001"));
    // The first registration day and the inspection period are typed as eight digits into masked
    // edits.
    c<MaskEdit>("FirstDay")->setText(QStringLiteral("20210301"));
    c<MaskEdit>("CheckStartDay")->setText(QStringLiteral("20250301"));
    c<MaskEdit>("CheckEndDay")->setText(QStringLiteral("20270228"));
    c<ComboBox>("AutoGbn")->setCurrentIndex(0);
    c<ComboBox>("Gas")->setCurrentIndex(0);
    c<QLineEdit>("EnginType")->setText(QStringLiteral("G4NA"));
    c<QLineEdit>("CarType")->setText(QStringLiteral("ZI-20"));
    c<QLineEdit>("Km")->setText(QStringLiteral("32000"));
    c<QLineEdit>("ShowAmt")->setText(QStringLiteral("15500000"));
    c<QLineEdit>("ExpAmt")->setText(QStringLiteral("16000000"));
    c<QLineEdit>("Numcc")->setText(QStringLiteral("1998"));
    c<ComboBox>("SaleCustomerGbn")->setCurrentIndex(0);
    c<QLineEdit>("SaleName")->setText(QStringLiteral("홍길동"));
    // Thirteen digits with no dash, the length the number check accepts. saveTypedOwner reads it
    // back decrypted with the dash put in after the sixth digit.
    c<MaskEdit>("SaleJumin")->setText(QStringLiteral("8001011234567"));
    c<QLineEdit>("SaleZipaddr")->setText(QStringLiteral("서울 강서구 중앙로 1"));
}

QVariantHash TestCarIn::demoRow(const QVariantHash &values)
{
    // The defaults make a record presented by kShop for kPlate, in the state 제시(고객).
    QVariantHash row = {{"GovNo", "80"},         {"ShopNo", kShop},    {"BaseNo", 1},
                        {"State", "제시(고객)"}, {"OldCarNo", kPlate}, {"ShowDay", "20250301"}};
    // A value given for a key replaces its default, and keys with no default are added as they
    // are.
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // The returned hash holds the row as inserted. registerRowFill and registerBasedSave read the
    // GoodNo the database assigned from it.
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), row);
}

void TestCarIn::setCars(const QJsonObject &cars)
{
    // The cars object is keyed by plate, and each entry's reply is what the car-data service
    // answers for that plate.
    QVERIFY(m_fx.services.setScenario({{"cardata", QJsonObject{{"cars", cars}}}}));
}

QList<QJsonObject> TestCarIn::posts(const QString &path) const
{
    // Keeps the recorded requests in the order they arrived, taking those whose path matches
    // exactly.
    QList<QJsonObject> out;
    for (const QJsonObject &r : m_fx.services.requests()) {
        if (r.value(QStringLiteral("path")).toString() == path)
            out << r;
    }
    return out;
}

int TestCarIn::count(const QString &sql, const QVariantHash &binds)
{
    // Runs on the admin connection; a query that yields nothing converts to 0.
    return TestDb::scalar(*m_fx.admin, sql, binds).toInt();
}

// --- opening and the window's rules ---

void TestCarIn::menuShowsOneWindow()
{
    // A false result means the menu could not open the window, so the test stops here.
    if (!openIntakeByMenu())
        return;
    QVERIFY(FrmCarIn);
    TFrmCarIn *first = FrmCarIn;
    QVERIFY(first->isVisible());
    QCOMPARE(first->objectName(), QStringLiteral("FrmCarIn"));
    // The window shows the shop number of the dealer who logged in during init.
    QCOMPARE(c<QLineEdit>("ShopNo")->text(), kShop);
    // A second choice of the same menu item must bring back the window already open instead of
    // making another.
    if (!triggerAction(m_main.get(), "N7"))
        return;
    QCOMPARE(FrmCarIn.data(), first);
    // Counts top-level widgets by object name, so a second intake window would show up here even
    // if FrmCarIn pointed at the first.
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += w->objectName() == QLatin1String("FrmCarIn") ? 1 : 0;
    QCOMPARE(windows, 1);
    // Enter moves on like Tab; Esc closes and frees the window.
    c<QLineEdit>("OldCarNo")->setFocus();
    // Return on the plate field moves the focus to the next control in tab order, the registration
    // name.
    QTest::keyClick(c<QLineEdit>("OldCarNo"), Qt::Key_Return);
    QCOMPARE(first->focusWidget(), c<QWidget>("JesiModelName"));
    QTest::keyClick(first, Qt::Key_Escape);
    // Escape schedules the window for deletion, and flushing deferred deletes here makes FrmCarIn
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FrmCarIn);
    // Undoes the runner that registerRecordsWindows added for FrmCarIn.
    FormRegistry::UnregisterRunner(QStringLiteral("FrmCarIn"));
}

// The main window keeps the intake it opened: a tabbed child opening hides it, closing the windows closes it.
void TestCarIn::childWindowHidesTheIntake()
{
    if (!openIntakeByMenu())
        return;
    // Held in its own QPointer because the main window deletes the intake later, and the check
    // below needs to see that.
    const QPointer<TFrmCarIn> intake = FrmCarIn.data();
    QVERIFY(intake && intake->isVisible());
    // N11 opens FrmMoveCalc as a child of the main window.
    if (!triggerAction(m_main.get(), "N11"))
        return;
    QVERIFY(m_main->FindForm(QStringLiteral("FrmMoveCalc")));
    // Hidden, not closed: the intake still exists and becomes visible again only through the main
    // window.
    QVERIFY(intake->isHidden());
    m_main->CloseChildForms();
    // CloseChildForms takes the hidden intake with it once deferred deletes are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!intake);
    FormRegistry::UnregisterRunner(QStringLiteral("FrmCarIn"));
}

// One row per association number set on the dealer, with the control states the window must show
// when it opens.
void TestCarIn::associationRules_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("saleGbnEnabled");
    QTest::addColumn<bool>("businessBox");
    QTest::addColumn<bool>("enginRequired");
    QTest::addColumn<bool>("typeRequired");
    QTest::addColumn<bool>("checkRequired");
    QTest::addColumn<bool>("expRequired");
    QTest::addColumn<QString>("expCaption");
    QTest::addColumn<QString>("km");
    const QString plain = QStringLiteral("상품용지표시(광고예정가)");
    const QString ad = QStringLiteral("광고예정가");
    // Associations 10 and 16 alone show the caption 광고예정가; every other row shows the longer
    // caption.
    QTest::newRow("10") << "10" << false << true << true << true << false << true << ad << "";
    QTest::newRow("11") << "11" << true << true << true << true << false << false << plain << "";
    // Association 12 marks none of the listed controls required, hides the business-number box and
    // opens with Km already set to 0.
    QTest::newRow("12") << "12" << false << false << false << false << false << false << plain << "0";
    // Association 13 is the only row that marks the inspection day and number required.
    QTest::newRow("13") << "13" << true << true << true << true << true << true << plain << "";
    QTest::newRow("16") << "16" << true << true << false << true << false << true << ad << "";
    QTest::newRow("31") << "31" << false << true << true << true << false << false << plain << "";
    QTest::newRow("45") << "45" << true << true << true << true << true << false << plain << "";
    QTest::newRow("80") << "80" << true << true << false << true << false << false << plain << "";
    QTest::newRow("99") << "99" << true << true << true << true << false << false << plain << "";
}

void TestCarIn::associationRules()
{
    QFETCH(QString, govNo);
    // The dealer's association must be set before the window opens, since it decides its rules
    // when it is built.
    TestDealer::dealer().govNo = govNo;
    QVERIFY(open());
    // A control counts as required when its colour is the marker colour the window uses for
    // required inputs.
    const auto required = [this](const char *name) {
        return Controls::isMarkerColor(Controls::color(c<QWidget>(name)));
    };
    // QTEST compares each value with the column of that name in the current row.
    QTEST(c<QWidget>("SaleGbn")->isEnabled(), "saleGbnEnabled");
    QTEST(Controls::visibleFlag(c<QWidget>("CBJumin")), "businessBox");
    QTEST(required("EnginType"), "enginRequired");
    QTEST(required("CarType"), "typeRequired");
    QTEST(required("CarCheckDay"), "checkRequired");
    QTEST(required("CarCheckNo"), "checkRequired");
    QTEST(required("ExpAmt"), "expRequired");
    QTEST(c<QLabel>("LExpAmt")->text(), "expCaption");
    QTEST(c<QLineEdit>("Km")->text(), "km");
    // The defaults that follow are the same for every association: owner kind 고객, consent 동의함, a
    // personal owner, the two staff members and twelve fuels.
    QCOMPARE(c<ComboBox>("SaleGbn")->currentText(), QStringLiteral("고객"));
    QCOMPARE(c<RadioGroup>("RGDemoYN")->selectedText(), QStringLiteral("동의함"));
    QCOMPARE(c<ComboBox>("SaleCustomerGbn")->currentText(), QStringLiteral("개인"));
    QCOMPARE(c<ComboBox>("ShowEmpName")->count(), 2);
    QCOMPARE(c<ComboBox>("Gas")->count(), 12);
    // Nine flags, one per position up to the highest option code seeded (9), all off at the start.
    QCOMPARE(c<QLineEdit>("CarOption")->text(), QStringLiteral("000000000"));
}

// --- plate ---

void TestCarIn::plateLength_data()
{
    // Counted in characters: 12가34 has five and 123가456789012 has thirteen, so six to twelve
    // characters are accepted.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<bool>("refused");
    QTest::newRow("5") << "12가34" << true;
    QTest::newRow("6") << "12가345" << false;
    QTest::newRow("12") << "123가45678901" << false;
    QTest::newRow("13") << "123가456789012" << true;
}

void TestCarIn::plateLength()
{
    QFETCH(QString, plate);
    QFETCH(bool, refused);
    QVERIFY(open());
    // Another dealer presents every plate of this test, so a plate that passes meets the check.
    demoRow({{"ShopNo", kOther}, {"OldCarNo", plate}});
    auto *edit = c<QLineEdit>("OldCarNo");
    // setText leaves the field unmodified, so the first exit below must check nothing.
    edit->setText(plate);
    {
        // An empty script: the exit of an unmodified plate field must show no message at all.
        MessageScript none; // an unchanged plate checks nothing
        exitFrom("OldCarNo");
    }
    // Marked as typed, so the next exit runs the length check and then the presented-car check.
    edit->setModified(true);
    MessageScript script;
    script.expect(refused ? QStringLiteral("차량번호가 바르지 않습니다")
                          : QStringLiteral("현재차량대장 상태"));
    exitFrom("OldCarNo");
    // A refused plate is cleared from the field; an accepted one stays as typed.
    QCOMPARE(edit->text(), refused ? QString() : plate);
}

// A plate pasted into the field as a clerk pastes one copied from elsewhere: one holding a character
// no plate holds is refused as the field is left, with the plate named, and at the save; a syllable
// pasted as its jamo is composed before the plate is checked and sent.
void TestCarIn::plateCharacters_data()
{
    // The refused column holds the reason that PlateRefusalText puts into its message, and is
    // empty for a spelling that is accepted.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("refused");
    for (const PlateSpelling &s : PlateSpellings())
        QTest::newRow(s.name) << s.plate << s.refused;
}

void TestCarIn::plateCharacters()
{
    QFETCH(QString, plate);
    QFETCH(QString, refused);
    QVERIFY(open());
    // NFC composes a syllable typed as separate jamo into one character, and leaves a plate that
    // is already composed unchanged.
    const QString composed = plate.normalized(QString::NormalizationForm_C);
    // A plate is accepted when it has no refusal reason, or when composing changes it, since the
    // composed form is what gets checked.
    const bool taken = refused.isEmpty() || composed != plate;
    // Another dealer presents the plate, so a plate that passes meets the presented check.
    demoRow({{"ShopNo", kOther}, {"OldCarNo", composed}});
    auto *edit = c<QLineEdit>("OldCarNo");
    // Pastes through the clipboard with select-all first, the way a clerk replaces the field. The
    // field must hold the raw text, not yet composed, before it is left.
    const auto paste = [&] {
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::clipboard()->setText(plate);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), plate);
    };
    paste();
    {
        MessageScript script;
        // An accepted plate reaches the presented-car message; a refused one gets the refusal that
        // names the plate and the reason.
        script.expect(taken ? QStringLiteral("현재차량대장 상태") : PlateRefusalText(plate, refused));
        exitFrom("OldCarNo");
    }
    // After an accepted exit the field holds the composed plate.
    QCOMPARE(edit->text(), taken ? composed : QString());
    if (taken)
        return;
    // At the save too, before anything is stored.
    fill();
    paste();
    edit->setModified(false); // the save's own check, not the field's exit
    {
        MessageScript script;
        script.expect(PlateRefusalText(plate, refused));
        // F1 starts the save, which must refuse the plate before its confirmation is asked.
        QTest::keyClick(FrmCarIn, Qt::Key_F1);
    }
    // Nothing was stored for kShop, so the refusal came before any write.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 0);
}

void TestCarIn::presentedCarBlocks_data()
{
    // The state of kShop's own earlier record, and its sale number, decide whether a new intake of
    // the same plate is blocked.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("saleNo");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("consigned") << "제시(고객)"
                               << "" << true;
    QTest::newRow("own stock") << "제시(상사)"
                               << "" << true;
    QTest::newRow("sold, no sale number") << "미이전"
                                          << "" << true;
    // A sold car with a sale number no longer blocks; the same state without a sale number still
    // does.
    QTest::newRow("sold with sale number") << "미이전"
                                           << "15" << false;
    QTest::newRow("transferred") << "매도"
                                 << "" << false;
}

void TestCarIn::presentedCarBlocks()
{
    QFETCH(QString, state);
    QFETCH(QString, saleNo);
    QFETCH(bool, blocks);
    QVERIFY(open());
    // kShop's own earlier record for the plate. An empty sale number is passed as a QVariant with
    // no value.
    demoRow({{"ShopNo", kShop},
             {"State", state},
             {"SaleNo", saleNo.isEmpty() ? QVariant() : QVariant(saleNo)},
             {"ShowDay", "20250101"},
             {"InDate", "2025-01-01 09:00:00"}});
    // A second dealer presented the car later: the message names that presentation.
    if (blocks)
        demoRow({{"ShopNo", kOther},
                 {"State", state},
                 {"SaleNo", QVariant()},
                 {"ShowDay", "20250305"},
                 {"InDate", "2025-03-05 09:00:00"}});
    // Clicking the plate's label runs the plate lookup, with no change to the field's text needed.
    c<QLineEdit>("OldCarNo")->setText(kPlate);
    MessageScript script;
    if (blocks)
        script.expect(QStringLiteral("현재차량대장 상태 (") + state + QStringLiteral(")로 있습니다."));
    QTest::mouseClick(c<QLabel>("LCarNo"), Qt::LeftButton);
    if (!blocks)
        return;
    // The message names kOther's later presentation, with the shop name, area and phone number
    // added in init.
    const QString text = script.seen().value(0).text;
    QVERIFY2(text.contains(QStringLiteral("상사명 : 시험상사ZI02")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("지  역 : 지역ZI02")));
    QVERIFY(text.contains(QStringLiteral("전  화 : 02-100-ZI02")));
    // The day reads YYYY-MM-DD whatever the locale.
    QVERIFY2(text.contains(QStringLiteral("\r\r제시일 : 2025-03-05\r\r")), qPrintable(text));
}

void TestCarIn::registerRowFill()
{
    QVERIFY(open());
    const QString vin = QStringLiteral("KMHZIWONBU0000001");
    // Two register rows of kShop for one VIN, of which BaseNo 6 is the newer; a third row of
    // kOther, newer still, has BaseNo 7.
    demoRow({{"BaseNo", 5},
             {"State", "원부"},
             {"Gbn", "원부"},
             {"FrameNo", vin},
             {"JesiModelName", "옛원부"},
             {"InDate", "2025-01-01 09:00:00"}});
    // The record the lookup must take. Its short CarOption and its encrypted owner number are
    // checked after the fill.
    const QVariantHash newest = demoRow({{"BaseNo", 6},
                                         {"State", "원부"},
                                         {"Gbn", "원부"},
                                         {"FrameNo", vin},
                                         {"JesiModelName", "시험차"},
                                         {"Km", "41000"},
                                         {"CarOption", "01"},
                                         {"SaleJumin", EncryptText(QStringLiteral("800101-1234567"))},
                                         {"InDate", "2025-02-01 09:00:00"}});
    // Not taken, though it is the newest row for the VIN: the window ends up with BaseNo 6, the
    // newest row of kShop.
    demoRow({{"ShopNo", kOther},
             {"BaseNo", 7},
             {"State", "원부"},
             {"FrameNo", vin},
             {"InDate", "2025-03-01 09:00:00"}});
    // Lookup records for the VIN. The newest one, of kShop, has an empty year, and the window
    // shows 2020 from kShop's earlier record.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kOther}, {"Vin", vin}, {"YYMM", "2019"}, {"InDate", "2024-01-01 10:00:00"}});
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kShop}, {"Vin", vin}, {"YYMM", "2020"}, {"InDate", "2024-06-01 10:00:00"}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_WonbuRec"),
                         {{"ShopNo", kShop}, {"Vin", vin}, {"YYMM", ""}, {"InDate", "2024-09-01 10:00:00"}});
    // One car for kPlate: rst_code 1 with a single cardata, diesel and manual, which is what the
    // fuel and gearbox combos must show afterwards.
    setCars(
        {{kPlate, QJsonObject{{"reply", QJsonObject{{"rst_code", 1},
                                                    {"cardata", QJsonObject{{"modelname", "시험차"},
                                                                            {"modelno", 9101},
                                                                            {"seriesname1", "시험차 2.0"},
                                                                            {"seriesno1", 910101},
                                                                            {"seriesname2", ""},
                                                                            {"seriesno2", ""},
                                                                            {"fuel", "디젤"},
                                                                            {"gearbox", "수동"},
                                                                            {"displacement", 1998}}}}}}}});
    c<QLineEdit>("OldCarNo")->setText(kPlate);
    QTest::mouseClick(c<QLabel>("LCarNo"), Qt::LeftButton);
    // The record's fields reach the window: its GoodNo, base number, Gbn and owner kind.
    QCOMPARE(c<QLineEdit>("GoodNo")->text(), newest.value("GoodNo").toString());
    QCOMPARE(c<QLineEdit>("BaseNo")->text(), QStringLiteral("6"));
    QCOMPARE(c<QLineEdit>("Gbn")->text(), QStringLiteral("원부"));
    QCOMPARE(c<QLineEdit>("wYYMM")->text(), QStringLiteral("2020"));
    QCOMPARE(c<ComboBox>("SaleGbn")->currentText(), QStringLiteral("고객"));
    // GetControlValue returns the masked number without its dash: 800101-1234567 becomes
    // 8001011234567.
    QCOMPARE(GetControlValue(c<MaskEdit>("SaleJumin")), QStringLiteral("8001011234567"));
    // A short flag text is padded to the option count.
    QCOMPARE(c<QLineEdit>("CarOption")->text(), QStringLiteral("010000000"));
    // The car-data service identified the car.
    QCOMPARE(posts(QStringLiteral("/vantor/getCarData.html")).size(), 1);
    QCOMPARE(c<QLineEdit>("CarCode")->text(), QStringLiteral("9101"));
    QCOMPARE(c<ComboBox>("Gas")->currentText(), QStringLiteral("디젤"));
    QCOMPARE(c<ComboBox>("AutoGbn")->currentText(), QStringLiteral("수동"));
    // The lookup also added the registration name to the dictionary, with car code 9101 and the
    // 1998 displacement; cleanup deletes that row.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_Car_JesiModel WHERE CarCode = '9101'"
                                  " AND JesiModelName = '시험차' AND NumCC = 1998")),
             1);

    // Without a VIN the model year stays as it was.
    delete FrmCarIn.data();
    QVERIFY(open());
    // A register row with no VIN for another plate: its base number is taken, but the model year
    // field keeps what was typed.
    demoRow({{"BaseNo", 8},
             {"State", "원부"},
             {"OldCarNo", "77나7777"},
             {"FrameNo", ""},
             {"InDate", "2025-04-01 09:00:00"}});
    c<QLineEdit>("wYYMM")->setText(QStringLiteral("2018"));
    c<QLineEdit>("OldCarNo")->setText(QStringLiteral("77나7777"));
    // Any pick list the lookup shows is cancelled; the helper stays armed until the end of the
    // test.
    const auto close = closeSeek([](TFrmSeek &seek) { seek.reject(); });
    QTest::mouseClick(c<QLabel>("LCarNo"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("BaseNo")->text(), QStringLiteral("8"));
    QCOMPARE(c<QLineEdit>("wYYMM")->text(), QStringLiteral("2018"));
}

// --- owner and options ---

void TestCarIn::ownerKinds()
{
    QVERIFY(open());
    auto *kind = c<ComboBox>("SaleGbn");
    {
        MessageScript script;
        script.expect(QStringLiteral("[상사]제시가 가능합니다"));
        // setCurrentIndex alone does not emit activated, so the signal is emitted as a clerk's
        // choice would, and that runs the window's handler.
        kind->setCurrentIndex(1);
        emit kind->activated(1);
    }
    // Choosing the dealer kind fills the owner from the dealer's own customer row inserted in
    // init, and shows its number decrypted, with its dash.
    QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), QStringLiteral("-1"));
    QCOMPARE(c<QLineEdit>("SaleName")->text(), QStringLiteral("시험상사ZI01"));
    QCOMPARE(c<MaskEdit>("SaleJumin")->text(), QStringLiteral("110111-1234567"));
    QCOMPARE(c<ComboBox>("SaleCustomerGbn")->currentText(), QStringLiteral("법인"));
    // With the dealer as owner, the customer group cannot be edited.
    QVERIFY(!c<QGroupBox>("GBCust")->isEnabled());
    // "신규" keeps the kind and the disabled group, with the inputs empty.
    FrmCarIn->BtnNewClick();
    QCOMPARE(kind->currentText(), QStringLiteral("상사"));
    QVERIFY(!c<QGroupBox>("GBCust")->isEnabled());
    QCOMPARE(c<QLineEdit>("SaleName")->text(), QString());
    kind->setCurrentIndex(0);
    // Going back to the customer kind enables the group and leaves the owner kind unchosen, at
    // index -1.
    emit kind->activated(0);
    QVERIFY(c<QGroupBox>("GBCust")->isEnabled());
    QCOMPARE(c<ComboBox>("SaleCustomerGbn")->currentIndex(), -1);
}

// The number label follows the owner's kind.
void TestCarIn::ownerKindLabel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("person") << "개인"
                            << "주민번호";
    QTest::newRow("corporation") << "법인"
                                 << "법인번호";
}

void TestCarIn::ownerKindLabel()
{
    QFETCH(QString, kind);
    QVERIFY(open());
    auto *combo = c<ComboBox>("SaleCustomerGbn");
    // The other kind first, so that the choice has to change the label.
    combo->setCurrentIndex(
        combo->findText(kind == QStringLiteral("법인") ? QStringLiteral("개인") : QStringLiteral("법인")));
    // Both kinds must be entries of the combo; otherwise setCurrentIndex(-1) would clear it and
    // the test would prove nothing.
    QVERIFY(combo->findText(kind) >= 0);
    combo->setCurrentIndex(combo->findText(kind));
    QTEST(c<QLabel>("LJumin")->text(), "label");
}

void TestCarIn::pickedBusinessNumber()
{
    QVERIFY(open());
    // A personal customer whose stored number has the business-number layout, with a legal-dong
    // code that must reach LawCode.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"),
                         {{"GovNo", "80"},
                          {"ShopNo", kShop},
                          {"CustomNo", 41},
                          {"CustomName", "사업자고객"},
                          {"CustomGbn", "개인"},
                          {"JuminNo", EncryptText(QStringLiteral("123-45-67890"))},
                          {"LawCode", "1150010100"}});
    c<QLineEdit>("SaleName")->setText(QStringLiteral("사업자고객"));
    // The name lookup's pick list is applied as it opens, which takes its current row, customer
    // 41.
    const auto pick = closeSeek([](TFrmSeek &seek) { seek.BtnApplyClick(); });
    // Pressing the name's label runs the customer lookup for the name typed.
    QTest::mousePress(c<QLabel>("LSaleName"), Qt::LeftButton);
    QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), QStringLiteral("41"));
    // The number's layout switches the box to a business number: the check box is ticked, the
    // label changes and the mask becomes ###-##-#####.
    QVERIFY(c<QCheckBox>("CBJumin")->isChecked());
    QCOMPARE(c<QLabel>("LJumin")->text(), QStringLiteral("사업번호"));
    QCOMPARE(c<MaskEdit>("SaleJumin")->editMask(), QStringLiteral("###-##-#####;1;_"));
    QCOMPARE(c<MaskEdit>("SaleJumin")->text(), QStringLiteral("123-45-67890"));
    QCOMPARE(c<QLineEdit>("LawCode")->text(), QStringLiteral("1150010100"));
    // The lookup writes one event log row naming this screen, the action 고객조회 and the program id
    // set in init.
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND ScreenName = '제시입력'"
                       " AND ActionName = '고객조회' AND PrgID = 'PC-ZI'"),
                   {{"S", kShop}}),
             1);
}

void TestCarIn::addressSearch()
{
    QVERIFY(open());
    // The address service answers with a total of three hits.
    QVERIFY(m_fx.services.setScenario({{"juso", QJsonObject{{"totalCount", 3}}}}));
    auto *zipAddr = c<QLineEdit>("SaleZipaddr");
    zipAddr->setText(QStringLiteral("태평로1가"));
    // Marked as typed, so leaving the field starts an address search.
    zipAddr->setModified(true);
    PickedAddress picked;
    // PickAddressRow chooses the second hit in the address list as it opens, and copies that hit's
    // fields into picked for the checks below.
    const ModalHelper pickSecond = PickAddressRow(2, &picked);
    exitFrom("SaleZipaddr");
    QVERIFY(pickSecond.ran());
    QVERIFY(!picked.zipAddr.isEmpty());
    QCOMPARE(zipAddr->text(), picked.zipAddr);
    QCOMPARE(c<QLineEdit>("SaleZip")->text(), picked.zip);
    QCOMPARE(c<QLineEdit>("LawCode")->text(), picked.lawCode);
    QCOMPARE(c<QLineEdit>("SaleAddr")->text(), picked.addr);
    // After a pick the focus moves to the detail address field.
    QCOMPARE(FrmCarIn->focusWidget(), c<QWidget>("SaleAddr"));
    // Cancelled: the address stays, unedited, with the focus.
    zipAddr->setText(QStringLiteral("없는길"));
    zipAddr->setModified(true);
    // Closes the address window without a pick.
    ModalHelper cancel([](QWidget *modal) {
        if (auto *juso = qobject_cast<TFrmJuso *>(modal))
            juso->BtnExitClick();
    });
    exitFrom("SaleZipaddr");
    QCOMPARE(zipAddr->text(), QStringLiteral("없는길"));
    // A cancelled search leaves the text and clears the modified flag, and the focus stays in the
    // field.
    QVERIFY(!zipAddr->isModified());
    QCOMPARE(FrmCarIn->focusWidget(), static_cast<QWidget *>(zipAddr));
    // Leaving it unedited searches nothing and moves on.
    c<QLineEdit>("SaleTel")->setFocus();
    bool searched = false;
    // Flags any address window that opens, and closes it.
    ModalHelper none([&searched](QWidget *modal) {
        if (auto *juso = qobject_cast<TFrmJuso *>(modal)) {
            searched = true;
            juso->BtnExitClick();
        }
    });
    exitFrom("SaleZipaddr");
    QVERIFY(!searched);
    QCOMPARE(FrmCarIn->focusWidget(), c<QWidget>("SaleAddr"));
}

void TestCarIn::options()
{
    QVERIFY(open());
    auto *list = c<CheckListBox>("CLBCarOption");
    // Only the four options in use are listed, plus 풀옵션 at the end; code 9, out of use, does not
    // appear.
    QCOMPARE(list->items(), QStringList({"썬루프", "내비", "후방카메라", "통풍시트", "풀옵션"}));
    // Ticking 풀옵션 (index 4) ticks all four options, and the detail text reads just 풀옵션.
    list->setChecked(4, true);
    QCOMPARE(c<MemoEdit>("CarDetailOption")->text(), QStringLiteral("풀옵션"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(list->isChecked(i));
    // Unticking 내비 unticks 풀옵션, and the detail lists the three left, comma-separated in list
    // order.
    list->setChecked(1, false);
    QCOMPARE(c<MemoEdit>("CarDetailOption")->text(), QStringLiteral("썬루프,후방카메라,통풍시트"));
    QVERIFY(!list->isChecked(4));
    exitFrom("CLBCarOption");
    // Typing in the VIN field upper-cases it: kmh1 becomes KMH1.
    QTest::keyClicks(c<QLineEdit>("FrameNo"), QStringLiteral("kmh1"));
    QCOMPARE(c<QLineEdit>("FrameNo")->text(), QStringLiteral("KMH1"));
    // Code 7 lies above the four codes in use and is stored all the same.
    QCOMPARE(c<QLineEdit>("CarOption")->text(), QStringLiteral("101000100"));
}

// --- car data ---

void TestCarIn::carData_data()
{
    // The reply the car-data service gives for kPlate, and what the car fields must show after the
    // lookup; empty strings mean the lookup filled nothing.
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("carCode");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("numcc");
    const QJsonObject car{{"modelname", "시험차"}, {"modelno", 9101},       {"seriesname1", "시험차 2.0"},
                          {"seriesno1", 910101},   {"seriesname2", "고급"}, {"seriesno2", 5},
                          {"fuel", "가솔린"},      {"gearbox", "오토"},     {"displacement", 1998}};
    // A single car fills the car code, name and model, and the displacement appears with a group
    // separator, 1998 as 1,998.
    QTest::newRow("one car") << QJsonObject{{"reply", QJsonObject{{"rst_code", 1}, {"cardata", car}}}}
                             << "9101"
                             << "시험차"
                             << "시험차 2.0"
                             << "1,998";
    // The same car without its gearbox fills none of the fields.
    QJsonObject partial = car;
    partial.remove(QStringLiteral("gearbox"));
    QTest::newRow("one car, incomplete")
        << QJsonObject{{"reply", QJsonObject{{"rst_code", 1}, {"cardata", partial}}}} << ""
        << ""
        << ""
        << "";
    const QJsonArray models{QJsonObject{{"modelno", 9102}, {"modelname", "첫째"}},
                            QJsonObject{{"modelno", 9103}, {"modelname", "둘째"}},
                            QJsonObject{{"modelno", 9999}, {"modelname", "셋째"}}};
    // The third wins; its detailed-model pick finds nothing and empties the model.
    QTest::newRow("several") << QJsonObject{{"reply",
                                             QJsonObject{{"rst_code", 300007}, {"modellist", models}}}}
                             << "9999"
                             << "셋째"
                             << ""
                             << "";
    // Every reply below fills nothing: an rst_code other than 1 or 300007, a reply that is not
    // JSON, and a reply with status 500.
    QTest::newRow("other code") << QJsonObject{{"reply", QJsonObject{{"rst_code", 200}}}} << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("not JSON") << QJsonObject{{"raw", "<html>error</html>"}} << ""
                              << ""
                              << ""
                              << "";
    QTest::newRow("status 500") << QJsonObject{{"status", 500}, {"body", "down"}} << ""
                                << ""
                                << ""
                                << "";
}

void TestCarIn::carData()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, carCode);
    QVERIFY(open());
    // Scripted before the new intake, so the lookup meets this row's reply.
    setCars({{kPlate, answer}});
    FrmCarIn->BtnNewClick();
    // A register-based intake, which asks the car-data service; truckPickAndAssociation13 shows
    // that an ordinary intake asks nobody.
    c<QLineEdit>("Gbn")->setText(QStringLiteral("원부"));
    c<QLineEdit>("OldCarNo")->setText(kPlate);
    c<QLineEdit>("FrameNo")->setText(QStringLiteral("KMHZI000000000009"));
    // A registration name missing from the dictionary.
    c<QLineEdit>("JesiModelName")->setText(QStringLiteral("없는등록명"));
    c<MaskEdit>("FirstDay")->setText(QStringLiteral("20210301"));
    // The mileage is typed with a group separator, and the body must carry it as plain digits.
    c<QLineEdit>("Km")->setText(QStringLiteral("12,000"));
    // Pressing the registration name's label runs the lookup that posts to the car-data service.
    QTest::mousePress(c<QLabel>("LJesi"), Qt::LeftButton);
    const QList<QJsonObject> sent = posts(QStringLiteral("/vantor/getCarData.html"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("query").toString(), QStringLiteral("wMode=search"));
    // The services record the body base64-encoded; decoded, it must hold the mileage without its
    // comma and the first registration day with dashes between year, month and day.
    const QByteArray body = QByteArray::fromBase64(sent.first().value("body").toString().toLatin1());
    QVERIFY2(body.contains("wKm=12000") && body.contains("wFirstDay=2021-03-01"), body.constData());
    QCOMPARE(c<QLineEdit>("CarCode")->text(), carCode);
    QTEST(c<QLineEdit>("CarName")->text(), "carName");
    QTEST(c<QLineEdit>("ModelName")->text(), "modelName");
    QTEST(c<QLineEdit>("Numcc")->text(), "numcc");
    // Only the several-models row picks a car whose code has no seeded dictionary row.
    if (carCode == QLatin1String("9999")) {
        // The new name is in the dictionary and its code in the window.
        const QVariant code =
            TestDb::scalar(*m_fx.central, QStringLiteral("SELECT JesiModelCode FROM TBL_Car_JesiModel"
                                                         " WHERE CarCode = '9999'"));
        // The dictionary gained a row under the picked car's code, and that row's code is what the
        // window shows.
        QVERIFY(code.isValid());
        QCOMPARE(c<QLineEdit>("JesiModelCode")->text(), code.toString());
    }
}

void TestCarIn::fuelAndGearbox_data()
{
    QTest::addColumn<QString>("fuel");
    QTest::addColumn<QString>("gearbox");
    QTest::addColumn<int>("gas");
    QTest::addColumn<int>("auto");
    // Each row pairs a fuel and a gearbox with the combo indices they map to; the fuel indices
    // follow the seeded ListSeq, so LPG+가솔린 is 3.
    QTest::newRow("gasoline, auto") << "가솔린"
                                    << "오토" << 0 << 0;
    QTest::newRow("diesel, manual") << "디젤"
                                    << "수동" << 1 << 1;
    QTest::newRow("LPG") << "LPG"
                         << "오토" << 2 << 0;
    QTest::newRow("LPG+gasoline") << "LPG+가솔린"
                                  << "오토" << 3 << 0;
    // CVT is not a gearbox name in the combo, yet it maps to index 3, 무단.
    QTest::newRow("electric, CVT") << "전기"
                                   << "CVT" << 4 << 3;
    QTest::newRow("hybrid") << "가솔린+전기"
                            << "오토" << 9 << 0;
    QTest::newRow("diesel hybrid") << "디젤+전기"
                                   << "오토" << 10 << 0;
    QTest::newRow("hydrogen") << "수소+전기"
                              << "오토" << 11 << 0;
    // An unknown fuel keeps the choice before; an unknown gearbox clears it.
    QTest::newRow("unknown") << "원자력"
                             << "9단" << 6 << -1;
}

void TestCarIn::fuelAndGearbox()
{
    QFETCH(QString, fuel);
    QFETCH(QString, gearbox);
    QVERIFY(open());
    setCars(
        {{kPlate, QJsonObject{{"reply", QJsonObject{{"rst_code", 1},
                                                    {"cardata", QJsonObject{{"modelname", "시험차"},
                                                                            {"modelno", 9101},
                                                                            {"seriesname1", ""},
                                                                            {"seriesno1", ""},
                                                                            {"seriesname2", ""},
                                                                            {"seriesno2", ""},
                                                                            {"fuel", fuel},
                                                                            {"gearbox", gearbox},
                                                                            {"displacement", 1998}}}}}}}});
    c<QLineEdit>("Gbn")->setText(QStringLiteral("원부"));
    c<QLineEdit>("OldCarNo")->setText(kPlate);
    c<QLineEdit>("JesiModelName")->setText(QStringLiteral("시험차"));
    // Preset to 하이브리드 (6) and 수동 (1), so a fuel that changes nothing and a gearbox that clears can
    // be told apart.
    c<ComboBox>("Gas")->setCurrentIndex(6);
    c<ComboBox>("AutoGbn")->setCurrentIndex(1);
    // Called directly rather than through a mouse press; the lookup runs the same way.
    FrmCarIn->LJesiMouseDown();
    QTEST(c<ComboBox>("Gas")->currentIndex(), "gas");
    QTEST(c<ComboBox>("AutoGbn")->currentIndex(), "auto");
    // The raw fuel and gearbox texts from the service are kept in fields of their own, even when
    // they match no combo entry.
    QCOMPARE(c<QLineEdit>("fuel")->text(), fuel);
    QCOMPARE(c<QLineEdit>("gearbox")->text(), gearbox);
}

void TestCarIn::truckPickAndAssociation13_data()
{
    QTest::addColumn<QString>("govNo");
    // Whether the detailed-model pick runs and empties the model; it does for association 80 and
    // not for 13.
    QTest::addColumn<bool>("modelPick");
    QTest::newRow("80") << "80" << true;
    QTest::newRow("13") << "13" << false;
}

void TestCarIn::truckPickAndAssociation13()
{
    QFETCH(QString, govNo);
    QFETCH(bool, modelPick);
    TestDealer::dealer().govNo = govNo;
    QVERIFY(open());
    // The registration name seeded for truck 9102.
    c<QLineEdit>("JesiModelName")->setText(QStringLiteral("시험트럭등록명"));
    QStringList captions;
    // The registration-name pick takes its one row; a detailed-model pick (nothing for the truck) follows.
    ModalHelper pickEach([&captions](QWidget *modal) {
        if (auto *seek = qobject_cast<TFrmSeek *>(modal)) {
            captions << seek->windowTitle();
            seek->BtnApplyClick();
        }
    });
    {
        // No message may appear while the picks run.
        MessageScript none;
        QTest::mousePress(c<QLabel>("LJesi"), Qt::LeftButton);
        // The chain of picks has ended when no pick list is open any more.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // Only the registration-name pick showed a list; the detailed-model pick found nothing and
    // showed none.
    QCOMPARE(captions, QStringList{QStringLiteral("등록증차명조회")});
    // An ordinary intake asks the car-data service nothing.
    QCOMPARE(posts(QStringLiteral("/vantor/getCarData.html")).size(), 0); // an ordinary intake asks nobody
    QCOMPARE(c<QLineEdit>("CarCode")->text(), QStringLiteral("9102"));
    QCOMPARE(c<QLineEdit>("CarKind")->text(), QStringLiteral("화물"));
    // The seeded NumCC of 2497 is shown as 2,497.
    QCOMPARE(c<QLineEdit>("Numcc")->text(), QStringLiteral("2,497"));
    // A truck's model is its registration name, unless the detailed-model pick (which finds nothing) empties
    // it.
    QCOMPARE(c<QLineEdit>("ModelName")->text(), modelPick ? QString() : QStringLiteral("시험트럭등록명"));
}

// --- save ---

void TestCarIn::validation_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    // Several rows give only the opening of the message: the presented plate, and the negative
    // advertised price under association 80.
    QTest::addColumn<QString>("message"); // empty: reaches the confirmation
    QTest::newRow("11 km 0") << "11"
                             << "Km"
                             << "0"
                             << "주행거리를 입력해 주세요..";
    QTest::newRow("12 km 0") << "12"
                             << "Km"
                             << "0"
                             << "주행거리를 입력해 주세요..";
    QTest::newRow("12 short number") << "12"
                                     << "SaleJumin"
                                     << "800101123"
                                     << "주민번호 자리수가 맞지 않습니다";
    QTest::newRow("12 twelve digits") << "12"
                                      << "SaleJumin"
                                      << "800101123456"
                                      << "주민번호 자리수가 맞지 않습니다";
    QTest::newRow("12 thirteen digits") << "12"
                                        << "SaleJumin"
                                        << "8001011234567"
                                        << "";
    QTest::newRow("13 no ad price") << "13"
                                    << "ExpAmt"
                                    << ""
                                    << "광고 예정가를 입력해주세요..";
    // Under 10 and 16, an advertised price of 9,999 is below ten thousand and is refused.
    QTest::newRow("10 9,999") << "10"
                              << "ExpAmt"
                              << "9,999"
                              << "광고 예정가 만원이상 입력해주세요..";
    QTest::newRow("16 9,999") << "16"
                              << "ExpAmt"
                              << "9,999"
                              << "광고 예정가 만원이상 입력해주세요..";
    // Seven ones are refused under 10 but pass under 16.
    QTest::newRow("10 seven ones") << "10"
                                   << "ExpAmt"
                                   << "1,111,111"
                                   << "광고 예정가올바르지 않습니다";
    QTest::newRow("16 seven ones") << "16"
                                   << "ExpAmt"
                                   << "1,111,111"
                                   << "";
    QTest::newRow("80 no VIN") << "80"
                               << "FrameNo"
                               << ""
                               << "차대번호를 입력해 주세요.";
    QTest::newRow("80 no owner kind") << "80"
                                      << "SaleCustomerGbn"
                                      << ""
                                      << "소유자구분을 입력해 주세요.";
    // A pseudo control: the row makes kOther present the plate instead of changing an input.
    QTest::newRow("80 presented") << "80"
                                  << "presented"
                                  << ""
                                  << "현재차량대장 상태 (제시(고객))";
    QTest::newRow("80 negative price") << "80"
                                       << "ShowAmt"
                                       << "-15,000,000"
                                       << "제시금액에 0보다 작은 값은 입력할 수 없습니다.";
    QTest::newRow("80 negative km") << "80"
                                    << "Km"
                                    << "-500"
                                    << "주행거리에 0보다 작은 값은 입력할 수 없습니다.";
    QTest::newRow("80 negative mortgage") << "80"
                                          << "Debit"
                                          << "-1"
                                          << "저당설정가액에 0보다 작은 값은 입력할 수 없습니다.";
    // Under 10 a negative advertised price meets the ten-thousand minimum first, while under 80 it
    // gets the negative-value message with its own caption.
    QTest::newRow("10 negative advertised price") << "10"
                                                  << "ExpAmt"
                                                  << "-16,000,000"
                                                  << "광고 예정가 만원이상 입력해주세요..";
    QTest::newRow("80 negative advertised price") << "80"
                                                  << "ExpAmt"
                                                  << "-16,000,000"
                                                  << "상품용지표시(광고예정가)에 0보다 작은 값은";
    // Checked against the day that validation pins: the day after it is refused, the pinned day
    // itself passes, and month 13 is no date.
    QTest::newRow("80 first registration after today")
        << "80"
        << "FirstDay"
        << "20300101"
        << "최초등록일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("80 first registration tomorrow") << "80"
                                                    << "FirstDay"
                                                    << "20260611"
                                                    << "최초등록일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("80 first registration today") << "80"
                                                 << "FirstDay"
                                                 << "20260610"
                                                 << "";
    QTest::newRow("80 first registration no date") << "80"
                                                   << "FirstDay"
                                                   << "20211345"
                                                   << "최초등록일에 올바른 날짜를 입력해 주세요.";
    QTest::newRow("80 inspection day tomorrow") << "80"
                                                << "CarCheckDay"
                                                << "20260611"
                                                << "점검일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("80 inspection day today") << "80"
                                             << "CarCheckDay"
                                             << "20260610"
                                             << "";
    QTest::newRow("80 validity ends ahead") << "80"
                                            << "CheckEndDay"
                                            << "20280228"
                                            << "";
    QTest::newRow("80 insurance ends ahead") << "80"
                                             << "InsureEndDay"
                                             << "20270101"
                                             << "";
    // fill() starts the inspection on the first of March, so an end on the last day of the month
    // before is refused, and an end on the starting day, one day long, passes.
    QTest::newRow("80 inspection ends before it starts")
        << "80"
        << "CheckEndDay"
        << "20250228"
        << "검사기간의 만료일이 시작일보다 앞설 수 없습니다.";
    QTest::newRow("80 inspection of one day") << "80"
                                              << "CheckEndDay"
                                              << "20250301"
                                              << "";
    // No change: fill()'s complete intake must reach the confirmation.
    QTest::newRow("80 complete") << "80"
                                 << ""
                                 << ""
                                 << "";
}

void TestCarIn::validation()
{
    QFETCH(QString, govNo);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Pins today for the date rows; the pin lasts until the end of the slot.
    ClockPin today(QDate(2026, 6, 10));
    TestDealer::dealer().govNo = govNo;
    QVERIFY(open());
    fill();
    // Dispatches on the control column: the presented plate, an unchosen owner kind, or a text set
    // on the control of that name.
    if (control == QLatin1String("presented"))
        demoRow({{"ShopNo", kOther}});
    else if (control == QLatin1String("SaleCustomerGbn"))
        c<ComboBox>("SaleCustomerGbn")->setCurrentIndex(-1);
    else if (!control.isEmpty())
        c<QLineEdit>(control.toLatin1().constData())->setText(value);
    {
        MessageScript script;
        // A row that passes every check answers No to the confirmation, so nothing is stored in
        // any row.
        if (message.isEmpty())
            script.expect(QStringLiteral("저장 하시겠습니까?"), mrNo);
        else
            script.expect(message);
        QTest::keyClick(FrmCarIn, Qt::Key_F1);
    }
    // No presented record of kShop, neither after a refusal nor after a No.
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND State LIKE '제시%'"),
                   {{"S", kShop}}),
             0);
    // Still only the dealer's own customer row: the typed owner is not registered before the
    // confirmation is answered.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"), {{"S", kShop}}),
             1);
    // For the complete row the confirmation came after the registration name was learnt, and the
    // No does not undo that.
    if (control.isEmpty()) {
        // A cancelled save keeps the registration name it learnt, with its code in the window.
        const QVariant code =
            TestDb::scalar(*m_fx.central, QStringLiteral("SELECT JesiModelCode FROM TBL_Car_JesiModel"
                                                         " WHERE CarCode = '9101' AND NumCC = 1998"));
        QVERIFY(code.isValid());
        QCOMPARE(c<QLineEdit>("JesiModelCode")->text(), code.toString());
    }
}

// The plate found clear at its exit is not read again at the save; one presented elsewhere since is
// refused by the save itself, with the presentation named.
void TestCarIn::presentedCheckedOnceAnIntake()
{
    QVERIFY(open());
    fill();
    // Marked as typed, so the exit checks the plate while no one presents it yet, and passes.
    c<QLineEdit>("OldCarNo")->setModified(true);
    exitFrom("OldCarNo");
    // kOther presents the plate only after that check.
    demoRow({{"ShopNo", kOther}});
    {
        MessageScript script;
        // The save confirms first and then refuses: the plate checked at the exit is not read
        // again before the confirmation, only by the save itself.
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes);
        script.expect(QStringLiteral("현재차량대장 상태 (제시(고객))로 있습니다."));
        QTest::keyClick(FrmCarIn, Qt::Key_F1);
    }
    // Nothing was stored for kShop after the refusal.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 0);
    // A new intake reads the same plate again before its save.
    FrmCarIn->BtnNewClick();
    fill();
    {
        MessageScript script;
        script.expect(QStringLiteral("현재차량대장 상태 (제시(고객))로 있습니다."));
        QTest::keyClick(FrmCarIn, Qt::Key_F1);
    }
}

void TestCarIn::badInputLeavesNoRegistrationName()
{
    QVERIFY(open());
    fill();
    // A negative shown price is refused before anything else happens.
    c<QLineEdit>("ShowAmt")->setText(QStringLiteral("-15,000,000"));
    {
        MessageScript script;
        script.expect(QStringLiteral("제시금액에 0보다 작은 값은 입력할 수 없습니다."));
        QTest::keyClick(FrmCarIn, Qt::Key_F1);
    }
    // The refused control takes the focus.
    QCOMPARE(FrmCarIn->focusWidget(), c<QWidget>("ShowAmt"));
    // Unlike the complete row in validation, this refusal comes before the registration name is
    // learnt, so the dictionary gains nothing.
    QVERIFY(!TestDb::scalar(*m_fx.central, QStringLiteral("SELECT JesiModelCode FROM TBL_Car_JesiModel"
                                                          " WHERE CarCode = '9101' AND NumCC = 1998"))
                 .isValid());
}

void TestCarIn::bindsMatchTheProcedure()
{
    QVERIFY(open());
    SqlQuery q;
    // Fills q with the call of SP_JH_JesiNew and its binds, without running it.
    FrmCarIn->PrepareJesiNew(q);
    // Lists the procedure's parameters from information_schema in their declared order, together
    // with each one's mode.
    SqlQuery params(
        *m_fx.admin,
        QStringLiteral(
            "SELECT PARAMETER_NAME, PARAMETER_MODE FROM information_schema.PARAMETERS WHERE "
            "SPECIFIC_SCHEMA = 'VXDATA' AND SPECIFIC_NAME = 'SP_JH_JesiNew' ORDER BY ORDINAL_POSITION"));
    params.open();
    QStringList in;
    // Keeps only the IN parameters, each name with its first character dropped.
    for (params.first(); !params.eof(); params.next()) {
        if (params.str(1) == QLatin1String("IN"))
            in << params.str(0).mid(1);
    }
    // Takes its list by value and returns it lower-cased, so neither source list is changed.
    const auto lower = [](QStringList names) {
        for (QString &n : names)
            n = n.toLower();
        return names;
    };
    // The binds must name every IN parameter in the declared order, lower-cased, and match the
    // kJesiNew list as well.
    QCOMPARE(q.paramNames(), lower(in));
    QCOMPARE(q.paramNames(), lower(kJesiNew));
    // The call's text must end with @NewGoodNo as its last argument.
    QVERIFY(q.sql().endsWith(QStringLiteral("@NewGoodNo)")));
}

void TestCarIn::saveTypedOwner()
{
    // Pins today for the save's dates.
    ClockPin pin(QDate(2025, 3, 14));
    QVERIFY(open());
    fill();
    // Index 1 of the owner kinds is 법인, which the customer query below filters on.
    c<ComboBox>("SaleCustomerGbn")->setCurrentIndex(1);
    // The consent's second choice, which is stored as DemoYN N.
    c<RadioGroup>("RGDemoYN")->setItemIndex(1);
    // Index 3 is 통풍시트, code 7, so the flags read 000000100 and the detail text 통풍시트.
    c<CheckListBox>("CLBCarOption")->setChecked(3, true);
    {
        MessageScript script;
        // expect returns the script, so the messages are chained in the order they must appear.
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        FrmCarIn->BtnSaveClick();
    }
    // Reads the stored intake back through V_SaleShop, which must hold exactly one row for kShop.
    SqlQuery rec(*m_fx.admin, QStringLiteral("SELECT * FROM V_SaleShop WHERE ShopNo = :S"), {{"S", kShop}});
    rec.open();
    QCOMPARE(rec.recordCount(), 1);
    // The save registered the typed owner as a new 판매 customer of kind 법인, and the record carries
    // that customer's number.
    const QVariant customer = TestDb::scalar(*m_fx.admin,
                                             QStringLiteral("SELECT CustomNo FROM TBL_JH_Custom WHERE"
                                                            " ShopNo = :S AND CustomName = '홍길동'"
                                                            " AND DealType = '판매' AND CustomGbn = '법인'"),
                                             {{"S", kShop}});
    QVERIFY(customer.isValid());
    QCOMPARE(rec.str("SaleCustomerNo"), customer.toString());
    QCOMPARE(rec.str("State"), QStringLiteral("제시(고객)"));
    QCOMPARE(rec.str("OldCarNo"), kPlate);
    QCOMPARE(rec.str("GovNo"), QStringLiteral("80"));
    // Employee index 0 stores ShowEmpNo 7, as open() set it up.
    QCOMPARE(rec.str("ShowEmpNo"), QStringLiteral("7"));
    QCOMPARE(rec.str("ShowAmt"), QStringLiteral("15500000"));
    QCOMPARE(rec.str("FirstDay"), QStringLiteral("20210301"));
    QCOMPARE(rec.str("CheckEndDay"), QStringLiteral("20270228"));
    QCOMPARE(rec.str("CarCode"), QStringLiteral("9101"));
    QCOMPARE(rec.str("DemoYN"), QStringLiteral("N"));
    QCOMPARE(rec.str("CarOption"), QStringLiteral("000000100"));
    QCOMPARE(rec.str("CarDetailOption"), QStringLiteral("통풍시트"));
    // The owner number is stored encrypted, and it decrypts with its dash.
    QCOMPARE(DecryptText(rec.str("SaleJumin")), QStringLiteral("800101-1234567"));
    // The registration name was learnt during the save, and its positive code was stored in the
    // record.
    QVERIFY(rec.str("JesiModelCode").toInt() > 0);
    // Cleared for the next car, the employee list first.
    QCOMPARE(c<QLineEdit>("OldCarNo")->text(), QString());
    QCOMPARE(c<ComboBox>("ShowEmpName")->currentIndex(), -1);
    QCOMPARE(FrmCarIn->focusWidget(), c<QWidget>("ShowEmpName"));
    QVERIFY(FrmCarIn->isVisible());
}

void TestCarIn::typedOwnerNumberIsStoredWhole_data()
{
    QTest::addColumn<bool>("business");
    // Where the clerk clicks into the number box, in percent of its width; 85 clicks a tenth-scale
    // box of 200 pixels at x 170.
    QTest::addColumn<int>("clickAt"); // percent of the box's width
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Typed without a dash after a middle click, a resident number is still stored whole with its
    // dash.
    QTest::newRow("resident number, clicked at its middle") << false << 50 << "8001010123456"
                                                            << "800101-0123456";
    QTest::newRow("resident number, typed with its dash") << false << 30 << "800101-0123456"
                                                          << "800101-0123456";
    // Ten digits in the business mask are stored as 123-45-67890.
    QTest::newRow("business number, clicked near its right") << true << 85 << "1234567890"
                                                             << "123-45-67890";
}

// A clerk types the owner's name, clicks into the number box (the name's lookup finds nobody on the
// way), types the number and saves: the record and the new customer hold the whole number.
void TestCarIn::typedOwnerNumberIsStoredWhole()
{
    QFETCH(bool, business);
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ClockPin pin(QDate(2025, 3, 14));
    QVERIFY(open());
    // deskClick and keyClicks need an active window, so the test waits until the window is active.
    QWidget *top = FrmCarIn->window();
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    fill();
    // fill() set a name and a number; both are cleared so that only what is typed below is stored.
    c<QLineEdit>("SaleName")->clear();
    auto *jumin = c<MaskEdit>("SaleJumin");
    jumin->clear();
    // Switches the box to the business-number mask before anything is typed in it.
    if (business)
        QVERIFY(click(FrmCarIn, "CBJumin"));
    c<QLineEdit>("SaleName")->setFocus();
    // The name is not what is typed here: set, as its typing leaves it.
    c<QLineEdit>("SaleName")->setText(QStringLiteral("신규소유자"));
    // Marked as typed, so leaving the name for the number box runs the customer lookup.
    c<QLineEdit>("SaleName")->setModified(true);
    {
        MessageScript script;
        script.expect(QStringLiteral("고객이 존재하지 않습니다"));
        // The click moves the focus into the number box, and the name's lookup, run on the way,
        // finds nobody.
        QVERIFY(
            deskClick(FrmCarIn, "SaleJumin", QPoint(jumin->width() * clickAt / 100, jumin->height() / 2)));
    }
    // The window comes back to the front when the lookup's list closes, as the desk's manager does.
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    // The focus must still be in the number box, so that the keys below land there.
    QVERIFY(jumin->hasFocus());
    QTest::keyClicks(jumin, typed);
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        // Saved through the button with a click, as a clerk would.
        QVERIFY(click(FrmCarIn, "BtnSave"));
    }
    // The record stores the owner number encrypted; decrypted, it must be the whole number in its
    // dashed form.
    const QString record =
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT SaleJumin FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString();
    QCOMPARE(DecryptText(record), stored);
    // The customer registered by the save must hold the same whole number.
    const QString customer =
        TestDb::scalar(
            *m_fx.admin,
            QStringLiteral(
                "SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomName = '신규소유자'"),
            {{"S", kShop}})
            .toString();
    QCOMPARE(DecryptText(customer), stored);
}

void TestCarIn::saveDealerStock()
{
    QVERIFY(open());
    fill();
    auto *kind = c<ComboBox>("SaleGbn");
    {
        MessageScript script;
        // Choosing the dealer kind shows its own message first; then come the confirmation and the
        // success.
        script.expect(QStringLiteral("[상사]제시가 가능합니다"))
            .expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        FrmCarIn->BtnSaveClick();
    }
    // The record names the dealer's own customer, -1, in the state 제시(상사) with the default consent
    // Y.
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND SaleCustomerNo = -1"
                       " AND State = '제시(상사)' AND SaleGbn = '상사' AND DemoYN = 'Y'"),
                   {{"S", kShop}}),
             1);
    // Saving dealer stock registers no customer.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"), {{"S", kShop}}),
             1);
}

// The save registers the owner as a new customer only when the window holds no customer number: a
// picked customer's row and the dealer's own row (-1) stay as they are; a later pick that finds
// nothing lets go of the number picked before.
void TestCarIn::ownerRegisteredOnlyWithoutANumber_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("customerNo"); // the record's; "<new>": a number registered by the save
    QTest::newRow("picked customer") << "picked"
                                     << "41";
    QTest::newRow("a pick that found nothing") << "not found"
                                               << "<new>";
    QTest::newRow("the dealer itself") << "dealer"
                                       << "-1";
}

void TestCarIn::ownerRegisteredOnlyWithoutANumber()
{
    QFETCH(QString, owner);
    QFETCH(QString, customerNo);
    // The customer that a name lookup picks in the first two rows.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Custom"),
                         {{"GovNo", "80"},
                          {"ShopNo", kShop},
                          {"CustomNo", 41},
                          {"CustomName", "골라진고객"},
                          {"CustomGbn", "개인"},
                          {"JuminNo", EncryptText(QStringLiteral("800101-1234567"))},
                          {"Tel", "010-4100-0041"},
                          {"ZipAddr", "서울 중구"}});
    // Joins every field of rows -1 and 41 into one string; comparing it before and after the save
    // shows that neither row was touched.
    const QString rowsText = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS('|', CustomNo, CustomName, CustomGbn, JuminNo, IFNULL(Tel, ''),"
        " IFNULL(ZipAddr, ''), IFNULL(DealType, ''), IFNULL(EmpNo, ''), IFNULL(InDate, '')) ORDER BY "
        "CustomNo)"
        " FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo IN (-1, 41)");
    const QString before = TestDb::scalar(*m_fx.admin, rowsText, {{"S", kShop}}).toString();
    QVERIFY(open());
    fill();
    MessageScript script;
    // The dealer kind needs no pick: it fills the owner from row -1.
    if (owner == QLatin1String("dealer")) {
        script.expect(QStringLiteral("[상사]제시가 가능합니다"));
        auto *kind = c<ComboBox>("SaleGbn");
        kind->setCurrentIndex(1);
        emit kind->activated(1);
    } else {
        c<QLineEdit>("SaleName")->setText(QStringLiteral("골라진고객"));
        {
            // Armed only within this block, so the second lookup in the not-found row shows its
            // message instead of being applied.
            const auto pick = closeSeek([](TFrmSeek &seek) { seek.BtnApplyClick(); });
            QTest::mousePress(c<QLabel>("LSaleName"), Qt::LeftButton);
        }
        QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), QStringLiteral("41"));
        // A second lookup for a name nobody has shows the not-found message and clears the
        // customer number picked before.
        if (owner == QLatin1String("not found")) {
            script.expect(QStringLiteral("고객이 존재하지 않습니다 !, 신규로 등록 합니다."));
            c<QLineEdit>("SaleName")->setText(QStringLiteral("새고객"));
            QTest::mousePress(c<QLabel>("LSaleName"), Qt::LeftButton);
            QCOMPARE(c<QLineEdit>("SaleCustomerNo")->text(), QString());
            // The new owner needs a number of thirteen digits of its own for the save.
            c<MaskEdit>("SaleJumin")->setText(QStringLiteral("9001011234567"));
        }
        // Edited after the pick: the edit reaches the record, not the customer's row.
        c<QLineEdit>("SaleTel")->setText(QStringLiteral("010-9999-0000"));
    }
    // Appended after any message expected above, so the order is kind or not found, then
    // confirmation, then success.
    script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 저장 되었습니다"));
    FrmCarIn->BtnSaveClick();
    // Fails with the messages still awaited when the save stopped before showing all of them.
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    const QString stored =
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT SaleCustomerNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString();
    const QString after = TestDb::scalar(*m_fx.admin, rowsText, {{"S", kShop}}).toString();
    if (customerNo == QLatin1String("<new>")) {
        // A new number, neither the picked 41 nor the dealer's -1, and it belongs to a 판매 customer
        // under the new name.
        QVERIFY(stored != QLatin1String("41") && stored != QLatin1String("-1") && !stored.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = :N"
                                      " AND CustomName = '새고객' AND DealType = '판매'"),
                       {{"S", kShop}, {"N", stored}}),
                 1);
    } else {
        QCOMPARE(stored, customerNo);
    }
    // Rows -1 and 41 are the same as before the save.
    QCOMPARE(after, before);
    // Rows -1 and 41, plus the new customer when one was registered.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"), {{"S", kShop}}),
             customerNo == QLatin1String("<new>") ? 3 : 2);
}

void TestCarIn::refusalSaysWhy()
{
    QVERIFY(open());
    fill();
    // A register-based intake whose register row is gone: the procedure refuses after the owner was
    // stored as a customer, whose number the window keeps for the retry.
    c<QLineEdit>("Gbn")->setText(QStringLiteral("원부"));
    c<QLineEdit>("BaseNo")->setText(QStringLiteral("999"));
    {
        MessageScript script;
        // The refusal joins the save's failure line and the procedure's reason with a carriage
        // return.
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral(
                "저장이 되지 않습니다 !, 조금후에 다시 하세요\r원부 상태의 대장을 찾을 수 없습니다."));
        FrmCarIn->BtnSaveClick();
    }
    // No record was stored, yet the owner was registered before the procedure refused.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 0);
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomName = '홍길동'"),
                   {{"S", kShop}}),
             1);
    // The window keeps the new customer number and the plate, so a retry does not register the
    // owner twice.
    QVERIFY(!c<QLineEdit>("SaleCustomerNo")->text().isEmpty());
    QCOMPARE(c<QLineEdit>("OldCarNo")->text(), kPlate);
    // No listing was posted, since the save did not succeed.
    QCOMPARE(posts(QStringLiteral("/data.php")).size(), 0);
}

// The dealer row as the point procedure reads it: association 14 with photo advertisements.
void TestCarIn::photoAdvertiser()
{
    // Brings kShop's ShopInfo row to the association and flag that TestDealer carries in the photo
    // tests, because the point procedure reads the table and not the logged-in dealer.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '14', CheckYN = 'J' WHERE ShopNo = :S"),
                 {{"S", kShop}});
}

void TestCarIn::photoCharge()
{
    // Both the session dealer and the table row must carry 14 and J.
    TestDealer::dealer().govNo = QStringLiteral("14");
    TestDealer::dealer().checkYN = QStringLiteral("J");
    photoAdvertiser();
    QVERIFY(open());
    fill();
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        FrmCarIn->BtnSaveClick();
    }
    // One point row for kShop: a charge of -5000 under 사진광고 and 사용.
    SqlQuery point(*m_fx.admin, QStringLiteral("SELECT * FROM TBL_JH_Point WHERE ShopNo = :S"),
                   {{"S", kShop}});
    point.open();
    QCOMPARE(point.recordCount(), 1);
    QCOMPARE(point.str("Point"), QStringLiteral("-5000"));
    QCOMPARE(point.str("PrgGbn"), QStringLiteral("사진광고"));
    QCOMPARE(point.str("AmtGbn"), QStringLiteral("사용"));
    // Both the remark and the plate column of the point row hold the VIN from fill(), not the
    // plate.
    QCOMPARE(point.str("Bigo"), QStringLiteral("KMHZI000000000001"));
    QCOMPARE(point.str("OldCarNo"), QStringLiteral("KMHZI000000000001"));
}

void TestCarIn::photoChargeFails()
{
    TestDealer::dealer().govNo = QStringLiteral("14");
    TestDealer::dealer().checkYN = QStringLiteral("J");
    photoAdvertiser();
    QVERIFY(open());
    fill();
    // The booking's connection is gone: the car stays stored, the window says so and goes on.
    SqlConnection dead;
    SqlConnectParams nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.port = 1;
    nowhere.connectTimeoutSec = 1;
    dead.setParams(nowhere);
    // Only the query that books the points is moved to the dead connection; the car is saved
    // through the others.
    DM->QryGov_Tmp.setConnection(&dead);
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("사진광고 포인트 차감을 하지 못했습니다."));
        FrmCarIn->BtnSaveClick();
    }
    // Put back before the checks, so DM's query uses FDGov again.
    DM->QryGov_Tmp.setConnection(&DM->FDGov);
    // The car is stored with no point row, the listing is still posted, and the window is cleared
    // as after a success.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kShop}}), 0);
    QCOMPARE(posts(QStringLiteral("/data.php")).size(), 1);
    QCOMPARE(c<QLineEdit>("OldCarNo")->text(), QString());
}

void TestCarIn::photoStep_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("photoFlag");
    // The answer given to the photo question; 0 means the question must not be asked at all.
    QTest::addColumn<int>("answer"); // 0: not asked
    QTest::addColumn<bool>("opened");
    QTest::newRow("80 yes") << "80"
                            << "Y" << int(mrYes) << true;
    QTest::newRow("80 no") << "80"
                           << "Y" << int(mrNo) << false;
    QTest::newRow("80 flag N") << "80"
                               << "N" << 0 << false;
    QTest::newRow("12 yes") << "12"
                            << "Y" << int(mrYes) << true;
    // Association 13 asks nothing, even with the photo flag set to Y.
    QTest::newRow("13") << "13"
                        << "Y" << 0 << false;
}

void TestCarIn::photoStep()
{
    QFETCH(QString, govNo);
    QFETCH(QString, photoFlag);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().photoCheckYN = photoFlag;
    QStringList editors;
    QHash<QString, QString> shown;
    // Records each modal's class and three of its fields, then closes it, so that an editor
    // opening is seen without blocking the save.
    ModalHelper editor([&](QWidget *modal) {
        editors << QString::fromLatin1(modal->metaObject()->className());
        for (const char *name : {"sState", "OldCarNo", "WKm"})
            shown.insert(QLatin1String(name),
                         GetControlValue(modal->findChild<QLineEdit *>(QLatin1String(name))));
        static_cast<QDialog *>(modal)->reject();
    });
    QVERIFY(open());
    fill();
    // Km, the advertised price and the inspection day and number are set for every association,
    // since 12 and 13 check them differently.
    c<QLineEdit>("Km")->setText(QStringLiteral("32000"));
    c<QLineEdit>("ExpAmt")->setText(QStringLiteral("16000000"));
    c<QLineEdit>("CarCheckDay")->setText(QStringLiteral("20250301"));
    c<QLineEdit>("CarCheckNo")->setText(QStringLiteral("1234"));
    // kShop's lookup record of kPlate, with mileage 31000, which the photo editor must show.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kShop}, {"OldCarNo", kPlate}, {"Km", 31000}, {"InDate", "2024-01-01 10:00:00"}});
    // Another dealer's lookup of another car, with mileage 5, must not reach the editor.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_WonbuRec"),
                         {{"ShopNo", kOther}, {"OldCarNo", "99허9999"}, {"Km", 5}});
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        // The photo question comes after the success message, and only in the rows that expect it.
        if (answer)
            script.expect(QStringLiteral("광고 매물 사진 등록 하시겠습니까?"), answer);
        FrmCarIn->BtnSaveClick();
    }
    // The photo editor opens only when the question is answered yes.
    QCOMPARE(editors, opened ? QStringList{QStringLiteral("TFrmPhotoSave")} : QStringList{});
    if (!opened)
        return;
    // The editor receives the saved record's state, its plate and its mileage.
    QCOMPARE(shown.value("sState"), QStringLiteral("제시(고객)"));
    QCOMPARE(shown.value("OldCarNo"), kPlate);
    // The mileage of this car's own lookup, not of the newest lookup of anyone.
    QCOMPARE(shown.value("WKm"), QStringLiteral("31000"));
}

void TestCarIn::notifications_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<bool>("complex");
    // A complex notification follows for complex 268 or association 99, and in no other row.
    QTest::newRow("complex 268") << "80"
                                 << "268" << true;
    QTest::newRow("association 99") << "99"
                                    << "01" << true;
    QTest::newRow("other") << "80"
                           << "01" << false;
}

void TestCarIn::notifications()
{
    QFETCH(QString, govNo);
    QFETCH(QString, danjiNo);
    QFETCH(bool, complex);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    QVERIFY(open());
    fill();
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        FrmCarIn->BtnSaveClick();
    }
    // Reads the number the save gave the record, so the listing's body can be matched against it.
    const QString demoNo =
        TestDb::scalar(*m_fx.admin, QStringLiteral("SELECT DemoNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                       {{"S", kShop}})
            .toString();
    // Each save posts one listing to /data.php, and its decoded body names the record by demono.
    const QList<QJsonObject> listing = posts(QStringLiteral("/data.php"));
    QCOMPARE(listing.size(), 1);
    QVERIFY(QByteArray::fromBase64(listing.first().value("body").toString().toLatin1())
                .contains("demono=" + demoNo.toUtf8()));
    // Only complexes get the post to /car/demo.php.
    QCOMPARE(posts(QStringLiteral("/car/demo.php")).size(), complex ? 1 : 0);
}

void TestCarIn::registerBasedSave_data()
{
    QTest::addColumn<bool>("ledger");
    // Whether the register lookup hands over a hash of the row's values or the open query.
    QTest::addColumn<bool>("byValues"); // the ledger hands over a row's values, the register lookup its query
    QTest::addColumn<QString>("govNo");
    QTest::newRow("ledger registered") << true << false << "80";
    QTest::newRow("no ledger, values") << false << true << "11";
}

void TestCarIn::registerBasedSave()
{
    QFETCH(bool, ledger);
    QFETCH(bool, byValues);
    QFETCH(QString, govNo);
    TestDealer::dealer().govNo = govNo;
    // Without the FrmSaleShop factory the save has no ledger to tell, and gLedger stays null.
    if (!ledger)
        FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
    // The register row to be completed: BaseNo 9, DemoNo 0, with the VIN that fill() types.
    const QVariantHash wonbu = demoRow(
        {{"BaseNo", 9}, {"State", "원부"}, {"Gbn", "원부"}, {"DemoNo", 0}, {"FrameNo", "KMHZI000000000001"}});
    QVERIFY(open());
    // The hand-over as the register lookup does it, from the record's values.
    SqlQuery rec(*m_fx.admin, QStringLiteral("SELECT * FROM TBL_JH_DemoMaster WHERE GoodNo = :G"),
                 {{"G", wonbu.value("GoodNo")}});
    rec.open();
    // The car-data reply fills nothing, so the window's car fields come from fill() alone.
    setCars({{kPlate, QJsonObject{{"reply", QJsonObject{{"rst_code", 200}}}}}});
    // Cancels any pick list the hand-over shows.
    const auto close = closeSeek([](TFrmSeek &seek) { seek.reject(); });
    QHash<QString, QString> values;
    for (int i = 0; i < rec.fieldCount(); ++i)
        values.insert(rec.fieldNames().at(i), rec.value(i).toString());
    // The owner number and the mileage are put into the hash only; the open query keeps the row's
    // own values.
    values.insert(QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("800101-1234567")));
    values.insert(QStringLiteral("Km"), QStringLiteral("41000"));
    // Each form of the hand-over takes the model year and returns the intake window that received
    // the record.
    QCOMPARE(byValues ? HandOverWonbuRecord(values, QStringLiteral("2021"))
                      : HandOverWonbuRecord(rec, QStringLiteral("2021")),
             FrmCarIn.data());
    QCOMPARE(c<QLineEdit>("Gbn")->text(), QStringLiteral("원부"));
    QCOMPARE(c<QLineEdit>("BaseNo")->text(), QStringLiteral("9"));
    // The record's options arrive as nine flags, all off.
    QCOMPARE(c<QLineEdit>("CarOption")->text(), QStringLiteral("000000000"));
    // Km reads 0 under association 11 and stays empty under 80, whatever mileage was handed over.
    QCOMPARE(c<QLineEdit>("Km")->text(), govNo == QLatin1String("11") ? QStringLiteral("0") : QString());
    if (byValues)
        QCOMPARE(GetControlValue(c<MaskEdit>("SaleJumin")), QStringLiteral("8001011234567"));
    QCOMPARE(c<QLineEdit>("wYYMM")->text(), QStringLiteral("2021"));
    // The hand-over asked the car-data service once.
    QCOMPARE(posts(QStringLiteral("/vantor/getCarData.html")).size(), 1);
    fill();
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        FrmCarIn->BtnSaveClick();
    }
    // The factory is put back before the checks below.
    if (!ledger)
        FormRegistry::RegisterLedger(QStringLiteral("FrmSaleShop"),
                                     [](const Dealer &d) { return gLedger = new LedgerStandIn(d); });
    // The register row is completed: one row, not two.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 1);
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE GoodNo = :G AND State = '제시(고객)'"),
                   {{"G", wonbu.value("GoodNo")}}),
             1);
    if (ledger) {
        // The ledger was told of the one presentation, and of nothing else.
        QVERIFY(gLedger);
        QCOMPARE(gLedger->states, QList<LedgerState>{LedgerState::Presented});
    }
    // After a register-based save the window schedules its own deletion, which flushing deferred
    // deletes completes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FrmCarIn);
}

QTEST_MAIN(TestCarIn)
#include "tst_carin.moc"
