/*
 * Lists the logged-in dealership's staff in a grid filled from a query built from the search
 * controls, colours each row by retirement and expiry rules, and opens the selected row in a
 * detail panel. The constructor builds the column table, the two expiry limits and both popup
 * menus, and wires the grid's clicks to selectRow. selectRow keeps gEmpInfoRow as the highlighted
 * row, which the draw handler and the ad hide/show actions both read. Load fills the job combo,
 * and printing and export read the grid back rather than querying again. The right-click ad menu
 * only pops up once showEvent has switched the grid to a custom context menu.
 */
#include "master/UEmpInfo.h"
#include "ui_UEmpInfo.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/DbTargets.h"
#include "data/UDM.h"
#include "data/UsageLog.h"
#include "lib/ActionGuard.h"
#include "lib/Export.h"
#include "lib/FormRoutines.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListingNotify.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/StringGrid.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so a later form is never unset by an earlier one's destruction.
TFrmEmpInfo *FrmEmpInfo = nullptr;

namespace {
// The staff columns from column 0 (the employee number); the fill records their fields.
// clang-format off
constexpr GridColumn StaffColumns[] = {
    {TFrmEmpInfo::ColEmpNo, {}, u"No", 30, gvRight},
    {TFrmEmpInfo::ColEmpName, {}, u"사원명", 50, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmEmpInfo::ColMobileNum, {}, u"휴대폰", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmEmpInfo::ColInDay, {}, u"입사일", 80, gvCenter, gvNormal, GridSample::Day},
    {TFrmEmpInfo::ColLicenseNo, {}, u"증번호", 100, gvLeft, gvNormal, GridSample::LicenceNo},
    {TFrmEmpInfo::ColLiEndDay, {}, u"증만기일", 80, gvCenter, gvDate},
    {TFrmEmpInfo::ColRetireDay, {}, u"퇴사일", 80, gvCenter, gvDate},
    {TFrmEmpInfo::ColPosition, {}, u"직책", 40},
    {TFrmEmpInfo::ColEmpJob, {}, u"업무", 60},
    {TFrmEmpInfo::ColJuminNo, {}, u"주민번호", 120, gvLeft, gvJuminNo},
    {TFrmEmpInfo::ColPhoneNum, {}, u"전화번호", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmEmpInfo::ColRetireGbn, {}, u"퇴사구분", 60},
    {TFrmEmpInfo::ColWarrantyEndDay, {}, u"보증만기일", 80, gvCenter, gvDate},
    {TFrmEmpInfo::ColWarrantyGbn, {}, u"보증구분", 60},
    {TFrmEmpInfo::ColZipAddr, {}, u"주소", 150, gvLeft, gvNormal, GridSample::Address},
    {TFrmEmpInfo::ColAddr, {}, u"상세주소", 100, gvLeft, gvNormal, GridSample::AddressDetail},
    {TFrmEmpInfo::ColEmail, {}, u"Email", 300},
    {TFrmEmpInfo::ColRetireReason, {}, u"퇴사이유", 200},
    {TFrmEmpInfo::ColDriveNo, {}, u"면허증번호", 100, gvLeft, gvNormal, GridSample::LicenceNo},
    {TFrmEmpInfo::ColIssueDay, {}, u"증발급일", 80, gvCenter, gvDate},
    {TFrmEmpInfo::ColLiStrDay, {}, u"사원증시작", 80, gvCenter, gvDate},
    {TFrmEmpInfo::ColInsureStrDay, {}, u"딜러보험시작일", 100, gvCenter, gvDate},
    {TFrmEmpInfo::ColInsureEndDay, {}, u"딜러보험종료일", 100, gvCenter, gvDate},
    {TFrmEmpInfo::ColWarrantyCompany, {}, u"보증인명", 150},
    {TFrmEmpInfo::ColShopNo, {}, u"상사번호", 80},
    {TFrmEmpInfo::ColZip, {}, u"우편번호", 60, gvLeft, gvNormal, GridSample::ZipCode},
    {TFrmEmpInfo::ColTelLine, {}, u"구내번호", 60},
    {TFrmEmpInfo::ColWa1Name, {}, u"Wa1Name", 0},
    {TFrmEmpInfo::ColWa1JuminNo, {}, u"Wa1JuminNo", 0},
    {TFrmEmpInfo::ColWa1StrDay, {}, u"Wa1StrDay", 0},
    {TFrmEmpInfo::ColWa1EndDay, {}, u"Wa1EndDay", 0},
    {TFrmEmpInfo::ColWa1Tel, {}, u"Wa1Tel", 0},
    {TFrmEmpInfo::ColWa1Zip, {}, u"Wa1Zip", 0},
    {TFrmEmpInfo::ColWa1ZipAddr, {}, u"Wa1ZipAddr", 0},
    {TFrmEmpInfo::ColWa1Addr, {}, u"Wa1Addr", 0},
    {TFrmEmpInfo::ColWa2Name, {}, u"Wa2Name", 0},
    {TFrmEmpInfo::ColWa2JuminNo, {}, u"Wa2JuminNo", 0},
    {TFrmEmpInfo::ColWa2StrDay, {}, u"Wa2StrDay", 0},
    {TFrmEmpInfo::ColWa2EndDay, {}, u"Wa2EndDay", 0},
    {TFrmEmpInfo::ColWa2Tel, {}, u"Wa2Tel", 0},
    {TFrmEmpInfo::ColWa2Zip, {}, u"Wa2Zip", 0},
    {TFrmEmpInfo::ColWa2ZipAddr, {}, u"Wa2ZipAddr", 0},
    {TFrmEmpInfo::ColWa2Addr, {}, u"Wa2Addr", 0},
    {TFrmEmpInfo::ColRetireReasonHidden, {}, u"RetireReason", 0},
    {TFrmEmpInfo::ColWarrantyStrDay, {}, u"WarrantyStrDay", 0},
};
// clang-format on
static_assert(GridColumnsCover(StaffColumns, TFrmEmpInfo::ColumnCount));

// True only for a non-empty day that sorts before limit as text, so an empty end date never counts
// as expiring. Text order matches date order only when both share one fixed-width digit layout:
// "20240105" < "20240110" holds.
bool earlier(const QString &day, const QString &limit)
{
    return !day.isEmpty() && day < limit;
}

} // namespace

