/*
 * Drives the document printing window TFrmSuSickPrint through QtTest, in record mode (opened on a
 * car written by addCar) and in blank mode, and checks what each press of its print button sends
 * out. initTestCase installs one static menu chooser that stands in for every pop-up menu. The
 * chooser logs each menu's name and screen point and answers from m_choices, front first. A
 * typical test sets dealer fields, sometimes updates the shop row, opens a window and calls press.
 * It then compares the recorded reports' names, printed texts and shown objects, the box states
 * and the usage-log rows. Tests that need car rows skip when f.db is false.
 */
#include "DocumentTestKit.h"
#include "PrintWindowFixture.h"
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/SaleContract.h"
#include "documents/USuSickPrint.h"
#include "documents/Windows.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/QtTranslations.h"
#include "platform/SettingsKey.h"
#include "platform/SystemInfo.h"
#include "report/FakePrintSystem.h"
#include "report/ReportRenderer.h"
#include "support/ClockPin.h"
#include "support/FormFit.h"
#include "support/LedgerStandIn.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

using namespace DocumentTestKit;

// The document printing window: its openers, the step before the run with its menus, the print run,
// and the transfer application, acquisition-tax report and power of attorney it prints.
class TestSuSickPrint : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test, init before every test function (once
    // per data row when it has a _data slot), and cleanup after each of those runs.
    void initTestCase();
    void init();
    void cleanup();
    // openers and window
    void recordOpener_data();
    void recordOpener();
    void purchaseAndSaleValues();
    void outputChoiceAndSettingsKey_data();
    void outputChoiceAndSettingsKey();
    void agentKeptOnlyAfterExit();
    void blankMenusAndSpecialTerms();
    void menuAndCommandRegistered();
    // the run
    void menuChoiceThenRun();
    void ledgerMemoGetsTheQueryText();
    void menuClosedPrintsNothing();
    void keyboardRunsTheQueriesAndMenus();
    void runAskedDuringARunWaits();
    void errorStopsTheRun();
    void noRecordPrintsNothing();
    void powerOfAttorneyMenuFromTheRun();
    void menuPointFixedByTheFirstPopUp();
    void blankAssociation14();
    // the forms
    void applicationForm_data();
    void applicationForm();
    void applicant_data();
    void applicant();
    void transferMenuAndLog_data();
    void transferMenuAndLog();
    void registrationCause_data();
    void registrationCause();
    void insurancePeriodAsDates_data();
    void insurancePeriodAsDates();
    void longNames();
    void daejeonForm();
    void taxReportAmounts_data();
    void taxReportAmounts();
    void taxReportContentOnlyAndAssociation12();
    void taxReportValuesAsWritten_data();
    void taxReportValuesAsWritten();
    void powerOfAttorney_data();
    void powerOfAttorney();
    void printsToPdfWithoutAPrinter();
    // the sale contract
    void contractRun_data();
    void contractRun();
    void contractRefusalStopsTheRun();
    void contractOfAssociation12();
    void blankContract_data();
    void blankContract();
    // the order of a run
    void runOrder_data();
    void runOrder();

private:
    // Returns the good number of the new car as text; callers pass it straight to recordWindow,
    // and daejeonForm also expects it on the printed GoodNo line.
    QString addCar(const QVariantHash &overrides = {});
    // Every window opened here gets the same sale day and sale amount as addCar's defaults, so a
    // record's amount and its window agree unless a test overrides one of them.
    TFrmSuSickPrint *recordWindow(const QString &goodNo, const QHash<QString, QString> &extra = {});
    // Ticks the boxes, presses "인쇄" and answers the menus in order (an empty name closes a menu).
    void press(TFrmSuSickPrint *w, const QStringList &boxes, const QStringList &choices);

    PrintWindowFixture f{QStringLiteral("7711"), QStringLiteral("77110")};
    // Scripted answers for the pop-up menus, consumed front first by the chooser set in
    // initTestCase; an empty entry, or an empty list, closes the menu without an action.
    QStringList m_choices;
    // Object names of all menus the window tried to show, in the order shown; tests compare the
    // whole list to tell how far a run went, e.g. PM alone when a closed first menu ended it.
    QStringList m_menusShown;
    // The point handed over with each menu, parallel to m_menusShown;
    // menuPointFixedByTheFirstPopUp checks that every menu of the window opens at the first point.
    QList<QPoint> m_menuPoints;
};

void TestSuSickPrint::initTestCase()
{
    f.initTestCase();
    // The chooser is static, so it is installed once for all tests; it captures this and works on
    // the member lists, which init empties before each test instead of installing a new chooser.
    TFrmSuSickPrint::SetMenuChooser([this](QMenu *menu, const QPoint &at) -> QAction * {
        m_menusShown.append(menu->objectName());
        m_menuPoints.append(at);
        // takeFirst consumes one answer per menu, so a run that shows two menus needs two entries
        // in order, as in powerOfAttorneyMenuFromTheRun; once the list is empty every further menu
        // closes.
        const QString choice = m_choices.isEmpty() ? QString() : m_choices.takeFirst();
        if (choice.isEmpty())
            return nullptr;
        // The action is searched by object name among the children of the menu's parent, not of
        // the menu, so a name finds the action wherever the window keeps it; a name that matches
        // nothing gives null.
        QAction *a = menu->parent()->findChild<QAction *>(choice);
        // An action that exists but is hidden counts as no choice, exactly like closing the menu;
        // transferMenuAndLog depends on this for the rows that answer N2 and expect no report.
        return a && a->isVisible() ? a : nullptr;
    });
}

void TestSuSickPrint::init()
{
    // The result is verified, so a failed setup fails the test before any dealer field or global
    // is touched.
    QVERIFY(f.init());
    // Every test starts from the same dealer name and corporate number; the corporation rows of
    // applicant expect this corporate number on the form, and longNames and
    // taxReportValuesAsWritten overwrite the name afterwards.
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().corporateNo = QStringLiteral("110111-7777777");
    gPrgID = QStringLiteral("PRG-7711");
    // Emptying the script and both logs keeps answers left unused by one test, or menus it showed,
    // from leaking into the next test's comparisons.
    m_choices.clear();
    m_menusShown.clear();
    m_menuPoints.clear();
    // The remembered menu point is forgotten so that, in each test, the first pop-up sets it
    // afresh.
    TFrmSuSickPrint::ResetMenuPoint();
}

void TestSuSickPrint::cleanup()
{
    f.cleanup();
}

QString TestSuSickPrint::addCar(const QVariantHash &overrides)
{
    // The defaults are chosen so the expected texts follow from them: SaleAmt 2200000 prints as
    // 2,200,000, Km 52000 as 52,000, Numcc 1598 as 1,598, SaleNo 31 appears on the number line and
    // RegiReason ticks CBJngYu alone. Both resident numbers go in through EncryptText, yet the
    // forms are expected to show them in plain text. Tests rely on a key in overrides replacing
    // the default of the same name, as registrationCause does with RegiReason.
    return f.addCar({{QStringLiteral("OldCarNo"), QStringLiteral("12가3456")},
                     {QStringLiteral("Km"), QStringLiteral("52000")},
                     {QStringLiteral("SaleNo"), 31},
                     {QStringLiteral("SaleDay"), QStringLiteral("20260210")},
                     {QStringLiteral("SaleAmt"), QStringLiteral("2200000")},
                     {QStringLiteral("SaleName"), QStringLiteral("박매도")},
                     {QStringLiteral("SaleJumin"), EncryptText(QStringLiteral("800101-1111111"))},
                     {QStringLiteral("BuyGbn"), QStringLiteral("고객")},
                     {QStringLiteral("BuyName"), QStringLiteral("최[구매]")},
                     {QStringLiteral("BuyCustomerGbn"), QStringLiteral("개인")},
                     {QStringLiteral("BuyJumin"), EncryptText(QStringLiteral("900202-2222222"))},
                     {QStringLiteral("BuyZipAddr"), QStringLiteral("부산시 중구 3")},
                     {QStringLiteral("BuyAddr"), QStringLiteral("4호")},
                     {QStringLiteral("RegiGbn"), QStringLiteral("등록대행")},
                     {QStringLiteral("RegiReason"), QStringLiteral("증여")},
                     {QStringLiteral("RegiType"), QStringLiteral("이전")},
                     {QStringLiteral("JesiModelName"), QStringLiteral("아반떼")},
                     {QStringLiteral("Numcc"), QStringLiteral("1598")}},
                    overrides);
}

TFrmSuSickPrint *TestSuSickPrint::recordWindow(const QString &goodNo, const QHash<QString, QString> &extra)
{
    // The sale day and amount passed here equal addCar's defaults; the extra map carries further
    // fields, which purchaseAndSaleValues uses to blank SaleDay or add purchase values.
    return f.recordWindow(goodNo, QStringLiteral("20260210"), QStringLiteral("2200000"), extra);
}

void TestSuSickPrint::press(TFrmSuSickPrint *w, const QStringList &boxes, const QStringList &choices)
{
    // The answers are stored before the press so that the chooser finds them when the run shows
    // its menus.
    m_choices = choices;
    f.press(w, boxes);
    f.keepPages(false, 60);
}

// --- openers ---

