// See account_tree.h.
#include "finance/queries/account_tree.h"

#include <algorithm>

#include "finance/queries/salary_stat_rows.h"
#include "wire/codes.h"

namespace velk::finance {
namespace {

using clientnet::_ACCBOOK_NODE;
using clientnet::_SUBACCOUNT_ITEM;

constexpr const char* kByChargeDir = "业务关系分管目录";
constexpr const char* kByCategoryDir = "业务关系分类目录";
constexpr const char* kMemberDir = "企业成员目录";
constexpr const char* kGoodsDir = "商品分类目录";
constexpr const char* kSalaryDir = "工资";

// The grouping sub-accounts of 1221 and 2241, which keep both members and relations.
constexpr int kAllMembersSub = 1;
constexpr const char* kAllMembersName = "所有企业成员";
constexpr int kAllRelationsSub = 2;
constexpr const char* kAllRelationsName = "所有业务关系";

// The salary directory under 6601: its sub-accounts are those whose id begins with 3
// (IsSalarySubAccount).
constexpr int kSalaryId = 3;

// The sub-account a directory and the records under it carry (none: 0 and empty).
struct SubRef {
  int id = 0;
  std::string name;
};

// Builds the whole tree into one AccountTree. Item() is the only place that appends to
// m_tree.nodes, so each AccTreeItem's index matches the position its node was pushed to. m_ledger
// holds the ledger being built.
class Builder {
 public:
  // Only references are kept, so the source and the tree must outlive the builder.
  // BuildAccountTree keeps all three inside one call.
  Builder(const AccountTreeSource& source, AccountTree& tree) : m_source(source), m_tree(tree) {}

  void Ledger(const clientnet::_LEDGER_ITEM& ledger) {
    // This is stored first because SubTree, Base, Directory, Rewrite and SubAccounts all read the
    // current ledger from m_ledger.
    m_ledger = ledger;
    _ACCBOOK_NODE node;
    node.Id = node.LedgerId = ledger.LedgerId;
    node.Name = node.LedgerName = ledger.LedgerName;
    node.Style = 1;
    node.Kind = clientnet::ACCNODE_LEDGER;
    // Style only chooses the root's picture. A Style 4 ledger shows a sheet but is still filled
    // through SubTree like any other.
    AccTreeItem root = Item(std::move(node), ledger.Style == 4 ? kTreeImageLeaf : kTreeImageDirectory);
    // The children are built into the local root before it is moved into roots. The root's node
    // was pushed first, so it has a lower index than anything under it.
    SubTree(root);
    m_tree.roots.push_back(std::move(root));
  }

