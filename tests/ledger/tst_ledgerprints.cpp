/*
 * Drives the ledger window's print menus end to end against a test database. Cars are written
 * through the admin connection, a ledger is opened in a fresh main window, a menu action is
 * triggered and the prepared pages are read back from a ReportRecorder. initTestCase writes one
 * dealer with two employees that stay for every case. init connects as association 80, and cleanup
 * drops the window and the rows each case wrote, then resets DM. Cases cover the popup menus, the
 * grid's search list and its confirmed variant, display cards per association, and the four
 * deadline lists with the clock pinned to 2024-06-15.
 */
#include "LedgerFixture.h"
#include "ledger/LedgerDeadlineLists.h"
#include "ledger/LedgerPrints.h"
#include "lib/FormRoutines.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ReportRecorder.h"
#include "support/TestDealer.h"
#include "widgets/CheckBox.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace LedgerFixture;

namespace {
// The dealer number under which every case connects and writes its cars.
const QString kPrintShop = QStringLiteral("T1801");
}

// The ledger's print menus and the prints of the grid rows and of the deadline lists, from the
// window's menu items to the prepared pages.
class TestLedgerPrints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void menusPopUpOnLeftRelease();
    void seekListOfTheGrid();
    void seekListLongListPages();
    void seekListTitles_data();
    void seekListTitles();
    void confirmedSeekListFooter_data();
    void confirmedSeekListFooter();
    void displayCards();
    void displayCardsOtherAssociations_data();
    void displayCardsOtherAssociations();
    void deadlineLists_data();
    void deadlineLists();
    void deadlineListTexts();
    void deadlineListNowText_data();
    void deadlineListNowText();

private:
    TFrmSaleShop *open(const QString &gov);
    void car(const QString &gov, int base, const char *state, QVariantHash more = {});
    void setPanel(const QString &start, const QString &end);
    void search(TFrmSaleShop *w);
    bool trigger(TFrmSaleShop *w, const char *item);

    QTemporaryDir m_home;
    // The fixture lists kPrintShop among its shops; rows it writes are removed after each case or,
    // for the dealer and staff, at the end.
    RecordWindowFixture m_fx{{.shops = {kPrintShop}}};
    // Owns the main window that open() creates; cleanup resets it before rows are removed.
    std::unique_ptr<TFrmMain> m_main;
};

namespace {
// The number of a car's plate as the fixture writes it.
QString plate(int base)
{
    // Puts three characters before the base number, which printedBases relies on when it cuts with
    // mid(3): base 51 gives 18가51, which reads back as 51.
    return QStringLiteral("18가%1").arg(base);
}

// The base numbers of the printed plates, in print order.
QList<int> printedBases(const PreparedReport &report, const QString &object = QStringLiteral("OldCarNo"))
{
    // Reads the plate texts in page order and drops the 18가 prefix; a plate of another form would
    // yield its later characters or 0.
    QList<int> bases;
    for (const QString &text : PrintedTexts(report, object))
        bases << text.mid(3).toInt();
    return bases;
}

} // namespace

void TestLedgerPrints::initTestCase()
{
    QString why;
    if (!prepare(m_home, &why))
        QSKIP(qPrintable(why));
    QVERIFY(m_fx.connect(&why));
    // The dealer's shop row under association 80, kept across cases by cleanup.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), {{"ShopNo", kPrintShop},
                                                             {"GovNo", "80"},
                                                             {"ShopName", "인쇄모터스"},
                                                             {"Area", "중구"},
                                                             {"Tel", "02-180-0001"}});
    // Employees 1 and 2 with their mobile numbers are what displayCards expects on the cards.
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", kPrintShop},
                                                             {"EmpNo", 1},
                                                             {"GovNo", "80"},
                                                             {"EmpName", "김인쇄"},
                                                             {"MobileNum", "010-1801-0001"}});
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_Employee"), {{"ShopNo", kPrintShop},
                                                             {"EmpNo", 2},
                                                             {"GovNo", "80"},
                                                             {"EmpName", "이인쇄"},
                                                             {"MobileNum", "010-1801-0002"}});
    registerLedgerWindows();
}

void TestLedgerPrints::init()
{
    // Every case starts connected as association 80; open() reconnects when a case needs another
    // association.
    QVERIFY(connectAs(QStringLiteral("80"), kPrintShop));
}

