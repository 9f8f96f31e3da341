// A menu as data: the frame's menu and the make-voucher dialog's menu are written as trees
// of these nodes, so the widgets, the command tables and the tests read one description.
#pragma once

#include <string>
#include <vector>

namespace velk::finance {

struct MenuNode {
  std::string text;                // a pop-up's title or a command's text; empty: separator
  int id = 0;                      // the command id; 0 for a pop-up or a separator
  std::vector<MenuNode> children;  // a pop-up's entries

  bool IsSeparator() const { return text.empty() && id == 0; }
  bool IsPopup() const { return id == 0 && !text.empty(); }
};

inline MenuNode Command(int id, std::string text) { return {std::move(text), id, {}}; }
inline MenuNode Separator() { return {}; }
inline MenuNode Popup(std::string title, std::vector<MenuNode> entries) {
  return {std::move(title), 0, std::move(entries)};
}

// The command ids of a menu tree, depth first in menu order.
std::vector<int> CommandIdsOf(const std::vector<MenuNode>& menu);

}  // namespace velk::finance
