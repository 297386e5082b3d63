/*
 * Drives the program end to end against a prepared server: initTestCase loads the settings, starts
 * the service harness, builds the data module and logs in, and each test slot then works through
 * that one session. Most checks share DM->QryGov, the association query that call(), the date
 * lookups and compareRecord each close, reset and refill, so a result read from it is only good
 * until the next of them runs. kStored is both the source of the texts sent in intakeAndSale and
 * the list compareRecord checks, which lets recordKept check the record without saving anything
 * itself.
 */
#include "app/AppControl.h"
#include "app/ULogin.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lookups/UPointSerch.h"
#include "lookups/Windows.h"
#include "master/UShopInfo.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "platform/SystemInfo.h"
#include "records/UCarIn.h"
#include "support/CarRecordCalls.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "widgets/ComboBox.h"
#include "widgets/MaskEdit.h"
#include "widgets/StringGrid.h"

#include <QDate>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

// A car's round trip on a server that scripts/setup-server set up, run by tests/db/setup-server-check
// and tests/db/restore-check (which start the server, write $PELMORA_CONF and the settings key, and
// name the phases): the program's start-up and login as dealer 7001, then an intake and a sale with
// Korean texts through the procedures on the program's association connection, read back from
// V_SaleShop; an intake through the intake window, whose lists come from the set-up's starter
// catalogue alone; the top-ups of `setup-server points` in the point history and the balance in the
// dealer's profile (setup-server-check).
namespace {
const QString kShop = QStringLiteral("7001");
const QString kPassword = QStringLiteral("한글암호7001");
const QString kPlate = QStringLiteral("70가7001");

// What the record holds after the intake and the sale.
const QList<std::pair<QString, QString>> kStored = {
    {QStringLiteral("State"), QStringLiteral("미이전")},
    {QStringLiteral("OldCarNo"), kPlate},
    {QStringLiteral("ShowEmpName"), QStringLiteral("김사원")},
    {QStringLiteral("JesiModelName"), QStringLiteral("쏘나타 디 엣지")},
    {QStringLiteral("Color"), QStringLiteral("진주색")},
    {QStringLiteral("SaleName"), QStringLiteral("홍길동")},
    {QStringLiteral("SagoMemo"), QStringLiteral("무사고, 앞범퍼 교환")},
    {QStringLiteral("BuyName"), QStringLiteral("이매수")},
    {QStringLiteral("BuyAddr"), QStringLiteral("서울특별시 강서구 공항대로 7")},
    {QStringLiteral("SaleEmpName"), QStringLiteral("김사원")}};

// Linear search of kStored; a column not listed gives an empty string, which would then be sent as
// that value rather than failing.
QString stored(const QString &column)
{
    for (const auto &[name, value] : kStored)
        if (name == column)
            return value;
    return {};
}

// Builds and runs a CALL on the shared query: proc SP_X, names {GovNo, ShopNo} and tail
// "@NewGoodNo" give "CALL SP_X(:GovNo, :ShopNo, @NewGoodNo)". Names must be in the procedure's
// parameter order; the tail goes last and is left unbound. The returned reference is DM->QryGov
// itself, so its rows must be read before the next call.
SqlQuery &call(const QString &proc, const QStringList &names, const QVariantHash &values,
               const QString &tail = {})
{
    QStringList placeholders;
    for (const QString &n : names)
        placeholders << QLatin1Char(':') + n;
    if (!tail.isEmpty())
        placeholders << tail;
    // Closing and clearing first drops the previous statement and its rows, so the text added is
    // the whole statement.
    SqlQuery &q = DM->QryGov;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("CALL %1(%2)").arg(proc, placeholders.join(QStringLiteral(", "))));
    // A name with no entry in values is bound as an empty string, not left unbound.
    for (const QString &n : names)
        q.bind(n, values.value(n, QString()));
    q.open();
    return q;
}
} // namespace

class SetupServerRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void intakeAndSale();
    void intakeWindow();
    void topUpsShown();
    void recordKept();

private:
    void login();
    void compareRecord();

    ServiceHarness m_services;
};

