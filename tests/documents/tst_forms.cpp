/*
 * Tests the forms printed for a presented car in two layers. The fill functions are called
 * directly on reports loaded from resources, and their object texts are read before and after
 * prepare. The print window TFrmSuSickPrint is then driven through a PrintWindowFixture, whose
 * recorder keeps each prepared report, output action and print option, so tests can check the
 * print order, the values printed, refusals and which boxes stay ticked. init sets dealer settings
 * and TestDealer fields before each test, and cleanup hands back to the fixture. Tests that need a
 * car row skip when the fixture has no database.
 */
#include "DocumentTestKit.h"
#include "PrintWindowFixture.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/PresentationForms.h"
#include "documents/USuSickPrint.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/FakePrintSystem.h"
#include "report/ReportOutput.h"
#include "report/ReportRenderer.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

using namespace DocumentTestKit;

// The forms around a presented car and the printing window's steps of them, the receipts, the tax
// invoice and the car receipt: order, both modes, refusals and the car receipt's print dialog.
class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // fills
    void presentationConfirmation();
    void stamp_data();
    void stamp();
    void registerCopyApplications();
    void returnAndCancellationDays_data();
    void returnAndCancellationDays();
    void formsLayOutBlank_data();
    void formsLayOutBlank();
    // the window
    void boxesEnabled();
    void recordRunInOrder();
    void blankRunInOrder();
    void returnReportOnlyForReturnedCars_data();
    void returnReportOnlyForReturnedCars();
    void letterheadStamp_data();
    void letterheadStamp();
    void displayCardMarkFromTheTradeKind_data();
    void displayCardMarkFromTheTradeKind();
    void association16PrintsItsCard();
    void carReceiptThroughThePrintDialog();
    void blankCarReceiptGoesStraightOut();
    void taxInvoiceFromTheWindow();

private:
    QString addCar(const QVariantHash &overrides = {});
    TFrmSuSickPrint *recordWindow(const QString &goodNo, const QHash<QString, QString> &extra = {});
    TFrmSuSickPrint *blankWindow();
    void press(TFrmSuSickPrint *w, const QStringList &boxes);
    QStringList printedNames() const;

    // One fixture serves every test; init and cleanup bracket each test's use of it, and tests
    // that need a clean recorder reset it themselves.
    PrintWindowFixture f{QStringLiteral("7723"), QStringLiteral("77230")};
};

namespace {
// The twelve check box names on the print window. boxesEnabled and blankRunInOrder walk all of
// them, and both run tests require every one to end unticked. The window prints in its own order,
// not in this array's order.
const char *const kFormBoxes[] = {"CBJesiCfm", "CBDemoUse",     "CBWonbuMedo",   "CBWonbuMesu",
                                  "CBReturn",  "CBAlSunCancel", "CBReceiptMesu", "CBReceiptMedo",
                                  "TaxCBMedo", "TaxCBMesu",     "CBMedoMesu",    "CBCarReceipt"};
} // namespace

void TestForms::initTestCase()
{
    f.initTestCase();
    // Removes letterhead rows for association 77 before any test runs, so letterheadStamp's lookup
    // meets only the row it inserts itself; skipped when there is no database.
    if (f.db)
        TestDb::exec(*f.admin, QStringLiteral("DELETE FROM TBL_JH_DocInfo WHERE GovNo = '77'"));
}

void TestForms::init()
{
    // The business item given here is what the tax invoice later prints as BusiItem in
    // recordRunInOrder.
    QVERIFY(f.init({{QStringLiteral("BusiType"), QStringLiteral("도소매")},
                    {QStringLiteral("BusiItem"), QStringLiteral("중고자동차")},
                    {QStringLiteral("VatYN"), QStringLiteral("Y")},
                    {QStringLiteral("SvVatYN"), QStringLiteral("N")},
                    {QStringLiteral("MaVatYN"), QStringLiteral("N")},
                    {QStringLiteral("RgVatYN"), QStringLiteral("Y")}}));
    // These dealer fields reach the printed forms: shopName heads the blank tax invoice and, with
    // a fixed suffix, the car receipt; govName prints as GovName on the blank car receipt.
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매사업조합");
    TestDealer::dealer().workNo = QStringLiteral("1112233333");
    TestDealer::dealer().topName = QStringLiteral("김대표");
    gPrgID = QStringLiteral("PRG-7723");
}

