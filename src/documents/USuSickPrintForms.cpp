// The printing window's steps of the forms around a presented car, the receipts, the tax invoice and
// the car receipt.
#include "documents/USuSickPrint.h"
#include "ui_USuSickPrint.h"

#include "data/UDM.h"
#include "documents/DisplayCard.h"
#include "documents/PresentationForms.h"
#include "documents/Receipts.h"
#include "documents/TaxInvoice.h"
#include "lib/FormRoutines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"
#include "widgets/ScreenFit.h"

namespace {
// Each step hands one of these names to emitReport with its report. The two Wonbu steps share one
// name, and so do the two receipt steps.
const QString kJesiCfm = QStringLiteral("제시확인서");
const QString kDemoUse = QStringLiteral("상품용표지");
const QString kWonbu = QStringLiteral("원부발급신청서");
const QString kReturn = QStringLiteral("반환신고서");
const QString kAlSunCancel = QStringLiteral("위탁해약서");
const QString kReceipt = QStringLiteral("영수증");
const QString kTax = QStringLiteral("세금계산서");
const QString kCarReceipt = QStringLiteral("자동차인수증");
} // namespace

void TFrmSuSickPrint::BtnTaxClick()
{
    // Only the height changes: the window keeps its place, moved up (or capped, its contents
    // scrolling) where the work area ends.
    const QPoint at = pos();
    resize(width(), 520);
    move(at);
    ui->GBTax->show();
    // FitToScreen runs last, so it sees both the new height of 520 and the tax group box already
    // shown.
    FitToScreen(this);
}

void TFrmSuSickPrint::stepJesiCfm()
{
    // Without a record the form prints empty. Only record mode fills it, and unlike most steps it
    // uses m_secondRecord rather than m_record, together with today's day.
    Report report(Report::resourcePath(QStringLiteral("RepJesiCfm")));
    if (IsRecordMode())
        FillJesiCfm(report, m_secondRecord, m_today);
    emitReport(report, kJesiCfm);
    ui->CBJesiCfm->setChecked(false);
}

void TFrmSuSickPrint::stepDemoUse()
{
    // In blank mode the report name comes from today's day as yyyyMMdd plus the dealer. In record
    // mode it comes from the dealer alone and the card is prepared, filled and marked.
    if (!IsRecordMode()) {
        Report report(Report::resourcePath(
            BlankDisplayCardReportName(Clock::today().toString(QStringLiteral("yyyyMMdd")), dealer())));
        emitReport(report, kDemoUse);
        ui->CBDemoUse->setChecked(false);
        return;
    }
    Report report(Report::resourcePath(DisplayCardReportName(dealer())));
    PrepareDisplayCard(report, dealer());
    FillDisplayCard(report, m_secondRecord);
    // The mark is set only when RegGbn holds exactly that text; any other text, including an empty
    // one, prints the card without it.
    SetDisplayCardMark(report, ui->RegGbn->text() == QStringLiteral("알선위탁"));
    emitReport(report, kDemoUse);
    ui->CBDemoUse->setChecked(false);
}

// This is the common shape of the simple steps. The report is always emitted, filled only in
// record mode, and the step's check box is cleared afterwards, so the same step does not print
// again on the next pass.
void TFrmSuSickPrint::printForm(const QString &reportName, QCheckBox *box, const QString &document,
                                const std::function<void(Report &)> &fill)
{
    Report report(Report::resourcePath(reportName));
    if (IsRecordMode())
        fill(report);
    emitReport(report, document);
    box->setChecked(false);
}

void TFrmSuSickPrint::stepWonbuMedo()
{
    // Both Wonbu steps fill the same way from m_record and today; they differ only in the report
    // layout and the check box they clear.
    printForm(QStringLiteral("RepWonbuMedo"), ui->CBWonbuMedo, kWonbu,
              [this](Report &report) { FillWonbu(report, m_record, m_today); });
}

void TFrmSuSickPrint::stepWonbuMesu()
{
    printForm(QStringLiteral("RepWonbuMesu"), ui->CBWonbuMesu, kWonbu,
              [this](Report &report) { FillWonbu(report, m_record, m_today); });
}

