/*
 * Builds a car record from a fixed list of "Name=value" columns, with some columns optionally
 * changed, and fills the form named by a box through FillDeclaration using DeclarationInputs whose
 * today is fixed. The tests then check object texts, tick states and visibility on the filled
 * report, or prepare the report and check the laid-out first page. init resets the context and
 * sets the dealer's association, shop number, name, business number and area before each row.
 * initTestCase stores the cipher settings once, before any fixture enciphers its "@" values. Each
 * data-driven slot takes its rows from the matching _data slot, and PELMORA_RENDER_DIR saves
 * prepared pages as PNG files.
 */
#include "DocumentTestKit.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/Declarations.h"
#include "documents/DocumentRecord.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "report/ReportRenderer.h"
#include "support/TestDealer.h"

#include <QDir>
#include <QTest>

using namespace DocumentTestKit;

// The declarations and powers of attorney: each form's fill from the car record, the window's
// inputs that change it, and the blank forms.
class TestDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this before every test function and before each of its data rows, so a row that
    // changes govNo never leaks into the next one.
    void init();
    void blankForms_data();
    void blankForms();
    void fill_data();
    void fill();
    void agentOnPowersOfAttorney_data();
    void agentOnPowersOfAttorney();
    void localTaxDealerPart_data();
    void localTaxDealerPart();
    void daejeonAgent_data();
    void daejeonAgent();
    void saleKindBoxes_data();
    void saleKindBoxes();
    void birthDates_data();
    void birthDates();
    void typedSaleAmount_data();
    void typedSaleAmount();
    void presentationMarks_data();
    void presentationMarks();
    void inputTax_data();
    void inputTax();
    void dates_data();
    void dates();
    // Not data-driven: it walks its own case table and stops at the first mismatch.
    void bracketsAsPrinted();
    void numbersThatAreNoCipherText();
    void reportNames();
};

namespace {
// Every fill gets this day as today, so NowDate can be compared. kNowDate is the text expected for
// it: year, month and day, each followed by a spaced unit word.
const QString kToday = QStringLiteral("20260210");
const QString kNowDate = QStringLiteral("2026 년 02 월 10 일");

// The car record in the record query's column order (repeats kept).
DocumentRecord fixture()
{
    // Some values hold "[" to test bracket printing, and "@" values are enciphered on load.
    // SaleAmt and BuyCustomerGbn each appear twice, so any lookup by name meets repeats. SaleName
    // and SaleName2 are separate columns.
    const QStringList pairs = {
        "ConNo=K-1",
        "GoodNo=5501",
        "SaleNo=31",
        "SaleName=박[매도]",
        "SaleName2=박[매도]",
        "SaleTel=010-1111-2222",
        "SaleDay=20260210",
        "FirstDay=20190305",
        "CheckDay=20250301 ~ 20270228",
        "SaleAddr=서울시 마포구 1 [101호]",
        "BuyAddr=부산시 중구 3 4호",
        "BuyName=최[구매]",
        "BuyName2=최[구매]",
        "BuyTel=010-3333-4444",
        "PermitNo=P-[77]",
        "ShopName=시험[모터스]",
        "TopName=김[대표]",
        "OldCarNo=12가3456",
        "Km=52000",
        "CarKind=승용",
        "YYMM=2019",
        "JesiModelName=아반떼 [AD]",
        "FrameNo=KMHD141",
        "SaleAmt=2200000",
        "SaleEmpName=이사원",
        "SaleAmt=2200000",
        "TopJuminNo=@700101-1000000",
        "SaleJumin=@800101-1111111",
        "BuyJumin=@900202-2222222",
        "ShopAddr=서울시 강서구 1 [2층]",
        "EnginType=G4FG",
        "ShowDay=20260105",
        "ShowAmt=2000000",
        "ShowEmpName=정종사",
        "ShopTel=02-555-6666",
        "WorkNo=111-22-33333",
        "CorporateNo=110111-7777777",
        "Numcc=1598",
        "State=매도",
        "BuyCustomerGbn=개인",
        "SaleGbn=고객",
        "BuyGbn=고객",
        "SaleCustomerGbn=개인",
        "BuyCustomerGbn=개인",
    };
    DocumentRecord r;
    for (const QString &pair : pairs) {
        // The split is at the first "=", so a value keeps any later text whole. For example,
        // "CheckDay=20250301 ~ 20270228" gives the name CheckDay and the value "20250301 ~
        // 20270228".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        QString value = pair.mid(eq + 1);
        // "@": stored enciphered.
        if (value.startsWith(QLatin1Char('@')))
            value = EncryptText(value.mid(1));
        r.names.append(pair.left(eq));
        r.values.append(value);
        // raw starts out equal to values, enciphered text included. The overload that takes
        // changes rewrites values only.
        r.raw.append(value);
    }
    return r;
}

// The fixture with some columns changed ("Name=value", "@" for an enciphered value); every copy of
// a repeated column changes.
DocumentRecord fixture(const QStringList &changes)
{
    DocumentRecord r = fixture();
    for (const QString &change : changes) {
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        const QString name = change.left(eq);
        QString value = change.mid(eq + 1);
        // An empty change such as "SaleJumin=" does not start with "@", so it stays an empty
        // string and is not enciphered.
        if (value.startsWith(QLatin1Char('@')))
            value = EncryptText(value.mid(1));
        // Every column with a matching name takes the value, so "SaleAmt=0" rewrites both SaleAmt
        // copies. A name that is not in the record changes nothing.
        for (int i = 0; i < r.size(); ++i)
            if (r.names.at(i) == name)
                r.values[i] = value;
    }
    return r;
}

// Only today is set, to kToday. The agent, partner and typed-amount fields keep the defaults of
// DeclarationInputs.
DeclarationInputs inputs()
{
    DeclarationInputs in;
    in.today = kToday;
    return in;
}

// Imitates text typed into the amount edit. typedText keeps the commas and typedValue drops them,
// so "1,500,000" gives "1500000", and "" gives two empty strings.
DeclarationInputs typed(const QString &text)
{
    DeclarationInputs in = inputs();
    in.typedText = text;
    // text is a const reference and remove() works in place, so the call goes to a copy.
    in.typedValue = QString(text).remove(QLatin1Char(','));
    return in;
}

// The filled form of a box, as the window would emit it.
Report filled(const QString &box, const DocumentRecord &record, const DeclarationInputs &in)
{
    // DeclarationReportName picks the report file from the box and the dealer. Whatever govNo the
    // test set before this call therefore decides which form loads; govNo 14 with CBDCAreaTax
    // loads RepDCAreaTax_DJ.
    Report report(Report::resourcePath(DeclarationReportName(box, TestDealer::dealer())));
    // Fills the loaded report in place, and the caller then reads it or prepares it.
    FillDeclaration(box, report, record, in, TestDealer::dealer());
    return report;
}

// PELMORA_RENDER_DIR keeps every page a test lays out as a picture, to look at.
void render(const PreparedReport &prepared, const QString &tag)
{
    const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Pages are numbered from 0. The first arg() call fills %1 to %3 and the second fills %4, so
    // page 0 of RepMedo tagged "filled" becomes dir/RepMedo-filled-0.png.
    for (int i = 0; i < prepared.pages.size(); ++i)
        RenderReportPage(prepared, i, 100)
            .save(QStringLiteral("%1/%2-%3-%4.png").arg(dir, prepared.name, tag).arg(i));
}

// Checks one expectation on the report: "Name=text", or "Name:checked", ":unchecked", ":hidden",
// ":shown".
void expect(Report &report, const QString &item)
{
    // Any item with an "=" is a text check. State items such as "Meme:hidden" must therefore
    // contain no "=".
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        const QString name = item.left(eq);
        // A failing QVERIFY2 returns from expect only, which is why expectAll checks for a
        // recorded failure itself.
        QVERIFY2(report.findObject(name), qPrintable(name));
        // Compares rebuilt "Name=text" strings, so a failure prints the whole expected item next
        // to the whole actual item.
        QCOMPARE(name + QLatin1Char('=') + text(report, name), item);
        return;
    }
    // "Meme:hidden" splits into the name "Meme" and the state "hidden".
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    const QString name = item.left(colon);
    const QString state = item.mid(colon + 1);
    const ReportObject *o = report.findObject(name);
    QVERIFY2(o, qPrintable(name));
    // Any state other than checked or unchecked is judged by visibility. A misspelt state is
    // therefore compared against "shown" or "hidden" and fails.
    if (state == QLatin1String("checked") || state == QLatin1String("unchecked"))
        QCOMPARE(name + QLatin1Char(':') + (o->isChecked() ? "checked" : "unchecked"), item);
    else
        QCOMPARE(name + QLatin1Char(':') + (o->isVisible() ? "shown" : "hidden"), item);
}

