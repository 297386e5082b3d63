#include "LedgerFixture.h"
#include "ProgramWindows.h"
#include "app/UDocMail.h"
#include "lib/GridRoutines.h"
#include "lib/UJuso.h"
#include "lib/USeek.h"
#include "lookups/UCarRecall.h"
#include "lookups/UCarSpec.h"
#include "platform/Cipher.h"
#include "records/UCarTaxPrice.h"
#include "sales/UCashBillList.h"
#include "support/DatabaseErrorLog.h"
#include "support/DrawnText.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <tuple>

// Every grid of the windows a clerk opens, at 1280 x 1024 in the program's font, with rows holding the
// longest usual values its column table declares (the ledger's: the longest the records hold): no
// title and no cell text is wider than its column.
class TestGridFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void childWindowsFit_data();
    void childWindowsFit();
    void ledgerLayoutsFit_data();
    void ledgerLayoutsFit();
    void ledgerShowsResidentNumbersMasked();
    void recordEditFits();
    void dialogsFit_data();
    void dialogsFit();

private:
    void addLongCars(const QString &gov);
    QTemporaryDir m_home;
    RecordWindowFixture m_fx{LedgerFixture::kDealers};
    std::unique_ptr<TFrmMain> m_main;
    QString m_why;
};

namespace {

const QString kSeller = QStringLiteral("800808-2808080");
const QString kBuyer = QStringLiteral("991231-1999999");

// Appends a row holding each shown column's longest usual value as the window's column table declares
// it (its sample, else its format's, as the database gives it); the window's own rows stay. A grid that
// no table laid out fails.
void addLongestRow(StringGrid *grid)
{
    const QList<TGridValue> columns = GridColumnsOf(grid);
    QVERIFY2(!columns.isEmpty(), qPrintable(grid->objectName() + QStringLiteral(" has no column table")));
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    grid->setCells(0, row, QStringLiteral("9999"));
    for (int c = 1; c < grid->colCount() && c < columns.size(); ++c) {
        if (grid->colWidths(c) > 0)
            grid->setCells(c, row, GridColumnSample(columns.at(c)));
    }
}

// Draws every column of each shown grid of window (the grid made as wide as its content and as high
// as 80 rows, drawn at the top and at the bottom) and names each title and cell it had to shorten.
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    for (StringGrid *grid : window->findChildren<StringGrid *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        const QSize size = grid->size();
        grid->scrollToTop();
        grid->horizontalScrollBar()->setValue(0);
        const int rows = qMin(grid->rowCount(), 80);
        int height = grid->horizontalHeader()->height() + 2 * grid->frameWidth() + 20;
        for (int r = 1; r < rows; ++r)
            height += grid->rowHeights(r);
        const int width = grid->verticalHeader()->width() + grid->horizontalHeader()->length() +
                          2 * grid->frameWidth() + 20;
        grid->resize(width, height);
        grid->clearElidedCells();
        grid->grab();
        grid->scrollToBottom(); // the longest values are in the last row
        grid->grab();
        for (const QPoint &p : grid->elidedCells()) {
            cut << QStringLiteral("%1 %2 column %3 \"%4\" (%5 px) row %6: \"%7\"")
                       .arg(window->objectName(), grid->objectName())
                       .arg(p.x())
                       .arg(grid->cells(p.x(), 0))
                       .arg(grid->colWidths(p.x()))
                       .arg(p.y())
                       .arg(grid->cells(p.x(), p.y()));
        }
        grid->resize(size);
    }
    // A window that met a database error shows what it could read, not what it holds.
    if (const DatabaseErrorLog *log = DatabaseErrorLog::current()) {
        for (const QString &error : log->errors())
            cut << QStringLiteral("%1 opened with a database error: %2").arg(window->objectName(), error);
    }
    // The failure message is cut short by the test library; the whole list goes to the log.
    for (const QString &line : std::as_const(cut))
        qWarning().noquote() << line;
    return cut;
}

// Answers every message box with OK (the dialogs of an empty test dealer may say so); a database
// error met meanwhile is a fault of the window.
class AnyMessage : public MessageHandler
{
public:
    AnyMessage() : m_previous(SetMessageHandler(this)) {}
    ~AnyMessage() override { SetMessageHandler(m_previous); }
    int handle(const MessageRequest &) override { return mrOk; }

private:
    MessageHandler *m_previous;
    DatabaseErrorLog m_errors;
};

