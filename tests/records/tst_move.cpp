/*
 * Drives the vehicle transfer window against a real database and a log of the requests it posts.
 * Each test inserts a car row, opens the window with that row copied into its controls, presses
 * save while a message script answers the dialogs, and then reads the stored columns back. init
 * gives every test a fresh login, shop row and empty request log. cleanup deletes every row whose
 * shop number starts with ZM, so tests do not see each other's cars. The helpers run in order: car
 * inserts, openFor builds the window, save or BtnSaveClick submits, and field and posts inspect
 * the result.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "records/UMove.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/PlateSpellings.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// The transfer window and its procedure against the test server and the stand-in services.
class TestMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dayIsTodayAndPlateKept();
    void dayNotAfterToday_data();
    void dayNotAfterToday();
    void newPlateCharacters_data();
    void newPlateCharacters();
    void ownRegistrationTerms_data();
    void ownRegistrationTerms();
    void soldCarEndsSold();
    void emptyDayIsSent();
    void dealerRowIsListedAgain();
    void missingChoice_data();
    void missingChoice();
    void notifications_data();
    void notifications();
    void refusalSaysWhy();

private:
    // Looks up a child of the open window by object name and type. It returns null when no window
    // is open or no such child exists, and callers dereference the result directly.
    template<class T> T *c(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }
    QVariantHash car(const QVariantHash &values);
    void openFor(const QVariantHash &row);
    QVariant field(int goodNo, const char *name);
    int posts(const QString &path) const;
    void save(const QString &outcome);

    // Connection to the VXDATA database. It and m_central are opened once in initTestCase and used
    // again by cleanup's deletes.
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_central;
    // Created again in init, so each test inserts through a new helper. cleanup resets it before
    // the delete statements run.
    std::unique_ptr<TestDb::Rows> m_rows;
    std::unique_ptr<TFrmMove> m_window;
    // Records each request the window posts. posts() and requests().size() read the log, and init
    // clears it, so counts cover one test only.
    ServiceHarness m_services;
};

namespace {
const QString kShop = QStringLiteral("ZM01");
const QString kPlate = QStringLiteral("12가3456");
// Pinned with ClockPin by the tests that check the default day, the future-day refusal and pasted
// plates.
const QDate kToday(2025, 3, 14);
} // namespace

void TestMove::initTestCase()
{
    QString why;
    // When no database can be reached, QSKIP in initTestCase skips every test in the class.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    // The class fails at once if the service harness cannot start, because the save tests count
    // its requests.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestMove::init()
{
    ResetContext();
    // The service addresses go into the configuration before login, so later posts reach the
    // harness.
    m_services.applyToConfig();
    // Set before login as the default. The notifications test overwrites it, and govNo, for each
    // of its rows.
    TestDealer::dealer().danjiNo = QStringLiteral("01");
    gComName = QStringLiteral("PC-ZM");
    QVERIFY(TestDealer::login({.shop = kShop}));
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // The shop row the saved cars belong to. cleanup's ZM% delete on this table removes it again.
    m_rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"),
                      {{"ShopNo", kShop}, {"GovNo", "80"}, {"DanjiNo", "01"}, {"ShopName", "시험상사ZM01"}});
    // Drops requests made during login and setup, so posts() counts only what the save sends.
    m_services.clearRequests();
}

void TestMove::cleanup()
{
    // The window goes first, then the row helper, then the ZM% rows. Car rows are deleted before
    // shop rows, and the central listing table is cleared too.
    m_window.reset();
    m_rows.reset();
    // Guarded because a skipped initTestCase leaves both connections null. m_central is set
    // together with m_admin, so one check covers both.
    if (m_admin) {
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'ZM%'"));
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'ZM%'"));
        TestDb::exec(*m_central, QStringLiteral("DELETE FROM TBL_Car_DemoMaster WHERE ShopNo LIKE 'ZM%'"));
    }
    // Reset to null after the delete, so the next cleanup's delete does nothing.
    delete DM;
    DM = nullptr;
}

// A sold car not yet transferred unless values say otherwise.
QVariantHash TestMove::car(const QVariantHash &values)
{
    // Defaults for a customer sale that is not yet transferred. Each key in values replaces a
    // default or adds a column. A null QVariant replaces the default, as dealerRowIsListedAgain
    // does for SaleNo, BuyGbn and RegiDay.
    QVariantHash row = {{"GovNo", TestDealer::dealer().govNo},
                        {"ShopNo", kShop},
                        {"BaseNo", 7},
                        {"DemoNo", 4711},
                        {"State", "미이전"},
                        {"OldCarNo", kPlate},
                        {"SaleNo", 3},
                        {"SaleGbn", "고객"},
                        {"BuyGbn", "고객"},
                        {"ShowDay", "20250301"},
                        {"RegiDay", "20240101"}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // Tests read GoodNo from the returned hash even though the defaults never set it, so
    // insertRow's result carries the stored key.
    return m_rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), row);
}

// As the ledger opens it: the row copied into the controls by name, the current plate as the new one.
void TestMove::openFor(const QVariantHash &row)
{
    // A missing key leaves its control empty. The RegiDay text set here is replaced by today's
    // date when the window is shown, as dayIsTodayAndPlateKept checks.
    m_window = std::make_unique<TFrmMove>(TestDealer::dealer());
    for (const char *name :
         {"GoodNo", "OldGoodNo", "SaleNo", "SaleGbn", "DemoNo", "BaseNo", "BuyGbn", "OldCarNo", "RegiDay"})
        c<QLineEdit>(name)->setText(row.value(QLatin1String(name)).toString());
    c<QLineEdit>("NewCarNo")->setText(row.value(QStringLiteral("OldCarNo")).toString());
    m_window->show();
}

QVariant TestMove::field(int goodNo, const char *name)
{
    // The column name is pasted into the SQL text and the car number is bound as :G. A NULL column
    // comes back as a null QVariant, which newPlateCharacters compares against.
    return TestDb::scalar(
        *m_admin,
        QStringLiteral("SELECT %1 FROM TBL_JH_DemoMaster WHERE GoodNo = :G").arg(QLatin1String(name)),
        {{"G", goodNo}});
}

int TestMove::posts(const QString &path) const
{
    int n = 0;
    for (const QJsonObject &r : m_services.requests())
        n += r.value(QStringLiteral("path")).toString() == path;
    return n;
}

void TestMove::save(const QString &outcome)
{
    MessageScript script;
    // The first dialog is the confirmation, answered yes. The second must be exactly the outcome
    // text.
    script.expect(QStringLiteral("이전 처리 하시겠습니까?"), mrYes).expect(outcome);
    m_window->BtnSaveClick();
}

void TestMove::dayIsTodayAndPlateKept()
{
    ClockPin pin(kToday);
    const QVariantHash row = car({});
    openFor(row);
    // Shown with the pinned day in place of the row's stored day.
    QCOMPARE(GetControlValue(c<QLineEdit>("RegiDay")), QStringLiteral("20250314"));
    // Typed with separators. The stored amount is checked as plain digits, 350000.
    c<QLineEdit>("RegiAmt")->setText(QStringLiteral("350,000"));
    save(QStringLiteral("성공적으로 저장 되었습니다"));
    // A result of 1 follows a successful save.
    QCOMPARE(m_window->result(), 1);
    const int goodNo = row.value("GoodNo").toInt();
    QCOMPARE(field(goodNo, "RegiDay").toString(), QStringLiteral("20250314"));
    // The new plate was never edited, so both plate columns hold the original plate.
    QCOMPARE(field(goodNo, "NewCarNo").toString(), kPlate);
    QCOMPARE(field(goodNo, "OldCarNo").toString(), kPlate);
    QCOMPARE(field(goodNo, "RegiAmt").toString(), QStringLiteral("350000"));
}

void TestMove::ownRegistrationTerms_data()
{
    QTest::addColumn<QString>("buyGbn");
    QTest::addColumn<QString>("terms");
    // Only a customer purchase gets the own-registration terms; a dealer purchase gets empty text.
    QTest::newRow("customer buys") << "고객" << TFrmMove::kOwnRegistrationTerms;
    QTest::newRow("dealer bought") << "상사"
                                   << "";
}

void TestMove::ownRegistrationTerms()
{
    QFETCH(QString, buyGbn);
    QFETCH(QString, terms);
    openFor(car({{"BuyGbn", buyGbn}}));
    auto *memo = c<MemoEdit>("SpcInfo");
    // The memo is filled first so the check shows that the choice replaces the text rather than
    // adding to it.
    memo->setPlainText(QStringLiteral("이전 특약"));
    auto *method = c<RadioGroup>("RegiGbn");
    // Clicking rather than setting the index runs the same handler a clerk's click does.
    method->button(1)->click();
    QCOMPARE(method->selectedText(), QStringLiteral("본인이전"));
    QCOMPARE(memo->toPlainText(), terms);
    memo->setPlainText(QStringLiteral("이전 특약"));
    // Going back to item 0 empties the memo for either buyer.
    method->button(0)->click();
    QCOMPARE(memo->toPlainText(), QString());
}

void TestMove::soldCarEndsSold()
{
    const QVariantHash row = car({});
    openFor(row);
    c<QLineEdit>("NewCarNo")->setText(QStringLiteral("34나5678"));
    c<QComboBox>("RegiMan")->setCurrentText(QStringLiteral("김사원"));
    // Item index 1 is stored as its text. RegiGbn is not touched, so the stored method is the
    // group's default item text.
    c<RadioGroup>("RegiType")->setItemIndex(1);
    save(QStringLiteral("성공적으로 저장 되었습니다"));
    const int goodNo = row.value("GoodNo").toInt();
    QCOMPARE(field(goodNo, "State").toString(), QStringLiteral("매도"));
    QCOMPARE(field(goodNo, "NewCarNo").toString(), QStringLiteral("34나5678"));
    QCOMPARE(field(goodNo, "RegiMan").toString(), QStringLiteral("김사원"));
    QCOMPARE(field(goodNo, "RegiGbn").toString(), QStringLiteral("등록대행"));
    QCOMPARE(field(goodNo, "RegiType").toString(), QStringLiteral("증여"));
}

// No input but the two choices is checked: a cleared day is stored empty.
void TestMove::emptyDayIsSent()
{
    const QVariantHash row = car({});
    openFor(row);
    // Cleared text is not refused; the empty day is written over the stored one.
    c<QLineEdit>("RegiDay")->clear();
    save(QStringLiteral("성공적으로 저장 되었습니다"));
    const int goodNo = row.value("GoodNo").toInt();
    QCOMPARE(field(goodNo, "State").toString(), QStringLiteral("매도"));
    QCOMPARE(field(goodNo, "RegiDay").toString(), QString());
}

void TestMove::dealerRowIsListedAgain()
{
    TestDb::Rows listings(*m_central);
    // A central listing row for the same shop. Its generated DemoNo links the two local rows
    // below.
    const QVariantHash listing =
        listings.insertRow(QStringLiteral("TBL_Car_DemoMaster"), {{"GovNo", "80"},
                                                                  {"GovDB", "VXDATA"},
                                                                  {"ShopNo", kShop},
                                                                  {"DemoType", "팔린매물"},
                                                                  {"DemoAmt", 1550}});
    const int demoNo = listing.value("DemoNo").toInt();
    // The dealer's purchase row, sharing the listing's DemoNo.
    const QVariantHash purchase = car({{"State", "상사매입"}, {"DemoNo", demoNo}, {"BuyGbn", "상사"}});
    // The dealer's own resale row, with no sale number, buyer or day.
    const QVariantHash own = car({{"DemoNo", demoNo},
                                  {"SaleNo", QVariant()},
                                  {"SaleGbn", "상사"},
                                  {"BuyGbn", QVariant()},
                                  {"RegiDay", QVariant()}});
    QVariantHash shown = own;
    // OldGoodNo points the window at the purchase row while the other controls show the resale
    // row.
    shown["OldGoodNo"] = purchase.value("GoodNo");
    openFor(shown);
    c<QLineEdit>("NewCarNo")->setText(QStringLiteral("99하1234"));
    save(QStringLiteral("성공적으로 저장 되었습니다"));
    const int ownNo = own.value("GoodNo").toInt();
    // The resale row takes the dealer display state and the new plate as its current plate. The
    // purchase row gets the new plate but keeps its state.
    QCOMPARE(field(ownNo, "State").toString(), QStringLiteral("제시(상사)"));
    QCOMPARE(field(ownNo, "OldCarNo").toString(), QStringLiteral("99하1234"));
    QCOMPARE(field(purchase.value("GoodNo").toInt(), "NewCarNo").toString(), QStringLiteral("99하1234"));
    QCOMPARE(field(purchase.value("GoodNo").toInt(), "State").toString(), QStringLiteral("상사매입"));
    const auto listed = [&](const char *column) {
        return TestDb::scalar(
            *m_central,
            QStringLiteral("SELECT %1 FROM TBL_Car_DemoMaster WHERE DemoNo = :D").arg(QLatin1String(column)),
            {{"D", demoNo}});
    };
    // The central listing is marked as advertised again and pointed at the resale row. It gets the
    // new plate and keeps its amount of 1550.
    QCOMPARE(listed("DemoType").toString(), QStringLiteral("광고제시"));
    QCOMPARE(listed("GoodNo").toInt(), ownNo);
    QCOMPARE(listed("OldCarNo").toString(), QStringLiteral("99하1234"));
    QCOMPARE(listed("DemoAmt").toInt(), 1550);
}

void TestMove::dayNotAfterToday_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message");
    QTest::newRow("tomorrow") << "20250315"
                              << "이전일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("2027-12-31") << "20271231"
                                << "이전일에 오늘 이후의 날짜는 입력할 수 없습니다.";
    // A day that does not exist in its month gets a different message than a future day.
    QTest::newRow("not a date") << "20250230"
                                << "이전일에 올바른 날짜를 입력해 주세요.";
}

void TestMove::dayNotAfterToday()
{
    QFETCH(QString, day);
    QFETCH(QString, message);
    ClockPin pin(kToday);
    const QVariantHash row = car({});
    openFor(row);
    c<QLineEdit>("RegiDay")->setText(day);
    {
        // Refused before the question is asked.
        MessageScript script;
        // Only one message is expected, so the confirmation question is never asked for these
        // days.
        script.expect(message);
        m_window->BtnSaveClick();
    }
    QVERIFY(m_window->isVisible());
    // Neither the state nor the stored day changed, and no service request went out.
    QCOMPARE(field(row.value("GoodNo").toInt(), "State").toString(), QStringLiteral("미이전"));
    QCOMPARE(field(row.value("GoodNo").toInt(), "RegiDay").toString(), QStringLiteral("20240101"));
    QCOMPARE(m_services.requests().size(), 0);
}

// The new plate pasted as a clerk pastes one: one holding a character no plate holds is refused before
// the question, with the plate named; a syllable pasted as its jamo is stored composed.
void TestMove::newPlateCharacters_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("refused");
    for (const PlateSpelling &s : PlateSpellings())
        QTest::newRow(s.name) << s.plate << s.refused;
}

void TestMove::newPlateCharacters()
{
    QFETCH(QString, plate);
    QFETCH(QString, refused);
    ClockPin pin(kToday);
    const QVariantHash row = car({});
    openFor(row);
    auto *edit = c<QLineEdit>("NewCarNo");
    // The click gives the edit focus. Select-all then makes the paste replace the plate that
    // openFor put there.
    QTest::mouseClick(edit, Qt::LeftButton);
    QApplication::clipboard()->setText(plate);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), plate);
    // NFC composes a syllable pasted as separate jamo. Text that is already composed stays equal
    // to plate.
    const QString composed = plate.normalized(QString::NormalizationForm_C);
    const int goodNo = row.value("GoodNo").toInt();
    // The plate is saved when no refusal is expected, or when the pasted text was decomposed. In
    // that case the composed form is what gets stored.
    if (refused.isEmpty() || composed != plate) {
        save(QStringLiteral("성공적으로 저장 되었습니다"));
        QCOMPARE(field(goodNo, "NewCarNo").toString(), composed);
        return;
    }
    {
        MessageScript script;
        // The refusal text is built from the plate and the refused characters.
        script.expect(PlateRefusalText(plate, refused));
        m_window->BtnSaveClick();
    }
    QCOMPARE(field(goodNo, "State").toString(), QStringLiteral("미이전"));
    // car() never sets NewCarNo, so a refused save leaves it NULL.
    QCOMPARE(field(goodNo, "NewCarNo"), QVariant());
}

void TestMove::missingChoice_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    QTest::newRow("method") << "RegiGbn"
                            << "이전등록 방법을 선택해 주세요";
    QTest::newRow("cause") << "RegiType"
                           << "이전등록 원인을 선택해 주세요";
}

void TestMove::missingChoice()
{
    QFETCH(QString, group);
    QFETCH(QString, message);
    const QVariantHash row = car({});
    openFor(row);
    // A record holding a method or cause that is none of the items.
    c<RadioGroup>(group.toLatin1().constData())->setItemIndex(-1);
    // This check comes after the confirmation is answered yes, unlike the day checks, which come
    // before the question.
    save(message);
    QVERIFY(m_window->isVisible());
    QCOMPARE(field(row.value("GoodNo").toInt(), "State").toString(), QStringLiteral("미이전"));
    // Nothing is posted when the save stops at the missing choice.
    QCOMPARE(m_services.requests().size(), 0);
}

void TestMove::notifications_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("danjiNo");
    QTest::addColumn<int>("complex");
    QTest::newRow("other dealer") << "80"
                                  << "01" << 0;
    QTest::newRow("complex 268") << "80"
                                 << "268" << 1;
    QTest::newRow("association 99") << "99"
                                    << "01" << 1;
}

void TestMove::notifications()
{
    QFETCH(QString, govNo);
    QFETCH(QString, danjiNo);
    QFETCH(int, complex);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().danjiNo = danjiNo;
    openFor(car({}));
    save(QStringLiteral("성공적으로 저장 되었습니다"));
    // Each dealer setup posts once to /data.php. Only the rows with complex set to 1 also post to
    // /car/demo.php.
    QCOMPARE(posts(QStringLiteral("/data.php")), 1);
    QCOMPARE(posts(QStringLiteral("/car/demo.php")), complex);
}

void TestMove::refusalSaysWhy()
{
    // The car is already stored as sold.
    const QVariantHash row = car({{"State", "매도"}});
    openFor(row);
    {
        MessageScript script;
        // Answering no ends the save with no further message.
        script.expect(QStringLiteral("이전 처리 하시겠습니까?"), mrNo);
        m_window->BtnSaveClick();
    }
    // A second attempt answered yes gets the refusal, with its reason on a second line after \r.
    save(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요\r이전처리를 할 수 없는 상태"));
    QVERIFY(m_window->isVisible());
    // The stored day is still the row's own, not the date the window filled in, and nothing was
    // posted.
    QCOMPARE(field(row.value("GoodNo").toInt(), "RegiDay").toString(), QStringLiteral("20240101"));
    QCOMPARE(m_services.requests().size(), 0);
}

QTEST_MAIN(TestMove)
#include "tst_move.moc"
