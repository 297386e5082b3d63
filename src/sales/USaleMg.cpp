/*
 * Runs the sales-management window: a grid of one year's rows from the sales or purchase book,
 * filled by a search built from the filter fields, with menus for spreadsheet ledgers, settlement
 * sheet previews, cash-receipt issue and row hiding. The column table gSaleMgColumns, built from
 * ShownColumns plus hidden fields read by name, is shared by filling, drawing and RowValue.
 * gSaleMgRow holds the selected data row (1 or more), which the row menus, the detail dialog and
 * the receipt checks read. m_gridPurchase records which book the grid's rows came from. That flag,
 * not the radio group, picks the row menu and the detail mode. Database work runs inside
 * RunAction, mostly on the shared DM->QryGov.
 */
#include "sales/USaleMg.h"
#include "ui_USaleMg.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "sales/CashBillEntries.h"
#include "sales/SaleMgFigures.h"
#include "sales/USaleMgDetail.h"
#include "sales/USaleMgQueries.h"
#include "sales/USaleMgSetup.h"
#include "widgets/Edit.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// Global handle to the open window. The constructor sets it, and the destructor clears it only
// while it still points to this instance, so an older window closing does not wipe a newer
// window's pointer.
TFrmSaleMg *FrmSaleMg = nullptr;

namespace {
// Pixel spacing for placeButtons: the exit button sits ExitRightGap from the caption's right edge,
// and each button to its left sits ButtonGap further left of the one before it.
constexpr int ExitRightGap = 6;
constexpr int ButtonGap = 4;

// The shown columns 0 to 24; the hidden ones after them keep no title. The fill records the fields.
constexpr GridColumn ShownColumns[] = {
    {TFrmSaleMg::ColNo, {}, {}, 30},
    {TFrmSaleMg::ColInDate, {}, u"수정일", 80, gvLeft, gvNormal, GridSample::DateTime},
    {TFrmSaleMg::ColSaleGbn, {}, u"유형", 50, gvLeft, gvNormal, u"알선위탁"},
    {TFrmSaleMg::ColOldCarNo, {}, u"차량번호", 80, gvLeft, gvNormal, GridSample::Plate},
    {TFrmSaleMg::ColJesiModelName, {}, u"차명", 100, gvLeft, gvNormal, GridSample::ModelName},
    {TFrmSaleMg::ColYYMM, {}, u"연식", 50, gvLeft, gvNormal, GridSample::Year},
    {TFrmSaleMg::ColAutoGbn, {}, u"미션", 60},
    {TFrmSaleMg::ColGas, {}, u"연료", 50, gvLeft, gvNormal, GridSample::Fuel},
    {TFrmSaleMg::ColState, {}, u"상태", 50},
    {TFrmSaleMg::ColMeipDay, {}, u"매입일", 80, gvCenter, gvDate},
    {TFrmSaleMg::ColMeipEmpName, {}, u"매입사원", 70, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmSaleMg::ColSaleName, {}, u"전소유자", 80, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmSaleMg::ColMeipAmt, {}, u"매입금액", 80, gvRight, gvInt},
    {TFrmSaleMg::ColSaleCommi, {}, u"매도수수료", 80, gvRight, gvInt},
    {TFrmSaleMg::ColOldOldCarNo, {}, u"매입전차량번호", 100, gvLeft, gvNormal, GridSample::Plate},
    {TFrmSaleMg::ColSaleDay, {}, u"판매일", 80, gvCenter, gvDate},
    {TFrmSaleMg::ColSaleShopName, {}, u"판매사원상사", 100},
    {TFrmSaleMg::ColSaleEmpName, {}, u"판매사원", 70, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmSaleMg::ColBuyName, {}, u"매수인", 80, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmSaleMg::ColSaleAmt, {}, u"판매금액", 80, gvRight, gvInt},
    {TFrmSaleMg::ColBuyCommi, {}, u"매수수수료", 80, gvRight, gvInt},
    {TFrmSaleMg::ColNewCarNo, {}, u"판매후차량번호", 100, gvLeft, gvNormal, GridSample::Plate},
    {TFrmSaleMg::ColSyncDay, {}, u"SYNC날짜", 80, gvCenter, gvDate},
    {TFrmSaleMg::ColBaseNo, {}, u"대장번호", 80, gvLeft, gvNormal, GridSample::RecordNo},
    {TFrmSaleMg::ColSyncNo, {}, u"SYNCNO", 100, gvRight},
};
// Build-time check of ShownColumns against ColFirstHidden through GridColumnsCover, so a mismatch
// stops compilation instead of showing up at run time.
static_assert(GridColumnsCover(ShownColumns, TFrmSaleMg::ColFirstHidden));

// A ledger-row amount of the cash-receipt checks: empty counts as 0.
qint64 amountOf(const SqlQuery &row, const char *name)
{
    // WonValue turns the field text into a whole amount; the N17 and N18 checks compare it with 0
    // to find an amount that was never entered.
    return WonValue(row.str(QLatin1String(name)));
}
} // namespace

