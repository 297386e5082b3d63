#include "data/Context.h"

#include <QTest>

// The dealer context: a snapshot puts every value back, a reset empties them all.
class TestContext : public QObject
{
    Q_OBJECT

private slots:
    void restoreBringsBackEveryValue();
    void resetEmptiesEveryValue();

private:
    static void fill(const QString &text, int number, bool flag);
};

void TestContext::fill(const QString &text, int number, bool flag)
{
    gShopNo = text + QStringLiteral("-shop");
    gGovNo = text + QStringLiteral("-gov");
    gLedgerYear = text + QStringLiteral("-year");
    gFileMode = text + QStringLiteral("-file");
    gOfficeKind = number;
    gLeftMargin = number + 1;
    gConNoYN = flag;
    gWonbuYN = !flag;
}

void TestContext::restoreBringsBackEveryValue()
{
    fill(QStringLiteral("a"), 3, true);
    const ContextSnapshot before = SaveContext();
    fill(QStringLiteral("b"), 7, false);
    QCOMPARE(gShopNo, QStringLiteral("b-shop"));
    RestoreContext(before);
    QCOMPARE(gShopNo, QStringLiteral("a-shop"));
    QCOMPARE(gGovNo, QStringLiteral("a-gov"));
    QCOMPARE(gLedgerYear, QStringLiteral("a-year"));
    QCOMPARE(gFileMode, QStringLiteral("a-file"));
    QCOMPARE(gOfficeKind, 3);
    QCOMPARE(gLeftMargin, 4);
    QCOMPARE(gConNoYN, true);
    QCOMPARE(gWonbuYN, false);
}

void TestContext::resetEmptiesEveryValue()
{
    fill(QStringLiteral("a"), 3, true);
    ResetContext();
    QVERIFY(gShopNo.isEmpty());
    QVERIFY(gGovNo.isEmpty());
    QVERIFY(gLedgerYear.isEmpty());
    QVERIFY(gFileMode.isEmpty());
    QCOMPARE(gOfficeKind, 0);
    QCOMPARE(gLeftMargin, 0);
    QCOMPARE(gConNoYN, false);
    QCOMPARE(gWonbuYN, false);
}

QTEST_GUILESS_MAIN(TestContext)
#include "tst_context.moc"
