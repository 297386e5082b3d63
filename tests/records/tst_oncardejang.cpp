/*
 * Checks against a live test database that the central listing view V_PhotoMan_Car shows a
 * listing's maker. The expected maker is the listing's own MakerCode when it has one, else the one
 * the TBL_Car_Name catalogue row for its CarCode gives, else none. initTestCase skips the whole
 * case when the database can't be reached, then writes one catalogue row through the admin
 * connection. Each data row inserts a listing through that connection and reads it back through
 * the central one.
 */
#include "support/TestDb.h"

#include <QTest>

// The central listing view the listing ledger reads.
class TestOnCarDeJang : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void makerFromTheCatalogue_data();
    void makerFromTheCatalogue();

private:
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_central;
    // Holds the catalogue row written in initTestCase for the whole run, apart from the per-row
    // Rows in makerFromTheCatalogue.
    std::unique_ptr<TestDb::Rows> m_rows;
};

void TestOnCarDeJang::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("QUORVEN"));
    m_central = TestDb::central();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // Catalogue car 9901 has maker 77, which the first data row expects; 9902 gets no row, so it
    // stands for a car the catalogue lacks.
    m_rows->insertRow(QStringLiteral("TBL_Car_Name"), {{QStringLiteral("CarCode"), QStringLiteral("9901")},
                                                       {QStringLiteral("CarName"), QStringLiteral("시험차")},
                                                       {QStringLiteral("MakerCode"), QStringLiteral("77")}});
}

void TestOnCarDeJang::makerFromTheCatalogue_data()
{
    QTest::addColumn<QVariant>("carCode");
    QTest::addColumn<QVariant>("makerCode");
    QTest::addColumn<QVariant>("shown");
    QTest::newRow("no maker: the catalogue's") << QVariant(9901) << QVariant() << QVariant(77);
    QTest::newRow("its own maker kept") << QVariant(9901) << QVariant(5) << QVariant(5);
    QTest::newRow("car not in the catalogue") << QVariant(9902) << QVariant() << QVariant();
    QTest::newRow("no car code") << QVariant() << QVariant() << QVariant();
}

void TestOnCarDeJang::makerFromTheCatalogue()
{
    QFETCH(QVariant, carCode);
    QFETCH(QVariant, makerCode);
    QFETCH(QVariant, shown);
    TestDb::Rows rows(*m_admin);
    const QVariantHash listing = rows.insertRow(QStringLiteral("TBL_Car_DemoMaster"),
                                                {{QStringLiteral("GovNo"), QStringLiteral("80")},
                                                 {QStringLiteral("DemoType"), QStringLiteral("광고제시")},
                                                 {QStringLiteral("CarCode"), carCode},
                                                 {QStringLiteral("MakerCode"), makerCode}});
    // COALESCE maps a null maker to -1, so the result is null only when no view row has this
    // DemoNo. For example, "car not in the catalogue" expects a null shown, so the view must give
    // -1.
    const QVariant maker = TestDb::scalar(
        *m_central, QStringLiteral("SELECT COALESCE(MakerCode, -1) FROM V_PhotoMan_Car WHERE DemoNo = :D"),
        {{QStringLiteral("D"), listing.value(QStringLiteral("DemoNo"))}});
    QVERIFY(!maker.isNull()); // the listing is in the view
    // For "its own maker kept", MakerCode 5 is inserted and 5 must come back. For "no maker", the
    // catalogue's 77 must come back.
    QCOMPARE(maker.toInt(), shown.isNull() ? -1 : shown.toInt());
}

QTEST_GUILESS_MAIN(TestOnCarDeJang)
#include "tst_oncardejang.moc"
