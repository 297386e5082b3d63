/*
 * Runs the record queries behind the printing window against a test database and checks the
 * DocumentRecord they yield. It covers column order and duplicates, which car a purchase choice
 * selects, and how addresses and the responsible employee are filled. It also covers which dated
 * copy of the dealer profile association 12 reads, and the usage-log row. initTestCase opens an
 * admin and an association connection or skips the whole suite. init inserts one shop and two
 * employees through a TestDb::Rows, and each test adds cars through addCar before reading them
 * back with open. The logged-in dealer from TestDealer supplies the shop and association numbers
 * unless a test passes its own Dealer.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/DocumentRecord.h"
#include "documents/TaxInvoice.h"
#include "platform/Cipher.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QTest>

// The record queries of the printing window on the test server: which record, which profile and
// employee, the address texts, and the usage-log row.
class TestDocumentQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void columnsInOrder();
    void presentationNumberPerPurchaseChoice_data();
    void presentationNumberPerPurchaseChoice();
    void addresses();
    void responsibleEmployee_data();
    void responsibleEmployee();
    void noRecord();
    void profileAsOnTheDealDay_data();
    void profileAsOnTheDealDay();
    void secondQueryAddsTheBusinessLine();
    void recordOfTheDealerPassed();
    void usageLogRow();

private:
    QString addCar(const QVariantHash &overrides);
    DocumentRecord open(const QString &goodNo, bool second = false);

    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_gov;
    std::unique_ptr<TestDb::Rows> m_rows;
};

namespace {
const QString kShop = QStringLiteral("7701");
const QString kBase = QStringLiteral("77010");
} // namespace

void TestDocumentQueries::initTestCase()
{
    QString why;
    // Without a reachable database every test is skipped instead of failing.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Rows are inserted and checked through the admin connection on VXDATA, while the queries
    // under test run on the association connection.
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    m_gov = TestDb::association();
}

void TestDocumentQueries::init()
{
    ResetContext();
    TestDealer::dealer().shopNo = kShop;
    TestDealer::dealer().govNo = QStringLiteral("80");
    // usageLogRow reads gPrgID and gOutIP back from the log row that WriteDocumentLog writes.
    gPrgID = QStringLiteral("PRG-7701");
    gOutIP = QStringLiteral("203.0.113.7");
    // A fresh Rows per test, released in cleanup, is the object every insert of this test goes
    // through.
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // The shop's Addr is NULL, which the address and profile tests rely on: ShopAddr then comes
    // out as the zip part followed by a blank.
    m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                      {{QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("GovNo"), QStringLiteral("80")},
                       {QStringLiteral("ShopName"), QStringLiteral("현재상사")},
                       {QStringLiteral("TopName"), QStringLiteral("현대표")},
                       {QStringLiteral("WorkNo"), QStringLiteral("1112233333")},
                       {QStringLiteral("TopJuminNo"), EncryptText(QStringLiteral("700101-1000000"))},
                       {QStringLiteral("PermitNo"), QStringLiteral("P-NOW")},
                       {QStringLiteral("ZipAddr"), QStringLiteral("부산광역시 중구 중앙대로 1")},
                       {QStringLiteral("Addr"), QVariant()},
                       {QStringLiteral("Tel"), QStringLiteral("051-000-7701")},
                       {QStringLiteral("BusiType"), QStringLiteral("도소매")},
                       {QStringLiteral("BusiItem"), QStringLiteral("중고차")}});
    // Employees 1 and 2 get licences L-1 and L-2, which responsibleEmployee uses to tell which
    // employee the query picked.
    for (int emp : {1, 2})
        m_rows->insertRow(QStringLiteral("TBL_JH_Employee"),
                          {{QStringLiteral("ShopNo"), kShop},
                           {QStringLiteral("GovNo"), QStringLiteral("80")},
                           {QStringLiteral("EmpNo"), emp},
                           {QStringLiteral("MobileNum"), QStringLiteral("010-0000-000%1").arg(emp)},
                           {QStringLiteral("LicenseNo"), QStringLiteral("L-%1").arg(emp)}});
}

void TestDocumentQueries::cleanup()
{
    // m_rows is released first. The log rows were written by WriteDocumentLog rather than through
    // Rows, so an explicit delete on the shop number removes them, and only when the admin
    // connection exists.
    m_rows.reset();
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                     {{QStringLiteral("S"), kShop}});
}

// Inserts a car of the test shop with state 매도 and sale amount 15000000 by default; any key in
// overrides replaces or adds a column. GovNo is taken from the logged-in dealer at call time, so a
// test that changes govNo first gets a car of that association. GoodNo is not among the values, so
// it is read from the row insertRow returns.
QString TestDocumentQueries::addCar(const QVariantHash &overrides)
{
    QVariantHash values = {{QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                           {QStringLiteral("ShopNo"), kShop},
                           {QStringLiteral("BaseNo"), kBase},
                           {QStringLiteral("State"), QStringLiteral("매도")},
                           {QStringLiteral("SaleAmt"), QStringLiteral("15000000")},
                           {QStringLiteral("SaleEmpNo"), QVariant()},
                           {QStringLiteral("ShowEmpNo"), QVariant()}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        values.insert(it.key(), it.value());
    return m_rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), values)
        .value(QStringLiteral("GoodNo"))
        .toString();
}

// Opens the first query, or the second when second is set, for the logged-in dealer and base
// kBase, then turns the result into a DocumentRecord.
DocumentRecord TestDocumentQueries::open(const QString &goodNo, bool second)
{
    SqlQuery q(m_gov.get());
    if (second)
        OpenSecondRecordQuery(q, TestDealer::dealer(), kBase, goodNo);
    else
        OpenRecordQuery(q, TestDealer::dealer(), kBase, goodNo);
    return DocumentRecord::fromQuery(q);
}

// The first nine column names are fixed, and SaleAmt, SagoMemo and BuyCustomerGbn each appear
// twice, so code that reads by name cannot tell the copies apart. For association 80 the last two
// columns are BuyCustomerGbn and CarType.
void TestDocumentQueries::columnsInOrder()
{
    const QString good = addCar({{QStringLiteral("SaleName"), QStringLiteral("홍매도")}});
    const DocumentRecord r = open(good);
    QCOMPARE(r.names.mid(0, 9), QStringList({"ConNo", "GoodNo", "SaleNo", "SaleName", "SaleName2", "SaleTel",
                                             "SaleDay", "FirstDay", "CheckDay"}));
    QCOMPARE(r.names.count(QStringLiteral("SaleAmt")), 2);
    QCOMPARE(r.names.count(QStringLiteral("SagoMemo")), 2);
    QCOMPARE(r.names.count(QStringLiteral("BuyCustomerGbn")), 2);
    // The car's type for the powers of attorney follows the columns the forms share.
    QCOMPARE(r.names.mid(r.size() - 2), (QStringList{"BuyCustomerGbn", "CarType"}));
    // SaleName2 repeats SaleName, and a CheckDay with no dates stored still yields the bare
    // separator.
    QCOMPARE(r.value(QStringLiteral("SaleName2")), QStringLiteral("홍매도"));
    QCOMPARE(r.value(QStringLiteral("GoodNo")), good);
    QCOMPARE(r.value(QStringLiteral("CheckDay")), QStringLiteral(" ~ "));
    QCOMPARE(r.value(QStringLiteral("ShopName")), QStringLiteral("현재상사"));
    QVERIFY(!r.names.contains(QStringLiteral("BuyHand")));
    QVERIFY(!r.names.contains(QStringLiteral("NewCarNo")));
}

// RecordGoodNo picks the bought car only when the choice is shown and item 0 is selected.
// Otherwise the sold car is opened, so its SaleAmt of 12000000 comes back.
void TestDocumentQueries::presentationNumberPerPurchaseChoice_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("amount");
    QTest::newRow("purchase record") << true << 0 << "9000000";
    QTest::newRow("sale record") << true << 1 << "12000000";
    QTest::newRow("no choice shown") << false << 0 << "12000000";
}

void TestDocumentQueries::presentationNumberPerPurchaseChoice()
{
    QFETCH(bool, shown);
    QFETCH(int, item);
    QFETCH(QString, amount);
    // The two cars differ in state and SaleAmt, so the amount read back tells which good number
    // was opened.
    const QString bought = addCar({{QStringLiteral("State"), QStringLiteral("상사매입")},
                                   {QStringLiteral("SaleAmt"), QStringLiteral("9000000")}});
    const QString sold = addCar({{QStringLiteral("SaleAmt"), QStringLiteral("12000000")}});
    QCOMPARE(open(RecordGoodNo(shown, item, sold, bought)).value(QStringLiteral("SaleAmt")), amount);
}

// When a zip-address column holds the marker the test calls foreigner, the address column is used
// alone, and a NULL address gives an empty text. Otherwise the zip part, a blank and the address
// are joined, and a NULL address leaves the zip text with a trailing blank.
void TestDocumentQueries::addresses()
{
    const QString foreigner = addCar({{QStringLiteral("SaleZipAddr"), QStringLiteral("외국인")},
                                      {QStringLiteral("SaleAddr"), QStringLiteral("12 Harbour St")},
                                      {QStringLiteral("BuyZipAddr"), QStringLiteral("외국인")},
                                      {QStringLiteral("BuyAddr"), QVariant()}});
    DocumentRecord r = open(foreigner);
    QCOMPARE(r.value(QStringLiteral("SaleAddr")), QStringLiteral("12 Harbour St"));
    QCOMPARE(r.value(QStringLiteral("BuyAddr")), QString());
    // The dealer's Addr is NULL: the zip part and a blank.
    QCOMPARE(r.value(QStringLiteral("ShopAddr")), QStringLiteral("부산광역시 중구 중앙대로 1 "));

    const QString local = addCar({{QStringLiteral("SaleZipAddr"), QStringLiteral("서울시 강서구 1")},
                                  {QStringLiteral("SaleAddr"), QVariant()},
                                  {QStringLiteral("BuyZipAddr"), QStringLiteral("서울시 마포구 2")},
                                  {QStringLiteral("BuyAddr"), QStringLiteral("301호")}});
    r = open(local);
    QCOMPARE(r.value(QStringLiteral("SaleAddr")), QStringLiteral("서울시 강서구 1 "));
    QCOMPARE(r.value(QStringLiteral("BuyAddr")), QStringLiteral("서울시 마포구 2 301호"));
}

// A non-zero SaleEmpNo decides, and 0 hands over to ShowEmpNo, so row two gets L-2. With both
// NULL, employee 1's licence L-1 comes back, and an employee number with no row gives an empty
// licence.
void TestDocumentQueries::responsibleEmployee_data()
{
    QTest::addColumn<QVariant>("saleEmp");
    QTest::addColumn<QVariant>("showEmp");
    QTest::addColumn<QString>("licence");
    QTest::newRow("sale employee") << QVariant(2) << QVariant(1) << "L-2";
    QTest::newRow("presentation employee") << QVariant(0) << QVariant(2) << "L-2";
    QTest::newRow("neither") << QVariant() << QVariant() << "L-1";
    QTest::newRow("no such employee") << QVariant(9) << QVariant(2) << "";
}

void TestDocumentQueries::responsibleEmployee()
{
    QFETCH(QVariant, saleEmp);
    QFETCH(QVariant, showEmp);
    QFETCH(QString, licence);
    const QString good = addCar({{QStringLiteral("SaleEmpNo"), saleEmp},
                                 {QStringLiteral("ShowEmpNo"), showEmp},
                                 {QStringLiteral("OldCarNo"), QStringLiteral("12가3456")}});
    const DocumentRecord r = open(good);
    // A missing employee empties only its own columns.
    QVERIFY(!r.isEmpty());
    QCOMPARE(r.value(QStringLiteral("OldCarNo")), QStringLiteral("12가3456"));
    // The licence column is the one that shows which employee row, if any, was joined.
    QCOMPARE(r.value(QStringLiteral("LicenseNo")), licence);
}

void TestDocumentQueries::noRecord()
{
    // The car added here makes sure the empty result for good number 0 is not due to an empty
    // table.
    addCar({});
    QVERIFY(open(QStringLiteral("0")).isEmpty());
    // Another dealer's car is not found either.
    QVERIFY(open(addCar({{QStringLiteral("ShopNo"), QStringLiteral("7702")}})).isEmpty());
}

// The day used is SaleDay, or ShowDay when the car is unsold. A day before the first dated copy
// gives the current profile from TBL_JH_ShopInfo, including the trailing blank of its NULL Addr.
void TestDocumentQueries::profileAsOnTheDealDay_data()
{
    QTest::addColumn<QString>("saleDay");
    QTest::addColumn<QString>("showDay");
    QTest::addColumn<QStringList>("profile"); // ShopName, TopName, WorkNo, PermitNo, ShopAddr
    const QStringList current = {"현재상사", "현대표", "1112233333", "P-NOW", "부산광역시 중구 중앙대로 1 "};
    QTest::newRow("before the first copy") << "20231231"
                                           << "20231201" << current;
    QTest::newRow("on the first copy")
        << "20240101"
        << "" << QStringList({"옛상사", "옛대표", "2220000000", "P-OLD", "옛주소"});
    QTest::newRow("presentation day when unsold")
        << ""
        << "20240615" << QStringList({"옛상사", "옛대표", "2220000000", "P-OLD", "옛주소"});
    // Two copies of one day: the later entry; its empty values from the current profile.
    QTest::newRow("tie by entry time")
        << "20250301"
        << "" << QStringList({"새상사B", "현대표", "3330000000", "P-NOW", "새주소B"});
}

void TestDocumentQueries::profileAsOnTheDealDay()
{
    QFETCH(QString, saleDay);
    QFETCH(QString, showDay);
    QFETCH(QStringList, profile);
    // Dated copies are read for association 12 here, so both the logged-in dealer and the shop row
    // are moved to 12 before any car is added.
    TestDealer::dealer().govNo = QStringLiteral("12");
    TestDb::exec(*m_admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '12' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    // Inserts one dated copy of the profile into TBL_JH_ShopInfoLog with its day and entry time.
    auto copy = [this](const char *day, const char *inDate, const char *shop, const char *top,
                       const char *work, const char *permit, const char *addr) {
        m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfoLog"),
                          {{QStringLiteral("ShopNo"), kShop},
                           {QStringLiteral("LogDay"), QLatin1String(day)},
                           {QStringLiteral("InDate"), QLatin1String(inDate)},
                           {QStringLiteral("ShopName"), QString::fromUtf8(shop)},
                           {QStringLiteral("TopName"), QString::fromUtf8(top)},
                           {QStringLiteral("WorkNo"), QLatin1String(work)},
                           {QStringLiteral("PermitNo"), QLatin1String(permit)},
                           {QStringLiteral("Addr"), QString::fromUtf8(addr)}});
    };
    copy("20240101", "2024-01-01 09:00:00", "옛상사", "옛대표", "2220000000", "P-OLD", "옛주소");
    // The two copies of 20250101 are inserted with the later entry time first, so the expected B
    // values show that InDate breaks the tie, not insertion order.
    copy("20250101", "2025-01-01 11:00:00", "새상사B", "", "3330000000", "", "새주소B");
    copy("20250101", "2025-01-01 10:00:00", "새상사A", "새대표A", "4440000000", "P-A", "새주소A");
    const QString good = addCar({{QStringLiteral("SaleDay"), saleDay}, {QStringLiteral("ShowDay"), showDay}});
    const DocumentRecord r = open(good);
    // For association 12 the six profile columns end the record and ShopName occurs only once,
    // unlike the two-column tail that association 80 ends with.
    QCOMPARE(r.names.mid(r.size() - 6),
             QStringList({"ShopName", "TopName", "WorkNo", "TopJuminNo", "PermitNo", "ShopAddr"}));
    QCOMPARE(r.names.count(QStringLiteral("ShopName")), 1);
    QCOMPARE(QStringList({r.value(QStringLiteral("ShopName")), r.value(QStringLiteral("TopName")),
                          r.value(QStringLiteral("WorkNo")), r.value(QStringLiteral("PermitNo")),
                          r.value(QStringLiteral("ShopAddr"))}),
             profile);
}

// The second query adds the business type and item from the shop row and drops LicenseNo and
// BuyLawCode. It keeps SaleAmt twice but SagoMemo and BuyCustomerGbn only once.
void TestDocumentQueries::secondQueryAddsTheBusinessLine()
{
    const DocumentRecord r = open(addCar({}), true);
    QCOMPARE(r.value(QStringLiteral("BusiType")), QStringLiteral("도소매"));
    QCOMPARE(r.value(QStringLiteral("BusiItem")), QStringLiteral("중고차"));
    QVERIFY(!r.names.contains(QStringLiteral("LicenseNo")));
    QVERIFY(!r.names.contains(QStringLiteral("BuyLawCode")));
    QCOMPARE(r.names.count(QStringLiteral("SaleAmt")), 2);
    QCOMPARE(r.names.count(QStringLiteral("SagoMemo")), 1);
    QCOMPARE(r.names.count(QStringLiteral("BuyCustomerGbn")), 1);
}

// The dealer passed, not the one logged in, picks the record, its profile and its columns.
void TestDocumentQueries::recordOfTheDealerPassed()
{
    const QString good = addCar({{QStringLiteral("OldCarNo"), QStringLiteral("12가3456")}});
    Dealer dealer;
    dealer.govNo = QStringLiteral("80");
    dealer.shopNo = kShop;
    // The logged-in dealer is moved to another association and shop, under which the car would not
    // be found, so a found record shows the passed dealer was used.
    TestDealer::dealer().govNo = QStringLiteral("12");
    TestDealer::dealer().shopNo = QStringLiteral("7702");
    // One SqlQuery serves all three queries, and each is read into a record right after it is
    // opened.
    SqlQuery q(m_gov.get());
    OpenRecordQuery(q, dealer, kBase, good);
    const DocumentRecord r = DocumentRecord::fromQuery(q);
    QCOMPARE(r.value(QStringLiteral("OldCarNo")), QStringLiteral("12가3456"));
    // Association 80 reads no dated copy of the profile: its columns stay in their places.
    QCOMPARE(r.names.mid(r.size() - 2), (QStringList{"BuyCustomerGbn", "CarType"}));
    OpenSecondRecordQuery(q, dealer, kBase, good);
    QCOMPARE(DocumentRecord::fromQuery(q).value(QStringLiteral("BusiType")), QStringLiteral("도소매"));
    // The tax profile query also follows the passed dealer and returns the current ShopName of
    // shop 7701.
    OpenTaxProfileQuery(q, dealer);
    QCOMPARE(DocumentRecord::fromQuery(q).value(QStringLiteral("ShopName")), QStringLiteral("현재상사"));
}

// WriteDocumentLog must add exactly one row for the shop. The row carries the program id and
// outside address set in init, fixed screen and action names, and a set InDate; cleanup deletes it
// afterwards.
void TestDocumentQueries::usageLogRow()
{
    SqlQuery q(m_gov.get());
    WriteDocumentLog(q, TestDealer::dealer().shopNo);
    // InDate is checked only for being set, through the Dated expression, since its value depends
    // on the clock.
    SqlQuery check(*m_admin,
                   QStringLiteral("SELECT PrgID, ScreenName, ActionName, OutIP, InDate IS NOT NULL AS Dated"
                                  " FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                   {{QStringLiteral("S"), kShop}});
    check.open();
    QCOMPARE(check.recordCount(), 1);
    QCOMPARE(check.str(QStringLiteral("PrgID")), QStringLiteral("PRG-7701"));
    QCOMPARE(check.str(QStringLiteral("ScreenName")), QStringLiteral("신고양식"));
    QCOMPARE(check.str(QStringLiteral("ActionName")), QStringLiteral("이전등록신청서"));
    QCOMPARE(check.str(QStringLiteral("OutIP")), QStringLiteral("203.0.113.7"));
    QCOMPARE(check.toInt(QStringLiteral("Dated")), 1);
}

QTEST_MAIN(TestDocumentQueries)
#include "tst_documentqueries.moc"
