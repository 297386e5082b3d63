#pragma once

#include <QDateTime>
#include <QString>

// The pure rules of the transfer-cost calculator and of the cost statement. Amounts are whole won;
// rates are the database's DECIMAL texts and every product is exact (see CarTax).
namespace MoveCalc {

// The value of an amount text read without its thousands separators; 0 when it is empty or no
// whole number.
qint64 AmountValue(const QString &text);

// "#,##0" of a value ("-200,000" for a negative one).
QString Thousands(qint64 value);

// The bond to buy: bond type 0 ("지역개발") takes truncate(base x LocMoveRate); any other type, or
// none chosen (-1), the subway rule: truncate(base x SubMoveRate) for a "승용", for every other
// kind SubMoveRate is an amount in thousands of won, truncate(SubMoveRate x 1000).
qint64 BondAmount(int bondType, const QString &kind, qint64 base, const QString &locMoveRate,
                  const QString &subMoveRate);

// The discounted price of a bond: bond - truncate(dcRate / 100 x bond); dcRate is a percent text
// ("5", "5.5"); a rate that is no number discounts nothing.
qint64 DiscountedBond(qint64 bond, const QString &dcRate);

// The cost inputs of the calculator's totals (whole won).
struct Costs
{
    qint64 take = 0;           // TakeAmt1
    qint64 discountedBond = 0; // GongcheAmt1
    qint64 plate = 0;          // NoAmt1
    qint64 stamp = 0;          // InjiAmt1
    qint64 agency = 0;         // RegiCommi1
    qint64 manage = 0;         // ManageAmt1
    qint64 broker = 0;         // BuyCommi1
    qint64 other = 0;          // EtcAmt1
    qint64 inspection = 0;     // CarCheckAmt (0 unless association 10 entered it)
};

// "이전비 전체비용": every cost of the sheet.
qint64 CostSum(const Costs &costs);

// The customer statement folds the stamp cost into the agency-fee row and the plate cost into the
// other-costs row; the cost sheet keeps them apart.
qint64 StatementAgencyRow(const Costs &costs);
qint64 StatementOtherRow(const Costs &costs);

// The statement editor's totals: the sum of its cost rows (the tax base is shown, never summed) and
// what the customer still owes or gets back (received - sum, negative while costs are unpaid).
struct StatementCosts
{
    qint64 take = 0;       // TakeAmt1
    qint64 agency = 0;     // RegiCommi1
    qint64 manage = 0;     // ManageAmt1
    qint64 broker = 0;     // BuyCommi1
    qint64 other = 0;      // EtcAmt1
    qint64 bond = 0;       // GongcheAmt1
    qint64 inspection = 0; // CarCheckAmt1
};
qint64 StatementSum(const StatementCosts &costs);
qint64 StatementBalance(qint64 received, qint64 sum);

// The cost sheet's "출력일:" text: "출력일:" and the print time (PrintTimeText).
QString PrintedAt(const QDateTime &now);

} // namespace MoveCalc
