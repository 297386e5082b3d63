/*
 * A ledger window that searches the dealer's records into a string grid, counts them by state,
 * colours rows or cells, and offers per-row actions whose buttons depend on the selected row's
 * State. The constructor wires buttons, menus and grid signals, then FormCreate sets up the column
 * table from SaleShopLayout. The first show runs FormShow, which ends in the first search. search
 * builds its statement through SaleShopQueries, fills the grid and records the state choice the
 * grid shows. m_columns maps grid columns to field names and backs CellAt, RowValues and the
 * colours, so swaps and moves must keep it in step with the grid. m_row is the selected row used
 * by Cell, RowValues and the highlight.
 */
#include "ledger/USaleShop.h"

#include "app/AppControl.h"
#include "app/FormRegistry.h"
#include "app/StartupChecks.h"
#include "app/UMain.h"
#include "app/update/UpdateInstall.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckLedgerEntry.h"
#include "ledger/LedgerContractLists.h"
#include "ledger/LedgerPrintMenus.h"
#include "ledger/USaleShopPrivate.h"
#include "ledger/USaleShopQueries.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui_USaleShop.h"
#include "widgets/Control.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPainter>
#include <QStyledItemDelegate>

// Points to the live window. The constructor sets it, and the destructor clears it only when it
// still points to that window.
TFrmSaleShop *FrmSaleShop = nullptr;

namespace {

// The risk combo draws each item in the colour of the marks it filters for.
class LegendDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item's row index chooses the legend colour, so the colours follow the item order
    // FormShow gives CBOther.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool highlighted = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, highlighted ? option.palette.highlight() : option.palette.base());
        painter->setPen(SaleShopLayout::LegendColour(index.row(), highlighted));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
    }
};

} // namespace