// The three popup menus are parented to the window. PmPrt opens from the print button, while
// PmSale and PmMeip are the row menus of the sales and purchase books.
TFrmSaleMg::TFrmSaleMg(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmSaleMg), PmPrt(new QMenu(this)), PmSale(new QMenu(this)),
      PmMeip(new QMenu(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSaleMg"));
    FrmSaleMg = this;

    // Fills the 78-entry column table from ShownColumns; the entries from ColFirstHidden on have
    // no title and hold fields that are read by name.
    SetGridColumns(gSaleMgColumns, ShownColumns);
    InitGridColumns(ui->SGMaster, gSaleMgColumns, ColumnCount);
    ClearGridToOneRow(ui->SGMaster);
    ui->SGMaster->setTag(1);
    // Custom draw hook so that SGMasterDrawCell can paint the highlight of the current row.
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });

    const int year = Clock::today().year();
    // Years run from the current one down to 2013, so index 0, selected below, is the current
    // year; in 2025, for example, the list reads 2025, 2024, …, 2013.
    for (int y = year; y >= 2013; --y)
        ui->YYYY->addItem(QString::number(y));
    ui->YYYY->setCurrentIndex(0);
    for (int m = 1; m <= 12; ++m) {
        // Zero-padded two-digit months such as 01 and 12. Both month boxes start unselected, and
        // BtnSYNCClick then reads an empty start as 01 and an empty end as 12.
        const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        ui->StrMonth->addItem(month);
        ui->EndMonth->addItem(month);
    }
    ui->StrMonth->setCurrentIndex(-1);
    ui->EndMonth->setCurrentIndex(-1);
    // Index 0 is the sales book, since PurchaseBook tests for index 1. Both groups are set before
    // their signals are connected below, so no search runs during construction.
    ui->RGSaleGbn->setItemIndex(0);
    ui->RGSeekGbn->setItemIndex(0);
    // The search-kind choice only applies to the purchase book; RGSaleGbnClick shows it when that
    // book is picked.
    ui->RGSeekGbn->setVisible(false);
    ui->SeekCount->setText(QStringLiteral("0"));
    ui->BtnJoin->setVisible(false);

    buildMenus();
    // Also called whenever the caption panel resizes, which keeps the buttons right-aligned.
    placeButtons();

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, [this] { BtnSeekClick(); });
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmSaleMg::BtnCancelClick);
    ConnectAction(ui->BtnSYNC, &QPushButton::clicked, this, &TFrmSaleMg::BtnSYNCClick);
    ConnectAction(ui->BtnSetup, &QPushButton::clicked, this, &TFrmSaleMg::BtnSetupClick);
    ConnectAction(ui->BtnCashBill, &QPushButton::clicked, this,
                  [this] { BtnCashBillClick(CashBillSender::BtnCashBill); });
    ConnectAction(ui->CashBillSeek, &QPushButton::clicked, this, &TFrmSaleMg::CashBillSeekClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSaleMg::BtnExitClick);
    ConnectAction(ui->BtnPrt, &QPushButton::clicked, this, [this] { PmPrt->popup(QCursor::pos()); });
    ConnectAction(ui->RGSaleGbn, &RadioGroup::itemIndexChanged, this, [this](int) { RGSaleGbnClick(); });
    ConnectAction(ui->RGSeekGbn, &RadioGroup::itemIndexChanged, this, [this](int) { RGSeekGbnClick(); });
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this,
                  [this](int, int) { SGMasterDblClick(); });
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this,
                  [this](int, int row) { SetCurrentRow(row); });
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) { SetCurrentRow(row); });
    ConnectAction(ui->SGMaster, &StringGrid::cellRightClicked, this, &TFrmSaleMg::SGMasterRightClick);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmSaleMg::placeButtons);
}

