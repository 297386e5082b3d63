/*
 * Runs the listing ledger window end to end against a live test database. initTestCase seeds
 * common codes and car names once per case. Before each test, init logs in as dealer ZD01 and
 * inserts six listings. Each test opens the ledger through the main window's N10 action, then
 * drives its controls and grid. The helpers plates, selectPlate and apply read the grid's plate
 * column, select a row as a click would, and set filters from a compact spec. MessageScript sets
 * the messages each step expects, ModalHelper receives any dialog that opens, and the two
 * recorders capture exported files and prepared reports. cleanup drops the window, the per-test
 * rows and every ZD0_ listing, so each test starts from the same data.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "records/UOnCarDeJang.h"
#include "records/Windows.h"
#include "report/Report.h"
#include "support/ClockPin.h"
#include "support/ExportedSheet.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

// The listing ledger through its window: filters, own and every dealer's listings, removal, the
// editor it opens, the list report and the export.
class TestOnCarDeJangWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void opensWithOwnListingsNewestFirst();
    void exportMatchesTheGrid();
    void dealersRegionChosenAtStart();
    void atMost500Listings();
    void filters_data();
    void filters();
    void everyDealerHidesTheAdvertisingFilter();
    void cancelClearsWithoutSearching();
    void removal_data();
    void removal();
    void otherListingsCannotBeRemoved_data();
    void otherListingsCannotBeRemoved();
    void failedRemovalLeavesTheList_data();
    void failedRemovalLeavesTheList();
    void doubleClickOpensTheEditor_data();
    void doubleClickOpensTheEditor();
    void doubleClickOpensNothing_data();
    void doubleClickOpensNothing();
    void listReport();
    void exportLeavesOutHiddenColumns();

private:
    // Builds the main window with one staff entry, registers the records windows and triggers N10.
    // Returns the ledger, or null when the action could not be triggered.
    TFrmOnCarDeJang *open();
    // Plate column of every grid row below the header row. Empty cells are left out, so a grid
    // holding only a blank data row yields an empty list.
    QStringList plates() const;
    // Selects the first row whose plate matches and emits cellClicked on it. Returns false when no
    // row carries the plate.
    bool selectPlate(const QString &plate);
    void apply(const QString &spec);
    // Finds the ledger's child by object name; null when no child of that name has type T.
    template<class T> T *c(const char *name) const { return m_ledger->findChild<T *>(QLatin1String(name)); }

    // Admin connections: listings live in QUORVEN, car records in VXDATA.
    std::unique_ptr<SqlConnection> m_central;
    std::unique_ptr<SqlConnection> m_gov;
    // Codes and car names inserted once by initTestCase and held until cleanupTestCase resets
    // them.
    std::unique_ptr<TestDb::Rows> m_fixed;
    // Per-test listing rows in QUORVEN and car-record rows in VXDATA, created in init and reset in
    // cleanup.
    std::unique_ptr<TestDb::Rows> m_rows;
    std::unique_ptr<TestDb::Rows> m_records;
    MainWindowFixture m_main;
    // A QPointer, so the field reads null once the ledger is destroyed together with the main
    // window.
    QPointer<TFrmOnCarDeJang> m_ledger;
    // Becomes the XDG config and data home, so the window's settings go to a throwaway directory.
    QTemporaryDir m_home;
};

namespace {
// Dealer numbers under test; cleanup's LIKE 'ZD0_' pattern matches all three.
const QString kShop = QStringLiteral("ZD01");
const QString kOther = QStringLiteral("ZD02");
const QString kMany = QStringLiteral("ZD03");

// Values of one TBL_Car_DemoMaster row for init. Text fields are UTF-8 literals, converted with
// fromUtf8 where the column holds text.
struct Listing
{
    // init also builds FirstDay from yymm as the first of March of that year; listReport reads
    // that value back.
    const char *gov, *shop, *plate, *type, *demoYN, *day, *yymm, *autoGbn, *gas, *color;
    int km;
    // ZD2 has NNNN and ZD3 has an empty flag. The no-photo filter is expected to list both but not
    // ZD1, whose flag starts with Y.
    const char *imageFlag;
    // Zero is read as no price; the no-price filter expects ZD2 alone.
    int demoAmt;
    const char *checkNo, *city, *area;
    // Among the own live listings, only ZD1 has DemoYN Y with both carCode and modelCode set. That
    // is why both advertising filters expect it alone. empNo 3 is also unique to ZD1 among them.
    int carCode, modelCode, empNo;
    // One character per option position: "1000000" ticks only the first option, which the editor
    // test checks.
    const char *jesiName, *carOption;
};

// Three live listings of the dealer, one removed, one of another dealer and one of a dealer with the
// same number in another association.
const Listing kListings[] = {
    {"80",   "ZD01", "ZD1", "광고제시", "Y",    "20260503", "2018", "오토", "가솔린",     "흰색",   5000,
     "YNNN", 1500,   "C1",  "시험시",   "가구", 9801,       980101, 3,      "시험소나기", "1000000"},
    {"80",   "ZD01", "ZD2", "원부",   "Y",    "20260502", "2021", "수동", "디젤",     "검정",   50000,
     "NNNN", 0,      "",    "시험도", "다구", 0,          0,      4,      "시험누비", "0100000"},
    {"80", "ZD01", "ZD3", "광고제시", "N",    "20260501", "2023", "오토", "LPG",      "흰색",   50001,
     "",   2000,   "C3",  "시험시",   "나구", 9802,       0,      4,      "시험가람", "0000000"},
    {"80",   "ZD01", "ZD4", "팔린매물", "Y",    "20260504", "2020", "오토", "가솔린",   "흰색",   100,
     "YYYY", 900,    "C4",  "시험시",   "가구", 9801,       980101, 3,      "시험팔림", "0000000"},
    {"80",   "ZD02", "ZD5", "광고제시", "Y",    "20260430", "2019", "오토", "가솔린",     "흰색",   7000,
     "YNNN", 1200,   "C5",  "시험시",   "가구", 9801,       980101, 3,      "시험남의차", "1000000"},
    {"81",   "ZD01", "ZD6", "광고제시", "Y",    "20260429", "2019", "오토", "가솔린",       "흰색",   7000,
     "YNNN", 1200,   "C6",  "시험시",   "가구", 9801,       980101, 3,      "시험다른조합", "1000000"},
};
} // namespace

// Skips the whole case when no test database is reachable. Otherwise it points the XDG homes at
// the temporary directory, clears leftover ZD0_ rows in both databases and inserts the shared
// rows.
void TestOnCarDeJangWindow::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Set before any window is built, so settings are read from and written to the temporary
    // directory.
    qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    m_gov = TestDb::admin(QStringLiteral("VXDATA"));
    // Clears rows left by an earlier run that ended before cleanup.
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_DemoMaster WHERE ShopNo LIKE 'ZD0_'"));
    TestDb::exec(*m_gov, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'ZD0_'"));
    m_fixed = std::make_unique<TestDb::Rows>(*m_central);
    // One TBL_CommonCode row. cityNo and cityName matter only for group 002, the areas, where
    // cityNo is what the CityNo combo shows for a city.
    struct Code
    {
        const char *group;
        int cityNo;
        const char *no, *name, *cityName;
    };
    // The option codes "001" and "2" differ in form, so the editor's option list is checked by
    // position. City 16 is the one dealersRegionChosenAtStart expects the city combo to leave out.
    const Code codes[] = {{"003", 0, "1", "흰색", ""},         {"003", 0, "2", "검정", ""},
                          {"010", 0, "1", "오토", ""},         {"010", 0, "2", "수동", ""},
                          {"011", 0, "1", "가솔린", ""},       {"011", 0, "2", "디젤", ""},
                          {"011", 0, "3", "LPG", ""},          {"021", 0, "001", "썬루프", ""},
                          {"021", 0, "2", "내비", ""},         {"002", 97, "02", "나구", "시험시"},
                          {"002", 97, "01", "가구", "시험시"}, {"002", 98, "01", "다구", "시험도"},
                          {"002", 16, "01", "해외", "기타"}};
    // ListSeq counts up across all groups in array order, 1 to 13. Area 나구 gets 10 and 가구 gets 11.
    int seq = 0;
    for (const Code &code : codes)
        m_fixed->insertRow(QStringLiteral("TBL_CommonCode"),
                           {{"GroupCode", code.group},
                            {"CodeGroupNo", code.cityNo},
                            {"CodeNo", code.no},
                            {"CodeName", QString::fromUtf8(code.name)},
                            {"CodeGroupName", QString::fromUtf8(code.cityName)},
                            {"ListSeq", ++seq},
                            {"UseYn", "Y"}});
    // Maker 77 owns car 9801 and maker 78 owns 9802; the maker-and-car filter rows depend on this
    // pairing.
    m_fixed->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9801"}, {"CarName", "시험차"}, {"MakerCode", "77"}});
    m_fixed->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9802"}, {"CarName", "시험차2"}, {"MakerCode", "78"}});
}

// Resets the global context, then names the dealer and logs in as ZD01. It inserts all six
// listings and gives only ZD1 a car record, whose GoodNo is written back to the listing.
void TestOnCarDeJangWindow::init()
{
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("시험상사");
    QVERIFY(TestDealer::login({.shop = kShop}));
    m_rows = std::make_unique<TestDb::Rows>(*m_central);
    m_records = std::make_unique<TestDb::Rows>(*m_gov);
    for (const Listing &l : kListings) {
        // The returned row holds the generated DemoNo, which the car record needs.
        const QVariantHash row =
            m_rows->insertRow(QStringLiteral("TBL_Car_DemoMaster"),
                              {{"GovNo", l.gov},
                               {"GovDB", "VXDATA"},
                               {"ShopNo", l.shop},
                               {"DemoType", QString::fromUtf8(l.type)},
                               {"DemoYN", l.demoYN},
                               {"DemoDay", l.day},
                               {"OldCarNo", l.plate},
                               {"YYMM", l.yymm},
                               {"FirstDay", QString::fromLatin1(l.yymm) + QStringLiteral("0301")},
                               {"AutoGbn", QString::fromUtf8(l.autoGbn)},
                               {"Gas", QString::fromUtf8(l.gas)},
                               {"Color", QString::fromUtf8(l.color)},
                               {"Km", l.km},
                               {"ImageFlag", l.imageFlag},
                               {"DemoAmt", l.demoAmt},
                               {"CarCheckNo", l.checkNo},
                               {"City", QString::fromUtf8(l.city)},
                               {"Area", QString::fromUtf8(l.area)},
                               {"CarCode", l.carCode},
                               {"CarName", QStringLiteral("시험차")},
                               {"ModelCode", l.modelCode},
                               {"ModelName", QStringLiteral("시험모델")},
                               {"GradeName", QStringLiteral("고급")},
                               {"EmpNo", l.empNo},
                               {"JesiModelName", QString::fromUtf8(l.jesiName)},
                               {"CarOption", l.carOption},
                               {"ShopName", QStringLiteral("시험상사")},
                               {"Tel", QStringLiteral("02-000-0000")},
                               {"EmpMobileNum", QStringLiteral("010-0000-0000")},
                               {"SagoMemo", QStringLiteral("무사고")},
                               {"CarDetailOption", QStringLiteral("썬루프")},
                               {"MakerCode", QVariant()},
                               {"GoodNo", QVariant()}});
        // The first listing has its car record; the editor opens only for that one.
        if (QLatin1String(l.plate) == QLatin1String("ZD1")) {
            // The car record takes the listing's DemoNo. Its own generated GoodNo is then copied
            // to the listing, so each row points at the other.
            const QVariantHash record = m_records->insertRow(QStringLiteral("TBL_JH_DemoMaster"),
                                                             {{"GovNo", "80"},
                                                              {"ShopNo", kShop},
                                                              {"State", QStringLiteral("제시(상사)")},
                                                              {"OldCarNo", "ZD1"},
                                                              {"DemoNo", row.value(QStringLiteral("DemoNo"))},
                                                              {"CarCheckNo", "C1"}});
            // A separate update, because GoodNo exists only once the car record has been inserted.
            TestDb::exec(
                *m_central, QStringLiteral("UPDATE TBL_Car_DemoMaster SET GoodNo = :G WHERE DemoNo = :D"),
                {{"G", record.value(QStringLiteral("GoodNo"))}, {"D", row.value(QStringLiteral("DemoNo"))}});
        }
    }
}

// The main window goes first, so the ledger is closed before its rows are released.
void TestOnCarDeJangWindow::cleanup()
{
    m_main.reset();
    m_records.reset();
    m_rows.reset();
    // Rows whose key a test changed.
    TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_DemoMaster WHERE ShopNo LIKE 'ZD0_'"));
    // Deleting the global DM and setting it to null keeps the next test from reusing this test's
    // instance.
    delete DM;
    DM = nullptr;
}

// Releases the codes and car names that initTestCase inserted.
void TestOnCarDeJangWindow::cleanupTestCase()
{
    m_fixed.reset();
}

TFrmOnCarDeJang *TestOnCarDeJangWindow::open()
{
    // The staff name 김사원 is what the employee filter searches for. ZD1 is the only own live
    // listing expected to match it.
    m_main.make();
    m_main.setStaff({QString(), QStringLiteral("김사원")}, {QString(), QStringLiteral("3")});
    // Registered before UpdateCommandStates, so the command states are computed with the records
    // windows known.
    registerRecordsWindows();
    m_main->UpdateCommandStates();
    m_main->show();
    if (!triggerAction(m_main.get(), "N10"))
        return nullptr;
    // FrmOnCarDeJang is read only after the action has run, which is when it is expected to point
    // at the ledger.
    m_ledger = FrmOnCarDeJang;
    return m_ledger;
}

QStringList TestOnCarDeJangWindow::plates() const
{
    auto *grid = c<StringGrid>("SGMaster");
    QStringList out;
    // Row 0 is the header row.
    for (int r = 1; r < grid->rowCount(); ++r) {
        // Skipping empty cells matters because an emptied grid still keeps one blank data row (a
        // row count of 2 in cancelClearsWithoutSearching).
        if (!grid->cells(TFrmOnCarDeJang::ColOldCarNo, r).isEmpty())
            out << grid->cells(TFrmOnCarDeJang::ColOldCarNo, r);
    }
    return out;
}

bool TestOnCarDeJangWindow::selectPlate(const QString &plate)
{
    auto *grid = c<StringGrid>("SGMaster");
    for (int r = 1; r < grid->rowCount(); ++r) {
        if (grid->cells(TFrmOnCarDeJang::ColOldCarNo, r) == plate) {
            // setRow makes the row current for grid->row(). The click signal is what lets the
            // window fill its detail group, which cancelClearsWithoutSearching reads.
            grid->setRow(r);
            emit grid->cellClicked(TFrmOnCarDeJang::ColOldCarNo, r);
            return true;
        }
    }
    return false;
}

// "Name=value" pairs separated by ";"; "main:" names a control of the main window's search panel. A
// check box is ticked by "Y", a combo chooses its item of that text (added to a panel combo that
// lacks it), an edit takes the text.
void TestOnCarDeJangWindow::apply(const QString &spec)
{
    for (const QString &pair : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // section with a start of 1 keeps everything after the first '=', so a value may itself
        // contain '='.
        QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        QWidget *owner = m_ledger;
        if (name.startsWith(QLatin1String("main:"))) {
            owner = m_main.get();
            // "main:" has 5 characters, so mid(5) leaves the control name, e.g. "main:OldCarNo"
            // gives "OldCarNo".
            name = name.mid(5);
        }
        QWidget *w = Controls::find(owner, name);
        // A failed check here returns from apply only, but the failure is still recorded for the
        // calling test.
        QVERIFY2(w, qPrintable(name));
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            box->setChecked(value == QLatin1String("Y"));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // A missing text is added only to a main-window panel combo, such as a maker, car or
            // model code. A ledger combo lacking the text fails at the next check.
            if (combo->findText(value) < 0 && owner == m_main.get())
                combo->addItem(value);
            QVERIFY2(combo->findText(value) >= 0, qPrintable(pair));
            combo->setCurrentIndex(combo->findText(value));
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(value);
        } else {
            // The spec named a widget that is not a check box, combo or line edit, so apply cannot
            // set it.
            QFAIL(qPrintable(name));
        }
    }
}

// Opening runs the own-listing search by itself, newest DemoDay first. ZD4 is removed, ZD5 belongs
// to another shop and ZD6 to another association, so only ZD1 to ZD3 remain.
void TestOnCarDeJangWindow::opensWithOwnListingsNewestFirst()
{
    QVERIFY(open());
    QCOMPARE(m_ledger->windowTitle(), QStringLiteral("상사등록차량매물조회"));
    QVERIFY(c<QCheckBox>("CBSangsa")->isChecked());
    QCOMPARE(plates(), (QStringList{"ZD1", "ZD2", "ZD3"}));
    // SeekCount shows the number of listed rows as text.
    QCOMPARE(c<QLineEdit>("SeekCount")->text(), QStringLiteral("3"));
    // 21 model years from next year, none chosen; the eight mileage items.
    auto *years = c<ComboBox>("CBStrYYYY");
    QCOMPARE(years->count(), 21);
    // The first item minus the last is 20, so the years run downward.
    QCOMPARE(years->itemText(0).toInt() - years->itemText(20).toInt(), 20);
    QCOMPARE(years->currentIndex(), -1);
    QCOMPARE(c<ComboBox>("CBKm")->count(), 8);
}

// The list's export: each title over its own values, every value as the grid shows it.
void TestOnCarDeJangWindow::exportMatchesTheGrid()
{
    Desktop::Recorder desktop;
    QVERIFY(open());
    // Triggered on the ledger's own action; the recorder catches the written file.
    m_ledger->findChild<QAction *>(QStringLiteral("EXCEL1"))->trigger();
    QCOMPARE(desktop.files().size(), 1);
    // An empty string means no difference between sheet and grid was found.
    QCOMPARE(SheetDiffersFromGrid(desktop.files().first(), *c<StringGrid>("SGMaster")), QString());
}

// The dealer's city and area are chosen at start, so the first search lists the listings there.
void TestOnCarDeJangWindow::dealersRegionChosenAtStart()
{
    // Set before open, because the window picks the dealer's region while opening.
    TestDealer::dealer().city = QStringLiteral("시험시");
    TestDealer::dealer().area = QStringLiteral("가구");
    QVERIFY(open());
    // Only ZD1 lies in the dealer's city and area among the own live listings; ZD3 is in 나구 and
    // ZD2 in another city.
    QCOMPARE(plates(), QStringList{"ZD1"});
    QCOMPARE(c<ComboBox>("CBCity")->currentText(), QStringLiteral("시험시"));
    // CityNo follows the city combo and shows that city's number from TBL_CommonCode.
    QCOMPARE(c<ComboBox>("CityNo")->currentText(), QStringLiteral("97"));
    QCOMPARE(c<ComboBox>("CBCity")->findText(QStringLiteral("기타")), -1);
    // 가구 comes first although 나구 has the lower ListSeq (10 against 11), so ListSeq does not set
    // the area order.
    QCOMPARE(c<ComboBox>("CBArea")->itemText(0), QStringLiteral("가구"));
    QCOMPARE(c<ComboBox>("CBArea")->currentText(), QStringLiteral("가구"));
    // Another city: its number and its areas, none chosen.
    c<ComboBox>("CBCity")->setCurrentIndex(c<ComboBox>("CBCity")->findText(QStringLiteral("시험도")));
    QCOMPARE(c<ComboBox>("CityNo")->currentText(), QStringLiteral("98"));
    // City 98 has a single area; choosing the city fills the list but selects nothing.
    QCOMPARE(c<ComboBox>("CBArea")->count(), 1);
    QCOMPARE(c<ComboBox>("CBArea")->currentIndex(), -1);
}

void TestOnCarDeJangWindow::atMost500Listings()
{
    // seq_1_to_501 is a table from MariaDB's Sequence engine. It yields 501 listings, M1 to M501,
    // one day apart, with M501 the latest.
    TestDb::exec(
        *m_central,
        QStringLiteral("INSERT INTO TBL_Car_DemoMaster (GovNo, GovDB, ShopNo, DemoType, DemoYN, DemoDay,"
                       " OldCarNo, InDate) SELECT '80', 'VXDATA', 'ZD03', '광고제시', 'Y',"
                       " DATE_FORMAT(DATE('2026-01-01') + INTERVAL seq DAY, '%Y%m%d'), CONCAT('M', seq),"
                       " NOW() FROM seq_1_to_501"));
    // ZD03 holds only these generated listings.
    TestDealer::dealer().shopNo = kMany;
    QVERIFY(open());
    const QStringList listed = plates();
    // 501 rows but 500 listed: the newest 500 are kept, so M1, the oldest, is left out. The last
    // one listed is M2.
    QCOMPARE(listed.size(), 500);
    QCOMPARE(listed.first(), QStringLiteral("M501"));
    QCOMPARE(listed.last(), QStringLiteral("M2"));
    QCOMPARE(c<QLineEdit>("SeekCount")->text(), QStringLiteral("500"));
}

void TestOnCarDeJangWindow::filters_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("listed");
    // Specs are converted from UTF-8 because the combo texts are Korean.
    const auto row = [](const char *name, const char *spec, const QStringList &listed) {
        QTest::newRow(name) << QString::fromUtf8(spec) << listed;
    };
    row("none", "", {"ZD1", "ZD2", "ZD3"});
    // The seeded data gives ZD2 alone to this filter, among the three own live listings.
    row("provisional record", "CBImsiCar=Y", {"ZD2"});
    row("plate part", "main:OldCarNo=D3", {"ZD3"});
    row("advertised with a car code", "CBOnCarIng=Y", {"ZD1"});
    row("advertised with a model code", "CBOnCar=Y", {"ZD1"});
    row("city", "CBCity=시험시", {"ZD1", "ZD3"});
    row("city and area", "CBCity=시험시;CBArea=나구", {"ZD3"});
    // Both year bounds are inclusive. From 2021 keeps ZD2 (2021) and ZD3 (2023). To 2021 keeps ZD1
    // (2018) and ZD2.
    row("from year", "CBStrYYYY=2021", {"ZD2", "ZD3"});
    row("to year", "CBEndYYYY=2021", {"ZD1", "ZD2"});
    row("gearbox", "CBAutoGbn=수동", {"ZD2"});
    row("fuel", "CBGas=LPG", {"ZD3"});
    row("colour", "CBColor=흰색", {"ZD1", "ZD3"});
    // Mileage bounds are inclusive: 5,000 keeps ZD1 at 5000 km. 50,000 keeps ZD2 at exactly 50000
    // but not ZD3 at 50001.
    row("5,000 km or less", "CBKm=5,000 km이하", {"ZD1"});
    row("50,000 km or less", "CBKm=50,000 km이하", {"ZD1", "ZD2"});
    row("no inspection number", "CBCheckNo=Y", {"ZD2"});
    row("no photo", "CBPhotoNo=Y", {"ZD2", "ZD3"});
    row("no price", "CBDemoAmt=Y", {"ZD2"});
    row("certificate name part", "main:JesiModelName=소나", {"ZD1"});
    // Maker 77 owns car 9801, which ZD1 alone uses among own live listings; ZD3 uses 9802 of maker
    // 78.
    row("maker from the catalogue", "main:MakerCode=77", {"ZD1"});
    row("maker and car", "main:MakerCode=78;main:CarCode=9802", {"ZD3"});
    // A car not belonging to the chosen maker matches nothing, so the empty-result message is
    // expected.
    row("car of another maker", "main:MakerCode=77;main:CarCode=9802", {});
    // A car code given without a maker leaves the search unfiltered.
    row("car without a maker is ignored", "main:CarCode=9802", {"ZD1", "ZD2", "ZD3"});
    row("maker, car and model", "main:MakerCode=77;main:CarCode=9801;main:ModelCode=980101", {"ZD1"});
    row("employee", "main:EmpName=김사원", {"ZD1"});
    row("two filters", "CBColor=흰색;CBKm=5,000 km이하", {"ZD1"});
}

void TestOnCarDeJangWindow::filters()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, listed);
    QVERIFY(open());
    apply(spec);
    {
        // Scoped to the click alone; a message is expected only when no listing matches.
        MessageScript script;
        if (listed.isEmpty())
            script.expect(QStringLiteral("조회 내역이 없습니다."));
        QVERIFY(click(m_ledger, "BtnSeek"));
    }
    QCOMPARE(plates(), listed);
    // SeekCount must agree with the list, including "0" for an empty result.
    QCOMPARE(c<QLineEdit>("SeekCount")->text(), QString::number(listed.size()));
}

void TestOnCarDeJangWindow::everyDealerHidesTheAdvertisingFilter()
{
    QVERIFY(open());
    // The plate part ZD limits the all-dealers list to the test listings.
    apply(QStringLiteral("main:OldCarNo=ZD"));
    QVERIFY(c<QCheckBox>("CBOnCarIng")->isVisible());
    QVERIFY(click(m_ledger, "CBOnCarIng")); // searches: advertised with a car code
    QCOMPARE(plates(), QStringList{"ZD1"});
    // Unticking CBSangsa lists every dealer's listings, and the advertising box is hidden and
    // cleared. ZD5 and ZD6 appear, while ZD4 stays out as it is removed.
    QVERIFY(click(m_ledger, "CBSangsa"));
    QVERIFY(!c<QCheckBox>("CBOnCarIng")->isVisible());
    QVERIFY(!c<QCheckBox>("CBOnCarIng")->isChecked());
    QCOMPARE(plates(), (QStringList{"ZD1", "ZD2", "ZD3", "ZD5", "ZD6"}));
    // Ticking the box again returns to own listings, with the advertising filter no longer
    // applied.
    QVERIFY(click(m_ledger, "CBSangsa"));
    QVERIFY(c<QCheckBox>("CBOnCarIng")->isVisible());
    QCOMPARE(plates(), (QStringList{"ZD1", "ZD2", "ZD3"}));
}

void TestOnCarDeJangWindow::cancelClearsWithoutSearching()
{
    TestDealer::dealer().city = QStringLiteral("시험시");
    TestDealer::dealer().area = QStringLiteral("가구");
    QVERIFY(open());
    // Filters are set and a row selected, so Cancel has both to clear.
    apply(QStringLiteral("CBColor=흰색;CBKm=5,000 km이하;CBPhotoNo=Y;CBOnCar=Y;CBStrYYYY=2018"));
    QVERIFY(selectPlate(QStringLiteral("ZD1")));
    QCOMPARE(c<QLineEdit>("OldCarNo")->text(), QStringLiteral("ZD1"));
    QCOMPARE(c<QLineEdit>("DemoAmt")->text(), QStringLiteral("1500"));
    // Memo4 is kept from before Cancel and must read the same afterwards.
    const QString statement = c<QPlainTextEdit>("Memo4")->toPlainText();
    QVERIFY(click(m_ledger, "BtnCancel"));
    QCOMPARE(c<ComboBox>("CBColor")->currentIndex(), -1);
    QCOMPARE(c<ComboBox>("CBKm")->currentIndex(), -1);
    QCOMPARE(c<ComboBox>("CBStrYYYY")->currentIndex(), -1);
    QVERIFY(!c<QCheckBox>("CBPhotoNo")->isChecked());
    QVERIFY(!c<QCheckBox>("CBOnCar")->isChecked());
    QVERIFY(!c<QCheckBox>("CBSangsa")->isChecked());
    QVERIFY(!c<QCheckBox>("CBOnCarIng")->isVisible());
    QCOMPARE(c<QLineEdit>("OldCarNo")->text(), QString());
    QCOMPARE(c<QLineEdit>("DemoAmt")->text(), QString());
    QCOMPARE(c<QLineEdit>("SeekCount")->text(), QString());
    // The dealer's start city and area survive Cancel, while every other filter is cleared.
    QCOMPARE(c<ComboBox>("CBCity")->currentText(), QStringLiteral("시험시"));
    QCOMPARE(c<ComboBox>("CBArea")->currentText(), QStringLiteral("가구"));
    QCOMPARE(plates(), QStringList());
    // Header plus one blank row: the grid is emptied, not shrunk to the header alone.
    QCOMPARE(c<StringGrid>("SGMaster")->rowCount(), 2);
    QCOMPARE(c<QPlainTextEdit>("Memo4")->toPlainText(), statement);
}

void TestOnCarDeJangWindow::removal_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    // The answer given to the confirmation question, and whether ZD1 is then expected to be
    // removed.
    QTest::newRow("확인") << int(mrYes) << true;
    QTest::newRow("취소") << int(mrNo) << false;
}

void TestOnCarDeJangWindow::removal()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    // The client clock is pinned far from the present. A stamp near the server's NOW therefore
    // shows that the server clock wrote it.
    const ClockPin pin(QDateTime(QDate(2021, 6, 1), QTime(3, 0)));
    QVERIFY(open());
    QVERIFY(click(m_ledger, "BtnSeek"));
    QVERIFY(selectPlate(QStringLiteral("ZD1")));
    {
        MessageScript script;
        script.expect(QStringLiteral("위 매물을 삭제 하겠습니까?"), answer);
        if (removed)
            script.expect(QStringLiteral("삭제 되었습니다.."));
        QVERIFY(click(m_ledger, "BtnDelete"));
    }
    // IFNULL stops the CONCAT from turning null when LastProcess is unset, so the declined case
    // reads the type followed by a bare slash.
    const QVariant type = TestDb::scalar(
        *m_central,
        QStringLiteral("SELECT CONCAT(DemoType, '/', IFNULL(LastProcess, '')) FROM TBL_Car_DemoMaster"
                       " WHERE OldCarNo = 'ZD1'"));
    QCOMPARE(plates().contains(QStringLiteral("ZD1")), !removed);
    QCOMPARE(type.toString(),
             removed ? QStringLiteral("팔린매물/상사매물관리 삭제") : QStringLiteral("광고제시/"));
    if (removed) {
        // Stamped by the server's clock, as the saves are, whatever the client's clock says.
        QVERIFY(
            TestDb::scalar(*m_central, QStringLiteral("SELECT ABS(TIMESTAMPDIFF(SECOND, InDate, NOW())) < 60"
                                                      " FROM TBL_Car_DemoMaster WHERE OldCarNo = 'ZD1'"))
                .toBool());
    }
    // The car record is untouched.
    QCOMPARE(
        TestDb::scalar(*m_gov, QStringLiteral("SELECT State FROM TBL_JH_DemoMaster WHERE OldCarNo = 'ZD1'"
                                              " AND ShopNo = 'ZD01'"))
            .toString(),
        QStringLiteral("제시(상사)"));
    // Removal changes the type instead of deleting the row, so the all-dealers list must leave ZD1
    // out as well.
    if (removed) {
        apply(QStringLiteral("main:OldCarNo=ZD"));
        QVERIFY(click(m_ledger, "CBSangsa"));
        QVERIFY(!plates().contains(QStringLiteral("ZD1")));
    }
}

void TestOnCarDeJangWindow::otherListingsCannotBeRemoved_data()
{
    QTest::addColumn<QString>("plate");
    QTest::newRow("another dealer's") << QStringLiteral("ZD5");
    QTest::newRow("same number, another association") << QStringLiteral("ZD6");
}

void TestOnCarDeJangWindow::otherListingsCannotBeRemoved()
{
    QFETCH(QString, plate);
    QVERIFY(open());
    apply(QStringLiteral("main:OldCarNo=ZD"));
    QVERIFY(click(m_ledger, "CBSangsa"));
    QVERIFY(selectPlate(plate));
    {
        MessageScript script; // no question, no message
        QVERIFY(click(m_ledger, "BtnDelete"));
    }
    // Both listings stay listed and keep their type. ZD6 has the dealer's shop number but another
    // association, which is still not the dealer's own.
    QVERIFY(plates().contains(plate));
    QCOMPARE(TestDb::scalar(*m_central,
                            QStringLiteral("SELECT DemoType FROM TBL_Car_DemoMaster WHERE OldCarNo = :P"),
                            {{"P", plate}})
                 .toString(),
             QStringLiteral("광고제시"));
}

void TestOnCarDeJangWindow::failedRemovalLeavesTheList_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    // Removed elsewhere since the search: the update finds no live listing.
    QTest::newRow("removed elsewhere") << false << QStringLiteral("삭제시 오류 잠시후 다시 시도해 주세요..");
    // The server refuses the update: its words follow on a second line.
    QTest::newRow("refused by the server")
        << true << QStringLiteral("삭제시 오류 잠시후 다시 시도해 주세요..\r매물 잠금 중입니다.");
}

void TestOnCarDeJangWindow::failedRemovalLeavesTheList()
{
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QVERIFY(open());
    QVERIFY(click(m_ledger, "BtnSeek"));
    QVERIFY(selectPlate(QStringLiteral("ZD3")));
    const QString trigger = QStringLiteral("TR_Test_ListingLocked");
    // The guard drops the trigger on every exit, a failed check included, so a refusing trigger
    // cannot reach later tests.
    const auto dropTrigger =
        qScopeGuard([&]() { TestDb::exec(*m_central, QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger); });
    // Either way the removal fails after the search. A trigger raises SQLSTATE 45000 with its own
    // text, or ZD3 is already marked removed so no live row matches.
    if (refused)
        TestDb::exec(*m_central, QStringLiteral("CREATE TRIGGER ") + trigger +
                                     QStringLiteral(" BEFORE UPDATE ON TBL_Car_DemoMaster FOR EACH ROW"
                                                    " IF OLD.OldCarNo = 'ZD3' THEN SIGNAL SQLSTATE '45000'"
                                                    " SET MESSAGE_TEXT = '매물 잠금 중입니다.'; END IF"));
    else
        TestDb::exec(
            *m_central,
            QStringLiteral("UPDATE TBL_Car_DemoMaster SET DemoType = '팔린매물' WHERE OldCarNo = 'ZD3'"));
    {
        MessageScript script;
        script.expect(QStringLiteral("위 매물을 삭제 하겠습니까?"), mrYes);
        script.expect(message);
        QVERIFY(click(m_ledger, "BtnDelete"));
    }
    // No new search follows a failure, so ZD3 stays listed even where it was already removed.
    QCOMPARE(plates(), (QStringList{"ZD1", "ZD2", "ZD3"}));
}

void TestOnCarDeJangWindow::doubleClickOpensTheEditor_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved: searched again") << QStringLiteral("80") << true;
    QTest::newRow("closed, association 10: listing switch disabled") << QStringLiteral("10") << false;
}

void TestOnCarDeJangWindow::doubleClickOpensTheEditor()
{
    QFETCH(QString, gov);
    QFETCH(bool, saved);
    // All of ZD01's listings move to the association under test, and the dealer follows, so ZD1
    // stays the dealer's own.
    TestDb::exec(*m_central, QStringLiteral("UPDATE TBL_Car_DemoMaster SET GovNo = :G WHERE ShopNo = 'ZD01'"),
                 {{"G", gov}});
    TestDealer::dealer().govNo = gov;
    QVERIFY(open());
    QVERIFY(selectPlate(QStringLiteral("ZD1")));
    QString name, plate, sago, checkNo;
    QList<bool> ticks;
    bool listingSwitch = false;
    // Runs while the editor is modal. It reads the controls, changes rows behind the window, then
    // closes with done(1) for a save or reject otherwise.
    ModalHelper helper([&](QWidget *modal) {
        name = modal->objectName();
        plate = Controls::find(modal, QStringLiteral("OldCarNo"))->property("text").toString();
        checkNo = Controls::find(modal, QStringLiteral("CarCheckNo"))->property("text").toString();
        sago = Controls::find(modal, QStringLiteral("CBSago"))->property("checked").toBool() ? "Y" : "N";
        listingSwitch = Controls::find(modal, QStringLiteral("DemoYN"))->isEnabled();
        auto *options = modal->findChild<CheckListBox *>(QStringLiteral("CLBCarOption"));
        for (int i = 0; options && i < options->count(); ++i)
            ticks << options->isChecked(i);
        // Changed meanwhile: a search after the editor shows the third listing first; the editor's
        // own save (as the procedure does it) changes the price and the advert.
        TestDb::exec(
            *m_central,
            QStringLiteral("UPDATE TBL_Car_DemoMaster SET DemoDay = '20990101' WHERE OldCarNo = 'ZD3'"));
        if (saved)
            TestDb::exec(*m_central, QStringLiteral("UPDATE TBL_Car_DemoMaster SET DemoAmt = 1777,"
                                                    " LineDemo = '새 한줄' WHERE OldCarNo = 'ZD1'"));
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (saved)
            dialog->done(1);
        else
            dialog->reject();
    });
    auto *grid = c<StringGrid>("SGMaster");
    // Emitted on the row selectPlate made current.
    emit grid->cellDoubleClicked(TFrmOnCarDeJang::ColOldCarNo, grid->row());
    QVERIFY(helper.ran());
    QCOMPARE(name, QStringLiteral("FrmOnCarIn"));
    QCOMPARE(plate, QStringLiteral("ZD1"));
    QCOMPARE(checkNo, QStringLiteral("C1"));
    QCOMPARE(sago, QStringLiteral("Y"));
    // The listing switch is disabled only for association 10.
    QCOMPARE(listingSwitch, gov != QLatin1String("10"));
    // "1" in the first position: the first option (code "001") ticked, the second (code "2") not.
    QCOMPARE(ticks.mid(0, 2), (QList<bool>{true, false}));
    // ZD3's DemoDay was pushed far ahead, so it heads the list only if the window searched again
    // after the save; a rejected editor leaves the old order.
    QCOMPARE(plates().first(), saved ? QStringLiteral("ZD3") : QStringLiteral("ZD1"));
    // The edited listing stays selected and the detail group shows it as saved.
    QCOMPARE(grid->cells(TFrmOnCarDeJang::ColOldCarNo, grid->row()), QStringLiteral("ZD1"));
    if (saved) {
        QCOMPARE(c<QPlainTextEdit>("LineDemo")->toPlainText(), QStringLiteral("새 한줄"));
        // Commas are removed because the price may be grouped; contains allows surrounding text.
        QVERIFY(c<QLineEdit>("DemoAmt")->text().remove(QLatin1Char(',')).contains(QStringLiteral("1777")));
    }
}

void TestOnCarDeJangWindow::doubleClickOpensNothing_data()
{
    QTest::addColumn<QString>("plate");
    QTest::newRow("another dealer's") << QStringLiteral("ZD5");
    QTest::newRow("same number, another association") << QStringLiteral("ZD6");
    QTest::newRow("own listing without a car record") << QStringLiteral("ZD3");
}

void TestOnCarDeJangWindow::doubleClickOpensNothing()
{
    QFETCH(QString, plate);
    QVERIFY(open());
    apply(QStringLiteral("main:OldCarNo=ZD"));
    QVERIFY(click(m_ledger, "CBSangsa"));
    QVERIFY(selectPlate(plate));
    // Closes any dialog that does open, so the test cannot block; ran() tells whether one opened.
    ModalHelper helper([](QWidget *modal) { modal->close(); });
    auto *grid = c<StringGrid>("SGMaster");
    emit grid->cellDoubleClicked(TFrmOnCarDeJang::ColOldCarNo, grid->row());
    QVERIFY(!helper.ran());
    // Also checks that no editor was left as a child of the ledger.
    QVERIFY(!m_ledger->findChild<QDialog *>(QStringLiteral("FrmOnCarIn")));
}

void TestOnCarDeJangWindow::listReport()
{
    ReportRecorder recorder;
    // The area appears in parentheses after the shop name on the report.
    TestDealer::dealer().area = QStringLiteral("강서구");
    QVERIFY(open());
    QVERIFY(click(m_ledger, "BtnSeek"));
    // Changed since the search: the print runs the kept statement again.
    TestDb::exec(*m_central,
                 QStringLiteral("UPDATE TBL_Car_DemoMaster SET Km = 123456 WHERE OldCarNo = 'ZD2'"));
    // N1 prints the current list.
    QVERIFY(triggerAction(m_ledger, "N1"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &list = OnlyReport(recorder.reports);
    QCOMPARE(list.name, QStringLiteral("RepList"));
    QCOMPARE(PrintedTexts(list, QStringLiteral("Title")), QStringList{QStringLiteral("조회 매물 리스트")});
    QCOMPARE(PrintedTexts(list, QStringLiteral("ShopName")), QStringList{QStringLiteral("시험상사(강서구)")});
    QCOMPARE(PrintedTexts(list, QStringLiteral("Total")), QStringList{QStringLiteral("총 조회매물댓수 : 3")});
    // Rows follow the grid's order, ZD1, ZD2, ZD3.
    QCOMPARE(PrintedTexts(list, QStringLiteral("BArea")), (QStringList{"가구", "다구", "나구"}));
    QCOMPARE(PrintedTexts(list, QStringLiteral("BFirstDay")),
             (QStringList{"2018-03-01", "2021-03-01", "2023-03-01"}));
    // A zero price prints as "0", and other amounts are grouped with commas.
    QCOMPARE(PrintedTexts(list, QStringLiteral("BDemoAmt")), (QStringList{"1,500", "0", "2,000"}));
    // ZD2's 123,456 comes from the update made after the search, which shows that the kept
    // statement was run again.
    QCOMPARE(PrintedTexts(list, QStringLiteral("BKm")), (QStringList{"5,000", "123,456", "50,001"}));
    QCOMPARE(PrintedTexts(list, QStringLiteral("BModelGrade")).first(), QStringLiteral("시험모델 고급"));
    QCOMPARE(PrintedTexts(list, QStringLiteral("BSagoMemo")).first(), QStringLiteral("무사고"));
    QVERIFY(PrintedTexts(list, QStringLiteral("PrintDate")).first().startsWith(QStringLiteral("인쇄:")));
    QVERIFY(PrintedTexts(list, QStringLiteral("PageNo")).first().startsWith(QStringLiteral("페이지:1")));
    // Either no printer is named or no print dialog is shown, so printing never waits for a user.
    QVERIFY(recorder.options.first().printerName.isEmpty() || !recorder.options.first().showPrintDialog);
}

namespace {
// Pipes the first worksheet's XML out of an xlsx file with unzip -p. The result is empty when
// unzip cannot start or writes nothing.
QByteArray sheetXml(const QString &file)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    // waitForFinished uses Qt's default timeout of 30 seconds.
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}
} // namespace

void TestOnCarDeJangWindow::exportLeavesOutHiddenColumns()
{
    Desktop::Recorder desktop;
    QVERIFY(open());
    QVERIFY(triggerAction(m_ledger, "EXCEL1"));
    QCOMPARE(desktop.files().size(), 1);
    const QString strings = QString::fromUtf8(sheetXml(desktop.files().first()));
    // An empty result means unzip produced nothing; the file name is printed for diagnosis.
    QVERIFY2(!strings.isEmpty(), qPrintable(desktop.files().first()));
    // Titles of visible columns and one plate must be present, and titles of hidden columns must
    // be absent.
    for (const char *shown : {"사진", "차량번호", "광고여부", "Opt", "ZD1"})
        QVERIFY2(strings.contains(QString::fromUtf8(shown)), shown);
    for (const char *hidden : {"압류건수", "CarCode", "GoodNo", "LineMemo", "GovNo"})
        QVERIFY2(!strings.contains(QString::fromUtf8(hidden)), hidden);
    // Reached only when every check passed, since a failed QVERIFY2 returns before this line.
    QFile::remove(desktop.files().first());
}

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order.
QTEST_MAIN(TestOnCarDeJangWindow)
#include "tst_oncardejangwin.moc"
