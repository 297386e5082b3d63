/*
 * Counts and lists a dealership's car sales, purchases or other dealers' sales (SeekGbn 0, 1, 2)
 * for the main search period or a chosen month, optionally limited to the checked employees.
 * salesFilter turns the controls into one filter that both the list query and the graph query use.
 * ListSeekClick picks a column table by grouping (month, employee, car), retitles columns for the
 * non-sales kinds and fills the grid from DM->QryGov. GrapSeekClick fills the CountChart from the
 * same filter. Printing reads the grid back, and RepTitle decides between the summary and detail
 * reports; while the graph tab shows, the chart page is printed instead.
 */
#include "master/UEmpMedoCount.h"
#include "ui_UEmpMedoCount.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/CountChart.h"
#include "widgets/Edit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TFrmEmpMedoCount *FrmEmpMedoCount = nullptr;

namespace {
using Form = TFrmEmpMedoCount;

// The columns of the sales lists (SeekGbn 0) by month, by employee and by car; the fill records their
// fields.
constexpr GridColumn MonthColumns[] = {
    {Form::SumColNo, {}, {}, 30, gvRight},
    {Form::SumColGroup, {}, u"판매월", 80, gvCenter, gvMonth},
    {Form::SumColKind, {}, u"판매구분", 100},
    {Form::SumColCount, {}, u"판매댓수", 100, gvRight, gvInt},
};
// Each table has to satisfy GridColumnsCover against its column count at compile time.
static_assert(GridColumnsCover(MonthColumns, Form::SummaryColumnCount));
constexpr GridColumn EmployeeColumns[] = {
    {Form::SumColNo, {}, {}, 30, gvRight},
    {Form::SumColGroup, {}, u"담당사원", 80, gvLeft, gvNormal, GridSample::PersonName},
    {Form::SumColKind, {}, u"판매구분", 100},
    {Form::SumColCount, {}, u"판매댓수", 100, gvRight, gvInt},
};
static_assert(GridColumnsCover(EmployeeColumns, Form::SummaryColumnCount));
constexpr GridColumn CarColumns[] = {
    {Form::CarColNo, {}, {}, 30, gvRight},
    {Form::CarColDay, {}, u"판매일", 80, gvCenter, gvDate},
    {Form::CarColEmp, {}, u"매도담당", 80, gvLeft, gvNormal, GridSample::PersonName},
    {Form::CarColShowDay, {}, u"제시일", 100, gvCenter, gvDate},
    {Form::CarColShowEmp, {}, u"제시담당", 80, gvLeft, gvNormal, GridSample::PersonName},
    {Form::CarColKind, {}, u"판매구분", 100},
    {Form::CarColCarNo, {}, u"차량번호", 100, gvLeft, gvNormal, GridSample::Plate},
    {Form::CarColCarName, {}, u"차명", 200, gvLeft, gvNormal, GridSample::ModelName},
    {Form::CarColYYMM, {}, u"년식", 70, gvLeft, gvNormal, GridSample::Year},
    {Form::CarColBuyer, {}, u"매수인", 150, gvLeft, gvNormal, GridSample::PersonName},
    {Form::CarColBuyerAddr, {}, u"매수인주소", 400, gvLeft, gvNormal, GridSample::Address},
};
static_assert(GridColumnsCover(CarColumns, Form::CarColumnCount));
// The first two data columns of every list are read alike (the report's titles, a list with rows).
static_assert(int(Form::SumColGroup) == int(Form::CarColDay) &&
              int(Form::SumColKind) == int(Form::CarColEmp));

// The titles the purchase list (SeekGbn 1) and the other dealers' sales (2) give columns of the sales
// list's table instead of its own.
struct KindTitle
{
    // Index into gEmpMedoColumns of the column to retitle.
    int Column;
    // Title used for purchases (kind 1).
    QStringView Buy;
    // Title used for other dealers' sales (kind 2).
    QStringView Other;
};
// The month grouping retitles its group and kind columns, the employee grouping only the kind
// column, and the car grouping five columns.
constexpr KindTitle MonthTitles[] = {{Form::SumColGroup, u"매입월", u"판매월"},
                                     {Form::SumColKind, u"거래구분", u"차주판매구분"}};
constexpr KindTitle EmployeeTitles[] = {{Form::SumColKind, u"거래구분", u"차주판매구분"}};
constexpr KindTitle CarTitles[] = {{Form::CarColDay, u"매입일", u"판매일"},
                                   {Form::CarColEmp, u"매입담당", u"담당사원"},
                                   {Form::CarColKind, u"거래구분", u"판매구분"},
                                   {Form::CarColBuyer, u"전차주", u"매수인"},
                                   {Form::CarColBuyerAddr, u"차주주소", u"차주상사"}};
// The chart page, landscape, on the default printer.
void printChart(CountChart *chart)
{
    // Prints at high resolution on the system default printer, landscape. If the painter cannot
    // start on the printer, it shows a message and prints nothing.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        StyledShowMessage(QStringLiteral("인쇄할 수 없습니다."), 4);
        return;
    }
    // The whole chart widget is drawn onto the page.
    chart->render(&painter);
    painter.end();
}

