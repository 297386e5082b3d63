/*
 * Checks the printed fee statement against rows written straight into the accounting tables of a
 * test database. Each test seeds one shop row in init, adds customers and monthly fee rows through
 * customer() and fee(), then runs PrintFeeStatement under a ReportRecorder and reads the prepared
 * report by object name. Per-month columns are read with PrintedTexts and closing items with
 * lastItem. cleanup runs before and after each test: it removes that shop's rows, the GovNo 80
 * letterhead rows and the bank account setting, and deletes DM.
 */
#include "app/UGJPrint.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "report/ReportOutput.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QTest>

namespace {
// Shop number used for the seeded shop and its customers; cleanup finds the rows to delete by it.
const QString kShop = QStringLiteral("T5101");
// Set as the dealer's association name in init, and expected back unchanged in the GovName item.
const QString kGovName = QStringLiteral("서울자동차매매사업조합");

// Walks pages from last to first and returns the item from the latest page that has the name, or
// nullptr when no page has it, so closing items are taken from the end of the report.
const ReportObject *lastItem(const PreparedReport &report, const QString &name)
{
    for (auto page = report.pages.crbegin(); page != report.pages.crend(); ++page)
        if (const ReportObject *item = page->find(name))
            return item;
    return nullptr;
}
} // namespace

// The fee statement: the months billed, their sums and the totals as the report shows them.
class TestFeeStatement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void monthsSumsAndTotals();
    void monthOrder_data();
    void monthOrder();
    void salesCount_data();
    void salesCount();
    void stamp_data();
    void stamp();
    void nothingToBill_data();
    void nothingToBill();

private:
    int customer(const QString &shopNo, const QString &useYN = QStringLiteral("Y"));
    void fee(int custNo, const QString &month, int accNo, qint64 amount,
             const QString &useYN = QStringLiteral("Y"));
    PreparedReport printed();

    // Admin connection to VXDATA; it stays null when initTestCase skips, which cleanup checks
    // before touching any table.
    std::unique_ptr<SqlConnection> m_admin;
};

void TestFeeStatement::initTestCase()
{
    QString why;
    // Skips the whole test case, with the reason, when no test database is reachable.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
}

void TestFeeStatement::init()
{
    // Clears leftovers of an earlier aborted run before seeding.
    cleanup();
    // GovNo 80 and GovSubNo 2 matter later: stamp() writes letterhead rows for GovNo 80 and checks
    // GovSubNo 2, and nothingToBill's gov case switches the dealer to another GovNo.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, GovSubNo, ShopName, TopName, Fax, State)"
                       " VALUES (:S, '80', '2', '시험모터스', '김시험', '02-555-7777', '영업')"),
        {{QStringLiteral("S"), kShop}});
    ResetContext();
    TestDealer::dealer().govName = kGovName;
    QVERIFY(TestDealer::login({.shop = kShop, .data = false}));
}

void TestFeeStatement::cleanup()
{
    // DM is deleted before the early return, so it is cleared even when the database is
    // unavailable.
    delete DM;
    DM = nullptr;
    if (!m_admin)
        return;
    // Fee rows are found through their customer's ShopNo, so they have to go before the customer
    // rows; after that the join would match nothing and the fee rows would stay.
    TestDb::exec(
        *m_admin,
        QStringLiteral("DELETE M FROM TBL_JH_AccMisu M JOIN TBL_JH_AccCustom A ON A.CustNo = M.CustNo"
                       " WHERE A.ShopNo = :S"),
        {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_AccCustom WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    // Letterhead rows written by stamp().
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DocInfo WHERE GovNo = '80'"));
    // Set only by monthsSumsAndTotals; emptied so other tests print without it.
    AppConfig::setValue(QStringLiteral("fee_statement"), QStringLiteral("bank_account"), QString());
}

// Inserts a customer for the shop and returns the highest CustNo of that shop, taken as the new
// row's number; a useYN of N seeds a customer marked not in use.
int TestFeeStatement::customer(const QString &shopNo, const QString &useYN)
{
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_AccCustom (ShopNo, CustName, UseYN) VALUES (:S, '시험', :U)"),
        {{QStringLiteral("S"), shopNo}, {QStringLiteral("U"), useYN}});
    return TestDb::scalar(*m_admin,
                          QStringLiteral("SELECT MAX(CustNo) FROM TBL_JH_AccCustom WHERE ShopNo = :S"),
                          {{QStringLiteral("S"), shopNo}})
        .toInt();
}

// Seeds one fee row: the month is yyyymm text, AccNo decides the column it counts in, a negative
// amount lets rows of one month cancel out, and a useYN of N marks the row as not in use.
void TestFeeStatement::fee(int custNo, const QString &month, int accNo, qint64 amount, const QString &useYN)
{
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_AccMisu (CustNo, InMonth, AccNo, InAmt, UseYN)"
                                " VALUES (:C, :M, :A, :I, :U)"),
                 {{QStringLiteral("C"), custNo},
                  {QStringLiteral("M"), month},
                  {QStringLiteral("A"), accNo},
                  {QStringLiteral("I"), amount},
                  {QStringLiteral("U"), useYN}});
}

