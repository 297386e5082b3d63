/*
 * Tests the sales-performance lists of the ledger against a test database. Each test inserts sale
 * rows for one test shop through sale(). It then either runs BuildPerformanceQuery directly
 * through open(), or opens the ledger window and triggers an action by its object name.
 * ReportRecorder catches printed reports, Desktop::Recorder catches written files, and
 * MessageScript catches the expected message boxes. Usage-log rows are counted through the admin
 * connection to tell which runs record themselves.
 */
#include "LedgerFixture.h"
#include "data/SqlQuery.h"
#include "ledger/LedgerPerformance.h"
#include "ledger/LedgerPrints.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>

using namespace LedgerFixture;

namespace {
// Shop number of every inserted row; cleanup deletes by it, so no other shop's rows are touched.
const QString kPerfShop = QStringLiteral("T5641");
}

// The sales-performance lists: which sales each of the six lists holds and their amounts, the
// previous-owner columns of both deal kinds, the report with the whole list's totals on every page,
// the sheet, the usage log and the refusals.
class TestLedgerPerformance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lists_data();
    void lists();
    void ownerColumns();
    void halfOpenPeriod();
    void emptyPriceCountsAsZero();
    void screenReportAndLog();
    void totalsOnEveryPage();
    void sheetWithoutLog();
    void refusals_data();
    void refusals();

private:
    void sale(int base, const QVariantHash &more);
    void fixtureRows();
    // Runs one list item's query and returns its rows as text; the default period is January 2024.
    QList<QVariantHash> open(const QString &item, const QString &start = QStringLiteral("20240101"),
                             const QString &end = QStringLiteral("20240131"));
    TFrmSaleShop *openWindow();
    void trigger(TFrmSaleShop *w, const QString &item);
    int logRows(const QString &action);

    // Home directory handed to prepare to set up the environment.
    QTemporaryDir m_home;
    // Admin connection to VXDATA, used to insert, delete and count rows apart from the ledger's
    // connection.
    std::unique_ptr<SqlConnection> m_admin;
    // Window of the current test; openWindow replaces it and cleanup destroys it.
    std::unique_ptr<TFrmMain> m_main;
};

void TestLedgerPerformance::initTestCase()
{
    QString why;
    // A failed prepare skips every test, and m_admin then stays null, which cleanup checks for.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    registerLedgerWindows();
}

void TestLedgerPerformance::init()
{
    // Clearing first also removes rows left by a run that stopped before its own cleanup.
    cleanup();
    // Every test works as user 80 of the test shop; the short name set next is what the report's
    // ShopShortName prints.
    QVERIFY(connectAs(QStringLiteral("80"), kPerfShop));
    TestDealer::dealer().shopShortName = QStringLiteral("실적모터스");
}

void TestLedgerPerformance::cleanup()
{
    // The window is destroyed before the rows it showed are deleted.
    m_main.reset();
    if (m_admin) {
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                     {{"S", kPerfShop}});
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                     {{"S", kPerfShop}});
    }
}

// A sale of the test dealer, sold in January 2024 unless more says otherwise.
void TestLedgerPerformance::sale(int base, const QVariantHash &more)
{
    // Defaults give a sale of 10,000,000 against a presentation price of 8,000,000, a profit of
    // 2,000,000. The buyer number is padded from base, so base 13 gives 800101-1000013, and it is
    // stored enciphered.
    QVariantHash v{{"ShopNo", kPerfShop},
                   {"SaleNo", base},
                   {"SaleDay", "20240115"},
                   {"SaleAmt", "10000000"},
                   {"ShowAmt", "8000000"},
                   {"BuyName", QStringLiteral("매수%1").arg(base)},
                   {"BuyJumin", EncryptText(QStringLiteral("800101-1%1").arg(base, 6, 10, QLatin1Char('0')))},
                   {"BuyZipAddr", "서울 중구"},
                   {"BuyAddr", QStringLiteral("%1번지").arg(base)}};
    // Keys of more replace defaults, so QVariant() stores a null where an empty string stores
    // empty text.
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    // State is not a column value: it is taken out and passed to addCar on its own, defaulting to
    // a sale (매도).
    const QString state = v.take(QStringLiteral("State")).toString();
    addCar(*m_admin, QStringLiteral("80"), base, state.isEmpty() ? QStringLiteral("매도") : state, v);
}

