/*
 * Tests the import of a fetched inspection record in two ways. The pure parts (Read, RecordValues,
 * ValuationValues, LayoutOf, DirectGbn and the agency tables) are checked against data tables
 * built from small XML documents. Whole imports go through the exchange window's save button
 * against a test database. init pins the server session's clock to kToday and seeds a dealer row
 * and a car row; each server test then builds a Window holding a reply, clicks BtnSaveClick with a
 * MessageScript expecting one message, and reads back what was stored through row, count and car.
 * cleanup deletes the imported rows and the data module, so the tests do not depend on each
 * other's order.
 */
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckImport.h"
#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "support/LedgerStandIn.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MemoEdit.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The import of a fetched record: the document's elements as the save's arguments (pure tables),
// and whole imports against the real procedures and car record.
class TestCarCheckImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test. It logs in, pins the session clock and seeds the rows the import
    // needs.
    void init();
    void cleanup();
    void cleanupTestCase();

    // Pure-table tests: each reads a document built in code and checks the values handed to the
    // save, without a window.
    void recordElements_data();
    void recordElements();
    void checkItems_data();
    void checkItems();
    void bodyPanels_data();
    void bodyPanels();
    void valuationElements_data();
    void valuationElements();
    void layout_data();
    void layout();
    void sources_data();
    void sources();
    void reading_data();
    void reading();

    // Whole imports through the window, checked against the stored rows, the car row and the
    // window's buttons.
    void importStoresRecordValuationAndCar();
    void importWithCdataAndMixedCaseNames();
    void importTwiceKeepsOneRecord();
    void validityDays_data();
    void validityDays();
    void refusals_data();
    void refusals();
    void withoutValuation();
    void failingValuationStoresNothing();
    void refusedSaveSaysWhy();
    void carRecordFailureSaysRecordStored();

private:
    // The exchange form, prefilled as it would be after a fetch that found a record.
    struct Window;
    // Reads back one imported row, the shop's row count in a table, and the seeded car row.
    QVariantHash row(const QString &table) const;
    int count(const QString &table) const;
    QVariantHash car() const;

    // Separate administrative connection, used to seed, inspect and delete rows apart from the
    // session under test.
    std::unique_ptr<SqlConnection> m_admin;
    // Seeded rows for the current test. Created in init and released in cleanup.
    std::unique_ptr<TestDb::Rows> m_rows;
    MainWindowFixture m_main;
};

namespace {

// Dealer number used as ShopNo in every seeded, imported and queried row.
const QString kShop = QStringLiteral("9763");
// Base number of the seeded car. It is passed as text in the window and as an integer when
// querying the car table.
const QString kBaseNo = QStringLiteral("77631");
// Inspection record number put in the window; row() matches stored rows on it.
const QString kNo = QStringLiteral("2612157631");
// Table of the inspection record itself; kInvest is the table of the valuation that may come with
// it.
const QString kDirect = QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018");
const QString kInvest = QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct");
// The server's today while the tests run.
const QDate kToday(2026, 12, 15);

// Wraps already-formed child markup in a data root with no XML declaration. The children are not
// escaped, so a row can pass raw CDATA or mixed-case tags.
QString doc(const QString &children)
{
    return QStringLiteral("<data>") + children + QStringLiteral("</data>");
}

// The name fills both %1 places, giving matching open and close tags. The value goes in unescaped,
// which is why valuationElements turns "a & b" into "a &amp; b" before reading.
QString element(const QString &name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, value);
}

// A record of the 2018 layout inspected daysAgo days before the server's today.
QString record(int daysAgo, const QString &extra = {}, bool valued = true)
{
    // With daysAgo 10, day is ten days before kToday in ISO form. The same day is used for
    // checkdate, inspectiondate1 and calcdate, so the validity check and the stored days all
    // follow daysAgo.
    const QString day = kToday.addDays(-daysAgo).toString(Qt::ISODate);
    // valued writes iscalc as 1 or 0; with 0 the import stores no valuation row (see
    // withoutValuation). calcsnote carries an escaped ampersand that must read back as a plain
    // "&". extra goes in just before the closing tag, so rows can add elements such as error.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><data><version>2018</version>") +
           element("checkdate", day) + element("vin", "kmhxx41dbmu000001") + element("modelyear", "2019") +
           element("gearbox", "a") + element("fuel", "x") + element("distance", "45210") +
           element("firstdate", "2019-03-04") + element("motorform", "g4fg") +
           element("inspectiondate1", day) +
           element("inspectiondate2", kToday.addYears(1).toString(Qt::ISODate)) +
           element("snote", "특이사항 없음") + element("checkcompany", "테스트성능장") +
           element("checkbno", "1234567890") + element("inspector", "홍길동") +
           element("insurancecompanycode", "5") + element("checkitemcode", "s001,s029") +
           element("checkitemvalue", "1,4") + element("partitemcode", "s037,s043") +
           element("partitemvalue", "2,3") + element("iscalc", valued ? "1" : "0") +
           element("calcdate", day) + element("calccompany", "산정사") + element("calcinspector", "김산정") +
           element("calcsnote", "메모 &amp; 'note'") + element("calccompanygbn", "0") +
           element("optionstatevalue", "1,0,1") + element("calcitemcode", "p021,p012") +
           element("calcitemvalue", "30000,20000") +
           QStringLiteral(
               "<calcbigolist><item><code>m060</code><bigo>엔진 양호</bigo></item></calcbigolist>") +
           extra + QStringLiteral("</data>");
}

} // namespace

