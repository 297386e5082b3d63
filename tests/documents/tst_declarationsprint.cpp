/*
 * Tests the printing window for declarations and powers of attorney. Pressing the ticked boxes
 * prints one form per box in a fixed run order, and the tests read the recorded reports back to
 * check the fields each form printed. A PrintWindowFixture holds the database, the report recorder
 * and the windows it opens. initTestCase, init and cleanup drive that fixture. addCar and
 * recordWindow build a car record and a window on it before press runs the boxes. The tests that
 * need a database skip without one, while boxesEnabled and blankRun work on windows with no stored
 * record.
 */
#include "DocumentTestKit.h"
#include "PrintWindowFixture.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/USuSickPrint.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/ReportRenderer.h"
#include "support/ClockPin.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

using namespace DocumentTestKit;

// The declarations and powers of attorney as the printing window prints them: their place in the
// run, the record they read, the window's inputs, and the blank forms.
class TestDeclarationsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boxesEnabled();
    void recordRun();
    void purchaseOrSale_data();
    void purchaseOrSale();
    void typedAmountOf31();
    void daejeonAgentOfTheLastDeal();
    void blankRun_data();
    void blankRun();

private:
    QString addCar(const QVariantHash &overrides = {});
    TFrmSuSickPrint *recordWindow(const QString &goodNo, const QHash<QString, QString> &extra = {});
    void press(TFrmSuSickPrint *w, const QStringList &boxes);
    QStringList printedNames() const;

    // Shared by every test: initTestCase sets it up once, and init and cleanup run it around each
    // test.
    PrintWindowFixture f{QStringLiteral("7722"), QStringLiteral("77220")};
};

namespace {
// The ten boxes in the window's run order; in a full run the recorded reports line up with this
// list by index, CBxxx printing Repxxx, such as CBMedo printing RepMedo.
const QStringList kBoxes = {"CBCharge1", "CBDCAreaTax", "CBGoodUse",  "CBCharge2",   "CBMedo",
                            "CBPeJaWon", "CBGongDong",  "CBChecKwon", "CBJesiSingo", "CBAlSun"};

// True only when the first page holds an object of that name and it is checked; a missing object
// reads as unchecked, so a negative check also passes when the form has no such box.
bool checked(const PreparedReport &report, const char *name)
{
    const ReportObject *o = report.pages.first().find(QLatin1String(name));
    return o && o->isChecked();
}

} // namespace

void TestDeclarationsPrint::initTestCase()
{
    f.initTestCase();
    // Every menu the window pops up gets a chooser that returns no action, so no menu choice is
    // ever taken during these tests.
    TFrmSuSickPrint::SetMenuChooser([](QMenu *, const QPoint &) -> QAction * { return nullptr; });
}

void TestDeclarationsPrint::init()
{
    // The shop name stored through the fixture is what forms reading the dealer's profile print,
    // as r[2] in recordRun shows; the in-memory dealer set below feeds other fields, such as the
    // local-tax dealer part in purchaseOrSale.
    QVERIFY(f.init({{QStringLiteral("ShopName"), QStringLiteral("시험[모터스]")}}));
    TestDealer::dealer().shopName = QStringLiteral("현재모터스");
    TestDealer::dealer().workNo = QStringLiteral("999-88-77777");
    TestDealer::dealer().area = QStringLiteral("강서");
}

void TestDeclarationsPrint::cleanup()
{
    f.cleanup();
}