// Sales that each belong to at most one list.
void TestLedgerPerformance::fixtureRows()
{
    const QVariantHash dealer{{"SaleGbn", "상사"}, {"BuyGbn", "고객"}};
    const QVariantHash broker{{"SaleGbn", "고객"}, {"BuyGbn", "고객"}};
    // Takes base by value and lays more over it, so dealer and broker stay unchanged between
    // calls.
    auto with = [](QVariantHash base, const QVariantHash &more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    // 매매: cash without a card amount, instalment, card, and two kinds in no list.
    sale(11, with(dealer, {{"SalePayGbn", "현금"}, {"CardAmt", QVariant()}, {"CapitalAmt", QVariant()}}));
    // Instalment 6,000,000 leaves cash 10,000,000 − 6,000,000 = 4,000,000 in the 매매할부 list.
    sale(12, with(dealer, {{"SalePayGbn", "현금+할부"}, {"CapitalAmt", "6000000"}, {"CardAmt", ""}}));
    sale(13, with(dealer, {{"SalePayGbn", "현금+카드"}, {"CardAmt", "2500000"}, {"CapitalAmt", "0"}}));
    // Neither 카드+할부 nor an empty pay kind belongs to any of the six lists.
    sale(14, with(dealer, {{"SalePayGbn", "카드+할부"}, {"CardAmt", "1000"}}));
    sale(15, with(dealer, {{"SalePayGbn", ""}}));
    // 알선: the three kinds; a consigned car the dealer bought is in none.
    sale(21,
         with(broker,
              {{"SalePayGbn", "현금"}, {"SaleCommi", "300000"}, {"BuyCommi", QVariant()}, {"CardAmt", "0"}}));
    // An 알선 profit is both commissions added; for sale 21 the null BuyCommi counts as 0, giving
    // 300,000.
    sale(22, with(broker, {{"SalePayGbn", "현금+할부"},
                           {"CapitalAmt", "4000000"},
                           {"SaleCommi", "100000"},
                           {"BuyCommi", "50000"}}));
    // The whole price paid by card leaves cash 0, and with no commission the profit is 0.
    sale(23, with(broker, {{"SalePayGbn", "현금+카드"}, {"CardAmt", "10000000"}}));
    // BuyGbn 상사 keeps this row out of every list.
    sale(24, with(QVariantHash{{"SaleGbn", "고객"}, {"BuyGbn", "상사"}}, {{"SalePayGbn", "현금"}}));
    // Left out everywhere: deleted, the purchase row itself, no sale number, outside the period.
    sale(31, with(dealer, {{"SalePayGbn", "현금"}, {"State", "삭제"}}));
    // A 상사매입 row is the purchase, not a sale, so no list shows it.
    sale(32, with(dealer, {{"SalePayGbn", "현금"}, {"State", "상사매입"}}));
    // Without a sale number the row is in no list.
    sale(33, with(dealer, {{"SalePayGbn", "현금"}, {"SaleNo", QVariant()}}));
    // 1 February lies just after the January period.
    sale(34, with(dealer, {{"SalePayGbn", "현금"}, {"SaleDay", "20240201"}}));
    // 1 January is the period's first day and is included: it is the 56가35 that heads the 매매현금
    // list.
    sale(35, with(dealer, {{"SalePayGbn", "현금"}, {"SaleDay", "20240101"}}));
}

QList<QVariantHash> TestLedgerPerformance::open(const QString &item, const QString &start, const QString &end)
{
    // Built on DM->FDGov, not on the admin connection.
    SqlQuery q(&DM->FDGov);
    // A refused build yields an empty list, which looks the same as a period without rows.
    if (!BuildPerformanceQuery(q, item, LedgerPeriod{start, end}, TestDealer::dealer()))
        return {};
    q.open();
    QList<QVariantHash> rows;
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantHash row;
        for (const QString &f : q.fieldNames())
            row.insert(f, q.valueAt(r, f).toString());
        rows << row;
    }
    return rows;
}

