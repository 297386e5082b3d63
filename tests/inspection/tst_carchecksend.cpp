/*
 * Runs inspection-record transmission end to end against the service harness and a test database.
 * Each case seeds inspection and car rows and fills a Fixture's controls. It then runs
 * CarCheckTransmit::Run through send and checks three things: the posts the harness received, the
 * messages the MessageScript was told to expect, and what was written back to the record and car
 * rows. init points the relay host at the harness, clears its received posts and request log, logs
 * the test dealer in, pins the association server's clock to kToday and opens the ledger form
 * registered in initTestCase. cleanup drops the main window, the inserted rows and DM, in that
 * order.
 */
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckTransmit.h"
#include "inspection/UCarCheckIn_2020.h"
#include "inspection/UCarCheckSend.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "support/LedgerStandIn.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MaskEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

// The transmission run against the relay stand-in and the real server: what arrives, what is
// refused, what is stored on the record and on the car, the resend and the window's closing.
class TestCarCheckSend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void acceptedSendArrivesAsSent();
    void businessNumber_data();
    void businessNumber();
    void validityDays_data();
    void validityDays();
    void refusedBeforePosting_data();
    void refusedBeforePosting();
    void failedReplies_data();
    void failedReplies();
    void mileageQuestion_data();
    void mileageQuestion();
    void mileageElsewhere();
    void rejectedResendClearsAcceptance();
    void storedResendRequest();
    void resultNotStoredWithoutItsCar();
    void stationValuationOfTheDealer();
    void moldeonRecordTakenOver();
    void exchangeSendsTheStoredNumber_data();
    void exchangeSendsTheStoredNumber();
    void exchangeTypedNumberSelects();
    void exchangeAcceptedClosesBothWindows();

private:
    struct Fixture;
    void send(Fixture &f);
    QList<QJsonArray> posts() const;
    int postCount() const;
    QJsonObject lastPost() const;
    QVariantHash record(const QString &table, const QString &carCheckNo) const;
    QVariantHash car(const QString &baseNo) const;
    void addRecord(const QString &table, const QVariantHash &values);
    void addCar(const QString &baseNo, const QString &carCheckNo, const QString &sendYN = {});
    // The dealers' rows in the central table under govNo, which becomes the current association.
    void setGov(const QString &govNo);

    // Answers the relay's posts according to the scenario set with setScenario, and logs every
    // request it sees.
    ServiceHarness m_services;
    // Direct connection used to seed, read and delete rows independently of the program's own DM
    // connections.
    std::unique_ptr<SqlConnection> m_admin;
    // Created anew in each init after login and reset in cleanup; every row a case inserts goes
    // through it.
    std::unique_ptr<TestDb::Rows> m_rows;
    MainWindowFixture m_main;
};

namespace {
// The logged-in dealer; kOther is a second dealer used to check that another dealer's rows are not
// taken for this one's.
const QString kShop = QStringLiteral("9741");
const QString kOther = QStringLiteral("9742");
// The car's ledger number; the fixture's ShopBaseNo and BaseNo both default to it.
const QString kBaseNo = QStringLiteral("77001");
// An inspection record's own ledger number, other than its car's.
const QString kRecordBaseNo = QStringLiteral("77002");
// The inspection number every seeded record and car carries unless a case overrides it.
const QString kNo = QStringLiteral("2612150001");
// In these cases TableGbn "1" and "7" pair with the direct table and TableGbn "0" with the station
// table.
const QString kDirect = QStringLiteral("CarCheck.TBL_CarCheck_Direct_2018");
const QString kStation = QStringLiteral("CarCheck.TBL_CarCheck_2018");
// The server's today while the tests run (tomorrow is 2026-12-16).
const QDate kToday(2026, 12, 15);

// Gives the day daysBeforeTomorrow days before tomorrow, as yyyyMMdd. For example, day(1) is
// kToday, day(10) is nine days before it, and day(121) is 120 days before it.
QString day(int daysBeforeTomorrow)
{
    return kToday.addDays(1 - daysBeforeTomorrow).toString(QStringLiteral("yyyyMMdd"));
}

// A post's fields are [key, value] pairs, and the first pair with the key wins. "(absent)" lets a
// comparison with an empty string tell an empty field from a missing one.
QString field(const QJsonArray &fields, const QString &key)
{
    for (const QJsonValue &f : fields)
        if (f.toArray().at(0).toString() == key)
            return f.toArray().at(1).toString();
    return QStringLiteral("(absent)");
}
} // namespace

