/*
 * Drives the sale-shop ledger window, TFrmSaleShop, through Qt Test against a seeded database and
 * a local service harness. initTestCase prepares the home directory, connects the fixture, adds
 * dealers, starts the harness and registers the ledger windows. init then reconnects as
 * association "80", points the payment host at the harness and clears its scenario, its recorded
 * requests and the captured windows. Each case seeds car rows, opens the ledger through open() or
 * the same steps by hand, selects a row and clicks a button or triggers a menu action. While it
 * does, MessageScript expects the message boxes and ModalHelper closes whatever opens modally.
 * Results are read from captured dialog fields, harness requests and database scalars, and cleanup
 * tears down windows, forms, the trigger, the cars and DM so each case starts fresh.
 */
#include "LedgerFixture.h"
#include "app/ChildForm.h"
#include "app/FormRegistry.h"
#include "ledger/USaleShopQueries.h"
#include "lib/FormRoutines.h"
#include "lookups/RegisterLookupForm.h"
#include "records/UCarIn.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/CaptionPanel.h"
#include "widgets/Edit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>

using namespace LedgerFixture;

namespace {

// Stands in for the register lookup windows: records the lookups by VIN the ledger asks for and the
// balances it hands over.
class LookupDouble : public TRegisterLookupForm
{
public:
    // Builds the caption panel named "PCaption", eight buttons, an Edit, a StringGrid, a combo
    // box, a two-page tab widget and a plain text edit, and hands them to SetUpLookup in this
    // order with an empty entry and a null last one, so the base lookup form has the widgets it is
    // given without any designer form.
    explicit LookupDouble(const Dealer &dealer) : TRegisterLookupForm(dealer, nullptr, {})
    {
        auto *caption = new ::CaptionPanel(this);
        caption->setObjectName(QStringLiteral("PCaption"));
        const auto button = [this] { return new QPushButton(this); };
        auto *pages = new QTabWidget(this);
        pages->addTab(new QWidget, QStringLiteral("조회"));
        pages->addTab(new QWidget, QStringLiteral("청구"));
        SetUpLookup({caption,
                     button(),
                     button(),
                     button(),
                     button(),
                     button(),
                     button(),
                     button(),
                     button(),
                     new Edit(this),
                     new StringGrid(this),
                     new QComboBox(this),
                     pages,
                     new QPlainTextEdit(this),
                     {},
                     nullptr},
                    {}, {});
    }
    // Records every balance the ledger hands over instead of showing it; registerLookups expects
    // this list to be empty when no balance applies, or to hold exactly the one expected value.
    void SetPointBalance(qint64 balance) override { balances << balance; }
    // Text of m_vin at the most recent lookup by VIN.
    QString seekedWith;
    // Number of lookups by VIN; a correct action leaves it at exactly 1.
    int seeks = 0;
    QList<qint64> balances;

protected:
    // Only lookups by VIN are recorded; any other kind is ignored, so seeks counts just the VIN
    // path the ledger asks for.
    void lookUp(bool byVin) override
    {
        if (byVin) {
            seekedWith = m_vin->text();
            ++seeks;
        }
    }
};

} // namespace

// The ledger's actions on the selected car: which buttons a state offers, the intake from a register
// row, transfer and return, the printing entry with its gates and web checks, the lookups and flags.
class TestSaleShopActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Each _data slot fills the table that the slot of the same name reads through QFETCH and
    // QTEST, one run per row.
    void buttonsPerState_data();
    void buttonsPerState();
    void jesiGoRefusals();
    void jesiGoDuplicateRules_data();
    void jesiGoDuplicateRules();
    void jesiGoPhotoCheck_data();
    void jesiGoPhotoCheck();
    void transferReadsThePurchaseRow_data();
    void transferReadsThePurchaseRow();
    void returnPreset();
    void transferAndReturnShowDates_data();
    void transferAndReturnShowDates();
    void printingGates_data();
    void printingGates();
    void printingNeedsASelectedCar_data();
    void printingNeedsASelectedCar();
    void depositReplies_data();
    void depositReplies();
    void partnerPayment_data();
    void partnerPayment();
    void listingConsent();
    void listingConsentCentralFailure();
    void acquisitionTaxPaid();
    void registerLookups_data();
    void registerLookups();

private:
    // Connects as gov, replaces m_main with a fresh main window and opens the ledger in it; a
    // state of 0 or more picks that seek radio index and runs the search. Returns null when the
    // connection fails, so callers QVERIFY the pointer before using it.
    TFrmSaleShop *open(const QString &gov, int state = -1);
    // Arms a helper that closes the window the ledger's command opens modally and records it: the
    // record form printing's BaseNo and SState in m_printed, the inspection entry in m_inspections.
    std::unique_ptr<ModalHelper> recordOpened();

    // Home directory handed to prepare(); it lives for the whole run.
    QTemporaryDir m_home;
    // Some cases act as dealer 228206 (no inspection checks).
    RecordWindowFixture m_fx{{.shops = {kShop, kOtherShop, QStringLiteral("228206")}}};
    // Owns the main window; cleanup resets it first, before FrmCarIn and DM are deleted.
    std::unique_ptr<TFrmMain> m_main;
    // One entry per printing window captured by recordOpened, holding its "BaseNo" and "State";
    // cleared in init.
    QList<QHash<QString, QString>> m_printed;
    // Class names of the other modal windows recordOpened closed, in the order they opened.
    QStringList m_inspections;
};

void TestSaleShopActions::initTestCase()
{
    QString why;
    // A failed prepare skips the whole run with the reason rather than failing each case.
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    // The fixture must be connected before dealers are added and before the harness and ledger
    // windows are set up.
    QVERIFY(m_fx.connect(&why));
    addDealers(m_fx);
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    registerLedgerWindows();
}

