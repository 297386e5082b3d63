/*
 * Checks the three plain tax-base routines of CarTax against fixed values, with no database or
 * form. CappedAge turns a model year, kind and use into an age with a cap that depends on kind and
 * use. TaxBaseText multiplies a new-car price by a rate and keeps whole thousands as text.
 * TaxAmount adds the two rate products on a base, each truncated on its own.
 */
#include "records/CarTax.h"

#include <QTest>

// The tax-base rules as plain routines: capped age, tax base in whole thousands, taxes per use.
class TestCarTaxRules : public QObject
{
    Q_OBJECT

private slots:
    void cappedAge_data();
    void cappedAge();
    void taxBase_data();
    void taxBase();
    void taxAmount_data();
    void taxAmount();
};

void TestCarTaxRules::cappedAge_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("useKind");
    QTest::addColumn<int>("age");
    // The current year is 2026 in every row.
    QTest::newRow("2 years, private passenger") << "2024"
                                                << "승용"
                                                << "비영업용" << 2;
    // Private passenger cars and trucks stop at age 20.
    QTest::newRow("30 years, private passenger") << "1996"
                                                 << "승용"
                                                 << "비영업용" << 20;
    QTest::newRow("30 years, private truck") << "1996"
                                             << "화물"
                                             << "비영업용" << 20;
    // Commercial passenger cars stop at 4, vans and trucks at 7.
    QTest::newRow("10 years, commercial passenger") << "2016"
                                                    << "승용"
                                                    << "영업용" << 4;
    QTest::newRow("10 years, commercial van") << "2016"
                                              << "승합"
                                              << "영업용" << 7;
    QTest::newRow("10 years, commercial truck") << "2016"
                                                << "화물"
                                                << "영업용" << 7;
    // The camper cap of 11 holds for either use; at exactly 11 years it changes nothing.
    QTest::newRow("15 years, private camper") << "2011"
                                              << "분리캠퍼"
                                              << "비영업용" << 11;
    QTest::newRow("15 years, commercial camper") << "2011"
                                                 << "분리캠퍼"
                                                 << "영업용" << 11;
    QTest::newRow("11 years, camper") << "2015"
                                      << "분리캠퍼"
                                      << "비영업용" << 11;
    // A model year after the current one gives 0, not −1.
    QTest::newRow("next year") << "2027"
                               << "승용"
                               << "비영업용" << 0;
    // An empty or non-numeric year counts as 0, so the age is 2026 before the cap: 20 here, 7 for
    // the commercial van below.
    QTest::newRow("no year: the year number itself, capped") << ""
                                                             << "승용"
                                                             << "비영업용" << 20;
    QTest::newRow("not a number") << "20x4"
                                  << "승합"
                                  << "영업용" << 7;
    // Only listed kinds with a listed use are capped, so these stay at 2026 − 1996 = 30.
    QTest::newRow("another kind is not capped") << "1996"
                                                << "특수"
                                                << "비영업용" << 30;
    QTest::newRow("no use is not capped") << "1996"
                                          << "승용"
                                          << "" << 30;
}

void TestCarTaxRules::cappedAge()
{
    QFETCH(QString, year);
    QFETCH(QString, kind);
    QFETCH(QString, useKind);
    QFETCH(int, age);
    // The current year is an argument, so these rows need no clock pin.
    QCOMPARE(CarTax::CappedAge(2026, year, kind, useKind), age);
}

void TestCarTaxRules::taxBase_data()
{
    QTest::addColumn<qint64>("newPrice");
    QTest::addColumn<QString>("remainRate");
    QTest::addColumn<QString>("base");
    // 23,456,000 × 0.4647 = 10,900,003.2, truncated to 10,900,000.
    QTest::newRow("10,900,003 cut to thousands") << qint64(23456000) << "0.4647"
                                                 << "10900000";
    // A binary floating-point product gives 5,699,999.99.. and 5,699,000.
    QTest::newRow("exact decimal product") << qint64(10000000) << "0.57"
                                           << "5700000";
    // Trailing zeros in the rate leave the product unchanged.
    QTest::newRow("rate with trailing zeros") << qint64(10000000) << "0.570000"
                                              << "5700000";
    QTest::newRow("0.29 x 100,000") << qint64(100000) << "0.290000"
                                    << "29000";
    QTest::newRow("four digits") << qint64(1999) << "1"
                                 << "1000";
    // Below a thousand the text is "000", not "0", while 1,999 keeps its one thousand.
    QTest::newRow("three digits") << qint64(999) << "1"
                                  << "000";
    QTest::newRow("product below a thousand") << qint64(1500) << "0.5"
                                              << "000";
    // A zero or unparseable rate, like a zero price, gives the same "000".
    QTest::newRow("no rate row") << qint64(23456000) << "0"
                                 << "000";
    QTest::newRow("no price") << qint64(0) << "0.4647"
                              << "000";
    QTest::newRow("rate that is no number") << qint64(23456000) << "abc"
                                            << "000";
    // 123,456,789,012 × 0.123456 = 15,241,481,344.27, which needs 64 bits before it is cut to
    // thousands.
    QTest::newRow("beyond 32 bits") << qint64(123456789012) << "0.123456"
                                    << "15241481000";
}

void TestCarTaxRules::taxBase()
{
    QFETCH(qint64, newPrice);
    QFETCH(QString, remainRate);
    QFETCH(QString, base);
    QCOMPARE(CarTax::TaxBaseText(newPrice, remainRate), base);
}

void TestCarTaxRules::taxAmount_data()
{
    QTest::addColumn<qint64>("base");
    QTest::addColumn<QString>("regiRate");
    QTest::addColumn<QString>("getRate");
    QTest::addColumn<qint64>("amount");
    // 10,900,000 × 0.02 + 10,900,000 × 0.05 = 218,000 + 545,000. Truncating the sum instead would
    // turn the next row's 987,599 into 987,600.
    QTest::newRow("private use") << qint64(10900000) << "0.020000"
                                 << "0.050000" << qint64(763000);
    // Each product is truncated on its own: 411,088.5 and 576,511.5.
    QTest::newRow("each product truncated") << qint64(12345000) << "0.0333"
                                            << "0.0467" << qint64(987599);
    // 90,000,000,000 × (0.02 + 0.05) = 6,300,000,000, beyond 32 bits.
    QTest::newRow("beyond 32 bits") << qint64(90000000000) << "0.02"
                                    << "0.05" << qint64(6300000000);
    QTest::newRow("no rates") << qint64(10900000) << "0"
                              << "0" << qint64(0);
}

void TestCarTaxRules::taxAmount()
{
    QFETCH(qint64, base);
    QFETCH(QString, regiRate);
    QFETCH(QString, getRate);
    QFETCH(qint64, amount);
    QCOMPARE(CarTax::TaxAmount(base, regiRate, getRate), amount);
}

QTEST_MAIN(TestCarTaxRules)
#include "tst_cartaxrules.moc"
