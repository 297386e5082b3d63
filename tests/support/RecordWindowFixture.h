#pragma once

#include "support/ServiceHarness.h"
#include "support/TestDb.h"

#include <QStringList>
#include <memory>

// The database side of a record window's test: the administrator's connections, the rows the test
// inserts (rows, removed by removeRows), the stand-in services (started by the test), and the sweep
// of every row of the test's dealers in every table with a ShopNo column, so that no table is left out
// by hand and nothing leaks into the next test.
//
//     RecordWindowFixture m_fx{{.like = QStringLiteral("ZI%")}};
//     initTestCase: if (!m_fx.connect(&why, {.central = true})) QSKIP(...);
//                   QVERIFY2(m_fx.services.start(), ...);
//     init:         m_fx.addDealer(kShop, {{"DanjiNo", "01"}});
//     cleanup:      m_fx.removeRows();
class RecordWindowFixture
{
public:
    explicit RecordWindowFixture(TestDb::Dealers dealers);
    // removeRows(), a failure written to the log.
    ~RecordWindowFixture();
    RecordWindowFixture(const RecordWindowFixture &) = delete;
    RecordWindowFixture &operator=(const RecordWindowFixture &) = delete;

    struct Open
    {
        bool central = false; // the administrator on QUORVEN too (central)
    };
    // For initTestCase: false, with the reason, when there is no test database. Else the administrator
    // on VXDATA (admin), a set of rows on it (rows), what open asks for, and the dealers' rows that an
    // interrupted run left removed.
    bool connect(QString *why, Open open);
    bool connect(QString *why);

    // A dealer row (TBL_JH_ShopInfo) of association 80: shop, then values over it.
    QVariantHash addDealer(const QString &shop, const QVariantHash &values = {});
    // An employee row (TBL_JH_Employee) of association 80 of shop.
    QVariantHash addEmployee(const QString &shop, int empNo, const QString &name,
                             const QVariantHash &values = {});

    // The rows inserted removed, then every row of the dealers (TestDb::removeDealerRows), but in the
    // tables of keep. Throws SqlError.
    void removeRows(const QStringList &keep = {});
    // Every row of the dealers but in the tables of keep, the rows inserted left to removeRows: for a
    // case's cleanup when the dealer rows of initTestCase serve the next case. Throws SqlError.
    void removeWritten(const QStringList &keep);

    const TestDb::Dealers dealers;
    std::unique_ptr<SqlConnection> admin;
    std::unique_ptr<SqlConnection> central;
    std::unique_ptr<TestDb::Rows> rows;
    ServiceHarness services;
};
