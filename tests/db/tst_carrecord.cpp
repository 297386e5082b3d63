/*
 * Runs the car record's stored procedures on a live MySQL server as Qt tests. The calls go through
 * the association account's connection, binding parameters the way the client windows bind them,
 * and an administrator connection sets up, counts and inspects rows. init clears and re-registers
 * the two test dealers before every test row and pins the association session's clock;
 * initTestCase reads the server's date once for later comparisons. Helpers such as intake, sell,
 * transfer, giveBack and editUnchanged each wrap one procedure call, and makeCar chains them to
 * bring a car into a named state. The tests then check state transitions, column mapping, the
 * duplicate-plate rule in every spelling, locking under concurrency, rollback of failed or killed
 * calls, numbering, and the accounts' rights.
 */
#include "data/SqlQuery.h"
#include "lib/Plates.h"
#include "support/CarRecordCalls.h"
#include "support/PlateSpellings.h"
#include "support/TestDb.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>

// The car record's procedures on the real server, called through the association account as the
// windows call them. Dealers "ZC01"/"ZC02" of VXDATA belong to this test and are cleared per test.
namespace {
// The association code sent as GovNo by the helpers and used in ledger reads; init registers both
// test dealers under it.
const QString kGov = QStringLiteral("80");
// The dealer most cases act as; giveBack and several direct reads hard-code it, so a car taken in
// at the other dealer needs care with those helpers.
const QString kShop = QStringLiteral("ZC01");
// A second dealer of the same association, used where a rule crosses dealers: a plate presented
// elsewhere, numbering counted per dealer, edits and plate events refused on another dealer's car.
const QString kOtherShop = QStringLiteral("ZC02");
// The server's today (initTestCase): the procedures take it from the server's clock, whatever the
// connection's, which init pins to kPinnedNow for the rows the account writes itself.
QString kToday;
// Parsed back in usageLogTakesValuesInColumnOrder with the format yyyy-MM-dd HH:mm:ss, so the text
// must keep that form or the comparison fails.
const QString kPinnedNow = QStringLiteral("2025-03-14 10:00:00");

// Parameter lists in call order, as the windows bind them.
const QStringList kSaleCustomSave = {"GovNo",     "ShopNo",  "ShowEmpNo", "CustomNo", "CustomName",
                                     "CustomGbn", "JuminNo", "Tel",       "Zip",      "ZipAddr",
                                     "Addr",      "LawCode", "DealType"};
// Besides giving the edit procedure's order, this list drives editValuesFromRecord (one value per
// name, taken from the record) and masterSaveRoundTrips (a distinct value per name, keyed by its
// index). Names prefixed Old mostly carry the purchase row of a bought car, and RowVersion is the
// value the save checks and counts up.
const QStringList kMasterSaveNew = {"BaseNo",
                                    "GoodNo",
                                    "GovNo",
                                    "ShopNo",
                                    "OldCarNo",
                                    "State",
                                    "ShowEmpNo",
                                    "ShowEmpName",
                                    "DemoNo",
                                    "CarKind",
                                    "JesiModelCode",
                                    "JesiModelName",
                                    "CarCode",
                                    "CarName",
                                    "ModelCode",
                                    "OldModelCode",
                                    "ModelName",
                                    "GradeCode",
                                    "GradeName",
                                    "YYMM",
                                    "Color",
                                    "FrameNo",
                                    "CheckStartDay",
                                    "CheckEndDay",
                                    "FirstDay",
                                    "SaleEmpNo",
                                    "SaleNo",
                                    "SaleCustomerNo",
                                    "SaleName",
                                    "SaleCustomerGbn",
                                    "SaleJumin",
                                    "SaleTel",
                                    "SaleZip",
                                    "SaleZipAddr",
                                    "SaleAddr",
                                    "BuyCustomerNo",
                                    "ShowAmt",
                                    "ExpAmt",
                                    "CarType",
                                    "EnginType",
                                    "Gas",
                                    "AutoGbn",
                                    "Km",
                                    "Numcc",
                                    "BackTax",
                                    "PenalTax",
                                    "Debit",
                                    "Credit",
                                    "InsureCompany",
                                    "InsureEndDay",
                                    "SagoMemo",
                                    "JesiBigo",
                                    "CarCheckNo",
                                    "CarCheckDay",
                                    "ConNo",
                                    "DemoYN",
                                    "NewCarNo",
                                    "SaleAmt",
                                    "SaleCommi",
                                    "BuyCommi",
                                    "ManageAmt",
                                    "RegiDay",
                                    "RegiType",
                                    "RegiGbn",
                                    "RegiCommi",
                                    "RegiAmt",
                                    "OutShopNo",
                                    "OutShopName",
                                    "OutEmpNo",
                                    "OutEmpName",
                                    "OutSaleInfo",
                                    "TotInsureCompany",
                                    "TotInsureNo",
                                    "TotInsureStartDay",
                                    "TotInsureEndDay",
                                    "CapitalCompany",
                                    "CapitalAmt",
                                    "CardCompany",
                                    "CardAmt",
                                    "ConDay",
                                    "ConPay",
                                    "MidDay",
                                    "MidPay",
                                    "LastDay",
                                    "LastPay",
                                    "SpcInfo",
                                    "BuyName",
                                    "BuyCustomerGbn",
                                    "BuyJumin",
                                    "BuyZip",
                                    "BuyZipAddr",
                                    "BuyAddr",
                                    "BuyTel",
                                    "SaleEmpName",
                                    "SalePayGbn",
                                    "OwnMoveDay",
                                    "OwnMoveName",
                                    "AttachCnt",
                                    "MortgageCnt",
                                    "TaxGbn",
                                    "OldGoodNo",
                                    "OldShowAmt",
                                    "OldSaleAmt",
                                    "OldSaleCustomerNo",
                                    "OldSaleName",
                                    "OldSaleCustomerGbn",
                                    "OldSaleJumin",
                                    "OldSaleTel",
                                    "OldSaleZip",
                                    "OldSaleZipAddr",
                                    "OldSaleAddr",
                                    "OldConDay",
                                    "OldConPay",
                                    "OldMidDay",
                                    "OldMidPay",
                                    "OldLastDay",
                                    "OldLastPay",
                                    "OldSpcInfo",
                                    "OldOwnMoveDay",
                                    "OldOwnMoveName",
                                    "OldAttachCnt",
                                    "OldMortgageCnt",
                                    "SaleGbn",
                                    "Old_OldCarNo",
                                    "Old_GoodNo",
                                    "OldSaleDay",
                                    "OldSaleNo",
                                    "OldConNo",
                                    "ShowDay",
                                    "OldShowDay",
                                    "SaleDay",
                                    "OldRegiDay",
                                    "OldSaleLawCode",
                                    "SaleLawCode",
                                    "BuyLawCode",
                                    "RowVersion"};
// Parameters of the plate event save; plateEvents sends every name, including an empty InDay.
const QStringList kCarPlateSave = {"GoodNo",   "BaseNo",      "ShopNo",  "ShopName", "PermitNo",
                                   "Zip",      "ZipAddr",     "Addr",    "TopName",  "TopJuminNo",
                                   "PlateGbn", "PlateDetail", "EmpName", "InDay"};
// Spellings such as Regiday must stay as the server names them: signatures compares this list with
// the procedure's parameter names exactly.
const QStringList kSaleMoveSave = {"OldGoodNo", "GoodNo",    "SaleNo",  "OldCarNo", "NewCarNo", "Regiday",
                                   "RegiAmt",   "RegiCommi", "RegiMan", "RegiGbn",  "SpcInfo",  "RegiType",
                                   "SaleGbn",   "DemoNo",    "GovNo",   "BaseNo",   "ComName",  "ShopNo"};
// Gbn carries the state the window saw; returnReportsTheComplex shows a return whose seen state no
// longer holds is refused.
const QStringList kReturnSave = {"GovNo",     "BaseNo",     "GoodNo", "DemoNo",
                                 "ReturnGbn", "ReturnBigo", "Gbn",    "ShopNo"};
// Parameters of the listing editor, which listingEditor and otherAssociationsListingUntouched
// exercise.
const QStringList kOnCarInSave = {
    "GovNo",         "ShopNo",    "BaseNo",      "GoodNo",     "DemoNo",    "EmpNo",           "EmpName",
    "JesiModelCode", "CarCode",   "CarName",     "ModelCode",  "ModelName", "GradeCode",       "GradeName",
    "AutoGbn",       "Gas",       "Color",       "YYMM",       "Km",        "DemoAmt",         "CarCheckNo",
    "SagoMemo",      "AttachCnt", "MortgageCnt", "ArrearBigo", "CarOption", "CarDetailOption", "DemoYN",
    "Numcc",         "State",     "LineDemo"};
// The contract-number check takes the dealer as ShopCode, not ShopNo.
const QStringList kConNoCheck = {"ShopCode", "ConNo"};
// Spellings such as BankOnwer and Inday are the server's own; signatures would fail on any
// correction here.
const QStringList kPointSave = {"ShopNo", "AmtGbn", "Point",    "PrgGbn",    "InAmt",  "Bigo",
                                "InGbn",  "Inday",  "BankName", "BankOnwer", "BankNo", "OldCarNo"};
// Parameters of the register-row procedure; its result is read by column name (GoodNo, BaseNo,
// DemoNo) rather than by position.
const QStringList kWonbuGoDemoMaster1 = {
    "GovNo",   "ShopNo",   "OldCarNo",      "ShowEmpNo",   "ShowEmpName", "CarKind", "JesiModelName",
    "Color",   "FrameNo",  "CheckStartDay", "CheckEndDay", "FirstDay",    "Km",      "YY",
    "CarType", "EnginType"};

// The numbers that identify one car record as the procedures hand them back; intake, wonbu and
// makeCar fill it, and the action helpers send these numbers back to the server.
struct Car
{
    // The record's key in TBL_JH_DemoMaster and the V_SaleShop view; zero names no record, which
    // refusedIntakeLeavesNoRows relies on for its transfer of a missing record.
    int goodNo = 0;
    // The dealer's ledger number; it is shared by the purchase row and the dealer's own row of a
    // bought car, which is how the tests find both rows.
    int baseNo = 0;
    // The number of the car's row in the central listing table that listing() reads.
    int demoNo = 0;
    // Non-zero only for the dealer's row of a bought car; transfer and editValuesFromRecord switch
    // to the bought-car values on it.
    int oldGoodNo = 0; // the purchase row of a bought car
};

// Binds every entry of binds by name, opens the query and returns the first row as column name to
// value. With no matching row the hash is empty, so callers' value() calls give invalid variants
// that read as empty text or 0.
QVariantHash readRow(SqlConnection &c, const QString &sql, const QVariantHash &binds)
{
    SqlQuery q(&c);
    q.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QVariantHash row;
    // Only the query's current row, the first, is copied; any further matching rows are ignored.
    if (!q.isEmpty()) {
        const QStringList names = q.fieldNames();
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), q.value(i));
    }
    return row;
}

// Runs a call and returns the refusal, if any.
std::optional<SqlError> refusal(const std::function<void()> &call)
{
    // Only SqlError is turned into a result; any other exception thrown by the call passes through
    // to the test.
    try {
        call();
    } catch (const SqlError &e) {
        return e;
    }
    return std::nullopt;
}
} // namespace

// Each private slot is one test function or its _data table; Qt runs initTestCase once, then init
// and cleanup around every test function and every data row of it.
class TestCarRecord : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole suite when no server is reachable and opens the two connections the helpers
    // share.
    void initTestCase();
    // Brings the server to a known state before each row: the test dealers' rows cleared and the
    // dealers registered again.
    void init();
    // Also called at the start of init, so rows left by an aborted earlier run are gone before a
    // test starts.
    void cleanup();

    void signatures_data();
    void signatures();
    void transitions_data();
    void transitions();
    void boughtCarLife();
    void valuesLandInTheirColumns_data();
    void valuesLandInTheirColumns();
    void usageLogTakesValuesInColumnOrder();
    void intakeListsTheCar_data();
    void intakeListsTheCar();
    void registerRowIsCompletedInPlace();
    void presentedPlateRefused_data();
    void presentedPlateRefused();
    void presentedPlateInAnySpelling_data();
    void presentedPlateInAnySpelling();
    void everyPlateWriterKeepsThePresentedRule();
    void parallelIntakesOfOnePlate();
    void intakeWaitsOnlyForItsOwnPlate_data();
    void intakeWaitsOnlyForItsOwnPlate();
    void plateCharacters_data();
    void plateCharacters();
    void refusedIntakeLeavesNoRows_data();
    void refusedIntakeLeavesNoRows();
    void intakeCommitsOnce();
    void masterSaveRoundTrips_data();
    void masterSaveRoundTrips();
    void staleEditRefused();
    void failedPurchaseLeavesNoPartialRows();
    void droppedConnectionLeavesNoPartialRows();
    void concurrentIntakesGetDistinctNumbers();
    void concurrentBookingsKeepTheBalance();
    void salesAreNumberedPerYear();
    void returnReportsTheComplex();
    void conNoCheck_data();
    void conNoCheck();
    void pointBookings_data();
    void pointBookings();
    void customerSave();
    void plateEvents_data();
    void plateEvents();
    void listingEditor();
    void contractNumberTaken_data();
    void contractNumberTaken();
    void unknownDealerRefused_data();
    void unknownDealerRefused();
    void innerProceduresRefused_data();
    void innerProceduresRefused();
    void accountRights_data();
    void accountRights();
    void otherAssociationsListingUntouched();

private:
    // overrides replaces fields of the default intake values; c lets a thread call through a
    // connection of its own instead of m_gov.
    Car intake(const QVariantHash &overrides = {}, SqlConnection *c = nullptr);
    // Creates a register row (state 원부) with a fixed plate and frame number.
    Car wonbu();
    // The sale values for a car, sold by the dealer its record names, with overrides applied last.
    QVariantHash saleValues(const Car &car, const QString &buyGbn, const QVariantHash &overrides = {});
    void sell(const Car &car, const QString &buyGbn, const QVariantHash &overrides = {});
    void transfer(const Car &car, const QString &newCarNo = QStringLiteral("34나5678"));
    void giveBack(const Car &car, const QString &seenState);
    void editUnchanged(const Car &car);
    // Reaches a state only through the procedures, so a transition test starts from rows those
    // procedures actually produce.
    Car makeCar(const QString &state);
    // Reads the car's row from the V_SaleShop view through the association account.
    QVariantHash record(int goodNo);
    // Reads a row of the central listing table by its listing number.
    QVariantHash listing(int demoNo);
    QVariantHash editValuesFromRecord(const Car &car);
    // Runs a scalar count as the administrator; the association account may not read every table
    // counted here.
    int count(const QString &sql, const QVariantHash &binds);
    // A plate presented (or sold and not reported) by two records of the test's dealers; empty: none.
    QString platePresentedTwice();

    // Administrator connection: setup, cleanup, counts, information_schema queries and the direct
    // updates that force a record into a case.
    std::unique_ptr<SqlConnection> m_admin;
    // The association account the client windows use; every procedure call under test goes through
    // it unless a test opens its own connections.
    std::unique_ptr<SqlConnection> m_gov;
    // Atomic because concurrent tests call intake from several threads at once; it is never reset,
    // so the default plates keep rising across the whole run.
    std::atomic<int> m_plates{0}; // intakes without a plate of their own get one each
};

// Reads the server's date rather than the client's, since the procedures stamp days from the
// server clock.
void TestCarRecord::initTestCase()
{
    QString why;
    // A skip in initTestCase skips every test function of the class, and m_admin stays null, which
    // cleanup checks.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    m_gov = TestDb::association(QStringLiteral("vxshop"));
    // Formatted yyyyMMdd, the form the day columns (ShowDay, SaleDay, RegiDay, ReturnDay, InDay)
    // are compared in.
    kToday = TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')")).toString();
}

// Order matters: rows are cleared first, then the clock is pinned, then the dealers are added, so
// each test starts with no records, counters or points for them.
void TestCarRecord::init()
{
    cleanup();
    // SET timestamp pins NOW() for m_gov's session only; the procedures read the server clock,
    // which is why kToday and not this value is compared with their days.
    TestDb::exec(*m_gov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:Now)"), {{"Now", kPinnedNow}});
    // Both test dealers are re-created so refusals for an unknown dealer come only from ZC99,
    // which is never added.
    for (const QString &shop : {kShop, kOtherShop})
        AddIntakeDealer(*m_admin, kGov, shop, QStringLiteral("시험상사") + shop);
}

void TestCarRecord::cleanup()
{
    // When initTestCase skipped, no connection exists and there is nothing to clear.
    if (!m_admin)
        return;
    // The pattern ZC% also covers ZC99, the unknown dealer some tests send, so anything a refused
    // call might leave for it is removed too.
    TestDb::removeDealerRows(*m_admin, {.like = QStringLiteral("ZC%")});
}

// Builds the default intake values with a fresh plate, lets overrides replace any field (shop,
// plate, Gbn and so on), calls the intake procedure with the OUT variable @NewGoodNo and reads the
// good, listing and ledger numbers from the first three values of the returned query, in that
// order.
Car TestCarRecord::intake(const QVariantHash &overrides, SqlConnection *c)
{
    // The counter is taken even when an override replaces OldCarNo. Worked example: the third
    // intake of the run gets 12가3458, from 3456 + 2.
    QVariantHash v = IntakeValues(kGov, kShop, QStringLiteral("12가%1").arg(3456 + m_plates++),
                                  QStringLiteral("KMHE341DBLA000001"));
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        v[it.key()] = it.value();
    // Without an explicit connection the shared association connection is used; the threaded tests
    // pass their own, since one connection cannot run two calls at once.
    SqlQuery q = CallByNames(c ? *c : *m_gov, QStringLiteral("SP_JH_JesiNew"), kJesiNew, v,
                             QStringLiteral("@NewGoodNo"));
    Car car;
    car.goodNo = q.value(0).toInt();
    car.demoNo = q.value(1).toInt();
    car.baseNo = q.value(2).toInt();
    return car;
}

