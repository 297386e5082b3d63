/*
 * Checks that the text objects of a prepared report fit their boxes and do not collide, and
 * supplies long sample values for filling forms. All measuring is in dots on a tiny image set to
 * 600 dpi, so fonts get their paper sizes, and results are turned back into millimetres. inkRuns
 * lays a text out as printed and cuts it into runs between blanks. PrintedSpan unites the runs
 * that hold a given part, while FormMisfits uses them page by page to test fit, crossings by rules
 * and overlaps between texts. LongestUsualValue and LongestRecordValue pick a sample value by
 * matching parts of a field's name.
 */
#include "support/FormFit.h"

#include "report/ReportRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace {
// As the renderer: inner gaps of a text object, in mm.
constexpr double GapX = 0.5;
constexpr double GapY = 0.3;
// Measuring resolution and the slack allowed for rounding, in mm.
constexpr double Dpi = 600;
// 0.15 mm is about 3.5 dots; each size and overlap test allows this much before calling a fault.
constexpr double Slack = 0.15;
// 600 / 25.4 ≈ 23.62 dots a millimetre: a 10 mm box is about 236 dots wide.
constexpr double DotsPerMm = Dpi / 25.4;

// A text object with the rectangles its characters cover, gathered for a whole page first so
// crossings and overlaps can be tested against every other object.
struct Laid
{
    const ReportObject *object;
    QList<QRectF> ink; // where the text's runs between blanks lie, device dots
};