TFrmSaleMg::~TFrmSaleMg()
{
    if (FrmSaleMg == this)
        FrmSaleMg = nullptr;
}

// Adds a text item and gives it an object name, returning the action so the caller can connect it.
QAction *TFrmSaleMg::addAction(QMenu *menu, const char *name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void TFrmSaleMg::buildMenus()
{
    PmPrt->setObjectName(QStringLiteral("PmPrt"));
    PmSale->setObjectName(QStringLiteral("PmSale"));
    PmMeip->setObjectName(QStringLiteral("PmMeip"));
    ConnectAction(addAction(PmPrt, "N1", QStringLiteral("조회리스트")), &QAction::triggered, this,
                  &TFrmSaleMg::N1Click);
    ConnectAction(addAction(PmPrt, "N2", QStringLiteral("매입대장")), &QAction::triggered, this,
                  &TFrmSaleMg::N2Click);
    QMenu *n3 = PmPrt->addMenu(QStringLiteral("매출대장"));
    n3->setObjectName(QStringLiteral("N3"));
    ConnectAction(addAction(n3, "N4", QStringLiteral("매입판매")), &QAction::triggered, this,
                  &TFrmSaleMg::N4Click);
    ConnectAction(addAction(n3, "N5", QStringLiteral("알선위탁")), &QAction::triggered, this,
                  &TFrmSaleMg::N5Click);
    QMenu *n6 = PmPrt->addMenu(QStringLiteral("원천신고대장"));
    n6->setObjectName(QStringLiteral("N6"));
    // The three withholding items differ only in the parts they pass, so one table creates them;
    // each lambda keeps its own copy of parts.
    const struct
    {
        const char *name;
        const char *text;
        WithholdingParts parts;
    } withholdings[] = {{"N7", "전체", WithholdingBoth},
                        {"N8", "매입차주", WithholdingOwner},
                        {"N9", "판매사원", WithholdingSeller}};
    for (const auto &w : withholdings)
        ConnectAction(addAction(n6, w.name, QString::fromUtf8(w.text)), &QAction::triggered, this,
                      [this, parts = w.parts] { N7Click(parts); });
    // The same table pattern for the settlement sheets, all of which go to N12Click with their
    // sheet kind.
    const struct
    {
        const char *name;
        const char *text;
        SettlementSheet sheet;
    } sheets[] = {{"N12", "판매내역(상세)", SettlementSheet::Shop},
                  {"N14", "차주내역서", SettlementSheet::Meip},
                  {"N15", "판매자내역서", SettlementSheet::Sale}};
    for (const auto &s : sheets)
        ConnectAction(addAction(PmSale, s.name, QString::fromUtf8(s.text)), &QAction::triggered, this,
                      [this, sheet = s.sheet] { N12Click(sheet); });
    PmSale->addSeparator();
    // The receipt actions are kept in members so that RowMenu can show or hide N18 for each row.
    m_n17 = addAction(PmSale, "N17", QStringLiteral("매수인현금영수증발급"));
    ConnectAction(m_n17, &QAction::triggered, this, &TFrmSaleMg::N17Click);
    m_n18 = addAction(PmSale, "N18", QStringLiteral("매도인현금영수증발급"));
    ConnectAction(m_n18, &QAction::triggered, this, &TFrmSaleMg::N18Click);
    PmSale->addSeparator();
    // N21 hides a row from the sales book and N23 from the purchase book; both use HideRow with
    // the book flag.
    ConnectAction(addAction(PmSale, "N21", QStringLiteral("삭제(복구불가능)")), &QAction::triggered, this,
                  [this] { HideRow(false); });
    ConnectAction(addAction(PmMeip, "N23", QStringLiteral("삭제(매입금액수정)")), &QAction::triggered, this,
                  [this] { HideRow(true); });
}

void TFrmSaleMg::placeButtons()
{
    // Lays the buttons out right to left, each placed relative to the one moved just before it, so
    // the order of these moves matters. With a caption 800 wide and buttons 75 wide: BtnExit x =
    // 800−6−75 = 719, BtnSetup = 719−4−75 = 640, BtnCashBill = 561, CashBillSeek = 482. The y
    // positions stay as designed.
    const int width = ui->PCaption->width();
    ui->BtnExit->move(width - ExitRightGap - ui->BtnExit->width(), ui->BtnExit->y());
    ui->BtnSetup->move(ui->BtnExit->x() - ButtonGap - ui->BtnSetup->width(), ui->BtnSetup->y());
    ui->BtnCashBill->move(ui->BtnSetup->x() - ButtonGap - ui->BtnCashBill->width(), ui->BtnCashBill->y());
    ui->CashBillSeek->move(ui->BtnCashBill->x() - ButtonGap - ui->CashBillSeek->width(),
                           ui->CashBillSeek->y());
}

bool TFrmSaleMg::PurchaseBook() const
{
    return ui->RGSaleGbn->itemIndex() == 1;
}

StringGrid *TFrmSaleMg::SGMaster() const
{
    return ui->SGMaster;
}

void TFrmSaleMg::SetCurrentRow(int row)
{
    // Row 0 is the header, so values below 1 are rejected; picking the current row again skips a
    // repaint.
    if (row < 1 || row == gSaleMgRow)
        return;
    gSaleMgRow = row;
    // Repaints so that SGMasterDrawCell moves the highlight to the new row.
    ui->SGMaster->invalidate();
}

QString TFrmSaleMg::RowValue(const QString &fieldName) const
{
    // Looks the field up by name in the column table, which also covers the hidden fields after
    // ColFirstHidden. A result of 0 or less gives an empty string, so column 0, the row number,
    // can't be read this way.
    const int col = FindGridColumn(gSaleMgColumns, fieldName);
    return col > 0 ? ui->SGMaster->cells(col, gSaleMgRow) : QString();
}

bool TFrmSaleMg::listEmpty() const
{
    // Emptiness is judged by a blank 수정일 cell in row 1, not by the grid's row count.
    return ui->SGMaster->cells(ColInDate, 1).isEmpty();
}

SaleMgFilter TFrmSaleMg::Filter() const
{
    SaleMgFilter f;
    f.year = ui->YYYY->currentText().trimmed();
    f.strMonth = ui->StrMonth->currentText().trimmed();
    f.endMonth = ui->EndMonth->currentText().trimmed();
    // The main window's search-panel plate (not this window's own "전차번호").
    f.panelCarNo = MainSearch().oldCarNo;
    f.oldCarNo = ui->OldCarNo->text().trimmed();
    f.oldSaleName = ui->Old_SaleName->text().trimmed();
    f.meipEmpName = ui->MeipEmpName->text().trimmed();
    f.newCarNo = ui->NewCarNo->text().trimmed();
    f.buyName = ui->BuyName->text().trimmed();
    f.saleEmpName = ui->SaleEmpName->text().trimmed();
    // An unselected group reports -1, and qMax turns that into 0, the first kind.
    f.seekGbn = qMax(0, ui->RGSeekGbn->itemIndex());
    return f;
}

void TFrmSaleMg::BtnSeekClick()
{
    if (ui->YYYY->currentText().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("조회 년도를 선택해 주세요"), 4);
        ui->YYYY->setFocus();
        return;
    }
    ClearGridToOneRow(ui->SGMaster);
    ui->SeekCount->setText(QStringLiteral("0"));
    const bool purchase = PurchaseBook();
    // The book is recorded before the query runs, so if the query fails, the now-empty grid is
    // still tagged with the book that was asked for.
    m_gridPurchase = purchase;
    RunAction(this, [&] {
        BusyCursor busy;
        // Shared query object, also used by the ledger exports; the builder resets it before this
        // search.
        SqlQuery &q = DM->QryGov;
        BuildSaleMgSearch(q, purchase, dealer().shopNo, Filter());
        // Data starts at grid row 1, below the header, and the column table maps the fields to
        // columns.
        FillGridFromDataSet(ui->SGMaster, q, 1, gSaleMgColumns);
        ui->SeekCount->setText(QString::number(q.recordCount()));
    });
    // The current row is reset to the grid's cursor row, never below 1, whether or not the search
    // succeeded.
    gSaleMgRow = qMax(1, ui->SGMaster->row());
    ui->SGMaster->invalidate();
}