TFrmSaleShop *TestLedgerPerformance::openWindow()
{
    // Assigning m_main destroys the window of any earlier call.
    m_main = newMain();
    return openLedger(m_main.get());
}

void TestLedgerPerformance::trigger(TFrmSaleShop *w, const QString &item)
{
    // Actions are found by object name, which is the item code such as N37.
    auto *action = w->findChild<QAction *>(item);
    // A failed check returns only from this helper, so the action is then not triggered.
    QVERIFY2(action, qPrintable(item));
    QVERIFY(action->isEnabled());
    action->trigger();
}

int TestLedgerPerformance::logRows(const QString &action)
{
    // Counts the shop's log rows for the given action whose program, screen and address match the
    // fixed values; a row differing in any of them is not counted.
    return TestDb::scalar(
               *m_admin,
               QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND PrgID = 'PC-T56' "
                              "AND ScreenName = '대장관리' AND ActionName = :A AND OutIP = '203.0.113.56'"),
               {{"S", kPerfShop}, {"A", action}})
        .toInt();
}

void TestLedgerPerformance::lists_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("cars"); // car number: 현금 / 결제구분금액 / 이익금
    // Ordered by sale day: sale 35 on 1 January, then sale 11 on the 15th; each profit is
    // 10,000,000 − 8,000,000.
    QTest::newRow("매매현금") << "N37"
                              << "56가35:10000000/10000000/2000000 56가11:10000000/10000000/2000000";
    // The sheet item builds the same rows as the report item.
    QTest::newRow("매매현금 sheet") << "N38"
                                    << "56가35:10000000/10000000/2000000 56가11:10000000/10000000/2000000";
    QTest::newRow("매매할부") << "N39"
                              << "56가12:4000000/6000000/2000000";
    // Cash is what the card does not cover: 10,000,000 − 2,500,000.
    QTest::newRow("매매카드") << "N42"
                              << "56가13:7500000/2500000/2000000";
    QTest::newRow("알선현금") << "N44"
                              << "56가21:10000000/10000000/300000";
    // Cash 10,000,000 − 4,000,000; the profit is the commissions 100,000 + 50,000.
    QTest::newRow("알선할부") << "N46"
                              << "56가22:6000000/4000000/150000";
    QTest::newRow("알선카드") << "N49"
                              << "56가23:0/10000000/0";
}

// Each list holds exactly its sales, ordered by sale day; missing card, credit or commission parts
// count as 0.
void TestLedgerPerformance::lists()
{
    QFETCH(QString, item);
    QFETCH(QString, cars);
    // All fixture rows exist, so each list must also leave out the other lists' rows and the
    // excluded ones.
    fixtureRows();
    QStringList got;
    // Each row becomes car:cash/pay-kind amount/profit, the form of the data column.
    for (const QVariantHash &row : open(item))
        got << row.value(QStringLiteral("차량번호")).toString() + QLatin1Char(':') +
                   row.value(QStringLiteral("현금")).toString() + QLatin1Char('/') +
                   row.value(QStringLiteral("결제구분금액")).toString() + QLatin1Char('/') +
                   row.value(QStringLiteral("이익금")).toString();
    QCOMPARE(got.join(QLatin1Char(' ')), cars);
}