QString TestDeclarationsPrint::addCar(const QVariantHash &overrides)
{
    // A default car, shown on 2026-01-05 for 2,000,000 and sold on 2026-02-10 for 2,200,000
    // between two individual customers; overrides replace or add fields. The resident numbers are
    // stored encrypted, and the forms are expected to print them in plain text.
    return f.addCar({{QStringLiteral("OldCarNo"), QStringLiteral("12가3456")},
                     {QStringLiteral("CarKind"), QStringLiteral("승용")},
                     {QStringLiteral("CarType"), QStringLiteral("DN8-20")},
                     {QStringLiteral("SaleNo"), 31},
                     {QStringLiteral("SaleDay"), QStringLiteral("20260210")},
                     {QStringLiteral("SaleAmt"), QStringLiteral("2200000")},
                     {QStringLiteral("ShowDay"), QStringLiteral("20260105")},
                     {QStringLiteral("ShowAmt"), QStringLiteral("2000000")},
                     {QStringLiteral("SaleGbn"), QStringLiteral("고객")},
                     {QStringLiteral("SaleName"), QStringLiteral("박매도")},
                     {QStringLiteral("SaleCustomerGbn"), QStringLiteral("개인")},
                     {QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("800101-1111111"))},
                     {QStringLiteral("BuyGbn"), QStringLiteral("고객")},
                     {QStringLiteral("BuyName"), QStringLiteral("최[구매]")},
                     {QStringLiteral("BuyCustomerGbn"), QStringLiteral("개인")},
                     {QStringLiteral("BuyJumin"), EncryptText(QStringLiteral("900202-2222222"))},
                     {QStringLiteral("BuyZipAddr"), QStringLiteral("부산시 중구 3")},
                     {QStringLiteral("BuyAddr"), QStringLiteral("4호")},
                     {QStringLiteral("JesiModelName"), QStringLiteral("아반떼")},
                     {QStringLiteral("FrameNo"), QStringLiteral("KMHD141")},
                     {QStringLiteral("Numcc"), QStringLiteral("1598")}},
                    overrides);
}

TFrmSuSickPrint *TestDeclarationsPrint::recordWindow(const QString &goodNo,
                                                     const QHash<QString, QString> &extra)
{
    // The sale day and amount passed here match addCar's defaults; extra adds record fields, as
    // OldGoodNo does in purchaseOrSale.
    return f.recordWindow(goodNo, QStringLiteral("20260210"), QStringLiteral("2200000"), extra);
}

void TestDeclarationsPrint::press(TFrmSuSickPrint *w, const QStringList &boxes)
{
    f.press(w, boxes);
    f.keepPages(false, 60);
}

QStringList TestDeclarationsPrint::printedNames() const
{
    return f.printedNames();
}

