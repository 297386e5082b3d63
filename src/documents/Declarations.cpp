/*
 * Fills the declaration and power-of-attorney reports of a deal from a car record. A fixed table
 * ties each printing-window box to its report, its title and whether it reads the second record;
 * lookups by box go through that table, and an unknown box gets empty results. FillDeclaration
 * picks one fill routine per box. Most routines walk the record's fields with FieldLoop, format
 * them by name (ID numbers, dates, amounts) and copy some values into numbered twin objects. The
 * window inputs (agent, purchase choice, typed sale amount) and the dealer's association code
 * decide the parts that differ between associations.
 */
#include "documents/Declarations.h"

#include "data/Dealer.h"
#include "documents/DocumentRules.h"
#include "platform/Cipher.h"
#include "report/Report.h"

#include <QHash>
#include <optional>

namespace {

struct Declaration
{
    const char *box;
    const char *report;
    const char *title;
    bool secondRecord;
};

// The table's order is the order DeclarationBoxes returns and so the print run's order. Only
// CBGoodUse and CBJesiSingo read the second record.
const Declaration kDeclarations[] = {
    {"CBCharge1", "RepCharge1", "신고사항위임장", false},
    {"CBDCAreaTax", "RepDCAreaTax", "지방세감면신청서", false},
    {"CBGoodUse", "RepGoodUse", "상품용확인서", true},
    {"CBCharge2", "RepCharge2", "세무위임장", false},
    {"CBMedo", "RepMedo", "매도신고서", false},
    {"CBPeJaWon", "RepPeJaWon", "폐자원,매입공제신청서", false},
    {"CBGongDong", "RepGongDong", "공동명의신청서", false},
    {"CBChecKwon", "RepChecKwon", "채권매매위임장", false},
    {"CBJesiSingo", "RepJesiSingo", "제시신고서", true},
    {"CBAlSun", "RepAlSun", "알선위탁서", false},
};

// A linear search by exact box name; an unknown box gives nullptr, which each public lookup turns
// into an empty string or false.
const Declaration *find(const QString &box)
{
    for (const Declaration &d : kDeclarations)
        if (box == QLatin1String(d.box))
            return &d;
    return nullptr;
}

// Report object names are matched without regard to case, so "saleday" also counts as "SaleDay".
bool is(const QString &name, const char *other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// Sets the text of an object the form has; a form without it is left as it is.
void put(Report &report, const QString &name, const QString &text)
{
    if (ReportObject *object = report.findObject(name))
        object->setText(text);
}

void put(Report &report, const char *name, const QString &text)
{
    put(report, QLatin1String(name), text);
}

// The value into the object of the column and its twins (the name plus "1", "2", ...).
void putTwins(Report &report, ReportObject &object, const QString &name, const QString &text, int twins)
{
    // twins is how many numbered copies get the text: 1 fills only name1, 2 fills name1 and name2.
    // A missing twin is skipped by put.
    object.setText(text);
    for (int i = 1; i <= twins; ++i)
        put(report, name + QString::number(i), text);
}

QString dashed(const QString &day)
{
    return DateText(day, QStringLiteral("-"), QStringLiteral("-"), QString());
}

QString spaced(const QString &day)
{
    return DateText(day, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral(" 일"));
}

QString close(const QString &day)
{
    return DateText(day, QStringLiteral(" 년"), QStringLiteral(" 월"), QStringLiteral(" 일"));
}

QString today(const DeclarationInputs &in)
{
    return TodayText(in.today);
}

// The associations for which a typed sale amount can replace the recorded one.
bool typedAssociation(const Dealer &dealer)
{
    return GovIs(dealer, {"31", "10", "11", "99"});
}

// The typed sale-amount rule: the edit's amount unless it reads "0", then the record's.
QString typedSaleAmount(const QString &recorded, const DeclarationInputs &in)
{
    return AmountText(TypedSaleAmountSet(in.typedText) ? in.typedValue : recorded);
}

QString saleAmount(const QString &recorded, const DeclarationInputs &in, const Dealer &dealer)
{
    return typedAssociation(dealer) ? typedSaleAmount(recorded, in) : AmountText(recorded);
}

// The birth-date rule on a stored number, by the customer kind column of the record.
QString birthDate(const QString &stored, const DocumentRecord &record, const char *kindColumn)
{
    // The stored value is trimmed and decrypted before the birth-date rule reads it. The kind
    // column is passed so that the rule can tell customer kinds apart.
    return CustomerBirthDate(DecryptText(stored.trimmed()), record.value(QLatin1String(kindColumn)));
}

// --- the fills ---

void fillCharge(Report &report, const DocumentRecord &record, const DeclarationInputs &in)
{
    // TopJuminNo is tested before the general "Jumin" branch, so the agent's number is not
    // replaced by the record's formatted number. For TopName, TopJuminNo and ShopAddr with no
    // agent, the form keeps its own text.
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        // Without an agent the attorney part stays blank.
        if (is(name, "TopName")) {
            if (in.agent)
                o.setText(DefaultText(in.agentName));
        } else if (is(name, "TopJuminNo")) {
            if (in.agent)
                o.setText(DefaultText(in.agentJumin));
        } else if (name.contains(QStringLiteral("Jumin"))) {
            o.setText(JuminText(value));
        } else if (is(name, "ShopAddr")) {
            if (in.agent)
                o.setText(DefaultText(in.agentAddr));
        } else {
            o.setText(DefaultText(value));
        }
    });
    put(report, "NowDate", today(in));
}

