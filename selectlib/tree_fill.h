// How the popup lays the flat entry list out as a tree, without widgets.
//
// The top level holds every entry whose parent is kRootParentId, whatever its tree, in list
// order. Below, a directory (Style below 32) holds the entries of its own tree whose parent id
// is its id, in list order; an item (Style 32 or more) holds nothing. The walk is depth
// first, so a directory's subtree follows it at once.
//
// The server's trees never loop, but an entry list may: a directory that is its own parent,
// two directories of one tree sharing an id, a directory with id 0 under its root. A
// directory whose (id, tree) already stands on its own path from the top shows without
// children, so every such list fills and ends. The child lists are made once, keyed by
// (parent id, tree), so filling takes time in proportion to what shows.
#pragma once

#include <vector>

#include "selectlib/tree_item_rec.h"

namespace velk::selectlib {

struct FillNode {
  int entry;   // position in the entry list
  int parent;  // position of the parent node in the plan, -1 at the top level
};

// The nodes in depth-first order (each parent before its children, siblings in list order).
std::vector<FillNode> PlanFill(const std::vector<_TREEITEMREC>& entries);

}  // namespace velk::selectlib
