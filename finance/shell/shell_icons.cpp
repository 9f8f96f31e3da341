// See shell_icons.h. Each icon is drawn once at 32x32 on a transparent ground and scaled
// where a smaller one is shown.
#include "finance/shell/shell_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velk::finance {
namespace {

// Every icon's pixmap is this square, and the drawing helpers use fixed coordinates up to 30, so
// they assume a 32-pixel canvas.
constexpr int kSize = 32;

// A sheet of paper with ruled lines: the voucher.
void DrawSheet(QPainter& p, const QColor& ink) {
  p.setPen(QPen(ink, 1.5));
  p.setBrush(QColor(255, 253, 240));
  p.drawRect(QRectF(6, 3, 20, 26));
  // The ruled lines fall at y = 10, 15 and 20; y = 25 passes the limit of 24, so there are three
  // lines.
  for (int y = 10; y <= 24; y += 5) p.drawLine(QPointF(9, y), QPointF(23, y));
}

// A crate with an arrow: goods coming in (down) or going out (up).
void DrawGoods(QPainter& p, bool incoming) {
  p.setPen(QPen(QColor(120, 80, 30), 1.5));
  p.setBrush(QColor(222, 184, 135));
  p.drawRect(QRectF(4, 14, 18, 14));
  p.drawLine(QPointF(4, 21), QPointF(22, 21));
  p.setPen(QPen(incoming ? QColor(30, 120, 50) : QColor(190, 40, 40), 3));
  // An incoming arrow runs from y = 4 to y = 20, and an outgoing one from 20 to 4; `bottom` is
  // always the tip.
  const qreal top = incoming ? 4 : 20, bottom = incoming ? 20 : 4;
  p.drawLine(QPointF(26, top), QPointF(26, bottom));
  // The barbs go back 5 pixels from the tip: to y = 15 when the tip is at 20, so the arrow points
  // down; to y = 9 when the tip is at 4, so it points up.
  const qreal head = incoming ? bottom - 5 : bottom + 5;
  p.drawLine(QPointF(26, bottom), QPointF(22, head));
  p.drawLine(QPointF(26, bottom), QPointF(30, head));
}

// A person: head and shoulders in the given colour.
void DrawPerson(QPainter& p, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(11, 3, 10, 10));
  QPainterPath body;
  body.moveTo(5, 29);
  // The curve's control points at y = 15 make a rounded shoulder from (5,29) to (27,29), and
  // closeSubpath draws the straight base.
  body.cubicTo(5, 15, 27, 15, 27, 29);
  body.closeSubpath();
  p.drawPath(body);
}

// A building: the business partner.
void DrawBuilding(QPainter& p) {
  p.setPen(QPen(QColor(60, 70, 110), 1.5));
  p.setBrush(QColor(150, 170, 210));
  p.drawRect(QRectF(7, 5, 18, 24));
  p.setBrush(QColor(250, 250, 200));
  // There are windows at y = 9, 15 and 21 and x = 10 and 18: six windows in three rows of two.
  for (int y = 9; y <= 21; y += 6)
    for (int x = 10; x <= 18; x += 8) p.drawRect(QRectF(x, y, 4, 3));
}

// This takes a plain function pointer, so each lambda passed from ShellIcon must capture nothing
// to convert to it.
QIcon Draw(void (*paint)(QPainter&)) {
  QPixmap pixmap(kSize, kSize);
  // A newly made QPixmap has undefined contents, so it is cleared to transparent before any
  // drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  // The painter is ended so that the pixmap is no longer being painted when the icon is made from
  // it.
  p.end();
  return QIcon(pixmap);
}

}  // namespace

QIcon ShellIcon(int resource) {
  switch (resource) {
    case IDI_VOUCHER:
      return Draw([](QPainter& p) {
        DrawSheet(p, QColor(40, 70, 140));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(17, 27), QPointF(29, 15));  // the pen
      });
    case IDI_PROGRAM:
      return Draw([](QPainter& p) {
        DrawSheet(p, QColor(40, 70, 140));
        p.setPen(QPen(QColor(30, 120, 50), 2.5));
        // The ¥ sign is centred in the same rectangle as the sheet's outline and drawn with the
        // green pen.
        p.drawText(QRectF(6, 3, 20, 26), Qt::AlignCenter, QStringLiteral("¥"));
      });
    case IDI_PURCHASE: return Draw([](QPainter& p) { DrawGoods(p, true); });
    case IDI_SALE: return Draw([](QPainter& p) { DrawGoods(p, false); });
    case IDI_QUERY:
      return Draw([](QPainter& p) {
        DrawSheet(p, QColor(90, 90, 90));
        p.setPen(QPen(QColor(40, 70, 140), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 13, 10, 10));
        p.drawLine(QPointF(22, 21), QPointF(29, 28));
      });
    case IDI_PARTNER: return Draw(DrawBuilding);
    case IDI_MEMBER_32: return Draw([](QPainter& p) { DrawPerson(p, QColor(50, 100, 180)); });
    case IDI_MEMBER_33: return Draw([](QPainter& p) { DrawPerson(p, QColor(40, 150, 80)); });
    case IDI_MEMBER_34: return Draw([](QPainter& p) { DrawPerson(p, QColor(200, 120, 40)); });
    default: return {};
  }
}

QIcon MemberStyleIcon(int memberStyle) {
  // The table is in style order: style 33 gives index 1, which is IDI_MEMBER_33 (142).
  static const int kIcons[] = {IDI_MEMBER_32, IDI_MEMBER_33, IDI_MEMBER_34};
  // This range check keeps `memberStyle - 32` within 0 to 2 before the table is indexed.
  if (memberStyle < 32 || memberStyle > 34) return {};
  return ShellIcon(kIcons[memberStyle - 32]);
}

}  // namespace velk::finance
