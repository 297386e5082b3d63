#pragma once

#include "platform/Http.h"

#include <QString>

class SqlQuery;
struct Dealer;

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

// What the inspection checks of a sale report found.
enum class InspectionVerdict
{
    Allowed,
    Refused, // too old, or the inspection insurance unpaid (the message shown)
    NotRecorded // no inspection record of the number ("성능점검내역이 입력되지 않았습니다!.." shown)
};

// The inspection checks of the sale report of the dealer's car with inspection number carCheckNo,
// run on q: the dealer's inspection record, else its direct record (with the deposit page for
// associations 99 and 12 and dealer 101005; the plate oldCarNo goes with "제시매도"), else for
// associations 11 and 99 a 몰던카 record of any dealer. A record older than 120 days (to tomorrow
// on the server's clock) refuses the sale, but for association 80.
InspectionVerdict InspectionAllowsSale(SqlQuery &q, const Dealer &dealer, const QString &carCheckNo,
                                       const QString &oldCarNo);

} // namespace SaleShopChecks