void expectAll(Report &report, const QStringList &items)
{
    for (const QString &item : items) {
        expect(report, item);
        // Stops at the first failing item, so a wrong form reports one mismatch rather than a
        // cascade of them.
        if (QTest::currentTestFailed())
            return;
    }
}
} // namespace

void TestDeclarations::initTestCase()
{
    // Stored once for the whole run in the "cipher" group, before any test builds the fixture with
    // EncryptText.
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("key"), QStringLiteral("Zemvo&!"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("Tq"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("z"));
}

void TestDeclarations::init()
{
    // The context is reset first and the dealer's fields are written after it, so every row starts
    // from association 80 and this shop.
    ResetContext();
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().shopNo = QStringLiteral("801234");
    // Holds "[" so that localTaxDealerPart can check that the dealer's own name prints as
    // "현재［상사]".
    TestDealer::dealer().shopName = QStringLiteral("현재[상사]");
    TestDealer::dealer().workNo = QStringLiteral("999-88-77777");
    // This area is what the RepPeJaWon form prints as Area.
    TestDealer::dealer().area = QStringLiteral("강서");
}

void TestDeclarations::blankForms_data()
{
    // A row's association and box must lead to the report named in the report column.
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("headings"); // fixed texts the form shows
    QTest::addColumn<QStringList>("data");     // data objects, blank
    // Objects present in the report definition but absent from the laid-out page.
    QTest::addColumn<QStringList>("hidden");

    // SkipEmptyParts keeps doubled spaces in the lists from producing empty object names.
    auto names = [](const char *list) {
        return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    // Both power-of-attorney forms share these data objects and are checked against the same list.
    const QStringList charge =
        names("NowDate TopName TopJuminNo ShopAddr OldCarNo JesiModelName YYMM CarType FrameNo BuyName "
              "BuyJumin BuyAddr");
    QTest::newRow("CBCharge1") << "80"
                               << "CBCharge1"
                               << "RepCharge1"
                               << QStringList{"위   임   장", "1. 수임자 (등록하러온사람)",
                                              "2. 위임 자동차의 목록", "3. 위 임 자"}
                               << charge << QStringList();
    QTest::newRow("CBCharge2") << "80"
                               << "CBCharge2"
                               << "RepCharge2"
                               << QStringList{"위   임   장", "1. 수임자 ( 대리인 )", "2. 위임물건",
                                              "3. 위 임 자( 매수인 )"}
                               << charge << QStringList();
    QTest::newRow("CBDCAreaTax") << "80"
                                 << "CBDCAreaTax"
                                 << "RepDCAreaTax" << QStringList{"지 방 세 감 면 신 청 서"}
                                 << names("oldCarNo JesiModelName carKind BuyAddr BuyName NowDate BuyName1 "
                                          "BuyJumin BuyAddr1 BuyTel ShopName ChkMeip WorkNo")
                                 << QStringList();
    // The same box under association 14 loads RepDCAreaTax_DJ. Its data objects add Numcc and
    // DeriName and lack JesiModelName, ShopName, ChkMeip and WorkNo.
    QTest::newRow("CBDCAreaTax 14")
        << "14"
        << "CBDCAreaTax"
        << "RepDCAreaTax_DJ"
        << QStringList{"지방세 감면 신청서 (□장애인, □유공자 감면, □다자녀 감면)",
                       "대전광역시차량등록사업소장 귀하", " (cc)", "★ 대리인:"}
        << names("oldCarNo carKind BuyAddr BuyName NowDate BuyName1 BuyJumin BuyAddr1 BuyTel Numcc DeriName")
        << QStringList();
    QTest::newRow("CBGoodUse") << "80"
                               << "CBGoodUse"
                               << "RepGoodUse"
                               << QStringList{"상  품  확  인  서",
                                              "상기차량은 당 상사의 상품용으로 구입한 차량임을 확인합니다."}
                               << names("NowDate OldCarNo JesiModelName FrameNo YYMM PermitNo ShopAddr "
                                        "ShopName TopName")
                               << QStringList();
    QTest::newRow("CBMedo") << "80"
                            << "CBMedo"
                            << "RepMedo"
                            << QStringList{"중고자동차매도신고서",
                                           "■ 자동차관리법 시행규칙 「별지 제84호서식」",
                                           "매도번호 :",
                                           "사 업 자",
                                           "상호(대표자)",
                                           "매 도 인",
                                           "매 수 인",
                                           "매 도 된\n자 동 차",
                                           "원동기형식",
                                           "매도종류",
                                           "매도금액",
                                           "허가번호 :",
                                           "대    표 :",
                                           "자동차매매사업조합 귀하"}
                            << names("SaleNo TopName TopName1 PermitNo PermitNo1 ShopAddr ShopAddr1 ShopName "
                                     "ShopName1 SaleName SaleJumin SaleAddr SaleTel BuyName BuyJumin BuyAddr "
                                     "BuyTel OldCarNo CarKind JesiModelName YYMM FrameNo EnginType SaleDay "
                                     "SaleDay1 SaleAmt")
                            << QStringList();
    QTest::newRow("CBPeJaWon") << "80"
                               << "CBPeJaWon"
                               << "RepPeJaWon"
                               << QStringList{"재활용폐자원 및 중고자동차 매입세액 공제신고서(갑)",
                                              "세무서장 귀하"}
                               << names("SaleDay ShopName WorkNo SaleAmt Tax SaleName SaleJumin OldCarNo "
                                        "JesiModelName FrameNo SaleAmt1 Area ShopName1 TopName")
                               << QStringList();
    QTest::newRow("CBGongDong") << "80"
                                << "CBGongDong"
                                << "RepGongDong" << QStringList{"자동차 소유권 공동명의 지분 신청서"}
                                << names("NowDate OldCarNo JesiModelName FrameNo") << QStringList();
    QTest::newRow("CBChecKwon") << "80"
                                << "CBChecKwon"
                                << "RepChecKwon"
                                << QStringList{"지역개발.도시철도채권 매입. 매도 위임장",
                                               "등록신청인\n(위임하는자)"}
                                << names("NowDate ShopName CorporateNo ShopName1") << QStringList();
    // Meme and Alsun sit in the report definition, but the blank form does not lay them out.
    QTest::newRow("CBJesiSingo")
        << "80"
        << "CBJesiSingo"
        << "RepJesiSingo"
        << QStringList{"중고자동차제시신고서", "■ 자동차관리법 시행규칙 「별지 제83호서식」", "제시구분",
                       "매매", "알선위탁"}
        << names("GoodNo ShopName PermitNo ShopAddr OldCarNo CarKind JesiModelName YYMM "
                 "FrameNo EnginType ShowDay ShopName1 ShowAmt SaleName SaleJumin "
                 "SaleAddr SaleTel ShowDay1 PermitNo1 ShopAddr1 ShopName2 TopName "
                 "TopJumin")
        << names("Meme Alsun");
    QTest::newRow("CBAlSun") << "80"
                             << "CBAlSun"
                             << "RepAlSun" << QStringList{"중고자동차 매매 알선 위탁서"}
                             << names(
                                    "OldCarNo CarKind JesiModelName YYMM FrameNo EnginType FirstDay CheckDay "
                                    "ShowAmt ShowDay SaleName SaleJumin SaleAddr SaleTel ShowDay1 SaleAddr1 "
                                    "SaleName1 SaleJumin1 ShopName PermitNo ShopAddr ShopName1 TopName "
                                    "ShowEmpName")
                             << QStringList();
}

void TestDeclarations::blankForms()
{
    QFETCH(QString, govNo);
    QFETCH(QString, box);
    QFETCH(QString, report);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, data);
    QFETCH(QStringList, hidden);
    // Must be set before DeclarationReportName, which reads the dealer's association.
    TestDealer::dealer().govNo = govNo;
    QCOMPARE(DeclarationReportName(box, TestDealer::dealer()), report);
    Report r(Report::resourcePath(report));
    QVERIFY2(!r.hasErrors(), qPrintable(r.errorString()));
    QCOMPARE(r.name(), report);
    // Every form is A4, 210 × 297.
    QCOMPARE(r.page().paperSize(), QSizeF(210, 297));
    PrepareBlankDeclaration(box, r);
    QString error;
    const std::optional<PreparedReport> prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    // Each blank form lays out on exactly one page.
    QCOMPARE(prepared->pages.size(), 1);
    render(*prepared, QStringLiteral("blank"));
    const PreparedPage &page = prepared->pages.first();
    // Headings are matched by exact text anywhere on the page, embedded line breaks included, as
    // in "매 도 된\n자 동 차".
    for (const QString &heading : headings)
        QVERIFY2(std::any_of(page.items.begin(), page.items.end(),
                             [&](const ReportObject &o) { return o.text() == heading; }),
                 qPrintable(heading));
    // Each data object must be laid out and must print no text.
    for (const QString &name : data) {
        const ReportObject *o = page.find(name);
        QVERIFY2(o, qPrintable(name));
        QVERIFY2(o->text().isEmpty(), qPrintable(name + QLatin1Char('=') + o->text()));
    }
    for (const QString &name : hidden) {
        // Both parts are needed: the object exists in the definition, yet the page does not show
        // it.
        QVERIFY2(r.findObject(name), qPrintable(name));
        QVERIFY2(!page.find(name), qPrintable(name));
    }
    // The two marks are the only texts a blank form holds in its data objects, and they do not print.
    if (box == QLatin1String("CBJesiSingo")) {
        // text reads the report object, not the laid-out page, which is how the mark can be seen
        // even though it is not printed.
        QCOMPARE(text(r, QStringLiteral("Meme")), QStringLiteral("V"));
        QCOMPARE(text(r, QStringLiteral("Alsun")), QStringLiteral("V"));
    }
    // On a blank sale declaration both sale-kind boxes start unticked.
    if (box == QLatin1String("CBMedo")) {
        QVERIFY(!r.findObject(QStringLiteral("CBMeme"))->isChecked());
        QVERIFY(!r.findObject(QStringLiteral("CBAlSun"))->isChecked());
    }
}

void TestDeclarations::fill_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected");

    // Under the default inputs the agent part (TopName, TopJuminNo, ShopAddr) and CarType print
    // blank. BuyJumin prints deciphered, and the names and model print the opening bracket as "［"
    // while "]" stays as it is.
    const QStringList charge = {"NowDate=" + kNowDate,
                                "TopName=",
                                "TopJuminNo=",
                                "ShopAddr=",
                                "OldCarNo=12가3456",
                                "JesiModelName=아반떼 ［AD]",
                                "YYMM=2019",
                                "CarType=",
                                "FrameNo=KMHD141",
                                "BuyName=최［구매]",
                                "BuyJumin=900202-2222222",
                                "BuyAddr=부산시 중구 3 4호"};
    QTest::newRow("RepCharge1") << "80"
                                << "CBCharge1" << charge;
    QTest::newRow("RepCharge2") << "80"
                                << "CBCharge2" << charge;
    // Under the default inputs the dealer part (ShopName, ChkMeip, WorkNo) stays blank;
    // localTaxDealerPart covers the inputs that fill it.
    QTest::newRow("RepDCAreaTax") << "80"
                                  << "CBDCAreaTax"
                                  << QStringList{"oldCarNo=12가3456",
                                                 "JesiModelName=아반떼 ［AD]",
                                                 "carKind=승용",
                                                 "BuyAddr=부산시 중구 3 4호",
                                                 "BuyName=최［구매]",
                                                 "NowDate=" + kNowDate,
                                                 "BuyName1=최［구매]",
                                                 "BuyJumin=900202-2222222",
                                                 "BuyAddr1=부산시 중구 3 4호",
                                                 "BuyTel=010-3333-4444",
                                                 "ShopName=",
                                                 "ChkMeip=",
                                                 "WorkNo="};
    // Numcc 1598 prints with a thousands separator and the suffix "cc", giving "1,598cc".
    QTest::newRow("RepDCAreaTax_DJ") << "14"
                                     << "CBDCAreaTax"
                                     << QStringList{"oldCarNo=12가3456",
                                                    "carKind=승용",
                                                    "BuyAddr=부산시 중구 3 4호",
                                                    "BuyName=최［구매]",
                                                    "NowDate=" + kNowDate,
                                                    "BuyName1=최［구매]",
                                                    "BuyJumin=900202-2222222",
                                                    "BuyAddr1=부산시 중구 3 4호",
                                                    "BuyTel=010-3333-4444",
                                                    "Numcc=1,598cc",
                                                    "DeriName="};
    QTest::newRow("RepGoodUse") << "80"
                                << "CBGoodUse" << QStringList{"NowDate=" + kNowDate,
                                                              "OldCarNo=12가3456",
                                                              "JesiModelName=아반떼 ［AD]",
                                                              "FrameNo=KMHD141",
                                                              "YYMM=2019",
                                                              "PermitNo=P-［77]",
                                                              "ShopAddr=서울시 강서구 1 ［2층]",
                                                              "ShopName=시험［모터스]",
                                                              "TopName=김［대표]"};
    // Resident numbers print as birth dates, for example "800101-1111111" as "1980년01월01일". The
    // shop fields keep "[" while the seller and buyer names get "［". SaleDay prints dashed and
    // SaleDay1 prints with unit words, and with the default inputs CBAlSun is ticked rather than
    // CBMeme.
    QTest::newRow("RepMedo") << "80"
                             << "CBMedo"
                             << QStringList{"SaleNo=31",
                                            "TopName=김[대표]",
                                            "TopName1=김[대표]",
                                            "PermitNo=P-[77]",
                                            "PermitNo1=P-[77]",
                                            "ShopAddr=서울시 강서구 1 [2층]",
                                            "ShopAddr1=서울시 강서구 1 [2층]",
                                            "ShopName=시험[모터스]",
                                            "ShopName1=시험[모터스]",
                                            "SaleName=박［매도]",
                                            "SaleJumin=1980년01월01일",
                                            "SaleAddr=서울시 마포구 1 ［101호]",
                                            "SaleTel=010-1111-2222",
                                            "BuyName=최［구매]",
                                            "BuyJumin=1990년02월02일",
                                            "BuyAddr=부산시 중구 3 4호",
                                            "BuyTel=010-3333-4444",
                                            "OldCarNo=12가3456",
                                            "CarKind=승용",
                                            "JesiModelName=아반떼 ［AD]",
                                            "YYMM=2019",
                                            "FrameNo=KMHD141",
                                            "EnginType=G4FG",
                                            "SaleDay=2026-02-10",
                                            "SaleDay1=2026 년02 월10 일",
                                            "SaleAmt=2,200,000",
                                            "CBAlSun:checked",
                                            "CBMeme:unchecked"};
    // Tax is one eleventh of the amount: 2,200,000 / 11 = 200,000. SaleJumin prints as digits, not
    // as a birth date. WorkNo comes from the record, and Area comes from the dealer set in init.
    QTest::newRow("RepPeJaWon")
        << "80"
        << "CBPeJaWon"
        << QStringList{"SaleDay=2026 년02 월10 일", "ShopName=시험[모터스]", "WorkNo=111-22-33333",
                       "SaleAmt=2,200,000",         "Tax=200,000",           "SaleName=박［매도]",
                       "SaleJumin=800101-1111111",  "OldCarNo=12가3456",     "JesiModelName=아반떼 ［AD]",
                       "FrameNo=KMHD141",           "SaleAmt1=2,200,000",    "Area=강서",
                       "ShopName1=시험[모터스]",    "TopName=김［대표]"};
    // This form keeps every bracket as stored, "아반떼 [AD]" included.
    QTest::newRow("RepGongDong") << "80"
                                 << "CBGongDong"
                                 << QStringList{"NowDate=" + kNowDate, "OldCarNo=12가3456",
                                                "JesiModelName=아반떼 [AD]", "FrameNo=KMHD141"};
    // The shop-name and corporate-number fields print the buyer's name and deciphered resident
    // number, not the record's ShopName and CorporateNo.
    QTest::newRow("RepChecKwon") << "80"
                                 << "CBChecKwon"
                                 << QStringList{"NowDate=" + kNowDate, "ShopName=최［구매]",
                                                "CorporateNo=900202-2222222", "ShopName1=최［구매]"};
    // SaleGbn "고객" shows Alsun and hides Meme. ShowDay1 puts a space before the month and day
    // digits, unlike SaleDay1 on the sale form, and TopJumin stays blank.
    QTest::newRow("RepJesiSingo") << "80"
                                  << "CBJesiSingo"
                                  << QStringList{"GoodNo=5501",
                                                 "ShopName=시험[모터스]",
                                                 "PermitNo=P-[77]",
                                                 "ShopAddr=서울시 강서구 1 [2층]",
                                                 "OldCarNo=12가3456",
                                                 "CarKind=승용",
                                                 "JesiModelName=아반떼 ［AD]",
                                                 "YYMM=2019",
                                                 "FrameNo=KMHD141",
                                                 "EnginType=G4FG",
                                                 "Meme:hidden",
                                                 "Alsun:shown",
                                                 "ShowDay=2026-01-05",
                                                 "ShopName1=시험[모터스]",
                                                 "ShowAmt=2,000,000",
                                                 "SaleName=박［매도]",
                                                 "SaleJumin=1980년01월01일",
                                                 "SaleAddr=서울시 마포구 1 ［101호]",
                                                 "SaleTel=010-1111-2222",
                                                 "ShowDay1=2026 년 01 월 05 일",
                                                 "PermitNo1=P-[77]",
                                                 "ShopAddr1=서울시 강서구 1 [2층]",
                                                 "ShopName2=시험[모터스]",
                                                 "TopName=김［대표]",
                                                 "TopJumin="};
    // ShowAmt gains " 원". CheckDay's range is split at " ~ " and each side is dashed. Here
    // PermitNo and ShopAddr get "［", while ShopName and the seller fields keep "[".
    QTest::newRow("RepAlSun") << "80"
                              << "CBAlSun"
                              << QStringList{"OldCarNo=12가3456",
                                             "CarKind=승용",
                                             "JesiModelName=아반떼 ［AD]",
                                             "YYMM=2019",
                                             "FrameNo=KMHD141",
                                             "EnginType=G4FG",
                                             "FirstDay=2019-03-05",
                                             "CheckDay=2025-03-01 ~ 2027-02-28",
                                             "ShowAmt=2,000,000 원",
                                             "ShowDay=2026-01-05",
                                             "SaleName=박[매도]",
                                             "SaleJumin=800101-1111111",
                                             "SaleAddr=서울시 마포구 1 [101호]",
                                             "SaleTel=010-1111-2222",
                                             "ShowDay1=2026 년 01 월 05 일",
                                             "SaleAddr1=서울시 마포구 1 [101호]",
                                             "SaleName1=박[매도]",
                                             "SaleJumin1=800101-1111111",
                                             "ShopName=시험[모터스]",
                                             "PermitNo=P-［77]",
                                             "ShopAddr=서울시 강서구 1 ［2층]",
                                             "ShopName1=시험[모터스]",
                                             "TopName=김［대표]",
                                             "ShowEmpName=정종사"};
}