// Sends only the fields the register-row procedure needs; every call uses the same plate 56다7890,
// which is allowed because a register row does not count as a presentation.
Car TestCarRecord::wonbu()
{
    const QVariantHash v = {{"GovNo", kGov},
                            {"ShopNo", kShop},
                            {"OldCarNo", QStringLiteral("56다7890")},
                            {"ShowEmpNo", QStringLiteral("7")},
                            {"ShowEmpName", QStringLiteral("김사원")},
                            {"CarKind", QStringLiteral("승용")},
                            {"JesiModelName", QStringLiteral("그랜저 IG")},
                            {"Color", QStringLiteral("검정")},
                            {"FrameNo", QStringLiteral("KMHF141DBLA000002")},
                            {"CheckStartDay", QStringLiteral("20240101")},
                            {"CheckEndDay", QStringLiteral("20251231")},
                            {"FirstDay", QStringLiteral("20190505")},
                            {"Km", 12345},
                            {"YY", QStringLiteral("2019")},
                            {"CarType", QStringLiteral("IG-1")},
                            {"EnginType", QStringLiteral("G3")}};
    // The result is read by column name, so a change in the procedure's column order does not
    // affect this helper.
    SqlQuery q = CallByNames(*m_gov, QStringLiteral("SP_JH_WonbuGoDemoMaster1"), kWonbuGoDemoMaster1, v);
    Car car;
    car.goodNo = q.value(QStringLiteral("GoodNo")).toInt();
    car.baseNo = q.value(QStringLiteral("BaseNo")).toInt();
    car.demoNo = q.value(QStringLiteral("DemoNo")).toInt();
    return car;
}

// The dealer is taken from the record, so a car taken in at kOtherShop is sold by kOtherShop and
// not by kShop.
QVariantHash TestCarRecord::saleValues(const Car &car, const QString &buyGbn, const QVariantHash &overrides)
{
    // The car's own dealer sells it.
    const QString shop = record(car.goodNo).value("ShopNo").toString();
    // SaleValues provides the defaults, with today as the sale day; overrides are applied after
    // it, so a test can replace any field, ConNo for example.
    QVariantHash v = SaleValues(kGov, shop, car.baseNo, car.goodNo, car.demoNo, buyGbn, kToday);
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        v[it.key()] = it.value();
    return v;
}

// Any refusal propagates as SqlError; tests that expect one wrap the call in refusal.
void TestCarRecord::sell(const Car &car, const QString &buyGbn, const QVariantHash &overrides)
{
    CallByNames(*m_gov, QStringLiteral("SP_JH_SaleSaveNew"), kSaleSaveNew,
                saleValues(car, buyGbn, overrides));
}

// Reads the record first so the call carries the sale number, current plate, SaleGbn and dealer
// the window would show. For a bought car (oldGoodNo set) OldGoodNo names the purchase row;
// otherwise it is sent empty.
void TestCarRecord::transfer(const Car &car, const QString &newCarNo)
{
    const QVariantHash r = record(car.goodNo);
    // newCarNo becomes the car's plate: boughtCarLife sees the dealer's row take it as OldCarNo,
    // and the plate tests use it to present a taken plate.
    const QVariantHash v = {{"OldGoodNo", car.oldGoodNo ? QString::number(car.oldGoodNo) : QString()},
                            {"GoodNo", QString::number(car.goodNo)},
                            {"SaleNo", r.value("SaleNo").toString()},
                            {"OldCarNo", r.value("OldCarNo")},
                            {"NewCarNo", newCarNo},
                            {"Regiday", kToday},
                            {"RegiAmt", QStringLiteral("350000")},
                            {"RegiCommi", QStringLiteral("50000")},
                            {"RegiMan", QStringLiteral("김사원")},
                            {"RegiGbn", QStringLiteral("등록대행")},
                            {"RegiType", QStringLiteral("매매")},
                            {"SaleGbn", r.value("SaleGbn")},
                            {"DemoNo", QString::number(car.demoNo)},
                            {"GovNo", kGov},
                            {"BaseNo", QString::number(car.baseNo)},
                            {"ComName", QStringLiteral("PC-01")},
                            {"ShopNo", r.value("ShopNo")}};
    CallByNames(*m_gov, QStringLiteral("SP_JH_SaleMoveSave"), kSaleMoveSave, v);
}

// seenState goes out as Gbn, the state the caller believes the car is in; the procedure refuses
// when the record no longer holds it.
void TestCarRecord::giveBack(const Car &car, const QString &seenState)
{
    const QVariantHash v = {{"GovNo", kGov},
                            {"BaseNo", QString::number(car.baseNo)},
                            {"GoodNo", QString::number(car.goodNo)},
                            {"DemoNo", QString::number(car.demoNo)},
                            {"ReturnGbn", QStringLiteral("계약취소")},
                            {"ReturnBigo", QStringLiteral("계약취소")},
                            {"Gbn", seenState},
                            {"ShopNo", kShop}};
    // The shop is kShop in every call, so a car of the other dealer cannot be returned through
    // this helper.
    CallByNames(*m_gov, QStringLiteral("SP_JH_ReturnSave"), kReturnSave, v);
}

QVariantHash TestCarRecord::record(int goodNo)
{
    // Empty hash when no record has this number, for example after a refused intake.
    return readRow(*m_gov, QStringLiteral("SELECT * FROM V_SaleShop WHERE GoodNo = :G"), {{"G", goodNo}});
}

QVariantHash TestCarRecord::listing(int demoNo)
{
    // The listing lives in a separate schema from the records; intake and sale update it alongside
    // the record.
    return readRow(*m_gov, QStringLiteral("SELECT * FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = :D"),
                   {{"D", demoNo}});
}

int TestCarRecord::count(const QString &sql, const QVariantHash &binds)
{
    // As the administrator: the lock rows and counters are the procedures' own.
    return TestDb::scalar(*m_admin, sql, binds).toInt();
}

// The edit window's values: the record, and for a bought car the purchase row under the "Old" names
// (with the transfer into the dealer's name shown while the dealer's row has no SaleNo).
QVariantHash TestCarRecord::editValuesFromRecord(const Car &car)
{
    // Every parameter of the edit is filled from the record by name; a column the view lacks or a
    // NULL is sent as an empty string, the way the window shows an empty field.
    const QVariantHash r = record(car.goodNo);
    QVariantHash v;
    for (const QString &n : kMasterSaveNew)
        v[n] = r.contains(n) && !r.value(n).isNull() ? r.value(n).toString() : QString();
    // Cleared so a car that is not bought sends no purchase-row number, whatever the view holds
    // under these names.
    v[QStringLiteral("OldGoodNo")] = QString();
    v[QStringLiteral("Old_GoodNo")] = QString();
    // Only a bought car carries a purchase row; its values go out under the Old names that the
    // edit writes back to that row.
    if (car.oldGoodNo) {
        const QVariantHash p = record(car.oldGoodNo);
        // param is the edit's parameter name, column the purchase row's column; the values are
        // sent as text like the rest.
        const auto old = [&](const char *param, const char *column) {
            v[QLatin1String(param)] = p.value(QLatin1String(column)).toString();
        };
        old("OldGoodNo", "GoodNo");
        old("Old_GoodNo", "GoodNo");
        old("OldShowAmt", "ShowAmt");
        old("OldSaleAmt", "SaleAmt");
        old("OldSaleCustomerNo", "SaleCustomerNo");
        old("OldSaleName", "SaleName");
        old("OldSaleCustomerGbn", "SaleCustomerGbn");
        old("OldSaleJumin", "SaleJumin");
        old("OldSaleTel", "SaleTel");
        old("OldSaleZip", "SaleZip");
        old("OldSaleZipAddr", "SaleZipAddr");
        old("OldSaleAddr", "SaleAddr");
        old("OldConDay", "ConDay");
        old("OldConPay", "ConPay");
        old("OldMidDay", "MidDay");
        old("OldMidPay", "MidPay");
        old("OldLastDay", "LastDay");
        old("OldLastPay", "LastPay");
        old("OldSpcInfo", "SpcInfo");
        old("OldOwnMoveDay", "OwnMoveDay");
        old("OldOwnMoveName", "OwnMoveName");
        old("OldAttachCnt", "AttachCnt");
        old("OldMortgageCnt", "MortgageCnt");
        // Old_OldCarNo carries the purchase row's plate, while OldCarNo, without the prefix, keeps
        // the dealer row's own plate from the loop above.
        old("Old_OldCarNo", "OldCarNo");
        old("OldSaleDay", "SaleDay");
        old("OldSaleNo", "SaleNo");
        old("OldConNo", "ConNo");
        old("OldShowDay", "ShowDay");
        old("OldRegiDay", "RegiDay");
        old("OldSaleLawCode", "SaleLawCode");
        // Before the dealer resells the car, its row has no SaleNo and the transfer into the
        // dealer's name sits on the purchase row, so these seven fields are shown from there under
        // their own names.
        if (r.value("SaleNo").isNull()) {
            for (const char *c :
                 {"RegiDay", "NewCarNo", "RegiAmt", "RegiCommi", "RegiGbn", "TaxGbn", "RegiType"})
                old(c, c);
        }
    }
    return v;
}

void TestCarRecord::editUnchanged(const Car &car)
{
    // Saves exactly what editValuesFromRecord loaded, so the only change a caller can see is what
    // the server itself does on save, such as the RowVersion count.
    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, editValuesFromRecord(car));
}

// A car in the given state, reached through the procedures themselves.
Car TestCarRecord::makeCar(const QString &state)
{
    // A register row is made directly; only the register-row procedure creates one.
    if (state == QStringLiteral("원부"))
        return wonbu();
    // A dealer-owned presentation: SaleGbn 상사 with customer number -1, the same value the dealer
    // purchase writes as BuyCustomerNo in boughtCarLife.
    if (state == QStringLiteral("제시(상사)"))
        return intake({{"SaleGbn", QStringLiteral("상사")}, {"SaleCustomerNo", -1}});
    // Every other state starts from a consigned intake, which is also returned as it is for
    // 제시(고객).
    Car car = intake();
    if (state == QStringLiteral("제시(고객)"))
        return car;
    // Returned from a plain presentation, passing the state the car is in so the procedure accepts
    // it.
    if (state == QStringLiteral("반환")) {
        giveBack(car, QStringLiteral("제시(고객)"));
        return car;
    }
    // A dealer purchase leaves two rows: the consigned row becomes 상사매입 and a new dealer row in
    // 미이전 holds the car.
    if (state == QStringLiteral("상사매입") || state == QStringLiteral("미이전(상사)")) {
        sell(car, QStringLiteral("상사"));
        // The new dealer row is found by dealer, shared ledger number and state 미이전; the consigned
        // row is 상사매입 by now, so only the new row matches.
        const int dealerRow =
            TestDb::scalar(
                *m_gov,
                QStringLiteral("SELECT GoodNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B "
                               "AND State = '미이전'"),
                {{"S", kShop}, {"B", car.baseNo}})
                .toInt();
        if (state == QStringLiteral("상사매입"))
            return car;
        // For 미이전(상사) the car is the dealer's row, with oldGoodNo pointing at the purchase row.
        return Car{dealerRow, car.baseNo, car.demoNo, car.goodNo};
    }
    // Any other name ends as a sale to a customer, which leaves 미이전; for 매도 the transfer follows.
    // An unknown state string therefore gives a 미이전 car.
    sell(car, QStringLiteral("고객"));
    if (state == QStringLiteral("매도"))
        transfer(car);
    return car;
}

// outParam names an OUT parameter expected after the listed IN parameters; only the intake has
// one.
void TestCarRecord::signatures_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("outParam");
    QTest::newRow("intake") << "SP_JH_JesiNew" << kJesiNew << "NewGoodNo";
    QTest::newRow("customer") << "SP_JH_SaleCustomSave" << kSaleCustomSave << "";
    QTest::newRow("record edit") << "SP_JH_MasterSaveNew" << kMasterSaveNew << "";
    QTest::newRow("plate") << "SP_JH_CarPlateSave" << kCarPlateSave << "";
    QTest::newRow("transfer") << "SP_JH_SaleMoveSave" << kSaleMoveSave << "";
    QTest::newRow("return") << "SP_JH_ReturnSave" << kReturnSave << "";
    QTest::newRow("listing editor") << "SP_JH_OnCarInSave" << kOnCarInSave << "";
    QTest::newRow("contract number") << "SP_JH_ConNoCheck" << kConNoCheck << "";
    QTest::newRow("sale") << "SP_JH_SaleSaveNew" << kSaleSaveNew << "";
    QTest::newRow("points") << "SP_JH_PointSave" << kPointSave << "";
    QTest::newRow("register row") << "SP_JH_WonbuGoDemoMaster1" << kWonbuGoDemoMaster1 << "";
}

// The procedure's own parameter list, in order, is the list the windows bind.
void TestCarRecord::signatures()
{
    // Compares the server's own parameter list for the procedure, name by name and mode by mode,
    // with the list the helpers bind.
    QFETCH(QString, procedure);
    QFETCH(QStringList, params);
    QFETCH(QString, outParam);
    SqlQuery q(m_admin.get());
    q.setSql(QStringLiteral(
        "SELECT PARAMETER_MODE, PARAMETER_NAME FROM information_schema.PARAMETERS "
        "WHERE SPECIFIC_SCHEMA = 'VXDATA' AND SPECIFIC_NAME = :P AND ROUTINE_TYPE = 'PROCEDURE' "
        "ORDER BY ORDINAL_POSITION"));
    q.bind(QStringLiteral("P"), procedure);
    q.open();
    QStringList actual;
    QStringList modes;
    for (q.first(); !q.eof(); q.next()) {
        // The first character of each server name is dropped, so a name stored with a
        // one-character prefix, for example xGovNo, compares as GovNo.
        actual << q.str(1).mid(1);
        modes << q.str(0);
    }
    QStringList expected = params;
    // Every listed parameter is expected as IN, and the OUT parameter, when there is one, must
    // come last.
    QStringList expectedModes(params.size(), QStringLiteral("IN"));
    if (!outParam.isEmpty()) {
        expected << outParam;
        expectedModes << QStringLiteral("OUT");
    }
    QCOMPARE(actual, expected);
    QCOMPARE(modes, expectedModes);
}

// Each row is a state, an action, and the state the record must end in; an empty result means the
// procedure must refuse and change nothing.
void TestCarRecord::transitions_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("to"); // empty: refused

    // Rows are tagged state x action, so a failing transition is named in the test output.
    const auto row = [](const char *from, const char *action, const char *to) {
        QTest::addRow("%s x %s", from, action)
            << QString::fromUtf8(from) << QString::fromUtf8(action) << QString::fromUtf8(to);
    };
    // A register row can only be completed into a presentation or returned; selling, buying or
    // transferring it is refused.
    row("원부", "제시전환", "제시(고객)");
    row("원부", "매도신고", "");
    row("원부", "상사매입", "");
    row("원부", "이전처리", "");
    row("원부", "반환신고", "반환");
    // A consigned presentation can be sold, bought by the dealer, returned or edited, but not
    // presented again or transferred before a sale.
    row("제시(고객)", "제시전환", "");
    row("제시(고객)", "매도신고", "미이전");
    row("제시(고객)", "상사매입", "상사매입");
    row("제시(고객)", "이전처리", "");
    row("제시(고객)", "반환신고", "반환");
    row("제시(고객)", "대장수정", "제시(고객)");
    // A dealer-owned presentation can be sold to a customer, but the dealer cannot buy its own
    // car.
    row("제시(상사)", "매도신고", "미이전");
    row("제시(상사)", "상사매입", "");
    row("제시(상사)", "이전처리", "");
    row("제시(상사)", "반환신고", "반환");
    // A sold car cannot be sold again or bought; only the transfer or a return moves it on.
    row("미이전", "매도신고", "");
    row("미이전", "상사매입", "");
    row("미이전", "이전처리", "매도");
    row("미이전", "반환신고", "반환");
    // On the dealer's row of a bought car the transfer puts the car into the dealer's name and
    // presents it again as 제시(상사).
    row("미이전(상사)", "매도신고", "");
    row("미이전(상사)", "이전처리", "제시(상사)");
    row("미이전(상사)", "반환신고", "반환");
    // A transferred car is final: only an unchanged edit passes and keeps it 매도.
    row("매도", "매도신고", "");
    row("매도", "이전처리", "");
    row("매도", "반환신고", "");
    row("매도", "대장수정", "매도");
    row("반환", "매도신고", "");
    row("반환", "상사매입", "");
    row("반환", "이전처리", "");
    row("반환", "반환신고", "");
    row("반환", "대장수정", "반환");
    // The purchase row of a bought car refuses every action, even an unchanged edit.
    row("상사매입", "매도신고", "");
    row("상사매입", "이전처리", "");
    row("상사매입", "반환신고", "");
    row("상사매입", "대장수정", "");
}