TFrmEmpInfo::TFrmEmpInfo(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmEmpInfo)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmEmpInfo"));
    FrmEmpInfo = this;
    // Keeps the caption buttons anchored to the caption panel.
    MasterKit::anchorCaptionButtons(ui->PCaption,
                                    {ui->BtnExit, ui->BtnPrint, ui->BtnMaster, ui->BtnSeek, ui->BtnCancel});
    // Gives each warning check box the text colour that RowColorsFor uses for that warning, so the
    // boxes double as a colour legend.
    auto paintLegend = [](CheckBox *box, const QColor &color) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, color);
        box->setPalette(p);
    };
    paintLegend(ui->CBLiEnd, MasterKit::clMaroon);
    paintLegend(ui->CBWarrantyEnd, MasterKit::clBlue);
    // Association 80 paints expiring insurance in orange and the others in navy, the same split
    // that RowColorsFor makes.
    paintLegend(ui->CBInsureEnd,
                dealer().govNo == QLatin1String("80") ? MasterKit::clOrange33023 : MasterKit::clNavy);

    // Right-click menu for the highlighted employee: N2 hides that employee's listing ads and N3
    // shows them again.
    PmDemoYN = new QMenu(this);
    PmDemoYN->setObjectName(QStringLiteral("PmDemoYN"));
    QAction *n2 = PmDemoYN->addAction(QStringLiteral("매물광고미노출"));
    n2->setObjectName(QStringLiteral("N2"));
    QAction *n3 = PmDemoYN->addAction(QStringLiteral("매물광고노출"));
    n3->setObjectName(QStringLiteral("N3"));
    // Parented to the form so it lives as long as the form; the print button's lambda captures the
    // pointer by value.
    auto *pmPrt = new QMenu(this);
    pmPrt->setObjectName(QStringLiteral("PmPrt"));
    QAction *n1 = pmPrt->addAction(QStringLiteral("화면"));
    n1->setObjectName(QStringLiteral("N1"));
    QAction *excel = pmPrt->addAction(QStringLiteral("EXCEL"));
    excel->setObjectName(QStringLiteral("EXCEL1"));

    // Creation: column table, expiry limits (the job list comes with the load).
    ui->CBEmpJob->setCurrentIndex(-1);
    // Copies the static table into gEmpInfoColumns and applies it to the grid; cell, the fill, the
    // draw handler and the report all look fields up in that copy.
    SetGridColumns(gEmpInfoColumns, StaffColumns);
    InitGridColumns(ui->SGMaster, gEmpInfoColumns, ColumnCount);
    ClearGridToOneRow(ui->SGMaster);
    // Computed once at creation; RowColorsOf compares each row's end dates with these strings on
    // every paint.
    gExpiryLimit30 = MasterKit::clientDayPlus(30);
    gExpiryLimit15 = MasterKit::clientDayPlus(15);

    ConnectAction(ui->BtnSeek, &QPushButton::clicked, this, &TFrmEmpInfo::BtnSeekClick);
    ConnectAction(ui->BtnMaster, &QPushButton::clicked, this, &TFrmEmpInfo::BtnMasterClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmEmpInfo::BtnExitClick);
    // Opens the print/export menu at the cursor when the button is released.
    ConnectAction(ui->BtnPrint, &QPushButton::released, this, [pmPrt]() { pmPrt->popup(QCursor::pos()); });
    ConnectAction(n1, &QAction::triggered, this, &TFrmEmpInfo::N1Click);
    ConnectAction(excel, &QAction::triggered, this, &TFrmEmpInfo::EXCEL1Click);
    ConnectAction(n2, &QAction::triggered, this, &TFrmEmpInfo::N2Click);
    ConnectAction(n3, &QAction::triggered, this, &TFrmEmpInfo::N3Click);
    // A double-click opens the detail panel exactly as the detail button does.
    ConnectAction(ui->SGMaster, &StringGrid::cellDoubleClicked, this, &TFrmEmpInfo::BtnMasterClick);
    // Clicking another row hides an open detail panel, so it does not stay up beside a different
    // highlighted employee.
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, [this](int, int row) {
        if (row != gEmpInfoRow)
            ui->Panel3->setVisible(false);
        selectRow(row);
    });
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, [this](int, int row) { selectRow(row); });
    // Moves the highlight first so the ad actions work on the row that was right-clicked.
    ConnectAction(ui->SGMaster, &StringGrid::cellRightClicked, this, [this](int, int row) {
        selectRow(row);
        if (ui->SGMaster->contextMenuPolicy() == Qt::CustomContextMenu)
            PmDemoYN->popup(QCursor::pos());
    });
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });
}

