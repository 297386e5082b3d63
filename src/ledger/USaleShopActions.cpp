// The ledger's actions on the selected car: intake, transfer, return, printing entry, inspection
// entry, register lookups, transfer cost and the two flags.
#include "app/UMain.h"
#include "data/UDM.h"
#include "documents/USuSickPrint.h"
#include "inspection/CarCheckLedgerEntry.h"
#include "ledger/SaleShopChecks.h"
#include "ledger/USaleShop.h"
#include "ledger/USaleShopPrivate.h"
#include "ledger/USaleShopQueries.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lookups/RegisterLookupForm.h"
#include "lookups/UWonbu.h"
#include "lookups/UWonbuSe.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "records/UCarIn.h"
#include "records/UMove.h"
#include "records/UMoveCalc.h"
#include "records/UReturn.h"
#include "ui_USaleShop.h"
#include "widgets/Control.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

// Shown by the transfer, return, print and paid-flag actions when the selected row has no state
// (or no BaseNo), i.e. no car is selected or the grid is empty.
const QString kNoSelection = QStringLiteral("차량이 선택 되지 않았습니다.. 조회후 다시 시도하세요..");

// Whether the inspection insurance of the car's record is paid, when its issuer asks for it; says why not.
bool depositAllowsPrint(const QString &carCheckNo, const QString &oldCarNo, const QString &shopNo)
{
    // Uses the shared DM->QryData and resets it first, so any earlier SQL or bindings on that
    // query are discarded; the query only reads the newest direct-inspection row (InDate DESC
    // LIMIT 1) for this check number and shop.
    SqlQuery &q = DM->QryData;
    q.reset();
    q.addSql(QStringLiteral("SELECT DirectGbn FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE CarCheckNo = "
                            ":CarCheckNo AND ShopNo = :ShopNo ORDER BY InDate DESC LIMIT 1"));
    q.bind(QStringLiteral("CarCheckNo"), carCheckNo);
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    // No row means the car was not entered through a direct channel, so no deposit is checked and
    // printing is allowed.
    const bool found = !q.isEmpty();
    const QString directGbn = found ? q.str(0) : QString();
    q.close();
    const QString refusal = QStringLiteral("성능점검 보험료을 입금하셔야 양식을 출력 할수 있습니다..");
    // For 제시매도 the car number is sent with the check number. For 공정정보협회 and 엔카 only the check
    // number is sent. Any other DirectGbn value passes unchecked. Both paths share the refusal
    // text but differ in the text shown when the payment state can't be read.
    if (found && directGbn == QStringLiteral("제시매도")) {
        if (!SaleShopChecks::DepositAllows({{QStringLiteral("carno"), oldCarNo},
                                            {QStringLiteral("checkno"), carCheckNo},
                                            {QStringLiteral("directGbn"), directGbn},
                                            {QStringLiteral("gbn"), QStringLiteral("양식출력")}},
                                           QStringLiteral("성능점검 보험료을 입금여부를 확인할수 없습니다."),
                                           refusal))
            return false;
    } else if (found &&
               (directGbn == QStringLiteral("공정정보협회") || directGbn == QStringLiteral("엔카"))) {
        if (!SaleShopChecks::DepositAllows({{QStringLiteral("checkno"), carCheckNo},
                                            {QStringLiteral("directGbn"), directGbn},
                                            {QStringLiteral("gbn"), QStringLiteral("양식출력")}},
                                           QStringLiteral("성능점검 보험료 입금여부를 확인할수 없습니다."),
                                           refusal))
            return false;
    }
    // Reached when there is no row, when the issuer is not one that asks for payment, or when the
    // payment is confirmed.
    return true;
}

} // namespace

// --- intake ---

void TFrmSaleShop::BtnJesiClick()
{
    // Opens the intake form, when it can be shown, with the sale kind preset to the customer
    // choice.
    if (TFrmCarIn *w = ShowCarIn())
        w->SelectSaleGbn(QStringLiteral("고객"));
}