// Builds the starting car, runs the action with any refusal captured, then checks that a refusal
// changed nothing and that an accepted action set the sale, return and row-count effects it owns.
void TestCarRecord::transitions()
{
    QFETCH(QString, from);
    QFETCH(QString, action);
    QFETCH(QString, to);

    const Car car = makeCar(from);
    const QVariantHash before = record(car.goodNo);
    // The dealer's row of a bought car reads 미이전; the (상사) suffix exists only in the test's state
    // names.
    QCOMPARE(before.value("State").toString(),
             from == QStringLiteral("미이전(상사)") ? QStringLiteral("미이전") : from);

    // 제시전환 is an intake that completes the register row named by BaseNo; the return passes the
    // state read before the call, so it is refused only for the transition itself.
    const auto act = [&]() {
        if (action == QStringLiteral("제시전환"))
            intake({{"Gbn", QStringLiteral("원부")}, {"BaseNo", QString::number(car.baseNo)}});
        else if (action == QStringLiteral("매도신고"))
            sell(car, QStringLiteral("고객"));
        else if (action == QStringLiteral("상사매입"))
            sell(car, QStringLiteral("상사"));
        else if (action == QStringLiteral("이전처리"))
            transfer(car);
        else if (action == QStringLiteral("반환신고"))
            giveBack(car, before.value("State").toString());
        else if (action == QStringLiteral("대장수정"))
            editUnchanged(car);
    };
    // Counted before the action so the check afterwards can see whether a row was added.
    const int rowsBefore =
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}});
    const std::optional<SqlError> refused = refusal(act);
    const QVariantHash after = record(car.goodNo);

    // A refusal must be a user error (SQLSTATE 45000) with a message, and must leave both the
    // record and the dealer's row count as they were.
    if (to.isEmpty()) {
        QVERIFY2(refused, "the action was not refused");
        QCOMPARE(refused->sqlState(), QStringLiteral("45000"));
        QVERIFY(!refused->message().isEmpty());
        QCOMPARE(after, before);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
            rowsBefore);
        return;
    }
    // On an unexpected refusal the server's message is shown as the failure text.
    QVERIFY2(!refused, refused ? qPrintable(refused->message()) : "");
    QCOMPARE(after.value("State").toString(), to);
    // A sale or dealer purchase draws a sale number, stamps today as SaleDay and records who
    // bought: the customer for 매도신고, the dealer for 상사매입.
    const bool sold = action == QStringLiteral("매도신고") || action == QStringLiteral("상사매입");
    if (sold) {
        QVERIFY(after.value("SaleNo").toInt() > 0);
        QCOMPARE(after.value("SaleDay").toString(), kToday);
        QCOMPARE(after.value("BuyGbn").toString(),
                 action == QStringLiteral("매도신고") ? QStringLiteral("고객") : QStringLiteral("상사"));
    } else {
        // An edit writes back what the window showed: an empty day may come back as '' for NULL.
        QCOMPARE(after.value("SaleNo").toString(), before.value("SaleNo").toString());
        // Compared as text, so a NULL day read back as an empty string still matches.
        QCOMPARE(after.value("SaleDay").toString(), before.value("SaleDay").toString());
    }
    // A return draws a return number, stamps today and stores the reason giveBack sent.
    if (action == QStringLiteral("반환신고")) {
        QVERIFY(after.value("ReturnNo").toInt() > 0);
        QCOMPARE(after.value("ReturnDay").toString(), kToday);
        QCOMPARE(after.value("ReturnGbn").toString(), QStringLiteral("계약취소"));
    } else {
        QCOMPARE(after.value("ReturnNo").toString(), before.value("ReturnNo").toString());
        QCOMPARE(after.value("ReturnDay").toString(), before.value("ReturnDay").toString());
    }
    // Only the dealer purchase adds a row; completing a register row never does.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}),
        rowsBefore + (action == QStringLiteral("상사매입") ? 1 : 0));
}

// Consigned car bought by the dealer, transferred into the dealer's name, sold and transferred again.
void TestCarRecord::boughtCarLife()
{
    // A consigned car that the dealer buys with contract number 7000001.
    const Car consigned = intake();
    sell(consigned, QStringLiteral("상사"), {{"ConNo", QStringLiteral("7000001")}});

    // Both rows of the car share the dealer and ledger number; ordering by GoodNo puts the
    // purchase row, the older one, first.
    const auto rowsOfCar = [&]() {
        SqlQuery q(m_gov.get());
        q.setSql(
            QStringLiteral("SELECT GoodNo, State, SaleNo, SaleGbn, SaleCustomerNo, SaleName, BuyCustomerNo "
                           "FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B ORDER BY GoodNo"));
        q.bind(QStringLiteral("S"), kShop);
        q.bind(QStringLiteral("B"), consigned.baseNo);
        q.open();
        return q;
    };
    SqlQuery rows = rowsOfCar();
    // The purchase row is 상사매입 with the dealer as buyer (customer number -1); the dealer's new row
    // is 미이전 with no sale number, seller 상사 and the dealer's registered name as seller.
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.valueAt(0, "GoodNo").toInt(), consigned.goodNo);
    QCOMPARE(rows.valueAt(0, "State").toString(), QStringLiteral("상사매입"));
    QVERIFY(rows.valueAt(0, "SaleNo").toInt() > 0);
    QCOMPARE(rows.valueAt(0, "BuyCustomerNo").toInt(), -1);
    QCOMPARE(rows.valueAt(1, "State").toString(), QStringLiteral("미이전"));
    QVERIFY(rows.valueAt(1, "SaleNo").isNull());
    QCOMPARE(rows.valueAt(1, "SaleGbn").toString(), QStringLiteral("상사"));
    QCOMPARE(rows.valueAt(1, "SaleCustomerNo").toInt(), -1);
    QCOMPARE(rows.valueAt(1, "SaleName").toString(), QStringLiteral("시험상사ZC01"));
    const Car own{rows.valueAt(1, "GoodNo").toInt(), consigned.baseNo, consigned.demoNo, consigned.goodNo};

    // The dealer's row carries the car; the purchase records the buyer and the contract number.
    const QVariantHash purchase = record(consigned.goodNo);
    // The dealer's row takes over the car's data, plate, frame, model, mileage, price and listing
    // number, from the purchase row.
    QVariantHash dealerRow = record(own.goodNo);
    for (const char *c :
         {"OldCarNo", "FrameNo", "JesiModelName", "CarCode", "YYMM", "Km", "ShowAmt", "DemoNo"})
        QCOMPARE(dealerRow.value(QLatin1String(c)), purchase.value(QLatin1String(c)));
    // The dealer's row counts as presented from the purchase day.
    QCOMPARE(dealerRow.value("ShowDay").toString(), kToday);
    QCOMPARE(purchase.value("BuyName").toString(), QStringLiteral("시험상사ZC01"));
    QCOMPARE(purchase.value("BuyJumin").toString(), QStringLiteral("enc:123-45-67890"));
    // The contract number is registered against the purchase row, not the dealer's new row.
    QCOMPARE(TestDb::scalar(*m_gov,
                            QStringLiteral("SELECT GoodNo FROM TBL_JH_UseConNo WHERE ShopNo = :S AND "
                                           "ConNo = '7000001'"),
                            {{"S", kShop}})
                 .toInt(),
             consigned.goodNo);
    // The consigned listing is marked sold by the purchase.
    QCOMPARE(listing(consigned.demoNo).value("DemoType").toString(), QStringLiteral("팔린매물"));

    // The ledger shows one row for the car: the dealer's, with the purchase joined in.
    SqlQuery ledger(m_gov.get());
    // The ledger query lists every row except purchase and deleted rows, with the purchase row of
    // the same ledger number and dealer joined in, so a bought car appears once.
    ledger.setSql(QStringLiteral(
        "SELECT A.GoodNo, A.State, B.GoodNo AS OldGoodNo, B.SaleName AS OldSaleName FROM V_SaleShop A "
        "LEFT JOIN (SELECT BaseNo, ShopNo, GoodNo, SaleName FROM V_SaleShop WHERE GovNo = :G AND ShopNo = :S "
        "AND State = '상사매입') B ON A.BaseNo = B.BaseNo AND A.ShopNo = B.ShopNo "
        "WHERE A.GovNo = :G AND A.ShopNo = :S AND A.State <> '상사매입' AND A.State <> '삭제'"));
    ledger.bind(QStringLiteral("G"), kGov);
    ledger.bind(QStringLiteral("S"), kShop);
    ledger.open();
    QCOMPARE(ledger.recordCount(), 1);
    QCOMPARE(ledger.value("GoodNo").toInt(), own.goodNo);
    QCOMPARE(ledger.value("OldGoodNo").toInt(), consigned.goodNo);
    // The joined name is the consignor's, the seller on the purchase row as the intake defaults
    // set it.
    QCOMPARE(ledger.value("OldSaleName").toString(), QStringLiteral("홍길동"));

    // Transfer into the dealer's name: written on the purchase row, the dealer's row can be sold.
    transfer(own, QStringLiteral("99하1234"));
    // The transfer is written on the purchase row (plate, day, fee), which stays 상사매입.
    QVariantHash p = record(consigned.goodNo);
    QCOMPARE(p.value("State").toString(), QStringLiteral("상사매입"));
    QCOMPARE(p.value("NewCarNo").toString(), QStringLiteral("99하1234"));
    QCOMPARE(p.value("RegiDay").toString(), kToday);
    QCOMPARE(p.value("RegiAmt").toString(), QStringLiteral("350000"));
    dealerRow = record(own.goodNo);
    // The dealer's row is presented again under the new plate, and its own transfer day stays NULL
    // until its own sale is transferred.
    QCOMPARE(dealerRow.value("State").toString(), QStringLiteral("제시(상사)"));
    QCOMPARE(dealerRow.value("OldCarNo").toString(), QStringLiteral("99하1234"));
    QVERIFY(dealerRow.value("RegiDay").isNull());

    // A sale to a customer of the dealer's row moves it to 미이전 under the given buyer.
    sell(own, QStringLiteral("고객"), {{"BuyName", QStringLiteral("박손님")}});
    dealerRow = record(own.goodNo);
    QCOMPARE(dealerRow.value("State").toString(), QStringLiteral("미이전"));
    QCOMPARE(dealerRow.value("BuyName").toString(), QStringLiteral("박손님"));
    // The dealer's sales are numbered in one sequence: the purchase drew n, this sale draws n + 1.
    QCOMPARE(dealerRow.value("SaleNo").toInt(), purchase.value("SaleNo").toInt() + 1);

    // The second transfer completes the dealer's own sale and stamps its RegiDay; the purchase row
    // stays as it was, so the car still has exactly two rows.
    transfer(own, QStringLiteral("99하1234"));
    QCOMPARE(record(own.goodNo).value("State").toString(), QStringLiteral("매도"));
    QCOMPARE(record(own.goodNo).value("RegiDay").toString(), kToday);
    rows = rowsOfCar();
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.valueAt(0, "State").toString(), QStringLiteral("상사매입"));
    QCOMPARE(rows.valueAt(1, "State").toString(), QStringLiteral("매도"));
}

void TestCarRecord::valuesLandInTheirColumns_data()
{
    // The intake and the sale report each send a value for every parameter; the test checks that
    // each lands in the column of the same name.
    QTest::addColumn<QString>("procedure");
    QTest::newRow("intake") << "SP_JH_JesiNew";
    QTest::newRow("sale report") << "SP_JH_SaleSaveNew";
}

