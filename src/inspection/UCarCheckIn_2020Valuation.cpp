// The inspection record window's valuation: its total, its save and its delete.
#include "inspection/UCarCheckIn_2020.h"
#include "ui_UCarCheckIn_2020.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckQueries.h"
#include "inspection/UCarCheckIn_2020Private.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "lib/InputChecks.h"
#include "platform/BusyCursor.h"

#include <QHash>
#include <QLineEdit>
#include <QVariant>

namespace {
// This message serves both when no record number was entered and when the lookup finds no stored
// record.
const QString kNoRecord =
    QStringLiteral("성능이 입력되지 않았습니다..\r\r성능 입력 후 산정조사 저장 하세요..");
} // namespace

using namespace CarCheckIn2020;

// ---- valuation ----

bool TFrmCarCheckIn_2020::computeTotal(qint64 *total) const
{
    // The sum runs over the TotalAmounts fields. The first text that is not a whole number (an
    // empty field fails too) returns false and leaves *total untouched. For example, "1000", ""
    // and "5" give false, not 1005.
    qint64 sum = 0;
    for (const QString &name : CarCheckFields::TotalAmounts()) {
        bool ok = false;
        const qint64 amount = value(name).toLongLong(&ok);
        if (!ok)
            return false;
        sum += amount;
    }
    *total = sum;
    return true;
}

void TFrmCarCheckIn_2020::BaseInfoAmtKeyUp(QWidget *amount)
{
    auto *edit = qobject_cast<QLineEdit *>(amount);
    // A lone minus sign means a negative number is still being typed, so the shown total keeps its
    // last value. Any other unparsable amount also leaves it unchanged.
    if (edit && edit->text() == QLatin1String("-"))
        return;
    qint64 total = 0;
    if (computeTotal(&total))
        ui->ToTalAmt->setText(QString::number(total));
}

// The valuation's save and delete need the record's number: without it the first page is shown
// with the message.
bool TFrmCarCheckIn_2020::valuationHasRecordNumber()
{
    if (!ui->CarCheckNo->text().trimmed().isEmpty())
        return true;
    message(kNoRecord);
    // The page is switched to the first one, where the number is entered.
    ui->PC1->setCurrentIndex(0);
    ui->CarCheckNo->setFocus();
    return false;
}

void TFrmCarCheckIn_2020::BtnInvestSaveClick()
{
    if (!valuationHasRecordNumber())
        return;
    // TableGbn "0" selects the station record. That choice drives the lookup and the PrgGbn that
    // is stored.
    const bool station = ui->TableGbn->text() == QLatin1String("0");
    bool found = false;
    // looked is false when the lookup did not complete. In that case nothing more happens;
    // kSaveFailed is the text handed to RunAction for it.
    const bool looked = RunAction(
        this,
        [this, station, &found]() {
            BusyCursor busy;
            found = CarCheckQueries::RecordStored(DM->FDData, station, ui->CarCheckNo->text().trimmed(),
                                                  dealer().shopNo, ui->OldCarNo->text().trimmed(),
                                                  ui->BaseNo->text().trimmed());
        },
        kSaveFailed);
    if (!looked)
        return;
    // A number with no stored record closes the window after the message.
    if (!found) {
        message(kNoRecord);
        BtnExitClick();
        return;
    }
    if (GetControlValue(ui->InvestDay).isEmpty()) {
        message(QStringLiteral("조사산정일을 입력해주세요.."));
        ui->InvestDay->setFocus();
        return;
    }
    if (!PastDaysAccepted({{ui->InvestDay, QStringLiteral("산정일자")}}))
        return;
    if (ui->InvestComName->text().trimmed().isEmpty()) {
        message(QStringLiteral("조사산정업체가 입력되지 않았습니다.."));
        ui->InvestComName->setFocus();
        return;
    }
    if (ui->InvestName->text().trimmed().isEmpty()) {
        message(QStringLiteral("조사산정자가 입력되지 않았습니다.."));
        ui->InvestName->setFocus();
        return;
    }
    if (!askYes(QStringLiteral("산정정보"), QStringLiteral("저장 하시겠습니까?")))
        return;

    // Every amount must be a whole number: nothing is stored otherwise (no silent 0).
    qint64 total = 0;
    // Every InvestAmounts field and the total must parse, so one bad field stops the save.
    // ToTalAmt is skipped because it is recomputed from TotalAmounts and written back below.
    bool amountsOk = computeTotal(&total);
    QHash<QString, qint64> amounts;
    for (const QString &name : CarCheckFields::InvestAmounts()) {
        if (name == QLatin1String("ToTalAmt"))
            continue;
        bool ok = false;
        amounts.insert(name, value(name).toLongLong(&ok));
        amountsOk = amountsOk && ok;
    }
    if (!amountsOk) {
        message(kSaveFailed);
        return;
    }
    ui->ToTalAmt->setText(QString::number(total));
    amounts.insert(QStringLiteral("ToTalAmt"), total);

    const bool ok = RunAction(
        this,
        [this, station, &amounts]() {
            BusyCursor busy;
            CarCheckQueries::Values v;
            // Each save parameter takes the parsed integer when it is an amount, else the field's
            // value. The four keys set below then override whatever the loop put in.
            for (const QString &name : CarCheckFields::InvestSaveParams())
                v.insert(name,
                         amounts.contains(name) ? QVariant(amounts.value(name)) : QVariant(value(name)));
            v[QStringLiteral("CompanyCode")] = ui->CompanyCode->text();
            v[QStringLiteral("ShopNo")] = dealer().shopNo;
            v[QStringLiteral("InvestEtc")] = ui->InvestEtc->text();
            // PrgGbn records whether the valuation belongs to the station record ("성능장") or the
            // other kind ("제시매도").
            v[QStringLiteral("PrgGbn")] = station ? QStringLiteral("성능장") : QStringLiteral("제시매도");
            CarCheckQueries::SaveValuation(DM->FDGov, v);
        },
        kSaveFailed);
    if (!ok)
        return;
    message(QStringLiteral("성공적으로 저장 되었습니다"));
    // Only a successful save closes the window; a failed one leaves it open with its inputs.
    BtnExitClick();
}

void TFrmCarCheckIn_2020::BtnInvestDelClick()
{
    if (!valuationHasRecordNumber())
        return;
    if (!askYes(QStringLiteral("산정정보"),
                QStringLiteral(
                    "산정조사내역을 완전히 삭제 합니다..되돌릴수 없습니다.<br>그래도 삭제 하시겠습니까?")))
        return;
    const bool station = ui->TableGbn->text() == QLatin1String("0");
    // The delete reads the same station flag as the save and goes to FDGov. Unlike the save, the
    // window stays open afterward.
    const bool ok = RunAction(
        this,
        [this, station]() {
            BusyCursor busy;
            CarCheckQueries::DeleteValuation(DM->FDGov, station, ui->CompanyCode->text(),
                                             ui->BaseNo->text().trimmed(), ui->CarCheckNo->text().trimmed(),
                                             dealer().shopNo);
        },
        QStringLiteral("삭제시 오루가 발생했습니다.\r\r잠시후 다시 시도해 주세요."));
    if (ok)
        message(QStringLiteral("조사산정내역이 삭제되었습니다.."));
}
