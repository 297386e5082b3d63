/*
 * Shows the listing ledger: a grid of listings found by this form's checkboxes and combo boxes
 * plus the main search fields, with deletion, editing in TFrmOnCarIn, a printed list and a sheet
 * export. Load must run FormCreate before the first search, because the search reads the filled
 * combo boxes and m_columns. Each search stores its filter in m_lastFilter, and the print reruns
 * that filter, so the report follows the last search rather than the controls as they are now.
 * m_filling counts nested fills so that index changes made by code do not refill the areas.
 * m_selectRow is the row the draw handler highlights.
 */
#include "records/UOnCarDeJang.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionFailure.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/UOnCarBase.h"
#include "records/UOnCarIn.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "ui_UOnCarDeJang.h"
#include "widgets/RadioGroup.h"

#include <QCursor>
#include <QLocale>
#include <QMenu>
#include <QPainter>

// Points at the open ledger. QPointer turns null when the form is destroyed, and the destructor
// clears it only while it still points at that instance.
QPointer<TFrmOnCarDeJang> FrmOnCarDeJang;

namespace {

const QString kRepList = QStringLiteral(":/reports/UOnCarDeJang/RepList.xml");

// Non-numeric text comes back unchanged. QLocale::c() omits group separators by default, so
// DefaultNumberOptions is restored to get "1234567" → "1,234,567".
QString grouped(const QString &number)
{
    bool ok = false;
    const qlonglong value = number.trimmed().toLongLong(&ok);
    if (!ok)
        return number;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value);
}

// Turns an eight-character yyyyMMdd value into yyyy-MM-dd; any other length comes back trimmed and
// otherwise untouched.
QString dayText(const QString &day)
{
    const QString d = day.trimmed();
    if (d.size() != 8)
        return d;
    return d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
}

// The listing columns; the fill records their fields.
constexpr GridColumn ListingColumns[] = {
    {TFrmOnCarDeJang::ColNo, {}, {}, 30},
    {TFrmOnCarDeJang::ColImageYN, {}, u"사진", 40, gvCenter},
    {TFrmOnCarDeJang::ColDemoDay, {}, u"등록일", 70, gvCenter, gvDate},
    {TFrmOnCarDeJang::ColOldCarNo, {}, u"차량번호", 85, gvLeft, gvNormal, GridSample::Plate},
    {TFrmOnCarDeJang::ColCarName, {}, u"광고차명", 80, gvLeft, gvNormal, GridSample::ModelName},
    {TFrmOnCarDeJang::ColModelName, {}, u"모델명", 80, gvLeft, gvNormal, GridSample::ModelName},
    {TFrmOnCarDeJang::ColGradeName, {}, u"세부모델", 70},
    {TFrmOnCarDeJang::ColYYMM, {}, u"연식", 50, gvLeft, gvNormal, GridSample::Year},
    {TFrmOnCarDeJang::ColFirstDay, {}, u"최초등록", 80, gvCenter, gvDate},
    {TFrmOnCarDeJang::ColAutoGbn, {}, u"미션", 40},
    {TFrmOnCarDeJang::ColGas, {}, u"연료", 40, gvLeft, gvNormal, GridSample::Fuel},
    {TFrmOnCarDeJang::ColColor, {}, u"색상", 50},
    {TFrmOnCarDeJang::ColKm, {}, u"주행거리", 70, gvRight, gvInt},
    {TFrmOnCarDeJang::ColDemoAmt, {}, u"광고가", 60, gvRight, gvInt},
    {TFrmOnCarDeJang::ColDealerAmt, {}, u"딜러가", 60, gvRight, gvInt},
    {TFrmOnCarDeJang::ColJesiModelName, {}, u"등록차증명", 100},
    {TFrmOnCarDeJang::ColSagoMemo, {}, u"사고", 80},
    {TFrmOnCarDeJang::ColCarDetailOption, {}, u"세부옵션", 200},
    {TFrmOnCarDeJang::ColArea, {}, u"지역", 50},
    {TFrmOnCarDeJang::ColDanjiName, {}, u"단지명", 60, gvLeft, gvNormal, GridSample::ComplexName},
    {TFrmOnCarDeJang::ColShopName, {}, u"상사명", 200, gvLeft, gvNormal, GridSample::ShopName},
    {TFrmOnCarDeJang::ColTel, {}, u"전화", 150, gvLeft, gvNormal, GridSample::Phone},
    {TFrmOnCarDeJang::ColEmpName, {}, u"사원명", 150, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmOnCarDeJang::ColEmpMobileNum, {}, u"휴대폰", 150, gvLeft, gvNormal, GridSample::Phone},
    {TFrmOnCarDeJang::ColShopNo, {}, u"상사번호", 80},
    {TFrmOnCarDeJang::ColDemoNo, {}, u"매물번호", 100},
    {TFrmOnCarDeJang::ColDemoYN, {}, u"광고여부", 60, gvCenter},
    {TFrmOnCarDeJang::ColCarOption, {}, u"Opt", 300},
    {TFrmOnCarDeJang::ColAttachCnt, {}, u"압류건수", 0},
    {TFrmOnCarDeJang::ColMortgageCnt, {}, u"저당건수", 0},
    {TFrmOnCarDeJang::ColArrearBigo, {}, u"세금미납", 0, gvCenter},
    {TFrmOnCarDeJang::ColCarCode, {}, u"CarCode", 0},
    {TFrmOnCarDeJang::ColModelCode, {}, u"ModelCode", 0},
    {TFrmOnCarDeJang::ColGradeCode, {}, u"GradeCode", 0, gvCenter},
    {TFrmOnCarDeJang::ColEmpNo, {}, u"EmpNo", 0},
    {TFrmOnCarDeJang::ColSagoMemoHidden, {}, u"SagoMemo", 0},
    {TFrmOnCarDeJang::ColGoodNo, {}, u"GoodNo", 0},
    {TFrmOnCarDeJang::ColJesiNumcc, {}, u"Numcc", 0},
    {TFrmOnCarDeJang::ColLineDemo, {}, u"LineMemo", 0},
    {TFrmOnCarDeJang::ColGovNo, {}, u"GovNo", 0},
};
static_assert(GridColumnsCover(ListingColumns, TFrmOnCarDeJang::ColumnCount));

} // namespace

