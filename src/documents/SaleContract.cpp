/*
 * Decides whether a sale contract may print for a record, which report prints it, and fills that
 * report from the record, the window's inputs and the dealer. ContractRefusal is the gate,
 * ContractReportName picks the report, and ContractOutputBranch decides how it is printed: the
 * standard form once per copy, once as filled, or the association's overlay. Overlays are filled
 * by FillContractOverlay, whose differences come from the kOverlays row matching the report's
 * name. Standard forms are filled by FillContractForm, and PrepareContractCopies adds what their
 * copies share. Both fills pass a callback to FieldLoop that receives each object with its column
 * and record value, and then set the objects that depend on already filled text.
 */
#include "documents/SaleContract.h"

#include "data/Context.h"
#include "data/Dealer.h"
#include "documents/DocumentRules.h"
#include "report/Report.h"
#include "report/ReportText.h"

#include <QColor>

// ContractRefusal returns these messages. A refuses a buyer kind other than individual or
// corporate, B is used only in association 12 for such a kind from the cutoff day on, and C
// refuses a missing contract number.
const QString kContractMessageA =
    QStringLiteral("수출, 폐차, 반환, [미출력]으로 선택한 차량은 계약서 출력이 불가 합니다.!\r"
                   "계약서 인쇄를 원하시면 매수인 구분을 개인,법인으로 선택 하셔야합니다.");
const QString kContractMessageB =
    QStringLiteral("폐차, 반환, [미출력]으로 선택한 차량은 계약서 출력이 불가 합니다.!\r"
                   "계약서 인쇄를 원하시면 매수인 구분을 개인,법인으로 선택 하셔야합니다.");
const QString kContractMessageC = QStringLiteral("계약서 번호가 없는 차량은 계약서 출력이 불가 합니다.");