// The association's name, chairman, address, stamp and logo.
void fillLetterhead(Report &report, const Dealer &dealer)
{
    report.object(QStringLiteral("GovName")).setText(ReportText(dealer.govName));
    SqlQuery &q = DM->QryGov;
    // Uses the shared DM->QryGov and closes it at the end, so it must not run while that query
    // holds another result. With no letterhead row, each text is empty and no picture data is set.
    MasterQueries::OpenLetterhead(q, dealer.govNo);
    report.object(QStringLiteral("PsChairMan"))
        .setText(q.isEmpty() ? QString() : ReportText(q.str(QStringLiteral("PsChairMan"))));
    report.object(QStringLiteral("Addr"))
        .setText(q.isEmpty() ? QString() : ReportText(q.str(QStringLiteral("AddrLine"))));
    report.setPictureData(QStringLiteral("Stamp"),
                          q.isEmpty() ? QByteArray() : q.value(QStringLiteral("DocStamp")).toByteArray());
    report.setPictureData(QStringLiteral("Logo"),
                          q.isEmpty() ? QByteArray() : q.value(QStringLiteral("DocLogo")).toByteArray());
    q.close();
}

} // namespace

TFrmEmpMedoCount::TFrmEmpMedoCount(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmEmpMedoCount)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmEmpMedoCount"));
    FrmEmpMedoCount = this;
    MasterKit::anchorCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnPrint, ui->BtnCancel});

    // A blank first entry means no month filter; then the twelve months of the current year follow
    // as "yyyy-MM".
    ui->Month->addItem(QString());
    const int year = Clock::today().year();
    for (int m = 1; m <= 12; ++m)
        ui->Month->addItem(QStringLiteral("%1-%2").arg(year).arg(m, 2, 10, QLatin1Char('0')));
    ui->Month->setCurrentIndex(0);
    // The name list and the number combo are read by matching index in BuildCheckedEmpList.
    ui->CLBEmpName->setItems(MasterKit::mainEmployeeNames());
    ui->CBEmpNo->addItems(MasterKit::mainEmployeeNumbers());

    // The chart fills ChartView edge to edge through a margin-free layout.
    m_chart = CountChart::create(ui->ChartView);
    m_chart->setObjectName(QStringLiteral("Chart"));
    auto *chartLayout = new QVBoxLayout(ui->ChartView);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chart);
    ClearGridToOneRow(ui->SGMaster);

    ConnectAction(ui->ListSeek, &QPushButton::clicked, this, &TFrmEmpMedoCount::ListSeekClick);
    ConnectAction(ui->ListCancel, &QPushButton::clicked, this, &TFrmEmpMedoCount::ListCancelClick);
    ConnectAction(ui->GrapSeek, &QPushButton::clicked, this, &TFrmEmpMedoCount::GrapSeekClick);
    ConnectAction(ui->GraphCancel, &QPushButton::clicked, this, &TFrmEmpMedoCount::GraphCancelClick);
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmEmpMedoCount::BtnCancelClick);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, &TFrmEmpMedoCount::BtnPrintClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmEmpMedoCount::BtnExitClick);
    ConnectAction(ui->GraphGbn, &RadioGroup::itemIndexChanged, this, &TFrmEmpMedoCount::GraphGbnClick);
    ConnectAction(ui->SeekGbn, &RadioGroup::itemIndexChanged, this, &TFrmEmpMedoCount::SeekGbnClick);
    ConnectAction(ui->TPager1, &QTabWidget::currentChanged, this, &TFrmEmpMedoCount::TPager1Change);
    ConnectAction(ui->CLBEmpName, &QListWidget::itemChanged, this, &TFrmEmpMedoCount::BuildCheckedEmpList);
    // Highlights the grid's own current row; this form keeps no separate selected-row field.
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        QPainter *canvas = ui->SGMaster->canvas();
        if (canvas && row > 0)
            canvas->setBrush(row == ui->SGMaster->row() ? MasterKit::infoBk() : QColor(Qt::white));
        DrawGridCell(ui->SGMaster, col, row, rect, state, gEmpMedoColumns);
    });
}

