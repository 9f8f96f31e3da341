// The layout of the popup tree from an entry list: what shows where, in which order, and
// that lists which loop still fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_lists.h"
#include "selectlib/tree_fill.h"

namespace velk::selectlib {
namespace {

// The plan as indented text, two spaces per level.
std::string Layout(const std::vector<_TREEITEMREC>& entries) {
  const std::vector<FillNode> plan = PlanFill(entries);
  std::vector<int> depth(plan.size());
  std::string out;
  for (std::size_t n = 0; n < plan.size(); ++n) {
    depth[n] = plan[n].parent < 0 ? 0 : depth[plan[n].parent] + 1;
    out += std::string(2 * depth[n], ' ') + entries[plan[n].entry].Text + "\n";
  }
  return out;
}

_TREEITEMREC E(int id, int style, int parent, const char* text, int tree = TREE_MEMBERS) {
  return _TREEITEMREC{id, static_cast<std::uint8_t>(style), tree, parent, text};
}

// Levels keep the server's order (directories first, then by name) and never sort; a record
// whose parent names no directory of its tree is in the list but shows nowhere.
TEST(TreeFillTest, EntriesHangUnderTheirParentsInListOrderAndOrphansDoNotShow) {
  SelectionTree t = sample::Lists();
  t.members.push_back({17, "孤儿", 32, 99});
  BuildEntries(TreeKind::Members, t);
  EXPECT_EQ(Layout(t.entries.items),
            "企业成员目录\n"
            "  销售部\n"
            "    张三\n"
            "    李四\n"
            "  财务部\n"
            "    华东分公司\n"
            "  访客\n");
}

// A relation shows under its member in charge and under its directory; a relation directory
// only by category; one without a member in charge directly under the root. Roots of every
// tree sit at the top whatever their tree code, and ids of one tree never adopt entries of
// another (member 13 and group 13).
TEST(TreeFillTest, RelationsShowInBothTreesAndTreesNeverMix) {
  SelectionTree t = sample::Lists();
  BuildEntries(TreeKind::MembersOrBsRelations, t);
  EXPECT_EQ(Layout(t.entries.items),
            "企业成员目录\n"
            "  销售部\n"
            "    张三\n"
            "    李四\n"
            "  财务部\n"
            "    华东分公司\n"
            "  访客\n"
            "业务关系分管目录\n"
            "  [分管]张三\n"
            "    甲公司\n"
            "  [分管]李四\n"
            "    丙工厂\n"
            "  乙商行\n"
            "业务关系分类目录\n"
            "  客户\n"
            "    甲公司\n"
            "    丙工厂\n"
            "  乙商行\n");
}

// Before the mend, a directory that was its own parent (or shared its id with the directory
// above it, or had id 0 under its root) made the fill recurse without end and crash the
// client. Each such entry now shows where it belongs, without children of its own; one that
// is its own parent and nothing else's child has nowhere to hang, like any orphan.
TEST(TreeFillTest, LoopingParentChainsFillAndShowEveryEntryTheyReach) {
  const std::vector<_TREEITEMREC> entries{E(0, 1, -1, "根"),    E(7, 1, 0, "甲目录"), E(7, 1, 7, "乙目录(自己的上级)"),
                                          E(8, 32, 7, "叶"),    E(0, 1, 0, "零目录"), E(9, 1, 9, "丙目录(无处可挂)"),
                                          E(10, 32, 0, "同名"), E(11, 32, 0, "同名")};
  EXPECT_EQ(Layout(entries),
            "根\n"
            "  甲目录\n"
            "    乙目录(自己的上级)\n"
            "    叶\n"
            "  零目录\n"
            "  同名\n"
            "  同名\n");
}

// A deep but sound tree must fill without running out of stack.
TEST(TreeFillTest, AVeryDeepChainOfDirectoriesFills) {
  constexpr int kDepth = 200000;
  std::vector<_TREEITEMREC> entries{E(0, 1, -1, "根")};
  for (int id = 1; id <= kDepth; ++id) entries.push_back(E(id, 1, id - 1, "目录"));
  const std::vector<FillNode> plan = PlanFill(entries);
  ASSERT_EQ(plan.size(), entries.size());
  EXPECT_EQ(plan.back().parent, kDepth - 1);
}

}  // namespace
}  // namespace velk::selectlib
