#include "sales/CashBillEntries.h"

#include "lib/FormRoutines.h"
#include "platform/Dialogs.h"
#include "sales/CashBillRoutines.h"
#include "sales/CashbillService.h"
#include "sales/UCashBillJoin.h"
#include "sales/UCashBillList.h"
#include "sales/UCashBillSend.h"
#include "sales/USaleMg.h"
#include "widgets/Control.h"
#include "widgets/MaskEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const char *const kDetailFields[] = {"OldCarNo",        "SaleGbn",        "SyncNo",    "SaleAmt",  "BuyCommi",
                                     "SaleCommi",       "BuyCustomerGbn", "BuyWorkNo", "BuyJumin", "BuyName",
                                     "SaleCustomerGbn", "SaleWorkNo",     "SaleJumin", "SaleName"};

// The value a control of the detail shows: amounts without separators, an unfilled mask empty,
// other texts as shown.
QString shownValue(const QWidget *w)
{
    if (qobject_cast<const MoneyEdit *>(w))
        return GetControlValue(w);
    if (qobject_cast<const MaskEdit *>(w))
        return GetControlValue(w).isEmpty() ? QString() : static_cast<const QLineEdit *>(w)->text().trimmed();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text().trimmed();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *r = qobject_cast<const RadioGroup *>(w))
        return r->selectedText();
    return {};
}

} // namespace

bool CashBillMembership(QWidget *parent, TCashbillService &client)
{
    TResponse reply;
    try {
        reply = client.CheckIsMember(CashBillCorpNum(), TCashbillService::LinkID);
    } catch (const EPopbillException &e) {
        StyledShowMessage(ServiceErrorText(e), 4);
        return false;
    }
    if (reply.code == 1)
        return true;
    if (AskConfirm(QStringLiteral("가입확인"),
                   QStringLiteral("현금영수증 미가입사업장 입니다..</br>회원가입 하시겠습니까?")))
        BtnJoinClick(parent);
    return false;
}

void BtnCashBillClick(QWidget *parent, CashBillSender sender, const QHash<QString, QString> &values)
{
    const auto client = NewCashbillClient();
    if (!client || !CashBillMembership(parent, *client))
        return;
    auto *dialog = new TFrmCashBillSend(parent);
    dialog->ApplyPrefill(CashBillPrefillFor(sender, values));
    dialog->exec();
}

void CashBillSeekClick(QWidget *parent)
{
    const auto client = NewCashbillClient();
    if (!client || !CashBillMembership(parent, *client))
        return;
    auto *list = new TFrmCashBillList(parent);
    list->exec();
}

void BtnJoinClick(QWidget *parent)
{
    auto *join = new TFrmCashBillJoin(parent);
    join->exec();
}

void IssueCashBillFromLedger(TFrmSaleMg *ledger, QObject *sender)
{
    const QString name = sender ? sender->objectName() : QString();
    QHash<QString, QString> values;
    CashBillSender kind = CashBillSender::BtnCashBill;
    if (name == QLatin1String("N17") || name == QLatin1String("N18")) {
        kind = name == QLatin1String("N17") ? CashBillSender::N17 : CashBillSender::N18;
        for (const TGridValue &column : ledger->Columns()) {
            if (!column.FieldName.isEmpty())
                values.insert(column.FieldName, ledger->RowValue(column.FieldName));
        }
    } else if (name == QLatin1String("BtnBuySend") || name == QLatin1String("BtnSaleSend")) {
        kind = name == QLatin1String("BtnBuySend") ? CashBillSender::BtnBuySend : CashBillSender::BtnSaleSend;
        const QWidget *detail = qobject_cast<QWidget *>(sender)->window();
        for (const char *field : kDetailFields) {
            if (const QWidget *w = Controls::find(detail, QLatin1String(field)))
                values.insert(QLatin1String(field), shownValue(w));
        }
    }
    QWidget *parent = qobject_cast<QWidget *>(sender) ? qobject_cast<QWidget *>(sender)->window() : ledger;
    BtnCashBillClick(parent, kind, values);
}