void TestSuSickPrint::recordOpener_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("conNo");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<bool>("contract");
    // Columns, in order: association, the dealer's conNoYN flag, shop number, whether CBYangdo
    // shows, the CBYangdoTxt caption, whether SaleAmt is editable, whether CBRegiTaxYN shows, and
    // whether the four copy boxes show.
    QTest::addColumn<QString>("variant"); // CBYangdoTxt caption; empty: hidden
    QTest::addColumn<bool>("amountEditable");
    QTest::addColumn<bool>("noVat");
    QTest::addColumn<bool>("copies");
    // Associations 10, 12 and 31 show the VAT box and the copies with the content-only caption; 12
    // alone, with conNoYN on, keeps the amount read-only.
    QTest::newRow("10") << "10" << false << "1001" << false << "내용만" << true << true << true;
    QTest::newRow("12") << "12" << true << "1001" << false << "내용만" << false << true << true;
    QTest::newRow("31") << "31" << false << "1001" << false << "내용만" << true << true << true;
    QTest::newRow("45") << "45" << false << "4501" << false << "내용만" << false << false << true;
    // Shop 809999 under association 80 with conNoYN on hides the copy boxes as well as the VAT
    // box, unlike the plain 80 row with conNoYN off.
    QTest::newRow("dealer 809999") << "80" << true << "809999" << false << "내용만" << false << false
                                   << false;
    QTest::newRow("80 off") << "80" << false << "1001" << false << "내용만" << false << false << true;
    QTest::newRow("99 off") << "99" << false << "1001" << false << "내용만" << true << false << true;
    QTest::newRow("14 off") << "14" << false << "1001" << false << "내용만" << false << false << true;
    // From here the contract box shows: 11 and 99 with conNoYN on get one caption, 14 and 80 with
    // conNoYN on get the other, and none of them shows the copies.
    QTest::newRow("11") << "11" << false << "1001" << true << "구양식" << true << false << false;
    QTest::newRow("99 on") << "99" << true << "1001" << true << "구양식" << true << false << false;
    QTest::newRow("14 on") << "14" << true << "1001" << true << "2018신양식" << false << false << false;
    QTest::newRow("80 on") << "80" << true << "1001" << true << "2018신양식" << false << false << false;
    // 55 and 16 show the contract box with no caption; 55 still shows the copies while 16 with
    // conNoYN on does not.
    QTest::newRow("55") << "55" << false << "1001" << true << "" << false << false << true;
    QTest::newRow("16") << "16" << true << "1001" << true << "" << false << false << false;
}

void TestSuSickPrint::recordOpener()
{
    QFETCH(QString, govNo);
    QFETCH(bool, conNo);
    QFETCH(QString, shopNo);
    QFETCH(bool, contract);
    QFETCH(QString, variant);
    QFETCH(bool, amountEditable);
    QFETCH(bool, noVat);
    QFETCH(bool, copies);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = conNo;
    TestDealer::dealer().shopNo = shopNo;
    // No database is needed: a good number given as text is enough for the window to open in
    // record mode, and only the widgets' visibility, captions and read-only state are checked.
    TFrmSuSickPrint *w = recordWindow(QStringLiteral("5"));
    QVERIFY(w->IsRecordMode());
    QCOMPARE(box(w, "CBYangdo")->isVisible(), contract);
    QCOMPARE(box(w, "CBYangdoTxt")->isVisible(), !variant.isEmpty());
    if (!variant.isEmpty())
        QCOMPARE(box(w, "CBYangdoTxt")->text(), variant);
    // Read-only is the inverse of the amountEditable column.
    QCOMPARE(w->findChild<MoneyEdit *>(QStringLiteral("SaleAmt"))->isReadOnly(), !amountEditable);
    QCOMPARE(box(w, "CBRegiTaxYN")->isVisible(), noVat);
    for (const char *name : {"CBIJunYang", "CBUpYang", "CBBuyYang", "CBSaleYang"})
        QCOMPARE(box(w, name)->isVisible(), copies);
    // Only when PELMORA_RENDER_DIR is set does each row save a screenshot named after its data
    // tag; without it nothing is written to disk.
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        w->grab().save(
            QStringLiteral("%1/window-%2.png").arg(dir, QString::fromUtf8(QTest::currentDataTag())));
    }
}

void TestSuSickPrint::purchaseAndSaleValues()
{
    // Bought and not sold: the purchase values, the choice on the purchase record.
    TFrmSuSickPrint *w =
        recordWindow(QStringLiteral("8"), {{QStringLiteral("OldGoodNo"), QStringLiteral("7")},
                                           {QStringLiteral("SaleDay"), QString()},
                                           {QStringLiteral("SaleAmt"), QStringLiteral("0")},
                                           {QStringLiteral("OldShowDay"), QStringLiteral("20260101")},
                                           {QStringLiteral("OldSaleDay"), QStringLiteral("20260105")},
                                           {QStringLiteral("OldSaleAmt"), QStringLiteral("9000000")},
                                           {QStringLiteral("State"), QStringLiteral("제시(상사)")}});
    // RGPtnGbn chooses between the purchase values (index 0) and the sale values (index 1); with
    // SaleDay empty the window opens on 0 and shows OldSaleAmt, 9000000 formatted as 9,000,000.
    auto *ptn = w->findChild<RadioGroup *>(QStringLiteral("RGPtnGbn"));
    auto *amount = w->findChild<MoneyEdit *>(QStringLiteral("SaleAmt"));
    QVERIFY(ptn->isVisible());
    QCOMPARE(ptn->itemIndex(), 0);
    QCOMPARE(amount->text(), QStringLiteral("9,000,000"));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("GBYangSick1"))->isEnabled());
    // No sale day to switch to: the click changes nothing.
    ptn->button(1)->click();
    QCOMPARE(amount->text(), QStringLiteral("9,000,000"));

    // Bought and sold: the sale values; the purchase choice switches them.
    w = recordWindow(QStringLiteral("8"), {{QStringLiteral("OldGoodNo"), QStringLiteral("7")},
                                           {QStringLiteral("ShowDay"), QStringLiteral("20260102")},
                                           {QStringLiteral("OldSaleAmt"), QStringLiteral("9000000")}});
    ptn = w->findChild<RadioGroup *>(QStringLiteral("RGPtnGbn"));
    amount = w->findChild<MoneyEdit *>(QStringLiteral("SaleAmt"));
    QCOMPARE(ptn->itemIndex(), 1);
    QCOMPARE(amount->text(), QStringLiteral("2,200,000"));
    ptn->button(0)->click();
    QCOMPARE(amount->text(), QStringLiteral("9,000,000"));
    QCOMPARE(GetControlValue(w->findChild<QWidget *>(QStringLiteral("SaleDay"))), QStringLiteral("20260102"));
    ptn->button(1)->click();
    QCOMPARE(amount->text(), QStringLiteral("2,200,000"));
    QCOMPARE(GetControlValue(w->findChild<QWidget *>(QStringLiteral("SaleDay"))), QStringLiteral("20260210"));

    // A presented car without a purchase record: no choice, the transfer documents disabled.
    w = recordWindow(QStringLiteral("8"), {{QStringLiteral("State"), QStringLiteral("제시(고객)")}});
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("RGPtnGbn"))->isVisible());
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("GBYangSick1"))->isEnabled());
    // The panel holding CBGoodUse stays enabled while the transfer group GBYangSick1 is disabled.
    QVERIFY(box(w, "CBGoodUse")->parentWidget()->isEnabled());
}

void TestSuSickPrint::outputChoiceAndSettingsKey_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<int>("opensWith");
    QTest::addColumn<int>("printMode"); // after "종료" with "화면" chosen
    // Association 80 opens on output 1 whether or not the key exists, and choosing 0 then leaves
    // gPrintMode at 0; association 45 ends with gPrintMode 1 after the same choice.
    QTest::newRow("80 with key") << "80" << true << 1 << 0;
    QTest::newRow("80 without key") << "80" << false << 1 << 0;
    QTest::newRow("45 with key") << "45" << true << 1 << 1;
}

void TestSuSickPrint::outputChoiceAndSettingsKey()
{
    QFETCH(QString, govNo);
    QFETCH(bool, keyExists);
    QFETCH(int, opensWith);
    QFETCH(int, printMode);
    TestDealer::dealer().govNo = govNo;
    // The starting gPrintMode is the opposite of the expected end value in every row (1 then 0 for
    // 80, 0 then 1 for 45), so the comparison after exit proves BtnExitClick wrote it.
    gPrintMode = govNo == QLatin1String("45") ? 0 : 1;
    // The key is created only in the keyExists rows, holding an unrelated GU value, so the checks
    // can tell whether exit writes Prt into an existing key without creating one where none
    // existed.
    if (keyExists) {
        SettingsKey key;
        QVERIFY(key.openOrCreate());
        key.writeString(QStringLiteral("GU"), QStringLiteral("x"));
    }
    // CreateBlank's window is owned by the unique_ptr here and deleted when the test returns.
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    auto *prt = w->findChild<RadioGroup *>(QStringLiteral("RGPrt"));
    QCOMPARE(prt->itemIndex(), opensWith);
    prt->setItemIndex(0);
    w->BtnExitClick();
    QCOMPARE(gPrintMode, printMode);
    // Exit must not create the key: in the row without one, exists() is still false afterwards.
    QCOMPARE(SettingsKey::exists(), keyExists);
    if (keyExists) {
        SettingsKey key;
        QVERIFY(key.openExisting());
        int prtValue = -1;
        // Prt holds the output index chosen before exit, 0 here, so the next window can open with
        // it.
        QVERIFY(key.readInteger(QStringLiteral("Prt"), &prtValue));
        QCOMPARE(prtValue, 0);
    }
}

void TestSuSickPrint::agentKeptOnlyAfterExit()
{
    TFrmSuSickPrint *w = recordWindow(QStringLiteral("1"));
    w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대리인"));
    // reject drops the typed agent: the global stays empty and the next window opens with an empty
    // DeriName.
    w->reject();
    QCOMPARE(gAgentName, QString());
    w = recordWindow(QStringLiteral("1"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->text(), QString());
    w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대리인"));
    w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->setText(QStringLiteral("101-01-01010"));
    // A real click on BtnExit stores both agent fields; gAgentName gets the name and the next
    // window shows the stored number.
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnExit")), Qt::LeftButton);
    QCOMPARE(gAgentName, QStringLiteral("대리인"));
    w = recordWindow(QStringLiteral("1"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->text(), QStringLiteral("101-01-01010"));
    // The agent panel PDaeri stays hidden even though stored values filled its fields; only
    // clicking CBDaeri shows it.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("PDaeri"))->isVisible());
    box(w, "CBDaeri")->click();
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("PDaeri"))->isVisible());
}