TFrmOnCarDeJang::TFrmOnCarDeJang(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(std::make_unique<Ui::TFrmOnCarDeJang>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmOnCarDeJang"));
    // Registers this instance in the global pointer, replacing any earlier one.
    FrmOnCarDeJang = this;
    // Memo4 receives the SQL text of each search. CityNo holds the city codes at the same indexes
    // as the names in CBCity.
    ui->Memo4->hide();
    ui->CityNo->hide();
    // The print button pops this menu at the cursor: "화면" previews the report and "EXCEL" exports
    // the grid.
    m_pmPrt = new QMenu(this);
    m_pmPrt->setObjectName(QStringLiteral("PmPrt"));
    QAction *n1 = m_pmPrt->addAction(QStringLiteral("화면"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *excel = m_pmPrt->addAction(QStringLiteral("EXCEL"));
    excel->setObjectName(QStringLiteral("EXCEL1"));
    ConnectAction(n1, &QAction::triggered, this, [this]() { N1Click(); });
    ConnectAction(excel, &QAction::triggered, this, [this]() { EXCEL1Click(); });
    connectControls();
}

void TFrmOnCarDeJang::Load()
{
    FormCreate();
    BtnSeekClick();
}

TFrmOnCarDeJang::~TFrmOnCarDeJang()
{
    if (FrmOnCarDeJang == this)
        FrmOnCarDeJang = nullptr;
}

void TFrmOnCarDeJang::connectControls()
{
    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmOnCarDeJang::BtnSeekClick);
    ConnectAction(ui->BtnCancel, &QPushButton::clicked, this, &TFrmOnCarDeJang::BtnCancelClick);
    ConnectAction(ui->BtnDelete, &QPushButton::clicked, this, &TFrmOnCarDeJang::BtnDeleteClick);
    ConnectAction(ui->BtnPrint, &QPushButton::clicked, this, [this]() { m_pmPrt->popup(QCursor::pos()); });
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ConnectAction(ui->CBOnCar, &QCheckBox::clicked, this, &TFrmOnCarDeJang::BtnSeekClick);
    ConnectAction(ui->CBOnCarIng, &QCheckBox::clicked, this, &TFrmOnCarDeJang::BtnSeekClick);
    ConnectAction(ui->CBSangsa, &QCheckBox::clicked, this, &TFrmOnCarDeJang::CBSangsaClick);
    // FormCreate and FillAreas change CBCity's index while they fill it, and the m_filling guard
    // keeps those changes from refilling the areas.
    ConnectAction(ui->CBCity, &QComboBox::currentIndexChanged, this, [this]() {
        if (!m_filling)
            CBCityChange();
    });
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) { SGMasterClick(row); });
    // Repaints only when the highlighted row actually changes.
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) {
        if (row != m_selectRow) {
            m_selectRow = row;
            ui->SGMaster->invalidate();
        }
    });
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, &TFrmOnCarDeJang::SGMasterDblClick);
    // Sets the canvas brush to ToolTipBase for m_selectRow and to white for other rows, then hands
    // the cell to the shared drawing.
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        if (QPainter *p = ui->SGMaster->canvas())
            p->setBrush(row == m_selectRow ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
        DrawGridCell(ui->SGMaster, col, row, rect, state, m_columns);
    });
    ConnectAction(ui->PCaption, &CaptionPanel::resized, this, &TFrmOnCarDeJang::PCaptionResize);
}