// The fields a sending window has, by their names.
struct TestCarCheckSend::Fixture
{
    // Every line edit gets the objectName that set, get and the program's lookups use. The
    // defaults are an accepted send from the entry window: a ten-digit business number with dashes
    // and a mileage with a thousands separator, which is shown as typed in the mileage question.
    explicit Fixture(CarCheckSendList::Sender from = CarCheckSendList::Sender::Entry) : sender(from)
    {
        controls.tableGbn = add("TableGbn");
        controls.companyCode = add("CompanyCode");
        controls.carCheckNo = add("CarCheckNo");
        controls.shopBaseNo = add("ShopBaseNo");
        controls.baseNo = add("BaseNo");
        controls.workNo = add("WorkNo");
        controls.carKind = add("CarKind");
        controls.saleDay = add("SaleDay");
        controls.buyName = add("BuyName");
        controls.oldCarNo = add("OldCarNo");
        controls.km = add("Km");
        controls.msgCode = add("MSGCode");
        controls.msgDetail = add("MSGDetail");
        // The send day is a masked date field and the warranty type a combo whose first item is
        // blank; only the station case changes its index.
        controls.checkSendDay = new MaskEdit(&window);
        controls.checkSendDay->setObjectName(QStringLiteral("CheckSendDay"));
        controls.checkSendDay->setEditMask(QStringLiteral("####-##-##;0;_"));
        controls.warrantyType = new QComboBox(&window);
        controls.warrantyType->setObjectName(QStringLiteral("WarrantyType"));
        controls.warrantyType->addItems(
            {QString(), QStringLiteral("자가보증"), QStringLiteral("보험사보증")});
        set("TableGbn", QStringLiteral("1"));
        set("CompanyCode", QStringLiteral("1"));
        set("CarCheckNo", kNo);
        set("ShopBaseNo", kBaseNo);
        set("BaseNo", kBaseNo);
        set("WorkNo", QStringLiteral("123-45-67890"));
        set("OldCarNo", QStringLiteral("12가3456"));
        set("Km", QStringLiteral("45,678"));
    }
    void set(const char *name, const QString &text)
    {
        // Only names created by add are found here; any other name gives a null line edit.
        window.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    }
    QString get(const char *name) const { return window.findChild<QLineEdit *>(QLatin1String(name))->text(); }
    QLineEdit *add(const char *name)
    {
        auto *e = new QLineEdit(&window);
        e->setObjectName(QLatin1String(name));
        return e;
    }

    // Parent of every control, so the controls are destroyed with the fixture.
    QDialog window;
    CarCheckTransmit::SendControls controls;
    CarCheckSendList::Sender sender;
    // Handed to Run by pointer; Run may change it, as mileageQuestion checks when a confirmed
    // resend turns it into "R".
    QString updCode = QStringLiteral("N");
    // Counts every call of send, resends included; closed counts closeAccepted calls.
    int runs = 0;
    int closed = 0;
};

// Builds a fresh SendWindow on each call. Its resend callback calls send again with the same
// fixture, so a resend Run asks for happens inside the first run and shares updCode with it. That
// is how one confirmed mileage question yields two posts.
void TestCarCheckSend::send(Fixture &f)
{
    CarCheckTransmit::SendWindow w;
    w.window = &f.window;
    w.controls = f.controls;
    w.sender = f.sender;
    w.updCode = &f.updCode;
    w.resend = [this, &f]() { send(f); };
    w.closeAccepted = [&f]() { ++f.closed; };
    ++f.runs;
    CarCheckTransmit::Run(w, TestDealer::dealer());
}

// The posts the harness stored since init reset them, each reduced to its fields array.
QList<QJsonArray> TestCarCheckSend::posts() const
{
    const Http::Result r = Http::get(m_services.url(QStringLiteral("/new_carcheck_send/received")));
    QList<QJsonArray> out;
    for (const QJsonValue &post : QJsonDocument::fromJson(r.body).array())
        out.append(post.toObject().value(QLatin1String("fields")).toArray());
    return out;
}

// Counts POST requests whose path begins with the send page, so both the live and the test page
// count. A connection that never reaches the harness adds nothing.
int TestCarCheckSend::postCount() const
{
    int n = 0;
    for (const QJsonObject &r : m_services.requests())
        if (r.value(QLatin1String("path")).toString().startsWith(QLatin1String("/new_carcheck_send")) &&
            r.value(QLatin1String("method")).toString() == QLatin1String("POST"))
            ++n;
    return n;
}

// The last POST of any path in the harness's request log, with its path and headers; an empty
// object when there was none.
QJsonObject TestCarCheckSend::lastPost() const
{
    QJsonObject last;
    for (const QJsonObject &r : m_services.requests())
        if (r.value(QLatin1String("method")).toString() == QLatin1String("POST"))
            last = r;
    return last;
}

// The table name is formatted into the statement and the number is bound. A missing row gives an
// empty hash, whose values read as empty strings, so comparing with QString() does not tell a
// missing row from an empty column.
QVariantHash TestCarCheckSend::record(const QString &table, const QString &carCheckNo) const
{
    SqlQuery q(
        *m_admin,
        QStringLiteral(
            "SELECT ShopNo, BaseNo, WorkNo, MSGCode, MSGDetail, CheckSendYN FROM %1 WHERE CarCheckNo = :N")
            .arg(table),
        {{QStringLiteral("N"), carCheckNo}});
    q.open();
    QVariantHash out;
    if (!q.isEmpty())
        for (const QString &name : q.fieldNames())
            out.insert(name, q.str(name));
    return out;
}

