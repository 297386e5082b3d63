/*
 * Drives TFrmSeek, the pick-list dialog, through its real exec() against fixture rows in both
 * databases, VXDATA through m_gov and QUORVEN through m_central. initTestCase removes leftover T8
 * rows, inserts fresh fixtures and only then creates the global DM; init resets the context and
 * logs in as dealer T8001 before every test. A lookup is chosen by the window title as caption and
 * fed through SeekName, SeekEtc, SeekNo and the shop conditions; run() waits for the dialog's
 * self-closing decision, then applies an action or presses BtnExit. Results are read from the grid
 * by field name through getSeekCol, where 0 means no such column.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/USeek.h"
#include "lib/USeekQueries.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "support/DrawnText.h"
#include "support/ModalHelper.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/Edit.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The pick list against fixture rows of both databases, driven through its real exec().
class TestSeek : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void lookups_data();
    void lookups();
    void picks_data();
    void picks();
    void unknownCaptionFindsNothing();
    void juminDeciphered_data();
    void juminDeciphered();
    void saleEmpColumns();
    void misuFillsFromColumnZero();
    void secondLookupDefinesColumnsAnew();
    void closedDealersInRedAndHighlightedRow();
    void databaseErrorReachesCaller();
    void licenceFollowsTheDealerGiven_data();
    void licenceFollowsTheDealerGiven();

private:
    struct Setup
    {
        QString caption;
        QString name;
        QString etc;
        QString no;
    };
    // Shows the dialog; once its timer has had its turn, a dialog still open gets action (default: 취소).
    int run(TFrmSeek &seek, const std::function<void(TFrmSeek &)> &action = {});
    QStringList column(const TFrmSeek &seek, const QString &field) const;
    void put(SqlConnection &c, const QString &table, const QVariantHash &row);
    QString serverDay(int offset);
    void removeRows();
    void addAssociationRows();
    void addCentralRows();

    // Admin connections used only to write and remove fixture rows; the dialog itself goes through
    // DM.
    std::unique_ptr<SqlConnection> m_gov;
    std::unique_ptr<SqlConnection> m_central;
    // Generated by the database, so it is read back after the insert; the charge rows and the
    // unpaid-balance test key on it.
    QString m_custNo; // account customer "T8거래처가"
};

void TestSeek::initTestCase()
{
    QString why;
    // Without a test database the whole class is skipped, which leaves m_gov null for
    // cleanupTestCase.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_gov = TestDb::admin(QStringLiteral("VXDATA"));
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    // Deleting first lets a run start clean after one that stopped before its cleanup.
    removeRows();
    addAssociationRows();
    addCentralRows();
    DM = new TDM;
}

void TestSeek::init()
{
    ResetContext();
    QVERIFY(TestDealer::login({.shop = QStringLiteral("T8001"), .keepModule = true}));
}

void TestSeek::cleanupTestCase()
{
    delete DM;
    // Only when initTestCase got as far as connecting.
    if (m_gov)
        removeRows();
}

// Builds an INSERT with one named placeholder per hash key and binds the same hash, so a quote in
// a value, as in "T8상사'큐", goes in as data. Hash order is unspecified, but the column and
// placeholder lists share it.
void TestSeek::put(SqlConnection &c, const QString &table, const QVariantHash &row)
{
    QStringList cols;
    QStringList params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << it.key();
        params << u':' + it.key();
    }
    TestDb::exec(
        c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), params.join(u',')),
        row);
}

// Dates come from the server's own day, not the local clock, in YYYYMMDD form, so "today" and
// "yesterday" agree with the comparisons the queries make on the server.
QString TestSeek::serverDay(int offset)
{
    return TestDb::scalar(*m_gov, QStringLiteral("SELECT DATE_FORMAT(CURDATE() + INTERVAL :D DAY, '%Y%m%d')"),
                          {{QStringLiteral("D"), offset}})
        .toString();
}

void TestSeek::removeRows()
{
    // Every row of the T8 dealers, then the complexes, branches, accounts and cars the fixture adds.
    TestDb::removeDealerRows(*m_gov, {.like = QStringLiteral("T8%")});
    // Account rows are kept to numbers 8801 to 8809, which cover the three codes the fixture adds.
    const QStringList gov = {
        QStringLiteral("DELETE FROM TBL_JH_GovSubInfo WHERE GovSubNo LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_JH_DanjiInfo WHERE DanjiNo LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_JH_AccMisu WHERE AccNo BETWEEN 8801 AND 8809"),
        QStringLiteral("DELETE FROM TBL_JH_AccDetail WHERE AccNo BETWEEN 8801 AND 8809"),
        QStringLiteral("DELETE FROM TBL_JH_AccCode WHERE AccNo BETWEEN 8801 AND 8809"),
    };
    for (const QString &sql : gov)
        TestDb::exec(*m_gov, sql);
    const QStringList central = {
        QStringLiteral("DELETE FROM TBL_DanjiInfo WHERE DanjiNo LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_Car_JesiModel WHERE CarCode LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_Car_Grade WHERE GradeCode LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_Car_Model WHERE ModelCode LIKE 'T8%'"),
        QStringLiteral("DELETE FROM TBL_Car_Name WHERE CarCode LIKE 'T8%'"),
    };
    for (const QString &sql : central)
        TestDb::exec(*m_central, sql);
}

void TestSeek::addAssociationRows()
{
    SqlConnection &g = *m_gov;
    const auto s = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    // Branch T81 is named 나 and T82 가, so name order, T82 then T81, differs from number order; the
    // branch-name row expects T82 first.
    put(g, "TBL_JH_GovSubInfo", {{"GovSubNo", "T81"}, {"GovSubName", s("T8지부나")}});
    put(g, "TBL_JH_GovSubInfo", {{"GovSubNo", "T82"}, {"GovSubName", s("T8지부가")}});

    // Short names run opposite to numbers, T802 being T8단A, so a short-name sort lists T802 first;
    // T803 is not in use and never listed.
    put(g, "TBL_JH_DanjiInfo",
        {{"DanjiNo", "T801"}, {"Area", s("서울")}, {"DanjiName", s("T8단지일")}, {"ShortName", s("T8단B")}});
    put(g, "TBL_JH_DanjiInfo",
        {{"DanjiNo", "T802"}, {"Area", s("서울")}, {"DanjiName", s("T8단지이")}, {"ShortName", s("T8단A")}});
    put(g, "TBL_JH_DanjiInfo",
        {{"DanjiNo", "T803"}, {"DanjiName", s("T8단지삼")}, {"ShortName", s("T8단C")}, {"UseYn", "N"}});

    // (number, name, state, area, complex, branch)
    const QList<QStringList> shops = {
        {"T8001", "T8상사가", "영업", "강남", "T801", "T81"},
        {"T8002", "T8상사나", "영업", "강남", "T802", "T82"},
        {"T8003", "T8상사다", "휴업", "강남", "T801", "T81"},
        {"T8004", "T8상사라", "폐업", "강동", "T801", "T81"},
        {"T8005", "T8상사마", "영업", "강동", "T801", "T81"},
        {"T8006", "T8상사바", "양도양수", "강남", "T801", "T81"},
        {"T8007", "T8상사'큐", "영업", "강서", "T803", "T81"},
    };
    for (const QStringList &r : shops) {
        put(g, "TBL_JH_ShopInfo",
            {{"ShopNo", r[0]},
             {"GovNo", "80"},
             {"ShopName", r[1]},
             {"State", r[2]},
             {"Area", r[3]},
             {"DanjiNo", r[4]},
             {"GovSubNo", r[5]},
             {"City", s("서울")},
             {"LedgerYear", "2025"}});
    }

    const auto custom = [&](const char *gov, const char *shop, int no, const char *name,
                            const QString &jumin) {
        put(g, "TBL_JH_Custom",
            {{"GovNo", gov},
             {"ShopNo", shop},
             {"CustomNo", no},
             {"CustomName", s(name)},
             {"JuminNo", jumin},
             {"InDate", "2025-01-01 00:00:00"}});
    };
    // Customer 1 carries an encrypted resident number and 2 a business number; 3 belongs to T8002
    // and 4 to association 99, so a lookup for T8001 in association 80 lists only 1 and 2.
    custom("80", "T8001", 1, "T8고객갑", EncryptText(QStringLiteral("800101-1234567")));
    custom("80", "T8001", 2, "T8고객을", EncryptText(QStringLiteral("123-45-67890")));
    custom("80", "T8002", 3, "T8고객병", QString());
    custom("99", "T8001", 4, "T8고객정", QString());

    // (shop, number, name, job, retired)
    const QList<QStringList> employees = {
        {"T8001", "1", "T8사원나", "영업", ""},         {"T8001", "2", "T8사원가", "알선", ""},
        {"T8001", "3", "T8사원다", "영업", "20240101"}, {"T8001", "5", "T8사원마", "영업", ""},
        {"T8001", "6", "T8사원바", "영업", ""},         {"T8002", "4", "T8사원라", "알선", ""},
    };
    for (const QStringList &r : employees) {
        // Resident numbers are "800101-100000" plus the employee number, encrypted, so employee 2
        // deciphers to 800101-1000002; licence numbers are L plus the number, as in L4.
        put(g, "TBL_JH_Employee",
            {{"ShopNo", r[0]},
             {"EmpNo", r[1].toInt()},
             {"GovNo", "80"},
             {"EmpName", r[2]},
             {"EmpJob", r[3]},
             {"RetireDay", r[4]},
             {"BirthDay", "19800101"},
             {"LicenseNo", u'L' + r[1]},
             {"JuminNo", EncryptText(QStringLiteral("800101-100000") + r[1])}});
    }
    // The latest card decides: 1 ends today, 2 in a month (an older card ended), 5 ended yesterday, 6 has no
    // end.
    const auto card = [&](int emp, int seq, const QString &end, const char *inDate) {
        put(g, "TBL_JH_LicenseLog",
            {{"ShopNo", "T8001"}, {"EmpNo", emp}, {"Seq", seq}, {"LiEndDay", end}, {"InDate", inDate}});
    };
    // Employee 3, retired, and 4, of T8002, get no cards. Under association 99 the expected list
    // is 2 and 1: an end day of today still counts, while yesterday or none does not.
    card(1, 1, serverDay(-10), "2024-01-01 00:00:00");
    card(1, 2, serverDay(0), "2024-02-01 00:00:00");
    card(2, 1, serverDay(30), "2024-01-01 00:00:00");
    card(2, 2, serverDay(-1), "2024-02-01 00:00:00");
    card(5, 1, serverDay(-1), "2024-01-01 00:00:00");
    card(6, 1, QString(), "2024-01-01 00:00:00");

    put(g, "TBL_JH_AccCustom",
        {{"ShopNo", "T8001"},
         {"CustName", s("T8거래처나")},
         {"ZipAddr", s("서울 중구")},
         {"Addr", s("1번지")}});
    put(g, "TBL_JH_AccCustom",
        {{"ShopNo", "T8001"},
         {"CustName", s("T8거래처가")},
         {"ZipAddr", s("서울 종로구")},
         {"Addr", s("2번지")},
         {"Tel", "02-000-0001"}});
    // Not in use and under T8002, so never listed.
    put(g, "TBL_JH_AccCustom", {{"ShopNo", "T8002"}, {"CustName", s("T8거래처다")}, {"UseYN", "N"}});
    m_custNo = TestDb::scalar(g, QStringLiteral("SELECT CustNo FROM TBL_JH_AccCustom WHERE CustName = :N"),
                              {{QStringLiteral("N"), QStringLiteral("T8거래처가")}})
                   .toString();

    put(g, "TBL_JH_AccCode", {{"AccNo", 8802}, {"AccName", s("T8계정가")}, {"AccDesc", s("회비")}});
    put(g, "TBL_JH_AccCode", {{"AccNo", 8801}, {"AccName", s("T8계정나")}, {"AccDesc", s("수수료")}});
    // 8803 is not in use and 8801 detail 3 is closed, so neither is listed; details are inserted
    // out of order for the sort to show.
    put(g, "TBL_JH_AccCode", {{"AccNo", 8803}, {"AccName", s("T8계정다")}, {"UseYN", "N"}});
    put(g, "TBL_JH_AccDetail", {{"AccNo", 8801}, {"DetailNo", 2}, {"DetailName", s("T8세부나")}});
    put(g, "TBL_JH_AccDetail", {{"AccNo", 8801}, {"DetailNo", 1}, {"DetailName", s("T8세부가")}});
    put(g, "TBL_JH_AccDetail", {{"AccNo", 8802}, {"DetailNo", 1}, {"DetailName", s("T8세부다")}});
    put(g, "TBL_JH_AccDetail",
        {{"AccNo", 8801}, {"DetailNo", 3}, {"DetailName", s("T8세부라")}, {"UseYN", "N"}});

    // Charges and payments: 8801/1 of January is settled, 8801/3 is no longer in use.
    const auto misu = [&](const char *month, int acc, int detail, int amount, const char *use) {
        put(g, "TBL_JH_AccMisu",
            {{"CustNo", m_custNo},
             {"InMonth", month},
             {"AccNo", acc},
             {"DetailNo", detail},
             {"InAmt", amount},
             {"UseYN", use}});
    };
    // 8801 detail 1 nets to zero (1000 - 1000) and 8801 detail 3 is closed, leaving two balances:
    // 12500 for 8801/2 and 300 for 8802/1.
    misu("202501", 8801, 1, 1000, "Y");
    misu("202501", 8801, 1, -1000, "Y");
    misu("202502", 8801, 2, 12500, "Y");
    misu("202501", 8802, 1, 300, "Y");
    misu("202503", 8801, 3, 99, "N");
}

void TestSeek::addCentralRows()
{
    SqlConnection &c = *m_central;
    const auto s = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    // The same complex number exists under associations 80 and 11 with different short names.
    put(c, "TBL_DanjiInfo", {{"GovNo", "80"}, {"DanjiNo", "T801"}, {"ShortName", s("T8중앙단지")}});
    put(c, "TBL_DanjiInfo", {{"GovNo", "11"}, {"DanjiNo", "T801"}, {"ShortName", s("T8경북단지")}});
    put(c, "TBL_ShopInfo",
        {{"GovNo", "80"},
         {"ShopNo", "T8101"},
         {"DanjiNo", "T801"},
         {"ShopName", s("T8중앙상사가")},
         {"Area", s("강남")}});
    put(c, "TBL_ShopInfo",
        {{"GovNo", "11"},
         {"ShopNo", "T8102"},
         {"DanjiNo", "T801"},
         {"ShopName", s("T8중앙상사나")},
         {"Area", s("경북")}});
    put(c, "TBL_ShopInfo",
        {{"GovNo", "80"},
         {"ShopNo", "T8103"},
         {"DanjiNo", "T801"},
         {"ShopName", s("T8중앙상사다")},
         {"Area", s("강북")}});
    // (association, shop, number, complex, name, licence end, retired)
    const QList<QStringList> employees = {
        {"80", "T8101", "1", "T801", "T8직원나", serverDay(5), ""},
        {"80", "T8101", "2", "T801", "T8직원가", serverDay(5), "20200101"},
        {"11", "T8102", "3", "T801", "T8직원다", serverDay(-1), ""},
        {"80", "T8103", "4", "T801", "T8직원라", serverDay(0), ""},
        {"80", "T8103", "5", "T809", "T8직원마", serverDay(5), ""},
    };
    for (const QStringList &r : employees) {
        put(c, "TBL_Employee",
            {{"GovNo", r[0]},
             {"ShopNo", r[1]},
             {"EmpNo", r[2].toInt()},
             {"DanjiNo", r[3]},
             {"EmpName", r[4]},
             {"LiEndDay", r[5]},
             {"RetireDay", r[6]},
             {"BirthDay", QStringLiteral("1970010") + r[2]}});
    }
    // Employees without a complex row: 7 in association 99, 8 in 80, and 9 retired; the 타상사 lookup
    // lists 8 and 7 among the others.
    put(c, "TBL_Employee_Imsi",
        {{"GovNo", "99"},
         {"ShopNo", "T8199"},
         {"EmpNo", 7},
         {"ShopName", s("T8임시상사")},
         {"EmpName", s("T8직원사")},
         {"BirthDay", "19700107"},
         {"RetireDay", ""}});
    put(c, "TBL_Employee_Imsi",
        {{"GovNo", "80"},
         {"ShopNo", "T8198"},
         {"EmpNo", 8},
         {"ShopName", s("T8가임시")},
         {"EmpName", s("T8직원아")},
         {"BirthDay", "19700108"}});
    put(c, "TBL_Employee_Imsi",
        {{"GovNo", "99"},
         {"ShopNo", "T8199"},
         {"EmpNo", 9},
         {"ShopName", s("T8임시상사")},
         {"EmpName", s("T8직원자")},
         {"RetireDay", "20240101"}});

    // Production ranges: T8C1 2010-2015, T8C2 2016 to next year, T8C3 1990-2012.
    put(c, "TBL_Car_Name",
        {{"CarCode", "T8C1"},
         {"CarName", s("T8광고차일")},
         {"MakerCode", "T8"},
         {"ClassCode", "1"},
         {"StartYear", "2010"},
         {"EndYear", "2015"}});
    put(c, "TBL_Car_Name",
        {{"CarCode", "T8C2"},
         {"CarName", s("T8광고차이")},
         {"MakerCode", "T8"},
         {"StartYear", "2016"},
         {"EndYear", ""}});
    put(c, "TBL_Car_Name",
        {{"CarCode", "T8C3"},
         {"CarName", s("T8광고차삼")},
         {"MakerCode", "T8"},
         {"StartYear", ""},
         {"EndYear", "2012"}});
    // Every model has its own NumCC, so the Numcc column shows which rows a car-name lookup kept.
    put(c, "TBL_Car_JesiModel",
        {{"JesiModelName", s("T8 쏘나 타")}, {"CarCode", "T8C1"}, {"CarKind", s("승용")}, {"NumCC", 2000}});
    put(c, "TBL_Car_JesiModel",
        {{"JesiModelName", s("T8쏘나타")}, {"CarCode", "T8C2"}, {"CarKind", s("승용")}, {"NumCC", 1999}});
    put(c, "TBL_Car_JesiModel",
        {{"JesiModelName", s("T8쏘나타 하이브리드")},
         {"CarCode", "T8C2"},
         {"CarKind", s("승용")},
         {"NumCC", 1998}});
    put(c, "TBL_Car_JesiModel",
        {{"JesiModelName", s("T8쏘나타")}, {"CarCode", "T8C3"}, {"CarKind", s("화물")}, {"NumCC", 1997}});
    // Names run opposite to codes, T8M2 being T8모델가, so a name sort lists T8M2 first.
    put(c, "TBL_Car_Model", {{"ModelCode", "T8M1"}, {"ModelName", s("T8모델나")}, {"CarCode", "T8C1"}});
    put(c, "TBL_Car_Model", {{"ModelCode", "T8M2"}, {"ModelName", s("T8모델가")}, {"CarCode", "T8C1"}});
    put(c, "TBL_Car_Model", {{"ModelCode", "T8M3"}, {"ModelName", s("T8모델다")}, {"CarCode", "T8C2"}});
    // T8G1 is named 가 and T8G2 나, so code and name order agree; T8M2 has no grades.
    put(c, "TBL_Car_Grade", {{"GradeCode", "T8G2"}, {"GradeName", s("T8등급나")}, {"ModelCode", "T8M1"}});
    put(c, "TBL_Car_Grade", {{"GradeCode", "T8G1"}, {"GradeName", s("T8등급가")}, {"ModelCode", "T8M1"}});
}

// TM is the timer the dialog uses to decide, once shown, whether it closes by itself: nothing
// found or one row picked. Within 3 seconds the helper waits until the dialog has closed or the
// timer has stopped, acts only on this dialog, and then presses BtnExit if it is still open.
// exec()'s result is returned: mrOk, mrAbort, or mrCancel after the exit button.
int TestSeek::run(TFrmSeek &seek, const std::function<void(TFrmSeek &)> &action)
{
    const QTimer *decision = seek.findChild<QTimer *>(QStringLiteral("TM"));
    ModalHelper helper([&](QWidget *modal) {
        // Shown, the window decides once whether it closes by itself (nothing found, one row picked).
        QTRY_VERIFY_WITH_TIMEOUT(!seek.isVisible() || !decision->isActive(), 3000);
        if (modal != &seek || !seek.isVisible())
            return;
        if (action)
            action(seek);
        if (seek.isVisible())
            QTest::mouseClick(seek.findChild<QPushButton *>(QStringLiteral("BtnExit")), Qt::LeftButton);
    });
    return seek.exec();
}

// Row 0 is the header, so data starts at row 1. A missing field yields one marker entry naming it,
// which makes a failed comparison show the cause. Column 0 cannot be read this way, since
// getSeekCol returns 0 for a missing field.
QStringList TestSeek::column(const TFrmSeek &seek, const QString &field) const
{
    QStringList out;
    const int col = seek.getSeekCol(field);
    if (col == 0)
        return {QStringLiteral("<no column %1>").arg(field)};
    for (int row = 1; row < seek.SGGrid()->rowCount(); ++row)
        out << seek.SGGrid()->cells(col, row);
    return out;
}

void TestSeek::lookups_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("etc");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("danji");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("field");
    // Results: mrAbort when nothing is found, mrOk when one row picks itself, mrCancel when the
    // list stays open and run() presses exit.
    QTest::addColumn<QStringList>("expected"); // in this order; "?" first: any order
    QTest::addColumn<int>("result");

    const QStringList none;
    // Rows built here leave complex, branch, state and excluded numbers empty; the shop rows
    // further down fill them.
    const auto row = [&](const char *tag, const char *caption, const char *gov, const char *name,
                         const char *etc, const char *no, const char *field, const QStringList &expected,
                         int result) {
        QTest::newRow(tag) << QString::fromUtf8(caption) << QString::fromUtf8(gov) << QString::fromUtf8(name)
                           << QString::fromUtf8(etc) << QString::fromUtf8(no) << QString() << QString()
                           << QString() << none << QString::fromUtf8(field) << expected << result;
    };
    // clang-format off
    row("단지검색: in use, by short name", "단지검색", "80", "T8단", "", "", "DanjiNo", {"T802", "T801"}, mrCancel);
    row("단지검색: one complex picks itself", "단지검색", "80", "T8단A", "", "", "DanjiNo", {"T802"}, mrOk);
    row("단지검색: complex not in use", "단지검색", "80", "T8단C", "", "", "DanjiNo", {}, mrAbort);
    row("지부검색: by name", "지부검색", "80", "T8지부", "", "", "GovSubNo", {"T82", "T81"}, mrCancel);
    row("상사조회: by state, area, name", "상사조회", "80", "T8상사", "", "", "ShopNo",
        {"T8001", "T8002", "T8005", "T8007", "T8004", "T8003", "T8006"}, mrCancel);
    row("상사조회: State column shows State", "상사조회", "80", "T8상사다", "", "", "State", {"휴업"}, mrOk);
    // Year 2018 falls only in T8C2's 2016-onward range, giving its two models, 1999 and 1998.
    row("등록증차명조회: year in one range", "등록증차명조회", "80", "T8쏘나타", "2018", "", "Numcc",
        {"1999", "1998"}, mrCancel);
    // The surrounding spaces of the year are trimmed. 2011 is within T8C1 and T8C3; T8C3's exact
    // name comes first (1997), then T8C1's, which matches once spaces are removed (2000).
    row("등록증차명조회: exact name first, then without spaces", "등록증차명조회", "80", "T8쏘나타", " 2011 ", "",
        "Numcc", {"1997", "2000"}, mrCancel);
    row("등록증차명조회: year outside every range falls back", "등록증차명조회", "80", "T8쏘나타", "1980", "", "Numcc",
        {"1999", "1997", "2000", "1998"}, mrCancel);
    row("등록증차명조회: no year, spaces in the search", "등록증차명조회", "80", "T8쏘 나타", "", "", "Numcc",
        {"1999", "2000", "1997", "1998"}, mrCancel);
    row("세부모델조회: models of the car", "세부모델조회", "80", "T8C1", "", "", "ModelCode", {"T8M2", "T8M1"}, mrCancel);
    row("세부모델조회: central, one row stays open", "세부모델조회", "80", "T8C2", "", "", "ModelCode", {"T8M3"}, mrCancel);
    row("세부모델조회: unknown car", "세부모델조회", "80", "T8C9", "", "", "ModelCode", {}, mrAbort);
    row("모델등급조회: grades by code", "모델등급조회", "80", "T8M1", "", "", "GradeCode", {"T8G1", "T8G2"}, mrCancel);
    row("모델등급조회: model without grades", "모델등급조회", "80", "T8M2", "", "", "ModelName", {"T8모델가"}, mrCancel);
    row("고객조회: this association and dealer", "고객조회", "80", "T8고객", "", "", "CustomNo", {"?", "1", "2"}, mrCancel);
    row("고객조회: one customer stays open", "고객조회", "80", "T8고객갑", "", "", "CustomNo", {"1"}, mrCancel);
    row("사원전체조회: own association first", "사원전체조회", "80", "T8직원", "", "", "EmpNo", {"1", "4", "3"}, mrCancel);
    // For association 11, employee 3 drops out because its licence ended yesterday, while 4's,
    // ending today, still counts.
    row("사원전체조회: 11 lists valid licences only", "사원전체조회", "11", "T8직원", "", "", "EmpNo", {"1", "4"}, mrCancel);
    row("사원조회: current dealer, not retired", "사원조회", "80", "T8사원", "", "", "EmpNo", {"2", "1", "5", "6"}, mrCancel);
    // The number field holds a quoted list of dealers; with job 알선 only 2 of T8001 and 4 of T8002
    // match.
    row("사원조회: dealer list and job", "사원조회", "80", "T8사원", "알선", "'T8001', 'T8002'", "EmpNo", {"2", "4"}, mrCancel);
    row("사원조회: 99 by the latest card", "사원조회", "99", "T8사원", "", "", "EmpNo", {"2", "1"}, mrCancel);
    row("사원조회: one employee picks itself", "사원조회", "80", "", "알선", "T8002", "LicenseNo", {"L4"}, mrOk);
    row("거래처조회: in use, by name", "거래처조회", "80", "T8거래처", "", "", "CustName", {"T8거래처가", "T8거래처나"}, mrCancel);
    row("거래처조회: address under 우편주소", "거래처조회", "80", "T8거래처가", "", "", "Addr", {"서울 종로구 2번지"}, mrOk);
    row("계정과목조회: in use, by number", "계정과목조회", "80", "T8계정", "", "", "AccNo", {"8801", "8802"}, mrCancel);
    row("계정세부항목조회: all accounts", "계정세부항목조회", "80", "T8세부", "", "", "DetailName", {"T8세부가", "T8세부나", "T8세부다"}, mrCancel);
    row("계정세부항목조회: one account", "계정세부항목조회", "80", "T8세부", "", "8802", "DetailName", {"T8세부다"}, mrOk);
    row("차주사원조회: retired included", "차주사원조회", "80", "T8사원", "", "", "EmpNo", {"2", "1", "3", "5", "6"}, mrCancel);
    row("차주사원조회: one employee stays open", "차주사원조회", "80", "T8사원다", "", "", "RetireDay", {"20240101"}, mrCancel);
    row("판매사원조회: 자상사", "판매사원조회", "80", "T8사원", "자상사", "", "EmpNo", {"2", "1", "3", "5", "6"}, mrCancel);
    row("판매사원조회: 자상사, one stays open", "판매사원조회", "80", "T8사원가", "자상사", "", "EmpNo", {"2"}, mrCancel);
    row("판매사원조회: 타상사, own association first", "판매사원조회", "80", "T8직원", "타상사", "", "EmpNo", {"8", "1", "4", "5", "7"}, mrCancel);
    row("판매사원조회: 타상사, Jumin is the birth day", "판매사원조회", "80", "T8직원사", "타상사", "", "Jumin", {"19700107"}, mrCancel);
    // Typed quote and OR text are matched as part of the name, so nothing is found.
    row("typed SQL text is a value", "상사검색", "80", "T8' OR '1'='1", "", "", "ShopNo", {}, mrAbort);
    row("a quote in the name matches itself", "상사검색", "80", "T8상사'큐", "", "", "ShopNo", {"T8007"}, mrOk);
    // clang-format on

    const auto shop = [&](const char *tag, const char *name, const char *danji, const char *branch,
                          const char *state, const QStringList &excluded, const QStringList &expected,
                          int result) {
        QTest::newRow(tag) << QStringLiteral("상사검색") << QStringLiteral("80") << QString::fromUtf8(name)
                           << QString() << QString() << QString::fromUtf8(danji) << QString::fromUtf8(branch)
                           << QString::fromUtf8(state) << excluded << QStringLiteral("ShopNo") << expected
                           << result;
    };
    shop("상사검색: by state length, state, area, complex, name", "T8상사", "", "", "", {},
         {"T8002", "T8001", "T8005", "T8007", "T8004", "T8003", "T8006"}, mrCancel);
    shop("상사검색: dealers in business", "T8상사", "", "", "영업", {}, {"T8002", "T8001", "T8005", "T8007"},
         mrCancel);
    // Complex T801 and state 영업 leave T8001 and T8005; excluding T8005 leaves one, which picks
    // itself. T8999, which does not exist, does no harm.
    shop("상사검색: complex, in business, excluded numbers", "T8상사", "T801", "", "영업", {"T8005", "T8999"},
         {"T8001"}, mrOk);
    shop("상사검색: branch", "T8상사", "", "T82", "", {}, {"T8002"}, mrOk);
    shop("상사검색: nothing found", "T8상사없음", "", "", "", {}, {}, mrAbort);
}

void TestSeek::lookups()
{
    QFETCH(QString, caption);
    QFETCH(QString, govNo);
    QFETCH(QString, name);
    QFETCH(QString, etc);
    QFETCH(QString, no);
    QFETCH(QString, danji);
    QFETCH(QString, branch);
    QFETCH(QString, state);
    QFETCH(QStringList, excluded);
    QFETCH(QString, field);
    QFETCH(QStringList, expected);
    QFETCH(int, result);

    // The association goes on the dealer handed to the dialog.
    TestDealer::dealer().govNo = govNo;
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(caption);
    seek.SeekName()->setText(name);
    seek.SeekEtc()->setText(etc);
    seek.SeekNo()->setText(no);
    seek.ssDanjiNo = danji;
    seek.ssBranchNo = branch;
    seek.SeekShopCondition.State = state;
    seek.SeekShopCondition.ExcludedShopNos = excluded;

    QCOMPARE(run(seek), result);
    if (result == mrAbort) {
        // Nothing found still leaves two rows, the header and one empty row.
        QCOMPARE(seek.SGGrid()->rowCount(), 2);
        return;
    }
    QStringList found = column(seek, field);
    // "?" marks an order the lookup does not fix, so both lists are sorted before comparing.
    if (!expected.isEmpty() && expected.first() == u"?") {
        expected.removeFirst();
        expected.sort();
        found.sort();
    }
    QCOMPARE(found, expected);
    // A row that picked itself is row 1, the first data row.
    if (result == mrOk)
        QCOMPARE(seek.SGGrid()->row(), 1);
}

void TestSeek::picks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("확인") << "button";
    QTest::newRow("Enter in the grid") << "enter";
    QTest::newRow("double click") << "double";
    QTest::newRow("취소") << "cancel";
}

void TestSeek::picks()
{
    QFETCH(QString, how);
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("상사검색"));
    seek.SeekName()->setText(QStringLiteral("T8상사"));
    const int result = run(seek, [&](TFrmSeek &s) {
        StringGrid *grid = s.SGGrid();
        // Row 4 in 상사검색 order (T8002, T8001, T8005, T8007) is T8007.
        grid->setRow(4);
        if (how == u"button") {
            QTest::mouseClick(s.findChild<QPushButton *>(QStringLiteral("BtnApply")), Qt::LeftButton);
        } else if (how == u"enter") {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == u"double") {
            const QPoint at = grid->cellRect(s.getSeekCol(QStringLiteral("ShopName")), 4).center();
            // A view takes a double click only on the cell the press went to.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
    });
    // Cancel returns mrCancel but leaves the chosen row in place, so the cell checks below hold
    // for all four ways.
    QCOMPARE(result, how == u"cancel" ? mrCancel : mrOk);
    QCOMPARE(seek.SGGrid()->row(), 4);
    QCOMPARE(seek.SGGrid()->cells(seek.getSeekCol(QStringLiteral("ShopNo")), 4), QStringLiteral("T8007"));
    QCOMPARE(seek.SGGrid()->cells(seek.getSeekCol(QStringLiteral("ShopName")), 4),
             QStringLiteral("T8상사'큐"));
    // Field names are matched with case; an unknown name also gives 0.
    QCOMPARE(seek.getSeekCol(QStringLiteral("shopno")), 0);
    QCOMPARE(seek.getSeekCol(QStringLiteral("NoSuchField")), 0);
}

void TestSeek::unknownCaptionFindsNothing()
{
    // An earlier lookup leaves rows in the shared query; an unknown caption must not pick them up.
    DM->QryGov.setSql(QStringLiteral("SELECT 1 AS One"));
    DM->QryGov.open();
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("없는조회"));
    seek.SeekName()->setText(QStringLiteral("T8상사"));
    // Nothing is shown, and no column is built from the leftover query.
    QCOMPARE(run(seek), mrAbort);
    QCOMPARE(seek.getSeekCol(QStringLiteral("One")), 0);
}

void TestSeek::juminDeciphered_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("etc");
    QTest::addColumn<QString>("jumin");
    QTest::newRow("고객조회") << "고객조회"
                              << "T8고객갑"
                              << ""
                              << "800101-1234567";
    QTest::newRow("차주사원조회") << "차주사원조회"
                                  << "T8사원가"
                                  << ""
                                  << "800101-1000002";
    QTest::newRow("판매사원조회 자상사") << "판매사원조회"
                                         << "T8사원가"
                                         << "자상사"
                                         << "800101-1000002";
}

void TestSeek::juminDeciphered()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, etc);
    QFETCH(QString, jumin);
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(caption);
    seek.SeekName()->setText(name);
    seek.SeekEtc()->setText(etc);
    QCOMPARE(run(seek), mrCancel);
    QCOMPARE(column(seek, QStringLiteral("JuminNo")), QStringList{jumin});
    // Row 0 holds the header text.
    QCOMPARE(seek.SGGrid()->cells(seek.getSeekCol(QStringLiteral("JuminNo")), 0), QStringLiteral("주민번호"));
    // The cell holds the whole number for the caller; the list shows it masked.
    const QStringList drawn = DrawnTexts(seek.SGGrid());
    QVERIFY2(drawn.contains(jumin.left(8) + QStringLiteral("******")),
             qPrintable(drawn.join(QLatin1Char('|'))));
    QVERIFY(!drawn.contains(jumin));
}

void TestSeek::saleEmpColumns()
{
    // With 자상사, ShopName and ShopNo columns carry the own dealer, T8001, and the deciphered
    // JuminNo.
    TFrmSeek own(TestDealer::dealer());
    own.setWindowTitle(QStringLiteral("판매사원조회"));
    own.SeekName()->setText(QStringLiteral("T8사원가"));
    own.SeekEtc()->setText(QStringLiteral("자상사"));
    QCOMPARE(run(own), mrCancel);
    const StringGrid *grid = own.SGGrid();
    const int shopName = own.getSeekCol(QStringLiteral("ShopName"));
    const int shopNo = own.getSeekCol(QStringLiteral("ShopNo"));
    QCOMPARE(grid->cells(shopName, 0), QStringLiteral("상사명"));
    QCOMPARE(grid->cells(shopName, 1), QStringLiteral("T8상사가"));
    QCOMPARE(grid->cells(shopNo, 0), QStringLiteral("상사번호"));
    QCOMPARE(grid->cells(shopNo, 1), QStringLiteral("T8001"));
    QCOMPARE(grid->cells(own.getSeekCol(QStringLiteral("JuminNo")), 1), QStringLiteral("800101-1000002"));

    TFrmSeek other(TestDealer::dealer());
    other.setWindowTitle(QStringLiteral("판매사원조회"));
    other.SeekName()->setText(QStringLiteral("T8직원"));
    other.SeekEtc()->setText(QStringLiteral("타상사"));
    QCOMPARE(run(other), mrCancel);
    // For 타상사 the EmpNo order is 8, 1, 4, 5, 7, so column 0, reading 1 on row 1 and 5 on row 5, is
    // not EmpNo. Here the birth day goes under Jumin in column 6 and no JuminNo column exists.
    QCOMPARE(other.SGGrid()->cells(0, 1), QStringLiteral("1"));
    QCOMPARE(other.SGGrid()->cells(0, 5), QStringLiteral("5"));
    QCOMPARE(other.getSeekCol(QStringLiteral("JuminNo")), 0);
    QCOMPARE(other.getSeekCol(QStringLiteral("Jumin")), 6);
}

void TestSeek::misuFillsFromColumnZero()
{
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("거래처미수금조회"));
    seek.SeekNo()->setText(m_custNo);
    QCOMPARE(run(seek), mrCancel);
    const StringGrid *grid = seek.SGGrid();
    // Header plus two balances: 8801/1 nets to zero and 8801/3 is closed.
    QCOMPARE(grid->rowCount(), 3);
    // Column 0 is filled with an empty cell on data rows.
    QCOMPARE(grid->cells(0, 1), QString());
    QCOMPARE(column(seek, QStringLiteral("AccNo")), (QStringList{"8801", "8802"}));
    QCOMPARE(column(seek, QStringLiteral("DetailName")), (QStringList{"T8세부나", "T8세부다"}));
    QCOMPARE(column(seek, QStringLiteral("MisuAmt")).value(0).toDouble(), 12500.0);
    QCOMPARE(column(seek, QStringLiteral("InMonth")), (QStringList{"202502", "202501"}));
}

void TestSeek::secondLookupDefinesColumnsAnew()
{
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("고객조회"));
    seek.SeekName()->setText(QStringLiteral("T8고객"));
    // The same dialog object is reused for both lookups.
    QCOMPARE(run(seek), mrCancel);
    QCOMPARE(seek.SGGrid()->colCount(), 12);
    QVERIFY(seek.getSeekCol(QStringLiteral("Hand")) > 0);

    seek.setWindowTitle(QStringLiteral("지부검색"));
    seek.SeekName()->setText(QStringLiteral("T8지부"));
    QCOMPARE(run(seek), mrCancel);
    // The second lookup sets its own width and column count, and drops columns the first one had,
    // such as Hand and JuminNo.
    QCOMPARE(seek.width(), 335);
    QCOMPARE(seek.SGGrid()->colCount(), 4);
    const int last = seek.SGGrid()->colCount() - 1;
    // The last column is a 16 px filler with an empty header.
    QCOMPARE(seek.SGGrid()->colWidths(last), 16);
    QCOMPARE(seek.SGGrid()->cells(last, 0), QString());
    QCOMPARE(seek.getSeekCol(QStringLiteral("Hand")), 0);
    QCOMPARE(seek.getSeekCol(QStringLiteral("JuminNo")), 0);
    QCOMPARE(seek.getSeekCol(QStringLiteral("GovSubNo")), 2);
}

void TestSeek::closedDealersInRedAndHighlightedRow()
{
    // A pixel counts as red above 180 red with green and blue below 80.
    const auto redPixels = [](const QImage &image, const QRect &rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        }
        return count;
    };
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("상사검색"));
    seek.SeekName()->setText(QStringLiteral("T8상사"));
    const QColor infoBk = seek.palette().color(QPalette::ToolTipBase);
    QImage before;
    QImage after;
    QStringList names;
    // Both grabs happen inside the action, while the dialog is still open; processEvents lets the
    // grid repaint after the row changes and before the second grab.
    run(seek, [&](TFrmSeek &s) {
        StringGrid *grid = s.SGGrid();
        before = grid->viewport()->grab().toImage();
        grid->setRow(2);
        QCoreApplication::processEvents();
        after = grid->viewport()->grab().toImage();
        names = column(s, QStringLiteral("State"));
    });
    // The state column puts 폐업, 휴업 and 양도양수 on rows 5 to 7, the only rows expected to have red
    // text.
    QCOMPARE(names, (QStringList{"영업", "영업", "영업", "영업", "폐업", "휴업", "양도양수"}));
    QVERIFY(!before.isNull());
    const StringGrid *grid = seek.SGGrid();
    const int nameCol = seek.getSeekCol(QStringLiteral("ShopName"));
    for (int row = 1; row <= 7; ++row) {
        const bool closed = row >= 5;
        QCOMPARE(redPixels(before, grid->cellRect(nameCol, row)) > 0, closed);
    }
    const QPoint corner = grid->cellRect(nameCol, 1).topLeft() + QPoint(2, 2);
    const QPoint corner2 = grid->cellRect(nameCol, 2).topLeft() + QPoint(2, 2);
    // The current row's background is the tooltip base colour and other rows are white; moving to
    // row 2 swaps the two.
    QCOMPARE(before.pixelColor(corner), infoBk);
    QCOMPARE(before.pixelColor(corner2), QColor(Qt::white));
    QCOMPARE(after.pixelColor(corner), QColor(Qt::white));
    QCOMPARE(after.pixelColor(corner2), infoBk);
}

void TestSeek::databaseErrorReachesCaller()
{
    // A server that refuses the connection.
    SqlConnectParams params = DM->FDGov.params();
    // Port 1 refuses the connection. The connection is closed first so the next open uses the new
    // parameters.
    params.port = 1;
    DM->FDGov.close();
    DM->FDGov.setParams(params);
    TFrmSeek seek(TestDealer::dealer());
    seek.setWindowTitle(QStringLiteral("지부검색"));
    // The SqlError leaves exec() and reaches the caller, and the dialog is not left showing.
    QVERIFY_THROWS_EXCEPTION(SqlError, seek.exec());
    QVERIFY(!seek.isVisible());
}

void TestSeek::licenceFollowsTheDealerGiven_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("term");
    QTest::newRow("사원전체조회 11") << "사원전체조회"
                                     << "11"
                                     << " AND C.LiEndDay >= ";
    QTest::newRow("사원전체조회 99") << "사원전체조회"
                                     << "99"
                                     << " AND C.LiEndDay >= ";
    QTest::newRow("사원조회 11") << "사원조회"
                                 << "11"
                                 << "TBL_JH_LicenseLog";
    QTest::newRow("사원조회 99") << "사원조회"
                                 << "99"
                                 << "TBL_JH_LicenseLog";
}

// Associations 11 and 99 list licensed employees only: the dealer passed decides, not the context.
void TestSeek::licenceFollowsTheDealerGiven()
{
    QFETCH(QString, caption);
    QFETCH(QString, gov);
    QFETCH(QString, term);
    // The SQL is only prepared from the lookup spec, never run.
    const LookupSpec *spec = FindLookupSpec(caption);
    QVERIFY(spec);
    const TSeekShopCondition noCondition;
    const auto sql = [&](const Dealer &dealer) {
        // The criteria carry the dealer, so only that dealer's association can change the SQL.
        const SeekCriteria criteria{{}, {}, {}, {}, {}, noCondition, dealer};
        return spec->Prepare(DM->QryGov, DM->QryData, criteria).sql();
    };
    Dealer dealer = TestDealer::dealer();
    // The logged-in dealer must be in neither association, or the absence check would prove
    // nothing.
    QVERIFY(dealer.govNo != QLatin1String("11") && dealer.govNo != QLatin1String("99"));
    QVERIFY(!sql(dealer).contains(term));
    dealer.govNo = gov;
    QVERIFY(sql(dealer).contains(term));
}

QTEST_MAIN(TestSeek)
#include "tst_seek.moc"