void TFrmOnCarDeJang::FormCreate()
{
    ++m_filling;
    // Model years: next year and the 20 before it, newest first.
    SqlQuery year(&DM->FDGov);
    const int top = ServerNextYear(year);
    // With top = N the loop adds N down to N−20, giving 21 years.
    for (int y = top; y > top - 21; --y) {
        ui->CBStrYYYY->addItem(QString::number(y));
        ui->CBEndYYYY->addItem(QString::number(y));
    }
    // Index −1 leaves both year boxes blank, so their currentText stays empty until the user picks
    // a year.
    ui->CBStrYYYY->setCurrentIndex(-1);
    ui->CBEndYYYY->setCurrentIndex(-1);

    // Regions: the cities of group 002 (without group 16), then the areas of the dealer's city.
    SqlQuery cities(&DM->FDData);
    OnCarDeJang::OpenCities(cities);
    // Column 0 (code) goes to the hidden CityNo and column 1 (name) to CBCity at the same index,
    // which lets 342 and CBCityChange map a name to its code by index.
    for (cities.first(); !cities.eof(); cities.next()) {
        ui->CityNo->addItem(cities.str(0));
        ui->CBCity->addItem(cities.str(1));
    }
    // If the dealer's city is not listed, the index is −1. CityNo's text is then empty and
    // FillAreas leaves CBArea empty.
    ui->CBCity->setCurrentIndex(ui->CBCity->findText(dealer().city));
    ui->CityNo->setCurrentIndex(ui->CBCity->currentIndex());
    FillAreas(ui->CityNo->currentText(), dealer().area);

    SqlQuery &codes = DM->QryData;
    // One query reads all three code groups, and GroupCode sorts each row into its box.
    OpenCommonCodes(codes, {QStringLiteral("003"), QStringLiteral("010"), QStringLiteral("011")});
    for (codes.first(); !codes.eof(); codes.next()) {
        const QString group = codes.str(QStringLiteral("GroupCode"));
        const QString name = codes.str(QStringLiteral("CodeName"));
        if (group == QLatin1String("003"))
            ui->CBColor->addItem(name);
        else if (group == QLatin1String("010"))
            ui->CBAutoGbn->addItem(name);
        else if (group == QLatin1String("011"))
            ui->CBGas->addItem(name);
    }
    // QryData is shared with Search, so it is closed once the loop is done.
    codes.close();
    ui->CBKm->addItems({QStringLiteral("5,000 km이하"), QStringLiteral("10,000 km이하"),
                        QStringLiteral("30,000 km이하"), QStringLiteral("50,000 km이하"),
                        QStringLiteral("80,000 km이하"), QStringLiteral("100,000 km이하"),
                        QStringLiteral("150,000 km이하"), QStringLiteral("200,000 km이하")});
    for (QComboBox *box : {static_cast<QComboBox *>(ui->CBColor), static_cast<QComboBox *>(ui->CBAutoGbn),
                           static_cast<QComboBox *>(ui->CBGas), static_cast<QComboBox *>(ui->CBKm)})
        box->setCurrentIndex(-1);

    // The grid layout comes from ListingColumns; Cell and the fill look columns up by field name
    // in m_columns.
    m_columns.resize(ColumnCount);
    SetGridColumns(m_columns, ListingColumns);
    InitGridColumns(ui->SGMaster, m_columns, int(m_columns.size()));
    ClearGridToOneRow(ui->SGMaster);
    --m_filling;
}