 private:
  void SubTree(AccTreeItem& root) {
    using namespace wire;
    // A ledger code that is not listed falls to default and stays a bare root with no children.
    switch (m_ledger.LedgerId) {
      case LEDGER_CASH:
      case LEDGER_BANK:
      case LEDGER_TAXES:
      case LEDGER_FINANCE_COST:
        // An empty answer from the source (which is also what a failed read gives) leaves the
        // ledger with no children at all.
        for (const _SUBACCOUNT_ITEM& s : SubAccounts()) root.children.push_back(SubLeaf(s));
        break;
      case LEDGER_RECEIVABLE:
      case LEDGER_PREPAYMENT:
      case LEDGER_LOAN:
      case LEDGER_PAYABLE:
      case LEDGER_ADVANCE_RECEIPT:
        // The empty SubRef gives the directory SubId 0 with no name, and the same empty ref asks
        // the id tree with sub 0. Tree kind 2 is rewritten as members and relations, and kind 3 as
        // relations.
        Group(root, kByChargeDir, 2, clientnet::ACCNODE_BSRL_BY_CHARGE, {}, 2);
        Group(root, kByCategoryDir, 1, clientnet::ACCNODE_BSRL_BY_CATEGORY, {}, 3);
        break;
      case LEDGER_OTHER_RECEIVABLE:
      case LEDGER_OTHER_PAYABLE:
        // The directories carry the grouping sub-accounts; their id trees are asked for and
        // rewritten without one.
        Group(root, kMemberDir, 1, clientnet::ACCNODE_SUBACC, {kAllMembersSub, kAllMembersName}, 1, SubRef{});
        // Both relation directories carry grouping sub-account 2 but ask different tree kinds, 2
        // by charge and 3 by category.
        Group(root, kByChargeDir, 2, clientnet::ACCNODE_SUBACC, {kAllRelationsSub, kAllRelationsName}, 2, SubRef{});
        Group(root, kByCategoryDir, 1, clientnet::ACCNODE_SUBACC, {kAllRelationsSub, kAllRelationsName}, 3, SubRef{});
        break;
      case LEDGER_CONSIGNED_OUT:
        Group(root, kByChargeDir, 2, clientnet::ACCNODE_BSRL_BY_CHARGE, {}, 2);
        Group(root, kByCategoryDir, 1, clientnet::ACCNODE_BSRL_BY_CATEGORY, {}, 3);
        Group(root, kGoodsDir, 1, clientnet::ACCNODE_GOODS, {}, 4);
        break;
      case LEDGER_STOCK:
        for (const _SUBACCOUNT_ITEM& s : SubAccounts()) {
          AccTreeItem dir = SubDirectory(s);
          // The goods tree is asked with this storage area's id, and each record is rewritten to
          // carry that sub-account.
          Group(dir, kGoodsDir, 1, clientnet::ACCNODE_GOODS, RefOf(s), 4);
          root.children.push_back(std::move(dir));
        }
        break;
      case LEDGER_DEFERRED:
      case LEDGER_FIXED_ASSET:
        for (const _SUBACCOUNT_ITEM& s : SubAccounts()) {
          AccTreeItem dir = SubDirectory(s);
          Group(dir, kMemberDir, 1, clientnet::ACCNODE_MEMBER, RefOf(s), 1);
          root.children.push_back(std::move(dir));
        }
        break;
      case LEDGER_REVENUE:
      case LEDGER_COST:
        for (const _SUBACCOUNT_ITEM& s : SubAccounts()) {
          AccTreeItem dir = SubDirectory(s);
          Group(dir, kMemberDir, 1, clientnet::ACCNODE_MEMBER, RefOf(s), 1);
          Group(dir, kByCategoryDir, 1, clientnet::ACCNODE_BSRL_BY_CATEGORY, RefOf(s), 3);
          // Only the goods-sales and goods-in-transit sub-accounts get a goods directory; every
          // other sub-account has members and categories only.
          if (s.AccountId == SUBACC_GOODS_SALES || s.AccountId == SUBACC_GOODS_TRANSIT)
            Group(dir, kGoodsDir, 1, clientnet::ACCNODE_GOODS, RefOf(s), 4);
          root.children.push_back(std::move(dir));
        }
        break;
      case LEDGER_EXPENSE: {
        // The list is fetched once and walked twice. This keeps one request, with the non-salary
        // leaves first and the salary sub-accounts after them in the server's order.
        const std::vector<_SUBACCOUNT_ITEM> subs = SubAccounts();
        for (const _SUBACCOUNT_ITEM& s : subs)
          if (!IsSalarySubAccount(s.AccountId)) root.children.push_back(SubLeaf(s));
        _ACCBOOK_NODE node = Directory(kSalaryDir, 3, clientnet::ACCNODE_SUBACC, {kSalaryId, kSalaryDir});
        // Directory leaves Id at its default, so the salary directory's own id is set here. The
        // directory is appended even when no sub-account qualifies.
        node.Id = kSalaryId;
        AccTreeItem salary = Item(std::move(node), kTreeImageDirectory);
        for (const _SUBACCOUNT_ITEM& s : subs)
          if (IsSalarySubAccount(s.AccountId)) salary.children.push_back(SubLeaf(s));
        root.children.push_back(std::move(salary));
        break;
      }
      default: break;
    }
  }

  // Each call runs the source's request again. A caller that needs the list twice keeps its own
  // copy.
  std::vector<_SUBACCOUNT_ITEM> SubAccounts() const { return m_source.subAccounts(m_ledger.LedgerId); }

  static SubRef RefOf(const _SUBACCOUNT_ITEM& s) { return {s.AccountId, s.AccountName}; }

