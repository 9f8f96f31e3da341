// CSplitterBar: a thin bar the user drags with the mouse to share a dialog's width (or
// height) between the windows on either side of it. While the button is held a tracking
// line follows the mouse within the drag range; on release the bar moves there and says how
// far it went (the owner then moves its neighbours' edges with MoveWndEdge). The account-book
// dialog places one between its account tree and its ledger list.
//
// A bar made in a rectangle narrower than high is vertical (moves left and right) and 5
// pixels wide; any other is horizontal and 5 pixels high. The drag range is the bar's middle
// less `before` to its middle plus `after` (parent coordinates), 0 and 0 after Create.
// The release sends dragged(delta) — the notification code 1025 of its owner's WM_NOTIFY —
// delta = where the line ended minus where it started, positive to the right or downward;
// a click without a move sends 0; a release without a press on the bar sends nothing.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace velk::finance {

inline constexpr int kSplitterDraggedCode = 1025;
inline constexpr int kSplitterThickness = 5;

enum class SplitterOrientation { Vertical = 1, Horizontal = 2 };

// The orientation and the bar's rectangle for a rectangle given to Create.
SplitterOrientation OrientationFor(const QRect& rect);
QRect BarRectFor(const QRect& rect);

// Moves one edge of a window by delta, in its parent's coordinates: whence 1 the right edge
// (right += delta), 2 the left edge (left -= delta); any other whence, or a window without a
// parent, changes nothing.
void MoveWndEdge(QWidget* window, int delta, int whence);

class CSplitterBar : public QWidget {
  Q_OBJECT

 public:
  CSplitterBar();

  // Places the bar in the parent (rectangle in its coordinates) with its control id.
  bool Create(const QRect& rect, QWidget* parent, int id);
  // centre < 0: the bar's middle along its axis.
  void SetDragRange(int before, int after, int centre = -1);

  SplitterOrientation orientation() const { return m_orientation; }
  bool IsDragging() const { return m_dragging; }
  int DragMinimum() const { return m_dragMin; }
  int DragMaximum() const { return m_dragMax; }

 signals:
  // The drag ended: how far the bar moved, in pixels.
  void dragged(int delta);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Middle() const;  // the bar's middle along its axis, parent coordinates
  int AlongAxis(const QPoint& p) const;
  void DrawTracker(int at);  // shows the tracking line at that position
  void EraseTracker();

  bool m_dragging = false;
  SplitterOrientation m_orientation = SplitterOrientation::Horizontal;
  int m_tracker = 0;
  int m_dragMin = -1;
  int m_dragMax = -1;
  int m_dragStart = 0;
  QPointer<QWidget> m_trackerLine;  // drawn over the parent while dragging
};

}  // namespace velk::finance