void TFrmOnCarDeJang::FillAreas(const QString &cityNo, const QString &select)
{
    ++m_filling;
    // The areas are refilled from scratch for each city. An empty select, or one that is not
    // found, leaves no area chosen.
    ui->CBArea->clear();
    if (!cityNo.isEmpty()) {
        SqlQuery areas(&DM->FDData);
        OnCarDeJang::OpenAreas(areas, cityNo);
        for (areas.first(); !areas.eof(); areas.next())
            ui->CBArea->addItem(areas.str(0));
    }
    ui->CBArea->setCurrentIndex(select.isEmpty() ? -1 : ui->CBArea->findText(select));
    --m_filling;
}

void TFrmOnCarDeJang::CBCityChange()
{
    ui->CityNo->setCurrentIndex(ui->CBCity->currentIndex());
    // A new city drops any area choice.
    FillAreas(ui->CityNo->currentText(), QString());
}

void TFrmOnCarDeJang::showEvent(QShowEvent *event)
{
    TChildForm::showEvent(event);
    // The first showing lays out the caption controls; later layouts come from the caption's
    // resized signal.
    if (m_shown)
        return;
    m_shown = true;
    PCaptionResize();
}

void TFrmOnCarDeJang::PCaptionResize()
{
    QWidget *previous = nullptr;
    for (QWidget *control :
         std::initializer_list<QWidget *>{ui->BtnExit, ui->BtnDelete, ui->BtnPrint, ui->BtnSeek,
                                          ui->BtnCancel, ui->CBSangsa, ui->CBOnCarIng, ui->CBOnCar}) {
        // Controls are packed from the right edge in list order: the first ends 6 px inside
        // PCaption, each next one 4 px left of the one before. For a width of 800 and 75 px
        // buttons, BtnExit lands at x 719 and BtnDelete at 640.
        const int right = previous ? previous->x() - 4 : ui->PCaption->width() - 6;
        control->move(right - control->width(), control->y());
        previous = control;
    }
}

// --- search ---

OnCarDeJang::ListingFilter TFrmOnCarDeJang::CurrentFilter() const
{
    OnCarDeJang::ListingFilter f;
    f.govNo = dealer().govNo;
    f.shopNo = dealer().shopNo;
    f.ownOnly = ui->CBSangsa->isChecked();
    f.advertised = ui->CBOnCarIng->isChecked();
    f.registered = ui->CBOnCar->isChecked();
    f.provisional = ui->CBImsiCar->isChecked();
    const MainSearchFields search = MainSearch();
    f.oldCarNo = search.oldCarNo.trimmed();
    f.city = ui->CBCity->currentText();
    f.area = ui->CBArea->currentText();
    f.fromYear = ui->CBStrYYYY->currentText();
    f.toYear = ui->CBEndYYYY->currentText();
    f.autoGbn = ui->CBAutoGbn->currentText();
    f.gas = ui->CBGas->currentText();
    f.color = ui->CBColor->currentText();
    f.kmItem = ui->CBKm->currentText();
    f.noCheckNo = ui->CBCheckNo->isChecked();
    f.noPhoto = ui->CBPhotoNo->isChecked();
    f.noPrice = ui->CBDemoAmt->isChecked();
    f.jesiModelName = search.jesiModelName.trimmed();
    f.makerCode = search.makerCode.trimmed();
    f.carCode = search.carCode.trimmed();
    f.modelCode = search.modelCode.trimmed();
    // An employee number counts only while a name is entered, so an empNo left behind after the
    // name is cleared does not filter.
    if (!search.empName.trimmed().isEmpty())
        f.empNo = search.empNo.trimmed();
    return f;
}