StringGrid *TFrmEmpMedoCount::SGGrid() const
{
    return ui->SGMaster;
}

CountChart *TFrmEmpMedoCount::Chart() const
{
    return m_chart;
}

TFrmEmpMedoCount::~TFrmEmpMedoCount()
{
    if (FrmEmpMedoCount == this)
        FrmEmpMedoCount = nullptr;
}

// Column 0, the number column, is never returned. A 0 result always counts as not found, and the
// caller gets an empty string.
QString TFrmEmpMedoCount::cell(const QString &field, int row) const
{
    const int col = FindGridColumn(gEmpMedoColumns, field);
    return col > 0 ? ui->SGMaster->cells(col, row).trimmed() : QString();
}

// For each checked name, adds the number at the same index in CBEmpNo and skips indexes past the
// end of that list. The numbers are joined with commas into SeekEmpName. For example, with names 0
// and 2 checked and numbers "A01", "A02", "A03", the text is "A01,A03". salesFilter splits it
// back.
void TFrmEmpMedoCount::BuildCheckedEmpList()
{
    QStringList numbers;
    for (int i = 0; i < ui->CLBEmpName->count(); ++i)
        if (ui->CLBEmpName->isChecked(i) && i < ui->CBEmpNo->count())
            numbers << ui->CBEmpNo->itemText(i);
    ui->SeekEmpName->setText(numbers.join(QLatin1Char(',')));
}

// The month text "2024-03" becomes "202403", and the blank entry gives an empty month. empNos
// stays unset when no employee is chosen, and empty parts from stray commas are dropped.
static MasterQueries::SalesFilter salesFilter(const Ui::TFrmEmpMedoCount &w, const Dealer &dealer)
{
    MasterQueries::SalesFilter f;
    f.govNo = dealer.govNo;
    f.shopNo = dealer.shopNo;
    f.kind = w.SeekGbn->itemIndex();
    const MainSearchFields search = MainSearch();
    f.startDay = search.startDay;
    f.endDay = search.endDay;
    f.month = w.Month->currentText().remove(QLatin1Char('-')).trimmed();
    const QString emps = w.SeekEmpName->text().trimmed();
    if (!emps.isEmpty())
        f.empNos = emps.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return f;
}