void TFrmSaleMg::BtnCancelClick()
{
    ClearFormInputs(this, 1, 100);
    gSaleMgRow = 1;
}

void TFrmSaleMg::RGSaleGbnClick()
{
    const bool purchase = PurchaseBook();
    ui->RGSeekGbn->setVisible(purchase);
    // Rows from the other book would bring up the wrong row menu and detail mode. The grid is
    // therefore cleared when the chosen book differs from the book its rows came from, and the
    // highlight goes back to row 1.
    if (purchase != m_gridPurchase) {
        ClearGridToOneRow(ui->SGMaster);
        m_gridPurchase = purchase;
        gSaleMgRow = 1;
    }
}

void TFrmSaleMg::RGSeekGbnClick()
{
    // The group is visible only in the purchase book, so changing it re-runs the search only
    // there.
    if (ui->RGSeekGbn->isVisible())
        BtnSeekClick();
}

void TFrmSaleMg::BtnSYNCClick()
{
    const QString year = ui->YYYY->currentText().trimmed();
    if (year.isEmpty()) {
        StyledShowMessage(QStringLiteral("싱크할 년도를 선택해주세요.."), 4);
        ui->YYYY->setFocus();
        return;
    }
    // book appears in the confirmation question and is also passed to SyncSaleManager as the
    // target book name.
    const QString book = PurchaseBook() ? QStringLiteral("매입") : QStringLiteral("판매");
    if (!AskConfirm(QStringLiteral("SYNC확인"), QStringLiteral("대장관리 차량을 ") + book +
                                                    QStringLiteral("관리대장으로 싱크 하겠습니까?")))
        return;
    const QString start = ui->StrMonth->currentText().trimmed();
    const QString end = ui->EndMonth->currentText().trimmed();
    qint64 count = 0;
    const bool ok = RunAction(
        this,
        [&] {
            BusyCursor busy;
            // Missing months widen the range to the edge of the year. With year 2024, no start
            // month and end month 06, the range is 202401 to 202406.
            count = SyncSaleManager(DM->QryGov, dealer().shopNo, dealer().shopName,
                                    year + (start.isEmpty() ? QStringLiteral("01") : start),
                                    year + (end.isEmpty() ? QStringLiteral("12") : end), book);
        },
        QStringLiteral("싱크에 실패 하였습니다. 잠시후 다시 시도해 주세요.."));
    if (!ok)
        return;
    // Only a positive count re-runs the search, so that the synced rows appear in the grid.
    if (count > 0) {
        StyledShowMessage(QStringLiteral("차량내역이 ") + QString::number(count) +
                              QStringLiteral("건이 싱크되었습니다.."),
                          4);
        BtnSeekClick();
    } else {
        StyledShowMessage(QStringLiteral("SYNC차량이 존재하지 않습니다."), 4);
    }
}