// Runs the print with its own recorder and message script and returns the single recorded report.
PreparedReport TestFeeStatement::printed()
{
    ReportRecorder output;
    MessageScript script;
    PrintFeeStatement(nullptr, TestDealer::dealer());
    return OnlyReport(output.reports);
}

void TestFeeStatement::monthsSumsAndTotals()
{
    AppConfig::setValue(QStringLiteral("fee_statement"), QStringLiteral("bank_account"),
                        QStringLiteral("농협 301-0000-0000-00 (예금주: 시험조합)"));
    const int c = customer(kShop);
    // January: account 1 gives 50,000 membership; the account 2 rows add to 9,000, which at 3,000
    // each is 3 sales; account 3 gives 2,000. The month total is 50,000 + 9,000 + 2,000 = 61,000.
    fee(c, QStringLiteral("202301"), 1, 50000);
    fee(c, QStringLiteral("202301"), 2, 6000);
    fee(c, QStringLiteral("202301"), 2, 3000);
    fee(c, QStringLiteral("202301"), 3, 2000);
    // February counts only this 50,000: the row marked N and the account 4 row are left out, so
    // the month total is 50,000.
    fee(c, QStringLiteral("202302"), 1, 50000);
    fee(c, QStringLiteral("202302"), 1, 1000000, QStringLiteral("N")); // not in use
    fee(c, QStringLiteral("202302"), 4, 77000);                        // another account
    // March nets to zero and December 2022 lies before 2023, so neither shows as a month; the
    // T5109 row belongs to another shop.
    fee(c, QStringLiteral("202303"), 1, 50000);                        // cancelled within the month
    fee(c, QStringLiteral("202303"), 1, -50000);
    fee(c, QStringLiteral("202212"), 1, 50000); // before January 2023
    const int other = customer(QStringLiteral("T5109"));
    fee(other, QStringLiteral("202301"), 1, 99000); // another dealer

    ReportRecorder output;
    {
        // Pins today's date so NowDate reads 2031-03-04; the block ends the pin and the script
        // before the checks.
        const ClockPin pin(QDate(2031, 3, 4));
        MessageScript script;
        PrintFeeStatement(nullptr, TestDealer::dealer());
    }
    // The report is previewed exactly once, on the default printer, with no print dialog.
    QCOMPARE(output.actions, QList<ReportOutputHandler::Action>{ReportOutputHandler::Action::Preview});
    QCOMPARE(output.options.first().printerName, ReportDefaultPrinterName());
    QVERIFY(!output.options.first().showPrintDialog);
    const PreparedReport &r = OnlyReport(output.reports);
    QCOMPARE(r.name, QStringLiteral("RepGJPrint"));
    QCOMPARE(PrintedTexts(r, QStringLiteral("InMonth")),
             (QStringList{QStringLiteral("01월"), QStringLiteral("02월")}));
    QCOMPARE(PrintedTexts(r, QStringLiteral("NowMemTotal")),
             (QStringList{QStringLiteral("50,000"), QStringLiteral("50,000")}));
    QCOMPARE(PrintedTexts(r, QStringLiteral("NowSaleTotal")),
             (QStringList{QStringLiteral("9,000"), QStringLiteral("0")}));
    QCOMPARE(PrintedTexts(r, QStringLiteral("MedoCnt")),
             (QStringList{QStringLiteral("3"), QStringLiteral("0")}));
    QCOMPARE(PrintedTexts(r, QStringLiteral("NowConTotal")),
             (QStringList{QStringLiteral("2,000"), QStringLiteral("0")}));
    QCOMPARE(PrintedTexts(r, QStringLiteral("NowMisuTotal")),
             (QStringList{QStringLiteral("61,000"), QStringLiteral("50,000")}));

    const PreparedPage &page = r.pages.first();
    QCOMPARE(page.find(QStringLiteral("Title"))->text(), QStringLiteral("조 합 비 안 내"));
    QCOMPARE(page.find(QStringLiteral("ShopName"))->text(), QStringLiteral("시험모터스"));
    QCOMPARE(page.find(QStringLiteral("Fax"))->text(), QStringLiteral("02-555-7777"));
    // Grand totals add the two shown months: 50,000 + 50,000 = 100,000 membership and 61,000 +
    // 50,000 = 111,000 owed, which is printed as both MisuTotal and MisuTotal1.
    QCOMPARE(lastItem(r, QStringLiteral("MemTotal"))->text(), QStringLiteral("100,000"));
    QCOMPARE(lastItem(r, QStringLiteral("SaleTotal"))->text(), QStringLiteral("9,000"));
    QCOMPARE(lastItem(r, QStringLiteral("MedoTotal"))->text(), QStringLiteral("3"));
    QCOMPARE(lastItem(r, QStringLiteral("ConTotal"))->text(), QStringLiteral("2,000"));
    QCOMPARE(lastItem(r, QStringLiteral("MisuTotal"))->text(), QStringLiteral("111,000"));
    QCOMPARE(lastItem(r, QStringLiteral("MisuTotal1"))->text(), QStringLiteral("111,000"));
    QCOMPARE(lastItem(r, QStringLiteral("BankAccount"))->text(),
             QStringLiteral("농협 301-0000-0000-00 (예금주: 시험조합)"));
    QCOMPARE(lastItem(r, QStringLiteral("GovName"))->text(), kGovName);
    QCOMPARE(lastItem(r, QStringLiteral("NowDate"))->text(), QStringLiteral("2031-03-04"));
    // The totals follow the last month.
    QVERIFY(lastItem(r, QStringLiteral("MisuTotal"))->top() >=
            r.pages.last().findAll(QStringLiteral("InMonth")).last()->geometry().bottom() - 1e-6);
}

