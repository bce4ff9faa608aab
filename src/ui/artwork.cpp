#include "ui/artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace sumora {
namespace {

const QColor kPanelBlue(52, 132, 220);
const QColor kPanelEdge(24, 86, 160);
const QColor kTextLine(28, 40, 56);
const QColor kHighlight(255, 210, 60);

// One panel on a 32-unit grid; `first_line` colours its top line.
void DrawPanel(QPainter& painter, const QRectF& box, const QColor& first_line) {
  painter.setPen(QPen(kPanelEdge, 1.0));
  painter.setBrush(kPanelBlue);
  painter.drawRoundedRect(box, 3.0, 3.0);
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < 4; ++row) {
    const double width = row == 3 ? box.width() - 8.5 : box.width() - 5.5;
    painter.setBrush(row == 0 ? first_line : kTextLine);
    painter.drawRoundedRect(
        QRectF(box.left() + 2.75, box.top() + 3.5 + row * 4.5, width, 2.0), 0.8,
        0.8);
  }
}

// The two panels on the 32-unit grid, centred on (16, 16), scaled by `scale`
// about the square's centre.
QPixmap DrawIcon(int size, const QColor& ground, double scale) {
  QPixmap pixmap(size, size);
  pixmap.fill(ground);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(size / 2.0, size / 2.0);
  painter.scale(scale * size / 32.0, scale * size / 32.0);
  painter.translate(-16.0, -16.0);
  DrawPanel(painter, QRectF(1.5, 5.5, 14, 21), kTextLine);
  DrawPanel(painter, QRectF(16.5, 5.5, 14, 21), kHighlight);
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(DrawApplicationIcon(size));
  return icon;
}

QPixmap DrawApplicationIcon(int size) {
  return DrawIcon(size, Qt::transparent, 1.0);
}

QPixmap DrawMaskableIcon(int size, const QColor& ground) {
  // The panels reach 15 units across and 11 down from the centre, edges
  // included: 18.6 units to a corner, which must lie within 40% of the
  // 32-unit width (12.8 units).
  constexpr double kInSafeZone = 12.8 / 18.7;
  return DrawIcon(size, ground, kInSafeZone);
}

}  // namespace sumora
