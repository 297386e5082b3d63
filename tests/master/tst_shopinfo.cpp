/*
 * Tests the dealer profile window against a test database and a local web service harness. Each
 * test usually inserts a profile row for shop M801 with addShop, opens the window through the main
 * window's "N22" command, then types into its fields or presses its buttons. It checks the shown
 * text, the stored columns of TBL_JH_ShopInfo and TBL_JH_Custom, or the global context values.
 * MessageScript lists, in order, the message boxes an action must raise and the button to answer
 * with. init logs in afresh and calls cleanup, which closes the child windows, removes the
 * fixture's rows and deletes the photo copy.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "master/UShopInfo.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/RecordWindowFixture.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/MaskEdit.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Used for every inserted row, the login and the photo copy path; the upload test expects the file
// name M801.JPG built from it.
const QString kShop = QStringLiteral("M801");
}

// The dealer profile window against the test server: load, the two saves, the photo upload.
class TestShopInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void loadShowsProfileWithoutPassword();
    void passwordKeptOrReplaced_data();
    void passwordKeptOrReplaced();
    void savedValuesReachTheContext_data();
    void savedValuesReachTheContext();
    void numbersOnly_data();
    void numbersOnly();
    void balanceIsTheNewestPointRow_data();
    void balanceIsTheNewestPointRow();
    void association10ShowsTheChargeAccount();
    void buyerRowSavedWithBlankMask();
    void typedBuyerNumberIsStoredWhole();
    void saveRefusedBeforeLoad();
    void failedSaveKeepsTheContext();
    void photoUpload();
    void photoUploadFailsOnServerError();
    void unreadablePhotoRefused();

private:
    TFrmShopInfo *open();
    QString text(const char *name) const;
    void setText(const char *name, const QString &value);
    QVariant stored(const QString &column);
    void addShop(const QString &govNo = QStringLiteral("80"));

    // The fixture is given kShop; cleanup calls its removeRows between tests, and its admin
    // connection is what every direct query here uses.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
    MainWindowFixture m_main;
    // Set only by open(); text and setText dereference it, so they need a successful open() first,
    // and cleanup puts it back to null.
    TFrmShopInfo *m_form = nullptr;
};

namespace {
const QString kCity = QStringLiteral("서울");
// The stored password form that addShop writes: EncryptText of the shop number, the city and the
// digits joined, so a typed "5678" is expected as EncryptText("M801서울5678").
const QString kOldPass = EncryptText(QStringLiteral("M801서울1234"));
} // namespace

void TestShopInfo::initTestCase()
{
    QString why;
    // Without the test server the whole case is skipped with the fixture's reason instead of
    // failing.
    if (!m_fx.connect(&why))
        QSKIP(qPrintable(why));
    // Writable standard locations point into test folders for the whole run.
    QStandardPaths::setTestModeEnabled(true);
    registerMasterWindows();
}

void TestShopInfo::init()
{
    // The association name and city are set before login, so the login and the password form see
    // them; cleanup then clears anything a crashed earlier test left.
    ResetContext();
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매사업조합");
    TestDealer::dealer().city = kCity;
    QVERIFY(TestDealer::login({.shop = kShop, .keepModule = true}));
    cleanup();
}

void TestShopInfo::cleanup()
{
    m_form = nullptr;
    // m_main holds no window when the previous test never opened one; child windows are closed
    // before the main window is dropped.
    if (m_main)
        m_main->CloseChildForms();
    m_main.reset();
    m_fx.removeRows();
    // Removing the copy and clearing the global path keeps photoUpload's first send, which must
    // send nothing, from finding a photo chosen by an earlier test.
    QFile::remove(TFrmShopInfo::PhotoCopyPath(kShop));
    gShopPhotoFile.clear();
}

void TestShopInfo::cleanupTestCase()
{
    // cleanup queries through admin, so it runs only when initTestCase connected.
    if (m_fx.admin)
        cleanup();
    delete DM;
    DM = nullptr;
}

void TestShopInfo::addShop(const QString &govNo)
{
    // The row carries kOldPass and an enciphered resident number, which the window must show
    // deciphered; govNo defaults to "80", and association10ShowsTheChargeAccount passes "10".
    TestDb::exec(*m_fx.admin,
                 QStringLiteral(
                     "INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, ShopShortName, State, PrgPass, "
                     "TopName, TopJuminNo, Tel, DcRate, TopMarjin, LeftMarjin, RegiCommi, BankNo) "
                     "VALUES (:S, :G, '시험상사', '시험', '영업', :P, '홍대표', :J, '02-000-0000', 3, 1, 2, "
                     "30000, '프로필계좌')"),
                 {{QStringLiteral("S"), kShop},
                  {QStringLiteral("G"), govNo},
                  {QStringLiteral("P"), kOldPass},
                  {QStringLiteral("J"), EncryptText(QStringLiteral("700315-1234567"))}});
}

TFrmShopInfo *TestShopInfo::open()
{
    m_main.show();
    m_form = m_main.openByCommand<TFrmShopInfo>("N22");
    return m_form;
}

QString TestShopInfo::text(const char *name) const
{
    auto *edit = m_form->findChild<QLineEdit *>(QLatin1String(name));
    // A missing field yields "<missing>" rather than a null dereference, so QCOMPARE fails and
    // names the difference.
    return edit ? edit->text() : QStringLiteral("<missing>");
}

void TestShopInfo::setText(const char *name, const QString &value)
{
    auto *edit = m_form->findChild<QLineEdit *>(QLatin1String(name));
    // A failing QVERIFY2 here returns only from this helper; the test goes on and is reported as
    // failed.
    QVERIFY2(edit, name);
    edit->setText(value);
}

QVariant TestShopInfo::stored(const QString &column)
{
    // The column name is pasted into the SQL by arg; only fixed column names from these tests are
    // passed.
    return TestDb::scalar(*m_fx.admin,
                          QStringLiteral("SELECT %1 FROM TBL_JH_ShopInfo WHERE ShopNo = :S").arg(column),
                          {{QStringLiteral("S"), kShop}});
}

void TestShopInfo::loadShowsProfileWithoutPassword()
{
    addShop();
    QVERIFY(open());
    QCOMPARE(text("ShopName"), QStringLiteral("시험상사"));
    QCOMPARE(text("GovName"), TestDealer::dealer().govName);
    QCOMPARE(text("TopJuminNo"), QStringLiteral("700315-1234567"));
    QCOMPARE(text("BankNo"), QStringLiteral("프로필계좌"));
    auto *pass = m_form->findChild<QLineEdit *>(QStringLiteral("PrgPass"));
    // The stored password is never loaded back: the field opens empty and masked.
    QVERIFY(pass->text().isEmpty());
    QCOMPARE(pass->echoMode(), QLineEdit::Password);
}

void TestShopInfo::passwordKeptOrReplaced_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // An empty field keeps kOldPass unchanged; a typed one is enciphered together with the shop
    // number and city.
    QTest::newRow("empty keeps the stored form") << QString() << kOldPass;
    QTest::newRow("new one enciphered with dealer and city")
        << QStringLiteral("5678") << EncryptText(QStringLiteral("M801서울5678"));
}

void TestShopInfo::passwordKeptOrReplaced()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    addShop();
    QVERIFY(open());
    setText("PrgPass", typed);
    MessageScript script;
    script.expect(QStringLiteral("상사 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 수정 되었습니다"));
    m_form->BtnSaveClick();
    QCOMPARE(stored(QStringLiteral("PrgPass")).toString(), expected);
    // The next save without typing keeps what this one stored.
    script.expect(QStringLiteral("상사 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 수정 되었습니다"));
    m_form->BtnSaveClick();
    QCOMPARE(stored(QStringLiteral("PrgPass")).toString(), expected);
}

void TestShopInfo::savedValuesReachTheContext_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("storedValue");
    QTest::addColumn<int>("context");
    // Context values are ints: "5.5" keeps its fraction in the table, but the context gets 0, not
    // 5 or 6.
    QTest::newRow("-3") << QStringLiteral("-3") << -3.0 << -3;
    QTest::newRow("5") << QStringLiteral("5") << 5.0 << 5;
    QTest::newRow("5.5 stored, 0 in the context") << QStringLiteral("5.5") << 5.5 << 0;
}

void TestShopInfo::savedValuesReachTheContext()
{
    QFETCH(QString, typed);
    QFETCH(double, storedValue);
    QFETCH(int, context);
    addShop();
    QVERIFY(open());
    setText("TopMarjin", typed);
    setText("LeftMarjin", typed);
    setText("DcRate", typed);
    // The fee is set apart from the loop's three fields and checked in the dealer's regiCommi.
    setText("RegiCommi", QStringLiteral("45000"));
    MessageScript script;
    script.expect(QStringLiteral("상사 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 수정 되었습니다"));
    m_form->BtnSaveClick();
    for (const char *column : {"TopMarjin", "LeftMarjin", "DcRate"})
        QCOMPARE(stored(QLatin1String(column)).toDouble(), storedValue);
    // The save copies the new values into these globals and the dealer record as well as the
    // table.
    QCOMPARE(gTopMargin, context);
    QCOMPARE(gLeftMargin, context);
    QCOMPARE(TestDealer::dealer().dcRate, context);
    QCOMPARE(TestDealer::dealer().regiCommi, 45000);
}

void TestShopInfo::numbersOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // How many keystrokes raise the range message: in "5a.5b" the a and b are refused, leaving
    // "5.5" with two messages; in "1000" the last 0 would pass 100, so "100" stays with one; in
    // "1234567890" the tenth digit passes 999,999,999.
    QTest::addColumn<int>("refused");
    QTest::addColumn<double>("storedValue");
    QTest::newRow("rate with letters") << "DcRate"
                                       << "5a.5b"
                                       << "5.5" << 2 << 5.5;
    QTest::newRow("rate above 100") << "DcRate"
                                    << "1000"
                                    << "100" << 1 << 100.0;
    QTest::newRow("rate of digits") << "DcRate"
                                    << "7"
                                    << "7" << 0 << 7.0;
    QTest::newRow("fee with letters and a separator") << "RegiCommi"
                                                      << "45,000w"
                                                      << "45000" << 2 << 45000.0;
    QTest::newRow("fee of ten digits") << "RegiCommi"
                                       << "1234567890"
                                       << "123456789" << 1 << 123456789.0;
}

void TestShopInfo::numbersOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, refused);
    QFETCH(double, storedValue);
    addShop();
    QVERIFY(open());
    auto *edit = m_form->findChild<QLineEdit *>(field);
    // Cleared and focused so keyClicks starts from an empty field that receives every key.
    edit->clear();
    edit->setFocus();
    {
        MessageScript script;
        const QString message =
            field == QLatin1String("DcRate")
                ? QStringLiteral("채권 할인률에는 0부터 100까지의 숫자만 입력할 수 있습니다.")
                : QStringLiteral("등록대행 수수료에는 999,999,999원까지의 숫자만 입력할 수 있습니다.");
        for (int i = 0; i < refused; ++i)
            script.expect(message);
        QTest::keyClicks(edit, typed);
    }
    // QTEST compares with the "shown" column of the current data row, which is never fetched by
    // name.
    QTEST(edit->text(), "shown");
    MessageScript script;
    script.expect(QStringLiteral("상사 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 수정 되었습니다"));
    m_form->BtnSaveClick();
    QCOMPARE(stored(field).toDouble(), storedValue);
}

void TestShopInfo::balanceIsTheNewestPointRow_data()
{
    QTest::addColumn<bool>("buyerRow");
    QTest::newRow("with a buyer row") << true;
    QTest::newRow("without a buyer row") << false;
}

void TestShopInfo::balanceIsTheNewestPointRow()
{
    QFETCH(bool, buyerRow);
    addShop();
    // The buyer row is the TBL_JH_Custom row with CustomNo -1; without it CustomName shows empty.
    if (buyerRow)
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, InDate) "
                                    "VALUES ('80', :S, -1, '시험상사 매수', NOW())"),
                     {{QStringLiteral("S"), kShop}});
    // The newest row by Seq wins, also over a row with a later booking time.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) VALUES "
                       "(:S, '2030-01-01 00:00:00', 100, 1500), (:S, '2020-01-01 00:00:00', -30, 1470)"),
        {{QStringLiteral("S"), kShop}});
    QVERIFY(open());
    // The second inserted row is shown, with a thousands separator, although its Indate is the
    // earlier one.
    QCOMPARE(text("TotalPoint"), QStringLiteral("1,470"));
    QCOMPARE(text("CustomName"), buyerRow ? QStringLiteral("시험상사 매수") : QString());
}

void TestShopInfo::association10ShowsTheChargeAccount()
{
    // For association 10 this configured text replaces the profile row's own account ('프로필계좌') in
    // BankNo.
    AppConfig::setValue(QStringLiteral("shop_info"), QStringLiteral("bank_account_10"),
                        QStringLiteral("시험은행 111-222 (예금주: 조합)"));
    TestDealer::dealer().govNo = QStringLiteral("10");
    addShop(QStringLiteral("10"));
    QVERIFY(open());
    QCOMPARE(text("BankNo"), QStringLiteral("시험은행 111-222 (예금주: 조합)"));
}

void TestShopInfo::buyerRowSavedWithBlankMask()
{
    addShop();
    QVERIFY(open());
    setText("CustomName", QStringLiteral("시험상사(매수)"));
    setText("CustomTel", QStringLiteral("02-111-2222"));
    MessageScript script;
    script.expect(QStringLiteral("매입시 상사(매수인) 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 수정 되었습니다"));
    // No resident number was typed, so the stored JuminNo is EncryptText of the blank mask: six
    // spaces, a dash, seven spaces.
    m_form->MeipSaveClick();
    const QVariantHash s{{QStringLiteral("S"), kShop}};
    QCOMPARE(TestDb::scalar(
                 *m_fx.admin,
                 QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = -1"), s)
                 .toString(),
             EncryptText(QStringLiteral("      -       ")));
    QCOMPARE(
        TestDb::scalar(*m_fx.admin,
                       QStringLiteral("SELECT CONCAT(CustomName, '/', Tel, '/', DealType) FROM TBL_JH_Custom "
                                      "WHERE ShopNo = :S AND CustomNo = -1"),
                       s)
            .toString(),
        QStringLiteral("시험상사(매수)/02-111-2222/상사매입"));
    // Saved again, the row is updated, not doubled.
    script.expect(QStringLiteral("매입시"), mrYes).expect(QStringLiteral("성공적으로 수정 되었습니다"));
    m_form->MeipSaveClick();
    QCOMPARE(
        TestDb::scalar(*m_fx.admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"), s)
            .toInt(),
        1);
}

// The dealership's number as a clerk types it: a click into the empty box, then the digits.
void TestShopInfo::typedBuyerNumberIsStoredWhole()
{
    addShop();
    QVERIFY(open());
    // The MaskEdit takes focus from a click only in the active window, so the window is activated
    // and the test waits for it.
    QWidget *top = m_form->window();
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    setText("CustomName", QStringLiteral("시험상사(매수)"));
    auto *jumin = m_form->findChild<MaskEdit *>(QStringLiteral("JuminNo"));
    QVERIFY(jumin);
    QVERIFY(deskClick(m_form, "JuminNo", QPoint(jumin->width() / 2, jumin->height() / 2)));
    QTRY_VERIFY(jumin->hasFocus());
    // Thirteen digits with no dash; deciphered, the stored value comes back as 110111-1234567 with
    // the mask's dash.
    QTest::keyClicks(jumin, QStringLiteral("1101111234567"));
    {
        MessageScript script;
        script.expect(QStringLiteral("매입시 상사(매수인) 정보를 수정하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        // Pressed through the button named MeipSave, as a click would, instead of calling the
        // slot.
        QVERIFY(click(m_form, "MeipSave"));
    }
    QCOMPARE(
        DecryptText(TestDb::scalar(*m_fx.admin,
                                   QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND "
                                                  "CustomNo = -1"),
                                   {{QStringLiteral("S"), kShop}})
                        .toString()),
        QStringLiteral("110111-1234567"));
}

void TestShopInfo::saveRefusedBeforeLoad()
{
    // No profile row: the search finds nothing, and neither save may write.
    QVERIFY(open());
    MessageScript script;
    // Both saves refuse with the same message, and afterwards no buyer row exists for the shop.
    script.expect(QStringLiteral("상사 정보를 먼저 조회해 주세요."));
    m_form->BtnSaveClick();
    script.expect(QStringLiteral("상사 정보를 먼저 조회해 주세요."));
    m_form->MeipSaveClick();
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             0);
}

void TestShopInfo::failedSaveKeepsTheContext()
{
    addShop();
    QVERIFY(open());
    // Preset so the test can see whether the failed save touched the context.
    gTopMargin = 7;
    // A value that is not a number; the save must fail with the retry message, leave gTopMargin at
    // 7 and keep the row from addShop.
    setText("TopMarjin", QStringLiteral("1; DROP TABLE TBL_JH_Custom"));
    MessageScript script;
    script.expect(QStringLiteral("상사 정보를 수정하시겠습니까?"), mrYes)
        .expect(QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요"));
    m_form->BtnSaveClick();
    QCOMPARE(gTopMargin, 7);
    QCOMPARE(stored(QStringLiteral("TopMarjin")).toDouble(), 1.0);
    QCOMPARE(stored(QStringLiteral("PrgPass")).toString(), kOldPass);
}

namespace {
QString writeImage(const QTemporaryDir &dir, const char *name, const char *format)
{
    // A small solid image written in the given format, so PhotoChosen receives a decodable
    // picture.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = dir.filePath(QLatin1String(name));
    image.save(path, format);
    return path;
}

// Filters the harness's recorded requests down to those for /shop/photo.php, so the tests count
// uploads only.
QList<QJsonObject> uploads(const ServiceHarness &services)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : services.requests())
        if (r.value(QStringLiteral("path")).toString() == QLatin1String("/shop/photo.php"))
            out << r;
    return out;
}
} // namespace

void TestShopInfo::photoUpload()
{
    ServiceHarness services;
    QVERIFY2(services.start(), qPrintable(services.error()));
    services.applyToConfig();
    addShop();
    QVERIFY(open());
    MessageScript script;
    // Before a photo is chosen nothing is sent.
    m_form->BtnPhotoSendClick();
    QVERIFY(uploads(services).isEmpty());

    QTemporaryDir dir;
    QVERIFY(m_form->PhotoChosen(writeImage(dir, "shop.bmp", "BMP")));
    const QString copy = TFrmShopInfo::PhotoCopyPath(kShop);
    QCOMPARE(gShopPhotoFile, copy);
    QFile local(copy);
    QVERIFY(local.open(QIODevice::ReadOnly));
    const QByteArray bytes = local.readAll();
    local.close();
    // 0xFF 0xD8 is the JPEG start marker, so the kept copy is JPEG whatever the chosen file's
    // format.
    QVERIFY2(bytes.startsWith("\xFF\xD8"), "a chosen bitmap is kept as JPEG");

    script.expect(QStringLiteral("등록 되었습니다."));
    m_form->BtnPhotoSendClick();
    const QList<QJsonObject> sent = uploads(services);
    QCOMPARE(sent.size(), 1);
    // The harness records the body in base64; decoded, the multipart fields must appear in this
    // order: kind "ins", then file "M801.JPG", then the file1 part with that file name and its
    // content type.
    const QByteArray body =
        QByteArray::fromBase64(sent[0].value(QStringLiteral("body")).toString().toLatin1());
    const int kind = body.indexOf("name=\"kind\"\r\n\r\nins\r\n");
    const int file = body.indexOf("name=\"file\"\r\n\r\nM801.JPG\r\n");
    const int file1 = body.indexOf("name=\"file1\"; filename=\"M801.JPG\"");
    QVERIFY2(kind >= 0 && file > kind && file1 > file, body.left(600).constData());
    QVERIFY(body.indexOf("Content-Type: application/octet-stream", file1) > file1);
    QVERIFY(body.contains(bytes));
    // A successful upload deletes the local copy, which is why the next send below fails.
    QVERIFY(!QFile::exists(copy));

    // The copy is gone, so a second upload without choosing again fails.
    script.expect(QStringLiteral("등록이 되지 않았습니다."));
    m_form->BtnPhotoSendClick();
    QCOMPARE(uploads(services).size(), 1);
}

void TestShopInfo::photoUploadFailsOnServerError()
{
    ServiceHarness services;
    // The harness answers the "shopphoto" service with status 500, so the single request fails and
    // the copy is kept for another try.
    QVERIFY2(services.start({{QStringLiteral("shopphoto"), QJsonObject{{QStringLiteral("status"), 500}}}}),
             qPrintable(services.error()));
    services.applyToConfig();
    addShop();
    QVERIFY(open());
    QTemporaryDir dir;
    QVERIFY(m_form->PhotoChosen(writeImage(dir, "shop.jpg", "JPG")));
    MessageScript script;
    script.expect(QStringLiteral("등록이 되지 않았습니다."));
    m_form->BtnPhotoSendClick();
    QCOMPARE(uploads(services).size(), 1);
    QVERIFY2(QFile::exists(gShopPhotoFile), "the copy stays after a failure");
}

void TestShopInfo::unreadablePhotoRefused()
{
    addShop();
    QVERIFY(open());
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.jpg")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    MessageScript script;
    script.expect(QStringLiteral("사진을 읽을 수 없습니다."));
    // A file that does not decode as an image is refused, and neither PhotoDir nor gShopPhotoFile
    // is set.
    QVERIFY(!m_form->PhotoChosen(bad.fileName()));
    QVERIFY(text("PhotoDir").isEmpty());
    QVERIFY(gShopPhotoFile.isEmpty());
}

// Creates the application and runs the slots: initTestCase once, then init and cleanup around each
// test, with data-driven tests once per data row.
QTEST_MAIN(TestShopInfo)
#include "tst_shopinfo.moc"