TFrmSaleShop::TFrmSaleShop(const Dealer &loggedIn, QWidget *parent)
    : TLedgerForm(loggedIn, parent), ui(std::make_unique<Ui::TFrmSaleShop>()), d(std::make_unique<Private>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmSaleShop"));
    FrmSaleShop = this;
    ui->N87->setSeparator(true);
    // Hidden by default; FormShow shows it only for associations 31 and 99.
    ui->N87->setVisible(false);

    ConnectAction(ui->BtnJesi, &QPushButton::clicked, this, [this]() { BtnJesiClick(); });
    ConnectAction(ui->BtnJesiGo, &QPushButton::clicked, this, [this]() { BtnJesiGoClick(); });
    ConnectAction(ui->BtnMedo, &QPushButton::clicked, this, [this]() { BtnMedoClick(); });
    ConnectAction(ui->BtnSangsaIn, &QPushButton::clicked, this, [this]() { BtnSangsaInClick(); });
    ConnectAction(ui->BtnMove, &QPushButton::clicked, this, [this]() { BtnMoveClick(); });
    ConnectAction(ui->BtnReturn, &QPushButton::clicked, this, [this]() { BtnReturnClick(); });
    ConnectAction(ui->BtnSingoPrt, &QPushButton::clicked, this, [this]() { BtnSingoPrtClick(); });
    ConnectAction(ui->BtnChk, &QPushButton::clicked, this, [this]() { BtnChkClick(); });
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, [this]() { BtnSeekClick(); });
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmSaleShop::BtnCancelClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSaleShop::BtnExitClick);
    ConnectAction(ui->RGSeekGbn, &RadioGroup::itemIndexChanged, this, [this]() { RGSeekGbnClick(); });
    ConnectAction(ui->RGDetailGbn, &RadioGroup::itemIndexChanged, this, [this]() { RGSeekGbnClick(); });
    ConnectAction(ui->SaleEmpName, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  &TFrmSaleShop::SaleEmpNameChange);
    ConnectAction(ui->SearchCnt, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  &TFrmSaleShop::SaleEmpNameChange);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, [this]() { PCaptionResize(); });

    ConnectAction(ui->N74, &QAction::triggered, this, [this]() { N74Click(); });
    ConnectAction(ui->N76, &QAction::triggered, this, [this]() { N76Click(); });
    ConnectAction(ui->N77, &QAction::triggered, this, [this]() { N77Click(); });
    ConnectAction(ui->N78, &QAction::triggered, this, [this]() { N78Click(); });
    ConnectAction(ui->N80, &QAction::triggered, this, [this]() { N80Click(); });
    ConnectAction(ui->N88, &QAction::triggered, this, [this]() { N88Click(); });
    // This menu entry always reports BtnChk as its sender.
    ConnectAction(ui->N2018071, &QAction::triggered, this,
                  [this]() { N2018071Click(CarCheckLedgerEntry::Sender::BtnChk); });
    ConnectAction(ui->EXCEL1, &QAction::triggered, this, [this]() { EXCEL1Click(); });
    ConnectAction(ui->N82, &QAction::triggered, this,
                  [this]() { LedgerPrintDealerSale(ReadLedgerSelection(this)); });
    BuildLedgerPrintMenus(this, ui->PmStatePrt, ui->PmDaejangPrt, ui->EXCEL1);
    AttachLedgerPrintMenu(ui->BtnStatePrt, ui->PmStatePrt);
    AttachLedgerPrintMenu(ui->BtnDaejangPrt, ui->PmDaejangPrt);

    StringGrid *grid = ui->SGMaster;
    ConnectAction(grid, &StringGrid::cellClicked, this, [this]() { SGMasterClick(); });
    ConnectAction(grid, &StringGrid::cellDoubleClicked, this, [this]() { SGMasterDblClick(); });
    // The signal gives (col, row) while SGMasterRightClickCell takes (row, col). The row is
    // selected and N82's visibility set before the menu pops up.
    ConnectAction(grid, &StringGrid::cellRightClicked, this, [this](int col, int row) {
        SGMasterRightClickCell(row, col);
        ui->Pm->popup(QCursor::pos());
    });
    ConnectAction(grid, &StringGrid::cellSelected, this,
                  [this](int col, int row) { SGMasterSelectCell(col, row); });
    ConnectAction(grid, &StringGrid::columnMoved, this, &TFrmSaleShop::SGMasterColumnMoved);
    grid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });
    // A header dragged onto another swaps the two columns (association 11 moves them instead).
    grid->setColumnSwapping(dealer().govNo != QStringLiteral("11"));
    ConnectAction(grid, &StringGrid::columnsSwapped, this, &TFrmSaleShop::SwapColumns);
    ui->CBOther->setItemDelegate(new LegendDelegate(ui->CBOther));

    // Runs after every connection, so FormCreate's signal-blocked setup is the only part that can
    // avoid firing the handlers.
    FormCreate();
}

TFrmSaleShop::~TFrmSaleShop()
{
    if (FrmSaleShop == this)
        FrmSaleShop = nullptr;
}

void TFrmSaleShop::FormCreate()
{
    // ColumnsFor fills titles and widths. The field names of columns 1 and up are then cleared,
    // and an empty name in column 1 is what search and RecordLayoutFieldNames test for.
    m_columns = SaleShopLayout::ColumnsFor(dealer().govNo);
    InitGridColumns(ui->SGMaster, m_columns, SaleShopColumnCount);
    for (int c = 1; c < SaleShopColumnCount; ++c)
        m_columns[size_t(c)].FieldName.clear();
    ClearGridToOneRow(ui->SGMaster);
    ui->SaleEmpName->clear();
    ui->SaleEmpNo->clear();
    const MainSearchFields search = MainSearch();
    // empNos sets the count and value(i) gives an empty name where the name list is shorter, so
    // both combos keep matching indexes for SaleEmpNameChange.
    for (int i = 0; i < search.empNos.size(); ++i) {
        ui->SaleEmpName->addItem(search.empNames.value(i));
        ui->SaleEmpNo->addItem(search.empNos.at(i));
    }
    ui->SaleEmpName->setCurrentIndex(-1);
    ui->SaleEmpNo->setCurrentIndex(-1);
    // The marks stay those of the creation day for the window's life.
    d->marks = SaleShopLayout::MarksFor(Clock::today());
    {
        // Signals are blocked so that these default choices don't run RGSeekGbnClick's search
        // before the window is shown.
        const QSignalBlocker block(ui->RGSeekGbn), blockDetail(ui->RGDetailGbn);
        // Association 11 starts at state 0, the others at state 2, the one state that enables the
        // risk combo.
        ui->RGSeekGbn->setItemIndex(dealer().govNo == QStringLiteral("11") ? 0 : 2);
        ui->RGDetailGbn->setItemIndex(0);
    }
    // Recorded here so that BtnSeekClick can restore these choices if the first search fails.
    m_shownState = ui->RGSeekGbn->itemIndex();
    m_shownDetail = ui->RGDetailGbn->itemIndex();
    if (dealer().govNo == QStringLiteral("11"))
        ui->SGMaster->setColumnMoving(true);
    updateEntryStates();
}