void TestForms::cleanup()
{
    f.cleanup();
}

QString TestForms::addCar(const QVariantHash &overrides)
{
    // Defaults for one car row. SaleAmt 11,000,000 plus RegiCommi 300,000 gives the receipt's
    // SumAmt of 11,300,000. Both resident numbers are stored encrypted, and the forms print them
    // back in plain form. Overrides go to the fixture with these defaults; taxInvoiceFromTheWindow
    // relies on its SaleGbn override replacing the default here.
    return f.addCar({{QStringLiteral("OldCarNo"), QStringLiteral("12가3456")},
                     {QStringLiteral("Km"), QStringLiteral("52000")},
                     {QStringLiteral("YYMM"), QStringLiteral("2018")},
                     {QStringLiteral("FirstDay"), QStringLiteral("20180101")},
                     {QStringLiteral("ShowDay"), QStringLiteral("20240801")},
                     {QStringLiteral("SaleDay"), QStringLiteral("20240905")},
                     {QStringLiteral("SaleAmt"), QStringLiteral("11000000")},
                     {QStringLiteral("RegiCommi"), QStringLiteral("300000")},
                     {QStringLiteral("SaleCommi"), QStringLiteral("0")},
                     {QStringLiteral("SaleGbn"), QStringLiteral("상사")},
                     {QStringLiteral("SaleName"), QStringLiteral("박매도")},
                     {QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("800101-1111111"))},
                     {QStringLiteral("BuyGbn"), QStringLiteral("고객")},
                     {QStringLiteral("BuyName"), QStringLiteral("최구매")},
                     {QStringLiteral("BuyJumin"), EncryptText(QStringLiteral("900202-2222222"))},
                     {QStringLiteral("RegiGbn"), QStringLiteral("등록대행")},
                     {QStringLiteral("JesiModelName"), QStringLiteral("아반떼")}},
                    overrides);
}

TFrmSuSickPrint *TestForms::recordWindow(const QString &goodNo, const QHash<QString, QString> &extra)
{
    // The day and amount passed here match addCar's SaleDay and SaleAmt, so the window opens on
    // the same sale that was inserted.
    return f.recordWindow(goodNo, QStringLiteral("20240905"), QStringLiteral("11000000"), extra);
}

TFrmSuSickPrint *TestForms::blankWindow()
{
    return f.blankWindow();
}

void TestForms::press(TFrmSuSickPrint *w, const QStringList &boxes)
{
    // Every test that ticks boxes goes through here, so keepPages(true, 100) is applied after each
    // press.
    f.press(w, boxes);
    f.keepPages(true, 100);
}

QStringList TestForms::printedNames() const
{
    return f.printedNames();
}

// --- fills ---

void TestForms::presentationConfirmation()
{
    // Dates arrive as YYYYMMDD and print as "YYYY 년 MM 월 DD 일". The third argument becomes
    // NowDate: 20260210 prints as "2026 년 02 월 10 일".
    Report r(Report::resourcePath(QStringLiteral("RepJesiCfm")));
    FillJesiCfm(r,
                record({"GoodNo=4711", "ShowDay=20240905", "Km=52000",
                        "SaleJumin=" + EncryptText(QStringLiteral(" 800101-1111111")), "SaleName=박[매도]",
                        "PsChairMan=이사장 박서울", "DocStamp="}),
                QStringLiteral("20260210"));
    QCOMPARE(text(r, "GoodNo"), QStringLiteral("4711"));
    // A single GoodNo value fills both GoodNo and GoodNo1.
    QCOMPARE(text(r, "GoodNo1"), QStringLiteral("4711"));
    QCOMPARE(text(r, "ShowDay"), QStringLiteral("2024 년 09 월 05 일"));
    // The distance is grouped by thousands, so 52000 prints as 52,000.
    QCOMPARE(text(r, "Km"), QStringLiteral("52,000"));
    // The opening bracket is replaced by its full-width form while the closing one is kept, so
    // 박[매도] becomes 박［매도].
    QCOMPARE(text(r, "SaleName"), QStringLiteral("박［매도]"));
    QCOMPARE(text(r, "NowDate"), QStringLiteral("2026 년 02 월 10 일"));
    QCOMPARE(text(r, "PsChairMan"), QStringLiteral("이사장 박서울"));
    // The chairman line must be set at size 16 or larger.
    QVERIFY(r.findObject(QStringLiteral("PsChairMan"))->font().size >= 16);
}