void TestDeclarations::fill()
{
    QFETCH(QString, govNo);
    QFETCH(QString, box);
    QFETCH(QStringList, expected);
    // Set before filled(), because the association picks both the report file and some of the
    // values.
    TestDealer::dealer().govNo = govNo;
    Report report = filled(box, fixture(), inputs());
    expectAll(report, expected);
    QString error;
    // Besides the object texts, the filled form must also lay out without error.
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    render(*prepared, QStringLiteral("filled"));
}

void TestDeclarations::agentOnPowersOfAttorney_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("agent");
    QTest::addColumn<QStringList>("expected");
    // The same four expectations hold for both power-of-attorney forms.
    for (const char *box : {"CBCharge1", "CBCharge2"}) {
        QTest::addRow("%s agent", box) << box << true
                                       << QStringList{"TopName=대［리인]", "TopJuminNo=750505-1［55]",
                                                      "ShopAddr=인천시 ［1]", "BuyJumin=900202-2222222"};
        // The agent's edits keep their texts, but without the tick the part stays blank.
        QTest::addRow("%s no agent", box)
            << box << false << QStringList{"TopName=", "TopJuminNo=", "ShopAddr=", "BuyJumin=900202-2222222"};
    }
}

// Both rows type the same agent texts and differ only in the agent flag, so any output difference
// comes from the tick.
void TestDeclarations::agentOnPowersOfAttorney()
{
    QFETCH(QString, box);
    QFETCH(bool, agent);
    QFETCH(QStringList, expected);
    DeclarationInputs in = inputs();
    in.agent = agent;
    in.agentName = QStringLiteral("대[리인]");
    in.agentJumin = QStringLiteral("750505-1[55]");
    in.agentAddr = QStringLiteral("인천시 [1]");
    Report report = filled(box, fixture(), in);
    expectAll(report, expected);
}

