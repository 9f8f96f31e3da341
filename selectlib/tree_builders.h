// The builders of the entry list: each appends the entries of one tree, in the order of the
// received records (the server's order), with the icon of each entry's kind taken from the
// opener's image list. Beside every entry the list keeps the position of the received record
// it was made from, or kNoSource for an entry the library adds itself (a root, or a group of
// the relations by member in charge); the selection dialogs pair their record arrays with
// the entries by it.
//
// Icons by kind: member directories 1002, members of Style 32, 33, 34: 1003, 1004, 1005
// (any other member Style: none); relation roots, directories and groups 1006, relations
// 1007; goods directories (Style 1) 1009, goods (Style 32) 1008 (any other Style: none).
#pragma once

#include <string>
#include <vector>

#include "selectlib/sas_records.h"
#include "selectlib/tree_icons.h"
#include "selectlib/tree_item_rec.h"

namespace velk::selectlib {

inline constexpr int kNoSource = -1;

// "[分管]" + name: a group of the relations by member in charge.
inline constexpr const char* kChargeGroupPrefix = "[分管]";

struct TreeEntries {
  std::vector<_TREEITEMREC> items;
  std::vector<int> sources;  // per item: the received record's position, or kNoSource

  void Add(_TREEITEMREC item, int source);
  std::size_t size() const { return items.size(); }
};

// The records of tree 101, each under its ParentId.
void AppendMembers(TreeEntries& out, const std::vector<_SAS_MEMBERREC>& members, const IconList& icons);
// A root (id 0, parent kRootParentId) with the directory icon of its tree.
void AppendRoot(TreeEntries& out, int treeCode, std::uint8_t style, const std::string& text, const IconList& icons);
// Tree 201: its root (Style 2), a group per member in charge (Style 2, parent 0), then every
// relation (Style 32 or more) under its member in charge; nobody in charge: under the root.
void AppendBsRlByCharge(TreeEntries& out, const std::string& rootText, const std::vector<_SAS_MEMBERREC>& chargeMembers,
                        const std::vector<_SAS_BSRELATIONDETAIL>& relations, const IconList& icons);
// Tree 202: its root (Style 1), then every relation and relation directory under its
// ParentId.
void AppendBsRlByCategory(TreeEntries& out, const std::string& rootText,
                          const std::vector<_SAS_BSRELATIONDETAIL>& relations, const IconList& icons);
// Tree 301: goods as "name[model][unit]", directories by their bare name.
void AppendGoods(TreeEntries& out, const std::vector<_SAS_INVENTORYREC>& goods, const IconList& icons);

}  // namespace velk::selectlib
