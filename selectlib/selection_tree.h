// What each opener of the popup shows: the requests it sends, in order, and the entry list
// it builds from their records. The kinds are the id picker's id types, and each selection
// dialog opens the tree of one kind:
//
// kind                    opener                   requests             entry list, in order
// 1 members               CSelectMembRecDialog     10143                members, root "企业成员目录"
// 2 business relations    CSelectBsRlRecDialog     20243, 20141         root "分管目录" (Style 2), groups,
//                                                                       relations by member in charge,
//                                                                       root "分类目录" (Style 1), relations
//                                                                       and directories by category
// 3 members or relations  CSelectMbBrRecDialog     10143, 20243, 20141  root "企业成员目录", members, root
//                                                                       "业务关系分管目录", groups, relations,
//                                                                       root "业务关系分类目录", relations
// 4 goods                 CSelectInvtRecDialog     30143 (by name)      goods, root "商品分类目录"
//
// Any other kind shows an empty tree without icons. Nothing is cached: every popup and every
// refresh fetches anew. The requests are one read (clientnet/query_read.h): once one has
// failed, for the network or refused by the server, the rest are not sent, so that a server
// that does not answer costs the opener one time-out, and the read's failure is what the
// opener says instead of showing the tree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "clientnet/net_service_para.h"
#include "clientnet/query_read.h"
#include "selectlib/sas_records.h"
#include "selectlib/tree_builders.h"
#include "selectlib/tree_icons.h"

namespace velk::selectlib {

enum class TreeKind : std::uint8_t { Members = 1, BsRelations = 2, MembersOrBsRelations = 3, Goods = 4 };

// The received lists and the entries built from them; entries.sources index the list of
// the entry's own tree (members, relations or goods).
struct SelectionTree {
  std::vector<_SAS_MEMBERREC> members;
  std::vector<_SAS_MEMBERREC> chargeMembers;
  std::vector<_SAS_BSRELATIONDETAIL> relations;
  std::vector<_SAS_INVENTORYREC> goods;
  TreeEntries entries;
};

// The opener's image list (empty for an unknown kind).
const IconList& IconsOf(TreeKind kind);

// Sends the kind's requests in order, as long as none has failed, and builds its entry list;
// the failure is kept in `read`.
SelectionTree FetchSelectionTree(TreeKind kind, const clientnet::_NETSERVICE_PARA& para, std::string_view code,
                                 clientnet::QueryRead& read);
// Builds tree.entries from the lists already in tree.
void BuildEntries(TreeKind kind, SelectionTree& tree);

}  // namespace velk::selectlib