// 매매 lists take the previous owner from the purchase row (none: empty cells) after the owner's
// address; 알선 lists the car's own seller after the commission. Foreign and zip-less addresses.
void TestLedgerPerformance::ownerColumns()
{
    // Car 41 sold at 10,000,000 against a presentation price of 11,000,000, so its profit is
    // −1,000,000.
    sale(41, {{"SaleGbn", "상사"}, {"SalePayGbn", "현금"}, {"ShowAmt", "11000000"}});
    // The purchase row of the same car, dated before the period, supplies the previous owner's
    // name, number and foreign address.
    sale(41, {{"State", "상사매입"},
              {"SaleGbn", "고객"},
              {"SaleName", "전주인"},
              {"SaleJumin", EncryptText("700101-1234567")},
              {"SaleZipAddr", "외국인"},
              {"SaleAddr", "Tokyo"},
              {"SaleNo", 9041},
              {"SaleDay", "20231201"}});
    // The null buyer zip address empties the whole buyer address, as checked for dealer[1].
    sale(42,
         {{"SaleGbn", "상사"}, {"SalePayGbn", "현금"}, {"SaleDay", "20240120"}, {"BuyZipAddr", QVariant()}});
    // An 알선 sale whose seller has no street address; the joined address keeps a trailing space.
    sale(43, {{"SaleGbn", "고객"},
              {"BuyGbn", "고객"},
              {"SalePayGbn", "현금"},
              {"SaleName", "위탁인"},
              {"SaleZipAddr", "부산 동구"},
              {"SaleAddr", QVariant()}});

    const QStringList dealerOrder{
        "결제구분", "판매일",       "계약서번호",     "차량번호",         "차명",
        "연식",     "차종",         "매입금액",       "매출금액",         "등록대행료",
        "현금",     "결제구분금액", "전소유자",       "전소유자주민번호", "전소유자주소",
        "이익금",   "매수인",       "매수인주민번호", "매수인주소"};
    // Moving 이익금 from index 15 to 14 puts it between the previous owner's number and address.
    QStringList brokerOrder = dealerOrder;
    brokerOrder.move(brokerOrder.indexOf(QStringLiteral("이익금")),
                     brokerOrder.indexOf(QStringLiteral("전소유자주소")));
    // The same query object is built twice; only the column names are compared.
    SqlQuery q(&DM->FDGov);
    BuildPerformanceQuery(q, QStringLiteral("N38"), LedgerPeriod{"20240101", "20240131"},
                          TestDealer::dealer());
    q.open();
    QCOMPARE(q.fieldNames(), dealerOrder);
    BuildPerformanceQuery(q, QStringLiteral("N45"), LedgerPeriod{"20240101", "20240131"},
                          TestDealer::dealer());
    q.open();
    QCOMPARE(q.fieldNames(), brokerOrder);

    // Sale 41 (15 January) comes before sale 42 (20 January); 42 has no purchase row, so its owner
    // cells are empty.
    const QList<QVariantHash> dealer = open(QStringLiteral("N37"));
    QCOMPARE(dealer.size(), 2);
    QCOMPARE(dealer[0].value("전소유자").toString(), QStringLiteral("전주인"));
    // The number comes back enciphered as stored, so it is deciphered before comparing.
    QCOMPARE(DecryptText(dealer[0].value("전소유자주민번호").toString()), QStringLiteral("700101-1234567"));
    QCOMPARE(dealer[0].value("전소유자주소").toString(), QStringLiteral("Tokyo"));
    QCOMPARE(dealer[0].value("이익금").toString(), QStringLiteral("-1000000"));
    // Zip part and street part are joined by one space.
    QCOMPARE(dealer[0].value("매수인주소").toString(), QStringLiteral("서울 중구 41번지"));
    QCOMPARE(dealer[1].value("전소유자").toString(), QString());
    QCOMPARE(dealer[1].value("전소유자주소").toString(), QString());
    QCOMPARE(dealer[1].value("매수인주소").toString(), QString());
    const QList<QVariantHash> broker = open(QStringLiteral("N44"));
    QCOMPARE(broker.size(), 1);
    QCOMPARE(broker[0].value("전소유자").toString(), QStringLiteral("위탁인"));
    QCOMPARE(broker[0].value("전소유자주소").toString(), QStringLiteral("부산 동구 "));
}

