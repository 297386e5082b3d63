/*
 * Tests the start-up checks against a test database whose session clock is pinned to 2026-03-10 at
 * noon, so every date comparison in the checked queries sees the same today. Each test fills the
 * employee, licence-log and demo-car tables for one shop through the admin connection, using the
 * employee, licence and car helpers. It then calls the check through a SqlQuery on the association
 * connection and compares the returned message, list or flag. init empties those three tables for
 * kShop and resets the context before each test, and cleanupTestCase does the same once at the
 * end. InsuranceWarning and ServerVersionIsNewer take plain values and are checked from data rows
 * alone.
 */
#include "app/StartupChecks.h"
#include "data/Context.h"
#include "data/SqlQuery.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

using namespace StartupChecks;

// Profile copy, start-up warnings and the search panel's employee list, on a pinned server day.
class TestStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void insurance_data();
    void insurance();
    void employeeWarning_data();
    void employeeWarning();
    void longUnsoldCars_data();
    void longUnsoldCars();
    void employeeList_data();
    void employeeList();
    void profileCopy();
    void versionGate_data();
    void versionGate();
    void serverVersionRead_data();
    void serverVersionRead();

private:
    void employee(int no, const QString &name, const QVariantHash &extra = {});
    void licence(int no, int seq, const QString &liEndDay);
    void car(const QString &plate, const QString &kind, const QString &state, const QString &showDay,
             const QVariant &saleNo = QVariant(), const QString &regiPay = QStringLiteral("N"));
    // Connection the checks read through. Only its session has the pinned timestamp.
    std::unique_ptr<SqlConnection> m_db;
    // Connection the helpers use to insert and delete fixture rows. It runs on the real clock, so
    // the NOW() in car stores the real time.
    std::unique_ptr<SqlConnection> m_admin;
};

// Shop number every fixture row carries and every check filters on; init deletes only rows of this
// shop.
static const QString kShop = QStringLiteral("T7001");
// The server's day for every query of this test: 2026-03-10.
static const QString kToday = QStringLiteral("20260310");

void TestStartupChecks::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_db = TestDb::association();
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    // SET timestamp fixes NOW() and CURDATE() for this session only, which is why every check runs
    // through m_db and never through m_admin.
    TestDb::exec(*m_db, QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-03-10 12:00:00')"));
}

void TestStartupChecks::init()
{
    // Rows are deleted for kShop only, so rows of other shops stay. Each data row therefore starts
    // with these three tables empty for the shop under test.
    for (const char *t : {"TBL_JH_Employee", "TBL_JH_LicenseLog", "TBL_JH_DemoMaster"})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(QLatin1String(t)),
                     {{QStringLiteral("S"), kShop}});
    ResetContext();
}

void TestStartupChecks::cleanupTestCase()
{
    // init is reused to remove this run's rows. When initTestCase skipped before m_admin was set,
    // nothing is done.
    if (m_admin)
        init();
}

// Inserts one employee of kShop with GovNo 80. Each extra key becomes both a column and a named
// bind, so a key must be a real column name. For example, extra {InsureEndDay: 20260320} adds
// InsureEndDay to the column list and :InsureEndDay to the values. Hash order sets the column
// order, which does not matter because binds go by name.
void TestStartupChecks::employee(int no, const QString &name, const QVariantHash &extra)
{
    QStringList cols{QStringLiteral("ShopNo"), QStringLiteral("EmpNo"), QStringLiteral("GovNo"),
                     QStringLiteral("EmpName")};
    QVariantHash binds{{QStringLiteral("ShopNo"), kShop},
                       {QStringLiteral("EmpNo"), no},
                       {QStringLiteral("GovNo"), QStringLiteral("80")},
                       {QStringLiteral("EmpName"), name}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        cols << it.key();
        binds.insert(it.key(), it.value());
    }
    QStringList params;
    for (const QString &c : cols)
        params << QLatin1Char(':') + c;
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO TBL_JH_Employee (%1) VALUES (%2)").arg(cols.join(','), params.join(',')),
        binds);
}