// The exchange window after a fetch that found a record.
struct TestCarCheckImport::Window
{
    // Source "5" is the default because the business number gets its dashes for that source.
    // FirstDay is filled while FrameNo and EnginType are blank, which lets the full import test
    // show that the car keeps the window's first day but takes the VIN and engine from the
    // document.
    explicit Window(const QString &reply, const QString &tableGbn = QStringLiteral("5"))
    {
        set("TableGbn", tableGbn);
        set("BaseNo", kBaseNo);
        set("ShopBaseNo", kBaseNo);
        set("CarCheckNo", kNo);
        set("OldCarNo", QStringLiteral("77가7631"));
        set("JesiModelName", QStringLiteral("쏘나타"));
        set("ShowEmpNo", QStringLiteral("2"));
        set("ShowEmpName", QStringLiteral("이서준"));
        set("CarCode", QStringLiteral("x"));
        set("AutoGbn", QStringLiteral("오토"));
        set("FirstDay", QStringLiteral("2018-01-02"));
        set("FrameNo", QString());
        set("EnginType", QString());
        // The save reads the reply from Memo1. failingValuationStoresNothing refills it to retry
        // in the same window.
        w.findChild<MemoEdit *>(QStringLiteral("Memo1"))->setText(reply);
        // Enabled as a fetch would leave it. The refusal tests check whether a failed save turns
        // it off.
        button("BtnSave")->setEnabled(true);
    }
    // Looks up the line edit by object name and sets its text as a user would.
    void set(const char *name, const QString &text)
    {
        w.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    QString get(const char *name) const { return w.findChild<QLineEdit *>(QLatin1String(name))->text(); }
    QPushButton *button(const char *name) const { return w.findChild<QPushButton *>(QLatin1String(name)); }

    // Built before the constructor body runs, so set, button and the Memo1 lookup there all find
    // the form's children.
    TFrmCarcheckSend w{TestDealer::dealer()};
};

// Reads the row for this shop and record number from either table. The hash is empty when no row
// matches, so tests use isEmpty to check that nothing was stored.
QVariantHash TestCarCheckImport::row(const QString &table) const
{
    SqlQuery q(*m_admin, QStringLiteral("SELECT * FROM %1 WHERE ShopNo = :S AND CarCheckNo = :N").arg(table),
               {{QStringLiteral("S"), kShop}, {QStringLiteral("N"), kNo}});
    q.open();
    QVariantHash out;
    if (!q.isEmpty())
        for (const QString &name : q.fieldNames())
            out.insert(name, q.value(name));
    return out;
}

// Counts all of the shop's rows, not just those for kNo. A second copy of the record from a
// repeated import would therefore show up.
int TestCarCheckImport::count(const QString &table) const
{
    return TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ShopNo = :S").arg(table),
                          {{QStringLiteral("S"), kShop}})
        .toInt();
}

// Reads the seeded car by shop and base number, with every column as a string. A refused import is
// seen as an empty CarCheckNo, because init seeds that column as null.
QVariantHash TestCarCheckImport::car() const
{
    SqlQuery q(*m_admin,
               QStringLiteral("SELECT CarCheckNo, CarCheckDay, FirstDay, FrameNo, EnginType, CheckStartDay,"
                              " CheckEndDay FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B"),
               {{QStringLiteral("S"), kShop}, {QStringLiteral("B"), kBaseNo.toInt()}});
    q.open();
    QVariantHash out;
    for (const QString &name : q.fieldNames())
        out.insert(name, q.str(name));
    return out;
}

void TestCarCheckImport::initTestCase()
{
    QString why;
    // why receives the reason the database cannot be used, and that reason is reported with the
    // skip.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    // Removes rows from earlier runs before any test counts rows for the shop.
    for (const QString &table : {kDirect, kInvest})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(table), {{"S", kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{"S", kShop}});
    // Opening FrmSaleShop creates a LedgerStandIn instead of the real form. Tests read its
    // searches counter to see whether a save triggered a ledger search.
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleShop"),
                               [](const Dealer &d) { return new LedgerStandIn(d); });
}

void TestCarCheckImport::init()
{
    // Without the admin connection there is no server to seed, so init does nothing.
    if (!m_admin)
        return; // the pure tables need no server
    // Clears the session context so each test logs in afresh.
    ResetContext();
    // Set before login; the stored record's ShopName is expected to carry this name.
    TestDealer::dealer().shopName = QStringLiteral("가져오기상사");
    QVERIFY(TestDealer::login({.shop = kShop}));
    // Fixes the session's current time at 10:00 on kToday. Day checks and the stored days then
    // count from kToday, whatever the real date is.
    SqlQuery pin(DM->FDGov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:T)"),
                 {{QStringLiteral("T"), QStringLiteral("%1 10:00:00").arg(kToday.toString(Qt::ISODate))}});
    pin.exec();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // The inspection procedures store records of the association's own dealers only.
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_ShopInfo"), {{"ShopNo", kShop}, {"GovNo", "80"}});
    // Seeds the car with the window's first day, and with null VIN, engine, check days and record
    // number. The car tests can then tell which columns the import wrote.
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), {{"GovNo", "80"},
                                                                   {"ShopNo", kShop},
                                                                   {"BaseNo", kBaseNo.toInt()},
                                                                   {"State", QStringLiteral("제시(상사)")},
                                                                   {"FirstDay", QStringLiteral("20180102")},
                                                                   {"FrameNo", QVariant()},
                                                                   {"EnginType", QVariant()},
                                                                   {"CheckStartDay", QVariant()},
                                                                   {"CheckEndDay", QVariant()},
                                                                   {"CarCheckNo", QVariant()}});
    m_main.make();
    QVERIFY(m_main->FormOpen(QStringLiteral("FrmSaleShop")));
    // Zeroed after the form opens, so only searches caused by the save are counted.
    LedgerStandIn::searches = 0;
}

void TestCarCheckImport::cleanup()
{
    if (!m_admin)
        return;
    // The windows are closed before the seeded rows are released.
    m_main.reset();
    m_rows.reset();
    // Imported rows are not tracked by m_rows, so they are deleted here by shop number.
    for (const QString &table : {kDirect, kInvest})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(table), {{"S", kShop}});
    // Nulled after deletion so the next init's login does not find a dangling pointer.
    delete DM;
    DM = nullptr;
}

void TestCarCheckImport::cleanupTestCase()
{
    // Undoes the registration made in initTestCase.
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
}

