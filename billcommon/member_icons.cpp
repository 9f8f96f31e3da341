// The member pictures; see member_icons.h.
#include "billcommon/member_icons.h"

#include <QPainter>
#include <QPixmap>

namespace velk::billcommon {
namespace {

// Draws a 16 x 16 figure on a transparent ground: a head in a fixed light colour above a rounded
// body filled with `body`, both outlined in a darker shade of `body`, so only the body colour
// tells the member kinds apart.
QPixmap Person(const QColor& body) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(body.darker(140));
  p.setBrush(QColor(250, 220, 190));
  p.drawEllipse(QRectF(5, 1, 6, 6));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
  return pm;
}

// Draws a grey-blue block with three rows of two light windows, at y 5, 8 and 11 (the loop steps
// by 3 while y <= 11).
QPixmap Building() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(80, 80, 80));
  p.setBrush(QColor(170, 180, 200));
  p.drawRect(2, 3, 11, 12);
  p.setBrush(QColor(255, 255, 210));
  for (int y = 5; y <= 11; y += 3) {
    p.drawRect(4, y, 2, 2);
    p.drawRect(9, y, 2, 2);
  }
  return pm;
}

}  // namespace

// Style 32 gets the pink figure and 34 the building; every other value, 33 included, falls to the
// blue figure.
QIcon MemberStyleIcon(int style) {
  switch (style) {
    case 32: return QIcon(Person(QColor(220, 90, 140)));
    case 34: return QIcon(Building());
    default: return QIcon(Person(QColor(60, 110, 200)));
  }
}

// The style is turned into a position in the three-entry set: style 33 gives 1, while 35 gives 3
// and 31 gives -1, both outside the set, so both return a null icon.
QIcon MemberIconOf(const MemberIconIds& icons, int style) {
  const int image = style - 32;
  if (image < 0 || image >= static_cast<int>(icons.size())) return {};
  return MemberStyleIcon(style);  // every set draws the style's picture
}

}  // namespace velk::billcommon
