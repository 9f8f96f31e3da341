// The layout walk of the popup tree; see tree_fill.h.
#include "selectlib/tree_fill.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "wire/codes.h"

namespace velk::selectlib {
namespace {

// A directory as its children name it: its id within its tree.
std::uint64_t KeyOf(int id, int treeCode) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(treeCode)) << 32) | static_cast<std::uint32_t>(id);
}

struct Frame {
  int node;           // the directory's node
  std::uint64_t key;  // its (id, tree), on the path while the frame is open
  const std::vector<int>* children;
  std::size_t next = 0;  // the next child to place
};

}  // namespace

std::vector<FillNode> PlanFill(const std::vector<_TREEITEMREC>& entries) {
  std::vector<int> top;
  std::unordered_map<std::uint64_t, std::vector<int>> children;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const _TREEITEMREC& e = entries[i];
    if (e.ParentId == kRootParentId) top.push_back(i);
    children[KeyOf(e.ParentId, e.TreeCode)].push_back(i);
  }

  std::vector<FillNode> plan;
  plan.reserve(entries.size());
  std::unordered_set<std::uint64_t> onPath;
  std::vector<Frame> stack;
  // Places an entry under `parent` and, when it is a directory not yet on its own path,
  // opens it so that its children follow.
  auto place = [&](int entry, int parent) {
    const _TREEITEMREC& e = entries[entry];
    const int node = static_cast<int>(plan.size());
    plan.push_back(FillNode{entry, parent});
    if (!wire::IsDirectoryStyle(e.Style)) return;
    const std::uint64_t key = KeyOf(e.Id, e.TreeCode);
    auto found = children.find(key);
    if (found == children.end() || onPath.count(key)) return;
    onPath.insert(key);
    stack.push_back(Frame{node, key, &found->second});
  };
  for (int entry : top) {
    place(entry, -1);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.children->size()) {
        onPath.erase(f.key);
        stack.pop_back();
        continue;
      }
      const int child = (*f.children)[f.next++];
      place(child, f.node);  // may push: `f` is not used after this
    }
  }
  return plan;
}

}  // namespace velk::selectlib
