/*
 * Drives the dealer and staff search window through the main window against a test association
 * database and a central registry. initTestCase seeds dealers, staff, card log rows and area codes
 * once and deletes leftovers first. Before each test, init resets the context and logs in as
 * dealer M811 of the test city. Each test opens the window, fills inputs, clicks a search button
 * and reads the grid and the count box. cleanup closes the child forms, and cleanupTestCase
 * deletes the seeded rows and the data module.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "master/UShopEmpSeek.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/StringGrid.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The other dealers and staff window against the test server: both searches, in the own association
// and in the central registry.
class TestShopEmpSeek : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void searches_data();
    void searches();
    void missingInputs_data();
    void missingInputs();
    void cardExpiryColumnAndColour_data();
    void cardExpiryColumnAndColour();
    void cancelClearsAndSearchesAll();

private:
    TFrmShopEmpSeek *open();
    QStringList column(int col) const;
    void setText(const char *name, const QString &value);
    void removeRows();

    // As a LIKE pattern, this matches every shop number seeded here, M811 through M818.
    RecordWindowFixture m_fx{{.like = QStringLiteral("M81_")}};
    MainWindowFixture m_main;
    TFrmShopEmpSeek *m_form = nullptr;
};

namespace {
const QString kShop = QStringLiteral("M811");
const QString kCity = QStringLiteral("시험시");
} // namespace

void TestShopEmpSeek::initTestCase()
{
    QString why;
    // The whole case is skipped, not failed, when either the association or the central database
    // cannot be reached.
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    registerMasterWindows();
    // Leftover rows are cleared before seeding so the fixed keys below do not collide with them.
    removeRows();
    // Card expiry ten days ahead, in yyyyMMdd, so it falls inside the window's expiry warning in
    // cardExpiryColumnAndColour.
    const QString card = Clock::today().addDays(10).toString(QStringLiteral("yyyyMMdd"));
    // Dealers: own, in business (two areas), closed.
    for (const auto &[shop, name, state, area] : {std::tuple{"M811", "시험자기상사", "영업", "강서구"},
                                                  std::tuple{"M812", "시험가람상사", "영업", "강서구"},
                                                  std::tuple{"M813", "시험나래상사", "폐업", "강서구"},
                                                  std::tuple{"M814", "시험다솜상사", "영업", "양천구"}})
        TestDb::exec(*m_fx.admin,
                     QStringLiteral(
                         "INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, State, City, Area, TopName, "
                         "ZipAddr, Addr) VALUES (:S, '80', :N, :St, :C, :A, '홍대표', '서울', '1층')"),
                     {{QStringLiteral("S"), QString::fromLatin1(shop)},
                      {QStringLiteral("N"), QString::fromUtf8(name)},
                      {QStringLiteral("St"), QString::fromUtf8(state)},
                      {QStringLiteral("C"), kCity},
                      {QStringLiteral("A"), QString::fromUtf8(area)}});
    // M812 gets a second, retired employee, and M813 is the closed dealer. An empty retire text is
    // bound as NULL rather than as an empty string.
    for (const auto &[shop, no, name, mobile, retire] :
         {std::tuple{"M811", 1, "시험자기", "010-0000-1234", ""},
          std::tuple{"M812", 1, "시험가람", "010-1111-1234", ""},
          std::tuple{"M812", 2, "시험퇴직", "010-1111-1234", "20240101"},
          std::tuple{"M813", 1, "시험폐업", "010-3333-1234", ""},
          std::tuple{"M814", 1, "시험다솜", "010-2222-5678", ""}})
        TestDb::exec(*m_fx.admin,
                     QStringLiteral(
                         "INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, MobileNum, LicenseNo, "
                         "RetireDay) VALUES (:S, :E, '80', :N, :M, CONCAT('LIC-', :S, '-', :E), :R)"),
                     {{QStringLiteral("S"), QString::fromLatin1(shop)},
                      {QStringLiteral("E"), no},
                      {QStringLiteral("N"), QString::fromUtf8(name)},
                      {QStringLiteral("M"), QString::fromLatin1(mobile)},
                      {QStringLiteral("R"), *retire ? QVariant(QString::fromLatin1(retire)) : QVariant()}});
    // Names holding the characters LIKE treats as wildcards, in an area of their own.
    for (const auto &[shop, mark] :
         {std::pair{"M816", "%"}, std::pair{"M817", "_"}, std::pair{"M818", "\\"}}) {
        // Each mark is one of %, _ or backslash, placed mid-word in the dealer, owner, staff and
        // card values so a search for the bare mark only matches if it is taken literally.
        const QString m = QLatin1String(mark);
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, State, City, Area, "
                           "TopName) VALUES (:S, '80', :N, '영업', :C, '구로구', :T)"),
            {{QStringLiteral("S"), QString::fromLatin1(shop)},
             {QStringLiteral("N"), QStringLiteral("백") + m + QStringLiteral("분율상사")},
             {QStringLiteral("C"), kCity},
             {QStringLiteral("T"), QStringLiteral("남") + m + QStringLiteral("궁")}});
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("INSERT INTO TBL_JH_Employee (ShopNo, EmpNo, GovNo, EmpName, MobileNum, "
                                    "LicenseNo) VALUES (:S, 1, '80', :N, '010-7777-0000', :L)"),
                     {{QStringLiteral("S"), QString::fromLatin1(shop)},
                      {QStringLiteral("N"), QStringLiteral("가") + m + QStringLiteral("람")},
                      {QStringLiteral("L"), QStringLiteral("L") + m + QStringLiteral("9")}});
    }
    // Employee 1 of M812 has two card log rows, one far in the future and one at the near date.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, LiEndDay) VALUES ('M812', 1, 1, "
                       "'20990101'), ('M812', 1, 2, :L)"),
        {{QStringLiteral("L"), card}});
    // The central registry: dealer M812 of association 80 and M815 of association 11.
    TestDb::exec(
        *m_fx.central,
        QStringLiteral("INSERT INTO TBL_ShopInfo (GovNo, ShopNo, ShopName, State, City, Area) VALUES "
                       "('80', 'M812', '시험가람상사', '영업', :C, '강서구'), "
                       "('11', 'M815', '시험라온상사', '영업', '청림', '북구'), "
                       "('11', 'M811', '시험자기상사', '영업', '청림', '북구')"),
        {{QStringLiteral("C"), kCity}});
    // The only central employee, whose card expires on the near date, is the row the expiry colour
    // test reads.
    TestDb::exec(
        *m_fx.central,
        QStringLiteral("INSERT INTO TBL_Employee (GovNo, ShopNo, EmpNo, EmpName, MobileNum, LiEndDay) VALUES "
                       "('11', 'M815', 1, '시험라온', '010-5555-1234', :L)"),
        {{QStringLiteral("L"), card}});
    // Two codes belong to the test city and MT3 to another, so the area box of a test-city dealer
    // should list exactly two.
    TestDb::exec(
        *m_fx.central,
        QStringLiteral("INSERT INTO TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName) "
                       "VALUES ('002', 0, 'MT1', '양천구', :C), ('002', 0, 'MT2', '강서구', :C), "
                       "('002', 0, 'MT3', '북구', '다른시험시')"),
        {{QStringLiteral("C"), kCity}});
}

void TestShopEmpSeek::removeRows()
{
    m_fx.removeRows();
    // The area codes carry no shop number, so they are removed by their own MT_ code pattern.
    TestDb::exec(*m_fx.central, QStringLiteral("DELETE FROM TBL_CommonCode WHERE CodeNo LIKE 'MT_'"));
}

void TestShopEmpSeek::init()
{
    // The city must be set before login so the window filters areas and searches by it.
    ResetContext();
    TestDealer::dealer().city = kCity;
    QVERIFY(TestDealer::login({.shop = kShop, .keepModule = true}));
}

void TestShopEmpSeek::cleanup()
{
    // Dropped first because closing the child forms destroys the window it points to.
    m_form = nullptr;
    if (m_main)
        m_main->CloseChildForms();
    m_main.reset();
}

void TestShopEmpSeek::cleanupTestCase()
{
    if (m_fx.admin)
        removeRows();
    // The data module is shared by all tests, so it is freed only once at the end.
    delete DM;
    DM = nullptr;
}

TFrmShopEmpSeek *TestShopEmpSeek::open()
{
    m_main.show();
    // The window is opened by its menu command, as a user would, not constructed directly.
    m_form = m_main.openByCommand<TFrmShopEmpSeek>("N14");
    return m_form;
}

// Row 0 holds the column titles, and empty cells are skipped, so a grid with only a blank data row
// yields an empty list.
QStringList TestShopEmpSeek::column(int col) const
{
    QStringList out;
    for (int r = 1; r < m_form->SGGrid()->rowCount(); ++r)
        if (!m_form->SGGrid()->cells(col, r).isEmpty())
            out << m_form->SGGrid()->cells(col, r);
    return out;
}

void TestShopEmpSeek::setText(const char *name, const QString &value)
{
    // Inputs are found by object name, so the names passed in must match the window's widgets.
    auto *edit = m_form->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->setText(value);
}

void TestShopEmpSeek::searches_data()
{
    QTest::addColumn<bool>("dealers");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected"); // dealer names, or employee names
    // The own dealer M811 and the closed M813 are expected to be left out.
    QTest::newRow("dealers of the association") << true << true << "ShopName"
                                                << "시험" << QStringList{"시험가람상사", "시험다솜상사"};
    // The central row M811 of association 11 is expected to be left out as well.
    QTest::newRow("dealers of all associations") << true << false << "ShopName"
                                                 << "시험" << QStringList{"시험가람상사", "시험라온상사"};
    QTest::newRow("dealers by area only") << true << true << "Area"
                                          << "양천구" << QStringList{"시험다솜상사"};
    QTest::newRow("dealers by owner") << true << true << "TopName"
                                      << "홍대" << QStringList{"시험가람상사", "시험다솜상사"};
    // 010-0000-1234 belongs to the own dealer, the retired employee and the closed dealer's staff
    // are excluded, and 시험다솜 ends in 5678, which leaves one name.
    QTest::newRow("staff by the last four digits") << false << true << "MobileNum"
                                                   << "1234" << QStringList{"시험가람"};
    // The mobile search is expected to need all four last digits, so a three-digit suffix finds
    // nothing.
    QTest::newRow("three digits find none") << false << true << "MobileNum"
                                            << "234" << QStringList{};
    QTest::newRow("staff of all associations") << false << false << "MobileNum"
                                               << "1234" << QStringList{"시험라온"};
    QTest::newRow("staff by area only") << false << true << "Area"
                                        << "강서구" << QStringList{"시험가람"};
    // M814 matches inside the stored card number LIC-M814-1.
    QTest::newRow("staff by card number") << false << true << "LicenseNo"
                                          << "M814" << QStringList{"시험다솜"};
    // The quote and comment marks must be compared as text, matching no name.
    QTest::newRow("a quote is a value") << false << true << "EmpName"
                                        << "' OR 1=1 -- " << QStringList{};
    // "%", "_" and "\\" typed find the names that hold them, and only those.
    for (const auto &[mark, shop, staff] :
         {std::tuple{"%", "백%분율상사", "가%람"}, std::tuple{"_", "백_분율상사", "가_람"},
          std::tuple{"\\", "백\\분율상사", "가\\람"}}) {
        const QString m = QString::fromLatin1(mark);
        QTest::addRow("dealer name %s", mark) << true << true << "ShopName" << m << QStringList{shop};
        QTest::addRow("owner %s", mark) << true << true << "TopName" << m << QStringList{shop};
        QTest::addRow("staff name %s", mark) << false << true << "EmpName" << m << QStringList{staff};
        QTest::addRow("card number %s", mark) << false << true << "LicenseNo" << m << QStringList{staff};
    }
}

void TestShopEmpSeek::searches()
{
    QFETCH(bool, dealers);
    QFETCH(bool, own);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    QVERIFY(open());
    m_form->findChild<CheckBox *>(QStringLiteral("CBMyGov"))->setChecked(own);
    // Area is a combo box and is chosen by its text. An index of -1 means the area was not loaded.
    if (field == QLatin1String("Area")) {
        auto *area = m_form->findChild<ComboBox *>(QStringLiteral("Area"));
        area->setCurrentIndex(area->findText(value));
        QVERIFY(area->currentIndex() >= 0);
    } else {
        // For the other fields, the column name doubles as the line edit's object name.
        setText(field.toLatin1().constData(), value);
    }
    QVERIFY(click(m_form, dealers ? "BtnSangSeek" : "BtnEmpSeek"));
    // Dealer searches fill the grid with dealer columns and staff searches with employee columns,
    // so the name column index differs.
    QCOMPARE(column(dealers ? int(TFrmShopEmpSeek::DColShopName) : int(TFrmShopEmpSeek::EColEmpName)),
             expected);
    // The count box must agree with the number of named rows, including 0 for no match.
    QCOMPARE(m_form->findChild<QLineEdit *>(QStringLiteral("SeekCount"))->text(),
             QString::number(expected.size()));
    // The grid is expected to show only the last four digits of the mobile number, not the full
    // stored number.
    if (!dealers && !expected.isEmpty() && value == QLatin1String("1234"))
        QCOMPARE(m_form->SGGrid()->cells(TFrmShopEmpSeek::EColMobile, 1), QStringLiteral("1234"));
}

void TestShopEmpSeek::missingInputs_data()
{
    QTest::addColumn<bool>("dealers");
    QTest::addColumn<QString>("typed"); // a field that does not count for the search
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("dealers") << true << "EmpName"
                             << "상사명이나 대표자명을 입력하세요.."
                             << "ShopName";
    QTest::newRow("staff") << false << "ShopName"
                           << "사원명, 사원증번호 또는 연락처를 입력하세요.."
                           << "EmpName";
}

void TestShopEmpSeek::missingInputs()
{
    QFETCH(bool, dealers);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(open());
    // The typed field belongs to the other search, so the clicked search still sees its own inputs
    // as empty.
    setText(typed.toLatin1().constData(), QStringLiteral("시험"));
    MessageScript script;
    script.expect(message);
    QVERIFY(click(m_form, dealers ? "BtnSangSeek" : "BtnEmpSeek"));
    // After the warning, focus must land on the first input the search needs.
    QVERIFY(m_form->focusWidget());
    QCOMPARE(m_form->focusWidget()->objectName(), focus);
}

void TestShopEmpSeek::cardExpiryColumnAndColour_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("warned");
    QTest::newRow("99") << "99"
                        << "증만료일" << true;
    QTest::newRow("11") << "11"
                        << "증만료일" << true;
    QTest::newRow("80") << "80"
                        << "퇴사일" << false;
}

void TestShopEmpSeek::cardExpiryColumnAndColour()
{
    QFETCH(QString, gov);
    QFETCH(QString, title);
    QFETCH(bool, warned);
    // The association number is set before the window opens so the staff grid title is chosen from
    // it.
    TestDealer::dealer().govNo = gov;
    QVERIFY(open());
    // The own-association search reads the association database whatever gGovNo names.
    m_form->findChild<CheckBox *>(QStringLiteral("CBMyGov"))->setChecked(false);
    setText("MobileNum", QStringLiteral("1234"));
    QVERIFY(click(m_form, "BtnEmpSeek"));
    QCOMPARE(column(TFrmShopEmpSeek::EColEmpName), QStringList{QStringLiteral("시험라온")});
    // Row 0 is the title row, and the last column's title depends on the association: expiry for
    // 99 and 11, retirement for 80.
    QCOMPARE(m_form->SGGrid()->cells(TFrmShopEmpSeek::EColEndDay, 0), title);
    // Row 1 is the only staff row, 시험라온, whose card ends in ten days.
    QCOMPARE(m_form->IsCardWarned(1), warned);
    setText("ShopName", QStringLiteral("시험"));
    QVERIFY(click(m_form, "BtnSangSeek"));
    // A dealer search replaces the grid, so no row is left marked as warned.
    QVERIFY(!m_form->IsCardWarned(1));
}

void TestShopEmpSeek::cancelClearsAndSearchesAll()
{
    QVERIFY(open());
    auto *area = m_form->findChild<ComboBox *>(QStringLiteral("Area"));
    // Only MT1 and MT2 belong to the dealer's city, and MT3 of the other city is not listed.
    QCOMPARE(area->count(), 2); // only the areas of the dealer's city
    setText("ShopName", QStringLiteral("시험"));
    QVERIFY(click(m_form, "BtnSangSeek"));
    QCOMPARE(column(TFrmShopEmpSeek::DColShopName).size(), 2);
    // BtnNew is expected to clear the inputs, uncheck the own-association box and leave only the
    // title row and one blank row.
    QVERIFY(click(m_form, "BtnNew"));
    QVERIFY(m_form->findChild<QLineEdit *>(QStringLiteral("ShopName"))->text().isEmpty());
    QVERIFY(!m_form->findChild<CheckBox *>(QStringLiteral("CBMyGov"))->isChecked());
    QCOMPARE(m_form->SGGrid()->rowCount(), 2);
    // Clearing must not reload or empty the area list.
    QCOMPARE(area->count(), 2);
    setText("ShopName", QStringLiteral("시험"));
    QVERIFY(click(m_form, "BtnSangSeek"));
    // With the own-association box now unchecked, the same text searches the central registry.
    QCOMPARE(column(TFrmShopEmpSeek::DColShopName), (QStringList{"시험가람상사", "시험라온상사"}));
}

// QTEST_MAIN builds the application object the widgets need and runs every private slot in
// declared order.
QTEST_MAIN(TestShopEmpSeek)
#include "tst_shopempseek.moc"