// An empty start day is open, an empty end day holds no day; a sale without a day is in no period.
void TestLedgerPerformance::halfOpenPeriod()
{
    fixtureRows();
    // A sale with an empty day, which neither period below includes.
    sale(44, {{"SaleGbn", "상사"}, {"SalePayGbn", "현금"}, {"SaleDay", ""}});
    auto cars = [this](const QString &start, const QString &end) {
        QStringList out;
        for (const QVariantHash &row : open(QStringLiteral("N37"), start, end))
            out << row.value(QStringLiteral("차량번호")).toString();
        return out.join(QLatin1Char(' '));
    };
    // An empty end gives nothing, though sales from the 15th on exist.
    QCOMPARE(cars(QStringLiteral("20240115"), QString()), QString());
    // An empty start gives every sale up to and including the 15th: sale 35, then sale 11.
    QCOMPARE(cars(QString(), QStringLiteral("20240115")), QStringLiteral("56가35 56가11"));
}

// A presentation price never entered (empty or missing) counts as 0, as every amount of the list: the
// profit is the whole sale price, in the sheet and in the report.
void TestLedgerPerformance::emptyPriceCountsAsZero()
{
    // Empty price: the profit is the default sale amount, 10,000,000, and the earlier day puts
    // this sale first.
    sale(51, {{"SaleGbn", "상사"}, {"SalePayGbn", "현금"}, {"ShowAmt", ""}, {"SaleDay", "20240110"}});
    // Null price: the profit is 5,000,000 − 0.
    sale(52, {{"SaleGbn", "상사"}, {"SalePayGbn", "현금"}, {"ShowAmt", QVariant()}, {"SaleAmt", "5000000"}});
    QStringList profits;
    for (const QVariantHash &row : open(QStringLiteral("N38")))
        profits << row.value(QStringLiteral("이익금")).toString();
    QCOMPARE(profits, (QStringList{"10000000", "5000000"}));
    TFrmSaleShop *w = openWindow();
    QVERIFY(w);
    // The window reads its period from these two fields of the main window.
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
    ReportRecorder recorder;
    trigger(w, QStringLiteral("N37"));
    const PreparedReport &r = OnlyReport(recorder.reports);
    // The report prints with thousands separators; the total is 10,000,000 + 5,000,000.
    QCOMPARE(PrintedTexts(r, "DMarjin"), (QStringList{"10,000,000", "5,000,000"}));
    QCOMPARE(PrintedTexts(r, "SumMarjinAmt"), QStringList{"15,000,000"});
}

