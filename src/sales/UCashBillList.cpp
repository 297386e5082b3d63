/*
 * Lists the dealer's cash receipts that the service returns for a period and acts on the chosen
 * one. BtnSeekClick is the one path for every search and page change: it validates the period,
 * works out the page and page size, calls searchReceipts and shownReceipts, marks rows the local
 * log shows revoked and fills the grid. The right-click menu prints, revokes through the service
 * after reserving a new key in the log, or opens TFrmCashBillSend for a cancelling receipt, and
 * both changes end with a fresh search. The service client is made on construction and made again
 * by searchReceipts when that failed.
 */
#include "sales/UCashBillList.h"
#include "ui_UCashBillList.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "lib/GridRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "sales/UCashBillSend.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QUrl>

// Filled from ReceiptColumns on construction and on every show, before InitGridColumns reads it.
std::array<TGridValue, 13> gCashBillListColumns;

namespace {
// Shown for a row without a management key, followed by what cannot be done.
const QString kNotOurs = QStringLiteral("Dalvesta에서 발행한내역이 아닙니다..\r\r");
const QString kNoRows = QStringLiteral("조회 내역이 없습니다.");

using enum TFrmCashBillList::Col;

// The receipts' columns: the reply's field each shows (some as a text of it), title, width,
// alignment, format.
constexpr GridColumn ReceiptColumns[] = {
    {cNo, {}, {}, 10},
    {cMgKey, u"mgtKey", u"MgKey", 0},
    {cUsage, u"tradeUsage", u"구분", 50, gvLeft, gvNormal, u"소득공제용"},
    {cTradeDate, u"tradeDate", u"거래일자", 80, gvCenter, gvDate},
    {cSendDate, u"ntssendDT", u"전송일자", 80, gvCenter, gvDate},
    {cItem, u"itemName", u"상품명", 100},
    {cIdentity, u"identityNum", u"식별번호", 120},
    {cTaxation, u"taxationType", u"과세구분", 60},
    {cTotal, u"totalAmount", u"거래금액", 100, gvRight, gvInt},
    {cDocType, u"tradeType", u"문서형태", 60},
    {cState, u"stateCode", u"상태", 70},
    {cConfirmNum, u"confirmNum", u"원본승인번호", 0},
    {cOrgTradeDate, u"tradeDate", u"원본거래일자", 0},
};
// Compile-time check with GridColumnsCover that the table agrees with cColumnCount.
static_assert(GridColumnsCover(ReceiptColumns, cColumnCount));

// Opens the dealer's log row of the key that terms (:MgKey, :ShopNo, the order) pick.
void openLogRow(SqlQuery &q, const QString &shopNo, const QString &key, const QString &terms)
{
    // The query object is reused across lookups, so its previous SQL goes first.
    q.reset();
    q.addSql(QStringLiteral("SELECT * FROM TBL_JH_CashBillSend_Log WHERE ") + terms);
    // Both parameters are bound every time, so the terms text must use :MgKey and :ShopNo; both
    // callers do.
    q.bind(QStringLiteral("MgKey"), key);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
}

void fillColumns()
{
    SetGridColumns(gCashBillListColumns, ReceiptColumns);
}

int pageNumberOf(const QPushButton *b)
{
    bool ok = false;
    // A hidden button's text, or any non-number, counts as page 1.
    const int n = b->text().toInt(&ok);
    return ok ? n : 1;
}

// The search period, both days entered and valid and within a year; says which is missing.
bool periodEntered(Ui::TFrmCashBillList &ui, QString *startOut, QString *endOut)
{
    const QString start = GetControlValue(ui.StartDay);
    const QString end = GetControlValue(ui.EndDay);
    // Focus goes to the start day when it is empty, else to the end day.
    if (start.isEmpty() || end.isEmpty()) {
        StyledShowMessage(QStringLiteral("거래 시작일 또는 종료일자를 입력해 주세요.."), 4);
        (start.isEmpty() ? ui.StartDay : ui.EndDay)->setFocus();
        return false;
    }
    const QDate startDate = QDate::fromString(start, QStringLiteral("yyyyMMdd"));
    const QDate endDate = QDate::fromString(end, QStringLiteral("yyyyMMdd"));
    // Dates are parsed as yyyyMMdd; the focus goes to the start day when it is invalid, else to
    // the end day.
    if (!startDate.isValid() || !endDate.isValid()) {
        StyledShowMessage(QStringLiteral("거래 시작일 또는 종료일자를 입력해 주세요.."), 4);
        (startDate.isValid() ? ui.EndDay : ui.StartDay)->setFocus();
        return false;
    }
    if (!PeriodWithinYear(startDate, endDate)) {
        StyledShowMessage(QStringLiteral("검색기간은 1년이내로 입력해주시기 바랍니다."), 4);
        ui.StartDay->setFocus();
        return false;
    }
    *startOut = start;
    *endOut = end;
    return true;
}

// The page a page button asks for: the first, the ten before or after, the last or its own.
int requestedPage(const Ui::TFrmCashBillList &ui, const std::array<QPushButton *, 10> &P, QObject *sender)
{
    // BtnSeek, BtnPgFirst and any unknown sender ask for page 1.
    int page = 1;
    const int shown = pageNumberOf(P[0]);
    // shown is the first page of the block on the buttons: with 21 shown, Prev gives 11 and Next
    // gives 31; with 1 shown, Prev gives -9, which the final max lifts to 1.
    if (sender == ui.BtnPrev)
        page = (shown - 1) / 10 * 10 - 9;
    else if (sender == ui.BtnNext)
        page = (shown - 1) / 10 * 10 + 11;
    else if (sender == ui.BtnPgEnd)
        page = ui.TotalPageCnt->text().toInt() > 0 ? ui.TotalPageCnt->text().toInt() : 1;
    else if (auto *b = qobject_cast<QPushButton *>(sender);
             b && std::find(std::begin(P), std::end(P), b) != std::end(P))
        page = pageNumberOf(b);
    return std::max(page, 1);
}

// The numbered buttons of the ten pages around the current one, the current in red.
void showPageButtons(Ui::TFrmCashBillList &ui, const std::array<QPushButton *, 10> &P, int page,
                     int pageCount)
{
    // d is the page before the block's first: page 23 gives d 20, and with 25 pages k is 5, so
    // buttons show 21 to 25 and the other five hide; a page count at or below d hides them all.
    const int d = (page - 1) / 10 * 10;
    const int k = std::min(10, pageCount - d);
    for (int i = 0; i < 10; ++i) {
        QPushButton *b = P[i];
        if (i < k) {
            b->setText(QString::number(d + i + 1));
            // Buttons sit 30 pixels apart from x 1, in the order they show.
            b->move(30 * (i + 1) - 29, 0);
            b->setVisible(true);
            const bool current = d + i + 1 == page;
            QPalette pal = b->palette();
            pal.setColor(QPalette::ButtonText, current ? Qt::red : Qt::black);
            b->setPalette(pal);
            // The current page is red and disabled, so it cannot be clicked again.
            b->setEnabled(!current);
        } else {
            b->setVisible(false);
        }
    }
    // First and Prev are enabled only from the second block on, Next and End only while pages
    // remain past this block.
    ui.BtnPgFirst->setEnabled(page > 10);
    ui.BtnPrev->setEnabled(page > 10);
    ui.BtnNext->setEnabled(d + 10 < pageCount);
    ui.BtnPgEnd->setEnabled(d + 10 < pageCount);
}

// One grid row per receipt; a receipt the log shows revoked reads so.
void fillRows(StringGrid *grid, const QList<TCashbillInfo> &rows, const QSet<QString> &revoked)
{
    grid->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const TCashbillInfo &i = rows.at(r);
        const int row = r + 1;
        grid->setCells(cNo, row, QString::number(row));
        grid->setCells(cMgKey, row, i.mgtKey);
        grid->setCells(cUsage, row, i.tradeUsage);
        grid->setCells(cTradeDate, row, i.tradeDate);
        grid->setCells(cSendDate, row, i.ntssendDT);
        grid->setCells(cItem, row, i.itemName);
        grid->setCells(cIdentity, row, i.identityNum);
        grid->setCells(cTaxation, row, i.taxationType);
        grid->setCells(cTotal, row, i.totalAmount);
        grid->setCells(cDocType, row, CashBillDocType(i.tradeType));
        grid->setCells(
            cState, row,
            CashBillStateText(i.stateCode == 300 && revoked.contains(i.mgtKey) ? 400 : i.stateCode));
        grid->setCells(cConfirmNum, row, i.confirmNum);
        // Repeats the trade date; N1Click reads the original trade date from this column.
        grid->setCells(cOrgTradeDate, row, i.tradeDate);
    }
}

} // namespace

