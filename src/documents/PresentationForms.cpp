/*
 * Fills the presented-car forms from a car record through FieldLoop, choosing a rule per column
 * name, then writes the fields that come from outside the record. Some columns also feed a twin
 * object (GoodNo1, ReturnDay1, ShopAddr1, ShopName1), and put skips any object the template lacks.
 * The return report and the consignment cancellation share one fill, which first makes brackets
 * print as written.
 */
#include "documents/PresentationForms.h"

#include "documents/DocumentRules.h"
#include "report/Report.h"

namespace {

bool is(const QString &name, const char *other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

void put(Report &report, const char *name, const QString &text)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->setText(text);
}

QString spacedDate(const QString &day)
{
    return DateText(day, QStringLiteral(" 년 "), QStringLiteral(" 월 "), QStringLiteral(" 일"));
}

} // namespace

const QString kReturnRefusal =
    QStringLiteral("반환상태의 차만 반환신고서 출력이 가능 합니다.\r차량상태를 확인하세요..");

void FillJesiCfm(Report &report, const DocumentRecord &record, const QString &today)
{
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        // Exact names compare ignoring case, but the "Jumin" test is case-sensitive and is only
        // reached after the exact names.
        if (is(name, "ShowDay")) {
            o.setText(spacedDate(value));
        } else if (is(name, "GoodNo")) {
            o.setText(DefaultText(value));
            put(report, "GoodNo1", DefaultText(value));
        } else if (name.contains(QStringLiteral("Jumin"))) {
            o.setText(JuminText(value));
        } else if (is(name, "Km")) {
            o.setText(AmountText(value));
        } else {
            o.setText(DefaultText(value));
        }
    });
    put(report, "NowDate", TodayText(today));
    // The stamp comes from raw, since the text value of a byte column is empty.
    report.setPictureData(QStringLiteral("Stamp"), record.rawValue(QStringLiteral("DocStamp")).toByteArray());
}

void FillWonbu(Report &report, const DocumentRecord &record, const QString &today)
{
    FieldLoop(report, record, [](ReportObject &o, const QString &name, const QString &value) {
        o.setText(name.contains(QStringLiteral("Jumin")) ? JuminText(value) : DefaultText(value));
    });
    put(report, "NowDate", TodayText(today));
}

bool ReturnAllowed(const DocumentRecord &record)
{
    // Exact match on State; a record without that column reads empty and is refused.
    return record.value(QStringLiteral("State")) == QStringLiteral("반환");
}

namespace {
// The return report and the cancellation share their days and the dealer's twin objects.
void fillReturnForm(Report &report, const DocumentRecord &record, bool addressTwin)
{
    PrintBracketsAsWritten(report);
    FieldLoop(report, record, [&](ReportObject &o, const QString &name, const QString &value) {
        // Any column with "Day" in its name takes the spaced date, ahead of the address, name and
        // Jumin tests; ReturnDay also fills ReturnDay1.
        if (name.contains(QStringLiteral("Day"))) {
            o.setText(spacedDate(value));
            if (is(name, "ReturnDay"))
                put(report, "ReturnDay1", spacedDate(value));
        } else if (addressTwin && is(name, "ShopAddr")) {
            // Address and name are written unchanged, brackets kept; without the twin, the
            // cancellation's ShopAddr falls through to the default rule instead.
            o.setText(value);
            put(report, "ShopAddr1", value);
        } else if (is(name, "ShopName")) {
            o.setText(value);
            put(report, "ShopName1", value);
        } else if (name.contains(QStringLiteral("Jumin"))) {
            o.setText(JuminText(value));
        } else {
            o.setText(DefaultText(value));
        }
    });
}
} // namespace

void FillReturn(Report &report, const DocumentRecord &record)
{
    fillReturnForm(report, record, true);
}

void FillAlSunCancel(Report &report, const DocumentRecord &record)
{
    fillReturnForm(report, record, false);
}
