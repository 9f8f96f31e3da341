// See menu_node.h.
#include "finance/shell/menu_node.h"

namespace velk::finance {
namespace {

void Collect(const std::vector<MenuNode>& nodes, std::vector<int>& ids) {
  for (const MenuNode& n : nodes) {
    // Pop-ups and separators carry id 0 and are skipped, yet their children are still walked,
    // which keeps depth-first menu order.
    if (n.id != 0) ids.push_back(n.id);
    Collect(n.children, ids);
  }
}

}  // namespace

std::vector<int> CommandIdsOf(const std::vector<MenuNode>& menu) {
  std::vector<int> ids;
  Collect(menu, ids);
  return ids;
}

}  // namespace velk::finance