TFrmCashBillList::TFrmCashBillList(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmCashBillList)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCashBillList"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui->PCaption->replaceWindowCaption();
    // The ten numbered page buttons in display order, as requestedPage and showPageButtons index
    // them.
    P = {ui->P1, ui->P2, ui->P3, ui->P4, ui->P5, ui->P6, ui->P7, ui->P8, ui->P9, ui->P10};
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    N74 = PopupMenu->addAction(QStringLiteral("인쇄"));
    N74->setObjectName(QStringLiteral("N74"));
    PopupMenu->addSeparator();
    N1 = PopupMenu->addAction(QStringLiteral("발행취소"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu->addAction(QStringLiteral("취소현금영수증발행"));
    N2->setObjectName(QStringLiteral("N2"));

    // Each search control passes itself as sender, since BtnSeekClick tells a fresh search from
    // paging by it.
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, [this] { BtnSeekClick(ui->BtnSeek); });
    for (QPushButton *b : {ui->BtnPgFirst, ui->BtnPrev, ui->BtnNext, ui->BtnPgEnd})
        ConnectAction(b, &QPushButton::clicked, this, [this, b] { BtnSeekClick(b); });
    for (QPushButton *b : P)
        ConnectAction(b, &QPushButton::clicked, this, [this, b] { BtnSeekClick(b); });
    // Choosing a page size runs a fresh search from page 1.
    ConnectAction(ui->RLine, &QComboBox::activated, this, [this] { BtnSeekClick(ui->BtnSeek); });
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmCashBillList::BtnCancelClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ConnectAction(ui->BtnExcel, &QPushButton::clicked, this, &TFrmCashBillList::BtnExcelClick);
    for (DatePicker *dp : {ui->DPStartDay, ui->DPEndDay})
        dp->setPairedWrites(DatePicker::WriteOnSelect | DatePicker::WriteOnChange);
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) { setCurrentRow(row); });
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this,
                  [this](int, int row) { setCurrentRow(row); });
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, [this](int, int row) {
        setCurrentRow(row);
        N74Click();
    });
    // The menu items' visibility is set for the clicked row before the menu pops up.
    ConnectAction(ui->SGMaster, &StringGrid::cellRightClicked, this, [this](int, int row) {
        SGMasterRightClickCell(row);
        PopupMenu->popup(QCursor::pos());
    });
    ConnectAction(N74, &QAction::triggered, this, &TFrmCashBillList::N74Click);
    ConnectAction(N1, &QAction::triggered, this, &TFrmCashBillList::N1Click);
    ConnectAction(N2, &QAction::triggered, this, &TFrmCashBillList::N2Click);
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        drawCell(col, row, rect, int(state));
    });

    // May be null; searchReceipts tries again, and the menu actions return without a client.
    m_client = NewCashbillClient(dealer());
    const QDate today = Clock::today();
    ui->DPStartDay->setDate(today);
    ui->DPEndDay->setDate(today);
    ui->StartDay->setText(today.toString(QStringLiteral("yyyyMMdd")));
    ui->EndDay->setText(today.toString(QStringLiteral("yyyyMMdd")));
    fillColumns();
    InitGridColumns(ui->SGMaster, gCashBillListColumns, cColumnCount);
    ClearGridToOneRow(ui->SGMaster);
    Controls::centreOnMainWindow(this);
}