void TFrmOnCarDeJang::BtnSeekClick()
{
    Search(QString());
}

void TFrmOnCarDeJang::Search(const QString &keepDemoNo)
{
    const OnCarDeJang::ListingFilter filter = CurrentFilter();
    SqlQuery &q = DM->QryData;
    OnCarDeJang::PrepareListingSearch(q, filter);
    // Rows are filled from row 1, below the header.
    FillGridFromDataSet(ui->SGMaster, q, 1, m_columns);
    const int rows = q.recordCount();
    ui->Memo4->setPlainText(q.sql());
    q.close();
    // Kept for N1Click, which must print what this search found.
    m_lastFilter = filter;
    m_searched = true;
    int row = 1;
    // Looks for the listing to keep selected; if keepDemoNo is empty or no longer present, row 1
    // is selected.
    for (int r = 1; !keepDemoNo.isEmpty() && r <= rows; ++r) {
        if (Cell(QStringLiteral("DemoNo"), r) == keepDemoNo) {
            row = r;
            break;
        }
    }
    m_selectRow = row;
    ui->SGMaster->setRow(row);
    ui->SeekCount->setText(QString::number(rows));
    if (rows > 0) {
        // The detail group shows the selected row as it is now.
        GridRowToControls(this, ui->SGMaster, 1, m_columns);
        ui->SGMaster->setFocus();
    } else {
        StyledShowMessage(QStringLiteral("조회 내역이 없습니다."));
    }
}

void TFrmOnCarDeJang::BtnCancelClick()
{
    ClearFormInputs(this, 1, 100);
    ClearGridToOneRow(ui->SGMaster);
    m_selectRow = 1;
    // CBOnCarIng is shown again only if CBSangsa is still ticked after the clear.
    ui->CBOnCarIng->setVisible(ui->CBSangsa->isChecked());
}

// Only the dealer's own listings offer the advertising filter.
void TFrmOnCarDeJang::CBSangsaClick()
{
    const bool own = ui->CBSangsa->isChecked();
    if (!own)
        ui->CBOnCarIng->setChecked(false);
    ui->CBOnCarIng->setVisible(own);
    BtnSeekClick();
}

// --- rows ---

bool TFrmOnCarDeJang::HasRows() const
{
    // Row 1 with an empty ImageYN cell is taken as the blank row of a cleared grid, not as a
    // result.
    return ui->SGMaster->rowCount() > 1 && !ui->SGMaster->cells(ColImageYN, 1).isEmpty();
}

QString TFrmOnCarDeJang::Cell(const QString &field, int row) const
{
    const int col = FindGridColumn(m_columns, field);
    // A field missing from m_columns, or found at column 0, yields an empty string; values are
    // trimmed.
    return col > 0 ? ui->SGMaster->cells(col, row).trimmed() : QString();
}

bool TFrmOnCarDeJang::IsOwnRow(int row) const
{
    // Deleting and editing need a real row in range whose ShopNo and GovNo both match the
    // logged-in dealer.
    return HasRows() && row >= 1 && row < ui->SGMaster->rowCount() &&
           Cell(QStringLiteral("ShopNo"), row) == dealer().shopNo &&
           Cell(QStringLiteral("GovNo"), row) == dealer().govNo;
}

void TFrmOnCarDeJang::SGMasterClick(int row)
{
    if (row != m_selectRow) {
        m_selectRow = row;
        ui->SGMaster->invalidate();
    }
    if (HasRows())
        GridRowToControls(this, ui->SGMaster, 1, m_columns);
}