void TestForms::stamp_data()
{
    QTest::addColumn<QVariant>("stamp");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("refused");
    // Three stamp cases: no value gives no picture and no error; bitmap bytes give a picture;
    // bytes that are not an image give no picture, and the report refuses to prepare.
    QTest::newRow("NULL") << QVariant() << false << false;
    QTest::newRow("bitmap") << QVariant(BmpBytes(Qt::red)) << true << false;
    QTest::newRow("no image") << QVariant(QByteArray("not a picture")) << false << true;
}

void TestForms::stamp()
{
    QFETCH(QVariant, stamp);
    QFETCH(bool, picture);
    QFETCH(bool, refused);
    DocumentRecord rec = record({"PsChairMan=이사장 박서울"});
    // DocStamp is appended by hand so its raw value can be a byte array or null instead of text.
    // names, values and raw are parallel lists, so all three get one entry each to stay aligned.
    rec.names.append(QStringLiteral("DocStamp"));
    rec.values.append(QString());
    rec.raw.append(stamp);
    Report r(Report::resourcePath(QStringLiteral("RepJesiCfm")));
    FillJesiCfm(r, rec, QStringLiteral("20260210"));
    QCOMPARE(!r.findObject(QStringLiteral("Stamp"))->picture().isNull(), picture);
    // A bad stamp is flagged while filling, before prepare is called.
    QCOMPARE(r.hasErrors(), refused);
    QString error;
    const auto prepared = r.prepare(&error);
    // A refused report prepares to an empty optional, and the error text names the image.
    QCOMPARE(!prepared, refused);
    if (refused)
        QVERIFY2(error.contains(QStringLiteral("이미지")), qPrintable(error));
    else
        QCOMPARE(printed(*prepared, "PsChairMan"), QStringLiteral("이사장 박서울"));
}

void TestForms::registerCopyApplications()
{
    // One record feeds both forms. Each form carries only its own party's objects: the seller copy
    // has no BuyName object, and the buyer copy has no SaleName object.
    const DocumentRecord rec =
        record({"TopName=김대표", "TopJuminNo=" + EncryptText(QStringLiteral("700101-1000000")),
                "SaleName=박매도", "SaleJumin=" + EncryptText(QStringLiteral("800101-1111111")),
                "BuyName=최구매", "BuyJumin=" + EncryptText(QStringLiteral("900202-2222222"))});
    Report seller(Report::resourcePath(QStringLiteral("RepWonbuMedo")));
    FillWonbu(seller, rec, QStringLiteral("20240905"));
    // The encrypted TopJuminNo prints decrypted as 700101-1000000.
    QCOMPARE(text(seller, "TopJuminNo"), QStringLiteral("700101-1000000"));
    QCOMPARE(text(seller, "SaleJumin"), QStringLiteral("800101-1111111"));
    QCOMPARE(text(seller, "NowDate"), QStringLiteral("2024 년 09 월 05 일"));
    QVERIFY(!seller.findObject(QStringLiteral("BuyName")));
    Report buyer(Report::resourcePath(QStringLiteral("RepWonbuMesu")));
    FillWonbu(buyer, rec, QStringLiteral("20240905"));
    QCOMPARE(text(buyer, "BuyName"), QStringLiteral("최구매"));
    QCOMPARE(text(buyer, "BuyJumin"), QStringLiteral("900202-2222222"));
    QVERIFY(!buyer.findObject(QStringLiteral("SaleName")));
}

void TestForms::returnAndCancellationDays_data()
{
    QTest::addColumn<QString>("report");
    // The return report and the cancellation share their date and remark fields, so one row set
    // covers both; only RepReturn also has carKind (lower-case c) and TopJuminNo.
    QTest::newRow("return") << "RepReturn";
    QTest::newRow("cancellation") << "RepAlSunCancel";
}