void TestSaleShopActions::init()
{
    // Every case starts as association "80"; cases that need another association reconnect through
    // open() or connectAs.
    QVERIFY(connectAs(QStringLiteral("80")));
    m_fx.services.applyToConfig();
    // The payment-partner host is reset to the harness on every case, so partnerPayment pointing
    // it at an unreachable address does not carry into later cases.
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("payment_partner"), m_fx.services.baseUrl());
    m_fx.services.setScenario({});
    // Requests are cleared so each case sees only the calls its own click made, which the exact
    // request counts rely on.
    m_fx.services.clearRequests();
    m_printed.clear();
    m_inspections.clear();
}

void TestSaleShopActions::cleanup()
{
    // The main window goes first, then the intake window if a case left one open; the guard keeps
    // delete away from a null pointer.
    m_main.reset();
    if (FrmCarIn)
        delete FrmCarIn.data();
    // registerLookups installs factories that capture a local variable by reference; removing them
    // here keeps later cases from calling into a finished stack frame.
    FormRegistry::UnregisterForm(QStringLiteral("FrmWonbu"));
    FormRegistry::UnregisterForm(QStringLiteral("FrmWonbuSe"));
    if (m_fx.admin) {
        // Drops the trigger listingConsentCentralFailure creates even when that case failed
        // midway; IF EXISTS makes this a no-op in every other case.
        TestDb::exec(*m_fx.admin, "DROP TRIGGER IF EXISTS QUORVEN.TR_T56_ListingFails");
        removeCars(m_fx);
    }
    // DM is set to null after deletion so nothing in the next case sees a dangling pointer.
    delete DM;
    DM = nullptr;
}

void TestSaleShopActions::cleanupTestCase()
{
    // Removes the fixture's rows once, after the last case.
    m_fx.removeRows();
}

std::unique_ptr<ModalHelper> TestSaleShopActions::recordOpened()
{
    // Sorts each modal by class name: the printing window TFrmSuSickPrint has its BaseNo and
    // SState edits recorded (an absent edit gives an empty string), and any other window is
    // counted as an inspection. Callers keep the returned helper alive in the same block as the
    // click.
    return std::make_unique<ModalHelper>([this](QWidget *modal) {
        const QString window = QString::fromLatin1(modal->metaObject()->className());
        auto text = [modal](const char *name) {
            const auto *edit = modal->findChild<QLineEdit *>(QLatin1String(name));
            return edit ? edit->text() : QString();
        };
        if (window == QLatin1String("TFrmSuSickPrint"))
            m_printed.append(
                {{QStringLiteral("BaseNo"), text("BaseNo")}, {QStringLiteral("State"), text("SState")}});
        else
            m_inspections << window;
        // Rejecting closes the modal so the ledger's handler can return; every window reaching
        // here is treated as a QDialog.
        static_cast<QDialog *>(modal)->reject();
    });
}

TFrmSaleShop *TestSaleShopActions::open(const QString &gov, int state)
{
    if (!connectAs(gov))
        return nullptr;
    m_main = newMain();
    TFrmSaleShop *w = openLedger(m_main.get());
    // For example, open("80", 3) connects as "80", picks seek index 3 and searches; with the
    // default -1 the ledger stays as it opened.
    if (w && state >= 0) {
        w->RGSeekGbn()->setItemIndex(state);
        w->BtnSeekClick();
    }
    return w;
}

void TestSaleShopActions::buttonsPerState_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("state");
    // Five characters, one per button in the order listed, '1' when visible; "01101" means Medo,
    // SangsaIn and Return are shown and JesiGo and Move are hidden.
    QTest::addColumn<QString>("shown"); // of JesiGo, Medo, SangsaIn, Move, Return
    QTest::newRow("제시(상사)") << "80"
                                << "제시(상사)"
                                << "01000";
    QTest::newRow("제시(고객)") << "80"
                                << "제시(고객)"
                                << "01101";
    QTest::newRow("원부") << "80"
                          << "원부"
                          << "10001";
    QTest::newRow("미이전") << "80"
                            << "미이전"
                            << "00011";
    // The same 미이전 state under association "31" hides Return ("00010"), so the mask depends on the
    // association as well as the state.
    QTest::newRow("미이전 31") << "31"
                               << "미이전"
                               << "00010";
    QTest::newRow("매도") << "80"
                          << "매도"
                          << "00000";
    QTest::newRow("반환") << "80"
                          << "반환"
                          << "00000";
}

void TestSaleShopActions::buttonsPerState()
{
    QFETCH(QString, gov);
    QFETCH(QString, state);
    QFETCH(QString, shown);
    // SaleDay and ReturnDay are set on every row whatever its state, so they cannot explain a
    // difference between the masks.
    addCar(*m_fx.admin, gov, 901, state, {{"SaleDay", "20240102"}, {"ReturnDay", "20240102"}});
    TFrmSaleShop *w = open(gov, 0);
    QVERIFY(w);
    // Checks that the search actually found the seeded car before its buttons are read.
    QCOMPARE(w->Cell("State"), state);
    QString seen;
    // Builds the mask in the same button order as the data column.
    for (const char *b : {"BtnJesiGo", "BtnMedo", "BtnSangsaIn", "BtnMove", "BtnReturn"})
        seen += control<QPushButton>(w, b)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(seen, shown);
    // A search that finds nothing keeps the buttons.
    control<QLineEdit>(w, "BuyName")->setText(QStringLiteral("아무도없음"));
    w->BtnSeekClick();
    QString after;
    for (const char *b : {"BtnJesiGo", "BtnMedo", "BtnSangsaIn", "BtnMove", "BtnReturn"})
        after += control<QPushButton>(w, b)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(after, shown);
}

