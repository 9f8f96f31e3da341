// See account_tree_icons.h. Drawn once at 16x16 on a transparent ground.
#include "finance/queries/account_tree_icons.h"

#include <QPainter>
#include <QPixmap>

#include "finance/queries/account_tree.h"

namespace velk::finance {
namespace {

QIcon Folder() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 90));
  // The half-pixel coordinates put the 1-pixel pen on pixel centres, so the antialiased outlines
  // stay sharp.
  p.drawRect(QRectF(1.5, 3.5, 6, 3));     // the tab
  p.drawRect(QRectF(1.5, 5.5, 13, 8.5));  // the body
  return QIcon(pixmap);
}

QIcon Sheet() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(70, 90, 140), 1));
  p.setBrush(QColor(255, 255, 245));
  p.drawRect(QRectF(3.5, 1.5, 9, 13));
  // This draws three rules, at y 5, 8 and 11, each offset half a pixel to fill one row.
  for (int y = 5; y <= 11; y += 3) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
  return QIcon(pixmap);
}

}  // namespace

QIcon AccountTreeImage(int image) {
  // Function-local statics draw each picture once, on the first call. Any image other than
  // kTreeImageLeaf gets the folder.
  static const QIcon folder = Folder();
  static const QIcon sheet = Sheet();
  return image == kTreeImageLeaf ? sheet : folder;
}

}  // namespace velk::finance