void TFrmSaleShop::BtnJesiGoClick()
{
    // Only a row still in the 원부 state can be turned into a presented (제시) car.
    if (Cell(QStringLiteral("State")) != QStringLiteral("원부")) {
        StyledShowMessage(QStringLiteral("차량이 원부상태가 아닙니다.. 조회후 다시 시도하세요.."));
        return;
    }
    // Association 13 shops with photo checking switched on must have a listing photo; a result of
    // "N" blocks the change, and any other value lets it through.
    if (dealer().govNo == QStringLiteral("13") && dealer().photoCheckYN == QStringLiteral("Y")) {
        if (ListingPhotoYN() == QStringLiteral("N")) {
            StyledShowMessage(QStringLiteral("사진 등록 후 제시 전환 해주세요.."));
            return;
        }
    }
    SqlQuery &q = DM->QryGov;
    SaleShopQueries::PreparePresentedDuplicate(q, dealer().govNo, Cell(QStringLiteral("OldCarNo")));
    // The duplicate check's SQL is copied into the hidden Memo1 before it runs, so the text of the
    // last query stays readable there.
    ui->Memo1->setText(q.sql());
    q.open();
    // Any row means the car is already presented in this association. The message names that
    // record and its ShowDay, and the query is closed before the message box opens.
    if (!q.isEmpty()) {
        const QString message =
            PresentedCarMessage(q, MessageDay(ParseDateText(q.str(QStringLiteral("ShowDay")))));
        q.close();
        StyledShowMessage(message);
        return;
    }
    q.close();
    // The whole selected row is handed to intake. The model year comes from the trimmed frame
    // number.
    const QHash<QString, QString> row = RowValues();
    const QString modelYear = WonbuModelYear(row.value(QStringLiteral("FrameNo")).trimmed());
    if (TFrmCarIn *w = HandOverWonbuRecord(row, modelYear))
        w->SelectEmployee(row.value(QStringLiteral("ShowEmpNo")));
}

// --- transfer and return ---

void TFrmSaleShop::BtnMoveClick()
{
    if (Cell(QStringLiteral("State")).isEmpty()) {
        StyledShowMessage(kNoSelection);
        return;
    }
    // The transfer form belongs to this method and is destroyed when the method returns, whatever
    // the dialog result.
    auto w = std::make_unique<TFrmMove>(dealer(), this);
    // The grid's current row is set to the selected row before that row's cells are copied into
    // the form's controls through the column table.
    ui->SGMaster->setRow(m_row);
    GridRowToControls(w.get(), ui->SGMaster, 1, m_columns);
    const TFrmMove::RecordKeys keys = w->Keys();
    // The older goods number is used only when it is set and the car has no sale number. For
    // example, oldGoodNo "A" with an empty saleNo gives "A"; once saleNo is "S1", goodNo is used.
    const QString goodNo = !keys.oldGoodNo.isEmpty() && keys.saleNo.isEmpty() ? keys.oldGoodNo : keys.goodNo;
    SqlQuery &q = DM->QryGov;
    SaleShopQueries::OpenTransferRecord(q, keys.baseNo, goodNo, dealer().shopNo);
    DataSetToControls(w.get(), q);
    q.close();
    // Only a confirmed dialog clears the grid and runs the search again; cancelling leaves the
    // grid as it was.
    if (w->exec() == mrOk) {
        ClearGridToOneRow(ui->SGMaster);
        BtnSeekClick();
    }
}

void TFrmSaleShop::BtnReturnClick()
{
    const QString state = Cell(QStringLiteral("State"));
    if (state.isEmpty()) {
        StyledShowMessage(kNoSelection);
        return;
    }
    auto w = std::make_unique<TFrmReturn>(dealer(), this);
    ui->SGMaster->setRow(m_row);
    GridRowToControls(w.get(), ui->SGMaster, 1, m_columns);
    // The form gets the state that was read before it opened, so it knows which state the car
    // leaves.
    w->SetOpeningState(state);
    if (w->exec() == mrOk) {
        ClearGridToOneRow(ui->SGMaster);
        BtnSeekClick();
    }
}

// --- printing entry ---