void TestSaleShopActions::jesiGoRefusals()
{
    // Car 911 is in 제시(상사), so converting it is refused because it is not in 원부.
    addCar(*m_fx.admin, "80", 911, "제시(상사)", {{"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 912, "원부", {{"OldCarNo", "91가0912"}, {"ShowDay", "20240102"}});
    // The same plate presented by another dealer of the association.
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, OldCarNo, ShowDay, InDate) VALUES "
        "('80', 'T5602', 912, '제시(고객)', '91가0912', '20240105', NOW())");
    TFrmSaleShop *w = open("80", 0);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "911"));
    {
        MessageScript script;
        script.expect(QStringLiteral("차량이 원부상태가 아닙니다"));
        w->BtnJesiGoClick();
    }
    QVERIFY(selectRow(w, "BaseNo", "912"));
    QVERIFY(control<QPushButton>(w, "BtnJesiGo")->isVisible());
    MessageScript script;
    script.expect(QStringLiteral("현재차량대장 상태 (제시(고객))로 있습니다."));
    // A failed click stops the case here; the checks below need the message that was shown.
    if (!click(w, "BtnJesiGo"))
        return;
    // The first message seen carries the other dealer's details; the show day stored as 20240105
    // must appear formatted as 2024-01-05.
    const QString text = script.seen().value(0).text;
    QVERIFY(text.contains(QStringLiteral("지  역 : 남구")));
    QVERIFY(text.contains(QStringLiteral("상사명 : 이웃자동차")));
    QVERIFY(text.contains(QStringLiteral("전  화 : 053-560-0002")));
    QVERIFY2(text.contains(QStringLiteral("제시일 : 2024-01-05")), qPrintable(text));
    // Neither refusal opens the intake window.
    QVERIFY(!FrmCarIn);
}

void TestSaleShopActions::jesiGoDuplicateRules_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("state"); // of the other dealer's record of the same plate
    QTest::addColumn<bool>("sold");     // that record has a sale number
    QTest::addColumn<bool>("duplicate");
    // Every association gets four rows; only 12, 31, 45 and 11 treat another dealer's 미이전 record
    // that has a sale number as no duplicate.
    for (const char *gov : {"80", "99", "12", "31", "45", "11"}) {
        const bool unsoldOnly = QByteArray(gov) == "12" || QByteArray(gov) == "31" ||
                                QByteArray(gov) == "45" || QByteArray(gov) == "11";
        QTest::addRow("%s 제시(상사)", gov) << gov << "제시(상사)" << false << true;
        QTest::addRow("%s 미이전 unsold", gov) << gov << "미이전" << false << true;
        QTest::addRow("%s 미이전 sold", gov) << gov << "미이전" << true << !unsoldOnly;
        // A 매도 record never holds a plate back, and 제시(상사) and an unsold 미이전 always do.
        QTest::addRow("%s 매도", gov) << gov << "매도" << true << false;
    }
}

// Which records of other dealers hold a plate back from "제시전환".
void TestSaleShopActions::jesiGoDuplicateRules()
{
    QFETCH(QString, gov);
    QFETCH(QString, state);
    QFETCH(bool, sold);
    QVERIFY(connectAs(gov));
    // Seeds the other dealer's record: SaleNo is 77 for sold rows and NULL otherwise.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, OldCarNo, ShowDay, SaleNo, "
                 "InDate) VALUES (:G, 'T5602', 913, :St, '91가0913', '20240105', :No, NOW())",
                 {{"G", gov}, {"St", state}, {"No", sold ? QVariant(77) : QVariant()}});
    // Queries through the same prepared duplicate query the ledger uses, on DM's QryGov, without
    // opening any window.
    SqlQuery &q = DM->QryGov;
    SaleShopQueries::PreparePresentedDuplicate(q, gov, QStringLiteral("91가0913"));
    q.open();
    const bool found = !q.isEmpty();
    // Closed so the shared query can be reused.
    q.close();
    QTEST(found, "duplicate");
}

void TestSaleShopActions::jesiGoPhotoCheck_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("photoCheck"); // the profile's switch
    QTest::addColumn<QString>("photo");      // PhotoYN of the listing
    QTest::addColumn<bool>("refused");
    QTest::newRow("13, check on, no photo") << "13"
                                            << "Y"
                                            << "N" << true;
    QTest::newRow("13, check on, photo") << "13"
                                         << "Y"
                                         << "Y" << false;
    QTest::newRow("13, check off") << "13"
                                   << "N"
                                   << "N" << false;
    // Association "80" with the check on and no photo is not refused, so the photo rule applies
    // only to "13".
    QTest::newRow("80 checks no photo") << "80"
                                        << "Y"
                                        << "N" << false;
}

// Association 13 asks for the listing's photo before "제시전환"; past it, the duplicate stops the
// conversion here.
void TestSaleShopActions::jesiGoPhotoCheck()
{
    QFETCH(QString, gov);
    QFETCH(QString, photoCheck);
    QFETCH(QString, photo);
    QFETCH(bool, refused);
    // Seeds the central listing with the row's PhotoYN, then reads its generated DemoNo back and
    // stores it on the ledger car to link the two.
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO QUORVEN.TBL_Car_DemoMaster (GovNo, GovDB, ShopNo, BaseNo, DemoType, PhotoYN, InDate) "
        "VALUES (:G, 'VXDATA', 'T5601', 914, '원부', :P, NOW())",
        {{"G", gov}, {"P", photo}});
    const QString demoNo = TestDb::scalar(*m_fx.admin, "SELECT MAX(DemoNo) FROM QUORVEN.TBL_Car_DemoMaster "
                                                       "WHERE ShopNo = 'T5601' AND BaseNo = 914")
                               .toString();
    addCar(*m_fx.admin, gov, 914, "원부", {{"OldCarNo", "91가0914"}, {"DemoNo", demoNo.toInt()}});
    // A duplicate under T5602 means that rows passing the photo check still stop at the duplicate
    // message, so no intake opens in any row.
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO TBL_JH_DemoMaster (GovNo, ShopNo, BaseNo, State, OldCarNo, ShowDay, InDate) "
                 "VALUES (:G, 'T5602', 914, '제시(고객)', '91가0914', '20240105', NOW())",
                 {{"G", gov}});
    TFrmSaleShop *w = open(gov, 1);
    QVERIFY(w);
    // Set after open and before the click, so the switch takes effect only if it is read when the
    // button is handled.
    TestDealer::dealer().photoCheckYN = photoCheck;
    QVERIFY(selectRow(w, "BaseNo", "914"));
    {
        MessageScript script;
        script.expect(refused ? QStringLiteral("사진 등록 후 제시 전환 해주세요..")
                              : QStringLiteral("현재차량대장 상태 (제시(고객))로 있습니다."));
        w->BtnJesiGoClick();
    }
    QVERIFY(!FrmCarIn);
}