void TestLedgerPrints::cleanup()
{
    m_main.reset();
    // The dealer and its staff of initTestCase stay for the next case.
    m_fx.removeWritten({QStringLiteral("TBL_JH_ShopInfo"), QStringLiteral("TBL_JH_Employee")});
    delete DM;
    DM = nullptr;
}

void TestLedgerPrints::cleanupTestCase()
{
    m_fx.removeRows();
}

// Returns nullptr when the connection fails, which the cases catch with QVERIFY. The dealer fields
// set here are what the prints compare against: shopShortName 인쇄 starts the search list's detail
// text, and govName fills the confirmed footer and its intro line.
TFrmSaleShop *TestLedgerPrints::open(const QString &gov)
{
    if (!connectAs(gov, kPrintShop))
        return nullptr;
    TestDealer::dealer().shopName = QStringLiteral("인쇄모터스");
    TestDealer::dealer().shopShortName = QStringLiteral("인쇄");
    TestDealer::dealer().tel = QStringLiteral("02-180-0001");
    TestDealer::dealer().govName = QStringLiteral("서울자동차매매조합");
    m_main = newMain();
    return openLedger(m_main.get());
}

// more is taken by value, so ShopNo and the default plate are added without touching the caller's
// hash; an OldCarNo given by the caller wins over plate(base).
void TestLedgerPrints::car(const QString &gov, int base, const char *state, QVariantHash more)
{
    more.insert(QStringLiteral("ShopNo"), kPrintShop);
    if (!more.contains(QStringLiteral("OldCarNo")))
        more.insert(QStringLiteral("OldCarNo"), plate(base));
    addCar(*m_fx.admin, gov, base, QString::fromUtf8(state), more);
}

// The date fields live on the main window rather than the ledger, and the prints read them when
// they run.
void TestLedgerPrints::setPanel(const QString &start, const QString &end)
{
    control<QLineEdit>(m_main.get(), "StartDay")->setText(start);
    control<QLineEdit>(m_main.get(), "EndDay")->setText(end);
}

// Clears the dates, ticks CBAll and picks state index 0 before searching, so the grid lists all
// the dealer's cars, as the row counts in the cases show.
void TestLedgerPrints::search(TFrmSaleShop *w)
{
    setPanel(QString(), QString());
    control<CheckBox>(w, "CBAll")->setChecked(true);
    w->RGSeekGbn()->setItemIndex(0);
    w->BtnSeekClick();
}