// Looks the car up under kShop with the ledger number as an integer, the same way addCar inserts
// it.
QVariantHash TestCarCheckSend::car(const QString &baseNo) const
{
    SqlQuery q(*m_admin,
               QStringLiteral("SELECT CheckSendYN, CheckSendDay FROM VXDATA.TBL_JH_DemoMaster"
                              " WHERE ShopNo = :S AND BaseNo = :B"),
               {{QStringLiteral("S"), kShop}, {QStringLiteral("B"), baseNo.toInt()}});
    q.open();
    QVariantHash out;
    if (!q.isEmpty())
        for (const QString &name : q.fieldNames())
            out.insert(name, q.str(name));
    return out;
}

// The defaults make a kShop record for kBaseNo, checked nine days before kToday (day(10)), with
// its send flag empty. Any key in values replaces the default of that name.
void TestCarCheckSend::addRecord(const QString &table, const QVariantHash &values)
{
    QVariantHash row{{"ShopNo", kShop},
                     {"BaseNo", kBaseNo},
                     {"CompanyCode", 1},
                     {"CarCheckNo", kNo},
                     {"CarCheckDay", day(10)},
                     {"DirectGbn", QStringLiteral("제시매도")},
                     {"CheckSendYN", QString()},
                     {"WorkNo", QStringLiteral("123-45-67890")},
                     {"JesiModelName", QStringLiteral("쏘나타")},
                     {"OldCarNo", QStringLiteral("12가3456")},
                     {"GovDB", QStringLiteral("VXDATA")}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    m_rows->insertRow(table, row);
}

// The car's send day is set only when a send flag is given, so failedReplies can check that a
// failed reply leaves that day unchanged.
void TestCarCheckSend::addCar(const QString &baseNo, const QString &carCheckNo, const QString &sendYN)
{
    m_rows->insertRow(
        QStringLiteral("VXDATA.TBL_JH_DemoMaster"),
        {{"GovNo", "80"},
         {"ShopNo", kShop},
         {"BaseNo", baseNo.toInt()},
         {"State", QStringLiteral("제시(상사)")},
         {"CarCheckNo", carCheckNo},
         {"CheckSendYN", sendYN},
         {"CheckSendDay", sendYN.isEmpty() ? QVariant() : QVariant(QStringLiteral("20240101"))}});
}

void TestCarCheckSend::setGov(const QString &govNo)
{
    // The dealer's govNo changes even when the rows already exist, so a case can switch
    // association after init has inserted association 80.
    TestDealer::dealer().govNo = govNo;
    if (TestDb::scalar(
            *m_admin,
            QStringLiteral("SELECT COUNT(*) FROM QUORVEN.TBL_ShopInfo WHERE GovNo = :G AND ShopNo = :S"),
            {{"G", govNo}, {"S", kShop}})
            .toInt() > 0)
        return;
    // Both dealers get a permit number "2023-<shop>". For example, kShop's "2023-9741" is expected
    // to arrive as NTIC_ENTRPS_ID "20239741", with the dash dropped.
    for (const QString &shop : {kShop, kOther})
        m_rows->insertRow(QStringLiteral("QUORVEN.TBL_ShopInfo"),
                          {{"GovNo", govNo},
                           {"ShopNo", shop},
                           {"ShopName", QStringLiteral("상사") + shop},
                           {"PermitNo", QStringLiteral("2023-%1").arg(shop)}});
}

void TestCarCheckSend::initTestCase()
{
    QString why;
    // Without a reachable test database the whole test is skipped.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_admin = TestDb::admin();
    // Clears both dealers' leftovers from the four inspection tables, then kShop's cars and both
    // dealers' shop rows, so each run starts from known rows.
    for (const QString &table : {kDirect, kStation, QStringLiteral("CarCheck.TBL_CarCheck_Invest"),
                                 QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct")})
        TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE ShopNo IN (:A, :B)").arg(table),
                     {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOther}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM QUORVEN.TBL_ShopInfo WHERE ShopNo IN (:A, :B)"),
                 {{QStringLiteral("A"), kShop}, {QStringLiteral("B"), kOther}});
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    // Opening "FrmSaleShop" yields a LedgerStandIn, whose searches counter the cases read after
    // each send.
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleShop"),
                               [](const Dealer &d) { return new LedgerStandIn(d); });
}

void TestCarCheckSend::init()
{
    // The harness configuration is applied first, then the relay host is overridden; failedReplies
    // relies on overriding it again after init.
    m_services.applyToConfig();
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"), m_services.baseUrl());
    QVERIFY(m_services.setScenario({}));
    // Empties the harness's store of received posts; posts() reads that store and clearRequests
    // empties the log that postCount and lastPost read.
    QVERIFY(Http::get(m_services.url(QStringLiteral("/new_carcheck_send/reset"))).ok);
    m_services.clearRequests();
    ResetContext();
    QVERIFY(TestDealer::login({.shop = kShop}));
    // The association server's today.
    SqlQuery pin(DM->FDGov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:T)"),
                 {{QStringLiteral("T"), QStringLiteral("%1 10:00:00").arg(kToday.toString(Qt::ISODate))}});
    pin.exec();
    m_rows = std::make_unique<TestDb::Rows>(*m_admin);
    // The inspection procedures store records of the association's own dealers only.
    m_rows->insertRow(QStringLiteral("VXDATA.TBL_JH_ShopInfo"), {{"ShopNo", kShop}, {"GovNo", "80"}});
    setGov(QStringLiteral("80"));
    m_main.make();
    QVERIFY(m_main->FormOpen(QStringLiteral("FrmSaleShop")));
    // Reset after the form is opened, so each case counts only the ledger searches its own send
    // causes.
    LedgerStandIn::searches = 0;
}