void TFrmSaleMg::HideRow(bool purchase)
{
    if (listEmpty())
        return;
    const QString book = purchase ? QStringLiteral("매입대장") : QStringLiteral("판매대장");
    if (!AskConfirm(
            QStringLiteral("삭제 확인"),
            book + QStringLiteral("애서 차량을 삭제하시겠습니까?<br/>삭제후에는 제시매도 대장에서 다시 SYNC "
                                  "하시기 바랍니다.")))
        return;
    // The row is identified by its SyncNo together with the dealer's shop number.
    const QString syncNo = RowValue(QStringLiteral("SyncNo"));
    const bool ok = RunAction(
        this,
        [&] {
            // A fresh query on the FDGov connection is used, so the shared QryGov is left as it
            // was.
            SqlQuery q(&DM->FDGov);
            HideSaleManagerRow(q, dealer().shopNo, syncNo);
        },
        QStringLiteral("삭제에 실패하였습니다..잠시 후 다시시도해주세요.."));
    if (!ok)
        return;
    // book.left(2) shortens 매입대장 or 판매대장 to 매입 or 판매 for the message.
    StyledShowMessage(
        QStringLiteral("삭제 되었습니다..") + book.left(2) + QStringLiteral("대장을 확인해주세요.."), 4);
    BtnSeekClick();
}