StringGrid *TFrmCashBillList::SGGrid() const
{
    return ui->SGMaster;
}

TFrmCashBillList::~TFrmCashBillList() = default;

void TFrmCashBillList::showEvent(QShowEvent *event)
{
    fillColumns();
    InitGridColumns(ui->SGMaster, gCashBillListColumns, cColumnCount);
    QDialog::showEvent(event);
}

void TFrmCashBillList::setCurrentRow(int row)
{
    // Row 0 is the title row and never becomes current; invalidate repaints so the highlight
    // moves.
    if (row < 1)
        return;
    m_row = row;
    ui->SGMaster->invalidate();
}

QString TFrmCashBillList::cell(int col) const
{
    return ui->SGMaster->cells(col, m_row).trimmed();
}

QString TFrmCashBillList::ownKey(const QString &what) const
{
    const QString key = cell(cMgKey);
    // Callers treat the empty key as a reason to stop.
    if (key.isEmpty())
        StyledShowMessage(kNotOurs + what, 4);
    return key;
}

void TFrmCashBillList::drawCell(int col, int row, const QRect &rect, int state)
{
    QPainter *canvas = ui->SGMaster->canvas();
    // The current row takes the tooltip base colour, every other row white.
    canvas->setBrush(row == m_row ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
    QColor font = Qt::black;
    const QString text = ui->SGMaster->cells(col, row);
    // Cancelled state red, issued black, any other state blue.
    if (col == cState)
        font = text == QStringLiteral("발행취소")   ? QColor(Qt::red)
               : text == QStringLiteral("발행완료") ? QColor(Qt::black)
                                                    : QColor(Qt::blue);
    else if (col == cDocType && text == QStringLiteral("취소"))
        font = Qt::red;
    canvas->setPen(font);
    DrawGridCell(ui->SGMaster, col, row, rect, GridDrawState(state), gCashBillListColumns);
}

void TFrmCashBillList::resetPageButtons(bool seek)
{
    // Paging keeps the buttons visible with their numbers, which requestedPage reads from P[0]; a
    // fresh search hides them and clears the page count.
    ClearGridToOneRow(ui->SGMaster);
    for (QPushButton *b : P) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(pal);
        if (seek) {
            b->setEnabled(false);
            b->setVisible(false);
        }
    }
    if (seek)
        ui->TotalPageCnt->clear();
}

