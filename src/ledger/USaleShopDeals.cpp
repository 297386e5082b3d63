// The ledger's deals on a presented car (sale report, dealer purchase) and the record edit.
#include "data/UDM.h"
#include "data/UsageLog.h"
#include "inspection/CarCheckLedgerEntry.h"
#include "ledger/SaleShopChecks.h"
#include "ledger/USaleShop.h"
#include "ledger/USaleShopPrivate.h"
#include "ledger/USaleShopQueries.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/SaleCharges.h"
#include "records/UMaster.h"
#include "records/UMasterQueries.h"
#include "records/UOnCarBase.h"
#include "records/UPhotoSave.h"
#include "records/USale.h"
#include "ui_USaleShop.h"

#include <QLocale>
#include <memory>

namespace {

const QString kNoSelection = QStringLiteral("차량이 선택 되지 않았습니다.. 조회후 다시 시도하세요..");

bool isOneOf(const QString &value, std::initializer_list<const char *> list)
{
    for (const char *v : list) {
        if (value == QLatin1String(v))
            return true;
    }
    return false;
}

QString thousands(long long value)
{
    return QLocale(QLocale::English).toString(value);
}

} // namespace

// Decides whether the dealer's point balance covers a sale report (purchase false) or a dealer
// purchase (purchase true). SalePointCheck returns two thresholds for this dealer and mode. When
// both are zero, no balance is read. A balance below refuse is shown with a request to top up, and
// the deal stops. A balance below warn is only shown, and the deal goes on. Example: refuse 1000,
// warn 5000, balance 3000 shows "3,000" and returns true.
bool TFrmSaleShop::PointsAllow(bool purchase)
{
    const SalePointLimits limits = SalePointCheck(dealer().govNo, dealer().conNoYN, dealer().danjiNo,
                                                  purchase ? SaleMode::DealerPurchase : SaleMode::SaleReport);
    const int refuse = limits.refuse, warn = limits.warn;
    if (refuse == 0 && warn == 0)
        return true;
    const long long balance = PointBalance(dealer().shopNo);
    const QString text =
        QStringLiteral("사용할 수 있는 포인트가 ") + thousands(balance) + QStringLiteral(" 입니다");
    // The comparison is strict, so a balance equal to refuse is still allowed.
    if (balance < refuse) {
        StyledShowMessage(text + QStringLiteral("\r\r") + QStringLiteral("충전후 사용 하세요."));
        return false;
    }
    if (balance < warn)
        StyledShowMessage(text);
    return true;
}

// --- sale report ---

bool TFrmSaleShop::StockBlockAllows()
{
    // Blocks the sale report while the car's ledger number has an open stock entry for this
    // dealer, meaning an InDate with a NULL or empty OutDate. Only the newest such entry is read,
    // for its date in the message. The shared DM->QryGov is reset first and closed on both paths.
    SqlQuery &q = DM->QryGov;
    q.reset();
    q.addSql(
        QStringLiteral("SELECT InDate FROM TBL_JH_JegoInOut WHERE BaseNo = :BaseNo AND ShopNo = :ShopNo AND "
                       "InDate IS NOT NULL AND IFNULL(OutDate, '') = '' ORDER BY InDate DESC LIMIT 1"));
    q.bind(QStringLiteral("BaseNo"), Cell(QStringLiteral("BaseNo")));
    q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return true;
    }
    // The date-time is formatted and cut to its first 10 characters, so the message shows only
    // yyyy-MM-dd.
    const QString inDate = q.value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).left(10);
    q.close();
    StyledShowMessage(MessageWith(QStringLiteral("매도불가 차량에 등록된 차량입니다..!\r\r등록일 : %1\r\r"
                                                 "등록사유 : 조합재고등록\r\r등록차증명 : %2\r\r"
                                                 "매도불가 사유룰 해제하셔야 매도신고 가능 하십니다..!\r\r"
                                                 "자세한 사항은 조합으로 문의 하시기 바랍니다.."),
                                  {inDate, Cell(QStringLiteral("JesiModelName"))}));
    return false;
}

// The listing's PhotoYN of the selected row ("" without a listing).
QString TFrmSaleShop::ListingPhotoYN()
{
    // Uses the shared DM->QryData, which the query function leaves closed. A row without a listing
    // yields "".
    return SaleShopQueries::ListingPhotoYN(DM->QryData, Cell(QStringLiteral("DemoNo")));
}

// The inspection checks of the sale report; true lets the sale window open. Without a record the
// inspection entry opens.
bool TFrmSaleShop::InspectionAllowsSale()
{
    const SaleShopChecks::InspectionVerdict verdict = SaleShopChecks::InspectionAllowsSale(
        DM->QryData, dealer(), Cell(QStringLiteral("CarCheckNo")), Cell(QStringLiteral("OldCarNo")));
    // A NotRecorded verdict opens the inspection entry as if from the sale-report button, yet the
    // sale still stays blocked. Only Allowed returns true.
    if (verdict == SaleShopChecks::InspectionVerdict::NotRecorded)
        N2018071Click(CarCheckLedgerEntry::Sender::BtnMedo);
    return verdict == SaleShopChecks::InspectionVerdict::Allowed;
}

// Mode 0 opens the sale window as a sale report, and any other value opens it as a dealer
// purchase, with the selected row's values. After OK the state filter is moved to item 3 without
// emitting its signal, so the change itself starts no search. The risk box is then disabled, the
// grid is cleared to one row, and exactly one search runs.
void TFrmSaleShop::openSale(int mode)
{
    auto w = std::make_unique<TFrmSale>(dealer(), this);
    w->SetUpDeal(mode == 0 ? SaleMode::SaleReport : SaleMode::DealerPurchase, RowValues());
    if (w->exec() != mrOk)
        return;
    {
        // The blocker restores the signals when this inner block ends, before BtnSeekClick runs.
        const QSignalBlocker block(ui->RGSeekGbn);
        ui->RGSeekGbn->setItemIndex(3);
    }
    ui->CBOther->setEnabled(false);
    ClearGridToOneRow(ui->SGMaster);
    BtnSeekClick();
}

