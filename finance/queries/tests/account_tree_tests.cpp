// The account tree built from stand-in answers: what hangs under each kind of ledger, the
// rewrites that give each record its book's key, directories without leaves dropped, and
// node storage that never moves an index an item holds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "finance/queries/account_tree.h"

namespace velk::finance {
namespace {

using clientnet::_ACCBOOK_NODE;

_ACCBOOK_NODE Rec(int id, const char* name, int style, int parent) {
  _ACCBOOK_NODE n;
  n.Id = id;
  n.Name = name;
  n.Style = static_cast<std::uint8_t>(style);
  n.ParentId = parent;
  return n;
}

// Answers by ledger: ledgers, sub-accounts, id trees per (ledger, sub, kind); records the
// id-tree requests.
struct FakeBooks {
  std::vector<clientnet::_LEDGER_ITEM> ledgers;
  std::map<int, std::vector<clientnet::_SUBACCOUNT_ITEM>> subs;
  std::map<std::tuple<int, int, int>, std::vector<_ACCBOOK_NODE>> trees;
  std::vector<std::tuple<int, int, int>> asked;

  AccountTreeSource Source() {
    AccountTreeSource s;
    s.ledgers = [this] { return ledgers; };
    s.subAccounts = [this](int ledger) { return subs[ledger]; };
    s.idTree = [this](int ledger, int sub, int kind) {
      asked.emplace_back(ledger, sub, kind);
      std::vector<_ACCBOOK_NODE> out = trees[{ledger, sub, kind}];
      for (_ACCBOOK_NODE& n : out) {  // as the request function fills them
        n.Kind = static_cast<std::uint8_t>(kind);
        n.LedgerId = ledger;
        n.SubId = sub;
      }
      return out;
    };
    return s;
  }
};

// The tree as indented text; a leaf marked with "*".
void Dump(const AccountTree& tree, const std::vector<AccTreeItem>& items, int depth, std::string& out) {
  for (const AccTreeItem& item : items) {
    out += std::string(depth * 2, ' ') + tree.NodeOf(item).Name + (item.image == kTreeImageLeaf ? "*" : "") + "\n";
    Dump(tree, item.children, depth + 1, out);
  }
}
std::string Dump(const AccountTree& tree) {
  std::string out;
  Dump(tree, tree.roots, 0, out);
  return out;
}

const AccTreeItem* Find(const AccountTree& tree, const std::vector<AccTreeItem>& items, const std::string& path) {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const AccTreeItem& item : items)
    if (tree.NodeOf(item).Name == head)
      return slash == std::string::npos ? &item : Find(tree, item.children, path.substr(slash + 1));
  return nullptr;
}
const _ACCBOOK_NODE& NodeAt(const AccountTree& tree, const std::string& path) {
  const AccTreeItem* item = Find(tree, tree.roots, path);
  EXPECT_NE(item, nullptr) << path;
  static const _ACCBOOK_NODE none;
  return item ? tree.NodeOf(*item) : none;
}

// Ledgers that group by sub-accounts and by fixed directories, 1271 left out, the goods
// directory only under the goods sales sub-accounts, "工资" always with the pay items.
TEST(AccountTree, HangsEachLedgersRecordsAsItsCodeSays) {
  FakeBooks books;
  books.ledgers = {{1001, "库存现金", 1, ""},     {1271, "受托代销商品", 1, ""}, {1405, "库存商品", 1, ""},
                   {6001, "主营业务收入", 4, ""}, {6601, "销售费用", 4, ""},     {4001, "实收资本", 2, ""}};
  books.subs[1001] = {{1001, 1, "基本现金", ""}};
  books.subs[1405] = {{1405, 11, "一号库", ""}};
  books.subs[6001] = {{6001, 10000001, "营业收入", ""}, {6001, 10000002, "商品销售", ""}};
  books.subs[6601] = {{6601, 30000001, "差旅费", ""}, {6601, 20000001, "折旧费", ""}};
  books.trees[{1405, 11, 4}] = {Rec(30000001, "线材", 1, 0), Rec(30000501, "铜线[2.5mm][卷]", 32, 30000001)};
  books.trees[{6001, 10000002, 1}] = {Rec(10000005, "王五", 33, 0)};
  books.trees[{6001, 10000002, 4}] = {Rec(30000503, "开关[86型][卷]", 32, 0)};
  const AccountTree tree = BuildAccountTree(books.Source());
  EXPECT_EQ(Dump(tree),
            "库存现金\n"
            "  基本现金*\n"
            "库存商品\n"
            "  一号库\n"
            "    商品分类目录\n"
            "      线材\n"
            "        铜线[2.5mm][卷]*\n"
            "主营业务收入*\n"
            "  营业收入\n"
            "    企业成员目录\n"
            "    业务关系分类目录\n"
            "  商品销售\n"
            "    企业成员目录\n"
            "      王五*\n"
            "    业务关系分类目录\n"
            "    商品分类目录\n"
            "      开关[86型][卷]*\n"
            "销售费用*\n"
            "  折旧费*\n"
            "  工资\n"
            "    差旅费*\n"
            "实收资本\n");
  // every directory and record carries the sub-account it stands under
  const _ACCBOOK_NODE& goodsDir = NodeAt(tree, "主营业务收入/商品销售/商品分类目录");
  EXPECT_EQ(goodsDir.SubId, 10000002);
  EXPECT_EQ(goodsDir.SubName, "商品销售");
  EXPECT_EQ(goodsDir.Kind, clientnet::ACCNODE_GOODS);
  const _ACCBOOK_NODE& wire = NodeAt(tree, "库存商品/一号库/商品分类目录/线材/铜线[2.5mm][卷]");
  EXPECT_EQ(wire.InventoryId, 30000501);
  EXPECT_EQ(wire.InventoryName, "铜线[2.5mm][卷]");
  EXPECT_EQ(wire.SubId, 11);
  EXPECT_EQ(wire.SubName, "一号库");
  EXPECT_EQ(wire.LedgerId, 1405);
  EXPECT_EQ(wire.LedgerName, "库存商品");
  EXPECT_EQ(wire.Kind, clientnet::ACCNODE_GOODS);
  const _ACCBOOK_NODE& salary = NodeAt(tree, "销售费用/工资");
  EXPECT_EQ(std::tie(salary.Id, salary.Style, salary.Kind, salary.SubId),
            std::make_tuple(3, std::uint8_t{3}, clientnet::ACCNODE_SUBACC, 3));
  EXPECT_EQ(salary.SubName, "工资");
  const _ACCBOOK_NODE& cash = NodeAt(tree, "库存现金/基本现金");
  EXPECT_EQ(std::tie(cash.Id, cash.SubId, cash.Style, cash.ParentId), std::make_tuple(1, 1, std::uint8_t{32}, 1001));
  const _ACCBOOK_NODE& root = NodeAt(tree, "实收资本");
  EXPECT_EQ(std::tie(root.Id, root.LedgerId, root.Style, root.Kind),
            std::make_tuple(4001, 4001, std::uint8_t{1}, clientnet::ACCNODE_LEDGER));
}

// Members in charge come from the server as directories somewhere in the member tree; each
// must hang straight under "业务关系分管目录" with its member's key, the relations under it
// with theirs. Category directories without a leaf below (also through an empty
// sub-directory) are not shown; the grouping directories stay even when empty.
TEST(AccountTree, RewritesRelationTreesAndDropsDirectoriesWithoutLeaves) {
  FakeBooks books;
  books.ledgers = {{1122, "应收帐款", 1, ""}};
  books.trees[{1122, 0, 2}] = {Rec(10000005, "王五", 2, 10000009), Rec(10000006, "李四", 2, 10000009),
                               Rec(20000007, "长河商行", 32, 10000005)};
  books.trees[{1122, 0, 3}] = {Rec(20000001, "华东客户", 1, 0), Rec(20000002, "空分类", 1, 0),
                               Rec(20000003, "空子类", 1, 20000002), Rec(20000008, "东方公司", 32, 20000001)};
  const AccountTree tree = BuildAccountTree(books.Source());
  EXPECT_EQ(Dump(tree),
            "应收帐款\n"
            "  业务关系分管目录\n"
            "    王五\n"
            "      长河商行*\n"
            "  业务关系分类目录\n"
            "    华东客户\n"
            "      东方公司*\n");
  const _ACCBOOK_NODE& charge = NodeAt(tree, "应收帐款/业务关系分管目录/王五");
  EXPECT_EQ(std::tie(charge.MemberId, charge.ParentId, charge.BsRelationId), std::make_tuple(10000005, 0, 0));
  EXPECT_EQ(charge.MemberName, "王五");
  const _ACCBOOK_NODE& customer = NodeAt(tree, "应收帐款/业务关系分管目录/王五/长河商行");
  EXPECT_EQ(std::tie(customer.BsRelationId, customer.MemberId), std::make_tuple(20000007, 0));
  const _ACCBOOK_NODE& category = NodeAt(tree, "应收帐款/业务关系分类目录/华东客户");
  EXPECT_EQ(category.BsRelationId, 20000001);
  const _ACCBOOK_NODE& byCharge = NodeAt(tree, "应收帐款/业务关系分管目录");
  EXPECT_EQ(std::tie(byCharge.Id, byCharge.Style, byCharge.Kind, byCharge.SubId),
            std::make_tuple(0, std::uint8_t{2}, clientnet::ACCNODE_BSRL_BY_CHARGE, 0));

  FakeBooks empty;
  empty.ledgers = {{2202, "应付帐款", 2, ""}};
  EXPECT_EQ(Dump(BuildAccountTree(empty.Source())), "应付帐款\n  业务关系分管目录\n  业务关系分类目录\n");
}

// A builder that removes a dropped item's node from the middle of the node array shifts the
// nodes behind it, and the items built after it name the wrong node. Every item here names
// the node it shows.
TEST(AccountTree, EveryItemKeepsNamingItsOwnNode) {
  FakeBooks books;
  books.ledgers = {{1122, "应收帐款", 1, ""}, {1221, "其他应收款", 1, ""}};
  books.trees[{1122, 0, 3}] = {Rec(1, "甲空", 1, 0), Rec(2, "乙", 1, 0), Rec(3, "丙空", 1, 0),
                               Rec(20000007, "长河商行", 32, 2)};
  books.trees[{1221, 0, 1}] = {Rec(9, "空部门", 1, 0), Rec(10000005, "王五", 33, 0)};
  const AccountTree tree = BuildAccountTree(books.Source());
  std::function<void(const std::vector<AccTreeItem>&)> walk = [&](const std::vector<AccTreeItem>& items) {
    for (const AccTreeItem& item : items) {
      ASSERT_LT(item.node, tree.nodes.size());
      walk(item.children);
    }
  };
  walk(tree.roots);
  EXPECT_EQ(NodeAt(tree, "应收帐款/业务关系分类目录/乙/长河商行").BsRelationId, 20000007);
  EXPECT_EQ(NodeAt(tree, "其他应收款/企业成员目录/王五").MemberId, 10000005);
  EXPECT_EQ(Find(tree, tree.roots, "应收帐款/业务关系分类目录/甲空"), nullptr);
}

// 1221 and 2241 keep members and relations on one ledger: their directories carry the
// grouping sub-accounts 1 and 2, while the id trees are asked for, and rewritten, without a
// sub-account.
TEST(AccountTree, OtherReceivablesGroupByMembersAndRelations) {
  FakeBooks books;
  books.ledgers = {{2241, "其他应付款", 2, ""}};
  books.trees[{2241, 0, 1}] = {Rec(10000005, "王五", 33, 0)};
  const AccountTree tree = BuildAccountTree(books.Source());
  EXPECT_EQ(books.asked, (std::vector<std::tuple<int, int, int>>{{2241, 0, 1}, {2241, 0, 2}, {2241, 0, 3}}));
  const _ACCBOOK_NODE& members = NodeAt(tree, "其他应付款/企业成员目录");
  EXPECT_EQ(std::tie(members.Kind, members.SubId, members.Style),
            std::make_tuple(clientnet::ACCNODE_SUBACC, 1, std::uint8_t{1}));
  EXPECT_EQ(members.SubName, "所有企业成员");
  const _ACCBOOK_NODE& byCharge = NodeAt(tree, "其他应付款/业务关系分管目录");
  EXPECT_EQ(std::tie(byCharge.SubId, byCharge.Style), std::make_tuple(2, std::uint8_t{2}));
  EXPECT_EQ(byCharge.SubName, "所有业务关系");
  EXPECT_EQ(NodeAt(tree, "其他应付款/业务关系分类目录").SubId, 2);
  const _ACCBOOK_NODE& member = NodeAt(tree, "其他应付款/企业成员目录/王五");
  EXPECT_EQ(std::tie(member.SubId, member.MemberId), std::make_tuple(0, 10000005));
}

// A record that names itself, or an ancestor, as its parent must not send the build round
// for ever.
TEST(AccountTree, SurvivesARecordThatIsItsOwnParent) {
  FakeBooks books;
  books.ledgers = {{1261, "发出商品", 1, ""}};
  books.trees[{1261, 0, 4}] = {Rec(5, "环", 1, 5), Rec(6, "甲", 1, 0), Rec(7, "乙", 1, 6), Rec(6, "甲", 1, 7),
                               Rec(30000501, "铜线", 32, 7)};
  const AccountTree tree = BuildAccountTree(books.Source());
  EXPECT_NE(Find(tree, tree.roots, "发出商品/商品分类目录/甲/乙/铜线"), nullptr);
}

// The progress dialog shows how far the build is before each ledger.
TEST(AccountTree, ReportsProgressBeforeEachLedger) {
  FakeBooks books;
  books.ledgers = {
      {1001, "库存现金", 1, ""}, {1002, "银行存款", 1, ""}, {1271, "受托代销商品", 1, ""}, {4001, "实收资本", 2, ""}};
  std::vector<int> seen;
  BuildAccountTree(books.Source(), [&](int percent) { seen.push_back(percent); });
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75}));
  FakeBooks none;
  EXPECT_TRUE(BuildAccountTree(none.Source()).roots.empty());
}

}  // namespace
}  // namespace velk::finance
