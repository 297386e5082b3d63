/*
 * Fills the display card of a car for sale. The dealer's association picks one of two card
 * reports, and association 12 relabels the year object on the common card. FillDisplayCard clears
 * the card's data objects, then formats each record field by name, and on the other card replaces
 * the expected amount with the listing price. The option text gets a font size chosen by its
 * length. SetDisplayCardMark shows exactly one of the trade and brokerage marks.
 */
#include "documents/DisplayCard.h"

#include "data/Dealer.h"
#include "documents/DocumentRules.h"
#include "report/Report.h"

namespace {

bool is(const QString &name, const char *other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

bool usCard(const Report &report)
{
    return report.name().compare(QStringLiteral("RepDemoUse_US"), Qt::CaseInsensitive) == 0;
}

// The card's objects that show a car's values.
const char *const kDataObjects[] = {
    "ShowDay",  "ShopName",      "OldCarNo", "YYMM",      "BackTax",         "PenalTax", "Debit",
    "Credit",   "JesiModelName", "Numcc",    "Gas",       "AutoGbn",         "Km",       "CheckDay",
    "SagoMemo", "ExpAmt",        "ShopTel",  "MobileNum", "CarDetailOption", "CarKind"};

} // namespace

QString DisplayCardReportName(const Dealer &dealer)
{
    return dealer.govNo == QStringLiteral("16") ? QStringLiteral("RepDemoUse_US")
                                                : QStringLiteral("RepDemoUse");
}

QString BlankDisplayCardReportName(const QString &today, const Dealer &dealer)
{
    // The day is compared as text; with fixed-width YYYYMMDD strings, text order matches day
    // order.
    return dealer.govNo == QStringLiteral("16") && today >= QStringLiteral("20180409")
               ? QStringLiteral("RepDemoUse_US")
               : QStringLiteral("RepDemoUse");
}

void PrepareDisplayCard(Report &report, const Dealer &dealer)
{
    // Only the common card of association 12 changes. Its year object is left-aligned while its
    // vertical alignment bits are kept.
    if (dealer.govNo != QStringLiteral("12") || usCard(report))
        return;
    if (ReportObject *label = report.findObject(QStringLiteral("MYYMM")))
        label->setText(QStringLiteral("년형/최초등록일"));
    if (ReportObject *suffix = report.findObject(QStringLiteral("LYYMM")))
        suffix->setVisible(false);
    if (ReportObject *year = report.findObject(QStringLiteral("YYMM")))
        year->setAlignment((year->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
}

QString DisplayCardOptionText(const QString &value)
{
    // Only one leading comma is removed: ",A,B" becomes "A,B" and ",,A" becomes ",A".
    return value.startsWith(QLatin1Char(',')) ? value.mid(1) : value;
}

int DisplayCardOptionPoints(const QString &text)
{
    // 99 characters give 12 points, 100 to 149 give 11, and 150 or more give 10.
    if (text.size() < 100)
        return 12;
    return text.size() < 150 ? 11 : 10;
}

void FillDisplayCard(Report &report, const DocumentRecord &car)
{
    // Cleared first so that an object the field loop does not reach keeps nothing from a car
    // printed earlier on the same report.
    for (const char *name : kDataObjects)
        if (ReportObject *object = report.findObject(QLatin1String(name)))
            object->setText(QString());
    const bool us = usCard(report);
    FieldLoop(report, car, [&](ReportObject &o, const QString &name, const QString &value) {
        if (is(name, "YYMM")) {
            // The year value, a slash, then the first-registration day with dot separators.
            o.setText(DefaultText(value) + QLatin1Char('/') +
                      DateText(car.value(QStringLiteral("FirstDay")), QStringLiteral("."),
                               QStringLiteral("."), QString()));
        } else if (is(name, "CheckDay")) {
            o.setText(PlainPeriodText(value));
        } else if (is(name, "ShowDay")) {
            o.setText(DateText(value, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral(" 일")));
        } else if (is(name, "ShowAmt") || is(name, "Km") || is(name, "Numcc") || is(name, "BackTax") ||
                   is(name, "PenalTax") || is(name, "Debit") || is(name, "Credit") || is(name, "ExpAmt")) {
            o.setText(AmountText(value));
        } else if (is(name, "CarDetailOption") && !us) {
            const QString text = DefaultText(value);
            ReportFont font = o.font();
            font.family = QStringLiteral("굴림체");
            font.size = DisplayCardOptionPoints(text);
            font.bold = true;
            o.setFont(font);
            // The object reads its text as markup: a stored text shows as written.
            o.setText(DisplayCardOptionText(text).toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                          QStringLiteral("<br>")));
        } else {
            o.setText(DefaultText(value));
        }
    });
    if (us) {
        // The listing price, kept in units of 10,000 won, before the record's amount.
        const qint64 listed = AmountValue(car.value(QStringLiteral("DemoAmt")));
        if (listed > 0)
            if (ReportObject *amount = report.findObject(QStringLiteral("ExpAmt")))
                amount->setText(AmountText(listed * 10000));
    }
}

void SetDisplayCardMark(Report &report, bool brokerage)
{
    // The two marks are always set opposite, so exactly one shows when the card has both.
    if (ReportObject *trade = report.findObject(QStringLiteral("Meme")))
        trade->setVisible(!brokerage);
    if (ReportObject *broker = report.findObject(QStringLiteral("AlSun")))
        broker->setVisible(brokerage);
}
