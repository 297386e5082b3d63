/*
 * Tests the transfer-cost arithmetic of MoveCalc as plain functions. It also tests the car search
 * and bond-rate lookup the calculator runs against the central tables. The arithmetic tests need
 * no database. carSearch and rateRow call needDb first, which connects and inserts the fixture
 * cars and rate rows once for the whole run, or skips when no database is reachable. Amounts are
 * qint64 won and rates are decimal strings, so data rows pin down truncation and exact decimal
 * products with concrete numbers.
 */
#include "data/SqlQuery.h"
#include "records/UMoveCalcQueries.h"
#include "records/UMoveCalcRules.h"
#include "support/TestDb.h"

#include <QLocale>
#include <QTest>

// The transfer-cost rules as plain routines, and the calculator's reads on fixture rows of the
// central price and rate tables.
class TestMoveCalc : public QObject
{
    Q_OBJECT

private slots:
    void amountValue_data();
    void amountValue();
    void thousands_data();
    void thousands();
    void bond_data();
    void bond();
    void discountedBond_data();
    void discountedBond();
    void sheetAndStatementRows();
    void statementBalance_data();
    void statementBalance();
    void printedAt();

    void carSearch_data();
    void carSearch();
    void rateRow_data();
    void rateRow();

private:
    void needDb();
    // Connection to QUORVEN used only to insert the fixtures. m_central is the connection the
    // queries under test read through.
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_central;
    // Non-null once the fixtures are in, which makes needDb return early on later calls.
    std::unique_ptr<TestDb::Rows> m_rows;
};

void TestMoveCalc::amountValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // AmountValue reads whole won. It drops separators and surrounding blanks and keeps a leading
    // minus. Empty, non-numeric or fractional text gives 0, not a partial number.
    QTest::newRow("separators") << "1,200,000" << qint64(1200000);
    QTest::newRow("plain") << "35000" << qint64(35000);
    QTest::newRow("blanks around") << " 7,000 " << qint64(7000);
    QTest::newRow("negative") << "-200,000" << qint64(-200000);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("not a number") << "12a" << qint64(0);
    QTest::newRow("a fraction is no whole amount") << "1.5" << qint64(0);
}

void TestMoveCalc::amountValue()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(MoveCalc::AmountValue(text), value);
}

void TestMoveCalc::thousands_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // Thousands groups digits by three from the right, puts the sign before the first group, and
    // prints zero as "0".
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("four digits") << qint64(1000) << "1,000";
    QTest::newRow("millions") << qint64(12345678) << "12,345,678";
    QTest::newRow("negative") << qint64(-200000) << "-200,000";
}

void TestMoveCalc::thousands()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(MoveCalc::Thousands(value), text);
}

void TestMoveCalc::bond_data()
{
    QTest::addColumn<int>("bondType");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("base");
    QTest::addColumn<QString>("locRate");
    QTest::addColumn<QString>("subRate");
    QTest::addColumn<qint64>("bond");
    // bondType 0 is the regional rule, 1 the subway rule, and -1 acts as 1. For passenger cars the
    // bond is base times rate: 10,900,000 × 0.05 = 545,000 and × 0.12 = 1,308,000. A van's
    // regional rate here is 0, so its bond is 0.
    QTest::newRow("regional, passenger") << 0 << "승용" << qint64(10900000) << "0.050000"
                                         << "0.120000" << qint64(545000);
    QTest::newRow("regional, van: its rate, not the amount") << 0 << "승합" << qint64(10900000) << "0.000000"
                                                             << "200.000000" << qint64(0);
    QTest::newRow("subway, passenger") << 1 << "승용" << qint64(10900000) << "0.050000"
                                       << "0.120000" << qint64(1308000);
    // For kinds other than passenger, the subway rate counts thousands of won and ignores the
    // base: 200 gives 200,000 and 150.5 gives 150,500.
    QTest::newRow("subway, van: thousands of won") << 1 << "승합" << qint64(10900000) << "0.050000"
                                                   << "200.000000" << qint64(200000);
    QTest::newRow("subway, truck: no base needed") << 1 << "화물" << qint64(0) << "0"
                                                   << "150.5" << qint64(150500);
    QTest::newRow("none chosen: the subway rule") << -1 << "승용" << qint64(10900000) << "0.050000"
                                                  << "0.120000" << qint64(1308000);
    // 10,000,000 × 0.57 must come out as exactly 5,700,000. In the next row, 10,900,003 × 0.05 =
    // 545,000.15 is cut to 545,000.
    QTest::newRow("exact decimal product") << 1 << "승용" << qint64(10000000) << "0"
                                           << "0.57" << qint64(5700000);
    QTest::newRow("truncated, not rounded") << 0 << "승용" << qint64(10900003) << "0.05"
                                            << "0" << qint64(545000);
}

