// What a selection hands back, without widgets.
//
// The record dialogs keep a record array parallel to the entry list: the entry at position
// i stands for the record at position i. An entry made from a received record has a copy of
// it there; a root or a group has a stand-in record:
//   members     root: id 0, "企业成员", Style 1, parent -1
//   relations   a root: id 0, empty name, the root's Style (2 by member in charge, 1 by
//               category); a group: the member's id, the group's text, Style 2; the other
//               fields 0 or empty
//   goods       root: id 0, "商品分类目录", Style 1, parent -1, empty texts
// A record with id 0 (a whole tree, where the mode admits roots) is returned under the name
// "所有企业成员", "所有业务关系" or "所有商品".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "selectlib/sas_records.h"
#include "selectlib/selection_tree.h"
#include "selectlib/tree_item_rec.h"

namespace velk::selectlib {

inline constexpr const char* kAllMembersText = "所有企业成员";
inline constexpr const char* kAllBsRelationsText = "所有业务关系";
inline constexpr const char* kAllGoodsText = "所有商品";

std::vector<_SAS_MEMBERREC> MemberRecords(const SelectionTree& tree);
std::vector<_SAS_BSRELATIONDETAIL> BsRlRecords(const SelectionTree& tree);
std::vector<_SAS_INVENTORYREC> InvtRecords(const SelectionTree& tree);

// The record at the chosen position, named for its whole tree when its id is 0; nothing
// when the position lies outside the array (taken as a cancel).
template <class Record>
std::optional<Record> ChosenRecord(const std::vector<Record>& records, int index, const char* allText) {
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return std::nullopt;
  Record r = records[index];
  if (r.Id == 0) r.Name = allText;
  return r;
}

// A choice as the id picker and CSelectMbBrRecDialog report it.
struct IdChoice {
  int idType = 0;  // 1 member, 2 business relation, 4 goods
  int id = 0;
  int style = 0;
  std::string name;
};

// The id picker's rule: the picker's own id type, except that kind 3 reports 1 for an entry
// of the member tree and 2 otherwise; a root comes back as its tree's "所有..." name, a
// relation root with Style 1.
IdChoice PickerChoice(TreeKind kind, const _TREEITEMREC& entry);
// CSelectMbBrRecDialog's rule: 1 for an entry of the member tree, 2 otherwise; a root comes
// back as "所有企业成员" or "所有业务关系" with its own Style.
IdChoice MbBrChoice(const _TREEITEMREC& entry);

}  // namespace velk::selectlib