void TestSuSickPrint::blankMenusAndSpecialTerms()
{
    // In blank mode under associations 12, 16 and 14, only 12 shows the special-terms Memo edit;
    // none shows the PSingo panel or the N5 action.
    for (const char *gov : {"12", "16", "14"}) {
        TestDealer::dealer().govNo = QLatin1String(gov);
        std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
        w->show();
        QVERIFY(!w->IsRecordMode());
        QCOMPARE(w->findChild<QWidget *>(QStringLiteral("Memo"))->isVisible(),
                 TestDealer::dealer().govNo == QLatin1String("12"));
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("PSingo"))->isVisible());
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("N5"))->isVisible());
    }
    // The title bar's right end: 종료, 인쇄 and the agent box.
    TestDealer::dealer().govNo = QStringLiteral("80");
    std::unique_ptr<TFrmSuSickPrint> blank(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    blank->show();
    // The window is resized and events processed so its layout settles; the caption is then forced
    // to the same 700 px width before the edges are measured.
    blank->resize(700, 427);
    QCoreApplication::processEvents();
    auto *caption = blank->findChild<QWidget *>(QStringLiteral("PCaption"));
    caption->resize(700, caption->height());
    auto *exit = blank->findChild<QPushButton *>(QStringLiteral("BtnExit"));
    auto *print = blank->findChild<QPushButton *>(QStringLiteral("BtnPrint"));
    // QRect::right() is x + width - 1, hence the + 1: exit ends 6 px short of the caption's right
    // edge, print ends 4 px before exit starts, and the agent box ends 4 px before print starts.
    QCOMPARE(exit->geometry().right() + 1, caption->width() - 6);
    QCOMPARE(print->geometry().right() + 1, exit->x() - 4);
    QCOMPARE(box(blank.get(), "CBDaeri")->geometry().right() + 1, print->x() - 4);

    // Association 14 in record mode: "내   용" opens "공  통" and "대  전".
    TestDealer::dealer().govNo = QStringLiteral("14");
    TFrmSuSickPrint *w = recordWindow(QStringLiteral("1"));
    QAction *n5 = w->findChild<QAction *>(QStringLiteral("N5"));
    QVERIFY(n5->isVisible());
    QVERIFY(n5->menu());
    // Under 14 in record mode N5 carries a submenu of two actions; under 80 the same action has no
    // submenu at all.
    QCOMPARE(n5->menu()->actions().size(), 2);
    TestDealer::dealer().govNo = QStringLiteral("80");
    w = recordWindow(QStringLiteral("1"));
    QVERIFY(!w->findChild<QAction *>(QStringLiteral("N5"))->menu());
}

void TestSuSickPrint::menuAndCommandRegistered()
{
    // The runner is looked up by the name FrmSuSickPrint after registerDocumentsWindows has run.
    registerDocumentsWindows();
    QVERIFY(FormRegistry::IsRunnerRegistered(QStringLiteral("FrmSuSickPrint")));
}

// --- the run ---

void TestSuSickPrint::menuChoiceThenRun()
{
    // Tests that write car rows skip instead of failing when f.db is false.
    if (!f.db)
        QSKIP("no test database");
    // The pinned day decides the application form's version, as applicationForm shows; this one
    // yields RepYijeon_2018.
    ClockPin pin(QDate(2026, 3, 5));
    TFrmSuSickPrint *w = recordWindow(addCar());
    // The boxes are ticked tax report first, yet the application prints first: the run's order is
    // its own, and the single answer N1 to PM serves both reports.
    press(w, {"CBRegiSingo", "CBYijeon"}, {"N1"});
    QCOMPARE(m_menusShown, QStringList{"PM"});
    QCOMPARE(f.recorder->reports.size(), 2);
    QCOMPARE(ReportOf(f.recorder->reports, 0, 2).name, QStringLiteral("RepYijeon_2018"));
    QCOMPARE(ReportOf(f.recorder->reports, 1, 2).name, QStringLiteral("RepRegiSingo"));
    // The run previews without a print dialog, and each box is unticked once its report went out.
    QCOMPARE(f.recorder->actions.first(), ReportOutputHandler::Action::Preview);
    QVERIFY(!f.recorder->options.first().showPrintDialog);
    QVERIFY(!box(w, "CBYijeon")->isChecked());
    QVERIFY(!box(w, "CBRegiSingo")->isChecked());
    // One usage-log row for the shop, because the application was printed; transferMenuAndLog
    // shows that the tax report alone writes none.
    QCOMPARE(TestDb::scalar(*f.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), f.shop}})
                 .toInt(),
             1);
}

void TestSuSickPrint::ledgerMemoGetsTheQueryText()
{
    if (!f.db)
        QSKIP("no test database");
    QVERIFY(DM->FDDataConnect());
    qputenv("PELMORA_FORCE_ONLINE", "1");
    QPointer<LedgerStandIn> ledger;
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleShop"),
                               [&ledger](const Dealer &d) { return ledger = new LedgerStandIn(d); });
    MainWindowFixture main;
    main.make();
    QVERIFY(main->FormOpen(QStringLiteral("FrmSaleShop")));
    QVERIFY(ledger);
    press(recordWindow(addCar()), {"CBRegiTaxYN"}, {});
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
    // Any ticked box reads the record; the text holds the parameters, never a value.
    QCOMPARE(ledger->texts.size(), 1);
    QVERIFY(ledger->texts[0].contains(QStringLiteral("FROM V_SaleShop A")));
    QVERIFY(ledger->texts[0].contains(QStringLiteral(":BaseNo")));
    // The shop number never appears in the text: it travels as a bound parameter such as :BaseNo,
    // and the text holds only the placeholder.
    QVERIFY(!ledger->texts[0].contains(f.shop));
    QVERIFY(f.recorder->reports.isEmpty());
}

void TestSuSickPrint::menuClosedPrintsNothing()
{
    if (!f.db)
        QSKIP("no test database");
    TFrmSuSickPrint *w = recordWindow(addCar());
    // The single empty answer closes PM, the first menu of the run.
    press(w, {"CBYijeon", "CBYangdoHang"}, {QString()});
    // With the application ticked only its menu shows; closing it prints nothing.
    QCOMPARE(m_menusShown, QStringList{"PM"});
    QVERIFY(f.recorder->reports.isEmpty());
    // Both boxes stay ticked: closing PM ends the run before CBYangdoHang's menu PMYangdo appears.
    QVERIFY(box(w, "CBYijeon")->isChecked());
    QVERIFY(box(w, "CBYangdoHang")->isChecked());
}

void TestSuSickPrint::keyboardRunsTheQueriesAndMenus()
{
    if (!f.db)
        QSKIP("no test database");
    TFrmSuSickPrint *w = recordWindow(addCar());
    box(w, "CBYijeon")->setChecked(true);
    m_choices = {QStringLiteral("N1")};
    auto *button = w->findChild<QPushButton *>(QStringLiteral("BtnPrint"));
    button->setFocus();
    // Space on the focused button clicks it as the mouse would; processEvents lets queued work
    // finish before the checks.
    QTest::keyClick(button, Qt::Key_Space);
    QCoreApplication::processEvents();
    QCOMPARE(m_menusShown, QStringList{"PM"});
    QCOMPARE(f.recorder->reports.size(), 1);
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "OldCarNo"), QStringLiteral("12가3456"));
    // The first run unticked the application, so this Return press prints the tax report alone,
    // recorded second.
    box(w, "CBRegiSingo")->setChecked(true);
    m_choices = {QStringLiteral("N1")};
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(f.recorder->reports.size(), 2);
    QCOMPARE(ReportOf(f.recorder->reports, 1, 2).name, QStringLiteral("RepRegiSingo"));
    // A right-button press reads the record as well.
    box(w, "CBYangdoHang")->setChecked(true);
    // N3 answers the menu CBYangdoHang brings up; the third report carries the car number read
    // from the record.
    m_choices = {QStringLiteral("N3")};
    QTest::mouseClick(button, Qt::RightButton);
    QCoreApplication::processEvents();
    QCOMPARE(printed(ReportOf(f.recorder->reports, 2, 3), "OldCarNo"), QStringLiteral("12가3456"));
}

namespace {
// An output that, while the first report of a name is out, asks for another run (as a command chosen
// in a menu does when it runs inside a preview of the run).
class AskingOutput : public ReportRecorder
{
public:
    // The callback runs once: it is moved out and cleared before it is called, so a nested handle
    // for the same report name cannot run it a second time.
    std::function<void()> during;
    // The report name whose output fires the callback.
    QString at;
    bool handle(Action action, Report &report, const PreparedReport &prepared, QString *error) override
    {
        // The base recorder records first, so output.reports lists reports in the order they left
        // the run, including any sent by the nested call.
        ReportRecorder::handle(action, report, prepared, error);
        if (report.name() == at && during) {
            auto f = std::move(during);
            during = nullptr;
            f();
        }
        // The return is true whatever the callback did, so the only thing that can stop the run
        // here is the nested request.
        return true;
    }
};
} // namespace

void TestSuSickPrint::runAskedDuringARunWaits()
{
    if (!f.db)
        QSKIP("no test database");
    // The fixture's recorder is reset before the local output is made, and the checks read only
    // the local output's reports.
    f.recorder.reset();
    AskingOutput output;
    TFrmSuSickPrint *w = recordWindow(addCar());
    output.at = QStringLiteral("RepRegiSingo");
    // The nested BtnPrintClick comes while RepRegiSingo is out; the names list must hold exactly
    // the two reports of the first run, so the nested request printed nothing of its own.
    output.during = [w] { w->BtnPrintClick(); };
    press(w, {"CBYijeon", "CBRegiSingo"}, {"N1"});
    QStringList names;
    for (const PreparedReport &r : output.reports)
        names.append(r.name);
    QCOMPARE(names, QStringList({"RepYijeon_2018", "RepRegiSingo"}));
}

namespace {
class FailingOutput : public ReportRecorder
{
public:
    // Name of the report whose output fails; any other report is passed on to the recorder.
    QString failing;
    bool handle(Action action, Report &report, const PreparedReport &prepared, QString *error) override
    {
        // A failure returns false with an error text, and the report of that name is never
        // recorded.
        if (report.name() == failing) {
            *error = QStringLiteral("프린터 없음");
            return false;
        }
        return ReportRecorder::handle(action, report, prepared, error);
    }
};
} // namespace