void TestMoveCalc::bond()
{
    QFETCH(int, bondType);
    QFETCH(QString, kind);
    QFETCH(qint64, base);
    QFETCH(QString, locRate);
    QFETCH(QString, subRate);
    QFETCH(qint64, bond);
    QCOMPARE(MoveCalc::BondAmount(bondType, kind, base, locRate, subRate), bond);
}

void TestMoveCalc::discountedBond_data()
{
    QTest::addColumn<qint64>("bond");
    QTest::addColumn<QString>("dcRate");
    QTest::addColumn<qint64>("price");
    // The discount is taken off the bond: 5% of 545,000 is 27,250, leaving 517,750. 5.5% is
    // 29,975, leaving 515,025. 12.35% of 1,308,000 is 161,538, leaving 1,146,462.
    QTest::newRow("5 percent") << qint64(545000) << "5" << qint64(517750);
    QTest::newRow("fraction of a percent") << qint64(545000) << "5.5" << qint64(515025);
    QTest::newRow("discount truncated") << qint64(1308000) << "12.35" << qint64(1146462);
    // 57% of 100 must be exactly 57, leaving 43. A rate of 0 or empty text keeps the whole bond,
    // and 100% leaves 0.
    QTest::newRow("exact: 57 percent of 100") << qint64(100) << "57" << qint64(43);
    QTest::newRow("no discount") << qint64(545000) << "0" << qint64(545000);
    QTest::newRow("empty rate") << qint64(545000) << "" << qint64(545000);
    QTest::newRow("full discount") << qint64(545000) << "100" << qint64(0);
}

void TestMoveCalc::discountedBond()
{
    QFETCH(qint64, bond);
    QFETCH(QString, dcRate);
    QFETCH(qint64, price);
    QCOMPARE(MoveCalc::DiscountedBond(bond, dcRate), price);
}

void TestMoveCalc::sheetAndStatementRows()
{
    // Distinct digits show which cost lands in which row.
    MoveCalc::Costs c;
    // Each cost is a different power of ten, so a sum with one cost missing or doubled shows which
    // one in its digits.
    c.take = 1;
    c.discountedBond = 10;
    c.plate = 100;
    c.stamp = 1000;
    c.agency = 10000;
    c.manage = 100000;
    c.broker = 1000000;
    c.other = 10000000;
    c.inspection = 100000000;
    // CostSum adds all nine costs, including the tax, the bond, the manage and broker fees and the
    // inspection.
    QCOMPARE(MoveCalc::CostSum(c), qint64(111111111));
    // The statement's agency row folds in the stamp cost: 10,000 + 1,000.
    QCOMPARE(MoveCalc::StatementAgencyRow(c), qint64(11000));
    // The statement's other row folds in the plate cost: 10,000,000 + 100.
    QCOMPARE(MoveCalc::StatementOtherRow(c), qint64(10000100));
    c.inspection = 0;
    // With inspection at 0, only its digit drops out of the sum.
    QCOMPARE(MoveCalc::CostSum(c), qint64(11111111));
}

void TestMoveCalc::statementBalance_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("balance");
    QTest::newRow("more received") << qint64(1500000) << qint64(300000);
    QTest::newRow("less received") << qint64(1000000) << qint64(-200000);
    QTest::newRow("nothing received") << qint64(0) << qint64(-1200000);
}

void TestMoveCalc::statementBalance()
{
    QFETCH(qint64, received);
    QFETCH(qint64, balance);
    MoveCalc::StatementCosts c;
    // 600,000 + 150,000 + 200,000 + 50,000 + 100,000 + 70,000 + 30,000 = 1,200,000. The balance is
    // received minus sum, so 1,000,000 gives −200,000.
    c.take = 600000;
    c.bond = 150000;
    c.agency = 200000;
    c.manage = 50000;
    c.broker = 100000;
    c.other = 70000;
    c.inspection = 30000;
    const qint64 sum = MoveCalc::StatementSum(c);
    QCOMPARE(sum, qint64(1200000));
    QCOMPARE(MoveCalc::StatementBalance(received, sum), balance);
}