void TFrmSaleMg::N1Click()
{
    if (listEmpty()) {
        StyledShowMessage(QStringLiteral("조회내역이 없습니다. 조회후 확인해주세요.."), 4);
        return;
    }
    QString error;
    // An export that fails without an error text stays silent; a message is shown only when the
    // error text is not empty.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmSaleMg::exportLedger(const QString &title, const std::function<void(SqlQuery &)> &build)
{
    // The same year requirement as the search. The builder uses the filter that the caller read
    // beforehand.
    if (ui->YYYY->currentText().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("조회 년도를 선택해 주세요"), 4);
        ui->YYYY->setFocus();
        return;
    }
    RunAction(this, [&] {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        build(q);
        // An empty result ends the export with no message.
        q.open();
        if (q.isEmpty())
            return;
        QString error;
        if (!ExportDataSetToSheetMasked(title, q, QStringLiteral("Y"), gOfficeKind, &error) &&
            !error.isEmpty()) {
            // The busy cursor is restored before the message, so it does not stay up over the
            // message box.
            busy.restore();
            StyledShowMessage(MessageValue(error), 4);
        }
    });
}

void TFrmSaleMg::N2Click()
{
    const SaleMgFilter f = Filter();
    exportLedger(QStringLiteral("매입대장"),
                 [&](SqlQuery &q) { BuildPurchaseLedger(q, dealer().shopNo, f); });
}

void TFrmSaleMg::N4Click()
{
    const SaleMgFilter f = Filter();
    exportLedger(QStringLiteral("매출대장(매입판매)"),
                 [&](SqlQuery &q) { BuildOwnSalesLedger(q, dealer().shopNo, f); });
}

void TFrmSaleMg::N5Click()
{
    const SaleMgFilter f = Filter();
    exportLedger(QStringLiteral("매출대장(알선위탁)"),
                 [&](SqlQuery &q) { BuildBrokeredLedger(q, dealer().shopNo, f); });
}

void TFrmSaleMg::N7Click(WithholdingParts parts)
{
    // The withholding ledger checks that an end month is chosen, not the year, before it queries.
    if (ui->EndMonth->currentText().trimmed().isEmpty()) {
        StyledShowMessage(
            QStringLiteral("조회 종료일을 선택 하셔야 조회 가능 합니다!\r\r조회 종료일을 선택해 주세요!\r"),
            4);
        ui->EndMonth->setFocus();
        return;
    }
    const SaleMgFilter f = Filter();
    RunAction(this, [&] {
        BusyCursor busy;
        SqlQuery &q = DM->QryGov;
        BuildWithholdingLedger(q, dealer().shopNo, f, parts);
        q.open();
        // Restored before both outcomes, so either message appears with the normal cursor.
        busy.restore();
        // Unlike the other ledger exports, an empty result here tells the user to run SYNC first.
        if (q.isEmpty()) {
            StyledShowMessage(
                QStringLiteral("판매차량이 존재 하지 않습니다!\r\r먼저SYNC를 실행하시기 바랍니다!\r"), 4);
            return;
        }
        QString error;
        if (!ExportDataSetToSheetMasked(QStringLiteral("원천신고대장"), q, QStringLiteral("Y"), gOfficeKind,
                                        &error) &&
            !error.isEmpty())
            StyledShowMessage(MessageValue(error), 4);
    });
}