// Looks the action up by object name; a missing or disabled action returns false, so
// QVERIFY(trigger(...)) fails instead of silently printing nothing.
bool TestLedgerPrints::trigger(TFrmSaleShop *w, const char *item)
{
    auto *action = w->findChild<QAction *>(QLatin1String(item));
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void TestLedgerPrints::menusPopUpOnLeftRelease()
{
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    auto *state = w->findChild<QMenu *>(QStringLiteral("PmStatePrt"));
    auto *daejang = w->findChild<QMenu *>(QStringLiteral("PmDaejangPrt"));
    QVERIFY(state && daejang);
    QStringList names;
    // Separators are skipped, so the list holds only the named items in menu order.
    for (QAction *a : state->actions())
        if (!a->isSeparator())
            names << a->objectName();
    QCOMPARE(names,
             QStringList({"N1", "EXCEL1", "N84", "N85", "N3", "N83", "N5", "N8", "N9", "N41", "N121"}));
    // Items of both menus must exist and be enabled.
    for (const char *item :
         {"N1",  "EXCEL1", "N84", "N85", "N8",     "N9",        "N41", "N121", "N17", "N18", "N20",
          "N21", "N22",    "N23", "N24", "Excel3", "MenuItem2", "N25", "N26",  "N28", "N29"}) {
        auto *a = w->findChild<QAction *>(QLatin1String(item));
        QVERIFY2(a && a->isEnabled(), item);
    }
    QCOMPARE(w->findChild<QAction *>(QStringLiteral("N17"))->text(), QStringLiteral("대장(전소유자)"));
    QCOMPARE(w->findChild<QAction *>(QStringLiteral("EXCEL1"))->text(), QStringLiteral("조회리스트(EXCEL)"));

    for (const auto &[button, menu] :
         {std::pair{"BtnStatePrt", state}, std::pair{"BtnDaejangPrt", daejang}}) {
        auto *b = control<QPushButton>(w, button);
        QVERIFY(b);
        // A right-button release must leave the menu closed and a left click must open it; hide()
        // resets it before the next button.
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY2(!menu->isVisible(), button);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY2(menu->isVisible(), button);
        menu->hide();
    }
}

void TestLedgerPrints::seekListOfTheGrid()
{
    car("80", 11, "제시(상사)", {{"ShowDay", "20240105"}, {"ShowAmt", "1500000"}, {"SaleGbn", "상사"}});
    car("80", 12, "매도",
        {{"ShowDay", "20240102"},
         {"ShowAmt", "0"},
         {"SaleDay", "20240120"},
         {"SaleAmt", "2000000"},
         {"SaleNo", 1}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    search(w);
    // Row 0 is the grid's header, so two cars give three rows and the loops below start at 1.
    QCOMPARE(w->SGMaster()->rowCount(), 3);
    // The period is set after the search, so the printed dates show that the print reads the panel
    // when it runs.
    setPanel(QStringLiteral("20240101"), QStringLiteral("20240131"));
    ReportRecorder recorder;
    MessageScript script;
    QVERIFY(trigger(w, "N1"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepSeekList"));
    // N1 prints without the print dialog.
    QCOMPARE(recorder.options.first().showPrintDialog, false);
    // The grid's rows in its order, its amount and day rules.
    QStringList plates;
    for (int r = 1; r < w->SGMaster()->rowCount(); ++r)
        plates << w->CellAt(r, QStringLiteral("OldCarNo"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("OldCarNo")), plates);
    // The search order decides where the sold car lands; with two rows the other car is at index 1
    // - sold.
    const int sold = plates.indexOf(plate(12));
    QCOMPARE(PrintedTexts(report, QStringLiteral("ShowAmt")).value(1 - sold), QStringLiteral("1,500,000"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("ShowAmt")).value(sold), QStringLiteral("0"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("SaleDay")).value(sold), QStringLiteral("2024-01-20"));
    QCOMPARE(PrintedTexts(report, QStringLiteral("SaleDay")).value(1 - sold), QString());
    QCOMPARE(PrintedTexts(report, QStringLiteral("Title")), QStringList{QStringLiteral("전체현황")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("RGDetailGbn")),
             QStringList{QStringLiteral("인쇄(거래유형:전체)")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekStrDay")), QStringList{QStringLiteral("2024-01-01")});
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekEndDay")), QStringList{QStringLiteral("2024-01-31")});
    // The count text is the ledger's SeekCount field after the 전체댓수: prefix.
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekCount")).value(0),
             QStringLiteral("전체댓수:") + control<QLineEdit>(w, "SeekCount")->text());
    // The plain list has no confirmation footer.
    for (const char *name : {"GovName", "PsChairMan", "Intro", "SeekCount1", "Stamp"})
        QVERIFY2(PrintedTexts(report, QLatin1String(name)).isEmpty(), name);
}

void TestLedgerPrints::seekListLongListPages()
{
    // 60 cars give 61 grid rows including the header, enough to need at least two pages.
    for (int b = 100; b < 160; ++b)
        car("80", b, "제시(상사)", {{"ShowDay", "20240105"}, {"SaleGbn", "상사"}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    search(w);
    QCOMPARE(w->SGMaster()->rowCount(), 61);
    ReportRecorder recorder;
    QVERIFY(trigger(w, "N1"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QVERIFY(report.pages.size() >= 2);
    QStringList plates;
    for (int r = 1; r < w->SGMaster()->rowCount(); ++r)
        plates << w->CellAt(r, QStringLiteral("OldCarNo"));
    // Every row once, in grid order, over the pages; each page with its header.
    QCOMPARE(PrintedTexts(report, QStringLiteral("OldCarNo")), plates);
    for (const PreparedPage &page : report.pages) {
        QVERIFY(page.find(QStringLiteral("Title")));
        QVERIFY(!page.findAll(QStringLiteral("OldCarNo")).isEmpty());
    }
}

// Detail indices 1 and 2 print 전체현황 whatever the state, while detail 0 prints the state's own
// text, 제시현황 or 반환현황. The header is the shop short name around the detail's text.
void TestLedgerPrints::seekListTitles_data()
{
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::newRow("위탁 with 제시") << 1 << 2 << "전체현황"
                                    << "인쇄(거래유형:위탁)";
    QTest::newRow("매매 with 매도") << 2 << 4 << "전체현황"
                                    << "인쇄(거래유형:매매)";
    QTest::newRow("전체 with 제시") << 0 << 2 << "제시현황"
                                    << "인쇄(거래유형:전체)";
    QTest::newRow("전체 with 반환") << 0 << 5 << "반환현황"
                                    << "인쇄(거래유형:전체)";
}

void TestLedgerPrints::seekListTitles()
{
    QFETCH(int, detail);
    QFETCH(int, state);
    QFETCH(QString, title);
    QFETCH(QString, header);
    car("80", 25, "제시(상사)", {{"ShowDay", "20240105"}, {"SaleGbn", "상사"}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    MessageScript script;
    // The radio groups are set without a search, and the print reads their current items.
    control<RadioGroup>(w, "RGDetailGbn")->setItemIndex(detail);
    w->RGSeekGbn()->setItemIndex(state);
    ReportRecorder recorder;
    QVERIFY(trigger(w, "N1"));
    QCOMPARE(PrintedTexts(OnlyReport(recorder.reports), QStringLiteral("Title")), QStringList{title});
    QCOMPARE(PrintedTexts(OnlyReport(recorder.reports), QStringLiteral("RGDetailGbn")), QStringList{header});
}

// Covers a BMP stamp with a chairman row, no document row at all, and stamp bytes that are no
// image, which must raise the message and stop the print.
void TestLedgerPrints::confirmedSeekListFooter_data()
{
    QTest::addColumn<QByteArray>("stamp");
    QTest::addColumn<bool>("docRow");
    QTest::addColumn<QString>("error");
    QTest::newRow("stamp and chairman") << BmpBytes(Qt::red) << true << QString();
    QTest::newRow("no document row") << QByteArray() << false << QString();
    QTest::newRow("stamp no image") << QByteArray("not a picture") << true
                                    << QStringLiteral("그림 자료가 이미지(BMP, JPEG)가 아닙니다.");
}

void TestLedgerPrints::confirmedSeekListFooter()
{
    QFETCH(QByteArray, stamp);
    QFETCH(bool, docRow);
    QFETCH(QString, error);
    // Association 98 has no letterhead of its own in the test data.
    const QString gov = QStringLiteral("98");
    // Any earlier document row for association 98 is deleted, so the case alone decides whether
    // one exists.
    TestDb::exec(*m_fx.admin, QStringLiteral("DELETE FROM TBL_JH_DocInfo WHERE GovNo = '98'"));
    TestDb::Rows doc(*m_fx.admin);
    if (docRow)
        doc.insertRow(
            QStringLiteral("TBL_JH_DocInfo"),
            {{"GovNo", gov}, {"GovSubNo", "1"}, {"PsChairMan", "조합장 홍길동"}, {"DocStamp", stamp}});
    car(gov, 21, "제시(상사)", {{"ShowDay", "20240105"}, {"SaleGbn", "상사"}});
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    search(w);
    ReportRecorder recorder;
    MessageScript script;
    // The message is expected before the trigger because the message box appears during it.
    if (!error.isEmpty())
        script.expect(error);
    QVERIFY(trigger(w, "N84"));
    // A bad stamp produces no report at all.
    if (!error.isEmpty()) {
        QVERIFY(recorder.reports.isEmpty());
        return;
    }
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(PrintedTexts(report, QStringLiteral("GovName")), QStringList{TestDealer::dealer().govName});
    // Without a document row the chairman text is empty and the stamp holds no picture, but the
    // footer still prints.
    QCOMPARE(PrintedTexts(report, QStringLiteral("PsChairMan")),
             QStringList{docRow ? QStringLiteral("조합장 홍길동") : QString()});
    // The intro text runs straight into govName with no space.
    QCOMPARE(
        PrintedTexts(report, QStringLiteral("Intro")),
        QStringList{QStringLiteral("※ 본 현황표는서울자동차매매조합에서 각 회원사에 보급한 자동차매매관리 "
                                   "시스템에서 출력된 현황입니다.")});
    // The footer's count repeats the header's count text.
    QCOMPARE(PrintedTexts(report, QStringLiteral("SeekCount1")),
             PrintedTexts(report, QStringLiteral("SeekCount")));
    const ReportObject *picture = report.pages.first().find(QStringLiteral("Stamp"));
    QVERIFY(picture);
    QCOMPARE(picture->picture().isNull(), !docRow);
    QCOMPARE(PrintedTexts(report, QStringLiteral("OldCarNo")), QStringList{plate(21)});
}

void TestLedgerPrints::displayCards()
{
    // Employee 1 when ShowEmpNo is empty or 0; employee 7 does not exist.
    car("80", 31, "제시(상사)",
        {{"ShowDay", "20240105"},
         {"SaleGbn", "상사"},
         {"ShowEmpNo", 2},
         {"Km", "85000"},
         {"ExpAmt", "15000000"}});
    car("80", 32, "제시(고객)", {{"ShowDay", "20240106"}, {"ShowEmpNo", 0}});
    car("80", 33, "제시(고객)", {{"ShowDay", "20240107"}, {"ShowEmpNo", QVariant()}});
    car("80", 34, "제시(고객)", {{"ShowDay", "20240108"}, {"ShowEmpNo", 7}});
    car("80", 35, "매도", {{"ShowDay", "20240102"}, {"SaleDay", "20240120"}, {"SaleNo", 1}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    search(w);
    // Only 제시 rows get a card, so the sold car 35 is left out, and the cards follow the grid's
    // order.
    QList<int> presented;
    for (int r = 1; r < w->SGMaster()->rowCount(); ++r)
        if (w->CellAt(r, QStringLiteral("State")).startsWith(QStringLiteral("제시")))
            presented << w->CellAt(r, QStringLiteral("OldCarNo")).mid(3).toInt();
    QCOMPARE(presented.size(), 4);
    ReportRecorder recorder;
    QVERIFY(trigger(w, "N85"));
    QCOMPARE(recorder.reports.size(), 1);
    // Unlike the list prints, N85 opens the print dialog.
    QCOMPARE(recorder.options.first().showPrintDialog, true);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, QStringLiteral("RepDemoUse"));
    QCOMPARE(printedBases(report), presented);
    // One page per presented car.
    QCOMPARE(report.pages.size(), 4);
    // Car 31 shows employee 2's number, 32 and 33 fall back to employee 1, and 34 names a missing
    // employee and prints an empty number.
    const QHash<int, QString> phones{
        {31, "010-1801-0002"}, {32, "010-1801-0001"}, {33, "010-1801-0001"}, {34, ""}};
    const auto text = [](const PreparedPage &page, const char *name) {
        const ReportObject *o = page.find(QLatin1String(name));
        return o ? o->text() : QString();
    };
    for (int i = 0; i < presented.size(); ++i) {
        const int base = presented.at(i);
        const PreparedPage &page = report.pages.at(i);
        QCOMPARE(text(page, "MobileNum"), phones.value(base));
        QCOMPARE(text(page, "ShopName"), TestDealer::dealer().shopName);
        QCOMPARE(text(page, "ShopTel"), TestDealer::dealer().tel);
        // Only car 31, the one with SaleGbn 상사, prints the Meme object; the others print AlSun
        // instead.
        QCOMPARE(page.find(QStringLiteral("Meme")) != nullptr, base == 31);
        QCOMPARE(page.find(QStringLiteral("AlSun")) != nullptr, base != 31);
        if (base == 31) {
            // Km and ExpAmt are grouped, and the show day prints with spaced 년, 월 and 일.
            QCOMPARE(text(page, "Km"), QStringLiteral("85,000"));
            QCOMPARE(text(page, "ExpAmt"), QStringLiteral("15,000,000"));
            QCOMPARE(text(page, "ShowDay"), QStringLiteral("2024 년 01 월 05 일"));
        }
    }

    // Without a presented car: the message, no card.
    TestDb::exec(*m_fx.admin,
                 QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1801' AND State LIKE "
                                "'제시%'"));
    // After the presented cars are deleted and the grid is searched again, N85 raises the message
    // and the recorder still holds only the first report.
    search(w);
    MessageScript script;
    script.expect(QStringLiteral("출력할 제시차량이 없습니다. 조회 후 다시 시도해 보세요..."));
    QVERIFY(trigger(w, "N85"));
    QCOMPARE(recorder.reports.size(), 1);
}

// Association 16 prints the RepDemoUse_US card with the listing's DemoAmt of 1250 times 10,000 as
// ExpAmt, not the car's own 9000000. Association 12 relabels the year field, and 80 keeps the 년식
// suffix with a right-aligned year.
void TestLedgerPrints::displayCardsOtherAssociations_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("suffix"); // the "년식" after the year printed
    QTest::addColumn<int>("yearAlignment");
    QTest::newRow("16 listing price") << "16"
                                      << "RepDemoUse_US"
                                      << "ExpAmt"
                                      << "12,500,000" << false << int(Qt::AlignLeft);
    QTest::newRow("12 label") << "12"
                              << "RepDemoUse"
                              << "MYYMM"
                              << "년형/최초등록일" << false << int(Qt::AlignLeft);
    QTest::newRow("80 as designed") << "80"
                                    << "RepDemoUse"
                                    << "MYYMM"
                                    << "연    식" << true << int(Qt::AlignRight);
}

void TestLedgerPrints::displayCardsOtherAssociations()
{
    QFETCH(QString, gov);
    QFETCH(QString, reportName);
    QFETCH(QString, object);
    QFETCH(QString, expected);
    QFETCH(bool, suffix);
    QFETCH(int, yearAlignment);
    // insertRow returns the written row with its generated DemoNo, which links the car to this
    // listing.
    const QVariantHash listing =
        m_fx.rows->insertRow(QStringLiteral("QUORVEN.TBL_Car_DemoMaster"), {{"GovNo", gov},
                                                                            {"GovDB", "VXDATA"},
                                                                            {"ShopNo", kPrintShop},
                                                                            {"DemoType", "광고제시"},
                                                                            {"DemoAmt", 1250}});
    car(gov, 41, "제시(고객)",
        {{"ShowDay", "20240105"},
         {"DemoNo", listing.value(QStringLiteral("DemoNo"))},
         {"ExpAmt", "9000000"}});
    TFrmSaleShop *w = open(gov);
    QVERIFY(w);
    search(w);
    ReportRecorder recorder;
    QVERIFY(trigger(w, "N85"));
    QCOMPARE(recorder.reports.size(), 1);
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(report.name, reportName);
    QCOMPARE(PrintedTexts(report, object), QStringList{expected});
    QCOMPARE(printedBases(report), QList<int>{41});
    const PreparedPage &page = report.pages.first();
    QCOMPARE(PrintedTexts(report, QStringLiteral("LYYMM")),
             suffix ? QStringList{QStringLiteral("년식")} : QStringList{});
    QVERIFY(page.find(QStringLiteral("YYMM")));
    // Only the horizontal bits of the alignment are compared.
    QCOMPARE(int(page.find(QStringLiteral("YYMM"))->alignment() & Qt::AlignHorizontal_Mask), yearAlignment);
}

void TestLedgerPrints::deadlineLists_data()
{
    // Server day 2024-06-15; each car is (base, state, CarKind, ShowDay, CheckEndDay, CarCheckDay).
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("expected");
    // Car 52 expires today and is not listed; the empty and NULL days and the sold car 56 are left
    // out too. Oldest first puts 53 (40 days ago) before 51 (1 day).
    QTest::newRow("N8 expired, oldest first") << "N8" << QList<int>{53, 51};
    // Passenger and empty kinds list from 700 days and trucks from 1065, so 60 at 699 and 63 at
    // 1064 stay out, as do the sold 65 and 66 from 1999. Oldest first gives 81 (1500), 64 (1065),
    // 62 (701), 61 (700).
    QTest::newRow("N9 700 and 1065 days, oldest first") << "N9" << QList<int>{81, 64, 62, 61};
    // Cars list from 106 days after inspection, so 71 at 105 and 74 without a day stay out; newest
    // first puts 72 before 73.
    QTest::newRow("N41 106 days, newest first") << "N41" << QList<int>{72, 73};
    // Cars list from 120 days after showing, so 83 at 119 does not. Newest first runs from 82
    // (120) to 81 (1500), with the sold 65 and 66 left out.
    QTest::newRow("N121 120 days, newest first") << "N121" << QList<int>{82, 60, 61, 62, 63, 64, 81};
}

void TestLedgerPrints::deadlineLists()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, expected);
    // day(n) is n days before 2024-06-15 as yyyyMMdd, so day(0) is the pinned day itself.
    const auto day = [](int daysBefore) {
        return QDate(2024, 6, 15).addDays(-daysBefore).toString(QStringLiteral("yyyyMMdd"));
    };
    const QString recent = day(10);
    // N8: expiry yesterday, today, empty, NULL, long ago; a sold car expired too.
    car("80", 51, "제시(상사)", {{"ShowDay", recent}, {"CheckEndDay", day(1)}});
    car("80", 52, "제시(고객)", {{"ShowDay", recent}, {"CheckEndDay", day(0)}});
    car("80", 53, "제시(고객)", {{"ShowDay", recent}, {"CheckEndDay", day(40)}});
    car("80", 54, "제시(고객)", {{"ShowDay", recent}, {"CheckEndDay", ""}});
    car("80", 55, "제시(고객)", {{"ShowDay", recent}, {"CheckEndDay", QVariant()}});
    car("80", 56, "미이전",
        {{"ShowDay", recent}, {"CheckEndDay", day(5)}, {"SaleNo", 1}, {"SaleDay", day(1)}});
    // N9: passenger 699/700, empty kind 700, truck 1064/1065; before the ledger year; sold.
    car("80", 60, "제시(상사)", {{"ShowDay", day(699)}, {"CarKind", "승용"}, {"CheckEndDay", "20990101"}});
    car("80", 61, "제시(상사)",
        {{"ShowDay", day(700)}, {"CarKind", "소형승용"}, {"CheckEndDay", "20990101"}});
    car("80", 62, "제시(상사)", {{"ShowDay", day(701)}, {"CarKind", ""}, {"CheckEndDay", "20990101"}});
    car("80", 63, "제시(상사)", {{"ShowDay", day(1064)}, {"CarKind", "화물"}, {"CheckEndDay", "20990101"}});
    car("80", 64, "제시(상사)", {{"ShowDay", day(1065)}, {"CarKind", "화물"}, {"CheckEndDay", "20990101"}});
    car("80", 65, "매도", {{"ShowDay", day(900)}, {"CarKind", "승용"}, {"SaleNo", 2}, {"SaleDay", day(3)}});
    car("80", 66, "제시(상사)", {{"ShowDay", "19991231"}, {"CarKind", "승용"}, {"CheckEndDay", "20990101"}});
    // N41: inspected 105, 106 and 200 days ago, never; N121: presented 119 and 120 days ago.
    car("80", 71, "제시(고객)", {{"ShowDay", recent}, {"CarCheckDay", day(105)}});
    car("80", 72, "제시(고객)", {{"ShowDay", recent}, {"CarCheckDay", day(106)}});
    car("80", 73, "제시(고객)", {{"ShowDay", recent}, {"CarCheckDay", day(200)}});
    car("80", 74, "제시(고객)", {{"ShowDay", recent}, {"CarCheckDay", ""}});
    car("80", 81, "제시(고객)", {{"ShowDay", day(1500)}, {"CheckEndDay", "20990101"}, {"CarKind", "화물"}});
    car("80", 82, "제시(고객)", {{"ShowDay", day(120)}, {"CheckEndDay", "20990101"}});
    car("80", 83, "제시(고객)", {{"ShowDay", day(119)}, {"CheckEndDay", "20990101"}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    // SET timestamp fixes the session's NOW() at 2024-06-15 10:00 for the trigger, and SET
    // timestamp = DEFAULT restores the real clock right after.
    SqlQuery pin(DM->FDGov, QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2024-06-15 10:00:00')"));
    pin.exec();
    ReportRecorder recorder;
    MessageScript script;
    QVERIFY(trigger(w, qPrintable(item)));
    SqlQuery unpin(DM->FDGov, QStringLiteral("SET timestamp = DEFAULT"));
    unpin.exec();
    const PreparedReport &report = OnlyReport(recorder.reports);
    QCOMPARE(printedBases(report), expected);
    QStringList numbers;
    // The printed numbers run 1 to n with no gaps.
    for (int i = 1; i <= expected.size(); ++i)
        numbers << QString::number(i);
    QCOMPARE(PrintedTexts(report, QStringLiteral("No")), numbers);
    if (item == QLatin1String("N121"))
        QCOMPARE(PrintedTexts(report, QStringLiteral("JesiEndDay")).value(0), QStringLiteral("2024-06-15"));
    if (item == QLatin1String("N8"))
        QCOMPARE(PrintedTexts(report, QStringLiteral("CheckEndDay")),
                 QStringList({LedgerDayText(day(40), QStringLiteral("-")),
                              LedgerDayText(day(1), QStringLiteral("-"))}));
}

void TestLedgerPrints::deadlineListTexts()
{
    car("80", 91, "제시(상사)",
        {{"ShowDay", "20240101"},
         {"CheckEndDay", "20240301"},
         {"CarCheckDay", "20240101"},
         {"SaleGbn", "상사"}});
    car("80", 92, "상사매입", {{"ShowDay", "20231201"}, {"OldCarNo", "99다9999"}, {"BaseNo", 91}});
    TFrmSaleShop *w = open(QStringLiteral("80"));
    QVERIFY(w);
    // ClockPin fixes the time the prints stamp into NowDate.
    ClockPin clock(QDateTime(QDate(2024, 6, 15), QTime(14, 5, 9)));
    ReportRecorder recorder;
    QVERIFY(trigger(w, "N8"));
    QVERIFY(trigger(w, "N9"));
    QVERIFY(trigger(w, "N41"));
    QVERIFY(trigger(w, "N121"));
    QCOMPARE(recorder.reports.size(), 4);
    QCOMPARE(ReportOf(recorder.reports, 0, 4).name, QStringLiteral("RepCheckEnd"));
    QCOMPARE(PrintedTexts(ReportOf(recorder.reports, 0, 4), QStringLiteral("Title")),
             QStringList{QStringLiteral("검사기간 만료차량 조회 리스트")});
    QCOMPARE(ReportOf(recorder.reports, 1, 4).name, QStringLiteral("RepCheckEnd"));
    QCOMPARE(PrintedTexts(ReportOf(recorder.reports, 1, 4), QStringLiteral("Title")),
             QStringList{QStringLiteral("등록/취득세 추징차량 조회 리스트")});
    QCOMPARE(ReportOf(recorder.reports, 2, 4).name, QStringLiteral("RepCarCheckEnd"));
    // The N41 print goes to the printer named Default.
    QCOMPARE(recorder.options.at(2).printerName, QStringLiteral("Default"));
    QCOMPARE(ReportOf(recorder.reports, 3, 4).name, QStringLiteral("RepJesiEnd"));
    QLocale::setDefault(QLocale::c());
    const QString now = QStringLiteral("출력일:2024-06-15 14:05:09");
    for (int i = 0; i < 4; ++i) {
        const PreparedReport &r = recorder.reports.at(i);
        QCOMPARE(recorder.options.at(i).showPrintDialog, false);
        QCOMPARE(PrintedTexts(r, QStringLiteral("NowDate")), QStringList{now});
        QCOMPARE(PrintedTexts(r, QStringLiteral("ShortShopName")),
                 QStringList{TestDealer::dealer().shopShortName});
        // Each list prints a single row, car 91's, with 매매 as its type.
        QCOMPARE(PrintedTexts(r, QStringLiteral("RegGbn")), QStringList{QStringLiteral("매매")});
        // The plate before the dealer bought the car, from its purchase row.
        QCOMPARE(PrintedTexts(r, QStringLiteral("Old_CarNo")), QStringList{QStringLiteral("99다9999")});
    }

    // Nothing to list: the message and no report.
    TestDb::exec(*m_fx.admin, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = 'T1801'"));
    MessageScript script;
    script.expect(QStringLiteral("조회내역이 없습니다."));
    // With no cars left, N8 raises the message and adds no report.
    QVERIFY(trigger(w, "N8"));
    QCOMPARE(recorder.reports.size(), 4);
}

void TestLedgerPrints::deadlineListNowText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    // The short time with its seconds once, whether or not the locale's short format has them.
    QTest::newRow("C, seconds in the short format") << QLocale::c() << "출력일:2024-06-15 14:05:09";
    // The Korean short time puts 오후 before a 12-hour 2:05:09.
    QTest::newRow("Korean") << QLocale(QLocale::Korean, QLocale::SouthKorea)
                            << "출력일:2024-06-15 오후 2:05:09";
}

void TestLedgerPrints::deadlineListNowText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The default locale is saved and restored before the comparison, so a failing QCOMPARE, which
    // returns early, cannot leave the locale changed for later cases.
    const QLocale before;
    QLocale::setDefault(locale);
    ClockPin clock(QDateTime(QDate(2024, 6, 15), QTime(14, 5, 9)));
    const QString text = PrintedAtText();
    QLocale::setDefault(before);
    QCOMPARE(text, expected);
}

QTEST_MAIN(TestLedgerPrints)
#include "tst_ledgerprints.moc"