// The dealer part is filled only when the partner choice is shown and item 0 is picked. Its values
// come from the dealer set in init, not from the record.
void TestDeclarations::localTaxDealerPart_data()
{
    QTest::addColumn<bool>("ptnShown");
    QTest::addColumn<int>("ptnIndex");
    QTest::addColumn<QStringList>("expected");
    const QStringList blank = {"ShopName=", "ChkMeip=", "WorkNo="};
    QTest::newRow("hidden") << false << 0 << blank;
    QTest::newRow("purchase, item 0")
        << true << 0 << QStringList{"ShopName=현재［상사]", "ChkMeip=V", "WorkNo=999-88-77777"};
    QTest::newRow("sale, item 1") << true << 1 << blank;
}

void TestDeclarations::localTaxDealerPart()
{
    QFETCH(bool, ptnShown);
    QFETCH(int, ptnIndex);
    QFETCH(QStringList, expected);
    DeclarationInputs in = inputs();
    in.ptnShown = ptnShown;
    in.ptnIndex = ptnIndex;
    // govNo stays at 80 from init, so this is RepDCAreaTax and not the association 14 form.
    Report report = filled(QStringLiteral("CBDCAreaTax"), fixture(), in);
    expectAll(report, expected);
}

// DeriName prints the typed agent name whether or not the agent box is ticked, with "[" turned
// into "［". An empty name prints empty.
void TestDeclarations::daejeonAgent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("printed");
    QTest::newRow("name, ticked") << "대리[인]" << true << "대리［인]";
    QTest::newRow("name, not ticked") << "대리[인]" << false << "대리［인]";
    QTest::newRow("no name, ticked") << "" << true << "";
    QTest::newRow("no name, not ticked") << "" << false << "";
}