void TestMoveCalc::printedAt()
{
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
    // Under the test's default locale the short time format gives 24-hour digits.
    QCOMPARE(MoveCalc::PrintedAt(at), QStringLiteral("출력일:2026-03-04 09:05:07"));
    // The time in the system's short format, its seconds once.
    const QLocale before;
    // setDefault changes the locale for the whole process. The old default is put back before the
    // compare, so a failure cannot leave Korean formatting behind for later tests.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    const QString korean = MoveCalc::PrintedAt(at);
    QLocale::setDefault(before);
    QCOMPARE(korean, QStringLiteral("출력일:2026-03-04 오전 9:05:07"));
}

void TestMoveCalc::needDb()
{
    // Returns at once after one successful setup. A skip leaves m_rows null, so each database test
    // skips the same way.
    if (m_rows)
        return;
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("QUORVEN"));
    // Inserts go through the QUORVEN admin connection, and reads through the central connection.
    m_central = TestDb::central();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    struct Car
    {
        // Stored in thousands of won, as carSearch's check of 20,000 becoming 20,000,000 shows.
        int price;
        const char *kind, *type, *name, *model;
    };
    // The cars are two MQ7 types, one with a spaced and one with an unspaced model name. There is
    // also an XMQ9 whose car name contains MQ, and a type holding a literal percent sign.
    const Car cars[] = {
        {20000, "승용", "MQ7-A", "엠큐 세단 고급", "엠큐 세단"},
        {21000, "승용", "MQ7-B", "엠큐 왜건", "엠큐왜건 롱"},
        {15000, "승합", "XMQ9", "다른 MQ명", "기타모델"},
        {16000, "승용", "MQ%Z", "퍼센트카", "퍼센트 모델"},
    };
    for (const Car &c : cars)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax"),
                          {{QStringLiteral("CarPrice"), c.price},
                           {QStringLiteral("Kind"), QString::fromUtf8(c.kind)},
                           {QStringLiteral("CarType"), QString::fromUtf8(c.type)},
                           {QStringLiteral("CarName"), QString::fromUtf8(c.name)},
                           {QStringLiteral("ModelName"), QString::fromUtf8(c.model)},
                           {QStringLiteral("Country"), QStringLiteral("국산")},
                           {QStringLiteral("TaxCode"), QStringLiteral("MQ")}});
    struct Rate
    {
        const char *kind, *use, *country;
        const char *remain, *loc, *sub;
    };
    // The commercial passenger row and the van row leave the country empty. Every row has ToYear
    // 3, so any other age finds nothing.
    const Rate rates[] = {
        {"승용", "비영업용", "국산", "0.5", "0.05", "0.12"},
        {"승용", "비영업용", "외산", "0.4", "0.06", "0.2"},
        {"승용", "영업용", "", "0.55", "0", "0"},
        {"승합", "비영업용", "", "0.6", "0", "200"},
    };
    for (const Rate &r : rates)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax_Rate"),
                          {{QStringLiteral("CodeGroupNo"), QString::fromUtf8(r.kind)},
                           {QStringLiteral("UseKind"), QString::fromUtf8(r.use)},
                           {QStringLiteral("CodeNo"), QStringLiteral("MQ")},
                           {QStringLiteral("Country"), QString::fromUtf8(r.country)},
                           {QStringLiteral("ToYear"), 3},
                           {QStringLiteral("RemainRate"), QString::fromLatin1(r.remain)},
                           {QStringLiteral("LocMoveRate"), QString::fromLatin1(r.loc)},
                           {QStringLiteral("SubMoveRate"), QString::fromLatin1(r.sub)}});
}

void TestMoveCalc::carSearch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("names");
    // A type search matches any part of CarType and lists car names. A name search ignores spaces
    // and lists the model name in the CarName column. With both texts, the type match comes first
    // and car names are listed.
    QTest::newRow("type contained") << ""
                                    << "MQ7" << QStringList{"MQ7-A", "MQ7-B"}
                                    << QStringList{"엠큐 세단 고급", "엠큐 왜건"};
    QTest::newRow("name without spaces, model listed")
        << "엠큐세단"
        << "" << QStringList{"MQ7-A"} << QStringList{"엠큐 세단"};
    QTest::newRow("name spaced, model without") << "엠큐 왜건"
                                                << "" << QStringList{"MQ7-B"} << QStringList{"엠큐왜건 롱"};
    QTest::newRow("name as typed in the car name") << "다른 MQ"
                                                   << "" << QStringList{"XMQ9"} << QStringList{"기타모델"};
    QTest::newRow("both: type or model, by name")
        << "엠큐왜건"
        << "XMQ" << QStringList{"XMQ9", "MQ7-B"} << QStringList{"다른 MQ명", "엠큐 왜건"};
    // A percent sign or a quote in the text matches only as itself. The quoted text therefore
    // finds no car.
    QTest::newRow("a typed percent is no wildcard")
        << ""
        << "MQ%" << QStringList{"MQ%Z"} << QStringList{"퍼센트카"};
    QTest::newRow("a quote is only text") << "엠큐' OR '1'='1"
                                          << "" << QStringList{} << QStringList{};
}