void TestCarCheckSend::cleanup()
{
    // The main window goes before the rows and DM it may still use; DM is nulled so the next init
    // starts without it.
    m_main.reset();
    m_rows.reset();
    delete DM;
    DM = nullptr;
}

void TestCarCheckSend::cleanupTestCase()
{
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
}

void TestCarCheckSend::acceptedSendArrivesAsSent()
{
    // The note carries &, =, +, % and CR LF, all of which mean something in a form-urlencoded
    // body; the case checks it arrives unchanged.
    const QString note = QStringLiteral("앞 범퍼 & 휠 = 교환\r\n둘째 줄 +100%");
    addRecord(kDirect,
              {{"JesiModelName", QStringLiteral("쏘나타 하이브리드")}, {"Etc", note}, {"Km", "45678"}});
    addCar(kBaseNo, kNo);
    QVERIFY(m_services.setScenario(
        {{"carchecksend", QJsonObject{{"day", "20261215"}, {"detail", "정상 처리"}}}}));
    Fixture f;
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료 되었습니다..."));
    send(f);

    const QList<QJsonArray> sent = posts();
    QCOMPARE(sent.size(), 1);
    // An accepted post always carries 73 fields.
    QCOMPARE(sent[0].size(), 73);
    QCOMPARE(field(sent[0], "a_id"), kShop);
    QCOMPARE(field(sent[0], "CNM"), QStringLiteral("쏘나타 하이브리드"));
    QCOMPARE(field(sent[0], "ETC_MATTER"), note);
    QCOMPARE(field(sent[0], "INTERFACEID"), QString());
    // The stored "123-45-67890" is sent with its dashes removed.
    QCOMPARE(field(sent[0], "CHCK_ENTRPS_BIZ_NO"), QStringLiteral("1234567890"));
    QCOMPARE(field(sent[0], "NTIC_ENTRPS_ID"), QStringLiteral("2023") + kShop);
    QCOMPARE(field(sent[0], "UPD_CODE"), QStringLiteral("N"));
    const QJsonObject request = lastPost();
    QCOMPARE(request.value("path").toString(), QStringLiteral("/new_carcheck_send.php"));
    bool typed = false;
    // Header names are compared without case; typed reflects the last content-type header found.
    for (const QJsonValue &h : request.value("headers").toArray())
        if (h.toArray().at(0).toString().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
            typed = h.toArray().at(1).toString() ==
                    QLatin1String("application/x-www-form-urlencoded; charset=euc-kr");
    QVERIFY(typed);

    // The reply's detail is shown in the controls and stored on the record together with the
    // acceptance code.
    QCOMPARE(f.get("MSGCode"), QStringLiteral("MSG50000"));
    QCOMPARE(f.get("MSGDetail"), QStringLiteral("정상 처리"));
    const QVariantHash stored = record(kDirect, kNo);
    QCOMPARE(stored.value("MSGCode").toString(), QStringLiteral("MSG50000"));
    QCOMPARE(stored.value("MSGDetail").toString(), QStringLiteral("정상 처리"));
    QCOMPARE(stored.value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    // The car's send day is the day in the reply, and the car is marked sent along with the
    // record.
    QCOMPARE(car(kBaseNo).value("CheckSendDay").toString(), QStringLiteral("20261215"));
    QCOMPARE(f.closed, 1);
    // One accepted send closes the window once and searches the ledger once.
    QCOMPARE(LedgerStandIn::searches, 1);
}

void TestCarCheckSend::businessNumber_data()
{
    QTest::addColumn<QString>("workNo");
    QTest::addColumn<bool>("posted");
    // Only the count of digits matters. For example, "123-45-6789O" has nine digits and a letter,
    // so it is refused, while "123-45-67890" has ten and is posted.
    QTest::newRow("nine digits") << "123-45-6789" << false;
    QTest::newRow("dashes do not count") << "12-34-56-78-9" << false;
    QTest::newRow("blanks do not count") << " 12345678 9 " << false;
    QTest::newRow("letters do not count") << "123-45-6789O" << false;
    QTest::newRow("ten digits") << "123-45-67890" << true;
}

void TestCarCheckSend::businessNumber()
{
    QFETCH(QString, workNo);
    QFETCH(bool, posted);
    addRecord(kDirect, {});
    addCar(kBaseNo, kNo);
    Fixture f;
    f.set("WorkNo", workNo);
    MessageScript script;
    script.expect(posted ? QStringLiteral("성능전송이 완료")
                         : QStringLiteral("점검장 사업자 번호를 확인 입력,저장 후 진행 해주세요.."));
    send(f);
    QCOMPARE(postCount(), posted ? 1 : 0);
    // A refused business number stops the send before the post and before the ledger search.
    QCOMPARE(LedgerStandIn::searches, posted ? 1 : 0);
}

void TestCarCheckSend::validityDays_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("posted");
    // day(120) is 119 days before kToday and is accepted; day(121), 120 days before, is refused;
    // day(1) is kToday itself.
    QTest::newRow("120") << 120 << true;
    QTest::newRow("121") << 121 << false;
    QTest::newRow("today") << 1 << true;
}

void TestCarCheckSend::validityDays()
{
    QFETCH(int, days);
    QFETCH(bool, posted);
    addRecord(kDirect, {{"CarCheckDay", day(days)}});
    addCar(kBaseNo, kNo);
    Fixture f;
    MessageScript script;
    script.expect(posted
                      ? QStringLiteral("성능전송이 완료")
                      : QStringLiteral(
                            "성능 보증일(1)일이 경과 재점검 바랍니다...\r 점검일 수정후 저장 전송 하세요.."));
    send(f);
    QCOMPARE(postCount(), posted ? 1 : 0);
    if (posted)
        QCOMPARE(field(posts().at(0), "CHCK_DE"), day(days));
    else
        QVERIFY(script.seen().last().text.startsWith(QStringLiteral("현재 차량은 성능 보증일이 ") +
                                                     day(days).left(4) + QStringLiteral("년")));
}

void TestCarCheckSend::refusedBeforePosting_data()
{
    QTest::addColumn<QString>("carCheckNo");
    QTest::addColumn<QString>("carCheckDay");
    QTest::addColumn<QString>("message");
    // An unknown number, an empty check day and a day that is no date (month 13, day 99) are all
    // refused before anything is posted.
    QTest::newRow("no record") << "2612159999" << day(10) << "전송할 점검기록부가 없습니다";
    QTest::newRow("empty day") << kNo << ""
                               << "점검일이 없거나 올바르지 않습니다";
    QTest::newRow("no date") << kNo << "20241399"
                             << "점검일이 없거나 올바르지 않습니다";
}

void TestCarCheckSend::refusedBeforePosting()
{
    QFETCH(QString, carCheckNo);
    QFETCH(QString, carCheckDay);
    QFETCH(QString, message);
    addRecord(kDirect, {{"CarCheckDay", carCheckDay}});
    addCar(kBaseNo, kNo);
    Fixture f;
    f.set("CarCheckNo", carCheckNo);
    MessageScript script;
    script.expect(message);
    send(f);
    QCOMPARE(postCount(), 0);
    QCOMPARE(LedgerStandIn::searches, 0);
    // Nothing is written to the record when the send is refused.
    QCOMPARE(record(kDirect, kNo).value("MSGCode").toString(), QString());
}

void TestCarCheckSend::failedReplies_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    const QString network = QStringLiteral("교통안전공단 네트워크가 지연됩니다.\r\r잠시 후 이용하세요!");
    // HTTP errors, a redirect and a refused connection all give the same network message;
    // unreadable replies and an empty code give their own messages.
    QTest::newRow("500") << QJsonObject{{"status", 500}} << false << network;
    QTest::newRow("302") << QJsonObject{{"status", 302}} << false << network;
    QTest::newRow("refused connection") << QJsonObject{} << true << network;
    QTest::newRow("no xml") << QJsonObject{{"raw", "<html>Error"}} << false << "전송 결과를 읽을 수 없습니다";
    QTest::newRow("no result element")
        << QJsonObject{{"noResult", true}} << false << "전송 결과를 읽을 수 없습니다";
    QTest::newRow("empty code") << QJsonObject{{"codes", QJsonArray{""}}} << false << "연계 결과가 없습니다";
}