// Every value sent is stored in the column of its name (a distinct value per parameter).
void TestCarRecord::valuesLandInTheirColumns()
{
    QFETCH(QString, procedure);
    // For the intake no car exists yet, so the values start from the bare dealer fields; the sale
    // starts from a presented car's sale values.
    const bool isIntake = procedure == QStringLiteral("SP_JH_JesiNew");
    const QStringList &names = isIntake ? kJesiNew : kSaleSaveNew;
    // Keys and kinds the procedure needs as they are; these keep their default or generated
    // values.
    const QStringList fixed = {"BaseNo", "GovNo", "ShopNo", "GoodNo", "DemoNo", "SaleGbn", "BuyGbn"};

    // Columns holding integer codes; they get integers so the server stores them unchanged.
    const QStringList integers = {"JesiModelCode",  "CarCode",       "ModelCode", "GradeCode", "ShowEmpNo",
                                  "SaleCustomerNo", "BuyCustomerNo", "SaleEmpNo", "OutEmpNo"};
    const Car car = isIntake ? Car{} : intake();
    QVariantHash v =
        isIntake ? QVariantHash{{"GovNo", kGov}, {"ShopNo", kShop}, {"SaleGbn", QStringLiteral("고객")}}
                 : saleValues(car, QStringLiteral("고객"));
    // Every other parameter gets a value derived from its index i, so no two parameters share a
    // value and a value in the wrong column cannot pass the comparison.
    for (int i = 0; i < names.size(); ++i) {
        const QString &n = names.at(i);
        if (fixed.contains(n))
            continue;
        // A few columns accept only certain values: a four-digit year, Y or N, and the sale's
        // buyer kind.
        if (n == QStringLiteral("YYMM"))
            v[n] = QStringLiteral("2017");
        else if (n == QStringLiteral("DemoYN"))
            v[n] = QStringLiteral("N");
        else if (n == QStringLiteral("BuyCustomerGbn"))
            v[n] = QStringLiteral("개인"); // a buyer kind, the one of the sale
        else if (n.endsWith(QStringLiteral("Day")))
            v[n] = QDate(2022, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"));
        else if (integers.contains(n))
            v[n] = 200 + i;
        else if (n == QStringLiteral("Km") || n.endsWith(QStringLiteral("Amt")) ||
                 n.endsWith(QStringLiteral("Commi")) || n.endsWith(QStringLiteral("Pay")) ||
                 n.endsWith(QStringLiteral("Tax")) || n == QStringLiteral("Debit") ||
                 n == QStringLiteral("Credit"))
            v[n] = QString::number(1000 + i); // amounts and mileage are checked as numbers
        else if (n == QStringLiteral("Numcc") || n.endsWith(QStringLiteral("Cnt")))
            v[n] = QString::number(100 + i); // so are the engine size and the counts
        else if (n == QStringLiteral("CarCheckNo"))
            v[n] = QStringLiteral("ZC-%1").arg(i); // a plain inspection number
        else
            v[n] = QStringLiteral("값%1").arg(i);
    }
    // The contract number replaces the generic text the loop gave it with digits.
    v[QStringLiteral("ConNo")] = QStringLiteral("8000001");
    // The intake's new record is read from its result; the sale writes the existing car, whose
    // number is used after the call through the comma operator.
    const int goodNo =
        isIntake ? CallByNames(*m_gov, procedure, names, v, QStringLiteral("@NewGoodNo")).value(0).toInt()
                 : (CallByNames(*m_gov, procedure, names, v), car.goodNo);
    const QVariantHash r = record(goodNo);
    for (const QString &n : names) {
        // The numbers the server assigns or that identify the car are not compared.
        if (n == QStringLiteral("BaseNo") || n == QStringLiteral("DemoNo") || n == QStringLiteral("GoodNo"))
            continue;
        // A parameter named SalepayGbn is checked against the column spelled SalePayGbn.
        const QString column = n == QStringLiteral("SalepayGbn") ? QStringLiteral("SalePayGbn") : n;
        QVERIFY2(r.contains(column), qPrintable(column));
        QCOMPARE(r.value(column).toString(), v.value(n).toString());
    }
}

// The windows insert the usage log without naming its columns.
void TestCarRecord::usageLogTakesValuesInColumnOrder()
{
    // The insert names no columns, so the values must match the table's column order; NOW()
    // returns the pinned session time.
    TestDb::exec(
        *m_gov,
        QStringLiteral(
            "INSERT INTO TBL_JH_SEvent_Log VALUES (:PrgID, :ShopNo, :Screen, :Action, :OutIP, NOW())"),
        {{"PrgID", QStringLiteral("VX-ZC01")},
         {"ShopNo", kShop},
         {"Screen", QStringLiteral("제시입력")},
         {"Action", QStringLiteral("고객조회")},
         {"OutIP", QStringLiteral("203.0.113.7")}});
    // Read back by column name: the screen, action and address must land in their own columns.
    const QVariantHash row = readRow(*m_gov,
                                     QStringLiteral("SELECT ScreenName, ActionName, OutIP, InDate FROM "
                                                    "TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                                     {{"S", kShop}});
    QCOMPARE(row.value("ScreenName").toString(), QStringLiteral("제시입력"));
    QCOMPARE(row.value("ActionName").toString(), QStringLiteral("고객조회"));
    QCOMPARE(row.value("OutIP").toString(), QStringLiteral("203.0.113.7"));
    // The entry time is the pinned kPinnedNow, which shows the account's own statements use the
    // session clock set in init.
    QCOMPARE(row.value("InDate").toDateTime(),
             QDateTime::fromString(kPinnedNow, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TestCarRecord::intakeListsTheCar_data()
{
    // demoAmt is the listing price in units of 10,000 won, truncated: 15500000 gives 1550, 8990000
    // gives 899, and 9999 or an empty price give 0.
    QTest::addColumn<QString>("saleGbn");
    QTest::addColumn<QString>("demoYN");
    QTest::addColumn<QString>("showAmt");
    QTest::addColumn<int>("demoAmt");
    QTest::newRow("consigned, advertised") << "고객"
                                           << "Y"
                                           << "15500000" << 1550;
    QTest::newRow("dealer's, not advertised") << "상사"
                                              << "N"
                                              << "8990000" << 899;
    QTest::newRow("below 10,000 won") << "고객"
                                      << "Y"
                                      << "9999" << 0;
    QTest::newRow("no price") << "고객"
                              << "Y"
                              << "" << 0;
}

void TestCarRecord::intakeListsTheCar()
{
    QFETCH(QString, saleGbn);
    QFETCH(QString, demoYN);
    QFETCH(QString, showAmt);
    QFETCH(int, demoAmt);

    // Only the sale kind, the advertising flag and the price differ between rows; the rest are the
    // intake defaults.
    const Car car = intake({{"SaleGbn", saleGbn}, {"DemoYN", demoYN}, {"ShowAmt", showAmt}});
    QVERIFY(car.goodNo > 0 && car.demoNo > 0 && car.baseNo > 0);
    // The OUT parameter is left in the session variable @NewGoodNo, readable on the same
    // connection after the call.
    QCOMPARE(TestDb::scalar(*m_gov, QStringLiteral("SELECT @NewGoodNo")).toInt(), car.goodNo);

    const QVariantHash r = record(car.goodNo);
    // The state records who owns the car: 제시(고객) for consigned, 제시(상사) for dealer-owned.
    QCOMPARE(r.value("State").toString(), QStringLiteral("제시(") + saleGbn + QLatin1Char(')'));
    QCOMPARE(r.value("ShowDay").toString(), kToday);
    QCOMPARE(r.value("ShowAmt").toString(), showAmt);
    QCOMPARE(r.value("DemoAmt").toInt(), demoAmt);
    QCOMPARE(r.value("SaleJumin").toString(), QStringLiteral("enc:800101-1234567"));

    const QVariantHash l = listing(car.demoNo);
    // The listing is created as 광고제시 whether or not it is advertised; only DemoYN carries the
    // flag.
    QCOMPARE(l.value("DemoType").toString(), QStringLiteral("광고제시"));
    QCOMPARE(l.value("DemoYN").toString(), demoYN);
    QCOMPARE(l.value("GoodNo").toInt(), car.goodNo);
    QCOMPARE(l.value("GovNo").toString(), kGov);
    QCOMPARE(l.value("ShopNo").toString(), kShop);
    // The listing is stamped today and carries the dealer's name, the salesman's name and mobile
    // number, and the complex the returnReportsTheComplex test also expects.
    QCOMPARE(l.value("DemoDay").toString(), kToday);
    QCOMPARE(l.value("Km").toInt(), 30000);
    QCOMPARE(l.value("ShopName").toString(), QStringLiteral("시험상사ZC01"));
    QCOMPARE(l.value("DanjiNo").toString(), QStringLiteral("268"));
    QCOMPARE(l.value("EmpName").toString(), QStringLiteral("김사원"));
    QCOMPARE(l.value("EmpMobileNum").toString(), QStringLiteral("010-7777-0007"));
    // The central listing view offers the same row to the listing ledger.
    QCOMPARE(TestDb::scalar(*m_gov,
                            QStringLiteral("SELECT DemoAmt FROM QUORVEN.V_PhotoMan_Car WHERE DemoNo = :D"),
                            {{"D", car.demoNo}})
                 .toInt(),
             demoAmt);
}

void TestCarRecord::registerRowIsCompletedInPlace()
{
    // The register row is stamped with today's BaseDay and listed as 원부, not advertised.
    const Car reg = wonbu();
    QVariantHash r = record(reg.goodNo);
    QCOMPARE(r.value("State").toString(), QStringLiteral("원부"));
    QCOMPARE(r.value("BaseDay").toString(), kToday);
    QCOMPARE(r.value("YYMM").toString(), QStringLiteral("2019"));
    QCOMPARE(r.value("Km").toString(), QStringLiteral("12345"));
    QCOMPARE(listing(reg.demoNo).value("DemoType").toString(), QStringLiteral("원부"));
    QCOMPARE(listing(reg.demoNo).value("DemoYN").toString(), QStringLiteral("N"));

    // An intake with Gbn 원부 names the register row by its ledger and listing numbers and completes
    // it in place.
    const Car done = intake({{"Gbn", QStringLiteral("원부")},
                             {"BaseNo", QString::number(reg.baseNo)},
                             {"DemoNo", QString::number(reg.demoNo)},
                             {"OldCarNo", QStringLiteral("56다7890")},
                             {"SaleGbn", QStringLiteral("상사")}});
    // No new record or listing: the completed row keeps all three numbers.
    QCOMPARE(done.goodNo, reg.goodNo);
    QCOMPARE(done.demoNo, reg.demoNo);
    QCOMPARE(done.baseNo, reg.baseNo);
    r = record(reg.goodNo);
    // The completed row takes the intake's values, here the intake defaults' model name, and is
    // presented as of today.
    QCOMPARE(r.value("State").toString(), QStringLiteral("제시(상사)"));
    QCOMPARE(r.value("ShowDay").toString(), kToday);
    QCOMPARE(r.value("JesiModelName").toString(), QStringLiteral("쏘나타 DN8"));
    QCOMPARE(listing(reg.demoNo).value("DemoType").toString(), QStringLiteral("광고제시"));
    // Exactly one record and one listing for the dealer after the completion.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S"), {{"S", kShop}}), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_Car_DemoMaster WHERE ShopNo = :S"),
                   {{"S", kShop}}),
             1);

    // Another dealer's register row of the same ledger number is not this dealer's.
    const std::optional<SqlError> e = refusal([&] {
        // Ledger numbers are counted per dealer, so the same BaseNo sent by kOtherShop does not
        // name this row and must be refused.
        intake({{"Gbn", QStringLiteral("원부")},
                {"BaseNo", QString::number(reg.baseNo)},
                {"ShopNo", kOtherShop}});
    });
    QVERIFY(e);
    QCOMPARE(e->sqlState(), QStringLiteral("45000"));
}

// A plate presented at any dealer of the association is refused with the intake window's message,
// naming the newest such record; a record that no longer holds the car does not block.
void TestCarRecord::presentedPlateRefused_data()
{
    // saleNo empty becomes NULL through NULLIF in the forced update; refused tells whether a
    // second intake of the plate at kShop must fail.
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("saleNo");
    QTest::addColumn<bool>("refused");
    // A presentation or an unreported sale blocks the plate wherever it is; a reported sale, a
    // transfer, a return or a register row does not.
    QTest::newRow("consigned here") << kShop << "제시(고객)"
                                    << "" << true;
    QTest::newRow("dealer-owned here") << kShop << "제시(상사)"
                                       << "" << true;
    QTest::newRow("presented at another dealer") << kOtherShop << "제시(고객)"
                                                 << "" << true;
    QTest::newRow("sold, not reported") << kOtherShop << "미이전"
                                        << "" << true;
    QTest::newRow("sold and reported") << kOtherShop << "미이전"
                                       << "3" << false;
    QTest::newRow("transferred") << kShop << "매도"
                                 << "3" << false;
    QTest::newRow("returned") << kShop << "반환"
                              << "" << false;
    QTest::newRow("register row") << kOtherShop << "원부"
                                  << "" << false;
}

void TestCarRecord::presentedPlateRefused()
{
    QFETCH(QString, shop);
    QFETCH(QString, state);
    QFETCH(QString, saleNo);
    QFETCH(bool, refused);
    const QString plate = QStringLiteral("45마6789");
    // The other dealer gets its own area and phone, so the message shows which dealer's record was
    // found.
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET Area = '북구', Tel = '053-999-0002' "
                                "WHERE ShopNo = :S"),
                 {{"S", kOtherShop}});
    // The first record is made by a normal intake, then forced by the administrator into the
    // case's state, sale number and show day.
    const Car first = intake({{"OldCarNo", plate}, {"ShopNo", shop}});
    // ShowDay is fixed so the refusal message's date does not depend on the day the test runs.
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_DemoMaster SET State = :T, SaleNo = NULLIF(:N, ''), "
                                "ShowDay = '20250102' WHERE GoodNo = :G"),
                 {{"T", state}, {"N", saleNo}, {"G", first.goodNo}});
    const auto records = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE OldCarNo = :P"),
                     {{"P", plate}});
    };
    const std::optional<SqlError> e = refusal([&] { intake({{"OldCarNo", plate}}); });
    // Not blocked: the second intake stores a second record of the plate.
    if (!refused) {
        QVERIFY2(!e, e ? qPrintable(e->message()) : "");
        QCOMPARE(records(), 2);
        return;
    }
    QVERIFY(e);
    QCOMPARE(e->sqlState(), QStringLiteral("45000"));
    const bool other = shop == kOtherShop;
    // The message names the blocking record's state, area, dealer, show day and phone, separated
    // by \r\r; for kShop the area and phone are the ones the dealer was registered with.
    QCOMPARE(e->message(),
             QStringLiteral("현재차량대장 상태 (%1)로 있습니다.\r\r지  역 : %2\r\r상사명 : %3\r\r제시일 : "
                            "2025-01-02\r\r전  화 : %4")
                 .arg(state, other ? QStringLiteral("북구") : QStringLiteral("수성구"),
                      QStringLiteral("시험상사") + shop,
                      other ? QStringLiteral("053-999-0002") : QStringLiteral("053-000-0000")));
    // The refused intake left no record and no listing of its own.
    QCOMPARE(records(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_Car_DemoMaster WHERE OldCarNo = :P"),
                   {{"P", plate}}),
             1);
    // Nor can the dealer's register row of the plate be completed while the car is presented.
    const Car reg = wonbu();
    // The register row is given the plate directly, since the register-row procedure had fixed it
    // to another one.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET OldCarNo = :P WHERE GoodNo = :G"),
                 {{"P", plate}, {"G", reg.goodNo}});
    QVERIFY(refusal([&] {
        intake(
            {{"Gbn", QStringLiteral("원부")}, {"BaseNo", QString::number(reg.baseNo)}, {"OldCarNo", plate}});
    }));
    // The refused completion left the register row in 원부.
    QCOMPARE(record(reg.goodNo).value("State").toString(), QStringLiteral("원부"));
}

// Intakes of one plate from many desks of two dealers at once: one is stored, every other gets the
// duplicate message (the check and the insert of one never interleave with another's). The completion
// of the dealer's own register row of a plate passes the check.
QString TestCarRecord::platePresentedTwice()
{
    // Groups the test dealers' blocking records (state beginning 제시, or 미이전 without a sale number)
    // by the folded plate key and returns the plates of the first group with more than one row,
    // joined by commas; empty when no group qualifies.
    return TestDb::scalar(
               *m_admin,
               QStringLiteral("SELECT GROUP_CONCAT(OldCarNo) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE"
                              " 'ZC%' AND (State LIKE '제시%' OR (State = '미이전' AND"
                              " IFNULL(SaleNo, '') = '')) GROUP BY OldCarKey HAVING COUNT(*) > 1"
                              " LIMIT 1"))
        .toString();
}

// A plate is one plate in every spelling a clerk may type it: white space anywhere and full-width
// digits. The record keeps the plate as typed; its lock row is the folded plate's.
void TestCarRecord::presentedPlateInAnySpelling_data()
{
    // presented is the spelling the first record stores, asked the spelling the second intake
    // tries; refused tells whether they count as one plate.
    QTest::addColumn<QString>("presented");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("refused");
    const QString plate = QStringLiteral("55가1234");
    // Blanks, tabs, ideographic spaces and full-width digits fold away; a different digit or
    // syllable stays a different plate.
    QTest::newRow("the same") << plate << plate << true;
    QTest::newRow("a blank inside") << plate << QStringLiteral("55가 1234") << true;
    QTest::newRow("a leading blank") << plate << QStringLiteral(" 55가1234") << true;
    QTest::newRow("a trailing blank") << plate << QStringLiteral("55가1234 ") << true;
    QTest::newRow("a trailing tab") << plate << QStringLiteral("55가1234\t") << true;
    QTest::newRow("an ideographic space") << plate << QStringLiteral("55가\u30001234") << true;
    QTest::newRow("full-width digits") << plate << QStringLiteral("５５가１２３４") << true;
    QTest::newRow("one full-width digit") << plate << QStringLiteral("55가１234") << true;
    QTest::newRow("presented with a blank") << QStringLiteral("55가 1234") << plate << true;
    QTest::newRow("presented full-width")
        << QStringLiteral("５５가１２３４") << QStringLiteral(" 55가 1234") << true;
    QTest::newRow("another plate") << plate << QStringLiteral("55가1235") << false;
    QTest::newRow("another plate, full-width") << plate << QStringLiteral("55가１２３５") << false;
    QTest::newRow("another letter") << plate << QStringLiteral("55나1234") << false;
}

void TestCarRecord::presentedPlateInAnySpelling()
{
    QFETCH(QString, presented);
    QFETCH(QString, asked);
    QFETCH(bool, refused);
    // Clears every lock row, not just the test dealers', so the lock-row count below is exact.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock"));
    // The first is presented at the other dealer, so the second intake at kShop meets it through
    // the shared rule.
    const Car first = intake({{"OldCarNo", presented}, {"ShopNo", kOtherShop}});
    // The record keeps the plate exactly as typed, full-width digits and blanks included.
    QCOMPARE(record(first.goodNo).value("OldCarNo").toString(), presented);
    std::optional<Car> second;
    const std::optional<SqlError> e = refusal([&] { second = intake({{"OldCarNo", asked}}); });
    if (refused) {
        QVERIFY2(e, "taken");
        QVERIFY2(e->message().startsWith(QStringLiteral("현재차량대장 상태 (제시(고객))로 있습니다.")),
                 qPrintable(e->message()));
    } else {
        QVERIFY2(!e, e ? qPrintable(e->message()) : "");
        QCOMPARE(record(second->goodNo).value("OldCarNo").toString(), asked);
    }
    // One lock row for the plate however it was typed.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_PlateLock"), {}), refused ? 1 : 2);
    QCOMPARE(platePresentedTwice(), QString());
}

