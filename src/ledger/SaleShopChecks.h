#pragma once

#include "platform/Http.h"

#include <QString>

// The web checks of the ledger before a sale report, a dealer purchase or a document print.
namespace SaleShopChecks {

// The inspection-insurance deposit page ("/dg/getDeposit.php?" of [hosts] api), asked with fields
// (carno, checkno, directGbn, gbn). True lets the action go on: an empty reply, or any reply but
// statuscode "000" with paid "false". A failed call or a reply that is no JSON object shows
// failureMessage, a refusal refusalMessage; both give false.
bool DepositAllows(const Http::FormFields &fields, const QString &failureMessage,
                   const QString &refusalMessage);

// The partner's payment confirmation of an inspection number ([hosts] payment_partner, path
// "/api/CheckPaper/getPaymentConfirm/206/" + the number without "-"), no redirects followed. True
// unless a reply arrived that holds "Value":0; every failure counts as paid.
bool PartnerPaymentConfirmed(const QString &carCheckNo);

} // namespace SaleShopChecks
