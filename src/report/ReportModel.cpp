/*
 * Reads report templates from XML into a ReportLayout and supplies the model helpers: font-family
 * mapping, image loading, page size and layout, and case-insensitive lookups of bands and objects.
 * ReportLayout::load opens a file, and fromXml hands the bytes to TemplateReader. TemplateReader
 * walks the report element, then its page and band elements, then each band's objects, checking
 * every attribute against a per-element list. The first fault is kept with its line and also
 * raised on the stream reader, which ends every read loop. read() then returns nullopt with that
 * message; otherwise it returns the finished layout.
 */
#include "report/ReportModel.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPageSize>
#include <QSet>
#include <QXmlStreamReader>

QString ReportFontFamily(const QString &templateFamily)
{
    // The listed template families map to Nanum families; any other name passes through unchanged.
    static const QHash<QString, QString> map = {
        {QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding")},
        {QStringLiteral("@굴림체"), QStringLiteral("NanumGothicCoding")},
        {QStringLiteral("굴림"), QStringLiteral("NanumGothic")},
        {QStringLiteral("돋움"), QStringLiteral("NanumGothic")},
        {QStringLiteral("바탕"), QStringLiteral("NanumMyeongjo")},
        {QStringLiteral("궁서"), QStringLiteral("NanumMyeongjo")},
    };
    return map.value(templateFamily, templateFamily);
}

QFont ReportFont::toQFont() const
{
    QFont f(ReportFontFamily(family));
    // A size of 0 or less becomes 1 point, since QFont accepts only positive point sizes.
    f.setPointSizeF(size > 0 ? size : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

ReportObject::ReportObject(ReportObjectKind kind, const QString &name) : m_kind(kind), m_name(name) {}

bool ReportImageFromData(const QByteArray &data, QImage *image, QString *error)
{
    *image = QImage();
    // Empty bytes are no error: the image stays null, which Report uses to clear a picture.
    if (data.isEmpty())
        return true;
    QBuffer buffer;
    buffer.setData(data);
    // With no format set, QImageReader picks the format from the bytes' contents.
    QImageReader reader(&buffer);
    QImage read = reader.read();
    if (read.isNull()) {
        if (error)
            *error = QStringLiteral("그림 자료가 이미지(BMP, JPEG)가 아닙니다.");
        return false;
    }
    *image = read;
    return true;
}

bool ReportImageFromFile(const QString &path, QImage *image, QString *error)
{
    *image = QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("그림 파일 %1을(를) 열 수 없습니다.").arg(path);
        return false;
    }
    QString reason;
    // An empty file passes ReportImageFromData with a null image and no reason; the isNull test
    // turns that into a failure reported as empty.
    if (!ReportImageFromData(file.readAll(), image, &reason) || image->isNull()) {
        if (error)
            *error = QStringLiteral("그림 파일 %1: %2")
                         .arg(path, reason.isEmpty() ? QStringLiteral("비어 있습니다.") : reason);
        return false;
    }
    return true;
}

ReportBand::ReportBand(ReportBandKind kind, const QString &name, double heightMm)
    : m_kind(kind), m_name(name), m_height(heightMm)
{}

QSizeF ReportPageSetup::size() const
{
    // Landscape swaps the sides: 210 x 297 becomes 297 x 210.
    return m_orientation == QPageLayout::Landscape ? m_paper.transposed() : m_paper;
}

QPageLayout ReportPageSetup::pageLayout() const
{
    // ExactMatch keeps the template's size even when it is close to a standard one. Margins stay
    // zero because the Preparer adds them to each object itself.
    const QPageSize pageSize(m_paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, m_orientation, QMarginsF(), QPageLayout::Millimeter);
}

// The non-const lookups walk the lists non-const, so that a layout sharing its data with a copy
// detaches before the caller changes the object.
namespace {
// The object of that name (ignoring case) in bands; a non-const bands is walked non-const.
template<typename Bands>
auto objectIn(Bands &bands, const QString &name) -> decltype(&bands.front().objects().front())
{
    // An empty name matches nothing, so unnamed objects cannot be looked up.
    if (name.isEmpty())
        return nullptr;
    for (auto &band : bands) {
        for (auto &object : band.objects()) {
            if (object.name().compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        }
    }
    return nullptr;
}

template<typename Bands> auto bandIn(Bands &bands, const QString &name) -> decltype(&bands.front())
{
    // Same empty-name rule as objectIn.
    if (name.isEmpty())
        return nullptr;
    for (auto &band : bands) {
        if (band.name().compare(name, Qt::CaseInsensitive) == 0)
            return &band;
    }
    return nullptr;
}
} // namespace

ReportObject *ReportLayout::findObject(const QString &name)
{
    return objectIn(m_bands, name);
}

const ReportObject *ReportLayout::findObject(const QString &name) const
{
    return objectIn(m_bands, name);
}

ReportBand *ReportLayout::findBand(const QString &name)
{
    return bandIn(m_bands, name);
}

const ReportBand *ReportLayout::findBand(const QString &name) const
{
    return bandIn(m_bands, name);
}

namespace {

// Reads one template; every fault stops the reader with its line.
// The attributes an object of this kind may carry.
QStringList allowedAttributes(ReportObjectKind kind)
{
    // Attributes every object kind accepts; the switch adds each kind's own.
    QStringList allowed = {
        QStringLiteral("name"),  QStringLiteral("left"),       QStringLiteral("top"),
        QStringLiteral("width"), QStringLiteral("height"),     QStringLiteral("visible"),
        QStringLiteral("frame"), QStringLiteral("frameWidth"), QStringLiteral("frameColor")};
    const QStringList textAttributes = {
        QStringLiteral("font"),      QStringLiteral("fontSize"),   QStringLiteral("bold"),
        QStringLiteral("italic"),    QStringLiteral("underline"),  QStringLiteral("color"),
        QStringLiteral("align"),     QStringLiteral("valign"),     QStringLiteral("wrap"),
        QStringLiteral("cellWidth"), QStringLiteral("minFontSize")};
    switch (kind) {
    case ReportObjectKind::Text:
    case ReportObjectKind::RichText:
        allowed += textAttributes;
        break;
    case ReportObjectKind::Picture:
        allowed += {QStringLiteral("file"), QStringLiteral("fit")};
        break;
    case ReportObjectKind::Shape:
        allowed += {QStringLiteral("shape"), QStringLiteral("fill")};
        break;
    case ReportObjectKind::Line:
        // A line takes only the common attributes.
        break;
    case ReportObjectKind::CheckBox:
        allowed += {QStringLiteral("checked")};
        break;
    }
    return allowed;
}

class TemplateReader
{
public:
    explicit TemplateReader(const QByteArray &xml) : m_xml(xml) {}

    std::optional<ReportLayout> read(QString *error);

private:
    void fail(const QString &message);
    bool failed() const { return !m_error.isEmpty(); }
    void checkAttributes(const QStringList &allowed);
    QString attr(const QString &name, const QString &fallback = QString()) const;
    QString requiredAttr(const QString &name);
    double mm(const QString &name, double fallback);
    double requiredMm(const QString &name);
    bool flag(const QString &name, bool fallback);
    QColor color(const QString &name, const QColor &fallback);

    void readReport();
    void readPage();
    void readBand();
    void readObject(ReportBand &band);
    bool readFrame(ReportObject &object);
    void readTextStyle(ReportObject &object);
    void readShape(ReportObject &object);
    void readPicture(ReportObject &object);
    bool readContent(ReportObject &object, ReportObjectKind kind, const QString &element);
    void skipToEnd();

    QXmlStreamReader m_xml;
    QString m_error;
    ReportLayout m_layout;
    // Defaults for text objects; the report element's font and fontSize replace them before any
    // band is read.
    ReportFont m_defaultFont{QStringLiteral("굴림체"), 9};
    // Lower-cased names of every band and object read so far. Names must therefore be unique
    // across the whole template, ignoring case, which matches the case-insensitive lookups.
    QSet<QString> m_names;
    // Set by readPage, and readReport fails without it. A second <page> is read again into the
    // same setup.
    bool m_pageSeen = false;
};

void TemplateReader::fail(const QString &message)
{
    // Only the first message is kept, with the line where it happened. raiseError still runs on
    // every fault, so the stream reader stops and the read loops end.
    if (m_error.isEmpty())
        m_error = QStringLiteral("줄 %1: %2").arg(m_xml.lineNumber()).arg(message);
    m_xml.raiseError(message);
}

void TemplateReader::checkAttributes(const QStringList &allowed)
{
    const auto attributes = m_xml.attributes();
    for (const QXmlStreamAttribute &a : attributes) {
        // Attribute names compare case-sensitively; the first unknown one fails the element.
        if (!allowed.contains(a.name().toString())) {
            fail(QStringLiteral("<%1>의 속성 %2은(는) 쓸 수 없습니다.").arg(m_xml.name(), a.name()));
            return;
        }
    }
}

QString TemplateReader::attr(const QString &name, const QString &fallback) const
{
    const auto attributes = m_xml.attributes();
    // A present but empty attribute gives the empty text, not the fallback; flag() and color()
    // treat empty like absent.
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
}

QString TemplateReader::requiredAttr(const QString &name)
{
    if (!m_xml.attributes().hasAttribute(name)) {
        fail(QStringLiteral("<%1>에 속성 %2이(가) 없습니다.").arg(m_xml.name(), name));
        return {};
    }
    return attr(name);
}

double TemplateReader::mm(const QString &name, double fallback)
{
    // Also parses fontSize (points) and rows. An absent attribute gives the fallback; a non-number
    // fails and gives it too.
    if (!m_xml.attributes().hasAttribute(name))
        return fallback;
    bool ok = false;
    const double value = attr(name).toDouble(&ok);
    if (!ok) {
        fail(QStringLiteral("속성 %1의 값 \"%2\"은(는) 숫자가 아닙니다.").arg(name, attr(name)));
        return fallback;
    }
    return value;
}

double TemplateReader::requiredMm(const QString &name)
{
    // A missing attribute is recorded here, and the 0 from mm() is returned, so callers carry on
    // until they check failed().
    requiredAttr(name);
    return mm(name, 0);
}

bool TemplateReader::flag(const QString &name, bool fallback)
{
    // Only the exact texts true and false are accepted; "True" or "1" fail.
    const QString value = attr(name);
    if (value.isEmpty())
        return fallback;
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    fail(QStringLiteral("속성 %1의 값은 true 또는 false입니다.").arg(name));
    return fallback;
}

QColor TemplateReader::color(const QString &name, const QColor &fallback)
{
    const QString value = attr(name);
    if (value.isEmpty())
        return fallback;
    // Accepts what QColor parses from text, such as "red" or "#ff0000".
    const QColor c(value);
    if (!c.isValid()) {
        fail(QStringLiteral("속성 %1의 색 \"%2\"을(를) 알 수 없습니다.").arg(name, value));
        return fallback;
    }
    return c;
}

void TemplateReader::skipToEnd()
{
    // Skips the rest of the element, children included, and leaves the reader at its end tag.
    m_xml.skipCurrentElement();
}

std::optional<ReportLayout> TemplateReader::read(QString *error)
{
    // Only the first element is read; anything after the closing report element is not looked at.
    if (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("report"))
            readReport();
        else
            fail(QStringLiteral("최상위 요소는 <report>이어야 합니다."));
    }
    // Malformed XML is raised by the stream reader itself; its message is used when no fault of
    // our own was recorded.
    if (!failed() && m_xml.hasError())
        m_error = QStringLiteral("줄 %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
    // Nothing failed but no name was set, for instance name="" on the report.
    if (!failed() && m_layout.name().isEmpty())
        m_error = QStringLiteral("보고서 양식이 비어 있습니다.");
    if (failed()) {
        if (error)
            *error = m_error;
        return std::nullopt;
    }
    return m_layout;
}

void TemplateReader::readReport()
{
    checkAttributes({QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("font"),
                     QStringLiteral("fontSize"), QStringLiteral("printer")});
    // requiredAttr fails on a missing name; a present but empty name is caught later by read().
    m_layout.setName(requiredAttr(QStringLiteral("name")));
    m_layout.setTitle(attr(QStringLiteral("title")).trimmed());
    m_layout.setPrinterName(attr(QStringLiteral("printer")));
    m_defaultFont.family = attr(QStringLiteral("font"), m_defaultFont.family);
    m_defaultFont.size = mm(QStringLiteral("fontSize"), m_defaultFont.size);
    // page and band may come in any order and may repeat; bands keep their template order, which
    // the Preparer follows.
    while (!failed() && m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("page"))
            readPage();
        else if (m_xml.name() == QLatin1String("band"))
            readBand();
        else
            fail(QStringLiteral("<report> 안에 <%1>은(는) 올 수 없습니다.").arg(m_xml.name()));
    }
    if (!failed() && !m_pageSeen)
        fail(QStringLiteral("<page>가 없습니다."));
}

void TemplateReader::readPage()
{
    checkAttributes({QStringLiteral("paper"), QStringLiteral("width"), QStringLiteral("height"),
                     QStringLiteral("orientation"), QStringLiteral("marginLeft"), QStringLiteral("marginTop"),
                     QStringLiteral("marginRight"), QStringLiteral("marginBottom")});
    m_pageSeen = true;
    ReportPageSetup &page = m_layout.page();
    // The paper defaults to A4. "custom" takes width and height in millimetres, and both are
    // required.
    const QString paper = attr(QStringLiteral("paper"), QStringLiteral("A4"));
    if (paper == QLatin1String("custom")) {
        page.setPaperSize(QSizeF(requiredMm(QStringLiteral("width")), requiredMm(QStringLiteral("height"))));
    } else {
        static const QHash<QString, QPageSize::PageSizeId> sizes = {
            {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("B4"), QPageSize::B4},
            {QStringLiteral("B5"), QPageSize::B5}, {QStringLiteral("Letter"), QPageSize::Letter},
        };
        if (!sizes.contains(paper)) {
            fail(QStringLiteral("용지 %1을(를) 알 수 없습니다.").arg(paper));
            return;
        }
        page.setPaperSize(QPageSize::size(sizes.value(paper), QPageSize::Millimeter));
    }
    // Only portrait and landscape are accepted; portrait leaves the setup's orientation as it is.
    const QString orientation = attr(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        page.setOrientation(QPageLayout::Landscape);
    else if (orientation != QLatin1String("portrait"))
        fail(QStringLiteral("방향은 portrait 또는 landscape입니다."));
    page.setMargins(QMarginsF(mm(QStringLiteral("marginLeft"), 0), mm(QStringLiteral("marginTop"), 0),
                              mm(QStringLiteral("marginRight"), 0), mm(QStringLiteral("marginBottom"), 0)));
    // Any content inside <page> is skipped without checks.
    skipToEnd();
}

void TemplateReader::readBand()
{
    checkAttributes({QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("height"),
                     QStringLiteral("rows"), QStringLiteral("visible")});
    static const QHash<QString, ReportBandKind> kinds = {
        {QStringLiteral("reportTitle"), ReportBandKind::ReportTitle},
        {QStringLiteral("pageHeader"), ReportBandKind::PageHeader},
        {QStringLiteral("masterData"), ReportBandKind::MasterData},
        {QStringLiteral("columnFooter"), ReportBandKind::ColumnFooter},
        {QStringLiteral("pageFooter"), ReportBandKind::PageFooter},
    };
    const QString kindText = requiredAttr(QStringLiteral("kind"));
    if (failed())
        return;
    // An unknown kind fails; kind names are case-sensitive.
    if (!kinds.contains(kindText)) {
        fail(QStringLiteral("띠 종류 %1을(를) 알 수 없습니다.").arg(kindText));
        return;
    }
    const QString name = requiredAttr(QStringLiteral("name"));
    if (failed())
        return;
    // The same name set holds object names, so a band and an object cannot share a name.
    if (m_names.contains(name.toLower())) {
        fail(QStringLiteral("이름 %1이(가) 두 번 쓰였습니다.").arg(name));
        return;
    }
    m_names.insert(name.toLower());
    // height is required. rows belongs only to masterData, where it defaults to 1 and is
    // truncated: rows="2.7" gives 2.
    ReportBand band(kinds.value(kindText), name, requiredMm(QStringLiteral("height")));
    band.setVisible(flag(QStringLiteral("visible"), true));
    if (band.kind() == ReportBandKind::MasterData)
        band.setRowCount(int(mm(QStringLiteral("rows"), 1)));
    else if (m_xml.attributes().hasAttribute(QStringLiteral("rows")))
        fail(QStringLiteral("rows는 masterData 띠에만 씁니다."));
    // Every child element is read as an object, and readObject rejects unknown ones.
    while (!failed() && m_xml.readNextStartElement())
        readObject(band);
    // Appended only whole, after all its objects were read.
    if (!failed())
        m_layout.bands().append(band);
}

// The frame edges, width and colour; false when an edge name is unknown.
bool TemplateReader::readFrame(ReportObject &object)
{
    // frame is none (the default), all, or a comma list of edges: "left, bottom" gives those two,
    // with spaces around names ignored.
    const QString frame = attr(QStringLiteral("frame"), QStringLiteral("none"));
    ReportFrameEdges edges;
    if (frame == QLatin1String("all")) {
        edges =
            ReportFrameEdge::Left | ReportFrameEdge::Top | ReportFrameEdge::Right | ReportFrameEdge::Bottom;
    } else if (frame != QLatin1String("none")) {
        static const QHash<QString, ReportFrameEdge> edgeNames = {
            {QStringLiteral("left"), ReportFrameEdge::Left},
            {QStringLiteral("top"), ReportFrameEdge::Top},
            {QStringLiteral("right"), ReportFrameEdge::Right},
            {QStringLiteral("bottom"), ReportFrameEdge::Bottom},
        };
        const QStringList parts = frame.split(QLatin1Char(','));
        for (const QString &part : parts) {
            if (!edgeNames.contains(part.trimmed())) {
                fail(QStringLiteral("테두리 %1을(를) 알 수 없습니다.").arg(part));
                return false;
            }
            edges |= edgeNames.value(part.trimmed());
        }
    }
    object.setFrame(edges);
    // Width and colour keep the object's defaults when absent.
    object.setFrameWidth(mm(QStringLiteral("frameWidth"), object.frameWidth()));
    object.setFrameColor(color(QStringLiteral("frameColor"), object.frameColor()));
    return true;
}

// Font, colour, wrapping and alignment of a text object.
void TemplateReader::readTextStyle(ReportObject &object)
{
    // Starts from the report's default font; bold, italic and underline do not inherit and default
    // to off.
    ReportFont font = m_defaultFont;
    font.family = attr(QStringLiteral("font"), font.family);
    font.size = mm(QStringLiteral("fontSize"), font.size);
    font.bold = flag(QStringLiteral("bold"), false);
    font.italic = flag(QStringLiteral("italic"), false);
    font.underline = flag(QStringLiteral("underline"), false);
    object.setFont(font);
    object.setColor(color(QStringLiteral("color"), object.color()));
    // wrap defaults to on; cellWidth and minFontSize default to 0.
    object.setWordWrap(flag(QStringLiteral("wrap"), true));
    object.setCellWidth(mm(QStringLiteral("cellWidth"), 0));
    object.setMinFontSize(mm(QStringLiteral("minFontSize"), 0));
    // The horizontal and vertical parts combine: align="right" valign="bottom" gives AlignRight |
    // AlignBottom. The defaults are left and top.
    Qt::Alignment alignment;
    const QString align = attr(QStringLiteral("align"), QStringLiteral("left"));
    if (align == QLatin1String("left"))
        alignment = Qt::AlignLeft;
    else if (align == QLatin1String("center"))
        alignment = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        alignment = Qt::AlignRight;
    else if (align == QLatin1String("justify"))
        alignment = Qt::AlignJustify;
    else
        fail(QStringLiteral("align은 left, center, right, justify입니다."));
    const QString valign = attr(QStringLiteral("valign"), QStringLiteral("top"));
    if (valign == QLatin1String("top"))
        alignment |= Qt::AlignTop;
    else if (valign == QLatin1String("center"))
        alignment |= Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        alignment |= Qt::AlignBottom;
    else
        fail(QStringLiteral("valign은 top, center, bottom입니다."));
    object.setAlignment(alignment);
}

void TemplateReader::readShape(ReportObject &object)
{
    const QString shape = attr(QStringLiteral("shape"), QStringLiteral("rectangle"));
    if (shape == QLatin1String("rectangle"))
        object.setShapeType(ReportObject::ShapeType::Rectangle);
    else if (shape == QLatin1String("roundRectangle"))
        object.setShapeType(ReportObject::ShapeType::RoundRectangle);
    else if (shape == QLatin1String("ellipse"))
        object.setShapeType(ReportObject::ShapeType::Ellipse);
    else
        fail(QStringLiteral("도형 %1을(를) 알 수 없습니다.").arg(shape));
    // Without fill the colour is an invalid QColor.
    object.setFillColor(color(QStringLiteral("fill"), QColor()));
}

void TemplateReader::readPicture(ReportObject &object)
{
    // aspect, the default, leaves the object's fit as it is; only stretch sets it.
    const QString fit = attr(QStringLiteral("fit"), QStringLiteral("aspect"));
    if (fit == QLatin1String("stretch"))
        object.setPictureFit(ReportObject::PictureFit::Stretch);
    else if (fit != QLatin1String("aspect"))
        fail(QStringLiteral("fit은 aspect 또는 stretch입니다."));
    // The file is loaded while the template is read, with the path as written, so a relative path
    // resolves against the working directory. A load failure fails the whole template.
    const QString file = attr(QStringLiteral("file"));
    if (!file.isEmpty()) {
        QImage image;
        QString pictureError;
        if (!ReportImageFromFile(file, &image, &pictureError))
            fail(pictureError);
        object.setPicture(image);
    }
}

// The text of a text object; any other object must be empty. False when it is not.
bool TemplateReader::readContent(ReportObject &object, ReportObjectKind kind, const QString &element)
{
    if (kind == ReportObjectKind::Text || kind == ReportObjectKind::RichText) {
        // ErrorOnUnexpectedElement makes a child element inside a text object an XML error, which
        // read() reports.
        object.setText(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
    } else {
        // Reads up to the element's end tag: comments and whitespace pass, while a child element
        // or other text fails. Stopping at the end tag leaves the reader where readBand's loop
        // expects it.
        while (m_xml.readNext() != QXmlStreamReader::EndElement && !m_xml.hasError()) {
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace())) {
                fail(QStringLiteral("<%1>에는 내용을 쓸 수 없습니다.").arg(element));
                return false;
            }
        }
    }
    return true;
}

void TemplateReader::readObject(ReportBand &band)
{
    static const QHash<QString, ReportObjectKind> kinds = {
        {QStringLiteral("text"), ReportObjectKind::Text},
        {QStringLiteral("richtext"), ReportObjectKind::RichText},
        {QStringLiteral("picture"), ReportObjectKind::Picture},
        {QStringLiteral("shape"), ReportObjectKind::Shape},
        {QStringLiteral("line"), ReportObjectKind::Line},
        {QStringLiteral("checkbox"), ReportObjectKind::CheckBox},
    };
    // The element name picks the kind, so an element missing from the table fails as not allowed
    // in a band.
    const QString element = m_xml.name().toString();
    if (!kinds.contains(element)) {
        fail(QStringLiteral("<band> 안에 <%1>은(는) 올 수 없습니다.").arg(element));
        return;
    }
    const ReportObjectKind kind = kinds.value(element);
    checkAttributes(allowedAttributes(kind));
    if (failed())
        return;

    // name is optional for objects, but when given it must be unique across bands and objects,
    // ignoring case.
    const QString name = attr(QStringLiteral("name"));
    if (!name.isEmpty()) {
        if (m_names.contains(name.toLower())) {
            fail(QStringLiteral("이름 %1이(가) 두 번 쓰였습니다.").arg(name));
            return;
        }
        m_names.insert(name.toLower());
    }
    ReportObject object(kind, name);
    // left and top default to 0 and are relative to the band; width and height are required.
    object.setGeometry(QRectF(mm(QStringLiteral("left"), 0), mm(QStringLiteral("top"), 0),
                              requiredMm(QStringLiteral("width")), requiredMm(QStringLiteral("height"))));
    object.setVisible(flag(QStringLiteral("visible"), true));

    // A bad edge name ends the object before its kind's own attributes are read.
    if (!readFrame(object))
        return;

    if (kind == ReportObjectKind::Text || kind == ReportObjectKind::RichText)
        readTextStyle(object);
    if (kind == ReportObjectKind::Shape)
        readShape(object);
    if (kind == ReportObjectKind::CheckBox)
        object.setChecked(flag(QStringLiteral("checked"), false));
    if (kind == ReportObjectKind::Picture)
        readPicture(object);
    // A fault from the style, shape, checkbox or picture readers stops before the content is read.
    if (failed())
        return;

    if (!readContent(object, kind, element))
        return;
    // Added only after its content was read and checked.
    band.objects().append(object);
}

} // namespace

std::optional<ReportLayout> ReportLayout::fromXml(const QByteArray &xml, QString *error)
{
    TemplateReader reader(xml);
    return reader.read(error);
}

std::optional<ReportLayout> ReportLayout::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("보고서 양식 %1을(를) 열 수 없습니다.").arg(path);
        return std::nullopt;
    }
    QString reason;
    auto layout = fromXml(file.readAll(), &reason);
    // The reader's line-numbered reason gets the path in front of it.
    if (!layout && error)
        *error = QStringLiteral("보고서 양식 %1: %2").arg(path, reason);
    return layout;
}