void TFrmSaleShop::updateEntryStates()
{
    ui->N76->setEnabled(FormRegistry::IsFormRegistered(QStringLiteral("FrmWonbuSe")));
    ui->N78->setEnabled(FormRegistry::IsFormRegistered(QStringLiteral("FrmWonbu")));
    ui->N77->setEnabled(FormRegistry::IsFormRegistered(QStringLiteral("FrmMoveCalc")));
}

void TFrmSaleShop::showEvent(QShowEvent *event)
{
    TChildForm::showEvent(event);
    // Only the first show runs FormShow; showing the window again does not search again.
    if (d->shown)
        return;
    d->shown = true;
    FormShow();
}

void TFrmSaleShop::FormShow()
{
    if (dealer().govNo == QStringLiteral("55")) {
        ui->N76->setVisible(false);
        ui->N78->setVisible(false);
        ui->N80->setVisible(false);
    }
    if (dealer().govNo == QStringLiteral("31") || dealer().govNo == QStringLiteral("99"))
        ui->N87->setVisible(true);
    if (dealer().govNo == QStringLiteral("13") || dealer().govNo == QStringLiteral("99")) {
        ui->GBOther->setVisible(true);
        if (dealer().govNo == QStringLiteral("13")) {
            ui->CBAll->setVisible(false);
            ui->BtnSeek->setFixedHeight(78);
            // The tall search button takes both rows: the other conditions go below it.
            ui->PSeek->setFixedHeight(ui->BtnSeek->y() + 78 + ui->GBOther->height() + 4);
            ui->GBOther->move(ui->GBOther->x(), ui->BtnSeek->y() + 78 + 2);
        }
        // Blocked so that refilling the combo fires no change.
        const QSignalBlocker block(ui->CBOther);
        ui->CBOther->clear();
        ui->CBOther->addItems({QString(), QStringLiteral("검사만기 1개월전또는경과"),
                               QStringLiteral("성능상태 점검일110일경과"),
                               QStringLiteral("제시일 후 23개월경과"),
                               QStringLiteral("등록10년경유차 및 제시6개월")});
        // No item is chosen, so search passes a risk index of -1.
        ui->CBOther->setCurrentIndex(-1);
    }
    // The risk combo works only while state 2 is chosen.
    ui->CBOther->setEnabled(ui->RGSeekGbn->itemIndex() == 2);
    ClearMainSearch();
    // The window's first search runs on the cleared main search fields.
    BtnSeekClick();
}

void TFrmSaleShop::PCaptionResize()
{
    // Every button in the list gets a place 4 apart from x = 6, whether or not it is visible.
    int left = 6;
    for (QPushButton *b : {ui->BtnJesi, ui->BtnJesiGo, ui->BtnMedo, ui->BtnSangsaIn, ui->BtnMove,
                           ui->BtnReturn, ui->BtnSingoPrt, ui->BtnChk, ui->BtnChk_Imsi}) {
        b->move(left, b->y());
        left += b->width() + 4;
    }
    // Exit is kept 6 from the right edge and BtnDaejangPrt 4 to its left, so both follow a resize.
    ui->BtnExit->move(ui->PCaption->width() - ui->BtnExit->width() - 6, ui->BtnExit->y());
    ui->BtnDaejangPrt->move(ui->BtnExit->x() - 4 - ui->BtnDaejangPrt->width(), ui->BtnDaejangPrt->y());
}

