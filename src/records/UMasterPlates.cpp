// The car record window's plate custody: the list of the plate's release and custody, its save and
// its delete.
#include "records/UMaster.h"
#include "ui_UMaster.h"

#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/GridRoutines.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/UMasterPrivate.h"
#include "records/UMasterQueries.h"

#include <array>

namespace {
// The fill records the fields.
constexpr GridColumn PlateColumns[] = {
    {TFrmMaster::PlateColNo, {}, {}, 30},
    {TFrmMaster::PlateColInDay, {}, u"의뢰일", 70, gvCenter, gvDate},
    {TFrmMaster::PlateColGbn, {}, u"구분", 50, gvCenter},
    {TFrmMaster::PlateColDetail, {}, u"상세구분", 80},
    {TFrmMaster::PlateColEmpName, {}, u"의뢰자", 60},
    {TFrmMaster::PlateColInDate, {}, u"입력일", 100, gvLeft, gvNormal, GridSample::DateTime},
    {TFrmMaster::PlateColIdx, {}, u"관리번호", 60, gvRight, gvNormal, GridSample::RecordNo},
    {TFrmMaster::PlateColBaseNo, {}, u"대장번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
};
// Compilation stops unless GridColumnsCover accepts the table for all PlateColumnCount columns, so
// a new PlateColumn value needs its own row here.
static_assert(GridColumnsCover(PlateColumns, TFrmMaster::PlateColumnCount));
} // namespace

namespace MasterWindow {
// The array is built once, on the first call, from PlateColumns, and every later call returns that
// same array, so the fill and the Idx look-up use one column layout.
std::array<TGridValue, TFrmMaster::PlateColumnCount> &plateColumns()
{
    static std::array<TGridValue, TFrmMaster::PlateColumnCount> columns = [] {
        std::array<TGridValue, TFrmMaster::PlateColumnCount> c;
        SetGridColumns(c, PlateColumns);
        return c;
    }();
    return columns;
}
} // namespace MasterWindow

using namespace MasterWindow;

bool TFrmMaster::MarkPlateRow(int row)
{
    // Row 0 is the header, because the list is filled from row 1. With rowCount 4, rows 1 to 3 are
    // accepted, and 0, 4 or -1 return false without changing the mark.
    if (row < 1 || row >= ui->SGMaster->rowCount())
        return false;
    m_plateRow = row;
    // Repaints the list so the new mark shows.
    ui->SGMaster->invalidate();
    return true;
}

void TFrmMaster::PlateOutSaveClick(bool release)
{
    // A release needs a detail choice. A custody ignores the detail and stores it empty.
    if (release && ui->PlateDetail->currentText().isEmpty())
        return;
    PlateEvent e;
    e.goodNo = ui->GoodNo->text();
    e.baseNo = ui->BaseNo->text();
    e.shopName = ui->ShopName->text();
    e.permitNo = ui->PermitNo->text();
    e.zip = ui->Zip->text();
    e.zipAddr = ui->ZipAddr->text();
    e.addr = ui->Addr->text();
    e.topName = ui->TopName->text();
    e.topJuminNo = encipheredNumber(ui->TopJuminNo);
    e.plateGbn = release ? QStringLiteral("불출") : QStringLiteral("영치");
    e.plateDetail = release ? ui->PlateDetail->currentText() : QString();
    // The release uses the inputs ending in 1 and the custody those ending in 2, for both the
    // requester and the request day.
    e.empName = (release ? ui->PlateEmpName1 : ui->PlateEmpName2)->currentText();
    e.inDay = GetControlValue(release ? ui->InDay1 : ui->InDay2);
    // The request day is checked before anything is written.
    if (!PastDaysAccepted({{release ? ui->InDay1 : ui->InDay2, QStringLiteral("의뢰일")}}))
        return;
    const auto save = [&]() {
        SavePlateEvent(DM->QryGov, e, dealer().shopNo);
        DM->QryGov.reset();
    };
    // A refusal says why on a second line.
    if (!RunAction(this, save, RefusalOnSecondLine(SaveFailedMessage()))) {
        // Resets the shared QryGov on failure too, so it does not keep the failed call for its
        // next user.
        DM->QryGov.reset();
        return;
    }
    StyledShowMessage(QStringLiteral("성공적으로 저장 되었습니다"));
    // Reloading the list also clears the mark.
    PlateSeekClick();
}

void TFrmMaster::PlateSeekClick()
{
    SqlQuery &q = DM->QryGov;
    PreparePlateList(q, ui->BaseNo->text(), dealer().shopNo);
    // Data rows start at row 1, below the header.
    FillGridFromDataSet(ui->SGMaster, q, 1, plateColumns());
    q.reset();
    // The rows have moved: a new mark is needed before the next delete.
    m_plateRow = -1;
    ui->SGMaster->invalidate();
}

void TFrmMaster::N74Click()
{
    const int idxCol = FindGridColumn(plateColumns(), QStringLiteral("Idx"));
    // An Idx column found at 0, an empty first data row (no events) or no marked row all leave
    // nothing to delete.
    if (idxCol == 0 || ui->SGMaster->cells(idxCol, 1).isEmpty() || m_plateRow < 1)
        return;
    const QString idx = ui->SGMaster->cells(idxCol, m_plateRow);
    if (idx.isEmpty())
        return;
    const auto remove = [&]() {
        DeletePlateEvent(DM->QryGov, idx, dealer().shopNo);
        DM->QryGov.reset();
    };
    const QString failed = QStringLiteral("삭제시 오류가 발생 했습니다..잠시 후 다시 시도 하세요..");
    // A refusal says why on a second line.
    if (!RunAction(this, remove, RefusalOnSecondLine(failed))) {
        DM->QryGov.reset();
        return;
    }
    StyledShowMessage(QStringLiteral("삭제 되었습니다."));
    // The reload drops the mark, so a second delete needs a new mark.
    PlateSeekClick();
}
