/*
 * Implements the Navigation interface by forwarding each request to a window or routine of another
 * folder, so the ledger, sales, inspection, records and upgrade code reach each other only through
 * this class. Each method is a single call that passes its arguments on. The two inspection
 * entries also read the ledger's grid, its column table and its selected row, and tell the
 * inspection code which button started them.
 */
#include "ledger/ProgramNavigation.h"

#include "app/AppControl.h"
#include "app/UUpgrade.h"
#include "documents/USuSickPrint.h"
#include "inspection/CarCheckLedgerEntry.h"
#include "ledger/USaleShop.h"
#include "records/UPhotoSave.h"
#include "sales/CashBillEntries.h"
#include "sales/USaleMg.h"

#include <QObject>

namespace {
// Gives BtnMedo only when the signal came from an object named "BtnMedo"; a null sender or any
// other name gives BtnChk.
CarCheckLedgerEntry::Sender inspectionSender(const QObject *sender)
{
    return sender && sender->objectName() == QLatin1String("BtnMedo") ? CarCheckLedgerEntry::Sender::BtnMedo
                                                                      : CarCheckLedgerEntry::Sender::BtnChk;
}
} // namespace

void ProgramNavigation::UpgradeAtVersionGate(QWidget *parent)
{
    // Both upgrade entries pass the running program's version; this one passes true where the
    // login entry passes false.
    RunUpgrade(parent, ProgramVersion(), true);
}

void ProgramNavigation::UpgradeFromLogin(QWidget *parent)
{
    RunUpgrade(parent, ProgramVersion(), false);
}

void ProgramNavigation::OpenRecordPrint(QWidget *parent, const QHash<QString, QString> &row)
{
    OpenSuSickPrintForRecord(parent, row);
}

void ProgramNavigation::OpenInspection(TFrmSaleShop *ledger, QObject *sender)
{
    CarCheckLedgerEntry::BtnChkClick(ledger, ledger->SGMaster(), ledger->Columns(), ledger->SelectedRow(),
                                     inspectionSender(sender));
}

void ProgramNavigation::OpenInspectionN2018071(TFrmSaleShop *ledger, QObject *sender)
{
    CarCheckLedgerEntry::N2018071Click(ledger, ledger->SGMaster(), ledger->Columns(), ledger->SelectedRow(),
                                       inspectionSender(sender));
}

void ProgramNavigation::IssueCashBill(TFrmSaleMg *ledger, QObject *sender)
{
    IssueCashBillFromLedger(ledger, sender);
}

void ProgramNavigation::OpenCashBillList(TFrmSaleMg *ledger)
{
    CashBillSeekClick(ledger);
}

void ProgramNavigation::OpenPhotoEditor(QWidget *parent, const QHash<QString, QString> &values)
{
    OpenPhotoSave(parent, values);
}
