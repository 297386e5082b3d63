/*
 * Collects the texts a widget paints, without drawing any pixels. DrawnTexts renders the widget
 * into a RecordingDevice. That device's paint engine ignores every drawing call except text items,
 * which it appends in the order they are drawn. The device reports the widget's own size and fixed
 * 96 dpi metrics.
 */
#include "DrawnText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>

#include <climits>

namespace {

// Paints nothing; keeps every text item it is asked to draw.
class TextRecorder : public QPaintEngine
{
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    // Each drawTextItem call adds one entry holding that item's string. Every other draw call
    // leaves no trace.
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    // paintEngine is const but hands out a writable engine, which is why m_engine is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi: pixels × 25.4 / 96, written as × 254 / 960 in integers. For
            // example, 960 px gives 254 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a pixel ratio of 1, the scaled ratio is just the scale factor itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecorder m_engine;
};

} // namespace

QStringList DrawnTexts(QWidget *widget)
{
    RecordingDevice device(widget->size());
    // render paints the widget and its visible children into the device, so their texts are
    // recorded too.
    widget->render(&device);
    return device.texts();
}