void TFrmOnCarDeJang::BtnDeleteClick()
{
    const int row = ui->SGMaster->row();
    if (!IsOwnRow(row))
        return;
    if (DM->MessageDialogOpen(QStringLiteral("삭제확인"),
                              QStringLiteral("<FONT face=\"@굴림체\">위 매물을 삭제 하겠습니까? </FONT>"),
                              QStringLiteral("취소"), QStringLiteral("확인")) != mrYes)
        return;
    const QString failed = QStringLiteral("삭제시 오류 잠시후 다시 시도해 주세요..");
    qint64 changed = 0;
    try {
        changed =
            OnCarDeJang::RemoveListing(DM->QryGov, Cell(QStringLiteral("DemoNo"), row), dealer().shopNo);
    } catch (const SqlError &e) {
        // QryGov is shared, so it is reset after a failure so that its next user starts clean.
        DM->QryGov.reset();
        // A refusal of the server says why on a second line.
        StyledShowMessage(SqlFailureText(e, RefusalOnSecondLine(failed)));
        return;
    }
    // Zero changed rows and more than one are both reported as failures.
    if (changed != 1) {
        StyledShowMessage(failed);
        return;
    }
    StyledShowMessage(QStringLiteral("삭제 되었습니다.."));
    // Searches again without keeping a selection, since the deleted listing is gone.
    BtnSeekClick();
}

void TFrmOnCarDeJang::SGMasterDblClick()
{
    const int row = ui->SGMaster->row();
    if (!IsOwnRow(row))
        return;
    // nullopt, for a listing that is no longer live or has no car record, ends here without a
    // message.
    const std::optional<QHash<QString, QString>> values = ReadListingEditorValues(
        Cell(QStringLiteral("DemoNo"), row), Cell(QStringLiteral("GoodNo"), row), dealer());
    if (!values)
        return;
    TFrmOnCarIn editor(dealer(), this);
    editor.FillListing(*values);
    // For association "10", DemoYN is disabled and the listing's value is kept.
    if (dealer().govNo == QLatin1String("10"))
        editor.DemoYN()->setEnabled(false);
    // After a save the list is read again with the edited listing still selected.
    if (editor.exec() == 1)
        Search(Cell(QStringLiteral("DemoNo"), row));
}

// --- prints ---

void TFrmOnCarDeJang::N1Click()
{
    if (!HasRows() || !m_searched)
        return;
    // Uses its own FDData query rather than the shared QryData, because the report's callback
    // reads it by reference while this function runs.
    SqlQuery q(&DM->FDData);
    OnCarDeJang::PrepareListingSearch(q, m_lastFilter);
    q.open();
    if (q.isEmpty())
        return;
    Report report(kRepList);
    report.object(QStringLiteral("ShopName"))
        .setText(ReportText(dealer().shopName + QLatin1Char('(') + dealer().area + QLatin1Char(')')));
    report.object(QStringLiteral("Total"))
        .setText(ReportText(QStringLiteral("총 조회매물댓수 : ") + ui->SeekCount->text()));
    report.object(QStringLiteral("PrintDate"))
        .setText(QStringLiteral("인쇄:") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    report.setRowCount(q.recordCount());
    // Rows outside the result and fields the query lacks yield nullopt. ModelGrade joins model and
    // grade and trims, so an empty grade leaves just the model name. FirstDay is shown with
    // dashes, and DemoAmt and Km get thousands separators.
    report.setValueCallback([&q](const QString &name, int row) -> std::optional<QString> {
        if (row < 0 || row >= q.recordCount())
            return std::nullopt;
        const auto field = [&](const char *column) {
            return q.valueAt(row, QLatin1String(column)).toString();
        };
        if (name == QLatin1String("ModelGrade"))
            return ReportText((field("ModelName") + QLatin1Char(' ') + field("GradeName")).trimmed());
        if (name == QLatin1String("FirstDay"))
            return dayText(field("FirstDay"));
        if (name == QLatin1String("DemoAmt") || name == QLatin1String("Km"))
            return grouped(q.valueAt(row, name).toString());
        if (q.fieldIndex(name) < 0)
            return std::nullopt;
        return ReportText(q.valueAt(row, name).toString());
    });
    PreviewReport(report, this, &m_reportName);
}

void TFrmOnCarDeJang::EXCEL1Click()
{
    if (!HasRows())
        return;
    QString error;
    // A message appears only when the export fails and returns error text; a failure without text
    // stays silent.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}
