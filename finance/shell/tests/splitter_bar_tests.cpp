// The splitter bar between two windows, as the account-book dialog uses it: its shape from
// the rectangle it is made in, the drag clamped to its range, the delta it reports and the
// neighbours' edges moved by MoveWndEdge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <optional>

#include "finance/shell/splitter_bar.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::finance {
namespace {

using ui::testing::App;

void SendMouse(QWidget* w, QEvent::Type type, QPoint local) {
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The bar's shape comes from the rectangle it is made in: narrower than high is vertical,
// anything else (a square too) horizontal, and it is cut to 5 pixels across.
TEST(SplitterBarTest, TheRectangleDecidesOrientationAndThickness) {
  struct Case {
    QRect rect;
    SplitterOrientation orientation;
    QRect bar;
  };
  const Case cases[] = {
      {QRect(200, 0, 10, 300), SplitterOrientation::Vertical, QRect(200, 0, 5, 300)},
      {QRect(0, 100, 300, 10), SplitterOrientation::Horizontal, QRect(0, 100, 300, 5)},
      {QRect(10, 10, 40, 40), SplitterOrientation::Horizontal, QRect(10, 10, 40, 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrientationFor(c.rect), c.orientation);
    EXPECT_EQ(BarRectFor(c.rect), c.bar);
  }
}

// A tree and a list with a vertical bar between them that may move 50 pixels left and 200
// right: the drag ends where the mouse let go, or at the range's end when the mouse went past
// it; a click without a move reports 0 and moves nothing; a release without a press on the
// bar reports nothing. The neighbours follow the reported delta.
TEST(SplitterBarTest, ADragIsClampedToItsRangeAndMovesTheNeighbours) {
  App();
  struct Case {
    std::optional<int> moveTo;  // parent x the mouse is moved to; none: a click
    bool press;
    std::optional<int> delta;  // reported; none: nothing
  };
  const Case cases[] = {
      {std::nullopt, true, 0}, {250, true, 48}, {1000, true, 200}, {-100, true, -50}, {160, false, std::nullopt},
  };
  for (const Case& c : cases) {
    QWidget parent;
    parent.resize(700, 400);
    auto* tree = new QWidget(&parent);
    tree->setGeometry(0, 0, 200, 400);
    auto* list = new QWidget(&parent);
    list->setGeometry(205, 0, 395, 400);
    auto* bar = new CSplitterBar;
    ASSERT_TRUE(bar->Create(QRect(200, 0, 10, 400), &parent, 1098));
    bar->SetDragRange(50, 200, -1);
    EXPECT_EQ(bar->DragMinimum(), 152);
    EXPECT_EQ(bar->DragMaximum(), 402);
    std::optional<int> reported;
    QObject::connect(bar, &CSplitterBar::dragged, [&](int d) {
      reported = d;
      MoveWndEdge(tree, d, 1);
      MoveWndEdge(list, -d, 2);
    });
    parent.show();
    const QPoint onBar(2, 100);
    if (c.press) SendMouse(bar, QEvent::MouseButtonPress, onBar);
    if (c.moveTo) SendMouse(bar, QEvent::MouseMove, QPoint(*c.moveTo - bar->x(), 100));
    EXPECT_EQ(bar->IsDragging(), c.press);
    SendMouse(bar, QEvent::MouseButtonRelease, c.moveTo ? QPoint(*c.moveTo - bar->x(), 100) : onBar);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(reported, c.delta) << (c.moveTo ? *c.moveTo : -1);
    const int d = c.delta.value_or(0);
    EXPECT_EQ(bar->x(), 200 + d);
    EXPECT_EQ(tree->geometry(), QRect(0, 0, 200 + d, 400));
    EXPECT_EQ(list->geometry(), QRect(205 + d, 0, 395 - d, 400));
  }
}

// MoveWndEdge moves only the edge it is told, and nothing for another side code or a window
// without a parent.
TEST(SplitterBarTest, MoveWndEdgeMovesOneEdgeOrNothing) {
  App();
  QWidget parent;
  auto* child = new QWidget(&parent);
  const QRect start(100, 10, 200, 50);
  const std::pair<int, QRect> cases[] = {
      {1, QRect(100, 10, 230, 50)}, {2, QRect(70, 10, 230, 50)}, {0, start}, {3, start}};
  for (auto [whence, expected] : cases) {
    child->setGeometry(start);
    MoveWndEdge(child, 30, whence);
    EXPECT_EQ(child->geometry(), expected) << whence;
  }
  QWidget orphan;
  orphan.setGeometry(start);
  MoveWndEdge(&orphan, 30, 1);
  EXPECT_EQ(orphan.geometry(), start);
}

}  // namespace
}  // namespace velk::finance
