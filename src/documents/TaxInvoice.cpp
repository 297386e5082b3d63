/*
 * Builds the tax invoice output, one invoice block per master-band row. PrepareTaxOutput sets the
 * row count and registers FillTaxBlock as the row callback. FillTaxBlock fills the invoice in
 * record mode, then applies the typed recipient edits and the title. The invoice's lines come from
 * TaxInvoiceParts, with each amount split into supply and VAT by SplitAmount. FillTaxSupplier
 * fills the supplier side once per output from the dealer and the profile row that
 * OpenTaxProfileQuery selects.
 */
#include "documents/TaxInvoice.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "documents/DocumentRules.h"
#include "report/Report.h"

namespace {

// Only an exact "Y" counts as set.
bool yes(const DocumentRecord &profile, const char *column)
{
    return profile.value(QLatin1String(column)) == QStringLiteral("Y");
}

void put(Report &report, const QString &name, const QString &text)
{
    if (ReportObject *object = report.findObject(name))
        object->setText(text);
}

// A deal counts as brokerage only when both the seller and the buyer are customers.
bool brokerage(const DocumentRecord &record)
{
    return record.value(QStringLiteral("SaleGbn")) == QStringLiteral("고객") &&
           record.value(QStringLiteral("BuyGbn")) == QStringLiteral("고객");
}

qint64 amount(const DocumentRecord &record, const char *column)
{
    return AmountValue(record.value(QLatin1String(column)));
}

const QString kSupplier = QStringLiteral("공  급  자");
const QString kRecipient = QStringLiteral("공급받는자");

} // namespace

// With VAT included, the VAT is the remainder after WithoutVat, so supply plus VAT always equals
// the amount.
TaxSplit SplitAmount(qint64 value, bool vatIncluded)
{
    if (vatIncluded) {
        const qint64 supply = WithoutVat(value);
        return {supply, value - supply};
    }
    // A tenth to the nearest won, an exact half to the even one.
    const bool negative = value < 0;
    const qint64 magnitude = negative ? -value : value;
    qint64 vat = magnitude / 10;
    const qint64 rest = magnitude % 10;
    // Examples: 127 gives VAT 13; 125 gives 12, because 12 is even; 135 gives 14, because 13 is
    // odd; -135 gives -14, since the sign is applied after rounding.
    if (rest > 5 || (rest == 5 && vat % 2 == 1))
        ++vat;
    return {value, negative ? -vat : vat};
}

QList<TaxPart> TaxInvoiceParts(TaxInvoiceKind kind, const DocumentRecord &record,
                               const DocumentRecord &profile, qint64 saleAmount, const Dealer &dealer)
{
    const bool feeVat = yes(profile, "SvVatYN");
    const bool managed = yes(profile, "MaVatYN");
    const bool broker = brokerage(record);
    const QString fee = QStringLiteral("알선수수료");
    const QString management = QStringLiteral("관리비용");
    QList<TaxPart> parts;
    // A seller's invoice has the fee part and an optional management part, and it is empty when
    // the deal is not brokerage.
    if (kind == TaxInvoiceKind::Seller) {
        if (!broker)
            return parts;
        parts.append({fee, SplitAmount(amount(record, "SaleCommi"), feeVat)});
        if (managed)
            parts.append({management, SplitAmount(amount(record, "ManageAmt"), feeVat)});
        return parts;
    }
    // The buyer's first part is the fee for a brokerage and the sale otherwise. Only the sale part
    // uses VatYN; every other part uses SvVatYN. A buyer has at most three parts.
    if (broker)
        parts.append({fee, SplitAmount(amount(record, "BuyCommi"), feeVat)});
    else
        parts.append({QStringLiteral("판매금"), SplitAmount(saleAmount, yes(profile, "VatYN"))});
    if (yes(profile, "RgVatYN") && record.value(QStringLiteral("RegiGbn")) == QStringLiteral("등록대행"))
        parts.append({QStringLiteral("등록대행수수료"), SplitAmount(amount(record, "RegiCommi"), feeVat)});
    // The management cost goes on the invoice of a dealer's own sale in associations 10 and 99 only.
    const bool dealerSale = record.value(QStringLiteral("SaleGbn")) == QStringLiteral("상사");
    if (managed && dealerSale &&
        (dealer.govNo == QStringLiteral("10") || dealer.govNo == QStringLiteral("99")))
        parts.append({management, SplitAmount(amount(record, "ManageAmt"), feeVat)});
    return parts;
}

