/*
 * Runs the spec dialog's two web lookups. Run fills the hidden request inputs through Prepare,
 * then BtnSeekClick posts them to the API's spec search and fills the series grid with one trim
 * per row below row 0, and the dialog opens only when that lookup returns true. A double click on
 * a trim posts that row's series number, with the ts_key kept from the first reply, to the price
 * table. It lists the standard items in BMemo and the options as checkable LVOpt rows, and keeps
 * each option's price in the hidden OptAmt combo at the same index. LVOptChange totals the new-car
 * price with the ticked options, and m_filling holds it off while the list is rebuilt.
 */
#include "lookups/UCarSpec.h"
#include "ui_UCarSpec.h"

#include "lib/ActionGuard.h"
#include "lookups/CarInfoReplies.h"
#include "lookups/RegisterRelay.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "widgets/Control.h"

#include <QTreeWidget>
#include <QWindow>

namespace {
QString failedMessage()
{
    return QStringLiteral("조회 오류 발생 하였습니다.!, 조금후에 다시 하세요");
}
QString emptyMessage()
{
    return QStringLiteral("내역이 존재하지 않습니다..");
}

// The series columns (the reply's series fill them): title, width, alignment, longest value.
constexpr GridColumn SeriesColumns[] = {
    {TFrmCarSpec::ColSeriesNo, {}, u"seriesNo", 0},
    {TFrmCarSpec::ColTitle, {}, u"모델명", 300, gvLeft, gvNormal, GridSample::ModelName},
    {TFrmCarSpec::ColName, {}, u"등급명", 300},
    {TFrmCarSpec::ColPrice, {}, u"가격", 100, gvRight, gvNormal, GridSample::Amount},
};
// A compile-time check, through GridColumnsCover, of the column table against ColumnCount, so the
// table and the Column enum are checked against each other when the code is built.
static_assert(GridColumnsCover(SeriesColumns, TFrmCarSpec::ColumnCount));
} // namespace

TFrmCarSpec::TFrmCarSpec(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCarSpec)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCarSpec"));
    // With the system frame gone, PCaption's setMovesWindow on the next line is what lets the user
    // drag the dialog.
    setWindowFlag(Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    FormCreate();
    ConnectAction(ui->AdvSmoothButton1, &QPushButton::clicked, this, &QDialog::reject);
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmCarSpec::BtnSeekClick);
    // Keyboard or mouse selection only stores the row and repaints, and it does nothing when the
    // row is unchanged; the price table is fetched only by a double click.
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this, [this](int, int row) {
        if (row != m_row) {
            m_row = row;
            ui->SGGrid->invalidate();
        }
    });
    // A click always takes the row and hides the option panel, so a shown price table never sits
    // beside a different trim; SGGridDblClick shows the panel again.
    ConnectAction(ui->SGGrid, &StringGrid::cellClicked, this, [this](int, int row) {
        m_row = row;
        ui->POpt->hide();
    });
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, [this](int, int) { SGGridDblClick(); });
    // Column 0 is the check box. Ticking an option makes it current and scrolls to it, except
    // while SGGridDblClick is adding items. The total is then recomputed, and LVOptChange itself
    // returns early during that fill.
    ConnectAction(ui->LVOpt, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0 && !m_filling) {
            ui->LVOpt->setCurrentItem(item);
            ui->LVOpt->scrollToItem(item);
        }
        LVOptChange();
    });
    ConnectAction(ui->LVOpt, &QTreeWidget::currentItemChanged, this,
                  [this](QTreeWidgetItem *item, QTreeWidgetItem *) {
                      // A null current item (for example after LVOpt->clear()) keeps the last
                      // index instead of resetting it.
                      m_optItem = item ? ui->LVOpt->indexOfTopLevelItem(item) : m_optItem;
                  });
    // Only a double click on the current item flips its tick; the flip emits itemChanged, which
    // updates the total.
    ConnectAction(ui->LVOpt, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (item && ui->LVOpt->indexOfTopLevelItem(item) == m_optItem)
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    ConnectAction(ui->CarName, &QLineEdit::returnPressed, this, [this]() { focusNextChild(); });
}

TFrmCarSpec::~TFrmCarSpec() = default;