void TestDeclarations::daejeonAgent()
{
    QFETCH(QString, name);
    QFETCH(bool, ticked);
    QFETCH(QString, printed);
    // Needed because DeriName exists only on the RepDCAreaTax_DJ form that association 14 loads.
    TestDealer::dealer().govNo = QStringLiteral("14");
    DeclarationInputs in = inputs();
    in.agent = ticked;
    in.agentName = name;
    Report report = filled(QStringLiteral("CBDCAreaTax"), fixture(), in);
    QCOMPARE(report.name(), QStringLiteral("RepDCAreaTax_DJ"));
    QCOMPARE(text(report, QStringLiteral("DeriName")), printed);
}

// A hidden partner choice counts as brokerage whatever its index; only item 1 while shown marks a
// plain sale.
void TestDeclarations::saleKindBoxes_data()
{
    QTest::addColumn<bool>("ptnShown");
    QTest::addColumn<int>("ptnIndex");
    QTest::addColumn<bool>("brokerage");
    QTest::newRow("hidden: brokerage") << false << 1 << true;
    QTest::newRow("item 0: brokerage") << true << 0 << true;
    QTest::newRow("item 1: sale") << true << 1 << false;
}

void TestDeclarations::saleKindBoxes()
{
    QFETCH(bool, ptnShown);
    QFETCH(int, ptnIndex);
    QFETCH(bool, brokerage);
    DeclarationInputs in = inputs();
    in.ptnShown = ptnShown;
    in.ptnIndex = ptnIndex;
    Report report = filled(QStringLiteral("CBMedo"), fixture(), in);
    // Exactly one of the two sale-kind boxes ends up ticked.
    QCOMPARE(report.findObject(QStringLiteral("CBAlSun"))->isChecked(), brokerage);
    QCOMPARE(report.findObject(QStringLiteral("CBMeme"))->isChecked(), !brokerage);
}

