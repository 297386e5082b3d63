#include "inspection/CarDrawing.h"

#include "inspection/CarCheckPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace CarDrawing {

namespace {
// One side view: body outline from bonnet to boot, windows and wheels (front at the top).
void sideView(QPainter &p, int x, bool mirrored)
{
    const int w = 100;
    const auto mx = [&](int dx) { return mirrored ? x + w - dx : x + dx; };
    QPainterPath body;
    body.moveTo(mx(30), 8);
    body.cubicTo(mx(55), 2, mx(75), 2, mx(80), 20);
    body.lineTo(mx(82), 205);
    body.cubicTo(mx(80), 222, mx(40), 224, mx(30), 212);
    body.lineTo(mx(16), 170);
    body.lineTo(mx(12), 60);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(mx(16), 68, mx(82), 68);
    p.drawLine(mx(16), 160, mx(82), 160);
    p.drawLine(mx(14), 118, mx(82), 118);
    for (int wy : {40, 188})
        p.drawEllipse(QPoint(mx(86), wy), 8, 16);
}
} // namespace

QPixmap Picture(QSize size)
{
    QPixmap picture(500, 230);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.2));

    sideView(p, 4, false);  // left side
    sideView(p, 390, true); // right side
    // Top: bonnet, roof and boot lid seen from above.
    p.drawRoundedRect(QRect(150, 10, 80, 206), 24, 24);
    p.drawLine(158, 62, 222, 62);
    p.drawLine(160, 160, 220, 160);
    p.drawRect(QRect(164, 92, 52, 66));
    // Frame from above: side members, cross members, inner panels.
    p.drawRoundedRect(QRect(266, 2, 98, 216), 10, 10);
    p.drawLine(288, 30, 288, 200);
    p.drawLine(342, 30, 342, 200);
    for (int y : {16, 70, 92, 150, 176, 204})
        p.drawLine(270, y, 360, y);

    // Each part's number at its first spot, the spots themselves lightly outlined.
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(9);
    p.setFont(f);
    QList<int> numbered;
    for (const CarCheckPanel::Button &b : CarCheckPanel::PanelButtons()) {
        if (!b.visible)
            continue;
        p.setPen(QPen(QColor(170, 190, 220), 1, Qt::DotLine));
        p.drawRect(b.spot.adjusted(0, 0, -1, -1));
        if (numbered.contains(b.part))
            continue;
        numbered.append(b.part);
        p.setPen(QColor(40, 70, 160));
        p.drawText(b.spot, Qt::AlignLeft | Qt::AlignTop, QString::number(b.part));
    }
    p.end();
    return size == picture.size() ? picture
                                  : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace CarDrawing