int TaxBlockCount(TaxBox box, int youngdo)
{
    // Example: CBMedoMesu with both copies (youngdo 2) gives 2 × 2 = 4 blocks.
    const int copies = youngdo == 2 ? 2 : 1;
    return box == TaxBox::MedoMesu ? 2 * copies : copies;
}

TaxInvoiceKind TaxBlockInvoice(TaxBox box, int row)
{
    switch (box) {
    case TaxBox::Medo:
        return TaxInvoiceKind::Seller;
    case TaxBox::Mesu:
        return TaxInvoiceKind::Buyer;
    case TaxBox::MedoMesu:
        break;
    }
    // CBMedoMesu alternates, so rows 0 and 2 are seller invoices and rows 1 and 3 are buyer
    // invoices.
    return row % 2 == 0 ? TaxInvoiceKind::Seller : TaxInvoiceKind::Buyer;
}

QString TaxBlockTitle(TaxBox box, int youngdo, int row)
{
    if (youngdo == 0)
        return kSupplier;
    if (youngdo == 1)
        return kRecipient;
    // Both copies: the supplier's sheet first, then the recipient's.
    const int perCopy = box == TaxBox::MedoMesu ? 2 : 1;
    // Example: CBMedoMesu with youngdo 2 makes rows 0 and 1 the supplier's and rows 2 and 3 the
    // recipient's.
    return row < perCopy ? kSupplier : kRecipient;
}

void OpenTaxProfileQuery(SqlQuery &query, const Dealer &dealer)
{
    // The statement is parameterised by the dealer's association and shop numbers.
    query.reset();
    query.addSql(QStringLiteral("SELECT * FROM TBL_JH_ShopInfo WHERE GovNo = :GovNo AND ShopNo = :ShopNo"));
    query.bind(QStringLiteral("GovNo"), dealer.govNo);
    query.bind(QStringLiteral("ShopNo"), dealer.shopNo);
    query.open();
}

void FillTaxSupplier(Report &report, const TaxInputs &in, const Dealer &dealer)
{
    const DocumentRecord &p = in.profile;
    put(report, QStringLiteral("WorkNo"), DefaultText(dealer.workNo));
    put(report, QStringLiteral("ShopName"), DefaultText(dealer.shopName));
    put(report, QStringLiteral("TopName"), DefaultText(dealer.topName));
    put(report, QStringLiteral("ShopAddr"),
        DefaultText(p.value(QStringLiteral("ZipAddr")) + QLatin1Char(' ') + p.value(QStringLiteral("Addr"))));
    put(report, QStringLiteral("BusiType"), DefaultText(p.value(QStringLiteral("BusiType"))));
    put(report, QStringLiteral("BusiItem"), DefaultText(p.value(QStringLiteral("BusiItem"))));
    // SaleDay is shown as six characters starting at index 2, the YYMMDD of a YYYYMMDD value.
    if (in.recordMode)
        put(report, QStringLiteral("SaleDay"),
            DefaultText(in.record.value(QStringLiteral("SaleDay")).mid(2, 6)));
}