void TFrmSaleShop::N74Click()
{
    BtnSingoPrtClick();
}

void TFrmSaleShop::BtnSingoPrtClick()
{
    // The state is tested by its fixed column, which every layout keeps, rather than by field
    // name.
    if (ui->SGMaster->cells(SaleShopStateColumn, m_row).isEmpty()) {
        StyledShowMessage(kNoSelection);
        return;
    }
    const QString state = Cell(QStringLiteral("State"));
    const QString saleNo = Cell(QStringLiteral("SaleNo"));
    const QString buyGbn = Cell(QStringLiteral("BuyGbn"));
    const QString carCheckNo = Cell(QStringLiteral("CarCheckNo"));
    // Shop 228206 skips the sending check and the inspection-record check, but not the deposit or
    // partner-payment checks.
    const bool exempt = dealer().shopNo == QStringLiteral("228206");
    const bool customer = buyGbn == QStringLiteral("고객");
    // Example: a customer car with sale number S1, CheckSendYN "N" and state 미이전 is refused, and
    // the inspection entry opens instead. State 매도 is refused this way only in association 45.
    if (!exempt && !saleNo.isEmpty() && customer &&
        Cell(QStringLiteral("CheckSendYN")) != QStringLiteral("Y") &&
        (state == QStringLiteral("미이전") ||
         (state == QStringLiteral("매도") && dealer().govNo == QStringLiteral("45")))) {
        StyledShowMessage(
            QStringLiteral("성능 전송이 완료 되지 않았습니다\r\r전송이 완료 되어야 양식 출력이 가능합니다."));
        BtnChkClick();
        return;
    }
    // Associations 12 and 99 also need the inspection insurance paid for a customer car in state
    // 미이전; depositAllowsPrint shows its own message when it refuses.
    if ((dealer().govNo == QStringLiteral("12") || dealer().govNo == QStringLiteral("99")) && customer &&
        state == QStringLiteral("미이전") &&
        !depositAllowsPrint(carCheckNo, Cell(QStringLiteral("OldCarNo")), dealer().shopNo))
        return;
    // Cars in complex 97061 need the partner's payment confirmed under the same conditions as the
    // sending check, but with no shop exemption.
    if (dealer().danjiNo == QStringLiteral("97061") && state == QStringLiteral("미이전") &&
        !saleNo.isEmpty() && customer && !SaleShopChecks::PartnerPaymentConfirmed(carCheckNo)) {
        StyledShowMessage(QStringLiteral(
            "성능보증보험 요금이 입금이 되지 않았습니다..!\r\r성능보증보험 요금입금을 확인해 주세요..!"));
        return;
    }
    if ((state == QStringLiteral("미이전") || state == QStringLiteral("매도")) && !saleNo.isEmpty() &&
        customer && !exempt &&
        InspectionRecordRequired(dealer().govNo, Cell(QStringLiteral("ShowDay")),
                                 Cell(QStringLiteral("SaleDay")))) {
        const QString baseNo = Cell(QStringLiteral("BaseNo"));
        // An inspection record of the car in one of the tables.
        const auto recorded = [&](std::initializer_list<const char *> tables) {
            for (const char *table : tables) {
                if (SaleShopQueries::InspectionRecorded(DM->QryData, QLatin1String(table), baseNo,
                                                        dealer().shopNo))
                    return true;
            }
            return false;
        };
        // The 2018 tables are searched first. Associations 11 and 99 then also accept a record
        // found by check number, and the older tables come last.
        bool found = recorded({"TBL_CarCheck_2018", "TBL_CarCheck_Direct_2018"});
        if (!found && (dealer().govNo == QStringLiteral("11") || dealer().govNo == QStringLiteral("99")))
            found = SaleShopQueries::MoldeonRecorded(DM->QryData, carCheckNo);
        found = found || recorded({"TBL_CarCheck", "TBL_CarCheck_Direct"});
        if (!found) {
            StyledShowMessage(QStringLiteral(
                "성능점검내역이 입력되지 않았습니다!..\r\r점검내역을 입력하셔야 매도가 가능 합니다.."));
            BtnChkClick();
            return;
        }
    }
    // Only when every check passes does the print form open with all of the selected row's cells.
    OpenSuSickPrintForRecord(this, dealer(), RowValues());
}

