// The bill client's about box and icon; see about_dlg.h.
#include "bills/app/about_dlg.h"

#include <QPainter>
#include <QPixmap>

namespace velk::bills {

QIcon TessaroIcon() {
  // The picture starts transparent, so only the sheet and the pen show. Antialiasing smooths the
  // diagonal pen stroke.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(70, 90, 120));
  p.setBrush(QColor(250, 250, 240));
  p.drawRect(QRectF(5, 2, 20, 27));
  p.setPen(QPen(QColor(120, 140, 170), 1.5));
  // Draws four ruled lines, at y 8, 12.5, 17 and 21.5.
  for (qreal y = 8; y <= 22; y += 4.5) p.drawLine(QPointF(9, y), QPointF(21, y));
  p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(18, 29), QPointF(29, 14));
  return QIcon(pm);
}

}  // namespace velk::bills
