#pragma once

#include "documents/DocumentRecord.h"

#include <QString>

struct Dealer;
class Report;

// The receipts a dealer hands over in a sale, "영  수  증" in two copies side by side (every object X
// of the left copy has its twin X1), and the car receipt "자동차 인수증".

// The window's sale-amount edit: its text as shown and its value without separators.
struct TypedSaleAmount
{
    QString text;
    QString value;
};

// The sale amount a document prints: in associations 31, 10, 11 and 99 the typed one unless the edit
// reads "0", else the record's (an emptied edit gives 0).
qint64 ReceiptSaleAmount(const QString &recordAmount, const TypedSaleAmount &typed, const Dealer &dealer);
// "￦" and the total, or "￦" alone when it is not above 0.
QString ReceiptTotalText(qint64 total);

// The buyer's receipt: the sale amount and the registration commission; its total is the sum of the
// two amounts its lines show.
void FillReceiptMesu(Report &report, const DocumentRecord &record, const TypedSaleAmount &typed,
                     const Dealer &dealer);
// The seller's receipt: the sale commission.
void FillReceiptMedo(Report &report, const DocumentRecord &record);
// The car receipt; without a record only the dealer's and association's lines.
void FillCarReceipt(Report &report, const DocumentRecord &record, const Dealer &dealer);
void FillBlankCarReceipt(Report &report, const Dealer &dealer);