void TestCarCheckImport::recordElements_data()
{
    // children is the document's content, tableGbn the source, param a save argument's name, and
    // stored the text that argument is expected to carry.
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("stored");
    QTest::newRow("vin upper-cased") << element("vin", "kmhxx41") << "5"
                                     << "FrameNo"
                                     << "KMHXX41";
    // The element name is matched in any case, and the value keeps its upper case.
    QTest::newRow("whole reply upper-case: vin") << "<VIN>KMHXX41</VIN>"
                                                 << "5"
                                                 << "FrameNo"
                                                 << "KMHXX41";
    QTest::newRow("whole reply upper-case: free text as it came") << "<CHECKCOMPANY>ABC성능</CHECKCOMPANY>"
                                                                  << "5"
                                                                  << "CompanyName"
                                                                  << "ABC성능";
    // Both the element name and the gearbox code are matched without regard to case, giving the
    // same text as lowercase "a".
    QTest::newRow("mixed-case name, upper-case code: gearbox") << "<GearBox>A</GearBox>"
                                                               << "5"
                                                               << "AutoGbn"
                                                               << "오토";
    QTest::newRow("mixed-case name, upper-case code: fuel") << "<Fuel>X</Fuel>"
                                                            << "5"
                                                            << "Gas"
                                                            << "하이브리드";
    QTest::newRow("mixed-case name: checkdate") << "<CheckDate>2026-12-01</CheckDate>"
                                                << "5"
                                                << "CarCheckDay"
                                                << "20261201";
    // CDATA keeps its angle brackets and ampersand as plain text.
    QTest::newRow("CDATA note") << "<snote><![CDATA[누유 <주의> & Fine]]></snote>"
                                << "5"
                                << "Etc"
                                << "누유 <주의> & Fine";
    // Text and CDATA inside one element are joined in order: "A" plus "&B" plus "C".
    QTest::newRow("CDATA among text") << "<CheckCompany>A<![CDATA[&B]]>C</CheckCompany>"
                                      << "5"
                                      << "CompanyName"
                                      << "A&BC";
    QTest::newRow("CDATA vin upper-cased") << "<vin><![CDATA[kmhxx41]]></vin>"
                                           << "5"
                                           << "FrameNo"
                                           << "KMHXX41";
    QTest::newRow("motorform upper") << element("motorform", "g4fg") << "5"
                                     << "MotorForm"
                                     << "G4FG";
    QTest::newRow("checkdate dashes") << element("checkdate", "2026-12-01") << "5"
                                      << "CarCheckDay"
                                      << "20261201";
    QTest::newRow("gearbox a") << element("gearbox", "a") << "5"
                               << "AutoGbn"
                               << "오토";
    QTest::newRow("gearbox c") << element("gearbox", "c") << "5"
                               << "AutoGbn"
                               << "무단변속기";
    // An empty gearbox takes the window's value that recordElements passes as a fallback.
    QTest::newRow("gearbox empty: window's") << element("gearbox", "") << "5"
                                             << "AutoGbn"
                                             << "수동";
    // A letter with no entry in the table is stored as it came.
    QTest::newRow("gearbox unknown letter") << element("gearbox", "q") << "5"
                                            << "AutoGbn"
                                            << "q";
    QTest::newRow("fuel e") << element("fuel", "e") << "5"
                            << "Gas"
                            << "수소전기";
    QTest::newRow("fuel x") << element("fuel", "x") << "5"
                            << "Gas"
                            << "하이브리드";
    QTest::newRow("firstdate") << element("firstdate", "2019-03-04") << "5"
                               << "FirstDay"
                               << "20190304";
    // With no firstdate element, the window's first day passed by recordElements is used.
    QTest::newRow("firstdate empty: window's") << ""
                                               << "5"
                                               << "FirstDay"
                                               << "20200101";
    // An unknown warranty code is kept as it came, while code 2 is turned into text.
    QTest::newRow("warranty 3 as it came") << element("warrantytype", "3") << "5"
                                           << "WarrantyType"
                                           << "3";
    QTest::newRow("warranty 2") << element("warrantytype", "2") << "5"
                                << "WarrantyType"
                                << "보험사보증";
    QTest::newRow("distance state 1") << element("distancestate", "1") << "5"
                                      << "KmState"
                                      << "적음";
    QTest::newRow("vin state 6") << element("vinstate", "6") << "5"
                                 << "FrameNoGbn"
                                 << "도말";
    QTest::newRow("use change 3") << element("usechangestate", "3") << "5"
                                  << "UseChange"
                                  << "영업용";
    // Code 3 of the self engine check maps to an empty string, not to the code itself.
    QTest::newRow("self engine 3: empty") << element("selfenginecheck", "3") << "5"
                                          << "EnginChk"
                                          << "";
    QTest::newRow("self gearbox 2") << element("selfgearboxcheck", "2") << "5"
                                    << "GearChk"
                                    << "불량";
    // An empty recalltargetstate falls back to recalltrgetat.
    QTest::newRow("recall target from the other element")
        << element("recalltargetstate", "") + element("recalltrgetat", "1") << "5"
        << "RecallTarget"
        << "해당";
    QTest::newRow("recall target 0") << element("recalltargetstate", "0") << "5"
                                     << "RecallTarget"
                                     << "해당없음";
    // Here recallflflat "1" yields the opposite of recallfulfillmentstate "1", so the two elements
    // must not share a table.
    QTest::newRow("recall fulfilled, other element opposite") << element("recallflflat", "1") << "5"
                                                              << "RecallFulfill"
                                                              << "미이행";
    QTest::newRow("recall fulfilled 1") << element("recallfulfillmentstate", "1") << "5"
                                        << "RecallFulfill"
                                        << "이행";
    QTest::newRow("accident 1") << element("accidentstate", "1") << "5"
                                << "SagoGbn"
                                << "있음";
    // Ten digits from source 5 are split 3-2-5. Source 4 does the same after its blanks are
    // trimmed.
    QTest::newRow("business number, source 5") << element("checkbno", "1234567890") << "5"
                                               << "WorkNo"
                                               << "123-45-67890";
    QTest::newRow("business number, source 4") << element("checkbno", " 1234567890 ") << "4"
                                               << "WorkNo"
                                               << "123-45-67890";
    // Sources 2 and 10 keep the digits as they came, and nine digits get no dashes even from
    // source 5.
    QTest::newRow("business number, source 2") << element("checkbno", "1234567890") << "2"
                                               << "WorkNo"
                                               << "1234567890";
    QTest::newRow("business number, source 10") << element("checkbno", "1234567890") << "10"
                                                << "WorkNo"
                                                << "1234567890";
    QTest::newRow("nine digits, source 5") << element("checkbno", "123456789") << "5"
                                           << "WorkNo"
                                           << "123456789";
    // The insurer code is zero-padded to two digits: 5 becomes "05" and 12 stays "12".
    QTest::newRow("insurer 5") << element("insurancecompanycode", "5") << "5"
                               << "InsureCode"
                               << "05";
    QTest::newRow("insurer 12") << element("insurancecompanycode", "12") << "5"
                                << "InsureCode"
                                << "12";
    // Symbols are upper-cased, and each is followed by a comma, trailing one included.
    QTest::newRow("symbols") << element("partstatevalue", "x,w") << "5"
                             << "CarCheckSymbol"
                             << "X,W,";
    // Positions get a trailing comma only when symbols are also present; without them "22" is
    // stored bare.
    QTest::newRow("positions with symbols")
        << element("partstatevalue", "x") + element("partstateposition", "22") << "5"
        << "CarCheckPosition"
        << "22,";
    QTest::newRow("positions without symbols") << element("partstateposition", "22") << "5"
                                               << "CarCheckPosition"
                                               << "22";
    QTest::newRow("note as it came") << element("snote", "Fine 양호") << "5"
                                     << "Etc"
                                     << "Fine 양호";
    QTest::newRow("gases as they came") << element("gassmoke", "12.5") << "5"
                                        << "PPM"
                                        << "12.5";
}