void TFrmSaleMg::N12Click(SettlementSheet sheet)
{
    // Settlement sheets belong to the sales book, so an empty list or a purchase-book grid does
    // nothing.
    if (listEmpty() || m_gridPurchase)
        return;
    const QString syncNo = RowValue(QStringLiteral("SyncNo"));
    RunAction(this, [&] {
        SqlQuery &q = DM->QryGov_Tmp;
        BuildSaleMgSheet(q, dealer().shopNo, syncNo);
        q.open();
        const QString reportName = sheet == SettlementSheet::Shop   ? QStringLiteral("RepShop")
                                   : sheet == SettlementSheet::Meip ? QStringLiteral("RepMeip")
                                                                    : QStringLiteral("RepSale");
        Report report(Report::resourcePath(reportName));
        QHash<QString, QString> row;
        // Each field of the sheet query is stored in row and, when the report has an object of
        // that name, written to it through SheetColumnText. With no result row every value is
        // blank, and the sheet still previews.
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QString column = q.fieldNames().at(i);
            const QString value = q.isEmpty() ? QString() : q.value(i).toString();
            row.insert(column, value);
            if (ReportObject *object = report.findObject(column))
                object->setText(SheetColumnText(column, value));
        }
        // SheetFigures derives the computed amounts from the raw row. They are written after the
        // fields, so a figure whose key matches a field name overwrites that field's text.
        const QHash<QString, QString> figures = SheetFigures(sheet, row);
        for (auto it = figures.begin(); it != figures.end(); ++it)
            if (ReportObject *object = report.findObject(it.key()))
                object->setText(it.value());
        // An optional NowDate object shows the current time in yyyy-MM-dd HH:mm:ss form.
        if (ReportObject *now = report.findObject(QStringLiteral("NowDate")))
            now->setText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The preview offers no printer switch and uses the default printer.
        report.setPrinterChangeButton(false);
        report.selectDefaultPrinter();
        QString error;
        if (!report.preview(this, &error) && !error.isEmpty())
            StyledShowMessage(MessageValue(error), 4);
    });
}