void TestSuSickPrint::errorStopsTheRun()
{
    if (!f.db)
        QSKIP("no test database");
    f.recorder.reset();
    FailingOutput output;
    output.failing = QStringLiteral("RepRegiSingo");
    TFrmSuSickPrint *w = recordWindow(addCar());
    MessageScript script;
    // The message shown on the failure must contain the tax report's title.
    script.expect(QStringLiteral("취득세신고서"));
    press(w, {"CBYijeon", "CBRegiSingo", "CBYangdoHang"}, {"N1"});
    // The application went out; the failed report and the later box stay ticked, no later menu.
    QCOMPARE(output.reports.size(), 1);
    QVERIFY(!box(w, "CBYijeon")->isChecked());
    QVERIFY(box(w, "CBRegiSingo")->isChecked());
    QVERIFY(box(w, "CBYangdoHang")->isChecked());
    QCOMPARE(m_menusShown, QStringList{"PM"});
}

void TestSuSickPrint::noRecordPrintsNothing()
{
    if (!f.db)
        QSKIP("no test database");
    // Good number 0 matches no car: the press shows the not-found message before any menu, prints
    // nothing and leaves the box ticked.
    TFrmSuSickPrint *w = recordWindow(QStringLiteral("0"));
    MessageScript script;
    script.expect(QStringLiteral("출력할 차량정보를 찾을 수 없습니다"));
    press(w, {"CBYijeon"}, {"N1"});
    QVERIFY(m_menusShown.isEmpty());
    QVERIFY(f.recorder->reports.isEmpty());
    QVERIFY(box(w, "CBYijeon")->isChecked());
}

void TestSuSickPrint::powerOfAttorneyMenuFromTheRun()
{
    if (!f.db)
        QSKIP("no test database");
    TFrmSuSickPrint *w = recordWindow(addCar());
    // Two answers for two menus in turn: N1 to PM for the application, then MenuItem2 to PMYangdo,
    // whose report RepYangdoHangNew is recorded second.
    press(w, {"CBYijeon", "CBYangdoHang"}, {"N1", "MenuItem2"});
    QCOMPARE(m_menusShown, QStringList({"PM", "PMYangdo"}));
    QCOMPARE(f.recorder->reports.size(), 2);
    QCOMPARE(ReportOf(f.recorder->reports, 1, 2).name, QStringLiteral("RepYangdoHangNew"));
    QVERIFY(!box(w, "CBYangdoHang")->isChecked());
}

void TestSuSickPrint::menuPointFixedByTheFirstPopUp()
{
    TestDealer::dealer().govNo = QStringLiteral("16");
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    w->show();
    // The expected point is whatever QCursor reports back after setPos, not the requested values,
    // since the platform may place the cursor differently.
    QCursor::setPos(120, 140);
    const QPoint first = QCursor::pos();
    // The first press closes the menu without a choice; it still fixes the point.
    press(w.get(), {"CBYangdoHang"}, {QString()});
    // Moving the cursor and the window before the second press must not move the menu: both menus
    // open at the first point and MenuPoint still returns it.
    QCursor::setPos(400, 300);
    w->move(w->pos() + QPoint(50, 50));
    press(w.get(), {"CBYangdoHang"}, {"MenuItem1"});
    QCOMPARE(m_menuPoints.size(), 2);
    QCOMPARE(m_menuPoints[0], first);
    QCOMPARE(m_menuPoints[1], first);
    QCOMPARE(TFrmSuSickPrint::MenuPoint(), first);
    // Blank mode of association 16 shows the consent paragraph, the name and the date line.
    QCOMPARE(f.recorder->reports.size(), 1);
    for (const char *name : {"UlsanMemo", "SUlsan", "SaleName1", "NowDate"})
        QVERIFY2(shown(OnlyReport(f.recorder->reports), name), name);
}

void TestSuSickPrint::blankAssociation14()
{
    TestDealer::dealer().govNo = QStringLiteral("14");
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    w->show();
    // The run leaves the application to the menu.
    box(w.get(), "CBYijeon")->setChecked(true);
    // With no scripted answer the chooser closes the menu, so the bare click prints nothing and
    // CBYijeon stays ticked.
    w->BtnPrintClick();
    QVERIFY(f.recorder->reports.isEmpty());
    QVERIFY(box(w.get(), "CBYijeon")->isChecked());
    // No boxes are listed: the still-ticked CBYijeon is the one printed, and N2 picks the Daejeon
    // form.
    press(w.get(), {}, {"N2"});
    QCOMPARE(f.recorder->reports.size(), 1);
    QCOMPARE(OnlyReport(f.recorder->reports).name, QStringLiteral("RepYijeon_DJ_2018"));
    // A blank run hides the date line and both number lines.
    for (const char *name : {"NowDate", "GoodNo", "SaleNo"})
        QVERIFY(!shown(OnlyReport(f.recorder->reports), name));
    QVERIFY(!box(w.get(), "CBYijeon")->isChecked());
}

// --- the forms ---

void TestSuSickPrint::applicationForm_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("shopNo");
    QTest::addColumn<QString>("report");
    // Under 80 the form changes between the two pinned days; 14, 99 and shop 809999 already get
    // the 2018 form on the earlier day.
    QTest::newRow("before 2018") << QDate(2017, 12, 31) << "80"
                                 << "1001"
                                 << "RepYijeon";
    QTest::newRow("from 2018") << QDate(2018, 1, 1) << "80"
                               << "1001"
                               << "RepYijeon_2018";
    QTest::newRow("14") << QDate(2017, 12, 31) << "14"
                        << "1001"
                        << "RepYijeon_2018";
    QTest::newRow("99") << QDate(2017, 12, 31) << "99"
                        << "1001"
                        << "RepYijeon_2018";
    QTest::newRow("dealer ..9999") << QDate(2017, 12, 31) << "80"
                                   << "809999"
                                   << "RepYijeon_2018";
}

void TestSuSickPrint::applicationForm()
{
    QFETCH(QDate, today);
    QFETCH(QString, govNo);
    QFETCH(QString, shopNo);
    QFETCH(QString, report);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().shopNo = shopNo;
    ClockPin pin(today);
    std::unique_ptr<TFrmSuSickPrint> w(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    w->show();
    press(w.get(), {"CBYijeon"}, {"N1"});
    QCOMPARE(OnlyReport(f.recorder->reports).name, report);
    // Blank: the data objects print empty.
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "OldCarNo"), QString());
}

void TestSuSickPrint::applicant_data()
{
    QTest::addColumn<QString>("form");      // 2015, 2018, DJ
    QTest::addColumn<QString>("kind");      // agent, buyer, dealerBuyer, corporation, dealer
    QTest::addColumn<QStringList>("texts"); // TopName, TopJuminNo, BuyName2 (DJ: TopName1), ShopAddr
    // Where the input has a '[' the expected text has the full-width ［ instead; the closing
    // bracket stays as typed.
    const QString agent = QStringLiteral("대［리]"), buyer = QStringLiteral("최［구매]"),
                  top = QStringLiteral("김대표"), shop = QStringLiteral("시험모터스");
    const QString buyerAddr = QStringLiteral("부산시 중구 3 4호"),
                  shopAddr = QStringLiteral("서울시 강서구 1 2층");
    // The 2018 and DJ forms print the applicant's birth date, spelled out from the resident
    // number, in place of the number; the 2015 form, the agent and the corporate rows print the
    // number itself.
    const QString buyerBirth = QStringLiteral("1990 년 02 월 02 일 "),
                  topBirth = QStringLiteral("1970 년 01 월 01 일 ");
    const QString corp = QStringLiteral("110111-7777777");
    // 2015: the agent prints with the typed number and address, a buyer registering himself with
    // his own, a car bought by the dealer with the representative first and the buyer second, a
    // corporation with the shop name and corporate number.
    QTest::newRow("2015 agent") << "2015"
                                << "agent" << QStringList{agent, "111", agent, "대리주소"};
    QTest::newRow("2015 buyer") << "2015"
                                << "buyer" << QStringList{buyer, "900202-2222222", buyer, buyerAddr};
    QTest::newRow("2015 dealer buyer")
        << "2015"
        << "dealerBuyer" << QStringList{top, "700101-1000000", buyer, shopAddr};
    QTest::newRow("2015 corporation") << "2015"
                                      << "corporation" << QStringList{shop, corp, shop, shopAddr};
    QTest::newRow("2015 dealer") << "2015"
                                 << "dealer" << QStringList{top, "700101-1000000", top, shopAddr};
    // Every 2018 row leaves ShopAddr empty.
    QTest::newRow("2018 agent") << "2018"
                                << "agent" << QStringList{agent, "111", agent, ""};
    QTest::newRow("2018 buyer") << "2018"
                                << "buyer" << QStringList{buyer, buyerBirth, buyer, ""};
    QTest::newRow("2018 corporate buyer")
        << "2018"
        << "corporateBuyer" << QStringList{buyer, "900202-2222222", buyer, ""};
    QTest::newRow("2018 dealer buyer") << "2018"
                                       << "dealerBuyer" << QStringList{top, topBirth, buyer, ""};
    QTest::newRow("2018 corporation") << "2018"
                                      << "corporation" << QStringList{shop, corp, shop, ""};
    QTest::newRow("2018 dealer") << "2018"
                                 << "dealer" << QStringList{top, topBirth, top, ""};
    // Under association 31 the applicant's name and number are left empty while BuyName2 carries
    // the representative.
    QTest::newRow("2018 association 31") << "2018"
                                         << "31" << QStringList{"", "", top, ""};
    QTest::newRow("DJ agent") << "DJ"
                              << "agent" << QStringList{agent, "111", agent, "대리주소"};
    QTest::newRow("DJ buyer") << "DJ"
                              << "buyer" << QStringList{buyer, buyerBirth, buyer, buyerAddr};
    // On the DJ form a car bought by the dealer prints the representative in TopName1, where the
    // 2015 form put the buyer.
    QTest::newRow("DJ dealer buyer") << "DJ"
                                     << "dealerBuyer" << QStringList{top, topBirth, top, shopAddr};
    QTest::newRow("DJ corporation") << "DJ"
                                    << "corporation" << QStringList{shop, corp, shop, shopAddr};
}

