// The openers' trees; see selection_tree.h.
#include "selectlib/selection_tree.h"

#include "selectlib/select_requests.h"
#include "wire/codes.h"

namespace velk::selectlib {

const IconList& IconsOf(TreeKind kind) {
  // Returned when the kind is none of the four enumerators, e.g. a raw value 5 cast to TreeKind.
  static const IconList none;
  switch (kind) {
    case TreeKind::Members: return kMemberIcons;
    case TreeKind::BsRelations: return kBsRlIcons;
    case TreeKind::MembersOrBsRelations: return kMemberBsRlIcons;
    case TreeKind::Goods: return kGoodsIcons;
  }
  return none;
}

SelectionTree FetchSelectionTree(TreeKind kind, const clientnet::_NETSERVICE_PARA& para, std::string_view code,
                                 clientnet::QueryRead& read) {
  SelectionTree tree;
  // Kind 3 needs both the member request and the two relation requests.
  const bool members = kind == TreeKind::Members || kind == TreeKind::MembersOrBsRelations;
  const bool relations = kind == TreeKind::BsRelations || kind == TreeKind::MembersOrBsRelations;
  // Each request runs only while the read is still ok, and Take keeps its status, so one failure
  // stops the rest.
  if (members && read.ok()) read.Take(RequestMemberList(para, code, &tree.members));
  if (relations && read.ok()) read.Take(RequestBsRlDetailList(para, code, &tree.relations));
  // Relations (20243) are read before the members in charge (20141).
  if (relations && read.ok()) read.Take(RequestBsRlChargeList(para, code, &tree.chargeMembers));
  if (kind == TreeKind::Goods && read.ok()) read.Take(RequestInvtList(para, code, kInvtListByName, &tree.goods));
  // Entries are built even after a failure, from whatever lists were filled; the caller checks
  // `read` before showing anything.
  BuildEntries(kind, tree);
  return tree;
}

void BuildEntries(TreeKind kind, SelectionTree& tree) {
  // Reset first, so that rebuilding from new lists never appends to old entries.
  tree.entries = TreeEntries{};
  const IconList& icons = IconsOf(kind);
  TreeEntries& out = tree.entries;
  switch (kind) {
    // Members and goods list their records before the root, while kind 3 puts the member root
    // first.
    case TreeKind::Members:
      AppendMembers(out, tree.members, icons);
      AppendRoot(out, TREE_MEMBERS, wire::STYLE_DIRECTORY, "企业成员目录", icons);
      break;
    case TreeKind::BsRelations:
      // The by-charge part is given both the members in charge and the relation list.
      AppendBsRlByCharge(out, "分管目录", tree.chargeMembers, tree.relations, icons);
      AppendBsRlByCategory(out, "分类目录", tree.relations, icons);
      break;
    case TreeKind::MembersOrBsRelations:
      AppendRoot(out, TREE_MEMBERS, wire::STYLE_DIRECTORY, "企业成员目录", icons);
      AppendMembers(out, tree.members, icons);
      AppendBsRlByCharge(out, "业务关系分管目录", tree.chargeMembers, tree.relations, icons);
      AppendBsRlByCategory(out, "业务关系分类目录", tree.relations, icons);
      break;
    case TreeKind::Goods:
      AppendGoods(out, tree.goods, icons);
      AppendRoot(out, TREE_GOODS, wire::STYLE_DIRECTORY, "商品分类目录", icons);
      break;
  }
}

}  // namespace velk::selectlib