void TestCarCheckSend::failedReplies()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    // The record and car start out accepted, so the checks below show that a failed reply changes
    // none of them.
    addRecord(kDirect, {{"CheckSendYN", "Y"}, {"MSGCode", "MSG50000"}});
    addCar(kBaseNo, kNo, QStringLiteral("Y"));
    QVERIFY(m_services.setScenario({{"carchecksend", scenario}}));
    if (refused)
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"),
                            QStringLiteral("https://127.0.0.1:1"));
    Fixture f;
    MessageScript script;
    script.expect(message);
    // A relay that could not be reached is in the program's log (ignoreMessage fails the case when it
    // is not).
    if (message.startsWith(QStringLiteral("교통")))
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                            "^web: inspection record relay: https?://[^ ]+: .+")));
    send(f);
    if (message.startsWith(QStringLiteral("교통")))
        QCOMPARE(script.seen().last().caption, QStringLiteral("연계오류"));
    QCOMPARE(postCount(), refused ? 0 : 1);
    QCOMPARE(record(kDirect, kNo).value("MSGCode").toString(), QStringLiteral("MSG50000"));
    QCOMPARE(record(kDirect, kNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(car(kBaseNo).value("CheckSendDay").toString(), QStringLiteral("20240101"));
    // The ledger is still searched once, and the window stays open.
    QCOMPARE(LedgerStandIn::searches, 1);
    QCOMPARE(f.closed, 0);
}

void TestCarCheckSend::mileageQuestion_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("confirm");
    // Each of these four associations asks the mileage question; each is run once confirming and
    // once declining.
    for (const char *gov : {"14", "16", "80", "11"}) {
        QTest::addRow("%s yes", gov) << gov << true;
        QTest::addRow("%s no", gov) << gov << false;
    }
}

