/*
 * Runs the pick list: the caption selects a lookup spec, and showing the dialog sizes it from the
 * spec and runs the lookup into the grid. RunLookup resets the columns, gathers the edits and
 * public fields into the criteria, fills the grid and, when the spec asks, deciphers the resident
 * numbers. A single-shot timer started after the fill then closes the dialog by itself on no rows
 * or, for auto-pick lookups, on exactly one. An exception of the lookup is kept and thrown again
 * from exec once the event loop has ended.
 */
#include "lib/USeek.h"
#include "platform/BusyCursor.h"
#include "ui_USeek.h"
#include "widgets/Control.h"

#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/USeekQueries.h"
#include "lib/WindowInput.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "report/ReportModel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {

const QStringList ClosedShopStates = {QStringLiteral("폐업"), QStringLiteral("양도양수"),
                                      QStringLiteral("휴업"), QStringLiteral("등록취소")};

// The row-number column of a lookup that does not list its own.
constexpr GridColumn RowNumberColumn[] = {{0, {}, u" ", 20}};

} // namespace

TFrmSeek::TFrmSeek(const Dealer &loggedIn, QWidget *parent)
    : QDialog(parent), DealerView(loggedIn), ui(new Ui::TFrmSeek), TM(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(QFont(ReportFontFamily(QStringLiteral("굴림체")), font().pointSize()));
    TM->setObjectName(QStringLiteral("TM"));
    // TMTimer runs once, 300 ms after each show whose lookup succeeded.
    TM->setInterval(300);
    TM->setSingleShot(true);
    // Enter on the list applies the row.
    WindowKeys keys;
    keys.enterRuns = {{ui->SGGrid, [this]() { BtnApplyClick(); }}};
    InstallWindowKeys(this, keys);
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGGridDrawCell(col, row, rect, state);
    });

    ConnectAction(ui->BtnApply, &QPushButton::clicked, this, &TFrmSeek::BtnApplyClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmSeek::BtnExitClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, &TFrmSeek::BtnApplyClick);
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this, &TFrmSeek::SGGridSelectCell);
    ConnectAction(TM, &QTimer::timeout, this, &TFrmSeek::TMTimer);
    ui->PCaption->setMovesWindow(true);
}

TFrmSeek::~TFrmSeek() = default;

Edit *TFrmSeek::SeekName() const
{
    return ui->SeekName;
}
Edit *TFrmSeek::SeekEtc() const
{
    return ui->SeekEtc;
}
Edit *TFrmSeek::SeekNo() const
{
    return ui->SeekNo;
}
StringGrid *TFrmSeek::SGGrid() const
{
    return ui->SGGrid;
}

int TFrmSeek::exec()
{
    // Cleared before each run so an error of an earlier show is not thrown again; exchange empties
    // it before the throw leaves the function.
    m_error = nullptr;
    const int result = QDialog::exec();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return result;
}

void TFrmSeek::reject()
{
    done(Cancelled);
}

int TFrmSeek::getSeekCol(const QString &vFieldName) const
{
    // Starts at 1, so column 0 never matches and 0 can mean none; the first column with the name
    // wins.
    for (std::size_t i = 1; i < m_columns.size(); ++i) {
        if (m_columns[i].FieldName == vFieldName)
            return int(i);
    }
    return 0;
}

void TFrmSeek::BtnApplyClick()
{
    done(Picked);
}

void TFrmSeek::BtnExitClick()
{
    done(Cancelled);
}

void TFrmSeek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const LookupSpec *spec = FindLookupSpec(windowTitle());
    ui->PCaption->setText(windowTitle());
    // The height is always 300; the width comes from the spec, or stays as it is for an unknown
    // caption.
    resize(spec ? spec->DialogWidth : width(), 300);
    Controls::centreOnMainWindow(this);
    try {
        RunLookup();
    } catch (...) {
        // Closing from inside show() would leave exec() waiting on a hidden window.
        m_error = std::current_exception();
        QTimer::singleShot(0, this, [this]() { done(Cancelled); });
        return;
    }
    TM->start();
    ui->SGGrid->setFocus();
}