void TestSaleShopActions::transferReadsThePurchaseRow_data()
{
    QTest::addColumn<bool>("sold");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("showAmt");
    // Unsold, the transfer shows the purchase row's 1,300; sold, it shows the row's own 1,390.
    QTest::newRow("bought, not sold: the purchase row") << false << false << "1,300";
    QTest::newRow("after swapping the columns") << false << true << "1,300";
    QTest::newRow("sold: the row itself") << true << false << "1,390";
}

void TestSaleShopActions::transferReadsThePurchaseRow()
{
    QFETCH(bool, sold);
    QFETCH(bool, swapped);
    // Two rows share BaseNo 921: the 상사매입 purchase with 1300 and the 미이전 row with 1390, which gets
    // SaleNo 22 only when sold.
    addCar(*m_fx.admin, "80", 921, "상사매입",
           {{"ShowAmt", "1300"}, {"SaleNo", 21}, {"SaleDay", "20240103"}});
    addCar(*m_fx.admin, "80", 921, "미이전",
           {{"ShowAmt", "1390"}, {"SaleGbn", "상사"}, {"SaleNo", sold ? QVariant(22) : QVariant()}});
    TFrmSaleShop *w = open("80", 3);
    QVERIFY(w);
    // Swapping GoodNo and OldGoodNo must still yield 1,300, so the purchase row is found whatever
    // the columns' positions are.
    if (swapped)
        w->SwapColumns(FindGridColumn(w->Columns(), "GoodNo"), FindGridColumn(w->Columns(), "OldGoodNo"));
    QVERIFY(selectRow(w, "BaseNo", "921"));
    QString seen;
    ModalHelper helper([&seen](QWidget *modal) {
        // Reads the amount the transfer window opened with, then rejects it so the click returns.
        seen = control<QLineEdit>(modal, "ShowAmt")->text();
        qobject_cast<QDialog *>(modal)->reject();
    });
    if (!click(w, "BtnMove"))
        return;
    QVERIFY(helper.ran());
    QTEST(seen, "showAmt");
}

void TestSaleShopActions::returnPreset()
{
    addCar(*m_fx.admin, "80", 931, "미이전", {{"SaleNo", 31}, {"SaleDay", "20240104"}});
    TFrmSaleShop *w = open("80", 3);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "931"));
    int kind = -1;
    QString remark;
    ModalHelper helper([&](QWidget *modal) {
        kind = control<RadioGroup>(modal, "ReturnGbn")->itemIndex();
        remark = control<QLineEdit>(modal, "ReturnBigo")->text();
        qobject_cast<QDialog *>(modal)->reject();
    });
    if (!click(w, "BtnReturn"))
        return;
    QVERIFY(helper.ran());
    // The return window opens with ReturnGbn at index 5 and its remark set to "계약취소".
    QCOMPARE(kind, 5);
    QCOMPARE(remark, QStringLiteral("계약취소"));
}

void TestSaleShopActions::transferAndReturnShowDates_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("이전처리") << "BtnMove";
    QTest::newRow("반환신고") << "BtnReturn";
}

// The windows opened for a car show its days as dates.
void TestSaleShopActions::transferAndReturnShowDates()
{
    QFETCH(QString, button);
    addCar(*m_fx.admin, "80", 932, "미이전",
           {{"SaleNo", 32}, {"SaleDay", "20240104"}, {"SaleGbn", "고객"}, {"BuyGbn", "고객"}});
    TFrmSaleShop *w = open("80", 3);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "932"));
    QString showDay, saleDay;
    ModalHelper helper([&](QWidget *modal) {
        // displayText is read so the comparison sees the formatted dates: SaleDay 20240104 must
        // appear as 2024-01-04.
        showDay = control<QLineEdit>(modal, "ShowDay")->displayText();
        saleDay = control<QLineEdit>(modal, "SaleDay")->displayText();
        qobject_cast<QDialog *>(modal)->reject();
    });
    if (!click(w, qPrintable(button)))
        return;
    QVERIFY(helper.ran());
    QCOMPARE(showDay, QStringLiteral("2024-01-01"));
    QCOMPARE(saleDay, QStringLiteral("2024-01-04"));
}