  // The index is taken after the push. For example, with 5 nodes already stored, the new node sits
  // at 5 and the item gets 5. The vector only grows, so that index stays valid.
  AccTreeItem Item(_ACCBOOK_NODE node, int image) {
    m_tree.nodes.push_back(std::move(node));
    return AccTreeItem{m_tree.nodes.size() - 1, image, {}};
  }

  _ACCBOOK_NODE Base() const {
    _ACCBOOK_NODE node;
    node.LedgerId = m_ledger.LedgerId;
    node.LedgerName = m_ledger.LedgerName;
    // Every node built here hangs under the ledger by ParentId. Id-tree records keep the ParentId
    // the server sent, apart from the members that Rewrite moves to 0.
    node.ParentId = m_ledger.LedgerId;
    return node;
  }

  // A sub-account as a leaf (Style 32) or as a directory of its own (Style 1).
  _ACCBOOK_NODE SubNode(const _SUBACCOUNT_ITEM& s, std::uint8_t style) const {
    _ACCBOOK_NODE node = Base();
    node.Id = node.SubId = s.AccountId;
    node.Name = node.SubName = s.AccountName;
    node.Style = style;
    node.Kind = clientnet::ACCNODE_SUBACC;
    return node;
  }
  AccTreeItem SubLeaf(const _SUBACCOUNT_ITEM& s) { return Item(SubNode(s, 32), kTreeImageLeaf); }
  AccTreeItem SubDirectory(const _SUBACCOUNT_ITEM& s) { return Item(SubNode(s, 1), kTreeImageDirectory); }

  _ACCBOOK_NODE Directory(const char* name, std::uint8_t style, std::uint8_t kind, const SubRef& sub) const {
    _ACCBOOK_NODE node = Base();
    // Id is not set here. SubId and SubName come from sub, so an empty SubRef gives 0 and an empty
    // name.
    node.Name = name;
    node.Style = style;
    node.Kind = kind;
    node.SubId = sub.id;
    node.SubName = sub.name;
    return node;
  }

  // A grouping directory with the id tree of `treeKind` hung under it. The directory
  // carries `sub`; the tree is asked for and rewritten with `treeSub`.
  void Group(AccTreeItem& parent, const char* name, std::uint8_t style, std::uint8_t kind, const SubRef& sub,
             int treeKind) {
    // The directory and its records carry the same sub-account.
    Group(parent, name, style, kind, sub, treeKind, sub);
  }
  void Group(AccTreeItem& parent, const char* name, std::uint8_t style, std::uint8_t kind, const SubRef& sub,
             int treeKind, const SubRef& treeSub) {
    // The directory's node is pushed before its records, and the directory is appended to the
    // parent even when no record ends up under it.
    AccTreeItem dir = Item(Directory(name, style, kind, sub), kTreeImageDirectory);
    std::vector<_ACCBOOK_NODE> records = m_source.idTree(m_ledger.LedgerId, treeSub.id, treeKind);
    // This must run before FillTreeLevel. Item copies each record into nodes, and moving by-charge
    // members to ParentId 0 is what puts them on the first level.
    for (_ACCBOOK_NODE& r : records) Rewrite(r, treeKind, treeSub);
    std::vector<int> path;
    // The first level is taken as the records whose ParentId is 0.
    FillTreeLevel(dir, 0, records, path);
    parent.children.push_back(std::move(dir));
  }

  // Gives an id-tree record the ledger, the sub-account and the id of what it names.
  void Rewrite(_ACCBOOK_NODE& r, int treeKind, const SubRef& sub) const {
    const _ACCBOOK_NODE base = Base();
    r.LedgerId = base.LedgerId;
    r.LedgerName = base.LedgerName;
    r.SubId = sub.id;
    r.SubName = sub.name;
    // All three ids are cleared first so a record names only what its tree kind sets. For example,
    // a kind 4 record with Id 17 ends with InventoryId 17 and MemberId and BsRelationId both 0.
    r.MemberId = r.BsRelationId = r.InventoryId = 0;
    r.MemberName.clear();
    r.BsRelationName.clear();
    r.InventoryName.clear();
    switch (treeKind) {
      case 1:
        r.MemberId = r.Id;
        r.MemberName = r.Name;
        break;
      case 2:
        // Style 32 or more is a leaf and names a relation. Lower styles are member directories.
        if (r.Style >= 32) {
          r.BsRelationId = r.Id;
          r.BsRelationName = r.Name;
        } else {  // a member in charge: straight under the grouping directory
          r.ParentId = 0;
          r.MemberId = r.Id;
          r.MemberName = r.Name;
        }
        break;
      case 3:
        r.BsRelationId = r.Id;
        r.BsRelationName = r.Name;
        break;
      case 4:
        r.InventoryId = r.Id;
        r.InventoryName = r.Name;
        break;
      default: break;
    }
  }