QString printable(const ReportObject &o)
{
    QString text = o.text();
    // CRLF must go first: turning lone CRs first would make each CRLF two breaks and add an empty
    // line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString mm(double dots)
{
    // 236.2 dots gives "10.0".
    return QString::number(dots / DotsPerMm, 'f', 1);
}

QImage measuringDevice()
{
    // Nothing is painted on the image; only its resolution matters, about 23622 dots a metre, so
    // fonts built for it measure in dots.
    QImage device(8, 8, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(DotsPerMm * 1000);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

// A stretch of the printed text, from and to (exclusive) as indexes into it, and where it lies.
struct Run
{
    // Indexes into the laid-out text equal those into the printed text, since each line break is
    // swapped for exactly one line separator.
    qsizetype from;
    qsizetype to;
    QRectF rect; // device dots
};

// The text laid out in its inner box as the painter lays it out (lines one leading apart, the block
// aligned in the box), as the runs of characters between blanks, line by line.
QList<Run> inkRuns(const ReportObject &o, const QString &text, const QRectF &inner, QPaintDevice *device)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font(o.font().toQFont(), device);
    QTextLayout layout(laid, font, device);
    QTextOption option(o.alignment() & Qt::AlignHorizontal_Mask);
    const int flags = ReportTextFlags(o);
    // Wrap-anywhere wins when both wrap flags are set; with neither, a line is never broken
    // however long.
    option.setWrapMode(flags & Qt::TextWrapAnywhere ? QTextOption::WrapAnywhere
                       : flags & Qt::TextWordWrap   ? QTextOption::WordWrap
                                                    : QTextOption::NoWrap);
    layout.setTextOption(option);
    const double leading = QFontMetricsF(font, device).leading();
    // Starting at minus the leading puts the first line at ceil(0) = 0; each later line starts at
    // the previous bottom plus the leading, rounded up: leading 2 and line height 50.3 put the
    // second line at ceil(52.3) = 53.
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(inner.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // height now ends at the block's bottom, so the free room is halved above centred text or put
    // wholly above bottom-aligned text; a block taller than the box gets a negative offset and
    // starts above it.
    double top = inner.top();
    if (o.alignment() & Qt::AlignVCenter)
        top += (inner.height() - height) / 2;
    else if (o.alignment() & Qt::AlignBottom)
        top += inner.height() - height;
    QList<Run> runs;
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const int end = line.textStart() + line.textLength();
        // Blanks are stepped over; each longest stretch of non-blank characters within one line
        // becomes a run, so a word wrapped across lines gives one run per line.
        for (int i = line.textStart(); i < end;) {
            if (laid.at(i).isSpace()) {
                ++i;
                continue;
            }
            int j = i;
            while (j < end && !laid.at(j).isSpace())
                ++j;
            // min and abs keep the width positive where the cursor moves right to left.
            const double x0 = line.cursorToX(i);
            const double x1 = line.cursorToX(j);
            runs.append(
                {i, j,
                 QRectF(inner.left() + std::min(x0, x1), top + line.y(), std::abs(x1 - x0), line.height())});
            i = j;
        }
    }
    return runs;
}
} // namespace

QRectF PrintedSpan(const ReportObject &object, const QString &part)
{
    QString text = printable(object);
    // Only the first occurrence counts; an empty part would match at 0 and is refused as well.
    const qsizetype at = text.indexOf(part);
    if (at < 0 || part.isEmpty())
        return QRectF();
    QImage device = measuringDevice();
    const QRectF box(object.left() * DotsPerMm, object.top() * DotsPerMm, object.width() * DotsPerMm,
                     object.height() * DotsPerMm);
    const QRectF inner =
        box.adjusted(GapX * DotsPerMm, GapY * DotsPerMm, -GapX * DotsPerMm, -GapY * DotsPerMm);
    QRectF span;
    for (const Run &run : inkRuns(object, text, inner, &device)) {
        // A run holding any character of the part counts whole: for "12" in "A12 B" the span
        // covers all of "A12" and leaves out "B".
        if (run.to <= at || run.from >= at + part.size())
            continue;
        span = span.isNull() ? run.rect : span.united(run.rect);
    }
    return QRectF(span.left() / DotsPerMm, span.top() / DotsPerMm, span.width() / DotsPerMm,
                  span.height() / DotsPerMm);
}

QStringList FormMisfits(const PreparedReport &report)
{
    QImage device = measuringDevice();
    const double slack = Slack * DotsPerMm;
    QStringList faults;
    // Texts, rules and overlaps are compared only within one page, and each fault starts with the
    // report's name and the 1-based page number.
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const QString where = QStringLiteral("%1 p%2 ").arg(report.name).arg(p + 1);
        QList<Laid> laid;
        for (const ReportObject &o : report.pages.at(p).items) {
            if (o.kind() != ReportObjectKind::Text || !o.isVisible())
                continue;
            const QString text = printable(o);
            // A text of blanks alone prints nothing and is neither measured nor tested for
            // overlaps.
            if (text.trimmed().isEmpty())
                continue;
            const QRectF box(o.left() * DotsPerMm, o.top() * DotsPerMm, o.width() * DotsPerMm,
                             o.height() * DotsPerMm);
            const QRectF inner =
                box.adjusted(GapX * DotsPerMm, GapY * DotsPerMm, -GapX * DotsPerMm, -GapY * DotsPerMm);
            const int flags = ReportTextFlags(o);
            const QFontMetricsF metrics(o.font().toQFont(), &device);
            const QString name = o.name().isEmpty() ? QStringLiteral("(unnamed)") : o.name();
            if (o.cellWidth() > 0) {
                // One character a cell: the cells within the box, each character within its cell.
                const double cell = o.cellWidth() * DotsPerMm;
                // The row of cells is right-aligned in the box: 4 characters at 5 mm a cell make a
                // 20 mm row ending at the box's right edge; a 14 mm box is then reported as 4
                // cells in a box of qRound(2.8) = 3.
                const QRectF row(box.right() - double(text.size()) * cell, box.top(),
                                 double(text.size()) * cell, box.height());
                if (row.width() > box.width() + slack)
                    faults << where + QStringLiteral("%1 \"%2\": %3 cells in a box of %4")
                                          .arg(name, text)
                                          .arg(text.size())
                                          .arg(qRound(box.width() / cell));
                // Each character must fit its cell less the gaps across, and the font's height the
                // box less the gaps down; the first character that does not is reported and the
                // rest skipped.
                for (const QChar c : text)
                    if (metrics.boundingRect(c).width() > cell - 2 * GapX * DotsPerMm + slack ||
                        metrics.height() > box.height() - 2 * GapY * DotsPerMm + slack) {
                        faults << where + QStringLiteral("%1 \"%2\": \"%3\" larger than its cell of %4 mm")
                                              .arg(name, text, QString(c), mm(cell));
                        break;
                    }
                // The whole row of cells stands for the text's ink, so an overlap counts even over
                // an empty cell.
                laid.append({&o, {row}});
                continue;
            }
            // Measured with the object's own alignment and wrap flags, so a wrapped text is judged
            // by its wrapped height; a text too wide is not also reported as too high.
            const QRectF need = metrics.boundingRect(inner, flags, text);
            if (need.width() > inner.width() + slack)
                faults << where + QStringLiteral("%1 \"%2\": %3 mm wide in a box of %4 mm")
                                      .arg(name, text, mm(need.width()), mm(inner.width()));
            else if (need.height() > inner.height() + slack)
                faults << where + QStringLiteral("%1 \"%2\": %3 mm high in a box of %4 mm")
                                      .arg(name, text, mm(need.height()), mm(inner.height()));
            QList<QRectF> ink;
            for (const Run &run : inkRuns(o, text, inner, &device))
                ink.append(run.rect.intersected(inner));
            laid.append({&o, ink});
        }
        // The row and column lines of the page: line objects, frames of texts and outlines of shapes.
        struct Rule
        {
            const ReportObject *object;
            QLineF line;
        };
        QList<Rule> rules;
        for (const ReportObject &o : report.pages.at(p).items) {
            if (!o.isVisible())
                continue;
            const QRectF r(o.left() * DotsPerMm, o.top() * DotsPerMm, o.width() * DotsPerMm,
                           o.height() * DotsPerMm);
            if (o.kind() == ReportObjectKind::Line) {
                // A line object is the diagonal of its box; only a box of nearly zero height or
                // width gives the level or upright line the crossing test looks at.
                rules.append({&o, QLineF(r.topLeft(), r.bottomRight())});
                continue;
            }
            ReportFrameEdges edges = o.frame();
            if (o.kind() == ReportObjectKind::Shape && o.shapeType() == ReportObject::ShapeType::Rectangle)
                edges = ReportFrameEdge::Left | ReportFrameEdge::Top | ReportFrameEdge::Right |
                        ReportFrameEdge::Bottom;
            if (edges.testFlag(ReportFrameEdge::Left))
                rules.append({&o, QLineF(r.topLeft(), r.bottomLeft())});
            if (edges.testFlag(ReportFrameEdge::Top))
                rules.append({&o, QLineF(r.topLeft(), r.topRight())});
            if (edges.testFlag(ReportFrameEdge::Right))
                rules.append({&o, QLineF(r.topRight(), r.bottomRight())});
            if (edges.testFlag(ReportFrameEdge::Bottom))
                rules.append({&o, QLineF(r.bottomLeft(), r.bottomRight())});
        }
        // A text crossed by a line: a level or upright line through its characters.
        for (const Laid &text : laid) {
            // Cells are checked one by one above; a cell row has its dividing lines.
            if (text.object->cellWidth() > 0)
                continue;
            bool crossed = false;
            for (const Rule &rule : rules) {
                // An object's own frame never counts as crossing its text, and after one crossing
                // the other rules are skipped, so each text gets at most one such fault.
                if (rule.object == text.object || crossed)
                    continue;
                const QLineF &l = rule.line;
                for (const QRectF &ink : text.ink) {
                    // Shrinking the ink by the slack lets a rule merely graze a character's edge.
                    const QRectF within = ink.adjusted(slack, slack, -slack, -slack);
                    // Level means ends less than a dot apart in height, lying strictly within the
                    // shrunk ink's height and reaching into its width; upright is the same turned.
                    const bool level = qAbs(l.dy()) < 1 && l.y1() > within.top() &&
                                       l.y1() < within.bottom() && std::max(l.x1(), l.x2()) > within.left() &&
                                       std::min(l.x1(), l.x2()) < within.right();
                    const bool upright = qAbs(l.dx()) < 1 && l.x1() > within.left() &&
                                         l.x1() < within.right() && std::max(l.y1(), l.y2()) > within.top() &&
                                         std::min(l.y1(), l.y2()) < within.bottom();
                    if (level || upright) {
                        faults << where + QStringLiteral("%1 \"%2\" is crossed by a line of %3")
                                              .arg(text.object->name(), printable(*text.object),
                                                   rule.object->name().isEmpty() ? QStringLiteral("(unnamed)")
                                                                                 : rule.object->name());
                        crossed = true;
                        break;
                    }
                }
            }
        }
        // Two texts over each other: a character of one on a character of the other (a name written
        // into the blanks of a slot lies over nothing).
        const auto over = [slack](const Laid &a, const Laid &b) {
            for (const QRectF &x : a.ink)
                for (const QRectF &y : b.ink) {
                    const QRectF both = x.intersected(y);
                    // A shared area over the slack both ways, about 3.5 by 3.5 dots, means one
                    // text prints over another; a touch at an edge passes.
                    if (both.width() > slack && both.height() > slack)
                        return true;
                }
            return false;
        };
        // Each pair is tested once, naming the object that comes first on the page first.
        for (qsizetype i = 0; i < laid.size(); ++i)
            for (qsizetype j = i + 1; j < laid.size(); ++j)
                if (over(laid[i], laid[j]))
                    faults << where + QStringLiteral("%1 \"%2\" lies over %3 \"%4\"")
                                          .arg(laid[i].object->name(), printable(*laid[i].object),
                                               laid[j].object->name(), printable(*laid[j].object));
    }
    return faults;
}

