/*
 * Qt Test case that opens the car-check entry window from the ledger against a real test database
 * and records how the window stands. Each test inserts a demo car row and optional records into
 * four record tables, then calls N2018071Click or BtnChkClick. A ModalHelper callback reads the
 * modal TFrmCarCheckIn_2020's widgets and rejects it. initTestCase deletes leftover rows and
 * starts the service harness; init logs in the test dealer, seeds two common codes and builds the
 * main window; cleanup releases them and deletes DM. Fixtures are written as "table:key=value;..."
 * strings, and the harness scenario sets the photo service's answers.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckLedgerEntry.h"
#include "inspection/UCarCheckIn_2020.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/Image.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <array>

using namespace CarCheckLedgerEntry;

// The entry from the ledger over fixture rows in the real record tables: which record opens, and
// how the entry window stands when it shows.
class TestCarCheckLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each entry row lists the fixture records, the ledger row's check number and sender, and the
    // expected window state.
    void entry_data();
    void entry();
    // Maps the car's Gas value to the fuel item a new entry shows.
    void newEntryFuel_data();
    void newEntryFuel();
    void newEntryStartsAtTheInitialItems();
    // Maps the record's PhotoFlag and the photo service's scenario to the paths requested and the
    // pictures shown.
    void photos_data();
    void photos();
    void guards();
    void fromTheGrid();

private:
    // Opens the entry for the row and returns what the window showed.
    QHash<QString, QString> open(const Row &row, Sender sender);
    // Inserts a demo master row from defaults, with values overriding by key, and returns its
    // GoodNo.
    int addCar(const QVariantHash &values = {});
    // Inserts a record into the named table from defaults for that table, with values overriding
    // by key.
    void addRecord(const QString &table, const QVariantHash &values);

    // Answers the window's service calls and logs each request; photos() reads this log.
    ServiceHarness m_services;
    // Admin connection opened once in initTestCase; it serves the cleanup deletes and each test's
    // row set.
    std::unique_ptr<SqlConnection> m_admin;
    // Recreated in every init and reset in cleanup.
    std::unique_ptr<TestDb::Rows> m_rows;
    // Main window built in init and reset in cleanup.
    MainWindowFixture m_main;
};

namespace {

// The logged-in dealer's shop, used in car rows, records and seeded code rows; it is also the
// records' InsureCode, which matches the seeded insurer code.
const QString kShop = QStringLiteral("9764");
// Shop of another dealer, used only by the 몰던카 rows; initTestCase clears its records too.
const QString kOther = QStringLiteral("9765");
// Stored as an int in the car row and as a string in the records and the ledger row.
const QString kBaseNo = QStringLiteral("77641");
// Check number shared by the car row, the records and most ledger rows, so all of them point to
// the same car check.
const QString kNo = QStringLiteral("2612157641");
const QString kStation = QStringLiteral("CarCheck.TBL_CarCheck_2018");
const QString kDirect = QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018");
const QString kStationInvest = QStringLiteral("CarCheck.TBL_CarCheck_Invest");
const QString kDirectInvest = QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct");

// A line edit wins over a combo box of the same name. "(none)" for a missing widget makes
// comparisons fail, even against an empty expectation.
QString text(QWidget *w, const char *name)
{
    if (auto *e = w->findChild<QLineEdit *>(QLatin1String(name)))
        return e->text();
    if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
        return c->currentText();
    return QStringLiteral("(none)");
}

// Turns a flag into the one-letter form used in the seen strings.
QString yn(bool b)
{
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// Only a TFrmCarCheckIn_2020 modal is read; other modals are ignored.
QHash<QString, QString> TestCarCheckLedger::open(const Row &row, Sender sender)
{
    QHash<QString, QString> seen;
    ModalHelper helper([&](QWidget *modal) {
        auto *w = qobject_cast<TFrmCarCheckIn_2020 *>(modal);
        if (!w)
            return;
        // Each named widget's text is stored under its object name.
        for (const char *n : {"TableGbn", "OldCarCheckNo", "CheckSendYN", "MotorForm", "Gas", "RepairOutGbn",
                              "InsureName", "InsureCode", "GoodNo", "BaseNo", "ShopBaseNo", "Ver",
                              "CarCheckNo", "ATRunState", "MTRunState", "TireEmGbn"})
            seen.insert(QLatin1String(n), text(w, n));
        // FirstDay is read through GetControlValue, not text().
        seen.insert(QStringLiteral("FirstDay"),
                    GetControlValue(w->findChild<QWidget *>(QStringLiteral("FirstDay"))));
        auto *save = w->findChild<QPushButton *>(QStringLiteral("BtnSave"));
        // The value is the button text, a slash and the enabled flag, e.g. "수정/N" for a disabled
        // button captioned 수정.
        seen.insert(QStringLiteral("save"), save->text() + QLatin1Char('/') + yn(save->isEnabled()));
        seen.insert(QStringLiteral("send"),
                    yn(w->findChild<QPushButton *>(QStringLiteral("BtnCarCheckSend"))->isEnabled()));
        auto *pages = w->findChild<QTabWidget *>(QStringLiteral("PC1"));
        // Three tab visibility flags followed by the current index, e.g. "YYN0": first two tabs
        // visible, third hidden, first tab current.
        seen.insert(QStringLiteral("pages"), yn(pages->isTabVisible(0)) + yn(pages->isTabVisible(1)) +
                                                 yn(pages->isTabVisible(2)) +
                                                 QString::number(pages->currentIndex()));
        // Img_1 then Img_2, so "YN" means only the first image holds a picture.
        seen.insert(QStringLiteral("photos"),
                    yn(w->findChild<Image *>(QStringLiteral("Img_1"))->hasPicture()) +
                        yn(w->findChild<Image *>(QStringLiteral("Img_2"))->hasPicture()));
        // Rejecting closes the dialog without saving, which lets the click call return.
        w->reject();
    });
    // The helper's callback runs when the entry window opens modally during this call.
    N2018071Click(nullptr, TestDealer::dealer(), row, sender);
    // When no modal ran, the "shown" key marks it; entry() fails on its presence.
    if (!helper.ran())
        seen.insert(QStringLiteral("shown"), QStringLiteral("N"));
    return seen;
}

int TestCarCheckLedger::addCar(const QVariantHash &values)
{
    // The car row is automatic and has Gas 휘발유; tests replace these where they need other values.
    QVariantHash row{{"GovNo", "80"},
                     {"ShopNo", kShop},
                     {"BaseNo", kBaseNo.toInt()},
                     {"State", QStringLiteral("제시(상사)")},
                     {"OldCarNo", QStringLiteral("77가7641")},
                     {"EnginType", QStringLiteral("G4KE")},
                     {"Gas", QStringLiteral("휘발유")},
                     {"AutoGbn", QStringLiteral("오토")},
                     {"FirstDay", QStringLiteral("20190101")},
                     {"CheckStartDay", QStringLiteral("20250101")},
                     {"CheckEndDay", QStringLiteral("20261231")},
                     {"CarCheckNo", kNo}};
    // insert replaces an existing key, so values overrides the defaults; a null QVariant stores a
    // null column.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    // The GoodNo comes from the row that insertRow returns and feeds the ledger row.
    return m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_DemoMaster"), row)
        .value(QStringLiteral("GoodNo"))
        .toInt();
}

void TestCarCheckLedger::addRecord(const QString &table, const QVariantHash &values)
{
    // Default record for the station and direct tables: empty detail columns, CheckSendYN "R" and
    // PhotoFlag "00", meaning no photos.
    QVariantHash row{{"ShopNo", kShop},
                     {"BaseNo", kBaseNo},
                     {"CarCheckNo", kNo},
                     {"ShopBaseNo", kBaseNo},
                     {"CompanyCode", 0},
                     {"MotorForm", QString()},
                     {"FirstDay", QString()},
                     {"CheckStartDay", QString()},
                     {"CheckEndDay", QString()},
                     {"Gas", QString()},
                     {"DetailCarCheck", QString()},
                     {"CheckSendYN", QStringLiteral("R")},
                     {"InsureCode", kShop},
                     {"PhotoFlag", QStringLiteral("00")}};
    // The valuation tables drop every default except the four key columns.
    if (table == kStationInvest || table == kDirectInvest)
        row = {{"ShopNo", kShop}, {"BaseNo", kBaseNo}, {"CarCheckNo", kNo}, {"CompanyCode", 0}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    m_rows->insertRow(table, row);
}

// Without the test database every test is skipped.
void TestCarCheckLedger::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    // Clearing both shops' records keeps leftovers from earlier runs out of the search for the
    // stored record.
    for (const QString &table : {kStation, kDirect, kStationInvest, kDirectInvest})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo IN (:A, :B)").arg(table),
                     {{"A", kShop}, {"B", kOther}});
    // Only the test shop's demo cars are cleared.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{"S", kShop}});
    // These are the two codes init inserts before each test.
    TestDb::exec(*m_admin,
                 QStringLiteral(
                     "DELETE FROM QUORVEN.TBL_CommonCode WHERE GroupCode IN ('010', '014') AND CodeNo = :C"),
                 {{"C", kShop}});
    // The harness starts only after the tables are cleared.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestCarCheckLedger::init()
{
    // applyToConfig is applied before each test.
    m_services.applyToConfig();
    // An empty scenario is set before each test; photos() sets its own after this.
    QVERIFY(m_services.setScenario({}));
    // Clearing the log leaves photos() only the requests of its own test.
    m_services.clearRequests();
    ResetContext();
    // The login uses kShop, so the dealer owns the fixture rows.
    QVERIFY(TestDealer::login({.shop = kShop}));
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // An insurer of the entry window's list.
    // An insurer and the manual transmission of the entry window's lists.
    for (const auto &[group, name] : {std::pair{"014", "시험화재"}, std::pair{"010", "수동"}})
        m_rows->insertRow(QStringLiteral("QUORVEN.TBL_CommonCode"),
                          {{"GroupCode", QLatin1String(group)},
                           {"CodeGroupNo", QString::fromLatin1(group).toInt()},
                           {"CodeNo", kShop},
                           {"CodeName", QString::fromUtf8(name)},
                           {"ListSeq", 1},
                           {"UseYn", "Y"}});
    // The main window is made after login and seeding.
    m_main.make();
}

void TestCarCheckLedger::cleanup()
{
    // The window is released before the row set.
    m_main.reset();
    m_rows.reset();
    // DM is deleted and nulled after each test, so no later test reaches the deleted object
    // through DM.
    delete DM;
    DM = nullptr;
}

void TestCarCheckLedger::entry_data()
{
    // Becomes the shared dealer's govNo before the entry opens.
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QStringList>("fixture"); // table:key=value;key=value
    QTest::addColumn<QString>("number");
    // True sends BtnMedo, false sends BtnChk.
    QTest::addColumn<bool>("medo");
    // Expected TableGbn; an empty value means the window opened a new entry.
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("checkSendYN");
    QTest::addColumn<QString>("repairOut"); // the valuation item shown

    // A dealer record in the direct table, and a valuation in the direct valuation table.
    const QString dealer = QStringLiteral("direct:DirectGbn=제시매도");
    const QString valued = QStringLiteral("directInvest:InvestName=감정인;RepairOutGbn=있음");
    // A finished station record wins over the dealer record: TableGbn "0" with a disabled save
    // button.
    QTest::newRow("station over dealer")
        << "80"
        << QStringList{"station:WorkStatus=점검완료", "stationInvest:InvestName=감정인;RepairOutGbn=없음",
                       dealer}
        << kNo << false << "0"
        << "수정/N"
        << "Y"
        << "YYY0"
        << "R"
        << "양호";
    // Under govNo 45 an unfinished station record gives way to the dealer record, and CheckSendYN
    // shows "N" rather than the stored "R".
    QTest::newRow("45: station not finished, dealer next")
        << "45" << QStringList{"station:WorkStatus=점검중", dealer, valued} << kNo << false << "1"
        << "수정/Y"
        << "Y"
        << "YYY0"
        << "N"
        << "불량";
    QTest::newRow("45: station finished")
        << "45" << QStringList{"station:WorkStatus=점검완료", dealer} << kNo << false << "0"
        << "수정/N"
        << "Y"
        << "YYY0"
        << "N"
        << "양호";
    const QStringList agencies{"진단보증협회", "기술인협회", "엔카",         "성능인협동조합", "성능평가협회",
                               "몰던카",       "성능체크",   "공정정보협회", "IW정비소"};
    // TableGbn is the agency's index plus 2, so 진단보증협회 expects "2" and IW정비소 expects "10". Each
    // row also has the valuation, so 불량 is expected.
    for (int i = 0; i < agencies.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("agency ") + agencies[i]))
            << "80" << QStringList{QStringLiteral("direct:DirectGbn=") + agencies[i], valued} << kNo << false
            << QString::number(i + 2) << "수정/N"
            << "Y"
            << "YYY0"
            << "R"
            << "불량";
    // Under govNo 11 the third tab is hidden; 엔카 at index 2 gives TableGbn "4".
    QTest::newRow("agency for 11 hides the valuation")
        << "11" << QStringList{"direct:DirectGbn=엔카"} << kNo << false << "4"
        << "수정/N"
        << "Y"
        << "YYN0"
        << "N"
        << "양호";
    // An empty DirectGbn still opens the stored record as TableGbn "1".
    QTest::newRow("dealer record, empty source")
        << "80" << QStringList{"direct:DirectGbn="} << kNo << false << "1"
        << "수정/Y"
        << "Y"
        << "YYY0"
        << "R"
        << "양호";
    QTest::newRow("dealer record for 11") << "11" << QStringList{dealer} << kNo << false << "1"
                                          << "수정/Y"
                                          << "Y"
                                          << "YYN0"
                                          << "N"
                                          << "양호";
    QTest::newRow("14 keeps the record's send state") << "14" << QStringList{dealer} << kNo << false << "1"
                                                      << "수정/Y"
                                                      << "Y"
                                                      << "YYY0"
                                                      << "R"
                                                      << "양호";
    QTest::newRow("16 keeps the record's send state") << "16" << QStringList{dealer} << kNo << false << "1"
                                                      << "수정/Y"
                                                      << "Y"
                                                      << "YYY0"
                                                      << "R"
                                                      << "양호";
    // The record belongs to kOther with BaseNo 1 and CompanyCode 1. Under govNo 11 and 99 it opens
    // as "7", 몰던카's index 5 plus 2; under 80 it gives a new entry.
    const QString moldeon =
        QStringLiteral("direct:ShopNo=%1;BaseNo=1;CompanyCode=1;DirectGbn=몰던카").arg(kOther);
    QTest::newRow("몰던카 of another dealer, 11") << "11" << QStringList{moldeon} << kNo << false << "7"
                                                  << "수정/N"
                                                  << "Y"
                                                  << "YYN0"
                                                  << "N"
                                                  << "양호";
    QTest::newRow("몰던카 of another dealer, 99") << "99" << QStringList{moldeon} << kNo << false << "7"
                                                  << "수정/N"
                                                  << "Y"
                                                  << "YYY0"
                                                  << "N"
                                                  << "양호";
    QTest::newRow("몰던카 of another dealer, 80: new entry")
        << "80" << QStringList{moldeon} << kNo << false << ""
        << "저장/Y"
        << "N"
        << "YYY0"
        << ""
        << "양호";
    // Three spaces count as no number.
    QTest::newRow("blank number: new entry") << "80" << QStringList{dealer} << "   " << false << ""
                                             << "저장/Y"
                                             << "N"
                                             << "YYY0"
                                             << ""
                                             << "양호";
    // With the sale report sender a new entry opens although a record is stored.
    QTest::newRow("sale report: new entry over a stored record")
        << "80" << QStringList{dealer} << kNo << true << ""
        << "저장/Y"
        << "N"
        << "YYY0"
        << ""
        << "양호";
    QTest::newRow("no record: new entry") << "80" << QStringList{} << kNo << false << ""
                                          << "저장/Y"
                                          << "N"
                                          << "YYY0"
                                          << ""
                                          << "양호";
}

void TestCarCheckLedger::entry()
{
    QFETCH(QString, gov);
    QFETCH(QStringList, fixture);
    QFETCH(QString, number);
    QFETCH(bool, medo);
    QFETCH(QString, tableGbn);
    QFETCH(QString, save);
    QFETCH(QString, send);
    QFETCH(QString, pages);
    QFETCH(QString, checkSendYN);
    QFETCH(QString, repairOut);
    // The govNo is set on the shared dealer before the car and records are inserted.
    TestDealer::dealer().govNo = gov;
    const int goodNo = addCar();
    const QHash<QString, QString> tables{{"station", kStation},
                                         {"direct", kDirect},
                                         {"stationInvest", kStationInvest},
                                         {"directInvest", kDirectInvest}};
    // "directInvest:InvestName=감정인;RepairOutGbn=있음" gives table key directInvest and two values.
    // Text after the first '=' is the value, so "DirectGbn=" stores an empty string.
    for (const QString &entry : fixture) {
        QVariantHash values;
        for (const QString &pair :
             entry.section(QLatin1Char(':'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            values.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        addRecord(tables.value(entry.section(QLatin1Char(':'), 0, 0)), values);
    }
    // The row's CheckSendYN is "N"; rows expecting "R" see the record's value instead.
    const Row row{{"CarCheckNo", number},
                  {"GoodNo", QString::number(goodNo)},
                  {"BaseNo", kBaseNo},
                  {"CheckSendYN", QStringLiteral("N")},
                  {"State", QStringLiteral("제시(상사)")}};
    // medo picks the sender, so only the sale report row passes BtnMedo.
    const QHash<QString, QString> seen = open(row, medo ? Sender::BtnMedo : Sender::BtnChk);
    QVERIFY(!seen.contains(QStringLiteral("shown")));
    QCOMPARE(seen.value("TableGbn"), tableGbn);
    QCOMPARE(seen.value("save"), save);
    QCOMPARE(seen.value("send"), send);
    QCOMPARE(seen.value("pages"), pages);
    QCOMPARE(seen.value("CheckSendYN"), checkSendYN);
    QCOMPARE(seen.value("RepairOutGbn"), repairOut);
    QCOMPARE(seen.value("Ver"), QStringLiteral("2018"));
    QCOMPARE(seen.value("GoodNo"), QString::number(goodNo));
    QCOMPARE(seen.value("ShopBaseNo"), kBaseNo);
    // Gaps filled from the car.
    QCOMPARE(seen.value("MotorForm"), QStringLiteral("G4KE"));
    QCOMPARE(seen.value("FirstDay"), QStringLiteral("20190101"));
    // A non-empty expected TableGbn marks the cases that open a stored record.
    const bool stored = !tableGbn.isEmpty();
    if (stored) {
        QCOMPARE(seen.value("Gas"), QStringLiteral("")); // "휘발유" is no item of the list
        QCOMPARE(seen.value("InsureName"), QStringLiteral("시험화재"));
        // Only the station record (TableGbn "0") leaves OldCarCheckNo empty.
        QCOMPARE(seen.value("OldCarCheckNo"), tableGbn == QLatin1String("0") ? QString() : kNo);
        // Without a valuation every valuation item shows its first entry; a stored valuation shows
        // what it holds (here nothing for the tyres).
        const bool valuation = fixture.join(QLatin1Char(' ')).contains(QLatin1String("Invest:InvestName"));
        QCOMPARE(seen.value("TireEmGbn"), valuation ? QString() : QStringLiteral("양호"));
    } else {
        // A new entry maps the car's 휘발유 to 가솔린, the same mapping newEntryFuel checks.
        QCOMPARE(seen.value("Gas"), QStringLiteral("가솔린"));
        // An automatic car: the automatic transmission items set, the manual ones cleared.
        QCOMPARE(seen.value("ATRunState"), QStringLiteral("양호"));
        QCOMPARE(seen.value("MTRunState"), QString());
    }
    // The default PhotoFlag "00" leaves both images empty.
    QCOMPARE(seen.value("photos"), QStringLiteral("NN"));
}

void TestCarCheckLedger::newEntryFuel_data()
{
    QTest::addColumn<QString>("carGas");
    QTest::addColumn<QString>("shown");
    QTest::newRow("휘발유") << "휘발유"
                            << "가솔린";
    QTest::newRow("경유") << "경유"
                          << "디젤";
    QTest::newRow("LPG") << "LPG"
                         << "LPG";
    // The empty case stores a null Gas, see newEntryFuel.
    QTest::newRow("empty") << ""
                           << "전기";
    QTest::newRow("an item's own text: 수소전기") << "수소전기"
                                                  << "수소전기";
    QTest::newRow("an item's own text: 기타") << "기타"
                                              << "기타";
    // A short unknown value gives 전기, like the empty case, while a long unknown one below gives
    // 하이브리드.
    QTest::newRow("short unknown") << "CNG"
                                   << "전기";
    QTest::newRow("long unknown") << "가솔린하이브리드"
                                  << "하이브리드";
}

void TestCarCheckLedger::newEntryFuel()
{
    QFETCH(QString, carGas);
    QFETCH(QString, shown);
    // An empty carGas becomes a null QVariant; the car is manual.
    const int goodNo =
        addCar({{"Gas", carGas.isEmpty() ? QVariant() : QVariant(carGas)}, {"AutoGbn", "수동"}});
    // An empty CarCheckNo opens a new entry.
    const QHash<QString, QString> seen =
        open({{"CarCheckNo", QString()}, {"GoodNo", QString::number(goodNo)}, {"BaseNo", kBaseNo}},
             Sender::BtnChk);
    QCOMPARE(seen.value("Gas"), shown);
    // A manual car: the manual items set, the automatic ones cleared.
    QCOMPARE(seen.value("MTRunState"), QStringLiteral("양호"));
    QCOMPARE(seen.value("ATRunState"), QString());
}

// A new entry starts every item of the record at its initial item (none where the item has none),
// also where the car record has an empty column of the same name.
void TestCarCheckLedger::newEntryStartsAtTheInitialItems()
{
    // KmGbn and Km are null on the car row, yet the entry must still show 양호 and "0".
    const int goodNo = addCar({{"KmGbn", QVariant()}, {"Km", QVariant()}});
    const std::pair<const char *, const char *> initial[] = {
        {"KmGbn", "양호"},
        {"KmState", ""},
        {"Km", "0"},
        {"FrameNoGbn", "양호"},
        {"WarrantyType", ""},
        {"TuningGbn", "없음"},
        {"TuningItem", "없음"},
        {"SpHistory", "없음"},
        {"UseChange", "없음"},
        {"SagoGbn", "없음"},
        {"SimpleRepairGbn", "없음"},
        {"RecallTarget", ""},
        {"RecallFulfill", ""},
        {"EnginChk", "양호"},
        {"GearChk", "양호"},
        {"MotorRunState", "양호"},
        {"MotorRockerCover", "없음"},
        {"MotorCylinderHead", "없음"},
        {"MotorOilPan", "없음"},
        {"MotorOilVolume", "적정"},
        {"MotorCWCylinderGasket", "없음"},
        {"MotorCWWaterPump", "없음"},
        {"MotorCWradiator", "없음"},
        {"MotorCWOilVolume", "적정"},
        {"MotorHighCompressPump", "양호"},
        // An automatic car: the automatic items at their first items, the manual ones blank.
        {"ATOilleak", "없음"},
        {"ATOilVolumeSate", "적정"},
        {"ATRunState", "양호"},
        {"MTOilleak", ""},
        {"MTDevice", ""},
        {"MTOilVolumeSate", ""},
        {"MTRunState", ""},
        {"PowerClutchAssembly", "양호"},
        {"PowerCVJoint", "양호"},
        {"PowerShaftBearing", "양호"},
        {"PowerDifferentialGear", "양호"},
        {"SteeringOilVolumeLeak", "없음"},
        {"SteeringGear", "양호"},
        {"SteeringPump", "양호"},
        {"SteeringJoint", "양호"},
        {"SteeringPowerHPHose", "양호"},
        {"SteeringTieloadendballJoint", "양호"},
        {"BreakMasterOilleak", "없음"},
        {"BreakOilleak", "없음"},
        {"BreakServoState", "양호"},
        {"ElectricPowerState", "양호"},
        {"ElectricStrMotor", "양호"},
        {"ElectricWiperMotor", "양호"},
        {"ElectricInsideMotor", "양호"},
        {"ElectricRadiatorFanMotor", "양호"},
        {"EtcWindowMotorRun", "양호"},
        {"HElectricChargInsState", "양호"},
        {"HElectricDStCellIsoState", "양호"},
        {"HElectricWiringState", "양호"},
        {"EtcGasLeak", "없음"},
    };
    // Mismatches are collected, so one run reports every wrong item at once.
    QStringList wrong;
    ModalHelper helper([&](QWidget *modal) {
        for (const auto &[name, item] : initial) {
            const QString shown = text(modal, name);
            if (shown != QString::fromUtf8(item))
                wrong << QStringLiteral("%1: \"%2\" for \"%3\"")
                             .arg(QLatin1String(name), shown, QString::fromUtf8(item));
        }
        // The modal is cast to QDialog without a type check, unlike open().
        qobject_cast<QDialog *>(modal)->reject();
    });
    // A new entry from the ledger row, sent as BtnChk.
    N2018071Click(nullptr, TestDealer::dealer(),
                  {{"CarCheckNo", QString()}, {"GoodNo", QString::number(goodNo)}, {"BaseNo", kBaseNo}},
                  Sender::BtnChk);
    // The window must have opened, or the empty list proves nothing.
    QVERIFY(helper.ran());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestCarCheckLedger::photos_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QString>("shown");
    // The paths join shop, base number and check number, ending in _01 for the first image and _02
    // for the second.
    const QString front = QStringLiteral("/carcheck/%1/%1_%2_%3_01.JPG").arg(kShop, kBaseNo, kNo);
    const QString rear = QStringLiteral("/carcheck/%1/%1_%2_%3_02.JPG").arg(kShop, kBaseNo, kNo);
    // The first flag character asks for the front photo and the second for the rear.
    QTest::newRow("00") << "00" << QJsonObject{} << QStringList{} << "NN";
    QTest::newRow("10") << "10" << QJsonObject{} << QStringList{front} << "YN";
    QTest::newRow("01") << "01" << QJsonObject{} << QStringList{rear} << "NY";
    QTest::newRow("11") << "11" << QJsonObject{} << QStringList{front, rear} << "YY";
    // A 404 answer still requests both paths but shows no picture.
    QTest::newRow("404") << "11" << QJsonObject{{"carcheckphoto", QJsonObject{{"status", 404}}}}
                         << QStringList{front, rear} << "NN";
    // A non-JPEG answer likewise leaves both images empty.
    QTest::newRow("no JPEG") << "11" << QJsonObject{{"carcheckphoto", QJsonObject{{"notJpeg", true}}}}
                             << QStringList{front, rear} << "NN";
}

void TestCarCheckLedger::photos()
{
    QFETCH(QString, flag);
    QFETCH(QJsonObject, scenario);
    QFETCH(QStringList, requested);
    QFETCH(QString, shown);
    // The scenario is set before the window opens, so the photo requests get its answers.
    QVERIFY(m_services.setScenario(scenario));
    const int goodNo = addCar();
    // The dealer record carries the row's PhotoFlag.
    addRecord(kDirect, {{"DirectGbn", QStringLiteral("제시매도")}, {"PhotoFlag", flag}});
    const QHash<QString, QString> seen =
        open({{"CarCheckNo", kNo}, {"GoodNo", QString::number(goodNo)}, {"BaseNo", kBaseNo}}, Sender::BtnChk);
    QCOMPARE(seen.value("TableGbn"), QStringLiteral("1"));
    QCOMPARE(seen.value("photos"), shown);
    QStringList paths;
    // Paths are compared in request order, front before rear.
    for (const QJsonObject &r : m_services.requests())
        paths << r.value(QLatin1String("path")).toString();
    QCOMPARE(paths, requested);
}

void TestCarCheckLedger::guards()
{
    const int goodNo = addCar();
    // The row's State 원부 triggers the second message.
    const Row row{
        {"CarCheckNo", kNo}, {"GoodNo", QString::number(goodNo)}, {"BaseNo", kBaseNo}, {"State", "원부"}};
    {
        // An empty ledger, even with a row remembered from an earlier search.
        MessageScript script;
        script.expect(QStringLiteral("차량이 선택 되지 않았습니다.. 조회후 다시 시도하세요.."));
        // An empty state text shows the no-car message.
        BtnChkClick(nullptr, TestDealer::dealer(), QString(), row);
    }
    {
        MessageScript script;
        script.expect(QStringLiteral("차량이 원부상태 입니다.. 확인후 다시 시도하세요.."));
        // The passed state is not empty, yet the row's 원부 state brings the message.
        BtnChkClick(nullptr, TestDealer::dealer(), QStringLiteral("제시(상사)"), row);
    }
    // Neither click leaves an entry window behind.
    QVERIFY(!FrmCarCheckIn_2020);
}

void TestCarCheckLedger::fromTheGrid()
{
    // govNo 99 shows the ledger row's send state, so "Y" comes from the grid.
    TestDealer::dealer().govNo = QStringLiteral("99"); // the ledger row's send state is shown
    const int goodNo = addCar();
    addRecord(kDirect, {{"DirectGbn", QStringLiteral("엔카")}});
    // Row 0 is left empty, and rows 1 and 2 hold the ledger data.
    StringGrid grid;
    grid.setColCount(8);
    grid.setRowCount(3);
    std::array<TGridValue, 8> columns;
    // Column 0 has no field name; the rest name the ledger fields.
    const char *const fields[] = {"",       "No",         "State",       "GoodNo",
                                  "BaseNo", "CarCheckNo", "CheckSendYN", "OldCarNo"};
    for (int i = 0; i < 8; ++i)
        columns[size_t(i)].FieldName = QLatin1String(fields[i]);
    const QStringList first{"1", "1", "제시(상사)", "1", "1", "", "N", "11가1111"};
    const QStringList second{"2", "2", "제시(상사)", QString::number(goodNo), kBaseNo, kNo, "Y", "77가7641"};
    // setCells takes the column first, then the row.
    for (int c = 0; c < 8; ++c) {
        grid.setCells(c, 1, first[c]);
        grid.setCells(c, 2, second[c]);
    }
    // LedgerRow builds the row from grid row 2 through the field names.
    QCOMPARE(LedgerRow(&grid, columns, 2).value("CarCheckNo"), kNo);
    QHash<QString, QString> seen;
    ModalHelper helper([&](QWidget *modal) {
        if (auto *w = qobject_cast<TFrmCarCheckIn_2020 *>(modal)) {
            seen.insert(QStringLiteral("TableGbn"), text(w, "TableGbn"));
            seen.insert(QStringLiteral("CheckSendYN"), text(w, "CheckSendYN"));
            w->reject();
        }
    });
    // This overload reads the selected row from the grid.
    BtnChkClick(nullptr, TestDealer::dealer(), &grid, columns, 2);
    QVERIFY(helper.ran());
    // 엔카's record gives "4", and CheckSendYN comes from the grid row.
    QCOMPARE(seen.value("TableGbn"), QStringLiteral("4"));
    QCOMPARE(seen.value("CheckSendYN"), QStringLiteral("Y"));

    // The state of the selected row is column 2 whatever the table says.
    grid.setCells(2, 2, QStringLiteral("원부"));
    MessageScript script;
    script.expect(QStringLiteral("차량이 원부상태 입니다.."));
    // The message script expects the 원부 message and no window.
    BtnChkClick(nullptr, TestDealer::dealer(), &grid, columns, 2);
}

// QTEST_MAIN makes the application and runs the slots; the .moc include below builds the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestCarCheckLedger)
#include "tst_carcheckledger.moc"