// Adds one licence-log row. Seq numbers several rows of one employee, and the licenceSeq fixture
// expects the highest Seq to decide.
void TestStartupChecks::licence(int no, int seq, const QString &liEndDay)
{
    TestDb::exec(*m_admin,
                 QStringLiteral(
                     "INSERT INTO TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, LiEndDay) VALUES (:S, :E, :Q, :L)"),
                 {{QStringLiteral("S"), kShop},
                  {QStringLiteral("E"), no},
                  {QStringLiteral("Q"), seq},
                  {QStringLiteral("L"), liEndDay}});
}

// Inserts one demo car of kShop under GovNo '31', with BaseNo 1 and InDate set to now. An empty
// kind is stored as NULL, and saleNo is bound as given (null by default). The checks still receive
// their association through their own govNo argument.
void TestStartupChecks::car(const QString &plate, const QString &kind, const QString &state,
                            const QString &showDay, const QVariant &saleNo, const QString &regiPay)
{
    TestDb::exec(
        *m_admin,
        QStringLiteral(
            "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, OldCarNo, CarKind, ShowDay, "
            "SaleNo, RegiPayYN, InDate) VALUES ('31', :S, 1, :St, :P, :K, :D, :N, :R, NOW())"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("St"), state},
         {QStringLiteral("P"), plate},
         {QStringLiteral("K"), kind.isEmpty() ? QVariant() : QVariant(kind)},
         {QStringLiteral("D"), showDay},
         {QStringLiteral("N"), saleNo},
         {QStringLiteral("R"), regiPay}});
}

// Each row gives an end day with the months and days left as a caller would compute them. A
// message comes only for 14 days or fewer, overdue included, and the today row has its own shorter
// text. For example, 20260324 with 14 days gives the days-left text, while 20260325 with 15 days,
// 20260520 with 2 months, and an empty end day even with -3 days give none.
void TestStartupChecks::insurance_data()
{
    QTest::addColumn<QString>("endDay");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("message");
    QTest::newRow("3 days overdue")
        << "20260307" << 0 << -3
        << "상사 보증보험이 3일 경과 되었습니다..\r\r상사 보증보험 만료 날짜가 2026년03월07일 "
           "입니다..\r\r갱신 후 만료 날짜를 수정하세요..";
    QTest::newRow("today") << "20260310" << 0 << 0
                           << "상사 보증보험 만료 날짜가 오늘  입니다..\r\r갱신 후 만료 날짜를 수정하세요..";
    QTest::newRow("14 days left")
        << "20260324" << 1 << 14
        << "상사 보증보험이 14일 남아 있습니다..\r\r상사 보증보험 만료 날짜가 2026년03월24일 입니다..";
    QTest::newRow("15 days left") << "20260325" << 0 << 15 << "";
    QTest::newRow("two months") << "20260520" << 2 << 5 << "";
    QTest::newRow("no end day") << "" << 0 << -3 << "";
}

void TestStartupChecks::insurance()
{
    QFETCH(QString, endDay);
    QFETCH(int, months);
    QFETCH(int, days);
    QFETCH(QString, message);
    QCOMPARE(InsuranceWarning(endDay, months, days), message);
}