void TFrmSuSickPrint::stepReturn()
{
    Report report(Report::resourcePath(QStringLiteral("RepReturn")));
    if (IsRecordMode()) {
        // A refused record prints nothing, but its box is still cleared. In blank mode the check
        // is skipped and the empty form prints.
        if (!ReturnAllowed(m_record)) {
            StyledShowMessage(kReturnRefusal, 4);
            ui->CBReturn->setChecked(false);
            return;
        }
        FillReturn(report, m_record);
    }
    emitReport(report, kReturn);
    ui->CBReturn->setChecked(false);
}

void TFrmSuSickPrint::stepAlSunCancel()
{
    printForm(QStringLiteral("RepAlSunCancel"), ui->CBAlSunCancel, kAlSunCancel,
              [this](Report &report) { FillAlSunCancel(report, m_record); });
}

void TFrmSuSickPrint::stepReceiptMesu()
{
    printForm(QStringLiteral("RepReceiptMesu"), ui->CBReceiptMesu, kReceipt, [this](Report &report) {
        // The typed sale amount is passed twice: as the trimmed text of the edit and as the
        // control's value.
        FillReceiptMesu(report, m_record, {ui->SaleAmt->text().trimmed(), GetControlValue(ui->SaleAmt)},
                        dealer());
    });
}

void TFrmSuSickPrint::stepReceiptMedo()
{
    printForm(QStringLiteral("RepReceiptMedo"), ui->CBReceiptMedo, kReceipt,
              [this](Report &report) { FillReceiptMedo(report, m_record); });
}

void TFrmSuSickPrint::stepTax()
{
    // The inputs are gathered once and shared by every copy. The record is copied only in record
    // mode, while the dealer's tax profile is opened and read in both modes.
    TaxInputs in;
    in.recordMode = IsRecordMode();
    if (in.recordMode)
        in.record = m_record;
    SqlQuery &profile = DM->QryGov_Tmp;
    OpenTaxProfileQuery(profile, dealer());
    in.profile = DocumentRecord::fromQuery(profile);
    in.typedSaleAmount = {ui->SaleAmt->text().trimmed(), GetControlValue(ui->SaleAmt)};
    in.youngdo = ui->RGYoungdo->itemIndex();
    in.eUp = ui->eUp->text();
    in.eJong = ui->eJong->text();
    in.eName = ui->eName->text();
    in.eJumin = ui->eJumin->text();
    in.eShopName = ui->eShopName->text();
    // Each checked box prints its own copy, in this order, and clears only its own box. With all
    // three checked, three RepTax copies are emitted from the same inputs.
    const std::pair<QCheckBox *, TaxBox> boxes[] = {
        {ui->TaxCBMedo, TaxBox::Medo}, {ui->TaxCBMesu, TaxBox::Mesu}, {ui->CBMedoMesu, TaxBox::MedoMesu}};
    for (const auto &[check, box] : boxes) {
        if (!check->isChecked())
            continue;
        // Each copy gets a freshly loaded report, so the output prepared for one box is not
        // carried into the next.
        Report report(Report::resourcePath(QStringLiteral("RepTax")));
        FillTaxSupplier(report, in, dealer());
        PrepareTaxOutput(report, in, box, dealer());
        emitReport(report, kTax);
        check->setChecked(false);
    }
}

void TFrmSuSickPrint::stepCarReceipt()
{
    // Both branches emit the report, and the box is cleared either way. Only record mode goes
    // through emitReportAsSet.
    Report report(Report::resourcePath(QStringLiteral("RepCarReceipt")));
    if (!IsRecordMode()) {
        FillBlankCarReceipt(report, dealer());
        emitReport(report, kCarReceipt);
    } else {
        // The receipt keeps its own printer and print dialog.
        FillCarReceipt(report, m_record, dealer());
        emitReportAsSet(report, kCarReceipt);
    }
    ui->CBCarReceipt->setChecked(false);
}