void TestMoveCalc::carSearch()
{
    needDb();
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QStringList, types);
    QFETCH(QStringList, names);
    SqlQuery q(m_central.get());
    MoveCalc::OpenCarSearch(q, name, type);
    QStringList gotTypes, gotNames;
    for (q.first(); !q.eof(); q.next()) {
        // The central table holds other rows the search also matches, so only the fixture rows
        // with TaxCode MQ are compared.
        if (q.str(QStringLiteral("TaxCode")) != u"MQ")
            continue; // demo rows
        gotTypes << q.str(QStringLiteral("CarType"));
        gotNames << q.str(QStringLiteral("CarName"));
        if (q.str(QStringLiteral("CarType")) == u"MQ7-A")
            QCOMPARE(q.value(QStringLiteral("NewPrice")).toLongLong(), qint64(20000000));
    }
    // The lists are compared in order, so the query's row order is part of what is tested.
    QCOMPARE(gotTypes, types);
    QCOMPARE(gotNames, names);
}

void TestMoveCalc::rateRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("useKind");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("remainPerMillion");
    QTest::addColumn<qint64>("subPerMillion");
    // Each row gives the expected amounts on a base of 1,000,000, so a rate of 0.5 reads as
    // 500,000.
    QTest::newRow("private passenger, domestic") << "승용"
                                                 << "비영업용"
                                                 << "국산" << 3 << true << qint64(500000) << qint64(120000);
    QTest::newRow("private passenger, import") << "승용"
                                               << "비영업용"
                                               << "외산" << 3 << true << qint64(400000) << qint64(200000);
    QTest::newRow("commercial: country not asked") << "승용"
                                                   << "영업용"
                                                   << "국산" << 3 << true << qint64(550000) << qint64(0);
    // The van's subway rate of 200 times the base gives 200,000,000. A row with no matching age
    // reports found as false, and both rates give 0.
    QTest::newRow("van: country not asked") << "승합"
                                            << "비영업용"
                                            << "국산" << 3 << true << qint64(600000) << qint64(200000000);
    QTest::newRow("no row of that age: zeros") << "승용"
                                               << "비영업용"
                                               << "국산" << 4 << false << qint64(0) << qint64(0);
}

void TestMoveCalc::rateRow()
{
    needDb();
    QFETCH(QString, kind);
    QFETCH(QString, useKind);
    QFETCH(QString, country);
    QFETCH(int, age);
    QFETCH(bool, found);
    QFETCH(qint64, remainPerMillion);
    QFETCH(qint64, subPerMillion);
    SqlQuery q(m_central.get());
    QString statement;
    const MoveCalc::BondRateRow row =
        MoveCalc::FindBondRateRow(q, kind, useKind, QStringLiteral("MQ"), country, age, &statement);
    QCOMPARE(row.found, found);
    // BondAmount with the subway passenger rule on a base of 1,000,000 turns a rate string into
    // its per-million amount. remainRate is passed in the subway rate's place only to read its
    // value that way.
    QCOMPARE(MoveCalc::BondAmount(1, QStringLiteral("승용"), 1000000, row.locMoveRate, row.remainRate),
             remainPerMillion);
    QCOMPARE(MoveCalc::BondAmount(1, QStringLiteral("승용"), 1000000, row.locMoveRate, row.subMoveRate),
             subPerMillion);
    QVERIFY(statement.contains(QStringLiteral("TBL_Car_Tax_Rate")));
    // The country text must not appear in the SQL, so it reaches the query as a bound value.
    QVERIFY(!statement.contains(country)); // bound, not spliced
}

QTEST_GUILESS_MAIN(TestMoveCalc)
#include "tst_movecalc.moc"