// The screen item: memos of the deal kind, printed values, totals, then the usage-log row.
void TestLedgerPerformance::screenReportAndLog()
{
    fixtureRows();
    // One 매매 and one 알선 item, each paired with the screen name its log row carries.
    for (const auto &[item, screen] : {std::pair{"N42", "매매카드"}, std::pair{"N46", "알선할부"}}) {
        TFrmSaleShop *w = openWindow();
        QVERIFY(w);
        control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
        control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
        ReportRecorder recorder;
        trigger(w, QLatin1String(item));
        QCOMPARE(recorder.reports.size(), 1);
        const PreparedReport &r = OnlyReport(recorder.reports);
        // The report goes to the screen without a print dialog.
        QVERIFY(!recorder.options.first().showPrintDialog);
        QVERIFY(w->Memo1()->toPlainText().contains(QStringLiteral("SalePayGbn")));
        // Title, captions and period label differ by deal kind.
        const bool broker = QLatin1String(item) == QLatin1String("N46");
        QCOMPARE(PrintedTexts(r, "Title").value(0), broker
                                                        ? QStringLiteral("알선(위탁)차량차량 할부판매 현황")
                                                        : QStringLiteral("매매(매입)차량 카드판매 현황"));
        QCOMPARE(PrintedTexts(r, "PayGbn").value(0),
                 broker ? QStringLiteral("할부금액") : QStringLiteral("카드금액"));
        QCOMPARE(PrintedTexts(r, "SerchDay").value(0),
                 (broker ? QStringLiteral("알선(위탁)기간:") : QStringLiteral("매매(판매)기간:")) +
                     QStringLiteral("2024-01-01~2024-01-31"));
        QCOMPARE(PrintedTexts(r, "MarjinTitle").value(0),
                 broker ? QStringLiteral("알선수수료") : QStringLiteral("이익금"));
        QCOMPARE(PrintedTexts(r, "SaleTitle").value(0),
                 broker ? QStringLiteral("매도인 정보") : QStringLiteral("매입전 소유자"));
        QCOMPARE(PrintedTexts(r, "ShopShortName").value(0), QStringLiteral("실적모터스"));
        QCOMPARE(PrintedTexts(r, "DSaleDay"), QStringList{"2024-01-15"});
        // The report prints the buyer number deciphered: sale 13 gives 800101-1000013, and sale 22
        // gives 800101-1000022.
        QCOMPARE(PrintedTexts(r, "DBuyJumin"), QStringList{broker ? "800101-1000022" : "800101-1000013"});
        // Cash of the one row: 10,000,000 less a card payment of 2,500,000 or an instalment of
        // 4,000,000.
        QCOMPARE(PrintedTexts(r, "DMoney"), QStringList{broker ? "6,000,000" : "7,500,000"});
        QCOMPARE(PrintedTexts(r, "SumPayGbn"), QStringList{broker ? "4,000,000" : "2,500,000"});
        QCOMPARE(PrintedTexts(r, "SumMarjinAmt"), QStringList{broker ? "150,000" : "2,000,000"});
        // The log action joins print, list, screen name and 화면 with commas, and exactly one such
        // row is written per run.
        QCOMPARE(logRows(QStringLiteral("대장인쇄,판매실적현황,") + QString::fromUtf8(screen) +
                         QStringLiteral(",화면")),
                 1);
        // Destroyed here so the next item runs in a new window.
        m_main.reset();
    }
}