// The windows with grids that other windows open as dialogs.
std::unique_ptr<QWidget> newDialog(const QString &name)
{
    if (name == QStringLiteral("주소검색"))
        return std::make_unique<TFrmJuso>();
    if (name == QStringLiteral("신차가격표"))
        return std::make_unique<TFrmCarTaxPrice>();
    if (name == QStringLiteral("현금영수증 발행목록"))
        return std::make_unique<TFrmCashBillList>(TestDealer::dealer());
    if (name == QStringLiteral("공문공지"))
        return std::make_unique<TFrmDocMail>(TestDealer::dealer());
    if (name == QStringLiteral("제원조회"))
        return std::make_unique<TFrmCarSpec>();
    if (name == QStringLiteral("리콜조회"))
        return std::make_unique<TFrmCarRecall>();
    if (name.startsWith(QStringLiteral("선택목록 "))) {
        auto seek = std::make_unique<TFrmSeek>(TestDealer::dealer());
        seek->setWindowTitle(name.mid(5));
        return seek;
    }
    return nullptr;
}

} // namespace

void TestGridFit::initTestCase()
{
    if (!LedgerFixture::prepare(m_home, &m_why))
        return;
    // The program's own font (until it is applied by the program itself).
    QFont font(QStringLiteral("NanumBarunGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QVERIFY(m_fx.connect(&m_why));
    LedgerFixture::addDealers(m_fx);
    RegisterProgramWindows();
}

void TestGridFit::init()
{
    if (!m_fx.admin)
        QSKIP(qPrintable(m_why));
}

void TestGridFit::cleanup()
{
    m_main.reset();
    if (m_fx.admin)
        LedgerFixture::removeCars(m_fx);
}

void TestGridFit::cleanupTestCase()
{
    m_main.reset();
    m_fx.removeRows();
    delete DM;
    DM = nullptr;
}

void TestGridFit::addLongCars(const QString &gov)
{
    LedgerFixture::removeCars(m_fx);
    const QVariantHash longest{{"OldCarNo", QStringLiteral("경기12바3456")},
                               {"NewCarNo", QStringLiteral("경기98사7654")},
                               {"FrameNo", QStringLiteral("WMWXR510X0TW12345")},
                               {"JesiModelName", QStringLiteral("올 뉴 카니발 하이리무진 7인승")},
                               {"YYMM", QStringLiteral("2028")},
                               {"FirstDay", QStringLiteral("20281228")},
                               {"ShowDay", QStringLiteral("20281228")},
                               {"ShowAmt", QStringLiteral("999999999")},
                               {"SaleAmt", QStringLiteral("999999999")},
                               {"SaleName", QStringLiteral("독고영재")},
                               {"SaleJumin", EncryptText(kSeller)},
                               {"BuyName", QStringLiteral("독고영재")},
                               {"BuyJumin", EncryptText(kBuyer)},
                               {"SaleDay", QStringLiteral("20281228")},
                               {"ShowEmpName", QStringLiteral("독고영재")},
                               {"CheckEndDay", QStringLiteral("20281228")},
                               {"InsureEndDay", QStringLiteral("20281228")},
                               {"InsureCompany", QStringLiteral("롯데손해보험(주)")},
                               {"CarCheckNo", QStringLiteral("202612345678")},
                               {"CarCheckDay", QStringLiteral("20281228")},
                               {"Km", QStringLiteral("999999")},
                               {"Gas", QStringLiteral("LPG")},
                               {"AutoGbn", QStringLiteral("오토")},
                               {"CarType", QStringLiteral("대형")},
                               {"TaxGbn", QStringLiteral("계산서")},
                               {"SaleGbn", QStringLiteral("고객")}};
    LedgerFixture::addCar(*m_fx.admin, gov, 9999901, QStringLiteral("제시(상사)"), longest);
    QVariantHash sold = longest;
    sold.insert(QStringLiteral("SaleNo"), 9999902);
    LedgerFixture::addCar(*m_fx.admin, gov, 9999902, QStringLiteral("미이전"), sold);
}

void TestGridFit::childWindowsFit_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("message"); // what the window says on opening, if anything
    // What the clerk does before the grid shows: "Name=text" types into an edit, "Name=n" picks item n of
    // a radio group, "Name" clicks a button.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("대장관리") << "N8"
                              << "FrmSaleShop" << QString() << QStringList();
    QTest::newRow("매물관리") << "N10"
                              << "FrmOnCarDeJang" << QStringLiteral("조회 내역이 없습니다.") << QStringList();
    QTest::newRow("이전비용") << "N11"
                              << "FrmMoveCalc" << QString() << QStringList();
    // The sales lists lay their grid out by the list's kind and grouping.
    const char *const kinds[] = {"판매", "매입", "타상사판매"};
    const char *const groupings[] = {"월별", "사원별", "내역"};
    for (int kind = 0; kind < 3; ++kind) {
        for (int grouping = 0; grouping < 3; ++grouping) {
            const QString name =
                QStringLiteral("판매/매입실적 %1 %2")
                    .arg(QString::fromUtf8(kinds[kind]), QString::fromUtf8(groupings[grouping]));
            QTest::newRow(qPrintable(name))
                << "N13"
                << "FrmEmpMedoCount" << QString()
                << QStringList{QStringLiteral("SeekGbn=%1").arg(kind),
                               QStringLiteral("LSerchGbn=%1").arg(grouping), QStringLiteral("ListSeek")};
        }
    }
    QTest::newRow("타상사/사원조회 상사")
        << "N14"
        << "FrmShopEmpSeek" << QString()
        << QStringList{QStringLiteral("ShopName=한빛"), QStringLiteral("BtnSangSeek")};
    QTest::newRow("타상사/사원조회 사원")
        << "N14"
        << "FrmShopEmpSeek" << QString()
        << QStringList{QStringLiteral("EmpName=독고"), QStringLiteral("BtnEmpSeek")};
    QTest::newRow("사원관리") << "N16"
                              << "FrmEmpInfo" << QString() << QStringList();
    QTest::newRow("고객관리") << "N17"
                              << "FrmCustInfo" << QString() << QStringList();
    QTest::newRow("판매관리") << "BtnSaleMg"
                              << "FrmSaleMg" << QString() << QStringList();
    QTest::newRow("간편원부조회") << "N3"
                                  << "FrmWonbuSe" << QString() << QStringList();
    QTest::newRow("상세원부조회") << "N4"
                                  << "FrmWonbu" << QString() << QStringList();
    QTest::newRow("포인트이력조회") << "N5"
                                    << "FrmPointSerch" << QString() << QStringList();
}

void TestGridFit::childWindowsFit()
{
    QFETCH(QString, action);
    QFETCH(QString, form);
    QFETCH(QString, message);
    QFETCH(QStringList, steps);
    QVERIFY(LedgerFixture::connectAs(QStringLiteral("80")));
    DatabaseErrorLog errors;
    MessageScript script;
    if (!message.isEmpty())
        script.expect(message);
    addLongCars(QStringLiteral("80"));
    m_main = LedgerFixture::newMain();
    m_main->resize(1280, 1024);
    m_main->ApplySwitches();
    // The sales window asks for the dealer's program password first.
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET PrgPass = :P WHERE ShopNo = :S"),
                 {{QStringLiteral("P"),
                   EncryptText(LedgerFixture::kShop + TestDealer::dealer().city + QStringLiteral("1234"))},
                  {QStringLiteral("S"), LedgerFixture::kShop}});
    ModalHelper password([](QWidget *modal) {
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass"))) {
            edit->setText(QStringLiteral("1234"));
            if (!click(modal, "BtnOk"))
                return;
        }
    });
    const QByteArray name = action.toLatin1();
    if (!(action.startsWith(QLatin1String("Btn")) ? click(m_main.get(), name.constData())
                                                  : triggerAction(m_main.get(), name.constData())))
        return;
    QTRY_VERIFY(m_main->FindForm(form));
    TChildForm *window = m_main->FindForm(form);
    for (const QString &step : std::as_const(steps)) {
        const QString control = step.section(QLatin1Char('='), 0, 0);
        const QString value = step.section(QLatin1Char('='), 1);
        if (!step.contains(QLatin1Char('='))) {
            if (!click(window, control.toLatin1().constData()))
                return;
        } else if (auto *group = window->findChild<RadioGroup *>(control)) {
            group->setItemIndex(value.toInt());
        } else {
            auto *edit = window->findChild<QLineEdit *>(control);
            QVERIFY2(edit, qPrintable(control));
            edit->setText(value);
        }
    }
    const QList<StringGrid *> grids = window->findChildren<StringGrid *>();
    QVERIFY(!grids.isEmpty());
    for (StringGrid *grid : grids)
        addLongestRow(grid);
    const QStringList cut = cutTexts(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestGridFit::ledgerLayoutsFit_data()
{
    QTest::addColumn<QString>("gov");
    QTest::newRow("default layout") << "80";
    QTest::newRow("layout 12") << "12";
    QTest::newRow("layout 13") << "13";
}

// The ledger's own rows, filled by its search, in each of its three layouts.
void TestGridFit::ledgerLayoutsFit()
{
    QFETCH(QString, gov);
    QVERIFY(LedgerFixture::connectAs(gov));
    DatabaseErrorLog errors;
    addLongCars(gov);
    m_main = LedgerFixture::newMain();
    m_main->resize(1280, 1024);
    TFrmSaleShop *ledger = LedgerFixture::openLedger(m_main.get());
    QVERIFY(ledger);
    ledger->RGSeekGbn()->setItemIndex(0);
    ledger->BtnSeekClick();
    QCOMPARE(
        LedgerFixture::column(ledger, QStringLiteral("FrameNo")).count(QStringLiteral("WMWXR510X0TW12345")),
        2);
    const QStringList cut = cutTexts(ledger);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestGridFit::ledgerShowsResidentNumbersMasked()
{
    QVERIFY(LedgerFixture::connectAs(QStringLiteral("80")));
    addLongCars(QStringLiteral("80"));
    m_main = LedgerFixture::newMain();
    TFrmSaleShop *ledger = LedgerFixture::openLedger(m_main.get());
    QVERIFY(ledger);
    const auto columns = ledger->Columns();
    StringGrid *grid = ledger->SGMaster();
    for (const auto &[field, plain, masked] :
         {std::tuple{"SaleJumin", kSeller, QStringLiteral("800808-2******")},
          std::tuple{"BuyJumin", kBuyer, QStringLiteral("991231-1******")}}) {
        const int col = FindGridColumn(columns, QLatin1String(field));
        QVERIFY2(col > 0 && columns[size_t(col)].Width > 0, field);
        // The cell keeps the stored text (exports and record windows decipher it themselves).
        QCOMPARE(grid->cells(col, 1), EncryptText(plain));
        grid->scrollTo(grid->model()->index(0, col - 1));
        const QStringList drawn = DrawnTexts(grid);
        QVERIFY2(drawn.contains(masked), qPrintable(drawn.join(QLatin1Char('|'))));
        QVERIFY(!drawn.contains(plain));
    }
}

// The record edit that a double click on a ledger row opens, with its plate-request grid.
void TestGridFit::recordEditFits()
{
    QVERIFY(LedgerFixture::connectAs(QStringLiteral("80")));
    addLongCars(QStringLiteral("80"));
    m_main = LedgerFixture::newMain();
    m_main->resize(1280, 1024);
    TFrmSaleShop *ledger = LedgerFixture::openLedger(m_main.get());
    QVERIFY(ledger);
    QVERIFY(LedgerFixture::selectRow(ledger, QStringLiteral("BaseNo"), QStringLiteral("9999901")));
    m_fx.rows->insertRow(QStringLiteral("TBL_JH_CarPlate"),
                         {{"BaseNo", 9999901},
                          {"GoodNo", 9999901},
                          {"ShopNo", LedgerFixture::kShop},
                          {"InDay", "20281228"},
                          {"PlateGbn", "불출"},
                          {"PlateDetail", "시운전"},
                          {"EmpName", "독고영재"},
                          {"InDate", QDateTime(QDate(2028, 12, 28), QTime(23, 59, 58))}});
    AnyMessage messages;
    QStringList cut;
    int grids = 0;
    ModalHelper edit([&](QWidget *modal) {
        // The plate page lists the car's plate events on its "조회".
        auto *seek = modal->findChild<QPushButton *>(QStringLiteral("PlateSeek"));
        for (QWidget *w = seek; w; w = w->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                          : nullptr))
                tabs->setCurrentWidget(w);
        }
        if (!click(modal, "PlateSeek"))
            return;
        for (StringGrid *grid : modal->findChildren<StringGrid *>()) {
            addLongestRow(grid);
            ++grids;
        }
        cut = cutTexts(modal);
        modal->close();
    });
    // As a double click on the row does (the ledger may open too small to show it).
    emit ledger->SGMaster()->cellDoubleClicked(FindGridColumn(ledger->Columns(), QStringLiteral("OldCarNo")),
                                               ledger->SGMaster()->row());
    QVERIFY(edit.ran());
    QVERIFY(grids > 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestGridFit::dialogsFit_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"주소검색", "신차가격표", "현금영수증 발행목록", "공문공지", "제원조회", "리콜조회"})
        QTest::newRow(name) << QString::fromUtf8(name);
    for (const char *lookup :
         {"단지검색", "지부검색", "상사조회", "등록증차명조회", "세부모델조회", "모델등급조회", "고객조회",
          "사원전체조회", "상사검색", "사원조회", "거래처조회", "계정과목조회", "계정세부항목조회",
          "거래처미수금조회", "차주사원조회", "판매사원조회"}) {
        const QString name = QStringLiteral("선택목록 ") + QString::fromUtf8(lookup);
        QTest::newRow(qPrintable(name)) << name;
    }
}

// The dialogs are built as their callers build them and shown; their rows come from the empty test
// dealer, the longest values are added.
void TestGridFit::dialogsFit()
{
    QFETCH(QString, name);
    QVERIFY(LedgerFixture::connectAs(QStringLiteral("80")));
    AnyMessage messages;
    std::unique_ptr<QWidget> dialog = newDialog(name);
    QVERIFY(dialog);
    dialog->setObjectName(name);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QList<StringGrid *> grids = dialog->findChildren<StringGrid *>();
    QVERIFY(!grids.isEmpty());
    for (StringGrid *grid : grids)
        addLongestRow(grid);
    const QStringList cut = cutTexts(dialog.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestGridFit)
#include "tst_gridfit.moc"
