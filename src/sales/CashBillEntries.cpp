/*
 * Entry points to the cash receipt service. The send and list entries each create a client for the
 * dealer, confirm the dealer's membership through it and only then open their modal dialog; a
 * dealer who is not a member is offered the join dialog instead. IssueCashBillFromLedger collects
 * the ledger's current row values for the two row-based sender kinds before handing over to
 * BtnCashBillClick.
 */
#include "sales/CashBillEntries.h"

#include "lib/FormRoutines.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "sales/UCashBillJoin.h"
#include "sales/UCashBillList.h"
#include "sales/UCashBillSend.h"
#include "sales/USaleMg.h"
#include "sales/USaleMgDetail.h"

bool CashBillMembership(QWidget *parent, const Dealer &dealer, TCashbillService &client)
{
    TResponse reply;
    try {
        // A service exception is shown as a message and treated as not a member, so nothing opens.
        reply = client.CheckIsMember(CashBillCorpNum(dealer), TCashbillService::LinkID);
    } catch (const EPopbillException &e) {
        StyledShowMessage(ServiceErrorText(e), 4);
        return false;
    }
    // Only a code of 1 counts as membership; any other code leads to the join question.
    if (reply.code == 1)
        return true;
    if (AskConfirm(QStringLiteral("가입확인"),
                   QStringLiteral("현금영수증 미가입사업장 입니다..</br>회원가입 하시겠습니까?")))
        BtnJoinClick(parent, dealer);
    // The result is false even after joining, so the caller stops and the user repeats the action.
    return false;
}

void BtnCashBillClick(QWidget *parent, const Dealer &dealer, CashBillSender sender,
                      const QHash<QString, QString> &values)
{
    const auto client = NewCashbillClient(dealer);
    // Without a client no dialog opens and no message is shown here.
    if (!client || !CashBillMembership(parent, dealer, *client))
        return;
    auto *dialog = new TFrmCashBillSend(dealer, parent);
    dialog->ApplyPrefill(CashBillPrefillFor(sender, values));
    dialog->exec();
}

void CashBillSeekClick(QWidget *parent, const Dealer &dealer)
{
    const auto client = NewCashbillClient(dealer);
    if (!client || !CashBillMembership(parent, dealer, *client))
        return;
    auto *list = new TFrmCashBillList(dealer, parent);
    list->exec();
}

void BtnJoinClick(QWidget *parent, const Dealer &dealer)
{
    auto *join = new TFrmCashBillJoin(dealer, parent);
    join->exec();
}

void IssueCashBillFromLedger(TFrmSaleMg *ledger, CashBillSender kind)
{
    QHash<QString, QString> values;
    // Other sender kinds pass an empty map to the prefill.
    if (kind == CashBillSender::N17 || kind == CashBillSender::N18) {
        for (const TGridValue &column : ledger->Columns()) {
            if (!column.FieldName.isEmpty())
                values.insert(column.FieldName, ledger->RowValue(column.FieldName));
        }
    }
    // The free receipt opens over the ledger's window, a row's receipt over the ledger.
    BtnCashBillClick(kind == CashBillSender::BtnCashBill ? ledger->window() : ledger, ledger->dealer(), kind,
                     values);
}