void TestDeclarationsPrint::boxesEnabled()
{
    // One window with no record and one made for an empty record; both must offer every box.
    std::unique_ptr<TFrmSuSickPrint> blank(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    std::unique_ptr<TFrmSuSickPrint> record(
        TFrmSuSickPrint::CreateForRecord(nullptr, TestDealer::dealer(), {}));
    for (const QString &name : kBoxes) {
        QVERIFY2(box(blank.get(), name)->isEnabled(), qPrintable(name));
        QVERIFY2(box(record.get(), name)->isEnabled(), qPrintable(name));
    }
}

void TestDeclarationsPrint::recordRun()
{
    if (!f.db)
        QSKIP("no test database");
    // Pins today to 2026-03-05, which the powers of attorney print as 2026 년 03 월 05 일.
    ClockPin pin(QDate(2026, 3, 5));
    TFrmSuSickPrint *w = recordWindow(addCar());
    // With the agent box ticked, the powers of attorney print the three agent edits filled below
    // in their top part.
    box(w, QStringLiteral("CBDaeri"))->setChecked(true);
    w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대리인"));
    w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->setText(QStringLiteral("750505-1555555"));
    w->findChild<QLineEdit *>(QStringLiteral("DeriJuso"))->setText(QStringLiteral("인천시 1"));
    press(w, kBoxes);
    // One form per box, in the run's order, each box unticked after it.
    QCOMPARE(printedNames(),
             (QStringList{"RepCharge1", "RepDCAreaTax", "RepGoodUse", "RepCharge2", "RepMedo", "RepPeJaWon",
                          "RepGongDong", "RepChecKwon", "RepJesiSingo", "RepAlSun"}));
    for (const QString &name : kBoxes)
        QVERIFY2(!box(w, name)->isChecked(), qPrintable(name));
    // A reference, so after the clear further down it sees the reports of the second press.
    const QList<PreparedReport> &r = f.recorder->reports;
    // The agent on both powers of attorney, the buyer as their principal.
    for (int i : {0, 3}) {
        QCOMPARE(printed(r[i], "TopName"), QStringLiteral("대리인"));
        QCOMPARE(printed(r[i], "TopJuminNo"), QStringLiteral("750505-1555555"));
        QCOMPARE(printed(r[i], "ShopAddr"), QStringLiteral("인천시 1"));
        // The buyer's opening bracket prints as a full-width one while the closing one stays
        // half-width; r[4]'s ShopName1 keeps both half-width.
        QCOMPARE(printed(r[i], "BuyName"), QStringLiteral("최［구매]"));
        QCOMPARE(printed(r[i], "BuyJumin"), QStringLiteral("900202-2222222"));
        // The zip address and the address are joined with one space: 부산시 중구 3 and 4호.
        QCOMPARE(printed(r[i], "BuyAddr"), QStringLiteral("부산시 중구 3 4호"));
        QCOMPARE(printed(r[i], "NowDate"), QStringLiteral("2026 년 03 월 05 일"));
        QCOMPARE(printed(r[i], "CarType"), QStringLiteral("DN8-20"));
    }
    // No purchase record: the dealer's part of the local-tax form stays blank.
    QCOMPARE(printed(r[1], "ShopName"), QString());
    QCOMPARE(printed(r[1], "BuyName1"), QStringLiteral("최［구매]"));
    // The second record query: the dealer's profile.
    QCOMPARE(printed(r[2], "ShopName"), QStringLiteral("시험［모터스]"));
    QCOMPARE(printed(r[2], "ShopAddr"), QStringLiteral("서울시 강서구 1 2층"));
    QCOMPARE(printed(r[2], "OldCarNo"), QStringLiteral("12가3456"));
    // SaleDay 20260210 prints as 2026-02-10, and the seller's 800101-1111111 prints as the date
    // 1980년01월01일, taken from its first six digits.
    QCOMPARE(printed(r[4], "SaleDay"), QStringLiteral("2026-02-10"));
    QCOMPARE(printed(r[4], "ShopName1"), QStringLiteral("시험[모터스]"));
    QCOMPARE(printed(r[4], "SaleJumin"), QStringLiteral("1980년01월01일"));
    // With no purchase record the Medo form ticks CBAlSun, as item 0 does in purchaseOrSale.
    QVERIFY(checked(r[4], "CBAlSun"));
    QVERIFY(!checked(r[4], "CBMeme"));
    QCOMPARE(printed(r[5], "SaleAmt"), QStringLiteral("2,200,000"));
    // 200,000 on a 2,200,000 sale; here and in typedAmountOf31, where 1,100,000 gives 100,000, the
    // expected tax is one eleventh of the sale amount.
    QCOMPARE(printed(r[5], "Tax"), QStringLiteral("200,000"));
    // The area comes from the in-memory dealer set in init.
    QCOMPARE(printed(r[5], "Area"), QStringLiteral("강서"));
    QCOMPARE(printed(r[6], "FrameNo"), QStringLiteral("KMHD141"));
    // For this individual buyer, the corporate number field carries the buyer's resident number.
    QCOMPARE(printed(r[7], "CorporateNo"), QStringLiteral("900202-2222222"));
    QCOMPARE(printed(r[8], "ShowDay1"), QStringLiteral("2026 년 01 월 05 일"));
    QCOMPARE(printed(r[8], "ShowAmt"), QStringLiteral("2,000,000"));
    QVERIFY(shown(r[8], "Alsun"));
    QVERIFY(!shown(r[8], "Meme"));
    // The AlSun form adds the unit 원 to the shown amount and prints the seller's number in plain
    // text.
    QCOMPARE(printed(r[9], "ShowAmt"), QStringLiteral("2,000,000 원"));
    QCOMPARE(printed(r[9], "SaleJumin1"), QStringLiteral("800101-1111111"));

    // A second press in the same window without the agent: the attorney part is blank again.
    box(w, QStringLiteral("CBDaeri"))->setChecked(false);
    f.recorder->reports.clear();
    // The agent edits still hold their text; only the unticked box blanks the attorney part.
    press(w, {"CBCharge1"});
    QCOMPARE(printedNames(), QStringList{"RepCharge1"});
    for (const char *name : {"TopName", "TopJuminNo", "ShopAddr"})
        QCOMPARE(printed(r[0], name), QString());
}

void TestDeclarationsPrint::purchaseOrSale_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("purchase, item 0") << 0;
    QTest::newRow("sale, item 1") << 1;
}