void TestDeclarations::birthDates_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    // A 법인 seller's number prints unchanged, while the person buyer "020303-3333333" becomes
    // "2002년03월03일".
    QTest::newRow("medo 법인 seller, person buyer")
        << "CBMedo"
        << QStringList{"SaleCustomerGbn=법인", "SaleJumin=@110111-1234567", "BuyJumin=@020303-3333333"}
        << QStringList{"SaleJumin=110111-1234567", "BuyJumin=2002년03월03일"};
    // A number without the resident-number shape prints as stored, and so does a 법인 buyer's
    // number.
    QTest::newRow("medo business number of a person")
        << "CBMedo" << QStringList{"SaleJumin=@123-45-67890", "BuyCustomerGbn=법인", "BuyJumin=@110111-1"}
        << QStringList{"SaleJumin=123-45-67890", "BuyJumin=110111-1"};
    // " 법인 " with surrounding blanks still counts as 법인, so the seller's number stays as digits.
    // The buyer's "850101-6000000" becomes 1985.
    QTest::newRow("medo kinds trimmed, 6 is 19")
        << "CBMedo" << QStringList{"SaleCustomerGbn= 법인 ", "BuyJumin=@850101-6000000"}
        << QStringList{"SaleJumin=800101-1111111", "BuyJumin=1985년01월01일"};
    // Empty numbers still print the date frame with the century prefix: "20년월일".
    QTest::newRow("medo empty numbers") << "CBMedo" << QStringList{"SaleJumin=", "BuyJumin="}
                                        << QStringList{"SaleJumin=20년월일", "BuyJumin=20년월일"};
    // The presentation report reads the seller's kind for every resident number.
    QTest::newRow("jesi seller 법인")
        << "CBJesiSingo" << QStringList{"SaleCustomerGbn=법인", "SaleJumin=@110111-1234567"}
        << QStringList{"SaleJumin=110111-1234567", "TopJumin="};
    // "990101-9000000" becomes 2099.
    QTest::newRow("jesi 9 is 20") << "CBJesiSingo" << QStringList{"SaleJumin=@990101-9000000"}
                                  << QStringList{"SaleJumin=2099년01월01일"};
    QTest::newRow("jesi empty") << "CBJesiSingo" << QStringList{"SaleJumin="}
                                << QStringList{"SaleJumin=20년월일"};
}

// Runs under association 80 from init with the default inputs; only the record changes.
void TestDeclarations::birthDates()
{
    QFETCH(QString, box);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    Report report = filled(box, fixture(changes), inputs());
    expectAll(report, expected);
}

// For associations 31, 10, 11 and 99, a typed amount wins, a typed 0 falls back to the record's
// 2,200,000, and an empty edit prints "0". Association 80 always prints the record's amount, and
// for 14 an empty edit also gives the record's amount.
void TestDeclarations::typedSaleAmount_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("amount");
    for (const char *gov : {"31", "10", "11", "99"}) {
        QTest::addRow("%s typed", gov) << gov << "1,500,000"
                                       << "1,500,000";
        QTest::addRow("%s at 0: the record's", gov) << gov << "0"
                                                    << "2,200,000";
        QTest::addRow("%s empty: 0", gov) << gov << ""
                                          << "0";
    }
    QTest::newRow("80 typed: the record's") << "80"
                                            << "1,500,000"
                                            << "2,200,000";
    QTest::newRow("14 empty: the record's") << "14"
                                            << ""
                                            << "2,200,000";
}