// Totals of the whole list stand in the column footer of every page.
void TestLedgerPerformance::totalsOnEveryPage()
{
    // Forty sales on days 1 + i % 28, that is 01–28 and then 01–12, enough for three pages or
    // more.
    for (int i = 0; i < 40; ++i)
        sale(100 + i, {{"SaleGbn", "상사"},
                       {"SalePayGbn", "현금"},
                       {"SaleAmt", QString::number(1000000 + i)},
                       {"SaleDay", QStringLiteral("202401%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))}});
    TFrmSaleShop *w = openWindow();
    QVERIFY(w);
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
    ReportRecorder recorder;
    trigger(w, QStringLiteral("N37"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &r = OnlyReport(recorder.reports);
    // Several pages are needed for the per-page totals check to mean anything.
    QVERIFY(r.pages.size() >= 3);
    QCOMPARE(PrintedTexts(r, "DNo").size(), 40);
    // Row numbers run on across pages, so the last is 40.
    QCOMPARE(PrintedTexts(r, "DNo").last(), QStringLiteral("40"));
    // 40 × 1,000,000 + (0 + ... + 39)
    for (const PreparedPage &page : r.pages) {
        QVERIFY(page.find("SumSaleAmt"));
        // Every page shows the whole list's totals, not its own page's: 40 × 1,000,000 + 780.
        QCOMPARE(page.find("SumSaleAmt")->text(), QStringLiteral("40,000,780"));
        QCOMPARE(page.find("SumMoney")->text(), QStringLiteral("40,000,780"));
        // 40 × the default presentation price of 8,000,000.
        QCOMPARE(page.find("SumShowAmt")->text(), QStringLiteral("320,000,000"));
    }
}

// The sheet item writes the rows and no log row.
void TestLedgerPerformance::sheetWithoutLog()
{
    fixtureRows();
    TFrmSaleShop *w = openWindow();
    QVERIFY(w);
    control<QLineEdit>(m_main.get(), "StartDay")->setText("20240101");
    control<QLineEdit>(m_main.get(), "EndDay")->setText("20240131");
    Desktop::Recorder desktop;
    ReportRecorder recorder;
    // N45 is the 알선 cash sheet; it writes one file and no report.
    trigger(w, QStringLiteral("N45"));
    QCOMPARE(desktop.files().size(), 1);
    const QString name = QFileInfo(desktop.files().first()).fileName();
    QVERIFY2(name.startsWith(QStringLiteral("알선(위탁)차량 현금판매 현황_")) &&
                 name.endsWith(QStringLiteral(".xlsx")),
             qPrintable(name));
    QVERIFY(recorder.reports.isEmpty());
    // The sheet's cells in order: the titles in the 알선 order, then the values (the day as the grid
    // shows it, the resident number enciphered as stored).
    QProcess unzip;
    // Needs an unzip program on the path; -p writes the sheet's XML to standard output.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), desktop.files().first(), QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished());
    QStringList texts;
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // Captures the text of each t and v element in document order, titles first.
    static const QRegularExpression text(QStringLiteral("<[tv][^>]*>([^<]*)</[tv]>"));
    for (auto it = text.globalMatch(xml); it.hasNext();)
        texts << it.next().captured(1);
    // More than the 19 titles, so values follow; a failure shows the start of the XML.
    QVERIFY2(texts.size() > 19, qPrintable(xml.left(200)));
    // Texts 12 to 15 are in the 알선 order, with 이익금 before 전소유자주소.
    QCOMPARE(texts.mid(12, 4), (QStringList{"전소유자", "전소유자주민번호", "이익금", "전소유자주소"}));
    QVERIFY(texts.contains(QStringLiteral("2024-01-15")));
    QVERIFY(!texts.contains(QStringLiteral("20240115")));
    // Sale 21's buyer number; the test relies on EncryptText giving the stored cipher again.
    const QString cipher = EncryptText(QStringLiteral("800101-1000021"));
    QVERIFY(texts.contains(cipher));
    QVERIFY(!texts.contains(QStringLiteral("800101-1000021")));
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                            {{"S", kPerfShop}})
                 .toInt(),
             0);
    // Removes the written file so it stays off the desktop after the test.
    QFile::remove(desktop.files().first());
}

void TestLedgerPerformance::refusals_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // No period, for a report item and a sheet item.
    QTest::newRow("no period") << "N37"
                               << ""
                               << ""
                               << "조회기간을 선택해 주세요..";
    QTest::newRow("no period sheet") << "N49"
                                     << ""
                                     << ""
                                     << "조회기간을 선택해 주세요..";
    // A period in 2023, where no fixture sale lies.
    QTest::newRow("no row") << "N39"
                            << "20230101"
                            << "20230131"
                            << "조회내역이 없습니다.";
    QTest::newRow("no row sheet") << "N40"
                                  << "20230101"
                                  << "20230131"
                                  << "조회내역이 없습니다.";
}

// Refused runs show their message and write nothing.
void TestLedgerPerformance::refusals()
{
    QFETCH(QString, item);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    fixtureRows();
    TFrmSaleShop *w = openWindow();
    QVERIFY(w);
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
    Desktop::Recorder desktop;
    ReportRecorder recorder;
    {
        // The script expects this message during the action; the braces end the script right after
        // the trigger.
        MessageScript script;
        script.expect(message);
        trigger(w, item);
    }
    // After a refusal there is no report, no file and no log row.
    QVERIFY(recorder.reports.isEmpty());
    QVERIFY(desktop.files().isEmpty());
    QCOMPARE(TestDb::scalar(*m_admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                            {{"S", kPerfShop}})
                 .toInt(),
             0);
}

QTEST_MAIN(TestLedgerPerformance)
#include "tst_ledgerperformance.moc"
