#pragma once

#include "documents/DocumentRecord.h"
#include "documents/Receipts.h"

#include <QList>
#include <QString>

struct Dealer;
class Report;
class SqlQuery;

// The dealer's tax invoice "세금계산서" (RepTax): one invoice block a row of its master band, two blocks a
// sheet. The seller's invoice bills the seller's brokerage fee, the buyer's the sale price or the
// buyer's brokerage fee with the fees charged with it.

enum class TaxInvoiceKind
{
    Seller,
    Buyer,
};
// The three boxes, each one output: TaxCBMedo, TaxCBMesu, CBMedoMesu.
enum class TaxBox
{
    Medo,
    Mesu,
    MedoMesu,
};

struct TaxSplit
{
    qint64 supply = 0;
    qint64 vat = 0;
    bool operator==(const TaxSplit &) const = default;
};
// An amount with VAT included: supply = amount / 1.1 to the nearest won; otherwise VAT = 10 % of the
// amount, an exact half going to the even won.
TaxSplit SplitAmount(qint64 amount, bool vatIncluded);

struct TaxPart
{
    QString word;
    TaxSplit split;
};
// The parts of an invoice in line order, zero parts included: the deal's record, the dealer's profile
// row (VatYN, SvVatYN, MaVatYN, RgVatYN), the sale amount the invoice bills and the dealer's
// association. A seller's invoice of a deal that is no brokerage has none.
QList<TaxPart> TaxInvoiceParts(TaxInvoiceKind kind, const DocumentRecord &record,
                               const DocumentRecord &profile, qint64 saleAmount, const Dealer &dealer);

// Blocks of one output by RGYoungdo (0 supplier's copy, 1 recipient's, 2 both).
int TaxBlockCount(TaxBox box, int youngdo);
// Which invoice a block of the output shows: the box's own (CBMedoMesu: seller, buyer, seller, buyer).
TaxInvoiceKind TaxBlockInvoice(TaxBox box, int row);
// The keeping-copy word of a block.
QString TaxBlockTitle(TaxBox box, int youngdo, int row);

// What the window holds for an invoice print.
struct TaxInputs
{
    bool recordMode = false;
    DocumentRecord record;
    DocumentRecord profile;
    TypedSaleAmount typedSaleAmount;
    int youngdo = 0;
    // The recipient edits; an empty one leaves the block's text.
    QString eUp, eJong, eName, eJumin, eShopName;
};

// The dealer's profile row.
void OpenTaxProfileQuery(SqlQuery &query, const Dealer &dealer);
// The supplier's block and (record mode) the date, once for every output.
void FillTaxSupplier(Report &report, const TaxInputs &in, const Dealer &dealer);
// One block of an output: the invoice, the typed recipient data and the title.
void FillTaxBlock(Report &report, const TaxInputs &in, TaxBox box, int row, const Dealer &dealer);
// The output of one box: its block count and the block fill as the band's row callback (with a copy
// of the dealer).
void PrepareTaxOutput(Report &report, const TaxInputs &in, TaxBox box, const Dealer &dealer);