void TestForms::returnAndCancellationDays()
{
    QFETCH(QString, report);
    Report r(Report::resourcePath(report));
    const DocumentRecord rec =
        record({"ReturnDay=20240905", "ShowDay=20240801", "ShopName=[주]시험모터스",
                "ShopAddr=서울시 강서구 [1] 2층", "CarKind=승용", "ReturnBigo=고객 [요청]",
                "TopJuminNo=" + EncryptText(QStringLiteral("700101-1000000"))});
    if (report == QLatin1String("RepReturn"))
        FillReturn(r, rec);
    else
        FillAlSunCancel(r, rec);
    QCOMPARE(text(r, "ReturnDay"), QStringLiteral("2024 년 09 월 05 일"));
    // ReturnDay fills two objects, ReturnDay and ReturnDay1.
    QCOMPARE(text(r, "ReturnDay1"), QStringLiteral("2024 년 09 월 05 일"));
    QCOMPARE(text(r, "ShowDay"), QStringLiteral("2024 년 08 월 01 일"));
    // Like SaleName on the presentation form, the remark's opening bracket turns full-width, while
    // the shop name checked below keeps its brackets.
    QCOMPARE(text(r, "ReturnBigo"), QStringLiteral("고객 ［요청]"));
    if (report == QLatin1String("RepReturn")) {
        QCOMPARE(text(r, "carKind"), QStringLiteral("승용"));
        QCOMPARE(text(r, "TopJuminNo"), QStringLiteral("700101-1000000"));
    }
    // The dealer's name (and on the return report its address) print as they stand, brackets and all.
    QString error;
    const std::optional<PreparedReport> page = r.prepare(&error);
    QVERIFY2(page, qPrintable(error));
    QCOMPARE(printed(*page, "ShopName"), QStringLiteral("[주]시험모터스"));
    QCOMPARE(printed(*page, "ShopName1"), QStringLiteral("[주]시험모터스"));
    if (report == QLatin1String("RepReturn"))
        QCOMPARE(printed(*page, "ShopAddr1"), QStringLiteral("서울시 강서구 [1] 2층"));
}

void TestForms::formsLayOutBlank_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("objects");
    // Each row gives a report, a heading text expected on its blank page, and the object names
    // that must exist, separated by spaces.
    QTest::newRow("RepJesiCfm")
        << "RepJesiCfm"
        << "자동차제시신고확인서"
        << "ShowDay NowDate ShopName GoodNo GoodNo1 PermitNo ShopAddr OldCarNo CarKind "
           "Km JesiModelName YYMM FrameNo EnginType SaleName SaleJumin SaleAddr SaleTel "
           "PsChairMan Stamp";
    QTest::newRow("RepWonbuMedo")
        << "RepWonbuMedo"
        << "자동차등록원부등본(초본) 발급·열람신청서"
        << "NowDate TopName TopJuminNo ShopAddr OldCarNo SaleName SaleJumin SaleAddr";
    QTest::newRow("RepWonbuMesu") << "RepWonbuMesu"
                                  << "(별지 제 5호 서식) <개정 2011.10.31>"
                                  << "NowDate TopName TopJuminNo ShopAddr OldCarNo BuyName BuyJumin BuyAddr";
    QTest::newRow("RepReturn")
        << "RepReturn"
        << "제시중고자동차반환신고서"
        << "ReturnNo ReturnDay ReturnDay1 ReturnBigo ShowDay ShopName ShopName1 ShopAddr "
           "ShopAddr1 WorkNo PermitNo TopName TopJuminNo OldCarNo carKind JesiModelName "
           "YYMM FrameNo EnginType GoodNo";
    QTest::newRow("RepAlSunCancel") << "RepAlSunCancel"
                                    << "매매, 알선, 위탁 계약해약서"
                                    << "ReturnDay ReturnDay1 ReturnBigo ShowDay ShopName ShopName1 SaleName "
                                       "OldCarNo JesiModelName YYMM FrameNo EnginType GoodNo";
    QTest::newRow("RepTax") << "RepTax"
                            << "세 금 계 산 서"
                            << "TaxTitle WorkNo ShopName TopName ShopAddr BusiType BusiItem eJumin eShopName "
                               "eName eAddr eUp eJong SaleDay BlankCnt Sup Tax Day1 Day2 Day3 Item1 Item2 "
                               "Item3 Amt1 Amt2 Amt3 Tax1 Tax2 Tax3 TotalAmt";
}

