// The entry lists of the four openers, the record arrays paired with them, and what a choice
// hands back, from received lists made by hand (no server, no widgets).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_lists.h"
#include "selectlib/selection_result.h"
#include "selectlib/selection_tree.h"

namespace velk::selectlib {
namespace {

// An entry as "id/style/tree/parent/text/image" ("-" for no image); the selected image
// must always equal the image.
std::vector<std::string> Lines(const TreeEntries& entries) {
  std::vector<std::string> out;
  for (const _TREEITEMREC& e : entries.items) {
    EXPECT_EQ(e.SelectedImage, e.Image) << e.Text;
    out.push_back(std::to_string(e.Id) + "/" + std::to_string(e.Style) + "/" + std::to_string(e.TreeCode) + "/" +
                  std::to_string(e.ParentId) + "/" + e.Text + "/" +
                  (e.Image == kNoImage ? std::string("-") : std::to_string(e.Image)));
  }
  return out;
}

SelectionTree Built(TreeKind kind) {
  SelectionTree t = sample::Lists();
  BuildEntries(kind, t);
  return t;
}

// The entry positions are what the popup hands back and what the record arrays are paired
// by: an entry out of place, a root in the wrong position or a wrong icon position shows the
// wrong tree or returns the wrong record.
TEST(TreeEntriesTest, EachOpenerBuildsItsTreesInItsOrderWithTheIconsOfItsImageList) {
  const std::vector<std::string> members{"11/1/101/0/销售部/0", "12/1/101/0/财务部/0",       "13/32/101/11/张三/1",
                                         "14/33/101/11/李四/2", "15/34/101/12/华东分公司/3", "16/40/101/0/访客/-"};
  const std::vector<std::string> byCharge{"13/2/201/0/[分管]张三/G", "14/2/201/0/[分管]李四/G", "22/32/201/13/甲公司/R",
                                          "23/32/201/0/乙商行/R", "24/32/201/14/丙工厂/R"};
  const std::vector<std::string> byCategory{"21/1/202/0/客户/G", "22/32/202/21/甲公司/R", "23/32/202/0/乙商行/R",
                                            "24/32/202/21/丙工厂/R"};
  auto withIcons = [](std::vector<std::string> lines, const std::string& group, const std::string& relation) {
    for (std::string& l : lines) {
      const char mark = l.back();
      l.pop_back();
      l += mark == 'G' ? group : relation;
    }
    return lines;
  };
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };

  EXPECT_EQ(Lines(Built(TreeKind::Members).entries), join({members, {"0/1/101/-1/企业成员目录/0"}}));
  EXPECT_EQ(Lines(Built(TreeKind::BsRelations).entries), join({{"0/2/201/-1/分管目录/0"},
                                                               withIcons(byCharge, "0", "1"),
                                                               {"0/1/202/-1/分类目录/0"},
                                                               withIcons(byCategory, "0", "1")}));
  EXPECT_EQ(Lines(Built(TreeKind::MembersOrBsRelations).entries), join({{"0/1/101/-1/企业成员目录/0"},
                                                                        members,
                                                                        {"0/2/201/-1/业务关系分管目录/4"},
                                                                        withIcons(byCharge, "4", "5"),
                                                                        {"0/1/202/-1/业务关系分类目录/4"},
                                                                        withIcons(byCategory, "4", "5")}));
  EXPECT_EQ(Lines(Built(TreeKind::Goods).entries),
            (std::vector<std::string>{"31/1/301/0/电器/0", "32/32/301/31/电视机[TV-55][台]/1",
                                      "33/32/301/0/螺丝[M6][盒]/1", "0/1/301/-1/商品分类目录/0"}));
  EXPECT_TRUE(Built(static_cast<TreeKind>(7)).entries.items.empty());
}

// A goods record of another Style than 1 or 32, and a relation of any Style, still get their
// entry; only the icon follows the tables.
TEST(TreeEntriesTest, StylesOutsideTheIconTablesShowWithoutAnIcon) {
  SelectionTree t;
  _SAS_INVENTORYREC odd;
  odd.Id = 5, odd.Name = "样品", odd.Style = 33, odd.Model = "X", odd.Unit = "件";
  t.goods = {odd};
  BuildEntries(TreeKind::Goods, t);
  EXPECT_EQ(Lines(t.entries)[0], "5/33/301/0/样品[X][件]/-");
}

// Each record dialog returns the record at the chosen position: a relation chosen under its
// member in charge and under its directory must be the same record with every field, and a
// root or group its stand-in.
TEST(TreeEntriesTest, RecordArraysRunParallelToTheEntriesWithStandInsForRootsAndGroups) {
  const SelectionTree members = Built(TreeKind::Members);
  const auto m = MemberRecords(members);
  ASSERT_EQ(m.size(), members.entries.size());
  EXPECT_EQ(m[2].Name, "张三");
  EXPECT_EQ(m[2].ParentId, 11);
  EXPECT_EQ(m[6].Id, 0);
  EXPECT_EQ(m[6].Name, "企业成员");
  EXPECT_EQ(m[6].Style, 1);
  EXPECT_EQ(m[6].ParentId, -1);

  const SelectionTree relations = Built(TreeKind::BsRelations);
  const auto r = BsRlRecords(relations);
  ASSERT_EQ(r.size(), relations.entries.size());
  struct Expected {
    std::size_t index;
    int id;
    const char* name;
    int style;
  } cases[] = {{0, 0, "", 2}, {1, 13, "[分管]张三", 2}, {3, 22, "甲公司", 32}, {6, 0, "", 1}, {8, 22, "甲公司", 32}};
  for (const auto& c : cases) {
    EXPECT_EQ(r[c.index].Id, c.id) << c.index;
    EXPECT_EQ(r[c.index].Name, c.name) << c.index;
    EXPECT_EQ(r[c.index].Style, c.style) << c.index;
  }
  for (std::size_t i : {3u, 8u}) {
    EXPECT_EQ(r[i].CardId, "000123");
    EXPECT_EQ(r[i].Remark, "老客户");
    EXPECT_EQ(r[i].ChargeName, "张三");
    EXPECT_EQ(r[i].ChargeId, 13);
  }

  const SelectionTree goods = Built(TreeKind::Goods);
  const auto g = InvtRecords(goods);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[2].Maker, "五金厂");
  EXPECT_EQ(g[3].Name, "商品分类目录");
  EXPECT_EQ(g[3].ParentId, -1);
}