// Grouping 0 is by month, 1 by employee, and any other index by car. The column copy is reset
// before the chosen table is applied, so titles from a previous kind do not carry over.
void TFrmEmpMedoCount::ListSeekClick()
{
    const int kind = ui->SeekGbn->itemIndex();
    const int grouping = ui->LSerchGbn->itemIndex();
    // RepTitle becomes "kind/grouping"; BtnPrintClick later looks for words in it to choose the
    // report.
    ui->RepTitle->setText(ui->SeekGbn->selectedText() + QLatin1Char('/') + ui->LSerchGbn->selectedText());
    ClearGridToOneRow(ui->SGMaster);
    gEmpMedoColumns = {};
    const std::span<const GridColumn> table = grouping == 0   ? std::span<const GridColumn>(MonthColumns)
                                              : grouping == 1 ? std::span<const GridColumn>(EmployeeColumns)
                                                              : std::span<const GridColumn>(CarColumns);
    const std::span<const KindTitle> titles = grouping == 0   ? std::span<const KindTitle>(MonthTitles)
                                              : grouping == 1 ? std::span<const KindTitle>(EmployeeTitles)
                                                              : std::span<const KindTitle>(CarTitles);
    SetGridColumns(gEmpMedoColumns, table);
    // Only purchases and other dealers' sales are retitled; sales keep the table's own titles.
    if (kind != 0) {
        for (const KindTitle &t : titles)
            gEmpMedoColumns[std::size_t(t.Column)].Title = (kind == 1 ? t.Buy : t.Other).toString();
    }
    // The grid gets only as many columns as the chosen table has.
    InitGridColumns(ui->SGMaster, gEmpMedoColumns, int(table.size()));
    BusyCursor busy;
    MasterQueries::PrepareSalesList(DM->QryGov, salesFilter(*ui, dealer()), grouping);
    // Data fills from column 1, so the number column 0 takes no field.
    FillGridFromDataSet(ui->SGMaster, DM->QryGov, 1, gEmpMedoColumns);
    DM->QryGov.close();
}

void TFrmEmpMedoCount::GrapSeekClick()
{
    // Refuses when both a start day and a month are set, and asks the user to pick one period.
    if (!MainSearch().startDay.isEmpty() && !ui->Month->currentText().trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("조회기간을 선택해주세요.."), 4);
        return;
    }
    BusyCursor busy;
    SqlQuery &q = DM->QryGov;
    MasterQueries::OpenSalesGraph(q, salesFilter(*ui, dealer()), ui->GSerchGbn->itemIndex());
    // With no rows the previous chart stays as it was; otherwise the counts are replaced and the
    // chosen chart form is applied again.
    if (!q.isEmpty()) {
        FillChart(q);
        GraphGbnClick();
    }
    q.close();
}

QString TFrmEmpMedoCount::periodText() const
{
    const MainSearchFields search = MainSearch();
    const QString start = search.startDay;
    const QString end = search.endDay;
    return MasterKit::dottedDay(start) + QStringLiteral(" ~ ") + MasterKit::dottedDay(end);
}

// Each row gives a label from column 0 and a count from column 1. The title is just the month,
// grouping and " 현황" when both search days are empty; otherwise the dotted period comes first.
void TFrmEmpMedoCount::FillChart(SqlQuery &rows)
{
    const MainSearchFields search = MainSearch();
    const QString start = search.startDay;
    const QString end = search.endDay;
    const QString tail = ui->Month->currentText() + ui->GSerchGbn->selectedText() + QStringLiteral(" 현황");
    QList<CountChart::Count> counts;
    for (rows.first(); !rows.eof(); rows.next())
        counts.append({rows.str(0), rows.value(1).toInt()});
    m_chart->setCounts(start.isEmpty() && end.isEmpty() ? tail : periodText() + QStringLiteral("  ") + tail,
                       counts);
}

void TFrmEmpMedoCount::GraphGbnClick()
{
    static constexpr CountChart::Form forms[] = {CountChart::Pie, CountChart::Bars, CountChart::Line};
    // The radio index is clamped, so -1 picks the pie and any index above 2 picks the line, and
    // the array is never read out of range.
    m_chart->setForm(forms[std::clamp(ui->GraphGbn->itemIndex(), 0, 2)]);
}

// Clears the list and returns to the list tab. Other dealers' sales (kind 2) have no graph tab,
// and their graph-type selector is hidden as well.
void TFrmEmpMedoCount::SeekGbnClick()
{
    ClearGridToOneRow(ui->SGMaster);
    ui->TPager1->setCurrentIndex(0);
    ui->TPager1->setTabVisible(1, ui->SeekGbn->itemIndex() != 2);
    if (ui->SeekGbn->itemIndex() == 2)
        ui->GraphGbn->setVisible(false);
}