void TestDeclarations::typedSaleAmount()
{
    QFETCH(QString, govNo);
    QFETCH(QString, edit);
    QFETCH(QString, amount);
    TestDealer::dealer().govNo = govNo;
    // The sale form and the input-tax form must agree, and on the latter so must SaleAmt1.
    Report medo = filled(QStringLiteral("CBMedo"), fixture(), typed(edit));
    QCOMPARE(text(medo, QStringLiteral("SaleAmt")), amount);
    Report peJaWon = filled(QStringLiteral("CBPeJaWon"), fixture(), typed(edit));
    QCOMPARE(text(peJaWon, QStringLiteral("SaleAmt")), amount);
    QCOMPARE(text(peJaWon, QStringLiteral("SaleAmt1")), amount);
}

// Only the exact text "고객" counts as brokerage. The trailing blank in "고객 " is not trimmed, unlike
// the customer kinds in birthDates.
void TestDeclarations::presentationMarks_data()
{
    QTest::addColumn<QString>("saleGbn");
    QTest::addColumn<bool>("brokerage");
    QTest::newRow("customer") << "고객" << true;
    QTest::newRow("dealer") << "상사" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("customer with a blank") << "고객 " << false;
}

void TestDeclarations::presentationMarks()
{
    QFETCH(QString, saleGbn);
    QFETCH(bool, brokerage);
    // An empty saleGbn yields "SaleGbn=", which sets an empty value.
    Report report = filled(QStringLiteral("CBJesiSingo"), fixture({"SaleGbn=" + saleGbn}), inputs());
    QString error;
    const std::optional<PreparedReport> prepared = report.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    const PreparedPage &page = prepared->pages.first();
    // Exactly one of the two marks is laid out, and the test then reads its text.
    QCOMPARE(page.find(QStringLiteral("Alsun")) != nullptr, brokerage);
    QCOMPARE(page.find(QStringLiteral("Meme")) != nullptr, !brokerage);
    QCOMPARE(page.find(brokerage ? QStringLiteral("Alsun") : QStringLiteral("Meme"))->text(),
             QStringLiteral("V"));
}

// Tax is the amount divided by 11 and rounded to the won. For example, 1,100,000 / 11 = 100,000,
// and 1,000,000 / 11 = 90,909.09 rounds to 90,909. For association 31 a typed 0, an empty edit or
// a non-number gives no tax, with no fallback to the record.
void TestDeclarations::inputTax_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("tax");
    QTest::newRow("31 typed 1,100,000") << "31"
                                        << "2200000"
                                        << "1,100,000"
                                        << "100,000";
    // Amounts past 32 bits keep their tax.
    QTest::newRow("31 typed 2,147,483,648") << "31"
                                            << "0"
                                            << "2,147,483,648"
                                            << "195,225,786";
    QTest::newRow("31 typed 3,300,000,000") << "31"
                                            << "0"
                                            << "3,300,000,000"
                                            << "300,000,000";
    QTest::newRow("31 typed 0: none") << "31"
                                      << "2200000"
                                      << "0"
                                      << "";
    QTest::newRow("31 empty: none") << "31"
                                    << "2200000"
                                    << ""
                                    << "";
    QTest::newRow("31 not a number: none") << "31"
                                           << "2200000"
                                           << "일억"
                                           << "";
    // For these associations a record amount of 0 gives no tax even when a figure is typed. A
    // typed figure replaces a nonzero record amount, and a typed 0 falls back to it.
    for (const char *gov : {"10", "11", "99"}) {
        QTest::addRow("%s record 0, typed: none", gov) << gov << "0"
                                                       << "1,100,000"
                                                       << "";
        QTest::addRow("%s record, typed", gov) << gov << "2200000"
                                               << "1,100,000"
                                               << "100,000";
        QTest::addRow("%s record, at 0", gov) << gov << "2200000"
                                              << "0"
                                              << "200,000";
    }
    // Association 80 ignores the typed figure and always taxes the record's amount; a record of 0
    // gives no tax.
    QTest::newRow("80 the record's") << "80"
                                     << "2200000"
                                     << "1,100,000"
                                     << "200,000";
    QTest::newRow("80 record 0: none") << "80"
                                       << "0"
                                       << "1,100,000"
                                       << "";
    // To the nearest won: 1,000,005 / 11 = 90,909.5454...
    QTest::newRow("80 rounded up") << "80"
                                   << "1000005"
                                   << "0"
                                   << "90,910";
    QTest::newRow("80 rounded down") << "80"
                                     << "1000000"
                                     << "0"
                                     << "90,909";
}

void TestDeclarations::inputTax()
{
    QFETCH(QString, govNo);
    QFETCH(QString, recorded);
    QFETCH(QString, edit);
    QFETCH(QString, tax);
    TestDealer::dealer().govNo = govNo;
    // The change rewrites both SaleAmt copies of the fixture.
    const DocumentRecord record = fixture({"SaleAmt=" + recorded});
    // The text returned by InputTaxText must match what the form prints as Tax for the same record
    // and inputs.
    QCOMPARE(InputTaxText(record, typed(edit), TestDealer::dealer()), tax);
    Report report = filled(QStringLiteral("CBPeJaWon"), record, typed(edit));
    QCOMPARE(text(report, QStringLiteral("Tax")), tax);
}

