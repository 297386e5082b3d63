#pragma once

#include <QPixmap>
#include <QSize>

// The car drawing under the body-panel map: left side, top, frame seen from above and right side,
// with the body parts 1 to 19 numbered where their spots lie.
namespace CarDrawing {
QPixmap Picture(QSize size = QSize(500, 230));
}