void TestCarCheckSend::mileageQuestion()
{
    QFETCH(QString, govNo);
    QFETCH(bool, confirm);
    setGov(govNo);
    addRecord(kDirect, {});
    addCar(kBaseNo, kNo);
    // The first post is answered with the mileage code MSG60007, and the resend after a
    // confirmation with the acceptance code MSG50000.
    QVERIFY(m_services.setScenario(
        {{"carchecksend", QJsonObject{{"codes", QJsonArray{"MSG60007", "MSG50000"}}}}}));
    Fixture f;
    MessageScript script;
    // The question shows the car number and the mileage exactly as typed, thousands separator
    // included.
    script.expect(
        QStringLiteral(
            "<FONT face=\"@굴림체\">차번 : 12가3456\r주행거리 : 45,678KM\r실 주행 거리가 맞습니까?</FONT>"),
        confirm ? mrYes : mrNo);
    if (confirm)
        script.expect(QStringLiteral("성능전송이 완료 되었습니다..."));
    send(f);
    QCOMPARE(script.seen().first().caption, QStringLiteral("성능정보"));
    const QList<QJsonArray> sent = posts();
    QCOMPARE(sent.size(), confirm ? 2 : 1);
    // A confirmed question resends with UPD_CODE "R"; a declined one leaves the single "N" post
    // and stores MSG60007 without marking the record or the car as sent.
    QCOMPARE(field(sent.last(), "UPD_CODE"), confirm ? QStringLiteral("R") : QStringLiteral("N"));
    QCOMPARE(f.updCode, confirm ? QStringLiteral("R") : QStringLiteral("N"));
    const QVariantHash stored = record(kDirect, kNo);
    QCOMPARE(stored.value("MSGCode").toString(),
             confirm ? QStringLiteral("MSG50000") : QStringLiteral("MSG60007"));
    QCOMPARE(stored.value("CheckSendYN").toString(), confirm ? QStringLiteral("Y") : QString());
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), confirm ? QStringLiteral("Y") : QString());
    QCOMPARE(f.closed, confirm ? 1 : 0);
    // Each run, the resend included, searches the ledger once.
    QCOMPARE(LedgerStandIn::searches, confirm ? 2 : 1);
}

void TestCarCheckSend::mileageElsewhere()
{
    // Association 10 asks no mileage question: the mileage code only brings a message, and neither
    // the record's code nor the car's send day is written.
    setGov(QStringLiteral("10"));
    addRecord(kDirect, {});
    addCar(kBaseNo, kNo);
    QVERIFY(m_services.setScenario({{"carchecksend", QJsonObject{{"codes", QJsonArray{"MSG60007"}}}}}));
    Fixture f;
    MessageScript script;
    script.expect(QStringLiteral("주행거리 오입력 입니다..조합에 문의하세요.."));
    send(f);
    QCOMPARE(postCount(), 1);
    QCOMPARE(record(kDirect, kNo).value("MSGCode").toString(), QString());
    QCOMPARE(car(kBaseNo).value("CheckSendDay").toString(), QString());
    QCOMPARE(LedgerStandIn::searches, 1);
}

void TestCarCheckSend::rejectedResendClearsAcceptance()
{
    // An accepted record that is rejected on resend loses its acceptance on both the record and
    // the car. The car's send day still takes the reply's day, and the window stays open.
    addRecord(kDirect, {{"CheckSendYN", "Y"}, {"MSGCode", "MSG50000"}});
    addCar(kBaseNo, kNo, QStringLiteral("Y"));
    QVERIFY(m_services.setScenario(
        {{"carchecksend",
          QJsonObject{{"codes", QJsonArray{"MSG40001"}}, {"detail", "반려"}, {"day", "20261214"}}}}));
    Fixture f;
    MessageScript script;
    send(f);
    const QVariantHash stored = record(kDirect, kNo);
    QCOMPARE(stored.value("MSGCode").toString(), QStringLiteral("MSG40001"));
    QCOMPARE(stored.value("MSGDetail").toString(), QStringLiteral("반려"));
    QCOMPARE(stored.value("CheckSendYN").toString(), QString());
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), QString());
    QCOMPARE(car(kBaseNo).value("CheckSendDay").toString(), QStringLiteral("20261214"));
    QCOMPARE(f.closed, 0);
}