RadioGroup *TFrmSaleShop::RGSeekGbn() const
{
    return ui->RGSeekGbn;
}

RadioGroup *TFrmSaleShop::RGDetailGbn() const
{
    return ui->RGDetailGbn;
}

QLineEdit *TFrmSaleShop::SeekCount() const
{
    return ui->SeekCount;
}

QPlainTextEdit *TFrmSaleShop::Memo1() const
{
    return ui->Memo1;
}

StringGrid *TFrmSaleShop::SGMaster() const
{
    return ui->SGMaster;
}

void TFrmSaleShop::ShowQueryText(const QString &text)
{
    ui->Memo1->setText(text);
}

void TFrmSaleShop::RecordLayoutFieldNames()
{
    // A filled column 1 means the names are already recorded, so later calls leave swapped or
    // moved names alone. Columns past the layout's list get an empty name.
    if (!m_columns[1].FieldName.isEmpty())
        return;
    const QStringList fields = SaleShopLayout::FieldsFor(dealer().govNo);
    for (int c = 1; c < SaleShopColumnCount; ++c)
        m_columns[size_t(c)].FieldName = fields.value(c - 1);
}

QString TFrmSaleShop::CellAt(int row, const QString &fieldName) const
{
    // Column 0 and any lookup result below 1 give an empty text.
    const int col = FindGridColumn(m_columns, fieldName);
    return col > 0 ? ui->SGMaster->cells(col, row) : QString();
}

QString TFrmSaleShop::Cell(const QString &fieldName) const
{
    return CellAt(m_row, fieldName);
}

QHash<QString, QString> TFrmSaleShop::RowValues() const
{
    QHash<QString, QString> values;
    // Columns without a field name are left out of the hash.
    for (int c = 1; c < SaleShopColumnCount; ++c) {
        const QString &field = m_columns[size_t(c)].FieldName;
        if (!field.isEmpty())
            values.insert(field, ui->SGMaster->cells(c, m_row));
    }
    return values;
}

// --- search ---

void TFrmSaleShop::versionGate()
{
    // Read again every few minutes; a lost server is the search's.
    if (!StartupChecks::CheckServerVersionWhenDue(DM->QryData,
                                                  FrmMain ? FrmMain->PrgVer() : ProgramVersion()))
        return;
    // Reached only when the version check asks for it. Other copies of the program are ended, then
    // this one, so the search never goes on past this point.
    StyledShowMessage(
        QStringLiteral("현재 프로그램 버젼이 낮습니다..\r\r프로그램 종료 합니다.\r\r재실행해 주세요.."));
    EndOtherCopies(QCoreApplication::applicationFilePath(), QCoreApplication::applicationPid());
    TerminateProgram();
}

void TFrmSaleShop::BtnSeekClick()
{
    // A true result from RunAction ends here. Otherwise the search did not finish, and the radio
    // groups are set back without firing their handlers.
    if (RunAction(this, [this]() { search(); }))
        return;
    // The grid kept its rows: the state buttons show their choice again, so that a click on the one
    // just chosen searches once more.
    const QSignalBlocker block(ui->RGSeekGbn), blockDetail(ui->RGDetailGbn);
    ui->RGSeekGbn->setItemIndex(m_shownState);
    ui->RGDetailGbn->setItemIndex(m_shownDetail);
    ui->CBOther->setEnabled(m_shownState == 2);
}

// The enum's values are the radio group's indexes. A new index fires itemIndexChanged, and its
// handler searches. The same index fires nothing, so the search is started directly.
void TFrmSaleShop::SeekState(LedgerState state)
{
    // A change of the choice searches by itself.
    if (ui->RGSeekGbn->itemIndex() != int(state))
        ui->RGSeekGbn->setItemIndex(int(state));
    else
        BtnSeekClick();
}