void TestCarCheckImport::recordElements()
{
    QFETCH(QString, children);
    QFETCH(QString, tableGbn);
    QFETCH(QString, param);
    QFETCH(QString, stored);
    const CarCheckImport::Document d = CarCheckImport::Read(doc(children));
    QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
    // The window's gearbox and first day are passed as fallbacks for empty or missing elements.
    const CarCheckImport::Values v =
        CarCheckImport::RecordValues(d, tableGbn, QStringLiteral("수동"), QStringLiteral("20200101"));
    QCOMPARE(v.value(param).toString(), stored);
}

// Each expected entry is split at the first '='. An empty right side means the argument must be
// empty.
void TestCarCheckImport::checkItems_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("expected"); // param=text
    QTest::newRow("three items") << "s001,s003,s029"
                                 << "1,2,4"
                                 << QStringList{"MotorRunState=양호", "MotorCylinderHead=미세누유",
                                                "BreakOilleak=미세누유"};
    QTest::newRow("brake 3 is 누유, master cylinder 2")
        << "s029,s059"
        << "3,2" << QStringList{"BreakOilleak=누유", "BreakMasterOilleak=미세누유"};
    // Values map per code: brake value 2 stores empty while 3 gives 누유, and clutch 6 is 불량 while 7
    // is empty.
    QTest::newRow("brake 2 stores empty") << "s029"
                                          << "2" << QStringList{"BreakOilleak="};
    QTest::newRow("clutch 6 is 불량") << "s021"
                                      << "6" << QStringList{"PowerClutchAssembly=불량"};
    QTest::newRow("clutch 7 stores empty") << "s021"
                                           << "7" << QStringList{"PowerClutchAssembly="};
    // With values "1,22,3", s005 is expected to read 부족 and s013 to be empty, not to take 3.
    QTest::newRow("two-character value shifts the next")
        << "s001,s005,s013"
        << "1,22,3" << QStringList{"MotorRunState=양호", "MotorOilVolume=부족", "ATOilVolumeSate="};
    // The unknown s999 still takes the first value, so s001 takes the second value, 5, which gives
    // 불량.
    QTest::newRow("unknown code takes its value") << "s999,s001"
                                                  << "1,5" << QStringList{"MotorRunState=불량"};
    QTest::newRow("codes in upper case")
        << "S001,S029"
        << "1,4" << QStringList{"MotorRunState=양호", "BreakOilleak=미세누유"};
    QTest::newRow("gas leak 2") << "s035"
                                << "2" << QStringList{"EtcGasLeak=있음"};
    // An argument whose code is not in the list stays empty instead of missing.
    QTest::newRow("not listed stays empty") << "s001"
                                            << "1" << QStringList{"MotorRunState=양호", "ATRunState="};
}

void TestCarCheckImport::checkItems()
{
    QFETCH(QString, codes);
    QFETCH(QString, values);
    QFETCH(QStringList, expected);
    const CarCheckImport::Document d =
        CarCheckImport::Read(doc(element("checkitemcode", codes) + element("checkitemvalue", values)));
    const CarCheckImport::Values v = CarCheckImport::RecordValues(d, QStringLiteral("5"), {}, {});
    for (const QString &pair : expected) {
        const QString param = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(v.value(param).toString(), pair.section(QLatin1Char('='), 1));
    }
}

void TestCarCheckImport::bodyPanels_data()
{
    QTest::addColumn<QString>("codes");
    // body has 19 positions, CarCheckGbn1 flags positions 1 to 8, and CarCheckGbn2 flags positions
    // 9 to 19.
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("gbn1");
    QTest::addColumn<QString>("gbn2");
    const QString blank19(19, QLatin1Char(' '));
    QTest::newRow("none listed") << ""
                                 << "" << blank19 << QString(8, ' ') << QString(11, ' ');
    // s043 with value 2 puts X at body position 6 and sets flag 6 in CarCheckGbn1.
    QTest::newRow("s043 is position 6") << "s043"
                                        << "2"
                                        << "     X             "
                                        << "     1  " << QString(11, ' ');
    QTest::newRow("s042 is position 7") << "s042"
                                        << "3"
                                        << "      W            "
                                        << "      1 " << QString(11, ' ');
    // The three codes fill body positions 14 to 16 with C, A and U. Their flags land at 6 to 8 of
    // CarCheckGbn2, because that field starts at body position 9.
    QTest::newRow("14 to 16") << "s052,s050,s051"
                              << "4,5,6"
                              << "             CAU   " << QString(8, ' ') << "     111   ";
    // Value 9 leaves the body blank but writes 0 as the first flag.
    QTest::newRow("value 9: blank, flag 0") << "s037"
                                            << "9" << blank19 << "0       " << QString(11, ' ');
    QTest::newRow("codes in upper case") << "S043"
                                         << "2"
                                         << "     X             "
                                         << "     1  " << QString(11, ' ');
    // s056 with value 7 puts T at position 19, the last flag of CarCheckGbn2. s037 with value 2
    // puts X at position 1.
    QTest::newRow("whole entries") << "s056,s037"
                                   << "7,2"
                                   << "X                 T"
                                   << "1       "
                                   << "          1";
}

