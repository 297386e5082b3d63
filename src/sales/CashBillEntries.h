#pragma once

#include "sales/CashBillRoutines.h"

class QObject;
class TFrmSaleMg;

// The cash-receipt commands that open the windows: the membership check, the issue dialog, the
// receipt list and the join pages, run by the sales ledger. The cash-receipt windows themselves include
// CashBillRoutines, never this.

// Asks the service whether the dealership is a member; a non-member is offered the join pages.
// False when the caller stops.
bool CashBillMembership(QWidget *parent, const Dealer &dealer, TCashbillService &client);

// The sales windows' receipt commands. BtnCashBillClick: membership, then the issue dialog,
// prefilled for sender from values (see CashBillPrefillFor); returns when the dialog closes.
void BtnCashBillClick(QWidget *parent, const Dealer &dealer, CashBillSender sender,
                      const QHash<QString, QString> &values = {});
// "영수증조회": membership asked, then the receipt list, modally.
void CashBillSeekClick(QWidget *parent, const Dealer &dealer);
// "회원가입": the consent page, modally.
void BtnJoinClick(QWidget *parent, const Dealer &dealer);

// The sales ledger's issue for its command: a free receipt (BtnCashBill), or the buyer's or seller's
// receipt of the current row (N17, N18).
void IssueCashBillFromLedger(TFrmSaleMg *ledger, CashBillSender kind);