// Reads common-code group "007" into the job combo through the shared DM->QryData, which it closes
// afterwards. Index -1 leaves no job chosen, so the search's job filter is empty text.
void TFrmEmpInfo::Load()
{
    OpenCommonCodes(DM->QryData, {QStringLiteral("007")});
    for (SqlQuery &q = DM->QryData; !q.eof(); q.next())
        ui->CBEmpJob->addItem(q.str(QStringLiteral("CodeName")));
    DM->QryData.close();
    ui->CBEmpJob->setCurrentIndex(-1);
}

StringGrid *TFrmEmpInfo::SGGrid() const
{
    return ui->SGMaster;
}

TFrmEmpInfo::~TFrmEmpInfo()
{
    if (FrmEmpInfo == this)
        FrmEmpInfo = nullptr;
}

// Re-evaluated on each show: only associations 11 and 99 get the custom context menu that the
// right-click handler checks before showing PmDemoYN.
void TFrmEmpInfo::showEvent(QShowEvent *event)
{
    TChildForm::showEvent(event);
    const bool popup = dealer().govNo == QLatin1String("11") || dealer().govNo == QLatin1String("99");
    ui->SGMaster->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

// Does nothing for the current row. Otherwise it stores the row and invalidates the whole grid, so
// both the old and the new highlighted rows repaint.
void TFrmEmpInfo::selectRow(int row)
{
    if (row == gEmpInfoRow)
        return;
    gEmpInfoRow = row;
    ui->SGMaster->invalidate();
}

// Looks a field up by name so callers are independent of column order. A result of 0 is taken only
// when field really names column 0, and any other 0 gives an empty string.
QString TFrmEmpInfo::cell(const QString &field, int row) const
{
    const int col = FindGridColumn(gEmpInfoColumns, field);
    return col > 0 || field == gEmpInfoColumns[0].FieldName ? ui->SGMaster->cells(col, row).trimmed()
                                                            : QString();
}

// Builds the staff filter from the main search name, the state, job and guarantee combos and the
// three expiry boxes, then fills the grid from column 0.
void TFrmEmpInfo::BtnSeekClick()
{
    BusyCursor busy;
    MasterQueries::EmpFilter f;
    f.shopNo = dealer().shopNo;
    f.empName = MainSearch().empName;
    f.state = ui->CBStateGbn->currentText();
    f.empJob = ui->CBEmpJob->currentText();
    f.warrantyGbn = ui->CbWarrantyGbn->currentText();
    f.liEnd = ui->CBLiEnd->isChecked();
    f.warrantyEnd = ui->CBWarrantyEnd->isChecked();
    f.insureEnd = ui->CBInsureEnd->isChecked();
    // Associations 80 and 99 search with a 15-day expiry window and all others with 30.
    f.limitDays = dealer().govNo == QLatin1String("80") || dealer().govNo == QLatin1String("99") ? 15 : 30;
    MasterQueries::PrepareEmployees(DM->QryGov, f);
    FillGridFromDataSet(ui->SGMaster, DM->QryGov, 0, gEmpInfoColumns);
    DM->QryGov.close();
    WriteUsageLog(dealer().shopNo, QStringLiteral("사원관리"), QStringLiteral("사원조회"));
}

// The first matching rule wins, in this order: retired, card, guarantee, insurance. Outside
// association 80 a rule sets a coloured brush with white text, and association 11 skips the
// insurance rule. Association 80 sets only the text colour against limit15, so the row keeps its
// normal or selection brush. For example, govNo "12" with no retirement, liEndDay "20240101" and
// limit30 "20240201" gives a maroon brush with white text. When nothing matches, both colours stay
// invalid.
TFrmEmpInfo::RowColors TFrmEmpInfo::RowColorsFor(const QString &govNo, const QString &retireDay,
                                                 const QString &retireGbn, const QString &liEndDay,
                                                 const QString &warrantyEndDay, const QString &insureEndDay,
                                                 const QString &limit30, const QString &limit15)
{
    using namespace MasterKit;
    if (govNo != QLatin1String("80")) {
        if (!retireDay.isEmpty() || !retireGbn.isEmpty())
            return {clRed, clWhite};
        if (earlier(liEndDay, limit30))
            return {clMaroon, clWhite};
        if (earlier(warrantyEndDay, limit30))
            return {clBlue, clWhite};
        if (govNo != QLatin1String("11") && earlier(insureEndDay, limit30))
            return {clNavy, clWhite};
        return {};
    }
    if (!retireDay.isEmpty() || !retireGbn.isEmpty())
        return {QColor(), clRed};
    if (earlier(liEndDay, limit15))
        return {QColor(), clMaroon};
    if (earlier(warrantyEndDay, limit15))
        return {QColor(), clBlue};
    if (earlier(insureEndDay, limit15))
        return {QColor(), clOrange33023};
    return {};
}

// Reads the five deciding fields by name from the grid row and checks them against the limits
// stored at creation.
TFrmEmpInfo::RowColors TFrmEmpInfo::RowColorsOf(int row) const
{
    return RowColorsFor(dealer().govNo, cell(QStringLiteral("RetireDay"), row),
                        cell(QStringLiteral("RetireGbn"), row), cell(QStringLiteral("LiEndDay"), row),
                        cell(QStringLiteral("WarrantyEndDay"), row),
                        cell(QStringLiteral("InsureEndDay"), row), gExpiryLimit30, gExpiryLimit15);
}

// Skips the header row and any call without a canvas. The base brush is the highlight or white,
// and a rule's brush then replaces it, so a warned row keeps its warning colour even when
// highlighted.
void TFrmEmpInfo::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGMaster->canvas();
    if (!canvas || row < 1)
        return;
    canvas->setBrush(row == gEmpInfoRow ? MasterKit::infoBk() : QColor(Qt::white));
    const RowColors colors = RowColorsOf(row);
    if (colors.brush.isValid())
        canvas->setBrush(colors.brush);
    if (colors.font.isValid())
        canvas->setPen(colors.font);
    DrawGridCell(ui->SGMaster, col, row, rect, state, gEmpInfoColumns);
}