void TestSuSickPrint::applicant()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, form);
    QFETCH(QString, kind);
    QFETCH(QStringList, texts);
    ClockPin pin(form == QLatin1String("2015") ? QDate(2017, 6, 1) : QDate(2026, 3, 5));
    // DJ runs under 14, the 31 row under 31, every other row under 80; the shop row in the
    // database gets the same GovNo as the in-memory dealer.
    TestDealer::dealer().govNo = form == QLatin1String("DJ")   ? QStringLiteral("14")
                                 : kind == QLatin1String("31") ? QStringLiteral("31")
                                                               : QStringLiteral("80");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    if (kind == QLatin1String("corporation"))
        TestDealer::dealer().shopGbn = QStringLiteral("법인");
    QVariantHash car;
    // buyer and corporateBuyer mark the record as the buyer registering himself; corporateBuyer
    // also makes him a corporation; dealerBuyer sets both that mark and a dealer as the buyer.
    if (kind == QLatin1String("buyer") || kind == QLatin1String("corporateBuyer"))
        car.insert(QStringLiteral("RegiGbn"), QStringLiteral("본인이전"));
    if (kind == QLatin1String("corporateBuyer"))
        car.insert(QStringLiteral("BuyCustomerGbn"), QStringLiteral("법인"));
    if (kind == QLatin1String("dealerBuyer")) {
        car.insert(QStringLiteral("RegiGbn"), QStringLiteral("본인이전"));
        car.insert(QStringLiteral("BuyGbn"), QStringLiteral("상사"));
    }
    TFrmSuSickPrint *w = recordWindow(addCar(car));
    // The agent's fields are typed only after ticking CBDaeri; the name holds a bracket so its
    // replacement can be checked.
    if (kind == QLatin1String("agent")) {
        box(w, "CBDaeri")->setChecked(true);
        w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대[리]"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->setText(QStringLiteral("111"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJuso"))->setText(QStringLiteral("대리주소"));
    }
    // The Daejeon form is answered with N2, the others with N1.
    press(w, {"CBYijeon"}, {form == QLatin1String("DJ") ? "N2" : "N1"});
    QCOMPARE(f.recorder->reports.size(), 1);
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    QCOMPARE(r.name, form == QLatin1String("2015") ? QStringLiteral("RepYijeon")
                     : form == QLatin1String("DJ") ? QStringLiteral("RepYijeon_DJ_2018")
                                                   : QStringLiteral("RepYijeon_2018"));
    QCOMPARE(QStringList({printed(r, "TopName"), printed(r, "TopJuminNo"),
                          printed(r, form == QLatin1String("DJ") ? "TopName1" : "BuyName2"),
                          printed(r, "ShopAddr")}),
             texts);
    // Association 31 leaves the dealer's name off the application.
    QCOMPARE(printed(r, "ShopName").isEmpty(), kind == QLatin1String("31"));
    QCOMPARE(printed(r, "BuyName"), QStringLiteral("최［구매]"));
    QCOMPARE(printed(r, "SaleJumin"), QStringLiteral("800101-1111111"));
    QCOMPARE(printed(r, "Km"), QStringLiteral("52,000"));
    QCOMPARE(printed(r, "NowDate"), form == QLatin1String("2015") ? QStringLiteral("2017 년 06 월 01 일")
                                                                  : QStringLiteral("2026 년 03 월 05 일"));
    QCOMPARE(printed(r, "SaleNo"), form == QLatin1String("DJ") ? QStringLiteral("매도접수번호: 31")
                                                               : QStringLiteral("매도번호: 31"));
    // The cause "증여" ticks its box alone.
    for (const char *cause : {"CBMeme", "CBJngYu", "CBChoc", "CBSang", "CBGi"})
        QCOMPARE(r.pages.first().find(QLatin1String(cause))->isChecked(), QByteArray(cause) == "CBJngYu");
}

void TestSuSickPrint::transferMenuAndLog_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("report"); // empty: the menu offered no such item
    // Expected count of usage-log rows for the shop after the run.
    QTest::addColumn<int>("logRows");
    const QStringList application = {"CBYijeon"}, taxReport = {"CBRegiSingo"};
    // Under 14 and 99, with the application ticked, N2 gives the Daejeon form; under 80, or with
    // the tax report alone, N2 is not offered and the menu closes without a report.
    QTest::newRow("14: 대전") << "14" << application << "N2"
                              << "RepYijeon_DJ_2018" << 1;
    QTest::newRow("99: 대전") << "99" << application << "N2"
                              << "RepYijeon_DJ_2018" << 1;
    QTest::newRow("80: no 대전") << "80" << application << "N2"
                                 << "" << 1;
    QTest::newRow("14, the tax report alone: no 대전") << "14" << taxReport << "N2"
                                                       << "" << 0;
    // The tax report alone prints under N1 but writes no log row.
    QTest::newRow("the tax report alone logs nothing") << "80" << taxReport << "N1"
                                                       << "RepRegiSingo" << 0;
}

// "대   전" is offered to associations 14 and 99 with the application ticked; the usage log gets its row
// only when the application is ticked.
void TestSuSickPrint::transferMenuAndLog()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, govNo);
    QFETCH(QStringList, boxes);
    QFETCH(QString, choice);
    QFETCH(QString, report);
    QFETCH(int, logRows);
    ClockPin pin(QDate(2026, 3, 5));
    TestDealer::dealer().govNo = govNo;
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    press(recordWindow(addCar()), boxes, {choice});
    // Without a report the name compares as an empty string, matching the empty report column.
    QCOMPARE(f.recorder->reports.isEmpty() ? QString() : OnlyReport(f.recorder->reports).name, report);
    QCOMPARE(TestDb::scalar(*f.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), f.shop}})
                 .toInt(),
             logRows);
}

void TestSuSickPrint::registrationCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("box"); // the one box ticked; empty: none
    QTest::newRow("매매") << "매매"
                          << "CBMeme";
    QTest::newRow("증여") << "증여"
                          << "CBJngYu";
    QTest::newRow("촉탁") << "촉탁"
                          << "CBChoc";
    QTest::newRow("상속") << "상속"
                          << "CBSang";
    QTest::newRow("기타") << "기타"
                          << "CBGi";
    // An empty cause ticks none of the five boxes.
    QTest::newRow("none") << ""
                          << "";
}

// The transfer application's 등록원인: the record's cause ticks its own box alone.
void TestSuSickPrint::registrationCause()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, cause);
    QFETCH(QString, box);
    ClockPin pin(QDate(2026, 3, 5));
    press(recordWindow(addCar({{QStringLiteral("RegiReason"), cause}})), {"CBYijeon"}, {"N1"});
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    QCOMPARE(r.name, QStringLiteral("RepYijeon_2018"));
    // Each box must be ticked exactly when it is the row's box, which also covers every box
    // staying clear in the empty row.
    for (const char *name : {"CBMeme", "CBJngYu", "CBChoc", "CBSang", "CBGi"})
        QVERIFY2(r.pages.first().find(QLatin1String(name))->isChecked() == (box == QLatin1String(name)),
                 name);
}

void TestSuSickPrint::insurancePeriodAsDates_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("report");
    QTest::newRow("2015 form") << "80" << QDate(2017, 6, 1) << "N1"
                               << "RepYijeon";
    QTest::newRow("2018 form") << "80" << QDate(2026, 3, 5) << "N1"
                               << "RepYijeon_2018";
    // N5 and N8 answer with the content-only overlays, of the 2018 and the Daejeon form.
    QTest::newRow("2018 content") << "80" << QDate(2026, 3, 5) << "N5"
                                  << "RepYijeonTxt_2018";
    QTest::newRow("Daejeon form") << "14" << QDate(2026, 3, 5) << "N2"
                                  << "RepYijeon_DJ_2018";
    QTest::newRow("Daejeon content") << "14" << QDate(2026, 3, 5) << "N8"
                                     << "RepYijeonTxt_DJ_2018";
}

// The buyer's insurance period prints as dates on every form of the transfer application.
void TestSuSickPrint::insurancePeriodAsDates()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, gov);
    QFETCH(QDate, today);
    QFETCH(QString, choice);
    QFETCH(QString, report);
    ClockPin pin(today);
    TestDealer::dealer().govNo = gov;
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    // Both insurance days are stored as eight digits and expected back as year-month-day with
    // dashes on each of the five forms.
    TFrmSuSickPrint *w =
        recordWindow(addCar({{QStringLiteral("TotInsureStartDay"), QStringLiteral("20260210")},
                             {QStringLiteral("TotInsureEndDay"), QStringLiteral("20270209")}}));
    press(w, {"CBYijeon"}, {choice});
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    QCOMPARE(r.name, report);
    QCOMPARE(printed(r, "TotInsureStartDay"), QStringLiteral("2026-02-10"));
    QCOMPARE(printed(r, "TotInsureEndDay"), QStringLiteral("2027-02-09"));
}

