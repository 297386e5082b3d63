/*
 * Computes the derived figures of a sales-management ledger row in two forms. DetailFigures
 * returns whole-won numbers for the entry detail's edits, SheetFigures returns printed texts for
 * the three settlement sheets, and SheetColumnText formats plain query columns. Both figure
 * functions first split the seven cost items by whether their evidence is the tax-invoice kind.
 * They then branch on the deal kind and on the purchase and selling staff flags. Parsing is
 * tolerant: text that is not a plain number counts 0 instead of failing, and no function keeps
 * state, so calls may come in any order.
 */
#include "sales/SaleMgFigures.h"

#include "report/ReportText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

// Order must match the costs array in DetailValues; SheetFigures reads the columns <name>Amt and
// <name>Gbn for each name, so these spellings are the column prefixes as they stand.
const std::array<const char *, CostItemCount> CostItemNames = {"CarRepair", "CarCheck", "Insure", "Refuel",
                                                               "Market",    "Finace",   "Other"};

namespace {
// Compared exactly; every other evidence value, empty included, goes to the non-invoice total.
const QString TaxInvoice = QStringLiteral("세금계산서");

qint64 wholeNumber(const QString &text)
{
    // Accepts an optional sign and 1 to 18 digits, which always fits qint64; "1,000", "12.5", a
    // 19-digit number or empty text all give 0.
    static const QRegularExpression whole(QStringLiteral("^[-+]?[0-9]{1,18}$"));
    const QString t = text.trimmed();
    return whole.match(t).hasMatch() ? t.toLongLong() : 0;
}

double floatValue(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// Rounds half away from zero with llround and groups with commas: 1234567.5 prints "1,234,568",
// -1234.4 prints "-1,234".
QString grouped(double value)
{
    return QLocale(QLocale::English).toString(std::llround(value));
}

// "#,##0": whole won with separators.
QString won0(double value)
{
    return grouped(value);
}

// "#,##": as "#,##0", but 0 prints empty.
QString wonHash(double value)
{
    // Tests the rounded value, so 0.4 prints empty as well as 0.
    return std::llround(value) == 0 ? QString() : grouped(value);
}

// An exact half goes to the even neighbour.
double roundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode; under the default
    // round-to-nearest mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

bool isAmountName(const QString &name)
{
    // Substring test, so CarOwnerTax, ShopCommi and SaleAmt all count as amounts.
    return name.contains(QLatin1String("Amt")) || name.contains(QLatin1String("Commi")) ||
           name.contains(QLatin1String("Km")) || name.contains(QLatin1String("Tax"));
}
} // namespace

qint64 WonValue(const QString &text)
{
    QString t = text;
    // Commas must go before wholeNumber, whose pattern rejects them: "12,345" gives 12345.
    t.remove(QLatin1Char(','));
    return wholeNumber(t);
}

// Worked: 110 gives 115/11 = 10; 16 gives 21/11 = 1; -115 gives -120/11 = -10, since integer
// division truncates toward zero.
qint64 ContainedVat(qint64 amount)
{
    // amount / 11 to the nearest won; 11 is odd, so the quotient never ends in exactly one half.
    return (amount + (amount >= 0 ? 5 : -5)) / 11;
}

QHash<QString, qint64> DetailFigures(const DetailValues &v)
{
    QHash<QString, qint64> out;
    qint64 taxAmt = 0;
    qint64 otherTaxAmt = 0;
    for (const CostItem &cost : v.costs) {
        if (cost.evidence == TaxInvoice)
            taxAmt += cost.amount;
        else
            otherTaxAmt += cost.amount;
    }
    const qint64 amtTot = taxAmt + otherTaxAmt;
    // A missing stored SaleTax counts 0 here, so the default DiAmt is the whole MeipTax.
    const qint64 storedSaleTax = v.storedSaleTax.value_or(0);
    out.insert(QStringLiteral("DiAmt"), v.meipTax - storedSaleTax);
    out.insert(QStringLiteral("TaxAmt"), taxAmt);
    out.insert(QStringLiteral("OtherTaxAmt"), otherTaxAmt);
    out.insert(QStringLiteral("AmtTot"), amtTot);
    // The purchase book gets only the four base figures; none of the deal-kind branches below
    // apply.
    if (v.purchaseBook)
        return out;

    const qint64 fees = v.shopParkAmt + v.shopCommi + v.custRegiAmt;
    // The selling employee's commission net of both of his taxes.
    const qint64 empTot = v.saleEmpCommi - v.saleEmpTax - v.saleEmpWHTax;
    if (v.saleGbn == QStringLiteral("알선위탁")) {
        // Brokered deal: the VAT is the part contained in both commissions together, and the cost
        // total moves from the two tax boxes into InOutAmt.
        const qint64 saleTax = ContainedVat(v.saleCommi + v.buyCommi);
        const qint64 diAmt = v.meipTax - saleTax;
        out.insert(QStringLiteral("SaleTax"), saleTax);
        out.insert(QStringLiteral("DiAmt"), diAmt);
        out.insert(QStringLiteral("TaxAmt"), 0);
        out.insert(QStringLiteral("OtherTaxAmt"), 0);
        out.insert(QStringLiteral("InOutAmt"), amtTot);
        qint64 profits = v.saleCommi + v.buyCommi + diAmt;
        // Without a selling employee his commission is not deducted and SaleEmpTot keeps its query
        // value; with one, SaleEmpTot is set only for a non-zero commission.
        if (!v.noSaleEmp) {
            profits -= v.saleEmpCommi;
            if (v.saleEmpCommi != 0)
                out.insert(QStringLiteral("SaleEmpTot"), empTot);
        }
        out.insert(QStringLiteral("Profits"), profits);
        // Set whenever a stored SaleTax exists, even one of 0, unlike the dealt case below, which
        // needs a non-zero value.
        if (v.storedSaleTax)
            out.insert(QStringLiteral("SaleInOutTot"), profits + fees - amtTot - v.meipRegiAmt);
        return out;
    }
    // Any other deal kind keeps the base figures only.
    if (v.saleGbn != QStringLiteral("매매"))
        return out;

    // Dealt: both VATs are recomputed from the amounts; meipAmt 11000 and saleAmt 22000 give
    // MeipTax 1000, SaleTax 2000 and DiAmt -1000.
    const qint64 meipTax = ContainedVat(v.meipAmt);
    const qint64 saleTax = ContainedVat(v.saleAmt);
    const qint64 diAmt = meipTax - saleTax;
    out.insert(QStringLiteral("MeipTax"), meipTax);
    out.insert(QStringLiteral("SaleTax"), saleTax);
    out.insert(QStringLiteral("DiAmt"), diAmt);
    qint64 profits = 0;
    qint64 inOutAmt = 0;
    // Sets the owner's share only for a non-zero owner commission; commission 100000, park 10000,
    // shop commission 20000 and taxes 3000 and 2000 give ShopInAmt 30000 and CarOwnerTot 65000.
    const auto ownerShare = [&] {
        if (v.carOwnerCommi == 0)
            return;
        const qint64 shopIn = v.shopParkAmt + v.shopCommi;
        out.insert(QStringLiteral("ShopInAmt"), shopIn);
        out.insert(QStringLiteral("CarOwnerTot"), v.carOwnerCommi - shopIn - v.carOwnerTax - v.carOwnerWHTax);
    };
    // Both employees present: profits and inOutAmt stay 0, so SaleInOutTot below reduces to DiAmt
    // plus fees minus MeipRegiAmt.
    if (!v.noMeipEmp && !v.noSaleEmp) {
        ownerShare();
        out.insert(QStringLiteral("SaleEmpTot"), empTot);
    } else if (v.noMeipEmp && v.noSaleEmp) {
        out.insert(QStringLiteral("TaxAmt"), 0);
        out.insert(QStringLiteral("OtherTaxAmt"), 0);
        inOutAmt = amtTot;
        profits = v.saleAmt - v.meipAmt;
        out.insert(QStringLiteral("InOutAmt"), inOutAmt);
        out.insert(QStringLiteral("Profits"), profits);
    } else if (v.noMeipEmp) {
        out.insert(QStringLiteral("TaxAmt"), 0);
        out.insert(QStringLiteral("OtherTaxAmt"), 0);
        profits = v.carOwnerAmt - v.meipAmt;
        inOutAmt = amtTot;
        out.insert(QStringLiteral("Profits"), profits);
        out.insert(QStringLiteral("InOutAmt"), inOutAmt);
        out.insert(QStringLiteral("SaleEmpTot"), empTot);
    } else {
        ownerShare();
    }
    // An empty stored SaleTax became 0 above, so empty and 0 both skip this total.
    if (storedSaleTax != 0)
        out.insert(QStringLiteral("SaleInOutTot"), diAmt + profits + fees - inOutAmt - v.meipRegiAmt);
    return out;
}

QString SheetColumnText(const QString &column, const QString &value)
{
    if (isAmountName(column)) {
        // A column that counts as an amount but also carries Gbn is an evidence kind and prints as
        // text.
        if (column.contains(QLatin1String("Gbn")))
            return ReportText(value);
        const qint64 n = wholeNumber(value);
        // Zero, negatives and unparsable text all print empty.
        return n < 1 ? QString() : won0(double(n));
    }
    if (column.contains(QLatin1String("Day"))) {
        // The first eight characters are read as YYYYMMDD and dashes inserted; anything past the
        // eighth character is dropped.
        const QString d = value.left(8);
        return d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
    }
    return ReportText(value);
}

QHash<QString, QString> SheetFigures(SettlementSheet sheet, const QHash<QString, QString> &row)
{
    QHash<QString, QString> out;
    // Sheet columns are read as doubles for the sums, while the cost items and the stored taxes go
    // through wholeNumber.
    const auto f = [&row](const char *name) { return floatValue(row.value(QLatin1String(name))); };
    const auto text = [&row](const char *name) { return row.value(QLatin1String(name)); };

    qint64 taxAmt = 0;
    qint64 otherTaxAmt = 0;
    // Same split as DetailFigures, over the row's <name>Amt and <name>Gbn columns.
    for (const char *item : CostItemNames) {
        const QString name = QLatin1String(item);
        const qint64 amount = wholeNumber(row.value(name + QLatin1String("Amt")));
        if (row.value(name + QLatin1String("Gbn")) == TaxInvoice)
            taxAmt += amount;
        else
            otherTaxAmt += amount;
    }
    const qint64 costTotal = taxAmt + otherTaxAmt;

    const QString meipYN = text("MeipEmpYN");
    const QString saleYN = text("SaleEmpYN");
    // Only the exact deal kind 매매 counts as dealt; every other kind takes the brokered path on the
    // Shop sheet.
    const bool dealt = text("SaleGbn") == QStringLiteral("매매");
    const double shopInAmt = f("ShopParkAmt") + f("ShopCommi");
    const double carOwnerTot = f("CarOwnerCommi") - shopInAmt - f("CarOwnerTax") - f("CarOwnerWHTax");
    const double saleEmpTot = f("SaleEmpCommi") - f("SaleEmpTax") - f("SaleEmpWHTax");
    // Both helpers only insert; each branch picks which of them replace the blanks set at the
    // start of a sheet.
    const auto ownerObjects = [&] {
        out.insert(QStringLiteral("ShopInAmt"), won0(shopInAmt));
        out.insert(QStringLiteral("CarOwnerTot"), wonHash(carOwnerTot));
        out.insert(QStringLiteral("TaxAmt"), won0(double(taxAmt)));
        out.insert(QStringLiteral("OtherTaxAmt"), won0(double(otherTaxAmt)));
    };
    const auto empObject = [&] { out.insert(QStringLiteral("SaleEmpTot"), won0(saleEmpTot)); };
    // A zero cost total prints empty rather than 0.
    const QString amtTot = costTotal != 0 ? won0(double(costTotal)) : QString();

    switch (sheet) {
    case SettlementSheet::Shop: {
        // Blanked first so that objects a branch does not compute print empty instead of their
        // column text.
        for (const char *name :
             {"TaxAmt", "OtherTaxAmt", "ShopInAmt", "CarOwnerTot", "SaleEmpTot", "InOutAmt", "Profits"})
            out.insert(QLatin1String(name), QString());
        out.insert(QStringLiteral("AmtTot"), amtTot);
        out.insert(QStringLiteral("MeipEmpYN"),
                   meipYN == QLatin1String("N") ? QStringLiteral("없슴") : QString());
        out.insert(QStringLiteral("SaleEmpYN"),
                   saleYN == QLatin1String("N") ? QStringLiteral("없슴") : QString());
        double profits = 0;
        double inOutAmt = 0;
        if (!dealt) {
            // Brokered: contained VAT of both commissions, e.g. 55000 gives exactly 5000; only
            // fractional inputs can land on a half, which then goes to the even won.
            const double saleTax = roundHalfEven((f("SaleCommi") + f("BuyCommi")) * 10 / 110);
            out.insert(QStringLiteral("SaleTax"), won0(saleTax));
            const double diAmt = f("MeipTax") - saleTax;
            out.insert(QStringLiteral("DiAmt"), won0(diAmt));
            inOutAmt = double(costTotal);
            out.insert(QStringLiteral("InOutAmt"), won0(inOutAmt));
            profits = f("SaleCommi") + f("BuyCommi") + diAmt;
            // The selling employee's commission is deducted only when the marker is exactly Y.
            if (saleYN == QLatin1String("Y")) {
                profits -= f("SaleEmpCommi");
                empObject();
            }
            out.insert(QStringLiteral("Profits"), won0(profits));
            out.insert(QStringLiteral("SaleInOutTot"), won0(f("ShopParkAmt") + profits + f("ShopCommi") +
                                                            f("CustRegiAmt") - inOutAmt - f("MeipRegiAmt")));
            break;
        }
        // Dealt: the stored MeipTax and SaleTax columns are used as whole numbers, not recomputed
        // from the amounts as DetailFigures does.
        const double diAmt = double(wholeNumber(text("MeipTax")) - wholeNumber(text("SaleTax")));
        out.insert(QStringLiteral("DiAmt"), won0(diAmt));
        const bool meipY = meipYN == QLatin1String("Y");
        const bool saleY = saleYN == QLatin1String("Y");
        // A marker pair that matches no branch, such as both empty, sets only DiAmt and
        // SaleInOutTot, with profits and inOutAmt at 0.
        if (meipY && saleY) {
            ownerObjects();
            empObject();
        } else if (meipYN == QLatin1String("N") && saleYN == QLatin1String("N")) {
            profits = f("SaleAmt") - f("MeipAmt");
            inOutAmt = double(costTotal);
            out.insert(QStringLiteral("Profits"), won0(profits));
            out.insert(QStringLiteral("InOutAmt"), won0(inOutAmt));
        } else if (!meipY && saleY) {
            profits = f("CarOwnerAmt") - f("MeipAmt");
            inOutAmt = double(costTotal);
            out.insert(QStringLiteral("Profits"), won0(profits));
            out.insert(QStringLiteral("InOutAmt"), won0(inOutAmt));
            empObject();
        } else if (meipY && !saleY) {
            ownerObjects();
        }
        // Set for every dealt marker case; where profits and inOutAmt stayed 0 the total is fees
        // plus DiAmt minus MeipRegiAmt.
        out.insert(QStringLiteral("SaleInOutTot"),
                   won0(f("ShopParkAmt") + diAmt + profits - inOutAmt + f("ShopCommi") + f("CustRegiAmt") -
                        f("MeipRegiAmt")));
        break;
    }
    case SettlementSheet::Meip:
        out.insert(QStringLiteral("MeipEmpName_1"), ReportText(text("MeipEmpName")));
        for (const char *name : {"TaxAmt", "OtherTaxAmt", "ShopInAmt", "CarOwnerTot", "SaleEmpTot"})
            out.insert(QLatin1String(name), QString());
        out.insert(QStringLiteral("AmtTot"), amtTot);
        out.insert(QStringLiteral("MeipEmpYN"),
                   meipYN == QLatin1String("N") ? QStringLiteral("없음") : QString());
        out.insert(QStringLiteral("SaleEmpYN"),
                   saleYN == QLatin1String("N") ? QStringLiteral("없음") : QString());
        // The Meip sheet picks the owner and employee objects by the same marker cases as the Shop
        // sheet, without any profit figures.
        if (!dealt) {
            if (saleYN == QLatin1String("Y"))
                empObject();
        } else if (meipYN == QLatin1String("Y") && saleYN == QLatin1String("Y")) {
            ownerObjects();
            empObject();
        } else if (meipYN == QLatin1String("Y") && saleYN == QLatin1String("N")) {
            ownerObjects();
        } else if (meipYN == QLatin1String("N") && saleYN == QLatin1String("Y")) {
            empObject();
        }
        break;
    case SettlementSheet::Sale:
        // The Sale sheet gets its addressee lines, then only the employee total, which stays blank
        // unless the marker is Y.
        out.insert(QStringLiteral("SaleEmpName_1"), ReportText(text("SaleEmpName")));
        out.insert(QStringLiteral("SaleShopName_1"), ReportText(text("SaleShopName")));
        out.insert(QStringLiteral("SaleEmpTot"), QString());
        out.insert(QStringLiteral("AmtTot"), amtTot);
        if (saleYN == QLatin1String("Y"))
            empObject();
        break;
    }
    return out;
}