// The order matters: the settings are loaded before the harness writes its addresses into them,
// and the data module exists before the windows are registered and the login reads through
// DM->QryGov.
void SetupServerRoundTrip::initTestCase()
{
    QString error;
    QVERIFY2(AppConfig::loadFrom(qEnvironmentVariable("PELMORA_CONF"), &error), qPrintable(error));
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    m_services.applyToConfig();
    QVERIFY(m_services.setScenario({{"ipcheck", QJsonObject{{"ip", "203.0.113.7"}}}}));
    SetTerminationStopsLoop(false);
    SetInternetConnectedOverride(true);
    DM = new TDM;
    QVERIFY(DM->DataModuleCreate());
    registerLookupsWindows();
    registerMasterWindows();
    login();
}

// DM is a global; setting it to null after the delete leaves no dangling pointer in it.
void SetupServerRoundTrip::cleanupTestCase()
{
    delete DM;
    DM = nullptr;
}

// The login window as the program shows it, with the password the set-up stored.
void SetupServerRoundTrip::login()
{
    TFrmLogin dialog;
    dialog.show();
    // Showing the dialog must not already have started the program's termination.
    QVERIFY(!ProgramTerminating());
    auto *pass = dialog.findChild<QLineEdit *>(QStringLiteral("ShopPass"));
    QVERIFY(pass);
    pass->setText(kPassword);
    // Called directly, as the OK button would be; once accepted, DM->QryGov holds the dealer's row
    // the login read, which LoadDealerProfile then takes in, so nothing may reuse QryGov between
    // the two.
    dialog.BtnOkClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(DM->QryGov.str(QStringLiteral("ShopName")), QStringLiteral("칠공모터스"));
    QCOMPARE(TestDealer::dealer().govName, QStringLiteral("서울자동차매매사업조합"));
    // The profile the login read, taken into the dealer as the main window does after the login.
    LoadDealerProfile(DM->QryGov, ProfileLoad::Login);
    QCOMPARE(TestDealer::dealer().govNo, QStringLiteral("80"));
}

