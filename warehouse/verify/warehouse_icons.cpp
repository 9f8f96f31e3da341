// The warehouse client's pictures; see warehouse_icons.h.
#include "warehouse/verify/warehouse_icons.h"

#include <QPainter>
#include <QPixmap>

#include "billcommon/member_icons.h"

namespace velk::warehouse {

// Hands the style straight to billcommon::MemberStyleIcon, so member pictures here match whatever
// that function draws for each style.
QIcon PersonIcon(int memberStyle) { return billcommon::MemberStyleIcon(memberStyle); }

// Two overlapping figures: a partner of the business.
QIcon RelationIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colours[] = {QColor(70, 150, 90), QColor(210, 140, 40)};
  for (int i = 0; i < 2; ++i) {
    // The second figure starts 5 pixels right of the first. Its body spans 6 to 14 and the first's
    // spans 1 to 9, so they overlap at 6 to 9, and the later one covers the earlier.
    const qreal x = i * 5;
    p.setPen(colours[i].darker(140));
    p.setBrush(QColor(250, 220, 190));
    p.drawEllipse(QRectF(x + 2, 1, 5, 5));
    p.setBrush(colours[i]);
    p.drawRoundedRect(QRectF(x + 1, 7, 8, 8), 2, 2);
  }
  return QIcon(pm);
}

// Two parcels stacked on a pallet, at 32 x 32.
QIcon ProgramIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(90, 60, 30));
  p.setBrush(QColor(150, 110, 70));
  // The pallet is the bottom strip, from y 26 to 30, under the parcels.
  p.drawRect(QRectF(2, 26, 28, 4));
  p.setBrush(QColor(214, 170, 110));
  p.drawRect(QRectF(4, 14, 12, 12));
  p.drawRect(QRectF(16, 14, 12, 12));
  p.drawRect(QRectF(10, 2, 12, 12));
  p.setPen(QPen(QColor(170, 120, 60), 2));
  // Tape lines run down each parcel's centre (4+6=10, 16+6=22, then 10+6=16). They are drawn after
  // the boxes so they stay on top.
  for (qreal x : {10.0, 22.0}) p.drawLine(QPointF(x, 14), QPointF(x, 26));
  p.drawLine(QPointF(16, 2), QPointF(16, 14));
  return QIcon(pm);
}

}  // namespace velk::warehouse