std::optional<TCashbillSearchList> TFrmCashBillList::searchReceipts(const QString &start, const QString &end,
                                                                    int page, int perPage)
{
    // Still no client gives nullopt with no message from here.
    if (!m_client) {
        m_client = NewCashbillClient(dealer());
        if (!m_client)
            return std::nullopt;
    }
    // The sent-only box narrows the search to state 304 and document type N; otherwise states 100,
    // 3** and 4** with types N and C.
    const bool sentOnly = ui->CBEnd->isChecked();
    try {
        return m_client->Search(
            CashBillCorpNum(dealer()), QStringLiteral("R"), start, end,
            sentOnly ? QStringList{QStringLiteral("304")}
                     : QStringList{QStringLiteral("100"), QStringLiteral("3**"), QStringLiteral("4**")},
            sentOnly ? QStringList{QStringLiteral("N")}
                     : QStringList{QStringLiteral("N"), QStringLiteral("C")},
            {QStringLiteral("P"), QStringLiteral("C")}, {QStringLiteral("T"), QStringLiteral("N")},
            ui->IdentityNum->text().remove(QLatin1Char('-')), page, perPage, QStringLiteral("D"));
    } catch (const EPopbillException &e) {
        // A service error is shown here and ends the search as nullopt.
        StyledShowMessage(ServiceErrorText(e), 4);
        return std::nullopt;
    }
}

std::optional<QList<TCashbillInfo>> TFrmCashBillList::shownReceipts(const TCashbillSearchList &result,
                                                                    int page, int perPage, bool itemFilter)
{
    QList<TCashbillInfo> rows;
    // With an item name the service was asked for up to 1000 rows, and the name is matched here
    // within that one page; the page bar and page count are left alone.
    if (itemFilter) {
        for (const TCashbillInfo &i : result.list) {
            if (i.itemName.contains(ui->ItemName->text()))
                rows.append(i);
        }
        if (rows.isEmpty()) {
            StyledShowMessage(kNoRows, 4);
            return std::nullopt;
        }
        // The count shown is of the matched rows, not the service total.
        ui->SeekCount->setText(QString::number(rows.size()));
        return rows;
    }
    ui->TotalPageCnt->setText(QString::number(result.pageCount));
    showPageButtons(*ui, P, page, result.pageCount);
    ui->SeekCount->setText(QString::number(result.total));
    // The list is cut to the number of rows CashBillPageRows allows for this page from the total
    // and the page size.
    const int count = CashBillPageRows(result.total, perPage, page, int(result.list.size()));
    return result.list.mid(0, count);
}

