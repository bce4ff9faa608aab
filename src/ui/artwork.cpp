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

QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 32.0, size / 32.0);
  DrawPanel(painter, QRectF(1.5, 5.5, 14, 21), kTextLine);
  DrawPanel(painter, QRectF(16.5, 5.5, 14, 21), kHighlight);
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(DrawIcon(size));
  return icon;
}

}  // namespace sumora