void TestForms::formsLayOutBlank()
{
    QFETCH(QString, report);
    QFETCH(QString, heading);
    QFETCH(QString, objects);
    Report r(Report::resourcePath(report));
    QString error;
    // The report is prepared with nothing filled, so this checks the bare layout: it must prepare
    // without error and give exactly one page.
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    for (const QString &name : objects.split(QLatin1Char(' ')))
        QVERIFY2(r.findObject(name) && r.findObject(name)->name() == name, qPrintable(name));
    bool found = false;
    // The heading passes if any item on the first page has exactly that text.
    for (const ReportObject &item : prepared->pages.first().items)
        found = found || item.text() == heading;
    QVERIFY(found);
}

// --- the window ---

void TestForms::boxesEnabled()
{
    // A blank window leaves every form box enabled, and the tax group stays hidden until BtnTax is
    // clicked.
    TFrmSuSickPrint *w = blankWindow();
    for (const char *name : kFormBoxes)
        QVERIFY2(box(w, name)->isEnabled(), name);
    auto *tax = w->findChild<QPushButton *>(QStringLiteral("BtnTax"));
    QVERIFY(tax->isEnabled());
    QVERIFY(!w->findChild<QGroupBox *>(QStringLiteral("GBTax"))->isVisible());
    tax->click();
    // Showing the tax group sets the window height to 520.
    QCOMPARE(w->height(), 520);
    QVERIFY(w->findChild<QGroupBox *>(QStringLiteral("GBTax"))->isVisible());
    // A screenshot is saved only when PELMORA_RENDER_DIR is set; the directory is created when
    // missing.
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        w->grab().save(dir + QStringLiteral("/window-tax.png"));
    }
}

void TestForms::recordRunInOrder()
{
    if (!f.db)
        QSKIP("no test database");
    TFrmSuSickPrint *w = recordWindow(addCar());
    // The boxes are ticked in reverse, yet the reports still come out in the window's fixed order.
    // The single tax box gives one RepTax.
    press(w, {"CBCarReceipt", "TaxCBMesu", "CBReceiptMedo", "CBReceiptMesu", "CBAlSunCancel", "CBWonbuMesu",
              "CBWonbuMedo", "CBDemoUse", "CBJesiCfm"});
    QCOMPARE(printedNames(),
             QStringList({"RepJesiCfm", "RepDemoUse", "RepWonbuMedo", "RepWonbuMesu", "RepAlSunCancel",
                          "RepReceiptMesu", "RepReceiptMedo", "RepTax", "RepCarReceipt"}));
    for (const char *name : kFormBoxes)
        QVERIFY2(!box(w, name)->isChecked(), name);
    const QList<PreparedReport> &r = f.recorder->reports;
    // The second report is RepDemoUse. Its YYMM joins YYMM with FirstDay: 2018 and 20180101 give
    // "2018/2018.01.01".
    QCOMPARE(printed(r[1], "YYMM"), QStringLiteral("2018/2018.01.01"));
    // The sixth report is RepReceiptMesu. Its SumAmt is 11,000,000 + 300,000 commission =
    // ￦11,300,000, and SaleDay1 prints the sale day with dots.
    QCOMPARE(printed(r[5], "SumAmt"), QStringLiteral("￦11,300,000"));
    QCOMPARE(printed(r[5], "SaleDay1"), QStringLiteral("2024.09.05"));
    // The eighth report is the tax invoice. Item1 and Item2 label the sale and the registration
    // fee, each with the car number and model in brackets.
    QCOMPARE(printed(r[7], "Item1"), QStringLiteral("판매금(12가3456/아반떼)"));
    QCOMPARE(printed(r[7], "Sup"), QStringLiteral("10300000"));
    QCOMPARE(printed(r[7], "ShopAddr"), QStringLiteral("서울시 강서구 1 2층"));
    QCOMPARE(printed(r[7], "BusiItem"), QStringLiteral("중고자동차"));
    QCOMPARE(printed(r[7], "Item2"), QStringLiteral("등록대행수수료(12가3456/아반떼)"));
    // The car receipt adds a fixed suffix to the dealer name: 시험모터스 becomes "시험모터스자동차매매상사 귀중".
    QCOMPARE(printed(r[8], "ShopName"), QStringLiteral("시험모터스자동차매매상사 귀중"));
}

