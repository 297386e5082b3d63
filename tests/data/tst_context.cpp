/*
 * Checks the context values that the dealer record and the globals share. fill writes every one of
 * them from a text, a number and a flag. A ContextRollback taken between two fills must bring back
 * all of the first fill's values on restore. ResetContext must leave strings empty, numbers zero
 * and flags false.
 */
#include "data/Context.h"
#include "support/TestDealer.h"

#include <QTest>

// The dealer context: a rollback puts every value back, a reset empties them all.
class TestContext : public QObject
{
    Q_OBJECT

private slots:
    void restoreBringsBackEveryValue();
    void resetEmptiesEveryValue();

private:
    static void fill(const QString &text, int number, bool flag);
};

// Each value is derived differently, so a value restored from the wrong place shows up: with "a",
// 3 and true, shopNo becomes "a-shop", gLeftMargin 4 and wonbuYN false.
void TestContext::fill(const QString &text, int number, bool flag)
{
    TestDealer::dealer().shopNo = text + QStringLiteral("-shop");
    TestDealer::dealer().govNo = text + QStringLiteral("-gov");
    TestDealer::dealer().ledgerYear = text + QStringLiteral("-year");
    gFileMode = text + QStringLiteral("-file");
    gOfficeKind = number;
    gLeftMargin = number + 1;
    TestDealer::dealer().conNoYN = flag;
    TestDealer::dealer().wonbuYN = !flag;
}

void TestContext::restoreBringsBackEveryValue()
{
    fill(QStringLiteral("a"), 3, true);
    // Taken after the first fill, so restore must undo everything the second fill wrote.
    const ContextRollback before;
    fill(QStringLiteral("b"), 7, false);
    QCOMPARE(TestDealer::dealer().shopNo, QStringLiteral("b-shop"));
    before.restore();
    QCOMPARE(TestDealer::dealer().shopNo, QStringLiteral("a-shop"));
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("a-gov"));
    QCOMPARE(TestDealer::dealer().ledgerYear, QStringLiteral("a-year"));
    QCOMPARE(gFileMode, QStringLiteral("a-file"));
    QCOMPARE(gOfficeKind, 3);
    QCOMPARE(gLeftMargin, 4);
    QCOMPARE(TestDealer::dealer().conNoYN, true);
    QCOMPARE(TestDealer::dealer().wonbuYN, false);
}

void TestContext::resetEmptiesEveryValue()
{
    fill(QStringLiteral("a"), 3, true);
    ResetContext();
    QVERIFY(TestDealer::dealer().shopNo.isEmpty());
    QVERIFY(TestDealer::dealer().govNo.isEmpty());
    QVERIFY(TestDealer::dealer().ledgerYear.isEmpty());
    QVERIFY(gFileMode.isEmpty());
    QCOMPARE(gOfficeKind, 0);
    QCOMPARE(gLeftMargin, 0);
    QCOMPARE(TestDealer::dealer().conNoYN, false);
    QCOMPARE(TestDealer::dealer().wonbuYN, false);
}

QTEST_GUILESS_MAIN(TestContext)
#include "tst_context.moc"