// Every procedure that writes a car record's plate, found on the server (a routine that inserts into
// or updates TBL_JH_DemoMaster and writes OldCarNo or takes a plate), keeps the rule of the presented
// check: no plate is presented by two records of the association, whatever the procedure is sent. A
// new procedure that writes a plate fails here until it has its case.
void TestCarRecord::everyPlateWriterKeepsThePresentedRule()
{
    // For every routine of the current schema, reads its name, its body and how many of its
    // parameters end in CarNo.
    SqlQuery routines(m_admin.get());
    routines.setSql(QStringLiteral(
        "SELECT R.ROUTINE_NAME, R.ROUTINE_DEFINITION, (SELECT COUNT(*) FROM information_schema.PARAMETERS P"
        " WHERE P.SPECIFIC_SCHEMA = R.ROUTINE_SCHEMA AND P.SPECIFIC_NAME = R.ROUTINE_NAME AND"
        " P.PARAMETER_NAME LIKE '%CarNo') FROM information_schema.ROUTINES R WHERE R.ROUTINE_SCHEMA ="
        " DATABASE()"));
    routines.open();
    // Matches INSERT INTO or UPDATE of TBL_JH_DemoMaster, with an optional schema qualifier and
    // backticks; group 3 captures the rest of that statement up to the next semicolon.
    static const QRegularExpression writes(
        QStringLiteral("\\b(INSERT\\s+INTO|UPDATE)\\s+(`?\\w+`?\\.)?`?TBL_JH_DemoMaster\\b([^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plate(QStringLiteral("\\bOldCarNo\\b"));
    QStringList writers;
    for (routines.first(); !routines.eof(); routines.next()) {
        bool writesRecords = false;
        // A parameter ending in CarNo, for example OldCarNo or NewCarNo, counts as taking a plate
        // even when no matched statement names OldCarNo.
        bool writesPlate = routines.value(2).toInt() > 0;
        // A routine is a plate writer when it writes the record table and either a matched
        // statement names OldCarNo or it takes a plate parameter.
        for (auto m = writes.globalMatch(routines.str(1)); m.hasNext();) {
            const QRegularExpressionMatch w = m.next();
            writesRecords = true;
            writesPlate = writesPlate || w.captured(3).contains(plate);
        }
        if (writesRecords && writesPlate)
            writers << routines.str(0);
    }
    writers.sort();

    const QString taken = QStringLiteral("77라7777");
    // Presents the taken plate at the other dealer, the record every case then tries to duplicate.
    const auto presentElsewhere = [&] { intake({{"OldCarNo", taken}, {"ShopNo", kOtherShop}}); };
    const auto plateOf = [&](int goodNo) { return record(goodNo).value("OldCarNo").toString(); };
    // Each case tries to present the plate taken at the other dealer through the procedure and
    // returns what failed (empty: the rule held).
    const QHash<QString, std::function<QString()>> cases{
        {"SP_JH_JesiNew",
         [&] {
             // The intake must refuse the taken plate written with a blank, and must refuse to
             // complete a register row that holds it.
             presentElsewhere();
             if (!refusal([&] { intake({{"OldCarNo", QStringLiteral("77라 7777")}}); }))
                 return QStringLiteral("intake took the plate");
             // A register row of the plate completed in place.
             const Car reg = wonbu();
             // The register row is set to the taken plate directly, since the register-row
             // procedure gave it its own.
             TestDb::exec(*m_admin,
                          QStringLiteral("UPDATE TBL_JH_DemoMaster SET OldCarNo = :P WHERE GoodNo = :G"),
                          {{"P", taken}, {"G", reg.goodNo}});
             if (!refusal([&] {
                     intake({{"OldCarNo", taken}, {"Gbn", QStringLiteral("원부")}, {"BaseNo", reg.baseNo}});
                 }))
                 return QStringLiteral("the register row became presented");
             return QString();
         }},
        {"SP_JH_WonbuGoDemoMaster1",
         [&] {
             // A register row is no presentation: it may hold a presented plate.
             presentElsewhere();
             // The register-row procedure accepts a presented plate; the case only checks that the
             // row it creates is 원부.
             QVariantHash v{{"GovNo", kGov}, {"ShopNo", kShop}, {"OldCarNo", taken}, {"Km", 1}};
             const int goodNo =
                 CallByNames(*m_gov, QStringLiteral("SP_JH_WonbuGoDemoMaster1"), kWonbuGoDemoMaster1, v)
                     .value(QStringLiteral("GoodNo"))
                     .toInt();
             return record(goodNo).value("State").toString() == QStringLiteral("원부")
                        ? QString()
                        : QStringLiteral("the register row is not 원부");
         }},
        {"SP_JH_MasterSaveNew",
         [&] {
             // The edit does not change plates: a changed OldCarNo is sent, and the case checks
             // the record keeps its own plate.
             presentElsewhere();
             const Car car = intake();
             const QString own = plateOf(car.goodNo);
             QVariantHash v = editValuesFromRecord(car);
             v[QStringLiteral("OldCarNo")] = taken;
             CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);
             if (plateOf(car.goodNo) != own)
                 return QStringLiteral("the edit wrote the plate");
             // A bought car: the purchase row's plate too.
             const Car bought = makeCar(QStringLiteral("미이전(상사)"));
             // For a bought car neither the dealer's row nor the purchase row may take the plate,
             // whether it is sent as OldCarNo or as Old_OldCarNo.
             const QString boughtPlate = plateOf(bought.oldGoodNo);
             v = editValuesFromRecord(bought);
             v[QStringLiteral("OldCarNo")] = taken;
             v[QStringLiteral("Old_OldCarNo")] = taken;
             CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);
             if (plateOf(bought.goodNo) != boughtPlate || plateOf(bought.oldGoodNo) != boughtPlate)
                 return QStringLiteral("the edit wrote a bought car's plate");
             return QString();
         }},
        {"SP_JH_SaleMoveSave",
         [&] {
             // The transfer must refuse the taken plate in full-width digits, yet accept the car's
             // own plate and a free plate.
             presentElsewhere();
             const Car bought = makeCar(QStringLiteral("미이전(상사)"));
             if (!refusal([&] { transfer(bought, QStringLiteral("７７라７７７７")); }))
                 return QStringLiteral("the transfer presented the car under the taken plate");
             // Its own plate again, and a free one, pass.
             const Car again = makeCar(QStringLiteral("미이전(상사)"));
             if (const auto e = refusal([&] { transfer(again, plateOf(again.goodNo)); }))
                 return QStringLiteral("its own plate refused: ") + e->message();
             if (const auto e = refusal([&] { transfer(bought, QStringLiteral("77라7778")); }))
                 return QStringLiteral("a free plate refused: ") + e->message();
             return QString();
         }},
        {"SP_JH_SaleSaveNew",
         [&] {
             // A dealer purchase moves the presentation to the dealer's row of the same plate.
             const Car car = intake({{"OldCarNo", taken}});
             // A dealer purchase of a presented plate must not end with two blocking rows; the
             // presented-twice check after the case verifies it.
             sell(car, QStringLiteral("상사"));
             return QString();
         }},
    };
    // The routines found on the server and the cases here must match exactly, so a routine added
    // or removed fails the test until the cases follow.
    QStringList listed = cases.keys();
    listed.sort();
    QCOMPARE(writers, listed);
    for (const QString &writer : writers) {
        // Each case starts from a fresh state; the lock rows of the 77라 plates are also deleted
        // explicitly before it runs.
        cleanup();
        init();
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock WHERE OldCarNo LIKE '77라%'"));
        const QString failed = cases.value(writer)();
        QVERIFY2(failed.isEmpty(), qPrintable(writer + QStringLiteral(": ") + failed));
        const QString twice = platePresentedTwice();
        // After each case no plate may be presented twice among the test dealers' rows.
        QVERIFY2(twice.isEmpty(), qPrintable(writer + QStringLiteral(": presented twice: ") + twice));
    }
}

void TestCarRecord::parallelIntakesOfOnePlate()
{
    // Sixteen connections intake the same plate at the same moment, alternating between the two
    // dealers.
    constexpr int kDesks = 16;
    // The register row's plate is used in the first round, so completing that row is tried before
    // the race.
    const Car reg = wonbu();
    const QString plate = record(reg.goodNo).value("OldCarNo").toString();
    QVERIFY(!plate.isEmpty());
    std::vector<std::unique_ptr<SqlConnection>> desks;
    for (int i = 0; i < kDesks; ++i)
        desks.push_back(TestDb::association(QStringLiteral("vxshop")));
    // Completing the register row of the plate passes the presented check and turns it into a
    // consigned presentation.
    const Car done = intake({{"Gbn", QStringLiteral("원부")},
                             {"BaseNo", QString::number(reg.baseNo)},
                             {"DemoNo", QString::number(reg.demoNo)},
                             {"OldCarNo", plate}});
    QCOMPARE(done.goodNo, reg.goodNo);
    QCOMPARE(record(reg.goodNo).value("State").toString(), QStringLiteral("제시(고객)"));
    // Given back, the car may be taken in again.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET State = '반환' WHERE GoodNo = :G"),
                 {{"G", reg.goodNo}});

    // A few rounds, each of its own plate: one round of a race that is not held can come out right.
    for (int round = 0; round < 4; ++round) {
        // Round 0 races for the register row's plate, returned just before; rounds 1 to 3 use
        // 31모1234, 32모1234 and 33모1234.
        const QString p = round == 0 ? plate : QStringLiteral("3%1모1234").arg(round);
        // The latch holds every thread until all sixteen have arrived, so their calls start
        // together.
        std::latch start(kDesks);
        std::atomic<int> stored{0};
        std::mutex lock;
        QStringList refusals; // SQLSTATE and first line of every refusal
        std::vector<std::thread> workers;
        for (int i = 0; i < kDesks; ++i) {
            SqlConnection *c = desks.at(i).get();
            // Even-numbered desks act as kShop, odd-numbered ones as kOtherShop.
            const QString shop = i % 2 ? kOtherShop : kShop;
            // The connection and dealer are copied into each thread; the plate, latch, counter and
            // list are shared by reference and outlive the threads, which are joined in the same
            // round.
            workers.emplace_back([&, c, shop] {
                start.arrive_and_wait();
                try {
                    intake({{"OldCarNo", p}, {"ShopNo", shop}}, c);
                    ++stored;
                } catch (const SqlError &e) {
                    const std::lock_guard<std::mutex> g(lock);
                    // Only the text before the first \r is kept: the state line, which names the
                    // stored record's state.
                    refusals << e.sqlState() + QLatin1Char(' ') +
                                    e.message().section(QLatin1Char('\r'), 0, 0);
                }
            });
        }
        for (auto &w : workers)
            w.join();
        // Exactly one intake stored the plate, and the fifteen others got the duplicate refusal
        // naming the stored record's state.
        QCOMPARE(stored.load(), 1);
        const QString shown =
            readRow(*m_admin,
                    QStringLiteral(
                        "SELECT State FROM TBL_JH_DemoMaster WHERE OldCarNo = :P AND State LIKE '제시%'"),
                    {{"P", p}})
                .value("State")
                .toString();
        QCOMPARE(
            refusals,
            QStringList(kDesks - 1, QStringLiteral("45000 현재차량대장 상태 (%1)로 있습니다.").arg(shown)));
        // Round 0 also counts the returned register row: two records and two listings; later
        // rounds have one of each.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE OldCarNo = :P"), {{"P", p}}),
            round == 0 ? 2 : 1); // the returned register row and the stored car
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_Car_DemoMaster WHERE OldCarNo = :P"),
                       {{"P", p}}),
                 round == 0 ? 2 : 1);
    }
}

// An intake waits for an intake of its own plate, never for one of another plate whose key lies
// next to it. The case that once made them wait: an intake of a new plate rolled back (refused, or
// failed) while a second intake of that plate waited for it; the second, holding the plate, must
// hold no more than that plate's row. The second is the intake procedure itself, held in its open
// transaction at its dealer's ledger counter, which the test locks.
void TestCarRecord::intakeWaitsOnlyForItsOwnPlate_data()
{
    // The held plate is 19하0004; the neighbouring plates must not wait, the held plate in any
    // spelling must.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<bool>("waits");
    QTest::newRow("the plate just below") << QStringLiteral("19하0003") << false;
    QTest::newRow("the plate just above") << QStringLiteral("19하0005") << false;
    QTest::newRow("the held plate") << QStringLiteral("19하0004") << true;
    QTest::newRow("the held plate, spelt apart") << QStringLiteral("19하 0004") << true;
}

void TestCarRecord::intakeWaitsOnlyForItsOwnPlate()
{
    QFETCH(QString, plate);
    QFETCH(bool, waits);
    const QString held = QStringLiteral("19하0004");
    // Lock rows 19하0001 and 19하0009 are then inserted, so the four plates of the cases lie in the
    // gap between two existing rows.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock WHERE OldCarNo LIKE '19하%'"));
    // Plates taken before, either side: the gap between them holds the plates of the cases.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_PlateLock (OldCarNo) VALUES ('19하0001'), ('19하0009')"));
    // The dealers' ledger counters; the one of the second's dealer is locked by its key alone.
    intake();
    // These two intakes create each dealer's counter rows, so the counter the test locks below
    // exists.
    intake({{"ShopNo", kOtherShop}});
    // The first: an intake's steps up to its presented check, in a transaction left open.
    auto first = TestDb::admin(QStringLiteral("VXDATA"));
    // The first connection, in its own transaction, takes the lock row of the held plate and does
    // not commit.
    TestDb::exec(*first, QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    first->startTransaction();
    TestDb::exec(*first, QStringLiteral("CALL SP_JH_PlateTake(:P, NULL)"), {{"P", held}});
    auto counter = TestDb::admin(QStringLiteral("VXDATA"));
    counter->startTransaction();
    // The second's dealer's ledger counter is locked on a separate connection, so the second, once
    // it holds the plate, stops at the counter with its transaction open.
    TestDb::exec(*counter,
                 QStringLiteral("SELECT LastNo FROM TBL_JH_NumberSeq WHERE ShopNo = :S AND NumGbn = 'BaseNo' "
                                "AND NumYear = 0 FOR UPDATE"),
                 {{"S", kShop}});
    auto second = TestDb::association(QStringLiteral("vxshop"));
    // A 30-second lock wait lets the second outlast the test's polling; its connection id is used
    // to find its running statement.
    TestDb::exec(*second, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 30"));
    const int secondId = TestDb::scalar(*second, QStringLiteral("SELECT CONNECTION_ID()")).toInt();
    std::optional<SqlError> secondFailed;
    // The second is the real intake procedure, run on a thread because it blocks until the counter
    // is released.
    std::thread waiter([&] { secondFailed = refusal([&] { intake({{"OldCarNo", held}}, second.get()); }); });
    // Waiting on a table: still on a statement of it a while later.
    const auto secondWaitsOn = [&](const QString &table) {
        // True when the second's current statement text names the table.
        const auto on = [&] {
            return TestDb::scalar(
                       *m_admin,
                       QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = "
                                      ":I AND INFO LIKE CONCAT('%', :T, '%')"),
                       {{"I", secondId}, {"T", table}})
                       .toInt() == 1;
        };
        // Polls up to 100 times, 20 ms apart, and needs the statement to still name the table 200
        // ms after it was first seen, so a passing statement is not taken for a wait.
        for (int i = 0; i < 100; ++i) {
            QThread::msleep(20);
            if (on() && (QThread::msleep(200), on()))
                return true;
        }
        return false;
    };
    // The second must first wait for the first's plate lock; after the first rolls back it takes
    // the plate itself and must be seen held at the counter.
    const bool waitedForFirst = secondWaitsOn(QStringLiteral("TBL_JH_PlateLock"));
    first->rollback();
    const bool heldAtCounter = secondWaitsOn(QStringLiteral("TBL_JH_NumberSeq"));

    auto desk = TestDb::association(QStringLiteral("vxshop"));
    // The fourth connection waits at most one second for a lock; it intakes at kOtherShop, whose
    // counter is free, so only a plate lock can stop it.
    TestDb::exec(*desk, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    std::optional<Car> car;
    const std::optional<SqlError> e = refusal([&] {
        car = intake({{"OldCarNo", plate}, {"ShopNo", kOtherShop}}, desk.get());
    });
    // Released only after the fourth call finished, so the second holds the plate during that
    // call; it is then let through and the thread joined.
    counter->rollback();
    waiter.join();
    QVERIFY(waitedForFirst);
    QVERIFY(heldAtCounter);
    QVERIFY2(!secondFailed, secondFailed ? qPrintable(SqlErrorText(*secondFailed)) : "");
    // For the held plate the fourth call must time out with error 1205, and only the second's
    // record holds that key.
    if (waits) {
        QVERIFY(e);
        QCOMPARE(e->code(), 1205u); // lock wait timeout
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE OldCarKey = :P"),
                       {{"P", held}}),
                 1); // the second's
    } else {
        // For a neighbouring plate the fourth call must store its record without waiting.
        QVERIFY2(!e, e ? qPrintable(SqlErrorText(*e)) : "");
        QCOMPARE(record(car->goodNo).value("OldCarNo").toString(), plate);
    }
}

// Every spelling of a plate: one holding a character no plate holds is refused, with the plate and
// the character named as the intake window names them, by every procedure that writes a plate (the
// intake, the register row, the transfer's new plate), and leaves nothing; every arrangement of digits
// and syllables a register holds is taken. The key column and FN_JH_PlateKey fold each spelling alike.
void TestCarRecord::plateCharacters_data()
{
    // refused is the character the window's rule names for a spelling it refuses, or empty when
    // the spelling is accepted.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("refused");
    for (const PlateSpelling &s : PlateSpellings())
        QTest::newRow(s.name) << s.plate << s.refused;
}

void TestCarRecord::plateCharacters()
{
    QFETCH(QString, plate);
    QFETCH(QString, refused);
    // The expected refusal text comes from the client library, so the server must refuse with
    // exactly the window's message.
    const QString expected = refused.isEmpty() ? QString() : PlateRefusalText(plate, refused);
    QCOMPARE(PlateRefusal(plate), expected); // the window's rule
    // The lock row of the spelling's folded key is removed first, so a lock row left from an
    // earlier row does not count.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock WHERE OldCarNo = FN_JH_PlateKey(:P)"),
                 {{"P", plate}});
    const auto records = [&] {
        // A binary collation counts only rows holding this exact spelling, not others that compare
        // equal under the default collation.
        return count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'ZC%' AND "
                                    "OldCarNo = :P COLLATE utf8mb4_bin"),
                     {{"P", plate}});
    };
    const auto lockRows = [&] {
        return TestDb::scalar(*m_admin,
                              QStringLiteral("SELECT COUNT(*) FROM TBL_JH_PlateLock WHERE OldCarNo = "
                                             "FN_JH_PlateKey(:P) COLLATE utf8mb4_bin"),
                              {{"P", plate}})
            .toInt();
    };
    // Each refusal must be a user error with exactly the window's message.
    const auto refusedAlike = [&](const char *what, const std::function<void()> &call) {
        const std::optional<SqlError> e = refusal(call);
        QVERIFY2(e, what);
        QCOMPARE(e->sqlState(), QStringLiteral("45000"));
        QCOMPARE(e->message(), expected);
    };
    if (refused.isEmpty()) {
        // An accepted spelling is stored as typed and takes one lock row.
        const Car car = intake({{"OldCarNo", plate}});
        QCOMPARE(record(car.goodNo).value("OldCarNo").toString(), plate);
        QCOMPARE(lockRows(), 1);
    } else {
        // A refused spelling must fail in the intake, the register-row procedure and the
        // transfer's new plate alike.
        refusedAlike("intake", [&] { intake({{"OldCarNo", plate}}); });
        refusedAlike("register row", [&] {
            CallByNames(*m_gov, QStringLiteral("SP_JH_WonbuGoDemoMaster1"), kWonbuGoDemoMaster1,
                        {{"GovNo", kGov}, {"ShopNo", kShop}, {"OldCarNo", plate}, {"Km", 1}});
        });
        const Car bought = makeCar(QStringLiteral("미이전(상사)"));
        refusedAlike("transfer", [&] { transfer(bought, plate); });
        // The refused transfer leaves the bought car in 미이전, and no record or lock row of the
        // spelling remains.
        QCOMPARE(record(bought.goodNo).value("State").toString(), QStringLiteral("미이전"));
        QCOMPARE(records(), 0);
        QCOMPARE(lockRows(), 0);
    }
    // One fold: the key column of a record holding the spelling is the function's key of it.
    const Car car = intake();
    // Forced directly onto a record, so the key column can be compared even for spellings the
    // procedures refuse.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET OldCarNo = :P WHERE GoodNo = :G"),
                 {{"P", plate}, {"G", car.goodNo}});
    const QVariantHash keys =
        readRow(*m_admin,
                QStringLiteral("SELECT HEX(OldCarKey) AS K, HEX(FN_JH_PlateKey(OldCarNo)) "
                               "AS F FROM TBL_JH_DemoMaster WHERE GoodNo = :G"),
                {{"G", car.goodNo}});
    // Compared in hex, so the two keys must match byte for byte.
    QCOMPARE(keys.value("K").toString(), keys.value("F").toString());
}