QString LongestUsualValue(const QString &field)
{
    // Strips a trailing number with an optional underscore before it: "SaleName1" and "SaleName_2"
    // both become "salename". Being static, it is compiled once.
    static const QRegularExpression twin(QStringLiteral("(_?\\d+)$"));
    QString n = field.toLower();
    n.remove(twin);
    auto has = [&n](const char *part) { return n.contains(QLatin1String(part)); };
    // The first match wins, so order matters: "carname" is matched before the bare "name", and the
    // shop and company names before it too; an exact "addr" differs from any name that merely
    // holds "addr".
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
    // An empty text means the name matched no known part.
    return QString();
}

QString LongestRecordValue(const QString &field)
{
    static const QRegularExpression twin(QStringLiteral("(_?\\d+)$"));
    QString n = field.toLower();
    n.remove(twin);
    const QString road =
        QStringLiteral("경상남도 창원시 마산합포구 3·15대로 1234번길 56-78 (산호동, 한빛오토모빌리티타워)");
    const QString detail = QStringLiteral("B동 12층 1203호 (매매단지)");
    // The bare "addr" holds only the detail; "zipaddr" is tested before the general address match
    // it would fall into and gets only the road part; other address fields get road and detail
    // joined by a blank.
    if (n == QLatin1String("addr"))
        return detail;
    if (n.contains(QLatin1String("zipaddr")))
        return road;
    if (n.contains(QLatin1String("addr")) || n.contains(QLatin1String("juso")))
        return road + QLatin1Char(' ') + detail;
    if (n.contains(QLatin1String("carno")))
        return QStringLiteral("경기123가4567");
    // Name fields other than model, car name or grade get the long record name; every other field
    // falls back to the usual value, looked up from the original field.
    const QString usual = LongestUsualValue(field);
    if (n.contains(QLatin1String("name")) && !n.contains(QLatin1String("model")) &&
        !n.contains(QLatin1String("carname")) && !n.contains(QLatin1String("grade")))
        return QStringLiteral("주식회사 한빛오토모빌리티서비스 중고자동차매매상사 경상남도 마산합포구 지점");
    return usual;
}