void fillDCAreaTax(Report &report, const DocumentRecord &record, const DeclarationInputs &in,
                   const Dealer &dealer)
{
    // Association 14 gets "cc" after the displacement, a DeriName filled from the agent edit, and
    // no dealer part.
    const bool daejeon = dealer.govNo == QLatin1String("14");
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (name.contains(QStringLiteral("Jumin")))
            o.setText(JuminText(value));
        else if (is(name, "BuyName") || is(name, "BuyAddr"))
            putTwins(report, o, o.name(), DefaultText(value), 1);
        else if (daejeon && is(name, "Numcc"))
            o.setText(AmountText(value) + QStringLiteral("cc"));
        else
            o.setText(DefaultText(value));
    });
    put(report, "NowDate", today(in));
    if (daejeon) {
        // The agent edit is printed whenever it holds a name, ticked or not.
        if (!in.agentName.isEmpty())
            put(report, "DeriName", DefaultText(in.agentName));
        return;
    }
    // The dealer's part only for a purchase by the dealer.
    const bool purchase = in.ptnShown && in.ptnIndex == 0;
    // These run after the loop and override what it wrote to ShopName: a purchase (purchase record
    // shown and item 0) gets the dealer's name, "V" and work number, and any other case clears all
    // three.
    put(report, "ShopName", purchase ? DefaultText(dealer.shopName) : QString());
    put(report, "ChkMeip", purchase ? QStringLiteral("V") : QString());
    put(report, "WorkNo", purchase ? DefaultText(dealer.workNo) : QString());
}

void fillGoodUse(Report &report, const DocumentRecord &record, const DeclarationInputs &in)
{
    FieldLoop(report, record, [](ReportObject &o, const QString &name, const QString &value) {
        o.setText(name.contains(QStringLiteral("Jumin")) ? JuminText(value) : DefaultText(value));
    });
    put(report, "NowDate", today(in));
}

void fillMedo(Report &report, const DocumentRecord &record, const DeclarationInputs &in, const Dealer &dealer)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "SaleDay")) {
            // The same SaleDay value goes out twice: dashed in the object itself and in the
            // year/month/day wording in SaleDay1.
            o.setText(dashed(value));
            put(report, "SaleDay1", close(value));
        } else if (is(name, "TopName")) {
            putTwins(report, o, o.name(), value, 1);
        } else if (name.contains(QStringLiteral("SaleJumin"))) {
            // The "SaleJumin" test comes before the "BuyJumin" one, and each side's birth date
            // uses that side's own customer-kind column.
            o.setText(birthDate(value, record, "SaleCustomerGbn"));
        } else if (name.contains(QStringLiteral("BuyJumin"))) {
            o.setText(birthDate(value, record, "BuyCustomerGbn"));
        } else if (is(name, "ShopAddr") || is(name, "ShopName") || is(name, "PermitNo")) {
            putTwins(report, o, o.name(), value, 1);
        } else if (is(name, "SaleAmt")) {
            o.setText(saleAmount(value, in, dealer));
        } else {
            o.setText(DefaultText(value));
        }
    });
    // The sale kind: brokerage unless the dealer sells a car it bought.
    ReportObject *meme = report.findObject(QStringLiteral("CBMeme"));
    ReportObject *alSun = report.findObject(QStringLiteral("CBAlSun"));
    if (meme && alSun) {
        // In this form, item 0 of the purchase choice, or no choice shown, counts as brokerage.
        // Shown with item 1, it checks CBMeme and clears CBAlSun. Both marks are set only when the
        // form has both.
        const bool brokerage = !in.ptnShown || in.ptnIndex == 0;
        meme->setChecked(!brokerage);
        alSun->setChecked(brokerage);
    }
}

