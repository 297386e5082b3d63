/*
 * Paints prepared report pages. Each object's geometry in millimetres is scaled to device pixels
 * and drawn according to its kind; text, rich text, pictures and shapes then get their frame
 * edges. Text fitting is measured on a small 600 dpi image, whatever the target device:
 * FitReportText shrinks fonts ahead of painting, and ReportTextFlags chooses the wrap mode that
 * paintText uses, both against the same inner box. ReportPageOrder turns page numbers and copies
 * into a list of indexes that PaintReportPages walks on a printer or PDF device, and
 * RenderReportPage draws one page onto white paper for the preview.
 */
#include "report/ReportRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
// Inner gap of a text object, in mm.
constexpr double TextGapX = 0.5;
constexpr double TextGapY = 0.3;
constexpr double MillimetresPerInch = 25.4;

// Position and size scale alike. At 600 dpi (about 23.62 dots per mm), 10 mm becomes about 236
// dots.
QRectF toDevice(const QRectF &mm, double dotsPerMm)
{
    return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

QPen pen(const QColor &color, double widthMm, double dotsPerMm)
{
    QPen p(color);
    // The floor of one device pixel keeps thin lines visible at screen resolution. For example,
    // 0.1 mm at 96 dpi is 0.38 pixels, which is raised to 1.
    p.setWidthF(std::max(widthMm * dotsPerMm, 1.0));
    // Flat caps end the lines exactly at the box's corners instead of half a pen width beyond
    // them.
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void paintFrame(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerMm)
{
    const ReportFrameEdges edges = o.frame();
    // No edges leaves the painter's pen untouched.
    if (!edges)
        return;
    painter.setPen(pen(o.frameColor(), o.frameWidth(), dotsPerMm));
    painter.setBrush(Qt::NoBrush);
    if (edges.testFlag(ReportFrameEdge::Left))
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (edges.testFlag(ReportFrameEdge::Top))
        painter.drawLine(r.topLeft(), r.topRight());
    if (edges.testFlag(ReportFrameEdge::Right))
        painter.drawLine(r.topRight(), r.bottomRight());
    if (edges.testFlag(ReportFrameEdge::Bottom))
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

QString printedText(const ReportObject &o)
{
    QString text = o.text();
    // "\r\n" is replaced first; otherwise each one would turn into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QRectF innerBox(const QRectF &r, double dotsPerMm)
{
    return r.adjusted(TextGapX * dotsPerMm, TextGapY * dotsPerMm, -TextGapX * dotsPerMm,
                      -TextGapY * dotsPerMm);
}

int textFlags(const ReportObject &o)
{
    int flags = int(o.alignment());
    if (o.wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

// Texts are measured finely, as the fonts are unhinted and lay out alike on every device.
constexpr double MeasureDotsPerMm = 600 / MillimetresPerInch;

QImage measuringDevice()
{
    // The image only serves as a paint device for font metrics and is never drawn on. Its
    // resolution is set to 600 / 25.4 × 1000 ≈ 23622 dots per metre.
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(MeasureDotsPerMm * 1000)));
    device.setDotsPerMeterY(int(std::lround(MeasureDotsPerMm * 1000)));
    return device;
}

bool fitsIn(const ReportObject &o, const ReportFont &font, const QRectF &box, int flags, QPaintDevice *device)
{
    // boundingRect lays the text out inside the box with the given flags and returns the space it
    // needs. The text fits only if both the width and the height stay within the box.
    const QRectF need = QFontMetricsF(font.toQFont(), device).boundingRect(box, flags, printedText(o));
    return need.width() <= box.width() && need.height() <= box.height();
}

// The object's box less its gaps, in measuring dots, at the origin.
QRectF measuredInner(const ReportObject &o)
{
    // Only the size is used, because fitting does not depend on where the box sits on the page.
    return innerBox(toDevice(QRectF(QPointF(0, 0), o.geometry().size()), MeasureDotsPerMm), MeasureDotsPerMm);
}

// A wrapping text whose words do not fit its box breaks its lines between any two characters, as a long
// Korean name may.
int anywhere(int flags)
{
    // For example, AlignLeft | TextWordWrap becomes AlignLeft | TextWrapAnywhere.
    return (flags & ~int(Qt::TextWordWrap)) | int(Qt::TextWrapAnywhere);
}

void paintText(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerMm)
{
    const QString text = printedText(o);
    if (text.isEmpty())
        return;
    painter.setFont(o.font().toQFont());
    painter.setPen(o.color());
    // In cell mode the horizontal alignment and the wrapping flags are not used.
    if (o.cellWidth() > 0) {
        // One character centred in each cell, counted from the right edge of the box.
        const double cell = o.cellWidth() * dotsPerMm;
        const Qt::Alignment vertical = o.alignment() & Qt::AlignVertical_Mask;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // For example, with "123", 5-dot cells and the box's right edge at 100, the cells
            // start at 85, 90 and 95. A text with more cells than the box holds extends past the
            // box's left edge.
            const QRectF box(r.right() - double(text.size() - i) * cell, r.top(), cell, r.height());
            painter.drawText(box, int(Qt::AlignHCenter | vertical), QString(text.at(i)));
        }
        return;
    }
    // A text too long even at the smallest font stays within its box.
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    // The flags are worked out at the measuring resolution, the same one FitReportText used, so
    // both agree on whether words fit.
    painter.drawText(innerBox(r, dotsPerMm), ReportTextFlags(o), text);
    painter.restore();
}

void paintRichText(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerMm)
{
    QTextDocument doc;
    // The layout uses the painter's device, so fonts follow the device's resolution, as
    // PaintReportPage requires.
    doc.documentLayout()->setPaintDevice(painter.device());
    doc.setDefaultFont(o.font().toQFont());
    doc.setDocumentMargin(0);
    doc.setHtml(o.text());
    const QRectF inner =
        r.adjusted(TextGapX * dotsPerMm, TextGapY * dotsPerMm, -TextGapX * dotsPerMm, -TextGapY * dotsPerMm);
    // The HTML wraps at the inner width. Any height beyond the box is cut off by the clip below.
    doc.setTextWidth(inner.width());
    painter.save();
    painter.translate(inner.topLeft());
    // The clip is set after translating, so it is given in the box's own coordinates.
    painter.setClipRect(QRectF(QPointF(0, 0), inner.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    // This colour applies to text that the HTML does not colour itself.
    context.palette.setColor(QPalette::Text, o.color());
    context.clip = QRectF(QPointF(0, 0), inner.size());
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void paintPicture(QPainter &painter, const ReportObject &o, const QRectF &r)
{
    const QImage image = o.picture();
    if (image.isNull())
        return;
    QRectF target = r;
    if (o.pictureFit() == ReportObject::PictureFit::KeepAspect) {
        // For example, a 200 x 100 image in a 50 x 50 box becomes 50 x 25, centred with 12.5 left
        // above and below it.
        const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(
            QPointF(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2),
            size);
    }
    painter.drawImage(target, image);
}

void paintShape(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerMm)
{
    painter.setPen(pen(o.frameColor(), o.frameWidth(), dotsPerMm));
    // An invalid fill colour leaves the shape unfilled.
    painter.setBrush(o.fillColor().isValid() ? QBrush(o.fillColor()) : QBrush(Qt::NoBrush));
    switch (o.shapeType()) {
    case ReportObject::ShapeType::Rectangle:
        painter.drawRect(r);
        break;
    case ReportObject::ShapeType::RoundRectangle: {
        // The radius is one eighth of the shorter side; for example, an 80 x 40 box gets a radius
        // of 5.
        const double radius = std::min(r.width(), r.height()) / 8;
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    case ReportObject::ShapeType::Ellipse:
        painter.drawEllipse(r);
        break;
    }
    // The brush is reset so that whatever is painted next with this painter is not filled.
    painter.setBrush(Qt::NoBrush);
}

void paintCheckBox(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerMm)
{
    painter.setPen(pen(o.frameColor(), o.frameWidth(), dotsPerMm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    if (!o.isChecked())
        return;
    // The tick is twice the frame width, but never thinner than 0.3 mm.
    QPen mark = pen(o.frameColor(), std::max(o.frameWidth() * 2, 0.3), dotsPerMm);
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    painter.setPen(mark);
    QPainterPath path;
    // The tick's three points are fractions of the box, so the mark scales with it.
    path.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
    path.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.22);
    painter.drawPath(path);
}
} // namespace

int ReportTextFlags(const ReportObject &object)
{
    const int flags = textFlags(object);
    // Texts that do not wrap, are not plain text, are laid out in cells or are empty keep their
    // flags unchanged.
    if (!object.wordWrap() || object.kind() != ReportObjectKind::Text || object.cellWidth() > 0 ||
        printedText(object).isEmpty())
        return flags;
    QImage device = measuringDevice();
    const QRectF inner = measuredInner(object);
    // Breaking anywhere is chosen only when the words do not fit and breaking anywhere does. If
    // neither fits, word wrap is kept.
    if (fitsIn(object, object.font(), inner, flags, &device) ||
        !fitsIn(object, object.font(), inner, anywhere(flags), &device))
        return flags;
    return anywhere(flags);
}

void FitReportText(ReportObject &object)
{
    if (object.kind() != ReportObjectKind::Text || object.cellWidth() > 0)
        return;
    const QString text = printedText(object);
    if (text.isEmpty())
        return;
    // A minimum size of 0 or less falls back to the layer's SmallestReportFontSize.
    const double smallest = object.minFontSize() > 0 ? object.minFontSize() : SmallestReportFontSize;
    QImage device = measuringDevice();
    const QRectF inner = measuredInner(object);
    const int flags = textFlags(object);
    // A text of one word (an amount, a number) keeps to one line while some size lets it.
    const bool oneWord = object.wordWrap() && std::ranges::none_of(text, [](QChar c) { return c.isSpace(); });
    const int oneLine = oneWord ? flags & ~int(Qt::TextWordWrap) : flags;
    // The first check is against the full inner box. Fonts already at or below the smallest size
    // are never changed.
    if (object.font().size <= smallest || fitsIn(object, object.font(), inner, oneLine, &device))
        return;
    // Fitted with a little room to spare, so that another device's layout breaks the lines alike.
    const QRectF probe = inner.adjusted(0, 0, -inner.width() * 0.03, 0);
    const auto largestFitting = [&](int layout) {
        ReportFont font = object.font();
        // The do-while always takes at least one step, since the current size was just found not
        // to fit. It stops at the smallest size even when the text still does not fit there.
        do
            font.size = std::max(font.size - 0.25, smallest);
        while (font.size > smallest && !fitsIn(object, font, probe, layout, &device));
        return font;
    };
    // Lines broken between words next; between any two characters when no size lets the words fit.
    ReportFont font = largestFitting(oneLine);
    // When one line does not fit even at the smallest size, the search restarts from the object's
    // own size with word wrap allowed.
    if (oneWord && !fitsIn(object, font, probe, oneLine, &device))
        font = largestFitting(flags);
    // This is the last step: breaking between any two characters, again starting from the object's
    // own size.
    if (object.wordWrap() && !fitsIn(object, font, probe, flags, &device))
        font = largestFitting(anywhere(flags));
    object.setFont(font);
}

void PaintReportPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ReportObject &o : page.items) {
        // Each object is placed by its own geometry. Objects are painted in list order, so later
        // ones cover earlier ones.
        const QRectF r = toDevice(o.geometry(), dotsPerMm);
        switch (o.kind()) {
        case ReportObjectKind::Text:
            paintText(painter, o, r, dotsPerMm);
            break;
        case ReportObjectKind::RichText:
            paintRichText(painter, o, r, dotsPerMm);
            break;
        case ReportObjectKind::Picture:
            paintPicture(painter, o, r);
            break;
        case ReportObjectKind::Shape:
            paintShape(painter, o, r, dotsPerMm);
            break;
        case ReportObjectKind::Line:
            painter.setPen(pen(o.frameColor(), o.frameWidth(), dotsPerMm));
            painter.drawLine(r.topLeft(), r.bottomRight());
            // Lines and check boxes draw their own outline, so continue skips the frame.
            continue;
        case ReportObjectKind::CheckBox:
            paintCheckBox(painter, o, r, dotsPerMm);
            continue;
        }
        // The frame is painted after the content, so it lies on top.
        paintFrame(painter, o, r, dotsPerMm);
    }
}

std::optional<QList<int>> ReportPageOrder(const QString &pageNumbers, int pageCount, int copies,
                                          QString *error)
{
    QList<int> pages;
    const QString text = pageNumbers.trimmed();
    // Empty or blank page numbers stand for all pages.
    if (text.isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages.append(i);
    } else {
        const QStringList parts = text.split(QLatin1Char(','));
        for (const QString &raw : parts) {
            const QString part = raw.trimmed();
            // "3-5" splits into two ends and "3" into one. "3-4-5" gives three ends, which is an
            // error, and "-2" leaves the first end empty, which fails to parse.
            const QStringList ends = part.split(QLatin1Char('-'));
            bool okFrom = false;
            bool okTo = false;
            const int from = ends.value(0).trimmed().toInt(&okFrom);
            const int to = ends.size() == 2 ? ends.value(1).trimmed().toInt(&okTo) : from;
            // A single number is its own range, so "to" is as valid as "from".
            if (ends.size() == 1)
                okTo = okFrom;
            // Any bad part rejects the whole text, even if earlier parts were accepted.
            if (ends.size() > 2 || !okFrom || !okTo || from < 1 || to < from) {
                if (error)
                    *error = QStringLiteral("인쇄할 쪽 \"%1\"을(를) 알 수 없습니다.").arg(pageNumbers);
                return std::nullopt;
            }
            // With 4 pages, "3-9" adds indexes 2 and 3, and "6" adds nothing. Repeated numbers
            // such as "1,1" are kept.
            for (int p = from; p <= std::min(to, pageCount); ++p)
                pages.append(p - 1);
        }
    }
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("인쇄할 쪽이 없습니다.");
        return std::nullopt;
    }
    QList<int> order;
    // Copies of 0 or less print once. For example, "1,3" with 2 copies gives 0, 2, 0, 2.
    for (int c = 0; c < std::max(copies, 1); ++c)
        order += pages;
    return order;
}

bool PaintReportPages(const PreparedReport &prepared, const QList<int> &order, QPagedPaintDevice &device,
                      QString *error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("인쇄를 시작할 수 없습니다.");
        return false;
    }
    // One scale is used for the whole job, taken from the device's logical horizontal DPI.
    const double dotsPerMm = device.logicalDpiX() / MillimetresPerInch;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // begin already opened the first page, so a new page is started only before each later
        // one.
        if (i > 0 && !device.newPage()) {
            // The painter is ended before returning, so the device is not left open in the middle
            // of painting.
            painter.end();
            if (error)
                *error = QStringLiteral("인쇄 중 새 쪽을 시작할 수 없습니다.");
            return false;
        }
        PaintReportPage(painter, prepared.pages.at(order.at(i)), dotsPerMm);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("인쇄를 마칠 수 없습니다.");
        return false;
    }
    return true;
}

QImage RenderReportPage(const PreparedReport &prepared, int page, double dpi)
{
    const double dotsPerMm = dpi / MillimetresPerInch;
    const QSizeF sizeMm = prepared.page.size();
    // Rounding up keeps the last partial pixel; for example, 210 mm at 96 dpi is 793.7 pixels,
    // which becomes 794.
    QImage image(int(std::ceil(sizeMm.width() * dotsPerMm)), int(std::ceil(sizeMm.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    // The image carries its resolution so that fonts painted on it scale to the requested dpi.
    const int dotsPerMeter = int(std::lround(dotsPerMm * 1000));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // A page index out of range returns blank white paper.
    if (page < 0 || page >= prepared.pages.size())
        return image;
    QPainter painter(&image);
    PaintReportPage(painter, prepared.pages.at(page), dotsPerMm);
    return image;
}