// Hidden widgets hold the request values and reply state (ts_key, the base price, and the option
// prices in OptAmt), so they are read back as text by the lookups. LVOpt's three columns are tick,
// option name and price.
void TFrmCarSpec::FormCreate()
{
    SetGridColumns(m_columns, SeriesColumns);
    InitGridColumns(ui->SGGrid, m_columns, ColumnCount);
    // The grid starts with one row, so a lookup that returns no series leaves nothing
    // double-clickable, because SGGridDblClick ignores row 0.
    ClearGridToOneRow(ui->SGGrid);
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->BtnSeek, ui->ts_key, ui->NewCarPriceAmt, ui->OptAmt, ui->POpt, ui->OldCarNo, ui->FrameNo,
             ui->CarType, ui->YYMM, ui->Color, ui->FirstDay, ui->Km, ui->CheckSDay, ui->CheckEDay})
        w->hide();
    ui->CarPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->NewCarPriceTot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->CarPrice->setText(QStringLiteral("0"));
    ui->NewCarPriceTot->setText(QStringLiteral("0"));
    ui->LVOpt->setColumnCount(3);
    ui->LVOpt->setHeaderLabels({QString(), QStringLiteral("옵션명"), QStringLiteral("가격")});
    ui->LVOpt->setColumnWidth(0, 20);
    ui->LVOpt->setColumnWidth(1, 280);
    ui->LVOpt->setColumnWidth(2, 83);
    ui->LVOpt->setWordWrap(true);
    ui->LVOpt->setRootIsDecorated(false);
    ui->LVOpt->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The dialog lives on the stack. When the lookup fails or finds nothing, BtnSeekClick has already
// shown the message and the dialog is destroyed without ever being shown.
void TFrmCarSpec::Run(QWidget *parent, const CarSpecRequest &request)
{
    TFrmCarSpec dialog(parent);
    dialog.Prepare(request);
    if (!dialog.BtnSeekClick())
        return;
    Controls::centreOnMainWindow(&dialog);
    dialog.exec();
}

void TFrmCarSpec::Prepare(const CarSpecRequest &r)
{
    ui->OldCarNo->setText(r.oldCarNo);
    ui->FrameNo->setText(r.frameNo);
    ui->CarName->setText(r.carName);
    ui->CarType->setText(r.carType);
    ui->YYMM->setText(r.yymm);
    ui->Color->setText(r.color);
    ui->FirstDay->setText(r.firstDay);
    ui->Km->setText(r.km);
    ui->CheckSDay->setText(r.checkSDay);
    ui->CheckEDay->setText(r.checkEDay);
}

// Posts every hidden request field to the spec search, and returns true only for a reply marked
// found. It then overwrites CarName, CarPrice and ts_key from the reply.
bool TFrmCarSpec::BtnSeekClick()
{
    BusyCursor busy;
    const QString url = Http::hostUrl(Http::Host::Api, u"spec.php?wMode=search");
    const Http::FormFields fields = {{QStringLiteral("wOldCarNo"), ui->OldCarNo->text()},
                                     {QStringLiteral("wFrameNo"), ui->FrameNo->text()},
                                     {QStringLiteral("wCarName"), ui->CarName->text()},
                                     {QStringLiteral("wCarType"), ui->CarType->text()},
                                     {QStringLiteral("wYYMM"), ui->YYMM->text()},
                                     {QStringLiteral("wColor"), ui->Color->text()},
                                     {QStringLiteral("wKm"), CarInfo::specKm(ui->Km->text())},
                                     {QStringLiteral("wFirstDay"), ui->FirstDay->text()},
                                     {QStringLiteral("wCheckSDay"), ui->CheckSDay->text()},
                                     {QStringLiteral("wCheckEDay"), ui->CheckEDay->text()}};
    // An empty host URL skips the post and goes on with a default-constructed Result.
    const Http::Result result = url.isEmpty() ? Http::Result{} : Http::postForm(url, fields);
    // The cursor is restored before any message box, so the user is not left looking at a busy
    // cursor over the message.
    busy.restore();
    if (!result.ok) {
        StyledShowMessage(failedMessage(), 4);
        return false;
    }
    // The body is decoded according to the reply's Content-Type before it is parsed.
    const CarInfo::SpecReply reply =
        CarInfo::readSpec(RegisterRelay::decodeReply(result.body, result.header("Content-Type")));
    if (!reply.found) {
        StyledShowMessage(emptyMessage(), 4);
        return false;
    }
    ui->CarName->setText(reply.carName);
    ui->CarPrice->setText(reply.carPrice);
    ui->ts_key->setText(reply.tsKey);
    // With an empty series list the grid keeps the rows it had. Otherwise it gets one row per
    // series plus row 0; for example 3 series give 4 rows, filled at rows 1 to 3.
    if (!reply.series.isEmpty()) {
        ui->SGGrid->setRowCount(int(reply.series.size()) + 1);
        for (int i = 0; i < reply.series.size(); ++i) {
            const CarInfo::Series &s = reply.series[i];
            ui->SGGrid->setCells(ColSeriesNo, i + 1, s.no);
            ui->SGGrid->setCells(ColTitle, i + 1, s.title);
            ui->SGGrid->setCells(ColName, i + 1, s.name);
            // The price cell shows the series price converted by CarInfo::manWon, not the raw
            // reply value.
            ui->SGGrid->setCells(ColPrice, i + 1, CarInfo::manWon(s.price));
        }
    }
    return true;
}