// Tab 1 shows the chart and the graph-type selector and hides the grid; tab 0 does the reverse.
// Entering the graph tab reapplies the form and clears the chart title.
void TFrmEmpMedoCount::TPager1Change(int index)
{
    const bool graph = index == 1;
    ui->GraphGbn->setVisible(graph);
    ui->ChartView->setVisible(graph);
    ui->SGMaster->setVisible(!graph);
    if (graph) {
        GraphGbnClick();
        m_chart->setTitle(QString());
    }
}

// Record r is grid row r+1. GbnData shows the group only on the first row of a run of equal
// groups, and month groups become "2024-03" from "202403". SameData shows, on a repeated row only,
// this row's count plus the previous row's: rows 3 and 4 both "202403" with Cnt 5 and 2 give "계:
// 7" on row 4. Any other name is read through cell.
QString TFrmEmpMedoCount::SummaryValue(const QString &name, int record) const
{
    const int row = record + 1;
    const QString first = ui->SGMaster->cells(SumColGroup, row);
    const bool sameAsPrevious = row > 1 && ui->SGMaster->cells(SumColGroup, row - 1) == first;
    if (name == QLatin1String("GbnData")) {
        if (sameAsPrevious)
            return QString();
        if (gEmpMedoColumns[SumColGroup].Title.contains(QStringLiteral("월")))
            return first.left(4) + QLatin1Char('-') + first.mid(4, 2);
        return first;
    }
    if (name == QLatin1String("SameData")) {
        if (!sameAsPrevious)
            return QString();
        const int sum =
            cell(QStringLiteral("Cnt"), row).toInt() + cell(QStringLiteral("Cnt"), row - 1).toInt();
        return QStringLiteral("계: ") + QString::number(sum);
    }
    return cell(name, row);
}

// A chosen month takes precedence over the main search period; the text is empty when neither is
// set.
QString TFrmEmpMedoCount::printPeriodText() const
{
    const QString kind = ui->SeekGbn->selectedText();
    if (!ui->Month->currentText().trimmed().isEmpty())
        return kind + QStringLiteral("기간:") + ui->Month->currentText();
    if (const MainSearchFields search = MainSearch(); !search.startDay.isEmpty() || !search.endDay.isEmpty())
        return kind + QStringLiteral("기간:") + periodText();
    return QString();
}

// Adds up the "알선" counts and the "매매" or "매입" counts separately, and any other kind goes into
// neither total. Column titles come from the header row, so they follow the retitling done by
// ListSeekClick.
void TFrmEmpMedoCount::fillSummaryReport(Report &report, int records, const QString &now)
{
    int brokered = 0;
    int dealing = 0;
    for (int r = 1; r <= records; ++r) {
        const QString reg = cell(QStringLiteral("RegGbn"), r);
        const int cnt = cell(QStringLiteral("Cnt"), r).toInt();
        if (reg == QStringLiteral("알선"))
            brokered += cnt;
        else if (reg == QStringLiteral("매매") || reg == QStringLiteral("매입"))
            dealing += cnt;
    }
    report.object(QStringLiteral("RegTitle")).setText(ReportText(ui->SGMaster->cells(SumColKind, 0)));
    report.object(QStringLiteral("CntTitle")).setText(ReportText(ui->SGMaster->cells(SumColCount, 0)));
    report.object(QStringLiteral("AlSunSumAmt"))
        .setText(QStringLiteral("알선합계 : ") + QString::number(brokered));
    report.object(QStringLiteral("MemeSumAmt"))
        .setText(QStringLiteral("매매합계 : ") + QString::number(dealing));
    report.object(QStringLiteral("TotalAmt"))
        .setText(QStringLiteral("총 합계 : ") + QString::number(brokered + dealing));
    fillLetterhead(report, dealer());
    report.object(QStringLiteral("Footer"))
        .setText(QStringLiteral("※본 현황표는 ") + ReportText(dealer().govName) +
                 QStringLiteral("이 각 회원사에 보급한 자동차매매관리 시스템에서 출력된 현황입니다."));
    report.object(QStringLiteral("NowDate")).setText(QStringLiteral("출력일:") + now);
    report.setValueCallback([this](const QString &name, int record) -> std::optional<QString> {
        if (record < 0)
            return std::nullopt;
        return ReportText(SummaryValue(name, record));
    });
}