void TFrmCashBillList::BtnSeekClick(QObject *sender)
{
    const bool seek = sender == ui->BtnSeek;
    // Reset comes before validation, so a rejected period still leaves an empty grid.
    resetPageButtons(seek);
    QString start;
    QString end;
    if (!periodEntered(*ui, &start, &end))
        return;

    const int page = requestedPage(*ui, P, sender);
    ui->PageNum->setText(QString::number(page));

    const bool itemFilter = !ui->ItemName->text().isEmpty();
    // An item search always asks for 1000 rows; otherwise a size text such as "20줄" gives 20, and
    // an empty or non-positive text gives 10.
    int perPage = 1000;
    if (!itemFilter) {
        QString line = ui->RLine->currentText();
        line.remove(QStringLiteral("줄"));
        perPage = line.toInt() > 0 ? line.toInt() : 10;
    }
    const std::optional<TCashbillSearchList> result = searchReceipts(start, end, page, perPage);
    // Any reply code other than 1 ends the search without a message.
    if (!result || result->code != 1)
        return;
    if (result->total < 1) {
        StyledShowMessage(kNoRows, 4);
        return;
    }
    // Disabled here; showPageButtons in shownReceipts enables them again, which an item search
    // skips.
    for (QPushButton *b : {ui->BtnPgFirst, ui->BtnPrev, ui->BtnNext, ui->BtnPgEnd})
        b->setEnabled(false);
    const std::optional<QList<TCashbillInfo>> rows = shownReceipts(*result, page, perPage, itemFilter);
    if (!rows)
        return;
    // A receipt the log shows revoked reads so, whatever state the service still reports.
    QStringList keys;
    for (const TCashbillInfo &i : *rows)
        keys << i.mgtKey;
    // Only the keys on this page are looked up in the log.
    const QSet<QString> revoked = RevokedReceiptKeys(DM->FDGov, dealer().shopNo, keys);
    fillRows(ui->SGMaster, *rows, revoked);
    // The first data row becomes current so the menu actions have a row.
    setCurrentRow(1);
}

void TFrmCashBillList::BtnCancelClick()
{
    // The page size is emptied with the other criteria; a search without one asks for 10 rows.
    ClearFormInputs(this, 1, 100);
    ClearGridToOneRow(ui->SGMaster);
}

void TFrmCashBillList::BtnExcelClick()
{
    // Nothing to export while the first data row has no key, as after clearing.
    if (ui->SGMaster->cells(cMgKey, 1).trimmed().isEmpty())
        return;
    QString error;
    // A failed export with an empty error text shows nothing.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmCashBillList::SGMasterRightClickCell(int row)
{
    setCurrentRow(row);
    const QString state = cell(cState);
    // Revocation is offered only for issued, non-cancel rows and the cancelling receipt only for
    // sent, non-cancel rows; printing is always offered.
    N1->setVisible(state == QStringLiteral("발행완료") && cell(cDocType) != QStringLiteral("취소"));
    N2->setVisible(state == QStringLiteral("전송완료") && cell(cDocType) != QStringLiteral("취소"));
}

void TFrmCashBillList::N74Click()
{
    const QString key = ownKey(QStringLiteral("인쇄할 수 없습니다."));
    if (key.isEmpty() || !m_client)
        return;
    QString address;
    try {
        address = m_client->GetPrintURL(CashBillCorpNum(dealer()), key, QString());
    } catch (const EPopbillException &e) {
        StyledShowMessage(ServiceErrorText(e), 4);
        return;
    }
    // The service's address is opened only when it parses as an http or https URL.
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        StyledShowMessage(QStringLiteral("인쇄 페이지 주소가 올바르지 않습니다."), 4);
        return;
    }
    Desktop::openUrl(url);
}