void TestDeclarationsPrint::purchaseOrSale()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(int, item);
    const QString goodNo = addCar();
    // The record has a purchase record; both items read this car here.
    TFrmSuSickPrint *w = recordWindow(goodNo, {{QStringLiteral("OldGoodNo"), goodNo}});
    auto *ptn = w->findChild<RadioGroup *>(QStringLiteral("RGPtnGbn"));
    QVERIFY(!ptn->isHidden());
    ptn->setItemIndex(item);
    press(w, {"CBDCAreaTax", "CBMedo"});
    QCOMPARE(printedNames(), (QStringList{"RepDCAreaTax", "RepMedo"}));
    const PreparedReport &tax = ReportOf(f.recorder->reports, 0, 2);
    const PreparedReport &medo = ReportOf(f.recorder->reports, 1, 2);
    // Purchase fills the local-tax dealer part from the in-memory dealer (현재모터스, not the stored
    // profile name) and marks it V; sale leaves all three fields blank.
    if (item == 0) {
        QCOMPARE(printed(tax, "ShopName"), QStringLiteral("현재모터스"));
        QCOMPARE(printed(tax, "ChkMeip"), QStringLiteral("V"));
        QCOMPARE(printed(tax, "WorkNo"), QStringLiteral("999-88-77777"));
    } else {
        for (const char *name : {"ShopName", "ChkMeip", "WorkNo"})
            QCOMPARE(printed(tax, name), QString());
    }
    // The Medo form ticks exactly one mark: CBAlSun for purchase, CBMeme for sale.
    QCOMPARE(checked(medo, "CBAlSun"), item == 0);
    QCOMPARE(checked(medo, "CBMeme"), item == 1);
}

void TestDeclarationsPrint::typedAmountOf31()
{
    if (!f.db)
        QSKIP("no test database");
    TestDealer::dealer().govNo = QStringLiteral("31");
    // GovNo is set both on the in-memory dealer and in the shop's database row.
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar());
    auto *amount = w->findChild<QLineEdit *>(QStringLiteral("SaleAmt"));
    // The typed amount replaces the record's 2,200,000 on both forms.
    amount->setText(QStringLiteral("1,100,000"));
    press(w, {"CBPeJaWon", "CBMedo"});
    // The forms print in run order, Medo before PeJaWon, not in the order the boxes were passed.
    QCOMPARE(printedNames(), (QStringList{"RepMedo", "RepPeJaWon"}));
    QCOMPARE(printed(ReportOf(f.recorder->reports, 0, 2), "SaleAmt"), QStringLiteral("1,100,000"));
    const PreparedReport &peJaWon = ReportOf(f.recorder->reports, 1, 2);
    QCOMPARE(printed(peJaWon, "SaleAmt"), QStringLiteral("1,100,000"));
    QCOMPARE(printed(peJaWon, "SaleAmt1"), QStringLiteral("1,100,000"));
    QCOMPARE(printed(peJaWon, "Tax"), QStringLiteral("100,000"));
    // "0" typed: the record's amount, and no tax for 31.
    f.recorder->reports.clear();
    amount->setText(QStringLiteral("0"));
    press(w, {"CBPeJaWon"});
    // A typed 0 falls back to the record's amount, and under GovNo 31 the tax stays blank.
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "SaleAmt"), QStringLiteral("2,200,000"));
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "Tax"), QString());
}