void TestDeclarations::dates_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("expected");
    // Only the day changes; it prints with the unit words and no space before the month and day
    // digits.
    QTest::newRow("close date") << "CBPeJaWon" << QStringList{"SaleDay=20180101"} << kToday
                                << QStringList{"SaleDay=2018 년01 월01 일"};
    QTest::newRow("medo dashed and close") << "CBMedo" << QStringList{"SaleDay=20180101"} << kToday
                                           << QStringList{"SaleDay=2018-01-01", "SaleDay1=2018 년01 월01 일"};
    // An empty day still prints its separators: "--" dashed, and " 년 월 일" with unit words.
    QTest::newRow("medo empty") << "CBMedo" << QStringList{"SaleDay="} << kToday
                                << QStringList{"SaleDay=--", "SaleDay1= 년 월 일"};
    // The presentation form's worded date pads the empty month and day with two spaces each.
    QTest::newRow("jesi empty") << "CBJesiSingo" << QStringList{"ShowDay="} << kToday
                                << QStringList{"ShowDay=--", "ShowDay1= 년  월  일"};
    // A six-character day fills what it can: "202601" prints "2026-01-" and "2026 년 01 월  일".
    QTest::newRow("alsun short") << "CBAlSun" << QStringList{"ShowDay=202601", "FirstDay="} << kToday
                                 << QStringList{"ShowDay=2026-01-", "ShowDay1=2026 년 01 월  일",
                                                "FirstDay=--"};
    // NowDate follows in.today, not the clock.
    QTest::newRow("today") << "CBGongDong" << QStringList() << "20261231"
                           << QStringList{"NowDate=2026 년 12 월 31 일"};
    // A non-numeric amount prints as "0", and an empty amount on the brokerage form prints as "0
    // 원".
    QTest::newRow("amount not a number")
        << "CBJesiSingo" << QStringList{"ShowAmt=이백만"} << kToday << QStringList{"ShowAmt=0"};
    QTest::newRow("amount empty") << "CBAlSun" << QStringList{"ShowAmt="} << kToday
                                  << QStringList{"ShowAmt=0 원"};
    // A non-numeric displacement prints as "0cc".
    QTest::newRow("cc not a number") << "CBDCAreaTax" << QStringList{"Numcc=x"} << kToday
                                     << QStringList{"Numcc=0cc"};
}

void TestDeclarations::dates()
{
    QFETCH(QString, box);
    QFETCH(QStringList, changes);
    QFETCH(QString, today);
    QFETCH(QStringList, expected);
    // Numcc exists only on the association 14 form, so that row needs govNo 14.
    if (box == QLatin1String("CBDCAreaTax"))
        TestDealer::dealer().govNo = QStringLiteral("14");
    DeclarationInputs in = inputs();
    in.today = today;
    Report report = filled(box, fixture(changes), in);
    expectAll(report, expected);
}

void TestDeclarations::bracketsAsPrinted()
{
    // Texts written unchanged print their brackets as they stand; the others print "［".
    const DocumentRecord record = fixture({"BuyJumin=@901[0]"});
    // One object to check on one form's laid-out page, with the exact text it must print.
    struct Case
    {
        const char *box;
        const char *object;
        QString printed;
    };
    const QList<Case> cases = {
        {"CBGongDong", "JesiModelName", QStringLiteral("아반떼 [AD]")},
        {"CBMedo", "ShopName1", QStringLiteral("시험[모터스]")},
        {"CBMedo", "SaleName", QStringLiteral("박［매도]")},
        {"CBAlSun", "SaleAddr1", QStringLiteral("서울시 마포구 1 [101호]")},
        {"CBJesiSingo", "PermitNo1", QStringLiteral("P-[77]")},
        {"CBPeJaWon", "ShopName", QStringLiteral("시험[모터스]")},
        {"CBChecKwon", "CorporateNo", QStringLiteral("901[0]")},
        {"CBChecKwon", "ShopName1", QStringLiteral("최［구매]")},
    };
    for (const Case &c : cases) {
        // Each case fills and prepares the report, so the laid-out text is checked, not the report
        // object.
        Report report = filled(QLatin1String(c.box), record, inputs());
        QString error;
        const std::optional<PreparedReport> prepared = report.prepare(&error);
        QVERIFY2(prepared, qPrintable(error));
        const ReportObject *o = prepared->pages.first().find(QLatin1String(c.object));
        QVERIFY2(o, c.object);
        QCOMPARE(o->text(), c.printed);
    }
}

void TestDeclarations::numbersThatAreNoCipherText()
{
    // Stored numbers that do not decipher still give a form that prints.
    const DocumentRecord record = fixture(
        {"SaleJumin=[not]cipher", "BuyJumin=x", "TopJuminNo=%%%", "SaleCustomerGbn=", "BuyCustomerGbn="});
    // Every box is covered under association 80; the only check is that each form prepares without
    // error.
    for (const QString &box : DeclarationBoxes()) {
        Report report = filled(box, record, inputs());
        QString error;
        QVERIFY2(report.prepare(&error), qPrintable(box + QLatin1Char(' ') + error));
    }
}

void TestDeclarations::reportNames()
{
    // The list must match in order as well as in content.
    const QStringList order = {"CBCharge1", "CBDCAreaTax", "CBGoodUse",  "CBCharge2",   "CBMedo",
                               "CBPeJaWon", "CBGongDong",  "CBChecKwon", "CBJesiSingo", "CBAlSun"};
    QCOMPARE(DeclarationBoxes(), order);
    // Only CBGoodUse and CBJesiSingo read a second record.
    for (const QString &box : order)
        QCOMPARE(DeclarationReadsSecondRecord(box),
                 box == QLatin1String("CBGoodUse") || box == QLatin1String("CBJesiSingo"));
    QCOMPARE(DeclarationReportName(QStringLiteral("CBDCAreaTax"), TestDealer::dealer()),
             QStringLiteral("RepDCAreaTax"));
    // From here on the association is 14, which switches CBDCAreaTax to RepDCAreaTax_DJ.
    TestDealer::dealer().govNo = QStringLiteral("14");
    QCOMPARE(DeclarationReportName(QStringLiteral("CBDCAreaTax"), TestDealer::dealer()),
             QStringLiteral("RepDCAreaTax_DJ"));
    // A box outside the list gives an empty report name.
    QCOMPARE(DeclarationReportName(QStringLiteral("CBYangdo"), TestDealer::dealer()), QString());
    QCOMPARE(DeclarationTitle(QStringLiteral("CBPeJaWon")), QStringLiteral("폐자원,매입공제신청서"));
}

// Creates the application object and runs the private slots of TestDeclarations.
QTEST_MAIN(TestDeclarations)
#include "tst_declarations.moc"