// The expected text depends on the association. Association 80 lists names in two groups through
// names. Association 10 counts licences ending today and warranties already ended. Association 11
// uses the 30-day text and 12 the 15-day text. Association 31 counts like 10 but leaves out a
// representative at login. Association 99 does not warn on insurance 15 days ahead.
void TestStartupChecks::employeeWarning_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<int>("wave");
    QTest::addColumn<QString>("message");
    const QString tail =
        QStringLiteral("\r\r사원관리에서 확인후에 사원증이나 보증기간을 갱신하여 주시기 바랍니다.");
    const QString names =
        QStringLiteral(
            "사원증   15일이전 또는 만료기간이 도래된 사원 : %1\r\r딜러보험 15일이전 또는 만료기간이 "
            "도래된 사원 : %2") +
        tail;
    const QString countToday =
        QStringLiteral(
            "사원증 만료기간이 도래된 사원이 존재하거나\r\r사원보증 만료기간이 도래된 사원이 존재합니다.") +
        tail;
    const QString count30 = QStringLiteral("사원증 30일이전 또는 만료기간이 도래된 사원이 "
                                           "존재하거나\r\r사원보증 만료기간이 도래된 사원이 존재합니다.") +
                            tail;
    const QString count15 = QStringLiteral("사원증 15일이전 또는 만료기간이 도래된 사원이 "
                                           "존재하거나\r\r사원보증 만료기간이 도래된 사원이 존재합니다.") +
                            tail;
    // Waves go through the data table as int and are cast back to Wave in employeeWarning.
    const int login = int(Wave::Login), sw = int(Wave::DealerSwitch);

    QTest::newRow("80 insurance in 10 days only")
        << "insure10"
        << "80" << login << names.arg(QString(), QStringLiteral("김보험"));
    QTest::newRow("80 licence by highest Seq")
        << "licenceSeq"
        << "80" << login << names.arg(QStringLiteral("이면허"), QString());
    // Login and DealerSwitch give the same names and differ only in how the insurance names are
    // joined: comma-space at login, a bare comma at a switch.
    QTest::newRow("80 both, login joins insurance with comma-space")
        << "both"
        << "80" << login << names.arg(QStringLiteral("이면허"), QStringLiteral("김보험, 박보험"));
    QTest::newRow("80 both, switch joins with comma")
        << "both"
        << "80" << sw << names.arg(QStringLiteral("이면허"), QStringLiteral("김보험,박보험"));
    QTest::newRow("80 retired employee is left out") << "retired"
                                                     << "80" << login << "";
    QTest::newRow("99 insurance in 15 days is not due") << "insure15"
                                                        << "99" << login << "";
    QTest::newRow("10 licence ends today") << "licenceToday"
                                           << "10" << login << countToday;
    QTest::newRow("10 licence ends tomorrow") << "licenceTomorrow"
                                              << "10" << login << "";
    QTest::newRow("10 warranty ended") << "warrantyEnded"
                                       << "10" << login << countToday;
    QTest::newRow("11 licence in 20 days") << "licence20"
                                           << "11" << login << count30;
    QTest::newRow("12 licence in 20 days") << "licence20"
                                           << "12" << login << "";
    QTest::newRow("12 licence in 10 days") << "licence10"
                                           << "12" << login << count15;
    QTest::newRow("31 representative left out at login") << "representative"
                                                         << "31" << login << "";
    QTest::newRow("31 representative counted at switch") << "representative"
                                                         << "31" << sw << countToday;
    QTest::newRow("31 employee with a job counted") << "salesman"
                                                    << "31" << login << countToday;
}