bool TFrmSaleShop::InspectionRecordRequired(const QString &govNo, const QString &showDay,
                                            const QString &saleDay)
{
    // Start days per association, written as yyyyMMdd text; an association that is not listed
    // never requires a record.
    static const QHash<QString, QString> after = {
        {QStringLiteral("14"), QStringLiteral("20170319")},
        {QStringLiteral("16"), QStringLiteral("20170407")},
        {QStringLiteral("12"), QStringLiteral("20170511")},
        {QStringLiteral("10"), QStringLiteral("20170615")},
        {QStringLiteral("13"), QStringLiteral("20170720")},
        {QStringLiteral("31"), QStringLiteral("20170810")},
        {QStringLiteral("80"), QStringLiteral("20200605")},
        {QStringLiteral("45"), QStringLiteral("20170907")},
        {QStringLiteral("11"), QStringLiteral("20230608")},
    };
    const auto it = after.constFind(govNo);
    if (it == after.constEnd())
        return false;
    // Plain text comparison, which orders 8-digit days correctly. For example, govNo "14" with
    // ShowDay "20170320" gives true, and "20170319" gives false because the day must be later. An
    // empty day is always false. Association 80 uses SaleDay instead of ShowDay.
    return (govNo == QStringLiteral("80") ? saleDay : showDay) > it.value();
}

// --- inspection entry ---

void TFrmSaleShop::BtnChkClick()
{
    // The button always enters as BtnChk; the menu item and the sale pass their own sender through
    // N2018071Click.
    CarCheckLedgerEntry::BtnChkClick(this, dealer(), ui->SGMaster, Columns(), SelectedRow(),
                                     CarCheckLedgerEntry::Sender::BtnChk);
}

void TFrmSaleShop::N2018071Click(CarCheckLedgerEntry::Sender sender)
{
    CarCheckLedgerEntry::N2018071Click(this, dealer(), ui->SGMaster, Columns(), SelectedRow(), sender);
}

// --- lookups ---

void TFrmSaleShop::openRegisterLookup(bool detailed)
{
    // With no selected car, nothing happens and no message is shown.
    if (Cell(QStringLiteral("State")).isEmpty())
        return;
    // Associations 16 and 12 allow register lookups only for shops that have the wonbu permission;
    // the message names the simple or detailed lookup.
    if ((dealer().govNo == QStringLiteral("16") || dealer().govNo == QStringLiteral("12")) &&
        !dealer().wonbuYN) {
        StyledShowMessage(detailed
                              ? QStringLiteral("상세원부 이용불가 상사 입니다.\r\r조합에 문의 하세요..")
                              : QStringLiteral("간편원부 이용불가 상사 입니다.\r\r조합에 문의 하세요.."));
        return;
    }
    if (!AskConfirm(QStringLiteral("원부확인"), QStringLiteral("위 차량을 원부조회 하시겠습니까?")))
        return;
    if (!FrmMain)
        return;
    const QHash<QString, QString> row = RowValues();
    // As the lookups' base: the window registered under the form name may be a test's double.
    auto *w = qobject_cast<TRegisterLookupForm *>(
        FrmMain->FormOpen(QLatin1String(detailed ? TFrmWonbu::FormName : TFrmWonbuSe::FormName)));
    // Stops silently when the form could not be opened or is not a register-lookup form.
    if (!w)
        return;
    SelectMainSearchEmployee(row.value(QStringLiteral("ShowEmpName")));
    // A detailed lookup in association 55 or 10 first passes the shop's latest point balance
    // (highest Seq), or 0 when the shop has none.
    if (detailed && (dealer().govNo == QStringLiteral("55") || dealer().govNo == QStringLiteral("10"))) {
        SqlQuery &q = DM->QryGov;
        q.reset();
        q.addSql(QStringLiteral(
            "SELECT TotalPoint FROM TBL_JH_Point WHERE ShopNo = :ShopNo ORDER BY Seq DESC LIMIT 1"));
        q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
        q.open();
        const qint64 balance = q.isEmpty() ? 0 : q.value(0).toLongLong();
        q.close();
        w->SetPointBalance(balance);
    }
    w->LookUpVin(row.value(QStringLiteral("FrameNo")));
}

