/*
 * Searches either other dealerships or the current staff of other dealerships and lists them in
 * one grid. Both search buttons call BtnSangSeekClick, which tells the two searches apart by
 * sender. That method checks that a filter is filled in, rebuilds gShopEmpSeekColumns from the
 * matching column table, runs the query and fills the grid. The draw handler then tints the row
 * last clicked or selected (gShopEmpSeekRow). It also marks rows whose card end day sorts before
 * gShopEmpSeekLimit, a limit the constructor sets 30 days past the client's day. Load fills the
 * area list from the dealer's city.
 */
#include "master/UShopEmpSeek.h"
#include "ui_UShopEmpSeek.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "master/MasterKit.h"
#include "master/MasterQueries.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/StringGrid.h"

#include <QPainter>
#include <QPushButton>

TFrmShopEmpSeek *FrmShopEmpSeek = nullptr;

namespace {
// Associations "11" and "99" get the card-expiry column and the warning colour. Both
// BtnSangSeekClick and IsCardWarned ask this, so the column and the colouring always go together.
bool cardColumns(const QString &govNo)
{
    return govNo == QLatin1String("11") || govNo == QLatin1String("99");
}

// The fill records the fields of both. The phone columns widen to a whole mobile number.
constexpr GridColumn DealerColumns[] = {
    {TFrmShopEmpSeek::DColNo, {}, {}, 30, gvRight},
    {TFrmShopEmpSeek::DColSido, {}, u"시도", 50},
    {TFrmShopEmpSeek::DColArea, {}, u"지역", 50},
    {TFrmShopEmpSeek::DColShopName, {}, u"상사명", 200, gvLeft, gvNormal, GridSample::ShopName},
    {TFrmShopEmpSeek::DColState, {}, u"상태", 50},
    {TFrmShopEmpSeek::DColGbn, {}, u"구분", 50},
    {TFrmShopEmpSeek::DColBizNo, {}, u"사업자번호", 100},
    {TFrmShopEmpSeek::DColTopName, {}, u"대표명", 70, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmShopEmpSeek::DColTel, {}, u"전화번호", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmShopEmpSeek::DColFax, {}, u"팩스번호", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmShopEmpSeek::DColAddr, {}, u"주소", 500, gvLeft, gvNormal, GridSample::Address},
};
// Ties the table to DealerColumnCount at compile time, so the enum and the rows have to change
// together.
static_assert(GridColumnsCover(DealerColumns, TFrmShopEmpSeek::DealerColumnCount));

constexpr GridColumn EmployeeColumns[] = {
    {TFrmShopEmpSeek::EColNo, {}, {}, 30, gvRight},
    {TFrmShopEmpSeek::EColSido, {}, u"시도", 50},
    {TFrmShopEmpSeek::EColArea, {}, u"지역", 50},
    {TFrmShopEmpSeek::EColShopName, {}, u"상사명", 200, gvLeft, gvNormal, GridSample::ShopName},
    {TFrmShopEmpSeek::EColState, {}, u"상태", 50},
    {TFrmShopEmpSeek::EColGbn, {}, u"구분", 50},
    {TFrmShopEmpSeek::EColTopName, {}, u"대표명", 80, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmShopEmpSeek::EColTel, {}, u"전화번호", 100, gvLeft, gvNormal, GridSample::Phone},
    {TFrmShopEmpSeek::EColEmpName, {}, u"사원명", 80, gvLeft, gvNormal, GridSample::PersonName},
    {TFrmShopEmpSeek::EColLicenseNo, {}, u"사원증번호", 120, gvLeft, gvNormal, GridSample::LicenceNo},
    {TFrmShopEmpSeek::EColMobile, {}, u"휴대전화", 70, gvLeft, gvNormal, GridSample::Phone},
    {TFrmShopEmpSeek::EColInDay, {}, u"입사일", 80, gvLeft, gvDate},
    {TFrmShopEmpSeek::EColEndDay, {}, u"퇴사일", 80, gvLeft, gvDate},
    {TFrmShopEmpSeek::EColEmpJob, {}, u"업무", 60},
    {TFrmShopEmpSeek::EColPosition, {}, u"직책", 60},
};
static_assert(GridColumnsCover(EmployeeColumns, TFrmShopEmpSeek::EmployeeColumnCount));
// Where employee cards expire, the last day column shows the card's end.
constexpr GridColumn CardEndColumn[] = {{TFrmShopEmpSeek::EColEndDay, {}, u"증만료일", 80, gvLeft, gvDate}};
} // namespace