void TestCarCheckSend::storedResendRequest()
{
    setGov(QStringLiteral("10"));
    // A record stored with send flag "R" is sent as a resend even though the fixture's updCode is
    // "N".
    addRecord(kDirect, {{"CheckSendYN", "R"}});
    addCar(kBaseNo, kNo);
    Fixture f;
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료"));
    send(f);
    QCOMPARE(field(posts().at(0), "UPD_CODE"), QStringLiteral("R"));
}

// The record's result goes with its car's state or not at all: without the dealer's car nothing is
// stored, and the window stays.
void TestCarCheckSend::resultNotStoredWithoutItsCar()
{
    addRecord(kDirect, {{"MSGCode", "MSG40001"}});
    addCar(kRecordBaseNo, kNo); // the car has another ledger number
    Fixture f;
    MessageScript script;
    script.expect(
        QStringLiteral("전송 결과가 저장되지 않았습니다 !\r점검기록부와 차량 모두 저장되지 않았습니다.."));
    send(f);
    QCOMPARE(postCount(), 1);
    // The seeded code stays because nothing is written.
    QCOMPARE(record(kDirect, kNo).value("MSGCode").toString(), QStringLiteral("MSG40001"));
    QCOMPARE(record(kDirect, kNo).value("CheckSendYN").toString(), QString());
    QCOMPARE(f.closed, 0);
    QCOMPARE(LedgerStandIn::searches, 1);
}