void SetupServerRoundTrip::intakeAndSale()
{
    SqlQuery &day = DM->QryGov;
    day.close();
    day.clearSql();
    // The date comes from the server's CURDATE as yyyymmdd, so ConDay is the server's day, not the
    // test machine's.
    day.addSql(QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')"));
    day.open();
    const QString today = day.str(0);

    const QVariantHash car = {{"GovNo", 80},
                              {"ShopNo", kShop},
                              {"OldCarNo", kPlate},
                              {"ShowEmpNo", QStringLiteral("1")},
                              {"ShowEmpName", stored("ShowEmpName")},
                              {"CarKind", QStringLiteral("승용")},
                              {"JesiModelCode", 0},
                              {"JesiModelName", stored("JesiModelName")},
                              {"CarCode", 0},
                              {"ModelCode", 0},
                              {"GradeCode", 0},
                              {"YYMM", QStringLiteral("2021")},
                              {"Color", stored("Color")},
                              {"FrameNo", QStringLiteral("KMHL341DBMA700001")},
                              {"FirstDay", QStringLiteral("20210301")},
                              {"SaleGbn", QStringLiteral("고객")},
                              {"SaleCustomerNo", 5},
                              {"SaleName", stored("SaleName")},
                              {"SaleCustomerGbn", QStringLiteral("개인")},
                              {"SaleJumin", QStringLiteral("enc:800101-1234567")},
                              {"ShowAmt", QStringLiteral("21000000")},
                              {"Km", QStringLiteral("42000")},
                              {"DemoYN", QStringLiteral("Y")},
                              {"SagoMemo", stored("SagoMemo")}};
    SqlQuery &intake = call(QStringLiteral("SP_JH_JesiNew"), kJesiNew, car, QStringLiteral("@NewGoodNo"));
    // The intake's result row gives the new good, demo and register numbers in columns 0 to 2;
    // they are read now because the sale's call refills the same query.
    const int goodNo = intake.value(0).toInt();
    const int demoNo = intake.value(1).toInt();
    const int baseNo = intake.value(2).toInt();
    QVERIFY(goodNo > 0);

    // The sale names the car by the numbers the intake returned, and its texts come from kStored
    // so compareRecord finds them back in V_SaleShop.
    const QVariantHash sale = {{"BaseNo", QString::number(baseNo)},
                               {"GovNo", QStringLiteral("80")},
                               {"ShopNo", kShop},
                               {"GoodNo", QString::number(goodNo)},
                               {"BuyCustomerNo", QStringLiteral("9")},
                               {"BuyName", stored("BuyName")},
                               {"BuyCustomerGbn", QStringLiteral("개인")},
                               {"BuyJumin", QStringLiteral("enc:900202-2345678")},
                               {"BuyAddr", stored("BuyAddr")},
                               {"SalepayGbn", QStringLiteral("현금")},
                               {"SaleAmt", QStringLiteral("20500000")},
                               {"SaleEmpNo", QStringLiteral("1")},
                               {"SaleEmpName", stored("SaleEmpName")},
                               {"OutShopNo", 0},
                               {"OutEmpNo", 0},
                               {"ConDay", today},
                               {"ConPay", QStringLiteral("1000000")},
                               {"BuyGbn", QStringLiteral("고객")},
                               {"DemoNo", QString::number(demoNo)},
                               {"RegGbn", QStringLiteral("알선위탁")}};
    call(QStringLiteral("SP_JH_SaleSaveNew"), kSaleSaveNew, sale);
    compareRecord();
}

// 제시입력 as a clerk fills it, choosing colour, gearbox and fuel from the lists the window reads from
// the catalogue, and the car from the catalogue's registration names.
void SetupServerRoundTrip::intakeWindow()
{
    MainWindowFixture main;
    main.make();
    // The staff list gets a single entry, the clerk of kStored, which index 0 of the ShowEmpName
    // box then picks.
    main.setStaff({stored("ShowEmpName")}, {QStringLiteral("1")});
    QVERIFY(ShowCarIn());
    // Looks a control up by object name and stops the whole run with qFatal if the window has
    // none, since every later cast would act on null.
    const auto c = [](const char *name) {
        QWidget *w = FrmCarIn->findChild<QWidget *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    };
    // Selects by visible text, so it fails when the catalogue's list lacks that entry.
    const auto pick = [&](const char *name, const QString &text) {
        auto *box = static_cast<ComboBox *>(c(name));
        const int i = box->findText(text);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("%1 lists no %2").arg(QLatin1String(name), text)));
        box->setCurrentIndex(i);
    };
    static_cast<ComboBox *>(c("ShowEmpName"))->setCurrentIndex(0);
    const QList<std::pair<const char *, QString>> typed = {
        {"OldCarNo", QStringLiteral("70나7002")},
        {"JesiModelName", QStringLiteral("소나기")},
        {"CarCode", QStringLiteral("101")},
        {"CarName", QStringLiteral("한결 소나기")},
        {"JesiModelCode", QStringLiteral("0")},
        {"ModelCode", QStringLiteral("10101")},
        {"ModelName", QStringLiteral("소나기 2.0 가솔린")},
        {"FrameNo", QStringLiteral("KMHL341DBMA700002")},
        {"EnginType", QStringLiteral("G4NA")},
        {"CarType", QStringLiteral("HS20-G")},
        {"Km", QStringLiteral("31000")},
        {"ShowAmt", QStringLiteral("15500000")},
        {"ExpAmt", QStringLiteral("16000000")},
        {"Numcc", QStringLiteral("1999")},
        {"SaleName", QStringLiteral("김매도")},
        {"SaleZipaddr", QStringLiteral("서울 강서구 중앙로 1")}};
    for (const auto &[name, text] : typed)
        static_cast<QLineEdit *>(c(name))->setText(text);
    static_cast<MaskEdit *>(c("YYMM"))->setText(QStringLiteral("2021"));
    static_cast<MaskEdit *>(c("FirstDay"))->setText(QStringLiteral("20210301"));
    static_cast<MaskEdit *>(c("CheckStartDay"))->setText(QStringLiteral("20250301"));
    static_cast<MaskEdit *>(c("CheckEndDay"))->setText(QStringLiteral("20270228"));
    static_cast<MaskEdit *>(c("SaleJumin"))->setText(QStringLiteral("8001011234567"));
    static_cast<ComboBox *>(c("SaleCustomerGbn"))->setCurrentIndex(0);
    pick("Color", QStringLiteral("흰색"));
    pick("AutoGbn", QStringLiteral("오토"));
    pick("Gas", QStringLiteral("가솔린"));
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        FrmCarIn->BtnSaveClick();
    }
    delete FrmCarIn.data();
    SqlQuery &q = DM->QryGov;
    q.close();
    q.clearSql();
    q.addSql(
        QStringLiteral("SELECT Color, AutoGbn, Gas, CarCode FROM TBL_JH_DemoMaster WHERE ShopNo = :S AND "
                       "OldCarNo = '70나7002'"));
    q.bind(QStringLiteral("S"), kShop);
    q.open();
    // Exactly one row for the plate shows the save went through once, with the chosen list texts
    // and the typed car code stored.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.str(0), QStringLiteral("흰색"));
    QCOMPARE(q.str(1), QStringLiteral("오토"));
    QCOMPARE(q.str(2), QStringLiteral("가솔린"));
    QCOMPARE(q.str(3), QStringLiteral("101"));
    q.close();
}