// A whole tree comes back under its "所有..." name; a position outside the array (a list
// that changed under the popup) must read as a cancel, never as another record.
TEST(TreeEntriesTest, AChosenRootIsNamedForItsTreeAndAPositionOutsideTheArrayIsNoChoice) {
  const auto m = MemberRecords(Built(TreeKind::Members));
  EXPECT_EQ(ChosenRecord(m, 6, kAllMembersText)->Name, "所有企业成员");
  EXPECT_EQ(ChosenRecord(m, 3, kAllMembersText)->Name, "李四");
  EXPECT_FALSE(ChosenRecord(m, 7, kAllMembersText));
  EXPECT_FALSE(ChosenRecord(m, -1, kAllMembersText));
}

// The picker and the member-or-relation dialog read a choice by its tree: a picker of id
// type 3 must never report type 3, and a relation root reads as Style 1 in the picker only.
TEST(TreeEntriesTest, PickerAndMemberOrRelationChoicesFollowTheEntrysTree) {
  const SelectionTree mbbr = Built(TreeKind::MembersOrBsRelations);
  const SelectionTree bsrl = Built(TreeKind::BsRelations);
  const SelectionTree goods = Built(TreeKind::Goods);
  const SelectionTree members = Built(TreeKind::Members);
  auto entry = [](const SelectionTree& t, const std::string& text, int tree) {
    for (const auto& e : t.entries.items)
      if (e.Text == text && e.TreeCode == tree) return e;
    ADD_FAILURE() << text;
    return _TREEITEMREC{};
  };
  struct Case {
    const char* what;
    IdChoice got;
    IdChoice want;
  } cases[] = {
      {"member root", PickerChoice(TreeKind::Members, entry(members, "企业成员目录", 101)), {1, 0, 1, "所有企业成员"}},
      {"member", PickerChoice(TreeKind::Members, entry(members, "李四", 101)), {1, 14, 33, "李四"}},
      {"relation root by charge",
       PickerChoice(TreeKind::BsRelations, entry(bsrl, "分管目录", 201)),
       {2, 0, 1, "所有业务关系"}},
      {"relation root by category",
       PickerChoice(TreeKind::BsRelations, entry(bsrl, "分类目录", 202)),
       {2, 0, 1, "所有业务关系"}},
      {"group", PickerChoice(TreeKind::BsRelations, entry(bsrl, "[分管]张三", 201)), {2, 13, 2, "[分管]张三"}},
      {"goods root", PickerChoice(TreeKind::Goods, entry(goods, "商品分类目录", 301)), {4, 0, 1, "所有商品"}},
      {"either: member", PickerChoice(TreeKind::MembersOrBsRelations, entry(mbbr, "张三", 101)), {1, 13, 32, "张三"}},
      {"either: relation",
       PickerChoice(TreeKind::MembersOrBsRelations, entry(mbbr, "甲公司", 202)),
       {2, 22, 32, "甲公司"}},
      {"either: relation root",
       PickerChoice(TreeKind::MembersOrBsRelations, entry(mbbr, "业务关系分管目录", 201)),
       {2, 0, 1, "所有业务关系"}},
      {"dialog: member root", MbBrChoice(entry(mbbr, "企业成员目录", 101)), {1, 0, 1, "所有企业成员"}},
      {"dialog: relation root", MbBrChoice(entry(mbbr, "业务关系分管目录", 201)), {2, 0, 2, "所有业务关系"}},
      {"dialog: relation under charge", MbBrChoice(entry(mbbr, "丙工厂", 201)), {2, 24, 32, "丙工厂"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.idType, c.want.idType) << c.what;
    EXPECT_EQ(c.got.id, c.want.id) << c.what;
    EXPECT_EQ(c.got.style, c.want.style) << c.what;
    EXPECT_EQ(c.got.name, c.want.name) << c.what;
  }
}

}  // namespace
}  // namespace velk::selectlib
