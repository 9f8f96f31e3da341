// The library's icons, painted on a 16 x 16 grid (and at twice the size for dense screens).
#include "selectlib/select_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velk::selectlib {
namespace {

// A folder: back with its tab, then the front flap, in one colour.
void Folder(QPainter& p, QColor colour) {
  // The back is drawn darker than the front flap so the flap stands out; the half coordinates put
  // the thin outlines on pixel centres at the 16 size.
  p.setPen(QPen(colour.darker(160), 0.8));
  p.setBrush(colour.darker(115));
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(14.5, 5);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.drawPath(back);
  // The flap is drawn after the back so it covers the back's lower part; its top edge, at y 7,
  // reaches x 15.5, a little past the back's 14.5.
  p.setBrush(colour);
  QPainterPath front;
  front.moveTo(1.5, 13.5);
  front.lineTo(3, 7);
  front.lineTo(15.5, 7);
  front.lineTo(14.5, 13.5);
  front.closeSubpath();
  p.drawPath(front);
}

// A person: head and shoulders, centred at x, of the given height scale.
void Person(QPainter& p, qreal x, qreal top, qreal scale, QColor colour) {
  // The head is a circle of radius 2.4·scale; the body is a cubic arch whose base lies at 11·scale
  // below top. Example: scale 1.25 at top 1.5 puts the head's centre at y 4.75 and the base at
  // 15.25, inside the 16 grid.
  p.setPen(QPen(colour.darker(170), 0.8));
  p.setBrush(QColor(250, 214, 170));
  p.drawEllipse(QPointF(x, top + 2.6 * scale), 2.4 * scale, 2.4 * scale);
  p.setBrush(colour);
  QPainterPath body;
  body.moveTo(x - 4.6 * scale, top + 11 * scale);
  body.cubicTo(x - 4.6 * scale, top + 6 * scale, x + 4.6 * scale, top + 6 * scale, x + 4.6 * scale, top + 11 * scale);
  body.closeSubpath();
  p.drawPath(body);
}

void Building(QPainter& p) {
  p.setPen(QPen(QColor(70, 70, 80), 0.8));
  p.setBrush(QColor(176, 184, 196));
  p.drawRect(QRectF(2.5, 2.5, 11, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 110, 190));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawRect(QRectF(4 + col * 3.2, 4 + row * 3, 1.8, 1.8));
  p.setBrush(QColor(110, 70, 40));
  p.drawRect(QRectF(6.8, 11.5, 2.4, 3));
}

// A parcel seen from above and the front, tied with a band.
void Parcel(QPainter& p) {
  // Lid, front and darker right side are drawn in that order, and the band comes last so that it
  // lies over the lid's edge and the front.
  const QColor side(196, 140, 72), top(222, 176, 110);
  p.setPen(QPen(QColor(110, 70, 30), 0.8));
  p.setBrush(top);
  QPainterPath lid;
  lid.moveTo(1.5, 5.5);
  lid.lineTo(5.5, 2);
  lid.lineTo(14.5, 2);
  lid.lineTo(10.5, 5.5);
  lid.closeSubpath();
  p.drawPath(lid);
  p.setBrush(side);
  p.drawRect(QRectF(1.5, 5.5, 9, 9));
  p.setBrush(side.darker(120));
  QPainterPath right;
  right.moveTo(10.5, 5.5);
  right.lineTo(14.5, 2);
  right.lineTo(14.5, 11);
  right.lineTo(10.5, 14.5);
  right.closeSubpath();
  p.drawPath(right);
  p.setPen(QPen(QColor(236, 226, 190), 1.2));
  p.drawLine(QPointF(6, 5.5), QPointF(6, 14.5));
}

// An id with no case draws nothing and leaves a transparent picture. Directory icons put a figure
// over a folder.
void Paint(QPainter& p, int iconId) {
  switch (iconId) {
    case IDI_MEMBER_DIR:
      Folder(p, QColor(245, 200, 66));
      Person(p, 10, 6.5, 0.7, QColor(60, 110, 200));
      break;
    case IDI_MEMBER_FEMALE: Person(p, 8, 1.5, 1.25, QColor(214, 70, 120)); break;
    case IDI_MEMBER: Person(p, 8, 1.5, 1.25, QColor(50, 100, 200)); break;
    case IDI_UNIT: Building(p); break;
    case IDI_BSRL_DIR:
      Folder(p, QColor(96, 186, 150));
      Person(p, 10, 6.5, 0.7, QColor(30, 120, 90));
      break;
    case IDI_BSRL:
      Person(p, 5.5, 3, 0.95, QColor(30, 140, 100));
      Person(p, 10.5, 4.5, 1.0, QColor(220, 130, 40));
      break;
    case IDI_GOODS: Parcel(p); break;
    // The parcel is shifted to (8, 7) and halved, so it covers x 8.75 to 15.25 and y 8 to 14.25
    // over the folder; restore takes back the shift and halving.
    case IDI_GOODS_DIR:
      Folder(p, QColor(214, 168, 110));
      p.save();
      p.translate(8, 7);
      p.scale(0.5, 0.5);
      Parcel(p);
      p.restore();
      break;
    default: break;
  }
}

// Scaling by size/16 lets the same 16-grid drawing give both the 16 and the 32 pixel picture; the
// transparent fill lets only the shapes show over the row.
QPixmap Draw(int iconId, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  Paint(p, iconId);
  return pixmap;
}

// Every id from IDI_MEMBER_DIR to IDI_GOODS_DIR, both included, passes.
bool Known(int iconId) { return iconId >= IDI_MEMBER_DIR && iconId <= IDI_GOODS_DIR; }

}  // namespace

QIcon SelectIcon(int iconId) {
  if (!Known(iconId)) return QIcon();
  // Each known id is drawn once; later calls return the stored icon, and unknown ids are never
  // stored.
  static QHash<int, QIcon> drawn;  // user-interface thread only
  auto it = drawn.find(iconId);
  if (it != drawn.end()) return *it;
  QIcon icon;
  // Both sizes go into one icon, so Qt can take the sharper one where more pixels are available.
  icon.addPixmap(Draw(iconId, 16));
  icon.addPixmap(Draw(iconId, 32));
  drawn.insert(iconId, icon);
  return icon;
}

// The list keeps the order of the icon list, null icons included, so an entry's image position
// names the same icon in both.
ImageList MakeImageList(const IconList& icons) {
  ImageList images;
  for (int id : icons) images.push_back(SelectIcon(id));
  return images;
}

// With a list of 8, positions 0 to 7 give pictures and 8 or more a null icon; the unsigned type
// rules out negatives.
QIcon ImageAt(const ImageList& images, std::uint8_t image) { return image < images.size() ? images[image] : QIcon(); }

}  // namespace velk::selectlib