void TFrmCashBillList::N1Click()
{
    const QString key = ownKey(QStringLiteral("취소 할 수 없습니다."));
    if (key.isEmpty())
        return;
    // Checked again here, whatever the menu showed.
    if (cell(cDocType) == QStringLiteral("취소")) {
        StyledShowMessage(QStringLiteral("취소 현금영수증은 발행취소할 수 없습니다."), 4);
        return;
    }
    if (cell(cState) != QStringLiteral("발행완료")) {
        StyledShowMessage(QStringLiteral("발행완료 상태의 현금영수증만 발행취소할 수 있습니다."), 4);
        return;
    }
    if (!AskConfirm(QStringLiteral("발행 취소 확인"),
                    MessageValue(cell(cItem)) +
                        QStringLiteral(" 차량 현금영수증을 발행을 취소 하시겠습니까?")))
        return;
    if (!m_client)
        return;
    ReservedKey newKey;
    // The new key is reserved in the log first, and the service call runs under that key.
    if (!RunAction(this, [&] { newKey = ReserveRevokeKey(DM->FDGov, dealer().shopNo, key); }))
        return;
    QString replyMessage;
    const auto revoke = [&] {
        // A full revocation, not a partial one, with SMS on, of the row's confirmation number and
        // original trade date; the amount arguments stay empty.
        return m_client->RevokeRegistIssue(CashBillCorpNum(dealer()), newKey.mgKey, cell(cConfirmNum),
                                           cell(cOrgTradeDate), true, QStringLiteral("발행완료 리스트취소"),
                                           QString(), false, 0, QString(), QString(), QString(), QString(),
                                           QString(), QString());
    };
    // Any result other than CashBillCall::Done ends here; the reply message is kept for the log
    // row.
    if (CreateUnderKey(*m_client, dealer(), newKey, revoke, &replyMessage) != CashBillCall::Done)
        return;
    BusyCursor busy;
    try {
        // Records the revocation under the new key against the original key; on failure the
        // message names the new key, since the service has already taken the revocation.
        SaveRevocation(DM->FDGov, dealer().shopNo, newKey.mgKey, key, replyMessage);
    } catch (const SqlError &e) {
        // The busy cursor is restored before any message box.
        busy.restore();
        StyledShowMessage(NotRecordedText(newKey.mgKey, SqlErrorText(e)), 4);
        return;
    }
    busy.restore();
    StyledShowMessage(QStringLiteral("성공적으로 발행취소되었습니다.."), 4);
    BtnSeekClick(ui->BtnSeek);
}

void TFrmCashBillList::N2Click()
{
    const QString key = ownKey(QStringLiteral("취소 할 수 없습니다."));
    if (key.isEmpty() || !m_client)
        return;
    const QString confirmNum = cell(cConfirmNum);
    const QString tradeDate = cell(cOrgTradeDate);
    SqlQuery &q = DM->QryGov;
    bool fromOwnRow = false;
    // First the newest log row that names this key as its original.
    bool ok = RunAction(this, [&] {
        openLogRow(q, dealer().shopNo, key,
                   QStringLiteral("OldMgKey = :MgKey AND ShopNo = :ShopNo ORDER BY InDate DESC LIMIT 1"));
    });
    if (!ok)
        return;
    if (!q.isEmpty()) {
        // A completed cancel document already exists: the service is asked for its state, states
        // 300 to 304 give the already-issued message, any other state returns with no message, and
        // no second one is issued.
        if (q.str(QStringLiteral("State")) == QStringLiteral("발행 완료") &&
            q.str(QStringLiteral("DocGbn")) == QStringLiteral("취소")) {
            TCashbillInfo info;
            try {
                info = m_client->GetInfo(CashBillCorpNum(dealer()), q.str(QStringLiteral("MgKey")));
            } catch (const EPopbillException &e) {
                StyledShowMessage(ServiceErrorText(e), 4);
                return;
            }
            if (info.stateCode >= 300 && info.stateCode <= 304)
                StyledShowMessage(
                    QStringLiteral("이미 현금영수증 취소를 발행한 상태입니다.\r\r확인해 주세요.."), 4);
            return;
        }
        // A row exists but is not a completed cancel, so the source becomes the earliest completed
        // normal document of the key; with no row at all, the newest row of the key.
        fromOwnRow = true;
    }
    ok = RunAction(this, [&] {
        openLogRow(q, dealer().shopNo, key,
                   fromOwnRow
                       ? QStringLiteral("MgKey = :MgKey AND ShopNo = :ShopNo AND DocGbn = '일반' "
                                        "AND State = '발행 완료' ORDER BY InDate LIMIT 1")
                       : QStringLiteral("MgKey = :MgKey AND ShopNo = :ShopNo ORDER BY InDate DESC LIMIT 1"));
    });
    if (!ok)
        return;
    // q now stands on the source row, which SetCancelMode reads.
    if (q.isEmpty()) {
        StyledShowMessage(QStringLiteral("발행 기록을 찾을 수 없습니다."), 4);
        return;
    }
    // A QPointer reads null if the dialog is deleted while exec runs.
    QPointer<TFrmCashBillSend> dialog = new TFrmCashBillSend(dealer(), this);
    dialog->SetCancelMode(q, confirmNum, tradeDate, key);
    if (dialog->exec() == QDialog::Accepted) {
        // The sent-only filter is cleared before the refresh, since it keeps only documents of
        // type N.
        ui->CBEnd->setChecked(false);
        BtnSeekClick(ui->BtnSeek);
    }
}
