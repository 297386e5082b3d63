/*
 * Shows the dealer's point history window. The constructor builds the history grid (the 조회구분
 * column only for govNo "12"), fills the two filter combos and wires the caption buttons.
 * BtnSeekClick gathers the period, the combos and the panel's employee into a PointHistoryFilter,
 * lets PreparePointHistory build the statement on the shared DM->QryGov, and fills the grid from
 * row 1. Print and Excel use the grid as filled and do nothing while its first data row has no
 * date. FrmPointSerch points at the live window.
 */
#include "lookups/UPointSerch.h"
#include "records/RecordRoutines.h"
#include "ui_UPointSerch.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "lookups/RegisterLookup.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/RecordForms.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QPainter>

// Set by the constructor; the destructor clears it only while it still points at that instance, so
// a newer window's pointer is not wiped.
TFrmPointSerCh *FrmPointSerch = nullptr;

namespace {

// The history columns; the fill records their fields (the report reads the row by them).
constexpr GridColumn HistoryColumns[] = {
    {TFrmPointSerCh::ColNo, {}, {}, 40},
    {TFrmPointSerCh::ColIndate, {}, u"사용일시", 250, gvLeft, gvNormal, GridSample::DateTime},
    {TFrmPointSerCh::ColAmtGbn, {}, u"사용구분", 80},
    {TFrmPointSerCh::ColPrgGbn, {}, u"프로그램구분", 100},
    {TFrmPointSerCh::ColPoint, {}, u"이용 포인트", 80, gvRight},
    {TFrmPointSerCh::ColOldCarNo, {}, u"차량번호", 150, gvLeft, gvNormal, GridSample::Plate},
    {TFrmPointSerCh::ColEmpName, {}, u"원부담당자", 80, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmPointSerCh::ColGbn, {}, u"조회구분", 70},
};
static_assert(GridColumnsCover(HistoryColumns, TFrmPointSerCh::ColumnCount));

} // namespace

TFrmPointSerCh::TFrmPointSerCh(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmPointSerCh)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmPointSerch"));
    FrmPointSerch = this;

    // ColGbn is the last enum value before ColumnCount, so association "12" gets all 8 columns and
    // every other association the first 7.
    const int columnCount = dealer().govNo == QLatin1String("12") ? ColumnCount : ColGbn;
    SetGridColumns(m_columns, HistoryColumns);
    InitGridColumns(ui->SGMaster, m_columns, columnCount);
    ClearGridToOneRow(ui->SGMaster);
    // The selected row is painted light yellow and the others white; the brush is set before
    // DrawGridCell draws the cell, and only when the grid has a canvas.
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        if (QPainter *p = ui->SGMaster->canvas())
            p->setBrush(row == m_selectedRow ? QColor(255, 255, 225) : QColor(Qt::white));
        DrawGridCell(ui->SGMaster, col, row, rect, state, m_columns);
    });

    ui->AmtGbn->setEditable(true);
    ui->PrgGbn->setEditable(true);
    ui->AmtGbn->addItems({QStringLiteral("사용"), QStringLiteral("충전")});
    // The second program choice depends on the association: "14" lists 사진광고, the others 매도신고.
    ui->PrgGbn->addItems({QStringLiteral("원부조회"), dealer().govNo == QLatin1String("14")
                                                          ? QStringLiteral("사진광고")
                                                          : QStringLiteral("매도신고")});
    // Both combos start with no item and empty text. An empty 프로그램구분 makes ChoosePointHistoryQuery
    // pick the combined query, and an empty 사용구분 adds no booking-type filter.
    ui->AmtGbn->setCurrentIndex(-1);
    ui->PrgGbn->setCurrentIndex(-1);
    ui->AmtGbn->setEditText(QString());
    ui->PrgGbn->setEditText(QString());

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmPointSerCh::BtnSeekClick);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, &TFrmPointSerCh::BtnPrintClick);
    ConnectAction(ui->BtnExcel, &QPushButton::clicked, this, &TFrmPointSerCh::BtnExcelClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmPointSerCh::BtnExitClick);
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmPointSerCh::PCaptionResize);
    // RegisterLookup gets a pointer to m_selectedRow to keep it in step with the grid selection
    // that the draw handler highlights.
    RegisterLookup::trackSelectedRow(this, ui->SGMaster, &m_selectedRow);
    // The buttons are placed once here as well as on each caption resize.
    PCaptionResize();
}

