// The popup tree on entry lists made by hand: which entries each mode accepts by OK and by
// double-click, what it hands back, and a reload while it is open.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/ui/testing/qt_test_support.h"
#include "sample_lists.h"
#include "selectlib/popup_tree_dlg.h"
#include "selectlib/select_mode.h"
#include "selectlib/testing/popup_driver.h"

namespace velk::selectlib {
namespace {

using testing::OnNextPopup;
using testing::PopupAt;
using testing::Press;

std::vector<_TREEITEMREC> RelationEntries() {
  SelectionTree t = sample::Lists();
  BuildEntries(TreeKind::BsRelations, t);
  return t.entries.items;
}

class PopupTreeDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::testing::App(); }
};

// A popup that closed on a root or group under SEL_ITEMS would hand the caller a record it
// cannot use; one that stayed open on a record would leave the user stuck. Every path that
// the mode refuses keeps the popup open (the position is still written), every other closes
// it with IDOK and the entry's position.
TEST_F(PopupTreeDlgTest, EachModeAcceptsItsEntriesByOkAndByDoubleClick) {
  const std::vector<_TREEITEMREC> entries = RelationEntries();
  struct Case {
    std::uint8_t mode;
    QStringList path;
    Press press;
    bool closes;
    int index;
  } cases[] = {
      {SEL_ITEMS, {"分管目录"}, Press::Ok, false, 0},
      {SEL_ITEMS, {"分管目录", "[分管]张三"}, Press::DoubleClick, false, 1},
      {SEL_ITEMS, {"分类目录", "客户"}, Press::Ok, false, 7},
      {SEL_ITEMS, {"分管目录", "[分管]张三", "甲公司"}, Press::Ok, true, 3},
      {SEL_ITEMS, {"分类目录", "客户", "甲公司"}, Press::DoubleClick, true, 8},
      {SEL_DIRECTORIES, {"分管目录", "乙商行"}, Press::Ok, false, 4},
      {SEL_DIRECTORIES, {"分管目录", "[分管]李四"}, Press::DoubleClick, true, 2},
      {SEL_ANY, {"分类目录"}, Press::Ok, true, 6},
      {SEL_ANY, {"分类目录", "乙商行"}, Press::DoubleClick, true, 9},
      {0, {"分管目录"}, Press::DoubleClick, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.join("/").toStdString() + " mode " + std::to_string(c.mode));
    testing::DialogDriver driver;
    int chosen = -1;
    CPopupTreeDlg popup(nullptr, "选择业务关系", entries, {}, c.mode, &chosen);
    bool stayedOpen = false;
    OnNextPopup(driver, [&](PopupAt& p) {
      ASSERT_TRUE(p.SelectPath(c.path));
      p.Act(c.press);
      stayedOpen = p.IsOpen();
      if (stayedOpen) p.Act(Press::Cancel);
    });
    const int result = popup.DoModal();
    EXPECT_EQ(stayedOpen, !c.closes);
    EXPECT_EQ(result, c.closes ? ui::IDOK : ui::IDCANCEL);
    EXPECT_EQ(chosen, c.index);
  }
}

// OK without a selected entry does nothing (the popup opens with none); Cancel and Escape
// end with IDCANCEL and leave the caller's integer alone.
TEST_F(PopupTreeDlgTest, OkWithoutASelectionStaysOpenAndEscapeLeavesTheIndexAlone) {
  testing::DialogDriver driver;
  int chosen = 42;
  CPopupTreeDlg popup(nullptr, "选择业务关系", RelationEntries(), {}, SEL_ANY, &chosen);
  OnNextPopup(driver, [&](PopupAt& p) {
    EXPECT_EQ(p.root()->windowTitle(), "选择业务关系");
    EXPECT_FALSE(p.HasSelection());
    EXPECT_TRUE(p.IsCollapsed());
    p.Act(Press::Ok);
    EXPECT_TRUE(p.IsOpen());
    p.PressEscape(1020);
  });
  EXPECT_EQ(popup.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(chosen, 42);
}

// Enter in the tree accepts the selected entry, as the OK button does.
TEST_F(PopupTreeDlgTest, EnterInTheTreeAcceptsTheSelectedEntry) {
  testing::DialogDriver driver;
  int chosen = -1;
  CPopupTreeDlg popup(nullptr, "选择业务关系", RelationEntries(), {}, SEL_ITEMS, &chosen);
  OnNextPopup(driver, [&](PopupAt& p) {
    ASSERT_TRUE(p.SelectPath({"分类目录", "乙商行"}));
    p.PressEnter(1020);
  });
  EXPECT_EQ(popup.DoModal(), ui::IDOK);
  EXPECT_EQ(chosen, 9);
}

// A refresh while the user has the tree open showed the new list collapsed with nothing
// selected, so that "确定" did nothing: it keeps the branches open and the pick. A choice
// made after it indexes the new list, not the old one.
TEST_F(PopupTreeDlgTest, AReloadKeepsTheOpenBranchesAndThePickAndLaterChoicesIndexTheNewList) {
  testing::DialogDriver driver;
  int chosen = -1;
  std::vector<_TREEITEMREC> entries = RelationEntries();
  CPopupTreeDlg popup(nullptr, "选择业务关系", entries, {}, SEL_ITEMS, &chosen);
  OnNextPopup(driver, [&](PopupAt& p) {
    ASSERT_TRUE(p.SelectPath({"分类目录", "客户", "丙工厂"}));
    std::vector<_TREEITEMREC> fresh = entries;
    fresh.insert(fresh.begin() + 7, _TREEITEMREC{25, 32, TREE_BSRL_BY_CATEGORY, 21, "丁贸易"});
    popup.Reload(fresh);
    ASSERT_TRUE(p.HasSelection());
    EXPECT_EQ(p.Tree()->selectedItems().front()->text(0), "丙工厂");
    EXPECT_FALSE(p.IsCollapsed());
    ASSERT_TRUE(p.SelectPath({"分类目录", "客户", "丁贸易"}));
    p.Act(Press::Ok);
  });
  ASSERT_EQ(popup.DoModal(), ui::IDOK);
  EXPECT_EQ(chosen, 7);
  EXPECT_EQ(popup.Entries()[chosen].Text, "丁贸易");
}

// The mended fill, end to end in the widget: a list with a directory that is its own parent
// and two directories sharing an id opens, and each of its entries shows.
TEST_F(PopupTreeDlgTest, ALoopingListOpensWithEachEntryShowing) {
  testing::DialogDriver driver;
  const std::vector<_TREEITEMREC> entries{{0, 1, TREE_GOODS, -1, "商品分类目录"},
                                          {7, 1, TREE_GOODS, 0, "甲目录"},
                                          {7, 1, TREE_GOODS, 7, "乙目录"},
                                          {8, 32, TREE_GOODS, 7, "叶"}};
  int chosen = -1;
  CPopupTreeDlg popup(nullptr, "", entries, {}, SEL_ANY, &chosen);
  std::string shown;
  OnNextPopup(driver, [&](PopupAt& p) {
    shown = p.Dump();
    p.Act(Press::Cancel);
  });
  popup.DoModal();
  EXPECT_EQ(shown, "商品分类目录\n  甲目录\n    乙目录\n    叶\n");
}

}  // namespace
}  // namespace velk::selectlib