TFrmShopEmpSeek::TFrmShopEmpSeek(const Dealer &loggedIn, QWidget *parent)
    : TChildForm(loggedIn, parent), ui(new Ui::TFrmShopEmpSeek)
{
    // The generated widgets must exist before the lines below use ui.
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmShopEmpSeek"));
    FrmShopEmpSeek = this;
    MasterKit::anchorCaptionButtons(ui->PCaption, {ui->BtnExit, ui->BtnEmpSeek, ui->BtnSangSeek, ui->BtnNew});
    // Searches start limited to the user's own association, which picks QryGov in
    // BtnSangSeekClick.
    ui->CBMyGov->setChecked(true);
    ClearGridToOneRow(ui->SGMaster);
    // IsCardWarned compares this as text against the grid's day cells, so both must use the same
    // date format for the ordering to hold.
    gShopEmpSeekLimit = MasterKit::clientDayPlus(30);

    ConnectAction(ui->BtnSangSeek, &QPushButton::clicked, this,
                  [this]() { BtnSangSeekClick(ui->BtnSangSeek); });
    ConnectAction(ui->BtnEmpSeek, &QPushButton::clicked, this,
                  [this]() { BtnSangSeekClick(ui->BtnEmpSeek); });
    ConnectAction(ui->BtnNew, &QPushButton::clicked, this, &TFrmShopEmpSeek::BtnNewClick);
    ConnectAction(ui->BtnExit, &QPushButton::clicked, this, &TFrmShopEmpSeek::BtnExitClick);
    // Repaints only when the row changes; the column is ignored because the whole row is
    // highlighted. Mouse clicks and keyboard selection both feed it.
    auto track = [this](int, int row) {
        if (row != gShopEmpSeekRow) {
            gShopEmpSeekRow = row;
            ui->SGMaster->invalidate();
        }
    };
    ConnectAction(ui->SGMaster, &StringGrid::cellClicked, this, track);
    ConnectAction(ui->SGMaster, &StringGrid::cellSelected, this, track);
    ui->SGMaster->setDrawCellHandler([this](int col, int row, const QRect &rect, GridDrawState state) {
        SGMasterDrawCell(col, row, rect, state);
    });
}

void TFrmShopEmpSeek::Load()
{
    ComboBox *area = ui->Area;
    MasterQueries::OpenAreas(DM->QryData, dealer().city);
    for (SqlQuery &q = DM->QryData; !q.eof(); q.next())
        area->addItem(q.str(0));
    DM->QryData.close();
    area->setCurrentIndex(-1);
}

StringGrid *TFrmShopEmpSeek::SGGrid() const
{
    return ui->SGMaster;
}

TFrmShopEmpSeek::~TFrmShopEmpSeek()
{
    if (FrmShopEmpSeek == this)
        FrmShopEmpSeek = nullptr;
}