// An intake refused for any reason leaves no row: no record and no lock row of its plate, whether
// or not the plate had one. The transfer's new plate likewise.
void TestCarRecord::refusedIntakeLeavesNoRows_data()
{
    // why is a fragment the refusal message must contain; the data tag selects how the call is
    // made to fail.
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown dealer") << "등록되지 않은 상사입니다.";
    QTest::newRow("no register row") << "원부 상태의 대장을 찾을 수 없습니다.";
    QTest::newRow("presented elsewhere") << "현재차량대장 상태 (제시(고객))로 있습니다.";
    QTest::newRow("a value") << "제시금액";
    QTest::newRow("transfer of no record") << "대장을 찾을 수 없습니다.";
}

void TestCarRecord::refusedIntakeLeavesNoRows()
{
    QFETCH(QString, why);
    const QString plate = QStringLiteral("88버8888");
    const auto clearLocks = [&] {
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_PlateLock WHERE OldCarNo LIKE '88버%'"));
    };
    clearLocks();
    QVariantHash v{{"OldCarNo", plate}};
    // The lambda holds v by reference, so the changes the cases make to v below still reach the
    // intake.
    std::function<void()> call = [&] { intake(v); };
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    if (tag == QStringLiteral("unknown dealer")) {
        // ZC99 has no dealer row, and cleanup's ZC% pattern removes anything left for it.
        v["ShopNo"] = QStringLiteral("ZC99");
    } else if (tag == QStringLiteral("no register row")) {
        v["Gbn"] = QStringLiteral("원부");
        // No register row has ledger number 99999, so completing it must be refused.
        v["BaseNo"] = QStringLiteral("99999");
    } else if (tag == QStringLiteral("presented elsewhere")) {
        // Presented by a record the lock table does not know (a record of an older release).
        intake({{"OldCarNo", plate}, {"ShopNo", kOtherShop}});
        // The lock rows are deleted after the first intake, leaving a presented record the lock
        // table does not know; the intake must still refuse and leave no new lock row.
        clearLocks();
    } else if (tag == QStringLiteral("a value")) {
        // A negative price is refused.
        v["ShowAmt"] = QStringLiteral("-1");
    } else {
        const Car bought = makeCar(QStringLiteral("미이전(상사)"));
        clearLocks();
        Car gone = bought;
        gone.goodNo = 0;
        // A transfer naming good number 0, which no record has, carrying the plate as its new
        // plate.
        call = [&, gone] { transfer(gone, plate); };
    }
    // Counted across both test dealers, since the cases act for kShop, kOtherShop or ZC99.
    const int before =
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'ZC%'"), {});
    const std::optional<SqlError> e = refusal(call);
    QVERIFY(e);
    QVERIFY2(e->message().contains(why), qPrintable(e->message()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'ZC%'"), {}),
             before);
    // No lock row of the plate may remain, even when the refusal came after the plate was taken.
    QCOMPARE(
        TestDb::scalar(*m_admin,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_JH_PlateLock WHERE OldCarNo LIKE '88버%'"))
            .toInt(),
        0);
}

// An intake save is one read-write transaction of the server: its lock row, record and listing are
// committed together, once.
void TestCarRecord::intakeCommitsOnce()
{
    // trx_rw_commits counts the server's read-write commits; the counter is server-wide, so other
    // work on the server between the two reads would add to it.
    TestDb::exec(*m_admin, QStringLiteral("SET GLOBAL innodb_monitor_enable = 'trx_rw_commits'"));
    const auto commits = [&] {
        return TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT FROM information_schema.INNODB_METRICS "
                                                       "WHERE NAME = 'trx_rw_commits'"))
            .toLongLong();
    };
    intake(); // the dealer's first intake makes its counter rows
    const qint64 before = commits();
    intake();
    // The whole intake, lock row, record and listing, must commit exactly once.
    QCOMPARE(commits() - before, 1);
}

void TestCarRecord::masterSaveRoundTrips_data()
{
    // purchaseHoldsTransfer: the bought car's transfer into the dealer's name is shown and saved
    // on the purchase row, true only before the dealer's own sale.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("purchaseHoldsTransfer");
    QTest::newRow("consigned presentation") << "제시(고객)" << false;
    QTest::newRow("bought car before its sale") << "미이전(상사)" << true;
    QTest::newRow("bought car after its sale") << "미이전(상사),sold" << false;
}

void TestCarRecord::masterSaveRoundTrips()
{
    QFETCH(QString, state);
    QFETCH(bool, purchaseHoldsTransfer);

    // The state is the text before the comma; ,sold also transfers the bought car into the
    // dealer's name and sells it to a customer.
    Car car = makeCar(state.section(QLatin1Char(','), 0, 0));
    if (state.endsWith(QStringLiteral(",sold"))) {
        transfer(car);
        sell(car, QStringLiteral("고객"));
    }
    QVariantHash v = editValuesFromRecord(car);
    // Keys and the plates, which the edit does not write: compared with the record as it was.
    const QStringList keys = {"BaseNo",     "GoodNo",   "GovNo",       "ShopNo",     "State",
                              "DemoNo",     "SaleNo",   "OldGoodNo",   "Old_GoodNo", "OldSaleNo",
                              "RowVersion", "OldCarNo", "Old_OldCarNo"};
    const QStringList integers = {"JesiModelCode",  "CarCode",       "ModelCode",        "OldModelCode",
                                  "GradeCode",      "ShowEmpNo",     "SaleEmpNo",        "OutEmpNo",
                                  "SaleCustomerNo", "BuyCustomerNo", "OldSaleCustomerNo"};
    const QStringList amounts = {"ShowAmt",   "ExpAmt",    "Km",         "BackTax",    "PenalTax",
                                 "Debit",     "Credit",    "SaleAmt",    "SaleCommi",  "BuyCommi",
                                 "ManageAmt", "RegiCommi", "RegiAmt",    "CapitalAmt", "CardAmt",
                                 "ConPay",    "MidPay",    "LastPay",    "OldShowAmt", "OldSaleAmt",
                                 "OldConPay", "OldMidPay", "OldLastPay", "ConNo",      "OldConNo"};
    const QStringList counts = {"Numcc", "AttachCnt", "MortgageCnt", "OldAttachCnt", "OldMortgageCnt"};
    // A car that is not bought has no purchase row, so its purchase-side names are left empty and
    // skipped in the check.
    const bool bought = car.oldGoodNo != 0;
    // "Old" names are the purchase side, except two columns of the record itself.
    const auto purchaseSide = [](const QString &n) {
        // OldCarNo and OldModelCode are columns of the record itself, not of the purchase row.
        return n.startsWith(QStringLiteral("Old")) && n != QStringLiteral("OldCarNo") &&
               n != QStringLiteral("OldModelCode");
    };
    // As in valuesLandInTheirColumns, each name gets a distinct value derived from its index, here
    // with amounts at 5000000 + i and codes at 100 + i.
    for (int i = 0; i < kMasterSaveNew.size(); ++i) {
        const QString &n = kMasterSaveNew.at(i);
        if (keys.contains(n) || (!bought && purchaseSide(n)))
            continue;
        if (n == QStringLiteral("YYMM"))
            v[n] = QStringLiteral("2018");
        else if (n == QStringLiteral("DemoYN"))
            v[n] = QStringLiteral("N");
        else if (n == QStringLiteral("BuyCustomerGbn"))
            v[n] = QStringLiteral("개인"); // a buyer kind, the one of the sale
        else if (n.endsWith(QStringLiteral("Day")))
            v[n] = QDate(2021, 1, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"));
        else if (integers.contains(n))
            v[n] = QString::number(100 + i);
        else if (amounts.contains(n))
            v[n] = QString::number(5000000 + i);
        else if (counts.contains(n))
            v[n] = QString::number(100 + i);
        else if (n == QStringLiteral("CarCheckNo"))
            v[n] = QStringLiteral("ZC-%1").arg(i);
        else
            v[n] = QStringLiteral("값%1").arg(i);
    }
    // The price is set separately: 25000000 lists as 2500, which the listing check at the end
    // expects.
    v[QStringLiteral("ShowAmt")] = QStringLiteral("25000000");
    // Before the dealer's sale, RegiDay and OldRegiDay both write the purchase row's RegiDay, so
    // they are sent equal, as the window shows one day.
    if (purchaseHoldsTransfer)
        v[QStringLiteral("OldRegiDay")] = v.value(QStringLiteral("RegiDay")); // the window shows one day

    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);

    const QVariantHash own = record(car.goodNo);
    const QVariantHash purchase = bought ? record(car.oldGoodNo) : QVariantHash();
    const QStringList transferCols = {"RegiDay", "NewCarNo", "RegiAmt", "RegiCommi",
                                      "RegiGbn", "TaxGbn",   "RegiType"};
    for (const QString &n : kMasterSaveNew) {
        QString column = n;
        const QVariantHash *row = &own;
        if (n == QStringLiteral("RowVersion")) {
            // The save counts the row version up by one; any other result means the optimistic
            // check did not run.
            QCOMPARE(own.value(n).toInt(), v.value(n).toInt() + 1); // counted up by the save
            continue;
        }
        if (purchaseSide(n)) {
            if (!bought)
                continue;
            row = &purchase;
            // Purchase-side names map to the purchase row's columns: Old_OldCarNo to OldCarNo,
            // OldGoodNo and Old_GoodNo to GoodNo, any other drops the Old prefix, for example
            // OldShowAmt to ShowAmt.
            column = n == QStringLiteral("Old_OldCarNo") ? QStringLiteral("OldCarNo")
                     : n == QStringLiteral("Old_GoodNo") || n == QStringLiteral("OldGoodNo")
                         ? QStringLiteral("GoodNo")
                         : n.mid(3);
        } else if (purchaseHoldsTransfer && transferCols.contains(n)) {
            // Before the dealer's sale, the transfer fields are checked on the purchase row, where
            // the save wrote them.
            row = &purchase;
        }
        QVERIFY2(row->contains(column), qPrintable(column));
        QCOMPARE(row->value(column).toString(), v.value(n).toString());
    }
    // The state was sent unchanged and must stay as it was.
    QCOMPARE(own.value("State").toString(), v.value("State").toString());

    // Only a car that is not bought is checked against its listing.
    if (!bought) {
        // A presented car is listed with what was saved; a changed price re-prices the listing.
        const QVariantHash l = listing(car.demoNo);
        QCOMPARE(l.value("JesiModelName").toString(), v.value("JesiModelName").toString());
        QCOMPARE(l.value("DemoYN").toString(), QStringLiteral("N"));
        QCOMPARE(l.value("DemoAmt").toInt(), 2500);
    }
}

// A contract number another car uses fails the last write of a dealer purchase: nothing of it stays.
// Two clients edit the same presented car from what each loaded: the later save is refused.
void TestCarRecord::staleEditRefused()
{
    // Two copies of one load, edited differently, stand for two clients.
    const Car car = intake();
    QVariantHash first = editValuesFromRecord(car);
    QVariantHash second = first;
    first["FrameNo"] = QStringLiteral("KMHFIRST000000001");
    first["Color"] = QStringLiteral("흰색");
    first["SaleName"] = QStringLiteral("먼저");
    // The first save counts RowVersion up, so the second copy carries an outdated version.
    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, first);
    second["FrameNo"] = QStringLiteral("KMHSECOND00000002");
    second["Color"] = QStringLiteral("검정");
    second["SaleName"] = QStringLiteral("나중");
    const std::optional<SqlError> e =
        refusal([&] { CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, second); });
    QVERIFY(e);
    // Refused with the reload message, and the record keeps all three fields of the first save.
    QCOMPARE(e->message(), QStringLiteral("다른 곳에서 대장이 수정 되었습니다. 다시 조회 후 수정하세요."));
    const QVariantHash r = record(car.goodNo);
    QCOMPARE(r.value("FrameNo").toString(), QStringLiteral("KMHFIRST000000001"));
    QCOMPARE(r.value("Color").toString(), QStringLiteral("흰색"));
    QCOMPARE(r.value("SaleName").toString(), QStringLiteral("먼저"));
    // Loaded again, the record saves.
    second["RowVersion"] = r.value("RowVersion").toString();
    // With the current version the same edit saves.
    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, second);
    QCOMPARE(record(car.goodNo).value("SaleName").toString(), QStringLiteral("나중"));
}

void TestCarRecord::failedPurchaseLeavesNoPartialRows()
{
    // The first car uses contract number 5000001 in a sale to a customer.
    const Car first = intake();
    sell(first, QStringLiteral("고객"), {{"ConNo", QStringLiteral("5000001")}});
    const Car car = intake({{"OldCarNo", QStringLiteral("77라7777")}});
    const QVariantHash before = record(car.goodNo);

    const std::optional<SqlError> e = refusal([&] {
        // A dealer purchase of the second car with the same number is refused at its last write.
        sell(car, QStringLiteral("상사"), {{"ConNo", QStringLiteral("5000001")}});
    });
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("이미 다른 차량에 사용된 계약서 번호입니다."));
    // Nothing of the purchase remains: the record is unchanged, no dealer row was added, no
    // contract use was stored, and the listing is still advertised.
    QCOMPARE(record(car.goodNo), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B"),
                   {{"S", kShop}, {"B", car.baseNo}}),
             1);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_UseConNo WHERE GoodNo = :G"), {{"G", car.goodNo}}),
        0);
    QCOMPARE(listing(car.demoNo).value("DemoType").toString(), QStringLiteral("광고제시"));

    // The sale number drawn by the failed call went back: the next purchase takes it.
    sell(car, QStringLiteral("상사"), {{"ConNo", QStringLiteral("5000002")}});
    // The failed call's sale number was rolled back, so this purchase draws the number right after
    // the first car's.
    QCOMPARE(record(car.goodNo).value("SaleNo").toInt(), record(first.goodNo).value("SaleNo").toInt() + 1);
}

// A connection that dies in the middle of a dealer purchase (held at the listing update, after the
// purchase row and the dealer's row were written) leaves no trace of it.
void TestCarRecord::droppedConnectionLeavesNoPartialRows()
{
    const Car car = intake();
    const QVariantHash before = record(car.goodNo);

    auto holder = TestDb::admin(QStringLiteral("VXDATA"));
    // With autocommit off, the locking read keeps the car's listing row locked until the explicit
    // rollback below.
    TestDb::exec(*holder, QStringLiteral("SET autocommit = 0"));
    TestDb::scalar(
        *holder, QStringLiteral("SELECT DemoNo FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = :D FOR UPDATE"),
        {{"D", car.demoNo}});

    auto victim = TestDb::association(QStringLiteral("vxshop"));
    // The thread id is the server's connection id, used to find the call in PROCESSLIST and to
    // kill it.
    const unsigned long victimId = victim->threadId();
    const QVariantHash values = saleValues(car, QStringLiteral("상사"));
    std::atomic<unsigned> victimError{0};
    // The purchase runs on a thread because it blocks at the listing update until the connection
    // is killed.
    std::thread worker([&] {
        try {
            CallByNames(*victim, QStringLiteral("SP_JH_SaleSaveNew"), kSaleSaveNew, values);
        } catch (const SqlError &err) {
            victimError = err.code();
        }
    });

    auto watcher = TestDb::admin(QStringLiteral("VXDATA"));
    // Reading uncommitted rows shows the purchase's rows before any commit.
    TestDb::exec(*watcher, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    QElapsedTimer waited;
    waited.start();
    // Waits up to 20 s for the call to reach the listing statement; a timeout does not stop the
    // test here, the row count below then fails instead.
    while (
        TestDb::scalar(*watcher,
                       QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :T AND "
                                      "INFO LIKE '%TBL_Car_DemoMaster%'"),
                       {{"T", qulonglong(victimId)}})
                .toInt() == 0 &&
        waited.elapsed() < 20000)
        QThread::msleep(20);
    // Two rows seen uncommitted: the purchase row and the new dealer row were both written before
    // the call blocked.
    const int uncommittedRows =
        TestDb::scalar(
            *watcher,
            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B"),
            {{"S", kShop}, {"B", car.baseNo}})
            .toInt();
    // The connection is killed while its transaction is open.
    TestDb::exec(*watcher, QStringLiteral("KILL CONNECTION %1").arg(victimId));
    worker.join();
    // The listing lock is released only after the kill, so the purchase cannot pass the listing
    // update and commit.
    TestDb::exec(*holder, QStringLiteral("ROLLBACK"));
    // Even uncommitted, the dealer's row goes away once the server has rolled the call back.
    const auto rowsSeenUncommitted = [&] {
        return TestDb::scalar(*watcher,
                              QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND "
                                             "BaseNo = :B"),
                              {{"S", kShop}, {"B", car.baseNo}})
            .toInt();
    };
    // Polls for up to 10 s until the server has rolled the killed transaction back and only the
    // original row is seen.
    QTRY_COMPARE_WITH_TIMEOUT(rowsSeenUncommitted(), 1, 10000);

    QCOMPARE(uncommittedRows, 2); // the call was stopped after both rows were written
    QVERIFY(victimError != 0u);
    QCOMPARE(record(car.goodNo), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND BaseNo = :B"),
                   {{"S", kShop}, {"B", car.baseNo}}),
             1);
    QCOMPARE(listing(car.demoNo).value("DemoType").toString(), QStringLiteral("광고제시"));
}