void TestStartupChecks::employeeWarning()
{
    QFETCH(QString, fixture);
    QFETCH(QString, govNo);
    QFETCH(int, wave);
    QFETCH(QString, message);
    // Only the named fixture's rows are inserted, and the dates are read against 2026-03-10.
    // InsureEndDay 20260320 is 10 days ahead, and 20260301 has already passed. The licence with
    // Seq 2 ending 20260315 is 5 days ahead, while the older Seq 1 row ending in 2030 is ignored.
    if (fixture == QLatin1String("insure10") || fixture == QLatin1String("both"))
        employee(1, QStringLiteral("김보험"), {{QStringLiteral("InsureEndDay"), QStringLiteral("20260320")}});
    if (fixture == QLatin1String("both"))
        employee(2, QStringLiteral("박보험"), {{QStringLiteral("InsureEndDay"), QStringLiteral("20260301")}});
    if (fixture == QLatin1String("licenceSeq") || fixture == QLatin1String("both")) {
        employee(3, QStringLiteral("이면허"));
        licence(3, 1, QStringLiteral("20301231"));
        licence(3, 2, QStringLiteral("20260315")); // the newest entry decides
    }
    // Retirement, insurance and licence all fall in 2025, so the only thing that can keep this
    // employee out is the retirement day.
    if (fixture == QLatin1String("retired")) {
        employee(4, QStringLiteral("퇴사자"),
                 {{QStringLiteral("RetireDay"), QStringLiteral("20250101")},
                  {QStringLiteral("InsureEndDay"), QStringLiteral("20250101")}});
        licence(4, 1, QStringLiteral("20250101"));
    }
    if (fixture == QLatin1String("insure15"))
        employee(5, QStringLiteral("최보험"), {{QStringLiteral("InsureEndDay"), QStringLiteral("20260325")}});
    if (fixture == QLatin1String("licenceToday")) {
        employee(6, QStringLiteral("정오늘"));
        // A licence ending exactly today counts as due for association 10, while one ending
        // 20260311, the next day, does not.
        licence(6, 1, kToday);
    }
    if (fixture == QLatin1String("licenceTomorrow")) {
        employee(7, QStringLiteral("정내일"));
        licence(7, 1, QStringLiteral("20260311"));
    }
    if (fixture == QLatin1String("warrantyEnded"))
        employee(8, QStringLiteral("한보증"),
                 {{QStringLiteral("WarrantyEndDay"), QStringLiteral("20260309")}});
    // 20260330 is 20 days ahead, which is inside association 11's 30-day window but outside
    // association 12's window. 20260320 is 10 days ahead, which falls inside association 12's
    // window.
    if (fixture == QLatin1String("licence20") || fixture == QLatin1String("licence10")) {
        employee(9, QStringLiteral("오면허"));
        licence(9, 1,
                fixture == QLatin1String("licence20") ? QStringLiteral("20260330")
                                                      : QStringLiteral("20260320"));
    }
    // Employee 10's licence ended in 2025. Whether it counts depends on EmpJob and the wave, as
    // the association-31 rows show.
    if (fixture == QLatin1String("representative") || fixture == QLatin1String("salesman")) {
        employee(
            10, QStringLiteral("대표자"),
            {{QStringLiteral("EmpJob"),
              fixture == QLatin1String("representative") ? QStringLiteral("대표") : QStringLiteral("딜러")}});
        licence(10, 1, QStringLiteral("20250101"));
    }
    SqlQuery q(m_db.get());
    QCOMPARE(EmployeeWarning(q, govNo, kShop, Wave(wave)), message);
}

// Associations 31 and 99 expect the same two groups: passenger cars first, then other kinds joined
// by comma-space, separated by a newline. Association 80 gets an empty message.
void TestStartupChecks::longUnsoldCars_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("message");
    QTest::newRow("31") << "31"
                        << "승용 : 12가1001\n기타 : 34나2002, 56다3003";
    QTest::newRow("99") << "99"
                        << "승용 : 12가1001\n기타 : 34나2002, 56다3003";
    QTest::newRow("80 does not check") << "80"
                                       << "";
}

void TestStartupChecks::longUnsoldCars()
{
    QFETCH(QString, govNo);
    QFETCH(QString, message);
    // 23 months after the day before the presentation: 2024-04-10 presented gives 2026-03-09 < today.
    car(QStringLiteral("12가1001"), QStringLiteral("승용"), QStringLiteral("제시(상사)"),
        QStringLiteral("20240410"));
    // Presented two days later, 20240412 gives 2026-03-11, which is not before today, so this car
    // is left out.
    car(QStringLiteral("12가1002"), QStringLiteral("승용"), QStringLiteral("제시(상사)"),
        QStringLiteral("20240412"));
    // Same kind and an old date, but RegiPayYN Y keeps it out.
    car(QStringLiteral("88가1003"), QStringLiteral("승용"), QStringLiteral("제시(상사)"),
        QStringLiteral("20200101"), QVariant(), QStringLiteral("Y"));
    // Its state is the same as the listed truck's, so it is the SaleNo of 15 that keeps this old
    // car out.
    car(QStringLiteral("77가1004"), QStringLiteral("승용"), QStringLiteral("미이전"),
        QStringLiteral("20200101"), 15);
    // A truck of the same age waits 35 months; an older one is listed; an empty kind counts as passenger.
    car(QStringLiteral("99라1005"), QStringLiteral("화물"), QStringLiteral("제시(상사)"),
        QStringLiteral("20240410"));
    // The truck presented 20230410 reaches 2026-03-09 after 35 months, before today, so it is
    // listed. The 2024 truck only reaches 2027-03-09.
    car(QStringLiteral("34나2002"), QStringLiteral("화물"), QStringLiteral("미이전"),
        QStringLiteral("20230410"));
    // The empty kind waits 23 months like a passenger car, reaching 2026-02-28, yet it is listed
    // in the second group with the other kinds.
    car(QStringLiteral("56다3003"), QString(), QStringLiteral("제시(상사)"), QStringLiteral("20240401"));
    // A car in this state is left out however old it is.
    car(QStringLiteral("55마1006"), QStringLiteral("승용"), QStringLiteral("제시(고객)"),
        QStringLiteral("20200101"));
    SqlQuery q(m_db.get());
    QCOMPARE(LongUnsoldCars(q, govNo, kShop), message);
}

