// The chart of accounts as the account-book query shows it: every ledger of the chart
// (1271, the goods taken in on consignment, left out) with the records under it that
// have books: sub-accounts, members, business relations and goods, grouped as each ledger
// needs them. Built once from the server's ledger list (50141), sub-account lists (50142)
// and id trees (50143), without widgets; the dialog shows the items as they stand.
//
// Every item names its node by an index into nodes(). The node storage only grows: an
// item dropped while the tree is built (a directory with nothing below it) leaves its node
// where it was, so no index that an item holds ever moves.
//
// Under a ledger, by its code:
//   1001 1002 6403 6603   one leaf per sub-account
//   1122 1123 2001 2202 2203   "业务关系分管目录" (relations under their member in charge),
//                         "业务关系分类目录" (relations under their categories)
//   1221 2241             "企业成员目录", "业务关系分管目录", "业务关系分类目录"
//                         (grouping sub-accounts 1 "所有企业成员" and 2 "所有业务关系")
//   1261                  "业务关系分管目录", "业务关系分类目录", "商品分类目录"
//   1405                  per storage area: the area, under it "商品分类目录"
//   1472 1601             per sub-account: the sub-account, under it "企业成员目录"
//   6001 6401             per sub-account: the sub-account, under it "企业成员目录",
//                         "业务关系分类目录" and, for 10000002 and 10000004, "商品分类目录"
//   6601                  one leaf per sub-account whose id does not begin with 3, then the
//                         directory "工资" (always) with those that do
// The grouping directories above stay even when empty; of the records an id tree sends,
// directories without any leaf below them are not shown. Members in charge hang directly
// under "业务关系分管目录". Records come in the server's order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "clientnet/accbook_node.h"
#include "clientnet/account_requests.h"
#include "clientnet/net_service_para.h"
#include "clientnet/query_read.h"

namespace velk::finance {

// Images of the tree: 0 directories (icon 176), 1 leaves (icon 177).
inline constexpr int kTreeImageDirectory = 0;
inline constexpr int kTreeImageLeaf = 1;

struct AccTreeItem {
  std::size_t node = 0;  // index into AccountTree::nodes()
  int image = kTreeImageDirectory;
  std::vector<AccTreeItem> children;
};

struct AccountTree {
  std::vector<clientnet::_ACCBOOK_NODE> nodes;
  std::vector<AccTreeItem> roots;

  const clientnet::_ACCBOOK_NODE& NodeOf(const AccTreeItem& item) const { return nodes[item.node]; }
};

// Where the records come from; each answers what its request appended (nothing on failure).
struct AccountTreeSource {
  std::function<std::vector<clientnet::_LEDGER_ITEM>()> ledgers;
  std::function<std::vector<clientnet::_SUBACCOUNT_ITEM>(int ledgerId)> subAccounts;
  std::function<std::vector<clientnet::_ACCBOOK_NODE>(int ledgerId, int subId, int treeKind)> idTree;
};

// The three requests with the connection record and the data-set code ("CUR"), as one read:
// once a request has failed the others ask nothing and answer nothing (the tree is then not
// the chart, and the read says so). The read outlives the source.
AccountTreeSource ServerTreeSource(const clientnet::_NETSERVICE_PARA& para, std::string code,
                                   clientnet::QueryRead& read);

// Builds the tree; progress(percent) is called before each ledger, percent = i * 100 /
// the number of ledgers.
AccountTree BuildAccountTree(const AccountTreeSource& source, const std::function<void(int percent)>& progress = {});

}  // namespace velk::finance