void TestSaleShopActions::printingGates_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QVariantHash>("car");
    // Also "몰던카", which seeds a record under another shop that matches only by check number.
    QTest::addColumn<QString>("record"); // CarCheck table holding the car's record, or empty
    // An empty message means no refusal and the printing window opens once; inspection lists the
    // inspection windows expected, comma-joined.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("inspection");
    const QVariantHash unsent{{"State", "미이전"},
                              {"SaleNo", 41},
                              {"BuyGbn", "고객"},
                              {"ShowDay", "20240110"},
                              {"SaleDay", "20240110"}};
    QVariantHash sent = unsent;
    sent["CheckSendYN"] = "Y";
    QTest::newRow("not sent") << "80" << kShop << unsent << ""
                              << "성능 전송이 완료 되지 않았습니다"
                              << "TFrmCarCheckIn_2020";
    // Shop 228206 skips both the transmission and the record check, so printing opens without
    // either.
    QTest::newRow("not sent, 228206") << "80"
                                      << "228206" << unsent << ""
                                      << ""
                                      << "";
    QVariantHash soldUnsent = unsent;
    soldUnsent["State"] = "매도";
    // A sold car still unsent under "45" is refused even with a record, while under "80" it
    // prints.
    QTest::newRow("sold unsent 45") << "45" << kShop << soldUnsent << "TBL_CarCheck"
                                    << "성능 전송이"
                                    << "TFrmCarCheckIn_2020";
    QTest::newRow("sold unsent 80 with record") << "80" << kShop << soldUnsent << "TBL_CarCheck_2018"
                                                << ""
                                                << "";
    QTest::newRow("no record") << "80" << kShop << sent << ""
                               << "성능점검내역이 입력되지 않았습니다"
                               << "TFrmCarCheckIn_2020";
    QTest::newRow("no record, 228206") << "80"
                                       << "228206" << sent << ""
                                       << ""
                                       << "";
    for (const char *table :
         {"TBL_CarCheck_2018", "TBL_CarCheck_Direct_2018", "TBL_CarCheck", "TBL_CarCheck_Direct"})
        QTest::addRow("record in %s", table) << "80" << kShop << sent << table << ""
                                             << "";
    QVariantHash day14 = sent;
    day14["ShowDay"] = "20170319";
    // For "14" a ShowDay of 20170319 asks for no record and 20170320 asks for one.
    QTest::newRow("14 on its day: none asked") << "14" << kShop << day14 << ""
                                               << ""
                                               << "";
    day14["ShowDay"] = "20170320";
    QTest::newRow("14 a day later") << "14" << kShop << day14 << ""
                                    << "성능점검내역이"
                                    << "TFrmCarCheckIn_2020";
    QVariantHash day80 = sent;
    day80["ShowDay"] = "20240101";
    day80["SaleDay"] = "20200605";
    // ShowDay 2024-01-01 would be checked, but SaleDay 20200605 lets the car print, so "80" goes
    // by SaleDay.
    QTest::newRow("80 compares SaleDay") << "80" << kShop << day80 << ""
                                         << ""
                                         << "";
    QTest::newRow("other association") << "55" << kShop << sent << ""
                                       << ""
                                       << "";
    // The 몰던카 record counts for "99" but not for "80", where the inspection entry still opens.
    QTest::newRow("몰던카 by number, 99") << "99" << kShop << sent << "몰던카"
                                          << ""
                                          << "";
    QTest::newRow("몰던카 by number, 80") << "80" << kShop << sent << "몰던카"
                                          << "성능점검내역이"
                                          << "TFrmCarCheckIn_2020";
    QVariantHash jesi{{"State", "제시(고객)"}};
    QTest::newRow("presented car") << "80" << kShop << jesi << ""
                                   << ""
                                   << "";
}

void TestSaleShopActions::printingGates()
{
    QFETCH(QString, gov);
    QFETCH(QString, shop);
    QFETCH(QVariantHash, car);
    QFETCH(QString, record);
    QFETCH(QString, message);
    QFETCH(QString, inspection);
    QVERIFY(connectAs(gov, shop));
    // State is taken out of the hash because addCar receives it as its own argument; ShopNo and
    // CarCheckNo are added to the row.
    const QString state = car.take("State").toString();
    car["ShopNo"] = shop;
    car["CarCheckNo"] = "T56-941";
    addCar(*m_fx.admin, gov, 941, state, car);
    // Seeds the record under BaseNo 1 and shop X9999, so only CarCheckNo "T56-941" ties it to the
    // car.
    if (record == QStringLiteral("몰던카"))
        TestDb::exec(*m_fx.admin,
                     "INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, DirectGbn, "
                     "CompanyCode, InDate) VALUES ('1', 'X9999', 'T56-941', '몰던카', 1, NOW())");
    else if (!record.isEmpty())
        TestDb::exec(*m_fx.admin,
                     QStringLiteral("INSERT INTO CarCheck.%1 (BaseNo, ShopNo, CarCheckNo) VALUES ('941', "
                                    ":S, 'T56-941')")
                         .arg(record),
                     {{"S", shop}});
    // Built by hand instead of through open() because this case connects with a shop as well as an
    // association.
    m_main = newMain();
    TFrmSaleShop *w = openLedger(m_main.get());
    QVERIFY(w);
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
    QVERIFY(selectRow(w, "BaseNo", "941"));
    {
        MessageScript script;
        if (!message.isEmpty())
            script.expect(message);
        const auto opened = recordOpened();
        if (!click(w, "BtnSingoPrt"))
            return;
    }
    // With nothing opened the joined list is an empty string, matching the empty data rows.
    QCOMPARE(m_inspections.join(','), inspection);
    // Printing opens exactly once when no refusal is expected and never otherwise; the captured
    // BaseNo and State must match the seeded car.
    QCOMPARE(m_printed.size(), message.isEmpty() ? 1 : 0);
    if (!m_printed.isEmpty()) {
        QCOMPARE(m_printed.first().value("BaseNo"), QStringLiteral("941"));
        QCOMPARE(m_printed.first().value("State"), state);
    }
}

void TestSaleShopActions::printingNeedsASelectedCar_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("the caption button") << "BtnSingoPrt";
    QTest::newRow("the grid menu") << "N74";
}

// With no car in the list the entry says so and opens neither the printing window nor an inspection.
void TestSaleShopActions::printingNeedsASelectedCar()
{
    QFETCH(QString, entry);
    addCar(*m_fx.admin, "80", 981, "미이전", {{"SaleNo", 81}, {"BuyGbn", "고객"}, {"CheckSendYN", "Y"}});
    TFrmSaleShop *w = open("80", 0);
    QVERIFY(w);
    // The buyer filter empties the list; CellAt on row 1 confirms that no car is left to select.
    control<QLineEdit>(w, "BuyName")->setText(QStringLiteral("아무도없음"));
    w->BtnSeekClick();
    QVERIFY(w->CellAt(1, QStringLiteral("OldCarNo")).isEmpty());
    {
        MessageScript script;
        script.expect(QStringLiteral("차량이 선택 되지 않았습니다.. 조회후 다시 시도하세요.."));
        const auto opened = recordOpened();
        // Both the grid menu action and the caption button must give the same message and open
        // nothing.
        if (entry == QLatin1String("N74"))
            QVERIFY(triggerAction(w, "N74"));
        else
            QVERIFY(click(w, "BtnSingoPrt"));
    }
    QVERIFY(m_printed.isEmpty());
    QVERIFY(m_inspections.isEmpty());
}