void TFrmSaleMg::N17Click()
{
    if (listEmpty())
        return;
    const QString syncNo = RowValue(QStringLiteral("SyncNo"));
    // Brokered deals (알선위탁) are checked on the buyer's commission, and other deals on the sale
    // amount.
    const bool brokered = RowValue(QStringLiteral("SaleGbn")) == QStringLiteral("알선위탁");
    bool go = false;
    RunAction(this, [&] {
        SqlQuery q(&DM->FDGov);
        q.setSql(QStringLiteral(
            "SELECT BuyCommi, BuyCashYN, SaleAmt FROM TBL_JH_Sale_Manager WHERE SyncNo = :SyncNo "
            "AND ShopNo = :ShopNo"));
        q.bind(QStringLiteral("SyncNo"), syncNo);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        // With no ledger row for this SyncNo and shop, go stays false, so nothing opens and no
        // message is shown.
        if (q.isEmpty())
            return;
        // A BuyCashYN of "Y" marks a buyer receipt as already issued; that receipt must be
        // cancelled before another is issued.
        const bool issued = q.str(QStringLiteral("BuyCashYN")) == QLatin1String("Y");
        if (!brokered) {
            if (amountOf(q, "SaleAmt") == 0)
                StyledShowMessage(QStringLiteral("판매 금액이 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
            else if (issued)
                StyledShowMessage(
                    QStringLiteral("차량 판매금액을 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 "
                                   "내역 취소 후 발급해 주세요.."),
                    4);
            else
                go = true;
        } else if (amountOf(q, "BuyCommi") == 0) {
            StyledShowMessage(QStringLiteral("매수인 수수료가 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
        } else if (issued) {
            StyledShowMessage(
                QStringLiteral("매수인 수수료를 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 내역 "
                               "취소 후 발급해 주세요.."),
                4);
        } else {
            go = true;
        }
    });
    // The receipt dialog opens only when the checks have set go, after RunAction has returned.
    if (go)
        BtnCashBillClick(CashBillSender::N17);
}

void TFrmSaleMg::N18Click()
{
    // Seller receipts exist only for brokered rows, which matches RowMenu hiding N18 for other
    // rows.
    if (listEmpty() || RowValue(QStringLiteral("SaleGbn")) != QStringLiteral("알선위탁"))
        return;
    const QString syncNo = RowValue(QStringLiteral("SyncNo"));
    bool go = false;
    RunAction(this, [&] {
        SqlQuery q(&DM->FDGov);
        q.setSql(
            QStringLiteral("SELECT SaleCommi, SaleCashYN FROM TBL_JH_Sale_Manager WHERE SyncNo = :SyncNo AND "
                           "ShopNo = :ShopNo"));
        q.bind(QStringLiteral("SyncNo"), syncNo);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        if (q.isEmpty())
            return;
        // The same checks as N17's brokered branch, applied to the seller's commission and
        // SaleCashYN.
        if (amountOf(q, "SaleCommi") == 0)
            StyledShowMessage(QStringLiteral("매도인 수수료가 입력 되지 않았습니다..\r\r확인해주세요.."), 4);
        else if (q.str(QStringLiteral("SaleCashYN")) == QLatin1String("Y"))
            StyledShowMessage(
                QStringLiteral("매도인 수수료를 현금영수증을 이미 발행 하였습니다..\r\r현금영수증 내역 "
                               "취소 후 발급해 주세요.."),
                4);
        else
            go = true;
    });
    if (go)
        BtnCashBillClick(CashBillSender::N18);
}

void TFrmSaleMg::BtnCashBillClick(CashBillSender kind)
{
    IssueCashBillFromLedger(this, kind);
}

// The leading :: selects the free function of the same name; without it, the name would find this
// member.
void TFrmSaleMg::CashBillSeekClick()
{
    ::CashBillSeekClick(this, dealer());
}

void TFrmSaleMg::BtnSetupClick()
{
    // Runs the setup dialog modally as a local object, which is destroyed when exec returns.
    TFrmSaleMgSetup setup(dealer(), this);
    setup.exec();
}

void TFrmSaleMg::BtnExitClick()
{
    close();
}

void TFrmSaleMg::SGMasterDblClick()
{
    // The current row is taken from the grid's cursor, never below 1, before the empty check.
    gSaleMgRow = qMax(1, ui->SGMaster->row());
    if (listEmpty())
        return;
    // The detail opens in the mode of the book the rows came from (m_gridPurchase), not the
    // current radio choice, and it is shown only if Fill succeeds.
    TFrmSaleMgDetail detail(this, m_gridPurchase, RowValue(QStringLiteral("SyncNo")));
    if (detail.Fill())
        detail.exec();
}

QMenu *TFrmSaleMg::RowMenu()
{
    if (listEmpty())
        return nullptr;
    if (m_gridPurchase)
        return PmMeip;
    // N18's visibility is set for the current row before the menu is returned.
    if (m_n18)
        m_n18->setVisible(RowValue(QStringLiteral("SaleGbn")) == QStringLiteral("알선위탁"));
    return PmSale;
}

void TFrmSaleMg::SGMasterRightClick(int, int row)
{
    // The clicked row is selected first, so RowMenu and the chosen action read that row.
    SetCurrentRow(row);
    if (QMenu *menu = RowMenu())
        menu->popup(QCursor::pos());
}

void TFrmSaleMg::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    if (QPainter *canvas = ui->SGMaster->canvas()) {
        // Sets a light yellow brush for the current row and white for the others before the shared
        // cell drawing. Since gSaleMgRow is never below 1, the header row never gets the
        // highlight.
        canvas->setBrush(row == gSaleMgRow ? QColor(0xFF, 0xFF, 0xE1) : QColor(Qt::white));
        canvas->setPen(Qt::black);
    }
    DrawGridCell(ui->SGMaster, col, row, rect, state, gSaleMgColumns);
}