void TestCarCheckSend::stationValuationOfTheDealer()
{
    // The record sits in the station table under another ledger number and with an insurer code.
    // The cases below check that the car it takes over is kBaseNo's.
    addRecord(kStation, {{"InsureCode", "I07"}, {"BaseNo", kRecordBaseNo}});
    // Another dealer's valuation under the same station and number is not this record's.
    m_rows->insertRow(
        QStringLiteral("CarCheck.TBL_CarCheck_Invest"),
        {{"ShopNo", kOther}, {"CompanyCode", 1}, {"CarCheckNo", kNo}, {"InvestName", "남의평가"}});
    addCar(kBaseNo, kNo);
    // A car whose ledger number is the record's own: not the record's car.
    addCar(kRecordBaseNo, kNo);
    Fixture f;
    f.set("TableGbn", QStringLiteral("0"));
    f.set("BaseNo", kRecordBaseNo);
    // Warranty index 1 selects the first named item, after the blank one.
    f.window.findChild<QComboBox *>(QStringLiteral("WarrantyType"))->setCurrentIndex(1);
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료"));
    send(f);
    // With this warranty choice the insurer code is sent empty, even though the record has one.
    QCOMPARE(field(posts().at(0), "PC_CALC_CHOISE_AT"), QStringLiteral("0"));
    QCOMPARE(field(posts().at(0), "ICNY_CODE"), QString());
    QCOMPARE(record(kStation, kNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    // The record is found by its own number and takes its car's.
    QCOMPARE(record(kStation, kNo).value("BaseNo").toString(), kBaseNo);
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(car(kRecordBaseNo).value("CheckSendYN").toString(), QString());
}

void TestCarCheckSend::moldeonRecordTakenOver()
{
    // The record belongs to kOther with ledger number 1 and the DirectGbn value that TableGbn "7"
    // reads from the direct table.
    addRecord(kDirect, {{"ShopNo", kOther}, {"BaseNo", "1"}, {"DirectGbn", QStringLiteral("몰던카")}});
    // The valuation row is kShop's, and its charger name is what the post carries.
    m_rows->insertRow(QStringLiteral("CarCheck.TBL_CarCheck_Invest_Direct"), {{"ShopNo", kShop},
                                                                              {"BaseNo", kBaseNo},
                                                                              {"CompanyCode", 1},
                                                                              {"CarCheckNo", kNo},
                                                                              {"InvestName", "박평가"}});
    addCar(kBaseNo, kNo);
    addCar(kRecordBaseNo, kNo);
    Fixture f;
    f.set("TableGbn", QStringLiteral("7"));
    f.set("BaseNo", kRecordBaseNo);
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료"));
    send(f);
    QCOMPARE(field(posts().at(0), "NTIC_ENTRPS_ID"), QStringLiteral("2023") + kShop);
    QCOMPARE(field(posts().at(0), "PC_EXAMIN_CALC_CHARGER_NM"), QStringLiteral("박평가"));
    const QVariantHash stored = record(kDirect, kNo);
    // After the send the record belongs to kShop and to the car with its number, not to the ledger
    // number typed in the window.
    QCOMPARE(stored.value("ShopNo").toString(), kShop);
    QCOMPARE(stored.value("BaseNo").toString(), kBaseNo);
    QCOMPARE(stored.value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(car(kRecordBaseNo).value("CheckSendYN").toString(), QString());
    // Cleaned up under the dealer it now belongs to.
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM %1 WHERE CarCheckNo = :N").arg(kDirect), {{"N", kNo}});
}

void TestCarCheckSend::exchangeSendsTheStoredNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("path");
    // The exchange window sends the business number stored on the record, not the one typed in the
    // entry window; an empty stored number is sent as "Nothing". Association 30 posts to the test
    // page and 99 to the live page.
    QTest::newRow("stored number") << "123-45-67890"
                                   << "1234567890"
                                   << "80"
                                   << "/new_carcheck_send.php";
    QTest::newRow("none stored") << ""
                                 << "Nothing"
                                 << "80"
                                 << "/new_carcheck_send.php";
    QTest::newRow("30 test page") << "1234567890"
                                  << "1234567890"
                                  << "30"
                                  << "/new_carcheck_send_test.php";
    QTest::newRow("99 live page") << "1234567890"
                                  << "1234567890"
                                  << "99"
                                  << "/new_carcheck_send.php";
}

void TestCarCheckSend::exchangeSendsTheStoredNumber()
{
    QFETCH(QString, stored);
    QFETCH(QString, sent);
    QFETCH(QString, govNo);
    QFETCH(QString, path);
    setGov(govNo);
    addRecord(kDirect, {{"WorkNo", stored}});
    addCar(kBaseNo, kNo);
    Fixture f(CarCheckSendList::Sender::Exchange);
    f.set("WorkNo", QStringLiteral("999-99-99999")); // typed in the entry window, not saved
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료"));
    send(f);
    QCOMPARE(field(posts().at(0), "CHCK_ENTRPS_BIZ_NO"), sent);
    QCOMPARE(lastPost().value("path").toString(), path);
    // The control is overwritten with the stored value, and the record keeps it.
    QCOMPARE(f.get("WorkNo"), stored);
    QCOMPARE(record(kDirect, kNo).value("WorkNo").toString(), stored);
    QCOMPARE(f.closed, 1);
    QCOMPARE(LedgerStandIn::searches, 1);
}

void TestCarCheckSend::exchangeTypedNumberSelects()
{
    // With two records of one dealer, the number typed into the exchange window picks which record
    // is sent and marked.
    const QString typed = QStringLiteral("2612150002");
    addRecord(kDirect, {});
    addRecord(kDirect, {{"CarCheckNo", typed}, {"JesiModelName", QStringLiteral("그랜저")}});
    addCar(kBaseNo, kNo);
    Fixture f(CarCheckSendList::Sender::Exchange);
    f.set("CarCheckNo", typed);
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료"));
    send(f);
    QCOMPARE(field(posts().at(0), "CNM"), QStringLiteral("그랜저"));
    QCOMPARE(field(posts().at(0), "PRFOMNC_CHCK_NO"), typed);
    QCOMPARE(record(kDirect, typed).value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(record(kDirect, kNo).value("CheckSendYN").toString(), QString());
    // The car carries the other number: it is not marked.
    QCOMPARE(car(kBaseNo).value("CheckSendYN").toString(), QString());
}

void TestCarCheckSend::exchangeAcceptedClosesBothWindows()
{
    addRecord(kDirect, {});
    addCar(kBaseNo, kNo);
    // A real entry window with no parent, watched through QPointer in case it is destroyed while
    // modal; it is deleted explicitly at the end.
    QPointer<TFrmCarCheckIn_2020> entry = new TFrmCarCheckIn_2020(TestDealer::dealer());
    const QList<QPair<const char *, QString>> values = {
        {"TableGbn", "1"},       {"CompanyCode", "1"}, {"CarCheckNo", kNo},
        {"ShopBaseNo", kBaseNo}, {"BaseNo", kBaseNo},  {"OldCarNo", QStringLiteral("12가3456")}};
    // The entry window gets no business number, so the exchange window's send relies on the stored
    // one.
    for (const auto &[name, value] : values)
        entry->findChild<QLineEdit *>(QLatin1String(name))->setText(value);
    MessageScript script;
    script.expect(QStringLiteral("성능전송이 완료 되었습니다..."));
    QPointer<QWidget> exchange;
    bool enabled = false;
    std::unique_ptr<ModalHelper> inner;
    // Runs while entry->exec() is modal and clicks the data-check button. The inner helper is
    // created before that click so that it can take the exchange window that opens from it, check
    // that its send button is enabled, and press it.
    ModalHelper outer([&](QWidget *) {
        inner = std::make_unique<ModalHelper>([&](QWidget *modal) {
            exchange = modal;
            auto *button = modal->findChild<QPushButton *>(QStringLiteral("BtnCarCheckSend"));
            enabled = button->isEnabled();
            button->click();
        });
        entry->findChild<QPushButton *>(QStringLiteral("BtnDataCheck"))->click();
    });
    const int result = entry->exec();
    QVERIFY(outer.ran());
    QVERIFY(inner && inner->ran());
    QVERIFY(enabled);
    // An accepted send closes the entry window with Rejected, and the exchange window is either
    // destroyed or hidden.
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!exchange || !exchange->isVisible());
    QCOMPARE(record(kDirect, kNo).value("CheckSendYN").toString(), QStringLiteral("Y"));
    QCOMPARE(LedgerStandIn::searches, 1);
    delete entry.data();
}

QTEST_MAIN(TestCarCheckSend)
#include "tst_carchecksend.moc"