void fillPeJaWon(Report &report, const DocumentRecord &record, const DeclarationInputs &in,
                 const Dealer &dealer)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "SaleDay"))
            o.setText(close(value));
        else if (is(name, "ShopName"))
            putTwins(report, o, o.name(), value, 1);
        else if (name.contains(QStringLiteral("Jumin")))
            o.setText(JuminText(value));
        else if (is(name, "SaleAmt"))
            putTwins(report, o, o.name(), saleAmount(value, in, dealer), 1);
        else
            o.setText(DefaultText(value));
    });
    put(report, "Area", DefaultText(dealer.area));
    put(report, "Tax", InputTaxText(record, in, dealer));
}

void fillGongDong(Report &report, const DocumentRecord &record, const DeclarationInputs &in)
{
    // This form gets only these three columns, raw and without the field loop; every other object
    // keeps the form's own text.
    for (const char *name : {"OldCarNo", "JesiModelName", "FrameNo"})
        put(report, name, record.value(QLatin1String(name)));
    put(report, "NowDate", today(in));
}

void fillChecKwon(Report &report, const DocumentRecord &record, const DeclarationInputs &in)
{
    // The applicant who mandates the bond purchase is the buyer.
    put(report, "CorporateNo", DecryptText(record.value(QStringLiteral("BuyJumin"))));
    const QString buyer = DefaultText(record.value(QStringLiteral("BuyName")));
    put(report, "ShopName", buyer);
    put(report, "ShopName1", buyer);
    put(report, "NowDate", today(in));
}

void fillJesiSingo(Report &report, const DocumentRecord &record)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "ShowDay")) {
            o.setText(dashed(value));
            put(report, "ShowDay1", spaced(value));
        } else if (name.contains(QStringLiteral("Jumin"))) {
            // Every ID number on this form is formatted using the seller's customer kind. ShopName
            // also fills ShopName1 and ShopName2.
            o.setText(birthDate(value, record, "SaleCustomerGbn"));
        } else if (is(name, "ShopAddr") || is(name, "PermitNo")) {
            putTwins(report, o, o.name(), value, 1);
        } else if (is(name, "ShopName")) {
            putTwins(report, o, o.name(), value, 2);
        } else if (is(name, "ShowAmt")) {
            o.setText(AmountText(value));
        } else {
            o.setText(DefaultText(value));
        }
    });
    // The mark of the presentation kind: brokerage for a customer's car, else a sale.
    const bool customer = record.value(QStringLiteral("SaleGbn")) == QStringLiteral("고객");
    if (ReportObject *o = report.findObject(QStringLiteral("Alsun")))
        o->setVisible(customer);
    if (ReportObject *o = report.findObject(QStringLiteral("Meme")))
        o->setVisible(!customer);
}

void fillAlSun(Report &report, const DocumentRecord &record)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "ShowDay")) {
            o.setText(dashed(value));
            put(report, "ShowDay1", spaced(value));
        } else if (is(name, "FirstDay")) {
            o.setText(dashed(value));
        } else if (is(name, "CheckDay")) {
            // The inspection period as the display card prints it.
            o.setText(PlainPeriodText(value));
        } else if (is(name, "ShopName") || is(name, "SaleName") || is(name, "SaleAddr")) {
            putTwins(report, o, o.name(), value, 1);
        } else if (is(name, "SaleJumin")) {
            putTwins(report, o, o.name(), JuminText(value), 1);
        } else if (name.contains(QStringLiteral("Jumin"))) {
            o.setText(JuminText(value));
        } else if (is(name, "ShowAmt")) {
            o.setText(AmountText(value) + QStringLiteral(" 원"));
        } else {
            o.setText(DefaultText(value));
        }
    });
}

} // namespace