// Months are seeded out of order; shown is the expected order of the InMonth column.
void TestFeeStatement::monthOrder_data()
{
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QStringList>("shown");
    // The whole month decides, so that the years stand in their order.
    QTest::newRow("February 2023 before January 2024")
        << QStringList{QStringLiteral("202401"), QStringLiteral("202302")}
        << QStringList{QStringLiteral("02월"), QStringLiteral("01월")};
    // Within one year the rows follow the month: 202303, 202310, 202312.
    QTest::newRow("one year") << QStringList{QStringLiteral("202312"), QStringLiteral("202303"),
                                             QStringLiteral("202310")}
                              << QStringList{QStringLiteral("03월"), QStringLiteral("10월"),
                                             QStringLiteral("12월")};
}

// Each month gets one 50,000 membership row, so every seeded month is billed and shows.
void TestFeeStatement::monthOrder()
{
    QFETCH(QStringList, months);
    QFETCH(QStringList, shown);
    const int c = customer(kShop);
    for (const QString &m : months)
        fee(c, m, 1, 50000);
    QCOMPARE(PrintedTexts(printed(), QStringLiteral("InMonth")), shown);
}

// The sales count is the account 2 charge divided by 3,000 with the remainder dropped: 10,000 /
// 3,000 = 3.33 shows as 3, and 3,000,000 gives 1,000, printed with a thousands separator.
void TestFeeStatement::salesCount_data()
{
    QTest::addColumn<qint64>("charge");
    QTest::addColumn<QString>("count");
    QTest::newRow("9000 is 3 sales") << qint64(9000) << QStringLiteral("3");
    QTest::newRow("3000 is 1 sale") << qint64(3000) << QStringLiteral("1");
    QTest::newRow("part of a sale is no sale") << qint64(10000) << QStringLiteral("3");
    QTest::newRow("3,000,000 is 1,000 sales") << qint64(3000000) << QStringLiteral("1,000");
}

