/*
 * A frameless dialog listing the recalls of one VIN. Run creates it, puts the VIN into the hidden
 * FrameNo field and calls BtnSeekClick. That method asks the API host's searchRecall.php page and
 * fills the grid from row 1; the dialog is shown modally only when it returns true. Selecting a
 * row stores it in m_row, repaints the grid with that row highlighted and shows the row's fault
 * text in the detail box. Double-clicking opens the row's detail URL in the browser. Rows whose
 * done flag is N are drawn in red.
 */
#include "lookups/UCarRecall.h"
#include "ui_UCarRecall.h"

#include "lib/ActionGuard.h"
#include "lookups/CarInfoReplies.h"
#include "lookups/RegisterRelay.h"
#include "platform/AppConfig.h"
#include "platform/BusyCursor.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "widgets/Control.h"

#include <QPainter>
#include <QUrl>
#include <QWindow>

namespace {

// The recall columns (the reply's rows fill them): title, width, alignment, format.
constexpr GridColumn RecallColumns[] = {
    {TFrmCarRecall::ColUrl, {}, u"상세URL", 0},
    {TFrmCarRecall::ColFromDay, {}, u"개시일", 80, gvCenter, gvDate},
    {TFrmCarRecall::ColTitle, {}, u"리콜명", 340},
    {TFrmCarRecall::ColFault, {}, u"내용", 340},
    {TFrmCarRecall::ColDone, {}, u"리콜시행여부", 0},
};
// Compile-time check, by GridColumnsCover, of the column table against ColumnCount.
static_assert(GridColumnsCover(RecallColumns, TFrmCarRecall::ColumnCount));

} // namespace

TFrmCarRecall::TFrmCarRecall(QWidget *parent) : QDialog(parent), ui(new Ui::TFrmCarRecall)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmCarRecall"));
    setWindowFlag(Qt::FramelessWindowHint);
    ui->PCaption->setMovesWindow(true);
    // The search button and VIN field stay hidden; the search is started through Run.
    ui->BtnSeek->hide();
    ui->FrameNo->hide();
    ui->M_RecallDetail->setReadOnly(true);
    ui->AdvLabel1->setTextFormat(Qt::RichText);
    ui->AdvLabel1->setWordWrap(true);
    ui->AdvLabel1->setText(QStringLiteral(
        "<div style=\"font-family:'굴림체'; font-size:9pt; font-weight:bold; color:#800000\">"
        "<p>․리콜조치여부는 자동차관리법에 의해 분기별로 제작사가 국토교통부에 보고한 리콜진행내역을 "
        "바탕으로 "
        "제공되어 이전 분기까지의 리콜조치여부 확인이 가능합니다.</p>"
        "<p>․환경부 리콜은 리콜조치여부 서비스를 제공하지 않습니다.</p>"
        "<p>․자동차리콜센터 업무시간(평일, 09:00∼18:00)외에는 자동차 정보 조회 불가 등의 사유로 리콜대상확인 "
        "서비스가 제한될 수 있습니다.</p></div>"));
    ui->Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    SetGridColumns(m_columns, RecallColumns);
    InitGridColumns(ui->SGGrid, m_columns, ColumnCount);
    // Until a search fills it, the grid holds a single empty row.
    ClearGridToOneRow(ui->SGGrid);
    // Each cell gets a light yellow background on the selected row and white elsewhere, and red
    // text when its row's done flag is N. DrawGridCell then draws the cell; without a canvas it
    // draws with no changes.
    ui->SGGrid->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        if (QPainter *p = ui->SGGrid->canvas()) {
            p->setBrush(row == m_row ? QColor(255, 255, 225) : QColor(Qt::white));
            const QColor text = RowTextColor(ui->SGGrid->cells(ColDone, row));
            if (text.isValid())
                p->setPen(text);
        }
        DrawGridCell(ui->SGGrid, col, row, rect, state, m_columns);
    });

    ConnectAction(ui->AdvSmoothButton1, &QPushButton::clicked, this, &QDialog::reject);
    ConnectAction(ui->SGGrid, &StringGrid::cellSelected, this, [this](int, int row) {
        // Reselecting the current row does nothing; otherwise the whole grid is invalidated, so
        // both the old and the new row repaint.
        if (row == m_row)
            return;
        m_row = row;
        ui->SGGrid->invalidate();
        ui->M_RecallDetail->clear();
        ui->M_RecallDetail->setPlainText(ui->SGGrid->cells(ColFault, row));
    });
    ConnectAction(ui->SGGrid, &StringGrid::cellDoubleClicked, this, [this](int, int) { SGGridDblClick(); });
}

TFrmCarRecall::~TFrmCarRecall() = default;

void TFrmCarRecall::Run(QWidget *parent, const QString &vin)
{
    TFrmCarRecall dialog(parent);
    dialog.ui->FrameNo->setText(vin);
    // False means the reply held no recalls and its message was shown, so no empty dialog opens; a
    // failed request still opens it.
    if (!dialog.BtnSeekClick())
        return;
    Controls::centreOnMainWindow(&dialog);
    dialog.exec();
}

bool TFrmCarRecall::BtnSeekClick()
{
    BusyCursor busy;
    QString folder = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("recall_folder")).trimmed();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString base =
        Http::hostUrl(Http::Host::Api, QString(folder + QStringLiteral("/searchRecall.php")));
    Http::Result result;
    if (!base.isEmpty()) {
        // The VIN goes percent-encoded in the query, and the POST body is empty.
        const QString url = base + QStringLiteral("?frameNo=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(ui->FrameNo->text()));
        result = Http::post(url, QByteArray(), QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
    // The busy cursor is restored before any message, so messages do not appear under it.
    busy.restore();
    if (!result.ok) {
        StyledShowMessage(QStringLiteral("조회 오류 발생 하였습니다.!, 조금후에 다시 하세요"), 4);
        // Returns true after a failure, so Run still opens the dialog with an empty grid.
        return true;
    }
    const CarInfo::RecallReply reply =
        CarInfo::readRecall(RegisterRelay::decodeReply(result.body, result.header("Content-Type")));
    if (!reply.found) {
        StyledShowMessage(QStringLiteral("내역이 존재하지 않습니다.."), 4);
        return false;
    }
    // Row 0 is the header, so three recalls give four rows, filled at rows 1 to 3.
    ui->SGGrid->setRowCount(int(reply.rows.size()) + 1);
    for (int i = 0; i < reply.rows.size(); ++i) {
        const CarInfo::Recall &r = reply.rows[i];
        const int row = i + 1;
        ui->SGGrid->setCells(ColUrl, row, r.refUrl);
        ui->SGGrid->setCells(ColFromDay, row, r.fromDay);
        ui->SGGrid->setCells(ColTitle, row, r.title);
        ui->SGGrid->setCells(ColFault, row, r.fault);
        ui->SGGrid->setCells(ColDone, row, r.done);
    }
    return true;
}

QColor TFrmCarRecall::RowTextColor(const QString &recallYn)
{
    return recallYn == QLatin1String("N") ? QColor(Qt::red) : QColor();
}

void TFrmCarRecall::SGGridDblClick()
{
    // An m_row of 0 or below means the header or no selection, neither of which has a URL.
    if (m_row <= 0)
        return;
    const QString url = ui->SGGrid->cells(ColUrl, m_row);
    // Only a text that CarInfo::isWebAddress accepts is opened, trimmed first.
    if (CarInfo::isWebAddress(url))
        Desktop::openUrl(QUrl(url.trimmed()));
}