void TFrmSaleShop::BtnMedoClick()
{
    // Checks run in order and the first failure stops: selection, photo rule, stock block, points,
    // then inspection.
    if (Cell(QStringLiteral("State")).isEmpty()) {
        StyledShowMessage(kNoSelection);
        return;
    }
    // Applies only to association 10, for a car bought from another dealer (OldGoodNo filled),
    // when the dealer requires photos and the listing's PhotoYN is "N". A row without a listing
    // yields "" and passes.
    if (dealer().govNo == QStringLiteral("10") && !Cell(QStringLiteral("OldGoodNo")).isEmpty() &&
        dealer().photoCheckYN == QStringLiteral("Y") && ListingPhotoYN() == QStringLiteral("N")) {
        StyledShowMessage(QStringLiteral("사진 등록 후 매도신고를 진행 해주세요.."));
        return;
    }
    if (!StockBlockAllows() || !PointsAllow(false))
        return;
    // Dealer 228206 skips the inspection check.
    if (dealer().shopNo != QStringLiteral("228206") && !InspectionAllowsSale())
        return;
    openSale(0);
}

// Repeats until the photo rule passes or the user gives up. Associations 10, 99, 12, 14 and 80,
// when photos are required and the listing says "N", are asked to add photos. Declining stops the
// purchase, except for association 80, where it goes on.
void TFrmSaleShop::BtnSangsaInClick()
{
    // The photo step may search again; the car is the one selected now.
    const QString goodNo = Cell(QStringLiteral("GoodNo"));
    const QString demoNo = Cell(QStringLiteral("DemoNo"));
    for (;;) {
        // State and ListingPhotoYN are re-read on every pass, because a new search may have
        // reselected the row.
        if (Cell(QStringLiteral("State")).isEmpty()) {
            StyledShowMessage(kNoSelection);
            return;
        }
        if (!isOneOf(dealer().govNo, {"10", "99", "12", "14", "80"}) ||
            dealer().photoCheckYN != QStringLiteral("Y") || ListingPhotoYN() != QStringLiteral("N"))
            break;
        StyledShowMessage(QStringLiteral("사진 등록 후 상사매입을 진행 해주세요.."));
        if (!AskConfirm(QStringLiteral("광고수정"), QStringLiteral("광고 매물 사진 등록 하시겠습니까?"))) {
            if (dealer().govNo == QStringLiteral("80"))
                break;
            return;
        }
        SqlQuery &q = DM->QryData;
        q.reset();
        q.addSql(
            QStringLiteral("SELECT DemoNo FROM TBL_Car_DemoMaster WHERE DemoType <> '팔린매물' AND DemoNo = "
                           ":DemoNo AND ShopNo = :ShopNo"));
        q.bind(QStringLiteral("DemoNo"), demoNo);
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        // The statement text is shown in Memo1 before it is opened.
        ui->Memo1->setText(q.sql());
        q.open();
        const bool listed = !q.isEmpty();
        q.close();
        // The editor values are read only for a listing of this dealer that is not marked '팔린매물'.
        // An empty result from either step leaves the loop, and the purchase goes on without
        // photos.
        const auto values = listed ? ReadListingEditorValues(demoNo, goodNo, dealer()) : std::nullopt;
        if (!values)
            break;
        if (OpenPhotoSave(this, dealer(), *values) == mrOk) {
            BtnSeekClick();
            // The purchase stops if the car is gone from the refreshed grid. If the photo window
            // is not confirmed, the loop asks again with the same row.
            if (!selectByGoodNo(goodNo))
                return;
        }
        // Photos still missing: the purchase starts again.
    }
    if (!PointsAllow(true))
        return;
    openSale(1);
}

bool TFrmSaleShop::selectByGoodNo(const QString &goodNo)
{
    // Row 0 is skipped. The first row with the GoodNo is selected, and its click handler runs so
    // that later Cell reads follow that row.
    for (int r = 1; r < ui->SGMaster->rowCount(); ++r) {
        if (CellAt(r, QStringLiteral("GoodNo")) == goodNo) {
            ui->SGMaster->setRow(r);
            SGMasterClick();
            return true;
        }
    }
    return false;
}

// --- record edit ---

void TFrmSaleShop::SGMasterDblClick()
{
    MasterLedgerRow row;
    row.state = Cell(QStringLiteral("State"));
    // An empty State means no car is selected, so nothing opens.
    if (row.state.isEmpty())
        return;
    // The busy cursor covers only the record load. It is restored before the usage log and the
    // modal window.
    BusyCursor busy;
    auto w = std::make_unique<TFrmMaster>(dealer(), this);
    row.baseNo = Cell(QStringLiteral("BaseNo"));
    row.goodNo = Cell(QStringLiteral("GoodNo"));
    row.showDay = Cell(QStringLiteral("ShowDay"));
    row.regGbn = Cell(QStringLiteral("RegGbn"));
    // purchase and sold depend only on whether OldGoodNo and SaleNo are filled.
    row.purchase = !Cell(QStringLiteral("OldGoodNo")).isEmpty();
    row.sold = !Cell(QStringLiteral("SaleNo")).isEmpty();
    w->LoadLedgerRow(row);
    busy.restore();
    WriteUsageLog(dealer().shopNo, QStringLiteral("대장관리"), QStringLiteral("차량정보상세"));
    // Only an OK result runs a new search.
    if (w->exec() == mrOk)
        BtnSeekClick();
}