// Works on the grid's current row, not on gEmpInfoRow, and does nothing when that row has no
// employee number. GridRowToControls copies the row's fields into the detail controls, and the
// resident number is then cut to its first six characters.
void TFrmEmpInfo::BtnMasterClick()
{
    const int row = ui->SGMaster->row();
    if (ui->SGMaster->cells(ColEmpNo, row).trimmed().isEmpty())
        return;
    ui->Panel3->setVisible(true);
    ui->PCDetail->setCurrentIndex(0);
    GridRowToControls(this, ui->SGMaster, 0, gEmpInfoColumns);
    auto *jumin = ui->JuminNo;
    jumin->setText(jumin->text().left(6));
}

void TFrmEmpInfo::N2Click()
{
    setDemoUse(false);
}

void TFrmEmpInfo::N3Click()
{
    setDemoUse(true);
}

// Shared by N2 (hide) and N3 (show). It needs a highlighted data row with a shop number, asks for
// confirmation with the quoted employee name, and then sets the employee's ad flag. Only when that
// succeeds does it collect the employee's listings from the association database and sync each
// one.
void TFrmEmpInfo::setDemoUse(bool show)
{
    const int row = gEmpInfoRow;
    const QString shopNo = cell(QStringLiteral("ShopNo"), row);
    if (row < 1 || row >= ui->SGMaster->rowCount() || shopNo.isEmpty()) {
        StyledShowMessage(QStringLiteral("사원을 선택해 주세요."), 4);
        return;
    }
    const QString empNo = ui->SGMaster->cells(ColEmpNo, row).trimmed();
    const QString name =
        QLatin1Char('\'') + MessageValue(cell(QStringLiteral("EmpName"), row)) + QLatin1Char('\'');
    const QString caption = show ? QStringLiteral("광고확인") : QStringLiteral("광고삭제확인");
    const QString question = show ? QStringLiteral("사원광고 데이터를 복원하시겠습니까?")
                                  : QStringLiteral("사원광고 데이터를 삭제 하시겠습니까?");
    if (!AskConfirm(caption, name + question))
        return;
    const QString failed = show ? QStringLiteral("복원이 되지 않습니다 !, 조금후에 다시 하세요")
                                : QStringLiteral("삭제가 되지 않습니다 !, 조금후에 다시 하세요");
    BusyCursor busy;
    // A failed flag update shows the kind-specific failure text and stops before any listing is
    // touched.
    if (!RunAction(
            this, [&]() { MasterQueries::SetEmployeeDemoUse(DM->QryGov, shopNo, empNo, show); }, failed))
        return;
    QStringList demoNos;
    // This call has no failure text of its own. If it fails, demoNos stays empty, no listing is
    // synced, and the success message still appears.
    RunAction(this, [&]() {
        demoNos = MasterQueries::EmployeeListings(DM->QryData, AssociationDatabase(dealer().govId), shopNo,
                                                  empNo, show);
    });
    for (const QString &demoNo : demoNos)
        ListingSync(demoNo);
    // Restores the cursor before the message, so the message is not shown under a busy cursor.
    busy.restore();
    StyledShowMessage(show ? QStringLiteral("복원 되었습니다") : QStringLiteral("삭제 되었습니다"), 4);
}