void TestCarCheckImport::bodyPanels()
{
    QFETCH(QString, codes);
    QFETCH(QString, values);
    QFETCH(QString, body);
    QFETCH(QString, gbn1);
    QFETCH(QString, gbn2);
    // With no codes, both part elements are left out instead of being sent empty.
    const QString children =
        codes.isEmpty() ? QString() : element("partitemcode", codes) + element("partitemvalue", values);
    const CarCheckImport::Values v =
        CarCheckImport::RecordValues(CarCheckImport::Read(doc(children)), QStringLiteral("5"), {}, {});
    QCOMPARE(v.value("CarCheck").toString(), body);
    QCOMPARE(v.value("CarCheckGbn1").toString(), gbn1);
    QCOMPARE(v.value("CarCheckGbn2").toString(), gbn2);
}

void TestCarCheckImport::valuationElements_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QStringList>("expected"); // param=value
    QTest::newRow("colour") << element("colorstate", "2") + element("colorchange", "2")
                            << QStringList{"ColorGbn=유채색", "ColorItem=색상변경"};
    // An unknown colour code is kept as it came.
    QTest::newRow("colour 3 as it came") << element("colorstate", "3") << QStringList{"ColorGbn=3"};
    // Options and base items map 1 to 있음 and 0 to 없음 by position.
    QTest::newRow("options") << element("optionstatevalue", "1,0,1")
                             << QStringList{"SunRoopGbn=있음", "NaviGbn=없음", "OrtherGbn=있음"};
    // Each list holds five positions, and both map 0 to 양호 and 1 to 불량.
    QTest::newRow("wheels and tyres")
        << element("wheelstatevalue", "0,1,0,0,1") + element("tirestatevalue", "1,0,1,1,0")
        << QStringList{"WheelDFrontGbn=양호", "WheelDBackGbn=불량", "WheelFrontGbn=양호", "WheelBackGbn=양호",
                       "WheelEmGbn=불량",     "TireDFrontGbn=불량", "TireDBackGbn=양호",  "TireFrontGbn=불량",
                       "TireBackGbn=불량",    "TireEmGbn=양호"};
    QTest::newRow("base items") << element("baseitemstatevalue", "1,0,1,0")
                                << QStringList{"ManualGbn=있음", "TripodGbn=없음", "JackGbn=있음",
                                               "SpannerGbn=없음"};
    QTest::newRow("states and standard")
        << element("exteriorstate", "0") + element("glassstate", "1") + element("calccompanygbn", "0")
        << QStringList{"RepairOutGbn=양호", "ClassGbn=불량", "StandardGbn=기술사회"};
    // ToTalAmt stays 0 even though two amounts are set, so the total is not the sum of the items.
    QTest::newRow("amounts") << element("calcitemcode", "p021,p012") + element("calcitemvalue", "30000,20000")
                             << QStringList{"PowerAmt=30000", "GearChkAmt=20000", "ToTalAmt=0"};
    // A value that is not a number leaves ToTalAmt at 0; only the total is checked.
    QTest::newRow("amount not a number")
        << element("calcitemcode", "p076") + element("calcitemvalue", "3만") << QStringList{"ToTalAmt=0"};
    QTest::newRow("no amounts without values")
        << element("calcitemcode", "p021") + element("calcitemvalue", "") << QStringList{"PowerAmt=0"};
    // A code given twice keeps its last value, 2.
    QTest::newRow("twice: the last") << element("calcitemcode", "p021,p021") + element("calcitemvalue", "1,2")
                                     << QStringList{"PowerAmt=2"};
    // p072 is dropped, yet p075 still pairs with the second value, 7.
    QTest::newRow("p072 dropped, codes after it kept")
        << element("calcitemcode", "p072,p075") + element("calcitemvalue", "5,7")
        << QStringList{"RepairAmt=7"};
    // Note entries are read whatever their item element is called. A repeated m075 keeps the last
    // bigo, and a code with no entry leaves its note empty.
    QTest::newRow("notes") << QStringLiteral("<calcbigolist><a><code>m060</code><bigo>엔진</bigo></a>"
                                             "<a><code>m072</code><bigo>x</bigo></a>"
                                             "<a><code>m075</code><bigo>첫째</bigo></a>"
                                             "<a><code>m075</code><bigo>둘째</bigo></a></calcbigolist>")
                           << QStringList{"EnginChkSpNote=엔진", "OutMaSkSpNote=둘째", "GearChkSpNote="};
    QTest::newRow("day and names") << element("calcdate", "2026-12-01") + element("calcinspector", "Kim") +
                                          element("calcsnote", "a & b")
                                   << QStringList{"InvestDay=20261201", "InvestName=Kim", "InvestEtc=a & b"};
    // Element names and codes are matched in any case, and the CDATA note keeps its brackets.
    QTest::newRow("mixed-case names and codes")
        << QStringLiteral("<CalcItemCode>P021</CalcItemCode><CalcItemValue>30000</CalcItemValue>"
                          "<CalcBigoList><Item><Code>M060</Code><Bigo><![CDATA[엔진 <양호>]]></Bigo></Item>"
                          "</CalcBigoList>")
        << QStringList{"PowerAmt=30000", "EnginChkSpNote=엔진 <양호>"};
}

void TestCarCheckImport::valuationElements()
{
    QFETCH(QString, children);
    QFETCH(QStringList, expected);
    // Escapes the one raw ampersand that element left unescaped; other rows contain no "a & b" and
    // are unchanged.
    const CarCheckImport::Document d = CarCheckImport::Read(doc(children.replace("a & b", "a &amp; b")));
    QVERIFY2(d.error.isEmpty(), qPrintable(d.error));
    const CarCheckImport::Values v = CarCheckImport::ValuationValues(d);
    for (const QString &pair : expected)
        QCOMPARE(v.value(pair.section(QLatin1Char('='), 0, 0)).toString(), pair.section(QLatin1Char('='), 1));
}