void TFrmSaleShop::N76Click()
{
    openRegisterLookup(false);
}

void TFrmSaleShop::N78Click()
{
    openRegisterLookup(true);
}

void TFrmSaleShop::N77Click()
{
    if (!FrmMain)
        return;
    // The transfer-cost calculator opens preset with the car's presented model name and car type;
    // an empty selection gives empty values.
    if (TChildForm *w = FrmMain->Open<TFrmMoveCalc>())
        w->PrepareValues({{QStringLiteral("SeekCarName"), Cell(QStringLiteral("JesiModelName"))},
                          {QStringLiteral("SeekCarType"), Cell(QStringLiteral("CarType"))}});
}

// --- flags ---

void TFrmSaleShop::N80Click()
{
    // Any state beginning with 제시 qualifies, so variants of that state are accepted as well.
    if (Cell(QStringLiteral("State")).left(2) != QStringLiteral("제시")) {
        StyledShowMessage(QStringLiteral("제시상태에서만 광고 동의를 할수 있습니다."));
        return;
    }
    if (!AskConfirm(QStringLiteral("광고동의"),
                    QStringLiteral("매물등록과 매물(판매다개인정보포함)광고동의 하시겠습니까?")))
        return;
    // Both keys are read before the action, because the lambda captures them by reference.
    const QString baseNo = Cell(QStringLiteral("BaseNo"));
    const QString demoNo = Cell(QStringLiteral("DemoNo"));
    RunAction(
        this,
        [&]() {
            BusyCursor busy;
            SqlQuery q(&DM->FDGov);
            q.setSql(QStringLiteral("CALL SP_JH_LedgerListingConsent(:ShopNo, :GovNo, :BaseNo, :DemoNo)"));
            q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
            q.bind(QStringLiteral("GovNo"), dealer().govNo);
            q.bind(QStringLiteral("BaseNo"), baseNo);
            q.bind(QStringLiteral("DemoNo"), demoNo);
            q.exec();
            // The busy cursor is restored before the success message, so the message is not shown
            // with a wait cursor.
            busy.restore();
            StyledShowMessage(QStringLiteral("성공적으로 수정 되었습니다"));
        },
        QStringLiteral("수정이 되지 않습니다 !, 조금후에 다시 하세요"));
}

void TFrmSaleShop::N88Click()
{
    const QString baseNo = Cell(QStringLiteral("BaseNo"));
    if (Cell(QStringLiteral("State")).isEmpty() || baseNo.isEmpty()) {
        StyledShowMessage(kNoSelection);
        return;
    }
    // Set inside the lambda; it stays false when the procedure returns no row.
    bool updated = false;
    const bool ran = RunAction(
        this,
        [&]() {
            BusyCursor busy;
            SqlQuery q(&DM->FDGov);
            q.setSql(QStringLiteral("CALL SP_JH_LedgerRegiPaid(:ShopNo, :GovNo, :BaseNo)"));
            q.bind(QStringLiteral("ShopNo"), dealer().shopNo);
            q.bind(QStringLiteral("GovNo"), dealer().govNo);
            q.bind(QStringLiteral("BaseNo"), baseNo);
            q.open();
            // The procedure's first value, when it is above zero, counts as a successful payment
            // mark.
            updated = !q.isEmpty() && q.value(0).toInt() > 0;
        },
        QStringLiteral("납부처리가 되지 않습니다 !, 조금후에 다시 하세요"));
    // When the action did not run to its end, nothing more is shown here.
    if (!ran)
        return;
    // A result of zero rows shows the same text as a failed action.
    StyledShowMessage(updated ? QStringLiteral("납부처리 되었습니다")
                              : QStringLiteral("납부처리가 되지 않습니다 !, 조금후에 다시 하세요"));
}