void TestForms::blankRunInOrder()
{
    if (!f.db)
        QSKIP("no test database");
    TFrmSuSickPrint *w = blankWindow();
    QStringList all;
    for (const char *name : kFormBoxes)
        all.append(QLatin1String(name));
    // All twelve boxes are ticked. The three tax boxes each print a RepTax. RepReturn prints with
    // no car state to check. The blank order differs from the record order: RepReceiptMesu comes
    // before RepAlSunCancel, and RepWonbuMesu after it.
    press(w, all);
    QCOMPARE(printedNames(), QStringList({"RepJesiCfm", "RepDemoUse", "RepWonbuMedo", "RepReturn",
                                          "RepReceiptMesu", "RepAlSunCancel", "RepWonbuMesu",
                                          "RepReceiptMedo", "RepTax", "RepTax", "RepTax", "RepCarReceipt"}));
    for (const char *name : kFormBoxes)
        QVERIFY2(!box(w, name)->isChecked(), name);
    // Blank forms: nothing of a record.
    const QList<PreparedReport> &r = f.recorder->reports;
    // Blank forms print no record values, but dealer fields still appear: r[8], the first RepTax,
    // carries the shop name, and r[11], the car receipt, carries the association name.
    QCOMPARE(printed(r[0], "GoodNo"), QString());
    QCOMPARE(printed(r[8], "SaleDay"), QString());
    QCOMPARE(printed(r[8], "ShopName"), QStringLiteral("시험모터스"));
    QCOMPARE(printed(r[11], "GovName"), QStringLiteral("서울자동차매매사업조합"));
    // No report in a blank run opens a print dialog.
    for (const ReportPrintOptions &o : f.recorder->options)
        QVERIFY(!o.showPrintDialog);
}

void TestForms::returnReportOnlyForReturnedCars_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("prints");
    // Only a car whose State is 반환 gets the return report; a 제시 car triggers the message instead.
    QTest::newRow("반환") << "반환" << true;
    QTest::newRow("제시") << "제시" << false;
}

void TestForms::returnReportOnlyForReturnedCars()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, state);
    QFETCH(bool, prints);
    TFrmSuSickPrint *w = recordWindow(addCar(
        {{QStringLiteral("State"), state}, {QStringLiteral("ReturnDay"), QStringLiteral("20240905")}}));
    MessageScript script;
    if (!prints)
        script.expect(
            QStringLiteral("반환상태의 차만 반환신고서 출력이 가능 합니다.\r차량상태를 확인하세요.."));
    // The refusal skips only the return report: the cancellation still prints, and both boxes are
    // cleared in either case.
    press(w, {"CBReturn", "CBAlSunCancel"});
    QVERIFY(script.allShown());
    QCOMPARE(printedNames(),
             prints ? QStringList({"RepReturn", "RepAlSunCancel"}) : QStringList{"RepAlSunCancel"});
    if (prints)
        QCOMPARE(printed(ReportOf(f.recorder->reports, 0, 2), "ReturnDay1"),
                 QStringLiteral("2024 년 09 월 05 일"));
    QVERIFY(!box(w, "CBReturn")->isChecked());
    QVERIFY(!box(w, "CBAlSunCancel")->isChecked());
}

void TestForms::letterheadStamp_data()
{
    QTest::addColumn<QVariant>("stamp");
    QTest::addColumn<bool>("prints");
    // Letterhead stamp cases: null and a bitmap both print, while bytes that are not an image stop
    // the run with a message.
    QTest::newRow("NULL") << QVariant() << true;
    QTest::newRow("bitmap") << QVariant(BmpBytes(Qt::red, 60)) << true;
    QTest::newRow("no image") << QVariant(QByteArray("garbage")) << false;
}