void TestCarCheckImport::layout_data()
{
    // current tells whether LayoutOf should report Layout::Current for this version element and
    // source.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<bool>("current");
    QTest::newRow("2018 from 2") << "2018"
                                 << "2" << true;
    QTest::newRow("2020 from 10") << "2020"
                                  << "10" << true;
    // A document with no version counts as current from source 3 but not from 2 or 4.
    QTest::newRow("none from 3") << ""
                                 << "3" << true;
    QTest::newRow("2017 from 9") << "2017"
                                 << "9" << true;
    QTest::newRow("none from 2") << ""
                                 << "2" << false;
    QTest::newRow("none from 4") << ""
                                 << "4" << false;
    // Version 2017 is current from source 9 but not from 10, so the result depends on the source
    // as well as the version.
    QTest::newRow("2017 from 10") << "2017"
                                  << "10" << false;
}

void TestCarCheckImport::layout()
{
    QFETCH(QString, version);
    QFETCH(QString, tableGbn);
    QFETCH(bool, current);
    const CarCheckImport::Document d =
        CarCheckImport::Read(doc(version.isEmpty() ? QString() : element("version", version)));
    QCOMPARE(CarCheckImport::LayoutOf(d, tableGbn) == CarCheckImport::Layout::Current, current);
}

void TestCarCheckImport::sources_data()
{
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("agency");
    // The table maps sources both ways; the import's DirectGbn is empty for sources it does not
    // fetch.
    QTest::addColumn<QString>("fetched"); // the import's DirectGbn
    QTest::newRow("2") << "2"
                       << "진단보증협회"
                       << "진단보증협회";
    // Source 7 has an agency name but is not fetched, so DirectGbn is empty.
    QTest::newRow("7 is not fetched") << "7"
                                      << "몰던카"
                                      << "";
    QTest::newRow("10") << "10"
                        << "IW정비소"
                        << "IW정비소";
    QTest::newRow("station") << "0"
                             << ""
                             << "";
    QTest::newRow("dealer") << "1"
                            << ""
                            << "";
    QTest::newRow("past the list") << "11"
                                   << ""
                                   << "";
    // "02", " 3" and an empty string match no entry, so the source is compared as text, with no
    // trimming or number parsing.
    QTest::newRow("leading zero") << "02"
                                  << ""
                                  << "";
    QTest::newRow("blank before") << " 3"
                                  << ""
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestCarCheckImport::sources()
{
    QFETCH(QString, tableGbn);
    QFETCH(QString, agency);
    QFETCH(QString, fetched);
    QCOMPARE(CarCheckFields::AgencyName(tableGbn), agency);
    QCOMPARE(CarCheckImport::DirectGbn(tableGbn), fetched);
    // The reverse lookup is checked only for sources that have a name.
    if (!agency.isEmpty())
        QCOMPARE(CarCheckFields::AgencyTableGbn(agency), tableGbn);
}

void TestCarCheckImport::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("snote");
    // The text is already decoded, so the declared encoding does not spoil the Korean. Namespaces
    // on the root do not hide its children.
    QTest::newRow("ISO-8859-1 declaration keeps Korean")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Register xmlns=\"urn:c\" xmlns:i=\"urn:i\">"
           "<snote>한글 메모</snote></Register>"
        << true << "한글 메모";
    // When a name repeats, the first one wins, whatever its case.
    QTest::newRow("first of a name") << "<d><snote>a</snote><snote>b</snote></d>" << true << "a";
    QTest::newRow("first of a name in any case") << "<d><SNote>a</SNote><snote>b</snote></d>" << true << "a";
    QTest::newRow("CDATA") << "<d><snote><![CDATA[<b>A</b>]]></snote></d>" << true << "<b>A</b>";
    // Only the root's direct children are looked up, so a nested snote is not found.
    QTest::newRow("nested names are not the root's") << "<d><x><snote>a</snote></x></d>" << true << "";
    // Any DTD is refused, even one that declares only an internal entity, and so are external
    // entity declarations.
    QTest::newRow("DTD refused") << "<!DOCTYPE d [<!ENTITY e \"x\">]><d><snote>&e;</snote></d>" << false
                                 << "";
    QTest::newRow("external entity refused")
        << "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><d><snote>&e;</snote></d>" << false << "";
    QTest::newRow("undeclared entity") << "<d><snote>&e;</snote></d>" << false << "";
    QTest::newRow("not XML") << "<d><snote>a</d>" << false << "";
    // The result is nested levels deep inside d and snote: nested(30) reaches 32 levels and
    // nested(31) reaches 33.
    const auto nested = [](int levels) {
        return QStringLiteral("<d><snote>") + QStringLiteral("<x>").repeated(levels) + QStringLiteral("a") +
               QStringLiteral("</x>").repeated(levels) + QStringLiteral("</snote></d>");
    };
    QTest::newRow("32 levels read") << nested(30) << true << "a";
    QTest::newRow("33 levels refused") << nested(31) << false << "";
    QTest::newRow("60,000 levels refused") << nested(60000) << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestCarCheckImport::reading()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(QString, snote);
    const CarCheckImport::Document d = CarCheckImport::Read(text);
    QCOMPARE(d.error.isEmpty(), readable);
    // A name that is missing, or that belongs to a refused document, reads as empty.
    QCOMPARE(d.value("snote"), snote);
}