// Long names on the 2018 application stay in their boxes, in a smaller font where they must, and lie
// over no other text.
void TestSuSickPrint::longNames()
{
    if (!f.db)
        QSKIP("no test database");
    ClockPin pin(QDate(2026, 3, 5));
    // With a corporate dealer the shop name also fills TopName and BuyName2, so all three checked
    // objects carry the long name.
    TestDealer::dealer().shopGbn = QStringLiteral("법인");
    // The form is loaded from its resource for each object's designed geometry; the printed page
    // places it shifted by the left and top margins.
    Report form(Report::resourcePath(QStringLiteral("RepYijeon_2018")));
    const QPointF origin(form.layout().page().margins().left(), form.layout().page().margins().top());
    // Lengths 20, 21 and 40, each made of one Hangul syllable, U+AC00, repeated.
    for (int length : {20, 21, 40}) {
        f.recorder->reports.clear();
        TestDealer::dealer().shopName = QString(length, QChar(0xAC00));
        press(recordWindow(addCar()), {"CBYijeon"}, {"N1"});
        QCOMPARE(f.recorder->reports.size(), 1);
        const PreparedReport &r = OnlyReport(f.recorder->reports);
        for (const char *name : {"TopName", "ShopName", "BuyName2"}) {
            const ReportObject *o = r.pages.first().find(QLatin1String(name));
            QVERIFY2(o, name);
            // Each object keeps its designed box shifted by the margins; a long name must fit
            // inside it rather than enlarge it.
            QCOMPARE(o->geometry(), form.findObject(QLatin1String(name))->geometry().translated(origin));
        }
        // FormMisfits returns one line per object that overflows or overlaps; all of them are
        // printed if any exist.
        const QStringList faults = FormMisfits(r);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

void TestSuSickPrint::daejeonForm()
{
    if (!f.db)
        QSKIP("no test database");
    TestDealer::dealer().govNo = QStringLiteral("14");
    // The representative's name in the shop row holds brackets, and the form is expected to print
    // it unchanged, unlike the buyer's name.
    TestDb::exec(
        *f.admin,
        QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '14', TopName = '김[대]표' WHERE ShopNo = :S"),
        {{QStringLiteral("S"), f.shop}});
    Report form(Report::resourcePath(QStringLiteral("RepYijeon_DJ_2018")));
    // The designed font size of SaleName, expected for names that fit.
    const double size = form.findObject(QStringLiteral("SaleName"))->font().size;
    // Narrow letters, which fit the box at either size: a wide name would shrink further to fit.
    for (int length : {19, 20}) {
        f.recorder->reports.clear();
        const QString good = addCar({{QStringLiteral("SaleName"), QString(length, QLatin1Char('A'))}});
        press(recordWindow(good), {"CBYijeon"}, {"N2"});
        const PreparedPage &page = OnlyReport(f.recorder->reports).pages.first();
        // A 20-letter seller name drops to 9 pt, a 19-letter one keeps the designed size.
        QCOMPARE(page.find(QStringLiteral("SaleName"))->font().size, length >= 20 ? 9.0 : size);
        QCOMPARE(page.find(QStringLiteral("BuyName1"))->text(), QStringLiteral("최［구매]"));
        QCOMPARE(page.find(QStringLiteral("SaleAmt"))->text(), QStringLiteral("2,200,000"));
        // The GoodNo line prefixes the good number returned by addCar.
        QCOMPARE(page.find(QStringLiteral("GoodNo"))->text(), QStringLiteral("제시접수번호: ") + good);
        // The dealer's representative prints as the record holds it.
        QCOMPARE(page.find(QStringLiteral("TopName"))->text(), QStringLiteral("김[대]표"));
        QCOMPARE(page.find(QStringLiteral("TopName1"))->text(), QStringLiteral("김[대]표"));
    }
    // The content-only Daejeon overlay from "내   용" > "대  전".
    f.recorder->reports.clear();
    press(recordWindow(addCar()), {"CBYijeon"}, {"N8"});
    QCOMPARE(OnlyReport(f.recorder->reports).name, QStringLiteral("RepYijeonTxt_DJ_2018"));
}

void TestSuSickPrint::taxReportAmounts_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("noVat");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("amount");
    // With CBRegiTaxYN ticked, 31 and 10 divide the typed amount by 1.1: 1,100,000 becomes
    // 1,000,000.
    QTest::newRow("31 typed without VAT") << "31" << true << "1100000"
                                          << "2200000"
                                          << "1,000,000원";
    // A typed 0 falls back to the recorded amount, also divided by 1.1: 2,200,000 becomes
    // 2,000,000.
    QTest::newRow("31 typed 0: record without VAT") << "31" << true << "0"
                                                    << "2200000"
                                                    << "2,000,000원";
    QTest::newRow("10 typed without VAT") << "10" << true << "1100000"
                                          << "2200000"
                                          << "1,000,000원";
    // 11 and 99 show no VAT box and print the typed amount unchanged.
    QTest::newRow("11 typed") << "11" << false << "15000000"
                              << "2200000"
                              << "15,000,000원";
    QTest::newRow("99 typed") << "99" << false << "15000000"
                              << "2200000"
                              << "15,000,000원";
    // 80 ignores the typed amount and prints the recorded one.
    QTest::newRow("80 typed is not read") << "80" << false << "5000000"
                                          << "2200000"
                                          << "2,200,000원";
    // An emptied edit types 0, as on every document of the deal.
    QTest::newRow("10 emptied edit") << "10" << true << ""
                                     << "2200000"
                                     << "0원";
    QTest::newRow("99 emptied edit") << "99" << false << ""
                                     << "2200000"
                                     << "0원";
    // Under 12 a typed 0 with a recorded amount that is no number prints 0.
    QTest::newRow("12 not a number") << "12" << true << "0"
                                     << "12만"
                                     << "0원";
}

void TestSuSickPrint::taxReportAmounts()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, govNo);
    QFETCH(bool, noVat);
    QFETCH(QString, typed);
    QFETCH(QString, recorded);
    QFETCH(QString, amount);
    TestDealer::dealer().govNo = govNo;
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar({{QStringLiteral("SaleAmt"), recorded}}));
    // The VAT box and the amount are set after the window opened, replacing what the record filled
    // in.
    box(w, "CBRegiTaxYN")->setChecked(noVat);
    w->findChild<MoneyEdit *>(QStringLiteral("SaleAmt"))->setText(typed);
    press(w, {"CBRegiSingo"}, {"N1"});
    QCOMPARE(printed(OnlyReport(f.recorder->reports), "SaleAmt"), amount);
}

void TestSuSickPrint::taxReportContentOnlyAndAssociation12()
{
    if (!f.db)
        QSKIP("no test database");
    TestDealer::dealer().govNo = QStringLiteral("12");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '12' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), f.shop}});
    const QString good = addCar();
    press(recordWindow(good), {"CBRegiSingo"}, {"N5"});
    QCOMPARE(f.recorder->reports.size(), 1);
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    // The record's RegiType 이전 prints as 매매; the model name gets a prefix, and the sale day comes
    // out in two different formats.
    QCOMPARE(printed(r, "RegiType"), QStringLiteral("매매"));
    QCOMPARE(printed(r, "JesiModelName"), QStringLiteral("\"상동\" 아반떼"));
    QCOMPARE(printed(r, "SaleDay"), QStringLiteral("2026.02.10"));
    QCOMPARE(printed(r, "SaleDay2"), QStringLiteral("2026 년02 월10 일"));
    // TopName2 holds the dealer name here and the buyer's name in the whole form below, where the
    // buyer registers himself.
    QCOMPARE(printed(r, "TopName2"), QStringLiteral("시험모터스"));
    QCOMPARE(printed(r, "OldCarNo1"), QStringLiteral("12가3456"));
    // Only the objects the record reaches print (an empty column too): no label, no ruling.
    QVERIFY(!shown(r, "Memo1"));
    QVERIFY(shown(r, "SaleTel"));
    // No Line object may be on the page at all; the failing object's name is printed.
    for (const ReportObject &item : r.pages.first().items)
        QVERIFY2(item.kind() != ReportObjectKind::Line, qPrintable(item.name()));

    // The whole form, the buyer registering himself: the applicant is left for him to fill.
    f.recorder->reports.clear();
    press(recordWindow(addCar({{QStringLiteral("RegiGbn"), QStringLiteral("본인이전")}})), {"CBRegiSingo"},
          {"N1"});
    const PreparedReport &whole = OnlyReport(f.recorder->reports);
    QVERIFY(shown(whole, "Memo1"));
    QCOMPARE(printed(whole, "TopName"), QString());
    QCOMPARE(printed(whole, "ShopAddr"), QString());
    QCOMPARE(printed(whole, "TopName2"), QStringLiteral("최［구매]"));
}

void TestSuSickPrint::taxReportValuesAsWritten_data()
{
    QTest::addColumn<bool>("agent");
    QTest::addColumn<QStringList>("texts"); // TopName, TopJuminNo, ShopAddr
    // Agent row: name and address get the full-width bracket, the number stays as typed; dealer
    // row: the shop name and address print exactly as stored.
    QTest::newRow("agent") << true << QStringList{"대［리]", "11[1]", "대리［주소]"};
    QTest::newRow("dealer") << false
                            << QStringList{"[주]시험모터스", "700101-1000000", "서울시 [강서구] 1 2층"};
}

// The acquisition-tax report writes the car number, the dealer's name and address and the agent's
// number as they stand; the agent's name and address get the bracket replacement.
void TestSuSickPrint::taxReportValuesAsWritten()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(bool, agent);
    QFETCH(QStringList, texts);
    // The shop name and the stored address both hold brackets, and the car number below does too,
    // so the dealer row can show them unchanged.
    TestDealer::dealer().shopName = QStringLiteral("[주]시험모터스");
    TestDb::exec(*f.admin,
                 QStringLiteral("UPDATE TBL_JH_ShopInfo SET ZipAddr = '서울시 [강서구] 1' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar({{QStringLiteral("OldCarNo"), QStringLiteral("12[가]3456")}}));
    if (agent) {
        box(w, "CBDaeri")->setChecked(true);
        w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대[리]"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->setText(QStringLiteral("11[1]"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJuso"))->setText(QStringLiteral("대리[주소]"));
    }
    press(w, {"CBRegiSingo"}, {"N1"});
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    QCOMPARE(QStringList({printed(r, "TopName"), printed(r, "TopJuminNo"), printed(r, "ShopAddr")}), texts);
    // TopName1 repeats TopName, so it follows the same rule.
    QCOMPARE(printed(r, "TopName1"), texts.first());
    QCOMPARE(printed(r, "OldCarNo"), QStringLiteral("12[가]3456"));
    QCOMPARE(printed(r, "OldCarNo1"), QStringLiteral("12[가]3456"));
}