namespace {

// Picks associations 80, 14 and 99 by their contract-number flag. With on false it selects those
// without the feature, which are buyer-checked and printed as copies. With on true it selects
// those with it, which print on overlays, so no association falls in both groups.
bool conNoAssociation(const Dealer &dealer, bool on)
{
    return GovIs(dealer, {"80", "14", "99"}) && dealer.conNoYN == on;
}

ReportObject *find(Report &report, const char *name)
{
    return report.findObject(QLatin1String(name));
}

// A form that lacks the named object is skipped silently, so one helper serves forms with
// different object sets.
void put(Report &report, const char *name, const QString &text)
{
    if (ReportObject *o = find(report, name))
        o->setText(text);
}

void show(Report &report, const char *name, bool visible)
{
    if (ReportObject *o = find(report, name))
        o->setVisible(visible);
}

// Gives the object's current text, so it reflects any earlier fill, or an empty string when the
// object is absent.
QString textOf(Report &report, const char *name)
{
    const ReportObject *o = find(report, name);
    return o ? o->text() : QString();
}

bool is(const QString &column, const char *name)
{
    return column == QLatin1String(name);
}

// Names such as BuyCommi, RegiCommi and SaleCommi match through their "mmi" ending, so commissions
// are formatted as amounts along with the Pay and Amt fields and Km.
bool amountObject(const QString &object)
{
    return object.endsWith(QLatin1String("Pay")) || object.endsWith(QLatin1String("Amt")) ||
           object.endsWith(QLatin1String("mmi")) || object == QLatin1String("Km");
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Uses n spaces as the separators after the year and after the month, and nothing after the day;
// for example, saleYear 7 puts seven spaces between year and month.
QString gapped(const QString &day, int afterYear, int afterMonth)
{
    return DateText(day, spaces(afterYear), spaces(afterMonth), QString());
}

QString attachText(const DocumentRecord &record)
{
    return QStringLiteral("압류: %1건 저당: %2건")
        .arg(AmountValue(record.value(QStringLiteral("AttachCnt"))))
        .arg(AmountValue(record.value(QStringLiteral("MortgageCnt"))));
}

// Gives a non-empty text only when both conditions hold; otherwise the RegiGbn object is blanked.
QString regiGbnText(const DocumentRecord &record)
{
    return record.value(QStringLiteral("RegiGbn")) == QStringLiteral("본인이전") &&
                   record.value(QStringLiteral("BuyGbn")) == QStringLiteral("고객")
               ? QStringLiteral("본인이전")
               : QString();
}

bool typedSet(const ContractInputs &in)
{
    return TypedSaleAmountSet(in.typedText);
}

// A field's text where the form has no rule of its own: the typed sale amount in SaleAmt when the form
// takes it (typedAmount), an amount object's value as an amount, any other value as it stands.
QString fieldText(const ReportObject &o, const QString &value, bool typedAmount, const ContractInputs &in)
{
    // The SaleAmt test has to come first, because SaleAmt ends in "Amt" and would otherwise print
    // the record's amount instead of the typed one.
    if (o.name() == QLatin1String("SaleAmt") && typedAmount && typedSet(in))
        return AmountText(in.typedValue);
    if (amountObject(o.name()))
        return AmountText(value);
    return DefaultText(value);
}

// Down payment from the typed sale amount less the recorded interim payment and balance.
QString typedDownPayment(const DocumentRecord &record, const ContractInputs &in)
{
    // Example: typed 10,000,000, MidPay 3,000,000 and LastPay 5,000,000 give a down payment of
    // 2,000,000.
    return AmountText(AmountValue(in.typedValue) - AmountValue(record.value(QStringLiteral("MidPay"))) -
                      AmountValue(record.value(QStringLiteral("LastPay"))));
}

const QString kConsent14 = QStringLiteral(
    "        제1조 매매업자는 자동차관리법 제58조의 3제4항에 의거 손해배상책임의 보장사항을 설명하고 "
    "보증보험증서사본을 교부한다.\r"
    "        제2조 「※개인정보이용동의」본인은 개인정보 보호법 제15조 및 제24조에 의거\r"
    "                위의 매매상사에서 자동차 관리법 제12조에 필요한 차량 매도,매수시에 개인정보 "
    "이용에 동의합니다.   (인)");

// Used only for association 14 on RepYangdo_2018. The font is shrunk to 7 before the long text is
// set, and nothing happens when Memo68 is absent.
void consent14(Report &report)
{
    if (ReportObject *o = find(report, "Memo68")) {
        o->setFontSize(7);
        o->setText(kConsent14);
    }
}

// How the overlays differ.
struct Overlay
{
    const char *name;
    int saleYear, saleMonth; // gaps of SaleDay
    int dayYear, dayMonth;   // gaps of ConDay, MidDay, LastDay
    bool licenseRule;        // LicenseNo in brackets (else the value alone)
    // Plain leaves WorkNo to the default fill; Label adds the business-number label; WithCorporate
    // also appends the corporate number when the shop is corporate.
    enum Work
    {
        Plain,
        Label,
        WithCorporate
    } work;
    // ConDay1: the ConDay text when prefix is nullptr, else prefix + year + gap + month + gap + day.
    const char *conDay1Prefix;
    int conDay1Year, conDay1Month;
    bool shopNoNumber; // ShopNo "제" + the dealer number, else the permit number
    bool typedAmount;  // SaleAmt from the edit, down payment recomputed
    bool clauses;      // RegiGbn hidden, Etc1 shown
};

// One row for each overlay report, matched exactly by name. A "" prefix still builds ConDay1 from
// its own gaps, while nullptr copies ConDay's filled text. For example, RepYangdo_BS spaces
// SaleDay 9/9 and ConDay1 2/2.
const Overlay kOverlays[] = {
    {"RepYangdo2018_DJ", 7, 6, 3, 4, false, Overlay::Label, " ", 3, 2, true, false, false},
    {"RepYangdo2018_GJ", 11, 12, 5, 4, true, Overlay::WithCorporate, nullptr, 0, 0, false, true, false},
    {"RepYangdo_2018_JS", 11, 12, 5, 4, true, Overlay::WithCorporate, "", 3, 3, false, false, false},
    {"RepYangdo_2018_US", 11, 12, 5, 4, false, Overlay::Plain, nullptr, 0, 0, false, false, false},
    {"RepYangdo_BS", 9, 9, 5, 4, false, Overlay::WithCorporate, "", 2, 2, false, false, false},
    {"RepYangdo_GJ", 11, 12, 5, 4, true, Overlay::WithCorporate, nullptr, 0, 0, false, true, true},
    {"RepYangdo_JS", 11, 12, 5, 4, true, Overlay::WithCorporate, "", 3, 3, false, false, true},
    {"RepYangdoTxt", 7, 6, 5, 4, false, Overlay::Label, nullptr, 0, 0, true, false, false},
};

const Overlay *overlayOf(const QString &reportName)
{
    for (const Overlay &o : kOverlays)
        if (reportName == QLatin1String(o.name))
            return &o;
    return nullptr;
}

} // namespace

// Example: in association 12 with an empty buyer kind, the day is ReturnDay for a returned car and
// SaleDay otherwise, compared as strings. Before the cutoff it gives A; from the cutoff, 수출 passes
// and other kinds give B. An empty kind counts as neither individual nor corporate. The buyer
// check returns before the contract-number check, so A or B wins over C. An empty result means the
// contract may print.
QString ContractRefusal(const DocumentRecord &record, const Dealer &dealer)
{
    const bool buyerChecked =
        GovIs(dealer, {"12", "10", "31", "33", "60", "15", "70", "30"}) || conNoAssociation(dealer, false);
    if (buyerChecked) {
        const QString kind = record.value(QStringLiteral("BuyCustomerGbn"));
        if (kind != QStringLiteral("개인") && kind != QStringLiteral("법인")) {
            if (dealer.govNo != QLatin1String("12"))
                return kContractMessageA;
            const QString day = record.value(QStringLiteral("State")) == QStringLiteral("반환")
                                    ? record.value(QStringLiteral("ReturnDay"))
                                    : record.value(QStringLiteral("SaleDay"));
            if (day < QLatin1String("20260301"))
                return kContractMessageA;
            if (kind != QStringLiteral("수출"))
                return kContractMessageB;
        }
    }
    const bool noNumber = record.value(QStringLiteral("ConNo")).trimmed().isEmpty();
    // For this one shop, a missing ConNo refuses only when SaleDay is set and later than its
    // cutoff; elsewhere only association 31 refuses a missing number.
    if (dealer.shopNo == QLatin1String("310731")) {
        const QString saleDay = record.value(QStringLiteral("SaleDay")).trimmed();
        if (noNumber && !saleDay.isEmpty() && saleDay > QLatin1String("20240905"))
            return kContractMessageC;
    } else if (dealer.govNo == QLatin1String("31") && noNumber) {
        return kContractMessageC;
    }
    return {};
}

bool ContractOnOverlay(const Dealer &dealer)
{
    return GovIs(dealer, {"16", "13", "11"}) || conNoAssociation(dealer, true);
}

bool ContractForm2018(const QString &today, const Dealer &dealer)
{
    // Any one of three conditions suffices: association 99, characters 3 to 6 of the shop number
    // equal to "9999", or today on or after the cutoff compared as a YYYYMMDD string.
    return dealer.govNo == QLatin1String("99") || dealer.shopNo.mid(2, 4) == QLatin1String("9999") ||
           today >= QLatin1String("20180101");
}

QString ContractReportName(const ContractInputs &in, const Dealer &dealer)
{
    const bool form2018 = ContractForm2018(in.today, dealer);
    // Off overlays the result is never empty: yangdoTxt chooses the text form, and otherwise the
    // full form is printed even when yangdo is unticked.
    if (!ContractOnOverlay(dealer)) {
        if (in.yangdoTxt)
            return form2018 ? QStringLiteral("RepYangdoTxt1_2018") : QStringLiteral("RepYangdoTxt1");
        return form2018 ? QStringLiteral("RepYangdo_2018") : QStringLiteral("RepYangdo");
    }
    // The text-only overlays of associations 14 and 80, and the GJ overlay, come before the yangdo
    // test, so they print without that box. Example: association 16 with only yangdoTxt ticked
    // reaches the yangdo test and gets an empty name. Association 14 with only yangdo ticked falls
    // through to RepYangdoTxt. The overlay names do not depend on form2018.
    if (dealer.govNo == QLatin1String("14") && in.yangdoTxt)
        return QStringLiteral("RepYangdo2018_DJ");
    if (GovIs(dealer, {"11", "99"}) && !in.yangdoTxt)
        return QStringLiteral("RepYangdo2018_GJ");
    if (dealer.govNo == QLatin1String("80") && in.yangdoTxt)
        return QStringLiteral("RepYangdo_2018_JS");
    if (!in.yangdo)
        return {};
    if (dealer.govNo == QLatin1String("16"))
        return QStringLiteral("RepYangdo_2018_US");
    if (dealer.govNo == QLatin1String("13"))
        return QStringLiteral("RepYangdo_BS");
    if (GovIs(dealer, {"11", "99"}))
        return QStringLiteral("RepYangdo_GJ");
    if (dealer.govNo == QLatin1String("80"))
        return QStringLiteral("RepYangdo_JS");
    return QStringLiteral("RepYangdoTxt");
}

bool IsContractOverlay(const QString &reportName)
{
    return overlayOf(reportName) != nullptr;
}

ContractBranch ContractOutputBranch(const Dealer &dealer)
{
    if (GovIs(dealer, {"55", "12", "10", "31", "45"}) || conNoAssociation(dealer, false))
        return ContractBranch::Copies;
    if (ContractOnOverlay(dealer))
        return ContractBranch::Overlay;
    return ContractBranch::SingleCopy;
}

void FillContractOverlay(Report &report, const DocumentRecord &record, const ContractInputs &in,
                         const Dealer &dealer)
{
    // A report with no kOverlays row is left untouched.
    const Overlay *variant = overlayOf(report.name());
    if (!variant)
        return;
    const bool corporate = dealer.shopGbn == QStringLiteral("법인");
    FieldLoop(report, record, [&](ReportObject &o, const QString &column, const QString &value) {
        // ConDay2 has fixed 7/6 gaps on every overlay. LicenseNo without licenseRule, and WorkNo
        // on a Plain overlay, fall through to fieldText.
        if (is(column, "SaleDay"))
            o.setText(gapped(value, variant->saleYear, variant->saleMonth));
        else if (is(column, "ConDay2"))
            o.setText(gapped(value, 7, 6));
        else if (is(column, "ConDay") || is(column, "MidDay") || is(column, "LastDay"))
            o.setText(gapped(value, variant->dayYear, variant->dayMonth));
        else if (is(column, "OwnMoveDay"))
            o.setText(
                DateText(value, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral("  일")));
        else if (is(column, "ConNo"))
            o.setText(QStringLiteral("계약서번호: ") + DefaultText(value));
        else if (is(column, "GoodNo"))
            o.setText(QStringLiteral("제시번호: ") + DefaultText(value));
        else if (is(column, "SaleNo"))
            o.setText(QStringLiteral("매도번호: ") + DefaultText(value));
        else if (is(column, "LicenseNo") && variant->licenseRule)
            o.setText(QStringLiteral("［사원번호:") + DefaultText(value) + QStringLiteral("］"));
        else if (is(column, "WorkNo") && variant->work != Overlay::Plain)
            o.setText(QStringLiteral("취급상사 사업자번호:") + DefaultText(value) +
                      (variant->work == Overlay::WithCorporate && corporate
                           ? QStringLiteral("      법인번호:") + DefaultText(dealer.corporateNo)
                           : QString()));
        else if (is(column, "PermitNo"))
            o.setText(QStringLiteral("허가번호:") + DefaultText(value));
        else
            o.setText(fieldText(o, value, variant->typedAmount, in));
    });
    put(report, "Attach_new", attachText(record));
    const QString conDay = record.value(QStringLiteral("ConDay"));
    // This must follow FieldLoop, because a nullptr prefix copies the text the loop gave ConDay.
    put(report, "ConDay1",
        variant->conDay1Prefix ? QLatin1String(variant->conDay1Prefix) +
                                     gapped(conDay, variant->conDay1Year, variant->conDay1Month)
                               : textOf(report, "ConDay"));
    // shopNoNumber prints characters 3 to 6 of the shop number between "제" and "호"; otherwise the
    // permit number is printed.
    put(report, "ShopNo",
        variant->shopNoNumber
            ? QStringLiteral("제") + DefaultText(dealer.shopNo.mid(2, 4)) + QStringLiteral("호")
            : DefaultText(dealer.permitNo));
    put(report, "RegiGbn", regiGbnText(record));
    // RegiGbn is still filled before being hidden, and Etc1 is shown in its place.
    if (variant->clauses) {
        show(report, "RegiGbn", false);
        show(report, "Etc1", true);
    }
    // This comes after the loop so the recomputed down payment replaces the one the loop printed.
    if (variant->typedAmount && typedSet(in))
        put(report, "ConPay", typedDownPayment(record, in));
}

void FillContractForm(Report &report, const DocumentRecord &record, const ContractInputs &in,
                      const Dealer &dealer)
{
    // Associations 31 and 10 take the typed sale amount into SaleAmt and recompute the down
    // payment.
    const bool typedAssociation = GovIs(dealer, {"31", "10"});
    PrintBracketsAsWritten(report);
    FieldLoop(report, record, [&](ReportObject &o, const QString &column, const QString &value) {
        if (is(column, "SaleDay") || is(column, "ConDay") || is(column, "ConDay2") || is(column, "MidDay") ||
            is(column, "LastDay") || is(column, "OwnMoveDay"))
            o.setText(DateText(value, QStringLiteral("년 "), QStringLiteral("월 "), QStringLiteral("일")));
        else if (is(column, "ConNo"))
            o.setText(value);
        else if (is(column, "GoodNo"))
            o.setText(QStringLiteral("제시번호: ") + DefaultText(value));
        else if (is(column, "SaleNo"))
            o.setText(QStringLiteral("매도번호: ") + DefaultText(value));
        else
            o.setText(fieldText(o, value, typedAssociation, in));
    });
    put(report, "Attach_new", attachText(record));
    put(report, "RegiGbn", regiGbnText(record));
    // This must follow the loop: ConDay3 is ConDay2's formatted text with every space removed.
    put(report, "ConDay3", textOf(report, "ConDay2").remove(QLatin1Char(' ')));

    // Matches names ending in "_2018", such as RepYangdo_2018 and RepYangdoTxt1_2018.
    const bool form2018 = report.name().endsWith(QLatin1String("_2018"));
    const qint64 typed = AmountValue(in.typedValue);
    auto recorded = [&record](const char *column) {
        return AmountValue(record.value(QLatin1String(column)));
    };
    // Association 31 with the no-VAT box ticked: a commission is recomputed from the record
    // without VAT only when its object exists and its filled text is not "0".
    if (form2018 && dealer.govNo == QLatin1String("31") && in.noVat && typedSet(in)) {
        for (const char *name : {"BuyCommi", "RegiCommi", "RegiAmt"})
            if (find(report, name) && textOf(report, name) != QLatin1String("0"))
                put(report, name, AmountText(WithoutVat(recorded(name))));
        // Example: a sale of 10,000,000, MidPay 2,000,000 and LastPay 3,000,000, all after VAT
        // removal, give ConPay 5,000,000.
        const qint64 mid = WithoutVat(recorded("MidPay"));
        const qint64 last = WithoutVat(recorded("LastPay"));
        const qint64 sale = WithoutVat(typed);
        put(report, "SaleAmt", AmountText(sale));
        put(report, "MidPay", AmountText(mid));
        put(report, "LastPay", AmountText(last));
        put(report, "ConPay", AmountText(sale - mid - last));
    } else if (typedAssociation && typedSet(in)) {
        // This replaces the loop's down payment with one based on the typed amount.
        put(report, "ConPay", typedDownPayment(record, in));
    }
    if (dealer.govNo == QLatin1String("14") && report.name() == QLatin1String("RepYangdo_2018"))
        consent14(report);
}

void PrepareContractCopies(Report &report, const DocumentRecord &record, const Dealer &dealer)
{
    const QString name = report.name();
    // Only RepYangdo_2018 and RepYangdo get the dealer block; the text forms stop after the
    // association name and Img.
    const bool full = name == QLatin1String("RepYangdo_2018") || name == QLatin1String("RepYangdo");
    const bool a12 = dealer.govNo == QLatin1String("12");
    // Association 12 prints Title and ConNo in black and hides YYMM and Memo67 on the forms named.
    if (a12) {
        for (const char *object : {"Title", "ConNo"})
            if (ReportObject *o = find(report, object))
                o->setColor(Qt::black);
        if (name == QLatin1String("RepYangdo_2018") || name == QLatin1String("RepYangdoTxt1_2018"))
            show(report, "YYMM", false);
        if (name == QLatin1String("RepYangdo_2018"))
            show(report, "Memo67", false);
    }
    put(report, "GovName", DefaultText(dealer.govName));
    put(report, "GovName1", DefaultText(dealer.govName));
    show(report, "GovName1", true);
    show(report, "Img", true);
    if (!full)
        return;
    // In association 12 the dealer block comes from the record's columns; elsewhere it comes from
    // the current dealer.
    auto dealerText = [&](const char *column, const QString &current) {
        return DefaultText(a12 ? record.value(QLatin1String(column)) : current);
    };
    put(report, "PermitNo", dealerText("PermitNo", dealer.permitNo));
    put(report, "TopName", dealerText("TopName", dealer.topName));
    put(report, "WorkNo", QStringLiteral("취급상사 사업번호:") + dealerText("WorkNo", dealer.workNo));
    const bool corporate = dealer.shopGbn == QStringLiteral("법인");
    // A non-corporate shop gets its CorporateNo text emptied as well as hidden.
    put(report, "CorporateNo",
        corporate ? QStringLiteral("법인번호:") + DefaultText(dealer.corporateNo) : QString());
    show(report, "CorporateNo", corporate);
}

void ApplyContractOffsets(Report &report)
{
    // A zero offset leaves the report's own margin in place.
    if (gTopMargin != 0)
        report.page().setMarginTop(gTopMargin);
    if (gLeftMargin != 0)
        report.page().setMarginLeft(gLeftMargin);
}

// This is the reverse of PrepareContractCopies: the association name, GovName1, Img and the deal
// numbers are cleared or hidden, while the dealer block always comes from the current dealer.
void FillBlankContract(Report &report, bool memoShown, const QString &memoText, const Dealer &dealer)
{
    const bool form2018 = report.name() == QLatin1String("RepYangdo_2018");
    put(report, "GovName", QString());
    show(report, "GovName1", false);
    show(report, "Img", false);
    put(report, "GoodNo", QString());
    put(report, "SaleNo", QString());
    if (form2018 && dealer.govNo == QLatin1String("14"))
        consent14(report);
    if (form2018 && dealer.govNo == QLatin1String("12")) {
        show(report, "YYMM", false);
        show(report, "Memo67", false);
    }
    put(report, "PermitNo", DefaultText(dealer.permitNo));
    put(report, "TopName", DefaultText(dealer.topName));
    put(report, "ShopName", DefaultText(dealer.shopName));
    put(report, "WorkNo", QStringLiteral("취급상사 사업번호:") + DefaultText(dealer.workNo));
    const bool corporate = dealer.shopGbn == QStringLiteral("법인");
    // CorporateNo text is set only for a corporate shop; otherwise the object is just hidden.
    if (corporate)
        put(report, "CorporateNo", QStringLiteral("법인번호:") + DefaultText(dealer.corporateNo));
    show(report, "CorporateNo", corporate);
    if (memoShown)
        put(report, "Memo", DefaultText(memoText));
}

// The titles come in a fixed order, one for each ticked box; with no box ticked the list is empty.
QStringList ContractCopyTitles(bool iJun, bool up, bool buy, bool sale)
{
    QStringList titles;
    if (iJun)
        titles << QStringLiteral("(이전등록용)");
    if (up)
        titles << QStringLiteral("(업소보관용)");
    if (buy)
        titles << QStringLiteral("(매수인용)");
    if (sale)
        titles << QStringLiteral("(매도인용)");
    return titles;
}