// The retired and the blacklisted employees appear in no row. Association 11 keeps the licence
// ending today but drops the one that ended 20260101 and the employee with no licence. Association
// 31 drops the employee whose warranty ended 20260309.
void TestStartupChecks::employeeList_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("80 by name") << "80" << QStringList{"가사원", "나등록", "라대표", "마보증"};
    QTest::newRow("14 representative first") << "14" << QStringList{"라대표", "가사원", "나등록", "마보증"};
    QTest::newRow("16 without registration-only") << "16" << QStringList{"가사원", "라대표", "마보증"};
    QTest::newRow("31 warranty valid or empty") << "31" << QStringList{"가사원", "나등록", "라대표"};
    QTest::newRow("11 valid licence only") << "11" << QStringList{"가사원", "라대표"};
}

void TestStartupChecks::employeeList()
{
    QFETCH(QString, govNo);
    QFETCH(QStringList, names);
    employee(1, QStringLiteral("가사원"));
    licence(1, 1, QStringLiteral("20261231"));
    employee(2, QStringLiteral("나등록"), {{QStringLiteral("EmpJob"), QStringLiteral("등록")}});
    licence(2, 1, QStringLiteral("20260101"));
    employee(3, QStringLiteral("다퇴사"), {{QStringLiteral("RetireDay"), QStringLiteral("20250101")}});
    employee(4, QStringLiteral("라대표"), {{QStringLiteral("Position"), QStringLiteral("대표")}});
    licence(4, 1, kToday);
    employee(5, QStringLiteral("마보증"), {{QStringLiteral("WarrantyEndDay"), QStringLiteral("20260309")}});
    employee(6, QStringLiteral("바블랙"), {{QStringLiteral("BlackListYN"), QStringLiteral("Y")}});
    SqlQuery q(m_db.get());
    QStringList nos, got;
    LoadEmployeeLists(q, govNo, kShop, &nos, &got);
    QCOMPARE(got, names);
    // The numbers must run parallel to the names, one number per name.
    QCOMPARE(nos.size(), got.size());
}

void TestStartupChecks::profileCopy()
{
    SqlQuery q(m_db.get());
    // A literal single-row SELECT supplies every profile column, so no table is needed.
    q.setSql(QStringLiteral(
        "SELECT '14' AS GovNo, '대구' AS City, '2' AS GovSubNo, '07' AS DanjiNo, '수성구' AS Area, "
        "'123' AS WorkNo, '홍길동' AS TopName, '053' AS Tel, 30000 AS RegiCommi, 'Y' AS CheckYN, "
        "'N' AS PhotoCheckYN, 5 AS DcRate, '20200101' AS LedgerYear, '대구상사' AS ShopName, "
        "'법인' AS ShopGbn, '110' AS CorporateNo, '대구' AS ShopShortName, 'P1' AS PermitNo, "
        "'' AS ConNoYN, 'Y' AS WonbuYN, 3 AS TopMarjin, -2 AS LeftMarjin"));
    q.open();
    // wonbuYN is set false first so that the row's Y would show if association 14 read it.
    TestDealer::dealer().wonbuYN = false;
    LoadDealerProfile(q, ProfileLoad::Login);
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("14"));
    QCOMPARE(TestDealer::dealer().shopName, QStringLiteral("대구상사"));
    QCOMPARE(TestDealer::dealer().regiCommi, 30000);
    QCOMPARE(TestDealer::dealer().dcRate, 5);
    // The margins land in the globals, not in the dealer.
    QCOMPARE(gTopMargin, 3);
    QCOMPARE(gLeftMargin, -2);
    QVERIFY(TestDealer::dealer().conNoYN);  // association 14 with an empty ConNoYN
    QVERIFY(!TestDealer::dealer().wonbuYN); // association 14 does not read WonbuYN
}