void TestCarCheckImport::importStoresRecordValuationAndCar()
{
    // Ten days old, well inside the validity window tested in validityDays.
    Window win(record(10));
    MessageScript script;
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    win.w.BtnSaveClick();

    const QVariantHash r = row(kDirect);
    QVERIFY(!r.isEmpty());
    // The source-5 DirectGbn stored with the record.
    QCOMPARE(r.value("DirectGbn").toString(), QStringLiteral("성능인협동조합"));
    QCOMPARE(r.value("BaseNo").toString(), kBaseNo);
    QCOMPARE(r.value("ShopBaseNo").toString(), kBaseNo);
    QCOMPARE(r.value("ShopName").toString(), QStringLiteral("가져오기상사"));
    // Days are stored as yyyyMMdd.
    QCOMPARE(r.value("CarCheckDay").toString(), kToday.addDays(-10).toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(r.value("FrameNo").toString(), QStringLiteral("KMHXX41DBMU000001"));
    QCOMPARE(r.value("MotorForm").toString(), QStringLiteral("G4FG"));
    QCOMPARE(r.value("Gas").toString(), QStringLiteral("하이브리드"));
    QCOMPARE(r.value("FirstDay").toString(), QStringLiteral("20190304"));
    QCOMPARE(r.value("WorkNo").toString(), QStringLiteral("123-45-67890"));
    QCOMPARE(r.value("InsureCode").toString(), QStringLiteral("05"));
    QCOMPARE(r.value("CheckSendYN").toString(), QStringLiteral("N"));
    QCOMPARE(r.value("JesiYN").toString(), QStringLiteral("Y"));
    QCOMPARE(r.value("SaveGbn").toString(), QStringLiteral("저장"));
    // The window's CarCode "x" is stored as 0.
    QCOMPARE(r.value("CompanyCode").toInt(), 0);
    QCOMPARE(r.value("CarCode").toInt(), 0);
    QCOMPARE(r.value("EmpNo").toInt(), 2);
    QCOMPARE(r.value("MotorRunState").toString(), QStringLiteral("양호"));
    QCOMPARE(r.value("BreakOilleak").toString(), QStringLiteral("미세누유"));
    // s037 with value 2 gives X at position 1, and s043 with value 3 gives W at position 6, padded
    // to the body's 19 positions.
    QCOMPARE(r.value("CarCheck").toString(), QStringLiteral("X    W").leftJustified(19, QLatin1Char(' ')));
    QCOMPARE(r.value("CarCheckGbn1").toString(), QStringLiteral("1    1  "));
    QCOMPARE(r.value("PhotoFlag").toString(), QString());

    // iscalc was 1, so the valuation row exists, with its escaped note read back as a plain
    // ampersand.
    const QVariantHash v = row(kInvest);
    QVERIFY(!v.isEmpty());
    QCOMPARE(v.value("PrgGbn").toString(), QStringLiteral("기술인협회"));
    QCOMPARE(v.value("PowerAmt").toLongLong(), 30000);
    QCOMPARE(v.value("GearChkAmt").toLongLong(), 20000);
    QCOMPARE(v.value("InvestEtc").toString(), QStringLiteral("메모 & 'note'"));
    QCOMPARE(v.value("EnginChkSpNote").toString(), QStringLiteral("엔진 양호"));
    QCOMPARE(v.value("SunRoopGbn").toString(), QStringLiteral("있음"));
    QCOMPARE(v.value("BaseNo").toString(), kBaseNo);

    // The car: number and day always, the rest only where the window had nothing.
    const QVariantHash c = car();
    QCOMPARE(c.value("CarCheckNo").toString(), kNo);
    QCOMPARE(c.value("CarCheckDay").toString(), r.value("CarCheckDay").toString());
    // The window already had a first day, so the car keeps its own instead of the document's.
    QCOMPARE(c.value("FirstDay").toString(), QStringLiteral("20180102"));
    QCOMPARE(c.value("FrameNo").toString(), QStringLiteral("KMHXX41DBMU000001"));
    QCOMPARE(c.value("EnginType").toString(), QStringLiteral("G4FG"));
    // The car's check start day matches the one stored with the record.
    QCOMPARE(c.value("CheckStartDay").toString(), r.value("CheckStartDay").toString());

    // After the import, the window shows the document's version and the dashed business number.
    QCOMPARE(win.get("Ver"), QStringLiteral("2018"));
    QCOMPARE(win.get("WorkNo"), QStringLiteral("123-45-67890"));
    // Sending is enabled after a successful import, and saving stays enabled.
    QVERIFY(win.button("BtnCarCheckSend")->isEnabled());
    QVERIFY(win.button("BtnSave")->isEnabled());
    // One successful import causes one ledger search.
    QCOMPARE(LedgerStandIn::searches, 1);
}

// An agency that writes its names in mixed case and its notes as CDATA sections.
void TestCarCheckImport::importWithCdataAndMixedCaseNames()
{
    QString reply = record(10);
    // replace works in place and returns the string, so the calls chain. The renamed IsCalc checks
    // that the valuation flag is found in mixed case too.
    reply
        .replace(element("snote", "특이사항 없음"),
                 QStringLiteral("<SNote><![CDATA[도장 <부분> & 교환]]></SNote>"))
        .replace(element("checkcompany", "테스트성능장"),
                 QStringLiteral("<CheckCompany><![CDATA[ABC성능장]]></CheckCompany>"))
        .replace(QStringLiteral("<iscalc>"), QStringLiteral("<IsCalc>"))
        .replace(QStringLiteral("</iscalc>"), QStringLiteral("</IsCalc>"));
    Window win(reply);
    MessageScript script;
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    win.w.BtnSaveClick();
    const QVariantHash r = row(kDirect);
    QCOMPARE(r.value("Etc").toString(), QStringLiteral("도장 <부분> & 교환"));
    QCOMPARE(r.value("CompanyName").toString(), QStringLiteral("ABC성능장"));
    // PowerAmt being stored shows that the mixed-case IsCalc still switched the valuation on.
    QCOMPARE(row(kInvest).value("PowerAmt").toLongLong(), 30000);
    QCOMPARE(car().value("CarCheckNo").toString(), kNo);
}

void TestCarCheckImport::importTwiceKeepsOneRecord()
{
    // Both clicks save from the same reply and are expected to report success.
    Window win(record(10));
    MessageScript script;
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    win.w.BtnSaveClick();
    win.w.BtnSaveClick();
    // The second import replaces the rows instead of adding more for the shop.
    QCOMPARE(count(kDirect), 1);
    QCOMPARE(count(kInvest), 1);
}

void TestCarCheckImport::validityDays_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("imported");
    // A record 119 days old is imported, while one 120 days old is refused.
    QTest::newRow("AlramDay 120") << 119 << true;
    QTest::newRow("AlramDay 121") << 120 << false;
}