  // Hangs the records whose ParentId is parentId under the item, in their order, each
  // directory with its own records below it; a directory that ends up without children is
  // dropped. `path` holds the directories being filled, so a record that names one of them
  // as its own id cannot recurse for ever.
  void FillTreeLevel(AccTreeItem& parent, int parentId, const std::vector<_ACCBOOK_NODE>& records,
                     std::vector<int>& path) {
    // The whole list is scanned again at every level, which keeps the server's order among
    // siblings.
    for (const _ACCBOOK_NODE& r : records) {
      if (r.ParentId != parentId) continue;
      const bool directory = r.Style < 32;
      // The node is stored before it is known whether a directory will be kept.
      AccTreeItem item = Item(r, directory ? kTreeImageDirectory : kTreeImageLeaf);
      if (directory) {
        // This stops descent when the id is already on the path or equals its own parent. For
        // example, directory 5 with ParentId 5 would find itself again. Such a directory gets no
        // children and is dropped below.
        if (std::find(path.begin(), path.end(), r.Id) == path.end() && r.Id != parentId) {
          path.push_back(r.Id);
          FillTreeLevel(item, r.Id, records, path);
          path.pop_back();
        }
        // A leaf is always kept. A directory is kept only if something survived below it, so a
        // directory holding nothing but empty directories goes too.
        if (item.children.empty()) continue;
      }
      parent.children.push_back(std::move(item));
    }
  }

  const AccountTreeSource& m_source;
  AccountTree& m_tree;
  clientnet::_LEDGER_ITEM m_ledger;
};

}  // namespace

AccountTreeSource ServerTreeSource(const clientnet::_NETSERVICE_PARA& para, std::string code,
                                   clientnet::QueryRead& read) {
  AccountTreeSource source;
  // Each lambda holds its own copies of para and code. Only read is shared, and read.ok() is
  // checked before every request.
  source.ledgers = [para, code, &read] {
    std::vector<clientnet::_LEDGER_ITEM> ledgers;
    if (read.ok()) read.Take(clientnet::RequestLedgerList(para, code, 0, &ledgers));
    return ledgers;
  };
  source.subAccounts = [para, code, &read](int ledgerId) {
    std::vector<_SUBACCOUNT_ITEM> subs;
    if (read.ok()) read.Take(clientnet::RequestSubAccList(para, code, ledgerId, &subs));
    return subs;
  };
  source.idTree = [para, code, &read](int ledgerId, int subId, int treeKind) {
    std::vector<_ACCBOOK_NODE> nodes;
    if (read.ok()) read.Take(clientnet::RequestIdTree(para, code, ledgerId, subId, treeKind, &nodes));
    return nodes;
  };
  return source;
}

AccountTree BuildAccountTree(const AccountTreeSource& source, const std::function<void(int percent)>& progress) {
  AccountTree tree;
  // The ledger list is asked for once. With no ledgers the loop never runs, so progress is never
  // called and nothing divides by zero.
  const std::vector<clientnet::_LEDGER_ITEM> ledgers = source.ledgers();
  Builder builder(source, tree);
  for (std::size_t i = 0; i < ledgers.size(); ++i) {
    // Progress is reported before the ledger is handled, including 1271, which is then skipped.
    // With 8 ledgers it gets 0, 12, 25, 37, 50, 62, 75 and 87, and never 100.
    if (progress) progress(static_cast<int>(i * 100 / ledgers.size()));
    if (ledgers[i].LedgerId == wire::LEDGER_CONSIGNED_IN) continue;
    builder.Ledger(ledgers[i]);
  }
  return tree;
}

}  // namespace velk::finance
