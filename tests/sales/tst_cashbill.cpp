/*
 * Tests cash receipt issuing end to end: management keys drawn from a per-dealer, per-year
 * counter, the VAT split, the prefill built from a sales window's cells, and the TFrmCashBillSend
 * dialog talking to an HTTP service run by ServiceHarness. initTestCase starts that service with a
 * scenario holding a random Base64 secret. init resets the context, points the cashbill config at
 * the service, logs the test dealer in and inserts ShopInfo rows through a fresh m_rows. cleanup
 * deletes the test dealers' log rows and key counters. Dialog tests queue the expected message
 * boxes in a MessageScript, click send, then check the requests the service recorded, the log
 * table and the ledger's receipt flags.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Http.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "sales/UCashBillSend.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/CheckBox.h"
#include "widgets/Edit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include <thread>

// Management keys, the issue prefill and the issue dialog against the stand-in service.
class TestCashBill : public QObject
{
    Q_OBJECT

private slots:
    // Runs once. It skips the whole test case when no test database is reachable, clears the key
    // counters of the CB01 dealers so the key tests count from 1, and starts the service with a
    // secret that stays the same for every test.
    void initTestCase();
    // Runs before each test. It undoes whatever the previous test changed in the dealer, the
    // config, the service scenario and the recorded requests.
    void init();
    // Runs after each test. It removes log rows and counters so counts such as logCount start at
    // zero again.
    void cleanup();

    // These tests call ReserveIssueKey directly on their own association connections and use only
    // kKeyShop and kKeyShop2, so their counters never meet the dialog tests' dealer.
    void keysRestartEveryYear();
    void keysNeverRepeat();
    void keysRefusedPastTheLastNumber();
    void twoConnectionsDrawDistinctKeys();
    void keyParts();

    // These data-driven tests call pure functions (TCashbillService::Create, SplitVat,
    // CashBillPrefillFor), and prefill also feeds its result into a dialog.
    void clientRefusesABadSecret_data();
    void clientRefusesABadSecret();
    void vatSplit_data();
    void vatSplit();
    void prefill_data();
    void prefill();

    // These tests drive TFrmCashBillSend through BtnSendClick. They then check three places: the
    // RegistIssue, GetInfo or RevokeRegistIssue calls the service recorded, the
    // TBL_JH_CashBillSend_Log rows, and the TBL_JH_Sale_Manager flags.
    void inputChecksInOrder_data();
    void inputChecksInOrder();
    void declinedOrRefusedWritesNothing_data();
    void declinedOrRefusedWritesNothing();
    void issueLogsAndFlagsByKind_data();
    void issueLogsAndFlagsByKind();
    void freeSelfIssuedReceipt();
    void failedWriteAfterIssueWithdrawsIssuing();
    void unsureRepliesLeaveThePendingKey_data();
    void unsureRepliesLeaveThePendingKey();
    void retryAfterLostReplyIssuesOnce_data();
    void retryAfterLostReplyIssuesOnce();
    void secondReceiptOfADealRefused();
    void standInChecksFreshnessAndNonce_data();
    void standInChecksFreshnessAndNonce();
    void cancelModeRevokesAndClearsTheFlag();
    void serviceWordsAreNotTheState();
    void upgradeMovesRepliesOutOfTheState();

private:
    QString issued(const QString &operation) const;
    // Decodes, in arrival order, the JSON bodies of the recorded requests whose path ends in "/"
    // plus the operation.
    QList<QJsonObject> calls(const QString &operation) const;
    // Builds the service scenario: the secret, one member business number, and any extra keys
    // placed beside them.
    QJsonObject scenario(const QJsonObject &extra = {}) const;
    // A seller's-fee receipt of a new brokered ledger row, issued at the stand-in (document
    // "TB0000001" of today, key oldKey) and in the log; the scenario's extra keys beside it. Returns
    // the row's SyncNo.
    QString issuedSellerReceipt(const QString &oldKey, const QJsonObject &extra = {});

    // Admin connection to VXDATA. It sets up rows, deletes leftovers and reads results, separately
    // from the connection the dialog uses as the logged-in dealer.
    std::unique_ptr<SqlConnection> m_admin;
    // Rows inserted during one test; init builds a new one and cleanup resets it.
    std::unique_ptr<TestDb::Rows> m_rows;
    // The HTTP service the cashbill client is pointed at. It keeps a scenario that decides its
    // replies and a list of the requests it received.
    ServiceHarness m_services;
    // Base64 of 32 random bytes. It goes both into the service scenario and into the client's
    // secret_key config, so the signatures on both sides agree.
    QString m_secret;
};

namespace {
// The dealer that init logs in. logCount counts only this dealer's log rows, so the dialog tests'
// log checks are about it.
const QString kShop = QStringLiteral("CB0001");
// Gets a ShopInfo row and is included in cleanup's log delete, but no test logs in as it.
const QString kShop2 = QStringLiteral("CB0002");
// Dealers of the key tests, which draw keys only: their counters start again in each test.
const QString kKeyShop = QStringLiteral("CB0101");
// Second key dealer. It shows that each dealer's counter runs on its own.
const QString kKeyShop2 = QStringLiteral("CB0102");
// The business number listed as a member in the scenario, with corpName 씨비모터스. Tests expect it as
// the sent franchiseCorpNum and as the corp name the dialog fills in.
const QString kCorp = QStringLiteral("2208112345");

// What the sales window hands over for the buyer's receipt of a 1,100,000 deal.
CashBillPrefill buyerPrefill(const QString &syncNo)
{
    // Uses the detail buyer button, so the item comes from OldCarNo. SaleAmt 1100000 gives the
    // 판매금액 bill that the retry, failed-write and duplicate tests expect.
    return CashBillPrefillFor(CashBillSender::BtnBuySend,
                              {{QStringLiteral("SaleGbn"), QStringLiteral("매매")},
                               {QStringLiteral("SyncNo"), syncNo},
                               {QStringLiteral("OldCarNo"), QStringLiteral("34나5678")},
                               {QStringLiteral("SaleAmt"), QStringLiteral("1100000")},
                               {QStringLiteral("BuyJumin"), QStringLiteral("800101-1234567")}});
}

// A control of a window, by its name.
template<class T> T *child(const QObject &w, const char *name)
{
    // QObject::findChild searches all descendants by default, so controls inside group boxes are
    // found by object name as well.
    return w.findChild<T *>(QLatin1String(name));
}

// Makes a fresh secret for each run of the test program.
QString randomSecret()
{
    // 32 bytes, each drawn from 0 to 255. Their Base64 form is 44 characters long (11 groups of
    // 4).
    QByteArray key(32, Qt::Uninitialized);
    for (char &c : key)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(key.toBase64());
}

// A free receipt's key, as the issue dialog reserves it.
QString drawKey(SqlConnection &c, const QString &shop)
{
    // Only the dealer and docGbn 일반 are set. That is enough for ReserveIssueKey to reserve a key,
    // and the rest of the fields stay empty.
    CashBillLogFields f;
    f.shopNo = shop;
    f.docGbn = QStringLiteral("일반");
    // Only the key string is kept. Each call reserves a new number, whether or not the key is used
    // later.
    return ReserveIssueKey(c, f).mgKey;
}

void pinServer(SqlConnection &c, const QString &when)
{
    // SET timestamp fixes NOW() and CURDATE() for this session only. Other connections, including
    // m_admin, keep the real clock.
    TestDb::exec(c, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:W)"), {{QStringLiteral("W"), when}});
}

QString logValue(SqlConnection &c, const QString &key, const QString &column)
{
    // The column name is spliced into the SQL text, and only the key is bound as a parameter.
    return TestDb::scalar(
               c, QStringLiteral("SELECT %1 FROM TBL_JH_CashBillSend_Log WHERE MgKey = :K").arg(column),
               {{QStringLiteral("K"), key}})
        .toString();
}

int logCount(SqlConnection &c)
{
    // Counts log rows of kShop only. The tests use it to prove that a refused or declined issue
    // wrote nothing.
    return TestDb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_CashBillSend_Log WHERE ShopNo = :S"),
                          {{QStringLiteral("S"), kShop}})
        .toInt();
}
} // namespace

// Wraps everything under "cashbill". QJsonObject::insert replaces an existing key, so extra can
// override secretKey or members as well as add keys such as fail, reply, delayMs or documents.
QJsonObject TestCashBill::scenario(const QJsonObject &extra) const
{
    QJsonObject cashbill{
        {QStringLiteral("secretKey"), m_secret},
        {QStringLiteral("members"),
         QJsonObject{{kCorp, QJsonObject{{QStringLiteral("member"), true},
                                         {QStringLiteral("corpName"), QStringLiteral("씨비모터스")}}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        cashbill.insert(it.key(), it.value());
    return {{QStringLiteral("cashbill"), cashbill}};
}

QList<QJsonObject> TestCashBill::calls(const QString &operation) const
{
    QList<QJsonObject> out;
    // Each recorded request carries its path and its body as Base64 text.
    for (const QJsonObject &r : m_services.requests()) {
        // The leading slash keeps the match exact: "/RevokeRegistIssue" does not end in
        // "/RegistIssue", so revokes never count as issues.
        if (r.value(QLatin1String("path")).toString().endsWith(QLatin1Char('/') + operation))
            out.append(QJsonDocument::fromJson(
                           QByteArray::fromBase64(r.value(QLatin1String("body")).toString().toLatin1()))
                           .object());
    }
    return out;
}

// An unavailable database skips the whole test case instead of failing every test.
void TestCashBill::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Admin access to the VXDATA database. It is used for setup and checks, and stays open across
    // tests.
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    // Counters another test of these dealers left behind: the key tests count from 1.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_NumberSeq WHERE ShopNo LIKE 'CB01%'"));
    // Made before the service starts, so the first scenario and every later scenario() carry the
    // same secret.
    m_secret = randomSecret();
    // If the service fails to start, its error text becomes the failure message.
    QVERIFY2(m_services.start(scenario()), qPrintable(m_services.error()));
}

// init's order matters: the config must point at the service before the login, and the ShopInfo
// rows are inserted after leftovers are deleted.
void TestCashBill::init()
{
    // Clears the program context so nothing from the previous test's dealer or login carries over.
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("씨비상사");
    // inputChecksInOrder overwrites workNo with an empty value. Setting it again here restores it
    // for the next test, and the ShopInfo rows below copy it.
    TestDealer::dealer().workNo = QStringLiteral("220-81-12345");
    TestDealer::dealer().topName = QStringLiteral("김대표");
    TestDealer::dealer().tel = QStringLiteral("02-000-0000");
    // The harness writes its own settings into the config, and the cashbill URLs are then set to
    // its /cashbill paths.
    m_services.applyToConfig();
    // Both the live and test URL point at the harness, so requests reach it whichever one the
    // client picks.
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("url"),
                        m_services.url(QStringLiteral("/cashbill")));
    // Points the test URL at the harness under a separate /cashbill-test path.
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("test_url"),
                        m_services.url(QStringLiteral("/cashbill-test")));
    // Restores the valid secret after clientRefusesABadSecret wrote bad ones.
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("secret_key"), m_secret);
    // Drops any fail, reply, delay or documents keys a previous test added to the scenario.
    QVERIFY(m_services.setScenario(scenario()));
    // Clears the recorded requests so calls() sees only this test's traffic.
    m_services.clearRequests();
    // Logs in as kShop using the flags given here.
    QVERIFY(TestDealer::login({.shop = kShop, .data = false, .keepModule = true}));
    // Left over when an earlier run was stopped.
    TestDb::exec(
        *m_admin,
        QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'CB01%' OR ShopNo LIKE 'CB00%'"));
    // A new row tracker for this test; cleanup resets it.
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // All four dealers get a ShopInfo row with the same GovNo and the dealer's current workNo.
    for (const QString &shop : {kShop, kShop2, kKeyShop, kKeyShop2})
        m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                          {{QStringLiteral("ShopNo"), shop},
                           {QStringLiteral("GovNo"), QStringLiteral("80")},
                           {QStringLiteral("WorkNo"), TestDealer::dealer().workNo}});
}

void TestCashBill::cleanup()
{
    // The stand-in keeps the documents it issued, so this year's counter stays; the key tests
    // count in years of their own.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_CashBillSend_Log WHERE ShopNo IN (:A, :B)"),
                 {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kShop2}});
    // Removes the log rows the key tests inserted for CB01 dealers.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_CashBillSend_Log WHERE ShopNo LIKE 'CB01%'"));
    // Drops the key counters, so the next key test's first draw gives 0000001.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_NumberSeq WHERE ShopNo LIKE 'CB01%'"));
    // Resets this test's row tracker.
    m_rows.reset();
}

// A key carries the server's year even when the connection's session clock is moved into the next
// year. A counter or log row from last year does not raise this year's numbers.
void TestCashBill::keysRestartEveryYear()
{
    // The server's year, whatever the connection's clock says: the key of a connection moved into
    // the next year is one of this year's.
    const int year = TestDb::scalar(*m_admin, QStringLiteral("SELECT YEAR(CURDATE())")).toInt();
    // A separate connection for the key draws, so pinServer changes only its session clock.
    auto c = TestDb::association();
    // With year 2026, this session believes it is 2027-01-01 00:00:01, yet the expected keys below
    // still read 2026.
    pinServer(*c, QStringLiteral("%1-01-01 00:00:01").arg(year + 1));
    // Last year's count does not carry over.
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo) "
                                "VALUES (:S, 'CashBill', :Y, 500)"),
                 {{QStringLiteral("S"), kKeyShop}, {QStringLiteral("Y"), year - 1}});
    // A log row numbered 0000500 from last year. Together with last year's counter at 500 it must
    // not push this year's first key past 0000001.
    m_rows->insertRow(
        QStringLiteral("TBL_JH_CashBillSend_Log"),
        {{QStringLiteral("MgKey"), kKeyShop + QString::number(year - 1) + QStringLiteral("0000500")},
         {QStringLiteral("ShopNo"), kKeyShop},
         {QStringLiteral("YYYY"), QString::number(year - 1)},
         {QStringLiteral("KeyNo"), QStringLiteral("0000500")}});
    // A key is the dealer number, the four-digit year and a seven-digit number. For example,
    // CB0101 + 2026 + 0000001 gives "CB010120260000001".
    const QString thisYear = QString::number(year);
    QCOMPARE(drawKey(*c, kKeyShop), kKeyShop + thisYear + QStringLiteral("0000001"));
    // The second draw in the same year gives 0000002.
    QCOMPARE(drawKey(*c, kKeyShop), kKeyShop + thisYear + QStringLiteral("0000002"));
    // The other dealer counts on its own.
    QCOMPARE(drawKey(*c, kKeyShop2), kKeyShop2 + thisYear + QStringLiteral("0000001"));
}

// Numbers keep rising even when a drawn key is thrown away, and numbers already in the log are
// skipped.
void TestCashBill::keysNeverRepeat()
{
    // The key draws use their own association connection, as the dialog would.
    auto c = TestDb::association();
    // The server's current year, read as text, to build the expected keys.
    const QString year = TestDb::scalar(*m_admin, QStringLiteral("SELECT YEAR(CURDATE())")).toString();
    // A key drawn for a call that then failed is not handed out again.
    const QString first = drawKey(*c, kKeyShop);
    // The first key was never used, yet the second draw still gives 0000002.
    QCOMPARE(drawKey(*c, kKeyShop), kKeyShop + year + QStringLiteral("0000002"));
    // The first draw gave 0000001.
    QCOMPARE(first, kKeyShop + year + QStringLiteral("0000001"));
    // Log rows written by another installation (or before the counter existed) are stepped over.
    m_rows->insertRow(QStringLiteral("TBL_JH_CashBillSend_Log"),
                      {{QStringLiteral("MgKey"), kKeyShop + year + QStringLiteral("0000050")},
                       {QStringLiteral("ShopNo"), kKeyShop},
                       {QStringLiteral("YYYY"), year},
                       {QStringLiteral("KeyNo"), QStringLiteral("0000050")}});
    // The counter stood at 2 and a log row already holds 0000050, so the next key is 0000051,
    // above the highest number in the log.
    QCOMPARE(drawKey(*c, kKeyShop), kKeyShop + year + QStringLiteral("0000051"));
}

// The number has seven digits. With the counter set to 9999998, one more key (9999999) is allowed
// and the draw after it must throw.
void TestCashBill::keysRefusedPastTheLastNumber()
{
    auto c = TestDb::association();
    const QString year = TestDb::scalar(*m_admin, QStringLiteral("SELECT YEAR(CURDATE())")).toString();
    TestDb::exec(*m_admin,
                 QStringLiteral("INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo) "
                                "VALUES (:S, 'CashBill', :Y, 9999998)"),
                 {{QStringLiteral("S"), kKeyShop}, {QStringLiteral("Y"), year}});
    // The last allowed key, 9999999.
    QCOMPARE(drawKey(*c, kKeyShop), kKeyShop + year + QStringLiteral("9999999"));
    // The overflowing draw must end in an exception.
    try {
        drawKey(*c, kKeyShop);
        // Reached only if no exception was thrown.
        QFAIL("a key past 9999999 was drawn");
    } catch (const SqlError &e) {
        // The SqlError message must name the limit 9999999.
        QVERIFY2(e.message().contains(QStringLiteral("9999999")), qPrintable(e.message()));
    }
}

// Two threads draw keys for the same dealer at the same time on separate connections. All 50 keys
// must differ.
void TestCashBill::twoConnectionsDrawDistinctKeys()
{
    // 25 keys per thread, 50 in all.
    constexpr int perThread = 25;
    QStringList a;
    QStringList b;
    // Each thread opens its own connection and appends only to its own list, so the threads share
    // no list and no connection.
    const auto draw = [](QStringList *out) {
        auto c = TestDb::association();
        for (int i = 0; i < perThread; ++i)
            out->append(drawKey(*c, kKeyShop));
    };
    // Both threads start drawing at once for kKeyShop.
    std::thread t1(draw, &a);
    std::thread t2(draw, &b);
    // Both threads finish before the lists are joined.
    t1.join();
    t2.join();
    // All 50 keys drawn by both threads.
    QStringList all = a + b;
    // Checks that each thread drew all 25 keys.
    QCOMPARE(all.size(), 2 * perThread);
    // After removing duplicates, the count must still be 50.
    all.removeDuplicates();
    // Any duplicate key would make this count smaller than 50.
    QCOMPARE(all.size(), 2 * perThread);
}

// MgKeyYear and MgKeyNo must find the year and the number whatever the dealer number's length.
// Both keys end in four year digits and seven number digits.
void TestCashBill::keyParts()
{
    // "CB000120260000123": year "2026", number "0000123".
    QCOMPARE(MgKeyYear(QStringLiteral("CB000120260000123")), QStringLiteral("2026"));
    QCOMPARE(MgKeyNo(QStringLiteral("CB000120260000123")), QStringLiteral("0000123"));
    // The demo dealer's number has four characters.
    QCOMPARE(MgKeyYear(QStringLiteral("100120260000007")), QStringLiteral("2026"));
    QCOMPARE(MgKeyNo(QStringLiteral("100120260000007")), QStringLiteral("0000007"));
}

// Each row is a secret the client must reject.
void TestCashBill::clientRefusesABadSecret_data()
{
    QTest::addColumn<QString>("secret");
    // An empty secret.
    QTest::newRow("empty") << QString();
    // 44 characters, the length of a valid 32-byte secret, but '*' is not a Base64 character.
    QTest::newRow("not Base64") << QString(44, QLatin1Char('*'));
    // Valid Base64 of the wrong size: 24 bytes give 32 characters.
    QTest::newRow("24 bytes") << QString::fromLatin1(QByteArray(24, 'k').toBase64());
    // 48 bytes give 64 characters.
    QTest::newRow("48 bytes") << QString::fromLatin1(QByteArray(48, 'k').toBase64());
}

// Creating the client with a bad secret must fail. The error must name the secret_key setting and
// must not repeat the secret itself.
void TestCashBill::clientRefusesABadSecret()
{
    QFETCH(QString, secret);
    AppConfig::setValue(QStringLiteral("cashbill"), QStringLiteral("secret_key"), secret);
    QString error;
    // Create is given false and the address of error; it must return a false value.
    QVERIFY(!TCashbillService::Create(false, &error));
    // The error must name the secret_key setting.
    QVERIFY(error.contains(QStringLiteral("secret_key")));
    // The empty row skips the no-echo check, since an empty secret tells nothing when searched for
    // in the error.
    if (!secret.isEmpty())
        QVERIFY(!error.contains(secret));
}

// The rows fit tax = total / 11 rounded to the nearest won and supply = total - tax. For example,
// 1000 / 11 = 90.9 gives tax 91 and supply 909; 6 gives 1 and 5; 5 / 11 = 0.45 gives 0 and 5.
void TestCashBill::vatSplit_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("tax");
    QTest::addColumn<qint64>("supply");
    QTest::newRow("1,100,000") << qint64(1100000) << qint64(100000) << qint64(1000000);
    QTest::newRow("1,000") << qint64(1000) << qint64(91) << qint64(909);
    QTest::newRow("6") << qint64(6) << qint64(1) << qint64(5);
    QTest::newRow("5") << qint64(5) << qint64(0) << qint64(5);
}

// Compares SplitVat's tax and supply with each row.
void TestCashBill::vatSplit()
{
    QFETCH(qint64, total);
    QFETCH(qint64, tax);
    QFETCH(qint64, supply);
    const VatSplit s = SplitVat(total);
    QCOMPARE(s.tax, tax);
    QCOMPARE(s.supply, supply);
}

// Each row is one window's cells for one party, with the identity, amount, bill kind, usage and
// item expected in the prefill.
void TestCashBill::prefill_data()
{
    QTest::addColumn<int>("sender");
    QTest::addColumn<QString>("saleGbn");
    QTest::addColumn<QString>("workNo"); // the party's business number
    QTest::addColumn<QString>("jumin");  // the party's resident number (plain)
    QTest::addColumn<QString>("customerGbn");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("billGbn");
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QString>("item");
    // The ledger senders N17 and N18 and the detail buttons, passed as ints because the column is
    // an int.
    const int n17 = int(CashBillSender::N17);
    const int n18 = int(CashBillSender::N18);
    const int buy = int(CashBillSender::BtnBuySend);
    const int sale = int(CashBillSender::BtnSaleSend);
    // Sale with only a resident number: the identity is that number with its dash, the total is
    // SaleAmt without commas ("1,100,000" becomes "1100000"), and the receipt is for income
    // deduction.
    QTest::newRow("ledger buyer, sale, resident number") << n17 << "매매"
                                                         << ""
                                                         << "800101-1234567"
                                                         << "개인"
                                                         << "800101-1234567"
                                                         << "1100000"
                                                         << "판매금액" << false << "12가3456";
    // Brokered buyer: a business number wins over the resident number, the total is the buyer's
    // commission 330000, and the receipt is an expense proof.
    QTest::newRow("ledger buyer, brokered, business number") << n17 << "알선위탁"
                                                             << "220-81-00001"
                                                             << "800101-1234567"
                                                             << "개인"
                                                             << "220-81-00001"
                                                             << "330000"
                                                             << "매수인수수료" << true << "12가3456";
    // A 법인 customer without a business number still gets an expense proof, with the resident
    // number as the identity.
    QTest::newRow("ledger buyer, 법인 without business number") << n17 << "매매"
                                                                << ""
                                                                << "1101111234567"
                                                                << "법인"
                                                                << "1101111234567"
                                                                << "1100000"
                                                                << "판매금액" << true << "12가3456";
    // A 12-character identity in the seller's number cell is passed on as written. The seller's
    // commission 220000 is the total.
    QTest::newRow("ledger seller, 12-character identity") << n18 << "알선위탁"
                                                          << ""
                                                          << "010-12-34567"
                                                          << "개인"
                                                          << "010-12-34567"
                                                          << "220000"
                                                          << "매도인수수료" << true << "12가3456";
    // The detail window's buyer uses the plate before transfer (OldCarNo) as the item, where the
    // ledger used NewCarNo.
    QTest::newRow("detail buyer, sale") << buy << "매매"
                                        << ""
                                        << "900202-2345678"
                                        << "개인"
                                        << "900202-2345678"
                                        << "1100000"
                                        << "판매금액" << false << "34나5678";
    // Detail seller with a business number and an empty resident number.
    QTest::newRow("detail seller, business number") << sale << "알선위탁"
                                                    << "220-81-00002"
                                                    << ""
                                                    << "개인"
                                                    << "220-81-00002"
                                                    << "220000"
                                                    << "매도인수수료" << true << "34나5678";
}

// Builds the window's cells for one party, checks the prefill, then applies it to a dialog and
// checks the controls.
void TestCashBill::prefill()
{
    QFETCH(int, sender);
    QFETCH(QString, saleGbn);
    QFETCH(QString, workNo);
    QFETCH(QString, jumin);
    QFETCH(QString, customerGbn);
    QFETCH(QString, identity);
    QFETCH(QString, total);
    QFETCH(QString, billGbn);
    QFETCH(bool, expense);
    QFETCH(QString, item);
    const auto s = CashBillSender(sender);
    // The detail window's two buttons, as opposed to the ledger's two senders.
    const bool detail = s == CashBillSender::BtnBuySend || s == CashBillSender::BtnSaleSend;
    // The ledger's cells hold resident numbers enciphered and the plate after transfer; the
    // detail's edits hold them deciphered and the plate before.
    const QString side = (s == CashBillSender::N17 || s == CashBillSender::BtnBuySend)
                             ? QStringLiteral("Buy")
                             : QStringLiteral("Sale");
    // The same cells serve every row. Only the party's own cells use the side prefix, and the
    // resident number is enciphered just for the ledger senders.
    QHash<QString, QString> values{{QStringLiteral("SaleGbn"), saleGbn},
                                   {QStringLiteral("SyncNo"), QStringLiteral("77")},
                                   {QStringLiteral("NewCarNo"), QStringLiteral("12가3456")},
                                   {QStringLiteral("OldCarNo"), QStringLiteral("34나5678")},
                                   {QStringLiteral("SaleAmt"), QStringLiteral("1,100,000")},
                                   {QStringLiteral("BuyCommi"), QStringLiteral("330000")},
                                   {QStringLiteral("SaleCommi"), QStringLiteral("220000")},
                                   {side + QStringLiteral("WorkNo"), workNo},
                                   {side + QStringLiteral("Jumin"), detail ? jumin : EncryptText(jumin)},
                                   {side + QStringLiteral("CustomerGbn"), customerGbn},
                                   {side + QStringLiteral("Name"), QStringLiteral("홍길동")}};
    // Builds the prefill from the chosen sender and the window's cells.
    const CashBillPrefill p = CashBillPrefillFor(s, values);
    // Every window-built prefill is locked, which the read-only and disabled checks below rely on.
    QVERIFY(p.locked);
    QCOMPARE(p.identityNum, identity);
    QCOMPARE(p.totalAmt, total);
    QCOMPARE(p.billGbn, billGbn);
    QCOMPARE(p.expense, expense);
    QCOMPARE(p.itemName, item);
    // SyncNo passes through unchanged.
    QCOMPARE(p.syncNo, QStringLiteral("77"));
    QCOMPARE(p.customerName, QStringLiteral("홍길동"));

    // Records the message boxes the dialog shows.
    MessageScript script;
    // Held by QPointer, so the checks can tell whether the dialog is still alive.
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(p);
    // expense picks 지출증빙용, otherwise 소득공제용.
    QCOMPARE(child<RadioGroup>(*d, "CashSendGbn")->selectedText(),
             expense ? QStringLiteral("지출증빙용") : QStringLiteral("소득공제용"));
    // isVisibleTo works on a dialog never shown. The second usage label appears only for an
    // expense proof.
    QCOMPARE(child<QLabel>(*d, "LSendGbn_2")->isVisibleTo(d), expense);
    // The prefill was locked, so the identity cannot be edited.
    QVERIFY(child<Edit>(*d, "IdentityNum")->isReadOnly());
    QVERIFY(!child<RadioGroup>(*d, "SaleGbn")->isEnabled());
    // The dialog's split must match SplitVat. For example, 330000 gives tax 30000 and supply
    // 300000.
    const VatSplit split = SplitVat(total.toLongLong());
    QCOMPARE(child<MoneyEdit>(*d, "AmtTax")->text().remove(QLatin1Char(',')), QString::number(split.tax));
    QCOMPARE(child<MoneyEdit>(*d, "Amt")->text().remove(QLatin1Char(',')), QString::number(split.supply));
    // The corp name comes from the scenario's member entry for kCorp.
    QCOMPARE(child<Edit>(*d, "franchiseCorpName")->text(), QStringLiteral("씨비모터스"));
    delete d;
}

// Each row fills in one more field than the row before, so the expected message shows which check
// comes first.
void TestCashBill::inputChecksInOrder_data()
{
    QTest::addColumn<QString>("workNo");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("syncNo");
    QTest::addColumn<QString>("message");
    // An empty dealer business number fails before anything in the dialog is looked at.
    QTest::newRow("no business number") << ""
                                        << ""
                                        << "0"
                                        << ""
                                        << ""
                                        << "사업자번호가 없습니다.";
    QTest::newRow("no identity") << "220-81-12345"
                                 << ""
                                 << "0"
                                 << ""
                                 << ""
                                 << "식별번호가 입력되지 않았습니다..";
    // Identity filled, total still 0.
    QTest::newRow("no amount") << "220-81-12345"
                               << "01012345678"
                               << "0"
                               << ""
                               << ""
                               << "거래 금액이 입력되지 않았습니다..";
    // An item is required even with no ledger number, that is, for a free receipt.
    QTest::newRow("no item, also for a free receipt") << "220-81-12345"
                                                      << "01012345678"
                                                      << "10000"
                                                      << ""
                                                      << ""
                                                      << "상품명이 입력되지 않았습니다..";
    // A ledger number that is not a whole number would pass for "no ledger row".
    const QString badSyncNo = QStringLiteral("판매관리 번호가 올바르지 않습니다..");
    // Every other field is valid in these rows, so the malformed ledger number is the only thing
    // that can fail.
    for (const char *syncNo : {"2.0", "-2", "+2", "2e0", "0x2", "2 3"})
        QTest::addRow("ledger number %s", syncNo) << "220-81-12345"
                                                  << "01012345678"
                                                  << "10000"
                                                  << "12가3456" << QString::fromLatin1(syncNo) << badSyncNo;
}

// Fills in the row's fields on a free receipt, clicks send, and expects exactly that one message
// with nothing sent or logged.
void TestCashBill::inputChecksInOrder()
{
    QFETCH(QString, workNo);
    QFETCH(QString, identity);
    QFETCH(QString, total);
    QFETCH(QString, item);
    QFETCH(QString, syncNo);
    QFETCH(QString, message);
    // Changes the dealer record itself; the next init restores it.
    TestDealer::dealer().workNo = workNo;
    MessageScript script;
    TFrmCashBillSend d(TestDealer::dealer());
    // An empty prefill gives an unlocked free receipt whose edits can be set directly.
    d.ApplyPrefill(CashBillPrefill{});
    child<Edit>(d, "IdentityNum")->setText(identity);
    child<MoneyEdit>(d, "TotalAmt")->setText(total);
    child<Edit>(d, "ItemName")->setText(item);
    child<Edit>(d, "SyncNo")->setText(syncNo);
    // The row's message is the only one expected.
    script.expect(message);
    d.BtnSendClick();
    QVERIFY(script.allShown());
    // No input error may reach the service.
    QVERIFY(calls(QStringLiteral("RegistIssue")).isEmpty());
    // Nor may it leave a log row.
    QCOMPARE(logCount(*m_admin), 0);
}

// Cases where the clerk declines the question or the service refuses the issue.
void TestCashBill::declinedOrRefusedWritesNothing_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QJsonObject>("fail");
    QTest::addColumn<QString>("message");
    // Declined: no fail scenario and no second message.
    QTest::newRow("declined") << false << QJsonObject() << QString();
    // The service refuses with code -14000010. The dialog must show the code line and the message
    // line, joined by "\n\r".
    QTest::newRow("refused") << true
                             << QJsonObject{{QStringLiteral("RegistIssue"),
                                             QJsonObject{
                                                 {QStringLiteral("code"), -14000010},
                                                 {QStringLiteral("message"), QStringLiteral("금액 오류")}}}}
                             << QStringLiteral("응답코드 : -14000010\n\r응답메시지 : 금액 오류");
    // The service's message contains markup. Only the message line is expected, and there it must
    // appear with <, > and quotes escaped as entities.
    QTest::newRow("refused with markup")
        << true
        << QJsonObject{{QStringLiteral("RegistIssue"),
                        QJsonObject{{QStringLiteral("code"), -14000010},
                                    {QStringLiteral("message"),
                                     QStringLiteral("<h1>금액</h1><img src=\"/etc/hosts\">")}}}}
        << QStringLiteral("응답메시지 : &lt;h1&gt;금액&lt;/h1&gt;&lt;img src=&quot;/etc/hosts&quot;&gt;");
}

// In both cases the dialog stays open, no log row is written, and the service is called only if
// the clerk confirmed.
void TestCashBill::declinedOrRefusedWritesNothing()
{
    QFETCH(bool, confirm);
    QFETCH(QJsonObject, fail);
    QFETCH(QString, message);
    // Adds the row's fail object to the scenario. An empty object is used for the declined row.
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("fail"), fail}})));
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(CashBillPrefill{});
    d->show();
    child<Edit>(*d, "IdentityNum")->setText(QStringLiteral("01012345678"));
    child<MoneyEdit>(*d, "TotalAmt")->setText(QStringLiteral("10000"));
    child<Edit>(*d, "ItemName")->setText(QStringLiteral("12가3456"));
    // A free receipt asks about a 별도 receipt; the row's confirm answers Yes or No.
    script.expect(QStringLiteral("별도 현금영수증을 발행 하시겠습니까?"), confirm ? mrYes : mrNo);
    if (!message.isEmpty())
        script.expect(message);
    d->BtnSendClick();
    QVERIFY(script.allShown());
    // Neither a decline nor a refusal closes or deletes the dialog.
    QVERIFY(d && d->isVisible());
    // A confirmed try reaches the service once, where it is refused; a declined one never reaches
    // it.
    QCOMPARE(calls(QStringLiteral("RegistIssue")).size(), confirm ? 1 : 0);
    // Neither a declined nor a refused issue leaves a log row.
    QCOMPARE(logCount(*m_admin), 0);
    delete d;
}

// Which ledger flag an issue sets, depending on the sender and the kind of deal.
void TestCashBill::issueLogsAndFlagsByKind_data()
{
    QTest::addColumn<int>("sender");
    QTest::addColumn<QString>("saleGbn");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("other");
    // A buyer's receipt of a sale sets BuyCashYN.
    QTest::newRow("buyer's sale amount") << int(CashBillSender::N17) << "매매"
                                         << "BuyCashYN"
                                         << "SaleCashYN";
    QTest::newRow("buyer's commission") << int(CashBillSender::N17) << "알선위탁"
                                        << "BuyCashYN"
                                        << "SaleCashYN";
    // A seller's commission sets SaleCashYN and leaves BuyCashYN alone.
    QTest::newRow("seller's commission") << int(CashBillSender::N18) << "알선위탁"
                                         << "SaleCashYN"
                                         << "BuyCashYN";
}

// A successful issue sends the data, logs it with an enciphered identity, sets the party's flag
// and updates the ledger row's InDate.
void TestCashBill::issueLogsAndFlagsByKind()
{
    QFETCH(int, sender);
    QFETCH(QString, saleGbn);
    QFETCH(QString, flag);
    QFETCH(QString, other);
    // InDate is set to 2020-01-01, so the check at the end can tell that the issue wrote a newer
    // time.
    const QVariantHash deal =
        m_rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                          {{QStringLiteral("ShopNo"), kShop},
                           {QStringLiteral("SaleGbn"), saleGbn},
                           {QStringLiteral("InDate"), QStringLiteral("2020-01-01 00:00:00")}});
    // The SyncNo made when the row was inserted becomes the receipt's ledger number.
    const QString syncNo = deal.value(QStringLiteral("SyncNo")).toString();
    const QString jumin = QStringLiteral("800101-1234567");
    const QString side = sender == int(CashBillSender::N17) ? QStringLiteral("Buy") : QStringLiteral("Sale");
    // Builds the prefill as the ledger window would, with the resident number enciphered.
    const CashBillPrefill p = CashBillPrefillFor(CashBillSender(sender),
                                                 {{QStringLiteral("SaleGbn"), saleGbn},
                                                  {QStringLiteral("SyncNo"), syncNo},
                                                  {QStringLiteral("NewCarNo"), QStringLiteral("12가3456")},
                                                  {QStringLiteral("SaleAmt"), QStringLiteral("1100000")},
                                                  {QStringLiteral("BuyCommi"), QStringLiteral("330000")},
                                                  {QStringLiteral("SaleCommi"), QStringLiteral("220000")},
                                                  {side + QStringLiteral("Jumin"), EncryptText(jumin)},
                                                  {side + QStringLiteral("Name"), QStringLiteral("홍길동")}});
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(p);
    d->show();
    // The confirm question starts with the bill kind taken from the prefill.
    script.expect(p.billGbn + QStringLiteral(" 현금영수증을 발행 하시겠습니까?"), mrYes);
    script.expect(QStringLiteral("성공적으로 발행되었습니다.."));
    d->BtnSendClick();
    QVERIFY(script.allShown());
    // The key is read before deferred deletes run. If the dialog is already gone, the empty key
    // fails the check below.
    const QString key = d ? d->CurrentMgKey() : QString();
    // If the dialog has already been deleted, this comparison passes on its own. Otherwise the
    // dialog must have been accepted.
    QCOMPARE(d ? d->result() : int(QDialog::Accepted), int(QDialog::Accepted));
    // Runs any pending deleteLater calls, so a dialog that scheduled its own deletion is gone
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QList<QJsonObject> sent = calls(QStringLiteral("RegistIssue"));
    QCOMPARE(sent.size(), 1);
    // The request body holds a Cashbill object and a separate Memo.
    const QJsonObject c = sent.first().value(QLatin1String("Cashbill")).toObject();
    QVERIFY(!key.isEmpty());
    QCOMPARE(c.value(QLatin1String("mgtKey")).toString(), key);
    // The identity is sent without its dash: "800101-1234567" becomes "8001011234567".
    QCOMPARE(c.value(QLatin1String("identityNum")).toString(), QStringLiteral("8001011234567"));
    // orderNumber links the document to the ledger row.
    QCOMPARE(c.value(QLatin1String("orderNumber")).toString(), syncNo);
    QCOMPARE(c.value(QLatin1String("franchiseCorpNum")).toString(), kCorp);
    QCOMPARE(sent.first().value(QLatin1String("Memo")).toString(), p.billGbn);

    // The log holds the identity enciphered. Deciphering it gives back the original with its dash.
    const QString stored = logValue(*m_admin, key, QStringLiteral("IdentityNum"));
    QVERIFY(stored != jumin);
    QCOMPARE(DecryptText(stored), jumin);
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("State")), QStringLiteral("발행 완료"));
    // YYYY and KeyNo must be the parts of the issued key.
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("YYYY")), MgKeyYear(key));
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("KeyNo")), MgKeyNo(key));
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("BillGbn")), p.billGbn);
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("DocGbn")), QStringLiteral("일반"));
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("TotalAmt")), p.totalAmt);
    // Reads one column of the deal's ledger row as text.
    const auto ledger = [&](const QString &column) {
        return TestDb::scalar(
                   *m_admin,
                   QStringLiteral("SELECT %1 FROM TBL_JH_Sale_Manager WHERE SyncNo = :N").arg(column),
                   {{QStringLiteral("N"), syncNo}})
            .toString();
    };
    // The flag of the issuing party must read Y.
    QCOMPARE(ledger(flag), QStringLiteral("Y"));
    // The other party's flag must read N.
    QCOMPARE(ledger(other), QStringLiteral("N"));
    // InDate must now be later than the 2020-01-01 value it was inserted with.
    QVERIFY(ledger(QStringLiteral("InDate")) > QStringLiteral("2020-01-02"));
}

// Issues a free expense proof for the dealer's own number. The dialog fills in the number itself,
// and no ledger row is made.
void TestCashBill::freeSelfIssuedReceipt()
{
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(CashBillPrefill{});
    d->show();
    // The second usage button is 지출증빙용, which the sent tradeUsage confirms.
    child<RadioGroup>(*d, "CashSendGbn")->button(1)->click();
    // The self option fills in a fixed number, disables the edit and shows the LSelf_1 label.
    child<CheckBox>(*d, "CBSelf")->click();
    QCOMPARE(child<Edit>(*d, "IdentityNum")->text(), QStringLiteral("849-729-5026"));
    QVERIFY(!child<Edit>(*d, "IdentityNum")->isEnabled());
    QVERIFY(child<QLabel>(*d, "LSelf_1")->isVisible());
    child<MoneyEdit>(*d, "TotalAmt")->setText(QStringLiteral("55000"));
    // The key-up handler splits the total: 55000 gives tax 5000, shown as "5,000".
    d->TotalAmtKeyUp();
    QCOMPARE(child<MoneyEdit>(*d, "AmtTax")->text(), QStringLiteral("5,000"));
    child<Edit>(*d, "ItemName")->setText(QStringLiteral("세차"));
    script.expect(QStringLiteral("별도 현금영수증을 발행"), mrYes)
        .expect(QStringLiteral("성공적으로 발행되었습니다.."));
    // Counts ledger rows written in the last minute, to show that issuing adds none.
    const int ledgerBefore =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Sale_Manager "
                                                "WHERE InDate > NOW() - INTERVAL 1 MINUTE"))
            .toInt();
    // Sends the receipt.
    d->BtnSendClick();
    QVERIFY(script.allShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QJsonObject c =
        calls(QStringLiteral("RegistIssue")).value(0).value(QLatin1String("Cashbill")).toObject();
    // The self number is sent without its dashes.
    QCOMPARE(c.value(QLatin1String("identityNum")).toString(), QStringLiteral("8497295026"));
    QCOMPARE(c.value(QLatin1String("tradeUsage")).toString(), QStringLiteral("지출증빙용"));
    // No ledger number was given, so the order number is empty.
    QCOMPARE(c.value(QLatin1String("orderNumber")).toString(), QString());
    // Exactly one receipt is logged for kShop.
    QCOMPARE(logCount(*m_admin), 1);
    // No ledger row was written by the issue.
    QCOMPARE(TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Sale_Manager "
                                                     "WHERE InDate > NOW() - INTERVAL 1 MINUTE"))
                 .toInt(),
             ledgerBefore);
}

// When the ledger row disappears between the key draw and the write, the dialog reports that it
// could not record the receipt. The key is then left pending, and issuing is blocked in that
// dialog.
void TestCashBill::failedWriteAfterIssueWithdrawsIssuing()
{
    // The ledger row is there when the key is drawn and gone, removed while the service answers,
    // by the time the receipt is recorded.
    const QString syncNo = m_rows
                               ->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                                           {{QStringLiteral("ShopNo"), kShop},
                                            {QStringLiteral("SaleGbn"), QStringLiteral("매매")}})
                               .value(QStringLiteral("SyncNo"))
                               .toString();
    // A buyer's 판매금액 receipt of the new row.
    CashBillPrefill p = buyerPrefill(syncNo);
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(p);
    d->show();
    // A 1500 ms delay in the service's replies. The remover's 500 ms sleep ends inside that
    // window.
    QVERIFY(m_services.setScenario(scenario({{QStringLiteral("delayMs"), 1500}})));
    // The failure message must mention that recording failed; its last line is checked for the key
    // further down.
    script.expect(QStringLiteral("판매금액 현금영수증을 발행"), mrYes)
        .expect(QStringLiteral("기록하지 못했습니다"));
    // The remover opens its own admin connection, so m_admin is never used from two threads.
    std::thread remover([syncNo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        TestDb::exec(*TestDb::admin(QStringLiteral("VXDATA")),
                     QStringLiteral("DELETE FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                     {{QStringLiteral("N"), syncNo}});
    });
    d->BtnSendClick();
    // The row is deleted well before the delayed reply returns, and the thread must finish before
    // the checks.
    remover.join();
    // Takes the delay out of the scenario again.
    QVERIFY(m_services.setScenario(scenario()));
    QVERIFY(script.allShown());
    QVERIFY(d && d->isVisible());
    // After this failure the dialog no longer allows issuing.
    QVERIFY(!d->IssueAllowed());
    QVERIFY(script.seen().last().text.contains(d->CurrentMgKey()));
    // The issued document's trace is its pending row.
    QCOMPARE(logCount(*m_admin), 1);
    // That row is the pending one, in state 응답 대기.
    QCOMPARE(logValue(*m_admin, d->CurrentMgKey(), QStringLiteral("State")), QStringLiteral("응답 대기"));
    // From now on "발행" only checks the inputs.
    d->BtnSendClick();
    // Still one issue call in total.
    QCOMPARE(calls(QStringLiteral("RegistIssue")).size(), 1);
    delete d;
}

namespace {
// A free receipt in the dialog, ready to be issued.
TFrmCashBillSend *freeReceipt()
{
    // The caller owns the returned dialog and deletes it.
    auto *d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(CashBillPrefill{});
    d->show();
    // Identity, amount and item are filled in so the free receipt passes the input checks.
    child<Edit>(*d, "IdentityNum")->setText(QStringLiteral("01012345678"));
    child<MoneyEdit>(*d, "TotalAmt")->setText(QStringLiteral("10000"));
    child<Edit>(*d, "ItemName")->setText(QStringLiteral("12가3456"));
    return d;
}

// A scenario entry that makes RegistIssue answer with the given HTTP status and body.
QJsonObject replaced(int status, const QJsonObject &body)
{
    return {{QStringLiteral("RegistIssue"),
             QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), body}}}};
}
} // namespace

// In every row the document may already exist, but the reply cannot prove it, so the key must stay
// pending.
void TestCashBill::unsureRepliesLeaveThePendingKey_data()
{
    // Each answer the stand-in gives after issuing (or, for "time-out", too late).
    QTest::addColumn<QJsonObject>("extra");
    // A complete success apart from the missing confirmNum. withCode adds "T1", and each row
    // spoils one part.
    const QJsonObject done{{QStringLiteral("code"), 1},
                           {QStringLiteral("message"), QStringLiteral("발행 완료")}};
    QJsonObject withCode = done;
    withCode.insert(QStringLiteral("confirmNum"), QStringLiteral("T1"));
    // A successful reply whose code is replaced by a value of the wrong type or form.
    const auto code = [&](const QJsonValue &v) {
        QJsonObject o = withCode;
        o.insert(QStringLiteral("code"), v);
        return o;
    };
    // A text code, even "1", is not taken as success.
    QTest::newRow("code \"error\"") << QJsonObject{{"reply", replaced(200, code(QStringLiteral("error")))}};
    QTest::newRow("code null") << QJsonObject{{"reply", replaced(200, code(QJsonValue::Null))}};
    QTest::newRow("code \"1\"") << QJsonObject{{"reply", replaced(200, code(QStringLiteral("1")))}};
    // Not whole numbers as written: -0.5 read as 0 passed for success, 1e300 overflowed.
    QTest::newRow("code -0.5") << QJsonObject{{"reply", replaced(200, code(-0.5))}};
    QTest::newRow("code 0.5") << QJsonObject{{"reply", replaced(200, code(0.5))}};
    QTest::newRow("code 1e300") << QJsonObject{{"reply", replaced(200, code(1e300))}};
    // Code 1 but no confirmNum.
    QTest::newRow("no confirmNum") << QJsonObject{{"reply", replaced(200, done)}};
    QJsonObject emptyConfirm = done;
    emptyConfirm.insert(QStringLiteral("confirmNum"), QString());
    // A confirmNum that is present but empty.
    QTest::newRow("empty confirmNum") << QJsonObject{{"reply", replaced(200, emptyConfirm)}};
    // A good body under an HTTP 500 status.
    QTest::newRow("HTTP 500 with code 1") << QJsonObject{{"reply", replaced(500, withCode)}};
    // The service issues, but only answers after 3000 ms, which is past the 1-second timeout this
    // test sets.
    QTest::newRow("time-out") << QJsonObject{{"delayMs", 3000}};
}

// Every unsure reply must leave one pending log row with the amount and the key named in the
// message. The dialog stays open with its inputs frozen.
void TestCashBill::unsureRepliesLeaveThePendingKey()
{
    QFETCH(QJsonObject, extra);
    MessageScript script;
    QPointer<TFrmCashBillSend> d = freeReceipt();
    // A short HTTP timeout, so the delayed row times out.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    QVERIFY(m_services.setScenario(scenario(extra)));
    script.expect(QStringLiteral("발행 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("응답을 받지 못했습니다"));
    d->BtnSendClick();
    // The timeout is restored before any check, so a failed check cannot leave it set for later
    // tests.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QString());
    QVERIFY(script.allShown());
    const QString key = d->CurrentMgKey();
    // The last message must include the key, so the clerk can follow it up.
    QVERIFY(script.seen().last().text.contains(key));
    QVERIFY(d->isVisible());
    // The key is on record as pending, the receipt's inputs can no longer change.
    QCOMPARE(logCount(*m_admin), 1);
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("State")), QStringLiteral("응답 대기"));
    // The pending row already holds the amount.
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("TotalAmt")), QStringLiteral("10000"));
    // The amount can no longer be edited.
    QVERIFY(child<MoneyEdit>(*d, "TotalAmt")->isReadOnly());
    // The usage can no longer be changed.
    QVERIFY(!child<RadioGroup>(*d, "CashSendGbn")->isEnabled());
    delete d;
}

// A retry after an unsure first try issues the same key at most once more: only if the service has
// no document for that key.
void TestCashBill::retryAfterLostReplyIssuesOnce_data()
{
    QTest::addColumn<QJsonObject>("lost");
    QTest::addColumn<bool>("created"); // the first call made the document
    QTest::addColumn<bool>("newDialog");
    // Code "error" with a confirmNum: the document was made, but the reply cannot prove it.
    const QJsonObject badCode{
        {"reply",
         replaced(200, QJsonObject{{"code", "error"}, {"confirmNum", "T1"}, {"message", "발행 완료"}})}};
    // The reply timed out, but the first call made the document.
    QTest::newRow("time-out, made; same dialog") << QJsonObject{{"delayMs", 3000}} << true << false;
    QTest::newRow("bad code, made; same dialog") << badCode << true << false;
    QTest::newRow("bad code, made; new dialog of the deal") << badCode << true << true;
    // A 502 set at the top level of the scenario: the first call made nothing, so the retry must
    // issue again.
    QTest::newRow("gateway error, not made; same dialog")
        << QJsonObject{{"status", 502}, {"body", "bad gateway"}} << false << false;
    // Same as above, but the retry happens in a new dialog for the same deal.
    QTest::newRow("gateway error, not made; new dialog of the deal")
        << QJsonObject{{"status", 502}, {"body", "bad gateway"}} << false << true;
}

// The first try must leave a pending key. Whether in the same or a new dialog, the retry reuses
// that key, asks GetInfo once, and issues only when the document does not exist.
void TestCashBill::retryAfterLostReplyIssuesOnce()
{
    QFETCH(QJsonObject, lost);
    QFETCH(bool, created);
    QFETCH(bool, newDialog);
    const QVariantHash deal = m_rows->insertRow(
        QStringLiteral("TBL_JH_Sale_Manager"),
        {{QStringLiteral("ShopNo"), kShop}, {QStringLiteral("SaleGbn"), QStringLiteral("매매")}});
    const QString syncNo = deal.value(QStringLiteral("SyncNo")).toString();
    const CashBillPrefill p = buyerPrefill(syncNo);
    // Opens a dialog prefilled with the same deal, so a new dialog starts from the same ledger
    // row.
    const auto open = [&p] {
        auto *d = new TFrmCashBillSend(TestDealer::dealer());
        d->ApplyPrefill(p);
        d->show();
        return d;
    };
    MessageScript script;
    QPointer<TFrmCashBillSend> d = open();
    // A short HTTP timeout, so the delayed row times out.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QStringLiteral("1"));
    QVERIFY(m_services.setScenario(scenario(lost)));
    script.expect(QStringLiteral("판매금액 현금영수증을 발행"), mrYes)
        .expect(QStringLiteral("응답을 받지 못했습니다"));
    d->BtnSendClick();
    // The timeout is restored right after the click.
    AppConfig::setValue(QStringLiteral("http"), QStringLiteral("timeout"), QString());
    QVERIFY(script.allShown());
    const QString key = d->CurrentMgKey();
    // The first try already reserved a key.
    QVERIFY(!key.isEmpty());
    // A new dialog must find the deal's pending key on its own, since it holds no key in memory.
    if (newDialog) {
        delete d;
        d = open();
    }
    // The service answers again: the retry asks for the key first and issues only when it has none.
    QVERIFY(m_services.setScenario(scenario()));
    // The retry is confirmed and must end in success.
    script.expect(QStringLiteral("판매금액 현금영수증을 발행"), mrYes)
        .expect(QStringLiteral("성공적으로 발행되었습니다.."));
    d->BtnSendClick();
    QVERIFY(script.allShown());
    // The dialog, if still alive, must hold the first try's key.
    QCOMPARE(d ? d->CurrentMgKey() : key, key);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete d;

    const QList<QJsonObject> issues = calls(QStringLiteral("RegistIssue"));
    // A made document is not issued twice; a document never made is issued again, so two calls in
    // that case.
    QCOMPARE(issues.size(), created ? 1 : 2);
    // Every issue call must carry the first key.
    for (const QJsonObject &c : issues)
        QCOMPARE(c.value(QLatin1String("Cashbill")).toObject().value(QLatin1String("mgtKey")).toString(),
                 key);
    // The retry asks about the key once before deciding.
    QCOMPARE(calls(QStringLiteral("GetInfo")).size(), 1);
    QCOMPARE(logCount(*m_admin), 1);
    // The log row ends completed.
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("State")), QStringLiteral("발행 완료"));
    // The ledger row's buyer flag is set.
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT BuyCashYN FROM TBL_JH_Sale_Manager WHERE SyncNo = :N"),
                            {{QStringLiteral("N"), syncNo}})
                 .toString(),
             QStringLiteral("Y"));
}

// The deal's row already has BuyCashYN set to Y. Issuing must stop before the service is called.
void TestCashBill::secondReceiptOfADealRefused()
{
    // The ledger row already has its buyer's receipt (the window's own check passed on stale data).
    const QVariantHash deal = m_rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                                                {{QStringLiteral("ShopNo"), kShop},
                                                 {QStringLiteral("SaleGbn"), QStringLiteral("매매")},
                                                 {QStringLiteral("BuyCashYN"), QStringLiteral("Y")}});
    const CashBillPrefill p = buyerPrefill(deal.value(QStringLiteral("SyncNo")).toString());
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    d->ApplyPrefill(p);
    d->show();
    // After the confirm question, the dialog reports that a receipt was already issued for this
    // deal.
    script.expect(QStringLiteral("판매금액 현금영수증을 발행"), mrYes)
        .expect(QStringLiteral("이미 현금영수증이 발행된 내역입니다."));
    d->BtnSendClick();
    QVERIFY(script.allShown());
    // Neither an issue call nor a log row may result.
    QVERIFY(calls(QStringLiteral("RegistIssue")).isEmpty());
    QCOMPARE(logCount(*m_admin), 0);
    delete d;
}

// The service accepts only fresh, unused and correctly signed requests. Refusals come back as 401
// with a message.
void TestCashBill::standInChecksFreshnessAndNonce_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<QString>("signedMethod");
    QTest::addColumn<QString>("signedOperation");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("fresh") << 0 << "POST"
                           << "CheckIsMember" << false << "";
    // A request 4 minutes old is accepted.
    QTest::newRow("4 minutes old") << 240 << "POST"
                                   << "CheckIsMember" << false << "";
    // A request 6 minutes old is refused.
    QTest::newRow("6 minutes old") << 360 << "POST"
                                   << "CheckIsMember" << false << "요청 시각이 허용 범위를 벗어났습니다.";
    // So is one stamped 6 minutes ahead.
    QTest::newRow("6 minutes ahead") << -360 << "POST"
                                     << "CheckIsMember" << false << "요청 시각이 허용 범위를 벗어났습니다.";
    // The same nonce sent twice: the first post succeeds, the second is refused.
    QTest::newRow("replayed") << 0 << "POST"
                              << "CheckIsMember" << true << "이미 받은 요청입니다.";
    // Signed for a different operation than the one posted.
    QTest::newRow("signed for another path") << 0 << "POST"
                                             << "GetCorpInfo" << false << "서명이 올바르지 않습니다.";
    // Signed for GET while the request is a POST.
    QTest::newRow("signed for another method") << 0 << "GET"
                                               << "CheckIsMember" << false << "서명이 올바르지 않습니다.";
}

// Builds the signed headers by hand, with the row's age, method, operation and nonce, and posts
// straight to CheckIsMember.
void TestCashBill::standInChecksFreshnessAndNonce()
{
    QFETCH(int, ageSeconds);
    QFETCH(QString, signedMethod);
    QFETCH(QString, signedOperation);
    QFETCH(bool, replay);
    QFETCH(QString, refusal);
    // Compact JSON. The signature covers exactly these bytes, so they must not change before the
    // post.
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("CorpNum"), kCorp},
                                                      {QStringLiteral("LinkID"), QStringLiteral("RODEXA")}})
                                .toJson(QJsonDocument::Compact);
    // An ISO UTC time moved back by the age. A negative age puts it in the future.
    const QByteArray stamp =
        QDateTime::currentDateTimeUtc().addSecs(-ageSeconds).toString(Qt::ISODate).toLatin1();
    // 64 random bits in hex, left-padded with zeros to 16 characters.
    const QByteArray nonce =
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    // HMAC-SHA256 over CashbillSignedText, keyed with the decoded secret bytes, then Base64.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(
            CashbillSignedText(signedMethod.toLatin1(), "/cashbill/" + signedOperation.toLatin1(), stamp,
                               nonce, body),
            QByteArray::fromBase64(m_secret.toLatin1()), QCryptographicHash::Sha256)
            .toBase64();
    Http::Options options;
    // The link id, time, nonce and signature all travel in X-Cashbill headers.
    options.headers = {{QByteArrayLiteral("X-Cashbill-Link"), QByteArrayLiteral("RODEXA")},
                       {QByteArrayLiteral("X-Cashbill-Timestamp"), stamp},
                       {QByteArrayLiteral("X-Cashbill-Nonce"), nonce},
                       {QByteArrayLiteral("X-Cashbill-Signature"), signature}};
    // The request always goes to CheckIsMember, whatever operation was signed.
    const QString url = m_services.url(QStringLiteral("/cashbill/CheckIsMember"));
    Http::Result r = Http::post(url, body, QByteArrayLiteral("application/json"), options);
    // Replaying sends the same headers and body again after a first post that must have succeeded.
    if (replay) {
        QCOMPARE(r.status, 200);
        // The replayed request reuses the nonce and signature of the first.
        r = Http::post(url, body, QByteArrayLiteral("application/json"), options);
    }
    const QJsonObject reply = QJsonDocument::fromJson(r.body).object();
    // Accepted means HTTP 200 with code 1; refused means 401 with exactly the row's message.
    if (refusal.isEmpty()) {
        QCOMPARE(r.status, 200);
        QCOMPARE(reply.value(QLatin1String("code")).toInt(), 1);
    } else {
        QCOMPARE(r.status, 401);
        QCOMPARE(reply.value(QLatin1String("message")).toString(), refusal);
    }
}

// Inserts a brokered ledger row with both flags Y. It tells the service it has the old key as
// document TB0000001 of today, and logs that key as an issued 매도인수수료 receipt. That is the state a
// cancel starts from.
QString TestCashBill::issuedSellerReceipt(const QString &oldKey, const QJsonObject &extra)
{
    const QVariantHash deal = m_rows->insertRow(QStringLiteral("TBL_JH_Sale_Manager"),
                                                {{QStringLiteral("ShopNo"), kShop},
                                                 {QStringLiteral("SaleGbn"), QStringLiteral("알선위탁")},
                                                 {QStringLiteral("SaleCashYN"), QStringLiteral("Y")},
                                                 {QStringLiteral("BuyCashYN"), QStringLiteral("Y")}});
    const QString syncNo = deal.value(QStringLiteral("SyncNo")).toString();
    // Today's date as yyyyMMdd, the trade date of the service's document.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The caller's extra keys, with the documents list added beside them.
    QJsonObject keys = extra;
    keys.insert(QStringLiteral("documents"),
                QJsonArray{QJsonObject{{QStringLiteral("corpNum"), kCorp},
                                       {QStringLiteral("mgtKey"), oldKey},
                                       {QStringLiteral("tradeType"), QStringLiteral("승인거래")},
                                       {QStringLiteral("tradeDate"), day},
                                       {QStringLiteral("stateCode"), 304},
                                       {QStringLiteral("confirmNum"), QStringLiteral("TB0000001")}}});
    // Records a test failure if the service rejects the scenario.
    if (!m_services.setScenario(scenario(keys)))
        QTest::qFail("the stand-in took no scenario", __FILE__, __LINE__);
    // The log row matches oldKey's parts (2019 and 0000009). It stores 1100000 with 100000 tax and
    // an enciphered identity.
    m_rows->insertRow(QStringLiteral("TBL_JH_CashBillSend_Log"),
                      {{QStringLiteral("MgKey"), oldKey},
                       {QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("YYYY"), QStringLiteral("2019")},
                       {QStringLiteral("KeyNo"), QStringLiteral("0000009")},
                       {QStringLiteral("State"), QStringLiteral("발행 완료")},
                       {QStringLiteral("SyncNo"), syncNo},
                       {QStringLiteral("SaleGbn"), QStringLiteral("알선위탁")},
                       {QStringLiteral("WorkNo"), TestDealer::dealer().workNo},
                       {QStringLiteral("IdentityNum"), EncryptText(QStringLiteral("010-1234-5678"))},
                       {QStringLiteral("TotalAmt"), QStringLiteral("1100000")},
                       {QStringLiteral("AmtTax"), QStringLiteral("100000")},
                       {QStringLiteral("ItemName"), QStringLiteral("12가3456")},
                       {QStringLiteral("BillGbn"), QStringLiteral("매도인수수료")},
                       {QStringLiteral("DocGbn"), QStringLiteral("일반")}});
    return syncNo;
}

// Cancelling the seller's receipt sends one revoke naming the original confirm number. It logs a
// 취소 row linked to the old key and clears SaleCashYN only.
void TestCashBill::cancelModeRevokesAndClearsTheFlag()
{
    // kShop + "2019" + "0000009", the key issuedSellerReceipt logs.
    const QString oldKey = kShop + QStringLiteral("20190000009");
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString syncNo = issuedSellerReceipt(oldKey);
    // The old log row, which SetCancelMode reads its values from.
    SqlQuery row(*m_admin, QStringLiteral("SELECT * FROM TBL_JH_CashBillSend_Log WHERE MgKey = :K"),
                 {{QStringLiteral("K"), oldKey}});
    row.open();
    MessageScript script;
    QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
    // Gives the dialog the row, the original confirm number, the trade date and the old key.
    d->SetCancelMode(row, QStringLiteral("TB0000001"), day, oldKey);
    // The identity is shown deciphered.
    QCOMPARE(child<Edit>(*d, "IdentityNum")->text(), QStringLiteral("010-1234-5678"));
    // The supply is 1,100,000 minus the 100,000 tax, shown as 1,000,000.
    QCOMPARE(child<MoneyEdit>(*d, "Amt")->text(), QStringLiteral("1,000,000"));
    // Usage and self option cannot change in cancel mode.
    QVERIFY(!child<RadioGroup>(*d, "CashSendGbn")->isEnabled());
    QVERIFY(!child<CheckBox>(*d, "CBSelf")->isEnabled());
    d->show();
    // The question names the bill kind and asks to cancel. Success is reported with the same text
    // as an issue.
    script.expect(QStringLiteral("매도인수수료 현금영수증을 취소 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 발행되었습니다.."));
    d->BtnSendClick();
    QVERIFY(script.allShown());
    const QString key = d ? d->CurrentMgKey() : QString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one revoke call.
    const QList<QJsonObject> revoke = calls(QStringLiteral("RevokeRegistIssue"));
    QCOMPARE(revoke.size(), 1);
    // The revoke carries the original confirm number.
    QCOMPARE(revoke.first().value(QLatin1String("orgConfirmNum")).toString(), QStringLiteral("TB0000001"));
    // It also carries its fixed memo.
    QCOMPARE(revoke.first().value(QLatin1String("memo")).toString(), QStringLiteral("전송완료 리스트취소"));
    // The new key's row is a 취소 document.
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("DocGbn")), QStringLiteral("취소"));
    // It points back to the old key.
    QCOMPARE(logValue(*m_admin, key, QStringLiteral("OldMgKey")), oldKey);
    // Buy then Sale: the buyer's Y stays and the seller's flag becomes N, giving "YN".
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(BuyCashYN, SaleCashYN) FROM TBL_JH_Sale_Manager "
                                           "WHERE SyncNo = :N"),
                            {{QStringLiteral("N"), syncNo}})
                 .toString(),
             QStringLiteral("YN"));
}

// A service that answers in words of its own: the log keeps them beside the program's own state, and
// every guard still knows the receipt issued and its cancel recorded.
void TestCashBill::serviceWordsAreNotTheState()
{
    // The wording the service uses in place of the program's own state text.
    const QString words = QStringLiteral("정상적으로 처리되었습니다");
    // A 200 reply with code 1, the service's own wording and a given confirmNum.
    const auto answer = [&words](const char *confirmNum) {
        return QJsonObject{
            {QStringLiteral("status"), 200},
            {QStringLiteral("body"), QJsonObject{{QStringLiteral("code"), 1},
                                                 {QStringLiteral("message"), words},
                                                 {QStringLiteral("confirmNum"), QLatin1String(confirmNum)}}}};
    };
    const QString oldKey = kShop + QStringLiteral("20190000009");
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Both issue and revoke answer in that wording.
    issuedSellerReceipt(oldKey, {{QStringLiteral("reply"),
                                  QJsonObject{{QStringLiteral("RegistIssue"), answer("TX0000001")},
                                              {QStringLiteral("RevokeRegistIssue"), answer("TX0000002")}}}});
    // A free receipt issued in those words.
    {
        // The free self-issued expense proof of freeSelfIssuedReceipt.
        MessageScript script;
        QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
        d->ApplyPrefill(CashBillPrefill{});
        d->show();
        child<RadioGroup>(*d, "CashSendGbn")->button(1)->click();
        child<CheckBox>(*d, "CBSelf")->click();
        child<MoneyEdit>(*d, "TotalAmt")->setText(QStringLiteral("55000"));
        d->TotalAmtKeyUp();
        child<Edit>(*d, "ItemName")->setText(QStringLiteral("세차"));
        script.expect(QStringLiteral("별도 현금영수증을 발행"), mrYes)
            .expect(QStringLiteral("성공적으로 발행되었습니다.."));
        d->BtnSendClick();
        QVERIFY(script.allShown());
        const QString key = d ? d->CurrentMgKey() : QString();
        delete d;
        // The state still reads 발행 완료 whatever the service said.
        QCOMPARE(logValue(*m_admin, key, QStringLiteral("State")), QStringLiteral("발행 완료"));
        // The service's words are kept apart, in ReplyMsg.
        QCOMPARE(logValue(*m_admin, key, QStringLiteral("ReplyMsg")), words);
    }
    // The seller's receipt cancelled once: the second cancel is refused before the service is asked.
    const auto cancel = [&](const QString &outcome) {
        // Reads the old row again on each call, as a new cancel would.
        SqlQuery row(*m_admin, QStringLiteral("SELECT * FROM TBL_JH_CashBillSend_Log WHERE MgKey = :K"),
                     {{QStringLiteral("K"), oldKey}});
        row.open();
        MessageScript script;
        QPointer<TFrmCashBillSend> d = new TFrmCashBillSend(TestDealer::dealer());
        d->SetCancelMode(row, QStringLiteral("TB0000001"), day, oldKey);
        d->show();
        script.expect(QStringLiteral("매도인수수료 현금영수증을 취소 하시겠습니까?"), mrYes).expect(outcome);
        d->BtnSendClick();
        QVERIFY(script.allShown());
        delete d;
    };
    // The first cancel succeeds.
    cancel(QStringLiteral("성공적으로 발행되었습니다.."));
    // The second is refused locally as already cancelled.
    cancel(QStringLiteral("이미 발행취소된 현금영수증입니다."));
    // Only the first cancel reached the service.
    QCOMPARE(calls(QStringLiteral("RevokeRegistIssue")).size(), 1);
    // The cancel's row, found through OldMgKey, has State 발행 완료 and the service's words in
    // ReplyMsg.
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT CONCAT(State, '/', ReplyMsg) FROM TBL_JH_CashBillSend_Log "
                                           "WHERE OldMgKey = :K"),
                            {{QStringLiteral("K"), oldKey}})
                 .toString(),
             QStringLiteral("발행 완료/") + words);
}

// The set-up's upgrade of a log made before the reply had a column of its own: every completed row
// keeps its reply in ReplyMsg and reads issued ('발행 완료'), whatever its wording; a pending row stays
// pending. The upgrade is the set-up's own (scripts/lib/dbschema.sh) on a database of its own.
void TestCashBill::upgradeMovesRepliesOutOfTheState()
{
    // The upgrade script lives in the source tree, which only the ctest run provides.
    const QString source = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("PELMORA_SOURCE_DIR is not set (run through ctest)");
    // A database of the test's own, so the upgrade never touches VXDATA.
    const QString db = QStringLiteral("pelmora_t_cbupgrade");
    // The scope guard drops the database when the test ends, even after a failed check returns
    // early.
    const auto drop =
        qScopeGuard([&] { TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db)); });
    // Removes a database left behind by a stopped run.
    TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db));
    TestDb::exec(
        *m_admin,
        QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(db));
    // The log as it was before ReplyMsg existed: the reply was kept in State.
    TestDb::exec(*m_admin,
                 QStringLiteral("CREATE TABLE %1.TBL_JH_CashBillSend_Log (MgKey VARCHAR(24) NOT NULL,"
                                " ShopNo VARCHAR(10) NOT NULL, YYYY CHAR(4) NOT NULL, KeyNo CHAR(7) NOT"
                                " NULL, State VARCHAR(200) NULL, DocGbn VARCHAR(10) NULL, InDate"
                                " DATETIME(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6), PRIMARY KEY (MgKey))"
                                " DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci")
                     .arg(db));
    // Four cases: the program's own wording, a service's wording, a cancel's wording, and a
    // pending row.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO %1.TBL_JH_CashBillSend_Log (MgKey, ShopNo, YYYY, KeyNo, State, DocGbn)"
                       " VALUES ('A1', 'A', '2025', '0000001', '발행 완료', '일반'),"
                       " ('A2', 'A', '2025', '0000002', '정상 처리되었습니다', '일반'),"
                       " ('A3', 'A', '2025', '0000003', '취소 처리 완료', '취소'),"
                       " ('A4', 'A', '2025', '0000004', '응답 대기', '일반')")
            .arg(db));
    // Runs the setup's bash schema upgrade against the test database.
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The admin password reaches the database client through MYSQL_PWD instead of the command
    // line.
    env.insert(QStringLiteral("MYSQL_PWD"),
               AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_password")));
    upgrade.setProcessEnvironment(env);
    // stdout and stderr are merged, so one readAll gives the whole output for the failure message.
    upgrade.setProcessChannelMode(QProcess::MergedChannels);
    // The positional parameters fill the variables. db_client and schema_dir are defined before
    // the shared script is sourced, and then the database is upgraded as association.
    const char *script = R"(host=$1 port=$2 user=$3 src=$4 db=$5
db_client() { mariadb --no-defaults --protocol=tcp -h "$host" -P "$port" -u "$user" --default-character-set=utf8mb4 "$@"; }
schema_dir=$src/db
. "$src/scripts/lib/dbschema.sh"
schema_upgrade association "$db")";
    // After the script, "upgrade" becomes $0 and the next five arguments become $1 to $5. The host
    // defaults to 127.0.0.1.
    upgrade.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QString::fromUtf8(script), QStringLiteral("upgrade"),
         AppConfig::value(QStringLiteral("server"), QStringLiteral("host"), QStringLiteral("127.0.0.1")),
         AppConfig::value(QStringLiteral("server"), QStringLiteral("port")),
         AppConfig::value(QStringLiteral("test"), QStringLiteral("admin_user")), source, db});
    // Waits at most 300000 ms, that is five minutes.
    QVERIFY(upgrade.waitForFinished(300000));
    // A nonzero exit fails with the script's output.
    QVERIFY2(upgrade.exitCode() == 0, upgrade.readAll().constData());
    // One text line for all rows, ordered by key, with "-" where ReplyMsg is NULL.
    SqlQuery rows(
        *m_admin,
        QStringLiteral("SELECT GROUP_CONCAT(CONCAT(MgKey, ' ', State, ' / ', IFNULL(ReplyMsg, '-')) ORDER BY"
                       " MgKey SEPARATOR ', ') FROM %1.TBL_JH_CashBillSend_Log")
            .arg(db));
    rows.open();
    // Each completed row now reads 발행 완료 and keeps its old wording in ReplyMsg. A4 stays 응답 대기
    // with no reply.
    QCOMPARE(rows.str(0),
             QStringLiteral("A1 발행 완료 / 발행 완료, A2 발행 완료 / 정상 처리되었습니다, A3 발행 완료 / "
                            "취소 처리 완료, A4 응답 대기 / -"));
}

// Creates the application QTest needs for the widget tests and runs every private slot in order.
QTEST_MAIN(TestCashBill)
#include "tst_cashbill.moc"