void TestCarRecord::concurrentIntakesGetDistinctNumbers()
{
    // Two connections each take in 25 cars of the same dealer at the same time.
    constexpr int kPerClient = 25;
    std::vector<std::unique_ptr<SqlConnection>> clients;
    clients.push_back(TestDb::association(QStringLiteral("vxshop")));
    clients.push_back(TestDb::association(QStringLiteral("vxshop")));
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (auto &client : clients) {
        SqlConnection *c = client.get();
        workers.emplace_back([this, c, &failures] {
            for (int i = 0; i < kPerClient; ++i) {
                try {
                    // An empty override hash: each intake still gets its own plate from the shared
                    // atomic counter.
                    intake({}, c);
                } catch (const SqlError &) {
                    ++failures;
                }
            }
        });
    }
    for (auto &w : workers)
        w.join();
    QCOMPARE(failures.load(), 0);
    const QVariantHash n =
        readRow(*m_gov,
                QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT BaseNo) AS Bases, "
                               "MIN(BaseNo) AS Lo, MAX(BaseNo) AS Hi, COUNT(DISTINCT DemoNo) AS "
                               "Demos FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                {{"S", kShop}});
    // Fifty records with fifty distinct ledger and listing numbers; the ledger numbers run 1 to 50
    // without gaps, since the dealer's numbering starts fresh in each test.
    QCOMPARE(n.value("N").toInt(), 2 * kPerClient);
    QCOMPARE(n.value("Bases").toInt(), 2 * kPerClient);
    QCOMPARE(n.value("Lo").toInt(), 1);
    QCOMPARE(n.value("Hi").toInt(), 2 * kPerClient);
    QCOMPARE(n.value("Demos").toInt(), 2 * kPerClient);
}

void TestCarRecord::concurrentBookingsKeepTheBalance()
{
    // Each of the two clients makes 100 bookings.
    constexpr int kPerClient = 100;
    // Register lookups of association 10: 100 points each, from a balance that covers them all.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '10' WHERE ShopNo = :S"),
                 {{"S", kShop}});
    // The opening charge covers every lookup: 100 × 100 = 10000 points.
    TestDb::exec(*m_admin,
                 QStringLiteral("CALL SP_JH_PointCharge(:S, :P, '0', '', '', :D, '', '', '', UUID())"),
                 {{"S", kShop}, {"P", QString::number(kPerClient * 100)}, {"D", kToday}});
    // Uses on the association account, top-ups on the administration's, at the same time.
    std::vector<std::unique_ptr<SqlConnection>> clients;
    clients.push_back(TestDb::association(QStringLiteral("vxshop")));
    clients.push_back(TestDb::admin(QStringLiteral("VXDATA")));
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    // Client 0 books lookups through the association account; client 1 tops up as the
    // administrator.
    for (size_t k = 0; k < clients.size(); ++k) {
        SqlConnection *c = clients[k].get();
        const bool use = k == 0;
        workers.emplace_back([this, c, use, &failures] {
            for (int i = 0; i < kPerClient; ++i) {
                try {
                    if (use)
                        CallByNames(*c, QStringLiteral("SP_JH_PointSave"), kPointSave,
                                    {{"ShopNo", kShop},
                                     {"AmtGbn", QStringLiteral("사용")},
                                     {"Point", QStringLiteral("-100")},
                                     {"PrgGbn", QStringLiteral("원부조회")},
                                     {"InAmt", 0},
                                     {"Inday", kToday}});
                    else
                        TestDb::exec(
                            *c,
                            QStringLiteral(
                                "CALL SP_JH_PointCharge(:S, '1000', '1000', '', '', :D, '', '', '', UUID())"),
                            {{"S", kShop}, {"D", kToday}});
                } catch (const SqlError &) {
                    ++failures;
                }
            }
        });
    }
    for (auto &w : workers)
        w.join();
    QCOMPARE(failures.load(), 0);

    SqlQuery q(m_gov.get());
    q.setSql(QStringLiteral("SELECT Point, TotalPoint FROM TBL_JH_Point WHERE ShopNo = :S ORDER BY Seq"));
    q.bind(QStringLiteral("S"), kShop);
    q.open();
    // One opening charge plus 200 bookings gives 201 rows.
    QCOMPARE(q.recordCount(), 2 * kPerClient + 1);
    int balance = 0;
    // Every row's running total must equal the sum of all points up to it in Seq order, so no
    // booking was computed from a stale balance.
    for (q.first(); !q.eof(); q.next()) {
        balance += q.value(0).toInt();
        QCOMPARE(q.value(1).toInt(), balance);
    }
    // Worked: 100 × 100 + 100 × (1000 − 100) = 10000 + 90000 = 100000.
    QCOMPARE(balance, kPerClient * 100 + kPerClient * (1000 - 100));
}

void TestCarRecord::salesAreNumberedPerYear()
{
    // Three intakes: a and c are sold, b is returned.
    const Car a = intake();
    const Car b = intake();
    const Car c = intake();
    sell(a, QStringLiteral("고객"));
    giveBack(b, QStringLiteral("제시(고객)"));
    sell(c, QStringLiteral("고객"));
    // Sales are numbered 1 and 2 in sale order; the return has a sequence of its own and is
    // numbered 1.
    QCOMPARE(record(a.goodNo).value("SaleNo").toInt(), 1);
    QCOMPARE(record(c.goodNo).value("SaleNo").toInt(), 2);
    QCOMPARE(record(b.goodNo).value("ReturnNo").toInt(), 1);

    // A new year: this year's numbers become last year's.
    TestDb::exec(*m_admin,
                 QStringLiteral("UPDATE TBL_JH_NumberSeq SET NumYear = NumYear - 1 WHERE ShopNo = :S"
                                " AND NumGbn IN ('SaleNo', 'ReturnNo')"),
                 {{"S", kShop}});
    // With the sale and return counters moved back a year by the update above, this year's first
    // sale and first return are numbered 1 again; the ledger counter was not moved, so e, the
    // fifth intake, has ledger number 5.
    const Car d = intake();
    const Car e = intake();
    sell(d, QStringLiteral("고객"));
    giveBack(e, QStringLiteral("제시(고객)"));
    QCOMPARE(record(d.goodNo).value("SaleNo").toInt(), 1);
    QCOMPARE(record(d.goodNo).value("SaleDay").toString(), kToday);
    QCOMPARE(record(e.goodNo).value("ReturnNo").toInt(), 1);
    // Ledger numbers never restart.
    QCOMPARE(e.baseNo, 5);

    // Another dealer counts on its own.
    const Car other = intake({{"ShopNo", kOtherShop}});
    // The other dealer's first intake and first sale are both numbered 1.
    sell(other, QStringLiteral("고객"));
    QCOMPARE(other.baseNo, 1);
    QCOMPARE(record(other.goodNo).value("SaleNo").toInt(), 1);
}

void TestCarRecord::returnReportsTheComplex()
{
    // A sold car that is not yet transferred.
    const Car car = makeCar(QStringLiteral("미이전"));
    // The return is called directly to read its result set: one row whose first value is the
    // dealer's complex.
    SqlQuery q = CallByNames(*m_gov, QStringLiteral("SP_JH_ReturnSave"), kReturnSave,
                             {{"GovNo", kGov},
                              {"BaseNo", QString::number(car.baseNo)},
                              {"GoodNo", QString::number(car.goodNo)},
                              {"DemoNo", QString::number(car.demoNo)},
                              {"ReturnGbn", QString()},
                              {"ReturnBigo", QStringLiteral("계약취소")},
                              {"Gbn", QStringLiteral("미이전")},
                              {"ShopNo", kShop}});
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.str(0), QStringLiteral("268"));
    const QVariantHash r = record(car.goodNo);
    QCOMPARE(r.value("State").toString(), QStringLiteral("반환"));
    // The empty reason is stored as empty.
    QCOMPARE(r.value("ReturnGbn").toString(), QString());
    QCOMPARE(listing(car.demoNo).value("DemoType").toString(), QStringLiteral("팔린매물"));

    // The state the window saw must still hold.
    const Car other = intake();
    // The window claims 원부 while the car is 제시(고객), so the return is refused and the state kept.
    const std::optional<SqlError> e = refusal([&] { giveBack(other, QStringLiteral("원부")); });
    QVERIFY(e);
    QCOMPARE(record(other.goodNo).value("State").toString(), QStringLiteral("제시(고객)"));
}

void TestCarRecord::conNoCheck_data()
{
    // Results: 0 accepted, -1 malformed or outside the issued range, -2 already used by this
    // dealer, -3 no forms issued to the dealer.
    QTest::addColumn<bool>("issued");
    QTest::addColumn<QString>("usedBy"); // dealer that already used 1000123
    QTest::addColumn<QString>("conNo");
    QTest::addColumn<int>("result");
    // Blanks and leading zeros are ignored, so 01000123 is the used 1000123 and " 1000124 " is
    // accepted.
    QTest::newRow("valid") << true << ""
                           << "1000124" << 0;
    QTest::newRow("valid, padded with blanks") << true << ""
                                               << " 1000124 " << 0;
    QTest::newRow("valid at the end of the range") << true << ""
                                                   << "1000199" << 0;
    QTest::newRow("outside the range") << true << ""
                                       << "1000200" << -1;
    QTest::newRow("not digits") << true << ""
                                << "10001a4" << -1;
    QTest::newRow("empty") << true << ""
                           << "" << -1;
    QTest::newRow("used") << true << "ZC01"
                          << "1000123" << -2;
    QTest::newRow("used, written with a leading zero") << true << "ZC01"
                                                       << "01000123" << -2;
    QTest::newRow("valid, written with a leading zero") << true << ""
                                                        << "01000124" << 0;
    // A number is taken per dealer: use by the other dealer does not count.
    QTest::newRow("used by another dealer only") << true << "ZC02"
                                                 << "1000123" << 0;
    QTest::newRow("no forms issued") << false << ""
                                     << "1000124" << -3;
}

void TestCarRecord::conNoCheck()
{
    QFETCH(bool, issued);
    QFETCH(QString, usedBy);
    QFETCH(QString, conNo);
    QFETCH(int, result);
    if (issued) {
        // Forms 1000100 to 1000199 are issued to kShop.
        TestDb::exec(
            *m_admin,
            QStringLiteral("INSERT INTO TBL_JH_ConNoIssue (GovNo, ShopNo, StartConNo, EndConNo, IssueDay, "
                           "InDate) VALUES (:G, :S, 1000100, 1000199, '20250101', NOW())"),
            {{"G", kGov}, {"S", kShop}});
    }
    if (!usedBy.isEmpty()) {
        // Number 1000123 is marked as used by the row's dealer.
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_UseConNo (ShopNo, ConNo, GoodNo, InDate) "
                                    "VALUES (:S, '1000123', 1, NOW())"),
                     {{"S", usedBy}});
    }
    SqlQuery q = CallByNames(*m_gov, QStringLiteral("SP_JH_ConNoCheck"), kConNoCheck,
                             {{"ShopCode", kShop}, {"ConNo", conNo}});
    QCOMPARE(q.value(0).toInt(), result);
}

void TestCarRecord::pointBookings_data()
{
    // Association 80 books lookups free; association 10 charges them.
    QTest::addColumn<QString>("gov");
    QTest::addColumn<int>("topUp");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QList<int>>("balances");
    // Zero in any spelling keeps a balance of 0 even with no earlier row; -100 in any spelling
    // from 1000 gives 900, 800, 700.
    QTest::newRow("free lookups from no row")
        << "80" << 0 << QStringList{"0", "+0", " -0 "} << QList<int>{0, 0, 0};
    QTest::newRow("charges add up") << "10" << 1000 << QStringList{"-100", " -100 ", "-0100"}
                                    << QList<int>{900, 800, 700};
}

void TestCarRecord::pointBookings()
{
    QFETCH(QString, gov);
    QFETCH(int, topUp);
    QFETCH(QStringList, points);
    QFETCH(QList<int>, balances);
    // The dealer is moved to the row's association, which decides whether lookups cost points.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{"G", gov}, {"S", kShop}});
    if (topUp)
        TestDb::exec(*m_admin,
                     QStringLiteral("CALL SP_JH_PointCharge(:S, :P, '0', '', '', :D, '', '', '', UUID())"),
                     {{"S", kShop}, {"P", QString::number(topUp)}, {"D", kToday}});
    for (int i = 0; i < points.size(); ++i) {
        // Each booking returns the new balance as its first value.
        SqlQuery q = CallByNames(*m_gov, QStringLiteral("SP_JH_PointSave"), kPointSave,
                                 {{"ShopNo", kShop},
                                  {"AmtGbn", QStringLiteral("사용")},
                                  {"Point", points.at(i)},
                                  {"PrgGbn", QStringLiteral("원부조회")},
                                  {"InAmt", 0},
                                  {"Bigo", QStringLiteral("KMHE341DBLA000001")},
                                  {"Inday", kToday},
                                  {"OldCarNo", QStringLiteral("12가3456")}});
        QCOMPARE(q.value(0).toInt(), balances.at(i));
    }
    const QVariantHash last =
        readRow(*m_gov,
                QStringLiteral("SELECT TotalPoint, InDay, OldCarNo, PrgGbn FROM TBL_JH_Point "
                               "WHERE ShopNo = :S ORDER BY Seq DESC LIMIT 1"),
                {{"S", kShop}});
    QCOMPARE(last.value("TotalPoint").toInt(), balances.last());
    QCOMPARE(last.value("InDay").toString(), kToday);
    QCOMPARE(last.value("OldCarNo").toString(), QStringLiteral("12가3456"));
    QCOMPARE(last.value("PrgGbn").toString(), QStringLiteral("원부조회"));
    // Another dealer's balance is untouched.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kOtherShop}}), 0);

    // A booking without an amount is refused and leaves the ledger as it was.
    const int rows =
        count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kShop}});
    // A point value that is not a number is refused.
    const std::optional<SqlError> e = refusal([&] {
        CallByNames(
            *m_gov, QStringLiteral("SP_JH_PointSave"), kPointSave,
            {{"ShopNo", kShop}, {"Point", QStringLiteral("x")}, {"PrgGbn", QStringLiteral("원부조회")}});
    });
    QVERIFY(e);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = :S"), {{"S", kShop}}),
             rows);
    // Worked: three bookings plus the top-up give 4 rows for the paying case, and 3 for the free
    // one.
    QCOMPARE(rows, int(points.size()) + (topUp ? 1 : 0));
}

void TestCarRecord::customerSave()
{
    // Saves a customer of the given dealer and returns the customer number the procedure reports.
    const auto save = [&](const QVariant &customNo, const QString &name, const QString &shop) {
        SqlQuery q = CallByNames(*m_gov, QStringLiteral("SP_JH_SaleCustomSave"), kSaleCustomSave,
                                 {{"GovNo", kGov.toInt()},
                                  {"ShopNo", shop},
                                  {"ShowEmpNo", 7},
                                  {"CustomNo", customNo},
                                  {"CustomName", name},
                                  {"CustomGbn", QStringLiteral("개인")},
                                  {"JuminNo", QStringLiteral("enc:800101-1234567")},
                                  {"Tel", QStringLiteral("010-1234-5678")},
                                  {"ZipAddr", QStringLiteral("대구 중구")},
                                  {"LawCode", QStringLiteral("2711010100")},
                                  {"DealType", QStringLiteral("판매")}});
        return q.value(0).toInt();
    };
    // Number 0 makes a new customer numbered per dealer: 1 and 2 for kShop, 1 for kOtherShop.
    QCOMPARE(save(0, QStringLiteral("홍길동"), kShop), 1);
    QCOMPARE(save(0, QStringLiteral("이몽룡"), kShop), 2);
    QCOMPARE(save(0, QStringLiteral("성춘향"), kOtherShop), 1);
    const QVariantHash c =
        readRow(*m_gov, QStringLiteral("SELECT * FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = 2"),
                {{"S", kShop}});
    QCOMPARE(c.value("CustomName").toString(), QStringLiteral("이몽룡"));
    QCOMPARE(c.value("JuminNo").toString(), QStringLiteral("enc:800101-1234567"));
    QCOMPARE(c.value("DealType").toString(), QStringLiteral("판매"));
    QCOMPARE(c.value("EmpNo").toInt(), 7);
    QCOMPARE(c.value("GovNo").toString(), kGov);

    // A number other than 0 saves that customer again.
    QCOMPARE(save(2, QStringLiteral("이도령"), kShop), 2);
    // Saving with number 2 changed that customer's name in place.
    QCOMPARE(TestDb::scalar(*m_gov,
                            QStringLiteral("SELECT CustomName FROM TBL_JH_Custom WHERE ShopNo = :S AND "
                                           "CustomNo = 2"),
                            {{"S", kShop}})
                 .toString(),
             QStringLiteral("이도령"));
    // A number no customer of the dealer has is refused.
    QVERIFY(refusal([&] { save(42, QStringLiteral("없는고객"), kShop); }));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"), {{"S", kShop}}),
             3);
}

void TestCarRecord::plateEvents_data()
{
    // Release and custody events are saved; an unknown kind or another dealer's car is refused.
    QTest::addColumn<QString>("plateGbn");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("ownCar");
    QTest::addColumn<bool>("saved");
    QTest::newRow("release for a test drive") << "불출"
                                              << "시운전" << true << true;
    QTest::newRow("custody without a reason") << "영치"
                                              << "" << true << true;
    QTest::newRow("unknown kind") << "분실"
                                  << "" << true << false;
    QTest::newRow("another dealer's car") << "영치"
                                          << "" << false << false;
}

