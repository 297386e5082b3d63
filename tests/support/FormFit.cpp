#include "support/FormFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace {
// As the renderer: inner gaps of a text object, in mm.
constexpr double GapX = 0.5;
constexpr double GapY = 0.3;
// Measuring resolution and the slack allowed for rounding, in mm.
constexpr double Dpi = 600;
constexpr double Slack = 0.15;
constexpr double DotsPerMm = Dpi / 25.4;

struct Laid
{
    const ReportObject *object;
    QRectF inner; // the box less its gaps, device dots
    QRectF ink;   // where the text lies, clipped to the box
};

QString printable(const ReportObject &o)
{
    QString text = o.text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString mm(double dots)
{
    return QString::number(dots / DotsPerMm, 'f', 1);
}
} // namespace

QStringList FormMisfits(const PreparedReport &report)
{
    QImage device(8, 8, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(DotsPerMm * 1000);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const double slack = Slack * DotsPerMm;
    QStringList faults;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const QString where = QStringLiteral("%1 p%2 ").arg(report.name).arg(p + 1);
        QList<Laid> laid;
        for (const ReportObject &o : report.pages.at(p).items) {
            if (o.kind() != ReportObjectKind::Text || !o.isVisible())
                continue;
            const QString text = printable(o);
            if (text.trimmed().isEmpty())
                continue;
            const QRectF box(o.left() * DotsPerMm, o.top() * DotsPerMm, o.width() * DotsPerMm,
                             o.height() * DotsPerMm);
            const QRectF inner =
                box.adjusted(GapX * DotsPerMm, GapY * DotsPerMm, -GapX * DotsPerMm, -GapY * DotsPerMm);
            int flags = int(o.alignment());
            if (o.wordWrap())
                flags |= Qt::TextWordWrap;
            const QFontMetricsF metrics(o.font().toQFont(), &device);
            const QString name = o.name().isEmpty() ? QStringLiteral("(unnamed)") : o.name();
            if (o.cellWidth() > 0) {
                // One character a cell: the cells within the box, each character within its cell.
                const double cell = o.cellWidth() * DotsPerMm;
                const QRectF row(box.right() - double(text.size()) * cell, box.top(),
                                 double(text.size()) * cell, box.height());
                if (row.width() > box.width() + slack)
                    faults << where + QStringLiteral("%1 \"%2\": %3 cells in a box of %4")
                                          .arg(name, text)
                                          .arg(text.size())
                                          .arg(qRound(box.width() / cell));
                for (const QChar c : text)
                    if (metrics.boundingRect(c).width() > cell - 2 * GapX * DotsPerMm + slack ||
                        metrics.height() > box.height() - 2 * GapY * DotsPerMm + slack) {
                        faults << where + QStringLiteral("%1 \"%2\": \"%3\" larger than its cell of %4 mm")
                                              .arg(name, text, QString(c), mm(cell));
                        break;
                    }
                laid.append({&o, box, row});
                continue;
            }
            const QRectF need = metrics.boundingRect(inner, flags, text);
            if (need.width() > inner.width() + slack)
                faults << where + QStringLiteral("%1 \"%2\": %3 mm wide in a box of %4 mm")
                                      .arg(name, text, mm(need.width()), mm(inner.width()));
            else if (need.height() > inner.height() + slack)
                faults << where + QStringLiteral("%1 \"%2\": %3 mm high in a box of %4 mm")
                                      .arg(name, text, mm(need.height()), mm(inner.height()));
            laid.append({&o, inner, need.intersected(inner)});
        }
        for (qsizetype i = 0; i < laid.size(); ++i)
            for (qsizetype j = i + 1; j < laid.size(); ++j) {
                const QRectF both = laid[i].ink.intersected(laid[j].ink);
                if (both.width() > slack && both.height() > slack)
                    faults << where + QStringLiteral("%1 \"%2\" lies over %3 \"%4\"")
                                          .arg(laid[i].object->name(), printable(*laid[i].object),
                                               laid[j].object->name(), printable(*laid[j].object));
            }
    }
    return faults;
}

QString LongestUsualValue(const QString &field)
{
    static const QRegularExpression twin(QStringLiteral("(_?\\d+)$"));
    QString n = field.toLower();
    n.remove(twin);
    auto has = [&n](const char *part) { return n.contains(QLatin1String(part)); };
    if (has("jumin") || has("corporateno"))
        return QStringLiteral("123456-1234567");
    if (has("workno"))
        return QStringLiteral("123-45-67890");
    if (has("frameno") || has("caridno"))
        return QStringLiteral("KMHEN41BP7A123456");
    if (has("tel") || has("hand") || has("fax") || has("mobile") || has("phone"))
        return QStringLiteral("010-1234-5678");
    if (n == QLatin1String("addr"))
        return QStringLiteral("한빛타워 12층 1203호");
    if (has("addr") || has("juso"))
        return QStringLiteral("경상남도 창원시 마산합포구 3·15대로 1234번길 56-78 (산호동)");
    if (has("carno"))
        return QStringLiteral("123가4567");
    if (has("day") || has("date"))
        return QStringLiteral("2026-12-31");
    if (has("amt") || has("pay") || has("commi") || has("price") || has("vat") || has("tax") || has("tot"))
        return QStringLiteral("1,234,567,890,123");
    if (n == QLatin1String("km"))
        return QStringLiteral("999,999");
    if (has("bigo") || has("reason") || has("spcinfo"))
        return QStringLiteral("매수인의 요청에 의한 계약 해제로 차량 반환");
    if (has("carkind"))
        return QStringLiteral("승용(대형)");
    if (has("cartype"))
        return QStringLiteral("GN7-2.5-GDI");
    if (has("gas"))
        return QStringLiteral("휘발유(무연)");
    if (has("color"))
        return QStringLiteral("스노우화이트펄");
    if (n == QLatin1String("yymm"))
        return QStringLiteral("2026");
    if (n == QLatin1String("numcc"))
        return QStringLiteral("9,999");
    if (has("licenseno") || has("permitno"))
        return QStringLiteral("제2026-000123호");
    if (n == QLatin1String("conno"))
        return QStringLiteral("2026-0001234");
    if (n == QLatin1String("goodno") || n == QLatin1String("saleno") || n == QLatin1String("baseno") ||
        n == QLatin1String("returnno"))
        return QStringLiteral("1234567");
    if (has("model") || has("carname"))
        return QStringLiteral("더 뉴 그랜저 IG 2.5 가솔린 프리미엄");
    if (has("shopname") || has("govname") || has("company") || has("salename") || has("buyname") ||
        has("customname"))
        return QStringLiteral("주식회사 한빛오토모빌리티");
    if (has("name"))
        return QStringLiteral("남궁한별이");
    return QString();
}