void TFrmSaleShop::SeekKeepingSelection()
{
    // The selected row is identified by GoodNo and BaseNo, read before the search replaces the
    // rows.
    const QString goodNo = Cell(QStringLiteral("GoodNo"));
    const QString baseNo = Cell(QStringLiteral("BaseNo"));
    BtnSeekClick();
    // With both empty, the grid stays at row 1, where search put it.
    if (goodNo.isEmpty() && baseNo.isEmpty())
        return;
    // Picks the first data row that matches both. When none does, row 1 stays selected.
    for (int r = 1; r < ui->SGMaster->rowCount(); ++r) {
        if (CellAt(r, QStringLiteral("GoodNo")) == goodNo && CellAt(r, QStringLiteral("BaseNo")) == baseNo) {
            ui->SGMaster->setRow(r);
            SGMasterClick();
            return;
        }
    }
}

void TFrmSaleShop::search()
{
    // Runs before anything else, because a low version ends the program.
    versionGate();
    SqlQuery &q = DM->QryGov;
    // For these associations, the search button for shown cars follows JesiBtnYN. A missing row or
    // any value but "Y" hides it.
    if (dealer().govNo == QStringLiteral("14") || dealer().govNo == QStringLiteral("13") ||
        dealer().govNo == QStringLiteral("10") || dealer().govNo == QStringLiteral("99")) {
        q.reset();
        q.addSql(QStringLiteral("SELECT JesiBtnYN FROM TBL_JH_GovInfo WHERE GovNo = :GovNo"));
        q.bind(QStringLiteral("GovNo"), dealer().govNo);
        q.open();
        ui->BtnJesi->setVisible(!q.isEmpty() && q.str(0) == QStringLiteral("Y"));
        q.close();
    }
    if (dealer().govNo == QStringLiteral("16")) {
        q.reset();
        q.addSql(QStringLiteral("SELECT WonbuYN, ConNoYN FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        // A missing shop row passes an empty WonbuYN and turns ConNoYN off.
        ApplyWonbuYN(ProfileLoad::LedgerSearch, dealer().govNo, q.isEmpty() ? QString() : q.str(0));
        SetDealerConNoYN(!q.isEmpty() && q.str(1) == QStringLiteral("Y"));
        q.close();
    }

    BusyCursor busy;
    SaleShopQueries::SearchInputs in;
    in.govNo = dealer().govNo;
    in.shopNo = dealer().shopNo;
    in.ledgerYear = dealer().ledgerYear;
    in.state = ui->RGSeekGbn->itemIndex();
    in.detail = ui->RGDetailGbn->itemIndex();
    const MainSearchFields search = MainSearch();
    in.carNo = search.oldCarNo;
    in.startDay = search.startDay;
    in.endDay = search.endDay;
    in.empName = search.empName;
    in.modelName = search.jesiModelName;
    // The codes are set only when picked from their lists; a typed name goes only through carNo
    // and modelName.
    if (search.carNameChosen)
        in.carCode = search.carCode;
    if (search.modelNameChosen)
        in.modelCode = search.modelCode;
    in.saleName = GetControlValue(ui->SaleName);
    in.buyName = GetControlValue(ui->BuyName);
    in.newCarNo = GetControlValue(ui->OldCarNo);
    in.saleEmpName = ui->SaleEmpName->currentText().trimmed();
    in.oldSaleName = GetControlValue(ui->OldSaleName);
    in.risk = ui->CBOther->currentIndex();
    // The row limit depends on the association, the state, CBAll and SearchCnt's index, which is
    // -1 after BtnCancelClick.
    in.limit = SaleShopQueries::RowLimit(dealer().govNo, in.state, ui->CBAll->isChecked(),
                                         ui->SearchCnt->currentIndex());
    // The layout's field list is the select list, so the result's columns line up with the grid's
    // columns.
    SaleShopQueries::PrepareSearch(q, in, SaleShopLayout::FieldsFor(dealer().govNo));
    // A search again with the same filters (as after every deal) leaves the memo's text as it is.
    if (const QString sql = q.sql(); ui->Memo1->toPlainText() != sql)
        ui->Memo1->setText(sql);

    // The query runs before the grid changes, so that a failing one leaves grid and counters.
    q.open();
    // The first search takes the data-set path, because FormCreate left the names empty. Later
    // searches match columns by field name, which keeps swapped or moved columns in place.
    if (!m_columns[1].FieldName.isEmpty())
        FillGridByFieldName(ui->SGMaster, q, 1, m_columns);
    else
        FillGridFromDataSet(ui->SGMaster, q, 1, m_columns);
    // Recorded only after the fill. A later failed search then restores the choice that last
    // filled the grid.
    m_shownState = in.state;
    m_shownDetail = in.detail;

    // The counters add up the fetched values of the counter fields that the grid shows.
    LedgerCounts counts;
    // A counter is summed only when the result has its field and the grid has a column for it. It
    // adds every fetched record, for example JesiCount values 1, 0 and 1 give 2.
    for (std::size_t i = 0; i < counts.states.size(); ++i) {
        const QString name = QLatin1String(LedgerCounts::Fields[i]);
        const int field = q.fieldIndex(name);
        if (field < 0 || FindGridColumn(m_columns, name) <= 0)
            continue;
        for (int r = 0; r < q.recordCount(); ++r)
            counts.states[i] += q.bytesAt(r, field).toInt();
    }
    // Closed only after the counting, because bytesAt reads the open result.
    q.close();
    ShowCounts(counts);

    ui->SGMaster->setFocus();
    // Selecting row 1 through SGMasterClick updates m_row and the action buttons for the new rows.
    ui->SGMaster->setRow(1);
    SGMasterClick();
}

void TFrmSaleShop::ShowCounts(const LedgerCounts &counts)
{
    ui->SeekCount->setText(QString::number(counts.total()));
    ui->JesiCount->setText(QString::number(counts.states[0]));
    ui->MiyiCount->setText(QString::number(counts.states[1]));
    ui->MedoCount->setText(QString::number(counts.states[2]));
    ui->RtnCount->setText(QString::number(counts.states[3]));
    ui->WbuCount->setText(QString::number(counts.states[4]));
}

void TFrmSaleShop::RGSeekGbnClick()
{
    ui->CBOther->setEnabled(ui->RGSeekGbn->itemIndex() == 2);
    BtnSeekClick();
}

void TFrmSaleShop::SaleEmpNameChange()
{
    // Names and numbers were added in step, so the name's index picks the matching number, and -1
    // clears both. SearchCnt's changes run this too.
    ui->SaleEmpNo->setCurrentIndex(ui->SaleEmpName->currentIndex());
}

void TFrmSaleShop::BtnCancelClick()
{
    ClearFormInputs(this, 1, 100);
    ui->SaleEmpName->setCurrentIndex(-1);
    ui->SaleEmpNo->setCurrentIndex(-1);
    ui->CBOther->setCurrentIndex(-1);
    ui->SearchCnt->setCurrentIndex(-1);
}

void TFrmSaleShop::BtnExitClick()
{
    close();
}

void TFrmSaleShop::EXCEL1Click()
{
    QString error;
    // A message appears only when the export fails with an error text. A failure with an empty
    // text shows nothing.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error));
}

// --- grid ---

void TFrmSaleShop::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    StringGrid *grid = ui->SGMaster;
    // Only data cells get row colours. The brush and pen are set on the canvas before DrawGridCell
    // paints, and header cells keep its defaults.
    if (col > 0 && row > 0) {
        const auto [background, text] = CellColours(col, row);
        if (QPainter *canvas = grid->canvas()) {
            canvas->setBrush(background);
            canvas->setPen(text);
        }
    }
    DrawGridCell(grid, col, row, rect, state, m_columns);
}

QPair<QColor, QColor> TFrmSaleShop::CellColours(int col, int row) const
{
    // The column is clamped into the table before its field name is read. A row equal to m_row
    // gets the selected background, and the current time is read for each cell.
    const auto colours = SaleShopLayout::ColoursFor(
        dealer().govNo, [this, row](const QString &field) { return CellAt(row, field); },
        m_columns[size_t(qBound(0, col, SaleShopColumnCount - 1))].FieldName, row == m_row, d->marks,
        Clock::now());
    return {colours.background, colours.text};
}

void TFrmSaleShop::SGMasterClick()
{
    // Repainting moves the highlight and the colours that depend on the selected row.
    m_row = ui->SGMaster->row();
    ui->SGMaster->invalidate();
    const QString state = Cell(QStringLiteral("State"));
    auto set = [](QPushButton *b, bool on) { b->setVisible(on); };
    // Buttons change only for the states listed. Any other state, the empty one included, leaves
    // them as they were before the relayout.
    if (state == QStringLiteral("제시(상사)")) {
        set(ui->BtnJesiGo, false), set(ui->BtnMedo, true), set(ui->BtnSangsaIn, false);
        set(ui->BtnMove, false), set(ui->BtnReturn, false);
    } else if (state == QStringLiteral("제시(고객)")) {
        set(ui->BtnJesiGo, false), set(ui->BtnMedo, true), set(ui->BtnSangsaIn, true);
        set(ui->BtnMove, false), set(ui->BtnReturn, true);
    } else if (state == QStringLiteral("원부")) {
        set(ui->BtnJesiGo, true), set(ui->BtnMedo, false), set(ui->BtnSangsaIn, false);
        set(ui->BtnMove, false), set(ui->BtnReturn, true);
    } else if (state == QStringLiteral("미이전")) {
        set(ui->BtnJesiGo, false), set(ui->BtnMedo, false), set(ui->BtnSangsaIn, false);
        set(ui->BtnMove, true), set(ui->BtnReturn, dealer().govNo != QStringLiteral("31"));
    } else if (state == QStringLiteral("매도") || state == QStringLiteral("반환")) {
        for (QPushButton *b : {ui->BtnJesiGo, ui->BtnMedo, ui->BtnSangsaIn, ui->BtnMove, ui->BtnReturn})
            set(b, false);
    }
    PCaptionResize();
}

void TFrmSaleShop::SGMasterRightClickCell(int row, int)
{
    // Clicks on the header row change nothing.
    if (row <= 0)
        return;
    m_row = row;
    ui->SGMaster->invalidate();
    const QString state = Cell(QStringLiteral("State"));
    // N82 prints the dealer sale only for rows in "매도" or "미이전".
    ui->N82->setVisible(state == QStringLiteral("매도") || state == QStringLiteral("미이전"));
}

void TFrmSaleShop::SGMasterSelectCell(int, int row)
{
    // Repaints only when the row really changes.
    if (row > 0 && row != m_row) {
        m_row = row;
        ui->SGMaster->invalidate();
    }
}

void TFrmSaleShop::SwapColumns(int from, int to)
{
    // Both columns must be data columns inside the table and differ from each other.
    if (from == to || from < 1 || to < 1 || from >= SaleShopColumnCount || to >= SaleShopColumnCount)
        return;
    // The table entries and then the cell texts are swapped, so each field name stays with its
    // data, and CellAt and the colours keep reading the right column.
    std::swap(m_columns[size_t(from)], m_columns[size_t(to)]);
    InitGridColumns(ui->SGMaster, m_columns, SaleShopColumnCount);
    StringGrid *grid = ui->SGMaster;
    // All rows are swapped between beginUpdate and endUpdate.
    grid->beginUpdate();
    for (int r = 1; r < grid->rowCount(); ++r) {
        const QString a = grid->cells(from, r);
        grid->setCells(from, r, grid->cells(to, r));
        grid->setCells(to, r, a);
    }
    grid->endUpdate();
}

void TFrmSaleShop::SGMasterColumnMoved(int from, int to)
{
    // Only association 11 moves columns. Other associations swap them through SwapColumns instead.
    if (dealer().govNo != QStringLiteral("11") || from == to || from < 1 || to < 1 ||
        from >= SaleShopColumnCount || to >= SaleShopColumnCount)
        return;
    const TGridValue kept = m_columns[size_t(from)];
    // The entries between the two columns shift one place toward from. Moving 2 to 5 brings
    // entries 3, 4 and 5 to 2, 3 and 4, and the old 2 goes to 5. Only m_columns changes here.
    if (from < to) {
        for (int i = from; i < to; ++i)
            m_columns[size_t(i)] = m_columns[size_t(i + 1)];
    } else {
        for (int i = from; i > to; --i)
            m_columns[size_t(i)] = m_columns[size_t(i - 1)];
    }
    m_columns[size_t(to)] = kept;
}
