// A dialog sized to its lists at its first showing, within the screen (1366x768 here).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/list_fit.h"
#include "platform/ui/testing/qt_test_support.h"

namespace velk::ui {
namespace {

using testing::App;
using testing::ProcessEventsFor;

// A dialog of the given first size holding one list with columns of these widths.
std::unique_ptr<CDialog> DialogWithList(QSize size, const std::vector<int>& widths, bool stretchLast = false) {
  auto dlg = std::make_unique<CDialog>();
  auto* layout = new QVBoxLayout(dlg.get());
  auto* list = new QTableWidget(0, static_cast<int>(widths.size()));
  list->setObjectName("1142");
  for (std::size_t c = 0; c < widths.size(); ++c) list->setColumnWidth(static_cast<int>(c), widths[c]);
  list->horizontalHeader()->setStretchLastSection(stretchLast);
  layout->addWidget(list);
  dlg->resize(size);
  return dlg;
}

// The account detail browser opened 640 px wide for 662 px of columns: the running balance
// lay behind the scroll bar. A dialog narrower than its list widens at its first showing
// until every column shows with the scroll bar's room kept; one that fits keeps its size.
TEST(ListFitTest, ADialogNarrowerThanItsListWidensUntilEveryColumnShows) {
  App();
  const struct Case {
    QSize size;
    std::vector<int> widths;
    bool stretchLast;
    bool widens;
  } cases[] = {
      {{640, 420}, {80, 60, 150, 62, 80, 62, 80, 44, 44}, false, true},  // 662 px
      {{640, 420}, {80, 60, 150, 62, 80, 62, 80, 44, 44}, true, true},
      {{900, 420}, {80, 60, 150, 62, 80, 62, 80, 44, 44}, false, false},
  };
  for (const Case& c : cases) {
    auto dlg = DialogWithList(c.size, c.widths, c.stretchLast);
    dlg->show();
    ProcessEventsFor(20);
    EXPECT_EQ(ListsThatDoNotFit(dlg.get()), QStringList());
    EXPECT_EQ(dlg->width() > c.size.width(), c.widens) << dlg->width();
    EXPECT_EQ(dlg->height(), c.size.height());
  }
}

// No dialog opens bigger than the screen: one made too big for it, or whose list would take
// it past the screen, stops at the screen's room, and the columns that cannot show are
// reported.
TEST(ListFitTest, NoDialogOpensBiggerThanTheScreen) {
  App();
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  ASSERT_EQ(screen, QSize(1366, 768));
  auto tall = DialogWithList({600, 900}, {100, 100});
  tall->show();
  ProcessEventsFor(20);
  EXPECT_LE(tall->frameGeometry().height(), screen.height());
  EXPECT_EQ(ListsThatDoNotFit(tall.get()), QStringList());

  auto wide = DialogWithList({640, 400}, std::vector<int>(20, 100));  // 2000 px of columns
  wide->show();
  ProcessEventsFor(20);
  EXPECT_LE(wide->frameGeometry().width(), screen.width());
  const QStringList unfit = ListsThatDoNotFit(wide.get());
  ASSERT_EQ(unfit.size(), 1);
  EXPECT_TRUE(unfit[0].contains("list 1142 lacks")) << unfit[0].toStdString();
}

// A column wide enough for its heading cut its widest text: six-character names lost their
// last character, the red-ink reference "冲202612000001号单" its end, though the list had the
// room. The check measures the text a column declares it holds as the view measures a cell
// that shows it: at the view's own width for the cell it passes, a pixel less it is reported.
TEST(ListFitTest, AColumnNarrowerThanTheWidestTextItHoldsIsReported) {
  App();
  const QString reference = QStringLiteral("冲202612000001号单");
  auto dlg = DialogWithList({900, 400}, {60, 60, 60});
  auto* list = dlg->findChild<QTableWidget*>();
  list->setShowGrid(true);
  auto* heading = new QTableWidgetItem(QStringLiteral("摘要说明"));
  heading->setData(kWidestTextRole, reference);
  list->setHorizontalHeaderItem(1, heading);
  list->setRowCount(1);
  list->setItem(0, 1, new QTableWidgetItem(reference));
  const auto cut = [&](int px) {
    return QStringList{QStringLiteral("%1: list 1142 column 1 cuts \"%2\" by %3 px")
                           .arg(dlg->metaObject()->className(), reference)
                           .arg(px)};
  };
  dlg->show();
  ProcessEventsFor(20);
  // What the view asks for to show the cell whole (QTableView hides it; the base shows it).
  const int needed = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(1);
  EXPECT_EQ(ListsThatDoNotFit(dlg.get()), cut(needed - 60));
  list->setColumnWidth(1, needed);
  EXPECT_EQ(ListsThatDoNotFit(dlg.get()), QStringList());
  list->setColumnWidth(1, needed - 1);
  EXPECT_EQ(ListsThatDoNotFit(dlg.get()), cut(1));
}

}  // namespace
}  // namespace velk::ui