void TestCarCheckImport::validityDays()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, imported);
    Window win(record(daysAgo));
    MessageScript script;
    // The refusal message quotes the inspection day, split into year, month and day.
    const QString day = kToday.addDays(-daysAgo).toString(QStringLiteral("yyyyMMdd"));
    script.expect(
        imported ? QStringLiteral("성공적으로 저장 되었습니다")
                 : QStringLiteral("현재 차량은 성능 보증일이 %1년%2월%3일 입니다..\r성능 보증일(1)일이 경과 "
                                  "재점검 바랍니다...\r성능장에서 점검일 수정후 저장 하세요..")
                       .arg(day.mid(0, 4), day.mid(4, 2), day.mid(6, 2)));
    win.w.BtnSaveClick();
    QCOMPARE(count(kDirect), imported ? 1 : 0);
    // On refusal the save button is turned off and the car keeps its empty record number.
    QCOMPARE(win.button("BtnSave")->isEnabled(), imported);
    QCOMPARE(car().value("CarCheckNo").toString(), imported ? kNo : QString());
}

void TestCarCheckImport::refusals_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saveStays");
    // An error element of -1 in an otherwise valid record is refused with its own message.
    QTest::newRow("error -1") << record(10, element("error", "-1")) << "5"
                              << "존재하지 않는성능지 번호입니다..!" << true;
    // Without a version, a reply from source 2 is not current (as in layout's "none from 2") and
    // is refused.
    QTest::newRow("legacy layout") << QStringLiteral("<data><carinfo><maker>x</maker></carinfo></data>")
                                   << "2"
                                   << "이전 형식의 점검기록부는 불러올 수 없습니다.." << true;
    // Month 13 gives no valid day. This is the one refusal here that also turns off the save
    // button.
    QTest::newRow("check date no day")
        << record(10).replace(QRegularExpression("<checkdate>[^<]*</checkdate>"),
                              "<checkdate>2026-13-01</checkdate>")
        << "5"
        << "점검일이 없거나 올바르지 않습니다.." << false;
    // An unclosed document and nesting that is too deep are both reported as unreadable.
    QTest::newRow("not a document") << QStringLiteral("<data><vin>") << "5"
                                    << "연계 Data를 읽을 수 없습니다.." << true;
    QTest::newRow("nested 60,000 deep")
        << QStringLiteral("<data><snote>") + QStringLiteral("<x>").repeated(60000) +
               QStringLiteral("</x>").repeated(60000) + QStringLiteral("</snote></data>")
        << "5"
        << "연계 Data를 읽을 수 없습니다.." << true;
}

void TestCarCheckImport::refusals()
{
    QFETCH(QString, reply);
    QFETCH(QString, tableGbn);
    QFETCH(QString, message);
    QFETCH(bool, saveStays);
    Window win(reply, tableGbn);
    MessageScript script;
    script.expect(message);
    win.w.BtnSaveClick();
    // Whatever the reason, neither table gains a row, the car is untouched and sending stays off.
    QCOMPARE(count(kDirect), 0);
    QCOMPARE(count(kInvest), 0);
    QCOMPARE(car().value("CarCheckNo").toString(), QString());
    QCOMPARE(win.button("BtnSave")->isEnabled(), saveStays);
    QVERIFY(!win.button("BtnCarCheckSend")->isEnabled());
}

void TestCarCheckImport::withoutValuation()
{
    // iscalc 0: the record is stored but no valuation row is written.
    Window win(record(10, {}, false));
    MessageScript script;
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    win.w.BtnSaveClick();
    QCOMPARE(count(kDirect), 1);
    QCOMPARE(count(kInvest), 0);
}

void TestCarCheckImport::failingValuationStoresNothing()
{
    // An inspector's name longer than the valuation takes makes its procedure fail.
    Window win(record(10).replace(QStringLiteral("김산정"), QString(150, QLatin1Char('k'))));
    MessageScript script;
    script.expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"));
    win.w.BtnSaveClick();
    // The record's row is not left behind when the valuation fails; neither table keeps anything,
    // and no search runs.
    QCOMPARE(count(kDirect), 0);
    QCOMPARE(count(kInvest), 0);
    QCOMPARE(car().value("CarCheckNo").toString(), QString());
    QVERIFY(!win.button("BtnCarCheckSend")->isEnabled());
    QCOMPARE(LedgerStandIn::searches, 0);
    // The connection is usable again.
    script.expect(QStringLiteral("성공적으로 저장 되었습니다"));
    // Retries in the same window with a normal reply; the save succeeds after the earlier failure.
    win.w.findChild<MemoEdit *>(QStringLiteral("Memo1"))->setText(record(10));
    win.w.BtnSaveClick();
    QCOMPARE(count(kDirect), 1);
}

void TestCarCheckImport::refusedSaveSaysWhy()
{
    // The inspection procedures refuse a dealer the association does not know, and say so.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{"S", kShop}});
    Window win(record(10));
    MessageScript script;
    script.expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요\r등록되지 않은 상사입니다."));
    win.w.BtnSaveClick();
    QCOMPARE(count(kDirect), 0);
    QCOMPARE(count(kInvest), 0);
    QCOMPARE(car().value("CarCheckNo").toString(), QString());
    QVERIFY(!win.button("BtnCarCheckSend")->isEnabled());
}

void TestCarCheckImport::carRecordFailureSaysRecordStored()
{
    // A VIN longer than the car record's column: the record takes it, the car record does not.
    const QString vin = QStringLiteral("kmh") + QString(40, QLatin1Char('1'));
    Window win(record(10).replace(QStringLiteral("kmhxx41dbmu000001"), vin));
    MessageScript script;
    script.expect(
        QStringLiteral("점검기록부는 저장 되었습니다.\r차량정보에 성능번호와 점검일이 저장되지 않았습니다."));
    win.w.BtnSaveClick();
    // The record and valuation are kept, and only the car update fails. Sending is still enabled
    // and the ledger is still searched.
    QCOMPARE(count(kDirect), 1);
    QCOMPARE(count(kInvest), 1);
    QCOMPARE(car().value("CarCheckNo").toString(), QString());
    QVERIFY(win.button("BtnCarCheckSend")->isEnabled());
    QCOMPARE(LedgerStandIn::searches, 1);
}

// The Q_OBJECT class is declared in this .cpp file, so its moc output is included here.
QTEST_MAIN(TestCarCheckImport)
#include "tst_carcheckimport.moc"