void TFrmShopEmpSeek::BtnSangSeekClick(QObject *sender)
{
    // The grid is emptied before the checks, so a refused search leaves no stale rows behind.
    ClearGridToOneRow(ui->SGMaster);
    MasterQueries::OtherFilter f;
    f.govNo = dealer().govNo;
    f.shopNo = dealer().shopNo;
    f.area = GetControlValue(ui->Area);
    f.shopName = GetControlValue(ui->ShopName);
    f.topName = GetControlValue(ui->TopName);
    f.empName = GetControlValue(ui->EmpName);
    f.licenseNo = GetControlValue(ui->LicenseNo);
    f.mobileNum = GetControlValue(ui->MobileNum);
    f.ownAssociation = ui->CBMyGov->isChecked();
    f.cardExpiry = cardColumns(dealer().govNo);
    // Only BtnSangSeek means dealers; any other sender runs the employee search.
    const bool dealers = sender == ui->BtnSangSeek;
    // A dealer search needs an area, a shop name or a representative name. For example, a search
    // with only an employee name typed is refused here.
    if (dealers && f.area.isEmpty() && f.shopName.isEmpty() && f.topName.isEmpty()) {
        StyledShowMessage(QStringLiteral("상사명이나 대표자명을 입력하세요.."), 4);
        ui->ShopName->setFocus();
        return;
    }
    if (!dealers && f.area.isEmpty() && f.empName.isEmpty() && f.licenseNo.isEmpty() &&
        f.mobileNum.isEmpty()) {
        StyledShowMessage(QStringLiteral("사원명, 사원증번호 또는 연락처를 입력하세요.."), 4);
        ui->EmpName->setFocus();
        return;
    }
    // Reset so that entries from a previous search, such as the employee columns, cannot linger
    // into a dealer list.
    gShopEmpSeekColumns = {};
    const auto table =
        dealers ? std::span<const GridColumn>(DealerColumns) : std::span<const GridColumn>(EmployeeColumns);
    SetGridColumns(gShopEmpSeekColumns, table);
    // Replaces the EColEndDay entry, so the column count stays the same.
    if (!dealers && f.cardExpiry)
        SetGridColumns(gShopEmpSeekColumns, CardEndColumn);
    // The grid gets 11 columns for dealers and 15 for employees. The array holds 16.
    InitGridColumns(ui->SGMaster, gShopEmpSeekColumns, int(table.size()));
    BusyCursor busy;
    SqlQuery &q = f.ownAssociation ? DM->QryGov : DM->QryData;
    if (dealers)
        MasterQueries::PrepareOtherDealers(q, f);
    else
        MasterQueries::PrepareOtherEmployees(q, f);
    // Fills from grid row 1; row 0 holds the headers.
    FillGridFromDataSet(ui->SGMaster, q, 1, gShopEmpSeekColumns);
    // Read before close(), while the query is still open.
    ui->SeekCount->setText(QString::number(q.recordCount()));
    q.close();
}

void TFrmShopEmpSeek::BtnNewClick()
{
    ClearFormInputs(this, 0, 0);
    ClearGridToOneRow(ui->SGMaster);
    ui->EmpName->setFocus();
}

bool TFrmShopEmpSeek::IsCardWarned(int row) const
{
    if (!cardColumns(dealer().govNo))
        return false;
    // A result of 0 is taken as "not found"; column 0 is the number column and never holds the
    // day.
    const int col = FindGridColumn(gShopEmpSeekColumns, QStringLiteral("LiEndDay"));
    if (col == 0)
        return false;
    const QString day = ui->SGMaster->cells(col, row).trimmed();
    // An empty day never warns. Otherwise the day's text must sort before the limit's text.
    return !day.isEmpty() && day < gShopEmpSeekLimit;
}

void TFrmShopEmpSeek::SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state)
{
    QPainter *canvas = ui->SGMaster->canvas();
    // Header row and number column keep their default look.
    if (canvas && col > 0 && row > 0) {
        if (row == gShopEmpSeekRow)
            canvas->setBrush(MasterKit::infoBk());
        // Set after the highlight, so a warned row stays maroon even when it is the selected row.
        if (IsCardWarned(row)) {
            canvas->setBrush(MasterKit::clMaroon);
            canvas->setPen(MasterKit::clWhite);
        }
    }
    // Always runs, and paints with whatever brush and pen were set above.
    DrawGridCell(ui->SGMaster, col, row, rect, state, gShopEmpSeekColumns);
}

void TFrmShopEmpSeek::BtnExitClick()
{
    close();
}