void TestSaleShopActions::depositReplies_data()
{
    QTest::addColumn<QString>("directGbn");
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<bool>("stopService");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("성능점검 보험료을 입금하셔야 양식을 출력 할수 있습니다..");
    // The two "cannot confirm" texts differ in wording; 공정정보협회 expects the second one and 제시매도 the
    // first.
    const QString noCheck = QStringLiteral("성능점검 보험료을 입금여부를 확인할수 없습니다.");
    const QString noCheck2 = QStringLiteral("성능점검 보험료 입금여부를 확인할수 없습니다.");
    auto deposit = [](QJsonObject o) { return QJsonObject{{"deposit", o}}; };
    // Only a status code of "000" with paid "false" refuses; a paid reply, another code and an
    // empty reply all let printing open.
    QTest::newRow("unpaid") << "제시매도" << deposit({{"statuscode", "000"}, {"paid", "false"}}) << false
                            << refused;
    QTest::newRow("paid") << "제시매도" << deposit({{"statuscode", "000"}, {"paid", "true"}}) << false << "";
    QTest::newRow("other code") << "제시매도" << deposit({{"statuscode", "999"}, {"paid", "false"}}) << false
                                << "";
    QTest::newRow("empty reply") << "제시매도" << deposit({{"reply", "empty"}}) << false << "";
    // A body that is not JSON, a 503 and no connection each refuse with the cannot-confirm
    // message.
    QTest::newRow("not json") << "제시매도" << deposit({{"reply", "notjson"}}) << false << noCheck;
    QTest::newRow("5xx") << "제시매도" << deposit({{"status", 503}}) << false << noCheck;
    QTest::newRow("no connection") << "제시매도" << QJsonObject() << true << noCheck;
    QTest::newRow("agency unpaid") << "엔카" << deposit({{"statuscode", "000"}, {"paid", "false"}}) << false
                                   << refused;
    QTest::newRow("agency no connection") << "공정정보협회" << QJsonObject() << true << noCheck2;
    // For 조합 the deposit is not asked at all, so printing opens even with the service unreachable.
    QTest::newRow("other source: not asked")
        << "조합" << deposit({{"statuscode", "000"}, {"paid", "false"}}) << true << "";
}

void TestSaleShopActions::depositReplies()
{
    QFETCH(QString, directGbn);
    QFETCH(QJsonObject, scenario);
    QFETCH(bool, stopService);
    QFETCH(QString, message);
    // Association "12" with the car's check number; the DirectGbn seeded on its record decides
    // whether the deposit is asked.
    addCar(*m_fx.admin, "12", 951, "미이전",
           {{"SaleNo", 51},
            {"BuyGbn", "고객"},
            {"CheckSendYN", "Y"},
            {"CarCheckNo", "T56-951"},
            {"OldCarNo", "95가0951"},
            {"ShowDay", "20240110"}});
    TestDb::exec(*m_fx.admin,
                 "INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, DirectGbn, "
                 "InDate) VALUES ('951', 'T5601', 'T56-951', :D, NOW())",
                 {{"D", directGbn}});
    m_fx.services.setScenario(scenario);
    TFrmSaleShop *w = open("12", 3);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "951"));
    // Pointing the api host at port 1 on localhost makes the connection fail; it is changed after
    // the ledger opens and before the click.
    if (stopService)
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("api"),
                            QStringLiteral("https://127.0.0.1:1"));
    {
        MessageScript script;
        if (!message.isEmpty())
            script.expect(message);
        const auto opened = recordOpened();
        w->BtnSingoPrtClick();
    }
    QCOMPARE(m_printed.size(), message.isEmpty() ? 1 : 0);
    // No request is recorded when the service cannot be reached or when the source is not asked,
    // so nothing is left to check.
    if (stopService || directGbn == QStringLiteral("조합"))
        return;
    const QList<QJsonObject> requests = m_fx.services.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value("path").toString(), QStringLiteral("/dg/getDeposit.php"));
    // The harness records the body as base64; decoding it gives the form fields the ledger posted.
    QUrlQuery form(
        QString::fromUtf8(QByteArray::fromBase64(requests.first().value("body").toString().toLatin1())));
    // The '+' replacement is needed because QUrlQuery keeps '+' as it is, while form encoding uses
    // it for spaces.
    QCOMPARE(form.queryItemValue("gbn", QUrl::FullyDecoded).replace('+', ' '), QStringLiteral("양식출력"));
    QCOMPARE(form.queryItemValue("checkno"), QStringLiteral("T56-951"));
    QCOMPARE(form.queryItemValue("directGbn", QUrl::FullyDecoded), directGbn);
    // The car number is sent only for 제시매도.
    QCOMPARE(form.hasQueryItem("carno"), directGbn == QStringLiteral("제시매도"));
}

void TestSaleShopActions::partnerPayment_data()
{
    QTest::addColumn<QJsonObject>("scenario");
    QTest::addColumn<bool>("stopService");
    QTest::addColumn<bool>("printed");
    // Only an explicit unpaid reply refuses; an unfollowed redirect, a 500 and no connection all
    // let printing open.
    QTest::newRow("unpaid") << QJsonObject{{"payment", QJsonObject{{"unpaid", true}}}} << false << false;
    QTest::newRow("paid") << QJsonObject{{"payment", QJsonObject{{"unpaid", false}}}} << false << true;
    QTest::newRow("redirect not followed")
        << QJsonObject{{"payment", QJsonObject{{"redirect", true}}}} << false << true;
    QTest::newRow("server error") << QJsonObject{{"payment", QJsonObject{{"status", 500}}}} << false << true;
    QTest::newRow("no connection") << QJsonObject() << true << true;
}