// Prints nothing when the first data row has no name. The report has one record per data row, and
// record r reads grid row r+1.
void TFrmEmpInfo::N1Click()
{
    if (ui->SGMaster->cells(ColEmpName, 1).trimmed().isEmpty())
        return;
    Report report(Report::resourcePath(QStringLiteral("RepEmpList")));
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer().shopShortName));
    report.object(QStringLiteral("SeekTitle"))
        .setText(ReportText(QStringLiteral("검색조건 :( ") + ui->CBStateGbn->currentText() +
                            QStringLiteral(" ) 사원 리스트")));
    report.object(QStringLiteral("NowDate"))
        .setText(QStringLiteral("인쇄일: ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    report.setRowCount(ui->SGMaster->rowCount() - 1);
    report.setValueCallback([this](const QString &name, int row) -> std::optional<QString> {
        if (row < 0)
            return std::nullopt;
        // "No" is the running number, not a grid cell.
        if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QString::number(row + 1);
        const int col = FindGridColumn(gEmpInfoColumns, name);
        // An unknown field gives no value; a 0 result counts as found only for column 0's own
        // field.
        if (col == 0 && gEmpInfoColumns[0].FieldName != name)
            return std::nullopt;
        const QString value = ui->SGMaster->cells(col, row + 1).trimmed();
        // Any field with "Day" in its name is shown as a dashed date: "20240315" becomes
        // "2024-03-15". An empty day becomes a blank placeholder that keeps the dashes.
        if (name.contains(QLatin1String("Day"))) {
            if (value.isEmpty())
                return QStringLiteral("    -  -  ");
            return value.left(4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2);
        }
        return ReportText(value);
    });
    report.selectDefaultPrinter();
    QString error;
    if (!report.preview(this, &error))
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmEmpInfo::EXCEL1Click()
{
    QString error;
    // A message appears only when the export fails and reports error text.
    if (!ExportGridToSheet(windowTitle(), ui->SGMaster, gOfficeKind, &error) && !error.isEmpty())
        StyledShowMessage(MessageValue(error), 4);
}

void TFrmEmpInfo::BtnExitClick()
{
    close();
}
