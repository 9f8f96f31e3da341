// Menus built from their description (menu_node.h): pop-ups and separators as described,
// each command as the action the caller hands out for it (one action per command, its
// objectName the command id, shared by menu and tool bar where the window has both).
#pragma once

#include <functional>
#include <vector>

#include "finance/shell/menu_node.h"

class QAction;
class QMenu;
class QMenuBar;

namespace velk::finance {

using ActionFor = std::function<QAction*(const MenuNode& command)>;

void FillMenu(QMenu* menu, const std::vector<MenuNode>& entries, const ActionFor& actionFor);
// The top level: pop-ups become menus of the bar, a command an item of the bar itself.
void FillMenuBar(QMenuBar* bar, const std::vector<MenuNode>& entries, const ActionFor& actionFor);

}  // namespace velk::finance