void TestSaleShopActions::partnerPayment()
{
    QFETCH(QJsonObject, scenario);
    QFETCH(bool, stopService);
    QFETCH(bool, printed);
    // The expected request path below carries this check number with its hyphens removed,
    // "T56961".
    addCar(*m_fx.admin, "80", 961, "미이전",
           {{"SaleNo", 61},
            {"BuyGbn", "고객"},
            {"CheckSendYN", "Y"},
            {"CarCheckNo", "T56-96-1"},
            {"SaleDay", "20200101"}});
    m_fx.services.setScenario(scenario);
    TFrmSaleShop *w = open("80", 3);
    QVERIFY(w);
    // danjiNo is set after the ledger opens and before the click.
    TestDealer::dealer().danjiNo = QStringLiteral("97061");
    QVERIFY(selectRow(w, "BaseNo", "961"));
    if (stopService)
        AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("payment_partner"),
                            QStringLiteral("https://127.0.0.1:1"));
    {
        MessageScript script;
        if (!printed)
            script.expect(QStringLiteral("성능보증보험 요금이 입금이 되지 않았습니다"));
        const auto opened = recordOpened();
        w->BtnSingoPrtClick();
    }
    QCOMPARE(m_printed.size(), printed ? 1 : 0);
    if (stopService)
        return;
    const QList<QJsonObject> requests = m_fx.services.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value("method").toString(), QStringLiteral("GET"));
    QCOMPARE(requests.first().value("path").toString(),
             QStringLiteral("/api/CheckPaper/getPaymentConfirm/206/T56961"));
}

void TestSaleShopActions::listingConsent()
{
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO QUORVEN.TBL_Car_DemoMaster (DemoNo, GovNo, GovDB, ShopNo, GoodNo, BaseNo, "
        "DemoType, DemoYN, InDate) VALUES (975601, '80', 'VXDATA', 'T5601', 1, 971, '일반제시', 'N', NOW())");
    // Two ledger rows for 971 link to central listing 975601; car 972 in 미이전 has no link.
    addCar(*m_fx.admin, "80", 971, "상사매입", {{"DemoNo", 975601}, {"DemoYN", "N"}});
    addCar(*m_fx.admin, "80", 971, "제시(상사)", {{"DemoNo", 975601}, {"DemoYN", "N"}, {"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 972, "미이전", {{"DemoYN", "N"}});
    TFrmSaleShop *w = open("80", 0);
    QVERIFY(w);
    // Car 972 is not presented, so consent is refused before any question is asked.
    QVERIFY(selectRow(w, "BaseNo", "972"));
    {
        MessageScript script;
        script.expect(QStringLiteral("제시상태에서만 광고 동의를 할수 있습니다."));
        if (!triggerAction(w, "N80"))
            return;
    }
    QVERIFY(selectRow(w, "BaseNo", "971"));
    {
        MessageScript script;
        // Answering No must leave every row of the shop unchanged.
        script.expect(QStringLiteral("광고동의 하시겠습니까?"), mrNo);
        w->N80Click();
    }
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND DemoYN = 'Y'")
                 .toInt(),
             0);
    {
        MessageScript script;
        script.expect(QStringLiteral("광고동의 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        w->N80Click();
    }
    // Consent marks both 971 rows, and the central listing turns into 광고제시 with DemoYN Y and the
    // LastProcess text.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND BaseNo = 971 "
                            "AND DemoYN = 'Y'")
                 .toInt(),
             2);
    QCOMPARE(TestDb::scalar(*m_fx.admin, "SELECT CONCAT(DemoType, '/', DemoYN, '/', LastProcess) FROM "
                                         "QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = 975601")
                 .toString(),
             QStringLiteral("광고제시/Y/제시대장관리광고동의"));
}

void TestSaleShopActions::listingConsentCentralFailure()
{
    TestDb::exec(
        *m_fx.admin,
        "INSERT INTO QUORVEN.TBL_Car_DemoMaster (DemoNo, GovNo, GovDB, ShopNo, GoodNo, BaseNo, "
        "DemoType, DemoYN, InDate) VALUES (975602, '80', 'VXDATA', 'T5601', 1, 973, '일반제시', 'N', NOW())");
    addCar(*m_fx.admin, "80", 973, "제시(고객)", {{"DemoNo", 975602}, {"DemoYN", "N"}});
    const QString before =
        TestDb::scalar(*m_fx.admin,
                       "SELECT InDate FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND BaseNo = 973")
            .toString();
    // The trigger makes any update of listing 975602 fail, standing in for a central failure.
    TestDb::exec(*m_fx.admin,
                 "CREATE TRIGGER QUORVEN.TR_T56_ListingFails BEFORE UPDATE ON QUORVEN.TBL_Car_DemoMaster "
                 "FOR EACH ROW BEGIN IF NEW.DemoNo = 975602 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                 "'listing locked'; END IF; END");
    // Opened with seek index 2, under which the 제시(고객) car is listed.
    TFrmSaleShop *w = open("80", 2);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "973"));
    {
        MessageScript script;
        script.expect(QStringLiteral("광고동의 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요"));
        w->N80Click();
    }
    // After the failure the ledger row keeps DemoYN N and its original InDate, so the ledger is
    // not left changed.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            "SELECT CONCAT(DemoYN, '/', InDate) FROM TBL_JH_DemoMaster WHERE ShopNo = "
                            "'T5601' AND BaseNo = 973")
                 .toString(),
             QStringLiteral("N/") + before);
}