void TestForms::letterheadStamp()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QVariant, stamp);
    QFETCH(bool, prints);
    // An association of its own, with its letterhead.
    TestDealer::dealer().govNo = QStringLiteral("77");
    f.rows->insertRow(QStringLiteral("TBL_JH_DocInfo"),
                      {{QStringLiteral("GovNo"), QStringLiteral("77")},
                       {QStringLiteral("GovSubNo"), QStringLiteral("1")},
                       {QStringLiteral("PsChairMan"), QStringLiteral("이사장 박시험")},
                       {QStringLiteral("DocStamp"), stamp}});
    // The shop is moved into association 77 so the window finds the letterhead row inserted above.
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '77' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar());
    MessageScript script;
    if (!prints)
        script.expect(QStringLiteral("제시확인서을(를) 출력하지 못했습니다."));
    press(w, {"CBJesiCfm", "CBDemoUse", "CBCarReceipt"});
    QVERIFY(script.allShown());
    if (!prints) {
        // The run stops: this box and the later ones stay ticked.
        QVERIFY(f.recorder->reports.isEmpty());
        for (const char *name : {"CBJesiCfm", "CBDemoUse", "CBCarReceipt"})
            QVERIFY2(box(w, name)->isChecked(), name);
        return;
    }
    QCOMPARE(printedNames(), QStringList({"RepJesiCfm", "RepDemoUse", "RepCarReceipt"}));
    const PreparedPage &page = ReportOf(f.recorder->reports, 0, 3).pages.first();
    // The printed stamp has a picture exactly when the stored stamp is not null, and the chairman
    // line comes from the association's row.
    QCOMPARE(page.find(QStringLiteral("Stamp"))->picture().isNull(), stamp.isNull());
    QCOMPARE(page.find(QStringLiteral("PsChairMan"))->text(), QStringLiteral("이사장 박시험"));
    QVERIFY(!page.find(QStringLiteral("GoodNo"))->text().isEmpty());
    // In record mode GoodNo is filled, and GoodNo1 repeats it.
    QCOMPARE(page.find(QStringLiteral("GoodNo1"))->text(), page.find(QStringLiteral("GoodNo"))->text());
}

void TestForms::displayCardMarkFromTheTradeKind_data()
{
    QTest::addColumn<QString>("regGbn");
    QTest::addColumn<bool>("brokerage");
    // Only the trade kind 알선위탁 places the AlSun mark. Any other value, including an empty one,
    // places the Meme mark instead; the two marks never both appear.
    QTest::newRow("알선위탁") << "알선위탁" << true;
    QTest::newRow("매매") << "매매" << false;
    QTest::newRow("empty") << "" << false;
}

void TestForms::displayCardMarkFromTheTradeKind()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, regGbn);
    QFETCH(bool, brokerage);
    TFrmSuSickPrint *w = recordWindow(addCar(), {{QStringLiteral("RegGbn"), regGbn}});
    press(w, {"CBDemoUse"});
    const PreparedPage &page = OnlyReport(f.recorder->reports).pages.first();
    QCOMPARE(page.find(QStringLiteral("AlSun")) != nullptr, brokerage);
    QCOMPARE(page.find(QStringLiteral("Meme")) != nullptr, !brokerage);
}

void TestForms::association16PrintsItsCard()
{
    if (!f.db)
        QSKIP("no test database");
    // Whatever the day, in record mode.
    ClockPin pin(QDateTime(QDate(2018, 1, 2), QTime(9, 0)));
    TestDealer::dealer().govNo = QStringLiteral("16");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '16' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w =
        recordWindow(addCar({{QStringLiteral("ExpAmt"), QStringLiteral("12500000")},
                             {QStringLiteral("CarKind"), QStringLiteral("승용")},
                             {QStringLiteral("CarDetailOption"), QStringLiteral(",AC,ABS")}}),
                     {{QStringLiteral("RegGbn"), QStringLiteral("알선위탁")}});
    press(w, {"CBDemoUse"});
    QCOMPARE(printedNames(), QStringList{"RepDemoUse_US"});
    const PreparedReport &card = OnlyReport(f.recorder->reports);
    // The card groups ExpAmt by thousands, prints the option list as stored with its leading
    // comma, and marks brokerage with "V".
    QCOMPARE(printed(card, "ExpAmt"), QStringLiteral("12,500,000"));
    QCOMPARE(printed(card, "CarKind"), QStringLiteral("승용"));
    QCOMPARE(printed(card, "CarDetailOption"), QStringLiteral(",AC,ABS"));
    QCOMPARE(printed(card, "AlSun"), QStringLiteral("V"));
    // The blank card before 20180409 is the general one.
    TFrmSuSickPrint *blank = blankWindow();
    press(blank, {"CBDemoUse"});
    QCOMPARE(printedNames(), QStringList({"RepDemoUse_US", "RepDemoUse"}));
}