TFrmPointSerCh::~TFrmPointSerCh()
{
    if (FrmPointSerch == this)
        FrmPointSerch = nullptr;
}

void TFrmPointSerCh::PCaptionResize()
{
    PlaceFromRight(ui->PCaption, {ui->BtnExit, ui->BtnExcel, ui->BtnPrint, ui->BtnSeek});
}

void TFrmPointSerCh::BtnSeekClick()
{
    const QString start = LookupPanel::startDay();
    const QString end = LookupPanel::endDay();
    // Only a period with both ends empty is refused; one end alone is enough, and the statement
    // then filters on that end only.
    if (start.isEmpty() && end.isEmpty()) {
        StyledShowMessage(
            QStringLiteral("검색기간을 입력하셔야 조회 가능합니다..\r\r상단의 검색기간을 입력하세요.."), 4);
        LookupPanel::focusStartDay();
        return;
    }
    RunAction(this, [&]() {
        PointHistoryFilter f{dealer().shopNo,
                             dealer().govNo,
                             ui->AmtGbn->currentText(),
                             ui->PrgGbn->currentText(),
                             LookupPanel::empNo(),
                             start,
                             end};
        PreparePointHistory(DM->QryGov, f);
        FillGridFromDataSet(ui->SGMaster, DM->QryGov, 1, m_columns);
        // The shared query is reset once the grid holds the rows, so other windows using
        // DM->QryGov start clean.
        DM->QryGov.reset();
        // Highlights the first data row after each fill.
        m_selectedRow = 1;
    });
}

void TFrmPointSerCh::BtnPrintClick()
{
    if (ui->SGMaster->cells(ColIndate, 1).isEmpty())
        return;
    Report report(QStringLiteral(":/reports/RepPointList.xml"));
    // Turns a "YYYYMMDD" day into "YYYY-MM-DD" for the report header.
    auto day = [](const QString &d) {
        return d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
    };
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer().shopShortName));
    report.object(QStringLiteral("SeekStrDay")).setText(ReportText(day(LookupPanel::startDay())));
    report.object(QStringLiteral("SeekEndDay")).setText(ReportText(day(LookupPanel::endDay())));
    report.object(QStringLiteral("NowDate")).setText(PrintedAtText());
    // The report gets one row per grid row after row 0.
    report.setRowCount(ui->SGMaster->rowCount() - 1);
    // Report row n reads grid row n + 1. The field "No" (in any case) gives that grid row number,
    // and any other field is matched against the columns' FieldName. An unknown field or a row out
    // of range gives no value.
    report.setValueCallback([this](const QString &name, int row) -> std::optional<QString> {
        const int r = row + 1;
        if (row < 0 || r >= ui->SGMaster->rowCount())
            return std::nullopt;
        if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QString::number(r);
        for (int c = 0; c < int(m_columns.size()); ++c) {
            if (m_columns[size_t(c)].FieldName == name)
                return ReportText(ui->SGMaster->cells(c, r));
        }
        return std::nullopt;
    });
    PreviewReport(report, this, &m_reportName);
}

void TFrmPointSerCh::BtnExcelClick()
{
    if (ui->SGMaster->cells(ColIndate, 1).isEmpty())
        return;
    QString error;
    // A message appears only when the export fails and reports an error text; a failure with an
    // empty error is silent.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmPointSerCh::BtnExitClick()
{
    close();
}