void TestSaleShopActions::acquisitionTaxPaid()
{
    // Car 981 has two rows and 982 one; only 981 is selected.
    addCar(*m_fx.admin, "80", 981, "상사매입");
    addCar(*m_fx.admin, "80", 981, "제시(상사)", {{"SaleGbn", "상사"}});
    addCar(*m_fx.admin, "80", 982, "제시(상사)", {{"SaleGbn", "상사"}});
    TFrmSaleShop *w = open("80", 0);
    QVERIFY(w);
    QVERIFY(selectRow(w, "BaseNo", "981"));
    {
        MessageScript script;
        script.expect(QStringLiteral("납부처리 되었습니다"));
        if (!triggerAction(w, "N88"))
            return;
    }
    // GROUP_CONCAT DISTINCT collapses the two 981 rows into one entry: "981Y,982N" shows that both
    // 981 rows were marked and 982 was not.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            "SELECT GROUP_CONCAT(DISTINCT CONCAT(BaseNo, RegiPayYN) ORDER BY BaseNo) FROM "
                            "TBL_JH_DemoMaster WHERE ShopNo = 'T5601'")
                 .toString(),
             QStringLiteral("981Y,982N"));
    // Without a selected car: the selection message, nothing written.
    control<QLineEdit>(w, "BuyName")->setText(QStringLiteral("아무도없음"));
    w->BtnSeekClick();
    {
        MessageScript script;
        script.expect(QStringLiteral("차량이 선택 되지 않았습니다"));
        w->N88Click();
    }
    QCOMPARE(
        TestDb::scalar(*m_fx.admin,
                       "SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo = 'T5601' AND RegiPayYN = 'Y'")
            .toInt(),
        2);
}

void TestSaleShopActions::registerLookups_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("wonbuYN");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("refusal");
    // 12345 is the larger of the two TotalPoint rows the case seeds, 500 and 12345.
    QTest::addColumn<int>("balance"); // handed to the lookup; -1: none
    QTest::newRow("simple") << "80" << false << "N76"
                            << "" << -1;
    QTest::newRow("detailed 55 with balance") << "55" << false << "N78"
                                              << "" << 12345;
    QTest::newRow("detailed 10 with balance") << "10" << false << "N78"
                                              << "" << 12345;
    // Without register use "12" refuses the detailed lookup and "16" refuses the simple one; "12"
    // with register use and "11" without it are let through.
    QTest::newRow("12 without register use") << "12" << false << "N78"
                                             << "상세원부 이용불가 상사 입니다." << -1;
    QTest::newRow("16 without register use") << "16" << false << "N76"
                                             << "간편원부 이용불가 상사 입니다." << -1;
    QTest::newRow("12 with register use") << "12" << true << "N76"
                                          << "" << -1;
    QTest::newRow("11 without register use") << "11" << false << "N78"
                                             << "" << -1;
}

void TestSaleShopActions::registerLookups()
{
    QFETCH(QString, gov);
    QFETCH(bool, wonbuYN);
    QFETCH(QString, action);
    QFETCH(QString, refusal);
    QFETCH(int, balance);
    LookupDouble *lookup = nullptr;
    // Both lookup names create a LookupDouble and store it in the local pointer so the case can
    // inspect it; cleanup unregisters them.
    for (const char *name : {"FrmWonbu", "FrmWonbuSe"})
        FormRegistry::RegisterForm(QLatin1String(name),
                                   [&lookup](const Dealer &d) { return lookup = new LookupDouble(d); });
    // The FrameNo is the value the lookup must be seeded with, and ShowEmpName is the employee the
    // main window should select.
    addCar(*m_fx.admin, gov, 991, "제시(고객)", {{"FrameNo", "KMHT56VIN0000991"}, {"ShowEmpName", "이대장"}});
    // Two balance rows, 500 and 12345, are seeded for the shop.
    for (const char *total : {"500", "12345"})
        TestDb::exec(
            *m_fx.admin,
            "INSERT INTO TBL_JH_Point (ShopNo, Indate, Point, TotalPoint) VALUES ('T5601', NOW(), 0, :T)",
            {{"T", QString::fromLatin1(total)}});
    TFrmSaleShop *w = open(gov, 0);
    QVERIFY(w);
    // wonbuYN is set after opening, right before the action is triggered.
    TestDealer::dealer().wonbuYN = wonbuYN;
    QVERIFY(selectRow(w, "BaseNo", "991"));
    {
        MessageScript script;
        // A refusal replaces the confirmation question, so exactly one of the two messages is
        // expected.
        if (!refusal.isEmpty())
            script.expect(refusal);
        else
            script.expect(QStringLiteral("위 차량을 원부조회 하시겠습니까?"), mrYes);
        // Association 55 hides both lookups in the grid menu; the handler keeps its balance rule.
        if (gov == QStringLiteral("55"))
            w->N78Click();
        else if (!triggerAction(w, qPrintable(action)))
            return;
    }
    // A refused lookup never creates the lookup form.
    if (!refusal.isEmpty()) {
        QVERIFY(!lookup);
        return;
    }
    QVERIFY(lookup);
    QCOMPARE(lookup->seeks, 1);
    QCOMPARE(lookup->seekedWith, QStringLiteral("KMHT56VIN0000991"));
    // The car's employee, or none when he is not among the main window's employees.
    auto *empName = control<QComboBox>(m_main.get(), "EmpName");
    // findText gives -1 when the name is absent, so the comparison also covers the case where
    // nothing is selected.
    QCOMPARE(empName->currentIndex(), empName->findText(QStringLiteral("이대장")));
    // EmpNo must follow EmpName to the same index.
    QCOMPARE(control<QComboBox>(m_main.get(), "EmpNo")->currentIndex(),
             control<QComboBox>(m_main.get(), "EmpName")->currentIndex());
    QCOMPARE(lookup->balances, balance < 0 ? QList<qint64>{} : QList<qint64>{balance});
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestSaleShopActions)
#include "tst_saleshopactions.moc"