void TFrmSeek::TMTimer()
{
    // Example: a lookup that finds 1 row closes as Picked only when its spec sets AutoPick; with 2
    // or more rows the dialog stays open for the user.
    if (m_foundRows == 0)
        done(NotFound);
    else if (m_autoPick && m_foundRows == 1)
        done(Picked);
}

void TFrmSeek::SGGridSelectCell(int, int row)
{
    // Repaints only when the row really changes, so the highlight follows the selection.
    if (row == m_selectRow)
        return;
    m_selectRow = row;
    ui->SGGrid->invalidate();
}

void TFrmSeek::SGGridDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGGrid->canvas();
    canvas->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
    if (m_markClosedShops) {
        // Field names are recorded by the fill, so State is found only for lookups whose query
        // returns that field.
        const int stateCol = getSeekCol(QStringLiteral("State"));
        if (stateCol > 0 && ClosedShopStates.contains(ui->SGGrid->cells(stateCol, row)))
            canvas->setPen(QColor(Qt::red));
    }
    DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
}

void TFrmSeek::fill(SqlQuery &query, int startCol)
{
    // The resident-number columns hold what the callers read: numbers deciphered after the fill
    // (DecryptJuminColumn) or birth dates that were never enciphered; numbers are drawn masked.
    for (TGridValue &column : m_columns) {
        if (column.Format == gvJuminNo)
            column.Format = gvJuminText;
    }
    InitGridColumns(ui->SGGrid, m_columns, m_columnCount);
    FillGridFromDataSet(ui->SGGrid, query, startCol, m_columns);
    // recordCount is read before close, which gives up the result; TMTimer and DecryptJuminColumn
    // rely on this count.
    m_foundRows = query.recordCount();
    query.close();
}

void TFrmSeek::DecryptJuminColumn()
{
    const int col = getSeekCol(QStringLiteral("JuminNo"));
    // Nothing to do when the lookup has no JuminNo field, as in the central branch of 판매사원조회,
    // whose sixth field is Jumin.
    if (col == 0 || m_foundRows == 0)
        return;
    for (int row = 1; row < ui->SGGrid->rowCount(); ++row)
        ui->SGGrid->setCells(col, row, DecryptText(ui->SGGrid->cells(col, row)));
}

void TFrmSeek::RunLookup()
{
    BusyCursor busy;
    // Every lookup defines all of its columns anew.
    m_columns.fill(TGridValue{});
    // The counters are reset first, so an unknown caption leaves 0 rows and TMTimer closes the
    // dialog as NotFound.
    m_foundRows = 0;
    m_selectRow = 1;
    const LookupSpec *spec = FindLookupSpec(windowTitle());
    m_autoPick = spec && spec->AutoPick;
    m_markClosedShops = spec && spec->MarkClosedShops;
    if (!spec) {
        ClearGridToOneRow(ui->SGGrid);
        return;
    }

    SetGridColumns(m_columns, RowNumberColumn);
    SetGridColumns(m_columns, spec->Columns);
    // Example: 단지검색 lists columns up to 5, so the grid gets 6 columns, 0 to 5.
    m_columnCount = spec->Columns.back().Index + 1;
    const SeekCriteria criteria{ui->SeekName->text(),
                                ui->SeekEtc->text(),
                                ui->SeekNo->text(),
                                ssBranchNo,
                                ssDanjiNo,
                                SeekShopCondition,
                                dealer()};
    // Prepare writes the statement on DM's association or central query; fill opens it unless it
    // is already open, as 등록증차명조회 leaves it when its year search found rows.
    fill(spec->Prepare(DM->QryGov, DM->QryData, criteria), spec->StartCol);
    if (spec->DecipherJumin)
        DecryptJuminColumn();
    ui->SGGrid->setRow(1);
}
