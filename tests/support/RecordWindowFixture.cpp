/*
 * Sets up and removes a record window test's database state. connect opens the administrator
 * connections and a Rows tracker on VXDATA. The add methods insert association-80 rows through
 * that tracker, and removeRows or removeWritten sweep the dealers' rows from every table. connect
 * must come before the add methods, since they use rows without checking it.
 */
#include "support/RecordWindowFixture.h"

RecordWindowFixture::RecordWindowFixture(TestDb::Dealers d) : dealers(std::move(d)) {}

RecordWindowFixture::~RecordWindowFixture()
{
    // A destructor must not throw, so a failed sweep is only logged.
    try {
        removeRows();
    } catch (const SqlError &e) {
        qWarning("test dealers' rows left behind: %s", qPrintable(e.message()));
    }
}

bool RecordWindowFixture::connect(QString *why, Open open)
{
    if (!TestDb::available(why))
        return false;
    admin = TestDb::admin(QStringLiteral("VXDATA"));
    if (open.central)
        central = TestDb::admin(QStringLiteral("QUORVEN"));
    rows = std::make_unique<TestDb::Rows>(*admin);
    // Clears what an interrupted earlier run left behind before the test inserts anything.
    removeRows();
    return true;
}

bool RecordWindowFixture::connect(QString *why)
{
    return connect(why, Open{});
}

QVariantHash RecordWindowFixture::addDealer(const QString &shop, const QVariantHash &values)
{
    QVariantHash row{{QStringLiteral("ShopNo"), shop}, {QStringLiteral("GovNo"), QStringLiteral("80")}};
    // insert overwrites keys that are already present, so values may replace ShopNo or GovNo.
    row.insert(values);
    return rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), row);
}

QVariantHash RecordWindowFixture::addEmployee(const QString &shop, int empNo, const QString &name,
                                              const QVariantHash &values)
{
    QVariantHash row{{QStringLiteral("ShopNo"), shop},
                     {QStringLiteral("EmpNo"), empNo},
                     {QStringLiteral("GovNo"), QStringLiteral("80")},
                     {QStringLiteral("EmpName"), name}};
    row.insert(values);
    return rows->insertRow(QStringLiteral("TBL_JH_Employee"), row);
}

void RecordWindowFixture::removeRows(const QStringList &keep)
{
    // Before connect there is nothing to remove, so the destructor of a fixture that never
    // connected does nothing.
    if (!admin)
        return;
    // Tracked rows go first, newest first, and then the sweep catches any other rows of the
    // dealers.
    if (rows)
        rows->removeAll();
    TestDb::removeDealerRows(*admin, dealers, keep);
}

void RecordWindowFixture::removeWritten(const QStringList &keep)
{
    if (admin)
        TestDb::removeDealerRows(*admin, dealers, keep);
}