// A higher last digit, or a longer string that starts with the local one, counts as newer. An
// equal string, a proper prefix of the local one, or an earlier date part does not.
void TestStartupChecks::versionGate_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("newer");
    QTest::newRow("higher last digit") << "260101-02"
                                       << "260101-01" << true;
    QTest::newRow("equal") << "260101-01"
                           << "260101-01" << false;
    QTest::newRow("proper prefix") << "260101"
                                   << "260101-01" << false;
    QTest::newRow("longer") << "260101-01a"
                            << "260101-01" << true;
    QTest::newRow("older") << "251231-09"
                           << "260101-01" << false;
}

void TestStartupChecks::versionGate()
{
    QFETCH(QString, server);
    QFETCH(QString, local);
    QFETCH(bool, newer);
    QCOMPARE(ServerVersionIsNewer(server, local), newer);
}

void TestStartupChecks::serverVersionRead_data()
{
    QTest::addColumn<QString>("server"); // central, association (keeps no versions), gone (nothing listens)
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("read"); // the version taken; empty: the lost connection is thrown
    QTest::addColumn<bool>("newer");
    // The central row 999999-98 is inserted by the test itself. It is newer than 260101-01 but not
    // than 999999-99, and it is the version read in both rows.
    QTest::newRow("server newer") << "central"
                                  << "260101-01"
                                  << "999999-98" << true;
    QTest::newRow("server older") << "central"
                                  << "999999-99"
                                  << "999999-98" << false;
    QTest::newRow("server refuses to tell") << "association"
                                            << "260101-01"
                                            << "260101-01" << false;
    QTest::newRow("server lost") << "gone"
                                 << "260101-01"
                                 << "" << false;
}

// The newest version the server offers is taken, the local one when the server will not tell; a lost
// connection is the caller's, and the version taken before stays.
void TestStartupChecks::serverVersionRead()
{
    QFETCH(QString, server);
    QFETCH(QString, local);
    QFETCH(QString, read);
    QFETCH(bool, newer);
    // A version row is added to the central table with the next Seq. The scope guard deletes it by
    // its Content on every exit, including QFAIL and the early return.
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    TestDb::exec(*central,
                 QStringLiteral("INSERT INTO TBL_VER_Sangsa (Seq, Version, MakeDay, Content) SELECT "
                                "IFNULL(MAX(Seq), 0) + 1, '999999-98', '20991231', 'tst_startupchecks' "
                                "FROM TBL_VER_Sangsa"));
    const auto removeRow = qScopeGuard([&central]() {
        TestDb::exec(*central,
                     QStringLiteral("DELETE FROM TBL_VER_Sangsa WHERE Content = 'tst_startupchecks'"));
    });
    std::unique_ptr<SqlConnection> connection;
    if (server == QLatin1String("central")) {
        connection = TestDb::central();
    } else if (server == QLatin1String("association")) {
        connection = TestDb::association();
    } else {
        // Listening on a free local port and then closing it gives a port with nothing listening,
        // so the connection attempt fails.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        SqlConnectParams p = TestDb::central()->params();
        p.host = QStringLiteral("127.0.0.1");
        p.port = probe.serverPort();
        probe.close();
        connection = std::make_unique<SqlConnection>();
        connection->setParams(p);
    }
    SqlQuery q(connection.get());
    // This marker shows whether CheckServerVersion overwrote gServerVersion.
    gServerVersion = QStringLiteral("before");
    if (read.isEmpty()) {
        // A lost connection must come out as a SqlError of the connection kind rather than as a
        // false result, and gServerVersion must keep its earlier value.
        try {
            CheckServerVersion(q, local);
            QFAIL("a lost connection was taken for an answer");
        } catch (const SqlError &e) {
            QVERIFY2(IsConnectionError(e), qPrintable(SqlErrorLogText(e)));
        }
        QCOMPARE(gServerVersion, QStringLiteral("before"));
        return;
    }
    QCOMPARE(CheckServerVersion(q, local), newer);
    QCOMPARE(gServerVersion, read);
}

QTEST_GUILESS_MAIN(TestStartupChecks)
#include "tst_startupchecks.moc"