// The four top-ups of setup-server-check (5,000, 2,500, 10 and the killed run's 300 points, today) as
// the dealer finds them:
// 포인트이력조회 lists them once a period is typed in the main window's search panel, and 상사관리
// shows the balance the command printed.
void SetupServerRoundTrip::topUpsShown()
{
    SqlQuery &day = DM->QryGov;
    day.close();
    day.clearSql();
    day.addSql(QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')"));
    day.open();
    const QString today = day.str(0);
    day.close();

    MainWindowFixture main;
    main.show();
    auto *history = main.openByCommand<TFrmPointSerCh>("N5");
    QVERIFY(history);
    // Both ends of the period are set to today: a click, Home to reach the field's start, then the
    // eight digits.
    for (const char *field : {"StartDay", "EndDay"}) {
        auto *edit = main->findChild<MaskEdit *>(QLatin1String(field));
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, today);
    }
    QVERIFY(click(history, "BtnSeek"));
    const auto *grid = history->findChild<StringGrid *>(QStringLiteral("SGMaster"));
    QStringList topUps;
    // Row 0 is not read; only rows whose kind column is 충전 are kept, each as program kind, points
    // and the first ten characters of the time.
    for (int r = 1; r < grid->rowCount(); ++r) {
        if (grid->cells(TFrmPointSerCh::ColAmtGbn, r) == QStringLiteral("충전"))
            topUps << grid->cells(TFrmPointSerCh::ColPrgGbn, r) + QLatin1Char(' ') +
                          grid->cells(TFrmPointSerCh::ColPoint, r) + QLatin1Char(' ') +
                          grid->cells(TFrmPointSerCh::ColIndate, r).left(10);
    }
    // Sorted as strings, so 10, 2500, 300, 5000 is the expected order and the grid's own row order
    // does not matter.
    topUps.sort();
    // The grid shows the day as yyyy-MM-dd, so the server's yyyyMMdd is turned into that form for
    // the compare.
    const QString shownDay = QDate::fromString(today, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate);
    QCOMPARE(topUps,
             (QStringList{QStringLiteral("충전 10 ") + shownDay, QStringLiteral("충전 2500 ") + shownDay,
                          QStringLiteral("충전 300 ") + shownDay, QStringLiteral("충전 5000 ") + shownDay}));

    auto *profile = main.openByCommand<TFrmShopInfo>("N22");
    QVERIFY(profile);
    auto *balance = profile->findChild<QLineEdit *>(QStringLiteral("TotalPoint"));
    QVERIFY(balance);
    // 7,810 is 5,000 + 2,500 + 10 + 300, the four top-ups, shown with a thousands separator.
    QCOMPARE(balance->text(), QStringLiteral("7,810"));
}

// After a second run and an upgrade of the set-up: the same login, the same record.
void SetupServerRoundTrip::recordKept()
{
    compareRecord();
}

// Expects exactly one V_SaleShop row for the shop and plate, and compares each kStored column by
// name as text.
void SetupServerRoundTrip::compareRecord()
{
    SqlQuery &q = DM->QryGov;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("SELECT * FROM V_SaleShop WHERE ShopNo = :ShopNo AND OldCarNo = :Plate"));
    q.bind(QStringLiteral("ShopNo"), kShop);
    q.bind(QStringLiteral("Plate"), kPlate);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    for (const auto &[column, value] : kStored)
        QCOMPARE(q.str(column), value);
}

// Slots run in declared order, from initTestCase's login through recordKept; a runner can name
// only some of them, and initTestCase and cleanupTestCase still run around those.
QTEST_MAIN(SetupServerRoundTrip)
#include "setupserver_roundtrip.moc"