void TestForms::carReceiptThroughThePrintDialog()
{
    if (!f.db)
        QSKIP("no test database");
    // With the recorder reset, output goes to the fake print system, where the dialog and the job
    // can be counted.
    f.recorder.reset();
    FakePrintSystem printers({QStringLiteral("사무실"), QStringLiteral("창구")});
    // The scripted dialog switches the printer to 창구 and accepts, so the one job must go to 창구
    // rather than the preset default.
    printers.setDialogScript([](PrintDialogSetup &setup) {
        setup.printerName = QStringLiteral("창구");
        return true;
    });
    TFrmSuSickPrint *w = recordWindow(addCar());
    // Setting RGPrt to item 1 makes a record-mode car receipt go through the print dialog.
    w->findChild<RadioGroup *>(QStringLiteral("RGPrt"))->setItemIndex(1);
    press(w, {"CBCarReceipt"});
    QCOMPARE(printers.dialogPresets().size(), 1);
    QCOMPARE(printers.dialogPresets().first().printerName, ReportDefaultPrinterName());
    QCOMPARE(printers.jobs().size(), 1);
    QCOMPARE(printers.jobs().first().printerName, QStringLiteral("창구"));
    QVERIFY(!box(w, "CBCarReceipt")->isChecked());
}

void TestForms::blankCarReceiptGoesStraightOut()
{
    TFrmSuSickPrint *w = blankWindow();
    // The same RGPrt setting in blank mode prints directly, with no dialog, and needs no database.
    w->findChild<RadioGroup *>(QStringLiteral("RGPrt"))->setItemIndex(1);
    press(w, {"CBCarReceipt"});
    QCOMPARE(printedNames(), QStringList{"RepCarReceipt"});
    QCOMPARE(f.recorder->actions.first(), ReportOutputHandler::Action::Print);
    QVERIFY(!f.recorder->options.first().showPrintDialog);
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "ShopName"),
             QStringLiteral("시험모터스자동차매매상사 귀중"));
}

void TestForms::taxInvoiceFromTheWindow()
{
    if (!f.db)
        QSKIP("no test database");
    // SaleGbn 고객 makes the seller a customer too, so the seller gets a tax invoice with their
    // commission. 330005 and 110000 come out as tax 33,000 and 11,000, a tenth of each, with
    // 33,000.5 printing as 33,000.
    TFrmSuSickPrint *w = recordWindow(addCar({{QStringLiteral("SaleGbn"), QStringLiteral("고객")},
                                              {QStringLiteral("SaleCommi"), QStringLiteral("330005")},
                                              {QStringLiteral("BuyCommi"), QStringLiteral("110000")}}));
    w->findChild<QPushButton *>(QStringLiteral("BtnTax"))->click();
    auto *youngdo = w->findChild<RadioGroup *>(QStringLiteral("RGYoungdo"));
    // RGYoungdo starts at item 0 and is moved to item 2 before printing; the typed eJumin then
    // prints on every copy.
    QCOMPARE(youngdo->itemIndex(), 0);
    youngdo->setItemIndex(2);
    w->findChild<QLineEdit *>(QStringLiteral("eJumin"))->setText(QStringLiteral("123-45-67890"));
    press(w, {"TaxCBMesu", "CBMedoMesu"});
    QCOMPARE(printedNames(), QStringList({"RepTax", "RepTax"}));
    const PreparedReport &mesu = ReportOf(f.recorder->reports, 0, 2);
    const PreparedReport &both = ReportOf(f.recorder->reports, 1, 2);
    QCOMPARE(mesu.pages.size(), 1);
    // printed joins the values of every matching object with "|". The buyer-only invoice is one
    // page with two copies, titled 공급자 and 공급받는자.
    QCOMPARE(printed(mesu, "eName"), QStringLiteral("최구매|최구매"));
    QCOMPARE(printed(mesu, "TaxTitle"), QStringLiteral("공  급  자|공급받는자"));
    // CBMedoMesu prints two pages, seller then buyer, each with two copies, so each field appears
    // four times.
    QCOMPARE(both.pages.size(), 2);
    QCOMPARE(printed(both, "eName"), QStringLiteral("박매도|최구매|박매도|최구매"));
    QCOMPARE(printed(both, "Tax1"), QStringLiteral("33,000|11,000|33,000|11,000"));
    QCOMPARE(printed(both, "eJumin"), QStringLiteral("123-45-67890|123-45-67890|123-45-67890|123-45-67890"));
    // On the invoice the sale day prints as YYMMDD: 20240905 becomes 240905.
    QCOMPARE(printed(both, "SaleDay"), QStringLiteral("240905|240905|240905|240905"));
    QVERIFY(!box(w, "TaxCBMesu")->isChecked());
    QVERIFY(!box(w, "CBMedoMesu")->isChecked());
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