void TestSuSickPrint::powerOfAttorney_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("agent");
    QTest::addColumn<QStringList>("shownObjects");
    QTest::addColumn<QStringList>("hiddenObjects");
    QTest::addColumn<QStringList>("texts"); // SaleJumin, date line, ShopName, TopName
    const QStringList none;
    // Association 16's old form shows the consent paragraph (UlsanMemo, SUlsan), the seller's name
    // there and the date line; N3 hides the paragraph and Memo1 and keeps the filled fields.
    QTest::newRow("16 whole") << "16"
                              << "MenuItem1" << false
                              << QStringList{"Memo1", "UlsanMemo", "SUlsan", "SaleName1", "NowDate"} << none
                              << QStringList{"800101-1111111", "2026  년 03  월 05  일", "시험모터스",
                                             "김대표"};
    QTest::newRow("16 content") << "16"
                                << "N3" << false << QStringList{"SaleName1", "NowDate", "SaleName"}
                                << QStringList{"Memo1", "UlsanMemo", "SUlsan"}
                                << QStringList{"800101-1111111", "2026  년 03  월 05  일", "시험모터스",
                                               "김대표"};
    // Under 80 the old form hides the consent parts and the date line, so the expected date text
    // is empty, also with an agent.
    QTest::newRow("80 whole") << "80"
                              << "MenuItem1" << true << QStringList{"Memo1", "SaleName"}
                              << QStringList{"UlsanMemo", "SUlsan", "SaleName1", "NowDate"}
                              << QStringList{"800101-1111111", "", "시험모터스", "김대표"};
    QTest::newRow("80 content") << "80"
                                << "N3" << false << QStringList{"SaleName", "Engintype"}
                                << QStringList{"Memo1", "UlsanMemo", "SUlsan", "SaleName1", "NowDate"}
                                << QStringList{"800101-1111111", "", "시험모터스", "김대표"};
    // The new form, from MenuItem2 or N6, prints the seller number in a short form of its first
    // six digits and dates its text in NowDay.
    QTest::newRow("new whole") << "80"
                               << "MenuItem2" << false << QStringList{"Memo1", "NowDay"} << none
                               << QStringList{"80.01.01", "2026 년 03 월 05 일", "시험모터스", "김대표"};
    QTest::newRow("new content") << "80"
                                 << "N6" << false << QStringList{"NowDay", "SaleJumin"}
                                 << QStringList{"Memo1"}
                                 << QStringList{"80.01.01", "2026 년 03 월 05 일", "시험모터스", "김대표"};
    // With an agent on the new form ShopName is empty and TopName carries the agent's name; the
    // agent's number and address land in PermitNo and ShopAddr, checked below.
    QTest::newRow("new with agent") << "80"
                                    << "MenuItem2" << true << QStringList{"NowDay"} << none
                                    << QStringList{"80.01.01", "2026 년 03 월 05 일", "", "대［리]"};
}

void TestSuSickPrint::powerOfAttorney()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, govNo);
    QFETCH(QString, choice);
    QFETCH(bool, agent);
    QFETCH(QStringList, shownObjects);
    QFETCH(QStringList, hiddenObjects);
    QFETCH(QStringList, texts);
    ClockPin pin(QDate(2026, 3, 5));
    TestDealer::dealer().govNo = govNo;
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar());
    if (agent) {
        box(w, "CBDaeri")->setChecked(true);
        w->findChild<QLineEdit *>(QStringLiteral("DeriName"))->setText(QStringLiteral("대[리]"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJumin"))->setText(QStringLiteral("111"));
        w->findChild<QLineEdit *>(QStringLiteral("DeriJuso"))->setText(QStringLiteral("대리주소"));
    }
    // CBMedo is ticked alongside, yet the press shows one menu and records one report.
    press(w, {"CBYangdoHang", "CBMedo"}, {choice});
    QCOMPARE(m_menusShown, QStringList{"PMYangdo"});
    QCOMPARE(f.recorder->reports.size(), 1);
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    // The names become Latin-1 char pointers for shown; all object names here are ASCII.
    for (const QString &name : shownObjects)
        QVERIFY2(shown(r, name.toLatin1().constData()), qPrintable(name));
    for (const QString &name : hiddenObjects)
        QVERIFY2(!shown(r, name.toLatin1().constData()), qPrintable(name));
    // MenuItem2 and N6 both stand for the new form, which uses NowDay in place of NowDate.
    const bool newForm = choice == QLatin1String("MenuItem2") || choice == QLatin1String("N6");
    QCOMPARE(QStringList({printed(r, "SaleJumin"), printed(r, newForm ? "NowDay" : "NowDate"),
                          printed(r, "ShopName"), printed(r, "TopName")}),
             texts);
    QCOMPARE(printed(r, "Numcc"), QStringLiteral("1,598"));
    if (newForm && agent) {
        QCOMPARE(printed(r, "PermitNo"), QStringLiteral("111"));
        QCOMPARE(printed(r, "ShopAddr"), QStringLiteral("대리주소"));
    }
    // Association 16's old form names the seller in the consent paragraph too.
    if (!newForm && govNo == QLatin1String("16"))
        QCOMPARE(printed(r, "SaleName1"), QStringLiteral("박매도"));
    // The form went out; the other box waits for the next press.
    QVERIFY(!box(w, "CBYangdoHang")->isChecked());
}

void TestSuSickPrint::printsToPdfWithoutAPrinter()
{
    if (!f.db)
        QSKIP("no test database");
    // Qt's translations are installed so the file dialog's buttons appear in Korean, checked
    // below.
    QVERIFY(InstallQtTranslations());
    ClockPin pin(QDate(2026, 3, 5));
    TestDealer::dealer().govNo = QStringLiteral("16");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    TFrmSuSickPrint *w = recordWindow(addCar());
    // Output 1 makes the run print rather than preview, reaching the printer path.
    w->findChild<RadioGroup *>(QStringLiteral("RGPrt"))->setItemIndex(1); // 인쇄
    // The real printing, on a machine without a printer.
    f.recorder.reset();
    FakePrintSystem printers({});
    SetDefaultPrinterDeviceOverride(QString());
    QTemporaryDir home;
    // HOME points at a temporary folder during the press so the dialog's start folder, Documents
    // under it, is known; the old value is restored right after the press.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    const QString pdf = documents + QStringLiteral("/위임장.pdf");

    MessageScript script;
    // The first message is answered mrYes to take the PDF route; the second confirms the file was
    // saved.
    script.expect(QStringLiteral("설치된 프린터가 없습니다."), mrYes);
    script.expect(QStringLiteral("PDF 파일로 저장하였습니다."));
    QString startFolder;
    QStringList buttons;
    // The helper's callback sees each modal that opens; anything but a QFileDialog is left alone.
    ModalHelper fileDialog([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        startFolder = dialog->directory().absolutePath();
        for (const QPushButton *b : dialog->findChildren<QPushButton *>())
            buttons << b->text();
        // PELMORA_RENDER_DIR keeps the dialog as the clerk sees it.
        if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            dialog->resize(800, 500);
            dialog->grab().save(dir + QStringLiteral("/pdf-file-dialog.png"));
        }
        dialog->selectFile(pdf);
        static_cast<QDialog *>(dialog)->accept(); // as the dialog's save button does
    });
    press(w, {"CBYangdoHang", "CBMedo"}, {"MenuItem1"});
    // nullopt clears the override, which differs from the empty string that meant no default
    // printer.
    SetDefaultPrinterDeviceOverride(std::nullopt);
    qputenv("HOME", oldHome);

    // The dialog must have opened at the temporary Documents folder.
    QVERIFY(fileDialog.ran());
    QCOMPARE(startFolder, documents);
    // Qt's own dialog speaks Korean.
    QVERIFY2(buttons.contains(QStringLiteral("저장(&S)")), qPrintable(buttons.join(QLatin1Char(' '))));
    // No job reached the fake printers, and the chosen PDF file exists.
    QVERIFY(printers.jobs().isEmpty());
    QVERIFY(QFileInfo::exists(pdf));
    QProcess text;
    // pdftotext -layout writes the PDF's text to standard output ('-'); the wait is limited to 30
    // seconds.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    // The blank of the Korean font reads back as U+0001 in the PDF's text.
    const QString pages = QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(1), QLatin1Char(' '));
    // The seller's number, the dealer name, the representative and the car number must all come
    // back from the PDF text.
    for (const QString &value : {QStringLiteral("800101-1111111"), QStringLiteral("시험모터스"),
                                 QStringLiteral("김대표"), QStringLiteral("12가3456")})
        QVERIFY2(pages.contains(value), qPrintable(value + QStringLiteral(" not in:\n") + pages));
}

// --- the sale contract ---

void TestSuSickPrint::contractRun_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("titles");
    // The later day gives the 2018 contract forms; the older day gives RepYangdo under 31 and 33.
    const QDate now(2026, 2, 10), old(2017, 12, 31);
    // The copies print in a fixed order, not the ticking order: CBSaleYang then CBUpYang comes out
    // as the shop copy first, the seller copy second.
    QTest::newRow("55 two copies") << "55" << false << QStringList{"CBSaleYang", "CBUpYang"} << now
                                   << QStringList{"RepYangdo_2018", "RepYangdo_2018"}
                                   << QStringList{"(업소보관용)", "(매도인용)"};
    // Under 55 the contract box alone prints nothing; a copy box is needed.
    QTest::newRow("55 contract box alone prints nothing")
        << "55" << false << QStringList{"CBYangdo"} << now << QStringList() << QStringList();
    QTest::newRow("45 all copies") << "45" << false
                                   << QStringList{"CBIJunYang", "CBUpYang", "CBBuyYang", "CBSaleYang"} << now
                                   << QStringList{"RepYangdo_2018", "RepYangdo_2018", "RepYangdo_2018",
                                                  "RepYangdo_2018"}
                                   << QStringList{"(이전등록용)", "(업소보관용)", "(매수인용)", "(매도인용)"};
    // Under 10 the content box with one copy prints the content-only form for that copy.
    QTest::newRow("10 content only") << "10" << false << QStringList{"CBYangdoTxt", "CBBuyYang"} << now
                                     << QStringList{"RepYangdoTxt1_2018"} << QStringList{"(매수인용)"};
    QTest::newRow("31 older window") << "31" << false << QStringList{"CBIJunYang"} << old
                                     << QStringList{"RepYangdo"} << QStringList{"(이전등록용)"};
    QTest::newRow("80 off: copies") << "80" << false << QStringList{"CBUpYang"} << now
                                    << QStringList{"RepYangdo_2018"} << QStringList{"(업소보관용)"};
    // The single forms and overlays print with an empty Title.
    QTest::newRow("80 on: overlay") << "80" << true << QStringList{"CBYangdo"} << now
                                    << QStringList{"RepYangdo_JS"} << QStringList{""};
    QTest::newRow("16 overlay") << "16" << false << QStringList{"CBYangdo"} << now
                                << QStringList{"RepYangdo_2018_US"} << QStringList{""};
    QTest::newRow("14 on: both boxes") << "14" << true << QStringList{"CBYangdo", "CBYangdoTxt"} << now
                                       << QStringList{"RepYangdo2018_DJ"} << QStringList{""};
    // Under 99 with conNoYN on, the content box alone prints nothing.
    QTest::newRow("99 on: 구양식 alone prints nothing")
        << "99" << true << QStringList{"CBYangdoTxt"} << now << QStringList() << QStringList();
    QTest::newRow("70 single copy") << "70" << false << QStringList{"CBYangdo"} << now
                                    << QStringList{"RepYangdo_2018"} << QStringList{""};
    QTest::newRow("33 older window") << "33" << false << QStringList{"CBYangdo"} << old
                                     << QStringList{"RepYangdo"} << QStringList{""};
}