void TestFeeStatement::salesCount()
{
    QFETCH(qint64, charge);
    QFETCH(QString, count);
    fee(customer(kShop), QStringLiteral("202405"), 2, charge);
    const PreparedReport r = printed();
    QCOMPARE(PrintedTexts(r, QStringLiteral("MedoCnt")), QStringList{count});
    // With only one month billed, the closing total equals that month's count.
    QCOMPARE(lastItem(r, QStringLiteral("MedoTotal"))->text(), count);
}

// none writes no GovSubNo 1 letterhead row, null writes one whose stamp is NULL, and bmp writes
// one holding a red bitmap from BmpBytes.
void TestFeeStatement::stamp_data()
{
    QTest::addColumn<QString>("docInfo"); // "none", "null" or "bmp"
    QTest::addColumn<bool>("shown");
    QTest::newRow("no letterhead row") << QStringLiteral("none") << false;
    QTest::newRow("letterhead without stamp") << QStringLiteral("null") << false;
    QTest::newRow("stamp bitmap") << QStringLiteral("bmp") << true;
}

void TestFeeStatement::stamp()
{
    QFETCH(QString, docInfo);
    QFETCH(bool, shown);
    // Only this GovSubNo 1 row can supply the stamp; the GovSubNo 2 row below matches the shop's
    // own GovSubNo, yet its stamp must not show.
    if (docInfo != QLatin1String("none"))
        TestDb::exec(*m_admin,
                     QStringLiteral("INSERT INTO TBL_JH_DocInfo (GovNo, GovSubNo, PsChairMan, DocStamp)"
                                    " VALUES ('80', '1', '이사장 홍시험', :B)"),
                     {{QStringLiteral("B"),
                       docInfo == QLatin1String("bmp") ? QVariant(BmpBytes(Qt::red, 24)) : QVariant()}});
    // A branch's own stamp is not the association's.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_DocInfo (GovNo, GovSubNo, DocStamp) VALUES ('80', '2', :B)"),
        {{QStringLiteral("B"), BmpBytes(Qt::red, 24)}});
    fee(customer(kShop), QStringLiteral("202401"), 1, 50000);
    const PreparedReport r = printed();
    // The Stamp item is printed in every case; only its picture is null or set.
    const ReportObject *stampItem = lastItem(r, QStringLiteral("Stamp"));
    QVERIFY(stampItem);
    // A pixel inside the picture confirms that the stored bitmap is the one drawn.
    QCOMPARE(!stampItem->picture().isNull(), shown);
    if (shown)
        QCOMPARE(stampItem->picture().pixelColor(5, 5), QColor(Qt::red));
}

// Each setup leaves the dealer with no billable month: no customer, only December 2022, months
// that net to zero, a customer marked N, or a dealer whose GovNo of 11 differs from the shop's 80.
void TestFeeStatement::nothingToBill_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("no account customer") << QStringLiteral("none");
    QTest::newRow("only months before 2023") << QStringLiteral("old");
    QTest::newRow("only zero months") << QStringLiteral("zero");
    QTest::newRow("customer not in use") << QStringLiteral("unused");
    QTest::newRow("other association") << QStringLiteral("gov");
}

void TestFeeStatement::nothingToBill()
{
    QFETCH(QString, setup);
    if (setup == QLatin1String("old")) {
        fee(customer(kShop), QStringLiteral("202212"), 1, 50000);
    } else if (setup == QLatin1String("zero")) {
        const int c = customer(kShop);
        fee(c, QStringLiteral("202401"), 1, 0);
        fee(c, QStringLiteral("202402"), 2, 3000);
        fee(c, QStringLiteral("202402"), 2, -3000);
    } else if (setup == QLatin1String("unused")) {
        fee(customer(kShop, QStringLiteral("N")), QStringLiteral("202401"), 1, 50000);
    } else if (setup == QLatin1String("gov")) {
        fee(customer(kShop), QStringLiteral("202401"), 1, 50000);
        TestDealer::dealer().govNo = QStringLiteral("11");
    }
    ReportRecorder output;
    MessageScript script;
    // The print has to show this message and record no report, and no override cursor may be left
    // set once it returns early.
    script.expect(QStringLiteral("내역이 없습니다."));
    PrintFeeStatement(nullptr, TestDealer::dealer());
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(output.reports.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestFeeStatement)
#include "tst_feestatement.moc"
