// See splitter_bar.h.
#include "finance/shell/splitter_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/ui/control_id.h"

namespace velk::finance {
namespace {

// The line colour serves both the tracking line and the border of the bar's inner rectangle; the
// fill colour fills that rectangle.
const QColor kLineColour(200, 200, 200);
const QColor kFillColour(200, 220, 220);

// The tracking line: two one-pixel lines along the bar, one pixel before and after the
// position, over everything else in the parent; the mouse passes through it.
class TrackerLine : public QWidget {
 public:
  TrackerLine(QWidget* parent, SplitterOrientation orientation) : QWidget(parent), m_orientation(orientation) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The background is not filled before painting, so paintEvent draws only the two lines.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(kLineColour, 1));
    if (m_orientation == SplitterOrientation::Vertical) {
      // DrawTracker makes this widget 3 pixels across, with the position at pixel 1, so the lines
      // at 0 and 2 lie one pixel on either side of it.
      p.drawLine(0, 0, 0, height() - 1);
      p.drawLine(2, 0, 2, height() - 1);
    } else {
      p.drawLine(0, 0, width() - 1, 0);
      p.drawLine(0, 2, width() - 1, 2);
    }
  }

 private:
  SplitterOrientation m_orientation;
};

}  // namespace

SplitterOrientation OrientationFor(const QRect& rect) {
  // The test is strict, so a square rectangle is horizontal. For example, 5 by 100 is vertical.
  return rect.width() < rect.height() ? SplitterOrientation::Vertical : SplitterOrientation::Horizontal;
}

QRect BarRectFor(const QRect& rect) {
  // Only the thickness changes and the top-left corner stays. For example, (100, 0, 20×300)
  // becomes (100, 0, 5×300).
  QRect bar = rect;
  if (OrientationFor(rect) == SplitterOrientation::Vertical)
    bar.setWidth(kSplitterThickness);
  else
    bar.setHeight(kSplitterThickness);
  return bar;
}

void MoveWndEdge(QWidget* window, int delta, int whence) {
  if (window == nullptr || window->parentWidget() == nullptr) return;
  QRect r = window->geometry();
  // setRight and setLeft move one edge and keep the other, so the width changes. For example,
  // right 299 with delta 10 and whence 1 becomes 309.
  if (whence == 1)
    r.setRight(r.right() + delta);
  else if (whence == 2)
    r.setLeft(r.left() - delta);
  window->setGeometry(r);
  window->update();
}

CSplitterBar::CSplitterBar() = default;

bool CSplitterBar::Create(const QRect& rect, QWidget* parent, int id) {
  if (parent == nullptr) return false;
  setParent(parent);
  ui::SetCtrlId(this, id);
  m_orientation = OrientationFor(rect);
  setGeometry(BarRectFor(rect));
  setCursor(m_orientation == SplitterOrientation::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
  show();
  // The range is set after setGeometry, so its centre is the middle of the placed bar. It
  // collapses to that middle, and a drag moves nothing until the owner widens it.
  SetDragRange(0, 0, -1);
  return true;
}

void CSplitterBar::SetDragRange(int before, int after, int centre) {
  // The middle is read at call time, so a centre taken before the bar is moved stays at the old
  // place.
  if (centre < 0) centre = Middle();
  m_dragMin = centre - before;
  m_dragMax = centre + after;
}

int CSplitterBar::Middle() const {
  const QRect g = geometry();
  // The +1 rounds up. For a vertical bar spanning x = 10 to 14, the middle is (10 + 14 + 1) / 2 =
  // 12.
  return m_orientation == SplitterOrientation::Vertical ? (g.left() + g.right() + 1) / 2
                                                        : (g.top() + g.bottom() + 1) / 2;
}

int CSplitterBar::AlongAxis(const QPoint& p) const {
  return m_orientation == SplitterOrientation::Vertical ? p.x() : p.y();
}

void CSplitterBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const QPalette& pal = palette();
  // A raised frame, then the inside filled.
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(QPen(kLineColour, 1));
  p.setBrush(kFillColour);
  p.drawRect(r.adjusted(1, 1, -2, -2));
}

void CSplitterBar::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || parentWidget() == nullptr) return;
  m_dragging = true;
  // The grab sends moves and the release to the bar even when the pointer leaves it.
  grabMouse();
  // The drag is measured from the bar's middle, not from the click point, so a press and release
  // without a move gives delta 0.
  m_tracker = m_dragStart = Middle();
  DrawTracker(m_tracker);
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) {
    // The range and Middle use parent coordinates, so the mouse position is mapped there first.
    const int at = AlongAxis(mapToParent(event->position().toPoint()));
    // min and max let a reversed range still clamp, since std::clamp needs lo ≤ hi. For example,
    // with a range of 100–300 and the mouse at 350, the tracker sits at 300.
    m_tracker = std::clamp(at, std::min(m_dragMin, m_dragMax), std::max(m_dragMin, m_dragMax));
    DrawTracker(m_tracker);
  }
  QWidget::mouseMoveEvent(event);
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  if (m_dragging) {
    EraseTracker();
    m_dragging = false;
    // For example, a start of 200 and a tracker of 260 move the bar 60 pixels and send
    // dragged(60).
    const int delta = m_tracker - m_dragStart;
    if (m_orientation == SplitterOrientation::Vertical)
      move(x() + delta, y());
    else
      move(x(), y() + delta);
    emit dragged(delta);
  }
  QWidget::mouseReleaseEvent(event);
  // The mouse is released on every release, whether or not a drag was running.
  releaseMouse();
}

void CSplitterBar::DrawTracker(int at) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // The line is made once, as a child of the parent; if the parent deletes it, the QPointer turns
  // null and the next drag makes a new one.
  if (!m_trackerLine) m_trackerLine = new TrackerLine(parent, m_orientation);
  const QRect g = geometry();
  if (m_orientation == SplitterOrientation::Vertical)
    m_trackerLine->setGeometry(at - 1, g.top(), 3, g.height());
  else
    m_trackerLine->setGeometry(g.left(), at - 1, g.width(), 3);
  m_trackerLine->show();
  // Raising the line keeps it above the parent's other children.
  m_trackerLine->raise();
}

void CSplitterBar::EraseTracker() {
  // The line is only hidden, and it is reused by the next drag.
  if (m_trackerLine) m_trackerLine->hide();
}

}  // namespace velk::finance
