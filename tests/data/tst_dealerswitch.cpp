/*
 * Checks how DealerSwitch moves the logged-in dealer to another shop number and back. init logs in
 * kOld with gov "16", deletes any TBL_JH_ShopInfo rows for both numbers, and sets a shop name,
 * ledger year, wonbu flag and gPrgID that differ from the profile's, so each field's source can be
 * told apart. A test inserts a profile through m_rows, picks a number with SetDealerShopNo and
 * calls Load into DM->QryGov. Undo is expected to put every checked field back. cleanup drops the
 * row helper and deletes DM, so each test starts again from init.
 */
#include "data/DealerSwitch.h"
#include "data/UDM.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QTest>

// The dealer logged in by init. Profile rows for it and for kNew are deleted in init, so rows left
// by an earlier run cannot answer the lookup.
static const QString kOld = QStringLiteral("T7301");
static const QString kNew = QStringLiteral("T7302");

// The dealer switch's context: the picked dealer's profile read in, or the dealer as it was.
class TestDealerSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsThePickedProfile();
    void withoutProfileKeepsTheDealer();

private:
    // Opened once on VXDATA. It clears profile rows and carries m_rows; it stays null when the
    // server is unavailable.
    std::unique_ptr<SqlConnection> m_admin;
    // Recreated in each init on m_admin, and reset in cleanup before DM is deleted.
    std::unique_ptr<TestDb::Rows> m_rows;
};

void TestDealerSwitch::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // Reached only when the server is available. QSKIP in initTestCase skips every test of the
    // class, so the tests never meet a null m_admin.
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
}

void TestDealerSwitch::init()
{
    ResetContext();
    SqlConnection::setIdleCheckMs(0);
    QVERIFY(TestDealer::login({.shop = kOld, .gov = QStringLiteral("16"), .data = false}));
    // Both numbers are cleared, so Load sees only the row a test inserts.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo IN (:A, :B)"),
                 {{QStringLiteral("A"), kOld}, {QStringLiteral("B"), kNew}});
    // Made after the delete, so the profile a test adds goes through a fresh helper.
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // The dealer working before the switch.
    TestDealer::dealer().shopName = QStringLiteral("옛상사");
    TestDealer::dealer().ledgerYear = QStringLiteral("2019");
    TestDealer::dealer().wonbuYN = false;
    gPrgID = QStringLiteral("PC-T73");
}

void TestDealerSwitch::cleanup()
{
    m_rows.reset();
    delete DM;
    DM = nullptr;
}

void TestDealerSwitch::loadsThePickedProfile()
{
    // The warranty end is asked of the server as today plus 10 days in YYYYMMDD form. That is why
    // AlramMonth 0 and AlramDay 10 are expected below, whatever the day.
    const QString endDay =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d')"))
            .toString();
    m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                      {{QStringLiteral("ShopNo"), kNew},
                       {QStringLiteral("GovNo"), QStringLiteral("16")},
                       {QStringLiteral("ShopName"), QStringLiteral("새상사")},
                       {QStringLiteral("LedgerYear"), QStringLiteral("2024")},
                       {QStringLiteral("WonbuYN"), QStringLiteral("Y")},
                       {QStringLiteral("WarrantyEndDay"), endDay}});
    // Constructed while kOld is still the dealer; Undo later returns to exactly that state.
    DealerSwitch change;
    SetDealerShopNo(kNew);
    // True once the picked number's profile is read. Its fields go into the dealer and into
    // QryGov.
    QVERIFY(change.Load(DM->QryGov));
    QCOMPARE(TestDealer::dealer().shopNo, kNew);
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("새상사"));
    QCOMPARE(TestDealer::dealer().ledgerYear, QStringLiteral("2024"));
    // Association 16 takes the register lookup's flag from the profile at a switch.
    QVERIFY(TestDealer::dealer().wonbuYN);
    // The program id set in init is not touched by the switch.
    QCOMPARE(gPrgID, QStringLiteral("PC-T73"));
    // The insurance warning's figures come with the profile.
    QCOMPARE(DM->QryGov.toInt(QStringLiteral("AlramMonth")), 0);
    QCOMPARE(DM->QryGov.toInt(QStringLiteral("AlramDay")), 10);
    // Given up later (a failure after the load), the old dealer is back whole.
    change.Undo();
    // Undo restores every field that Load changed, shop number included.
    QCOMPARE(TestDealer::dealer().shopNo, kOld);
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("옛상사"));
    QCOMPARE(TestDealer::dealer().ledgerYear, QStringLiteral("2019"));
    QVERIFY(!TestDealer::dealer().wonbuYN);
}

// The old dealer's row exists and the picked number has none, so a lookup falling back to the
// current dealer would be noticed.
void TestDealerSwitch::withoutProfileKeepsTheDealer()
{
    // The old dealer has a profile: the picked number is the one read.
    m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                      {{QStringLiteral("ShopNo"), kOld}, {QStringLiteral("GovNo"), QStringLiteral("16")}});
    DealerSwitch change;
    // No row exists for this number, so Load has nothing to read.
    SetDealerShopNo(QStringLiteral("T7399"));
    // Load reports failure, and the dealer's number, name, year and gov stay as init left them.
    QVERIFY(!change.Load(DM->QryGov));
    QCOMPARE(TestDealer::dealer().shopNo, kOld);
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("옛상사"));
    QCOMPARE(TestDealer::dealer().ledgerYear, QStringLiteral("2019"));
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("16"));
}

QTEST_GUILESS_MAIN(TestDealerSwitch)
#include "tst_dealerswitch.moc"