void TFrmEmpMedoCount::fillDetailReport(Report &report, const QString &title, const QString &now)
{
    report.object(QStringLiteral("EmpTitle")).setText(ReportText(ui->SGMaster->cells(CarColEmp, 0)));
    report.object(QStringLiteral("SaleTitle")).setText(ReportText(ui->SGMaster->cells(CarColBuyer, 0)));
    report.object(QStringLiteral("AddrTitle")).setText(ReportText(ui->SGMaster->cells(CarColBuyerAddr, 0)));
    // Gives the SaleName object the bracketed field name [BuyName] when the title mentions 판매, and
    // [SaleName] otherwise.
    report.object(QStringLiteral("SaleName"))
        .setText(title.contains(QStringLiteral("판매")) ? QStringLiteral("[BuyName]")
                                                        : QStringLiteral("[SaleName]"));
    report.object(QStringLiteral("NowDate")).setText(QStringLiteral("인쇄:") + now);
    // Record r reads grid row r+1, and "No" is the running number. Day fields are dashed only when
    // exactly eight characters long; any other day value, empty included, goes through unchanged.
    report.setValueCallback([this](const QString &name, int record) -> std::optional<QString> {
        if (record < 0)
            return std::nullopt;
        if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QString::number(record + 1);
        const int col = FindGridColumn(gEmpMedoColumns, name);
        if (col == 0)
            return std::nullopt;
        const QString value = ui->SGMaster->cells(col, record + 1).trimmed();
        if (name.contains(QLatin1String("Day")) && value.size() == 8)
            return value.left(4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2);
        return ReportText(value);
    });
}

// While the graph tab shows, the chart is printed instead. Otherwise nothing prints when the first
// data row has no kind value. "월별" or "사원별" in RepTitle picks the summary report, "내역" the detail
// report, and a title with neither prints nothing.
void TFrmEmpMedoCount::BtnPrintClick()
{
    const QString title = ui->RepTitle->text();
    if (ui->TPager1->currentIndex() == 1) {
        printChart(m_chart);
        return;
    }
    if (ui->SGMaster->cells(SumColKind, 1).trimmed().isEmpty())
        return;
    const bool summary = title.contains(QStringLiteral("월별")) || title.contains(QStringLiteral("사원별"));
    const bool detail = title.contains(QStringLiteral("내역"));
    if (!summary && !detail)
        return;
    // Excludes the header row, so there is one record per data row.
    const int records = ui->SGMaster->rowCount() - 1;
    const QString now = PrintTimeText(Clock::now());
    Report report(
        Report::resourcePath(summary ? QStringLiteral("RepMedoList") : QStringLiteral("RepMedoDetail")));
    report.object(QStringLiteral("Title")).setText(ReportText(title));
    report.object(QStringLiteral("SerchDay")).setText(ReportText(printPeriodText()));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer().shopShortName));
    report.object(QStringLiteral("GbnTitle")).setText(ReportText(ui->SGMaster->cells(SumColGroup, 0)));
    if (summary)
        fillSummaryReport(report, records, now);
    else
        fillDetailReport(report, title, now);
    report.setRowCount(records);
    report.selectDefaultPrinter();
    QString error;
    if (!report.preview(this, &error))
        StyledShowMessage(MessageValue(error), 4);
}

// Clearing RepTitle means printing does nothing until the next list search sets the title again.
void TFrmEmpMedoCount::BtnCancelClick()
{
    ClearFormInputs(this, 100, 100);
    ui->SeekEmpName->clear();
    ui->RepTitle->clear();
}

// Empties only the grid; the column titles and RepTitle stay.
void TFrmEmpMedoCount::ListCancelClick()
{
    ClearGridToOneRow(ui->SGMaster);
}

// Removes the chart's counts and leaves the chosen form unchanged.
void TFrmEmpMedoCount::GraphCancelClick()
{
    m_chart->clearCounts();
}

void TFrmEmpMedoCount::BtnExitClick()
{
    close();
}