const QStringList &DeclarationBoxes()
{
    static const QStringList boxes = [] {
        QStringList list;
        for (const Declaration &d : kDeclarations)
            list.append(QLatin1String(d.box));
        return list;
    }();
    return boxes;
}

QString DeclarationReportName(const QString &box, const Dealer &dealer)
{
    // Association 14 prints its own local-tax form. This is checked before the table, which holds
    // only the common report name.
    if (box == QLatin1String("CBDCAreaTax") && dealer.govNo == QLatin1String("14"))
        return QStringLiteral("RepDCAreaTax_DJ");
    const Declaration *d = find(box);
    return d ? QLatin1String(d->report) : QString();
}

QString DeclarationTitle(const QString &box)
{
    const Declaration *d = find(box);
    return d ? QString::fromUtf8(d->title) : QString();
}

bool DeclarationReadsSecondRecord(const QString &box)
{
    const Declaration *d = find(box);
    return d && d->secondRecord;
}

void FillDeclaration(const QString &box, Report &report, const DocumentRecord &record,
                     const DeclarationInputs &in, const Dealer &dealer)
{
    // Applies to every box, including one that matches no fill below and so is left with only this
    // call.
    PrintBracketsAsWritten(report);
    if (box == QLatin1String("CBCharge1") || box == QLatin1String("CBCharge2"))
        fillCharge(report, record, in);
    else if (box == QLatin1String("CBDCAreaTax"))
        fillDCAreaTax(report, record, in, dealer);
    else if (box == QLatin1String("CBGoodUse"))
        fillGoodUse(report, record, in);
    else if (box == QLatin1String("CBMedo"))
        fillMedo(report, record, in, dealer);
    else if (box == QLatin1String("CBPeJaWon"))
        fillPeJaWon(report, record, in, dealer);
    else if (box == QLatin1String("CBGongDong"))
        fillGongDong(report, record, in);
    else if (box == QLatin1String("CBChecKwon"))
        fillChecKwon(report, record, in);
    else if (box == QLatin1String("CBJesiSingo"))
        fillJesiSingo(report, record);
    else if (box == QLatin1String("CBAlSun"))
        fillAlSun(report, record);
}

void PrepareBlankDeclaration(const QString &box, Report &report)
{
    if (box != QLatin1String("CBJesiSingo"))
        return;
    // Both presentation marks are hidden so that a blank form shows neither kind.
    for (const char *name : {"Meme", "Alsun"})
        if (ReportObject *o = report.findObject(QLatin1String(name)))
            o->setVisible(false);
}

QString InputTaxText(const DocumentRecord &record, const DeclarationInputs &in, const Dealer &dealer)
{
    const QString recorded = record.value(QStringLiteral("SaleAmt"));
    // Association 31 tests the typed amount, the others the record's.
    const qint64 tested =
        dealer.govNo == QLatin1String("31") ? AmountValue(in.typedValue) : AmountValue(recorded);
    if (tested <= 0)
        return QString();
    // After the test, the amount that is taxed comes from the typed edit only for a typed
    // association whose edit is set; in all other cases it comes from the record.
    const qint64 amount = typedAssociation(dealer) && TypedSaleAmountSet(in.typedText)
                              ? AmountValue(in.typedValue)
                              : AmountValue(recorded);
    // The VAT in a tax-inclusive amount, a / 11, to the nearest won (elevenths have no exact half).
    const bool negative = amount < 0;
    const qint64 magnitude = negative ? -amount : amount;
    qint64 tax = magnitude / 11;
    // A remainder above 5 rounds up, and the magnitude is rounded so that negative amounts mirror
    // positive ones. For example, 1,000,005 gives 90,909 with remainder 6, so 90,910; -16 gives -1
    // (remainder 5) and -17 gives -2.
    if ((magnitude % 11) * 2 > 11)
        ++tax;
    return AmountText(negative ? -tax : tax);
}