void TestCarRecord::plateEvents()
{
    QFETCH(QString, plateGbn);
    QFETCH(QString, detail);
    QFETCH(bool, ownCar);
    QFETCH(bool, saved);
    // The car is taken in at either dealer, but the event is always sent as kShop.
    const Car car = intake({{"ShopNo", ownCar ? kShop : kOtherShop}});
    const QVariantHash v = {{"GoodNo", QString::number(car.goodNo)},
                            {"BaseNo", QString::number(car.baseNo)},
                            {"ShopNo", kShop},
                            {"ShopName", QStringLiteral("시험상사")},
                            {"PermitNo", QStringLiteral("27-2020-001")},
                            {"TopName", QStringLiteral("대표자")},
                            {"TopJuminNo", QStringLiteral("enc:700101-1000000")},
                            {"PlateGbn", plateGbn},
                            {"PlateDetail", detail},
                            {"EmpName", QStringLiteral("김사원")},
                            {"InDay", QString()}};
    const std::optional<SqlError> e =
        refusal([&] { CallByNames(*m_gov, QStringLiteral("SP_JH_CarPlateSave"), kCarPlateSave, v); });
    // Saved exactly when the call raised no error, and then exactly one row is found for kShop.
    QCOMPARE(!e, saved);
    const QVariantHash p =
        readRow(*m_gov, QStringLiteral("SELECT * FROM TBL_JH_CarPlate WHERE ShopNo = :S"), {{"S", kShop}});
    QCOMPARE(!p.isEmpty(), saved);
    if (saved) {
        QCOMPARE(p.value("GoodNo").toInt(), car.goodNo);
        QCOMPARE(p.value("BaseNo").toInt(), car.baseNo);
        QCOMPARE(p.value("PlateGbn").toString(), plateGbn);
        QCOMPARE(p.value("PlateDetail").toString(), detail);
        // An empty InDay stays empty and the row gets a positive Idx.
        QCOMPARE(p.value("InDay").toString(), QString());
        QCOMPARE(p.value("TopJuminNo").toString(), QStringLiteral("enc:700101-1000000"));
        QVERIFY(p.value("Idx").toInt() > 0);
    }
}

void TestCarRecord::listingEditor()
{
    // A presented car whose listing is edited.
    const Car car = intake();
    QVariantHash v = {{"GovNo", kGov},
                      {"ShopNo", kShop},
                      {"BaseNo", QString::number(car.baseNo)},
                      {"GoodNo", QString::number(car.goodNo)},
                      {"DemoNo", QString::number(car.demoNo)},
                      {"EmpNo", QStringLiteral("7")},
                      {"EmpName", QStringLiteral("김사원")},
                      {"JesiModelCode", 0},
                      {"CarCode", 21},
                      {"CarName", QStringLiteral("그랜저")},
                      {"ModelCode", 22},
                      {"ModelName", QStringLiteral("더 뉴 그랜저")},
                      {"GradeCode", 23},
                      {"GradeName", QStringLiteral("캘리그래피")},
                      {"AutoGbn", QStringLiteral("오토")},
                      {"Gas", QStringLiteral("가솔린")},
                      {"Color", QStringLiteral("진주색")},
                      {"YYMM", QStringLiteral("2020")},
                      {"Km", QStringLiteral("31000")},
                      {"DemoAmt", QStringLiteral("1480")},
                      {"SagoMemo", QStringLiteral("무사고")},
                      {"AttachCnt", QStringLiteral("1")},
                      {"MortgageCnt", QStringLiteral("0")},
                      {"ArrearBigo", QStringLiteral("없음")},
                      {"CarOption", QStringLiteral("1111")},
                      {"CarDetailOption", QStringLiteral("풀옵션")},
                      {"DemoYN", QStringLiteral("N")},
                      {"Numcc", 2497},
                      {"State", QStringLiteral("제시(고객)")},
                      {"LineDemo", QStringLiteral("1인신조")}};
    // The editor writes the listing and some of the record's columns.
    CallByNames(*m_gov, QStringLiteral("SP_JH_OnCarInSave"), kOnCarInSave, v);
    const QVariantHash l = listing(car.demoNo);
    QCOMPARE(l.value("DemoAmt").toInt(), 1480);
    QCOMPARE(l.value("CarName").toString(), QStringLiteral("그랜저"));
    QCOMPARE(l.value("Km").toInt(), 31000);
    QCOMPARE(l.value("Numcc").toInt(), 2497);
    QCOMPARE(l.value("LineDemo").toString(), QStringLiteral("1인신조"));
    QCOMPARE(l.value("DemoYN").toString(), QStringLiteral("N"));
    // The listing records the edit as its last process.
    QCOMPARE(l.value("LastProcess").toString(), QStringLiteral("매물수정"));
    const QVariantHash r = record(car.goodNo);
    QCOMPARE(r.value("CarName").toString(), QStringLiteral("그랜저"));
    QCOMPARE(r.value("GradeCode").toInt(), 23);
    QCOMPARE(r.value("DemoYN").toString(), QStringLiteral("N"));
    QCOMPARE(r.value("DemoAmt").toInt(), 1480);
    // The record's mileage stays the intake's; only the listing takes the new one.
    QCOMPARE(r.value("Km").toString(), QStringLiteral("30000")); // the record keeps its own mileage

    // A sold listing is no longer edited, nor is another dealer's.
    sell(car, QStringLiteral("고객"));
    // After the sale the editor refuses the listing.
    QVERIFY(refusal([&] { CallByNames(*m_gov, QStringLiteral("SP_JH_OnCarInSave"), kOnCarInSave, v); }));
    const Car other = intake({{"ShopNo", kOtherShop}});
    v[QStringLiteral("DemoNo")] = QString::number(other.demoNo);
    v[QStringLiteral("GoodNo")] = QString::number(other.goodNo);
    // Another dealer's car is refused, and its listing keeps the model name of the intake
    // defaults.
    QVERIFY(refusal([&] { CallByNames(*m_gov, QStringLiteral("SP_JH_OnCarInSave"), kOnCarInSave, v); }));
    QCOMPARE(listing(other.demoNo).value("CarName").toString(), QStringLiteral("쏘나타"));
}

// The same number however it is written, by a sale or by a record edit, is refused in Korean.
void TestCarRecord::contractNumberTaken_data()
{
    // used is the number the first car's sale stores; typed is the spelling the second car tries;
    // byEdit sends it through the record edit instead of a sale.
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEdit");
    // Blanks and leading zeros fold away, so every row names the same number as 1050.
    QTest::newRow("sale, same text") << "1050"
                                     << "1050" << false;
    QTest::newRow("sale, leading zero") << "1050"
                                        << "01050" << false;
    QTest::newRow("sale, blanks") << "01050"
                                  << " 1050 " << false;
    QTest::newRow("record edit, leading zero") << "1050"
                                               << "001050" << true;
}

void TestCarRecord::contractNumberTaken()
{
    QFETCH(QString, used);
    QFETCH(QString, typed);
    QFETCH(bool, byEdit);
    const Car first = intake();
    sell(first, QStringLiteral("고객"), {{"ConNo", used}});
    const Car car = intake({{"OldCarNo", QStringLiteral("77라7777")}});
    const std::optional<SqlError> e = refusal([&] {
        if (!byEdit) {
            sell(car, QStringLiteral("고객"), {{"ConNo", typed}});
            return;
        }
        QVariantHash v = editValuesFromRecord(car);
        v["ConNo"] = typed;
        CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);
    });
    QVERIFY(e);
    // 1644 is the MySQL error number of a user SIGNAL.
    QCOMPARE(e->code(), 1644u);
    QCOMPARE(e->message(), QStringLiteral("이미 다른 차량에 사용된 계약서 번호입니다."));
    // Only the first car's use of the number is stored for the dealer.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_UseConNo WHERE ShopNo = :S"), {{"S", kShop}}),
             1);
    // The car that holds the number may save it again, written either way.
    QVariantHash v = editValuesFromRecord(first);
    // The car holding the number saves it again in the other spelling without a refusal.
    v["ConNo"] = typed;
    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);
}

void TestCarRecord::unknownDealerRefused_data()
{
    // tail names the OUT variable; only the intake has one.
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QString>("tail");
    QTest::newRow("intake") << "SP_JH_JesiNew" << kJesiNew
                            << QVariantHash{{"SaleGbn", QStringLiteral("고객")}} << "@NewGoodNo";
    // Empty values: the dealer check has to come before any other check, since nothing else is
    // sent.
    QTest::newRow("register row") << "SP_JH_WonbuGoDemoMaster1" << kWonbuGoDemoMaster1 << QVariantHash{}
                                  << "";
    QTest::newRow("customer") << "SP_JH_SaleCustomSave" << kSaleCustomSave << QVariantHash{} << "";
    QTest::newRow("points") << "SP_JH_PointSave" << kPointSave
                            << QVariantHash{{"AmtGbn", QStringLiteral("사용")},
                                            {"Point", QStringLiteral("-100")}}
                            << "";
    QTest::newRow("plate") << "SP_JH_CarPlateSave" << kCarPlateSave
                           << QVariantHash{{"PlateGbn", QStringLiteral("불출")}} << "";
    QTest::newRow("return") << "SP_JH_ReturnSave" << kReturnSave << QVariantHash{} << "";
    QTest::newRow("record edit") << "SP_JH_MasterSaveNew" << kMasterSaveNew << QVariantHash{} << "";
    QTest::newRow("listing editor") << "SP_JH_OnCarInSave" << kOnCarInSave << QVariantHash{} << "";
}

void TestCarRecord::unknownDealerRefused()
{
    QFETCH(QString, proc);
    QFETCH(QStringList, names);
    QFETCH(QVariantHash, values);
    QFETCH(QString, tail);
    values["GovNo"] = kGov;
    // ZC99 was never registered.
    values["ShopNo"] = QStringLiteral("ZC99"); // no dealer row
    const std::optional<SqlError> e = refusal([&] { CallByNames(*m_gov, proc, names, values, tail); });
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("등록되지 않은 상사입니다."));
    // Nothing was written for ZC99 in the records, points, customers or counters.
    QCOMPARE(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = 'ZC99') + "
                                  "(SELECT COUNT(*) FROM TBL_JH_Point WHERE ShopNo = 'ZC99') + "
                                  "(SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = 'ZC99') + "
                                  "(SELECT COUNT(*) FROM TBL_JH_NumberSeq WHERE ShopNo = 'ZC99')"),
                   {}),
             0);
}

// The steps that rely on their caller's transaction and checks: the association account may not
// call them at all, and even an administrator gets a refusal outside a transaction.
void TestCarRecord::innerProceduresRefused_data()
{
    // needsTransaction marks the steps that refuse to run outside their caller's transaction even
    // for the administrator.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("needsTransaction");
    QTest::newRow("numbers") << "CALL SP_JH_NextNo('ZC01', 'BaseNo', 0, @n)" << true;
    QTest::newRow("listing") << "CALL SP_JH_ListingSave(1, '광고제시', 'x', 1)" << true;
    QTest::newRow("listing sold") << "CALL SP_JH_ListingSold(1, 'x')" << true;
    QTest::newRow("contract use") << "CALL SP_JH_UseConNoSet('ZC01', 1, '1050')" << true;
    QTest::newRow("dealer check") << "CALL SP_JH_ShopKnown('ZC01')" << false;
    QTest::newRow("presented check") << "CALL SP_JH_PresentedRefused('12가3456', NULL)" << false;
    QTest::newRow("number function") << "SELECT FN_JH_Num('1')" << false;
}

void TestCarRecord::innerProceduresRefused()
{
    QFETCH(QString, sql);
    QFETCH(bool, needsTransaction);
    // The association account may not call any of these steps.
    std::optional<SqlError> e = refusal([&] { TestDb::exec(*m_gov, sql); });
    QVERIFY(e);
    // 1370 is MySQL's execute-denied error.
    QCOMPARE(e->code(), 1370u); // execute command denied
    if (!needsTransaction)
        return;
    e = refusal([&] { TestDb::exec(*m_admin, sql); });
    QVERIFY(e);
    // Called outside a transaction, the step refuses with its own message and creates no counter
    // row for ZC01.
    QCOMPARE(e->message(), QStringLiteral("단독으로 실행할 수 없는 처리입니다."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBL_JH_NumberSeq WHERE ShopNo = 'ZC01'"), {}), 0);
}

void TestCarRecord::accountRights_data()
{
    // central selects the central connection, otherwise the association connection.
    QTest::addColumn<bool>("central");
    QTest::addColumn<QString>("sql");
    // Statements that match no row still need the right, so WHERE 1 = 0 and Seq = -1 cases change
    // nothing yet are denied.
    QTest::newRow("central: versions") << true << "DELETE FROM TBL_VER_Sangsa WHERE Seq = -1";
    QTest::newRow("central: new version") << true << "INSERT INTO TBL_VER_Sangsa (Version) VALUES ('9.9.9')";
    QTest::newRow("central: dealer registry") << true << "UPDATE TBL_ShopInfo SET ShopName = 'x' WHERE 1 = 0";
    QTest::newRow("association: listings")
        << false << "UPDATE QUORVEN.TBL_Car_DemoMaster SET DemoAmt = 0 WHERE 1 = 0";
    QTest::newRow("association: records") << false << "DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'ZC01'";
    QTest::newRow("association: points")
        << false << "INSERT INTO TBL_JH_Point (ShopNo, Indate) VALUES ('ZC01', NOW())";
    QTest::newRow("association: counters") << false << "UPDATE TBL_JH_NumberSeq SET LastNo = 0 WHERE 1 = 0";
    // The procedures' own tables: a locking read of their rows would make every dealer's calls wait.
    QTest::newRow("association: plate lock rows held")
        << false << "SELECT OldCarNo FROM TBL_JH_PlateLock LIMIT 1 FOR UPDATE";
    // Locking reads are denied on the procedures' own tables, so no client can hold their rows.
    QTest::newRow("association: counters held")
        << false << "SELECT LastNo FROM TBL_JH_NumberSeq LIMIT 1 FOR UPDATE";
    QTest::newRow("association: contract ranges held")
        << false << "SELECT ShopNo FROM TBL_JH_ConNoIssue LIMIT 1 FOR UPDATE";
    QTest::newRow("association: fee rows held")
        << false << "SELECT Seq FROM TBL_JH_AccMisu LIMIT 1 FOR UPDATE";
    QTest::newRow("association: set-up record held")
        << false << "SELECT Name FROM QUORVEN.TBL_SchemaLoad LIMIT 1 FOR UPDATE";
    // The central account may not lock the set-up record or the inspection callers either.
    QTest::newRow("central: set-up record held")
        << true << "SELECT Name FROM QUORVEN.TBL_SchemaLoad LIMIT 1 FOR UPDATE";
    QTest::newRow("central: callers of the inspection procedures held")
        << true << "SELECT GovID FROM CarCheck.TBL_CarCheck_Gov LIMIT 1 FOR UPDATE";
}

void TestCarRecord::accountRights()
{
    QFETCH(bool, central);
    QFETCH(QString, sql);
    // A fresh connection of the row's account for each row.
    const std::unique_ptr<SqlConnection> c = central ? TestDb::central() : TestDb::association();
    const std::optional<SqlError> e = refusal([&] { TestDb::exec(*c, sql); });
    QVERIFY(e);
    // 1142 is MySQL's table-access denied error.
    QCOMPARE(e->code(), 1142u); // command denied
}

// A record made to point at another association's listing never changes that listing.
void TestCarRecord::otherAssociationsListingUntouched()
{
    // A listing of another association, inserted directly as the administrator.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO QUORVEN.TBL_Car_DemoMaster (GovDB, GovNo, ShopNo, DemoType, DemoAmt, "
                       "InDate) VALUES ('BSDATA', '21', 'ZC01', '광고제시', 777, NOW())"));
    // LAST_INSERT_ID on the same connection gives the new listing's number.
    const int foreign = TestDb::scalar(*m_admin, QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    const QVariantHash before = listing(foreign);
    const Car car = intake();
    // The record is pointed at the foreign listing directly.
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET DemoNo = :D WHERE GoodNo = :G"),
                 {{"D", foreign}, {"G", car.goodNo}});

    // The listing editor does not find it; a record edit lists the car anew; a sale sells only that.
    QVariantHash edit;
    // The editor is given the foreign listing number and must not find it as this association's
    // listing.
    edit["GovNo"] = kGov;
    edit["ShopNo"] = kShop;
    edit["DemoNo"] = foreign;
    edit["GoodNo"] = car.goodNo;
    edit["State"] = QStringLiteral("제시(고객)");
    edit["DemoAmt"] = QStringLiteral("1");
    const std::optional<SqlError> e =
        refusal([&] { CallByNames(*m_gov, QStringLiteral("SP_JH_OnCarInSave"), kOnCarInSave, edit); });
    QVERIFY(e);
    QCOMPARE(e->message(), QStringLiteral("매물을 찾을 수 없습니다."));
    // A record edit with a changed price lists the car again under a new listing number of its
    // own.
    QVariantHash v = editValuesFromRecord(car);
    v["ShowAmt"] = QStringLiteral("25000000");
    CallByNames(*m_gov, QStringLiteral("SP_JH_MasterSaveNew"), kMasterSaveNew, v);
    const int own = record(car.goodNo).value("DemoNo").toInt();
    QVERIFY(own != foreign);
    // The sale marks only the car's own listing sold; the foreign listing is as it was before.
    sell(car, QStringLiteral("고객"));
    QCOMPARE(listing(own).value("DemoType").toString(), QStringLiteral("팔린매물"));
    QCOMPARE(listing(foreign), before);
}

// A main without a GUI application; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCarRecord)
#include "tst_carrecord.moc"