// The contract of each variant: the reports that go out, in order with their titles, and every contract
// box unticked afterwards, also when nothing went out.
void TestSuSickPrint::contractRun()
{
    if (!f.db)
        QSKIP("no test database");
    QFETCH(QString, govNo);
    QFETCH(bool, conNoYN);
    QFETCH(QStringList, boxes);
    QFETCH(QDate, day);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, titles);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = conNoYN;
    TestDealer::dealer().govName = QStringLiteral("시험조합");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), TestDealer::dealer().govNo}, {QStringLiteral("S"), f.shop}});
    ClockPin pin(day);
    TFrmSuSickPrint *w = recordWindow(addCar({{QStringLiteral("ConNo"), QStringLiteral("K-77")}}));
    press(w, boxes, {});
    QStringList names, printedTitles;
    for (const PreparedReport &r : f.recorder->reports) {
        names.append(r.name);
        printedTitles.append(printed(r, "Title"));
    }
    QCOMPARE(names, reports);
    QCOMPARE(printedTitles, titles);
    // The six boxes are checked one by one so a failure names the box still ticked.
    for (const char *name : {"CBYangdo", "CBYangdoTxt", "CBIJunYang", "CBUpYang", "CBBuyYang", "CBSaleYang"})
        QVERIFY2(!box(w, name)->isChecked(), name);
    for (const PreparedReport &r : f.recorder->reports) {
        QCOMPARE(printed(r, "OldCarNo"), QStringLiteral("12가3456"));
        // The copies carry the association's name; the single copy goes out as filled.
        if (!IsContractOverlay(r.name))
            QCOMPARE(printed(r, "GovName"),
                     titles.first().isEmpty() ? QString() : TestDealer::dealer().govName);
    }
}

void TestSuSickPrint::contractRefusalStopsTheRun()
{
    if (!f.db)
        QSKIP("no test database");
    // A buyer kind outside 개인 and 법인 makes the contract refuse with a message.
    const QString good = addCar({{QStringLiteral("BuyCustomerGbn"), QStringLiteral("폐차")}});
    TFrmSuSickPrint *w = recordWindow(good);
    MessageScript script;
    script.expect(QStringLiteral("계약서 인쇄를 원하시면 매수인 구분을 개인,법인으로"));
    // The application goes out first; the contract refuses and the later acquisition-tax report waits.
    press(w, {"CBYijeon", "CBYangdo", "CBUpYang", "CBRegiSingo"}, {"N1"});
    QVERIFY(script.allShown());
    QStringList names;
    for (const PreparedReport &r : f.recorder->reports)
        names.append(r.name);
    QCOMPARE(names, QStringList{"RepYijeon_2018"});
    QVERIFY(!box(w, "CBYijeon")->isChecked());
    // After the refusal both contract boxes stay ticked, and the tax report after them is neither
    // printed nor cleared.
    QVERIFY(box(w, "CBYangdo")->isChecked());
    QVERIFY(box(w, "CBUpYang")->isChecked());
    QVERIFY(box(w, "CBRegiSingo")->isChecked());
}

void TestSuSickPrint::contractOfAssociation12()
{
    if (!f.db)
        QSKIP("no test database");
    TestDealer::dealer().govNo = QStringLiteral("12");
    // The in-memory dealer gets values the contract must not use; the checks below expect the
    // values stored for the shop instead.
    TestDealer::dealer().permitNo = QStringLiteral("현재허가");
    TestDealer::dealer().topName = QStringLiteral("현재대표");
    TestDealer::dealer().workNo = QStringLiteral("999-99-99999");
    TestDb::exec(*f.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = '12' WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), f.shop}});
    // gPrintMode 1 sends both copies to Print rather than Preview.
    gPrintMode = 1;
    TFrmSuSickPrint *w = recordWindow(addCar({{QStringLiteral("YYMM"), QStringLiteral("2019")}}));
    box(w, "CBRegiTaxYN")->setChecked(true);
    press(w, {"CBUpYang", "CBSaleYang"}, {});
    QCOMPARE(f.recorder->reports.size(), 2);
    QCOMPARE(f.recorder->actions, (QList<ReportOutputHandler::Action>{ReportOutputHandler::Action::Print,
                                                                      ReportOutputHandler::Action::Print}));
    const PreparedReport &r = ReportOf(f.recorder->reports, 1, 2);
    QCOMPARE(printed(r, "Title"), QStringLiteral("(매도인용)"));
    // The seller copy's Title prints in black.
    QCOMPARE(r.pages.first().find(QStringLiteral("Title"))->color(), QColor(Qt::black));
    // Association 12 hides YYMM and Memo67 on the contract.
    QVERIFY(!shown(r, "YYMM"));
    QVERIFY(!shown(r, "Memo67"));
    // The dealer block as the profile had it (no dated copy: the profile itself).
    QCOMPARE(printed(r, "PermitNo"), QStringLiteral("P-7711"));
    QCOMPARE(printed(r, "TopName"), QStringLiteral("김대표"));
    // WorkNo prints with its label and the number without dashes.
    QCOMPARE(printed(r, "WorkNo"), QStringLiteral("취급상사 사업번호:1112233333"));
    // Association 12 reads the typed amount on no contract.
    QCOMPARE(printed(r, "SaleAmt"), QStringLiteral("2,200,000"));
}

void TestSuSickPrint::blankContract_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<bool>("conNoYN");
    QTest::addColumn<QString>("report");
    QTest::newRow("12") << "12" << false << "RepYangdo_2018";
    QTest::newRow("14 off") << "14" << false << "RepYangdo_2018";
    QTest::newRow("14 on: none") << "14" << true << "";
    QTest::newRow("16: none") << "16" << false << "";
}

void TestSuSickPrint::blankContract()
{
    QFETCH(QString, govNo);
    QFETCH(bool, conNoYN);
    QFETCH(QString, report);
    TestDealer::dealer().govNo = govNo;
    TestDealer::dealer().conNoYN = conNoYN;
    TestDealer::dealer().permitNo = QStringLiteral("P-1");
    TFrmSuSickPrint *w = f.blankWindow();
    w->show();
    // The special-terms Memo is typed into only where the window shows it, which
    // blankMenusAndSpecialTerms limits to association 12.
    if (QWidget *memo = w->findChild<QWidget *>(QStringLiteral("Memo")); memo && memo->isVisible())
        static_cast<QLineEdit *>(memo)->setText(QStringLiteral("특약 [1]"));
    press(w, {"CBYangdo"}, {});
    // Rows without a report leave CBYangdo ticked: nothing printed and nothing cleared.
    if (report.isEmpty()) {
        QVERIFY(f.recorder->reports.isEmpty());
        QVERIFY(box(w, "CBYangdo")->isChecked());
        return;
    }
    QCOMPARE(f.recorder->reports.size(), 1);
    const PreparedReport &r = OnlyReport(f.recorder->reports);
    QCOMPARE(r.name, report);
    QVERIFY(!box(w, "CBYangdo")->isChecked());
    QCOMPARE(printed(r, "PermitNo"), QStringLiteral("P-1"));
    QCOMPARE(printed(r, "GoodNo"), QString());
    QVERIFY(!shown(r, "Img"));
    // Only 12 hides YYMM and prints the typed special terms, with the bracket replaced; only 14's
    // Memo68 holds its own article text.
    QCOMPARE(shown(r, "YYMM"), govNo != QLatin1String("12"));
    QCOMPARE(printed(r, "Memo"), govNo == QLatin1String("12") ? QStringLiteral("특약 ［1]") : QString());
    QCOMPARE(printed(r, "Memo68").contains(QStringLiteral("제1조 매매업자는")), govNo == QLatin1String("14"));
}

void TestSuSickPrint::runOrder_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QStringList>("reports");
    // The record order and the blank order differ, and neither follows the ticking order given to
    // press.
    QTest::newRow("record") << true
                            << QStringList{"RepWonbuMesu", "RepReturn", "RepAlSunCancel", "RepReceiptMesu"};
    QTest::newRow("blank") << false
                           << QStringList{"RepReturn", "RepReceiptMesu", "RepAlSunCancel", "RepWonbuMesu"};
}

// A record's run and a blank run print the register, return and receipt forms in orders of their own.
void TestSuSickPrint::runOrder()
{
    QFETCH(bool, record);
    QFETCH(QStringList, reports);
    // Only the record row needs car rows; the blank row runs without the database.
    if (record && !f.db)
        QSKIP("no test database");
    ClockPin pin(QDate(2026, 3, 5));
    // A record's return form needs a returned car.
    TFrmSuSickPrint *w =
        record ? recordWindow(addCar({{QStringLiteral("State"), QStringLiteral("반환")}})) : f.blankWindow();
    w->show();
    press(w, {"CBReceiptMesu", "CBAlSunCancel", "CBReturn", "CBWonbuMesu"}, {});
    QStringList printedNames;
    // std::as_const keeps the range-for from detaching Qt's implicitly shared list.
    for (const PreparedReport &r : std::as_const(f.recorder->reports))
        printedNames << r.name;
    QCOMPARE(printedNames, reports);
}

// QTEST_MAIN creates the application and runs the private slots in declaration order; the moc
// include below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSuSickPrint)
#include "tst_susickprint.moc"