void TestDeclarationsPrint::daejeonAgentOfTheLastDeal()
{
    if (!f.db)
        QSKIP("no test database");
    TestDealer::dealer().govNo = QStringLiteral("14");
    gAgentName = QStringLiteral("지난대리인");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    // The window opens with the agent last entered; without the tick the Daejeon form still names it.
    TFrmSuSickPrint *w = recordWindow(addCar());
    QVERIFY(!box(w, QStringLiteral("CBDaeri"))->isChecked());
    press(w, {"CBDCAreaTax", "CBCharge1"});
    // GovNo 14 swaps the local-tax form for RepDCAreaTax_DJ, which still prints after RepCharge1.
    QCOMPARE(printedNames(), (QStringList{"RepCharge1", "RepDCAreaTax_DJ"}));
    // The power of attorney keeps its agent part blank because CBDaeri is unticked.
    QCOMPARE(printed(ReportOf(f.recorder->reports, 0, 2), "TopName"), QString());
    QCOMPARE(printed(ReportOf(f.recorder->reports, 1, 2), "DeriName"), QStringLiteral("지난대리인"));
    // Numcc 1598 prints with a thousands separator and a unit: 1,598cc.
    QCOMPARE(printed(ReportOf(f.recorder->reports, 1, 2), "Numcc"), QStringLiteral("1,598cc"));
    // An emptied edit leaves the agent's place blank.
    f.recorder->reports.clear();
    w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->clear();
    press(w, {"CBDCAreaTax"});
    // The Daejeon form takes the agent from the edit as it stands at press time.
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "DeriName"), QString());
}

void TestDeclarationsPrint::blankRun_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("localTax");
    // 80 keeps the usual local-tax form, and 14 gives the Daejeon one.
    QTest::newRow("80") << "80"
                        << "RepDCAreaTax";
    QTest::newRow("14") << "14"
                        << "RepDCAreaTax_DJ";
}

void TestDeclarationsPrint::blankRun()
{
    QFETCH(QString, govNo);
    QFETCH(QString, localTax);
    TestDealer::dealer().govNo = govNo;
    // A window without a record needs no database, so this test runs even when none is available.
    TFrmSuSickPrint *w = f.blankWindow();
    w->show();
    press(w, kBoxes);
    QCOMPARE(printedNames(),
             (QStringList{"RepCharge1", "RepDCAreaTax", "RepGoodUse", "RepCharge2", "RepMedo", "RepPeJaWon",
                          "RepGongDong", "RepChecKwon", "RepJesiSingo", "RepAlSun"}
                  .replaceInStrings(QStringLiteral("RepDCAreaTax"), localTax)));
    for (const QString &name : kBoxes)
        QVERIFY2(!box(w, name)->isChecked(), qPrintable(name));
    // Nothing is filled in: no date, no dealer, no marks.
    const QList<PreparedReport> &r = f.recorder->reports;
    QCOMPARE(printed(r[0], "NowDate"), QString());
    QCOMPARE(printed(r[1], "NowDate"), QString());
    QCOMPARE(printed(r[5], "Tax"), QString());
    QCOMPARE(printed(r[5], "Area"), QString());
    QVERIFY(!checked(r[4], "CBAlSun"));
    QVERIFY(!checked(r[4], "CBMeme"));
    // On the blank JesiSingo form both marks are hidden, but ShowDay1 is still shown.
    QVERIFY(!shown(r[8], "Meme"));
    QVERIFY(!shown(r[8], "Alsun"));
    QVERIFY(shown(r[8], "ShowDay1"));
}

// Runs the private slots in declaration order, once per data row for data-driven tests, with init
// and cleanup around each run.
QTEST_MAIN(TestDeclarationsPrint)
#include "tst_declarationsprint.moc"