// Fetches the price table for row m_row, using ts_key from the last spec reply. Row 0 and rows
// with an empty title are ignored.
void TFrmCarSpec::SGGridDblClick()
{
    if (m_row <= 0 || ui->SGGrid->cells(ColTitle, m_row).isEmpty())
        return;
    BusyCursor busy;
    // The option panel is shown before the post and stays shown if the post fails.
    ui->POpt->show();
    const Http::Result result =
        Http::postForm(Http::hostUrl(Http::Host::Api, u"price.php"),
                       {{QStringLiteral("wMode"), QStringLiteral("priceTable")},
                        {QStringLiteral("wTSKey"), ui->ts_key->text()},
                        {QStringLiteral("wSeriesNo"), ui->SGGrid->cells(ColSeriesNo, m_row)}});
    busy.restore();
    if (!result.ok) {
        StyledShowMessage(failedMessage(), 4);
        return;
    }
    const CarInfo::PriceReply reply =
        CarInfo::readPrice(RegisterRelay::decodeReply(result.body, result.header("Content-Type")));
    if (!reply.found) {
        StyledShowMessage(emptyMessage(), 4);
        // An empty reply that was still parsed closes the whole dialog; one that could not be
        // parsed only shows the message.
        if (reply.parsed)
            reject();
        return;
    }
    // Setting check states on the new items emits itemChanged. The flag keeps that handler from
    // moving the current item, and keeps LVOptChange from totalling a half-built list.
    m_filling = true;
    ui->NewCarPriceTot->setText(reply.newPrice);
    // NewCarPriceAmt keeps the base price that LVOptChange adds to, while NewCarPriceTot shows the
    // running total.
    ui->NewCarPriceAmt->setText(reply.newPrice);
    ui->BMemo->clear();
    for (const QString &name : reply.standard)
        ui->BMemo->append(QStringLiteral(" ■ ") + name);
    ui->OptAmt->clear();
    ui->LVOpt->clear();
    // The list was cleared, so the remembered current option is reset to the first index.
    m_optItem = 0;
    for (const CarInfo::Option &o : reply.options) {
        // OptAmt item i and LVOpt top-level item i are added together, so they stay aligned by
        // index. LVOptChange relies on that to pair each price with its tick.
        ui->OptAmt->addItem(o.price);
        auto *item = new QTreeWidgetItem(ui->LVOpt, {QString(), o.name, o.price});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
    m_filling = false;
    // One total is computed after the fill, with nothing ticked.
    LVOptChange();
    ui->BMemo->setFocus();
    ui->BMemo->moveCursor(QTextCursor::Start);
    ui->BMemo->ensureCursorVisible();
}

// Builds two lists aligned by index, the option prices from OptAmt and the tick states from LVOpt.
// It hands them with the base price to CarInfo::totalPrice and shows the result as a whole number.
void TFrmCarSpec::LVOptChange()
{
    if (m_filling)
        return;
    QStringList prices;
    for (int i = 0; i < ui->OptAmt->count(); ++i)
        prices << ui->OptAmt->itemText(i);
    QList<bool> ticked;
    for (int i = 0; i < ui->LVOpt->topLevelItemCount(); ++i)
        ticked << (ui->LVOpt->topLevelItem(i)->checkState(0) == Qt::Checked);
    ui->NewCarPriceTot->setText(
        QString::number(CarInfo::totalPrice(ui->NewCarPriceAmt->text(), prices, ticked)));
}
