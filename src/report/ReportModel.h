#pragma once

#include <QByteArray>
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The object model of a report template: a page, bands and the objects on them, all in millimetres.

// The smallest font size (points) a text shrinks to when it does not fit its box at its own size.
inline constexpr double SmallestReportFontSize = 6;

enum class ReportObjectKind
{
    Text = 0x01,
    RichText = 0x02,
    Picture = 0x04,
    Shape = 0x08,
    Line = 0x10,
    CheckBox = 0x20,
};
Q_DECLARE_FLAGS(ReportObjectKinds, ReportObjectKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportObjectKinds)

enum class ReportFrameEdge
{
    Left = 0x1,
    Top = 0x2,
    Right = 0x4,
    Bottom = 0x8,
};
Q_DECLARE_FLAGS(ReportFrameEdges, ReportFrameEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportFrameEdges)

// The font family a template names, mapped to the installed Korean fonts ("굴림체" -> NanumGothicCoding,
// ...).
QString ReportFontFamily(const QString &templateFamily);

// A font as a template gives it: the original family name and a size in points.
struct ReportFont
{
    QString family;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font to paint with (family mapped, no hinting so that every device lays out alike).
    QFont toQFont() const;
    bool operator==(const ReportFont &) const = default;
};

class ReportObject
{
public:
    enum class ShapeType
    {
        Rectangle,
        RoundRectangle,
        Ellipse
    };
    enum class PictureFit
    {
        KeepAspect,
        Stretch
    };

    ReportObject() = default;
    ReportObject(ReportObjectKind kind, const QString &name);

    ReportObjectKind kind() const { return m_kind; }
    QString name() const { return m_name; }

    // Rectangle in mm: relative to its band (left from the left margin) in a template, relative to the
    // paper's top-left corner on a prepared page. A line runs from top-left to bottom-right.
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &mm) { m_geometry = mm; }
    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }
    void setLeft(double mm) { m_geometry.moveLeft(mm); }
    void setTop(double mm) { m_geometry.moveTop(mm); }
    void setWidth(double mm) { m_geometry.setWidth(mm); }
    void setHeight(double mm) { m_geometry.setHeight(mm); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Text of a text object (may hold [Name] fields); HTML of a rich-text object.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    ReportFont font() const { return m_font; }
    void setFont(const ReportFont &font) { m_font = font; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool bold) { m_font.bold = bold; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // A text written into a row of printed cells of this width (mm), one character a cell, the last
    // character in the box's rightmost cell; 0 writes it as a whole.
    double cellWidth() const { return m_cellWidth; }
    void setCellWidth(double mm) { m_cellWidth = mm; }
    // The smallest font size (points) a filled text may shrink to so that it fits its box; 0 is the
    // report layer's SmallestReportFontSize.
    double minFontSize() const { return m_minFontSize; }
    void setMinFontSize(double points) { m_minFontSize = points; }

    ReportFrameEdges frame() const { return m_frame; }
    void setFrame(ReportFrameEdges edges) { m_frame = edges; }
    // Pen width of the frame, of a line and of a shape's outline, in mm.
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double mm) { m_frameWidth = mm; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color) { m_frameColor = color; }

    ShapeType shapeType() const { return m_shapeType; }
    void setShapeType(ShapeType type) { m_shapeType = type; }
    // Fill of a shape; invalid means none.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &image) { m_picture = image; }
    void clearPicture() { m_picture = QImage(); }
    PictureFit pictureFit() const { return m_pictureFit; }
    void setPictureFit(PictureFit fit) { m_pictureFit = fit; }

private:
    ReportObjectKind m_kind = ReportObjectKind::Text;
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    QString m_text;
    ReportFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = true;
    double m_cellWidth = 0;
    double m_minFontSize = 0;
    ReportFrameEdges m_frame;
    double m_frameWidth = 0.2;
    QColor m_frameColor = Qt::black;
    ShapeType m_shapeType = ShapeType::Rectangle;
    QColor m_fillColor;
    bool m_checked = false;
    QImage m_picture;
    PictureFit m_pictureFit = PictureFit::KeepAspect;
};

// A picture from bytes as the database keeps it (Windows BMP or JPEG). Empty bytes (a NULL field) give a
// null image and true; bytes that are no image give false and the reason.
bool ReportImageFromData(const QByteArray &data, QImage *image, QString *error);
// A picture from a file or resource; a missing, empty or unreadable file gives false and the reason.
bool ReportImageFromFile(const QString &path, QImage *image, QString *error);

enum class ReportBandKind
{
    ReportTitle,
    PageHeader,
    MasterData,
    // Printed on every page right under its last master row.
    ColumnFooter,
    PageFooter
};

class ReportBand
{
public:
    ReportBand() = default;
    ReportBand(ReportBandKind kind, const QString &name, double heightMm);

    ReportBandKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Number of rows of a master-data band.
    int rowCount() const { return m_rowCount; }
    void setRowCount(int rows) { m_rowCount = rows; }

    QList<ReportObject> &objects() { return m_objects; }
    const QList<ReportObject> &objects() const { return m_objects; }

private:
    ReportBandKind m_kind = ReportBandKind::MasterData;
    QString m_name;
    double m_height = 0;
    bool m_visible = true;
    int m_rowCount = 0;
    QList<ReportObject> m_objects;
};

// Paper, orientation and margins in mm.
class ReportPageSetup
{
public:
    // Paper size in portrait, in mm.
    QSizeF paperSize() const { return m_paper; }
    void setPaperSize(const QSizeF &portraitMm) { m_paper = portraitMm; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    // The page as it is printed (width and height swapped in landscape).
    QSizeF size() const;
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &mm) { m_margins = mm; }
    void setMarginLeft(double mm) { m_margins.setLeft(mm); }
    void setMarginTop(double mm) { m_margins.setTop(mm); }
    void setMarginRight(double mm) { m_margins.setRight(mm); }
    void setMarginBottom(double mm) { m_margins.setBottom(mm); }
    // The device page layout: the whole paper, no device margins (the report places everything itself).
    QPageLayout pageLayout() const;

private:
    QSizeF m_paper{210, 297};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
};

// A whole report template: page, bands, objects. Objects are found by name ignoring case.
class ReportLayout
{
public:
    // Parses a template; nullopt and the reason (with its line) when it is not a valid template.
    static std::optional<ReportLayout> fromXml(const QByteArray &xml, QString *error);
    // Loads a template file or resource (":/...").
    static std::optional<ReportLayout> load(const QString &path, QString *error);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The document's Korean title, which the clerk sees: the print job's name, the preview's caption
    // and the PDF file's name. Empty when the template gives none.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The printer the template keeps ("Default" or empty: the system's default printer).
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString &name) { m_printerName = name; }

    ReportPageSetup &page() { return m_page; }
    const ReportPageSetup &page() const { return m_page; }
    QList<ReportBand> &bands() { return m_bands; }
    const QList<ReportBand> &bands() const { return m_bands; }

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    ReportBand *findBand(const QString &name);
    const ReportBand *findBand(const QString &name) const;

private:
    QString m_name;
    QString m_title;
    QString m_printerName;
    ReportPageSetup m_page;
    QList<ReportBand> m_bands;
};