namespace {

void clearLines(Report &report)
{
    for (int i = 1; i <= 3; ++i)
        for (const char *stem : {"Day", "Item", "Amt", "Tax"})
            put(report, QLatin1String(stem) + QString::number(i), QString());
}

void clearTotals(Report &report)
{
    for (const char *name : {"Sup", "Tax", "TotalAmt", "BlankCnt"})
        put(report, QLatin1String(name), QString());
}

void fillInvoice(Report &report, const TaxInputs &in, TaxInvoiceKind kind, const Dealer &dealer)
{
    const DocumentRecord &r = in.record;
    // Clearing first keeps a row from showing text left by the previous one.
    clearLines(report);
    clearTotals(report);
    const bool seller = kind == TaxInvoiceKind::Seller;
    // A seller block of a deal that is not brokerage stays empty, with its recipient fields
    // cleared too.
    if (seller && !brokerage(r)) {
        for (const char *name : {"eName", "eAddr", "eJumin"})
            put(report, QLatin1String(name), QString());
        return;
    }
    const qint64 sale = ReceiptSaleAmount(r.value(QStringLiteral("SaleAmt")), in.typedSaleAmount, dealer);
    const QList<TaxPart> parts = TaxInvoiceParts(kind, r, in.profile, sale, dealer);
    // Characters 5 to 8 of a YYYYMMDD SaleDay, its MMDD.
    const QString day = r.value(QStringLiteral("SaleDay")).mid(4, 4);
    const QString car = QLatin1Char('(') + r.value(QStringLiteral("OldCarNo")) + QLatin1Char('/') +
                        r.value(QStringLiteral("JesiModelName")) + QLatin1Char(')');
    qint64 supply = 0, vat = 0;
    int line = 0;
    for (const TaxPart &part : parts) {
        // Parts with no positive supply are skipped, so the lines are numbered without gaps; there
        // are at most three parts, which fit Day1 to Day3.
        if (part.split.supply <= 0)
            continue;
        const QString n = QString::number(++line);
        put(report, QStringLiteral("Day") + n, DefaultText(day));
        put(report, QStringLiteral("Item") + n, DefaultText(part.word + car));
        put(report, QStringLiteral("Amt") + n, AmountText(part.split.supply));
        put(report, QStringLiteral("Tax") + n, AmountText(part.split.vat));
        supply += part.split.supply;
        vat += part.split.vat;
    }
    if (line > 0) {
        put(report, QStringLiteral("Sup"), QString::number(supply));
        put(report, QStringLiteral("Tax"), QString::number(vat));
        put(report, QStringLiteral("TotalAmt"), AmountText(supply + vat));
        // Example: a supply of 1234567 has 7 digits, so BlankCnt is 3. Sup and Tax are set as
        // plain digits, not formatted amounts.
        put(report, QStringLiteral("BlankCnt"), QString::number(10 - QString::number(supply).size()));
    }
    const char *name = seller ? "SaleName" : "BuyName";
    const char *addr = seller ? "SaleAddr" : "BuyAddr";
    const char *jumin = seller ? "SaleJumin" : "BuyJumin";
    put(report, QStringLiteral("eName"), DefaultText(r.value(QLatin1String(name))));
    put(report, QStringLiteral("eAddr"), DefaultText(r.value(QLatin1String(addr))));
    put(report, QStringLiteral("eJumin"), JuminText(r.value(QLatin1String(jumin))));
}

} // namespace

void FillTaxBlock(Report &report, const TaxInputs &in, TaxBox box, int row, const Dealer &dealer)
{
    // The typed edits come after the invoice fill so that any non-empty edit overrides the
    // record's text; empty ones leave it.
    if (in.recordMode)
        fillInvoice(report, in, TaxBlockInvoice(box, row), dealer);
    const std::pair<const char *, const QString *> typed[] = {{"eUp", &in.eUp},
                                                              {"eJong", &in.eJong},
                                                              {"eName", &in.eName},
                                                              {"eJumin", &in.eJumin},
                                                              {"eShopName", &in.eShopName}};
    for (const auto &[name, text] : typed)
        if (!text->isEmpty())
            put(report, QLatin1String(name), DefaultText(*text));
    put(report, QStringLiteral("TaxTitle"), TaxBlockTitle(box, in.youngdo, row));
}

void PrepareTaxOutput(Report &report, const TaxInputs &in, TaxBox box, const Dealer &dealer)
{
    report.setRowCount(TaxBlockCount(box, in.youngdo));
    // in, box and dealer are captured by value, so the callback does not depend on the caller's
    // objects living on.
    report.setRowCallback([in, box, dealer](Report &r, int row) { FillTaxBlock(r, in, box, row, dealer); });
}
