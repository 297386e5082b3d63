/*
 * Fills the receipt reports. The buyer's and seller's receipts write each matching column into an
 * object and its right-hand twin, then the totals. The car receipt writes the record first, then
 * the dealer's names. Amounts print with thousands separators and "원", and totals print behind
 * "￦".
 */
#include "documents/Receipts.h"

#include "data/Dealer.h"
#include "documents/DocumentRules.h"
#include "platform/Cipher.h"
#include "report/Report.h"
#include "report/ReportText.h"

namespace {

bool is(const QString &name, const char *other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

void put(Report &report, const QString &name, const QString &text)
{
    if (ReportObject *object = report.findObject(name))
        object->setText(text);
}

// The text into the object and its twin of the right-hand copy.
void putPair(Report &report, const QString &name, const QString &text)
{
    put(report, name, text);
    // The twin is the name plus "1", e.g. SaleDay and SaleDay1; either one is skipped if the
    // template lacks it.
    put(report, name + QLatin1Char('1'), text);
}

QString won(qint64 amount)
{
    return AmountText(amount) + QStringLiteral("원");
}

QString dottedDate(const QString &day)
{
    return DateText(day, QStringLiteral("."), QStringLiteral("."), QString());
}

void putTotals(Report &report, qint64 total)
{
    for (const char *name : {"SumAmt", "SumAmt1", "TotalAmt", "TotalAmt1"})
        put(report, QLatin1String(name), ReceiptTotalText(total));
}

} // namespace

qint64 ReceiptSaleAmount(const QString &recordAmount, const TypedSaleAmount &typed, const Dealer &dealer)
{
    // Only associations 31, 10, 11 and 99 take the typed amount, and only while the edit does not
    // read "0". Example: association 10 with the edit "0" prints the record's SaleAmt.
    return GovIs(dealer, {"31", "10", "11", "99"}) && TypedSaleAmountSet(typed.text)
               ? AmountValue(typed.value)
               : AmountValue(recordAmount);
}

QString ReceiptTotalText(qint64 total)
{
    // A zero or negative total prints the sign alone.
    return total > 0 ? QStringLiteral("￦") + AmountText(total) : QStringLiteral("￦");
}

void FillReceiptMesu(Report &report, const DocumentRecord &record, const TypedSaleAmount &typed,
                     const Dealer &dealer)
{
    // The object argument is unused because putPair writes by name, which also fills the twin; the
    // repeated SaleAmt column writes the same text twice.
    FieldLoop(report, record, [&](ReportObject &, const QString &name, const QString &value) {
        if (is(name, "SaleDay"))
            putPair(report, name, dottedDate(value));
        else if (is(name, "SaleAmt"))
            putPair(report, name, won(ReceiptSaleAmount(value, typed, dealer)));
        else if (is(name, "RegiCommi"))
            putPair(report, name, won(AmountValue(value)));
        else
            putPair(report, name, DefaultText(value));
    });
    // The total of what the lines show.
    const qint64 total = ReceiptSaleAmount(record.value(QStringLiteral("SaleAmt")), typed, dealer) +
                         AmountValue(record.value(QStringLiteral("RegiCommi")));
    // Example: SaleAmt 10000000 and RegiCommi 300000 give "￦10,300,000" in all four total objects;
    // record.value reads the first SaleAmt.
    putTotals(report, total);
}

void FillReceiptMedo(Report &report, const DocumentRecord &record)
{
    FieldLoop(report, record, [&](ReportObject &, const QString &name, const QString &value) {
        if (is(name, "SaleDay"))
            putPair(report, name, dottedDate(value));
        else if (is(name, "SaleCommi"))
            putPair(report, name, won(AmountValue(value)));
        else
            putPair(report, name, DefaultText(value));
    });
    // The seller's total is the sale commission alone.
    putTotals(report, AmountValue(record.value(QStringLiteral("SaleCommi"))));
}

void FillBlankCarReceipt(Report &report, const Dealer &dealer)
{
    put(report, QStringLiteral("ShopName"),
        DefaultText(dealer.shopName + QStringLiteral("자동차매매상사 귀중")));
    put(report, QStringLiteral("GovName"), DefaultText(dealer.govName));
}

void FillCarReceipt(Report &report, const DocumentRecord &record, const Dealer &dealer)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "SaleDay")) {
            const QString day =
                DateText(value, QStringLiteral(" 년  "), QStringLiteral(" 월  "), QStringLiteral(" 일"));
            o.setText(day);
            put(report, QStringLiteral("SaleDay1"), day);
        } else if (name.contains(QStringLiteral("Jumin"))) {
            // Deciphered as stored, without trimming it first.
            o.setText(value.isEmpty() ? QString() : ReportText(DecryptText(value)));
        } else {
            o.setText(DefaultText(value));
        }
    });
    // Runs after the loop, so the dealer's ShopName with its suffix replaces the record's.
    FillBlankCarReceipt(report, dealer);
}
